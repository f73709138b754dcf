/*
 * Moves a member's weld, scallop and bracing conditions between fixed slots of a text buffer, a
 * WeldAndBracing value and the dialog's controls. WeldAndBracingFromBuffer and ShowWeldAndBracing
 * carry the data to the screen; CurrentWeldAndBracing and WriteWeldAndBracing carry it back. The
 * Build functions create the widgets that the other methods use unchecked, so they must run first,
 * and FillLists must run before values are shown. Direct entry of C and Lb excludes the bracing
 * count and spans, and the click handlers keep the enabled state in line with that.
 */
#include "ui/design/steel/condition_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <initializer_list>

#include "platform/numtext.h"
#include "platform/qt/guarded.h"
#include "platform/zentil.h"
#include "ui/design/steel/form_support.h"

namespace korvel::steel::forms {

namespace {

// A slot outside the buffer reads as empty text, so a short buffer loads without a range check at
// each call.
std::string At(const std::vector<std::string>& buf, int k) {
    return k >= 0 && k < static_cast<int>(buf.size()) ? buf[static_cast<std::size_t>(k)] : std::string();
}

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// Slot 29 decides which half is read: "9" takes C and Lb from 36 and 37, anything else takes the
// five spans from 31 to 35. The half not chosen stays as WeldAndBracing constructs it.
WeldAndBracing WeldAndBracingFromBuffer(const std::vector<std::string>& buf) {
    WeldAndBracing w;
    w.scallop = zentil::TrimBlanks(At(buf, 21));
    const std::string weld = zentil::TrimBlanks(At(buf, 22));
    // A text matching no item leaves w.weld at its initial value.
    for (int i = 0; i < 4; ++i)
        if (weld == kWeldItems[static_cast<std::size_t>(i)]) w.weld = i;
    const std::string count = zentil::TrimBlanks(At(buf, 29));
    if (count == "9") {
        w.direct = true;
        // No list entry is selected for a count under direct entry; "9" is a mode mark here, not a
        // number of members.
        w.bracingCount = -1;
        w.c = At(buf, 36);
        w.lb = At(buf, 37);
    } else {
        // Only a single digit 1 to 5 counts: "3" gives 3, while "", "0", "7" and "12" all give 0.
        w.bracingCount = count.size() == 1 && count[0] >= '1' && count[0] <= '5' ? count[0] - '0' : 0;
        for (int k = 0; k < 5; ++k) w.spans[static_cast<std::size_t>(k)] = At(buf, 31 + k);
    }
    const std::string spacing = zentil::TrimBlanks(At(buf, 30));
    // Two spellings are accepted for equal spacing; WriteWeldAndBracing stores only the word.
    w.equalSpacing = spacing == "等間隔" || spacing == "0";
    return w;
}

// The counterpart of WeldAndBracingFromBuffer. The buffer is never lengthened: a value whose slot
// lies past its end is dropped, so the caller must size it beforehand, to at least 38 entries for
// slot 37 to be kept.
void WriteWeldAndBracing(const WeldAndBracing& values, UnlistedWeld unlisted, std::vector<std::string>& buf) {
    auto set = [&buf](int k, const std::string& text) {
        if (k >= 0 && k < static_cast<int>(buf.size())) buf[static_cast<std::size_t>(k)] = text;
    };
    set(21, values.scallop);
    // With no listed weld chosen, the text already in slot 22 survives unless the caller asks for
    // Emptied.
    if (values.weld >= 0 && values.weld <= 3) set(22, kWeldItems[static_cast<std::size_t>(values.weld)]);
    else if (unlisted == UnlistedWeld::Emptied) set(22, "");
    // Direct entry takes precedence over any count still held in the value. A count of -1 (nothing
    // selected) is written as empty text, which reads back as 0.
    if (values.direct) set(29, "9");
    else set(29, values.bracingCount >= 0 && values.bracingCount <= 5 ? numtext::ShortForm(values.bracingCount) : "");
    for (int k = 0; k < 5; ++k) set(31 + k, values.spans[static_cast<std::size_t>(k)]);
    set(36, values.c);
    set(37, values.lb);
    set(30, values.equalSpacing ? "等間隔" : "不等間隔");
}

// Texts are taken as typed, without trimming or a number check, and a list without a selection
// gives -1.
WeldAndBracing ConditionControls::CurrentWeldAndBracing() const {
    WeldAndBracing w;
    w.scallop = S(txtSCARAP->text());
    w.weld = cmbKWELD->currentIndex();
    w.bracingCount = cmbKOB->currentIndex();
    w.direct = chkKOB->isChecked();
    w.equalSpacing = chkISYM->isChecked();
    for (int k = 0; k < 5; ++k) w.spans[static_cast<std::size_t>(k)] = S(txtSpan[static_cast<std::size_t>(k)]->text());
    w.c = S(txtC->text());
    w.lb = S(txtLb->text());
    return w;
}

void ConditionControls::ShowWeldAndBracing(const WeldAndBracing& values) {
    txtSCARAP->setText(Q(values.scallop));
    cmbKWELD->setCurrentIndex(values.weld);
    cmbKOB->setCurrentIndex(values.bracingCount);
    chkKOB->setChecked(values.direct);
    for (int k = 0; k < 5; ++k)
        txtSpan[static_cast<std::size_t>(k)]->setText(Q(values.spans[static_cast<std::size_t>(k)]));
    txtC->setText(Q(values.c));
    txtLb->setText(Q(values.lb));
    chkISYM->setChecked(values.equalSpacing);
    // Called explicitly because toggled fires only on a change, and placed after the setters
    // because their handlers can enable spans. With direct entry, a count of 3 and chkISYM going
    // from checked to unchecked, SpacingRule enables three spans that this call disables again.
    chkKOB_Click();
    // chkKOB_Click enables chkISYM whatever the count is, so a count of 0 has to disable it
    // afterwards.
    if (!values.direct) chkISYM->setEnabled(values.bracingCount > 0);
}

void ConditionControls::BuildWeldRow(QWidget* dialog, int top) {
    const char* captions[] = {"溶接位置", "曲げﾓｰﾒﾝﾄの状態", "曲げﾓｰﾒﾝﾄの曲率"};
    for (int i = 0; i < 3; ++i) {
        Label11[static_cast<std::size_t>(i)] = NewLabel(captions[i], dialog);
        PlaceTwips(Label11[static_cast<std::size_t>(i)], 180 + i * 3000, top + 30, 1500, 250);
    }
    cmbKWELD = NewList(dialog, "cmbKWELD", false);
    PlaceTwips(cmbKWELD, 1710, top, 1100, 315);
    Combo1 = NewList(dialog, "Combo1", true);
    // setEditText works only on an editable list, and FillLists adds no items to Combo1 or Combo2.
    Combo1->setEditText(QStringLiteral("直線変化"));
    PlaceTwips(Combo1, 4710, top, 1100, 315);
    Combo2 = NewList(dialog, "Combo2", true);
    Combo2->setEditText(QStringLiteral("直線変化"));
    PlaceTwips(Combo2, 7710, top, 1100, 315);
}

// The captions come from the caller. The left edges 180, 3180 and 6180 repeat the columns of
// BuildWeldRow, so the two rows line up.
void ConditionControls::BuildFaceRow(QWidget* dialog, int top, const char* leftCaption, const char* rightCaption) {
    lblXA = NewLabel(leftCaption, dialog);
    PlaceTwips(lblXA, 180, top + 30, 1500, 250);
    txtXA = NewBox(dialog, QStringLiteral("txtXA"), "1.25");
    PlaceTwips(txtXA, 1710, top, 800, 300);
    lblXAm = NewLabel("m", dialog);
    PlaceTwips(lblXAm, 2560, top + 30, 300, 250);
    lblXB = NewLabel(rightCaption, dialog);
    PlaceTwips(lblXB, 3180, top + 30, 1500, 250);
    txtXB = NewBox(dialog, QStringLiteral("txtXB"), "1.25");
    PlaceTwips(txtXB, 4710, top, 800, 300);
    lblXBm = NewLabel("m", dialog);
    PlaceTwips(lblXBm, 5560, top + 30, 300, 250);
    lblSCARAP = NewLabel("ｽｶﾗｯﾌﾟ半径", dialog);
    PlaceTwips(lblSCARAP, 6180, top + 30, 1000, 250);
    txtSCARAP = NewBox(dialog, QStringLiteral("txtSCARAP"), "35");
    PlaceTwips(txtSCARAP, 7260, top, 840, 300);
    lblSCARAPmm = NewLabel("mm", dialog);
    PlaceTwips(lblSCARAPmm, 8150, top + 30, 500, 250);
}

void ConditionControls::BuildBracing(QWidget* dialog, int top) {
    Frame2 = new QGroupBox(dialog);
    PlaceTwips(Frame2, 60, top, 2520, 1560);
    chkKOB = NewCheck("C, Lb の直接入力", Frame2, "chkKOB");
    PlaceTwips(chkKOB, 120, 200, 2300, 300);
    lblC = NewLabel("C", Frame2);
    PlaceTwips(lblC, 300, 640, 400, 250);
    txtC = NewBox(Frame2, QStringLiteral("txtC"), "35");
    PlaceTwips(txtC, 760, 610, 1100, 300);
    lblLb = NewLabel("Lb", Frame2);
    PlaceTwips(lblLb, 300, 1040, 400, 250);
    txtLb = NewBox(Frame2, QStringLiteral("txtLb"), "35");
    PlaceTwips(txtLb, 760, 1010, 1100, 300);
    lblLbm = NewLabel("m", Frame2);
    PlaceTwips(lblLbm, 1920, 1040, 300, 250);

    fraKob = new QGroupBox(QStringLiteral("小梁"), dialog);
    PlaceTwips(fraKob, 2640, top, 6435, 1560);
    lblKob = NewLabel("小梁本数", fraKob);
    PlaceTwips(lblKob, 120, 300, 1000, 250);
    cmbKOB = NewList(fraKob, "cmbKOB", false);
    PlaceTwips(cmbKOB, 1140, 270, 700, 315);
    chkISYM = NewCheck("小梁間隔は等間隔とする", fraKob, "chkISYM");
    PlaceTwips(chkISYM, 2100, 270, 3600, 300);
    for (int k = 0; k < 5; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Three spans to a row: k = 4 gives left = 120 + 1 * 2100 = 2220 and rowTop = 700 + 400 =
        // 1100.
        const int left = 120 + (k % 3) * 2100;
        const int rowTop = 700 + (k / 3) * 400;
        lblSpan[i] = new QLabel(QStringLiteral("小梁間隔 %1").arg(k + 1), fraKob);
        PlaceTwips(lblSpan[i], left, rowTop + 30, 1100, 250);
        txtSpan[i] = NewBox(fraKob, QStringLiteral("txtSpan%1").arg(k), "1.25");
        PlaceTwips(txtSpan[i], left + 1120, rowTop, 800, 300);
    }
}

// Needs the widgets of BuildBracing. The lambdas capture this, so the ConditionControls object
// must live as long as these widgets can emit signals.
void ConditionControls::ConnectBracing(QWidget* dialog) {
    QObject::connect(cmbKOB, &QComboBox::currentIndexChanged, dialog,
                     [this, dialog] { Guarded(dialog, [&] { cmbKOB_Click(); }); });
    QObject::connect(chkKOB, &QCheckBox::toggled, dialog, [this, dialog] { Guarded(dialog, [&] { chkKOB_Click(); }); });
    QObject::connect(chkISYM, &QCheckBox::toggled, dialog,
                     [this, dialog] { Guarded(dialog, [&] { chkISYM_Click(); }); });
}

void ConditionControls::FillLists() {
    cmbKWELD->clear();
    for (const char* item : kWeldItems) cmbKWELD->addItem(QString::fromUtf8(item));
    // Adding the first item to an empty list selects it; -1 brings back "nothing chosen". The item
    // order matters too, since the index is the stored weld number.
    cmbKWELD->setCurrentIndex(-1);
    cmbKOB->clear();
    // Each item's index equals its number, which lets the other methods use currentIndex as the
    // count.
    for (const char* item : {"0", "1", "2", "3", "4", "5"}) cmbKOB->addItem(QString::fromUtf8(item));
    cmbKOB->setCurrentIndex(-1);
}

void ConditionControls::EnableFaceLengths(bool faces) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtXA, txtXB, lblXA, lblXB, lblXAm, lblXBm}) w->setEnabled(faces);
}

void ConditionControls::HideMomentLists() {
    for (QWidget* w : std::initializer_list<QWidget*>{Label11[1], Label11[2], Combo1, Combo2}) w->hide();
}

void ConditionControls::SpacingRule() {
    // Equal spacing needs no typed spans, and max turns the -1 of an empty selection into 0. A
    // count of 3 with unequal spacing enables spans 0 to 2; disabled boxes keep their text.
    const int n = chkISYM->isChecked() ? 0 : std::max(cmbKOB->currentIndex(), 0);
    for (int k = 0; k < 5; ++k) {
        txtSpan[static_cast<std::size_t>(k)]->setEnabled(k < n);
        lblSpan[static_cast<std::size_t>(k)]->setEnabled(k < n);
    }
}

void ConditionControls::chkKOB_Click() {
    const bool direct = chkKOB->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtC, txtLb, lblC, lblLb, lblLbm}) w->setEnabled(direct);
    for (QWidget* w : std::initializer_list<QWidget*>{fraKob, cmbKOB, chkISYM, lblKob}) w->setEnabled(!direct);
    if (direct) {
        for (int k = 0; k < 5; ++k) {
            lblSpan[static_cast<std::size_t>(k)]->setEnabled(false);
            txtSpan[static_cast<std::size_t>(k)]->setEnabled(false);
        }
        // SpacingRule must not run here, as it looks only at the count and chkISYM and would
        // enable spans again under direct entry.
        return;
    }
    SpacingRule();
}

void ConditionControls::chkISYM_Click() { SpacingRule(); }

void ConditionControls::cmbKOB_Click() {
    SpacingRule();
    // Without a bracing member there is no spacing to choose.
    chkISYM->setEnabled(cmbKOB->currentIndex() > 0);
}

}  // namespace korvel::steel::forms

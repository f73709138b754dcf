// The steel design conditions dialog.
#include "ui/design/steel/DesCndnS.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "design/steel/steel_condition_file.h"
#include "design/steel/steel_grades.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/design/common/beside_results.h"
#include "ui/design/steel/form_support.h"

using namespace korvel;
using korvel::steel::forms::IsNumberText;
using korvel::steel::forms::PlaceTwips;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString ShortText(double v) { return QString::fromStdString(numtext::ShortForm(v)); }
// Whether the design's analysed model states its results in SI units.
bool SiUnits(const steel::SteelDesign& design) { return design.Model.OutputUnits != 0; }

// The object name repeats the member's name, so a control can be looked up under the same name in
// the widget tree.
QCheckBox* NewCheck(const char* caption, QWidget* parent, const char* name) {
    auto* box = new QCheckBox(Q(caption), parent);
    box->setObjectName(Q(name));
    return box;
}

QLabel* NewLabel(const char* caption, QWidget* parent) { return new QLabel(Q(caption), parent); }

}  // namespace

// Builds the controls, then the tab order and the connections, and calls Form_Load last because it
// writes into all of these controls. The opener and the design are held by reference and must
// outlive the dialog.
DesCndnS::DesCndnS(forms::OpenerTag& opener, steel::SteelDesign& design, QWidget* parent)
    : QDialog(parent), m_opener(opener), m_design(design) {
    setObjectName(Q("DesCndnS"));
    setWindowTitle(Q("鉄骨断面算定条件の入力"));
    setFont(korvel::steel::forms::DialogFont());

    chkIWELD = NewCheck("端部溶接低減する", this, "chkIWELD");
    PlaceTwips(chkIWELD, 240, 180, 2900, 300);
    chkIHABA = NewCheck("幅厚比を考慮する", this, "chkIHABA");
    PlaceTwips(chkIHABA, 240, 540, 2900, 300);
    chkJFACE = NewCheck("ﾌｪｰｽ応力を採用する", this, "chkJFACE");
    PlaceTwips(chkJFACE, 240, 900, 2900, 300);

    Frame1 = new QGroupBox(Q("Ｈ形鋼、溝形鋼"), this);
    PlaceTwips(Frame1, 3240, 60, 3840, 1260);
    chkIWEB = NewCheck("端部の断面係数はｳｪﾌﾞを考慮する", Frame1, "chkIWEB");
    PlaceTwips(chkIWEB, 120, 260, 3640, 300);
    chkCHUU = NewCheck("端部・中央の区別をつける", Frame1, "chkCHUU");
    PlaceTwips(chkCHUU, 120, 580, 3640, 300);
    SkijyunNen = NewCheck("鋼構造設計規準 2005年", Frame1, "SkijyunNen");
    PlaceTwips(SkijyunNen, 120, 900, 3640, 300);

    Frame2 = new QGroupBox(Q("ﾃﾞﾌｫﾙﾄ値"), this);
    PlaceTwips(Frame2, 120, 1440, 6960, 1080);
    PlaceTwips(NewLabel("継手の左端からの距離", Frame2), 120, 330, 2100, 270);
    txtGASSL = new QLineEdit(Frame2);
    txtGASSL->setObjectName(Q("txtGASSL"));
    PlaceTwips(txtGASSL, 2240, 300, 800, 315);
    PlaceTwips(NewLabel("m", Frame2), 3090, 330, 300, 270);
    PlaceTwips(NewLabel("継手の右端からの距離", Frame2), 120, 690, 2100, 270);
    txtGASSR = new QLineEdit(Frame2);
    txtGASSR->setObjectName(Q("txtGASSR"));
    PlaceTwips(txtGASSR, 2240, 660, 800, 315);
    PlaceTwips(NewLabel("m", Frame2), 3090, 690, 300, 270);
    PlaceTwips(NewLabel("ｽｶﾗｯﾌﾟ半径", Frame2), 3720, 330, 1200, 270);
    txtSCARAP = new QLineEdit(Frame2);
    txtSCARAP->setObjectName(Q("txtSCARAP"));
    PlaceTwips(txtSCARAP, 4920, 300, 1000, 315);
    PlaceTwips(NewLabel("mm", Frame2), 5980, 330, 600, 270);
    PlaceTwips(NewLabel("Ｆ値", Frame2), 3720, 690, 1200, 270);
    cmbFCH = new QComboBox(Frame2);
    cmbFCH->setObjectName(Q("cmbFCH"));
    // Any F value may be typed, not just a listed one, and NoInsert keeps Enter from adding it to
    // the list. The value is therefore read from the combo's text and not from its index.
    cmbFCH->setEditable(true);
    cmbFCH->setInsertPolicy(QComboBox::NoInsert);
    PlaceTwips(cmbFCH, 4920, 660, 1000, 315);
    Label8 = NewLabel("t/cm2", Frame2);
    Label8->setObjectName(Q("Label8"));
    PlaceTwips(Label8, 5980, 690, 900, 270);

    Frame3 = new QGroupBox(Q("印刷条件"), this);
    PlaceTwips(Frame3, 120, 2640, 6960, 660);
    AllCasePrint = NewCheck("全ケース結果を印刷する", Frame3, "AllCasePrint");
    PlaceTwips(AllCasePrint, 240, 270, 3600, 300);

    cmdSetDefault = new QPushButton(Q("既定値にもどす"), this);
    cmdSetDefault->setObjectName(Q("cmdSetDefault"));
    PlaceTwips(cmdSetDefault, 120, 3480, 1800, 420);
    cmdOK = new QPushButton(Q("次へ"), this);
    cmdOK->setObjectName(Q("cmdOK"));
    PlaceTwips(cmdOK, 4380, 3480, 1260, 420);
    cmdCancel = new QPushButton(Q("終了"), this);
    cmdCancel->setObjectName(Q("cmdCancel"));
    PlaceTwips(cmdCancel, 5820, 3480, 1260, 420);
    // Qt makes the push buttons of a dialog auto-default, and such a button takes over the default
    // role when it gets the focus. Switching this off leaves the role with 次へ.
    for (QPushButton* b : {cmdSetDefault, cmdCancel}) b->setAutoDefault(false);
    cmdOK->setDefault(true);
    korvel::steel::forms::SetClientTwips(this, 7200, 4080);

    // Inside Frame2 the order runs along the rows and not down the columns: left joint distance,
    // scallop radius, right joint distance, F value.
    setTabOrder(chkIWELD, chkIHABA);
    setTabOrder(chkIHABA, chkJFACE);
    setTabOrder(chkJFACE, chkIWEB);
    setTabOrder(chkIWEB, chkCHUU);
    setTabOrder(chkCHUU, SkijyunNen);
    setTabOrder(SkijyunNen, txtGASSL);
    setTabOrder(txtGASSL, txtSCARAP);
    setTabOrder(txtSCARAP, txtGASSR);
    setTabOrder(txtGASSR, cmbFCH);
    setTabOrder(cmbFCH, AllCasePrint);
    setTabOrder(AllCasePrint, cmdSetDefault);
    setTabOrder(cmdSetDefault, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    for (QLineEdit* box : {txtGASSL, txtGASSR, txtSCARAP}) box->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    connect(cmdSetDefault, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdSetDefault_Click(); }); });

    Form_Load();
}

// Reads the condition file straight into the design's own record and not into a copy, so the
// loaded values stay there even when the dialog is left with 終了.
void DesCndnS::Form_Load() {
    setWindowIcon(frmIcon::Icon());
    zentil::CenterForm(*this);

    steel::SteelCondRec& cond = m_design.SteelCond;
    const steel::SteelConditionLoad load = steel::LoadSteelConditions(cond);
    // A read failure is reported, and the dialog still opens with whatever the record holds after
    // the load.
    if (load.source == steel::SteelConditionSource::ReadFailure)
        ui::MsgBox(steel::SteelConditionReadMessage(load), ui::Buttons::Ok, "エラー", ui::Icon::Critical);

    cmbFCH->clear();
    Label8->setText(Q(steel::FUnitCaption(SiUnits(m_design))));
    for (const std::string& f : steel::FValueTexts(steel::FValueList::Conditions, SiUnits(m_design)))
        cmbFCH->addItem(Q(f));
    // Qt selects the first item when an empty combo is filled. Clearing the selection keeps that
    // item from passing for the member's value until the edit text is set below.
    cmbFCH->setCurrentIndex(-1);

    chkIWELD->setChecked(cond.IWELD != 0);
    // IHABA, KWEB and CHUU are stored the other way round: 0 means ticked. cmdOK_Click applies the
    // same inversion, and the two places must stay in step.
    chkIHABA->setChecked(cond.IHABA == 0);
    chkJFACE->setChecked(cond.JFace != 0);
    chkIWEB->setChecked(cond.KWEB == 0);
    chkCHUU->setChecked(cond.CHUU == 0);
    txtGASSL->setText(ShortText(cond.GAS1));
    txtGASSR->setText(ShortText(cond.GAS2));
    txtSCARAP->setText(ShortText(cond.SCARAP));

    // The F value must lie in the range of the output unit system; the
    // correction stays in SteelCond whichever button closes the dialog.
    cond.FCH = steel::CorrectedF(cond.FCH, SiUnits(m_design));
    cmbFCH->setEditText(ShortText(cond.FCH));

    // A stored year other than 2005 shows as unticked, and 次へ then stores 0 in its place.
    SkijyunNen->setChecked(cond.StdYear == 2005);
    AllCasePrint->setChecked(cond.AllCasePrint != 0);
}

// Checks the texts, fills a copy of the conditions, writes the copy to the file and takes it into
// the design once the write has succeeded. A refused text or a failed write leaves the design and
// the opener's tag as they were, with the dialog still open.
void DesCndnS::cmdOK_Click() {
    const std::string caption = windowTitle().toStdString();
    const std::string scarapText = txtSCARAP->text().toStdString();
    const std::string fText = cmbFCH->currentText().toStdString();
    if (!IsNumberText(scarapText)) {
        zentil::WarningMessage(caption, "ｽｶﾗｯﾌﾟ半径の入力が正しくありません！！！");
        txtSCARAP->setFocus();
        return;
    }
    if (!IsNumberText(fText)) {
        zentil::WarningMessage(caption, "Ｆ値の入力が正しくありません！！！");
        cmbFCH->setFocus();
        return;
    }

    // Starting from the current record carries the fields this dialog does not show into the file
    // unchanged.
    steel::SteelCondRec cond = m_design.SteelCond;
    cond.IWELD = chkIWELD->isChecked() ? 1 : 0;
    cond.IHABA = chkIHABA->isChecked() ? 0 : 1;
    cond.JFace = chkJFACE->isChecked() ? 1 : 0;
    cond.KWEB = chkIWEB->isChecked() ? 0 : 1;
    cond.CHUU = chkCHUU->isChecked() ? 0 : 1;
    cond.GAS1 = numtext::Val(txtGASSL->text().toStdString());
    cond.GAS2 = numtext::Val(txtGASSR->text().toStdString());
    cond.SCARAP = numtext::Val(scarapText);
    cond.FCH = numtext::Val(fText);
    cond.StdYear = SkijyunNen->isChecked() ? 2005 : 0;
    // The flag is stored as -1 for ticked, while Form_Load takes any value other than 0 as ticked.
    cond.AllCasePrint = AllCasePrint->isChecked() ? -1 : 0;

    try {
        steel::WriteSteelConditions(cond);
    } catch (const KorvelError&) {
        zentil::ErrorMessage(caption, "ファイルを保存できませんでした\n" + steel::SteelConditionFilePath());
        return;
    }
    // Stored, the conditions outlive the work folder, whether or not a design
    // run follows.
    ui::KeepBesideResults(steel::SteelConditionFilePath(), caption);
    // Just the eleven fields edited here are copied back. A new option has to be added in four
    // places: Form_Load, the copy above, this list and, if it has a default, cmdSetDefault_Click.
    steel::SteelCondRec& target = m_design.SteelCond;
    target.IWELD = cond.IWELD;
    target.IHABA = cond.IHABA;
    target.JFace = cond.JFace;
    target.KWEB = cond.KWEB;
    target.CHUU = cond.CHUU;
    target.GAS1 = cond.GAS1;
    target.GAS2 = cond.GAS2;
    target.SCARAP = cond.SCARAP;
    target.FCH = cond.FCH;
    target.StdYear = cond.StdYear;
    target.AllCasePrint = cond.AllCasePrint;
    // The tag has to be set before done() ends the dialog, since the opener reads its answer from
    // there. With m_closing set first, a reject() that arrives during the closing returns at once
    // and cannot replace "ON" with "END".
    m_opener.SetTag("ON");
    m_closing = true;
    QDialog::done(QDialog::Accepted);
}

void DesCndnS::cmdCancel_Click() {
    m_opener.SetTag("END");
    m_closing = true;
    QDialog::done(QDialog::Rejected);
}

// Changes the controls and nothing else: the design and the file follow when 次へ is pressed. The
// standard-year box and the print box keep their state, and the F value depends on the unit system
// of the model.
void DesCndnS::cmdSetDefault_Click() {
    chkIWELD->setChecked(false);
    chkIHABA->setChecked(true);
    chkJFACE->setChecked(false);
    txtSCARAP->setText(Q("35"));
    chkIWEB->setChecked(true);
    chkCHUU->setChecked(true);
    txtGASSL->setText(Q("1.25"));
    txtGASSR->setText(Q("1.25"));
    cmbFCH->setEditText(Q(steel::DefaultFText(SiUnits(m_design))));
}

// Esc, and a close from the window frame (QDialog's closeEvent rejects).
void DesCndnS::reject() {
    // A button has already answered, so its tag must stand.
    if (m_closing) return;
    Guarded(this, [&] { cmdCancel_Click(); });
}

bool DesCndnS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // After the box's own focus handling, so a click does not undo it.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

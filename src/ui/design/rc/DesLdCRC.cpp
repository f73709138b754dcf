/*
 * Lets the user choose which load cases are combined for the RC design and with which factors. The
 * constructor builds the controls and loads the load cases into the design's conditions; the first
 * show event then fills the controls from them, guarded by Tag. Combo1_Click enables the inputs
 * the chosen combination uses. OK writes the choice straight into the shared conditions, checks
 * the factors, stores the file and only then answers the opener, so a refused factor or a failed
 * write leaves the dialog open.
 */
#include "ui/design/rc/DesLdCRC.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

#include "ui/design/rc/rc_form_support.h"
#include "design/rc/rc_conditions.h"
#include "core/forms/form_items.h"
#include "core/model.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "ui/design/common/beside_results.h"

namespace korvel::design::rc::forms {

DesLdCRC::DesLdCRC(korvel::forms::OpenerTag& opener, RcDesign& design, QWidget* parent)
    : QDialog(parent), m_opener(opener), m_design(design)
{
    setObjectName(QStringLiteral("DesLdCRC"));
    setWindowTitle(QStringLiteral("組合せ荷重ケースの入力"));
    setWindowIcon(frmIcon::Icon());
    setFont(GothicFont(9));
    // Marks the controls as not yet filled; FirstActivation does its work only while this text
    // stands.
    Tag = "Init";

    const char* labels[] = {"応力の組み合わせ", "ケース番号", "応力割増し係数", "長期の荷重ケース", "地震の荷重ケース"};
    const int labelPlace[][4] = {
        {240, 300, 1800, 252}, {2160, 840, 1200, 252}, {3600, 840, 1500, 252},
        {240, 1260, 1800, 252}, {240, 1740, 1800, 252},
    };
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        PlaceTwips(label, labelPlace[i][0], labelPlace[i][1], labelPlace[i][2], labelPlace[i][3]);
        Label1.push_back(label);
    }
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    PlaceTwips(Combo1, 2160, 240, 2940, 330);
    for (int i = 0; i < 2; ++i) {
        Combo2[i] = new QComboBox(this);
        Combo2[i]->setObjectName(QStringLiteral("Combo2_%1").arg(i));
        PlaceTwips(Combo2[i], 2160, i == 0 ? 1200 : 1680, 1200, 330);
        Combo2[i]->installEventFilter(this);
    }
    txtBeta1 = new QLineEdit(this);
    txtBeta1->setObjectName(QStringLiteral("txtBeta1"));
    PlaceTwips(txtBeta1, 3600, 1200, 1500, 330);
    txtBeta2 = new QLineEdit(this);
    txtBeta2->setObjectName(QStringLiteral("txtBeta2"));
    PlaceTwips(txtBeta2, 3600, 1680, 1500, 330);
    for (QLineEdit* box : {txtBeta1, txtBeta2}) box->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("次へ"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    PlaceTwips(cmdOK, 2400, 2340, 1215, 390);
    cmdCancel = new QPushButton(QStringLiteral("終了"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTwips(cmdCancel, 3885, 2340, 1215, 390);
    for (QPushButton* button : {cmdOK, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    SetClientTwips(this, 5340, 2940);

    setTabOrder(Combo1, Combo2[0]);
    setTabOrder(Combo2[0], txtBeta1);
    setTabOrder(txtBeta1, Combo2[1]);
    setTabOrder(Combo2[1], txtBeta2);
    setTabOrder(txtBeta2, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // Has to come before the case lists are filled, since their length is taken from NLoad in the
    // conditions.
    LoadRcLoadCases(m_design.RcCond, core::CurrentModel.LoadCaseCount);
    Combo1->addItem(QStringLiteral("1:長期"), 1);
    Combo1->addItem(QStringLiteral("2:地震"), 2);
    Combo1->addItem(QStringLiteral("3:長期　＋　地震"), 3);
    for (QComboBox* list : Combo2) {
        list->clear();
        for (int k = 1; k <= m_design.RcCond.NLoad; ++k) list->addItem(QString::number(k), k);
    }
    // Connected only after the three items are in, so that adding them does not run Combo1_Click.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Guarded(this, [&] { Combo1_Click(); }); });
}

void DesLdCRC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded(this, [&] { FirstActivation(); });
}

void DesLdCRC::FirstActivation()
{
    if (Tag != "Init") return;
    zentil::CenterForm(*this);
    RcCondRec& c = m_design.RcCond;
    // The combination is derived from the two case numbers, where 0 means not used: IKAA 1 with
    // IKBB 0 gives 1, IKAA 0 with IKBB 2 gives 2, and both set or both 0 give 3.
    if (c.IKAA != 0 && c.IKBB == 0) c.NEND = 1;
    else if (c.IKBB != 0 && c.IKAA == 0) c.NEND = 2;
    else c.NEND = 3;
    core::SelectComboByItemData(Combo1, c.NEND);
    if (Combo1->currentIndex() < 0) core::SelectComboByItemData(Combo1, 3);
    // Needed even after the selection above: for combination 1 the index is already 0, so no
    // signal comes and the seismic inputs would stay enabled.
    Combo1_Click();
    const std::int16_t cases[] = {c.IKAA, c.IKBB};
    // An unused case is 0, but the lists count from 1. Where no item ends up selected, case 1 is
    // offered.
    for (int i = 0; i < 2; ++i) {
        core::SelectComboByItemData(Combo2[i], cases[i]);
        if (Combo2[i]->currentIndex() < 0) core::SelectComboByItemData(Combo2[i], 1);
    }
    txtBeta1->setText(QString::fromStdString(numtext::FormatMask(c.BETA1, "0.000")));
    txtBeta2->setText(QString::fromStdString(numtext::FormatMask(c.BETA2, "0.000")));
    // Cleared at the end, so a later show event leaves what the user has entered alone.
    Tag.clear();
    Combo1->setFocus();
}

void DesLdCRC::Combo1_Click()
{
    // Everything is enabled first, so the result depends on the present choice alone; going from 1
    // to 2 gives the long-term inputs back before the seismic ones are judged.
    for (QWidget* w : {static_cast<QWidget*>(Combo2[0]), static_cast<QWidget*>(Combo2[1]),
                       static_cast<QWidget*>(txtBeta1), static_cast<QWidget*>(txtBeta2)})
        w->setEnabled(true);
    const int combination = Combo1->currentData().toInt();
    if (combination == 1) {
        Combo2[1]->setEnabled(false);
        txtBeta2->setEnabled(false);
    } else if (combination == 2) {
        Combo2[0]->setEnabled(false);
        txtBeta1->setEnabled(false);
    }
}

// Accepts only values above zero and writes factor in that case alone, so the caller's value
// survives a refusal. Zero and negative values get separate messages.
bool DesLdCRC::ReadFactor(QLineEdit* box, const char* zeroText, const char* negativeText, double& factor)
{
    const double value = TypedNumber(box->text().toStdString());
    if (value > 0) {
        factor = value;
        return true;
    }
    ui::MsgBox(value == 0 ? zeroText : negativeText, ui::Buttons::Ok, windowTitle().toStdString(),
               ui::Icon::Warning);
    // A disabled box cannot take the focus; it stays where it is.
    if (box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
    return false;
}

void DesLdCRC::cmdOK_Click()
{
    RcCondRec& c = m_design.RcCond;
    // Both cases start at 0 and only those the combination uses are set. Combination 2 with case 3
    // leaves IKAA 0 and IKBB 3, from which FirstActivation finds combination 2 again next time.
    c.IKAA = 0;
    c.IKBB = 0;
    c.NEND = static_cast<std::int16_t>(Combo1->currentData().toInt());
    const auto caseOf = [&](int i) { return static_cast<std::int16_t>(Combo2[i]->currentData().toInt()); };
    if (c.NEND == 1 || c.NEND == 3) c.IKAA = caseOf(0);
    if (c.NEND == 2 || c.NEND == 3) c.IKBB = caseOf(1);
    double beta1 = c.BETA1;
    // Both factors must be above zero whatever the combination, including the one whose box is
    // disabled.
    if (!ReadFactor(txtBeta1, "長期荷重ケース倍率が０です.", "長期荷重ケース倍率が負です.", beta1)) return;
    c.BETA1 = beta1;
    double beta2 = c.BETA2;
    if (!ReadFactor(txtBeta2, "地震時荷重ケース倍率が０です.", "地震時荷重ケース倍率が負です.", beta2)) return;
    c.BETA2 = beta2;
    try {
        WriteRcLoadCaseFile(c);
    } catch (const std::exception&) {
        ShowWriteFailure(this, RcLoadCaseFilePath());
        // No answer is given here, so the dialog stays open and OK can be pressed again.
        return;
    }
    // Stored, the load cases outlive the work folder, whether or not a design
    // run follows.
    ui::KeepBesideResults(RcLoadCaseFilePath(), windowTitle().toStdString());
    m_opener.SetTag("ON");
    Unload();
}

void DesLdCRC::cmdCancel_Click()
{
    m_opener.SetTag("END");
    Unload();
}

void DesLdCRC::Unload()
{
    // Set before done, so that a reject arriving afterwards passes to QDialog and does not
    // overwrite the answer with "END". Both ways out finish as Accepted; the opener tells them
    // apart by the tag, not by the dialog result.
    m_answered = true;
    QDialog::done(QDialog::Accepted);
}

void DesLdCRC::reject()
{
    if (m_answered) {
        QDialog::reject();
        return;
    }
    Guarded(this, [&] { cmdCancel_Click(); });
}

void DesLdCRC::keyPressEvent(QKeyEvent* event)
{
    // Neither Enter nor Esc presses a button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool DesLdCRC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // When a mouse click brings the focus, the press is handled after this event and would
            // undo the selection made below, so the text is selected again once the event loop has
            // run. With box as the timer's context, the call is dropped if the box is destroyed
            // first.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus()) box->selectAll();
            });
            box->selectAll();
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace korvel::design::rc::forms

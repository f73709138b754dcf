// The design display-option dialog.
#include "ui/display/DispOptionDesgn.h"

#include <QPushButton>

#include "drawing/display_lines.h"
#include "drawing/display_settings.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

using korvel::ui::PlaceTwips;

namespace {

using namespace korvel;

// The limits of rows 1 to 3 can be typed. Limits 0, 4 and 5 are shown grey and read-only, and are
// left out of the checks.
bool Editable(int index) { return index >= 1 && index <= 3; }

// The rectangle is used as given; where a caption has to line up with a taller control, the caller
// shifts its top.
QLabel* NewCaption(QWidget* parent, const char* caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    PlaceTwips(label, left, top, width, height);
    return label;
}

// Sets the background for the disabled state too, so that Text1[0], which is disabled, looks the
// same as the fields that are merely read-only.
void MakeGrey(QLineEdit* field)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    field->setPalette(p);
}

}  // namespace

// Builds the text rows, then the node line and the ratio bands, then the buttons, and links the
// tab order when all of them exist.
DispOptionDesgn::DispOptionDesgn(QWidget* parent)
    : DisplayDialogBase(parent, {drawing::SetDesignDisplayDefaults, drawing::WriteDesignDisplaySettings, "DESGNEST.PRM"})
{
    setObjectName(QStringLiteral("DispOptionDesgn"));
    setWindowTitle(QStringLiteral("表示属性設定（断面算定用）"));

    Frame1 = new QGroupBox(QStringLiteral("文字設定"), this);
    PlaceTwips(Frame1, 120, 120, 7425, 2115);
    const char* names[] = {"節点番号", "要素番号", "断面番号"};
    const int fontTops[] = {330, 710, 1080};
    const int labelTops[] = {420, 780, 1140};
    // The on/off slot of each text row. Slot 2 is skipped because it belongs to the node line in
    // Frame2, created further down.
    const int onOffIndex[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        // The box starts 60 above the nominal top and is 300 high, so the first caption covers 360
        // to 660 beside a font box at 330 to 630.
        Label5[i] = NewCaption(Frame1, names[i], 240, labelTops[i] - 60, 960, 300);
        Label2[i] = NewFontBox(Frame1, 1200, fontTops[i], 2025, 300);
        const int k = onOffIndex[i];
        ComboONOFF[k] = ui::NewLineList(Frame1, drawing::kOnOffList, QStringLiteral("ComboONOFF%1").arg(k));
        PlaceTwips(ComboONOFF[k], 3840, fontTops[i], 1455, 300);
    }
    Picture1 = NewSwatch(Frame1, 3360, 330, 375, 300);
    CheckMaru = new QCheckBox(QStringLiteral("要素番号に○をつける"), Frame1);
    PlaceTwips(CheckMaru, 1200, 1440, 4035, 255);
    CheckDanmenNo = new QCheckBox(QStringLiteral("断面番号に□をつける"), Frame1);
    PlaceTwips(CheckDanmenNo, 1200, 1740, 3000, 255);

    Frame2 = new QGroupBox(QStringLiteral("線設定"), this);
    PlaceTwips(Frame2, 120, 2370, 7425, 2985);
    QFont limitFont = ui::FaceFont("ＭＳ ゴシック", 11.25);
    QFont relationFont = ui::FaceFont("ＭＳ ゴシック", 9.75);

    Label1[0] = NewCaption(Frame2, "節点", 180, 300, 2430, 240);
    ComboDOT[0] = ui::NewLineList(Frame2, drawing::kPenWidthList, QStringLiteral("ComboDOT0"));
    PlaceTwips(ComboDOT[0], 2760, 270, 1215, 300);
    Picture2[0] = NewSwatch(Frame2, 5445, 270, 375, 300);
    ComboONOFF[2] = ui::NewLineList(Frame2, drawing::kOnOffList, QStringLiteral("ComboONOFF2"));
    PlaceTwips(ComboONOFF[2], 5880, 270, 1455, 300);

    // Band rows r = 1 to kRatioBandCount at 630, 990 ... 2430; the relation
    // labels keep their own numbering.
    const char* relations[drawing::kRatioBandCount] = {"≦σ", "≦σ＜", "≦σ＜", "≦σ＜", "＜σ＜", "＝σ"};
    // Slot of each row's relation label in Label1: the first row goes to 6, the second to 2, the
    // third to 1. Slot 0 is the "節点" caption.
    const int relationIndex[drawing::kRatioBandCount] = {6, 2, 1, 3, 4, 5};
    // Two numberings run side by side. Pens and swatches use r, since their slot 0 is the node
    // line; limits and line types use i = r - 1. Row r = 3 is at 630 + 2 * 360 = 1350 and holds
    // Text1[2], ComboDOT[3], ComboSEN[2] and Picture2[3].
    for (int r = 1; r <= static_cast<int>(drawing::kRatioBandCount); ++r) {
        const int top = 630 + (r - 1) * 360;
        const int i = r - 1;
        Text1[i] = new QLineEdit(Frame2);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setFont(limitFont);
        PlaceTwips(Text1[i], 150, top, 885, 300);
        // The read-only fields get the filter too; eventFilter sorts out which of them have focus
        // handlers.
        Text1[i]->installEventFilter(this);
        if (!Editable(i)) {
            MakeGrey(Text1[i]);
            Text1[i]->setReadOnly(true);
        }
        QLabel* relation = NewCaption(Frame2, relations[i], 1110, top + 90, 630, 240);
        relation->setFont(relationFont);
        Label1[relationIndex[i]] = relation;
        // The four middle rows are bounded on both sides. Their upper limit repeats the limit of
        // the row above, so it cannot be typed here. Text2 stays null for the first and last rows,
        // and every use of it must test for that.
        if (r >= 2 && r <= 5) {
            Text2[i] = new QLineEdit(Frame2);
            Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
            Text2[i]->setFont(limitFont);
            PlaceTwips(Text2[i], 1740, top, 885, 300);
            MakeGrey(Text2[i]);
            Text2[i]->setReadOnly(true);
        }
        ComboDOT[r] = ui::NewLineList(Frame2, drawing::kPenWidthList, QStringLiteral("ComboDOT%1").arg(r));
        PlaceTwips(ComboDOT[r], 2760, top, 1215, 300);
        ComboSEN[i] = ui::NewLineList(Frame2, drawing::kLineTypeList, QStringLiteral("ComboSEN%1").arg(i));
        PlaceTwips(ComboSEN[i], 4080, top, 1335, 300);
        Picture2[r] = NewSwatch(Frame2, 5445, top, 375, 300);
    }
    // Besides being read-only, the first limit is disabled, so it cannot take the focus. It is
    // also missing from the tab order below.
    Text1[0]->setEnabled(false);

    CreateButtons();
    PlaceTwips(Cmnd[2], 120, 5550, 750, 375);
    PlaceTwips(Cmnd[0], 5250, 5520, 990, 375);
    PlaceTwips(Cmnd[1], 6330, 5520, 1230, 375);
    ui::SetClientTwips(this, 7695, 6120);

    // The typed limits come early in the tab order; the read-only fields follow after the buttons.
    std::vector<QWidget*> order{ComboONOFF[0], ComboONOFF[1], Text1[1], Text1[2], Text1[3]};
    for (QComboBox* c : ComboDOT) order.push_back(c);
    for (QComboBox* c : ComboSEN) order.push_back(c);
    // The casts give the braced list one element type, which the loop needs because the controls
    // are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(Cmnd[1]), static_cast<QWidget*>(Cmnd[0]), static_cast<QWidget*>(Cmnd[2]),
                       static_cast<QWidget*>(ComboONOFF[2]), static_cast<QWidget*>(Text1[4]),
                       static_cast<QWidget*>(Text1[5]), static_cast<QWidget*>(Text2[1]), static_cast<QWidget*>(Text2[2]),
                       static_cast<QWidget*>(Text2[3]), static_cast<QWidget*>(Text2[4]), static_cast<QWidget*>(CheckMaru),
                       static_cast<QWidget*>(ComboONOFF[3]), static_cast<QWidget*>(CheckDanmenNo)})
        order.push_back(w);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    ComboONOFF[0]->setFocus();
}

void DispOptionDesgn::ShowDisplayLines()
{
    const auto c = drawing::ShowDesignDisplayLines();
    for (std::size_t i = 0; i < 3; ++i) Label2[i]->setText(QString::fromStdString(c.Label2[i]));
    Picture1->SetBackColor(c.Picture1);
    for (std::size_t i = 0; i < Picture2.size(); ++i) Picture2[i]->SetBackColor(c.Picture2[i]);
    for (std::size_t i = 0; i < ComboDOT.size(); ++i) ComboDOT[i]->setCurrentIndex(c.ComboDOT[i]);
    for (std::size_t i = 0; i < ComboSEN.size(); ++i) ComboSEN[i]->setCurrentIndex(c.ComboSEN[i]);
    for (std::size_t i = 0; i < ComboONOFF.size(); ++i) ComboONOFF[i]->setCurrentIndex(c.ComboONOFF[i]);
    CheckMaru->setChecked(c.CheckMaru);
    CheckDanmenNo->setChecked(c.CheckDanmenNo);
    // The shown limits become the accepted ones, which Changed and BandOrderRefusal compare
    // against.
    for (std::size_t i = 0; i < drawing::kRatioBandCount; ++i) {
        m_accepted[i] = QString::fromStdString(c.Text1[i]);
        Text1[i]->setText(m_accepted[i]);
        // Rows without an upper field are skipped, and an empty text leaves the field as it is.
        if (Text2[i] && !c.Text2[i].empty()) Text2[i]->setText(QString::fromStdString(c.Text2[i]));
    }
}

// The reverse of ShowDisplayLines; upper limits without a field keep their default.
drawing::DesignOptionControls DispOptionDesgn::Controls() const
{
    using ui::ListPosition;
    drawing::DesignOptionControls c;
    for (std::size_t i = 0; i < 3; ++i) c.Label2[i] = Label2[i]->text().toStdString();
    c.Picture1 = Picture1->BackColor();
    for (std::size_t i = 0; i < Picture2.size(); ++i) c.Picture2[i] = Picture2[i]->BackColor();
    for (std::size_t i = 0; i < ComboDOT.size(); ++i) c.ComboDOT[i] = ListPosition(ComboDOT[i]);
    for (std::size_t i = 0; i < ComboSEN.size(); ++i) c.ComboSEN[i] = ListPosition(ComboSEN[i]);
    for (std::size_t i = 0; i < ComboONOFF.size(); ++i) c.ComboONOFF[i] = ListPosition(ComboONOFF[i]);
    c.CheckMaru = CheckMaru->isChecked();
    c.CheckDanmenNo = CheckDanmenNo->isChecked();
    for (std::size_t i = 0; i < drawing::kRatioBandCount; ++i) {
        c.Text1[i] = Text1[i]->text().toStdString();
        if (Text2[i]) c.Text2[i] = Text2[i]->text().toStdString();
    }
    return c;
}

void DispOptionDesgn::StoreDisplayLines() { drawing::StoreDesignDisplayLines(Controls()); }

// Tells whether a limit differs from the one last shown or accepted, ignoring blanks around it.
// The order check runs for changed limits only, so a stored limit the user has not touched is not
// refused for its order.
bool DispOptionDesgn::Changed(std::size_t index) const
{
    return Text1[index]->text().trimmed() != m_accepted[index].trimmed();
}

// Gives the message for a limit that does not lie strictly between its neighbours, or an empty
// string if it does. The neighbours are the accepted limits, not what their fields hold at the
// moment. Between 1.00 and 0.50, a limit of 0.75 passes.
std::string DispOptionDesgn::BandOrderRefusal(int index, const std::string& text) const
{
    const auto i = static_cast<std::size_t>(index);
    // The first and last rows lack a neighbour on one side, so they have no order to check; this
    // also keeps i - 1 and i + 1 inside the array.
    if (i < 1 || i + 1 >= m_accepted.size()) return {};
    // the limits compare as they are kept, with two decimals
    const auto kept = [](const std::string& limit) { return numtext::Val(drawing::BandLimitText(limit)); };
    const double value = kept(text);
    const std::string above = m_accepted[i - 1].toStdString();
    const std::string below = m_accepted[i + 1].toStdString();
    const std::string typed = zentil::TrimBlanks(text);
    std::string why;
    // Equal limits are refused as well, since they would leave a band with no width. The limit
    // above is tested first, so the message names one neighbour at a time.
    if (value >= kept(above)) {
        why = "上の行の境界値 " + zentil::TrimBlanks(drawing::BandLimitText(above)) + " より小さい値";
    } else if (value <= kept(below)) {
        why = "下の行の境界値 " + zentil::TrimBlanks(drawing::BandLimitText(below)) + " より大きい値";
    } else {
        return {};
    }
    // The message gives the text both as typed and as compared. Otherwise 0.501, kept as 0.50,
    // would seem to be wrongly refused against a lower limit of 0.50.
    return "断面算定比の境界値の入力が正しくありません。\n境界値は下の行ほど小さくなるよう、" + why +
           "を入力してください（" + typed + " は " + zentil::TrimBlanks(drawing::BandLimitText(text)) +
           " として比べます）。";
}

bool DispOptionDesgn::FieldsAccepted()
{
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        const std::string text = Text1[i]->text().toStdString();
        if (!Editable(static_cast<int>(i))) continue;
        // The text is checked as a limit first; comparing it with its neighbours makes sense only
        // once it has passed.
        std::string refusal = drawing::BandLimitRefusal(text);
        // a limit typed and not yet left stands in its order like one left
        if (refusal.empty() && Changed(i)) refusal = BandOrderRefusal(static_cast<int>(i), text);
        if (!ui::FieldTextTaken(*this, Text1[i], m_accepted[i], refusal)) return false;
    }
    return true;
}

void DispOptionDesgn::Text1_GotFocus(int index) { ui::EnterNumberField(Text1[static_cast<std::size_t>(index)]); }

// Checks the text and its order as FieldsAccepted does. A refused text leaves m_accepted and the
// next row's upper limit untouched.
void DispOptionDesgn::Text1_LostFocus(int index)
{
    const auto i = static_cast<std::size_t>(index);
    const std::string typed = Text1[i]->text().toStdString();
    std::string refusal = drawing::BandLimitRefusal(typed);
    if (refusal.empty() && Changed(i)) refusal = BandOrderRefusal(index, typed);
    if (!refusal.empty()) {
        ui::RefuseFieldText(*this, Text1[i], m_accepted[i], refusal);
        return;
    }
    // Stores the two-decimal form, so the field, the accepted text and later comparisons agree.
    m_accepted[i] = QString::fromStdString(drawing::BandLimitText(typed));
    Text1[i]->setText(m_accepted[i]);
    // The lower limit of this row is the upper limit of the next: leaving Text1[1] rewrites
    // Text2[2]. The tests cover the end of the array and rows without an upper field.
    if (i + 1 < Text2.size() && Text2[i + 1]) Text2[i + 1]->setText(m_accepted[i]);
}

bool DispOptionDesgn::eventFilter(QObject* watched, QEvent* event)
{
    int index = -1;
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        if (watched == Text1[i]) index = static_cast<int>(i);
    }
    if (index < 0) return DisplayDialogBase::eventFilter(watched, event);
    // These stay empty for the read-only fields, so a visit to one neither checks nor rewrites its
    // text, while the event still passes through the shared number-field handling.
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    if (Editable(index)) {
        gotFocus = [this, index] { Text1_GotFocus(index); };
        lostFocus = [this, index] { Text1_LostFocus(index); };
    }
    if (ui::NumberFieldEvent(*this, event, gotFocus, lostFocus)) return true;
    return DisplayDialogBase::eventFilter(watched, event);
}

// The result display-option dialog.
#include "ui/display/DispOptionAna.h"

#include <QPushButton>

#include "drawing/display_lines.h"
#include "drawing/display_settings.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

using korvel::ui::PlaceTwips;

namespace {

using namespace korvel;

// Counts the characters of a UTF-8 text by skipping continuation bytes, those of the form
// 10xxxxxx. "ｍｍ" is six bytes but counts as 2; a plain byte count would refuse full-width input
// too early.
std::size_t Characters(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Why a text left in a field is refused. The field keeps ten characters: a
// longer text, cut, would be another number, so it is refused saying so.
std::string LeftFieldRefusal(int index, const std::string& typed)
{
    // Blanks around the number do not count towards the limit.
    const std::string text = zentil::TrimBlanks(typed);
    const std::size_t characters = Characters(text);
    // Up to ten characters the ordinary checks decide: "1234567.89" goes on to them, while
    // "1234567.891" has eleven and is refused below.
    if (characters <= 10) return drawing::LeftResultFieldRefusal(index, typed);
    // the field's name, as its other refusals give it
    std::string name = drawing::ResultFieldRefusal(index, "x");
    const std::size_t end = name.find('\n');
    // Keeps the first line of the message together with its line break, or adds a break if there
    // is none, so that the reason always starts on a line of its own.
    name = end == std::string::npos ? name + "\n" : name.substr(0, end + 1);
    return name + "「" + text + "」は " + numtext::ShortForm(static_cast<double>(characters)) +
           " 文字あります。設定ファイルには 10 文字までしか保存できないため、10 文字以内で入力してください。";
}

// Columns of a setting row, in twips.
constexpr int kNameLeft = 120;
// The columns are spaced so that a row's controls do not overlap: pen list 960 to 2175, line type
// 2280 to 3615, swatch 3720 to 4095, on/off list 4200 to 5295, inside a frame 5415 wide. The font
// box takes 1560 to 3585, across the pen and line type columns, so a row has either a font or
// those lists.
constexpr int kDotLeft = 960;
constexpr int kFontLeft = 1560;
constexpr int kSenLeft = 2280;
constexpr int kColourLeft = 3720;
constexpr int kOnOffLeft = 4200;

// The room is the distance to the next control. The height of 300 equals that of the lists and
// font boxes, so a caption given the same top lines up with them.
QLabel* NewCaption(QWidget* parent, const char* caption, int left, int top, int room)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    PlaceTwips(label, left, top, room, 300);
    return label;
}

}  // namespace

// Builds the frames first, then the rows inside them, then the buttons, and last the tab order,
// which needs all its controls to exist. The indexes tie each control to its entry in
// ResultOptionControls and do not follow the order on screen.
DispOptionAna::DispOptionAna(QWidget* parent)
    : DisplayDialogBase(parent, {drawing::SetResultDisplayDefaults, drawing::WriteResultDisplaySettings, "LOADEST1.PRM"})
{
    setObjectName(QStringLiteral("DispOptionAna"));
    setWindowTitle(QStringLiteral("表示属性設定（解析結果表示用）"));
    const QFont controlFont = ui::FaceFont("ＭＳ Ｐゴシック", 9);

    struct FrameSpec {
        int index;
        const char* caption;
        int left, top, width, height;
    };
    // The first number is the slot in Frame, not the place on screen: frame 5 stands beside frame
    // 3, and frame 4 beside frame 7. Slot 0 stays null.
    const FrameSpec frames[] = {
        {1, "文字設定", 120, 120, 5415, 1935},   {2, "線設定", 5640, 120, 5415, 1935},
        {3, "変位図", 120, 2160, 5415, 975},     {5, "軸力図", 5640, 2160, 5415, 975},
        {7, "せん断力図", 120, 3240, 5415, 1095}, {4, "モーメント図", 5640, 3240, 5415, 1095},
        {6, "表示倍率・桁数", 120, 4440, 5775, 2265},
    };
    for (const auto& f : frames) {
        Frame[f.index] = new QGroupBox(QString::fromUtf8(f.caption), this);
        Frame[f.index]->setObjectName(QStringLiteral("Frame%1").arg(f.index));
        PlaceTwips(Frame[f.index], f.left, f.top, f.width, f.height);
    }

    // These helpers capture the constructor's locals by reference, so they are for use in this
    // constructor and must not be kept for later.
    auto font = [&](QGroupBox* frame, int index, int top) {
        Label2[index] = NewFontBox(frame, kFontLeft, top, 2025, 300);
        Label2[index]->setFont(controlFont);
    };
    // Takes its own left edge because the tension and compression swatches stand outside the
    // colour column.
    auto colour = [&](QGroupBox* frame, int index, int left, int top) {
        PictureColor[index] = NewSwatch(frame, left, top, 375, 255);
    };
    auto onOff = [&](QGroupBox* frame, int index, int top) {
        ComboONOFF[index] = ui::NewLineList(frame, drawing::kOnOffList, QStringLiteral("ComboONOFF%1").arg(index));
        ComboONOFF[index]->setFont(controlFont);
        PlaceTwips(ComboONOFF[index], kOnOffLeft, top, 1095, 300);
    };
    auto pen = [&](QGroupBox* frame, int index, int top) {
        ComboDOT[index] = ui::NewLineList(frame, drawing::kPenWidthList, QStringLiteral("ComboDOT%1").arg(index));
        ComboDOT[index]->setFont(controlFont);
        PlaceTwips(ComboDOT[index], kDotLeft, top, 1215, 300);
    };
    auto dash = [&](QGroupBox* frame, int index, int top) {
        ComboSEN[index] = ui::NewLineList(frame, drawing::kLineTypeList, QStringLiteral("ComboSEN%1").arg(index));
        ComboSEN[index]->setFont(controlFont);
        PlaceTwips(ComboSEN[index], kSenLeft, top, 1335, 300);
    };
    // Room for a caption before a font box, 1560 - 120 = 1440, and before a pen list, 960 - 120 =
    // 840.
    const int textRoom = kFontLeft - kNameLeft;
    const int lineRoom = kDotLeft - kNameLeft;

    NewCaption(Frame[1], "節点番号", kNameLeft, 240, textRoom);
    font(Frame[1], 0, 240);
    colour(Frame[1], 0, kColourLeft, 240);
    onOff(Frame[1], 0, 240);
    NewCaption(Frame[1], "要素番号", kNameLeft, 600, textRoom);
    font(Frame[1], 1, 600);
    onOff(Frame[1], 1, 600);
    NewCaption(Frame[1], "断面番号", kNameLeft, 960, textRoom);
    // The section number row uses font 5 and on/off list 7, though it stands third. Renumbering it
    // by position would attach it to another line's values.
    font(Frame[1], 5, 960);
    onOff(Frame[1], 7, 960);
    CheckMaru = new QCheckBox(QStringLiteral("要素番号に○をつける"), Frame[1]);
    PlaceTwips(CheckMaru, 1500, 1320, 3600, 255);
    CheckDanmenNo = new QCheckBox(QStringLiteral("断面番号に□をつける"), Frame[1]);
    PlaceTwips(CheckDanmenNo, 1500, 1560, 3600, 255);

    NewCaption(Frame[2], "節点", kNameLeft, 240, lineRoom);
    pen(Frame[2], 0, 240);
    colour(Frame[2], 1, kColourLeft, 240);
    onOff(Frame[2], 2, 240);
    NewCaption(Frame[2], "要素", kNameLeft, 600, lineRoom);
    pen(Frame[2], 1, 600);
    // Line types start at index 1, matching the pen of the same row. The node row has no line
    // type, so ComboSEN[0] is never created and loops over the array must start at 1.
    dash(Frame[2], 1, 600);
    colour(Frame[2], 2, kColourLeft, 600);
    onOff(Frame[2], 3, 600);

    NewCaption(Frame[3], "変位", kNameLeft, 360, lineRoom);
    pen(Frame[3], 2, 360);
    dash(Frame[3], 2, 360);
    colour(Frame[3], 3, kColourLeft, 360);

    NewCaption(Frame[5], "軸力", kNameLeft, 180, lineRoom);
    NewCaption(Frame[5], "引張（＋）", 1560, 180, 1080);
    // Tension and compression have a colour each and share one row, with each swatch starting
    // where its caption's room ends: 1560 + 1080 = 2640 and 3600 + 960 = 4560.
    colour(Frame[5], 9, 2640, 180);
    NewCaption(Frame[5], "圧縮（－）", 3600, 180, 960);
    colour(Frame[5], 10, 4560, 180);
    NewCaption(Frame[5], "軸力量", kNameLeft, 520, textRoom);
    font(Frame[5], 2, 520);
    colour(Frame[5], 4, kColourLeft, 520);
    onOff(Frame[5], 6, 520);

    NewCaption(Frame[7], "せん断力", kNameLeft, 240, lineRoom);
    pen(Frame[7], 3, 240);
    dash(Frame[7], 3, 240);
    colour(Frame[7], 5, kColourLeft, 240);
    NewCaption(Frame[7], "せん断力量", kNameLeft, 600, textRoom);
    font(Frame[7], 3, 600);
    colour(Frame[7], 6, kColourLeft, 600);
    onOff(Frame[7], 4, 600);

    NewCaption(Frame[4], "ﾓｰﾒﾝﾄ", kNameLeft, 240, lineRoom);
    pen(Frame[4], 4, 240);
    dash(Frame[4], 4, 240);
    colour(Frame[4], 7, kColourLeft, 240);
    NewCaption(Frame[4], "ﾓｰﾒﾝﾄ量", kNameLeft, 600, textRoom);
    font(Frame[4], 4, 600);
    colour(Frame[4], 8, kColourLeft, 600);
    onOff(Frame[4], 5, 600);

    QGroupBox* scales = Frame[6];
    Check1 = new QCheckBox(QStringLiteral("全荷重ケースを考慮"), scales);
    PlaceTwips(Check1, 180, 240, 3255, 255);
    struct FieldSpec {
        int index;
        const char* caption;
        int labelLeft, labelTop, fieldLeft, fieldTop, fieldWidth;
        bool unit;
    };
    // The unit flag marks the fields that are lengths in millimetres; the decimal counts have
    // none. Field 6 sits beside field 0, so the index and not the row says which value a field
    // holds.
    const FieldSpec fields[] = {
        {0, "変位最大値", 180, 600, 1500, 540, 855, true},
        {6, "軸力最大値", 3060, 660, 4380, 540, 855, true},
        {1, "せん断力最大値", 180, 900, 1500, 840, 855, true},
        {2, "モーメント最大値", 3060, 960, 4380, 840, 855, true},
        {3, "軸力結果の表示桁数（小数点以下）", 180, 1260, 3840, 1200, 1095, false},
        {4, "せん断力結果の表示桁数（小数点以下）", 180, 1560, 3840, 1500, 1095, false},
        {5, "モーメント結果の表示桁数（小数点以下）", 180, 1860, 3840, 1800, 1095, false},
    };
    for (const auto& f : fields) {
        // The caption may run up to its field, for example 1500 - 180 = 1320 twips.
        NewCaption(scales, f.caption, f.labelLeft, f.labelTop - 60, f.fieldLeft - f.labelLeft)->setFont(controlFont);
        Text1[f.index] = new QLineEdit(scales);
        Text1[f.index]->setObjectName(QStringLiteral("Text1_%1").arg(f.index));
        Text1[f.index]->setFont(controlFont);
        PlaceTwips(Text1[f.index], f.fieldLeft, f.fieldTop, f.fieldWidth, 270);
        // Routes the field's events through eventFilter, which is what calls Text1_GotFocus and
        // Text1_LostFocus.
        Text1[f.index]->installEventFilter(this);
        if (f.unit) NewCaption(scales, "ｍｍ", f.fieldLeft + f.fieldWidth + 45, f.labelTop - 60, 400);
    }

    CreateButtons();
    // The buttons stand to the right of Frame6, which ends at 120 + 5775 = 5895.
    PlaceTwips(Cmnd[2], 6120, 6360, 750, 375);
    PlaceTwips(Cmnd[0], 8700, 6360, 990, 375);
    PlaceTwips(Cmnd[1], 9780, 6360, 1230, 375);
    ui::SetClientTwips(this, 11220, 6855);

    // The tab order differs from the layout: the buttons come before Text1[6], Check1 and the
    // remaining lists and boxes. A null entry here would break the chain, so the list is built
    // once every control exists.
    const std::vector<QWidget*> order{
        ComboONOFF[0], ComboONOFF[1], ComboDOT[0], ComboONOFF[2], ComboDOT[1], ComboSEN[1], ComboONOFF[3],
        ComboDOT[2],   ComboSEN[2],   ComboDOT[3], ComboSEN[3],   ComboONOFF[4], ComboDOT[4], ComboSEN[4],
        ComboONOFF[5], Text1[0],      Text1[1],    Text1[2],      Text1[3],      Text1[4],    Text1[5],
        Cmnd[0],       Cmnd[1],       Cmnd[2],     Text1[6],      Check1,        ComboONOFF[6], CheckMaru,
        CheckDanmenNo, ComboONOFF[7]};
    // Each call links one control to the next, so the pairs must be set from front to back.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    ComboONOFF[0]->setFocus();
}

void DispOptionAna::ShowDisplayLines()
{
    const auto c = drawing::ShowResultDisplayLines();
    for (std::size_t i = 0; i < Label2.size(); ++i) Label2[i]->setText(QString::fromStdString(c.Label2[i]));
    for (std::size_t i = 0; i < PictureColor.size(); ++i) PictureColor[i]->SetBackColor(c.PictureColor[i]);
    for (std::size_t i = 0; i < ComboDOT.size(); ++i) ComboDOT[i]->setCurrentIndex(c.ComboDOT[i]);
    // Starts at 1 because ComboSEN[0] is null.
    for (std::size_t i = 1; i < ComboSEN.size(); ++i) ComboSEN[i]->setCurrentIndex(c.ComboSEN[i]);
    for (std::size_t i = 0; i < ComboONOFF.size(); ++i) ComboONOFF[i]->setCurrentIndex(c.ComboONOFF[i]);
    CheckMaru->setChecked(c.CheckMaru);
    CheckDanmenNo->setChecked(c.CheckDanmenNo);
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        // The shown text is also the accepted one, so a field refused before any other entry was
        // accepted has this value to fall back on.
        m_accepted[i] = QString::fromStdString(c.Text1[i]);
        Text1[i]->setText(m_accepted[i]);
    }
    Check1->setChecked(c.Check1);
}

// The reverse of ShowDisplayLines. The fields are taken as typed, and ComboSEN[0] keeps its
// default because it has no control.
drawing::ResultOptionControls DispOptionAna::Controls() const
{
    using ui::ListPosition;
    drawing::ResultOptionControls c;
    for (std::size_t i = 0; i < Label2.size(); ++i) c.Label2[i] = Label2[i]->text().toStdString();
    for (std::size_t i = 0; i < PictureColor.size(); ++i) c.PictureColor[i] = PictureColor[i]->BackColor();
    for (std::size_t i = 0; i < ComboDOT.size(); ++i) c.ComboDOT[i] = ListPosition(ComboDOT[i]);
    for (std::size_t i = 1; i < ComboSEN.size(); ++i) c.ComboSEN[i] = ListPosition(ComboSEN[i]);
    for (std::size_t i = 0; i < ComboONOFF.size(); ++i) c.ComboONOFF[i] = ListPosition(ComboONOFF[i]);
    c.CheckMaru = CheckMaru->isChecked();
    c.CheckDanmenNo = CheckDanmenNo->isChecked();
    for (std::size_t i = 0; i < Text1.size(); ++i) c.Text1[i] = Text1[i]->text().toStdString();
    c.Check1 = Check1->isChecked();
    return c;
}

void DispOptionAna::StoreDisplayLines() { drawing::StoreResultDisplayLines(Controls()); }

// Checks the fields in index order, including one that still has the focus, and stops at the first
// that is not taken.
bool DispOptionAna::FieldsAccepted()
{
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        const std::string text = Text1[i]->text().toStdString();
        if (!ui::FieldTextTaken(*this, Text1[i], m_accepted[i], drawing::ResultFieldRefusal(static_cast<int>(i), text)))
            return false;
    }
    return true;
}

void DispOptionAna::Text1_GotFocus(int index) { ui::EnterNumberField(Text1[static_cast<std::size_t>(index)]); }

// Either refuses the text or makes it the new accepted one. On a refusal m_accepted stays as it
// was, so the last good value is kept; otherwise the field shows the text as ResultFieldText
// writes it, and that form is remembered.
void DispOptionAna::Text1_LostFocus(int index)
{
    const auto i = static_cast<std::size_t>(index);
    QLineEdit* field = Text1[i];
    const std::string typed = field->text().toStdString();
    if (const std::string refusal = LeftFieldRefusal(index, typed); !refusal.empty()) {
        ui::RefuseFieldText(*this, field, m_accepted[i], refusal);
        return;
    }
    m_accepted[i] = QString::fromStdString(drawing::ResultFieldText(typed));
    field->setText(m_accepted[i]);
}

bool DispOptionAna::eventFilter(QObject* watched, QEvent* event)
{
    // Stays -1 for an object that is not one of the number fields; its events go straight to the
    // base class.
    int index = -1;
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        if (watched == Text1[i]) index = static_cast<int>(i);
    }
    if (index < 0) return DisplayDialogBase::eventFilter(watched, event);
    // Returning true ends the event's handling here; events the helper does not consume still
    // reach the base class.
    if (ui::NumberFieldEvent(
            *this, event, [this, index] { Text1_GotFocus(index); }, [this, index] { Text1_LostFocus(index); }))
        return true;
    return DisplayDialogBase::eventFilter(watched, event);
}

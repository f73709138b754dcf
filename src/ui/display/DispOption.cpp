// The model display-option dialog.
#include "ui/display/DispOption.h"

#include <QPushButton>

#include "core/settings.h"
#include "drawing/display_lines.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/numtext.h"

using korvel::ui::PlaceTwips;
using korvel::ui::TwipsOf;

namespace {

// A row caption: placed by its twips, drawn in a box a little taller and as
// wide as the room before the next control, so that the caption is not cut.
QLabel* NewCaption(QWidget* parent, const char* caption, int left, int top, int width, int height, int room)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setTextFormat(Qt::PlainText);  // item names read from the settings file
    PlaceTwips(label, left, top - 60, room, height + 120);
    // The property holds the caption's own rectangle, not the enlarged box it is drawn in. A
    // caption given as top 300, height 180 is drawn from 240 with height 300 but still counts as
    // 300 and 180 when BuildLoadLayout derives further rows from it.
    label->setProperty("twips", QRect(left, top, width, height));
    return label;
}

// Moves a placed control vertically. Left, width and height come from its recorded twips, so it
// must have been placed before.
void MoveTop(QWidget* w, int top)
{
    const QRect r = TwipsOf(w);
    PlaceTwips(w, r.left(), top, r.width(), r.height());
}

// Lower edge in the parent's twips, as top plus height, because QRect::bottom() would give one
// less. Frame1 at 120 with height 2055 ends at 2175.
int Bottom(const QWidget* w) { return TwipsOf(w).top() + TwipsOf(w).height(); }

}  // namespace

// Builds the ordinary layout in full and then, if the setting asks for it, extends it. The
// controls get their values later, in FirstActivation.
DispOption::DispOption(QWidget* parent)
    : DisplayDialogBase(parent, {korvel::drawing::SetModelDisplayDefaults, korvel::drawing::WriteModelDisplaySettings,
                                 "MODELEST.PRM"})
{
    using namespace korvel;
    setObjectName(QStringLiteral("DispOption"));
    setWindowTitle(QStringLiteral("表示属性設定(モデル図)"));

    const std::string setting = core::GetSettingIni("属性設定", "入力", "DiagramType", "");
    const auto whole = numtext::TryRoundInt16(drawing::FieldNumberOrZero(setting));
    // A setting that does not round to a 16-bit integer counts as 0, which is the ordinary layout,
    // since LoadLayout() is true for 1 alone.
    DiagramTypeSetting = whole ? *whole : 0;

    Frame1 = new QGroupBox(QStringLiteral("文字設定"), this);
    PlaceTwips(Frame1, 120, 120, 5415, 2055);
    Frame2 = new QGroupBox(QStringLiteral("線設定"), this);
    PlaceTwips(Frame2, 120, 2280, 5415, 1095);

    // Creates an on/off list and files it under its own index, which is not the order of creation:
    // the calls below come as 0, 1, 4, 2, 3.
    auto onOff = [this](QWidget* frame, int index, int left, int top) {
        auto* combo = ui::NewLineList(frame, drawing::kOnOffList, QStringLiteral("ComboONOFF%1").arg(index));
        PlaceTwips(combo, left, top, 1455, 300);
        // Index 4 is created before 2 and 3, so the vector grows past them and leaves null slots
        // until the "線設定" rows fill them. ShowDisplayLines and Controls dereference every slot, so
        // no gap may remain after construction.
        if (ComboONOFF.size() <= static_cast<std::size_t>(index)) ComboONOFF.resize(static_cast<std::size_t>(index) + 1);
        ComboONOFF[static_cast<std::size_t>(index)] = combo;
        return combo;
    };

    Label5.push_back(NewCaption(Frame1, "節点番号", 240, 300, 720, 180, 960));
    Label2.push_back(NewFontBox(Frame1, 1200, 240, 2025, 300));
    Picture1 = NewSwatch(Frame1, 3360, 240, 375, 255);
    onOff(Frame1, 0, 3840, 240);
    Label5.push_back(NewCaption(Frame1, "要素番号", 240, 660, 720, 180, 960));
    Label2.push_back(NewFontBox(Frame1, 1200, 600, 2025, 300));
    onOff(Frame1, 1, 3840, 600);
    Label5.push_back(NewCaption(Frame1, "断面番号", 240, 1020, 720, 180, 960));
    Label2.push_back(NewFontBox(Frame1, 1200, 960, 2025, 300));
    onOff(Frame1, 4, 3840, 960);
    CheckMaru = new QCheckBox(QStringLiteral("要素番号に○をつける"), Frame1);
    PlaceTwips(CheckMaru, 1200, 1380, 4035, 255);
    CheckDanmenNo = new QCheckBox(QStringLiteral("断面番号に□をつける"), Frame1);
    PlaceTwips(CheckDanmenNo, 1200, 1680, 4035, 255);

    Label1.push_back(NewCaption(Frame2, "節点", 120, 240, 360, 180, 600));
    ComboDOT.push_back(ui::NewLineList(Frame2, drawing::kPenWidthList, QStringLiteral("ComboDOT0")));
    PlaceTwips(ComboDOT[0], 720, 240, 1215, 300);
    Picture2.push_back(NewSwatch(Frame2, 3400, 240, 375, 255));
    onOff(Frame2, 2, 3840, 240);
    Label1.push_back(NewCaption(Frame2, "要素", 120, 600, 360, 180, 600));
    ComboDOT.push_back(ui::NewLineList(Frame2, drawing::kPenWidthList, QStringLiteral("ComboDOT1")));
    PlaceTwips(ComboDOT[1], 720, 600, 1215, 300);
    ComboSEN.push_back(ui::NewLineList(Frame2, drawing::kLineTypeList, QStringLiteral("ComboSEN0")));
    PlaceTwips(ComboSEN[0], 2040, 600, 1335, 300);
    Picture2.push_back(NewSwatch(Frame2, 3400, 600, 375, 255));
    onOff(Frame2, 3, 3840, 600);

    CreateButtons();
    PlaceTwips(Cmnd[2], 120, 3480, 750, 375);
    PlaceTwips(Cmnd[0], 3240, 3480, 990, 375);
    PlaceTwips(Cmnd[1], 4320, 3480, 1230, 375);
    ui::SetClientTwips(this, 5670, 4020);

    // Comes last because the load layout measures the finished rows and then moves the check
    // boxes, the second frame and the buttons.
    if (LoadLayout()) BuildLoadLayout();
}

// Appends the load layout's rows, deriving each position from rows already placed. It must run
// once, after the ordinary layout: it relies on push_back giving the indexes that ShowDisplayLines
// uses.
void DispOption::BuildLoadLayout()
{
    using namespace korvel;
    // The nodal and member load rows under "要素" in "線設定".
    for (int k = 2; k <= 3; ++k) {
        const QLabel* above = Label1[static_cast<std::size_t>(k - 1)];
        // Each row hangs on the caption before it, including the one added in the previous pass.
        // "要素" is at 600 with height 180, so the first new row is at 780 + 180 = 960 and the
        // second at 1320, keeping the step of 360.
        const int top = Bottom(above) + 180;
        const QRect size = TwipsOf(Label1[0]);
        // These rows have no lists: the caption may run up to the swatch.
        const QRect swatch = TwipsOf(Picture2[1]);
        // The text stays empty until ShowDisplayLines fills it. The room is 3400 - 120 - 120 =
        // 3160 twips, which leaves a gap of 120 before the swatch.
        Label1.push_back(NewCaption(Frame2, "", TwipsOf(above).left(), top, size.width(), size.height(),
                                    swatch.left() - TwipsOf(above).left() - 120));
        Picture2.push_back(NewSwatch(Frame2, swatch.left(), top, swatch.width(), swatch.height()));
    }
    // The nodal-load label row in "文字設定".
    const int step = TwipsOf(Label5[1]).top() - TwipsOf(Label5[0]).top();
    const QRect caption = TwipsOf(Label5[2]);
    // The step is 660 - 300 = 360, so the new caption lands at 1020 + 360 = 1380, and the font box
    // below goes from 960 to 1320 in the same way.
    Label5.push_back(NewCaption(Frame1, "", caption.left(), caption.top() + step, caption.width(), caption.height(), 960));
    const QRect font = TwipsOf(Label2[2]);
    Label2.push_back(NewFontBox(Frame1, font.left(), font.top() + step, font.width(), font.height()));
    auto* combo = ui::NewLineList(Frame1, drawing::kOnOffList, QStringLiteral("ComboONOFF5"));
    const QRect list = TwipsOf(ComboONOFF[1]);
    PlaceTwips(combo, list.left(), TwipsOf(Label2[3]).top(), list.width(), list.height());
    // The vector holds indexes 0 to 4 at this point, so the new list becomes ComboONOFF[5],
    // matching its object name.
    ComboONOFF.push_back(combo);

    // Everything below moves down; the frames and the window grow.
    MoveTop(CheckMaru, Bottom(Label2[3]) + 120);
    // The order of these moves matters, as each reads the result of the one before. CheckMaru is
    // now at 1320 + 300 + 120 = 1740, so this box goes to 1740 + 255 + 60 = 2055 and Frame1
    // becomes 2055 + 255 + 150 = 2460 high.
    MoveTop(CheckDanmenNo, Bottom(CheckMaru) + 60);
    const QRect f1 = TwipsOf(Frame1);
    PlaceTwips(Frame1, f1.left(), f1.top(), f1.width(), Bottom(CheckDanmenNo) + 150);
    const QRect f2 = TwipsOf(Frame2);
    // Frame2 starts at 120 + 2460 + 180 = 2760 and is 1500 + 180 = 1680 high, so the buttons go to
    // 4440 + 100 = 4540.
    PlaceTwips(Frame2, f2.left(), Bottom(Frame1) + 180, f2.width(), Bottom(Label1[3]) + 180);
    MoveTop(Cmnd[0], Bottom(Frame2) + 100);
    MoveTop(Cmnd[1], TwipsOf(Cmnd[0]).top());
    MoveTop(Cmnd[2], TwipsOf(Cmnd[0]).top());
    // The width stays as the constructor set it; the height becomes 4540 + 375 + 200 = 5115.
    ui::SetClientTwips(this, property("clientTwips").toSize().width(), Bottom(Cmnd[0]) + 200);
}

// The settings are read before the controls are filled, because ShowDisplayLines takes its values
// from memory and not from the file.
void DispOption::FirstActivation()
{
    korvel::drawing::ReadModelDisplaySettings();
    ShowDisplayLines();
}

void DispOption::ShowDisplayLines()
{
    const auto c = korvel::drawing::ShowModelDisplayLines(LoadLayout());
    // The loops here run over the controls that exist, so in the ordinary layout the values for
    // the load rows are left unused.
    for (std::size_t i = 0; i < Label2.size(); ++i) Label2[i]->setText(QString::fromStdString(c.Label2[i]));
    Picture1->SetBackColor(c.Picture1);
    for (std::size_t i = 0; i < Picture2.size(); ++i) Picture2[i]->SetBackColor(c.Picture2[i]);
    ComboDOT[0]->setCurrentIndex(c.ComboDOT[0]);
    ComboDOT[1]->setCurrentIndex(c.ComboDOT[1]);
    ComboSEN[0]->setCurrentIndex(c.ComboSEN0);
    for (std::size_t i = 0; i < ComboONOFF.size(); ++i) ComboONOFF[i]->setCurrentIndex(c.ComboONOFF[i]);
    CheckMaru->setChecked(c.CheckMaru);
    CheckDanmenNo->setChecked(c.CheckDanmenNo);
    Label5[2]->setText(QString::fromStdString(c.Label5_2));
    // These captions exist in the load layout only; indexing them in the ordinary layout would run
    // past the end of the vectors.
    if (LoadLayout()) {
        Label1[2]->setText(QString::fromStdString(c.Label1[2]));
        Label1[3]->setText(QString::fromStdString(c.Label1[3]));
        Label5[3]->setText(QString::fromStdString(c.Label5_3));
    }
}

// The reverse of ShowDisplayLines. Entries without a control in the current layout keep the
// defaults of ModelOptionControls.
korvel::drawing::ModelOptionControls DispOption::Controls() const
{
    using korvel::ui::ListPosition;
    korvel::drawing::ModelOptionControls c;
    for (std::size_t i = 0; i < Label2.size(); ++i) c.Label2[i] = Label2[i]->text().toStdString();
    c.Picture1 = Picture1->BackColor();
    for (std::size_t i = 0; i < Picture2.size(); ++i) c.Picture2[i] = Picture2[i]->BackColor();
    c.ComboDOT = {ListPosition(ComboDOT[0]), ListPosition(ComboDOT[1])};
    c.ComboSEN0 = ListPosition(ComboSEN[0]);
    for (std::size_t i = 0; i < ComboONOFF.size(); ++i) c.ComboONOFF[i] = ListPosition(ComboONOFF[i]);
    c.CheckMaru = CheckMaru->isChecked();
    c.CheckDanmenNo = CheckDanmenNo->isChecked();
    c.Label5_2 = Label5[2]->text().toStdString();
    for (std::size_t i = 0; i < Label1.size(); ++i) c.Label1[i] = Label1[i]->text().toStdString();
    // A fourth Label5 is added by BuildLoadLayout alone, so this size test amounts to asking for
    // the load layout.
    if (Label5.size() > 3) c.Label5_3 = Label5[3]->text().toStdString();
    return c;
}

// The layout flag goes along with the values, as it did when they were shown, so that both
// directions treat the same set of rows.
void DispOption::StoreDisplayLines() { korvel::drawing::StoreModelDisplayLines(Controls(), LoadLayout()); }

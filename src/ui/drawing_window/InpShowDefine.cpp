// The definition-information popup: its rows, their places and the window.
#include "ui/drawing_window/InpShowDefine.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "core/view_data.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/zentil.h"
#include "ui/display/display_family.h"
#include "ui/drawing_window/model_data.h"

namespace korvel::ui::drawing_window {

namespace {

constexpr int kCaptionWidth = 720;
constexpr int kValueLeft = 1100;  // room for a value right-aligned on valueRight
// The title bar and the borders of a fixed single window (outer minus inner).
constexpr int kDecorationWidth = 90;
constexpr int kDecorationHeight = 405;

// A twip is 1/1440 inch, so 96 dpi gives 15 twips per pixel and 120 dpi gives 12. Without a
// screen, or with a dpi that is not positive, the result falls back to 15, so Px never divides by
// zero.
double TwipsPerPixel()
{
    const QScreen* screen = QApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int Px(double twips, double tpp) { return static_cast<int>(std::lround(twips / tpp)); }

}  // namespace

// Splits the text at its first comma and turns the two numbers into the caption and rows that
// Form_Load shows. "2,7" gives element 7. Any kind other than 2 gets the node caption, and only
// kind 1 can fill its rows.
DefinitionInfo DefinitionInfoOf(const std::string& text)
{
    const std::size_t comma = text.find(',');
    const int kind = static_cast<int>(numtext::Val(zentil::TrimBlanksAndTabs(text.substr(0, comma))));
    // The test for a missing comma matters: npos + 1 wraps to 0, so "2" alone would otherwise be
    // read again as position 2.
    const double pos = comma == std::string::npos ? 0 : numtext::Val(text.substr(comma + 1));
    // Casting an infinity or NaN to long is undefined, so such a value becomes 0, which the range
    // checks below reject.
    const long position = std::isfinite(pos) ? static_cast<long>(pos) : 0;
    DefinitionInfo info;
    if (kind == 2) {
        info.frameCaption = "要素情報";
        // Positions count from 1, so slot 0 is never shown. The count and the vector's size are
        // both checked, because the index must stay inside the vector even if the two differ.
        if (position >= 1 && position <= core::OpenModelView.ElementCount &&
            position < static_cast<long>(core::OpenModelView.Elements.size())) {
            const core::ViewElementRec& e = core::OpenModelView.Elements[static_cast<std::size_t>(position)];
            info.rows = {{"要素番号", numtext::ShortForm(e.Elem)},
                         {"節点I", numtext::ShortForm(e.NodeList[1])},
                         {"節点J", numtext::ShortForm(e.NodeList[2])}};
        } else {
            info.rows = {{"要素番号", ""}};
        }
        return info;
    }
    info.frameCaption = "節点情報";
    if (kind == 1 && position >= 1 && position <= core::OpenModelView.NodeCount &&
        position < static_cast<long>(core::OpenModelView.Nodes.size())) {
        const core::ViewNodeRec& n = core::OpenModelView.Nodes[static_cast<std::size_t>(position)];
        info.rows = {{"節点番号", numtext::ShortForm(n.Node)},
                     {"座標Ｘ", numtext::ShortForm(n.XY[1])},
                     {"座標Ｙ", numtext::ShortForm(n.XY[2])},
                     {"節点状態", n.Code},
                     {"傾斜ローラ角度", numtext::ShortForm(n.RollerAngle)}};
    } else {
        info.rows = {{"節点番号", ""}};
    }
    return info;
}

// Stacks the rows 280 twips apart, then derives the frame, button and window from the last one.
// Five rows put the last top at 1480, the frame height at 1810, backTop at 2030 and the window
// height at 2905.
DefinitionLayout LayoutDefinitionRows(int rowCount)
{
    DefinitionLayout l;
    int top = 360;
    // At least one row is laid out even for a count of 0, because back() below needs a non-empty
    // vector.
    for (int r = 0; r < std::max(rowCount, 1); ++r) {
        if (r > 0) top += l.rowHeight + 100;
        l.rowTops.push_back(top);
    }
    l.frameHeight = l.rowTops.back() + l.rowHeight + 150;
    l.backTop = l.frameTop + l.frameHeight + 100;
    l.windowHeight = l.backTop + l.backHeight + 500;
    l.frameWidth = l.valueRight + 100;
    l.backLeft = l.frameLeft + l.frameWidth - l.backWidth;
    l.windowWidth = l.frameLeft + l.frameWidth + 240;
    return l;
}

InpShowDefine::InpShowDefine(QWidget* parent) : QDialog(parent)
{
    setObjectName("InpShowDefine");
    setWindowTitle(QString::fromUtf8("定義情報"));
    // CustomizeWindowHint drops the default title bar buttons, so only the hints named here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(FaceFont("ＭＳ ゴシック", 9));
    Frame1 = new QGroupBox(QString::fromUtf8("節点情報"), this);
    Frame1->setObjectName("Frame1");
    BACK = new QPushButton(QString::fromUtf8("戻る"), this);
    BACK->setObjectName("BACK");
    connect(BACK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { close(); }); });
    // Must follow the creation of Frame1 and BACK, which it titles and places.
    Form_Load();
}

void InpShowDefine::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    // The text is read once, during construction, so it has to be set before the popup is created.
    const DefinitionInfo info = DefinitionInfoOf(ModelData::DefinitionInfoText);
    Frame1->setTitle(QString::fromStdString(info.frameCaption));
    Layout = LayoutDefinitionRows(static_cast<int>(info.rows.size()));
    const double tpp = TwipsPerPixel();
    for (std::size_t r = 0; r < info.rows.size(); ++r) {
        auto* caption = new QLabel(QString::fromStdString(info.rows[r].caption), Frame1);
        caption->setObjectName(QString("Label1_%1").arg(r));
        auto* value = new QLabel(QString::fromStdString(info.rows[r].value), Frame1);
        value->setObjectName(QString("LabelVal_%1").arg(r));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int top = Layout.rowTops[r];
        // Sizes the label to its text first, so that the max below can keep a caption wider than
        // kCaptionWidth (48 pixels at 96 dpi) from being cut.
        caption->adjustSize();
        caption->move(Px(Layout.captionLeft, tpp), Px(top, tpp));
        caption->resize(std::max(caption->width(), Px(kCaptionWidth, tpp)), Px(Layout.rowHeight, tpp) + 2);
        value->setGeometry(Px(kValueLeft, tpp), Px(top, tpp), Px(Layout.valueRight - kValueLeft, tpp),
                           Px(Layout.rowHeight, tpp) + 2);
        Label1.push_back(caption);
        LabelVal.push_back(value);
    }
    Frame1->setGeometry(Px(Layout.frameLeft, tpp), Px(Layout.frameTop, tpp), Px(Layout.frameWidth, tpp),
                        Px(Layout.frameHeight, tpp));
    BACK->setGeometry(Px(Layout.backLeft, tpp), Px(Layout.backTop, tpp), Px(Layout.backWidth, tpp),
                      Px(Layout.backHeight, tpp));
    // setFixedSize takes the size inside the window frame, while Layout holds the outer size, so
    // the decoration is subtracted. Five rows at 96 dpi give 186 by 167 pixels.
    setFixedSize(Px(Layout.windowWidth - kDecorationWidth, tpp), Px(Layout.windowHeight - kDecorationHeight, tpp));
    zentil::CenterForm(*this);
}

void ShowDefinitionInfo(QWidget* parent)
{
    // The popup lives on the stack: exec() returns only once it is closed, and its child widgets
    // are then destroyed with it.
    InpShowDefine popup(parent);
    popup.setModal(true);
    popup.exec();
}

}  // namespace korvel::ui::drawing_window

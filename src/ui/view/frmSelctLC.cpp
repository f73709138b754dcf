// The diagram and load-case selection dialog.
#include "ui/view/frmSelctLC.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/model.h"
#include "core/paths.h"
#include "core/printer.h"
#include "core/settings.h"
#include "drawing/qt/qt_draw_surface.h"
#include "output/print_selection.h"
#include "output/qt/frmPrnText.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/strconv.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/view/layout_sketch.h"

namespace korvel::ui {

namespace {

// Lets the user choose which load cases to print and turns that choice into files the print
// preview reads. The constructor builds the designed controls in twips, then reads the diagram
// type from the tag and lays the window out either for one diagram kind or for the batch, where
// the last choice is also restored. The place map is the layout's source of truth: each position
// is computed from stored twips, and pixels are derived from them. OK checks that a box is ticked,
// writes the selection, runs the preview and closes the dialog unless the preview was cancelled.
constexpr const char* RefusalTitle = "印刷不可";
constexpr const char* NoBatchCaseText = "プレビューする図面タイプの荷重ケースを選択してください！！！";
constexpr const char* NoCaseText = "プレビューする荷重ケースを選択してください！！！";
constexpr const char* WriteFailedText = "印刷する図面の選択を保存できませんでした。";

// Entry k belongs to diagram type k + 1 and to column k of the batch, so the order here must match
// the order of FrameOfKind and ColumnOfKind.
constexpr std::array<const char*, 5> KindCaptions = {"荷重チェック図", "変位図", "軸力図", "せん断力図",
                                                     "モーメント図"};
constexpr const char* BatchCaption = "一括印刷";

// An A4 sheet in twips: the proportions of the layout pictures.
constexpr double A4Width = 11905;
constexpr double A4Height = 16837;
// The longer side of a picture in either orientation. Option1_Click derives the shorter one from
// the A4 ratio: 1575 * 11905 / 16837 is about 1114.
constexpr double PictureSide = 1575;

QString Q(const char* text) { return QString::fromUtf8(text); }

// "荷重ケース" and the load case in full-width digits.
QString CaseCaption(int loadCase)
{
    const std::string digits = zentil::NoSpc(numtext::ShortForm(static_cast<double>(loadCase)));
    return QString::fromStdString("荷重ケース" + StrConvText(digits, 4));
}

// An empty column counts as having nothing checked.
bool AnyChecked(const std::vector<QCheckBox*>& column)
{
    return std::any_of(column.begin(), column.end(), [](const QCheckBox* b) { return b->isChecked(); });
}

// Unchecked boxes are kept as false, because the position carries the load case: with three cases
// and only the second ticked the result is false, true, false.
std::vector<bool> Boxes(const std::vector<QCheckBox*>& column)
{
    std::vector<bool> out;
    for (const QCheckBox* b : column) out.push_back(b->isChecked());
    return out;
}

}  // namespace

// --- The frame and the picture -------------------------------------------------

void DoubleClickFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepting the event keeps Qt from passing the double-click on to the parent widget.
    event->accept();
    if (DoubleClicked) DoubleClicked();
}

LayoutPicture::LayoutPicture(int index, QWidget* parent) : QWidget(parent), m_index(index) {}

void LayoutPicture::SetBackground(Back back)
{
    m_back = back;
    update();
}

QColor LayoutPicture::BackColor() const
{
    // The window colour is looked up in the palette at each call, so it follows a palette change;
    // the two other states are fixed colours.
    switch (m_back) {
    case Back::Cyan: return QColor(0, 255, 255);
    case Back::White: return QColor(255, 255, 255);
    case Back::Window: break;
    }
    return palette().color(QPalette::Window);
}

void LayoutPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The sunken panel edge is 2 pixels wide, so the fill and the sketch get the rectangle that is
    // 2 pixels smaller on each side and never paint over the edge.
    qDrawShadePanel(&painter, rect(), palette(), true, 2);
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    painter.fillRect(inner, BackColor());
    // A paint event carries no exception out; a sketch that fails leaves the
    // background alone (a message at every repaint would not let the user go on).
    try {
        drawing::QtDrawSurface surface(painter, inner, "Picture1");
        PercentSurface percent(surface);
        korvel::ui::DrawLayoutSketch(percent, m_index);
    } catch (...) {
    }
}

void LayoutPicture::mousePressEvent(QMouseEvent* event)
{
    // A press with another button clears the flag, so a click must both begin and end with the
    // left button.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LayoutPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it,
    // hence the test against rect(): dragging off the picture before letting go cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the callback runs, so that the handler finds the picture with no press
    // pending.
    m_pressed = false;
    event->accept();
    if (click && Clicked) Clicked();
}

// --- The dialog ------------------------------------------------------------------------

frmSelctLC::frmSelctLC(std::string& tag, QWidget* parent) : frmSelctLC(tag, core::CurrentModel.LoadCaseCount, parent) {}

frmSelctLC::frmSelctLC(std::string& tag, int loadCaseCount, QWidget* parent)
    : QDialog(parent), m_loadCaseCount(loadCaseCount)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFont(QFont(drawing::QtDrawSurface::FaceOf("ＭＳ ゴシック"), 9));
    // The controls must exist before Form_Load, which moves, hides and ticks them. Form_Load also
    // empties the caller's tag, so the tag is already consumed when the constructor returns.
    BuildControls();
    Form_Load(tag);
}

const TwipRect& frmSelctLC::Place(const QWidget* control) const
{
    // A control that was never placed yields this all-zero rectangle instead of an error. For the
    // others the reference points into the map, where it stays valid while further controls are
    // added, but it shows later changes to that control's place.
    static const TwipRect none;
    const auto it = m_places.find(control);
    return it == m_places.end() ? none : it->second;
}

void frmSelctLC::SetPlace(QWidget* control, const TwipRect& place)
{
    // The unrounded twips are stored and only the widget geometry is rounded, so layout sums built
    // on Place do not collect rounding errors. At 96 dpi a width of 990 twips becomes 66 pixels.
    m_places[control] = place;
    const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
    const auto px = [](double twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); };
    control->setGeometry(px(place.Left, dpiX), px(place.Top, dpiY), px(place.Width, dpiX), px(place.Height, dpiY));
}

void frmSelctLC::SetClientSize(double width, double height)
{
    // The twips are kept for ClientWidth and ClientHeight; the window itself gets a fixed pixel
    // size, so the user cannot resize it.
    m_clientWidth = width;
    m_clientHeight = height;
    setFixedSize(static_cast<int>(std::lround(width * logicalDpiX() / 1440.0)),
                 static_cast<int>(std::lround(height * logicalDpiY() / 1440.0)));
}

void frmSelctLC::BuildControls()
{
    OK = new QPushButton(Q("ＯＫ"), this);
    SetPlace(OK, {480, 2400, 990, 375});
    CANCEL = new QPushButton(Q("閉じる"), this);
    SetPlace(CANCEL, {1560, 2400, 1230, 375});
    OK->setDefault(true);

    Frame1 = new DoubleClickFrame(Q("荷重条件"), this);
    SetPlace(Frame1, {120, 120, 2655, 2055});
    // Only the box of load case 1 is built here, in this column and in the five batch columns.
    // ExtendColumn adds the others and takes font, size and left edge from what is already there.
    Check1.push_back(new QCheckBox(CaseCaption(1), Frame1));
    SetPlace(Check1[0], {240, 360, 2055, 255});

    Frame2 = new QGroupBox(Q(BatchCaption), this);
    SetPlace(Frame2, {1560, 240, 10455, 3495});
    for (int k = 0; k < 5; ++k) {
        FrameOfKind[k] = new DoubleClickFrame(Q(KindCaptions[k]), Frame2);
        // Neighbouring frames start 2040 twips apart and are 1935 wide, which leaves a gap of 105.
        // The height is provisional: LayOutBatch replaces it once the number of boxes is known.
        SetPlace(FrameOfKind[k], {240.0 + 2040.0 * k, 360, 1935, 2500});
    }
    for (int k = 0; k < 5; ++k) {
        ColumnOfKind[k].push_back(new QCheckBox(CaseCaption(1), FrameOfKind[k]));
        SetPlace(ColumnOfKind[k][0], {240, 360, k == 2 ? 1635.0 : 1575.0, 255});
    }
    Command1[0] = new QPushButton(Q("全選択"), Frame2);
    SetPlace(Command1[0], {8280, 3000, 975, 375});
    Command1[1] = new QPushButton(Q("全解除"), Frame2);
    SetPlace(Command1[1], {9360, 3000, 975, 375});

    Frame8 = new QGroupBox(Q("印刷レイアウト"), this);
    SetPlace(Frame8, {1560, 3840, 10455, 2775});
    for (int i = 0; i < PageLayoutCount; ++i) {
        Picture1[i] = new LayoutPicture(i, Frame8);
        SetPlace(Picture1[i], {240.0 + 1680.0 * i, 1080, PictureSide, PictureSide});
    }
    Frame9 = new QGroupBox(Q("印刷の向き"), Frame8);
    SetPlace(Frame9, {240, 240, 3495, 615});
    Option1[0] = new QRadioButton(Q("縦"), Frame9);
    SetPlace(Option1[0], {240, 240, 1455, 255});
    Option1[1] = new QRadioButton(Q("横"), Frame9);
    SetPlace(Option1[1], {1800, 240, 1455, 255});

    Check7 = new QCheckBox(Q("図の種別が変わる毎に改ページを行う"), this);
    SetPlace(Check7, {300, 6780, 3735, 315});

    // The tab order of the designed controls; OK comes first.
    QWidget* order[] = {OK,        CANCEL,      Check1[0],   Check2[0],   Check3[0],  Check4[0], Check5[0],
                        Check6[0], Command1[0], Command1[1], Option1[0], Option1[1], Check7};
    // Chains each control to the one before it. Boxes added later are put in right after the last
    // box of their column, so this chain has to be in place first.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // OK_Click does its own guarding and CANCEL_Click only rejects, so these two are connected
    // directly, while the handlers below are wrapped in Guarded.
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { CANCEL_Click(); });
    Frame1->DoubleClicked = [this] { korvel::Guarded(this, [&] { FrameDoubleClick(Check1); }); };
    for (int k = 0; k < 5; ++k) {
        FrameOfKind[k]->DoubleClicked = [this, k] { korvel::Guarded(this, [&] { FrameDoubleClick(ColumnOfKind[k]); }); };
    }
    for (int i = 0; i < 2; ++i) {
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { korvel::Guarded(this, [&] { Command1_Click(i); }); });
        // Choosing an option from code runs its click as the user's click does.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Changing the orientation emits toggled for both buttons, once off and once on.
            // Reacting only to the one switched on runs the layout once per change.
            if (on) korvel::Guarded(this, [&] { Option1_Click(i); });
        });
    }
    for (int i = 0; i < PageLayoutCount; ++i) {
        Picture1[i]->Clicked = [this, i] { korvel::Guarded(this, [&] { Picture1_Click(i); }); };
    }
}

void frmSelctLC::Form_Load(std::string& tag)
{
    setWindowIcon(frmIcon::Icon());
    std::int16_t type = 0;
    try {
        // A value that does not fit 16 bits becomes 0, as does one whose parsing throws. Type 0 is
        // no known diagram, so it gets no caption of its own and falls into the single-column
        // layout below.
        type = numtext::TryRoundInt16(numtext::Val(tag)).value_or(0);
    } catch (const std::exception&) {
        type = 0;  // a number too large for a double: no diagram type
    }
    PrintDiagramType = type;
    // The tag is a one-time message from the opener; emptying it keeps a later opening from
    // picking up the old type.
    tag.clear();
    PrintLayoutIndex = 0;

    if (PrintDiagramType >= 1 && PrintDiagramType <= 5) {
        // Types start at 1 and the array at 0: a tag of "3" shows 軸力図, the entry at index 2.
        setWindowTitle(Q(KindCaptions[PrintDiagramType - 1]));
    } else if (PrintDiagramType == output::BatchMarker) {
        setWindowTitle(Q(BatchCaption));
    }
    if (PrintDiagramType == output::BatchMarker) {
        // The layout comes first because it creates the boxes: RestoreBatch takes their number
        // from Check2 and ticks them.
        LayOutBatch();
        RestoreBatch();
    } else {
        LayOutSingle();
    }
    // Centring comes last because both layouts set the final window size.
    zentil::CenterForm(*this);
}

void frmSelctLC::ExtendColumn(std::vector<QCheckBox*>& column, int loadCase, double gap)
{
    QCheckBox* first = column.front();
    // This reference into m_places is still in use while SetPlace adds the new box. That works
    // because inserting into a std::map does not move its existing entries.
    const TwipRect& previous = Place(column.back());
    auto* box = new QCheckBox(CaseCaption(loadCase), first->parentWidget());
    box->setFont(first->font());
    // The new box goes directly below the last one. With the first at 360, a height of 255 and a
    // gap of 20, load case 2 lands at 635 and load case 3 at 910.
    SetPlace(box, {previous.Left, previous.Top + previous.Height + gap, previous.Width, previous.Height});
    // Must run before push_back, while column.back() is still the preceding box.
    setTabOrder(column.back(), box);
    box->setChecked(false);
    box->show();
    column.push_back(box);
}

void frmSelctLC::LayOutBatch()
{
    Frame1->hide();
    Check2[0]->setChecked(false);
    const int count = m_loadCaseCount;
    // Starts at 2 because the designed box already stands for load case 1. The five columns grow
    // together and keep equal lengths.
    for (int i = 2; i <= count; ++i) {
        for (auto& column : ColumnOfKind) ExtendColumn(column, i, 20);
    }
    TwipRect frame2 = Place(Frame2);
    frame2.Top = 120;
    frame2.Left = 120;
    // The columns are equally long, so the last box of the first one gives the height for all five
    // frames. With three load cases it ends at 910 + 255 = 1165 and the frames become 1265 high.
    const TwipRect& last = Place(Check2.back());
    const double frameHeight = last.Top + last.Height + 100;
    for (DoubleClickFrame* frame : FrameOfKind) {
        TwipRect r = Place(frame);
        r.Height = frameHeight;
        SetPlace(frame, r);
    }
    const double commandTop = Place(Frame3).Top + frameHeight + 100;
    for (QPushButton* command : Command1) {
        TwipRect r = Place(command);
        r.Top = commandTop;
        SetPlace(command, r);
    }
    // Sums up what lies inside the frame. In the three-case example the buttons start at 360 +
    // 1265 + 100 = 1725, so the height is 1725 + 375 + 100 = 2200.
    frame2.Height = commandTop + Place(Command1[0]).Height + 100;
    SetPlace(Frame2, frame2);
    TwipRect frame8 = Place(Frame8);
    frame8.Top = frame2.Top + frame2.Height + 100;
    frame8.Left = frame2.Left;
    frame8.Width = frame2.Width;
    // Frame8 needs its final width before an orientation is checked: that check fires toggled, and
    // Option1_Click spaces the pictures by this width.
    SetPlace(Frame8, frame8);

    // The orientation of the printer settings: 1 portrait, anything else landscape.
    Option1[core::PrintOrientation == 1 ? 0 : 1]->setChecked(true);

    TwipRect cancel = Place(CANCEL);
    TwipRect ok = Place(OK);
    cancel.Top = frame8.Top + frame8.Height + 100;
    ok.Top = cancel.Top;
    // The buttons are aligned from the right: CANCEL ends flush with the frame, and OK sits 50
    // twips to its left.
    cancel.Left = frame2.Left + frame2.Width - cancel.Width;
    ok.Left = cancel.Left - 50 - ok.Width;
    SetPlace(CANCEL, cancel);
    SetPlace(OK, ok);
    TwipRect check7 = Place(Check7);
    check7.Left = 200;
    check7.Top = ok.Top;
    SetPlace(Check7, check7);
    SetClientSize(2 * frame2.Left + frame2.Width, ok.Top + ok.Height + 200);
}

void frmSelctLC::LayOutSingle()
{
    Frame2->hide();
    Frame8->hide();
    // One kind opens with load case 1 ticked, so OK works at once; the batch relies on its
    // restored choice instead.
    Check1[0]->setChecked(true);
    const int count = m_loadCaseCount;
    for (int i = 2; i <= count; ++i) ExtendColumn(Check1, i, 100);
    TwipRect frame1 = Place(Frame1);
    frame1.Top = 120;
    frame1.Left = 120;
    const TwipRect& last = Place(Check1.back());
    // With three load cases and a gap of 100 the boxes start at 360, 715 and 1070, so the frame is
    // 1070 + 255 + 100 = 1425 high and the buttons start at 120 + 1425 + 100 = 1645.
    frame1.Height = last.Top + last.Height + 100;
    SetPlace(Frame1, frame1);
    TwipRect cancel = Place(CANCEL);
    TwipRect ok = Place(OK);
    cancel.Top = frame1.Top + frame1.Height + 100;
    ok.Top = cancel.Top;
    cancel.Left = frame1.Left + frame1.Width - cancel.Width;
    ok.Left = cancel.Left - 50 - ok.Width;
    SetPlace(CANCEL, cancel);
    SetPlace(OK, ok);
    Check7->hide();
    SetClientSize(2 * frame1.Left + frame1.Width, ok.Top + ok.Height + 200);
}

void frmSelctLC::RestoreBatch()
{
    const int boxes = static_cast<int>(Check2.size());
    output::BatchRestore restore;
    // Without a work folder there is no file to look for, and restore keeps its initial state.
    if (!core::WorkFolder.empty())
        restore = output::ReadBatchSelection(core::WorkFolder + output::BatchSelectionFileName, boxes);
    if (restore.State != output::BatchFileState::Read) {
        // No last batch (or one that is not readable as ours): nothing chosen, layout 0.
        Picture1_Click(0);
        return;
    }
    Check7->setChecked(restore.Choice.PageBreakByKind == 1);
    PrintLayoutIndex = static_cast<std::int16_t>(restore.Choice.PageLayout);
    // Called for its colouring: it marks the restored layout's picture as the chosen one.
    Picture1_Click(PrintLayoutIndex);
    for (int k = 0; k < 5; ++k) {
        const std::vector<bool>& chosen = restore.Choice.Boxes[static_cast<std::size_t>(k)];
        // Stops at the shorter of the two lists, so a saved choice of another length cannot index
        // past the boxes; boxes without an entry stay clear.
        for (std::size_t i = 0; i < chosen.size() && i < ColumnOfKind[k].size(); ++i) {
            if (chosen[i]) ColumnOfKind[k][i]->setChecked(true);
        }
    }
}

void frmSelctLC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    OK->setFocus(Qt::OtherFocusReason);
}

// --- Choosing ------------------------------------------------------------------------

void frmSelctLC::FrameDoubleClick(std::vector<QCheckBox*>& column)
{
    if (column.empty()) return;
    // Box 0 alone decides: clear, the whole column is checked; else cleared.
    const bool check = !column.front()->isChecked();
    // A mixed column follows its first box: on, off, on becomes all clear, and off, on, on becomes
    // all checked.
    for (QCheckBox* box : column) box->setChecked(check);
}

void frmSelctLC::Command1_Click(int Index)
{
    // Index 0 checks every box in the five columns and 1 clears them; any other index is ignored
    // rather than treated as a clear.
    if (Index != 0 && Index != 1) return;
    for (auto& column : ColumnOfKind) {
        for (QCheckBox* box : column) box->setChecked(Index == 0);
    }
}

void frmSelctLC::Option1_Click(int Index)
{
    const bool landscape = Index == 1;
    const double frameWidth = Place(Frame8).Width;
    for (int i = 0; i < PageLayoutCount; ++i) {
        TwipRect r = Place(Picture1[i]);
        // Both sides start again from the full length because the stored place still has the
        // previous orientation's size. Without this a switch from portrait to landscape would take
        // the narrowed 1114 as its width, and the pictures would shrink.
        r.Width = PictureSide;
        r.Height = PictureSide;
        if (landscape) {
            r.Height = r.Width * A4Width / A4Height;
        } else {
            r.Width = r.Height * A4Width / A4Height;
        }
        // Each picture is centred in a sixth of the frame, whatever its width. For a frame of
        // 10455 a sixth is 1742.5, so picture 0 has its centre at 871.25 and in portrait its left
        // edge near 314.
        const double column = frameWidth / 6;
        r.Left = column * i + column / 2 - r.Width / 2;
        SetPlace(Picture1[i], r);
        DrawLayoutSketch(i);
    }
}

void frmSelctLC::Picture1_Click(int Index)
{
    if (Index < 0 || Index >= PageLayoutCount) return;
    for (int i = 0; i < PageLayoutCount; ++i) {
        // Only the picture chosen so far turns white. Pictures never chosen keep the window
        // colour, and at most one is cyan at a time.
        if (Picture1[i]->Background() == LayoutPicture::Back::Cyan) {
            Picture1[i]->SetBackground(LayoutPicture::Back::White);
            DrawLayoutSketch(i);
        }
    }
    Picture1[Index]->SetBackground(LayoutPicture::Back::Cyan);
    DrawLayoutSketch(Index);
    PrintLayoutIndex = static_cast<std::int16_t>(Index);
}

void frmSelctLC::DrawLayoutSketch(int Index)
{
    // The pictures paint their sketch from their state whenever they repaint.
    if (Index >= 0 && Index < PageLayoutCount) Picture1[Index]->update();
}

// --- Confirming ------------------------------------------------------------------------

bool frmSelctLC::WriteSelection()
{
    // Returns true only when both the selection file and the print kind were stored; OK_Click
    // opens the preview on nothing less.
    const bool batch = PrintDiagramType == output::BatchMarker;
    try {
        if (batch) {
            output::BatchPrintChoice choice;
            choice.PageBreakByKind = Check7->isChecked() ? 1 : 0;
            choice.PageLayout = PrintLayoutIndex;
            for (int k = 0; k < 5; ++k) choice.Boxes[static_cast<std::size_t>(k)] = Boxes(ColumnOfKind[k]);
            output::WriteBatchSelection(core::WorkFolder, choice);
        } else {
            output::WriteSingleSelection(core::WorkFolder, PrintDiagramType, Boxes(Check1));
        }
        // Stored after the selection, so a failed write of the selection leaves the print kind
        // unchanged.
        core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "-100");
    } catch (const std::exception& error) {
        // No preview for a selection that is not complete, nor for a print
        // kind that was not stored.
        if (!core::WorkFolder.empty()) {
            // Reached only with a work folder set, as the bare file name would otherwise point
            // into the current directory. The status is read without following links, so just a
            // regular file is removed, and the error code versions keep a failed removal from
            // throwing inside this handler.
            const std::filesystem::path selection = core::WorkFolder + output::PrintSelectionFileName;
            std::error_code ec;
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(selection, ec)))
                std::filesystem::remove(selection, ec);
        }
        MsgBox(std::string(WriteFailedText) + "\n" + error.what(), Buttons::Ok, RefusalTitle, Icon::Critical);
        return false;
    }
    // The orientation changes only after everything was stored. A single kind leaves it alone,
    // since its option buttons are hidden.
    if (batch) core::PrintOrientation = Option1[0]->isChecked() ? 1 : 2;
    return true;
}

void frmSelctLC::OK_Click()
{
    korvel::Guarded(this, [&] {
        const bool batch = PrintDiagramType == output::BatchMarker;
        bool chosen = false;
        if (batch) {
            // One ticked box in any of the five columns is enough; kinds with no box ticked are
            // accepted.
            chosen = std::any_of(ColumnOfKind.begin(), ColumnOfKind.end(), AnyChecked);
        } else {
            chosen = AnyChecked(Check1);
        }
        if (!chosen) {
            MsgBox(batch ? NoBatchCaseText : NoCaseText, Buttons::Ok, RefusalTitle, Icon::Warning);
            return;
        }
        // WriteSelection has already told the user why it failed, so the dialog just stays open
        // for another try.
        if (!WriteSelection()) return;
        bool cancelled = false;
        if (ShowPreview) {
            cancelled = ShowPreview();
        } else {
            // Used when the opener supplied no preview of its own. The preview runs modally over
            // this dialog, and its cancel state is read after exec returns.
            output::frmPrnText preview(m_loadCaseCount, this);
            preview.exec();
            cancelled = preview.ClosedForCancelledBuild();
        }
        // A preview whose build the user cancelled comes back here, to the
        // choice as it was.
        if (cancelled) return;
        accept();
    });
}

void frmSelctLC::CANCEL_Click() { reject(); }

void ShowSelectLoadCase(std::string& tag, int loadCaseCount, std::function<bool()> preview)
{
    frmSelctLC dialog(tag, loadCaseCount, QApplication::activeWindow());
    // Has to be set before exec, because OK_Click looks at it while the dialog is running.
    dialog.ShowPreview = std::move(preview);
    dialog.exec();
}

}  // namespace korvel::ui

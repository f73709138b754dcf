// The input grid template: layout, lifecycle, keyword cards, cell editing,
// keys and the edit commands.
#include "ui/input/InpGridTemplate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

#include "core/forms/form_keys.h"
#include "core/forms/form_placement.h"
#include "core/forms/remark_window.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/result_set.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/cell_visibility.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/input/AddNum.h"
#include "ui/input/char_class.h"
#include "ui/input/grid_cards.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_form_host.h"
#include "ui/input/input_model_view.h"
#include "ui/input/work_area.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;
using korvel::zentil::NoSpc;

namespace {

// The heading row is included in this number, which leaves 9,999 rows for data.
constexpr int GridRows = 10000;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A typed character that a cell does not take is said on the main window's
// status line rather than dropped without a sign.
void SayRefusedKey(int key)
{
    // Control keys are passed over without a message, Esc (27) and Backspace (8) for example,
    // since they are no text that a cell could have refused.
    if (key < 32 || key == 127 || !ui::InputFormHostRegistered()) return;
    auto* main = qobject_cast<QMainWindow*>(&ui::TheInputFormHost().MainWindow());
    if (main == nullptr) return;
    main->statusBar()->showMessage(QStringLiteral("「%1」はこの欄には入力できません").arg(QString(QChar(key))), 6000);
}

}  // namespace

// --- Loading ------------------------------------------------------------------------

InpGridTemplate::InpGridTemplate(const std::string& formName, const Captions& captions, QWidget* parent)
    : QWidget(parent), GridIndex(captions.gridIndex), FrameIndex(captions.frameIndex), m_captions(captions)
{
    // The object name is the form's identity: Name returns it, and the keyword of the work file,
    // the remembered window place and the registration are all found through it. It must be set
    // before Form_Load runs and stay unchanged afterwards.
    setObjectName(Q(formName));
    setWindowTitle(Q(captions.form));
    setFont(ui::InputFormFont());
    const ui::Twips tw(*this);

    // The lists are as long as the member's own index needs, and the slots below it stay null
    // until somebody fills them. That is why loops over InputGrid and InputEditBoxes test each
    // entry for null.
    Frame.assign(FrameIndex + 1, nullptr);
    InputGrid.assign(GridIndex + 1, nullptr);

    Frame[FrameIndex] = new QGroupBox(Q(captions.frame), this);
    Frame[FrameIndex]->setObjectName("Frame");
    Frame[FrameIndex]->move(0, 0);

    InputEditBox = new QLineEdit(Frame[FrameIndex]);
    InputEditBox->setObjectName("InputEditBox");
    InputEditBox->setGeometry(tw.X(120), tw.Y(240), tw.X(3000), tw.Y(270));
    InputEditBoxes.assign(static_cast<std::size_t>(GridIndex) + 1, nullptr);
    InputEditBoxes[static_cast<std::size_t>(GridIndex)] = InputEditBox;

    auto* grid = new FlexGrid(Frame[FrameIndex]);
    grid->setObjectName("InputGrid");
    grid->move(tw.X(120), tw.Y(480));
    InputGrid[GridIndex] = grid;

    OK = new QPushButton(this);
    OK->setObjectName("OK");
    OK->resize(tw.X(990), tw.Y(375));
    OK->setText(Q(captions.ok));
    CANCEL = new QPushButton("閉じる", this);
    CANCEL->setObjectName("CANCEL");
    CANCEL->resize(tw.X(1230), tw.Y(375));
    DummyFocus = new QPushButton("DummyFocus", this);
    DummyFocus->setObjectName("DummyFocus");
    DummyFocus->resize(tw.X(1215), tw.Y(255));

    // The cell editor lies over the grid's cells, so it is created last.
    InputBox = new QLineEdit(this);
    InputBox->setObjectName("InputBox");
    InputBox->setFrame(false);

    setTabOrder(InputEditBox, grid);
    setTabOrder(grid, OK);
    setTabOrder(OK, CANCEL);
    setTabOrder(CANCEL, DummyFocus);
    setTabOrder(DummyFocus, InputBox);

    // The grid and the edit line are not in this list because ConnectGrid and ConnectEditBox
    // install the filter on them; all of them end in the same eventFilter.
    for (QWidget* control : std::initializer_list<QWidget*>{InputBox, DummyFocus, OK, CANCEL})
        control->installEventFilter(this);
    ConnectGrid(GridIndex);
    ConnectEditBox(InputEditBox);
    connect(InputBox, &QLineEdit::textChanged, this, [this] { korvel::Guarded(this, [&] { InputBox_Change(); }); });
    connect(OK, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { OK_Click(); }); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { CANCEL_Click(); }); });

    // The grid takes the focus when the form is first shown.
    grid->setFocus();
    // The registration comes last, when the controls exist and the form has its name. It is held
    // until FinishUnload or the destructor gives it up.
    m_registration = std::make_unique<core::InputFormRegistration>(this);
}

void InpGridTemplate::ConnectGrid(int index)
{
    FlexGrid* grid = InputGrid[static_cast<std::size_t>(index)];
    grid->installEventFilter(this);
    // Every handler runs inside the window's boundary: a failure is shown
    // under the caption and the form stays open.
    connect(grid, &FlexGrid::KeyPress, this,
            [this, index](int& key) { korvel::Guarded(this, [&] { InputGrid_KeyPress(index, key); }); });
    connect(grid, &FlexGrid::DblClick, this,
            [this, index] { korvel::Guarded(this, [&] { InputGrid_DblClick(index); }); });
    connect(grid, &FlexGrid::GotFocus, this,
            [this, index] { korvel::Guarded(this, [&] { InputGrid_GotFocus(index); }); });
    connect(grid, &FlexGrid::RowColChange, this,
            [this, index] { korvel::Guarded(this, [&] { InputGrid_RowColChange(index); }); });
    connect(grid, &FlexGrid::LeaveCell, this,
            [this, index] { korvel::Guarded(this, [&] { InputGrid_LeaveCell(index); }); });
    connect(grid, &FlexGrid::Scroll, this, [this, index] { korvel::Guarded(this, [&] { InputGrid_Scroll(index); }); });
    connect(grid, &FlexGrid::MouseDown, this, [this, index](int button, int shift, int x, int y) {
        korvel::Guarded(this, [&] { InputGrid_MouseDown(index, button, shift, x, y); });
    });
    QAbstractItemModel* cells = grid->gridModel();
    connect(cells, &QAbstractItemModel::dataChanged, this,
            [this, index](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                korvel::Guarded(this, [&] { InputGrid_CellsChanged(index, topLeft, bottomRight); });
            });
    // Lines deleted or inserted move other rows under the current cell.
    const auto moved = [this, index] {
        korvel::Guarded(this, [&] { InputGrid_CellsChanged(index, QModelIndex(), QModelIndex()); });
    };
    connect(cells, &QAbstractItemModel::rowsRemoved, this, moved);
    connect(cells, &QAbstractItemModel::rowsInserted, this, moved);
    connect(cells, &QAbstractItemModel::modelReset, this, moved);
    // Whatever writes the cells (the cell editor, a paste, a cut, a deleted
    // row, the mouse input of the drawing window) changes what the form holds.
    const auto changed = [this] { GridDataChanged(); };
    // These signals are connected a second time on purpose: the handlers above refresh the edit
    // line, while this one announces that the form's data changed. It only starts a timer, and the
    // announcement itself runs guarded.
    connect(cells, &QAbstractItemModel::dataChanged, this, changed);
    connect(cells, &QAbstractItemModel::rowsInserted, this, changed);
    connect(cells, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(cells, &QAbstractItemModel::modelReset, this, changed);
}

void InpGridTemplate::ConnectEditBox(QLineEdit* box)
{
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this] { korvel::Guarded(this, [&] { InputEditBox_Change(); }); });
}

InpGridTemplate::~InpGridTemplate()
{
    // Released explicitly, before the members and the child controls go, so that a form destroyed
    // without a close is not left in the list of open forms in a half-destroyed state.
    m_registration.reset();
}

std::string InpGridTemplate::Name() const
{
    return S(objectName());
}

int InpGridTemplate::CurrentGridIndex() const
{
    // CurrentGrid can name a grid that does not exist, or one without its own typing flag. In both
    // cases the template's own grid is used, so callers may dereference the result without a test.
    const bool exists = CurrentGrid >= 0 && CurrentGrid < static_cast<int>(InputGrid.size()) &&
                        CurrentGrid < static_cast<int>(EditTyping.size()) &&
                        InputGrid[static_cast<std::size_t>(CurrentGrid)] != nullptr;
    return exists ? CurrentGrid : GridIndex;
}

FlexGrid& InpGridTemplate::CurrentInputGrid() const
{
    return *InputGrid[static_cast<std::size_t>(CurrentGridIndex())];
}

bool InpGridTemplate::IsEditBox(const QObject* watched) const
{
    for (const QLineEdit* box : InputEditBoxes) {
        if (box != nullptr && box == watched) return true;
    }
    return false;
}

QLineEdit* InpGridTemplate::CurrentEditBox() const
{
    const auto index = static_cast<std::size_t>(CurrentGridIndex());
    if (index < InputEditBoxes.size() && InputEditBoxes[index] != nullptr) return InputEditBoxes[index];
    return InputEditBox;
}

void InpGridTemplate::Form_Load()
{
    // The tag "Init" lasts from here to the end of the first activation. While it stands, writing
    // cells announces no change, the edit line cannot be edited and HoldsUnsavedValues answers
    // false, so filling the grid is not taken for user input.
    m_tag = "Init";
    Editing = false;
    Changed = false;

    FlexGrid& grid = *InputGrid[GridIndex];
    grid.setRows(GridRowCount());
    grid.setCols(2);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    SetColumns();

    // A form that was open before opens where it was left (Form_FirstShow);
    // only a form opening for the first time takes the next cascade place.
    if (!ui::LastWorkAreaPlace(Name())) {
        // Each form that opens for the first time shifts the shared offset by 100 twips to the
        // right and 250 down, so forms opened one after the other do not cover each other's
        // captions.
        core::InputFormOffsetX += 100;
        core::InputFormOffsetY += 250;
    }

    for (int c = grid.Cols() - 1; c >= 0; --c) grid.gridModel()->setCellAlignment(0, c, Qt::AlignCenter);
    CurrentGrid = GridIndex;
    RenumberRows();
    ReadWorkFile();
}

void InpGridTemplate::ReadWorkFile()
{
    // A work file that the grid cannot hold (or cannot read) is never shown,
    // so that saving cannot lose its cards.
    try {
        // This first reading only decides whether the form may open. The cards are shared by all
        // forms and may be replaced before this form is activated, so FillGridFromFile reads them
        // again.
        core::LoadSaveKeywordFile(0, core::KeywordOfForm(Name()));
    } catch (const korvel::KorvelError& error) {
        Refuse(error.what());
        return;
    }
    const FlexGrid& grid = *InputGrid[GridIndex];
    // The heading row holds no card: a grid of 10,000 rows takes 9,999 cards, and the 10,000th
    // makes the form refuse.
    if (core::KeywordRecordCount > grid.Rows() - 1)
        Refuse("データが " + korvel::numtext::ShortForm(grid.Rows() - 1) + " 行を超えているため、この入力画面では開けません");
}

void InpGridTemplate::Refuse(const std::string& message)
{
    // The window is not closed here, since this can run inside the constructor. The flag makes
    // Form_Activate do nothing and has Form_FirstShow schedule the unload.
    m_refused = true;
    ShowMessage(message);
}

void InpGridTemplate::Form_FirstShow()
{
    QWidget& frame = core::FormFrame(*this);
    const ui::Twips tw(*this);
    QWidget* owner = ui::InputFormHostRegistered() ? &ui::TheInputFormHost().MainWindow() : nullptr;
    int ownerHeight = 0;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr) {
        ownerHeight = sub->mdiArea()->viewport()->height();
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, &InpGridTemplate::SubWindowActivated);
    } else if (owner != nullptr) {
        ownerHeight = owner->contentsRect().height();
    }
    const std::optional<QPoint> kept = ui::LastWorkAreaPlace(Name());
    frame.move(kept.value_or(QPoint(tw.X(core::InputFormOffsetX), tw.Y(core::InputFormOffsetY))));
    // Wide enough for every column of the grid (within the work area).
    const int decoration = std::max(frame.width() - width(), 0);
    int formWidth = std::max(tw.X(m_captions.widthTwips), Frame[FrameIndex]->x() + InputGrid[GridIndex]->x() +
                                                              NeededGridWidth() + tw.X(120) + decoration);
    // The work area limits the width, but not below the caption's width. If the columns need 1000
    // pixels and the caption width is 500, an area of 800 gives 800 and an area of 400 still gives
    // 500.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr)
        formWidth = std::min(formWidth, std::max(sub->mdiArea()->viewport()->width(), tw.X(m_captions.widthTwips)));
    frame.resize(formWidth, ownerHeight > 0 ? ownerHeight * 2 / 3 : tw.Y(6000));
    // The input model window stays in sight, where mouse input picks its
    // nodes: a form that would open over it opens beside or below it, made
    // lower when that is what it takes. A form reopened where the user left
    // it stays there.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        !kept && sub != nullptr && sub->mdiArea() != nullptr) {
        const QSize area = sub->mdiArea()->viewport()->size();
        for (QMdiSubWindow* other : sub->mdiArea()->subWindowList()) {
            if (other == sub || other->isHidden() || other->widget() == nullptr) continue;
            if (other->widget()->objectName() != QStringLiteral("Model") ||
                !other->windowTitle().contains(QStringLiteral("入力データモデル図")))
                continue;
            frame.setGeometry(core::PlaceClearOf(frame.geometry(), other->geometry(), area, area.height() / 3));
        }
    }
    // Up to here the resize events caused by placing the frame only parked the editors. From now
    // on Form_Resize lays out the controls, and the direct call does it once for the final size.
    m_layoutReady = true;
    Form_Resize();
    // A stored placement that cannot be read is shown and the form opens
    // where it stands.
    if (owner != nullptr)
        korvel::Guarded(this, [&] { core::RestoreFormPlacement(*this, S(owner->objectName()), true, owner); });

    if (m_refused) {
        // The unload waits for the next pass of the event loop, because this method runs inside
        // the show event and closing the window there would interrupt its own showing.
        QTimer::singleShot(0, this, [this] { korvel::Guarded(this, [&] { Unload(); }); });
        return;
    }
    // The first activation may have happened while the sub-window was shown.
    QTimer::singleShot(0, this, [this] {
        korvel::Guarded(this, [&] {
            // The activation signal was connected only in this method, so an earlier one was not
            // heard. Asking for the active window makes up for it; if the signal did arrive,
            // SetActive ignores the repetition.
            auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
            if (sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub)
                SetActive(true);
            else if (sub == nullptr && isActiveWindow())
                SetActive(true);
        });
    });
}

void InpGridTemplate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later show events, such as after hiding the window, must not place and size it again, which
    // would undo what the user did with it.
    if (!m_shown) {
        m_shown = true;
        korvel::Guarded(this, [&] { Form_FirstShow(); });
    }
}

// --- Activation --------------------------------------------------------------------

void InpGridTemplate::SubWindowActivated(QMdiSubWindow* window)
{
    // No active window means the main window itself lost the focus to
    // another program: that neither activates nor deactivates the form.
    if (window == nullptr) return;
    // Each open form in the work area receives this signal. The one whose sub-window was named
    // becomes active, and the others commit their open edit through Form_Deactivate.
    korvel::Guarded(this, [&] { SetActive(window == parentWidget()); });
}

void InpGridTemplate::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This path serves a form that stands as a window of its own; inside the work area the
    // sub-window signal does the job. Only gaining the activation is handled here.
    if (event->type() == QEvent::ActivationChange && qobject_cast<QMdiSubWindow*>(parentWidget()) == nullptr &&
        isWindow() && isActiveWindow())
        korvel::Guarded(this, [&] { SetActive(true); });
}

void InpGridTemplate::SetActive(bool active)
{
    // Repetitions are dropped, so Form_Activate and Form_Deactivate alternate strictly although
    // several events can report the same state. After the unload neither runs any more.
    if (active == m_active || m_unloaded) return;
    m_active = active;
    if (active) Form_Activate();
    else Form_Deactivate();
}

void InpGridTemplate::Form_Activate()
{
    if (m_refused) return;
    ui::TheInputFormHost().SetEditMenuVisible(true);
    core::SetActiveInputForm(this);
    ReleaseMouseInput();
    core::RefreshRemarkWindow();
    // The grid is filled on the first activation only. Filling it on a later one would overwrite
    // values typed since and not yet saved.
    if (m_tag == "Init") {
        FillGridFromFile();
        FlexGrid& grid = CurrentInputGrid();
        grid.setCol(1);
        grid.setRow(1);
        // The edit line shows the first cell even when the current cell did
        // not move.
        InputGrid_RowColChange(CurrentGrid);
        grid.setFocus();
        // Cleared only after filling and placing the current cell, so that none of those writes
        // counts as a change by the user.
        m_tag.clear();
    }
}

int InpGridTemplate::GridRowCount() const
{
    return GridRows;
}

void InpGridTemplate::ReleaseMouseInput()
{
    ui::TheInputModelView().SetMouseInputTarget();
}

void InpGridTemplate::Form_Deactivate()
{
    // The value in the cell editor is written before another window goes to work, which may ask
    // this form for its unsaved values.
    CommitEdit();
}

// --- Layout ----------------------------------------------------------------------------

int InpGridTemplate::NeededGridWidth() const
{
    const FlexGrid& grid = *InputGrid[GridIndex];
    int columns = 0;
    for (int c = 0; c < grid.Cols(); ++c) columns += grid.ColWidth(c);
    // The grid's border, its columns and room for the vertical scroll bar.
    return 2 * grid.frameWidth() + columns + 23;
}

void InpGridTemplate::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    korvel::Guarded(this, [&] { Form_Resize(); });
}

void InpGridTemplate::Form_Resize()
{
    // A minimised window has no useful client size; laying out for it would squeeze the controls,
    // and the next resize event restores nothing that was lost.
    if (core::FormFrame(*this).isMinimized()) return;
    // The editor stands at fixed coordinates over a cell and would not follow the new layout, so
    // an open edit is written first.
    CommitEdit();
    const ui::Twips tw(*this);
    const int clientWidth = width();
    const int clientHeight = height();
    // Both controls are moved just outside the client area instead of being hidden, because a
    // hidden widget cannot take the focus and StartEdit needs DummyFocus to take it.
    InputBox->move(clientWidth + 1, clientHeight + 1);
    DummyFocus->move(clientWidth + 1, clientHeight + 1);
    if (!m_layoutReady) return;

    QGroupBox* frame = Frame[FrameIndex];
    FlexGrid& grid = *InputGrid[GridIndex];
    const int frameLeft = frame->x();
    const int frameTop = frame->y();
    const int frameWidth = clientWidth - frameLeft;
    // The frame gets the height that the button row leaves. With a client height of 600, a frame
    // top of 0, a button of 25 and a gap of 7 pixels it is 568. A negative result, in a very small
    // window, is not applied.
    const int frameHeight = clientHeight - frameTop - OK->height() - tw.Y(100);
    if (frameWidth >= 0) frame->resize(frameWidth, frame->height());
    if (frameHeight >= 0) frame->resize(frame->width(), frameHeight);

    const int gridWidth = std::min(frame->width() - grid.x(), NeededGridWidth());
    if (gridWidth >= 0) grid.resize(gridWidth, grid.height());
    FitGridHeight();
    InputEditBox->resize(grid.width(), InputEditBox->height());

    const int okTop = frameTop + frame->height() + tw.Y(50);
    const int cancelLeft = frameLeft + frame->width() - CANCEL->width();
    CANCEL->move(cancelLeft, okTop);
    OK->move(cancelLeft - tw.X(50) - OK->width(), okTop);
    PlaceExtraControls();
}

void InpGridTemplate::FitGridHeight()
{
    QGroupBox* frame = Frame[FrameIndex];
    FlexGrid& grid = *InputGrid[GridIndex];
    const int rowHeight = grid.RowHeight(0);
    // With 215 pixels of room, rows of 20 and a border of 1, the integer division gives 10 rows
    // and the height becomes 10 * 20 + 2 = 202. No row is then cut off at the lower edge.
    const int room = frame->height() - grid.y() - 10;
    // Whole rows plus the grid's own border (the 6 pixels of the original
    // grid control's border are 2 here).
    if (room >= 0 && rowHeight > 0) grid.resize(grid.width(), room / rowHeight * rowHeight + 2 * grid.frameWidth());
}

void InpGridTemplate::PlaceButtonRows(const std::vector<QWidget*>& left, const std::vector<QWidget*>& right)
{
    const ui::Twips tw(*this);
    const int gap = tw.X(50);
    const auto widthOf = [gap](const std::vector<QWidget*>& group) {
        int w = 0;
        for (const QWidget* b : group) w += b->width() + gap;
        // The loop adds a gap after every button, so the last one is taken off again; an empty
        // group has no width at all.
        return group.empty() ? 0 : w - gap;
    };
    int rowHeight = 0;
    for (const auto* group : {&left, &right})
        for (const QWidget* b : *group) rowHeight = std::max(rowHeight, b->height());
    QGroupBox* frame = Frame[FrameIndex];
    const int frameRight = frame->x() + frame->width();
    // The left group drops to a second row when it would run into the right one. With a frame edge
    // at 500, a right group of 200, a left group of 300 and a gap of 3, 303 is more than 300 and
    // two rows are needed.
    const bool twoRows = !left.empty() && widthOf(left) + gap > frameRight - widthOf(right);
    if (twoRows) {
        // Form_Resize sized the frame for one row: the second comes off it.
        const int spare = rowHeight + tw.Y(50);
        // The height is taken off the frame that Form_Resize has just sized. Calling this method
        // again without that step would shrink the frame each time. A frame too low to give up a
        // row keeps its height.
        if (frame->height() - spare > 0) {
            frame->resize(frame->width(), frame->height() - spare);
            FitGridHeight();
        }
    }
    const int top = frame->y() + frame->height() + tw.Y(50);
    // In a window narrower than the right group the buttons start at the left edge, so the first
    // of them stays reachable.
    int x = std::max(frameRight - widthOf(right), 0);
    for (QWidget* b : right) {
        b->move(x, top);
        x += b->width() + gap;
    }
    x = 0;
    const int leftTop = twoRows ? top + rowHeight + tw.Y(50) : top;
    for (QWidget* b : left) {
        b->move(x, leftTop);
        x += b->width() + gap;
    }
}

// --- Filling and saving ----------------------------------------------------------------

void InpGridTemplate::FillGridFromFile()
{
    try {
        core::LoadSaveKeywordFile(0, core::KeywordOfForm(Name()));
    } catch (const korvel::KorvelError& error) {
        ShowMessage(error.what());
        return;
    }
    FlexGrid& grid = CurrentInputGrid();
    const bool redraw = grid.Redraw();
    // Painting is held back while up to thousands of cells are written. The earlier state is put
    // back, not simply switched on, so that a caller who had already stopped painting keeps it
    // stopped.
    grid.setRedraw(false);
    for (std::int32_t i = 1; i <= core::KeywordRecordCount && i < grid.Rows(); ++i) RecordToRow(i, i);
    grid.setRedraw(redraw);
}

void InpGridTemplate::RecordToRow(std::int32_t card, std::int32_t row)
{
    FlexGrid& grid = CurrentInputGrid();
    const core::KeywordRecord& record = core::KeywordRecords[static_cast<std::size_t>(card)];
    for (const auto& [col, text] : ui::CardCells(record, grid.Cols())) grid.setTextMatrix(row, col, Q(text));
    MarkFilledFrom(row, record);
}

void InpGridTemplate::MarkFilledFrom(std::int32_t row, const core::KeywordRecord& card)
{
    // The row keeps a number, not the card: the first card pushed gets 1 and lies at position 0.
    // The number 0 is left to mean a row that did not come from a card.
    m_filledCards.push_back(card);
    CurrentInputGrid().setRowData(row, static_cast<std::int32_t>(m_filledCards.size()));
}

void InpGridTemplate::ForgetFilledRows()
{
    FlexGrid& grid = CurrentInputGrid();
    // Numbers and cards must go together. A number left in a row would later point to whatever
    // card had taken that position.
    for (std::int32_t r = 0; r < grid.Rows(); ++r) grid.setRowData(r, 0);
    m_filledCards.clear();
}

const core::KeywordRecord* InpGridTemplate::FilledCard(std::int32_t row) const
{
    const std::int32_t id = CurrentInputGrid().RowData(row);
    // The pointer leads into m_filledCards and becomes invalid when MarkFilledFrom adds a card or
    // ForgetFilledRows clears the list, so use it at once.
    if (id < 1 || id > static_cast<std::int32_t>(m_filledCards.size())) return nullptr;
    return &m_filledCards[static_cast<std::size_t>(id) - 1];
}

core::KeywordRecord InpGridTemplate::WithReadFields(core::KeywordRecord card, std::int32_t row) const
{
    const core::KeywordRecord* filled = FilledCard(row);
    // A row typed by the user has no earlier card and is stored as built. Both GridToRecords and
    // CardsShown pass through here, so the cards compared with the work file are made the same way
    // as the cards saved.
    if (filled == nullptr) return card;
    return ui::KeepReadFields(std::move(card), *filled, RowCells(row));
}

void InpGridTemplate::RenumberRows(std::int32_t first, std::int32_t last)
{
    FlexGrid& grid = CurrentInputGrid();
    // Zero stands for the end of the range on either side. With 10,000 rows, (0, 0) renumbers 1 to
    // 9,999, and (5, 0) renumbers from 5 down, as needed after a row was inserted or deleted
    // there.
    if (first <= 0) first = 1;
    if (last <= 0) last = grid.Rows() - 1;
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    for (std::int32_t i = first; i <= last; ++i) grid.setTextMatrix(i, 0, Q(RowHeaderText(i)));
    grid.setRedraw(redraw);
}

std::string InpGridTemplate::RowHeaderText(std::int32_t row) const
{
    return ui::RowNumberText(row);
}

std::vector<std::string> InpGridTemplate::RowCells(int row) const
{
    const FlexGrid& grid = CurrentInputGrid();
    std::vector<std::string> cells(static_cast<std::size_t>(grid.Cols()));
    for (int c = 0; c < grid.Cols(); ++c) cells[static_cast<std::size_t>(c)] = S(grid.TextMatrix(row, c));
    return cells;
}

int InpGridTemplate::LastDataRow() const
{
    const FlexGrid& grid = CurrentInputGrid();
    // Only column 1 is looked at when the last row is searched, so text in the other columns does
    // not by itself make a row count as data.
    return ui::LastDataRow(grid.Rows(), [&grid](int row) { return S(grid.TextMatrix(row, 1)); });
}

void InpGridTemplate::ShowMessage(const std::string& text)
{
    korvel::ui::MsgBox(text, korvel::ui::Buttons::Ok, m_captions.form);
}

bool InpGridTemplate::ValidateRow(std::int32_t& row)
{
    FlexGrid& grid = CurrentInputGrid();
    // Row 0 means the current row, and the reference tells the caller which row was checked. Loops
    // therefore pass a copy of their counter.
    if (row == 0) row = grid.Row();
    const std::vector<std::string> cells = RowCells(row);
    const auto problem = CheckRow(cells);
    if (!problem) return true;
    // A blank row (left above a paste that started lower down) is named,
    // with the way out.
    ShowMessage(problem->message + "！！！" + (ui::RowIsBlank(cells) ? ui::BlankRowAdvice(row) : std::string()));
    grid.setRow(row);
    grid.setCol(problem->col);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr)
        sub->mdiArea()->setActiveSubWindow(sub);
    // The check can fail while another form is in front, for example when the element form's
    // redraw stores the node form. The window is brought forward so that the user sees the cell
    // the message is about.
    core::FormFrame(*this).raise();
    grid.setFocus();
    return false;
}

bool InpGridTemplate::GridToRecords()
{
    // The shared card list is emptied first and rebuilt from entry 1, with entry 0 as a
    // placeholder. If row 3 fails, the list holds only the cards of rows 1 and 2, so after a false
    // result it must not be written to the file.
    core::KeywordRecordCount = 0;
    core::KeywordRecords.assign(1, core::KeywordRecord{});
    const std::string keyword = core::KeywordOfForm(Name());
    const int last = LastDataRow();
    for (std::int32_t r = 1; r <= last; ++r) {
        std::int32_t row = r;
        if (!ValidateRow(row)) return false;
        const core::KeywordRecord card = WithReadFields(ui::RowToCard(keyword, RowCells(r)), r);
        core::KeywordRecordCount += 1;
        core::StoreKeywordRecord(core::KeywordRecordCount, card, 0);
    }
    return true;
}

void InpGridTemplate::SayModelSizeLimit(const std::string& keyword, int count)
{
    // The forms take up to 9,999 rows, the analysis 5,000 nodes and 5,000
    // elements: the data are kept in the model being edited (its work file;
    // the model file changes only when it is saved), and the user learns
    // now, not at the analysis, that such a model cannot be analysed.
    const char* what = keyword == "NODE" ? "節点" : keyword == "ELEM" ? "要素" : nullptr;
    const int limit = keyword == "NODE" ? core::NodeCapacity : core::ElementCapacity;
    // The limit itself is still allowed: with a capacity of 5,000 the message appears from 5,001
    // on. For any keyword other than NODE and ELEM the name is null and nothing is said.
    if (what == nullptr || count <= limit) return;
    korvel::ui::MsgBox(std::string(what) + "数が " + korvel::numtext::ShortForm(count) + " あります。解析できる" + what +
                           "数は " + korvel::numtext::ShortForm(limit) + " までです。\r\n" + ModelSizeKeptText,
                       korvel::ui::Buttons::Ok, m_captions.form, korvel::ui::Icon::Warning);
}

std::vector<core::KeywordRecord> InpGridTemplate::CardsShown() const
{
    const std::string keyword = core::KeywordOfForm(Name());
    std::vector<core::KeywordRecord> cards;
    const int last = LastDataRow();
    cards.reserve(static_cast<std::size_t>(std::max(last, 0)));
    // The same conversion as in GridToRecords, but without the row check and without touching the
    // shared card list, so it can be called at any moment without a message or a side effect.
    for (std::int32_t r = 1; r <= last; ++r) cards.push_back(WithReadFields(ui::RowToCard(keyword, RowCells(r)), r));
    return cards;
}

bool InpGridTemplate::HoldsUnsavedValues()
{
    // Until the first activation has filled the grid, nothing was taken.
    if (m_refused || m_unloaded || m_tag == "Init" || !ShowsEdits()) return false;
    // The contents decide, not the Changed flag: a value that was altered and then put back is not
    // unsaved. Text still in the open cell editor counts only after CommitEdit has written it.
    return !ui::WorkFileHoldsCards(core::KeywordOfForm(Name()), CardsShown());
}

void InpGridTemplate::ValuesTaken()
{
    // CommitEdit announces its value directly, although writing the cell has also started the
    // timer of GridDataChanged. Clearing the flag makes that timer do nothing, so one edit gives
    // one announcement.
    m_noticeDue = false;
    if (m_unloaded || m_tag == "Init") return;
    core::ModelDataChanged();
}

void InpGridTemplate::GridDataChanged()
{
    // The flag gathers a burst of cell signals into one notice: a paste into 500 cells starts the
    // timer once, and the announcement follows when the event loop runs again, after all cells are
    // written.
    if (m_noticeDue || m_unloaded || m_tag == "Init") return;
    m_noticeDue = true;
    QTimer::singleShot(0, this, [this] {
        if (m_noticeDue) korvel::Guarded(this, [&] { ValuesTaken(); });
    });
}

bool InpGridTemplate::CloseForm()
{
    // Any failure is shown under the caption and keeps the form open with
    // its data on the screen, still marked changed.
    bool result = false;
    korvel::Guarded(this, [&] {
        // An edit typed into the edit line is written when it loses the focus.
        if (CurrentEditBox()->hasFocus()) CurrentInputGrid().setFocus();
        // The commit has to come before Changed is read below, because it marks the form changed
        // when the cell's text differs.
        if (InputBox->isVisible()) CommitEdit();
        const std::string keyword = core::KeywordOfForm(Name());
        if (Changed) {
            // ValidateRow has already told the user what is wrong and selected the cell. The
            // result stays false, and the callers leave the window open.
            if (!GridToRecords()) return;
            // Cards equal to the stored ones are not written again: the model
            // stays as it was, and so do its listing and results.
            const std::vector<core::KeywordRecord> cards(
                core::KeywordRecords.begin() + 1,
                core::KeywordRecords.begin() + 1 +
                    std::min<std::ptrdiff_t>(core::KeywordRecordCount,
                                             static_cast<std::ptrdiff_t>(core::KeywordRecords.size()) - 1));
            if (ui::WorkFileHoldsCards(keyword, cards)) {
                Changed = false;
                result = true;
                return;
            }
            core::InputSaved = -1;
            // If writing throws, the lines below are skipped: Changed stays set and the result
            // false, so the next close tries again.
            core::LoadSaveKeywordFile(1, keyword);
            Changed = false;
            AfterSave();
            SayModelSizeLimit(keyword, core::KeywordRecordCount);
        }
        result = true;
    });
    return result;
}

// --- Closing ------------------------------------------------------------------------------

void InpGridTemplate::CANCEL_Click()
{
    // CloseForm only stores the values; the window goes with Unload, and only when the storing
    // succeeded.
    if (CloseForm()) Unload();
}

void InpGridTemplate::Unload()
{
    // Tells closeEvent not to run CloseForm: the values were stored by the caller, or the form was
    // refused and has nothing to store.
    m_programUnload = true;
    core::FormFrame(*this).close();
}

void InpGridTemplate::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A close by the user's own action stores the values first, and a row that fails its check
    // cancels the close. The flag is reset afterwards so that it applies to a single close.
    if (!m_programUnload && !CloseForm()) {
        event->ignore();
        return;
    }
    m_programUnload = false;
    event->accept();
    // The form goes even when a step of its unload fails.
    korvel::Guarded(this, [&] { Form_Unload(); });
}

void InpGridTemplate::Form_Unload()
{
    // The Edit menu stays while another form with edit commands is open.
    bool otherEditor = false;
    for (const core::InputForm* form : core::OpenInputForms())
        if (form != this && const_cast<core::InputForm*>(form)->EditCommands() != nullptr) otherEditor = true;
    if (ui::InputFormHostRegistered() && !otherEditor) ui::TheInputFormHost().SetEditMenuVisible(false);
    const std::string name = Name();
    ui::RememberWorkAreaPlace(name, core::FormFrame(*this));
    // The first three letters are cut from the form's name, so "InpELEM" gives "ELEM". A name of
    // three letters or fewer gives an empty text, since substr would throw for a start beyond the
    // end.
    core::ResetRemarkWindow(name.size() > 3 ? name.substr(3) : std::string());
    FinishUnload();
}

void InpGridTemplate::FinishUnload()
{
    // Values that go with the form unsaved no longer change the model.
    const bool held = m_tag != "Init" && !m_refused && ShowsEdits();
    m_unloaded = true;
    m_registration.reset();
    if (held) core::ModelDataChanged();
}

// --- Cell editing ----------------------------------------------------------------------------

void InpGridTemplate::PlaceEditor(int row, int col)
{
    const FlexGrid& grid = CurrentInputGrid();
    // The editor is a child of the form, not of the grid, so the cell's position has to be
    // converted. It is valid for the current scroll position only, which is why InputGrid_Scroll
    // commits the edit.
    const QPoint at = grid.mapTo(this, QPoint(grid.ColPos(col), grid.RowPos(row)));
    // The editor covers the cell without its grid line.
    InputBox->setGeometry(at.x(), at.y(), std::max(grid.ColWidth(col) - 1, 0), std::max(grid.RowHeight(row) - 1, 0));
}

void InpGridTemplate::StartEdit(int Index, int KeyAscii)
{
    // Moving the focus away first makes an edit that is still open lose it and be written. If the
    // focus cannot be taken, no new edit starts.
    DummyFocus->setFocus();
    if (!DummyFocus->hasFocus()) return;
    InputBox->hide();
    FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    // Scrolling comes before the position is read and before Editing is set: afterwards the editor
    // would stand over the wrong cell, and the scroll handler would end the edit just begun.
    EnsureCellVisible(grid);
    const int r = grid.Row();
    const int c = grid.Col();
    PlaceEditor(r, c);
    for (std::size_t i = 0; i < InputGrid.size(); ++i) {
        if (InputGrid[i] != nullptr && static_cast<int>(i) != Index && InputGrid[i]->isEnabled()) {
            InputGrid[i]->setRow(1);
            InputGrid[i]->setCol(1);
        }
    }
    CurrentGrid = static_cast<std::int16_t>(Index);
    // The target cell is remembered here. CommitEdit writes to LastRow and LastCol even if the
    // grid's current cell has moved by then.
    LastRow = r;
    LastCol = c;
    if (r > 0) {
        // A key starts a new text and Enter or a double click takes the old one. In a cell holding
        // "12", typing 5 opens the editor with "5", while Enter opens it with "12".
        InputBox->setText(KeyAscii != 0 ? QString(QChar(KeyAscii)) : Q(NoSpc(S(grid.TextMatrix(r, c)))));
        // A cell opened by typing is a cell being entered: a click on it is
        // a click on the grid, which writes the entry and selects the cell,
        // so that the next key replaces its text. A cell opened on its own
        // text is being edited: a click places the caret.
        InputBox->setAttribute(Qt::WA_TransparentForMouseEvents, KeyAscii != 0);
        // Opened on the cell's own text, the text is selected: the next key
        // replaces it instead of adding to it.
        if (KeyAscii == 0) InputBox->selectAll();
        m_editorTag = ColumnRuleOf(Index, c).charClass;
        Editing = true;
        InputBox->show();
        InputBox->raise();
        InputBox->setFocus();
        if (KeyAscii == 0) InputBox->selectAll();
    }
}

void InpGridTemplate::CommitEdit()
{
    // Moving the editor, writing the cell and changing the focus can each lead back here through
    // their events. The flag lets only the outer call do the work.
    if (m_committing) return;
    if (!Editing) return;
    m_committing = true;
    Editing = false;
    bool taken = false;
    // Kept apart from the comparison below: a text typed again exactly as it was changes no cell
    // but is still reported to CellTyped.
    const bool typed = m_editTyped;
    m_editTyped = false;
    InputBox->move(width() + 1, height() + 1);
    FlexGrid& grid = CurrentInputGrid();
    // The fixed row and column belong to the grid, not to the data.
    if (LastRow >= grid.FixedRows() && LastCol >= grid.FixedCols()) {
        const QString text = Q(NoSpc(S(InputBox->text())));
        // Compared before the cell is written, since afterwards both texts would be equal. Only a
        // real difference marks the form changed and announces the value.
        taken = grid.TextMatrix(LastRow, LastCol) != text;
        if (taken) MarkChanged();
        grid.setTextMatrix(LastRow, LastCol, text);
        if (taken || typed) CellTyped(LastRow, LastCol);
    }
    InputBox->clear();
    setTabOrder(DummyFocus, InputBox);
    // Undoes the click-only focus that InputBox_GotFocus may have given a grid, so that the grids
    // can be reached by Tab again.
    for (FlexGrid* g : InputGrid) {
        if (g != nullptr) g->setFocusPolicy(Qt::StrongFocus);
    }
    m_committing = false;
    // The value counts from the moment it is in its cell.
    if (taken) ValuesTaken();
}

void InpGridTemplate::CancelEdit()
{
    if (!Editing) return;
    FlexGrid& grid = CurrentInputGrid();
    // Changed may already be set by the keys typed and is not taken back here. That costs nothing,
    // because CloseForm compares the cards with the work file before writing.
    const QString before =
        LastRow >= grid.FixedRows() && LastCol >= grid.FixedCols() ? grid.TextMatrix(LastRow, LastCol) : QString();
    // The editor holds the cell's own text again: the commit writes nothing new.
    InputBox->setText(before);
    m_editTyped = false;
    CommitEdit();
    InputBox->hide();
    QLineEdit* line = CurrentEditBox();
    // TypedEdit is false while the program itself writes the edit line. InputEditBox_Change then
    // does not copy that text into the cell editor, where it would replace what the user typed.
    TypedEdit() = false;
    line->setText(before);
    TypedEdit() = true;
    grid.setCol(LastCol);
    grid.setRow(LastRow);
    grid.setFocus();
}

// --- Grid events -----------------------------------------------------------------------------

void InpGridTemplate::InputGrid_KeyPress(int Index, int& KeyAscii)
{
    FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    bool open = false;
    int typed = 0;
    // Enter opens the cell on its own text. A character the column accepts opens it with that
    // character, and any other is refused on the status line.
    if (KeyAscii == 13) {
        open = true;
    } else if (ui::CharAllowed(KeyAscii, ColumnRuleOf(Index, grid.Col()).charClass)) {
        MarkChanged();
        open = true;
        typed = KeyAscii;
        m_editTyped = true;
    } else {
        SayRefusedKey(KeyAscii);
    }
    // The key is used up in each case; otherwise the grid would go on to handle it as well.
    KeyAscii = 0;
    if (!open) return;
    StartEdit(Index, typed);
    QLineEdit* line = CurrentEditBox();
    TypedEdit() = false;
    line->setText(InputBox->text());
    TypedEdit() = true;
}

void InpGridTemplate::InputGrid_DblClick(int Index)
{
    StartEdit(Index, 0);
}

void InpGridTemplate::InputGrid_GotFocus(int Index)
{
    InputBox->hide();
    CurrentGrid = static_cast<std::int16_t>(Index);
    const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    // Brings the remembered cell into line with the grid, so that the next arrow key or commit
    // starts from the cell that is current now.
    LastRow = grid.Row();
    LastCol = grid.Col();
}

void InpGridTemplate::InputGrid_RowColChange(int Index)
{
    const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    QLineEdit* line = CurrentEditBox();
    TypedEdit() = false;
    if (grid.Row() > 0 && grid.Col() > 0) {
        line->setText(grid.TextMatrix(grid.Row(), grid.Col()));
        line->setEnabled(true);
    }
    TypedEdit() = true;
}

void InpGridTemplate::InputGrid_CellsChanged(int Index, const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // The edit line follows a cell written from elsewhere, but not during an edit and not while
    // the user types in the line, whose text would be lost. Changes in a grid that is not current
    // do not concern it either.
    if (Editing || Index != CurrentGridIndex()) return;
    QLineEdit* line = CurrentEditBox();
    if (line->hasFocus()) return;
    const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    const int r = grid.Row();
    const int c = grid.Col();
    if (r < 1 || c < 1) return;
    // Invalid bounds: any cell may have moved.
    if (topLeft.isValid() && bottomRight.isValid() &&
        (r < topLeft.row() || r > bottomRight.row() || c < topLeft.column() || c > bottomRight.column()))
        return;
    const QString text = grid.TextMatrix(r, c);
    if (line->text() == text) return;
    TypedEdit() = false;
    line->setText(text);
    TypedEdit() = true;
}

void InpGridTemplate::InputGrid_LeaveCell(int) {}

void InpGridTemplate::InputGrid_Scroll(int Index)
{
    // The editor does not scroll along with the cells, so it is written and parked before it could
    // cover a different one.
    CommitEdit();
    InputGrid[static_cast<std::size_t>(Index)]->viewport()->update();
}

void InpGridTemplate::InputGrid_MouseDown(int Index, int Button, int, int X, int Y)
{
    if (Button != 2) return;
    const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    // X and Y are pixels in the cell area, below the heading row.
    PopupEditMenu(grid.viewport()->mapToGlobal(QPoint(X, Y)));
}

void InpGridTemplate::PopupEditMenu(const QPoint& at)
{
    ui::TheInputFormHost().PopupEditMenu(at);
}

// --- The cell editor and the edit line ---------------------------------------------------

void InpGridTemplate::InputBox_Change()
{
    TextBoxChanged(false);
    const int limit = ColumnRuleOf(CurrentGridIndex(), CurrentInputGrid().Col()).maxLength;
    const QString text = InputBox->text();
    // Text beyond the column's length is cut off at the end: with a limit of 5, "123456" becomes
    // "12345". Setting the cut text calls this handler again, and that call returns here.
    if (text.size() <= limit) return;
    const QString cut = text.left(limit);
    InputBox->setText(cut);
    CurrentEditBox()->setText(cut);
}

void InpGridTemplate::InputBox_GotFocus()
{
    // After opening by a typed character the caret has to stand behind it, so that the next key is
    // appended. A selection made by StartEdit is left alone.
    if (!InputBox->hasSelectedText()) InputBox->end(false);
    FlexGrid& grid = CurrentInputGrid();
    setTabOrder(&grid, InputBox);
    if (CurrentGrid != 0) grid.setFocusPolicy(Qt::ClickFocus);
}

void InpGridTemplate::InputBox_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CommitAndMove(false);
        return;
    }
    if (KeyAscii != 8 && !ui::CharAllowed(KeyAscii, m_editorTag)) {
        SayRefusedKey(KeyAscii);
        KeyAscii = 0;
        return;
    }
    // Backspace alone does not mark the form changed here; CommitEdit does so if the text really
    // differs from the cell's.
    if (KeyAscii != 8) MarkChanged();
    m_editTyped = true;
    // The edit line shows what the cell editor holds once it has taken the key.
    QLineEdit* box = CurrentEditBox();
    TypedEdit() = false;
    box->setEnabled(true);
    // This runs in the event filter, before the editor has handled the key, so its own text is
    // still one key behind. The edit line gets the text as it will be.
    box->setText(core::TextAfterKey(*InputBox, KeyAscii));
    TypedEdit() = true;
}

void InpGridTemplate::CommitAndMove(bool back)
{
    CommitEdit();
    FlexGrid& grid = CurrentInputGrid();
    // The next cell is counted from the one just written, not from the grid's current cell, which
    // may have moved meanwhile.
    const core::GridCell next = core::NextCellInReadingOrder(grid, LastRow, LastCol, back);
    grid.setCol(next.col);
    grid.setRow(next.row);
    grid.setFocus();
}

void InpGridTemplate::InputBox_LostFocus()
{
    // Moving into the edit line keeps the edit open; anywhere else writes it.
    if (QApplication::focusWidget() == CurrentEditBox()) return;
    CommitEdit();
}

void InpGridTemplate::InputEditBox_Change()
{
    if (m_tag != "Init") TextBoxChanged(true);
    // Text typed in the edit line passes through the cell editor, so both ways of typing end in
    // the same CommitEdit with the same length limit.
    if (TypedEdit()) InputBox->setText(CurrentEditBox()->text());
}

void InpGridTemplate::InputEditBox_GotFocus()
{
    // Until the first activation has filled the grid there is nothing to edit.
    if (m_tag == "Init") return;
    // With no edit open (the editor hidden or parked after a commit) the
    // editor takes the current cell; an open edit stays as it is.
    if (Editing) return;
    const FlexGrid& grid = CurrentInputGrid();
    LastRow = grid.Row();
    LastCol = grid.Col();
    PlaceEditor(LastRow, LastCol);
    InputBox->setText(grid.TextMatrix(LastRow, LastCol));
    // It only shows the cell: a click there is a click on the cell.
    InputBox->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    InputBox->show();
    InputBox->raise();
}

void InpGridTemplate::InputEditBox_KeyPress(int& KeyAscii)
{
    InputBox->raise();
    m_editorTag = ColumnRuleOf(CurrentGridIndex(), LastCol).charClass;
    // Enter in the line shares the cell editor's path. With no edit open, CommitEdit does nothing
    // there: the move shows the next cell's text in the line, TypedEdit keeps the typed text in
    // InputBox, and InputEditBox_LostFocus writes it to the old LastRow and LastCol.
    if (KeyAscii == 13) {
        InputBox_KeyPress(KeyAscii);
        return;
    }
    if (KeyAscii == 8) {
        m_editTyped = true;
        return;
    }
    if (!ui::CharAllowed(KeyAscii, m_editorTag)) {
        SayRefusedKey(KeyAscii);
        KeyAscii = 0;
        return;
    }
    m_editTyped = true;
    MarkChanged();
}

void InpGridTemplate::InputEditBox_LostFocus()
{
    if (m_tag == "Init") return;
    // Typing in the edit line does not set Editing, and CommitEdit would return at once without
    // it. It is cleared again below because a commit already running returns before clearing it.
    Editing = true;
    CommitEdit();
    Editing = false;
}

// --- Keys --------------------------------------------------------------------------------------

bool InpGridTemplate::eventFilter(QObject* watched, QEvent* event)
{
    bool filtered = false;
    const bool ran = korvel::Guarded(this, [&] {
        switch (event->type()) {
        case QEvent::KeyPress: {
            std::function<void(int&)> keyPress;
            if (watched == InputBox) keyPress = [this](int& ascii) { InputBox_KeyPress(ascii); };
            else if (IsEditBox(watched)) keyPress = [this](int& ascii) { InputEditBox_KeyPress(ascii); };
            // For the grid and the buttons keyPress stays empty and only Form_KeyDown sees the
            // key. The grid's characters come in through its own KeyPress signal.
            filtered = ui::FormKeyPress(
                *static_cast<QKeyEvent*>(event), [this](std::int16_t& k, std::int16_t& s) { Form_KeyDown(k, s); },
                keyPress);
            return;
        }
        case QEvent::FocusIn:
            if (watched == InputBox) InputBox_GotFocus();
            else if (IsEditBox(watched)) InputEditBox_GotFocus();
            return;
        case QEvent::FocusOut:
            if (watched == InputBox) InputBox_LostFocus();
            else if (IsEditBox(watched)) InputEditBox_LostFocus();
            return;
        default: filtered = QWidget::eventFilter(watched, event); return;
        }
    });
    // A key whose handling failed goes no further.
    if (!ran) return event->type() == QEvent::KeyPress;
    return filtered;
}

bool InpGridTemplate::FocusInGridOrEditor() const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    if (focus == InputBox || IsEditBox(focus)) return true;
    for (const FlexGrid* g : InputGrid) {
        if (g != nullptr && g == focus) return true;
    }
    return false;
}

bool InpGridTemplate::FocusInTextBox() const
{
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Any text field inside the form counts, also one that a member adds, such as a count box. A
    // paste then goes into that field and not into the grid.
    return box != nullptr && isAncestorOf(box);
}

void InpGridTemplate::Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift)
{
    // This sees a key before the character handlers do. Setting KeyCode to 0 means the key is used
    // up, and the steps below run in order of precedence: Esc, Delete, the Ctrl commands, Tab,
    // then the arrows.
    core::HandleShiftEscKey(this, KeyCode, Shift);
    if (KeyCode == 0) return;
    FlexGrid& grid = CurrentInputGrid();

    if (KeyCode == core::keys::Escape && Shift == 0 && Editing &&
        (InputBox->hasFocus() || CurrentEditBox()->hasFocus())) {
        CancelEdit();
        KeyCode = 0;
        return;
    }
    // Only with the focus on the grid itself: in one of the editors Delete has to remove a
    // character, not clear the selected cells.
    if (KeyCode == core::keys::Delete && Shift == 0 && QApplication::focusWidget() == &grid) {
        ClearSelectedCells();
        KeyCode = 0;
        return;
    }

    if (Shift & core::CtrlBit) {
        if (KeyCode == core::keys::C) {
            core::GridEditCommand(&grid, KeyCode, Shift);
            return;
        }
        if (KeyCode == core::keys::X) {
            MarkChanged();
            CommitAndFocusGrid();
            // A cut is a copy followed by emptying the cells. The copy takes the whole selection,
            // but the emptying goes through DataBlock and leaves headings and row numbers. KeyCode
            // is cleared afterwards so that the X goes no further.
            std::int16_t copy = core::keys::C;
            core::GridEditCommand(&grid, copy, Shift);
            const Block block = DataBlock();
            const bool redraw = grid.Redraw();
            grid.setRedraw(false);
            for (int r = block.top; r <= block.bottom; ++r)
                for (int c = block.left; c <= block.right; ++c) grid.setTextMatrix(r, c, QString());
            grid.setRedraw(redraw);
            KeyCode = 0;
            Shift = 0;
            return;
        }
        if (KeyCode == core::keys::V) {
            MarkChanged();
            // With the focus in a text field the clipboard goes into that field. Otherwise an open
            // edit is written first, so that it cannot overwrite a pasted cell later.
            if (FocusInTextBox()) {
                core::GridEditCommand(QApplication::focusWidget(), KeyCode, Shift);
            } else {
                CommitAndFocusGrid();
                core::GridEditCommand(&grid, KeyCode, Shift);
            }
            return;
        }
    }

    // Tab and Shift+Tab in the grid or its editors write an open edit and go
    // on to the next (previous) cell, as Enter does: the focus stays in the grid.
    if (KeyCode == core::keys::Tab && (Shift & ~core::ShiftBit) == 0 && FocusInGridOrEditor()) {
        // Without an open edit the remembered cell may be an older one, so the step is counted
        // from the grid's current cell.
        if (!Editing) {
            LastRow = grid.Row();
            LastCol = grid.Col();
        }
        CommitAndMove((Shift & core::ShiftBit) != 0);
        KeyCode = 0;
        Shift = 0;
        return;
    }

    const std::int16_t direction = core::CaretAtEdge(QApplication::focusWidget(), KeyCode, Shift);
    const int lastCol = grid.Cols() - 1;
    int row = -1;
    int col = -1;
    switch (direction) {
    case 1:
        // Columns of width 0 are hidden and skipped: if column 3 is hidden, the step left from 4
        // lands on 2. If everything to the left is hidden, the search turns round and takes the
        // first visible column.
        if (LastCol != 0) {
            col = LastCol - 1;
            while (col >= 0 && grid.ColWidth(col) == 0) --col;
            if (col < 0) {
                col = 0;
                while (col < lastCol && grid.ColWidth(col) == 0) ++col;
            }
            row = LastRow;
        }
        break;
    case 2:
        if (LastCol != lastCol) {
            col = LastCol + 1;
            while (col <= lastCol && grid.ColWidth(col) == 0) ++col;
            if (col > lastCol) {
                col = lastCol;
                while (col > 0 && grid.ColWidth(col) == 0) --col;
            }
            row = LastRow;
        }
        break;
    case 3:
        // Row 1 is the top of the data, so the step up does not reach the heading row. A step that
        // is not possible leaves row at -1, and the key passes on unused.
        if (LastRow > 1) {
            row = LastRow - 1;
            col = LastCol;
        }
        break;
    case 4:
        if (LastRow != grid.Rows() - 1) {
            row = LastRow + 1;
            col = LastCol;
        }
        break;
    default: break;
    }
    if (row < 0) return;
    grid.setCol(col);
    grid.setRow(row);
    // When an editor had the focus, losing it here writes the edit. LastRow and LastCol still name
    // the old cell at that point; InputGrid_GotFocus then moves them to the new one.
    grid.setFocus();
    KeyCode = 0;
}

// --- Edit commands ---------------------------------------------------------------------------

void InpGridTemplate::CommitAndFocusGrid()
{
    FlexGrid& grid = CurrentInputGrid();
    // Taking the focus from an editor already writes its edit through the focus handler. The
    // commit after it covers an edit that is open while the focus is elsewhere.
    if (InputBox->hasFocus() || CurrentEditBox()->hasFocus()) grid.setFocus();
    CommitEdit();
    if (QApplication::focusWidget() != &grid && isAncestorOf(QApplication::focusWidget())) grid.setFocus();
}

InpGridTemplate::Block InpGridTemplate::SelectedBlock() const
{
    const FlexGrid& grid = CurrentInputGrid();
    // A selection can be dragged upwards or to the left, so the current cell may be either corner.
    // From row 8 to row 3 the block still has top 3 and bottom 8.
    return {core::MinByVal(grid.Row(), grid.RowSel()).toInt(), core::MaxByVal(grid.Row(), grid.RowSel()).toInt(),
            core::MinByVal(grid.Col(), grid.ColSel()).toInt(), core::MaxByVal(grid.Col(), grid.ColSel()).toInt()};
}

InpGridTemplate::Block InpGridTemplate::DataBlock() const
{
    // The commands that write cells leave the row numbers and headers alone.
    const FlexGrid& grid = CurrentInputGrid();
    Block block = SelectedBlock();
    // A selection that begins at the row numbers, with left 0, is cut to start at column 1. If
    // only heading cells are selected, top or left exceeds the opposite edge and the loops of the
    // callers do nothing.
    block.top = std::max(block.top, grid.FixedRows());
    block.left = std::max(block.left, grid.FixedCols());
    return block;
}

void InpGridTemplate::ClearSelectedCells()
{
    FlexGrid& grid = CurrentInputGrid();
    const Block block = DataBlock();
    bool any = false;
    for (int r = block.top; r <= block.bottom && !any; ++r)
        for (int c = block.left; c <= block.right && !any; ++c) any = !grid.TextMatrix(r, c).isEmpty();
    // Delete on cells that are already empty changes nothing, so the form is not marked changed
    // for it.
    if (!any) return;
    MarkChanged();
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    for (int r = block.top; r <= block.bottom; ++r)
        for (int c = block.left; c <= block.right; ++c) grid.setTextMatrix(r, c, QString());
    grid.setRedraw(redraw);
    QLineEdit* line = CurrentEditBox();
    TypedEdit() = false;
    line->setText(grid.TextMatrix(grid.Row(), grid.Col()));
    TypedEdit() = true;
}

// The Edit-menu commands are this form's handlers: each runs inside its
// boundary.

void InpGridTemplate::mnuCut_Click()
{
    korvel::Guarded(this, [&] {
        MarkChanged();
        // The menu plays the part of the shortcut key, so that both go through the same code in
        // Form_KeyDown and cannot drift apart.
        std::int16_t key = core::keys::X;
        std::int16_t shift = core::CtrlBit;
        Form_KeyDown(key, shift);
    });
}

void InpGridTemplate::mnuCopy_Click()
{
    korvel::Guarded(this, [&] {
        std::int16_t key = core::keys::C;
        std::int16_t shift = core::CtrlBit;
        Form_KeyDown(key, shift);
    });
}

void InpGridTemplate::mnuPaste_Click()
{
    korvel::Guarded(this, [&] {
        MarkChanged();
        std::int16_t key = core::keys::V;
        std::int16_t shift = core::CtrlBit;
        Form_KeyDown(key, shift);
    });
}

void InpGridTemplate::mnuAddLine_Click()
{
    korvel::Guarded(this, [&] {
        CommitAndFocusGrid();
        FlexGrid& grid = CurrentInputGrid();
        // Inserting a row pushes the last one out of the grid, so it must be empty, or its data
        // would be lost without a sign. Cells holding only blanks do not stand in the way.
        const int lastRow = grid.Rows() - 1;
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (!NoSpc(S(grid.TextMatrix(lastRow, c))).empty()) {
                ShowMessage("最終行（" + korvel::numtext::ShortForm(lastRow) +
                            "行目）にデータがあるため、行を挿入できません！！！");
                return;
            }
        }
        MarkChanged();
        const int r = std::max(grid.Row(), grid.FixedRows());
        grid.AddItem(r);
        // One row in and one row out: the number of rows stays the same, on which the check of the
        // card count relies.
        grid.RemoveItem(grid.Rows() - 1);
        RenumberRows(r, 0);
    });
}

void InpGridTemplate::mnuDelLine_Click()
{
    korvel::Guarded(this, [&] {
        CommitAndFocusGrid();
        MarkChanged();
        FlexGrid& grid = CurrentInputGrid();
        std::int16_t a = static_cast<std::int16_t>(grid.Row());
        std::int16_t b = static_cast<std::int16_t>(grid.RowSel());
        if (a > b) korvel::zentil::Swap(a, b);
        a = static_cast<std::int16_t>(std::max<int>(a, grid.FixedRows()));
        const bool redraw = grid.Redraw();
        grid.setRedraw(false);
        // After each removal the next row moves up to position a, so the same position is removed
        // again. For rows 3 to 5 this runs three times at row 3, and each time an empty row is
        // added at the end to keep the row count.
        for (int i = 0; i < b - a + 1; ++i) {
            grid.RemoveItem(a);
            grid.AddItem(grid.Rows());
        }
        grid.setRedraw(redraw);
        RenumberRows(a, 0);
    });
}

void InpGridTemplate::BulkCommand(const char* command)
{
    CommitAndFocusGrid();
    // m_tag carries the exchange with the dialog: the command goes in, and the answer is read from
    // it when the dialog has closed.
    m_tag = command;
    {
        AddNum dialog(window());
        dialog.exec();
    }
    const std::string answer = m_tag;
    // Cleared on every answer, a cancelled one included, because the rest of the form tests this
    // tag and must not meet the typed value there.
    m_tag.clear();
    if (answer == "Abote") return;
    FlexGrid& grid = CurrentInputGrid();
    const Block block = DataBlock();
    const bool add = std::string(command) == "Add";
    // Every new text first: a sum that is no number ("1E999" in a cell, a
    // total beyond a double) fails before any cell changed.
    std::vector<QString> texts;
    for (int r = block.top; r <= block.bottom; ++r) {
        for (int c = block.left; c <= block.right; ++c)
            texts.push_back(Q(add ? ui::AddedText(S(grid.TextMatrix(r, c)), answer) : NoSpc(answer)));
    }
    MarkChanged();
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    // The texts are used in the order in which they were gathered, row by row. In a block three
    // columns wide, the first cell of the second row takes entry 3, so both pairs of loops must
    // run over the same block.
    std::size_t next = 0;
    for (int r = block.top; r <= block.bottom; ++r) {
        for (int c = block.left; c <= block.right; ++c) grid.setTextMatrix(r, c, texts[next++]);
    }
    grid.setRedraw(redraw);
}

void InpGridTemplate::mnuInp_Click()
{
    korvel::Guarded(this, [&] { BulkCommand("Inp"); });
}

void InpGridTemplate::mnuAdd_Click()
{
    korvel::Guarded(this, [&] { BulkCommand("Add"); });
}

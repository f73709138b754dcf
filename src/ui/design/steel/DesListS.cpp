// The steel member list: loading, activation, the grid's departures from the
// input-grid template, the cell clicks and the condition dialog hand-over,
// the picks from the drawing window, the run and the output buttons.
#include "ui/design/steel/DesListS.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "analysis/driver_windows.h"
#include "core/fileops.h"
#include "core/forms/form_placement.h"
#include "core/forms/leave_note.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "ui/design/steel/DesColCondS.h"
#include "ui/design/steel/DesGIRCondS.h"
#include "design/common/model_sections.h"
#include "design/steel/member_check.h"
#include "design/steel/member_file.h"
#include "design/steel/member_forces.h"
#include "design/steel/member_list.h"
#include "design/steel/member_rows.h"
#include "design/steel/steel_ratio.h"
#include "design/steel/steel_run.h"
#include "drawing/drawing_state.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/frmIcon.h"
#include "ui/design/common/current_results.h"
#include "ui/design/common/typed_cells.h"
#include "ui/input/work_area.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_form_host.h"
#include "ui/main/main_windows.h"
#include "ui/main/print_preview.h"

namespace korvel::design::steel::forms {

namespace core = korvel::core;
namespace ui = korvel::ui;
namespace st = korvel::steel;
using korvel::platform::FlexGrid;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The member forces the rows belong to are still in the analysis work folder.

constexpr const char* HandOverApp = "KORVELVer2";
constexpr const char* HandOverSection = "DES_S";
constexpr int FormWidthTwips = 12540;
constexpr int FormHeightTwips = 8000;

// The header row: every column right-aligned, sized to its text.
const char* const HeaderParts[] = {
    ">要素番号|>実行  |>判定値  |>種別  |>Ｆ値   |>端/中 |>TYPE  ",
    "|>H(1)      |>B(1)      |>D,tw,t(1) |>tf(1)    |>r(1)      ",
    "|>H(2)      |>B(2)      |>D,tw,t(2) |>tf(2)    |>r(2)      ",
    "|>H(3)      |>B(3)      |>D,tw,t(3) |>tf(3)    |>r(3)      ",
    "|>ｽｶﾗｯﾌﾟr   |>溶接位置  |>継手位置左|>継手位置右|>ﾌｪｰｽ長左  |>ﾌｪｰｽ長右  |>XL        |>YL        |>小梁本数  "
    "|>小梁割付  ",
    "|>小梁間隔1 |>小梁間隔2 |>小梁間隔3 |>小梁間隔4 |>小梁間隔5 |>直接入力C |>直接入力LB |>曲げﾓｰﾒﾝﾄの状態 "
    "|>曲げﾓｰﾒﾝﾄの曲率"};

bool ListingExists()
{
    return core::FileExists(core::WithTrailingSlash(core::AnalysisWorkFolder) + st::SteelListingFileName);
}

// The columns where the edit line's focus does not bring the typing box up.
bool KeepsTypingBoxHidden(int col)
{
    return col == 1 || col == 2 || col == 4 || col == 5 || col == 22 || col == 30;
}

// Restores the pointer when the run ends, however it ends.
class WaitPointer {
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { Restore(); }
    void Restore()
    {
        if (m_on) QApplication::restoreOverrideCursor();
        m_on = false;
    }
    void Resume()
    {
        if (!m_on) QApplication::setOverrideCursor(Qt::WaitCursor);
        m_on = true;
    }

private:
    bool m_on = true;
};

}  // namespace

// The list's own tag as the condition dialogs answer into it.
class DesListS::ListTag : public korvel::forms::OpenerTag {
public:
    explicit ListTag(DesListS& list) : m_list(list) {}
    void SetTag(const std::string& tag) override { m_list.SetTag(tag); }

private:
    DesListS& m_list;
};

// --- Loading ------------------------------------------------------------------------

DesListS::DesListS(korvel::forms::OpenerTag& opener, st::SteelDesign& design, QWidget* parent)
    : InpGridTemplate("DesListS", Captions{Caption, "", "計算実行", FormWidthTwips, 2, 1}, parent),
      m_opener(opener),
      m_design(design)
{
    const ui::Twips tw(*this);
    cmdOK = OK;
    cmdEnd = CANCEL;
    cmdEnd->setText("終了");
    cmdOK->resize(tw.X(1100), tw.Y(375));
    cmdEnd->resize(tw.X(990), tw.Y(375));
    auto button = [&](const char* name, const char* text, int width) {
        auto* b = new QPushButton(Q(text), this);
        b->setObjectName(name);
        b->resize(tw.X(width), tw.Y(375));
        b->setAutoDefault(false);
        return b;
    };
    cmdCancel = button("cmdCancel", "戻る", 990);
    cmdDefault = button("cmdDefault", "既定値に戻す", 1300);
    CmdDisp = button("CmdDisp", "組み合わせ応力表示", 1900);
    cmdPrint = button("cmdPrint", "結果印刷", 1100);
    cmdKakunin = button("cmdKakunin", "結果確認", 1100);
    cmdDefault->move(tw.X(120), 0);
    for (QPushButton* b : {cmdOK, cmdEnd}) b->setAutoDefault(false);
    // The form sees every key before the focused button does.
    for (QPushButton* b : {cmdCancel, cmdDefault, CmdDisp, cmdPrint, cmdKakunin}) b->installEventFilter(this);

    ShowConditionDialog = [this](bool column, korvel::forms::OpenerTag& answer) {
        if (column) {
            ::DesColCondS dialog(answer, m_design, this);
            dialog.exec();
        } else {
            ::DesGIRCondS dialog(answer, m_design, this);
            dialog.exec();
        }
    };
    RunDesign = [this] { return st::RunSteelDesign(m_design, st::CheckSteelMember, m_leftOut, m_otherMaterial); };
    ShowResultText = [] { analysis::TheResultTextViewer().ShowResultText(); };
    ShowPrintPreview = [] { ui::ShowPrintPreviewWindow(); };

    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdDefault_Click(); }); });
    connect(CmdDisp, &QPushButton::clicked, this, [this] { Guarded(this, [&] { CmdDisp_Click(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdPrint_Click(); }); });
    connect(cmdKakunin, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdKakunin_Click(); }); });

    FlexGrid& grid = Grid();
    grid.viewport()->installEventFilter(this);
    grid.horizontalHeader()->viewport()->installEventFilter(this);
    connect(&grid, &FlexGrid::MouseUp, this, [this](int button, int shift, int x, int y) {
        Guarded(this, [&] {
            if (m_skipRelease) {
                m_skipRelease = false;
                return;
            }
            // The right button pops the Edit menu up; its release is no click.
            if (button == 2) return;
            FlexGrid& g = Grid();
            if (g.columnAt(x) == 0) {
                // A click on an element number chooses that member's row.
                const int row = g.rowAt(y);
                if (row < 1) return;
                g.setRow(row);
            }
            const QPoint at = g.viewport()->geometry().topLeft();
            InputGrid_MouseUp(GridIndex, button, shift, x + at.x(), y + at.y());
        });
    });

    Guarded(this, [&] { LoadList(); });
    connect(Grid().gridModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                Guarded(this, [&] { RowsChanged(topLeft, bottomRight, roles); });
            });
    m_modelWatch = std::make_unique<core::ModelDataWatch>(
        [this] { Guarded(this, [&] { WithholdRatiosNoLongerCurrent(); }); });
}

DesListS::~DesListS() = default;

QWidget* DesListS::Open(korvel::forms::OpenerTag& opener, st::SteelDesign& design, QWidget* parent)
{
    QWidget* main = parent;
    if (main == nullptr && ui::InputFormHostRegistered()) main = &ui::TheInputFormHost().MainWindow();
    return ui::ShowInWorkArea(new DesListS(opener, design), main);
}

void DesListS::LoadList()
{
    setWindowIcon(frmIcon::Icon());
    drawing::ViewOpener = Name();
    // The member list is not one of the cascaded input forms.
    const int offsetX = core::InputFormOffsetX;
    const int offsetY = core::InputFormOffsetY;
    Form_Load();
    core::InputFormOffsetX = offsetX;
    core::InputFormOffsetY = offsetY;
    if (ui::InputFormHostRegistered()) ui::TheInputFormHost().MemberListLoaded();
    SetListingButtons();
    m_leave.NoteModel();
}

void DesListS::ReadWorkFile()
{
    st::LoadMemberList(m_design, core::CurrentModel, m_resultForces);
}

int DesListS::GridRowCount() const
{
    return std::max(core::CurrentModel.ElementCount, 0) + 1;
}

void DesListS::SetColumns()
{
    std::string format;
    for (const char* part : HeaderParts) format += part;
    Grid().setFormatString(Q(format));
}

std::string DesListS::RowHeaderText(std::int32_t row) const
{
    const auto& elements = core::CurrentModel.Elements;
    if (row < 1 || row >= static_cast<std::int32_t>(elements.size())) return {};
    return numtext::ShortForm(elements[static_cast<std::size_t>(row)].Elem);
}

ui::ColumnRule DesListS::ColumnRuleOf(int, int col) const
{
    switch (col) {
    case 0:
    case st::ColSkip:
    case st::ColRatio:
    case st::ColKind:
    case st::ColChuu:
    case st::ColType:
    case st::ColWeld:
    case st::ColBraceSpacing:
    case st::ColMomentState:
    case st::ColMomentCurvature: return {"", 0};
    case st::ColF: return {"-0.e", 6};
    case st::ColBraceCount: return {"0", 10};
    default: return {"-0.e", 10};
    }
}

bool DesListS::IsShownOnly(int col) const
{
    return ColumnRuleOf(GridIndex, col).charClass.empty();
}

FlexGrid& DesListS::Grid() const
{
    return *InputGrid[static_cast<std::size_t>(GridIndex)];
}

void DesListS::SetListingButtons()
{
    const bool exists = ListingExists();
    cmdPrint->setEnabled(exists);
    cmdKakunin->setEnabled(exists);
}

// --- Showing, placing and activation -------------------------------------------------

void DesListS::Form_FirstShow()
{
    QWidget& frame = core::FormFrame(*this);
    const ui::Twips tw(*this);
    frame.resize(tw.X(FormWidthTwips), tw.Y(FormHeightTwips));
    // Every visit opens the list where the user left it, the first at the
    // top left corner of the work area.
    frame.move(ui::LastWorkAreaPlace(Name()).value_or(QPoint(0, 0)));
    SetLayoutReady();
    Form_Resize();
    QWidget* owner = ui::InputFormHostRegistered() ? &ui::TheInputFormHost().MainWindow() : nullptr;
    if (owner != nullptr)
        Guarded(this, [&] { core::RestoreFormPlacement(*this, S(owner->objectName()), true, owner); });
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub != nullptr && sub->mdiArea() != nullptr)
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, &DesListS::SubWindowActivated);
    // The first activation may have happened while the window was shown.
    QTimer::singleShot(0, this, [this] {
        Guarded(this, [&] {
            auto* s = qobject_cast<QMdiSubWindow*>(parentWidget());
            if (s != nullptr && s->mdiArea() != nullptr && s->mdiArea()->activeSubWindow() == s) SetActiveState(true);
            else if (s == nullptr && isActiveWindow()) SetActiveState(true);
        });
    });
}

void DesListS::SubWindowActivated(QMdiSubWindow* window)
{
    // No active sub-window: the main window lost the focus to another program.
    if (window == nullptr) return;
    Guarded(this, [&] { SetActiveState(window == parentWidget()); });
}

void DesListS::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && qobject_cast<QMdiSubWindow*>(parentWidget()) == nullptr &&
        isWindow())
        Guarded(this, [&] { SetActiveState(isActiveWindow()); });
}

void DesListS::SetActiveState(bool active)
{
    if (active == m_active || Unloaded()) return;
    m_active = active;
    if (active) Form_Activate();
    else CommitEdit();
}

void DesListS::Form_Activate()
{
    // The drawing window shows the steel design data whenever the list is
    // the active window.
    drawing::ViewOpener = Name();
    if (Tag() != "Init") return;
    if (ui::InputModelViewRegistered()) ui::TheInputModelView().SetMouseInputTarget(*this, 3);
    if (ui::InputFormHostRegistered()) ui::TheInputFormHost().MemberListActivated();
    core::SetActiveInputForm(this);
    m_designedRows.Clear();
    SteelMembersToGridRows();
    m_designedRows.Note(Grid());
    FlexGrid& grid = Grid();
    if (grid.Rows() > 1) {
        grid.setCol(1);
        grid.setRow(1);
    }
    grid.setFocus();
    SetTag("");
}

void DesListS::PlaceExtraControls()
{
    // 戻る, 計算実行 and 終了 at the right; the result buttons at the left,
    // below them when the window is too narrow for one row.
    PlaceButtonRows({cmdDefault, CmdDisp, cmdPrint, cmdKakunin}, {cmdCancel, cmdOK, cmdEnd});
}

// --- The rows ----------------------------------------------------------------------------

void DesListS::SteelMembersToGridRows()
{
    const std::vector<st::MemberRowTexts> rows = st::SteelMembersToRowTexts(m_design);
    FlexGrid& grid = Grid();
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    const int last = std::min(static_cast<int>(rows.size()) - 1, grid.Rows() - 1);
    for (int r = 1; r <= last; ++r) {
        const st::MemberRowTexts& cells = rows[static_cast<std::size_t>(r)];
        for (int c = 1; c < st::MemberColumnCount && c < grid.Cols(); ++c)
            grid.setTextMatrix(r, c, Q(zentil::NoSpc(cells[static_cast<std::size_t>(c)])));
    }
    grid.setRedraw(redraw);
    ShowTypedValues();
    if (m_ratiosWithheld) return BlankRatioColumn();
    // Rows that are not the ones designed (the defaults) show no ratio.
    ShowRatiosOfDesignedRows(1, grid.Rows() - 1);
}

// Only a run writes a ratio, and only beside the values it designed: a row
// typed into since shows no ratio (not yet designed) until the next run, or
// until its values are typed back; a text pasted or cut into the column
// never shows as a ratio.
void DesListS::ShowRatiosOfDesignedRows(int top, int bottom)
{
    if (m_designedRows.Empty()) return;
    FlexGrid& grid = Grid();
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    for (int r = std::max(top, 1); r <= bottom && r < grid.Rows(); ++r) {
        const QString ratio = RowIsDesigned(r) ? m_designedRows.Text(r, st::ColRatio) : QString();
        if (grid.TextMatrix(r, st::ColRatio) != ratio) grid.setTextMatrix(r, st::ColRatio, ratio);
    }
}

bool DesListS::RowIsDesigned(int r) const
{
    // Whether the member is in the next run changes nothing of its design.
    return m_designedRows.Holds(Grid(), r, {st::ColRatio, st::ColSkip});
}

void DesListS::RowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (m_renderingRows) return;
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole)) return;
    const int top = topLeft.isValid() ? topLeft.row() : 1;
    const int bottom = bottomRight.isValid() ? bottomRight.row() : Grid().Rows() - 1;
    // A value the list took by a click, a pick or a condition dialog is kept
    // on leaving as a typed one is.
    const bool ratioOnly = topLeft.isValid() && topLeft.column() == st::ColRatio && bottomRight.column() == st::ColRatio;
    if (Tag() != "Init" && !ratioOnly && bottom >= 1) {
        MarkChanged();
        // The values the user put into the rows are typed: they outlive
        // every analysis.
        const int left = topLeft.isValid() ? topLeft.column() : 1;
        const int right = bottomRight.isValid() ? bottomRight.column() : Grid().Cols() - 1;
        for (int r = std::max(top, 1); r <= bottom && r < Grid().Rows(); ++r)
            for (int c = std::max(left, 1); c <= right && c < st::MemberColumnCount; ++c) MarkTyped(r, c);
    }
    ShowRatiosOfDesignedRows(top, bottom);
}

void DesListS::CellTyped(int row, int col)
{
    if (Tag() == "Init") return;
    MarkTyped(row, col);
}

void DesListS::MarkTyped(int row, int col)
{
    if (row < 1 || col < 1 || col == st::ColRatio || col >= st::MemberColumnCount) return;
    if (static_cast<std::size_t>(row) >= m_design.SteelMembers.size()) return;
    st::MarkTypedValue(m_design, core::CurrentModel, row, col);
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    korvel::ui::ShowTypedCell(Grid(), row, col, true);
}

void DesListS::ShowTypedValues()
{
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    korvel::ui::ShowTypedRows(Grid(), m_design.SteelMembers, st::MemberColumnCount - 1);
}

void DesListS::ForgetRatiosOfChangedRows()
{
    if (m_designedRows.Empty()) return;
    bool forgotten = false;
    st::Table2<double>& ratio = m_design.SteelRatio;
    for (int r = 1; r < Grid().Rows() && static_cast<std::size_t>(r) < ratio.Cols() && ratio.Rows() > 3; ++r) {
        if (RowIsDesigned(r)) continue;
        for (std::size_t p = 1; p <= 3; ++p) {
            forgotten = forgotten || ratio.At(p, static_cast<std::size_t>(r)) != st::SteelRatioNone;
            ratio.At(p, static_cast<std::size_t>(r)) = st::SteelRatioNone;
        }
    }
    if (!forgotten || !core::FileExists(st::SteelRatioFilePath())) return;
    st::LoadSaveSteelRatio(m_design, 1);
}

void DesListS::WithholdRatiosNoLongerCurrent()
{
    if (Unloaded() || m_designedRows.Empty()) return;
    const std::string listing = core::WithTrailingSlash(core::AnalysisWorkFolder) + st::SteelListingFileName;
    if (core::ResultsAreCurrent() && core::ListingTablesCurrent(listing)) return;
    m_ratiosWithheld = true;
    m_designedRows.Clear();
    BlankRatioColumn();
    RedrawModel();
}

void DesListS::BlankRatioColumn()
{
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    korvel::ui::FillColumn(Grid(), st::ColRatio, QString());
}

int DesListS::RowOfElement(int element) const
{
    const FlexGrid& grid = Grid();
    const QString text = Q(numtext::ShortForm(element));
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 0) == text) return r;
    return 0;
}

// --- Grid departures from the template ------------------------------------------------

void DesListS::InputGrid_DblClick(int Index)
{
    if (m_lastPressCol == 0) {
        // A double click on an element number opens its dialog once.
        m_skipRelease = true;
        return;
    }
    if (IsShownOnly(Grid().Col())) return;
    InpGridTemplate::InputGrid_DblClick(Index);
}

void DesListS::PopupEditMenu(const QPoint& at)
{
    FlexGrid& grid = Grid();
    const QPoint p = grid.viewport()->mapFromGlobal(at);
    if (grid.columnAt(p.x()) == 0 && grid.Rows() > 1) {
        int row = grid.rowAt(p.y());
        if (row < 1 && p.y() > 0) row = grid.Rows() - 1;
        if (row >= 1) {
            grid.setRow(row);
            grid.setCol(1);
            grid.setColSel(grid.Cols() - 1);
        }
    }
    InpGridTemplate::PopupEditMenu(at);
}

bool DesListS::eventFilter(QObject* watched, QEvent* event)
{
    FlexGrid* grid = InputGrid[static_cast<std::size_t>(GridIndex)];
    if (grid != nullptr) {
        QHeaderView* header = grid->horizontalHeader();
        if (watched == header->viewport() && event->type() == QEvent::MouseButtonRelease) {
            Guarded(this, [&] {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint p = mouse->position().toPoint();
                // Of the headers only 実行 acts (the column drawn there: the
                // fixed heading stays put over the scrolled ones).
                const int x = grid->viewport()->mapFromGlobal(header->viewport()->mapToGlobal(p)).x();
                if (grid->columnAt(x) != st::ColSkip) return;
                if (mouse->button() == Qt::RightButton) return;
                grid->setCol(st::ColSkip);
                const QPoint at = header->viewport()->mapTo(grid, p);
                InputGrid_MouseUp(GridIndex, 1, 0, at.x(), at.y());
            });
            return false;
        }
        if (watched == grid->viewport() &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
            m_lastPressCol = grid->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            return false;
        }
        if (watched == grid && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter on a shown-only cell opens no edit.
            if (enter && IsShownOnly(grid->Col())) return true;
        }
    }
    if (IsEditBox(watched) && event->type() == QEvent::FocusIn) {
        const bool open = Editing;
        const bool filtered = InpGridTemplate::eventFilter(watched, event);
        if (!open && KeepsTypingBoxHidden(grid->Col())) InputBox->hide();
        return filtered;
    }
    if (IsEditBox(watched) && event->type() == QEvent::FocusOut && Tag() != "Init" && !Editing &&
        IsShownOnly(LastCol)) {
        // Leaving the edit line over a shown-only cell writes nothing.
        InputBox->hide();
        InputBox->move(width() + 1, height() + 1);
        InputBox->clear();
        return false;
    }
    return InpGridTemplate::eventFilter(watched, event);
}

// --- Clicks and the condition dialogs ------------------------------------------------------

void DesListS::NextChoice(int row, int col)
{
    FlexGrid& grid = Grid();
    const std::string text = S(grid.TextMatrix(row, col));
    if (col == st::ColChuu && S(grid.TextMatrix(row, st::ColKind)) == "柱") {
        // A column never distinguishes its end and centre sections.
        grid.setTextMatrix(row, col, Q(st::MemberToGridText(col, 1)));
        return;
    }
    const int code = st::MemberToGridText(col, text, 1).value_or(0);
    int next = code + 1;
    switch (col) {
    case st::ColType: next = code >= 9 ? 1 : code + 1; break;
    case st::ColWeld: next = code >= 4 ? 1 : code + 1; break;
    case st::ColMomentState:
    case st::ColMomentCurvature: next = code >= 2 ? 0 : code + 1; break;
    default: next = code >= 1 ? 0 : code + 1; break;
    }
    grid.setTextMatrix(row, col, Q(st::MemberToGridText(col, next)));
}

void DesListS::InputGrid_MouseUp(int, int, int, int X, int Y)
{
    FlexGrid& grid = Grid();
    if (grid.Rows() < 2 || grid.Row() < 1) return;
    const int r = grid.Row();
    const int c = (X >= grid.ColPos(0) && X <= grid.ColPos(1)) ? 0 : grid.Col();
    const bool header = Y < grid.RowPos(0) + grid.RowHeight(0);
    switch (c) {
    case 0: HandOver(r); break;
    case st::ColSkip:
        if (header) {
            NextChoice(1, c);
            const QString first = grid.TextMatrix(1, c);
            for (int i = 2; i < grid.Rows(); ++i) grid.setTextMatrix(i, c, first);
        } else {
            NextChoice(r, c);
        }
        break;
    case st::ColKind:
    case st::ColChuu:
    case st::ColType:
    case st::ColWeld:
    case st::ColBraceSpacing:
    case st::ColMomentState:
    case st::ColMomentCurvature:
        if (!header) NextChoice(r, c);
        break;
    default: break;
    }
}

void DesListS::HandOver(int row)
{
    FlexGrid& grid = Grid();
    const int cols = grid.Cols();
    core::SaveSettingIni(HandOverApp, HandOverSection, "ID", numtext::ShortForm(row));
    core::SaveSettingIni(HandOverApp, HandOverSection, "BUFNUM", numtext::ShortForm(cols - 1));
    std::vector<std::string> buffer;
    for (int c = 0; c < cols; ++c) {
        if (c == st::ColRatio) continue;
        buffer.push_back(zentil::NoSpc(S(grid.TextMatrix(row, c))));
        core::SaveSettingIni(HandOverApp, HandOverSection, "BUF" + numtext::ShortForm(static_cast<double>(buffer.size() - 1)),
                             buffer.back());
    }
    // The entries go whatever the dialog does, a failure included.
    struct Cleanup {
        ~Cleanup()
        {
            try {
                core::DeleteSettingIni(HandOverApp, HandOverSection);
            } catch (...) {
            }
        }
    } cleanup;
    ListTag answer(*this);
    ShowConditionDialog(buffer.size() > 2 && buffer[2] == "柱", answer);
    if (Tag() != "X") return;
    // Every column but 判定値 comes back, whatever BUFNUM says.
    int k = 0;
    std::vector<std::string> handed;
    for (int c = 0; c < cols; ++c) {
        if (c == st::ColRatio) continue;
        handed.push_back(core::GetSettingIni(HandOverApp, HandOverSection, "BUF" + numtext::ShortForm(k), ""));
        grid.setTextMatrix(row, c, Q(handed.back()));
        ++k;
    }
    // A radius the dialog took from the table with a shape follows the table.
    for (const int c : st::ForgetTableRadiiMarked(m_design, row, handed)) {
        const korvel::ui::OwnRowWriting own(m_renderingRows);
        korvel::ui::ShowTypedCell(grid, row, c, false);
    }
    SetTag("");
}

bool DesListS::SetMouseData(const std::vector<int>& ModelDat)
{
    bool taken = false;
    Guarded(this, [&] {
        if (core::OpenModelView.ElementCount <= 0) return;
        FlexGrid& grid = Grid();
        for (std::size_t i = 1; i < ModelDat.size(); ++i) {
            const int row = RowOfElement(ModelDat[i]);
            if (row == 0) continue;
            if (drawing::PickFromDesignList == 0) {
                grid.setTextMatrix(row, st::ColSkip, Q(st::MemberToGridText(st::ColSkip, 0)));
            } else {
                grid.setRow(row);
                InputGrid_MouseUp(GridIndex, 0, 0, grid.ColPos(0), grid.RowPos(row));
            }
        }
        taken = true;
    });
    return taken;
}

// --- Buttons ----------------------------------------------------------------------------

void DesListS::OK_Click()
{
    CommitEdit();
    // Members are designed only with the results of the model as it is now.
    if (!ui::ResultsOfferedForDesign()) return;
    WaitPointer pointer;
    if (!SaveGridRows([&pointer] { pointer.Restore(); }, {})) return;
    // The rows the answers leave out belong to this run alone, however it
    // ends (a question answered キャンセル included).
    struct ForgetLeftOut {
        std::vector<korvel::design::OtherSectionMember>& rows;
        std::vector<korvel::design::OtherMaterialMember>& others;
        ~ForgetLeftOut()
        {
            rows.clear();
            others.clear();
        }
    } forget{m_leftOut, m_otherMaterial};
    // The values the user did not type are the model's and the tables' as
    // they are now (a table may have changed while the list was open).
    st::FollowModel(m_design, core::CurrentModel, m_resultForces);
    SteelMembersToGridRows();
    if (!SaveGridRows([&pointer] { pointer.Restore(); }, {})) return;
    // A member is designed with the section the model was analysed with, and
    // with typed lengths the model has not changed under, or left out of the
    // run, as the user chooses.
    const std::vector<korvel::design::OtherSectionMember> others = st::MembersWithOtherSections(m_design, core::CurrentModel);
    const std::vector<korvel::design::OtherSectionMember> changed =
        st::MembersWithChangedModel(m_design, core::CurrentModel);
    if (!others.empty() || !changed.empty()) {
        pointer.Restore();
        const ui::Answer answer = ui::MsgBox(korvel::design::ModelChangedQuestion(others, changed),
                                             ui::Buttons::YesNoCancel, Caption, ui::Icon::Warning);
        if (answer != ui::Answer::Yes && answer != ui::Answer::No) return;
        if (answer == ui::Answer::Yes) {
            for (const korvel::design::OtherSectionMember& m : others) st::TakeModelSection(m_design, core::CurrentModel, m.Row);
            for (const korvel::design::OtherSectionMember& m : changed)
                st::TakeModelValues(m_design, core::CurrentModel, m_resultForces, m.Row);
            SteelMembersToGridRows();
            if (!SaveGridRows([] {}, {})) return;
        } else {
            m_leftOut = korvel::design::MembersOfBoth(others, changed);
        }
        pointer.Resume();
    }
    // Members whose analysed section is no steel are not designed as steel,
    // unless the user gave them a section and says so.
    std::vector<korvel::design::OtherMaterialMember> otherMaterial;
    if (!korvel::design::AskOtherMaterial(st::MembersRunOnOtherMaterial(m_design, core::CurrentModel), "鋼材", Caption,
                          otherMaterial, [&pointer] { pointer.Restore(); }))
        return;
    pointer.Resume();
    m_otherMaterial = korvel::design::WithOtherMaterial(st::MembersOfOtherMaterial(m_design, core::CurrentModel),
                                                       otherMaterial);
    RunDesign();
    m_ratiosWithheld = false;
    if (ListingExists()) {
        cmdPrint->setEnabled(true);
        cmdKakunin->setEnabled(true);
        if (ui::InputFormHostRegistered()) ui::TheInputFormHost().DesignListingWritten(1);
    }
    m_designedRows.Clear();
    SteelMembersToGridRows();
    m_designedRows.Note(Grid());
    RedrawModel();
    pointer.Restore();
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "3");
    ShowResultText();
}

bool DesListS::SaveGridRows(const std::function<void()>& beforeMessage, const std::string& afterFault)
{
    FlexGrid& grid = Grid();
    // A kind the list cannot show would come back as "柱" after the run, and
    // the next run would check a girder as a column.
    for (int r = 1; r < grid.Rows() && st::ColKind < grid.Cols(); ++r) {
        const std::string kind = zentil::TrimBlanks(S(grid.TextMatrix(r, st::ColKind)));
        if (kind == "柱" || kind == "梁" || kind == "1" || kind == "0") continue;
        beforeMessage();
        ui::MsgBox("部材種別が正しくありません: " + kind + afterFault, ui::Buttons::Ok, Caption, ui::Icon::Warning);
        grid.setRow(r);
        grid.setCol(st::ColKind);
        grid.setFocus();
        return false;
    }
    // Every row first, so that a cell no number can hold changes nothing.
    std::vector<st::SteelMemberRec> members = m_design.SteelMembers;
    for (int r = 1; r < grid.Rows() && r < static_cast<int>(members.size()); ++r) {
        st::MemberRowTexts cells;
        for (int c = 0; c < st::MemberColumnCount && c < grid.Cols(); ++c)
            cells[static_cast<std::size_t>(c)] = S(grid.TextMatrix(r, c));
        st::MemberTextsToRow(cells, members[static_cast<std::size_t>(r)]);
    }
    m_design.SteelMembers = std::move(members);
    try {
        st::WriteMemberList(m_design);
    } catch (const KorvelError& error) {
        if (error.Number() != 75) throw;
        beforeMessage();
        ui::MsgBox("部材データファイルを保存できませんでした\n" + st::MemberFilePath().string() + afterFault,
                   ui::Buttons::Ok, Caption, ui::Icon::Critical);
        return false;
    }
    m_rowsEdited = false;
    // Rows written that are not the rows designed go with no ratio: the next
    // visit and the drawing show them as not yet designed.
    ForgetRatiosOfChangedRows();
    return true;
}

void DesListS::RedrawModel()
{
    if (!ui::DrawingWindowsRegistered()) return;
    ui::DrawingWindows& windows = ui::TheDrawingWindows();
    const std::string open = ui::OpenModelWindowCaption(windows, ModelCaption);
    if (open.empty()) return;
    windows.DrawModel(open, -1);
}

void DesListS::CANCEL_Click()
{
    cmdEnd_Click();
}

void DesListS::cmdCancel_Click()
{
    Leave("BACK");
}

void DesListS::cmdEnd_Click()
{
    Leave("END");
}

void DesListS::Leave(const char* answer)
{
    if (m_leaving) return;
    if (!KeepEdits(korvel::forms::LeaveAgainNote(std::string(answer) == "BACK" ? "戻る" : "終了"))) return;
    m_leaving = true;
    m_opener.SetTag(answer);
    Unload();
}

bool DesListS::KeepEdits(const std::string& againNote)
{
    CommitEdit();
    return m_leave.Keep(m_rowsEdited, [&] { return SaveGridRows([] {}, againNote); },
                        {st::MemberFilePath(), korvel::design::TypedMarksPath(st::MemberFilePath()),
                         st::SteelRatioFilePath()},
                        Caption);
}

void DesListS::cmdDefault_Click()
{
    CommitEdit();
    st::SteelDesign defaults = m_design;
    st::BuildDefaultMembers(defaults, core::CurrentModel, m_resultForces);
    // The values typed into the rows go only when the user says so.
    if (!RowsAre(defaults) && ui::MsgBox(korvel::design::kDefaultsQuestion, ui::Buttons::YesNo, Caption,
                                         ui::Icon::Question, 2) != ui::Answer::Yes)
        return;
    m_design.SteelMembers = std::move(defaults.SteelMembers);
    SteelMembersToGridRows();
    // The defaults are kept on leaving as typed values are.
    MarkChanged();
}

bool DesListS::RowsAre(st::SteelDesign& design) const
{
    // A value typed as the model gives it is the user's all the same.
    for (std::size_t r = 1; r < m_design.SteelMembers.size(); ++r)
        if (m_design.SteelMembers[r].Typed.Columns != 0) return false;
    const std::vector<st::MemberRowTexts> rows = st::SteelMembersToRowTexts(design);
    const FlexGrid& grid = Grid();
    for (int r = 1; r < grid.Rows() && r < static_cast<int>(rows.size()); ++r)
        for (int c = 1; c < st::MemberColumnCount && c < grid.Cols(); ++c) {
            if (c == st::ColRatio) continue;
            if (S(grid.TextMatrix(r, c)) != zentil::NoSpc(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]))
                return false;
        }
    return true;
}

void DesListS::CmdDisp_Click()
{
    if (!ui::ResultsOfferedForDesign()) return;
    st::PrintSteelCombinedForces(m_design);
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "5");
    ShowResultText();
}

void DesListS::cmdKakunin_Click()
{
    if (!ui::DesignListingOffered(st::SteelListingFileName)) return;
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "3");
    ShowResultText();
}

void DesListS::cmdPrint_Click()
{
    if (!ui::DesignListingOffered(st::SteelListingFileName)) return;
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "3");
    ShowPrintPreview();
    // The preview makes itself, then the main window, the drawing's opener;
    // the list is the active window again when it closes.
    if (m_active && !Unloaded()) drawing::ViewOpener = Name();
}

// --- Closing ----------------------------------------------------------------------------

bool DesListS::CloseForm()
{
    Guarded(this, [&] {
        if (CurrentEditBox()->hasFocus()) Grid().setFocus();
        if (InputBox->isVisible()) CommitEdit();
    });
    return true;
}

void DesListS::closeEvent(QCloseEvent* event)
{
    // The close box, and the program closing the list, leave the wizard like
    // 終了: the rows typed since the last save are kept, or the list stays
    // open after saying why. Once the model the rows belong to is no longer
    // the open one, they are never written for another.
    if (!m_leaving && !Unloaded() && !QCoreApplication::closingDown()) {
        bool stay = false;
        Guarded(this, [&] {
            stay = true;
            if (m_leave.ModelStillOpen() && !KeepEdits(korvel::forms::CloseAgainNote())) return;
            stay = false;
            m_leaving = true;
            m_opener.SetTag("END");
        });
        if (stay) {
            event->ignore();
            return;
        }
    }
    InpGridTemplate::closeEvent(event);
}

void DesListS::Form_Unload()
{
    ui::LastWorkAreaPlace(Name()) = core::FormFrame(*this).pos();
    core::SetActiveInputForm(nullptr);
    if (ui::InputModelViewRegistered()) ui::TheInputModelView().SetMouseInputTarget();
    if (ui::InputFormHostRegistered()) ui::TheInputFormHost().MemberListUnloaded();
    FinishUnload();
}

}  // namespace korvel::design::steel::forms

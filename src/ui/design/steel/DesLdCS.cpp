/*
 * Runs the wizard page on which the load-combination factors and the face-stress flag of each load
 * case are entered, in two grids that work on m_design.SteelCond. The constructor adds the menu
 * and the face-stress frame to the template's form; Form_Activate then fills both grids from the
 * record. OK_Click passes the grids one after the other through the shared core::KeywordRecords
 * list, so the factors must be copied out before the flags are collected. After that it writes the
 * combination file. The page reports through the opener's Tag: "ON" for stored, "BACK" for the
 * previous page, "END" for leaving.
 */
#include "ui/design/steel/DesLdCS.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/interfaces.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "design/steel/combination_file.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/strconv.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/design/common/beside_results.h"
#include "ui/input/input_form_font.h"

namespace core = korvel::core;
namespace steel = korvel::steel;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;

namespace {

// The two numbers are subscripts into Frame, InputGrid, InputEditBoxes and EditTyping, and they go
// to the template as its grid number. Changing one moves the grid's place in those arrays.
constexpr int CombinationGrid = 2;
constexpr int FaceGrid = 0;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The two-digit load-case and row numbers: 01, 02 ... 20.
std::string TwoDigits(int i) {
    // Two zeros in front, then the last two characters: 7 becomes "007" and then "07", 12 becomes
    // "0012" and then "12".
    const std::string digits = "00" + korvel::zentil::NoSpc(korvel::numtext::ShortForm(i));
    return digits.substr(digits.size() - 2);
}

// The grid's format string: the column-0 header, then "LOCN" and the case
// number widened by three blanks, every column right-aligned.
QString FormatString(const std::string& firstHeader, int cases) {
    // For two cases and the header "A" this gives ">A|>LOCN01   |>LOCN02   ", one section per
    // column including column 0.
    std::string format = ">" + firstHeader;
    for (int j = 1; j <= cases; ++j) format += "|>LOCN" + TwoDigits(j) + "   ";
    return Q(format);
}

// Entry 0 is a placeholder, so that a caption's index equals its menu number in mnuEditItem.
const char* const kMainEditItems[] = {"",           "切り取り(&T)", "ｺﾋﾟｰ(&C)", "貼り付け(&P)", "-",
                                      "行挿入(&I)", "行削除(&D)",   "-",        "加算",         "一括代入"};

}  // namespace

DesLdCS::DesLdCS(korvel::forms::OpenerTag& opener, korvel::steel::SteelDesign& design, QWidget* parent)
    : InpGridTemplate("DesLdCS", {"荷重組み合わせ係数の設定", "荷重の組み合わせ", "次へ", 8850, CombinationGrid, CombinationGrid},
                      parent),
      m_opener(opener),
      m_design(design)
{
    // Keeps the form a window of its own even when it is given a parent.
    setWindowFlag(Qt::Window, true);
    const ui::Twips tw(*this);
    cmdOK = OK;
    cmdCancel = CANCEL;
    cmdCancel->setText("戻る");
    cmdCancel->resize(cmdOK->size());
    cmdEnd = new QPushButton("終了", this);
    cmdEnd->setObjectName("cmdEnd");
    cmdEnd->resize(cmdOK->size());
    connect(cmdEnd, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { cmdEnd_Click(); }); });

    // The form's own menu bar: cut, copy, paste, insert and delete combination.
    MenuBar = new QMenuBar(this);
    mnuEdit = MenuBar->addMenu("編集(&E)");
    mnuEdit->setObjectName("mnuEdit");
    mnuEditItem.assign(10, nullptr);
    // Items 5 and 6 are renamed to speak of combinations but keep the words 挿入 and 削除, by which
    // mnuEditItem_Click recognises them. Items 7 to 9, a separator and the two bulk commands,
    // exist but stay hidden.
    for (int i = 1; i <= 9; ++i) {
        std::string caption = kMainEditItems[i];
        if (i == 5) caption = "組み合わせ挿入";
        if (i == 6) caption = "組み合わせ削除";
        QAction* item = mnuEdit->addAction(Q(caption));
        if (caption == "-") item->setSeparator(true);
        item->setVisible(i < 7);
        connect(item, &QAction::triggered, this, [this, i] { korvel::Guarded(this, [&] { mnuEditItem_Click(i); }); });
        mnuEditItem[static_cast<std::size_t>(i)] = item;
    }
    // Measured after the menu has been added, so the hint includes it. The combination frame
    // starts right below the bar.
    const int menuHeight = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, tw.X(8850), menuHeight);
    Frame[CombinationGrid]->move(0, menuHeight);

    // The face-stress frame with its edit line, grid and instruction line.
    auto* faceFrame = new QGroupBox("フェース応力を採用する荷重ケースの指定", this);
    faceFrame->setObjectName("Frame0");
    Frame[FaceGrid] = faceFrame;
    auto* faceBox = new QLineEdit(faceFrame);
    faceBox->setObjectName("InputEditBox0");
    faceBox->setGeometry(tw.X(120), tw.Y(240), tw.X(3000), tw.Y(270));
    // Disabled until its grid gets the focus; InputGrid_GotFocus then swaps the two edit lines.
    faceBox->setEnabled(false);
    InputEditBoxes[FaceGrid] = faceBox;
    auto* faceGrid = new FlexGrid(faceFrame);
    faceGrid->setObjectName("InputGrid0");
    faceGrid->move(tw.X(120), tw.Y(480));
    InputGrid[FaceGrid] = faceGrid;
    Label1 = new QLabel("採用する場合は、その荷重ｹｰｽ欄に１を入力してください。", faceFrame);
    Label1->setObjectName("Label1");
    // Connected by number, so the grid, frame and edit line are entered in their arrays first.
    ConnectGrid(FaceGrid);
    ConnectEditBox(faceBox);

    // Called from this constructor's body, where virtual functions already resolve to this class's
    // overrides.
    Form_Load();
    SetUpFaceGrid();
    setWindowTitle("荷重組み合わせ係数の設定");
    CurrentGrid = CombinationGrid;
}

// One column per load case of the model and column 0 for the row header, so case j sits in column
// j throughout this class.
void DesLdCS::SetColumns()
{
    const int cases = core::CurrentModel.LoadCaseCount;
    FlexGrid& grid = *InputGrid[CombinationGrid];
    grid.setCols(cases + 1);
    grid.setFormatString(FormatString("組合せｹｰｽ ", cases));
}

void DesLdCS::SetUpFaceGrid()
{
    const int cases = core::CurrentModel.LoadCaseCount;
    FlexGrid& grid = *InputGrid[FaceGrid];
    // One header row and one data row: a case has a single flag, whatever combinations it appears
    // in.
    grid.setRows(2);
    grid.setCols(cases + 1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setFormatString(FormatString("          ", cases));
    grid.setTextMatrix(1, 0, "ﾌｪｰｽ応力 ");
    // Follows the format string, which right-aligns the columns; done earlier, the centring of the
    // header cells could be overridden by it.
    for (int c = grid.Cols() - 1; c >= 0; --c) grid.gridModel()->setCellAlignment(0, c, Qt::AlignCenter);
    const ui::Twips tw(*this);
    // Two rows and the instruction line below them.
    grid.resize(grid.width(), 2 * grid.RowHeight(0) + 2 * grid.frameWidth());
    Label1->adjustSize();
    // The height is built up from the grid, a gap of 60 twips, the instruction line and a margin
    // of 120. Form_Resize later changes the width but relies on this height.
    Frame[FaceGrid]->resize(tw.X(8000), grid.y() + grid.height() + tw.Y(60) + Label1->height() + tw.Y(120));
    Label1->move(tw.X(120), grid.y() + grid.height() + tw.Y(60));
}

std::optional<ui::RowProblem> DesLdCS::CheckRow(const std::vector<std::string>&) const
{
    return std::nullopt;  // rows are checked by ValidateRow with their grid
}

ui::ColumnRule DesLdCS::ColumnRuleOf(int grid, int) const
{
    if (grid == FaceGrid) return {"0", 1};
    return {"0.-", 5};
}

std::string DesLdCS::RowHeaderText(std::int32_t row) const
{
    return TwoDigits(row);
}

// Loads into the design record, not into the grids; FillGridFromSteelCond carries the values over
// when the form is activated.
void DesLdCS::ReadWorkFile()
{
    steel::LoadSteelCombinations(m_design.SteelCond, core::CurrentModel.LoadCaseCount);
}

// --- Showing and activation ---------------------------------------------------------

void DesLdCS::Form_FirstShow()
{
    const ui::Twips tw(*this);
    resize(tw.X(8850), tw.Y(6315));
    // Form_Resize stops early until the layout is marked ready, so the first real layout is the
    // direct call after this line.
    SetLayoutReady();
    Form_Resize();
    korvel::zentil::CenterForm(*this);
    // Queued instead of called, so activation runs from the event loop once the showing has
    // finished.
    QTimer::singleShot(0, this, [this] { korvel::Guarded(this, [&] { Form_Activate(); }); });
}

void DesLdCS::Form_Activate()
{
    // The opener marks a fresh start with "Init". The Tag is cleared at the end, so a later
    // activation does not fill the grids again over what the user has typed.
    if (Tag() != "Init") return;
    core::SetActiveInputForm(this);
    FillGridFromSteelCond();
    CurrentGrid = CombinationGrid;
    FlexGrid& grid = *InputGrid[CombinationGrid];
    // Starts in the first factor. The row-change and focus handlers are called directly, so the
    // edit line shows that cell even if moving there raises no event.
    grid.setCol(1);
    grid.setRow(1);
    InputGrid_RowColChange(CombinationGrid);
    grid.setFocus();
    InputGrid_GotFocus(CombinationGrid);
    SetTag("");
}

void DesLdCS::FillGridFromSteelCond()
{
    const steel::SteelCondRec& c = m_design.SteelCond;
    FlexGrid& combinations = *InputGrid[CombinationGrid];
    FlexGrid& faces = *InputGrid[FaceGrid];
    const int cols = combinations.Cols();
    // Bounded by the stored combinations and by the grid's data rows: 25 combinations in a grid of
    // 20 data rows fill 20. The columns are bounded likewise by NLoad and the grid, so a record
    // made for another number of cases does not run past the edge.
    const int rows = std::min<int>(c.NEND, combinations.Rows() - 1);
    for (int k = 1; k <= rows; ++k)
        for (int j = 1; j <= c.NLoad && j < cols; ++j)
            combinations.setTextMatrix(
                k, j, Q(korvel::zentil::NoSpc(korvel::numtext::ShortForm(c.Factor.At(std::size_t(k), std::size_t(j))))));
    for (int j = 1; j <= c.NLoad && j < faces.Cols(); ++j)
        faces.setTextMatrix(1, j, Q(korvel::zentil::NoSpc(korvel::numtext::ShortForm(steel::Item(c.FaceFlag, std::size_t(j))))));
}

// --- Checking and storing -------------------------------------------------------------

bool DesLdCS::ValidateRow(int g, int row)
{
    FlexGrid& grid = *InputGrid[static_cast<std::size_t>(g)];
    if (row <= 0) row = grid.Row();
    for (int c = 1; c < grid.Cols(); ++c) {
        const std::string text = korvel::zentil::NoSpc(S(grid.TextMatrix(row, c)));
        std::string message;
        // A flag may be blank, 0 or 1, judged by its value and not by its spelling. A blank passes
        // in both grids, and GridToRecords turns it into "0".
        if (g == FaceGrid) {
            const bool flag = text.empty() || (korvel::numtext::IsCompleteNumber(text) &&
                                                (korvel::numtext::Val(text) == 0 || korvel::numtext::Val(text) == 1));
            if (!flag) message = "フェース応力を採用しない＝０、する＝１";
        } else if (!text.empty() && !korvel::numtext::IsCompleteNumber(text)) {
            message = "荷重組み合わせ係数は数値で入力してください";
        }
        if (message.empty()) continue;
        ui::MsgBox(message + "！！！", ui::Buttons::Ok, S(windowTitle()));
        // Both grids share this check, so the current grid has to be switched to the one with the
        // bad cell before the cursor moves.
        CurrentGrid = static_cast<std::int16_t>(g);
        grid.setRow(row);
        grid.setCol(c);
        raise();
        grid.setFocus();
        return false;
    }
    return true;
}

// Turns a grid into records 1 to n of the shared list, discarding what the list held. A blank grid
// succeeds with a count of 0; a row that fails its check ends the run with false, and the list
// must not be used then.
bool DesLdCS::GridToRecords(int g)
{
    core::KeywordRecordCount = 0;
    // Element 0 is a filler, so record k belongs to grid row k.
    core::KeywordRecords.assign(1, core::KeywordRecord{});
    const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(g)];
    int last = 0;
    // Finds the last row holding any text. Blank rows above it still count: with rows 1 and 3
    // filled, three records result and the second is all zeros, which keeps the combination
    // numbers as the user sees them.
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c)
            if (!korvel::zentil::NoSpc(S(grid.TextMatrix(r, c))).empty()) last = r;
    const std::string key = core::KeywordKey(core::KeywordOfForm(Name()));
    for (int r = 1; r <= last; ++r) {
        if (!ValidateRow(g, r)) return false;
        core::KeywordRecord record;
        record.Key = key;
        record.Count = static_cast<std::int16_t>(grid.Cols() - 1);
        // Sized by the column count, so field c belongs to column c and field 0 stays unused.
        record.Fields.assign(static_cast<std::size_t>(grid.Cols()), core::KeywordField{});
        for (int c = 1; c < grid.Cols(); ++c) {
            const std::string text = korvel::zentil::NoSpc(S(grid.TextMatrix(r, c)));
            record.Fields[static_cast<std::size_t>(c)] = text.empty() ? std::string("0") : text;
        }
        core::KeywordRecordCount += 1;
        core::StoreKeywordRecord(core::KeywordRecordCount, record, 0);
    }
    return true;
}

namespace {

// A field past the end of the record, or one that holds no text, reads as 0.
double FieldValue(const core::KeywordRecord& record, int j) {
    if (j >= static_cast<int>(record.Fields.size())) return 0;
    const auto* text = std::get_if<std::string>(&record.Fields[static_cast<std::size_t>(j)]);
    return text ? korvel::numtext::Val(*text) : 0;
}

}  // namespace

void DesLdCS::OK_Click()
{
    // Text still in the edit line has to reach its cell before the grids are read.
    CommitEdit();
    if (!GridToRecords(CombinationGrid)) return;
    if (core::KeywordRecordCount == 0) {
        ui::MsgBox("荷重の組み合わせが入力されていません！！！", ui::Buttons::Ok, S(windowTitle()));
        InputGrid[CombinationGrid]->setFocus();
        return;
    }
    // The combinations are design data beside the model, not model input:
    // the model stays as unedited as it was.
    steel::SteelCondRec& cond = m_design.SteelCond;
    const int cases = InputGrid[CombinationGrid]->Cols() - 1;
    const int count = core::KeywordRecordCount;
    cond.NEND = static_cast<std::int16_t>(count);
    cond.NLoad = static_cast<std::int16_t>(cases);
    // One larger in both directions because combinations and cases count from 1: 3 combinations of
    // 4 cases need 4 by 5.
    cond.Factor.Resize(static_cast<std::size_t>(count) + 1, static_cast<std::size_t>(cases) + 1, 0.0);
    for (int k = 1; k <= count; ++k)
        for (int j = 1; j <= cases; ++j)
            cond.Factor.At(std::size_t(k), std::size_t(j)) =
                FieldValue(core::KeywordRecords[static_cast<std::size_t>(k)], j);
    // This second run empties KeywordRecords and fills it with flags, so it has to come after the
    // factors have been copied out above.
    if (!GridToRecords(FaceGrid)) return;
    // Starts with every flag off, which is also the result when the face grid is blank and yields
    // no record.
    cond.FaceFlag.assign(static_cast<std::size_t>(cases) + 1, 0);
    if (core::KeywordRecordCount >= 1)
        for (int j = 1; j <= cases; ++j)
            cond.FaceFlag[std::size_t(j)] =
                static_cast<std::int16_t>(std::lround(FieldValue(core::KeywordRecords[1], j)));
    // If writing fails, the page stays open without an answer, and the user can press the button
    // again.
    try {
        steel::WriteSteelCombinations(m_design.SteelCond);
    } catch (const korvel::KorvelError&) {
        ui::MsgBox("荷重組み合わせファイルを保存できませんでした\n" + steel::SteelCombinationFilePath().string(),
                   ui::Buttons::Ok, S(windowTitle()));
        return;
    }
    // Stored, the combinations outlive the work folder, whether or not a
    // design run follows.
    ui::KeepBesideResults(steel::SteelCombinationFilePath(), S(windowTitle()));
    Answer("ON");
}

void DesLdCS::CANCEL_Click()
{
    Answer("BACK");
}

void DesLdCS::cmdEnd_Click()
{
    Answer("END");
}

// The Tag is set before the form unloads, so the answer is in place when the opener regains
// control.
void DesLdCS::Answer(const std::string& tag)
{
    m_opener.SetTag(tag);
    Unload();
}

bool DesLdCS::CloseForm()
{
    // The close box leaves the wizard without storing anything.
    m_opener.SetTag("END");
    return true;
}

void DesLdCS::Form_Unload()
{
    // Withdraws the global pointer only while it still points here; another form that has become
    // active in the meantime keeps its place.
    if (core::ActiveInputForm() == this) core::SetActiveInputForm(nullptr);
    FinishUnload();
}

// --- Focus, menu and editing --------------------------------------------------------------

void DesLdCS::InputGrid_GotFocus(int Index)
{
    InpGridTemplate::InputGrid_GotFocus(Index);
    const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    QLineEdit* own = InputEditBoxes[static_cast<std::size_t>(Index)];
    QLineEdit* other = InputEditBoxes[static_cast<std::size_t>(Index == FaceGrid ? CombinationGrid : FaceGrid)];
    if (grid.Row() > 0 && grid.Col() > 0) {
        // EditTyping is lowered while code loads the cell's text into the edit line, which sets
        // this change apart from typing by the user, and is raised again at once.
        EditTyping[static_cast<std::size_t>(Index)] = false;
        own->setText(grid.TextMatrix(grid.Row(), grid.Col()));
        EditTyping[static_cast<std::size_t>(Index)] = true;
    }
    own->setEnabled(true);
    // One edit line is live at a time, the one above the focused grid, so typed text cannot go to
    // the wrong grid.
    other->setEnabled(false);
    // Inserting and deleting make no sense for the face grid with its single data row.
    mnuEditItem[5]->setEnabled(Index != FaceGrid);
    mnuEditItem[6]->setEnabled(Index != FaceGrid);
}

void DesLdCS::PopupEditMenu(const QPoint& at)
{
    // The context menu is the menu bar's own edit menu, so both show the same captions and enabled
    // states. popup() returns at once, and the choice arrives later through mnuEditItem_Click.
    mnuEdit->popup(at);
}

// Picks the command by words in the caption, not by the index, so a renamed caption must keep its
// key word.
void DesLdCS::mnuEditItem_Click(int index)
{
    // The copy item's caption is in half-width kana but is looked up below as full-width コピー, so
    // the text is converted before the comparison.
    const std::string caption = korvel::StrConvText(S(mnuEditItem[static_cast<std::size_t>(index)]->text()), 4);
    core::InputForm* form = core::ActiveInputForm();
    // The commands go to the input form that is active, or to this one if none is. An active form
    // without edit commands makes the click do nothing.
    core::InputEditCommands* commands = form != nullptr ? form->EditCommands() : this;
    if (commands == nullptr) return;
    const auto has = [&caption](const char* part) { return caption.find(part) != std::string::npos; };
    if (has("切り取り")) commands->mnuCut_Click();
    if (has("コピー")) commands->mnuCopy_Click();
    if (has("貼り付け")) commands->mnuPaste_Click();
    if (has("挿入") || has("追加")) commands->mnuAddLine_Click();
    if (has("削除")) commands->mnuDelLine_Click();
    if (has("加算")) commands->mnuAdd_Click();
    if (has("一括代入")) commands->mnuInp_Click();
}

void DesLdCS::mnuAddLine_Click()
{
    // The rows below the current one move down by one; the last one's
    // contents are dropped and the grid keeps its 20 rows.
    korvel::Guarded(this, [&] {
        // Stores the pending edit first, while its row still has its old number.
        CommitEdit();
        FlexGrid& grid = CurrentInputGrid();
        const int r0 = grid.Row();
        if (r0 < 1) return;
        // Works from the bottom up, so a row is copied before it is overwritten. With 20 data rows
        // and the cursor on 3, row 19 goes to 20, then 18 to 19, down to 3 to 4; row 3 is then
        // blanked.
        for (int r = grid.Rows() - 2; r >= r0; --r)
            for (int c = 1; c < grid.Cols(); ++c) grid.setTextMatrix(r + 1, c, grid.TextMatrix(r, c));
        for (int c = 1; c < grid.Cols(); ++c) grid.setTextMatrix(r0, c, QString());
        // The loops start at column 1 and leave the row headers alone, so the numbering is set
        // anew here.
        RenumberRows(1, 0);
        grid.setFocus();
    });
}

// --- Layout -------------------------------------------------------------------------------

void DesLdCS::Form_Resize()
{
    if (isMinimized()) return;
    CommitEdit();
    // Parks the two helper widgets just outside the lower right corner, where they exist without
    // being seen. This has to follow each new size, even before the layout is ready.
    InputBox->move(width() + 1, height() + 1);
    DummyFocus->move(width() + 1, height() + 1);
    if (!LayoutReady()) return;
    const ui::Twips tw(*this);
    QGroupBox* top = Frame[CombinationGrid];
    QGroupBox* face = Frame[FaceGrid];
    FlexGrid& grid = *InputGrid[CombinationGrid];
    FlexGrid& faceGrid = *InputGrid[FaceGrid];
    MenuBar->resize(width(), MenuBar->height());

    const int frameWidth = width() - top->x();
    // The combination frame gets the height left over by the button row, the face frame and two
    // gaps. In a window too small for that the result is not positive, and the old height stays.
    const int frameHeight = height() - top->y() - cmdOK->height() - tw.Y(100) - face->height() - tw.Y(100);
    if (frameWidth > 0) top->resize(frameWidth, top->height());
    if (frameHeight > 0) top->resize(top->width(), frameHeight);
    face->resize(top->width(), face->height());

    int needed = 2 * grid.frameWidth() + 23;
    for (int c = 0; c < grid.Cols(); ++c) needed += grid.ColWidth(c);
    const int available = top->width() - grid.x();
    // The grid is as wide as its columns need but no wider than its frame; beyond that it has to
    // scroll.
    const int gridWidth = available > needed ? needed : available;
    if (gridWidth > 0) grid.resize(gridWidth, grid.height());
    const int rowHeight = grid.RowHeight(0);
    const int room = top->height() - grid.y() - 10;
    // Cuts the height to whole rows: with 250 pixels of room and rows of 24, 250 / 24 gives 10
    // rows, so 240 plus the borders. The integer division must come first.
    if (room > 0 && rowHeight > 0) grid.resize(grid.width(), room / rowHeight * rowHeight + 2 * grid.frameWidth());
    // The face grid and both edit lines copy the width just settled, which keeps the case columns
    // of the two grids under each other.
    faceGrid.resize(grid.width(), faceGrid.height());
    InputEditBoxes[CombinationGrid]->resize(grid.width(), InputEditBoxes[CombinationGrid]->height());
    InputEditBoxes[FaceGrid]->resize(faceGrid.width(), InputEditBoxes[FaceGrid]->height());

    // Placed from the frame's final height, so this must come after the resizing above; the
    // buttons in turn hang on the face frame.
    face->move(face->x(), top->y() + top->height() + tw.Y(50));
    const int buttonTop = face->y() + face->height() + tw.Y(50);
    // The buttons are set from right to left, each measured from its right-hand neighbour, which
    // must therefore have been moved before it.
    cmdEnd->move(top->x() + top->width() - cmdEnd->width(), buttonTop);
    cmdOK->move(cmdEnd->x() - tw.X(50) - cmdOK->width(), buttonTop);
    cmdCancel->move(cmdOK->x() - tw.X(50) - cmdCancel->width(), buttonTop);
}

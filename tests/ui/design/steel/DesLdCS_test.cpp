// The steel load-combination form shown alone: its grids, 次へ / 戻る / 終了
// with the answer left in the opener's tag, the checks of the cells, the
// typing limits of each grid, the combination insert and the layout.
#include "ui/design/steel/DesLdCS.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/forms/opener_tag.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "design/steel/combination_file.h"
#include "design/steel/steel_records.h"
#include "platform/qt/flex_grid.h"
#include "platform/ui_port.h"
#include "ui/input/input_form_font.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesLdCS_test {

using korvel::platform::FlexGrid;
namespace core = korvel::core;
namespace steel = korvel::steel;
namespace ui = korvel::ui;
namespace fs = std::filesystem;

namespace {

// The steel design the dialog is handed.
steel::SteelDesign TestSteel;

// Gives each test its own folder, model globals and opener tag, and the helpers that drive the
// form. A test sets the load-case count and the stored file first, then calls Open, because the
// form takes its columns and cells from them when it opens.
class DesLdCSTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so two different tests never share a
        // stored file.
        m_folder = fs::temp_directory_path() /
                   ("korvel_desldcs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was aborted may have left its folder behind; a stale DSN.S1 would be shown in
        // place of the defaults.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "AN");
        m_savedFolder = core::AnalysisWorkFolder;
        m_savedCases = core::CurrentModel.LoadCaseCount;
        core::AnalysisWorkFolder = (m_folder / "AN").string() + "/";
        // Three load cases make four grid columns, as column 0 holds the row label. A test that
        // wants another count must change this before Open.
        core::CurrentModel.LoadCaseCount = 3;
        core::InputSaved = 0;
        TestSteel.SteelCond = steel::SteelCondRec{};
    }
    void TearDown() override {
        // The pointer is null if the form has already been destroyed, so a form is deleted once at
        // most. It goes before the globals it was opened with are put back.
        if (form) delete form;
        Settle();
        core::AnalysisWorkFolder = m_savedFolder;
        core::CurrentModel.LoadCaseCount = m_savedCases;
        core::InputSaved = 0;
        TestSteel.SteelCond = steel::SteelCondRec{};
        fs::remove_all(m_folder);
    }
    static void Settle() {
        QApplication::processEvents();
        // processEvents does not deliver DeferredDelete events by itself, so they are sent
        // explicitly. Without this, a form released through deleteLater would still exist and the
        // QPointer would not yet be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    void Open() {
        // Emptied so that "" after a click means the form gave no answer, not that an earlier
        // answer is still there.
        tag.clear();
        form = new DesLdCS(opener, TestSteel);
        form->show();
        Settle();
        QApplication::processEvents();
    }
    // Index 2 is the combination grid and index 0 the face grid. Frame and InputEditBoxes use the
    // same two indexes for the same halves of the form.
    FlexGrid& Combinations() const { return *form->InputGrid[2]; }
    FlexGrid& Faces() const { return *form->InputGrid[0]; }
    // The first entry goes to column 1, since column 0 is the row label. A list shorter than the
    // row leaves the remaining columns as they were: {"7"} changes column 1 only.
    static void SetRow(FlexGrid& grid, int row, const std::vector<QString>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) grid.setTextMatrix(row, static_cast<int>(i) + 1, cells[i]);
    }
    static void ClearGrid(FlexGrid& grid) {
        // Starts at row 1 and column 1, so the headings and row labels survive.
        for (int r = 1; r < grid.Rows(); ++r)
            for (int c = 1; c < grid.Cols(); ++c) grid.setTextMatrix(r, c, QString());
    }
    static void GoTo(FlexGrid& grid, int row, int col) {
        // Focus comes first because it decides which edit line and menu items are enabled; the
        // cell is chosen afterwards, and the events are run so the form has followed before the
        // test goes on.
        grid.setFocus();
        grid.setCol(col);
        grid.setRow(row);
        QApplication::processEvents();
    }
    static void Type(const QString& text) {
        // The focused widget is looked up again for each character: when the first key starts an
        // edit elsewhere, the rest of the text follows the focus there.
        for (const QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
    fs::path File() const { return m_folder / "AN" / "DSN.S1"; }
    std::string Get() const { return korvel::testsupport::ReadBytes(File()); }
    // Binary mode keeps the \r\n pairs exactly as given. The stream is a temporary, so the file is
    // flushed and closed when the statement ends, before a form can read it.
    void Put(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
    // A form that has left counts as closed whether it was destroyed or merely hidden.
    bool Closed() const { return form.isNull() || !form->isVisible(); }
    // Ends the open edit as Enter does and leaves the grid focused.
    void CommitAndFocusGrid() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter has moved the current cell on to the right, so the grid is set back to (3, 1),
        // where the edit was made.
        GoTo(Combinations(), 3, 1);
    }

    // Must stay declared before opener, which is built on it: members are initialised in the order
    // of declaration.
    std::string tag;
    korvel::forms::TextOpenerTag opener{tag};
    QPointer<DesLdCS> form;
    fs::path m_folder;
    std::string m_savedFolder;
    int m_savedCases = 0;
};

}  // namespace

// With no stored file, combination 1 and the face row open with zeros while the later combinations
// stay blank. Opening alone must neither show a message nor create the file.
TEST_F(DesLdCSTest, OpensWithItsHeadersDefaultsAndOwnMenu)
{
    ui::ScriptedUiPort port;
    Open();
    EXPECT_EQ(form->windowTitle(), "荷重組み合わせ係数の設定");
    FlexGrid& g = Combinations();
    // Three load cases plus the label column; below, twenty combinations plus the heading row.
    // These are assertions that stop the test, since the cell reads that follow depend on the
    // size.
    ASSERT_EQ(g.Cols(), 4);
    ASSERT_EQ(g.Rows(), 21);
    EXPECT_EQ(g.TextMatrix(0, 0), "組合せｹｰｽ ");
    EXPECT_EQ(g.TextMatrix(0, 1).trimmed(), "LOCN01");
    EXPECT_EQ(g.TextMatrix(0, 3).trimmed(), "LOCN03");
    EXPECT_EQ(g.TextMatrix(1, 0), "01");
    EXPECT_EQ(g.TextMatrix(20, 0), "20");
    FlexGrid& f = Faces();
    ASSERT_EQ(f.Cols(), 4);
    ASSERT_EQ(f.Rows(), 2);
    EXPECT_EQ(f.TextMatrix(0, 0), "          ");
    EXPECT_EQ(f.TextMatrix(0, 2).trimmed(), "LOCN02");
    EXPECT_EQ(f.TextMatrix(1, 0), "ﾌｪｰｽ応力 ");
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(g.TextMatrix(1, c), "0");
        EXPECT_EQ(g.TextMatrix(2, c), "");
        EXPECT_EQ(f.TextMatrix(1, c), "0");
    }
    EXPECT_EQ(form->Frame[2]->title(), "荷重の組み合わせ");
    EXPECT_EQ(form->Frame[0]->title(), "フェース応力を採用する荷重ケースの指定");
    EXPECT_EQ(form->Label1->text(), "採用する場合は、その荷重ｹｰｽ欄に１を入力してください。");
    EXPECT_EQ(form->cmdCancel->text(), "戻る");
    EXPECT_EQ(form->cmdOK->text(), "次へ");
    EXPECT_EQ(form->cmdEnd->text(), "終了");

    std::vector<std::string> shown;
    for (QAction* a : form->mnuEdit->actions()) {
        // The menu also holds hidden actions, so only the visible ones are compared.
        if (!a->isVisible()) continue;
        shown.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"切り取り(&T)", "ｺﾋﾟｰ(&C)", "貼り付け(&P)", "-", "組み合わせ挿入",
                                                "組み合わせ削除"}));
    // The combination grid is current: its edit line shows cell (1, 1).
    EXPECT_EQ(form->InputEditBoxes[2]->text(), "0");
    EXPECT_TRUE(form->InputEditBoxes[2]->isEnabled());
    EXPECT_FALSE(form->InputEditBoxes[0]->isEnabled());
    EXPECT_TRUE(form->mnuEditItem[5]->isEnabled());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(fs::exists(File()));
}

// The file holds a heading line, the number of load cases, the number of combinations, one face
// flag per case, then the factors case by case. Here 1 and .5 are case 1 in combinations 1 and 2,
// and -.25 and 1 are case 2, so -.25 appears at row 1, column 2.
TEST_F(DesLdCSTest, ShowsTheStoredCombinationsInShortForm)
{
    Put("00002\r\n 3 \r\n 2 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n .5 \r\n-.25 \r\n 1 \r\n 1E-05 \r\n 0 \r\n");
    ui::ScriptedUiPort port;
    Open();
    FlexGrid& g = Combinations();
    EXPECT_EQ(g.TextMatrix(1, 1), "1");
    EXPECT_EQ(g.TextMatrix(2, 1), "0.5");
    EXPECT_EQ(g.TextMatrix(1, 2), "-0.25");
    EXPECT_EQ(g.TextMatrix(2, 3), "0");
    // The file counts two combinations, so row 3 is blank and not zero.
    EXPECT_EQ(g.TextMatrix(3, 1), "");
    EXPECT_EQ(Faces().TextMatrix(1, 1), "1");
    EXPECT_EQ(Faces().TextMatrix(1, 2), "0");
    EXPECT_EQ(Faces().TextMatrix(1, 3), "1");
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(DesLdCSTest, NextStoresTheRowsUpToTheLastFilledOne)
{
    ui::ScriptedUiPort port;
    Open();
    FlexGrid& g = Combinations();
    ClearGrid(g);
    SetRow(g, 1, {"1", "1", ""});
    // Row 2 is left blank on purpose. The last filled row sets the count, so three combinations
    // are stored and the gap becomes a row of zeros.
    SetRow(g, 3, {"", "1", ""});  // no factor for case 1: still taken
    SetRow(Faces(), 1, {"", "1", "0"});
    form->cmdOK->click();
    Settle();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(tag, "ON");
    EXPECT_EQ(core::InputSaved, 0) << "design data do not make the model edited";
    EXPECT_TRUE(Closed());
    const steel::SteelCondRec& c = TestSteel.SteelCond;
    EXPECT_EQ(c.NLoad, 3);
    EXPECT_EQ(c.NEND, 3);
    EXPECT_EQ(c.Factor.At(1, 1), 1.0);
    EXPECT_EQ(c.Factor.At(1, 2), 1.0);
    EXPECT_EQ(c.Factor.At(2, 2), 0.0);
    EXPECT_EQ(c.Factor.At(3, 1), 0.0);
    EXPECT_EQ(c.Factor.At(3, 2), 1.0);
    EXPECT_EQ(c.FaceFlag[1], 0);
    EXPECT_EQ(c.FaceFlag[2], 1);
    EXPECT_EQ(c.FaceFlag[3], 0);
    // Case by case: case 1 in combinations 1..3, then case 2, then case 3.
    EXPECT_EQ(Get(), "00002\r\n 3 \r\n 3 \r\n 0 \r\n 1 \r\n 0 \r\n"
                     " 1 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");

    // The next opening shows the file again.
    delete form;
    Settle();
    // The record is blanked so that what the second opening shows cannot come from the values left
    // in memory.
    TestSteel.SteelCond = steel::SteelCondRec{};
    Open();
    EXPECT_EQ(Combinations().TextMatrix(3, 2), "1");
    EXPECT_EQ(Combinations().TextMatrix(4, 2), "");
    EXPECT_EQ(Faces().TextMatrix(1, 2), "1");
}

// Each case spoils one cell and expects one message, the grid placed on that cell, the form still
// open, no answer in the tag and the file unchanged byte for byte.
TEST_F(DesLdCSTest, NextRefusesBadCellsAndKeepsTheFile)
{
    struct Case {
        const char* name;
        int grid;
        QString cell;
        const char* message;
    };
    const Case cases[] = {
        {"face 2", 0, "2", "フェース応力を採用しない＝０、する＝１！！！"},
        {"face 0.5", 0, "0.5", "フェース応力を採用しない＝０、する＝１！！！"},
        {"face minus", 0, "-", "フェース応力を採用しない＝０、する＝１！！！"},
        {"factor 1-2", 2, "1-2", "荷重組み合わせ係数は数値で入力してください！！！"},
        {"factor letters", 2, "1e", "荷重組み合わせ係数は数値で入力してください！！！"},
    };
    const std::string before = "00002\r\n 3 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 2 \r\n 2 \r\n 2 \r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(before);
        ui::ScriptedUiPort port;
        // One answer is queued for the one message box the case is expected to raise.
        port.Queue(ui::Answer::Ok);
        Open();
        FlexGrid& g = *form->InputGrid[static_cast<std::size_t>(c.grid)];
        // The text is set directly, since typing would not let most of these values through.
        // Column 2 is used because the grid opens on (1, 1), so the check of the current cell
        // shows that the form moved there.
        g.setTextMatrix(1, 2, c.cell);
        form->cmdOK->click();
        Settle();
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, c.message);
        EXPECT_EQ(port.messages[0].title, "荷重組み合わせ係数の設定");
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 2);
        EXPECT_FALSE(Closed());
        EXPECT_EQ(tag, "");
        EXPECT_EQ(Get(), before);
        // The form must go before the next pass puts the file back and opens a new one.
        delete form;
        Settle();
    }
}

TEST_F(DesLdCSTest, NextTakesAFaceFlagOfOnePointZeroAndRefusesAnEmptyGrid)
{
    {
        ui::ScriptedUiPort port;
        Open();
        // "1.0" is judged by its number, not its text, and is stored as 1. The combination grid is
        // untouched here: its opening zeros count as input, so the form accepts them.
        SetRow(Faces(), 1, {"1.0", "", ""});
        form->cmdOK->click();
        Settle();
        EXPECT_TRUE(port.messages.empty());
        EXPECT_EQ(TestSteel.SteelCond.FaceFlag[1], 1);
        EXPECT_EQ(tag, "ON");
    }
    // The first half wrote this file. Left in place it would defeat the last check, that a refused
    // 次へ creates none.
    fs::remove(File());
    core::InputSaved = 0;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    Open();
    // Blank cells, unlike zeros, count as no input, so this grid is refused.
    ClearGrid(Combinations());
    form->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "荷重の組み合わせが入力されていません！！！");
    EXPECT_FALSE(Closed());
    EXPECT_EQ(tag, "");
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_FALSE(fs::exists(File()));
}

// All three ways out drop the edited row without asking. The close box gives the same answer as
// 終了, not that of 戻る.
TEST_F(DesLdCSTest, BackEndAndTheCloseBoxAnswerWithoutWriting)
{
    struct Case {
        const char* name;
        std::string answer;
        std::function<void(DesLdCS&)> leave;
    };
    const Case cases[] = {
        {"戻る", "BACK", [](DesLdCS& f) { f.cmdCancel->click(); }},
        {"終了", "END", [](DesLdCS& f) { f.cmdEnd->click(); }},
        {"close box", "END", [](DesLdCS& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedUiPort port;
        Open();
        // Gives the form unsaved input, so that the absence of both a message and a file means
        // something.
        SetRow(Combinations(), 1, {"1", "2", "3"});
        c.leave(*form);
        Settle();
        EXPECT_EQ(tag, c.answer);
        EXPECT_TRUE(Closed());
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(core::InputSaved, 0);
        EXPECT_TRUE(port.messages.empty());
        delete form;
        Settle();
    }
}

// Covers which keys each grid accepts, how far Enter moves and that arrow keys at an edge keep the
// focus in the grid. Insert and delete are enabled only while the combination grid is current.
TEST_F(DesLdCSTest, EachGridTypesItsOwnCharactersAndLength)
{
    ui::ScriptedUiPort port;
    Open();
    // Face grid: digits, one character.
    GoTo(Faces(), 1, 2);
    EXPECT_FALSE(form->InputEditBoxes[2]->isEnabled());
    EXPECT_TRUE(form->InputEditBoxes[0]->isEnabled());
    EXPECT_FALSE(form->mnuEditItem[5]->isEnabled());
    EXPECT_FALSE(form->mnuEditItem[6]->isEnabled());
    // Moved off (1, 1) so that the return to that cell, checked below, can be seen.
    Combinations().setRow(5);
    Combinations().setCol(3);
    // Only one character fits, so the 3 is dropped and the cell ends as 2.
    Type("23");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Faces().TextMatrix(1, 2), "2");
    // Starting an edit in the face grid put the combination grid on (1, 1).
    EXPECT_EQ(Combinations().Row(), 1);
    EXPECT_EQ(Combinations().Col(), 1);
    GoTo(Faces(), 1, 3);
    // None of the three characters is accepted, so the cell keeps its opening 0.
    Type("-.a");
    EXPECT_EQ(Faces().TextMatrix(1, 3), "0");

    // Combination grid: digits, point and minus, five characters.
    GoTo(Combinations(), 2, 1);
    EXPECT_TRUE(form->InputEditBoxes[2]->isEnabled());
    EXPECT_FALSE(form->InputEditBoxes[0]->isEnabled());
    EXPECT_TRUE(form->mnuEditItem[5]->isEnabled());
    // "-0.25" already fills the five characters; the e is not an allowed character and the 7 no
    // longer fits.
    Type("-0.25e7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Combinations().TextMatrix(2, 1), "-0.25");
    // Enter moved right.
    EXPECT_EQ(Combinations().Col(), 2);
    EXPECT_EQ(Combinations().Row(), 2);
    // Enter in the last column wraps to column 1 of the next row.
    GoTo(Combinations(), 2, 3);
    Type("1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Combinations().Row(), 3);
    EXPECT_EQ(Combinations().Col(), 1);
    // The arrows never leave the grid.
    GoTo(Faces(), 1, 3);
    // The grid is at its last column and first row, where a plain arrow key might otherwise pass
    // the focus to a neighbouring control.
    QTest::keyClick(&Faces(), Qt::Key_Right);
    QTest::keyClick(&Faces(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(Faces().hasFocus());
    EXPECT_EQ(Faces().Col(), 3);
    GoTo(Combinations(), 1, 1);
    QTest::keyClick(&Combinations(), Qt::Key_Left);
    QTest::keyClick(&Combinations(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(Combinations().hasFocus());
    EXPECT_TRUE(port.messages.empty());
}

// The number of rows is fixed at twenty: inserting pushes the last combination out, deleting fills
// up with blank rows at the end, and the labels in column 0 stay where they are.
TEST_F(DesLdCSTest, InsertAndDeleteMoveCombinationRows)
{
    core::CurrentModel.LoadCaseCount = 4;
    ui::ScriptedUiPort port;
    Open();
    FlexGrid& g = Combinations();
    // Each row carries its own number in column 1 and that number plus 100 in column 2, so a moved
    // row can be recognised and seen to have moved whole.
    for (int r = 1; r <= 20; ++r) SetRow(g, r, {QString::number(r), QString::number(r + 100), "a", "b"});
    // The insert acts on the whole row, whichever column is current. Old row 3 goes to 4, old 19
    // to 20, and old 20 is lost.
    GoTo(g, 3, 2);
    form->mnuEditItem[5]->trigger();
    EXPECT_EQ(g.TextMatrix(3, 1), "");
    EXPECT_EQ(g.TextMatrix(3, 4), "");
    EXPECT_EQ(g.TextMatrix(4, 1), "3");
    EXPECT_EQ(g.TextMatrix(4, 2), "103");
    EXPECT_EQ(g.TextMatrix(20, 1), "19");
    EXPECT_EQ(g.TextMatrix(2, 1), "2");
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(g.TextMatrix(r, 0).toStdString(), (r < 10 ? "0" : "") + std::to_string(r));
    GoTo(g, 20, 1);
    form->mnuEditItem[5]->trigger();
    EXPECT_EQ(g.TextMatrix(20, 1), "");
    // Inserting on the last row only blanks it; row 19 still holds the 18 that the first insert
    // put there.
    EXPECT_EQ(g.TextMatrix(19, 1), "18");

    // Delete 03 to 05.
    for (int r = 1; r <= 20; ++r) SetRow(g, r, {QString::number(r)});
    GoTo(g, 3, 1);
    // Extends the selection from row 3 to row 5, so three rows are deleted at once: 6 moves up to
    // 3, 20 to 17, and rows 18 to 20 become blank.
    g.setRowSel(5);
    form->mnuEditItem[6]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(3, 1), "6");
    EXPECT_EQ(g.TextMatrix(17, 1), "20");
    EXPECT_EQ(g.TextMatrix(18, 1), "");
    EXPECT_EQ(g.TextMatrix(20, 1), "");
    EXPECT_EQ(g.Rows(), 21);
    EXPECT_EQ(g.TextMatrix(20, 0), "20");
    EXPECT_EQ(g.TextMatrix(3, 0), "03");
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(DesLdCSTest, RightClickPopsUpTheFormsOwnMenu)
{
    ui::ScriptedUiPort port;
    Open();
    // The click goes to the viewport, the child widget that receives mouse events in a Qt scroll
    // area, not to the grid itself.
    QTest::mouseClick(Faces().viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_TRUE(form->mnuEdit->isVisible());
    // Closed here so that an open popup does not go on holding the mouse and keyboard.
    form->mnuEdit->hide();
}

// Added height goes to the combination frame alone; the face frame keeps its height and moves
// down, and the buttons stay below it. Gaps are given in twips and converted for this form, so the
// checks do not depend on the screen resolution.
TEST_F(DesLdCSTest, ResizeGivesTheHeightToTheCombinationsAndAlignsTheButtons)
{
    ui::ScriptedUiPort port;
    Open();
    const ui::Twips tw(*form);
    const int frameHeight = form->Frame[2]->height();
    const int faceHeight = form->Frame[0]->height();
    const int gridHeight = Combinations().height();
    form->resize(form->width() + 200, form->height() + 120);
    QApplication::processEvents();
    EXPECT_EQ(form->Frame[2]->height(), frameHeight + 120);
    EXPECT_GT(Combinations().height(), gridHeight);
    EXPECT_EQ(form->Frame[0]->height(), faceHeight);
    // QRect::bottom() and right() name the last pixel inside the rectangle, so 1 is added to get
    // the edge from which the gap is measured.
    EXPECT_EQ(form->Frame[0]->y(), form->Frame[2]->geometry().bottom() + 1 + tw.Y(50));
    const int buttonTop = form->Frame[0]->geometry().bottom() + 1 + tw.Y(50);
    EXPECT_EQ(form->cmdOK->y(), buttonTop);
    EXPECT_EQ(form->cmdCancel->y(), buttonTop);
    // The row of buttons is laid out from the right: 終了 ends flush with the frame, then 次へ and 戻る
    // each stand one gap further left.
    EXPECT_EQ(form->cmdEnd->geometry().right() + 1, form->Frame[2]->geometry().right() + 1);
    EXPECT_EQ(form->cmdOK->geometry().right() + 1 + tw.X(50), form->cmdEnd->x());
    EXPECT_EQ(form->cmdCancel->geometry().right() + 1 + tw.X(50), form->cmdOK->x());
    // Three load cases: the grid is as wide as its columns and 23 pixels.
    FlexGrid& g = Combinations();
    int columns = 0;
    for (int c = 0; c < g.Cols(); ++c) columns += g.ColWidth(c);
    // The frame line counts on both sides. The grid keeps to its columns although the form has
    // just become 200 pixels wider.
    EXPECT_EQ(g.width(), columns + 2 * g.frameWidth() + 23);
    EXPECT_LT(g.width(), form->Frame[2]->width());
}

TEST_F(DesLdCSTest, LooksRightWithTwoCombinations)
{
    core::CurrentModel.LoadCaseCount = 2;
    Put("00002\r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n-.5 \r\n");
    ui::ScriptedUiPort port;
    Open();
    // Set KORVEL_SHOT to a path to keep the picture; otherwise it is saved in the test folder and
    // removed with it in TearDown.
    const char* out = std::getenv("KORVEL_SHOT");
    form->grab().save(out ? out : (m_folder / "DesLdCS.png").string().c_str());
    EXPECT_EQ(Combinations().TextMatrix(2, 2), "-0.5");
}

// The edit line above the combinations shows the current cell, whatever has
// just been typed: after a move by Enter, arrow or click, and after the
// commands that rewrite the cell under it (delete, insert, paste).
TEST_F(DesLdCSTest, TheEditLineShowsTheCurrentCellAfterTypingAndEditing)
{
    ui::ScriptedUiPort port;
    Open();
    FlexGrid& g = Combinations();
    for (int r = 1; r <= 5; ++r) SetRow(g, r, {QString::number(r), QString::number(r + 10), QString::number(r + 20)});
    QLineEdit* line = form->InputEditBoxes[2];
    // Clicks the middle of the cell's visible rectangle. Model indexes match grid rows and
    // columns, headings included, so click(5, 3) is combination 5, case 3.
    const auto click = [&](int r, int c) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(r, c)).center());
        QApplication::processEvents();
    };
    // One action, the cell that must be current after it, and the text that both that cell and the
    // edit line must then show.
    struct Case {
        const char* what;
        std::function<void()> act;
        int row, col;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"Enter", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, 3, 2, "13"},
        {"down arrow", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }, 4, 1, "4"},
        {"click", [&] { click(5, 3); }, 5, 3, "25"},
        {"組み合わせ削除", [&] { form->mnuEditItem[6]->trigger(); }, 3, 1, "4"},
        {"組み合わせ挿入", [&] { form->mnuEditItem[5]->trigger(); }, 3, 1, ""},
        {"paste", [&] {
             // The edit is ended first so that the paste acts on the grid cell and replaces the
             // committed 0.7, not text within an open edit.
             QApplication::clipboard()->setText("0.25");
             CommitAndFocusGrid();
             form->mnuPaste_Click();
         }, 3, 1, "0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled again on each pass because the delete and insert cases shift the rows. Row 4
        // starts with 4, which is what deleting row 3 must bring under the cursor.
        for (int r = 1; r <= 5; ++r) SetRow(g, r, {QString::number(r), QString::number(r + 10), QString::number(r + 20)});
        GoTo(g, 3, 1);
        // Left without Enter, so every action below starts with an edit still open at (3, 1); a
        // line that merely kept the typed text would still show 0.7.
        Type("0.7");
        EXPECT_EQ(line->text(), "0.7");
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_EQ(g.Col(), c.col);
        EXPECT_EQ(g.TextMatrix(g.Row(), g.Col()), c.shown);
        EXPECT_EQ(line->text(), c.shown);
    }
}

}  // namespace DesLdCS_test

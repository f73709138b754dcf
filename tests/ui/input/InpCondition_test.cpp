// The plain condition forms (rigid zones, support springs, forced
// displacements, frame factors) driven as a user drives them: typed rows
// saved as their cards, refused rows with their messages, the column rule,
// and when a form counts as changed.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <memory>

#include "input_form_fixture.h"
#include "ui/input/InpALFA.h"
#include "ui/input/InpRIGD.h"
#include "ui/input/InpSPEC.h"
#include "ui/input/InpSPRG.h"
#include "ui/input/input_forms.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// The tests open a condition form by name inside the MDI area, fill its grid by key strokes and
// close it, then compare the work file, the messages and the Changed flag. Closing is the step
// that checks rows and saves; the save button writes nothing. The load case count lives in the
// global model and bears on the displacement form's check, so tests set it themselves. Tables of
// cases run the same steps over several forms, and each case unloads its form before the next one
// opens.
class ConditionForm : public InputFormTest {
protected:
    // Types a row from column 1 on, Enter after each cell; an empty text
    // skips the cell.
    static void TypeRow(InpGridTemplate* form, int row, const std::vector<QString>& cells)
    {
        // Column 0 is not typed into, so the first text lands in column 1.
        GoTo(form, row, 1);
        for (const QString& text : cells) {
            if (text.isEmpty()) {
                // The arrow key goes to the grid itself and moves on without opening the input
                // box, which leaves the cell blank.
                QTest::keyClick(&Grid(form), Qt::Key_Right);
                continue;
            }
            Type(text);
            // While a cell is being typed the input box has the focus, so Enter is sent to
            // whichever widget holds it. It also moves to the next column, which the following
            // text relies on.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    }

    InpGridTemplate* OpenByName(const std::string& name)
    {
        QWidget* widget = korvel::ui::CreateGridInputForm(name);
        widget->setObjectName(QString::fromStdString(name));
        QMdiSubWindow* sub = host.area->addSubWindow(widget);
        // A successful close destroys the form, so tests that close the window watch it through a
        // QPointer.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        host.area->setActiveSubWindow(sub);
        // The second pass also delivers events that were posted during the first.
        QApplication::processEvents();
        QApplication::processEvents();
        // Null when the name yields no grid form; callers assert on it before use.
        return qobject_cast<InpGridTemplate*>(widget);
    }
};

}  // namespace

TEST_F(ConditionForm, EachFormOpensWithItsCaptionsAndSavesTypedRowsAsCards)
{
    core::CurrentModel.InputUnits = 0;
    // The displacement row below names case 1, which has to lie within this count.
    core::CurrentModel.LoadCaseCount = 2;
    // Rows may be shorter than the grid: a RIGD row with only 2 is saved as 2,0,0. Numbers keep
    // their typed form, so 1e-1 stays 1e-1.
    const struct {
        const char* name;
        const char* keyword;
        const char* caption;
        const char* frame;
        int cols;
        QString lastHeader;
        std::vector<std::vector<QString>> rows;
        const char* file;
    } cases[] = {
        {"InpRIGD", "RIGD", "剛域データ", "剛域 全データ", 4, "λｊ    ",
         {{"1", "0.2", "0.3"}, {"2"}, {"3", "1e-1"}}, "1,0.2,0.3\r\n2,0,0\r\n3,1e-1,0\r\n"},
        {"InpSPRG", "SPRG", "支点ばねデータ", "支点ばね 全データ", 5, "Ｋθ (t･cm/rad) ",
         {{"12", "500"}, {"7"}}, "12,500,0,0\r\n7,0,0,0\r\n"},
        {"InpSPEC", "SPEC", "強制変位データ", "強制変位 全データ", 6, "S-θ (rad) ",
         {{"3", "1", "0.5"}}, "3,1,0.5,0,0\r\n"},
        {"InpALFA", "ALFA", "フレーム倍率データ", "フレーム倍率 全データ", 4, "倍率α    ",
         {{"10", "5", "1.2"}, {"-3", "-3", "0"}}, "10,5,1.2\r\n-3,-3,0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InpGridTemplate* form = OpenByName(c.name);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->Frame[1]->title(), c.frame);
        EXPECT_EQ(form->OK->text(), "保存");
        EXPECT_FALSE(form->OK->isVisible());
        EXPECT_EQ(form->CANCEL->text(), "閉じる");
        EXPECT_EQ(Grid(form).Rows(), 10000);
        EXPECT_EQ(Grid(form).Cols(), c.cols);
        EXPECT_EQ(Grid(form).TextMatrix(0, c.cols - 1), c.lastHeader);
        // Grid row 0 holds the headers, so the first typed row goes to row 1.
        for (std::size_t r = 0; r < c.rows.size(); ++r) TypeRow(form, static_cast<int>(r) + 1, c.rows[r]);
        form->OK_Click();
        EXPECT_FALSE(std::filesystem::exists(WorkFile(c.keyword)));
        // Turns null when the form is destroyed, which a plain pointer could not show.
        QPointer<InpGridTemplate> alive(form);
        form->CANCEL->click();
        Settle();
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(ReadBytes(WorkFile(c.keyword)), c.file);
        EXPECT_TRUE(port.messages.empty());
        // Opened again, the blanks show as 0.
        form = OpenByName(c.name);
        EXPECT_EQ(Grid(form).TextMatrix(1, 1), c.rows[0][0]);
        // The first card is cut at its line end, and the text after its last comma is the value
        // expected in the last column: 0.3 for RIGD, and 0 for SPRG, where that cell was left
        // blank.
        const std::string firstCard = std::string(c.file).substr(0, std::string(c.file).find('\r'));
        EXPECT_EQ(Grid(form).TextMatrix(1, c.cols - 1).toStdString(), firstCard.substr(firstCard.rfind(',') + 1));
        form->Unload();
        Settle();
    }
}

TEST_F(ConditionForm, ARefusedRowShowsItsMessageSelectsTheCellAndWritesNothing)
{
    // With three cases, case 4 in the table is the first one out of range.
    core::CurrentModel.LoadCaseCount = 3;
    // The two λ values may not add up to 1 exactly: 0.5 and 0.5 are refused at column 3, though
    // each passes alone. With 1.5 and 0.5 the range of the first is reported before the sum. A
    // blank load case gets a different message from one out of range. The text 1-2 can be typed in
    // ALFA but is not a number, so it fails only at the close.
    const struct {
        const char* name;
        const char* keyword;
        std::vector<QString> row;
        const char* message;
        const char* title;
        int col;
    } cases[] = {
        {"InpRIGD", "RIGD", {"1", "0.5", "0.5"}, "λｉ＋λｊ＜１！！！", "剛域データ", 3},
        {"InpRIGD", "RIGD", {"1", "0.3", "0.7"}, "λｉ＋λｊ＜１！！！", "剛域データ", 3},
        {"InpRIGD", "RIGD", {"0"}, "剛域タイプ番号が入力範囲外です！！！", "剛域データ", 1},
        {"InpRIGD", "RIGD", {"1", "1.5", "0.5"}, "λｉが入力範囲外です！！！", "剛域データ", 2},
        {"InpSPRG", "SPRG", {"0", "5"}, "節点番号が入力範囲外です！！！", "支点ばねデータ", 1},
        {"InpSPEC", "SPEC", {"3", "4"}, "荷重ケースが入力範囲外です！！！", "強制変位データ", 2},
        {"InpSPEC", "SPEC", {"3"}, "荷重ケースは省略できません！！！", "強制変位データ", 2},
        {"InpALFA", "ALFA", {"1-2", "5", "1"}, "数値を正しく入力してください！！！", "フレーム倍率データ", 1},
        {"InpALFA", "ALFA", {"10", "", "1"}, "Ｘ２は省略できません！！！", "フレーム倍率データ", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.message);
        // The port gathers messages over all cases, and the count of 1 below is meant for this
        // case alone.
        port.messages.clear();
        InpGridTemplate* form = OpenByName(c.name);
        ASSERT_NE(form, nullptr);
        TypeRow(form, 1, c.row);
        // The answer has to be waiting before the click, since the message appears while the click
        // is handled.
        port.Queue(Answer::Ok);
        QPointer<InpGridTemplate> alive(form);
        form->CANCEL->click();
        Settle();
        ASSERT_FALSE(alive.isNull());
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, c.message);
        EXPECT_EQ(port.messages[0].title, c.title);
        EXPECT_EQ(Grid(form).Row(), 1);
        EXPECT_EQ(Grid(form).Col(), c.col);
        // The refused rows still count as unsaved.
        EXPECT_TRUE(form->Changed);
        EXPECT_FALSE(std::filesystem::exists(WorkFile(c.keyword)));
        form->Unload();
        Settle();
    }
}

TEST_F(ConditionForm, SpecTakesTheCaseCountAtSaveTimeAndReportsTheNodeFirst)
{
    core::CurrentModel.LoadCaseCount = 3;
    InpGridTemplate* form = OpenByName("InpSPEC");
    // Typing starts at row 2 and leaves row 1 blank above it. Such a gap is checked as a row, and
    // its message gains a second line that names the row.
    TypeRow(form, 2, {"4", "3"});
    // Node and case both blank: the node is reported.
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号は省略できません！！！"
              "\r\n1 行目は空白です。データを入力するか、編集メニューの「行削除」でこの行を削除してください。");
    TypeRow(form, 1, {"2", "1"});
    // Case 3 was valid when typed. Lowering the count afterwards makes the close refuse row 2,
    // while row 1 with case 1 still passes.
    core::CurrentModel.LoadCaseCount = 2;
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[1].text, "荷重ケースが入力範囲外です！！！");
    EXPECT_EQ(Grid(form).Row(), 2);
    // With no cases even case 1 is out of range, so the refusal now stops at row 1.
    core::CurrentModel.LoadCaseCount = 0;
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    EXPECT_EQ(Grid(form).Row(), 1);
    // With the count restored the same rows are saved, so the refusals changed nothing in them.
    core::CurrentModel.LoadCaseCount = 3;
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("SPEC")), "2,1,0,0,0\r\n4,3,0,0,0\r\n");
}

TEST_F(ConditionForm, WhatMarksEachFormChanged)
{
    core::CurrentModel.LoadCaseCount = 2;
    const struct {
        const char* name;
        const char* keyword;
        std::string file;     // two rows; the row check passes
        std::string failing;  // the same with a row that fails its check
        // Whether moving from one cell to another, without typing, marks the form as changed; only
        // ALFA does not.
        bool movingMarks;
    } cases[] = {
        {"InpRIGD", "RIGD", "1,0.1,0\r\n2,0.2,0\r\n", "1,0.1,0\r\n2,0.9,0.9\r\n", true},
        {"InpSPRG", "SPRG", "1,0,0,0\r\n2,0,0,0\r\n", "1,0,0,0\r\n0,0,0,0\r\n", true},
        {"InpSPEC", "SPEC", "1,1,0,0,0\r\n2,1,0,0,0\r\n", "1,1,0,0,0\r\n2,5,0,0,0\r\n", true},
        {"InpALFA", "ALFA", "1,5,1\r\n2,5,1\r\n", "1,5,1\r\n2,5,1-2\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A card with a field beyond the form's columns: a value nobody
        // changed, which no save drops.
        const std::string withExtra = c.file.substr(0, c.file.size() - 2) + ",9\r\n";
        // Opened and closed without typing: nothing is written.
        WriteBytes(WorkFile(c.keyword), withExtra);
        // A global that would otherwise carry over from the form before.
        core::InputSaved = 0;
        InpGridTemplate* form = OpenByName(c.name);
        EXPECT_FALSE(form->Changed);
        // CloseForm checks and saves but leaves the window standing, so the same form is used
        // again below.
        EXPECT_TRUE(form->CloseForm());
        EXPECT_EQ(core::InputSaved, 0);
        EXPECT_EQ(ReadBytes(WorkFile(c.keyword)), withExtra);
        // Moving from the "1" cell to the "2" cell.
        GoTo(form, 2, 1);
        EXPECT_EQ(form->Changed, c.movingMarks);
        EXPECT_TRUE(form->CloseForm());
        // Even the forms that now count as changed leave the same bytes, including the extra field
        // 9.
        EXPECT_EQ(ReadBytes(WorkFile(c.keyword)), withExtra);
        form->Unload();
        Settle();
        // With a failing row, the move keeps the window open at the close.
        WriteBytes(WorkFile(c.keyword), c.failing);
        port.messages.clear();
        form = OpenByName(c.name);
        GoTo(form, 2, 1);
        // An answer is needed only where the move marked the form. ALFA is not marked, so its rows
        // are not checked and it closes despite the bad second row.
        if (c.movingMarks) port.Queue(Answer::Ok);
        QPointer<InpGridTemplate> alive(form);
        form->CANCEL->click();
        Settle();
        EXPECT_EQ(alive.isNull(), !c.movingMarks);
        EXPECT_EQ(port.messages.size(), c.movingMarks ? 1u : 0u);
        // After a successful close form points to a destroyed object, so it is used only while
        // alive is set.
        if (alive) form->Unload();
        Settle();
    }
}

TEST_F(ConditionForm, AFrameFactorEditMadeOnlyWithDeleteIsSaved)
{
    WriteBytes(WorkFile("ALFA"), "10,5,1.2\r\n");
    InpGridTemplate* form = OpenByName("InpALFA");
    GoTo(form, 1, 1);
    // Enter opens the input box on the existing 10, which is not yet a change.
    QTest::keyClick(&Grid(form), Qt::Key_Return);
    ASSERT_TRUE(form->InputBox->hasFocus());
    EXPECT_FALSE(form->Changed);
    // Home puts the caret before the 1, so Delete turns 10 into 0. No character is typed at any
    // point, and the edit must be noticed all the same.
    QTest::keyClick(form->InputBox, Qt::Key_Home);
    QTest::keyClick(form->InputBox, Qt::Key_Delete);
    EXPECT_EQ(form->InputBox->text(), "0");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_TRUE(form->CloseForm());
    // The other two fields keep their text.
    EXPECT_EQ(ReadBytes(WorkFile("ALFA")), "0,5,1.2\r\n");
}

TEST_F(ConditionForm, TypingFollowsTheColumnRule)
{
    for (const char* name : {"InpRIGD", "InpSPRG", "InpSPEC", "InpALFA"}) {
        SCOPED_TRACE(name);
        // The first column takes signed decimals in ALFA, but only digits, five at most, in the
        // other three forms.
        const bool alfa = std::string(name) == "InpALFA";
        InpGridTemplate* form = OpenByName(name);
        GoTo(form, 1, 1);
        Type("-");
        // A refused first key must not open the input box, so the focus stays off it.
        EXPECT_EQ(form->InputBox->hasFocus(), alfa);
        if (!alfa) {
            EXPECT_FALSE(form->Changed);
            Type("1234567");
            EXPECT_EQ(form->InputBox->text(), "12345");
        } else {
            Type("1.5e-3456");
            // The minus sign typed earlier is still in the box and counts towards the limit of
            // eight characters, so the last 5 and 6 are dropped.
            EXPECT_EQ(form->InputBox->text(), "-1.5e-34");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Type("-1.5E-3x99");
        // The x is refused without ending the entry, the first 9 becomes the eighth character and
        // the second is dropped. Column 2 follows this rule in all four forms, even in SPEC, where
        // it holds the load case.
        EXPECT_EQ(form->InputBox->text(), "-1.5E-39");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(Grid(form).TextMatrix(1, 2), "-1.5E-39");
        form->Unload();
        Settle();
    }
}

TEST_F(ConditionForm, Pictures)
{
    // The pictures are grabbed only on request; without the variable the test is skipped and does
    // not fail.
    const char* dir = std::getenv("KORVEL_SHOTS");
    if (dir == nullptr) GTEST_SKIP() << "set KORVEL_SHOTS to a folder to grab the forms";
    core::CurrentModel.InputUnits = 1;
    core::CurrentModel.LoadCaseCount = 2;
    for (const char* name : {"InpCLOD", "InpTLOD", "InpRIGD", "InpSPRG", "InpSPEC", "InpALFA"}) {
        InpGridTemplate* form = OpenByName(name);
        // The cells are given values so that the pictures show a filled row.
        SetCells(form, 1, {"1", "0.2", "0.3"});
        // One PNG per form, named after it. Saving does not create the folder, so it has to exist
        // already.
        core::FormFrame(*form).grab().save(QString("%1/%2.png").arg(dir, name));
        form->Unload();
        Settle();
    }
}

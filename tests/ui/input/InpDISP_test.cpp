// The same-displacement group form driven as a user drives it: the groups of
// hand-typed work files split into tabs and joined back, the count box, the
// row check, and the main window's closing of the input forms.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "load_form_fixture.h"
#include "ui/input/InpDISP.h"
#include "ui/input/char_class.h"
#include "ui/input/disp_rules.h"
#include "ui/input/input_forms.h"

using namespace input_test;
namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::ui::Answer;

namespace {

// Fixture for the tests that need an open form. `form` stays null until OpenDisp runs, and grid(),
// cell() and the two count-box helpers go through it, so a test calls OpenDisp before them.
class DispForm : public LoadFormTest {
protected:
    InpDISP* form = nullptr;

    // The work file has to be in place before this call, since the tabs are filled from it on
    // opening. The assertion ends just this helper when it fails, not the test that called it.
    void OpenDisp()
    {
        form = Open<InpDISP>();
        ASSERT_NE(form, nullptr);
    }
    FlexGrid& grid() { return Grid(form); }
    QString cell(int r, int c) { return grid().TextMatrix(r, c); }

    // Types a count into the box, as a user does after clicking it.
    void TypeCount(const QString& text)
    {
        form->Text1->setFocus();
        // With the old count selected, the first key replaces it, so typing 4 over 2 gives 4 and
        // not 24. An empty text sends no key and leaves the old count standing. Typing alone
        // applies nothing; that happens when the box loses the focus, on Enter, or when the form
        // closes.
        form->Text1->selectAll();
        QTest::keyClicks(form->Text1, text);
    }
    // Leaves the box for the grid.
    void LeaveBox() { grid().setFocus(); }

    // The node texts stored for a group.
    std::vector<std::string> Nodes(int group) const
    {
        // Reads the form's store and not the grid, so groups behind other tabs can be checked too,
        // while edits of the shown tab that are not stored yet do not appear. Records count from
        // 1, hence the loop up to and including the row count.
        std::vector<std::string> nodes;
        for (int r = 1; r <= form->Store().TabRowCount(group); ++r)
            nodes.push_back(core::FieldText(form->Store().TabRecord(r, group).Fields[2]));
        return nodes;
    }

    static std::vector<std::string> Captions(int count)
    {
        // Builds the tab texts expected for a count: Captions(2) gives グループ1 and グループ2.
        std::vector<std::string> captions;
        for (int n = 1; n <= count; ++n) captions.push_back("グループ" + std::to_string(n));
        return captions;
    }
};

using Groups = std::vector<std::vector<std::string>>;

// One row of the split-and-join table: what the form shows after opening `file`, the change then
// made, and what the close after that change leaves on disk.
struct SplitCase {
    const char* name;
    std::optional<std::string> file;  // the work file, none when absent
    int tabs;
    // The box text right after opening. It can be 0 while one tab is shown, because a file without
    // a usable group still gets one empty tab; leaving the box then turns the 0 into 1.
    QString box;
    Groups groups;                    // nodes of groups 1..
    enum Change { Retype, Leave, Recount } change;  // retyping node 1 of group 1; leaving the box; typing a count
    std::string written;              // the file after the change and a close ("" none)
    bool rewritten = true;            // false: the cards mean what the stored ones mean, nothing is written
};

}  // namespace

TEST_F(DispForm, HandTypedWorkFilesSplitIntoGroupTabsAndJoinBack)
{
    // Group numbers are rounded and must lie in 1 to 20. 2.5 becomes 2, so node 7 lands in group 2
    // and group 1 is an empty one before it; 25 and 0 fall outside, so nodes 5 and 6 are dropped.
    // Two cards of group 3 join in file order to 10, 11, 12. An empty group below the highest one
    // is written as its bare number.
    const std::vector<SplitCase> cases = {
        {"two groups", "1,12,13\r\n2,20\r\n", 2, "2", {{"12", "13"}, {"20"}}, SplitCase::Retype, "1,12,13\r\n2,20\r\n",
         false},
        {"a group without a card", "1,12\r\n3,30\r\n", 3, "3", {{"12"}, {}, {"30"}}, SplitCase::Retype, "1,12\r\n2\r\n3,30\r\n"},
        {"two cards of one group", "3,10,11\r\n3,12\r\n", 3, "3", {{}, {}, {"10", "11", "12"}}, SplitCase::Recount,
         "1\r\n2\r\n3,10,11,12\r\n"},
        {"groups out of range", "25,5\r\n0,6\r\n", 1, "0", {{}}, SplitCase::Leave, "1\r\n"},
        // One empty group is no group: a model without groups keeps no card.
        {"no file", std::nullopt, 1, "0", {{}}, SplitCase::Leave, "", false},
        {"a half group rounds to even", "2.5,7\r\n", 2, "2", {{}, {"7"}}, SplitCase::Recount, "1\r\n2,7\r\n"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one work file path. Without the removal the row without a file would open
        // what the row before it had written.
        std::filesystem::remove(WorkFile("DISP"));
        if (c.file) WriteBytes(WorkFile("DISP"), *c.file);
        // A global that an earlier row may have left at -1; it has to be 0 for the check after the
        // first close to mean anything.
        core::InputSaved = 0;
        OpenDisp();
        EXPECT_EQ(TabCaptions(form), Captions(c.tabs));
        EXPECT_EQ(form->Text1->text(), c.box);
        EXPECT_TRUE(form->Text1->hasFocus());
        EXPECT_EQ(form->CurrentTab, 1);
        // The table counts groups from 0 and the store from 1, so index g is compared with group g
        // + 1.
        for (std::size_t g = 0; g < c.groups.size(); ++g) EXPECT_EQ(Nodes(static_cast<int>(g) + 1), c.groups[g]) << g + 1;
        // Group 1 is the tab shown after opening, so its nodes must stand in the grid as well as
        // in the store, from grid row 1 because row 0 is the header.
        for (std::size_t r = 0; r < c.groups[0].size(); ++r)
            EXPECT_EQ(cell(static_cast<int>(r) + 1, 1).toStdString(), c.groups[0][r]);
        EXPECT_FALSE(form->Changed);

        // Closing without a change writes nothing.
        EXPECT_TRUE(form->CloseForm());
        // CloseForm saves but does not unload the form, which is why the same form can go on to
        // the change below.
        EXPECT_EQ(core::InputSaved, 0);
        EXPECT_EQ(std::filesystem::exists(WorkFile("DISP")), c.file.has_value());
        if (c.file) {
            EXPECT_EQ(ReadBytes(WorkFile("DISP")), *c.file);
        }

        // Three ways to make the form save without giving it new nodes. Retyping enters the number
        // that is already there, so what reaches the file differs from the original just where
        // splitting and joining changed it.
        switch (c.change) {
        case SplitCase::Retype: TypeRow(form, 1, {QString::fromStdString(c.groups[0][0])}); break;
        case SplitCase::Leave:
            LeaveBox();
            EXPECT_EQ(form->Text1->text(), "1");
            break;
        case SplitCase::Recount:
            // The 9 is overwritten before the focus leaves the box, so no nine tabs are made and
            // the count applied is the one the form opened with.
            TypeCount("9");
            TypeCount(c.box);
            LeaveBox();
            break;
        }
        EXPECT_TRUE(form->CloseForm());
        EXPECT_EQ(std::filesystem::exists(WorkFile("DISP")), !c.written.empty());
        // For the row without a file this also relies on ReadBytes giving an empty text when the
        // file is absent.
        EXPECT_EQ(ReadBytes(WorkFile("DISP")), c.written);
        // -1 says that a work file was written. The first row ends with 0 although a node was
        // retyped, because its joined cards mean the same as the stored ones.
        EXPECT_EQ(core::InputSaved, c.rewritten ? -1 : 0);
        EXPECT_FALSE(form->Changed);
        // Unloads the form; Settle lets the pending deletion run before the next row opens a new
        // one.
        form->CANCEL->click();
        Settle();
    }
}

TEST_F(DispForm, OpensWithItsCaptionsColumnsAndTheCountBoxFocused)
{
    WriteBytes(WorkFile("DISP"), "1,12,13\r\n2,20\r\n");
    OpenDisp();
    EXPECT_EQ(form->windowTitle(), "同一変形グループデータ");
    EXPECT_EQ(form->Frame[1]->title(), "同一変形節点 全データ");
    EXPECT_EQ(form->Label1->text(), "最大グループ数");
    EXPECT_EQ(form->CANCEL->text(), "閉じる");
    // The redraw button that the element form shows under this name is hidden here.
    EXPECT_FALSE(form->OK->isVisible());
    // One header row and 9999 node rows, the limit that the message about too many rows names.
    EXPECT_EQ(grid().Rows(), 10000);
    EXPECT_EQ(grid().Cols(), 2);
    EXPECT_EQ(cell(0, 1), "節点番号");
    EXPECT_EQ(cell(0, 0), "番号  ");
    EXPECT_EQ(form->GroupCount, 2);
    EXPECT_TRUE(form->Text1->isVisible());
    EXPECT_EQ(core::ActiveInputForm(), form);
}

TEST_F(DispForm, TheBoxTakesDigitsOnlyAndEnterGoesToTheFirstCellOfGroupOne)
{
    WriteBytes(WorkFile("DISP"), "1,12\r\n2,20\r\n");
    OpenDisp();
    // Starts from group 2 so that the return to group 1 on Enter can be seen.
    ClickTab(form, 2);
    form->Text1->setFocus();
    form->Text1->selectAll();
    // Of the six keys just the 3 gets through. The letters, the signs and the point are dropped,
    // so neither a negative nor a fractional count can be typed.
    QTest::keyClicks(form->Text1, "a-3.+e");
    EXPECT_EQ(form->Text1->text(), "3");
    QTest::keyClick(form->Text1, Qt::Key_Backspace);
    QTest::keyClicks(form->Text1, "4");
    EXPECT_EQ(form->Text1->text(), "4");
    // Enter applies the count and moves the focus in one step: the tabs grow from 2 to 4, group 1
    // is shown, and its first cell is current with its 12 in the edit box.
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_TRUE(grid().hasFocus());
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(form->CurrentTab, 1);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(TabCaptions(form), Captions(4));
    EXPECT_EQ(cell(1, 1), "12");
    EXPECT_EQ(form->InputEditBox->text(), "12");
}

TEST_F(DispForm, ACountOutsideOneToTwentyIsHeldInsideWithoutAMessage)
{
    struct Case {
        QString typed;
        QString shown;
        int tabs;
    };
    OpenDisp();
    // The cases run on one form, one after another, so the tab count goes to 1, up to 20, back to
    // 1 and up to 7. Each result must depend on the typed text and not on the count before it.
    for (const Case& c : {Case{"0", "1", 1}, Case{"25", "20", 20}, Case{"", "1", 1}, Case{"7", "7", 7}}) {
        SCOPED_TRACE(c.typed.toStdString());
        TypeCount(c.typed);
        // Typing an empty text sends no keys, so the selected old count has to be deleted with a
        // key of its own.
        if (c.typed.isEmpty()) QTest::keyClick(form->Text1, Qt::Key_Delete);
        LeaveBox();
        EXPECT_EQ(form->Text1->text(), c.shown);
        EXPECT_EQ(form->GroupCount, c.tabs);
        EXPECT_EQ(form->TabStrip1->count(), c.tabs);
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(DispForm, AModelWithoutGroupsGetsNoEmptyGroupFromAnUnchangedForm)
{
    ASSERT_FALSE(std::filesystem::exists(WorkFile("DISP")));
    OpenDisp();
    // Set by hand to get past the test for an unchanged form. The save then runs with one empty
    // group and must still find nothing to write, so no file appears.
    form->Changed = true;
    EXPECT_TRUE(form->CloseForm());
    EXPECT_FALSE(std::filesystem::exists(WorkFile("DISP")));
    EXPECT_EQ(korvel::core::InputSaved, 0);
}

TEST_F(DispForm, RaisingTheCountAddsEmptyGroupsThatAreWritten)
{
    WriteBytes(WorkFile("DISP"), "1,12,13\r\n2,20\r\n");
    OpenDisp();
    // Groups 3 and 4 are made when the box is left. They have no nodes, so their cards are the
    // bare numbers 3 and 4, and the cards of groups 1 and 2 stay as they were.
    TypeCount("4");
    LeaveBox();
    EXPECT_EQ(TabCaptions(form), Captions(4));
    EXPECT_TRUE(form->Changed);
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,12,13\r\n2,20\r\n3\r\n4\r\n");
}

TEST_F(DispForm, LoweringTheCountHidesAGroupAndRaisingItShowsItsNodesAgain)
{
    WriteBytes(WorkFile("DISP"), "1,1\r\n2,2\r\n3,30,31\r\n");
    OpenDisp();
    ClickTab(form, 3);
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"30"}));
    TypeCount("2");
    // The shown group 3 disappears with the lower count, so the form has to fall back to group 1.
    // The nodes 30 and 31 stay in the store beyond the count, from where the later raise brings
    // them back.
    LeaveBox();
    EXPECT_EQ(TabCaptions(form), Captions(2));
    EXPECT_EQ(form->CurrentTab, 1);
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_EQ(cell(2, 1), "");
    TypeCount("3");
    LeaveBox();
    ClickTab(form, 3);
    EXPECT_EQ(cell(1, 1), "30");
    EXPECT_EQ(cell(2, 1), "31");
    // Lowered again and closed: only groups 1 and 2 are written.
    TypeCount("2");
    LeaveBox();
    // The save joins groups up to the current count, so the nodes of group 3, though still stored,
    // do not reach the file.
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,1\r\n2,2\r\n");
}

TEST_F(DispForm, ATabClickedFromTheBoxAppliesTheCountAndShowsTheClickedGroup)
{
    WriteBytes(WorkFile("DISP"), "1,12\r\n2,20\r\n");
    OpenDisp();
    TypeCount("4");
    // The click takes the focus from the box, which applies the 4 and by itself would show group
    // 1. The clicked tab must win over that, so group 2 with node 20 is expected.
    ClickTab(form, 2);
    EXPECT_EQ(TabCaptions(form), Captions(4));
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(cell(1, 1), "20");
    EXPECT_TRUE(grid().hasFocus());
    ClickTab(form, 4);
    EXPECT_EQ(form->CurrentTab, 4);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,12\r\n2,20\r\n3\r\n4\r\n");
}

TEST_F(DispForm, ACountTypedAndNotYetAppliedIsAppliedWhenTheFormCloses)
{
    WriteBytes(WorkFile("DISP"), "1,12\r\n2,20\r\n");
    OpenDisp();
    ClickTab(form, 2);
    // Node 0 is outside the range, but it is not checked until the tab is stored.
    TypeRow(form, 2, {"0"});
    TypeCount("3");
    // The close box: the typed count is applied, which stores the shown
    // tab first; its failing row keeps the form open with nothing written.
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号が入力範囲外です！！！");
    // The failed store undoes the typed 3: the box shows the count still in force.
    EXPECT_EQ(form->Text1->text(), "2");
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,12\r\n2,20\r\n");
    // Puts a valid node in place of the 0. The count has to be typed again, since the refused
    // close took it back, and then the same close goes through.
    SetCells(form, 2, {"21"});
    TypeCount("3");
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(TabCaptions(form), Captions(3));
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,12\r\n2,20,21\r\n3\r\n");
}

TEST_F(DispForm, NodesTypedInGroupTwoStayWithGroupTwoWhenTheBoxIsLeft)
{
    OpenDisp();
    TypeCount("2");
    LeaveBox();
    ClickTab(form, 2);
    TypeRow(form, 1, {"7"});
    TypeRow(form, 2, {"8"});
    ASSERT_TRUE(form->TabChanged);
    // Entering and leaving the box with the count unchanged still stores the shown tab and returns
    // to group 1. The store has to come before the switch, or 7 and 8 would be taken for nodes of
    // group 1.
    form->Text1->setFocus();
    LeaveBox();
    EXPECT_FALSE(form->TabChanged);
    EXPECT_EQ(form->CurrentTab, 1);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_TRUE(form->CloseForm());
    // Group 1 has no nodes but lies below group 2, so it keeps its place as a bare card.
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1\r\n2,7,8\r\n");
}

TEST_F(DispForm, AnEmptyRowBetweenNodesKeepsTheCountAndTheTabs)
{
    WriteBytes(WorkFile("DISP"), "1,12\r\n2,20\r\n");
    OpenDisp();
    ClickTab(form, 2);
    // Group 2 has its 20 in row 1, so a node typed in row 3 leaves row 2 blank between two nodes.
    TypeRow(form, 3, {"22"});
    TypeCount("3");
    port.Queue(Answer::Ok);
    LeaveBox();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号は省略できません！！！"
              "\r\n2 行目は空白です。データを入力するか、編集メニューの「行削除」でこの行を削除してください。");
    EXPECT_EQ(port.messages[0].title, "同一変形グループデータ");
    // A refused store stops the whole change of count: box, count, tabs and shown group stay as
    // before, and the cursor goes to the blank row 2.
    EXPECT_EQ(form->Text1->text(), "2");
    EXPECT_EQ(form->GroupCount, 2);
    EXPECT_EQ(TabCaptions(form), Captions(2));
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(cell(1, 1), "20");
    EXPECT_EQ(cell(3, 1), "22");
    // The typed 22 is still just in the grid, so the mark must survive for a later store to pick
    // it up.
    EXPECT_TRUE(form->TabChanged);
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,12\r\n2,20\r\n");
}

TEST_F(DispForm, NodeNumbersOutsideOneTo99999AreRefused)
{
    struct Case {
        QString node;
        const char* message;  // nullptr: passes
    };
    for (const Case& c : {Case{"0", "節点番号が入力範囲外です！！！"}, Case{"99999", nullptr}, Case{"1", nullptr}}) {
        SCOPED_TRACE(c.node.toStdString());
        // File and messages are left over from the case before. Without clearing both, the checks
        // for no file and for one message would see the old ones.
        std::filesystem::remove(WorkFile("DISP"));
        port.messages.clear();
        OpenDisp();
        TypeRow(form, 1, {c.node});
        if (c.message != nullptr) port.Queue(Answer::Ok);
        const bool closed = form->CloseForm();
        EXPECT_EQ(closed, c.message == nullptr);
        if (c.message != nullptr) {
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_EQ(port.messages[0].text, c.message);
            EXPECT_FALSE(std::filesystem::exists(WorkFile("DISP")));
            // A failing row would hold the form open, so it is given a valid node before the form
            // is unloaded for the next case.
            SetCells(form, 1, {"5"});
            ASSERT_TRUE(form->CloseForm());
        } else {
            EXPECT_TRUE(port.messages.empty());
            EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1," + c.node.toStdString() + "\r\n");
        }
        form->CANCEL->click();
        Settle();
    }
}

TEST_F(DispForm, ASixthDigitCannotBeTyped)
{
    OpenDisp();
    LeaveBox();
    GoTo(form, 1, 1);
    // The cell editor stops at five digits, so the 6 and the 7 are lost and Enter takes 12345.
    Type("1234567");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "12345");
}

TEST_F(DispForm, ClosingTheInputFormsStopsAtAFailingRowWithTheFormOpen)
{
    WriteBytes(WorkFile("DISP"), "1,12\r\n");
    OpenDisp();
    TypeRow(form, 2, {"0"});
    port.Queue(Answer::Ok);
    // 0 is the answer when a form refuses to close. The main window can tell from it that it must
    // not go on, and the user is left at the failing row.
    EXPECT_EQ(core::CloseInputForms(), 0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号が入力範囲外です！！！");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,12\r\n");
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_EQ(grid().Row(), 2);
}

TEST_F(DispForm, TheMainWindowCreatesTheFormByName)
{
    // The widget is created without a parent here, so the test owns it and has to delete it.
    std::unique_ptr<QWidget> disp(korvel::ui::CreateGridInputForm("InpDISP"));
    ASSERT_NE(disp, nullptr);
    EXPECT_EQ(disp->objectName(), "InpDISP");
    // The object name is just a text; the cast shows that the right class was made.
    EXPECT_NE(dynamic_cast<InpDISP*>(disp.get()), nullptr);
}

TEST_F(DispForm, AGroupOfMoreNodesThanRowsIsRefused)
{
    std::string line = "2";
    // Each card has 5000 nodes and would fit alone. Both belong to group 2, which makes 10000
    // nodes, one more than the 9999 rows of the grid, so the limit has to be tested on the joined
    // group.
    for (int i = 0; i < 5000; ++i) line += ",7";
    WriteBytes(WorkFile("DISP"), line + "\r\n" + line + "\r\n");
    // The answer is queued first because the message already comes up while the form is being
    // constructed.
    port.Queue(Answer::Ok);
    // A QPointer turns null when the form is deleted, which is how the test sees that the refused
    // form removed itself after being shown.
    QPointer<InpDISP> opened = new InpDISP;
    ASSERT_EQ(port.messages.size(), 1u);
    QMdiSubWindow* sub = host.area->addSubWindow(opened);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    Settle();
    // Showing the refused form must not bring the message up a second time.
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "グループ2のデータが 9999 行を超えているため、この入力画面では開けません");
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), line + "\r\n" + line + "\r\n");
}

// A picture for a reviewer: run with KORVEL_SHOT_DIR set (under xvfb-run with
// QT_QPA_PLATFORM=xcb for a real display).
TEST_F(DispForm, PictureWithThreeGroupsWhenAsked)
{
    const char* dir = std::getenv("KORVEL_SHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "KORVEL_SHOT_DIR not set";
    WriteBytes(WorkFile("DISP"), "1,1,2,3\r\n2,4,5,6,7\r\n3,8,9\r\n");
    OpenDisp();
    ClickTab(form, 2);
    GoTo(form, 2, 1);
    Settle();
    // save() gives false when the picture cannot be written, for example because the directory
    // does not exist.
    EXPECT_TRUE(host.main.grab().save(QString(dir) + "/InpDISP.png"));
}

// --- The plain rules -----------------------------------------------------------------------

TEST(DispRules, TheRowCheckAsksForANodeFromOneTo99999)
{
    struct Case {
        const char* node;
        std::optional<std::string> message;
    };
    // The comma case has its own message because a comma separates the fields of a card: 1,2 in
    // one cell would read back as two nodes. 1E999 is too large for a double and counts as out of
    // range, not as text that is no number.
    const std::vector<Case> cases = {
        {"", ui::DispNodeMissingMessage},  {" ", ui::DispNodeMissingMessage}, {"0", ui::DispNodeRangeMessage},
        {"100000", ui::DispNodeRangeMessage}, {"1", std::nullopt},          {"99999", std::nullopt},
        {"1E999", ui::DispNodeRangeMessage}, {"1.5", ui::NotANumberMessage}, {"1,2", ui::SeparatorInCellMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // The first text stands for the row number in column 0, so the node is in column 1, the
        // column a problem has to name.
        const auto problem = ui::ValidateDispRow({"1", c.node});
        if (!c.message) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->col, 1);
        EXPECT_EQ(problem->message, *c.message);
    }
}

TEST(DispRules, ACountTextIsRoundedToEvenAndHeldToOneToTwenty)
{
    // Rounding comes before the limits: 0.5 goes to the even 0 and is then raised to 1, 1.5 and
    // 2.5 both give 2, and 20.4 gives 20. A text without a number gives 1, and 1E999 is held at
    // 20.
    const std::vector<std::pair<std::string, int>> cases = {
        {"0", 1}, {"", 1}, {"abc", 1}, {"0.3", 1}, {"0.5", 1}, {"1.5", 2}, {"2.5", 2},
        {"7", 7}, {"20", 20}, {"20.4", 20}, {"25", 20}, {"1E999", 20}, {"-3", 1},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(ui::GroupCountOfText(text), count) << text;
}

TEST(DispRules, CardsSplitByGroupNumberAndJoinOneCardPerGroup)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int groupCount;
        std::vector<std::string> joined;
    };
    // A group collects its nodes in card order even when another group's card lies between:
    // 3,10,11 and 3,12 give 3,10,11,12. The numbers 1.5 and 2.5 both round to 2, so nodes 4 and 5
    // share one card. With no usable group number the count is 0 and no card results.
    const std::vector<Case> cases = {
        {"two groups", {"1,12,13", "2,20"}, 2, {"1,12,13", "2,20"}},
        {"a gap", {"1,12", "3,30"}, 3, {"1,12", "2", "3,30"}},
        {"one group in two cards", {"3,10,11", "1,5", "3,12"}, 3, {"1,5", "2", "3,10,11,12"}},
        {"out of range", {"25,5", "0,6", "-1,7", "x,8"}, 0, {}},
        {"a group without nodes", {"2"}, 2, {"1", "2"}},
        {"halves to even", {"1.5,4", "2.5,5"}, 2, {"1", "2,4,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cards count from 1, so the list starts with an unused entry at index 0. That is why the
        // last index, size minus one, is passed on as the number of cards, and likewise for the
        // split rows below.
        std::vector<core::KeywordRecord> cards(1);
        for (const std::string& line : c.lines) {
            core::KeywordRecord card;
            ASSERT_TRUE(core::ParseKeywordLine(line, "DISP", card));
            cards.push_back(card);
        }
        const ui::DispSplit split = ui::SplitGroupCards(cards, static_cast<std::int32_t>(cards.size()) - 1);
        EXPECT_EQ(split.GroupCount, c.groupCount);
        bool changed = false;
        bool tabChanged = false;
        ui::TabStore store(changed, tabChanged);
        EXPECT_EQ(store.SplitIntoTabs(split.Rows, static_cast<std::int32_t>(split.Rows.size()) - 1, ui::DispMaxGroups), 0);
        std::vector<std::string> joined;
        // The split's own count limits the join, so tabs above it up to the maximum yield no
        // cards.
        for (const core::KeywordRecord& card : ui::JoinGroupTabs(store, split.GroupCount))
            joined.push_back(core::KeywordLine(card));
        EXPECT_EQ(joined, c.joined);
    }
}

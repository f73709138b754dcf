// The member-load form driven as a user drives it: the row checks in the
// form, the K default, the drawn member loads, a file typed by hand and the
// close by name that the control-data form relies on.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "load_form_fixture.h"
#include "ui/input/InpELOD.h"
#include "ui/input/load_rules.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// Fixture for the member-load form. OpenElod has to run before grid() or cell(), and after the
// work file and the model settings are in place.
class ElodForm : public LoadFormTest {
protected:
    InpELOD* form = nullptr;

    void OpenElod()
    {
        form = Open<InpELOD>();
        ASSERT_NE(form, nullptr);
    }
    FlexGrid& grid() { return Grid(form); }
    QString cell(int r, int c) { return grid().TextMatrix(r, c); }
};

}  // namespace

TEST_F(ElodForm, OpensWithTheFixedHeaderAndOneTabPerCase)
{
    core::CurrentModel.AnalysisType = 3;
    core::CurrentModel.InputUnits = 0;
    OpenElod();
    EXPECT_EQ(form->windowTitle(), "要素荷重データ");
    EXPECT_EQ(form->Frame[1]->title(), "要素荷重 全データ");
    EXPECT_EQ(TabCaptions(form), (std::vector<std::string>{"ケース1", "ケース2", "ケース3"}));
    EXPECT_EQ(grid().Cols(), 7);
    // The blanks after the texts belong to the expected captions, since the cells are compared
    // exactly.
    const char* headers[] = {"番号  ", "要素番号", "荷重Ｐ    ", "荷重タイプ", "Ｌｙ    ", "Ｋ      ", "ＭＧ    "};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(cell(0, c), headers[c]) << c;
}

TEST_F(ElodForm, ABadTypeWithABadMgReportsTheTypeAndSelectsItsCell)
{
    OpenElod();
    // Type 19 and MG 5 are both out of range. The check goes from left to right and stops at the
    // first failure, so column 3 is reported and not column 6.
    TypeRow(form, 1, {"4", "1", "19", "", "", "5"});
    SetCells(form, 1, {"4", "1", "19", "", "", "5"});
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "荷重タイプが入力範囲外です！！！");
    EXPECT_EQ(port.messages[0].title, "要素荷重データ");
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 3);
    EXPECT_FALSE(std::filesystem::exists(WorkFile("ELOD")));
}

TEST_F(ElodForm, OnAPlaneGridOnlyMgZeroPasses)
{
    core::CurrentModel.AnalysisType = 3;
    OpenElod();
    TypeRow(form, 1, {"4", "1", "0", "", "", "1"});
    port.Queue(Answer::Ok);
    // Changing tabs stores the shown case first. MG 1 is refused on a plane grid, so the form
    // stays on case 1 with the cursor in the MG column.
    ClickTab(form, 2);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "平面格子解析の場合、ＭＧ＝０（部材座標系）のみ！！！");
    EXPECT_EQ(form->CurrentTab, 1);
    EXPECT_EQ(grid().Col(), 6);
}

TEST_F(ElodForm, LeavingAnEmptyKOfARowWithAnElementFillsOneWithoutMarkingChanges)
{
    WriteBytes(WorkFile("ELOD"), "1,4,1.5,0\r\n1,,2\r\n");
    OpenElod();
    GoTo(form, 1, 5);
    // Leaving the K column is what fills the default. Row 1 has element 4 and no K, so it gets
    // 1.0; the form does this by itself, so it must not count as a change by the user.
    GoTo(form, 1, 6);
    EXPECT_EQ(cell(1, 5), "1.0");
    EXPECT_FALSE(form->TabChanged);
    EXPECT_FALSE(form->Changed);
    // A row without an element keeps its empty K.
    GoTo(form, 2, 5);
    GoTo(form, 3, 5);
    EXPECT_EQ(cell(2, 5), "");
    // A K that is not empty stays.
    SetCells(form, 3, {"8", "", "", "", "2"});
    GoTo(form, 3, 5);
    GoTo(form, 3, 4);
    // Text in the cell blocks the default, whatever its value. In row 4 a single blank is enough.
    EXPECT_EQ(cell(3, 5), "2");
    // Blanks count as text.
    SetCells(form, 4, {"8", "", "", "", " "});
    GoTo(form, 4, 5);
    GoTo(form, 4, 1);
    EXPECT_EQ(cell(4, 5), " ");
}

TEST_F(ElodForm, ATabSwitchFillsNoK)
{
    WriteBytes(WorkFile("ELOD"), "1,4,1.5,0\r\n2,7,1,0\r\n");
    OpenElod();
    GoTo(form, 1, 5);
    EXPECT_EQ(form->PrevCol, 5);
    // The cursor stands in an empty K when the tab changes. The switch must not be taken for
    // leaving that cell, or the 1.0 would turn up in case 2, where element 7 has an empty K as
    // well.
    ClickTab(form, 2);
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_EQ(cell(1, 1), "7");
    EXPECT_EQ(cell(1, 5), "");
    EXPECT_FALSE(form->TabSwitching);
    // After the switch the remembered cell is row 1, column 5 of the new tab, so the next move is
    // again seen as leaving K.
    EXPECT_EQ(form->PrevRow, 1);
    EXPECT_EQ(form->PrevCol, 5);
}

TEST_F(ElodForm, ASaveWritesTheCasesInAscendingOrderAndRebuildsTheDrawnLoads)
{
    WriteBytes(WorkFile("ELOD"), "2,9,3,1,0.5,0,1\r\n");
    OpenElod();
    // Typed by hand: case 3 first, then case 1; the K left blank in case 3.
    ClickTab(form, 3);
    TypeRow(form, 1, {"12", "-2.5", "1"});
    TypeRow(form, 2, {"13", "4", "", "", "0.5", "2"});
    ClickTab(form, 1);
    // This row is typed past its blank K to the MG column, so leaving K fills in 1.0, which the
    // file then shows. The first row of case 3 ends at the load type, never passes K, and is
    // written with 0.
    TypeRow(form, 1, {"1", "1.5E1", "18", "2", "", "1"});
    EXPECT_TRUE(form->CloseForm());
    // Cases were typed in the order 3, 1 and case 2 came from the file; the cards still come out
    // by case number.
    EXPECT_EQ(ReadBytes(WorkFile("ELOD")),
              "1,1,1.5E1,18,2,1.0,1\r\n"
              "2,9,3,1,0.5,0,1\r\n"
              "3,12,-2.5,1,0,0,0\r\n"
              "3,13,4,0,0,0.5,2\r\n");
    ASSERT_EQ(core::OpenModelView.ElementLoadCount, 4);
    // Four loads and the unused entry at index 0.
    ASSERT_EQ(core::OpenModelView.ElementLoads.size(), 5u);
    const struct {
        int loadCase, elem;
        double p;
        int type;
        double ly, k;
        int mg;
    } expected[] = {
        {1, 1, 15, 18, 2, 1, 1}, {2, 9, 3, 1, 0.5, 1, 1}, {3, 12, -2.5, 1, 0, 1, 0}, {3, 13, 4, 0, 0, 0.5, 2},
    };
    for (int i = 0; i < 4; ++i) {
        const core::MemberLoadRec& e = core::OpenModelView.ElementLoads[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(e.LoadCase, expected[i].loadCase) << i;
        EXPECT_EQ(e.Elem, expected[i].elem) << i;
        EXPECT_DOUBLE_EQ(e.P, expected[i].p) << i;
        EXPECT_EQ(e.LoadType, expected[i].type) << i;
        EXPECT_DOUBLE_EQ(e.Ly, expected[i].ly) << i;
        // A K of 0 in the file is drawn as 1: cards 2,9 and 3,12 both have 0 there and both give 1
        // here, while 0.5 stays 0.5.
        EXPECT_DOUBLE_EQ(e.K, expected[i].k) << i;
        EXPECT_EQ(e.MG, expected[i].mg) << i;
    }
}

TEST_F(ElodForm, RedrawShowsTheCaseAfterRebuildingAllCases)
{
    WriteBytes(WorkFile("ELOD"), "1,4,1.5,0\r\n3,5,1,0\r\n");
    OpenElod();
    ClickTab(form, 3);
    form->OK->click();
    EXPECT_EQ(loadHost.events, (std::vector<std::string>{"open 架構図 荷重ケース＝３"}));
    // Both loads were rebuilt before the window opened, though just case 3 is shown.
    EXPECT_EQ(loadHost.elementLoadsSeen, (std::vector<int>{2}));
    form->OK->click();
    // The second click finds the window for this case already open and redraws it instead of
    // opening another.
    EXPECT_EQ(loadHost.events.back(), "redraw 架構図 荷重ケース＝３");
    EXPECT_EQ(loadHost.drawFlagsSeen.back(), 8);
}

TEST_F(ElodForm, ClosedByNameWithFewerCasesItSavesAndUnloadsKeepingTheRemainingCases)
{
    WriteBytes(WorkFile("ELOD"), "1,4,1,0\r\n2,5,1,0\r\n3,6,1,0\r\n");
    OpenElod();
    ClickTab(form, 2);
    TypeRow(form, 2, {"7", "2"});
    // What the control-data form does when the count goes from 3 to 2.
    core::CurrentModel.LoadCaseCount = 2;
    core::InputForm* byName = nullptr;
    for (core::InputForm* open : core::OpenInputForms()) {
        if (open->Name() == "InpELOD") byName = open;
    }
    ASSERT_EQ(byName, form);
    // The save uses the new count of 2, so the card of case 3 is dropped. The typed row for
    // element 7 in case 2 is stored and written too.
    EXPECT_TRUE(byName->CloseForm());
    QPointer<InpELOD> alive = form;
    // CloseForm saved but left the form open; unloading is a step of its own for the caller.
    form->Unload();
    Settle();
    EXPECT_TRUE(alive.isNull());
    // Cards that were not touched keep their four fields, while the new one is written with all
    // seven.
    EXPECT_EQ(ReadBytes(WorkFile("ELOD")), "1,4,1,0\r\n2,5,1,0\r\n2,7,2,0,0,0,0\r\n");
    EXPECT_EQ(core::InputSaved, -1);
}

TEST_F(ElodForm, TheCloseBoxSavesAndAFailingRowKeepsTheFormOpen)
{
    OpenElod();
    TypeRow(form, 1, {"0"});
    QPointer<InpELOD> alive = form;
    port.Queue(Answer::Ok);
    // The button saves before it unloads. Element 0 fails the check, so the form must still exist
    // after Settle and can be corrected.
    form->CANCEL->click();
    Settle();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(port.messages.back().text, "要素番号が入力範囲外です！！！");
    SetCells(form, 1, {"3"});
    form->CANCEL->click();
    Settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(ReadBytes(WorkFile("ELOD")), "1,3,0,0,0,0,0\r\n");
}

TEST_F(ElodForm, AValueTakenInAnyCaseIsHeldUntilSavedAndOneTypedBackIsNone)
{
    WriteBytes(WorkFile("ELOD"), "1,4,1.5,0,0,1,1\r\n2,7,1,0,0,1,1\r\n");
    OpenElod();
    EXPECT_FALSE(form->HoldsUnsavedValues());
    ClickTab(form, 2);
    GoTo(form, 1, 2);
    Type("3");
    // Typed text counts as a value of the form once Enter takes it out of the cell editor.
    EXPECT_FALSE(form->HoldsUnsavedValues()) << "still in the cell editor";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form->HoldsUnsavedValues());
    // Stored into its case by the switch: still not in the work file.
    ClickTab(form, 1);
    EXPECT_TRUE(form->HoldsUnsavedValues());
    ClickTab(form, 2);
    GoTo(form, 1, 2);
    Type("1.0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The comparison is by value and against the work file, so a number written differently but
    // equal is no unsaved value.
    EXPECT_FALSE(form->HoldsUnsavedValues()) << "1.0 is the 1 of the file";
    GoTo(form, 1, 2);
    Type("5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form->HoldsUnsavedValues());
    EXPECT_TRUE(form->CloseForm());
    // After the save the file holds the 5, so the form has nothing left that is not on disk.
    EXPECT_FALSE(form->HoldsUnsavedValues());
    EXPECT_EQ(ReadBytes(WorkFile("ELOD")), "1,4,1.5,0,0,1,1\r\n2,7,5,0,0,1,1\r\n");
}

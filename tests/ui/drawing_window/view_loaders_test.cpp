// The drawing window's loaders: the view records from the node and element
// work files, the design ratios copied to the view elements by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store_env.h"
#include "core/view_data.h"
#include "design/rc/rc_member_run.h"
#include "design/steel/steel_ratio.h"
#include "design/steel/steel_records.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "ui/drawing_window/view_loaders.h"

namespace korvel::ui::drawing_window {
namespace {

using core::testsupport::StoreEnvironment;

// The loaders under test write into the global core::OpenModelView, so a test lays out input
// files, calls ReadModelForView or LoadDesignRatios and then checks that global. View records sit
// at their own number, with slot 0 unused and gaps left blank. Model elements sit by position
// instead, and the ratio files follow that position. SetUp empties the view before each test, and
// the helpers fill the work folder, the analysis folder, the model or the view. A load expected to
// report something needs an answer queued on port first.
class ViewLoaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slot 0 is a blank record that no number uses, so an empty view has one record and a
        // count of 0.
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
    }
    void Work(const std::string& name, const std::vector<std::string>& lines)
    {
        textfile::WriteLines(env.Wk() / name, lines);
    }
    void Analysis(const std::string& name, const std::vector<std::string>& lines)
    {
        textfile::WriteLines(env.An() / name, lines);
    }
    // A model whose elements carry the given numbers.
    void ModelElements(const std::vector<int>& numbers)
    {
        // Numbers go in by position: {10, 20, 30} puts 20 at position 2 of a four-entry vector.
        // The count has to match, because the ratio loaders are called with it.
        core::CurrentModel.ElementCount = static_cast<int>(numbers.size());
        core::CurrentModel.Elements.assign(numbers.size() + 1, core::ElementRec{});
        for (std::size_t k = 0; k < numbers.size(); ++k) core::CurrentModel.Elements[k + 1].Elem = numbers[k];
    }
    void Elements(const std::vector<int>& numbers)
    {
        // The vector reaches up to the largest number, and ElementCount is that number rather than
        // how many elements exist. {4, 8} gives nine slots and a count of 8, with Elem 0 in the
        // gaps.
        int largest = 0;
        for (int n : numbers) largest = std::max(largest, n);
        core::OpenModelView.Elements.assign(static_cast<std::size_t>(largest) + 1, core::ViewElementRec{});
        for (int n : numbers) core::OpenModelView.Elements[static_cast<std::size_t>(n)].Elem = n;
        core::OpenModelView.ElementCount = largest;
    }
    StoreEnvironment env;
    ScriptedUiPort port;
};

TEST_F(ViewLoaders, NodesSitAtTheirNumbersAndGapsStayEmpty)
{
    // A line holds the number, two coordinates, three restraint digits and an optional angle: node
    // 1 leaves the angle out, node 5 gives 30.
    Work("NODE", {"1,0,0,1,1,1", "2,6,0,1,1,0,0", "5,6.5,4.25,4,4,1,30"});
    Work("ELEM", {"1,1,2,0,0,7", "3,2,5,0,0,2"});
    ASSERT_TRUE(ReadModelForView());
    EXPECT_EQ(core::OpenModelView.NodeCount, 5);
    // The highest number 5 plus the unused slot 0 makes six records, although the file has three
    // lines.
    ASSERT_EQ(core::OpenModelView.Nodes.size(), 6u);
    // Node 0 in a slot marks a number that the file does not define.
    EXPECT_EQ(core::OpenModelView.Nodes[3].Node, 0);
    EXPECT_EQ(core::OpenModelView.Nodes[4].Node, 0);
    EXPECT_EQ(core::OpenModelView.Nodes[5].Node, 5);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Nodes[5].XY[1], 6.5);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Nodes[5].XY[2], 4.25);
    EXPECT_EQ(core::OpenModelView.Nodes[5].Code, "441");
    EXPECT_DOUBLE_EQ(core::OpenModelView.Nodes[5].RollerAngle, 30);
    EXPECT_EQ(core::OpenModelView.Nodes[1].Code, "111");
    EXPECT_EQ(core::OpenModelView.ElementCount, 3);
    EXPECT_EQ(core::OpenModelView.Elements[2].Elem, 0);
    EXPECT_EQ(core::OpenModelView.Elements[3].Elem, 3);
    // The end nodes 2 and 5 sit at entries 1 and 2. Entry 0 is a 2 that does not come from the
    // line's first node field.
    EXPECT_EQ(core::OpenModelView.Elements[3].NodeList, (std::array<int, 3>{2, 2, 5}));
    EXPECT_EQ(core::OpenModelView.Elements[1].Section, 7);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ViewLoaders, RestraintCodesTheRollerMayTakeAndTheOnesThatEndTheNodes)
{
    // In these lines a 4 passes in the first two restraint places but not in the third, and a 3
    // passes in none. Numbers run from 1 to 99999, so 0 and 100000 are refused. 1E999 is too large
    // for a double and is refused as well.
    struct Case {
        std::string line;
        bool read;
        std::string code;
    } cases[] = {
        {"3,1,1,4,4,0", true, "440"}, {"3,1,1,4,4,1", true, "441"}, {"3,1,1,0,0,4", false, ""},
        {"3,1,1,3,0,0", false, ""},   {"3,1,1,0,3,0", false, ""},   {"3,1,1,0,0,3", false, ""},
        {"0,1,1,0,0,0", false, ""},   {"100000,1,1,0,0,0", false, ""}, {"99999,1,1,0,0,0", true, "000"},
        {"3,1E999,1,0,0,0", false, ""},
    };
    for (const Case& c : cases) {
        // All cases share one test, so the view is emptied by hand; records of the previous case
        // would otherwise blur the counts.
        SetUp();
        port.messages.clear();
        // Node 7 after the tested line is the probe: it is read when that line passes and absent
        // when that line ends the reading.
        Work("NODE", {"1,0,0,1,1,1", "2,6,0,1,1,1", c.line, "7,1,1,0,0,0"});
        // Without an ELEM file no element line can add a second message. The result is ignored
        // because the file may not exist.
        std::remove((env.Wk() / "ELEM").c_str());
        if (!c.read) port.Queue(Answer::Ok);
        // A refused line does not make the call fail; the message is what tells it apart from a
        // full read.
        ASSERT_TRUE(ReadModelForView()) << c.line;
        if (c.read) {
            EXPECT_TRUE(port.messages.empty()) << c.line;
            // rfind with position 0 asks whether the line starts with 99999; the other accepted
            // lines all define node 3.
            const int number = c.line.rfind("99999", 0) == 0 ? 99999 : 3;
            EXPECT_EQ(core::OpenModelView.Nodes[static_cast<std::size_t>(number)].Code, c.code) << c.line;
            // The count is the highest number read, not the last: 99999 stays the count although
            // node 7 follows it.
            EXPECT_EQ(core::OpenModelView.NodeCount, std::max(number, 7)) << c.line;
        } else {
            ASSERT_EQ(port.messages.size(), 1u) << c.line;
            EXPECT_EQ(port.messages[0].text, "節点データに異常が有ります");
            EXPECT_EQ(port.messages[0].title, "入力ﾌｧｲﾙの読込み");
            // The nodes before the line stay; the ones after it are not read.
            EXPECT_EQ(core::OpenModelView.NodeCount, 2) << c.line;
            EXPECT_EQ(core::OpenModelView.Nodes.size(), 3u) << c.line;
        }
    }
}

TEST_F(ViewLoaders, AnElementOnAMissingNodeEndsTheElements)
{
    Work("NODE", {"1,0,0,1,1,1", "2,6,0,1,1,1", "5,6,4,0,0,0"});
    // Element 2 joins two existing nodes. Element 3 names node 6, above the highest node 5, and
    // ends the reading, so element 4 is lost although its own nodes exist.
    Work("ELEM", {"1,1,2,0,0,1", "2,2,5,0,0,1", "3,5,6,0,0,1", "4,1,5,0,0,1"});
    port.Queue(Answer::Ok);
    ASSERT_TRUE(ReadModelForView());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "要素データに異常が有ります");
    EXPECT_EQ(port.messages[0].title, "入力ﾌｧｲﾙの読込み");
    EXPECT_EQ(core::OpenModelView.ElementCount, 2);
    EXPECT_EQ(core::OpenModelView.Elements.size(), 3u);
}

TEST_F(ViewLoaders, FilesWithoutAValidLineGiveNoRecords)
{
    Work("NODE", {"0,1,1,0,0,0"});
    Work("ELEM", {"1,1,2"});
    // One answer is enough: the node line is reported, and the short ELEM line never gets as far
    // as a message of its own.
    port.Queue(Answer::Ok);
    ASSERT_TRUE(ReadModelForView());
    EXPECT_EQ(core::OpenModelView.NodeCount, 0);
    EXPECT_EQ(core::OpenModelView.Nodes.size(), 1u);
    // Without nodes the elements are not read.
    EXPECT_EQ(core::OpenModelView.ElementCount, 0);
    EXPECT_EQ(port.messages.size(), 1u);
}

TEST_F(ViewLoaders, AMissingNodeFileFailsAndAMissingElementFileMeansNoElements)
{
    // Elements left over from an earlier model are planted here, so the count of 0 below shows
    // that a failed load clears them too.
    Elements({1, 2});
    EXPECT_FALSE(ReadModelForView());
    EXPECT_EQ(core::OpenModelView.NodeCount, 0);
    EXPECT_EQ(core::OpenModelView.ElementCount, 0);

    Work("NODE", {"1,0,0,1,1,1", "2,6,0,1,1,1"});
    // Planted again because the first load removed them. This time the call succeeds, and only
    // slot 0 is left.
    Elements({1, 2});
    EXPECT_TRUE(ReadModelForView());
    EXPECT_EQ(core::OpenModelView.NodeCount, 2);
    EXPECT_EQ(core::OpenModelView.ElementCount, 0);
    EXPECT_EQ(core::OpenModelView.Elements.size(), 1u);
}

TEST_F(ViewLoaders, TheReadFlagKeepsTheRecordsTheFormBuilt)
{
    Work("NODE", {"1,0,0,1,1,1", "2,6,0,1,1,1", "3,6,4,0,0,0"});
    Work("ELEM", {"1,1,2,0,0,1", "2,2,3,0,0,1"});
    // Flag 1: the nodes as the node form built them (row order), elements read.
    core::OpenModelView.Nodes.assign(3, core::ViewNodeRec{});
    // The numbers 11 and 12 differ from their slots and from the file, so reading NODE by mistake
    // would show at once.
    core::OpenModelView.Nodes[1].Node = 11, core::OpenModelView.Nodes[2].Node = 12;
    core::OpenModelView.NodeCount = 2;
    // Element 9 must vanish, since flag 1 still reads the elements from their file.
    Elements({9});
    port.Queue(Answer::Ok);
    // Element 1 names nodes 1 and 2 and is accepted although the slots hold 11 and 12: an
    // element's nodes are checked against slots, not against the Node values.
    ASSERT_TRUE(ReadModelForView(1));
    EXPECT_EQ(core::OpenModelView.NodeCount, 2);
    EXPECT_EQ(core::OpenModelView.Nodes[1].Node, 11);
    EXPECT_EQ(core::OpenModelView.Nodes[2].Node, 12);
    // Element 2 names node 3, beyond the form's two nodes.
    EXPECT_EQ(core::OpenModelView.ElementCount, 1);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "要素データに異常が有ります");
}

TEST_F(ViewLoaders, FlagTwoRebuildsTheNodesAndKeepsTheElements)
{
    Work("NODE", {"1,0,0,1,1,1", "2,6,0,1,1,1", "3,6,4,0,0,0"});
    // The file is there and holds element 1, so the kept elements cannot be put down to a missing
    // ELEM file.
    Work("ELEM", {"1,1,2,0,0,1"});
    Elements({4, 8});
    ASSERT_TRUE(ReadModelForView(2));
    EXPECT_EQ(core::OpenModelView.NodeCount, 3);
    // Still 8, the highest number planted; reading the file would have given 1.
    EXPECT_EQ(core::OpenModelView.ElementCount, 8);
    EXPECT_EQ(core::OpenModelView.Elements[8].Elem, 8);
    EXPECT_EQ(core::OpenModelView.Elements[4].Elem, 4);
}

TEST_F(ViewLoaders, SteelRatiosFillUndesignedPositionsInTheViewAndTheTable)
{
    ModelElements({1, 2});
    Elements({1, 2, 3});
    // Each element takes three values in a row. A negative one takes the value of the position
    // before it, so -1, 0.8, -1 becomes 0, 0.8, 0.8. The first position has nothing before it and
    // becomes 0, and element 2 does not inherit the 0.8 of element 1.
    Analysis("SIG_S", {"-1", "0.8", "-1", "-1", "-1", "-1"});
    ASSERT_TRUE(LoadDesignRatios(0));
    const auto& v1 = core::OpenModelView.Elements[1].SteelRatio;
    EXPECT_DOUBLE_EQ(v1[1], 0.0);
    EXPECT_DOUBLE_EQ(v1[2], 0.8);
    EXPECT_DOUBLE_EQ(v1[3], 0.8);
    // The table is addressed by position and then element, and it carries the same filled values
    // as the view.
    EXPECT_DOUBLE_EQ(steel::LoadSteelRatiosForDrawing(core::CurrentModel.ElementCount).At(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(steel::LoadSteelRatiosForDrawing(core::CurrentModel.ElementCount).At(3, 1), 0.8);
    for (std::size_t j = 1; j <= 3; ++j) {
        EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[2].SteelRatio[j], 0.0);
        EXPECT_DOUBLE_EQ(steel::LoadSteelRatiosForDrawing(core::CurrentModel.ElementCount).At(j, 2), 0.0);
        // More view elements than model elements: the third keeps 0.
        EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[3].SteelRatio[j], 0.0);
    }
}

TEST_F(ViewLoaders, AnyNegativeSteelRatioIsNoRatioAndAnRcMemberThatIsNotSatisfiedStaysBelowZero)
{
    // Element 1 failed at its centre and right end (-2), element 2 failed
    // whole; the RC ratio -2 of a member whose check ended with an error
    // block is no ratio either, while -0.2 (a member designed to the end
    // whose block states a failure) stays not satisfied.
    ModelElements({1, 2, 3});
    Elements({1, 2, 3});
    Analysis("SIG_S", {"0.76", "-2", "-2", "-2", "-2", "-2", "0.5", "0.5", "0.5"});
    // The last value has no leading zero and a trailing blank, and must still be read as -0.2.
    Analysis("SIG_RC", {"-2", "1.5", "-.2 "});
    ASSERT_TRUE(LoadDesignRatios(0));
    // The steel ratios are checked only after this second load, so it must leave them alone.
    ASSERT_TRUE(LoadDesignRatios(1));
    for (std::size_t j = 1; j <= 3; ++j) {
        EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[1].SteelRatio[j], 0.76) << j;
        EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[2].SteelRatio[j], 0.0) << j;
    }
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[1].RcRatio, 0.0);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[2].RcRatio, 1.5);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[3].RcRatio, -0.2);
}

TEST_F(ViewLoaders, RatiosGoToTheViewElementOfTheModelElementsNumber)
{
    ModelElements({10, 20, 30});
    Elements({10, 20, 30});
    // Values belong to model positions: element 20 is second, so it owns 0.4, 0.5 and 0.6, and its
    // middle value is 0.5.
    Analysis("SIG_S", {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"});
    Analysis("SIG_RC", {" 1.5 ", " 2.5 ", " 3.5 "});
    ASSERT_TRUE(LoadDesignRatios(0));
    ASSERT_TRUE(LoadDesignRatios(1));
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[10].SteelRatio[1], 0.1);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[20].SteelRatio[2], 0.5);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[30].SteelRatio[3], 0.9);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[10].RcRatio, 1.5);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[20].RcRatio, 2.5);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[30].RcRatio, 3.5);
    // Slots 1 and 3 are gaps in the view. A value here would mean that the file position had been
    // used as the element number.
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[1].RcRatio, 0.0);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[3].SteelRatio[1], 0.0);
}

TEST_F(ViewLoaders, RcRatiosStopAtTheFirstBadLineAndAMissingFileGivesZero)
{
    ModelElements({1, 2, 3, 4, 5});
    Elements({1, 2, 3, 4, 5});
    // The valid 3 after the bad line must not be read, or it could land on the wrong element.
    Analysis("SIG_RC", {" 1.25 ", "text", " 3 "});
    ASSERT_TRUE(LoadDesignRatios(1));
    const std::vector<double> ratios = design::rc::LoadRcRatiosForDrawing(core::CurrentModel.ElementCount);
    // The table keeps an entry for each of the five elements besides the unused entry 0, however
    // early the reading stopped.
    ASSERT_EQ(ratios.size(), 6u);
    EXPECT_DOUBLE_EQ(ratios[1], 1.25);
    EXPECT_DOUBLE_EQ(ratios[2], 0.0);
    EXPECT_DOUBLE_EQ(ratios[3], 0.0);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[1].RcRatio, 1.25);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[3].RcRatio, 0.0);

    std::remove((env.An() / "SIG_RC").c_str());
    // The planted 9 shows that a load without the file writes 0 rather than leaving the old ratio.
    core::OpenModelView.Elements[1].RcRatio = 9;
    ASSERT_TRUE(LoadDesignRatios(1));
    EXPECT_DOUBLE_EQ(core::OpenModelView.Elements[1].RcRatio, 0.0);
}

}  // namespace
}  // namespace korvel::ui::drawing_window

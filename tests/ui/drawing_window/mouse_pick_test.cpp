// Selection of nodes and elements in a dragged rectangle or by a click, its
// hand-over to the mouse-input target, and the nearest-item pick of the
// definition information, on view arrays set by hand. The view shows model
// metres one to one in twips (Vvkei 1, Vxmin 0, Vymax 10000), so a node at
// (x, y) lies at the surface point (x, 10000 - y); a pixel is 15 twips.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "platform/ui_port.h"
#include "ui/drawing_window/InpShowDefine.h"
#include "ui/drawing_window/model_data.h"

namespace korvel::ui::drawing_window {
namespace {

namespace MD = ModelData;
using Items = std::vector<std::string>;

// Passed as both the horizontal and the vertical pixel size, so every tolerance counted in pixels
// can be worked out in twips: three pixels are 45.
constexpr double kPx = 15;

// A target that records what it is handed and answers as told.
class FakeTarget : public QWidget, public ui::MouseInputForm {
public:
    // The default name stands for a target that takes plain numbers. Register() copies the name
    // into the registry, so a test changes the kind of target by passing another one.
    explicit FakeTarget(std::string name = "InpELEM") : m_name(std::move(name)) {}
    std::string MouseFormName() const override { return m_name; }
    bool SetMouseData(const std::vector<int>& ModelDat) override
    {
        // Recorded before the throw below, so a call that fails still counts; the refusal test
        // relies on this when it expects two calls.
        calls.push_back(ModelDat);
        if (fails) throw std::runtime_error("refused");
        return answer;
    }
    std::vector<std::vector<int>> calls;
    bool answer = true;
    bool fails = false;

private:
    std::string m_name;
};

class MousePickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.Vxmin = 0, view.Vxmax = 10000, view.Vymin = 0, view.Vymax = 10000, view.Vvkei = 1;
        // All flags start lowered, and Nodes() raises those of the nodes it is given. An element
        // that names an unlisted node therefore finds no flag set for it.
        std::fill(view.NodeInDisplayRange.begin(), view.NodeInDisplayRange.end(), false);
        // The registry is shared by the whole process, while the targets are locals of one test.
        // Clearing it before and after each test keeps a target of one test out of the next.
        MD::ResetMouseInputRegistry();
    }
    void TearDown() override
    {
        // The lists count from 1, so an empty model still holds one blank entry at index 0 while
        // its count is 0.
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        std::fill(view.NodeInDisplayRange.begin(), view.NodeInDisplayRange.end(), false);
        MD::ResetMouseInputRegistry();
    }

    // Nodes given by number and surface point (u, v); every node in the
    // display range unless told.
    struct N {
        int node;
        double u, v;
        bool inRange = true;
    };
    // Replaces the node list in the order given. List position and node number are independent
    // here: the display flags go by number, the picks by position. Flags raised by an earlier call
    // in the same test stay raised.
    void Nodes(const std::vector<N>& nodes)
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        for (const N& n : nodes) {
            core::ViewNodeRec r;
            r.Node = n.node;
            // Coordinates also count from 1, hence the leading 0. The vertical one is turned over,
            // as the surface runs downwards: v = 500 is stored as Y = 9500. The sum assumes the
            // limits of SetUp(), so after a change of Vxmin, u is a model X and no longer a
            // surface position.
            r.XY = {0, n.u, 10000 - n.v};
            core::OpenModelView.Nodes.push_back(r);
            // Number 0 marks a gap entry. It belongs to no node, so it gets no flag.
            if (n.node > 0) view.NodeInDisplayRange[static_cast<std::size_t>(n.node)] = n.inRange;
        }
        core::OpenModelView.NodeCount = static_cast<int>(nodes.size());
    }
    struct E {
        int elem, i, j;
        int count = 2;
    };
    // Ends are stored as node numbers after their count, so {1, 10, 20} becomes NodeList {2, 10,
    // 20}. A fourth value in the braces overrides the count, to make an element that does not have
    // two nodes.
    static void Elements(const std::vector<E>& elements)
    {
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        for (const E& e : elements) {
            core::ViewElementRec r;
            r.Elem = e.elem;
            r.NodeList = {e.count, e.i, e.j};
            core::OpenModelView.Elements.push_back(r);
        }
        core::OpenModelView.ElementCount = static_cast<int>(elements.size());
    }
    Items Collect(int mode, double x1, double y1, double x2, double y2)
    {
        return MD::CollectPickedItems(view, mode, x1, y1, x2, y2, kPx, kPx);
    }
    // The collected list carries a blank entry 0 ahead of its items. An empty selection thus
    // equals a list of one blank string, not an empty list.
    static Items Picked(std::vector<std::string> items)
    {
        items.insert(items.begin(), std::string());
        return items;
    }
    // The result is the position in the node or element list, counted from 1, and not the item's
    // own number; 0 means nothing was hit.
    int Pick(double x, double y, int kind) { return MD::PickNearestPosition(view, x, y, kind, kPx, kPx); }

    drawing::ViewFormVars view;
};

// --- Selection of nodes -------------------------------------------------------------

TEST_F(MousePickTest, AClickBetweenTwoEquallyNearNodesTakesTheFirstInTheList)
{
    // The click at 1015 is 15 twips from both nodes. Number 7 wins because it is listed first,
    // though 3 is the lower number.
    Nodes({{7, 1030, 1000}, {3, 1000, 1000}});
    EXPECT_EQ(Collect(1, 1015, 1000, 1015, 1000), Picked({"7"}));
    // A click nearer to the second takes it alone.
    EXPECT_EQ(Collect(1, 1005, 1000, 1005, 1000), Picked({"3"}));
}

TEST_F(MousePickTest, TheRectangleTakesNodesOnThreeEdgesButNotOnTheUpperOne)
{
    // Nodes 1 to 4 lie exactly on the upper, lower, left and right edge, and node 6 one twip
    // beyond the right one. Node 1 is left out because the upper edge, v = 500, does not belong to
    // the rectangle.
    Nodes({{1, 1000, 500}, {2, 1000, 1500}, {3, 500, 1000}, {4, 1500, 1000}, {5, 1000, 1000}, {6, 1501, 1000}});
    // The corners in either order.
    EXPECT_EQ(Collect(1, 500, 500, 1500, 1500), Picked({"2", "3", "4", "5"}));
    // Dragging backwards must not move the open edge: it remains the upper one on the surface, not
    // the one where the drag began.
    EXPECT_EQ(Collect(1, 1500, 1500, 500, 500), Picked({"2", "3", "4", "5"}));
}

TEST_F(MousePickTest, ANarrowDragSelectsAStripSixPixelsWideOverItsHeight)
{
    // 4 x 100 pixels: centre line u = 1030, strip 985 .. 1075.
    Nodes({{1, 985, 700}, {2, 1075, 700}, {3, 984, 700}, {4, 1076, 700}, {5, 1030, 1500}, {6, 1030, 0},
           {7, 1030, 1501}});
    // The drag is 60 twips wide, so the strip is 1030 - 45 to 1030 + 45, with both limits
    // included. Its height stays as dragged: node 5 at the lower end is in, node 6 on the upper
    // edge and node 7 one twip below are out.
    EXPECT_EQ(Collect(1, 1000, 0, 1060, 1500), Picked({"1", "2", "5"}));
}

TEST_F(MousePickTest, NodesOutsideTheRangeTheViewOrInAGapAreNeverTaken)
{
    view.Vxmin = 1000;  // a model X is now drawn at X - 1000
    Nodes({{1, 1500, 1000, false}, {2, 1200, 1000}, {0, 0, 10000}, {3, 1100, 1000}});
    // Nodes 2 and 3 are drawn at 200 and 100; node 1 is out of the display
    // range; the gap entry holds the model origin, left of the part shown.
    EXPECT_EQ(Collect(1, -2000, 0, 2000, 2000), Picked({"2", "3"}));
    view.Vxmin = 0;
    // A click on the model's origin finds no gap entry.
    EXPECT_EQ(Collect(1, 0, 10000, 0, 10000), Picked({}));
    // A node left of Vxmin is not taken where it would be drawn.
    view.Vxmin = 1150;
    // With Vxmin at 1150, node 3 would be drawn at 1100 - 1150 = -50, inside this rectangle, yet
    // it lies left of the part shown. Node 2 is drawn at 50 and is found once the rectangle
    // reaches 100.
    EXPECT_EQ(Collect(1, -100, 900, 0, 1100), Picked({}));
    // Both drawing positions are inside now, so leaving out node 3 depends on the view limit and
    // not on the rectangle.
    EXPECT_EQ(Collect(1, -100, 900, 100, 1100), Picked({"2"}));
}

// --- Selection of elements -------------------------------------------------------------

TEST_F(MousePickTest, AWindowTakesTheInnerElementAndAClickTheNearestCrossingOne)
{
    Nodes({{1, 1500, 1500}, {2, 2500, 1500}, {3, 2000, 2000}, {4, 4000, 2000}, {5, 2000, 2030}, {6, 4000, 2030}});
    Elements({{13, 5, 6}, {11, 1, 2}, {12, 3, 4}});
    EXPECT_EQ(Collect(3, 1000, 1000, 3000, 3000), Picked({"11"}));
    // Element 13 (20 twips away) comes first, element 12 (10 twips) is nearer.
    EXPECT_EQ(Collect(3, 3500, 2010, 3500, 2010), Picked({"12"}));
    // Codes 3 and 4 both collect element numbers, and the nearest one wins for either.
    EXPECT_EQ(Collect(4, 3500, 2010, 3500, 2010), Picked({"12"}));
}

TEST_F(MousePickTest, CodeTwoGivesTheEndNodePair)
{
    Nodes({{12, 1500, 1500}, {15, 2500, 1500}});
    Elements({{1, 12, 15}});
    EXPECT_EQ(Collect(2, 1000, 1000, 3000, 3000), Picked({"12,15"}));
    // The sign does not alter what is collected. The limit to one item that goes with a negative
    // code is applied later, by SelectItems.
    EXPECT_EQ(Collect(-2, 2000, 1500, 2000, 1500), Picked({"12,15"}));
}

TEST_F(MousePickTest, ElementsWithAnEndOutOfRangeOrNotTwoNodesAreNeverTaken)
{
    Nodes({{1, 1500, 1500}, {2, 2500, 1500}, {3, 1500, 2500, false}, {4, 2500, 2500}});
    // Each of the first five entries fails for its own reason: three nodes, an end out of range,
    // end number 0, and twice an end that is not in the node list.
    Elements({{1, 1, 2, 3}, {2, 3, 4}, {3, 1, 0}, {4, 1, 100001}, {5, 1, 9}, {6, 2, 4}});
    // Only element 6 (nodes 2 and 4) has two drawn ends in the range.
    EXPECT_EQ(Collect(3, 1000, 1000, 3000, 3000), Picked({"6"}));
    // The click falls on the line between nodes 1 and 2, but the element there counts three nodes.
    EXPECT_EQ(Collect(3, 2000, 1500, 2000, 1500), Picked({}));
}

TEST_F(MousePickTest, ElementsAreFoundByTheirEndNodeNumbersInAListInModelOrder)
{
    // Node 10 stands at position 2 and node 20 at position 1, so taking an end number as a list
    // index would go wrong here.
    Nodes({{20, 2500, 1500}, {10, 1500, 1500}, {30, 1500, 2500}});
    Elements({{1, 10, 20}, {2, 10, 30}});
    EXPECT_EQ(Collect(3, 2000, 1500, 2000, 1500), Picked({"1"}));
    EXPECT_EQ(Collect(3, 1500, 2000, 1500, 2000), Picked({"2"}));
}

// --- Hand-over -------------------------------------------------------------------------

class HandOverTest : public MousePickTest {
protected:
    // Sets the three things a selection depends on: the target, the code that says what to
    // collect, and the target's name. It must run before Select().
    void Register(FakeTarget& t, int mode)
    {
        MD::MouseInputForm.Set(t);
        MD::MouseInputMode = static_cast<std::int16_t>(mode);
        MD::MouseInputFormName = t.MouseFormName();
    }
    void Select(double x1, double y1, double x2, double y2)
    {
        // The callback merely counts, so a test can tell whether a hand-over led to a redraw.
        MD::SelectItems(view, x1, y1, x2, y2, kPx, kPx, [this] { ++redraws; });
    }
    ScriptedUiPort port;
    int redraws = 0;
};

TEST_F(HandOverTest, ASingleItemCodeRefusesSeveralItemsWithItsNoun)
{
    Nodes({{1, 1000, 1000}, {2, 1200, 1000}, {3, 3000, 3000}, {4, 3500, 3000}});
    Elements({{7, 1, 2}, {8, 3, 4}});
    struct Case {
        int mode;
        const char* text;
    };
    // The rectangle below holds all four nodes and both elements, so every code finds more than
    // one item. Codes -1 and -2 name nodes and members in the text; -3 and -4 share one without a
    // noun.
    for (const Case c : {Case{-1, "指定範囲の節点数が多すぎます！！！"}, Case{-2, "指定範囲の部材数が多すぎます！！！"},
                         Case{-3, "指定範囲の数が多すぎます！！！"}, Case{-4, "指定範囲の数が多すぎます！！！"}}) {
        SCOPED_TRACE(c.mode);
        FakeTarget target;
        Register(target, c.mode);
        // The port outlives the rounds of this loop, so its messages are cleared to make the count
        // of one hold in each. The redraw counter is not reset and must still be 0 after the last
        // round.
        port.messages.clear();
        port.Queue(Answer::Ok);
        Select(0, 0, 5000, 5000);
        ASSERT_EQ(port.messages.size(), 1U);
        EXPECT_EQ(port.messages[0].text, c.text);
        EXPECT_EQ(port.messages[0].buttons, Buttons::Ok);
        EXPECT_EQ(port.messages[0].icon, Icon::None);
        EXPECT_EQ(port.messages[0].title, core::ProductTitle);
        EXPECT_TRUE(target.calls.empty());
        EXPECT_EQ(redraws, 0);
    }
}

TEST_F(HandOverTest, ASingleItemCodeHandsOverOneNodeAndRedrawsOnce)
{
    Nodes({{1, 1000, 1000}, {2, 1200, 1000}});
    FakeTarget target;
    Register(target, -1);
    Select(900, 900, 1100, 1100);
    ASSERT_EQ(target.calls.size(), 1U);
    // Entry 0 is a filler that matches the blank entry of the collected list; the node number
    // follows from index 1.
    EXPECT_EQ(target.calls[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(port.eventPumps, 1);
}

TEST_F(HandOverTest, ElementNumbersAreHandedOverForTheMemberLists)
{
    Nodes({{1, 1000, 1000}, {2, 1200, 1000}, {3, 1000, 1200}});
    Elements({{40, 1, 2}, {41, 1, 3}});
    FakeTarget list("DesListS");
    Register(list, 3);
    Select(900, 900, 1300, 1300);
    ASSERT_EQ(list.calls.size(), 1U);
    // These are the elements' own numbers; their list positions would have been 1 and 2.
    EXPECT_EQ(list.calls[0], (std::vector<int>{0, 40, 41}));
}

TEST_F(HandOverTest, NothingFoundBeepsOnceAndHandsNothingOver)
{
    Nodes({{1, 1000, 1000}});
    FakeTarget target;
    Register(target, 1);
    Select(5000, 5000, 5000, 5000);
    EXPECT_EQ(port.beeps, 1);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(port.messages.empty());
    // Code 0 collects nothing.
    Register(target, 0);
    // The rectangle encloses node 1, so the second beep comes from the code and not from a missed
    // node.
    Select(900, 900, 1100, 1100);
    EXPECT_EQ(port.beeps, 2);
}

TEST_F(HandOverTest, ARefusalAFailureOrAClosedTargetGivesNoRedraw)
{
    Nodes({{1, 1000, 1000}});
    // Held by pointer so that it can be destroyed while still registered, as when a form is closed
    // with the selection mode on.
    auto target = std::make_unique<FakeTarget>();
    Register(*target, 1);
    target->answer = false;
    Select(1000, 1000, 1000, 1000);
    EXPECT_EQ(target->calls.size(), 1U);
    // The exception must not leave SelectItems, or the test would end here.
    target->fails = true;
    Select(1000, 1000, 1000, 1000);
    EXPECT_EQ(target->calls.size(), 2U);
    // The registry still names the form, but the widget is gone. The next selection must pass
    // without a redraw, and without a beep, since the node itself is found.
    target.reset();
    Select(1000, 1000, 1000, 1000);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(port.beeps, 0);
}

TEST_F(HandOverTest, EndNodePairsAreNoNumbersForATargetThatTakesNumbers)
{
    Nodes({{12, 1500, 1500}, {15, 2500, 1500}});
    Elements({{1, 12, 15}});
    FakeTarget target;
    Register(target, 2);
    Select(2000, 1500, 2000, 1500);
    // The click hits the element and yields the text "12,15", which is not a single number, so
    // this target is not called at all.
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(redraws, 0);
}

// --- Nearest pick --------------------------------------------------------------------------

TEST_F(MousePickTest, TheNodePickReachesThreePixelsAroundThePressButNotAbove)
{
    Nodes({{5, 1000, 1000}});
    struct Case {
        double x, y;
        int found;
    };
    const Case cases[] = {
        {1030, 1000, 1},  // 2 px right
        {1060, 1000, 0},  // 4 px right
        {1000, 1045, 0},  // the node exactly 3 px above the press
        {1000, 955, 1},   // 3 px below
        {1045, 1000, 1},  // 3 px left
        {955, 1000, 1},   // 3 px right
    };
    for (const Case& c : cases) EXPECT_EQ(Pick(c.x, c.y, 1), c.found) << c.x << "," << c.y;
    // The press is right on the node, so the 0 is due to the kind: 1 looks for nodes and 2 for
    // elements, while 3 and 0 find nothing.
    EXPECT_EQ(Pick(1000, 1000, 3), 0);
    EXPECT_EQ(Pick(1000, 1000, 0), 0);
}

TEST_F(MousePickTest, EquallyNearItemsGiveTheEarlierEntry)
{
    Nodes({{9, 1020, 1000}, {4, 980, 1000}, {1, 1000, 1400}, {2, 1000, 600}});
    // Nodes 9 and 4 are both 20 twips from the press. The answer 1 is the position of node 9, not
    // node number 1.
    EXPECT_EQ(Pick(1000, 1000, 1), 1);
    // Two elements meeting under the press.
    Elements({{8, 1, 2}, {7, 9, 4}});
    // Element 8 runs vertically and element 7 horizontally through the press, both at distance 0,
    // so the list order decides.
    EXPECT_EQ(Pick(1000, 1000, 2), 1);
}

TEST_F(MousePickTest, TheNodePickSkipsRangeViewAndGapEntries)
{
    Nodes({{0, 0, 10000}, {1, 1000, 1000, false}, {2, 3000, 1000}});
    EXPECT_EQ(Pick(0, 10000, 1), 0);
    EXPECT_EQ(Pick(1000, 1000, 1), 0);
    // Node 2 is reported as 3, because the gap entry and the hidden node before it keep their
    // positions.
    EXPECT_EQ(Pick(3000, 1000, 1), 3);
    // Puts the node one twip beyond the right limit while its display flag stays raised, so the
    // view limit alone excludes it.
    view.Vxmax = 2999;
    EXPECT_EQ(Pick(3000, 1000, 1), 0);
}

TEST_F(MousePickTest, TheElementPickTakesAPressMidwayAndNeverAnElementWithAnEndOutOfRange)
{
    Nodes({{1, 1000, 1000}, {2, 3000, 1000}, {3, 1000, 3000, false}, {4, 3000, 3000}});
    Elements({{1, 1, 2}, {2, 3, 4}});
    // The press is 1000 twips from either end but 20 from the line, so the distance is measured to
    // the element and not to its nodes.
    EXPECT_EQ(Pick(2000, 1020, 2), 1);
    EXPECT_EQ(Pick(2000, 3000, 2), 0);
}

TEST_F(MousePickTest, TheElementPickLocatesEndsByNumberInAListInModelOrder)
{
    // The ends of element 2 stand at positions 2 and 1 of the node list, which makes a mix-up of
    // number and position visible.
    Nodes({{30, 3000, 1000}, {10, 1000, 1000}, {20, 1000, 3000}});
    Elements({{1, 10, 20}, {2, 10, 30}});
    EXPECT_EQ(Pick(2000, 1000, 2), 2);
    EXPECT_EQ(Pick(1000, 2000, 2), 1);
}

// --- The popup's rows and places --------------------------------------------------------------

TEST_F(MousePickTest, TheNodeRowsShowTheDataAsHeld)
{
    Nodes({{0, 0, 0}, {12, 1500.5, 2500}});
    core::OpenModelView.Nodes[2].Code = "110";
    core::OpenModelView.Nodes[2].RollerAngle = 30;
    // The key is the kind, 1 for nodes or 2 for elements, then the list position. The gap entry
    // fills position 1, so "1,2" reads node 12, whose Y is 10000 - 2500 = 7500.
    const DefinitionInfo info = DefinitionInfoOf("1,2");
    EXPECT_EQ(info.frameCaption, "節点情報");
    const std::vector<DefinitionRow> rows = info.rows;
    ASSERT_EQ(rows.size(), 5U);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"節点番号", "12"}, {"座標Ｘ", "1500.5"}, {"座標Ｙ", "7500"}, {"節点状態", "110"}, {"傾斜ローラ角度", "30"}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].caption, expected[r].first);
        EXPECT_EQ(rows[r].value, expected[r].second);
    }
}

TEST_F(MousePickTest, TheElementRowsShowItsEndNodes)
{
    Elements({{5, 1, 2}, {9, 12, 15}});
    const DefinitionInfo info = DefinitionInfoOf("2,2");
    EXPECT_EQ(info.frameCaption, "要素情報");
    ASSERT_EQ(info.rows.size(), 3U);
    EXPECT_EQ(info.rows[0].caption, "要素番号");
    EXPECT_EQ(info.rows[0].value, "9");
    EXPECT_EQ(info.rows[1].caption, "節点I");
    EXPECT_EQ(info.rows[1].value, "12");
    EXPECT_EQ(info.rows[2].caption, "節点J");
    EXPECT_EQ(info.rows[2].value, "15");
    // A position without an entry shows the first caption alone.
    EXPECT_EQ(DefinitionInfoOf("2,3").rows.size(), 1U);
    // Position 0 is the blank entry of a list that counts from 1 and is treated like a position
    // past the end.
    EXPECT_EQ(DefinitionInfoOf("1,0").rows.size(), 1U);
}

TEST_F(MousePickTest, ThePopupPlacesRowsFrameAndButtonInTwips)
{
    const DefinitionLayout node = LayoutDefinitionRows(5);
    // Rows are 280 apart from 360 on, so the fifth is at 360 + 4 x 280 = 1480. The frame ends 330
    // below the last row top, the button starts 220 below the frame height, and the window adds
    // 875: 1480, 1810, 2030, 2905.
    EXPECT_EQ(node.rowTops, (std::vector<int>{360, 640, 920, 1200, 1480}));
    EXPECT_EQ(node.frameHeight, 1810);
    EXPECT_EQ(node.backTop, 2030);
    EXPECT_EQ(node.windowHeight, 2905);
    const DefinitionLayout element = LayoutDefinitionRows(3);
    EXPECT_EQ(element.rowTops, (std::vector<int>{360, 640, 920}));
    EXPECT_EQ(element.frameHeight, 1250);
    EXPECT_EQ(element.backTop, 1470);
    EXPECT_EQ(element.windowHeight, 2345);
    for (const DefinitionLayout& l : {node, element}) {
        EXPECT_EQ(l.frameWidth, 2515);
        EXPECT_EQ(l.backLeft, 1540);
        // The button ends flush with the right side of the frame. No width depends on the number
        // of rows.
        EXPECT_EQ(l.backLeft + l.backWidth, l.frameLeft + l.frameWidth);
        EXPECT_EQ(l.windowWidth, 2875);
    }
}

}  // namespace
}  // namespace korvel::ui::drawing_window

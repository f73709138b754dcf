// The displacement diagram: displaced members in plan, and a plane grid in
// the oblique view with its nodes raised by their scaled deflection.
#include "drawing/model_diagram.h"
#include "result_painter_fixture.h"

namespace korvel::drawing::testing {
namespace {

using DisplacementDiagram = ResultPainterTest;

// Node 2 moves (1, −2) cm: the largest value 2 is drawn 284 twips long,
// s = 1.42 m per cm; J' = (4 + 1.42, −2.84).
TEST_F(DisplacementDiagram, FrameMembersJoinTheirDisplacedNodes)
{
    StressRows({1});
    DisplacementRows({1, 2});
    Displacement(2, 1) = {1, -2, 0.5};
    RecordingSurface s;
    DrawDisplacementData(host, s, OpenModelDrawing(flags), Results, 2, 1);
    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], {100, 300}, {642, 584}, "displaced member");
    EXPECT_EQ(lines[0].colour, 0x00FF00);
    EXPECT_TRUE(s.Of(Kind::Text).empty());
}

TEST_F(DisplacementDiagram, RotationAloneLeavesTheNodeInPlace)
{
    StressRows({1});
    DisplacementRows({1, 2});
    Displacement(2, 1).D3 = 0.01;
    RecordingSurface s;
    DrawDisplacementData(host, s, OpenModelDrawing(flags), Results, 2, 1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 1u);
    ExpectLine(s.Of(Kind::Line)[0], {100, 300}, {500, 300}, "member in place");
}

// A hand-made view: view X = x + 0.5, view Y = 0.5·y + z − 0.25. Node 2's
// deflection −2 cm is the largest D1 (the rotations D2 = 100 do not count),
// s = 1.42: I' = T(0, 0, 0) = (0.5, −0.25), J' = T(4, 0, −2.84) = (4.5, −3.09).
TEST_F(DisplacementDiagram, PlaneGridIsDrawnInTheObliqueViewWithRaisedNodes)
{
    Results.Model.AnalysisType = 3;
    host.ViewMatrix = {};
    host.ViewMatrix[1] = {0, 1, 0, 0, 0};
    host.ViewMatrix[2] = {0, 0, 0.5, 0, 0};
    host.ViewMatrix[3] = {0, 0, 1, 0, 0};
    host.ViewMatrix[4] = {0, 0.5, -0.25, 0, 0};
    StressRows({1});
    DisplacementRows({1, 2});
    Displacement(2, 1) = {-2, 100, 100};
    RecordingSurface s;
    DrawDisplacementData(host, s, OpenModelDrawing(flags), Results, 2, 1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 1u);
    ExpectLine(s.Of(Kind::Line)[0], {150, 325}, {550, 609}, "oblique member");

    // Another diagram type draws the grid in plan with D1 and D2: the largest
    // value is now D2 = 100, s = 0.0284, J' = (4 − 0.0568, 2.84).
    RecordingSurface plan;
    DrawDisplacementData(host, plan, OpenModelDrawing(flags), Results, 5, 1);
    ASSERT_EQ(plan.Of(Kind::Line).size(), 1u);
    ExpectLine(plan.Of(Kind::Line)[0], {100, 300}, {494.32, 16}, "plan");
}

// The oblique matrix DrawModelData builds for a grid page; each end at
// TransformPoint of its raised node.
TEST_F(DisplacementDiagram, ObliqueViewUsesTheMatrixOfTheModelDiagram)
{
    Results.Model.AnalysisType = 3;
    const double pi = 4 * std::atan(1.0);
    const double ex = std::cos(240 * pi / 180), ey = std::sin(240 * pi / 180), ez = std::tan(20 * pi / 180);
    BuildViewMatrix(-ey, ex, 0, -ez * ex, -ez * ey, ex * ex + ey * ey, 2, 0, 0, host.ViewMatrix);
    StressRows({1});
    DisplacementRows({1, 2});
    Displacement(1, 1).D1 = 1;
    Displacement(2, 1).D1 = -1;
    RecordingSurface s;
    DrawDisplacementData(host, s, OpenModelDrawing(flags), Results, 2, 1);
    // By hand: view X along A = (−sin 240°, cos 240°, 0) = (0.8660, −0.5, 0);
    // view Y along B = E × A normalised, E = (cos 240°, sin 240°, tan 20°).
    const double ax = -ey, ay = ex;
    double bx = -ez * ex, by = -ez * ey, bz = ex * ex + ey * ey;
    const double bl = std::sqrt(bx * bx + by * by + bz * bz);
    bx /= bl, by /= bl, bz /= bl;
    const double s1 = 2.84;  // 284 twips × 0.01 / 1
    auto view = [&](double x, double y, double z) {
        return Point{(x - 2) * ax + y * ay, (x - 2) * bx + y * by + z * bz};
    };
    const Point i = view(0, 0, s1), j = view(4, 0, -s1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 1u);
    ExpectLine(s.Of(Kind::Line)[0], {(i.x + 1) * 100, (3 - i.y) * 100}, {(j.x + 1) * 100, (3 - j.y) * 100},
               "raised ends");
}

TEST_F(DisplacementDiagram, NodeWithoutARowLeavesItsMembersOut)
{
    Nodes(host, {{1, 0, 0}, {2, 4, 0}, {3, 4, 2}});
    Elements({{1, 1, 2}, {2, 2, 3}});
    StressRows({1, 2});
    DisplacementRows({1, 2});
    Displacement(2, 1).D1 = 1;
    RecordingSurface s;
    DrawDisplacementData(host, s, OpenModelDrawing(flags), Results, 2, 1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 1u) << "member 2 ends at node 3, which has no displacement";
}

TEST_F(DisplacementDiagram, MemberAddedSinceTheAnalysisHasNoDisplacedShape)
{
    Nodes(host, {{1, 0, 0}, {2, 4, 0}, {3, 4, 2}});
    Elements({{1, 1, 2}, {2, 2, 3}});
    StressRows({1});
    DisplacementRows({1, 2, 3});
    Displacement(3, 1).D1 = 1;
    RecordingSurface s;
    DrawDisplacementData(host, s, OpenModelDrawing(flags), Results, 2, 1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 1u);
    ExpectLine(s.Of(Kind::Line)[0], {100, 300}, {500, 300}, "member 1 only; node 3 moves no member");
}

TEST_F(DisplacementDiagram, LinesOutsideTheWindowAreStillDrawn)
{
    host.Vxmax = 3;
    StressRows({1});
    DisplacementRows({1, 2});
    Displacement(2, 1).D1 = 1;
    RecordingSurface s;
    DrawDisplacementData(host, s, OpenModelDrawing(flags), Results, 2, 1);
    EXPECT_EQ(s.Of(Kind::Line).size(), 1u);
}

}  // namespace
}  // namespace korvel::drawing::testing

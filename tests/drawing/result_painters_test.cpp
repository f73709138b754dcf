// What the four result painters share, case by case over a table: the gate,
// the scale over one or all load cases, SI labels, the window and zero
// rules of the labels, the display range, the error trap; and results found
// by number whatever order and gaps the view arrays hold.
#include <algorithm>
#include <tuple>

#include "result_painter_fixture.h"

namespace korvel::drawing::testing {
namespace {

using Painter = void (*)(const ViewFormVars&, DrawSurface&, const ModelDrawingData&, const core::ResultDrawingData&,
                         int, int);

// One painter, the load that gives member 1 the value v in case lc, how far
// off the axis the largest value is drawn, and the labels of v = 2.
struct PainterCase {
    const char* name;
    Painter draw;
    int diagramType;
    void (*load)(double v, int lc);
    double fullExtent;
    std::vector<std::string> labels, labelsSI;
};

const PainterCase kPainters[] = {
    // The centre label states M(C) as the listing does.
    {"DrawMomentData", DrawMomentData, 5, [](double v, int lc) { Stress(1, lc).Mc = v; }, kFullLength, {"2.0"},
     {"19.6"}},
    // A member in tension v: end forces −v at I and v at J, labelled v at
    // both ends (the member's axial force, tension positive).
    {"DrawNormalData", DrawNormalData, 3,
     [](double v, int lc) {
         Stress(1, lc).Ni = -v;
         Stress(1, lc).Nj = v;
     },
     kFullLength / 2, {"2.0", "2.0"}, {"19.6", "19.6"}},
    {"DrawNormalShearData", DrawNormalShearData, 4,
     [](double v, int lc) {
         Stress(1, lc).Qi = v;
         Stress(1, lc).Qj = -v;
     },
     kFullLength, {"2.0", "-2.0"}, {"19.6", "-19.6"}},
    {"DrawDisplacementData", DrawDisplacementData, 2, [](double v, int lc) { Displacement(2, lc).D2 = v; },
     kFullLength, {}, {}},
};

class EveryResultPainter : public ResultPainterTest, public ::testing::WithParamInterface<PainterCase> {
protected:
    void SetUp() override
    {
        ResultPainterTest::SetUp();
        Results.Model.LoadCaseCount = 2;
        StressRows({1});
        DisplacementRows({1, 2});
    }
    void Draw(RecordingSurface& s, int loadCase = 1) { GetParam().draw(host, s, OpenModelDrawing(flags), Results, GetParam().diagramType, loadCase); }
};

TEST_P(EveryResultPainter, DrawsNothingWithoutTheDrawBit)
{
    GetParam().load(2, 1);
    for (const std::int16_t pass : {0, 1, 4, 5}) {
        flags = pass;
        RecordingSurface s;
        Draw(s);
        EXPECT_TRUE(s.ops.empty()) << pass;
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_P(EveryResultPainter, AllZeroDrawsOnTheMemberWithoutLabels)
{
    RecordingSurface s;
    Draw(s);
    EXPECT_GT(s.DrawCalls(), 0);
    EXPECT_EQ(ExtentFromAxis(s), 0);
    EXPECT_TRUE(s.Of(Kind::Text).empty());
    EXPECT_EQ(s.ops.back().kind, Kind::PenWidth) << "ends with the pen reset to solid, width 1";
    EXPECT_TRUE(port.messages.empty());
}

TEST_P(EveryResultPainter, ScaleComesFromAllLoadCasesOrFromTheOneDrawn)
{
    GetParam().load(1, 1);
    GetParam().load(2, 2);
    const double full = GetParam().fullExtent;
    struct Case {
        bool overAll;
        int loadCase;
        double extent;
    };
    for (const Case c : {Case{true, 1, full / 2}, Case{true, 2, full}, Case{false, 1, full}, Case{false, 2, full}}) {
        ScaleOverAllLoadCases = c.overAll;
        RecordingSurface s;
        Draw(s, c.loadCase);
        EXPECT_NEAR(ExtentFromAxis(s), c.extent, 1e-6) << c.overAll << " case " << c.loadCase;
    }
}

TEST_P(EveryResultPainter, SiLabelsAreMultipliedButTheDiagramKeepsItsSize)
{
    GetParam().load(2, 1);
    RecordingSurface engineering;
    Draw(engineering);
    EXPECT_EQ(Texts(engineering), GetParam().labels);
    Results.Model.OutputUnits = 1;
    RecordingSurface si;
    Draw(si);
    EXPECT_EQ(Texts(si), GetParam().labelsSI);
    EXPECT_NEAR(ExtentFromAxis(si), ExtentFromAxis(engineering), 1e-9);
    EXPECT_NEAR(ExtentFromAxis(si), GetParam().fullExtent, 1e-6);
}

// The units and load cases are those of the model whose results are drawn,
// whatever the open model's records say since.
TEST_P(EveryResultPainter, UnitsAndLoadCasesAreThoseOfTheResultsNotOfTheOpenModel)
{
    GetParam().load(2, 1);
    RecordingSurface expected;
    Draw(expected);
    const core::AnalysisModelRec saved = core::CurrentModel;
    core::CurrentModel.OutputUnits = 1;
    core::CurrentModel.UnitFactor = 10;
    core::CurrentModel.LoadCaseCount = 7;
    core::CurrentModel.AnalysisType = 3;
    RecordingSurface drawn;
    Draw(drawn);
    core::CurrentModel = saved;
    EXPECT_EQ(Texts(drawn), GetParam().labels);
    EXPECT_NEAR(ExtentFromAxis(drawn), ExtentFromAxis(expected), 1e-12);
}

TEST_P(EveryResultPainter, LabelOfAPointOutsideTheWindowIsDroppedAndTheLinesStay)
{
    GetParam().load(2, 1);
    RecordingSurface inside;
    Draw(inside);
    host.Vxmax = 3.5;  // node 2 at x = 4 leaves the window
    RecordingSurface outside;
    Draw(outside);
    EXPECT_EQ(outside.Of(Kind::Line).size(), inside.Of(Kind::Line).size());
    std::vector<std::string> expected = GetParam().labels;
    if (expected.size() == 2) expected.pop_back();  // the end label stands at node 2
    EXPECT_EQ(Texts(outside), expected);
}

TEST_P(EveryResultPainter, DisplayRangeModeOneNeedsBothEndsAndAnyOtherModeOne)
{
    GetParam().load(2, 1);
    RecordingSurface all;
    Draw(all);
    host.NodeInDisplayRange[2] = false;
    RecordingSurface both;
    Draw(both);
    EXPECT_EQ(both.DrawCalls(), 0);
    DisplayInMemory.RangeMode = "0";
    RecordingSurface either;
    Draw(either);
    EXPECT_EQ(either.DrawCalls(), all.DrawCalls());
    EXPECT_GT(either.DrawCalls(), 0);
}

TEST_P(EveryResultPainter, FailureShowsTheDrawingErrorNamingThePainter)
{
    GetParam().load(2, 1);
    host.Vvkei = 0;  // every page position divides by it
    port.Queue(ui::Answer::Ok);
    RecordingSurface s;
    Draw(s);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "エラー表示");
    EXPECT_EQ(port.messages[0].text, std::string("エラーが発生しました\r\nモジュール名： ModelData\r\n関数名： ") +
                                         GetParam().name + "\r\nエラー番号： １１");
}

INSTANTIATE_TEST_SUITE_P(ResultPainters, EveryResultPainter, ::testing::ValuesIn(kPainters),
                         [](const ::testing::TestParamInfo<PainterCase>& info) { return std::string(info.param.name); });

TEST_F(ResultPainterTest, ZeroEndValueHasNoLabel)
{
    StressRows({1});
    Stress(1, 1) = core::StressRec{2, 0, 0, 0, 0, 2, 0};  // Ni 2, Nj 0, Qi 2, Qj 0
    RecordingSurface axial, shear;
    DrawNormalData(host, axial, OpenModelDrawing(flags), Results, 3, 1);
    DrawNormalShearData(host, shear, OpenModelDrawing(flags), Results, 4, 1);
    EXPECT_EQ(Texts(axial), std::vector<std::string>{"-2.0"}) << "−Ni at end I";
    EXPECT_EQ(Texts(shear), std::vector<std::string>{"2.0"});
}

TEST_F(ResultPainterTest, AxialAndShearDecimalsShapeTheLabels)
{
    StressRows({1});
    Stress(1, 1) = core::StressRec{-2.675, 0, 0, 0, 1234.5, 2.5, 0};
    AxialDecimals = 2;
    ShearDecimals = 0;
    RecordingSurface axial, shear;
    DrawNormalData(host, axial, OpenModelDrawing(flags), Results, 3, 1);
    DrawNormalShearData(host, shear, OpenModelDrawing(flags), Results, 4, 1);
    // −Ni = 2.675 at end I, Nj at end J.
    EXPECT_EQ(Texts(axial), (std::vector<std::string>{"2.68", "1234.50"})) << "masks round half away from zero";
    EXPECT_EQ(Texts(shear), std::vector<std::string>{"3"});
}

// --- results by number ---------------------------------------------------------

// The analysed model: nodes 10 (0, 0), 20 (4, 0), 30 (4, 2); member 1 from 10
// to 20, member 2 from 20 to 30; the result rows in that order.
class ResultsByNumber : public ResultPainterTest {
protected:
    void SetUp() override
    {
        ResultPainterTest::SetUp();
        StressRows({1, 2});
        Stress(1, 1) = core::StressRec{-3, 0, 2, 0, 3, 2, -2};
        Stress(2, 1) = core::StressRec{1, 0.5, 1, 0, 1, 0.5, -0.5};
        DisplacementRows({10, 20, 30});
        Displacement(20, 1) = {1, -2, 0};
        Displacement(30, 1) = {1.5, -1, 0};
    }
    // Every painter's operations, sorted, so that the order of the members
    // in the view arrays does not count.
    std::vector<std::tuple<int, long long, long long, long long, long long, std::string, Colour>> Picture()
    {
        std::vector<std::tuple<int, long long, long long, long long, long long, std::string, Colour>> all;
        for (const PainterCase& p : kPainters) {
            RecordingSurface s;
            p.draw(host, s, OpenModelDrawing(flags), Results, p.diagramType, 1);
            for (const Op& op : s.ops) {
                auto r = [](double v) { return std::llround(v * 1000); };
                all.emplace_back(static_cast<int>(op.kind), r(op.x1), r(op.y1), r(op.x2), r(op.y2),
                                 op.text + "@" + std::to_string(std::llround(op.value * 1000)), op.colour);
            }
        }
        std::sort(all.begin(), all.end());
        return all;
    }
};

TEST_F(ResultsByNumber, EveryMemberGetsItsOwnResultsWhateverTheViewOrder)
{
    Nodes(host, {{10, 0, 0}, {20, 4, 0}, {30, 4, 2}});
    Elements({{1, 10, 20}, {2, 20, 30}});
    const auto reference = Picture();

    // Nodes stored as 30, 10, 20; the members reversed; member 3 added after
    // the analysis, with no results.
    Nodes(host, {{30, 4, 2}, {10, 0, 0}, {20, 4, 0}});
    Elements({{3, 30, 10}, {2, 20, 30}, {1, 10, 20}});
    EXPECT_EQ(Picture(), reference);

    // Member 1 carries its own moment: the centre of its parabola (Mc = 2,
    // the largest) lies 5 mm below its midpoint (300, 300).
    RecordingSurface moment;
    DrawMomentData(host, moment, OpenModelDrawing(flags), Results, 5, 1);
    const auto lines = moment.Of(Kind::Line);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Op& l) {
        return std::fabs(l.x2 - 300) < 1e-6 && std::fabs(l.y2 - 584) < 1e-6;
    }));
    EXPECT_EQ(Texts(moment), (std::vector<std::string>{"0.5", "1.0", "2.0"}));
    // Each member reads the value lines afresh: both get their end values.
    RecordingSurface axial, shear;
    DrawNormalData(host, axial, OpenModelDrawing(flags), Results, 3, 1);
    DrawNormalShearData(host, shear, OpenModelDrawing(flags), Results, 4, 1);
    // Member 2 (Ni 1, Nj 1) first, −Ni and Nj; member 1 (Ni −3, Nj 3) in tension.
    EXPECT_EQ(Texts(axial), (std::vector<std::string>{"-1.0", "1.0", "3.0", "3.0"}));
    EXPECT_EQ(Texts(shear), (std::vector<std::string>{"0.5", "-0.5", "2.0", "-2.0"}));
    // Member 3 joins analysed nodes but was not analysed: no displaced shape.
    RecordingSurface disp;
    DrawDisplacementData(host, disp, OpenModelDrawing(flags), Results, 2, 1);
    EXPECT_EQ(disp.Of(Kind::Line).size(), 2u);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ResultsByNumber, EntriesAtTheirNumbersWithGapsGiveTheSamePicture)
{
    Nodes(host, {{10, 0, 0}, {20, 4, 0}, {30, 4, 2}});
    Elements({{1, 10, 20}, {2, 20, 30}});
    const auto reference = Picture();

    // Entry n holds number n, empty entries between, for the nodes and, as
    // the drawing window builds them, the members; member 5 was added after
    // the analysis.
    Results.Nodes.assign(31, core::NodeRec{});
    std::vector<int> numbers(31, 0);
    for (const auto& [n, x, y] : {std::tuple{10, 0.0, 0.0}, std::tuple{20, 4.0, 0.0}, std::tuple{30, 4.0, 2.0}}) {
        Results.Nodes[static_cast<std::size_t>(n)].Node = n;
        Results.Nodes[static_cast<std::size_t>(n)].X = x;
        Results.Nodes[static_cast<std::size_t>(n)].Y = y;
        numbers[static_cast<std::size_t>(n)] = n;
    }
    Results.NodeRows.Assign(numbers);
    core::OpenModelView.Elements.assign(6, core::ViewElementRec{});
    for (const auto& [e, i, j] : {std::tuple{1, 10, 20}, std::tuple{2, 20, 30}, std::tuple{5, 30, 10}}) {
        core::OpenModelView.Elements[static_cast<std::size_t>(e)].Elem = e;
        core::OpenModelView.Elements[static_cast<std::size_t>(e)].NodeList = {2, i, j};
    }
    core::OpenModelView.ElementCount = 5;
    EXPECT_EQ(Picture(), reference);
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace
}  // namespace korvel::drawing::testing

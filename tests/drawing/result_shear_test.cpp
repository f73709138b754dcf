// The shear-force diagram against hand-worked page coordinates: the ordinate
// line, the hatching, the labels and their order in the scratch file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "result_painter_fixture.h"

namespace korvel::drawing::testing {
namespace {

using ShearDiagram = ResultPainterTest;

// Qi 2, Qj −2: s = 1.42; P1 = S + s·2·(0, −1) = (0, −2.84), P2 = E − s·(−2)·(0, −1)
// = (4, −2.84); n = 3 steps along the 400-twip member.
TEST_F(ShearDiagram, OppositeEndShearsGiveAnOrdinateParallelToTheAxis)
{
    StressRows({1});
    Stress(1, 1).Qi = 2;
    Stress(1, 1).Qj = -2;
    RecordingSurface s;
    DrawNormalShearData(host, s, OpenModelDrawing(flags), Results, 4, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 5u);
    ExpectLine(lines[0], {100, 584}, {500, 584}, "ordinate line");
    const double step = 400.0 / 3;
    for (int i = 0; i <= 3; ++i) ExpectLine(lines[1 + i], {100 + i * step, 300}, {100 + i * step, 584}, "hatch");
    for (const Op& l : lines) EXPECT_EQ(l.colour, 0xFF0000);

    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "2.0");
    ExpectPoint(AnchorOf(s, texts[0], 6).x, AnchorOf(s, texts[0], 6).y, {128, 280}, "start label");
    EXPECT_EQ(texts[1].text, "-2.0");
    ExpectPoint(AnchorOf(s, texts[1], 2).x, AnchorOf(s, texts[1], 2).y, {472, 320}, "end label");
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ShearDiagram, SameSignEndsCrossTheAxis)
{
    StressRows({1});
    Stress(1, 1).Qi = 2;
    Stress(1, 1).Qj = 2;
    RecordingSurface s;
    DrawNormalShearData(host, s, OpenModelDrawing(flags), Results, 4, 1);
    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 5u);
    ExpectLine(lines[0], {100, 584}, {500, 16}, "ordinate line crosses the axis");
    // The hatch lines keep joining equal fractions of axis and ordinate.
    ExpectLine(lines[2], {100 + 400.0 / 3, 300}, {100 + 400.0 / 3, 584 - 568.0 / 3}, "second hatch line");
    ExpectLine(lines[4], {500, 300}, {500, 16}, "closing line at the end");
}

TEST_F(ShearDiagram, InclinedMemberIsScaledByTheLargerComponent)
{
    // A 45° member from (0, 0) to (2, 2): nR = (0.7071, −0.7071); the largest
    // component of qS·nR is 2·0.7071, drawn 284 twips, so the ordinate of 2
    // is 284·√2 twips long.
    Nodes(host, {{1, 0, 0}, {2, 2, 2}});
    StressRows({1});
    Stress(1, 1).Qi = 2;
    Stress(1, 1).Qj = -2;
    RecordingSurface s;
    DrawNormalShearData(host, s, OpenModelDrawing(flags), Results, 4, 1);
    const Op first = s.Of(Kind::Line)[1];  // S to P1
    EXPECT_NEAR(std::hypot(first.x2 - first.x1, first.y2 - first.y1), 284 * std::sqrt(2.0), 1e-6);
}

TEST_F(ShearDiagram, LabelsReachTheScratchFileBeforeTheLines)
{
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / "korvel_shear_scratch.tmp";
    StressRows({1});
    Stress(1, 1).Qi = 2;
    Stress(1, 1).Qj = -2;
    OpenDxfScratch(scratch);
    RecordingSurface s(16000, 11000, "Printer1");
    s.SetOnPage(true);
    s.SetScratchLayer("SHEAR");
    DrawNormalShearData(host, s, OpenModelDrawing(flags), Results, 4, 1);
    CloseDxfScratch();

    std::ifstream in(scratch, std::ios::binary);
    std::vector<std::string> kinds;
    for (std::string line; std::getline(in, line);) kinds.push_back(line.substr(0, line.find(',')));
    fs::remove(scratch);
    const std::vector<std::string> expected = {"TEXTR", "TEXTR", "LINE", "LINE", "LINE", "LINE", "LINE"};
    EXPECT_EQ(kinds, expected);
}

TEST_F(ShearDiagram, ZeroShearsGiveLinesOnTheAxisAndNoLabels)
{
    StressRows({1});
    RecordingSurface s;
    DrawNormalShearData(host, s, OpenModelDrawing(flags), Results, 4, 1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 5u);
    EXPECT_EQ(ExtentFromAxis(s), 0);
    EXPECT_TRUE(s.Of(Kind::Text).empty());
}

}  // namespace
}  // namespace korvel::drawing::testing

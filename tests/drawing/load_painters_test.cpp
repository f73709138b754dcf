// The member loads of the load-check diagram: the gate and the trap, the
// dispatch of load kinds to their symbols, the symbols' shapes and the
// lookup of elements and nodes by number, against hand-worked positions on a
// 6000 × 9000 twip surface (band height 120, arrow length 300).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/load_painters.h"
#include "drawing/load_symbols.h"
#include "drawing/primitives.h"
#include "load_test_support.h"

namespace korvel::drawing {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace load_painters_test {
namespace {

using namespace testsupport;

constexpr Colour kRed = 0x0000FF;  // the member-load line's default colour

struct MemberLoads : LoadCheckFixture {
    // One load of case 1 on element `elem`.
    void SetLoads(std::initializer_list<core::MemberLoadRec> loads)
    {
        core::OpenModelView.ElementLoads.assign(1, core::MemberLoadRec{});
        for (const auto& l : loads) core::OpenModelView.ElementLoads.push_back(l);
        core::OpenModelView.ElementLoadCount = static_cast<int>(loads.size());
    }
    static core::MemberLoadRec Load(int elem, int type, double P, int MG, double Ly = 0, int loadCase = 1)
    {
        core::MemberLoadRec l;
        l.LoadCase = loadCase;
        l.Elem = elem;
        l.LoadType = static_cast<std::int16_t>(type);
        l.P = P;
        l.MG = static_cast<std::int16_t>(MG);
        l.Ly = Ly;
        l.K = 1;
        return l;
    }
    RecordingSurface Draw(int loadCase = 1)
    {
        RecordingSurface s(6000, 9000);
        DrawElementForceData(host, s, OpenModelDrawing(flags), 1, loadCase);
        return s;
    }
};

// The uniform band of the reference member (I on the left) at height H above
// (H > 0) or below it, as the hand sees it: 19 inner ordinates, the start
// ordinate, the top line and the end ordinate.
std::vector<Seg> UniformBand(double H)
{
    std::vector<Seg> band;
    for (int k = 1; k <= 19; ++k) band.push_back({100.0 + 20 * k, 300 - H, 100.0 + 20 * k, 300});
    band.push_back({100, 300, 100, 300 - H});
    band.push_back({100, 300 - H, 500, 300 - H});
    band.push_back({500, 300 - H, 500, 300});
    return band;
}

// The seven lines of a point-load arrow with its tip at (x, y), pointing down
// onto a horizontal member (tail 300 twips above, head 120 long, 90 wide).
std::vector<Seg> DownArrow(double x, double y)
{
    const double p[8][2] = {{x, y},           {x - 45, y - 120},   {x - 22.5, y - 120}, {x - 22.5, y - 300},
                            {x + 22.5, y - 300}, {x + 22.5, y - 120}, {x + 45, y - 120},   {x, y}};
    std::vector<Seg> out;
    for (int i = 1; i < 8; ++i) out.push_back({p[i - 1][0], p[i - 1][1], p[i][0], p[i][1]});
    return out;
}

TEST_F(MemberLoads, WithoutTheDrawBitNothingIsDrawn)
{
    SetLoads({Load(1, 0, -2, 1)});
    flags = 4;
    const RecordingSurface s = Draw();
    EXPECT_TRUE(s.ops.empty());
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(MemberLoads, UniformDownwardLoadIsARedHighlightAndABandAbove)
{
    SetLoads({Load(1, 0, -2, 1)});
    const RecordingSurface s = Draw();
    std::vector<Seg> expected{{100, 300, 500, 300}};
    for (const Seg& l : UniformBand(120)) expected.push_back(l);
    ExpectSegments(Lines(s), expected);
    const auto lines = s.Of(Kind::Line);
    EXPECT_EQ(lines[0].colour, kRed);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].colour, 0) << i;
    const std::vector<double> widths = LineWidths(s);
    EXPECT_EQ(widths[0], 2);
    for (std::size_t i = 1; i < widths.size(); ++i) EXPECT_EQ(widths[i], 1) << i;
    // The pass ends with the pen solid, width 1.
    ASSERT_GE(s.ops.size(), 2u);
    EXPECT_EQ(s.ops[s.ops.size() - 2].kind, Kind::PenStyle);
    EXPECT_EQ(s.ops.back().kind, Kind::PenWidth);
    EXPECT_EQ(s.ops.back().value, 1);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(MemberLoads, TheHighlightTakesTheMemberLoadLineOfTheDrawingsOwnDisplaySet)
{
    SetLoads({Load(1, 0, -2, 1)});
    // A drawing with its own display lines: its member-load line is blue and
    // 3 wide (the highlight is 2 wide whatever the line says), while the
    // lines in memory keep their red.
    DisplayLineSet own = DisplayInMemory;
    own.Model[6] = "要素荷重,3dot,実線,&HFF0000,ON";
    const core::ViewRecords& records = core::OpenModelView;
    RecordingSurface s(6000, 9000);
    DrawElementForceData(host, s, ModelDrawingData{records, own, "Model", 12}, 1, 1);
    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0].colour, 0xFF0000);
    EXPECT_EQ(LineWidths(s)[0], 2);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].colour, 0) << i;
    // The same loads drawn from the lines in memory keep the red highlight.
    EXPECT_EQ(Draw().Of(Kind::Line)[0].colour, kRed);
}

TEST_F(MemberLoads, OnlyTheChosenLoadCaseIsDrawn)
{
    SetLoads({Load(1, 0, -2, 1, 0, 2), Load(1, 0, 2, 1, 0, 1)});
    const RecordingSurface s = Draw(1);
    std::vector<Seg> expected{{100, 300, 500, 300}};
    for (const Seg& l : UniformBand(-120)) expected.push_back(l);  // upward load: band below
    ExpectSegments(Lines(s), expected);
}

TEST_F(MemberLoads, SlabKindWithoutLengthIsDrawnAsEqualPointLoads)
{
    SetLoads({Load(1, 12, -2, 0)});
    const std::vector<Seg> lines = Lines(Draw());
    ASSERT_EQ(lines.size(), 84u);  // 12 arrows, no highlight
    for (int k = 1; k <= 12; ++k) {
        const std::vector<Seg> arrow = DownArrow(100 + 400.0 * k / 13, 300);
        ExpectSegments({lines.begin() + 7 * (k - 1), lines.begin() + 7 * k}, arrow);
    }
}

TEST_F(MemberLoads, SinglePointLoadStandsItsLengthInTwipsFromTheLeftEnd)
{
    // 2 m at 0.01 m per twip: 200 twips from the left end.
    SetLoads({Load(1, 1, -2, 1, 2)});
    ExpectSegments(Lines(Draw()), DownArrow(300, 300));
}

TEST_F(MemberLoads, TriangularKindsWithoutLengthAreDrawnAsUniformLoads)
{
    for (int kind : {16, 17, 18}) {
        SetLoads({Load(1, kind, -2, 1)});
        const RecordingSurface triangular = Draw();
        SetLoads({Load(1, 0, -2, 1)});
        const RecordingSurface uniform = Draw();
        ASSERT_EQ(triangular.ops.size(), uniform.ops.size()) << kind;
        for (std::size_t i = 0; i < uniform.ops.size(); ++i) {
            EXPECT_EQ(triangular.ops[i].kind, uniform.ops[i].kind);
            EXPECT_EQ(triangular.ops[i].x1, uniform.ops[i].x1);
            EXPECT_EQ(triangular.ops[i].y1, uniform.ops[i].y1);
            EXPECT_EQ(triangular.ops[i].x2, uniform.ops[i].x2);
            EXPECT_EQ(triangular.ops[i].y2, uniform.ops[i].y2);
            EXPECT_EQ(triangular.ops[i].colour, uniform.ops[i].colour);
        }
    }
}

TEST_F(MemberLoads, UnknownKindsAreSkippedQuietly)
{
    SetLoads({Load(1, 19, -2, 0), Load(1, -1, -2, 0)});
    const RecordingSurface s = Draw();
    EXPECT_EQ(s.DrawCalls(), 0);
    EXPECT_TRUE(port.messages.empty());
}

// Kind, length: which kinds draw the highlight alone (band painters) and
// which draw nothing (point loads) when the direction cannot be drawn.
struct KindCase {
    int kind;
    double Ly;
    std::size_t lines;
};
const KindCase kStoppedKinds[] = {
    {0, 0, 1},  {1, 1, 0},  {2, 1, 0},  {5, 0, 0},  {9, 0, 0},  {10, 1, 1}, {11, 1, 1},
    {12, 1, 1}, {13, 1, 1}, {14, 1, 1}, {15, 1, 1}, {16, 1, 1}, {17, 1, 1}, {18, 1, 1},
};

TEST_F(MemberLoads, VerticalDirectionOnAVerticalMemberShowsTheHighlightAtMost)
{
    SetViewNodes(host, {{1, 0, 0}, {2, 0, 2}});
    for (const KindCase& c : kStoppedKinds) {
        SetLoads({Load(1, c.kind, -2, 1, c.Ly)});
        const std::vector<Seg> lines = Lines(Draw());
        ASSERT_EQ(lines.size(), c.lines) << "kind " << c.kind;
        if (c.lines == 1) ExpectSegments(lines, {{100, 300, 100, 100}});
    }
}

TEST_F(MemberLoads, AnUnknownDirectionCodeShowsTheHighlightAtMost)
{
    for (const KindCase& c : kStoppedKinds) {
        SetLoads({Load(1, c.kind, -2, 3, c.Ly)});
        const std::vector<Seg> lines = Lines(Draw());
        ASSERT_EQ(lines.size(), c.lines) << "kind " << c.kind;
    }
}

TEST_F(MemberLoads, ZeroLoadDrawsEveryLineWithZeroLength)
{
    SetLoads({Load(1, 0, 0, 0), Load(1, 3, 0, 0)});
    const std::vector<Seg> lines = Lines(Draw());
    ASSERT_EQ(lines.size(), 1u + 22 + 21);  // highlight, band, three arrows
    ExpectSegments({lines.begin(), lines.begin() + 1}, {{100, 300, 500, 300}});
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (i == 21) continue;  // the band's top line runs along the member
        EXPECT_EQ(lines[i][0], lines[i][2]) << i;
        EXPECT_EQ(lines[i][1], lines[i][3]) << i;
    }
}

TEST_F(MemberLoads, ZeroLoadOnAPageIsEchoedLineByLineToTheScratchFile)
{
    const auto dir = std::filesystem::temp_directory_path() / "korvel_load_scratch";
    std::filesystem::create_directories(dir);
    OpenDxfScratch(dir / "1.tmp");
    SetLoads({Load(1, 0, 0, 1)});
    RecordingSurface page(6000, 9000, "Printer1");
    page.SetOnPage(true);
    page.SetScratchLayer("KAJYU");
    DrawElementForceData(host, page, OpenModelDrawing(flags), 1, 1);
    CloseDxfScratch();
    std::ifstream in(dir / "1.tmp", std::ios::binary);
    std::string line;
    int records = 0;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.rfind("LINE, KAJYU, ", 0), 0u) << line;
        ++records;
    }
    EXPECT_EQ(records, 23);
    EXPECT_EQ(page.Of(Kind::Line).size(), 23u);
}

TEST_F(MemberLoads, CaseWithoutMemberLoadsOnlyResetsThePen)
{
    SetLoads({Load(1, 0, -2, 1, 0, 2)});
    const RecordingSurface s = Draw(1);
    ASSERT_EQ(s.ops.size(), 2u);
    EXPECT_EQ(s.ops[0].kind, Kind::PenStyle);
    EXPECT_EQ(s.ops[0].value, 0);
    EXPECT_EQ(s.ops[1].kind, Kind::PenWidth);
    EXPECT_EQ(s.ops[1].value, 1);
}

TEST_F(MemberLoads, DisplayRangeModeDecidesOverMembersHalfInRange)
{
    SetLoads({Load(1, 0, -2, 0)});
    host.NodeInDisplayRange[2] = false;
    EXPECT_EQ(Lines(Draw()).size(), 0u);
    DisplayInMemory.RangeMode = "0";
    EXPECT_EQ(Lines(Draw()).size(), 23u);
    host.NodeInDisplayRange[1] = false;
    EXPECT_EQ(Lines(Draw()).size(), 0u);
}

TEST_F(MemberLoads, LoadsFindTheirMembersByNumber)
{
    // Nodes stored out of order, elements reversed, a load on an element that
    // is not in the view.
    SetViewNodes(host, {{30, 4, 2}, {10, 0, 0}, {20, 4, 0}});
    SetViewElements({{200, 20, 30}, {100, 10, 20}});
    SetLoads({Load(100, 0, -2, 0), Load(200, 0, -2, 0), Load(300, 0, -2, 0)});
    const std::vector<Seg> compact = Lines(Draw());
    ASSERT_EQ(compact.size(), 46u);
    ExpectSegments({compact.begin(), compact.begin() + 1}, {{100, 300, 500, 300}});
    ExpectSegments({compact.begin() + 23, compact.begin() + 24}, {{500, 300, 500, 100}});
    // The vertical member's band stands to its left (member axes, I below).
    ExpectSegments({compact.begin() + 44, compact.begin() + 45}, {{380, 300, 380, 100}});

    // The same records at their numbers, with empty entries in the gaps.
    core::OpenModelView.Nodes.assign(31, core::ViewNodeRec{});
    for (const auto& n : std::initializer_list<std::array<double, 3>>{{10, 0, 0}, {20, 4, 0}, {30, 4, 2}}) {
        auto& r = core::OpenModelView.Nodes[static_cast<std::size_t>(n[0])];
        r.Node = static_cast<int>(n[0]);
        r.XY = {0, n[1], n[2]};
    }
    core::OpenModelView.NodeCount = 30;
    core::OpenModelView.Elements.assign(201, core::ViewElementRec{});
    core::OpenModelView.Elements[100].Elem = 100, core::OpenModelView.Elements[100].NodeList = {2, 10, 20};
    core::OpenModelView.Elements[200].Elem = 200, core::OpenModelView.Elements[200].NodeList = {2, 20, 30};
    core::OpenModelView.ElementCount = 200;
    host.NodeInDisplayRange[0] = true;  // as the model diagram marks the gaps' number 0
    const std::vector<Seg> gapped = Lines(Draw());
    ExpectSegments(gapped, compact);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(MemberLoads, ErrorsEndThePassWithTheMessageAndKeepWhatWasDrawn)
{
    port.Queue(ui::Answer::Ok, 2);
    SetLoads({Load(1, 0, -2, 0)});
    core::OpenModelView.ElementLoadCount = 2;  // one past the records
    RecordingSurface s = Draw();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "エラー表示");
    EXPECT_EQ(port.messages[0].text,
              "エラーが発生しました\r\nモジュール名： ModelData\r\n関数名： DrawElementForceData\r\nエラー番号： ９");
    EXPECT_EQ(Lines(s).size(), 23u);
    EXPECT_EQ(s.ops.back().kind, Kind::Line);  // no closing pen reset

    core::OpenModelView.ElementLoadCount = 1;
    host.Vvkei = 0;
    Draw();
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[1].text,
              "エラーが発生しました\r\nモジュール名： ModelData\r\n関数名： DrawElementForceData\r\nエラー番号： １１");
}

TEST_F(MemberLoads, MonochromePageDrawsTheHighlightInBlackAtThePageOrigin)
{
    core::PrintColorMode = 1;
    SetLoads({Load(1, 0, -2, 1)});
    RecordingSurface page(6000, 9000, "Printer1");
    page.SetOnPage(true);
    page.SetPageOrigin(1000, 2000);
    DrawElementForceData(host, page, OpenModelDrawing(flags), 1, 1);
    const auto lines = page.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0].colour, 0);
    EXPECT_EQ(lines[0].x1, 1100);
    EXPECT_EQ(lines[0].y1, 2300);
}

// --- The symbol painters on the reference member, I (100, 300) to J (500, 300).

struct Symbols : LoadCheckFixture {
    RecordingSurface s{6000, 9000};
    std::vector<Seg> Drawn() const
    {
        std::vector<Seg> all = Lines(s);
        EXPECT_FALSE(all.empty());
        if (!all.empty()) {
            EXPECT_EQ(all.front(), (Seg{100, 300, 500, 300}));  // the highlight
            all.erase(all.begin());
        }
        return all;
    }
};

TEST_F(Symbols, TrapezoidRisesAt45DegreesToTheBandHeight)
{
    DrawTrapezoidLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, -2);
    std::vector<Seg> expected;
    for (int k = 1; k <= 19; ++k) {
        const double t = 20.0 * k;
        const double v = t < 120 ? t : (t < 280 ? 120 : 400 - t);
        expected.push_back({100 + t, 300 - v, 100 + t, 300});
    }
    expected.push_back({100, 300, 220, 180});
    expected.push_back({220, 180, 380, 180});
    expected.push_back({380, 180, 500, 300});
    ExpectSegments(Drawn(), expected);
    const std::vector<double> widths = LineWidths(s);
    EXPECT_EQ(widths[19], 1);
    EXPECT_EQ(widths[20], 2);
    EXPECT_EQ(widths[22], 2);
}

TEST_F(Symbols, ShortTrapezoidFollowsBothEndSlopes)
{
    // 200 twips long, shorter than twice the band height.
    DrawTrapezoidLoad(s, DisplayInMemory.Model[6], 100, 300, 300, 300, 0, -2);
    const std::vector<Seg> lines = Lines(s);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[5], (Seg{150, 250, 150, 300}));   // t = 50 < 120: I-end slope
    EXPECT_EQ(lines[10], (Seg{200, 200, 200, 300}));  // t = 100
    EXPECT_EQ(lines[15], (Seg{250, 250, 250, 300}));  // t = 150: J-end slope, 200 - 150
    // The middle line runs backwards, from t = 120 to t = 80.
    ExpectSegments({lines.begin() + 21, lines.begin() + 22}, {{220, 180, 180, 180}});
}

TEST_F(Symbols, ThreePanelsHaveRoofsSideLinesAndABand)
{
    DrawPanelLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, -2, 3);
    const double a = 100 + 400.0 / 6, b = 100 + 2 * 400.0 / 6, c = 100 + 4 * 400.0 / 6, d = 100 + 5 * 400.0 / 6;
    std::vector<Seg> expected;
    const double v[20] = {0, 6, 12, 18, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 18, 12, 6};
    for (int k = 1; k <= 19; ++k) expected.push_back({100.0 + 20 * k, 300 - v[k], 100.0 + 20 * k, 300});
    for (const Seg& l : std::vector<Seg>{{100, 300, a, 280},
                                         {a, 280, b, 300},
                                         {b, 300, 300, 280},
                                         {300, 280, c, 300},
                                         {c, 300, d, 280},
                                         {d, 280, 500, 300},
                                         {a, 240, a, 180},
                                         {a, 180, d, 180},
                                         {d, 180, d, 240},
                                         {a, 180, a, 240},
                                         {300, 180, 300, 240}})
        expected.push_back(l);
    ExpectSegments(Drawn(), expected, 1e-9);
}

TEST_F(Symbols, CentralPartBandsTheMiddleThird)
{
    DrawCentralPartLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, -2);
    const double t1 = 100 + 400.0 / 3, t2 = 100 + 800.0 / 3;
    std::vector<Seg> expected;
    for (int k = 1; k <= 5; ++k) expected.push_back({t1 + 400.0 / 18 * k, 180, t1 + 400.0 / 18 * k, 300});
    expected.push_back({t1, 300, t1, 180});
    expected.push_back({t1, 180, t2, 180});
    expected.push_back({t2, 180, t2, 300});
    ExpectSegments(Drawn(), expected);
}

TEST_F(Symbols, EndPartsBandTheOuterThirds)
{
    DrawEndPartsLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, -2);
    const double t1 = 100 + 400.0 / 3, t2 = 100 + 800.0 / 3, step = 400.0 / 18;
    std::vector<Seg> expected;
    for (int k = 1; k <= 5; ++k) {
        expected.push_back({100 + step * k, 180, 100 + step * k, 300});
        expected.push_back({t2 + step * k, 180, t2 + step * k, 300});
    }
    for (const Seg& l : std::vector<Seg>{{100, 300, 100, 180},
                                         {100, 180, t1, 180},
                                         {t1, 180, t1, 300},
                                         {t2, 300, t2, 180},
                                         {t2, 180, 500, 180},
                                         {500, 180, 500, 300}})
        expected.push_back(l);
    ExpectSegments(Drawn(), expected);
}

TEST_F(Symbols, TriangleRisingTowardJInMemberAxesHasABoldOutline)
{
    DrawTriangularLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, "r", -2);
    std::vector<Seg> expected;
    for (int k = 1; k <= 19; ++k) expected.push_back({100.0 + 20 * k, 300 - 6.0 * k, 100.0 + 20 * k, 300});
    expected.push_back({100, 300, 500, 180});
    expected.push_back({500, 180, 500, 300});
    ExpectSegments(Drawn(), expected);
    EXPECT_EQ(LineWidths(s).back(), 2);
}

TEST_F(Symbols, TriangleRisingTowardIOnlyFallsAlongTheMember)
{
    DrawTriangularLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, "L", -2);
    const std::vector<Seg> lines = Drawn();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], (Seg{120, 300 - 114, 120, 300}));  // H · 19/20
    EXPECT_EQ(lines[19], (Seg{100, 300, 100, 180}));
    EXPECT_EQ(lines[20], (Seg{100, 180, 500, 300}));
}

TEST_F(Symbols, VerticalTriangleRisesTowardTheRightHandEnd)
{
    // I on the right, J on the left: "R" rises toward I, drawn with width 1.
    DrawTriangularLoad(s, DisplayInMemory.Model[6], 500, 300, 100, 300, 1, "R", -2);
    std::vector<Seg> all = Lines(s);
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all[0], (Seg{500, 300, 100, 300}));
    EXPECT_EQ(all[1], (Seg{120, 294, 120, 300}));
    EXPECT_EQ(all[20], (Seg{100, 300, 500, 180}));
    EXPECT_EQ(all[21], (Seg{500, 180, 500, 300}));
    EXPECT_EQ(LineWidths(s).back(), 1);
}

TEST_F(Symbols, TriangleWithAnotherSideTextStopsAfterTheHighlight)
{
    DrawTriangularLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, "X", -2);
    EXPECT_EQ(Lines(s).size(), 1u);
}

TEST_F(Symbols, CentralTrianglePeaksAtMidspan)
{
    DrawCentralTriangleLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 0, -2);
    std::vector<Seg> expected;
    for (int k = 1; k <= 19; ++k) {
        const double t = 20.0 * k;
        const double v = t < 200 ? 0.6 * t : 240 - 0.6 * t;
        expected.push_back({100 + t, 300 - v, 100 + t, 300});
    }
    expected.push_back({100, 300, 300, 180});
    expected.push_back({300, 180, 500, 300});
    ExpectSegments(Drawn(), expected);
}

TEST_F(Symbols, HorizontalLoadOnAVerticalMemberStandsOnTheSideItComesFrom)
{
    // I (100, 300) below J (100, 100): to the right (+) the band stands left.
    DrawUniformLoad(s, DisplayInMemory.Model[6], 100, 300, 100, 100, 2, 2);
    std::vector<Seg> lines = Lines(s);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[21], (Seg{-20, 300, -20, 100}));
    s.ops.clear();
    DrawUniformLoad(s, DisplayInMemory.Model[6], 100, 300, 100, 100, 2, -2);
    lines = Lines(s);
    EXPECT_EQ(lines[21], (Seg{220, 300, 220, 100}));
    // A horizontal member takes no horizontal uniform load.
    s.ops.clear();
    DrawUniformLoad(s, DisplayInMemory.Model[6], 100, 300, 500, 300, 2, -2);
    EXPECT_EQ(Lines(s).size(), 1u);
}

TEST_F(Symbols, PointLoadsFallBackToEqualSpacing)
{
    DrawPointLoads(s, 100, 300, 500, 300, 1, -2, 1, 500);  // distance past the member: midspan
    ExpectSegments(Lines(s), DownArrow(300, 300));
    s.ops.clear();
    DrawPointLoads(s, 100, 300, 500, 300, 1, -2, 2, 200);  // twice the distance reaches L: thirds
    std::vector<Seg> expected = DownArrow(100 + 400.0 / 3, 300);
    for (const Seg& l : DownArrow(100 + 800.0 / 3, 300)) expected.push_back(l);
    ExpectSegments(Lines(s), expected);
    s.ops.clear();
    DrawPointLoads(s, 100, 300, 500, 300, 1, -2, 2, 100);  // at the distance from each end
    expected = DownArrow(200, 300);
    for (const Seg& l : DownArrow(400, 300)) expected.push_back(l);
    ExpectSegments(Lines(s), expected);
}

TEST_F(Symbols, VerticalPointLoadIsMeasuredFromTheLeftEnd)
{
    DrawPointLoads(s, 500, 300, 100, 300, 1, -2, 1, 100);  // J on the left
    ExpectSegments(Lines(s), DownArrow(200, 300));
    s.ops.clear();
    DrawPointLoads(s, 500, 300, 100, 300, 1, 2, 1, 100);  // upward: the tail below
    const std::vector<Seg> up = Lines(s);
    ASSERT_EQ(up.size(), 7u);
    EXPECT_EQ(up[2], (Seg{222.5, 420, 222.5, 600}));
}

TEST_F(Symbols, ArrowSizeFollowsTheSmallerSideOfTheSurface)
{
    RecordingSurface wide(9000, 6000);
    DrawLoadArrow(wide, 300, 300, 1, 0, 0, -2);
    ExpectSegments(Lines(wide), DownArrow(300, 300));
    EXPECT_EQ(LoadSymbolBase(RecordingSurface(9000, -6000)), 6000);
}

}  // namespace
}  // namespace load_painters_test
}  // namespace korvel::drawing

// Support symbols against coordinates worked out by hand for a node at
// (1000, 1000) on a 6000 × 9000 screen picture: S0 100, S 83, Q 21.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "drawing/support_symbols.h"
#include "platform/textfile.h"

namespace korvel::drawing {
namespace {

using Kind = RecordingSurface::Kind;

// Kept as doubles so that the fractions below stay exact: S / 2 is 41.5 and S / 3 is 27.67, where
// integers would cut them to 41 and 27.
constexpr double X = 1000, Y = 1000, S = 83, Q = 21;
constexpr Colour kColour = 0x123456;

// The ends are ordered: a line drawn from B to A does not match one expected from A to B, so the
// builders below also fix the direction of each stroke.
struct Seg {
    Kind kind;
    double x1, y1, x2, y2;  // a circle: centre and radius in x2
};

using Segs = std::vector<Seg>;

Seg L(double x1, double y1, double x2, double y2) { return {Kind::Line, x1, y1, x2, y2}; }
Seg B(double x1, double y1, double x2, double y2) { return {Kind::Box, x1, y1, x2, y2}; }
Seg C(double x, double y, double r) { return {Kind::Circle, x, y, r, 0}; }

void Add(Segs& to, const Segs& more) { to.insert(to.end(), more.begin(), more.end()); }

// Joins consecutive points, so n points give n − 1 lines, each starting where the last ended;
// fewer than two points give none.
Segs Chain(const std::vector<std::pair<double, double>>& p)
{
    Segs out;
    for (std::size_t i = 1; i < p.size(); ++i) out.push_back(L(p[i - 1].first, p[i - 1].second, p[i].first, p[i].second));
    return out;
}

// The pieces as the symbols are described around the node.
Segs TriangleBelow() { return {L(X, Y, X - S / 2, Y + S), L(X + S / 2, Y + S, X - S / 2, Y + S), L(X, Y, X + S / 2, Y + S)}; }
Segs TriangleLeft() { return {L(X, Y, X - S, Y - S / 2), L(X - S, Y + S / 2, X - S, Y - S / 2), L(X, Y, X - S, Y + S / 2)}; }
// One Box call, which holds only for a surface that is not on a page; the page tests write out the
// four segments themselves.
Segs SquareBelow() { return {B(X - S / 2, Y, X + S / 2, Y + S)}; }
Segs SquareLeft() { return {B(X - S, Y - S / 2, X, Y + S / 2)}; }
// d is the diameter. k is the radius times cos 45°, so the line runs from the circle's upper left
// to its centre: d = 83 gives k = 29.34, and 29.34 · √2 = 41.5, the radius.
Segs CircleAt(double cx, double cy, double d)
{
    const double k = d / (2 * std::sqrt(2.0));
    return {C(cx, cy, d / 2), L(cx - k, cy - k, cx, cy)};
}
Segs HorizontalSpring()
{
    // The last two legs draw the end bar from its middle up, then down its whole height, so the
    // upper half is covered twice; both strokes have to be listed because the number of calls is
    // compared.
    Segs s = Chain({{X, Y}, {X - 2 * S / 3, Y}, {X - 5 * S / 6, Y - S / 2}, {X - S, Y + S / 2}, {X - 7 * S / 6, Y},
                    {X - 4 * S / 3, Y}, {X - 4 * S / 3, Y - S / 2}, {X - 4 * S / 3, Y + S / 2}});
    for (double dy : {-S / 3, 0.0, S / 3}) s.push_back(L(X - 4 * S / 3, Y + dy, X - 5 * S / 3, Y + dy - S / 3));
    return s;
}
Segs VerticalSpring()
{
    // The bar lies at 1000 + 152.17 = 1152.17. The straight lead of 7S/6 reaches past a base
    // symbol of height S, so the zigzag starts below it.
    const double g = Y + 11 * S / 6;
    Segs s = Chain({{X, Y}, {X, Y + 7 * S / 6}, {X - S / 2, Y + 4 * S / 3}, {X + S / 2, Y + 3 * S / 2},
                    {X, Y + 5 * S / 3}, {X, g}, {X - S / 2, g}, {X + S / 2, g}});
    for (double dx : {-S / 3, 0.0, S / 3}) s.push_back(L(X + dx, g, X + dx - S / 3, g + S / 3));
    return s;
}
Segs HorizontalLinkMark()
{
    // The small rectangle is a closed chain of four lines, not a Box, so it looks the same in the
    // recording on and off a page.
    Segs s{L(X, Y, X - 3 * S / 2, Y)};
    Add(s, Chain({{X - 3 * S / 2, Y - S / 4}, {X - 3 * S / 2, Y + S / 4}, {X - 2 * S, Y + S / 4}, {X - 2 * S, Y - S / 4},
                  {X - 3 * S / 2, Y - S / 4}}));
    s.push_back(L(X - 2 * S, Y, X - 9 * S / 4, Y));
    s.push_back(L(X - 9 * S / 4, Y - S / 2, X - 9 * S / 4, Y + S / 2));
    for (double dy : {-S / 3, 0.0, S / 3}) s.push_back(L(X - 9 * S / 4, Y + dy, X - 9 * S / 4 - S / 3, Y + dy - S / 3));
    return s;
}
Segs VerticalLinkMark()
{
    Segs s{L(X, Y, X, Y + 3 * S / 2)};
    Add(s, Chain({{X - S / 4, Y + 3 * S / 2}, {X + S / 4, Y + 3 * S / 2}, {X + S / 4, Y + 2 * S}, {X - S / 4, Y + 2 * S},
                  {X - S / 4, Y + 3 * S / 2}}));
    s.push_back(L(X, Y + 2 * S, X, Y + 9 * S / 4));
    s.push_back(L(X - S / 2, Y + 9 * S / 4, X + S / 2, Y + 9 * S / 4));
    // These hatch strokes run S / 2 each way, longer than the S / 3 of the horizontal mark; the
    // two marks are not mirror images.
    for (double dx : {-S / 3, 0.0, S / 3})
        s.push_back(L(X + dx, Y + 9 * S / 4, X + dx - S / 2, Y + 9 * S / 4 + S / 2));
    return s;
}
// Both lines overhang the symbol by Q at either end and stand Q away from it: this one runs from
// (937.5, 1104) to (1062.5, 1104), the other stands at x = 896 between the same two limits in y.
const Seg kFloorLine = L(X - S / 2 - Q, Y + S + Q, X + S / 2 + Q, Y + S + Q);
const Seg kLeftRoller = L(X - S - Q, Y - S / 2 - Q, X - S - Q, Y + S / 2 + Q);

// Reduces the recording to comparable pieces. It relies on the order of Kind: state changes such
// as PenWidth come before Line and are skipped, while kinds from Line on count as drawing and must
// carry the test colour.
Segs Drawn(const RecordingSurface& s)
{
    Segs out;
    for (const auto& op : s.ops) {
        if (op.kind == Kind::Line || op.kind == Kind::Box) out.push_back({op.kind, op.x1, op.y1, op.x2, op.y2});
        else if (op.kind == Kind::Circle) out.push_back(C(op.x1, op.y1, op.value));
        else if (op.kind >= Kind::Line) {
            // Not fatal: the call is reported and left out, and the remaining operations are still
            // collected.
            ADD_FAILURE() << "unexpected drawing call " << static_cast<int>(op.kind);
        }
        if (op.kind >= Kind::Line) {
            EXPECT_EQ(op.colour, kColour);
        }
    }
    return out;
}

void ExpectSame(const Segs& got, const Segs& want, const std::string& what)
{
    // Guards the indexing below. A mismatch leaves only this function, so a test that loops over
    // codes goes on to the next one; what tells them apart in the output.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " #" << i;
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-9) << what << " #" << i;
        EXPECT_NEAR(got[i].y1, want[i].y1, 1e-9) << what << " #" << i;
        EXPECT_NEAR(got[i].x2, want[i].x2, 1e-9) << what << " #" << i;
        EXPECT_NEAR(got[i].y2, want[i].y2, 1e-9) << what << " #" << i;
    }
}

struct SupportSymbols : ::testing::Test {
    void SetUp() override
    {
        // ScratchEcho lives outside the fixture, so a value left by an earlier test would
        // otherwise carry over.
        ScratchEcho = false;
    }
    // The smaller side sets the size: 6000 / 60 = 100, and 100 × 2.5 / 3 = 83.33 rounds to S = 83.
    RecordingSurface surface{6000, 9000};
    Segs Draw(const std::string& code, double angle = 0)
    {
        core::ViewNodeRec node;
        node.Code = code;
        node.RollerAngle = angle;
        // Clears the recording but not the pen width, page mode or origin, so a test can set these
        // first. The raw operations of the last symbol stay in surface.ops for tests that look at
        // more than the shapes.
        surface.ops.clear();
        DrawSupport(surface, node, X, Y, kColour);
        return Drawn(surface);
    }
};

TEST_F(SupportSymbols, SizeComesFromTheSmallerSideRoundedHalfToEven)
{
    EXPECT_EQ(SymbolSize(RecordingSurface(6000, 9000)), 83);
    EXPECT_EQ(SymbolSize(RecordingSurface(9000, 6000)), 83);
    // 3030 / 60 = 50.5 → 50 (even), 50 × 2.5 / 3 = 41.67 → 42.
    EXPECT_EQ(SymbolSize(RecordingSurface(3030, 5000)), 42);
    // 2.4 × 60 = 144 → S0 2.4 → 2, 2 × 2.5 / 3 = 1.67 → 2; 90 → 1.5 → 2 → 2.
    EXPECT_EQ(SymbolSize(RecordingSurface(144, 5000)), 2);
    EXPECT_EQ(SymbolSize(RecordingSurface(90, 5000)), 2);
}

TEST_F(SupportSymbols, WorkCodeAndLayout)
{
    // A 3 becomes 1 in the first two places and 2 in the third. The layout is then read from the
    // work code: "303" turns into "102", which has layout 2, the symbol left of the node.
    EXPECT_EQ(WorkCode("333"), "112");
    EXPECT_EQ(WorkCode("303"), "102");
    EXPECT_EQ(WorkCode("3"), "1");
    EXPECT_EQ(SymbolLayout("100"), 2);
    EXPECT_EQ(SymbolLayout("102"), 2);
    EXPECT_EQ(SymbolLayout("110"), 1);
}

TEST_F(SupportSymbols, HorizontalRollerPointsRightWithItsRollerLineLeft)
{
    // Written as plain numbers to check the helpers' formulas too: 917 = 1000 − 83, 958.5 = 1000 −
    // 41.5, 896 = 917 − 21 and 937.5 = 958.5 − 21.
    ExpectSame(Draw("100"),
               {L(1000, 1000, 917, 958.5), L(917, 1041.5, 917, 958.5), L(1000, 1000, 917, 1041.5),
                L(896, 937.5, 896, 1062.5)},
               "100");
}

TEST_F(SupportSymbols, EveryCodeOfZeroOneAndTwoDrawsItsBaseBoxAndAddedLines)
{
    for (int u = 0; u <= 2; ++u)
        for (int v = 0; v <= 2; ++v)
            for (int r = 0; r <= 2; ++r) {
                const std::string code{char('0' + u), char('0' + v), char('0' + r)};
                Segs want;
                if (code != "000") {
                    // Only a first digit 1 with a second digit 0 puts the base symbol left of the
                    // node; the third digit then picks triangle, square or circle.
                    const bool left = u == 1 && v == 0;
                    if (r == 0) want = left ? TriangleLeft() : TriangleBelow();
                    else if (r == 1) want = left ? SquareLeft() : SquareBelow();
                    else want = left ? CircleAt(X - S / 2, Y, S) : CircleAt(X, Y + S / 2, S);
                    const std::string place = code.substr(0, 2);
                    if (place == "00") {
                        // The two lines do not meet at the corner: this one ends at (937.5, 1083)
                        // and the next starts at (958.5, 1104), so kFloorLine, which starts at
                        // 937.5, cannot stand in for it.
                        want.push_back(L(X - S / 2 - Q, Y + S, X - S / 2 - Q, Y - Q));
                        want.push_back(L(X - S / 2, Y + S + Q, X + S / 2 + Q, Y + S + Q));
                    }
                    if (place == "01" || place == "02") want.push_back(kFloorLine);
                    if (place == "02" || place == "12") Add(want, VerticalSpring());
                    if (place == "10") want.push_back(kLeftRoller);
                    if (place == "20") want.push_back(L(X - S / 2 - Q, Y - Q, X - S / 2 - Q, Y + S + Q));
                    // The order of the pushes is the drawing order. For "22" the vertical spring
                    // follows the horizontal one, which is why it is not handled with "02" and
                    // "12" above.
                    if (u == 2) Add(want, HorizontalSpring());
                    if (place == "22") Add(want, VerticalSpring());
                }
                ExpectSame(Draw(code), want, code);
            }
}

TEST_F(SupportSymbols, LinkMarksOfTheDigitThree)
{
    // "330" has the work code "110", whose base is the triangle below without added lines; the
    // marks follow, horizontal before vertical.
    Segs want = TriangleBelow();
    Add(want, HorizontalLinkMark());
    Add(want, VerticalLinkMark());
    ExpectSame(Draw("330"), want, "330");

    // "303": what "102" draws, then the horizontal mark at the node and the
    // rotation mark centred left of it, at width 2.
    want = CircleAt(X - S / 2, Y, S);
    want.push_back(kLeftRoller);
    Add(want, HorizontalLinkMark());
    Add(want, CircleAt(X - S / 2, Y, S / 2));
    ExpectSame(Draw("303"), want, "303");

    // No base symbol for "341", only the horizontal mark.
    ExpectSame(Draw("341"), HorizontalLinkMark(), "341");
}

TEST_F(SupportSymbols, InclinedRollerTurnsWithItsAngle)
{
    ExpectSame(Draw("440", 0),
               {L(X, Y, X - S / 2, Y + S), L(X, Y, X + S / 2, Y + S), L(X - S / 2, Y + S, X + S / 2, Y + S),
                L(X - S, Y + 1.25 * S, X + S, Y + 1.25 * S)},
               "440 at 0");
    // A quarter turn takes an offset (dx, dy) from the node to (dy, −dx): the corner (−S/2, S)
    // goes to (S, S/2), so the symbol swings from below the node to its right.
    ExpectSame(Draw("440", 90),
               {L(X, Y, X + S, Y + S / 2), L(X, Y, X + S, Y - S / 2), L(X + S, Y + S / 2, X + S, Y - S / 2),
                L(X + 1.25 * S, Y + S, X + 1.25 * S, Y - S)},
               "440 at 90");
    // The square comes as four lines even at angle 0, not as the Box that "111" gives. The roller
    // line is at 1.25 S, 1103.75, not at the rounded S + Q = 1104.
    ExpectSame(Draw("441", 0),
               {L(X - S / 2, Y, X + S / 2, Y), L(X - S / 2, Y, X - S / 2, Y + S), L(X + S / 2, Y + S, X + S / 2, Y),
                L(X + S / 2, Y + S, X - S / 2, Y + S), L(X - S, Y + 1.25 * S, X + S, Y + 1.25 * S)},
               "441 at 0");
    // Turned a quarter: the top edge through the node stands vertical.
    ExpectSame(Draw("441", 90),
               {L(X, Y + S / 2, X, Y - S / 2), L(X, Y + S / 2, X + S, Y + S / 2), L(X + S, Y - S / 2, X, Y - S / 2),
                L(X + S, Y - S / 2, X + S, Y + S / 2), L(X + 1.25 * S, Y + S, X + 1.25 * S, Y - S)},
               "441 at 90");
}

TEST_F(SupportSymbols, ZeroAndBlankCodesDrawNothing)
{
    // The quotes in the message make the blank and the empty code visible when one fails.
    for (const char* code : {"000", "0", "   ", ""}) EXPECT_TRUE(Draw(code).empty()) << '"' << code << '"';
}

TEST_F(SupportSymbols, LineWidthIsOneInsideTwoForTheRotationMarkAndRestoredAfter)
{
    // This call's own PenWidth entry is cleared by Draw, so the list below starts with the
    // symbol's first change; its closing 3 is the width put back.
    surface.SetPenWidth(3);
    Draw("303");
    std::vector<double> widths;
    for (const auto& op : surface.ops)
        if (op.kind == Kind::PenWidth) widths.push_back(op.value);
    EXPECT_EQ(widths, (std::vector<double>{1, 2, 1, 3}));
    EXPECT_EQ(surface.PenWidth(), 3);
    // The rotation mark's circle and its radius are drawn at width 2.
    double width = 0;
    int wide = 0;
    for (const auto& op : surface.ops) {
        if (op.kind == Kind::PenWidth) width = op.value;
        // Radius S / 4 = 20.75 picks out the rotation mark, since the base circle of "303" has
        // radius 41.5.
        if (op.kind == Kind::Circle && op.value == S / 4) {
            EXPECT_EQ(width, 2);
        }
        if (op.kind == Kind::Line || op.kind == Kind::Circle) {
            wide += width == 2;
            EXPECT_TRUE(width == 1 || width == 2);
        }
    }
    // Exactly the mark's circle and its radius line; a link mark drawn at width 2 would raise the
    // count.
    EXPECT_EQ(wide, 2);
}

TEST_F(SupportSymbols, PageAddsTheOriginAndBoxesBecomeFourSegments)
{
    surface.SetOnPage(true);
    surface.SetPageOrigin(100, 200);
    const Segs got = Draw("111");
    // With the origin added the box spans (1058.5, 1200) to (1141.5, 1283), and its edges run
    // clockwise from the upper left corner.
    const double x1 = X - S / 2 + 100, y1 = Y + 200, x2 = X + S / 2 + 100, y2 = Y + S + 200;
    ExpectSame(got, {L(x1, y1, x2, y1), L(x2, y1, x2, y2), L(x2, y2, x1, y2), L(x1, y2, x1, y1)}, "111 on a page");
}

// The page's DXF drawing gets the box too: its four segments are echoed
// into the scratch file in the same order.
TEST_F(SupportSymbols, APageBoxIsEchoedAsFourLineRecords)
{
    // The process number keeps test runs going on at the same time from writing to one file.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("korvel_support_echo_" + std::to_string(::getpid()) + ".tmp");
    OpenDxfScratch(scratch);
    surface.SetScratchLayer("MODEL");
    surface.SetOnPage(true);
    Draw("111");
    // Closed before reading so that the records are complete, and the file is removed before the
    // checks, so a failed assertion leaves nothing behind.
    CloseDxfScratch();
    const auto lines = textfile::ReadLines(scratch);
    std::filesystem::remove(scratch);
    std::vector<std::vector<double>> segments;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.rfind("LINE, MODEL, ", 0), 0u) << line;
        std::vector<double> v;
        std::size_t at = std::string("LINE, MODEL, ").size();
        // Reads the numbers between commas up to the end of the line; stod skips the blank after
        // each comma.
        while (at < line.size()) {
            const std::size_t comma = line.find(',', at);
            v.push_back(std::stod(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        segments.push_back(v);
    }
    const double x1 = X - S / 2, y1 = Y, x2 = X + S / 2, y2 = Y + S;
    const std::vector<std::vector<double>> want = {{x1, y1, x2, y1, kColour},
                                                   {x2, y1, x2, y2, kColour},
                                                   {x2, y2, x1, y2, kColour},
                                                   {x1, y2, x1, y1, kColour}};
    // Exact comparison works because 958.5, 1041.5 and the whole numbers survive the trip through
    // text unchanged. The fifth number is the colour, 0x123456 = 1193046.
    EXPECT_EQ(segments, want);
}

}  // namespace
}  // namespace korvel::drawing

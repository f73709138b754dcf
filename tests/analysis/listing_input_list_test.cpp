// The input-data block of the analysis listing: a model with every kind of
// card against a block written by hand, and the rules that decide which
// tables and unit lines appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/results/input_list.h"
#include "core/input_data_list.h"
#include "core/model.h"
#include "driver_test_support.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace {

using namespace korvel;
using analysis::ListAnalysisInput;
using korvel::testsupport::ReadBytes;
using analysis::testing::kListingFixtures;

// The model as read, built afresh for each test in engineering units. The
// block is listed for a solved model of its analysis type.
class InputListTest : public ::testing::Test {
protected:
    // The model is one static object shared by the tests, so it is emptied before each; without
    // this, cards of an earlier test in the same run would turn up in the next block.
    void SetUp() override { M() = {}; }

    // Builds the model on first use and hands out a reference, so the helpers below and the test
    // bodies all add to the same object.
    static core::AnalysisModelRec& M()
    {
        static core::AnalysisModelRec model;
        return model;
    }
    static void Type(std::int16_t type)
    {
        M().AnalysisType = type;
    }
    // Adds one node card: number, coordinates, the three restraint codes and the roller angle. The
    // codes come in as int for short calls and are cast because brace initialisation rejects a
    // narrowing to int16.
    static void Node(int n, double x, double y, int u, int v, int r, double angle = 0.0)
    {
        core::GrowByOne(M().Nodes, M().NodeCount) = {n, x, y, static_cast<std::int16_t>(u),
                                                     static_cast<std::int16_t>(v), static_cast<std::int16_t>(r),
                                                     angle};
    }
    // The length is passed in and not worked out from the nodes, so a test can give an element any
    // length, even 0 between a node and itself.
    static void Element(int e, int i, int j, int ci, int cj, int section, int rigid, double length)
    {
        core::GrowByOne(M().Elements, M().ElementCount) = {e, i, j, static_cast<std::int16_t>(ci),
                                                           static_cast<std::int16_t>(cj), section, rigid, length};
    }
    // The timber and species names stay empty unless given; in these tests only the sections of
    // types 7 and 8 pass them.
    static void Section(int s, int type, double p1, double p2, double p3, double p4, double phi, double E, double G,
                        std::string timber = {}, std::string species = {})
    {
        core::GrowByOne(M().Sections, M().SectionCount) = {s, static_cast<std::int16_t>(type), p1, p2, p3, p4,
                                                           phi, E, G, std::move(timber), std::move(species)};
    }
    // Fills a group with consecutive node numbers: Group(2, 31, 10) holds 31 to 40.
    static void Group(int group, int first, int count)
    {
        core::SameDispGroupRec& g = core::GrowByOne(M().SameDispGroups, M().SameDispCount);
        g.Group = group;
        // The count goes up before it is used as the index, so the first node lands in Nodes[1]
        // and slot 0 is left alone. NodeCount then equals the index of the last node stored.
        for (int k = 0; k < count; ++k) g.Nodes[static_cast<std::size_t>(++g.NodeCount)] = first + k;
    }
    // Lists the model and splits the text into lines, still in UTF-8. The same model serves as
    // both model arguments. The text ends with a line end, so the last entry is an empty string,
    // which the expected lists below include.
    static std::vector<std::string> Lines()
    {
        std::string text;
        ListAnalysisInput(text, M(), M());
        return core::PrintedLines(text);
    }
};

TEST_F(InputListTest, EveryKindOfCardMatchesTheHandWrittenBlock)
{
    // Type 2 is needed here for the group table to appear; with type 1 the groups are left out.
    Type(2);
    M().LoadCaseCount = 3;
    Node(1, 0, 0, 1, 1, 1);
    Node(2, 0, 3.5, 0, 0, 0);
    Node(3, 6, 3.5, 4, 4, 0, 30);   // inclined roller: its angle is listed
    Node(4, 6, 0, 4, 4, 1, 45);     // with fixed rotation: its angle as well
    Node(5, 12, 0, 2, 1, 2);        // springs in U and θ
    Node(6, 12, 3.5, 2, 0, 0);      // spring code without a spring card
    Node(7, 123456.789, -1.5, 0, 0, 0);  // too wide: rounded to two decimals
    core::GrowByOne(M().Springs, M().SpringCount) = {5, 100, 200, 300.5};
    // A second card for node 5 with other constants, so that the fixture also settles how a
    // repeated spring card is listed.
    core::GrowByOne(M().Springs, M().SpringCount) = {5, 9, 9, 9};
    // Twenty-five nodes run past the ten that are known to fit one line, while the ten of group 2
    // fill a line exactly.
    Group(1, 1, 25);
    Group(2, 31, 10);
    Element(1, 1, 2, 0, 0, 1, 0, 3.5);
    Element(2, 2, 3, 1, 0, 2, 1, 6);
    Element(3, 4, 3, 0, 1, 3, 0, 3.5);
    // The sections cover types 0 to 12, with type 2 twice (sections 1 and 14) and the types out of
    // order, so the fixture pins down the order of the rows as well as the layout of each type.
    Section(1, 2, 400, 200, 8, 13, 1, 2100, 810);
    Section(2, 0, 100, 10000, 0.5, 80, 1, 2100, 0);
    Section(3, 1, 30, 60, 1.2, 1500, 1, 210, 81);
    Section(4, 3, 300, 300, 9, 9, 1, 2100, 810);
    Section(5, 4, 216.3, 8.2, 0, 0, 1, 2100, 810);
    Section(6, 5, 400, 200, 8, 13, 1.5, 2100, 810);
    Section(7, 6, 300, 300, 9, 9, 1, 2100, 810);
    // Names with leading blanks and Japanese text test the column widths: 角材 is six bytes in UTF-8
    // but four in Shift-JIS, the encoding of the printed block.
    Section(8, 7, 105, 105, 0, 0, 1, 100, 5, "  105x105角材", "ヒノキ");
    Section(9, 8, 120, 120, 0, 0, 1, 100, 5, "123456789012", "");
    Section(10, 9, 150, 75, 6.5, 10, 1, 2100, 810);
    Section(11, 10, 150, 75, 6.5, 10, 1, 2100, 810);
    Section(12, 11, 65, 65, 6, 0, 1, 2100, 810);
    Section(13, 12, 65, 65, 6, 0, 1, 2100, 810);
    Section(14, 2, 250, 125, 6, 9, 1, 2100, 810);
    Section(15, 13, 1, 1, 1, 1, 1, 1, 1);  // no such type: not listed
    // This is the zone that element 2 refers to by its rigid number 1.
    core::GrowByOne(M().RigidZones, M().RigidZoneCount) = {1, 0.1, 0.25};
    core::GrowByOne(M().FrameFactors, M().FrameFactorCount) = {0, 6, 1.5};
    core::GrowByOne(M().FrameFactors, M().FrameFactorCount) = {6, 12, 2};
    core::GrowByOne(M().ForcedDisps, M().ForcedDispCount) = {1, 6, 1.24, -0.5, 0.001};
    core::GrowByOne(M().ForcedDisps, M().ForcedDispCount) = {3, 5, 0, 0.26, -0.0004};
    core::GrowByOne(M().NodalLoads, M().NodalLoadCount) = {1, 2, 10, -5.5, 0};
    core::GrowByOne(M().NodalLoads, M().NodalLoadCount) = {5, 1, 1, 1, 1};  // beyond the case count
    core::GrowByOne(M().MemberLoads, M().MemberLoadCount) = {1, 2, 3.5, 0, 0, 1, 1};
    core::GrowByOne(M().MemberLoads, M().MemberLoadCount) = {3, 1, -2, 1, 1.75, 1, 0};
    core::GrowByOne(M().CmqLoads, M().CmqLoadCount) = {1, 2, -3, 4.5, -3, 6, 6, 0};
    core::GrowByOne(M().TempLoads, M().TempLoadCount) = {3, 3, 30, 20, 10, 0.00001, 15, 1};

    std::string text;
    ListAnalysisInput(text, M(), M());
    // The fixture holds Shift-JIS bytes, so the UTF-8 text is converted first. The whole text is
    // compared, line ends and trailing blanks included.
    EXPECT_EQ(textfile::Utf8ToCp932(text), ReadBytes(kListingFixtures / "input_list_frame.txt"));
}

TEST_F(InputListTest, ModelWithoutSectionsHasOneMoreBlankLineAfterTheElements)
{
    Type(1);
    Node(1, 0, 0, 1, 1, 1);
    Element(1, 1, 1, 0, 0, 1, 0, 0);
    const std::vector<std::string> lines = Lines();
    // Three lines for the nodes and a blank, three for the elements and two blanks, then the empty
    // string after the last line end: 3 + 1 + 3 + 2 + 1 = 10. With no load cases nothing follows.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[4], "  ELEM     I     J  II  JJ  MATE  RIGI   LENGTH");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "");  // the text ends with its line end
}

TEST_F(InputListTest, PlaneGridListsGridHeadingsAndNoForcedDisplacements)
{
    Type(3);
    M().LoadCaseCount = 1;
    Node(1, 0, 0, 1, 1, 1);
    // A complete card in a valid load case, so its absence from the expected lines comes from the
    // grid type and not from the data.
    core::GrowByOne(M().ForcedDisps, M().ForcedDispCount) = {1, 1, 1, 1, 1};
    core::GrowByOne(M().NodalLoads, M().NodalLoadCount) = {1, 1, -1, 0, 0.5};
    const std::vector<std::string> lines = Lines();
    // The 53 blanks in the node row are the empty angle field (11) and the three empty spring
    // columns (42). The element headings appear although there are no elements. The whole list is
    // compared, so an extra table would fail the test too.
    const std::vector<std::string> expected{
        "  NODE       XX       YY     W  θx θy                     K-z         K-θx         K-θy",
        "            (M)      (M)                                  (T/CM)    (T*CM/RAD)    (T*CM/RAD)",
        "     1    0.000    0.000     1   1   1" + std::string(53, ' '),
        "",
        "  ELEM     I     J  II  JJ  MATE  RIGI   LENGTH",
        "                                            (M)",
        "",
        "",
        "  LOAD CASE -  1",
        "",
        "  NODE        F-Z        M-X        M-Y",
        "              (T)      (T*M)       (T*M)",
        "     1     -1.000      0.000      0.500",
        "",
        "",
    };
    EXPECT_EQ(lines, expected);
}

// Each spring constant ends where its heading ends, and its unit one place
// further, on frames and grids in both unit systems (widths in Shift-JIS
// bytes, as printed).
TEST_F(InputListTest, EachSpringConstantStandsUnderItsHeading)
{
    // Where each of the last `count` words of a line ends.
    const auto lastEnds = [](const std::string& line, std::size_t count) {
        // Holds the column just past each word, counted in bytes. For "  A  BB" the ends are 3 and
        // 7, and a count of 1 returns only 7.
        std::vector<std::size_t> ends;
        // Looking for blank bytes is sound in Shift-JIS, because the second byte of a two-byte
        // character is never a blank.
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) ends.push_back(i + 1);
        // The min keeps the start of the range inside the vector when a line has fewer words than
        // asked for; the shorter result then fails the comparison.
        return std::vector<std::size_t>(ends.end() - static_cast<std::ptrdiff_t>(std::min(count, ends.size())),
                                        ends.end());
    };
    for (const std::int16_t type : {1, 3}) {
        for (const std::int16_t units : {0, 1}) {
            SCOPED_TRACE("type " + std::to_string(type) + ", units " + std::to_string(units));
            // SetUp runs once for the whole test, so each of the four passes has to empty the
            // model itself, or nodes and springs would pile up.
            M() = {};
            Type(type);
            M().InputUnits = units;
            Node(1, 0, 0, 2, 2, 2);
            // Constants of three, four and five digits, so that only right-aligned columns can end
            // where their headings end.
            core::GrowByOne(M().Springs, M().SpringCount) = {1, 100, 2000, 30000};
            std::vector<std::string> lines;
            // Ends must be measured in printed bytes: the 度 in the unit line of a frame takes
            // three bytes in UTF-8 and two in Shift-JIS, which would put everything after it one
            // place off.
            for (const std::string& line : Lines()) lines.push_back(textfile::Utf8ToCp932(line));
            ASSERT_GE(lines.size(), 3u);
            const std::vector<std::size_t> values = lastEnds(lines[2], 3);
            EXPECT_EQ(lastEnds(lines[0], 3), values) << lines[0] << "\n" << lines[2];
            std::vector<std::size_t> unitEnds = values;
            // The closing bracket of a unit stands one place past the last digit, so the letters
            // inside it line up with the number.
            for (std::size_t& end : unitEnds) ++end;
            EXPECT_EQ(lastEnds(lines[1], 3), unitEnds) << lines[1] << "\n" << lines[2];
        }
    }
}

TEST_F(InputListTest, LoadsOfInterleavedCasesAreListedCaseByCaseInTheirTableOrder)
{
    Type(1);
    M().LoadCaseCount = 3;
    Node(1, 0, 0, 1, 1, 1);
    // The first value is the load case, the second the node. Cases 0 and 4 lie outside 1 to 3 and
    // must vanish. Case 1 keeps nodes 3, 6 and case 2 keeps 5, 4: the order of the table, not of
    // the node numbers.
    for (const core::NodalLoadRec& load : std::vector<core::NodalLoadRec>{
             {2, 5, 1, 0, 0}, {1, 3, 2, 0, 0}, {0, 9, 9, 9, 9}, {2, 4, 3, 0, 0}, {4, 8, 8, 8, 8}, {1, 6, 4, 0, 0}}) {
        core::GrowByOne(M().NodalLoads, M().NodalLoadCount) = load;
    }
    core::GrowByOne(M().MemberLoads, M().MemberLoadCount) = {2, 7, 1.5, 0, 0, 1, 0};
    // A member load in case -1, which must be dropped like the nodal loads out of range.
    core::GrowByOne(M().MemberLoads, M().MemberLoadCount) = {-1, 7, 1.5, 0, 0, 1, 0};
    const std::vector<std::string> lines = Lines();
    const auto first = std::find(lines.begin(), lines.end(), "  LOAD CASE -  1");
    ASSERT_NE(first, lines.end());
    // Everything from the first load heading to the end is compared, so this also shows that case
    // 3, which has no loads, gets no heading.
    const std::vector<std::string> loads(first, lines.end());
    const std::vector<std::string> expected{
        "  LOAD CASE -  1",
        "",
        "  NODE        F-X        F-Y        M-Z",
        "              (T)        (T)       (T*M)",
        "     3      2.000      0.000      0.000",
        "     6      4.000      0.000      0.000",
        "",
        "  LOAD CASE -  2",
        "",
        "  NODE        F-X        F-Y        M-Z",
        "              (T)        (T)       (T*M)",
        "     5      1.000      0.000      0.000",
        "     4      3.000      0.000      0.000",
        "",
        "  ELEM         P  TYPE      Ly       K   MG",
        "        (T | T/M| T/M2)    (M)             ",
        "     7      1.500    0   0.000   1.000    0",
        "",
        "",
    };
    EXPECT_EQ(loads, expected);
}

TEST_F(InputListTest, GroupsAreListedOnlyForFramesWithGroups)
{
    // A group is present but the type is 1, so the listing must pass over it. The same card with
    // type 2 is listed, as the ten-node test shows.
    Type(1);
    Group(1, 1, 3);
    for (const std::string& line : Lines()) EXPECT_EQ(line.find("GROUP"), std::string::npos) << line;
}

TEST_F(InputListTest, UnitLinesFollowTheInputUnitSystem)
{
    Type(1);
    M().LoadCaseCount = 1;
    Node(1, 0, 0, 1, 1, 1);
    // One row in each table, since a table without rows, such as the sections, is not printed and
    // its unit line could not be checked.
    Section(1, 4, 100, 5, 0, 0, 1, 205000, 79000);
    core::GrowByOne(M().NodalLoads, M().NodalLoadCount) = {1, 1, 1, 2, 3};
    core::GrowByOne(M().MemberLoads, M().MemberLoadCount) = {1, 1, 1, 0, 0, 1, 0};
    core::GrowByOne(M().CmqLoads, M().CmqLoadCount) = {1, 1, 1, 1, 1, 1, 1, 0};
    core::GrowByOne(M().TempLoads, M().TempLoadCount) = {1, 1, 1, 1, 1, 0.00001, 1, 0};

    M().InputUnits = 1;
    const std::vector<std::string> si = Lines();
    for (const char* line :
         {"            (M)      (M)                      (度)       (kN/MM)       (kN/MM)   (kN*MM/RAD)",
          "  (T4)    (MM)   (MM)           (N/MM2)     (N/MM2)", "             (kN)       (kN)      (kN*M)",
          "        (kN|kN/M|kN/M2)    (M)             ",
          "           (kN*M)     (kN*M)     (kN*M)       (kN)       (kN)    ",
          "         (CM)    (ﾟC)    (ﾟC)     (1/ﾟC)      (ﾟC)    "}) {
        EXPECT_NE(std::find(si.begin(), si.end(), line), si.end()) << line;
    }

    // Another unit system drops the unit lines that depend on it, and only those.
    M().InputUnits = 2;
    const std::vector<std::string> other = Lines();
    // Five lines go: those of the nodes, sections, nodal loads, member loads and CMQ loads. They
    // are removed and not left blank, or the sizes would be equal. The element and temperature
    // unit lines stay, as checked next.
    EXPECT_EQ(si.size() - other.size(), 5u);
    for (const char* line : {"                                            (M)",
                             "         (CM)    (ﾟC)    (ﾟC)     (1/ﾟC)      (ﾟC)    "}) {
        EXPECT_NE(std::find(other.begin(), other.end(), line), other.end()) << line;
    }
}

// A forced displacement is listed with the load case it is applied in, and
// as the analysis applies it: to a hundredth of a millimetre and a millionth
// of a radian, or with every digit of a value that has more.
TEST_F(InputListTest, ForcedDisplacementsShowTheirLoadCaseAndTheValuesApplied)
{
    Type(1);
    M().LoadCaseCount = 2;
    Node(1, 0, 0, 1, 1, 1);
    // The cases run 1, 2, 2, 1, and the rows keep this order: unlike the loads, forced
    // displacements are not sorted by case. The case stands first in the record but second in the
    // printed row.
    const std::vector<core::ForcedDispRec> forced{
        {1, 1, 0.25, 0, 0},                             // a settlement of 2.5 mm
        {2, 1, 0, -0.25, 0.002},                        // and a forced rotation of 0.002 rad
        {2, 3, 0.123456789, 1.2345678901234567, 2.5e-7},  // more digits than the columns hold
        {1, 4, 100000.5, 0, -0.0004},
    };
    for (const core::ForcedDispRec& f : forced) core::GrowByOne(M().ForcedDisps, M().ForcedDispCount) = f;
    const std::vector<std::string> lines = Lines();
    const auto heading = std::find(lines.begin(), lines.end(), "  SPECIFIED DISPLACEMENT/ROTATION");
    ASSERT_NE(heading, lines.end());
    const std::vector<std::string> expected{
        "  SPECIFIED DISPLACEMENT/ROTATION",
        "  NODE  CASE         S-X         S-Y         S-θ",
        "                    (cm)        (cm)       (rad)",
        "     1     1      0.2500      0.0000    0.000000",
        "     1     2      0.0000     -0.2500    0.002000",
        "     3     2 0.123456789 1.2345678901234567     2.5E-07",
        "     4     1 100000.5000      0.0000   -0.000400",
        "",
        "",
    };
    EXPECT_EQ(std::vector<std::string>(heading, heading + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // Each listed value reads back as the very value applied.
    for (std::size_t k = 0; k < forced.size(); ++k) {
        // The first three lines are the title, the column headings and the units, so row k is
        // three further on.
        const std::string& row = *(heading + 3 + static_cast<std::ptrdiff_t>(k));
        std::istringstream fields(row);
        std::string node, loadCase, sx, sy, sr;
        // Reading by blanks works only if neighbouring columns never touch, even where
        // 1.2345678901234567 overruns its field and pushes the rest of the row to the right.
        fields >> node >> loadCase >> sx >> sy >> sr;
        EXPECT_EQ(numtext::Val(node), forced[k].Node) << row;
        EXPECT_EQ(numtext::Val(loadCase), forced[k].LoadCase) << row;
        // Compared exactly, with no tolerance: the text must carry enough digits to give back the
        // same double, up to 17 significant ones.
        EXPECT_EQ(numtext::Val(sx), forced[k].Sx) << row;
        EXPECT_EQ(numtext::Val(sy), forced[k].Sy) << row;
        EXPECT_EQ(numtext::Val(sr), forced[k].Sr) << row;
    }
}

// Every inclined roller shows its angle, its rotation free or held, with
// every digit the analysis applies; a node with another code pair none.
TEST_F(InputListTest, EveryInclinedRollerShowsTheAngleApplied)
{
    Type(1);
    Node(1, 0, 0, 4, 4, 0, 30);
    Node(2, 6, 0, 4, 4, 1, 30.125);
    Node(3, 12, 0, 4, 4, 2, -17.123456789);
    // Only the first code is 4, so the 45 degrees given here must not be printed.
    Node(4, 18, 0, 4, 0, 0, 45);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], "     1    0.000    0.000     4   4   0      30.00" + std::string(42, ' '));
    EXPECT_EQ(lines[3], "     2    6.000    0.000     4   4   1     30.125" + std::string(42, ' '));
    // The angle needs 13 characters and its field has 11, so it gets one blank before it and the
    // row grows by three places. The spring columns stay blank although the rotation code is 2,
    // because there is no spring card.
    EXPECT_EQ(lines[4], "     3   12.000    0.000     4   4   2 -17.123456789" + std::string(42, ' '));
    EXPECT_EQ(lines[5], "     4   18.000    0.000     4   0   0" + std::string(53, ' '));
}

TEST_F(InputListTest, GroupOfMoreThanHundredNodesFails)
{
    Type(2);
    Group(1, 1, 100);
    // Lists count from 1, so this is the group just added. Only the count is raised past the
    // limit; no node is stored beyond the hundredth.
    M().SameDispGroups[1].NodeCount = 101;
    std::string text;
    EXPECT_THROW(ListAnalysisInput(text, M(), M()), KorvelError);
}

TEST_F(InputListTest, GroupOfExactlyTenNodesTakesOneLine)
{
    Type(2);
    Group(7, 91, 10);
    const std::vector<std::string> lines = Lines();
    const auto heading = std::find(lines.begin(), lines.end(), "  GROUP SAME DISP-U NODE");
    ASSERT_NE(heading, lines.end());
    // The group number takes seven places and each node five, so 100 still has blanks before it.
    EXPECT_EQ(*(heading + 1), "      7   91   92   93   94   95   96   97   98   99  100");
    // A blank line must follow at once: a new line may start only when an eleventh node needs it,
    // not as soon as the tenth is written.
    EXPECT_EQ(*(heading + 2), "");
}

}  // namespace

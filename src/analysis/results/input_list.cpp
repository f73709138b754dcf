// The input-data block of the analysis listing.
#include "analysis/results/input_list.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/results/listing.h"
#include "core/input_data_list.h"
#include "core/model.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::analysis {

namespace {

// Turns the model as read into the listing's fixed-column tables by appending each line to one
// caller-owned string, with no file access and no change to the model. ListAnalysisInput empties
// that string and then runs the List routines one after another, so the order of the calls is the
// order of the printed blocks. Two values steer the routines: the grid flag, taken from the solved
// model, picks headings, and the input unit system picks unit lines. Model tables are read from
// entry 1. Column widths live in the number masks, so headings, masks and blank fillers have to be
// changed together.
constexpr std::string_view kCrLf = "\r\n";

// Returns a fresh string for each field, which suits rows joined with +. The node, element, nodal,
// member and CMQ load rows append to the text in place through prepared masks instead.
std::string F(double value, std::string_view mask) { return FormatNumberText(value, mask); }

// Appends one line and its line end.
void Line(std::string& text, std::string_view line)
{
    text += line;
    text += kCrLf;
}

// The node table's unit line by unit system (0, 1) for frames and grids.
constexpr std::array<std::array<std::string_view, 2>, 2> kNodeUnits{{
    {"            (M)      (M)                      (度)        (T/CM)        (T/CM)    (T*CM/RAD)",
     "            (M)      (M)                                  (T/CM)    (T*CM/RAD)    (T*CM/RAD)"},
    {"            (M)      (M)                      (度)       (kN/MM)       (kN/MM)   (kN*MM/RAD)",
     "            (M)      (M)                                 (kN/MM)   (kN*MM/RAD)   (kN*MM/RAD)"},
}};

// Heading and unit lines of one section table; Units is indexed directly by the unit system, so a
// caller has to check UnitLinesKnown first.
struct SectionTitle {
    std::string_view Title;
    std::array<std::string_view, 2> Units;  // engineering, SI
};

// The position in this array is the section type: type 4 takes the fifth entry, marked (T4). A new
// type needs an entry here, a larger byType and a wider range check in ListSections, and columns
// in SectionColumns.
constexpr std::array<SectionTitle, 13> kSectionTitles{{
    {"  MATE      A           J          As         E           G       ［直接入力］",
     {"  (T0)   (CM2)       (CM4)       (CM2)     (T/CM2)     (T/CM2)",
      "  (T0)   (CM2)       (CM4)       (CM2)     (N/MM2)     (N/MM2)"}},
    {"  MATE      B      D      κ         As     φ         E           G       ［ＢｘＤ入力］",
     {"  (T1)    (CM)   (CM)              (CM2)            (t/CM2)     (t/CM2)",
      "  (T1)    (CM)   (CM)              (CM2)            (N/MM2)     (N/MM2)"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［Ｈ形鋼(強軸)］",
     {"  (T2)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)",
      "  (T2)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［□形鋼(強軸)］",
     {"  (T3)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)",
      "  (T3)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)"}},
    {"  MATE      D      T     φ        E           G       ［○形鋼］",
     {"  (T4)    (MM)   (MM)           (t/CM2)     (t/CM2)", "  (T4)    (MM)   (MM)           (N/MM2)     (N/MM2)"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［Ｈ形鋼(弱軸)］",
     {"  (T5)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)",
      "  (T5)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［□形鋼(弱軸)］",
     {"  (T6)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)",
      "  (T6)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［木材(強軸)］",
     {"  (T7)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)  断面名称    樹種名称",
      "  (T7)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)  断面名称    樹種名称"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［木材(弱軸)］",
     {"  (T8)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)  断面名称    樹種名称",
      "  (T8)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)  断面名称    樹種名称"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［溝形鋼(強軸)］",
     {"  (T9)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)",
      "  (T9)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)"}},
    {"  MATE      H      B     t1     t2     φ        E           G       ［溝形鋼(弱軸)］",
     {" (T10)    (MM)   (MM)   (MM)   (MM)           (t/CM2)     (t/CM2)",
      " (T10)    (MM)   (MM)   (MM)   (MM)           (N/MM2)     (N/MM2)"}},
    {"  MATE      A      B      t            φ        E           G       ［山形鋼(強軸)］",
     {"  (T11)   (MM)   (MM)   (MM)                  (t/CM2)     (t/CM2)",
      "  (T11)   (MM)   (MM)   (MM)                  (N/MM2)     (N/MM2)"}},
    {"  MATE      A      B      t            φ        E           G       ［山形鋼(弱軸)］",
     {" (T12)    (MM)   (MM)   (MM)                  (t/CM2)     (t/CM2)",
      " (T12)    (MM)   (MM)   (MM)                  (N/MM2)     (N/MM2)"}},
}};

// A text cut or filled with blanks on the right to `width` characters (a
// full-width character counts as one).
std::string FitCharacters(std::string_view text, std::size_t width)
{
    // Steps through UTF-8 by the lead byte, so a character is never cut in the middle. One
    // three-byte kanji fitted to width 10 gives 3 bytes and 9 blanks, 12 bytes in all.
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size() && characters < width;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        // A sequence cut short at the end of the text is harmless to the loop: substr stops at the
        // last byte and i then passes the size, which ends it.
        out.append(text.substr(i, length));
        i += length;
        ++characters;
    }
    // The loop stops at width characters, so this unsigned subtraction cannot wrap; a text already
    // at full width gets no blanks.
    out.append(width - characters, ' ');
    return out;
}

// Guards the two-entry unit arrays. With any other unit system the tables that ask it are still
// printed, but without their unit line.
bool UnitLinesKnown(int units) { return units == 0 || units == 1; }

// The masks of the node and element rows.
const NumberMask kNumber{"  ###0"};
const NumberMask kCoordinate{" ###0.000"};
// Two characters wider than kCode, which sets the first restraint code apart from the coordinates;
// the heading has the same gap before U or W.
const NumberMask kFirstCode{"     0"};
const NumberMask kCode{"   0"};
// Eleven characters wide, the same as the blanks ListNodes writes for a node that is not an
// inclined roller.
constexpr std::string_view kRollerAngle = "    ###0.00";
// Fourteen characters wide, matching the filler of an empty spring column in ListNodes.
const NumberMask kSpring{" ########0.000"};
const NumberMask kEndCondition{"  #0"};

void ListNodes(std::string& text, const core::AnalysisModelRec& m, bool grid, int units)
{
    // A grid's rows keep the blanks of the roller-angle column: its spring
    // headings and units stand over the spring columns as a frame's do.
    Line(text, grid ? "  NODE       XX       YY     W  θx θy                     K-z         K-θx         K-θy"
                    : "  NODE       XX       YY     U   V   θ  傾斜ﾛｰﾗ角度        K-x           K-y          K-θ");
    if (UnitLinesKnown(units)) Line(text, kNodeUnits[static_cast<std::size_t>(units)][grid ? 1 : 0]);
    // Each row is made in place at the end of the text.
    for (int p = 1; p <= m.NodeCount; ++p) {
        // p is the position in the node table; the number printed and matched against the springs
        // is n.Node, which may differ from it.
        const core::NodeRec& n = m.Nodes[p];
        AppendNumberText(text, n.Node, kNumber);
        for (const double coordinate : {n.X, n.Y}) AppendNumberText(text, coordinate, kCoordinate);
        AppendNumberText(text, n.CodeU, kFirstCode);
        for (const int code : {n.CodeV, n.CodeR}) AppendNumberText(text, code, kCode);
        // Every inclined roller shows its angle, whether its rotation is free or held.
        const bool roller = n.CodeU == 4 && n.CodeV == 4;
        // Code 4 in both U and V marks the roller; one of them alone leaves the column blank.
        if (roller) {
            text += AppliedValueField(n.RollerAngle, kRollerAngle);
        } else {
            text.append(11, ' ');
        }
        const core::SpringRec* spring = nullptr;
        // The spring table is searched only for a node with a spring code, as the search runs
        // through the table from its start. The first record with the node's number wins and later
        // ones for the same node are not shown.
        if (n.CodeU == 2 || n.CodeV == 2 || n.CodeR == 2) {
            for (int k = 1; k <= m.SpringCount; ++k) {
                if (m.Springs[k].Node == n.Node) {
                    spring = &m.Springs[k];
                    break;
                }
            }
        }
        // Pairs each restraint code with its own constant, so a column is filled only where that
        // direction is a spring. Codes 2, 1, 0 print K1 followed by 28 blanks, even if the record
        // also holds K2 or K3.
        for (const auto& [code, k] : {std::pair{n.CodeU, spring != nullptr ? spring->K1 : 0.0},
                                      std::pair{n.CodeV, spring != nullptr ? spring->K2 : 0.0},
                                      std::pair{n.CodeR, spring != nullptr ? spring->K3 : 0.0}}) {
            // A spring code without a spring record prints blanks, not a zero constant.
            if (spring != nullptr && code == 2) {
                AppendNumberText(text, k, kSpring);
            } else {
                text.append(14, ' ');
            }
        }
        text += kCrLf;
    }
    Line(text, "");
}

void ListGroups(std::string& text, const core::AnalysisModelRec& m)
{
    // The analysis type tested here is that of the model as read, since this routine is not given
    // the solved one.
    if (m.AnalysisType != 2 || m.SameDispCount <= 0) return;
    Line(text, "  GROUP SAME DISP-U NODE");
    for (int g = 1; g <= m.SameDispCount; ++g) {
        const core::SameDispGroupRec& group = m.SameDispGroups[g];
        std::string row = F(group.Group, "  ####0");
        for (int k = 1; k <= group.NodeCount; ++k) {
            // Checked before Nodes[k] is read, so an oversized group raises the error instead of
            // reading past its node array. The rows already appended stay in the text.
            if (k > core::MaxGroupNodes) throw KorvelError("同一変形グループの節点数が１００を超えています");
            row += F(group.Nodes[static_cast<std::size_t>(k)], " ###0");
            // Breaks the row after each tenth node, but not after the last one, which would leave
            // an empty row. A group of 25 nodes gives rows of 10, 10 and 5; a group of 20 gives
            // two rows.
            if (k % 10 == 0 && k < group.NodeCount) {
                Line(text, row);
                // Seven blanks are the width of the group number field, so continued nodes stand
                // under those of the first row.
                row.assign(7, ' ');
            }
        }
        Line(text, row);
    }
    Line(text, "");
}

void ListElements(std::string& text, const core::AnalysisModelRec& m)
{
    Line(text, "  ELEM     I     J  II  JJ  MATE  RIGI   LENGTH");
    // Lengths are headed in metres whatever the input unit system, so this routine needs no units
    // argument.
    Line(text, "                                            (M)");
    for (int i = 1; i <= m.ElementCount; ++i) {
        const core::ElementRec& e = m.Elements[i];
        for (const int number : {e.Elem, e.NodeI, e.NodeJ}) AppendNumberText(text, number, kNumber);
        AppendNumberText(text, e.EndCondI, kEndCondition);
        AppendNumberText(text, e.EndCondJ, kEndCondition);
        AppendNumberText(text, e.Section, kNumber);
        AppendNumberText(text, e.RigidType, kNumber);
        AppendNumberText(text, e.Length, kCoordinate);
        text += kCrLf;
    }
    Line(text, "");
}

// The columns of a section row after its number.
std::string SectionColumns(const core::SectionRec& s)
{
    // One wide mask serves the moduli and also the larger section values of types 0 and 1.
    constexpr std::string_view kModulus = "#########0.0";
    switch (s.Type) {
    case 0:
        // P3 has no column in this type; P4 follows P2 directly.
        return F(s.P1, " ####0.0") + F(s.P2, kModulus) + F(s.P4, kModulus) + F(s.E, kModulus) + F(s.G, kModulus);
    case 1:
        return F(s.P1, " ####0.0") + F(s.P2, " ###0.0") + F(s.P3, "##0.000") + F(s.P4, kModulus) +
               F(s.Phi, "##0.00") + F(s.E, kModulus) + F(s.G, kModulus);
    case 4:
        return F(s.P1, " ######0") + F(s.P2, "####0.0") + F(s.Phi, "##0.00") + F(s.E, kModulus) + F(s.G, kModulus);
    case 11:
    case 12:
        // The seven blanks take the place of the P4 field of the default layout, keeping the later
        // columns in line with the gap in the type 11 and 12 headings.
        return F(s.P1, " ######0") + F(s.P2, "######0") + F(s.P3, "####0.0") + std::string(7, ' ') +
               F(s.Phi, "##0.00") + F(s.E, kModulus) + F(s.G, kModulus);
    // Reached by types 2, 3 and 5 to 10, because ListSections drops whatever lies outside 0 to 12.
    default: {
        std::string row = F(s.P1, " ######0") + F(s.P2, "######0") + F(s.P3, "####0.0") + F(s.P4, "####0.0") +
                          F(s.Phi, "##0.00") + F(s.E, kModulus) + F(s.G, kModulus);
        // Only the two timber types have name columns. The names are cut or filled by characters,
        // not bytes, so Japanese names keep the same character count.
        if (s.Type == 7 || s.Type == 8) {
            row += "  " + FitCharacters(zentil::TrimBlanks(s.TimberSectionName), 10);
            row += "  " + FitCharacters(zentil::TrimBlanks(s.SpeciesName), 15);
        }
        return row;
    }
    }
}

void ListSections(std::string& text, const core::AnalysisModelRec& m, int units)
{
    // Collects the rows by type in one pass, keeping table order within a type. Sections of types
    // 2, 0, 2 come out as the type 0 table, then one type 2 table holding both rows.
    std::array<std::string, 13> byType;
    for (int i = 1; i <= m.SectionCount; ++i) {
        const core::SectionRec& s = m.Sections[i];
        // A type without a heading entry is left out of the listing; the check also protects the
        // indexing of byType and kSectionTitles.
        if (s.Type < 0 || s.Type > 12) continue;
        std::string& table = byType[static_cast<std::size_t>(s.Type)];
        // An empty string means the type has not occurred yet, so its heading is written once,
        // just ahead of its first row.
        if (table.empty()) {
            const SectionTitle& title = kSectionTitles[static_cast<std::size_t>(s.Type)];
            Line(table, title.Title);
            if (UnitLinesKnown(units)) Line(table, title.Units[static_cast<std::size_t>(units)]);
        }
        Line(table, F(s.Section, "  ###0") + SectionColumns(s));
    }
    for (const std::string& table : byType) {
        if (table.empty()) continue;
        text += table;
        Line(text, "");
    }
    // Written even when no section was listed, so the block ends with one blank line more than its
    // tables need.
    Line(text, "");
}

void ListRigidZones(std::string& text, const core::AnalysisModelRec& m)
{
    if (m.RigidZoneCount <= 0) return;
    Line(text, "  RIGI      λi      λj");
    for (int i = 1; i <= m.RigidZoneCount; ++i) {
        const core::RigidZoneRec& r = m.RigidZones[i];
        Line(text, F(r.RigidType, "  ###0") + F(r.LambdaI, " ####0.00") + F(r.LambdaJ, " ####0.00"));
    }
    Line(text, "");
}

void ListFrameFactors(std::string& text, const core::AnalysisModelRec& m)
{
    if (m.FrameFactorCount <= 0) return;
    Line(text, "  MAGF      X1      X2      α ");
    Line(text, "           (m)     (m)         ");
    for (int i = 1; i <= m.FrameFactorCount; ++i) {
        const core::FrameFactorRec& f = m.FrameFactors[i];
        // The six blanks stand under the MAGF heading, as the rows carry no number of their own.
        Line(text, std::string(6, ' ') + F(f.X1, " ##0.000") + F(f.X2, " ##0.000") + F(f.Alpha, " ###0.00"));
    }
    Line(text, "");
}

// The forced displacements as the input print shows them too, after the
// frame factors; none on a plane grid, whose analysis refuses them.
void ListForcedDisps(std::string& text, const core::AnalysisModelRec& m, bool grid)
{
    if (m.ForcedDispCount <= 0 || grid) return;
    std::vector<core::ForcedDispLine> rows;
    for (int i = 1; i <= m.ForcedDispCount; ++i) {
        const core::ForcedDispRec& f = m.ForcedDisps[i];
        // Node and load case are converted explicitly because the row holds them as doubles and
        // brace initialization rejects a narrowing conversion from int.
        rows.push_back({static_cast<double>(f.Node), static_cast<double>(f.LoadCase), f.Sx, f.Sy, f.Sr});
    }
    text += core::ForcedDispBlock(rows);
    Line(text, "");
    Line(text, "");
}

// The positions (from 1) of the loads of a table by load case, in the
// table's order: those of case c are order[starts[c - 1] .. starts[c]).
// Loads of no case from 1 to the count of cases have none.
struct LoadsByCase {
    // Holds positions in the load table, not copies of loads, so the table has to stay unchanged
    // while these are in use.
    std::vector<int> order;
    // One entry more than there are cases, so the end of the last case can be read like that of
    // any other.
    std::vector<std::size_t> starts;
    // Takes a case from 1 to the count of cases; the span is empty for a case without loads and
    // views `order`, so it must not outlive this object.
    std::span<const int> Of(int c) const
    {
        return std::span<const int>(order).subspan(starts[static_cast<std::size_t>(c - 1)],
                                                   starts[static_cast<std::size_t>(c)] - starts[static_cast<std::size_t>(c - 1)]);
    }
};

// A counting sort, so that ListLoads need not search every load again for each case. With 3 cases
// and loads of cases 2, 1, 2, 5, the counts 0, 1, 2, 0 add up to starts 0, 1, 3, 3 and order
// becomes 2, 1, 3; the fourth load is dropped. The count of cases must not be negative, or starts
// would be empty when its last entry is read.
template <typename Load>
LoadsByCase SortedByCase(const std::vector<Load>& loads, int count, int cases)
{
    LoadsByCase by;
    by.starts.assign(static_cast<std::size_t>(cases) + 1, 0);
    // Both passes have to use the same test: a load placed but not counted would be written into
    // another case's range or past the end.
    const auto listed = [&](int c) { return c >= 1 && c <= cases; };
    for (int i = 1; i <= count; ++i) {
        if (const int c = loads[static_cast<std::size_t>(i)].LoadCase; listed(c)) ++by.starts[static_cast<std::size_t>(c)];
    }
    // Turns the counts into running totals, after which starts[c] is where case c ends and case c
    // + 1 begins.
    for (std::size_t c = 1; c < by.starts.size(); ++c) by.starts[c] += by.starts[c - 1];
    by.order.resize(by.starts.back());
    // A separate write position for each case, so starts stays intact for Of. Filling in table
    // order keeps the loads of a case in the order they were entered.
    std::vector<std::size_t> next(by.starts.begin(), by.starts.end() - 1);
    for (int i = 1; i <= count; ++i) {
        if (const int c = loads[static_cast<std::size_t>(i)].LoadCase; listed(c)) {
            by.order[next[static_cast<std::size_t>(c - 1)]++] = i;
        }
    }
    return by;
}

// The masks of the load rows.
const NumberMask kNodalLoad{"######0.000"};
// Eleven characters with a leading blank; the CMQ table uses it for its moments and shears as well
// as the member loads for P.
const NumberMask kMemberLoad{" #####0.000"};
const NumberMask kLoadType{" ###0"};
const NumberMask kThreeDecimals{" ##0.000"};
const NumberMask kMemberLoadGroup{"   #0"};

// The load tables case by case, each row made in place at the end of the
// text: a case with loads starts with its heading, and each of its tables
// with loads with the table's heading and unit line and ends with a blank line.
void ListLoads(std::string& text, const core::AnalysisModelRec& m, bool grid, int units)
{
    const bool known = UnitLinesKnown(units);
    // False for an unknown unit system too, which does no harm because `known` then suppresses the
    // unit lines chosen by it.
    const bool si = units == 1;
    // A negative count becomes zero, which SortedByCase relies on; no case is then listed.
    const int cases = std::max(m.LoadCaseCount, 0);
    const LoadsByCase nodal = SortedByCase(m.NodalLoads, m.NodalLoadCount, cases);
    const LoadsByCase member = SortedByCase(m.MemberLoads, m.MemberLoadCount, cases);
    const LoadsByCase cmq = SortedByCase(m.CmqLoads, m.CmqLoadCount, cases);
    const LoadsByCase temp = SortedByCase(m.TempLoads, m.TempLoadCount, cases);
    for (int c = 1; c <= cases; ++c) {
        // Reset for each case and shared by its four tables, so whichever table has loads first
        // brings out the case heading.
        bool caseListed = false;
        // Called only once a table is known to have loads, which is why a case without loads
        // leaves no heading at all.
        const auto table = [&](std::string_view heading, std::string_view unitLine, bool hasUnitLine) {
            if (!caseListed) {
                Line(text, "  LOAD CASE -" + F(c, "##0"));
                Line(text, "");
                caseListed = true;
            }
            Line(text, heading);
            if (hasUnitLine) Line(text, unitLine);
        };
        if (const std::span<const int> loads = nodal.Of(c); !loads.empty()) {
            table(grid ? "  NODE        F-Z        M-X        M-Y" : "  NODE        F-X        F-Y        M-Z",
                  grid ? (si ? "             (kN)     (kN*M)      (kN*M)" : "              (T)      (T*M)       (T*M)")
                       : (si ? "             (kN)       (kN)      (kN*M)" : "              (T)        (T)       (T*M)"),
                  known);
            // i is a position from 1 in the model's load table, so it indexes the table without an
            // offset.
            for (const int i : loads) {
                const core::NodalLoadRec& p = m.NodalLoads[static_cast<std::size_t>(i)];
                AppendNumberText(text, p.Node, kNumber);
                for (const double value : {p.P1, p.P2, p.P3}) AppendSeparatedNumberText(text, value, kNodalLoad);
                text += kCrLf;
            }
            Line(text, "");
        }
        if (const std::span<const int> loads = member.Of(c); !loads.empty()) {
            table("  ELEM         P  TYPE      Ly       K   MG",
                  si ? "        (kN|kN/M|kN/M2)    (M)             " : "        (T | T/M| T/M2)    (M)             ",
                  known);
            for (const int i : loads) {
                const core::MemberLoadRec& q = m.MemberLoads[static_cast<std::size_t>(i)];
                AppendNumberText(text, q.Elem, kNumber);
                AppendSeparatedNumberText(text, q.P, kMemberLoad);
                AppendNumberText(text, q.LoadType, kLoadType);
                AppendSeparatedNumberText(text, q.Ly, kThreeDecimals);
                AppendSeparatedNumberText(text, q.K, kThreeDecimals);
                AppendNumberText(text, q.MG, kMemberLoadGroup);
                text += kCrLf;
            }
            Line(text, "");
        }
        if (const std::span<const int> loads = cmq.Of(c); !loads.empty()) {
            table("  ELEM         Ci         Mo         Cj         Qi         Qj  MG",
                  si ? "           (kN*M)     (kN*M)     (kN*M)       (kN)       (kN)    "
                     : "            (T*M)      (T*M)      (T*M)        (T)        (T)    ",
                  known);
            for (const int i : loads) {
                const core::CmqLoadRec& q = m.CmqLoads[static_cast<std::size_t>(i)];
                AppendNumberText(text, q.Elem, kNumber);
                for (const double value : {q.Ci, q.Mo, q.Cj, q.Qi, q.Qj}) AppendSeparatedNumberText(text, value, kMemberLoad);
                // Borrows the four-character end-condition mask because this heading leaves one
                // blank less before MG than the member load table does.
                AppendNumberText(text, q.MG, kEndCondition);
                text += kCrLf;
            }
            Line(text, "");
        }
        if (const std::span<const int> loads = temp.Of(c); !loads.empty()) {
            // The temperature units are the same in both systems, so the unit line is printed even
            // when the unit system is unknown.
            table("  ELEM    Y1      T1      T2         α        To    J",
                  "         (CM)    (ﾟC)    (ﾟC)     (1/ﾟC)      (ﾟC)    ", true);
            for (const int i : loads) {
                const core::TempLoadRec& t = m.TempLoads[static_cast<std::size_t>(i)];
                // SeparatedField puts a blank before a number that fills its mask, so neighbouring
                // values cannot run together; such a row becomes one character wider from there
                // on.
                Line(text, F(t.Elem, "  ###0") + SeparatedField(t.Y1, " ###0.0") + SeparatedField(t.T1, " ####0.0") +
                               SeparatedField(t.T2, " ####0.0") + SeparatedField(t.Alpha, "##0.0000000") +
                               SeparatedField(t.T0, " ######0.0") + F(t.J, "  #0"));
            }
            Line(text, "");
        }
    }
}

}  // namespace

void ListAnalysisInput(std::string& text, const core::AnalysisModelRec& asRead,
                       const core::AnalysisModelRec& solved)
{
    // Makes the text reusable from an earlier listing. If a routine below raises an error, the
    // text is left partly filled; DSYSOUT1 builds it before opening FT100, so a failure here
    // leaves the listing file untouched.
    text.clear();
    const core::AnalysisModelRec& m = asRead;
    // Taken from the solved model, while the values printed come from the model as read; types
    // from 3 up get the grid headings and no forced displacements.
    const bool grid = solved.AnalysisType >= 3;
    const int units = asRead.InputUnits;
    ListNodes(text, m, grid, units);
    ListGroups(text, m);
    ListElements(text, m);
    ListSections(text, m, units);
    ListRigidZones(text, m);
    ListFrameFactors(text, m);
    ListForcedDisps(text, m, grid);
    ListLoads(text, m, grid, units);
}

}  // namespace korvel::analysis

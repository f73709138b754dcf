// The input data listing "TmpFile.inp": one block per data keyword, read
// from the keyword work files, in fixed columns.
#include "core/input_data_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "core/fileops.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::core {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr double kStandardUnitFactor = 9.80665;

// What one build reads back from its own earlier blocks: the control data's
// load-case count and the input units, and the node coordinates by number.
struct ListState {
    int LoadCaseCount = 0;
    std::int16_t InputUnits = 0;
    std::unordered_map<double, std::pair<double, double>> Nodes;
};

// The cards of a keyword's work file (the shared card table is replaced).
std::vector<KeywordRecord> Cards(const char* keyword)
{
    LoadSaveKeywordFile(0, keyword);
    return {KeywordRecords.begin() + 1, KeywordRecords.begin() + 1 + KeywordRecordCount};
}

// Field n of a card as stored; "" for a blank field or one the card lacks.
std::string Text(const KeywordRecord& card, int n)
{
    if (n < 1 || n > card.Count || n >= static_cast<int>(card.Fields.size())) return {};
    return FieldText(card.Fields[static_cast<std::size_t>(n)]);
}

// The numeric value of field n: blank 0; a text that is not a number reads
// as its leading number, or 0.
double Number(const KeywordRecord& card, int n)
{
    if (n < 1 || n > card.Count || n >= static_cast<int>(card.Fields.size())) return 0.0;
    const KeywordField& field = card.Fields[static_cast<std::size_t>(n)];
    if (const double* value = std::get_if<double>(&field)) return *value;
    if (const std::string* text = std::get_if<std::string>(&field)) {
        try {
            return numtext::Val(*text);
        } catch (const KorvelError&) {
            return 0.0;
        }
    }
    return 0.0;
}

std::string N(const KeywordRecord& card, int n, std::string_view mask) { return FormatNumberText(Number(card, n), mask); }

// Field n as text right-aligned in `width` characters: the last `width`
// characters of `width` blanks followed by the text.
std::string T(const KeywordRecord& card, int n, std::size_t width)
{
    const std::string padded = std::string(width, ' ') + Text(card, n);
    // Stored fields are numbers typed in the forms, so their characters are
    // single bytes; a wider character is kept whole.
    std::size_t start = padded.size() - width;
    while (start > 0 && (static_cast<unsigned char>(padded[start]) & 0xC0) == 0x80) --start;
    return padded.substr(start);
}

void Line(std::string& text, std::string_view line)
{
    text += line;
    text += kCrLf;
}

// The angle of an inclined roller (field 7) as typed, right-aligned in 14
// characters, or whole after a blank when it is longer: the angle the
// analysis applies, a blank one being 0 degrees.
std::string RollerAngleColumn(const KeywordRecord& card)
{
    const std::string angle = Text(card, 7).empty() ? "0" : Text(card, 7);
    constexpr std::size_t kWidth = 14;
    if (angle.size() >= kWidth) return " " + angle;
    return std::string(kWidth - angle.size(), ' ') + angle;
}

std::string FirstFieldWithoutBlanks(const char* keyword)
{
    const std::vector<KeywordRecord> cards = Cards(keyword);
    if (cards.empty()) return {};
    return zentil::NoSpc(Text(cards.front(), 1));
}

std::string ListControlBlock(ListState& state)
{
    ListAnalysisKind = 0;
    const std::vector<KeywordRecord> cards = Cards("CONT");
    if (cards.empty()) return {};
    const KeywordRecord& card = cards.front();
    std::string text;
    if (card.Count >= 1) {
        const double kind = Number(card, 1);
        std::string name;
        if (kind == 1) name = "1:一般任意平面骨組み";
        if (kind == 2) name = "2:同一変形条件付平面骨組み";
        if (kind == 3) name = "3:平面格子梁";
        if (kind == 1 || kind == 2 || kind == 3) ListAnalysisKind = static_cast<std::int16_t>(kind - 1);
        Line(text, "解析モデル番号 :" + name);
    }
    if (card.Count >= 2) {
        if (const auto count = numtext::TryRoundInt32(Number(card, 2))) state.LoadCaseCount = *count;
        Line(text, "最大荷重ケース :" + Text(card, 2));
    }
    if (card.Count >= 3) {
        const double flag = Number(card, 3);
        text += "入力リスト出力 :";
        if (flag == 0) text += "0：出力しない";
        if (flag == 1) text += "1：出力する";
    }
    return text;
}

std::string_view UnitSystemName(double value)
{
    if (value == 0) return "0:工学単位";
    if (value == 1) return "1:ＳＩ単位";
    return "";
}

std::string ListUnitBlock(ListState& state)
{
    state.InputUnits = 0;
    const std::vector<KeywordRecord> cards = Cards("UNIT");
    if (cards.empty()) return {};
    const KeywordRecord& card = cards.front();
    std::string text;
    if (card.Count >= 1) {
        if (Number(card, 1) == 1) state.InputUnits = 1;
        Line(text, "入力単位 :" + std::string(UnitSystemName(Number(card, 1))));
    }
    if (card.Count >= 2) Line(text, "出力単位 :" + std::string(UnitSystemName(Number(card, 2))));
    if (card.Count >= 3) {
        text += "ＳＩ単位変換係数 :";
        text += Number(card, 3) == 0 ? numtext::ShortForm(kStandardUnitFactor) : Text(card, 3);
    }
    return text;
}

std::string ListNodeBlock(ListState& state)
{
    const std::vector<KeywordRecord> springs = Cards("SPRG");
    const std::vector<KeywordRecord> nodes = Cards("NODE");
    const std::vector<KeywordRecord> groups = Cards("DISP");
    const bool grid = ListAnalysisKind == 2;
    const bool si = state.InputUnits == 1;
    // An inclined roller (codes 4 and 4) is held along its angle, which
    // stands after the springs, with a heading of its own, in a model that
    // has one.
    const auto inclinedRoller = [](const KeywordRecord& card) { return Number(card, 4) == 4 && Number(card, 5) == 4; };
    const bool rollers = std::any_of(nodes.begin(), nodes.end(), inclinedRoller);
    std::string text;
    if (!nodes.empty()) {
        std::string heading(grid ? "NODE     XX       YY     W θx θy          K-z         K-θx         K-θy"
                                 : "NODE     XX       YY     U   V   θ         K-x           K-y          K-θ");
        std::string units;
        if (grid) {
            units = si ? "        (m)      (m)                     (kN/mm)   (kN*mm/rad)   (kN*mm/rad)"
                       : "        (m)      (m)                      (t/cm)    (t*cm/rad)    (t*cm/rad)";
        } else {
            units = si ? "        (m)      (m)                     (kN/mm)       (kN/mm)   (kN*mm/rad)"
                       : "        (m)      (m)                      (t/cm)        (t/cm)    (t*cm/rad)";
        }
        if (rollers) {
            heading += "    傾斜ﾛｰﾗ角度";
            units += "          (度)";
        }
        Line(text, heading);
        Line(text, units);
        // The first spring card of each node text.
        std::unordered_map<std::string, const KeywordRecord*> springOf;
        for (const KeywordRecord& s : springs) springOf.emplace(Text(s, 1), &s);
        for (const KeywordRecord& card : nodes) {
            std::string row = N(card, 1, "###0") + N(card, 2, "  ##0.000") + N(card, 3, "  ##0.000") +
                              N(card, 4, "   0") + N(card, 5, "   0") + N(card, 6, "   0");
            const bool sprung = Number(card, 4) == 2 || Number(card, 5) == 2 || Number(card, 6) == 2;
            const auto found = sprung ? springOf.find(Text(card, 1)) : springOf.end();
            for (int k = 2; k <= 4; ++k) {
                if (found != springOf.end() && Number(*found->second, k) != 0) {
                    row += T(*found->second, k, 14);
                } else {
                    row += std::string(14, ' ');
                }
            }
            if (inclinedRoller(card)) row += RollerAngleColumn(card);
            Line(text, row);
            state.Nodes[Number(card, 1)] = {Number(card, 2), Number(card, 3)};
        }
    }
    if (!groups.empty()) {
        constexpr int kNodesPerLine = 16;
        constexpr int kMaxNodes = 1600;  // 100 lines
        Line(text, "GROUP  SAME DISP-U NODE");
        int position = 0;
        for (const KeywordRecord& card : groups) {
            ++position;
            std::string row;
            int listed = 0;
            for (int k = 2; k <= card.Count && listed < kMaxNodes; ++k) {
                const double node = Number(card, k);
                if (node == 0) continue;
                if (listed % kNodesPerLine == 0) {
                    if (listed > 0) Line(text, row);
                    row = listed == 0 ? FormatNumberText(position, "####0 ") : std::string(6, ' ');
                }
                row += FormatNumberText(node, " ###0");
                ++listed;
            }
            if (listed > 0) Line(text, row);
        }
        text += kCrLf;
    }
    return text;
}

std::string ListFrameFactorBlock()
{
    const std::vector<KeywordRecord> cards = Cards("ALFA");
    if (cards.empty()) return {};
    std::string text;
    Line(text, "MAGF    X1       X2      α ");
    Line(text, "       (m)      (m)        ");
    for (const KeywordRecord& card : cards) {
        Line(text, "    " + N(card, 1, "  ##0.000") + N(card, 2, "  ##0.000") + N(card, 3, "  #0.00"));
    }
    text += kCrLf;
    return text;
}

std::string ListElementBlock(const ListState& state)
{
    const std::vector<KeywordRecord> cards = Cards("ELEM");
    if (cards.empty()) return {};
    std::string text;
    Line(text, "ELEM     I     J  II  JJ  MATE  RIGI   LENGTH");
    Line(text, std::string(41, ' ') + "(m)");
    // A node that the NODE data do not define stands at (0, 0).
    auto at = [&](double node) {
        const auto it = state.Nodes.find(node);
        return it == state.Nodes.end() ? std::pair<double, double>{0.0, 0.0} : it->second;
    };
    for (const KeywordRecord& card : cards) {
        const auto [xI, yI] = at(Number(card, 2));
        const auto [xJ, yJ] = at(Number(card, 3));
        const double length = std::sqrt((xJ - xI) * (xJ - xI) + (yJ - yI) * (yJ - yI));
        Line(text, N(card, 1, "###0") + N(card, 2, "  ###0") + N(card, 3, "  ###0") + N(card, 4, "  #0") +
                       N(card, 5, "  #0") + N(card, 6, "  ###0") + N(card, 7, "  ###0") +
                       FormatNumberText(length, "  ##0.000"));
    }
    return text;
}

std::string ListRigidZoneBlock()
{
    const std::vector<KeywordRecord> cards = Cards("RIGD");
    if (cards.empty()) return {};
    std::string text;
    Line(text, "RIGI     λi      λj");
    for (const KeywordRecord& card : cards) {
        Line(text, N(card, 1, "###0") + N(card, 2, "  ##0.000") + N(card, 3, "  ##0.000"));
    }
    return text;
}

struct SectionHeading {
    std::string_view Title;
    std::string_view Units;    // engineering
    std::string_view UnitsSi;
};

constexpr std::string_view kShapeUnits = "        (mm)  (mm)   (mm)   (mm)          (t/cm2)   (t/cm2)";
constexpr std::string_view kShapeUnitsSi = "        (mm)  (mm)   (mm)   (mm)          (N/mm2)   (N/mm2)";

constexpr std::array<SectionHeading, 7> kSectionHeadings{{
    {"MATE     A         J          As       E         G      ［直接入力］",
     "       (cm2)     (cm4)      (cm2)   (t/cm2)   (t/cm2)", "       (cm2)     (cm4)      (cm2)   (N/mm2)   (N/mm2)"},
    {"MATE    B      D      κ      As     φ       E         G      ［ＢｘＤ入力］",
     "      (cm)   (cm)           (cm2)          (t/cm2)   (t/cm2)",
     "      (cm)   (cm)           (cm2)          (N/mm2)   (N/mm2)"},
    {"MATE      H     B     t1     t2     φ       E         G      ［Ｈ形鋼(強軸)］", kShapeUnits, kShapeUnitsSi},
    {"MATE      H     B     t1     t2     φ       E         G      ［□形鋼(強軸)］", kShapeUnits, kShapeUnitsSi},
    {"MATE      D     T      φ       E         G      ［○形鋼］", "        (mm)  (mm)           (t/cm2)   (t/cm2)",
     "        (mm)  (mm)           (N/mm2)   (N/mm2)"},
    {"MATE      H     B     t1     t2     φ       E         G      ［Ｈ形鋼(弱軸)］", kShapeUnits, kShapeUnitsSi},
    {"MATE      H     B     t1     t2     φ       E         G      ［□形鋼(弱軸)］", kShapeUnits, kShapeUnitsSi},
}};

std::string SectionColumns(const KeywordRecord& card, int type)
{
    switch (type) {
    case 0:
        return N(card, 3, "  ####0.0") + N(card, 4, " ##########0") + N(card, 6, "  ####0.0");
    case 1:
        return N(card, 3, "  ##0.0") + N(card, 4, "  ##0.0") + N(card, 5, "  #0.00") + N(card, 6, "  ####0.0") +
               N(card, 7, "  #0.00");
    case 4:
        return "  P-" + N(card, 3, "####0") + N(card, 4, " ###0.0") + N(card, 7, "  #0.00");
    default:
        return (type == 2 || type == 5 ? "  H-" : "  B-") + N(card, 3, "####0") + N(card, 4, " ####0") +
               N(card, 5, " ###0.0") + N(card, 6, " ###0.0") + N(card, 7, "  #0.00");
    }
}

std::string ListSectionBlock(const ListState& state)
{
    const std::vector<KeywordRecord> cards = Cards("SECT");
    std::string text;
    for (int type = 0; type <= 6; ++type) {
        bool headed = false;
        for (const KeywordRecord& card : cards) {
            if (Number(card, 2) != type) continue;
            if (!headed) {
                const SectionHeading& h = kSectionHeadings[static_cast<std::size_t>(type)];
                Line(text, h.Title);
                Line(text, state.InputUnits == 1 ? h.UnitsSi : h.Units);
                headed = true;
            }
            Line(text, N(card, 1, "###0") + SectionColumns(card, type) + T(card, 8, 10) + T(card, 9, 10));
        }
    }
    return text;
}

// The forced displacements of the model's forced-displacement cards (node, load case, Sx, Sy, Sr),
// in file order.
std::string ListForcedDispBlock()
{
    std::vector<ForcedDispLine> rows;
    for (const KeywordRecord& card : Cards("SPEC"))
        rows.push_back({Number(card, 1), Number(card, 2), Number(card, 3), Number(card, 4), Number(card, 5)});
    return ForcedDispBlock(rows);
}

// One load block: its three heading lines, its rows and one more line end;
// empty when the case has no card of the keyword.
std::string LoadBlock(const std::vector<KeywordRecord>& cards, int loadCase, std::array<std::string_view, 3> headings,
                      std::string (*row)(const KeywordRecord&))
{
    std::string text;
    for (const KeywordRecord& card : cards) {
        if (Number(card, 1) != loadCase) continue;
        if (text.empty()) {
            for (const std::string_view h : headings) Line(text, h);
        }
        Line(text, row(card));
    }
    if (!text.empty()) text += kCrLf;
    return text;
}

std::string NodalLoadRow(const KeywordRecord& c) { return N(c, 2, " ###0") + T(c, 3, 10) + T(c, 4, 10) + T(c, 5, 10); }

std::string MemberLoadRow(const KeywordRecord& c)
{
    return N(c, 2, " ###0") + T(c, 3, 10) + N(c, 4, "   #0") + N(c, 5, "   #0.00") + N(c, 6, "  #0.0") + N(c, 7, "   0");
}

std::string CmqLoadRow(const KeywordRecord& c)
{
    return N(c, 2, " ###0") + T(c, 3, 10) + T(c, 4, 10) + T(c, 5, 10) + T(c, 6, 10) + T(c, 7, 10) + T(c, 8, 2);
}

std::string TempLoadRow(const KeywordRecord& c)
{
    return N(c, 2, " ###0") + N(c, 3, "  ##0.0") + N(c, 4, "  ###0.0") + N(c, 5, "  ###0.0") +
           N(c, 6, "  #0.0000000") + N(c, 7, "  ###0.0") + N(c, 8, "  #0");
}

std::string ListLoadCaseBlocks(const ListState& state)
{
    const std::vector<KeywordRecord> nodal = Cards("PLOD");
    const std::vector<KeywordRecord> member = Cards("ELOD");
    const std::vector<KeywordRecord> cmq = Cards("CLOD");
    const std::vector<KeywordRecord> temp = Cards("TLOD");
    const bool grid = ListAnalysisKind == 2;
    const bool si = state.InputUnits == 1;

    // Only the load cases that some card names can list anything.
    std::set<int> named;
    for (const auto* cards : {&nodal, &member, &cmq, &temp}) {
        for (const KeywordRecord& card : *cards) {
            const double c = Number(card, 1);
            if (c >= 1 && c <= state.LoadCaseCount && c == static_cast<int>(c)) named.insert(static_cast<int>(c));
        }
    }

    std::string text;
    for (const int lc : named) {
        const std::string blocks =
            LoadBlock(nodal, lc,
                      {" NODAL POINT LOADS",
                       grid ? " NODE      F-Z       M-X       M-Y" : " NODE      F-X       F-Y       M-Z",
                       grid ? (si ? "          (kN)    (kN*m)     (kN*m)" : "           (t)     (t*m)      (t*m)")
                            : (si ? "          (kN)      (kN)     (kN*m)" : "           (t)       (t)      (t*m)")},
                      NodalLoadRow) +
            LoadBlock(member, lc,
                      {" ELEMENT LOADS", " ELEM      P     TYPE    Ly     K   MG",
                       si ? "       (kN/kN*m)         (m)          " : "       (t / t*m)         (m)          "},
                      MemberLoadRow) +
            LoadBlock(cmq, lc,
                      {" CMQ LOADS", " ELEM     Ci        Mo        Cj        Qi        Qj     MG",
                       si ? "       (kN*m)    (kN*m)    (kN*m)     (kN)      (kN)       "
                          : "        (t*m)     (t*m)     (t*m)      (t)       (t)       "},
                      CmqLoadRow) +
            LoadBlock(temp, lc,
                      {" TEMP LOADS", " ELEM    Y1     T1      T2        α        To     J",
                       "        (cm)   (ﾟC)    (ﾟC)     (1/ﾟC)     (ﾟC)     "},
                      TempLoadRow);
        if (blocks.empty()) continue;
        Line(text, "LOAD CASE -" + FormatNumberText(lc, "##0"));
        text += kCrLf;
        text += blocks;
    }
    return text;
}

}  // namespace

std::string InputDataListText()
{
    ListState state;
    state.LoadCaseCount = CurrentModel.LoadCaseCount;
    state.InputUnits = CurrentModel.InputUnits;

    const std::string title = FirstFieldWithoutBlanks("TITL");
    const std::string subtitle = FirstFieldWithoutBlanks("SUBT");
    std::string text = "《 INPUT DATA LIST 》 " + title + " 　（サブタイトル：" + subtitle + "）";
    text += kCrLf;
    text += std::string(kCrLf) + ListControlBlock(state) + std::string(kCrLf);
    text += std::string(kCrLf) + ListUnitBlock(state) + std::string(kCrLf);
    for (const std::string& block : {ListNodeBlock(state), ListFrameFactorBlock(), ListElementBlock(state),
                                     ListRigidZoneBlock(), ListSectionBlock(state), ListForcedDispBlock()}) {
        if (!block.empty()) text += std::string(kCrLf) + block;
    }
    text += std::string(kCrLf) + ListLoadCaseBlocks(state);
    return text;
}

void BuildInputDataList()
{
    textfile::WriteLines(FsPath(WorkFile("TmpFile.inp")), PrintedLines(InputDataListText()));
}

std::string ForcedDispBlock(const std::vector<ForcedDispLine>& rows)
{
    if (rows.empty()) return {};
    constexpr std::string_view kLength = " #####0.0000";
    constexpr std::string_view kRotation = " ###0.000000";
    std::string text;
    Line(text, "  SPECIFIED DISPLACEMENT/ROTATION");
    Line(text, "  NODE  CASE         S-X         S-Y         S-θ");
    Line(text, "                    (cm)        (cm)       (rad)");
    for (const ForcedDispLine& f : rows) {
        Line(text, FormatNumberText(f.Node, "  ###0") + FormatNumberText(f.LoadCase, "  ###0") +
                       AppliedValueField(f.Sx, kLength) + AppliedValueField(f.Sy, kLength) +
                       AppliedValueField(f.Sr, kRotation));
    }
    return text;
}

std::vector<std::string> PrintedLines(const std::string& text)
{
    std::vector<std::string> lines;
    ForEachPrintedLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

}  // namespace korvel::core

/*
 * Converts steel member records into the cell texts of the member grid and reads cells back into
 * records. The type, weld and moment columns share word tables whose index is the code, so a word
 * written in one direction is found again in the other. Towards the grid, SteelMembersToRowTexts
 * reloads the ratios and then formats each record through MemberRowToTexts, which may also change
 * the record's CHUU. On the way back, MemberBufferToRow spreads a dialog's cells over the grid
 * columns and MemberTextsToRow parses them.
 */
#include "design/steel/member_rows.h"

#include "design/steel/steel_ratio.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace {

// Words of the section-type column for the codes 1 to 9.
constexpr std::array<std::string_view, 10> TypeWords = {"",     "H",    "PIPE",  "BOX",  "HY",
                                                        "YBOX", "MIZO", "YMIZO", "YAMA", "YYAMA"};
// Code 4 (なし) has no entry here; the functions that use this table handle it themselves.
constexpr std::array<std::string_view, 4> WeldWords = {"", "両端", "左端", "右端"};
constexpr std::array<std::string_view, 3> StateWords = {"", "直線変化", "内部最大"};
constexpr std::array<std::string_view, 3> CurvatureWords = {"", "単曲率", "複曲率"};

// The code of `text` among words 1..n, or 0.
template <std::size_t N>
int WordCode(const std::array<std::string_view, N>& words, std::string_view text) {
    // Starts at 1 so that an empty text does not match the placeholder in entry 0; it gives 0 like
    // an unknown word.
    for (std::size_t i = 1; i < N; ++i)
        if (words[i] == text) return static_cast<int>(i);
    return 0;
}

template <std::size_t N>
std::string CodeWord(const std::array<std::string_view, N>& words, int code, std::string_view other) {
    // The lower bound is tested before the cast to an unsigned index. Code 0, a negative code or
    // one past the table gives `other`: weld code 4 gives なし, type code 12 gives H.
    if (code >= 1 && static_cast<std::size_t>(code) < N) return std::string(words[static_cast<std::size_t>(code)]);
    return std::string(other);
}

// The leading number of a cell; one too large for a double raises 6.
double Numeric(const std::string& cell) {
    try {
        return numtext::Val(cell);
    } catch (const KorvelError& e) {
        // An error that already carries a number passes unchanged; one with number 0 becomes error
        // 6, with the cell's text added to show which entry failed.
        if (e.Number() != 0) throw;
        throw KorvelError(std::string(e.what()) + ": " + cell, 6);
    }
}

}  // namespace

std::string MemberToGridText(int column, int code) {
    switch (column) {
    case ColSkip: return code == 0 ? "実行" : "";
    case ColKind: return code == 0 ? "梁" : "柱";
    case ColChuu: return code == 0 ? "区別" : "なし";
    case ColType: return code >= 2 ? CodeWord(TypeWords, code, "H") : "H";
    case ColWeld: return CodeWord(WeldWords, code, "なし");
    case ColBraceSpacing: return code == 0 ? "等間隔" : "不等間隔";
    case ColMomentState: return CodeWord(StateWords, code, "");
    case ColMomentCurvature: return CodeWord(CurvatureWords, code, "");
    default: return "";
    }
}

std::optional<std::int16_t> MemberToGridText(int column, std::string_view text, int direction) {
    if (direction == 0) return std::nullopt;  // codes to texts take the other overload
    switch (column) {
    case ColSkip: return text == "実行" ? 0 : 1;
    case ColKind: return text == "梁" ? 0 : 1;
    case ColChuu: return text == "区別" ? 0 : 1;
    case ColType: {
        const int code = WordCode(TypeWords, text);
        return static_cast<std::int16_t>(code >= 2 ? code : 1);
    }
    case ColWeld: {
        const int code = WordCode(WeldWords, text);
        // なし is not in the table, so it comes back as 0 and becomes 4, as does any unknown text.
        // MemberTextsToRow differs: there an unknown weld text gives 1.
        return static_cast<std::int16_t>(code == 0 ? 4 : code);
    }
    case ColBraceSpacing: return text == "等間隔" ? 0 : 1;
    case ColMomentState: {
        const int code = WordCode(StateWords, text);
        // There is no default code here: the empty result lets the caller tell an unknown or empty
        // text from a real code.
        if (code == 0) return std::nullopt;
        return static_cast<std::int16_t>(code);
    }
    case ColMomentCurvature: {
        const int code = WordCode(CurvatureWords, text);
        if (code == 0) return std::nullopt;
        return static_cast<std::int16_t>(code);
    }
    default: return std::nullopt;
    }
}

std::string ValueToGridText(double value) {
    if (value == BlankCaseValue) return "";
    return numtext::ShortForm(value);
}

std::string RatioText(double left, double centre, double right) {
    // A member whose check failed at any position, whatever the others hold.
    if (left == SteelRatioFailed || centre == SteelRatioFailed || right == SteelRatioFailed) return "エラー";
    // The larger by value, left against centre first, then against right;
    // a negative one is no ratio.
    double r = centre > left ? centre : left;
    r = right > r ? right : r;
    // Still negative only when all three are: -1, 0.4 and 0.7 give 0.7, while three times -1 gives
    // an empty cell.
    if (r < 0) return "";
    // Two decimals, always: ratios side by side read alike.
    const std::string text = numtext::FormatMask(r, "#0.00");
    // The listing judges a member NG when the ratio it prints with three
    // decimals reaches 1.0: such a ratio never reads as one that holds
    // (1.002 and 1.000 show 1.01; 0.9994, which holds, shows 1.00).
    const bool failed = PrintedRatio(r) >= 1.0;
    // The text is read back because the mask may round a failing ratio down to 1.00; one that
    // already reads higher, such as 1.23 for 1.234, is kept.
    if (failed && numtext::Val(text) <= 1.0) return "1.01";
    return text;
}

MemberRowTexts MemberRowToTexts(SteelMemberRec& m, double left, double centre, double right) {
    MemberRowTexts t;
    t[ColSkip] = MemberToGridText(ColSkip, m.Skip);
    t[ColRatio] = RatioText(left, centre, right);
    t[ColKind] = MemberToGridText(ColKind, m.ISS);
    t[ColF] = numtext::ShortForm(m.FCH);
    // Must come before the CHUU text is built, and it writes to the caller's record, not to a
    // copy.
    if (m.ISS == 1) m.CHUU = 1;
    t[ColChuu] = MemberToGridText(ColChuu, m.CHUU);
    t[ColType] = MemberToGridText(ColType, m.NN);
    for (int p = 1; p <= 3; ++p) {
        // Each position takes five columns: p = 1 starts at 7, p = 2 at 12 and p = 3 at 17, ending
        // at 21 just before ColScallop.
        const int c = ColFirstDim + 5 * (p - 1);
        t[c] = ValueToGridText(m.NA[p]);
        t[c + 1] = ValueToGridText(m.NB[p]);
        t[c + 2] = ValueToGridText(m.XC[p]);
        t[c + 3] = ValueToGridText(m.XD[p]);
        t[c + 4] = ValueToGridText(m.RR[p]);
    }
    t[ColScallop] = ValueToGridText(m.SCARAP);
    t[ColWeld] = MemberToGridText(ColWeld, m.KWELD);
    // The order must match columns 24 to 29, since the loop places each length by its index alone.
    const double lengths[6] = {m.GAS1, m.GAS2, m.XA, m.XB, m.XL, m.YL};
    for (int i = 0; i < 6; ++i) t[ColJointLeft + i] = ValueToGridText(lengths[i]);
    t[ColBraceCount] = ValueToGridText(m.KOB);
    t[ColBraceSpacing] = MemberToGridText(ColBraceSpacing, m.ISYM);
    for (int i = 1; i <= 5; ++i) t[ColFirstBraceGap + i - 1] = ValueToGridText(m.XLB[i]);
    t[ColDirectC] = ValueToGridText(m.CCC);
    t[ColDirectLb] = ValueToGridText(m.LB);
    t[ColMomentState] = MemberToGridText(ColMomentState, m.MomentState);
    t[ColMomentCurvature] = MemberToGridText(ColMomentCurvature, m.MomentCurvature);
    // The grid takes every text without its blanks.
    for (std::size_t c = 1; c < t.size(); ++c) t[c] = zentil::NoSpc(t[c]);
    return t;
}

// Fields are stored as they are read, so an error in a number cell leaves the earlier ones already
// replaced. The ratio cell is not read.
void MemberTextsToRow(const MemberRowTexts& cells, SteelMemberRec& m) {
    const auto trimmed = [&cells](int c) { return zentil::TrimBlanks(cells[static_cast<std::size_t>(c)]); };
    const auto number = [&cells](int c) { return Numeric(cells[static_cast<std::size_t>(c)]); };

    const std::string skip = trimmed(ColSkip);
    m.Skip = (skip == "実行" || skip == "0") ? 0 : 1;
    const std::string kind = trimmed(ColKind);
    // Any other text gives -1, which keeps an unknown kind distinct from beam 0 and column 1.
    m.ISS = (kind == "柱" || kind == "1") ? 1 : (kind == "梁" || kind == "0") ? 0 : -1;
    m.FCH = number(ColF);
    const std::string chuu = trimmed(ColChuu);
    m.CHUU = (chuu == "区別" || chuu == "0") ? 0 : 1;
    const int type = WordCode(TypeWords, trimmed(ColType));
    // Only words count here, not digits: a cell holding 3 is unknown and gives 1.
    m.NN = static_cast<std::int16_t>(type == 0 ? 1 : type);
    // The H, B and r cells of a PIPE row are not parsed at all, so a number too large in one of
    // them raises no error.
    const bool pipe = m.NN == 2;
    for (int p = 1; p <= 3; ++p) {
        const int c = ColFirstDim + 5 * (p - 1);
        m.NA[p] = pipe ? 0.0 : number(c);
        m.NB[p] = pipe ? 0.0 : number(c + 1);
        m.XC[p] = number(c + 2);
        m.XD[p] = number(c + 3);
        m.RR[p] = pipe ? 0.0 : number(c + 4);
    }
    m.SCARAP = number(ColScallop);
    const std::string weld = trimmed(ColWeld);
    // Table words are tried first, then なし or 4, then the digits 2 and 3; everything else, an
    // empty cell included, gives 1.
    const int weldCode = WordCode(WeldWords, weld);
    if (weldCode != 0)
        m.KWELD = static_cast<std::int16_t>(weldCode);
    else if (weld == "なし" || weld == "4")
        m.KWELD = 4;
    else if (weld == "2" || weld == "3")
        m.KWELD = static_cast<std::int16_t>(weld[0] - '0');
    else
        m.KWELD = 1;
    m.GAS1 = number(ColJointLeft);
    m.GAS2 = number(ColJointLeft + 1);
    m.XA = number(ColJointLeft + 2);
    m.XB = number(ColJointLeft + 3);
    m.XL = number(ColJointLeft + 4);
    m.YL = number(ColJointLeft + 5);
    const std::optional<std::int16_t> kob = numtext::TryRoundInt16(number(ColBraceCount));
    if (!kob) throw KorvelError("小梁本数が範囲を超えました: " + cells[ColBraceCount], 6);
    m.KOB = *kob;
    const std::string spacing = trimmed(ColBraceSpacing);
    // An empty cell counts as 等間隔 here, whereas MemberToGridText gives 1 for it.
    m.ISYM = (spacing == "等間隔" || spacing == "0" || spacing.empty()) ? 0 : 1;
    for (int i = 1; i <= 5; ++i) m.XLB[i] = number(ColFirstBraceGap + i - 1);
    m.CCC = number(ColDirectC);
    m.LB = number(ColDirectLb);
    // The 0 for an unknown or empty text is stored as it is, and the grid shows it as an empty
    // cell again.
    m.MomentState = static_cast<std::int16_t>(WordCode(StateWords, trimmed(ColMomentState)));
    m.MomentCurvature = static_cast<std::int16_t>(WordCode(CurvatureWords, trimmed(ColMomentCurvature)));
}

void MemberBufferToRow(const std::vector<std::string>& buffer, SteelMemberRec& record) {
    MemberRowTexts cells;
    std::size_t k = 0;
    for (int c = 0; c < MemberColumnCount && k < buffer.size(); ++c) {
        // k stands still for the skipped column, so buffer entry 1 goes to column 1, entry 2 to
        // column 3 and entry 39 to column 40. A shorter buffer leaves the remaining cells empty.
        if (c == ColRatio) continue;
        cells[static_cast<std::size_t>(c)] = buffer[k++];
    }
    MemberTextsToRow(cells, record);
}

std::vector<MemberRowTexts> SteelMembersToRowTexts(SteelDesign& steel) {
    LoadSaveSteelRatio(steel, 0);
    std::vector<SteelMemberRec>& SteelMembers = steel.SteelMembers;
    const Table2<double>& SteelRatio = steel.SteelRatio;
    const int n = steel.Model.ElementCount < 0 ? 0 : steel.Model.ElementCount;
    // One entry more than the elements, so that row i belongs to element i; a negative count
    // leaves just the empty entry 0.
    std::vector<MemberRowTexts> rows(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        const auto c = static_cast<std::size_t>(i);
        rows[c] = MemberRowToTexts(Item(SteelMembers, c), SteelRatio.At(1, c), SteelRatio.At(2, c),
                                   SteelRatio.At(3, c));
    }
    return rows;
}

}  // namespace korvel::steel

/*
 * Turns one member of the design into the texts a dialog shows, and typed texts back into values
 * or fields to store. It keeps no state of its own. WoodCombinationsUsed gives the flags by which
 * WoodForceRows chooses between numbers and dashes. Typed numbers go through LeadingNumber, which
 * turns a number too large to read into 0, so WoodLengthFieldAccepted has to refuse such a text
 * before WoodLengthField makes a field from it.
 */
#include "design/timber/wood_member_edit.h"

#include <algorithm>
#include <cmath>

#include "design/timber/wood_conditions.h"
#include "design/timber/wood_members.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::design::timber {

namespace {

// Each label is padded to one width, 6 here and 10 in SnowLabels, because WoodForceRows puts a
// blank of that width before the M row below it; a label of another length would shift its column.
const std::array<const char*, 5> OrdinaryLabels = {"G     ", "G + S ", "G + W ", "G - W ", "G + K "};
const std::array<const char*, 8> SnowLabels = {"G         ", "G+0.7S    ", "G+S       ", "G+0.35S+W ",
                                               "G+0.35S-W ", "G+0.35S+K ", "G+W       ", "G-W       "};

double LeadingNumber(std::string_view text)
{
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        return 0.0;
    }
}

}  // namespace

std::array<bool, WoodCoefRows + 1> WoodCombinationsUsed(const WoodDesignRec& rec, int loadCases)
{
    std::array<bool, WoodCoefRows + 1> used{};
    const int cases = std::clamp(loadCases, 0, WoodCoefCases);
    for (int r = 1; r <= WoodCoefRows; ++r)
        for (int lc = 1; lc <= cases; ++lc) {
            // Starts true so that a factor whose reading raises an error still marks its row as
            // used.
            bool nonZero = true;
            try {
                nonZero = numtext::Val(rec.Coef(r, lc)) != 0.0;
            } catch (const KorvelError&) {
            }
            if (nonZero) used.at(static_cast<std::size_t>(r)) = true;
        }
    return used;
}

std::vector<WoodForceRow> WoodForceRows(const WoodMemberRec& member, int region,
                                        const std::array<bool, WoodCoefRows + 1>& used,
                                        const core::ModelUnits& model)
{
    const bool snow = region != 0;
    const int n = snow ? 8 : 5;
    // Rows 6..13 of the factors belong to the snow set, so its combination 1 looks up used entry 6
    // and combination 8 entry 13, while the force tables stay indexed by i.
    const int d = snow ? 5 : 0;
    const std::string blank(snow ? 10 : 6, ' ');
    const WoodForces* tables[] = {&member.Case1Forces, &member.Case2Forces, &member.Case3Forces};
    std::vector<WoodForceRow> rows;
    for (int i = 1; i <= n; ++i) {
        WoodForceRow nRow;
        WoodForceRow mRow;
        nRow.Label = std::string(snow ? SnowLabels[static_cast<std::size_t>(i - 1)] : OrdinaryLabels[static_cast<std::size_t>(i - 1)]) + "N(N)  ";
        mRow.Label = blank + "M(N･M)";
        for (std::size_t c = 0; c < 3; ++c) {
            if (used.at(static_cast<std::size_t>(i + d))) {
                nRow.Cells[c] = numtext::FormatMask(std::fabs(ToNewtons(model, (*tables[c])(i, 1))), "#####0.0");
                mRow.Cells[c] = numtext::FormatMask(std::fabs(ToNewtons(model, (*tables[c])(i, 2))), "#####0.0");
            } else {
                nRow.Cells[c] = mRow.Cells[c] = "--------";
            }
        }
        rows.push_back(nRow);
        rows.push_back(mRow);
    }
    return rows;
}

double& WoodProperty(WoodMemberRec& member, int index)
{
    switch (index) {
    case 0: return member.A;
    case 1: return member.Ix;
    case 2: return member.Iy;
    case 3: return member.ix;
    case 4: return member.iy;
    case 5: return member.Zx;
    default: return member.Zy;
    }
}

std::string WoodPropertyText(double value, int index)
{
    return WoodRightTen(numtext::FormatMask(value, WoodPropertyMasks.at(static_cast<std::size_t>(index))));
}

double WoodPropertyFromText(std::string_view typed, int index, std::string& shown)
{
    const std::string mask = WoodPropertyMasks.at(static_cast<std::size_t>(index));
    const std::string text = numtext::FormatMask(LeadingNumber(typed), mask);
    shown = WoodRightTen(text);
    // Reading back the masked text keeps the stored value equal to the one shown, with no hidden
    // decimals.
    return LeadingNumber(text);
}

std::string WoodRightTen(std::string_view text)
{
    const std::string padded = std::string(10, ' ') + std::string(text);
    // Keep the last ten characters, never splitting one.
    std::size_t start = padded.size();
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so one step is one character. The ten
    // blanks in front ensure there are ten to count: "12.35" becomes five blanks and the number.
    for (int count = 0; count < 10 && start > 0; ++count) {
        --start;
        while (start > 0 && (static_cast<unsigned char>(padded[start]) & 0xC0) == 0x80) --start;
    }
    return padded.substr(start);
}

bool WoodLengthFieldFits(std::string_view typed)
{
    return numtext::PlainDigits(LeadingNumber(typed)).size() <= 8;
}

bool WoodLengthFieldAccepted(std::string_view typed)
{
    if (zentil::TrimBlanks(std::string(typed)).empty()) return true;
    // A sign or a point alone reads as 0 but is no number typed.
    if (std::none_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    if (!numtext::IsCompleteNumber(typed)) return false;
    double value = 0;
    // Val is called directly here, since LeadingNumber would turn an overflow into 0 and let the
    // text pass.
    try {
        value = numtext::Val(typed);
    } catch (const KorvelError&) {
        return false;  // beyond a double ("1E999")
    }
    return value >= 0 && WoodLengthFieldFits(typed);
}

std::string WoodLengthField(std::string_view typed)
{
    return WoodFixedText(numtext::PlainDigits(LeadingNumber(typed)), 8);
}

}  // namespace korvel::design::timber

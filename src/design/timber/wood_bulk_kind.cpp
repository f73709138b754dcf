/*
 * Reads and formats the number boxes of a bulk kind change and applies the change to a range of
 * members. Numbers are held to 32 bits when read, and the range is cut to the existing members
 * only when it is applied, so any pair of bounds is accepted.
 */
#include "design/timber/wood_bulk_kind.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "design/timber/wood_member_edit.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::design::timber {

std::int32_t BulkKindRangeNumber(std::string_view text)
{
    double value = 0.0;
    try {
        value = numtext::Val(text);
    } catch (const KorvelError&) {
        // Too large for a double: the sign decides the bound.
        const std::string bare = zentil::NoSpc(text);
        value = !bare.empty() && bare[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Written as a negated comparison so that a NaN would also end here rather than reach the
    // rounding.
    if (!(value > lo)) return std::numeric_limits<std::int32_t>::min();
    if (!(value < hi)) return std::numeric_limits<std::int32_t>::max();
    return numtext::RoundInt32(value);
}

std::string BulkKindBoxText(std::string_view text)
{
    if (zentil::NoSpc(text).empty()) return std::string(text);
    return WoodRightTen(text);
}

int ApplyBulkKindChange(WoodDesignRec& rec, std::int32_t first, std::int32_t last, std::int16_t kind)
{
    if (kind < 0 || kind > 4) return 0;
    // With 10 members, -3..50 becomes 1..10; a first above the last leaves the loop empty and
    // returns 0.
    const std::int32_t from = std::max<std::int32_t>(1, first);
    const std::int32_t to = std::min<std::int32_t>(rec.MemberCount, last);
    int changed = 0;
    for (std::int32_t i = from; i <= to; ++i) {
        // The list carries its own lower bound and size, which may not cover 1..MemberCount.
        if (!rec.Members.Has(i)) continue;
        rec.Members(i).Kind = kind;
        // The user set the kind: it outlives every analysis.
        rec.Members(i).Typed.Known = true;
        rec.Members(i).Typed.Set(WoodColKind);
        // Members that already had this kind are counted too.
        ++changed;
    }
    return changed;
}

}  // namespace korvel::design::timber

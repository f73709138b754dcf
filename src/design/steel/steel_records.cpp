/*
 * Sizes the arrays of the design records with one extra entry, so that load cases and rows count
 * from 1.
 */
#include "design/steel/steel_records.h"

namespace korvel::steel {

void SteelCondRec::SizeFor(int nLoad, int nEnd) {
    NLoad = static_cast<std::int16_t>(nLoad);
    NEND = static_cast<std::int16_t>(nEnd);
    Factor.Resize(static_cast<std::size_t>(nEnd < 0 ? 0 : nEnd) + 1,
                  static_cast<std::size_t>(nLoad < 0 ? 0 : nLoad) + 1, 0.0);
    FaceFlag.assign(static_cast<std::size_t>(nLoad < 0 ? 0 : nLoad) + 1, 0);
}

void SteelMemberRec::SizeFor(int nLoad) {
    // A negative nLoad counts as 0, which leaves just the unused entry 0.
    const std::size_t n = static_cast<std::size_t>(nLoad < 0 ? 0 : nLoad) + 1;
    AxialCorr.assign(n, BlankCaseValue);
    Forces.Resize(n, 11, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        Forces.At(i, 7) = BlankCaseValue;
        Forces.At(i, 9) = BlankCaseValue;
    }
}

int SteelMemberCount(const std::vector<SteelMemberRec>& members) {
    // Four entries mean three members; an empty vector gives 0, not -1.
    return members.empty() ? 0 : static_cast<int>(members.size()) - 1;
}

}  // namespace korvel::steel

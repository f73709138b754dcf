/*
 * Chooses F lists, captions and defaults by unit system, and replaces an F that suits the other
 * system.
 */
#include "design/steel/steel_grades.h"

#include "platform/numtext.h"

namespace korvel::steel {

std::vector<std::string> FValueTexts(FValueList list, bool siUnits) {
    if (!siUnits) return {kEngineeringFValues.begin(), kEngineeringFValues.end()};
    std::vector<std::string> texts;
    for (const SiFValue& f : kSiFValues)
        if (list == FValueList::Beam ? f.beam : f.conditionsAndColumn) texts.emplace_back(f.text);
    return texts;
}

std::string FUnitCaption(bool siUnits) { return siUnits ? "N/mm2" : "t/cm2"; }

double DefaultF(bool siUnits) { return siUnits ? kDefaultFSi : kDefaultFEngineering; }

std::string DefaultFText(bool siUnits) { return numtext::ShortForm(DefaultF(siUnits)); }

double CorrectedF(double f, bool siUnits) {
    // In t/cm², 0 and 235 become 2.4 and 3.3 stays; in N/mm², 3.3 becomes 235 and 325 stays.
    if (!siUnits) return (f == 0.0 || f >= kSiFThreshold) ? kDefaultFEngineering : f;
    return f < kSiFThreshold ? kDefaultFSi : f;
}

}  // namespace korvel::steel

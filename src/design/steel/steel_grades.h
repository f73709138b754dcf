// The F values (design strengths) of the steel grades the steel design
// offers and assumes: the lists of the condition dialogs in both unit systems,
// the default F and the correction of an F that does not suit the units.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace korvel::steel {

// The dialogs that offer an F list. The design-condition and column dialogs
// share one SI list; the beam dialog offers a shorter one with 370 for 375.
enum class FValueList { Conditions, Column, Beam };

// One F value of the SI lists (N/mm²) and the dialogs that offer it.
struct SiFValue {
    const char* text;
    bool conditionsAndColumn;
    bool beam;
};

// Every SI F value in ascending order.
inline constexpr std::array<SiFValue, 10> kSiFValues{{
    {"215", true, false},
    {"235", true, true},
    {"255", true, true},
    {"275", true, true},
    {"295", true, true},
    {"325", true, true},
    {"355", true, false},
    {"370", false, true},
    {"375", true, false},
    {"400", true, true},
}};

// The F values in t/cm², the same list in every dialog.
inline constexpr std::array<const char*, 6> kEngineeringFValues{"2.4", "2.8", "3.3", "3.6", "3.8", "4.1"};

// The F of the default grade (and of a condition file's defaults), in each
// unit system.
inline constexpr double kDefaultFEngineering = 2.4;  // t/cm²
inline constexpr double kDefaultFSi = 235;           // N/mm²
// An F below this is taken as t/cm², from it on as N/mm².
inline constexpr double kSiFThreshold = 100;

// The entries of a dialog's F list, in list order.
std::vector<std::string> FValueTexts(FValueList list, bool siUnits);
// The unit caption beside an F list: "t/cm2" or "N/mm2".
std::string FUnitCaption(bool siUnits);

// The default F in the model's units and as its list shows it ("2.4", "235").
double DefaultF(bool siUnits);
std::string DefaultFText(bool siUnits);

// An F as the units allow it: in t/cm² a 0 or a value from kSiFThreshold on
// becomes the default, in N/mm² a value below kSiFThreshold does.
double CorrectedF(double f, bool siUnits);

}  // namespace korvel::steel

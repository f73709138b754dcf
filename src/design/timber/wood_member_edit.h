// The one-member editing of the timber design as plain data: the member's
// position in the list, the used load combinations, the force rows shown for
// a member, and the texts of the property and length boxes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "design/timber/wood_design.h"

namespace korvel::design::timber {

// Entry k (1..13) is true when a factor of combination row k is not zero for
// a load case 1..loadCases (at most 20); a factor too large to read counts as
// not zero. Entry 0 is unused.
std::array<bool, WoodCoefRows + 1> WoodCombinationsUsed(const WoodDesignRec& rec, int loadCases);

// The force rows of the member dialog: two rows (N, M) per combination of the
// region (5 ordinary, 8 heavy snow for a region not 0), each with its label
// and the CASE-1..CASE-3 texts: the force in N (moment in N·m) without sign
// as "#####0.0" by the unit factor of the analysed model `model`, or
// "--------" for a combination that is not used.
struct WoodForceRow {
    std::string Label;
    std::array<std::string, 3> Cells;
};
std::vector<WoodForceRow> WoodForceRows(const WoodMemberRec& member, int region,
                                        const std::array<bool, WoodCoefRows + 1>& used,
                                        const core::ModelUnits& model);

// The seven section properties A, Ix, Iy, ix, iy, Zx, Zy (index 0..6) and
// the masks they are shown with.
inline const std::array<std::string, 7> WoodPropertyMasks = {"######0.00", "#####0.000", "#####0.000", "#######0.0",
                                                             "#######0.0", "#######0.0", "#######0.0"};
double& WoodProperty(WoodMemberRec& member, int index);
// A property as its box shows it: the mask's text right-aligned in 10.
std::string WoodPropertyText(double value, int index);
// The value stored from a typed property text: its leading number as shown
// by the mask (12.346 -> 12.35, "abc" -> 0); `shown` gets the box text.
double WoodPropertyFromText(std::string_view typed, int index, std::string& shown);

// A text right-aligned in 10 characters, only the last 10 kept.
std::string WoodRightTen(std::string_view text);
// The 8-character field stored from a typed buckling length or Fsys: the
// shortest decimal text of its leading number, cut and padded to 8
// ("123456789" -> "12345678", "abc" -> "0").
std::string WoodLengthField(std::string_view typed);
// Whether the typed number's shortest decimal text fits the 8-character
// field, so that the stored value is the one typed (a cut "123456789" would
// be read back as 12345678).
bool WoodLengthFieldFits(std::string_view typed);
// Whether a typed buckling length or Fsys can be stored: blank, or one number
// (the whole text) not below 0 whose text fits the field. Letters, a sign or a point
// without a digit, a negative number and a number too long for the field are
// refused.
bool WoodLengthFieldAccepted(std::string_view typed);

}  // namespace korvel::design::timber

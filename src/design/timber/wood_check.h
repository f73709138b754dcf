// The timber member checks and the design listing DSNW: chords and columns
// for axial force with bending, webs and knee braces for axial force alone,
// per used load combination with its load-duration factor, the buckling
// factor from the slenderness, the size factors and the grade strengths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/common/model_sections.h"
#include "design/timber/wood_design.h"

namespace korvel::design::timber {

// What the member checks read of the design besides the member: its region,
// the load combinations it uses and the analysed model's units.
struct WoodCheckBasis {
    std::int16_t Region = 0;
    core::ModelUnits Model;
    // Entry r (1..13) true when combination row r is used; entry 0 unused.
    std::array<bool, WoodCoefRows + 1> CombinationUsed{};

    int CombinationCount() const { return WoodCombinationCount(Region); }
    int RowOf(int k) const { return WoodCombinationRow(Region, k); }
    bool Used(int k) const { return CombinationUsed.at(static_cast<std::size_t>(RowOf(k))); }
};

// The basis of a design: its region, its Model, and row r (1..13) of the
// load combinations used when one of its load-case factors Coef(r, lc),
// lc = 1..Model.LoadCaseCount, is not zero.
WoodCheckBasis WoodCheckBasisOf(const WoodDesignRec& design);

// The load-duration factor of a combination row and the text printed for it.
double WoodDurationFactor(int row);
std::string WoodDurationText(int row);
// The heading line of a combination row's check ("◇Ｇ時の断面チェック" ...).
std::string WoodCheckHeading(int row);

// The listing block of one member, its last line the empty line that ends
// it. The checks refresh the member's section properties (unless typed),
// write the blank-free grade and section names back and set Passed (-1 when
// every check is satisfied, 0 otherwise). They read the basis and the
// timber tables. refused, when given, is set to whether the block ended
// without the checks (a section or grade not in its table, a value of 0 that
// the checks divide by, a compressed member without a buckling length).
std::vector<std::string> CheckWoodMemberBending(const WoodCheckBasis& basis, std::int16_t kind, WoodMemberRec& member,
                                                bool* refused = nullptr);
std::vector<std::string> CheckWoodMemberAxial(const WoodCheckBasis& basis, std::int16_t kind, WoodMemberRec& member,
                                              bool* refused = nullptr);

// The Result of a member whose block ended without the checks: the member
// list shows it as "エラー" (1 passed, 0 failed, other values not judged).
inline constexpr std::int16_t WoodResultError = -2;

// The listing of the analysis work folder and its name in the result folder.
inline constexpr const char* WoodListingFileName = "DSNW";
// The file-error number of a failed write or copy of the design files.
inline constexpr int WoodFileErrorNumber = 75;

// Checks every member of the design whose Run is set, writes DSNW in the
// analysis work folder (whole, through a temporary file), sets the design's
// Result (1 satisfied, 0 otherwise, -1 not judged for a member not run),
// saves it as DSN.WD and copies both, with the marks of the values typed
// beside DSN.WD and the listing's table stamp, into the model's result folder
// as one set that replaces the previous run's, an old DSN.W1 going with it. A
// set that cannot be copied (the result folder missing among the causes)
// shows the files not copied, leaves the previous set in the result folder and
// gives false; the listing, the data and the results stay. A failed write of
// DSNW or DSN.WD removes DSNW from the analysis work folder, sets every
// Result to -1 and raises KorvelError 75 naming the file.
// A member among `leftOut` is not checked: its block names its section and
// the model's (or its typed values and what changed under them, for one
// with a Reason), and its Result is that of a member whose block ended without
// the checks. A member among `otherMaterial` (its analysed section no
// timber) is not checked either and is not judged; the listing ends with the
// lines naming them (WoodOtherMaterialBlock).
bool RunWoodDesign(WoodDesignRec& design, const std::vector<design::OtherSectionMember>& leftOut = {},
                   const std::vector<design::OtherMaterialMember>& otherMaterial = {});

}  // namespace korvel::design::timber

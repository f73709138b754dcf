// The steel member check: the working state of one member, its input rules,
// its design forces and the section values at its check positions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/steel/buckling.h"
#include "design/steel/derivation_texts.h"
#include "design/steel/member_forces.h"
#include "design/steel/run_sections.h"
#include "design/steel/section_values.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"

namespace korvel::steel {

// A number the check cannot go on with (a zero divisor, an overflow); the
// text names the quantity ("Me = 0") and becomes the detail of the member's
// error block.
class SteelCheckFault : public KorvelError {
public:
    explicit SteelCheckFault(const std::string& detail) : KorvelError(detail, 6) {}
};

// num / den for the checks: a zero divisor or a quotient that is not finite
// raises SteelCheckFault naming the quantity ("Me = 0", "Zx = ?").
double CheckDivide(double num, double den, const char* name);

// A rule the member's data fail: the message and detail of its error block.
struct MemberDataError {
    std::string message;
    std::string detail;
};

// The row of a check position with the greatest ratio and what the result
// block shows about it.
struct GoverningRow {
    double GoverningRatio = 0;
    int GoverningCase = 1;
    int GoverningKind = 0;  // 0 stress row, 1 shear or equivalent stress, 2 weld
    std::string GoverningText;
    std::string GoverningFbText;
    double fb = 0, Lb = 0, C = 0;  // with the row (H and channel types only)
};

// A row collected at the current position: its combination, row group,
// segment number and ratio.
struct CheckedRow {
    int j = 0;
    int group = 0;
    int segment = 0;
    double ratio = 0;
};

// The working state of one member check, new for every member. Arrays are
// indexed as the checks index them (entry 0 unused).
struct SteelMemberCheck {
    std::string ListingPath;
    // The units of the analysed model.
    core::ModelUnits Model;
    int RowIndex = 0;

    // Copies of the design conditions.
    std::int16_t NLoad = 0, NEND = 0, IWELD = 0, IHABA = 0, JFace = 0, KWEB = 0;
    std::int32_t StdYear = 0;       // 2005: the 2005 rules
    std::int16_t AllCasePrint = 0;  // -1: every combination's derivation printed

    // Copies of the member row.
    std::int32_t ElemNo = 0;
    std::int16_t ISS = 0, IsMy = 0, IsN = 0, CHUU = 0, KWELD = 0, NN = 0, KOB = 0, ISYM = 0;
    double XA = 0, XB = 0, GAS1 = 0, GAS2 = 0, SCARAP = 0, XL = 0, YL = 0, CCC = 0, ZL = 0;
    double F = 0;  // t/cm²
    // Section dimensions per section position 1..3 (mm).
    std::array<std::int32_t, 4> NA{}, NB{};
    std::array<double, 4> XC{}, XD{}, RR{};
    // Bracing: spacings 1..6 (m); with directly typed C and Lb, XLB(1) = LB.
    std::array<double, 7> XLB{};
    double LB = 0;
    bool DirectCLb = false;

    double E = 0, G = 0;  // t/cm²
    DesignForces Forces;
    JointForces Joints;
    SectionValues Section;
    int CheckPositions = 1;
    CaseTextStore CaseTexts;

    // Slenderness and fc of the current position, the bracing segments and
    // the segment values of the current combination.
    Slenderness Buckling;
    BracingSegments Bracing;
    SegmentMoments Segments;
    // The allowable bending stress last worked out, its derivation line and
    // its segment; the segment number of the last row collected.
    double fb = 0;
    std::string FbText;
    int RowSegment = 1;
    GoverningRow Governing;
    std::vector<CheckedRow> PositionRows;
    // The governing ratio of each check position whose result block was
    // written (1..3; entry 0 unused): the member's entries of the ratios.
    std::array<std::optional<double>, 4> PositionRatios{};

    // The shapes the run looks sections up in; none: the section tables alone.
    SteelRunSections* Sections = nullptr;
};

// The shapes a check looks its sections up in.
const SteelRunSections& SectionsOf(const SteelMemberCheck& c);

// Section positions copied and checked: 1 when CHUU is not 0, else 2 for a
// column and 3 for every other member.
int SectionPositionCount(const SteelMemberCheck& c);
int SectionPositionCount(std::int16_t CHUU, std::int16_t ISS);
// True for a beam of an H shape or a channel whose ends and centre are
// distinguished: checked at the left end, the centre and the right end.
bool IsThreePositionBeam(const SteelMemberCheck& c);

// Makes the working copies of the conditions and the member row (section
// positions with their fallbacks, F and typed values converted).
SteelMemberCheck CopyMemberInputs(const std::string& listingPath, const core::ModelUnits& model,
                                  const SteelCondRec& cond, const SteelMemberRec& member, int rowIndex);

// The rules of the conditions, the record sizes, the section dimensions and
// the bracing, in their order; the first one the data fail.
std::optional<MemberDataError> FirstInputError(const SteelMemberCheck& c, const SteelCondRec& cond,
                                               const SteelMemberRec& member);
// The checks of FirstInputError that belong to the member row (material
// length, face lengths, weld, section dimensions, scallop, buckling lengths
// and bracing), leaving out the conditions and the sizes of the force tables.
std::optional<MemberDataError> MemberRowError(const SteelMemberCheck& c);
// The same for a member record as the condition dialogs hand it back: the
// first rule the design run would refuse it by, with the run's message.
std::optional<MemberDataError> MemberRowInputError(const SteelCondRec& cond, const SteelMemberRec& member);

// Builds up, among the run's sections, the H shapes of the check positions
// that the H table does not list.
void CompleteHShapeTable(const SteelMemberCheck& c, SteelRunSections& sections);

// Checks one member and appends its blocks to the listing; the governing
// ratio of each check position goes to ratio(p, rowIndex) (when the table
// has that entry), and a member that ends with an error block has -2 at its
// positions without a ratio. Sections are looked up among `sections`, which
// keeps the H shapes the run builds up for the members after it. A data
// fault (or a number the derivation texts refuse) ends the member with an
// error block; a failure to write the listing (KorvelError 75) goes to the
// caller.
void CheckSteelMember(const std::string& listingPath, const core::ModelUnits& model, const SteelCondRec& cond,
                      const SteelMemberRec& member, int rowIndex, Table2<double>& ratio, SteelRunSections& sections);

// What the check does at each check position once the position's section
// values are found: its checks, and then, after the force table (written
// once, before the first position's result), its result block. The
// program's steps are CheckPosition and OutputPosition (check_rows.h); an
// empty Write writes no result block.
using PositionStep = std::function<void(SteelMemberCheck& check, int position)>;
struct PositionSteps {
    PositionStep Check;
    PositionStep Write;
};
// CheckSteelMember with `steps` at each position: CheckSteelMember is this
// with the program's steps.
void CheckSteelMemberBy(const PositionSteps& steps, const std::string& listingPath, const core::ModelUnits& model,
                        const SteelCondRec& cond, const SteelMemberRec& member, int rowIndex,
                        Table2<double>& ratio, SteelRunSections& sections);

}  // namespace korvel::steel

// The timber design data of the analysed model: the design conditions and one
// record per member, held as one record that the windows hand to the design
// run and stored whole in DSN.WD of the analysis work folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model_units.h"
#include "design/common/typed_values.h"
#include "design/timber/binary_record.h"

namespace korvel::design::timber {

enum WoodMemberKind : std::int16_t {
    UpperChord = 0,
    LowerChord = 1,
    Web = 2,
    Column = 3,
    KneeBrace = 4,
};

// Forces of one end or the centre: (k, 1) axial force, (k, 2) moment for
// combination k = 1..8, first index fastest as in the file.
struct WoodForces {
    std::array<double, 16> Values{};
    double& operator()(int k, int f) { return Values.at(static_cast<std::size_t>((k - 1) + (f - 1) * 8)); }
    double operator()(int k, int f) const { return Values.at(static_cast<std::size_t>((k - 1) + (f - 1) * 8)); }
    bool operator==(const WoodForces&) const = default;
};

struct WoodMemberRec {
    std::int32_t ElemNo = 0;
    std::int32_t NodeI = 0;
    std::int32_t NodeJ = 0;
    std::int32_t Case1Elem = 0;
    std::int16_t Case1End = 0;
    std::int32_t Case2Elem = 0;
    std::int16_t Case2End = 0;
    std::string Grade;    // 30 bytes in the file
    std::string Section;  // 30 bytes in the file
    std::int16_t Kind = 0;
    std::int16_t PropsEdited = 0;
    double A = 0, Ix = 0, Iy = 0, ix = 0, iy = 0, Zx = 0, Zy = 0;
    std::int16_t Tension = 0;
    std::int16_t AxisN = 0;
    std::int16_t AxisM = 0;
    std::int16_t Restraint = 0;
    std::string RestraintText;   // counted text
    std::string BucklingLength;  // 8 bytes
    std::string Fsys;            // 8 bytes
    WoodForces Case1Forces;
    WoodForces Case2Forces;
    WoodForces Case3Forces;
    std::int16_t Passed = 0;
    // Which of the member's values the user set (by WoodTypedColumn); kept
    // beside the design file, never in it.
    design::TypedMarks Typed;
    bool operator==(const WoodMemberRec&) const = default;
};

// The values of a member the user sets, by the member list column that shows
// each (the weak-axis restraint, which the list does not show, after them):
// the marks of the values typed (TypedMarks) go by these numbers. Run is the
// design's Run of the member.
enum WoodTypedColumn : int {
    WoodColRun = 2,
    WoodColKind = 4,
    WoodColTension = 5,
    WoodColGrade = 6,
    WoodColSection = 7,
    WoodColAxisN = 8,
    WoodColAxisM = 9,
    WoodColBuckling = 10,
    WoodColFsys = 11,
    WoodColRestraint = 12,
};

inline constexpr int WoodCoefRows = 13;
inline constexpr int WoodCoefCases = 20;

struct WoodDesignRec {
    std::string Version;  // 8 bytes
    std::int16_t Region = 0;
    // Coef(r, lc), r = 1..13, lc = 1..20, first index fastest.
    std::array<std::string, WoodCoefRows * WoodCoefCases> CoefTexts;
    std::string StdGrade;    // 30 bytes
    std::string StdSection;  // 30 bytes
    std::int16_t WoodMembersPending = 0;
    std::int16_t MemberCount = 0;
    BoundList<std::int16_t> Run;
    BoundList<std::int16_t> Result;
    BoundList<WoodMemberRec> Members;
    // The units and counts of the analysed model, set when the member list
    // is loaded (InitWoodMembers, RefreshWoodMemberForces); the run takes
    // them from here. Not stored in the file.
    core::ModelUnits Model;

    std::string& Coef(int r, int lc) { return CoefTexts.at(CoefIndex(r, lc)); }
    const std::string& Coef(int r, int lc) const { return CoefTexts.at(CoefIndex(r, lc)); }
    static std::size_t CoefIndex(int r, int lc)
    {
        return static_cast<std::size_t>((r - 1) + (lc - 1) * WoodCoefRows);
    }
    bool operator==(const WoodDesignRec&) const = default;
};

// The load combinations of a region (5 ordinary, 8 for region 1, heavy
// snow) and the Coef row of the k-th of them.
inline int WoodCombinationCount(int region) { return region == 1 ? 8 : 5; }
inline int WoodCombinationRow(int region, int k) { return region == 1 ? k + 5 : k; }

inline constexpr std::int16_t WoodTrue = -1;
inline constexpr const char* WoodDesignFileName = "DSN.WD";
inline constexpr const char* WoodDesignW1FileName = "DSN.W1";

// The current layout as bytes.
std::string EncodeWoodDesign(const WoodDesignRec& rec);
// Reads the current layout from the first byte; bytes after the record are
// ignored. Raises DamagedRecord when the bytes are short or inconsistent
// (more than one dimension, a negative count, a count or text past the end,
// a list not covering 1..MemberCount).
WoodDesignRec DecodeWoodDesign(std::string_view bytes);

// True when the version text (upper-cased, blanks trimmed) is "VER3".
bool IsCurrentWoodLayout(std::string_view firstBytes);

// Defaults for a model of elementCount elements.
WoodDesignRec DefaultWoodDesign(int elementCount);

enum class WoodLoadStatus {
    Loaded,       // DSN.WD in the current layout
    Defaults,     // no timber design yet: defaults for the analysed model
    Converted,    // an older layout (DSN.W1, or DSN.WD in the second layout) read and converted
    Damaged,      // the file named in WoodLoadOutcome::File is damaged
};

struct WoodLoadOutcome {
    WoodLoadStatus Status = WoodLoadStatus::Loaded;
    std::string File;  // the damaged file
};

// Fills `design` for the analysed model `model` from DSN.WD of the analysis work
// folder (each member with the marks of its values typed, when the marks
// beside the file were written with it), or with defaults when there is none. A DSN.W1 there is converted
// first, written as DSN.WD and deleted; a DSN.WD of the second layout is
// converted (and stays as it is until the data is saved). A damaged file
// leaves `design` unchanged. Errors opening or reading a file (FT031 for a
// conversion among them) or writing the converted DSN.WD raise KorvelError;
// `design` is then unchanged too.
WoodLoadOutcome LoadWoodDesign(WoodDesignRec& design, const core::AnalysisModelRec& model);

// Sets Version to "Ver3" and writes `design` to DSN.WD through a temporary
// file renamed over it, so a failure leaves the old file intact; then the
// marks of the values typed into its members beside it
// (design::WriteTypedMarks; a member whose marks are not known is left out).
void SaveWoodDesign(WoodDesignRec& design);

// The file of those marks in the analysis work folder.
std::string WoodTypedMarksFile();

}  // namespace korvel::design::timber

// What one designed RC member hands to the result block of the listing: the
// record of every value the block prints, the bar-count note, the printer
// and the hand-over with the member's design ratio.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/model_units.h"
#include "design/rc/rc_design_forces.h"

namespace korvel::design::rc {

// The values of one member's result block. Arrays are indexed as the block
// indexes them; entry 0 is unused.
struct RcResultRec {
    core::ModelUnits Model;  // the units the block prints in: the analysed model's
    std::int16_t MemberKind = 0;  // 1 column, 0 girder
    std::int32_t ElementNumber = 0;
    double MemberLength = 0;         // m
    double DesignForces[4][8] = {};  // [stress kind 1..3][component 1..7], t and t·m
    double RigidZoneStart = 0;       // XA, m
    double RigidZoneEnd = 0;         // XB, m
    double SectionWidth = 0;         // cm
    double SectionDepth = 0;         // cm
    std::int16_t ColumnBarGrade = 0;
    std::int16_t ColumnHoopMaterial = 0;
    std::int16_t ColumnHoopSize = 0;
    std::int16_t GirderBarGrade = 0;
    std::int16_t GirderStirrupMaterial = 0;
    std::int16_t GirderStirrupSize = 0;
    double ShearBarArea = 0;  // cm2; the printer sets it again from the size code
    std::int16_t ShearBarNominalSize = 0;
    double ConcreteStrength = 0;  // kg/cm2
    std::int16_t ColumnShearFormula = 0;
    std::int16_t GirderShearFormula = 0;
    double RequiredBarArea[4][3] = {};  // cm2
    std::int32_t BarCount[4][3] = {};
    std::int16_t MainBarNominalSize = 0;  // mm
    double ColumnFaceMuBottom[3] = {};    // [axial state 1 compression, 2 tension], t·m
    double ColumnFaceMuTop[3] = {};
    double ColumnCentreMuBottom[3] = {};
    double ColumnCentreMuTop[3] = {};
    double SlabBarArea = 0;      // cm2
    double SlabBarStrength = 0;  // t/cm2
    double GirderFaceMuTopLeft = 0;
    double GirderFaceMuTopRight = 0;
    double GirderCentreMuTopLeft = 0;
    double GirderCentreMuTopRight = 0;
    double GirderFaceMuBottomLeft = 0;
    double GirderFaceMuBottomRight = 0;
    double GirderCentreMuBottomLeft = 0;
    double GirderCentreMuBottomRight = 0;
    std::int16_t ShearDesignStatus = 0;
    std::int16_t StressCombination = 0;  // NEND
    double ShearStressTable[3][3] = {};  // [1 long-term, 2 short-term][end], kg/cm2
    double ShearAlphaTable[3][3] = {};
    std::int16_t HighStrengthShearBars = 0;
    std::int16_t ShearBarLegsStart = 0;
    std::int16_t ShearBarLegsEnd = 0;
    double ShearBarSpacingStart = 0;  // mm
    double ShearBarSpacingEnd = 0;
    double ShearBarRatio[3] = {};
    double LongTermShearMean = 0;  // Qo, t
    double MuShearForward = 0;     // t
    double MuShearBackward = 0;
    double ShortTermDesignShear[3] = {};  // t
    double TotalBarArea = 0;              // cm2
    double AdditionalAxialForce[3] = {};  // t
    // The member's own notes: a design axial force outside the axial
    // capacity (any shear formula), the bar-count note of a column whose
    // shear design takes its ultimate moments (empty when none), and the
    // most main bars a face holds in two layers (no limit until set).
    bool AxialCapacityShort = false;
    std::string BarCountNote;
    std::int32_t BarsPerFaceLimit = std::numeric_limits<std::int32_t>::max();
};

// The printer of the result block, handed to the run (the program's is
// PrintRcResult, rc_result_print.h); a failed write raises KorvelError 75.
using RcResultPrinter = std::function<void(const std::string& ListingPath, RcResultRec& record)>;

// The record of a designed member.
RcResultRec MakeRcResult(const RcMemberWork& work);

// The member's design ratio: the larger end of its required shear
// reinforcement, in per cent.
double RcMemberRatio(const RcMemberWork& work);

// Whether the member's result block states that it fails: its long-term
// shear cannot be designed, its axial force lies outside its axial capacity,
// the main bars of a face need more than two layers, a required pw lies
// above 1.2 %, or (a column whose shear design takes its ultimate moments)
// its bars do not fit the count its shear design assumes (the bar-count
// note).
bool RcMemberNotSatisfied(const RcMemberWork& work);

// The end of a designed member: with cond.RunMark 1, its result block through
// `print` and its ratio in ratio[rowIndex] (`ratio` grown to hold
// it), negative when the member is not satisfied (RcMemberNotSatisfied);
// nothing otherwise.
void HandOverRcResult(const std::string& listingPath, const RcCondRec& cond, const RcMemberWork& work, int rowIndex,
                      std::vector<double>& ratio, const RcResultPrinter& print);

}  // namespace korvel::design::rc

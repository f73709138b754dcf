// One member's working values of the RC bending design: the allowable
// stresses of the stress kinds, the design forces built from the long-term
// and seismic cases, and the order in which the column or girder driver runs
// for the stress combination.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/model_units.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_members.h"

namespace korvel::design::rc {

// 1 long-term; 2 short-term, seismic added; 3 short-term, seismic subtracted.
enum : std::int16_t { kLongTerm = 1, kShortTermPlus = 2, kShortTermMinus = 3 };

// Components of DesignForces (t, t·m; axial compression positive).
enum : int { kMI = 1, kMC = 2, kMJ = 3, kNJ = 4, kQI = 5, kQJ = 6, kNI = 7 };

struct RcMemberWork {
    // The conditions and the member row as the design uses them (see
    // SetUpRcMemberWork): Fc in kg/cm2, SLABY in t/cm2, n whole, cases >= 1,
    // blanks as 0, the member's SI values in t and t·m.
    RcCondRec Cond;
    RcMemberRec Member;
    // FRC(1..7): N(I), Q(I), M(I), N(J), Q(J), M(J), M(C) of the long-term
    // case with the axial correction; FRC(8..14) the same of the seismic case.
    double FRC[15] = {};
    core::ModelUnits Model;  // units of the analysed model the member belongs to
    double UF = 1;        // unit factor of the forces
    double FCCA = 0;      // Fc in kg/cm2 (converted from N/mm2 in SI)
    double n = 0;         // Young's modulus ratio
    double XA = 0;        // face distances at the I and J ends, m
    double XB = 0;
    std::int16_t ISS = 0;  // 1 column, 0 girder
    std::int16_t StressKind = 0;
    double DesignForces[4][8] = {};  // [stress kind 1..3][component 1..7]
    double fc = 0;                   // allowable stresses of the current kind, kg/cm2
    double ft = 0;
    double MainBarArea = 0;          // cm2
    std::int16_t MainBarSize = 0;    // nominal size, mm
    double Gamma = 0;                // working compression bar ratio
    double dc = 0;                   // cover of the member kind the bending design used, cm
    double RequiredBarArea[4][3] = {};  // [position 1..3][side 1 top, 2 bottom], cm2
    bool DesignPosition[4] = {};        // positions 1..3 still designed
    // 0 none; 1 a column's long-term shear exceeds the concrete's; 2 a
    // column's axial force lies outside its axial capacity.
    std::int16_t ShearDesignStatus = 0;
    // A column's design axial force (long-term, long-term ± seismic) lies
    // outside its axial capacity, whatever the shear formula.
    bool AxialCapacityShort = false;

    // Main bars: counts by position and side, the 0.8 % minimum, the
    // column's total count (LLA, the entered one or the minimum) and area.
    std::int32_t BarCount[4][3] = {};
    int MinimumBarCount = 0;
    double MinimumBarArea = 0;  // cm2
    int LLA = 0;
    double ag = 0;  // cm2
    // The bar-count note of a column whose shear design takes its ultimate
    // moments (rc_bar_counts.h), empty when there is none.
    std::string BarCountNote;
    // The most main bars one face holds in two layers across BB (no limit
    // until the member's design sets it).
    std::int32_t BarsPerFaceLimit = std::numeric_limits<std::int32_t>::max();

    // Shear design: [stress 1 long-term, 2 seismic][end 1 I, 2 J].
    std::int16_t HighStrengthShearBars = 0;
    double ShearBarRatio[3] = {};  // pw by end, a plain ratio
    double ShearStress[3][3] = {};  // kg/cm2
    double ShearSpanFactor[3][3] = {};
    double DesignShear[3] = {};  // seismic design shear by end, t
    double Qo = 0;               // long-term shear of the mechanism formula, t
    std::int16_t ShearBarLegs[3] = {};
    double ShearBarArea = 0;  // one hoop or stirrup bar, cm2
    std::int16_t ShearBarNominalSize = 0;
    double ShearBarSpacing[3] = {};  // mm

    // Ultimate moments (t·m) and mechanism shears (t). Columns by axial
    // state 1 compression, 2 tension; girders by bar side and end.
    double FootFaceMu[3] = {};
    double HeadFaceMu[3] = {};
    double FootNodeMu[3] = {};
    double HeadNodeMu[3] = {};
    double MechanismShear[3] = {};
    double FaceMuTopLeft = 0, FaceMuTopRight = 0, FaceMuBottomLeft = 0, FaceMuBottomRight = 0;
    double NodeMuTopLeft = 0, NodeMuTopRight = 0, NodeMuBottomLeft = 0, NodeMuBottomRight = 0;
    double Qa = 0;  // girder: left top bars and right bottom bars yielding
    double Qb = 0;  // girder: the opposite direction
    double Qmu = 0;  // the member's mechanism shear
};

// A fault that ends one member's design with an error block of its message
// and detail; the run goes on with the next member.
struct RcMemberFault : std::runtime_error {
    RcMemberFault(std::string message, std::string detail)
        : std::runtime_error(message), Message(std::move(message)), Detail(std::move(detail)) {}
    std::string Message;
    std::string Detail;
};

// The value when it is finite; otherwise an RcMemberFault with the numeric
// error's message and the quantity as its detail.
double RcFinite(double value, const char* quantity);

// Takes the conditions and the member row into the working values: SI Fc
// (N/mm2) and SLABY (N/mm2) into kg/cm2 and t/cm2, n rounded (halves to
// even), case 0 as 1, blank face lengths, ΣMb and additional axial forces as
// 0 and the others divided by UF, LLA -1 as 0, FRC from the forces of the
// cases NEND uses (the other case's stay 0) with the long-term axial
// correction at both ends. The cases must lie within the row's forces.
// The units are those of `model`, which the work keeps (Model).
void SetUpRcMemberWork(RcMemberWork& work, const core::ModelUnits& model, const RcCondRec& cond,
                       const RcMemberRec& row);

// The bending drivers of the two member kinds; each runs once per stress kind.
struct RcBendingDrivers {
    std::function<void(RcMemberWork&)> Column;
    std::function<void(RcMemberWork&)> Girder;
};

// Long-term allowables: fc = Fc / 3; ft 2200 for grades 2..4 below D29, else 2000.
void RcLongTermStress(double& fc, double& ft, double Fc, double grade, const std::int16_t& barSize);
// Short-term allowables: fc = 2 Fc / 3; ft 3000, 3500, 4000, 5000 by grade (3000 otherwise).
void RcShortTermStress(double& fc, double& ft, double Fc, double grade);

// Fills DesignForces of the kinds that cond.NEND uses (the rest 0) and
// clears ShearDesignStatus.
void BuildDesignForces(RcMemberWork& work, const RcCondRec& cond);

// Sets up the section designs (γ, positions, required areas, the main bar)
// and runs the allowable look-ups and the member kind's driver in the order
// of cond.NEND: 1 long-term; 2 short-term kinds 2 and 3; 3 all three.
void RunRcBendingSequence(RcMemberWork& work, const RcBendingDrivers& drivers, const RcCondRec& cond);

}  // namespace korvel::design::rc

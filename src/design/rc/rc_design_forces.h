// One member's working values of the RC bending design: the allowable
// stresses of the stress kinds, the design forces built from the long-term
// and seismic cases, and the order in which the column or girder driver runs
// for the stress combination.
#pragma once

#include <cstdint>
#include <functional>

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
    double RequiredBarArea[4][3] = {};  // [position 1..3][side 1 top, 2 bottom], cm2
    bool DesignPosition[4] = {};        // positions 1..3 still designed
    std::int16_t WarningCode = 0;
    std::int16_t ShearDesignStatus = 0;
};

// Takes the conditions and the member row into the working values: SI Fc
// (N/mm2) and SLABY (N/mm2) into kg/cm2 and t/cm2, n rounded (halves to
// even), case 0 as 1, blank face lengths, ΣMb and additional axial forces as
// 0 and the others divided by UF, LLA -1 as 0, FRC from the forces of the
// cases NEND uses (the other case's stay 0) with the long-term axial
// correction at both ends. The cases must lie within the row's forces.
void SetUpRcMemberWork(RcMemberWork& work, const RcCondRec& cond, const RcMemberRec& row);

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
// clears the warning code.
void BuildDesignForces(RcMemberWork& work, const RcCondRec& cond);

// Sets up the section designs (γ, positions, required areas, the main bar)
// and runs the allowable look-ups and the member kind's driver in the order
// of cond.NEND: 1 long-term; 2 short-term kinds 2 and 3; 3 all three.
void RunRcBendingSequence(RcMemberWork& work, const RcBendingDrivers& drivers, const RcCondRec& cond = RcCond);

}  // namespace korvel::design::rc

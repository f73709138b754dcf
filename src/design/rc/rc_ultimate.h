// The flexural ultimate moments of an RC member's ends, its node moments and
// the shear of its mechanism, for the seismic shear design by the mechanism
// formula.
#pragma once

#include "design/rc/rc_design_forces.h"

namespace korvel::design::rc {

// The yield strength of the main bars by grade code, kg/cm2.
double RcYieldStrength(int gradeCode);

// A column's face moment (t·m) for the axial force N (t, compression
// positive), the section BB × DD (cm), Fc, σy (kg/cm2), the strength factor,
// the bars in tension at (cm2) and the total area ag (cm2); with multiLayer
// the multi-layer formula with the cover dc (cm) and at the larger face.
double RcColumnUltimateMoment(double N, double BB, double DD, double Fc, double sigmaY, double factor, double at,
                              double ag, bool multiLayer, double dc);

// Column: the face and node moments and the mechanism shear of both axial
// states (ShearDesignStatus 2 for an axial force outside the capacity);
// girder: the face and node moments of both bar sides and ends and Qa, Qb.
// Sets Qmu and returns it. A clear length that is not positive ends the
// member (RcMemberFault).
double RcUltimateMoments(RcMemberWork& work);

}  // namespace korvel::design::rc

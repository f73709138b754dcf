// The shear design of an RC member: hoops or stirrups by allowable stresses
// for the long-term and the seismic shear, with the design shear of the
// member kind's formula, ending with the bar and the spacings.
#pragma once

#include "design/rc/rc_design_forces.h"

namespace korvel::design::rc {

// The allowable shear stress of the concrete (long-term), kg/cm2: the
// smaller of Fc/30 and 0.01·Fc + 5.
double RcAllowableShearStress(double Fc);

// The shear-span factor 4 / x, limited to 1..2.
double RcShearSpanFactor(double x);

// Runs the shear design on the work after the bar counts: the long-term
// design (a column over the concrete's allowable shear gets
// ShearDesignStatus 1 and ends there, its spacings 0 and the main bar as
// its shear bar), the seismic design (with Qo and the ultimate moments for
// formulas 2 and 3), the shear bar and the spacings.
void RcShearDesign(RcMemberWork& work);

}  // namespace korvel::design::rc

// The bending drivers of the RC member design: every section of a column or
// girder designed for the design forces of the current stress kind, its
// required bar area raising the member's envelope RequiredBarArea.
#pragma once

#include "design/rc/rc_design_forces.h"
#include "design/rc/rc_section.h"

namespace korvel::design::rc {

// The section of the member for the section design, with the allowable
// stresses of the current stress kind, the cover dc and γ.
RcSection MemberSection(const RcMemberWork& work, double dc, double gamma);

// Column: γ 1, cover ZHASHII; the foot (N(I), M(I)) raises position 1, the
// head (-N(J), M(J)) position 3, side 1 only.
void RcColumnBendingDesign(RcMemberWork& work);
// Girder: no axial force, cover ZHARII, γ as set; the left end, centre and
// right end raise their tension side with at and the other side with γ·at.
void RcGirderBendingDesign(RcMemberWork& work);

// The two drivers above.
RcBendingDrivers StandardRcBendingDrivers();

}  // namespace korvel::design::rc

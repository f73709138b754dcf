// The member the tests of one RC member's checks and design start from:
// conditions every check passes (the program's common defaults with the
// long-term case 1 and the seismic case 2 both designed and a slab bar
// strength) and a member row of two load cases; each test changes what its
// case is about.
#pragma once

#include <cstdint>

#include "design/rc/rc_conditions.h"
#include "design/rc/rc_members.h"

namespace rctest {

inline korvel::design::rc::RcCondRec MemberCond() {
    korvel::design::rc::RcCondRec c;
    korvel::design::rc::SetDefaultCommonConditionRC(c);
    c.NEND = 3;
    c.IKAA = 1;
    c.IKBB = 2;
    c.SLABY = 3;
    return c;
}

// Element `elemNo`, a girder (iss 0) or a column (1) of B × D cm and length
// ZL m, with no forces in its two load cases.
inline korvel::design::rc::RcMemberRec MemberRow(std::int32_t elemNo, int iss, double BB, double DD, double ZL) {
    korvel::design::rc::RcMemberRec r;
    r.ElemNo = elemNo;
    r.ISS = static_cast<std::int16_t>(iss);
    r.BB = BB;
    r.DD = DD;
    r.ZL = ZL;
    r.Forces.resize(3);
    return r;
}

}  // namespace rctest

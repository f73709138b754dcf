#include "design/rc/rc_member_check.h"

#include "design/steel/listing_file.h"

namespace korvel::design::rc {

bool CheckRcMember(const std::string& listingPath, const RcCondRec& cond, const RcMemberRec& row, int rowIndex,
                   const RcBendingDrivers& drivers, RcMemberWork* workOut) {
    (void)rowIndex;  // the ratio of this element is written by the steps after the bending design
    RcMemberWork work;
    if (const auto error = CheckRcInputs(work, cond, row)) {
        steel::PrintDesignError(listingPath, row.ElemNo, error->message, error->detail);
        return false;
    }
    BuildDesignForces(work, work.Cond);
    RunRcBendingSequence(work, drivers, work.Cond);
    if (workOut) *workOut = work;
    return true;
}

}  // namespace korvel::design::rc

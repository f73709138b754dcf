/*
 * Takes one member row from its input checks through the design steps to the hand-over, and turns
 * a fault of the design into an error block in the listing so that the caller can go on with the
 * next member. The steps share one RcMemberWork, each building on what the earlier ones left in
 * it, so their order is fixed. The hand-over is reached only when every step has returned, so a
 * member gets either an error block or a result block here.
 */
#include "design/rc/rc_member_run.h"

#include "design/common/listing_file.h"
#include "design/rc/rc_bar_counts.h"
#include "design/rc/rc_member_limits.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result.h"
#include "design/rc/rc_shear.h"
#include "platform/error.h"

namespace korvel::design::rc {

namespace {

// Every value the result block prints is finite.
void RequireFinite(const RcResultRec& r) {
    const double* scalars[] = {&r.ShearBarArea,          &r.RigidZoneStart,         &r.RigidZoneEnd,
                               &r.GirderFaceMuTopLeft,   &r.GirderFaceMuTopRight,   &r.GirderCentreMuTopLeft,
                               &r.GirderCentreMuTopRight, &r.GirderFaceMuBottomLeft, &r.GirderFaceMuBottomRight,
                               &r.GirderCentreMuBottomLeft, &r.GirderCentreMuBottomRight, &r.ShearBarSpacingStart,
                               &r.ShearBarSpacingEnd,    &r.LongTermShearMean,      &r.MuShearForward,
                               &r.MuShearBackward,       &r.TotalBarArea};
    for (const double* v : scalars) RcFinite(*v, "result");
    for (const auto& row : r.DesignForces)
        for (double v : row) RcFinite(v, "DesignForces");
    for (const auto& row : r.RequiredBarArea)
        for (double v : row) RcFinite(v, "RequiredBarArea");
    // Index 0 is not printed but is checked as well, so a non-finite value left there also ends
    // the member.
    for (int i = 0; i <= 2; ++i) {
        RcFinite(r.ColumnFaceMuBottom[i], "Mu");
        RcFinite(r.ColumnFaceMuTop[i], "Mu");
        RcFinite(r.ColumnCentreMuBottom[i], "Mu");
        RcFinite(r.ColumnCentreMuTop[i], "Mu");
        RcFinite(r.ShearBarRatio[i], "pw");
        RcFinite(r.ShortTermDesignShear[i], "Qd");
        RcFinite(r.AdditionalAxialForce[i], "EAX");
        for (int p = 0; p <= 2; ++p) {
            RcFinite(r.ShearStressTable[i][p], "τ");
            RcFinite(r.ShearAlphaTable[i][p], "α");
        }
    }
}

// A member of a run whose check ended with an error block.
void MarkFailed(const RcCondRec& cond, int rowIndex, std::vector<double>& ratio) {
    // A negative rowIndex means the caller keeps no ratio for this member.
    if (cond.RunMark != 1 || rowIndex < 0) return;
    const auto i = static_cast<std::size_t>(rowIndex);
    // New entries are 0, the mark of a member not designed: rowIndex 5 on a vector of 3 gives 6
    // entries, with 3 and 4 left at 0.
    if (i >= ratio.size()) ratio.resize(i + 1, 0.0);
    ratio[i] = RcRatioFailed;
}

}  // namespace

bool CheckRcMember(const std::string& listingPath, const core::ModelUnits& model, const RcCondRec& cond,
                   const RcMemberRec& row, int rowIndex, std::vector<double>& ratio, const RcResultPrinter& print,
                   const RcBendingDrivers& drivers, RcMemberWork* workOut) {
    RcMemberWork work;
    // The work is only default-constructed before this call, so the later steps rely on what the
    // checks put into it.
    if (const auto error = CheckRcInputs(work, model, cond, row)) {
        design::PrintDesignError(listingPath, row.ElemNo, error->message, error->detail);
        MarkFailed(cond, rowIndex, ratio);
        return false;
    }
    try {
        // The steps read the conditions held in the work; the caller's cond only decides, through
        // RunMark, what is handed over or marked.
        BuildDesignForces(work, work.Cond);
        RunRcBendingSequence(work, drivers, work.Cond);
        RcBarCounts(work);
        RcSetBarsPerFaceLimit(work);
        RcCheckAxialCapacity(work);
        RcShearDesign(work);
        // This record serves the check alone and is dropped; HandOverRcResult builds its own.
        // Checking inside the try, before anything is printed, lets a NaN or infinity end in an
        // error block instead of a result block.
        RequireFinite(MakeRcResult(work));
    } catch (const RcMemberFault& fault) {
        design::PrintDesignError(listingPath, row.ElemNo, fault.Message, fault.Detail);
        MarkFailed(cond, rowIndex, ratio);
        return false;
    } catch (const KorvelError& e) {
        // A listing that cannot be written is no fault of the member, and an error block could not
        // be written to it either, so this error goes on to the caller.
        if (e.Number() == design::FileErrorNumber) throw;
        design::PrintDesignError(listingPath, row.ElemNo, "計算中に数値エラーが発生しました.", e.what());
        MarkFailed(cond, rowIndex, ratio);
        return false;
    }
    if (workOut) *workOut = work;
    // Outside the try, so an error while printing reaches the caller and adds no error block
    // behind a result block. True is returned even for a member that is not satisfied; that shows
    // only in the sign of its ratio.
    HandOverRcResult(listingPath, cond, work, rowIndex, ratio, print);
    return true;
}

}  // namespace korvel::design::rc

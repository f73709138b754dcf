// DSTRESS1: member end forces from the nodal displacements.
#include <exception>
#include <utility>

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

// The end forces k·u of every element and load case from FT021, whose
// values are left in D (`remembered` as ReadDisplacementFile tells).
CaseMatrix EndForcesFromDisplacements(AnalysisRun& run, CaseMatrix& D, bool& remembered)
{
    const core::AnalysisModelRec& model = run.Model();
    const SolverTables tables = BuildSolverTables(model);
    // Comes before the element loop, which takes node positions from the element references and
    // uses them as indices into D.
    CheckElementsAndSprings(model, tables);
    run.FtSectionCount = model.SectionCount;
    run.FtLoadCaseCount = model.LoadCaseCount;
    const int cases = run.FtLoadCaseCount;
    const bool grid = IsGrid(model);
    D = ReadDisplacementFile(cases, 3 * model.NodeCount, remembered);
    run.FtRigidZoneCount = model.RigidZoneCount;

    CaseMatrix F(cases, 7 * model.ElementCount, CaseMatrix::Unset{});  // every value is written below
    for (int e = 1; e <= model.ElementCount; ++e) {
        const ElementEnds ends = EndsOf(model, tables, e);
        const MemberQuantities q = ElementQuantities(model, tables, e);
        const Matrix6 k = MemberStiffness(q);
        const double c = q.c, s = q.s;
        // The third equation of the node, so its three displacements are at ci − 2, ci − 1 and ci:
        // position 2 gives 6 and the equations 4, 5 and 6.
        const int ci = 3 * ends.posI;
        const int cj = 3 * ends.posJ;
        const int base = 7 * (e - 1);
        for (int lc = 1; lc <= cases; ++lc) {
            if (!grid) {
                // The two translations of each end are turned into the member's axes, along and
                // then across; the rotation is the same in both systems. The order must match the
                // rows of the stiffness: three values at I, then three at J.
                const double u[6] = {
                    c * D(lc, ci - 2) + s * D(lc, ci - 1), -s * D(lc, ci - 2) + c * D(lc, ci - 1), D(lc, ci),
                    c * D(lc, cj - 2) + s * D(lc, cj - 1), -s * D(lc, cj - 2) + c * D(lc, cj - 1), D(lc, cj),
                };
                for (int kk = 1; kk <= 6; ++kk) {
                    double sum = 0.0;
                    for (int m = 1; m <= 6; ++m) sum += k(m, kk) * u[m - 1];
                    F(lc, base + kk) = CheckedFinite(sum);
                }
            } else {
                // A grid member has two values at each end: the deflection and the rotation about
                // the axis across the member. The rotation along the member, c·θx + s·θy, is not
                // formed, so twisting produces no force here.
                const double u[4] = {D(lc, ci - 2), -s * D(lc, ci - 1) + c * D(lc, ci), D(lc, cj - 2),
                                     -s * D(lc, cj - 1) + c * D(lc, cj)};
                double g[4];
                for (int kk = 1; kk <= 4; ++kk) {
                    double sum = 0.0;
                    for (int m = 1; m <= 4; ++m) sum += k(m, kk) * u[m - 1];
                    g[kk - 1] = CheckedFinite(sum);
                }
                // Grids fill the same seven places as frames, with 0 where a frame has its axial
                // force, so later stages can use one layout. The moments change sign here, after
                // the product, because the file holds them that way.
                F(lc, base + 1) = 0.0;
                F(lc, base + 2) = g[0];
                F(lc, base + 3) = -g[1];
                F(lc, base + 4) = 0.0;
                F(lc, base + 5) = g[2];
                F(lc, base + 6) = -g[3];
            }
            // Has to be written although it is 0: F was created unset, and the load-effect stage
            // adds its centre moments to this value.
            F(lc, base + 7) = 0.0;
        }
    }
    return F;
}

}  // namespace

void DSTRESS1(AnalysisRun& run)
{
    try {
        CaseMatrix D;
        bool remembered = false;
        const CaseMatrix F = EndForcesFromDisplacements(run, D, remembered);
        WriteMemberForceFile(F);
        WriteDisplacementFileBack(D, remembered);
    } catch (const std::exception& e) {
        run.SetStageError("DSTRESS1", e.what());
    }
}

void DSTRESS1And2(AnalysisRun& run)
{
    CaseMatrix F;
    bool asFiled = true;
    try {
        CaseMatrix D;
        bool remembered = false;
        F = EndForcesFromDisplacements(run, D, remembered);
        // A file remembered from an earlier run is compared value by value
        // with these; else only the values that are added to keep FT031's precision.
        asFiled = MemberForcesRemembered();
        // If this step is skipped, F goes on unrounded, and asFiled = false tells
        // AddMemberLoadEffects to round the values it uses itself.
        if (asFiled) KeepMemberForcePrecision(F);
        WriteDisplacementFileBack(D, remembered);
    } catch (const std::exception& e) {
        run.SetStageError("DSTRESS1", e.what());
        // Ends the pair here, since F may still be empty and the load effects must not be added to
        // it.
        return;
    }
    // Stands outside the try block because AddMemberLoadEffects catches its own failures and
    // reports them under DSTRESS2, not DSTRESS1.
    AddMemberLoadEffects(run, std::move(F), asFiled);
}

}  // namespace korvel::analysis

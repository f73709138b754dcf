// DSTRESS2 and DSTRESS2_LC: member-load effects on the member end forces and
// the centre moment.
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/element_loads.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

namespace {

enum class Rebuild { EndForcesAndCentre, CentreOnly };

void Add(CaseMatrix& F, int loadCase, int row, const EndForces& f, Rebuild what)
{
    const int base = 7 * (row - 1);
    if (what == Rebuild::EndForcesAndCentre) {
        F(loadCase, base + 1) += f.Ni;
        F(loadCase, base + 2) += f.Qi;
        F(loadCase, base + 3) += f.Mi;
        F(loadCase, base + 4) += f.Nj;
        F(loadCase, base + 5) += f.Qj;
        F(loadCase, base + 6) += f.Mj;
    }
    F(loadCase, base + 7) += f.Mc;
}


// The value FT031 gives back for v (v finite).
double AsFiled(double v) { return numtext::PlainFormValue(v); }

// A value whose line may not be that of the value FT031 gives back for it:
// near the ends of the Double range (no longer normal, or rounding up past
// the largest).
bool NearRangeEnd(double v)
{
    const double a = std::fabs(v);
    return a != 0.0 && !(a >= 1e-300 && a <= 1e300);
}

// F: the member forces as FT031 holds them (nullptr: read from FT031);
// giveAway: F is not needed afterwards (its storage goes with FT031);
// asFiled false: F's values are not yet as FT031 gives them back
// (AddMemberLoadEffects).
void AddLoadEffects(AnalysisRun& run, Rebuild what, CaseMatrix* given = nullptr, bool giveAway = false,
                    bool asFiled = true)
{
    const core::AnalysisModelRec& model = run.Model();
    const SolverTables tables = BuildSolverTables(model);
    CheckElementsAndSprings(model, tables);
    run.FtSectionCount = model.SectionCount;
    run.FtLoadCaseCount = model.LoadCaseCount;
    const int cases = run.FtLoadCaseCount;
    CaseMatrix read;
    if (given == nullptr) read = ReadMemberForceFile(cases, model.ElementCount);
    CaseMatrix& F = given != nullptr ? *given : read;
    if (F.Cases() != cases || F.Equations() != 7 * model.ElementCount) {
        throw KorvelError("ファイル FT031 のデータが不足しています");
    }
    if (what == Rebuild::CentreOnly) {
        for (int lc = 1; lc <= cases; ++lc) {
            for (int e = 1; e <= model.ElementCount; ++e) F(lc, 7 * e) = 0.0;
        }
    }

    // Where F is not as filed, the values of a member and load case are
    // brought to the file's precision before a load effect is added to them.
    std::vector<bool> filed(asFiled ? 0 : static_cast<std::size_t>(cases) * model.ElementCount, false);
    const auto file = [&](int loadCase, int row) {
        if (asFiled) return;
        const std::size_t at = static_cast<std::size_t>(loadCase - 1) * model.ElementCount + (row - 1);
        if (filed[at]) return;
        filed[at] = true;
        const int base = 7 * (row - 1);
        for (int k = 1; k <= 7; ++k) F(loadCase, base + k) = AsFiled(F(loadCase, base + k));
    };
    ForEachElementLoad(model, tables,
                       [&](ElementLoadKind kind, int loadCase, int row, const LoadedElement&, EndForces f) {
                           // A temperature load has no centre-moment term; its end forces are
                           // evaluated in both variants, so that a faulty card fails both alike.
                           if (kind == ElementLoadKind::Temperature) f.Mc = 0.0;
                           file(loadCase, row);
                           Add(F, loadCase, row, f, what);
                       });

    for (int lc = 1; lc <= cases; ++lc) {
        for (int e = 1; e <= model.ElementCount; ++e) {
            const int base = 7 * (e - 1);
            if (!asFiled && !filed[static_cast<std::size_t>(lc - 1) * model.ElementCount + (e - 1)]) {
                // The end moments at the file's precision; M(C) is still 0.
                F(lc, base + 3) = AsFiled(F(lc, base + 3));
                F(lc, base + 6) = AsFiled(F(lc, base + 6));
                F(lc, base + 7) = AsFiled(F(lc, base + 7));
                for (const int k : {1, 2, 4, 5}) {
                    if (NearRangeEnd(F(lc, base + k))) F(lc, base + k) = AsFiled(F(lc, base + k));
                }
            }
            F(lc, base + 7) -= (F(lc, base + 3) - F(lc, base + 6)) * 0.5;
        }
    }
    if (giveAway || given == nullptr) {
        WriteMemberForceFile(std::move(F));
    } else {
        WriteMemberForceFile(F);
    }
}

}  // namespace

void DSTRESS2(AnalysisRun& run)
{
    try {
        AddLoadEffects(run, Rebuild::EndForcesAndCentre);
    } catch (const std::exception& e) {
        run.SetStageError("DSTRESS2", e.what());
    }
}

void AddMemberLoadEffects(AnalysisRun& run, CaseMatrix&& F, bool asFiled)
{
    try {
        AddLoadEffects(run, Rebuild::EndForcesAndCentre, &F, true, asFiled);
    } catch (const std::exception& e) {
        run.SetStageError("DSTRESS2", e.what());
    }
}

void DSTRESS2_LC(AnalysisRun& run)
{
    try {
        AddLoadEffects(run, Rebuild::CentreOnly);
    } catch (const std::exception& e) {
        run.SetStageError("DSTRESS2", e.what());
    }
}

void RebuildCentreMoments(AnalysisRun& run, CaseMatrix& F)
{
    try {
        AddLoadEffects(run, Rebuild::CentreOnly, &F);
    } catch (const std::exception& e) {
        run.SetStageError("DSTRESS2", e.what());
    }
}

}  // namespace korvel::analysis

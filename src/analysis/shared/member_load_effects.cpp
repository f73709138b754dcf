// DSTRESS2 and DSTRESS2_LC: member-load effects on the member end forces and
// the centre moment.
#include <exception>
#include <string>
#include <utility>

#include "analysis/shared/element_loads.h"
#include "analysis/shared/engine_state.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"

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


// F: the member forces as FT031 holds them (nullptr: read from FT031);
// giveAway: F is not needed afterwards (its storage goes with FT031).
void AddLoadEffects(Rebuild what, CaseMatrix* given = nullptr, bool giveAway = false)
{
    const core::AnalysisModelRec& model = core::SolveModel;
    const SolverTables tables = BuildSolverTables(model);
    CheckElementsAndSprings(model, tables);
    FtSectionCount = model.SectionCount;
    FtLoadCaseCount = model.LoadCaseCount;
    const int cases = FtLoadCaseCount;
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

    ForEachElementLoad(model, tables,
                       [&](ElementLoadKind kind, int loadCase, int row, const LoadedElement&, EndForces f) {
                           // A temperature load has no centre-moment term; its end forces are
                           // evaluated in both variants, so that a faulty card fails both alike.
                           if (kind == ElementLoadKind::Temperature) f.Mc = 0.0;
                           Add(F, loadCase, row, f, what);
                       });

    for (int lc = 1; lc <= cases; ++lc) {
        for (int e = 1; e <= model.ElementCount; ++e) {
            const int base = 7 * (e - 1);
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

void DSTRESS2()
{
    try {
        AddLoadEffects(Rebuild::EndForcesAndCentre);
    } catch (const std::exception& e) {
        SetStageError("DSTRESS2", e.what());
    }
}

void AddMemberLoadEffects(CaseMatrix&& F)
{
    try {
        AddLoadEffects(Rebuild::EndForcesAndCentre, &F, true);
    } catch (const std::exception& e) {
        SetStageError("DSTRESS2", e.what());
    }
}

void DSTRESS2_LC()
{
    try {
        AddLoadEffects(Rebuild::CentreOnly);
    } catch (const std::exception& e) {
        SetStageError("DSTRESS2", e.what());
    }
}

void RebuildCentreMoments(CaseMatrix& F)
{
    try {
        AddLoadEffects(Rebuild::CentreOnly, &F);
    } catch (const std::exception& e) {
        SetStageError("DSTRESS2", e.what());
    }
}

}  // namespace korvel::analysis

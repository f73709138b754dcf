// A second factorization of a model's equations, in long double, for the
// corrections of a solution that the path's own factors cannot refine: where
// the stiffnesses of neighbouring members differ by more than a double can
// hold, rounding leaves the double factors of a flexible direction mostly
// noise (the paths assemble from values rounded to the 15 digits of their
// scratch files, on top). The equations are assembled in long double from the
// members' deformations (MemberDeformationStiffness) with their directions
// from the coordinates, so that a stiff member's rigid motion keeps its
// place; the unknowns are the node directions not fixed, the X of a
// same-displacement group once (none for a group held in X), and the free
// turns (LeftOutTurns) held by a tie, which changes nothing while nothing
// loads them. Held column by column in the order of the unknowns (a
// profile), and reduced by Crout's LDLᵀ.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "analysis/shared/case_matrix.h"
#include "core/model.h"
#include "platform/profile_matrix.h"

namespace korvel::analysis {

// The unknowns of the model's equations by node equation 3p − 3 + d (entry 0
// unused), numbered from 0 node by node in `order` (node positions from 1;
// empty, the node table's order): every direction not fixed, the X of a
// same-displacement group once (at its last node in that order, so that the
// columns between its nodes do not reach back to it; none for a group held
// in X); −1 where there is none. The count is the largest number plus 1.
std::vector<int> UnknownsOf(const core::AnalysisModelRec& model, std::vector<int> order = {});

class ExtendedFactors {
public:
    // The factors of `model` (its node table in the order of the equations).
    // A model fault raises KorvelError.
    explicit ExtendedFactors(const core::AnalysisModelRec& model);

    // False when the profile would not fit in memory (MaxEntries), or the
    // reduction met a pivot that is not positive.
    bool Usable() const { return m_usable; }

    // The correction for a residual by node equation (by load case and
    // equation 3p − 3 + d), in the same layout: 0 where there is no unknown
    // (fixed, held), the group's value at every node of a group.
    void Solve(const CaseMatrix& residual, CaseMatrix& correction) const;

    // The most profile entries held.
    static constexpr std::size_t MaxEntries = std::size_t{8} << 20;
    // A profile of more entries in the node table's order is taken in the
    // order of the narrowest band instead, where there is one.
    static constexpr std::size_t PreferNarrowAbove = std::size_t{1} << 18;

private:
    // The factors with the nodes in `order` (as UnknownsOf); false, and
    // none, where the profile would hold more than `most` entries.
    bool Build(const core::AnalysisModelRec& model, std::vector<int> order, std::size_t most);
    void Factor();

    int m_unknowns = 0;
    std::vector<int> m_unknownOf;  // by node equation 1..3N (entry 0 unused): 0-based unknown, −1 for none
    ProfileMatrix<long double> m_factors;  // by unknown
    bool m_usable = false;
};

struct AnalysisRun;

// Where rounding wipes out a pivot of a structure found stable, its solution
// starts from nothing with the long double factors and is refined against
// the model's own values (RefineAndTake; `free` its unknowns, `loads` its
// loads at full precision where the caller has them): the displacements of
// its `cases` load cases by load case and node equation, the error taken into the run's
// AnalysisAccuracy. Nothing, and the run's accuracy as it was, where the
// structure was not found stable, where a load acts on a turn that nothing
// holds (`loadedTurns`, by node equation: no lost pivot but a mechanism, which
// these factors would pass over as they pass over the turn), where the
// factors cannot be made, or where the error left is past refusal: the caller
// then reports the pivot.
std::optional<CaseMatrix> SolveAfreshWithExtendedFactors(AnalysisRun& run, const core::AnalysisModelRec& model, int cases,
                                                         const std::vector<bool>& free,
                                                         const std::vector<bool>& loadedTurns,
                                                         const CaseMatrix* loads = nullptr);

}  // namespace korvel::analysis

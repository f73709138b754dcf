// The fixed-end forces of the element loads (member, CMQ and temperature
// loads) in the member-force convention, and their equivalent nodal loads.
// The load vectors subtract exactly what the member-force stage adds back, on
// frames and grids alike, so reactions and member end forces balance.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/shared/case_matrix.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

// End forces on the member at its node points, in member axes, in the order of
// the member force file: N along x, Q across (grids: along W), M counter-
// clockwise (grids: the bending moment with the opposite sign), Mc the simple-
// beam centre moment.
struct EndForces {
    double Ni = 0.0, Qi = 0.0, Mi = 0.0, Nj = 0.0, Qj = 0.0, Mj = 0.0, Mc = 0.0;
};

// What an element load needs of its element.
struct LoadedElement {
    ElementEnds ends;
    int endCondI = 0;
    int endCondJ = 0;
    SectionQuantities section;
    bool grid = false;
    // End moments are formed only when the member can carry them: not both
    // ends pinned and an effective second moment that is not 0.
    bool CarriesMoments() const;
};
LoadedElement LoadedElementOf(const core::AnalysisModelRec& model, const SolverTables& tables, int row);

// Member load: CalcMemberLoadCMQ's results; Mc is its centre moment, with the
// opposite sign when the load direction runs against the member (MG 1 with
// X_J < X_I, MG 2 with Y_J < Y_I).
EndForces MemberLoadEndForces(const LoadedElement& e, const core::MemberLoadRec& load);
// CMQ load given by its fixed-end moments, centre moment and simple-beam shears.
EndForces CmqLoadEndForces(const LoadedElement& e, const core::CmqLoadRec& load);
// Temperature load: the axial force of the mean change and the end moments of
// the difference across the depth (Y1 = 0 raises KorvelError).
EndForces TemperatureLoadEndForces(const LoadedElement& e, const core::TempLoadRec& load);

// Subtracts the end forces, turned into global axes, from the load vector of
// one load case: frames U, V, θ; grids W, θx, θy (bending rotation
// φ = −s·θx + c·θy).
void SubtractEndForces(CaseMatrix& loads, int loadCase, const LoadedElement& e, const EndForces& f);

// True when a load card's case lies in 1..LoadCaseCount; cards outside are
// skipped by every stage alike.
inline bool LoadCaseInRange(const core::AnalysisModelRec& model, int loadCase)
{
    return loadCase >= 1 && loadCase <= model.LoadCaseCount;
}

// Runs the work of one load card; a failure is raised again with the card's
// kind and element number in front of its description.
template <typename Work>
void ForLoadCard(const char* kind, int elem, Work work)
{
    try {
        work();
    } catch (const KorvelError& e) {
        throw KorvelError(std::string(kind) + " 要素番号 " + NumberText(elem) + "： " + e.what());
    }
}

enum class ElementLoadKind { Member, Cmq, Temperature };

// The loaded elements of one pass over the element loads: each element is
// worked out at its first load and kept for its other loads (an element
// carries a load in many load cases).
class LoadedElements {
public:
    LoadedElements(const core::AnalysisModelRec& model, const SolverTables& tables)
        : m_model(model), m_tables(tables), m_slot(static_cast<std::size_t>(std::max(model.ElementCount, 0)) + 1, -1)
    {
    }
    // LoadedElementOf(model, tables, row), row an element's position (1 .. ElementCount).
    const LoadedElement& Of(int row)
    {
        int& slot = m_slot[static_cast<std::size_t>(row)];
        if (slot < 0) {
            m_made.push_back(LoadedElementOf(m_model, m_tables, row));
            slot = static_cast<int>(m_made.size()) - 1;
        }
        return m_made[static_cast<std::size_t>(slot)];
    }

private:
    const core::AnalysisModelRec& m_model;
    const SolverTables& m_tables;
    std::vector<int> m_slot;  // per element row: its place in m_made, -1 before its first load
    std::vector<LoadedElement> m_made;
};

// One table of element loads for ForEachElementLoad.
template <typename Load, typename Visit>
void ForEachLoadOfTable(const core::AnalysisModelRec& model, const SolverTables& tables, const std::vector<Load>& loads,
                        int count, const char* label, ElementLoadKind kind,
                        EndForces (*endForces)(const LoadedElement&, const Load&), LoadedElements& elements,
                        Visit& visit)
{
    for (int k = 1; k <= count; ++k) {
        const Load& load = loads[static_cast<std::size_t>(k)];
        const int row = tables.elementRow.Find(load.Elem);
        if (!LoadCaseInRange(model, load.LoadCase) || row == 0) continue;
        ForLoadCard(label, load.Elem, [&] {
            const LoadedElement& e = elements.Of(row);
            visit(kind, load.LoadCase, row, e, endForces(e, load));
        });
    }
}

// Goes through the element loads in the order member, CMQ, temperature loads,
// each table in card order, and hands every card whose load case lies in
// 1..LoadCaseCount and whose element exists to
// visit(kind, loadCase, row, element, endForces). A failure of a card (its
// end forces or the visit) is raised again as ForLoadCard does. The load
// vectors and the member-force stage go through the loads this one way.
template <typename Visit>
void ForEachElementLoad(const core::AnalysisModelRec& model, const SolverTables& tables, Visit visit)
{
    LoadedElements elements(model, tables);
    ForEachLoadOfTable(model, tables, model.MemberLoads, model.MemberLoadCount, "部材荷重データ",
                       ElementLoadKind::Member, &MemberLoadEndForces, elements, visit);
    ForEachLoadOfTable(model, tables, model.CmqLoads, model.CmqLoadCount, "ＣＭＱ荷重データ", ElementLoadKind::Cmq,
                       &CmqLoadEndForces, elements, visit);
    ForEachLoadOfTable(model, tables, model.TempLoads, model.TempLoadCount, "温度荷重データ",
                       ElementLoadKind::Temperature, &TemperatureLoadEndForces, elements, visit);
}

}  // namespace korvel::analysis

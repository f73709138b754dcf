// Fixed-end forces of member, CMQ and temperature loads.
#include "analysis/shared/element_loads.h"

#include "analysis/shared/member_load_cmq.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

// Turns member, CMQ and temperature loads into the forces that act at the ends of the loaded
// member, and takes those forces off the load vector. LoadedElementOf gathers an element's
// geometry, end conditions and section; the function for the kind of load then makes an EndForces
// in member axes, which SubtractEndForces turns into global axes. For CMQ and temperature loads a
// moment at a single pinned end is released here, while member loads leave that to
// CalcMemberLoadCMQ. Nothing is kept between calls.
bool PinnedAtIOnly(const LoadedElement& e) { return e.endCondI == 1 && e.endCondJ == 0; }
bool PinnedAtJOnly(const LoadedElement& e) { return e.endCondI == 0 && e.endCondJ == 1; }

}  // namespace

bool LoadedElement::CarriesMoments() const
{
    return !(endCondI == 1 && endCondJ == 1) && section.Ieff != 0.0;
}

LoadedElement LoadedElementOf(const core::AnalysisModelRec& model, const SolverTables& tables, int row)
{
    const core::ElementRec& el = model.Elements[row];
    LoadedElement e;
    e.ends = EndsOf(model, tables, row);
    e.endCondI = el.EndCondI;
    e.endCondJ = el.EndCondJ;
    e.section = SectionOf(model.Sections[tables.sectionRow.Find(el.Section)]);
    e.grid = IsGrid(model);
    return e;
}

EndForces MemberLoadEndForces(const LoadedElement& e, const core::MemberLoadRec& load)
{
    MemberLoadInput in;
    in.XI = e.ends.xI;
    in.XJ = e.ends.xJ;
    in.YI = e.ends.yI;
    in.YJ = e.ends.yJ;
    in.Length = e.ends.L;
    in.EndCondI = e.endCondI;
    in.EndCondJ = e.endCondJ;
    in.P2 = e.CarriesMoments() ? 1.0 : 0.0;
    in.LoadType = load.LoadType;
    in.P = load.P * load.K;
    in.Ly = load.Ly;
    in.MG = load.MG;
    const MemberLoadCmq m = CalcMemberLoadCMQ(in);

    const bool reversed = (load.MG == 1 && e.ends.xJ < e.ends.xI) || (load.MG == 2 && e.ends.yJ < e.ends.yI);
    EndForces f;
    f.Ni = m.Ni;
    f.Qi = m.Qi;
    f.Mi = m.Ci;
    f.Nj = m.Nj;
    f.Qj = m.Qj;
    f.Mj = m.Cj;
    f.Mc = reversed ? -m.Mo : m.Mo;
    return f;
}

EndForces CmqLoadEndForces(const LoadedElement& e, const core::CmqLoadRec& load)
{
    if (load.MG > 2) {
        throw KorvelError("ＣＭＱ荷重の座標系(MG=" + NumberText(load.MG) + ")は 0 か 1 で入力してください");
    }
    // With MG 0 the shears stay wholly across the member; otherwise the member's cosine and sine
    // split them into a part across and a part along it.
    const double c = load.MG == 0 ? 1.0 : e.ends.c;
    const double s = load.MG == 0 ? 0.0 : e.ends.s;
    // The card's end moments enter frames with the opposite sign, grids as given.
    double Mi = e.grid ? load.Ci : -load.Ci;
    double Mj = e.grid ? load.Cj : -load.Cj;
    const double Qi = -load.Qi;
    const double Qj = -load.Qj;
    if (!e.CarriesMoments()) {
        Mi = 0.0;
        Mj = 0.0;
    } else if (PinnedAtIOnly(e)) {
        Mj = Mj - 0.5 * Mi;
        Mi = 0.0;
    } else if (PinnedAtJOnly(e)) {
        Mi = Mi - 0.5 * Mj;
        Mj = 0.0;
    }
    const double moment = CheckedDivide(Mi + Mj, e.ends.L);
    EndForces f;
    f.Ni = Qi * s;
    f.Nj = Qj * s;
    f.Qi = Qi * c + moment;
    f.Qj = Qj * c - moment;
    f.Mi = Mi;
    f.Mj = Mj;
    f.Mc = load.Mo;
    return f;
}

EndForces TemperatureLoadEndForces(const LoadedElement& e, const core::TempLoadRec& load)
{
    // Y1 = 30 gives h = 0.6.
    const double h = 0.02 * load.Y1;  // distance between the two points, m (Y1 in cm)
    const double meanChange = (load.T1 + load.T2) * 0.5 - load.T0;
    const double difference = load.T1 - load.T2;
    const SectionQuantities& sq = e.section;

    EndForces f;
    if (load.J != 1) {
        f.Ni = sq.A * sq.E * load.Alpha * meanChange;
        f.Nj = -f.Ni;
    }
    // The division comes before the test of the end conditions, so Y1 = 0 raises an error even for
    // a member that carries no moments.
    double Mi = -CheckedDivide(sq.E * sq.Ieff * load.Alpha * difference, h);
    double Mj = -Mi;
    if (!e.CarriesMoments()) {
        Mi = 0.0;
        Mj = 0.0;
    } else if (PinnedAtIOnly(e)) {
        // The same release as for CMQ loads: with Mi = -Mj, Mj - 0.5 * Mi is 1.5 * Mj.
        Mj = 1.5 * Mj;
        Mi = 0.0;
    } else if (PinnedAtJOnly(e)) {
        Mi = 1.5 * Mi;
        Mj = 0.0;
    }
    f.Mi = Mi;
    f.Mj = Mj;
    f.Qi = CheckedDivide(Mi + Mj, e.ends.L);
    f.Qj = -f.Qi;
    return f;
}

void SubtractEndForces(CaseMatrix& loads, int loadCase, const LoadedElement& e, const EndForces& f)
{
    const double c = e.ends.c;
    const double s = e.ends.s;
    // Positions count from 1 and i is the node's third equation: position 4 gives i = 12 and
    // equations 10 to 12.
    const int i = 3 * e.ends.posI;
    const int j = 3 * e.ends.posJ;
    if (!e.grid) {
        loads(loadCase, i - 2) -= c * f.Ni - s * f.Qi;
        loads(loadCase, i - 1) -= s * f.Ni + c * f.Qi;
        loads(loadCase, i) -= f.Mi;
        loads(loadCase, j - 2) -= c * f.Nj - s * f.Qj;
        loads(loadCase, j - 1) -= s * f.Nj + c * f.Qj;
        loads(loadCase, j) -= f.Mj;
    } else {
        // M is the bending moment with the opposite sign: the force on φ is −M.
        loads(loadCase, i - 2) -= f.Qi;
        loads(loadCase, i - 1) -= s * f.Mi;
        // The force -M on φ has the part -c·M on θy, so subtracting it adds c·M.
        loads(loadCase, i) += c * f.Mi;
        loads(loadCase, j - 2) -= f.Qj;
        loads(loadCase, j - 1) -= s * f.Mj;
        loads(loadCase, j) += c * f.Mj;
    }
}

}  // namespace korvel::analysis

// Conversion of the model an analysis solves into the solver's units (t, t·m, t/m², m).
#include "analysis/input/units.h"

#include <array>
#include <cmath>

#include "platform/error.h"

namespace korvel::analysis {

namespace {

// SI input values (N/mm², kN, kN·m, kN/mm, kN·mm/rad) to engineering units
// (t/cm², t, t·m, t/cm, t·cm/rad), F in kN per t.
void ConvertSiInput(core::AnalysisModelRec& model, double F)
{
    for (int i = 1; i <= model.SectionCount; ++i) {
        auto& s = model.Sections[i];
        s.E = s.E / 10.0 / F;  // N/mm² to t/cm²
        s.G = s.G / 10.0 / F;
    }
    for (int i = 1; i <= model.NodalLoadCount; ++i) {
        auto& p = model.NodalLoads[i];
        p.P1 = p.P1 / F;
        p.P2 = p.P2 / F;
        p.P3 = p.P3 / F;
    }
    for (int i = 1; i <= model.MemberLoadCount; ++i) {
        auto& m = model.MemberLoads[i];
        m.P = m.P / F;
    }
    for (int i = 1; i <= model.CmqLoadCount; ++i) {
        auto& c = model.CmqLoads[i];
        c.Ci = c.Ci / F;
        c.Mo = c.Mo / F;
        c.Cj = c.Cj / F;
        c.Qi = c.Qi / F;
        c.Qj = c.Qj / F;
    }
    const int type = model.AnalysisType;
    if (type == 1 || type == 2 || type == 3) {
        for (int i = 1; i <= model.SpringCount; ++i) {
            auto& k = model.Springs[i];
            // K1 is translational on every type (kN/mm to t/cm); K2 is
            // translational in a plane frame and rotational in a grid.
            k.K1 = k.K1 * 10.0 / F;
            if (type == 3) {
                k.K2 = k.K2 / 10.0 / F;  // kN·mm/rad to t·cm/rad
            } else {
                k.K2 = k.K2 * 10.0 / F;
            }
            k.K3 = k.K3 / 10.0 / F;
        }
    }
}

// Section E, G to t/m² and P1..P4 from cm, cm², cm⁴ or mm, mm² to m, m², m⁴.
void ConvertSections(core::AnalysisModelRec& model)
{
    for (int i = 1; i <= model.SectionCount; ++i) {
        auto& s = model.Sections[i];
        s.E = s.E * 10000.0;
        s.G = s.G * 10000.0;
        switch (s.Type) {
        case 0:  // A cm², I cm⁴, As cm²
            s.P1 = s.P1 / 10000.0;
            s.P2 = s.P2 / 100000000.0;
            s.P4 = s.P4 / 10000.0;
            break;
        case 1:  // B cm, D cm, shape factor, As cm²
            s.P1 = s.P1 / 100.0;
            s.P2 = s.P2 / 100.0;
            s.P4 = s.P4 / 10000.0;
            break;
        case 2: case 3: case 5: case 6: case 9: case 10: case 11: case 12:  // steel shapes, mm
            s.P1 = s.P1 / 1000.0;
            s.P2 = s.P2 / 1000.0;
            s.P3 = s.P3 / 1000.0;
            s.P4 = s.P4 / 1000.0;
            break;
        case 4:  // pipe D mm, t mm
            s.P1 = s.P1 / 1000.0;
            s.P2 = s.P2 / 1000.0;
            break;
        case 7: case 8:  // timber B mm, D mm, shape factor, As mm²
            s.P1 = s.P1 / 1000.0;
            s.P2 = s.P2 / 1000.0;
            s.P4 = s.P4 / 1000000.0;
            break;
        default:
            break;
        }
    }
}

template <typename Rec, typename Each>
bool AllFinite(const std::vector<Rec>& array, int count, Each values)
{
    for (int i = 1; i <= count && i < static_cast<int>(array.size()); ++i) {
        for (const double v : values(array[i])) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

}  // namespace

void ConvertToSolverUnits(core::AnalysisModelRec& model, double unitFactor)
{
    if (model.InputUnits == 1) {
        if (unitFactor == 0.0) throw KorvelError("単位係数が０です");
        ConvertSiInput(model, unitFactor);
    }
    ConvertSections(model);
    if (model.AnalysisType != 2) model.SameDispCount = 0;
}

bool HasOnlyFiniteValues(const core::AnalysisModelRec& model)
{
    return std::isfinite(model.UnitFactor)
        && AllFinite(model.Nodes, model.NodeCount, [](const core::NodeRec& r) {
               return std::array{r.X, r.Y, r.RollerAngle};
           })
        && AllFinite(model.Elements, model.ElementCount, [](const core::ElementRec& r) {
               return std::array{r.Length};
           })
        && AllFinite(model.Sections, model.SectionCount, [](const core::SectionRec& r) {
               return std::array{r.P1, r.P2, r.P3, r.P4, r.Phi, r.E, r.G};
           })
        && AllFinite(model.NodalLoads, model.NodalLoadCount, [](const core::NodalLoadRec& r) {
               return std::array{r.P1, r.P2, r.P3};
           })
        && AllFinite(model.MemberLoads, model.MemberLoadCount, [](const core::MemberLoadRec& r) {
               return std::array{r.P, r.Ly, r.K};
           })
        && AllFinite(model.CmqLoads, model.CmqLoadCount, [](const core::CmqLoadRec& r) {
               return std::array{r.Ci, r.Mo, r.Cj, r.Qi, r.Qj};
           })
        && AllFinite(model.TempLoads, model.TempLoadCount, [](const core::TempLoadRec& r) {
               return std::array{r.Y1, r.T1, r.T2, r.Alpha, r.T0};
           })
        && AllFinite(model.RigidZones, model.RigidZoneCount, [](const core::RigidZoneRec& r) {
               return std::array{r.LambdaI, r.LambdaJ};
           })
        && AllFinite(model.Springs, model.SpringCount, [](const core::SpringRec& r) {
               return std::array{r.K1, r.K2, r.K3};
           })
        && AllFinite(model.ForcedDisps, model.ForcedDispCount, [](const core::ForcedDispRec& r) {
               return std::array{r.Sx, r.Sy, r.Sr};
           })
        && AllFinite(model.FrameFactors, model.FrameFactorCount, [](const core::FrameFactorRec& r) {
               return std::array{r.X1, r.X2, r.Alpha};
           });
}

}  // namespace korvel::analysis

// The analysis model record: one whole structural model with its control and
// unit data and one growable array per data keyword, and the window layer's
// instance (CurrentModel).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::core {

// Item numbers (node, element, section, rigid-zone type, group, load case) are
// 32-bit so that numbers up to 99999 never wrap; codes and flags stay 16-bit.

struct NodeRec {
    int Node = 0;
    double X = 0.0;  // m
    double Y = 0.0;  // m
    std::int16_t CodeU = 0;  // 0 free, 1 fixed, 2 spring, 4 inclined roller (grid: W)
    std::int16_t CodeV = 0;  // grid: θx
    std::int16_t CodeR = 0;  // grid: θy
    double RollerAngle = 0.0;  // degrees
};

struct ElementRec {
    int Elem = 0;
    int NodeI = 0;
    int NodeJ = 0;
    std::int16_t EndCondI = 0;  // 0 rigid, 1 pin
    std::int16_t EndCondJ = 0;
    int Section = 0;
    int RigidType = 0;  // 0: no rigid zone
    double Length = 0.0;  // m, from the end nodes' coordinates
};

struct SectionRec {
    int Section = 0;
    std::int16_t Type = 0;  // 0..12
    double P1 = 0.0, P2 = 0.0, P3 = 0.0, P4 = 0.0;
    double Phi = 0.0;  // stiffness increase factor
    double E = 0.0;    // t/cm² (SI input: N/mm²)
    double G = 0.0;    // t/cm² (SI input: N/mm²); 0: shear deformation ignored
    std::string TimberSectionName;
    std::string SpeciesName;
};

struct NodalLoadRec {
    int LoadCase = 0;
    int Node = 0;
    double P1 = 0.0;  // FX, t (grid: FZ)
    double P2 = 0.0;  // FY, t (grid: MX, t·m)
    double P3 = 0.0;  // MZ, t·m (grid: MY, t·m)
};

struct MemberLoadRec {
    int LoadCase = 0;
    int Elem = 0;
    double P = 0.0;  // t or t/m by load type
    std::int16_t LoadType = 0;
    double Ly = 0.0;
    double K = 0.0;  // multiplier; 0 on the line is stored as 1.0
    std::int16_t MG = 0;  // 0 member axes, 1 global vertical, 2 global horizontal
};

struct CmqLoadRec {
    int LoadCase = 0;
    int Elem = 0;
    double Ci = 0.0;  // t·m
    double Mo = 0.0;  // t·m
    double Cj = 0.0;  // t·m
    double Qi = 0.0;  // t
    double Qj = 0.0;  // t
    std::int16_t MG = 0;  // 0 member axes, 1 global axes
};

struct TempLoadRec {
    int LoadCase = 0;
    int Elem = 0;
    double Y1 = 0.0;     // cm
    double T1 = 0.0;     // °C
    double T2 = 0.0;     // °C
    double Alpha = 0.0;  // 1/°C
    double T0 = 0.0;     // °C
    std::int16_t J = 0;  // 0 axial force considered, 1 not considered
};

struct RigidZoneRec {
    int RigidType = 0;
    double LambdaI = 0.0;
    double LambdaJ = 0.0;
};

struct SpringRec {
    int Node = 0;
    double K1 = 0.0;  // t/cm (grid Kz t/cm)
    double K2 = 0.0;  // t/cm (grid Kθx t·cm/rad)
    double K3 = 0.0;  // t·cm/rad (grid Kθy t·cm/rad)
};

struct ForcedDispRec {
    int LoadCase = 0;
    int Node = 0;
    double Sx = 0.0;  // cm
    double Sy = 0.0;  // cm
    double Sr = 0.0;  // rad
};

constexpr int MaxGroupNodes = 100;

struct SameDispGroupRec {
    int Group = 0;
    int NodeCount = 0;
    std::array<int, MaxGroupNodes + 1> Nodes{};  // 1..NodeCount used
};

struct FrameFactorRec {
    double X1 = 0.0;  // m
    double X2 = 0.0;  // m
    double Alpha = 0.0;
};

// Every array holds entry 0 unused (all zero) and entries 1..count in file
// order; an array may be longer than its count and readers loop to the count.
struct AnalysisModelRec {
    std::string Title;
    std::string Subtitle;
    std::int16_t AnalysisType = 0;  // 1 plane frame, 2 with same-displacement groups, 3 plane grid
    int LoadCaseCount = 0;
    std::int16_t InputListFlag = 0;
    std::int16_t InclinedRollerFlag = 0;
    std::int16_t InputUnits = 0;   // 0 engineering, 1 SI
    std::int16_t OutputUnits = 0;  // 0 engineering, 1 SI
    double UnitFactor = 9.80665;   // kN per t
    std::int16_t SmallForceUnit = 0;

    int NodeCount = 0;
    int ElementCount = 0;
    int SectionCount = 0;
    int NodalLoadCount = 0;
    int MemberLoadCount = 0;
    int CmqLoadCount = 0;
    int TempLoadCount = 0;
    int RigidZoneCount = 0;
    int SpringCount = 0;
    int ForcedDispCount = 0;
    int SameDispCount = 0;
    int FrameFactorCount = 0;

    std::vector<NodeRec> Nodes{1};
    std::vector<ElementRec> Elements{1};
    std::vector<SectionRec> Sections{1};
    std::vector<NodalLoadRec> NodalLoads{1};
    std::vector<MemberLoadRec> MemberLoads{1};
    std::vector<CmqLoadRec> CmqLoads{1};
    std::vector<TempLoadRec> TempLoads{1};
    std::vector<RigidZoneRec> RigidZones{1};
    std::vector<SpringRec> Springs{1};
    std::vector<ForcedDispRec> ForcedDisps{1};
    std::vector<SameDispGroupRec> SameDispGroups{1};
    std::vector<FrameFactorRec> FrameFactors{1};
};

// Capacity of CurrentModel's arrays after a read or a new model.
constexpr int NodeCapacity = 5000;
constexpr int ElementCapacity = 5000;
constexpr int ItemCapacity = 1000;

// Enlarges Nodes and Elements to 0..5000 and every other array to 0..1000,
// keeping the entries present (an array already larger is left as it is);
// the counts do not change.
void EnlargeToCapacity(AnalysisModelRec& model);

// Appends a zeroed entry: the count rises by one and the array grows to
// 0..count when it is shorter. Returns the new entry.
template <typename Rec>
Rec& GrowByOne(std::vector<Rec>& array, int& count)
{
    ++count;
    if (static_cast<int>(array.size()) < count + 1) array.resize(count + 1);
    array[count] = Rec{};
    return array[count];
}

// The window layer's model, at full capacity: the one the forms, the menus
// and the drawing read and edit.
inline AnalysisModelRec CurrentModel;

// Makes `model` (as read from a model file, in its own units) the window
// layer's model: CurrentModel becomes a copy at full capacity, and the
// lookups forget the model before.
void MakeCurrentModel(const AnalysisModelRec& model);

}  // namespace korvel::core

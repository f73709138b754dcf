// The design forces of a steel member under every load combination, the
// moments and shears at the beam joints, the member force table and the
// combined-force listing KUMI. The member check and the listing form the
// forces by the same routine, so the listing shows what the check uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "design/steel/steel_records.h"

namespace korvel::steel {

// Components of a row of CombinedForces.
enum ForceComponent : int {
    kMi = 1,   // moment at the I-end face
    kMc = 2,   // moment at the centre
    kMj = 3,   // moment at the J-end face
    kNj = 4,   // axial force at the J end (columns)
    kQi = 5,   // shear at the I end
    kQj = 6,   // shear at the J end
    kMyi = 7,  // orthogonal moment at the I end (columns)
    kMyc = 8,  // orthogonal moment at the centre (always 0)
    kMyj = 9,  // orthogonal moment at the J end (columns)
    kNi = 10,  // axial force at the I end (columns)
};

struct DesignForces {
    // (combination 0..NEND, component 0..10), t and t·m; row and column 0 are 0.
    Table2<double> CombinedForces;
    // The end moments of each combination without the face correction
    // (0..NEND), t·m: the moment diagram's ends between the faces.
    std::vector<double> NodeMi;
    std::vector<double> NodeMj;
};

// Forms the design forces of the member: per combination the factored sum of
// the load cases' forces, end moments at the faces where the load case's face
// flag is 1, axial forces (typed ones where IsN is 1) and orthogonal moments
// (where IsMy is not 0) for columns only. A force entry equal to
// BlankCaseValue counts as 0; typed axial forces and orthogonal moments are
// divided by the model's UnitFactor under SI output. A record shorter than
// NLoad or NEND raises KorvelError 9.
DesignForces CombineMemberForces(const core::ModelUnits& model, const SteelCondRec& cond,
                                 const SteelMemberRec& member);

// The moment at distance x (m) from the I end of the parabola through A at
// the I end, -B at the centre and -D at the J end of a member of length ZL; a
// centre within 0.01 of the chord gives the straight line.
double MomentParabola(double A, double B, double D, double ZL, double x);

// Moments and shears at the joints at GAS1 from the I end and GAS2 from the
// J end, per combination (0..NEND; entry 0 is 0).
struct JointForces {
    std::vector<double> jMi, jMj, jQi, jQj;
};

// Zeros for every combination.
JointForces NoJointForces(int nEnd);
// The joint forces of a beam of length ZL (m) from its design forces.
JointForces JointForcesOf(const DesignForces& forces, double ZL, double GAS1, double GAS2);

// The member force table: the boxed element number with the member kind, the
// combination header and one line per force, ten combinations to a block
// (the rest on a second block). nEnd is the number of combinations; forces
// and moments in the output unit of the designed model.
struct MemberForceTable {
    std::int32_t ElemNo = 0;
    std::int16_t ISS = 0;
    std::int16_t IsMy = 0;
    std::int16_t CHUU = 0;
    std::int16_t NN = 0;
};
std::vector<std::string> MemberForceLines(const core::ModelUnits& model, int nEnd, const MemberForceTable& member,
                                          const Table2<double>& combinedForces, const JointForces& joints);
// The first force of the table (combinations 1..nEnd, as the table shows it)
// that is no number or whose magnitude reaches the design value limit, as an
// error block's detail: "Ni CASE1 = -1E+20"; nothing when every force holds.
std::optional<std::string> FirstForceBeyondLimit(int nEnd, const MemberForceTable& member,
                                                 const Table2<double>& combinedForces, const JointForces& joints);
// Appends the table to the listing, for nEnd combinations.
void PrintMemberForces(const std::string& path, const core::ModelUnits& model, int nEnd,
                       const MemberForceTable& member, const Table2<double>& combinedForces,
                       const JointForces& joints);

// Forms the member's design forces and appends its force table to the
// listing, with the joint rows of a three-position H beam computed (0 where
// the member length is not positive); a member with a force beyond the limit
// gets the error block of the design listings instead of its table.
void CombineSteelMemberForces(const std::string& path, const core::ModelUnits& model, const SteelCondRec& cond,
                              const SteelMemberRec& member);

// Rebuilds KUMI in the analysis work folder: the load-combination table and
// the force table of every member row of the design not skipped.
void PrintSteelCombinedForces(const SteelDesign& design);

}  // namespace korvel::steel

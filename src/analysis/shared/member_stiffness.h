// The local stiffness of one frame or grid member (rigid zones, shear
// deformation, pinned ends, the stiffness factor) and its turn into global axes.
// Pure functions of the member quantities; no model access, no state.
#pragma once

namespace korvel::analysis {

// A symmetric 6 x 6 table indexed from 1 as the formulas are written: k(1,1) ... k(6,6).
struct Matrix6 {
    double v[6][6] = {};
    double& operator()(int r, int c) { return v[r - 1][c - 1]; }
    double operator()(int r, int c) const { return v[r - 1][c - 1]; }
};

// What the member stiffness needs of one element, in solver units (m, t, t/m²).
struct MemberQuantities {
    bool grid = false;      // plane grid (AnalysisType 3), else plane frame
    double L = 0.0;         // node-to-node length, m
    double c = 0.0;         // (X_J - X_I) / L
    double s = 0.0;         // (Y_J - Y_I) / L
    double E = 0.0;         // t/m²
    double G = 0.0;         // t/m²; 0 switches shear deformation off
    double A = 0.0;         // area, m²
    double As = 0.0;        // shear area, m²
    double kappa = 1.0;     // shear coefficient κ
    double I = 0.0;         // effective second moment I' (I x Phi for section types 1 and up), m⁴
    double lambdaI = 0.0;   // rigid-zone lengths as fractions of L
    double lambdaJ = 0.0;
    int endCondI = 0;       // 0 rigidly connected, 1 pinned
    int endCondJ = 0;
};

// The part of a member between its rigid zones, as a fraction of its length:
// μ = 1 − λi − λj.
double RigidZoneClearLength(double lambdaI, double lambdaJ);
// The shortest such part that is a member to bend (a thousandth of it, the
// length within which the external solver's deck puts a cut on the nearest
// node): a shorter one is refused as input.
inline constexpr double ShortestClearLength = 1e-3;

// End-rotation flexibilities times 6EI/L of the member with rigid zones at
// its ends (where they leave less than half of it, worked out from that part
// without the cancellation of the textbook cubes).
struct EndFlexibilities {
    double b = 0.0;  // at I
    double a = 0.0;  // coupling
    double f = 0.0;  // at J
};
EndFlexibilities EndRotationFlexibilities(double lambdaI, double lambdaJ);

// The shear term β = 6·EI·κ·(1 − λi − λj) / (L²·G·As); 0 when G or As is not positive.
double ShearTerm(const MemberQuantities& q);

// End stiffness coefficients: without rigid zones and shear kii = kjj = 2, kij = 1.
struct EndStiffness {
    double kii = 0.0;
    double kjj = 0.0;
    double kij = 0.0;
};
EndStiffness EndRotationStiffness(const MemberQuantities& q);

// The member's stiffness against its deformations, in long double from the
// same formulas as MemberStiffness: the axial force is `axial` times the
// elongation (frames; 0 on grids), the end moments are
//     M_I = ii·a_I + ij·a_J,   M_J = ij·a_I + jj·a_J
// with a_I, a_J the end rotations less the chord rotation (all 0 for a
// member without bending; a pinned end has 0 in its row and column). The
// end shear is (M_I + M_J) / L. Applied to k·u it gives the same end forces
// as MemberStiffness, and a rigid motion of the member none, whatever the
// rounding of the coefficients.
struct MemberDeformationStiffness {
    long double axial = 0;
    long double ii = 0, ij = 0, jj = 0;
};
MemberDeformationStiffness DeformationStiffness(const MemberQuantities& q);

// The local stiffness k in member axes. Frame degrees of freedom u_I, v_I, θ_I,
// u_J, v_J, θ_J; grid w_I, φ_I, w_J, φ_J in rows and columns 1 to 4. A division
// by zero (L = 0, a singular flexibility) raises KorvelError.
Matrix6 MemberStiffness(const MemberQuantities& q);

// k turned into global axes: frame U, V, θ at I then J (u = c·U + s·V,
// v = −s·U + c·V); grid W, θx, θy at I then J (w = W, φ = −s·θx + c·θy).
Matrix6 FrameToGlobal(const Matrix6& k, double c, double s);
Matrix6 GridToGlobal(const Matrix6& k, double c, double s);
Matrix6 ToGlobal(const Matrix6& k, const MemberQuantities& q);

}  // namespace korvel::analysis

// One beam of the deck in its plane: the local stiffness with shear
// deformation, the condensation of released end components together with the
// fixed-end forces, and the turn between local and plane axes. Each works in
// double (the solution) or long double (the measurement of its accuracy),
// with the same operations in the same order.
#pragma once

#include <array>

namespace korvel::solver {

// Plane degrees of freedom of a node: translation along deck X, along deck Z,
// and the rotation θ counter-clockwise in the X-Z plane seen with X to the
// right and Z up (θ = -RY).
// Local in-plane degrees of freedom of a beam, in this order: u_I (along the
// member), v_I (across it, a quarter turn counter-clockwise from u), θ_I,
// u_J, v_J, θ_J.
template <typename T>
using Matrix6T = std::array<std::array<T, 6>, 6>;
template <typename T>
using Vector6T = std::array<T, 6>;
using Matrix6 = Matrix6T<double>;
using Vector6 = Vector6T<double>;

template <typename T>
struct BeamPropertiesT {
    T E = 0;   // Young's modulus
    T G = 0;   // shear modulus; 0: no shear deformation
    T A = 0;   // area
    T As = 0;  // shear area in the plane; 0: no shear deformation
    T I = 0;   // second moment for bending in the plane
    T L = 0;   // length, above 0
};
using BeamProperties = BeamPropertiesT<double>;

// The local stiffness (Timoshenko beam): EA/L, and with φ = 12EI/(G·As·L²)
// the bending terms 12EI/((1+φ)L³), 6EI/((1+φ)L²), (4+φ)EI/((1+φ)L),
// (2−φ)EI/((1+φ)L).
template <typename T>
Matrix6T<T> LocalStiffness(const BeamPropertiesT<T>& p);
inline Matrix6 LocalStiffness(const BeamProperties& p) { return LocalStiffness<double>(p); }

// Removes the released local components from the beam by static
// condensation: the stiffness and the fixed-end forces of the other
// components take up what the released ones carried, and the released rows,
// columns and forces become 0. A released component that has no stiffness of
// its own keeps none.
template <typename T>
void CondenseReleases(Matrix6T<T>& k, Vector6T<T>& fixedEnd, const std::array<bool, 6>& released);

// The turn from the plane's node components (X, Z, θ at I, then at J) to the
// local ones: u = c·X + s·Z, v = −s·X + c·Z, θ = θ.
template <typename T>
Vector6T<T> ToLocal(const Vector6T<T>& plane, T c, T s);
// The reverse turn of end forces: local to the plane's X, Z, θ.
template <typename T>
Vector6T<T> ToPlane(const Vector6T<T>& local, T c, T s);
// kᵀ turned into the plane's axes: Tᵀ k T.
template <typename T>
Matrix6T<T> StiffnessToPlane(const Matrix6T<T>& k, T c, T s);

}  // namespace korvel::solver

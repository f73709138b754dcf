// Fixed-end forces of one member load (load types 0 to 18, directions MG 0/1/2)
// on one element: CalcMemberLoadCMQ. A pure computation.
#pragma once

namespace korvel::analysis {

// What the routine reads (its inputs after the seven outputs), in solver units.
struct MemberLoadInput {
    double XI = 0.0, XJ = 0.0, YI = 0.0, YJ = 0.0;  // end node coordinates, m
    double Length = 0.0;                              // element length L, m
    int EndCondI = 0;                                 // 0 rigid, 1 pinned
    int EndCondJ = 0;
    double P2 = 0.0;     // non-zero when the member can carry end moments
    int LoadType = 0;    // a member-load kind, 0..18 (core/member_load_kinds.h)
    double P = 0.0;      // load value times the card's multiplier K
    double Ly = 0.0;     // length or position value a, m
    int MG = 0;          // 0 member axes (also below 0), 1 global vertical, 2 global horizontal
};

// The seven results, in member axes with the end releases applied: end moments
// counter-clockwise positive, Mo the simple-beam centre moment (bottom fibre in
// tension positive), Qi/Qj across and Ni/Nj along the member.
struct MemberLoadCmq {
    double Ci = 0.0, Cj = 0.0, Mo = 0.0, Qi = 0.0, Qj = 0.0, Ni = 0.0, Nj = 0.0;
};

// Raises KorvelError for an MG above 2 (no loaded length) and for a division
// by zero (a loaded length of 0 in the formulas that divide by it).
MemberLoadCmq CalcMemberLoadCMQ(const MemberLoadInput& in);

}  // namespace korvel::analysis

// The input deck as anaKorvel reads it: nodes with six restraint codes,
// materials, section sets, fixed-end sets and beams of the beam group (type
// 2), boundary elements of the boundary group (type 7), and nodal loads, all
// in fixed columns. A deck may hold several load cases of one structure (the
// control card's count): the fixed-end sets then come in one block per case,
// the beams numbering those of the first block (set s of case k is set
// s + (k − 1) × the block's size), and each nodal load names its case.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace korvel::solver {

// Local axes of a beam: 1 from node I to node J, 2 = -Y of the deck (normal
// to the deck's X-Z plane), 3 = 1 x 2. Components of forces and moments at an
// end: 1 force along 1, 2 along 2, 3 along 3, 4 moment about 1, 5 about 2,
// 6 about 3.

// Every real value of a deck is kept in double (read from its text) for the
// solution and, as T = long double, as exactly as the program that wrote the
// deck knew it (from the companion of exact values, see ExactValues) for the
// measurement of the solution's accuracy.
template <typename T>
struct DeckNodeT {
    std::array<int, 6> restraint{};  // X, Y, Z, RX, RY, RZ: 1 fixed, 0 free
    T x = 0, y = 0, z = 0;
};

template <typename T>
struct MaterialT {
    T E = 0;
    T nu = 0;
};

template <typename T>
struct SectionSetT {
    T ax = 0;  // axial area
    T a2 = 0;  // shear area along local 2
    T a3 = 0;  // shear area along local 3 (in the plane); 0: no shear deformation
    T j = 0;   // torsion constant
    T i2 = 0;  // second moment about local 2 (bending in the plane)
    T i3 = 0;  // second moment about local 3
};

// Fixed-end forces on the member, components 1..6 at end I (index 0..5) and
// at end J (6..11), in local axes.
template <typename T>
struct FixedEndSetT {
    std::array<T, 12> f{};
};

struct Beam {
    int nodeI = 0, nodeJ = 0;  // deck nodes, from 1
    int material = 0;          // from 1
    int section = 0;           // from 1
    int fixedEndSet = 0;       // 0 for none
    std::array<bool, 12> released{};  // components 1..6 at I, then at J
};

template <typename T>
struct BoundaryT {
    int node = 0;
    int dispCode = 0;      // 1: translation along the direction constrained
    int rotCode = 0;       // 1: rotation about the direction constrained
    T disp = 0;            // prescribed translation along the direction
    T rot = 0;             // prescribed rotation about the direction
    T stiffness = 0;       // 0: rigid support; above 0: spring
    std::array<T, 3> dir{};  // deck X, Y, Z
};

// A real field of the deck whose exact value differs from what its text
// reads: where it belongs and the value.
struct ExactField {
    enum class Kind { NodeCoordinate, Material, Section, FixedEnd, Boundary, Load };
    Kind kind = Kind::NodeCoordinate;
    int item = 0;       // node, material, section set, fixed-end set, boundary element, load node: from 0
    int component = 0;  // node x, y, z; E, ν; ax .. i3; f[0..11]; disp, rot, stiffness, dir[0..2]; load 0..5
    long double value = 0;
    double read = 0;  // what its text reads (two load cards on one node add)
};

// The loads of one load case of a deck: the nodal loads per node, the
// fixed-end sets as the beams number them, and the fields among them whose
// exact values the companion gave.
template <typename T>
struct DeckCaseT {
    std::vector<FixedEndSetT<T>> fixedEndSets;
    std::vector<std::array<T, 6>> loads;
    std::vector<ExactField> exact;
};

template <typename T>
struct DeckT {
    std::vector<DeckNodeT<T>> nodes;        // deck node n at index n - 1
    std::vector<MaterialT<T>> materials;
    std::vector<SectionSetT<T>> sections;
    std::vector<FixedEndSetT<T>> fixedEndSets;
    std::vector<Beam> beams;
    std::vector<BoundaryT<T>> boundaries;
    std::vector<std::array<T, 6>> loads;  // per node: FX, FY, FZ, MX, MY, MZ
    // Deck nodes 1 .. ownNodes are the structure's own nodes (the others were
    // added on its members); 0 when the deck does not say.
    int ownNodes = 0;
    // The fields whose exact values the companion gave (read decks only).
    std::vector<ExactField> exact;
    // A deck of several load cases: `fixedEndSets`, `loads` and the load and
    // fixed-end fields of `exact` are the first case's; the others follow
    // here, case 2 first (SwapDeckCase puts one in the first's place).
    std::vector<DeckCaseT<T>> moreCases;

    int Cases() const { return 1 + static_cast<int>(moreCases.size()); }
};

using DeckNode = DeckNodeT<double>;
using Material = MaterialT<double>;
using SectionSet = SectionSetT<double>;
using FixedEndSet = FixedEndSetT<double>;
using Boundary = BoundaryT<double>;
using Deck = DeckT<double>;
using ExactDeck = DeckT<long double>;

// The deck's values in long double with the exact fields in their places.
ExactDeck ExactValuesOf(const Deck& deck);
// The loads and fixed-end sets of `exact` made those of the case `deck` holds
// in their place, with the exact values of `fields` (the case's) in theirs.
void ExactCaseValuesOf(const Deck& deck, const std::vector<ExactField>& fields, ExactDeck& exact);

// Exchanges the loads and fixed-end sets of the case the deck holds in place
// (the first, as read) with those of case `c` (2 ..) among its further
// cases: after the exchange the deck holds case c in place, and a second
// exchange with the same case puts the first back. `exact` stays as read.
void SwapDeckCase(Deck& deck, int c);
// The exact load and fixed-end fields of case `c` (1 ..) of a deck as read.
std::vector<ExactField> CaseExactFields(const Deck& deck, int c);

// A deck that cannot be read: the message names the line.
class DeckError : public KorvelError {
public:
    using KorvelError::KorvelError;
};

// The largest count a deck gives (a 5-column integer).
constexpr int MaxDeckCount = 99999;

struct ExactValues;

// Reads the deck's lines (UTF-8, as read from the CP932 file). A count above
// MaxDeckCount, or more nodes than the deck has cards, raises DeckError
// before anything is allocated for them.
Deck ReadDeck(const std::vector<std::string>& lines);
// The same on views of the lines (those of the deck file read whole), with
// the companion of exact values when there is one: it counts only when it
// was written for exactly these lines (its fingerprint), and each of its
// values only where it rounds to the text of its field; else the deck stands
// as it reads.
Deck ReadDeck(const std::vector<std::string_view>& lines, const ExactValues* companion = nullptr);

}  // namespace korvel::solver

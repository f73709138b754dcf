// The input deck as anaKorvel reads it: nodes with six restraint codes,
// materials, section sets, fixed-end sets and beams of the beam group (type
// 2), boundary elements of the boundary group (type 7), and nodal loads of
// the one load case, all in fixed columns.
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

struct DeckNode {
    std::array<int, 6> restraint{};  // X, Y, Z, RX, RY, RZ: 1 fixed, 0 free
    double x = 0.0, y = 0.0, z = 0.0;
};

struct Material {
    double E = 0.0;
    double nu = 0.0;
};

struct SectionSet {
    double ax = 0.0;  // axial area
    double a2 = 0.0;  // shear area along local 2
    double a3 = 0.0;  // shear area along local 3 (in the plane); 0: no shear deformation
    double j = 0.0;   // torsion constant
    double i2 = 0.0;  // second moment about local 2 (bending in the plane)
    double i3 = 0.0;  // second moment about local 3
};

// Fixed-end forces on the member, components 1..6 at end I (index 0..5) and
// at end J (6..11), in local axes.
struct FixedEndSet {
    std::array<double, 12> f{};
};

struct Beam {
    int nodeI = 0, nodeJ = 0;  // deck nodes, from 1
    int material = 0;          // from 1
    int section = 0;           // from 1
    int fixedEndSet = 0;       // 0 for none
    std::array<bool, 12> released{};  // components 1..6 at I, then at J
};

struct Boundary {
    int node = 0;
    int dispCode = 0;      // 1: translation along the direction constrained
    int rotCode = 0;       // 1: rotation about the direction constrained
    double disp = 0.0;     // prescribed translation along the direction
    double rot = 0.0;      // prescribed rotation about the direction
    double stiffness = 0.0;  // 0: rigid support; above 0: spring
    std::array<double, 3> dir{};  // deck X, Y, Z
};

struct Deck {
    std::vector<DeckNode> nodes;            // deck node n at index n - 1
    std::vector<Material> materials;
    std::vector<SectionSet> sections;
    std::vector<FixedEndSet> fixedEndSets;
    std::vector<Beam> beams;
    std::vector<Boundary> boundaries;
    std::vector<std::array<double, 6>> loads;  // per node: FX, FY, FZ, MX, MY, MZ
};

// A deck that cannot be read: the message names the line.
class DeckError : public KorvelError {
public:
    using KorvelError::KorvelError;
};

// The largest count a deck gives (a 5-column integer).
constexpr int MaxDeckCount = 99999;

// Reads the deck's lines (UTF-8, as read from the CP932 file). A count above
// MaxDeckCount, or more nodes than the deck has cards, raises DeckError
// before anything is allocated for them.
Deck ReadDeck(const std::vector<std::string>& lines);
// The same on views of the lines (those of the deck file read whole).
Deck ReadDeck(const std::vector<std::string_view>& lines);

}  // namespace korvel::solver

// Decks for the solver tests, built as records (nodes held in Y, RX and RZ),
// and the cards of decks written as text.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "solver/deck_reader.h"

namespace korvel::solver::testing {

// A card with texts placed at 1-based columns.
inline std::string Card(const std::vector<std::pair<int, std::string>>& fields, int width = 80)
{
    std::string line(static_cast<std::size_t>(width), ' ');
    for (const auto& [column, text] : fields) {
        if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
        line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    }
    return line;
}

class DeckBuilder {
public:
    // A node at (x, z); fixX, fixZ, fixRY restrain the in-plane directions.
    DeckBuilder& Node(double x, double z, bool fixX = false, bool fixZ = false, bool fixRY = false)
    {
        DeckNode n;
        n.restraint = {fixX ? 1 : 0, 1, fixZ ? 1 : 0, 1, fixRY ? 1 : 0, 1};
        n.x = x;
        n.z = z;
        d.nodes.push_back(n);
        d.loads.push_back({});
        return *this;
    }
    DeckBuilder& Material(double E, double nu = 0.5)
    {
        d.materials.push_back({E, nu});
        return *this;
    }
    // A section set with area A, in-plane shear area As and inertia I.
    DeckBuilder& Section(double A, double I, double As = 0.0)
    {
        d.sections.push_back({A, A, As, I, I, I});
        return *this;
    }
    // Fixed-end forces in the deck's local components: N, −Q, M at each end.
    DeckBuilder& FixedEnd(double NI, double QI, double MI, double NJ, double QJ, double MJ)
    {
        FixedEndSet s;
        s.f = {NI, 0, -QI, 0, MI, 0, NJ, 0, -QJ, 0, MJ, 0};
        d.fixedEndSets.push_back(s);
        return *this;
    }
    DeckBuilder& Beam(int i, int j, int material = 1, int section = 1, int set = 0, bool pinI = false,
                      bool pinJ = false)
    {
        solver::Beam b;
        b.nodeI = i;
        b.nodeJ = j;
        b.material = material;
        b.section = section;
        b.fixedEndSet = set;
        b.released[4] = pinI;
        b.released[10] = pinJ;
        d.beams.push_back(b);
        return *this;
    }
    DeckBuilder& Boundary(int node, double dx, double dy, double dz, double disp = 0.0, double rot = 0.0,
                          double stiffness = 0.0)
    {
        d.boundaries.push_back({node, 1, 1, disp, rot, stiffness, {dx, dy, dz}});
        return *this;
    }
    // FX, FZ and MY (about deck Y: the model's moment with the opposite sign).
    DeckBuilder& Load(int node, double fx, double fz, double my)
    {
        d.loads[node - 1][0] += fx;
        d.loads[node - 1][2] += fz;
        d.loads[node - 1][4] += my;
        return *this;
    }
    const Deck& Get() const { return d; }

private:
    Deck d;
};

}  // namespace korvel::solver::testing

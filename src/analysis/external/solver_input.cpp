// The external solver's input deck.
#include "analysis/external/solver_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "analysis/external/deck_card.h"
#include "analysis/external/deck_loads.h"
#include "analysis/external/deck_pieces.h"
#include "analysis/external/deck_tables.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/roller_direction.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "solver/deck_companion.h"

namespace korvel::analysis {

namespace {

// The rigid material and section that rigid zones and links are made of.
constexpr double RigidE = 7e12;    // t/m²
constexpr double RigidNu = 0.3;
constexpr double RigidA = 0.25;    // m²
constexpr double RigidI = 0.0052;  // m⁴

constexpr const char* ControlCardRemark = "%力（質量)単位系=2長さ単位系=0";

void CheckModel(const core::AnalysisModelRec& model)
{
    if (model.AnalysisType == 3) {
        throw KorvelError("平面格子梁モデルは外部ソルバーで解析できません");
    }
    CheckElementsAndSprings(model, BuildSolverTables(model));
}

void BuildNodes(const core::AnalysisModelRec& model, DeckTables& deck)
{
    for (int i = 1; i <= model.NodeCount; ++i) {
        DeckNodeRec& n = AppendDeckEntry(deck.DeckNodes, deck.DeckNodeCount);
        n.Seq = i;
        n.Node = model.Nodes[i].Node;
        n.X = model.Nodes[i].X;
        n.Y = model.Nodes[i].Y;
        n.ExactX = n.X;
        n.ExactY = n.Y;
    }
}

double FactorOfCard(const core::AnalysisModelRec& model, int k) { return k == 0 ? 1.0 : model.FrameFactors[k].Alpha; }

void BuildMaterials(const core::AnalysisModelRec& model, DeckTables& deck)
{
    for (int k = 0; k <= model.FrameFactorCount; ++k) {
        for (int s = 1; s <= model.SectionCount; ++s) {
            const core::SectionRec& section = model.Sections[s];
            DeckMaterialRec& m = AppendDeckEntry(deck.DeckMaterials, deck.DeckMaterialCount);
            m.No = deck.DeckMaterialCount;
            m.Section = section.Section;
            m.E = k == 0 ? section.E : section.E * FactorOfCard(model, k);
            if (section.G == 0.0) {
                m.Nu = 0.5;
            } else {
                m.Nu = section.E / section.G / 2 - 1;
                if (m.Nu < -1) m.Nu = -0.5;
            }
        }
    }
    DeckMaterialRec& rigid = AppendDeckEntry(deck.DeckMaterials, deck.DeckMaterialCount);
    rigid.No = deck.DeckMaterialCount;
    rigid.Section = 0;
    rigid.E = RigidE;
    rigid.Nu = RigidNu;
}

void BuildSectionSets(const core::AnalysisModelRec& model, DeckTables& deck)
{
    std::vector<DeckSectionRec> block0(static_cast<std::size_t>(model.SectionCount) + 1);
    for (int s = 1; s <= model.SectionCount; ++s) {
        const core::SectionRec& section = model.Sections[s];
        const SectionQuantities q = SectionOf(section);
        DeckSectionRec& set = block0[s];
        set.Section = section.Section;
        set.A = q.A;
        set.As = section.G == 0.0 ? 0.0 : q.As;
        // The bending inertia with the stiffness factor, as the built-in
        // solver takes it: 0 (no bending) for a section without inertia and
        // for a factor of 0.
        set.I = q.I > 0.0 ? q.Ieff : 0.0;
    }
    for (int k = 0; k <= model.FrameFactorCount; ++k) {
        const double alpha = FactorOfCard(model, k);
        for (int s = 1; s <= model.SectionCount; ++s) {
            DeckSectionRec& set = AppendDeckEntry(deck.DeckSections, deck.DeckSectionCount);
            set = block0[s];
            set.No = deck.DeckSectionCount;
            if (k >= 1) {
                set.A *= alpha;
                set.As *= alpha;
                set.I *= alpha;
            }
        }
    }
    DeckSectionRec& rigid = AppendDeckEntry(deck.DeckSections, deck.DeckSectionCount);
    rigid.No = deck.DeckSectionCount;
    rigid.Section = 0;
    rigid.A = RigidA;
    rigid.As = 0.0;
    rigid.I = RigidI;
}

// The two fixed-end sets of a member's end forces (the I end's, then the J
// end's), scaled by its frame factor.
std::array<DeckFixedEndRec, 2> FixedEndPair(const EndForces& f, double alpha)
{
    std::array<DeckFixedEndRec, 2> pair{};
    pair[0].NI = f.Ni * alpha;
    pair[0].QI = -f.Qi * alpha;
    pair[0].MI = f.Mi * alpha;
    pair[1].NJ = f.Nj * alpha;
    pair[1].QJ = -f.Qj * alpha;
    pair[1].MJ = f.Mj * alpha;
    return pair;
}

// The elements, and the fixed-end sets of the deck's cases in their blocks:
// a member loaded in any case gets its pair of sets in every block, in
// member order.
void BuildElements(const core::AnalysisModelRec& model, const std::vector<int>& loadCases, DeckTables& deck)
{
    std::vector<DeckLoadCards> cards;
    cards.reserve(loadCases.size());
    for (const int loadCase : loadCases) cards.push_back(IndexDeckLoadCards(model, loadCase));
    // Per block (deck case), the pairs of sets in member order.
    std::vector<std::vector<std::array<DeckFixedEndRec, 2>>> blocks(loadCases.size());
    for (auto& block : blocks) block.reserve(static_cast<std::size_t>(std::max(model.ElementCount, 0)));
    std::vector<EndForces> forces(loadCases.size());
    for (int i = 1; i <= model.ElementCount; ++i) {
        const core::ElementRec& el = model.Elements[i];
        int k = 0;
        const double alpha = ElementFrameFactor(i, cards.front().nodes, k);

        bool loaded = false;
        for (std::size_t c = 0; c < loadCases.size(); ++c) {
            if (ElementDeckLoads(el.Elem, model, deck, forces[c], cards[c]) == 1) loaded = true;
        }
        int fixedEndSet = 0;
        if (loaded) {
            fixedEndSet = 2 * static_cast<int>(blocks.front().size()) + 1;
            for (std::size_t c = 0; c < loadCases.size(); ++c) blocks[c].push_back(FixedEndPair(forces[c], alpha));
        }

        int b = 0;
        for (int m = 1; m <= deck.DeckMaterialCount; ++m) {
            if (deck.DeckMaterials[m].Section == el.Section) {
                b = m;
                break;
            }
        }
        int set = 0;
        for (int s = 1; s <= deck.DeckSectionCount; ++s) {
            if (deck.DeckSections[s].Section == el.Section) {
                set = s;
                break;
            }
        }

        DeckElementRec& e = AppendDeckEntry(deck.DeckElements, deck.DeckElementCount);
        e.Seq = i;
        e.Elem = el.Elem;
        e.NodeI = DeckNodeNumber(deck, el.NodeI);
        e.EndCodeI = el.EndCondI;
        e.NodeJ = DeckNodeNumber(deck, el.NodeJ);
        e.EndCodeJ = el.EndCondJ;
        e.Material = b + k * model.SectionCount;
        e.SectionSet = set;
        e.FixedEndSet = fixedEndSet;
    }
    deck.DeckFixedEndForces.reserve(2 * loadCases.size() * blocks.front().size() + 1);
    for (const auto& block : blocks) {
        for (const auto& pair : block) {
            for (const DeckFixedEndRec& set : pair) {
                DeckFixedEndRec& added = AppendDeckEntry(deck.DeckFixedEndForces, deck.DeckFixedEndCount);
                added = set;
                added.No = deck.DeckFixedEndCount;
            }
        }
    }
}

// The nodal loads of one load case, deck case `deckCase`, after those of
// the cases before it: sorted by deck node, the cards of one node summed.
void BuildNodalLoads(const core::AnalysisModelRec& model, int loadCase, int deckCase, DeckTables& deck)
{
    std::vector<DeckNodalLoadRec> loads{1};
    int count = 0;
    for (int k = 1; k <= model.NodalLoadCount; ++k) {
        const core::NodalLoadRec& card = model.NodalLoads[k];
        if (card.LoadCase != loadCase) continue;
        const int deckNode = DeckNodeNumber(deck, card.Node);
        if (deckNode == 0) {
            throw KorvelError("節点荷重データ： 指定の節点番号(" + NumberText(card.Node) + ")が存在しません");
        }
        const double alpha = NodeFrameFactor(card.Node, model, deck);
        DeckNodalLoadRec& load = AppendDeckEntry(loads, count);
        load.Case = deckCase;
        load.DeckNode = deckNode;
        load.Node = card.Node;
        load.FX = card.P1 * alpha;
        load.FZ = card.P2 * alpha;
        load.MY = -card.P3 * alpha;
        load.ExactFX = static_cast<long double>(card.P1) * alpha;
        load.ExactFZ = static_cast<long double>(card.P2) * alpha;
        load.ExactMY = -static_cast<long double>(card.P3) * alpha;
    }
    for (int i = 1; i <= count; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            if (loads[i].DeckNode > loads[j].DeckNode) std::swap(loads[i], loads[j]);
        }
    }
    int i = 1;
    while (i < count) {
        if (loads[i].DeckNode == loads[i + 1].DeckNode) {
            // The cards of one node are summed in long double, and the deck
            // carries that sum rounded once: summed in double, cards that
            // nearly cancel would leave a rounding of the cards where the
            // model puts a load (or none).
            DeckNodalLoadRec& sum = loads[i];
            const DeckNodalLoadRec& next = loads[i + 1];
            sum.ExactFX += next.ExactFX;
            sum.ExactFZ += next.ExactFZ;
            sum.ExactMY += next.ExactMY;
            sum.FX = static_cast<double>(sum.ExactFX);
            sum.FZ = static_cast<double>(sum.ExactFZ);
            sum.MY = static_cast<double>(sum.ExactMY);
            loads.erase(loads.begin() + i + 1);
            --count;
        } else {
            ++i;
        }
    }
    for (int k = 1; k <= count; ++k) AppendDeckEntry(deck.DeckNodalLoads, deck.DeckNodalLoadCount) = loads[k];
}

// A boundary element whose direction is (dx, dy, dz), or in long double
// `exact` (an inclined roller's).
void AppendBoundary(DeckTables& deck, int deckNode, int node, double disp, double rot, double stiffness, double dx,
                    double dy, double dz, const std::array<long double, 3>* exact = nullptr)
{
    DeckBoundaryRec& b = AppendDeckEntry(deck.DeckBoundaryElements, deck.DeckBoundaryCount);
    b.DeckNode = deckNode;
    b.Node = node;
    b.DispCode = 1;
    b.RotCode = 1;
    b.Disp = disp;
    b.Rot = rot;
    b.Stiffness = stiffness;
    b.DirX = dx;
    b.DirY = dy;
    b.DirZ = dz;
    b.ExactDirX = exact != nullptr ? (*exact)[0] : dx;
    b.ExactDirY = exact != nullptr ? (*exact)[1] : dy;
    b.ExactDirZ = exact != nullptr ? (*exact)[2] : dz;
}

// The rows of one node. A forced displacement on a fixed direction moves that
// support (a settlement); a spring direction without a spring constant is
// free, as on the built-in path; an inclined roller is a support only when
// the control data switch inclined rollers on.
void BuildBoundaryRows(const core::AnalysisModelRec& model, const core::NodeRec& n, int loadCase, DeckTables& deck)
{
    const int deckNode = DeckNodeNumber(deck, n.Node);
    const double alpha = NodeFrameFactor(n.Node, model, deck);
    const double sx = NodeForcedDisplacement(model, n.Node, loadCase, "X") / 100;
    const double sy = NodeForcedDisplacement(model, n.Node, loadCase, "Y") / 100;
    const double sr = NodeForcedDisplacement(model, n.Node, loadCase, "R");
    const double kx = NodeSpringConstant(model, n.Node, "X") * 100 * alpha;
    const double ky = NodeSpringConstant(model, n.Node, "Y") * 100 * alpha;
    const double kr = NodeSpringConstant(model, n.Node, "R") * 0.01 * alpha;

    if (n.CodeU == 1) {
        AppendBoundary(deck, deckNode, n.Node, -sx, 0, 0, -1, 0, 0);
    } else if (n.CodeU == 2) {
        if (kx != 0.0) AppendBoundary(deck, deckNode, n.Node, -sx, 0, kx, -1, 0, 0);
    } else if (n.CodeU == 0 && sx != 0.0) {
        AppendBoundary(deck, deckNode, n.Node, sx, 0, 0, 1, 0, 0);
    }
    if (n.CodeV == 1) {
        AppendBoundary(deck, deckNode, n.Node, -sy, 0, 0, 0, 0, -1);
    } else if (n.CodeV == 2) {
        if (ky != 0.0) AppendBoundary(deck, deckNode, n.Node, -sy, 0, ky, 0, 0, -1);
    } else if (n.CodeV == 0 && sy != 0.0) {
        AppendBoundary(deck, deckNode, n.Node, sy, 0, 0, 0, 0, 1);
    }
    if (n.CodeU == 4 && n.CodeV == 4 && model.InclinedRollerFlag == 1) {
        const double phi = n.RollerAngle * Pi / 180 + Pi / 2;
        const auto [sinTheta, cosTheta] = SinCosOfDegrees(n.RollerAngle);
        const std::array<long double, 3> exact{-sinTheta, 0, cosTheta};  // cos φ, sin φ
        AppendBoundary(deck, deckNode, n.Node, sx, 0, 0, std::cos(phi), 0, std::sin(phi), &exact);
    }
    if (n.CodeR == 1) {
        AppendBoundary(deck, deckNode, n.Node, 0, sr, 0, 0, -1, 0);
    } else if (n.CodeR == 2) {
        if (kr != 0.0) AppendBoundary(deck, deckNode, n.Node, 0, sr, kr, 0, -1, 0);
    } else if (n.CodeR == 0 && sr != 0.0) {
        AppendBoundary(deck, deckNode, n.Node, 0, sr, 0, 0, -1, 0);
    }
}

// The deck's coordinates are written relative to an origin: (0, 0) where the
// absolute values keep every piece's length, else the least X and Y of the
// deck's nodes, so that coordinates far from (0, 0) keep their digits for the
// differences between nodes. Nothing else in the deck depends on position.
struct DeckOrigin {
    double X = 0.0;
    double Y = 0.0;
};

// Relative error in a piece's length allowed between the coordinates the
// deck carries and the model's own.
constexpr double PieceLengthTolerance = 1e-7;

// The first piece whose length, from the coordinates written relative to
// (x0, y0), differs from its true length by more than the tolerance; 0 when none.
int PieceOffInLength(const DeckTables& deck, double x0, double y0, DeckRealTexts& texts)
{
    std::vector<double> wx(static_cast<std::size_t>(deck.DeckNodeCount) + 1), wy(wx.size());
    for (int i = 1; i <= deck.DeckNodeCount; ++i) {
        wx[i] = texts.Of(deck.DeckNodes[i].X - x0).written;
        wy[i] = texts.Of(deck.DeckNodes[i].Y - y0).written;
    }
    for (int p = 1; p <= deck.DeckElementCount; ++p) {
        const DeckNodeRec& a = deck.DeckNodes[deck.DeckElements[p].NodeI];
        const DeckNodeRec& b = deck.DeckNodes[deck.DeckElements[p].NodeJ];
        const double L = std::hypot(b.X - a.X, b.Y - a.Y);
        if (L == 0.0) continue;
        const int i = deck.DeckElements[p].NodeI, j = deck.DeckElements[p].NodeJ;
        const double written = std::hypot(wx[j] - wx[i], wy[j] - wy[i]);
        if (!(std::fabs(written - L) <= PieceLengthTolerance * L)) return p;
    }
    return 0;
}

DeckOrigin ChooseDeckOrigin(const DeckTables& deck, DeckRealTexts& texts)
{
    DeckOrigin origin;
    if (PieceOffInLength(deck, 0.0, 0.0, texts) == 0 || deck.DeckNodeCount == 0) return origin;
    origin.X = deck.DeckNodes[1].X;
    origin.Y = deck.DeckNodes[1].Y;
    for (int i = 2; i <= deck.DeckNodeCount; ++i) {
        origin.X = std::min(origin.X, deck.DeckNodes[i].X);
        origin.Y = std::min(origin.Y, deck.DeckNodes[i].Y);
    }
    return origin;
}

// The first piece whose length the deck and its companion cannot carry
// between them; 0 when none. The solver builds its first model from the
// written digits, so a piece whose written ends coincide would be a member
// of no length there; every other written piece is a start that the
// companion's exact values (long double, relative to the origin) correct, so
// only a piece whose length those lose beyond the tolerance is beyond them
// too. Pieces of no length in the model are the input check's to refuse.
int PieceBeyondTheCompanion(const DeckTables& deck, const DeckOrigin& origin, DeckRealTexts& texts)
{
    for (int p = 1; p <= deck.DeckElementCount; ++p) {
        const DeckNodeRec& a = deck.DeckNodes[deck.DeckElements[p].NodeI];
        const DeckNodeRec& b = deck.DeckNodes[deck.DeckElements[p].NodeJ];
        const long double L = std::hypot(b.ExactX - a.ExactX, b.ExactY - a.ExactY);
        if (L == 0) continue;
        const bool writtenApart = texts.Of(a.X - origin.X).written != texts.Of(b.X - origin.X).written ||
                                  texts.Of(a.Y - origin.Y).written != texts.Of(b.Y - origin.Y).written;
        if (!writtenApart) return p;
        const long double carried = std::hypot((b.ExactX - origin.X) - (a.ExactX - origin.X),
                                               (b.ExactY - origin.Y) - (a.ExactY - origin.Y));
        if (!(std::fabs(carried - L) <= PieceLengthTolerance * L)) return p;
    }
    return 0;
}

// Refuses a deck whose piece lengths neither its digits nor its companion
// carry, naming the member the piece belongs to (or the nodes of a
// same-displacement link).
void CheckPieceLengths(const DeckTables& deck, const DeckOrigin& origin, DeckRealTexts& texts)
{
    const int beyond = PieceBeyondTheCompanion(deck, origin, texts);
    if (beyond == 0) return;
    const DeckElementRec& piece = deck.DeckElements[beyond];
    if (piece.Elem != 0) {
        throw KorvelError("部材(" + NumberText(piece.Elem) +
                          ")の長さが入力デッキの座標の桁数では表せません（外部ソルバーでは解析できません）");
    }
    throw KorvelError("同一変形の節点(" + NumberText(deck.DeckNodes[piece.NodeI].Node) + "," +
                      NumberText(deck.DeckNodes[piece.NodeJ].Node) +
                      ")を結ぶ長さが入力デッキの座標の桁数では表せません（外部ソルバーでは解析できません）");
}

std::string_view Release(int endCode) { return endCode == 1 || endCode == 9 ? "000010" : "000000"; }

// Hands every line of the deck, in order, to `line` (a string_view, and
// whether it is ASCII only); the node coordinates are written relative to
// `origin`, every real as `texts` gives it. Every real field is counted in
// `exact` (when given) with the value it stands for.
template <typename Line>
void EachSolverInputLine(const DeckTables& deck, const DeckOrigin& origin, DeckRealTexts& texts, Line&& line,
                         ExactFields* exact = nullptr)
{
    // One card serves every line, each handed on before the next is made.
    DeckCard card(85);
    const auto put = [&line](const DeckCard& c) { line(std::string_view(c.str()), c.Ascii()); };
    put(card.Text(86, "%Ver.4"));

    card.Blank(85).Int(1, deck.DeckNodeCount).Int(6, 2).Int(11, deck.DeckCaseCount());
    for (int f = 0; f < 6; ++f) card.Int(16 + 5 * f, 0);
    put(card.Text(86, ControlCardRemark));

    for (int i = 1; i <= deck.DeckNodeCount; ++i) {
        const DeckNodeRec& n = deck.DeckNodes[i];
        put(card.Blank()
                 .Int(1, n.Seq)
                 .Text(6, "    0    1    0    1    0    1")
                 .Real(36, texts.Of(n.X - origin.X), n.ExactX - origin.X, exact)
                 .Real(56, texts.Of(n.Y - origin.Y), n.ExactY - origin.Y, exact));
    }

    put(card.Blank()
             .Int(1, 2)
             .Int(6, deck.DeckElementCount)
             .Int(11, deck.DeckSectionCount)
             .Int(16, deck.DeckFixedEndCount)
             .Int(21, deck.DeckMaterialCount));
    for (int i = 1; i <= deck.DeckMaterialCount; ++i) {
        const DeckMaterialRec& m = deck.DeckMaterials[i];
        put(card.Blank().Int(1, m.No).Real(6, texts.Of(m.E), m.E, exact).Real(16, texts.Of(m.Nu), m.Nu, exact));
    }
    for (int i = 1; i <= deck.DeckSectionCount; ++i) {
        const DeckSectionRec& s = deck.DeckSections[i];
        put(card.Blank()
                 .Int(1, s.No)
                 .Real(6, texts.Of(s.A), s.A, exact)
                 .Real(16, texts.Of(s.A), s.A, exact)
                 .Real(26, texts.Of(s.As), s.As, exact)
                 .Real(36, texts.Of(s.I), s.I, exact)
                 .Real(46, texts.Of(s.I), s.I, exact)
                 .Real(56, texts.Of(s.I), s.I, exact));
    }
    for (int i = 0; i < 3; ++i) line(std::string_view(), true);
    for (int i = 1; i <= deck.DeckFixedEndCount; ++i) {
        const DeckFixedEndRec& f = deck.DeckFixedEndForces[i];
        put(card.Blank().Int(1, i).Real(6, texts.Of(f.NI), f.NI, exact).Real(26, texts.Of(f.QI), f.QI, exact)
                 .Real(46, texts.Of(f.MI), f.MI, exact));
        put(card.Blank().Real(6, texts.Of(f.NJ), f.NJ, exact).Real(26, texts.Of(f.QJ), f.QJ, exact)
                 .Real(46, texts.Of(f.MJ), f.MJ, exact));
    }
    for (int i = 1; i <= deck.DeckElementCount; ++i) {
        const DeckElementRec& e = deck.DeckElements[i];
        put(card.Blank()
                 .Int(1, e.Seq)
                 .Int(6, e.NodeI)
                 .Int(11, e.NodeJ)
                 .Int(21, e.Material)
                 .Int(26, e.SectionSet)
                 .Int(31, e.FixedEndSet)
                 .Text(51, Release(e.EndCodeI))
                 .Text(57, Release(e.EndCodeJ)));
        line(std::string_view("         0        -1         "), true);
    }

    put(card.Blank().Int(1, 7).Int(6, deck.DeckBoundaryCount));
    line(std::string_view("         1"), true);
    for (int i = 1; i <= deck.DeckBoundaryCount; ++i) {
        const DeckBoundaryRec& b = deck.DeckBoundaryElements[i];
        put(card.Blank()
                 .Int(1, b.DeckNode)
                 .Int(26, b.DispCode)
                 .Int(31, b.RotCode)
                 .Real(41, texts.Of(b.Disp), b.Disp, exact)
                 .Real(51, texts.Of(b.Rot), b.Rot, exact)
                 .Real(61, texts.Of(b.Stiffness), b.Stiffness, exact));
        put(card.Blank()
                 .Real(1, texts.Of(b.DirX), b.ExactDirX, exact)
                 .Real(11, texts.Of(b.DirY), b.ExactDirY, exact)
                 .Real(21, texts.Of(b.DirZ), b.ExactDirZ, exact));
    }

    for (int i = 1; i <= deck.DeckNodalLoadCount; ++i) {
        const DeckNodalLoadRec& l = deck.DeckNodalLoads[i];
        put(card.Blank()
                 .Int(1, l.DeckNode)
                 .Int(6, l.Case)
                 .Real(11, texts.Of(l.FX), l.ExactFX, exact)
                 .Real(31, texts.Of(l.FZ), l.ExactFZ, exact)
                 .Real(51, texts.Of(l.MY), l.ExactMY, exact));
    }
    line(std::string_view(), true);
    line(std::string_view("         1"), true);
}

}  // namespace

std::vector<std::string> SolverInputLines(const DeckTables& deck)
{
    std::vector<std::string> lines;
    const int cards = deck.DeckNodeCount + 2 * (deck.DeckElementCount + deck.DeckFixedEndCount);
    lines.reserve(static_cast<std::size_t>(std::max(0, cards)) + 64);
    DeckRealTexts texts;
    const DeckOrigin origin = ChooseDeckOrigin(deck, texts);
    EachSolverInputLine(deck, origin, texts, [&lines](std::string_view text, bool) { lines.emplace_back(text); });
    return lines;
}

void WriteSolverInput(AnalysisRun& run, core::AnalysisModelRec& model, int loadCase, DeckTables& deck)
{
    WriteSolverInput(run, model, std::vector<int>{loadCase}, deck);
}

void WriteSolverInput(AnalysisRun& run, core::AnalysisModelRec& model, const std::vector<int>& loadCases,
                      DeckTables& deck)
{
    const std::filesystem::path deckFile = std::filesystem::path(core::AnalysisWorkFolder) / SolverInputFileName;
    const std::filesystem::path companion = solver::ExactValuesPath(deckFile);
    std::error_code ignored;
    std::filesystem::remove(deckFile, ignored);
    std::filesystem::remove(companion, ignored);
    deck = DeckTables{};
    try {
        if (loadCases.empty()) throw KorvelError("入力デッキの荷重ケースがありません");
        deck.DeckCases = loadCases;
        CheckModel(model);
        BuildNodes(model, deck);
        BuildMaterials(model, deck);
        BuildSectionSets(model, deck);
        BuildElements(model, loadCases, deck);
        CutMemberPieces(model, deck);
        for (std::size_t c = 0; c < loadCases.size(); ++c) {
            BuildNodalLoads(model, loadCases[c], static_cast<int>(c) + 1, deck);
        }
        // The cases of one deck share their supports and forced displacements.
        for (int i = 1; i <= model.NodeCount; ++i) BuildBoundaryRows(model, model.Nodes[i], loadCases.front(), deck);
        // The origin is chosen once: choosing it writes every coordinate.
        DeckRealTexts texts;
        const DeckOrigin origin = ChooseDeckOrigin(deck, texts);
        CheckPieceLengths(deck, origin, texts);
        // A work file: anaKorvel reads it at once and every run writes it anew.
        // The lines go out as they are made, never held whole.
        textfile::FileStream out(deckFile, textfile::FileStream::Mode::Replace);
        solver::DeckFingerprint fingerprint;
        ExactFields exact;
        EachSolverInputLine(
            deck, origin, texts,
            [&out, &fingerprint](std::string_view text, bool ascii) {
                if (ascii) {
                    out.Bytes(text);
                    out.Bytes("\r\n");
                } else {
                    out.Line(text);
                }
                fingerprint.Line(text);
            },
            &exact);
        out.Finish();
        // Beside the deck, the values its digits do not hold, for this deck only.
        solver::ExactValues values;
        values.fingerprint = fingerprint.Value();
        values.lines = fingerprint.Lines();
        values.ownNodes = model.NodeCount;
        values.values = exact.Values();
        textfile::WriteText(companion, solver::ExactValuesText(values));
    } catch (const KorvelError& e) {
        std::filesystem::remove(deckFile, ignored);
        std::filesystem::remove(companion, ignored);
        run.SetStageError("WriteSolverInput", e.what());
    }
}

}  // namespace korvel::analysis

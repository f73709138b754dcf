// The external solver's input deck.
#include "analysis/external/solver_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "analysis/external/deck_card.h"
#include "analysis/external/deck_loads.h"
#include "analysis/external/deck_pieces.h"
#include "analysis/external/deck_tables.h"
#include "analysis/shared/engine_state.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "core/paths.h"
#include "platform/error.h"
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

void BuildNodes(const core::AnalysisModelRec& model)
{
    for (int i = 1; i <= model.NodeCount; ++i) {
        DeckNodeRec& n = AppendDeckEntry(DeckNodes, DeckNodeCount);
        n.Seq = i;
        n.Node = model.Nodes[i].Node;
        n.X = model.Nodes[i].X;
        n.Y = model.Nodes[i].Y;
        n.ExactX = n.X;
        n.ExactY = n.Y;
    }
}

double FactorOfCard(const core::AnalysisModelRec& model, int k) { return k == 0 ? 1.0 : model.FrameFactors[k].Alpha; }

void BuildMaterials(const core::AnalysisModelRec& model)
{
    for (int k = 0; k <= model.FrameFactorCount; ++k) {
        for (int s = 1; s <= model.SectionCount; ++s) {
            const core::SectionRec& section = model.Sections[s];
            DeckMaterialRec& m = AppendDeckEntry(DeckMaterials, DeckMaterialCount);
            m.No = DeckMaterialCount;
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
    DeckMaterialRec& rigid = AppendDeckEntry(DeckMaterials, DeckMaterialCount);
    rigid.No = DeckMaterialCount;
    rigid.Section = 0;
    rigid.E = RigidE;
    rigid.Nu = RigidNu;
}

void BuildSectionSets(const core::AnalysisModelRec& model)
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
            DeckSectionRec& set = AppendDeckEntry(DeckSections, DeckSectionCount);
            set = block0[s];
            set.No = DeckSectionCount;
            if (k >= 1) {
                set.A *= alpha;
                set.As *= alpha;
                set.I *= alpha;
            }
        }
    }
    DeckSectionRec& rigid = AppendDeckEntry(DeckSections, DeckSectionCount);
    rigid.No = DeckSectionCount;
    rigid.Section = 0;
    rigid.A = RigidA;
    rigid.As = 0.0;
    rigid.I = RigidI;
}

void BuildElements(const core::AnalysisModelRec& model, int loadCase)
{
    DeckFixedEndForces.reserve(2 * static_cast<std::size_t>(model.ElementCount) + 1);
    const DeckLoadCards cards = IndexDeckLoadCards(model, loadCase);
    for (int i = 1; i <= model.ElementCount; ++i) {
        const core::ElementRec& el = model.Elements[i];
        int k = 0;
        const double alpha = ElementFrameFactor(i, cards.nodes, k);

        EndForces f;
        int fixedEndSet = 0;
        if (ElementDeckLoads(el.Elem, model, f, cards) == 1) {
            DeckFixedEndRec& first = AppendDeckEntry(DeckFixedEndForces, DeckFixedEndCount);
            first.No = DeckFixedEndCount;
            first.NI = f.Ni * alpha;
            first.QI = -f.Qi * alpha;
            first.MI = f.Mi * alpha;
            fixedEndSet = first.No;
            DeckFixedEndRec& second = AppendDeckEntry(DeckFixedEndForces, DeckFixedEndCount);
            second.No = DeckFixedEndCount;
            second.NJ = f.Nj * alpha;
            second.QJ = -f.Qj * alpha;
            second.MJ = f.Mj * alpha;
        }

        int b = 0;
        for (int m = 1; m <= DeckMaterialCount; ++m) {
            if (DeckMaterials[m].Section == el.Section) {
                b = m;
                break;
            }
        }
        int set = 0;
        for (int s = 1; s <= DeckSectionCount; ++s) {
            if (DeckSections[s].Section == el.Section) {
                set = s;
                break;
            }
        }

        DeckElementRec& e = AppendDeckEntry(DeckElements, DeckElementCount);
        e.Seq = i;
        e.Elem = el.Elem;
        e.NodeI = DeckNodeNumber(el.NodeI);
        e.EndCodeI = el.EndCondI;
        e.NodeJ = DeckNodeNumber(el.NodeJ);
        e.EndCodeJ = el.EndCondJ;
        e.Material = b + k * model.SectionCount;
        e.SectionSet = set;
        e.FixedEndSet = fixedEndSet;
    }
}

void BuildNodalLoads(const core::AnalysisModelRec& model, int loadCase)
{
    for (int k = 1; k <= model.NodalLoadCount; ++k) {
        const core::NodalLoadRec& card = model.NodalLoads[k];
        if (card.LoadCase != loadCase) continue;
        const int deckNode = DeckNodeNumber(card.Node);
        if (deckNode == 0) {
            throw KorvelError("節点荷重データ： 指定の節点番号(" + NumberText(card.Node) + ")が存在しません");
        }
        const double alpha = NodeFrameFactor(card.Node, model);
        DeckNodalLoadRec& load = AppendDeckEntry(DeckNodalLoads, DeckNodalLoadCount);
        load.DeckNode = deckNode;
        load.Node = card.Node;
        load.FX = card.P1 * alpha;
        load.FZ = card.P2 * alpha;
        load.MY = -card.P3 * alpha;
    }
    for (int i = 1; i <= DeckNodalLoadCount; ++i) {
        for (int j = i + 1; j <= DeckNodalLoadCount; ++j) {
            if (DeckNodalLoads[i].DeckNode > DeckNodalLoads[j].DeckNode) std::swap(DeckNodalLoads[i], DeckNodalLoads[j]);
        }
    }
    int i = 1;
    while (i < DeckNodalLoadCount) {
        if (DeckNodalLoads[i].DeckNode == DeckNodalLoads[i + 1].DeckNode) {
            DeckNodalLoads[i].FX += DeckNodalLoads[i + 1].FX;
            DeckNodalLoads[i].FZ += DeckNodalLoads[i + 1].FZ;
            DeckNodalLoads[i].MY += DeckNodalLoads[i + 1].MY;
            DeckNodalLoads.erase(DeckNodalLoads.begin() + i + 1);
            --DeckNodalLoadCount;
        } else {
            ++i;
        }
    }
}

// A boundary element whose direction is (dx, dy, dz), or in long double
// `exact` (an inclined roller's).
void AppendBoundary(int deckNode, int node, double disp, double rot, double stiffness, double dx, double dy,
                    double dz, const std::array<long double, 3>* exact = nullptr)
{
    DeckBoundaryRec& b = AppendDeckEntry(DeckBoundaryElements, DeckBoundaryCount);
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
void BuildBoundaryRows(const core::AnalysisModelRec& model, const core::NodeRec& n, int loadCase)
{
    const int deckNode = DeckNodeNumber(n.Node);
    const double alpha = NodeFrameFactor(n.Node, model);
    const double sx = NodeForcedDisplacement(model, n.Node, loadCase, "X") / 100;
    const double sy = NodeForcedDisplacement(model, n.Node, loadCase, "Y") / 100;
    const double sr = NodeForcedDisplacement(model, n.Node, loadCase, "R");
    const double kx = NodeSpringConstant(model, n.Node, "X") * 100 * alpha;
    const double ky = NodeSpringConstant(model, n.Node, "Y") * 100 * alpha;
    const double kr = NodeSpringConstant(model, n.Node, "R") * 0.01 * alpha;

    if (n.CodeU == 1) {
        AppendBoundary(deckNode, n.Node, -sx, 0, 0, -1, 0, 0);
    } else if (n.CodeU == 2) {
        if (kx != 0.0) AppendBoundary(deckNode, n.Node, -sx, 0, kx, -1, 0, 0);
    } else if (n.CodeU == 0 && sx != 0.0) {
        AppendBoundary(deckNode, n.Node, sx, 0, 0, 1, 0, 0);
    }
    if (n.CodeV == 1) {
        AppendBoundary(deckNode, n.Node, -sy, 0, 0, 0, 0, -1);
    } else if (n.CodeV == 2) {
        if (ky != 0.0) AppendBoundary(deckNode, n.Node, -sy, 0, ky, 0, 0, -1);
    } else if (n.CodeV == 0 && sy != 0.0) {
        AppendBoundary(deckNode, n.Node, sy, 0, 0, 0, 0, 1);
    }
    if (n.CodeU == 4 && n.CodeV == 4 && model.InclinedRollerFlag == 1) {
        const double phi = n.RollerAngle * Pi / 180 + Pi / 2;
        constexpr long double ExactPi = 3.141592653589793238462643383279502884L;
        const long double exactPhi = n.RollerAngle * ExactPi / 180 + ExactPi / 2;
        const std::array<long double, 3> exact{std::cos(exactPhi), 0, std::sin(exactPhi)};
        AppendBoundary(deckNode, n.Node, sx, 0, 0, std::cos(phi), 0, std::sin(phi), &exact);
    }
    if (n.CodeR == 1) {
        AppendBoundary(deckNode, n.Node, 0, sr, 0, 0, -1, 0);
    } else if (n.CodeR == 2) {
        if (kr != 0.0) AppendBoundary(deckNode, n.Node, 0, sr, kr, 0, -1, 0);
    } else if (n.CodeR == 0 && sr != 0.0) {
        AppendBoundary(deckNode, n.Node, 0, sr, 0, 0, -1, 0);
    }
}

// The deck's coordinates are written relative to an origin: (0, 0) where the
// absolute values keep every piece's length, else the least X and Y of the
// deck's nodes, so that coordinates far from (0, 0) keep their digits for the
// differences between nodes. Nothing else in the deck depends on position.
struct DeckOrigin {
    double X = 0.0;
    double Y = 0.0;
    int OffPiece = 0;  // a piece whose length the written coordinates lose, or 0
};

// Relative error in a piece's length allowed between the written coordinates
// and the model's own.
constexpr double PieceLengthTolerance = 1e-7;

// The first piece whose length, from the coordinates written relative to
// (x0, y0), differs from its true length by more than the tolerance; 0 when none.
int PieceOffInLength(double x0, double y0, DeckRealTexts& texts)
{
    std::vector<double> wx(static_cast<std::size_t>(DeckNodeCount) + 1), wy(wx.size());
    for (int i = 1; i <= DeckNodeCount; ++i) {
        wx[i] = texts.Of(DeckNodes[i].X - x0).written;
        wy[i] = texts.Of(DeckNodes[i].Y - y0).written;
    }
    for (int p = 1; p <= DeckElementCount; ++p) {
        const DeckNodeRec& a = DeckNodes[DeckElements[p].NodeI];
        const DeckNodeRec& b = DeckNodes[DeckElements[p].NodeJ];
        const double L = std::hypot(b.X - a.X, b.Y - a.Y);
        if (L == 0.0) continue;
        const int i = DeckElements[p].NodeI, j = DeckElements[p].NodeJ;
        const double written = std::hypot(wx[j] - wx[i], wy[j] - wy[i]);
        if (!(std::fabs(written - L) <= PieceLengthTolerance * L)) return p;
    }
    return 0;
}

DeckOrigin ChooseDeckOrigin(DeckRealTexts& texts)
{
    DeckOrigin origin;
    origin.OffPiece = PieceOffInLength(0.0, 0.0, texts);
    if (origin.OffPiece == 0 || DeckNodeCount == 0) return origin;
    origin.X = DeckNodes[1].X;
    origin.Y = DeckNodes[1].Y;
    for (int i = 2; i <= DeckNodeCount; ++i) {
        origin.X = std::min(origin.X, DeckNodes[i].X);
        origin.Y = std::min(origin.Y, DeckNodes[i].Y);
    }
    origin.OffPiece = PieceOffInLength(origin.X, origin.Y, texts);
    return origin;
}

// Refuses a deck whose written coordinates lose a piece's length, naming the
// member the piece belongs to (or the nodes of a same-displacement link).
void CheckPieceLengths(const DeckOrigin& origin)
{
    if (origin.OffPiece == 0) return;
    const DeckElementRec& piece = DeckElements[origin.OffPiece];
    if (piece.Elem != 0) {
        throw KorvelError("部材(" + NumberText(piece.Elem) +
                          ")の長さが入力デッキの座標の桁数では表せません（外部ソルバーでは解析できません）");
    }
    throw KorvelError("同一変形の節点(" + NumberText(DeckNodes[piece.NodeI].Node) + "," +
                      NumberText(DeckNodes[piece.NodeJ].Node) +
                      ")を結ぶ長さが入力デッキの座標の桁数では表せません（外部ソルバーでは解析できません）");
}

std::string Release(int endCode) { return endCode == 1 || endCode == 9 ? "000010" : "000000"; }

// Hands every line of the deck, in order, to `line` (a string_view); the
// node coordinates are written relative to `origin`, every real as `texts`
// gives it. Every real field is counted in `exact` (when given) with the
// value it stands for.
template <typename Line>
void EachSolverInputLine(const DeckOrigin& origin, DeckRealTexts& texts, Line&& line, ExactFields* exact = nullptr)
{
    line(DeckCard(85).Text(86, "%Ver.4").str());

    DeckCard control(85);
    control.Int(1, DeckNodeCount).Int(6, 2).Int(11, 1);
    for (int f = 0; f < 6; ++f) control.Int(16 + 5 * f, 0);
    line(control.Text(86, ControlCardRemark).str());

    for (int i = 1; i <= DeckNodeCount; ++i) {
        const DeckNodeRec& n = DeckNodes[i];
        line(DeckCard()
                 .Int(1, n.Seq)
                 .Text(6, "    0    1    0    1    0    1")
                 .Real(36, texts.Of(n.X - origin.X), n.ExactX - origin.X, exact)
                 .Real(56, texts.Of(n.Y - origin.Y), n.ExactY - origin.Y, exact)
                 .str());
    }

    line(DeckCard()
             .Int(1, 2)
             .Int(6, DeckElementCount)
             .Int(11, DeckSectionCount)
             .Int(16, DeckFixedEndCount)
             .Int(21, DeckMaterialCount)
             .str());
    for (int i = 1; i <= DeckMaterialCount; ++i) {
        const DeckMaterialRec& m = DeckMaterials[i];
        line(DeckCard().Int(1, m.No).Real(6, texts.Of(m.E), m.E, exact).Real(16, texts.Of(m.Nu), m.Nu, exact).str());
    }
    for (int i = 1; i <= DeckSectionCount; ++i) {
        const DeckSectionRec& s = DeckSections[i];
        line(DeckCard()
                 .Int(1, s.No)
                 .Real(6, texts.Of(s.A), s.A, exact)
                 .Real(16, texts.Of(s.A), s.A, exact)
                 .Real(26, texts.Of(s.As), s.As, exact)
                 .Real(36, texts.Of(s.I), s.I, exact)
                 .Real(46, texts.Of(s.I), s.I, exact)
                 .Real(56, texts.Of(s.I), s.I, exact)
                 .str());
    }
    for (int i = 0; i < 3; ++i) line(std::string_view());
    for (int i = 1; i <= DeckFixedEndCount; ++i) {
        const DeckFixedEndRec& f = DeckFixedEndForces[i];
        line(DeckCard().Int(1, i).Real(6, texts.Of(f.NI), f.NI, exact).Real(26, texts.Of(f.QI), f.QI, exact)
                 .Real(46, texts.Of(f.MI), f.MI, exact).str());
        line(DeckCard().Real(6, texts.Of(f.NJ), f.NJ, exact).Real(26, texts.Of(f.QJ), f.QJ, exact)
                 .Real(46, texts.Of(f.MJ), f.MJ, exact).str());
    }
    for (int i = 1; i <= DeckElementCount; ++i) {
        const DeckElementRec& e = DeckElements[i];
        line(DeckCard()
                 .Int(1, e.Seq)
                 .Int(6, e.NodeI)
                 .Int(11, e.NodeJ)
                 .Int(21, e.Material)
                 .Int(26, e.SectionSet)
                 .Int(31, e.FixedEndSet)
                 .Text(51, Release(e.EndCodeI))
                 .Text(57, Release(e.EndCodeJ))
                 .str());
        line(std::string_view("         0        -1         "));
    }

    line(DeckCard().Int(1, 7).Int(6, DeckBoundaryCount).str());
    line(std::string_view("         1"));
    for (int i = 1; i <= DeckBoundaryCount; ++i) {
        const DeckBoundaryRec& b = DeckBoundaryElements[i];
        line(DeckCard()
                 .Int(1, b.DeckNode)
                 .Int(26, b.DispCode)
                 .Int(31, b.RotCode)
                 .Real(41, texts.Of(b.Disp), b.Disp, exact)
                 .Real(51, texts.Of(b.Rot), b.Rot, exact)
                 .Real(61, texts.Of(b.Stiffness), b.Stiffness, exact)
                 .str());
        line(DeckCard()
                 .Real(1, texts.Of(b.DirX), b.ExactDirX, exact)
                 .Real(11, texts.Of(b.DirY), b.ExactDirY, exact)
                 .Real(21, texts.Of(b.DirZ), b.ExactDirZ, exact)
                 .str());
    }

    for (int i = 1; i <= DeckNodalLoadCount; ++i) {
        const DeckNodalLoadRec& l = DeckNodalLoads[i];
        line(DeckCard()
                 .Int(1, l.DeckNode)
                 .Int(6, 1)
                 .Real(11, texts.Of(l.FX), l.FX, exact)
                 .Real(31, texts.Of(l.FZ), l.FZ, exact)
                 .Real(51, texts.Of(l.MY), l.MY, exact)
                 .str());
    }
    line(std::string_view());
    line(std::string_view("         1"));
}

}  // namespace

std::vector<std::string> SolverInputLines()
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::max(0, DeckNodeCount + 2 * (DeckElementCount + DeckFixedEndCount))) +
                  64);
    DeckRealTexts texts;
    const DeckOrigin origin = ChooseDeckOrigin(texts);
    EachSolverInputLine(origin, texts, [&lines](std::string_view text) { lines.emplace_back(text); });
    return lines;
}

void WriteSolverInput(core::AnalysisModelRec& model, int loadCase)
{
    const std::filesystem::path deck = std::filesystem::path(core::AnalysisWorkFolder) / SolverInputFileName;
    const std::filesystem::path companion = solver::ExactValuesPath(deck);
    std::error_code ignored;
    std::filesystem::remove(deck, ignored);
    std::filesystem::remove(companion, ignored);
    ClearDeckTables();
    try {
        CheckModel(model);
        BuildNodes(model);
        BuildMaterials(model);
        BuildSectionSets(model);
        BuildElements(model, loadCase);
        CutMemberPieces(model);
        BuildNodalLoads(model, loadCase);
        for (int i = 1; i <= model.NodeCount; ++i) BuildBoundaryRows(model, model.Nodes[i], loadCase);
        // The origin is chosen once: choosing it writes every coordinate.
        DeckRealTexts texts;
        const DeckOrigin origin = ChooseDeckOrigin(texts);
        CheckPieceLengths(origin);
        // A work file: anaKorvel reads it at once and every run writes it anew.
        // The lines go out as they are made, never held whole.
        textfile::FileStream out(deck, textfile::FileStream::Mode::Replace);
        solver::DeckFingerprint fingerprint;
        ExactFields exact;
        EachSolverInputLine(
            origin, texts,
            [&out, &fingerprint](std::string_view text) {
                out.Line(text);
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
        textfile::WriteLines(companion, solver::ExactValuesLines(values));
    } catch (const KorvelError& e) {
        std::filesystem::remove(deck, ignored);
        std::filesystem::remove(companion, ignored);
        SetStageError("WriteSolverInput", e.what());
    }
}

}  // namespace korvel::analysis

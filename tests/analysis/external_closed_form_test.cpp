// Whole external-solver cases (deck, anaKorvel, reader) against closed-form
// answers: a propped cantilever with a settled prop, a beam on an inclined
// roller, a portal frame with a settled column base, a frame factor with a
// member load, and equilibrium of every case.
#include <gtest/gtest.h>

#include <cmath>

#include "external_chain.h"
#include "platform/numtext.h"

namespace korvel::analysis {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace external_closed_form_test {
namespace {

using namespace testing;

constexpr double E = 2e7, A = 0.01, I = 0.001, EI = E * I;

void AddForcedDisp(core::AnalysisModelRec& m, int lc, int node, double sx, double sy, double sr)
{
    core::ForcedDispRec& f = core::GrowByOne(m.ForcedDisps, m.ForcedDispCount);
    f = {lc, node, sx, sy, sr};
}

// Σ reactions + Σ nodal loads (times their factors): forces and the moment about the origin.
std::array<double, 3> Unbalance(const core::AnalysisModelRec& m, const CaseStore& store, int lc, double loadFactor = 1)
{
    std::array<double, 3> t{0, 0, 0};
    for (int p = 1; p <= m.NodeCount; ++p) {
        const core::NodeRec& n = m.Nodes[p];
        const CaseReactionRec r = StoredReaction(store, lc, n.Node);
        t[0] += r.Fx;
        t[1] += r.Fy;
        t[2] += r.M + n.X * r.Fy - n.Y * r.Fx;
    }
    for (int k = 1; k <= m.NodalLoadCount; ++k) {
        const core::NodalLoadRec& l = m.NodalLoads[k];
        if (l.LoadCase != lc) continue;
        for (int p = 1; p <= m.NodeCount; ++p) {
            if (m.Nodes[p].Node != l.Node) continue;
            t[0] += loadFactor * l.P1;
            t[1] += loadFactor * l.P2;
            t[2] += loadFactor * (l.P3 + m.Nodes[p].X * l.P2 - m.Nodes[p].Y * l.P1);
        }
    }
    return t;
}

TEST(ExternalClosedForm, ProppedCantileverWithASettledProp)
{
    ExternalFolders folders;
    const double L = 4.0, delta = 0.0078125;  // m; whole in single precision
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, L, 0, 0, 1, 0).Section(1, A, I, 0, E).Element(1, 1, 2, 1);
    core::AnalysisModelRec m = b.Model();
    AddForcedDisp(m, 1, 2, 0, -delta * 100, 0);
    CaseStore store;
    SolveExternally(m, {1}, store);

    const double F = 3 * EI * delta / (L * L * L);  // the prop's pull, t
    const double M = 3 * EI * delta / (L * L);      // the wall moment, t·m
    const double tol = 1e-8;
    ExpectClose(-delta, store.CaseDisplacements(1, 2).V, tol, delta, "settled node");
    const CaseForceRec& e = store.CaseForces(1, 1);
    ExpectClose(M, e.Mi, tol, M, "M(I): counter-clockwise at the wall");
    ExpectClose(0.0, e.Mj, tol, M, "M(J)");
    ExpectClose(F, e.Qi, tol, F, "Q(I)");
    ExpectClose(-F, e.Qj, tol, F, "Q(J)");
    ExpectClose(-M / 2, e.Mc, tol, M, "M(C)");
    ExpectClose(F, StoredReaction(store, 1, 1).Fy, tol, F, "wall holds up");
    ExpectClose(M, StoredReaction(store, 1, 1).M, tol, M, "wall moment");
    ExpectClose(-F, StoredReaction(store, 1, 2).Fy, tol, F, "prop pulls down");
    for (const double u : Unbalance(m, store, 1)) EXPECT_NEAR(0.0, u, 1e-8 * M);
}

// An ordinary settlement (−0.5 cm, once read back as −0.00499999 m) of a
// light propped cantilever (I 14.9 cm⁴) of an ordinary length.
TEST(ExternalClosedForm, OrdinarySettlementOfALightProppedCantileverKeepsSixDigits)
{
    ExternalFolders folders;
    const double L = 3.7, delta = 0.005, EIs = 2.1e7 * 1.49e-7;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, L, 0, 0, 1, 0).Section(1, 0.000513, 1.49e-7, 0, 2.1e7).Element(1, 1, 2, 1);
    core::AnalysisModelRec m = b.Model();
    AddForcedDisp(m, 1, 2, 0, -0.5, 0);
    CaseStore store;
    SolveExternally(m, {1}, store);
    const double F = 3 * EIs * delta / (L * L * L);
    const double M = 3 * EIs * delta / (L * L);
    const double tol = 1e-6;
    ExpectClose(-delta, store.CaseDisplacements(1, 2).V, tol, delta, "settled node");
    ExpectClose(M, store.CaseForces(1, 1).Mi, tol, M, "M(I)");
    ExpectClose(F, StoredReaction(store, 1, 1).Fy, tol, F, "wall holds up");
    ExpectClose(-F, StoredReaction(store, 1, 2).Fy, tol, F, "prop pulls down");
}

// A cantilever far from (0, 0), and one of members of a tenth of a millimetre
// where the deck's ten columns hold few decimals: the tip deflection and
// rotation are PL³/3EI and PL²/2EI, the wall moment PL.
TEST(ExternalClosedForm, CantileverFarFromTheOriginOrOfTinyMembersKeepsItsDeflection)
{
    struct Case {
        double x0, y0, piece;
        int pieces;
        double A, I;
    };
    for (const Case& c : {Case{2000000.123, 1000000.0, 1.2345, 2, A, I}, Case{10000.5, 0.0, 1e-4, 3, 1e-4, 1e-12},
                          Case{0.0, 0.0, 1e-4, 3, 1e-4, 1e-12}}) {
        SCOPED_TRACE(c.x0);
        ExternalFolders folders;
        ModelBuilder b(1, c.pieces);
        b.Node(1, c.x0, c.y0, 1, 1, 1).Section(1, c.A, c.I, 0, E);
        for (int k = 1; k <= c.pieces; ++k) b.Node(k + 1, c.x0 + k * c.piece, c.y0).Element(k, k, k + 1, 1);
        const double P = 1e-3;
        b.NodalLoad(1, c.pieces + 1, 0, -P, 0);
        core::AnalysisModelRec m = b.Model();
        // The model's own length: the difference of its end coordinates.
        const double L = m.Nodes[c.pieces + 1].X - m.Nodes[1].X;
        CaseStore store;
        SolveExternally(m, {1}, store);
        const double EIc = E * c.I;
        const double delta = P * L * L * L / (3 * EIc), theta = P * L * L / (2 * EIc);
        const double tol = 1e-6;
        const CaseDispRec tip = store.CaseDisplacements(1, c.pieces + 1);
        ExpectClose(-delta, tip.V, tol, delta, "tip deflection");
        ExpectClose(-theta, tip.Theta, tol, theta, "tip rotation");
        ExpectClose(P * L, std::fabs(StoredReaction(store, 1, 1).M), tol, P * L, "wall moment");
    }
}

TEST(ExternalClosedForm, SimplySupportedBeamOnAnInclinedRoller)
{
    const double L = 8.0, P = 10.0;
    for (const double degrees : {30.0, 0.0, -45.0, 15.0, 37.3}) {
        SCOPED_TRACE(degrees);
        ExternalFolders folders;
        ModelBuilder b(1, 1);
        b.Node(1, 0, 0, 1, 1, 0).Node(2, L / 2, 0).Node(3, L, 0, 4, 4, 0).Section(1, A, I, 0, E);
        b.Element(1, 1, 2, 1).Element(2, 2, 3, 1).NodalLoad(1, 2, 0, -P, 0);
        core::AnalysisModelRec m = b.Model();
        m.InclinedRollerFlag = 1;
        m.Nodes[3].RollerAngle = degrees;
        CaseStore store;
        SolveExternally(m, {1}, store);

        // The roller pushes along its normal (−sin θ, cos θ) with λ·cos θ = P/2.
        const double t = degrees * M_PI / 180;
        const double lambda = P / 2 / std::cos(t);
        const double tol = 1e-7;  // the direction cosines keep eight digits
        const CaseReactionRec r3 = StoredReaction(store, 1, 3);
        ExpectClose(-lambda * std::sin(t), r3.Fx, tol, P, "roller Fx");
        ExpectClose(P / 2, r3.Fy, tol, P, "roller Fy");
        const CaseReactionRec r1 = StoredReaction(store, 1, 1);
        ExpectClose(lambda * std::sin(t), r1.Fx, tol, P, "pin Fx");
        ExpectClose(P / 2, r1.Fy, tol, P, "pin Fy");
        ExpectClose(0.0, r1.M, tol, P, "pin M");
        // The roller moves along its surface only.
        const CaseDispRec& d = store.CaseDisplacements(1, 3);
        EXPECT_NEAR(0.0, -std::sin(t) * d.U + std::cos(t) * d.V, 1e-7 * std::fabs(store.CaseDisplacements(1, 2).V));
        for (const double u : Unbalance(m, store, 1)) EXPECT_NEAR(0.0, u, 1e-6 * P * L);
    }
}

TEST(ExternalClosedForm, PortalFrameWithASettledColumnBase)
{
    ExternalFolders folders;
    const double h = 4.0, bw = 6.0, delta = 0.015625, Abig = 100.0;  // nearly inextensible members
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, h).Node(3, bw, h).Node(4, bw, 0, 1, 1, 1).Section(1, Abig, I, 0, E);
    b.Element(1, 1, 2, 1).Element(2, 2, 3, 1).Element(3, 4, 3, 1);
    core::AnalysisModelRec m = b.Model();
    AddForcedDisp(m, 1, 4, 0, -delta * 100, 0);
    CaseStore store;
    SolveExternally(m, {1}, store);

    // Slope-deflection: M_ij = k(2θi + θj − 3ψ), unknowns θ2, θ3 and the sway Δ.
    const double kc = 2 * EI / h, kb = 2 * EI / bw;
    // Rows: joint 2, joint 3, storey shear; columns θ2, θ3, Δ; right-hand side.
    double a[3][4] = {{2 * kc + 2 * kb, kb, 3 * kc / h, -3 * kb * delta / bw},
                      {kb, 2 * kc + 2 * kb, 3 * kc / h, -3 * kb * delta / bw},
                      {1, 1, 4 / h, 0}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
        }
    const double t2 = a[0][3] / a[0][0], t3 = a[1][3] / a[1][1], sway = a[2][3] / a[2][2];
    const double M12 = kc * (t2 + 3 * sway / h), M21 = kc * (2 * t2 + 3 * sway / h);
    const double M23 = kb * (2 * t2 + t3 + 3 * delta / bw), M32 = kb * (t2 + 2 * t3 + 3 * delta / bw);
    const double M43 = kc * (t3 + 3 * sway / h), M34 = kc * (2 * t3 + 3 * sway / h);

    const double scale = std::fabs(M23), tol = 1e-4;  // axial shortening is not in the closed form
    ExpectClose(M12, store.CaseForces(1, 1).Mi, tol, scale, "M12");
    ExpectClose(M21, store.CaseForces(1, 1).Mj, tol, scale, "M21");
    ExpectClose(M23, store.CaseForces(1, 2).Mi, tol, scale, "M23");
    ExpectClose(M32, store.CaseForces(1, 2).Mj, tol, scale, "M32");
    ExpectClose(M43, store.CaseForces(1, 3).Mi, tol, scale, "M43");
    ExpectClose(M34, store.CaseForces(1, 3).Mj, tol, scale, "M34");
    ExpectClose(sway, store.CaseDisplacements(1, 2).U, tol, std::fabs(sway), "sway");
    ExpectClose(-delta, store.CaseDisplacements(1, 4).V, 1e-8, delta, "settled base");
    for (const double u : Unbalance(m, store, 1)) EXPECT_NEAR(0.0, u, 1e-8 * scale);
}

TEST(ExternalClosedForm, FrameFactorTwoWithAMemberLoadGivesThePerFrameValues)
{
    ExternalFolders folders;
    const double L = 6.0, w = 2.0, alpha = 2.0;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, L, 0, 0, 1, 0).Section(1, A, I, 0, E).Element(1, 1, 2, 1);
    b.MemberLoad(1, 1, -w, 0).FrameFactor(-1, 7, alpha);
    core::AnalysisModelRec m = b.Model();
    const BuiltInResults builtIn(m);
    ASSERT_TRUE(builtIn.ok);
    CaseStore store;
    SolveExternally(m, {1}, store);

    // A propped cantilever under w per frame: wL²/8 at the wall, 5wL/8 and 3wL/8.
    const CaseForceRec& e = store.CaseForces(1, 1);
    const double tol = 1e-8, scale = w * L * L / 8;
    ExpectClose(w * L * L / 8, e.Mi, tol, scale, "M(I)");
    ExpectClose(5 * w * L / 8, e.Qi, tol, scale, "Q(I)");
    ExpectClose(3 * w * L / 8, e.Qj, tol, scale, "Q(J): the roller pushes up");
    const double values[6] = {e.Ni, e.Qi, e.Mi, e.Nj, e.Qj, e.Mj};
    for (int k = 1; k <= 6; ++k) ExpectClose(builtIn.F(1, 1, k), values[k - 1], tol, scale, "member force " + numtext::ShortForm(k));
    // M(C) as the member-load stage rebuilds it from the end moments and the
    // simple-beam centre moment of the load.
    const double centre = w * L * L / 8 - (e.Mi - e.Mj) / 2;
    ExpectClose(builtIn.F(1, 1, 7), centre, tol, scale, "M(C)");
    ExpectClose(w * L * L / 16, centre, tol, scale, "M(C) closed form");
    // Reactions of the whole structure, as the built-in solver gives them.
    for (int dir = 1; dir <= 3; ++dir) {
        const CaseReactionRec r = StoredReaction(store, 1, 1);
        const double got[3] = {r.Fx, r.Fy, r.M};
        ExpectClose(builtIn.R(1, 1, dir), got[dir - 1], tol, scale * alpha, "reaction at the wall");
    }
    ExpectClose(alpha * 5 * w * L / 8, StoredReaction(store, 1, 1).Fy, tol, scale, "whole structure");
}

// A member pinned at one end keeps 3EI/L of bending at the other, however
// small its I beside its area (1e-16 m⁴ beside 1 m², where 4EI/L is 1e-17 of
// E·A/L): a propped cantilever pinned at its prop under w takes wL²/8 at the
// wall and 3wL/8 at the prop, and a cantilever pinned at its free tip
// deflects PL³/3EI there.
TEST(ExternalClosedForm, APinnedEndKeepsThreeEIOverLHoweverSmallItsBendingBesideItsArea)
{
    struct Member {
        double A, I;
    };
    for (const Member& member : {Member{A, I}, Member{1.0, 1e-16}}) {
        SCOPED_TRACE(member.I);
        const double L = 6.0, w = 2.0, P = 1e-3, EIm = E * member.I;
        {
            ExternalFolders folders;
            ModelBuilder b(1, 1);
            b.Node(1, 0, 0, 1, 1, 1).Node(2, L, 0, 0, 1, 0).Section(1, member.A, member.I, 0, E);
            b.Element(1, 1, 2, 1, 0, 1).MemberLoad(1, 1, -w, 0);
            core::AnalysisModelRec m = b.Model();
            CaseStore store;
            SolveExternally(m, {1}, store);
            const CaseForceRec& e = store.CaseForces(1, 1);
            const double tol = 1e-8, scale = w * L * L / 8;
            ExpectClose(w * L * L / 8, e.Mi, tol, scale, "M(I)");
            ExpectClose(0.0, e.Mj, tol, scale, "M(J)");
            ExpectClose(5 * w * L / 8, e.Qi, tol, scale, "Q(I)");
            ExpectClose(3 * w * L / 8, e.Qj, tol, scale, "Q(J)");
            ExpectClose(3 * w * L / 8, StoredReaction(store, 1, 2).Fy, tol, scale, "the prop");
            ExpectClose(w * L * L / 8, StoredReaction(store, 1, 1).M, tol, scale, "the wall's moment");
        }
        {
            ExternalFolders folders;
            ModelBuilder b(1, 1);
            b.Node(1, 0, 0, 1, 1, 1).Node(2, L, 0).Section(1, member.A, member.I, 0, E);
            b.Element(1, 1, 2, 1, 0, 1).NodalLoad(1, 2, 0, -P, 0);
            core::AnalysisModelRec m = b.Model();
            CaseStore store;
            SolveExternally(m, {1}, store);
            const double delta = P * L * L * L / (3 * EIm);
            ExpectClose(-delta, store.CaseDisplacements(1, 2).V, 1e-8, delta, "tip deflection");
            ExpectClose(P * L, StoredReaction(store, 1, 1).M, 1e-8, P * L, "the wall's moment");
        }
    }
}

}  // namespace
}  // namespace external_closed_form_test
}  // namespace korvel::analysis

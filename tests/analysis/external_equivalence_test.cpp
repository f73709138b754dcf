// The external path (deck, anaKorvel, reader) against the built-in solver on
// models both can solve: exact agreement where every value fits the deck's
// fields, close agreement with rigid zones (the rigid material is finite),
// and engineering agreement on a realistic frame (10-character fields:
// asked for 1e-3, held to 1e-5).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "external_chain.h"
#include "platform/numtext.h"

namespace korvel::analysis {
namespace {

using namespace testing;

bool HasElementLoad(const core::AnalysisModelRec& m, int lc, int elem)
{
    for (int k = 1; k <= m.MemberLoadCount; ++k)
        if (m.MemberLoads[k].LoadCase == lc && m.MemberLoads[k].Elem == elem) return true;
    for (int k = 1; k <= m.CmqLoadCount; ++k)
        if (m.CmqLoads[k].LoadCase == lc && m.CmqLoads[k].Elem == elem) return true;
    for (int k = 1; k <= m.TempLoadCount; ++k)
        if (m.TempLoads[k].LoadCase == lc && m.TempLoads[k].Elem == elem) return true;
    return false;
}

double MaxAbs(const std::vector<double>& v)
{
    double m = 0.0;
    for (const double x : v) m = std::fmax(m, std::fabs(x));
    return m;
}

// Every displacement, member force and reaction of the case, each kind
// judged against its largest built-in magnitude in the case.
void ExpectSameResults(const core::AnalysisModelRec& m, const BuiltInResults& b, const CaseStore& s, int lc,
                       double tol)
{
    SCOPED_TRACE("load case " + numtext::ShortForm(lc));
    std::vector<double> trans, rot, forces, moments, reactions;
    for (int p = 1; p <= m.NodeCount; ++p) {
        trans.push_back(b.D(lc, p, 1));
        trans.push_back(b.D(lc, p, 2));
        rot.push_back(b.D(lc, p, 3));
    }
    for (int e = 1; e <= m.ElementCount; ++e) {
        for (const int k : {1, 2, 4, 5}) forces.push_back(b.F(lc, e, k));
        for (const int k : {3, 6, 7}) moments.push_back(b.F(lc, e, k));
    }
    for (int p = 1; p <= m.NodeCount; ++p)
        for (int dir = 1; dir <= 3; ++dir) reactions.push_back(b.R(lc, m.Nodes[p].Node, dir));
    const double T = MaxAbs(trans), R = MaxAbs(rot), F = MaxAbs(forces), M = MaxAbs(moments);
    const double RF = std::fmax(MaxAbs(reactions), F);

    for (int p = 1; p <= m.NodeCount; ++p) {
        const std::string node = "node " + numtext::ShortForm(m.Nodes[p].Node);
        const CaseDispRec& d = s.CaseDisplacements(lc, p);
        ExpectClose(b.D(lc, p, 1), d.U, tol, T, node + " U");
        ExpectClose(b.D(lc, p, 2), d.V, tol, T, node + " V");
        ExpectClose(b.D(lc, p, 3), d.Theta, tol, R, node + " θ");
        const CaseReactionRec r = StoredReaction(s, lc, m.Nodes[p].Node);
        ExpectClose(b.R(lc, m.Nodes[p].Node, 1), r.Fx, tol, RF, node + " Fx");
        ExpectClose(b.R(lc, m.Nodes[p].Node, 2), r.Fy, tol, RF, node + " Fy");
        ExpectClose(b.R(lc, m.Nodes[p].Node, 3), r.M, tol, std::fmax(MaxAbs(reactions), M), node + " M");
    }
    for (int e = 1; e <= m.ElementCount; ++e) {
        const std::string elem = "element " + numtext::ShortForm(m.Elements[e].Elem);
        const CaseForceRec& f = s.CaseForces(lc, e);
        ExpectClose(b.F(lc, e, 1), f.Ni, tol, F, elem + " N(I)");
        ExpectClose(b.F(lc, e, 2), f.Qi, tol, F, elem + " Q(I)");
        ExpectClose(b.F(lc, e, 3), f.Mi, tol, M, elem + " M(I)");
        ExpectClose(b.F(lc, e, 4), f.Nj, tol, F, elem + " N(J)");
        ExpectClose(b.F(lc, e, 5), f.Qj, tol, F, elem + " Q(J)");
        ExpectClose(b.F(lc, e, 6), f.Mj, tol, M, elem + " M(J)");
        // With a load along the member the centre moment is rebuilt later from
        // the end moments; without one it is the moment at the mid-point cut.
        if (!HasElementLoad(m, lc, m.Elements[e].Elem)) ExpectClose(b.F(lc, e, 7), f.Mc, tol, M, elem + " M(C)");
    }
}

void CompareAllCases(const core::AnalysisModelRec& m, double tol)
{
    const BuiltInResults builtIn(m);
    ASSERT_TRUE(builtIn.ok);
    std::vector<int> cases;
    for (int lc = 1; lc <= m.LoadCaseCount; ++lc) cases.push_back(lc);
    CaseStore store;
    SolveExternally(m, cases, store);
    for (const int lc : cases) ExpectSameResults(m, builtIn, store, lc, tol);
}

// Two bays, two storeys, whole-metre coordinates, values that the deck's
// fields hold exactly; a frame factor on the right bay, a spring, a pinned
// beam end, shear deformation (shear factor 1), and element loads.
ModelBuilder ExactFrame()
{
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 6, 0, 1, 1, 1).Node(3, 12, 0, 1, 1, 0);
    b.Node(4, 0, 4).Node(5, 6, 4).Node(6, 12, 4).Node(7, 0, 7, 0, 2, 0).Node(8, 6, 7);
    b.Section(1, 0.02, 0.002, 0.01, 2e7, 8e6).Section(2, 0.01, 0.001, 0.005, 2e7, 0);
    b.Element(1, 1, 4, 1).Element(2, 2, 5, 1).Element(3, 3, 6, 1).Element(4, 4, 7, 1).Element(5, 5, 8, 1);
    b.Element(6, 4, 5, 2).Element(7, 5, 6, 2, 0, 1).Element(8, 7, 8, 2);
    b.Spring(7, 0, 50, 0).FrameFactor(11, 13, 2);
    b.NodalLoad(1, 4, 3, 0, 0).NodalLoad(1, 7, 1.5, -2, 0.5).NodalLoad(1, 6, 0, -4, 0);
    b.MemberLoad(2, 6, -2, 0).MemberLoad(2, 8, -3, 1, 3).MemberLoad(2, 6, -1, 0, 0, 1).MemberLoad(2, 3, 0.5, 0);
    b.Cmq(2, 4, 1.5, 0, -1.5, 0.5, 0.5).Temp(2, 5, 10, 40, 20, 1.2e-5, 20);
    return b;
}

TEST(ExternalEquivalence, ExactFieldsAgreeToOnePartInAHundredMillion)
{
    ExternalFolders folders;
    CompareAllCases(ExactFrame().Model(), 1e-8);
}

// The links of a group tie the X displacements of its nodes exactly, and the
// held group's reaction is the sum of its nodes' horizontal forces.
TEST(ExternalEquivalence, HorizontalSameDisplacementGroupAgrees)
{
    ExternalFolders folders;
    ModelBuilder b = ExactFrame();
    core::AnalysisModelRec m = b.Model();
    m.AnalysisType = 2;
    core::SameDispGroupRec& g = core::GrowByOne(m.SameDispGroups, m.SameDispCount);
    g.Group = 1;
    g.NodeCount = 3;
    g.Nodes[1] = 4;
    g.Nodes[2] = 5;
    g.Nodes[3] = 6;
    m.Nodes[4].CodeU = 1;  // node 4 holds the floor; its X reaction is the floor's
    CompareAllCases(m, 1e-9);
}

// Groups whose nodes stand at different heights: a link along a slope once
// tied the displacement along its own line (U3 = 1.2894e-3 and U6 =
// 1.4035e-3 where both are 1.2497e-3). A free group, and a group held at its
// upper node, on two storeys of one bay with a third column.
TEST(ExternalEquivalence, GroupsAcrossHeightsAgreeToOnePartInAThousandMillion)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held at node 6" : "free");
        ExternalFolders folders;
        ModelBuilder b(1, 2);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 6, 0, 1, 1, 1).Node(3, 0, 3.5).Node(4, 6, 3.5).Node(5, 0, 7).Node(6, 6, 7);
        b.Node(7, 11, 0, 1, 1, 1).Node(8, 11, 3.5);
        b.Section(1, 0.0256, 0.000546, 0.0128, 2.1e7, 8.1e6).Section(2, 0.0134, 0.000721, 0.006, 2.1e7, 8.1e6);
        b.Element(1, 1, 3, 1).Element(2, 3, 5, 1).Element(3, 2, 4, 1).Element(4, 4, 6, 1).Element(5, 7, 8, 1);
        b.Element(6, 3, 4, 2).Element(7, 5, 6, 2).Element(8, 4, 8, 2, 0, 1);
        b.NodalLoad(1, 3, 1.7, 0, 0).NodalLoad(1, 5, 2.3, -1.1, 0).NodalLoad(1, 8, 0.6, 0, 0.35);
        b.NodalLoad(2, 6, -0.9, 0, 0).MemberLoad(2, 6, -2.7, 0).MemberLoad(2, 7, -1.3, 0);
        core::AnalysisModelRec m = b.Model();
        m.AnalysisType = 2;
        core::SameDispGroupRec& g = core::GrowByOne(m.SameDispGroups, m.SameDispCount);
        g.Group = 1;
        g.NodeCount = 3;
        g.Nodes[1] = 3;
        g.Nodes[2] = 6;
        g.Nodes[3] = 8;
        if (held) m.Nodes[6].CodeU = 1;
        CompareAllCases(m, 1e-9);
    }
}

// Rigid zones are rigid pieces of a finite rigid material in the deck. The
// members are made nearly inextensible, since the deck's rigid zones are
// rigid along the member too while the built-in solver takes the axial
// stiffness over the whole length; and the element loads of load case 2 are
// on members without rigid zones, since the deck applies a member's
// fixed-end forces at the faces of its rigid zones, the built-in solver at
// the nodes.
TEST(ExternalEquivalence, RigidZonesAgreeWithinTheRigidMaterialsFlexibility)
{
    ExternalFolders folders;
    ModelBuilder b = ExactFrame();
    b.Rigid(1, 0.1, 0.15).Rigid(2, 0.125, 0);
    core::AnalysisModelRec m = b.Model();
    for (int s = 1; s <= m.SectionCount; ++s) m.Sections[s].P1 = 100.0;
    m.Elements[1].RigidType = 2;
    m.Elements[2].RigidType = 2;
    m.Elements[7].RigidType = 1;
    CompareAllCases(m, 1e-5);
}

// Three bays and three storeys of reinforced concrete in real dimensions:
// rectangular sections with shear areas and stiffness factors, uniform and
// point loads on the beams, storey forces, a frame factor. The deck's
// 10-character fields cut its values to about seven digits.
TEST(ExternalEquivalence, RealisticFrameAgreesToEngineeringAccuracy)
{
    ExternalFolders folders;
    const double xs[4] = {0, 6.3, 13.5, 18.9};
    const double ys[4] = {0, 3.85, 7.35, 10.85};
    ModelBuilder b(1, 2);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const bool base = j == 0;
            b.Node(10 * j + i + 1, xs[i], ys[j], base, base, base);
        }
    const double E = 2.1e6, G = E / 2.3;  // t/m²
    auto rectangle = [&](int s, double B, double D, double phi) {
        b.Section(s, 0, 0, 0, E, G);
        core::SectionRec& r = b.Model().Sections[b.Model().SectionCount];
        r.Type = 1;
        r.P1 = B;
        r.P2 = D;
        r.P3 = 0;
        r.P4 = B * D / 1.2;
        r.Phi = phi;
    };
    rectangle(1, 0.65, 0.65, 1.0);
    rectangle(2, 0.45, 0.75, 1.5);
    int e = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) b.Element(++e, 10 * j + i + 1, 10 * (j + 1) + i + 1, 1);
    for (int j = 1; j < 4; ++j)
        for (int i = 0; i < 3; ++i) b.Element(++e, 10 * j + i + 1, 10 * j + i + 2, 2);
    // The right column line counts one and a half times. The beams into it
    // (15, 18, 21) get factor 1 but their right-hand nodes 1.5, and the two
    // paths scale a member's loads differently there (the deck by the
    // member's factor, the built-in solver by each node's), so they carry no
    // member loads here.
    b.FrameFactor(18, 19, 1.5);
    for (int j = 1; j < 4; ++j) b.NodalLoad(1, 10 * j + 1, 4.2 * j, 0, 0);
    for (const int k : {13, 14, 16, 17, 19, 20}) b.MemberLoad(2, k, -2.85, 0, 0, 1).MemberLoad(2, k, -6.4, 1, 2.1, 1);
    b.NodalLoad(2, 34, 0, -12.5, 0);
    CompareAllCases(b.Model(), 1e-6);
}

// A light frame of ordinary (not exactly representable) values with a section
// whose I is below 1e-6 m⁴: 14.9 cm⁴ once lost 6 % of itself in the deck
// (cut to "0.00000014") and the cantilever's tip fell 0.3061 m instead of
// 0.2876 m. Its fields now keep six digits.
TEST(ExternalEquivalence, SmallSecondMomentsAndOrdinaryValuesAgreeToOnePartInAMillion)
{
    ExternalFolders folders;
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 3, 0).Node(3, 0, 2.35, 1, 1, 1).Node(4, 3.15, 2.35).Node(5, 6.45, 2.35, 0, 1, 0);
    b.Section(1, 0.000513, 1.49e-7, 0, 2.1e7).Section(2, 0.00237, 3.87e-6, 0.00113, 2.1e7, 8.1e6);
    b.Element(1, 1, 2, 1).Element(2, 3, 4, 2).Element(3, 4, 5, 2).Element(4, 2, 4, 2, 1, 0);
    b.NodalLoad(1, 2, 0, -0.1, 0).NodalLoad(1, 4, 0.173, -0.0371, 0.0129);
    b.MemberLoad(2, 2, -0.0731, 0).MemberLoad(2, 3, -0.117, 1, 1.27);
    core::AnalysisModelRec m = b.Model();
    CompareAllCases(m, 1e-6);
    // Without member 4 the first member is a cantilever of 3 m: P·L³/3EI = 0.2876 m.
    m.ElementCount = 3;
    m.NodalLoadCount = 1;
    m.MemberLoadCount = 0;
    m.LoadCaseCount = 1;
    CaseStore store;
    SolveExternally(m, {1}, store);
    const double tip = -0.1 * 27.0 / (3 * 2.1e7 * 1.49e-7);
    EXPECT_NEAR(store.CaseDisplacements(1, 2).V, tip, 1e-6 * std::fabs(tip));
}

}  // namespace
}  // namespace korvel::analysis

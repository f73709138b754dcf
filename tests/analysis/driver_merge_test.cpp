// The routines of the load-case-by-load-case run: which load cases go to the
// external solver, the support count, one load case taken out of the built-in
// solver's files, and the merged result files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/results/case_store.h"
#include "analysis/results/merge.h"
#include "core/model.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "solver_test_support.h"

namespace {

using namespace korvel;
using analysis::testing::FileLines;
using analysis::testing::ModelBuilder;
using analysis::testing::WorkFolderGuard;

class MergeTest : public ::testing::Test {
protected:
    WorkFolderGuard work;
};

void Forced(core::AnalysisModelRec& m, int loadCase, int node)
{
    core::GrowByOne(m.ForcedDisps, m.ForcedDispCount) = {loadCase, node, 0.5, 0, 0};
}

TEST_F(MergeTest, ForcedDisplacementCasesAreFoundByLoadCase)
{
    ModelBuilder b(1, 3);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 3, 0);
    Forced(b.Model(), 2, 2);
    EXPECT_FALSE(analysis::HasForcedDispInCase(b.Model(), 1));
    EXPECT_TRUE(analysis::HasForcedDispInCase(b.Model(), 2));
    EXPECT_FALSE(analysis::HasForcedDispInCase(b.Model(), 3));

    ModelBuilder none(1, 3);
    none.Node(1, 0, 0, 1, 1, 1);
    for (int lc = 0; lc <= 3; ++lc) EXPECT_FALSE(analysis::HasForcedDispInCase(none.Model(), lc)) << lc;
}

TEST_F(MergeTest, InclinedRollerIsUFourVFourAndThetaZeroOrOne)
{
    const struct {
        int u, v, r;
        bool inclined;
    } cases[] = {{4, 4, 0, true}, {4, 4, 1, true}, {4, 4, 2, false}, {4, 0, 0, false},
                 {0, 4, 4, false}, {1, 1, 1, false}, {44, 0, 0, false}};
    for (const auto& c : cases) {
        ModelBuilder b(1, 1);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 3, 0, c.u, c.v, c.r);
        EXPECT_EQ(analysis::HasInclinedRoller(b.Model()), c.inclined) << c.u << c.v << c.r;
    }
}

TEST_F(MergeTest, SupportCountAddsFreeNodesWithForcedDisplacementInThatCase)
{
    ModelBuilder b(1, 3);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 3, 0, 2, 0, 0).Node(3, 6, 0, 4, 4, 0).Node(4, 9, 0).Node(5, 12, 0);
    Forced(b.Model(), 2, 4);
    Forced(b.Model(), 2, 4);  // a second card on the same node counts once
    Forced(b.Model(), 3, 1);  // a restrained node counts once anyway
    EXPECT_EQ(analysis::CountSupportNodes(b.Model(), 0), 3);
    EXPECT_EQ(analysis::CountSupportNodes(b.Model(), 1), 3);
    EXPECT_EQ(analysis::CountSupportNodes(b.Model(), 2), 4);
    EXPECT_EQ(analysis::CountSupportNodes(b.Model(), 3), 3);
}

TEST_F(MergeTest, DirectionCosinesComeFromTheModelsCoordinates)
{
    ModelBuilder b(1, 1);
    b.Node(7, 0, 0).Node(9, 3, 4);
    double c = 0, s = 0, negS = 0, c2 = 0;
    analysis::ElementDirectionCosines(b.Model(), 7, 9, c, s, negS, c2);
    EXPECT_DOUBLE_EQ(c, 0.6);
    EXPECT_DOUBLE_EQ(s, 0.8);
    EXPECT_DOUBLE_EQ(negS, -0.8);
    EXPECT_DOUBLE_EQ(c2, 0.6);
    analysis::ElementDirectionCosines(b.Model(), 9, 7, c, s, negS, c2);
    EXPECT_DOUBLE_EQ(c, -0.6);
    EXPECT_DOUBLE_EQ(s, -0.8);
    EXPECT_DOUBLE_EQ(negS, 0.8);
    EXPECT_THROW(analysis::ElementDirectionCosines(b.Model(), 7, 8, c, s, negS, c2), KorvelError);
}

// Result files of a built-in run of two load cases on a model of three nodes
// (reaction nodes 1 and 3) and two elements; every value tells its case,
// item and component (case 2, node 3, V is 2.32).
std::string S(int n) { return numtext::ShortForm(n); }

void WriteBuiltInFiles(const WorkFolderGuard& work)
{
    std::vector<std::string> ft021, ft031, ft022;
    for (int c = 1; c <= 2; ++c) {
        for (int n = 1; n <= 3; ++n)
            for (int d = 1; d <= 3; ++d) ft021.push_back(S(c) + "." + S(n) + S(d));
        for (int e = 1; e <= 2; ++e)
            for (int k = 1; k <= 7; ++k) ft031.push_back(S(c * 100 + e * 10 + k));
        for (const int node : {1, 3})
            ft022.push_back(S(node) + " " + S(c) + "1 " + S(c) + "2 " +
                            S(c) + "3");
    }
    textfile::WriteLines(work.File("FT021"), ft021);
    textfile::WriteLines(work.File("FT031"), ft031);
    textfile::WriteLines(work.File("FT022"), ft022);
}

TEST_F(MergeTest, CollectingACaseTakesThatCaseOnly)
{
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 0).Node(2, 2, 0).Node(3, 4, 0, 0, 1, 0).Element(1, 1, 2, 1).Element(2, 2, 3, 1);
    WriteBuiltInFiles(work);
    analysis::CaseStore store;
    store.Dimension(2, 3, 2, true);

    analysis::CollectCaseResults(store, b.Model(), b.Model(), 3, 2, 2, 2, 2);

    const analysis::CaseDispRec& d = store.CaseDisplacements(2, 3);
    EXPECT_EQ(d.Node, 3);
    EXPECT_DOUBLE_EQ(d.U, 2.31);
    EXPECT_DOUBLE_EQ(d.V, 2.32);
    EXPECT_DOUBLE_EQ(d.Theta, 2.33);
    EXPECT_EQ(store.CaseDisplacements(1, 3).Node, 0);  // case 1 untouched
    const analysis::CaseForceRec& f = store.CaseForces(2, 2);
    EXPECT_EQ(f.Elem, 2);
    EXPECT_EQ(f.Ni, 221);
    EXPECT_EQ(f.Mc, 227);
    ASSERT_EQ(store.CaseReactionCount, 2);
    EXPECT_EQ(store.CaseReactionNodes[1], 1);
    EXPECT_EQ(store.CaseReactionNodes[2], 3);
    EXPECT_EQ(store.CaseReactions(2, 2).Node, 3);
    EXPECT_DOUBLE_EQ(store.CaseReactions(2, 2).Fy, 22);
}

TEST_F(MergeTest, ReactionOfCodeThreeNodeIsTheSumOfMemberEndForces)
{
    // Element 1 from node 1 (0, 0) to node 2 (3, 4): c = 0.6, s = 0.8; node 1
    // carries code 3. Its end forces at I in case 1 are N = 111, Q = 112,
    // M = 113: Fx = 0.6·111 − 0.8·112, Fy = 0.8·111 + 0.6·112, M = 113. The
    // directions are those of the model as read: the solved model's
    // coordinates (here made to point elsewhere) are not looked at.
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 3, 1, 1).Node(2, 3, 4, 1, 1, 1).Element(1, 1, 2, 1);
    const core::AnalysisModelRec asRead = b.Model();
    b.Model().Nodes[2].X = 0.0;
    b.Model().Nodes[2].Y = 5.0;
    textfile::WriteLines(work.File("FT021"), std::vector<std::string>(6, "0"));
    textfile::WriteLines(work.File("FT031"), {"111", "112", "113", "114", "115", "116", "117"});
    textfile::WriteLines(work.File("FT022"), {"1 9 9 9", "2 5 6 7"});
    analysis::CaseStore store;
    store.Dimension(1, 2, 1, true);

    analysis::CollectCaseResults(store, b.Model(), asRead, 2, 1, 2, 1, 1);

    EXPECT_DOUBLE_EQ(store.CaseReactions(1, 1).Fx, 0.6 * 111 - 0.8 * 112);
    EXPECT_DOUBLE_EQ(store.CaseReactions(1, 1).Fy, 0.8 * 111 + 0.6 * 112);
    EXPECT_DOUBLE_EQ(store.CaseReactions(1, 1).M, 113);
    EXPECT_DOUBLE_EQ(store.CaseReactions(1, 2).Fx, 5);  // an ordinary support keeps the file's values
}

TEST_F(MergeTest, ShortResultFileFailsTheCollection)
{
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 2, 0).Element(1, 1, 2, 1);
    textfile::WriteLines(work.File("FT021"), std::vector<std::string>(6, "0"));  // case 1 only
    textfile::WriteLines(work.File("FT031"), std::vector<std::string>(14, "0"));
    textfile::WriteLines(work.File("FT022"), {"1 0 0 0", "1 0 0 0"});
    analysis::CaseStore store;
    store.Dimension(2, 2, 1, true);
    EXPECT_THROW(analysis::CollectCaseResults(store, b.Model(), b.Model(), 2, 2, 1, 1, 2), KorvelError);
}

TEST_F(MergeTest, MergedFilesPutSlotsInNodeOrderAndNameTheNodeOfEmptyRecords)
{
    // Reaction nodes first met in the order 7, 3, 12; node 12 gives a
    // reaction in case 2 only.
    analysis::CaseStore store;
    store.Dimension(2, 3, 1, true);
    for (int c = 1; c <= 2; ++c) {
        for (int j = 1; j <= 3; ++j) store.CaseDisplacements(c, j) = {j, c + 0.1 * j, c + 0.2 * j, -c * 0.001};
        store.CaseForces(c, 1) = {1, 1.5 * c, 2, 3, 4, 5, 6, 7};
    }
    store.CaseReactions(1, store.AddReactionSlot(7)) = {7, 1.7, 2.7, 3.7};
    store.CaseReactions(1, store.AddReactionSlot(3)) = {3, 1.3, 2.3, 3.3};
    store.CaseReactions(2, store.AddReactionSlot(7)) = {7, -1.7, -2.7, -3.7};
    store.CaseReactions(2, store.AddReactionSlot(3)) = {3, -1.3, -2.3, -3.3};
    store.CaseReactions(2, store.AddReactionSlot(12)) = {12, 0.5, 0.25, 0.125};

    analysis::WriteMergedResults(store, 3, 2, 3, 1);

    EXPECT_EQ(FileLines(work.File("FT022A")), (std::vector<std::string>{" 2 ", " 3 ", " 3 ", " 7 ", " 12 "}));
    EXPECT_EQ(FileLines(work.File("FT022")),
              (std::vector<std::string>{" 3 ", " 1.3 ", " 2.3 ", " 3.3 ", " 7 ", " 1.7 ", " 2.7 ", " 3.7 ",
                                        " 12 ", " 0 ", " 0 ", " 0 ",  // no reaction of node 12 in case 1
                                        " 3 ", "-1.3 ", "-2.3 ", "-3.3 ", " 7 ", "-1.7 ", "-2.7 ", "-3.7 ",
                                        " 12 ", " .5 ", " .25 ", " .125 "}));
    EXPECT_EQ(store.CaseReactionNodes[1], 3);
    EXPECT_EQ(store.CaseReactionNodes[2], 7);
    EXPECT_EQ(store.CaseReactionNodes[3], 12);

    const std::vector<std::string> ft021 = FileLines(work.File("FT021"));
    ASSERT_EQ(ft021.size(), 18u);
    EXPECT_EQ(ft021[0], " 1.1 ");
    EXPECT_EQ(ft021[2], "-.001 ");
    EXPECT_EQ(ft021[9], " 2.1 ");
    EXPECT_EQ(FileLines(work.File("FT031")),
              (std::vector<std::string>{" 1.5 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 ", " 3 ", " 2 ", " 3 ",
                                        " 4 ", " 5 ", " 6 ", " 7 "}));
}

TEST_F(MergeTest, MergedMemberForcesKeptInMemoryAreThoseFt031WouldGiveBack)
{
    analysis::CaseStore store;
    store.Dimension(2, 2, 1, true);
    for (int c = 1; c <= 2; ++c) {
        for (int j = 1; j <= 2; ++j) store.CaseDisplacements(c, j) = {j, c / 3.0, 0.25 * j, -c * 0.001};
        store.CaseForces(c, 1) = {1, c / 3.0, 2.0 / 3.0, 1e-7 / 3.0, 4, 5, 6, 123456.7890123456789};
    }
    store.CaseReactions(1, store.AddReactionSlot(1)) = {1, 1.0 / 7.0, 2, 3};

    const analysis::CaseMatrix forces = analysis::WriteMergedResultsKeepingMemberForces(store, 2, 2, 1, 1);

    EXPECT_FALSE(std::filesystem::exists(work.File("FT031")));  // left to the step that rewrites it
    ASSERT_EQ(forces.Cases(), 2);
    ASSERT_EQ(forces.Equations(), 7);
    const std::vector<std::string> ft021 = FileLines(work.File("FT021"));
    const std::vector<std::string> ft022 = FileLines(work.File("FT022"));
    const std::vector<std::string> ft022a = FileLines(work.File("FT022A"));

    analysis::WriteMergedResults(store, 2, 2, 1, 1);
    const std::vector<std::string> ft031 = FileLines(work.File("FT031"));
    ASSERT_EQ(ft031.size(), 14u);
    for (int c = 1; c <= 2; ++c) {
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(forces(c, k), numtext::Val(ft031[static_cast<std::size_t>(7 * (c - 1) + k - 1)])) << c << " " << k;
        }
    }
    EXPECT_EQ(FileLines(work.File("FT021")), ft021);
    EXPECT_EQ(FileLines(work.File("FT022")), ft022);
    EXPECT_EQ(FileLines(work.File("FT022A")), ft022a);
}

// With the built-in run's values at hand, the cases whose store records are
// those values bit for bit are taken from them and the others from the store:
// the files and the forces are those of the merge from the store alone, and
// the store's tables of displacements and member forces are given up.
TEST_F(MergeTest, MergedMemberForcesFromTheBuiltInValuesAreThoseFromTheStore)
{
    analysis::AnalysisRun run;
    constexpr int kCases = 3;
    constexpr int kElements = 2;
    // The built-in values; M(I) of element 1 in case 3 is a negative zero.
    std::vector<double> builtInForces;
    for (int c = 1; c <= kCases; ++c) {
        for (int j = 1; j <= kElements; ++j) {
            for (int k = 1; k <= 7; ++k) builtInForces.push_back(c + j * 0.125 + k * 0.25);
        }
    }
    const auto at = [](int c, int j, int k) { return static_cast<std::size_t>(7 * (kElements * (c - 1) + j - 1) + k - 1); };
    builtInForces[at(3, 1, 3)] = -0.0;

    // Case 1 as the built-in run gave it; case 2 with one value of its own
    // and case 3 with a positive zero, as another solver might give them.
    const auto fill = [&](analysis::CaseStore& store) {
        store.Dimension(kCases, 2, kElements, true);
        for (int c = 1; c <= kCases; ++c) {
            for (int j = 1; j <= 2; ++j) store.CaseDisplacements(c, j) = {j, c / 3.0, 0.25 * j, -c * 0.001};
            for (int j = 1; j <= kElements; ++j) {
                const double* f = &builtInForces[at(c, j, 1)];
                store.CaseForces(c, j) = {j, f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
            }
            store.CaseReactions(c, store.AddReactionSlot(1)) = {1, 1.0 / 7.0, 2, 3.0 * c};
        }
        store.CaseForces(2, 2).Mc = 1.0 / 3.0;
        store.CaseForces(3, 1).Mi = 0.0;
    };

    analysis::CaseStore plainStore;
    fill(plainStore);
    const analysis::CaseMatrix expected =
        analysis::WriteMergedResultsKeepingMemberForces(plainStore, 2, kCases, 1, kElements);
    const std::vector<std::string> ft021 = FileLines(work.File("FT021"));
    const std::vector<std::string> ft022 = FileLines(work.File("FT022"));
    const std::vector<std::string> ft022a = FileLines(work.File("FT022A"));
    std::filesystem::remove(work.File("FT021"));
    std::filesystem::remove(work.File("FT022"));

    analysis::CaseStore store;
    fill(store);
    analysis::BuiltInCaseFiles files;
    for (int c = 1; c <= kCases; ++c) {
        for (int j = 1; j <= 2; ++j) files.Read[0].insert(files.Read[0].end(), {c / 3.0, 0.25 * j, -c * 0.001});
    }
    files.Read[0][3] = 0.5;  // case 1, node 2: the store's value differs
    files.Displacements = files.Read[0];
    files.Read[1] = builtInForces;
    files.MemberForces = files.Read[1];
    const analysis::CaseMatrix forces =
        analysis::WriteMergedResultsKeepingMemberForces(store, 2, kCases, 1, kElements, files);

    ASSERT_EQ(forces.Cases(), kCases);
    ASSERT_EQ(forces.Size(), expected.Size());
    EXPECT_EQ(std::memcmp(forces.Data(), expected.Data(), forces.Size() * sizeof(double)), 0);
    EXPECT_NEAR(forces(2, 14), 1.0 / 3.0, 1e-14);  // the store's value, not the files'
    EXPECT_EQ(forces(1, 5), builtInForces[at(1, 1, 5)]);
    EXPECT_FALSE(std::signbit(forces(3, 3)));  // the store's zero, not the files'
    EXPECT_EQ(FileLines(work.File("FT021")), ft021);
    EXPECT_EQ(FileLines(work.File("FT022")), ft022);
    EXPECT_EQ(FileLines(work.File("FT022A")), ft022a);
    EXPECT_EQ(store.CaseForces.Cases(), 0);
    EXPECT_EQ(store.CaseDisplacements.Cases(), 0);
}

}  // namespace

// The external solver's deck: byte-exact FT999.INP against decks worked out
// by hand, the deck tables and lookups, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_input.h"
#include "analysis/shared/analysis_run.h"
#include "platform/textfile.h"
#include "solver/deck_companion.h"
#include "solver/deck_reader.h"
#include "solver_test_support.h"
#include "support/file_bytes.h"

namespace korvel::analysis {
namespace {

using testing::ModelBuilder;
using testing::WorkFolderGuard;

using korvel::testsupport::ReadBytes;

void ForcedDisp(core::AnalysisModelRec& m, int lc, int node, double sx, double sy, double sr)
{
    core::ForcedDispRec& f = core::GrowByOne(m.ForcedDisps, m.ForcedDispCount);
    f = {lc, node, sx, sy, sr};
}

// Frame factor on the column at X = 6, a uniform load on the beam, a pinned
// column top, a settled support, and nodal loads to be sorted and summed.
core::AnalysisModelRec PortalWithFrameFactor()
{
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 6, 3).Node(4, 6, 0, 1, 1, 0);
    b.Section(1, 0.01, 0.001, 0.005, 2e7, 0).Section(2, 0.02, 0.002, 0.015, 2e7, 8e6);
    b.Element(1, 1, 2, 1, 0, 1).Element(2, 2, 3, 2).Element(3, 4, 3, 1);
    b.FrameFactor(7, 5, 2);
    b.MemberLoad(1, 2, -2, 0);
    b.NodalLoad(1, 3, 0, -1, 0).NodalLoad(1, 2, 1.5, 0, 0.5).NodalLoad(1, 2, 0.5, 0, 0).NodalLoad(2, 2, 9, 9, 9);
    core::AnalysisModelRec m = b.Model();
    ForcedDisp(m, 1, 4, 0, -1.5625, 0);
    return m;
}

// A same-displacement group held at its node fixed in X, a rigid zone, an
// inclined roller at 0 degrees, two spring cards on one node, a settlement on
// a fixed direction and a forced rotation on a free node.
core::AnalysisModelRec GroupRigidInclined()
{
    ModelBuilder b(2, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 5, 3, 1, 0, 0).Node(4, 5, 0, 4, 4, 0).Node(5, 8, 0, 0, 2, 0);
    b.Node(6, 8, 3, 1, 0, 0);
    b.Section(1, 0.01, 0.001, 0.0, 2e7, 0);
    b.Rigid(1, 0.2, 0.1);
    b.Element(1, 1, 2, 1).Element(2, 2, 3, 1, 0, 0, 1).Element(3, 4, 3, 1).Element(4, 5, 6, 1).Element(5, 3, 6, 1, 1, 0);
    b.Spring(5, 0, 30, 0).Spring(5, 0, 20, 0);
    b.Group(1, {2, 3, 6});
    b.NodalLoad(2, 2, 4, 0, 0);
    core::AnalysisModelRec m = b.Model();
    m.InclinedRollerFlag = 1;
    ForcedDisp(m, 2, 1, 1.5625, 0, 0);
    ForcedDisp(m, 2, 6, 0, 0, 0.001);
    return m;
}

TEST(ExternalDeck, PortalWithFrameFactorIsWrittenByteForByte)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    core::AnalysisModelRec m = PortalWithFrameFactor();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(ReadBytes(std::filesystem::path(KORVEL_FIXTURES_DIR) / "external" / "portal_frame_factor.INP"),
              ReadBytes(work.File("FT999.INP")));
}

TEST(ExternalDeck, GroupRigidZoneInclinedRollerAndSpringsAreWrittenByteForByte)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    core::AnalysisModelRec m = GroupRigidInclined();
    DeckTables deck;
    WriteSolverInput(run, m, 2, deck);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(ReadBytes(std::filesystem::path(KORVEL_FIXTURES_DIR) / "external" / "group_rigid_inclined.INP"),
              ReadBytes(work.File("FT999.INP")));
    // The group is held at node 3, its first node fixed in X; node 6 is freed.
    EXPECT_EQ(1, m.Nodes[3].CodeU);
    EXPECT_EQ(0, m.Nodes[6].CodeU);
    EXPECT_EQ(std::vector<int>{6}, deck.DeckFreedGroupNodes);
}

TEST(ExternalDeck, TablesWithoutFrameFactorsHaveOneBlockAndTheRigidEntries)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    core::AnalysisModelRec m = GroupRigidInclined();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText);
    EXPECT_EQ(2, deck.DeckMaterialCount);
    EXPECT_EQ(2, deck.DeckSectionCount);
    EXPECT_EQ(0, deck.DeckMaterials[2].Section);
    EXPECT_EQ(7e12, deck.DeckMaterials[2].E);
    EXPECT_EQ(0.0052, deck.DeckSections[2].I);
    // Load case 1 has no forced displacements: node 1 fixed, node 3 in X,
    // the roller, the spring; node 6 (freed, no forced rotation) has none.
    EXPECT_EQ(6, deck.DeckBoundaryCount);
    EXPECT_EQ(0, deck.DeckNodalLoadCount);
}

TEST(ExternalDeck, InclinedRollerIsFreeWhenTheControlDataSwitchItOff)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    core::AnalysisModelRec m = GroupRigidInclined();
    m.InclinedRollerFlag = 0;
    DeckTables deck;
    WriteSolverInput(run, m, 2, deck);
    ASSERT_EQ("", run.AnalysisErrorText);
    for (int k = 1; k <= deck.DeckBoundaryCount; ++k) EXPECT_NE(4, deck.DeckBoundaryElements[k].Node);
}

TEST(ExternalDeck, SettlementOnAFixedDirectionMovesTheSupport)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 0, 1, 0).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1);
    core::AnalysisModelRec m = b.Model();
    ForcedDisp(m, 1, 2, 0.5, -3.125, 0.002);
    ForcedDisp(m, 1, 1, 0, 0, 0.0078125);
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText);
    ASSERT_EQ(6, deck.DeckBoundaryCount);
    // Node 1 rotation code 1: the forced rotation moves the support.
    EXPECT_EQ(0.0078125, deck.DeckBoundaryElements[3].Rot);
    // Node 2: free in X with S-X: prescribed +S-X/100 along +X; fixed in Y: −S-Y/100 along −Z.
    EXPECT_EQ(0.005, deck.DeckBoundaryElements[4].Disp);
    EXPECT_EQ(1.0, deck.DeckBoundaryElements[4].DirX);
    EXPECT_EQ(0.03125, deck.DeckBoundaryElements[5].Disp);
    EXPECT_EQ(-1.0, deck.DeckBoundaryElements[5].DirZ);
    EXPECT_EQ(0.002, deck.DeckBoundaryElements[6].Rot);
}

TEST(ExternalDeck, SpringCodeWithoutASpringCardIsFree)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 2, 2, 2).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1);
    b.Spring(2, 0, 7, 0);
    b.FrameFactor(3, 5, 3);
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText);
    ASSERT_EQ(4, deck.DeckBoundaryCount);
    EXPECT_EQ(7 * 100 * 3, deck.DeckBoundaryElements[4].Stiffness);
}

TEST(ExternalDeck, StiffnessFactorZeroAndMissingInertiaWriteNoBending)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 1, 1, 1);
    b.Section(1, 0.01, 0.0, 0, 2e7).Section(2, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1).Element(2, 1, 2, 2);
    core::AnalysisModelRec m = b.Model();
    m.Sections[2].Type = 1;  // a rectangle 0.1 x 0.2 with φ = 0
    m.Sections[2].P1 = 0.1;
    m.Sections[2].P2 = 0.2;
    m.Sections[2].P3 = 0.0;
    m.Sections[2].P4 = 0.0;
    m.Sections[2].Phi = 0.0;
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(0.0, deck.DeckSections[1].I);
    EXPECT_EQ(0.0, deck.DeckSections[2].I);
    EXPECT_NEAR(0.02, deck.DeckSections[2].A, 1e-15);
}

TEST(ExternalDeck, RefusesAPlaneGridAndLeavesNoDeck)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(3, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1);
    core::AnalysisModelRec m = b.Model();
    textfile::WriteLines(work.File("FT999.INP"), {"stale"});
    textfile::WriteLines(work.File("FT999.EXV"), {"stale"});
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    EXPECT_EQ("エラー発生（IN WriteSolverInput）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("平面格子梁"));
    EXPECT_FALSE(work.Has("FT999.INP"));
    EXPECT_FALSE(work.Has("FT999.EXV"));
}

// Beside the deck, its companion holds the values that the deck's fields do
// not (the mid-points and rigid-zone cuts of members far from the origin,
// a second moment of many digits, the inclined roller's direction), tied to
// that deck: the solver takes every one of them, each rounding to its field.
TEST(ExternalDeck, TheCompanionHoldsWhatTheDecksDigitsDoNotForThatDeckOnly)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    core::AnalysisModelRec m = GroupRigidInclined();
    for (int p = 1; p <= m.NodeCount; ++p) {
        m.Nodes[p].X += 35123.456789;
        m.Nodes[p].Y += 2150.1234567;
    }
    m.Nodes[4].RollerAngle = 17.25;
    m.Sections[1].P2 = 0.00012345678901;
    DeckTables tables;
    WriteSolverInput(run, m, 2, tables);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    const textfile::FileLines deck(work.File("FT999.INP"));
    const textfile::FileLines companionLines(work.File("FT999.EXV"));
    const std::optional<solver::ExactValues> companion = solver::ParseExactValues(companionLines.Lines());
    ASSERT_TRUE(companion);
    solver::DeckFingerprint fingerprint;
    for (const std::string_view line : deck.Lines()) fingerprint.Line(line);
    EXPECT_EQ(fingerprint.Value(), companion->fingerprint);
    EXPECT_EQ(fingerprint.Lines(), companion->lines);
    EXPECT_EQ(m.NodeCount, companion->ownNodes);
    EXPECT_FALSE(companion->values.empty());

    const solver::Deck read = solver::ReadDeck(deck.Lines(), &*companion);
    EXPECT_EQ(companion->values.size(), read.exact.size());
    const solver::ExactDeck exact = solver::ExactValuesOf(read);
    // Every node where the model puts it, relative to the deck's origin; the
    // mid-points halfway between their member's ends.
    const long double x0 = static_cast<long double>(m.Nodes[1].X) - exact.nodes[0].x;
    for (int p = 1; p <= m.NodeCount; ++p) {
        EXPECT_EQ(static_cast<long double>(m.Nodes[p].X) - x0, exact.nodes[p - 1].x) << p;
    }
    for (int e = 1; e <= m.ElementCount; ++e) {
        int piece = e;
        while (tables.DeckElements[piece].EndKindJ != 2) piece = tables.DeckElements[piece].NextPiece;
        const long double xI = m.Nodes[m.Elements[e].NodeI].X;  // node numbers are positions here
        const long double xJ = m.Nodes[m.Elements[e].NodeJ].X;
        EXPECT_EQ((xI + xJ) / 2 - x0, exact.nodes[tables.DeckElements[piece].NodeJ - 1].x) << e;
    }
    // The roller's direction (cos φ, sin φ), φ = θ + 90°, from its angle in
    // long double: −sin θ, cos θ.
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    for (int k = 1; k <= tables.DeckBoundaryCount; ++k) {
        if (tables.DeckBoundaryElements[k].Node != 4) continue;
        EXPECT_EQ(-std::sin(pi / 180 * 17.25L), exact.boundaries[k - 1].dir[0]);
        EXPECT_EQ(std::cos(pi / 180 * 17.25L), exact.boundaries[k - 1].dir[2]);
    }
}

// A roller at a whole number of quarter turns stands exactly along an axis in
// the deck's exact values, as the model has it, whatever its written cosines
// (6.1232E-17 for cos 90°); other angles are turned within the nearest
// quarter turn first.
TEST(ExternalDeck, ARollerAtWholeQuarterTurnsStandsExactlyAlongItsAxis)
{
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    const struct {
        double angle;
        long double x, z;  // cos φ, sin φ of the support's direction
    } cases[] = {{0, 0, 1},    {90, -1, 0},   {180, 0, -1},  {270, 1, 0},     {-90, 1, 0},   {360, 0, 1},
                 {-180, 0, -1}, {720, 0, 1},  {100, -std::cos(pi / 180 * 10.0L), -std::sin(pi / 180 * 10.0L)},
                 {-100, std::cos(pi / 180 * 10.0L), -std::sin(pi / 180 * 10.0L)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        analysis::AnalysisRun run;
        WorkFolderGuard work;
        core::AnalysisModelRec m = GroupRigidInclined();
        m.Nodes[4].RollerAngle = c.angle;
        DeckTables tables;
        WriteSolverInput(run, m, 1, tables);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
        const textfile::FileLines deck(work.File("FT999.INP"));
        const textfile::FileLines companionLines(work.File("FT999.EXV"));
        const std::optional<solver::ExactValues> companion = solver::ParseExactValues(companionLines.Lines());
        ASSERT_TRUE(companion);
        const solver::ExactDeck exact = solver::ExactValuesOf(solver::ReadDeck(deck.Lines(), &*companion));
        int found = 0;
        for (int k = 1; k <= tables.DeckBoundaryCount; ++k) {
            if (tables.DeckBoundaryElements[k].Node != 4) continue;
            ++found;
            EXPECT_EQ(c.x, exact.boundaries[k - 1].dir[0]);
            EXPECT_EQ(0, exact.boundaries[k - 1].dir[1]);
            EXPECT_EQ(c.z, exact.boundaries[k - 1].dir[2]);
        }
        EXPECT_EQ(1, found);
    }
}

// The load cards of one node add up to a load that the deck carries rounded
// once, its companion holding the sum itself: summed in double, cards that
// nearly cancel leave their own rounding (1.8 + 0.2 − 2 would be 0).
TEST(ExternalDeck, LoadCardsOfOneNodeAreSummedWithoutRounding)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 4, 3).Node(4, 4, 0, 1, 1, 1);
    b.Section(1, 0.01, 0.001, 0.005, 2e7, 0);
    b.Element(1, 1, 2, 1).Element(2, 2, 3, 1).Element(3, 4, 3, 1);
    b.NodalLoad(1, 3, 1.8, 0.4, 0.1).NodalLoad(1, 3, 0.2, 0.8, 0.4).NodalLoad(1, 3, -2, -0.1, 0.1);
    b.NodalLoad(1, 2, 1.5, 0, 0);
    core::AnalysisModelRec m = b.Model();
    ForcedDisp(m, 1, 1, 0, 0, 0);
    DeckTables tables;
    WriteSolverInput(run, m, 1, tables);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    ASSERT_EQ(2, tables.DeckNodalLoadCount);
    const DeckNodalLoadRec& sum = tables.DeckNodalLoads[2];
    ASSERT_EQ(3, sum.Node);
    // The cards as the model reads them, summed exactly (in double, 0).
    const long double fx = (static_cast<long double>(1.8) + static_cast<long double>(0.2)) - 2;
    ASSERT_EQ(0.0, (1.8 + 0.2) - 2.0);
    EXPECT_NE(0.0L, fx);
    EXPECT_EQ(fx, sum.ExactFX);
    EXPECT_EQ(static_cast<double>(fx), sum.FX);
    EXPECT_EQ((static_cast<long double>(0.4) + static_cast<long double>(0.8)) - static_cast<long double>(0.1),
              sum.ExactFZ);
    EXPECT_EQ(-((static_cast<long double>(0.1) + static_cast<long double>(0.4)) + static_cast<long double>(0.1)),
              sum.ExactMY);
    // A node's single card is its double.
    EXPECT_EQ(1.5, tables.DeckNodalLoads[1].FX);

    const textfile::FileLines deck(work.File("FT999.INP"));
    const textfile::FileLines companionLines(work.File("FT999.EXV"));
    const std::optional<solver::ExactValues> companion = solver::ParseExactValues(companionLines.Lines());
    ASSERT_TRUE(companion);
    const solver::ExactDeck exact = solver::ExactValuesOf(solver::ReadDeck(deck.Lines(), &*companion));
    EXPECT_EQ(sum.ExactFX, exact.loads[2][0]);
    EXPECT_EQ(sum.ExactFZ, exact.loads[2][2]);
    EXPECT_EQ(sum.ExactMY, exact.loads[2][4]);
}

// Coordinates are written relative to the least X and Y when the absolute
// values would lose a member's length (X in columns 36-45, Y in 56-65; node 1,
// node 2, the mid-point); a model near (0, 0) keeps its absolute coordinates.
TEST(ExternalDeck, FarCoordinatesAreWrittenFromTheModelsLeastCorner)
{
    analysis::AnalysisRun run;
    struct Case {
        double x1, x2, y;
        std::vector<std::string> x;
        std::string yField;
    };
    for (const Case& c : {Case{2000000.123, 2000005.456, 1000000.5, {"         0", "     5.333", "    2.6665"}, "         0"},
                          Case{3.123, 8.456, 1.5, {"     3.123", "     8.456", "    5.7895"}, "       1.5"}}) {
        SCOPED_TRACE(c.x1);
        WorkFolderGuard work;
        ModelBuilder b(1, 1);
        b.Node(1, c.x1, c.y, 1, 1, 1).Node(2, c.x2, c.y).Section(1, 0.01, 0.001, 0, 2e7);
        b.Element(1, 1, 2, 1).NodalLoad(1, 2, 0, -1, 0);
        core::AnalysisModelRec m = b.Model();
        DeckTables deck;
        WriteSolverInput(run, m, 1, deck);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
        const std::vector<std::string> lines = SolverInputLines(deck);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(c.x[k], lines.at(2 + k).substr(35, 10));
            EXPECT_EQ(c.yField, lines.at(2 + k).substr(55, 10));
        }
    }
}

TEST(ExternalDeck, MemberWhoseLengthTheDeckCannotHoldIsRefusedByItsNumber)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 1000000, 0).Node(3, 1000000.001, 0).Section(1, 0.01, 0.001, 0, 2e7);
    b.Element(4, 1, 2, 1).Element(7, 2, 3, 1).NodalLoad(1, 3, 0, -1, 0);
    core::AnalysisModelRec m = b.Model();
    textfile::WriteLines(work.File("FT999.INP"), {"stale"});
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    EXPECT_EQ("エラー発生（IN WriteSolverInput）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("部材(7)の長さ")) << run.AnalysisErrorDetail;
    EXPECT_FALSE(work.Has("FT999.INP"));
}

// Each deck's tables are its own: a second deck leaves the first one's nodes
// and node look-ups as they were, and a deck written again over tables that
// were looked up in finds only its own nodes.
TEST(ExternalDeck, EachDeckKeepsItsOwnTablesAndNodeLookUps)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder a(1, 1);
    a.Node(10, 0, 0, 1, 1, 1).Node(20, 4, 0).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 10, 20, 1);
    ModelBuilder b(1, 1);
    b.Node(20, 0, 0, 1, 1, 1).Node(30, 5, 0).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 20, 30, 1);
    core::AnalysisModelRec first = a.Model();
    core::AnalysisModelRec second = b.Model();
    DeckTables deckA, deckB;
    WriteSolverInput(run, first, 1, deckA);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(2, DeckNodeNumber(deckA, 20));
    WriteSolverInput(run, second, 1, deckB);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;

    EXPECT_EQ(1, DeckNodeNumber(deckA, 10));
    EXPECT_EQ(2, DeckNodeNumber(deckA, 20));
    EXPECT_EQ(0, DeckNodeNumber(deckA, 30));
    EXPECT_EQ(4.0, deckA.DeckNodes[2].X);
    EXPECT_EQ(1, DeckNodeNumber(deckB, 20));
    EXPECT_EQ(2, DeckNodeNumber(deckB, 30));
    EXPECT_EQ(5.0, deckB.DeckNodes[2].X);

    WriteSolverInput(run, second, 1, deckA);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(0, DeckNodeNumber(deckA, 10));
    EXPECT_EQ(1, DeckNodeNumber(deckA, 20));
    EXPECT_EQ(2, DeckNodeNumber(deckA, 30));
}

TEST(ExternalDeck, UnwritableFolderIsReported)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    core::AnalysisModelRec m = PortalWithFrameFactor();
    core::AnalysisWorkFolder = work.File("missing/").string();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    EXPECT_EQ("エラー発生（IN WriteSolverInput）", run.AnalysisErrorText);
}

// The positions by number give what a scan of the table in order finds:
// the first position of each number, 0 for a number never given, for the
// usual numbers and for numbers of any size or sign alike.
TEST(ExternalDeck, FirstPositionsAreThoseOfAScanInTableOrder)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> numbers(1 + random() % 300);
        for (int& n : numbers) {
            switch (random() % 5) {
            case 0: n = static_cast<int>(random() % 10); break;
            case 1: n = static_cast<int>(random() % 100000); break;
            case 2: n = 99990 + static_cast<int>(random() % 20); break;
            case 3: n = -static_cast<int>(random() % 5) - 1; break;
            default: n = static_cast<int>(random() % 2000); break;
            }
        }
        FirstPositions positions;
        if (round % 2 == 0) positions.Reserve(static_cast<int>(random() % 120000) - 1);
        for (std::size_t p = 0; p < numbers.size(); ++p) positions.Add(numbers[p], static_cast<int>(p) + 1);
        for (int n : {-7, -1, 0, 1, 5, 1999, 99989, 99999, 100000, 100005, 123456789}) numbers.push_back(n);
        for (const int n : numbers) {
            int scan = 0;
            for (std::size_t p = 0; p + 11 < numbers.size() && scan == 0; ++p) {
                if (numbers[p] == n) scan = static_cast<int>(p) + 1;
            }
            ASSERT_EQ(scan, positions.Find(n)) << n;
        }
        positions.Clear();
        EXPECT_EQ(0, positions.Find(numbers.front()));
    }
}

TEST(ExternalDeck, LookupsGiveTheirNeutralValuesWhenNothingMatches)
{
    core::AnalysisModelRec m = PortalWithFrameFactor();
    EXPECT_EQ(0.0, NodeSpringConstant(m, 2, "x"));
    EXPECT_EQ(-1.5625, NodeForcedDisplacement(m, 4, 1, "y"));
    EXPECT_EQ(0.0, NodeForcedDisplacement(m, 4, 2, "Y"));
    double x = 9, y = 9;
    GetNodeXY(m, 99, x, y);
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(0.0, y);
    int k = -1;
    EXPECT_EQ(2.0, ElementFrameFactor(3, m, k));
    EXPECT_EQ(1, k);
    EXPECT_EQ(1.0, ElementFrameFactor(2, m, k));
    EXPECT_EQ(0, k);
}

TEST(ExternalDeck, FrameFactorLookupsFindNodesAndMembersStoredOutOfNumberOrder)
{
    analysis::AnalysisRun run;
    // Node and element numbers far from their positions: the column at X = 6
    // has the factor 2, the one at X = 0 the factor 3, the beam spanning both
    // ranges none.
    ModelBuilder b(1, 1);
    b.Node(30, 6, 0, 1, 1, 1).Node(10, 0, 0, 1, 1, 1).Node(40, 6, 3).Node(20, 0, 3);
    b.Section(1, 0.01, 0.001, 0.005, 2e7, 0);
    b.Element(9, 30, 40, 1).Element(4, 20, 40, 1).Element(7, 10, 20, 1);
    b.FrameFactor(7, 5, 2).FrameFactor(-1, 1, 3);
    b.NodalLoad(1, 40, 1, 0, 0);
    WorkFolderGuard work;
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;

    EXPECT_EQ(2.0, NodeFrameFactor(30, m, deck));
    EXPECT_EQ(2.0, NodeFrameFactor(40, m, deck));
    EXPECT_EQ(3.0, NodeFrameFactor(10, m, deck));
    EXPECT_EQ(3.0, NodeFrameFactor(20, m, deck));

    const ModelNodeIndex nodes(m);
    const struct {
        int position;
        double alpha;
        int card;
    } members[] = {{1, 2.0, 1}, {2, 1.0, 0}, {3, 3.0, 2}};
    for (const auto& member : members) {
        int k = -1;
        EXPECT_EQ(member.alpha, ElementFrameFactor(member.position, nodes, k)) << member.position;
        EXPECT_EQ(member.card, k) << member.position;
        k = -1;
        EXPECT_EQ(member.alpha, ElementFrameFactor(member.position, m, k)) << member.position;
        EXPECT_EQ(member.card, k) << member.position;
    }
    double xI = 9, yI = 9, xJ = 9, yJ = 9;
    nodes.ElementEnds(m.Elements[2], xI, yI, xJ, yJ);
    EXPECT_EQ(0.0, xI);
    EXPECT_EQ(3.0, yI);
    EXPECT_EQ(6.0, xJ);
    EXPECT_EQ(3.0, yJ);
    // The nodal load on node 40 is scaled by its node's factor.
    ASSERT_EQ(1, deck.DeckNodalLoadCount);
    EXPECT_EQ(2.0, deck.DeckNodalLoads[1].FX);
}

}  // namespace
}  // namespace korvel::analysis

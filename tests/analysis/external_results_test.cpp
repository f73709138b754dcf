// Reading the external solver's tables back: the component mapping and signs,
// the frame-factor division, the reactions with nodal loads and slots, the
// flush of tiny values, the checks of damaged tables, and the FT031 rewrite.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_input.h"
#include "analysis/external/solver_results.h"
#include "analysis/results/case_store.h"
#include "analysis/results/merge.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "external_folders.h"
#include "platform/numtext.h"
#include "platform/plain_line.h"
#include "platform/textfile.h"
#include "solver_test_support.h"

namespace korvel::analysis {
namespace {

using testing::ExternalFolders;
using testing::ModelBuilder;

template <std::size_t N>
std::vector<std::string> Table(bool withCase, const std::vector<std::array<double, N>>& rows)
{
    textfile::PlainLine header;
    header.Num(static_cast<double>(rows.size()));
    if (withCase) header.Num(1);
    std::vector<std::string> lines{header.str()};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        textfile::PlainLine line;
        line.Num(static_cast<double>(k + 1));
        if (withCase) line.Num(1);
        for (const double v : rows[k]) line.Num(v);
        lines.push_back(line.str());
    }
    return lines;
}

// The solver's three tables, and the accuracy it measured beside its printed output.
void WriteTables(const ExternalFolders& f, const std::vector<std::array<double, 6>>& nodes,
                 const std::vector<std::array<double, 12>>& beams, int boundaries,
                 const std::string& accuracy = "ACCURACY 0 1 X")
{
    textfile::WriteLines(f.Wk("FOR030"), Table(true, nodes));
    textfile::WriteLines(f.Wk("FOR031"), Table(true, beams));
    textfile::WriteLines(f.Wk("FOR032"), Table(false, std::vector<std::array<double, 7>>(boundaries)));
    textfile::WriteLines(f.An("FT999.ACC"), {accuracy});
}

// One member from (0, 0) to (4, 0), fixed at node 1 and on a roller at node 2,
// inside a frame-factor range of 2, with a nodal load at the roller.
core::AnalysisModelRec OneMember()
{
    ModelBuilder b(1, 3);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 0, 1, 0).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1);
    b.FrameFactor(-1, 5, 2).NodalLoad(1, 2, 0, -1, 0.5);
    return b.Model();
}

// OneMember's deck written, and the solver's tables beside it, of zeros.
DeckTables OneMemberDeckAndTables(const ExternalFolders& f)
{
    analysis::AnalysisRun run;
    core::AnalysisModelRec m = OneMember();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    WriteTables(f, {}, std::vector<std::array<double, 12>>(2), deck.DeckBoundaryCount);
    return deck;
}

TEST(ExternalResults, ComponentsMapToTheBuiltInConventionsAndForcesArePerFrame)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    core::AnalysisModelRec m = OneMember();
    DeckTables deck;
    SolverResultTables results;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    ASSERT_EQ(3, deck.DeckNodeCount);
    ASSERT_EQ(2, deck.DeckElementCount);
    WriteTables(f, {{0, 0, 0, 0, 0, 0}, {0.001, 0, -0.002, 0, 0.0005, 0}, {0.0005, 0, -0.001, 0, 0.0003, 0}},
                {{{4, 0, -6, 0, 8, 0, -4, 0, 6, 0, 2, 0}}, {{4, 0, -6, 0, -2, 0, -4, 0, 6, 0, 0, 0}}},
                deck.DeckBoundaryCount);
    CaseStore store;
    store.Dimension(3, 2, 1, true);
    ReadExternalSolverResults(run, m, deck, results, store, 2, 3, 2, 1, 1);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;

    const CaseDispRec& d = store.CaseDisplacements(1, 2);
    EXPECT_EQ(2, d.Node);
    EXPECT_EQ(0.001, d.U);
    EXPECT_EQ(-0.002, d.V);
    EXPECT_EQ(-0.0005, d.Theta);

    const CaseForceRec& e = store.CaseForces(1, 1);
    EXPECT_EQ(1, e.Elem);
    EXPECT_EQ(2.0, e.Ni);
    EXPECT_EQ(3.0, e.Qi);
    EXPECT_EQ(4.0, e.Mi);
    EXPECT_EQ(-2.0, e.Nj);
    EXPECT_EQ(-3.0, e.Qj);
    EXPECT_EQ(0.0, e.Mj);
    EXPECT_EQ(1.0, e.Mc);  // the I piece's J end at the mid-point, per frame

    // Reactions of the whole structure: the member's end forces less the nodal load (×2).
    ASSERT_EQ(2, store.CaseReactionCount);
    EXPECT_EQ(1, store.CaseReactionNodes[1]);
    EXPECT_EQ(2, store.CaseReactionNodes[2]);
    const CaseReactionRec& r1 = store.CaseReactions(1, 1);
    EXPECT_EQ(1, r1.Node);
    EXPECT_EQ(4.0, r1.Fx);
    EXPECT_EQ(6.0, r1.Fy);
    EXPECT_EQ(8.0, r1.M);
    const CaseReactionRec& r2 = store.CaseReactions(1, 2);
    EXPECT_EQ(-4.0, r2.Fx);
    EXPECT_EQ(-6.0 + 2.0, r2.Fy);
    EXPECT_EQ(0.0 - 1.0, r2.M);
}

// In a structure that moves (by a micrometre and a microradian at node 1),
// a value of 1e-13 elsewhere is rounding and becomes 0; one of 1.1e-13 is kept.
TEST(ExternalResults, TinyValuesBecomeZeroAtTheLimit)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    core::AnalysisModelRec m = OneMember();
    DeckTables deck;
    SolverResultTables results;
    WriteSolverInput(run, m, 2, deck);
    WriteTables(f, {{1e-6, 0, 0, 0, 1e-6, 0}, {1e-13, 0, 1.1e-13, 0, -1e-13, 0}, {0, 0, 0, 0, 0, 0}},
                std::vector<std::array<double, 12>>(2), deck.DeckBoundaryCount);
    CaseStore store;
    store.Dimension(3, 2, 1, true);
    ReadExternalSolverResults(run, m, deck, results, store, 2, 3, 2, 1, 2);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(0.0, store.CaseDisplacements(2, 2).U);
    EXPECT_EQ(1.1e-13, store.CaseDisplacements(2, 2).V);
    EXPECT_EQ(0.0, store.CaseDisplacements(2, 2).Theta);
}

TEST(ExternalResults, ReactionSlotsFollowTheNodesAsTheyFirstGiveAReaction)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    ModelBuilder b(1, 3);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 0, 1, 0).Node(3, 8, 0).Node(4, 12, 0);
    b.Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1).Element(2, 2, 3, 1).Element(3, 3, 4, 1);
    core::AnalysisModelRec m = b.Model();
    core::ForcedDispRec& fd = core::GrowByOne(m.ForcedDisps, m.ForcedDispCount);
    fd = {3, 3, 0, -1, 0};
    CaseStore store;
    store.Dimension(3, 4, 3, true);
    for (const int lc : {1, 3}) {
        DeckTables deck;
        SolverResultTables results;
        WriteSolverInput(run, m, lc, deck);
        WriteTables(f, std::vector<std::array<double, 6>>(deck.DeckNodeCount),
                    std::vector<std::array<double, 12>>(deck.DeckElementCount), deck.DeckBoundaryCount);
        // Three slots in both cases: in load case 1 one stays without a node and is skipped.
        ReadExternalSolverResults(run, m, deck, results, store, 4, 3, 3, 3, lc);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
        EXPECT_EQ(lc == 1 ? 2 : 3, store.CaseReactionCount);
    }
    EXPECT_EQ(3, store.CaseReactionNodes[3]);
    EXPECT_EQ(0, store.CaseReactions(1, 3).Node);  // the free node in case 1: the zero record
    EXPECT_EQ(3, store.CaseReactions(3, 3).Node);
    EXPECT_FALSE(IsForcedDispNode(3, m, 1));
    EXPECT_TRUE(IsForcedDispNode(3, m, 3));
    EXPECT_TRUE(IsForcedDispNode(3, m, 0));
    EXPECT_FALSE(IsForcedDispNode(4, m, 0));
}

TEST(ExternalResults, DamagedTablesFailAndLeaveTheStoreAsItWas)
{
    analysis::AnalysisRun run;
    struct Case {
        const char* what;
        int file;          // 0..2
        std::string line;  // replaces the line below
        int lineNo;
    };
    const std::vector<Case> cases{
        {"wrong node count", 0, " 7  1 ", 0},
        {"a value that is not a number", 1, " 1  1  4 x 0 0 0 0 0 0 0 0 0 0 ", 1},
        {"a record outside the table", 0, " 9  1  0 0 0 0 0 0 ", 2},
        {"a missing record", 0, "", 3},
        {"a value with a second point", 1, " 1  1  4.5.1 0 0 0 0 0 0 0 0 0 0 0 ", 1},
        {"a value run into the next", 1, " 1  1  4.5-1 0 0 0 0 0 0 0 0 0 0 0 ", 1},
        {"a value with a lone carriage return", 0, " 1  1  1\r2 0 0 0 0 0 ", 1},
        {"an exponent without digits", 0, " 1  1  1E 0 0 0 0 0 ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExternalFolders f;
        core::AnalysisModelRec m = OneMember();
        DeckTables deck;
        SolverResultTables results;
        WriteSolverInput(run, m, 1, deck);
        WriteTables(f, std::vector<std::array<double, 6>>(3, {1, 1, 1, 1, 1, 1}), std::vector<std::array<double, 12>>(2),
                    deck.DeckBoundaryCount);
        const char* names[] = {"FOR030", "FOR031", "FOR032"};
        std::vector<std::string> lines = textfile::ReadLines(f.Wk(names[c.file]));
        lines[c.lineNo] = c.line;
        textfile::WriteLines(f.Wk(names[c.file]), lines);
        CaseStore store;
        store.Dimension(3, 2, 1, true);
        store.CaseDisplacements(1, 2).U = 42;
        ReadExternalSolverResults(run, m, deck, results, store, 2, 3, 2, 1, 1);
        EXPECT_EQ("エラー発生（IN ReadExternalSolverResults）", run.AnalysisErrorText);
        EXPECT_EQ(42.0, store.CaseDisplacements(1, 2).U);
        EXPECT_EQ(0, store.CaseReactionCount);
    }
    ExternalFolders f;
    core::AnalysisModelRec m = OneMember();
    DeckTables deck;
    SolverResultTables results;
    WriteSolverInput(run, m, 1, deck);
    CaseStore store;
    store.Dimension(3, 2, 1, true);
    ReadExternalSolverResults(run, m, deck, results, store, 2, 3, 2, 1, 1);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("FOR030")) << run.AnalysisErrorDetail;
}

// Every form of number the tables may hold is read as the program reads a
// number anywhere (numtext::Val), bit for bit: plain decimals short and
// long, zeros before the digits, exponents, separators of every kind.
TEST(ExternalResults, TableValuesAreReadAsTheNumberReaderReadsThem)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    core::AnalysisModelRec m = OneMember();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ(3, deck.DeckNodeCount);
    WriteTables(f, {}, std::vector<std::array<double, 12>>(2), deck.DeckBoundaryCount);
    const std::vector<std::string> values{
        "0",    "-0",   "1542.02697136511",  "-.0100392380948249",     ".00416751341311399",  "1.5E-07",
        "2e3",  "+7.",  "123456789012345",   "1234567890123456789",    "-0.0000000000000000000001", "00012.50",
        "-5",   "9",    "12345678.87654321", ".000000000000000000000001", "1E+22", "0.1",
    };
    std::string text = " 3  1 \r\n";
    for (int node = 1; node <= 3; ++node) {
        text += " " + std::to_string(node) + ",1";
        for (int c = 0; c < 6; ++c) text += (c % 3 == 0 ? "\t" : c % 3 == 1 ? "  " : ",") + values[(node - 1) * 6 + c];
        text += node == 2 ? "\n" : "\r\n";
    }
    textfile::WriteBytesAtomic(f.Wk("FOR030"), text);
    SolverResultTables results;
    int NN = 0, NL = 0, NE = 0;
    ParseSolverOutput(deck, results, NN, NL, NE);
    for (int node = 1; node <= 3; ++node) {
        for (int c = 1; c <= 6; ++c) {
            const std::string& v = values[(node - 1) * 6 + c - 1];
            SCOPED_TRACE(v);
            const double expected = numtext::Val(v);
            const double read = results.SolverNodeResults(c, 1, node);
            EXPECT_EQ(0, std::memcmp(&expected, &read, sizeof read)) << read;
        }
    }
}

// A table far longer than what the reader takes in at once, with a line
// longer than that, line ends of both kinds and numbers on either side of
// every place where a take may end, reads as the same numbers, bit for bit.
TEST(ExternalResults, LongTablesAndLongLinesReadAsTheirNumbers)
{
    ExternalFolders f;
    const DeckTables deck = OneMemberDeckAndTables(f);
    ASSERT_EQ(3, deck.DeckNodeCount);
    std::string text = " 3  1 \r\n";
    // Blank lines and blanks of every length before the records: the records
    // fall anywhere among the reader's takes.
    for (int k = 0; k < 20000; ++k) text += std::string(static_cast<std::size_t>(k % 37), ' ') + (k % 2 ? "\n" : "\r\n");
    std::vector<double> expected;
    for (int node = 1; node <= 3; ++node) {
        text += " " + std::to_string(node) + " 1";
        for (int c = 1; c <= 6; ++c) {
            const double v = (node * 10 + c) / 7.0 * (c % 2 ? -1 : 1);
            expected.push_back(v);
            // Node 2's record spans a line of a million blanks.
            if (node == 2 && c == 4) text += std::string(1000000, ' ');
            text += " " + numtext::PlainForm(v);
        }
        text += "\r\n";
    }
    textfile::WriteBytesAtomic(f.Wk("FOR030"), text);
    SolverResultTables results;
    int NN = 0, NL = 0, NE = 0;
    ParseSolverOutput(deck, results, NN, NL, NE);
    EXPECT_EQ(3, NN);
    for (int node = 1; node <= 3; ++node) {
        for (int c = 1; c <= 6; ++c) {
            const double read = results.SolverNodeResults(c, 1, node);
            const double want = numtext::Val(numtext::PlainForm(expected[static_cast<std::size_t>((node - 1) * 6 + c - 1)]));
            EXPECT_EQ(0, std::memcmp(&want, &read, sizeof read)) << node << " " << c;
        }
    }
}

// A table with bytes other than ASCII far into it fails as one read whole
// does: a character where a number belongs is named, in UTF-8, with its
// line; bytes that are not Shift-JIS are named with their place in the file.
TEST(ExternalResults, OtherBytesFarIntoATableFailAsInAWholeFile)
{
    ExternalFolders f;
    const DeckTables deck = OneMemberDeckAndTables(f);
    const std::string blanks(700000, ' ');
    const auto failure = [&](const std::string& bad) {
        const std::string text = " 3  1 \r\n" + blanks + "\r\n 1 1 0 0 0 0 0 0\r\n 2 1 0 " + bad + " 0 0 0 0\r\n";
        textfile::WriteBytesAtomic(f.Wk("FOR030"), text);
        SolverResultTables results;
        int NN = 0, NL = 0, NE = 0;
        try {
            ParseSolverOutput(deck, results, NN, NL, NE);
        } catch (const KorvelError& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ("結果ファイル FOR030 の 4 行目に数値でない値「１２」があります",
              failure(textfile::Utf8ToCp932("１２")));
    // What the whole file's conversion says of the same bytes.
    std::string whole;
    try {
        textfile::Cp932ToUtf8(" 3  1 \r\n" + blanks + "\r\n 1 1 0 0 0 0 0 0\r\n 2 1 0 \x85 0 0 0 0\r\n");
    } catch (const KorvelError& e) {
        whole = e.what();
    }
    const std::size_t place = 8 + blanks.size() + 27;
    EXPECT_NE(std::string::npos, whole.find("位置 " + std::to_string(place))) << whole;
    EXPECT_EQ(whole, failure("\x85"));
}

// The error the solver measured is taken at the model's node: a node the deck
// added on a member by the member's node I; a missing or damaged measurement
// fails the reading like a damaged table.
// A displacement of 1e-13 or less is set to 0 where it is rounding: where its
// kind moves by no more than that anywhere, or where it is within a millionth
// of the largest value of its kind; what that costs is part of the stated
// error. Anywhere else it is the structure's motion and is kept: a structure
// that moves by little more than the cut-off is neither refused nor warned
// about stiffness differences it does not have.
TEST(ExternalResults, TinyValuesAreSetToZeroOnlyWhereTheyAreRounding)
{
    const struct {
        const char* name;
        std::vector<std::array<double, 6>> nodes;
        double error;
        int position, direction;
        std::vector<std::array<double, 3>> stored;  // U, V, θ of nodes 1 and 2
    } cases[] = {
        {"a translation of 1e-15 m beside one of 1e-8 m",
         {{0, 0, 0, 0, 0, 0}, {1e-8, 0, 1e-15, 0, 2e-6, 0}, {0, 0, 0, 0, 1e-14, 0}},
         1e-15 / 1e-8, 2, 2, {{0, 0, 0}, {1e-8, 0, -2e-6}}},
        {"a rotation of 8e-16 rad beside one of 1e-9 rad",
         {{0, 0, 0, 0, -8e-16, 0}, {1e-3, 0, 0, 0, 1e-9, 0}, {0, 0, 0, 0, 0, 0}},
         8e-16 / 1e-9, 1, 3, {{0, 0, 0}, {1e-3, 0, -1e-9}}},
        {"every value of both kinds within the cut-off",
         {{0, 0, 0, 0, 0, 0}, {1e-13, 0, 0, 0, 1e-14, 0}, {0, 0, 0, 0, 0, 0}},
         0.0, 0, 0, {{0, 0, 0}, {0, 0, 0}}},
        {"a translation of 5e-14 m beside one of 1e-8 m",
         {{0, 0, 0, 0, 0, 0}, {1e-8, 0, 5e-14, 0, 2e-6, 0}, {0, 0, 0, 0, 0, 0}},
         0.0, 0, 0, {{0, 0, 0}, {1e-8, 5e-14, -2e-6}}},
        {"a structure that moves by 5e-13 m",
         {{-1e-13, 0, 8e-14, 0, -3e-14, 0}, {5e-13, 0, -2e-13, 0, 2e-13, 0}, {0, 0, 0, 0, 0, 0}},
         0.0, 0, 0, {{-1e-13, 8e-14, 3e-14}, {5e-13, -2e-13, -2e-13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExternalFolders f;
        analysis::AnalysisRun run;
        core::AnalysisModelRec m = OneMember();
        DeckTables deck;
        SolverResultTables results;
        WriteSolverInput(run, m, 1, deck);
        WriteTables(f, c.nodes, std::vector<std::array<double, 12>>(2), deck.DeckBoundaryCount);
        CaseStore store;
        store.Dimension(3, 2, 1, true);
        ReadExternalSolverResults(run, m, deck, results, store, 2, 3, 2, 1, 1);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
        EXPECT_DOUBLE_EQ(c.error, run.AnalysisAccuracy.worst);
        if (c.error > 0) {
            EXPECT_EQ(c.position, run.AnalysisAccuracy.position);
            EXPECT_EQ(c.direction, run.AnalysisAccuracy.direction);
        }
        for (int i = 1; i <= 2; ++i) {
            const CaseDispRec& d = store.CaseDisplacements(1, i);
            const std::array<double, 3>& expected = c.stored[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(d.U, expected[0]) << "node " << i;
            EXPECT_EQ(d.V, expected[1]) << "node " << i;
            EXPECT_EQ(d.Theta, expected[2]) << "node " << i;
        }
    }
}

TEST(ExternalResults, TheSolversMeasuredErrorIsTakenAtTheModelsNode)
{
    const struct {
        const char* line;
        double error;
        int position, direction;
    } cases[] = {{"ACCURACY 2.5e-05 2 Z", 2.5e-5, 2, 2},
                 {"ACCURACY 3e-07 3 RY", 3e-7, 1, 3},
                 {"ACCURACY inf 1 X", INFINITY, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ExternalFolders f;
        analysis::AnalysisRun run;
        core::AnalysisModelRec m = OneMember();
        DeckTables deck;
        SolverResultTables results;
        WriteSolverInput(run, m, 1, deck);
        ASSERT_EQ(3, deck.DeckNodeCount);  // deck node 3: the mid-point of member 1
        WriteTables(f, std::vector<std::array<double, 6>>(3), std::vector<std::array<double, 12>>(2),
                    deck.DeckBoundaryCount, c.line);
        CaseStore store;
        store.Dimension(3, 2, 1, true);
        ReadExternalSolverResults(run, m, deck, results, store, 2, 3, 2, 1, 1);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
        EXPECT_EQ(c.error, run.AnalysisAccuracy.worst);
        EXPECT_EQ(c.position, run.AnalysisAccuracy.position);
        EXPECT_EQ(c.direction, run.AnalysisAccuracy.direction);
    }
    for (const char* damaged : {"", "ACCURACY x 1 X", "ACCURACY 1e-9 1 Y"}) {
        SCOPED_TRACE(damaged);
        ExternalFolders f;
        analysis::AnalysisRun run;
        core::AnalysisModelRec m = OneMember();
        DeckTables deck;
        SolverResultTables results;
        WriteSolverInput(run, m, 1, deck);
        WriteTables(f, std::vector<std::array<double, 6>>(3), std::vector<std::array<double, 12>>(2),
                    deck.DeckBoundaryCount, damaged);
        if (std::string(damaged).empty()) std::filesystem::remove(f.An("FT999.ACC"));
        CaseStore store;
        store.Dimension(3, 2, 1, true);
        ReadExternalSolverResults(run, m, deck, results, store, 2, 3, 2, 1, 1);
        EXPECT_EQ("エラー発生（IN ReadExternalSolverResults）", run.AnalysisErrorText);
        EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("FT999.ACC")) << run.AnalysisErrorDetail;
        EXPECT_EQ(0.0, run.AnalysisAccuracy.worst);
        EXPECT_EQ(0, store.CaseReactionCount);
    }
}

TEST(ExternalResults, RewriteStressFileKeepsThePerFrameValues)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    core::AnalysisModelRec m = OneMember();
    textfile::WriteLines(f.An("FT031"), {"1,2 3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                         "15", "16", "17", "18", "19", "20", "21", "22"});
    RewriteStressFile(run, m);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    const std::vector<std::string> lines = textfile::ReadLines(f.An("FT031"));
    ASSERT_EQ(21u, lines.size());
    EXPECT_EQ(" 1 ", lines[0]);
    EXPECT_EQ(" 21 ", lines[20]);

    textfile::WriteLines(f.An("FT031"), {"1", "2"});
    RewriteStressFile(run, m);
    EXPECT_EQ("エラー発生（IN RewriteStressFile）", run.AnalysisErrorText);
}

TEST(ExternalResults, RewriteStressFileRewritesAFileChangedAfterTheMemberForceStageWroteIt)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    core::AnalysisModelRec m = OneMember();
    CaseMatrix forces(m.LoadCaseCount, 7 * m.ElementCount);
    for (int lc = 1; lc <= forces.Cases(); ++lc) {
        for (int k = 1; k <= forces.Equations(); ++k) forces(lc, k) = 0.5 * k - lc;
    }
    WriteMemberForceFile(forces);
    const std::vector<std::string> written = textfile::ReadLines(f.An("FT031"));
    RewriteStressFile(run, m);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(written, textfile::ReadLines(f.An("FT031")));

    // The same number of bytes, other values in another form.
    std::vector<std::string> changed = written;
    changed[0] = std::string(written[0].size() - 2, '0') + "12";
    textfile::WriteLines(f.An("FT031"), changed);
    RewriteStressFile(run, m);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    const std::vector<std::string> rewritten = textfile::ReadLines(f.An("FT031"));
    ASSERT_EQ(written.size(), rewritten.size());
    EXPECT_EQ(" 12 ", rewritten[0]);
    EXPECT_EQ(written[1], rewritten[1]);
}

TEST(ExternalResults, DirectionCosinesOfAMember)
{
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0).Node(2, 3, 4);
    double c1, c2, c3, c4;
    MemberDirectionCosines(b.Model(), 1, 2, c1, c2, c3, c4);
    EXPECT_DOUBLE_EQ(0.6, c1);
    EXPECT_DOUBLE_EQ(0.8, c2);
    EXPECT_DOUBLE_EQ(-0.8, c3);
    EXPECT_DOUBLE_EQ(0.6, c4);
}

}  // namespace
}  // namespace korvel::analysis

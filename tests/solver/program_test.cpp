// The solver program: its control file, its output files, its error file
// and exit codes, in-process and as the executable anaKorvel.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/textfile.h"
#include "solver/deck_companion.h"
#include "solver/solver_program.h"
#include "support/temp_folder.h"

namespace korvel::solver {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace program_test {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own with the solver's work folder WK in it.
struct SolverFolder : testsupport::TempFolder {
    SolverFolder() { fs::create_directories(path / "WK"); }
};

std::string Pad(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A cantilever of two nodes with a tip load; not `stable`, its fixed end is released.
std::vector<std::string> Cantilever(bool stable)
{
    const std::string node = "    0    1    0    1    0    1";
    return {
        Pad("", 85) + "%Ver.4",
        Pad("    2    2    1    0    0    0    0    0    0", 85) + "%力（質量)単位系=2長さ単位系=0",
        Pad("    1" + node + "         0         0         0", 80),
        Pad("    2" + node + "         4         0         0", 80),
        Pad("    2    1    1    0    1", 80),
        Pad("    1  20000000       0.5", 80),
        Pad("    1      0.01      0.01         0     0.001     0.001     0.001", 80),
        "",
        "",
        "",
        Pad(std::string("    1    1    2         1    1    0               ") + (stable ? "000000" : "000010") +
                "000000",
            80),
        "         0        -1         ",
        Pad("    7    3", 80),
        "         1",
        Pad("    1                        1    1              0         0         0", 80),
        Pad("        -1         0         0", 80),
        Pad("    1                        1    1              0         0         0", 80),
        Pad("         0         0        -1", 80),
        Pad("    1                        1    1              0         0         0", 80),
        Pad("         0        -1         0", 80),
        Pad("    2    1         0                 -3", 80),
        "",
        "         1",
    };
}

void WriteRun(const fs::path& folder, const std::vector<std::string>& deck)
{
    textfile::WriteLines(folder / "FT999.INP", deck);
    textfile::WriteLines(folder / "ANAKOR.CTL", {"FT999.INP", "FT999.OUT", "FT999.ERR", (folder / "WK").string() + "/"});
}

TEST(SolverProgram, WritesTheThreeTablesAndThePrintedOutput)
{
    SolverFolder t;
    WriteRun(t.path, Cantilever(true));
    ASSERT_EQ(ExitSuccess, RunSolverProgram(t.path));
    EXPECT_FALSE(fs::exists(t.path / "FT999.ERR"));
    EXPECT_TRUE(fs::exists(t.path / "FT999.OUT"));
    const std::vector<std::string> nodes = textfile::ReadLines(t.path / "WK" / "FOR030");
    ASSERT_EQ(3u, nodes.size());
    EXPECT_EQ(" 2  1 ", nodes[0]);
    const std::vector<std::string> beams = textfile::ReadLines(t.path / "WK" / "FOR031");
    ASSERT_EQ(2u, beams.size());
    EXPECT_EQ(" 1  1 ", beams[0]);
    const std::vector<std::string> boundaries = textfile::ReadLines(t.path / "WK" / "FOR032");
    ASSERT_EQ(4u, boundaries.size());
    EXPECT_EQ(" 3 ", boundaries[0]);
    // Tip deflection −PL³/3EI = −3·64/(3·20000) m.
    EXPECT_NE(std::string::npos, nodes[2].find("-.0032 ")) << nodes[2];
}

// The printed output (in Shift-JIS) holds the title, the counts and each
// table file line for line under its heading.
TEST(SolverProgram, PrintedOutputHoldsTheTablesUnderTheirHeadings)
{
    SolverFolder t;
    WriteRun(t.path, Cantilever(true));
    ASSERT_EQ(ExitSuccess, RunSolverProgram(t.path));
    const std::vector<std::string> printed = textfile::ReadLines(t.path / "FT999.OUT");
    std::vector<std::string> expected{"anaKorvel  平面骨組の線形静的解析（X-Z 面）", "",
                                      "節点数 2   はり要素数 1   境界要素数 3 "};
    const std::pair<const char*, const char*> tables[] = {
        {"FOR030", "節点の変位（節点、荷重ケース、UX UY UZ RX RY RZ）"},
        {"FOR031", "はり要素の材端力（要素、荷重ケース、I 端の 1～6、J 端の 1～6、要素座標系）"},
        {"FOR032", "境界要素の力（要素、方向の力、その X Y Z 成分、方向まわりのモーメント、方向の変位、回転角）"}};
    for (const auto& [file, heading] : tables) {
        expected.push_back("");
        expected.push_back(heading);
        for (const std::string& line : textfile::ReadLines(t.path / "WK" / file)) expected.push_back(line);
    }
    EXPECT_EQ(expected, printed);
    EXPECT_EQ(expected.size(), 2u + 1u + 3u * 2u + 3u + 2u + 4u);
}

TEST(SolverProgram, IsToldTheDeckSizeBeforeReadingIt)
{
    SolverFolder t;
    WriteRun(t.path, Cantilever(true));
    std::vector<std::uintmax_t> sizes;
    ASSERT_EQ(ExitSuccess, RunSolverProgram(t.path, [&](std::uintmax_t bytes) { sizes.push_back(bytes); }));
    EXPECT_EQ(sizes, std::vector<std::uintmax_t>{fs::file_size(t.path / "FT999.INP")});

    // No deck: nothing to tell, and the failure is reported as before.
    fs::remove(t.path / "FT999.INP");
    sizes.clear();
    EXPECT_EQ(ExitFailure, RunSolverProgram(t.path, [&](std::uintmax_t bytes) { sizes.push_back(bytes); }));
    EXPECT_TRUE(sizes.empty());
    EXPECT_TRUE(fs::exists(t.path / "FT999.ERR"));
}

// The error file's first line, and its second.
std::vector<std::string> ErrorOf(const std::vector<std::string>& deck)
{
    SolverFolder t;
    WriteRun(t.path, deck);
    EXPECT_EQ(ExitFailure, RunSolverProgram(t.path));
    EXPECT_FALSE(fs::exists(t.path / "WK" / "FOR030"));
    EXPECT_FALSE(fs::exists(t.path / "FT999.ACC"));
    return textfile::ReadLines(t.path / "FT999.ERR");
}

TEST(SolverProgram, LoadOnAFreeTurnLeavesAnErrorFileNamingTheNode)
{
    std::vector<std::string> deck = Cantilever(true);
    // The tip pinned, and a moment on it: nothing there resists a turn.
    deck[10].replace(56, 6, "000010");
    deck[20] = Pad("    2    1         0                   0                   1", 80);
    const std::vector<std::string> error = ErrorOf(deck);
    ASSERT_EQ(2u, error.size());
    EXPECT_NE(std::string::npos, error[0].find("不安定構造"));
    EXPECT_EQ("UNSTABLE 2 RY", error[1]);
}

// The solver divides by every pivot but one that comes out exactly 0 while
// its unknown is coupled to others (here a mechanism, which the program's
// structure check would have refused: the fixed end's moment released and
// its rotational support dropped under the tip load).
TEST(SolverProgram, PivotOfExactlyZeroLeavesAnErrorFileNamingTheNode)
{
    std::vector<std::string> deck = Cantilever(false);
    deck[18] = Pad("    1                        1    1              0         0         0", 80);
    deck[19] = Pad("         0         0         1", 80);
    const std::vector<std::string> error = ErrorOf(deck);
    ASSERT_EQ(2u, error.size());
    EXPECT_NE(std::string::npos, error[0].find("剛性が丸め誤差に埋もれています"));
    EXPECT_EQ("ILLCONDITIONED 2 RY", error[1]);
}

// Beside the printed output, the measured accuracy: a deck that its digits
// hold exactly is solved to the last digits of a double, and the record
// states no more than what the values themselves carry.
TEST(SolverProgram, WritesTheMeasuredAccuracyBesideThePrintedOutput)
{
    SolverFolder t;
    WriteRun(t.path, Cantilever(true));
    ASSERT_EQ(ExitSuccess, RunSolverProgram(t.path));
    const std::vector<std::string> lines = textfile::ReadLines(t.path / "FT999.ACC");
    ASSERT_EQ(1u, lines.size());
    const std::optional<MeasuredAccuracy> measured = ParseAccuracyLine(lines[0]);
    ASSERT_TRUE(measured) << lines[0];
    EXPECT_LE(measured->error, 1e-13);
    EXPECT_GE(measured->deckNode, 1);
}

// The companion of exact values beside the deck: the cantilever's second
// moment 0.001 is meant as 0.0010000004 (within the rounding of its text).
ExactValues CompanionOf(const std::vector<std::string>& deck, long double I)
{
    DeckFingerprint fingerprint;
    for (const std::string& line : deck) fingerprint.Line(line);
    ExactValues exact;
    exact.fingerprint = fingerprint.Value();
    exact.lines = fingerprint.Lines();
    exact.ownNodes = 2;
    exact.values = {{12, I}};  // the section set's bending inertia: its fifth real field
    return exact;
}

// The tip deflection (FOR030, node 2, UZ) of a run with the companion given.
double TipDeflection(const std::vector<std::string>& deck, const ExactValues& companion)
{
    SolverFolder t;
    WriteRun(t.path, deck);
    textfile::WriteLines(t.path / "FT999.EXV", ExactValuesLines(companion));
    EXPECT_EQ(ExitSuccess, RunSolverProgram(t.path));
    const std::vector<std::string> nodes = textfile::ReadLines(t.path / "WK" / "FOR030");
    EXPECT_EQ(3u, nodes.size());
    double values[8] = {};
    std::istringstream in(nodes.at(2));
    for (double& v : values) in >> v;
    return values[4];
}

// The exact values count only for the deck they were written for, and each
// only where it rounds to its field's text: a companion of another deck, or
// a value its text does not round to, changes nothing.
TEST(SolverProgram, TakesTheExactValuesOfItsOwnDeckOnly)
{
    const std::vector<std::string> deck = Cantilever(true);
    const long double meant = 0.0010000004L;
    const double asWritten = -3.0 * 64 / (3 * 2e7 * 0.001);
    const double exact = static_cast<double>(-3.0L * 64 / (3 * 2e7L * meant));
    EXPECT_NEAR(exact, TipDeflection(deck, CompanionOf(deck, meant)), 1e-15 * std::fabs(exact));

    ExactValues foreign = CompanionOf(deck, meant);
    foreign.fingerprint ^= 1;
    EXPECT_EQ(asWritten, TipDeflection(deck, foreign));
    ExactValues shorter = CompanionOf(deck, meant);
    shorter.lines -= 1;
    EXPECT_EQ(asWritten, TipDeflection(deck, shorter));
    // 1e-7 off: beyond the rounding of "0.001" in ten columns.
    EXPECT_EQ(asWritten, TipDeflection(deck, CompanionOf(deck, 0.0010001L)));
}

TEST(SolverProgram, MissingControlFileOrDeckIsReported)
{
    SolverFolder t;
    EXPECT_EQ(ExitFailure, RunSolverProgram(t.path));
    EXPECT_NE(std::string::npos, textfile::ReadLines(t.path / "FT999.ERR")[0].find("ANAKOR.CTL"));

    textfile::WriteLines(t.path / "ANAKOR.CTL", {"FT999.INP", "FT999.OUT", "FT999.ERR", (t.path / "WK").string()});
    EXPECT_EQ(ExitFailure, RunSolverProgram(t.path));
    EXPECT_FALSE(textfile::ReadLines(t.path / "FT999.ERR").empty());
}

TEST(SolverProgram, ExecutableRunsInItsWorkingFolder)
{
    const fs::path program = fs::path(KORVEL_PROGRAM_DIR) / "anaKorvel";
    ASSERT_TRUE(fs::exists(program)) << "build the anaKorvel target first: " << program;
    SolverFolder t;
    WriteRun(t.path, Cantilever(true));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(t.path.c_str()) != 0) _exit(99);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(fs::exists(t.path / "WK" / "FOR031"));
}

}  // namespace
}  // namespace program_test
}  // namespace korvel::solver

// Reading the print selection file.
#include "output/print_selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace korvel::output;
namespace fs = std::filesystem;

namespace {

// A folder with the path of a selection file in it, both gone at the end of the scope. The name
// depends only on the process number, so two of these must not live at once: they would share the
// folder, and the first to go would delete it for both. The file itself exists only after Write or
// one of the writers.
struct SelectionFile {
    SelectionFile() {
        folder = fs::temp_directory_path() / ("korvel_selection_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = (folder / PrintSelectionFileName).string();
    }
    ~SelectionFile() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Returns the path, so that a call can stand as the argument of the reader. Binary mode keeps
    // the line ends as given.
    std::string Write(const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path folder;
    std::string path;
};

// Each value becomes a line of its own ending in CR LF, the form the writers produce.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\r\n";
    return out;
}

// Every marked (load case, kind) pair.
std::set<std::pair<int, int>> Marked(const PrintSelection& s) {
    // Load case 0 is looked at too, so a mark in the unused first row would show up in the
    // comparison.
    std::set<std::pair<int, int>> out;
    for (int lc = 0; lc < static_cast<int>(s.DiagramSelection.size()); ++lc)
        for (int k = 0; k <= 6; ++k)
            if (s.Selected(lc, k)) out.insert({lc, k});
    return out;
}

}  // namespace

TEST(PrintSelection, BatchExampleMarksExactlyItsPairs)
{
    SelectionFile f;
    // After the batch mark -1 come page break 1 and layout 5, then one group per kind: the kind,
    // the number of cases less one, the cases. So 1, 1, 1, 2 is kind 1 with two cases, 1 and 2; 2,
    // -1 is kind 2 with none; 3, 0, 2 is kind 3 with case 2 alone.
    const auto s = ReadPrintSelection(
        f.Write(Lines({"-1", "1", "5", "1", "1", "1", "2", "2", "-1", "3", "0", "2", "4", "-1", "5", "2", "1", "2",
                       "3"})),
        3);
    EXPECT_TRUE(s.batch);
    EXPECT_EQ(s.PageBreakByKind, 1);
    EXPECT_EQ(s.FigureLayout, 5);
    EXPECT_EQ(s.DiagramKind, 5);
    const std::set<std::pair<int, int>> expected{{1, 1}, {2, 1}, {2, 3}, {1, 5}, {2, 5}, {3, 5}};
    EXPECT_EQ(Marked(s), expected);
}

// The word #TRUE# counts as the batch mark just as -1 does, and values parted by commas on one
// line read like values on separate lines. Here the layout is 2 and only kind 1 has a case.
TEST(PrintSelection, TrueWordSelectsTheBatchForm)
{
    SelectionFile f;
    const auto s = ReadPrintSelection(f.Write("#TRUE#,0,2,1,0,1,2,-1,3,-1,4,-1,5,-1\r\n"), 2);
    EXPECT_TRUE(s.batch);
    EXPECT_EQ(s.FigureLayout, 2);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 1}}));
}

// Without a batch mark the first value is the kind, and the rest are its load cases with no count
// before them.
TEST(PrintSelection, SingleFormRunsToTheEndOfTheFile)
{
    SelectionFile f;
    const auto s = ReadPrintSelection(f.Write(Lines({"5", "1", "3"})), 3);
    EXPECT_FALSE(s.batch);
    EXPECT_EQ(s.DiagramKind, 5);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 5}, {3, 5}}));
}

TEST(PrintSelection, MissingFileSelectsTheModelDiagramOfCaseOne)
{
    SelectionFile f;
    const auto s = ReadPrintSelection(f.path, 2);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.DiagramKind, 0);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 0}}));
    // A model without load cases has no case 1 to fall back on, so nothing is marked.
    EXPECT_TRUE(Marked(ReadPrintSelection(f.path, 0)).empty());
}

TEST(PrintSelection, DamagedFilesKeepWhatWasReadBeforeTheDamage)
{
    // Two sorts of damage differ. A value that cannot be read ends the reading: after x the 3 is
    // not marked, after 99999 the 2 is not. A case outside the model is only skipped: after 9 and
    // -2 the 2 still counts. A count larger than the file, as in the truncated batch that promises
    // three cases and gives two, keeps the cases that are there.
    struct Case {
        const char* name;
        std::string bytes;
        std::set<std::pair<int, int>> marked;
    } cases[] = {
        {"truncated batch", Lines({"-1", "0", "0", "1", "2", "1", "2"}), {{1, 1}, {2, 1}}},
        {"non-numeric case", Lines({"5", "1", "x", "3"}), {{1, 5}}},
        {"case out of range", Lines({"4", "1", "9", "-2", "2"}), {{1, 4}, {2, 4}}},
        {"kind out of range", Lines({"9", "1", "2"}), {}},
        {"huge count", Lines({"-1", "0", "0", "1", "30000", "1"}), {{1, 1}}},
        {"too large a number", Lines({"5", "1", "99999", "2"}), {{1, 5}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SelectionFile f;
        EXPECT_EQ(Marked(ReadPrintSelection(f.Write(c.bytes), 3)), c.marked) << c.name;
    }
}

// --- Writing the selection and restoring the last batch ----------------------

#include "platform/error.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

namespace {

using korvel::testsupport::ReadBytes;

// The names in a folder, sorted ("name/" for a folder).
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

// The writers are given the folder as a string with its closing slash.
std::string WorkFolderOf(const SelectionFile& f) { return f.folder.string() + "/"; }

// A column of n boxes with the given load cases chosen.
std::vector<bool> Column(int n, std::initializer_list<int> cases) {
    // Load cases count from 1 and boxes from 0: case 3 is box 2. A case must lie within 1 to n,
    // since the index is not checked.
    std::vector<bool> boxes(static_cast<std::size_t>(n), false);
    for (int c : cases) boxes[static_cast<std::size_t>(c - 1)] = true;
    return boxes;
}

// Clears the global count of failing writes however the test ends, also by an early return or an
// exception.
struct FailuresOff {
    ~FailuresOff() { korvel::textfile::testing::FailNextWrites(0); }
};

}  // namespace

TEST(PrintSelectionWriter, BatchExampleIsTheNineteenLinesByteForByte)
{
    SelectionFile f;
    BatchPrintChoice choice;
    choice.PageBreakByKind = 1;
    choice.PageLayout = 5;
    // The column for kind k stands at index k - 1. The lines add up as 3 for the head and 4, 2, 3,
    // 2 and 5 for the groups: 19.
    choice.Boxes = {Column(3, {1, 2}), Column(3, {}), Column(3, {2}), Column(3, {}), Column(3, {1, 2, 3})};
    WriteBatchSelection(WorkFolderOf(f), choice);
    const std::string expected =
        "-1\r\n1\r\n5\r\n1\r\n1\r\n1\r\n2\r\n2\r\n-1\r\n3\r\n0\r\n2\r\n4\r\n-1\r\n5\r\n2\r\n1\r\n2\r\n3\r\n";
    EXPECT_EQ(ReadBytes(f.folder / "SelctLC.Txt"), expected);
    // A batch is written twice with the same bytes: SelctLC.Txt is what the preview reads,
    // AllPrnSet.txt is the copy the last batch is restored from.
    EXPECT_EQ(ReadBytes(f.folder / "AllPrnSet.txt"), expected);
    const auto s = ReadPrintSelection(f.path, 3);
    EXPECT_TRUE(s.batch);
    EXPECT_EQ(s.PageBreakByKind, 1);
    EXPECT_EQ(s.FigureLayout, 5);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 3}, {1, 5}, {2, 5}, {3, 5}}));
}

TEST(PrintSelectionWriter, SingleFormIsTheKindThenTheChosenCases)
{
    SelectionFile f;
    WriteSingleSelection(WorkFolderOf(f), 5, Column(4, {1, 3}));
    EXPECT_EQ(ReadBytes(f.folder / "SelctLC.Txt"), "5\r\n1\r\n3\r\n");
    // A single print writes no batch copy, so it does not disturb the choice remembered from the
    // last batch.
    EXPECT_FALSE(fs::exists(f.folder / "AllPrnSet.txt"));
    const auto s = ReadPrintSelection(f.path, 4);
    EXPECT_FALSE(s.batch);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 5}, {3, 5}}));
}

// All five groups are written even when only one has cases. For kind 3 and case 4 the lines after
// the head are 1, -1, 2, -1, 3, 0, 4, 4, -1, 5, -1.
TEST(PrintSelectionWriter, OneCheckedColumnGivesTheOtherKindsAsKindAndMinusOne)
{
    for (int kind = 1; kind <= 5; ++kind) {
        SelectionFile f;
        BatchPrintChoice choice;
        // The columns are sized to the model's load cases, with no box chosen.
        for (auto& column : choice.Boxes) column = Column(4, {});
        choice.Boxes[static_cast<std::size_t>(kind - 1)] = Column(4, {4});
        WriteBatchSelection(WorkFolderOf(f), choice);
        std::string expected = "-1\r\n0\r\n0\r\n";
        for (int k = 1; k <= 5; ++k)
            expected += std::to_string(k) + "\r\n" + (k == kind ? std::string("0\r\n4\r\n") : std::string("-1\r\n"));
        EXPECT_EQ(ReadBytes(f.path), expected) << kind;
        EXPECT_EQ(Marked(ReadPrintSelection(f.path, 4)), (std::set<std::pair<int, int>>{{4, kind}})) << kind;
    }
}

TEST(PrintSelectionWriter, CountLineIsTheNumberOfCasesMinusOne)
{
    struct Case {
        int n;
        std::vector<bool> boxes;
        std::vector<std::string> group;  // the lines after the kind
    };
    // The third row stays without lines here and is filled just below by its index; a row put in
    // before it would shift that index.
    std::vector<Case> cases = {
        {1, Column(1, {1}), {"0", "1"}},
        {20, Column(20, {7}), {"0", "7"}},
        {20, std::vector<bool>(20, true), {}},
        {1, Column(1, {}), {"-1"}},
    };
    // Twenty chosen cases give the count 19, followed by the numbers 1 to 20.
    cases[2].group.push_back("19");
    for (int c = 1; c <= 20; ++c) cases[2].group.push_back(std::to_string(c));
    for (const Case& c : cases) {
        BatchPrintChoice choice;
        for (auto& column : choice.Boxes) column = Column(c.n, {});
        choice.Boxes[2] = c.boxes;
        const std::vector<std::string> lines = BatchSelectionLines(choice);
        std::vector<std::string> expected = {"-1", "0", "0", "1", "-1", "2", "-1", "3"};
        expected.insert(expected.end(), c.group.begin(), c.group.end());
        for (const char* l : {"4", "-1", "5", "-1"}) expected.push_back(l);
        EXPECT_EQ(lines, expected) << c.n;
    }
}

// Type 1 writes the single form with kind 1 and the case shown. The other types tried return false
// and write no file.
TEST(PrintSelectionWriter, DrawingWindowPrintsItsLoadCheckCaseAndNothingElse)
{
    SelectionFile f;
    EXPECT_TRUE(WriteViewPrintSelection(WorkFolderOf(f), 1, 3));
    EXPECT_EQ(ReadBytes(f.path), "1\r\n3\r\n");
    EXPECT_EQ(Marked(ReadPrintSelection(f.path, 3)), (std::set<std::pair<int, int>>{{3, 1}}));
    // The file of the first call must go, or the checks that nothing was written would find it.
    fs::remove(f.path);
    for (int type : {0, 2, 5}) {
        EXPECT_FALSE(WriteViewPrintSelection(WorkFolderOf(f), type, 3)) << type;
        EXPECT_FALSE(fs::exists(f.path)) << type;
    }
    // Nothing written: the preview falls back to the model diagram of case 1.
    EXPECT_EQ(Marked(ReadPrintSelection(f.path, 3)), (std::set<std::pair<int, int>>{{1, 0}}));
}

// A single selection needs a kind from 1 to 5, at least one chosen case and a folder; a batch
// refuses page break -1 and layout 6; a view print refuses load case 0. Each refusal is a
// KorvelError thrown before anything reaches the folder, which is still empty at the end.
TEST(PrintSelectionWriter, RefusesWhatTheFormsCannotHold)
{
    SelectionFile f;
    BatchPrintChoice badBreak;
    badBreak.PageBreakByKind = -1;
    BatchPrintChoice badLayout;
    badLayout.PageLayout = 6;
    EXPECT_THROW(WriteSingleSelection(WorkFolderOf(f), 0, Column(2, {1})), korvel::KorvelError);
    EXPECT_THROW(WriteSingleSelection(WorkFolderOf(f), 6, Column(2, {1})), korvel::KorvelError);
    EXPECT_THROW(WriteSingleSelection(WorkFolderOf(f), 2, Column(2, {})), korvel::KorvelError);
    EXPECT_THROW(WriteBatchSelection(WorkFolderOf(f), badBreak), korvel::KorvelError);
    EXPECT_THROW(WriteBatchSelection(WorkFolderOf(f), badLayout), korvel::KorvelError);
    EXPECT_THROW(WriteViewPrintSelection(WorkFolderOf(f), 1, 0), korvel::KorvelError);
    EXPECT_THROW(WriteSingleSelection("", 2, Column(2, {1})), korvel::KorvelError);
    EXPECT_TRUE(Listing(f.folder).empty());
}

TEST(PrintSelectionWriter, FailedWritesLeaveNoSelectionAndTheOldBatchCopy)
{
    // Declared first, so it is destroyed last, after the folder has been removed.
    FailuresOff off;
    SelectionFile f;
    const std::string old = "-1\r\n0\r\n2\r\n1\r\n0\r\n1\r\n2\r\n-1\r\n3\r\n-1\r\n4\r\n-1\r\n5\r\n-1\r\n";
    std::ofstream(f.folder / "AllPrnSet.txt", std::ios::binary) << old;
    BatchPrintChoice choice;
    for (auto& column : choice.Boxes) column = Column(2, {2});
    // One failing write is enough here: the selection is written before its copy, so the batch
    // stops before it touches AllPrnSet.txt.
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(WriteBatchSelection(WorkFolderOf(f), choice), korvel::KorvelError);
    EXPECT_EQ(Listing(f.folder), (std::vector<std::string>{"AllPrnSet.txt"}));
    EXPECT_EQ(ReadBytes(f.folder / "AllPrnSet.txt"), old);

    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(WriteSingleSelection(WorkFolderOf(f), 3, Column(2, {1})), korvel::KorvelError);
    EXPECT_EQ(Listing(f.folder), (std::vector<std::string>{"AllPrnSet.txt"}));

    // The copy fails (a folder stands in its place): the finished selection goes too.
    fs::remove(f.folder / "AllPrnSet.txt");
    fs::create_directory(f.folder / "AllPrnSet.txt");
    // The inner folder keeps AllPrnSet.txt from being empty, so a plain remove or rename cannot
    // put a file in its place.
    fs::create_directory(f.folder / "AllPrnSet.txt" / "keep");
    // The write failures set above are used up by now, so SelctLC.Txt is written and only the copy
    // fails. The selection is then taken away again, so that the caller's error does not leave a
    // print ready to run.
    EXPECT_THROW(WriteBatchSelection(WorkFolderOf(f), choice), korvel::KorvelError);
    EXPECT_EQ(Listing(f.folder), (std::vector<std::string>{"AllPrnSet.txt/"}));
}

TEST(BatchRestore, ReadsTheChoiceAndSkipsCasesAboveTheModel)
{
    SelectionFile f;
    const std::string file = (f.folder / "AllPrnSet.txt").string();
    // The third group starts with 9 instead of 3 and still fills the third column: a group's place
    // decides its kind, not the number written there. In the last group case 15 is above the
    // model's 10 and is passed over, while case 2 is kept and the file still counts as read.
    std::ofstream(file, std::ios::binary)
        << Lines({"-1", "1", "3", "1", "0", "4", "2", "-1", "9", "2", "1", "2", "3", "4", "-1", "5", "1", "2", "15"});
    const BatchRestore r = ReadBatchSelection(file, 10);
    ASSERT_EQ(r.State, BatchFileState::Read);
    EXPECT_EQ(r.Choice.PageBreakByKind, 1);
    EXPECT_EQ(r.Choice.PageLayout, 3);
    EXPECT_EQ(r.Choice.Boxes[0], Column(10, {4}));
    EXPECT_EQ(r.Choice.Boxes[1], Column(10, {}));
    EXPECT_EQ(r.Choice.Boxes[2], Column(10, {1, 2, 3}));
    EXPECT_EQ(r.Choice.Boxes[3], Column(10, {}));
    EXPECT_EQ(r.Choice.Boxes[4], Column(10, {2}));
}

TEST(BatchRestore, MissingOrDamagedFilesGiveTheDefaults)
{
    SelectionFile f;
    const std::string file = (f.folder / "AllPrnSet.txt").string();
    const BatchRestore missing = ReadBatchSelection(file, 2);
    EXPECT_EQ(missing.State, BatchFileState::Missing);
    // Stricter than ReadPrintSelection, which keeps what came before the damage: here one bad
    // value or an early end discards the whole choice, even if earlier groups were good. Load case
    // 0 is damage, though a case above the model is only skipped, and #TRUE# does not pass as a
    // page break. The binary row gives its length because a plain literal would end at its first
    // zero byte.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a number", Lines({"-1", "0", "x", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"a decimal", Lines({"-1", "0", "1", "1", "0", "1.5", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"page break 2", Lines({"-1", "2", "1", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"page break true word", Lines({"-1", "#TRUE#", "1", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"layout 6", Lines({"-1", "0", "6", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"layout -1", Lines({"-1", "0", "-1", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"load case 0", Lines({"-1", "0", "1", "1", "0", "0", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"count -2", Lines({"-1", "0", "1", "1", "-2", "2", "-1", "3", "-1", "4", "-1", "5", "-1"})},
        {"ends in the fourth group", Lines({"-1", "0", "1", "1", "0", "1", "2", "-1", "3", "-1", "4", "-1"})},
        {"ends in a list", Lines({"-1", "0", "1", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "2", "1"})},
        {"empty", ""},
        {"binary", std::string("\x00\xff\x81", 3)},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const BatchRestore r = ReadBatchSelection(file, 2);
        EXPECT_EQ(r.State, BatchFileState::Damaged) << c.name;
        EXPECT_EQ(r.Choice.PageBreakByKind, 0) << c.name;
        EXPECT_EQ(r.Choice.PageLayout, 0) << c.name;
        // The defaults still have one box per load case of the model, two here, so a form can show
        // them directly.
        for (const auto& column : r.Choice.Boxes) EXPECT_EQ(column, Column(2, {})) << c.name;
    }
    // A count of -1 reads no case: the next kind line follows at once.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << Lines({"-1", "0", "2", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "0", "2"});
    const BatchRestore r = ReadBatchSelection(file, 2);
    ASSERT_EQ(r.State, BatchFileState::Read);
    EXPECT_EQ(r.Choice.Boxes[0], Column(2, {}));
    // The last group, 5, 0, 2, is one case, number 2.
    EXPECT_EQ(r.Choice.Boxes[4], Column(2, {2}));
}

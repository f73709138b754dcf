// Damaged model files fed to the reader: it must neither crash nor hang, and
// the records it leaves must always hold every entry their counts name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/input/units.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace fs = std::filesystem;
using namespace korvel;
using Clock = std::chrono::steady_clock;

namespace {

// A model touching every keyword, in CP932 (the reader's input).
std::string BaseModel()
{
    const std::vector<std::string> lines = {
        "@TITL   %タイトル", "ファズ用モデル", "@SUBT   %サブタイトル", "サブ",
        "@CONT   %コントロールデータ", "2,2,1,1", "@UNIT   %単位", "1,1,9.80665,0",
        "@NODE   %節点データ", "1,0,0,1,1,1", "2,0,3.5,0,0,0", "3,7.2,3.5,0,0,0", "4,7.2,0,2,2,2,30",
        "@ELEM   %要素データ", "1,1,2,0,0,1,0", "2,2,3,0,1,2,1", "3,3,4,0,0,3",
        "@SECT   %断面性能データ", "1,2,400,200,8,13,1,205000,79000", "2,0,100,10000,0,80,1,205000,0",
        "3,7,105,105,1.2,0,1,7000,0,105角,スギ",
        "@PLOD   %節点荷重データ", "1,2,10,-20,5", "2,3,0,-5,0",
        "@ELOD   %部材荷重データ", "1,2,30,1,0,0,1",
        "@CLOD   %ＣＭＱ荷重データ", "1,2,20,15,20,30,30,0",
        "@TLOD   %温度荷重データ", "2,1,10,20,10,0.00001,15,0",
        "@RIGD   %剛域データ", "1,0.5,0.5",
        "@DISP   %同一変形グループデータ", "1,2,3", "1,4",
        "@SPRG   %支点ばねデータ", "4,5,5,1000",
        "@SPEC   %強制変位データ", "1,1,0.5,-0.25,0.001",
        "@ALFA   %フレーム倍率データ", "0,7.2,1.5",
    };
    std::string text;
    // The literals are converted line by line because the reader takes CP932. The "\r\n" put after
    // each line is also what Mutate relies on to find where fields and lines end.
    for (const auto& l : lines) text += textfile::Utf8ToCp932(l) + "\r\n";
    return text;
}

// Most entries sit just past a limit: 1e999 overflows a double, 1e-400 underflows it, 2147483648
// is one above the 32-bit maximum and -32769 one below the 16-bit minimum. Others change the shape
// of the card: "1,2,3" adds two fields and "" leaves the field blank. They go into text already
// converted, so their bytes stay as written here.
const char* const kNastyNumbers[] = {
    "1e308", "-1e308", "1e100", "1e-300", "1e999", "-1E400", "1e-400", "99999999999", "-99999999999", "2147483648", "-2147483649",
    "32768", "-32769", "65536", "0", "-0", "nan", "inf", "-inf", "0x1F", "1e", "-", ".", "1.5.5", "+-3",
    "100000", "-1", "4.5", "1,2,3", "", " ", "%", "@", "@NODE", "１２", "\x82\xa0", "9e99999999999999999999",
};

// One generator serves all calls, so the damage done to a file depends on every draw before it. To
// see case 700 again, run the cases from 0 with the same seed. The distribution's algorithm is
// left to the standard library, so another library may give other cases.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    // Gives 0 to n - 1. n must be at least 1, as the distribution requires its lower bound not to
    // exceed the upper.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Works on its own copy and applies 1 to 4 kinds of damage in turn, each to the result of the
    // one before. It stops once the text is empty, since Pick(0) is not allowed.
    std::string Mutate(std::string text)
    {
        const int steps = 1 + Pick(4);
        for (int s = 0; s < steps && !text.empty(); ++s) {
            switch (Pick(7)) {
            // The + 1 lets the cut fall anywhere from 0, which empties the file and ends the loop,
            // to the full size, which changes nothing.
            case 0: text.resize(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1))); break;
            case 1:  // random bytes over the text
                for (int k = 0, n = 1 + Pick(8); k < n; ++k) text[static_cast<std::size_t>(Pick(static_cast<int>(text.size())))] = static_cast<char>(Pick(256));
                break;
            case 2: {  // a field replaced by a nasty number
                // The search starts at a random byte and takes the next comma, so the first field
                // of a line is not replaced here. With no comma left, the step does nothing.
                std::size_t at = text.find(',', static_cast<std::size_t>(Pick(static_cast<int>(text.size()))));
                if (at == std::string::npos) break;
                std::size_t end = text.find_first_of(",\r\n", at + 1);
                if (end == std::string::npos) end = text.size();
                // With "1e999" after the first comma, "1,2,10,-20,5" becomes "1,1e999,10,-20,5".
                text.replace(at + 1, end - at - 1, kNastyNumbers[Pick(std::size(kNastyNumbers))]);
                break;
            }
            case 3: {  // a line repeated
                const auto lines = Lines(text);
                const auto& line = lines[static_cast<std::size_t>(Pick(static_cast<int>(lines.size())))];
                // Lines cuts at '\n' only, so the copy normally keeps its '\r' and ends in
                // "\r\r\n". The place is any byte, so the copy may also split another line.
                text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), line + "\r\n");
                break;
            }
            case 4: {  // a long line of fields
                std::string line = std::to_string(Pick(10));
                // Makes 91 to 210 fields: the first one and then 90 to 209 more.
                for (int k = 0, n = 90 + Pick(120); k < n; ++k) line += "," + std::to_string(Pick(20));
                text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), "\r\n" + line + "\r\n");
                break;
            }
            case 5: {  // line ends lost or doubled
                // Without its '\n' a line runs into the next, with only the '\r' between them. If
                // no '\n' follows the chosen byte, blank line ends and a lone '\r' are added at
                // the end instead.
                const std::size_t at = text.find('\n', static_cast<std::size_t>(Pick(static_cast<int>(text.size()))));
                if (at != std::string::npos) text.erase(at, 1);
                else text += "\n\n\r";
                break;
            }
            default:  // a header in the middle of the data
                // The letter 'P' gives "@PLODE", a known keyword with a letter too many, while 'U'
                // gives "@ULODE", which begins like none in the base model.
                text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)),
                            std::string("\r\n@") + "TCUNESPECTRSDA"[Pick(14)] + "LODE" + "\r\n");
                break;
            }
        }
        return text;
    }

private:
    // A final '\n' adds no empty last line: "a\nb\n" gives "a" and "b".
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (lines.empty()) lines.push_back("");
        return lines;
    }

    std::mt19937 m_random;
};

// Entries are numbered from 1, so a count of 3 needs an array of 4 and a count of 0 still needs
// one slot. The sum is done in long long so that a count at the int maximum cannot overflow.
template <typename Rec>
void ExpectHolds(const std::vector<Rec>& array, int count, const char* what)
{
    EXPECT_GE(count, 0) << what;
    EXPECT_GE(static_cast<long long>(array.size()), static_cast<long long>(count) + 1) << what;
}

void ExpectConsistent(const core::AnalysisModelRec& m)
{
    ExpectHolds(m.Nodes, m.NodeCount, "Nodes");
    ExpectHolds(m.Elements, m.ElementCount, "Elements");
    ExpectHolds(m.Sections, m.SectionCount, "Sections");
    ExpectHolds(m.NodalLoads, m.NodalLoadCount, "NodalLoads");
    ExpectHolds(m.MemberLoads, m.MemberLoadCount, "MemberLoads");
    ExpectHolds(m.CmqLoads, m.CmqLoadCount, "CmqLoads");
    ExpectHolds(m.TempLoads, m.TempLoadCount, "TempLoads");
    ExpectHolds(m.RigidZones, m.RigidZoneCount, "RigidZones");
    ExpectHolds(m.Springs, m.SpringCount, "Springs");
    ExpectHolds(m.ForcedDisps, m.ForcedDispCount, "ForcedDisps");
    ExpectHolds(m.SameDispGroups, m.SameDispCount, "SameDispGroups");
    ExpectHolds(m.FrameFactors, m.FrameFactorCount, "FrameFactors");
    // The second condition matters when the size check above has failed: EXPECT lets the function
    // go on, and the loop must not run off the array.
    for (int g = 1; g <= m.SameDispCount && g < static_cast<int>(m.SameDispGroups.size()); ++g) {
        EXPECT_GE(m.SameDispGroups[g].NodeCount, 0);
        EXPECT_LE(m.SameDispGroups[g].NodeCount, core::MaxGroupNodes);
    }
}

class ReaderFuzzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the string must be writable and holds the real
        // folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "korvel-fuzz-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_folderText = m_folder.string() + "/";
        // The settings folder is a global shared with the other tests of the program, so TearDown
        // puts the old value back.
        m_savedSettingsFolder = core::SettingsFolder;
        core::SettingsFolder = std::string(KORVEL_PROGRAM_DIR) + "/";  // the section tables
    }
    void TearDown() override
    {
        core::SettingsFolder = m_savedSettingsFolder;
        fs::remove_all(m_folder);
    }

    // Any message box fails the test, as no answer is queued.
    ui::ScriptedUiPort m_port;
    std::string m_savedSettingsFolder;

    // Reads the bytes as a model file and checks what the reader gave; the
    // model read is kept in m_read.
    void ReadAndCheck(const std::string& bytes, bool checkInput)
    {
        const fs::path file = m_folder / "fuzz.inp";
        {
            // The inner block closes the stream, so that all bytes are in the file before it is
            // read. Binary mode keeps damaged line ends as they are, and the same file is
            // overwritten for each case.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        const auto result = analysis::ReadAnalysisInput(file.string(), checkInput, m_folderText);
        // A failed ASSERT leaves only this function, and m_read then keeps the previous model.
        // Callers that loop therefore check for failure themselves.
        ASSERT_TRUE(result.Read);
        ExpectConsistent(result.AsRead);
        ExpectConsistent(result.Model);
        // A damaged file may still be read and yet not be usable: the flag must agree with whether
        // the model has only finite values.
        EXPECT_EQ(result.Usable, analysis::HasOnlyFiniteValues(result.Model));
        if (checkInput) {
            // The error file must have one line for each problem, so a message broken over two
            // lines would fail here.
            const auto written = textfile::ReadLines(m_folder / "InputErr.txt");
            EXPECT_EQ(written.size(), result.Problems.size());
        }
        m_read = result.AsRead;
    }

    core::AnalysisModelRec m_read;
    fs::path m_folder;
    std::string m_folderText;
};

}  // namespace

TEST_F(ReaderFuzzTest, ThousandsOfDamagedFilesNeverCrashOrLoseTheirCounts)
{
    const std::string base = BaseModel();
    Mutator mutator(20240611);
    const auto start = Clock::now();
    for (int i = 0; i < 2000; ++i) {
        ReadAndCheck(mutator.Mutate(base), i % 2 == 0);
        // Stops at the first bad case and gives its number, which with the fixed seed is enough to
        // find it again.
        if (HasFatalFailure() || HasFailure()) {
            ADD_FAILURE() << "case " << i;
            return;
        }
    }
    // The limit covers all 2000 cases, about 30 ms each, with the mutating and file writing
    // included.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
}

TEST_F(ReaderFuzzTest, RandomBytesAreReadWithoutACrash)
{
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        std::string bytes(static_cast<std::size_t>(random() % 2000), '\0');
        for (auto& b : bytes) b = static_cast<char>(random() % 256);
        // Every third file opens with a node header, so its bytes arrive as node cards instead of
        // before any keyword. As 3 and 2 share no factor, such files are read both with and
        // without the input check.
        if (i % 3 == 0) bytes = "@NODE\r\n" + bytes;
        ReadAndCheck(bytes, i % 2 == 0);
        if (HasFailure()) return;
    }
}

TEST_F(ReaderFuzzTest, HundredThousandCardsReadInSeconds)
{
    std::string text = "@CONT\r\n1,1\r\n@NODE\r\n";
    // The numbers wrap: card 39999 is node 40000, card 40000 is node 1, and cards 40001 to 50000
    // repeat nodes 2 to 10001. The elements from 40000 on name nodes that do not exist. All cards
    // must still be counted below.
    for (int n = 1; n <= 50000; ++n) text += std::to_string(n % 40000 + 1) + "," + std::to_string(n) + ",0,0,0,0\r\n";
    text += "@ELEM\r\n";
    for (int e = 1; e <= 50000; ++e) text += std::to_string(e) + "," + std::to_string(e) + "," + std::to_string(e + 1) + ",0,0,1\r\n";
    const auto start = Clock::now();
    ReadAndCheck(text, true);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(m_read.NodeCount, 50000);
    EXPECT_EQ(m_read.ElementCount, 50000);
}

TEST_F(ReaderFuzzTest, TwoHundredFieldsOnEveryLineAreRefused)
{
    std::string line;
    for (int k = 1; k <= 200; ++k) line += (k > 1 ? "," : "") + std::to_string(k);
    std::string text = "@CONT\r\n" + line + "\r\n";
    for (const char* key : {"NODE", "ELEM", "SECT", "PLOD", "ELOD", "CLOD", "TLOD", "RIGD", "SPRG", "SPEC", "DISP", "ALFA"}) {
        text += std::string("@") + key + "\r\n" + line + "\r\n";
    }
    ReadAndCheck(text, true);
    const auto& m = m_read;
    // ReadAndCheck has already required each count to be 0 or more, so a sum of 0 means that none
    // of the twelve keywords kept its card.
    EXPECT_EQ(m.NodeCount + m.ElementCount + m.SectionCount + m.NodalLoadCount + m.MemberLoadCount + m.CmqLoadCount +
                  m.TempLoadCount + m.RigidZoneCount + m.SpringCount + m.ForcedDispCount + m.SameDispCount + m.FrameFactorCount,
              0);
}

// The timber design record and DSN.WD: byte fixtures typed from the file's
// offset table, defaults, layout marks, damaged files and safe rewriting.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "design/timber/wood_design.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

namespace korvel::design::timber {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace wood_design_test {
namespace {

namespace fs = std::filesystem;

// The timber design the functions under test are handed.
WoodDesignRec TestWood;

// Eleven full-width characters, so 22 bytes in CP932 but 33 in the UTF-8 of this source. The text
// length in the file counts the CP932 bytes.
const std::string Restraint3 = "弱軸は面材の釘にて拘束";

// The writers copy bytes with memcpy because many fields lie at unaligned offsets, such as the
// 32-bit Case2Elem at 18 in a member record. The numbers go out in the byte order of the machine,
// and the buffer must already reach past the field.
void Put16(std::string& b, std::size_t at, std::int16_t v) { std::memcpy(&b[at], &v, 2); }
void Put32(std::string& b, std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); }
void PutF64(std::string& b, std::size_t at, double v) { std::memcpy(&b[at], &v, 8); }
// Replaces exactly as many bytes as it puts in, so nothing behind the text moves as long as the
// whole text lies inside the buffer.
void PutText(std::string& b, std::size_t at, std::string_view bytes) { b.replace(at, bytes.size(), bytes); }

// One member record at `at` with restraint text bytes `rt`; fields are
// distinct so that a field read from a wrong offset shows.
std::size_t PutMember(std::string& b, std::size_t at, int n, const std::string& rt)
{
    // The restraint text is the one part of a record that varies in length. The fields behind it
    // all shift by L, which is why the offsets below carry it from 154 on.
    const std::size_t L = rt.size();
    // A record takes 556 bytes plus the text: 154 before it, two 8-byte texts, three force tables
    // of 128 bytes each and the 2-byte Passed.
    b.replace(at, 556 + L, std::string(556 + L, '\0'));
    Put32(b, at + 0, 10 * n + 1);   // ElemNo
    Put32(b, at + 4, 10 * n + 2);   // NodeI
    Put32(b, at + 8, 10 * n + 3);   // NodeJ
    Put32(b, at + 12, 10 * n + 4);  // Case1Elem
    Put16(b, at + 16, 1);           // Case1End
    Put32(b, at + 18, 10 * n + 5);  // Case2Elem
    Put16(b, at + 22, 0);           // Case2End
    PutText(b, at + 24, std::string("SPF1") + std::string(26, ' '));
    PutText(b, at + 54, std::string("2-204") + std::string(25, ' '));
    Put16(b, at + 84, static_cast<std::int16_t>(n));  // Kind
    Put16(b, at + 86, 1);                             // PropsEdited
    // For member 2 the seven values run from 3.5 to 9.5, and the reading test expects these two
    // ends as A and Zy.
    for (int i = 0; i < 7; ++i) PutF64(b, at + 88 + 8 * i, 1.5 + i + n);
    Put16(b, at + 144, -1);  // Tension
    Put16(b, at + 146, 1);   // AxisN
    Put16(b, at + 148, 0);   // AxisM
    Put16(b, at + 150, 3);   // Restraint
    Put16(b, at + 152, static_cast<std::int16_t>(L));
    PutText(b, at + 154, rt);
    PutText(b, at + 154 + L, "2400    ");
    PutText(b, at + 162 + L, "1.25    ");
    for (int k = 1; k <= 8; ++k)
        for (int f = 1; f <= 2; ++f) {
            // The tables are stored column by column, with the combination k running fastest.
            // Combination 3, column 2 lies at ((3 - 1) + 8) * 8 = 80 bytes into its table.
            std::size_t e = static_cast<std::size_t>(((k - 1) + (f - 1) * 8) * 8);
            PutF64(b, at + 170 + L + e, 100.0 * n + 10 * k + f);
            // The sign and the formula differ from table to table, so a mix-up shows. Member 2
            // holds 232 in CASE-1 at (3, 2), -281 in CASE-2 at (8, 1) and 6 in CASE-3 at (8, 2).
            PutF64(b, at + 298 + L + e, -(100.0 * n + 10 * k + f));
            PutF64(b, at + 426 + L + e, 0.5 * k + f);
        }
    Put16(b, at + 554 + L, -1);  // Passed
    return at + 556 + L;
}

// A current-layout file of two members, the second carrying the 22-byte
// restraint label.
std::string TwoMemberFile()
{
    // The size is the 2154-byte header, two number lists of 14 bytes, the 10-byte head of the
    // member list, and records of 556 and 578 bytes.
    std::string b(3326, '\0');
    PutText(b, 0, "Ver3    ");
    Put16(b, 8, 1);
    // The factors are 13 rows by 20 columns of 8-byte texts, stored column by column. Coef(2, 1)
    // therefore lies 8 bytes in, at 18, and Coef(13, 20) lies (12 + 19 * 13) * 8 = 2072 bytes in,
    // at 2082.
    PutText(b, 10, std::string(2080, ' '));
    PutText(b, 18, "1.0");    // Coef(2, 1)
    PutText(b, 2082, "0.7");  // Coef(13, 20)
    PutText(b, 2090, std::string("HemFir2") + std::string(23, ' '));
    PutText(b, 2120, std::string("3-212") + std::string(25, ' '));
    Put16(b, 2150, 0);
    Put16(b, 2152, 2);
    std::size_t at = 2154;
    // A list begins with a 16-bit number of dimensions, a 32-bit count and a 32-bit lower bound.
    // The run marks -1 and 0 follow as 16-bit values, which makes 14 bytes.
    Put16(b, at, 1), Put32(b, at + 2, 2), Put32(b, at + 6, 1), Put16(b, at + 10, -1), Put16(b, at + 12, 0);
    at += 14;
    Put16(b, at, 1), Put32(b, at + 2, 2), Put32(b, at + 6, 1), Put16(b, at + 10, 1), Put16(b, at + 12, -1);
    at += 14;
    // The member list has the same 10-byte head, but its items are whole records of varying
    // length, so the second can only be found by walking past the first.
    Put16(b, at, 1), Put32(b, at + 2, 2), Put32(b, at + 6, 1);
    at += 10;
    at = PutMember(b, at, 1, "");
    at = PutMember(b, at, 2, textfile::Utf8ToCp932(Restraint3));
    // PutMember returns the end of its record. Ending exactly at the buffer's size shows that the
    // typed size and the offsets agree.
    EXPECT_EQ(at, b.size());
    return b;
}

// Points the work folder at an empty directory of its own for each test and restores the global
// folder and element count afterwards. Tests put bytes into DSN.WD with WriteWd, run the load or
// save on TestWood, and compare the record or the bytes from ReadWd.
class WoodDesignFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number and the test name keep runs that happen at the same time out of each
        // other's directory.
        m_dir = fs::temp_directory_path() / ("wood_design_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_oldFolder = core::AnalysisWorkFolder;
        core::AnalysisWorkFolder = m_dir.string() + "/";
        m_oldCount = core::CurrentModel.ElementCount;
        TestWood = WoodDesignRec{};
    }
    void TearDown() override
    {
        // Clears a write failure that a test armed but did not use up, so that it cannot strike
        // the next test.
        textfile::testing::FailNextWrites(0);
        core::AnalysisWorkFolder = m_oldFolder;
        core::CurrentModel.ElementCount = m_oldCount;
        TestWood = WoodDesignRec{};
        fs::remove_all(m_dir);
    }
    fs::path Wd() const { return m_dir / "DSN.WD"; }
    void WriteWd(const std::string& bytes) const
    {
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // before the test loads them. Binary mode keeps line-end bytes from being translated.
        std::ofstream(Wd(), std::ios::binary) << bytes;
    }
    std::string ReadWd() const { return korvel::testsupport::ReadBytes(Wd()); }

    fs::path m_dir;
    std::string m_oldFolder;
    int m_oldCount = 0;
};

TEST_F(WoodDesignFile, FixtureHasTheDocumentedSizeAndOffsets)
{
    std::string b = TwoMemberFile();
    EXPECT_EQ(b.size(), 3326u);
    EXPECT_EQ(b.substr(18, 3), "1.0");
    EXPECT_EQ(b.substr(2082, 3), "0.7");
    EXPECT_EQ(textfile::Utf8ToCp932(Restraint3).size(), 22u);
}

TEST_F(WoodDesignFile, ReadsEveryFieldOfTheCurrentLayout)
{
    WriteWd(TwoMemberFile());
    WoodLoadOutcome o = LoadWoodDesign(TestWood, core::CurrentModel);
    ASSERT_EQ(o.Status, WoodLoadStatus::Loaded);
    const WoodDesignRec& d = TestWood;
    EXPECT_EQ(d.Version, "Ver3");
    EXPECT_EQ(d.Region, 1);
    EXPECT_EQ(d.Coef(2, 1), "1.0");
    EXPECT_EQ(d.Coef(13, 20), "0.7");
    // A factor of eight blanks reads as an empty text; the padding is not part of the value.
    EXPECT_EQ(d.Coef(1, 1), "");
    EXPECT_EQ(d.StdGrade, "HemFir2");
    EXPECT_EQ(d.StdSection, "3-212");
    EXPECT_EQ(d.MemberCount, 2);
    EXPECT_EQ(d.Run.Lower, 1);
    EXPECT_EQ(d.Run(1), -1);
    EXPECT_EQ(d.Run(2), 0);
    EXPECT_EQ(d.Result(1), 1);
    EXPECT_EQ(d.Result(2), -1);
    ASSERT_EQ(d.Members.Items.size(), 2u);
    const WoodMemberRec& m = d.Members(2);
    EXPECT_EQ(m.ElemNo, 21);
    EXPECT_EQ(m.NodeI, 22);
    EXPECT_EQ(m.NodeJ, 23);
    EXPECT_EQ(m.Case1Elem, 24);
    EXPECT_EQ(m.Case1End, 1);
    EXPECT_EQ(m.Case2Elem, 25);
    EXPECT_EQ(m.Case2End, 0);
    EXPECT_EQ(m.Grade, "SPF1");
    EXPECT_EQ(m.Section, "2-204");
    EXPECT_EQ(m.Kind, 2);
    EXPECT_EQ(m.PropsEdited, 1);
    EXPECT_DOUBLE_EQ(m.A, 3.5);
    EXPECT_DOUBLE_EQ(m.Zy, 9.5);
    EXPECT_EQ(m.Tension, -1);
    EXPECT_EQ(m.AxisN, 1);
    EXPECT_EQ(m.Restraint, 3);
    EXPECT_EQ(m.RestraintText, Restraint3);
    EXPECT_EQ(m.BucklingLength, "2400");
    EXPECT_EQ(m.Fsys, "1.25");
    EXPECT_DOUBLE_EQ(m.Case1Forces(3, 2), 232.0);
    EXPECT_DOUBLE_EQ(m.Case2Forces(8, 1), -281.0);
    EXPECT_DOUBLE_EQ(m.Case3Forces(8, 2), 6.0);
    EXPECT_EQ(m.Passed, -1);
    EXPECT_EQ(d.Members(1).RestraintText, "");
}

TEST_F(WoodDesignFile, SavingWhatWasReadGivesTheSameBytes)
{
    // The reader strips the padding and the writer must put it back, so equal bytes check both
    // directions, including the CP932 restraint text and its length.
    const std::string b = TwoMemberFile();
    WriteWd(b);
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    SaveWoodDesign(TestWood);
    EXPECT_EQ(ReadWd(), b);
}

TEST_F(WoodDesignFile, DefaultsForAModelWithoutTimberDesign)
{
    for (int c : {0, 1, 3}) {
        // The pass before has saved a DSN.WD, and with it still there the load would report Loaded
        // instead of Defaults.
        fs::remove(Wd());
        core::CurrentModel.ElementCount = c;
        ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Defaults);
        EXPECT_EQ(TestWood.Region, 0);
        EXPECT_EQ(TestWood.MemberCount, c);
        EXPECT_EQ(TestWood.WoodMembersPending, -1);
        EXPECT_EQ(TestWood.Members.Lower, 1);
        for (int i = 1; i <= c; ++i) {
            EXPECT_EQ(TestWood.Run(i), -1);
            EXPECT_EQ(TestWood.Members(i).PropsEdited, 0);
        }
        SaveWoodDesign(TestWood);
        std::string b = ReadWd();
        // Without members the file is 2154 bytes plus three list heads of 10. Each member adds 2
        // bytes to the run list, 2 to the result list and a 556-byte record without restraint
        // text, so three members give 3864 bytes.
        ASSERT_EQ(b.size(), 2184u + 560u * static_cast<unsigned>(c)) << c;
        EXPECT_EQ(b.substr(0, 8), "Ver3    ");
        EXPECT_EQ(b.substr(10, 2080), std::string(2080, ' '));
        EXPECT_EQ(b.substr(2090, 60), std::string(60, ' '));
        std::int32_t count = 0, lower = 0;
        // The run list's head starts at 2154, so its count is at 2156 and its lower bound at 2160.
        // An empty list still stores the lower bound 1.
        std::memcpy(&count, &b[2156], 4);
        std::memcpy(&lower, &b[2160], 4);
        EXPECT_EQ(count, c);
        EXPECT_EQ(lower, 1);
    }
}

TEST_F(WoodDesignFile, VersionMarkChoosesTheLayout)
{
    struct Case {
        std::string mark;
        WoodLoadStatus status;
    };
    // The other marks select the second layout (wood_older_test).
    for (const Case& k : {Case{"ver3    ", WoodLoadStatus::Loaded}, Case{"  VER3  ", WoodLoadStatus::Loaded},
                          Case{"Ver3    ", WoodLoadStatus::Loaded}}) {
        std::string b = TwoMemberFile();
        // Each mark is exactly 8 bytes, so the fields behind it stay in place. Letter case and
        // surrounding blanks must not matter.
        PutText(b, 0, k.mark);
        WriteWd(b);
        EXPECT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, k.status) << "[" << k.mark << "]";
    }
}

TEST_F(WoodDesignFile, BytesAfterTheRecordAreIgnored)
{
    WriteWd(TwoMemberFile() + std::string(700, 'x'));
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    SaveWoodDesign(TestWood);
    // The surplus 700 bytes are not carried along: saving writes the record alone.
    EXPECT_EQ(ReadWd(), TwoMemberFile());
}

TEST_F(WoodDesignFile, ListsKeepTheirStoredLowerBound)
{
    WoodDesignRec rec = DefaultWoodDesign(2);
    rec.Run.Lower = rec.Result.Lower = rec.Members.Lower = 0;
    // With the lower bound 0 the lists need a third item so that index 2, the member count, still
    // exists. Members(2) is then the third item, not the second.
    rec.Run.Items.push_back(0);
    rec.Result.Items.push_back(0);
    rec.Members.Items.push_back({});
    rec.Members(2).ElemNo = 7;
    TestWood = rec;
    SaveWoodDesign(TestWood);
    std::string b = ReadWd();
    // Starts from a value the file does not hold, so the expected 0 must really come from the
    // bytes.
    std::int32_t count = 0, lower = -5;
    std::memcpy(&count, &b[2156], 4);
    std::memcpy(&lower, &b[2160], 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lower, 0);
    TestWood = {};
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    EXPECT_EQ(TestWood.Members.Lower, 0);
    EXPECT_EQ(TestWood.Members.Items.size(), 3u);
    EXPECT_EQ(TestWood.Members(2).ElemNo, 7);
}

TEST_F(WoodDesignFile, FixedTextsAreCutAtAWholeCharacter)
{
    TestWood = DefaultWoodDesign(0);
    // The field has 30 bytes, and the last character would need bytes 30 and 31. The writer must
    // drop it whole and fill byte 30 with a blank.
    TestWood.StdGrade = std::string(29, 'a') + "杉";  // 31 bytes in CP932
    TestWood.StdSection = "１２３４５６７８９０１２３４５６";  // 32 bytes
    SaveWoodDesign(TestWood);
    std::string b = ReadWd();
    EXPECT_EQ(b.substr(2090, 30), std::string(29, 'a') + " ");
    EXPECT_EQ(b.substr(2120, 30), textfile::Utf8ToCp932("１２３４５６７８９０１２３４５"));
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    EXPECT_EQ(TestWood.StdSection, "１２３４５６７８９０１２３４５");
}

TEST_F(WoodDesignFile, ReaderDropsALeadByteCutOffAtTheFieldEnd)
{
    std::string b = TwoMemberFile();
    // Here the file itself holds half a character: 29 letters and the first byte of a two-byte one
    // fill the field. The reader must leave that byte out.
    std::string grade = std::string(29, 'b') + textfile::Utf8ToCp932("杉").substr(0, 1);
    PutText(b, 2090, grade);
    WriteWd(b);
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    EXPECT_EQ(TestWood.StdGrade, std::string(29, 'b'));
}

TEST_F(WoodDesignFile, EveryTruncationIsDamagedAndLeavesTheDataUnchanged)
{
    const std::string full = TwoMemberFile();
    for (std::size_t n = 0; n < full.size(); ++n)
        EXPECT_THROW(DecodeWoodDesign(std::string_view(full).substr(0, n)), DamagedRecord) << n;

    // With no file yet, this load gives the defaults for one element. They differ from the
    // two-member file, so a partly taken-over record would show.
    core::CurrentModel.ElementCount = 1;
    LoadWoodDesign(TestWood, core::CurrentModel);
    const WoodDesignRec before = TestWood;
    // The cuts fall inside Region, inside the member count, before the run list's lower bound,
    // inside the first member and before the last byte. The loader must report them as a status,
    // where the decoder throws.
    for (std::size_t n : {std::size_t{9}, std::size_t{2153}, std::size_t{2160}, std::size_t{2700}, full.size() - 1}) {
        WriteWd(full.substr(0, n));
        WoodLoadOutcome o = LoadWoodDesign(TestWood, core::CurrentModel);
        EXPECT_EQ(o.Status, WoodLoadStatus::Damaged) << n;
        EXPECT_EQ(o.File, Wd().string());
        EXPECT_EQ(TestWood, before);
    }
}

TEST_F(WoodDesignFile, InconsistentHeadersAreDamaged)
{
    struct Case {
        const char* what;
        void (*mend)(std::string&);
    };
    const std::size_t members = 2154 + 14 + 14;
    // The text length of the second member: 2182 + 10 + 556 + 152 = 2900. It is static so that the
    // lambdas can use it without a capture, since only lambdas without captures convert to the
    // function pointer in Case.
    static const std::size_t restraintLength = members + 10 + 556 + 152;
    const Case cases[] = {
        {"count -1", [](std::string& b) { Put32(b, 2156, -1); }},
        {"two dimensions", [](std::string& b) { Put16(b, 2154, 2); }},
        {"member count -1", [](std::string& b) { Put16(b, 2152, -1); }},
        {"member list past the end", [](std::string& b) { Put32(b, 2154 + 28 + 2, 1000000); }},
        {"text length past the end", [](std::string& b) { Put16(b, restraintLength, 30000); }},
        {"negative text length", [](std::string& b) { Put16(b, restraintLength, -2); }},
        {"run list shorter than MemberCount", [](std::string& b) { Put16(b, 2152, 3); }},
        {"list starting above 1", [](std::string& b) { Put32(b, 2154 + 6, 2); }},
    };
    core::CurrentModel.ElementCount = 2;
    for (const Case& k : cases) {
        // Each case starts from fresh defaults, whose Region is 0 where the file has 1, so even a
        // header taken over before the damage is found would show.
        TestWood = DefaultWoodDesign(2);
        const WoodDesignRec before = TestWood;
        std::string b = TwoMemberFile();
        k.mend(b);
        WriteWd(b);
        EXPECT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Damaged) << k.what;
        EXPECT_EQ(TestWood, before) << k.what;
    }
}

TEST_F(WoodDesignFile, RandomDamageNeverCrashes)
{
    const std::string full = TwoMemberFile();
    // A fixed seed gives the same 3000 damaged files on each run, so a failure can be repeated.
    std::mt19937 rng(52);
    for (int round = 0; round < 3000; ++round) {
        std::string b = full;
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<char>(rng());
        // About one round in four is also cut to a random length, which is always shorter than the
        // full file.
        if (rng() % 4 == 0) b.resize(rng() % b.size());
        try {
            WoodDesignRec r = DecodeWoodDesign(b);
            // Damage may leave a readable record, for instance when only a letter changes, so
            // decoding may succeed. Otherwise DamagedRecord is the only exception let through;
            // another one fails the test.
            EXPECT_GE(r.MemberCount, 0);
        } catch (const DamagedRecord&) {
        }
    }
}

TEST_F(WoodDesignFile, AFailedWriteLeavesTheOldFileByteIdentical)
{
    const std::string b = TwoMemberFile();
    WriteWd(b);
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    // Makes the record differ from the file, so that a write which went through after all would
    // change the bytes.
    TestWood.Region = 0;
    textfile::testing::FailNextWrites(1);
    EXPECT_THROW(SaveWoodDesign(TestWood), KorvelError);
    EXPECT_EQ(ReadWd(), b);
    int files = 0;
    // One entry means that DSN.WD is alone in the folder and the failed save left no partial file
    // beside it.
    for ([[maybe_unused]] auto& e : fs::directory_iterator(m_dir)) ++files;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace wood_design_test
}  // namespace korvel::design::timber

namespace korvel::design::timber {
namespace wood_design_test {
namespace {

TEST(WoodDesignDecode, AValueThatIsNoNumberIsDamage)
{
    // Covers both places where doubles are stored, a section property and a force table, with a
    // NaN in the one and an infinity in the other.
    for (const bool inForces : {false, true}) {
        WoodDesignRec rec = DefaultWoodDesign(2);
        if (inForces) {
            rec.Members(2).Case2Forces(3, 2) = std::numeric_limits<double>::infinity();
        } else {
            rec.Members(1).Zy = std::numeric_limits<double>::quiet_NaN();
        }
        rec.Version = "Ver3";
        EXPECT_THROW(DecodeWoodDesign(EncodeWoodDesign(rec)), DamagedRecord) << inForces;
    }
}

}  // namespace
}  // namespace wood_design_test
}  // namespace korvel::design::timber

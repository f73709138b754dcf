// The older timber design files: the first layout DSN.W1 and the second
// layout of DSN.WD, typed byte by byte from their field tables, read and
// converted into the current record with forces recombined from FT031.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "design/timber/wood_design.h"
#include "design/timber/wood_older.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

namespace korvel::design::timber {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace wood_older_test {
namespace {

namespace fs = std::filesystem;

// The timber design the functions under test are handed.
WoodDesignRec TestWood;

// These helpers append the raw bytes of a value in the host's byte order and without padding, so a
// layout is written as a plain run of calls in field order. The byte offsets used by the tests
// further down assume a little-endian host.
void Add16(std::string& b, std::int16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void Add32(std::string& b, std::int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
void AddF64(std::string& b, double v) { b.append(reinterpret_cast<const char*>(&v), 8); }
// The width counts bytes, not characters. The text must not be longer than the field, because the
// subtraction is unsigned and would wrap to a huge padding length. An empty text gives a field of
// blanks.
void AddText(std::string& b, const std::string& text, std::size_t width)
{
    b += text + std::string(width - text.size(), ' ');
}
// An array header takes ten bytes: the 16-bit number of dimensions, the 32-bit element count and
// the 32-bit lower bound. The elements have to follow directly.
void AddListHeader(std::string& b, std::int32_t count, std::int32_t lower)
{
    Add16(b, 1);
    Add32(b, count);
    Add32(b, lower);
}

// Member n of an older layout: distinct values so that a misplaced field shows.
void AddCommonHead(std::string& b, int n, std::int32_t elemNo)
{
    // The head takes 24 bytes. For n = 1 the numbers are 12, 13, 14 and, behind the 16-bit 1, 15,
    // which the first-layout test expects back as Case2Elem.
    Add32(b, elemNo);
    Add32(b, 10 * n + 2);
    Add32(b, 10 * n + 3);
    Add32(b, 10 * n + 4);
    Add16(b, 1);
    Add32(b, 10 * n + 5);
    Add16(b, 0);
}

void AddCommonTail(std::string& b, int n, const std::string& rt)
{
    // The seven doubles run from n + 1.5 to n + 7.5. For member 1 the last one is 8.5, the value
    // expected in Zy.
    for (int i = 0; i < 7; ++i) AddF64(b, 1.5 + i + n);
    Add16(b, 0);  // Tension: compression
    Add16(b, 1);
    Add16(b, 0);
    Add16(b, 2);
    // The length in front of the text counts bytes, so the caller passes text already converted to
    // CP932. This is the one part of a member whose size varies, which is why the size checks add
    // rt.size().
    Add16(b, static_cast<std::int16_t>(rt.size()));
    b += rt;
    AddText(b, "2400", 8);
    AddText(b, "1.25", 8);
}

// Forces of table t: combination c, j = 1 N, 2 M.
double OldForce(int n, int t, int c, int j) { return 1000.0 * n + 100.0 * t + 10.0 * c + j; }

void AddForces6(std::string& b, int n, int t)
{
    // The combination runs fastest: six N values, then six M values, 96 bytes a table. Swapping
    // the loops would keep the size right but put the values under the wrong indices, for example
    // OldForce(n, t, 1, 2) where combination 2's N belongs.
    for (int j = 1; j <= 2; ++j)
        for (int c = 1; c <= 6; ++c) AddF64(b, OldForce(n, t, c, j));
}

std::string W1Member(int n, std::int32_t elemNo, std::int16_t grade, std::int16_t section, const std::string& rt)
{
    std::string b;
    AddCommonHead(b, n, elemNo);
    Add16(b, grade);
    Add16(b, section);
    Add16(b, static_cast<std::int16_t>(n));  // Kind
    Add16(b, 1);                             // PropsEdited
    AddCommonTail(b, n, rt);
    for (int t = 1; t <= 3; ++t) AddForces6(b, n, t);
    Add16(b, -1);  // Passed
    // 24 bytes of head, 8 of codes and flags, 82 of tail without the text, three tables of 96 and
    // the last 2 give 404. A slip in the builder therefore shows here and is not mistaken for a
    // decoding error.
    EXPECT_EQ(b.size(), 404 + rt.size());
    return b;
}

std::string Ver2Member(int n, std::int32_t elemNo, const std::string& rt)
{
    std::string b;
    AddCommonHead(b, n, elemNo);
    // The second layout holds the grade and section as 30-byte names instead of 16-bit codes, and
    // two force tables instead of three: 24 + 60 + 4 + 82 + 192 + 2 = 364 bytes.
    AddText(b, "SPF1", 30);
    AddText(b, "2-204", 30);
    Add16(b, static_cast<std::int16_t>(n));
    Add16(b, 1);
    AddCommonTail(b, n, rt);
    for (int t = 1; t <= 2; ++t) AddForces6(b, n, t);
    Add16(b, -1);
    EXPECT_EQ(b.size(), 364 + rt.size());
    return b;
}

// Each of these characters takes three bytes in UTF-8 and two in CP932, so a reader that skips the
// conversion or mixes up the two lengths fails the comparison.
const std::string Restraint = "弱軸は面材の釘にて拘束";

// DSN.W1 of two members (elements 12 and 11): row r of load case 1 holds
// the text of r, row 10 of load case 20 "x20".
std::string W1File(std::int16_t region)
{
    std::string b;
    Add16(b, region);
    // Ten rows by twenty load cases of 8 characters, with the row running fastest: row r of load
    // case lc starts at ((r - 1) + (lc - 1) * 10) * 8. Each replacement is as long as what it
    // replaces, so the block stays 1600 bytes. "x20" lands at 1592, in the very last cell.
    std::string coef(1600, ' ');
    for (int r = 1; r <= 10; ++r) coef.replace(static_cast<std::size_t>((r - 1) * 8), std::to_string(r).size(), std::to_string(r));
    coef.replace(static_cast<std::size_t>((9 + 19 * 10) * 8), 3, "x20");
    b += coef;
    Add16(b, 5);   // StdGradeCode
    Add16(b, 14);  // StdSectionCode
    Add16(b, 0);
    Add16(b, 2);
    EXPECT_EQ(b.size(), 1610u);
    AddListHeader(b, 2, 1);
    Add16(b, -1), Add16(b, 0);
    AddListHeader(b, 2, 1);
    Add16(b, 1), Add16(b, -1);
    AddListHeader(b, 2, 1);
    // Grade 6 and section 15 lie one past the last codes that have names, so member 1 covers the
    // empty name. Member 2 has the valid codes 0 and 5 and the restraint text.
    b += W1Member(1, 12, 6, 15, "");
    b += W1Member(2, 11, 0, 5, textfile::Utf8ToCp932(Restraint));
    return b;
}

// A second-layout DSN.WD of three members (elements 12, 11 and 99, the last
// not in the model), with the given factors.
std::string Ver2File(const std::string& mark, std::int16_t region,
                     const std::vector<std::tuple<int, int, std::string>>& factors)
{
    std::string b;
    AddText(b, mark, 8);
    Add16(b, region);
    // Here a load case has thirteen rows, so row 2 of load case 2 starts at (1 + 13) * 8 = 112. A
    // factor text must fit its 8 characters, or it would run into the next cell.
    std::string coef(2080, ' ');
    for (const auto& [r, lc, text] : factors)
        coef.replace(static_cast<std::size_t>(((r - 1) + (lc - 1) * 13) * 8), text.size(), text);
    b += coef;
    // The leading blank is deliberate: the converted StdGrade is expected without it, while a
    // factor such as " 0.5" keeps its own.
    AddText(b, " HemFir2", 30);
    AddText(b, "3-212", 30);
    Add16(b, 0);
    Add16(b, 3);
    EXPECT_EQ(b.size(), 2154u);
    AddListHeader(b, 3, 1);
    Add16(b, -1), Add16(b, 0), Add16(b, -1);
    AddListHeader(b, 3, 1);
    Add16(b, 1), Add16(b, 0), Add16(b, -1);
    AddListHeader(b, 3, 1);
    b += Ver2Member(1, 12, "");
    b += Ver2Member(2, 11, textfile::Utf8ToCp932(Restraint));
    b += Ver2Member(3, 99, "");
    return b;
}

// FT031 component c of load case lc and element position e: 100 lc + 10 e + c;
// N(J) of element position 1 is negative, so that member is compressed.
double Ft(int c, int lc, int e)
{
    // Component 4 of load case 2 gives 224 at element position 2 and -214 at position 1. The
    // digits name the load case, the element and the component, so a wrong index can be read off a
    // failed comparison.
    const double v = 100.0 * lc + 10.0 * e + c;
    return e == 1 && c == 4 ? -v : v;
}

// The conversion reads the work folder, and the tests hand it the current model; both are globals.
// The fixture saves them, puts a small model and a private folder in their place, and restores
// them afterwards so that other tests in the same program are not affected.
class WoodOlder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number and the test name keep tests that run at the same time out of each
        // other's folders. A folder left by an earlier run is removed first.
        m_dir = fs::temp_directory_path() / ("wood_older_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_oldFolder = core::AnalysisWorkFolder;
        m_oldModel = core::CurrentModel;
        core::AnalysisWorkFolder = m_dir.string() + "/";
        core::AnalysisModelRec& m = core::CurrentModel;
        m = core::AnalysisModelRec{};
        m.LoadCaseCount = 2;
        m.ElementCount = 2;
        // Entry 0 is a filler, as positions count from 1. Elements 11 and 12 stand in the opposite
        // order to the members in the files, so taking a member's number for its element's
        // position would fetch the wrong forces.
        m.Elements.assign(3, {});
        m.Elements[1].Elem = 11;
        m.Elements[2].Elem = 12;
        TestWood = WoodDesignRec{};
    }
    void TearDown() override
    {
        core::AnalysisWorkFolder = m_oldFolder;
        core::CurrentModel = m_oldModel;
        TestWood = WoodDesignRec{};
        fs::remove_all(m_dir);
    }
    void WriteFt031() const
    {
        // 28 lines, one value each: the load case runs slowest, then the element, then the seven
        // components. The loops must agree with the model's LoadCaseCount and ElementCount of 2,
        // since the lines carry no labels.
        std::string text;
        for (int lc = 1; lc <= 2; ++lc)
            for (int e = 1; e <= 2; ++e)
                for (int c = 1; c <= 7; ++c) text += " " + std::to_string(Ft(c, lc, e)) + "\r\n";
        std::ofstream(m_dir / "FT031", std::ios::binary) << text;
    }
    void Write(const char* name, const std::string& bytes) const
    {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the next call reads it. Binary mode keeps the bytes as they are, and an
        // existing file is replaced.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const char* name) const { return korvel::testsupport::ReadBytes(m_dir / name); }

    fs::path m_dir;
    std::string m_oldFolder;
    core::AnalysisModelRec m_oldModel;
};

// Grades are named for codes 0 to 5 and sections for 0 to 14. A code outside its range gives an
// empty name, not an error.
TEST(WoodOlderNames, CodesBecomeNamesAndUnknownCodesNone)
{
    EXPECT_EQ(WoodW1GradeName(0), "D．Fir-L 1級");
    EXPECT_EQ(WoodW1GradeName(2), "S･P･F 1級");
    EXPECT_EQ(WoodW1GradeName(5), "HemFir 2級");
    EXPECT_EQ(WoodW1GradeName(6), "");
    EXPECT_EQ(WoodW1GradeName(-1), "");
    EXPECT_EQ(WoodW1SectionName(0), "204");
    EXPECT_EQ(WoodW1SectionName(4), "212");
    EXPECT_EQ(WoodW1SectionName(5), "2-204");
    EXPECT_EQ(WoodW1SectionName(9), "2-212");
    EXPECT_EQ(WoodW1SectionName(10), "3-204");
    EXPECT_EQ(WoodW1SectionName(14), "3-212");
    EXPECT_EQ(WoodW1SectionName(15), "");
}

TEST_F(WoodOlder, FirstLayoutWidensTheRowsAndNamesTheCodes)
{
    const WoodDesignW1Rec first = DecodeWoodDesignW1(W1File(7));
    ASSERT_EQ(first.Members.Items.size(), 2u);
    EXPECT_EQ(first.Members(2).RestraintText, Restraint);
    // This is the last double of the first member's third table, 1000 + 300 + 60 + 2 = 1362, so it
    // is right only if everything before it was read at its proper width.
    EXPECT_EQ(first.Members(1).Case3Forces(6, 2), OldForce(1, 3, 6, 2));

    WoodDesignVer2Rec second;
    ConvertWoodDesignW1(first, second);
    EXPECT_EQ(second.Version, "Ver2");
    EXPECT_EQ(second.Region, 7);
    // The expected text for each of the thirteen new rows: old rows 1 to 4 stay, 5 to 8 move to 6
    // to 9, and 9 and 10 move to 11 and 12. Rows 5, 10 and 13 have no old row and stay blank.
    const char* rows[14] = {"", "1", "2", "3", "4", "", "5", "6", "7", "8", "", "9", "10", ""};
    for (int r = 1; r <= 13; ++r) EXPECT_EQ(second.Coef(r, 1), rows[r]) << r;
    EXPECT_EQ(second.Coef(12, 20), "x20");
    EXPECT_EQ(second.Coef(13, 20), "");
    EXPECT_EQ(second.StdGrade, "HemFir 2級");
    EXPECT_EQ(second.StdSection, "3-212");
    EXPECT_EQ(second.MemberCount, 2);
    // The lists came with lower bound 1 and two elements. The converted ones start at 0 and hold
    // an additional blank element there, so the indices 1 and 2 still mean the same members.
    for (const auto* list : {&second.Run, &second.Result}) {
        EXPECT_EQ(list->Lower, 0);
        EXPECT_EQ(list->Items.size(), 3u);
        EXPECT_EQ((*list)(0), 0);
    }
    EXPECT_EQ(second.Run.Items, (std::vector<std::int16_t>{0, -1, 0}));
    EXPECT_EQ(second.Result.Items, (std::vector<std::int16_t>{0, 1, -1}));
    EXPECT_EQ(second.Members.Lower, 0);
    EXPECT_EQ(second.Members(0), WoodMemberVer2Rec{});
    const WoodMemberVer2Rec& m1 = second.Members(1);
    EXPECT_EQ(m1.Grade, "");  // code 6
    EXPECT_EQ(m1.Section, "");  // code 15
    EXPECT_EQ(m1.ElemNo, 12);
    EXPECT_EQ(m1.Case2Elem, 15);
    EXPECT_EQ(m1.Zy, 1.5 + 6 + 1);
    EXPECT_EQ(m1.Restraint, 2);
    EXPECT_EQ(m1.BucklingLength, "2400");
    EXPECT_EQ(m1.Case2Forces(4, 2), OldForce(1, 2, 4, 2));
    EXPECT_EQ(m1.Passed, -1);
    const WoodMemberVer2Rec& m2 = second.Members(2);
    EXPECT_EQ(m2.Grade, "D．Fir-L 1級");
    EXPECT_EQ(m2.Section, "2-204");
    EXPECT_EQ(m2.RestraintText, Restraint);
    EXPECT_EQ(m2.Case1Forces(1, 1), OldForce(2, 1, 1, 1));
}

TEST_F(WoodOlder, SecondLayoutInTheOrdinaryRegionRecombinesFiveCombinations)
{
    WriteFt031();
    // Row 1 mixes both load cases, row 2 uses the second alone, and row 3 holds a text that is no
    // number. The other rows are blank.
    const WoodDesignVer2Rec second =
        DecodeWoodDesignVer2(Ver2File("Ver2", 0, {{1, 1, "1.0"}, {1, 2, " 0.5"}, {2, 2, "2"}, {3, 1, "abc"}}));
    WoodDesignRec rec;
    ConvertWoodDesignVer2(second, rec, core::CurrentModel);
    EXPECT_EQ(rec.Version, "Ver3");
    EXPECT_EQ(rec.StdGrade, "HemFir2");
    EXPECT_EQ(rec.StdSection, "3-212");
    EXPECT_EQ(rec.Coef(1, 2), " 0.5");  // copied as it is
    EXPECT_EQ(rec.Members.Lower, 0);
    EXPECT_EQ(rec.Members.Items.size(), 4u);
    EXPECT_EQ(rec.Run.Items, (std::vector<std::int16_t>{0, -1, 0, -1}));

    // Element 12 (position 2): G = 1.0 × case 1 + 0.5 × case 2, G+S = 2 × case 2.
    const WoodMemberRec& m = rec.Members(1);
    // The first table takes components 1 and 3 as N and M, the second takes 4 and 6. Here N is 1.0
    // * 121 + 0.5 * 221 = 231.5.
    EXPECT_DOUBLE_EQ(m.Case1Forces(1, 1), 121 + 0.5 * 221);
    EXPECT_DOUBLE_EQ(m.Case1Forces(1, 2), 123 + 0.5 * 223);
    EXPECT_DOUBLE_EQ(m.Case2Forces(1, 1), 124 + 0.5 * 224);
    EXPECT_DOUBLE_EQ(m.Case2Forces(1, 2), 126 + 0.5 * 226);
    // The centre's N is half the difference of the ends, J less I: (124 + 0.5 * 224 - 231.5) / 2 =
    // 2.25. Its M comes straight from component 7.
    EXPECT_DOUBLE_EQ(m.Case3Forces(1, 1), (236 - 231.5) / 2);
    EXPECT_DOUBLE_EQ(m.Case3Forces(1, 2), 127 + 0.5 * 227);
    EXPECT_DOUBLE_EQ(m.Case1Forces(2, 1), 442);
    EXPECT_DOUBLE_EQ(m.Case2Forces(2, 2), 452);
    EXPECT_DOUBLE_EQ(m.Case3Forces(2, 1), 3);
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(m.Case1Forces(c, 1), 0.0) << c;  // "abc" counts 0
    // Combination 6 keeps what was copied; 7 and 8 and the centre's 6 to 8 are 0.
    EXPECT_EQ(m.Case1Forces(6, 1), OldForce(1, 1, 6, 1));
    EXPECT_EQ(m.Case2Forces(6, 2), OldForce(1, 2, 6, 2));
    for (int c = 6; c <= 8; ++c)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(m.Case3Forces(c, j), 0.0);
    EXPECT_EQ(m.Case1Forces(7, 1), 0.0);
    EXPECT_EQ(m.Case2Forces(8, 2), 0.0);
    EXPECT_EQ(m.Tension, 1);  // J end pulls harder in both used combinations

    // Element 11 (position 1) has its J end compressed: a compression member.
    EXPECT_EQ(rec.Members(2).Tension, 0);
    EXPECT_DOUBLE_EQ(rec.Members(2).Case2Forces(1, 1), -114 - 0.5 * 214);

    // Element 99 is not in the model: its copied forces and flag stay.
    const WoodMemberRec& gone = rec.Members(3);
    EXPECT_EQ(gone.Case1Forces(1, 1), OldForce(3, 1, 1, 1));
    EXPECT_EQ(gone.Case3Forces(1, 1), 0.0);
    EXPECT_EQ(gone.Tension, 0);
}

TEST_F(WoodOlder, HeavySnowRegionRecombinesAllEightAndEqualEndsMeanTension)
{
    WriteFt031();
    WoodDesignRec rec;
    // In this region combination c takes its factors from row c + 5, so row 6 feeds combination 1
    // and row 13 feeds combination 8. The blank rows between them give zeros.
    ConvertWoodDesignVer2(DecodeWoodDesignVer2(Ver2File("", 1, {{6, 1, "1"}, {13, 2, "1"}})), rec, core::CurrentModel);
    const WoodMemberRec& m = rec.Members(1);
    EXPECT_EQ(m.Case1Forces(1, 1), 121.0);  // row 6, case 1
    EXPECT_EQ(m.Case1Forces(8, 1), 221.0);  // row 13, case 2
    EXPECT_EQ(m.Case3Forces(8, 2), 227.0);
    for (int c = 2; c <= 7; ++c) EXPECT_EQ(m.Case2Forces(c, 1), 0.0) << c;

    // No used row at all: every difference is 0 and the member pulls.
    ConvertWoodDesignVer2(DecodeWoodDesignVer2(Ver2File("", 1, {})), rec, core::CurrentModel);
    // With FT031's compressed J end, element 11 would count as compressed if a factor were used.
    // With none, both ends are 0, and equal ends count as tension.
    EXPECT_EQ(rec.Members(2).Tension, 1);
    // Any other region keeps the copied forces with a zero centre table.
    ConvertWoodDesignVer2(DecodeWoodDesignVer2(Ver2File("", 2, {{1, 1, "1"}})), rec, core::CurrentModel);
    // The record is reused from the call before, which left zeros here, so 1111 proves that the
    // conversion overwrites old forces.
    EXPECT_EQ(rec.Members(1).Case1Forces(1, 1), OldForce(1, 1, 1, 1));
    EXPECT_EQ(rec.Members(1).Case3Forces(1, 1), 0.0);
}

TEST_F(WoodOlder, VersionMarksOtherThanVer3SelectTheSecondLayout)
{
    WriteFt031();
    for (const char* mark : {"Ver2", "", "vER2", "VER 3", "XYZ"}) {
        const std::string bytes = Ver2File(mark, 0, {{1, 1, "1"}});
        Write("DSN.WD", bytes);
        // Clearing the record each round keeps the values of one mark from passing the checks of
        // the next.
        TestWood = {};
        EXPECT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Converted) << mark;
        EXPECT_EQ(TestWood.MemberCount, 3) << mark;
        EXPECT_EQ(TestWood.Members(1).Case1Forces(1, 1), 121.0) << mark;
        // The file keeps its layout until the data is saved.
        EXPECT_EQ(Read("DSN.WD"), bytes) << mark;
    }
    // Converted data saves lower bound 0 and n + 1 elements, and reads back so.
    SaveWoodDesign(TestWood);
    const std::string saved = Read("DSN.WD");
    std::int16_t dims = 0;
    std::int32_t count = 0, lower = -1;
    // The list header stands at 2154, directly behind the fixed part. The fields are copied out
    // with memcpy because a position in a string need not be aligned for a 32-bit read. The lower
    // bound starts as -1, so the 0 must come from the file.
    std::memcpy(&dims, &saved[2154], 2);
    std::memcpy(&count, &saved[2156], 4);
    std::memcpy(&lower, &saved[2160], 4);
    EXPECT_EQ(dims, 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(lower, 0);
    const WoodDesignRec before = TestWood;
    TestWood = {};
    EXPECT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    EXPECT_EQ(TestWood, before);
}

TEST_F(WoodOlder, FirstLayoutBesideADsnWdIsConvertedWrittenDeletedAndReadBack)
{
    WriteFt031();
    Write("DSN.W1", W1File(0));
    Write("DSN.WD", Ver2File("Ver2", 0, {}));
    // DSN.W1 wins when both files exist: the result has its two members, not the three of DSN.WD,
    // which is overwritten.
    EXPECT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Converted);
    EXPECT_FALSE(fs::exists(m_dir / "DSN.W1"));
    EXPECT_EQ(Read("DSN.WD").substr(0, 8), "Ver3    ");
    EXPECT_EQ(TestWood.MemberCount, 2);
    EXPECT_EQ(TestWood.Members.Lower, 0);
    EXPECT_EQ(TestWood.Members(2).Grade, "D．Fir-L 1級");
    EXPECT_EQ(TestWood.StdGrade, "HemFir 2級");
    // Rows 1-4 of load case 1 hold "1".."4": G = 1 × case 1 of element 12.
    EXPECT_EQ(TestWood.Members(1).Case1Forces(1, 1), 121.0);
    EXPECT_EQ(TestWood.Members(1).Case1Forces(2, 1), 2 * 121.0);
    // The records of both intermediate steps stay filled after the load: first layout to second,
    // then second to current.
    EXPECT_EQ(WoodDesignW1Data.MemberCount, 2);
    EXPECT_EQ(WoodDesignVer2Data.Version, "Ver2");
}

TEST_F(WoodOlder, DamagedOlderFilesAreReportedAndChangeNothing)
{
    WriteFt031();
    TestWood = DefaultWoodDesign(1);
    const WoodDesignRec before = TestWood;
    const std::string w1 = W1File(0);
    const std::string v2 = Ver2File("Ver2", 0, {});
    // The cuts leave an empty file, half of the region number, a fixed part one byte short, a list
    // header without its elements, and a last member without its last byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{1609}, std::size_t{1620}, w1.size() - 1}) {
        fs::remove(m_dir / "DSN.WD");
        Write("DSN.W1", w1.substr(0, cut));
        const WoodLoadOutcome o = LoadWoodDesign(TestWood, core::CurrentModel);
        EXPECT_EQ(o.Status, WoodLoadStatus::Damaged) << cut;
        EXPECT_EQ(o.File, (m_dir / "DSN.W1").string()) << cut;
        EXPECT_EQ(TestWood, before) << cut;
        EXPECT_TRUE(fs::exists(m_dir / "DSN.W1"));
    }
    // DSN.W1 has to go first, since it is read in preference to DSN.WD and would hide the files
    // written next.
    fs::remove(m_dir / "DSN.W1");
    for (std::size_t cut : {std::size_t{9}, std::size_t{2153}, std::size_t{2170}, v2.size() - 1}) {
        Write("DSN.WD", v2.substr(0, cut));
        EXPECT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Damaged) << cut;
        EXPECT_EQ(TestWood, before) << cut;
    }
    // A member list shorter than the member count.
    std::string shortList = v2;
    // Byte 2152 is the low byte of the 16-bit member count, behind 8 + 2 + 2080 + 60 + 2 bytes.
    // The count becomes 4 while the lists still hold three.
    shortList[2152] = 4;
    Write("DSN.WD", shortList);
    EXPECT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Damaged);
    EXPECT_EQ(TestWood, before);
}

TEST_F(WoodOlder, WithoutFt031TheConversionFailsAndKeepsTheFirstLayoutFile)
{
    TestWood = DefaultWoodDesign(1);
    const WoodDesignRec before = TestWood;
    Write("DSN.W1", W1File(0));
    // The file itself is intact, so this is an exception and not the Damaged status. DSN.W1 may be
    // deleted only after the conversion has succeeded; otherwise the design would be lost here.
    EXPECT_THROW(LoadWoodDesign(TestWood, core::CurrentModel), KorvelError);
    EXPECT_TRUE(fs::exists(m_dir / "DSN.W1"));
    EXPECT_FALSE(fs::exists(m_dir / "DSN.WD"));
    EXPECT_EQ(TestWood, before);
}

TEST_F(WoodOlder, RandomDamageNeverCrashes)
{
    WriteFt031();
    const std::string files[2] = {W1File(0), Ver2File("Ver2", 0, {{1, 1, "1"}})};
    std::uint32_t seed = 12345;
    // The seed is fixed and unsigned arithmetic wraps in a defined way, so each run damages the
    // same bytes and a failure can be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        const bool first = round % 2 == 0;
        std::string b = files[first ? 0 : 1];
        for (int k = 0; k < 4; ++k) b[next() % b.size()] = static_cast<char>(next() & 0xFF);
        // About a third of the rounds also cut the file to a shorter length, possibly to nothing.
        // The four changes above keep the length, so the divisor is not zero.
        if (next() % 3 == 0) b.resize(next() % b.size());
        // Both files are removed because a round may have turned DSN.W1 into DSN.WD, and a DSN.W1
        // left behind would be read in place of the next DSN.WD.
        fs::remove(m_dir / "DSN.W1");
        fs::remove(m_dir / "DSN.WD");
        Write(first ? "DSN.W1" : "DSN.WD", b);
        try {
            LoadWoodDesign(TestWood, core::CurrentModel);
        } catch (const KorvelError&) {
            // a file error is reported, never a crash
        }
    }
}

}  // namespace
}  // namespace wood_older_test
}  // namespace korvel::design::timber

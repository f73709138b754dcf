// The member file DSN.S3: the "00004" writer and the readers of the three
// formats.
#include <gtest/gtest.h>

#include "design/steel/member_file.h"
#include "member_list_support.h"
#include "platform/error.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace member_file_test {

using namespace korvel::steel;
namespace core = korvel::core;
using steeltest::MemberListFixture;

namespace {

// What the writer puts for a per-case value nobody typed. The number is negative, so its minus
// sign takes the place of the leading space that the positive numbers have, as in "-20 " against "
// 1.5 ".
constexpr const char* Blank = "-123456789.0123 ";

// Two members written with 2 load cases: element 1, a PIPE column with a
// typed axial force in case 2 and an orthogonal moment in case 1; element
// 12, an H beam without typed values.
const std::vector<std::string> GoldenLines = {
    "00004", " 2 ",
    // element 1
    " 1 ", " 1 ", " 0 ", " 1 ", " 1 ", " .5 ", " 0 ", " 1 ", " 2 ", " 0 ", " 0 ", " 2.4 ", " 1 ",
    " 0 ", " 0 ", " 216.3 ", " 8.2 ", " 0 ",
    " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
    " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
    " 35 ", " 3.5 ", " 3.5 ", " 0 ", " 0 ",
    " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
    " 2 ", Blank, " 1.5 ", Blank, "-20 ", Blank, Blank, " 1 ", " 2 ",
    // element 12
    " 12 ", " 0 ", " 1 ", " 0 ", " 0 ", " .25 ", " .25 ", " 4 ", " 1 ", " 1.25 ", " 1.25 ", " 3.3 ", " 0 ",
    " 400 ", " 200 ", " 8 ", " 13 ", " 16 ",
    " 400 ", " 200 ", " 8 ", " 13 ", " 16 ",
    " 400 ", " 200 ", " 8 ", " 13 ", " 16 ",
    " 35 ", " 6 ", " 2 ", " 2 ", " 1 ",
    " 2 ", " 2 ", " 2 ", " 0 ", " 0 ", " 0 ", " 1.75 ", " 3 ",
    " 2 ", Blank, Blank, Blank, Blank, Blank, Blank, " 0 ", " 0 ",
};

// The records behind GoldenLines. The list is 1-based: slot 0 is a filler, so two members need
// three slots. Fields left unset here must appear as 0 in GoldenLines, or as Blank where they are
// per-case values.
std::vector<SteelMemberRec> GoldenRecords() {
    std::vector<SteelMemberRec> v(3);
    SteelMemberRec& a = v[1];
    // Sizing comes before any per-case assignment, since it makes room for cases 1 and 2. It also
    // fills in the blank value: case 1 of AxialCorr is never set below, yet the golden file shows
    // Blank for it.
    a.SizeFor(2);
    a.ElemNo = 1;
    a.ISS = 1;
    a.IsMy = 1;
    a.IsN = 1;
    a.XA = 0.5;
    a.KWELD = 1;
    a.NN = 2;
    a.FCH = 2.4;
    a.CHUU = 1;
    a.XC[1] = 216.3;
    a.XD[1] = 8.2;
    a.SCARAP = 35;
    a.XL = a.YL = 3.5;
    // Each load case is stored as a triple: AxialCorr, then column 7 and column 9 of Forces. With
    // this value case 1 becomes Blank, 1.5, Blank, and the -20 below makes case 2 into -20, Blank,
    // Blank.
    a.Forces.At(1, 7) = 1.5;
    a.AxialCorr[2] = -20;
    a.MomentState = 1;
    a.MomentCurvature = 2;
    a.Forces.At(1, 1) = 99;  // an analysis force: never written
    a.ZL = 3.5;               // the length: never written
    SteelMemberRec& b = v[2];
    // No per-case value is set after this, so the block of element 12 carries six Blank lines.
    b.SizeFor(2);
    b.ElemNo = 12;
    b.Skip = 1;
    b.XA = b.XB = 0.25;
    b.KWELD = 4;
    b.NN = 1;
    b.GAS1 = b.GAS2 = 1.25;
    b.FCH = 3.3;
    // The file keeps the five sizes of one position together, NA, NB, XC, XD, RR, and then goes on
    // to the next position. That is why 400, 200, 8, 13, 16 stands three times in GoldenLines.
    for (int p = 1; p <= 3; ++p) {
        b.NA[p] = 400;
        b.NB[p] = 200;
        b.XC[p] = 8;
        b.XD[p] = 13;
        b.RR[p] = 16;
    }
    b.SCARAP = 35;
    b.XL = 6;
    b.YL = 2;
    b.KOB = 2;
    b.ISYM = 1;
    b.XLB[1] = b.XLB[2] = b.XLB[3] = 2;
    b.CCC = 1.75;
    b.LB = 3;
    return v;
}

// Every field the file keeps.
void ExpectSameStoredFields(const SteelMemberRec& a, const SteelMemberRec& b, int nLoad) {
    // Exact comparison is enough here, because the golden values are short decimals that come back
    // from their text as the same doubles. ZL and the other Forces columns are left out on
    // purpose, since the file does not hold them.
    EXPECT_EQ(a.ElemNo, b.ElemNo);
    EXPECT_EQ(a.ISS, b.ISS);
    EXPECT_EQ(a.Skip, b.Skip);
    EXPECT_EQ(a.IsMy, b.IsMy);
    EXPECT_EQ(a.IsN, b.IsN);
    EXPECT_EQ(a.XA, b.XA);
    EXPECT_EQ(a.XB, b.XB);
    EXPECT_EQ(a.KWELD, b.KWELD);
    EXPECT_EQ(a.NN, b.NN);
    EXPECT_EQ(a.GAS1, b.GAS1);
    EXPECT_EQ(a.GAS2, b.GAS2);
    EXPECT_EQ(a.FCH, b.FCH);
    EXPECT_EQ(a.CHUU, b.CHUU);
    EXPECT_EQ(a.NA, b.NA);
    EXPECT_EQ(a.NB, b.NB);
    EXPECT_EQ(a.XC, b.XC);
    EXPECT_EQ(a.XD, b.XD);
    EXPECT_EQ(a.RR, b.RR);
    EXPECT_EQ(a.SCARAP, b.SCARAP);
    EXPECT_EQ(a.XL, b.XL);
    EXPECT_EQ(a.YL, b.YL);
    EXPECT_EQ(a.KOB, b.KOB);
    EXPECT_EQ(a.ISYM, b.ISYM);
    EXPECT_EQ(a.XLB, b.XLB);
    EXPECT_EQ(a.CCC, b.CCC);
    EXPECT_EQ(a.LB, b.LB);
    // Slot 0 is not compared, as load cases count from 1. Both records must be sized for nLoad
    // cases, because at() throws beyond the end.
    for (int lc = 1; lc <= nLoad; ++lc) {
        EXPECT_EQ(a.AxialCorr.at(lc), b.AxialCorr.at(lc)) << lc;
        EXPECT_EQ(a.Forces.At(lc, 7), b.Forces.At(lc, 7)) << lc;
        EXPECT_EQ(a.Forces.At(lc, 9), b.Forces.At(lc, 9)) << lc;
    }
    EXPECT_EQ(a.MomentState, b.MomentState);
    EXPECT_EQ(a.MomentCurvature, b.MomentCurvature);
}

// A member block of a format (2, 3, 4) for element `elem` with F value `f`
// and m load cases whose triples are 10·lc + 1 .. 10·lc + 3.
std::vector<std::string> Block(int elem, int format, int m, const std::string& f = " 2.4 ") {
    // The fields in file order: element, ISS, Skip, IsMy, IsN, XA, XB, KWELD, NN, GAS1, GAS2, FCH.
    // The bad-line test overwrites entries by index (1 is ISS, 6 is XB), so a change of order here
    // changes what it tests.
    std::vector<std::string> l = {" " + std::to_string(elem) + " ", " 0 ", " 0 ", " 1 ", " 1 ", " .1 ", "0.2",
                                  " 2 ", " 1 ", " .3 ", " .4 ", f};
    // Format 2 has no CHUU line, so from here on its lines sit one place earlier than in formats 3
    // and 4.
    if (format >= 3) l.push_back(" 1 ");
    // The values 101 to 115 are all different, so a swapped field shows up. The third size of
    // position 1, XC[1], gets 103, and the last of position 3, RR[3], gets 115.
    for (int i = 1; i <= 15; ++i) l.push_back(" " + std::to_string(100 + i) + " ");
    // In order: SCARAP, XL, YL, KOB, ISYM, the six XLB values 1 to 6, CCC and LB.
    for (const char* s : {" 35 ", " 4 ", " 5 ", " 2 ", " 1 ", " 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 1.1 ",
                          " 2.2 "})
        l.push_back(s);
    // The block states its own case count, which a test may choose to differ from the count of the
    // model.
    l.push_back(" " + std::to_string(m) + " ");
    for (int lc = 1; lc <= m; ++lc)
        for (int j = 1; j <= 3; ++j) l.push_back(" " + std::to_string(10 * lc + j) + " ");
    // Only format 4 ends a block with MomentState and MomentCurvature, here 1 and 2.
    if (format == 4) {
        l.push_back(" 1 ");
        l.push_back(" 2 ");
    }
    return l;
}

// The count line is passed as text and is not derived from the blocks, so a test can announce more
// members than it supplies or give a count that is no number.
std::vector<std::string> FileOf(const std::string& format, const std::string& count,
                                const std::vector<std::vector<std::string>>& blocks) {
    std::vector<std::string> l = {format, count};
    for (const auto& b : blocks) l.insert(l.end(), b.begin(), b.end());
    return l;
}

// The load case count and the model come from the shared TestSteel, so a test sets them before it
// calls Read. The count argument works both ways: it goes in as the caller's member count and may
// come back replaced by the one in the file.
class MemberFile : public MemberListFixture {
protected:
    // Reads DSN.S3 with the reader of its format; the error number, 0 when none.
    int Read(bool v4, int& count, std::vector<SteelMemberRec>& records) {
        // Only KorvelError becomes a number. Any other exception passes through and fails the
        // test.
        try {
            if (v4)
                ReadMemberListV4(MemberFilePath(), count, records, steeltest::TestSteel.SteelCond.NLoad,
                                 steeltest::TestSteel.Model);
            else
                ReadMemberListV3(MemberFilePath(), count, records, steeltest::TestSteel.SteelCond.NLoad,
                                 steeltest::TestSteel.Model);
        } catch (const korvel::KorvelError& e) {
            return e.Number();
        }
        return 0;
    }
};

TEST_F(MemberFile, WriterWritesTheHandTypedFileByteForByteAndTheReaderGivesEveryFieldBack) {
    steeltest::TestSteel.SteelCond.SizeFor(2, 1);
    steeltest::TestSteel.Model.ElementCount = 2;
    steeltest::TestSteel.SteelMembers = GoldenRecords();
    WriteMemberList(steeltest::TestSteel);
    // Comparing raw bytes also fixes the spaces around the numbers, the line ends and the
    // encoding, which reading the file back would not reveal.
    EXPECT_EQ(steeltest::ReadBytes(File("DSN.S3")), steeltest::Cp932Lines(GoldenLines));
    // A member with 2 load cases takes 13 + 15 + 5 + 8 lines, then 1 for the case count, 2 × 3 for
    // the triples and 2 for the moment fields: 50. The format and count lines come on top.
    EXPECT_EQ(GoldenLines.size(), 2u + 2u * 50u);

    int count = 2;
    std::vector<SteelMemberRec> read;
    ASSERT_EQ(Read(true, count, read), 0);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(read.size(), 3u);
    const auto golden = GoldenRecords();
    for (int i = 1; i <= 2; ++i) ExpectSameStoredFields(read[i], golden[i], 2);
    // A blank survives the round trip as the blank value and does not turn into 0.
    EXPECT_EQ(read[1].AxialCorr[1], BlankCaseValue);
    EXPECT_EQ(read[1].Forces.At(1, 1), 0.0);  // analysis forces are not stored
    EXPECT_EQ(read[1].ZL, 0.0);
}

TEST_F(MemberFile, TenMembersWithThreeLoadCasesMake532Lines) {
    steeltest::TestSteel.SteelCond.SizeFor(3, 1);
    steeltest::TestSteel.Model.ElementCount = 10;
    steeltest::TestSteel.SteelMembers.assign(11, SteelMemberRec{});
    for (int e = 1; e <= 10; ++e) steeltest::TestSteel.SteelMembers[e].SizeFor(3);
    // One more load case adds one triple, so a member takes 53 lines, and 10 × 53 + 2 = 532.
    EXPECT_EQ(MemberFileLines(steeltest::TestSteel).size(), 532u);
}

TEST_F(MemberFile, AFailedWriteKeepsTheOldFileAndIsReported) {
    steeltest::TestSteel.SteelCond.SizeFor(2, 1);
    steeltest::TestSteel.Model.ElementCount = 2;
    steeltest::TestSteel.SteelMembers = GoldenRecords();
    WriteLines("DSN.S3", {"old"});
    // Makes just the next write fail, so it must follow the WriteLines that puts the old file in
    // place.
    korvel::textfile::testing::FailNextWrites(1);
    try {
        WriteMemberList(steeltest::TestSteel);
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    // Clears the forced failure even if the writer never used it up, so that it cannot reach a
    // later test.
    korvel::textfile::testing::FailNextWrites(0);
    EXPECT_EQ(steeltest::ReadBytes(File("DSN.S3")), steeltest::Cp932Lines({"old"}));
}

TEST_F(MemberFile, ReadersTakeTheFieldsOfTheirFormat) {
    steeltest::TestSteel.SteelCond.SizeFor(2, 1);
    struct Case {
        const char* format;
        bool v4;
        int chuu, state, curvature;
    };
    const Case cases[] = {{"00002", false, 0, 0, 0}, {"00003", false, 1, 0, 0}, {"00004", true, 1, 1, 2}};
    for (const Case& c : cases) {
        // The fifth character of the format line is its digit: "00003" gives 3.
        const int f = c.format[4] - '0';
        WriteLines("DSN.S3", FileOf(c.format, " 2 ", {Block(5, f, 2), Block(7, f, 2)}));
        // Starts at a wrong 9, so the 2 expected below can only come from the file.
        int count = 9;
        std::vector<SteelMemberRec> r;
        ASSERT_EQ(Read(c.v4, count, r), 0) << c.format;
        ASSERT_EQ(count, 2);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(r[i].ElemNo, i == 1 ? 5 : 7) << c.format;
            EXPECT_EQ(r[i].CHUU, c.chuu) << c.format;
            EXPECT_EQ(r[i].MomentState, c.state) << c.format;
            EXPECT_EQ(r[i].MomentCurvature, c.curvature) << c.format;
            EXPECT_EQ(r[i].IsMy, 1);
            EXPECT_EQ(r[i].XB, 0.2);  // "0.2" as well as ".2"
            EXPECT_EQ(r[i].XC[1], 103.0);
            EXPECT_EQ(r[i].RR[3], 115.0);
            EXPECT_EQ(r[i].KOB, 2);
            EXPECT_EQ(r[i].XLB[6], 6.0);
            EXPECT_EQ(r[i].LB, 2.2);
            EXPECT_EQ(r[i].AxialCorr[2], 21.0);
            EXPECT_EQ(r[i].Forces.At(2, 7), 22.0);
            EXPECT_EQ(r[i].Forces.At(2, 9), 23.0);
        }
    }
}

TEST_F(MemberFile, ABlockOfAnotherLoadCaseCountIsSkippedAndLeavesZeros) {
    steeltest::TestSteel.SteelCond.SizeFor(3, 1);
    // The first block has 4 cases against 3 in the model, the second has the matching 3.
    WriteLines("DSN.S3", FileOf("00004", " 2 ", {Block(5, 4, 4), Block(7, 4, 3)}));
    int count = 2;
    std::vector<SteelMemberRec> r;
    ASSERT_EQ(Read(true, count, r), 0);
    for (int lc = 1; lc <= 3; ++lc) {
        EXPECT_EQ(r[1].AxialCorr.at(lc), 0.0);
        EXPECT_EQ(r[1].Forces.At(lc, 7), 0.0);
        EXPECT_EQ(r[1].Forces.At(lc, 9), 0.0);
    }
    // The four triples were passed over but still consumed: the fields behind them and the whole
    // next block are read from their right lines.
    EXPECT_EQ(r[1].MomentCurvature, 2);
    EXPECT_EQ(r[2].ElemNo, 7);
    EXPECT_EQ(r[2].AxialCorr.at(3), 31.0);
    EXPECT_EQ(r[2].Forces.At(3, 9), 33.0);
    EXPECT_EQ(r[2].MomentState, 1);
}

TEST_F(MemberFile, FValuesAreCorrectedForTheOutputUnits) {
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    struct Case {
        std::int16_t units;
        std::vector<std::string> stored;
        std::vector<double> read;
    };
    // With units 0, a stored 0 or 235 becomes 2.4, while 3.3 and -1 stay. With units 1, values
    // below 100 become 235: 99.9 is replaced and 100 is kept.
    const Case cases[] = {
        {0, {" 0 ", " 2.4 ", " 3.3 ", " 235 ", "-1 "}, {2.4, 2.4, 3.3, 2.4, -1}},
        {1, {" 0 ", " 2.4 ", " 99.9 ", " 100 ", " 235 ", " 325 "}, {235, 235, 235, 100, 235, 325}},
    };
    for (const Case& c : cases) {
        steeltest::TestSteel.Model.OutputUnits = c.units;
        std::vector<std::vector<std::string>> blocks;
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            blocks.push_back(Block(static_cast<int>(i) + 1, 4, 1, c.stored[i]));
        WriteLines("DSN.S3", FileOf("00004", " " + std::to_string(c.stored.size()) + " ", blocks));
        int count = 0;
        std::vector<SteelMemberRec> r;
        ASSERT_EQ(Read(true, count, r), 0);
        for (std::size_t i = 0; i < c.read.size(); ++i) EXPECT_EQ(r[i + 1].FCH, c.read[i]) << c.units << " " << i;
    }
}

TEST_F(MemberFile, AFileEndingBetweenBlocksLeavesTheRestEmpty) {
    steeltest::TestSteel.SteelCond.SizeFor(2, 1);
    // Without a count line this reader keeps the caller's 7 and still returns 7 empty records plus
    // slot 0. The "00004" reader gives error 62 for the same file, as the bad-line cases show.
    WriteLines("DSN.S3", {"00003"});
    int count = 7;
    std::vector<SteelMemberRec> r;
    ASSERT_EQ(Read(false, count, r), 0);
    EXPECT_EQ(count, 7);
    ASSERT_EQ(r.size(), 8u);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(r[i].ElemNo, 0);

    // Five members are announced and two supplied. The vector still holds the 8 records of the
    // first read, so this also shows that it is cut down to 6.
    WriteLines("DSN.S3", FileOf("00004", " 5 ", {Block(5, 4, 2), Block(7, 4, 2)}));
    count = 2;
    ASSERT_EQ(Read(true, count, r), 0);
    EXPECT_EQ(count, 5);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[2].ElemNo, 7);
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(r[i].ElemNo, 0);
        // Members without a block are still sized for the model's 2 load cases plus slot 0, and
        // they hold zeros, not the blank value.
        EXPECT_EQ(r[i].AxialCorr.size(), 3u);
        EXPECT_EQ(r[i].AxialCorr[1], 0.0);
        EXPECT_EQ(r[i].Forces.At(2, 7), 0.0);
    }
}

TEST_F(MemberFile, BadLinesEndTheReaderWithTheirErrorNumber) {
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    auto cut = Block(5, 4, 1);
    // A full block has 47 lines here. 20 lines end it among the 15 sizes, in the middle of a
    // member, which is an error, unlike an end between blocks.
    cut.resize(20);
    auto letters = Block(5, 4, 1);
    letters[6] = "abc";
    auto wide = Block(5, 4, 1);
    // 40000 is beyond the 16-bit range, so ISS overflows with error 6. The element number is
    // wider: 99999 is read without error.
    wide[1] = " 40000 ";
    auto bigElement = Block(99999, 4, 1);
    struct Case {
        std::vector<std::string> lines;
        bool v4;
        int error;
    };
    const Case cases[] = {
        {FileOf("00004", " 1 ", {cut}), true, 62},
        {FileOf("00004", " 1 ", {letters}), true, 13},
        {FileOf("00004", " 1 ", {wide}), true, 6},
        {FileOf("00004", " 1 ", {bigElement}), true, 0},
        {{"00004"}, true, 62},
        {FileOf("00004", "x", {}), true, 13},
        {FileOf("00004", " 1E999 ", {}), true, 6},
    };
    for (const Case& c : cases) {
        WriteLines("DSN.S3", c.lines);
        int count = 1;
        std::vector<SteelMemberRec> r;
        EXPECT_EQ(Read(c.v4, count, r), c.error) << c.lines.size();
    }
}

TEST(MemberFileFormat, FormatLinesGiveTheirCodes) {
    // Format 2 is also known by a bare "2", with or without spaces around it, but a bare "3" is
    // not accepted. Unknown lines give 0.
    const std::pair<const char*, int> cases[] = {{"00002", 2}, {"00003", 3}, {"00004", 4}, {"2", 2}, {" 2 ", 2},
                                                 {"00005", 0}, {"3", 0},     {"", 0},      {"abc", 0}};
    for (const auto& [line, code] : cases) EXPECT_EQ(MemberFileFormat(line), code) << line;
}

}  // namespace

}  // namespace member_file_test

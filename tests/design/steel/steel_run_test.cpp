/*
 * Drives RunSteelDesign in a temporary folder tree and compares the bytes it leaves: the listing
 * DSNS, the ratio file SIG_S, the seal DSNS.TABLES and their copies in the result folder. The
 * fixture points the global folder settings at that tree and fills the shared TestSteel with three
 * members, so each test states just what differs. A fake member check stands in for the real one
 * and records its calls; one test uses the real CheckSteelMember, and the last two edit the
 * section tables around a run. Tests that expect a message queue its answer on the port before
 * they start the run.
 */
#include <gtest/gtest.h>

#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/sections/sections_test_support.h"
#include "core/sections/steel_shapes.h"
#include "core/sections/table_reads.h"
#include "design/common/listing_file.h"
#include "design/steel/member_check.h"
#include "design/steel/steel_conditions.h"
#include "design/steel/steel_ratio.h"
#include "design/steel/steel_run.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "steel_test_support.h"
#include "steel_test_tables.h"

using namespace korvel::steel;
namespace core = korvel::core;
namespace fs = std::filesystem;

namespace {

// One call of the fake check, kept in call order, so a test can prove both the row order and that
// a skipped member was not handed over.
struct Call {
    std::string path;
    int row;
    int elemNo;
};

// Three elements 10, 20, 30 and a fake member check: a marker line per
// member, ratios element number / 10 at position 1 and 0.5 at position 2;
// the member of element 20 ends with an error block instead.
class SteelRun : public ::testing::Test {
protected:
    // The settings are plain strings that end in a slash. From DataRoot, ProjectFolder "P.kor/"
    // and ModelFile "m.inp" the run arrives at the result folder P.kor/m.ANA, which Results()
    // spells out again.
    void SetUp() override {
        // TearDown puts these back by index 0 to 3, so the order here and there must stay the
        // same.
        m_saved = {core::AnalysisWorkFolder, core::DataRoot, core::ProjectFolder, core::ModelFile};
        fs::create_directories(Work());
        // The run does not create the result folder, so without this line its copy step fails and
        // it returns false.
        fs::create_directories(Results());
        core::AnalysisWorkFolder = (m_dir.path / "work").string() + "/";
        core::DataRoot = m_dir.Slash();
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "m.inp";
        steeltest::TestSteel.Model.ElementCount = 3;
        steeltest::TestSteel.SteelCond = SteelCondRec{};
        steeltest::TestSteel.SteelCond.SizeFor(2, 1);
        steeltest::TestSteel.SteelCond.Factor.At(1, 1) = 1;
        steeltest::TestSteel.SteelCond.Factor.At(1, 2) = 0.5;
        steeltest::TestSteel.SteelCond.SCARAP = 35;
        steeltest::TestSteel.SteelCond.CHUU = 1;
        // Member rows count from 1: four records for three members, with record 0 unused.
        steeltest::TestSteel.SteelMembers.assign(4, SteelMemberRec{});
        for (int i = 1; i <= 3; ++i) steeltest::TestSteel.SteelMembers[i].ElemNo = 10 * i;
        // These three are input the run does not write but copies to the result folder with its
        // own files; with one missing it returns false.
        for (const char* name : {"DSN.S1", "DSN.S2", "DSN.S3"})
            steeltest::WriteBytes(Work() / name, std::string("data of ") + name + "\r\n");
        check = [this](const std::string& path, const core::ModelUnits&, const SteelCondRec&,
                       const SteelMemberRec& m, int row, Table2<double>& ratio, SteelRunSections&) {
            // Recorded before the branch for element 20, so the failing member counts as a call
            // too.
            calls.push_back({path, row, m.ElemNo});
            // Returns before a ratio is written, so row 2 keeps the -1 the run put there
            // beforehand.
            if (m.ElemNo == 20) {
                korvel::design::PrintDesignError(path, m.ElemNo, "E", "");
                return;
            }
            korvel::design::AppendListing(path, {"member " + std::to_string(m.ElemNo)});
            // The ratio table is addressed as position, then row: element 30 in row 3 gives At(1,
            // 3) = 3.
            ratio.At(1, row) = m.ElemNo / 10.0;
            ratio.At(2, row) = 0.5;
        };
    }
    // TestSteel and the folder settings outlive the fixture, so whatever a test changed in them
    // has to be undone here or the next test of the program inherits it.
    void TearDown() override {
        core::AnalysisWorkFolder = m_saved[0];
        core::DataRoot = m_saved[1];
        core::ProjectFolder = m_saved[2];
        core::ModelFile = m_saved[3];
        steeltest::TestSteel.Model = core::ModelUnits{};
        steeltest::TestSteel.SteelMembers.assign(1, SteelMemberRec{});
        steeltest::TestSteel.SteelRatio.Resize(0, 0);
        steeltest::TestSteel.SteelCond = SteelCondRec{};
    }
    fs::path Work() const { return m_dir.path / "work"; }
    fs::path Results() const { return m_dir.path / "P.kor" / "m.ANA"; }
    std::string Listing() const { return (Work() / "DSNS").string(); }
    // Flattens the ratios member by member, three positions each: index 3 is position 1 of member
    // 2. The fake check writes two positions, so the third shows the value the run fills in, -1.
    std::vector<double> Ratios() const {
        std::vector<double> v;
        for (int i = 1; i <= 3; ++i)
            for (int p = 1; p <= 3; ++p) v.push_back(steeltest::TestSteel.SteelRatio.At(p, i));
        return v;
    }
    // The exact bytes PrintDesignError is expected to append for element 20 with the text "E",
    // blank lines and rules included.
    std::string ErrorBlock20() const {
        const std::string rule = " " + std::string(74, '#');
        return steeltest::Cp932Lines({" ", rule, "   部材番号 20 の断面算定中にエラーが発生しました。", "   E", rule, " "});
    }
    // Built from the conditions as they stand when this is called, so a test must not change them
    // between the run and the comparison.
    std::string ConditionsBytes() const { return steeltest::Cp932Lines(SteelConditionLines(steeltest::TestSteel.SteelCond)); }

    steeltest::TempFolder m_dir;
    std::vector<std::string> m_saved;
    std::vector<Call> calls;
    CheckSteelMemberFn check;  // the member check the runs are given
    korvel::ui::ScriptedUiPort port;
};

TEST_F(SteelRun, ListingHoldsConditionsThenEachMemberInRowOrder) {
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    EXPECT_TRUE(port.messages.empty());
    // The error block stands where member 20's lines would have been, and the run goes on to
    // member 30 after it.
    EXPECT_EQ(steeltest::ReadBytes(Work() / "DSNS"),
              ConditionsBytes() + "member 10\r\n" + ErrorBlock20() + "member 30\r\n");
    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].path, Listing());
        EXPECT_EQ(calls[i].row, i + 1);
        EXPECT_EQ(calls[i].elemNo, 10 * (i + 1));
    }
    EXPECT_EQ(Ratios(), (std::vector<double>{1, .5, -1, -1, -1, -1, 3, .5, -1}));
    // Number format of the file: a blank in the sign's place for values not below zero, no zero
    // before the point, one blank after the number. So 0.5 is written as " .5 ".
    EXPECT_EQ(steeltest::ReadBytes(Work() / "SIG_S"),
              " 1 \r\n .5 \r\n-1 \r\n-1 \r\n-1 \r\n-1 \r\n 3 \r\n .5 \r\n-1 \r\n");
    EXPECT_EQ(CrLf, "\r\n");
}

TEST_F(SteelRun, SkippedRowsLeaveNoTraceAndStaleRatiosGo) {
    // The first run leaves ratios in memory and in SIG_S, which the second must not let through.
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    // Three different non-zero values, negative included: each of them means skip.
    steeltest::TestSteel.SteelMembers[1].Skip = 1;
    steeltest::TestSteel.SteelMembers[2].Skip = 2;
    steeltest::TestSteel.SteelMembers[3].Skip = -1;
    // Drops the three calls of the first run, so that an empty list speaks for the second alone.
    calls.clear();
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(steeltest::ReadBytes(Work() / "DSNS"), ConditionsBytes());
    EXPECT_EQ(Ratios(), std::vector<double>(9, -1));
    std::string minusOnes;
    for (int i = 0; i < 9; ++i) minusOnes += "-1 \r\n";
    EXPECT_EQ(steeltest::ReadBytes(Work() / "SIG_S"), minusOnes);
    EXPECT_EQ(steeltest::ReadBytes(Results() / "SIG_S"), minusOnes);
}

// Members whose analysed sections are of another material: the one to be
// run is not checked, and the listing ends with the block that names both
// with their sections; a run without such members has no such block.
TEST_F(SteelRun, MembersOfAnotherMaterialAreNotCheckedAndTheListingSaysWhy) {
    // Row 1 is skipped and also listed as another material; the block still names it, so the list
    // does not depend on Skip.
    steeltest::TestSteel.SteelMembers[1].Skip = 1;
    // Each entry holds the row, the element number and the section text to print.
    const std::vector<korvel::design::OtherMaterialMember> others = {{1, 10, "ＢｘＤ 50x70"}, {2, 20, "木材 208"}};
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check, {}, others));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].elemNo, 30);
    const std::string rule = " " + std::string(74, '#');
    // The block follows the last member although its members stand in rows 1 and 2.
    EXPECT_EQ(steeltest::ReadBytes(Work() / "DSNS"),
              ConditionsBytes() + "member 30\r\n" +
                  steeltest::Cp932Lines({" ", rule, "   次の部材は、解析モデルの断面が鋼材でないため、算定していません.",
                                         "   部材番号 10  解析モデルの断面 ＢｘＤ 50x70",
                                         "   部材番号 20  解析モデルの断面 木材 208", rule, " "}));
    EXPECT_EQ(Ratios(), (std::vector<double>{-1, -1, -1, -1, -1, -1, 3, .5, -1}));
}

TEST_F(SteelRun, StaleRatioFileIsNotCarriedOver) {
    // Nine values, one for each member and position. Had the run read the old file, the skipped
    // member 3 would come out as 9, 9, 9.
    steeltest::WriteBytes(Work() / "SIG_S", "9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n");
    steeltest::TestSteel.SteelMembers[3].Skip = 1;
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    EXPECT_EQ(Ratios(), (std::vector<double>{1, .5, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(SteelRun, SixCopiesAreIdenticalOverwriteAndLeaveKumiAlone) {
    steeltest::WriteBytes(Work() / "KUMI", "kumi\r\n");
    // Old content in all six places shows that the copy replaces files and does not stop at
    // existing ones.
    for (const char* name : {"DSN.S1", "DSN.S2", "DSN.S3", "DSNS", "DSNS.TABLES", "SIG_S"})
        steeltest::WriteBytes(Results() / name, "stale");
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    const std::string first = steeltest::ReadBytes(Work() / "DSNS");
    for (const char* name : {"DSN.S1", "DSN.S2", "DSN.S3", "DSNS", "DSNS.TABLES", "SIG_S"})
        EXPECT_EQ(steeltest::ReadBytes(Results() / name), steeltest::ReadBytes(Work() / name)) << name;
    EXPECT_EQ(steeltest::ReadBytes(Work() / "KUMI"), "kumi\r\n");
    EXPECT_FALSE(fs::exists(Results() / "KUMI"));
    std::size_t files = 0;
    // Six regular files are the whole set; a seventh would be a leftover of the copying.
    for (const auto& e : fs::directory_iterator(Results())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 6u);  // no temporary file left behind

    const std::string firstRatios = steeltest::ReadBytes(Work() / "SIG_S");
    // The member check appends to the listing, so equal bytes after a second run prove that the
    // run starts the listing afresh.
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    EXPECT_EQ(steeltest::ReadBytes(Work() / "DSNS"), first);
    EXPECT_EQ(steeltest::ReadBytes(Work() / "SIG_S"), firstRatios);
}

// The run's files replace the previous run's as one set: a design data file
// missing from the work folder leaves every file of the previous set in the
// result folder, and the message names the set.
TEST_F(SteelRun, AMissingDesignDataFileLeavesThePreviousSetWholeAndNamesTheSet) {
    const std::vector<std::string> set = {"DSN.S2", "DSN.S1", "DSN.S3", "DSNS", "DSNS.TABLES", "SIG_S"};
    for (const std::string& name : set) steeltest::WriteBytes(Results() / name, "previous " + name);
    // The message lists DSN.S2 before DSN.S1. A copy made file by file in that order would already
    // have replaced DSN.S2 on meeting the gap, which the loop at the end would show.
    fs::remove(Work() / "DSN.S1");
    port.Queue(korvel::ui::Answer::Ok);
    EXPECT_FALSE(RunSteelDesign(steeltest::TestSteel, check));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "断面算定");
    // The text is the sentence, the folder with a closing slash, then the six names, one to a
    // line.
    EXPECT_EQ(port.messages[0].text, "断面算定結果を結果フォルダにコピーできませんでした\n" + Results().string() +
                                         "/\nDSN.S2\nDSN.S1\nDSN.S3\nDSNS\nDSNS.TABLES\nSIG_S");
    for (const std::string& name : set) EXPECT_EQ(steeltest::ReadBytes(Results() / name), "previous " + name) << name;
}

TEST_F(SteelRun, MissingResultFolderIsReportedAndNotCreated) {
    fs::remove_all(Results());
    port.Queue(korvel::ui::Answer::Ok);
    EXPECT_FALSE(RunSteelDesign(steeltest::TestSteel, check));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を結果フォルダにコピーできませんでした\n" + Results().string() +
                                         "/\nDSN.S2\nDSN.S1\nDSN.S3\nDSNS\nDSNS.TABLES\nSIG_S");
    EXPECT_FALSE(fs::exists(Results()));
    // Just the copy failed: the finished listing stays in the work folder.
    EXPECT_TRUE(fs::exists(Work() / "DSNS"));
}

TEST_F(SteelRun, ListingThatCannotBeWrittenLeavesNoHalfRun) {
    // A folder of the listing's name makes opening the file for writing fail on any platform.
    fs::create_directory(Work() / "DSNS");
    steeltest::WriteBytes(Results() / "DSNS", "last complete run");
    port.Queue(korvel::ui::Answer::Ok);
    EXPECT_FALSE(RunSteelDesign(steeltest::TestSteel, check));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "断面算定");
    EXPECT_EQ(port.messages[0].text, "断面算定結果を書き込めませんでした\n" + Listing());
    // The cleanup after the failure leaves the obstacle in place.
    EXPECT_TRUE(fs::is_directory(Work() / "DSNS"));
    EXPECT_FALSE(fs::exists(Work() / "SIG_S"));
    EXPECT_EQ(steeltest::ReadBytes(Results() / "DSNS"), "last complete run");
    EXPECT_FALSE(fs::exists(Results() / "SIG_S"));
    // The failure shows when the listing is begun, before the first member is checked.
    EXPECT_TRUE(calls.empty());
}

TEST_F(SteelRun, FailedWriteDuringMembersRemovesListingAndRatios) {
    check = [](const std::string& path, const core::ModelUnits&, const SteelCondRec&, const SteelMemberRec&,
               int row, Table2<double>& ratio, SteelRunSections&) {
        // Set in rows 1 and 2 before the throw, so the nine -1 expected below prove that ratios
        // already stored are taken back.
        ratio.At(1, row) = 0.7;
        // The run catches this error and turns it into a message and a false result; row 1 has
        // already appended its line by then.
        if (row == 2) throw korvel::KorvelError("disk full", 75);
        korvel::design::AppendListing(path, {"m"});
    };
    port.Queue(korvel::ui::Answer::Ok);
    EXPECT_FALSE(RunSteelDesign(steeltest::TestSteel, check));
    EXPECT_FALSE(fs::exists(Work() / "DSNS"));
    EXPECT_FALSE(fs::exists(Work() / "SIG_S"));
    EXPECT_EQ(Ratios(), std::vector<double>(9, -1));
    // Nothing is copied from a run that broke off.
    EXPECT_FALSE(fs::exists(Results() / "DSNS"));
}

TEST(SteelRunSeam, RunWithoutMemberCheckIsAProgrammingError) {
    // An empty check function throws to the caller, unlike the file errors above, which end in a
    // message and false. No fixture is needed, as the call is expected to fail whatever TestSteel
    // holds.
    EXPECT_THROW(RunSteelDesign(steeltest::TestSteel, CheckSteelMemberFn{}), std::logic_error);
}

TEST_F(SteelRun, MemberCheckWritesForceTablesErrorBlocksAndRatios) {
    // Keeps the real check from loading tables out of the settings folder; it must live until the
    // run is over.
    steeltest::EmptySectionTables tables;
    steeltest::WriteBytes(Work() / "KUMI", "kumi\r\n");
    check = CheckSteelMember;
    for (int i = 1; i <= 3; ++i) {
        SteelMemberRec& m = steeltest::TestSteel.SteelMembers[static_cast<std::size_t>(i)];
        m.SizeFor(2);
        m.ISS = 1;
        m.NN = 2;
        m.CHUU = 1;
        m.KWELD = 1;
        m.ZL = 3;
        m.XC[1] = 216.3;
        m.XD[1] = 8.2;
    }
    steeltest::TestSteel.SteelMembers[2].XD[1] = 0;  // no wall: an unusable section
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    const std::string bytes = steeltest::ReadBytes(Work() / "DSNS");
    const std::string rule = " " + std::string(74, '#');
    const std::string block = steeltest::Cp932Lines(
        {" ", rule, "   部材番号 20 の断面算定中にエラーが発生しました。", "   断面積が負または径厚比が規定値を超えています.",
         rule, " "});
    const auto table10 = bytes.find("| ELEM   10 (");
    const auto error20 = bytes.find(block);
    const auto table30 = bytes.find("| ELEM   30 (");
    // rfind with position 0 tries that position alone, so this asks whether the file starts with
    // the conditions.
    EXPECT_EQ(bytes.rfind(ConditionsBytes(), 0), 0u);
    // A text that is not found gives npos, the largest value, so the two comparisons also fail if
    // table10 or error20 is missing. Just table30 needs its own check.
    EXPECT_LT(table10, error20);
    EXPECT_LT(error20, table30);
    EXPECT_NE(table30, std::string::npos);
    // The failed member leaves its error block and no force table.
    EXPECT_EQ(bytes.find("| ELEM   20"), std::string::npos);
    // Members without forces govern with 0 at their one position; the
    // member that ended with an error block is written -2 (failed).
    EXPECT_EQ(Ratios(), (std::vector<double>{0, -1, -1, -2, -2, -2, 0, -1, -1}));
    EXPECT_EQ(steeltest::ReadBytes(Work() / "KUMI"), "kumi\r\n");
}

}  // namespace

namespace {

// The line of a table file that names the shape, with one value replaced.
void EditTableLine(const fs::path& file, const std::string& start, const std::string& from, const std::string& to) {
    // Changes the first line that begins with start and writes the whole file back. Callers give
    // the cell with its commas, as ",114400,", so that part of a longer number cannot match. A
    // failed ASSERT leaves this helper, not the calling test.
    std::vector<std::string> lines = korvel::textfile::ReadLines(file);
    for (std::string& line : lines) {
        if (line.rfind(start, 0) != 0) continue;
        const std::size_t at = line.find(from);
        ASSERT_NE(at, std::string::npos) << line;
        line.replace(at, from.size(), to);
        korvel::textfile::WriteLines(file, lines);
        return;
    }
    FAIL() << start << " not in " << file;
}

}  // namespace

// The run looks its shapes up in the tables as their files hold them when it
// starts, although the wizard loaded them before an edit, and seals the
// listing with the bytes of the tables of its members' shape families: an
// edit of one of those withholds the listing, an edit of another table does
// not.
TEST_F(SteelRun, TheRunTakesTheTablesAsTheFilesHoldThemAndSealsTheListingWithThem) {
    const korvel::core::sectiontest::SettingsFolderGuard tables;
    tables.WriteShippedTables();
    // Memory now holds 114400 while the edit below puts 343200 in the file; the value the check
    // finds tells which of the two the run used.
    core::LoadSectionTables();
    EditTableLine(tables.Steel("H.CSV"), "588,300,12,20,", ",114400,", ",343200,");
    for (int i = 1; i <= 3; ++i) steeltest::TestSteel.SteelMembers[i].NN = 1;  // H shapes
    // Stays 0 if the shape is not found, which fails the comparison after the run.
    double ix = 0;
    check = [&ix](const std::string& path, const core::ModelUnits&, const SteelCondRec&, const SteelMemberRec& m,
                  int, Table2<double>&, SteelRunSections& sections) {
        core::ShapeProps props;
        if (sections.Find("H", 588, 300, 12, 20, props)) ix = props.Ix;
        korvel::design::AppendListing(path, {"member " + std::to_string(m.ElemNo)});
    };
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    EXPECT_EQ(ix, 343200);
    const std::string listing = Listing();
    ASSERT_TRUE(fs::exists(listing + ".TABLES"));
    EXPECT_EQ(steeltest::ReadBytes(Results() / "DSNS.TABLES"), steeltest::ReadBytes(listing + ".TABLES"));
    const std::string stamp = steeltest::ReadBytes(listing + ".TABLES");
    // The members are all H shapes, so the seal names H.CSV and leaves out BOX.CSV.
    EXPECT_NE(stamp.find("H.CSV"), std::string::npos) << stamp;
    EXPECT_EQ(stamp.find("BOX.CSV"), std::string::npos) << stamp;
    EXPECT_TRUE(core::ListingTablesCurrent(listing));
    EXPECT_TRUE(core::ListingTablesCurrent((Results() / "DSNS").string()));

    // BOX.CSV is outside the seal, so the listing stays current.
    EditTableLine(tables.Steel("BOX.CSV"), "50,50,1.6,", ",11.71,", ",11.72,");
    EXPECT_TRUE(core::ListingTablesCurrent(listing));
    // Brings back the figure from before the first edit. The seal was taken from the file with
    // 343200, so the listing is now out of date, and its copy in the result folder with it.
    EditTableLine(tables.Steel("H.CSV"), "588,300,12,20,", ",343200,", ",114400,");
    EXPECT_FALSE(core::ListingTablesCurrent(listing));
    EXPECT_FALSE(core::ListingTablesCurrent((Results() / "DSNS").string()));

    // A run with no member of a table's family seals with no table.
    for (int i = 1; i <= 3; ++i) steeltest::TestSteel.SteelMembers[i].Skip = 1;
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    // H.CSV differs from what it was during the run, but with all members skipped the seal does
    // not depend on it.
    EditTableLine(tables.Steel("H.CSV"), "588,300,12,20,", ",114400,", ",114401,");
    EXPECT_TRUE(core::ListingTablesCurrent(listing));
}

// The listing is sealed with what the load its rows were looked up in read,
// not with the tables in memory when the run ends: tables read again from an
// edited file while the members are checked leave a listing that nothing
// vouches for, since its first member was checked with the rows of before.
TEST_F(SteelRun, TheListingIsSealedWithTheLoadItsRowsCameFromThoughTheTablesWereReadAgainMeanwhile) {
    const korvel::core::sectiontest::SettingsFolderGuard tables;
    tables.WriteShippedTables();
    // Empties the tables in memory, so the run has to load them from the files itself.
    core::ClearSectionTables();
    for (int i = 1; i <= 3; ++i) steeltest::TestSteel.SteelMembers[i].NN = 1;  // H shapes
    std::vector<double> ix;
    check = [&](const std::string& path, const core::ModelUnits&, const SteelCondRec&, const SteelMemberRec& m, int,
                Table2<double>&, SteelRunSections& sections) {
        core::ShapeProps props;
        if (sections.Find("H", 588, 300, 12, 20, props)) ix.push_back(props.Ix);
        // Member 10 has done its lookup by now and got 114400. The edit and the reload happen in
        // the middle of the run, so members 20 and 30 find 343200.
        if (m.ElemNo == 10) {
            EditTableLine(tables.Steel("H.CSV"), "588,300,12,20,", ",114400,", ",343200,");
            core::ClearSectionTables();
            core::LoadSectionTables();
        }
        korvel::design::AppendListing(path, {"member " + std::to_string(m.ElemNo)});
    };
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, check));
    EXPECT_EQ(ix, (std::vector<double>{114400, 343200, 343200}));
    // The seal belongs to the load with 114400, the file now holds 343200, so neither the listing
    // nor its copy counts as current.
    EXPECT_FALSE(core::ListingTablesCurrent(Listing()));
    EXPECT_FALSE(core::ListingTablesCurrent((Results() / "DSNS").string()));
}

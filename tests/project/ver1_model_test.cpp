// Reading and converting models of the first file generation from hand-typed
// fixture files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/textfile.h"
#include "project/ver1_model.h"
#include "support/file_bytes.h"

using namespace korvel;
using namespace korvel::project::ver1;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder of its own with a subfolder "old" for the source files. Tests
// write numbered files there with Put, read them through ReadVer1Model or convert them, and
// compare the results with lines typed out in full. Names lists the source folder, which lets a
// test prove that reading or converting added nothing to it.
class Ver1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so tests running at the same time do not share a
        // folder.
        m_root = fs::temp_directory_path() / (std::string("ver1_") + info->name());
        // A run that was broken off may have left files here.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "old");
    }
    void TearDown() override
    {
        std::error_code ec;
        // One test takes the write permission away, and without it the entries of the folder could
        // not be removed. The error_code forms keep the clean-up from throwing.
        fs::permissions(m_root / "old", fs::perms::owner_all, ec);
        fs::remove_all(m_root, ec);
    }
    std::string Folder() const { return (m_root / "old").string() + "/"; }
    // Writes a file in CP932 with CR LF line ends.
    void Put(const std::string& name, const std::vector<std::string>& lines)
    {
        textfile::WriteLines(m_root / "old" / name, lines);
    }
    // A set is sorted, so the order in which the directory lists its entries does not matter.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(m_root / "old")) names.insert(e.path().filename().string());
        return names;
    }
    fs::path m_root;
};

TEST_F(Ver1Test, TitleAloneReadsAsEmptyModelAndLeavesFolderUnchanged)
{
    Put("abcft077", {"門型テスト"});
    for (bool readOnly : {false, true}) {
        // The second round shows that reading needs no write access to the source folder, for
        // example for temporary files.
        if (readOnly) fs::permissions(m_root / "old", fs::perms::owner_read | fs::perms::owner_exec);
        auto m = ReadVer1Model(Folder(), "abc");
        // A missing title becomes "?", which fails the comparison instead of reading an empty
        // optional.
        EXPECT_EQ(m.Title.value_or("?"), "門型テスト");
        EXPECT_EQ(m.NodeCount, 0);
        EXPECT_EQ(m.ElementCount, 0);
        // Only slot 0 is there when the model has no nodes.
        EXPECT_EQ(m.NodeNo.size(), 1u);
        // With no load file the count is 1, and with no abcft010 the analysis kind is 1.
        EXPECT_EQ(m.LoadCaseCount, 1);
        EXPECT_EQ(m.AnalysisType, 1);
        EXPECT_EQ(Names(), std::set<std::string>{"abcft077"});
    }
}

TEST_F(Ver1Test, AnalysisCodeGivesKindAndGroupsAreNotRead)
{
    struct Case { std::vector<std::string> lines; int kind; };
    // The kind is the code plus one: 0, 1 and 2 give 1, 2 and 3. A missing second line, as in the
    // third and fourth case, is no error for the reader.
    for (const auto& c : std::vector<Case>{{{"0", "0"}, 1}, {{"1", "2,3,5,6,7"}, 2}, {{"1"}, 2}, {{"2"}, 3}}) {
        Put("abcft010", c.lines);
        EXPECT_EQ(ReadVer1Model(Folder(), "abc").AnalysisType, c.kind) << c.lines[0];
        // Each read also leaves the kind in this shared variable, so it holds the value of the
        // last model read.
        EXPECT_EQ(FtAnalysisType, c.kind);
    }
}

TEST_F(Ver1Test, TitleStopsAtCommaAndQuotesAreRemoved)
{
    Put("abcft077", {"門型,テスト"});
    // Without quotes the comma ends the field and the rest of the line is dropped; quotes keep the
    // comma and are taken off themselves.
    EXPECT_EQ(*ReadVer1Model(Folder(), "abc").Title, "門型");
    Put("abcft077", {"\"門型,テスト\""});
    EXPECT_EQ(*ReadVer1Model(Folder(), "abc").Title, "門型,テスト");
}

TEST_F(Ver1Test, ReaderStopsAfterAnnouncedRecordsAndFindsNamesWithoutCase)
{
    // The count of 2 stops the reader before the third record and "junk". The second record is
    // separated by blanks, which work like commas, and the file name is in capitals although "abc"
    // is asked for.
    Put("ABCFT001", {"2", "1,0,0,1,1,1", "2 6 0 1 1 1", "3,9,9,0,0,0", "junk"});
    auto m = ReadVer1Model(Folder(), "abc");
    ASSERT_EQ(m.NodeCount, 2);
    // Slot 0 holds 0 and the nodes start at index 1.
    EXPECT_EQ(m.NodeNo, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_DOUBLE_EQ(m.NodeX[2], 6.0);
}

TEST_F(Ver1Test, DamagedFilesStopWithMessageNamingFile)
{
    struct Case { const char* file; std::vector<std::string> lines; };
    // The cases are a record short of the count, a coordinate that is no number, a negative count
    // and an analysis code outside 0 to 2.
    for (const auto& c : std::vector<Case>{{"abcft001", {"2", "1,0,0,1,1,1"}},
                                            {"abcft001", {"1", "1,x,0,1,1,1"}},
                                            {"abcft003", {"-1"}},
                                            {"abcft010", {"7"}}}) {
        // The folder is emptied first, otherwise the damaged file of the case before could be the
        // one named.
        fs::remove_all(m_root / "old");
        fs::create_directories(m_root / "old");
        Put(c.file, c.lines);
        try {
            ReadVer1Model(Folder(), "abc");
            ADD_FAILURE() << c.file;
        } catch (const KorvelError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
        // The conversion must stop on the same damage with the same exception type, not write a
        // partial model.
        EXPECT_THROW(ConvertVer1Lines(Folder() + "abc"), KorvelError) << c.file;
    }
}

// Put is a protected member of the fixture, so a free function cannot call it. The test body can,
// and passes it in wrapped in a lambda.
void PutPortal(Ver1Test& t, const std::function<void(const std::string&, const std::vector<std::string>&)>& put)
{
    (void)t;
    put("abcft077", {"門型テスト"});
    put("abcft001", {"2", "1,0,0,1,1,1", "2,6,0,1,1,1"});
    put("abcft002", {"1", "1,1,2,0,0,1,0,0"});
    put("abcft003", {"1", "1,0,0.01,0.0002,0.0003,0.004,1,2100000,810000"});
    put("abcft004", {"1", "1", "2,1.5,0,0"});
}

TEST_F(Ver1Test, ConversionWritesGoldenModelFile)
{
    PutPortal(*this, [&](const std::string& n, const std::vector<std::string>& l) { Put(n, l); });
    fs::create_directories(m_root / "new.kor");
    std::string target = (m_root / "new.kor" / "abc.inp").string();
    auto result = ConvertVer1Model(Folder() + "abc", target, [](const std::string&) { return true; });
    EXPECT_EQ(result, ConvertResult::Written);
    std::string bytes = korvel::testsupport::ReadBytes(target);
    // The literals are UTF-8 and the model file is CP932, hence the conversion. In the section
    // record 0.01 becomes 100 and 0.004 becomes 40 (times 10^4), 0.0002 becomes 20000 and 0.0003
    // becomes 30000 (times 10^8), and 2100000 becomes 210. The 40 is written before the 30000, so
    // these two change places. The load record gets its load case, 1, in front.
    const std::string expected = textfile::Utf8ToCp932(
        "@TITL   %タイトル\r\n門型テスト\r\n\r\n"
        "@SUBT   %サブタイトル\r\nabc\r\n\r\n"
        "@NODE   %節点データ\r\n1,0,0,1,1,1\r\n2,6,0,1,1,1\r\n\r\n"
        "@ELEM   %要素データ\r\n1,1,2,0,0,1,0\r\n\r\n"
        "@SECT   %断面性能データ\r\n1,0,100,20000,40,30000,1,210,81,\r\n\r\n"
        "@PLOD   %節点荷重データ\r\n1,2,1.5,0,0\r\n\r\n"
        "@RIGD   %剛域データ\r\n\r\n"
        "@SPRG   %支点ばねデータ\r\n\r\n"
        "@DISP   %同一変形グループデータ\r\n\r\n"
        "@ALFA   %フレーム倍率データ\r\n\r\n"
        "@CONT   %コントロールデータ\r\n1,1,0\r\n\r\n"
        "@UNIT   %単位\r\n0,0,9.80665\r\n\r\n");
    EXPECT_EQ(bytes, expected);
    // The five files are those that PutPortal wrote.
    EXPECT_EQ(Names().size(), 5u);  // nothing written into the source folder
}

TEST_F(Ver1Test, SectionTypesAndGroupsConvert)
{
    Put("abcft003", {"2", "1,1,0.3,0.6,0,0.15,1,2100000,810000", "2,2,0.1,0.2,0.003,0.004,1,0,0"});
    // Read as code 2, one group, three members and the nodes 5, 6 and 7. This gives the group line
    // "1,5,6,7" and the kind 3 in the control line.
    Put("abcft010", {"2,1,3,5,6,7"});
    auto lines = ConvertVer1Lines(Folder() + "abc");
    // Returns the line after a header. The lambda refers to lines, so it sees the new content
    // after the later reassignment. A missing header also gives an empty string, but the check
    // inside reports it.
    auto at = [&](const std::string& header) {
        auto it = std::find(lines.begin(), lines.end(), header);
        EXPECT_NE(it, lines.end()) << header;
        return it == lines.end() ? std::string() : *(it + 1);
    };
    // The scale depends on the section type. In type 1, 0.3 and 0.6 become 30 and 60, and 0.15
    // becomes 1500 and moves one place forward.
    EXPECT_EQ(at("@SECT   %断面性能データ"), "1,1,30,60,1500,0,1,210,81,");
    // In type 2 the four dimensions are all multiplied by 1000 and keep their order: 0.1 becomes
    // 100 and 0.003 becomes 3.
    EXPECT_EQ(*(std::find(lines.begin(), lines.end(), "@SECT   %断面性能データ") + 2), "2,2,100,200,3,4,1,0,0,");
    EXPECT_EQ(at("@DISP   %同一変形グループデータ"), "1,5,6,7");
    EXPECT_EQ(at("@CONT   %コントロールデータ"), "3,1,0");
    Put("abcft010", {"1,1,3,5,6,7"});
    // Counted from the end: an empty line, the unit values, the unit header, an empty line, and
    // fifth the control values.
    EXPECT_EQ(ConvertVer1Lines(Folder() + "abc")[ConvertVer1Lines(Folder() + "abc").size() - 5], "2,1,0");
    Put("abcft010", {"0"});
    lines = ConvertVer1Lines(Folder() + "abc");
    EXPECT_EQ(at("@DISP   %同一変形グループデータ"), "");
    EXPECT_EQ(at("@CONT   %コントロールデータ"), "1,1,0");
}

TEST_F(Ver1Test, CaseBlocksUseLoadCaseCountOfNodalLoads)
{
    // Two load cases: the first has no loads, the second has one on node 3, so its record starts
    // with case 2.
    Put("abcft004", {"2", "0", "1", "3,1,2,3"});
    // This file has no count of load cases in front. It starts with the loads of case 1, and the 2
    // from abcft004 tells how many blocks follow.
    Put("abcft005", {"1", "4,1,2,3,4,5", "0"});
    auto lines = ConvertVer1Lines(Folder() + "abc");
    auto plod = std::find(lines.begin(), lines.end(), "@PLOD   %節点荷重データ");
    // ASSERT, because the next line reads behind the iterator and must not do so at the end.
    ASSERT_NE(plod, lines.end());
    EXPECT_EQ(*(plod + 1), "2,3,1,2,3");
    auto elod = std::find(lines.begin(), lines.end(), "@ELOD   %部材荷重データ");
    ASSERT_NE(elod, lines.end());
    EXPECT_EQ(*(elod + 1), "1,4,1,2,3,4,5");
    // The empty line right after the one record shows that the empty second case writes nothing.
    EXPECT_EQ(*(elod + 2), "");
    // These sections are left out entirely when there is nothing to write, unlike the groups
    // section, whose header stays without records.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "@CLOD   %ＣＭＱ荷重データ"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "@TITL   %タイトル"), lines.end());
}

TEST(Ver1Names, ModelNameFromPath)
{
    // The last part of the path loses its ending and is cut to three characters, so "project.kor"
    // gives "pro". Blanks around the path are dropped, and backslashes separate parts like
    // slashes.
    for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
             {"/old/abc", "abc"}, {"/old/project.kor", "pro"}, {"  /old/ab.kor ", "ab"}, {"   ", ""},
             {"C:\\old\\abc", "abc"}}) {
        EXPECT_EQ(ModelNameFromPath(path), name) << path;
    }
}

TEST_F(Ver1Test, TargetChecksAndFolderQuestion)
{
    Put("abcft077", {"門型テスト"});
    auto yes = [](const std::string&) { return true; };
    // Refused are an empty target, a folder without a file name, and a file with another ending
    // than .inp.
    for (const std::string& bad : {std::string(""), Folder(), (m_root / "x.txt").string()}) {
        EXPECT_THROW(ConvertVer1Model(Folder() + "abc", bad, yes), KorvelError) << bad;
    }
    std::string asked;
    std::string target = (m_root / "new.kor" / "abc.inp").string();
    // Keeps the text of the question, so that it can be compared, and declines.
    auto no = [&](const std::string& q) { asked = q; return false; };
    EXPECT_EQ(ConvertVer1Model(Folder() + "abc", target, no), ConvertResult::Declined);
    EXPECT_EQ(asked, FolderQuestion((m_root / "new.kor").string()));
    // After a refusal the folder must not exist; the next call gets a yes and creates it together
    // with the file.
    EXPECT_FALSE(fs::exists(m_root / "new.kor"));
    EXPECT_EQ(ConvertVer1Model(Folder() + "abc", target, yes), ConvertResult::Written);
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(Ver1Test, DamagedSourceLeavesExistingTargetByteIdentical)
{
    Put("abcft001", {"3", "1,0,0,1,1,1"});
    std::string target = (m_root / "abc.inp").string();
    { std::ofstream(target, std::ios::binary) << "old bytes\r\n"; }
    // The question is answered with yes, so what stops the conversion is the source, which
    // announces three nodes and holds one. The source has to be read before the target is opened,
    // since opening it for writing would already empty it.
    EXPECT_THROW(ConvertVer1Model(Folder() + "abc", target, [](const std::string&) { return true; }), KorvelError);
    EXPECT_EQ(korvel::testsupport::ReadBytes(target), "old bytes\r\n");
}

}  // namespace

#include "project/ver1_summary.h"

namespace {

TEST_F(Ver1Test, SummaryStartsWithHeadingAndShowsFreeNodes)
{
    std::vector<std::string> nodes{"12"};
    // Gives records such as "12,12,0,1,1,1": number, x, y and three flags.
    for (int i = 1; i <= 12; ++i) nodes.push_back(std::to_string(i) + "," + std::to_string(i) + ",0,1,1,1");
    Put("abcft001", nodes);
    Put("abcft077", {"門型テスト"});
    auto s = korvel::project::ReadVer1Summary(Folder(), "old", "abc");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this heading.
    EXPECT_EQ(s.Info.rfind("old\r\n門型テスト\r\n", 0), 0u) << s.Info;
    EXPECT_NE(s.Info.find("平面解析\r\n同一変形なし"), std::string::npos);
    EXPECT_NE(s.Detail.find("材端ばね : \r\n"), std::string::npos) << s.Detail;
    EXPECT_EQ(s.Detail.rfind("節点     : 12\r\n", 0), 0u);
    ASSERT_EQ(s.Thumbnail.NodeCount, 12);
    // The flags 1,1,1 of the file come out as "000": a 1 in the old format means free, while a 1
    // in Code means fixed.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(s.Thumbnail.Nodes[i].Code, "000");
    EXPECT_DOUBLE_EQ(s.Thumbnail.Nodes[12].XY[1], 12.0);
    // The path is the prefix without an ending, the form that the conversion takes as its source.
    EXPECT_EQ(s.ModelPath, Folder() + "abc");
    EXPECT_EQ(Names(), (std::set<std::string>{"abcft001", "abcft077"}));
}

}  // namespace

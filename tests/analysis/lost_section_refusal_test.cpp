// A model whose steel section stands in the table file after the row that
// ends the table is not analysed with the values of its dimensions instead:
// the input check names the section and where it stands, and the analysis
// refuses the model until the table is mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/input/reader.h"
#include "core/sections/steel_tables.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace lost_section_refusal_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

// The shipped tables in the settings folder, H.CSV with the first cell of its
// line 13 cleared when `cleared`.
void Tables(const std::filesystem::path& settings, bool cleared)
{
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(KORVEL_SOURCE_DIR) / "programdata";
    for (const char* folder : {"鋼材TABLE", "木材TABLE"}) {
        fs::create_directories(settings / folder);
        for (const auto& entry : fs::directory_iterator(shipped / folder))
            fs::copy_file(entry.path(), settings / folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    if (!cleared) return;
    std::vector<std::string> lines = textfile::ReadLines(settings / "鋼材TABLE" / "H.CSV");
    lines.at(12) = lines.at(12).substr(lines.at(12).find(','));
    textfile::WriteLines(settings / "鋼材TABLE" / "H.CSV", lines);
}

// A propped cantilever of 6 m of the H shape 588x300x12x20 (line 21 of the
// shipped H table) under 1 t at mid-span.
std::vector<std::string> Beam()
{
    return {"@CONT", "1,1,0,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,3,0,0,0,0", "3,6,0,0,1,0",
            "@ELEM", "1,1,2,0,0,1", "2,2,3,0,0,1", "@SECT", "1,2,588,300,12,20,1,2100,810", "@PLOD", "1,2,0,-1,0"};
}

class LostSection : public ::testing::Test {
protected:
    LostSection() { core::ClearSectionTables(); }
    ~LostSection() override { core::ClearSectionTables(); }
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
    analysis::AnalysisRun run;
};

TEST_F(LostSection, TheCheckNamesTheSectionAndTheAnalysisRefusesTheModel)
{
    Tables(env.settings, true);
    port.Queue(ui::Answer::Ok);  // the notice of the table
    core::LoadSectionTables();
    ASSERT_EQ(port.messages.size(), 1u);
    const std::string model = env.UseModelLines(Beam()).string();

    const AnalysisInputResult r = ReadAnalysisInput(model, false);
    ASSERT_EQ(r.Problems.size(), 1u);
    EXPECT_EQ(r.Problems[0].Kind, InputProblemKind::SectionDimension);
    EXPECT_EQ(r.Problems[0].Message,
              "断面性能データ　　　： 断面番号＝1　　H-588x300x12x20 は 鋼材TABLE/H.CSV の 21 行目にありますが、"
              "13 行目で表が終わっているため断面表に読み込まれていません。断面表を直してください　　単位＝mm　　"
              "1,2,588,300,12,20,1,2100,810");

    port.messages.clear();
    port.Queue(ui::Answer::Ok);
    EXPECT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text.rfind(RefusedModelText, 0), 0u);
    EXPECT_NE(port.messages[0].text.find("H.CSV の 21 行目にありますが"), std::string::npos) << port.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(env.ResultFolder() / "FT021"));

    // mended, the table gives the section its values and the model is analysed
    Tables(env.settings, false);
    core::ClearSectionTables();
    port.messages.clear();
    core::LoadSectionTables();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(ReadAnalysisInput(model, false).Problems.empty());
    EXPECT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
}

// The beam's own line damaged as the tables were: split just before
// its first comma or inside its first cell, its first cell cleared or 0, its
// last value lost after the comma. The table reads every other row, and the
// model is refused naming line 21, never analysed with the formula's values
// of 588x300x12x20 (its area 0.8 % and Ix 1.0 % below the table's).
TEST_F(LostSection, ABeamWhoseOwnTableLineIsDamagedIsRefusedNamingTheLine)
{
    namespace fs = std::filesystem;
    const std::string line21 = "588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,600.6";
    const struct {
        const char* what;
        std::vector<std::string> lines;  // in place of line 21
    } cases[] = {
        {"split before the first comma", {"588", line21.substr(3)}},
        {"split inside the first cell", {"58", line21.substr(2)}},
        {"first cell cleared", {line21.substr(3)}},
        {"first cell 0", {"0" + line21.substr(3)}},
        {"last value lost after its comma", {line21.substr(0, line21.rfind(',') + 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tables(env.settings, false);
        std::vector<std::string> lines = textfile::ReadLines(env.settings / "鋼材TABLE" / "H.CSV");
        ASSERT_EQ(lines.at(20), line21);
        lines.erase(lines.begin() + 20);
        lines.insert(lines.begin() + 20, c.lines.begin(), c.lines.end());
        textfile::WriteLines(env.settings / "鋼材TABLE" / "H.CSV", lines);
        core::ClearSectionTables();
        port.messages.clear();
        port.Queue(ui::Answer::Ok);  // the notice of the table
        core::LoadSectionTables();
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_NE(port.messages[0].text.find("H.CSV "), std::string::npos);
        EXPECT_NE(port.messages[0].text.find(" 21 行目"), std::string::npos) << port.messages[0].text;
        const std::string model = env.UseModelLines(Beam()).string();
        const AnalysisInputResult r = ReadAnalysisInput(model, false);
        ASSERT_EQ(r.Problems.size(), 1u);
        EXPECT_NE(r.Problems[0].Message.find("H-588x300x12x20 は 鋼材TABLE/H.CSV の 21 行目"), std::string::npos)
            << r.Problems[0].Message;
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        EXPECT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text.rfind(RefusedModelText, 0), 0u);
        EXPECT_FALSE(fs::exists(env.ResultFolder() / "FT021"));
    }
}

}  // namespace

}  // namespace lost_section_refusal_test

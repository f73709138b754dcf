// An analysis takes the section tables' rows as their files hold them when it
// starts, whatever an earlier open, preview or list left loaded, and its
// results are vouched for only while the tables are as it read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "core/modelfile.h"
#include "core/result_set.h"
#include "core/sections/steel_tables.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace driver_tables_test {

using namespace korvel;
using namespace korvel::analysis::testing;
namespace fs = std::filesystem;

// The shipped tables in the settings folder.
void ShippedTables(const fs::path& settings)
{
    const fs::path shipped = fs::path(KORVEL_SOURCE_DIR) / "programdata";
    for (const char* folder : {"鋼材TABLE", "木材TABLE"}) {
        fs::create_directories(settings / folder);
        for (const auto& entry : fs::directory_iterator(shipped / folder))
            fs::copy_file(entry.path(), settings / folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
}

// Line 21 of H.CSV (H-588x300x12x20) with its Ix (cm⁴) as given, in the
// settings folder's table or in the file given.
void SetBeamIxIn(const fs::path& file, const std::string& ix)
{
    std::vector<std::string> lines = textfile::ReadLines(file);
    ASSERT_EQ(lines.at(20).rfind("588,300,12,20,13,187.2,", 0), 0u) << lines.at(20);
    lines.at(20) = "588,300,12,20,13,187.2," + ix + ",9009,24.71,6.937,3889,600.6";
    textfile::WriteLines(file, lines);
}

void SetBeamIx(const fs::path& settings, const std::string& ix) { SetBeamIxIn(settings / "鋼材TABLE" / "H.CSV", ix); }

// A propped cantilever of 6 m of that H shape under 1 t at mid-span.
std::vector<std::string> Beam()
{
    return {"@CONT", "1,1,0,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,3,0,0,0,0", "3,6,0,0,1,0",
            "@ELEM", "1,1,2,0,0,1", "2,2,3,0,0,1", "@SECT", "1,2,588,300,12,20,1,2100,810", "@PLOD", "1,2,0,-1,0"};
}

class DriverTables : public ::testing::Test {
protected:
    DriverTables()
    {
        port.Queue(ui::Answer::Ok, 100);
        ShippedTables(env.settings);
        // The model as the program holds it: its work files, and the model
        // file written from them.
        env.UseModelLines(Beam());
        EXPECT_TRUE(core::ReadModelFile(core::ProjectFolder, core::ModelFile));
        core::WriteModelFile(false);
    }
    ~DriverTables() override { core::ClearSectionTables(); }

    std::string Displacements() const { return ReadBytes(env.ResultFolder() / "FT021"); }

    // The results of an analysis started with no table loaded.
    std::string FreshDisplacements()
    {
        core::ClearSectionTables();
        EXPECT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1);
        return Displacements();
    }

    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
};

TEST_F(DriverTables, AnEditOfAUsedRowAfterTheTablesWereLoadedIsSolvedWithTheEditedRow)
{
    core::LoadSectionTables();  // a preview, an open or a list loaded them
    SetBeamIx(env.settings, "343200");
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1);
    const std::string solved = Displacements();
    EXPECT_TRUE(core::ResultsAreCurrent());
    EXPECT_EQ(solved, FreshDisplacements());

    // Back to the shipped row: the next analysis takes it again.
    SetBeamIx(env.settings, "114400");
    EXPECT_FALSE(core::ResultsAreCurrent());
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1);
    EXPECT_NE(Displacements(), solved);
    EXPECT_TRUE(core::ResultsAreCurrent());
}

TEST_F(DriverTables, AnEditDuringTheAnalysisLeavesItsResultsWithheld)
{
    // The row is edited once the analysis has read the tables, before its
    // results are written.
    bool edited = false;
    core::testing::SetFileStepHook([&](const std::string&, const std::string&) {
        if (edited) return;
        edited = true;
        SetBeamIx(env.settings, "343200");
    });
    const int result = analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead);
    core::testing::SetFileStepHook({});
    ASSERT_EQ(result, -1);
    ASSERT_TRUE(edited);
    EXPECT_FALSE(core::ResultsAreCurrent());
    // Analysed again, the results are those of the edited row.
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1);
    EXPECT_TRUE(core::ResultsAreCurrent());
    const std::string solved = Displacements();
    EXPECT_EQ(solved, FreshDisplacements());
}

// An office keeps one set of tables and links H.CSV into the settings folder:
// the results are sealed with the bytes of the file the link leads to, which
// the loaders read, so that an edit of that file withholds them.
TEST_F(DriverTables, ATableReachedThroughALinkIsSealedWithTheFileItLeadsTo)
{
    const fs::path shared = env.root / "shared" / "H.CSV";
    const fs::path table = env.settings / "鋼材TABLE" / "H.CSV";
    fs::create_directories(shared.parent_path());
    fs::rename(table, shared);
    fs::create_symlink(shared, table);

    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1);
    EXPECT_TRUE(core::ResultsAreCurrent());
    const std::vector<std::string> stamp =
        textfile::ReadLines(env.ResultFolder() / core::ResultStampFileName);
    const auto line = std::find_if(stamp.begin(), stamp.end(),
                                   [](const std::string& l) { return l.rfind("TABLE 鋼材TABLE/H.CSV ", 0) == 0; });
    ASSERT_NE(line, stamp.end());
    EXPECT_NE(*line, "TABLE 鋼材TABLE/H.CSV -");
    const std::string solved = Displacements();

    // H-588's Ix edited in the shared copy: the results go, and the next
    // analysis takes the edited row.
    SetBeamIxIn(shared, "343200");
    EXPECT_FALSE(core::ResultsAreCurrent());
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1);
    EXPECT_TRUE(core::ResultsAreCurrent());
    EXPECT_NE(Displacements(), solved);
    EXPECT_EQ(Displacements(), FreshDisplacements());
    // The link pointed at another copy withholds them as well.
    const fs::path other = env.root / "other" / "H.CSV";
    fs::create_directories(other.parent_path());
    fs::copy_file(shared, other);
    SetBeamIxIn(other, "114400");
    fs::remove(table);
    fs::create_symlink(other, table);
    EXPECT_FALSE(core::ResultsAreCurrent());
}

}  // namespace driver_tables_test

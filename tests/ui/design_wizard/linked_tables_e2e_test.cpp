// Timber tables kept as one shared copy that the settings folder links to, as
// an office keeping one set of tables does: the analysis and the timber
// listing are sealed with the files the links lead to, so that an edit of a
// shared file withholds what was made with its old rows.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <deque>
#include <string>
#include <vector>

#include "core/result_set.h"
#include "platform/qt/flex_grid.h"
#include "platform/textfile.h"
#include "ui/design/timber/DesCndnWood.h"
#include "ui/design/timber/DesListWood.h"
#include "ui/design_wizard/design_wizard_fixture.h"
#include "ui/design_wizard/mixed_frame.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace linked_tables_test {
namespace {

using namespace korvel;
using namespace korvel::test::design_e2e;
using korvel::platform::FlexGrid;

// Replaces `from` by `to` in the rows of the table file that begin with
// `row` (the file itself, not through a link: the shared copy).
void EditRow(const fs::path& file, const std::string& row, const std::string& from, const std::string& to)
{
    std::vector<std::string> lines = textfile::ReadLines(file);
    bool edited = false;
    for (std::string& line : lines) {
        if (line.rfind(row, 0) != 0) continue;
        const std::size_t at = line.find(from);
        ASSERT_NE(at, std::string::npos) << line;
        line.replace(at, from.size(), to);
        edited = true;
    }
    ASSERT_TRUE(edited) << row;
    textfile::WriteLines(file, lines);
}

class LinkedTables : public DesignWizardEndToEnd {
protected:
    // 材種.CSV and 断面.CSV moved to a shared folder and linked from the
    // settings folder, then the model analysed again.
    void SetUp() override
    {
        DesignWizardEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        for (const char* name : {"材種.CSV", "断面.CSV"}) {
            const fs::path table = fs::path(core::SettingsFolder) / "木材TABLE" / name;
            fs::create_directories(Shared());
            fs::rename(table, Shared() / name);
            fs::create_symlink(Shared() / name, table);
        }
        m_window->mnuAnalysisStatic_Click(1);
        ASSERT_TRUE(core::ResultsAreCurrent()) << MessageTexts();
    }

    fs::path Shared() const { return m_root / "shared"; }

    static std::vector<std::string> StampLines(const fs::path& stamp)
    {
        std::vector<std::string> tables;
        for (const std::string& line : textfile::ReadLines(stamp))
            if (line.rfind("TABLE ", 0) == 0) tables.push_back(line);
        return tables;
    }

    // The timber run through the wizard; the judgements of the truss.
    std::vector<std::string> RunTimber(bool run)
    {
        std::vector<std::string> judged;
        std::deque<Click> script{{"DesCndnWood", "次へ", [](QWidget* w) {
                                      auto* dialog = qobject_cast<design::timber::DesCndnWood*>(w);
                                      ASSERT_NE(dialog, nullptr);
                                      TypeIntoCell(*dialog->Grid1, 1, 1, "1");
                                      TypeIntoCell(*dialog->Grid1, 1, 2, "1");
                                  }}};
        if (run) script.push_back({"DesListWood", "計算実行"});
        script.push_back({"DesListWood", "終了", [&](QWidget* w) {
                              FlexGrid& grid = *qobject_cast<design::timber::DesListWood*>(w)->Grid1;
                              for (int r = 1; r < grid.Rows(); ++r) judged.push_back(grid.TextMatrix(r, 3).toStdString());
                          }});
        Run([&] { m_window->mnuDesignWood_Click(); }, script);
        return judged;
    }
};

TEST_F(LinkedTables, AnEditOfTheSharedTimberSectionsWithholdsTheResults)
{
    for (const std::string& line : StampLines(fs::path(core::ResultFolderPath()) / core::ResultStampFileName))
        EXPECT_NE(line.back(), '-') << line;
    EditRow(Shared() / "断面.CSV", "208,", ",19.73,", ",29.73,");
    EXPECT_FALSE(core::ResultsAreCurrent());
}

TEST_F(LinkedTables, AnEditOfTheSharedTimberGradesWithholdsTheTimberListing)
{
    const std::vector<std::string> judged = RunTimber(true);
    ASSERT_EQ(judged.size(), 5u);
    ASSERT_NE(judged[3], "");
    const fs::path listing = fs::path(core::ResultFolderPath()) / "DSNW";
    const std::vector<std::string> sealed = StampLines(listing.string() + core::ListingTablesSuffix);
    EXPECT_FALSE(sealed.empty());
    for (const std::string& line : sealed) EXPECT_NE(line.back(), '-') << line;
    EXPECT_TRUE(core::DesignListingCurrent(listing.string()));

    // Fb of S･P･F 1級 halved in the shared copy.
    EditRow(Shared() / "材種.CSV", "S･P･F 1級,", ",22.2,", ",11.1,");
    EXPECT_FALSE(core::DesignListingCurrent(listing.string()));
    EXPECT_EQ(RunTimber(false), std::vector<std::string>(5, ""));
}

}  // namespace
}  // namespace linked_tables_test

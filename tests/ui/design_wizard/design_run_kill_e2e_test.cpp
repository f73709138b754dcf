// A design run killed at any moment: the list's own run, started from its
// 計算実行 on a frame of RC columns, a steel girder and a timber truss, runs in
// a child process that is killed at each step of its writes into the result
// folder and at moments swept through the whole run. The next start then
// finds, in the result folder and in the work folder it fills from it, the
// conditions, member data, listing, stamp and ratios of the run before or of
// the killed run, whole, never a part of each; and the list shows the ratio
// its listing states.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "core/modelfile.h"
#include "core/result_set.h"
#include "design/rc/rc_member_rows.h"
#include "design/steel/member_rows.h"
#include "platform/file_set.h"
#include "platform/qt/flex_grid.h"
#include "results/viewer_text.h"
#include "support/file_bytes.h"
#include "support/killed_runs.h"
#include "ui/design/rc/DesListRC.h"
#include "ui/design/steel/DesListS.h"
#include "ui/design_wizard/design_wizard_fixture.h"
#include "ui/design_wizard/mixed_frame.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace design_run_kill_test {
namespace {

using namespace korvel;
using namespace korvel::test::design_e2e;
using korvel::platform::FlexGrid;
using testsupport::Files;
using testsupport::KillSweep;
using testsupport::ReadBytes;
using testsupport::TakeAllFiles;
using testsupport::TakeFiles;

const std::vector<std::string> SteelSet = {"DSN.S1", "DSN.S2", "DSN.S3", "DSNS", "DSNS.TABLES", "SIG_S"};
const std::vector<std::string> RcSet = {"DSN.RC1", "DSN.RC2", "DSN.RC3", "DSNRC", "DSNRC.TABLES", "SIG_RC"};

class KilledDesignRuns : public DesignWizardEndToEnd {
protected:
    void WriteModel(const fs::path& file) override { textfile::WriteLines(file, MixedModelLines); }

    fs::path Work() const { return fs::path(core::AnalysisWorkFolder); }
    fs::path Results() const { return fs::path(core::DataRoot) / "設計.kor" / "frame.ANA"; }

    // What the next start finds: the work folder emptied as the program
    // starts, the model opened (its result folder into the work folder).
    void NextStart()
    {
        core::ClearAnalysisWorkFolder();
        ASSERT_TRUE(core::ReadModelFile("設計.kor/", "frame.inp"));
        core::RestoreAnalysisResults();
    }

    // The list's own run (as 計算実行 calls it, the rows already written)
    // killed at every moment; the set of files `names` checked at the next
    // start.
    KillSweep KillAtEveryMoment(const std::function<bool()>& run, const std::vector<std::string>& names)
    {
        return testsupport::KillAtEveryMoment(run, Results(), Work(), names, [this] { NextStart(); });
    }

};

// The steel run: F 235 designed first, then a run with F 325 killed. The
// last kill falls between the renames of the listing and of the ratios, where
// the result folder itself holds the new listing beside the old ratios: the
// next start shows the new run's ratio beside its listing.
TEST_F(KilledDesignRuns, ASteelRunKilledAtAnyMomentLeavesOneRunsWholeSet)
{
    SteelConditions();
    std::string firstRatio;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行"},
         {"DesListS", "終了", [&](QWidget* list) {
              firstRatio = list->findChild<FlexGrid*>()->TextMatrix(3, steel::ColRatio).toStdString();
          }}});
    ASSERT_FALSE(firstRatio.empty()) << MessageTexts();
    const Files first = TakeFiles(Results(), SteelSet);

    KillSweep sweep;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行",
          [&](QWidget* w) {
              auto* list = qobject_cast<design::steel::forms::DesListS*>(w);
              ASSERT_NE(list, nullptr);
              TypeIntoCell(*list->findChild<FlexGrid*>(), 3, steel::ColF, "325");
              const std::function<bool()> run = list->RunDesign;
              list->RunDesign = [&, run] {
                  sweep = KillAtEveryMoment(run, SteelSet);
                  // Killed between the listing and the ratios.
                  const Files work = TakeAllFiles(Work());
                  const pid_t child = ::fork();
                  if (child == 0) {
                      fileset::testing::SetStepHook([](const std::string& what, const std::string& path) {
                          if (what == "set-rename" && fs::path(path).filename() == "SIG_S") ::raise(SIGKILL);
                      });
                      run();
                      ::_exit(0);
                  }
                  int status = 0;
                  ::waitpid(child, &status, 0);
                  EXPECT_TRUE(WIFSIGNALED(status));
                  testsupport::PutFiles(Work(), work, true);
                  return false;
              };
          }},
         {"DesListS", "終了"}});
    EXPECT_EQ(sweep.mixed, 0);
    EXPECT_GT(sweep.before, 0);
    EXPECT_GT(sweep.killedRun, 0);
    EXPECT_GE(sweep.steps, 14);
    std::cout << "steel: " << sweep.moments << " kills, " << sweep.before << " left the run before, "
              << sweep.killedRun << " the killed run, " << sweep.mixed << " mixed\n";

    // The next start: the killed run's listing and its ratio, and the rows it
    // designed.
    NextStart();
    const Files found = TakeFiles(Results(), SteelSet);
    EXPECT_NE(found, first);
    EXPECT_EQ(found, sweep.after);
    EXPECT_EQ(TakeFiles(Work(), SteelSet), sweep.after);
    std::string ratio, f;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "終了", [&](QWidget* list) {
              ratio = list->findChild<FlexGrid*>()->TextMatrix(3, steel::ColRatio).toStdString();
              f = list->findChild<FlexGrid*>()->TextMatrix(3, steel::ColF).toStdString();
          }}});
    EXPECT_EQ(f, "325");
    EXPECT_FALSE(ratio.empty());
    EXPECT_LT(std::stod(ratio), std::stod(firstRatio));
    const results::ViewerListing listing = results::ViewerListingFor(3);
    ASSERT_FALSE(listing.File.empty());
    EXPECT_EQ(ReadBytes(listing.File), *found.at("DSNS"));
}

// The RC run: J フェース長 0 designed first, then a run with 0.5 killed.
TEST_F(KilledDesignRuns, AnRcRunKilledAtAnyMomentLeavesOneRunsWholeSet)
{
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "計算実行"}, {"DesListRC", "終了"}});
    ASSERT_TRUE(fs::exists(Results() / "DSNRC")) << MessageTexts();

    KillSweep sweep;
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"},
         {"DesCndnRC", "次へ"},
         {"DesListRC", "計算実行",
          [&](QWidget* w) {
              auto* list = qobject_cast<design::rc::forms::DesListRC*>(w);
              ASSERT_NE(list, nullptr);
              TypeIntoCell(*list->findChild<FlexGrid*>(), 1, design::rc::RcColFaceJ, "0.5");
              const std::function<bool()> run = list->RunDesign;
              list->RunDesign = [&, run] {
                  sweep = KillAtEveryMoment(run, RcSet);
                  return run();
              };
          }},
         {"DesListRC", "終了"}});
    EXPECT_EQ(sweep.mixed, 0);
    EXPECT_GT(sweep.before, 0);
    EXPECT_GT(sweep.killedRun, 0);
    EXPECT_GE(sweep.steps, 14);
    std::cout << "RC: " << sweep.moments << " kills, " << sweep.before << " left the run before, "
              << sweep.killedRun << " the killed run, " << sweep.mixed << " mixed\n";
}

}  // namespace
}  // namespace design_run_kill_test

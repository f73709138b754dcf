// Start-up of the main window: the settings-folder tree, its seeds and the
// table notices, the emptied work folders, the refused close box.
#include <QAction>
#include <QMenu>

#include "core/paths.h"
#include "core/view_data.h"
#include "main_window_fixture.h"

using namespace korvel;
using namespace korvel::test;

// Settings() yields a path without a closing slash, while the core folder strings end in one, so
// the comparisons append it. Code that joins a file name directly to these strings relies on that
// slash.
TEST_F(MainWindowTest, FirstStartBuildsTheTreeAndSeedsItWithoutANotice)
{
    ASSERT_TRUE(StartWindow());
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(core::SettingsFolder, Settings().string() + "/");
    EXPECT_TRUE(fs::is_directory(Documents() / "Brindlewerk"));
    for (const char* folder : {"WK", "AN", "DATA"}) EXPECT_TRUE(fs::is_directory(Settings() / folder)) << folder;
    EXPECT_EQ(ReadBytes(Settings() / "DATA" / "例題－１.kor" / "GRID.inp"), "grid\r\n");
    // Each table's expected content carries its own file name, so two tables copied under each
    // other's names would fail here, not just a missing one.
    for (const char* name : SteelTableNames)
        EXPECT_EQ(ReadBytes(Settings() / "鋼材TABLE" / name), std::string("steel ") + name);
    for (const char* name : TimberTableNames)
        EXPECT_EQ(ReadBytes(Settings() / "木材TABLE" / name), std::string("timber ") + name);
    EXPECT_EQ(core::DefaultDataRoot, Settings().string() + "/DATA/");
    EXPECT_EQ(core::WorkFolder, Settings().string() + "/WK/");
    EXPECT_EQ(core::AnalysisWorkFolder, Settings().string() + "/AN/");
    // No project has been opened yet, so the current data root must still equal the default one.
    EXPECT_EQ(core::DataRoot, core::DefaultDataRoot);
}

TEST_F(MainWindowTest, ADeletedSteelTableIsAnnouncedOnceAndRestoredIdentical)
{
    ASSERT_TRUE(StartWindow());
    // Dropping the window ends the first run but leaves the settings tree on disk, so the next
    // StartWindow() meets a tree that is complete except for the one file removed below.
    m_window.reset();
    fs::remove(Settings() / "鋼材TABLE" / "PIPE.CSV");
    m_port.Queue(ui::Answer::Ok);
    ASSERT_TRUE(StartWindow());
    // This is an ASSERT because the next line indexes messages[0], which would be out of range on
    // an empty list. A count of exactly one also shows that the first start raised no notice and
    // that the tables still in place are not announced.
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "PIPE.CSVが鋼材テーブルにありませんので、複写します");
    // The restored file is compared with the program folder's copy rather than with a literal, so
    // the check covers the copying itself byte for byte.
    EXPECT_EQ(ReadBytes(Settings() / "鋼材TABLE" / "PIPE.CSV"), ReadBytes(Program() / "鋼材TABLE" / "PIPE.CSV"));
}

// Follows the same steps as the steel case, but the notice must name the timber table, and the
// file name is itself Japanese, so it has to survive both the path handling and the message text.
TEST_F(MainWindowTest, ADeletedTimberTableIsAnnouncedWithTheTimberNotice)
{
    ASSERT_TRUE(StartWindow());
    m_window.reset();
    fs::remove(Settings() / "木材TABLE" / "断面.CSV");
    m_port.Queue(ui::Answer::Ok);
    ASSERT_TRUE(StartWindow());
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "断面.CSVが木材テーブルにありませんので、複写します");
    EXPECT_TRUE(fs::exists(Settings() / "木材TABLE" / "断面.CSV"));
}

TEST_F(MainWindowTest, ATableFileUnderAnotherLetterCaseCountsAsPresent)
{
    ASSERT_TRUE(StartWindow());
    m_window.reset();
    // After the rename no entry is spelled PIPE.CSV, so a lookup by exact name would miss it,
    // raise the notice and copy a second file beside pipe.csv. No answer is queued because no
    // message is expected.
    fs::rename(Settings() / "鋼材TABLE" / "PIPE.CSV", Settings() / "鋼材TABLE" / "pipe.csv");
    ASSERT_TRUE(StartWindow());
    EXPECT_TRUE(m_port.messages.empty());
    // Holds only where file names are case-sensitive; elsewhere the old spelling would still find
    // pipe.csv.
    EXPECT_FALSE(fs::exists(Settings() / "鋼材TABLE" / "PIPE.CSV"));
}

TEST_F(MainWindowTest, AnEditedModelInTheDataRootIsNeverReplaced)
{
    ASSERT_TRUE(StartWindow());
    m_window.reset();
    const fs::path data = Settings() / "DATA";
    // Three kinds of file are prepared: a seeded example that was edited, a note in a shared
    // folder, and a project that belongs to the user alone.
    WriteFile(data / "例題－１.kor" / "GRID.inp", "edited grid");
    WriteFile(data / "共通" / "説明.txt", "edited note");
    WriteFile(data / "自分.kor" / "A.inp", "mine");
    ASSERT_TRUE(StartWindow());
    EXPECT_EQ(ReadBytes(data / "例題－１.kor" / "GRID.inp"), "edited grid");

    // The example project deleted: it comes back, while the user's files,
    // also one that the seed tree holds under the same path, stay as they are.
    m_window.reset();
    // The whole project folder has to go, because the start above has just shown that an existing
    // GRID.inp keeps its edit. Getting "grid\r\n" back instead of "edited grid" proves the file
    // came from the seed.
    fs::remove_all(data / "例題－１.kor");
    ASSERT_TRUE(StartWindow());
    EXPECT_EQ(ReadBytes(data / "例題－１.kor" / "GRID.inp"), "grid\r\n");
    EXPECT_EQ(ReadBytes(data / "共通" / "説明.txt"), "edited note");
    EXPECT_EQ(ReadBytes(data / "自分.kor" / "A.inp"), "mine");
}

TEST_F(MainWindowTest, LeftoverWorkFilesAndTheBatchPrintFileAreDeletedAtStart)
{
    // The leftovers are planted before any window exists, so their disappearance is the work of
    // the start and not of an earlier window closing.
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n");
    WriteFile(Settings() / "WK" / "AllPrnSet.txt", "x");
    WriteFile(Settings() / "AN" / "FT031", "1\r\n");
    ASSERT_TRUE(StartWindow());
    EXPECT_FALSE(fs::exists(Settings() / "WK" / "NODE"));
    EXPECT_FALSE(fs::exists(Settings() / "WK" / "AllPrnSet.txt"));
    EXPECT_TRUE(FolderIsEmpty(Settings() / "AN"));
    // The new, empty model's unit card is all that the work folder holds.
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "UNIT"), "1,1,9.80665,0\r\n");
    // With 0 here, leaving the model raises no save question; the conversion command's test sets
    // -1 to provoke one.
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_EQ(core::DrawFlags, -1);
}

TEST_F(MainWindowTest, StartUpShowsOnlyFileTablesAndHelpMenus)
{
    ASSERT_TRUE(StartWindow());
    const std::vector<std::pair<const char*, bool>> expected = {
        {"mnuFile", true},       {"mnuEdit", false},       {"mnuData", false},
        {"mnuAnalysis", false},  {"mnuDesign", false},     {"mnuView", false},
        {"mnuKozaiTable", true}, {"mnuMokuzaiTable", true}, {"mnuWindow", false},
        {"mnuHelp", true}};
    // QAction::isVisible() reports the action's own flag, so the menus can be checked although the
    // window is never shown. The streamed name tells which entry of the table failed.
    for (const auto& [name, visible] : expected) {
        EXPECT_EQ(Window().TopMenuOf(name)->menuAction()->isVisible(), visible) << name;
    }
    EXPECT_EQ(Window().windowTitle().toStdString(), "KORVEL for Windows");
}

TEST_F(MainWindowTest, TheCloseBoxIsRefusedSilently)
{
    ASSERT_TRUE(StartWindow());
    // The window must be shown first, or the later isVisible() check could not tell a refused
    // close from a window that was never open.
    Window().show();
    EXPECT_FALSE(Window().close());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(m_programEnds, 0);
    // The unit card written at start is still there, so a refused close has not emptied the work
    // folder either.
    EXPECT_TRUE(fs::exists(Settings() / "WK" / "UNIT"));
}

TEST_F(MainWindowTest, ASettingsFolderThatCannotBeCreatedStopsTheStartWithAMessage)
{
    fs::remove_all(Documents());
    // A regular file at the documents path makes creating any folder beneath it fail, whatever
    // rights the test runs with. The real folder must be removed first, since a file cannot be
    // written over a directory.
    WriteFile(Documents(), "a file where the documents folder should be");
    m_port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(StartWindow());
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_NE(m_port.messages[0].text.find("起動できません"), std::string::npos);
}

// The CSV export dialog on the offscreen platform: what it proposes, the
// folder choice, the tick buttons and the export with its messages.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/store_env.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/small_disk.h"
#include "ui/results/frmCsvFile.h"

using namespace korvel;
namespace fs = std::filesystem;
using core::testsupport::ReadBytes;
using core::testsupport::WriteBytes;

namespace {

// Drives the CSV export dialog through its own widgets and checks the labels, the messages and the
// bytes of the files it writes. SetUp prepares a project with a model of one node and one load
// case, once as records in core::CurrentModel and once as work files with results beside them. The
// tests then alter one side, click, and read what came out. Results count as current only as
// env.VouchForResults() last saw the work files, so a test that changes those files decides by
// calling it again, or not, which refusal it gets.
class CsvDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.UseModel("P1", "FRAME1.INP");
        core::AnalysisModelRec& m = core::CurrentModel;
        m = core::AnalysisModelRec{};
        m.LoadCaseCount = 1;
        m.NodeCount = 1;
        // Records count from entry 1, so one node needs two entries; its number 4 differs from its
        // index and shows which of the two is exported.
        m.Nodes.resize(2);
        m.Nodes[1].Node = 4;
        m.Nodes[1].CodeU = 1;
        m.ElementCount = 0;
        // The model analysed, as its work files hold it: the export takes its
        // nodes and units from there.
        WriteBytes(core::WorkFolder + "CONT", "1,1,0,0\r\n");
        WriteBytes(core::WorkFolder + "UNIT", "0,0,9.80665,0\r\n");
        WriteBytes(core::WorkFolder + "NODE", "4,0,0,1,0,0\r\n");
        WriteBytes(core::AnalysisWorkFolder + "FT021", ".001,0,0\r\n");
        // The model has no elements, yet FT031 must exist: without it the export stops and names
        // it.
        WriteBytes(core::AnalysisWorkFolder + "FT031", "");
        WriteBytes(core::AnalysisWorkFolder + "FT022", "4,1,0,0\r\n");
        // Has to follow the last write above; a work file changed afterwards makes the export
        // refuse the results as not current.
        env.VouchForResults();
    }
    core::testsupport::StoreEnvironment env;
    // Message boxes end up here instead of on the screen. They are raised and answered within the
    // click, so a test queues its answer first.
    ui::ScriptedUiPort port;
};

TEST_F(CsvDialogTest, ItProposesTheProjectFolderAndTheModelNameWithEveryBoxTicked)
{
    frmCsvFile dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "CSVファイル出力");
    EXPECT_EQ(dialog.Label2->text().toStdString(), core::DataRoot + "P1/");
    EXPECT_EQ(dialog.Text1->text().toStdString(), "FRAME1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(dialog.Check1[i]->isChecked());
        EXPECT_EQ(dialog.Label3[i]->text().toStdString(), "FRAME1");
    }
    // The file name labels follow each change of the text, without the entry being left, and drop
    // the blanks around the name.
    dialog.Text1->setText(QStringLiteral("  B  "));
    EXPECT_EQ(dialog.Label3[2]->text().toStdString(), "B");
    dialog.CmndSelect[1]->click();
    for (QCheckBox* c : dialog.Check1) EXPECT_FALSE(c->isChecked());
    dialog.CmndSelect[0]->click();
    for (QCheckBox* c : dialog.Check1) EXPECT_TRUE(c->isChecked());
}

TEST_F(CsvDialogTest, TheFolderDialogStartsAtTheShownFolderAndCancelKeepsIt)
{
    frmCsvFile dialog;
    std::string start;
    std::string answer = "";
    // Both strings are captured by reference, so this one stub serves both clicks: the first
    // answer leaves the label alone, the second, set further down, replaces it.
    dialog.SelForderDialog1 = [&](QWidget* owner, const std::string& from) {
        EXPECT_EQ(owner, &dialog);
        start = from;
        return answer;
    };
    dialog.CmndRef->click();
    EXPECT_EQ(start, core::DataRoot + "P1/");
    EXPECT_EQ(dialog.Label2->text().toStdString(), core::DataRoot + "P1/");
    answer = (env.root / "OUT").string();
    dialog.CmndRef->click();
    EXPECT_EQ(dialog.Label2->text().toStdString(), answer);
}

TEST_F(CsvDialogTest, SaveWritesTheTickedFilesAndSaysSo)
{
    frmCsvFile dialog;
    // The boxes stand in the order _D, _S, _R; unticking index 1 must leave out FRAME1_S.CSV
    // alone.
    dialog.Check1[1]->setChecked(false);
    port.Queue(ui::Answer::Ok);
    dialog.OK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "CSVファイルを作成しました");
    const fs::path folder = core::DataRoot + "P1/";
    // The .001 in FT021 comes out as .1 because the column is in cm: .001 × 100.
    EXPECT_EQ(ReadBytes(folder / "FRAME1_D.CSV"),
              "Node, Load, dx, dy, dr\r\nNo, Case, (cm), (cm), (rad)\r\n 4 ,  1 ,  .1 ,  0 ,  0 \r\n");
    EXPECT_FALSE(fs::exists(folder / "FRAME1_S.CSV"));
    EXPECT_TRUE(fs::exists(folder / "FRAME1_R.CSV"));
}

// On a folder whose disk is full, each file is the old one or the whole new
// one, and the one that could not be written is named.
TEST_F(CsvDialogTest, OnAFullDiskEachFileIsOldOrNewAndTheOneNotWrittenIsNamed)
{
    korvel::testsupport::SmallDisk disk(env.root / "OUT", 256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    frmCsvFile dialog;
    dialog.SelForderDialog1 = [&](QWidget*, const std::string&) { return disk.Folder().string(); };
    dialog.CmndRef->click();
    const char* const suffixes[] = {"_D.CSV", "_S.CSV", "_R.CSV"};
    // What the export writes with room enough.
    port.Queue(ui::Answer::Ok);
    // A first run with the disk empty gives the contents that each later file is compared with.
    dialog.OK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    ASSERT_EQ(port.messages[0].text, "CSVファイルを作成しました");
    std::vector<std::string> fresh;
    for (const char* suffix : suffixes) fresh.push_back(ReadBytes(disk.Folder() / (std::string("FRAME1") + suffix)));
    int refused = 0;
    // Each pass leaves 4096 bytes more room, so the failure moves from the first file towards the
    // last until all three fit. The limit of 128 KiB allows 32 passes, from 0 to 126976, before
    // the test gives up.
    for (std::size_t room = 0;; room += 4096) {
        SCOPED_TRACE(room);
        ASSERT_LT(room, 128u * 1024u) << "never written";
        disk.Free();
        // The old files go onto the disk before it is filled, so that the room left is what the
        // export has for writing the new ones.
        for (const char* suffix : suffixes) WriteBytes(disk.Folder() / (std::string("FRAME1") + suffix), "old\r\n");
        disk.Fill(room);
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        dialog.OK->click();
        disk.Free();
        ASSERT_EQ(port.messages.size(), 1u);
        std::string firstOld;
        for (std::size_t i = 0; i < 3; ++i) {
            const fs::path file = disk.Folder() / (std::string("FRAME1") + suffixes[i]);
            const std::string now = ReadBytes(file);
            // A truncated or empty file equals neither text, so this is what catches a file
            // overwritten in place.
            EXPECT_TRUE(now == "old\r\n" || now == fresh[i]) << file;
            // Keeps only the first file still old, in export order. If _D.CSV was replaced and
            // _S.CSV was not, the message must name _S.CSV, whatever became of _R.CSV.
            if (now == "old\r\n" && firstOld.empty()) firstOld = file.string();
        }
        if (firstOld.empty()) {
            EXPECT_EQ(port.messages[0].text, "CSVファイルを作成しました");
            break;
        }
        ++refused;
        EXPECT_EQ(port.messages[0].text,
                  "ファイルを書き込めませんでした\nフォルダ名またはファイル名を確認してください\n" + firstOld);
    }
    // Without a refused pass the loop would have ended at room 0 and shown nothing about a full
    // disk.
    EXPECT_GT(refused, 0);
}

TEST_F(CsvDialogTest, TheFilesStateTheUnitsOfTheModelAnalysedWhateverTheModelRecordsSay)
{
    // A click on SI output units and a data check of a model with another
    // factor, undone since: the records say kN at 10 per t, the model
    // analysed t (its work files, to which the results belong).
    core::CurrentModel.OutputUnits = 1;
    core::CurrentModel.UnitFactor = 10;
    core::CurrentModel.SmallForceUnit = 1;
    frmCsvFile dialog;
    port.Queue(ui::Answer::Ok);
    dialog.OK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "CSVファイルを作成しました");
    // The header holds a character outside ASCII and the file is in code page 932, hence the
    // conversion. The 1 from FT022 stays 1 under (T), although the records ask for other units.
    EXPECT_EQ(textfile::Cp932ToUtf8(ReadBytes(core::DataRoot + "P1/FRAME1_R.CSV")),
              "Node, Load, Fx, Fy, Fr\r\nNo, Case, (T), (T), (T･M)\r\n 4 ,  1 ,  1 ,  0 ,  0 \r\n");
}

TEST_F(CsvDialogTest, AMissingResultFileIsNamedAndNothingIsWritten)
{
    fs::remove(core::AnalysisWorkFolder + "FT031");
    // FT031 goes from both folders, so that neither copy can be read in place of the other.
    fs::remove(core::ResultFolderPath() + "FT031");
    // Vouched again after the removal; otherwise the export could stop at the check for current
    // results and never reach the missing file.
    env.VouchForResults();
    frmCsvFile dialog;
    port.Queue(ui::Answer::Ok);
    dialog.OK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "解析結果ファイル FT031 を読み込めませんでした");
    // FT021, from which this file is made, is still there. The export must therefore find the gap
    // before it writes its first file.
    EXPECT_FALSE(fs::exists(core::DataRoot + "P1/FRAME1_D.CSV"));
}

TEST_F(CsvDialogTest, EnterInTheNameMovesTheFocusOn)
{
    frmCsvFile dialog;
    dialog.show();
    // QApplication::focusWidget() reports a widget of the active window only, so the dialog is
    // activated before the focus is set.
    QApplication::setActiveWindow(&dialog);
    dialog.Text1->setFocus();
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), dialog.Text1);
    // Enter must not act as a click on OK, which would export and raise a message.
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(CsvDialogTest, ResultsOfAModelChangedSinceItsAnalysisAreNotWritten)
{
    // Written after SetUp vouched for the results and not vouched for again. TITL is an input
    // file, not a result, and changing it is enough.
    WriteBytes(env.Wk() / "TITL", "edited\r\n");
    frmCsvFile dialog;
    port.Queue(ui::Answer::Ok);
    dialog.OK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, core::ResultsNotCurrentText);
    for (const char* name : {"FRAME1_D.CSV", "FRAME1_S.CSV", "FRAME1_R.CSV"})
        EXPECT_FALSE(fs::exists(core::DataRoot + "P1/" + name)) << name;
}

}  // namespace

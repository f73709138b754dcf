// The section-definition dialog on hand-typed tables: what loading shows and
// selects, the type and species choices, the boxes, and what OK, Cancel and
// the close box leave in SelectedSectionText.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/model.h"
#include "core/paths.h"
#include "core/selected_section.h"
#include "platform/qt/flex_grid.h"
#include "ui/input/frmDanmenInput.h"

namespace core = korvel::core;
using korvel::platform::FlexGrid;

namespace {

// Gives each test a private copy of the section tables and a fresh model, since the dialog works
// on process-wide globals. A test adjusts the globals or table files first, then calls Load, which
// builds the dialog from them, and then Show if it needs focus, visibility or clicks. The result
// is read from SelectedSectionText.
class SectionDialog : public ::testing::Test {
protected:
    QTemporaryDir root;
    std::string savedSettings;
    core::AnalysisModelRec savedModel;
    // Held by pointer so that one test can load several dialogs in turn and TearDown can destroy
    // the last one at a chosen moment.
    std::unique_ptr<frmDanmenInput> dialog;

    void SetUp() override
    {
        savedSettings = core::SettingsFolder;
        savedModel = core::CurrentModel;
        // The tables are copied rather than used in place because some tests overwrite or delete
        // them.
        const std::filesystem::path settings = std::filesystem::path(root.path().toStdString()) / "settings";
        std::filesystem::copy(std::filesystem::path(KORVEL_FIXTURES_DIR) / "section_tables", settings,
                              std::filesystem::copy_options::recursive);
        core::SettingsFolder = settings.string() + "/";
        // Starts from default values, so a test for the other unit system has to set InputUnits
        // after this and before Load.
        core::CurrentModel = core::AnalysisModelRec{};
    }
    void TearDown() override
    {
        // The dialog goes first, so it does not outlive the settings and model it was built with.
        dialog.reset();
        core::SettingsFolder = savedSettings;
        core::CurrentModel = savedModel;
        core::SelectedSectionText.clear();
    }
    // The row must be in the global before the constructor runs, because the constructor reads it.
    // A second call destroys the previous dialog, so a reference kept from an earlier call is
    // dangling; tests that load twice go through `dialog` afterwards.
    frmDanmenInput& Load(const std::string& row)
    {
        core::SelectedSectionText = row;
        dialog = std::make_unique<frmDanmenInput>();
        return *dialog;
    }
    // Child widgets report isVisible() as false until their window is shown, and focus needs an
    // active window. A failed ASSERT leaves this helper but not the test that called it.
    void Show()
    {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QApplication::processEvents();
    }
    // Returns the text as displayed, including the leading blanks that pad a box to ten
    // characters, as in "       1.0".
    static std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
    static std::string Cell(const FlexGrid* grid, int r, int c) { return grid->TextMatrix(r, c).toStdString(); }
};

}  // namespace

TEST_F(SectionDialog, TheHTableListsItsShapesAndSelectsTheIncomingOne)
{
    // The row has twelve fields: number, type, four for the section, then 1.0 by default in the
    // seventh, E in the eighth. Here type 2 selects the third entry of the list, and the empty
    // seventh field shows as 1.0.
    frmDanmenInput& d = Load("1,2,300,150,6.5,9.0,,2100,810,,,");
    EXPECT_EQ(d.windowTitle(), "断面性能データ入力");
    EXPECT_EQ(d.Combo1->count(), 13);
    EXPECT_EQ(d.Combo1->itemText(4), "○形鋼　　　　入力");
    EXPECT_EQ(d.Combo1->currentIndex(), 2);
    const FlexGrid* h = d.Grid1[0];
    EXPECT_EQ(h->Rows(), 5);
    EXPECT_EQ(h->Cols(), 5);
    EXPECT_EQ(Cell(h, 0, 1), "鋼材断面サイズ");
    EXPECT_EQ(Cell(h, 2, 1), "  H- 300x 150x  6.5x  9.0");
    EXPECT_EQ(Cell(h, 2, 2), "    46.780");
    // The selection is expected on row 4 although row 2 lists the same size. Columns 0 to 4 are
    // all five columns, so the whole row is marked.
    EXPECT_EQ(h->Row(), 4);
    EXPECT_EQ(h->Col(), 0);
    EXPECT_EQ(h->ColSel(), 4);
    EXPECT_EQ(Text(d.Text1[0]), "         1");
    EXPECT_EQ(Text(d.Text1[1]), "       1.0");
    EXPECT_EQ(Text(d.Text1[2]), "      2100");
    EXPECT_EQ(Text(d.Text1[3]), "       810");
    EXPECT_EQ(d.Label1[5]->text(), "(t/cm2)");
    EXPECT_EQ(d.Loading, 0);
    // The box's grid: BOX-300x150x9 is not in this row; a missing table lists one empty row.
    EXPECT_EQ(d.Grid1[1]->Row(), 1);
    // Two rows means the heading and one empty row, which keeps row 1 selectable when there is
    // nothing to list.
    EXPECT_EQ(d.Grid1[5]->Rows(), 2);
    EXPECT_EQ(Cell(d.Grid1[5], 1, 1), "");

    Show();
    EXPECT_TRUE(h->isVisible());
    for (int i : {1, 2, 3, 4, 5}) EXPECT_FALSE(d.Grid1[static_cast<std::size_t>(i)]->isVisible()) << i;
    EXPECT_FALSE(d.Frame2->isVisible());
    EXPECT_FALSE(d.Combo2->isVisible());
    d.cmdOK->click();
    // The padding of the boxes does not reach the result: "      2100" comes back as 2100. The
    // seventh field, empty on the way in, is written as 1.0.
    EXPECT_EQ(core::SelectedSectionText, "1,2,300,150,6.5,9.0,1.0,2100,810,,,");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SectionDialog, AnEmptyRowStartsAsDirectInput)
{
    core::CurrentModel.InputUnits = 1;
    frmDanmenInput& d = Load(",,,,,,,,,,,");
    EXPECT_EQ(d.Combo1->currentIndex(), 0);
    EXPECT_EQ(d.Combo1->currentText(), "直接入力");
    EXPECT_EQ(Text(d.Text1[0]), "");
    EXPECT_EQ(Text(d.Text1[1]), "       1.0");
    EXPECT_EQ(Text(d.Text1[2]), "");
    // Empty numeric fields show as 0 in these boxes, and OK then writes those zeros instead of
    // leaving the fields empty.
    EXPECT_EQ(Text(d.Text2[0]), "         0");
    EXPECT_EQ(Text(d.Text2[2]), "         0");
    EXPECT_EQ(d.Combo2->currentIndex(), 0);
    for (const FlexGrid* grid : d.Grid1) EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(d.Label1[6]->text(), "(N/mm2)");
    Show();
    EXPECT_TRUE(d.Frame2->isVisible());
    // The direct-input frame takes the place of the grid, so just one of them may be visible at a
    // time.
    EXPECT_EQ(d.Frame2->geometry(), d.Grid1[0]->geometry());
    d.cmdOK->click();
    // The three direct-input boxes go to fields 3, 4 and 6; field 5 stays empty between them.
    EXPECT_EQ(core::SelectedSectionText, ",0,0,0,,0,1.0,,,,,");
}

TEST_F(SectionDialog, ABoxTypedUpsideDownSelectsItsTableRow)
{
    // The incoming 150x300 is turned to 300x150 while loading, before OK is pressed. SectionFields
    // counts from 1, so [3] and [4] are the first two dimensions. OK then writes the thickness as
    // the table has it, 9.0 for the incoming 9.
    frmDanmenInput& d = Load("1,3,150,300,9,9,,,,,,");
    EXPECT_EQ(d.Grid1[1]->Row(), 2);
    EXPECT_EQ(d.SectionFields[3], "300");
    EXPECT_EQ(d.SectionFields[4], "150");
    Show();
    d.cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "1,3,300,150,9.0,9.0,1.0,,,,,");
}

TEST_F(SectionDialog, TimberSectionAndSpecies)
{
    frmDanmenInput& d = Load("5,7,105,105,1,,,80,,,スギ 無等級,");
    const FlexGrid* t = d.Grid1[4];
    EXPECT_EQ(t->Row(), 1);
    EXPECT_EQ(Cell(t, 1, 2), "105x105");
    EXPECT_EQ(Cell(t, 1, 3), "    11.020");
    // The heading row and the four named sections: the nameless row is
    // passed over and the one after it listed, as the loaders read the file.
    EXPECT_EQ(t->Rows(), 5);
    EXPECT_EQ(Cell(t, 4, 1), "150角");
    EXPECT_EQ(d.Combo2->count(), 4);
    EXPECT_EQ(d.Combo2->currentIndex(), 1);
    EXPECT_EQ(d.Combo2->itemData(3).toInt(), 10002);
    // Loading puts the incoming E over the species' one.
    EXPECT_EQ(Text(d.Text1[2]), "        80");
    Show();
    EXPECT_TRUE(d.Combo2->isVisible());
    EXPECT_TRUE(d.Label2->isVisible());
    EXPECT_EQ(d.Label2->text(), "樹種を選択して、ヤング係数を入力出来ます");

    // A species puts its E into the box, converted to t/cm².
    d.Combo2->setCurrentIndex(3);
    EXPECT_EQ(Text(d.Text1[2]), "101.992015622052");
    d.Combo2->setCurrentIndex(0);
    // Going back to the blank entry leaves E as it was; there is no species value to put in.
    EXPECT_EQ(Text(d.Text1[2]), "101.992015622052");
    d.Combo2->setCurrentIndex(2);
    EXPECT_EQ(Text(d.Text1[2]), "91.7744591680135");

    // Leaving E unchanged keeps the species; typing another clears it.
    d.Text1[2]->setFocus();
    EXPECT_EQ(Text(d.Text1[2]), "91.7744591680135");
    // Moving the focus away is what triggers the comparison of E, so the species can be checked
    // just after this line.
    d.Text1[3]->setFocus();
    EXPECT_EQ(d.Combo2->currentIndex(), 2);
    d.Text1[2]->setFocus();
    // The old text has to be selected for the typed digits to replace it.
    d.Text1[2]->selectAll();
    QTest::keyClicks(d.Text1[2], "92");
    d.Text1[3]->setFocus();
    EXPECT_EQ(Text(d.Text1[2]), "        92");
    EXPECT_EQ(d.Combo2->currentIndex(), 0);
    d.cmdOK->click();
    // The typed E of 92 is kept and the species field is empty. Field 10 now holds 105角, taken
    // from the selected table row, though it came in empty.
    EXPECT_EQ(core::SelectedSectionText, "5,7,105,105,1,,1.0,92,,105角,,");
}

// A timber card opened to change its section: the species and the shape
// factor κ the user typed stay; the shear area As stays only while the
// section is the one it was typed for.
TEST_F(SectionDialog, AnotherTimberSectionKeepsTheTypedSpeciesAndShapeFactor)
{
    frmDanmenInput& d = Load("5,7,105,105,1.2,300,1.0,7000,300,105角,スギ 無等級,");
    Show();
    d.Grid1[4]->setFocus();
    QTest::keyClick(d.Grid1[4], Qt::Key_Down);
    // Stops here if the key did not move the selection, since the expected text below is that of
    // row 2.
    ASSERT_EQ(d.Grid1[4]->Row(), 2);
    d.cmdOK->click();
    // Field 5 keeps the typed 1.2, while field 6 loses its 300 because the section went from
    // 105x105 to 120x120.
    EXPECT_EQ(core::SelectedSectionText, "5,7,120,120,1.2,,1.0,7000,300,120角,スギ 無等級,");

    Load("5,8,105,105,1.2,300,1.0,7000,300,105角,スギ 無等級,");
    Show();
    dialog->cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "5,8,105,105,1.2,300,1.0,7000,300,105角,スギ 無等級,");

    // A card of another type takes the table's defaults: κ 1, no As.
    Load("5,1,105,105,1.2,300,1.0,7000,300,,,");
    Show();
    // Changing the type resets fields 5 and 6 but not the boxes for E and its neighbours: 1.2 and
    // 300 become 1 and empty, while 7000 and 300 stay.
    dialog->Combo1->setCurrentIndex(7);
    dialog->cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "5,7,105,105,1,,1.0,7000,300,105角,,");
}

TEST_F(SectionDialog, TimberByNameTakesTheEarlierRowAndSpeciesEInSiUnits)
{
    core::CurrentModel.InputUnits = 1;
    // Size and name disagree: 120x120 is row 2 and 105角 is row 1. Row 1 is expected, and OK writes
    // its 105x105 over the incoming size.
    frmDanmenInput& d = Load("5,8,120,120,1,,,,,105角,,");
    EXPECT_EQ(d.Grid1[4]->Row(), 1);
    d.Combo2->setCurrentIndex(1);
    // In these units the species' E goes into the box without conversion.
    EXPECT_EQ(Text(d.Text1[2]), "      7000");
    Show();
    d.cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "5,8,105,105,1,,1.0,7000,,105角,スギ 無等級,");
}

TEST_F(SectionDialog, OkReturnsOnlyTheFieldsOfTheTypeChosenLast)
{
    frmDanmenInput& d = Load("2,1,30,60,1.2,1500,,2100,810,,スギ 無等級,");
    EXPECT_EQ(Text(d.Text3[0]), "        30");
    EXPECT_EQ(d.Combo2->currentIndex(), 1);
    Show();
    // Passing through several types must leave no trace in the result. The incoming 30, 60, 1.2
    // and 1500 and the species belong to type 1, so choosing type 4 at the end gives the pipe's
    // two dimensions and empty fields after them.
    d.Combo1->setCurrentIndex(0);
    d.Combo1->setCurrentIndex(1);
    EXPECT_TRUE(d.Frame3->isVisible());
    d.Combo1->setCurrentIndex(4);  // a pipe
    EXPECT_TRUE(d.Grid1[2]->isVisible());
    EXPECT_TRUE(d.Grid1[2]->hasFocus());
    d.cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "2,4,89.1,3.2,,,1.0,2100,810,,,");
}

TEST_F(SectionDialog, AnEmptyTableGivesEmptyDimensions)
{
    // Type 11 uses the grid whose table is missing, so its single empty row is what OK copies, and
    // the incoming 65x65 is lost. The seventh field comes back as 1, as it was given; 1.0 is put
    // in for an empty one.
    frmDanmenInput& d = Load("3,11,65,65,6,8.5,1,2100,810,,,");
    EXPECT_EQ(d.Grid1[5]->Row(), 1);
    Show();
    d.cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "3,11,,,,,1,2100,810,,,");
}

// The caller can tell the two ways out apart by the text: empty after Cancel, the incoming row
// unchanged after the close box.
TEST_F(SectionDialog, CancelEmptiesTheTextAndTheCloseBoxLeavesIt)
{
    Load("1,2,300,150,6.5,9,,2100,810,,,");
    Show();
    dialog->cmdCancel->click();
    EXPECT_EQ(core::SelectedSectionText, "");

    Load("1,2,300,150,6.5,9,,2100,810,,,");
    Show();
    dialog->close();
    EXPECT_EQ(core::SelectedSectionText, "1,2,300,150,6.5,9,,2100,810,,,");
}

TEST_F(SectionDialog, BoxesTrimOnFocusPadOnLeavingAndEnterMovesOn)
{
    frmDanmenInput& d = Load("1,0,50,2000,,25,,,,,,");
    Show();
    d.Text2[0]->setFocus();
    // The padded text is trimmed and selected on focus, so the typing below replaces the 50
    // instead of adding to it.
    EXPECT_EQ(Text(d.Text2[0]), "50");
    EXPECT_EQ(d.Text2[0]->selectedText(), "50");
    // Eleven characters, one more than the padded width: the text must come back whole, neither
    // cut nor padded.
    QTest::keyClicks(d.Text2[0], "205000.1234");
    QTest::keyClick(d.Text2[0], Qt::Key_Return);
    EXPECT_TRUE(d.Text2[1]->hasFocus());
    EXPECT_EQ(Text(d.Text2[0]), "205000.1234");
    // Enter with Shift moves forward as well, and the untouched box gets its padding back on
    // leaving.
    QTest::keyClick(d.Text2[1], Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(d.Text2[2]->hasFocus());
    EXPECT_EQ(Text(d.Text2[1]), "      2000");
    // End drops the selection made on focus, so the x is added to 25. The result "25x" shows that
    // these boxes hand letters on as typed.
    QTest::keyClick(d.Text2[2], Qt::Key_End);
    QTest::keyClicks(d.Text2[2], "x");
    QTest::keyClick(d.Text2[2], Qt::Key_Enter);
    EXPECT_TRUE(d.Text1[1]->hasFocus());  // the hidden frame's boxes are passed over
    d.cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "1,0,205000.1234,2000,,25x,1.0,,,,,");
}

TEST_F(SectionDialog, ATypeOutsideTheListCountsAsDirectInput)
{
    // The list has thirteen entries, 0 to 12, so 13 is the first value outside it. The dimensions
    // are then shown in the direct-input boxes.
    frmDanmenInput& d = Load("1,13,300,150,6.5,9,,,,,,");
    EXPECT_EQ(d.Combo1->currentIndex(), 0);
    EXPECT_EQ(d.Grid1[0]->Row(), 1);
    EXPECT_EQ(Text(d.Text2[0]), "       300");
}

TEST_F(SectionDialog, PickingARowMarksItWholeAndKeepsItInView)
{
    frmDanmenInput& d = Load("1,2,400,200,8,13,,,,,,");
    Show();
    FlexGrid* h = d.Grid1[0];
    // A selection made by code must behave like a user's: the column range is set to the full row,
    // and OK returns this row, not the 400x200 that was loaded.
    h->setRow(3);
    EXPECT_EQ(h->Col(), 0);
    EXPECT_EQ(h->ColSel(), 4);
    d.cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "1,2,250,125,6.0,9.0,1.0,,,,,");
}

// With KORVEL_SHOT_DIR set, leaves a picture of the dialog on the H table there.
TEST_F(SectionDialog, Picture)
{
    const char* dir = std::getenv("KORVEL_SHOT_DIR");
    if (dir == nullptr) GTEST_SKIP();
    // The pictures use the program's own tables instead of the fixture copy; TearDown puts the
    // folder back.
    core::SettingsFolder = std::string(KORVEL_SOURCE_DIR) + "/programdata/";
    frmDanmenInput& d = Load("1,2,300,150,6.5,9,,2100,810,,,");
    Show();
    QTest::qWait(200);
    d.grab().save(QString::fromStdString(std::string(dir) + "/frmDanmenInput.png"));
    for (int type : {0, 1, 7}) {
        d.Combo1->setCurrentIndex(type);
        QTest::qWait(50);
        d.grab().save(QString::fromStdString(std::string(dir) + "/frmDanmenInput-" + std::to_string(type) + ".png"));
    }
    // A timber card as the section grid hands it over, its species without the blank.
    frmDanmenInput& t = Load("3,7,38,184,1.2,,1,10000,,208,S･P･F1級,");
    Show();
    QTest::qWait(200);
    t.grab().save(QString::fromStdString(std::string(dir) + "/frmDanmenInput-timber.png"));
}

TEST_F(SectionDialog, ABadByteCostsOnlyItsLine)
{
    // bytes that are not Shift-JIS in the header lines and in one row
    const std::filesystem::path pipe = std::filesystem::path(core::SettingsFolder) / "鋼材TABLE" / "PIPE.CSV";
    {
        // Binary mode keeps the bytes and line ends as written, and the enclosing block closes the
        // file before the dialog reads it.
        std::ofstream out(pipe, std::ios::binary);
        // Three header lines come before the data. In the second data row the byte 0x82 opens a
        // two-byte character that a comma cannot complete, so that line is dropped. The last line
        // ends in a bare carriage return and still counts.
        out << "\x82\r\n\xff\xfe\r\nx\r\n89.1,3.2,8.636,79.8,3.04,17.9\r\n101.6,\x82,1,1,1,1\r\n"
               "114.3,4.5,15.52,234.3,3.885,41\r";
    }
    frmDanmenInput& d = Load("1,4,114.3,4.5,,,,,,,,");
    EXPECT_EQ(d.Grid1[2]->Rows(), 3);
    EXPECT_EQ(Cell(d.Grid1[2], 1, 1), "  PIPE- 89.1x  3.2");
    EXPECT_EQ(Cell(d.Grid1[2], 2, 1), "  PIPE-114.3x  4.5");
    // Rows are numbered after the bad line is dropped, so the third data line of the file is row
    // 2.
    EXPECT_EQ(d.Grid1[2]->Row(), 2);
}

TEST_F(SectionDialog, AnUnreadableTableListsOneEmptyRowWithoutAMessage)
{
    // a FIFO in the table's place is not waited on
    const std::filesystem::path pipe = std::filesystem::path(core::SettingsFolder) / "鋼材TABLE" / "PIPE.CSV";
    // mkfifo fails on an existing path, so the copied table has to go first. Opening a FIFO for
    // reading normally blocks until a writer appears, so a plain open would hang the test inside
    // Load.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::remove(std::filesystem::path(core::SettingsFolder) / "木材TABLE" / "材種.CSV");
    frmDanmenInput& d = Load("1,4,89.1,3.2,,,,,,,,");
    EXPECT_EQ(d.Grid1[2]->Rows(), 2);
    EXPECT_EQ(d.Grid1[2]->Row(), 1);
    EXPECT_EQ(Cell(d.Grid1[2], 1, 1), "");
    // Without the species file just the blank entry remains, so the list is not empty and index 0
    // stays valid.
    EXPECT_EQ(d.Combo2->count(), 1);
    Show();
    d.cmdOK->click();
    EXPECT_EQ(core::SelectedSectionText, "1,4,,,,,1.0,,,,,");
}

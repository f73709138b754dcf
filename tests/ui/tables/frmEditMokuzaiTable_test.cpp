// The timber table editor: the two tables' layouts and cells, text columns,
// pastes bounded by the sheet, the row-height rule, saving and listing.
#include "ui/tables/frmEditMokuzaiTable.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "core/settings.h"
#include "table_editor_fixture.h"

namespace korvel::ui::tabletest {
namespace {

using platform::SpreadGrid;

class TimberEditor : public TableEditorTest {
protected:
    bool Open(const std::string& kind)
    {
        core::TimberTableKind = kind;
        form.ShowPrintPreview = [this] { ++previews; };
        form.ShowPopupMenu = [this](QMenu&, const QPoint&) { ++popups; };
        const bool loaded = form.Load();
        if (loaded) form.show();
        return loaded;
    }
    // What a cell shows, and the text it holds.
    std::string Cell(int row, int col) const { return form.Spread1->ShownText(row, col).toStdString(); }
    std::string Held(int row, int col) const { return form.Spread1->Text(row, col).toStdString(); }
    void WriteGrade(const std::vector<std::string>& records)
    {
        std::vector<std::string> lines = {"樹種,表示用,圧縮:Fc,引張:Ft,曲げ:Fb,剪断:Fs,弾性係数",
                                          "名称,略称,(N/mm2),(N/mm2),(N/mm2),(N/mm2),(N/mm2)", "注記, そのまま"};
        lines.insert(lines.end(), records.begin(), records.end());
        textfile::WriteLines(Timber("材種.CSV"), lines);
    }

    frmEditMokuzaiTable form;
    int previews = 0;
    int popups = 0;
};

TEST_F(TimberEditor, TheGradeTableHasSevenColumnsAndItsCellsTheirFormats)
{
    WriteGrade({"杉 1級,すぎ,8,1.50,22.2,,7000", ",空,1,2,3,4,5", "D．Fir-L 1級,DFir,22.2,16.2,24.6,2.4,11700"});
    SetClipboard("x");
    port.Queue(Answer::Ok);  // the notice of the row without a name
    ASSERT_TRUE(Open("材種"));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("木材TABLE/材種.CSV の 5 行目は名称が空のため読めません"), std::string::npos)
        << port.messages[0].text;
    port.messages.clear();
    EXPECT_EQ(form.windowTitle().toStdString(), "木造（トラス） 断面算定用テーブル");
    EXPECT_EQ(form.Label1->text().toStdString(), "材種テーブル");
    EXPECT_EQ(form.ColumnCount, 7);
    EXPECT_EQ(form.TableFile, core::SettingsFolder + "木材TABLE/材種.CSV");
    EXPECT_EQ(form.Label2[3]->text().toStdString(), "圧縮:Fc");
    EXPECT_EQ(form.Spread1->ColumnHeading(1).toStdString(), "名称");
    EXPECT_EQ(Cell(1, 1), "杉 1級");
    EXPECT_EQ(Cell(1, 3), "8.0");
    EXPECT_EQ(Cell(1, 4), "1.5");
    EXPECT_EQ(Cell(1, 6), "");  // an empty value stays empty
    EXPECT_EQ(Held(1, 4), "1.50");
    EXPECT_EQ(Cell(1, 7), "7000");
    EXPECT_EQ(Cell(2, 1), "D．Fir-L 1級");  // the row without a name is no row, as for every reader
    EXPECT_EQ(form.Spread1->Kind(1, 1), SpreadGrid::CellKind::Text);
    EXPECT_EQ(form.Spread1->Kind(1, 3), SpreadGrid::CellKind::Number);
    EXPECT_EQ(form.Spread1->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(Clipboard(), "");
    EXPECT_FALSE(form.Changed);
    const int px240 = (240 * form.logicalDpiX() + 720) / 1440;
    EXPECT_NEAR(form.width() - (form.cmdCancel->x() + form.cmdCancel->width()), px240, 1);
    EXPECT_NEAR(form.Label2[7]->x() + form.Label2[7]->width() + (528 * form.logicalDpiX() + 720) / 1440,
                form.width(), 2);

    // the save writes every row that holds anything and the line it did not
    // show, converts commas and makes the design reload; a number cell left
    // empty in a new row would read 0 and is named first
    form.Spread1->setText(2, 1, "a,b");
    form.Spread1->setText(4, 1, "new");
    form.Spread1->setText(4, 7, "11,700");  // typed into a row without a format
    core::TimberTablesLoaded = true;
    form.Changed = true;
    port.Queue(Answer::Ok);
    form.cmdOK_Click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("4 行目の 3 列目（圧縮:Fc）\n4 行目の 4 列目（引張:Ft）"), std::string::npos)
        << port.messages[0].text;
    EXPECT_TRUE(core::TimberTablesLoaded);
    port.messages.clear();
    for (int c = 3; c <= 6; ++c) form.Spread1->setText(4, c, "1");
    form.cmdOK_Click();
    EXPECT_FALSE(core::TimberTablesLoaded);
    EXPECT_EQ(textfile::ReadLines(Timber("材種.CSV")),
              (std::vector<std::string>{"樹種,表示用,圧縮:Fc,引張:Ft,曲げ:Fb,剪断:Fs,弾性係数",
                                        "名称,略称,(N/mm2),(N/mm2),(N/mm2),(N/mm2),(N/mm2)", "注記, そのまま",
                                        "杉 1級,すぎ,8,1.50,22.2,,7000", ",空,1,2,3,4,5",
                                        "a、b,DFir,22.2,16.2,24.6,2.4,11700", "new,,1,1,1,1,11700"}));
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(TimberEditor, TheSectionTableSpreadsItsGroupCaptionsAndKeepsItsDecimals)
{
    textfile::WriteLines(Timber("断面.CSV"), {"h1", "h2", "h3", "204,2x4,1,1,1,38,89,2.234,0.41,25.7,11,11,50.2,21.4"});
    ASSERT_TRUE(Open("断面"));
    EXPECT_EQ(form.ColumnCount, 14);
    EXPECT_EQ(Cell(1, 3), "1.00");
    EXPECT_EQ(Cell(1, 8), "2.23");
    EXPECT_EQ(Cell(1, 6), "38");
    EXPECT_EQ(form.Label2[3]->text().toStdString(), "断面調整係数");
    EXPECT_EQ(form.Label2[4]->text(), "");
    EXPECT_EQ(form.Label2[3]->x() + form.Label2[3]->width(), form.Label2[5]->x() + form.Label2[5]->width());
    EXPECT_EQ(form.Label2[10]->x() + form.Label2[10]->width(), form.Label2[12]->x() + form.Label2[12]->width());
    for (int j : {8, 10, 13}) EXPECT_EQ(form.Label2[j]->font().pointSizeF(), 8.0) << j;
    EXPECT_NE(form.Label2[3]->font().pointSizeF(), 8.0);

    // two saves: the backup holds what the first one wrote
    form.Changed = true;
    form.cmdOK_Click();
    const std::string first = Bytes(Timber("断面.CSV"));
    // every cell as it was read: the shown decimals change no value
    EXPECT_EQ(textfile::ReadLines(Timber("断面.CSV"))[3], "204,2x4,1,1,1,38,89,2.234,0.41,25.7,11,11,50.2,21.4");
    frmEditMokuzaiTable again;
    core::TimberTableKind = "断面";
    ASSERT_TRUE(again.Load());
    again.Spread1->setText(1, 1, "2,4");
    again.Changed = true;
    again.cmdOK_Click();
    EXPECT_EQ(Bytes(Timber("断面.CSV_bak")), first);
    EXPECT_EQ(textfile::ReadLines(Timber("断面.CSV"))[3].rfind("2、4,2x4,", 0), 0u);
}

// A refused cell of a column under a group caption is named by its own
// heading (Ix, Iy, 曲げ), not by the caption of the group.
TEST_F(TimberEditor, ARefusedCellUnderAGroupCaptionIsNamedByItsOwnHeading)
{
    textfile::WriteLines(Timber("断面.CSV"), {"h1", "h2", "h3", "204,2x4,1,1,1,38,89,2.234,0.41,25.7,11,11,50.2,21.4"});
    ASSERT_TRUE(Open("断面"));
    SetClipboard("abc\tx\r\n");
    form.Spread1->setActiveCell(1, 8);
    port.Queue(Answer::Ok);
    form.mnuEdit_Click(3);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "数値を正しく入力してください\n1 行目の 8 列目（Ix）の「abc」は数値として読めません\n"
                                     "1 行目の 9 列目（Iy）の「x」は数値として読めません\nこれらのセルは元の値のままです。");
    SetClipboard("q\r\n");
    form.Spread1->setActiveCell(1, 5);
    port.Queue(Answer::Ok);
    form.mnuEdit_Click(3);
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_NE(port.messages[1].text.find("1 行目の 5 列目（曲げ）の「q」"), std::string::npos) << port.messages[1].text;
    EXPECT_EQ(Held(1, 8), "2.234");
    EXPECT_EQ(Held(1, 9), "0.41");
}

TEST_F(TimberEditor, PastesReachTheEndOfTheSheetAndTextColumnsStayText)
{
    WriteGrade({"a,b,1,2,3,4,5", "c,d,1,2,3,4,5"});
    ASSERT_TRUE(Open("材種"));
    // two lines of three cells at column 6 fill columns 6 and 7 only
    SetClipboard("1\t2\t3\r\n4\t5\t6\r\n");
    form.Spread1->setActiveCell(1, 6);
    form.mnuEdit_Click(3);
    EXPECT_EQ(Cell(1, 6), "1.0");
    EXPECT_EQ(Cell(1, 7), "2");
    EXPECT_EQ(Cell(2, 6), "4.0");
    EXPECT_TRUE(form.Changed);
    // below the data the sheet still takes the paste
    SetClipboard("123\t\tb");
    form.Spread1->setActiveCell(10, 1);
    port.Queue(Answer::Ok);
    form.mnuEdit_Click(3);
    EXPECT_EQ(Cell(10, 1), "123");
    EXPECT_EQ(form.Spread1->Kind(10, 1), SpreadGrid::CellKind::Text);
    EXPECT_EQ(Cell(10, 2), "");
    // "b" in a number column is refused and named; a name may be any text
    EXPECT_EQ(Held(10, 3), "");
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("10 行目の 3 列目（圧縮:Fc）の「b」は数値として読めません"), std::string::npos)
        << port.messages[0].text;
    // the last row of the sheet cuts the paste
    SetClipboard("x\r\ny\r\n");
    form.Spread1->setActiveCell(500, 1);
    form.mnuEdit_Click(3);
    EXPECT_EQ(Cell(500, 1), "x");
    EXPECT_EQ(form.Spread1->MaxRows(), 500);
    // an insert with no text on the clipboard does nothing
    QApplication::clipboard()->clear();
    form.Changed = false;
    form.mnuEdit_Click(5);
    EXPECT_FALSE(form.Changed);
}

TEST_F(TimberEditor, TheCornerRightClickSelectsTheWholeSheetAndDeleteEmptiesIt)
{
    WriteGrade({"a,b,1,2,3,4,5", "c,d,1,2,3,4,5"});
    ASSERT_TRUE(Open("材種"));
    const QRect view = form.Spread1->viewport()->geometry();
    form.Spread1->setSelectedBlock({3, 3, 3, 3});
    form.Spread1_MouseDown(2, 0, view.left() - 3, view.top() - 3);
    const SpreadGrid::Block b = form.Spread1->SelectedBlock();
    EXPECT_EQ(std::vector<int>({b.Col1, b.Row1, b.Col2, b.Row2}), std::vector<int>({1, 1, 7, 500}));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(form.mnuEdit[5]->text().toStdString(), "挿入");
    // a row number and a column heading reach the sheet's last column and row
    const SpreadGrid& g = *form.Spread1;
    form.Spread1->setSelectedBlock({3, 3, 3, 3});
    form.Spread1_MouseDown(2, 0, view.left() - 3, view.top() + g.rowViewportPosition(1) + 3);
    SpreadGrid::Block r = form.Spread1->SelectedBlock();
    EXPECT_EQ(std::vector<int>({r.Col1, r.Row1, r.Col2, r.Row2}), std::vector<int>({1, 2, 7, 2}));
    form.Spread1->setSelectedBlock({3, 3, 3, 3});
    form.Spread1_MouseDown(2, 0, view.left() + g.columnViewportPosition(3) + 3, view.top() - 3);
    r = form.Spread1->SelectedBlock();
    EXPECT_EQ(std::vector<int>({r.Col1, r.Row1, r.Col2, r.Row2}), std::vector<int>({4, 1, 4, 500}));
    form.Spread1_MouseDown(2, 0, view.left() - 3, view.top() - 3);
    form.mnuEdit_Click(6);
    EXPECT_EQ(form.Spread1->DataLastRow(), 0);
    EXPECT_TRUE(form.Changed);
}

TEST_F(TimberEditor, ARowDraggedToANewHeightSetsEveryRow)
{
    WriteGrade({"a,b,1,2,3,4,5"});
    ASSERT_TRUE(Open("材種"));
    const int px600 = (600 * form.logicalDpiY() + 720) / 1440;
    form.Spread1->verticalHeader()->resizeSection(2, px600);  // as the user's drag does
    for (int r : {1, 3, 250, 500}) EXPECT_NEAR(form.Spread1->RowHeightTwips(r), 600, 20) << r;
    // a row dragged lower than its text needs gets the needed height
    form.Spread1->verticalHeader()->resizeSection(0, 2);
    const int needed = form.Spread1->RowHeightNeededTwips(1);
    EXPECT_GT(needed, 100);
    EXPECT_NEAR(form.Spread1->RowHeightTwips(1), needed, 20);
    EXPECT_NEAR(form.Spread1->RowHeightTwips(400), needed, 20);
}

TEST_F(TimberEditor, TheGradeListingHeadingAndRowsUpToTheFirstEmptyName)
{
    WriteGrade({"杉,すぎ,8,1,2,3,7000", "桧,ひのき,8,1,2,3,7000", "松,まつ,1,2,3,4,5", "楢,なら,1,2,3,4,5"});
    ASSERT_TRUE(Open("材種"));
    form.Spread1->setText(3, 1, "");  // a name emptied in the sheet ends the listing
    form.cmdPrint_Click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(core::GetSettingIni("KOR", "PrnText", "PrintFlag", ""), "7");
    const std::vector<std::string> lines = textfile::ReadLines(fs::path(core::WorkFolder) / "TmpFile");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "材種テーブル");
    EXPECT_EQ(lines[3], "   No      樹種    表示用圧縮：Ｆｃ引張：Ｆｔ曲げ：Ｆｂ剪断：Ｆｓ  弾性係数");
    EXPECT_EQ(lines[4], "    1         杉        すぎ       8.0       1.0       2.0       3.0      7000");
}

TEST_F(TimberEditor, ClosingQuestionsAndBadPastes)
{
    WriteGrade({"a,b,1,2,3,4,5"});
    ASSERT_TRUE(Open("材種"));
    const std::string before = Bytes(Timber("材種.CSV"));
    port.Queue(Answer::Ok, 50);  // the refused cells are named
    for (const std::string t : {"\t\t\r\n", "1E999\t\t1E999", "\xe3\x81\x82\r\r\r", "a\t\tb"}) {
        SetClipboard(t);
        form.Spread1->setSelectedBlock({1, 1, 7, 2});
        for (int index : {3, 5, 2, 1, 6}) form.mnuEdit_Click(index);
    }
    port.answers.clear();
    EXPECT_TRUE(form.Changed);
    port.Queue(Answer::No);
    form.cmdCancel_Click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(port.messages.back().title, "木造（トラス） 断面算定用テーブル");
    port.Queue(Answer::Yes);
    form.cmdCancel_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Bytes(Timber("材種.CSV")), before);
}

// Both shipped tables saved untouched are the same bytes; 断面.CSV with a
// blank last cell on line 10 too, and one item short there it is named when
// the editor opens and written back as it was.
TEST_F(TimberEditor, TheShippedTablesAreSavedAsTheyWereRead)
{
    for (const char* kind : {"材種", "断面"}) SaveShippedUntouched<frmEditMokuzaiTable>("木材TABLE", kind, core::TimberTableKind);
    std::vector<std::string> lines = textfile::ReadLines(Timber("断面.CSV"));
    ASSERT_EQ(lines[9], "2-206,2-2x6,0.96,0.84,0.84,76,140,17.38,5.12,40.4,21.9,11.0,248.3,134.8");
    lines[9] = "2-206,2-2x6,0.96,0.84,0.84,76,140,17.38,5.12,40.4,21.9,11.0,248.3,";
    textfile::WriteLines(Timber("断面.CSV"), lines);
    const std::string blank = Bytes(Timber("断面.CSV"));
    {
        frmEditMokuzaiTable f;
        core::TimberTableKind = "断面";
        ASSERT_TRUE(f.Load());
        EXPECT_EQ(f.Spread1->Text(7, 13).toStdString(), "248.3");
        EXPECT_EQ(f.Spread1->Text(7, 14).toStdString(), "");
        EXPECT_EQ(f.Spread1->Text(15, 1).toStdString(), "3-212");
        EXPECT_EQ(f.Spread1->Text(15, 14).toStdString(), "619.5");
        f.cmdOK_Click();
        EXPECT_EQ(Bytes(Timber("断面.CSV")), blank);
    }
    lines[9] = "2-206,2-2x6,0.96,0.84,0.84,76,140,17.38,5.12,40.4,21.9,11.0,248.3";
    textfile::WriteLines(Timber("断面.CSV"), lines);
    const std::string shortLine = Bytes(Timber("断面.CSV"));
    frmEditMokuzaiTable f;
    core::TimberTableKind = "断面";
    port.Queue(Answer::Ok);
    ASSERT_TRUE(f.Load());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("木材TABLE/断面.CSV の 10 行目は値が 13 個あり、14 個ではない"), std::string::npos)
        << port.messages[0].text;
    f.Changed = true;
    f.cmdOK_Click();
    EXPECT_EQ(Bytes(Timber("断面.CSV")), shortLine);
}

// A section without its name is neither shown nor lost: the editor names it
// when it opens, and a save, untouched or after an edit, keeps the line.
TEST_F(TimberEditor, ASectionWithoutItsNameIsNamedAndKept)
{
    CopyShipped("木材TABLE", "断面.CSV");
    std::vector<std::string> lines = textfile::ReadLines(Timber("断面.CSV"));
    lines[8] = lines[8].substr(lines[8].find(','));
    textfile::WriteLines(Timber("断面.CSV"), lines);
    const std::string blank = Bytes(Timber("断面.CSV"));
    port.Queue(Answer::Ok);
    ASSERT_TRUE(Open("断面"));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("木材TABLE/断面.CSV の 9 行目は名称が空のため読めません"), std::string::npos)
        << port.messages[0].text;
    EXPECT_EQ(form.Spread1->DataLastRow(), static_cast<int>(lines.size()) - 4);
    EXPECT_EQ(Held(6, 1), textfile::ReadLines(Timber("断面.CSV"))[9].substr(0, lines[9].find(',')));
    form.Spread1->setText(1, 2, QStringLiteral("2x4材"));
    form.Changed = true;
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    std::vector<std::string> expected = lines;
    expected[3] = "204,2x4材" + expected[3].substr(expected[3].find(',', expected[3].find(',') + 1));
    EXPECT_EQ(textfile::ReadLines(Timber("断面.CSV")), expected);
    EXPECT_EQ(Bytes(Timber("断面.CSV_bak")), blank);
}

TEST_F(TimberEditor, TheShippedTablesLookRight)
{
    CopyShipped("木材TABLE", "断面.CSV");
    CopyShipped("木材TABLE", "材種.CSV");
    ASSERT_TRUE(Open("断面"));
    EXPECT_GT(form.Spread1->DataLastRow(), 3);
    Grab(form, "timber_table_sections.png");
    frmEditMokuzaiTable grades;
    core::TimberTableKind = "材種";
    ASSERT_TRUE(grades.Load());
    grades.show();
    Grab(grades, "timber_table_grades.png");
}

}  // namespace
}  // namespace korvel::ui::tabletest

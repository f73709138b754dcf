// The steel section table editor: loading, the right-click rule, the
// clipboard commands, the sort, the listing, saving and the closing questions.
#include "ui/tables/frmEditKozaiTable.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include "core/settings.h"
#include "platform/numtext.h"
#include "table_editor_fixture.h"

namespace korvel::ui::tabletest {
namespace {

using platform::SpreadGrid;

// Three header lines and PIPE records (six values each).
void WritePipe(const fs::path& file, const std::vector<std::string>& records)
{
    std::vector<std::string> lines = {"Ｄ,t,断面積,Ix,ix,Zx", "(mm),(mm),(cm2),(cm4),(cm),(cm3)", "見出し 3, そのまま "};
    lines.insert(lines.end(), records.begin(), records.end());
    textfile::WriteLines(file, lines);
}

class SteelEditor : public TableEditorTest {
protected:
    // Loads the editor for a kind; its print preview and pop-up menu are recorded.
    bool Open(const std::string& kind)
    {
        core::SelectedSectionText = kind;
        form.ShowPrintPreview = [this] {
            ++previews;
            flagAtPreview = core::GetSettingIni("KOR", "PrnText", "PrintFlag", "");
        };
        form.ShowPopupMenu = [this](QMenu&, const QPoint&) { ++popups; };
        const bool loaded = form.Load();
        if (loaded) form.show();
        return loaded;
    }
    // What a cell shows, and the text it holds (every digit of it).
    std::string Cell(int row, int col) const { return form.Spread1->ShownText(row, col).toStdString(); }
    std::string Held(int row, int col) const { return form.Spread1->Text(row, col).toStdString(); }
    // A point inside a cell (row or column 0: the headings).
    QPoint At(int row, int col) const
    {
        const SpreadGrid& g = *form.Spread1;
        const QRect view = g.viewport()->geometry();
        const int x = col == 0 ? view.left() - 4 : view.left() + g.columnViewportPosition(col - 1) + 3;
        const int y = row == 0 ? view.top() - 4 : view.top() + g.rowViewportPosition(row - 1) + 3;
        return {x, y};
    }
    void RightClick(int row, int col)
    {
        const QPoint p = At(row, col);
        form.Spread1_MouseDown(2, 0, p.x(), p.y());
    }
    SpreadGrid::Block Selected() const { return form.Spread1->SelectedBlock(); }
    // Gives the sheet the keyboard, as the user's click into the window does.
    void FocusSheet()
    {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.Spread1->setFocus();
    }
    // Types a text into a cell and presses Enter, as the user does; the
    // editor commits on a queued call, and a message about it follows once
    // the editor has closed.
    void TypeInto(int row, int col, const std::string& text)
    {
        form.Spread1->setActiveCell(row, col);
        for (char ch : text) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    frmEditKozaiTable form;
    int previews = 0;
    int popups = 0;
    std::string flagAtPreview;
};

std::string Row(int first) { return std::to_string(first) + ",3.2,8.636,79.76,3.039,17.9"; }

TEST_F(SteelEditor, EachKindGetsItsTitleFileColumnsAndHeadings)
{
    struct Case {
        const char* kind;
        const char* title;
        const char* file;
        int columns;
        const char* lastSymbol;
        const char* lastUnit;
    };
    const Case cases[] = {{"H", "Ｈ形鋼 断面性能テーブル", "H.CSV", 12, "Ｚy", "(cm3)"},
                          {"BOX", "□形鋼管 断面性能テーブル", "BOX.CSV", 10, "Ｚy", "(cm3)"},
                          {"PIPE", "○形鋼管 断面性能テーブル", "PIPE.CSV", 6, "Ｚx", "(cm3)"},
                          {"MIZO", "溝形鋼 断面性能テーブル", "MIZO.CSV", 14, "Ｃy", "(cm)"},
                          {"YAMA", "山形鋼 断面性能テーブル", "YAMA.CSV", 19, "tanα", " "}};
    int previousWidth = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        frmEditKozaiTable f;
        core::SelectedSectionText = c.kind;
        ASSERT_TRUE(f.Load());
        EXPECT_EQ(f.windowTitle().toStdString(), "鋼材テーブル編集");
        EXPECT_EQ(f.Label1->text().toStdString(), c.title);
        EXPECT_EQ(f.TableFile, core::SettingsFolder + "鋼材TABLE/" + c.file);
        EXPECT_EQ(f.ColumnCount, c.columns);
        ASSERT_EQ(static_cast<int>(f.Label2.size()), c.columns + 1);
        EXPECT_EQ(f.Label2[c.columns]->text().toStdString(), c.lastSymbol);
        EXPECT_EQ(f.Spread1->ColumnHeading(c.columns).toStdString(), c.lastUnit);
        EXPECT_EQ(f.Spread1->MaxRows(), 500);
        EXPECT_EQ(f.Label2[0]->text(), "");
        // labels line up with the grid's columns
        f.show();
        QApplication::processEvents();
        const int gridLeft = f.Spread1->x() + f.Spread1->viewport()->x();
        EXPECT_NEAR(f.Label2[1]->x(), gridLeft, 3);
        EXPECT_NEAR(f.Label2[2]->width(), f.Spread1->columnWidth(1), 1);
        // buttons 240 twips from the right edge and 120 apart (16 and 8 pixels at 96 dpi)
        const int px240 = (240 * f.logicalDpiX() + 720) / 1440;
        const int px120 = (120 * f.logicalDpiX() + 720) / 1440;
        EXPECT_NEAR(f.width() - (f.cmdCancel->x() + f.cmdCancel->width()), px240, 1);
        EXPECT_NEAR(f.cmdCancel->x() - (f.cmdOK->x() + f.cmdOK->width()), px120, 1);
        EXPECT_NEAR(f.cmdOK->x() - (f.cmdPrint->x() + f.cmdPrint->width()), px120, 1);
        if (std::string(c.kind) == "PIPE") {
            EXPECT_LT(f.width(), previousWidth);
        }
        previousWidth = f.width();
    }
}

TEST_F(SteelEditor, AHandTypedTableLoadsWithItsDecimalsUpToTheRowThatStartsWithZero)
{
    std::vector<std::string> records = {"89.1,3.20,46.78,79.76,3.039,17.9", "101.6,,12.26,145.4,,28.6"};
    for (int i = 3; i <= 9; ++i) records.push_back(Row(100 + i));
    records.push_back("0,1,2,3,4,5");
    records.push_back(Row(300));
    WritePipe(Steel("PIPE.CSV"), records);
    SetClipboard("something");
    port.Queue(Answer::Ok);  // the notice of the row after the end
    ASSERT_TRUE(Open("PIPE"));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("PIPE.CSV は 13 行目（1 番目の値が 0 か空の行）で表が終わっています。"
                                         "その後の 1 行は読み込みません。"),
              std::string::npos)
        << port.messages[0].text;
    port.messages.clear();
    EXPECT_EQ(Cell(1, 1), "89.1");
    EXPECT_EQ(Cell(1, 2), "3.2");
    EXPECT_EQ(Cell(1, 3), "46.780");
    EXPECT_EQ(Cell(1, 6), "17.90");
    // the cells hold the file's texts; an empty value stays empty
    EXPECT_EQ(Held(1, 2), "3.20");
    EXPECT_EQ(Held(1, 5), "3.039");
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_EQ(Held(2, 2), "");
    EXPECT_EQ(Cell(2, 4), "145.40");
    EXPECT_EQ(Cell(2, 5), "");
    EXPECT_EQ(Cell(9, 1), "109.0");
    EXPECT_EQ(Cell(10, 1), "");
    EXPECT_EQ(form.Spread1->DataLastRow(), 9);
    // the header lines as the file holds them
    EXPECT_EQ(form.HeaderLines[0], textfile::Utf8ToCp932("Ｄ,t,断面積,Ix,ix,Zx"));
    EXPECT_EQ(form.HeaderLines[2], textfile::Utf8ToCp932("見出し 3, そのまま "));
    EXPECT_EQ(form.Spread1->Kind(1, 3), SpreadGrid::CellKind::Number);
    EXPECT_EQ(form.Spread1->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(Clipboard(), "");
    EXPECT_FALSE(form.TableChanged);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(SteelEditor, AnHTableShowsEachColumnWithItsDecimals)
{
    textfile::WriteLines(Steel("H.CSV"), {"H,B,tw", "(mm),(mm)", "",
                                          "200,100,6.50,8,8,46.78,1810,134,8.23,2.24,181,26.7"});
    ASSERT_TRUE(Open("H"));
    EXPECT_EQ(Cell(1, 1), "200");
    EXPECT_EQ(Cell(1, 3), "6.5");
    EXPECT_EQ(Cell(1, 6), "46.780");
    EXPECT_EQ(Cell(1, 7), "1810.0");
    EXPECT_EQ(Cell(1, 12), "26.70");
    EXPECT_EQ(form.HeaderLines[2], "");
}

TEST_F(SteelEditor, AValueTypedWithMoreDecimalsShowsTheColumnsDecimalsOnceTheCellIsLeft)
{
    WritePipe(Steel("PIPE.CSV"), {Row(100)});
    ASSERT_TRUE(Open("PIPE"));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Spread1->setFocus();
    form.Spread1->setActiveCell(3, 2);  // a row that never had a format
    for (char ch : std::string("12.345")) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.Spread1;
        QTest::keyClick(target, ch);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(form.Spread1->ActiveCol(), 3);
    EXPECT_EQ(Cell(3, 2), "12.3");
    EXPECT_EQ(form.Spread1->Kind(3, 2), SpreadGrid::CellKind::Number);
    EXPECT_EQ(Held(3, 2), "12.345");
    // Ctrl+C runs the menu's copy, which copies the digits typed
    form.Spread1->setSelectedBlock({2, 3, 2, 3});
    QTest::keyClick(form.Spread1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "12.345");
    form.TableChanged = false;
}

TEST_F(SteelEditor, ATableLongerThanTheSheetKeepsEveryRow)
{
    std::vector<std::string> records;
    for (int i = 1; i <= 600; ++i) records.push_back(Row(i));
    WritePipe(Steel("PIPE.CSV"), records);
    ASSERT_TRUE(Open("PIPE"));
    EXPECT_EQ(form.Spread1->MaxRows(), 600);
    EXPECT_EQ(Cell(600, 1), "600.0");
    form.cmdOK_Click();
    EXPECT_EQ(textfile::ReadLines(Steel("PIPE.CSV")).size(), 603u);
}

TEST_F(SteelEditor, WithoutAFileTheGridIsEmptyAndTheClipboardKept)
{
    SetClipboard("kept");
    ASSERT_TRUE(Open("H"));
    EXPECT_EQ(form.Spread1->DataLastRow(), 0);
    EXPECT_EQ(Clipboard(), "kept");
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(SteelEditor, AFileThatCannotBeReadIsReportedAndTheEditorDoesNotOpen)
{
    std::ofstream(Steel("PIPE.CSV"), std::ios::binary) << "one\r\ntwo\r\n";
    frmEditKozaiTable f;
    core::SelectedSectionText = "PIPE";
    port.Queue(Answer::Ok);
    EXPECT_FALSE(f.Load());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text.rfind("テーブルファイルを読み込めませんでした\n" + f.TableFile + "\n", 0), 0u)
        << port.messages[0].text;
    EXPECT_EQ(port.messages[0].title, "鋼材テーブル編集");
}

// A FIFO, a link to /dev/zero or a folder in the table's place: a message at
// once, never a wait, and the editor does not open.
TEST_F(SteelEditor, WhatIsNotAnOrdinaryFileIsNamedAndNeverWaitedOn)
{
    const std::vector<std::string> kinds = {"FIFO", "/dev/zero", "folder"};
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        fs::remove_all(Steel("PIPE.CSV"));
        if (kind == "FIFO") {
            ASSERT_EQ(::mkfifo(Steel("PIPE.CSV").c_str(), 0644), 0);
        }
        if (kind == "/dev/zero") fs::create_symlink("/dev/zero", Steel("PIPE.CSV"));
        if (kind == "folder") fs::create_directory(Steel("PIPE.CSV"));
        frmEditKozaiTable f;
        core::SelectedSectionText = "PIPE";
        port.messages.clear();
        port.Queue(Answer::Ok);
        EXPECT_FALSE(f.Load());
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_NE(port.messages[0].text.find("通常のファイルではないため読み込みません"), std::string::npos)
            << port.messages[0].text;
    }
}

// Bytes that are not Shift-JIS in the title lines cost nothing: the editor
// opens, and its save gives back the same bytes.
TEST_F(SteelEditor, TitleLinesThatAreNotShiftJisAreWrittenBackAsTheyWere)
{
    const std::string bytes = "\x82\r\n\xff\xff\r\n\r\n1,2,3,4,5,6\r\n";
    std::ofstream(Steel("PIPE.CSV"), std::ios::binary) << bytes;
    ASSERT_TRUE(Open("PIPE"));
    EXPECT_EQ(Held(1, 6), "6");
    EXPECT_EQ(form.HeaderLines[1], "\xff\xff");
    form.cmdOK_Click();
    EXPECT_EQ(ReadBytes(Steel("PIPE.CSV")), bytes);
    EXPECT_EQ(ReadBytes(Steel("PIPE.CSV_bak")), bytes);
    EXPECT_TRUE(port.messages.empty());
}

// The shipped tables opened and saved with no cell touched: the same bytes;
// an edited cell is written with the digits typed, every other as it was.
TEST_F(SteelEditor, AnUntouchedTableIsSavedAsItWasRead)
{
    for (const char* kind : {"H", "BOX", "PIPE", "MIZO", "YAMA"})
        SaveShippedUntouched<frmEditKozaiTable>("鋼材TABLE", kind, core::SelectedSectionText);
    // H-125x125's ix (4th data row... the second) typed anew
    CopyShipped("鋼材TABLE", "H.CSV");
    const std::vector<std::string> before = textfile::ReadLines(Steel("H.CSV"));
    ASSERT_TRUE(Open("H"));
    EXPECT_EQ(Cell(2, 9), "5.29");
    EXPECT_EQ(Held(2, 9), "5.289");
    FocusSheet();
    TypeInto(2, 9, "5.2894");
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(Cell(2, 9), "5.29");
    form.cmdOK_Click();
    std::vector<std::string> expected = before;
    expected[4] = "125,125,6.5,9,8,30,839.5,293.4,5.2894,3.127,134.3,46.94";
    EXPECT_EQ(textfile::ReadLines(Steel("H.CSV")), expected);
    EXPECT_TRUE(port.messages.empty());
}

// "1e999", "abc" or "1,5" typed into H-125x125's Zx: refused where it is
// typed, named in a message, and the cell keeps its value; OK then writes the
// table as it was.
TEST_F(SteelEditor, ATypedTextThatIsNoNumberIsRefusedAndTheCellKeepsItsValue)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    const std::string shipped = ReadBytes(Steel("H.CSV"));
    ASSERT_TRUE(Open("H"));
    FocusSheet();
    for (const std::string typed : {"1e999", "abc", "1,5", "1e-400", "1.7976931348623157e308"}) {
        SCOPED_TRACE(typed);
        port.messages.clear();
        port.Queue(Answer::Ok);
        TypeInto(2, 11, typed);
        EXPECT_EQ(Held(2, 11), "134.3");
        EXPECT_EQ(Cell(2, 11), "134.30");
        ASSERT_EQ(port.messages.size(), 1u);
        const std::string& text = port.messages[0].text;
        EXPECT_EQ(text.rfind("数値を正しく入力してください\n2 行目の 11 列目（Ｚx）の「" + typed + "」は", 0), 0u) << text;
        EXPECT_NE(text.find("このセルは元の値のままです。"), std::string::npos) << text;
        EXPECT_EQ(port.messages[0].title, "鋼材テーブル編集");
    }
    EXPECT_FALSE(form.TableChanged);
    form.cmdOK_Click();
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), shipped);
}

// A radius of gyration of −5 (or 0) typed or pasted into H-125x125's iy is
// refused there, named by row and column, and the cell keeps 3.127; a fillet
// radius below 0 is refused the same way.
TEST_F(SteelEditor, AValueThatMustBePositiveIsRefusedWhereItIsTypedOrPasted)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    const std::string shipped = ReadBytes(Steel("H.CSV"));
    ASSERT_TRUE(Open("H"));
    FocusSheet();
    for (const std::string typed : {"-5", "0"}) {
        SCOPED_TRACE(typed);
        port.messages.clear();
        port.Queue(Answer::Ok);
        TypeInto(2, 10, typed);
        EXPECT_EQ(Held(2, 10), "3.127");
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "数値を正しく入力してください\n2 行目の 10 列目（ｉy）の「" + typed +
                                             "」は正の値ではありません（0 より大きい値を入力してください）\n"
                                             "このセルは元の値のままです。");
    }
    port.messages.clear();
    port.Queue(Answer::Ok);
    TypeInto(2, 5, "-8");
    EXPECT_EQ(Held(2, 5), "8");
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("2 行目の 5 列目（r）の「-8」は負の値です（半径は 0 以上の値です）"),
              std::string::npos)
        << port.messages[0].text;
    EXPECT_FALSE(form.TableChanged);

    SetClipboard("-5\t0\r\n");
    form.Spread1->setActiveCell(2, 9);
    port.messages.clear();
    port.Queue(Answer::Ok);
    form.mnuEdit_Click(3);
    EXPECT_EQ(Held(2, 9), "5.289");
    EXPECT_EQ(Held(2, 10), "3.127");
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("2 行目の 9 列目（ｉx）の「-5」は正の値ではありません"), std::string::npos);
    EXPECT_NE(port.messages[0].text.find("2 行目の 10 列目（ｉy）の「0」は正の値ではありません"), std::string::npos);
    form.cmdOK_Click();
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), shipped);
}

// Paste follows the same rule: the cells that are numbers are pasted with
// their digits, the others keep their values and are named.
TEST_F(SteelEditor, APastedTextThatIsNoNumberIsRefusedCellByCell)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    ASSERT_TRUE(Open("H"));
    SetClipboard("839.51\t1e999\r\nabc\t4.1234\r\n");
    form.Spread1->setActiveCell(2, 7);
    port.Queue(Answer::Ok);
    form.mnuEdit_Click(3);
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(Held(2, 7), "839.51");
    EXPECT_EQ(Held(2, 8), "293.4");
    EXPECT_EQ(Held(3, 7), "1623");
    EXPECT_EQ(Held(3, 8), "4.1234");
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "数値を正しく入力してください\n2 行目の 8 列目（Ｉy）の「1e999」は数値として読めません\n"
              "3 行目の 7 列目（Ｉx）の「abc」は数値として読めません\nこれらのセルは元の値のままです。");
    form.cmdOK_Click();
    const std::vector<std::string> lines = textfile::ReadLines(Steel("H.CSV"));
    EXPECT_EQ(lines[4], "125,125,6.5,9,8,30,839.51,293.4,5.289,3.127,134.3,46.94");
    EXPECT_EQ(lines[5], "150,150,7,10,8,39.65,1623,4.1234,6.397,3.768,216.3,75.07");
}

// The shipped H table with a decimal comma in line 21: the editor names the
// line when it opens, does not show it, and a save writes it back as it was.
TEST_F(SteelEditor, ADecimalCommaLineIsNamedWhenTheEditorOpensAndKeptBySaves)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    std::vector<std::string> lines = textfile::ReadLines(Steel("H.CSV"));
    ASSERT_EQ(lines[20], "588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,600.6");
    lines[20] = "588,300,12,20,13,187,2,114400,9009,24.71,6.937,3889,600.6";
    textfile::WriteLines(Steel("H.CSV"), lines);
    const std::string damaged = ReadBytes(Steel("H.CSV"));
    port.Queue(Answer::Ok);
    ASSERT_TRUE(Open("H"));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("鋼材TABLE/H.CSV の 21 行目は値が 13 個あり、12 個ではない"), std::string::npos)
        << port.messages[0].text;
    EXPECT_EQ(form.Spread1->DataLastRow(), 37);
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), damaged);

    // "…,3889," is a full line with a blank last cell: it opens and is saved as read
    lines[20] = "588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,";
    textfile::WriteLines(Steel("H.CSV"), lines);
    const std::string blank = ReadBytes(Steel("H.CSV"));
    frmEditKozaiTable f;
    core::SelectedSectionText = "H";
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.Spread1->Text(18, 11).toStdString(), "3889");
    EXPECT_EQ(f.Spread1->Text(18, 12).toStdString(), "");
    EXPECT_EQ(f.Spread1->Text(19, 1).toStdString(), "100");
    EXPECT_EQ(f.Spread1->DataLastRow(), 38);
    f.cmdOK_Click();
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), blank);
}

// The shipped H table with a note line as line 13: the editor opens, names
// the line, and every save writes it back where it stood.
TEST_F(SteelEditor, ATableWithANoteLineOpensNamingItAndEverySaveKeepsIt)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    std::vector<std::string> lines = textfile::ReadLines(Steel("H.CSV"));
    ASSERT_EQ(lines.size(), 41u);
    lines.insert(lines.begin() + 12, "（注）以下は参考値");
    textfile::WriteLines(Steel("H.CSV"), lines);
    const std::string before = ReadBytes(Steel("H.CSV"));
    port.Queue(Answer::Ok);
    ASSERT_TRUE(Open("H"));
    ASSERT_EQ(port.messages.size(), 1u);
    const std::string& text = port.messages[0].text;
    EXPECT_NE(text.find("テーブルファイルには、この画面に表示しない行があります。"), std::string::npos) << text;
    EXPECT_NE(text.find("鋼材TABLE/H.CSV の 13 行目は数値で始まっていない"), std::string::npos) << text;
    EXPECT_EQ(port.messages[0].title, "鋼材テーブル編集");
    EXPECT_EQ(form.Spread1->DataLastRow(), 38);
    // an edit in the row after it
    FocusSheet();
    TypeInto(10, 6, "46.5");
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    std::vector<std::string> expected = lines;
    std::vector<std::string> items;
    for (std::size_t at = 0, comma = 0; comma != std::string::npos; at = comma + 1) {
        comma = expected[13].find(',', at);
        items.push_back(expected[13].substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    }
    items[5] = "46.5";
    expected[13].clear();
    for (std::size_t i = 0; i < items.size(); ++i) expected[13] += (i ? "," : "") + items[i];
    EXPECT_EQ(textfile::ReadLines(Steel("H.CSV")), expected);
    EXPECT_EQ(ReadBytes(Steel("H.CSV_bak")), before);
}

// Damaged PIPE tables open with every row the file holds; a line they do not
// show is named, and OK writes the file back with every line in its place.
TEST_F(SteelEditor, ADamagedTableOpensAndIsSavedWithoutLosingALine)
{
    struct Case {
        const char* what;
        std::vector<std::string> records;
        const char* named;   // empty: nothing is named
        int rows;            // rows shown
    };
    const std::vector<Case> cases{
        {"a text line before the rows", {"（注）", Row(100), Row(200)}, "PIPE.CSV の 4 行目", 2},
        {"a text line inside the rows", {Row(100), "（注）", Row(200)}, "PIPE.CSV の 5 行目", 2},
        {"a text line after the rows", {Row(100), Row(200), "（注）"}, "PIPE.CSV の 6 行目", 2},
        {"1e999", {Row(100), "200,3.2,1e999,79.76,3.039,17.9"}, "PIPE.CSV の 5 行目の 3 番目", 1},
        {"NaN", {Row(100), "200,3.2,NaN,79.76,3.039,17.9"}, "PIPE.CSV の 5 行目の 3 番目", 1},
        {"inf", {Row(100), "200,3.2,8.636,inf,3.039,17.9"}, "PIPE.CSV の 5 行目の 4 番目", 1},
        {"an unbalanced quote", {Row(100), "\"200,3.2,8.636,79.76,3.039,17.9", Row(300)}, "PIPE.CSV の 5 行目", 2},
        {"1e-400", {Row(100), "200,3.2,1e-400,79.76,3.039,17.9"}, "PIPE.CSV の 5 行目の 3 番目", 1},
        {"a cleared first cell", {Row(100), ",3.2,8.636,79.76,3.039,17.9", Row(300)},
         "PIPE.CSV は 5 行目（1 番目の値が 0 か空の行）で表が終わっています。その後の 1 行は読み込みません。", 1},
        {"a record split before a comma", {Row(100), "200,3.2", ",8.636,79.76,3.039,17.9", Row(300)},
         "PIPE.CSV の 5 行目と 6 行目は、1 行分の値が 2 行に分かれているため読めません", 2},
        {"1e39", {Row(100), "200,3.2,1e39,79.76,3.039,17.9"}, "", 2},
        {"-5", {Row(100), "200,3.2,-5,79.76,3.039,17.9"}, "", 2},
        {"an empty value", {Row(100), "200,3.2,,79.76,3.039,17.9"}, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePipe(Steel("PIPE.CSV"), c.records);
        const std::string before = ReadBytes(Steel("PIPE.CSV"));
        frmEditKozaiTable f;
        core::SelectedSectionText = "PIPE";
        port.messages.clear();
        if (*c.named) port.Queue(Answer::Ok);
        ASSERT_TRUE(f.Load());
        if (*c.named) {
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_NE(port.messages[0].text.find(c.named), std::string::npos) << port.messages[0].text;
        }
        EXPECT_TRUE(port.messages.size() == (*c.named ? 1u : 0u));
        f.show();
        EXPECT_EQ(f.Spread1->DataLastRow(), c.rows);
        f.TableChanged = true;
        port.messages.clear();
        f.cmdOK_Click();
        EXPECT_TRUE(port.messages.empty());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(ReadBytes(Steel("PIPE.CSV")), before);
    }
}

class SteelEditorWithRows : public SteelEditor {
protected:
    void SetUp() override
    {
        WritePipe(Steel("PIPE.CSV"), {Row(100), Row(200), Row(300), Row(400)});
        ASSERT_TRUE(Open("PIPE"));
    }
};

TEST_F(SteelEditorWithRows, TheRightClickSelectsByTheClickedCell)
{
    SetClipboard("1");
    RightClick(0, 0);
    EXPECT_EQ(form.mnuEdit[5]->text().toStdString(), "コピーしたセルの行挿入");
    SpreadGrid::Block b = Selected();
    EXPECT_EQ(std::vector<int>({b.Col1, b.Row1, b.Col2, b.Row2}), std::vector<int>({1, 1, 6, 4}));
    EXPECT_EQ(form.Spread1->ActiveRow(), 1);
    EXPECT_EQ(popups, 1);

    form.Spread1->setSelectedBlock({5, 5, 5, 5});  // the active cell elsewhere
    RightClick(3, 0);
    b = Selected();
    EXPECT_EQ(std::vector<int>({b.Col1, b.Row1, b.Col2, b.Row2}), std::vector<int>({1, 3, 6, 3}));

    form.Spread1->setSelectedBlock({5, 5, 5, 5});
    RightClick(0, 2);
    b = Selected();
    EXPECT_EQ(std::vector<int>({b.Col1, b.Row1, b.Col2, b.Row2}), std::vector<int>({2, 1, 2, 4}));
    EXPECT_EQ(form.Spread1->ActiveCol(), 2);

    form.Spread1->setSelectedBlock({2, 2, 4, 3});
    RightClick(3, 3);  // inside: the block stays
    b = Selected();
    EXPECT_EQ(std::vector<int>({b.Col1, b.Row1, b.Col2, b.Row2}), std::vector<int>({2, 2, 4, 3}));

    QApplication::clipboard()->clear();
    form.Spread1->setSelectedBlock({5, 5, 5, 5});
    RightClick(2, 1);  // outside: the single cell
    EXPECT_EQ(form.mnuEdit[5]->text().toStdString(), "挿入");
    b = Selected();
    EXPECT_EQ(std::vector<int>({b.Col1, b.Row1, b.Col2, b.Row2}), std::vector<int>({1, 2, 1, 2}));
    EXPECT_EQ(popups, 5);

    form.Spread1_MouseDown(1, 0, At(0, 0).x(), At(0, 0).y());  // the left button does nothing here
    EXPECT_EQ(popups, 5);
}

TEST_F(SteelEditorWithRows, CopyCutAndPasteStayInsideTheData)
{
    form.Spread1->setSelectedBlock({1, 1, 2, 2});
    form.mnuEdit_Click(2);
    EXPECT_EQ(Clipboard(), "100\t3.2\r\n200\t3.2");  // the texts the cells hold
    EXPECT_FALSE(form.TableChanged);

    // a paste at the last data row is cut there
    form.Spread1->setActiveCell(4, 5);
    SetClipboard("1.234\t2\t3\r\n4\t5\r\n");
    form.mnuEdit_Click(3);
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(Cell(4, 5), "1.23");
    EXPECT_EQ(Cell(4, 6), "2.00");
    EXPECT_EQ(Cell(5, 5), "");
    EXPECT_EQ(form.Spread1->DataLastRow(), 4);
    EXPECT_EQ(form.Spread1->DataLastCol(), 6);

    // below the data nothing is written, but the table counts as changed
    form.TableChanged = false;
    form.Spread1->setActiveCell(7, 1);
    form.mnuEdit_Click(3);
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(form.Spread1->DataLastRow(), 4);

    // nothing to paste: nothing changes
    form.TableChanged = false;
    SetClipboard("\r\n1\t2");
    form.Spread1->setActiveCell(1, 1);
    form.mnuEdit_Click(3);
    form.mnuEdit_Click(5);
    EXPECT_FALSE(form.TableChanged);
    EXPECT_EQ(Cell(1, 1), "100.0");

    // a cut empties the block, its first row and column raised to 1
    form.Spread1->setSelectedBlock({1, 3, 1, 3});
    form.mnuEdit_Click(1);
    EXPECT_EQ(Clipboard(), "300");
    EXPECT_EQ(Cell(3, 1), "");
    EXPECT_TRUE(form.TableChanged);
}

TEST_F(SteelEditorWithRows, RowsInsertedAtTheLastDataRowAreFilledOnlyUpToIt)
{
    SetClipboard("7\t7\r\n8\t8\r\n");
    form.Spread1->setActiveCell(4, 1);
    form.mnuEdit_Click(5);
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(Cell(4, 1), "7.0");
    EXPECT_EQ(Cell(4, 2), "7.0");
    EXPECT_EQ(Cell(5, 1), "");
    EXPECT_EQ(Cell(6, 1), "400.0");
    EXPECT_EQ(form.Spread1->MaxRows(), 502);

    form.TableChanged = false;
    form.Spread1->setSelectedBlock({1, 4, 6, 5});
    form.mnuEdit_Click(6);
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(Cell(4, 1), "400.0");
}

TEST_F(SteelEditorWithRows, TheSortOrdersTheListedRowsByAreaAndIsNoEdit)
{
    form.Spread1->setText(1, 3, "9");
    form.Spread1->setText(2, 3, "1");
    form.Spread1->setText(3, 3, "5");
    form.Spread1->setText(4, 3, "1");
    form.Spread1->setText(6, 1, "50");  // below an empty row: not listed, not sorted
    form.Spread1->setText(6, 3, "0.5");
    form.Command1_Click();
    EXPECT_EQ(Cell(1, 1), "200.0");
    EXPECT_EQ(Cell(2, 1), "400.0");
    EXPECT_EQ(Cell(3, 1), "300.0");
    EXPECT_EQ(Cell(4, 1), "100.0");
    EXPECT_EQ(Cell(6, 1), "50");
    EXPECT_FALSE(form.TableChanged);
    form.cmdCancel_Click();  // no question after a sort alone
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(SteelEditorWithRows, OkSavesWithoutAQuestionAndTheOldFileBecomesTheBackup)
{
    const std::string old = ReadBytes(Steel("PIPE.CSV"));
    form.Spread1->setActiveCell(4, 2);
    form.Spread1->setText(4, 2, "12.345");  // typed with more decimals than the column has
    form.Spread1->setActiveCell(1, 1);    // leaving the cell shows it with the column's decimals
    EXPECT_EQ(Cell(4, 2), "12.3");
    form.TableChanged = true;
    form.cmdOK_Click();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.TableChanged);
    const std::string golden = textfile::Utf8ToCp932(
        "Ｄ,t,断面積,Ix,ix,Zx\r\n(mm),(mm),(cm2),(cm4),(cm),(cm3)\r\n見出し 3, そのまま \r\n"
        "100,3.2,8.636,79.76,3.039,17.9\r\n"
        "200,3.2,8.636,79.76,3.039,17.9\r\n"
        "300,3.2,8.636,79.76,3.039,17.9\r\n"
        "400,12.345,8.636,79.76,3.039,17.9\r\n");
    EXPECT_EQ(ReadBytes(Steel("PIPE.CSV")), golden);
    EXPECT_EQ(ReadBytes(Steel("PIPE.CSV_bak")), old);
    EXPECT_FALSE(fs::exists(Steel("PIPE.CSV_$$$")));
}

TEST_F(SteelEditorWithRows, CancelAndTheCloseBoxAskAfterAnEdit)
{
    form.TableChanged = true;
    port.Queue(Answer::No);
    form.cmdCancel_Click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "データが変更されています\r\n破棄されますが、良いですか");
    EXPECT_EQ(port.messages[0].title, "鋼材テーブル編集");
    EXPECT_EQ(port.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(port.messages[0].defaultButton, 2) << "いいえ (keep the edits) has the focus";
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TableChanged);

    const std::string before = ReadBytes(Steel("PIPE.CSV"));
    port.Queue(Answer::No);
    form.close();
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[1].text, "データが変更されています\r\n保存しますか");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ReadBytes(Steel("PIPE.CSV")), before);

    form.show();
    form.TableChanged = true;
    form.Spread1->setText(1, 1, "150");
    port.Queue(Answer::Yes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(textfile::ReadLines(Steel("PIPE.CSV"))[3], "150,3.2,8.636,79.76,3.039,17.9");
}

// A row that the readers would not take back is never dropped by OK: the
// save is refused with the row named and the window stays open.
TEST_F(SteelEditorWithRows, ARowWithoutAFirstValueStopsTheSaveAndIsNamed)
{
    const std::string before = ReadBytes(Steel("PIPE.CSV"));
    for (const char* first : {"", "0"}) {
        SCOPED_TRACE(first);
        form.Spread1->setText(2, 1, QString::fromUtf8(first));
        form.TableChanged = true;
        port.messages.clear();
        port.Queue(Answer::Ok);
        form.cmdOK_Click();
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_NE(port.messages[0].text.find("2 行目の 1 列目が"), std::string::npos) << port.messages[0].text;
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.TableChanged);
        EXPECT_EQ(ReadBytes(Steel("PIPE.CSV")), before);
    }
    form.Spread1->setText(2, 1, QStringLiteral("250"));
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(textfile::ReadLines(Steel("PIPE.CSV")).size(), 7u);
}

TEST_F(SteelEditorWithRows, AFailedSaveIsReportedAndTheWindowStaysOpen)
{
    const std::string before = ReadBytes(Steel("PIPE.CSV"));
    form.TableChanged = true;
    textfile::testing::FailNextWrites(1);
    port.Queue(Answer::Ok);
    form.cmdOK_Click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "テーブルファイルを保存できませんでした\n" + form.TableFile);
    EXPECT_EQ(port.messages[0].title, "鋼材テーブル編集");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TableChanged);
    EXPECT_EQ(ReadBytes(Steel("PIPE.CSV")), before);
    EXPECT_FALSE(fs::exists(Steel("PIPE.CSV_bak")));

    // a Yes to the closing question that cannot save keeps the window too
    textfile::testing::FailNextWrites(1);
    port.Queue(Answer::Yes);
    port.Queue(Answer::Ok);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadBytes(Steel("PIPE.CSV")), before);
}

TEST_F(SteelEditor, TheListingOfAnHTableGoesToThePreviewAsKindSeven)
{
    textfile::WriteLines(Steel("H.CSV"), {"a", "b", "c", "100,100,6,8,8,21.59,377.9,133.6,4.184,2.488,75.59,26.72",
                                          "125,125,6.5,9,8,30,839.5,293.4,5.289,3.127,134.3,46.94"});
    ASSERT_TRUE(Open("H"));
    form.cmdPrint_Click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(flagAtPreview, "7");
    const std::vector<std::string> lines = textfile::ReadLines(fs::path(core::WorkFolder) / "TmpFile");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "Ｈ形鋼 断面性能テーブル");
    EXPECT_EQ(lines[3], "   No        Ｈ        Ｂ      ｔｗ      ｔｆ        ｒ    断面積      Ｉｘ      Ｉｙ"
                        "      ｉｘ      ｉｙ      Ｚｘ      Ｚｙ");
    EXPECT_EQ(lines[4], "    1       100       100       6.0       8.0       8.0    21.590     377.9     133.6"
                        "      4.18      2.49     75.59     26.72");
    EXPECT_EQ(lines[5], "    2       125       125       6.5       9.0       8.0    30.000     839.5     293.4"
                        "      5.29      3.13    134.30     46.94");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SteelEditor, BadClipboardTextNeverEndsTheProgram)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    ASSERT_TRUE(Open("H"));
    port.Queue(Answer::Ok, 100);  // the refused cells are named
    const std::vector<std::string> texts = {"\t\t\t\r\n\t",       "1E999\t-1E999",      "abc\r\n\r\n\r\n",
                                            std::string(5000, '\t'), "\xe3\x81\x82\tＡ", "\r\r\n\n\t1",
                                            "1,000\t2,5",            "   "};
    for (const auto& t : texts) {
        for (int index : {3, 5, 1, 2, 6}) {
            SetClipboard(t);
            form.Spread1->setSelectedBlock({2, 3, 4, 6});
            form.mnuEdit_Click(index);
        }
    }
    form.Command1_Click();
    EXPECT_TRUE(form.isVisible());
    form.TableChanged = false;
}

TEST_F(SteelEditor, TheShippedHTableLooksRight)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    ASSERT_TRUE(Open("H"));
    EXPECT_GT(form.Spread1->DataLastRow(), 10);
    Grab(form, "steel_table_H.png");
    // a cell opened for editing shows every digit it holds
    FocusSheet();
    form.Spread1->setActiveCell(2, 9);
    QTest::keyClick(form.Spread1, Qt::Key_F2);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "5.289");
    Grab(form, "steel_table_H_editing.png");
    QTest::keyClick(editor, Qt::Key_Escape);
}

// The shipped H table with the first cell of line 13 cleared: the editor
// opens on the nine rows before it and says where the table ends and what
// follows; OK, untouched or after a row is added, keeps all 41 lines.
TEST_F(SteelEditor, AClearedFirstCellOpensSayingWhereTheTableEndsAndOkKeepsEveryLine)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    std::vector<std::string> lines = textfile::ReadLines(Steel("H.CSV"));
    lines[12] = lines[12].substr(lines[12].find(','));
    textfile::WriteLines(Steel("H.CSV"), lines);
    const std::string cleared = ReadBytes(Steel("H.CSV"));
    port.Queue(Answer::Ok);
    ASSERT_TRUE(Open("H"));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "テーブルファイルには、この画面に表示しない行があります。表示しない行は、保存してもそのまま残ります。\n" +
                  root.string() + "/鋼材TABLE/H.CSV\n"
                  "鋼材TABLE/H.CSV は 13 行目（1 番目の値が 0 か空の行）で表が終わっています。その後の 28 行は読み込みません。");
    EXPECT_EQ(form.Spread1->DataLastRow(), 9);
    GrabBox(port.messages[0], "steel_table_end_notice.png");
    form.cmdOK_Click();
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), cleared);

    frmEditKozaiTable again;
    core::SelectedSectionText = "H";
    port.Queue(Answer::Ok);
    ASSERT_TRUE(again.Load());
    const std::vector<std::string> added = {"1000", "400", "20", "40", "30", "800",
                                            "1500000", "42700", "43.3", "7.3", "30000", "2130"};
    for (int c = 1; c <= 12; ++c) again.Spread1->setText(10, c, QString::fromStdString(added[c - 1]));
    again.TableChanged = true;
    again.cmdOK_Click();
    std::vector<std::string> expected = lines;
    expected.insert(expected.begin() + 12, "1000,400,20,40,30,800,1500000,42700,43.3,7.3,30000,2130");
    EXPECT_EQ(textfile::ReadLines(Steel("H.CSV")), expected);
}

// A record split over two lines opens as the rows around it, names the two
// lines, and is written back as the two lines it was.
TEST_F(SteelEditor, ARecordSplitOverTwoLinesIsNamedAndKept)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    std::vector<std::string> lines = textfile::ReadLines(Steel("H.CSV"));
    const std::string whole = lines[12];
    const std::size_t at = whole.find(',', whole.find(',') + 1);
    lines[12] = whole.substr(0, at);
    lines.insert(lines.begin() + 13, whole.substr(at));
    textfile::WriteLines(Steel("H.CSV"), lines);
    const std::string split = ReadBytes(Steel("H.CSV"));
    port.Queue(Answer::Ok);
    ASSERT_TRUE(Open("H"));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("鋼材TABLE/H.CSV の 13 行目と 14 行目は、1 行分の値が 2 行に分かれているため読めません"),
              std::string::npos)
        << port.messages[0].text;
    EXPECT_EQ(form.Spread1->DataLastRow(), 37);
    form.TableChanged = true;
    form.cmdOK_Click();
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), split);
}

// Emptying a value (Ctrl+A and BackSpace in the cell's editor, opened by F2
// or by typing) is refused where it is left: the cell keeps its value.
TEST_F(SteelEditor, AnEmptiedCellIsRefusedWhereItIsLeft)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    const std::string shipped = ReadBytes(Steel("H.CSV"));
    ASSERT_TRUE(Open("H"));
    FocusSheet();
    for (const bool f2 : {true, false}) {
        SCOPED_TRACE(f2 ? "opened by F2" : "opened by typing");
        port.messages.clear();
        form.Spread1->setActiveCell(2, 8);
        QTest::keyClick(form.Spread1, f2 ? Qt::Key_F2 : Qt::Key_5);
        QApplication::processEvents();
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        port.Queue(Answer::Ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(Held(2, 8), "293.4");
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "数値を正しく入力してください\n2 行目の 8 列目（Ｉy）は空にはできません"
                                         "（0 のときは 0 と入力してください）\nこのセルは元の値のままです。");
        form.Spread1->setFocus();
    }
    EXPECT_FALSE(form.TableChanged);
    form.cmdOK_Click();
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), shipped);
}

// A cell emptied by a cut would be read as 0: OK names it and saves nothing
// until it holds a value again.
TEST_F(SteelEditor, ACellEmptiedByACutIsNamedByOkAndNothingIsSaved)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    const std::string shipped = ReadBytes(Steel("H.CSV"));
    ASSERT_TRUE(Open("H"));
    form.Spread1->setSelectedBlock({8, 2, 8, 2});
    form.mnuEdit_Click(1);
    EXPECT_EQ(Held(2, 8), "");
    port.Queue(Answer::Ok);
    form.cmdOK_Click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "次のセルが空のため、保存しませんでした。値を入力してください（0 のときは 0 "
                                     "と入力してください）。\n2 行目の 8 列目（Ｉy）");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), shipped);
    form.Spread1->setActiveCell(2, 8);
    form.mnuEdit_Click(3);  // the value pasted back
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), shipped);
}

// "Insert rows" of a row whose area has a decimal comma: the new row has no
// value to keep, so its cell stays empty and says so; OK names the cell and
// saves nothing until a value is typed.
TEST_F(SteelEditor, AnInsertPasteWithARefusedCellLeavesItEmptyAndOkNamesIt)
{
    CopyShipped("鋼材TABLE", "H.CSV");
    const std::string shipped = ReadBytes(Steel("H.CSV"));
    ASSERT_TRUE(Open("H"));
    SetClipboard("1000\t400\t20\t40\t30\t800,5\t1500000\t42700\t43.3\t7.3\t30000\t2130\r\n");
    form.Spread1->setActiveCell(2, 1);
    port.Queue(Answer::Ok);
    form.mnuEdit_Click(5);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "数値を正しく入力してください\n2 行目の 6 列目（断面積）の「800,5」は「,」を含むため数値として読めません\n"
              "このセルは空のままです。値を入力するまで、その行は保存できません。");
    GrabBox(port.messages[0], "steel_table_insert_refusal.png");
    EXPECT_EQ(Held(2, 1), "1000");
    EXPECT_EQ(Held(2, 6), "");
    EXPECT_EQ(Held(3, 1), "125");
    port.messages.clear();
    port.Queue(Answer::Ok);
    form.cmdOK_Click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("\n2 行目の 6 列目（断面積）"), std::string::npos) << port.messages[0].text;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadBytes(Steel("H.CSV")), shipped);
    // with the value typed, the row is saved
    FocusSheet();
    TypeInto(2, 6, "800.5");
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    const std::vector<std::string> lines = textfile::ReadLines(Steel("H.CSV"));
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[4], "1000,400,20,40,30,800.5,1500000,42700,43.3,7.3,30000,2130");
}

}  // namespace
}  // namespace korvel::ui::tabletest

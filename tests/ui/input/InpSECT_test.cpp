// The section form driven as a user drives it: loading, typing, the row check
// and the weak-axis question, saving, the section-definition dialog through a
// double-click and its button, the timber-name check and the layout.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

#include "core/selected_section.h"
#include "core/sections/timber_tables.h"
#include "platform/textfile.h"
#include "input_form_fixture.h"
#include "ui/input/InpSECT.h"
#include "platform/zentil.h"
#include "ui/input/frmDanmenInput.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_forms.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// Shared base of the section tests. It gives each test the section tables on disk and offers
// AnswerDialog for the modal section-definition dialog. form is null until OpenSect has run, so
// grid() and cell() are of use only after it.
class SectForm : public InputFormTest {
protected:
    InpSECT* form = nullptr;

    void SetUp() override
    {
        // The base class goes first, as the copy below needs its settings folder. The copy does
        // not overwrite, so a file already there would raise an error and fail the test.
        InputFormTest::SetUp();
        const std::filesystem::path from = std::filesystem::path(KORVEL_FIXTURES_DIR) / "section_tables";
        std::filesystem::copy(from, core::SettingsFolder, std::filesystem::copy_options::recursive);
        // The flag is global and outlives a test. Clearing it makes the timber tables load again
        // from the folder of this test.
        core::TimberTablesLoaded = false;
        core::SelectedSectionText.clear();
    }
    void TearDown() override
    {
        InputFormTest::TearDown();
        // Cleared once more for the tests that follow, whose settings folder need not hold these
        // tables.
        core::TimberTablesLoaded = false;
    }
    void OpenSect()
    {
        form = Open<InpSECT>();
        ASSERT_NE(form, nullptr);
    }
    FlexGrid& grid() { return Grid(form); }
    QString cell(int r, int c) { return grid().TextMatrix(r, c); }

    // Answers the next section-definition dialog once it is shown: "ok"
    // (after `change` ran on it), "cancel" or "close".
    void AnswerDialog(const std::string& action, std::function<void(frmDanmenInput&)> change = {}, int tries = 200)
    {
        // The dialog blocks its caller while it is open, so the answer must be scheduled before
        // the dialog is opened. The timer then fires from the event loop that the dialog runs.
        QTimer::singleShot(0, [this, action, change, tries] {
            auto* dialog = qobject_cast<frmDanmenInput*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ASSERT_GT(tries, 0) << "no section-definition dialog";
                // The dialog may not be up at the first try, so the helper schedules itself again,
                // up to 200 times, before it reports a failure.
                AnswerDialog(action, change, tries - 1);
                return;
            }
            // Taken before anything is pressed, because the text handed to the dialog is changed
            // once it is answered: after a cancel it is empty.
            dialogSeen = core::SelectedSectionText;
            if (change) change(*dialog);
            if (action == "ok") dialog->cmdOK->click();
            else if (action == "cancel") dialog->cmdCancel->click();
            else dialog->close();
        });
    }
    std::string dialogSeen;
};

}  // namespace

TEST_F(SectForm, LoadsItsColumnsRowsAndCaptions)
{
    korvel::textfile::WriteLines(WorkFile("SECT"), {"1,2,300,150,6.5,9,1.0,2100,810", "2,7,105,105,1,0,1.0,70,0,105角,スギ 無等級"});
    OpenSect();
    EXPECT_EQ(form->windowTitle(), "断面性能データ");
    EXPECT_EQ(form->Frame[1]->title(), "断面性能 全データ");
    EXPECT_EQ(form->cmdSECTIN->text(), "断面性能入力");
    EXPECT_EQ(form->OK->text(), "保存");
    EXPECT_FALSE(form->OK->isVisible());
    EXPECT_EQ(form->CANCEL->text(), "閉じる");
    // Row 0 holds the headings, so 999 sections fit.
    EXPECT_EQ(grid().Rows(), 1000);
    EXPECT_EQ(grid().Cols(), 12);
    EXPECT_EQ(cell(0, 8), "Ｅ(t/cm2) ");
    EXPECT_EQ(cell(0, 11), "樹種名称　　");
    EXPECT_EQ(cell(999, 0), " 999");
    EXPECT_EQ(cell(1, 5), "6.5");
    EXPECT_EQ(cell(2, 10), "105角");
    // The card has a blank in the species and the grid shows it without one, so a cell's text is
    // not always the text of the card.
    EXPECT_EQ(cell(2, 11), "スギ無等級");
    const auto* model = grid().gridModel();
    // The two name columns carry the button colour, a sign that they are not typed into.
    EXPECT_EQ(model->CellBackColor(5, 10), form->palette().color(QPalette::Button));
    // The mask leaves out the vertical part of the alignment, so only left or right is compared.
    EXPECT_EQ(model->CellAlignment(5, 11) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(model->CellAlignment(5, 9) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(core::ActiveInputForm(), form);
    // Activation leaves the drawing window's mouse input alone.
    EXPECT_EQ(view.offCalls, 0);
    EXPECT_FALSE(form->Changed);

    // The unit system is set before a second form is opened, since the headings depend on it: E
    // and G read t/cm2 in the first form and N/mm2 here.
    core::CurrentModel.InputUnits = 1;
    InpSECT* si = Open<InpSECT>();
    EXPECT_EQ(Grid(si).TextMatrix(0, 9), "Ｇ(N/mm2) ");
}

TEST_F(SectForm, TheMainWindowCreatesItByName)
{
    std::unique_ptr<QWidget> created(korvel::ui::CreateGridInputForm("InpSECT"));
    EXPECT_NE(qobject_cast<InpSECT*>(created.get()), nullptr);
}

TEST_F(SectForm, AHandTypedRowIsSavedAsItsCard)
{
    OpenSect();
    GoTo(form, 1, 1);
    for (const char* text : {"1", "2", "300", "150", "6.5", "9"}) {
        // Return stores the text and moves one column to the right, so after six entries the
        // cursor stands in column 7.
        Type(text);
        QTest::keyClick(form->InputBox, Qt::Key_Return);
    }
    EXPECT_EQ(grid().Col(), 7);
    QTest::keyClick(&grid(), Qt::Key_Return);  // φ left blank
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    for (const char* text : {"2100", "810"}) {
        Type(text);
        QTest::keyClick(form->InputBox, Qt::Key_Return);
    }
    EXPECT_TRUE(form->Changed);
    // A row below holding no section number is dropped.
    grid().setTextMatrix(5, 3, "77");
    EXPECT_TRUE(form->CloseForm());
    // The blank φ comes out as 1.0. The value is also written back to the grid, so the user sees
    // what was saved.
    EXPECT_EQ(ReadBytes(WorkFile("SECT")), "1,2,300,150,6.5,9,1.0,2100,810\r\n");
    EXPECT_EQ(cell(1, 7), "1.0");
    EXPECT_EQ(core::InputSaved, -1);
    EXPECT_FALSE(form->Changed);

    // Deleting every row deletes the work file.
    core::InputSaved = 0;
    GoTo(form, 1, 1);
    // The range reaches down to row 5 to take in the 77 put there earlier, which the save left out
    // of the file.
    grid().setRowSel(5);
    form->mnuDelLine_Click();
    EXPECT_TRUE(form->CloseForm());
    EXPECT_FALSE(std::filesystem::exists(WorkFile("SECT")));
    EXPECT_EQ(core::InputSaved, -1);
}

TEST_F(SectForm, AFailedRowKeepsTheFormOpenWithTheCellSelected)
{
    OpenSect();
    SetCells(form, 1, {"1", "2", "300", "150", "6.5", "9"});
    // Row 3 is wrong too, as type 13 lies outside 0 to 12. The check stops at the first bad row,
    // so the empty row 2 is reported alone and row 3 only after row 2 is filled.
    SetCells(form, 3, {"3", "13"});
    // SetCells does not mark the form as changed, and without the mark CloseForm would have
    // nothing to check or save.
    form->Changed = true;
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面番号は省略できません！！！"
              "\r\n2 行目は空白です。データを入力するか、編集メニューの「行削除」でこの行を削除してください。");
    EXPECT_EQ(port.messages[0].title, "断面性能データ");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(cell(1, 7), "1.0");  // φ of the row before stays
    EXPECT_FALSE(std::filesystem::exists(WorkFile("SECT")));
    EXPECT_TRUE(form->Changed);

    SetCells(form, 2, {"2"});
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    EXPECT_EQ(port.messages[1].text, "鋼材のﾀｲﾌﾟ番号は、０～１２のみ入力可能です！！！");
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_EQ(grid().Col(), 2);

    // A number too large for a double is not a number.
    SetCells(form, 3, {"3", "2", "1E999"});
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    EXPECT_EQ(port.messages[2].text, "数値を正しく入力してください！！！");
    EXPECT_EQ(grid().Col(), 3);

    // 閉じる keeps the failing form open.
    port.Queue(Answer::Ok);
    // The pointer turns null if the form is deleted. Settle gives a pending close time to happen
    // before that is checked.
    QPointer<InpSECT> guard(form);
    form->CANCEL->click();
    Settle();
    EXPECT_FALSE(guard.isNull());
}

TEST_F(SectForm, AWeakAxisBoxAsksAndCancelStopsTheSave)
{
    OpenSect();
    SetCells(form, 1, {"1", "2", "300", "150", "6.5", "9"});
    SetCells(form, 2, {"2", "0", "50", "2000"});
    // Type 6 with 150 by 200 is a box turned to its weak axis, which the user has to confirm. Rows
    // 1 and 2 pass without a question, so the message names row 3.
    SetCells(form, 3, {"7", "6", "150", "200", "9", "9"});
    form->Changed = true;
    // Cancel counts as a failed check: CloseForm returns false, no file is written and the cursor
    // goes to the row in question.
    port.Queue(Answer::Cancel);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "3行目 □-150x200x9\n は弱軸指定のため、X,Yの断面性能が入替わり、強軸になります\n良いですか？");
    EXPECT_EQ(port.messages[0].buttons, korvel::ui::Buttons::OkCancel);
    EXPECT_EQ(port.messages[0].title, "断面性能データ");
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_FALSE(std::filesystem::exists(WorkFile("SECT")));

    port.Queue(Answer::Ok);
    EXPECT_TRUE(form->CloseForm());
    // A blank φ depends on the type: the rows of types 2 and 6 get 1.0, while the row of type 0
    // gets 0 like its other blanks.
    EXPECT_EQ(ReadBytes(WorkFile("SECT")),
              "1,2,300,150,6.5,9,1.0,0,0\r\n2,0,50,2000,0,0,0,0,0\r\n7,6,150,200,9,9,1.0,0,0\r\n");

    // A box of the strong axis asks nothing (no answer is queued).
    SetCells(form, 3, {"7", "3", "150", "200", "9", "9"});
    form->Changed = true;
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(port.messages.size(), 2u);
}

TEST_F(SectForm, TypingFollowsTheColumnClassesAndLengths)
{
    OpenSect();
    GoTo(form, 1, 1);
    // Each key is filtered on its own. The letter is dropped and leaves 12, and of 3456 only 345
    // still fits into the five characters of this column.
    Type("12a");
    EXPECT_EQ(form->InputBox->text(), "12");
    Type("3456");
    EXPECT_EQ(form->InputBox->text(), "12345");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "12345");

    QTest::keyClick(&grid(), Qt::Key_Minus);  // column 2 takes no minus
    EXPECT_FALSE(form->InputBox->hasFocus());
    Type("123");
    EXPECT_EQ(form->InputBox->text(), "12");
    QTest::keyClick(form->InputBox, Qt::Key_Return);

    // The size columns take a sign, a point and an exponent, so everything but the final x gets
    // through.
    Type("-1.5E3x");
    EXPECT_EQ(form->InputBox->text(), "-1.5E3");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 3), "-1.5E3");

    // The names are never typed from the grid.
    form->Changed = false;
    for (int col : {10, 11}) {
        GoTo(form, 2, col);
        // Both characters are accepted in a number column, so an empty cell here shows that the
        // column itself is closed to typing.
        Type("1e");
        QTest::keyClick(&grid(), Qt::Key_Return);
        EXPECT_FALSE(form->Editing) << col;
        EXPECT_TRUE(grid().hasFocus()) << col;
        EXPECT_EQ(cell(2, col), "") << col;
    }
    EXPECT_FALSE(form->Changed);
}

TEST_F(SectForm, EnterInTheLastColumnGoesToColumnOneOfTheNextRow)
{
    OpenSect();
    GoTo(form, 5, 9);
    QTest::keyClick(&grid(), Qt::Key_1);
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(grid().Col(), 10);
    GoTo(form, 5, 11);
    // Column 11 opens no typing box from the grid, so Return is sent from the edit line above it
    // instead.
    QTest::mouseClick(form->InputEditBox, Qt::LeftButton);
    QTest::keyClick(form->InputEditBox, Qt::Key_Return);
    EXPECT_EQ(grid().Row(), 6);
    EXPECT_EQ(grid().Col(), 1);
    // There is no row after 999. The cursor stays in that row and only goes back to column 1.
    GoTo(form, 999, 11);
    QTest::mouseClick(form->InputEditBox, Qt::LeftButton);
    QTest::keyClick(form->InputEditBox, Qt::Key_Return);
    EXPECT_EQ(grid().Row(), 999);
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(SectForm, ADoubleClickOpensTheDialogForTheRow)
{
    OpenSect();
    SetCells(form, 2, {"4", "2", "300", "150", "6.5", "9", "", "2100", "810"});
    GoTo(form, 2, 3);
    AnswerDialog("cancel");
    // The cell rectangle is in viewport coordinates, so the double-click has to go to the viewport
    // and not to the grid widget.
    const QRect r = grid().visualRect(grid().model()->index(2, 3));
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, r.center());
    // Each of the 11 cells is followed by a comma, blank ones included. The empty seventh field is
    // the φ not yet filled in, and the three commas at the end close E's neighbour 810 and the two
    // names.
    EXPECT_EQ(dialogSeen, "4,2,300,150,6.5,9,,2100,810,,,");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 11);
    EXPECT_EQ(core::SelectedSectionText, "");
    EXPECT_FALSE(form->Changed);
    EXPECT_EQ(cell(2, 3), "300");

    // The close box returns the row unchanged and marks the form changed.
    AnswerDialog("close");
    form->cmdSECTIN->click();
    EXPECT_EQ(cell(2, 3), "300");
    EXPECT_EQ(cell(2, 7), "");
    EXPECT_TRUE(form->Changed);

    // Cancel keeps the form's changed state as it was.
    AnswerDialog("cancel");
    form->cmdSECTIN->click();
    EXPECT_TRUE(form->Changed);

    // OK writes the defined row.
    form->Changed = false;
    // Choosing another type turns type 2 into 1. The old sizes no longer apply and are cleared, φ
    // becomes 1.0, and E keeps its 2100.
    AnswerDialog("ok", [](frmDanmenInput& d) { d.Combo1->setCurrentIndex(1); });
    form->cmdSECTIN->click();
    EXPECT_EQ(cell(2, 2), "1");
    EXPECT_EQ(cell(2, 3), "");
    EXPECT_EQ(cell(2, 7), "1.0");
    EXPECT_EQ(cell(2, 8), "2100");
    EXPECT_TRUE(form->Changed);
}

TEST_F(SectForm, LeavingASizeOrEClearsTimberNamesThatNoLongerMatch)
{
    korvel::textfile::WriteLines(WorkFile("SECT"), {"1,7,105,105,1,0,1.0,71.380134908455,0,105角,スギ 無等級"});
    OpenSect();
    GoTo(form, 1, 3);
    // Moving on from column 3 runs the name check with the size still at 105, so the name must
    // stay.
    GoTo(form, 1, 4);
    EXPECT_EQ(cell(1, 10), "105角");
    // With the second size at 120 the section is no longer 105角, so that name goes. The species is
    // tied to E, which has not changed, and stays.
    QTest::keyClicks(&grid(), "120");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(grid().Col(), 5);
    EXPECT_EQ(cell(1, 10), "");
    EXPECT_EQ(cell(1, 11), "スギ無等級");
    GoTo(form, 1, 8);
    GoTo(form, 1, 9);
    EXPECT_EQ(cell(1, 11), "スギ無等級");
    GoTo(form, 1, 8);
    // E goes from about 71.38 to 72, which no longer fits the species, so now that name is cleared
    // as well.
    QTest::keyClicks(&grid(), "72");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 11), "");
}

// A timber row whose section is changed through 断面性能入力 keeps the
// species and the shape factor κ the user typed (the grid shows the species
// without its blank, as the dialog finds it all the same).
TEST_F(SectForm, AnotherTimberSectionThroughTheDialogKeepsTheSpeciesAndShapeFactor)
{
    korvel::textfile::WriteLines(WorkFile("SECT"), {"1,7,105,105,1.2,0,1.0,7000,0,105角,スギ 無等級"});
    OpenSect();
    GoTo(form, 1, 5);
    ASSERT_EQ(cell(1, 11), "スギ無等級");
    AnswerDialog("ok", [](frmDanmenInput& d) {
        d.Grid1[4]->setFocus();
        // The Down key moves to the next section in the list, from 105角 to 120角, and leaves the
        // species alone.
        QTest::keyClick(d.Grid1[4], Qt::Key_Down);
    });
    form->cmdSECTIN->click();
    EXPECT_EQ(cell(1, 3), "120");
    EXPECT_EQ(cell(1, 5), "1.2");
    EXPECT_EQ(cell(1, 10), "120角");
    // Blanks are removed before comparing, so the test holds whether or not the dialog returns the
    // species with its blank.
    EXPECT_EQ(korvel::zentil::NoSpc(cell(1, 11).toStdString()), "スギ無等級");
    ASSERT_TRUE(form->CloseForm());
    const std::vector<std::string> saved = korvel::textfile::ReadLines(WorkFile("SECT"));
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.back().find("1.2"), std::string::npos) << saved.back();
    EXPECT_NE(saved.back().find("120角"), std::string::npos) << saved.back();
    EXPECT_NE(saved.back().find(",スギ"), std::string::npos) << saved.back();
}

// 断面性能入力 on one timber row: the rows nobody changed are written as
// they were read, their species with its blank (ヒノキ 無等級, D．Fir-L 1級),
// and the row changed keeps the species it was read with as well.
TEST_F(SectForm, ARowNobodyChangedIsWrittenAsItWasRead)
{
    const std::vector<std::string> rows = {"1,7,105,105,1.2,0,1.0,7000,0,105角,スギ 無等級",
                                           "2,7,105,105,1.2,0,1.0,9000.5,0,105角,ヒノキ 無等級",
                                           "3,7,38,89,1.2,0,1.0,11700,0,2-204,D．Fir-L 1級"};
    korvel::textfile::WriteLines(WorkFile("SECT"), rows);
    OpenSect();
    // The dialog works on the current row, so only the first of the three cards is changed.
    GoTo(form, 1, 5);
    AnswerDialog("ok", [](frmDanmenInput& d) {
        d.Grid1[4]->setFocus();
        QTest::keyClick(d.Grid1[4], Qt::Key_Down);
    });
    form->cmdSECTIN->click();
    EXPECT_EQ(cell(1, 10), "120角");
    ASSERT_TRUE(form->CloseForm());
    const std::vector<std::string> saved = korvel::textfile::ReadLines(WorkFile("SECT"));
    ASSERT_EQ(saved.size(), 3u);
    // Both sizes and the section name change, while κ, E and the species stay. The blank in スギ 無等級
    // is not in the grid, so a save built from the cells alone would lose it, here and in the two
    // untouched rows.
    EXPECT_EQ(saved[0], "1,7,120,120,1.2,0,1.0,7000,0,120角,スギ 無等級");
    EXPECT_EQ(saved[1], rows[1]);
    EXPECT_EQ(saved[2], rows[2]);
}

TEST_F(SectForm, TheDialogButtonSitsAtTheBottomLeft)
{
    OpenSect();
    const korvel::ui::Twips tw(*form);
    EXPECT_EQ(form->cmdSECTIN->x(), tw.X(120));
    EXPECT_EQ(form->cmdSECTIN->y(), form->CANCEL->y());
    EXPECT_EQ(form->cmdSECTIN->width(), tw.X(1770));
    // After the form grows, the button must keep its distance from the left edge and follow the
    // 閉じる button down.
    core::FormFrame(*form).resize(core::FormFrame(*form).width() + 200, core::FormFrame(*form).height() + 60);
    QApplication::processEvents();
    EXPECT_EQ(form->cmdSECTIN->x(), tw.X(120));
    EXPECT_EQ(form->cmdSECTIN->y(), form->CANCEL->y());
    EXPECT_GT(form->CANCEL->x(), form->cmdSECTIN->x() + form->cmdSECTIN->width());
    // 保存 does nothing.
    form->Changed = true;
    form->OK_Click();
    EXPECT_FALSE(std::filesystem::exists(WorkFile("SECT")));
}

TEST_F(SectForm, MoreCardsThanRowsAreNotOpened)
{
    std::string lines;
    // That is 1000 cards, one more than the 999 rows below the headings.
    for (int i = 1; i <= 1000; ++i) lines += std::to_string(i) + ",0,1,1\r\n";
    WriteBytes(WorkFile("SECT"), lines);
    port.Queue(Answer::Ok);
    // The form is built directly and not through Open, because it refuses in its constructor. It
    // never gets a window to own it, so the test deletes it.
    auto* f = new InpSECT;
    EXPECT_TRUE(f->Refused());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("999"), std::string::npos);
    delete f;
}

// With KORVEL_SHOT_DIR set, leaves a picture of the form with a few rows there.
TEST_F(SectForm, Picture)
{
    const char* dir = std::getenv("KORVEL_SHOT_DIR");
    if (dir == nullptr) GTEST_SKIP();
    korvel::textfile::WriteLines(WorkFile("SECT"), {"1,2,300,150,6.5,9,1.0,2100,810", "2,3,200,200,9,9,1.0,2100,810",
                                                    "3,0,50,2000,0,25,0,2100,810",
                                                    "4,7,105,105,1,0,1.0,71.380134908455,0,105角,スギ 無等級"});
    OpenSect();
    core::FormFrame(*form).resize(900, 420);
    GoTo(form, 1, 3);
    // Gives the resized form time to lay itself out and paint before the picture is taken.
    QTest::qWait(200);
    host.main.grab().save(QString::fromStdString(std::string(dir) + "/InpSECT.png"));
}

// The timber design conditions dialog driven as a user drives it: the grid of
// each region, typing factors through the typing box, the moves at the grid's
// edges, cutting a block, switching regions, the standard names and what each
// way out saves and answers.
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "design/timber/wood_conditions.h"
#include "platform/qt/flex_grid.h"
#include "platform/zentil.h"
#include "support/user_click.h"
#include "timber_forms_fixture.h"
#include "ui/design/timber/DesCndnWood.h"

using namespace timber_test;
using korvel::design::timber::DesCndnWood;
using korvel::ui::Answer;

namespace {

class Conditions : public TimberFormTest {
protected:
    std::unique_ptr<DesCndnWood> Open()
    {
        auto dialog = std::make_unique<DesCndnWood>(opener, TestWood);
        if (!dialog->LoadedOk()) return dialog;
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QApplication::processEvents();
        return dialog;
    }

    // Makes (row, col) current with the grid focused.
    static void GoTo(DesCndnWood& d, int row, int col)
    {
        d.Grid1->setFocus();
        d.Grid1->setRow(row);
        d.Grid1->setCol(col);
        QApplication::processEvents();
    }

    static QString Cell(DesCndnWood& d, int row, int col) { return d.Grid1->TextMatrix(row, col); }

    // A click on the middle of a cell where the user sees it.
    static void ClickCell(DesCndnWood& d, int row, int col)
    {
        korvel::test::ClickAsUser(d.Grid1->viewport(), d.Grid1->visualRect(d.Grid1->model()->index(row, col)).center());
    }

    // A saved design with distinct factor texts in every cell.
    void SaveMarkedDesign(int region)
    {
        TestWood = timber::DefaultWoodDesign(0);
        TestWood.Region = static_cast<std::int16_t>(region);
        for (int r = 1; r <= timber::WoodCoefRows; ++r)
            for (int lc = 1; lc <= timber::WoodCoefCases; ++lc)
                TestWood.Coef(r, lc) = std::to_string(r) + "." + std::to_string(lc);
        timber::SaveWoodDesign(TestWood);
        TestWood = {};
    }
};

TEST_F(Conditions, OpensWithTheLoadCaseColumnsAndTheRegionRows)
{
    SaveMarkedDesign(0);
    auto d = Open();
    ASSERT_TRUE(d->LoadedOk());
    EXPECT_EQ(d->windowTitle(), "木造（トラス部材）の算定条件");
    EXPECT_EQ(d->cmdOK->text(), "次へ");
    EXPECT_EQ(d->cmdCancel->text(), "終了");
    EXPECT_TRUE(d->Option1[0]->isChecked());
    EXPECT_EQ(d->Grid1->Cols(), 4);
    EXPECT_EQ(d->Grid1->Rows(), 6);
    EXPECT_EQ(Cell(*d, 0, 1), "荷重ｹｰｽ1");
    EXPECT_EQ(Cell(*d, 0, 3), "荷重ｹｰｽ3");
    EXPECT_EQ(Cell(*d, 5, 0), "G + K");
    EXPECT_EQ(Cell(*d, 2, 3), "2.3");
    EXPECT_EQ(d->Grid1->Row(), 1);
    EXPECT_EQ(d->Grid1->Col(), 1);
    EXPECT_EQ(d->Combo1[0]->count(), 3);

    d->Option1[1]->click();
    EXPECT_EQ(d->Grid1->Rows(), 9);
    EXPECT_EQ(Cell(*d, 1, 0), "G");
    EXPECT_EQ(Cell(*d, 4, 0), "G + 0.35S + W");
    EXPECT_EQ(Cell(*d, 1, 1), "6.1");  // grid row 1 is combination row 6
    EXPECT_EQ(d->InputEditBox->text(), "6.1");
    EXPECT_EQ(Cell(*d, 8, 3), "13.3");
    d->grab().save(QDir::tempPath() + "/timber_cond.png");
}

TEST_F(Conditions, TypedFactorsAreFilteredCutAndSavedAsFixedTexts)
{
    SaveMarkedDesign(0);
    const std::string before = ReadBytes(DesignFile());
    auto d = Open();
    GoTo(*d, 2, 1);
    Type("-1.5");
    EXPECT_EQ(d->InputEditBox->text(), "-1.5");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(*d, 2, 1), "-1.5");
    EXPECT_EQ(d->Grid1->Col(), 2);
    EXPECT_EQ(d->Grid1->Row(), 2);

    // "-" inside the box, "E" and a blank are dropped; the ninth character is cut.
    Type("1-E 2.34567890");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(*d, 2, 2), "12.34567");

    // "E" and a blank on the grid start nothing.
    GoTo(*d, 3, 1);
    Type("E ");
    EXPECT_EQ(QApplication::focusWidget(), d->Grid1);
    EXPECT_EQ(Cell(*d, 3, 1), "3.1");

    d->cmdOK->click();
    ASSERT_EQ(opener.tags, std::vector<std::string>{"ON"});
    EXPECT_FALSE(d->isVisible());
    const std::string after = ReadBytes(DesignFile());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(18, 8), "-1.5    ");  // Coef(2, 1)
    EXPECT_EQ(after.substr(10 + 8 * (1 + 13), 8), "12.34567");  // Coef(2, 2)
    // Load cases 4..20 are untouched.
    const std::size_t lc4 = 10 + 8 * 13 * 3;
    EXPECT_EQ(after.substr(lc4, 8 * 13 * 17), before.substr(lc4, 8 * 13 * 17));
}

TEST_F(Conditions, EnterInTheLastColumnGoesToTheNextRowAndStaysInTheLastRow)
{
    auto d = Open();
    const struct {
        int row, col, nextRow, nextCol;
    } cases[] = {{1, 3, 2, 1}, {5, 3, 5, 1}, {4, 2, 4, 3}};
    for (const auto& c : cases) {
        GoTo(*d, c.row, c.col);
        Type("7");
        Key(Qt::Key_Return);
        EXPECT_EQ(Cell(*d, c.row, c.col), "7");
        EXPECT_EQ(d->Grid1->Row(), c.nextRow) << c.row << "," << c.col;
        EXPECT_EQ(d->Grid1->Col(), c.nextCol) << c.row << "," << c.col;
    }
}

TEST_F(Conditions, ArrowsAtTheTextEdgesMoveUnlessAtTheGridEdge)
{
    auto d = Open();
    const struct {
        int row, col;
        Qt::Key key;
        int nextRow, nextCol;
    } cases[] = {
        {2, 1, Qt::Key_Left, 2, 0},   // column 1 to the caption column
        {1, 2, Qt::Key_Up, 1, 2},     // row 1 does not move
        {5, 2, Qt::Key_Down, 5, 2},   // the last row does not move
        {3, 3, Qt::Key_Right, 3, 3},  // the last column does not move
        {3, 2, Qt::Key_Down, 4, 2},
        {3, 2, Qt::Key_Right, 3, 3},
    };
    for (const auto& c : cases) {
        GoTo(*d, c.row, c.col);
        Type("5");
        if (c.key == Qt::Key_Left) Key(Qt::Key_Home);
        Key(c.key);
        EXPECT_EQ(d->Grid1->Row(), c.nextRow) << c.row << "," << c.col << " key " << c.key;
        EXPECT_EQ(d->Grid1->Col(), c.nextCol) << c.row << "," << c.col << " key " << c.key;
        if (c.nextRow != c.row || c.nextCol != c.col) { EXPECT_EQ(Cell(*d, c.row, c.col), "5"); }
        Key(Qt::Key_Escape, Qt::ShiftModifier);
        d->CommitEdit();
    }
    // An edit of a caption shows but is never stored.
    GoTo(*d, 2, 0);
    Key(Qt::Key_Return);
    Type("9");
    Key(Qt::Key_Return);
    d->cmdCancel->click();
    auto again = Open();
    EXPECT_EQ(Cell(*again, 2, 0), "G + S");
}

TEST_F(Conditions, CtrlXEmptiesTheBlockAndStoresBlanks)
{
    SaveMarkedDesign(0);
    auto d = Open();
    GoTo(*d, 1, 1);
    d->Grid1->setRowSel(2);
    d->Grid1->setColSel(2);
    Key(Qt::Key_X, Qt::ControlModifier);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(Cell(*d, r, c), "") << r << "," << c;
    EXPECT_EQ(Cell(*d, 1, 3), "1.3");
    EXPECT_EQ(QApplication::clipboard()->text(), "1.1\t1.2\r2.1\t2.2");
    d->cmdOK->click();
    EXPECT_EQ(ReadBytes(DesignFile()).substr(10, 8), "        ");
}

TEST_F(Conditions, EachRegionKeepsItsFactorsAcrossSwitches)
{
    auto d = Open();
    d->Option1[1]->click();
    GoTo(*d, 1, 1);
    Type("0.7");
    Key(Qt::Key_Return);
    d->Option1[0]->click();
    EXPECT_EQ(d->Grid1->Rows(), 6);
    GoTo(*d, 1, 1);
    Type("1.1");
    Key(Qt::Key_Return);
    d->Option1[1]->click();
    EXPECT_EQ(Cell(*d, 1, 1), "0.7");
    d->Option1[0]->click();
    EXPECT_EQ(Cell(*d, 1, 1), "1.1");
    d->cmdOK->click();
    const auto rec = timber::DecodeWoodDesign(ReadBytes(DesignFile()));
    EXPECT_EQ(rec.Region, 0);
    EXPECT_EQ(rec.Coef(1, 1), "1.1");
    EXPECT_EQ(rec.Coef(6, 1), "0.7");
}

TEST_F(Conditions, EndAndTheCloseBoxSaveAndAnswerEnd)
{
    for (int way = 0; way < 2; ++way) {
        auto d = Open();
        GoTo(*d, 1, 1);
        Type(way == 0 ? "2.5" : "3.5");
        if (way == 0) d->cmdCancel->click();
        else d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(opener.tags.back(), "END");
        EXPECT_EQ(timber::DecodeWoodDesign(ReadBytes(DesignFile())).Coef(1, 1), way == 0 ? "2.5" : "3.5");
    }
    EXPECT_EQ(opener.tags.size(), 2u);
}

TEST_F(Conditions, StandardNamesWithInnerBlanksStaySelectedAndAGoneNameIsBlanked)
{
    auto d = Open();
    EXPECT_EQ(d->Combo1[0]->currentIndex(), -1);
    d->Combo1[0]->setCurrentIndex(1);
    d->Combo1[1]->setCurrentIndex(1);
    d->cmdOK->click();
    auto again = Open();
    EXPECT_EQ(again->Combo1[0]->currentText(), "D．Fir-L 1級");
    EXPECT_EQ(again->Combo1[1]->currentText(), "105角");
    again->cmdOK->click();

    core::TimberGrades.erase(core::TimberGrades.begin() + 2);
    core::TimberGradeCount = 2;
    auto third = Open();
    EXPECT_EQ(third->Combo1[0]->currentIndex(), -1);
    third->cmdOK->click();
    const auto rec = timber::DecodeWoodDesign(ReadBytes(DesignFile()));
    EXPECT_EQ(rec.StdGrade, "");
    EXPECT_EQ(rec.StdSection, "105角");
}

TEST_F(Conditions, ADamagedFileCancelledOrAFailedSaveKeepTheUserInformed)
{
    WriteBytes(DesignFile(), "Ver3    broken");
    port.Queue(Answer::Cancel);
    auto d = Open();
    EXPECT_FALSE(d->LoadedOk());
    EXPECT_EQ(opener.tags, std::vector<std::string>{"END"});
    EXPECT_EQ(ReadBytes(DesignFile()), "Ver3    broken");

    // OK goes on with the defaults; a failing save after 次へ keeps the dialog.
    port.Queue(Answer::Ok);
    auto e = Open();
    ASSERT_TRUE(e->LoadedOk());
    fs::remove(DesignFile());
    fs::create_directories(DesignFile() / "x");
    port.Queue(Answer::Ok);
    e->cmdOK->click();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(port.messages.back().text.substr(0, 45), "ファイルを保存できませんでした");
    EXPECT_EQ(opener.tags.size(), 1u);
    port.Queue(Answer::Ok);
    e->cmdCancel->click();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(opener.tags.back(), "END");
}

// A pasted factor the run would not read as pasted (cut to its field, or no
// number at all) stops 次へ at its cell; 終了 keeps the stored factor there.
TEST_F(Conditions, PastedFactorsTheRunCannotReadAreRefused)
{
    struct Case {
        const char* pasted;
        int badCol;  // 0: every cell usable
    };
    const Case cases[] = {
        {"123456789012\tabc", 1}, {"1.5\tabc", 2},    {"1.5\tnan", 2}, {"inf\t1", 1},   {"1e999\t1", 1},
        {"１．０\t1", 1},         {"-\t1", 1},        {".\t1", 1},     {"1.5\t-0.35", 0}, {"1.5\t", 0},
        {"12345678\t1E-2", 0},
    };
    for (const Case& c : cases) {
        SaveMarkedDesign(0);
        TestWood = {};
        port.messages.clear();
        port.answers.clear();
        opener.tags.clear();
        auto d = Open();
        GoTo(*d, 1, 1);
        QApplication::clipboard()->setText(c.pasted);
        Key(Qt::Key_V, Qt::ControlModifier);
        if (c.badCol != 0) port.Queue(korvel::ui::Answer::Ok);
        d->cmdOK->click();
        const auto rec = timber::DecodeWoodDesign(ReadBytes(DesignFile()));
        if (c.badCol == 0) {
            EXPECT_TRUE(port.messages.empty()) << c.pasted;
            EXPECT_EQ(opener.tags, std::vector<std::string>{"ON"}) << c.pasted;
            continue;
        }
        ASSERT_EQ(port.messages.size(), 1u) << c.pasted;
        EXPECT_EQ(port.messages[0].text, "荷重の組み合わせ係数の入力が正しくありません！！！");
        EXPECT_TRUE(opener.tags.empty()) << c.pasted;
        EXPECT_TRUE(d->isVisible()) << c.pasted;
        EXPECT_EQ(d->Grid1->Row(), 1) << c.pasted;
        EXPECT_EQ(d->Grid1->Col(), c.badCol) << c.pasted;
        EXPECT_EQ(korvel::zentil::TrimBlanks(rec.Coef(1, c.badCol)), "1." + std::to_string(c.badCol)) << c.pasted << ": nothing stored";
        // Leaving keeps the stored factor where the pasted one is unusable.
        d->cmdCancel->click();
        const auto left = timber::DecodeWoodDesign(ReadBytes(DesignFile()));
        EXPECT_EQ(timber::WoodFactorTextUsable(left.Coef(1, 1)), true) << c.pasted;
        EXPECT_EQ(timber::WoodFactorTextUsable(left.Coef(1, 2)), true) << c.pasted;
        EXPECT_EQ(korvel::zentil::TrimBlanks(left.Coef(1, c.badCol)), "1." + std::to_string(c.badCol)) << c.pasted;
    }
}

}  // namespace

namespace {

TEST_F(Conditions, TheEditLineEditsTheCurrentCellAndBackspaceFollowsTheCaret)
{
    auto d = Open();
    GoTo(*d, 2, 2);
    d->InputEditBox->setFocus();
    QApplication::processEvents();
    d->InputEditBox->selectAll();
    QTest::keyClicks(d->InputEditBox, "2.5E-");
    EXPECT_EQ(d->InputEditBox->text(), "2.5");
    EXPECT_EQ(QApplication::focusWidget(), d->InputEditBox);
    EXPECT_EQ(d->InputBox->text(), "2.5");
    EXPECT_EQ(d->EditRow, 2);
    QTest::keyClick(d->InputEditBox, Qt::Key_Return);
    EXPECT_EQ(Cell(*d, 2, 2), "2.5");
    EXPECT_EQ(d->Grid1->Col(), 3);

    GoTo(*d, 1, 1);
    Type("123");
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);  // removes the "2" before the caret
    EXPECT_EQ(d->InputBox->text(), "13");
    EXPECT_EQ(d->InputEditBox->text(), "13");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(*d, 1, 1), "13");
}

// Enter opens a factor with its text selected: after a refused letter the
// next digit replaces it ("1" does not become "12"). Tab writes and moves on
// as Enter does, Shift+Tab moves back; the focus stays in the grid.
TEST_F(Conditions, EnterSelectsTheFactorAndTabMovesOnAsEnterDoes)
{
    SaveMarkedDesign(0);
    auto d = Open();
    GoTo(*d, 2, 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(d->InputBox->selectedText(), "2.2");
    Type("a2");
    EXPECT_EQ(d->InputBox->text(), "2");
    EXPECT_EQ(d->InputEditBox->text(), "2");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Cell(*d, 2, 2), "2");
    EXPECT_EQ(d->Grid1->Row(), 2);
    EXPECT_EQ(d->Grid1->Col(), 3);
    EXPECT_EQ(QApplication::focusWidget(), d->Grid1);
    Type("4");
    Key(Qt::Key_Tab);  // the last column: column 1 of the next row
    EXPECT_EQ(Cell(*d, 2, 3), "4");
    EXPECT_EQ(d->Grid1->Row(), 3);
    EXPECT_EQ(d->Grid1->Col(), 1);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);  // without an edit, back to the row above
    EXPECT_EQ(d->Grid1->Row(), 2);
    EXPECT_EQ(d->Grid1->Col(), 3);
    EXPECT_EQ(QApplication::focusWidget(), d->Grid1);
    Type("6");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Cell(*d, 2, 3), "6");
    EXPECT_EQ(d->Grid1->Col(), 2);
}

}  // namespace

namespace {

// A factor typed into a cell, the cell clicked again and another key typed:
// the click wrote the first entry, the key replaces it ("3" then "5" gives
// "5", not "35"). The edit line's copy over the cell takes no click either.
TEST_F(Conditions, AClickOnACellBeingTypedIntoWritesItAndTheNextKeyReplacesIt)
{
    SaveMarkedDesign(0);
    auto d = Open();
    ClickCell(*d, 1, 1);
    Type("3");
    ClickCell(*d, 1, 1);
    EXPECT_EQ(Cell(*d, 1, 1), "3");
    EXPECT_EQ(QApplication::focusWidget(), d->Grid1);
    Type("5");
    EXPECT_EQ(d->InputBox->text(), "5");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(*d, 1, 1), "5");

    ClickCell(*d, 2, 2);
    korvel::test::ClickAsUser(d->InputEditBox, d->InputEditBox->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), d->InputEditBox);
    ClickCell(*d, 2, 2);
    EXPECT_EQ(QApplication::focusWidget(), d->Grid1);
    Type("4");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(*d, 2, 2), "4");
}

}  // namespace

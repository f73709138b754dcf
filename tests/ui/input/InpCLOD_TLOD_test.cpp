// The CMQ-load and temperature-load forms driven as a user drives them: one
// tab per load case, typed rows saved as their cards, refused rows with their
// messages, and no part in the drawing.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "load_form_fixture.h"
#include "ui/input/InpCLOD.h"
#include "ui/input/InpTLOD.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// Both fixtures drive a load form through the shared helpers: open it, choose a case tab, type or
// set cells, then close. The closing step checks the rows and either writes the card file or
// refuses with a message and selects the faulty cell. Each card starts with its case number, which
// comes from the tab and not from a column. A test must call its open method before grid(), since
// form is null until then.
class CmqForm : public LoadFormTest {
protected:
    InpCLOD* form = nullptr;
    void OpenClod() { form = Open<InpCLOD>(); }
    FlexGrid& grid() { return Grid(form); }
};

class TemperatureForm : public LoadFormTest {
protected:
    InpTLOD* form = nullptr;
    void OpenTlod() { form = Open<InpTLOD>(); }
    FlexGrid& grid() { return Grid(form); }
};

}  // namespace

TEST_F(CmqForm, AnElementOnlyRowOnTabTwoIsSavedWithSixZerosAndNothingIsDrawn)
{
    OpenClod();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "ＣＭＱ荷重データ");
    EXPECT_EQ(form->Frame[1]->title(), "ＣＭＱ荷重 全データ");
    EXPECT_EQ(form->OK->text(), "保存");
    EXPECT_FALSE(form->OK->isVisible());
    EXPECT_EQ(form->CANCEL->text(), "閉じる");
    EXPECT_EQ(TabCaptions(form), (std::vector<std::string>{"ケース1", "ケース2", "ケース3"}));
    EXPECT_EQ(grid().Cols(), 8);
    EXPECT_EQ(grid().TextMatrix(0, 2), "Ｃｉ    ");
    EXPECT_EQ(grid().TextMatrix(0, 7), "ＭＧ    ");
    // The tab supplies the leading 2 of the saved card; the row itself holds only element 5, and
    // its six blank cells are written as 0.
    ClickTab(form, 2);
    TypeRow(form, 1, {"5"});
    // 保存 does nothing.
    form->OK_Click();
    EXPECT_FALSE(std::filesystem::exists(WorkFile("CLOD")));
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("CLOD")), "2,5,0,0,0,0,0,0\r\n");
    // The flag turns -1 only once the close has written the file.
    EXPECT_EQ(core::InputSaved, -1);
    EXPECT_EQ(core::OpenModelView.NodalLoadCount, 0);
    EXPECT_EQ(core::OpenModelView.ElementLoadCount, 0);
    EXPECT_TRUE(loadHost.events.empty());
    EXPECT_TRUE(view.draws.empty());
}

TEST_F(CmqForm, MgTakesOneDigitAndZeroOrOneAlsoOnAPlaneGrid)
{
    core::CurrentModel.AnalysisType = 3;
    OpenClod();
    TypeRow(form, 1, {"4", "1.5", "", "-2", "", "", "1"});
    GoTo(form, 2, 7);
    // The box stops after one digit but does not judge it: the 2 is kept, and the range 0 to 1 is
    // checked at the close.
    Type("23");
    EXPECT_EQ(form->InputBox->text(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Only the element cell is set, so the 2 in the last column stays and is the one fault of the
    // row.
    SetCells(form, 2, {"6"});
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ＭＧが入力範囲外です！！！");
    EXPECT_EQ(port.messages[0].title, "ＣＭＱ荷重データ");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 7);
    EXPECT_FALSE(std::filesystem::exists(WorkFile("CLOD")));
    // Element and MG both wrong: the element is reported.
    SetCells(form, 2, {"0"});
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[1].text, "要素番号が入力範囲外です！！！");
    EXPECT_EQ(grid().Col(), 1);
    // The empty texts clear the wrong MG as well, and a blank MG is valid and saved as 0.
    SetCells(form, 2, {"6", "", "", "", "", "", ""});
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("CLOD")), "1,4,1.5,0,-2,0,0,1\r\n1,6,0,0,0,0,0,0\r\n");
}

TEST_F(TemperatureForm, OpensWithItsHeaderAndTakesEightCharactersInAlpha)
{
    OpenTlod();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "温度荷重データ");
    EXPECT_EQ(form->Frame[1]->title(), "温度荷重 全データ");
    EXPECT_FALSE(form->OK->isVisible());
    const std::vector<QString> header = {"番号  ",     "要素番号", "Ｙ１(cm)", "Ｔ１(℃)",
                                         "Ｔ２(℃)", "α(1/℃)",  "Ｔｏ(℃)", "Ｊ      "};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(grid().TextMatrix(0, c), header[static_cast<std::size_t>(c)]) << c;
    GoTo(form, 1, 5);
    Type("1.2E-05");
    EXPECT_EQ(form->InputBox->text(), "1.2E-05");
    // Seven characters are already in the box, so the 6 fits as the eighth and the 7 is dropped.
    // The value is saved as the text typed, hence 1.2E-056 in the card.
    Type("67");
    EXPECT_EQ(form->InputBox->text(), "1.2E-056");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    GoTo(form, 1, 7);
    Type("2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    SetCells(form, 1, {"3"});
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "Ｊが入力範囲外です！！！");
    EXPECT_EQ(port.messages[0].title, "温度荷重データ");
    EXPECT_EQ(grid().Col(), 7);
    // Correcting this one cell is enough, because the refused close kept the rest of the row.
    grid().setTextMatrix(1, 7, "1");
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("TLOD")), "1,3,0,0,0,1.2E-056,0,1\r\n");
}

TEST_F(TemperatureForm, CardsAreShownPerCaseAndWrittenCaseByCaseDroppingCasesAboveTheCount)
{
    // The cards are out of case order on purpose, and the last belongs to case 4, which has no
    // tab.
    WriteBytes(WorkFile("TLOD"), "2,5,1,2,3,0.000012,20,0\r\n1,6,0,0,0,0,0,1\r\n2,7,0,9,0,0,0,0\r\n4,8,0,0,0,0,0,0\r\n");
    OpenTlod();
    // The grid shows the seven fields after the case number, and only the card of case 1.
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"6", "0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(grid().TextMatrix(2, 1), "");
    ClickTab(form, 2);
    // Elements 5 and 7 keep their file order although a card of case 1 stood between them.
    EXPECT_EQ(grid().TextMatrix(1, 1), "5");
    EXPECT_EQ(grid().TextMatrix(2, 1), "7");
    ClickTab(form, 1);
    // Only case 1 is edited, yet the close writes the cards of the other cases too: element 6
    // first, then 5 and 7, with the card of case 4 gone.
    GoTo(form, 1, 3);
    Type("15");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("TLOD")),
              "1,6,0,15,0,0,0,1\r\n2,5,1,2,3,0.000012,20,0\r\n2,7,0,9,0,0,0,0\r\n");
}

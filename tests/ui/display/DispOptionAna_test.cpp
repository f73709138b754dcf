// "表示属性設定（解析結果表示用）" offscreen: the defaults shown, the seven
// fields, Enter and the tab order, the all-cases box and what OK writes.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "display_fixture.h"
#include "platform/textfile.h"
#include "ui/display/DispOptionAna.h"

namespace korvel::test {
namespace {

using namespace drawing;

class DispOptionAnaTest : public DisplayDialogTest {};

TEST_F(DispOptionAnaTest, DefaultsAreShown)
{
    DispOptionAna dialog;
    Open(dialog);
    for (int i : {3, 4, 5}) EXPECT_EQ(dialog.Text1[i]->text(), QStringLiteral("         1")) << i;
    for (int i : {0, 1, 2, 6}) EXPECT_EQ(dialog.Text1[i]->text(), QStringLiteral("5")) << i;
    for (auto* c : dialog.ComboDOT) EXPECT_EQ(c->currentText(), QStringLiteral("1dot"));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(dialog.ComboSEN[i]->currentText(), QStringLiteral("実線"));
    for (int i = 0; i < 8; ++i) {
        const bool off = i == 0 || i == 1 || i == 7;  // node, element and section numbers
        EXPECT_EQ(dialog.ComboONOFF[i]->currentText(), off ? QStringLiteral("OFF") : QStringLiteral("ON")) << i;
    }
    EXPECT_EQ(dialog.PictureColor[9]->BackColor(), 0xFF0000);   // tension blue
    EXPECT_EQ(dialog.PictureColor[10]->BackColor(), 0xFF);      // compression red
    EXPECT_EQ(dialog.PictureColor[3]->BackColor(), 0xFF00);
    EXPECT_TRUE(dialog.Check1->isChecked());
    EXPECT_EQ(dialog.Label2[5]->text(), QStringLiteral("ＭＳ ゴシック(8pt)"));
    EXPECT_EQ(dialog.property("clientTwips").toSize(), QSize(11220, 6855));
}

TEST_F(DispOptionAnaTest, OkWritesTheLinesWithoutColourZerosAndTheFields)
{
    ResultDisplayLines[5] = "変位,1dot,実線,&H00FF00,OFF";
    ResultDisplayLines[7] = "剪断,2dot,鎖線,&HFF0000,OFF";
    DispOptionAna dialog;
    Open(dialog);
    Type(dialog.Text1[0], QStringLiteral("12abc"));
    Type(dialog.Text1[1], QString());
    QTest::keyClick(dialog.Text1[1], Qt::Key_Delete);
    Type(dialog.Text1[2], QStringLiteral("-3"));
    Type(dialog.Text1[6], QStringLiteral("2.5"));
    Leave(dialog.ComboONOFF[0]);
    Click(dialog.Check1);
    EXPECT_FALSE(dialog.Check1->isChecked());
    Click(dialog.Cmnd[0]);
    EXPECT_TRUE(ui::DisplayDialogOk);
    EXPECT_EQ(DispDiagramMaxMm, 12);
    EXPECT_EQ(ShearDiagramMaxMm, 0);
    EXPECT_EQ(MomentDiagramMaxMm, -3);
    EXPECT_EQ(AxialDiagramMaxMm, 2.5f);
    EXPECT_FALSE(ScaleOverAllLoadCases);
    const auto lines = textfile::ReadLines(File("LOADEST1.PRM"));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "\"節点番号,ＭＳ ゴシック(8pt),&H0,OFF\"");
    EXPECT_EQ(lines[4], "\"変位,1dot,実線,&HFF00,ON\"");
    EXPECT_EQ(lines[5], "\"軸力,ＭＳ ゴシック(8pt),&HFF00,ON\"");
    EXPECT_EQ(lines[6], "\"せん断力,2dot,鎖線,&HFF0000,ON\"");
    EXPECT_EQ(lines[11], "12");
    EXPECT_EQ(lines[12], "0");
    EXPECT_EQ(lines[13], "-3");
    EXPECT_EQ(lines[17], "2.5");
    EXPECT_EQ(lines[19], "#FALSE#");
}

TEST_F(DispOptionAnaTest, FieldsTrimOnFocusAndKeepTheirLastTenCharactersOnLeaving)
{
    DispOptionAna dialog;
    Open(dialog);
    dialog.Text1[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dialog.Text1[3]->text(), QStringLiteral("1"));
    Type(dialog.Text1[4], QStringLiteral("12345678901"));
    Leave(dialog.Text1[5]);
    EXPECT_EQ(dialog.Text1[3]->text(), QStringLiteral("         1"));
    EXPECT_EQ(dialog.Text1[4]->text(), QStringLiteral("2345678901"));
    Leave(dialog.ComboONOFF[0]);
    port.Queue(ui::Answer::Ok);  // 2345678901 decimals do not fit
    Click(dialog.Cmnd[0]);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "オーバーフローしました");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    Type(dialog.Text1[4], QStringLiteral("3"));
    Leave(dialog.ComboONOFF[0]);
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(ShearDecimals, 3);
    EXPECT_TRUE(ui::DisplayDialogOk);
}

TEST_F(DispOptionAnaTest, EnterMovesTheFocusInTabOrder)
{
    DispOptionAna dialog;
    Open(dialog);
    const struct {
        QWidget* from;
        QWidget* to;
    } cases[] = {
        {dialog.Text1[0], dialog.Text1[1]},
        {dialog.Text1[5], dialog.Cmnd[0]},
        {dialog.Text1[6], dialog.Check1},
    };
    for (const auto& c : cases) {
        c.from->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(c.from, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(c.to->hasFocus()) << c.from->objectName().toStdString();
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_FALSE(fs::exists(File("LOADEST1.PRM")));
}

TEST_F(DispOptionAnaTest, UnreadableLinesShowFirstEntriesAndBlack)
{
    ResultDisplayLines[4] = "要素,7dot,波線,FF,ON,x";
    ResultDisplayLines[2] = "要素番号";
    DispOptionAna dialog;
    Open(dialog);
    EXPECT_EQ(dialog.ComboDOT[1]->currentText(), QStringLiteral("1dot"));
    EXPECT_EQ(dialog.ComboSEN[1]->currentText(), QStringLiteral("実線"));
    EXPECT_EQ(dialog.ComboONOFF[3]->currentText(), QStringLiteral("ON"));
    EXPECT_EQ(dialog.PictureColor[2]->BackColor(), 0);
    EXPECT_EQ(dialog.Label2[1]->text(), QString());
    EXPECT_FALSE(dialog.CheckMaru->isChecked());
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(ResultDisplayLines[4], "要素,1dot,実線,&H0,ON");
}

TEST_F(DispOptionAnaTest, AxialSwatchesTakeTheChosenColours)
{
    DispOptionAna dialog;
    Open(dialog);
    chooser.colours.push_back(0x00FF00);
    Click(dialog.PictureColor[9]);
    Click(dialog.PictureColor[10]);  // cancelled
    EXPECT_EQ(chooser.colourStarts, (std::vector<Colour>{0xFF0000, 0xFF}));
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(TensionColor, 0xFF00);
    EXPECT_EQ(CompressionColor, 0xFF);
    EXPECT_EQ(textfile::ReadLines(File("LOADEST1.PRM"))[18], "65280,255");
}

}  // namespace
}  // namespace korvel::test

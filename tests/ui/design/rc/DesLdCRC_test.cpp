// The load-case step of the RC design: what it opens with, what it refuses
// and the DSN.RC1 its OK writes.
#include "ui/design/rc/DesLdCRC.h"

#include "rc_forms_fixture.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesLdCRC_test {

using namespace rcforms;
using korvel::design::rc::forms::DesLdCRC;
namespace rc = korvel::design::rc;

namespace {

// Takes the load-case dialog from its opening values to the file that its OK writes. The dialog
// answers through openerTag: "ON" once DSN.RC1 is written, "END" when the user leaves, and an
// empty text while it stays open after a refusal or a failed save. Messages go to the fixture's
// port, where a test queues the answer before the click and reads the text afterwards. The file
// holds six CRLF lines; the third and fourth are the long-term and seismic cases, the last two
// their factors.
class DesLdCRCTest : public RcFormTest {};

TEST_F(DesLdCRCTest, OpensWithTheStoredOrDefaultCombination)
{
    const struct {
        const char* name;
        // A case number of 0 means that this load is not part of the combination. Cases 2 and 0
        // therefore open as long-term only, and 0 and 3 as seismic only; the unused list shows "1"
        // and is disabled together with its factor box.
        std::string file;  // empty: no DSN.RC1
        const char* combination;
        const char* longCase;
        const char* seismicCase;
        bool longEnabled;
        bool seismicEnabled;
    } cases[] = {
        {"no file", "", "3:長期　＋　地震", "1", "1", true, true},
        {"long-term case 2", CrLf({"00002", " 4 ", " 2 ", " 0 ", " 1 ", " 1 "}), "1:長期", "2", "1", true, false},
        {"seismic case 3", CrLf({"00002", " 4 ", " 0 ", " 3 ", " 1 ", " 1 "}), "2:地震", "1", "3", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(AN("DSN.RC1"));
        if (!c.file.empty()) Put("DSN.RC1", c.file);
        // Starts each pass from a fresh record, so that values from the previous case cannot show
        // up in this one.
        TestRc.RcCond = rc::RcCondRec{};
        DesLdCRC dialog(opener, TestRc);
        // Tag reads "Init" from construction until the dialog has been opened, and is empty from
        // then on.
        EXPECT_EQ(dialog.Tag, "Init");
        Open(dialog);
        EXPECT_EQ(dialog.Tag, "");
        EXPECT_EQ(dialog.Combo1->currentText().toStdString(), c.combination);
        EXPECT_EQ(dialog.Combo2[0]->currentText().toStdString(), c.longCase);
        EXPECT_EQ(dialog.Combo2[1]->currentText().toStdString(), c.seismicCase);
        EXPECT_EQ(dialog.txtBeta1->text(), QStringLiteral("1.000"));
        EXPECT_EQ(dialog.txtBeta2->text(), QStringLiteral("1.000"));
        EXPECT_EQ(dialog.Combo2[0]->isEnabled(), c.longEnabled);
        EXPECT_EQ(dialog.txtBeta1->isEnabled(), c.longEnabled);
        EXPECT_EQ(dialog.Combo2[1]->isEnabled(), c.seismicEnabled);
        EXPECT_EQ(dialog.txtBeta2->isEnabled(), c.seismicEnabled);
        for (const QComboBox* list : dialog.Combo2)
            EXPECT_EQ(Items(list), (std::vector<std::string>{"1", "2", "3", "4"}));
        // The item data holds the combination's own number, one more than its index: the third
        // entry has index 2 and data 3.
        EXPECT_EQ(dialog.Combo1->itemData(2).toInt(), 3);
        EXPECT_FALSE(dialog.cmdOK->autoDefault());
        EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("次へ"));
        EXPECT_EQ(dialog.cmdCancel->text(), QStringLiteral("終了"));
        if (c.file.empty()) SaveGrab(dialog, "DesLdCRC.png");
    }
    EXPECT_TRUE(port.messages.empty());
}

// Compared byte for byte: the header stands bare, the other values have one blank on each side,
// and each line ends in CRLF. The factor 1 is written as "1", although the box opens with 1.000.
TEST_F(DesLdCRCTest, OkWritesTheChosenCasesAndFactorsExactly)
{
    DesLdCRC dialog(opener, TestRc);
    Open(dialog);
    Choose(dialog.Combo2[0], "2");
    Choose(dialog.Combo2[1], "3");
    Type(dialog.txtBeta1, "1");
    Type(dialog.txtBeta2, "1.5");
    Click(dialog.cmdOK);
    EXPECT_EQ(openerTag, "ON");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ReadBytes(AN("DSN.RC1")), "00002\r\n 4 \r\n 2 \r\n 3 \r\n 1 \r\n 1.5 \r\n");
    // NEND takes the number of the chosen combination: 3 for both loads here, 1 for long-term only
    // in the next test.
    EXPECT_EQ(TestRc.RcCond.NEND, 3);
}

TEST_F(DesLdCRCTest, LongTermOnlyWritesNoSeismicCase)
{
    DesLdCRC dialog(opener, TestRc);
    Open(dialog);
    // Chosen while the list is still enabled. Switching to long-term only keeps the 3 on display,
    // but the file gets 0 as the seismic case; the seismic factor is still written as 1.
    Choose(dialog.Combo2[1], "3");
    Choose(dialog.Combo1, "1:長期");
    EXPECT_FALSE(dialog.Combo2[1]->isEnabled());
    EXPECT_EQ(dialog.Combo2[1]->currentText(), QStringLiteral("3"));
    Click(dialog.cmdOK);
    EXPECT_EQ(openerTag, "ON");
    EXPECT_EQ(ReadBytes(AN("DSN.RC1")), "00002\r\n 4 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n");
    EXPECT_EQ(TestRc.RcCond.NEND, 1);
}

// Text that is not a number, an empty box and a value too large for a double (1E999) all count as
// zero and get the zero message. Negative factors have a message of their own.
TEST_F(DesLdCRCTest, ZeroOrNegativeFactorsAreRefusedWithTheFocusOnTheirBox)
{
    const struct {
        int box;
        const char* typed;
        const char* message;
    } cases[] = {
        {0, "abc", "長期荷重ケース倍率が０です."},
        {0, "", "長期荷重ケース倍率が０です."},
        {0, "-1.5", "長期荷重ケース倍率が負です."},
        {0, "1E999", "長期荷重ケース倍率が０です."},
        {1, "0", "地震時荷重ケース倍率が０です."},
        {1, "-2", "地震時荷重ケース倍率が負です."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.message);
        // Removed up front, so that the final check proves this click wrote no file.
        fs::remove(AN("DSN.RC1"));
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        openerTag = "";
        DesLdCRC dialog(opener, TestRc);
        Open(dialog);
        QLineEdit* box = c.box == 0 ? dialog.txtBeta1 : dialog.txtBeta2;
        Type(box, QString::fromUtf8(c.typed));
        // Takes the focus off the box before OK, so finding it there afterwards shows that the
        // refusal put it back.
        Focus(dialog.Combo1);
        Click(dialog.cmdOK);
        // Stops the test here on failure, because the following lines index messages[0].
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, c.message);
        EXPECT_EQ(port.messages[0].title, "組合せ荷重ケースの入力");
        EXPECT_EQ(port.messages[0].icon, ui::Icon::Warning);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(openerTag, "");
        EXPECT_FALSE(fs::exists(AN("DSN.RC1")));
    }
}

// Both factors are checked whatever the combination. With long-term only, the seismic box is
// disabled and its case would be written as 0, yet a factor of 0 in it still blocks OK. The zero
// is typed first, while the box can still take input.
TEST_F(DesLdCRCTest, ZeroFactorInADisabledBoxIsStillRefused)
{
    port.Queue(ui::Answer::Ok);
    DesLdCRC dialog(opener, TestRc);
    Open(dialog);
    Type(dialog.txtBeta2, "0");
    Choose(dialog.Combo1, "1:長期");
    Click(dialog.cmdOK);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "地震時荷重ケース倍率が０です.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(openerTag, "");
    EXPECT_FALSE(fs::exists(AN("DSN.RC1")));
}

// Rounding to three decimals affects only the display: 1.23456 goes to the file in full and the
// next dialog shows 1.235. The inner block destroys the first dialog before the second is built.
TEST_F(DesLdCRCTest, AFactorIsWrittenWholeAndShownRoundedNextTime)
{
    {
        DesLdCRC dialog(opener, TestRc);
        Open(dialog);
        Type(dialog.txtBeta1, "1.23456");
        Click(dialog.cmdOK);
        EXPECT_EQ(openerTag, "ON");
    }
    EXPECT_EQ(ReadBytes(AN("DSN.RC1")), "00002\r\n 4 \r\n 1 \r\n 1 \r\n 1.23456 \r\n 1 \r\n");
    DesLdCRC again(opener, TestRc);
    Open(again);
    EXPECT_EQ(again.txtBeta1->text(), QStringLiteral("1.235"));
}

// Unlike a refusal, leaving gives a definite answer: the button and the close box both set "END",
// starting from an empty tag in each pass.
TEST_F(DesLdCRCTest, EndButtonAndCloseBoxAnswerEndAndWriteNothing)
{
    for (int way = 0; way < 2; ++way) {
        openerTag = "";
        DesLdCRC dialog(opener, TestRc);
        Open(dialog);
        if (way == 0) Click(dialog.cmdCancel);
        else dialog.close();
        QApplication::processEvents();
        EXPECT_EQ(openerTag, "END") << way;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(fs::exists(AN("DSN.RC1")));
    }
}

// A plain QDialog closes on Escape and presses its default button on Return. Neither may happen
// here, so the dialog stays visible and the answer stays empty.
TEST_F(DesLdCRCTest, EnterAndEscPressNoButton)
{
    DesLdCRC dialog(opener, TestRc);
    Open(dialog);
    Focus(dialog.txtBeta1);
    QTest::keyClick(dialog.txtBeta1, Qt::Key_Return);
    QTest::keyClick(dialog.txtBeta1, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(openerTag, "");
}

TEST_F(DesLdCRCTest, AFailedWriteKeepsTheDialogOpenAndAnswersNothing)
{
    // Points the work folder below a directory that is not there, so the save must fail. The
    // expected message takes its path from RcLoadCaseFilePath after this change.
    core::AnalysisWorkFolder = (m_dir / "missing" / "AN").string() + "/";
    port.Queue(ui::Answer::Ok);
    DesLdCRC dialog(opener, TestRc);
    Open(dialog);
    Click(dialog.cmdOK);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ファイルを保存できませんでした\n" + rc::RcLoadCaseFilePath().string());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(openerTag, "");
}

}  // namespace

}  // namespace DesLdCRC_test

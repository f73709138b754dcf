/*
 * Drives the steel condition dialog along the whole path of its data: from the work file DSN.S2
 * into the controls and the shared TestSteel record, and back again on the Next button. File and
 * output units must be in place before the dialog is built, because its constructor reads both.
 * Next writes twelve lines and answers "ON"; leaving any other way answers "END" and keeps the
 * file. For a refused entry or a failed write, the tests look at the message port, the dialog's
 * visibility, the opener's tags and the file.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "design/steel/steel_condition_file.h"
#include "steel_forms_fixture.h"
#include "ui/design/steel/DesCndnS.h"

using namespace korvel;
using namespace korvel::test;

namespace {

const std::string kDefaultFile =
    "00002\r\n 0 \r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n 2005 \r\nFalse\r\n";

// A file of the options all opposite to the defaults, with `tail` after
// line 10 (the F value).
std::string TenLines(const std::string& f, const std::string& tail = "") {
    return "00002\r\n 1 \r\n 1 \r\n 1 \r\n 40 \r\n 1 \r\n 1 \r\n 2 \r\n 3 \r\n " + f + " \r\n" + tail;
}

struct Shown {
    bool iweld, ihaba, jface, iweb, chuu, year, allCases;
    const char* gassl;
    const char* gassr;
    const char* scarap;
    const char* f;
};

// Looks at the controls alone, so it also serves after the default button, when the record still
// holds the loaded values. EXPECT instead of ASSERT lets one call report each control that
// differs.
void ExpectShown(const DesCndnS& d, const Shown& s) {
    EXPECT_EQ(d.chkIWELD->isChecked(), s.iweld);
    EXPECT_EQ(d.chkIHABA->isChecked(), s.ihaba);
    EXPECT_EQ(d.chkJFACE->isChecked(), s.jface);
    EXPECT_EQ(d.chkIWEB->isChecked(), s.iweb);
    EXPECT_EQ(d.chkCHUU->isChecked(), s.chuu);
    EXPECT_EQ(d.SkijyunNen->isChecked(), s.year);
    EXPECT_EQ(d.AllCasePrint->isChecked(), s.allCases);
    EXPECT_EQ(d.txtGASSL->text().toStdString(), s.gassl);
    EXPECT_EQ(d.txtGASSR->text().toStdString(), s.gassr);
    EXPECT_EQ(d.txtSCARAP->text().toStdString(), s.scarap);
    EXPECT_EQ(d.cmbFCH->currentText().toStdString(), s.f);
}

const Shown kDefaultsShown{false, true, false, true, true, true, false, "1.25", "1.25", "35", "2.4"};
// The year stays ticked and the full print unticked, since ten lines hold neither value and both
// fall back to their defaults.
const Shown kOppositeShown{true, false, true, false, false, true, false, "2", "3", "40", "2.4"};

using DesCndnSTest = SteelFormTest;

// Files that cannot be used part into two groups, both leaving the defaults on show: a different
// format mark or too few lines deletes the file silently, while letters in place of a number keep
// it and raise a message.
TEST_F(DesCndnSTest, LoadTableOfFiles) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
        Shown shown;
        bool fileKept;
        const char* message;  // "" none
    };
    Shown elevenLines = kOppositeShown;
    elevenLines.year = false;
    Shown twelveLines = kOppositeShown;
    twelveLines.allCases = true;
    const std::string ten = TenLines("2.4");
    const std::string eleven = TenLines("2.4", " 2004 \r\n");
    const std::string twelve = TenLines("2.4", " 2005 \r\nTrue\r\n");
    // The cut at 13 takes off "00002" with its CR LF (7 characters), " 1 " with its CR LF (5) and
    // one leading blank, so "abc" stands where the first option was.
    const std::string letters = "00002\r\nabc\r\n" + TenLines("2.4").substr(13);
    // The table keeps only c_str() pointers, so the strings above must outlive it and stay
    // unchanged.
    const Case cases[] = {
        {"no file", nullptr, kDefaultsShown, false, ""},
        {"ten lines", ten.c_str(), kOppositeShown, true, ""},
        {"eleven lines, 2004", eleven.c_str(), elevenLines, true, ""},
        {"twelve lines, True", twelve.c_str(), twelveLines, true, ""},
        {"format 00001", "00001\r\n 1 \r\n 1 \r\n 1 \r\n 40 \r\n 1 \r\n 1 \r\n 2 \r\n 3 \r\n 2.4 \r\n", kDefaultsShown,
         false, ""},
        {"six lines", "00002\r\n 1 \r\n 1 \r\n 1 \r\n 40 \r\n 1 \r\n", kDefaultsShown, false, ""},
        {"letters on line 2", letters.c_str(), kDefaultsShown, true,
         "エラー番号  13KORVEL でエラーが発生しました。 \r型が一致しません。"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A file kept by the previous case would otherwise be loaded by a case that puts none.
        fs::remove_all(WorkFile("DSN.S2"));
        if (k.bytes) PutBytes(WorkFile("DSN.S2"), k.bytes);
        port.messages.clear();
        // The answer must be queued before the dialog is built, because the message comes up
        // during the load.
        if (*k.message) port.Queue(ui::Answer::Ok);
        DesCndnS d(opener, TestSteel);
        ExpectShown(d, k.shown);
        EXPECT_EQ(fs::exists(WorkFile("DSN.S2")), k.fileKept);
        if (k.fileKept) {
            EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")), k.bytes);
        }
        if (*k.message) {
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_EQ(port.messages[0].text, k.message);
            EXPECT_EQ(port.messages[0].title, "エラー");
            EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
        } else {
            EXPECT_TRUE(port.messages.empty());
        }
    }
    EXPECT_TRUE(opener.tags.empty());
}

// The cases put the border at 100. In engineering units 99.9 and -1 stay, while 0, 100 and 235
// become 2.4; in SI units 100 stays, while 2.4 and 99.99 become 235.
TEST_F(DesCndnSTest, FValueIsBroughtIntoTheOutputUnitRangeAtLoad) {
    struct Case {
        int units;
        const char* stored;
        const char* shown;
        double fch;
    };
    const Case cases[] = {
        {0, "235", "2.4", 2.4}, {0, "99.9", "99.9", 99.9}, {0, "100", "2.4", 2.4}, {0, "-1", "-1", -1},
        {0, "0", "2.4", 2.4},   {1, "2.4", "235", 235},    {1, "100", "100", 100},  {1, "99.99", "235", 235},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.stored) + (k.units ? " SI" : " engineering"));
        TestSteel.Model.OutputUnits = static_cast<std::int16_t>(k.units);
        const std::string bytes = TenLines(k.stored);
        PutBytes(WorkFile("DSN.S2"), bytes);
        DesCndnS d(opener, TestSteel);
        EXPECT_EQ(d.cmbFCH->currentText().toStdString(), k.shown);
        // The record takes the adjusted value at load, and Cancel neither takes it back nor writes
        // it out: the file can go on holding 235 while the record holds 2.4.
        EXPECT_EQ(TestSteel.SteelCond.FCH, k.fch);  // before any button
        d.cmdCancel_Click();
        EXPECT_EQ(TestSteel.SteelCond.FCH, k.fch);
        EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")), bytes);
    }
}

TEST_F(DesCndnSTest, ListsAndUnitCaptionFollowTheOutputUnits) {
    auto items = [](const QComboBox* c) {
        std::vector<std::string> v;
        for (int i = 0; i < c->count(); ++i) v.push_back(c->itemText(i).toStdString());
        return v;
    };
    {
        DesCndnS d(opener, TestSteel);
        EXPECT_EQ(d.windowTitle().toStdString(), "鉄骨断面算定条件の入力");
        EXPECT_EQ(d.Label8->text().toStdString(), "t/cm2");
        EXPECT_EQ(items(d.cmbFCH), (std::vector<std::string>{"2.4", "2.8", "3.3", "3.6", "3.8", "4.1"}));
        EXPECT_TRUE(d.cmbFCH->isEditable());
        EXPECT_EQ(d.cmdOK->text().toStdString(), "次へ");
        EXPECT_EQ(d.cmdCancel->text().toStdString(), "終了");
        EXPECT_EQ(d.cmdSetDefault->text().toStdString(), "既定値にもどす");
        EXPECT_EQ(d.chkIWEB->text().toStdString(), "端部の断面係数はｳｪﾌﾞを考慮する");
        EXPECT_EQ(d.SkijyunNen->text().toStdString(), "鋼構造設計規準 2005年");
    }
    // Captions and lists are filled when a dialog is built, so the change of units is followed by
    // a second dialog. No file is put here, which makes 235 the SI default.
    TestSteel.Model.OutputUnits = 1;
    DesCndnS d(opener, TestSteel);
    EXPECT_EQ(d.Label8->text().toStdString(), "N/mm2");
    EXPECT_EQ(items(d.cmbFCH),
              (std::vector<std::string>{"215", "235", "255", "275", "295", "325", "355", "375", "400"}));
    EXPECT_EQ(d.cmbFCH->currentText().toStdString(), "235");
}

TEST_F(DesCndnSTest, DefaultButtonSetsControlsOnlyAndCancelWritesNothing) {
    const std::string bytes = TenLines("3.3", " 2004 \r\nTrue\r\n");
    PutBytes(WorkFile("DSN.S2"), bytes);
    for (int units : {0, 1}) {
        SCOPED_TRACE(units);
        TestSteel.Model.OutputUnits = static_cast<std::int16_t>(units);
        opener.tags.clear();
        DesCndnS d(opener, TestSteel);
        // Copied after the constructor, which has just loaded the file; an earlier copy could miss
        // the loaded values that the default button must leave in the record.
        const steel::SteelCondRec before = TestSteel.SteelCond;
        d.cmdSetDefault_Click();
        Shown expected = kDefaultsShown;
        // The default button passes over the year and the full print, so the 2004 and True of the
        // file stay on show.
        expected.year = false;
        expected.allCases = true;
        expected.f = units ? "235" : "2.4";
        ExpectShown(d, expected);
        EXPECT_EQ(TestSteel.SteelCond.IWELD, before.IWELD);
        EXPECT_EQ(TestSteel.SteelCond.SCARAP, before.SCARAP);
        d.cmdCancel_Click();
        EXPECT_EQ(opener.tags, std::vector<std::string>{"END"});
        EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")), bytes);
        EXPECT_EQ(TestSteel.SteelCond.IWELD, 1);
    }
}

TEST_F(DesCndnSTest, NextWritesTheTwelveLinesAndAnswersOn) {
    TestSteel.SteelCond.SizeFor(2, 1);
    // Factors and face flags have no line in the file. Loading and storing the conditions must
    // therefore keep these arrays and the sizes given by SizeFor.
    TestSteel.SteelCond.Factor.At(1, 2) = 0.5;
    TestSteel.SteelCond.FaceFlag[1] = 1;
    DesCndnS d(opener, TestSteel);
    d.txtGASSL->setText("0.5");
    // A joint distance is read as its leading number, so "1.5a" is stored as 1.5 and not refused.
    d.txtGASSR->setText("1.5a");
    d.txtSCARAP->setText(" 40 ");
    d.AllCasePrint->setChecked(true);
    d.SkijyunNen->setChecked(false);
    d.chkIWEB->setChecked(false);
    d.chkIWELD->setChecked(true);
    d.cmdOK_Click();
    EXPECT_EQ(opener.tags, std::vector<std::string>{"ON"});
    EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")),
              "00002\r\n 1 \r\n 0 \r\n 0 \r\n 40 \r\n 1 \r\n 0 \r\n .5 \r\n 1.5 \r\n 2.4 \r\n 0 \r\nTrue\r\n");
    EXPECT_EQ(TestSteel.SteelCond.GAS1, 0.5);
    EXPECT_EQ(TestSteel.SteelCond.GAS2, 1.5);
    EXPECT_EQ(TestSteel.SteelCond.KWEB, 1);
    EXPECT_EQ(TestSteel.SteelCond.StdYear, 0);
    EXPECT_EQ(TestSteel.SteelCond.AllCasePrint, -1);
    EXPECT_EQ(TestSteel.SteelCond.NLoad, 2);
    EXPECT_EQ(TestSteel.SteelCond.NEND, 1);
    EXPECT_EQ(TestSteel.SteelCond.Factor.At(1, 2), 0.5);
    EXPECT_EQ(TestSteel.SteelCond.FaceFlag[1], 1);

    DesCndnS again(opener, TestSteel);
    EXPECT_EQ(again.txtGASSL->text().toStdString(), "0.5");
    EXPECT_EQ(again.txtGASSR->text().toStdString(), "1.5");

    // An empty joint distance counts as 0, unlike an empty scallop radius, which is refused.
    again.txtGASSL->setText("");
    again.cmdOK_Click();
    EXPECT_EQ(TestSteel.SteelCond.GAS1, 0);
}

TEST_F(DesCndnSTest, YearOf2004WritesZero) {
    // The 15 characters cut off are " 2005 " with its CR LF (8) and "False" with its CR LF (7).
    PutBytes(WorkFile("DSN.S2"), kDefaultFile.substr(0, kDefaultFile.size() - 15) + " 2004 \r\nFalse\r\n");
    DesCndnS d(opener, TestSteel);
    EXPECT_FALSE(d.SkijyunNen->isChecked());
    d.cmdOK_Click();
    EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")),
              "00002\r\n 0 \r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n 0 \r\nFalse\r\n");
}

TEST_F(DesCndnSTest, KeysAndCloseBoxAnswer) {
    struct Case {
        const char* name;
        int how;  // 0 Enter in a box, 1 Enter in the F list, 2 Esc, 3 close box
        const char* tag;
    };
    const Case cases[] = {{"Enter", 0, "ON"}, {"Enter in F", 1, "ON"}, {"Esc", 2, "END"}, {"close box", 3, "END"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Put afresh for each case, since an Enter case turns the ten lines into twelve.
        PutBytes(WorkFile("DSN.S2"), TenLines("3.3"));
        opener.tags.clear();
        DesCndnS d(opener, TestSteel);
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        switch (k.how) {
            case 0:
                d.txtGASSL->setFocus();
                QTest::keyClick(d.txtGASSL, Qt::Key_Return);
                break;
            case 1:
                d.cmbFCH->setFocus();
                QTest::keyClick(d.cmbFCH, Qt::Key_Return);
                break;
            case 2:
                d.txtGASSL->setFocus();
                QTest::keyClick(d.txtGASSL, Qt::Key_Escape);
                break;
            default:
                d.close();
        }
        EXPECT_EQ(opener.tags, std::vector<std::string>{k.tag});
        EXPECT_FALSE(d.isVisible());
        if (std::string(k.tag) == "END") {
            EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")), TenLines("3.3"));
        } else {
            // Only the length is compared: the ten lines grow by a year line and a False line.
            EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")).size(), TenLines("3.3", " 2005 \r\nFalse\r\n").size());
        }
        EXPECT_EQ(d.cmbFCH->count(), 6);  // Enter never adds the typed F text
    }
}

TEST_F(DesCndnSTest, BoxesSelectTheirWholeTextOnEntry) {
    DesCndnS d(opener, TestSteel);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (QLineEdit* box : {d.txtGASSL, d.txtSCARAP, d.txtGASSR}) {
        // QLineEdit selects its text by itself on Tab focus but not on mouse focus, so this reason
        // shows the selection made by the dialog.
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box->selectedText(), box->text());
    }
}

// Radius and F must be numbers as a whole: "35x" is refused where a joint distance would pass as
// 35. "1E999" fails because it is beyond the range of a double.
TEST_F(DesCndnSTest, BadScallopOrFTextRefusesNext) {
    struct Case {
        const char* scarap;
        const char* f;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "2.4", "ｽｶﾗｯﾌﾟ半径の入力が正しくありません！！！"},
        {"", "2.4", "ｽｶﾗｯﾌﾟ半径の入力が正しくありません！！！"},
        {"35x", "2.4", "ｽｶﾗｯﾌﾟ半径の入力が正しくありません！！！"},
        {"35", "", "Ｆ値の入力が正しくありません！！！"},
        {"35", "2,4", "Ｆ値の入力が正しくありません！！！"},
        {"35", "1E999", "Ｆ値の入力が正しくありません！！！"},
    };
    PutBytes(WorkFile("DSN.S2"), kDefaultFile);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.scarap) + "/" + k.f);
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        DesCndnS d(opener, TestSteel);
        d.show();
        d.txtSCARAP->setText(QString::fromUtf8(k.scarap));
        d.cmbFCH->setEditText(QString::fromUtf8(k.f));
        // The tick marks a change that would reach the record if OK stored some fields before it
        // had checked the rest.
        d.chkIWELD->setChecked(true);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, k.message);
        EXPECT_EQ(port.messages[0].title, "鉄骨断面算定条件の入力");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(opener.tags.empty());
        EXPECT_EQ(TestSteel.SteelCond.IWELD, 0);
        EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")), kDefaultFile);
    }
}

TEST_F(DesCndnSTest, FailedWriteKeepsTheDialogOpen) {
    PutBytes(WorkFile("DSN.S2"), kDefaultFile);
    DesCndnS d(opener, TestSteel);
    d.show();
    d.chkIWELD->setChecked(true);
    // Armed only after the dialog has loaded, so that the failure meets the write made by OK.
    // Record and file must then both keep the old IWELD of 0.
    textfile::testing::FailNextWrites(1);
    port.Queue(ui::Answer::Ok);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ファイルを保存できませんでした\n" + steel::SteelConditionFilePath());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(opener.tags.empty());
    EXPECT_EQ(TestSteel.SteelCond.IWELD, 0);
    EXPECT_EQ(ReadBytes(WorkFile("DSN.S2")), kDefaultFile);
}

TEST_F(DesCndnSTest, JointDistanceOverflowIsShownNotFatal) {
    DesCndnS d(opener, TestSteel);
    d.show();
    // Joint distances take loose text, yet a number too large for a double still has to end in a
    // message, with no file created.
    d.txtGASSL->setText("1E999");
    port.Queue(ui::Answer::Ok);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(opener.tags.empty());
    EXPECT_FALSE(fs::exists(WorkFile("DSN.S2")));
}

}  // namespace

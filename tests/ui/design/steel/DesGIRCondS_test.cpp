/*
 * Checks the beam parameter dialog at two levels. The first group passes text buffers straight
 * through BeamRowFromBuffer and BeamBufferFromRow, with no window. The fixture tests store a row
 * under the DES_S settings keys, construct the dialog from them, drive its controls and read the
 * keys back after OK. The settings, TestSteel, the opener's tags, the message port and the global
 * core::SelectedSectionText are shared between a test and the dialog, so row, bufnum and TestSteel
 * must be set before Open is called.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <functional>
#include <map>

#include "core/selected_section.h"
#include "core/settings.h"
#include "design/steel/steel_grades.h"
#include "platform/qt/flex_grid.h"
#include "steel_forms_fixture.h"
#include "ui/design/steel/DesGIRCondS.h"
#include "ui/design/steel/frmKozaiSentaku.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesGIRCondS_test {

using namespace korvel;
using namespace korvel::test;
using namespace korvel::steel::forms;

namespace {

std::string Key(const std::string& name) { return core::GetSettingIni("KORVELVer2", "DES_S", name, "<none>"); }

// A beam row as the member list sends it (BUF0..BUF39).
std::vector<std::string> SampleRow() {
    // Box k of position p (0 left, 1 centre, 2 right) sits at BUF(6 + 5p + k), so centre box 1 is
    // BUF11, here "500". Left and right hold the same five texts; a test that must tell them apart
    // has to change one. BUF29 is the bracing count, BUF30 the spacing word, BUF31..BUF35 the
    // spacings, BUF36 and BUF37 the values C and Lb.
    return {"7",    "実行", "梁",   "2.4",  "区別", "H",    "600", "200", "11",  "17",  "13",   "500",     "200", "10",
            "16",   "13",   "600",  "200",  "11",   "17",   "13",  "35",  "両端", "1.1", "1.2",  "0.3",     "0.4", "xl",
            "yl",   "3",    "不等間隔", " 1.5 ", "2", "3", "4", "5", "1.2", "2.5", "内部最大", "複曲率"};
}

std::vector<std::string> Buffer40() {
    // The copy is fresh on each call, so a test can edit its buffer without touching another case.
    auto row = SampleRow();
    row.push_back("");  // BUF40: the member list sends BUF0..BUF39 with BUFNUM 40
    return row;
}

// ---- the row mapping without a window ----

TEST(BeamRowMapping, SectionTextSelectsListPosition) {
    // Names match whatever their case and surrounding blanks, and a digit 1 to 9 is a one-based
    // code, so "4" gives position 3 just as "HY" does. Empty text, unknown names and the
    // out-of-range "10" all fall back to position 0, the H-shape.
    const std::vector<std::pair<const char*, int>> cases{
        {"H", 0},  {"1", 0},     {"pipe", 1}, {" PIPE ", 1}, {"2", 1},     {"BOX", 2},  {"HY", 3},   {"4", 3},
        {"ybox", 4}, {"MIZO", 5}, {"7", 6},   {"YAMA", 7},   {"YYAMA", 8}, {"9", 8},    {"", 0},     {"X", 0},
        {"10", 0}};
    for (const auto& [text, position] : cases) EXPECT_EQ(BeamSectionPosition(text), position) << text;
}

TEST(BeamRowMapping, FValueListsAndUnits) {
    using steel::FValueList;
    // The lists differ in length, six entries against seven, so a list position from one unit
    // system means nothing in the other; the row therefore carries the F value as text.
    EXPECT_EQ(steel::FValueTexts(FValueList::Beam, false),
              (std::vector<std::string>{"2.4", "2.8", "3.3", "3.6", "3.8", "4.1"}));
    EXPECT_EQ(steel::FValueTexts(FValueList::Beam, true),
              (std::vector<std::string>{"235", "255", "275", "295", "325", "370", "400"}));
    EXPECT_EQ(steel::FUnitCaption(false), "t/cm2");
    EXPECT_EQ(steel::FUnitCaption(true), "N/mm2");
}

TEST(BeamRowMapping, LoadReadsEveryControlFromItsText) {
    const BeamRow r = BeamRowFromBuffer(Buffer40());
    // The number at the end of the caption comes from BUF0.
    EXPECT_EQ(r.caption, "梁の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 7)");
    EXPECT_EQ(r.fValue, "2.4");
    EXPECT_TRUE(r.distinguish);
    EXPECT_EQ(r.sectionType, 0);
    // Here the position is the first index and the box the second. The dialog's txtParam has them
    // the other way round, box first.
    EXPECT_EQ(r.params[0], (std::array<std::string, 5>{"600", "200", "11", "17", "13"}));
    EXPECT_EQ(r.params[1], (std::array<std::string, 5>{"500", "200", "10", "16", "13"}));
    EXPECT_EQ(r.params[2][0], "600");
    EXPECT_EQ(r.scallop, "35");
    // List position 0 stands for "両端". Text outside the list gives -1 instead, as later cases
    // show.
    EXPECT_EQ(r.weld, 0);
    EXPECT_EQ(r.joint1, "1.1");
    EXPECT_EQ(r.joint2, "1.2");
    EXPECT_EQ(r.face1, "0.3");
    EXPECT_EQ(r.face2, "0.4");
    EXPECT_EQ(r.bracingCount, 3);
    // Only a count of "9" in BUF29 means direct entry. The sample has "3", so the five spacings
    // are loaded.
    EXPECT_FALSE(r.direct);
    EXPECT_FALSE(r.equalSpacing);
    EXPECT_EQ(r.spans[0], " 1.5 ");  // spacings travel untrimmed
    // BUF36 and BUF37 do hold "1.2" and "2.5", but C and Lb are read only for direct entry, so
    // both fields stay empty.
    EXPECT_EQ(r.c, "");
    EXPECT_EQ(r.lb, "");
}

TEST(BeamRowMapping, OkWithoutChangesRewritesCodesAsWords) {
    // BUF4, BUF5 and BUF30 accept a numeric code as well as a word. OK writes the word, so the
    // buffer changes here although nobody edited the row.
    auto buf = Buffer40();
    buf[4] = "0";
    buf[5] = "1";
    buf[30] = "0";
    const auto out = BeamBufferFromRow(BeamRowFromBuffer(buf), buf);
    // The result keeps the size of the buffer passed in, BUF0..BUF40.
    ASSERT_EQ(out.size(), 41u);
    EXPECT_EQ(out[4], "区別");
    EXPECT_EQ(out[5], "H");
    EXPECT_EQ(out[30], "等間隔");
    EXPECT_EQ(out[29], "3");
    // Equal spacing does not discard the individual spacings; only direct entry empties them.
    EXPECT_EQ(out[31], " 1.5 ");
    EXPECT_EQ(out[36], "");  // the alternative the row does not use comes back empty
    EXPECT_EQ(out[37], "");
    // These entries are not edited by the dialog and are copied from the original buffer, which is
    // why BeamBufferFromRow needs that buffer as well as the row.
    for (int k : {0, 1, 2, 27, 28, 38, 39, 40}) EXPECT_EQ(out[k], buf[k]) << k;
    EXPECT_EQ(out[38], "内部最大");
    EXPECT_EQ(out[39], "複曲率");
}

TEST(BeamRowMapping, RowTableOfCases) {
    // One change to the sample buffer and the entries to look at afterwards. Entries left out of
    // expected are not checked.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> prepare;
        std::map<int, std::string> expected;  // BUF index -> text after OK
    };
    // A pipe uses boxes 3 and 4 of the whole length only, so BUF8 and BUF9 survive and the other
    // listed section entries come back empty. A count outside 0..5, or an empty one, becomes "0",
    // except "9", which switches to direct entry: the spacings are emptied and C and Lb kept. An F
    // value outside the list is accepted, trimmed of blanks.
    const std::vector<Case> cases{
        {"HY", [](auto& b) { b[5] = "HY"; }, {{5, "HY"}}},
        {"four", [](auto& b) { b[5] = "4"; }, {{5, "HY"}}},
        {"lower-case pipe", [](auto& b) { b[5] = "pipe"; },
         {{5, "PIPE"}, {4, "なし"}, {6, ""}, {7, ""}, {8, "11"}, {9, "17"}, {10, ""}, {11, ""}, {15, ""}, {20, ""}}},
        {"empty type", [](auto& b) { b[5] = ""; }, {{5, "H"}}},
        {"undistinguished H keeps hidden boxes", [](auto& b) { b[4] = "なし"; },
         {{4, "なし"}, {11, "500"}, {16, "600"}, {20, "13"}}},
        {"unlisted F value", [](auto& b) { b[3] = " 2.9 "; }, {{3, "2.9"}}},
        {"weld none", [](auto& b) { b[22] = "なし"; }, {{22, "なし"}}},
        {"unknown weld passes back", [](auto& b) { b[22] = "x"; }, {{22, "x"}, {23, "1.1"}, {31, " 1.5 "}}},
        {"unknown weld with C and Lb",
         [](auto& b) {
             // An unlisted weld word combined with direct entry: the word is written back as it
             // came, and it must not stop C and Lb from being stored.
             b[22] = "x";
             b[29] = "9";
         },
         {{22, "x"}, {23, "1.1"}, {24, "1.2"}, {25, "0.3"}, {26, "0.4"}, {29, "9"}, {36, "1.2"}, {37, "2.5"}}},
        {"equal spacing", [](auto& b) { b[30] = "等間隔"; }, {{29, "3"}, {30, "等間隔"}}},
        {"direct C and Lb", [](auto& b) { b[29] = " 9 "; },
         {{29, "9"}, {31, ""}, {35, ""}, {36, "1.2"}, {37, "2.5"}}},
        {"count zero", [](auto& b) { b[29] = "0"; }, {{29, "0"}, {31, " 1.5 "}, {36, ""}}},
        {"count empty", [](auto& b) { b[29] = ""; }, {{29, "0"}, {35, "5"}}},
        {"count out of range", [](auto& b) { b[29] = "6"; }, {{29, "0"}}},
    };
    // The prepared buffer is used twice, as the source of the row and as the original that fills
    // entries the row cannot express.
    for (const Case& c : cases) {
        auto buf = Buffer40();
        c.prepare(buf);
        const auto out = BeamBufferFromRow(BeamRowFromBuffer(buf), buf);
        for (const auto& [k, text] : c.expected) EXPECT_EQ(out[k], text) << c.name << " BUF" << k;
    }
}

TEST(BeamRowMapping, PipeOpensWithoutDistinction) {
    // BUF4 still says "区別" in both halves, so the different answers come from the section type
    // alone: a pipe drops the distinction, a box keeps it.
    auto buf = Buffer40();
    buf[5] = "PIPE";
    EXPECT_FALSE(BeamRowFromBuffer(buf).distinguish);
    buf[5] = "BOX";
    EXPECT_TRUE(BeamRowFromBuffer(buf).distinguish);
}

TEST(BeamRowMapping, ShortBufferReadsEmptyAndWritesNothingAbove) {
    auto buf = Buffer40();
    // BUF0..BUF20 remain, which ends exactly after the right end's fifth box. Everything from the
    // scallop radius on lies beyond the buffer.
    buf.resize(21);  // BUFNUM 20
    const BeamRow r = BeamRowFromBuffer(buf);
    EXPECT_EQ(r.scallop, "");
    // Empty text matches no weld entry, hence -1, while an empty count reads as 0.
    EXPECT_EQ(r.weld, -1);
    EXPECT_EQ(r.joint1, "");
    EXPECT_EQ(r.bracingCount, 0);
    const auto out = BeamBufferFromRow(r, buf);
    // Writing does not grow the buffer, so entries the caller did not send are not invented.
    EXPECT_EQ(out.size(), 21u);
}

TEST(BeamRowMapping, NoSelectionKeepsTypeText) {
    auto buf = Buffer40();
    buf[5] = "odd";
    BeamRow r = BeamRowFromBuffer(buf);
    // Loading "odd" gives position 0, so "nothing selected" has to be set by hand. With -1 the
    // original type text is kept; with 0 it would be rewritten as "H".
    r.sectionType = -1;
    EXPECT_EQ(BeamBufferFromRow(r, buf)[5], "odd");
    r.direct = false;
    // The count differs from the type here: with nothing selected it is written as empty text, and
    // the buffer's own "3" is not restored.
    r.bracingCount = -1;
    EXPECT_EQ(BeamBufferFromRow(r, buf)[29], "");
}

// ---- the settings keys and the dialog ----

class DesGIRCondSTest : public SteelFormTest {
public:
    // The base fixture is set up first, then the defaults that a test may change before it calls
    // Open.
    void SetUp() override {
        SteelFormTest::SetUp();
        row = SampleRow();
        bufnum = "40";
        // A face flag of 1 leaves the face length boxes enabled; with 0 they are disabled, which
        // has its own test.
        TestSteel.SteelCond.JFace = 1;
    }
    // Stores the row under the keys the dialog reads. All texts of row are written whatever bufnum
    // says, so a short BUFNUM can be seen to leave the higher keys alone. The row has 40 texts, so
    // BUF40 is not written here.
    void WriteKeys() {
        core::SaveSettingIni("KORVELVer2", "DES_S", "ID", "3");
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUFNUM", bufnum);
        for (std::size_t k = 0; k < row.size(); ++k)
            core::SaveSettingIni("KORVELVer2", "DES_S", "BUF" + std::to_string(k), row[k]);
    }
    // The dialog with a picker that fails the test when it is reached:
    // tests that press "断面テーブル参照" script their own.
    std::unique_ptr<DesGIRCondS> Open() {
        // The dialog reads its row while it is constructed, so the keys have to be in place first.
        WriteKeys();
        auto d = std::make_unique<DesGIRCondS>(opener, TestSteel);
        // The hook is replaced after construction, which itself sets the real picker. Clearing the
        // text gives the caller the same empty answer as a cancelled pick, so the test goes on to
        // its end after the failure is recorded.
        d->ShowSectionPicker = [] {
            ADD_FAILURE() << "the section picker was reached without a script";
            core::SelectedSectionText.clear();
        };
        return d;
    }
    // A picker that records each request and answers `answer`.
    void Script(DesGIRCondS& d, const std::string& answer) {
        // The answer is captured by copy because the hook runs long after this call has returned.
        // The hook also holds the fixture, so the dialog must not outlive the test.
        d.ShowSectionPicker = [this, answer] {
            // The same global carries the request in and the answer out, so the request has to be
            // recorded before it is overwritten.
            requests.push_back(core::SelectedSectionText);
            core::SelectedSectionText = answer;
        };
    }
    // The five texts of one position, hidden boxes included, since hiding a box does not empty it.
    static std::array<std::string, 5> Boxes(const DesGIRCondS& d, int p) {
        std::array<std::string, 5> boxes;
        for (int k = 0; k < 5; ++k) boxes[k] = d.txtParam[k][p]->text().toStdString();
        return boxes;
    }
    // Writes text straight into the boxes, also into hidden ones. Choose the section type first:
    // selecting a pipe empties boxes 1, 2 and 5 of the left position.
    static void SetBoxes(DesGIRCondS& d, int p, const std::array<std::string, 5>& boxes) {
        for (int k = 0; k < 5; ++k) d.txtParam[k][p]->setText(QString::fromStdString(boxes[k]));
    }
    void TearDown() override {
        // The text is a global that outlives the dialog, and some tests leave "5x" or "keep" in
        // it, so it is emptied before the next test.
        core::SelectedSectionText.clear();
        SteelFormTest::TearDown();
    }
    // Requests seen by scripted pickers, in call order. It is not emptied between dialogs of one
    // test, so loops clear it themselves.
    std::vector<std::string> requests;
    std::vector<std::string> row;
    // Kept as text so that tests can store values that are not numbers.
    std::string bufnum;
};

TEST_F(DesGIRCondSTest, BufferReadHoldsBufNumToItsRange) {
    // BUFNUM is the highest index, so the size is one more: "40" gives 41. Leading digits count
    // ("5x" reads as 5), text without a number reads as 0, and the result is held to 0..40, so
    // "99" still gives 41 and "-3" gives 1.
    const std::vector<std::pair<std::string, std::size_t>> cases{
        {"40", 41}, {"20", 21}, {"", 1}, {"abc", 1}, {"99", 41}, {"-3", 1}, {"5x", 6}};
    for (const auto& [text, size] : cases) {
        bufnum = text;
        WriteKeys();
        EXPECT_EQ(ReadBeamBuffer().size(), size) << text;
    }
}

TEST_F(DesGIRCondSTest, LoadShowsRowAndCaption) {
    auto d = Open();
    EXPECT_EQ(d->windowTitle().toStdString(), "梁の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 7)");
    EXPECT_EQ(d->cmbNN->count(), 9);
    EXPECT_EQ(d->cmbNN->itemText(0).toStdString(), "Ｈ形鋼　（強軸）");
    EXPECT_EQ(d->cmbNN->itemText(1).toStdString(), "○形鋼管");
    EXPECT_EQ(d->cmbNN->itemText(5).toStdString(), "溝形鋼　(強軸)");
    EXPECT_EQ(d->cmbNN->currentIndex(), 0);
    EXPECT_TRUE(d->chkCHUU->isChecked());
    EXPECT_EQ(d->txtParam[0][1]->text().toStdString(), "500");
    EXPECT_EQ(d->Label4->text().toStdString(), "継手位置（左端）");
    EXPECT_EQ(d->lblXA->text().toStdString(), "ﾌｪｰｽ長 （左端）");
    EXPECT_EQ(d->lblXB->text().toStdString(), "ﾌｪｰｽ長（右端）");
    EXPECT_EQ(d->chkKOB->text().toStdString(), "C, Lb の直接入力");
    EXPECT_EQ(d->lblSpan[0]->text().toStdString(), "小梁間隔 1");
    EXPECT_EQ(d->cmbKOB->currentText().toStdString(), "3");
    // A count of 3 with unequal spacing enables the first three spacing boxes and no others.
    const std::vector<bool> spans{true, true, true, false, false};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(d->txtSpan[k]->isEnabled(), spans[k]) << k;
    EXPECT_FALSE(d->txtC->isEnabled());
    // The window is not shown in this test, so isVisible would be false for any control. isHidden
    // tells whether the control itself was hidden.
    EXPECT_TRUE(d->Combo1->isHidden());
    EXPECT_TRUE(d->Label11[2]->isHidden());
}

TEST_F(DesGIRCondSTest, SiUnitsOfferSevenFValues) {
    // The unit choice is read when the dialog is built, so it must be set before Open. The value
    // in BUF3 is changed with it to one from the SI list.
    TestSteel.Model.OutputUnits = 1;
    row[3] = "235";
    auto d = Open();
    EXPECT_EQ(d->Label8->text().toStdString(), "N/mm2");
    ASSERT_EQ(d->cmbFCH->count(), 7);
    EXPECT_EQ(d->cmbFCH->itemText(0).toStdString(), "235");
    EXPECT_EQ(d->cmbFCH->itemText(6).toStdString(), "400");
}

TEST_F(DesGIRCondSTest, BracingStatesAtLoad) {
    {
        // Direct entry at load: C is filled from BUF36, the bracing group is off and the spacing
        // boxes are empty. Each block destroys its dialog before the next one opens, but changes
        // to row stay in force for the later blocks.
        row[29] = "9";
        auto d = Open();
        EXPECT_TRUE(d->chkKOB->isChecked());
        EXPECT_TRUE(d->txtC->isEnabled());
        EXPECT_EQ(d->txtC->text().toStdString(), "1.2");
        EXPECT_FALSE(d->fraKob->isEnabled());
        for (QLineEdit* box : d->txtSpan) EXPECT_EQ(box->text(), QString());
    }
    {
        // With equal spacing no single spacing can be typed, yet the check box stays enabled so
        // that the user can go back.
        row[29] = "3";
        row[30] = "等間隔";
        auto d = Open();
        for (QLineEdit* box : d->txtSpan) EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(d->chkISYM->isEnabled());
    }
    {
        // With no bracing beam there is nothing to space, so the check box is disabled too. The
        // spacing texts are still loaded, as box 5 shows.
        row[29] = "0";
        row[30] = "不等間隔";
        auto d = Open();
        EXPECT_FALSE(d->chkISYM->isEnabled());
        for (QLineEdit* box : d->txtSpan) EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(d->txtSpan[4]->text().toStdString(), "5");
    }
}

TEST_F(DesGIRCondSTest, FaceLengthsDisabledWithoutFaceStress) {
    TestSteel.SteelCond.JFace = 0;
    auto d = Open();
    // The element type is spelled out because the list mixes line edits and labels, from which no
    // common pointer type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{d->txtXA, d->txtXB, d->lblXA, d->lblXB, d->lblXAm, d->lblXBm})
        EXPECT_FALSE(w->isEnabled());
    d->cmdOK_Click();
    // Disabled is not the same as empty: both face lengths are written back as they were loaded.
    EXPECT_EQ(Key("BUF25"), "0.3");
    EXPECT_EQ(Key("BUF26"), "0.4");
}

TEST_F(DesGIRCondSTest, PipeWithDistinctionOpensClearedAndWritesNone) {
    // The sample keeps "区別" in BUF4, a combination the dialog does not accept for a pipe.
    row[5] = "PIPE";
    auto d = Open();
    EXPECT_EQ(d->cmbNN->currentIndex(), 1);
    EXPECT_FALSE(d->chkCHUU->isChecked());
    d->cmdOK_Click();
    EXPECT_EQ(Key("BUF4"), "なし");
    EXPECT_EQ(Key("BUF5"), "PIPE");
    // Boxes 3 and 4 are the two a pipe uses, so their texts survive while the listed other entries
    // are written empty.
    EXPECT_EQ(Key("BUF8"), "11");
    EXPECT_EQ(Key("BUF9"), "17");
    for (int k : {6, 7, 10, 11, 15, 20}) EXPECT_EQ(Key("BUF" + std::to_string(k)), "") << k;
}

TEST_F(DesGIRCondSTest, OkStoresEditsAndAnswersX) {
    auto d = Open();
    // Box 3 of the left position, which is stored as BUF8.
    d->txtParam[2][0]->setText("12");
    // The joint boxes are not checked for being numbers; the text is stored as typed.
    d->txtGAS1->setText("abc");
    d->cmbKWELD->setCurrentIndex(3);
    // Ticking direct entry turns the stored count into "9" and enables C, whose text then goes to
    // BUF36.
    d->chkKOB->setChecked(true);
    d->txtC->setText("1.75");
    d->cmdOK_Click();
    // OK tells the opener by sending the tag "X" once. Cancel and the close box send none, which
    // is how the opener knows whether to read the keys again.
    EXPECT_EQ(opener.tags, (std::vector<std::string>{"X"}));
    EXPECT_EQ(Key("BUF8"), "12");
    EXPECT_EQ(Key("BUF23"), "abc");
    EXPECT_EQ(Key("BUF22"), "なし");
    EXPECT_EQ(Key("BUF29"), "9");
    EXPECT_EQ(Key("BUF36"), "1.75");
    EXPECT_EQ(Key("BUF38"), "内部最大");
    EXPECT_EQ(Key("BUF39"), "複曲率");
    // WriteKeys left this key out, so the empty text shows that OK wrote the whole range up to
    // BUFNUM.
    EXPECT_EQ(Key("BUF40"), "");
    EXPECT_EQ(Key("BUF27"), "xl");
}

TEST_F(DesGIRCondSTest, AFailedSettingsWriteNamesTheFileAndKeepsTheDialogOpen) {
    auto d = Open();
    d->show();
    const std::string before = Key("BUF8");
    d->txtParam[2][0]->setText("12");
    // Armed only after Open, because writing the row's keys would otherwise use up the failure.
    textfile::testing::FailNextWrites(1);
    // The reply is queued before the click, as the message is raised and answered inside
    // cmdOK_Click.
    port.Queue(ui::Answer::Ok);
    d->cmdOK_Click();
    // Disarms the failure in case no write used it up, so it cannot reach a later write.
    textfile::testing::FailNextWrites(0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "設定ファイルを保存できませんでした\n" + core::SettingsFolder + "Setting.Ini");
    // After a failed save the dialog stays open and the opener gets no tag, so the user's edits
    // are not lost and the old value still stands in the settings.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(opener.tags.empty());
    EXPECT_EQ(Key("BUF8"), before);
}

TEST_F(DesGIRCondSTest, ShortBufNumWritesNothingAbove) {
    // The keys above BUF20 exist in the settings, but the dialog must neither show nor rewrite
    // them.
    bufnum = "20";
    auto d = Open();
    EXPECT_EQ(d->txtSCARAP->text(), QString());
    EXPECT_EQ(d->txtGAS1->text(), QString());
    d->cmdOK_Click();
    EXPECT_EQ(Key("BUF21"), "35");  // as written before, untouched
    EXPECT_EQ(Key("BUF29"), "3");
    EXPECT_EQ(Key("BUF40"), "<none>");
}

TEST_F(DesGIRCondSTest, CancelAndCloseBoxStoreNothing) {
    // The first round uses the Cancel button and the second the window's close box; both must
    // discard the edit.
    for (int how = 0; how < 2; ++how) {
        auto d = Open();
        d->show();
        d->txtGAS1->setText("9.9");
        if (how == 0) d->cmdCancel_Click();
        else d->close();
        EXPECT_TRUE(d->isHidden());
        EXPECT_EQ(Key("BUF23"), "1.1");
        EXPECT_TRUE(opener.tags.empty());
    }
}

TEST_F(DesGIRCondSTest, EscapeDoesNotClose) {
    auto d = Open();
    d->show();
    // The key goes to an edit box, as it would while typing. Escape must not discard the row by
    // accident, and Enter must neither type into the box nor close the window.
    QTest::keyClick(d->txtGAS1, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d->txtGAS1, Qt::Key_Return);
    EXPECT_EQ(d->txtGAS1->text().toStdString(), "1.1");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(DesGIRCondSTest, SectionLayoutByTypeAndDistinction) {
    // What one section type shows. The last flag says whether the centre and right rows appear
    // when the distinction is ticked; the box and pipe types keep a single row either way.
    struct Expect {
        const char* prefix;
        const char* head5;
        // One character per box, "1" for shown. The pipe's "00110" shows boxes 3 and 4; the
        // channel's "11110" hides the fifth.
        std::string boxes;  // shown boxes 1..5 of a shown row
        bool chuuEnabled;
        bool scallop;
        bool rowsFollowTick;
    };
    const std::array<Expect, 9> table{{{"H-", "r(mm)", "11111", true, true, true},
                                       {"PIPE-", "", "00110", false, false, false},
                                       {"BOX-", "r(mm)", "11111", false, false, false},
                                       {"YH-", "r(mm)", "11111", true, true, true},
                                       {"YBOX-", "r(mm)", "11111", false, false, false},
                                       {"MIZO-", "", "11110", true, true, true},
                                       {"YMIZO-", "", "11110", true, true, true},
                                       {"YAMA-", "r2(mm)", "11111", true, true, true},
                                       {"YYAMA-", "r2(mm)", "11111", true, true, true}}};
    auto d = Open();
    // isVisible is true only inside a shown window, so the layout checks below need this.
    d->show();
    for (int type = 0; type < 9; ++type) {
        for (int tick = 0; tick < 2; ++tick) {
            const Expect& e = table[type];
            // Going through "nothing selected" makes the next choice a real change of index.
            // Without it the second round of a type, and the first H-shape, would send no signal
            // and the layout would not run again.
            d->cmbNN->setCurrentIndex(-1);
            // The previous type may have left the check box disabled, and an empty selection does
            // not enable it again.
            d->chkCHUU->setEnabled(true);
            d->chkCHUU->setChecked(tick == 1);
            d->cmbNN->setCurrentIndex(type);
            const std::string at = std::to_string(type) + "/" + std::to_string(tick);
            const bool three = e.rowsFollowTick && tick == 1;
            EXPECT_EQ(d->lblType[0]->text().toStdString(), e.prefix) << at;
            EXPECT_EQ(d->lblParal[4]->text().toStdString(), e.head5) << at;
            EXPECT_EQ(d->chkCHUU->isEnabled(), e.chuuEnabled) << at;
            EXPECT_EQ(d->txtSCARAP->isEnabled(), e.scallop) << at;
            EXPECT_EQ(d->lblSCARAPmm->isEnabled(), e.scallop) << at;
            // A box type keeps its tick; a pipe always clears it.
            EXPECT_EQ(d->chkCHUU->isChecked(), type == 1 ? false : tick == 1) << at;
            // With one row the caption reads "全断" for the whole length; with three rows the same
            // label becomes the left end.
            EXPECT_EQ(d->lblPosition[0]->text().toStdString(), three ? "左端" : "全断") << at;
            EXPECT_EQ(d->lblPosition[1]->isVisible(), three) << at;
            for (int p = 0; p < 3; ++p) {
                const bool rowShown = p == 0 || three;
                EXPECT_EQ(d->Command1[p]->isVisible(), rowShown) << at << " row " << p;
                for (int k = 0; k < 5; ++k)
                    EXPECT_EQ(d->txtParam[k][p]->isVisible(), rowShown && e.boxes[k] == '1') << at << " " << p << k;
                // The sign between boxes k and k+1 appears only when both are shown, so an H-shape
                // has four, a channel three and a pipe just the one between boxes 3 and 4.
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(d->lblX[k][p]->isVisible(), rowShown && e.boxes[k] == '1' && e.boxes[k + 1] == '1')
                        << at << " x" << p << k;
            }
        }
    }
}

TEST_F(DesGIRCondSTest, PipeEmptiesBoxesOneTwoFiveAndChannelKeepsHiddenBox) {
    auto d = Open();
    // A channel hides the fifth box but keeps its "13", so going through this type loses nothing.
    d->cmbNN->setCurrentIndex(5);
    EXPECT_FALSE(d->txtParam[4][0]->isVisible());
    EXPECT_EQ(d->txtParam[4][0]->text().toStdString(), "13");
    // A pipe, in contrast, really empties boxes 1, 2 and 5 of the left position.
    d->cmbNN->setCurrentIndex(1);
    for (int k : {0, 1, 4}) EXPECT_EQ(d->txtParam[k][0]->text(), QString()) << k;
    EXPECT_EQ(d->txtParam[2][0]->text().toStdString(), "11");
    EXPECT_EQ(d->txtParam[0][1]->text().toStdString(), "500");  // the centre keeps its texts
    // Going back to an H-shape restores neither the emptied texts nor the tick that the pipe
    // cleared.
    d->cmbNN->setCurrentIndex(0);
    EXPECT_EQ(d->txtParam[0][0]->text(), QString());
    EXPECT_FALSE(d->chkCHUU->isChecked());
}

TEST_F(DesGIRCondSTest, BoxRowWithDistinctionKeepsTickDisabledAndWritesIt) {
    row[5] = "BOX";
    auto d = Open();
    EXPECT_TRUE(d->chkCHUU->isChecked());
    EXPECT_FALSE(d->chkCHUU->isEnabled());
    // isVisibleTo asks whether the label would be seen if the dialog were shown, since this test
    // does not show it.
    EXPECT_FALSE(d->lblPosition[1]->isVisibleTo(d.get()));
    d->cmdOK_Click();
    // The stored word follows the tick although its check box is disabled and only one row is in
    // use.
    EXPECT_EQ(Key("BUF4"), "区別");
}

TEST_F(DesGIRCondSTest, EnterFollowsTabOrderSkippingDisabledControls) {
    auto d = Open();
    d->show();
    // Keyboard focus is tracked per active window, so the dialog is activated before focus is
    // read.
    QApplication::setActiveWindow(d.get());
    struct Step {
        std::function<void(DesGIRCondS&)> prepare;
        std::function<QWidget*(DesGIRCondS&)> from;
        std::function<QWidget*(DesGIRCondS&)> to;
    };
    // The steps run in order on one dialog and build on each other. The third ticks direct entry,
    // so Enter skips the whole bracing group, and that tick is what enables Lb and C for the
    // fifth. The fourth shows the wrap from the last control to the first; the last shows that
    // hidden centre and right rows are skipped.
    const std::vector<Step> steps{
        {[](DesGIRCondS& w) { w.cmbKOB->setCurrentIndex(5); }, [](DesGIRCondS& w) { return w.txtSpan[4]; },
         [](DesGIRCondS& w) { return w.cmdOK; }},
        {[](DesGIRCondS& w) { w.cmbKOB->setCurrentIndex(3); }, [](DesGIRCondS& w) { return w.txtSpan[2]; },
         [](DesGIRCondS& w) { return w.cmdOK; }},
        {[](DesGIRCondS& w) { w.chkKOB->setChecked(true); }, [](DesGIRCondS& w) { return w.txtSCARAP; },
         [](DesGIRCondS& w) { return w.cmdOK; }},
        {[](DesGIRCondS&) {}, [](DesGIRCondS& w) { return w.chkKOB; }, [](DesGIRCondS& w) { return w.cmbNN; }},
        {[](DesGIRCondS&) {}, [](DesGIRCondS& w) { return w.txtLb; }, [](DesGIRCondS& w) { return w.txtC; }},
        {[](DesGIRCondS& w) { w.chkCHUU->setChecked(false); }, [](DesGIRCondS& w) { return w.txtParam[4][0]; },
         [](DesGIRCondS& w) { return w.cmbKWELD; }},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].prepare(*d);
        QWidget* from = steps[i].from(*d);
        from->setFocus();
        // Lets the focus change take effect before the key is sent, and again afterwards before
        // the result is read.
        QApplication::processEvents();
        // Only edit boxes have a text to compare; for other controls the empty string is not used.
        const QString before = qobject_cast<QLineEdit*>(from) ? qobject_cast<QLineEdit*>(from)->text() : QString();
        QTest::keyClick(from, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), steps[i].to(*d)) << "step " << i;
        if (auto* box = qobject_cast<QLineEdit*>(from)) {
            EXPECT_EQ(box->text(), before) << "step " << i;
        }
    }
}

TEST_F(DesGIRCondSTest, ClearingDirectEntryEnablesEqualSpacingEvenForCountZero) {
    // A stored "9" leaves the count list without a selection, since the list runs from 0 to 5.
    row[29] = "9";
    auto d = Open();
    d->chkKOB->setChecked(false);
    EXPECT_TRUE(d->chkISYM->isEnabled());
    EXPECT_TRUE(d->cmbKOB->isEnabled());
    d->cmdOK_Click();
    EXPECT_EQ(Key("BUF29"), "");  // no count chosen
}

TEST_F(DesGIRCondSTest, SectionPickerHookOpensTheRealPickerUnlessReplaced) {
    WriteKeys();
    // Built directly instead of through Open, which would replace the hook this test looks at.
    DesGIRCondS d(opener, TestSteel);
    EXPECT_TRUE(static_cast<bool>(d.ShowSectionPicker));  // never called here: it would open a modal window
}

// One position (the distinction off): the request each type sends from the
// boxes, and what its answer writes; a cancel changes nothing.
TEST_F(DesGIRCondSTest, TableReferenceTableOfTypes) {
    using Boxes5 = std::array<std::string, 5>;
    // One press of the table button: the boxes before it, the scripted answer, the request sent
    // and the boxes after it.
    struct Case {
        int type;
        Boxes5 before;
        // An empty text is a cancelled pick.
        const char* answer;
        const char* sent;
        Boxes5 after;
        // What remains in core::SelectedSectionText once the dialog has taken its values from the
        // answer.
        const char* left;
    };
    // Numbers in a request are normalised, "300.0" to 300 and "6.50" to 6.5, and empty or
    // non-numeric boxes are sent as 0. The rotated types ask under the plain prefix: type 3 sends
    // H, 4 BOX, 6 MIZO and 8 YAMA. A box answer has a single thickness, which fills boxes 3 and 4
    // and empties box 5. A channel answer has more parts than boxes; the first four are used, box
    // 5 is left alone and "5x" remains.
    const std::vector<Case> cases{
        {0, {"", "", "", "", ""}, "", "H-0x0x0x0", {"", "", "", "", ""}, ""},
        {0, {"300.0", "150", "6.50", "9", "abc"}, "", "H-300x150x6.5x9", {"300.0", "150", "6.50", "9", "abc"}, ""},
        {0, {"300.0", "150", "6.50", "9", ""}, "H-300x150x6.5x9x13", "H-300x150x6.5x9", {"300", "150", "6.5", "9", "13"}, ""},
        // an answer that stops short leaves the box's own value, normalised
        {0, {"300", "150", "6.5", "9", "13.0"}, "H-200x100x5.5x8", "H-300x150x6.5x9", {"200", "100", "5.5", "8", "13"}, ""},
        {3, {"300", "150", "6.5", "9", ""}, "H-200x100x5.5x8x8", "H-300x150x6.5x9", {"200", "100", "5.5", "8", "8"}, ""},
        {1, {"a", "b", "216.3", "8.20", "e"}, "PIPE-267.4x9.3", "PIPE-216.3x8.2", {"a", "b", "267.4", "9.3", "e"}, ""},
        {2, {"200", "250", "9", "12", "5"}, "BOX-200x200x9", "BOX-200x250x9", {"200", "200", "9", "9", ""}, ""},
        {4, {"200", "250", "abc", "12", "5"}, "BOX-200x200x9", "BOX-200x250x0", {"200", "200", "9", "9", ""}, ""},
        {5, {"150", "75", "6.5", "10", "r5"}, "MIZO-150x75x6.5x10x10x5", "MIZO-150x75x6.5x10", {"150", "75", "6.5", "10", "r5"}, "5x"},
        {6, {"", "", "", "", "keep"}, "MIZO-150x75x6.5x10x10x5", "MIZO-0x0x0x0", {"150", "75", "6.5", "10", "keep"}, "5x"},
        {7, {"65", "65", "6", "6", ""}, "YAMA-75x75x9x9x8.5", "YAMA-65x65x6x6", {"75", "75", "9", "9", "8.5"}, ""},
        {8, {"65", "65", "6", "6", ""}, "YAMA-75x75x9x9x8.5", "YAMA-65x65x6x6", {"75", "75", "9", "9", "8.5"}, ""},
    };
    for (const Case& c : cases) {
        auto d = Open();
        // The type is set before the boxes because choosing a pipe empties boxes 1, 2 and 5, which
        // the pipe case needs filled to show that the pick leaves them alone.
        d->cmbNN->setCurrentIndex(c.type);
        d->chkCHUU->setChecked(false);
        SetBoxes(*d, 0, c.before);
        // Centre and right are emptied because an empty box 1 is what invites a copy from the left
        // end. If they stay empty, the cleared tick really stopped the copy.
        SetBoxes(*d, 1, {"", "", "", "", ""});
        SetBoxes(*d, 2, {"", "", "", "", ""});
        // The list belongs to the fixture and would otherwise still hold the requests of earlier
        // cases.
        requests.clear();
        Script(*d, c.answer);
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        EXPECT_EQ(requests, (std::vector<std::string>{c.sent})) << c.type << " " << c.answer;
        EXPECT_EQ(Boxes(*d, 0), c.after) << c.type << " " << c.answer;
        EXPECT_EQ(core::SelectedSectionText, c.left) << c.type << " " << c.answer;
        // the distinction off: only the whole-length position is filled
        EXPECT_EQ(Boxes(*d, 1), (Boxes5{"", "", "", "", ""})) << c.type;
        EXPECT_EQ(Boxes(*d, 2), (Boxes5{"", "", "", "", ""})) << c.type;
        EXPECT_EQ(d->cmbNN->currentIndex(), c.type);
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(DesGIRCondSTest, TableReferenceWithoutATypeOnlyWarns) {
    auto d = Open();
    d->cmbNN->setCurrentIndex(-1);
    // A marker showing that the warning path returns before it touches the global text.
    core::SelectedSectionText = "keep";
    Script(*d, "H-300x150x6.5x9x13");
    // The reply must be waiting before the button is pressed, as the warning appears during the
    // click.
    port.Queue(ui::Answer::Ok);
    QTest::mouseClick(d->Command1[0], Qt::LeftButton);
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "鋼材断面を選択してください");
    EXPECT_EQ(port.messages[0].title, "梁の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 7)");
    EXPECT_EQ(port.messages[0].icon, ui::Icon::Warning);
    EXPECT_EQ(core::SelectedSectionText, "keep");
    EXPECT_EQ(Boxes(*d, 0), (std::array<std::string, 5>{"600", "200", "11", "17", "13"}));
}

// The left end's pick with the distinction on also fills a centre and a
// right end whose box 1 reads as 0, each on its own.
TEST_F(DesGIRCondSTest, LeftEndFillsOnlyTheEmptyOtherPositions) {
    // The starting text of box 1 in the centre and right rows, and whether each row should receive
    // the pick.
    struct Case {
        const char* centre1;
        const char* right1;
        bool centreFilled;
        bool rightFilled;
    };
    // "", "0", "abc", " 0.0 " and "-0" all read as 0 and let the row be filled; "250" and "1" keep
    // it. The two rows are judged apart, so {"0", "250"} fills the centre and leaves the right
    // end.
    const std::vector<Case> cases{{"", "", true, true},         {"0", "250", true, false}, {"abc", " 0.0 ", true, true},
                                  {"250", "", false, true},     {"250", "250", false, false}, {"-0", "1", true, false}};
    const std::array<std::string, 5> picked{"300", "150", "6.5", "9", "13"};
    for (const Case& c : cases) {
        auto d = Open();
        ASSERT_TRUE(d->chkCHUU->isChecked());
        // Boxes 2 to 5 hold texts of their own, so a row filled only in part would match neither
        // expected result.
        SetBoxes(*d, 1, {c.centre1, "c2", "c3", "c4", "c5"});
        SetBoxes(*d, 2, {c.right1, "r2", "r3", "r4", "r5"});
        Script(*d, "H-300x150x6.5x9x13");
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        EXPECT_EQ(Boxes(*d, 0), picked);
        const std::array<std::string, 5> centre{c.centre1, "c2", "c3", "c4", "c5"};
        const std::array<std::string, 5> right{c.right1, "r2", "r3", "r4", "r5"};
        EXPECT_EQ(Boxes(*d, 1), c.centreFilled ? picked : centre) << c.centre1;
        EXPECT_EQ(Boxes(*d, 2), c.rightFilled ? picked : right) << c.right1;
    }
}

TEST_F(DesGIRCondSTest, LeftEndChannelFillsOthersButKeepsTheirFifthBox) {
    auto d = Open();
    d->cmbNN->setCurrentIndex(5);
    ASSERT_TRUE(d->chkCHUU->isChecked());
    // Only box 1 decides whether the row is filled, so "c5" can stand in the fifth box as a
    // witness.
    SetBoxes(*d, 1, {"", "", "", "", "c5"});
    Script(*d, "MIZO-150x75x6.5x10x10x5");
    d->Command1_Click(0);
    // The left end's own fifth box keeps the sample's "13", because a channel pick writes four
    // boxes.
    EXPECT_EQ(Boxes(*d, 0), (std::array<std::string, 5>{"150", "75", "6.5", "10", "13"}));
    EXPECT_EQ(Boxes(*d, 1), (std::array<std::string, 5>{"150", "75", "6.5", "10", "c5"}));
    // The right end is not filled: its box 1 reads as 600, not 0.
    EXPECT_EQ(Boxes(*d, 2), (std::array<std::string, 5>{"600", "200", "11", "17", "13"}));
}

TEST_F(DesGIRCondSTest, CentreOrRightButtonChangesOnlyItsPosition) {
    for (int pressed : {1, 2}) {
        auto d = Open();
        // The other two rows are empty, so they would be filled at once if these buttons copied
        // their pick as the left end's does.
        SetBoxes(*d, 0, {"", "", "", "", ""});
        SetBoxes(*d, pressed == 1 ? 2 : 1, {"", "", "", "", ""});
        SetBoxes(*d, pressed, {"400", "200", "8", "13", ""});
        requests.clear();
        Script(*d, "H-300x150x6.5x9x13");
        QTest::mouseClick(d->Command1[pressed], Qt::LeftButton);
        // The request is built from the row of the pressed button, not from the left end.
        EXPECT_EQ(requests, (std::vector<std::string>{"H-400x200x8x13"})) << pressed;
        const std::array<std::string, 5> picked{"300", "150", "6.5", "9", "13"};
        const std::array<std::string, 5> empty{"", "", "", "", ""};
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(Boxes(*d, p), p == pressed ? picked : empty) << pressed << " position " << p;
        }
    }
}

TEST_F(DesGIRCondSTest, BoxSectionKeepsItsTickAndFillsTheHiddenPositions) {
    // The copy looks at the tick, not at which positions are shown.
    row[5] = "BOX";
    auto d = Open();
    ASSERT_TRUE(d->chkCHUU->isChecked());
    // The centre row is out of sight for a box section, yet the pick still has to reach it,
    // because the tick is on and its box 1 is empty.
    ASSERT_FALSE(d->txtParam[0][1]->isVisibleTo(d.get()));
    SetBoxes(*d, 1, {"", "b2", "b3", "b4", "b5"});
    Script(*d, "BOX-200x200x9");
    d->Command1_Click(0);
    EXPECT_EQ(Boxes(*d, 0), (std::array<std::string, 5>{"200", "200", "9", "9", ""}));
    // The copy follows the box rule as well: one thickness in boxes 3 and 4, and box 5 emptied.
    EXPECT_EQ(Boxes(*d, 1), (std::array<std::string, 5>{"200", "200", "9", "9", ""}));
    EXPECT_EQ(Boxes(*d, 2), (std::array<std::string, 5>{"600", "200", "11", "17", "13"}));
}

// Writes a small H-shape table for the real picker: three heading lines, then two sections. The
// first five columns are the values that reach the boxes, 300, 150, 6.5, 9 and 13 for the second
// section.
void WriteHTable(const fs::path& folder) {
    fs::create_directories(folder / "鋼材TABLE");
    PutBytes(folder / "鋼材TABLE" / "H.CSV",
             "table\r\nnames\r\nunits\r\n"
             "200,100,5.5,8,8,26.67,1810,134,8.22,2.23,181,26.7\r\n"
             "300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7\r\n");
}

// The real picker, shown without a modal loop: its close box answers the
// empty text and no box changes; its OK answers the preselected row.
TEST_F(DesGIRCondSTest, RealPickerCloseBoxChangesNothingAndOkFillsTheBoxes) {
    // The table has to be on disk before the picker opens, and it goes into the test's own folder.
    WriteHTable(m_dir);
    // Written with extra zeros on purpose: the request is normalised to 300x150x6.5x9 and so
    // matches the second section of the table.
    row[6] = "300.0";
    row[7] = "150";
    row[8] = "6.50";
    row[9] = "9";
    row[10] = "";
    // An empty centre box 1 makes the later OK round copy its pick to the centre as well.
    row[11] = "";
    auto d = Open();
    // Both rounds use one dialog, with the close box first. Because a cancel changes nothing, the
    // second round sends the same request.
    for (int how = 0; how < 2; ++how) {
        int preselected = -1;
        std::string request;
        d->ShowSectionPicker = [&] {
            request = core::SelectedSectionText;
            // The picker lives on the stack of the hook and is only shown, not run modally. Its
            // answer is left in the global text, which the dialog reads after the hook returns.
            frmKozaiSentaku picker(d.get());
            picker.show();
            preselected = picker.Grid1->Row();
            if (how == 0) picker.close();
            else picker.cmdOK->click();
        };
        d->Command1_Click(0);
        EXPECT_EQ(request, "H-300x150x6.5x9") << how;
        // Row 2 is the second section of the table, the one the request describes.
        EXPECT_EQ(preselected, 2) << how;
        if (how == 0) {
            EXPECT_EQ(core::SelectedSectionText, "");
            // "300.0" and "6.50" are still unnormalised, which shows that a cancel does not
            // rewrite the boxes at all.
            EXPECT_EQ(Boxes(*d, 0), (std::array<std::string, 5>{"300.0", "150", "6.50", "9", ""}));
            EXPECT_EQ(Boxes(*d, 1)[0], "");
        } else {
            EXPECT_EQ(Boxes(*d, 0), (std::array<std::string, 5>{"300", "150", "6.5", "9", "13"}));
            EXPECT_EQ(Boxes(*d, 1), (std::array<std::string, 5>{"300", "150", "6.5", "9", "13"}));
        }
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(DesGIRCondSTest, BoxReachedByEnterOrTabSelectsItsWholeText) {
    auto d = Open();
    d->show();
    QApplication::setActiveWindow(d.get());
    // The selection made on entering a box depends on real focus events, so the test waits until
    // the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->txtSpan[1]->setText("1.25");
    d->txtSpan[0]->setFocus();
    QTest::keyClick(d->txtSpan[0], Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->txtSpan[1]);
    EXPECT_EQ(d->txtSpan[1]->selectedText().toStdString(), "1.25");
    // Typing over the selection is the point of it: "1.25" is replaced by "2", not extended.
    QTest::keyClick(d->txtSpan[1], Qt::Key_2);
    EXPECT_EQ(d->txtSpan[1]->text().toStdString(), "2");
    // Tab too, into a section box and into C after Lb
    d->chkCHUU->setFocus();
    QTest::keyClick(d->chkCHUU, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->txtParam[0][0]);
    EXPECT_EQ(d->txtParam[0][0]->selectedText().toStdString(), "600");
    // C and Lb accept focus only while direct entry is ticked.
    d->chkKOB->setChecked(true);
    d->txtC->setText("1.2");
    d->txtLb->setFocus();
    QTest::keyClick(d->txtLb, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->txtC);
    EXPECT_EQ(d->txtC->selectedText().toStdString(), "1.2");
}

TEST_F(DesGIRCondSTest, NoTypeChangesNoLayoutAndBoxBackToHShowsThreeRows) {
    auto d = Open();
    d->show();
    d->cmbNN->setCurrentIndex(2);  // box while ticked: tick kept, disabled, one row
    EXPECT_TRUE(d->chkCHUU->isChecked());
    EXPECT_FALSE(d->chkCHUU->isEnabled());
    EXPECT_EQ(d->lblPosition[0]->text().toStdString(), "全断");
    EXPECT_FALSE(d->Command1[1]->isVisible());
    // nothing chosen: no caption, heading or state changes
    d->cmbNN->setCurrentIndex(-1);
    // The texts of the box section stay, as an empty selection leaves the layout as it was.
    EXPECT_EQ(d->lblType[0]->text().toStdString(), "BOX-");
    EXPECT_EQ(d->lblPosition[0]->text().toStdString(), "全断");
    EXPECT_FALSE(d->chkCHUU->isEnabled());
    EXPECT_FALSE(d->txtSCARAP->isEnabled());
    // Types run from 0 to 8. A call with 9 must be ignored just like an empty selection.
    d->SetSectionLayout(9, 1);
    EXPECT_EQ(d->lblType[0]->text().toStdString(), "BOX-");
    // back to an H-shape: enabled again, still ticked, three rows
    d->cmbNN->setCurrentIndex(0);
    EXPECT_TRUE(d->chkCHUU->isEnabled());
    // The tick survived while its check box was disabled, so the three rows return without another
    // click.
    EXPECT_TRUE(d->chkCHUU->isChecked());
    EXPECT_EQ(d->lblPosition[0]->text().toStdString(), "左端");
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(d->txtParam[0][p]->isVisible()) << p;
    EXPECT_EQ(d->lblPosition[1]->text().toStdString(), "中央");
    EXPECT_EQ(d->lblPosition[2]->text().toStdString(), "右端");
}

// Enter walks the fixed tab order over the enabled, shown controls, types
// nothing and never presses a button.
TEST_F(DesGIRCondSTest, EnterWalksTheTabOrderTable) {
    using Pick = std::function<QWidget*(DesGIRCondS&)>;
    // Index values are captured by copy because the functions are stored in the tables and called
    // long after this one has returned.
    auto param = [](int k, int p) -> Pick { return [k, p](DesGIRCondS& w) { return w.txtParam[k][p]; }; };
    auto span = [](int k) -> Pick { return [k](DesGIRCondS& w) { return w.txtSpan[k]; }; };
    const Pick nn = [](DesGIRCondS& w) { return w.cmbNN; };
    const Pick chuu = [](DesGIRCondS& w) { return w.chkCHUU; };
    const Pick weld = [](DesGIRCondS& w) { return w.cmbKWELD; };
    const Pick gas1 = [](DesGIRCondS& w) { return w.txtGAS1; };
    const Pick gas2 = [](DesGIRCondS& w) { return w.txtGAS2; };
    const Pick xa = [](DesGIRCondS& w) { return w.txtXA; };
    const Pick xb = [](DesGIRCondS& w) { return w.txtXB; };
    const Pick fch = [](DesGIRCondS& w) { return w.cmbFCH; };
    const Pick scarap = [](DesGIRCondS& w) { return w.txtSCARAP; };
    const Pick kob = [](DesGIRCondS& w) { return w.cmbKOB; };
    const Pick isym = [](DesGIRCondS& w) { return w.chkISYM; };
    const Pick ok = [](DesGIRCondS& w) { return w.cmdOK; };
    const Pick lb = [](DesGIRCondS& w) { return w.txtLb; };
    const Pick c = [](DesGIRCondS& w) { return w.txtC; };
    const Pick direct = [](DesGIRCondS& w) { return w.chkKOB; };
    // One starting row and the full path of Enter through it. The change is made on the row's
    // texts, so it takes effect when the dialog loads.
    struct Walk {
        const char* name;
        std::function<void(std::vector<std::string>&)> prepare;
        std::vector<Pick> order;  // the first control, then where each Enter lands
    };
    // With the distinction on, the path runs box by box within a position and then to the next
    // position: left, centre, right.
    std::vector<Pick> threeRows{nn, chuu};
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 5; ++k) threeRows.push_back(param(k, p));
    // The sample's count of 3 with unequal spacing puts three spacing boxes before OK.
    for (const Pick& w : {weld, gas1, gas2, xa, xb, fch, scarap, kob, isym, span(0), span(1), span(2), ok})
        threeRows.push_back(w);
    const std::vector<Walk> walks{
        {"three positions, three bracing beams", [](auto&) {}, threeRows},
        {"whole length, five bracing beams",
         [](auto& b) {
             b[4] = "なし";
             b[29] = "5";
         },
         {nn, chuu, param(0, 0), param(1, 0), param(2, 0), param(3, 0), param(4, 0), weld, gas1, gas2, xa, xb, fch,
          scarap, kob, isym, span(0), span(1), span(2), span(3), span(4), ok}},
        {"channel: box 5 hidden; equal spacing",
         [](auto& b) {
             b[4] = "なし";
             b[5] = "MIZO";
             b[30] = "等間隔";
         },
         {nn, chuu, param(0, 0), param(1, 0), param(2, 0), param(3, 0), weld, gas1, gas2, xa, xb, fch, scarap, kob,
          isym, ok}},
        {"pipe: the check box and the scallop radius disabled; no bracing beam",
         [](auto& b) {
             // A pipe disables the check box and the scallop radius and leaves boxes 3 and 4. A
             // count of 0 takes out the equal spacing tick and all five spacing boxes.
             b[5] = "PIPE";
             b[29] = "0";
         },
         {nn, param(2, 0), param(3, 0), weld, gas1, gas2, xa, xb, fch, kob, ok}},
        {"C and Lb typed: Lb, C, the check box and round to the start",
         [](auto& b) {
             // This walk starts at Lb, passes the last control and goes on from the first, so it
             // also covers the wrap. The bracing group is disabled, and Enter goes from the
             // scallop radius straight to OK.
             b[4] = "なし";
             b[29] = "9";
         },
         {lb, c, direct, nn, chuu, param(0, 0), param(1, 0), param(2, 0), param(3, 0), param(4, 0), weld, gas1, gas2,
          xa, xb, fch, scarap, ok}},
    };
    for (const Walk& walk : walks) {
        // Starts again from the sample, since the previous walk changed the fixture's row.
        row = SampleRow();
        walk.prepare(row);
        auto d = Open();
        d->show();
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        // Taken before the first key, so that anything Enter changes on the way shows up in the
        // comparison at the end.
        const BeamRow before = d->CurrentRow();
        walk.order[0](*d)->setFocus();
        QApplication::processEvents();
        for (std::size_t i = 1; i < walk.order.size(); ++i) {
            QWidget* from = QApplication::focusWidget();
            // Stops the test once the focus has left the expected path; going on would only report
            // every later step as wrong too.
            ASSERT_EQ(from, walk.order[i - 1](*d)) << walk.name << " step " << i;
            QTest::keyClick(from, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), walk.order[i](*d)) << walk.name << " step " << i;
        }
        // nothing typed or chosen on the way, no button pressed
        const BeamRow after = d->CurrentRow();
        EXPECT_EQ(after.params, before.params) << walk.name;
        EXPECT_EQ(after.sectionType, before.sectionType) << walk.name;
        EXPECT_EQ(after.weld, before.weld) << walk.name;
        EXPECT_EQ(after.bracingCount, before.bracingCount) << walk.name;
        EXPECT_EQ(after.distinguish, before.distinguish) << walk.name;
        EXPECT_EQ(after.direct, before.direct) << walk.name;
        EXPECT_EQ(after.spans, before.spans) << walk.name;
        EXPECT_EQ(after.c, before.c) << walk.name;
        EXPECT_TRUE(d->isVisible()) << walk.name;
        EXPECT_TRUE(opener.tags.empty()) << walk.name;
        // Enter on OK presses nothing either
        QTest::keyClick(d->cmdOK, Qt::Key_Return);
        // Pressing OK would send "X" and store the row, so an open window and an empty tag list
        // show that Enter did not press it.
        EXPECT_TRUE(d->isVisible()) << walk.name;
        EXPECT_TRUE(opener.tags.empty()) << walk.name;
    }
}

// The count, spacing and direct-entry rules: only enabled states change.
TEST_F(DesGIRCondSTest, BracingRulesTable) {
    using Enabled = std::vector<bool>;
    // Reads the enabled state of the five spacing boxes and checks on the way that each label
    // agrees with its box.
    auto spans = [](const DesGIRCondS& w) {
        Enabled v;
        for (int k = 0; k < 5; ++k) {
            v.push_back(w.txtSpan[k]->isEnabled());
            EXPECT_EQ(w.lblSpan[k]->isEnabled(), v.back()) << k;
        }
        return v;
    };
    const Enabled none{false, false, false, false, false};
    auto d = Open();  // count 3, unequal spacing
    EXPECT_EQ(spans(*d), (Enabled{true, true, true, false, false}));
    d->cmbKOB->setCurrentIndex(1);
    EXPECT_EQ(spans(*d), (Enabled{true, false, false, false, false}));
    EXPECT_EQ(d->txtSpan[2]->text().toStdString(), "3");  // a disabled box keeps its text
    d->cmbKOB->setCurrentIndex(0);
    EXPECT_EQ(spans(*d), none);
    EXPECT_FALSE(d->chkISYM->isEnabled());
    d->cmbKOB->setCurrentIndex(5);
    EXPECT_EQ(spans(*d), (Enabled{true, true, true, true, true}));
    EXPECT_TRUE(d->chkISYM->isEnabled());
    d->chkISYM->setChecked(true);
    EXPECT_EQ(spans(*d), none);
    // Count and tick are independent conditions. Count 0 disables the check box but leaves the
    // tick set, so equal spacing is still in force when a count is chosen again.
    d->cmbKOB->setCurrentIndex(0);  // ticked: all stay disabled, the tick stays though disabled
    EXPECT_EQ(spans(*d), none);
    EXPECT_FALSE(d->chkISYM->isEnabled());
    EXPECT_TRUE(d->chkISYM->isChecked());
    d->cmbKOB->setCurrentIndex(2);
    EXPECT_EQ(spans(*d), none);
    EXPECT_TRUE(d->chkISYM->isEnabled());
    d->chkISYM->setChecked(false);
    EXPECT_EQ(spans(*d), (Enabled{true, true, false, false, false}));
    // direct entry: C and Lb on, the whole bracing group off; back again
    d->chkKOB->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{d->txtC, d->txtLb, d->lblC, d->lblLb, d->lblLbm})
        EXPECT_TRUE(w->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{d->fraKob, d->cmbKOB, d->chkISYM, d->lblKob})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(spans(*d), none);
    // The count is changed while its list is disabled, so that clearing direct entry meets a count
    // of 0. Changing it afterwards would run the count rule, which disables the equal spacing box.
    d->cmbKOB->setCurrentIndex(0);
    d->chkKOB->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{d->txtC, d->txtLb, d->lblC, d->lblLb, d->lblLbm})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(d->cmbKOB->isEnabled());
    EXPECT_TRUE(d->chkISYM->isEnabled());  // also with count 0, until the count changes
    EXPECT_EQ(spans(*d), none);
    d->cmbKOB->setCurrentIndex(-1);  // no count: no spacing box
    EXPECT_EQ(spans(*d), none);
    // After all these changes the spacings are still those loaded, blanks included, which shows
    // that the rules touch enabled states and not texts.
    EXPECT_EQ(d->CurrentRow().spans, (std::array<std::string, 5>{" 1.5 ", "2", "3", "4", "5"}));
}

}  // namespace

}  // namespace DesGIRCondS_test

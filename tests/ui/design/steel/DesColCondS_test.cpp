/*
 * Tests the dialog that edits the section check parameters of one column. Its input comes by two
 * routes: texts in the DES_S section of the settings, and the member record and conditions in
 * TestSteel. Open writes the texts and then builds the dialog, so a test changes row, id or
 * TestSteel before calling it. OK checks the entries, writes the texts back, stores the grids in
 * the record and answers "X"; a refusal, a failed write or a cancel leaves texts and record alone.
 * Several table tests run SetUp and TearDown themselves around each case.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

#include "core/settings.h"
#include "platform/qt/flex_grid.h"
#include "steel_forms_fixture.h"
#include "ui/design/steel/DesColCondS.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesColCondS_test {

using namespace korvel;
using namespace korvel::test;
using korvel::platform::FlexGrid;
using steel::BlankCaseValue;

namespace {

std::string Key(const std::string& name) { return core::GetSettingIni("KORVELVer2", "DES_S", name, "<none>"); }

// The members are public because the lambdas of the case tables reach them through a
// DesColCondSTest reference, which C++ does not allow a derived test class to do with protected
// members.
class DesColCondSTest : public SteelFormTest {
public:
    void SetUp() override {
        SteelFormTest::SetUp();
        // The position in the list is the BUF number. 0 is the element number, 3 the F value, 5
        // the section, 6 to 10 and 11 to 15 the sizes of two sections, 21 the scallop radius, 22
        // the weld, 27 and 28 XL and YL, 29 the count, 30 the spacing rule, 31 to 35 the spacings,
        // 36 and 37 C and Lb. The odd blanks in " 250 " and " 5 " show which fields are trimmed.
        row = {"12",   "実行", "柱",   "2.4",  "区別", "H",   "300", "300", "10",   "15",   "13",   " 250 ", "250", "9",
               "14",   "13",   "a16",  "a17",  "a18",  "a19", "a20", "35",  "両端", "0.5",  "0.6",  "0.3",   "0.4", "3.5",
               "3.6",  "3",    "不等間隔", "1", "2",   "3",   "4",   " 5 ", "1.2",  "2.5",  "内部最大", "複曲率"};
        id = "1";
        bufnum = "40";
        TestSteel.SteelCond.SizeFor(3, 1);
        TestSteel.SteelCond.JFace = 1;
        // Two records make 1 the last valid member index, so the IDs 7 and 9 used further down lie
        // outside.
        TestSteel.SteelMembers.assign(2, steel::SteelMemberRec{});
        steel::SteelMemberRec& m = TestSteel.SteelMembers[1];
        m.SizeFor(3);
        // Case 2 is left unset on purpose: it must show as an empty cell, while the 0 of case 3
        // must show as "0".
        m.AxialCorr[1] = -10.5;
        m.AxialCorr[3] = 0;
        // Columns 7 and 9 of the forces are the moments at the i and j ends, the two rows of the
        // moment grid. Column 1 is not on show, and its 99 reveals a store that touches other
        // forces.
        m.Forces.At(1, 7) = 1.5;
        m.Forces.At(1, 9) = -2;
        m.Forces.At(2, 7) = 0.25;
        m.Forces.At(3, 9) = 4;
        m.Forces.At(1, 1) = 99;
        m.IsN = 1;
        m.IsMy = 1;
    }
    // BUFNUM is written as given and not taken from the row, so a test can make it disagree with
    // the number of texts.
    void WriteKeys() {
        core::SaveSettingIni("KORVELVer2", "DES_S", "ID", id);
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUFNUM", bufnum);
        for (std::size_t k = 0; k < row.size(); ++k)
            core::SaveSettingIni("KORVELVer2", "DES_S", "BUF" + std::to_string(k), row[k]);
    }
    // The keys go in first because the constructor reads them. Changes to row, id or bufnum after
    // this call do not reach the dialog.
    std::unique_ptr<DesColCondS> Open() {
        WriteKeys();
        return std::make_unique<DesColCondS>(opener, TestSteel);
    }
    std::vector<std::string> row;
    std::string id;
    std::string bufnum;
};

// Besides returning the state of the five spacing boxes, this checks on each call that every label
// is enabled or disabled together with its box.
std::vector<bool> SpansEnabled(const DesColCondS& d) {
    std::vector<bool> v;
    for (QLineEdit* box : d.txtSpan) v.push_back(box->isEnabled());
    for (int k = 0; k < 5; ++k) EXPECT_EQ(d.lblSpan[k]->isEnabled(), v[k]) << k;
    return v;
}
const std::vector<bool> kNone{false, false, false, false, false};

std::string Cell(const FlexGrid* g, int r, int c) { return g->TextMatrix(r, c).toStdString(); }

// Each case changes one input before the load and then looks at the controls. Loading must show no
// message and give no answer, even for texts that cannot be used.
TEST_F(DesColCondSTest, LoadTableOfRows) {
    struct Case {
        const char* name;
        std::function<void(DesColCondSTest&)> prepare;
        std::function<void(DesColCondS&)> check;
    };
    const std::vector<Case> cases{
        {"caption, texts and section", [](DesColCondSTest&) {},
         [](DesColCondS& d) {
             EXPECT_EQ(d.windowTitle().toStdString(), "柱の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 12)");
             EXPECT_EQ(d.cmbNN->count(), 9);
             EXPECT_EQ(d.cmbNN->itemText(1).toStdString(), "○形鋼管　　　");
             EXPECT_EQ(d.cmbNN->itemText(0).toStdString(), "Ｈ形鋼　(強軸)");
             EXPECT_EQ(d.cmbNN->currentIndex(), 0);
             EXPECT_EQ(d.cmbFCH->currentText().toStdString(), "2.4");
             EXPECT_EQ(d.Label8->text().toStdString(), "t/cm2");
             // BUF11 holds " 250 ", so section sizes are trimmed on load; the fifth spacing below
             // keeps its blanks.
             EXPECT_EQ(d.txtParam1[1]->text().toStdString(), "250");
             EXPECT_EQ(d.txtParam3[0]->text().toStdString(), "10");
             EXPECT_EQ(d.cmbKWELD->currentText().toStdString(), "両端");
             EXPECT_EQ(d.txtXA->text().toStdString(), "0.3");
             EXPECT_EQ(d.txtYL->text().toStdString(), "3.6");
             EXPECT_EQ(d.txtSpan[4]->text().toStdString(), " 5 ");
             EXPECT_TRUE(d.txtXA->isEnabled());
             EXPECT_EQ(d.MemberIndex, 1);
             EXPECT_EQ(d.BufValues.size(), 40u);
             // The dialog is not shown here, which would make isVisible false for everything.
             // isVisibleTo tells whether a control would appear along with the dialog.
             EXPECT_FALSE(d.Combo1->isVisibleTo(&d));
             EXPECT_FALSE(d.Label11[2]->isVisibleTo(&d));
             EXPECT_FALSE(d.txtParam1[1]->isVisibleTo(&d));
         }},
        {"grid headings and cells",  [](DesColCondSTest&) {},
         [](DesColCondS& d) {
             EXPECT_EQ(Cell(d.grdN, 0, 1), "荷重ｹｰｽ 01");
             EXPECT_EQ(Cell(d.grdMY, 0, 3), "荷重ｹｰｽ 03");
             EXPECT_EQ(Cell(d.grdN, 1, 0), "修正軸力(t)");
             EXPECT_EQ(Cell(d.grdMY, 1, 0), "ｉ 端直交ﾓｰﾒﾝﾄ(t･m)");
             EXPECT_EQ(Cell(d.grdMY, 2, 0), "ｊ 端直交ﾓｰﾒﾝﾄ(t･m)");
             EXPECT_EQ(d.grdN->Cols(), 4);
             EXPECT_EQ(d.grdMY->Rows(), 3);
             EXPECT_EQ(Cell(d.grdN, 1, 1), "-10.5");
             // The empty cell stands for a load case with no corrected axial force, which is not
             // the same as a force of 0.
             EXPECT_EQ(Cell(d.grdN, 1, 2), "");
             EXPECT_EQ(Cell(d.grdN, 1, 3), "0");
             EXPECT_EQ(Cell(d.grdMY, 1, 1), "1.5");
             EXPECT_EQ(Cell(d.grdMY, 2, 1), "-2");
             EXPECT_EQ(Cell(d.grdMY, 1, 2), "0.25");
             EXPECT_EQ(Cell(d.grdMY, 2, 2), "");
             EXPECT_EQ(Cell(d.grdMY, 2, 3), "4");
             EXPECT_EQ(d.grdN->Row(), 1);
             EXPECT_EQ(d.grdN->Col(), 1);
             // The moment grid starts on the j end row, not on its first one, so its edit box
             // opens with the -2 of case 1.
             EXPECT_EQ(d.grdMY->Row(), 2);
             EXPECT_EQ(d.grdMY->Col(), 1);
             EXPECT_TRUE(d.chkN->isChecked());
             EXPECT_TRUE(d.txtN->isVisibleTo(&d));
             // The edit box lies over the current cell. Cell positions count from the grid's
             // corner, so the grid's own position is added to compare them with the box.
             const QRect g = d.grdN->geometry();
             EXPECT_EQ(d.txtN->geometry(), QRect(g.left() + d.grdN->ColPos(1), g.top() + d.grdN->RowPos(1),
                                                 d.grdN->ColWidth(1), d.grdN->RowHeight(1)));
             EXPECT_EQ(d.txtN->text().toStdString(), "-10.5");
             const QRect m = d.grdMY->geometry();
             EXPECT_EQ(d.txtMY->geometry().topLeft(),
                       QPoint(m.left() + d.grdMY->ColPos(1), m.top() + d.grdMY->RowPos(2)));
             EXPECT_EQ(d.txtMY->text().toStdString(), "-2");
         }},
        {"BUF5 h", [](DesColCondSTest& t) { t.row[5] = "h"; }, [](DesColCondS& d) { EXPECT_EQ(d.cmbNN->currentIndex(), 0); }},
        {"BUF5 1", [](DesColCondSTest& t) { t.row[5] = "1"; }, [](DesColCondS& d) { EXPECT_EQ(d.cmbNN->currentIndex(), 0); }},
        {"BUF5 unknown", [](DesColCondSTest& t) { t.row[5] = "ZZ"; }, [](DesColCondS& d) { EXPECT_EQ(d.cmbNN->currentIndex(), 0); }},
        {"BUF5 empty", [](DesColCondSTest& t) { t.row[5] = ""; }, [](DesColCondS& d) { EXPECT_EQ(d.cmbNN->currentIndex(), 0); }},
        {"BUF5 HY", [](DesColCondSTest& t) { t.row[5] = "HY"; }, [](DesColCondS& d) { EXPECT_EQ(d.cmbNN->currentIndex(), 3); }},
        {"BUF5 ' pipe '", [](DesColCondSTest& t) { t.row[5] = " pipe "; }, [](DesColCondS& d) { EXPECT_EQ(d.cmbNN->currentIndex(), 1); }},
        {"BUF5 9", [](DesColCondSTest& t) { t.row[5] = "9"; }, [](DesColCondS& d) { EXPECT_EQ(d.cmbNN->currentIndex(), 8); }},
        {"count ' 3 ' unequal", [](DesColCondSTest& t) { t.row[29] = " 3 "; },
         [](DesColCondS& d) {
             // The count is read with its blanks dropped and is also the list index. With unequal
             // spacing, a count of 3 opens the first three boxes.
             EXPECT_EQ(d.cmbKOB->currentIndex(), 3);
             EXPECT_EQ(SpansEnabled(d), (std::vector<bool>{true, true, true, false, false}));
             EXPECT_TRUE(d.chkISYM->isEnabled());
             EXPECT_FALSE(d.chkISYM->isChecked());
             // C and Lb are loaded only for direct entry, so the 1.2 of BUF36 is not shown for a
             // count of 3.
             EXPECT_FALSE(d.txtC->isEnabled());
             EXPECT_EQ(d.txtC->text().toStdString(), "");
         }},
        {"count 3 equal", [](DesColCondSTest& t) { t.row[30] = "等間隔"; },
         [](DesColCondS& d) {
             EXPECT_TRUE(d.chkISYM->isChecked());
             // Equal spacing needs no single distances, so the boxes close whatever the count is.
             EXPECT_EQ(SpansEnabled(d), kNone);
         }},
        {"count 3 spacing 0", [](DesColCondSTest& t) { t.row[30] = "0"; },
         [](DesColCondS& d) { EXPECT_EQ(SpansEnabled(d), kNone); }},
        {"count 5", [](DesColCondSTest& t) { t.row[29] = "5"; },
         [](DesColCondS& d) { EXPECT_EQ(SpansEnabled(d), std::vector<bool>(5, true)); }},
        {"count 1", [](DesColCondSTest& t) { t.row[29] = "1"; },
         [](DesColCondS& d) { EXPECT_EQ(SpansEnabled(d), (std::vector<bool>{true, false, false, false, false})); }},
        {"direct 9", [](DesColCondSTest& t) { t.row[29] = "9"; t.row[36] = " 1.2 "; },
         [](DesColCondS& d) {
             // A count of 9 is the mark for direct entry. C keeps its blanks, the spacing boxes
             // are emptied although BUF31 to BUF35 hold texts, and the count list has no
             // selection.
             EXPECT_TRUE(d.chkKOB->isChecked());
             EXPECT_EQ(d.txtC->text().toStdString(), " 1.2 ");
             EXPECT_EQ(d.txtLb->text().toStdString(), "2.5");
             EXPECT_EQ(SpansEnabled(d), kNone);
             for (QLineEdit* box : d.txtSpan) EXPECT_TRUE(box->text().isEmpty());
             EXPECT_EQ(d.cmbKOB->currentIndex(), -1);
             for (QWidget* w : {static_cast<QWidget*>(d.txtC), static_cast<QWidget*>(d.txtLb),
                                static_cast<QWidget*>(d.lblC), static_cast<QWidget*>(d.lblLb),
                                static_cast<QWidget*>(d.lblLbm)})
                 EXPECT_TRUE(w->isEnabled());
             for (QWidget* w : {static_cast<QWidget*>(d.fraKob), static_cast<QWidget*>(d.cmbKOB),
                                static_cast<QWidget*>(d.chkISYM), static_cast<QWidget*>(d.lblKob)})
                 EXPECT_FALSE(w->isEnabled());
         }},
        {"count 0", [](DesColCondSTest& t) { t.row[29] = "0"; t.row[30] = "等間隔"; },
         [](DesColCondS& d) {
             // With a count of 0 the spacing texts and the equal spacing tick are still loaded;
             // the controls are only disabled.
             EXPECT_EQ(d.cmbKOB->currentIndex(), 0);
             EXPECT_EQ(SpansEnabled(d), kNone);
             EXPECT_FALSE(d.chkISYM->isEnabled());
             EXPECT_TRUE(d.chkISYM->isChecked());
             EXPECT_EQ(d.txtSpan[0]->text().toStdString(), "1");
         }},
        {"count 6", [](DesColCondSTest& t) { t.row[29] = "6"; },
         [](DesColCondS& d) {
             // The list runs from 0 to 5, so a 6 falls back to 0 and does not leave the list
             // without a selection.
             EXPECT_EQ(d.cmbKOB->currentIndex(), 0);
             EXPECT_EQ(SpansEnabled(d), kNone);
             EXPECT_FALSE(d.chkISYM->isEnabled());
             EXPECT_FALSE(d.chkISYM->isChecked());
         }},
        {"count empty", [](DesColCondSTest& t) { t.row[29] = ""; },
         [](DesColCondS& d) {
             EXPECT_EQ(d.cmbKOB->currentText().toStdString(), "0");
             EXPECT_FALSE(d.chkISYM->isEnabled());
         }},
        {"weld not listed", [](DesColCondSTest& t) { t.row[22] = "中央"; },
         [](DesColCondS& d) { EXPECT_EQ(d.cmbKWELD->currentIndex(), -1); }},
        {"JFace 0", [](DesColCondSTest&) { TestSteel.SteelCond.JFace = 0; },
         [](DesColCondS& d) {
             // JFace decides whether the XA and XB fields can be edited, but their texts are
             // loaded either way.
             EXPECT_FALSE(d.txtXA->isEnabled());
             EXPECT_FALSE(d.lblXBm->isEnabled());
             EXPECT_EQ(d.txtXB->text().toStdString(), "0.4");
         }},
        {"IsN 0", [](DesColCondSTest&) { TestSteel.SteelMembers[1].IsN = 0; },
         [](DesColCondS& d) {
             EXPECT_FALSE(d.chkN->isChecked());
             EXPECT_FALSE(d.grdN->isEnabled());
             // A switched-off grid hides its edit box, which would otherwise still take input over
             // a disabled cell.
             EXPECT_FALSE(d.txtN->isVisibleTo(&d));
             EXPECT_TRUE(d.grdMY->isEnabled());
         }},
        {"IsMy 0", [](DesColCondSTest&) { TestSteel.SteelMembers[1].IsMy = 0; },
         [](DesColCondS& d) {
             EXPECT_FALSE(d.chkMY->isChecked());
             EXPECT_FALSE(d.txtMY->isEnabled());
             EXPECT_EQ(Cell(d.grdMY, 1, 1), "1.5");
         }},
        {"member outside", [](DesColCondSTest& t) { t.id = "7"; },
         [](DesColCondS& d) {
             // An index with no record behind it is kept as it is, but the grids stay empty and
             // both switches come up ticked.
             EXPECT_EQ(d.MemberIndex, 7);
             EXPECT_EQ(Cell(d.grdN, 1, 1), "");
             EXPECT_EQ(Cell(d.grdMY, 2, 3), "");
             EXPECT_TRUE(d.chkN->isChecked());
             EXPECT_TRUE(d.chkMY->isChecked());
         }},
        {"ID 1.5 and BUFNUM 99", [](DesColCondSTest& t) { t.id = " 1.5abc"; t.bufnum = "99"; },
         [](DesColCondS& d) {
             // The ID is read as the leading number 1.5 and rounded to 2. A BUFNUM of 99 is cut
             // down to the 40 texts a row can have.
             EXPECT_EQ(d.MemberIndex, 2);
             EXPECT_EQ(d.BufValues.size(), 40u);
         }},
        {"ID text, BUFNUM 5", [](DesColCondSTest& t) { t.id = "abc"; t.bufnum = "5"; },
         [](DesColCondS& d) {
             EXPECT_EQ(d.MemberIndex, 0);
             // Five values cover BUF0 to BUF4, so every field from the section onwards has to load
             // as empty without reading past the end.
             EXPECT_EQ(d.BufValues.size(), 5u);
             EXPECT_EQ(d.txtParam1[0]->text().toStdString(), "");
             EXPECT_EQ(d.cmbKOB->currentIndex(), 0);
         }},
        {"BUFNUM -3 and 1E999", [](DesColCondSTest& t) { t.bufnum = "-3"; t.id = "1E999"; },
         [](DesColCondS& d) {
             // A negative count gives no values at all, and an ID too large for a number counts as
             // 0. The caption then has no element number to show.
             EXPECT_EQ(d.BufValues.size(), 0u);
             EXPECT_EQ(d.MemberIndex, 0);
             EXPECT_EQ(d.windowTitle().toStdString(), "柱の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 )");
         }},
        {"SI units", [](DesColCondSTest& t) { TestSteel.Model.OutputUnits = 1; t.row[3] = " 237 "; },
         [](DesColCondS& d) {
             EXPECT_EQ(d.Label8->text().toStdString(), "N/mm2");
             EXPECT_EQ(d.cmbFCH->count(), 9);
             EXPECT_EQ(d.cmbFCH->itemText(8).toStdString(), "400");
             // 237 is not in the SI list but still shows, because the F list takes free text; the
             // blanks around it are dropped.
             EXPECT_EQ(d.cmbFCH->currentText().toStdString(), "237");
             EXPECT_EQ(Cell(d.grdN, 1, 0), "修正軸力(kN)");
             EXPECT_EQ(Cell(d.grdMY, 1, 0), "ｉ 端直交ﾓｰﾒﾝﾄ(kN･m)");
             EXPECT_EQ(Cell(d.grdMY, 2, 0), "ｊ 端直交ﾓｰﾒﾝﾄ(kN･m)");
         }},
        {"NLoad 0", [](DesColCondSTest&) { TestSteel.SteelCond.SizeFor(0, 0); },
         [](DesColCondS& d) {
             // Without load cases only the heading column is left, so there is no cell for the
             // edit box to lie over.
             EXPECT_EQ(d.grdN->Cols(), 1);
             EXPECT_FALSE(d.txtN->isVisibleTo(&d));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Called by hand so that row, id and TestSteel start fresh for each case, in addition to
        // the call the test framework makes before the body.
        SetUp();
        k.prepare(*this);
        auto d = Open();
        k.check(*d);
        EXPECT_TRUE(port.messages.empty());
        EXPECT_TRUE(opener.tags.empty());
        TearDown();
    }
}

// Six load cases still fit without a horizontal bar, and the seventh brings it in. The Qt policy
// is checked as well, since the grid's own setting alone would not prove that the bar can appear.
TEST_F(DesColCondSTest, ScrollBarsBothFromSevenLoadCases) {
    for (int nLoad : {1, 6, 7, 12}) {
        SCOPED_TRACE(nLoad);
        TestSteel.SteelCond.SizeFor(nLoad, 1);
        // The record must grow together with the conditions, because the grids read one value per
        // load case from it.
        TestSteel.SteelMembers[1].SizeFor(nLoad);
        auto d = Open();
        const int expected = nLoad >= 7 ? FlexGrid::ScrollBarsBoth : FlexGrid::ScrollBarsVertical;
        EXPECT_EQ(d->grdN->ScrollBars(), expected);
        EXPECT_EQ(d->grdMY->ScrollBars(), expected);
        EXPECT_EQ(d->grdN->horizontalScrollBarPolicy(),
                  nLoad >= 7 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

// Only the keys listed are compared, so a case names just those it is about. A null record
// function skips the check of the member.
struct OkCase {
    const char* name;
    std::function<void(DesColCondSTest&)> prepare;  // before the load
    std::function<void(DesColCondS&)> edit;
    std::map<int, std::string> keys;  // BUF index -> text written
    std::function<void(const steel::SteelMemberRec&)> record;
};

// The first case shows what OK changes even without an edit: BUF4 becomes "なし", BUF11 loses its
// blanks, and BUF36 and BUF37 are emptied because the bracing is not typed directly.
TEST_F(DesColCondSTest, OkTableOfEdits) {
    auto none = [](DesColCondSTest&) {};
    auto nothing = [](DesColCondS&) {};
    const std::vector<OkCase> cases{
        {"nothing changed", none, nothing,
         {{0, "12"}, {1, "実行"}, {3, "2.4"}, {4, "なし"}, {5, "H"}, {6, "300"}, {10, "13"}, {11, "250"},
          {16, "a16"}, {21, "35"}, {22, "両端"}, {23, "0.5"}, {25, "0.3"}, {28, "3.6"}, {29, "3"},
          {30, "不等間隔"}, {35, " 5 "}, {36, ""}, {37, ""}, {38, "内部最大"}, {39, "複曲率"}},
         [](const steel::SteelMemberRec& m) {
             EXPECT_EQ(m.AxialCorr[1], -10.5);
             // The cell that loaded empty goes back as the blank mark and not as 0, so a pass
             // through the dialog does not invent a correction of zero.
             EXPECT_EQ(m.AxialCorr[2], BlankCaseValue);
             EXPECT_EQ(m.AxialCorr[3], 0);
             EXPECT_EQ(m.Forces.At(1, 7), 1.5);
             EXPECT_EQ(m.Forces.At(2, 9), 0);  // an empty moment cell gives 0
             EXPECT_EQ(m.Forces.At(1, 1), 99);
             EXPECT_EQ(m.IsN, 1);
             EXPECT_EQ(m.IsMy, 1);
         }},
        // The H's 10 and 15 left in the pipe's boxes make no pipe (the run
        // refuses it, and so does OK): the pipe's own sizes are typed.
        {"pipe after H",
         none,
         [](DesColCondS& d) {
             // The index is the box and then the section: Param(2, 0) is written to BUF8 and
             // Param(3, 0) to BUF9. The three boxes a pipe does not use go out empty, while the
             // second section in BUF11 to BUF15 is kept.
             d.cmbNN->setCurrentIndex(1);
             d.Param(2, 0)->setText("216.3");
             d.Param(3, 0)->setText("8.2");
         },
         {{5, "PIPE"}, {6, ""}, {7, ""}, {8, "216.3"}, {9, "8.2"}, {10, ""}, {11, "250"}, {15, "13"}}, nullptr},
        {"no section selected", [](DesColCondSTest& t) { t.row[5] = "yh"; },
         [](DesColCondS& d) { d.cmbNN->setCurrentIndex(-1); }, {{5, "yh"}}, nullptr},
        {"no weld selected", none, [](DesColCondS& d) { d.cmbKWELD->setCurrentIndex(-1); }, {{22, ""}}, nullptr},
        // Direct bracing needs its C and Lb typed (left at 0 the run refuses it, and so does OK).
        {"direct C and Lb",
         none,
         [](DesColCondS& d) {
             d.chkKOB->setChecked(true);
             d.txtC->setText("1.75");
             d.txtLb->setText("3");
         },
         {{29, "9"}},
         nullptr},
        {"equal spacing, F typed", none,
         [](DesColCondS& d) {
             // The typed F and XL lose their blanks on the way out, but the scallop radius is
             // written as " 40 ".
             d.chkISYM->setChecked(true);
             d.cmbFCH->setEditText(" 3.25 ");
             d.txtSCARAP->setText(" 40 ");
             d.txtXL->setText(" 4 ");
         },
         {{30, "等間隔"}, {3, "3.25"}, {21, " 40 "}, {27, "4"}}, nullptr},
        {"axial blanks, zero, number", none,
         [](DesColCondS& d) {
             // A cell of blanks only counts as empty. " -3.5E1 " shows that blanks around a number
             // and an exponent are both accepted, giving -35.
             d.grdN->setTextMatrix(1, 1, "   ");
             d.grdN->setTextMatrix(1, 2, "0");
             d.grdN->setTextMatrix(1, 3, " -3.5E1 ");
             d.grdMY->setTextMatrix(1, 1, "");
         },
         {},
         [](const steel::SteelMemberRec& m) {
             EXPECT_EQ(m.AxialCorr[1], BlankCaseValue);
             EXPECT_EQ(m.AxialCorr[2], 0);
             EXPECT_EQ(m.AxialCorr[3], -35);
             EXPECT_EQ(m.Forces.At(1, 7), 0);
         }},
        {"switched-off grids store leading numbers", none,
         [](DesColCondS& d) {
             // With its switch off a grid is not checked but still stored, each cell by its
             // leading number: "12t" gives 12, "abc" gives 0 and "1,5" stops at the comma and
             // gives 1.
             d.chkN->setChecked(false);
             d.chkMY->setChecked(false);
             d.grdN->setTextMatrix(1, 1, "12t");
             d.grdN->setTextMatrix(1, 2, "abc");
             d.grdN->setTextMatrix(1, 3, "1,5");
             d.grdMY->setTextMatrix(2, 1, "x");
         },
         {},
         [](const steel::SteelMemberRec& m) {
             EXPECT_EQ(m.AxialCorr[1], 12);
             EXPECT_EQ(m.AxialCorr[2], 0);
             EXPECT_EQ(m.AxialCorr[3], 1);
             EXPECT_EQ(m.Forces.At(1, 9), 0);
             EXPECT_EQ(m.IsN, 0);
             EXPECT_EQ(m.IsMy, 0);
         }},
        {"no load case", [](DesColCondSTest&) { TestSteel.SteelCond.SizeFor(0, 0); }, nothing, {{5, "H"}},
         [](const steel::SteelMemberRec& m) {
             // With no grid column there is nothing to store, so the old value of case 1 must
             // survive and not be cleared.
             EXPECT_EQ(m.AxialCorr[1], -10.5);
             EXPECT_EQ(m.IsN, 1);
         }},
        {"no load case, switches off", [](DesColCondSTest&) { TestSteel.SteelCond.SizeFor(0, 0); },
         [](DesColCondS& d) {
             d.chkN->setChecked(false);
             d.chkMY->setChecked(false);
         },
         {}, [](const steel::SteelMemberRec& m) {
             // The two switches belong to the member and not to a load case, so they are stored
             // even when there is none.
             EXPECT_EQ(m.IsN, 0);
             EXPECT_EQ(m.IsMy, 0);
         }},
        {"member outside", [](DesColCondSTest& t) { t.id = "9"; },
         [](DesColCondS& d) { d.grdN->setTextMatrix(1, 1, "5"); }, {{4, "なし"}},
         [](const steel::SteelMemberRec& m) {
             // The 5 typed for a member that does not exist must not land in the record of another
             // one. The keys are still written.
             EXPECT_EQ(m.AxialCorr[1], -10.5);
             EXPECT_EQ(m.IsN, 1);
         }},
    };
    for (const OkCase& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        k.prepare(*this);
        auto d = Open();
        d->show();
        k.edit(*d);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        // The text after << is evaluated only when the check fails, that is when a message exists,
        // so front() is not called on an empty list.
        EXPECT_TRUE(port.messages.empty()) << port.messages.front().text;
        EXPECT_EQ(opener.tags, std::vector<std::string>{"X"});
        EXPECT_FALSE(d->isVisible());
        for (const auto& [index, text] : k.keys) EXPECT_EQ(Key("BUF" + std::to_string(index)), text) << index;
        // ID and BUFNUM must stay exactly as given, since they tell which member and how many
        // texts the row has.
        EXPECT_EQ(Key("ID"), id);
        EXPECT_EQ(Key("BUFNUM"), bufnum);
        if (k.record) k.record(TestSteel.SteelMembers[1]);
        TearDown();
    }
}

// Text that a switched-off grid would cut to its leading number is refused here, as is a number
// too large for a double. A refusal must stop before any key or force is stored.
TEST_F(DesColCondSTest, BadCellOfASwitchedOnGridRefusesOk) {
    struct Case {
        int grid;  // 0 axial, 1 moment
        int row;
        int col;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {0, 1, 2, "12t", "修正軸力の入力が正しくありません！！！"},
        {0, 1, 3, "1,5", "修正軸力の入力が正しくありません！！！"},
        {1, 2, 3, "abc", "直交方向曲げモーメントの入力が正しくありません！！！"},
        {1, 1, 1, "1E999", "直交方向曲げモーメントの入力が正しくありません！！！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        SetUp();
        auto d = Open();
        d->show();
        FlexGrid* grid = k.grid ? d->grdMY : d->grdN;
        grid->setTextMatrix(k.row, k.col, k.text);
        port.Queue(ui::Answer::Ok);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, k.message);
        EXPECT_EQ(port.messages[0].title, "柱の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 12)");
        // The refused cell becomes the current one, so the user is taken to the entry that needs
        // correcting.
        EXPECT_EQ(grid->Row(), k.row);
        EXPECT_EQ(grid->Col(), k.col);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(opener.tags.empty());
        // A good key to watch: a successful OK turns it into "なし" whatever the user edits, so the
        // old text proves that no keys went out.
        EXPECT_EQ(Key("BUF4"), "区別");
        EXPECT_EQ(TestSteel.SteelMembers[1].AxialCorr[1], -10.5);
        TearDown();
    }
}

// The entries here are proper numbers that make no sense for the calculation. The messages name
// the values tested: a pipe left with the H's tw of 10 and tf of 15 would have twice its wall, 30,
// against a diameter of 10.
TEST_F(DesColCondSTest, OkRefusesWhatTheRunRefusesWithItsMessage) {
    struct Case {
        const char* what;
        std::function<void(DesColCondS&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"scallop -5", [](DesColCondS& d) { d.txtSCARAP->setText("-5"); }, "Ｈ形鋼のスカ-ラップ半径が負です.\nSCARAP = -5"},
        {"in-plane length -1", [](DesColCondS& d) { d.txtXL->setText("-1"); }, "構面内座屈長さが負です.\nXL = -1"},
        {"section 0x0x0x0",
         [](DesColCondS& d) {
             // Both sections are cleared, all five sizes of each, and the message then reports the
             // values of the first one.
             for (int p = 0; p < 2; ++p)
                 for (int k = 0; k < 5; ++k) d.Param(k, p)->setText("0");
         },
         "フランジ厚ほかが不正です.\n2*XD(1) = 0  NA(1) = 0"},
        {"direct C 5",
         [](DesColCondS& d) {
             d.chkKOB->setChecked(true);
             d.txtC->setText("5");
         },
         "直接入力Ｃが不正です.\nCCC = 5"},
        {"direct C left 0", [](DesColCondS& d) { d.chkKOB->setChecked(true); }, "直接入力Ｃが不正です.\nCCC = 0"},
        {"pipe keeping the H's sizes", [](DesColCondS& d) { d.cmbNN->setCurrentIndex(1); },
         "板厚ほかが不正です.\n2*XD(1) = 30  XC(1) = 10"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        auto d = Open();
        d->show();
        k.edit(*d);
        port.Queue(ui::Answer::Ok);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, k.message);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(opener.tags.empty());
        // The -5 of the first case must not replace the loaded 35; the other cases confirm that
        // the key stays as it was.
        EXPECT_EQ(Key("BUF21"), "35");
        TearDown();
    }
    // Lb = 0 is refused only with the bracing typed directly, as in the run.
    SetUp();
    // The loop ended with TearDown, so this part sets up once more. The framework's own TearDown
    // after the body closes it.
    auto d = Open();
    d->show();
    d->txtLb->setText("0");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(opener.tags, std::vector<std::string>{"X"});
}

TEST_F(DesColCondSTest, FailedSettingsWriteKeepsTheDialogOpen) {
    auto d = Open();
    d->show();
    d->grdN->setTextMatrix(1, 1, "7");
    // Armed only after Open, which writes the settings itself and would otherwise use up the
    // failure before OK is clicked.
    textfile::testing::FailNextWrites(1);
    port.Queue(ui::Answer::Ok);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    // Takes back a failure that was not used, so it cannot hit a later test.
    textfile::testing::FailNextWrites(0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "設定ファイルを保存できませんでした\n" + core::SettingsFolder + "Setting.Ini");
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(opener.tags.empty());
    // The 7 typed into the grid must not reach the record when the keys could not be saved, or the
    // two would disagree.
    EXPECT_EQ(TestSteel.SteelMembers[1].AxialCorr[1], -10.5);
    EXPECT_EQ(Key("BUF4"), "区別");
}

// Unlike the condition dialog, leaving this one gives the opener no answer at all, whichever way
// it is closed.
TEST_F(DesColCondSTest, CancelEscAndCloseBoxWriteNothing) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        SetUp();
        auto d = Open();
        // Read after Open, since Open itself writes the file; the comparison at the end then
        // covers only what the dialog did.
        const std::string before = ReadBytes(m_dir / "Setting.Ini");
        d->show();
        QApplication::setActiveWindow(d.get());
        d->chkN->setChecked(false);
        d->txtXL->setText("9");
        if (how == 0) {
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        } else if (how == 1) {
            d->txtXL->setFocus();
            QTest::keyClick(d->txtXL, Qt::Key_Escape);
            EXPECT_TRUE(d->isVisible());  // Esc closes nothing
            d->close();
        } else {
            d->close();
        }
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(opener.tags.empty());
        EXPECT_EQ(ReadBytes(m_dir / "Setting.Ini"), before);
        EXPECT_EQ(TestSteel.SteelMembers[1].IsN, 1);
        TearDown();
    }
}

TEST_F(DesColCondSTest, SectionLayoutOverTheNineTypes) {
    struct Case {
        int index;
        const char* prefix;
        std::array<const char*, 5> headings;
        std::array<bool, 5> boxes;
        // Separator c stands between boxes c and c + 1. A pipe shows only boxes 2 and 3, which
        // leaves it the single separator 2.
        std::array<bool, 4> separators;
    };
    const Case cases[] = {
        {0, "H-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {1, "PIPE-", {"", "", "D(mm)", "t(mm)", ""}, {0, 0, 1, 1, 0}, {0, 0, 1, 0}},
        {2, "BOX-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {3, "YH-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {4, "YBOX-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {5, "MIZO-", {"H(mm)", "B(mm)", "t1(mm)", "t2(mm)", "r1(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {6, "YMIZO-", {"H(mm)", "B(mm)", "t1(mm)", "t2(mm)", "r1(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {7, "YAMA-", {"H(mm)", "B(mm)", "t(mm)", "r1(mm)", "r2(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {8, "YYAMA-", {"H(mm)", "B(mm)", "t(mm)", "r1(mm)", "r2(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    };
    // One dialog runs through all nine types, so the texts checked at the end of each round have
    // also survived the types before it.
    auto d = Open();
    d->show();
    const std::array<QLabel*, 5> headings{d->lblParal1, d->lblParal2, d->lblParal3, d->lblParal4, d->lblParal5};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        d->cmbNN->setCurrentIndex(k.index);
        EXPECT_EQ(d->lblType[0]->text().toStdString(), k.prefix);
        EXPECT_EQ(d->lblType[1]->text().toStdString(), k.prefix);
        EXPECT_TRUE(d->lblType[0]->isVisible());
        // Only the first section is on show. The labels, boxes and separators of the second follow
        // the type but stay hidden.
        EXPECT_FALSE(d->lblType[1]->isVisible());
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(headings[c]->text().toStdString(), k.headings[c]) << c;
            EXPECT_EQ(d->Param(c, 0)->isVisible(), k.boxes[c]) << c;
            EXPECT_FALSE(d->Param(c, 1)->isVisible());
        }
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(d->Separator(c, 0)->isVisible(), k.separators[c]) << c;
            EXPECT_FALSE(d->Separator(c, 1)->isVisible());
        }
        // Hidden boxes keep their texts.
        EXPECT_EQ(d->txtParam1[0]->text().toStdString(), "300");
        EXPECT_EQ(d->txtParam5[0]->text().toStdString(), "13");
    }
    // With no type selected the prefix goes, and the layout returns to the H headings with its
    // boxes visible.
    d->cmbNN->setCurrentIndex(-1);
    EXPECT_EQ(d->lblType[0]->text().toStdString(), "");
    EXPECT_EQ(d->lblParal1->text().toStdString(), "H(mm)");
    EXPECT_TRUE(d->txtParam1[0]->isVisible());
}

// Three controls decide which spacing boxes are open: direct entry closes them all, equal spacing
// closes them all, and otherwise the count opens that many from the left.
TEST_F(DesColCondSTest, BracingSwitchesKeepTheSpacingRule) {
    auto d = Open();  // count 3, unequal spacing
    d->show();
    EXPECT_EQ(SpansEnabled(*d), (std::vector<bool>{true, true, true, false, false}));
    d->chkISYM->setChecked(true);
    EXPECT_EQ(SpansEnabled(*d), kNone);
    d->chkISYM->setChecked(false);
    EXPECT_EQ(SpansEnabled(*d), (std::vector<bool>{true, true, true, false, false}));
    d->cmbKOB->setCurrentIndex(5);
    d->chkKOB->setChecked(true);
    EXPECT_EQ(SpansEnabled(*d), kNone);
    EXPECT_TRUE(d->txtC->isEnabled());
    EXPECT_TRUE(d->lblLbm->isEnabled());
    EXPECT_FALSE(d->fraKob->isEnabled());
    EXPECT_FALSE(d->chkISYM->isEnabled());
    // Switching to direct entry by hand keeps the typed spacings, while loading a row with a count
    // of 9 empties them.
    EXPECT_EQ(d->txtSpan[4]->text().toStdString(), " 5 ");
    d->chkKOB->setChecked(false);
    // Equal spacing was unticked before, so the count of 5 chosen earlier takes effect again and
    // opens all five boxes.
    EXPECT_EQ(SpansEnabled(*d), std::vector<bool>(5, true));
    EXPECT_FALSE(d->txtC->isEnabled());
    // The count rule: a count of 0 disables equal spacing, keeping its tick.
    d->chkISYM->setChecked(true);
    d->cmbKOB->setCurrentIndex(0);
    EXPECT_FALSE(d->chkISYM->isEnabled());
    EXPECT_TRUE(d->chkISYM->isChecked());
    d->chkISYM->setChecked(false);
    EXPECT_EQ(SpansEnabled(*d), kNone);
    d->cmbKOB->setCurrentIndex(2);
    EXPECT_TRUE(d->chkISYM->isEnabled());
    EXPECT_EQ(SpansEnabled(*d), (std::vector<bool>{true, true, false, false, false}));
    // Unticking direct entry enables equal spacing even with count 0.
    d->cmbKOB->setCurrentIndex(0);
    d->chkKOB->setChecked(true);
    d->chkKOB->setChecked(false);
    EXPECT_TRUE(d->chkISYM->isEnabled());
    EXPECT_EQ(SpansEnabled(*d), kNone);
}

TEST_F(DesColCondSTest, DirectRowSwitchedToSmallBeamsHasNoCount) {
    row[29] = "9";
    auto d = Open();
    d->chkKOB->setChecked(false);
    // The row was loaded without a count, and unticking direct entry does not choose one. The
    // spacing rule therefore has to take the list index -1 as no open box.
    EXPECT_EQ(d->cmbKOB->currentIndex(), -1);
    EXPECT_EQ(SpansEnabled(*d), kNone);
    // The rule runs again on a change of the tick, whichever way it goes, and must still hold
    // without a count.
    d->chkISYM->setChecked(!d->chkISYM->isChecked());
    EXPECT_EQ(SpansEnabled(*d), kNone);
}

// Enter goes to the next field that can be used and passes over disabled and hidden ones: without
// faces YL leads past XA and XB to F, and with a count of 3 the third spacing leads to OK.
TEST_F(DesColCondSTest, EnterMovesThroughTheFieldsInTabOrder) {
    struct Case {
        const char* name;
        std::function<void(DesColCondSTest&)> prepare;
        std::function<QWidget*(DesColCondS&)> from;
        std::function<QWidget*(DesColCondS&)> to;
    };
    auto none = [](DesColCondSTest&) {};
    const std::vector<Case> cases{
        {"XL to YL", none, [](DesColCondS& d) { return d.txtXL; }, [](DesColCondS& d) { return d.txtYL; }},
        {"YL to XA", none, [](DesColCondS& d) { return d.txtYL; }, [](DesColCondS& d) { return d.txtXA; }},
        {"YL to F without faces", [](DesColCondSTest&) { TestSteel.SteelCond.JFace = 0; },
         [](DesColCondS& d) { return d.txtYL; }, [](DesColCondS& d) { return d.cmbFCH; }},
        {"C to Lb", [](DesColCondSTest& t) { t.row[29] = "9"; }, [](DesColCondS& d) { return d.txtC; },
         [](DesColCondS& d) { return d.txtLb; }},
        {"third spacing to OK", none, [](DesColCondS& d) { return d.txtSpan[2]; },
         [](DesColCondS& d) { return d.cmdOK; }},
        {"last H box to XL", none, [](DesColCondS& d) { return d.txtParam5[0]; },
         [](DesColCondS& d) { return d.txtXL; }},
        {"pipe t to XL", [](DesColCondSTest& t) { t.row[5] = "PIPE"; }, [](DesColCondS& d) { return d.txtParam4[0]; },
         [](DesColCondS& d) { return d.txtXL; }},
        {"section list to first box", none, [](DesColCondS& d) { return d.cmbNN; },
         [](DesColCondS& d) { return d.txtParam1[0]; }},
        {"F list to axial switch", none, [](DesColCondS& d) { return d.cmbFCH; }, [](DesColCondS& d) { return d.chkN; }},
        {"count list to equal spacing", none, [](DesColCondS& d) { return d.cmbKOB; },
         [](DesColCondS& d) { return d.chkISYM; }},
        {"weld list to scallop", none, [](DesColCondS& d) { return d.cmbKWELD; },
         [](DesColCondS& d) { return d.txtSCARAP; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        k.prepare(*this);
        auto d = Open();
        d->show();
        // Focus and key presses need an active window; without it focusWidget could not tell where
        // Enter went.
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        QWidget* from = k.from(*d);
        from->setFocus();
        // Only an edit box has a text to compare, so a list leaves this empty and the check after
        // the key press is skipped for it.
        const QString before = qobject_cast<QLineEdit*>(from) ? qobject_cast<QLineEdit*>(from)->text() : QString();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), k.to(*d)) << (QApplication::focusWidget()
                                                                 ? QApplication::focusWidget()->objectName().toStdString()
                                                                 : "none");
        if (auto* box = qobject_cast<QLineEdit*>(from)) {
            EXPECT_EQ(box->text(), before);
        }
        // Enter must only move on. It must not press OK, even when the focus arrives there.
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(opener.tags.empty());
        TearDown();
    }
}

TEST_F(DesColCondSTest, GridSwitchesKeepTheCellsAndPutTheBoxOverTheFirstCell) {
    auto d = Open();
    d->show();
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    // Moved away from column 1 so that the return to the first cell, checked after the switch
    // comes back on, is a real change.
    d->grdMY->setCol(3);
    d->chkMY->setChecked(false);
    EXPECT_FALSE(d->grdMY->isEnabled());
    EXPECT_FALSE(d->txtMY->isVisible());
    EXPECT_FALSE(d->txtMY->isEnabled());
    EXPECT_EQ(Cell(d->grdMY, 1, 1), "1.5");
    d->chkMY->setChecked(true);
    EXPECT_TRUE(d->grdMY->isEnabled());
    EXPECT_TRUE(d->txtMY->isVisible());
    // The grid first loads on row 2, but switching it on leads to row 1, column 1. The box follows
    // with its text selected and takes the focus, so typing replaces the 1.5 at once.
    EXPECT_EQ(d->grdMY->Row(), 1);
    EXPECT_EQ(d->grdMY->Col(), 1);
    EXPECT_EQ(d->txtMY->text().toStdString(), "1.5");
    EXPECT_EQ(d->txtMY->selectedText().toStdString(), "1.5");
    const QRect g = d->grdMY->geometry();
    EXPECT_EQ(d->txtMY->geometry().topLeft(), QPoint(g.left() + d->grdMY->ColPos(1), g.top() + d->grdMY->RowPos(1)));
    EXPECT_EQ(QApplication::focusWidget(), d->txtMY);
}

TEST_F(DesColCondSTest, BoxReachedByTabOrEnterSelectsItsWholeText) {
    auto d = Open();
    d->show();
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->txtSpan[0]->setFocus();
    // Enter on the first spacing moves to the second, whose whole text is then selected.
    QTest::keyClick(d->txtSpan[0], Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->txtSpan[1]);
    EXPECT_EQ(d->txtSpan[1]->selectedText().toStdString(), "2");
    // The key replaces the selected "2"; without the selection the box would end up holding both
    // digits.
    QTest::keyClick(d->txtSpan[1], Qt::Key_7);
    EXPECT_EQ(d->txtSpan[1]->text().toStdString(), "7");
}

// Letters in a length are passed on to the settings as typed, whereas a negative number there is
// refused.
TEST_F(DesColCondSTest, LettersAreTakenAsTypedAndOkPassesThem) {
    auto d = Open();
    d->show();
    QApplication::setActiveWindow(d.get());
    d->txtXL->setFocus();
    d->txtXL->clear();
    QTest::keyClicks(d->txtXL, "abc");
    // Entering the box selects the -10.5 it holds, so the single key leaves "7" and is not added
    // to the old number.
    d->txtN->setFocus();
    QTest::keyClicks(d->txtN, "7");
    EXPECT_EQ(Cell(d->grdN, 1, 1), "7");  // the box writes through to its cell
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(Key("BUF27"), "abc");
    // The value went from the edit box to the cell and from there to the record, with no step by
    // the user between typing and OK.
    EXPECT_EQ(TestSteel.SteelMembers[1].AxialCorr[1], 7);
}

}  // namespace

}  // namespace DesColCondS_test

// The RC design conditions step: what it shows for stored conditions, how its
// controls follow each other, the substitutes of its commit and the DSN.RC2
// it writes.
#include "ui/design/rc/DesCndnRC.h"

#include <QImage>

#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "core/paths.h"
#include "rc_forms_fixture.h"
#include "ui/design/rc/DesLdCRC.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesCndnRC_test {

using namespace rcforms;
using korvel::design::rc::forms::DesCndnRC;
using korvel::design::rc::forms::DesLdCRC;
namespace rc = korvel::design::rc;

namespace {

class DesCndnRCTest : public RcFormTest {
protected:
    // A DSN.RC2 of the defaults changed by the edit.
    void StoreConditions(const std::function<void(rc::RcCondRec&)>& edit)
    {
        TestRc.RcCond = rc::RcCondRec{};
        rc::SetDefaultLoadCaseRC(TestRc.RcCond, core::CurrentModel.LoadCaseCount);
        rc::SetDefaultCommonConditionRC(TestRc.RcCond);
        TestRc.RcCond.NEND = 3;
        edit(TestRc.RcCond);
        rc::WriteRcConditionFile(TestRc.RcCond);
        TestRc.RcCond = rc::RcCondRec{};
        TestRc.RcCond.NEND = 3;
    }
    static std::vector<QWidget*> ShearControls(DesCndnRC& d)
    {
        return {d.cmbShearAlpha, d.lblShearAlpha, d.txtShearN, d.lblShearN, d.txtMatExtra, d.lblMatExtra,
                d.cmbMechanismType, d.lblMechanismType, d.chkIsConsiderMultiMain, d.lblIsConsiderMultiMain,
                d.cmbAdditionalNormalForceType, d.lblAdditionalNormalForceType, d.txtAdditionNormalForceMagnify,
                d.lblAdditionNormalForceMagnify, d.cmbMatSlab, d.lblMatSlab, d.cmbDiaSlab, d.lblDiaSlab,
                d.cmbNSlab, d.lblNSlab};
    }
    // The enabled state of the shear controls as a text of 0 and 1 in the
    // order of ShearControls: alpha 2, n and factor 4, ultimate moment 8, slab 6.
    static std::string EnabledSet(DesCndnRC& d)
    {
        std::string s;
        for (QWidget* w : ShearControls(d)) s += w->isEnabled() ? '1' : '0';
        return s;
    }
    static std::string Enabled(bool alpha, bool n, bool ultimate, bool slab)
    {
        return std::string(2, alpha ? '1' : '0') + std::string(4, n ? '1' : '0') +
               std::string(8, ultimate ? '1' : '0') + std::string(6, slab ? '1' : '0');
    }
    static void SetBox(QLineEdit* box, const char* text) { box->setText(QString::fromUtf8(text)); }
    static void SetList(QComboBox* list, const char* text) { list->setEditText(QString::fromUtf8(text)); }
};

// The conditions are those of the design on show: a window layer's model
// that a click in the UNIT form left in SI units, not saved, neither
// switches the dialog nor its defaults.
TEST_F(DesCndnRCTest, TheDesignsUnitsNotTheWindowLayersChooseTheDefaults)
{
    TestRc.Model.OutputUnits = 0;
    core::CurrentModel.OutputUnits = 1;
    DesCndnRC d(opener, TestRc);
    Open(d);
    EXPECT_EQ(d.cmbFC->currentText(), QStringLiteral("210"));
    EXPECT_EQ(d.Label1[7]->text(), QStringLiteral("kg/cm2"));
    EXPECT_EQ(TestRc.RcCond.FCCA, 210);
}

TEST_F(DesCndnRCTest, DefaultsInBothUnitSystems)
{
    for (int units = 0; units < 2; ++units) {
        SCOPED_TRACE(units);
        TestRc.Model.OutputUnits = static_cast<std::int16_t>(units);
        TestRc.RcCond = rc::RcCondRec{};
        DesCndnRC d(opener, TestRc);
        Open(d);
        EXPECT_EQ(d.cmbMatColumnMain->currentText(), QStringLiteral("SD345"));
        EXPECT_EQ(d.cmbDiaColumnMain->currentText(), QStringLiteral("D22"));
        EXPECT_EQ(d.cmbMatColumnHoop->currentText(), QStringLiteral("SD295"));
        EXPECT_EQ(d.cmbDiaColumnHoop->currentText(), QStringLiteral("D10"));
        EXPECT_EQ(d.cmbMatGirderMain->currentText(), QStringLiteral("SD345"));
        EXPECT_EQ(d.cmbDiaGirderMain->currentText(), QStringLiteral("D22"));
        EXPECT_EQ(d.cmbMatGirderStirrup->currentText(), QStringLiteral("SD295"));
        EXPECT_EQ(d.cmbDiaGirderStirrup->currentText(), QStringLiteral("D10"));
        EXPECT_EQ(d.cmbFC->currentText(), units == 0 ? QStringLiteral("210") : QStringLiteral("21"));
        EXPECT_EQ(d.Label1[7]->text(), units == 0 ? QStringLiteral("kg/cm2") : QStringLiteral("N/mm2"));
        EXPECT_EQ(Items(d.cmbFC).size(), units == 0 ? 7u : 8u);
        EXPECT_EQ(TestRc.RcCond.FCCA, units == 0 ? 210 : 21);
        EXPECT_EQ(d.txtN->text(), QStringLiteral("      15"));
        EXPECT_FALSE(d.chkIsUseFaceStress->isChecked());
        EXPECT_EQ(d.txtColumnCoverDepth->text(), QStringLiteral("       6"));
        EXPECT_EQ(d.txtGirderCoverDepth->text(), QStringLiteral("       6"));
        EXPECT_EQ(d.cmbGamma->currentText(), QStringLiteral("0.5"));
        EXPECT_TRUE(d.optColumnShear[0]->isChecked());
        EXPECT_TRUE(d.optGirderShear[0]->isChecked());
        EXPECT_EQ(d.cmbShearAlpha->currentText(), QStringLiteral("2"));
        EXPECT_EQ(d.txtShearN->text(), QStringLiteral("       1"));
        EXPECT_EQ(d.txtMatExtra->text(), QStringLiteral("     1.1"));
        EXPECT_EQ(d.cmbMatSlab->currentText(), QStringLiteral("SD295"));
        EXPECT_EQ(d.cmbDiaSlab->currentText(), QStringLiteral("D10"));
        EXPECT_EQ(d.cmbNSlab->currentText(), QStringLiteral("10"));
        EXPECT_EQ(d.cmbMechanismType->currentText(), QStringLiteral("両端柱降伏"));
        EXPECT_FALSE(d.chkIsConsiderMultiMain->isChecked());
        EXPECT_EQ(d.cmbAdditionalNormalForceType->currentText(), QStringLiteral("地震時柱軸力の割り増し"));
        EXPECT_EQ(d.txtAdditionNormalForceMagnify->text(), QStringLiteral("       2"));
        EXPECT_TRUE(d.txtAdditionNormalForceMagnify->isVisible());
        EXPECT_FALSE(d.txtAdditionNormalForceMagnify->isEnabled());
        EXPECT_FALSE(d.IsHighStrengthHoopList);
        EXPECT_TRUE(d.cmbMatColumnMain->hasFocus());
        EXPECT_FALSE(d.cmdOK->autoDefault());
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(DesCndnRCTest, LoadedFormulasEnableTheirControls)
{
    const struct {
        int icol, igir;
        std::string enabled;
    } cases[] = {
        {1, 1, Enabled(true, false, false, false)},
        {2, 2, Enabled(false, true, true, true)},
        {1, 3, Enabled(true, true, false, true)},
        {3, 1, Enabled(true, true, true, false)},
        {3, 3, Enabled(true, true, true, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.icol) + "/" + std::to_string(c.igir));
        StoreConditions([&](rc::RcCondRec& r) {
            r.ICOL = static_cast<std::int16_t>(c.icol);
            r.IGIR = static_cast<std::int16_t>(c.igir);
        });
        DesCndnRC d(opener, TestRc);
        Open(d);
        EXPECT_TRUE(d.optColumnShear[c.icol - 1]->isChecked());
        EXPECT_TRUE(d.optGirderShear[c.igir - 1]->isChecked());
        EXPECT_EQ(EnabledSet(d), c.enabled);
    }
}

TEST_F(DesCndnRCTest, ChoosingFormulasFollowsTheRule)
{
    DesCndnRC d(opener, TestRc);
    Open(d);
    EXPECT_EQ(EnabledSet(d), Enabled(true, false, false, false));
    Click(d.optGirderShear[1]);
    EXPECT_EQ(EnabledSet(d), Enabled(true, true, false, true));
    Click(d.optColumnShear[1]);
    EXPECT_EQ(EnabledSet(d), Enabled(false, true, true, true));
    Click(d.optColumnShear[2]);
    EXPECT_EQ(EnabledSet(d), Enabled(true, true, true, true));
}

TEST_F(DesCndnRCTest, ConcreteStrengthIsCorrectedToTheUnitSystem)
{
    const struct {
        int units;
        double stored;
        const char* shown;
        double field;
    } cases[] = {
        {1, 240, "21", 21}, {0, 24, "210", 210}, {1, 99.5, "99.5", 99.5},
        {0, 99.5, "210", 210}, {1, 100, "21", 21}, {0, 100, "100", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + " " + std::to_string(c.stored));
        TestRc.Model.OutputUnits = static_cast<std::int16_t>(c.units);
        StoreConditions([&](rc::RcCondRec& r) { r.FCCA = c.stored; });
        DesCndnRC d(opener, TestRc);
        EXPECT_EQ(d.cmbFC->currentText().toStdString(), c.shown);
        EXPECT_EQ(TestRc.RcCond.FCCA, c.field);
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(DesCndnRCTest, StoredCodesSelectTheirItems)
{
    const struct {
        const char* name;
        std::function<void(rc::RcCondRec&)> edit;
        std::function<void(DesCndnRC&)> check;
    } cases[] = {
        {"high-strength hoop U11",
         [](rc::RcCondRec& r) {
             r.I3 = 3;
             r.I4 = 5;
         },
         [](DesCndnRC& d) {
             EXPECT_EQ(d.cmbMatColumnHoop->currentText(), QStringLiteral("ｳﾙﾎﾞﾝ"));
             EXPECT_EQ(Items(d.cmbDiaColumnHoop), (std::vector<std::string>{"U9", "U11", "U13"}));
             EXPECT_EQ(d.cmbDiaColumnHoop->currentText(), QStringLiteral("U11"));
             EXPECT_TRUE(d.IsHighStrengthHoopList);
         }},
        {"SD345 stirrup D16",
         [](rc::RcCondRec& r) {
             r.I7 = 2;
             r.I8 = 3;
         },
         [](DesCndnRC& d) {
             EXPECT_EQ(d.cmbMatGirderStirrup->currentText(), QStringLiteral("SD345"));
             EXPECT_EQ(Items(d.cmbDiaGirderStirrup), (std::vector<std::string>{"D10", "D13", "D16"}));
             EXPECT_EQ(d.cmbDiaGirderStirrup->currentText(), QStringLiteral("D16"));
             EXPECT_FALSE(d.IsHighStrengthStirrupList);
         }},
        {"main bars D10 and D41",
         [](rc::RcCondRec& r) {
             r.I22 = -1;
             r.I66 = 9;
         },
         [](DesCndnRC& d) {
             EXPECT_EQ(d.cmbDiaColumnMain->currentText(), QStringLiteral("D10"));
             EXPECT_EQ(d.cmbDiaGirderMain->currentText(), QStringLiteral("D41"));
         }},
        {"direct additional force hides the factor",
         [](rc::RcCondRec& r) { r.ICWARI = 2; },
         [](DesCndnRC& d) {
             EXPECT_EQ(d.cmbAdditionalNormalForceType->currentText(), QStringLiteral("直接入力"));
             EXPECT_FALSE(d.txtAdditionNormalForceMagnify->isVisible());
             EXPECT_FALSE(d.lblAdditionNormalForceMagnify->isVisible());
         }},
        {"gamma 1, alpha 1.5, n 1.234567",
         [](rc::RcCondRec& r) {
             r.GAMMI = 1;
             r.GALFA = 1.5;
             r.NN = 1.234567;
             r.ZHASHII = 123456.789;
         },
         [](DesCndnRC& d) {
             EXPECT_EQ(d.cmbGamma->currentText(), QStringLiteral("1"));
             EXPECT_EQ(d.cmbShearAlpha->currentText(), QStringLiteral("1.5"));
             EXPECT_EQ(d.txtN->text(), QStringLiteral("1.234567"));
             EXPECT_EQ(d.txtColumnCoverDepth->text(), QStringLiteral("123456.789"));
         }},
        {"damaged codes select the default items",
         [](rc::RcCondRec& r) {
             r.I11 = 7;
             r.I22 = 20;
             r.I3 = 0;
             r.I4 = 9;
             r.ICOL = 5;
             r.SlabBarGrade = 4;
             r.MechanismState = -2;
             r.ICWARI = 3;
         },
         [](DesCndnRC& d) {
             EXPECT_EQ(d.cmbMatColumnMain->currentText(), QStringLiteral("SD345"));
             EXPECT_EQ(d.cmbDiaColumnMain->currentText(), QStringLiteral("D22"));
             EXPECT_EQ(d.cmbMatColumnHoop->currentText(), QStringLiteral("SD295"));
             EXPECT_EQ(d.cmbDiaColumnHoop->currentText(), QStringLiteral("D10"));
             EXPECT_TRUE(d.optColumnShear[0]->isChecked());
             EXPECT_EQ(d.cmbMatSlab->currentText(), QStringLiteral("SD295"));
             EXPECT_EQ(d.cmbMechanismType->currentText(), QStringLiteral("両端柱降伏"));
             EXPECT_EQ(d.cmbAdditionalNormalForceType->currentIndex(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreConditions(c.edit);
        DesCndnRC d(opener, TestRc);
        Open(d);
        c.check(d);
    }
}

TEST_F(DesCndnRCTest, UnusableNumbersTakeTheirSubstitutesWithMessages)
{
    const struct {
        const char* name;
        std::function<void(DesCndnRC&)> type;
        const char* message;  // nullptr: no message
        std::function<void(const rc::RcCondRec&)> check;
    } cases[] = {
        {"Fc 0", [](DesCndnRC& d) { SetList(d.cmbFC, "0"); }, "コンクリート強度が０以下です。Fc210(kg/cm2)を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.FCCA, 210); }},
        {"Fc abc", [](DesCndnRC& d) { SetList(d.cmbFC, "abc"); },
         "コンクリート強度が数値ではありません。Fc210(kg/cm2)を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.FCCA, 210); }},
        {"n 0", [](DesCndnRC& d) { SetBox(d.txtN, "0"); }, nullptr, [](const rc::RcCondRec& r) { EXPECT_EQ(r.NN, 0); }},
        {"n -3", [](DesCndnRC& d) { SetBox(d.txtN, "-3"); }, "ヤング係数比が負です。n=15を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.NN, 15); }},
        {"column cover -1", [](DesCndnRC& d) { SetBox(d.txtColumnCoverDepth, "-1"); },
         "柱主筋かぶり厚さが負です。d=6cmを仮定しました。", [](const rc::RcCondRec& r) { EXPECT_EQ(r.ZHASHII, 6); }},
        {"girder cover -0.5", [](DesCndnRC& d) { SetBox(d.txtGirderCoverDepth, "-0.5"); },
         "梁主筋かぶり厚さが負です。d=6cmを仮定しました。", [](const rc::RcCondRec& r) { EXPECT_EQ(r.ZHARII, 6); }},
        {"gamma 1.2", [](DesCndnRC& d) { SetList(d.cmbGamma, "1.2"); }, "複筋比が不正です。γ=0.5を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.GAMMI, 0.5); }},
        {"gamma -0.1", [](DesCndnRC& d) { SetList(d.cmbGamma, "-0.1"); }, "複筋比が不正です。γ=0.5を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.GAMMI, 0.5); }},
        {"gamma 0", [](DesCndnRC& d) { SetList(d.cmbGamma, "0"); }, nullptr,
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.GAMMI, 0); }},
        {"gamma 1", [](DesCndnRC& d) { SetList(d.cmbGamma, "1"); }, nullptr,
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.GAMMI, 1); }},
        {"alpha -1", [](DesCndnRC& d) { SetList(d.cmbShearAlpha, "-1"); },
         "せん断設計用地震応力割り増し係数が負です。α=2を仮定しました。", [](const rc::RcCondRec& r) { EXPECT_EQ(r.GALFA, 2); }},
        {"shear n -2", [](DesCndnRC& d) { SetBox(d.txtShearN, "-2"); },
         "せん断設計用降伏モーメント割り増し係数が負です。α=1を仮定しました。", [](const rc::RcCondRec& r) { EXPECT_EQ(r.GNALFA, 1); }},
        {"material factor 0.99", [](DesCndnRC& d) { SetBox(d.txtMatExtra, "0.99"); },
         "せん断設計用降伏モーメント割り増し係数が不正です。α=1.1を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.GCWARI, 1.1); }},
        {"material factor 1", [](DesCndnRC& d) { SetBox(d.txtMatExtra, "1"); }, nullptr,
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.GCWARI, 1); }},
        {"slab count 2.5", [](DesCndnRC& d) { SetList(d.cmbNSlab, "2.5"); }, nullptr,
         [](const rc::RcCondRec& r) {
             EXPECT_EQ(r.SlabBarCount, 2);
             EXPECT_DOUBLE_EQ(r.SLAB, 2 * 0.71);
         }},
        {"slab count -1", [](DesCndnRC& d) { SetList(d.cmbNSlab, "-1"); }, "スラブ筋本数が不正です。10本を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.SlabBarCount, 10); }},
        {"slab count 40000", [](DesCndnRC& d) { SetList(d.cmbNSlab, "40000"); },
         "スラブ筋本数が不正です。10本を仮定しました。", [](const rc::RcCondRec& r) { EXPECT_EQ(r.SlabBarCount, 10); }},
        {"axial factor 1.5", [](DesCndnRC& d) { SetBox(d.txtAdditionNormalForceMagnify, "1.5"); }, nullptr,
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.CWARI, 2); }},
        {"axial factor 2.5", [](DesCndnRC& d) { SetBox(d.txtAdditionNormalForceMagnify, "2.5"); }, nullptr,
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.CWARI, 2); }},
        {"axial factor 1.4", [](DesCndnRC& d) { SetBox(d.txtAdditionNormalForceMagnify, "1.4"); }, nullptr,
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.CWARI, 1); }},
        {"axial factor 0.4", [](DesCndnRC& d) { SetBox(d.txtAdditionNormalForceMagnify, "0.4"); },
         "降伏モーメント計算用柱地震時軸力割り増し係数が不正です α=2を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.CWARI, 2); }},
        {"axial factor 40000", [](DesCndnRC& d) { SetBox(d.txtAdditionNormalForceMagnify, "40000"); },
         "降伏モーメント計算用柱地震時軸力割り増し係数が不正です α=2を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.CWARI, 2); }},
        {"axial factor hidden 0", [](DesCndnRC& d) {
             d.cmbAdditionalNormalForceType->setCurrentIndex(1);
             SetBox(d.txtAdditionNormalForceMagnify, "0");
         },
         "降伏モーメント計算用柱地震時軸力割り増し係数が不正です α=2を仮定しました。",
         [](const rc::RcCondRec& r) {
             EXPECT_EQ(r.CWARI, 2);
             EXPECT_EQ(r.ICWARI, 2);
         }},
        {"Fc 1E999", [](DesCndnRC& d) { SetList(d.cmbFC, "1E999"); },
         "コンクリート強度が数値ではありません。Fc210(kg/cm2)を仮定しました。",
         [](const rc::RcCondRec& r) { EXPECT_EQ(r.FCCA, 210); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port.messages.clear();
        openerTag.clear();
        fs::remove(AN("DSN.RC2"));
        TestRc.RcCond = rc::RcCondRec{};
        DesCndnRC d(opener, TestRc);
        Open(d);
        c.type(d);
        if (c.message) port.Queue(ui::Answer::Ok);
        Click(d.cmdOK);
        if (c.message) {
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_EQ(port.messages[0].text, c.message);
            EXPECT_EQ(port.messages[0].title, core::ProductTitle);
            EXPECT_EQ(port.messages[0].icon, ui::Icon::None);
        } else {
            EXPECT_TRUE(port.messages.empty());
        }
        c.check(TestRc.RcCond);
        EXPECT_EQ(openerTag, "ON");
        EXPECT_TRUE(fs::exists(AN("DSN.RC2")));
    }
}

TEST_F(DesCndnRCTest, SeveralSubstitutesComeInStepOrder)
{
    TestRc.Model.OutputUnits = 1;
    DesCndnRC d(opener, TestRc);
    Open(d);
    SetBox(d.txtAdditionNormalForceMagnify, "0");
    SetList(d.cmbGamma, "2");
    SetList(d.cmbFC, "-5");
    SetBox(d.txtMatExtra, "0");
    port.Queue(ui::Answer::Ok, 4);
    Click(d.cmdOK);
    ASSERT_EQ(port.messages.size(), 4u);
    EXPECT_EQ(port.messages[0].text, "コンクリート強度が０以下です。Fc21(N/mm2)を仮定しました。");
    EXPECT_EQ(port.messages[1].text, "複筋比が不正です。γ=0.5を仮定しました。");
    EXPECT_EQ(port.messages[2].text, "せん断設計用降伏モーメント割り増し係数が不正です。α=1.1を仮定しました。");
    EXPECT_EQ(port.messages[3].text, "降伏モーメント計算用柱地震時軸力割り増し係数が不正です α=2を仮定しました。");
    EXPECT_EQ(TestRc.RcCond.FCCA, 21);
}

TEST_F(DesCndnRCTest, SlabBarsInSiUnits)
{
    TestRc.Model.OutputUnits = 1;
    DesCndnRC d(opener, TestRc);
    Open(d);
    Choose(d.cmbMatSlab, "SD345");
    Choose(d.cmbDiaSlab, "D13");
    SetList(d.cmbNSlab, "12");
    Click(d.cmdOK);
    EXPECT_EQ(TestRc.RcCond.SlabBarGrade, 2);
    EXPECT_EQ(TestRc.RcCond.SLABY, 345);
    EXPECT_EQ(TestRc.RcCond.SlabBarSize, 2);
    EXPECT_EQ(TestRc.RcCond.SlabBarCount, 12);
    EXPECT_DOUBLE_EQ(TestRc.RcCond.SLAB, 15.24);
}

TEST_F(DesCndnRCTest, HoopGradeSwitchesTheSizeList)
{
    DesCndnRC d(opener, TestRc);
    Open(d);
    Choose(d.cmbDiaColumnHoop, "D13");
    Choose(d.cmbMatColumnHoop, "SD345");
    EXPECT_EQ(d.cmbDiaColumnHoop->currentText(), QStringLiteral("D13"));
    Choose(d.cmbMatColumnHoop, "ｳﾙﾎﾞﾝ");
    EXPECT_EQ(Items(d.cmbDiaColumnHoop), (std::vector<std::string>{"U9", "U11", "U13"}));
    EXPECT_EQ(d.cmbDiaColumnHoop->currentText(), QStringLiteral("U9"));
    EXPECT_TRUE(d.IsHighStrengthHoopList);
    Click(d.cmdOK);
    EXPECT_EQ(TestRc.RcCond.I3, 3);
    EXPECT_EQ(TestRc.RcCond.I4, 4);

    DesCndnRC again(opener, TestRc);
    Open(again);
    EXPECT_EQ(again.cmbDiaColumnHoop->currentText(), QStringLiteral("U9"));
    Choose(again.cmbMatColumnHoop, "SD345");
    EXPECT_EQ(Items(again.cmbDiaColumnHoop), (std::vector<std::string>{"D10", "D13", "D16"}));
    EXPECT_EQ(again.cmbDiaColumnHoop->currentText(), QStringLiteral("D10"));
    EXPECT_FALSE(again.IsHighStrengthHoopList);
}

TEST_F(DesCndnRCTest, EnterMovesToTheNextControlThatTakesTheFocus)
{
    for (int girder : {1, 2}) {
        SCOPED_TRACE(girder);
        StoreConditions([&](rc::RcCondRec& r) {
            r.ICOL = 3;
            r.IGIR = static_cast<std::int16_t>(girder);
        });
        DesCndnRC d(opener, TestRc);
        Open(d);
        Focus(d.txtMatExtra);
        QTest::keyClick(d.txtMatExtra, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE((girder == 1 ? static_cast<QWidget*>(d.cmbMechanismType) : d.cmbMatSlab)->hasFocus());
        Focus(d.cmbFC);
        QTest::keyClick(d.cmbFC, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(d.txtN->hasFocus());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(openerTag, "");
    }
}

TEST_F(DesCndnRCTest, ACoverIsAlignedOnLeavingAndTrimmedOnReturning)
{
    DesCndnRC d(opener, TestRc);
    Open(d);
    Type(d.txtColumnCoverDepth, "5");
    Focus(d.txtGirderCoverDepth);
    EXPECT_EQ(d.txtColumnCoverDepth->text(), QStringLiteral("       5"));
    Focus(d.txtColumnCoverDepth);
    EXPECT_EQ(d.txtColumnCoverDepth->text(), QStringLiteral("5"));
    EXPECT_EQ(d.txtColumnCoverDepth->selectedText(), QStringLiteral("5"));
    Type(d.txtColumnCoverDepth, "123456789.5");
    Focus(d.txtGirderCoverDepth);
    EXPECT_EQ(d.txtColumnCoverDepth->text(), QStringLiteral("123456789.5"));
}

TEST_F(DesCndnRCTest, DefaultButtonRestoresTheDefaultsInTheControls)
{
    TestRc.Model.OutputUnits = 1;
    StoreConditions([](rc::RcCondRec& r) {
        r.I3 = 3;
        r.I4 = 6;
        r.ICOL = 2;
        r.IGIR = 3;
        r.NN = 9;
        r.ICWARI = 2;
    });
    DesCndnRC d(opener, TestRc);
    Open(d);
    ASSERT_EQ(d.cmbMatColumnHoop->currentText(), QStringLiteral("ｳﾙﾎﾞﾝ"));
    Click(d.cmdSetDefault);
    EXPECT_EQ(d.cmbMatColumnHoop->currentText(), QStringLiteral("SD295"));
    EXPECT_EQ(Items(d.cmbDiaColumnHoop), (std::vector<std::string>{"D10", "D13", "D16"}));
    EXPECT_EQ(d.cmbDiaColumnHoop->currentText(), QStringLiteral("D10"));
    EXPECT_FALSE(d.IsHighStrengthHoopList);
    EXPECT_TRUE(d.chkIsUseFaceStress->isChecked());
    EXPECT_EQ(d.cmbFC->currentText(), QStringLiteral("21"));
    EXPECT_EQ(d.txtN->text(), QStringLiteral("15"));
    EXPECT_EQ(d.txtColumnCoverDepth->text(), QStringLiteral("6.0"));
    EXPECT_EQ(d.cmbGamma->currentText(), QStringLiteral("0.5"));
    EXPECT_EQ(d.cmbShearAlpha->currentText(), QStringLiteral("2.0"));
    EXPECT_EQ(d.cmbNSlab->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(d.optColumnShear[0]->isChecked());
    EXPECT_TRUE(d.optGirderShear[0]->isChecked());
    EXPECT_EQ(EnabledSet(d), Enabled(true, false, false, false));
    EXPECT_TRUE(d.txtAdditionNormalForceMagnify->isVisible());
    EXPECT_EQ(d.txtAdditionNormalForceMagnify->text(), QStringLiteral("2.0"));
    EXPECT_FALSE(fs::exists(AN("DSN.RC1")));
    EXPECT_EQ(openerTag, "");
}

TEST_F(DesCndnRCTest, BackEndAndCloseBoxAnswerWithoutWriting)
{
    const struct {
        int way;
        const char* answer;
    } cases[] = {{0, "BACK"}, {1, "END"}, {2, "END"}};
    for (const auto& c : cases) {
        openerTag.clear();
        DesCndnRC d(opener, TestRc);
        Open(d);
        SetBox(d.txtN, "-3");
        if (c.way == 0) Click(d.cmdCancel);
        else if (c.way == 1) Click(d.cmdEnd);
        else d.close();
        QApplication::processEvents();
        EXPECT_EQ(openerTag, c.answer) << c.way;
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(fs::exists(AN("DSN.RC2")));
        EXPECT_TRUE(port.messages.empty());
    }
}

TEST_F(DesCndnRCTest, SiDefaultsConfirmedWriteTheGoldenConditionFile)
{
    TestRc.Model.OutputUnits = 1;
    {
        std::string tag;
        forms::TextOpenerTag cases(tag);
        DesLdCRC step(cases, TestRc);
        Open(step);
        Click(step.cmdOK);
        ASSERT_EQ(tag, "ON");
    }
    DesCndnRC d(opener, TestRc);
    Open(d);
    Click(d.cmdOK);
    EXPECT_EQ(openerTag, "ON");
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(ReadBytes(AN("DSN.RC2")),
              CrLf({"00002", " 3 ", " 1 ", " 1 ", " 2 ", " 3 ", " 1 ", " 1 ", " 2 ", " 3 ", " 1 ", " 1 ", " 21 ",
                    " 1 ", " 15 ", " 6 ", " 6 ", " .5 ", " 1 ", " 1 ", " 2 ", " 1 ", " 1.1 ", " 1 ", " 1 ", " 10 ",
                    " 1 ", " 1 ", " 2 ", " 0 "}));
}

TEST_F(DesCndnRCTest, AFailedWriteKeepsTheDialogOpen)
{
    core::AnalysisWorkFolder = (m_dir / "missing" / "AN").string() + "/";
    DesCndnRC d(opener, TestRc);
    Open(d);
    port.Queue(ui::Answer::Ok);
    Click(d.cmdOK);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ファイルを保存できませんでした\n" + rc::RcConditionFilePath().string());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(openerTag, "");
}

TEST_F(DesCndnRCTest, SiConditionsWithColumnFormula2ShowTheirUnitsAndEveryControlInside)
{
    TestRc.Model.OutputUnits = 1;
    StoreConditions([](rc::RcCondRec& r) { r.ICOL = 2; });
    DesCndnRC d(opener, TestRc);
    Open(d);
    EXPECT_EQ(d.Label1[7]->text(), QStringLiteral("N/mm2"));
    EXPECT_EQ(d.cmbFC->currentText(), QStringLiteral("21"));
    EXPECT_TRUE(d.optColumnShear[1]->isChecked());
    EXPECT_TRUE(d.optGirderShear[0]->isChecked());
    // Column formula 2 wants n and the ultimate moment, girder formula 1 alpha.
    EXPECT_EQ(EnabledSet(d), Enabled(true, true, true, false));
    // The picture holds the whole dialog: no shown control reaches past its edge.
    const QImage picture = d.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    int shown = 0;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&d) || w->isWindow()) continue;
        const QRect box(w->mapTo(&d, QPoint(0, 0)), w->size());
        EXPECT_TRUE(d.rect().contains(box)) << w->metaObject()->className() << " " << w->objectName().toStdString();
        ++shown;
    }
    EXPECT_GT(shown, 40);
}

}  // namespace

// Every choice of the design forces reads whole ("3: 1,2の小さい方"), in a row
// that the α and n boxes do not cover, all inside the shear frame.
TEST_F(DesCndnRCTest, TheDesignForceChoicesShowTheirWholeCaptions)
{
    TestRc.RcCond = rc::RcCondRec{};
    DesCndnRC d(opener, TestRc);
    Open(d);
    if (const char* shot = std::getenv("KORVEL_RC_CONDITION_SHOT")) d.grab().save(QString::fromUtf8(shot));
    const QRect frame = d.Frame3->contentsRect();
    for (auto* group : {&d.optColumnShear, &d.optGirderShear}) {
        int right = -1;
        for (QRadioButton* option : *group) {
            SCOPED_TRACE(option->text().toStdString());
            EXPECT_GE(option->width(), option->sizeHint().width());
            EXPECT_GT(option->x(), right);
            right = option->x() + option->width() - 1;
            EXPECT_LE(right, option->parentWidget()->width() - 1);
        }
        const QWidget* row = (*group)[0]->parentWidget();
        EXPECT_LE(row->x() + row->width(), d.lblShearAlpha->x());
        EXPECT_LE(row->x() + row->width(), d.lblShearN->x());
    }
    EXPECT_EQ(d.optColumnShear[2]->text(), QStringLiteral("3: 1,2の小さい方"));
    for (QWidget* box : std::initializer_list<QWidget*>{d.cmbShearAlpha, d.txtShearN}) {
        EXPECT_GE(box->x(), d.lblShearAlpha->x() + d.lblShearAlpha->width());
        EXPECT_LE(box->x() + box->width(), frame.right() + 1);
        EXPECT_GT(box->width(), 40);
    }
}

}  // namespace DesCndnRC_test

// A kept design list after the model changed under it, as a user meets it:
// the columns raised, a girder's rigid zones removed, a steel table's fillet
// radius changed. Every value the program filled in follows the model and
// the tables as analysed, every value the user typed stays (and shows so),
// and a typed length or face length the model changed under is named before
// the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "design/rc/rc_member_rows.h"
#include "design/steel/combination_file.h"
#include "design/steel/member_rows.h"
#include "design/steel/steel_condition_file.h"
#include "design/steel/steel_records.h"
#include "platform/qt/flex_grid.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"
#include "ui/design/common/typed_cells.h"
#include "ui/design/timber/DesCndnWood.h"
#include "ui/design/timber/DesInpWood.h"
#include "ui/design/timber/DesListWood.h"
#include "ui/design_wizard/design_wizard_fixture.h"

namespace korvel::test::values_follow {

using namespace korvel;
using namespace korvel::test::design_e2e;
using korvel::platform::FlexGrid;

FlexGrid& GridOf(QWidget* list) { return *list->findChild<FlexGrid*>(); }

// Whether each data row shows a typed value in column `col`.
std::vector<bool> TypedColumn(const FlexGrid& grid, int col)
{
    std::vector<bool> typed;
    for (int r = 1; r < grid.Rows(); ++r) typed.push_back(ui::ShownTyped(grid, r, col));
    return typed;
}

// The model's design run under test: the wizard's model, analysed, with the
// helpers to change it as the input forms do and analyse it again.
class FollowTheModel : public DesignWizardEndToEnd {
protected:
    void WriteModel(const fs::path& file) override { textfile::WriteLines(file, Lines()); }
    virtual std::vector<std::string> Lines() const = 0;

    // Every card of `keyword` through `change`, saved and analysed.
    void ChangeAndAnalyse(const char* keyword, const std::function<void(core::KeywordRecord&)>& change)
    {
        core::LoadSaveKeywordFile(0, keyword);
        for (std::int32_t i = 1; i <= core::KeywordRecordCount; ++i)
            change(core::KeywordRecords[static_cast<std::size_t>(i)]);
        core::LoadSaveKeywordFile(1, keyword);
        core::InputSaved = -1;
        m_window->mnuAnalysisStatic_Click(1);
        ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();
    }

    // Node Y 3 → 6 (or whatever `from` and `to` are): the columns raised.
    void RaiseTheColumns(const char* from, const char* to)
    {
        ChangeAndAnalyse("NODE", [&](core::KeywordRecord& card) {
            if (core::FieldText(card.Fields[3]) == from) card.Fields[3] = std::string(to);
        });
    }

    // The block of a member in a steel or RC listing ("ELEM    3" up to the
    // next member).
    static std::string SteelBlock(const std::string& listing, int elem)
    {
        const std::string head = "ELEM    " + std::to_string(elem);
        const std::size_t at = listing.find(head);
        if (at == std::string::npos) return {};
        const std::size_t next = listing.find("ELEM    ", at + head.size());
        return listing.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
};

// ---- Steel ------------------------------------------------------------------

// A steel portal, 6 m wide and 3 m high: H-400x200x8x13 columns (strong axis
// in the frame) and girder; the dead load on the girder and a sway load.
class SteelPortal : public FollowTheModel {
protected:
    std::vector<std::string> Lines() const override
    {
        return {"@TITL", "鉄骨門形", "@CONT", "1,2,1,0", "@UNIT", "1,1,9.80665,0",
                "@NODE", "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,3,0,0,0", "4,6,3,0,0,0",
                "@ELEM", "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,1",
                "@SECT", "1,2,400,200,8,13,1,205000,0",
                "@PLOD", "2,3,5,0,0",
                "@ELOD", "1,3,-2,0,0,1,1"};
    }

    void SteelWizard(std::deque<Click> list)
    {
        std::deque<Click> script{{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}};
        for (Click& c : list) script.push_back(std::move(c));
        Run([&] { m_window->mnuDesignS_Click(); }, script);
    }
};

// Raised from 3 to 6 m, the columns are designed at 6 m: XL and YL, which
// nobody typed, read 6 in the list and the listing prints λx = 600 / 16.77 =
// 36 beside 部材長=6 (at 3 m: 300 / 16.77 = 18). The F value 325 typed
// beside them stays and shows as typed; XL, which the model gave, does not.
TEST_F(SteelPortal, RaisedColumnsAreDesignedAtTheirNewLengthAndTypedValuesStay)
{
    SteelConditions();
    SteelWizard({{"DesListS", "終了", [](QWidget* list) { TypeIntoCell(GridOf(list), 1, steel::ColF, "325"); }}});
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了"}});
    EXPECT_NE(SteelBlock(Work("DSNS"), 1).find("( λx = 18"), std::string::npos) << SteelBlock(Work("DSNS"), 1);

    RaiseTheColumns("3", "6");
    std::vector<std::string> xl, yl, f;
    std::vector<bool> typedF, typedXl;
    const std::size_t before = m_port.messages.size();
    SteelWizard({{"DesListS", "計算実行"},
                 {"DesListS", "終了", [&](QWidget* list) {
                      const FlexGrid& grid = GridOf(list);
                      xl = Column(grid, steel::ColJointLeft + 4);
                      yl = Column(grid, steel::ColJointLeft + 5);
                      f = Column(grid, steel::ColF);
                      typedF = TypedColumn(grid, steel::ColF);
                      typedXl = TypedColumn(grid, steel::ColJointLeft + 4);
                      list->window()->grab().save(QDir::tempPath() + "/steel_list_typed_values.png");
                  }}});
    EXPECT_EQ(m_port.messages.size(), before) << MessageTexts();
    EXPECT_EQ(xl, (std::vector<std::string>{"6", "6", "6"}));
    EXPECT_EQ(yl, (std::vector<std::string>{"6", "6", "6"}));
    EXPECT_EQ(f, (std::vector<std::string>{"325", "235", "235"}));
    EXPECT_EQ(typedF, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(typedXl, (std::vector<bool>{false, false, false}));
    for (int elem : {1, 2}) {
        const std::string block = SteelBlock(Work("DSNS"), elem);
        EXPECT_NE(block.find("部材長=6"), std::string::npos) << block;
        EXPECT_NE(block.find("( λx = 36"), std::string::npos) << block;
    }
}

// The columns raised to 6 m and the unit factor set to 10, the model
// checked (the data check reads it into the window layer's model), then both
// set back: the model is the one analysed again, its results current, and
// the design takes the analysed model's 3 m and 9.80665, not the checked
// model's 6 m and 10 (λx = 300 / 16.77 = 18, not 36).
TEST_F(SteelPortal, AModelCheckedWhileChangedIsDesignedAsAnalysedOnceSetBack)
{
    SteelConditions();
    const auto change = [](const char* keyword, int field, const char* from, const char* to) {
        core::LoadSaveKeywordFile(0, keyword);
        for (std::int32_t i = 1; i <= core::KeywordRecordCount; ++i) {
            core::KeywordRecord& card = core::KeywordRecords[static_cast<std::size_t>(i)];
            if (core::FieldText(card.Fields[static_cast<std::size_t>(field)]) == from)
                card.Fields[static_cast<std::size_t>(field)] = std::string(to);
        }
        core::LoadSaveKeywordFile(1, keyword);
        core::InputSaved = -1;
    };
    change("NODE", 3, "3", "6");
    change("UNIT", 3, "9.80665", "10");
    m_window->mnuTestNodeCheck_Click();
    ASSERT_EQ(core::CurrentModel.UnitFactor, 10.0) << MessageTexts();
    change("NODE", 3, "6", "3");
    change("UNIT", 3, "10", "9.80665");
    ASSERT_TRUE(core::ResultsAreCurrent()) << MessageTexts();

    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了"}});
    for (int elem : {1, 2}) {
        const std::string block = SteelBlock(Work("DSNS"), elem);
        EXPECT_NE(block.find("部材長=3"), std::string::npos) << block;
        EXPECT_NE(block.find("( λx = 18"), std::string::npos) << block;
    }
    EXPECT_EQ(core::CurrentModel.UnitFactor, 9.80665);
}

// YL typed as the 3 the column showed (the user's own buckling length), then
// the columns raised to 6 m: the run names the member and what changed under
// its typed value in the question it asks of a changed section. いいえ leaves
// it out, its place in the listing saying why, and the list keeps its 3;
// はい gives it the model's 6, which then follows the model.
TEST_F(SteelPortal, ATypedLengthTheModelChangedUnderIsNamedBeforeTheRun)
{
    SteelConditions();
    SteelWizard({{"DesListS", "終了",
                  [](QWidget* list) { TypeIntoCell(GridOf(list), 1, steel::ColJointLeft + 5, "3"); }}});
    RaiseTheColumns("3", "6");

    m_port.answers.clear();
    m_port.Queue(ui::Answer::No);
    std::size_t before = m_port.messages.size();
    std::vector<std::string> yl;
    std::vector<bool> typed;
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了", [&](QWidget* list) {
                      yl = Column(GridOf(list), steel::ColJointLeft + 5);
                      typed = TypedColumn(GridOf(list), steel::ColJointLeft + 5);
                  }}});
    ASSERT_EQ(m_port.messages.size(), before + 1) << MessageTexts();
    EXPECT_EQ(m_port.messages[before].text,
              "次の部材は、値を入力したあとで解析モデルが変わりました。\n"
              "要素 1: 入力値 YL=3（解析モデル: 部材長 3(m) → 6(m)）\n\n"
              "はい: 入力値を解析モデルの値に置き換えて計算します\n"
              "いいえ: これらの部材を算定せずに計算します\n"
              "キャンセル: 計算を実行しません");
    EXPECT_EQ(m_port.messages[before].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(yl, (std::vector<std::string>{"3", "6", "6"}));
    EXPECT_EQ(typed, (std::vector<bool>{true, false, false}));
    const std::string listing = Work("DSNS");
    EXPECT_NE(listing.find("   部材番号 1 の断面算定中にエラーが発生しました。\r\n"
                           "   入力値のあとで解析モデルが変わったため、算定していません.\r\n"
                           "   入力値 YL=3  解析モデル 部材長 3(m) → 6(m)\r\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(SteelBlock(listing, 2).find("部材長=6"), std::string::npos);

    m_port.Queue(ui::Answer::Yes);
    before = m_port.messages.size();
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了", [&](QWidget* list) {
                      yl = Column(GridOf(list), steel::ColJointLeft + 5);
                      typed = TypedColumn(GridOf(list), steel::ColJointLeft + 5);
                  }}});
    EXPECT_EQ(m_port.messages.size(), before + 1) << MessageTexts();
    EXPECT_EQ(yl, (std::vector<std::string>{"6", "6", "6"}));
    EXPECT_EQ(typed, (std::vector<bool>{false, false, false}));
    EXPECT_NE(SteelBlock(Work("DSNS"), 1).find("部材長=6"), std::string::npos) << Work("DSNS");

    // Answered, it is the model's: the next run asks nothing.
    before = m_port.messages.size();
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了"}});
    EXPECT_EQ(m_port.messages.size(), before) << MessageTexts();
}

// The H table's fillet radius of 400x200x8x13 changed 13 → 18 mm, then
// analysed again: the rows that took r from the table take the new one, and
// the girder's lateral buckling is worked out with it (compression flange and
// a sixth of the web: A_T = (200·13 + (400/6 − 13)·8)/100 + 0.004292·r² cm²,
// I_T = (8³·(400/6 − 13) + 200³·13)/120000 + J/2 with J of the fillets:
// i = √(I_T / A_T) = 5.29 cm at r 13, 5.24 cm at r 18), as a row rebuilt
// from the table by 既定値に戻す is. The radius typed into column 1 stays.
TEST_F(SteelPortal, ARadiusTakenFromTheTableFollowsTheTable)
{
    SteelConditions();
    SteelWizard({{"DesListS", "終了", [](QWidget* list) { TypeIntoCell(GridOf(list), 1, steel::ColFirstDim + 4, "13"); }}});
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了"}});
    EXPECT_NE(SteelBlock(Work("DSNS"), 3).find("i = 5.29(cm)"), std::string::npos) << SteelBlock(Work("DSNS"), 3);

    const fs::path table = fs::path(core::SettingsFolder) / "鋼材TABLE" / "H.CSV";
    std::vector<std::string> rows = textfile::ReadLines(table);
    bool found = false;
    for (std::string& row : rows)
        if (row.rfind("400,200,8,13,13,", 0) == 0) {
            row.replace(0, 16, "400,200,8,13,18,");
            found = true;
        }
    ASSERT_TRUE(found);
    textfile::WriteLines(table, rows);
    m_window->mnuAnalysisStatic_Click(1);
    ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();

    std::vector<std::string> radii;
    std::vector<bool> typed;
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了", [&](QWidget* list) {
                      radii = Column(GridOf(list), steel::ColFirstDim + 4);
                      typed = TypedColumn(GridOf(list), steel::ColFirstDim + 4);
                  }}});
    EXPECT_EQ(radii, (std::vector<std::string>{"13", "18", "18"}));
    EXPECT_EQ(typed, (std::vector<bool>{true, false, false}));
    const std::string girder = SteelBlock(Work("DSNS"), 3);
    EXPECT_NE(girder.find("i = 5.24(cm)"), std::string::npos) << girder;

    // The rows rebuilt from the table give the same girder.
    m_port.answers.clear();
    m_port.Queue(ui::Answer::Yes);
    SteelWizard({{"DesListS", "計算実行",
                  [](QWidget* list) {
                      QAbstractButton* button = ButtonOf(list, "既定値に戻す");
                      ASSERT_NE(button, nullptr);
                      button->click();
                  }},
                 {"DesListS", "終了"}});
    EXPECT_EQ(SteelBlock(Work("DSNS"), 3), girder);
}

// A steel column of H-400x200x8x13 (A 83.37 cm2, ix 16.77 cm, iy 4.563 cm),
// 3 m high, free at its head, carrying 676 kN straight down.
class SteelColumn : public SteelPortal {
protected:
    std::vector<std::string> Lines() const override
    {
        return {"@TITL", "鉄骨柱", "@CONT", "1,2,1,0", "@UNIT", "1,1,9.80665,0",
                "@NODE", "1,0,0,1,1,1", "2,0,3,0,0,0",
                "@ELEM", "1,1,2,0,0,1",
                "@SECT", "1,2,400,200,8,13,1,205000,0",
                "@PLOD", "1,2,0,-676,0", "2,2,1,0,0"};
    }
};

// Raised to 6 m, the column is checked at 6 m, which fails it. By hand, with
// the allowable stresses the run takes (ft = F = 235 N/mm2; E 205000 N/mm2,
// Λ = √(π²E / 0.6F) = 119.79): λx = 600 / 16.77 = 36, λy = 600 / 4.563 =
// 131.5 > Λ, fc = 1.5 · 0.277F / (λy/Λ)² = 81.035 N/mm2 and σ/f = 676000 /
// (8337 · 81.035) = 1.0006, printed 1.001 ≧ 1.0 → NG (1.01 in the list). The
// 3 m the row was built with would have given λy = 65.7, fc = 1.5 · F (1 −
// 0.4 (λ/Λ)²) / (3/2 + 2/3 (λ/Λ)²) = 182.28 N/mm2 and 0.445.
TEST_F(SteelColumn, ARaisedColumnIsJudgedAtItsOwnLength)
{
    SteelConditions();
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了"}});
    EXPECT_NE(SteelBlock(Work("DSNS"), 1).find("σ / f =  0.445 ＜ 1.0 → OK"), std::string::npos) << Work("DSNS");
    RaiseTheColumns("3", "6");
    std::string ratio;
    SteelWizard({{"DesListS", "計算実行"}, {"DesListS", "終了", [&](QWidget* list) {
                      ratio = GridOf(list).TextMatrix(1, steel::ColRatio).toStdString();
                  }}});
    const std::string block = SteelBlock(Work("DSNS"), 1);
    EXPECT_NE(block.find("部材長=6"), std::string::npos) << block;
    EXPECT_NE(block.find("fc = 8.104(kN/cm2)  ( λx = 36  λy =131 )"), std::string::npos) << block;
    EXPECT_NE(block.find("σ / f =  1.001 ≧ 1.0 → NG"), std::string::npos) << block;
    EXPECT_EQ(ratio, "1.01");
}

// ---- Reinforced concrete ------------------------------------------------------

// An RC portal, 6 m wide and 4 m high: 50x50 columns and a 40x70 girder whose
// rigid zones reach 0.3 m into it at both ends (λ 0.05 of 6 m); the dead load
// on the girder and a sway load.
class RcPortal : public FollowTheModel {
protected:
    std::vector<std::string> Lines() const override
    {
        return {"@TITL", "ＲＣ門形", "@CONT", "1,2,1,0", "@UNIT", "1,1,9.80665,0",
                "@NODE", "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,4,0,0,0", "4,6,4,0,0,0",
                "@ELEM", "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,2,1",
                "@SECT", "1,1,50,50,1.2,0,1,21000,0", "2,1,40,70,1.2,0,1,21000,0",
                "@RIGD", "1,0.05,0.05",
                "@PLOD", "2,3,50,0,0",
                "@ELOD", "1,3,-20,0,0,1,1"};
    }

    // The RC wizard to its list, designing with face stresses (the face
    // lengths are the rigid zones').
    void RcWizard(std::deque<Click> list)
    {
        const auto faceStresses = [](QWidget* conditions) {
            auto* box = conditions->findChild<QCheckBox*>("chkIsUseFaceStress");
            ASSERT_NE(box, nullptr);
            box->setChecked(true);
        };
        std::deque<Click> script{{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ", faceStresses}};
        for (Click& c : list) script.push_back(std::move(c));
        Run([&] { m_window->mnuDesignRC_Click(); }, script);
    }

    // The girder without its rigid zones (剛域タイプ 1 → 0), analysed again.
    void RemoveTheGirdersRigidZones()
    {
        ChangeAndAnalyse("ELEM", [](core::KeywordRecord& card) {
            if (core::FieldText(card.Fields[1]) == "3") card.Fields[7] = std::string("0");
        });
    }

    // The girder's block of the RC listing.
    static std::string GirderBlock() { return SteelBlock(Work("DSNRC"), 3); }
};

// The girder's rigid zones removed: its face lengths, which nobody typed,
// are none in the list and the listing (剛域 0.000 where it was 0.300), and
// it is designed as a row rebuilt from the model by 既定値に戻す is; the J
// face length 0.35 typed into column 1 beside them stays and shows as typed.
TEST_F(RcPortal, FaceLengthsFollowTheRigidZonesAndTypedValuesStay)
{
    RcWizard({{"DesListRC", "終了", [](QWidget* list) { TypeIntoCell(GridOf(list), 1, design::rc::RcColFaceJ, "0.35"); }}});
    RcWizard({{"DesListRC", "計算実行"}, {"DesListRC", "終了"}});
    const std::string zoned = GirderBlock();
    EXPECT_NE(zoned.find("剛域 (左)  = 0.300 (m)"), std::string::npos) << zoned;
    EXPECT_NE(zoned.find("剛域 (右)  = 0.300 (m)"), std::string::npos) << zoned;

    RemoveTheGirdersRigidZones();
    std::vector<std::string> faceI, faceJ;
    std::vector<bool> typedJ, typedI;
    const std::size_t before = m_port.messages.size();
    RcWizard({{"DesListRC", "計算実行",
               [&](QWidget* list) {
                   const FlexGrid& grid = GridOf(list);
                   faceI = Column(grid, design::rc::RcColFaceI);
                   faceJ = Column(grid, design::rc::RcColFaceJ);
                   typedI = TypedColumn(grid, design::rc::RcColFaceI);
                   typedJ = TypedColumn(grid, design::rc::RcColFaceJ);
                   list->window()->grab().save(QDir::tempPath() + "/rc_list_typed_values.png");
               }},
              {"DesListRC", "終了"}});
    EXPECT_EQ(m_port.messages.size(), before) << MessageTexts();
    EXPECT_EQ(faceI, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(faceJ, (std::vector<std::string>{"0.35", "", ""}));
    EXPECT_EQ(typedI, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(typedJ, (std::vector<bool>{true, false, false}));
    const std::string bare = GirderBlock();
    EXPECT_NE(bare.find("剛域 (左)  = 0.000 (m)"), std::string::npos) << bare;
    EXPECT_NE(bare.find("剛域 (右)  = 0.000 (m)"), std::string::npos) << bare;
    EXPECT_NE(bare, zoned);

    m_port.answers.clear();
    m_port.Queue(ui::Answer::Yes);
    RcWizard({{"DesListRC", "計算実行",
               [](QWidget* list) {
                   QAbstractButton* button = ButtonOf(list, "既定値に戻す");
                   ASSERT_NE(button, nullptr);
                   button->click();
               }},
              {"DesListRC", "終了"}});
    EXPECT_EQ(GirderBlock(), bare);
}

// The girder's I face length typed as the 0.3 it showed, then its rigid
// zones removed: the run names it with what changed under the typed value;
// はい gives it the model's face (none).
TEST_F(RcPortal, ATypedFaceLengthTheRigidZonesChangedUnderIsNamedBeforeTheRun)
{
    RcWizard({{"DesListRC", "終了", [](QWidget* list) { TypeIntoCell(GridOf(list), 3, design::rc::RcColFaceI, "0.3"); }}});
    RemoveTheGirdersRigidZones();
    m_port.answers.clear();
    m_port.Queue(ui::Answer::Yes);
    const std::size_t before = m_port.messages.size();
    std::vector<std::string> faceI;
    RcWizard({{"DesListRC", "計算実行", [&](QWidget* list) { faceI = Column(GridOf(list), design::rc::RcColFaceI); }},
              {"DesListRC", "終了"}});
    ASSERT_EQ(m_port.messages.size(), before + 1) << MessageTexts();
    EXPECT_EQ(m_port.messages[before].text,
              "次の部材は、値を入力したあとで解析モデルが変わりました。\n"
              "要素 3: 入力値 Ｉﾌｪｰｽ長=0.3（解析モデル: 剛域（左） 0.3(m) → なし）\n\n"
              "はい: 入力値を解析モデルの値に置き換えて計算します\n"
              "いいえ: これらの部材を算定せずに計算します\n"
              "キャンセル: 計算を実行しません");
    // The list showed the girder's typed 0.3 until the question took the model's.
    EXPECT_EQ(faceI, (std::vector<std::string>{"", "", "0.3"}));
    EXPECT_NE(GirderBlock().find("剛域 (左)  = 0.000 (m)"), std::string::npos) << GirderBlock();
    RcWizard({{"DesListRC", "終了", [&](QWidget* list) { faceI = Column(GridOf(list), design::rc::RcColFaceI); }}});
    EXPECT_EQ(faceI[2], "");
}

// ---- Timber --------------------------------------------------------------------

// A timber portal, 3 m wide and 2.4 m high, of 2-208 (S･P･F 1級) columns and
// beam: the columns' weak-axis radius is 76 / √12 = 21.9 mm; the dead load
// on the beam.
class TimberPortal : public FollowTheModel {
protected:
    std::vector<std::string> Lines() const override
    {
        return {"@TITL", "木造門形", "@CONT", "1,2,1,0", "@UNIT", "1,1,9.80665,0",
                "@NODE", "1,0,0,1,1,1", "2,3,0,1,1,1", "3,0,2.4,0,0,0", "4,3,2.4,0,0,0",
                "@ELEM", "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,1",
                "@SECT", "1,7,76,184,1.2,0,1,10000,0,2-208,S･P･F 1級",
                "@PLOD", "2,3,0.5,0,0",
                "@ELOD", "1,3,-2,0,0,1,1"};
    }

    // The load-case factors 1 and 1 for G typed into the conditions grid.
    static void TypeFactors(QWidget* conditions)
    {
        auto* dialog = qobject_cast<design::timber::DesCndnWood*>(conditions);
        ASSERT_NE(dialog, nullptr);
        TypeIntoCell(*dialog->Grid1, 1, 1, "1");
        TypeIntoCell(*dialog->Grid1, 1, 2, "1");
    }

    // Types into box `box` of the member dialog (0 the buckling length, 1 Fsys).
    static std::function<void(QWidget*)> TypeIntoBox(int box, const char* text)
    {
        return [box, text](QWidget* window) {
            auto* dialog = qobject_cast<design::timber::DesInpWood*>(window);
            ASSERT_NE(dialog, nullptr);
            QLineEdit* line = dialog->Text2[static_cast<std::size_t>(box)];
            line->setFocus();
            line->selectAll();
            QTest::keyClicks(line, text);
        };
    }

    static const FlexGrid& ListGrid(QWidget* window)
    {
        return *qobject_cast<design::timber::DesListWood*>(window)->Grid1;
    }
};

// Raised from 2.4 to 3.6 m, the columns are checked at 3.6 m: 座屈長, which
// nobody set, reads 3600, and the listing prints λ = 3600 / 21.9 = 164.38 >
// 150 (η = 3000 / λ² = 0.1110) and judges them N.G. (at 2.4 m: λ = 2400 /
// 21.9 = 109.59). The beam's Fsys 1.5 typed in its dialog stays and shows as
// typed; the columns' lengths, which the model gave, do not.
TEST_F(TimberPortal, RaisedColumnsAreCheckedAtTheirNewLengthAndTypedValuesStay)
{
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ", TypeFactors},
         {"DesListWood", "計算実行", OpenTimberMember(3)},
         {"DesInpWood", "OK", TypeIntoBox(1, "1.5")},
         {"DesListWood", "終了"}});
    EXPECT_NE(Work("DSNW").find("λ= 2400 / 21.9 = 109.59"), std::string::npos) << Work("DSNW");

    RaiseTheColumns("2.4", "3.6");
    std::vector<std::string> lengths, fsys, judged;
    std::vector<bool> typedLength, typedFsys;
    const std::size_t before = m_port.messages.size();
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"},
         {"DesListWood", "計算実行",
          [&](QWidget* list) {
              lengths = Column(ListGrid(list), 10);
              fsys = Column(ListGrid(list), 11);
              typedLength = TypedColumn(ListGrid(list), 10);
              typedFsys = TypedColumn(ListGrid(list), 11);
              list->grab().save(QDir::tempPath() + "/timber_list_typed_values.png");
          }},
         {"DesListWood", "終了", [&](QWidget* list) { judged = Column(ListGrid(list), 3); }}});
    EXPECT_EQ(m_port.messages.size(), before) << MessageTexts();
    EXPECT_EQ(lengths, (std::vector<std::string>{"3600", "3600", "3000"}));
    EXPECT_EQ(fsys, (std::vector<std::string>{"1.25", "1.25", "1.50"}));
    EXPECT_EQ(typedLength, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(typedFsys, (std::vector<bool>{false, false, true}));
    const std::string listing = Work("DSNW");
    EXPECT_EQ(listing.find("λ= 2400"), std::string::npos) << listing;
    EXPECT_NE(listing.find("λ= 3600 / 21.9 = 164.38 ＞ 150      η= 3000／λ^2 = 0.1110"), std::string::npos) << listing;
    EXPECT_EQ(judged[0], "NG");
    EXPECT_EQ(judged[1], "NG");
}

// 座屈長 typed as the 2400 the column showed, then the columns raised: the
// run names the member with what changed under its typed length; いいえ
// leaves it out with the reason in its block.
TEST_F(TimberPortal, ATypedBucklingLengthTheModelChangedUnderIsNamedBeforeTheRun)
{
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ", TypeFactors},
         {"DesListWood", "終了", OpenTimberMember(1)},
         {"DesInpWood", "OK", TypeIntoBox(0, "2400")}});
    RaiseTheColumns("2.4", "3.6");
    m_port.answers.clear();
    m_port.Queue(ui::Answer::No);
    const std::size_t before = m_port.messages.size();
    std::vector<std::string> lengths;
    std::vector<bool> typed;
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"},
         {"DesListWood", "計算実行"},
         {"DesListWood", "終了", [&](QWidget* list) {
              lengths = Column(ListGrid(list), 10);
              typed = TypedColumn(ListGrid(list), 10);
          }}});
    ASSERT_EQ(m_port.messages.size(), before + 1) << MessageTexts();
    EXPECT_EQ(m_port.messages[before].text,
              "次の部材は、値を入力したあとで解析モデルが変わりました。\n"
              "要素 1: 入力値 座屈長=2400(mm)（解析モデル: 部材長 2.4(m) → 3.6(m)）\n\n"
              "はい: 入力値を解析モデルの値に置き換えて計算します\n"
              "いいえ: これらの部材を算定せずに計算します\n"
              "キャンセル: 計算を実行しません");
    EXPECT_EQ(lengths, (std::vector<std::string>{"2400", "3600", "3000"}));
    EXPECT_EQ(typed, (std::vector<bool>{true, false, false}));
    EXPECT_NE(Work("DSNW").find("※ 入力値 座屈長=2400(mm) のあとで解析モデルが変わったため（部材長 2.4(m) → 3.6(m)）、"
                                "断面算定をおこないません "),
              std::string::npos)
        << Work("DSNW");
}

// The dead load reversed (the beam pulled up): the columns, compressed
// before, are pulled now, and 圧縮/引張, which nobody set, follows.
TEST_F(TimberPortal, TheSenseOfTheForceFollowsTheResults)
{
    std::vector<std::string> sense;
    const auto readSense = [&](QWidget* list) { sense = Column(ListGrid(list), 5); };
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ", TypeFactors}, {"DesListWood", "終了", readSense}});
    EXPECT_EQ(sense[0], "圧縮");
    EXPECT_EQ(sense[1], "圧縮");
    ChangeAndAnalyse("ELOD", [](core::KeywordRecord& card) { card.Fields[3] = std::string("2"); });
    Run([&] { m_window->mnuDesignWood_Click(); }, {{"DesCndnWood", "次へ"}, {"DesListWood", "終了", readSense}});
    EXPECT_EQ(sense[0], "引張");
    EXPECT_EQ(sense[1], "引張");
}

}  // namespace korvel::test::values_follow

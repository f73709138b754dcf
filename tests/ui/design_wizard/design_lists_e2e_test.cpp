// The three design lists as a user meets them on a frame of RC columns, a
// steel girder and a timber truss: each list designs its own material's
// members and says in its listing why it left the others; timber values
// typed into the list outlive an analysis; values typed into the RC list
// are design data, not edits of the model; the steel list never shows a
// ratio beside values it did not design.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "core/result_set.h"
#include "design/rc/rc_member_rows.h"
#include "design/steel/member_rows.h"
#include "design/steel/steel_condition_file.h"
#include "design/steel/combination_file.h"
#include "design/steel/steel_records.h"
#include "platform/qt/flex_grid.h"
#include "support/file_bytes.h"
#include "support/message_box_picture.h"
#include "ui/design/rc/DesListRC.h"
#include "ui/design/steel/DesListS.h"
#include "ui/design/timber/DesCndnWood.h"
#include "ui/design/timber/DesInpWood.h"
#include "ui/design/timber/DesListWood.h"
#include "ui/design_wizard/design_wizard_fixture.h"
#include "ui/design_wizard/mixed_frame.h"

namespace {

using namespace korvel;
using namespace korvel::test::design_e2e;
using korvel::platform::FlexGrid;

class DesignLists : public DesignWizardEndToEnd {
protected:
    void WriteModel(const fs::path& file) override { textfile::WriteLines(file, MixedModelLines); }

    bool ResultMenusOffered() const
    {
        return m_window->TopMenuOf("mnuDesign")->menuAction()->isVisible() &&
               m_window->TopMenuOf("mnuView")->menuAction()->isVisible() &&
               m_window->ActionOf("mnuAnalysisStatic(2)")->isEnabled() &&
               m_window->ActionOf("mnuAnalysisStatic(3)")->isEnabled();
    }

    // The timber conditions: the load-case factors 1 and 1 for G, typed
    // into the conditions grid.
    static void TypeTimberFactors(QWidget* conditions)
    {
        auto* dialog = qobject_cast<design::timber::DesCndnWood*>(conditions);
        ASSERT_NE(dialog, nullptr);
        TypeIntoCell(*dialog->Grid1, 1, 1, "1");
        TypeIntoCell(*dialog->Grid1, 1, 2, "1");
    }
};

// The steel list on the mixed frame: only the steel girder is run by
// default, and its listing designs it alone, ending with the block that
// names the RC and timber members with their sections; no block names an
// internal variable of a section that is not there.
TEST_F(DesignLists, TheSteelListDesignsTheSteelGirderAndSaysWhyItLeftTheOthers)
{
    SteelConditions();
    std::vector<std::string> run;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行",
          [&](QWidget* list) { run = Column(*list->findChild<FlexGrid*>(), steel::ColSkip); }},
         {"DesListS", "終了"}});
    EXPECT_EQ(run, (std::vector<std::string>{"", "", "実行", "", ""}));
    const std::string listing = Work("DSNS");
    EXPECT_NE(listing.find("ELEM    3"), std::string::npos) << listing;
    for (const char* absent : {"ELEM    1", "ELEM    4", "XD(1)", "NA(1)", "エラーが発生"})
        EXPECT_EQ(listing.find(absent), std::string::npos) << absent << "\n" << listing;
    EXPECT_NE(listing.find("   次の部材は、解析モデルの断面が鋼材でないため、算定していません.\r\n"
                           "   部材番号 1  解析モデルの断面 ＢｘＤ 50x50\r\n"
                           "   部材番号 2  解析モデルの断面 ＢｘＤ 50x50\r\n"
                           "   部材番号 4  解析モデルの断面 木材 208\r\n"
                           "   部材番号 5  解析モデルの断面 木材 208\r\n"),
              std::string::npos)
        << listing;
}

// A truss member switched into the steel run without a section stays out;
// one given an H section is asked about: いいえ leaves it out (named in the
// listing), はい designs it as listed.
TEST_F(DesignLists, AMemberOfAnotherMaterialGivenASteelSectionIsDesignedOnlyWhenTheUserSaysSo)
{
    SteelConditions();
    // Members 4 and 5 switched into the run, member 5 given H-200x100x5.5x8,
    // and the list left with 終了: the rows are kept.
    const auto switchOnAndType = [](QWidget* list) {
        FlexGrid& grid = *list->findChild<FlexGrid*>();
        for (int row : {4, 5}) {
            const QRect cell = grid.visualRect(grid.model()->index(row, steel::ColSkip));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        }
        const char* dims[] = {"200", "100", "5.5", "8"};
        for (int k = 0; k < 4; ++k) TypeIntoCell(grid, 5, 7 + k, dims[k]);
    };
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了", switchOnAndType}});

    m_port.answers.clear();
    m_port.Queue(ui::Answer::No);
    const std::size_t before = m_port.messages.size();
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "計算実行"}, {"DesListS", "終了"}});
    ASSERT_EQ(m_port.messages.size(), before + 1) << MessageTexts();
    const ui::Message& question = m_port.messages[before];
    korvel::test::SaveMessageBoxPicture(question, "steel_other_material_question.png");
    EXPECT_EQ(question.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_EQ(question.text, "次の部材は、解析モデルの断面が鋼材ではありません。\n"
                             "要素 5: H-200x100x5.5x8（解析モデル: 木材 208）\n\n"
                             "はい: リストの断面で計算します\n"
                             "いいえ: これらの部材を算定せずに計算します\n"
                             "キャンセル: 計算を実行しません");
    std::string listing = Work("DSNS");
    EXPECT_EQ(listing.find("ELEM    5"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   部材番号 4  解析モデルの断面 木材 208\r\n"
                           "   部材番号 5  解析モデルの断面 木材 208\r\n"),
              std::string::npos)
        << listing;

    m_port.Queue(ui::Answer::Yes);
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "計算実行"}, {"DesListS", "終了"}});
    listing = Work("DSNS");
    EXPECT_NE(listing.find("ELEM    5"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   部材番号 4  解析モデルの断面 木材 208\r\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("   部材番号 5  解析モデルの断面"), std::string::npos) << listing;
}

// The girder kept as H-300x150x6.5x9 against the model's H-400x200x8x13 and
// truss member 5 given H-200x100x5.5x8: いいえ to the first question and
// キャンセル to the second run nothing; はい and いいえ on the next press
// design the girder with the model's section, not left out by the answer
// of the run that never started.
TEST_F(DesignLists, ARunCancelledAtTheOtherMaterialQuestionLeavesNoMemberOutOfTheNext)
{
    SteelConditions();
    const auto typeRows = [](QWidget* list) {
        FlexGrid& grid = *list->findChild<FlexGrid*>();
        const QRect cell = grid.visualRect(grid.model()->index(5, steel::ColSkip));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        const char* girder[] = {"300", "150", "6.5", "9"};
        const char* truss[] = {"200", "100", "5.5", "8"};
        for (int k = 0; k < 4; ++k) {
            // The girder's ends and centre alike.
            for (int p = 0; p < 3; ++p) TypeIntoCell(grid, 3, steel::ColFirstDim + 5 * p + k, girder[k]);
            TypeIntoCell(grid, 5, steel::ColFirstDim + k, truss[k]);
        }
    };
    // The rows typed and kept on leaving with 終了.
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了", typeRows}});

    m_port.answers.clear();
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Cancel, ui::Answer::Yes, ui::Answer::No})
        m_port.Queue(answer);
    const std::size_t before = m_port.messages.size();
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行"},
         {"DesListS", "計算実行"},
         {"DesListS", "終了"}});
    ASSERT_EQ(m_port.messages.size(), before + 4) << MessageTexts();
    EXPECT_EQ(m_port.messages[before + 1].text.rfind("次の部材は、解析モデルの断面が鋼材ではありません。", 0), 0u);
    const std::string listing = Work("DSNS");
    EXPECT_EQ(listing.find("断面が解析モデルの断面と異なるため"), std::string::npos) << listing;
    EXPECT_NE(listing.find("ELEM    3"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   部材番号 5  解析モデルの断面 木材 208\r\n"), std::string::npos) << listing;
}

// The RC list on the same frame runs the two columns; the steel girder and
// the truss members are named in the listing instead of ending in error
// blocks of a 0 × 0 section.
TEST_F(DesignLists, TheRcListDesignsTheColumnsAndSaysWhyItLeftTheOthers)
{
    std::vector<std::string> run;
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"},
         {"DesCndnRC", "次へ"},
         {"DesListRC", "計算実行",
          [&](QWidget* list) { run = Column(*list->findChild<FlexGrid*>(), design::rc::RcColSkip); }},
         {"DesListRC", "終了"}});
    EXPECT_EQ(run, (std::vector<std::string>{"実行", "実行", "", "", ""}));
    const std::string listing = Work("DSNRC");
    for (const char* absent : {"BB = 0", "エラーが発生"})
        EXPECT_EQ(listing.find(absent), std::string::npos) << absent << "\n" << listing;
    EXPECT_NE(listing.find("   次の部材は、解析モデルの断面がＢｘＤ（鉄筋コンクリート）でないため、算定していません.\r\n"
                           "   部材番号 3  解析モデルの断面 Ｈ形鋼 400x200x8x13\r\n"
                           "   部材番号 4  解析モデルの断面 木材 208\r\n"
                           "   部材番号 5  解析モデルの断面 木材 208\r\n"),
              std::string::npos)
        << listing;
}

// The timber list runs the two truss members, and its listing names the
// three others in its own style.
TEST_F(DesignLists, TheTimberListChecksTheTrussAndSaysWhyItLeftTheOthers)
{
    std::vector<std::string> run;
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ", TypeTimberFactors},
         {"DesListWood", "計算実行",
          [&](QWidget* list) {
              run = Column(*qobject_cast<design::timber::DesListWood*>(list)->Grid1, 2);
              list->grab().save(QDir::tempPath() + "/timber_list_other_materials.png");
          }},
         {"DesListWood", "終了"}});
    EXPECT_EQ(run, (std::vector<std::string>{"", "", "", "実行", "実行"}));
    const std::string listing = Work("DSNW");
    EXPECT_EQ(listing.find("部材NO1〈"), std::string::npos) << listing;
    EXPECT_NE(listing.find("部材NO4〈"), std::string::npos) << listing;
    EXPECT_NE(listing.find("■ 算定していない部材\r\n\r\n"
                           "※ 次の部材は、解析モデルの断面が木材でないため、断面算定をおこないません\r\n"
                           "　　部材NO1　解析モデルの断面 ＢｘＤ 50x50\r\n"
                           "　　部材NO2　解析モデルの断面 ＢｘＤ 50x50\r\n"
                           "　　部材NO3　解析モデルの断面 Ｈ形鋼 400x200x8x13\r\n"),
              std::string::npos)
        << listing;
}

// 座屈長 2400 → 4800 typed in the member dialog and run; an analysis with
// nothing changed; the list shows 4800 again and the next run checks with
// it. A value typed and left with 終了 before any run outlives the next
// analysis too.
TEST_F(DesignLists, ATypedTimberValueOutlivesAnAnalysis)
{
    const auto typeLength = [](const char* length) {
        return [length](QWidget* window) {
            auto* dialog = qobject_cast<design::timber::DesInpWood*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->Text2[0]->setFocus();
            dialog->Text2[0]->selectAll();
            QTest::keyClicks(dialog->Text2[0], length);
        };
    };
    std::vector<std::string> lengths;
    const auto readLengths = [&](QWidget* window) {
        lengths = Column(*qobject_cast<design::timber::DesListWood*>(window)->Grid1, 10);
    };
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ", TypeTimberFactors},
         {"DesListWood", "計算実行", OpenTimberMember(4)},
         {"DesInpWood", "OK", typeLength("4800")},
         {"DesListWood", "終了", readLengths}});
    ASSERT_EQ(lengths.size(), 5u);
    ASSERT_EQ(lengths[3], "4800");
    // The 208 section's strong-axis radius 184 / √12 = 53.1 mm.
    const std::string lambda = "λ= 4800 / 53.1 = 90.40";
    EXPECT_NE(Work("DSNW").find(lambda), std::string::npos) << Work("DSNW");

    m_window->mnuAnalysisStatic_Click(1);
    ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();
    ASSERT_FALSE(fs::exists(fs::path(core::AnalysisWorkFolder) / "DSNW"));
    std::vector<std::string> judged;
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"},
         {"DesListWood", "計算実行",
          [&](QWidget* window) {
              readLengths(window);
              judged = Column(*qobject_cast<design::timber::DesListWood*>(window)->Grid1, 3);
          }},
         {"DesListWood", "終了"}});
    EXPECT_EQ(lengths[3], "4800");
    EXPECT_EQ(lengths[4], "3354");  // member 5 keeps its default, its element's √(3² + 1.5²) m
    // The judgements of the run before the analysis are not shown beside its results.
    EXPECT_EQ(judged, std::vector<std::string>(5, ""));
    EXPECT_NE(Work("DSNW").find(lambda), std::string::npos) << Work("DSNW");

    // Typed and left with 終了, no run: the next analysis keeps it as well.
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"},
         {"DesListWood", "終了", OpenTimberMember(5)},
         {"DesInpWood", "OK", typeLength("3000")}});
    m_window->mnuAnalysisStatic_Click(1);
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"}, {"DesListWood", "終了", readLengths}});
    EXPECT_EQ(lengths[3], "4800");
    EXPECT_EQ(lengths[4], "3000");
}

// Types the text into the box as a user does: the old text selected and
// typed over.
void TypeIntoBox(QLineEdit* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

QString BoxText(QWidget* window, const char* name)
{
    auto* box = window->findChild<QLineEdit*>(name);
    return box != nullptr ? box->text().trimmed() : QString("(no box)");
}

// Every steel design value stored in the wizard outlives the next analysis,
// whichever way the wizard was left, before any design run and after one:
// the scallop radius typed into the conditions, a factor typed into the
// combinations and an F value typed into the list.
TEST_F(DesignLists, EverySteelDesignValueOutlivesAnAnalysis)
{
    struct Seen {
        QString scallop, factor, f;
    };
    // The combination grid: the one of 20 rows beside the face-stress row.
    const auto combinationGrid = [](QWidget* w) {
        for (FlexGrid* grid : w->findChildren<FlexGrid*>())
            if (grid->Rows() > 2) return grid;
        return static_cast<FlexGrid*>(nullptr);
    };
    const auto look = [&combinationGrid](Seen& seen) {
        return std::deque<Click>{
            {"DesCndnS", "次へ", [&seen](QWidget* w) { seen.scallop = BoxText(w, "txtSCARAP"); }},
            {"DesLdCS", "次へ", [&](QWidget* w) { seen.factor = combinationGrid(w)->TextMatrix(1, 1); }},
            {"DesListS", "終了",
             [&seen](QWidget* w) { seen.f = w->findChild<FlexGrid*>()->TextMatrix(3, steel::ColF); }}};
    };
    struct Way {
        const char* name;
        bool run;      // a design run before the list is left
        bool back;     // the list left with 戻る, then 終了 in the combinations
        bool closeBox; // the list left with its close box
    };
    const Way ways[] = {{"終了 before any run", false, false, false},
                        {"戻る and 終了 after a run", true, true, false},
                        {"the close box", false, false, true}};
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ++n;
        const QString scallop = QString::number(20 + n), factor = QString::number(1 + n) + ".5",
                      f = QString::number(300 + n);
        std::deque<Click> script{
            {"DesCndnS", "次へ", [&](QWidget* w) { TypeIntoBox(w->findChild<QLineEdit*>("txtSCARAP"), scallop); }},
            {"DesLdCS", "次へ", [&](QWidget* w) { TypeIntoCell(*combinationGrid(w), 1, 1, factor); }}};
        const auto typeF = [&](QWidget* w) { TypeIntoCell(*w->findChild<FlexGrid*>(), 3, steel::ColF, f); };
        if (way.run) script.push_back({"DesListS", "計算実行", typeF});
        if (way.back) {
            script.push_back({"DesListS", "戻る", way.run ? std::function<void(QWidget*)>() : typeF});
            script.push_back({"DesLdCS", "終了"});
        } else if (way.closeBox) {
            // The close box pressed from the window's frame, after the value.
            script.push_back({"DesListS", "戻る", [&](QWidget* w) {
                                  typeF(w);
                                  w->parentWidget()->close();
                              }});
        } else {
            script.push_back({"DesListS", "終了", typeF});
        }
        m_port.answers.clear();
        Run([&] { m_window->mnuDesignS_Click(); }, script);

        m_window->mnuAnalysisStatic_Click(1);

        ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();
        Seen seen;
        Run([&] { m_window->mnuDesignS_Click(); }, look(seen));
        EXPECT_EQ(seen.scallop.toStdString(), scallop.toStdString());
        EXPECT_EQ(seen.factor.toStdString(), factor.toStdString());
        EXPECT_EQ(seen.f.toStdString(), f.toStdString());
    }
}

// Every RC design value stored in the wizard outlives the next analysis: a
// factor typed into the load cases, a cover typed into the conditions and a
// face length typed into the list, the list left with 戻る and the wizard
// with 終了 in the conditions; and again after a design run.
TEST_F(DesignLists, EveryRcDesignValueOutlivesAnAnalysis)
{
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "after a run" : "before any run");
        const QString beta = run ? "1.250" : "1.500", cover = run ? "7" : "5", face = run ? "0.3" : "0.2";
        std::deque<Click> script{
            {"DesLdCRC", "次へ", [&](QWidget* w) { TypeIntoBox(w->findChild<QLineEdit*>("txtBeta1"), beta); }},
            {"DesCndnRC", "次へ",
             [&](QWidget* w) { TypeIntoBox(w->findChild<QLineEdit*>("txtColumnCoverDepth"), cover); }}};
        const auto typeFace = [&](QWidget* w) {
            TypeIntoCell(*w->findChild<FlexGrid*>(), 1, design::rc::RcColFaceJ, face);
        };
        if (run) script.push_back({"DesListRC", "計算実行", typeFace});
        script.push_back({"DesListRC", "戻る", run ? std::function<void(QWidget*)>() : typeFace});
        script.push_back({"DesCndnRC", "終了"});
        Run([&] { m_window->mnuDesignRC_Click(); }, script);

        m_window->mnuAnalysisStatic_Click(1);
        ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();
        QString seenBeta, seenCover, seenFace;
        Run([&] { m_window->mnuDesignRC_Click(); },
            {{"DesLdCRC", "次へ", [&](QWidget* w) { seenBeta = BoxText(w, "txtBeta1"); }},
             {"DesCndnRC", "次へ", [&](QWidget* w) { seenCover = BoxText(w, "txtColumnCoverDepth"); }},
             {"DesListRC", "終了",
              [&](QWidget* w) {
                  seenFace = w->findChild<FlexGrid*>()->TextMatrix(1, design::rc::RcColFaceJ);
              }}});
        EXPECT_EQ(seenBeta.toStdString(), beta.toStdString());
        EXPECT_EQ(seenCover.toStdString(), cover.toStdString());
        EXPECT_EQ(seenFace.toStdString(), face.toStdString());
    }
}

// The timber conditions typed and left with 終了 before any run outlive the
// next analysis.
TEST_F(DesignLists, TimberConditionsLeftWithEndOutliveAnAnalysis)
{
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "終了", [](QWidget* w) {
              auto* dialog = qobject_cast<design::timber::DesCndnWood*>(w);
              ASSERT_NE(dialog, nullptr);
              TypeIntoCell(*dialog->Grid1, 1, 1, "1.3");
              TypeIntoCell(*dialog->Grid1, 1, 2, "0.7");
          }}});
    m_window->mnuAnalysisStatic_Click(1);
    ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();
    std::vector<std::string> factors;
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "終了", [&](QWidget* w) {
              FlexGrid& grid = *qobject_cast<design::timber::DesCndnWood*>(w)->Grid1;
              factors = {grid.TextMatrix(1, 1).toStdString(), grid.TextMatrix(1, 2).toStdString()};
          }}});
    EXPECT_EQ(factors, (std::vector<std::string>{"1.3", "0.7"}));
}

// A grade edit after a timber run (S･P･F 1級 Fb 22.2 → 11.1, the truss's
// grade): the list shows no judgement made with the old row, and 結果確認
// and 結果印刷 say why they show nothing; 計算実行 checks with the row as
// the file holds it.
TEST_F(DesignLists, AGradeEditWithholdsTheTimberJudgementsAndListing)
{
    std::vector<std::string> judged;
    const auto judgements = [&](QWidget* window) {
        judged = Column(*qobject_cast<design::timber::DesListWood*>(window)->Grid1, 3);
    };
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ", TypeTimberFactors}, {"DesListWood", "計算実行"}, {"DesListWood", "終了", judgements}});
    ASSERT_EQ(judged.size(), 5u);
    ASSERT_NE(judged[3], "");
    ASSERT_EQ(Work("DSNW").find("11.1"), std::string::npos);

    const fs::path grades = fs::path(core::SettingsFolder) / "木材TABLE" / "材種.CSV";
    std::vector<std::string> lines = textfile::ReadLines(grades);
    bool edited = false;
    for (std::string& line : lines) {
        if (line.rfind("S･P･F 1級,", 0) != 0) continue;
        const std::size_t at = line.find(",22.2,");
        ASSERT_NE(at, std::string::npos) << line;
        line.replace(at, 6, ",11.1,");
        edited = true;
    }
    ASSERT_TRUE(edited);
    textfile::WriteLines(grades, lines);

    std::vector<std::string> refusals;
    const std::size_t previews = m_fakes->printWindows.shown.size(), viewed = m_fakes->resultViewer.flags.size();
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"},
         {"DesListWood", "終了", [&](QWidget* window) {
              judgements(window);
              const std::size_t from = m_port.messages.size();
              for (const char* caption : {"結果確認", "結果印刷"}) {
                  QAbstractButton* button = ButtonOf(window, caption);
                  ASSERT_NE(button, nullptr) << caption;
                  button->click();
              }
              for (std::size_t k = from; k < m_port.messages.size(); ++k) refusals.push_back(m_port.messages[k].text);
              window->grab().save(QDir::tempPath() + "/timber_list_grade_edited.png");
          }}});
    EXPECT_EQ(judged, std::vector<std::string>(5, ""));
    EXPECT_EQ(refusals, std::vector<std::string>(2, "再計算を行ってから、断面算定を行ってください"));
    EXPECT_EQ(m_fakes->printWindows.shown.size(), previews);
    EXPECT_EQ(m_fakes->resultViewer.flags.size(), viewed);

    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"}, {"DesListWood", "計算実行"}, {"DesListWood", "終了", judgements}});
    EXPECT_NE(judged[3], "");
    EXPECT_NE(Work("DSNW").find("11.1"), std::string::npos) << Work("DSNW");
    EXPECT_TRUE(core::DesignListingCurrent((fs::path(core::ResultFolderPath()) / "DSNW").string()));
}

// The truss's section chosen as 208 in the member dialog, then changed in the
// model from 208 to 210 and analysed again: the kept timber members still
// hold the 208 the user chose, and the run names them before it checks them;
// はい gives them the model's 210.
TEST_F(DesignLists, AKeptTimberMemberWhoseSectionChangedIsAskedAbout)
{
    // 208 chosen again in the section box (another one first, as a user who
    // picks it from the list does).
    const auto choose208 = [](QWidget* window) {
        auto* dialog = qobject_cast<design::timber::DesInpWood*>(window);
        ASSERT_NE(dialog, nullptr);
        QComboBox* box = dialog->Combo1[1];
        const int at = box->findText("208");
        ASSERT_GE(at, 0);
        box->setCurrentIndex(at == 0 ? 1 : 0);
        box->setCurrentIndex(at);
    };
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ", TypeTimberFactors},
         {"DesListWood", "戻る", OpenTimberMember(4)},
         {"DesInpWood", "OK", choose208},
         {"DesCndnWood", "次へ"},
         {"DesListWood", "計算実行", OpenTimberMember(5)},
         {"DesInpWood", "OK", choose208},
         {"DesListWood", "終了"}});
    core::LoadSaveKeywordFile(0, "SECT");
    for (std::int32_t i = 1; i <= core::KeywordRecordCount; ++i) {
        core::KeywordRecord& card = core::KeywordRecords[static_cast<std::size_t>(i)];
        if (core::FieldText(card.Fields[1]) != "3") continue;
        card.Fields[4] = std::string("235");
        card.Fields[10] = std::string("210");
    }
    core::LoadSaveKeywordFile(1, "SECT");
    core::InputSaved = -1;
    m_window->mnuAnalysisStatic_Click(1);
    ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();

    m_port.answers.clear();
    m_port.Queue(ui::Answer::Yes);
    const std::size_t before = m_port.messages.size();
    std::vector<std::string> sections;
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"},
         {"DesListWood", "計算実行"},
         {"DesListWood", "終了",
          [&](QWidget* list) { sections = Column(*qobject_cast<design::timber::DesListWood*>(list)->Grid1, 7); }}});
    ASSERT_EQ(m_port.messages.size(), before + 1) << MessageTexts();
    EXPECT_EQ(m_port.messages[before].text,
              "次の部材の断面が、解析したモデルの断面と異なります。\n"
              "要素 4: 208（解析モデル: 210）\n"
              "要素 5: 208（解析モデル: 210）\n\n"
              "はい: 解析モデルの断面に置き換えて計算します\n"
              "いいえ: これらの部材を算定せずに計算します\n"
              "キャンセル: 計算を実行しません");
    EXPECT_EQ(sections, (std::vector<std::string>{"", "", "", "210", "210"}));
    EXPECT_NE(Work("DSNW").find("断面　　　　　　          210"), std::string::npos) << Work("DSNW");
}

// J フェース長 0 → 0.2 typed in the RC list: the results stay offered while
// the list is open and after 終了, and the value is kept for the next visit.
TEST_F(DesignLists, AValueTypedInTheRcListIsNoEditOfTheModel)
{
    ASSERT_TRUE(ResultMenusOffered());
    bool currentWhileOpen = false;
    std::string typed;
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"},
         {"DesCndnRC", "次へ"},
         {"DesListRC", "終了", [&](QWidget* list) {
              FlexGrid& grid = *list->findChild<FlexGrid*>();
              TypeIntoCell(grid, 1, design::rc::RcColFaceJ, "0.2");
              typed = grid.TextMatrix(1, design::rc::RcColFaceJ).toStdString();
              QApplication::processEvents();
              currentWhileOpen = core::ResultsAreCurrent();
          }}});
    EXPECT_EQ(typed, "0.2");
    EXPECT_TRUE(currentWhileOpen);
    EXPECT_TRUE(core::ResultsAreCurrent()) << MessageTexts();
    EXPECT_TRUE(ResultMenusOffered());
    for (const char* item : WizardItems) EXPECT_TRUE(m_window->Menus().Enabled(item)) << item;

    std::string kept;
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"},
         {"DesCndnRC", "次へ"},
         {"DesListRC", "終了", [&](QWidget* list) {
              kept = list->findChild<FlexGrid*>()->TextMatrix(1, design::rc::RcColFaceJ).toStdString();
          }}});
    EXPECT_EQ(kept, "0.2");
}

// The RC list as the steel list: J フェース長 typed beside the ratio of the
// last run shows the member as not designed ("------") until it is typed
// back; left so, the next visit and SIG_RC show it not designed.
TEST_F(DesignLists, AnRcRatioIsShownOnlyBesideTheValuesItWasDesignedWith)
{
    std::vector<std::string> ratios;
    const auto ratio = [&](QWidget* list) {
        ratios.push_back(list->findChild<FlexGrid*>()->TextMatrix(1, design::rc::RcColRatio).toStdString());
    };
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"},
         {"DesCndnRC", "次へ"},
         {"DesListRC", "計算実行"},
         {"DesListRC", "終了", [&](QWidget* list) {
              FlexGrid& grid = *list->findChild<FlexGrid*>();
              ratio(list);
              TypeIntoCell(grid, 1, design::rc::RcColFaceJ, "0.2");
              ratio(list);
              TypeIntoCell(grid, 1, design::rc::RcColFaceJ, "0");
              ratio(list);
              TypeIntoCell(grid, 1, design::rc::RcColFaceJ, "0.2");
              ratio(list);
          }}});
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "終了", ratio}});
    ASSERT_EQ(ratios.size(), 5u);
    EXPECT_EQ(ratios[0], "0.20");
    EXPECT_EQ(ratios[1], "------");
    EXPECT_EQ(ratios[2], ratios[0]);
    EXPECT_EQ(ratios[3], "------");
    EXPECT_EQ(ratios[4], "------");
    const std::vector<std::string> sig = textfile::ReadLines(fs::path(core::AnalysisWorkFolder) / "SIG_RC");
    ASSERT_GE(sig.size(), 2u);
    EXPECT_EQ(sig[0], " 0 ");
    EXPECT_NE(sig[1], " 0 ");
}

// A member switched into the run by a click (not typed) is kept on 終了 as
// a typed value is, in the steel and in the RC list.
TEST_F(DesignLists, ARunMarkSetByAClickIsKeptOnLeaving)
{
    const auto click = [](int col) {
        return [col](QWidget* list) {
            FlexGrid& grid = *list->findChild<FlexGrid*>();
            const QRect cell = grid.visualRect(grid.model()->index(4, col));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
            ASSERT_EQ(grid.TextMatrix(4, col), "実行");
        };
    };
    std::string steelMark, rcMark;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了", click(steel::ColSkip)}});
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了", [&](QWidget* list) {
              steelMark = list->findChild<FlexGrid*>()->TextMatrix(4, steel::ColSkip).toStdString();
          }}});
    EXPECT_EQ(steelMark, "実行");
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "終了", click(design::rc::RcColSkip)}});
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "終了", [&](QWidget* list) {
              rcMark = list->findChild<FlexGrid*>()->TextMatrix(4, design::rc::RcColSkip).toStdString();
          }}});
    EXPECT_EQ(rcMark, "実行");
}

// The rows put back to their defaults by 既定値に戻す are kept on leaving as
// typed rows are, in the steel and in the RC list.
TEST_F(DesignLists, RowsSetBackToTheirDefaultsAreKeptOnLeaving)
{
    SteelConditions();
    const auto press = [](const char* caption) {
        return [caption](QWidget* list) {
            QAbstractButton* button = ButtonOf(list, caption);
            ASSERT_NE(button, nullptr) << caption;
            button->click();
        };
    };
    std::string f, face;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "終了", [](QWidget* list) { TypeIntoCell(*list->findChild<FlexGrid*>(), 3, steel::ColF, "325"); }}});
    m_port.answers.clear();
    m_port.Queue(ui::Answer::Yes);
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了", press("既定値に戻す")}});
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "終了",
          [&](QWidget* list) { f = list->findChild<FlexGrid*>()->TextMatrix(3, steel::ColF).toStdString(); }}});
    EXPECT_EQ(f, "235");

    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"},
         {"DesCndnRC", "次へ"},
         {"DesListRC", "終了",
          [](QWidget* list) { TypeIntoCell(*list->findChild<FlexGrid*>(), 1, design::rc::RcColFaceJ, "0.2"); }}});
    m_port.answers.clear();
    m_port.Queue(ui::Answer::Yes);
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "終了", press("既定値に戻す")}});
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"},
         {"DesCndnRC", "次へ"},
         {"DesListRC", "終了", [&](QWidget* list) {
              face = list->findChild<FlexGrid*>()->TextMatrix(1, design::rc::RcColFaceJ).toStdString();
          }}});
    // The model's face length: the column has no rigid zone.
    EXPECT_EQ(face, "");
}

// F 235 → 325 typed beside the ratio of the last run: the ratio goes (not
// yet designed) and comes back when 235 is typed again; left with 325, the
// next visit and the ratio file show the member as not designed, until the
// next run designs it with 325.
TEST_F(DesignLists, ARatioIsShownOnlyBesideTheValuesItWasDesignedWith)
{
    SteelConditions();
    std::vector<std::string> ratios;  // the girder's ratio cell at each step
    const auto ratio = [&](QWidget* list) {
        ratios.push_back(list->findChild<FlexGrid*>()->TextMatrix(3, steel::ColRatio).toStdString());
    };
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行"},
         {"DesListS", "終了", [&](QWidget* list) {
              FlexGrid& grid = *list->findChild<FlexGrid*>();
              ratio(list);
              TypeIntoCell(grid, 3, steel::ColF, "325");
              ratio(list);
              TypeIntoCell(grid, 3, steel::ColF, "235");
              ratio(list);
              TypeIntoCell(grid, 3, steel::ColF, "325");
              ratio(list);
              m_window->grab().save(QDir::tempPath() + "/steel_list_not_yet_designed.png");
          }}});
    ASSERT_EQ(ratios.size(), 4u);
    EXPECT_FALSE(ratios[0].empty());
    EXPECT_EQ(ratios[1], "");
    EXPECT_EQ(ratios[2], ratios[0]);
    EXPECT_EQ(ratios[3], "");
    const std::vector<std::string> sig = textfile::ReadLines(fs::path(core::AnalysisWorkFolder) / "SIG_S");
    ASSERT_GE(sig.size(), 9u);
    for (std::size_t k = 6; k < 9; ++k) EXPECT_EQ(sig[k], "-1 ") << k;
    const fs::path results = fs::path(core::DataRoot) / "設計.kor" / "frame.ANA";
    EXPECT_EQ(textfile::ReadLines(results / "SIG_S"), sig);

    std::string f;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行",
          [&](QWidget* list) {
              ratio(list);
              f = list->findChild<FlexGrid*>()->TextMatrix(3, steel::ColF).toStdString();
          }},
         {"DesListS", "終了", ratio}});
    EXPECT_EQ(f, "325");
    ASSERT_EQ(ratios.size(), 6u);
    EXPECT_EQ(ratios[4], "");
    EXPECT_FALSE(ratios[5].empty());
    // F 325 against 235: the same stresses, a smaller ratio.
    EXPECT_LT(std::stod(ratios[5]), std::stod(ratios[0]));

    // F 235 again, and a truss member given an H section and switched on
    // (pasted in): the run, cancelled at its question about that member,
    // has written the rows; the next visit shows the girder not designed.
    m_port.answers.clear();
    m_port.Queue(ui::Answer::Cancel);
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行",
          [&](QWidget* list) {
              FlexGrid& grid = *list->findChild<FlexGrid*>();
              const QRect cell = grid.visualRect(grid.model()->index(4, steel::ColSkip));
              QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
              const char* dims[] = {"200", "100", "5.5", "8"};
              for (int k = 0; k < 4; ++k) grid.setTextMatrix(4, 7 + k, dims[k]);
              grid.setTextMatrix(3, steel::ColF, "235");
          }},
         {"DesListS", "終了"}});
    EXPECT_EQ(m_port.messages.back().text.rfind("次の部材は、解析モデルの断面が鋼材ではありません。", 0), 0u);
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了", ratio}});
    ASSERT_EQ(ratios.size(), 7u);
    EXPECT_EQ(ratios[6], "");
}

}  // namespace

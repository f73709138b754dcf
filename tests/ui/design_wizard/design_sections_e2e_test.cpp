// The example frame ２スパン３層ラーメン designed through the steel wizard,
// then its section 2 (the third storey's □-350x350 columns, members 7 to 9)
// changed from 16 to 12 mm walls and analysed again: where the user typed the
// 16 mm walls into the list, the kept member list still holds them and the
// run asks before it designs them; where nobody typed them, the list takes
// the model's 12 mm without a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "support/file_bytes.h"
#include "support/message_box_picture.h"
#include "design/steel/combination_file.h"
#include "design/steel/member_file.h"
#include "design/steel/steel_condition_file.h"
#include "design/steel/steel_records.h"
#include "platform/qt/flex_grid.h"
#include "ui/design/steel/DesListS.h"
#include "ui/design_wizard/design_wizard_fixture.h"

namespace {

using namespace korvel;
using namespace korvel::test::design_e2e;

class ExampleFrame : public DesignWizardEndToEnd {
protected:
    void WriteModel(const fs::path& file) override
    {
        fs::copy_file(fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor" / "２スパン３層ラーメン.inp",
                      file);
    }

    // Section 2 with walls of `t` mm, saved and analysed by the analysis
    // command.
    void ChangeSectionTwo(const char* t)
    {
        core::LoadSaveKeywordFile(0, "SECT");
        bool found = false;
        for (std::int32_t i = 1; i <= core::KeywordRecordCount; ++i) {
            core::KeywordRecord& card = core::KeywordRecords[static_cast<std::size_t>(i)];
            if (core::FieldText(card.Fields[1]) != "2") continue;
            card.Fields[5] = std::string(t);
            card.Fields[6] = std::string(t);
            found = true;
        }
        ASSERT_TRUE(found);
        core::LoadSaveKeywordFile(1, "SECT");
        core::InputSaved = -1;
        m_window->mnuAnalysisStatic_Click(1);
        ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();
    }

    // The steel conditions as the wizard finds them: the defaults, and three
    // combinations, the dead load (long-term) and the dead load with the
    // seismic load to the right and to the left (short-term).
    static void SteelConditions()
    {
        steel::SteelCondRec cond;
        steel::SetDefaultSteelConditions(cond);
        cond.FCH = 235;  // N/mm²: the example's units are SI
        cond.SizeFor(2, 3);
        cond.Factor.At(1, 1) = 1;
        cond.Factor.At(2, 1) = 1;
        cond.Factor.At(2, 2) = 1;
        cond.Factor.At(3, 1) = 1;
        cond.Factor.At(3, 2) = -1;
        steel::WriteSteelConditions(cond);
        steel::WriteSteelCombinations(cond);
    }

    // The steel wizard to its list, 計算実行 there, then 終了.
    void DesignSteel()
    {
        Run([&] { m_window->mnuDesignS_Click(); },
            {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "計算実行"}, {"DesListS", "終了"}});
    }

    // The same with the walls of members 7 to 9 typed into the list as the
    // 16 mm they show: the user's own section.
    void DesignSteelTypingTheWalls()
    {
        const auto typeWalls = [](QWidget* list) {
            auto& grid = *list->findChild<platform::FlexGrid*>();
            for (int r = 7; r <= 9; ++r)
                for (const int c : {9, 10}) TypeIntoCell(grid, r, c, "16");
        };
        // Typed, then left with 終了 (the typing lets pending events run: it
        // is the list's last click), then designed.
        Run([&] { m_window->mnuDesignS_Click(); },
            {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了", typeWalls}});
        DesignSteel();
    }

    static std::string Listing()
    {
        return textfile::Cp932ToUtf8(korvel::testsupport::ReadBytes(fs::path(core::AnalysisWorkFolder) / "DSNS"));
    }

    // The member block of element `elem` in the listing (to the next one).
    static std::string MemberBlock(const std::string& listing, int elem)
    {
        const std::string head = "ELEM" + std::string(elem < 10 ? "    " : "   ") + std::to_string(elem);
        const std::size_t at = listing.find(head);
        if (at == std::string::npos) return {};
        const std::size_t next = listing.find("ELEM", at + head.size());
        return listing.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
};

// The value of a force line of a member block ("Ni(kN)", "Mj(kN･m)") for
// its CASE (1 or 2).
double ForceOf(const std::string& block, const std::string& name, int loadCase)
{
    const std::size_t at = block.find("\n " + name);
    if (at == std::string::npos) return std::nan("");
    std::istringstream line(block.substr(at + 2 + name.size(), block.find('\n', at + 1) - at - 2 - name.size()));
    double value = 0;
    for (int i = 0; i < loadCase; ++i) line >> value;
    return value;
}

// The σ/f printed at the end of a column's block.
double PrintedRatio(const std::string& block)
{
    const std::size_t at = block.find("σ / f =");
    if (at == std::string::npos) return std::nan("");
    return std::stod(block.substr(at + std::string("σ / f =").size()));
}

// The ratio of a box column under N (kN, compression) and M (kN·m) by the
// allowable-stress rules, worked out apart from the program: F = 235 N/mm²,
// E = 205000 N/mm², Λ = √(π²E / 0.6F), λ = L / i, short-term
// fc = 1.5 F (1 − 0.4 (λ/Λ)²) / (3/2 + 2/3 (λ/Λ)²), fb = F,
// σ/f = (N/A) / fc + (M/Z) / fb (kN and cm).
double BoxColumnRatio(double N, double M, double A, double Z, double i, double L)
{
    const double F = 23.5, E = 20500;  // kN/cm²
    const double pi = 3.14159265358979;
    const double Lambda = std::sqrt(pi * pi * E / (0.6 * F));
    const double r = (L * 100 / i) / Lambda;
    const double fc = 1.5 * F * (1 - 0.4 * r * r) / (1.5 + 2.0 / 3.0 * r * r);
    return (std::fabs(N) / A) / fc + (std::fabs(M) * 100 / Z) / F;
}

// Section 2 from 16 to 12 mm walls: the kept list names members 7, 8 and 9
// (□-350x350x16x16 against the model's □-350x350x12x12) before the run, and
// はい gives them the model's section (the other values of their rows stay).
// Member 7 under G−E (N 65.8 kN, M 88.1 kN·m from its force table): with the
// BOX table's 350x350x12 (A 158.5 cm², Z 1704 cm³, i 13.72 cm) and L 3.5 m,
// λ = 25.5, fc = 22.62 kN/cm², 65.8 / 158.5 / 22.62 + 8814 / 1704 / 23.5 =
// 0.238; the kept 16 mm section (A 213.8, Z 2276.3, i 13.65) would have
// given 0.178 with the same forces.
TEST_F(ExampleFrame, AKeptListWithAnotherSectionAsksAndTakesTheModelsSection)
{
    SteelConditions();
    DesignSteelTypingTheWalls();
    ASSERT_NE(Listing().find("□ - 350 x 350 x 16.0 x 16.0"), std::string::npos);
    ChangeSectionTwo("12");
    // The kept member file still holds 16 mm for the three columns.
    ASSERT_NE(textfile::Cp932ToUtf8(korvel::testsupport::ReadBytes(fs::path(core::AnalysisWorkFolder) / "DSN.S3"))
                  .find(" 16 "),
              std::string::npos);

    m_port.answers.clear();
    m_port.Queue(ui::Answer::Yes);
    const std::size_t before = m_port.messages.size();
    std::vector<std::vector<std::string>> rows;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行"},
         {"DesListS", "終了", [&](QWidget* list) {
              auto& grid = *list->findChild<platform::FlexGrid*>();
              grid.setCol(7);
              grid.setRow(9);
              m_window->grab().save(QDir::tempPath() + "/steel_list_model_sections.png");
              for (int r = 7; r <= 9; ++r) {
                  std::vector<std::string> cells;
                  for (int c = 0; c <= 11; ++c) cells.push_back(grid.TextMatrix(r, c).toStdString());
                  rows.push_back(cells);
              }
          }}});
    ASSERT_EQ(m_port.messages.size(), before + 1) << MessageTexts();
    const ui::Message& question = m_port.messages[before];
    korvel::test::SaveMessageBoxPicture(question, "steel_section_question.png");
    EXPECT_EQ(question.title, "断算部材の選択・条件設定");
    EXPECT_EQ(question.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(question.text,
              "次の部材の断面が、解析したモデルの断面と異なります。\n"
              "要素 7: BOX-350x350x16x16（解析モデル: BOX-350x350x12x12）\n"
              "要素 8: BOX-350x350x16x16（解析モデル: BOX-350x350x12x12）\n"
              "要素 9: BOX-350x350x16x16（解析モデル: BOX-350x350x12x12）\n\n"
              "はい: 解析モデルの断面に置き換えて計算します\n"
              "いいえ: これらの部材を算定せずに計算します\n"
              "キャンセル: 計算を実行しません");

    // The list shows the model's section, and the F value and kind stay.
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& cells : rows) {
        EXPECT_EQ(cells[3], "柱");
        EXPECT_EQ(cells[4], "235");
        EXPECT_EQ(cells[6], "BOX");
        EXPECT_EQ(std::vector<std::string>(cells.begin() + 7, cells.begin() + 11),
                  (std::vector<std::string>{"350", "350", "12", "12"}));
    }
    EXPECT_EQ(rows[0][2], "0.24");

    const std::string listing = Listing();
    EXPECT_EQ(listing.find("350 x 350 x 16.0"), std::string::npos);
    for (int elem = 7; elem <= 9; ++elem) {
        const std::string block = MemberBlock(listing, elem);
        ASSERT_FALSE(block.empty()) << elem;
        EXPECT_NE(block.find("□ - 350 x 350 x 12.0 x 12.0"), std::string::npos) << elem;
        EXPECT_NE(block.find("( A = 158.5(cm2)"), std::string::npos) << elem;
    }
    const std::string seven = MemberBlock(listing, 7);
    const double N = ForceOf(seven, "Ni(kN)", 3);
    const double M = std::max(std::fabs(ForceOf(seven, "Mi(kN･m)", 3)), std::fabs(ForceOf(seven, "Mj(kN･m)", 3)));
    ASSERT_NEAR(N, -65.8, 0.1);
    ASSERT_NEAR(M, 88.1, 0.1);
    const double twelve = BoxColumnRatio(N, M, 158.5, 1704.0, 13.72, 3.5);
    EXPECT_NEAR(twelve, 0.238, 0.0005);
    EXPECT_NEAR(PrintedRatio(seven), twelve, 0.0006);
    EXPECT_NE(seven.find("CASE = 3          σ / f =  0.238 ＜ 1.0 → OK"), std::string::npos) << seven;
    // What the kept 16 mm section would have printed, a quarter lower.
    EXPECT_NEAR(BoxColumnRatio(N, M, 213.8, 2276.3, 13.65, 3.5), 0.178, 0.0005);

    // The member file holds the model's section now: the next run asks nothing.
    m_port.answers.clear();
    const std::size_t quiet = m_port.messages.size();
    DesignSteel();
    EXPECT_EQ(m_port.messages.size(), quiet) << MessageTexts();
}

// Nobody typed the walls: the kept list takes the model's 12 mm at the next
// visit without a question, and the run designs members 7, 8 and 9 with it.
TEST_F(ExampleFrame, AKeptListWhoseSectionsNobodyTypedTakesTheModelsSection)
{
    SteelConditions();
    DesignSteel();
    ChangeSectionTwo("12");
    m_port.answers.clear();
    const std::size_t before = m_port.messages.size();
    std::vector<std::string> walls;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行",
          [&](QWidget* list) {
              auto& grid = *list->findChild<platform::FlexGrid*>();
              for (int r = 7; r <= 9; ++r) walls.push_back(grid.TextMatrix(r, 9).toStdString());
          }},
         {"DesListS", "終了"}});
    EXPECT_EQ(m_port.messages.size(), before) << MessageTexts();
    EXPECT_EQ(walls, (std::vector<std::string>{"12", "12", "12"}));
    const std::string listing = Listing();
    EXPECT_EQ(listing.find("350 x 350 x 16.0"), std::string::npos);
    for (int elem = 7; elem <= 9; ++elem)
        EXPECT_NE(MemberBlock(listing, elem).find("□ - 350 x 350 x 12.0 x 12.0"), std::string::npos) << elem;
}

// いいえ designs every other member and leaves 7, 8 and 9 out: an error block
// names their sections, their ratios are those of a failed member, and the
// list keeps their 16 mm. キャンセル runs nothing.
TEST_F(ExampleFrame, LeavingTheMembersOutOrCancellingDesignsNoSectionTheModelDoesNotHave)
{
    SteelConditions();
    DesignSteelTypingTheWalls();
    ChangeSectionTwo("12");

    m_port.answers.clear();
    m_port.Queue(ui::Answer::Cancel);
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "計算実行"}, {"DesListS", "終了"}});
    EXPECT_FALSE(fs::exists(fs::path(core::AnalysisWorkFolder) / "DSNS"));

    m_port.Queue(ui::Answer::No);
    std::vector<std::string> ratioCells;
    std::string thickness;
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行"},
         {"DesListS", "終了", [&](QWidget* list) {
              auto& grid = *list->findChild<platform::FlexGrid*>();
              for (int r = 6; r <= 9; ++r) ratioCells.push_back(grid.TextMatrix(r, 2).toStdString());
              thickness = grid.TextMatrix(8, 9).toStdString();
          }}});
    const std::string listing = Listing();
    EXPECT_EQ(listing.find("350 x 350 x 16.0"), std::string::npos);
    EXPECT_EQ(listing.find("350 x 350 x 12.0"), std::string::npos);
    for (int elem = 7; elem <= 9; ++elem)
        EXPECT_NE(listing.find("   部材番号 " + std::to_string(elem) +
                               " の断面算定中にエラーが発生しました。\r\n"
                               "   断面が解析モデルの断面と異なるため、算定していません.\r\n"
                               "   リストの断面 BOX-350x350x16x16  解析モデルの断面 BOX-350x350x12x12\r\n"),
                  std::string::npos)
            << elem;
    EXPECT_NE(MemberBlock(listing, 6).find("σ / f"), std::string::npos);
    EXPECT_NE(MemberBlock(listing, 10).find("σ / f"), std::string::npos);
    ASSERT_EQ(ratioCells.size(), 4u);
    EXPECT_FALSE(ratioCells[0].empty());
    EXPECT_NE(ratioCells[0], "エラー");
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(ratioCells[k], "エラー") << k;
    EXPECT_EQ(thickness, "16");
    std::vector<std::string> sig;
    for (const std::string& line : textfile::ReadLines(fs::path(core::AnalysisWorkFolder) / "SIG_S"))
        sig.push_back(line);
    ASSERT_GE(sig.size(), 27u);
    for (std::size_t k = 18; k < 27; ++k) EXPECT_EQ(sig[k], "-2 ") << k;
}

// The H table the analysis took its 588x300 girders from edited while the
// steel list is open (Ix 114400 → 343200 cm⁴, saved as the table editor
// saves it): the ratios go from the list, and 計算実行, 結果確認 and 結果印刷
// each say why they give nothing instead of designing with the old forces or
// opening a blank page. Analysed again with the table as it is, the list
// designs and shows its listing.
TEST_F(ExampleFrame, ASteelTableEditedWhileTheListIsOpenWithholdsItsResultsAndSaysSo)
{
    SteelConditions();
    const fs::path table = fs::path(core::SettingsFolder) / "鋼材TABLE" / "H.CSV";
    ui::Hooks().SteelTableEditor = [&table](const std::string&) {
        std::vector<std::string> lines = textfile::ReadLines(table);
        for (std::string& line : lines)
            if (line.rfind("588,300,12,20,", 0) == 0) line.replace(line.find(",114400,"), 8, ",343200,");
        textfile::WriteLines(table, lines);
    };
    std::vector<std::string> before, after;
    std::vector<std::string> refusals;
    std::size_t viewed = 0, previews = 0;
    const auto ratios = [](QWidget* list) {
        auto& grid = *list->findChild<platform::FlexGrid*>();
        std::vector<std::string> cells;
        for (int r = 1; r < grid.Rows(); ++r) cells.push_back(grid.TextMatrix(r, 2).toStdString());
        return cells;
    };
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"},
         {"DesLdCS", "次へ"},
         {"DesListS", "計算実行"},
         {"DesListS", "終了", [&](QWidget* list) {
              before = ratios(list);
              viewed = m_fakes->resultViewer.flags.size();
              m_window->SectionTable_Click("H_Table");
              QApplication::processEvents();
              after = ratios(list);
              const std::size_t from = m_port.messages.size();
              for (const char* caption : {"計算実行", "結果確認", "結果印刷"}) {
                  QAbstractButton* button = ButtonOf(list, caption);
                  ASSERT_NE(button, nullptr) << caption;
                  button->click();
              }
              for (std::size_t k = from; k < m_port.messages.size(); ++k)
                  refusals.push_back(m_port.messages[k].text);
              if (!refusals.empty()) korvel::test::SaveMessageBoxPicture(m_port.messages[from], "steel_table_edited.png");
              m_window->grab().save(QDir::tempPath() + "/steel_list_table_edited.png");
              previews = m_fakes->printWindows.shown.size();
          }}});
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before[0], "");
    EXPECT_EQ(after, std::vector<std::string>(before.size(), ""));
    EXPECT_EQ(refusals, std::vector<std::string>(3, "再計算を行ってから、断面算定を行ってください"));
    EXPECT_EQ(m_fakes->resultViewer.flags.size(), viewed);
    EXPECT_EQ(previews, 0u);
    EXPECT_FALSE(core::ResultsAreCurrent());

    // Analysed again: the results and a new run are those of the table as it is.
    m_window->mnuAnalysisStatic_Click(1);
    ASSERT_TRUE(core::ResultsAreCurrent()) << MessageTexts();
    const std::size_t messages = m_port.messages.size();
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "計算実行", [&](QWidget*) { viewed = m_fakes->resultViewer.flags.size(); }},
         {"DesListS", "終了", [&](QWidget* list) { after = ratios(list); }}});
    EXPECT_EQ(m_port.messages.size(), messages) << MessageTexts();
    EXPECT_EQ(m_fakes->resultViewer.flags.size(), viewed + 1);
    EXPECT_NE(after[0], "");
    const std::string listing = (fs::path(core::ResultFolderPath()) / "DSNS").string();
    EXPECT_TRUE(core::DesignListingCurrent(listing));
}

// The steel example through the timber wizard: no steel member is checked
// as a timber one; the listing says why each was left, with its section.
TEST_F(ExampleFrame, TheTimberListChecksNoSteelMember)
{
    std::vector<std::string> run;
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"},
         {"DesListWood", "計算実行",
          [&](QWidget* list) {
              auto& grid = *list->findChild<platform::FlexGrid*>();
              for (int r = 1; r < grid.Rows(); ++r) run.push_back(grid.TextMatrix(r, 2).toStdString());
          }},
         {"DesListWood", "終了"}});
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run, std::vector<std::string>(run.size(), ""));
    const std::string listing =
        textfile::Cp932ToUtf8(korvel::testsupport::ReadBytes(fs::path(core::AnalysisWorkFolder) / "DSNW"));
    EXPECT_EQ(listing.find("■ 部材断面の算定"), std::string::npos) << listing;
    EXPECT_NE(listing.find("※ 次の部材は、解析モデルの断面が木材でないため、断面算定をおこないません\r\n"
                           "　　部材NO1　解析モデルの断面 "),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("　　部材NO7　解析モデルの断面 □形鋼 350x350x16"), std::string::npos) << listing;
}

}  // namespace

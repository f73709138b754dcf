// The timber member list on a small analysed truss: settling the members on
// opening, the rows, the 実行 toggles, the bulk kind change, the member
// dialog, the run with its viewer and the ways out.
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

#include "analysis/driver_windows.h"
#include "core/lookups.h"
#include "design/timber/wood_member_edit.h"
#include "core/settings.h"
#include "ui/design/timber/DesInpWood.h"
#include "ui/design/timber/DesListWood.h"
#include "ui/design/timber/frmShubetuChange.h"
#include "design/timber/wood_bulk_kind.h"
#include "design/timber/wood_check.h"
#include "design/timber/wood_member_list.h"
#include "design/timber/wood_members.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/flex_grid_model.h"
#include "platform/textfile.h"
#include "timber_forms_fixture.h"
#include "support/vouched_results.h"

using namespace timber_test;
using korvel::design::timber::DesListWood;
using korvel::ui::Answer;

namespace {

struct FakeViewer : korvel::analysis::ResultTextViewer {
    std::vector<std::string> flags;
    void ShowResultText() override { flags.push_back(core::GetSettingIni("KOR", "PrnText", "PrintFlag", "")); }
};

struct FakePrint : timber::WoodListingPrint {
    int shown = 0;
    void ShowTextPrint() override { ++shown; }
};

// Runs `step` on the next modal window once it is up.
void WhenModal(std::function<void(QWidget*)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        for (int i = 0; modal == nullptr && i < 50; ++i) {
            QTest::qWait(10);
            modal = QApplication::activeModalWidget();
        }
        if (modal != nullptr) step(modal);
    });
}

class MemberList : public TimberFormTest {
protected:
    FakeViewer viewer;
    FakePrint print;
    korvel::analysis::ResultTextViewer* previousViewer = nullptr;
    std::string savedSettings, savedWorkFolder;

    void SetUp() override
    {
        TimberFormTest::SetUp();
        previousViewer = korvel::analysis::RegisterResultTextViewer(&viewer);
        savedSettings = core::SettingsFolder;
        fs::create_directories(fs::path(root.path().toStdString()) / "settings");
        core::SettingsFolder = root.path().toStdString() + "/settings/";
        savedWorkFolder = core::WorkFolder;
        fs::create_directories(fs::path(root.path().toStdString()) / "WK");
        core::WorkFolder = root.path().toStdString() + "/WK/";
        // A truss of three members numbered 10, 20, 30: the lower chord 1-2
        // and the two upper chords 1-3 and 3-2 (2 m span, 0.5 m high).
        core::AnalysisModelRec& m = core::CurrentModel;
        m = core::AnalysisModelRec{};
        m.NodeCount = 3;
        m.Nodes.assign(4, {});
        const double xy[4][2] = {{0, 0}, {0, 0}, {2, 0}, {1, 0.5}};
        for (int i = 1; i <= 3; ++i) {
            m.Nodes[static_cast<std::size_t>(i)].Node = i;
            m.Nodes[static_cast<std::size_t>(i)].X = xy[i][0];
            m.Nodes[static_cast<std::size_t>(i)].Y = xy[i][1];
        }
        m.ElementCount = 3;
        m.Elements.assign(4, {});
        const int ends[4][2] = {{0, 0}, {1, 2}, {1, 3}, {3, 2}};
        for (int i = 1; i <= 3; ++i) {
            auto& e = m.Elements[static_cast<std::size_t>(i)];
            e.Elem = 10 * i;
            e.NodeI = ends[i][0];
            e.NodeJ = ends[i][1];
            e.Section = 1;
            e.Length = i == 1 ? 2.0 : std::sqrt(1.25);
        }
        m.SectionCount = 1;
        m.Sections.assign(2, {});
        m.Sections[1].Section = 1;
        m.Sections[1].Type = 7;
        m.Sections[1].TimberSectionName = "105角";
        m.Sections[1].SpeciesName = "SPF 1級";
        m.LoadCaseCount = 1;
        core::InvalidateLookupIndexes();
        WriteFt031(1.0);
        TestWood = timber::DefaultWoodDesign(3);
        TestWood.Coef(1, 1) = "1.0";
        timber::SaveWoodDesign(TestWood);
    }
    void TearDown() override
    {
        korvel::analysis::RegisterResultTextViewer(previousViewer);
        core::SettingsFolder = savedSettings;
        core::WorkFolder = savedWorkFolder;
        core::InvalidateLookupIndexes();
        TimberFormTest::TearDown();
    }

    // FT031 of one load case: each element's axial force n t at both ends.
    void WriteFt031(double n) const
    {
        std::string text;
        for (int e = 1; e <= 3; ++e)
            for (int c = 1; c <= 7; ++c) text += " " + std::to_string(c == 1 || c == 4 ? n : 0.0) + "\r\n";
        WriteBytes(work / "FT031", text);
        // The list is opened on an analysed model, as the wizard opens it.
        korvel::testsupport::VouchForResults();
    }

    std::unique_ptr<DesListWood> Open()
    {
        auto d = std::make_unique<DesListWood>(opener, TestWood, print);
        if (d->Tag() == "UNLOAD") return d;
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        QApplication::processEvents();
        return d;
    }
    static QString Cell(DesListWood& d, int row, int col) { return d.Grid1->TextMatrix(row, col); }
    static void ClickCell(DesListWood& d, int row, int col)
    {
        d.Grid1->setRow(row);
        d.Grid1->setCol(col);
        d.Grid1_MouseUp(d.Grid1->RowHeight(0) + 5);
    }
};

TEST_F(MemberList, PendingDefaultsAreBuiltAtOnceAndShown)
{
    core::CurrentModel.ElementCount = 3;
    auto d = Open();
    ASSERT_NE(d->Tag(), "UNLOAD") << (port.messages.empty() ? "" : port.messages[0].text);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(TestWood.WoodMembersPending, 0);
    EXPECT_EQ(d->windowTitle(), "木造（トラス部材）の断面算定");
    EXPECT_EQ(d->Grid1->Rows(), 4);
    EXPECT_EQ(Cell(*d, 0, 6), "樹種ｸﾞﾚｰﾄﾞ");
    EXPECT_EQ(Cell(*d, 1, 0), "10");
    EXPECT_EQ(Cell(*d, 1, 1), "1-2");
    EXPECT_EQ(Cell(*d, 1, 2), "実行");
    EXPECT_EQ(Cell(*d, 1, 3), "");
    EXPECT_EQ(Cell(*d, 1, 4), "下弦材");
    EXPECT_EQ(Cell(*d, 2, 4), "上弦材");
    EXPECT_EQ(Cell(*d, 3, 4), "上弦材");
    EXPECT_EQ(Cell(*d, 2, 7), "105角");
    EXPECT_FALSE(d->cmdKakunin->isEnabled());
    EXPECT_FALSE(d->cmdPrint->isEnabled());
    EXPECT_TRUE(d->cmdShubetuChange->isEnabled());
}

// Members never built (the data of another model, all zero) take their
// defaults when the list opens.
TEST_F(MemberList, MembersNeverBuiltTakeTheirDefaults)
{
    TestWood.WoodMembersPending = 0;
    TestWood.MemberCount = 3;
    TestWood.Members(1).Kind = 4;
    TestWood.Members(1).Fsys = "2";
    auto d = Open();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(Cell(*d, 1, 0), "10");
    EXPECT_EQ(Cell(*d, 1, 4), "下弦材");
    EXPECT_EQ(Cell(*d, 1, 11), "1.25");
    EXPECT_FALSE(d->cmdKakunin->isEnabled());
}

// What the user set in the members outlives a new analysis (which removes
// the listing): the values stay, the judgements of the old run go.
TEST_F(MemberList, TheMembersTheUserSetOutliveANewAnalysis)
{
    {
        auto d = Open();
        ClickCell(*d, 3, 2);  // the last member is not run
        TestWood.Members(1).Kind = 4;
        TestWood.Members(1).BucklingLength = "4800";
        TestWood.Members(2).Fsys = "2";
        // As the member dialog marks what the user sets.
        timber::MarkWoodTyped(TestWood.Members(1), core::CurrentModel, timber::WoodColKind);
        timber::MarkWoodTyped(TestWood.Members(1), core::CurrentModel, timber::WoodColBuckling);
        timber::MarkWoodTyped(TestWood.Members(2), core::CurrentModel, timber::WoodColFsys);
        d->cmdOK->click();
        ASSERT_EQ(Cell(*d, 2, 3), "OK");
        d->cmdEnd->click();
    }
    fs::remove(work / "DSNW");  // what an analysis does
    WriteFt031(2.0);
    TestWood = {};
    ASSERT_EQ(timber::LoadWoodDesign(TestWood, core::CurrentModel).Status, timber::WoodLoadStatus::Loaded);
    auto e = Open();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(Cell(*e, 1, 4), "方杖材");
    EXPECT_EQ(Cell(*e, 1, 10), "4800");
    EXPECT_EQ(Cell(*e, 2, 11), "2.00");
    EXPECT_EQ(Cell(*e, 3, 2), "");
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(*e, r, 3), "") << r;
    EXPECT_FALSE(e->cmdKakunin->isEnabled());
    // The forces are the new analysis's.
    EXPECT_NEAR(std::fabs(TestWood.Members(1).Case1Forces(1, 1)), 2.0, 1e-12);
}

// A member the run left out is judged by nothing: switched on after the
// run, its 判定 stays empty (not "NG") until a run checks it; the members
// run keep their judgements.
TEST_F(MemberList, AMemberNeverCheckedShowsNoJudgementWhenSwitchedOn)
{
    auto d = Open();
    ClickCell(*d, 3, 2);  // the last member is not run
    ASSERT_EQ(Cell(*d, 3, 2), "");
    d->cmdOK->click();
    ASSERT_EQ(Cell(*d, 1, 3), "OK");
    ClickCell(*d, 3, 2);
    EXPECT_EQ(Cell(*d, 3, 2), "実行");
    EXPECT_EQ(Cell(*d, 3, 3), "");
    EXPECT_EQ(Cell(*d, 1, 3), "OK");
    EXPECT_EQ(TestWood.Result(3), -1);
    // Saved and read back, it is still unjudged.
    d->cmdEnd->click();
    TestWood = {};
    ASSERT_EQ(timber::LoadWoodDesign(TestWood, core::CurrentModel).Status, timber::WoodLoadStatus::Loaded);
    EXPECT_EQ(TestWood.Result(3), -1);
}

// Elements added or removed since the members were set: each element takes
// the member of its number, without a question; a new element its default.
TEST_F(MemberList, AnotherElementCountKeepsTheMembersByElementNumber)
{
    {
        auto d = Open();
        TestWood.Members(3).Fsys = "1.5";
        timber::MarkWoodTyped(TestWood.Members(3), core::CurrentModel, timber::WoodColFsys);
        d->cmdEnd->click();
    }
    // Element 10 goes, element 40 (node 2 to node 3) comes at the end.
    core::AnalysisModelRec& m = core::CurrentModel;
    m.Elements.erase(m.Elements.begin() + 1);
    m.Elements.push_back(m.Elements[2]);
    m.Elements[3].Elem = 40;
    core::InvalidateLookupIndexes();
    WriteFt031(1.0);
    TestWood = {};
    timber::LoadWoodDesign(TestWood, core::CurrentModel);
    auto e = Open();
    ASSERT_NE(e->Tag(), "UNLOAD");
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(TestWood.MemberCount, 3);
    EXPECT_EQ(Cell(*e, 1, 0), "20");
    EXPECT_EQ(Cell(*e, 2, 0), "30");
    EXPECT_EQ(Cell(*e, 2, 11), "1.50");
    EXPECT_EQ(Cell(*e, 3, 0), "40");
    EXPECT_EQ(Cell(*e, 3, 11), "1.25");
}

TEST_F(MemberList, AnUnreadableFt031EndsTheStepWithoutSaving)
{
    fs::remove(work / "FT031");
    const std::string saved = ReadBytes(DesignFile());
    port.Queue(Answer::Ok);
    auto d = Open();
    EXPECT_EQ(d->Tag(), "UNLOAD");
    EXPECT_EQ(port.messages.back().text, "解析結果ファイル FT031 を読み込めませんでした");
    EXPECT_EQ(opener.tags, std::vector<std::string>{"END"});
    EXPECT_EQ(ReadBytes(DesignFile()), saved);
}

TEST_F(MemberList, RowsShowKindsAndFsysAsTheListDoes)
{
    timber::WoodDesignRec rec = timber::DefaultWoodDesign(2);
    rec.Members(1).Kind = 7;
    rec.Members(1).Fsys = "1";
    rec.Members(1).BucklingLength = "2000";
    rec.Members(2).Fsys = "1.234";
    rec.Members(2).Tension = -1;
    rec.Members(2).AxisN = 1;
    rec.Members(2).Grade = "D．Fir-L 1級";
    rec.Result(2) = 0;
    const auto rows = timber::WoodMembersToGridRows(rec);
    EXPECT_FALSE(rows[0].KindKnown);
    EXPECT_EQ(rows[0].Cells[11], "1.00");
    EXPECT_EQ(rows[0].Cells[10], "2000");
    EXPECT_EQ(rows[1].Cells[11], "1.23");
    EXPECT_EQ(rows[1].Cells[5], "引張");
    EXPECT_EQ(rows[1].Cells[8], "弱軸");
    EXPECT_EQ(rows[1].Cells[6], "D．Fir-L1級");
    EXPECT_EQ(rows[1].Cells[3], "NG");
    EXPECT_EQ(timber::WoodFsysText("x1"), "x1");

    auto d = Open();
    TestWood.Members(1).Kind = 7;
    d->WoodMembersToGridRows();
    EXPECT_EQ(Cell(*d, 1, 4), "下弦材");  // kept

    // A length typed in the member dialog is kept in its field padded with
    // blanks: the list shows it without them, right-aligned.
    TestWood.Members(1).BucklingLength = timber::WoodLengthField("0");
    ASSERT_EQ(TestWood.Members(1).BucklingLength, "0       ");
    d->WoodMembersToGridRows();
    EXPECT_EQ(Cell(*d, 1, 10), "0");
    EXPECT_TRUE(d->Grid1->gridModel()->CellAlignment(1, 10) & Qt::AlignRight);
}

TEST_F(MemberList, AMemberThatCouldNotBeCheckedShowsErrorWholeAndEveryColumnFits)
{
    auto d = Open();
    TestWood.Result(2) = timber::WoodResultError;
    d->WoodMembersToGridRows();
    ASSERT_EQ(Cell(*d, 2, 3), "エラー");
    const QFontMetrics metrics(d->Grid1->font());
    for (const char* text : {"エラー", "判定", "OK", "NG"})
        EXPECT_LT(metrics.horizontalAdvance(QString::fromUtf8(text)) + 6, d->Grid1->ColWidth(3)) << text;
    int columns = 0;
    for (int c = 0; c < d->Grid1->Cols(); ++c) columns += d->Grid1->ColWidth(c);
    EXPECT_LE(columns, d->Grid1->viewport()->width());
    d->grab().save(QDir::tempPath() + "/timber_list_error.png");
}

TEST_F(MemberList, RunTogglesByCellAndByHeaderAndOtherColumnsAreInert)
{
    auto d = Open();
    ClickCell(*d, 2, 2);
    EXPECT_EQ(TestWood.Run(2), 0);
    EXPECT_EQ(Cell(*d, 2, 2), "");
    ClickCell(*d, 3, 2);
    // Member 1 selected, 2 and 3 not: the header clears all.
    d->Grid1->setCol(2);
    d->Grid1_MouseUp(1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(TestWood.Run(i), 0) << i;
    EXPECT_EQ(Cell(*d, 1, 2), "");
    d->Grid1_MouseUp(1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Cell(*d, i, 2), "実行") << i;

    const timber::WoodDesignRec before = TestWood;
    for (int col = 3; col < 12; ++col) ClickCell(*d, 1, col);
    EXPECT_EQ(TestWood, before);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MemberList, BulkKindChangeCountsGridRows)
{
    auto d = Open();
    const struct {
        const char* first;
        const char* last;
        bool ok;
        std::int16_t kinds[3];
    } cases[] = {
        {"5", "3", true, {1, 0, 0}},
        {"1", "2", false, {1, 0, 0}},
        {"1", "2", true, {3, 3, 0}},
        {"0", "9999", true, {3, 3, 3}},
    };
    for (const auto& c : cases) {
        WhenModal([&c](QWidget* modal) {
            auto* bulk = static_cast<timber::frmShubetuChange*>(modal);
            bulk->Text1[0]->setText(c.first);
            bulk->Text1[1]->setText(c.last);
            bulk->Combo1->setCurrentIndex(3);
            bulk->Cmnd[c.ok ? 0 : 1]->click();
        });
        d->cmdShubetuChange->click();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(TestWood.Members(i + 1).Kind, c.kinds[i]) << c.first << ".." << c.last << " " << i;
    }
    EXPECT_EQ(Cell(*d, 3, 4), "柱　材");
}

TEST_F(MemberList, AMemberOpensInTheDialogAndTheRowIsRedrawn)
{
    auto d = Open();
    WhenModal([](QWidget* modal) {
        auto* member = static_cast<timber::DesInpWood*>(modal);
        member->Combo1[2]->setCurrentIndex(4);
        member->cmdOK->click();
    });
    const std::int16_t firstKind = TestWood.Members(1).Kind;
    ClickCell(*d, 2, 1);
    // The dialog edited the member of the row clicked, and no other.
    EXPECT_EQ(TestWood.Members(2).Kind, timber::KneeBrace);
    EXPECT_EQ(TestWood.Members(1).Kind, firstKind);
    EXPECT_EQ(Cell(*d, 2, 4), "方杖材");
}

// A member changed in its dialog after the run shows no judgement (not yet
// checked) until the next run; an unchanged one keeps its OK, and the
// design saved on leaving keeps it so.
TEST_F(MemberList, AMemberChangedSinceTheRunShowsNoJudgement)
{
    auto d = Open();
    d->cmdOK->click();
    ASSERT_EQ(Cell(*d, 1, 3), "OK");
    ASSERT_EQ(Cell(*d, 2, 3), "OK");
    WhenModal([](QWidget* modal) {
        auto* member = static_cast<timber::DesInpWood*>(modal);
        member->Combo1[2]->setCurrentIndex(4);
        member->cmdOK->click();
    });
    ClickCell(*d, 2, 1);
    EXPECT_EQ(Cell(*d, 1, 3), "OK");
    EXPECT_EQ(Cell(*d, 2, 3), "");
    WhenModal([](QWidget* modal) { static_cast<timber::DesInpWood*>(modal)->cmdOK->click(); });
    ClickCell(*d, 1, 1);  // opened and closed without a change
    EXPECT_EQ(Cell(*d, 1, 3), "OK");
    d->cmdEnd->click();
    TestWood = {};
    timber::LoadWoodDesign(TestWood, core::CurrentModel);
    auto e = Open();
    EXPECT_EQ(Cell(*e, 1, 3), "OK");
    EXPECT_EQ(Cell(*e, 2, 3), "");
    e->cmdOK->click();
    EXPECT_NE(Cell(*e, 2, 3), "");
}

TEST_F(MemberList, ARunListsTheMembersOpensTheViewerAndShowsTheJudgement)
{
    auto d = Open();
    ClickCell(*d, 3, 2);  // the last member is not run
    d->cmdOK->click();
    ASSERT_EQ(viewer.flags, std::vector<std::string>{"6"});
    EXPECT_TRUE(fs::exists(work / "DSNW"));
    EXPECT_TRUE(d->cmdKakunin->isEnabled());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    // 1 t (9.8 kN) on 105角 passes in tension and compression.
    EXPECT_EQ(Cell(*d, 1, 3), "OK") << ReadBytes(work / "DSNW");
    EXPECT_EQ(Cell(*d, 2, 3), "OK");
    EXPECT_EQ(Cell(*d, 3, 3), "");
    d->cmdPrint->click();
    EXPECT_EQ(print.shown, 1);
    d->grab().save(QDir::tempPath() + "/timber_list.png");

    // A heavy force fails the members.
    WriteFt031(100.0);
    auto e = Open();
    EXPECT_TRUE(e->cmdKakunin->isEnabled());
    e->cmdOK->click();
    EXPECT_EQ(Cell(*e, 1, 3), "NG");
}

// Results withheld (the model changed since its analysis): 計算実行, 結果確認
// and 結果印刷 are refused with the message the Design menu gives; nothing
// is checked, shown or printed. The model as analysed again, the run checks.
TEST_F(MemberList, WithheldResultsAreNeitherCheckedWithNorShown)
{
    auto d = Open();
    d->cmdOK->click();
    ASSERT_EQ(viewer.flags, std::vector<std::string>{"6"});
    const std::string listing = ReadBytes(work / "DSNW");
    WriteFt031(100.0);  // analysed again, with forces that fail the members
    const fs::path cont = fs::path(root.path().toStdString()) / "WK" / "CONT";
    WriteBytes(cont, "1,1,1,0\r\n");
    for (QPushButton* button : {d->cmdOK, d->cmdKakunin, d->cmdPrint}) {
        SCOPED_TRACE(button->text().toStdString());
        port.messages.clear();
        port.Queue(Answer::Ok);
        button->click();
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "再計算を行ってから、断面算定を行ってください");
    }
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"6"});
    EXPECT_EQ(print.shown, 0);
    EXPECT_EQ(ReadBytes(work / "DSNW"), listing);
    EXPECT_EQ(Cell(*d, 1, 3), "OK");

    fs::remove(cont);
    port.messages.clear();
    d->cmdOK->click();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(viewer.flags.size(), 2u);
    auto e = Open();
    e->cmdOK->click();
    EXPECT_EQ(Cell(*e, 1, 3), "NG");
}

TEST_F(MemberList, ARunWithNothingSelectedStillListsAndAFailedRunKeepsTheMembers)
{
    auto d = Open();
    d->Grid1->setCol(2);
    d->Grid1_MouseUp(1);  // clears all
    d->cmdOK->click();
    EXPECT_TRUE(fs::exists(work / "DSNW"));
    EXPECT_EQ(viewer.flags.size(), 1u);

    TestWood.Members(1).Kind = 3;  // an edit the failure must keep
    // A folder where the listing belongs: the listing cannot be written.
    fs::remove(work / "DSNW");
    fs::create_directory(work / "DSNW");
    port.Queue(Answer::Ok);
    d->cmdOK->click();
    EXPECT_EQ(port.messages.back().title, "断面算定");
    EXPECT_EQ(port.messages.back().text.rfind("断面算定結果を書き込めませんでした\n", 0), 0u);
    EXPECT_FALSE(d->cmdKakunin->isEnabled());
    EXPECT_FALSE(fs::is_regular_file(work / "DSNW"));
    EXPECT_EQ(TestWood.Members(1).Kind, 3);
    EXPECT_EQ(viewer.flags.size(), 1u);
}

// A copy into the model's result folder that fails (a folder where the
// design file belongs; the results themselves are current, so the run runs).
TEST_F(MemberList, AFailedCopyIntoTheResultFolderKeepsTheListingAndSaysWhatWasNotCopied)
{
    auto d = Open();
    const fs::path result = fs::path(root.path().toStdString()) / "DATA" / "p.kor" / "m.ANA";
    fs::remove_all(result / "DSN.WD");
    fs::create_directories(result / "DSN.WD" / "in the way");
    TestWood.Members(1).Kind = 3;
    port.Queue(Answer::Ok);
    d->cmdOK->click();
    ASSERT_FALSE(port.messages.empty());
    EXPECT_EQ(port.messages.back().title, "断面算定");
    EXPECT_EQ(port.messages.back().text.rfind("断面算定結果を結果フォルダにコピーできませんでした\n", 0), 0u)
        << port.messages.back().text;
    // The listing of this run stays, with its judgements and its buttons.
    EXPECT_TRUE(fs::exists(work / "DSNW"));
    EXPECT_TRUE(d->cmdKakunin->isEnabled());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    EXPECT_EQ(TestWood.Members(1).Kind, 3);
    EXPECT_TRUE(Cell(*d, 1, 3) == "OK" || Cell(*d, 1, 3) == "NG");
    EXPECT_EQ(viewer.flags.size(), 1u);
}

// The model's card names 105角; member 20 was given 2-204 in the list. The
// run names it: キャンセル runs nothing, いいえ leaves it out (its block says
// why and it shows エラー), はい gives it 105角 with the table's properties.
TEST_F(MemberList, AMemberWhoseSectionIsNotTheModelsIsNamedBeforeTheRun)
{
    auto d = Open();
    TestWood.Members(2).Section = "2-204";
    TestWood.Members(2).PropsEdited = 1;
    TestWood.Members(2).A = 3.6;
    d->WoodMembersToGridRows();
    ASSERT_EQ(Cell(*d, 2, 7), "2-204");
    const char* const question =
        "次の部材の断面が、解析したモデルの断面と異なります。\n"
        "要素 20: 2-204（解析モデル: 105角）\n\n"
        "はい: 解析モデルの断面に置き換えて計算します\n"
        "いいえ: これらの部材を算定せずに計算します\n"
        "キャンセル: 計算を実行しません";

    port.Queue(Answer::Cancel);
    d->cmdOK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, question);
    EXPECT_EQ(port.messages[0].buttons, korvel::ui::Buttons::YesNoCancel);
    EXPECT_FALSE(fs::exists(work / "DSNW"));
    EXPECT_TRUE(viewer.flags.empty());

    port.Queue(Answer::No);
    d->cmdOK->click();
    ASSERT_EQ(port.messages.size(), 2u);
    const std::string listing = korvel::textfile::Cp932ToUtf8(ReadBytes(work / "DSNW"));
    EXPECT_NE(listing.find("上弦材　　　部材NO20〈要素No20(i端)－要素No20(j端)〉"), std::string::npos) << listing;
    EXPECT_NE(listing.find("※ 断面 2-204 が解析モデルの断面 105角 と異なるため、断面算定をおこないません "),
              std::string::npos);
    EXPECT_EQ(Cell(*d, 2, 3), "エラー");
    EXPECT_EQ(Cell(*d, 2, 7), "2-204");
    EXPECT_EQ(TestWood.Members(2).A, 3.6);

    port.Queue(Answer::Yes);
    d->cmdOK->click();
    ASSERT_EQ(port.messages.size(), 3u);
    EXPECT_EQ(Cell(*d, 2, 7), "105角");
    EXPECT_EQ(TestWood.Members(2).PropsEdited, 0);
    EXPECT_EQ(TestWood.Members(2).A, 11.0);
    EXPECT_TRUE(Cell(*d, 2, 3) == "OK" || Cell(*d, 2, 3) == "NG");
    d->cmdOK->click();
    EXPECT_EQ(port.messages.size(), 3u);
}

TEST_F(MemberList, DefaultsAskBeforeTheyDiscardTypedValues)
{
    auto d = Open();
    // The members are the defaults: nothing to lose, no question.
    d->cmdDefault->click();
    EXPECT_TRUE(port.messages.empty());
    TestWood.Members(1).Fsys = "2";
    TestWood.Run(3) = 0;
    d->WoodMembersToGridRows();
    port.Queue(Answer::No);
    d->cmdDefault->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "既定値に戻すと、部材リストに入力した値はすべて失われます。\n既定値に戻してよろしいですか？");
    EXPECT_EQ(port.messages[0].buttons, korvel::ui::Buttons::YesNo);
    EXPECT_EQ(port.messages[0].defaultButton, 2);
    EXPECT_EQ(Cell(*d, 1, 11), "2.00");
    EXPECT_EQ(Cell(*d, 3, 2), "");
    port.Queue(Answer::Yes);
    d->cmdDefault->click();
    EXPECT_EQ(Cell(*d, 1, 11), "1.25");
    EXPECT_EQ(Cell(*d, 3, 2), "実行");
}

TEST_F(MemberList, EditedMembersAreSavedOnBackAndEnd)
{
    for (int way : {0, 1}) {
        SCOPED_TRACE(way);
        auto d = Open();
        WhenModal([](QWidget* modal) {
            auto* member = static_cast<timber::DesInpWood*>(modal);
            member->Combo1[2]->setCurrentIndex(4);
            member->cmdOK->click();
        });
        ClickCell(*d, 2, 1);
        ASSERT_EQ(Cell(*d, 2, 4), "方杖材");
        if (way == 0) d->cmdCancel->click();
        else d->cmdEnd->click();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(opener.tags.back(), way == 0 ? "BACK" : "END");
        // The design file holds the edit: read back, the member is a knee brace.
        TestWood = {};
        ASSERT_EQ(timber::LoadWoodDesign(TestWood, core::CurrentModel).Status, timber::WoodLoadStatus::Loaded);
        EXPECT_EQ(TestWood.Members(2).Kind, 4);
        TestWood.Members(2).Kind = 0;
        timber::SaveWoodDesign(TestWood);
    }
}

TEST_F(MemberList, BackEndAndTheCloseBoxAnswer)
{
    const struct {
        int way;
        const char* answer;
    } cases[] = {{0, "BACK"}, {1, "END"}, {2, "END"}};
    for (const auto& c : cases) {
        auto d = Open();
        if (c.way == 0) d->cmdCancel->click();
        else if (c.way == 1) d->cmdEnd->click();
        else d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(opener.tags.back(), c.answer);
    }
    auto d = Open();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
}

}  // namespace

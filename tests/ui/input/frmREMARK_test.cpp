// The input-explanation window on a recording surface: the page frame, the
// paging ranges, the page bands, the member-load page's drawing.
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>

#include "core/forms/remark_window.h"
#include "input_form_fixture.h"
#include "platform/qt/print_surface.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "ui/input/frmREMARK.h"
#include "ui/input/input_form_font.h"
#include "ui/input/remark_texts.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::platform::RecordingSurface;
using Kind = RecordingSurface::Kind;

namespace {

// Stands in for an input form, reduced to the name that the tests vary to pick an explanation
// page. The remaining overrides are inert: closing is granted, nothing is unsaved, the tag is
// empty and there are no edit commands.
struct FakeForm : core::InputForm {
    explicit FakeForm(std::string name) : name(std::move(name)), registration(this) {}
    std::string Name() const override { return name; }
    bool CloseForm() override { return true; }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return {}; }
    void SetTag(const std::string&) override {}
    core::InputEditCommands* EditCommands() override { return nullptr; }
    std::string name;
    // Declared after name because members are initialised in declaration order: the form already
    // has its name when the registration receives its pointer, and still has it when the
    // registration is destroyed.
    core::InputFormRegistration registration;
};

struct CheckHost : FakeHost {
    // Keeps each notice in order rather than just the last state, so a test can tell one load
    // followed by one unload from repeated notices.
    std::vector<bool> remarkLoaded;
    void RemarkWindowLoaded(bool loaded) override { remarkLoaded.push_back(loaded); }
};

class RemarkWindowTest : public InputFormTest {
protected:
    // A second host with its own main window and MDI area. The explanation window is opened in
    // this area, not in that of the fixture's host.
    CheckHost checkHost;
    frmREMARK* window = nullptr;
    RecordingSurface* surface = nullptr;

    void SetUp() override
    {
        InputFormTest::SetUp();
        // Must follow the base SetUp, which registers its own host and would otherwise replace
        // this one.
        korvel::ui::RegisterInputFormHost(&checkHost);
        checkHost.main.show();
    }
    void TearDown() override
    {
        // The base TearDown deletes only the windows in host.area, so those in checkHost.area are
        // deleted here, while checkHost is still the registered host.
        for (QMdiSubWindow* sub : checkHost.area->subWindowList()) delete sub;
        // Puts back the host that the base SetUp had registered; the base TearDown then restores
        // the one from before the test.
        korvel::ui::RegisterInputFormHost(&host);
        InputFormTest::TearDown();
    }

    // Opens the window as an MDI child on a recording surface. The character width per Shift-JIS
    // byte and the line height are in twips, so text sizes can be worked out by hand: 6 bytes at
    // the default 100 are 600 twips wide.
    void OpenWindow(double charWidth = 100, double lineHeight = 200)
    {
        auto recording = std::make_unique<RecordingSurface>(charWidth, lineHeight);
        // The window takes ownership of the surface on the next line. This plain pointer is kept
        // for the checks and must not be used once the window is gone.
        surface = recording.get();
        window = new frmREMARK(std::move(recording));
        QMdiSubWindow* sub = checkHost.area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        Settle();
    }

    // The texts printed since the surface was last cleared.
    std::vector<std::string> Printed() const
    {
        std::vector<std::string> texts;
        for (const auto& op : surface->Since(Kind::Text)) texts.push_back(op.text);
        return texts;
    }
};

}  // namespace

TEST_F(RemarkWindowTest, LoadsRegisteredAt7000TwipsAgainstTheRightEdgeAndUnloadsThroughItsButton)
{
    OpenWindow();
    EXPECT_EQ(core::LoadedRemarkWindow(), window);
    EXPECT_EQ(checkHost.remarkLoaded, std::vector<bool>{true});
    EXPECT_EQ(window->windowTitle(), "入力説明");
    QWidget& frame = core::FormFrame(*window);
    const korvel::ui::Twips tw(*window);
    EXPECT_EQ(frame.width(), tw.X(7000));
    EXPECT_EQ(frame.y(), 0);
    EXPECT_EQ(frame.x() + frame.width(), checkHost.area->viewport()->width());
    EXPECT_EQ(window->Command1->text(), "閉じる");
    // The button stands 50 twips from the bottom right corner.
    EXPECT_NEAR(window->Command1->x() + window->Command1->width(), window->width() - tw.X(50), 1);
    window->Command1->click();
    // Lets the deferred deletion set up by WA_DeleteOnClose run. The window pointer must not be
    // used after this, so the remaining checks ask core and the host instead.
    Settle();
    EXPECT_EQ(core::LoadedRemarkWindow(), nullptr);
    EXPECT_EQ(checkHost.remarkLoaded, (std::vector<bool>{true, false}));
}

TEST_F(RemarkWindowTest, AnUnlistedFormKeepsTheExplanationShownWhole)
{
    FakeForm node("InpNODE");
    core::SetActiveInputForm(&node);
    OpenWindow();
    EXPECT_EQ(window->windowTitle(), "入力説明 -節点-");
    // Calling front() on an empty vector is undefined, so the test stops here if nothing was
    // printed.
    ASSERT_FALSE(Printed().empty());
    EXPECT_EQ(Printed().front(), "[節点]");
    const std::string nodeText = window->RemarkText;
    const auto printed = Printed();

    // InpCONT has no explanation page. The refresh must therefore leave the caption, the printed
    // lines and RemarkText of the node page as they were.
    FakeForm cont("InpCONT");
    core::SetActiveInputForm(&cont);
    core::RefreshRemarkWindow();
    EXPECT_EQ(window->windowTitle(), "入力説明 -節点-");
    EXPECT_EQ(Printed(), printed);
    EXPECT_EQ(window->RemarkText, nodeText);

    // Back on the form with a page, its page is written again.
    core::SetActiveInputForm(&node);
    core::RefreshRemarkWindow();
    EXPECT_EQ(window->windowTitle(), "入力説明 -節点-");
    EXPECT_EQ(window->RemarkText, nodeText);
    EXPECT_EQ(Printed().front(), "[節点]");
}

TEST_F(RemarkWindowTest, PageCountsAcrossAreStrictlyGreaterThanOneSurface)
{
    FakeForm disp("InpDISP");
    core::SetActiveInputForm(&disp);
    OpenWindow();
    const double W = window->VisibleWidth();
    // The widths below are multiples of W and the page count divides by it, so a zero width would
    // make the cases meaningless.
    ASSERT_GT(W, 0);
    // Must match the page's line exactly, leading space included. Otherwise no line gets a width
    // and every case would end at one page.
    const std::string widest = " 同一変形する節点番号を入力します";
    // A text no wider than W is one page; a wider one takes the whole part of width / W, plus 1.
    // So 1.0 gives 1 and 1.01 gives 2, while exactly 2.0 gives 3, not 2.
    const struct {
        double widths;
        int max;
    } cases[] = {{1.0, 1}, {0.5, 1}, {2.5, 3}, {2.0, 3}, {1.01, 2}};
    for (const auto& c : cases) {
        // Every other line measures 0, so the page's width is exactly c.widths times W.
        surface->widthOf = [&](const std::string& line) { return line == widest ? W * c.widths : 0.0; };
        window->WriteRemark();
        EXPECT_EQ(window->HScroll1->maximum(), c.max) << c.widths;
        EXPECT_EQ(window->HScroll1->value(), 1) << c.widths;
    }
}

TEST_F(RemarkWindowTest, PageThreeShowsTheThirdBandAndANewFormStartsOnPageOne)
{
    FakeForm disp("InpDISP");
    core::SetActiveInputForm(&disp);
    OpenWindow();
    const double W = window->VisibleWidth();
    const double H = window->VisibleHeight();
    surface->widthOf = [&](const std::string& line) { return line.empty() ? 0.0 : W * 2.5; };
    window->WriteRemark();
    ASSERT_EQ(window->HScroll1->maximum(), 3);

    window->HScroll1->setValue(3);
    // Page n moves the picture left by n - 1 visible widths and makes the surface n widths wide.
    // For page 3 that is -2W and 3W, which puts the right edge at -2W + 3W = W.
    EXPECT_DOUBLE_EQ(window->PictureLeft(), -2 * W);
    EXPECT_DOUBLE_EQ(surface->Width(), 3 * W);
    EXPECT_DOUBLE_EQ(surface->Height(), H);
    // The whole text again from the enlarged surface's corner, whose first
    // two pages lie left of the window.
    ASSERT_FALSE(Printed().empty());
    EXPECT_EQ(surface->Since(Kind::Text).front().x1, 0);
    EXPECT_EQ(Printed().front(), "同一変形条件");
    // The surface ends at the right edge of the visible area.
    EXPECT_NEAR(window->Picture1->x() + window->Picture1->width(), korvel::ui::Twips(*window).X(W), 1);

    // Another form 1.5 pages wide: measured against one page, shown from page 1.
    FakeForm alfa("InpALFA");
    core::SetActiveInputForm(&alfa);
    // The surface is still 3W wide from the previous form. Measured against that, 1.5W would fit
    // on one page; measured against W it gives 1 + 1 = 2.
    surface->widthOf = [&](const std::string& line) { return line.empty() ? 0.0 : W * 1.5; };
    window->WriteRemark();
    EXPECT_DOUBLE_EQ(window->PictureLeft(), 0);
    EXPECT_DOUBLE_EQ(surface->Width(), W);
    EXPECT_EQ(window->HScroll1->maximum(), 2);
    EXPECT_EQ(window->HScroll1->value(), 1);
    EXPECT_EQ(Printed().front(), "フレーム倍率");
}

TEST_F(RemarkWindowTest, TheRangeSettingsOwnScrollEventsDrawNothing)
{
    FakeForm disp("InpDISP");
    core::SetActiveInputForm(&disp);
    OpenWindow();
    const double W = window->VisibleWidth();
    surface->widthOf = [&](const std::string& line) { return line.empty() ? 0.0 : W * 2.5; };
    window->WriteRemark();
    window->HScroll1->setValue(3);
    // A narrow page: the range shrinks to 1..1 and pulls the value to 1 while
    // the range is set; only WriteRemark's own print may appear.
    surface->widthOf = nullptr;
    // The whole log is scanned from this index because Printed() sees only what followed the last
    // clear, and would miss an extra print made before it.
    const std::size_t before = surface->ops.size();
    window->WriteRemark();
    int headings = 0;
    for (std::size_t i = before; i < surface->ops.size(); ++i)
        if (surface->ops[i].kind == Kind::Text && surface->ops[i].text == "同一変形条件") ++headings;
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(window->HScroll1->maximum(), 1);
    EXPECT_DOUBLE_EQ(window->PictureLeft(), 0);
}

TEST_F(RemarkWindowTest, PagingDownMovesTheSurfaceUpByWholePages)
{
    FakeForm sect("InpSECT");
    core::SetActiveInputForm(&sect);
    OpenWindow(100, 2000);  // 27 lines of 2000 twips: several pages high
    const double H = window->VisibleHeight();
    const int pages = window->VScroll1->maximum();
    ASSERT_GT(pages, 1);
    // The same rule downwards: 27 lines make 54000 twips, so a visible height of 20000, for
    // example, would give 2 + 1 = 3 pages. The assertion above makes sure that page 2 exists.
    EXPECT_EQ(pages, static_cast<int>(27 * 2000 / H) + 1);
    window->VScroll1->setValue(2);
    EXPECT_DOUBLE_EQ(window->PictureTop(), -H);
    EXPECT_DOUBLE_EQ(surface->Height(), 2 * H);
    EXPECT_EQ(Printed().front(), "[断面]");
}

TEST_F(RemarkWindowTest, HeightBelow2000TwipsSnapsBackAndAZeroSurfaceIsOnePage)
{
    FakeForm node("InpNODE");
    core::SetActiveInputForm(&node);
    OpenWindow();
    const korvel::ui::Twips tw(*window);
    QWidget& frame = core::FormFrame(*window);
    frame.resize(tw.X(3000), tw.Y(1000));
    Settle();
    EXPECT_EQ(frame.height(), tw.Y(2000));
    EXPECT_EQ(frame.width(), tw.X(3000));

    // The height now sits exactly on the 2000 twip limit, so only the width is tested. At 200
    // twips no visible width is left to divide by, and the range must fall back to one page
    // without a message.
    frame.resize(tw.X(200), tw.Y(2000));
    Settle();
    EXPECT_EQ(window->VisibleWidth(), 0);
    window->WriteRemark();
    EXPECT_EQ(window->HScroll1->maximum(), 1);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(RemarkWindowTest, PagingTheMemberLoadPageRedrawsTheWholeTableMeasuredByItsHiddenText)
{
    FakeForm elod("InpELOD");
    core::SetActiveInputForm(&elod);
    OpenWindow();
    EXPECT_EQ(window->windowTitle(), "入力説明 -要素荷重-");
    EXPECT_EQ(surface->Since(Kind::Line).size(), 70u);
    // The measuring text: its first line is the widest, 12 lines high.
    const double W = window->VisibleWidth();
    const double H = window->VisibleHeight();
    // The line is 64 bytes in Shift-JIS: 6 for the label, 46 for 23 double-byte characters and 12
    // for the x's, so 6400 twips.
    const double width = 100.0 * korvel::textfile::SjisWidth(
                                     " LY : 荷重タイプにより異なります。（マニュアル参照）xxxxxxxxxxxx");
    EXPECT_EQ(window->HScroll1->maximum(), width > W ? static_cast<int>(width / W) + 1 : 1);
    EXPECT_EQ(window->VScroll1->maximum(), 12 * 200 > H ? static_cast<int>(12 * 200 / H) + 1 : 1);

    // Forced onto two pages across: page 2 draws the whole table again.
    surface->widthOf = [&](const std::string& line) { return line.find("xxxx") != std::string::npos ? 1.5 * W : 0.0; };
    // Each line of the measuring text contains xxxx, so the page measures 1.5W and takes two
    // pages. The drawn labels do not contain it and measure 0.
    window->WriteRemark();
    ASSERT_EQ(window->HScroll1->maximum(), 2);
    window->HScroll1->setValue(2);
    EXPECT_DOUBLE_EQ(window->PictureLeft(), -W);
    EXPECT_EQ(surface->Since(Kind::Line).size(), 70u);
    // The measuring text serves the scroll ranges alone: it is kept in RemarkText but must never
    // reach the surface.
    for (const std::string& text : Printed()) EXPECT_EQ(text.find("xxxx"), std::string::npos);
    EXPECT_EQ(window->RemarkText.substr(0, 5), " LY :");
}

// --- The member-load page --------------------------------------------------------------

TEST(MemberLoadPage, DrawsTheTypeTableWithHandComputedFiguresAndUnitLabels)
{
    for (const int units : {0, 1}) {
        // This test has no fixture to save the global model, so it keeps a copy and puts it back
        // at the end of each pass.
        core::AnalysisModelRec saved = core::CurrentModel;
        core::CurrentModel.InputUnits = static_cast<std::int16_t>(units);
        // Set to 1 to show that the unit labels follow InputUnits alone and that drawing the page
        // leaves this field as it was.
        core::CurrentModel.SmallForceUnit = 1;
        RecordingSurface s(100, 200);
        s.Resize(20000, 20000);
        const korvel::ui::RemarkPage page = korvel::ui::WriteMemberLoadRemark(s);
        EXPECT_EQ(core::CurrentModel.SmallForceUnit, 1) << units;
        EXPECT_EQ(page.caption, "入力説明 -要素荷重-");
        std::string measuring = " LY : 荷重タイプにより異なります。（マニュアル参照）xxxxxxxxxxxx\r\n";
        for (int i = 0; i < 11; ++i) measuring += "xxxx\r\n";
        EXPECT_EQ(page.text, measuring);

        const auto lines = s.Since(Kind::Line);
        ASSERT_EQ(lines.size(), 70u) << units;
        for (const auto& l : lines) EXPECT_EQ(l.width, 0);

        // The heading is four lines of 200 twips: y0 = 800 twips.
        const std::string perLength = units == 0 ? "(t/m)  " : "(kN/m) ";
        // Each label is padded to 7 characters, so both unit systems measure the same and the
        // layout does not depend on the units.
        const std::string point = units == 0 ? "(t)    " : "(kN)   ";
        const std::string perArea = units == 0 ? "(t/m2) " : "(kN/m2)";
        // In drawing order, which the indexes into textOps below rely on: three heading texts,
        // then number and unit for each figure, with P単位: after the first pair.
        const std::vector<std::string> texts = {
            "[要素荷重]", "  P : 荷重の＋－は、指定する座標系に合わせる", "TYPE:",
            "０", perLength, "P単位:", "１～９", point, "１０", perArea, "１１", perArea, "１２", perArea,
            "１３", perArea, "１４", perLength, "１５", perLength, "１６", perArea, "１７", perArea, "１８", perArea,
            " LY : 荷重タイプにより異なります。（マニュアル参照）", " K  : 荷重の倍率",
            " MG : 部材座標系 = 0   , 絶対座標系（鉛直 = 1　,水平 = 2）"};
        std::vector<std::string> printed;
        for (const auto& op : s.Since(Kind::Text)) {
            printed.push_back(op.text);
            EXPECT_EQ(op.text.find("xxxx"), std::string::npos);
        }
        EXPECT_EQ(printed, texts) << units;

        const auto textOps = s.Since(Kind::Text);
        // "０" centred over 10..24 mm (567..1361 twips), 200 wide; on the line of "TYPE:" (600..800).
        EXPECT_DOUBLE_EQ(textOps[3].x1, 864);
        EXPECT_DOUBLE_EQ(textOps[3].y1, 600);
        // "P単位:" (6 bytes, 600 twips) flush left on the unit line y0 + 3 .. + 2t: 970..1370.
        EXPECT_DOUBLE_EQ(textOps[5].x1, 0);
        // Centred on the unit line: the middle of 970..1370 is 1170, less half a line of 100.
        EXPECT_DOUBLE_EQ(textOps[5].y1, 1070);
        // The last lines from y0 + 20 mm = 800 + 1134 twips.
        EXPECT_DOUBLE_EQ(textOps[textOps.size() - 3].y1, 1934);
        EXPECT_DOUBLE_EQ(textOps[textOps.size() - 3].x1, 0);
        EXPECT_DOUBLE_EQ(textOps[textOps.size() - 1].y1, 2334);

        // A failed ASSERT leaves just this lambda, which keeps a bad index from being read while
        // the remaining lines are still checked.
        auto expectLine = [&](std::size_t i, double x1, double y1, double x2, double y2) {
            ASSERT_LT(i, lines.size());
            EXPECT_DOUBLE_EQ(lines[i].x1, x1) << "line " << i;
            EXPECT_DOUBLE_EQ(lines[i].y1, y1) << "line " << i;
            EXPECT_DOUBLE_EQ(lines[i].x2, x2) << "line " << i;
            EXPECT_DOUBLE_EQ(lines[i].y2, y2) << "line " << i;
        };
        // Row 1 base 800 twips: member line at 998 (y + 3.5 mm), load top 885
        // (y + 1.5 mm), triangle tops 857 (y + 1 mm).
        // Type 0, x = 10 mm: member 567..1361, box 595..1332.
        expectLine(0, 567, 998, 1361, 998);
        // The load box is inset 0.5 mm at both ends of the member: 10.5 mm and 23.5 mm at 56.7
        // twips per mm give 595.35 and 1332.45, rounded to 595 and 1332.
        expectLine(1, 595, 998, 1332, 998);
        expectLine(2, 1332, 998, 1332, 885);
        expectLine(3, 1332, 885, 595, 885);
        expectLine(4, 595, 885, 595, 998);
        // Types 1-9, x = 25.5 mm: point loads at 28.3, 31.1, 33.9, 36.7 mm.
        expectLine(5, 1446, 998, 2240, 998);
        // The factor is 56.7 twips per mm, not the exact 1440 / 25.4: 28.3 mm gives 1604.61 and so
        // 1605, where the exact factor would give 1604.
        expectLine(6, 1605, 885, 1605, 998);
        expectLine(7, 1763, 885, 1763, 998);
        expectLine(8, 1922, 885, 1922, 998);
        expectLine(9, 2081, 885, 2081, 998);
        // Type 12, x = 72 mm: three triangles, points 72.5 + k·13/6 mm.
        const double p[7] = {4111, 4234, 4356, 4479, 4602, 4725, 4848};
        // Types 0 and 1-9 take five lines each and types 10 and 11 twelve together, so type 12
        // starts at 22. Its eleven lines are the member, three per triangle (two sides and a stem)
        // and the bar joining the stems.
        expectLine(22, 4082, 998, 4876, 998);
        expectLine(23, p[0], 998, p[1], 885);
        expectLine(24, p[1], 885, p[2], 998);
        expectLine(25, p[1], 885, p[1], 857);
        expectLine(26, p[2], 998, p[3], 885);
        expectLine(27, p[3], 885, p[4], 998);
        expectLine(28, p[3], 885, p[3], 857);
        expectLine(29, p[4], 998, p[5], 885);
        expectLine(30, p[5], 885, p[6], 998);
        expectLine(31, p[5], 885, p[5], 857);
        expectLine(32, p[1], 857, p[5], 857);
        // Row 2 (type 13 first) at y0 + 12 mm: its member line at y0 + 15.5 mm = 800 + 878.85 twips.
        expectLine(33, 567, 1679, 1361, 1679);
        core::CurrentModel = saved;
    }
}

// The diagram and load-case selection dialog on the offscreen platform.
#include "ui/view/frmSelctLC.h"

#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "analysis/input/reader.h"
#include "core/model.h"
#include "core/result_arrays.h"
#include "core/settings.h"
#include "core/store_env.h"
#include "drawing/recording_surface.h"
#include "output/print_selection.h"
#include "output/qt/frmPrnText.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "ui/view/layout_sketch.h"

using namespace korvel;
using korvel::core::testsupport::ReadBytes;
using korvel::core::testsupport::StoreEnvironment;
using korvel::core::testsupport::WriteBytes;
using korvel::ui::frmSelctLC;
using korvel::ui::LayoutPicture;
namespace fs = std::filesystem;

namespace {

// A model of `loadCases` load cases in a fresh work folder, with the scripted
// message port and the printer orientation put back afterwards.
struct DialogFixture {
    // The printer orientation and the model are program-wide state, so they are set here, before a
    // test opens a dialog. The orientation that was in force is already held in m_orientation,
    // because member initialisers run before this body.
    explicit DialogFixture(int loadCases, int orientation = 1)
    {
        core::CurrentModel.LoadCaseCount = loadCases;
        core::PrintOrientation = static_cast<std::int16_t>(orientation);
    }
    ~DialogFixture() { core::PrintOrientation = m_orientation; }

    // The kind goes into the member tag because the dialog empties the text it was opened with,
    // and the tests look at that afterwards. The dialog's callback points back into this fixture,
    // so a dialog must be declared after the fixture and thus be destroyed before it.
    std::unique_ptr<frmSelctLC> Open(const std::string& kind)
    {
        tag = kind;
        auto dialog = std::make_unique<frmSelctLC>(tag);
        dialog->ShowPreview = [this, d = dialog.get()] {
            // The state is copied while the dialog is still inside its OK handling. Reading it
            // after the click could not show whether the flag, the file and the orientation were
            // in place before the preview started.
            previews.push_back({core::GetSettingIni("KOR", "PrnText", "PrintFlag", "(none)"),
                                ReadBytes(Work() / "SelctLC.Txt"), core::PrintOrientation, d->isVisible()});
            // False means the preview was not cancelled during its build, so the dialog goes on to
            // close as accepted. True would keep it open.
            return false;
        };
        return dialog;
    }
    fs::path Work() const { return env.Wk(); }
    // The fallback text tells a flag that was not stored from one stored with some value.
    std::string PrintFlag() const { return core::GetSettingIni("KOR", "PrnText", "PrintFlag", "(none)"); }

    struct Preview {
        std::string printFlag;
        std::string selection;
        int orientation;
        bool dialogOpen;
    };
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    std::string tag;
    std::vector<Preview> previews;

private:
    // Takes the value from before the constructor body overwrites it. Moving this into the body
    // after the assignment would make the destructor put back the test's own orientation.
    std::int16_t m_orientation = core::PrintOrientation;
};

// Each item is followed by CR LF, the last one too, so {"5", "1", "3"} becomes "5\r\n1\r\n3\r\n".
// The comparisons are made on bytes, so a missing line end at the close of a file would fail.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\r\n";
    return out;
}

// The results are box indexes counted from 0 in ascending order, while the files hold load case
// numbers counted from 1. Box 2 is therefore load case 3.
std::vector<int> CheckedBoxes(const std::vector<QCheckBox*>& column)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < column.size(); ++i)
        if (column[i]->isChecked()) out.push_back(static_cast<int>(i));
    return out;
}

// Double-clicks a frame where none of its boxes lies (its lower right corner).
void DoubleClickOn(QWidget* frame) { QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 6, frame->height() - 6)); }

// The tolerance lets a size be given to one decimal: 1575 * 11905 / 16837 is 1113.64, which still
// matches an expected 1113.6.
void Near(double actual, double expected, const char* what) { EXPECT_NEAR(actual, expected, 0.05) << what; }

}  // namespace

// --- Form Load ------------------------------------------------------------------------

TEST(SelectLoadCaseLayout, PlacesInTwipsForOneAndTwentyLoadCases)
{
    // The rows hang together. In the single layout boxes are 355 apart, so box 20 is at 360 + 19 *
    // 355 = 7105; in the batch they are 275 apart, giving 5585. A frame is 355 higher than its
    // last box's top. In the single layout the buttons stand 100 below the frame: 120 + 715 + 100
    // = 935.
    struct Case {
        int cases;
        const char* kind;
        double lastBoxTop, frameHeight, buttonTop, cancelLeft, okLeft, clientWidth, clientHeight;
        double commandTop, frame2Height, frame8Top;  // batch only
    } cases[] = {
        {1, "5", 360, 715, 935, 1545, 505, 2895, 1510, 0, 0, 0},
        {20, "2", 7105, 7460, 7680, 1545, 505, 2895, 8255, 0, 0, 0},
        {1, "-1", 360, 715, 4745, 9345, 8305, 10695, 5320, 1175, 1650, 1870},
        {20, "-1", 5585, 5940, 9970, 9345, 8305, 10695, 10545, 6400, 6875, 7095},
    };
    // Each row gets its own fixture, since the number of boxes and the height of the window are
    // worked out from the model when the dialog is opened.
    for (const Case& c : cases) {
        DialogFixture f(c.cases);
        auto d = f.Open(c.kind);
        const bool batch = std::string(c.kind) == "-1";
        SCOPED_TRACE(std::to_string(c.cases) + " cases, tag " + c.kind);
        EXPECT_EQ(d->ClientWidth(), c.clientWidth);
        EXPECT_EQ(d->ClientHeight(), c.clientHeight);
        // Places are kept in twips, 1440 to the inch, and only the widget is in pixels. At 96 dpi
        // a width of 2895 becomes 2895 * 96 / 1440 = 193.
        EXPECT_EQ(d->width(), qRound(c.clientWidth * d->logicalDpiX() / 1440.0));
        EXPECT_EQ(d->height(), qRound(c.clientHeight * d->logicalDpiY() / 1440.0));
        EXPECT_EQ(d->Place(d->OK).Top, c.buttonTop);
        EXPECT_EQ(d->Place(d->CANCEL).Top, c.buttonTop);
        EXPECT_EQ(d->Place(d->CANCEL).Left, c.cancelLeft);
        EXPECT_EQ(d->Place(d->OK).Left, c.okLeft);
        EXPECT_EQ(d->Place(d->OK).Width, 990);
        EXPECT_EQ(d->Place(d->CANCEL).Width, 1230);
        if (!batch) {
            ASSERT_EQ(d->Check1.size(), static_cast<std::size_t>(c.cases));
            EXPECT_EQ(d->Place(d->Check1.back()).Top, c.lastBoxTop);
            EXPECT_EQ(d->Place(d->Frame1).Height, c.frameHeight);
            EXPECT_EQ(d->Place(d->Frame1).Top, 120);
            EXPECT_EQ(d->Place(d->Frame1).Left, 120);
            EXPECT_TRUE(d->Check1[0]->isChecked());
            EXPECT_EQ(CheckedBoxes(d->Check1), std::vector<int>{0});
            // The dialog has not been shown, so isVisible would be false for all its children.
            // isHidden tells the frames that were hidden on purpose from those that merely wait
            // for their parent.
            EXPECT_TRUE(d->Frame2->isHidden());
            EXPECT_TRUE(d->Frame8->isHidden());
            EXPECT_TRUE(d->Check7->isHidden());
            EXPECT_FALSE(d->Frame1->isHidden());
            for (std::size_t i = 1; i < d->Check1.size(); ++i) {
                // The step is measured between neighbours, so a rounding error that adds up down
                // the column would be found here and not just at the last box. With one load case
                // the loop has nothing to compare.
                EXPECT_EQ(d->Place(d->Check1[i]).Top - d->Place(d->Check1[i - 1]).Top, 355);
                EXPECT_EQ(d->Place(d->Check1[i]).Left, 240);
                EXPECT_EQ(d->Place(d->Check1[i]).Width, 2055);
                EXPECT_FALSE(d->Check1[i]->isHidden());
            }
            continue;
        }
        EXPECT_TRUE(d->Frame1->isHidden());
        EXPECT_FALSE(d->Frame2->isHidden());
        EXPECT_EQ(d->Place(d->Frame2).Top, 120);
        EXPECT_EQ(d->Place(d->Frame2).Left, 120);
        EXPECT_EQ(d->Place(d->Frame2).Height, c.frame2Height);
        // In the batch the parts stack downwards: 120 + 1650 + 100 = 1870 for Frame8, then 1870 +
        // 2775 + 100 = 4745 for the buttons. A change to the height of a column moves everything
        // below it.
        EXPECT_EQ(d->Place(d->Frame8).Top, c.frame8Top);
        EXPECT_EQ(d->Place(d->Frame8).Left, 120);
        EXPECT_EQ(d->Place(d->Frame8).Width, 10455);
        EXPECT_EQ(d->Place(d->Frame8).Height, 2775);
        EXPECT_EQ(d->Place(d->Command1[0]).Top, c.commandTop);
        EXPECT_EQ(d->Place(d->Command1[1]).Top, c.commandTop);
        EXPECT_EQ(d->Place(d->Command1[0]).Left, 8280);
        EXPECT_EQ(d->Place(d->Command1[1]).Left, 9360);
        EXPECT_EQ(d->Place(d->Check7).Top, c.buttonTop);
        EXPECT_EQ(d->Place(d->Check7).Left, 200);
        EXPECT_FALSE(d->Check7->isHidden());
        // The five columns stand 2040 twips apart. Index k is the diagram kind less one, so
        // ColumnOfKind[0] to [4] are Check2 to Check6.
        const double lefts[] = {240, 2280, 4320, 6360, 8400};
        for (int k = 0; k < 5; ++k) {
            ASSERT_EQ(d->ColumnOfKind[k].size(), static_cast<std::size_t>(c.cases));
            EXPECT_EQ(d->Place(d->FrameOfKind[k]).Height, c.frameHeight);
            EXPECT_EQ(d->Place(d->FrameOfKind[k]).Left, lefts[k]);
            EXPECT_EQ(d->Place(d->ColumnOfKind[k].back()).Top, c.lastBoxTop);
            EXPECT_EQ(d->Place(d->ColumnOfKind[k].back()).Width, k == 2 ? 1635 : 1575);
            EXPECT_TRUE(CheckedBoxes(d->ColumnOfKind[k]).empty());
            // A box's place is relative to its frame, so a box created under the wrong parent
            // would have the right numbers and still appear in another column.
            EXPECT_EQ(d->ColumnOfKind[k].back()->parentWidget(), d->FrameOfKind[k]);
        }
        EXPECT_FALSE(d->Check1[0]->isVisibleTo(d.get()));
    }
}

TEST(SelectLoadCaseLayout, CaptionsInFullWidthDigitsAndTheTagIsEmptied)
{
    // Twelve cases are the least that show the captions handling two digits well clear of the
    // first ten.
    DialogFixture f(12);
    auto d = f.Open("3");
    EXPECT_EQ(d->windowTitle(), "軸力図");
    EXPECT_EQ(d->PrintDiagramType, 3);
    EXPECT_EQ(d->PrintLayoutIndex, 0);
    // The opener's text is used up by the dialog, so a kind left over from one opening cannot
    // choose the layout of the next.
    EXPECT_TRUE(f.tag.empty());
    EXPECT_EQ(d->Check1[0]->text(), "荷重ケース１");
    EXPECT_EQ(d->Check1[11]->text(), "荷重ケース１２");
    EXPECT_TRUE(d->Frame2->isHidden());

    const std::pair<const char*, const char*> titles[] = {
        {"1", "荷重チェック図"}, {"2", "変位図"}, {"3", "軸力図"},
        {"4", "せん断力図"}, {"5", "モーメント図"}, {"-1", "一括印刷"},
    };
    for (const auto& [kind, title] : titles) {
        auto dialog = f.Open(kind);
        EXPECT_EQ(dialog->windowTitle(), title) << kind;
        const auto& column = std::string(kind) == "-1" ? dialog->ColumnOfKind[4] : dialog->Check1;
        ASSERT_EQ(column.size(), 12u) << kind;
        EXPECT_EQ(column[11]->text(), "荷重ケース１２") << kind;
    }
    auto batch = f.Open("-1");
    EXPECT_EQ(batch->PrintDiagramType, -1);
    // Keyboard focus is settled only once the window is shown and its events have run, so both
    // steps must come before the check of the focus.
    batch->show();
    QApplication::processEvents();
    EXPECT_EQ(batch->focusWidget(), batch->OK);
    EXPECT_FALSE(batch->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(batch->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    batch->reject();
}

// Only a kind of -1 opens the batch; other text, -2 included, falls to the single layout. A model
// with no load case still gets one box, and the height is 1510 as with one case.
TEST(SelectLoadCaseLayout, StrangeTagsAndModelsWithoutCasesOpenTheSingleLayout)
{
    for (const char* kind : {"", "abc", "0", "7", "1E999", "99999", "-2", " 4x"}) {
        DialogFixture f(0);
        auto d = f.Open(kind);
        EXPECT_TRUE(f.tag.empty()) << kind;
        EXPECT_TRUE(d->Frame2->isHidden()) << kind;
        ASSERT_EQ(d->Check1.size(), 1u) << kind;
        EXPECT_EQ(d->ClientHeight(), 1510) << kind;
    }
    DialogFixture f(0);
    // The kind is read from the leading number: " 4x" gives 4 after the blank and before the
    // letter, and "2.5" loses its fraction.
    EXPECT_EQ(f.Open(" 4x")->PrintDiagramType, 4);
    EXPECT_EQ(f.Open("2.5")->PrintDiagramType, 2);
    auto batch = f.Open("-1");
    EXPECT_EQ(batch->Check2.size(), 1u);
    EXPECT_EQ(batch->ClientHeight(), 5320);
    // A kind the files do not know is refused at OK, with nothing written.
    auto odd = f.Open("7");
    odd->show();
    f.port.Queue(ui::Answer::Ok);
    odd->OK->click();
    ASSERT_EQ(f.port.messages.size(), 1u);
    EXPECT_EQ(f.port.messages[0].title, "印刷不可");
    EXPECT_TRUE(f.previews.empty());
    EXPECT_FALSE(fs::exists(f.Work() / "SelctLC.Txt"));
    EXPECT_EQ(f.PrintFlag(), "(none)");
    EXPECT_TRUE(odd->isVisible());
    odd->reject();
}

// --- Restoring the last batch ----------------------------------------------------------

TEST(SelectLoadCaseRestore, BoxesBreakAndLayoutComeBackAndCasesAboveTheModelAreSkipped)
{
    // The file lists the batch mark, the break box, the layout, and then for each kind its number,
    // its count less one and its case numbers. Here "1", "1", "3", "10" is kind 1 with two cases,
    // boxes 2 and 9. Kind 5 names cases 2 and 15; the model has ten, so only box 1 is ticked.
    DialogFixture f(10);
    WriteBytes(f.Work() / "AllPrnSet.txt",
               Lines({"-1", "1", "4", "1", "1", "3", "10", "2", "-1", "3", "0", "1", "4", "-1", "5", "1", "2", "15"}));
    auto d = f.Open("-1");
    EXPECT_EQ(CheckedBoxes(d->Check6), std::vector<int>{1});
    EXPECT_EQ(CheckedBoxes(d->Check2), (std::vector<int>{2, 9}));
    EXPECT_TRUE(CheckedBoxes(d->Check3).empty());
    EXPECT_EQ(CheckedBoxes(d->Check4), std::vector<int>{0});
    EXPECT_TRUE(CheckedBoxes(d->Check5).empty());
    EXPECT_TRUE(d->Check7->isChecked());
    EXPECT_EQ(d->PrintLayoutIndex, 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d->Picture1[i]->Background(), i == 4 ? LayoutPicture::Back::Cyan : LayoutPicture::Back::Window) << i;
    // The file stays for the next opening.
    EXPECT_TRUE(fs::exists(f.Work() / "AllPrnSet.txt"));
}

// A file is taken whole or not at all. Several of these name a valid case before the bad value, so
// a reader that ticked boxes as it went would leave some of them ticked.
TEST(SelectLoadCaseRestore, NoFileOrADamagedOneGivesTheDefaults)
{
    // In order after the empty entry: layout 9 where the pictures run from 0 to 5, a case that is
    // no number, a break value other than 0 or 1, case number 0, and a file that stops after kind
    // 2.
    const std::string damaged[] = {
        "",  // no file
        Lines({"-1", "0", "9", "1", "-1", "2", "-1", "3", "-1", "4", "-1", "5", "-1"}),
        Lines({"-1", "1", "2", "1", "0", "x"}),
        Lines({"-1", "3", "2", "1", "0", "1", "2", "-1", "3", "-1", "4", "-1", "5", "-1"}),
        Lines({"-1", "1", "2", "1", "0", "0", "2", "-1", "3", "-1", "4", "-1", "5", "-1"}),
        Lines({"-1", "1", "2", "1", "0", "1", "2", "-1"}),
    };
    // Any orientation but 1 shows as landscape, yet opening the dialog must not rewrite the stored
    // value, not even an unusual 0 or 3.
    for (int orientation : {1, 2, 0, 3}) {
        for (std::size_t n = 0; n < std::size(damaged); ++n) {
            DialogFixture f(3, orientation);
            if (n > 0) WriteBytes(f.Work() / "AllPrnSet.txt", damaged[n]);
            auto d = f.Open("-1");
            SCOPED_TRACE("file " + std::to_string(n) + ", orientation " + std::to_string(orientation));
            for (const auto& column : d->ColumnOfKind) EXPECT_TRUE(CheckedBoxes(column).empty());
            EXPECT_FALSE(d->Check7->isChecked());
            EXPECT_EQ(d->PrintLayoutIndex, 0);
            EXPECT_EQ(d->Picture1[0]->Background(), LayoutPicture::Back::Cyan);
            EXPECT_EQ(d->Picture1[0]->BackColor(), QColor(0, 255, 255));
            for (int i = 1; i < 6; ++i) EXPECT_EQ(d->Picture1[i]->Background(), LayoutPicture::Back::Window);
            EXPECT_EQ(d->Option1[0]->isChecked(), orientation == 1);
            EXPECT_EQ(d->Option1[1]->isChecked(), orientation != 1);
            EXPECT_EQ(core::PrintOrientation, orientation);
        }
    }
}

// The count is stored less one, so -1 means no case follows and the next item is already the next
// kind. Reading even one number after it would shift all the kinds behind it, which the ticks of
// kinds 2 and 5 would show.
TEST(SelectLoadCaseRestore, CountMinusOneReadsNoCase)
{
    DialogFixture f(2);
    WriteBytes(f.Work() / "AllPrnSet.txt", Lines({"-1", "0", "1", "1", "-1", "2", "1", "1", "2", "3", "-1", "4", "-1",
                                                  "5", "0", "1"}));
    auto d = f.Open("-1");
    EXPECT_TRUE(CheckedBoxes(d->Check2).empty());
    EXPECT_EQ(CheckedBoxes(d->Check3), (std::vector<int>{0, 1}));
    EXPECT_EQ(CheckedBoxes(d->Check6), std::vector<int>{0});
    EXPECT_EQ(d->PrintLayoutIndex, 1);
}

// --- Choosing --------------------------------------------------------------------------

TEST(SelectLoadCaseChoosing, FrameDoubleClickFollowsBoxZero)
{
    DialogFixture f(4);
    auto d = f.Open("-1");
    d->show();
    // Box 0 is ticked, so the first double-click clears the column. It is then clear, so the
    // second ticks all four.
    d->Check5[0]->setChecked(true);
    DoubleClickOn(d->Frame6);
    EXPECT_TRUE(CheckedBoxes(d->Check5).empty());
    DoubleClickOn(d->Frame6);
    EXPECT_EQ(CheckedBoxes(d->Check5), (std::vector<int>{0, 1, 2, 3}));
    // Only box 0 decides, whatever the others hold.
    d->Check2[2]->setChecked(true);
    DoubleClickOn(d->Frame3);
    EXPECT_EQ(CheckedBoxes(d->Check2), (std::vector<int>{0, 1, 2, 3}));
    // A frame acts on its own column only; the neighbouring one stays as it was.
    EXPECT_TRUE(CheckedBoxes(d->Check3).empty());
    // Frames without an action.
    DoubleClickOn(d->Frame2);
    DoubleClickOn(d->Frame8);
    EXPECT_TRUE(CheckedBoxes(d->Check4).empty());
    d->reject();

    // A single dialog opens with box 0 ticked, so here the first double-click empties the column
    // without any preparation.
    auto single = f.Open("4");
    single->show();
    DoubleClickOn(single->Frame1);
    EXPECT_TRUE(CheckedBoxes(single->Check1).empty());
    DoubleClickOn(single->Frame1);
    EXPECT_EQ(CheckedBoxes(single->Check1), (std::vector<int>{0, 1, 2, 3}));
    single->reject();
}

TEST(SelectLoadCaseChoosing, SelectAllThenOneClearedWritesEveryOtherPair)
{
    DialogFixture f(3);
    auto d = f.Open("-1");
    d->show();
    QTest::mouseClick(d->Command1[0], Qt::LeftButton);
    for (const auto& column : d->ColumnOfKind) EXPECT_EQ(CheckedBoxes(column), (std::vector<int>{0, 1, 2}));
    // The box of the single layout exists in the batch as well, though hidden. Selecting all must
    // leave it out.
    EXPECT_FALSE(d->Check1[0]->isChecked());
    // The click is aimed at the tick mark near the left edge, because a check box need not react
    // over its whole width.
    QTest::mouseClick(d->Check4[1], Qt::LeftButton, {}, QPoint(8, d->Check4[1]->height() / 2));
    EXPECT_FALSE(d->Check4[1]->isChecked());
    QTest::mouseClick(d->OK, Qt::LeftButton);
    ASSERT_EQ(f.previews.size(), 1u);
    // The file is read back with the reader in the print output code, so the test holds writer and
    // reader to the same format. Both arguments of Selected count from 1.
    const auto s = output::ReadPrintSelection((f.Work() / "AllPrnSet.txt").string(), 3);
    std::set<std::pair<int, int>> marked;
    for (int lc = 1; lc <= 3; ++lc)
        for (int k = 1; k <= 5; ++k)
            if (s.Selected(lc, k)) marked.insert({lc, k});
    // Fourteen of the fifteen pairs remain. The cleared box is Check4[1], which is kind 3 and load
    // case 2.
    std::set<std::pair<int, int>> expected;
    for (int lc = 1; lc <= 3; ++lc)
        for (int k = 1; k <= 5; ++k)
            if (!(lc == 2 && k == 3)) expected.insert({lc, k});
    EXPECT_EQ(marked, expected);
    EXPECT_EQ(f.previews[0].selection, ReadBytes(f.Work() / "AllPrnSet.txt"));

    // This opening restores the fourteen ticks just saved, so the clearing button has something to
    // clear.
    auto again = f.Open("-1");
    QTest::mouseClick(again->Command1[1], Qt::LeftButton);
    for (const auto& column : again->ColumnOfKind) EXPECT_TRUE(CheckedBoxes(column).empty());
}

TEST(SelectLoadCaseChoosing, PictureClickMovesTheCyanAndSetsTheLayout)
{
    DialogFixture f(2);
    auto d = f.Open("-1");
    d->show();
    // Taken from the palette because the window colour depends on the desktop style, unlike the
    // fixed cyan and white.
    const QColor window = d->Picture1[5]->palette().color(QPalette::Window);
    QTest::mouseClick(d->Picture1[3], Qt::LeftButton);
    EXPECT_EQ(d->PrintLayoutIndex, 3);
    EXPECT_EQ(d->Picture1[3]->BackColor(), QColor(0, 255, 255));
    // A picture that loses the choice turns white and does not go back to the window colour; one
    // that was never chosen keeps the window colour.
    EXPECT_EQ(d->Picture1[0]->BackColor(), QColor(255, 255, 255));
    EXPECT_EQ(d->Picture1[5]->BackColor(), window);
    EXPECT_EQ(d->Picture1[5]->Background(), LayoutPicture::Back::Window);
    // Choosing the chosen picture again must leave it cyan. Whitening the old choice after
    // colouring the new one would turn it white here, as both are the same picture.
    QTest::mouseClick(d->Picture1[3], Qt::LeftButton);
    EXPECT_EQ(d->PrintLayoutIndex, 3);
    EXPECT_EQ(d->Picture1[3]->Background(), LayoutPicture::Back::Cyan);
    QTest::mouseClick(d->Picture1[5], Qt::LeftButton);
    EXPECT_EQ(d->Picture1[3]->Background(), LayoutPicture::Back::White);
    EXPECT_EQ(d->Picture1[0]->Background(), LayoutPicture::Back::White);
    EXPECT_EQ(d->Picture1[1]->Background(), LayoutPicture::Back::Window);
    EXPECT_EQ(d->PrintLayoutIndex, 5);

    // What the picture shows: cyan inside, the black outline at a tenth of its width.
    const QImage image = d->Picture1[5]->grab().toImage();
    // Two pixels on each side are left out as the border. The middle of layout 5 lies in the gap
    // between its four boxes, from 45 to 55 hundredths, so that point shows the background.
    const int innerWidth = image.width() - 4, innerHeight = image.height() - 4;
    EXPECT_EQ(image.pixelColor(2 + innerWidth / 2, 2 + innerHeight / 2), QColor(0, 255, 255));
    int darkest = 255;
    for (int x = 2 + innerWidth / 20; x <= 2 + innerWidth * 3 / 20; ++x)
        darkest = std::min(darkest, image.pixelColor(x, 2 + innerHeight / 4).red());
    EXPECT_LT(darkest, 128);
}

TEST(SelectLoadCaseChoosing, OrientationReshapesAndCentresThePictures)
{
    DialogFixture f(2, 1);
    auto d = f.Open("-1");
    d->show();
    QTest::mouseClick(d->Picture1[2], Qt::LeftButton);
    for (int i = 0; i < 6; ++i) {
        // The longer side stays at 1575 in both orientations and the shorter is 1575 * 11905 /
        // 16837, about 1113.64. Portrait and landscape merely swap the two.
        Near(d->Place(d->Picture1[i]).Width, 1575.0 * 11905 / 16837, "portrait width");
        Near(d->Place(d->Picture1[i]).Height, 1575, "portrait height");
    }
    QTest::mouseClick(d->Option1[1], Qt::LeftButton, {}, QPoint(6, d->Option1[1]->height() / 2));
    ASSERT_TRUE(d->Option1[1]->isChecked());
    for (int i = 0; i < 6; ++i) {
        const ui::TwipRect& r = d->Place(d->Picture1[i]);
        Near(r.Width, 1575, "landscape width");
        Near(r.Height, 1113.6, "landscape height");
        // The six pictures share the 10455 twips of Frame8 in equal slots of 1742.5. Picture i is
        // centred in its slot, so picture 0 is centred at 871.25 and picture 5 at 9583.75,
        // whatever its width.
        Near(r.Left + r.Width / 2, 1742.5 * i + 871.25, "centre");
        EXPECT_EQ(r.Top, 1080);
        EXPECT_EQ(d->Picture1[i]->height(), qRound(r.Height * d->logicalDpiY() / 1440.0));
    }
    // The orientation buttons change neither the layout, nor the colours, nor the printer.
    EXPECT_EQ(d->PrintLayoutIndex, 2);
    EXPECT_EQ(d->Picture1[2]->Background(), LayoutPicture::Back::Cyan);
    // The choice stays inside the dialog until OK. Storing it here would let a cancelled dialog
    // change the printer setting.
    EXPECT_EQ(core::PrintOrientation, 1);
    d->Option1[0]->click();
    for (int i = 0; i < 6; ++i) {
        const ui::TwipRect& r = d->Place(d->Picture1[i]);
        Near(r.Width, 1113.6, "portrait width");
        Near(r.Left + r.Width / 2, 1742.5 * i + 871.25, "centre");
    }
    d->reject();
}

TEST(SelectLoadCaseChoosing, LayoutSketchesAreTheirRectanglesInHundredths)
{
    using Kind = drawing::RecordingSurface::Kind;
    // The order within a layout counts as well as the rectangles, because the drawn boxes are
    // compared by index. Layout 5 goes down the left side first, then bottom right, then top
    // right.
    const std::vector<std::array<double, 4>> expected[] = {
        {{10, 10, 90, 90}},
        {{10, 10, 45, 90}, {55, 10, 90, 90}},
        {{10, 10, 90, 45}, {10, 55, 90, 90}},
        {{10, 10, 30, 90}, {40, 10, 60, 90}, {70, 10, 90, 90}},
        {{10, 10, 90, 30}, {10, 40, 90, 60}, {10, 70, 90, 90}},
        {{10, 10, 45, 45}, {10, 55, 45, 90}, {55, 55, 90, 90}, {55, 10, 90, 45}},
    };
    for (int layout = 0; layout < 6; ++layout) {
        // On a surface of 100 by 100 the hundredths are the coordinates themselves, so no scaling
        // enters the comparison.
        drawing::RecordingSurface surface(100, 100);
        ui::DrawLayoutSketch(surface, layout);
        ASSERT_EQ(surface.ops.size(), expected[layout].size()) << layout;
        for (std::size_t r = 0; r < surface.ops.size(); ++r) {
            const auto& op = surface.ops[r];
            EXPECT_EQ(op.kind, Kind::Box);
            EXPECT_EQ((std::array<double, 4>{op.x1, op.y1, op.x2, op.y2}), expected[layout][r]) << layout << " " << r;
            EXPECT_EQ(op.colour, 0);
        }
    }
    // Layouts run from 0 to 5; a number on either side of that draws nothing.
    for (int other : {-1, 6, 100}) {
        drawing::RecordingSurface surface(100, 100);
        ui::DrawLayoutSketch(surface, other);
        EXPECT_TRUE(surface.ops.empty()) << other;
    }
    // On a landscape picture the hundredths follow its proportions.
    drawing::RecordingSurface picture(1575, 1113.6);
    // Width and height are scaled separately: 45 hundredths become 708.75 across but 501.12 down.
    ui::PercentSurface percent(picture);
    ui::DrawLayoutSketch(percent, 5);
    ASSERT_EQ(picture.ops.size(), 4u);
    EXPECT_DOUBLE_EQ(picture.ops[0].x2, 1575 * 0.45);
    EXPECT_DOUBLE_EQ(picture.ops[0].y2, 1113.6 * 0.45);
    EXPECT_DOUBLE_EQ(picture.ops[1].y1, 1113.6 * 0.55);
}

// --- Confirming ------------------------------------------------------------------------

TEST(SelectLoadCaseConfirm, EmptySelectionIsRefusedAndWritesNothing)
{
    struct Case {
        const char* kind;
        const char* text;
    } cases[] = {
        {"-1", "プレビューする図面タイプの荷重ケースを選択してください！！！"},
        {"2", "プレビューする荷重ケースを選択してください！！！"},
    };
    for (const Case& c : cases) {
        DialogFixture f(3);
        auto d = f.Open(c.kind);
        d->show();
        // The single layout starts with its first case ticked and must be emptied by hand. The
        // batch columns are empty from the start.
        d->Check1[0]->setChecked(false);
        f.port.Queue(ui::Answer::Ok);
        // The message is raised while this click is being handled, so its answer has to be queued
        // beforehand.
        QTest::mouseClick(d->OK, Qt::LeftButton);
        ASSERT_EQ(f.port.messages.size(), 1u) << c.kind;
        const ui::Message& m = f.port.messages[0];
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.title, "印刷不可");
        EXPECT_EQ(m.icon, ui::Icon::Warning);
        EXPECT_EQ(m.buttons, ui::Buttons::Ok);
        EXPECT_TRUE(f.previews.empty());
        EXPECT_TRUE(d->isVisible());
        // Rejected is also 0, the result of a dialog that has not been closed, so this line means
        // something only together with the check that the window is still visible.
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(f.PrintFlag(), "(none)");
        EXPECT_FALSE(fs::exists(f.Work() / "SelctLC.Txt"));
        EXPECT_FALSE(fs::exists(f.Work() / "AllPrnSet.txt"));
        d->reject();
    }
}

TEST(SelectLoadCaseConfirm, BatchOkWritesBothFilesStoresTheKindAndTheOrientation)
{
    DialogFixture f(3, 1);
    auto d = f.Open("-1");
    d->show();
    d->Check2[0]->setChecked(true);
    d->Check2[1]->setChecked(true);
    d->Check4[1]->setChecked(true);
    for (QCheckBox* box : d->Check6) box->setChecked(true);
    d->Check7->setChecked(true);
    QTest::mouseClick(d->Picture1[5], Qt::LeftButton);
    d->Option1[1]->click();
    QTest::mouseClick(d->OK, Qt::LeftButton);
    // Batch mark, break on, layout 5; kind 1 has 1 + 1 cases, 1 and 2; kind 2 has none; kind 3 has
    // case 2; kind 4 has none; kind 5 has 2 + 1 cases, 1 to 3.
    const std::string expected = Lines({"-1", "1", "5", "1", "1", "1", "2", "2", "-1", "3", "0", "2", "4", "-1", "5",
                                        "2", "1", "2", "3"});
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.previews[0].printFlag, "-100");
    EXPECT_EQ(f.previews[0].selection, expected);
    // The orientation has to be stored before the preview is called, or the pages would be laid
    // out for the old one.
    EXPECT_EQ(f.previews[0].orientation, 2);
    // The dialog stays open behind the preview so that a cancelled build can bring the user back
    // to it.
    EXPECT_TRUE(f.previews[0].dialogOpen);
    EXPECT_EQ(ReadBytes(f.Work() / "AllPrnSet.txt"), expected);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(f.port.messages.empty());

    // The next batch opening shows this batch again.
    auto next = f.Open("-1");
    EXPECT_EQ(CheckedBoxes(next->Check2), (std::vector<int>{0, 1}));
    EXPECT_EQ(CheckedBoxes(next->Check4), std::vector<int>{1});
    EXPECT_EQ(CheckedBoxes(next->Check6), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(next->Check7->isChecked());
    EXPECT_EQ(next->PrintLayoutIndex, 5);
    // The batch file has no place for the orientation. The button comes back because OK stored it
    // in core::PrintOrientation.
    EXPECT_TRUE(next->Option1[1]->isChecked());
}

TEST(SelectLoadCaseConfirm, SingleOkLeavesTheOrientationAndTheLastBatch)
{
    DialogFixture f(4, 2);
    const std::string batch = Lines({"-1", "0", "2", "1", "0", "4", "2", "-1", "3", "-1", "4", "-1", "5", "-1"});
    WriteBytes(f.Work() / "AllPrnSet.txt", batch);
    auto d = f.Open("5");
    d->show();
    // Box 0 is ticked from the opening, so this makes two cases. The single file is just the kind
    // and the case numbers, here 5, 1 and 3, with no break, layout or count.
    d->Check1[2]->setChecked(true);
    QTest::mouseClick(d->OK, Qt::LeftButton);
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.previews[0].printFlag, "-100");
    EXPECT_EQ(f.previews[0].selection, Lines({"5", "1", "3"}));
    EXPECT_EQ(core::PrintOrientation, 2);
    // A single preview must not replace the remembered batch, which would otherwise be gone at the
    // next batch opening.
    EXPECT_EQ(ReadBytes(f.Work() / "AllPrnSet.txt"), batch);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST(SelectLoadCaseConfirm, CancelWritesAndStoresNothing)
{
    DialogFixture f(2, 1);
    const std::string batch = Lines({"-1", "0", "2", "1", "0", "2", "2", "-1", "3", "-1", "4", "-1", "5", "-1"});
    WriteBytes(f.Work() / "AllPrnSet.txt", batch);
    auto d = f.Open("-1");
    d->show();
    // The ticks and the orientation are both changed first, so that each check below would notice
    // if cancelling kept something.
    QTest::mouseClick(d->Command1[0], Qt::LeftButton);
    d->Option1[1]->click();
    QTest::mouseClick(d->CANCEL, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(f.previews.empty());
    EXPECT_EQ(ReadBytes(f.Work() / "AllPrnSet.txt"), batch);
    EXPECT_FALSE(fs::exists(f.Work() / "SelctLC.Txt"));
    EXPECT_EQ(f.PrintFlag(), "(none)");
    EXPECT_EQ(core::PrintOrientation, 1);
}

TEST(SelectLoadCaseConfirm, WriteFailureShowsTheMessageAndKeepsTheOldBatch)
{
    DialogFixture f(2, 1);
    const std::string batch = Lines({"-1", "0", "2", "1", "0", "2", "2", "-1", "3", "-1", "4", "-1", "5", "-1"});
    WriteBytes(f.Work() / "AllPrnSet.txt", batch);
    // The order of the two rounds matters, as they share a work folder: the second puts a folder
    // where the batch file was, and the first still needs that file to compare.
    for (int failing : {1, 2}) {
        auto d = f.Open("-1");
        d->show();
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        d->Option1[1]->click();
        f.port.messages.clear();
        f.port.Queue(ui::Answer::Ok);
        if (failing == 1) {
            // Only one write fails. It hits the selection file because that one is written before
            // the copy, so the old batch must not have been touched yet.
            textfile::testing::FailNextWrites(1);  // the selection file
        } else {
            // The copy: a folder stands where the copy goes.
            fs::rename(f.Work() / "AllPrnSet.txt", f.Work() / "kept");
            // The folder has something in it because an empty one could be removed or replaced and
            // the write would then succeed.
            fs::create_directories(f.Work() / "AllPrnSet.txt" / "x");
        }
        QTest::mouseClick(d->OK, Qt::LeftButton);
        SCOPED_TRACE(failing);
        ASSERT_EQ(f.port.messages.size(), 1u);
        EXPECT_EQ(f.port.messages[0].title, "印刷不可");
        EXPECT_EQ(f.port.messages[0].icon, ui::Icon::Critical);
        EXPECT_NE(f.port.messages[0].text.find("印刷する図面の選択を保存できませんでした。"), std::string::npos);
        EXPECT_TRUE(f.previews.empty());
        EXPECT_TRUE(d->isVisible());
        // Holds in both rounds: when only the copy fails, no selection file may stay behind
        // either, as a later preview could take it for a confirmed choice.
        EXPECT_FALSE(fs::exists(f.Work() / "SelctLC.Txt"));
        EXPECT_EQ(f.PrintFlag(), "(none)");
        EXPECT_EQ(core::PrintOrientation, 1);
        if (failing == 1) {
            EXPECT_EQ(ReadBytes(f.Work() / "AllPrnSet.txt"), batch);
        } else {
            EXPECT_TRUE(fs::is_directory(f.Work() / "AllPrnSet.txt" / "x"));
        }
        // The user can press OK again once the cause is gone, so the ticks have to survive the
        // failure.
        EXPECT_EQ(CheckedBoxes(d->Check3), (std::vector<int>{0, 1}));
        d->reject();
    }
}

TEST(SelectLoadCaseConfirm, WhatStandsInTheSelectionFilesPlaceIsLeftAlone)
{
    DialogFixture f(2);
    fs::create_directories(f.Work() / "SelctLC.Txt");
    // The link points to nothing. Writing through it would create the file elsewhere, which the
    // last checks look for.
    fs::create_symlink(f.Work() / "elsewhere", f.Work() / "AllPrnSet.txt");
    auto single = f.Open("2");
    single->show();
    // Two answers, one for the single dialog's message and one for that of the batch dialog opened
    // further down.
    f.port.Queue(ui::Answer::Ok, 2);
    single->OK->click();
    EXPECT_TRUE(single->isVisible());
    EXPECT_TRUE(fs::is_directory(f.Work() / "SelctLC.Txt"));
    fs::remove(f.Work() / "SelctLC.Txt");
    fs::create_symlink(f.Work() / "target", f.Work() / "SelctLC.Txt");
    auto batch = f.Open("-1");
    batch->show();
    batch->Check3[1]->setChecked(true);
    batch->OK->click();
    EXPECT_TRUE(batch->isVisible());
    ASSERT_EQ(f.port.messages.size(), 2u);
    for (const ui::Message& m : f.port.messages) EXPECT_EQ(m.title, "印刷不可");
    EXPECT_TRUE(f.previews.empty());
    // is_symlink looks at the link itself, while exists follows it. Both kinds of check are
    // needed: the link was not replaced, and nothing was written at its end.
    EXPECT_TRUE(fs::is_symlink(f.Work() / "SelctLC.Txt"));
    EXPECT_TRUE(fs::is_symlink(f.Work() / "AllPrnSet.txt"));
    EXPECT_FALSE(fs::exists(f.Work() / "target"));
    EXPECT_FALSE(fs::exists(f.Work() / "elsewhere"));
    EXPECT_EQ(f.PrintFlag(), "(none)");
    single->reject();
    batch->reject();
}

TEST(SelectLoadCaseConfirm, TheRealPreviewReadsTheSelectionAndDeletesItAsItCloses)
{
    DialogFixture f(3);
    auto d = f.Open("3");
    d->show();
    d->Check1[2]->setChecked(true);
    bool read = false;
    d->ShowPreview = [&] {
        output::frmPrnText preview(d.get());
        EXPECT_EQ(preview.PrintKind, -100);
        // Evaluated while the preview is alive, because the file it read is deleted when it
        // closes. Cases 1 and 3 of kind 3 are expected, the first from the opening default, and
        // case 2 shows that not simply everything is selected.
        read = preview.Selection.Selected(1, 3) && preview.Selection.Selected(3, 3) && !preview.Selection.Selected(2, 3);
        // Must be posted before exec, which does not return until the preview is closed. The timer
        // fires in the loop exec runs.
        QTimer::singleShot(0, &preview, [&preview] { preview.reject(); });
        preview.exec();
        return preview.ClosedForCancelledBuild();
    };
    QTest::mouseClick(d->OK, Qt::LeftButton);
    EXPECT_TRUE(read);
    EXPECT_FALSE(fs::exists(f.Work() / "SelctLC.Txt"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// A preview whose build the user cancels (キャンセル of its progress window)
// brings the user back to the batch dialog with the choice as it was; a
// preview that was built and then left closes the dialog as before.
TEST(SelectLoadCaseConfirm, APreviewCancelledInItsBuildBringsTheChoiceBack)
{
    DialogFixture f(3);
    auto d = f.Open("-1");
    d->show();
    d->Check2[1]->setChecked(true);
    d->Check6[2]->setChecked(true);
    QTest::mouseClick(d->Picture1[2], Qt::LeftButton);
    bool cancel = true;
    int previews = 0;
    d->ShowPreview = [&] {
        ++previews;
        output::frmPrnText preview(d.get());
        preview.ProgressAfterMs = 0;  // every build counts as long
        // The figures are built from a model without analysis results, which is enough to go
        // through the whole build. The data must outlive exec, as the build callback holds it by
        // reference.
        const core::ResultDrawingData noResults = core::UnanalysedDrawingData(core::CurrentModel);
        preview.BuildFigurePages = [&](output::PrintDoc& doc, const output::PrintSelection& selection) {
            preview.BuildDefaultFigurePages(doc, selection, noResults);
        };
        // The timer plays the user. It can fire both while the progress window handles events
        // during the build and later in the preview's own loop, so one handler covers both rounds.
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(w);
                if (progress == nullptr || !progress->isVisible()) continue;
                // The handler may run again before the build notices the cancel, so an already
                // cancelled window is not clicked a second time.
                if (cancel && !progress->wasCanceled()) {
                    if (auto* button = progress->findChild<QPushButton*>()) button->click();
                }
            }
            // Built and shown: the user leaves it with 戻る.
            if (!cancel && preview.isVisible() && preview.Printer1().PageCount() > 0) preview.CANCEL->click();
        });
        user.start();
        preview.exec();
        return preview.ClosedForCancelledBuild();
    };
    QTest::mouseClick(d->OK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(d->isVisible()) << "back at the choice";
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(CheckedBoxes(d->Check2), std::vector<int>{1});
    EXPECT_EQ(CheckedBoxes(d->Check6), std::vector<int>{2});
    EXPECT_EQ(d->PrintLayoutIndex, 2);
    EXPECT_TRUE(f.port.messages.empty());

    // The callback holds this flag by reference, so the same dialog now meets a preview that is
    // built to the end and then left.
    cancel = false;
    QTest::mouseClick(d->OK, Qt::LeftButton);
    EXPECT_EQ(previews, 2);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// KORVEL_SHOT_DIR=folder keeps pictures of the batch dialog (landscape, layout
// 5) and a single dialog for the example frame, and of a batch of 20 cases.
TEST(SelectLoadCaseConfirm, Pictures)
{
    const char* dir = std::getenv("KORVEL_SHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "KORVEL_SHOT_DIR not set";
    // The case count given here does not last: the example frame read below replaces the current
    // model.
    DialogFixture f(0, 2);
    const fs::path example =
        fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor" / "２スパン３層ラーメン.inp";
    core::MakeCurrentModel(analysis::ReadAnalysisInput(example.string(), false, f.env.An().string() + "/").AsRead);
    // The batch picture ticks the second box of a column, so a model with one case would index
    // past its end.
    ASSERT_GE(core::CurrentModel.LoadCaseCount, 2);
    const auto save = [dir](QWidget& w, const char* name) {
        w.show();
        QApplication::processEvents();
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
    };
    auto batch = f.Open("-1");
    batch->Check2[0]->setChecked(true);
    batch->Check6[1]->setChecked(true);
    QTest::mouseClick(batch->Picture1[5], Qt::LeftButton);
    save(*batch, "selctlc_batch.png");
    auto single = f.Open("5");
    save(*single, "selctlc_single.png");
    // This fixture saves the landscape setting made by the first one and puts it back. Being
    // destroyed earlier, it leaves the first to restore the original value.
    DialogFixture many(20, 1);
    auto big = many.Open("-1");
    save(*big, "selctlc_batch20.png");
}

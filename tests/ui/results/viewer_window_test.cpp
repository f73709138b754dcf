// The result viewer window on the offscreen platform: the file and buttons of
// each kind, saving, the status text, printing through the preview and the
// settings it deletes when it closes.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QTest>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/interfaces.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/settings.h"
#include "core/store_env.h"
#include "platform/ui_port.h"
#include "results/viewer_text.h"
#include "support/small_disk.h"
#include "ui/main/main_windows.h"
#include "ui/results/frmKakuninText.h"
#include "ui/results/result_windows.h"

using namespace korvel;
namespace fs = std::filesystem;
using core::testsupport::Cp932;
using core::testsupport::ReadBytes;
using core::testsupport::WriteBytes;

namespace {

// Drives the result viewer window through its real widgets and checks the outcome on the screen,
// on disk and in the scripted message port. The kind of listing travels through the
// PrnText/PrintFlag setting, from which the window picks a file and the buttons to enable. The
// usual order is to write the listing, have the environment vouch for the results, and then open
// the viewer, because a listing without that vouching is shown as no result. Long listings arrive
// in parts while events are processed, so several tests act before the rest has come in.
class ViewerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = env.UseModel("P1", "Frame1.inp");
        // Drops the last four characters, so a path ending in "Frame1.inp" leaves one ending in
        // "Frame1", to which the tests add ".out" or ".ANA".
        base = model.string().substr(0, model.string().size() - 4);
        fs::create_directories(base + ".ANA");
        // The design listings the tests write are as runs leave them: each
        // vouched for by its stamp (no table read).
        for (const char* listing : {"DSNS", "DSNRC", "DSNW"}) core::SealListingTables(base + ".ANA/" + listing, {});
    }
    // A viewer of the kind, shown (the first showing reads the listing).
    std::unique_ptr<frmKakuninText> Open(int kind)
    {
        // The constructor takes no kind, so the setting has to be stored before the window is
        // made. Closing a viewer deletes the whole PrnText section, which is why it is stored
        // again at each opening.
        core::SaveSettingIni("KOR", "PrnText", "PrintFlag", std::to_string(kind));
        auto viewer = std::make_unique<frmKakuninText>();
        viewer->show();
        // Lets the window handle its first events. One pass is not enough for a long listing: the
        // tests that need an unfinished one rely on that.
        QApplication::processEvents();
        return viewer;
    }
    core::testsupport::StoreEnvironment env;
    // Records the messages and beeps and answers message boxes from a queue. An answer has to be
    // queued before the click that raises the box, as the box is answered within that click.
    ui::ScriptedUiPort port;
    fs::path model;
    std::string base;  // the model's path without ".inp"
};

TEST_F(ViewerWindowTest, EachKindShowsItsListingAndOnlyItsButtons)
{
    struct Case {
        int kind;
        // Empty when the kind has no listing, as for kind 9.
        std::string file;
        bool print;
        bool save;
    };
    // Kinds 3, 4 and 6 are the design listings and can be saved, kind 5 can be printed, and the
    // rest can only be read and closed.
    const std::vector<Case> cases = {
        {-1, core::WorkFolder + "InputErr.txt", false, false},
        {1, core::WorkFolder + "TmpFile.inp", false, false},
        {2, base + ".out", false, false},
        {3, base + ".ANA/DSNS", false, true},
        {4, base + ".ANA/DSNRC", false, true},
        {5, core::AnalysisWorkFolder + "KUMI", true, false},
        {6, base + ".ANA/DSNW", false, true},
        {9, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (!c.file.empty()) WriteBytes(c.file, Cp932("種類 " + std::to_string(c.kind) + "\r\n2行目\r\n"));
        env.VouchForResults();
        auto viewer = Open(c.kind);
        EXPECT_EQ(viewer->ListingFile(), c.file);
        // The box holds Unicode text with plain LF line ends, so the CP932 file "種類 3", CR LF,
        // "2行目", CR LF is expected back as "種類 3\n2行目\n".
        EXPECT_EQ(viewer->Text1->toPlainText().toStdString(),
                  c.file.empty() ? "" : "種類 " + std::to_string(c.kind) + "\n2行目\n");
        EXPECT_EQ(viewer->CmdPrn->isEnabled(), c.print);
        EXPECT_EQ(viewer->Sav->isEnabled(), c.save);
        EXPECT_TRUE(viewer->Ret->isEnabled());
        viewer->close();
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ViewerWindowTest, BeforeAnyAnalysisTheWindowSaysThereIsNoResultYet)
{
    ASSERT_FALSE(fs::exists(base + ".out"));
    auto viewer = Open(2);
    EXPECT_TRUE(viewer->Text1->toPlainText().isEmpty());
    EXPECT_TRUE(viewer->Text1->placeholderText().contains(QStringLiteral("まだ解析結果がありません")));
    EXPECT_FALSE(viewer->CmdPrn->isEnabled());
    EXPECT_FALSE(viewer->Sav->isEnabled());
    viewer->close();
    WriteBytes(base + ".out", Cp932("結果\r\n"));
    // A listing that no analysis of the model vouches for is as none.
    auto unvouched = Open(2);
    EXPECT_TRUE(unvouched->Text1->toPlainText().isEmpty());
    EXPECT_TRUE(unvouched->Text1->placeholderText().contains(QStringLiteral("まだ解析結果がありません")));
    unvouched->close();
    // The file stays as it was for the previous viewer. Vouching is the one thing that changes, so
    // it alone turns the placeholder into the listing.
    env.VouchForResults();
    auto shown = Open(2);
    EXPECT_TRUE(shown->Text1->placeholderText().isEmpty());
    EXPECT_EQ(shown->Text1->toPlainText().toStdString(), "結果\n");
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ViewerWindowTest, ADesignListingMadeWithOtherTableRowsIsWithheldWithTheReason)
{
    const std::string grades = core::SettingsFolder + "木材TABLE/材種.CSV";
    fs::create_directories(fs::path(grades).parent_path());
    WriteBytes(grades, "grades\r\n");
    WriteBytes(base + ".ANA/DSNW", Cp932("木造\r\n"));
    // Replaces the empty stamp from SetUp with one that names the grade table and its digest,
    // taken while the file still holds "grades".
    core::SealListingTables(base + ".ANA/DSNW", {{"木材TABLE/材種.CSV", core::FileDigest(grades)}});
    env.VouchForResults();
    auto shown = Open(6);
    EXPECT_EQ(shown->Text1->toPlainText().toStdString(), "木造\n");
    shown->close();

    // Both texts are 8 bytes long, so the size of the file does not give the edit away. The
    // listing and the vouching are left alone: the stamped digest that no longer matches is what
    // withholds the listing.
    WriteBytes(grades, "graded\r\n");  // a grade edited since the design
    auto withheld = Open(6);
    EXPECT_TRUE(withheld->Text1->toPlainText().isEmpty());
    EXPECT_EQ(withheld->Text1->placeholderText(), QString::fromUtf8(core::ResultsNotCurrentText));
    // The box is empty here, so an enabled button could put an empty file in place of the withheld
    // listing.
    EXPECT_FALSE(withheld->Sav->isEnabled());
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ViewerWindowTest, SaveAndReopenIsByteIdentical)
{
    const fs::path file = base + ".ANA/DSNW";
    // The leading blank, the empty line and the trailing blank would all be lost if loading or
    // saving trimmed the text.
    const std::string bytes = Cp932(" 木材 検定比\r\n\r\n  .85 \r\n");
    WriteBytes(file, bytes);
    env.VouchForResults();
    // The second round opens the file the first one saved, without vouching again, so a save must
    // also leave the listing acceptable to the next viewer.
    for (int round = 0; round < 2; ++round) {
        auto viewer = Open(6);
        viewer->Sav->click();
        EXPECT_EQ(viewer->Status->currentMessage().toStdString(), "保存しました");
        viewer->close();
        EXPECT_EQ(ReadBytes(file), bytes);
    }
    EXPECT_EQ(port.beeps, 2);

    // An edit is saved with CR LF line ends.
    auto viewer = Open(6);
    viewer->Text1->setPlainText(QStringLiteral("変更\n後"));
    viewer->Sav->click();
    // The edit had no line end after its last line; the save adds one, so "変更\n後" becomes two
    // complete CR LF lines.
    EXPECT_EQ(ReadBytes(file), Cp932("変更\r\n後\r\n"));
}

// A design listing of tens of thousands of lines (about 1.6 MB): line ends of
// every kind, Japanese words, blank lines.
struct LongListing {
    std::string bytes;  // the file
    std::string shown;  // the text box's text
};

LongListing MakeLongListing()
{
    LongListing l;
    for (int i = 1; i <= 36000; ++i) {
        const std::string line = i % 500 == 0 ? "" : std::to_string(i) + "  1.234E+01  -5.678  " + (i % 3 == 0 ? "圧縮" : "引張");
        const char* end = i % 1000 == 7 ? "\r" : i % 1000 == 8 ? "\n" : "\r\n";
        l.bytes += Cp932(line) + end;
        // The expected text has one LF per line whatever the file used. It stays UTF-8, so its
        // byte length differs from that of the CP932 file.
        l.shown += line + "\n";
    }
    return l;
}

// Whether two long texts are the same; where they part when they are not
// (a whole listing in a failure message would take the test runner minutes).
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    // Starts 40 bytes before the difference, or at the start of the text: a difference at 1000
    // shows bytes 960 to 1039 of both texts. The start is never past the end of either text, so
    // substr cannot throw; it may cut a multi-byte character in two.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                         << ", first difference at " << at << ": \"" << actual.substr(from, 80)
                                         << "\" against \"" << expected.substr(from, 80) << "\"";
}

// Lets the window take the rest of its listing, as it does while it waits.
void WaitForTheWholeListing(frmKakuninText& viewer)
{
    // The limit of 1000 passes keeps a listing that never completes from hanging the run, so a
    // caller has to check ListingComplete() afterwards.
    for (int pass = 0; pass < 1000 && !viewer.ListingComplete(); ++pass) QApplication::processEvents();
}

TEST_F(ViewerWindowTest, ALongListingIsShownAtOnceAndComesInWholeLineForLine)
{
    const LongListing listing = MakeLongListing();
    WriteBytes(base + ".ANA/DSNS", listing.bytes);
    env.VouchForResults();
    auto viewer = Open(3);
    // The rest of the test means nothing if the listing is already complete, hence an ASSERT. If
    // loading becomes much faster, the listing has to grow.
    ASSERT_FALSE(viewer->ListingComplete());
    const std::string first = viewer->Text1->toPlainText().toStdString();
    EXPECT_GT(viewer->Text1->document()->blockCount(), 100);
    // The part on show must be an exact beginning of the whole, so the expected text is cut to the
    // same number of bytes.
    EXPECT_TRUE(SameText(first, listing.shown.substr(0, first.size())));
    // Keys typed while the rest comes in change nothing.
    viewer->Text1->setFocus();
    QTest::keyClicks(viewer->Text1, QStringLiteral("xyz"));
    // Tries the typing again after a navigation key, in case moving through the text opens it to
    // edits.
    QTest::keyClick(viewer->Text1, Qt::Key_PageDown);
    QTest::keyClicks(viewer->Text1, QStringLiteral("xyz"));
    WaitForTheWholeListing(*viewer);
    ASSERT_TRUE(viewer->ListingComplete());
    EXPECT_TRUE(SameText(viewer->Text1->toPlainText().toStdString(), listing.shown));
    // The whole listing is the text box's first state: nothing to undo, and
    // the text can be edited.
    QTest::keyClick(viewer->Text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(SameText(viewer->Text1->toPlainText().toStdString(), listing.shown));
    EXPECT_FALSE(viewer->Text1->isReadOnly());
    // Puts the cursor before the first character, so the typed "x" is expected in front of the
    // whole listing.
    QTest::keyClick(viewer->Text1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(viewer->Text1, QStringLiteral("x"));
    EXPECT_TRUE(SameText(viewer->Text1->toPlainText().toStdString(), "x" + listing.shown));
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ViewerWindowTest, SaveBeforeALongListingHasComeInWritesItWhole)
{
    const LongListing listing = MakeLongListing();
    const fs::path file = base + ".ANA/DSNS";
    WriteBytes(file, listing.bytes);
    env.VouchForResults();
    auto viewer = Open(3);
    ASSERT_FALSE(viewer->ListingComplete());
    // No events are processed between this click and the checks below, so the save itself has to
    // bring in the rest before it writes.
    viewer->Sav->click();
    EXPECT_EQ(viewer->Status->currentMessage().toStdString(), "保存しました");
    EXPECT_TRUE(viewer->ListingComplete());
    std::string crlf;
    // Lines that came with a lone CR or LF are written with CR LF, so the saved file is compared
    // with this text and not with the bytes first written.
    for (const char c : listing.shown) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(SameText(ReadBytes(file), Cp932(crlf)));
}

TEST_F(ViewerWindowTest, AFailedSaveShowsTheMessageAndWritesNothing)
{
    WriteBytes(base + ".ANA/DSNS", Cp932("鋼構造\r\n"));
    env.VouchForResults();
    auto viewer = Open(3);
    ASSERT_TRUE(viewer->Sav->isEnabled());
    // The folder goes while the window is open: the save cannot write.
    fs::remove_all(base + ".ANA");
    viewer->Text1->setPlainText(QStringLiteral("text"));
    port.Queue(ui::Answer::Ok);
    viewer->Sav->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ファイルを書き込めませんでした\n" + base + ".ANA/DSNS");
    EXPECT_TRUE(viewer->Status->currentMessage().isEmpty());
    // A failed save must not create the folder again.
    EXPECT_FALSE(fs::exists(base + ".ANA"));
    EXPECT_EQ(port.beeps, 0);
}

// A design listing that is not there (never made, or its copy into the
// result folder failed) is said, and 保存 cannot write an empty one in its place.
TEST_F(ViewerWindowTest, AMissingDesignListingIsSaidAndCannotBeSavedEmpty)
{
    env.VouchForResults();
    for (const auto& [kind, name] : std::vector<std::pair<int, std::string>>{{3, "DSNS"}, {4, "DSNRC"}, {6, "DSNW"}}) {
        SCOPED_TRACE(kind);
        auto viewer = Open(kind);
        EXPECT_FALSE(viewer->Sav->isEnabled());
        EXPECT_TRUE(viewer->Text1->toPlainText().isEmpty());
        EXPECT_EQ(viewer->Text1->placeholderText().toStdString(),
                  "断面算定の結果がありません。断面算定を実行すると、ここに結果が表示されます。");
        // Qt ignores click() on a disabled button, so nothing may be written and no status text
        // may appear.
        viewer->Sav->click();
        EXPECT_FALSE(fs::exists(base + ".ANA/" + name));
        EXPECT_NE(viewer->Status->currentMessage().toStdString(), "保存しました");
        viewer->close();
    }
    EXPECT_EQ(port.beeps, 0);
}

TEST_F(ViewerWindowTest, AnEmptiedListingIsNotSaved)
{
    const fs::path file = base + ".ANA/DSNS";
    const std::string bytes = Cp932("鋼構造\r\n検定比 0.535\r\n");
    WriteBytes(file, bytes);
    env.VouchForResults();
    auto viewer = Open(3);
    ASSERT_TRUE(viewer->Sav->isEnabled());
    // Text made up of blanks and line ends counts as empty, just like no text at all.
    for (const QString& text : {QString(), QStringLiteral("\n  \n")}) {
        viewer->Text1->setPlainText(text);
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        viewer->Sav->click();
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "結果が空のため、保存しませんでした");
        EXPECT_TRUE(viewer->Status->currentMessage().isEmpty());
        // The listing on disk has to survive the refusal byte for byte.
        EXPECT_EQ(ReadBytes(file), bytes);
    }
    // An empty file is no listing to save back either.
    viewer->close();
    WriteBytes(file, "");
    env.VouchForResults();
    // The file exists and is vouched for, yet with zero bytes it still leaves the button disabled.
    EXPECT_FALSE(Open(3)->Sav->isEnabled());
    EXPECT_EQ(port.beeps, 0);
}

TEST_F(ViewerWindowTest, ASaveOntoAFullDiskKeepsTheListingAndNamesIt)
{
    korvel::testsupport::SmallDisk disk(base + ".ANA", 256 * 1024);
    // Where the small disk cannot be mounted the test is skipped, not failed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const LongListing listing = MakeLongListing();
    const fs::path file = base + ".ANA/DSNS";
    const std::string bytes = Cp932("鋼構造\r\n検定比 0.535\r\n");
    WriteBytes(file, bytes);
    // The small disk hides the stamp the fixture wrote.
    core::SealListingTables(file.string(), {});
    env.VouchForResults();
    auto viewer = Open(3);
    ASSERT_TRUE(viewer->Sav->isEnabled());
    // An edit of some 60 KB.
    viewer->Text1->setPlainText(QString::fromStdString(listing.shown.substr(0, 60000)));
    // The expected bytes come from the box's own text, because the cut at 60000 bytes may fall
    // inside a multi-byte character and change the last one.
    const std::string edited = results::ViewerSaveBytes(viewer->Text1->toPlainText().toStdString());
    int refused = 0;
    // Tries 0, 4096, 8192 and so on until a save succeeds. The same viewer is clicked each time,
    // so its edited text has to outlast the refusals.
    for (std::size_t room = 0;; room += 4096) {
        SCOPED_TRACE(room);
        ASSERT_LT(room, 200u * 1024u) << "never written";
        // The order matters: the filler goes first so that the old listing can be written back,
        // and the disk is filled again after that.
        disk.Free();
        WriteBytes(file, bytes);
        disk.Fill(room);
        port.messages.clear();
        // Drops any answer left unused, so that each pass starts with exactly one.
        port.answers.clear();
        port.Queue(ui::Answer::Ok);
        viewer->Sav->click();
        // Only the complete old listing counts as a refusal. A partly written file falls through
        // to the checks below and fails against the edited bytes.
        if (ReadBytes(file) == bytes) {
            ++refused;
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_EQ(port.messages[0].text, "ファイルを書き込めませんでした\n" + file.string());
            EXPECT_NE(viewer->Status->currentMessage().toStdString(), "保存しました");
            continue;
        }
        EXPECT_TRUE(port.messages.empty());
        EXPECT_EQ(ReadBytes(file), edited);
        EXPECT_EQ(viewer->Status->currentMessage().toStdString(), "保存しました");
        break;
    }
    disk.Free();
    // The loop ends at the first success, so this asks for refusals at 0, 4096 and 8192 at least,
    // proving that the disk really was too full.
    EXPECT_GT(refused, 2);
}

// While a long listing comes in, End and Ctrl+End show its last line, not the
// last one come in so far.
TEST_F(ViewerWindowTest, EndAndCtrlEndGoToTheRealEndOfALongListing)
{
    const LongListing listing = MakeLongListing();
    WriteBytes(base + ".ANA/DSNS", listing.bytes);
    env.VouchForResults();
    // In a plain text box End alone goes to the end of the current line; while the listing is
    // coming in it has to act like Ctrl+End.
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(mods == Qt::NoModifier ? "End" : "Ctrl+End");
        auto viewer = Open(3);
        viewer->resize(800, 600);
        QApplication::processEvents();
        ASSERT_FALSE(viewer->ListingComplete());
        viewer->Text1->setFocus();
        QTest::keyClick(viewer->Text1, Qt::Key_End, mods);
        QApplication::processEvents();
        EXPECT_TRUE(viewer->ListingComplete());
        EXPECT_TRUE(SameText(viewer->Text1->toPlainText().toStdString(), listing.shown));
        // The cursor at the listing's end, and its last lines on the screen.
        EXPECT_TRUE(viewer->Text1->textCursor().atEnd());
        const QScrollBar* bar = viewer->Text1->verticalScrollBar();
        EXPECT_EQ(bar->value(), bar->maximum());
        // The box scrolls by lines, not pixels, so a range above 30000 shows that the bar covers
        // the 36000 lines and not just the first part.
        EXPECT_GT(bar->maximum(), 30000);
        viewer->close();
    }
}

TEST_F(ViewerWindowTest, TheStatusTextClearsOnAKeyPress)
{
    WriteBytes(base + ".ANA/DSNS", "abc\r\n");
    env.VouchForResults();
    auto viewer = Open(3);
    viewer->Sav->click();
    ASSERT_EQ(viewer->Status->currentMessage().toStdString(), "保存しました");
    viewer->Text1->setFocus();
    QTest::keyClick(viewer->Text1, Qt::Key_X);
    EXPECT_TRUE(viewer->Status->currentMessage().isEmpty());
    // The key that clears the status text must still reach the text box as typing.
    EXPECT_TRUE(viewer->Text1->toPlainText().contains(QLatin1Char('x')));

    // Moving the mouse over the text clears it too.
    viewer->Sav->click();
    ASSERT_EQ(viewer->Status->currentMessage().toStdString(), "保存しました");
    QTest::mouseMove(viewer->Text1->viewport(), QPoint(20, 20));
    // Sent straight to the viewport, where a scrolling text box receives its mouse events, so the
    // check does not depend on how the offscreen platform delivers pointer moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->Text1->viewport(), &move);
    EXPECT_TRUE(viewer->Status->currentMessage().isEmpty());
}

// Stands in for the print windows and notes the calls in order. The preview entry includes the
// PrintFlag setting as it reads at that moment, which shows the kind the preview would find.
class FakePrintWindows : public ui::PrintWindows {
public:
    void ShowPrinterSettings() override { shown.push_back("settings"); }
    bool ShowPrintPreview() override
    {
        shown.push_back("preview " + core::GetSettingIni("KOR", "PrnText", "PrintFlag", ""));
        return false;
    }
    void ShowCsvExport() override { shown.push_back("csv"); }
    std::vector<std::string> shown;
};

TEST_F(ViewerWindowTest, PrintStoresKindFiveAndOpensThePreviewWhileTheViewerStaysOpen)
{
    FakePrintWindows print;
    // Declared after the fake, so it is destroyed first and the fake outlives its registration.
    core::ScopedRegistration<ui::PrintWindows> registration(ui::RegisterPrintWindows, &print);
    WriteBytes(core::AnalysisWorkFolder + "KUMI", "combined\r\n");
    env.VouchForResults();
    auto viewer = Open(5);
    viewer->CmdPrn->click();
    // The second click shows that printing leaves both the viewer and its setting usable: the flag
    // must still read 5.
    viewer->CmdPrn->click();
    EXPECT_EQ(print.shown, (std::vector<std::string>{"preview 5", "preview 5"}));
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(ViewerWindowTest, ClosingDeletesEveryPrnTextSetting)
{
    core::SaveSettingIni("KOR", "PrnText", "Other", "x");
    // The same key in another section, which must survive: the deletion goes by section and not by
    // key name.
    core::SaveSettingIni("KOR", "Keep", "PrintFlag", "7");
    auto viewer = Open(2);
    viewer->Ret->click();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(core::GetSettingIni("KOR", "PrnText", "PrintFlag", "none"), "none");
    EXPECT_EQ(core::GetSettingIni("KOR", "PrnText", "Other", "none"), "none");
    EXPECT_EQ(core::GetSettingIni("KOR", "Keep", "PrintFlag", "none"), "7");
}

TEST_F(ViewerWindowTest, TheRegisteredViewerIsTheResultWindow)
{
    ui::ResultWindows windows(nullptr);
    // Constructing ResultWindows is enough to register it; nothing else in the test does so.
    EXPECT_EQ(&ui::ThePrintWindows(), &windows);
    // The viewer the analysis driver calls opens frmKakuninText modally.
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "2");
    WriteBytes(base + ".out", "listing\r\n");
    env.VouchForResults();
    std::string shown;
    // ShowResultText() blocks until the viewer closes, so the reading and the closing are queued
    // beforehand and run inside the modal loop. If the click on Ret were left out, the call would
    // not return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<frmKakuninText*>(w); viewer != nullptr && viewer->isVisible()) {
                shown = viewer->Text1->toPlainText().toStdString();
                viewer->Ret->click();
            }
        }
    });
    analysis::TheResultTextViewer().ShowResultText();
    EXPECT_EQ(shown, "listing\n");
}

}  // namespace

// The toolbar's display-attribute, display-range and print commands: the
// dialog that fits the window, the redraw after OK, and the print selection
// written for the preview.
#include "drawing_window_fixture.h"

#include <filesystem>

#include "core/paths.h"
#include "core/settings.h"
#include "output/print_selection.h"

namespace korvel::ui::drawing_window {
namespace {

// Sends toolbar words to drawing windows and compares what is true while a dialog or the preview
// is open with what is left afterwards. The onShow hook of FakeModelDialogs runs inside the
// command, so values that exist only for that moment are captured there and compared once the
// click has returned. Windows come either from Window(), with opener and diagram type set by hand,
// or from the fixture, which opens them the way the program does.
class CommandsTest : public DrawingWindowTest {
protected:
    // A window as an opener leaves it, on a recording surface.
    std::unique_ptr<Model> Window(const std::string& opener, int diagramType, int loadCase = 0)
    {
        // Built directly rather than through ModelWindows, so any pair of opener and diagram type
        // can be tried. The caller owns the window.
        auto m = std::make_unique<Model>(nullptr, RecordingSurfaces);
        m->OpenerName = opener;
        m->DiagramType = diagramType;
        m->LoadCase = loadCase;
        m->resize(400, 300);
        return m;
    }
    static std::string Setting(const std::string& app, const std::string& section, const std::string& key)
    {
        // The default tells a key that is absent from one that holds "0".
        return core::GetSettingIni(app, section, key, "(none)");
    }
    std::filesystem::path Selection() const { return std::filesystem::path(core::WorkFolder) / "SelctLC.Txt"; }
};

TEST_F(CommandsTest, TheAttributeCommandOpensTheDialogOfTheWindowsOwnKind)
{
    struct Case {
        const char* opener;
        int diagramType;
        const char* dialog;
        const char* setting;  // 属性設定/入力/DiagramType while the dialog is open
    };
    // The opener counts as well as the type: type 0 gives DispOptionDesgn for DesListS but
    // DispOption for MDIFrmMain. DesListRC carries type 3 and still expects "0", so the setting is
    // not simply a copy of the window's type.
    const Case cases[] = {
        {"DesListS", 0, "DispOptionDesgn", "(none)"}, {"DesListRC", 3, "DispOption", "0"},
        {"MDIFrmMain", 0, "DispOption", "0"},         {"MDIFrmMain", 1, "DispOption", "1"},
        {"frmInputMenu", 0, "DispOption", "0"},       {"MDIFrmMain", 2, "DispOptionAna", "(none)"},
        {"MDIFrmMain", 5, "DispOptionAna", "(none)"},
    };
    // Another window opened since does not decide.
    drawing::ViewOpener = "DesListS";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + " " + std::to_string(c.diagramType));
        // A new fake for each case keeps `shown` to that case's dialog. Its `ok` stays false, so
        // every case here is a cancelled dialog.
        FakeModelDialogs dialogs;
        std::string seen;
        dialogs.onShow = [&](const std::string&) { seen = Setting("属性設定", "入力", "DiagramType"); };
        auto m = Window(c.opener, c.diagramType);
        m->ButtonClick("表示属性設定");
        EXPECT_EQ(dialogs.shown, (std::vector<std::string>{c.dialog}));
        EXPECT_EQ(seen, c.setting);
        // The key lives only as long as the dialog, and cancelling must remove it too.
        EXPECT_EQ(Setting("属性設定", "入力", "DiagramType"), "(none)");
    }
}

TEST_F(CommandsTest, TheAttributeAndRangeCommandsRedrawOnlyAfterOk)
{
    for (const char* command : {"表示属性設定", "表示範囲設定"}) {
        SCOPED_TRACE(command);
        for (const bool ok : {false, true}) {
            FakeModelDialogs dialogs;
            dialogs.ok = ok;
            Model& m = InputWindow();
            core::DrawFlags = 0;
            // Drops what opening the window drew. Otherwise the cancelled pass would count those
            // calls and fail.
            Rec(m).ops.clear();
            m.ButtonClick(command);
            if (ok) { EXPECT_GT(Rec(m).DrawCalls(), 0); }
            else EXPECT_EQ(Rec(m).DrawCalls(), 0);
            EXPECT_EQ(core::DrawFlags, 0);
        }
    }
}

TEST_F(CommandsTest, PrintingALoadCaseWindowSelectsItsCaseBeforeThePreview)
{
    FakeModelDialogs dialogs;
    std::vector<std::string> lines;
    std::string flag;
    // Reading both values at the moment the preview opens proves that they were written before it,
    // not merely by the end of the command.
    dialogs.onShow = [&](const std::string&) {
        flag = Setting("KOR", "PrnText", "PrintFlag");
        lines = textfile::ReadLines(Selection());
    };
    Model& m = LoadCaseWindow(3);
    Rec(m).ops.clear();
    m.ButtonClick("印刷");
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"frmPrnText"}));
    EXPECT_EQ(flag, "-100");
    // The window of load case 3 puts its case number on the second line.
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "3"}));
    EXPECT_FALSE(Rec(m).OnPage());
    // The recording was emptied before the click, so these calls come from the print command: the
    // window is drawn again and its surface is no longer on a page.
    EXPECT_GT(Rec(m).DrawCalls(), 0);
    EXPECT_EQ(core::DrawFlags, 0);
}

TEST_F(CommandsTest, PrintingAModelViewWritesNoSelection)
{
    FakeModelDialogs dialogs;
    // Starts as true so that a preview that never opens fails the test.
    bool file = true;
    dialogs.onShow = [&](const std::string&) { file = std::filesystem::exists(Selection()); };
    auto m = Window("MDIFrmMain", 0);
    m->ButtonClick("印刷");
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"frmPrnText"}));
    EXPECT_FALSE(file);
    EXPECT_EQ(Setting("KOR", "PrnText", "PrintFlag"), "-100");
}

// A design window's print previews its design view (its bands and ratios)
// as the model diagram; other windows preview their own opener's view.
TEST_F(CommandsTest, PrintingADesignWindowPreviewsItsDesignView)
{
    // Opened before the design windows and printed after them, to show that nothing of their
    // openers is left over.
    Model& input = InputWindow();
    const std::pair<const char*, const char*> designs[] = {{"DesListS", "Ｓ断面算定用モデル図"},
                                                           {"DesListRC", "ＲＣ断面算定用モデル図"}};
    for (const auto& [opener, caption] : designs) {
        ModelWindowRequest request;
        request.Caption = caption;
        request.Opener = opener;
        windows->OpenModelWindow(request);
        // Its opener draws it, read and fitted.
        windows->DrawModel(caption, -1);
        Model& m = *windows->LastOpened();
        FakeModelDialogs dialogs;
        // A start value that neither expected result uses, so a hook that never ran cannot pass
        // for a right answer.
        std::string seen = "(none)";
        dialogs.onShow = [&](const std::string&) { seen = output::PrintedViewOpener; };
        m.ButtonClick("印刷");
        EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"frmPrnText"})) << opener;
        EXPECT_EQ(seen, opener);
        // The opener is handed over in a global, which has to be cleared again once the preview
        // returns.
        EXPECT_EQ(output::PrintedViewOpener, "");
        EXPECT_FALSE(std::filesystem::exists(Selection()));
        EXPECT_EQ(core::DrawFlags, 0);
    }
    FakeModelDialogs dialogs;
    std::string seen = "(none)";
    dialogs.onShow = [&](const std::string&) { seen = output::PrintedViewOpener; };
    input.ButtonClick("印刷");
    EXPECT_EQ(seen, "");
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(CommandsTest, ASelectionThatCannotBeWrittenGivesItsMessageAndNoPreview)
{
    FakeModelDialogs dialogs;
    // A folder where the file should be.
    std::filesystem::create_directories(Selection());
    // An entry inside makes the folder non-empty, so a plain remove of the path fails as well as
    // opening it for writing.
    std::filesystem::create_directories(Selection() / "x");
    Model& m = LoadCaseWindow(3);
    // Queued first, because the message is answered while the command is still running.
    port.Queue(Answer::Ok);
    m.ButtonOf("印刷")->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(port.messages.size(), 1U);
    std::filesystem::remove_all(Selection());
}

}  // namespace
}  // namespace korvel::ui::drawing_window

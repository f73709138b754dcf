// Closing the input forms: forms that close or refuse, the save question and
// its three answers, naming an unsaved model through the project browser,
// and the registry of open forms with the active one.
#include "core/interfaces.h"
#include "core/modelfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/ui_port.h"
#include "store_env.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace closeinputforms_test {

using namespace korvel::core;
using namespace korvel::core::testsupport;
namespace fs = std::filesystem;
namespace ui = korvel::ui;

namespace {

// An input form that records its CloseForm calls and unregisters itself when
// it closes, as a real form does when it unloads.
class FakeForm : public InputForm {
public:
    FakeForm(std::string name, bool closes, std::vector<std::string>* log)
        : m_name(std::move(name)), m_closes(closes), m_log(log)
    {
        RegisterInputForm(this);
    }
    ~FakeForm() override { UnregisterInputForm(this); }
    std::string Name() const override { return m_name; }
    bool CloseForm() override
    {
        m_log->push_back(m_name);
        if (m_closes) UnregisterInputForm(this);
        return m_closes;
    }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return m_tag; }
    void SetTag(const std::string& tag) override { m_tag = tag; }
    InputEditCommands* EditCommands() override { return nullptr; }

private:
    std::string m_name;
    bool m_closes;
    std::vector<std::string>* m_log;
    std::string m_tag;
};

class FakeBrowser : public ProjectBrowser {
public:
    bool SelectProject(ProjectBrowserMode mode) override
    {
        modes.push_back(mode);
        if (onShow) onShow();
        return !ModelFile.empty();
    }
    bool GetDName(const std::string&) override { return false; }
    void frmFName(const std::string&, const std::string&) override {}
    std::vector<ProjectBrowserMode> modes;
    std::function<void()> onShow;
};

// The work folders with something in them, and a way to see whether they
// were emptied.
struct Fixture {
    Fixture()
    {
        WriteBytes(env.Wk() / "NODE", "1,0,0,1,1,1\r\n");
        WriteBytes(env.Wk() / "UNIT", "1,1,9.80665,0\r\n");
        WriteBytes(env.An() / "FT021", "results");
    }
    bool WorkFoldersEmpty() const { return Listing(env.Wk()).empty() && Listing(env.An()).empty(); }
    bool WorkFoldersUntouched() const
    {
        return Listing(env.Wk()) == std::vector<std::string>{"NODE", "UNIT"} &&
               Listing(env.An()) == std::vector<std::string>{"FT021"};
    }

    StoreEnvironment env;
    ui::ScriptedUiPort port;
    FakeBrowser browser;
    ScopedRegistration<ProjectBrowser> browserGuard{RegisterProjectBrowser, &browser};
    std::vector<std::string> log;
};

}  // namespace

TEST(CloseInputForms, NothingOpenAndNothingChangedEmptiesBothFoldersWithoutAsking)
{
    Fixture f;
    EXPECT_EQ(CloseInputForms(), -1);
    EXPECT_TRUE(f.WorkFoldersEmpty());
    EXPECT_TRUE(f.port.messages.empty());
}

TEST(CloseInputForms, ClosesEveryInputFormByName)
{
    Fixture f;
    FakeForm node("InpNODE", true, &f.log);
    FakeForm list("DesListS", true, &f.log);  // not an input form: left open
    FakeForm title("inptitl", true, &f.log);
    FakeForm other("InpXXXX", true, &f.log);
    EXPECT_EQ(CloseInputForms(), -1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"InpNODE", "inptitl"}));
    EXPECT_EQ(OpenInputForms(), (std::vector<InputForm*>{&list, &other}));
}

TEST(CloseInputForms, AFormThatRefusesStopsEverything)
{
    Fixture f;
    InputSaved = -1;
    FakeForm node("InpNODE", true, &f.log);
    FakeForm elem("InpELEM", false, &f.log);
    FakeForm sect("InpSECT", true, &f.log);
    EXPECT_EQ(CloseInputForms(), 0);
    EXPECT_EQ(f.log, (std::vector<std::string>{"InpNODE", "InpELEM"}));
    EXPECT_FALSE(IsInputFormOpen(&node));
    EXPECT_TRUE(IsInputFormOpen(&elem));
    EXPECT_TRUE(IsInputFormOpen(&sect));
    EXPECT_TRUE(f.port.messages.empty());
    EXPECT_TRUE(f.WorkFoldersUntouched());
    EXPECT_EQ(InputSaved, -1);
}

TEST(CloseInputForms, AsksWhetherToSaveAChangedModel)
{
    Fixture f;
    InputSaved = -1;
    f.env.UseModel("P.kor", "frame1.inp");
    f.port.Queue(ui::Answer::Cancel);
    EXPECT_EQ(CloseInputForms(), -999);
    ASSERT_EQ(f.port.messages.size(), 1u);
    const ui::Message& m = f.port.messages[0];
    EXPECT_EQ(m.text, "入力中のモデルを保存してよろしいですか？");
    EXPECT_EQ(m.title, "ＫＯＲＶＥＬ For Windows");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(m.icon, ui::Icon::None);
    EXPECT_EQ(m.defaultButton, 1);
    EXPECT_TRUE(f.WorkFoldersUntouched());
    EXPECT_FALSE(fs::exists(f.env.Data() / "P.kor" / "frame1.inp"));
    EXPECT_EQ(InputSaved, -1);
}

TEST(CloseInputForms, NoDiscardsTheChanges)
{
    Fixture f;
    InputSaved = -1;
    f.env.UseModel("P.kor", "frame1.inp");
    f.port.Queue(ui::Answer::No);
    EXPECT_EQ(CloseInputForms(), -1);
    EXPECT_TRUE(f.WorkFoldersEmpty());
    EXPECT_FALSE(fs::exists(f.env.Data() / "P.kor" / "frame1.inp"));
    EXPECT_TRUE(f.browser.modes.empty());
}

TEST(CloseInputForms, YesSavesANamedModel)
{
    Fixture f;
    InputSaved = -1;
    const fs::path file = f.env.UseModel("P.kor", "frame1.inp");
    f.port.Queue(ui::Answer::Yes);
    EXPECT_EQ(CloseInputForms(), -1);
    EXPECT_EQ(ReadBytes(file), Cp932("@UNIT   %単位\r\n1,1,9.80665,0\r\n\r\n@NODE   %節点データ\r\n1,0,0,1,1,1\r\n\r\n"));
    EXPECT_TRUE(f.WorkFoldersEmpty());
    EXPECT_TRUE(f.browser.modes.empty());
    EXPECT_EQ(InputSaved, -1);  // the callers clear it
}

TEST(CloseInputForms, YesWithAnUnnamedModelOpensTheBrowserToNameIt)
{
    Fixture f;
    InputSaved = -1;
    f.port.Queue(ui::Answer::Yes);
    f.browser.onShow = [&] {
        EXPECT_EQ(ModelFile, "");  // the mode is an argument, not a marker in ModelFile
        fs::create_directories(f.env.Data() / "新.kor");
        ProjectFolder = "新.kor/";
        ModelFile = "named.inp";
    };
    EXPECT_EQ(CloseInputForms(), -1);
    EXPECT_EQ(f.browser.modes, std::vector<ProjectBrowserMode>{ProjectBrowserMode::NameAndSave});
    EXPECT_TRUE(fs::exists(f.env.Data() / "新.kor" / "named.inp"));
    EXPECT_TRUE(f.WorkFoldersEmpty());
}

TEST(CloseInputForms, ABrowserLeftWithoutANameKeepsTheModel)
{
    Fixture f;
    InputSaved = -1;
    f.port.Queue(ui::Answer::Yes);
    EXPECT_EQ(CloseInputForms(), 0);
    EXPECT_EQ(f.browser.modes.size(), 1u);
    EXPECT_TRUE(f.WorkFoldersUntouched());
}

TEST(CloseInputForms, AModelThatCannotBeWrittenIsReportedAndKept)
{
    Fixture f;
    InputSaved = -1;
    const fs::path file = f.env.UseModel("P.kor", "frame1.inp");
    WriteBytes(file, "old bytes");
    f.port.Queue(ui::Answer::Yes);
    f.port.Queue(ui::Answer::Ok);
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_EQ(CloseInputForms(), 0);
    EXPECT_EQ(ReadBytes(file), "old bytes");
    EXPECT_TRUE(f.WorkFoldersUntouched());
    ASSERT_EQ(f.port.messages.size(), 2u);
    EXPECT_EQ(f.port.messages[1].icon, ui::Icon::Critical);
}

TEST(CloseInputForms, NamingWithoutABrowserIsAProgrammingError)
{
    Fixture f;
    ScopedRegistration<ProjectBrowser> none(RegisterProjectBrowser, nullptr);
    InputSaved = -1;
    f.port.Queue(ui::Answer::Yes);
    EXPECT_THROW(CloseInputForms(), std::logic_error);
    EXPECT_TRUE(f.WorkFoldersUntouched());
}

TEST(InputFormRegistry, TheActiveFormNeverDangles)
{
    StoreEnvironment env;
    std::vector<std::string> log;
    auto node = std::make_unique<FakeForm>("InpNODE", true, &log);
    FakeForm elem("InpELEM", true, &log);
    SetActiveInputForm(node.get());
    EXPECT_EQ(ActiveInputForm(), node.get());
    node.reset();
    EXPECT_EQ(ActiveInputForm(), nullptr);
    SetActiveInputForm(&elem);
    UnregisterInputForm(&elem);
    EXPECT_EQ(ActiveInputForm(), nullptr);
    EXPECT_THROW(SetActiveInputForm(&elem), std::logic_error);
    SetActiveInputForm(nullptr);
    EXPECT_EQ(ActiveInputForm(), nullptr);
}

TEST(InputFormRegistry, KeepsTheOrderOfOpeningAndRefusesDoubles)
{
    StoreEnvironment env;
    std::vector<std::string> log;
    FakeForm a("InpTITL", true, &log);
    FakeForm b("InpNODE", true, &log);
    EXPECT_EQ(OpenInputForms(), (std::vector<InputForm*>{&a, &b}));
    EXPECT_THROW(RegisterInputForm(&a), std::logic_error);
    EXPECT_THROW(RegisterInputForm(nullptr), std::logic_error);
    {
        // A registration object unregisters its form when it goes.
        UnregisterInputForm(&a);
        InputFormRegistration registration(&a);
        EXPECT_TRUE(IsInputFormOpen(&a));
    }
    EXPECT_FALSE(IsInputFormOpen(&a));
}

TEST(Registries, AnEmptyRegistryIsAProgrammingError)
{
    ScopedRegistration<ProjectBrowser> b(RegisterProjectBrowser, nullptr);
    ScopedRegistration<InputMenuPanel> p(RegisterInputMenuPanel, nullptr);
    ScopedRegistration<PrinterList> l(RegisterPrinterList, nullptr);
    EXPECT_THROW(TheProjectBrowser(), std::logic_error);
    EXPECT_THROW(TheInputMenuPanel(), std::logic_error);
    EXPECT_THROW(ThePrinterList(), std::logic_error);
    EXPECT_FALSE(ProjectBrowserRegistered());
}

}  // namespace closeinputforms_test

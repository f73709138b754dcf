// The Design menu on the real main window, with stand-in dialogs that answer
// a scripted word and stand-in member lists: the menus and the panel during
// and after a wizard, the wait for the list, the print items and the design
// drawing window.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "command_fakes.h"
#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "ui/main/design_commands.h"
#include "ui/main/frmInputMenu.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// The names under which MenuState keeps the states. The five menus here and the three wizard items
// below are switched off while a wizard runs and put back at its end.
const char* const SwitchedMenus[] = {"mnuFile", "mnuModel", "mnuView", "mnuData", "mnuAnalysis"};
const char* const WizardItems[] = {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"};

// What the menus and the panel looked like while a window was up.
struct Snapshot {
    std::string window;
    bool switchedMenusEnabled = false;  // any of the five
    bool wizardItemsEnabled = false;    // any of the three
    bool panelEnabled = false;
    bool actionsMatch = true;           // the shown menus follow the states
};

// A stand-in member list: a dialog in the main window's area with 戻る and
// 終了; the close box answers "END".
class ListStandIn : public QDialog {
public:
    // The opener is kept by reference, so it has to live until the list is closed.
    ListStandIn(forms::OpenerTag& opener, const char* name) : m_opener(opener)
    {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        cmdCancel = new QPushButton("戻る", this);
        cmdEnd = new QPushButton("終了", this);
        layout->addWidget(cmdCancel);
        layout->addWidget(cmdEnd);
        connect(cmdCancel, &QPushButton::clicked, this, [this] { Leave("BACK"); });
        connect(cmdEnd, &QPushButton::clicked, this, [this] { Leave("END"); });
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Without a button press m_leaving is still false, which means the close box: the wizard
        // is told "END". After Leave the word is already set, and overwriting it here would turn
        // "BACK" into "END".
        if (!m_leaving) m_opener.SetTag("END");
        m_leaving = true;
        QDialog::closeEvent(event);
    }
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEnd = nullptr;

private:
    void Leave(const char* word)
    {
        // The order matters. The flag is set first, because closing the sub-window also closes
        // this dialog and brings up closeEvent, and the tag is set before the close, so that the
        // word is there when the wizard sees the list go.
        m_leaving = true;
        m_opener.SetTag(word);
        parentWidget()->close();
    }
    forms::OpenerTag& m_opener;
    bool m_leaving = false;
};

// Sets up a main window in which the wizards can start: section tables in place, member forces
// written, results vouched for, the panel open and the menus enabled. The windows the wizard opens
// come from Forms(), and each takes its answer from script and leaves a snapshot.
class DesignCommandTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // A command starts and ends with no section tables loaded.
        core::ClearSectionTables();
        // The real section tables, so that the steel wizard's loading of them says nothing.
        for (const char* folder : {"鋼材TABLE", "木材TABLE"}) {
            for (const auto& entry : fs::directory_iterator(fs::path(KORVEL_SOURCE_DIR) / "programdata" / folder)) {
                // Overwrites tables already in the settings folder instead of throwing on a file
                // that exists.
                fs::copy_file(entry.path(), Settings() / folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        // The wizards refuse to start without this file. It is written before the results are
        // vouched for; tests that alter a work file after that get the message to calculate again.
        WriteFile(fs::path(core::AnalysisWorkFolder) / "FT031", "forces");
        VouchForResults();
        Window().ShowInputMenu();
        // The wizard items start enabled, so that finding them enabled after a wizard means they
        // were restored.
        Window().ChangeMenus([](ui::MenuState& s) {
            for (const char* item : WizardItems) s.SetEnabled(item, true);
            s.SetVisible("mnuDesign", true);
        });
        m_commands = std::make_unique<ui::DesignCommands>(Window(), Forms());
    }
    void TearDown() override
    {
        // The commands refer to the main window, so they go before the base fixture tears it down.
        m_commands.reset();
        core::ClearSectionTables();
        CommandFixture::TearDown();
    }

    Snapshot Take(const std::string& window)
    {
        Snapshot s;
        s.window = window;
        // Combined with or: a single enabled menu makes the value true, so false means that each
        // of the five was disabled.
        for (const char* menu : SwitchedMenus) s.switchedMenusEnabled |= Window().Menus().Enabled(menu);
        for (const char* item : WizardItems) s.wizardItemsEnabled |= Window().Menus().Enabled(item);
        // A missing panel counts as disabled, so a test that cares about the difference checks
        // InputMenu() itself.
        s.panelEnabled = Window().InputMenu() != nullptr && Window().InputMenu()->isEnabled();
        // Compares the real actions with the stored states on one menu and one item. This catches
        // states that were changed without being applied to the window.
        s.actionsMatch = Window().mnuFile->menuAction()->isEnabled() == Window().Menus().Enabled("mnuFile") &&
                         Window().mnuDesignS->isEnabled() == Window().Menus().Enabled("mnuDesignS");
        return s;
    }

    // A modal step that records the state and answers the next scripted word.
    ui::DesignForms::Dialog Step(const char* name)
    {
        // exec blocks the wizard, so the answer is queued beforehand and runs in the dialog's
        // loop. The snapshot is taken while the dialog is up, and the word is set before accept,
        // because the wizard reads it as soon as this function returns.
        return [this, name](forms::OpenerTag& opener, QWidget* parent) {
            QDialog dialog(parent);
            QTimer::singleShot(0, &dialog, [&] {
                snapshots.push_back(Take(name));
                opener.SetTag(NextWord());
                dialog.accept();
            });
            dialog.exec();
        };
    }

    ui::DesignForms::ListWindow List(const char* name)
    {
        // Unlike Step this does not block: it shows the list, queues the user's action and
        // returns, and the wizard then waits for the list. The parent has to be the main window,
        // as the cast below relies on it.
        return [this, name](forms::OpenerTag& opener, QWidget* parent) -> QWidget* {
            auto* list = new ListStandIn(opener, name);
            QMdiSubWindow* sub = static_cast<MDIFrmMain*>(parent)->mdiArea->addSubWindow(list);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->show();
            lists.push_back(list);
            // The user's click arrives once the wizard waits.
            QTimer::singleShot(0, list, [this, list, name] {
                snapshots.push_back(Take(name));
                const std::string action = NextWord();
                if (action == "戻る") list->cmdCancel->click();
                else if (action == "終了") list->cmdEnd->click();
                else if (action == "close box") list->parentWidget()->close();
                else if (action == "delete") list->parentWidget()->deleteLater();
                else if (action == "main close box") {
                    // The attempt is made while the wizard waits and its result kept for the test.
                    // The list is then ended, or the wizard would go on waiting.
                    mainWindowClosed = Window().close();
                    list->cmdEnd->click();
                }
            });
            return list;
        };
    }

    // The steel and concrete lists are windows the wizard waits for, while the timber list is a
    // modal step like the dialogs. A wizard test for waiting therefore needs the steel or the
    // concrete command.
    ui::DesignForms Forms()
    {
        ui::DesignForms f;
        f.SteelConditions = Step("DesCndnS");
        f.SteelLoadCombinations = Step("DesLdCS");
        f.SteelList = List("DesListS");
        f.RcLoadCases = Step("DesLdCRC");
        f.RcConditions = Step("DesCndnRC");
        f.RcList = List("DesListRC");
        f.TimberConditions = Step("DesCndnWood");
        f.TimberList = Step("DesListWood");
        return f;
    }

    std::string NextWord()
    {
        // A script that is too short fails the test, and the "END" lets the wizard finish. Without
        // an answer it would stay in the window forever.
        if (script.empty()) {
            ADD_FAILURE() << "a window was shown once more than scripted";
            return "END";
        }
        std::string word = script.front();
        script.pop_front();
        return word;
    }

    std::vector<std::string> Windows() const
    {
        std::vector<std::string> names;
        for (const Snapshot& s : snapshots) names.push_back(s.window);
        return names;
    }

    std::deque<std::string> script;
    std::vector<Snapshot> snapshots;
    // QPointer becomes null when the list is deleted, so a test can check that a list is gone
    // without touching freed memory.
    std::vector<QPointer<ListStandIn>> lists;
    std::unique_ptr<ui::DesignCommands> m_commands;
    // Empty until the close is tried, which keeps a refused close apart from one that never took
    // place.
    std::optional<bool> mainWindowClosed;
};

TEST_F(DesignCommandTest, MenusAndPanelAreDisabledDuringTheWizardAndRestoredAfter)
{
    // "ON" leads from the conditions to the load combinations and from there to the list; 戻る goes
    // back to the load combinations, and "END" leaves the wizard. That makes four windows, with
    // DesLdCS twice.
    script = {"ON", "ON", "戻る", "END"};
    Window().mnuDesignS_Click();
    EXPECT_EQ(Windows(), (std::vector<std::string>{"DesCndnS", "DesLdCS", "DesListS", "DesLdCS"}));
    for (const Snapshot& s : snapshots) {
        EXPECT_FALSE(s.switchedMenusEnabled) << s.window;
        EXPECT_FALSE(s.wizardItemsEnabled) << s.window;
        EXPECT_FALSE(s.panelEnabled) << s.window;
        EXPECT_TRUE(s.actionsMatch) << s.window;
    }
    for (const char* menu : SwitchedMenus) EXPECT_TRUE(Window().Menus().Enabled(menu)) << menu;
    for (const char* item : WizardItems) EXPECT_TRUE(Window().Menus().Enabled(item)) << item;
    ASSERT_NE(Window().InputMenu(), nullptr);
    EXPECT_TRUE(Window().InputMenu()->isEnabled());
    EXPECT_EQ(Window().Tag, "");
    // The steel wizard loads the section tables for its own run and has to drop them again at its
    // end.
    EXPECT_EQ(core::SectionTablesLoaded, 0);
}

// The close box or Alt+F4 of the main window while a member list waits: the
// program stays, and the user learns how to end it (the file menu is off);
// after the design the close box is refused silently again.
TEST_F(DesignCommandTest, TheMainWindowsCloseBoxDuringADesignSaysHowTheProgramEnds)
{
    for (const char* family : {"steel", "rc"}) {
        SCOPED_TRACE(family);
        m_port.messages.clear();
        // Reset for each family, so that the second round cannot pass on the result of the first.
        mainWindowClosed.reset();
        script = {"ON", "ON", "main close box"};
        m_port.Queue(ui::Answer::Ok);
        if (std::string(family) == "steel") Window().mnuDesignS_Click();
        else Window().mnuDesignRC_Click();
        ASSERT_TRUE(mainWindowClosed.has_value());
        EXPECT_FALSE(*mainWindowClosed);
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(m_programEnds, 0);
        ASSERT_EQ(m_port.messages.size(), 1u);
        EXPECT_EQ(m_port.messages[0].text, MDIFrmMain::DesignRunningCloseText);
        EXPECT_EQ(m_port.messages[0].title, core::ProductTitle);
        EXPECT_TRUE(script.empty());

        // No wizard is running now. The close is still refused, but the count stays at 1, so no
        // further message was shown.
        EXPECT_FALSE(Window().close());
        EXPECT_EQ(m_port.messages.size(), 1u);
    }
}

TEST_F(DesignCommandTest, TheWaitForTheListEndsOnItsButtonsItsCloseBoxAndItsDeletion)
{
    struct Case {
        const char* action;
        std::deque<std::string> rest;  // what follows the list
        std::vector<std::string> windows;
    };
    const std::vector<Case> cases = {
        {"戻る", {"END"}, {"DesLdCRC", "DesCndnRC", "DesListRC", "DesCndnRC"}},
        {"終了", {}, {"DesLdCRC", "DesCndnRC", "DesListRC"}},
        {"close box", {}, {"DesLdCRC", "DesCndnRC", "DesListRC"}},
        // Gone without a word: back to the conditions, never a hang.
        {"delete", {"END"}, {"DesLdCRC", "DesCndnRC", "DesListRC", "DesCndnRC"}},
    };
    for (const Case& c : cases) {
        snapshots.clear();
        lists.clear();
        drawing.opened.clear();
        script = {"ON", "ON", c.action};
        // The words for the windows after the list are added behind its action. An empty script at
        // the end shows that each window took one word and none was left out.
        script.insert(script.end(), c.rest.begin(), c.rest.end());
        Window().mnuDesignRC_Click();
        EXPECT_EQ(Windows(), c.windows) << c.action;
        EXPECT_TRUE(script.empty()) << c.action;
        // One drawing window for each run, also in the runs that return to the conditions after
        // the list.
        ASSERT_EQ(drawing.opened.size(), 1u) << c.action;
        EXPECT_EQ(drawing.opened[0].Caption, "ＲＣ断面算定用モデル図");
        EXPECT_EQ(drawing.opened[0].Opener, "DesListRC");
        // The closed sub-windows are deleted by posted events; delivering them here makes the
        // check for null pointers meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& list : lists) EXPECT_TRUE(list.isNull()) << c.action << ": the list is gone";
        for (const char* menu : SwitchedMenus) EXPECT_TRUE(Window().Menus().Enabled(menu)) << c.action;
        for (const char* item : WizardItems) EXPECT_TRUE(Window().Menus().Enabled(item)) << c.action;
        EXPECT_EQ(Window().Tag, "") << c.action;
    }
}

TEST_F(DesignCommandTest, AListThatDoesNotOpenLeadsBackToTheConditions)
{
    ui::DesignForms forms = Forms();
    forms.RcList = [](forms::OpenerTag&, QWidget*) -> QWidget* { return nullptr; };
    // The old commands are destroyed before the new ones are built. A plain assignment would build
    // the new object first and destroy the old one afterwards, with both attached to the window in
    // between.
    m_commands.reset();
    m_commands = std::make_unique<ui::DesignCommands>(Window(), forms);
    script = {"ON", "ON", "END"};
    Window().mnuDesignRC_Click();
    // A null list is treated like one that vanished: the conditions come up again, and the "END"
    // given there ends the wizard.
    EXPECT_EQ(Windows(), (std::vector<std::string>{"DesLdCRC", "DesCndnRC", "DesCndnRC"}));
    for (const char* menu : SwitchedMenus) EXPECT_TRUE(Window().Menus().Enabled(menu)) << menu;
}

TEST_F(DesignCommandTest, TheStartClosesEveryOtherWindowButKeepsThePanel)
{
    AddForm("InpNODE", true);
    auto* other = new QWidget;
    other->setObjectName("Other");
    QMdiSubWindow* sub = Window().mdiArea->addSubWindow(other);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    drawing::ViewOpener = "MDIFrmMain";
    // One word is enough, because the windows are closed before the first dialog appears.
    script = {"END"};
    Window().mnuDesignWood_Click();
    EXPECT_EQ(Windows(), (std::vector<std::string>{"DesCndnWood"}));
    // ChildNames delivers the deferred deletions first, so windows that were closed but not yet
    // deleted do not appear in the result.
    const std::vector<std::string> names = ChildNames();
    EXPECT_EQ(names, (std::vector<std::string>{"frmInputMenu"}));
    EXPECT_EQ(drawing::ViewOpener, "MDIFrmMain");
}

// The windows that only show the model come back where they were when the
// wizard ends; the input forms the start closed stay closed.
TEST_F(DesignCommandTest, TheInputModelAndExplanationWindowsComeBackWhereTheyWere)
{
    const auto addModelWindow = [this](const QRect& place) {
        auto* model = new QWidget;
        model->setObjectName("Model");
        model->setWindowTitle(QStringLiteral("入力データモデル図"));
        QMdiSubWindow* sub = Window().mdiArea->addSubWindow(model);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setGeometry(place);
        sub->show();
    };
    const QRect modelPlace(130, 10, 600, 400);
    addModelWindow(modelPlace);
    // Opened again, the window would cascade to a place of its own.
    drawing.onRequest = [&](const ui::ModelWindowRequest& request) {
        if (request.Caption == "入力データモデル図") addModelWindow(QRect(7, 17, 300, 200));
    };
    ui::Hooks().ShowRemarkWindow();
    ASSERT_NE(remark, nullptr);
    const QRect remarkPlace(760, 0, 300, 420);
    remark->parentWidget()->setGeometry(remarkPlace);
    AddForm("InpNODE", true);
    // Two ways out of a wizard: the timber one ends in its first dialog, the concrete one from its
    // member list. The second round starts from the windows that the first one restored.
    for (const char* answer : {"END", "終了"}) {
        SCOPED_TRACE(answer);
        drawing.captions.clear();  // every drawing window was closed
        if (answer == std::string("END")) {
            script = {"END"};
            Window().mnuDesignWood_Click();
        } else {
            script = {"ON", "ON", answer};
            Window().mnuDesignRC_Click();
        }
        // The names are in creation order, so the model window is opened again before the
        // explanation window. InpNODE is missing because input forms are not brought back.
        EXPECT_EQ(ChildNames(), (std::vector<std::string>{"frmInputMenu", "Model", "frmREMARK"}));
        for (QMdiSubWindow* sub : Window().mdiArea->subWindowList()) {
            const std::string name = sub->widget()->objectName().toStdString();
            if (name == "Model") {
                EXPECT_EQ(sub->geometry(), modelPlace);
            }
            if (name == "frmREMARK") {
                EXPECT_EQ(sub->geometry(), remarkPlace);
            }
        }
    }
}

TEST_F(DesignCommandTest, AnInputFormThatRefusesToCloseKeepsTheWizardFromStarting)
{
    FakeInputForm* refusing = AddForm("InpELEM", false);
    // Nothing is scripted, so a dialog that appeared all the same would fail the test in NextWord.
    script = {};
    Window().mnuDesignS_Click();
    EXPECT_TRUE(snapshots.empty());
    // Asked once and not again after its refusal; the wizard gives up, and the menus must not stay
    // disabled.
    EXPECT_EQ(refusing->closeCalls, 1);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"frmInputMenu", "InpELEM"}));
    for (const char* menu : SwitchedMenus) EXPECT_TRUE(Window().Menus().Enabled(menu)) << menu;
    EXPECT_EQ(core::SectionTablesLoaded, 0);
}

TEST_F(DesignCommandTest, WithoutMemberForcesTheWizardOnlySaysSo)
{
    fs::remove(fs::path(core::AnalysisWorkFolder) / "FT031");
    AddForm("InpNODE", true);
    m_port.Queue(ui::Answer::Ok);
    Window().mnuDesignRC_Click();
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "再計算を行ってから、断面算定を行ってください");
    EXPECT_EQ(m_port.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_TRUE(snapshots.empty());
    // InpNODE is still open: the results are checked before the forms are closed, so a refused
    // wizard costs the user no open window.
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"frmInputMenu", "InpNODE"}));
}

TEST_F(DesignCommandTest, AFormThatSavesAnEditAsTheWizardStartsStopsItWithTheMessage)
{
    // The form writes another load as it closes: the forces are no longer
    // those of the model.
    FakeInputForm* form = AddForm("InpPLOD", true, "1,1,0,-5,0\r\n");
    m_port.Queue(ui::Answer::Ok);
    Window().mnuDesignS_Click();
    // The results were in order when the command began and stopped matching when this form wrote
    // PLOD while closing. They therefore have to be checked again after the forms are closed, not
    // just before.
    EXPECT_EQ(form->closeCalls, 1);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "再計算を行ってから、断面算定を行ってください");
    EXPECT_TRUE(snapshots.empty());
    EXPECT_EQ(core::SectionTablesLoaded, 0);
}

TEST_F(DesignCommandTest, PrintItemsOfResultsThatAreNotTheModelsOwnAreRefused)
{
    // Changing a work file after SetUp vouched for the results is enough to make them no longer
    // the model's own.
    WriteFile(fs::path(core::WorkFolder) / "TITL", "edited\r\n");
    // Two answers, one for each of the two print items below.
    m_port.Queue(ui::Answer::Ok, 2);
    Window().mnuDesignPrnItem_Click(1);
    Window().mnuDesignPrnItem_Click(2);
    ASSERT_EQ(m_port.messages.size(), 2u);
    for (const auto& message : m_port.messages) EXPECT_EQ(message.text, "再計算を行ってから、断面算定を行ってください");
    EXPECT_TRUE(print.shown.empty());
}

TEST_F(DesignCommandTest, ADisabledWizardItemStaysDisabledAfterAWizard)
{
    // The wizard has to put back the states it found. Enabling the three items at its end would
    // pass the other tests and fail this one.
    Window().ChangeMenus([](ui::MenuState& s) { s.SetEnabled("mnuDesignWood", false); });
    script = {"ON", "END"};
    Window().mnuDesignS_Click();
    EXPECT_TRUE(Window().Menus().Enabled("mnuDesignS"));
    EXPECT_TRUE(Window().Menus().Enabled("mnuDesignRC"));
    EXPECT_FALSE(Window().Menus().Enabled("mnuDesignWood"));
}

TEST_F(DesignCommandTest, ThePanelClosedDuringTheWizardIsOpenedAgainAtItsEnd)
{
    script = {"ON", "END"};
    bool closed = false;
    // Queued before the wizard starts, so it runs in the event loop of a wizard dialog, while the
    // panel is disabled. The deferred deletion is delivered there as well, so that the panel is
    // really gone before the wizard ends.
    QTimer::singleShot(0, [&] {
        Window().InputMenu()->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closed = Window().InputMenu() == nullptr;
    });
    Window().mnuDesignWood_Click();
    EXPECT_TRUE(closed);
    ASSERT_NE(Window().InputMenu(), nullptr);
    EXPECT_TRUE(Window().InputMenu()->isEnabled());
}

TEST_F(DesignCommandTest, ThePrintItemsStoreTheirKindAndOpenThePreview)
{
    Window().mnuDesignPrnItem_Click(1);
    Window().mnuDesignPrnItem_Click(2);
    // Item 1 stores kind 3 and item 2 stores kind 4; the fake reads the stored kind when the
    // preview is asked for.
    EXPECT_EQ(print.shown, (std::vector<std::string>{"frmPrnText:3", "frmPrnText:4"}));
}

TEST_F(DesignCommandTest, TheDesignModelItemReopensTheListsClosedWindowAndFocusesTheList)
{
    for (const auto& [listName, caption] : {std::pair{"DesListS", "Ｓ断面算定用モデル図"},
                                          std::pair{"DesListRC", "ＲＣ断面算定用モデル図"}}) {
        drawing.opened.clear();
        drawing.captions.clear();
        auto* list = new QWidget;
        list->setObjectName(listName);
        QMdiSubWindow* listSub = Window().mdiArea->addSubWindow(list);
        listSub->setAttribute(Qt::WA_DeleteOnClose);
        listSub->show();
        auto* other = new QWidget;
        QMdiSubWindow* otherSub = Window().mdiArea->addSubWindow(other);
        otherSub->show();
        // Another window is put in front, so that finding the list active afterwards can only come
        // from the command.
        Window().mdiArea->setActiveSubWindow(otherSub);
        // The opener's name decides which caption the window gets: DesListS the steel one,
        // DesListRC the concrete one.
        drawing::ViewOpener = listName;
        core::DrawFlags = 0;
        int flagsAtOpen = 0;
        // Replaces the callback from the fixture and reads the flags at the moment of opening,
        // since the command has to set them before the window draws.
        drawing.onOpen = [&] { flagsAtOpen = core::DrawFlags; };

        Window().mnuDesignModel_Click();
        ASSERT_EQ(drawing.opened.size(), 1u) << listName;
        EXPECT_EQ(drawing.opened[0].Caption, caption);
        EXPECT_EQ(drawing.opened[0].Opener, listName);
        EXPECT_EQ(flagsAtOpen, -1);
        EXPECT_EQ(Window().mdiArea->activeSubWindow(), listSub) << "the focus goes back to the list";

        // With its window open the item does nothing.
        Window().mnuDesignModel_Click();
        EXPECT_EQ(drawing.opened.size(), 1u) << listName;
        // Deleted at once instead of closed, so that the next round starts without a list left
        // over from this one.
        delete listSub;
        delete otherSub;
    }
}

TEST_F(DesignCommandTest, TheDesignModelItemOpensNothingForAnotherOpener)
{
    // The main window is the opener here, not a member list, so there is no design drawing to
    // reopen and the item stays silent.
    drawing::ViewOpener = "MDIFrmMain";
    Window().mnuDesignModel_Click();
    EXPECT_TRUE(drawing.opened.empty());
    EXPECT_TRUE(m_port.messages.empty());
}

}  // namespace

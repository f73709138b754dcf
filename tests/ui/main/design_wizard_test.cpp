// The design wizards' states and their run over a recording host: the start
// and its refusals, every step's answers, the end on every path.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ui/main/design_wizard.h"

using namespace korvel;
using ui::DesignFamily;
using ui::WizardStep;
using ui::WizardWord;

namespace {

// The comparison is exact: case, blanks on either side and full-width letters all count. A near
// miss is no error but becomes Other, which has its own column in the step table below.
TEST(WizardWord, OnlyTheExactWordsCount)
{
    const std::vector<std::pair<std::string, WizardWord>> cases = {
        {"ON", WizardWord::On},     {"BACK", WizardWord::Back}, {"END", WizardWord::End},
        {"on", WizardWord::Other},  {" ON", WizardWord::Other}, {"ON ", WizardWord::Other},
        {"", WizardWord::Other},    {"Back", WizardWord::Other}, {"ＯＮ", WizardWord::Other},
        {"X", WizardWord::Other},   {"Init", WizardWord::Other},
    };
    // The tag is printed between quotes so that a failing case with a leading or trailing blank
    // can be told from the plain word.
    for (const auto& [tag, word] : cases) EXPECT_EQ(ui::WizardWordOf(tag), word) << '"' << tag << '"';
}

// Twelve rows, three families by four steps, with four words each give 48 checks, so a change to
// any single transition shows up here.
TEST(NextWizardStep, EveryFamilyStepAndWordFollowsTheWizardTable)
{
    using F = DesignFamily;
    using S = WizardStep;
    using W = WizardWord;
    // Finished is a final state: its row in each family answers all four words with Finished
    // again.
    const S fin = S::Finished;
    struct Row {
        F family;
        S step;
        S on, back, end, other;
    };
    // The last four columns are the next step after ON, BACK, END and any other word. Steel in
    // Step2, for example, goes to List on ON, to Step1 on BACK, ends on END and otherwise stays.
    // The list differs by family: for steel and RC every word but END leads back to Step2, while
    // timber stays in the list on ON or an unknown word and goes to Step1 only on BACK.
    const std::vector<Row> table = {
        {F::Steel, S::Step1, S::Step2, S::Step1, fin, S::Step1},
        {F::Steel, S::Step2, S::List, S::Step1, fin, S::Step2},
        {F::Steel, S::List, S::Step2, S::Step2, fin, S::Step2},
        {F::Steel, fin, fin, fin, fin, fin},
        {F::Rc, S::Step1, S::Step2, S::Step1, fin, S::Step1},
        {F::Rc, S::Step2, S::List, S::Step1, fin, S::Step2},
        {F::Rc, S::List, S::Step2, S::Step2, fin, S::Step2},
        {F::Rc, fin, fin, fin, fin, fin},
        {F::Timber, S::Step1, S::List, S::Step1, fin, S::Step1},
        {F::Timber, S::List, S::List, S::Step1, fin, S::List},
        // Timber has no second dialog: a step 2 leaves the wizard.
        {F::Timber, S::Step2, fin, fin, fin, fin},
        {F::Timber, fin, fin, fin, fin, fin},
    };
    for (const Row& r : table) {
        const std::vector<std::pair<W, S>> answers = {{W::On, r.on}, {W::Back, r.back}, {W::End, r.end}, {W::Other, r.other}};
        for (const auto& [word, next] : answers) {
            EXPECT_EQ(ui::NextWizardStep(r.family, r.step, word), next)
                << "family " << static_cast<int>(r.family) << " step " << static_cast<int>(r.step) << " word "
                << static_cast<int>(word);
        }
    }
}

// The result is a digit as text, and an empty string means the title was not recognised. The
// half-width letters S and RC do not match.
TEST(DesignPrintKind, TheFullWidthSGivesThreeAndRcGivesFour)
{
    EXPECT_EQ(ui::DesignPrintKind("Ｓ断面算定結果の印刷"), "3");
    EXPECT_EQ(ui::DesignPrintKind("ＲＣ断面算定結果の印刷"), "4");
    EXPECT_EQ(ui::DesignPrintKind("S断面算定結果の印刷"), "");
    EXPECT_EQ(ui::DesignPrintKind("RC断面"), "");
    EXPECT_EQ(ui::DesignPrintKind(""), "");
}

// A host that records what the wizard asks of it; each dialog and each wait
// for a list takes the next answer of the script.
class RecordingHost : public ui::DesignWizardHost {
public:
    // The script is taken by value, so the case it came from keeps its own answers while the host
    // uses them up.
    explicit RecordingHost(std::deque<std::string> script) : answers(std::move(script)) {}

    bool MemberForcesExist() override
    {
        // The question itself is logged, so the expected lists can show that it is asked both
        // before and after the forms close.
        calls.push_back("FT031?");
        return forces;
    }
    void ShowMessage(const std::string& text) override { calls.push_back("message " + text); }
    bool CloseInputForms() override
    {
        calls.push_back("CloseForm");
        // The hook runs before the result is returned, which lets a test change the host between
        // the two questions about the forces.
        if (onCloseForms) onCloseForms();
        return formsClose;
    }
    std::string ViewOpener() const override { return viewOpener; }
    void SetViewOpener(const std::string& name) override
    {
        calls.push_back("ViewOpener " + name);
        viewOpener = name;
    }
    void UnloadOtherWindows() override { calls.push_back("unload"); }
    void LoadSectionTables() override
    {
        calls.push_back("LoadSectionTables");
        tablesLoaded = true;
    }
    void ClearSectionTables() override
    {
        calls.push_back("ClearSectionTables");
        tablesLoaded = false;
    }
    void SetWizardRunning(bool running) override { calls.push_back(running ? "menus off" : "menus on"); }
    // Only counted, not logged, so the expected call lists need no entry for it before each
    // dialog.
    void ProcessPendingEvents() override { ++eventPumps; }
    void ClearTag() override { tag.clear(); }
    // Stands for the modal dialogs: it logs the dialog's name, notes the state it was opened in
    // and answers with the next word of the script. Steel and RC lists do not come through here
    // but through OpenList and WaitForListAnswer; the timber list does.
    std::string ShowStep(DesignFamily family, WizardStep step) override
    {
        // The row is the numeric value of the family, so the table relies on Steel, Rc and Timber
        // being 0, 1 and 2. Any step but Step1 takes the second column, which is how timber's List
        // gives DesListWood.
        static const char* const names[3][2] = {
            {"DesCndnS", "DesLdCS"}, {"DesLdCRC", "DesCndnRC"}, {"DesCndnWood", "DesListWood"}};
        const int f = static_cast<int>(family);
        calls.push_back(names[f][step == WizardStep::Step1 ? 0 : 1]);
        // The extra entry makes the comparison of the call list fail when a word left from the
        // step before is still in the tag.
        if (!tag.empty()) calls.push_back("tag not emptied");
        tablesDuringSteps.push_back(tablesLoaded);
        // Thrown after the dialog is logged but before an answer is taken, so the tag and the rest
        // of the script stay as they were.
        if (failAt == calls.back()) throw std::runtime_error("dialog failed");
        // The answer is both returned and left in the tag, so the wizard has to clear the tag
        // before it opens the next step.
        return tag = Next();
    }
    void OpenDrawingWindow(DesignFamily family) override
    {
        calls.push_back(family == DesignFamily::Steel ? "Ｓ断面算定用モデル図" : "ＲＣ断面算定用モデル図");
    }
    void OpenList(DesignFamily family) override
    {
        calls.push_back(family == DesignFamily::Steel ? "DesListS" : "DesListRC");
        if (!tag.empty()) calls.push_back("tag not emptied");
        tablesDuringSteps.push_back(tablesLoaded);
    }
    // Takes its word from the same script as the dialogs, so a case lists its answers in one
    // sequence, the list's included.
    std::string WaitForListAnswer() override { return tag = Next(); }
    void CloseDrawingWindow() override { calls.push_back("close model window"); }
    void EnableInputPanel() override { calls.push_back("panel on"); }

    std::vector<std::string> calls;
    std::deque<std::string> answers;
    bool forces = true;
    std::function<void()> onCloseForms;
    bool formsClose = true;
    bool tablesLoaded = false;
    std::vector<bool> tablesDuringSteps;
    std::string viewOpener = "frmInputMenu";
    std::string tag;
    std::string failAt;
    int eventPumps = 0;

private:
    // An exhausted script is reported as a failure and answered with END, so a wizard that asks
    // too often still stops instead of looping.
    std::string Next()
    {
        if (answers.empty()) {
            ADD_FAILURE() << "the wizard asked once more than scripted";
            return "END";
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

using Calls = std::vector<std::string>;

// The forces are asked for again once the forms have closed: a form's save may
// have made them another model's.
const Calls SteelStart = {"FT031?", "CloseForm", "FT031?", "unload", "LoadSectionTables", "menus off"};
// The end undoes the start: the section tables go first, then the panel and the menus come back,
// and the view opener found at the start is set last.
const Calls SteelEnd = {"ClearSectionTables", "panel on", "menus on", "ViewOpener frmInputMenu"};
// RC and timber start and end like steel, but without loading or clearing the section tables.
const Calls Start = {"FT031?", "CloseForm", "FT031?", "unload", "menus off"};
const Calls End = {"panel on", "menus on", "ViewOpener frmInputMenu"};

Calls Join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The model window opens before the list and closes once the list has answered, before any next
// dialog.
const Calls SteelList = {"Ｓ断面算定用モデル図", "DesListS", "close model window"};
const Calls RcList = {"ＲＣ断面算定用モデル図", "DesListRC", "close model window"};

// The expected list is the whole log of a run from start to end, so an extra call fails the case
// as much as a missing one.
struct Case {
    const char* what;
    DesignFamily family;
    std::deque<std::string> answers;
    Calls expected;
};

TEST(RunDesignWizard, EveryAnswerOfEveryStepLeadsWhereTheWizardSays)
{
    // Each answer belongs to the step shown at that moment. With ON, BACK, END, steel shows
    // DesCndnS, which takes ON, then DesLdCS, which takes BACK, then DesCndnS again, which takes
    // END: three dialogs for three answers.
    const std::vector<Case> cases = {
        {"steel: OK, then Cancel in DesLdCS shows DesCndnS again", DesignFamily::Steel, {"ON", "BACK", "END"},
         Join({SteelStart, {"DesCndnS", "DesLdCS", "DesCndnS"}, SteelEnd})},
        {"steel: End in DesLdCS ends", DesignFamily::Steel, {"ON", "END"},
         Join({SteelStart, {"DesCndnS", "DesLdCS"}, SteelEnd})},
        {"steel: Cancel in DesCndnS ends", DesignFamily::Steel, {"END"}, Join({SteelStart, {"DesCndnS"}, SteelEnd})},
        {"steel: both OK open the model window and the list; its Cancel shows DesLdCS", DesignFamily::Steel,
         {"ON", "ON", "BACK", "END"}, Join({SteelStart, {"DesCndnS", "DesLdCS"}, SteelList, {"DesLdCS"}, SteelEnd})},
        {"steel: End in the list ends", DesignFamily::Steel, {"ON", "ON", "END"},
         Join({SteelStart, {"DesCndnS", "DesLdCS"}, SteelList, SteelEnd})},
        {"steel: a list gone without a word leads to DesLdCS", DesignFamily::Steel, {"ON", "ON", "", "END"},
         Join({SteelStart, {"DesCndnS", "DesLdCS"}, SteelList, {"DesLdCS"}, SteelEnd})},
        {"steel: an empty tag shows the same dialog again", DesignFamily::Steel, {"", "ON", "", "ON", "END"},
         Join({SteelStart, {"DesCndnS", "DesCndnS", "DesLdCS", "DesLdCS"}, SteelList, SteelEnd})},
        {"rc: DesLdCRC before DesCndnRC, the list, back, end", DesignFamily::Rc, {"ON", "ON", "BACK", "BACK", "END"},
         Join({Start, {"DesLdCRC", "DesCndnRC"}, RcList, {"DesCndnRC", "DesLdCRC"}, End})},
        {"rc: Cancel in DesLdCRC ends at once", DesignFamily::Rc, {"END"}, Join({Start, {"DesLdCRC"}, End})},
        {"rc: an unknown word shows the same dialog again", DesignFamily::Rc, {"X", "ON", "on", "END"},
         Join({Start, {"DesLdCRC", "DesLdCRC", "DesCndnRC", "DesCndnRC"}, End})},
        {"timber: Cancel in the list returns to DesCndnWood", DesignFamily::Timber, {"ON", "BACK", "END"},
         Join({Start, {"DesCndnWood", "DesListWood", "DesCndnWood"}, End})},
        {"timber: a run in the list keeps the list", DesignFamily::Timber, {"ON", "", "ON", "END"},
         Join({Start, {"DesCndnWood", "DesListWood", "DesListWood", "DesListWood"}, End})},
        {"timber: End in DesCndnWood ends", DesignFamily::Timber, {"END"}, Join({Start, {"DesCndnWood"}, End})},
    };
    for (const Case& c : cases) {
        RecordingHost host(c.answers);
        // A leftover word from before the run must be cleared ahead of the first dialog, or the
        // host logs that the tag was not emptied.
        host.tag = "stale";
        ui::RunDesignWizard(c.family, host);
        EXPECT_EQ(host.calls, c.expected) << c.what;
        // Together with the failure in Next, this fixes the number of questions: neither fewer nor
        // more than scripted.
        EXPECT_TRUE(host.answers.empty()) << c.what;
        EXPECT_EQ(host.tag, "") << c.what << ": the tag is empty at the end";
        EXPECT_EQ(host.viewOpener, "frmInputMenu") << c.what;
        EXPECT_FALSE(host.tablesLoaded) << c.what;
        for (bool loaded : host.tablesDuringSteps) {
            EXPECT_EQ(loaded, c.family == DesignFamily::Steel) << c.what << ": section tables during the steps";
        }
    }
}

// Nothing has been started at this point, so no closing calls follow the message either.
TEST(RunDesignWizard, WithoutMemberForcesOnlyTheMessageIsShown)
{
    for (DesignFamily family : {DesignFamily::Steel, DesignFamily::Rc, DesignFamily::Timber}) {
        RecordingHost host({});
        host.forces = false;
        ui::RunDesignWizard(family, host);
        EXPECT_EQ(host.calls, (Calls{"FT031?", "message 再計算を行ってから、断面算定を行ってください"}));
    }
}

TEST(RunDesignWizard, ForcesThatAFormSaveMadeAnotherModelsStopTheStartWithTheMessage)
{
    for (DesignFamily family : {DesignFamily::Steel, DesignFamily::Rc, DesignFamily::Timber}) {
        RecordingHost host({});
        // The forces exist at the first question and are gone at the second, as after a save that
        // changed them.
        host.onCloseForms = [&host] { host.forces = false; };
        ui::RunDesignWizard(family, host);
        EXPECT_EQ(host.calls,
                  (Calls{"FT031?", "CloseForm", "FT031?", "message 再計算を行ってから、断面算定を行ってください"}));
    }
}

// The start stops silently: no message, no second question about the forces and nothing to undo.
TEST(RunDesignWizard, AnInputFormThatStaysOpenStopsTheStart)
{
    RecordingHost host({});
    host.formsClose = false;
    ui::RunDesignWizard(DesignFamily::Steel, host);
    EXPECT_EQ(host.calls, (Calls{"FT031?", "CloseForm"}));
}

// The exception reaches the caller, yet the closing calls are the same as after a normal end.
TEST(RunDesignWizard, AFailingDialogStillEndsTheWizardAndRestoresTheViewOpener)
{
    // Only the first ON is used, by DesCndnS; DesLdCS throws before it takes an answer.
    RecordingHost host({"ON", "ON", "BACK"});
    // An opener other than the host's default shows that the value found at the start is restored,
    // not a fixed name.
    host.viewOpener = "MDIFrmMain";
    host.failAt = "DesLdCS";
    EXPECT_THROW(ui::RunDesignWizard(DesignFamily::Steel, host), std::runtime_error);
    EXPECT_EQ(host.calls, Join({SteelStart, {"DesCndnS", "DesLdCS", "ClearSectionTables", "panel on", "menus on",
                                             "ViewOpener MDIFrmMain"}}));
    EXPECT_FALSE(host.tablesLoaded);
    EXPECT_EQ(host.tag, "");
}

TEST(RunDesignWizard, PendingMessagesRunBeforeEveryDialog)
{
    // The answers lead through DesLdCRC, DesCndnRC, DesLdCRC and DesCndnRC, four dialogs and so
    // four pumps. The path never reaches the list.
    RecordingHost host({"ON", "BACK", "ON", "END"});
    ui::RunDesignWizard(DesignFamily::Rc, host);
    EXPECT_EQ(host.eventPumps, 4);
}

}  // namespace

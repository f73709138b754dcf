// A value typed into an open input form is a change of the model from the
// moment it is taken: the results are withheld while the form still shows
// it (the menus, the listing, the diagrams, the CSV export, the design
// print), offered again when it is set back, and Ctrl+S saves it.
#include <QComboBox>

#include "analysed_frame_fixture.h"
#include "ui/input/InpUNIT.h"
#include "ui/main/design_commands.h"

using namespace korvel;
using namespace korvel::test;

namespace {

class OpenFormResults : public AnalysedFrame {
protected:
    // Element 10's load of case 1 in the member-load form, left open.
    InpGridTemplate* TypeElementTenLoad(const QString& load, Entry entry = Entry::Enter)
    {
        InpGridTemplate* form = GridForm("InpELOD");
        if (form == nullptr) return nullptr;
        const int row = RowHolding(*form, 1, "10");
        EXPECT_GT(row, 0);
        Type(*form, row, 2, load, entry);
        return form;
    }
};

TEST_F(OpenFormResults, ALoadTypedIntoAnOpenFormWithholdsTheResultsUntilItIsSetBack)
{
    const std::string elod = ReadBytes(fs::path(core::WorkFolder) / "ELOD");
    InpGridTemplate* form = TypeElementTenLoad("-48");
    ASSERT_NE(form, nullptr);
    // Taken, not yet written: the work file and the model file are as they were.
    ASSERT_EQ(ReadBytes(fs::path(core::WorkFolder) / "ELOD"), elod);
    EXPECT_TRUE(form->HoldsUnsavedValues());
    EXPECT_FALSE(core::ResultsAreCurrent());
    EXPECT_FALSE(ResultsOffered());
    EXPECT_EQ(ShownResults().StressOf(10, 1), nullptr);
    ExpectEveryResultCommandRefused();
    // Withheld, not deleted.
    EXPECT_TRUE(fs::exists(ListingPath()));

    // The old value typed again: the model is the analysed one again.
    Type(*form, RowHolding(*form, 1, "10"), 2, "-24");
    EXPECT_FALSE(form->HoldsUnsavedValues());
    EXPECT_TRUE(core::ResultsAreCurrent());
    EXPECT_TRUE(ResultsOffered());
    m_window->mnuAnalysisStatic_Click(2);
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"2"});
    EXPECT_TRUE(m_port.messages.empty()) << Messages();
}

TEST_F(OpenFormResults, AValueStillInTheCellEditorIsNotTakenYet)
{
    InpGridTemplate* form = TypeElementTenLoad("-48", Entry::EditorOpen);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(core::ResultsAreCurrent());
    // Escape gives the cell back its value: nothing was taken.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form->HoldsUnsavedValues());
    EXPECT_TRUE(ResultsOffered());
}

TEST_F(OpenFormResults, TheDesignListingIsNotPrintedBesideAnOpenEdit)
{
    ui::DesignCommands design(Window(), ui::DesignForms{});
    ASSERT_NE(TypeElementTenLoad("-48"), nullptr);
    m_port.Queue(ui::Answer::Ok);
    ui::Hooks().DesignPrint(1);
    ASSERT_EQ(m_port.messages.size(), 1u) << Messages();
    EXPECT_EQ(m_port.messages[0].text, ui::RecalculateFirstText);
    EXPECT_TRUE(print.shown.empty());
}

// Each kind of form: a plain grid, a tabbed grid, the section grid, a row
// deleted and a single-record form, each with a value taken and the form
// left open.
TEST_F(OpenFormResults, EveryKindOfFormWithholdsTheResultsWhileItHoldsAnEdit)
{
    const std::vector<std::pair<std::string, std::function<void()>>> edits = {
        {"InpNODE", [this] {
             InpGridTemplate* form = GridForm("InpNODE");
             ASSERT_NE(form, nullptr);
             Type(*form, RowHolding(*form, 1, "5"), 2, "6.5");
         }},
        {"InpELOD", [this] { ASSERT_NE(TypeElementTenLoad("-30"), nullptr); }},
        {"InpSECT", [this] {
             InpGridTemplate* form = GridForm("InpSECT");
             ASSERT_NE(form, nullptr);
             Type(*form, RowHolding(*form, 1, "3"), 3, "600");
         }},
        {"InpELEM (a row deleted)", [this] {
             InpGridTemplate* form = GridForm("InpELEM");
             ASSERT_NE(form, nullptr);
             form->CurrentInputGrid().setFocus();
             form->CurrentInputGrid().setRow(1);
             form->mnuDelLine_Click();
             Settle();
         }},
        {"InpUNIT", [this] {
             m_window->ShowInputForm("InpUNIT");
             Settle();
             InpUNIT* form = nullptr;
             for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
                 if (auto* f = qobject_cast<InpUNIT*>(sub->widget())) form = f;
             ASSERT_NE(form, nullptr);
             form->Combo1[1]->setCurrentIndex(0);
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(core::OpenInputForms().empty());
        drawing.tags.clear();
        ASSERT_TRUE(ResultsOffered()) << Messages();
        edit();
        EXPECT_FALSE(core::ResultsAreCurrent());
        EXPECT_FALSE(ResultsOffered());
        m_port.Queue(ui::Answer::Ok);
        m_window->mnuViewDiagram_Click(5);
        EXPECT_EQ(m_port.messages.size(), 1u) << Messages();
        EXPECT_TRUE(drawing.tags.empty());
        m_port.messages.clear();
        // The program's own unload drops the edit: the model is the analysed
        // one, and the menus say so at once.
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList()) {
            if (auto* grid = qobject_cast<InpGridTemplate*>(sub->widget())) grid->Unload();
            if (auto* unit = qobject_cast<InpUNIT*>(sub->widget())) unit->Unload();
        }
        Settle();
        EXPECT_TRUE(ResultsOffered());
    }
}

TEST_F(OpenFormResults, CtrlSSavesTheEditedCellOfAnOpenForm)
{
    const std::vector<std::pair<const char*, Entry>> entries = {
        {"Enter", Entry::Enter}, {"cell editor open", Entry::EditorOpen}, {"edit line", Entry::EditLine}};
    const std::string loads[] = {"-48", "-36", "-60"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].first);
        InpGridTemplate* form = TypeElementTenLoad(QString::fromStdString(loads[i]), entries[i].second);
        ASSERT_NE(form, nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        Settle();
        EXPECT_NE(ModelText().find("1,10," + loads[i] + ",0,0,1,1"), std::string::npos) << ModelText();
        EXPECT_TRUE(core::IsInputFormOpen(form));
        EXPECT_FALSE(form->HoldsUnsavedValues());
        // The saved model is not the one analysed.
        EXPECT_FALSE(ResultsOffered());
        EXPECT_TRUE(m_port.messages.empty()) << Messages();
    }
}

}  // namespace

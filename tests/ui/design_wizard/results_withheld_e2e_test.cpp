// A user's edit through the real member-load form after an analysis: closing
// the form withholds the results (menus, diagrams, listing, design), setting
// the load back offers them again, and the design is refused in between.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <cstdlib>

#include "analysis/analysed_model.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "design_wizard_fixture.h"
#include "platform/qt/flex_grid.h"
#include "ui/input/InpELOD.h"
#include "ui/main/design_wizard.h"

namespace korvel::test::design_e2e {
namespace {

class ResultsWithheldByAForm : public DesignWizardEndToEnd {
protected:
    bool Enabled(const std::string& key) const { return m_window->Menus().Enabled(key); }
    bool Visible(const std::string& key) const { return m_window->Menus().Visible(key); }

    // The menus a user looks at, as the window shows them.
    bool ResultMenusOffered() const
    {
        return m_window->TopMenuOf("mnuDesign")->menuAction()->isVisible() &&
               m_window->TopMenuOf("mnuView")->menuAction()->isVisible() &&
               m_window->ActionOf("mnuAnalysisStatic(2)")->isEnabled() &&
               m_window->ActionOf("mnuAnalysisStatic(3)")->isEnabled() &&
               m_window->ActionOf("mnuAnalysisStatic(4)")->isEnabled();
    }

    static void Settle()
    {
        for (int i = 0; i < 2; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    InpELOD* OpenMemberLoads()
    {
        m_window->ShowInputForm("InpELOD");
        Settle();
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (auto* form = qobject_cast<InpELOD*>(sub->widget())) return form;
        return nullptr;
    }

    // With KORVEL_WITHHELD_SHOT set: the main window and its analysis menu,
    // opened as a user opens it, saved as <shot>-<stage>.png.
    void Shot(const char* stage)
    {
        const char* shot = std::getenv("KORVEL_WITHHELD_SHOT");
        if (shot == nullptr) return;
        m_window->grab().save(QString::fromStdString(std::string(shot) + "-" + stage + ".png"));
        QMenu* menu = m_window->mnuAnalysis;
        menu->popup(m_window->mapToGlobal(QPoint(120, 20)));
        Settle();
        menu->grab().save(QString::fromStdString(std::string(shot) + "-" + stage + "-menu.png"));
        menu->close();
        Settle();
        m_window->activateWindow();
    }

    // Types a value into a cell of the member-load form and closes it with
    // its 閉じる button, as a user does.
    void ChangeLoad(const QString& from, const QString& to)
    {
        InpELOD* form = OpenMemberLoads();
        ASSERT_NE(form, nullptr);
        platform::FlexGrid& grid = form->CurrentInputGrid();
        int row = 0, col = 0;
        for (int r = 1; r < grid.Rows() && row == 0; ++r)
            for (int c = 1; c < grid.Cols(); ++c)
                if (grid.TextMatrix(r, c) == from) {
                    row = r;
                    col = c;
                    break;
                }
        std::string shown;
        for (int c = 0; c < grid.Cols(); ++c) shown += grid.TextMatrix(1, c).toStdString() + "|";
        ASSERT_GT(row, 0) << from.toStdString() << " not in the grid; row 1: " << shown;
        grid.setFocus();
        grid.setCol(col);
        grid.setRow(row);
        for (const QChar ch : to) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(grid.TextMatrix(row, col), to);
        QPointer<InpELOD> alive = form;
        form->CANCEL->click();
        Settle();
        ASSERT_TRUE(alive.isNull()) << MessageTexts();
    }
};

TEST_F(ResultsWithheldByAForm, ALoadChangedInItsFormWithholdsTheResultsUntilItIsSetBack)
{
    ASSERT_TRUE(ResultMenusOffered());
    Shot("analysed");
    const std::string listing = (fs::path(core::DataRoot) / "設計.kor" / "frame.out").string();
    const std::string before = textfile::ReadText(listing);

    ASSERT_NO_FATAL_FAILURE(ChangeLoad("-20", "-40"));
    EXPECT_FALSE(core::ResultsAreCurrent());
    EXPECT_FALSE(ResultMenusOffered());
    EXPECT_TRUE(m_window->ActionOf("mnuAnalysisStatic(1)")->isEnabled());
    EXPECT_EQ(core::LoadCurrentResultDrawingData(analysis::AnalysedModel().value_or(core::CurrentModel)).StressOf(3, 1), nullptr) << "no forces of the old load are drawn";
    Shot("edited");

    // A design asked for all the same (from the menu's hook) is refused.
    const std::size_t messages = m_port.messages.size();
    ui::Hooks().DesignSteel();
    ASSERT_EQ(m_port.messages.size(), messages + 1);
    EXPECT_EQ(m_port.messages.back().text, ui::RecalculateFirstText);
    ui::Hooks().DesignPrint(1);
    EXPECT_EQ(m_port.messages.back().text, ui::RecalculateFirstText);
    EXPECT_TRUE(m_fakes->printWindows.shown.empty());
    // The listing is withheld, not deleted.
    EXPECT_EQ(textfile::ReadText(listing), before);

    ASSERT_NO_FATAL_FAILURE(ChangeLoad("-40", "-20"));
    EXPECT_TRUE(core::ResultsAreCurrent()) << MessageTexts();
    EXPECT_TRUE(ResultMenusOffered());
    ASSERT_NE(core::LoadCurrentResultDrawingData(analysis::AnalysedModel().value_or(core::CurrentModel)).StressOf(3, 1), nullptr);
    Shot("set-back");
}

TEST_F(ResultsWithheldByAForm, AnAnalysisAfterTheChangeOffersTheNewResults)
{
    ASSERT_NO_FATAL_FAILURE(ChangeLoad("-20", "-40"));
    ASSERT_FALSE(ResultMenusOffered());
    m_window->mnuAnalysisStatic_Click(1);
    EXPECT_TRUE(ResultMenusOffered()) << MessageTexts();
    ASSERT_NE(core::LoadCurrentResultDrawingData(analysis::AnalysedModel().value_or(core::CurrentModel)).StressOf(3, 1), nullptr);
}

}  // namespace
}  // namespace korvel::test::design_e2e

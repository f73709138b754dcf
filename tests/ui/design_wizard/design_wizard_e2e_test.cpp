// The Design menu end to end: the program's main window with its drawing
// windows and the real design dialogs on an analysed model with RC and
// timber sections; the user's clicks arrive while each window is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>


#include "ui/design_wizard/design_wizard_fixture.h"
#include "platform/qt/flex_grid.h"
#include "ui/design/steel/DesListS.h"
#include "ui/drawing_window/Model.h"

namespace {

using namespace korvel;
using namespace korvel::test::design_e2e;

TEST_F(DesignWizardEndToEnd, RcGoesThroughBothDialogsToTheListBesideItsDrawingWindowAndEnds)
{
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "計算実行"}, {"DesListRC", "終了"}});
    EXPECT_EQ(clicked,
              (std::vector<std::string>{"DesLdCRC 次へ", "DesCndnRC 次へ", "DesListRC 計算実行", "DesListRC 終了"}));
    ASSERT_EQ(captionsAtClicks.size(), 4u);
    EXPECT_TRUE(captionsAtClicks[1].empty());
    EXPECT_EQ(captionsAtClicks[2], std::vector<std::string>{"ＲＣ断面算定用モデル図"});
    EXPECT_EQ(captionsAtClicks[3], std::vector<std::string>{"ＲＣ断面算定用モデル図"});
    ExpectTheWizardLeftNothing();
    ExpectDesignFiles({"DSN.RC1", "DSN.RC2", "DSN.RC3"});
}

class DrawingBesideTheList : public DesignWizardEndToEnd {
protected:
    void Check(bool steel)
    {
        bool seen = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            const char* name = steel ? "DesListS" : "DesListRC";
            if (VisibleWindowNamed(name) == nullptr || seen) return;
            QMdiSubWindow* listSub = nullptr;
            QMdiSubWindow* drawing = nullptr;
            for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList()) {
                if (sub->widget() == nullptr) continue;
                if (sub->widget()->objectName() == name) listSub = sub;
                if (sub->widget()->objectName() == "Model") drawing = sub;
            }
            if (listSub == nullptr || drawing == nullptr) return;
            seen = true;
            // Side by side, neither covering the other, both in the window.
            EXPECT_FALSE(listSub->geometry().intersects(drawing->geometry()));
            EXPECT_EQ(drawing->x(), listSub->geometry().right() + 1);
            EXPECT_GT(drawing->width(), 0);
            EXPECT_LE(drawing->geometry().right(), m_window->mdiArea->viewport()->rect().right());
            // The drawing fits the window in its place: the whole frame is
            // inside the visible part of the view.
            const auto* model = qobject_cast<const ui::drawing_window::Model*>(drawing->widget());
            ASSERT_NE(model, nullptr);
            const drawing::ViewFormVars& view = model->View;
            EXPECT_GT(view.Vvkei, 0);
            EXPECT_GE(view.tVxmin, view.Vxmin);
            EXPECT_LE(view.tVxmax, view.Vxmax);
            EXPECT_GE(view.tVymin, view.Vymin);
            EXPECT_LE(view.tVymax, view.Vymax);
        });
        user.start(10);
        if (steel)
            Run([&] { m_window->mnuDesignS_Click(); },
                {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "終了"}});
        else
            Run([&] { m_window->mnuDesignRC_Click(); },
                {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "終了"}});
        user.stop();
        EXPECT_TRUE(seen);
        ExpectTheWizardLeftNothing();
    }
};

TEST_F(DrawingBesideTheList, TheRcListOpensWithItsDrawingWindowBesideIt) { Check(false); }

TEST_F(DrawingBesideTheList, TheSteelListOpensWithItsDrawingWindowBesideIt) { Check(true); }

TEST_F(DesignWizardEndToEnd, TimberGoesToTheListBackToTheConditionsAndEnds)
{
    Run([&] { m_window->mnuDesignWood_Click(); },
        {{"DesCndnWood", "次へ"}, {"DesListWood", "戻る"}, {"DesCndnWood", "終了"}});
    EXPECT_EQ(clicked, (std::vector<std::string>{"DesCndnWood 次へ", "DesListWood 戻る", "DesCndnWood 終了"}));
    for (const auto& captions : captionsAtClicks) EXPECT_TRUE(captions.empty());
    ExpectTheWizardLeftNothing();
    ExpectDesignFiles({"DSN.WD"});
}

TEST_F(DesignWizardEndToEnd, SteelGoesToItsListBackToTheCombinationsAndEnds)
{
    bool tablesDuringList = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (VisibleWindowNamed("DesListS") != nullptr) tablesDuringList = core::SectionTablesLoaded != 0;
    });
    probe.start(5);
    Run([&] { m_window->mnuDesignS_Click(); },
        {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}, {"DesListS", "計算実行"}, {"DesListS", "戻る"}, {"DesLdCS", "終了"}});
    probe.stop();
    EXPECT_EQ(clicked, (std::vector<std::string>{"DesCndnS 次へ", "DesLdCS 次へ", "DesListS 計算実行", "DesListS 戻る",
                                                 "DesLdCS 終了"}));
    ASSERT_EQ(captionsAtClicks.size(), 5u);
    EXPECT_EQ(captionsAtClicks[2], std::vector<std::string>{"Ｓ断面算定用モデル図"});
    EXPECT_EQ(captionsAtClicks[3], std::vector<std::string>{"Ｓ断面算定用モデル図"});
    EXPECT_TRUE(captionsAtClicks[4].empty()) << "the list's Cancel closed the drawing window";
    EXPECT_TRUE(tablesDuringList);
    ExpectTheWizardLeftNothing();
    EXPECT_EQ(core::SectionTablesLoaded, 0) << "the steel wizard clears the section tables at its end";
    ExpectDesignFiles({"DSN.S2", "DSN.S1", "DSN.S3"});
}

TEST_F(DesignWizardEndToEnd, TheDesignModelItemReopensTheClosedDrawingWindowBesideTheList)
{
    bool reopened = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (VisibleWindowNamed("DesListRC") == nullptr || reopened) return;
        reopened = true;
        // The user closes the drawing window and asks for it again.
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == "Model") sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_drawing->ModelWindowCaptions().empty());
        EXPECT_TRUE(m_window->Menus().Enabled("mnuDesignModel"));
        m_window->mnuDesignModel_Click();
        EXPECT_EQ(m_drawing->ModelWindowCaptions(), std::vector<std::string>{"ＲＣ断面算定用モデル図"});
        QMdiSubWindow* active = m_window->mdiArea->activeSubWindow();
        EXPECT_TRUE(active != nullptr && active->widget()->objectName() == "DesListRC");
    });
    user.start(10);
    Run([&] { m_window->mnuDesignRC_Click(); },
        {{"DesLdCRC", "次へ"}, {"DesCndnRC", "次へ"}, {"DesListRC", "終了"}});
    user.stop();
    EXPECT_TRUE(reopened);
    ExpectTheWizardLeftNothing();
    EXPECT_FALSE(m_window->Menus().Enabled("mnuDesignModel"));
}

}  // namespace

namespace {

using namespace korvel;
using namespace korvel::test::design_e2e;

// A new model asked for while the steel list holds a typed row: the list
// closes first and keeps the row beside the model's results, before the
// work folder is emptied; the next visit of the model finds it there.
TEST_F(DesignWizardEndToEnd, ANewModelKeepsTheRowsTypedIntoTheSteelList)
{
    const fs::path results = fs::path(core::DataRoot) / "設計.kor" / "frame.ANA";
    ASSERT_TRUE(fs::exists(results / "FT031"));
    core::InputSaved = 0;
    bool done = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* list = qobject_cast<design::steel::forms::DesListS*>(VisibleWindowNamed("DesListS"));
        if (list == nullptr || done) return;
        done = true;
        platform::FlexGrid& grid = *list->findChild<platform::FlexGrid*>();
        grid.setRow(2);
        grid.setCol(7);
        grid.setFocus();
        QTest::keyClicks(&grid, "457");
        QTest::keyClick(list->InputBox, Qt::Key_Return);
        m_window->mnuFileItem_Click(1);
    });
    user.start(10);
    Run([&] { m_window->mnuDesignS_Click(); }, {{"DesCndnS", "次へ"}, {"DesLdCS", "次へ"}});
    user.stop();
    ASSERT_TRUE(done);
    EXPECT_EQ(VisibleWindowNamed("DesListS"), nullptr);
    // No design ran: the member file beside the results is the one the list
    // wrote on leaving, which it writes only for rows edited since its last save.
    EXPECT_TRUE(fs::exists(results / "DSN.S3"));
    EXPECT_FALSE(fs::exists(fs::path(core::AnalysisWorkFolder) / "DSN.S3"));
    EXPECT_TRUE(core::ModelFile.empty());
}

}  // namespace

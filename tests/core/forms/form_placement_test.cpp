// Where an input form opens: a stored placement, centring, and the rule that
// keeps a form inside the main window.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/forms/form_placement.h"
#include "core/paths.h"
#include "core/settings.h"

using namespace korvel::core;

namespace {

// Points the settings folder at a temporary folder for one test.
struct SettingsGuard {
    QTemporaryDir dir;
    std::string saved = SettingsFolder;
    SettingsGuard() { SettingsFolder = dir.path().toStdString() + "/"; }
    ~SettingsGuard() { SettingsFolder = saved; }
};

struct MdiFixture {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    QWidget* form = new QWidget;
    QMdiSubWindow* sub = nullptr;
    MdiFixture()
    {
        main.setObjectName("MDIFrmMain");
        main.setCentralWidget(area);
        main.resize(800, 600);
        form->setObjectName("InpNODE");
        sub = area->addSubWindow(form);
        sub->resize(300, 200);
        main.show();
    }
};

}  // namespace

TEST(RestoreFormPlacement, KeepsTheCascadePositionInsideTheMainWindow)
{
    SettingsGuard settings;
    MdiFixture f;
    const QSize inner = f.area->viewport()->size();
    f.sub->move(inner.width() - 100, 30);
    RestoreFormPlacement(*f.form, "MDIFrmMain", true, &f.main);
    EXPECT_EQ(f.sub->pos(), QPoint(inner.width() - f.sub->width(), 30));

    f.sub->move(40, -250);
    RestoreFormPlacement(*f.form, "MDIFrmMain", true, &f.main);
    EXPECT_EQ(f.sub->pos(), QPoint(40, 0));
}

TEST(RestoreFormPlacement, CentresOnTheOwnerWhenNoPositionIsKept)
{
    SettingsGuard settings;
    MdiFixture f;
    f.sub->move(0, 0);
    RestoreFormPlacement(*f.form, "MDIFrmMain", std::nullopt, &f.main);
    EXPECT_GT(f.sub->x(), 0);
    EXPECT_GT(f.sub->y(), 0);
}

TEST(RestoreFormPlacement, AppliesAStoredPlacement)
{
    SettingsGuard settings;
    MdiFixture f;
    // State 0, then left, top, width, height in twips (15 twips a pixel at 96 dpi).
    SaveSettingIni("Main", "MDIFrmMain", "InpNODE", "0,1500,750,4500,3000");
    RestoreFormPlacement(*f.form, "MDIFrmMain", true, &f.main);
    EXPECT_NE(f.sub->pos(), QPoint(0, 0));
    EXPECT_FALSE(f.sub->isMinimized());
}


TEST(RestoreFormPlacement, AStoredStateBeyondADoubleIsTheNormalState)
{
    SettingsGuard settings;
    MdiFixture f;
    SaveSettingIni("Main", "MDIFrmMain", "InpNODE", "1E999,1500,750,4500,3000");
    EXPECT_NO_THROW(RestoreFormPlacement(*f.form, "MDIFrmMain", true, &f.main));
    EXPECT_FALSE(f.sub->isMaximized());
    EXPECT_FALSE(f.sub->isMinimized());
}

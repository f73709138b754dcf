// Where an input form opens: a stored placement, centring, and the rule that
// keeps a form inside the main window.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/forms/form_placement.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/qt/placement.h"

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


// A place written from the form as it stands and read back puts it where it
// stood, every time: a window of its own (whose position counts its frame)
// as well as a form in the work area.
TEST(RestoreFormPlacement, APlaceWrittenFromTheFormStaysPutOverFiveOpenings)
{
    SettingsGuard settings;
    MdiFixture f;
    QWidget window;
    window.setObjectName("InpSUBT");
    window.resize(320, 110);
    window.move(170, 130);
    window.show();
    QApplication::processEvents();
    for (QWidget* form : {f.form, &window}) {
        QWidget& frame = FormFrame(*form);
        if (form == f.form) frame.move(123, 77);
        const QRect placed = frame.geometry();
        for (int i = 0; i < 5; ++i) {
            SaveSettingIni("Main", "MDIFrmMain", form->objectName().toStdString(),
                           "0," + korvel::zentil::WindowPlaceText(frame));
            RestoreFormPlacement(*form, "MDIFrmMain", true, form == f.form ? &f.main : nullptr);
            QApplication::processEvents();
            EXPECT_EQ(frame.geometry(), placed) << form->objectName().toStdString() << " opening " << i + 1;
        }
    }
}

// A stored placement larger than the screen opens the form fitted to the
// work area at its top left corner, its lowest button in sight; one that
// fits keeps its size.
TEST(RestoreFormPlacement, AStoredPlacementLargerThanTheAreaIsFittedToIt)
{
    SettingsGuard settings;
    MdiFixture f;
    auto* close = new QWidget(f.form);  // 閉じる at the form's bottom right
    f.form->setMinimumSize(0, 0);
    SaveSettingIni("Main", "MDIFrmMain", "InpNODE", "0,3000,1500,60000,45000");
    RestoreFormPlacement(*f.form, "MDIFrmMain", true, &f.main);
    QApplication::processEvents();
    const QSize inner = f.area->viewport()->size();
    EXPECT_EQ(f.sub->geometry(), QRect(QPoint(0, 0), inner));
    close->setGeometry(f.form->width() - 80, f.form->height() - 30, 75, 25);
    const QRect seen = QRect(close->mapTo(f.area->viewport(), QPoint(0, 0)), close->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), inner).contains(seen));

    // Only as far as needed: a width that fits stays.
    SaveSettingIni("Main", "MDIFrmMain", "InpNODE", "0,1500,750,4500,45000");
    RestoreFormPlacement(*f.form, "MDIFrmMain", true, &f.main);
    EXPECT_EQ(f.sub->geometry(), QRect(100, 0, 300, inner.height()));
}

TEST(RestoreFormPlacement, AStoredMaximisedStateReturnsToTheStoredPlace)
{
    SettingsGuard settings;
    MdiFixture f;
    SaveSettingIni("Main", "MDIFrmMain", "InpNODE", "2,1500,750,4500,3000");
    RestoreFormPlacement(*f.form, "MDIFrmMain", true, &f.main);
    EXPECT_TRUE(f.sub->isMaximized());
    f.sub->showNormal();
    EXPECT_EQ(f.sub->geometry(), QRect(100, 50, 300, 200));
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

// --- Opening clear of a window that must stay in sight ---------------------------

TEST(PlaceClearOf, AFormThatCoversNothingStaysWhereItIs)
{
    const QRect form(700, 0, 300, 200);
    EXPECT_EQ(PlaceClearOf(form, QRect(0, 0, 640, 480), QSize(1200, 800), 266), form);
}

TEST(PlaceClearOf, TheFirstPlaceWithRoomWins)
{
    const QRect keep(100, 50, 640, 480);  // the window to keep in sight
    struct Case {
        const char* what;
        QRect form;
        QSize area;
        QRect placed;
    } cases[] = {
        // Room on the right: beside the window, at the form's own top.
        {"right", {110, 70, 400, 300}, {1200, 900}, {740, 70, 400, 300}},
        // No room on the right, room below: below it, at the form's own left.
        {"below", {110, 70, 600, 300}, {1000, 900}, {110, 530, 600, 300}},
        // Neither on the right nor below, room on the left.
        {"left", {500, 70, 90, 400}, {750, 800}, {10, 70, 90, 400}},
        // Only below with the form made lower: as low as the room is.
        {"lower", {110, 70, 600, 500}, {1000, 760}, {110, 530, 600, 230}},
    };
    for (const Case& c : cases) {
        const QRect placed = PlaceClearOf(c.form, keep, c.area, c.area.height() / 4);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_FALSE(placed.intersects(keep)) << c.what;
        EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(placed)) << c.what;
    }
}

TEST(PlaceClearOf, WithoutRoomAnywhereTheFormCoversTheLeast)
{
    // The kept window fills most of a small area: the right edge, beside
    // it, is where the form hides the least of it.
    const QRect keep(0, 0, 640, 480);
    const QRect placed = PlaceClearOf(QRect(10, 20, 400, 500), keep, QSize(800, 520), 300);
    EXPECT_EQ(placed, QRect(400, 20, 400, 500));
    const QRect covered = placed.intersected(keep);
    EXPECT_EQ(covered.width(), 240);
}

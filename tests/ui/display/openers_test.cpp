// The openers: which dialog each shows modally, what they return, and the
// result and design settings read from their files when nothing has filled
// them yet.
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "core/settings.h"
#include "display_fixture.h"
#include "ui/display/DispOption.h"
#include "ui/display/DispOptionAna.h"
#include "ui/display/DispOptionDesgn.h"
#include "ui/display/SetLimit1.h"
#include "ui/display/display_dialogs.h"

namespace korvel::test {
namespace {

// Runs each opener as its callers do, against real modal dialogs. An opener blocks until its
// dialog closes, so WhenShown must come before it: its timer fires in the dialog's event loop,
// stores the object name in shown and runs the action, which closes the dialog through Press. The
// test then compares the opener's return value or DisplayDialogOk, and the name left in shown.
class OpenersTest : public DisplayDialogTest {
protected:
    // Once the modal dialog shows: records its name and runs the action on it.
    void WhenShown(std::function<void(QWidget*)> action)
    {
        // The action is captured by copy because WhenShown has returned, and its argument is gone,
        // by the time the timer fires.
        QTimer::singleShot(0, [this, action] {
            QWidget* dialog = QApplication::activeModalWidget();
            // With no modal dialog the name becomes empty, so one left by an earlier opener cannot
            // pass for this one.
            shown = dialog ? dialog->objectName().toStdString() : std::string();
            if (dialog) action(dialog);
        });
    }
    static void Press(QWidget* dialog, const char* caption)
    {
        // The caption must match exactly, full-width letters included; otherwise nothing is
        // clicked and the dialog stays open.
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QString::fromUtf8(caption)) button->click();
        }
    }
    std::string shown;
};

TEST_F(OpenersTest, PreviewShowsTheModelDialogForLoadChecksAndTheResultDialogOtherwise)
{
    core::SaveSettingIni("属性設定", "入力", "DiagramType", "1");
    WhenShown([](QWidget* d) { Press(d, "ＯＫ"); });
    EXPECT_TRUE(ui::ShowPreviewDisplayOptions(1));
    EXPECT_EQ(shown, "DispOption");
    for (int kind : {-1, 2, 5}) {
        WhenShown([](QWidget* d) { Press(d, "キャンセル"); });
        EXPECT_FALSE(ui::ShowPreviewDisplayOptions(kind));
        EXPECT_EQ(shown, "DispOptionAna") << kind;
    }
}

TEST_F(OpenersTest, MainWindowItemsShowTheModelAndResultDialogs)
{
    WhenShown([](QWidget* d) { Press(d, "キャンセル"); });
    ui::ShowDisplayOptions(1);
    EXPECT_EQ(shown, "DispOption");
    WhenShown([](QWidget* d) { Press(d, "ＯＫ"); });
    ui::ShowDisplayOptions(2);
    EXPECT_EQ(shown, "DispOptionAna");
    // The return value is not looked at here; the confirmation is seen in the flag, which SetUp
    // had cleared.
    EXPECT_TRUE(ui::DisplayDialogOk);
}

TEST_F(OpenersTest, RangeAndDesignDialogsReportTheirConfirmation)
{
    WhenShown([](QWidget* d) { Press(d, "ＯＫ"); });
    EXPECT_TRUE(ui::ShowSetLimit1(nullptr));
    EXPECT_EQ(shown, "SetLimit1");
    WhenShown([](QWidget* d) { Press(d, "キャンセル"); });
    EXPECT_FALSE(ui::ShowDispOptionDesgn(nullptr));
    EXPECT_EQ(shown, "DispOptionDesgn");
}

TEST_F(OpenersTest, UnfilledSettingsAreReadFromTheirFilesFirst)
{
    drawing::DisplayInMemory.Result[1] = "節点番号,Arial(9pt)0,&HFF,ON";
    drawing::WriteResultDisplaySettings();
    drawing::DisplayInMemory.Design[1] = "節点番号,Arial(10pt)1,&HFF,ON";
    drawing::WriteDesignDisplaySettings();
    // Emptied after both files are written, so the fonts shown below can only come from the files.
    // The sizes differ, 9pt and 10pt, to tell the result file from the design file.
    drawing::DisplayInMemory.Result.fill("");
    drawing::DisplayInMemory.Design.fill("");
    QString font;
    WhenShown([&font](QWidget* d) {
        font = static_cast<DispOptionAna*>(d)->Label2[0]->text();
        Press(d, "キャンセル");
    });
    ui::ShowDispOptionAna(nullptr);
    EXPECT_EQ(font, QStringLiteral("Arial(9pt)0"));
    WhenShown([&font](QWidget* d) {
        font = static_cast<DispOptionDesgn*>(d)->Label2[0]->text();
        Press(d, "キャンセル");
    });
    ui::ShowDispOptionDesgn(nullptr);
    EXPECT_EQ(font, QStringLiteral("Arial(10pt)1"));

    // Lines in memory (a reset before) are shown as they are.
    drawing::SetResultDisplayDefaults();
    // The result file still holds Arial(9pt)0, so the default font showing proves that filled
    // lines are not read over.
    WhenShown([&font](QWidget* d) {
        font = static_cast<DispOptionAna*>(d)->Label2[0]->text();
        Press(d, "キャンセル");
    });
    ui::ShowDispOptionAna(nullptr);
    EXPECT_EQ(font, QStringLiteral("ＭＳ ゴシック(8pt)"));
}

}  // namespace
}  // namespace korvel::test

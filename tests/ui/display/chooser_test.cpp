// The Qt font and colour dialogs behind the chooser: faces mapped to the
// installed fonts and back, and a dialog confirmed unchanged.
#include <QColorDialog>
#include <QFontDialog>
#include <QTimer>

#include "display_fixture.h"
#include "drawing/display_lines.h"

namespace korvel::test {
namespace {

// Checks the face mapping as plain functions, then runs the real Qt dialogs through ui::Chooser.
// ChooseFont and ChooseColour return only once their dialog has closed, so each dialog test first
// sets a zero-delay timer. It fires inside the dialog's own event loop, finds the dialog as the
// active modal widget, notes its starting value where needed and closes it.
TEST(DisplayChooserFaces, SettingsFacesMapToInstalledFacesAndBack)
{
    EXPECT_EQ(ui::InstalledFace("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    EXPECT_EQ(ui::InstalledFace("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    EXPECT_EQ(ui::InstalledFace("Arial"), QStringLiteral("Arial"));
    // The installed family decides, not the preset: IPAGothic gives ＭＳ ゴシック even with Arial as
    // preset. A family without a settings counterpart, such as DejaVu Sans, comes back unchanged.
    const struct {
        const char* family;
        const char* preset;
        const char* written;
    } cases[] = {
        {"IPAGothic", "ＭＳ ゴシック", "ＭＳ ゴシック"}, {"IPAGothic", "Arial", "ＭＳ ゴシック"},
        {"IPAMincho", "ＭＳ ゴシック", "ＭＳ 明朝"},    {"IPAPGothic", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"},
        {"DejaVu Sans", "ＭＳ ゴシック", "DejaVu Sans"}, {"Arial", "Arial", "Arial"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::SettingsFace(QString::fromUtf8(c.family), c.preset), c.written) << c.family << " " << c.preset;
}

TEST(DisplayChooserDialogs, FontDialogConfirmedUnchangedKeepsTheSettingsFace)
{
    QString startFamily;
    double startSize = 0;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            startFamily = dialog->currentFont().family();
            startSize = dialog->currentFont().pointSizeF();
            dialog->accept();
        }
    });
    const auto chosen = ui::Chooser().ChooseFont(nullptr, drawing::SelectFontSpec("ＭＳ ゴシック(8pt)"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(startFamily, QStringLiteral("IPAGothic"));
    EXPECT_EQ(startSize, 8);
    // The spec read has nothing after its bracket, while the text written from the choice ends in
    // 0.
    EXPECT_EQ(drawing::FontSpecText(*chosen), "ＭＳ ゴシック(8pt)0");
}

TEST(DisplayChooserDialogs, CancelledDialogsChooseNothing)
{
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    EXPECT_FALSE(ui::Chooser().ChooseFont(nullptr, drawing::SelectFontSpec("Arial(10.5pt)3")).has_value());
    // The first timer fired once, for the font dialog, so the colour dialog needs its own.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    EXPECT_FALSE(ui::Chooser().ChooseColour(nullptr, 0xFF).has_value());
}

TEST(DisplayChooserDialogs, ColourDialogStartsAtTheColourInBlueGreenRedOrder)
{
    QColor start;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            start = dialog->currentColor();
            dialog->accept();
        }
    });
    // Blue is the high byte and red the low one: 0xFF0000 must open as QColor(0, 0, 255).
    const auto chosen = ui::Chooser().ChooseColour(nullptr, 0xFF0000);
    EXPECT_EQ(start, QColor(0, 0, 255));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, 0xFF0000);
}

}  // namespace
}  // namespace korvel::test

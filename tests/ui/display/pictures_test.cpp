// Each dialog drawn offscreen at its client size; the pictures are left in
// the temporary folder ("korvel_display_pictures") for a look.
#include <QImage>
#include <QPixmap>

#include "core/settings.h"
#include "display_fixture.h"
#include "ui/display/DispOption.h"
#include "ui/display/DispOptionAna.h"
#include "ui/display/DispOptionDesgn.h"
#include "ui/display/SetLimit1.h"

namespace korvel::test {
namespace {

// Opens each dialog, grabs it into an image and saves that as a PNG. The checks are coarse: the
// image has the dialog's size and enough pixels differ from the background. The look itself is
// left to a person.
class DialogPictures : public DisplayDialogTest {
protected:
    void Grab(QWidget& dialog, const char* name)
    {
        Open(dialog);
        const QImage image = dialog.grab().toImage();
        // Beside the test's own folder rather than in it, since TearDown deletes that one.
        const fs::path folder = fs::temp_directory_path() / "korvel_display_pictures";
        fs::create_directories(folder);
        EXPECT_TRUE(image.save(QString::fromStdString((folder / (std::string(name) + ".png")).string())));
        EXPECT_EQ(image.size(), dialog.size()) << name;
        // Something is drawn besides the background: the captions and frames.
        const QRgb background = image.pixel(2, 2);
        // Every second pixel both ways is sampled: a 400 by 300 dialog gives 30,000 samples, of
        // which more than 500 must differ from the pixel at (2, 2).
        int other = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) other += image.pixel(x, y) != background;
        EXPECT_GT(other, 500) << name;
    }
};

TEST_F(DialogPictures, EveryDialogDrawsItsControls)
{
    // Saved before the dialog is built; the same dialog is drawn again below with the other value.
    core::SaveSettingIni("属性設定", "入力", "DiagramType", "0");
    {
        DispOption model;
        Grab(model, "DispOption_model");
    }
    core::SaveSettingIni("属性設定", "入力", "DiagramType", "1");
    {
        DispOption load;
        Grab(load, "DispOption_load");
    }
    // Only the first pair gets real limits, -5 to 12.5; the second keeps the widest range from
    // SetUp, so both kinds are in the picture.
    drawing::DisplayInMemory.RangeMin = {-5, drawing::DisplayInMemory.RangeMin[1]};
    drawing::DisplayInMemory.RangeMax = {12.5, drawing::DisplayInMemory.RangeMax[1]};
    {
        SetLimit1 range;
        Grab(range, "SetLimit1");
    }
    {
        DispOptionAna result;
        Grab(result, "DispOptionAna");
    }
    {
        DispOptionDesgn design;
        Grab(design, "DispOptionDesgn");
    }
}

}  // namespace
}  // namespace korvel::test

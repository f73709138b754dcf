// The shipped example frame in an input model window and in a load-case
// window on the screen surface, fitted, zoomed and panned; the pictures are
// kept in the temporary folder for a look.
#include "drawing_window_fixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>

#include <filesystem>

#include "core/modelfile.h"
#include "project/model_summary.h"

namespace korvel::ui::drawing_window {
namespace {

namespace fs = std::filesystem;

const fs::path kExampleProject = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";

// Dark pixels of a picture: the drawn lines and texts.
int Ink(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

class ExamplePictureTest : public DrawingWindowTest {
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        windows->Surfaces = nullptr;  // the screen surface
        const std::string name = "２スパン３層ラーメン.inp";
        const fs::path model = env.UseModel("例題－１.kor", name);
        fs::copy_file(kExampleProject / name, model);
        ASSERT_TRUE(core::ReadModelFile());
        const auto summary = project::ReadModelSummary(model.string(), name);
        ASSERT_TRUE(summary);
        core::CurrentModel = summary->Model;
        const project::ThumbnailData& data = summary->Thumbnail;
        core::OpenModelView.NodalLoads = data.NodalLoads, core::OpenModelView.NodalLoadCount = data.NodalLoadCount;
        core::OpenModelView.ElementLoads = data.ElementLoads, core::OpenModelView.ElementLoadCount = data.ElementLoadCount;
    }
    void Save(const char* name)
    {
        QCoreApplication::processEvents();
        main->grab().save(QDir::temp().filePath(name));
    }
};

TEST_F(ExamplePictureTest, TheExampleFrameFittedZoomedAndPanned)
{
    Model& input = InputWindow();
    Model& loads = LoadCaseWindow(1);
    // Side by side, each fitted again.
    core::FormFrame(input).setGeometry(0, 0, 600, 560);
    core::FormFrame(loads).setGeometry(600, 0, 600, 560);
    Click(input, "全表示");
    Click(loads, "全表示");
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(core::OpenModelView.NodeCount, 12);
    EXPECT_EQ(core::OpenModelView.ElementCount, 15);
    const int fittedInput = Ink(input.Picture());
    const int fittedLoads = Ink(loads.Picture());
    EXPECT_GT(fittedInput, 500);
    EXPECT_GT(fittedLoads, fittedInput);  // the loads are drawn over the model
    Save("korvel_drawing_windows_fitted.png");

    // The input window zoomed into its lower left part, the load-case
    // window panned to the right and down.
    Click(input, "拡大");
    const int w = input.Wall->width(), h = input.Wall->height();
    QTest::mousePress(input.Wall, Qt::LeftButton, {}, QPoint(w / 5, h / 2));
    QTest::mouseMove(input.Wall, QPoint(w / 2, h * 9 / 10));
    QTest::mouseRelease(input.Wall, Qt::LeftButton, {}, QPoint(w / 2, h * 9 / 10));
    QTest::mousePress(loads.Wall, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(loads.Wall, QPoint(160, 140));
    QTest::mouseRelease(loads.Wall, Qt::LeftButton, {}, QPoint(160, 140));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_NE(Ink(input.Picture()), fittedInput);
    Save("korvel_drawing_windows_zoomed_panned.png");

    // Zoomed out around the centre.
    Click(loads, "縮小");
    QTest::mouseClick(loads.Wall, Qt::LeftButton, {}, QPoint(loads.Wall->width() / 2, loads.Wall->height() / 2));
    Save("korvel_drawing_windows_zoomed_out.png");
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace
}  // namespace korvel::ui::drawing_window

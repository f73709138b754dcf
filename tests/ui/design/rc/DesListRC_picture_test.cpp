// The RC member list with 19 columns beside the RC design drawing window on
// the shipped example frame, after a design run; the picture is kept in the
// temporary folder for a look.
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "analysis/driver_windows.h"
#include "core/fileops.h"
#include "core/lookups.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_design.h"
#include "design/rc/rc_members.h"
#include "design/rc/rc_ratio.h"
#include "platform/qt/flex_grid.h"
#include "project/model_summary.h"
#include "ui/design/rc/DesListRC.h"
#include "ui/drawing_window/drawing_window_fixture.h"
#include "ui/drawing_window/view_loaders.h"
#include "ui/input/input_form_host.h"
#include "support/vouched_results.h"

namespace korvel::ui::drawing_window {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesListRC_picture_test {
namespace {

namespace fs = std::filesystem;
namespace rc = korvel::design::rc;

// The RC design the list under test holds.
rc::RcDesign TestRc;

const fs::path kExampleProject = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";

struct PictureHost : InputFormHost {
    QWidget* main = nullptr;
    QWidget& MainWindow() override { return *main; }
    void SetEditMenuVisible(bool) override {}
    void PopupEditMenu(const QPoint&) override {}
};

struct SilentViewer : analysis::ResultTextViewer {
    int shown = 0;
    void ShowResultText() override { ++shown; }
};

int Ink(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

class RcListPictureTest : public DrawingWindowTest {
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        windows->Surfaces = nullptr;  // the screen surface
        main->resize(1560, 900);
        area->setGeometry(0, 0, 1560, 900);
        host.main = main.get();
        m_previousHost = RegisterInputFormHost(&host);
        m_previousViewer = analysis::RegisterResultTextViewer(&viewer);
        const std::string name = "２スパン３層ラーメン.inp";
        const fs::path model = env.UseModel("例題－１.kor", name);
        fs::copy_file(kExampleProject / name, model);
        ASSERT_TRUE(core::ReadModelFile());
        // The model's result folder, where the run copies its files.
        fs::create_directories(core::FsPath(core::ResultFolderPath()));
        const auto summary = project::ReadModelSummary(model.string(), name);
        ASSERT_TRUE(summary);
        core::CurrentModel = summary->Model;
        // Concrete sections for the design: B x D in cm.
        for (std::size_t i = 1; i < core::CurrentModel.Sections.size(); ++i) {
            core::SectionRec& section = core::CurrentModel.Sections[i];
            section.Type = 1;
            section.P1 = i <= 2 ? 60 : 40;
            section.P2 = i <= 2 ? 60 : 70;
        }
        core::InvalidateLookupIndexes();
    }
    void TearDown() override
    {
        for (QMdiSubWindow* sub : area->subWindowList()) delete sub;
        QCoreApplication::processEvents();
        RegisterInputFormHost(m_previousHost);
        analysis::RegisterResultTextViewer(m_previousViewer);
        TestRc.RcCond = rc::RcCondRec{};
        TestRc.RcMembers.clear();
        TestRc.RcRatio.clear();
        TestRc.Model = core::ModelUnits{};
        DrawingWindowTest::TearDown();
    }

    PictureHost host;
    SilentViewer viewer;

private:
    InputFormHost* m_previousHost = nullptr;
    analysis::ResultTextViewer* m_previousViewer = nullptr;
};

TEST_F(RcListPictureTest, TheListWithNineteenColumnsBesideTheDesignDrawing)
{
    // The wizard's earlier steps: the conditions with a mechanism shear
    // formula, their files and the member forces (none here).
    rc::SetDefaultCommonConditionRC(TestRc.RcCond);
    TestRc.RcCond.ICOL = 2;
    TestRc.RcCond.NLoad = 1;
    TestRc.RcCond.NEND = 1;
    TestRc.RcCond.IKAA = 1;
    TestRc.RcCond.BETA1 = 1;
    TestRc.RcCond.BETA2 = 1;
    TestRc.RcCond.SLABY = 3;
    for (const char* file : {"DSN.RC1", "DSN.RC2"}) std::ofstream(env.An() / file, std::ios::binary) << "conditions\r\n";
    {
        std::ofstream ft031(env.An() / "FT031", std::ios::binary);
        for (int i = 0; i < 7 * core::CurrentModel.ElementCount; ++i) ft031 << " 0 \r\n";
    }
    // Analysed: the forces are the model's.
    korvel::testsupport::VouchForResults();
    // The view data of the model, then the design drawing window as the
    // wizard opens it, then the list.
    ASSERT_TRUE(ReadModelForView(0));
    drawing::ViewOpener = "DesListRC";
    core::DrawFlags = -1;
    windows->OpenModelWindow({false, 0, 0, rc::forms::kRcDrawingCaption, "DesListRC"});
    Model* drawingWindow = windows->WindowWithCaption(rc::forms::kRcDrawingCaption);
    ASSERT_NE(drawingWindow, nullptr);
    std::string answer;
    forms::TextOpenerTag opener(answer);
    TestRc.Model = core::ModelUnitsOf(core::CurrentModel);  // as the wizard begins the design
    auto* list = qobject_cast<rc::forms::DesListRC*>(rc::forms::DesListRC::Open(opener, TestRc));
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(list->Grid().Cols(), 19);
    ASSERT_EQ(list->Grid().Rows(), core::CurrentModel.ElementCount + 1);

    core::FormFrame(*drawingWindow).setGeometry(0, 0, 560, 620);
    core::FormFrame(*list).move(560, 0);
    list->cmdOK->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer.shown, 1);
    for (const auto& m : port.messages) ADD_FAILURE() << m.title << ": " << m.text;
    EXPECT_EQ(list->Grid().TextMatrix(1, 0).toStdString(), std::to_string(core::CurrentModel.Elements[1].Elem));
    Click(*drawingWindow, "全表示");
    QCoreApplication::processEvents();
    EXPECT_GT(Ink(drawingWindow->Picture()), 300);
    main->grab().save(QDir::temp().filePath("korvel_rc_member_list.png"));
    // The column-mechanism columns, scrolled into view.
    list->Grid().setLeftCol(9);
    QCoreApplication::processEvents();
    main->grab().save(QDir::temp().filePath("korvel_rc_member_list_right.png"));
}

}  // namespace
}  // namespace DesListRC_picture_test
}  // namespace korvel::ui::drawing_window

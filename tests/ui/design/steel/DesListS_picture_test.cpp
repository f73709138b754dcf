// A picture of the steel member list after a real design run on the example
// frame, beside the design drawing window, both in the main window. Not part
// of the test run: start it by name with --gtest_also_run_disabled_tests.
// KORVEL_PICTURE names the PNG; KORVEL_PICTURE_WAIT (milliseconds) keeps the
// windows up for a screenshot of the display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "ui/design/steel/DesListS.h"
#include "design/steel/combination_file.h"
#include "design/steel/steel_condition_file.h"
#include "design/steel/steel_records.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/qt/flex_grid.h"
#include "platform/ui_port.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/drawing_window/view_loaders.h"
#include "ui/main/MDIFrmMain.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesListS_picture_test {

namespace {

namespace fs = std::filesystem;
namespace core = korvel::core;
namespace ui = korvel::ui;
namespace st = korvel::steel;

// The steel design the list is handed.
st::SteelDesign TestSteel;
using korvel::design::steel::forms::DesListS;

class Answers : public korvel::forms::OpenerTag {
public:
    void SetTag(const std::string& tag) override { last = tag; }
    std::string last;
};

TEST(SteelListPicture, DISABLED_TheListBesideTheDesignDrawingAfterARun)
{
    const fs::path root = fs::temp_directory_path() / "korvel_steel_list_picture";
    fs::remove_all(root);
    for (const char* folder : {"AN", "WK", "docs/例題－１.kor"}) fs::create_directories(root / folder);
    for (const char* tables : {"鋼材TABLE", "木材TABLE"})
        fs::copy(fs::path(KORVEL_SOURCE_DIR) / "programdata" / tables, root / tables, fs::copy_options::recursive);
    core::SettingsFolder = root.string() + "/";
    core::AnalysisWorkFolder = (root / "AN").string() + "/";
    core::WorkFolder = (root / "WK").string() + "/";
    core::DataRoot = (root / "docs").string() + "/";
    core::ProjectFolder = "例題－１.kor/";
    core::ModelFile = "２スパン３層ラーメン.inp";
    ui::ScriptedUiPort port;

    const fs::path model = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor" / core::ModelFile;
    fs::copy_file(model, root / "docs" / core::ProjectFolder / core::ModelFile);
    ASSERT_TRUE(core::ReadModelFile());
    const auto input = korvel::analysis::ReadAnalysisInput(model.string(), false, core::WorkFolder);
    ASSERT_TRUE(input.Read);
    core::MakeCurrentModel(input.AsRead);
    korvel::analysis::AnalysisRun run(input.Model);
    ASSERT_TRUE(korvel::analysis::RunSolver(run));
    fs::create_directories(core::ResultFolderPath());

    // Long-term: the dead load; short-term: dead plus seismic.
    TestSteel.SteelCond = st::SteelCondRec{};
    st::SetDefaultSteelConditions(TestSteel.SteelCond);
    if (core::CurrentModel.OutputUnits != 0) TestSteel.SteelCond.FCH = 235;
    TestSteel.SteelCond.SizeFor(core::CurrentModel.LoadCaseCount, 2);
    TestSteel.SteelCond.Factor.At(1, 1) = 1;
    TestSteel.SteelCond.Factor.At(2, 1) = 1;
    if (core::CurrentModel.LoadCaseCount >= 2) TestSteel.SteelCond.Factor.At(2, 2) = 1;
    st::WriteSteelConditions(TestSteel.SteelCond);
    st::WriteSteelCombinations(TestSteel.SteelCond);

    MDIFrmMain window;
    window.resize(1280, 860);
    window.show();
    korvel::ui::drawing_window::ModelWindows drawings;
    core::ScopedRegistration<ui::DrawingWindows> drawingRegistration(ui::RegisterDrawingWindows, &drawings);
    core::ScopedRegistration<ui::InputModelView> viewRegistration(ui::RegisterInputModelView, &drawings);

    // The drawing data of the model, as the main window's model view leaves them.
    ASSERT_TRUE(korvel::ui::drawing_window::ReadModelForView());
    korvel::drawing::ReadModelDisplaySettings();
    korvel::drawing::ReadDesignDisplaySettings();
    korvel::drawing::ReadResultDisplaySettings();
    korvel::drawing::ViewOpener = "DesListS";
    ui::ModelWindowRequest request;
    request.Caption = DesListS::ModelCaption;
    request.Opener = "DesListS";
    drawings.OpenModelWindow(request);
    drawings.DrawModel(request.Caption, -1);
    Answers answers;
    auto* list = static_cast<DesListS*>(DesListS::Open(answers, TestSteel, &window));
    list->ShowResultText = [] {};
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    // Every member designed.
    korvel::platform::FlexGrid& grid = *list->InputGrid[2];
    for (int r = 1; r < grid.Rows(); ++r) grid.setTextMatrix(r, 1, "実行");
    list->cmdOK->click();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    // The list on the left, the drawing on the right.
    QMdiArea* area = window.mdiArea;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->widget() == list) sub->setGeometry(0, 0, 760, 600);
        else sub->setGeometry(760, 0, 500, 600);
    }
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    drawings.DrawModel(request.Caption, -1);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    for (const ui::Message& m : port.messages) std::cout << "message: " << m.title << " / " << m.text << "\n";
    if (const char* out = std::getenv("KORVEL_PICTURE")) window.grab().save(out);
    if (const char* wait = std::getenv("KORVEL_PICTURE_WAIT")) QTest::qWait(std::atoi(wait));
    EXPECT_TRUE(fs::exists(root / "AN" / "DSNS"));
    list->close();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

}  // namespace DesListS_picture_test

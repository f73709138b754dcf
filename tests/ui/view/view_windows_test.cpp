// The program's registration of the selection dialog for the main window's
// view items.
#include "app/view_windows.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/store_env.h"
#include "platform/ui_port.h"
#include "ui/view/frmSelctLC.h"

using namespace korvel;
using korvel::core::testsupport::StoreEnvironment;

namespace {

class EarlierDrawingWindows : public ui::DrawingWindows {
public:
    std::vector<std::string> ModelWindowCaptions() const override { return {"架構図"}; }
    void OpenModelWindow(const ui::ModelWindowRequest& request) override { opened.push_back(request.Caption); }
    bool DrawModel(const std::string& caption, std::int16_t flags) override
    {
        drawn.push_back(caption);
        flagsSeen.push_back(flags);
        return true;
    }
    void ShowSelectLoadCase(std::string&, int) override { ++selections; }
    std::vector<std::string> opened, drawn;
    std::vector<int> flagsSeen;
    int selections = 0;
};

class FakePrintWindows : public ui::PrintWindows {
public:
    void ShowPrinterSettings() override {}
    bool ShowPrintPreview() override
    {
        ++previews;
        printFlag = core::GetSettingIni("KOR", "PrnText", "PrintFlag", "");
        return false;
    }
    void ShowCsvExport() override {}
    int previews = 0;
    std::string printFlag;
};

}  // namespace

TEST(ViewWindows, SelectionOpensTheDialogAndTheDrawingWindowsStayWithTheEarlierOnes)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    core::CurrentModel.LoadCaseCount = 2;
    EarlierDrawingWindows earlier;
    FakePrintWindows print;
    ui::PrintWindows* previousPrint = ui::RegisterPrintWindows(&print);
    ui::DrawingWindows* before = ui::RegisterDrawingWindows(&earlier);
    {
        ui::ViewWindows view;
        EXPECT_EQ(&ui::TheDrawingWindows(), &view);
        EXPECT_EQ(view.ModelWindowCaptions(), std::vector<std::string>{"架構図"});
        ui::ModelWindowRequest request;
        request.Caption = "入力データモデル図";
        view.OpenModelWindow(request);
        EXPECT_TRUE(view.DrawModel("入力データモデル図", 12));
        EXPECT_EQ(earlier.opened, std::vector<std::string>{"入力データモデル図"});
        EXPECT_EQ(earlier.drawn, std::vector<std::string>{"入力データモデル図"});
        EXPECT_EQ(earlier.flagsSeen, std::vector<int>{12});

        std::string tag = "4";
        std::string title;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<ui::frmSelctLC*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle().toStdString();
            dialog->OK->click();
        });
        ui::TheDrawingWindows().ShowSelectLoadCase(tag, core::CurrentModel.LoadCaseCount);
        EXPECT_TRUE(tag.empty());
        EXPECT_EQ(title, "せん断力図");
        EXPECT_EQ(print.previews, 1);
        EXPECT_EQ(print.printFlag, "-100");
        EXPECT_EQ(earlier.selections, 0);
    }
    EXPECT_EQ(&ui::TheDrawingWindows(), &earlier);
    ui::RegisterDrawingWindows(before);
    ui::RegisterPrintWindows(previousPrint);
}

// The result pages state the listing: they take the units and the nodes of
// the model analysed, whatever the unit form's clicks and a data check did to
// the model records since; both ways round: a unit change before the page is
// built, and a page built before a unit change.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <optional>
#include <sstream>

#include "ui/main/analysed_frame_fixture.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/result_frame.h"
#include "output/print_selection.h"
#include "output/qt/frmPrnText.h"
#include "platform/numtext.h"
#include "ui/input/InpUNIT.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/main/print_preview.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// The program's drawing windows, whose input model window holds the model
// drawn under the results; the diagram selection as its OK leaves it for the
// first load case, then the program's own print preview, closed once its
// pages are built, after its ＤＸＦファイル出力 has written the first page's
// drawing to `dxfFile`.
class SelectionThenPreview : public ui::DrawingWindows, public ui::InputModelView, public ui::PrintWindows {
public:
    ui::drawing_window::ModelWindows windows;

    std::vector<std::string> ModelWindowCaptions() const override { return windows.ModelWindowCaptions(); }
    void OpenModelWindow(const ui::ModelWindowRequest& request) override { windows.OpenModelWindow(request); }
    bool DrawModel(const std::string& caption, std::int16_t flags) override { return windows.DrawModel(caption, flags); }
    void ShowInputModelWindow() override { windows.ShowInputModelWindow(); }
    bool DrawModel(std::int16_t flags, int readFlag) override { return windows.DrawModel(flags, readFlag); }
    void SetMouseInputTarget(ui::MouseInputForm& form, int mode) override { windows.SetMouseInputTarget(form, mode); }
    void SetMouseInputTarget() override { windows.SetMouseInputTarget(); }
    void ShowSelectLoadCase(std::string& tag, int loadCaseCount) override
    {
        const int kind = static_cast<int>(numtext::Val(tag));
        tag.clear();
        // What the dialog shows: the load cases and the nodes of the model it draws.
        loadCases = loadCaseCount;
        const core::ResultDrawingData results = ShownResults();
        if (const core::NodeRec* node = results.NodeOf(5)) nodeFiveY = node->Y;
        output::WriteSingleSelection(core::WorkFolder, kind, {true, false});
        core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "-100");
        ShowPrintPreview();
    }
    void ShowPrinterSettings() override {}
    void ShowCsvExport() override {}
    bool ShowPrintPreview() override
    {
        QTimer close;
        QObject::connect(&close, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* preview = dynamic_cast<output::frmPrnText*>(w);
                if (preview == nullptr || !preview->isVisible() || preview->Building() ||
                    preview->Printer1().PageCount() == 0)
                    continue;
                // The DXF build below lets events in: no second round meanwhile.
                close.stop();
                pages = preview->Printer1().PageCount();
                preview->ChooseDxfFile = [this](QWidget*, const output::DxfSaveBox&) {
                    return std::optional<std::string>(dxfFile.string());
                };
                preview->DxfOut->click();
                preview->reject();
            }
        });
        close.start(10);
        return ui::ShowPrintPreviewWindow();
    }
    int loadCases = 0;
    double nodeFiveY = 0;
    int pages = 0;
    fs::path dxfFile;
};

// The texts a DXF drawing holds on a layer.
std::vector<std::string> DxfTexts(const fs::path& dxf, const std::string& layer)
{
    const std::vector<std::string> lines = textfile::ReadLines(dxf);
    std::vector<std::string> texts;
    bool inText = false;
    std::string onLayer, text;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  0") {
            if (inText && onLayer == layer) texts.push_back(text);
            inText = lines[i + 1] == "TEXT";
            onLayer.clear();
            text.clear();
        } else if (lines[i] == "  8") {
            onLayer = lines[i + 1];
        } else if (lines[i] == "  1") {
            text = lines[i + 1];
        }
    }
    return texts;
}

class AnalysedUnits : public AnalysedFrame {
protected:
    void SetUp() override
    {
        AnalysedFrame::SetUp();
        m_windows.emplace();
        m_drawing.emplace(ui::RegisterDrawingWindows, &*m_windows);
        m_view.emplace(ui::RegisterInputModelView, &*m_windows);
        m_print.emplace(ui::RegisterPrintWindows, &*m_windows);
        m_window->InputModelShow();
        Settle();
    }
    void TearDown() override
    {
        // The main window and its windows go first.
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList()) delete sub;
        m_window.reset();
        m_print.reset();
        m_view.reset();
        m_drawing.reset();
        m_windows.reset();
        AnalysedFrame::TearDown();
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
    }

    // The listing's M(I) of element 10 in load case 1 (kN·m).
    double ListedMomentOfElementTen() const
    {
        const std::vector<std::string> lines = textfile::ReadLines(ListingPath());
        auto at = std::find(lines.begin(), lines.end(), "◆BEAM ELEMENT STRESSES");
        EXPECT_NE(at, lines.end());
        for (; at != lines.end(); ++at) {
            std::istringstream in(*at);
            std::vector<double> numbers;
            for (double v; in >> v;) numbers.push_back(v);
            // element, node I, node J, load case, M(I) ...
            if (numbers.size() >= 5 && numbers[0] == 10 && numbers[3] == 1) return numbers[4];
        }
        ADD_FAILURE() << "no row of element 10";
        return 0;
    }

    // The moment page of load case 1 as the view menu builds it: its labels
    // and its caption.
    struct Page {
        std::vector<std::string> labels;
        std::vector<std::string> captions;
    };
    Page MomentPage()
    {
        const fs::path dxf = fs::path(core::WorkFolder).parent_path() / "page-1.dxf";
        fs::remove(dxf);
        m_windows->dxfFile = dxf;
        m_window->mnuViewDiagram_Click(5);
        EXPECT_TRUE(fs::exists(dxf)) << Messages();
        if (!fs::exists(dxf)) return {};
        return {DxfTexts(dxf, "MOMENT_TXT"), DxfTexts(dxf, "MODEL_TXT")};
    }

    // The page states the listing: M(I) of element 10 among its labels, in kN·m.
    void ExpectThePageStatesTheListing()
    {
        const Page page = MomentPage();
        const std::string listed = numtext::FormatMask(ListedMomentOfElementTen(), drawing::ValueMask(drawing::MomentDecimals));
        EXPECT_NE(std::find(page.labels.begin(), page.labels.end(), listed), page.labels.end())
            << listed << " not among " << page.labels.size() << " labels: " << ::testing::PrintToString(page.labels);
        bool kN = false;
        for (const std::string& caption : page.captions) kN = kN || caption.find("(単位:kN･m)") != std::string::npos;
        EXPECT_TRUE(kN);
        EXPECT_EQ(m_windows->loadCases, 2);
        EXPECT_EQ(m_windows->nodeFiveY, 4.0);
        EXPECT_TRUE(m_port.messages.empty()) << Messages();
        m_port.messages.clear();
    }

    InpUNIT* UnitForm()
    {
        m_window->ShowInputForm("InpUNIT");
        Settle();
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (auto* form = qobject_cast<InpUNIT*>(sub->widget())) return form;
        return nullptr;
    }

    // A user's change of the unit form, closed with its 閉じる.
    void ChangeUnits(const std::function<void(InpUNIT&)>& change)
    {
        InpUNIT* form = UnitForm();
        ASSERT_NE(form, nullptr);
        change(*form);
        form->CANCEL->click();
        Settle();
        ASSERT_FALSE(core::IsInputFormOpen(form)) << Messages();
    }

    // A user's change of node 5's height, closed with its 閉じる.
    void ChangeNodeFive(const QString& y)
    {
        InpGridTemplate* form = GridForm("InpNODE");
        ASSERT_NE(form, nullptr);
        Type(*form, RowHolding(*form, 1, "5"), 3, y);
        form->CANCEL_Click();
        Settle();
    }

    // The data check (no errors in this model: one message, OK).
    void DataCheck()
    {
        m_port.Queue(ui::Answer::Ok);
        m_window->mnuTestNodeCheck_Click();
        ASSERT_EQ(m_port.messages.size(), 1u) << Messages();
        m_port.messages.clear();
    }

    std::optional<SelectionThenPreview> m_windows;
    std::optional<core::ScopedRegistration<ui::DrawingWindows>> m_drawing;
    std::optional<core::ScopedRegistration<ui::InputModelView>> m_view;
    std::optional<core::ScopedRegistration<ui::PrintWindows>> m_print;
};

TEST_F(AnalysedUnits, AUnitChangeThenThePageTheUnitsAndNodesOfTheModelAnalysed)
{
    // The factor changed and saved, the model checked, the factor set back;
    // likewise the height of node 5: the model records hold the checked
    // model, the work files the analysed one.
    ChangeUnits([](InpUNIT& form) { form.Text1->setText("10"); });
    ChangeNodeFive("4.5");
    EXPECT_FALSE(ResultsOffered());
    DataCheck();
    ASSERT_EQ(core::CurrentModel.UnitFactor, 10.0);
    ChangeUnits([](InpUNIT& form) { form.Text1->setText("9.80665"); });
    ChangeNodeFive("4");
    ASSERT_TRUE(ResultsOffered()) << Messages();

    ExpectThePageStatesTheListing();
    // The page's view leaves the model records as it found them.
    EXPECT_EQ(core::CurrentModel.UnitFactor, 10.0);
}

TEST_F(AnalysedUnits, ThePageThenAUnitChangeWithholdsTheNextPageUntilItIsSetBack)
{
    ExpectThePageStatesTheListing();

    InpUNIT* form = UnitForm();
    ASSERT_NE(form, nullptr);
    form->Combo1[1]->setCurrentIndex(0);  // engineering units, the form left open
    ASSERT_EQ(core::CurrentModel.OutputUnits, 0);
    m_windows->pages = 0;
    m_port.Queue(ui::Answer::Ok);
    m_window->mnuViewDiagram_Click(5);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, core::ResultsNotCurrentText);
    m_port.messages.clear();
    EXPECT_EQ(m_windows->pages, 0);

    // Saved, checked, set back in the form and saved again.
    form->CANCEL->click();
    Settle();
    DataCheck();
    ChangeUnits([](InpUNIT& f) { f.Combo1[1]->setCurrentIndex(1); });
    ExpectThePageStatesTheListing();
}

}  // namespace

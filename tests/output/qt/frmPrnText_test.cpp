// The print preview window on the offscreen platform.
#include "output/qt/frmPrnText.h"

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/printer.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/numtext.h"
#include "output/figure/figure_pages.h"
#include "project/model_summary.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "core/settings.h"
#include "core/store_env.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace frmPrnText_test {

using namespace korvel;
using namespace korvel::output;
using core::testsupport::StoreEnvironment;
namespace fs = std::filesystem;

namespace {

// Reports an empty printer list and no current printer, so what the preview does in these tests
// does not depend on the printers of the machine that runs them.
class NoPrinters : public core::PrinterList {
public:
    std::vector<std::string> InstalledPrinters() const override { return {}; }
    std::optional<core::CurrentPrinterInfo> CurrentPrinter() const override { return std::nullopt; }
};

// Counts the page objects by their text: the negative lookahead lets "/Type /Page" match but not
// the "/Type /Pages" of the page tree, so a file of 3 pages gives 3 and not 4. Latin-1 turns each
// byte into one character, so binary streams in the file do no harm. A file that cannot be opened
// gives -1, which no expected count equals.
int PdfPageCount(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(
        QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A model with an analysis listing of `lines` lines (the results of the
// model as it is), the print settings at A4 portrait, and no printer installed.
struct PreviewFixture {
    // The default of 150 lines is chosen for the page counts the tests expect. At 71 slots a page
    // two pages hold at most 142 lines, so the listing needs a third; with two columns a sheet the
    // same 142 slots leave a second sheet.
    PreviewFixture(int lines = 150) {
        const fs::path model = env.UseModel("例題.kor", "例題.inp");
        std::vector<std::string> out;
        for (int i = 1; i <= lines; ++i) out.push_back("  " + std::to_string(i) + "  節点変位  0.00123  -0.04560");
        textfile::WriteLines(model.parent_path() / "例題.out", out);
        env.VouchForResults();
        // The print settings are globals shared by the whole test program, so each fixture sets
        // all of them anew; a test may change them, as the printer dialog test does, without
        // disturbing the next one.
        core::PaperName = 9;
        core::PrintOrientation = 1;
        core::PrintReduction = 1;
        core::PrintPageNumbers = 1;
        core::PrintStartPage = 1;
        core::PrinterName.clear();
    }
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    NoPrinters printers;
    // Holds a pointer to the member above it. Members are destroyed in reverse order, so the guard
    // goes while the printer list still exists; keep it declared after `printers`.
    core::ScopedRegistration<core::PrinterList> guard{core::RegisterPrinterList, &printers};
};

// Stores the kind as text rather than as a number, so that a test can also store values that are
// no valid kind. It has to run before each window that needs a kind, because the constructor reads
// the value and a closed window leaves none behind.
void StoreKind(const std::string& kind) { core::SaveSettingIni("KOR", "PrnText", "PrintFlag", kind); }

// A file that cannot be opened gives an empty array, the same as an empty file. Comparisons with
// it therefore mean something only where the expected bytes are not empty.
QByteArray FileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PrintPreview, ReadsTheStoredKindAndASecondOpeningWithoutItGetsKindZero)
{
    PreviewFixture f;
    StoreKind("2");
    {
        frmPrnText w;
        EXPECT_EQ(w.PrintKind, 2);
        w.reject();
    }
    // The last argument is what comes back when the key does not exist, so reading "gone" shows
    // that the value was removed and not merely emptied.
    EXPECT_EQ(core::GetSettingIni("KOR", "PrnText", "PrintFlag", "gone"), "gone");
    frmPrnText again;
    EXPECT_EQ(again.PrintKind, 0);
    // The stored text is turned into a whole number with halves going to the even neighbour: -1.5
    // gives -2 and 2.5 gives 2. Text that is no number, and numbers too large such as 70000 or
    // 1E999, give kind 0 instead of an error.
    for (const char* text : {"70000", "-1.5", "2.5", "abc", "1E999"}) {
        StoreKind(text);
        frmPrnText w;
        EXPECT_EQ(w.PrintKind, std::string(text) == "-1.5" ? -2 : std::string(text) == "2.5" ? 2 : 0) << text;
    }
}

TEST(PrintPreview, TextListingLayoutPagesAndZoom)
{
    PreviewFixture f;
    StoreKind("2");
    frmPrnText w;
    w.resize(1000, 800);
    w.show();
    // A child widget counts as visible only once its window is shown, so these checks have to
    // follow show(); before it the two negative ones would pass whatever the window did.
    EXPECT_FALSE(w.DxfOut->isVisible());
    EXPECT_FALSE(w.Frame5->isVisible());
    EXPECT_TRUE(w.CANCEL->isVisible());
    ASSERT_EQ(w.Printer1().PageCount(), 3);
    // The scroll bar's value is the page number itself, counted from 1, so its range is 1 to the
    // number of pages and no conversion stands between it and PageShown().
    EXPECT_EQ(w.HScroll1->minimum(), 1);
    EXPECT_EQ(w.HScroll1->maximum(), 3);
    EXPECT_EQ(w.HScroll1->value(), 1);
    EXPECT_EQ(w.Label1->text().trimmed(), "1");
    EXPECT_EQ(w.Printer1().PageAt(1).Texts().front().text, "<<解析結果ファイル>>");
    w.HScroll1->setValue(3);
    EXPECT_EQ(w.PageShown(), 3);
    EXPECT_EQ(w.Label1->text().trimmed(), "3");
    // Buttons 1 to 8 are fixed zooms in steps of 25 percent: button 1 gives 25, button 4 gives 100
    // and button 8 gives 200. Button 0 is different and is tried on its own below.
    for (int k = 1; k <= 8; ++k) {
        w.Option1[k]->click();
        EXPECT_EQ(w.CurrentZoom(), k * 25) << k;
    }
    // Button 0 fits the whole page into the preview area. It has to be the last zoom chosen, since
    // the size checks at the end of the test hold only in this mode.
    w.Option1[0]->click();
    w.HScroll1->setValue(1);
    // KORVEL_SHOT_DIR=folder keeps a picture of the window and a PDF of its pages.
    if (const char* dir = std::getenv("KORVEL_SHOT_DIR")) {
        w.grab().save(QString::fromLocal8Bit(dir) + "/preview.png");
        w.Printer1().WritePdf(QString::fromLocal8Bit(dir) + "/preview.pdf", 1, w.Printer1().PageCount());
        w.Printer1().PageImage(1, 100).save(QString::fromLocal8Bit(dir) + "/page1.png");
    }
    const QSize area = w.PreviewArea->viewport()->size();
    // The extra pixel in each direction leaves room for rounding when the percentage is turned
    // into a size in pixels.
    EXPECT_LE(w.Preview->width(), area.width() + 1);
    EXPECT_LE(w.Preview->height(), area.height() + 1);
    w.reject();
}

TEST(PrintPreview, WholePageZoomOfA4InASixByEightThousandTwipControl)
{
    // The smaller of the two ratios decides and is cut, not rounded: 6000 / 11906 is 50.4 percent
    // and 8000 / 16838 is 47.51 percent, so the result is 47. Rounding up to 48 would make the
    // page higher than the control.
    EXPECT_EQ(frmPrnText::WholePageZoom(6000, 8000, 11906, 16838), 47);
    EXPECT_EQ(frmPrnText::WholePageZoom(16838, 11906, 16838, 11906), 100);
    // A page without a size gives 100 percent; no ratio can be formed from a width or height of
    // zero.
    EXPECT_EQ(frmPrnText::WholePageZoom(10, 10, 0, 0), 100);
}

TEST(PrintPreview, WithoutPrinterBothPrintButtonsWriteAPdfAndCancelPrintsNothing)
{
    PreviewFixture f;
    StoreKind("2");
    frmPrnText w;
    w.show();
    int asked = 0;
    // The hook captures this by reference, so the test steers each click by changing it
    // beforehand. While it is empty the hook answers as a user who cancels the file box.
    QString target;
    w.ChoosePdfFile = [&](QWidget*, const QString& suggested) -> std::optional<QString> {
        ++asked;
        EXPECT_TRUE(suggested.endsWith(".pdf"));
        // In the documents folder, not in the working folder of the process.
        EXPECT_TRUE(suggested.startsWith(QString::fromStdString(folders::DocumentsFolder().string() + "/")))
            << suggested.toStdString();
        if (target.isEmpty()) return std::nullopt;
        return target;
    };
    w.OK->click();
    EXPECT_EQ(asked, 1);
    target = QString::fromStdString((f.env.root / "all.pdf").string());
    w.OK->click();
    EXPECT_EQ(PdfPageCount(target), 3);
    target = QString::fromStdString((f.env.root / "one.pdf").string());
    // The page button takes the page the scroll bar stands on, so the file written next holds page
    // 2 alone and its page count is 1.
    w.HScroll1->setValue(2);
    w.PrintPage->click();
    EXPECT_EQ(PdfPageCount(target), 1);
    // Three clicks, three questions: the cancelled one counts too, and neither button reuses the
    // file name given to the one before.
    EXPECT_EQ(asked, 3);
    w.reject();
}

TEST(PrintPreview, ClipboardPageHasThePaperShapeAndInkOnLineOne)
{
    PreviewFixture f;
    StoreKind("2");
    frmPrnText w;
    w.show();
    w.Command1->click();
    const QImage image = QGuiApplication::clipboard()->image();
    // The clipboard gives a null image when it holds no picture. The test has to stop here then,
    // because the ratio below divides by the height.
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(double(image.width()) / image.height(), 210.0 / 297.0, 0.005);
    // Pixels per millimetre for a copy at 150 dots per inch, about 5.9. The band searched below,
    // 27.4 to 30.5 mm down and 25 to 60 mm across, becomes rows 161 to 179 and columns 147 to 353,
    // where the first line of the listing stands.
    const double px = 150 / 25.4;
    int dark = 0;
    for (int y = int(27.4 * px); y < int(30.5 * px); ++y)
        for (int x = int(25 * px); x < int(60 * px); ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
    w.reject();
}

TEST(PrintPreview, PrinterDialogHookRunsAndPagesAreRebuilt)
{
    PreviewFixture f;
    StoreKind("2");
    frmPrnText w;
    w.show();
    int calls = 0;
    // Stands in for the printer dialog and changes the global settings directly. The window has to
    // read them again after the hook returns, since the hook gives nothing back.
    w.PrinterSettingsDialog = [&](int kind) {
        ++calls;
        EXPECT_EQ(kind, 2);
        core::PrintOrientation = 2;  // the dialog changes the settings even when cancelled
        core::PrintReduction = 2;
    };
    // Leaves page 1 first, so that finding the scroll bar at 1 afterwards shows that the rebuild
    // went back to the first page.
    w.HScroll1->setValue(2);
    w.CmndPrnSet->click();
    EXPECT_EQ(calls, 1);
    // The setting counts orientations from 1 and the document from 0, so the stored 2 arrives as
    // 1, which is landscape.
    EXPECT_EQ(w.Printer1().Orientation, 1);
    EXPECT_EQ(w.Printer1().PageCount(), 2);  // two columns of 71 slots a sheet
    EXPECT_EQ(w.HScroll1->value(), 1);
    EXPECT_EQ(w.HScroll1->maximum(), 2);
    w.reject();
}

TEST(PrintPreview, ClosingDeletesTheSelectionAndThePrintSettings)
{
    PreviewFixture f;
    StoreKind("-100");
    core::SaveSettingIni("KOR", "PrnText", "Other", "x");
    core::SaveSettingIni("KOR", "Keep", "Key", "y");
    core::CurrentModel.LoadCaseCount = 3;
    textfile::WriteLines(f.env.Wk() / "SelctLC.Txt", {"1", "2"});
    frmPrnText w;
    int closed = 0;
    w.OnClosed = [&] { ++closed; };
    EXPECT_EQ(w.PrintKind, -100);
    // The window has not been shown yet, so both the kind and the selection are read by the
    // constructor. A test must have the stored kind and the selection file in place before it
    // creates the window.
    EXPECT_TRUE(w.Selection.Selected(2, 1));
    w.show();
    EXPECT_TRUE(w.DxfOut->isVisible());
    EXPECT_EQ(w.Printer1().PageCount(), 1);
    w.reject();
    EXPECT_FALSE(fs::exists(f.env.Wk() / "SelctLC.Txt"));
    // Closing removes the whole PrnText section, including a key the window did not store itself,
    // while the neighbouring section Keep of the same program name stays.
    EXPECT_EQ(core::GetSettingIni("KOR", "PrnText", "Other", "gone"), "gone");
    EXPECT_EQ(core::GetSettingIni("KOR", "Keep", "Key", "gone"), "y");
    EXPECT_EQ(closed, 1);
}

TEST(PrintPreview, DisplayAttributesStoreTheLoadCheckKindAndRebuildOnlyAfterOk)
{
    PreviewFixture f;
    core::CurrentModel.LoadCaseCount = 2;
    for (int kind : {1, 5}) {
        StoreKind("-100");
        textfile::WriteLines(f.env.Wk() / "SelctLC.Txt", {std::to_string(kind), "1"});
        // Clears what the pass before stored. Without this the DiagramType written for kind 1
        // would still be there in the pass for kind 5, which expects none.
        core::DeleteSettingIni("属性設定");
        frmPrnText w;
        int builds = 0;
        std::vector<int> dialogs;
        bool answer = false;
        // Replaces the drawing of the figures with a counter and an empty page, so that the number
        // of builds can be followed: one when the window is shown, none after a cancelled options
        // dialog and one more after an accepted one.
        w.BuildFigurePages = [&](PrintDoc& doc, const PrintSelection&) {
            ++builds;
            doc.StartDoc();
            doc.EndDoc();
        };
        w.DisplayOptionDialog = [&](int diagramKind) {
            dialogs.push_back(diagramKind);
            return answer;
        };
        w.show();
        EXPECT_TRUE(w.Frame5->isVisible());
        EXPECT_EQ(builds, 1);
        w.Command2->click();
        EXPECT_EQ(builds, 1);
        answer = true;
        w.Command2->click();
        EXPECT_EQ(builds, 2);
        // The dialog is given the kind of the selected diagram each time, also when the answer
        // before was a refusal.
        EXPECT_EQ(dialogs, (std::vector<int>{kind, kind}));
        // Only kind 1, the load check, is written to the settings as the diagram type; for kind 5
        // the key must stay absent.
        EXPECT_EQ(core::GetSettingIni("属性設定", "入力", "DiagramType", "none"), kind == 1 ? "1" : "none");
        w.reject();
    }
}

TEST(PrintPreview, MissingSelectionHidesTheOptionsFrame)
{
    PreviewFixture f;
    core::CurrentModel.LoadCaseCount = 2;
    StoreKind("-100");
    frmPrnText w;
    w.show();
    EXPECT_FALSE(w.Frame5->isVisible());
    // Without a selection file the window falls back to load case 1 with kind 0, the plain model
    // diagram, which has no options to offer.
    EXPECT_TRUE(w.Selection.Selected(1, 0));
    w.reject();
}

TEST(PrintPreview, EnlargingTheWindowFitsTheWholePageAnew)
{
    PreviewFixture f;
    StoreKind("1");
    // Kind 1 shows the input file, and its text is taken from this file in the work folder, so it
    // has to exist before the window is made.
    textfile::WriteLines(f.env.Wk() / "TmpFile.inp", {"TITL", "例題"});
    frmPrnText w;
    w.resize(700, 500);
    w.show();
    EXPECT_EQ(w.Printer1().PageAt(1).Texts().front().text, "<<入力ファイル>>");
    // No zoom button has been clicked yet, so the window is in its starting mode, the whole page,
    // in which the zoom follows the size of the window.
    const int small = w.CurrentZoom();
    w.resize(1400, 1000);
    QApplication::processEvents();
    EXPECT_GT(w.CurrentZoom(), small);
    // A fixed zoom ends the fitting: after this click the window may change its size and the zoom
    // stays at 100.
    w.Option1[4]->click();
    w.resize(1300, 900);
    QApplication::processEvents();
    EXPECT_EQ(w.CurrentZoom(), 100);
    w.reject();
}

// "ＤＸＦファイル出力" asks for the file first, then has the page shown drawn
// again into its DXF drawing, copies it there and keeps no copy in the work
// folder; a cancelled save box builds nothing; a drawing that could not be
// made is reported.
TEST(PrintPreview, DxfButtonMakesThePageShownsDrawingCopiesItAndKeepsNoWorkCopy)
{
    PreviewFixture f;
    StoreKind("-100");
    core::CurrentModel.LoadCaseCount = 3;
    textfile::WriteLines(f.env.Wk() / "SelctLC.Txt", {"5", "3"});
    frmPrnText w;
    std::vector<int> made;
    bool makeIt = true;
    // The same hook serves two purposes. For the preview DxfPageBeingMade() is 0 and it makes
    // three pages; for the DXF button it is the number of the wanted page, and the hook leaves the
    // file the window expects, such as 3.dxf, in the work folder. With `makeIt` off it leaves
    // none, as a drawing that failed.
    w.BuildFigurePages = [&](PrintDoc& doc, const PrintSelection&) {
        doc.StartDoc();
        if (const int page = w.DxfPageBeingMade(); page != 0) {
            made.push_back(page);
            if (makeIt) textfile::WriteLines(f.env.Wk() / (std::to_string(page) + ".dxf"), {"  0", "EOF"});
        } else {
            doc.NewPage();
            doc.NewPage();
        }
        doc.EndDoc();
    };
    std::vector<DxfSaveBox> offered;
    std::optional<std::string> answer = (f.env.Wk().parent_path() / "mine.dxf").string();
    w.ChooseDxfFile = [&](QWidget*, const DxfSaveBox& box) {
        offered.push_back(box);
        return answer;
    };
    w.show();
    EXPECT_EQ(w.Printer1().PageCount(), 3);
    w.HScroll1->setValue(3);
    w.DxfOut->click();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].initialName, "Page-3.dxf");
    EXPECT_EQ(offered[0].filters, (std::vector<std::string>{"DXFﾌｧｲﾙ(*.dxf)", "全てのﾌｧｲﾙ(*.*)"}));
    EXPECT_EQ(made, std::vector<int>{3});
    EXPECT_EQ(textfile::ReadLines(*answer), (std::vector<std::string>{"  0", "EOF"}));
    EXPECT_FALSE(fs::exists(f.env.Wk() / "3.dxf")) << "no copy stays in the work folder";
    // The build for the DXF file makes a single page here, so a count of 3 shows that it did not
    // take the place of the preview's pages.
    EXPECT_EQ(w.Printer1().PageCount(), 3) << "the pages shown stay";
    // The page number is back at 0 after the save; otherwise the next ordinary build would be
    // taken for a DXF build.
    EXPECT_EQ(w.DxfPageBeingMade(), 0);
    EXPECT_TRUE(f.port.messages.empty());

    answer.reset();  // cancel: silent, nothing drawn
    w.DxfOut->click();
    EXPECT_EQ(made, std::vector<int>{3});
    EXPECT_TRUE(f.port.messages.empty());

    answer = (f.env.Wk().parent_path() / "other.dxf").string();
    makeIt = false;
    // Supplies the answer to the one message box the failed drawing brings up.
    f.port.Queue(ui::Answer::Ok);
    w.DxfOut->click();
    ASSERT_EQ(f.port.messages.size(), 1u);
    EXPECT_EQ(f.port.messages[0].text, "ページNo=3のDXFファイルは、作成できませんでした");
    EXPECT_FALSE(fs::exists(*answer));
    w.reject();
}

namespace {

// The shipped example frame, read, solved, its results loaded for drawing
// and the view arrays filled as the program holds them after an analysis.
struct AnalysedExampleFrame {
    // Copies the shipped tables into the settings folder and fills the global model, view and
    // display records, so it has to come after the PreviewFixture, whose environment a test sets
    // up first. Any step that fails leaves `ok` false and the rest undone; a test must check `ok`
    // before it uses the results.
    AnalysedExampleFrame()
    {
        const fs::path shipped = fs::path(KORVEL_SOURCE_DIR) / "programdata";
        for (const char* tables : {"鋼材TABLE", "木材TABLE"})
            fs::copy(shipped / tables, fs::path(core::SettingsFolder) / tables,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(core::AnalysisWorkFolder);
        fs::create_directories(core::WorkFolder);
        const fs::path model = shipped / "DATA" / "例題－１.kor" / "２スパン３層ラーメン.inp";
        const auto input = analysis::ReadAnalysisInput(model.string(), false, core::WorkFolder);
        // Two forms of the input are used: the model as it was read becomes the current model,
        // while the solver works on input.Model.
        if (input.Read) core::MakeCurrentModel(input.AsRead);
        analysis::AnalysisRun run(input.Model);
        // The order of the conditions matters: the solver runs only on input that was read and
        // found usable, and the results are loaded only after a run that succeeded.
        ok = input.Read && input.Usable && analysis::RunSolver(run);
        if (ok) results = core::LoadResultDrawingData(core::CurrentModel, core::AnalysisWorkFolder);
        ok = ok && results.DisplacementsRead && results.StressesRead;
        // The view records and loads as opening the model fills them.
        const auto summary = project::ReadModelSummary(model.string(), model.filename().string());
        ok = ok && summary.has_value();
        if (!ok) return;
        const project::ThumbnailData& data = summary->Thumbnail;
        core::OpenModelView.Nodes = data.Nodes, core::OpenModelView.NodeCount = data.NodeCount;
        core::OpenModelView.Elements = data.Elements, core::OpenModelView.ElementCount = data.ElementCount;
        core::OpenModelView.NodalLoads = data.NodalLoads, core::OpenModelView.NodalLoadCount = data.NodalLoadCount;
        core::OpenModelView.ElementLoads = data.ElementLoads, core::OpenModelView.ElementLoadCount = data.ElementLoadCount;
        drawing::SetModelDisplayDefaults();
        drawing::SetResultDisplayDefaults();
        // The range reaches from the lowest to the highest single-precision value in both
        // directions, so no part of the frame falls outside it and is left out of the drawing.
        drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMode = "1";
    }
    // Empties the global view records and drawing flags, so that the next test does not start with
    // this frame still open.
    ~AnalysedExampleFrame()
    {
        core::OpenModelView = core::ViewRecords{};
        core::DrawFlags = 0;
    }
    bool ok = false;
    core::ResultDrawingData results;
};

// The layers of the entities a DXF drawing holds, in order of appearance.
std::vector<std::string> DxfEntityLayers(const fs::path& dxf)
{
    const auto lines = textfile::ReadLines(dxf);
    std::vector<std::string> layers;
    bool inEntities = false, inEntity = false;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  2" && lines[i + 1] == "ENTITIES") inEntities = true;
        if (!inEntities) continue;
        if (lines[i] == "  0") inEntity = lines[i + 1] == "LINE" || lines[i + 1] == "TEXT";
        if (inEntity && lines[i] == "  8" &&
            std::find(layers.begin(), layers.end(), lines[i + 1]) == layers.end())
            layers.push_back(lines[i + 1]);
    }
    return layers;
}

// The DXF drawing of the page shown as "ＤＸＦファイル出力" saves it, in a
// file beside the work folder; the build left no DXF file in the work folder,
// nor does the save.
fs::path SavedPageDxf(frmPrnText& w, const fs::path& workFolder)
{
    EXPECT_FALSE(fs::exists(workFolder / "1.dxf")) << "the pages are built without a DXF drawing";
    const fs::path file = workFolder.parent_path() / "saved page.dxf";
    // Removes the file of an earlier call, so that its existence after the click shows that this
    // click wrote it.
    fs::remove(file);
    w.ChooseDxfFile = [&](QWidget*, const DxfSaveBox&) { return std::optional<std::string>(file.string()); };
    w.DxfOut->click();
    EXPECT_TRUE(fs::exists(file));
    // Looks at every entry and not only at 1.dxf, so that a scratch file left under some other
    // name with one of these endings is found too.
    for (const auto& entry : fs::directory_iterator(workFolder)) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".dxf" && ext != ".tmp") << entry.path() << " stayed in the work folder";
    }
    return file;
}

}  // namespace

TEST(PrintPreview, FigurePagesDrawTheModelAndTheChosenDiagramOfTheAnalysedModel)
{
    PreviewFixture f;
    AnalysedExampleFrame frame;
    ASSERT_TRUE(frame.ok);
    struct Case {
        std::vector<std::string> selection;  // empty: no selection file
        std::vector<std::string> layers;
    };
    // Each selection is the kind followed by the load case, so {"5", "1"} is the bending moment of
    // load case 1. The layers are listed in the order of their first entity, which makes the order
    // of drawing part of the check: the plain model draws its lines before its texts, the diagrams
    // draw the model's texts first.
    const std::vector<Case> cases = {
        {{}, {"TITLE_TXT", "MODEL", "MODEL_TXT"}},  // the model diagram of load case 1
        {{"5", "1"}, {"TITLE_TXT", "MODEL_TXT", "MODEL", "MOMENT", "MOMENT_TXT"}},
        {{"1", "2"}, {"TITLE_TXT", "MODEL_TXT", "MODEL", "KAJYU", "KAJYU_TXT"}},
        {{"3", "2"}, {"TITLE_TXT", "MODEL_TXT", "MODEL", "FORCE", "FORCE_TXT"}},
        {{"4", "1"}, {"TITLE_TXT", "MODEL_TXT", "MODEL", "SHEAR_TXT", "SHEAR"}},
        {{"2", "2"}, {"TITLE_TXT", "MODEL_TXT", "MODEL", "DISP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.empty() ? "model" : c.selection[0]);
        StoreKind("-100");
        // The first case relies on there being no selection file at all, and SavedPageDxf on there
        // being no 1.dxf, so both are removed before each window.
        fs::remove(f.env.Wk() / "SelctLC.Txt");
        fs::remove(f.env.Wk() / "1.dxf");
        if (!c.selection.empty()) textfile::WriteLines(f.env.Wk() / "SelctLC.Txt", c.selection);
        frmPrnText w;
        // Hands the loaded results of the frame to the window's own figure drawing, so that the
        // real pages are built but from the results the test controls.
        w.BuildFigurePages = [&w, &frame](PrintDoc& doc, const PrintSelection& selection) {
            w.BuildDefaultFigurePages(doc, selection, frame.results);
        };
        w.show();
        EXPECT_TRUE(f.port.messages.empty()) << (f.port.messages.empty() ? "" : f.port.messages[0].text);
        f.port.messages.clear();
        EXPECT_EQ(w.HScroll1->maximum(), 1);
        EXPECT_EQ(DxfEntityLayers(SavedPageDxf(w, f.env.Wk())), c.layers);
        EXPECT_TRUE(f.port.messages.empty());
        // A picture of each page for a reviewer: run with KORVEL_SHOT_DIR set.
        if (const char* dir = std::getenv("KORVEL_SHOT_DIR"))
            w.PageImage(1).save(QString::fromStdString(
                (fs::path(dir) / ("figure_page_" + (c.selection.empty() ? std::string("0") : c.selection[0]) +
                                  ".png"))
                    .string()));
        w.reject();
    }
}

TEST(PrintPreview, ABatchOfFourDiagramsFillsOnePageInLayoutFive)
{
    PreviewFixture f;
    AnalysedExampleFrame frame;
    ASSERT_TRUE(frame.ok);
    BatchPrintChoice choice;
    choice.PageLayout = 5;
    // The outer index is the kind of diagram less one, the inner one the load case less one.
    // Ticking the second box of all five kinds and clearing the displacements leaves four
    // diagrams, which layout 5 puts on one page; the expected layers accordingly hold no DISP.
    for (auto& boxes : choice.Boxes) boxes = {false, true};  // load case 2 of every kind
    choice.Boxes[1] = {false, false};                         // no displacements
    WriteBatchSelection(f.env.Wk().string() + "/", choice);
    StoreKind("-100");
    frmPrnText w;
    w.BuildFigurePages = [&w, &frame](PrintDoc& doc, const PrintSelection& selection) {
        w.BuildDefaultFigurePages(doc, selection, frame.results);
    };
    w.show();
    EXPECT_TRUE(f.port.messages.empty());
    EXPECT_EQ(w.HScroll1->maximum(), 1);
    EXPECT_EQ(DxfEntityLayers(SavedPageDxf(w, f.env.Wk())),
              (std::vector<std::string>{"TITLE_TXT", "MODEL_TXT", "MODEL", "KAJYU", "FORCE",
                                        "FORCE_TXT", "SHEAR_TXT", "SHEAR", "MOMENT", "MOMENT_TXT"}));
    if (const char* dir = std::getenv("KORVEL_SHOT_DIR"))
        w.PageImage(1).save(QString::fromStdString((fs::path(dir) / "figure_page_layout5.png").string()));
    w.reject();
}

// A design drawing window's print: the model diagram of the page is its
// design view, members in the colours of their ratio bands (0.6: green);
// the plain model view has no green member.
TEST(PrintPreview, ADesignWindowsPrintShowsItsRatioBandsInColour)
{
    PreviewFixture f;
    AnalysedExampleFrame frame;
    ASSERT_TRUE(frame.ok);
    drawing::SetDesignDisplayDefaults();
    // Elements are numbered from 1 and entry 0 of the array is not one of them, so the loop starts
    // at 1 and includes ElementCount. The first entry of each ratio list likewise stays 0.
    for (int i = 1; i <= core::OpenModelView.ElementCount; ++i)
        core::OpenModelView.Elements[static_cast<std::size_t>(i)].SteelRatio = {0, 0.6, 0.6, 0.6};
    const int savedMode = core::PrintColorMode;
    // In a grayscale print the items are painted black and no green could be found, so colour has
    // to be switched on; the global is put back at the end of the test.
    core::PrintColorMode = 2;
    for (const std::string opener : {"", "DesListS"}) {
        PrintedViewOpener = opener;
        // The print has to leave this global as it found it, whichever window opened the preview;
        // the check after the build compares it with the same name.
        drawing::ViewOpener = "frmPrnText";
        StoreKind("-100");
        fs::remove(f.env.Wk() / "SelctLC.Txt");
        frmPrnText w;
        w.BuildFigurePages = [&w, &frame](PrintDoc& doc, const PrintSelection& selection) {
            w.BuildDefaultFigurePages(doc, selection, frame.results);
        };
        w.show();
        EXPECT_TRUE(f.port.messages.empty());
        const QImage page = w.PageImage(1);
        int green = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Counts clearly green pixels only, with red and blue both low, so that the grey
                // edges of smoothed lines and texts are not taken for a ratio band.
                green += c.green() > 150 && c.red() < 100 && c.blue() < 100;
            }
        if (opener.empty()) { EXPECT_EQ(green, 0); }
        else EXPECT_GT(green, 300);
        EXPECT_EQ(drawing::ViewOpener, "frmPrnText");
        if (const char* dir = std::getenv("KORVEL_SHOT_DIR"))
            page.save(QString::fromStdString((fs::path(dir) / ("design_page_" + opener + ".png")).string()));
        w.reject();
    }
    PrintedViewOpener.clear();
    core::PrintColorMode = savedMode;
}

// Writing a long PDF shows its progress as a long build does, under the wait
// cursor, the program answering before the first page; a click on 戻る and
// Escape given meanwhile, read then or still waiting as the write ends, are
// dropped: the file is whole and the preview stays. キャンセル leaves the file
// as it was and nothing beside it; the preview's close box closes it once the
// write has stopped.
TEST(PrintPreview, WritingAPdfShowsItsProgressAndDropsTheClicksGivenMeanwhile)
{
    // 2400 lines at 71 slots a page need at least 34 pages, enough for a write that can be
    // interrupted at page 3 with much of it still to come.
    PreviewFixture f(2400);
    StoreKind("2");
    frmPrnText w;
    w.show();
    const int pages = w.Printer1().PageCount();
    ASSERT_GE(pages, 20);
    const QString target = QString::fromStdString((f.env.root / "all.pdf").string());
    w.ChoosePdfFile = [&](QWidget*, const QString&) -> std::optional<QString> { return target; };
    bool finished = false;
    // Visibility alone would not tell whether the dialog was ended, so its finished signal is
    // recorded as well; reject() and the close box both lead to it.
    QObject::connect(&w, &QDialog::finished, [&] { finished = true; });

    enum class User { ClicksBack, CancelsAtPage3, ClosesThePreview } user = User::ClicksBack;
    std::vector<QString> seen;
    bool busy = false;
    bool clicked = false;
    QTimer timer;
    // An interval of 0 fires whenever events are processed. During a write that happens only when
    // the window lets the program answer, so the code below acts as a user in the middle of the
    // write.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        busy = busy || f.port.busyDepth > 0;
        // The flag limits the clicks to one round for each write, and a busy depth above 0 makes
        // sure that they fall inside the write and not before it.
        if (user == User::ClicksBack && !clicked && f.port.busyDepth > 0) {
            clicked = true;
            // One click and a key read at once, one click left waiting.
            QTest::mouseClick(w.CANCEL, Qt::LeftButton);
            QTest::keyClick(&w, Qt::Key_Escape);
            // Posted events stay in the queue until the next round of event processing, unlike
            // those of QTest, which are delivered at once. They stand for a click still waiting
            // when the write ends. The queue takes ownership of the events, so they must come from
            // new.
            const QPointF at = QRectF(w.CANCEL->rect()).center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(w.CANCEL, new QMouseEvent(type, at, w.CANCEL->mapToGlobal(at), Qt::LeftButton,
                                                                      Qt::LeftButton, Qt::NoModifier));
        }
        // The progress window is created inside the preview and the test has no pointer to it, so
        // it is looked for among the top-level windows.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(top);
            if (progress == nullptr || !progress->isVisible() || progress->wasCanceled()) continue;
            if (seen.empty() || seen.back() != progress->labelText()) seen.push_back(progress->labelText());
            // The opening bracket belongs to the pattern: without it page 13 or 23 would match as
            // well.
            if (user == User::CancelsAtPage3 && progress->labelText().contains(QStringLiteral("（3／")))
                if (auto* button = progress->findChild<QPushButton*>()) button->click();
            if (user == User::ClosesThePreview) w.close();
        }
    });
    timer.start();

    // A write that answers only as it starts and ends, without a progress window.
    w.ProgressAfterMs = 60000;
    w.ProgressAnswerEveryMs = 60000;
    w.OK->click();
    // Lets events still in the queue arrive. If the write had left the waiting click there instead
    // of dropping it, it would close the preview here and the checks below would notice.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(PdfPageCount(target), pages);
    EXPECT_TRUE(w.isVisible()) << "戻る clicked during the write did nothing";
    EXPECT_FALSE(finished);

    // A long write, its progress shown at once.
    w.ProgressAfterMs = 0;
    w.ProgressAnswerEveryMs = 0;
    // Without the file of the write before, the page count below can only come from this one.
    QFile::remove(target);
    clicked = false;
    busy = false;
    w.OK->click();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(busy) << "the wait cursor";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), QStringLiteral("頁をPDFファイルに書き出しています（1／%1）").arg(pages));
    EXPECT_EQ(seen.back(), QStringLiteral("頁をPDFファイルに書き出しています（%1／%1）").arg(pages));
    EXPECT_EQ(PdfPageCount(target), pages);
    EXPECT_TRUE(w.isVisible()) << "戻る clicked during the write did nothing";
    EXPECT_FALSE(finished);
    EXPECT_EQ(f.port.busyDepth, 0);

    // キャンセル at page 3: the file of before stays, nothing beside it.
    const QByteArray before = FileBytes(target);
    user = User::CancelsAtPage3;
    seen.clear();
    w.OK->click();
    QApplication::processEvents();
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(FileBytes(target), before);
    // Collects every name that contains all.pdf, so that a partial file with something added
    // before or after the name is found as well.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(f.env.root))
        if (entry.path().filename().string().find("all.pdf") != std::string::npos)
            names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"all.pdf"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(f.port.messages.empty());

    // The close box during the write: the write stops, then the preview closes.
    user = User::ClosesThePreview;
    w.OK->click();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(finished);
    EXPECT_EQ(FileBytes(target), before);
    timer.stop();
}

// A figure build that runs long shows its progress in a modal window that
// counts the diagrams and offers キャンセル; cancelling stops the build after
// the diagram being drawn and closes the preview as 戻る does. A quick build
// shows no such window.
TEST(PrintPreview, ALongFigureBuildShowsItsProgressAndCancellingClosesThePreview)
{
    PreviewFixture f;
    AnalysedExampleFrame frame;
    ASSERT_TRUE(frame.ok);
    BatchPrintChoice choice;
    choice.PageLayout = 0;
    // Five kinds with two load cases would be ten diagrams; clearing the two load checks leaves
    // the eight that the progress text counts.
    for (auto& boxes : choice.Boxes) boxes = {true, true};
    choice.Boxes[0] = {false, false};  // no load checks: 8 diagrams, one a page

    // What a progress window showed, and a user who cancels it.
    std::vector<QString> seen;
    bool cancel = true;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress == nullptr || !progress->isVisible()) continue;
            if (seen.empty() || seen.back() != progress->labelText()) seen.push_back(progress->labelText());
            // The user presses キャンセル.
            if (cancel && !progress->wasCanceled())
                if (auto* button = progress->findChild<QPushButton*>()) button->click();
        }
    });
    user.start();

    {
        SCOPED_TRACE("a build that runs long, cancelled");
        WriteBatchSelection(f.env.Wk().string() + "/", choice);
        StoreKind("-100");
        frmPrnText w;
        w.ProgressAfterMs = 0;  // every build counts as long
        w.BuildFigurePages = [&w, &frame](PrintDoc& doc, const PrintSelection& selection) {
            w.BuildDefaultFigurePages(doc, selection, frame.results);
        };
        w.show();
        // The build runs inside show(), so its outcome is known as soon as show() returns. The
        // closing of the preview is checked only after events have been processed.
        EXPECT_TRUE(w.BuildCancelled());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), QStringLiteral("図を作成しています（1／8）"));
        EXPECT_LT(w.Printer1().PageCount(), 8) << "the build stopped";
        EXPECT_FALSE(fs::exists(f.env.Wk() / "1.dxf")) << "no DXF drawing";
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible()) << "the preview closed";
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_TRUE(w.ClosedForCancelledBuild()) << "its opener hears of it";
        EXPECT_TRUE(f.port.messages.empty());
    }
    {
        SCOPED_TRACE("a quick build");
        seen.clear();
        cancel = false;
        // Closing the first preview deleted the selection and the print settings, so both are
        // written again for the second one.
        WriteBatchSelection(f.env.Wk().string() + "/", choice);
        StoreKind("-100");
        frmPrnText w;
        w.ProgressAfterMs = 60000;  // however busy the machine running the test
        w.BuildFigurePages = [&w, &frame](PrintDoc& doc, const PrintSelection& selection) {
            w.BuildDefaultFigurePages(doc, selection, frame.results);
        };
        w.show();
        EXPECT_FALSE(w.BuildCancelled());
        EXPECT_TRUE(seen.empty()) << "no progress window";
        EXPECT_EQ(w.Printer1().PageCount(), 8);
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        w.reject();
        EXPECT_FALSE(w.ClosedForCancelledBuild());
    }
}

// A one-diagram page of a large frame (12 columns, 220 levels, every number
// shown): with its progress window up at once, the user's キャンセル stops the
// build inside that diagram (the page holds a small part of what the whole
// diagram draws), and the preview closes.
TEST(PrintPreview, CancellingStopsTheBuildInsideItsFirstDiagram)
{
    PreviewFixture f;
    core::CurrentModel.LoadCaseCount = 1;
    // Entry 0 is a placeholder that makes the index of a node equal to its number, which starts at
    // 1. The elements below are stored in the same way.
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    constexpr int kColumns = 12, kLevels = 220;
    for (int level = 0; level < kLevels; ++level)
        for (int c = 0; c < kColumns; ++c) {
            core::ViewNodeRec n;
            // Nodes are numbered row by row: level 2, column 3 gives 2 * 12 + 3 + 1 = 28. The
            // element loops below compute the ends of their members with the same formula, so the
            // two must change together.
            n.Node = level * kColumns + c + 1;
            n.XY = {0, 6.0 * c, 3.5 * level / 3};
            n.Code = level == 0 ? "111" : "000";
            core::OpenModelView.Nodes.push_back(n);
        }
    core::OpenModelView.NodeCount = kColumns * kLevels;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    // Takes the number from the current size of the array, which is 1 for the first member because
    // of the placeholder. The node list begins with its own length, 2, followed by the two ends.
    auto add = [](int i, int j) {
        core::ViewElementRec e;
        e.Elem = static_cast<int>(core::OpenModelView.Elements.size());
        e.Section = 1;
        e.NodeList = {2, i, j};
        core::OpenModelView.Elements.push_back(e);
    };
    // Each level above the lowest adds 12 columns and 11 beams, 23 members; 219 such levels make
    // 5037. On level 1 the first column joins nodes 1 and 13 and the first beam nodes 13 and 14.
    for (int level = 1; level < kLevels; ++level) {
        for (int c = 0; c < kColumns; ++c) add((level - 1) * kColumns + c + 1, level * kColumns + c + 1);
        for (int c = 0; c + 1 < kColumns; ++c) add(level * kColumns + c + 1, level * kColumns + c + 2);
    }
    core::OpenModelView.ElementCount = static_cast<int>(core::OpenModelView.Elements.size()) - 1;
    drawing::SetModelDisplayDefaults();
    drawing::SetResultDisplayDefaults();
    drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
    drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
    drawing::DisplayInMemory.RangeMode = "1";
    const core::ResultDrawingData noResults = core::UnanalysedDrawingData(core::CurrentModel);

    // The model diagram of load case 1 (no selection file), drawn whole.
    fs::remove(f.env.Wk() / "SelctLC.Txt");
    // The number of items on the completed page is the measure for the cancelled build below, so
    // it has to be read before the window closes.
    std::size_t whole = 0;
    {
        StoreKind("-100");
        frmPrnText w;
        w.ProgressAfterMs = 60000;
        w.BuildFigurePages = [&](PrintDoc& doc, const PrintSelection& s) { w.BuildDefaultFigurePages(doc, s, noResults); };
        w.show();
        EXPECT_FALSE(w.BuildCancelled());
        whole = w.Printer1().PageAt(1).items.size();
        w.reject();
    }
    ASSERT_GT(whole, 5000u);

    // The window comes up as the diagram begins; the user presses キャンセル
    // once the page shows the diagram under way. The build lets the program
    // answer at every turn, however fast the machine draws.
    bool shown = false;
    StoreKind("-100");
    frmPrnText w;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(top);
            if (progress == nullptr || !progress->isVisible() || progress->wasCanceled()) continue;
            shown = true;
            // Pressing the button before anything is drawn would only show that a build can be
            // stopped at its start, so the user waits for the first item on the page.
            if (w.Printer1().PageCount() < 1 || w.Printer1().PageAt(1).items.empty()) continue;
            if (auto* button = progress->findChild<QPushButton*>()) button->click();
        }
    });
    user.start();
    w.ProgressAfterMs = 0;
    // With 0 the build lets events through at each opportunity. With a longer interval a fast
    // machine could finish the diagram before the timer had a chance to press the button.
    w.ProgressAnswerEveryMs = 0;
    w.BuildFigurePages = [&](PrintDoc& doc, const PrintSelection& s) { w.BuildDefaultFigurePages(doc, s, noResults); };
    w.show();
    user.stop();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(w.BuildCancelled());
    // A quarter of the full page is a wide margin: the exact number of items drawn before the
    // cancel depends on when the timer runs.
    EXPECT_LT(w.Printer1().PageAt(1).items.size(), whole / 4) << "stopped inside the diagram";
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(f.port.messages.empty());
    // Leaves the global view with the placeholders alone and counts of 0, so that later tests do
    // not find this large frame.
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    core::OpenModelView.NodeCount = 0;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    core::OpenModelView.ElementCount = 0;
    core::DrawFlags = 0;
}

namespace {

// The entries of a folder other than `kept` and a small disk's own filler:
// what a write left beside the file.
std::vector<std::string> LeftBeside(const fs::path& folder, const std::string& kept)
{
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != kept && name != ".filler") left.push_back(name);
    }
    return left;
}

}  // namespace

// Qt's PDF writer goes on when the disk refuses its bytes: whatever it could
// not write, the old file stays and the window says so with the file's path.
TEST(PrintPreview, APdfThatCannotBeWrittenWholeKeepsTheOldFileAndSaysSoWithItsPath)
{
    PreviewFixture f(600);
    korvel::testsupport::SmallDisk disk(f.env.root / "disk", 1024 * 1024);
    // A machine on which the small disk cannot be mounted skips the test with the reason instead
    // of failing it.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    StoreKind("2");
    frmPrnText w;
    w.show();
    const std::string name = "解析結果.pdf";
    const QString target = QString::fromStdString((disk.Folder() / name).string());
    w.ChoosePdfFile = [&](QWidget*, const QString&) -> std::optional<QString> { return target; };
    const int pages = w.Printer1().PageCount();
    ASSERT_GT(pages, 5);
    const QByteArray old("%PDF-1.4\n% the listing printed last week\n%%EOF\n");
    struct Button {
        const char* caption;
        QPushButton* button;
        int pages;
    };
    int refused = 0, written = 0;
    for (const Button& b : {Button{"全印刷", w.OK, pages}, Button{"頁印刷", w.PrintPage, 1}}) {
        // Tries the write with 4096 bytes more room each time until it succeeds, so the disk runs
        // full at many different points of the file. The limit of 900 KiB ends the loop if the
        // write never succeeds.
        for (std::size_t room = 0;; room += 4096) {
            SCOPED_TRACE(std::string(b.caption) + ", room " + std::to_string(room));
            ASSERT_LT(room, 900u * 1024u) << "never written";
            // The order matters: the filler goes first so that the old file can be written whole,
            // and only then is the disk filled up to the wanted room.
            disk.Free();
            korvel::testsupport::WriteBytes(target.toStdString(), old.toStdString());
            disk.Fill(room);
            f.port.messages.clear();
            // A write that succeeds does not use the answer queued for it, so the queue is emptied
            // before a new one is added.
            f.port.answers.clear();
            f.port.Queue(ui::Answer::Ok);
            b.button->click();
            EXPECT_EQ(LeftBeside(disk.Folder(), name), std::vector<std::string>{});
            const QByteArray now = FileBytes(target);
            // Only two outcomes are allowed. Either the old bytes are all there and exactly one
            // message names the file, or the new file has to pass the checks for a complete PDF
            // below; a file cut short satisfies neither.
            if (now == old) {
                ++refused;
                ASSERT_EQ(f.port.messages.size(), 1u);
                EXPECT_EQ(f.port.messages[0].text, "PDFファイルを書き込めませんでした。\n" + target.toStdString());
                continue;
            }
            ++written;
            EXPECT_TRUE(f.port.messages.empty()) << f.port.messages[0].text;
            EXPECT_EQ(PdfPageCount(target), b.pages);
            EXPECT_TRUE(now.trimmed().endsWith("%%EOF"));
            break;
        }
    }
    disk.Free();
    // Makes sure that the refusing path really ran several times; the 2 below stands for one
    // successful write for each of the two buttons.
    EXPECT_GT(refused, 2);
    EXPECT_EQ(written, 2);
    w.reject();
}

// The page's drawing goes through a scratch file in the work folder before it
// becomes the DXF file: a work folder on a disk that fills up gives the whole
// drawing or the page's message, never a drawing cut short; a chosen file on
// a disk that fills up stays as it was and is named.
TEST(PrintPreview, APageDxfOnAFullDiskIsWholeOrRefusedByName)
{
    PreviewFixture f;
    AnalysedExampleFrame frame;
    ASSERT_TRUE(frame.ok);
    StoreKind("-100");
    textfile::WriteLines(f.env.Wk() / "SelctLC.Txt", {"5", "1"});
    frmPrnText w;
    w.BuildFigurePages = [&w, &frame](PrintDoc& doc, const PrintSelection& selection) {
        w.BuildDefaultFigurePages(doc, selection, frame.results);
    };
    w.show();
    // The target lies outside the work folder and so not on the small disk mounted there. In the
    // first loop it is therefore the scratch file that runs out of room, not the chosen file.
    const fs::path target = f.env.Wk().parent_path() / "page.dxf";
    w.ChooseDxfFile = [&](QWidget*, const DxfSaveBox&) { return std::optional<std::string>(target.string()); };
    w.DxfOut->click();
    ASSERT_TRUE(f.port.messages.empty()) << f.port.messages[0].text;
    const std::string whole = korvel::testsupport::ReadBytes(target);
    // More than 20000 bytes cannot fit into a room of 0, 4096, 8192, 12288 or 16384 bytes, so the
    // loop below meets several refusals before the first success.
    ASSERT_GT(whole.size(), 20000u);

    // Mounted only now, after the window has read its selection and the reference drawing has been
    // saved with plenty of room.
    korvel::testsupport::SmallDisk disk(f.env.Wk(), 1024 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::string old = "  0\r\nSECTION\r\n  0\r\nEOF\r\n";
    int refused = 0;
    for (std::size_t room = 0;; room += 4096) {
        SCOPED_TRACE("room " + std::to_string(room));
        ASSERT_LT(room, 900u * 1024u) << "never written";
        disk.Free();
        korvel::testsupport::WriteBytes(target, old);
        disk.Fill(room);
        f.port.messages.clear();
        f.port.answers.clear();
        f.port.Queue(ui::Answer::Ok);
        w.DxfOut->click();
        EXPECT_EQ(LeftBeside(disk.Folder(), ""), std::vector<std::string>{}) << "the work folder keeps no copy";
        const std::string now = korvel::testsupport::ReadBytes(target);
        if (now == old) {
            ++refused;
            ASSERT_EQ(f.port.messages.size(), 1u);
            EXPECT_EQ(f.port.messages[0].text, DxfPageFailedMessage(1));
            continue;
        }
        EXPECT_TRUE(f.port.messages.empty()) << f.port.messages[0].text;
        // The sizes are compared first because a difference there prints two numbers, while the
        // comparison of the contents only says that they differ.
        EXPECT_EQ(now.size(), whole.size());
        EXPECT_TRUE(now == whole) << "a drawing other than the whole page was saved";
        break;
    }
    disk.Free();
    EXPECT_GT(refused, 2);

    // The file chosen on a disk that fills up: the old file stays, named.
    korvel::testsupport::SmallDisk targetDisk(f.env.root / "drawings", 1024 * 1024);
    // The first disk could be mounted, so a failure here is an error and no reason to skip.
    ASSERT_TRUE(targetDisk.Mounted()) << targetDisk.Why();
    const fs::path chosen = targetDisk.Folder() / "page.dxf";
    w.ChooseDxfFile = [&](QWidget*, const DxfSaveBox&) { return std::optional<std::string>(chosen.string()); };
    refused = 0;
    for (std::size_t room = 0;; room += 4096) {
        SCOPED_TRACE("room on the target's disk " + std::to_string(room));
        ASSERT_LT(room, 900u * 1024u) << "never written";
        targetDisk.Free();
        korvel::testsupport::WriteBytes(chosen, old);
        targetDisk.Fill(room);
        f.port.messages.clear();
        f.port.answers.clear();
        f.port.Queue(ui::Answer::Ok);
        w.DxfOut->click();
        EXPECT_EQ(LeftBeside(targetDisk.Folder(), "page.dxf"), std::vector<std::string>{});
        const std::string now = korvel::testsupport::ReadBytes(chosen);
        if (now == old) {
            ++refused;
            ASSERT_EQ(f.port.messages.size(), 1u);
            // When the chosen file is what could not be written, its path follows the page's
            // message on a second line; a failure in the work folder gives the message alone.
            EXPECT_EQ(f.port.messages[0].text, DxfPageFailedMessage(1) + "\n" + chosen.string());
            continue;
        }
        EXPECT_TRUE(f.port.messages.empty()) << f.port.messages[0].text;
        EXPECT_TRUE(now == whole) << "a drawing other than the whole page was saved";
        break;
    }
    targetDisk.Free();
    EXPECT_GT(refused, 2);
    w.reject();
}

}  // namespace frmPrnText_test

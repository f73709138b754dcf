// Times the 静解析 command as the user meets it: the program's own windows
// (the main window, the input model window, the result viewer, the drawing
// windows) registered as the program registers them, a frame written as a
// model file and opened through the open command, and the analysis menu item
// triggered. The result viewer the command opens is closed as soon as it has
// shown the listing. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
//
// Run: `cmake --build build --target command_bench`, then
// `build/command_bench [BAYSxSTOREYS[xPIECES] | MODEL.inp ...]` (default 9x263 and
// 1x100x24: the frame of 4,997 elements and the tower of 4,802 nodes, 20 load
// cases; a model file is analysed as it is, under its own name).
// Each frame is analysed twice in the same process: the first run, and a
// rerun of the unchanged model. Per run: the whole command (wall and CPU
// time, the CPU of the external solver program included), the analysis
// engine within it (RunStaticAnalysis without the viewer), the viewer from
// its start to the listing shown, and the rest of the command (saving the
// model, the menus, the redraw); then the events the command left queued.
// KORVEL_BENCH_KEEP names a folder into which each run's model folder and
// listing are copied, to compare two builds' outputs byte for byte.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>

#include "analysis/driver.h"
#include "analysis/driver_windows.h"
#include "core/interfaces.h"
#include "core/paths.h"
#include "frame_model_lines.h"
#include "platform/folders.h"
#include "platform/process_memory.h"
#include "platform/qt/qt_ui_port.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "project/browser_session.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/main/MDIFrmMain.h"
#include "ui/main/QtPrinterList.h"
#include "ui/main/command_hooks.h"
#include "ui/main/frmSplash.h"
#include "ui/main/print_preview.h"
#include "ui/project/thumbnail_painter.h"
#include "ui/results/result_windows.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using Clock = std::chrono::steady_clock;

struct Stamp {
    Clock::time_point wall;
    double cpu = 0.0;
};

Stamp Now()
{
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const rusage& u) {
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    return {Clock::now(), seconds(self) + seconds(children)};
}

struct Span {
    double wall = 0.0, cpu = 0.0;
    void Add(const Stamp& from, const Stamp& to)
    {
        wall += std::chrono::duration<double>(to.wall - from.wall).count();
        cpu += to.cpu - from.cpu;
    }
};

// The open command's browser: opens the model it is told, as the browser's OK does.
class BenchBrowser : public core::ProjectBrowser, public project::BrowserHost {
public:
    bool SelectProject(core::ProjectBrowserMode mode) override
    {
        if (mode != core::ProjectBrowserMode::OpenModel) return false;
        project::BrowserSession session(project::BrowseModeOf(mode), *this);
        core::ProjectFolder = projectFolder;
        core::ModelFile = modelFile;
        const bool opened = session.OK_Click();
        session.Unload();
        return opened;
    }
    bool GetDName(const std::string&) override { return false; }
    void frmFName(const std::string&, const std::string&) override {}
    void SetMainCaption(const std::string& caption) override
    {
        if (main != nullptr) main->setWindowTitle(QString::fromStdString(caption));
    }
    void CloseOtherWindows() override
    {
        if (main != nullptr) main->UnloadOtherWindows();
    }
    void ShowInputWindows() override
    {
        if (main != nullptr) main->ReopenModelWindows();
    }

    MDIFrmMain* main = nullptr;
    std::string projectFolder, modelFile;
};

// The program's result viewer, timed: from its start to the listing shown
// (its first lines laid out and painted), and to the whole listing in the
// text box (the box editable) with the events that followed; then closed.
class TimedViewer : public analysis::ResultTextViewer {
public:
    explicit TimedViewer(analysis::ResultTextViewer& real) : m_real(real) {}
    void ShowResultText() override
    {
        const Stamp from = Now();
        bool shown = false, whole = false;
        std::function<void()> poll;
        poll = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* text = modal != nullptr ? modal->findChild<QPlainTextEdit*>(QStringLiteral("Text1")) : nullptr;
            if (text != nullptr && text->document()->blockCount() > 1) {
                if (!shown) {
                    text->viewport()->repaint();
                    firstShown.Add(from, Now());
                    shown = true;
                } else if (!text->isReadOnly()) {
                    text->viewport()->repaint();
                    listingWhole.Add(from, Now());
                    whole = true;
                    modal->close();
                    return;
                }
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                std::printf("  message: %s\n", box->text().toStdString().c_str());
                box->close();
            }
            QTimer::singleShot(0, poll);
        };
        QTimer::singleShot(0, poll);
        m_real.ShowResultText();
        if (!whole) std::printf("  the viewer closed without the listing\n");
    }
    Span firstShown, listingWhole;

private:
    analysis::ResultTextViewer& m_real;
};

bool ParseSize(const char* text, testing::FrameModel& f)
{
    const int got = std::sscanf(text, "%dx%dx%d", &f.bays, &f.storeys, &f.pieces);
    if (got == 2) f.pieces = 1;
    return got >= 2 && f.bays >= 1 && f.storeys >= 1 && f.pieces >= 1;
}

void Print(const char* name, const Span& s)
{
    std::printf("  %-34s %8.3f s wall %8.3f s CPU\n", name, s.wall, s.cpu);
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    process::KeepFreedMemoryForReuse();  // as the program starts
    // Each model: a frame's size, or a model file of its own.
    struct Model {
        testing::FrameModel frame;
        fs::path file;
    };
    std::vector<Model> models;
    for (int i = 1; i < argc; ++i) {
        Model m;
        if (std::string_view(argv[i]).ends_with(".inp")) {
            m.file = fs::absolute(argv[i]);
        } else if (!ParseSize(argv[i], m.frame)) {
            std::fprintf(stderr, "usage: command_bench [BAYSxSTOREYS[xPIECES] | MODEL.inp ...]\n");
            return 2;
        }
        models.push_back(m);
    }
    if (models.empty()) models = {{{9, 263, 1}, {}}, {{1, 100, 24}, {}}};

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const fs::path root = fs::temp_directory_path() / ("korvel_command_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "docs");
    int status = 0;
    {
        folders::ScopedDocumentsFolder documents(root / "docs");
        folders::ScopedProgramFolder program(KORVEL_PROGRAM_DIR);
        ui::QtUiPort port;
        ui::Install(&port);
        QtPrinterList printers;
        core::ScopedRegistration<core::PrinterList> printerRegistration(core::RegisterPrinterList, &printers);
        BenchBrowser browser;
        core::ScopedRegistration<core::ProjectBrowser> browserRegistration(core::RegisterProjectBrowser, &browser);
        ui::RegisterThumbnailPainter(ui::ModelThumbnailPainter);
        ui::ResultWindows resultWindows(ui::ShowPrintPreviewWindow);
        TimedViewer viewer(analysis::TheResultTextViewer());
        core::ScopedRegistration<analysis::ResultTextViewer> viewerRegistration(analysis::RegisterResultTextViewer,
                                                                                &viewer);
        ui::drawing_window::ModelWindows modelWindows;
        core::ScopedRegistration<ui::DrawingWindows> drawingRegistration(ui::RegisterDrawingWindows, &modelWindows);
        core::ScopedRegistration<ui::InputModelView> modelViewRegistration(ui::RegisterInputModelView, &modelWindows);
        frmSplash::WaitMilliseconds = 0;
        {
            MDIFrmMain main;
            browser.main = &main;
            modelWindows.MainWindowEnding = [&main] { return main.Tag == "END"; };
            if (!main.MDIForm_Load()) return 1;
            main.show();
            Settle();
            Span engine, beforeEngine;
            Stamp triggered;
            ui::Hooks().RunStaticAnalysis = [&engine, &beforeEngine, &triggered,
                                             &viewer](const analysis::ModelReadHandler& modelRead) {
                const Stamp from = Now();
                beforeEngine.Add(triggered, from);
                const Span viewerBefore = viewer.listingWhole;
                const std::int16_t result = analysis::RunStaticAnalysis(modelRead);
                engine.Add(from, Now());
                engine.wall -= viewer.listingWhole.wall - viewerBefore.wall;
                engine.cpu -= viewer.listingWhole.cpu - viewerBefore.cpu;
                return result;
            };
            for (const Model& each : models) {
                const testing::FrameModel& frame = each.frame;
                const std::string size =
                    !each.file.empty() ? each.file.stem().string()
                                       : std::to_string(frame.bays) + "x" + std::to_string(frame.storeys) + "x" +
                                             std::to_string(frame.pieces);
                browser.projectFolder = "bench.kor/";
                browser.modelFile = size + ".inp";
                const fs::path model = fs::path(core::DataRoot) / browser.projectFolder / browser.modelFile;
                fs::create_directories(model.parent_path());
                if (each.file.empty()) {
                    textfile::WriteLines(model, testing::FrameModelLines(frame));
                } else {
                    fs::copy_file(each.file, model, fs::copy_options::overwrite_existing);
                }
                const Stamp openFrom = Now();
                main.ActionOf("mnuFileItem(2)")->trigger();
                Settle();
                Span open;
                open.Add(openFrom, Now());
                std::printf("%s (%s): opened\n", size.c_str(), core::CurrentModelPath().c_str());
                Print("open command and its drawing", open);
                for (const char* run : {"first run", "rerun"}) {
                    engine = beforeEngine = {};
                    viewer.firstShown = viewer.listingWhole = {};
                    const Stamp from = Now();
                    triggered = from;
                    main.ActionOf("mnuAnalysisStatic(1)")->trigger();
                    const Stamp commandEnd = Now();
                    Settle();
                    Span whole, events, rest;
                    whole.Add(from, commandEnd);
                    events.Add(commandEnd, Now());
                    rest = whole;
                    rest.wall -= beforeEngine.wall + engine.wall + viewer.listingWhole.wall;
                    rest.cpu -= beforeEngine.cpu + engine.cpu + viewer.listingWhole.cpu;
                    Span untilShown = beforeEngine;
                    untilShown.wall += engine.wall + viewer.firstShown.wall;
                    untilShown.cpu += engine.cpu + viewer.firstShown.cpu;
                    const bool analysed = main.Menus().Enabled("mnuAnalysisStatic(2)");
                    std::printf(" %s%s\n", run, analysed ? "" : ": NO RESULTS");
                    if (!analysed) status = 1;
                    Print("the command", whole);
                    Print("  before the analysis (save, tables)", beforeEngine);
                    Print("  analysis (RunStaticAnalysis)", engine);
                    Print("  result viewer to listing shown", viewer.firstShown);
                    Print("  result viewer to listing whole", viewer.listingWhole);
                    Print("  after the viewer (menus, redraw)", rest);
                    Print("from the menu to the listing shown", untilShown);
                    Print("events queued after the command", events);
                    if (const char* keep = std::getenv("KORVEL_BENCH_KEEP"); keep != nullptr) {
                        const fs::path to = fs::path(keep) / (size + "-" + run);
                        fs::remove_all(to);
                        fs::create_directories(to);
                        fs::copy(model.parent_path(), to, fs::copy_options::recursive);
                    }
                }
            }
            browser.main = nullptr;
            modelWindows.MainWindowEnding = nullptr;
            ui::ResetMainWindowHooks();
        }
        ui::Install(nullptr);
    }
    fs::remove_all(root);
    return status;
}

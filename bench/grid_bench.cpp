// Times the node form with a full grid: a 9,999-row block paste through the
// clipboard and the save that checks every row and writes the work file.
// Runs offscreen; prints the figures in milliseconds.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/forms/form_keys.h"
#include "core/keywords.h"
#include "core/paths.h"
#include "platform/qt/flex_grid.h"
#include "platform/ui_port.h"
#include "ui/input/InpNODE.h"
#include "ui/input/input_form_host.h"
#include "ui/input/input_model_view.h"

namespace {

// The node form reaches its main window through this host, so a bare QMainWindow is enough and the
// edit menu calls do nothing.
struct BenchHost : korvel::ui::InputFormHost {
    QMainWindow main;
    QWidget& MainWindow() override { return main; }
    void SetEditMenuVisible(bool) override {}
    void PopupEditMenu(const QPoint&) override {}
};

// Drawing and mouse input are stubbed out, so the times hold the form and its grid without any
// model drawing.
struct BenchView : korvel::ui::InputModelView {
    void ShowInputModelWindow() override {}
    bool DrawModel(std::int16_t, int) override { return false; }
    void SetMouseInputTarget(korvel::ui::MouseInputForm&, int) override {}
    void SetMouseInputTarget() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform the user has already set. Qt reads the variable while
    // QApplication is constructed, so this has to come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir root;
    // The trailing slash matters: file names are appended directly, as in work + "NODE" below.
    const std::string work = root.path().toStdString() + "/WK/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(root.path().toStdString() + "/settings");
    korvel::core::WorkFolder = work;
    korvel::core::SettingsFolder = root.path().toStdString() + "/settings/";
    korvel::core::CurrentModel.AnalysisType = 1;

    korvel::ui::ScriptedUiPort port;
    BenchHost host;
    BenchView view;
    korvel::ui::RegisterInputFormHost(&host);
    korvel::ui::RegisterInputModelView(&view);
    auto* area = new QMdiArea;
    host.main.setCentralWidget(area);
    host.main.resize(1000, 760);
    host.main.show();

    QString text;
    // Tabs part the columns and CR LF ends each row. Row 100 gives 100, 3.125, -9.5, 1, 1, 0,
    // since 100 % 97 = 3 and 100 % 13 = 9.
    for (int r = 1; r <= 9999; ++r)
        text += QString("%1\t%2.125\t-%3.5\t1\t1\t0\r\n").arg(r).arg(r % 97).arg(r % 13);
    QApplication::clipboard()->setText(text);

    QElapsedTimer timer;
    timer.start();
    auto* form = new InpNODE;
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->show();
    area->setActiveSubWindow(sub);
    QApplication::processEvents();
    // restart() returns the elapsed time and starts again from zero, so each figure leaves out the
    // phases before it.
    const qint64 openMs = timer.restart();

    korvel::platform::FlexGrid& grid = form->CurrentInputGrid();
    grid.setRow(1);
    grid.setCol(1);
    form->mnuPaste_Click();
    QApplication::processEvents();
    const qint64 pasteMs = timer.restart();

    const bool saved = form->CloseForm();
    const qint64 saveMs = timer.restart();

    const auto bytes = std::filesystem::file_size(work + "NODE");
    // Taken before the form is opened again, so the count is the one the save left.
    const int cards = korvel::core::KeywordRecordCount;
    // The subwindow owns the form, so this deletes both.
    delete sub;

    // Drops the time spent on the file size and the deletion from the reopening figure.
    timer.restart();
    auto* again = new InpNODE;
    QMdiSubWindow* second = area->addSubWindow(again);
    second->show();
    area->setActiveSubWindow(second);
    QApplication::processEvents();
    const qint64 reopenMs = timer.restart();
    // The last row's number shows that the new form was filled down to its end.
    const bool filled = again->CurrentInputGrid().TextMatrix(9999, 1) == "9999";
    delete second;

    std::printf("open %lld ms, paste 9999 rows %lld ms, check and save %lld ms (%s, %ju bytes, %d cards), "
                "reopen with 9999 cards %lld ms\n",
                static_cast<long long>(openMs), static_cast<long long>(pasteMs), static_cast<long long>(saveMs),
                saved ? "saved" : "NOT saved", static_cast<std::uintmax_t>(bytes), cards,
                static_cast<long long>(reopenMs));
    // Both registered objects are locals of main, so the pointers are cleared before they go out
    // of scope.
    korvel::ui::RegisterInputFormHost(nullptr);
    korvel::ui::RegisterInputModelView(nullptr);
    return saved && cards == 9999 && filled ? 0 : 1;
}

// The program's entry: the user-interface port the engines talk through, the
// printers, the splash window, then the main window.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/view_windows.h"
#include "core/interfaces.h"
#include "core/paths.h"
#include "platform/process_memory.h"
#include "platform/qt/japanese_file_dialogs.h"
#include "platform/qt/qt_ui_port.h"
#include "platform/ui_port.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/main/MDIFrmMain.h"
#include "ui/main/QtPrinterList.h"
#include "ui/main/frmSplash.h"
#include "ui/main/command_hooks.h"
#include "ui/main/print_preview.h"
#include "ui/design_wizard/design_forms.h"
#include "ui/display/display_dialogs.h"
#include "ui/project/convert_command.h"
#include "ui/project/project_browser.h"
#include "ui/project/thumbnail_painter.h"
#include "ui/results/result_windows.h"
#include "ui/tables/frmEditKozaiTable.h"
#include "ui/tables/frmEditMokuzaiTable.h"

int Main(int argc, char** argv)
{
    korvel::process::KeepFreedMemoryForReuse();
    QApplication app(argc, argv);
    // The program ends only through the main window's unload.
    app.setQuitOnLastWindowClosed(false);
    // The standard dialogs and buttons in Japanese under any locale; the
    // locale itself stays as it is (number texts do not follow it). Without
    // the catalogue they stay English.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    // The file dialogs' folder type and dates in Japanese under any locale.
    const korvel::platform::JapaneseFileDialogs japaneseFileDialogs;
    korvel::ui::QtUiPort port;
    korvel::ui::Install(&port);
    QtPrinterList printers;
    korvel::core::ScopedRegistration<korvel::core::PrinterList> printerRegistration(korvel::core::RegisterPrinterList,
                                                                                    &printers);
    // The project browser is there before the main window is built.
    korvel::ui::QtProjectBrowser browser;
    korvel::core::ScopedRegistration<korvel::core::ProjectBrowser> browserRegistration(
        korvel::core::RegisterProjectBrowser, &browser);
    // The browser's thumbnail is drawn by the model painter.
    korvel::ui::RegisterThumbnailPainter(korvel::ui::ModelThumbnailPainter);
    // The result viewer, the printer settings, the print preview and the CSV export.
    korvel::ui::ResultWindows resultWindows(korvel::ui::ShowPrintPreviewWindow);
    // The display-option dialogs of the view-option menu and the preview.
    korvel::ui::Hooks().DisplayOptions = korvel::ui::ShowDisplayOptions;
    korvel::ui::Hooks().PreviewDisplayOptions = korvel::ui::ShowPreviewDisplayOptions;
    // The drawing windows, which the input forms and the view menu open.
    korvel::ui::drawing_window::ModelWindows modelWindows;
    korvel::core::ScopedRegistration<korvel::ui::DrawingWindows> drawingRegistration(
        korvel::ui::RegisterDrawingWindows, &modelWindows);
    korvel::core::ScopedRegistration<korvel::ui::InputModelView> modelViewRegistration(
        korvel::ui::RegisterInputModelView, &modelWindows);
    // The section table editors of the table menus; their listings go to the print preview.
    const auto tablePreview = [] { korvel::ui::ThePrintWindows().ShowPrintPreview(); };
    korvel::ui::Hooks().SteelTableEditor = [tablePreview](const std::string& kind) {
        korvel::ui::ShowSteelTableEditor(kind, QApplication::activeWindow(), tablePreview);
    };
    korvel::ui::Hooks().TimberTableEditor = [tablePreview](const std::string& kind) {
        korvel::ui::ShowTimberTableEditor(kind, QApplication::activeWindow(), tablePreview);
    };
    int result = 1;
    {
        {
            frmSplash splash;
            splash.exec();
        }
        // A message box given no title carries the program's name.
        port.SetDefaultTitle(QString::fromStdString(korvel::core::ProductTitle));
        MDIFrmMain main;
        // The diagram selection dialog, in front of the drawing windows.
        korvel::ui::ViewWindows viewWindows;
        modelWindows.MainWindowEnding = [&main] { return main.Tag == "END"; };
        browser.Owner = [&main] { return static_cast<QWidget*>(&main); };
        browser.MainCaption = [&main](const std::string& caption) {
            main.setWindowTitle(QString::fromStdString(caption));
        };
        browser.CloseWindows = [&main] { main.UnloadOtherWindows(); };
        browser.InputWindows = [&main] { main.ReopenModelWindows(); };
        // File item 10: every other window closes, then the conversion dialog.
        korvel::ui::InstallConvertCommand(main, browser);
        // The Design menu: the steel, RC and timber wizards on the design forms.
        korvel::ui::DesignCommands designCommands(main, korvel::ui::ProgramDesignForms());
        if (main.MDIForm_Load()) {
            main.show();
            result = app.exec();
        }
        // The main window goes now: the browser no longer reaches it.
        browser.Owner = nullptr;
        browser.MainCaption = nullptr;
        browser.CloseWindows = nullptr;
        browser.InputWindows = nullptr;
        korvel::ui::ResetMainWindowHooks();
        modelWindows.MainWindowEnding = nullptr;
    }
    korvel::ui::Install(nullptr);
    return result;
}

int main(int argc, char** argv) { return Main(argc, argv); }

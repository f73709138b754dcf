// The print preview "印刷": every printed output passes through it. A caller
// stores the print kind under KOR/PrnText/PrintFlag and shows the window
// modally; the window lays the pages out, lets the user page and zoom, print
// all pages or the page shown (to a PDF file when no printer is installed),
// copy the page shown to the clipboard and change the printer settings.
#pragma once

#include "core/result_arrays.h"
#include "output/figure/page_dxf_save.h"
#include "output/print_selection.h"
#include "output/qt/PrintDoc.h"

#include <QDialog>

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QProgressDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;

namespace korvel::output {

// The progress of a page build (or a print) that runs long: from about a
// second on, a window that names the diagram (page) being drawn and offers
// キャンセル (Escape and its close box too), modal, so that the program
// answers while the build goes on and a key or a click reaches that window
// only. The build tells it as each diagram begins and ends and now and then
// while one is drawn; every few hundredths of a second it lets the program's
// windows repaint, so that it shows painted and answers キャンセル at once and
// the wait cursor appears. A click or a key the user gave the windows that
// were open when the build began is dropped, during the build and as it
// ends, never kept to act once it is over.
class PageBuildProgress {
public:
    // `label` names the step: its %1 becomes the diagram (page), %2 the count.
    explicit PageBuildProgress(QWidget* parent, int showAfterMs = kShowAfterMs, int answerEveryMs = kAnswerEveryMs,
                               QString label = QStringLiteral("図を作成しています（%1／%2）"));
    ~PageBuildProgress();
    PageBuildProgress(const PageBuildProgress&) = delete;
    PageBuildProgress& operator=(const PageBuildProgress&) = delete;

    // Diagram `diagram` of `count` is being drawn; false once the user has
    // cancelled.
    bool Step(int diagram, int count);
    // The build is over: the program's windows get their turn once more,
    // the clicks and keys given them meanwhile dropped.
    void Finish();
    // Stops the build at its next step.
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }
    // The window, once shown (for tests).
    QProgressDialog* Window() const { return m_dialog.get(); }
    // How long a build runs before the window shows (ms).
    static constexpr int kShowAfterMs = 800;
    // How often the program's windows get their turn while a build runs (ms).
    static constexpr int kAnswerEveryMs = 40;

private:
    class InputHeldOff;
    void Show(int count);

    QWidget* m_parent;
    int m_showAfterMs;
    int m_answerEveryMs;
    QString m_label;
    std::unique_ptr<InputHeldOff> m_inputHeldOff;
    QElapsedTimer m_clock;
    qint64 m_answered = -1;  // when the windows had their last turn (ms on m_clock)
    int m_shownDiagram = 0, m_shownCount = 0;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

// Shows the pages of a document at a zoom in percent of their true size.
class PageView : public QWidget {
public:
    explicit PageView(const PrintDoc& doc, QWidget* parent = nullptr);
    void Show(int page, int zoom);
    int Page() const { return m_page; }
    int Zoom() const { return m_zoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PrintDoc& m_doc;
    int m_page = 1;
    int m_zoom = 100;
};

class frmPrnText : public QDialog {
public:
    // The print selection is read for the load cases of the model shown:
    // `loadCaseCount`, or the open model's.
    explicit frmPrnText(QWidget* parent = nullptr);
    frmPrnText(int loadCaseCount, QWidget* parent);
    ~frmPrnText() override;

    // --- Plugged in by the program (and by tests) ---
    // The printer dialog (frmPrinterSet2 for text listings, frmPrinterSet for
    // figures); the pages are rebuilt after it whatever its answer.
    std::function<void(int printKind)> PrinterSettingsDialog;
    // The file a print goes to when no printer is installed; nothing prints
    // when it gives none.
    std::function<std::optional<QString>(QWidget* parent, const QString& suggested)> ChoosePdfFile;
    // Lays out the figure pages of the selection (kind -100); until the
    // drawing is there, an empty document.
    std::function<void(PrintDoc& doc, const PrintSelection& selection)> BuildFigurePages;
    // The save box of "ＤＸＦファイル出力" (a QFileDialog in save mode by
    // default); empty when cancelled.
    std::function<std::optional<std::string>(QWidget* parent, const DxfSaveBox& box)> ChooseDxfFile;
    // The display-attribute dialogs (DispOption for the load check, else
    // DispOptionAna); returns whether the user confirmed.
    std::function<bool(int diagramKind)> DisplayOptionDialog;
    // Called as the window closes (the main window becomes the view opener).
    std::function<void()> OnClosed;
    // How long a figure build runs before its progress window shows, and
    // how often it lets the program answer meanwhile (ms).
    int ProgressAfterMs = PageBuildProgress::kShowAfterMs;
    int ProgressAnswerEveryMs = PageBuildProgress::kAnswerEveryMs;

    // --- State ---
    int PrintKind = 0;
    PrintSelection Selection;
    PrintDoc& Printer1() { return m_doc; }
    const PrintDoc& Printer1() const { return m_doc; }

    // The whole-page zoom of a page in a control, both in twips.
    static int WholePageZoom(long controlWidth, long controlHeight, long pageWidth, long pageHeight);

    // Operations of the window's controls.
    // BuildTextPages or BuildFigurePages by the kind. A figure build that
    // runs long shows its progress and may be cancelled: the preview then
    // closes as by 戻る. A close asked for while a figure build runs (the
    // build lets the program answer) stops the build and closes the window
    // once the build has ended.
    void BuildPages();
    bool BuildCancelled() const { return m_buildCancelled; }
    // Whether the preview closed because the user cancelled its build (not
    // for a close asked for meanwhile): its opener (the diagram selection)
    // then stays open with the user's choice.
    bool ClosedForCancelledBuild() const { return m_closedForCancelledBuild; }
    bool Building() const { return m_progress != nullptr; }  // pages, a page DXF or a print being made
    void SelectZoomOption(int index);  // Option1(index) chosen
    int CurrentZoom() const;
    int PageShown() const;
    void ShowPage(int page);           // HScroll1 moved
    // "全印刷" and "頁印刷": the pages go to the printer, or without one to
    // the PDF file the user chooses, with the progress of a long build; a
    // cancelled print prints nothing, a cancelled PDF leaves its file as it
    // was, and a close asked for meanwhile happens once the print has ended.
    void PrintAll();                   // "全印刷"
    void PrintPageShown();             // "頁印刷"
    void CopyPageToClipboard();        // "クリップボードへコピー"
    void PrinterSettings();            // "プリンタ設定"
    void DisplayAttributes();          // "表示属性設定"
    // "ＤＸＦファイル出力": the save box, then the DXF drawing of the page
    // shown, made from its diagrams drawn again (with the progress of a long
    // build; a cancelled one saves nothing), copied to the chosen file; the
    // work folder keeps no copy.
    void SaveDxfOfPageShown();
    // The figure pages through the drawing subsystem's painters: the title,
    // the model and the load or result diagram of each chosen pair, the
    // result diagrams drawing `results`; the program plugs it in as
    // BuildFigurePages. While the DXF drawing of a page is made it draws that
    // page alone, echoed into its scratch file (DxfPageBeingMade).
    void BuildDefaultFigurePages(PrintDoc& doc, const PrintSelection& selection,
                                 const core::ResultDrawingData& results);
    QImage PageImage(int page) const;  // the image the clipboard receives
    // The page whose DXF drawing is being made, 0 while the pages are built.
    int DxfPageBeingMade() const { return m_dxfPage; }

    // The controls, for tests.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* Option1[9] = {};
    QScrollBar* HScroll1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* PrintPage = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* CmndPrnSet = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* DxfOut = nullptr;
    QPushButton* CANCEL = nullptr;
    QProgressBar* Progress1 = nullptr;
    QScrollArea* PreviewArea = nullptr;
    PageView* Preview = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyZoom();
    void Print(int from, int to);
    // Runs a print (the page count given to the progress), with the wait
    // cursor and the progress named by `label`.
    enum class PrintEnd { Printed, Failed, Cancelled };
    PrintEnd RunPrint(const QString& label, const std::function<bool(const PrintDoc::PageProgress&)>& print);
    // A close asked for during a build or a print happens now that it is over.
    void CloseAskedForMeanwhile();
    void Unload();

    void ApplyPageSettings(PrintDoc& doc) const;
    bool MakePageDxf(int page);

    PrintDoc m_doc;
    PageBuildProgress* m_progress = nullptr;  // the progress of the build running
    int m_dxfPage = 0;
    bool m_dxfFailed = false;  // the page DXF drawing being made failed (and said so)
    bool m_buildCancelled = false;
    bool m_closedForCancelledBuild = false;
    std::optional<int> m_doneAfterBuild;  // a close asked for during the build
    QButtonGroup* m_zoomGroup = nullptr;
    bool m_init = true;
    bool m_unloaded = false;
};

// The print kind stored under KOR/PrnText/PrintFlag: the number at its start
// to the nearest 16-bit integer; empty, missing or out of range gives 0.
int StoredPrintKind();

}  // namespace korvel::output

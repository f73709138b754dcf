// The print preview window.
#include "output/qt/frmPrnText.h"

#include "core/fileops.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/printer.h"
#include "core/settings.h"
#include "output/text_pages.h"
#include "output/figure/figure_pages.h"
#include "output/figure/page_document_surface.h"
#include "output/figure/title_line.h"
#include "drawing/drawing_state.h"
#include "drawing/load_painters.h"
#include "drawing/model_diagram.h"
#include "drawing/nodal_loads.h"
#include "drawing/result_painters.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvel::output {

namespace {

// The resolution of the clipboard's page image.
constexpr double ClipboardDpi = 150;

// Stands in as ChoosePdfFile until a caller plugs in another. The file dialog gives an empty
// string when it is cancelled; that becomes nullopt here, which makes Print return without writing
// anything.
std::optional<QString> AskPdfFile(QWidget* parent, const QString& suggested) {
    const QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("PDFファイルに印刷"), suggested,
                                                      QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty()) return std::nullopt;
    return file;
}

// Where the DXF save box starts: the open project's folder, else the data
// root, else the documents folder.
QString DxfStartFolder() {
    std::error_code error;
    // Tried in this order, the first folder that exists wins. With an empty DataRoot both are
    // skipped, since the project folder alone would then be looked up relative to the process's
    // working folder. The error_code form keeps a failed lookup from throwing.
    for (const std::string& folder : {core::DataRoot + core::ProjectFolder, core::DataRoot}) {
        if (!core::DataRoot.empty() && std::filesystem::is_directory(core::FsPath(folder), error))
            return QString::fromStdString(folder);
    }
    return QString::fromStdString(folders::DocumentsFolder().string());
}

// Hands the memory of a closed preview's pages back to the system: the
// allocator keeps freed blocks for the process otherwise.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

// --- PageBuildProgress -----------------------------------------------------

// Drops the clicks and keys given to the windows that were open when it was
// made (their window-system windows and their widgets alike); windows opened
// since (the progress window, a message) take theirs.
class PageBuildProgress::InputHeldOff : public QObject {
public:
    InputHeldOff() {
        // The list is a snapshot, which is what lets later windows through. QPointer turns null
        // when a window is destroyed during the build, so Held never compares against a dangling
        // pointer.
        for (QWidget* window : QApplication::topLevelWidgets()) m_windows.emplace_back(window);
        qApp->installEventFilter(this);
    }
    ~InputHeldOff() override { qApp->removeEventFilter(this); }

protected:
    // Returning true from a filter on the application object ends the event before its receiver
    // sees it. Paint, timer and close events are not input here and go on as usual, so a window
    // can still ask to close during a build and reach frmPrnText::done.
    bool eventFilter(QObject* watched, QEvent* event) override { return IsInput(event->type()) && Held(watched); }

private:
    static bool IsInput(QEvent::Type type) {
        // Presses and releases are both listed so that no half of a click gets through. The
        // non-client types cover the title bar and frame, and the shortcut types cover keys that
        // would trigger an action without arriving as a plain key press.
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease: return true;
        default: return false;
        }
    }
    // Qt delivers native input to the QWindow first and then to the widget under it, so either
    // kind of object can turn up here. A child widget is traced to its top-level window, because
    // only those are in the list. Any other object is not held.
    bool Held(QObject* watched) const {
        const QWidget* window = nullptr;
        const QWindow* handle = nullptr;
        if (const auto* widget = qobject_cast<const QWidget*>(watched)) window = widget->window();
        else if (const auto* w = qobject_cast<const QWindow*>(watched)) handle = w;
        else return false;
        for (const QPointer<QWidget>& held : m_windows) {
            if (held.isNull()) continue;
            // A held window that has no native window yet has a null windowHandle(), which cannot
            // match because `handle` is non-null on that branch.
            if (window != nullptr ? held == window : held->windowHandle() == handle) return true;
        }
        return false;
    }

    std::vector<QPointer<QWidget>> m_windows;
};

// The input filter is made here, before the progress window exists, so that window is not in its
// list and キャンセル keeps working. The clock starts here too: the delay before the window shows
// counts from construction, not from the first Step.
PageBuildProgress::PageBuildProgress(QWidget* parent, int showAfterMs, int answerEveryMs, QString label)
    : m_parent(parent), m_showAfterMs(showAfterMs), m_answerEveryMs(answerEveryMs), m_label(std::move(label)),
      m_inputHeldOff(std::make_unique<InputHeldOff>()) {
    m_clock.start();
}

// Defined here because InputHeldOff is complete only in this file and unique_ptr needs the whole
// type to delete it. Destroying it takes the filter off, and input reaches the windows again.
PageBuildProgress::~PageBuildProgress() = default;

// Call this while the object still lives: the filter is then in place and swallows the queued
// input, which would otherwise reach the windows once the filter is gone, such as a second click
// on a print button. The progress window can still take a キャンセル during this turn, so callers read
// Cancelled() only afterwards.
void PageBuildProgress::Finish() {
    // What the user clicked or typed since the last turn goes now, unused.
    QCoreApplication::processEvents();
}

void PageBuildProgress::Show(int count) {
    // The preview itself shows only when its pages are there.
    QWidget* parent = m_parent != nullptr && m_parent->isVisible() ? m_parent : QApplication::activeWindow();
    m_dialog = std::make_unique<QProgressDialog>(QString(), QStringLiteral("キャンセル"), 0, count, parent);
    m_dialog->setWindowTitle(QStringLiteral("印刷"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // Step has already waited m_showAfterMs, so the dialog's own delay is turned off.
    m_dialog->setMinimumDuration(0);
    // The window stays until this object is destroyed. Without these two settings it would hide or
    // reset itself on reaching its maximum.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // キャンセル, Escape and the close box all stop the build.
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, [this] { m_cancelled = true; });
    QObject::connect(m_dialog.get(), &QDialog::rejected, [this] { m_cancelled = true; });
    m_dialog->show();
    m_dialog->raise();
}

// The first call always gives the windows a turn, as m_answered starts at -1; later ones do so at
// most once per interval. With 800 and 40 ms and a last turn at 790, a call at 800 returns at
// once, and one at 830 passes the interval test and opens the window. A new diagram skips the
// interval only once the window exists.
bool PageBuildProgress::Step(int diagram, int count) {
    if (m_cancelled) return false;
    const qint64 now = m_clock.elapsed();
    const bool changed = diagram != m_shownDiagram || count != m_shownCount;
    // Between turns the build goes on undisturbed, unless the window has a
    // new diagram to name.
    if (m_answered >= 0 && now - m_answered < m_answerEveryMs && !(m_dialog && changed)) return true;
    if (!m_dialog && now >= m_showAfterMs) Show(count);
    if (!m_dialog) {
        // Repaint what needs it; a click or a key in the middle of the build
        // is dropped.
        QCoreApplication::processEvents();
        // The clock is read again rather than reusing `now`, so time spent handling the events
        // does not count towards the next interval. A Cancel() that came in during those events is
        // reported by the next Step, not by this one.
        m_answered = m_clock.elapsed();
        return true;
    }
    if (changed) {
        m_shownDiagram = diagram;
        m_shownCount = count;
        m_dialog->setMaximum(count);
        m_dialog->setLabelText(m_label.arg(diagram).arg(count));
        // The bar counts finished diagrams: while diagram 3 of 10 is drawn it stands at 2. The
        // clamp keeps a diagram number of 0, or one beyond the count, within the bar's range.
        m_dialog->setValue(std::clamp(diagram - 1, 0, count));
    }
    QCoreApplication::processEvents();
    m_answered = m_clock.elapsed();
    if (m_dialog->wasCanceled()) m_cancelled = true;
    return !m_cancelled;
}

// --- PageView --------------------------------------------------------------

PageView::PageView(const PrintDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Page sizes are in twips, 1440 to the inch. A page 11906 twips wide at 96 dpi and 50 % becomes
// 11906 * 96 / 1440 * 0.5, about 397 pixels. Zoom and both sides are kept at 1 or more, so an
// empty document still gives a valid widget size.
void PageView::Show(int page, int zoom) {
    m_page = page;
    m_zoom = std::max(1, zoom);
    const double scale = logicalDpiX() / 1440.0 * m_zoom / 100.0;
    setFixedSize(std::max(1, static_cast<int>(std::lround(m_doc.PageWidth() * scale))),
                 std::max(1, static_cast<int>(std::lround(m_doc.PageHeight() * scale))));
    update();
}

void PageView::paintEvent(QPaintEvent*) {
    korvel::Guarded(this, [&] {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Zoom is applied by lowering or raising the resolution given to the document: at 96 dpi
        // and 50 % the page is painted as if for 48 dpi.
        const double dpiX = logicalDpiX() * m_zoom / 100.0;
        const double dpiY = logicalDpiY() * m_zoom / 100.0;
        m_doc.PaintPage(painter, m_page, dpiX, dpiY);
    });
}

// --- frmPrnText ------------------------------------------------------------

int StoredPrintKind() {
    // The value decides the whole course of the window: -100 means figure pages, any other value a
    // text listing. Text that Val rejects by throwing counts as 0.
    const std::string text = core::GetSettingIni("KOR", "PrnText", "PrintFlag", "");
    double v = 0;
    try {
        v = numtext::Val(text);
    } catch (const KorvelError&) {
        return 0;
    }
    // Under the default rounding mode halves go to the even number, so 2.5 gives 2 and 3.5 gives
    // 4. The finite and range tests come before the cast, because converting a value that does not
    // fit an int is undefined.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < -32768 || r > 32767) return 0;
    return static_cast<int>(r);
}

// The smaller of the two ratios wins, so both sides fit, and integer division rounds down. A
// control of 8000 by 9000 with a page of 11906 by 16838 gives 67 and 53, hence 53 %. A page
// without size gives 100 instead of a division by zero, and a tiny control still gives 1.
int frmPrnText::WholePageZoom(long controlWidth, long controlHeight, long pageWidth, long pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0) return 100;
    const long z = std::min(controlWidth * 100 / pageWidth, controlHeight * 100 / pageHeight);
    return static_cast<int>(std::max(1L, z));
}

frmPrnText::frmPrnText(QWidget* parent) : frmPrnText(core::CurrentModel.LoadCaseCount, parent) {}

frmPrnText::frmPrnText(int loadCaseCount, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("印刷"));
    setWindowIcon(frmIcon::Icon());
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSize(9);
    setFont(font);
    ChoosePdfFile = AskPdfFile;

    PrintKind = StoredPrintKind();
    if (PrintKind == -100) {
        // Read once, here, and kept: each rebuild uses this copy, and Unload deletes the file as
        // the window closes.
        Selection = ReadPrintSelection(core::WorkFolder + PrintSelectionFileName, loadCaseCount);
    }

    auto* outer = new QVBoxLayout(this);
    Frame3 = new QGroupBox(QStringLiteral("プレビュー"), this);
    outer->addWidget(Frame3, 1);
    Progress1 = new QProgressBar(this);
    Progress1->setTextVisible(false);
    Progress1->setMaximumHeight(12);
    outer->addWidget(Progress1);

    auto* row = new QHBoxLayout(Frame3);
    auto* side = new QVBoxLayout;
    row->addLayout(side);

    Frame1 = new QGroupBox(QStringLiteral("倍率設定"), Frame3);
    auto* zoomBox = new QVBoxLayout(Frame1);
    m_zoomGroup = new QButtonGroup(this);
    // The button's index is also its group id and its zoom: 0 fits the whole page, 1 to 8 stand
    // for 25 % to 200 %. ApplyZoom relies on this numbering.
    for (int k = 0; k <= 8; ++k) {
        Option1[k] = new QRadioButton(k == 0 ? QStringLiteral("全体表示") : QStringLiteral("%1%").arg(k * 25), Frame1);
        m_zoomGroup->addButton(Option1[k], k);
        zoomBox->addWidget(Option1[k]);
    }
    Option1[0]->setChecked(true);
    side->addWidget(Frame1);

    Frame2 = new QGroupBox(QStringLiteral("表示ページ"), Frame3);
    auto* pageBox = new QVBoxLayout(Frame2);
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame2);
    HScroll1->setRange(1, 1);
    Label1 = new QLabel(Frame2);
    Label1->setAlignment(Qt::AlignCenter);
    pageBox->addWidget(HScroll1);
    pageBox->addWidget(Label1);
    side->addWidget(Frame2);

    Frame5 = new QGroupBox(QStringLiteral("オプション設定"), Frame3);
    auto* optionBox = new QVBoxLayout(Frame5);
    Command2 = new QPushButton(QStringLiteral("表示属性設定"), Frame5);
    optionBox->addWidget(Command2);
    side->addWidget(Frame5);

    OK = new QPushButton(QStringLiteral("全印刷"), Frame3);
    PrintPage = new QPushButton(QStringLiteral("頁印刷"), Frame3);
    Command1 = new QPushButton(QStringLiteral("クリップボードへコピー"), Frame3);
    CmndPrnSet = new QPushButton(QStringLiteral("プリンタ設定"), Frame3);
    DxfOut = new QPushButton(QStringLiteral("ＤＸＦファイル出力"), Frame3);
    CANCEL = new QPushButton(QStringLiteral("戻る"), Frame3);
    for (QPushButton* b : {OK, PrintPage, Command1, CmndPrnSet, DxfOut, CANCEL}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
        // one and, for instance, start a print.
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch(1);

    PreviewArea = new QScrollArea(Frame3);
    PreviewArea->setAlignment(Qt::AlignCenter);
    PreviewArea->setBackgroundRole(QPalette::Dark);
    // The view keeps a reference to m_doc, not a copy. Rebuilding assigns into the same object, so
    // the view needs only a new Show to draw the new pages.
    Preview = new PageView(m_doc);
    PreviewArea->setWidget(Preview);
    row->addWidget(PreviewArea, 1);

    // Text listings never show the display attributes; figures show them
    // unless the selection file was missing.
    Frame5->setVisible(PrintKind == -100 && Selection.found);
    DxfOut->setVisible(false);
    Label1->clear();

    // idClicked comes from the user's clicks only. Checking a button from code does not raise it,
    // which is why SelectZoomOption calls ApplyZoom itself.
    connect(m_zoomGroup, &QButtonGroup::idClicked, this, [this](int) { korvel::Guarded(this, [&] { ApplyZoom(); }); });
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { korvel::Guarded(this, [&] { ShowPage(value); }); });
    connect(OK, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { PrintAll(); }); });
    connect(PrintPage, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { PrintPageShown(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { CopyPageToClipboard(); }); });
    connect(CmndPrnSet, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { PrinterSettings(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { DisplayAttributes(); }); });
    connect(DxfOut, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { SaveDxfOfPageShown(); }); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { reject(); }); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->availableSize();
        resize(s.width() * 5 / 6, s.height() * 5 / 6);
    }
}

frmPrnText::~frmPrnText() {
    // The pages of a large print run to hundreds of megabytes: they go, and
    // their memory goes back to the system, as the window goes.
    m_doc = PrintDoc{};
    ReleaseFreedMemory();
}

void frmPrnText::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    korvel::Guarded(this, [&] {
        // The pages are built on the first showing only. The flag is cleared before the build
        // because a build lets events run, and a further show event must not start a second one
        // inside it.
        if (!m_init) return;
        m_init = false;
        DxfOut->setVisible(PrintKind == -100);
        BuildPages();
    });
}

void frmPrnText::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    korvel::Guarded(this, [&] {
        // Before the first showing there are no pages to fit. Afterwards a resize matters for the
        // whole-page option, whose zoom follows the size of the viewport; the fixed percentages
        // come out the same.
        if (!m_init) ApplyZoom();
    });
}

void frmPrnText::ApplyPageSettings(PrintDoc& doc) const {
    doc.Device = core::PrinterName;
    doc.PaperSize = core::PaperName;
    doc.Orientation = core::PrintOrientation == 1 ? 0 : 1;
    doc.ColorMode = core::PrintColorMode;
}

// Called on first showing and again after a settings change; each run ends on page 1 at whole-page
// zoom. Only the figure branch sets m_progress, so a text listing is laid out without a progress
// window and cannot be cancelled.
void frmPrnText::BuildPages() {
    ui::BusyCursor busy;
    m_buildCancelled = false;
    if (PrintKind == -100) {
        PageBuildProgress progress(this, ProgressAfterMs, ProgressAnswerEveryMs);
        // While this is set, Building() is true, done() postpones closing, and the figure
        // builder's progress callback has something to report to.
        m_progress = &progress;
        // Clears the pointer on every way out, an exception included. It is declared after
        // `progress` and so destroyed before it, which means m_progress never points to a dead
        // object.
        struct Forget {
            PageBuildProgress*& progress;
            ~Forget() { progress = nullptr; }
        } forget{m_progress};
        // The wait cursor reaches the screen before the first diagram.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The old pages go before the new ones are made, so that two full sets are not held at
        // once. The page settings are applied afterwards because the fresh document does not carry
        // them.
        m_doc = PrintDoc{};
        ReleaseFreedMemory();
        ApplyPageSettings(m_doc);
        if (BuildFigurePages) {
            BuildFigurePages(m_doc, Selection);
        } else {
            m_doc.StartDoc();
            m_doc.EndDoc();
        }
        progress.Finish();
        m_buildCancelled = progress.Cancelled();
        // A build the user cancelled closes the preview, as 戻る does; a
        // close asked for meanwhile happens now that the build is over.
        if (m_buildCancelled) {
            // A stored result here means done() asked for the close and cancelled the build to get
            // it; that result is kept and the flag stays false. With キャンセル nothing is stored yet,
            // so the flag becomes true and the window closes as Rejected.
            m_closedForCancelledBuild = !m_doneAfterBuild.has_value();
            if (!m_doneAfterBuild) m_doneAfterBuild = QDialog::Rejected;
            CloseAskedForMeanwhile();
        }
    } else {
        BuildTextPages(m_doc, PrintKind, TextPageSettings::FromPrintSettings());
    }
    if (m_doc.PageCount() == 0) {
        m_doc.StartDoc();
        m_doc.EndDoc();
    }
    // This fits the page using the new document's size, so it has to follow the build.
    SelectZoomOption(0);
    // Without the blocker the range and value changes could each call ShowPage. The direct call
    // below is needed anyway, since a bar already at 1 would send no signal.
    const QSignalBlocker block(HScroll1);
    HScroll1->setRange(1, m_doc.PageCount());
    HScroll1->setValue(1);
    ShowPage(1);
}

// Runs the same BuildFigurePages as the preview, with m_dxfPage telling it which page to make. The
// result is false when the user cancelled or a failure was reported, and true when no builder is
// plugged in.
bool frmPrnText::MakePageDxf(int page) {
    if (!BuildFigurePages) return true;
    ui::BusyCursor busy;
    PageBuildProgress progress(this, ProgressAfterMs, ProgressAnswerEveryMs);
    m_progress = &progress;
    m_dxfPage = page;
    struct Forget {
        PageBuildProgress*& progress;
        int& page;
        // The page number must go back to 0 even after an exception, or the next BuildPages would
        // still be making a single DXF page.
        ~Forget() { progress = nullptr, page = 0; }
    } forget{m_progress, m_dxfPage};
    // The page is drawn again on a document of its own, the pages shown stay.
    PrintDoc doc;
    ApplyPageSettings(doc);
    // The message callback in BuildDefaultFigurePages sets this flag, in ordinary builds as well,
    // so a leftover value has to be cleared before each drawing.
    m_dxfFailed = false;
    BuildFigurePages(doc, Selection);
    progress.Finish();
    if (progress.Cancelled()) {
        // Unlike in BuildPages, a plain キャンセル leaves the preview open here; only a close that
        // done() stored takes effect.
        CloseAskedForMeanwhile();
        return false;
    }
    return !m_dxfFailed;
}

// The painters are lambdas holding references to `view`, `doc` and `results`, so they are good
// only for the run of BuildFigurePageSet below and must not be kept beyond this call.
void frmPrnText::BuildDefaultFigurePages(PrintDoc& doc, const PrintSelection& selection,
                                         const core::ResultDrawingData& results) {
    doc.StartDoc();
    PageDocumentSurface surface(doc);
    drawing::ViewFormVars view;
    view.Name = "frmPrnText";
    // The preview is the view window of its own diagrams: a model diagram
    // (kind 0) takes the preview's diagram type, never another window's. Its
    // diagrams draw the open model's records in the settings in memory.
    FigurePainters painters;
    painters.DrawTitleData = [&results](drawing::DrawSurface& s) { DrawTitleData(s, results.Model); };
    painters.DrawModelData = [&view, &results](drawing::DrawSurface& s, std::int16_t flags, int kind, int loadCase,
                                               int layout, int slot) {
        int type = kind;
        drawing::ModelDrawingData model = drawing::OpenModelDrawing(flags);
        // The model diagram of a design drawing window's print is its design view.
        if (kind == 0 && !PrintedViewOpener.empty()) model.Opener = PrintedViewOpener;
        drawing::DrawModelData(view, s, model, results.Model, type, loadCase, layout, slot);
    };
    // Adapts a painter function of this signature to the callback form, opening the model drawing
    // afresh with the flags of each call. The function pointer is captured by value because the
    // parameter ends when `bind` returns, while `view` outlives the callbacks' use here.
    const auto bind = [&view](void (*painter)(const drawing::ViewFormVars&, drawing::DrawSurface&,
                                              const drawing::ModelDrawingData&, int, int)) {
        return [&view, painter](drawing::DrawSurface& s, std::int16_t flags, int kind, int loadCase) {
            painter(view, s, drawing::OpenModelDrawing(flags), kind, loadCase);
        };
    };
    painters.DrawNodalForceData = bind(&drawing::DrawNodalForceData);
    painters.DrawElementForceData = bind(&drawing::DrawElementForceData);
    // The same adapter for painters that also need the analysis results, which it passes on by
    // reference.
    const auto bindResults = [&view, &results](void (*painter)(const drawing::ViewFormVars&, drawing::DrawSurface&,
                                                                const drawing::ModelDrawingData&,
                                                                const core::ResultDrawingData&, int, int)) {
        return [&view, &results, painter](drawing::DrawSurface& s, std::int16_t flags, int kind, int loadCase) {
            painter(view, s, drawing::OpenModelDrawing(flags), results, kind, loadCase);
        };
    };
    painters.DrawDisplacementData = bindResults(&drawing::DrawDisplacementData);
    painters.DrawNormalData = bindResults(&drawing::DrawNormalData);
    painters.DrawNormalShearData = bindResults(&drawing::DrawNormalShearData);
    painters.DrawMomentData = bindResults(&drawing::DrawMomentData);
    // False tells the build to stop. With no progress object, as when this method is called
    // outside BuildPages and MakePageDxf, the build simply runs through.
    const auto progress = [this](int diagram, int count) {
        return m_progress == nullptr || m_progress->Step(diagram, count);
    };
    BuildFigurePageSet(selection, results.Model.LoadCaseCount, painters,
                       {surface, [&doc] { doc.NewPage(); }, progress, m_dxfPage},
                       std::filesystem::path(core::WorkFolder), [this](const std::string& m) {
                           m_dxfFailed = true;
                           ui::MsgBox(m);
                       });
    doc.EndDoc();
}

void frmPrnText::SaveDxfOfPageShown() {
    DxfSaveChooser choose = [this](const DxfSaveBox& box) -> std::optional<std::string> {
        if (ChooseDxfFile) return ChooseDxfFile(this, box);
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        QStringList filters;
        for (const std::string& f : box.filters) filters << QString::fromStdString(f);
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(QString::fromStdString(box.defaultSuffix));
        dialog.setDirectory(DxfStartFolder());
        dialog.selectFile(QString::fromStdString(box.initialName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().front().toStdString();
    };
    // The page is fixed before the save box opens, so the drawing is of the page shown at the time
    // of the click, whatever the preview shows later.
    const int page = PageShown();
    SavePageDxf(page, std::filesystem::path(core::WorkFolder), choose, [](const std::string& m) { ui::MsgBox(m); },
                [this, page] { return MakePageDxf(page); });
}

// An index outside the nine buttons falls back to 0, the whole page.
void frmPrnText::SelectZoomOption(int index) {
    if (index < 0 || index > 8) index = 0;
    Option1[index]->setChecked(true);
    ApplyZoom();
}

int frmPrnText::CurrentZoom() const { return Preview->Zoom(); }

int frmPrnText::PageShown() const { return Preview->Page(); }

// Option 3 gives 75 %. For option 0 the viewport is converted from pixels to twips, the unit of
// the page size: 800 pixels at 96 dpi are 12000 twips. The resolution is kept at 1 or more so that
// the division holds. The page shown does not change.
void frmPrnText::ApplyZoom() {
    int option = 0;
    for (int k = 0; k <= 8; ++k) {
        if (Option1[k]->isChecked()) {
            option = k;
            break;
        }
    }
    int zoom = option * 25;
    if (option == 0) {
        const QSize area = PreviewArea->viewport()->size();
        const double dpiX = std::max(1, PreviewArea->logicalDpiX());
        const double dpiY = std::max(1, PreviewArea->logicalDpiY());
        zoom = WholePageZoom(static_cast<long>(area.width() * 1440.0 / dpiX),
                             static_cast<long>(area.height() * 1440.0 / dpiY),
                             static_cast<long>(m_doc.PageWidth()), static_cast<long>(m_doc.PageHeight()));
    }
    Preview->Show(Preview->Page(), zoom);
}

void frmPrnText::ShowPage(int page) {
    // The upper bound is at least 1 because std::clamp needs its bounds in order; an empty
    // document therefore shows page 1.
    page = std::clamp(page, 1, std::max(1, m_doc.PageCount()));
    Label1->setText(QString::fromStdString(FormatNumberText(page, "#####0")));
    Preview->Show(page, Preview->Zoom());
}

// Prints the pages from `from` to `to`, both numbered from 1. The list of installed printers is
// asked for at each print, and decides between the PDF file and a printer.
void frmPrnText::Print(int from, int to) {
    std::vector<std::string> installed;
    if (core::PrinterListRegistered()) installed = core::ThePrinterList().InstalledPrinters();
    // Blank names are dropped first, so a list holding nothing else counts as no printer and leads
    // to the PDF file.
    installed.erase(std::remove(installed.begin(), installed.end(), std::string{}), installed.end());
    if (installed.empty()) {
        // No printer: the pages go to a PDF file.
        if (!ChoosePdfFile) return;
        // The box starts in the documents folder, not in the program's
        // working folder.
        const std::string name = (core::ModelBaseName().empty() ? "print" : core::ModelBaseName()) + ".pdf";
        const QString suggested = QString::fromStdString((folders::DocumentsFolder() / name).string());
        const std::optional<QString> file = ChoosePdfFile(this, suggested);
        if (!file || file->isEmpty()) return;
        const PrintEnd end =
            RunPrint(QStringLiteral("頁をPDFファイルに書き出しています（%1／%2）"),
                     [&](const PrintDoc::PageProgress& progress) { return m_doc.WritePdf(*file, from, to, progress); });
        if (end == PrintEnd::Failed)
            ui::MsgBox("PDFファイルを書き込めませんでした。\n" + file->toStdString(), ui::Buttons::Ok, "印刷",
                       ui::Icon::Warning);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const bool known = std::find(installed.begin(), installed.end(), m_doc.Device) != installed.end();
    PrintDoc& doc = m_doc;
    const std::string device = doc.Device;
    // The first installed printer stands in when the document's own is not in the list. The name
    // is put back right after SetupPrinter, so the substitution lasts for this print only and the
    // document keeps its chosen device.
    if (!known) doc.Device = installed.front();
    doc.SetupPrinter(printer);
    doc.Device = device;
    RunPrint(QStringLiteral("頁を印刷しています（%1／%2）"),
             [&](const PrintDoc::PageProgress& progress) { return doc.Print(printer, from, to, progress); });
}

// Shared by the PDF and printer paths. m_progress is set for the whole run, so a close asked for
// meanwhile is stored by done() and carried out after the print, while m_doc is no longer in use.
frmPrnText::PrintEnd frmPrnText::RunPrint(const QString& label,
                                          const std::function<bool(const PrintDoc::PageProgress&)>& print) {
    ui::BusyCursor busy;
    PageBuildProgress progress(this, ProgressAfterMs, ProgressAnswerEveryMs, label);
    m_progress = &progress;
    struct Forget {
        PageBuildProgress*& progress;
        ~Forget() { progress = nullptr; }
    } forget{m_progress};
    const bool printed = print([&progress](int page, int count) { return progress.Step(page, count); });
    progress.Finish();
    CloseAskedForMeanwhile();
    // A cancel outranks the print's own answer, so Print shows no write error for a stop the user
    // asked for.
    if (progress.Cancelled()) return PrintEnd::Cancelled;
    return printed ? PrintEnd::Printed : PrintEnd::Failed;
}

void frmPrnText::CloseAskedForMeanwhile() {
    if (!m_doneAfterBuild) return;
    // Copied and cleared first, so one request closes the window once. The close itself waits for
    // the event loop because the callers still have m_progress set at this point: calling done()
    // directly would only store the request again. With `this` as context, the timer does nothing
    // if the window is destroyed first.
    const int result = *m_doneAfterBuild;
    m_doneAfterBuild.reset();
    QTimer::singleShot(0, this, [this, result] { korvel::Guarded(this, [&] { done(result); }); });
}

void frmPrnText::PrintAll() { Print(1, m_doc.PageCount()); }

void frmPrnText::PrintPageShown() { Print(PageShown(), PageShown()); }

QImage frmPrnText::PageImage(int page) const { return m_doc.PageImage(page, ClipboardDpi); }

void frmPrnText::CopyPageToClipboard() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(PageImage(PageShown()));
}

void frmPrnText::PrinterSettings() {
    if (PrinterSettingsDialog) PrinterSettingsDialog(PrintKind);
    // Rebuilding is what brings new settings to the pages, as they are read only when a build
    // starts.
    BuildPages();
}

void frmPrnText::DisplayAttributes() {
    if (!Frame5->isVisible()) return;
    bool ok = false;
    if (Selection.DiagramKind == 1) core::SaveSettingIni("属性設定", "入力", "DiagramType", "1");
    if (DisplayOptionDialog) ok = DisplayOptionDialog(Selection.DiagramKind);
    // The pages are made again only when the dialog was confirmed; with no dialog plugged in, `ok`
    // stays false and nothing is rebuilt.
    if (ok) BuildPages();
}

// 戻る, Escape and the close box all end here through reject(). Unload runs before the base call, so
// OnClosed has been called by the time exec() returns to the opener.
void frmPrnText::done(int result) {
    if (m_progress != nullptr) {
        // Not in the middle of a build (nor of showing the window): the
        // build stops at its next step and the window closes after it.
        m_doneAfterBuild = result;
        m_progress->Cancel();
        return;
    }
    Unload();
    QDialog::done(result);
}

void frmPrnText::Unload() {
    // done() may be called more than once; the cleanup and OnClosed happen the first time only.
    if (m_unloaded) return;
    m_unloaded = true;
    std::error_code ec;
    const std::filesystem::path selection = core::WorkFolder + PrintSelectionFileName;
    // With an empty WorkFolder the path would be relative to the process's working folder, so
    // nothing is removed then. The error_code forms let the window close even when the file cannot
    // be deleted.
    if (!core::WorkFolder.empty() && std::filesystem::exists(selection, ec)) std::filesystem::remove(selection, ec);
    // An exception from the settings store stops here, so that OnClosed is still called and the
    // window still closes.
    try {
        core::DeleteSettingIni("KOR", "PrnText", "");
    } catch (...) {
    }
    if (OnClosed) OnClosed();
}

}  // namespace korvel::output

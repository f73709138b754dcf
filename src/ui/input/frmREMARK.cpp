// The input-explanation window: placement, layout, paging and the frame of
// the explanation pages.
#include "ui/input/frmREMARK.h"

#include <optional>

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

#include "core/forms/form_placement.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "platform/qt/guarded.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_form_host.h"
#include "ui/input/remark_texts.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::PrintSurface;
using korvel::platform::QtPrintSurface;

namespace {

constexpr double ScrollBarTwips = 255;
constexpr double ButtonWidthTwips = 1215;
constexpr double ButtonHeightTwips = 375;
constexpr double MinimumHeightTwips = 2000;

// Picture1: shows the surface's retained image.
class SurfaceView : public QWidget {
public:
    SurfaceView(PrintSurface& surface, QWidget* parent) : QWidget(parent), m_surface(surface)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        korvel::Guarded(this, [&] {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            if (auto* image = dynamic_cast<QtPrintSurface*>(&m_surface); image != nullptr && !image->Image().isNull())
                painter.drawImage(0, 0, image->Image());
        });
    }

private:
    PrintSurface& m_surface;
};

// The page count of a text extent on a surface extent: one page while the
// text fits (a surface of no extent counts as one page).
int PageCount(double text, double surface)
{
    if (!(surface > 0) || !(text > surface)) return 1;
    const double pages = std::floor(text / surface) + 1;
    return pages > 30000 ? 30000 : static_cast<int>(pages);
}

}  // namespace

frmREMARK::frmREMARK(std::unique_ptr<PrintSurface> surface, QWidget* parent) : QWidget(parent)
{
    setObjectName("frmREMARK");
    setWindowTitle(QStringLiteral("入力説明"));
    setFont(ui::InputFormFont());
    m_surface = surface ? std::move(surface)
                        : std::make_unique<QtPrintSurface>(font(), logicalDpiX(), logicalDpiY());
    const ui::Twips tw(*this);
    Picture1 = new SurfaceView(*m_surface, this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(0, 0, tw.X(4455), tw.Y(3015));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName("HScroll1");
    HScroll1->setGeometry(0, tw.Y(3000), tw.X(4455), tw.Y(ScrollBarTwips));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    VScroll1->setGeometry(tw.X(4440), 0, tw.X(ScrollBarTwips), tw.Y(3015));
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setRange(1, 1);
        bar->setValue(1);
    }
    Command1 = new QPushButton(QStringLiteral("閉じる"), this);
    Command1->setObjectName("Command1");
    Command1->resize(tw.X(ButtonWidthTwips), tw.Y(ButtonHeightTwips));

    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { korvel::Guarded(this, [&] { HScroll1_Change(); }); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { korvel::Guarded(this, [&] { VScroll1_Change(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { Command1_Click(); }); });

    korvel::Guarded(this, [&] { Form_Load(); });
}

frmREMARK::~frmREMARK()
{
    // A window deleted without a close (the main window's own end) unloads too.
    korvel::Guarded(nullptr, [&] { Form_Unload(); });
}

void frmREMARK::Form_Load()
{
    const ui::Twips tw(*this);
    resize(tw.X(InitialWidth), tw.Y(InitialHeight));
    core::RegisterRemarkWindow(this);
    if (ui::InputFormHostRegistered()) ui::TheInputFormHost().RemarkWindowLoaded(true);
}

void frmREMARK::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    korvel::Guarded(this, [&] { Form_FirstShow(); });
}

// The window stands 7000 × 7000 twips at the top of the main window's client
// area, against its right edge.
void frmREMARK::Form_FirstShow()
{
    const ui::Twips tw(*this);
    QWidget& frame = core::FormFrame(*this);
    frame.resize(tw.X(InitialWidth), tw.Y(InitialHeight));
    PlaceAtRightEdge();
    // The main window's area may settle its frame only after this show.
    QTimer::singleShot(0, this, [this] { korvel::Guarded(this, [&] { PlaceAtRightEdge(); }); });
}

void frmREMARK::PlaceAtRightEdge()
{
    QWidget& frame = core::FormFrame(*this);
    int areaWidth = 0;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr)
        areaWidth = sub->mdiArea()->viewport()->width();
    else if (frame.parentWidget() != nullptr)
        areaWidth = frame.parentWidget()->width();
    if (areaWidth > 0) frame.move(std::max(areaWidth - frame.width(), 0), 0);
}

// --- Layout --------------------------------------------------------------------------

void frmREMARK::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    korvel::Guarded(this, [&] { Form_Resize(); });
}

void frmREMARK::Form_Resize()
{
    if (m_resizing) return;
    const ui::Twips tw(*this);
    QWidget& frame = core::FormFrame(*this);
    if (frame.isMinimized()) return;
    // No lower height than 2000 twips; any width.
    if (frame.height() * tw.PerPixelY() < MinimumHeightTwips) {
        m_resizing = true;
        frame.resize(frame.width(), tw.Y(MinimumHeightTwips));
        m_resizing = false;
    }
    const double innerWidth = width() * tw.PerPixelX();
    const double innerHeight = height() * tw.PerPixelY();
    const int buttonLeft = tw.X(innerWidth - 50 - ButtonWidthTwips);
    const int buttonTop = tw.Y(innerHeight - 50 - ButtonHeightTwips);
    Command1->move(buttonLeft, buttonTop);
    HScroll1->setGeometry(0, buttonTop - tw.Y(50) - HScroll1->height(), width(), HScroll1->height());
    VScroll1->move(width() - VScroll1->width(), 0);

    m_visibleWidth = std::max(innerWidth - VScroll1->width() * tw.PerPixelX(), 0.0);
    m_visibleHeight =
        std::max(innerHeight - 100 - Command1->height() * tw.PerPixelY() - HScroll1->height() * tw.PerPixelY(), 0.0);
    PlacePicture(0, 0, m_visibleWidth, m_visibleHeight);
    VScroll1->resize(VScroll1->width(), Picture1->height());
    WriteRemark();
}

void frmREMARK::PlacePicture(double left, double top, double width, double height)
{
    const ui::Twips tw(*this);
    m_pictureLeft = left;
    m_pictureTop = top;
    if (m_surface->Width() != width || m_surface->Height() != height) m_surface->Resize(width, height);
    Picture1->setGeometry(tw.X(left), tw.Y(top), tw.X(width), tw.Y(height));
    Picture1->lower();
    Picture1->update();
}

// --- The explanation ------------------------------------------------------------------

std::string frmREMARK::Caption() const { return windowTitle().toStdString(); }

void frmREMARK::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void frmREMARK::ClearPicture()
{
    m_surface->Clear();
    Picture1->update();
}

std::string frmREMARK::ActiveFormName() const
{
    core::InputForm* form = core::ActiveInputForm();
    return form != nullptr ? form->Name() : std::string("MDIFrmMain");
}

void frmREMARK::DrawPage()
{
    const std::string name = ActiveFormName();
    if (name == "InpELOD") {
        const ui::RemarkPage page = ui::WriteMemberLoadRemark(*m_surface);
        SetCaption(page.caption);
        RemarkText = page.text;
    } else if (!RemarkText.empty()) {
        m_surface->Print(RemarkText);
    }
    Picture1->update();
}

void frmREMARK::WriteRemark()
{
    const std::string name = ActiveFormName();
    const auto page = name == "InpELOD" ? std::nullopt
                                        : ui::PlainRemarkPage(name, core::CurrentModel.AnalysisType,
                                                              core::CurrentModel.InputUnits);
    // A form without a page of its own leaves the explanation shown (its
    // caption and its text) as it is.
    if (name != "InpELOD" && !page) return;
    // A new explanation starts on page 1, measured against one page.
    PlacePicture(0, 0, m_visibleWidth, m_visibleHeight);
    m_surface->Clear();
    RemarkText.clear();
    if (name == "InpELOD") {
        DrawPage();
    } else {
        SetCaption(page->caption);
        RemarkText = page->text;
        m_surface->Print(RemarkText);
    }
    Picture1->update();

    AdjustingScroll = true;
    HScroll1->setRange(1, PageCount(m_surface->TextWidth(RemarkText), m_surface->Width()));
    AdjustingScroll = false;
    HScroll1->setValue(1);

    AdjustingScroll = true;
    VScroll1->setRange(1, PageCount(m_surface->TextHeight(RemarkText), m_surface->Height()));
    AdjustingScroll = false;
    VScroll1->setValue(1);
}

// Page p shows the band from (p - 1) × W to p × W: the surface grows to p
// pages and its first p - 1 pages lie left of (above) the window.
void frmREMARK::HScroll1_Change()
{
    if (AdjustingScroll) return;
    const int p = HScroll1->value();
    PlacePicture(m_visibleWidth * (1 - p), m_pictureTop, m_visibleWidth * p, m_surface->Height());
    m_surface->Clear();
    DrawPage();
}

void frmREMARK::VScroll1_Change()
{
    if (AdjustingScroll) return;
    const int p = VScroll1->value();
    PlacePicture(m_pictureLeft, m_visibleHeight * (1 - p), m_surface->Width(), m_visibleHeight * p);
    m_surface->Clear();
    DrawPage();
}

// --- Closing -----------------------------------------------------------------------------

void frmREMARK::Command1_Click() { core::FormFrame(*this).close(); }

void frmREMARK::closeEvent(QCloseEvent* event)
{
    event->accept();
    korvel::Guarded(this, [&] { Form_Unload(); });
}

void frmREMARK::Form_Unload()
{
    if (m_unloaded) return;
    m_unloaded = true;
    if (core::LoadedRemarkWindow() == this) core::RegisterRemarkWindow(nullptr);
    if (ui::InputFormHostRegistered()) ui::TheInputFormHost().RemarkWindowLoaded(false);
}

// The drawing window: its controls, its form events, its redraw, the toolbar,
// and the pan and zoom of its drawing area.
#include "ui/drawing_window/Model.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "core/forms/form_keys.h"
#include "core/forms/form_placement.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/load_painters.h"
#include "drawing/model_diagram.h"
#include "drawing/nodal_loads.h"
#include "drawing/qt/qt_draw_surface.h"
#include "output/print_selection.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "ui/display/display_dialogs.h"
#include "ui/drawing_window/model_data.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/drawing_window/view_loaders.h"
#include "ui/main/main_windows.h"
#include "ui/main/print_preview.h"
#include "ui/input/work_area.h"

namespace korvel::ui::drawing_window {

namespace {

constexpr double kTwipsPerPixel = 15;  // 96 dots per inch
constexpr const char* kFullWidthBlank = "　";

QString Q(const std::string& s) { return QString::fromStdString(s); }
bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
std::string TipOf(const QAction* a) { return a ? a->toolTip().toStdString() : std::string(); }

// The button images: the tool's first character in a small frame.
QIcon ButtonImage(const QString& glyph, const QColor& colour)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 3, 3);
    QFont font = QApplication::font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The drawing area's pointer: a thin cross with an open centre.
QCursor WallPointer()
{
    QPixmap pixmap(21, 21);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(10, 0, 10, 7), p.drawLine(10, 13, 10, 20), p.drawLine(0, 10, 7, 10), p.drawLine(13, 10, 20, 10);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(10, 0, 10, 7), p.drawLine(10, 13, 10, 20), p.drawLine(0, 10, 7, 10), p.drawLine(13, 10, 20, 10);
    p.end();
    return QCursor(pixmap, 10, 10);
}

// The screen picture: a Qt surface of the drawing area's size.
void ScreenSurface(std::unique_ptr<drawing::DrawSurface>& surface, double widthTwips, double heightTwips)
{
    surface = std::make_unique<drawing::QtDrawSurface>(std::max(widthTwips, kTwipsPerPixel),
                                                       std::max(heightTwips, kTwipsPerPixel), 96, "ModelWall");
}

// A reload failed and no redraw has completed since: the pending flags stay
// and every window ignores the mouse until a redraw completes.
bool ReloadFailed = false;

// The redraw the other windows leave pending for the drawing windows (an
// input form saved its data, a design list was recalculated, a model was
// opened): the next pass of a window does it.
std::int16_t PendingRedraw() { return core::DrawFlags; }

}  // namespace

ModelDialogs& Dialogs()
{
    static ModelDialogs dialogs{ShowDispOption, ShowDispOptionAna, ShowDispOptionDesgn, ShowSetLimit1, [] {
                                    if (PrintWindowsRegistered()) ThePrintWindows().ShowPrintPreview();
                                    else ShowPrintPreviewWindow();
                                }};
    return dialogs;
}

// --- Construction --------------------------------------------------------------

Model::Model(ModelWindows* windows, SurfaceSizer sizer, QWidget* parent)
    : QWidget(parent), m_windows(windows), m_sizer(std::move(sizer))
{
    setObjectName("Model");
    setWindowTitle(Q(InputModelCaption));
    View.Name = "Model";
    if (!m_sizer) m_sizer = ScreenSurface;
    resize(640, 480);
    BuildControls();
}

Model::~Model()
{
    if (m_windows != nullptr) m_windows->Remove(this);
}

void Model::BuildControls()
{
    Toolbar = new QToolBar(this);
    Toolbar->setOrientation(Qt::Vertical);
    Toolbar->setIconSize(QSize(24, 24));
    Toolbar->setMovable(false);
    struct ButtonDef {
        const char* tip;
        const char* glyph;
        QColor colour;
        bool mode;
    };
    const ButtonDef defs[] = {
        {"移動", "移", QColor(0, 90, 170), true},       {"拡大", "拡", QColor(0, 130, 60), true},
        {"縮小", "縮", QColor(0, 130, 60), true},       {nullptr, nullptr, {}, false},
        {"全表示", "全", QColor(60, 60, 60), false},    {"再描画", "再", QColor(60, 60, 60), false},
        {nullptr, nullptr, {}, false},                  {"表示属性設定", "属", QColor(150, 70, 0), false},
        {"表示範囲設定", "範", QColor(150, 70, 0), false}, {nullptr, nullptr, {}, false},
        {"定義情報", "定", QColor(130, 0, 130), true},  {"マウス入力", "マ", QColor(130, 0, 130), true},
        {nullptr, nullptr, {}, false},                  {"印刷", "印", QColor(60, 60, 60), false},
    };
    for (const ButtonDef& s : defs) {
        if (s.tip == nullptr) {
            Toolbar->addSeparator();
            continue;
        }
        QAction* a = Toolbar->addAction(ButtonImage(QString::fromUtf8(s.glyph), s.colour), QString::fromUtf8(s.tip));
        a->setToolTip(QString::fromUtf8(s.tip));
        a->setCheckable(s.mode);
        Buttons.push_back(a);
        connect(a, &QAction::triggered, this, [this, a] {
            Guarded(this, [&] {
                if (a->isCheckable()) ModeButtonTriggered(a);
                else Toolbar_ButtonClick(a);
            });
        });
    }

    ModelBase = new QWidget(this);
    Wall = new ModelWall(*this, ModelBase);
    Wall->setObjectName("ModelWall");
    ModelMove = new QLabel(ModelBase);
    ModelMove->setObjectName("ModelMove");
    ModelMove->setAutoFillBackground(true);
    // The snapshot only follows the pointer: the presses stay the drawing
    // area's.
    ModelMove->setAttribute(Qt::WA_TransparentForMouseEvents);
    ModelMove->hide();
    PopupBase = new QWidget(ModelBase);
    PopupBase->setObjectName("PopupBase");
    PopupBase->setAutoFillBackground(true);
    const char* popupCaptions[] = {"節点情報", "要素情報"};
    int width = 0, top = 2;
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(popupCaptions[i]), PopupBase);
        b->setObjectName(QString("PopupCmnd%1").arg(i));
        b->adjustSize();
        width = std::max(width, b->width() + 16);
        PopupCmnd[static_cast<std::size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { Guarded(this, [&] { PopupCmnd_Click(i); }); });
    }
    for (QPushButton* b : PopupCmnd) {
        b->setGeometry(2, top, width, b->height());
        top += b->height();
    }
    PopupBase->resize(width + 4, top + 2);
    PopupBase->hide();
}

QAction* Model::ButtonOf(const std::string& word) const
{
    for (QAction* a : Buttons)
        if (Has(TipOf(a), word.c_str())) return a;
    return nullptr;
}

void Model::PressButton(const std::string& word)
{
    QAction* a = ButtonOf(word);
    if (a == nullptr) return;
    if (a->isCheckable()) {
        a->setChecked(true);
        ModeButtonTriggered(a);
    } else {
        Toolbar_ButtonClick(a);
    }
}

std::string Model::Caption() const { return windowTitle().toStdString(); }
void Model::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

drawing::DrawSurface& Model::Surface()
{
    if (!m_surface) SizeSurface();
    return *m_surface;
}

double Model::TwipsPerPixel()
{
    const double t = Surface().TwipsPerPixelX();
    return t > 0 ? t : kTwipsPerPixel;
}

double Model::SurfaceWidth() { return Surface().ScaleWidth(); }
double Model::SurfaceHeight() { return Surface().ScaleHeight(); }

void Model::SizeSurface()
{
    const double w = std::max(Wall->width(), 0) * kTwipsPerPixel;
    const double h = std::max(Wall->height(), 0) * kTwipsPerPixel;
    m_sizer(m_surface, w, h);
}

void Model::ShowPicture()
{
    if (auto* screen = dynamic_cast<drawing::QtDrawSurface*>(m_surface.get())) m_picture = screen->Image().copy();
    Wall->update();
}


// --- Form events ------------------------------------------------------------------

void Model::Form_Load(QWidget* mainWindow, QWidget* innerArea)
{
    setWindowIcon(frmIcon::Icon());
    Tag = "Init";

    QWidget& frame = core::FormFrame(*this);
    QSize inner = innerArea ? innerArea->size() : QSize(1024, 768);
    if (!innerArea && QApplication::primaryScreen()) inner = QApplication::primaryScreen()->availableSize();
    const double innerW = inner.width() * kTwipsPerPixel;
    const double innerH = inner.height() * kTwipsPerPixel;
    if (DiagramType == 0 || DiagramType == 1 || DiagramType == 2 || DiagramType == 5) {
        // A window of this caption that was open before opens where it was
        // left (inside the area); a new one takes the next cascade place.
        m_placeName = "Model " + Caption();
        if (const std::optional<QPoint> kept = LastWorkAreaPlace(m_placeName)) {
            frame.move(std::max(std::min(kept->x(), inner.width() - frame.width()), 0),
                       std::max(std::min(kept->y(), inner.height() - frame.height()), 0));
        } else {
            core::InputFormOffsetX += 100;
            core::InputFormOffsetY += 250;
            if (core::InputFormOffsetX + frame.width() * kTwipsPerPixel >= innerW) core::InputFormOffsetX = 0;
            if (core::InputFormOffsetY + frame.height() * kTwipsPerPixel >= innerH) core::InputFormOffsetY = 0;
            frame.move(static_cast<int>(core::InputFormOffsetX / kTwipsPerPixel),
                       static_cast<int>(core::InputFormOffsetY / kTwipsPerPixel));
        }
    } else {
        const int left = static_cast<int>(0.6 * inner.width());
        const int top = static_cast<int>(0.5 * inner.height());
        frame.setGeometry(left, top, inner.width() - left, inner.height() - top);
        core::RestoreFormPlacement(*this, "MDIFrmMain", true, mainWindow);
    }

    Wall->setCursor(WallPointer());
    ButtonOf("定義")->setVisible(true);
    QAction* mouse = ButtonOf("マウス");
    mouse->setVisible(true);
    mouse->setEnabled(false);
    SelectStartX.reset();
    SelectStartY.reset();
    DefinitionPickKind = 1;
    Form_Resize();
    drawing::ReadModelDisplaySettings();
    drawing::ReadResultDisplaySettings();
}

void Model::RememberPlace()
{
    if (!m_placeName.empty()) RememberWorkAreaPlace(m_placeName, core::FormFrame(*this));
}

void Model::Form_Activate()
{
    if (m_activating) return;
    if (m_windows != nullptr && m_windows->Ending()) return;
    m_activating = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_activating};
    // No pending window messages are handled here: a window is activated by
    // the press of a click on it, and that click's release, already waiting,
    // must come after the press, not inside it.
    DrawModel();
    if (Tag == "Init") PressButton("移動");
    Tag.clear();
    update();
    RubberBandState = 0;
}

void Model::Form_Deactivate()
{
    if (PopupBase->isVisible()) PopupBase->hide();
}

void Model::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A window on its own (not in the main window's area) follows its own
    // activation; the area reports its windows' activations.
    if (event->type() != QEvent::ActivationChange || parentWidget() != nullptr) return;
    Guarded(this, [&] {
        if (isActiveWindow()) Form_Activate();
        else Form_Deactivate();
    });
}

void Model::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Guarded(this, [&] { Form_Resize(); });
}

void Model::Form_Resize()
{
    if (isMinimized() || core::FormFrame(*this).isMinimized()) return;
    const int toolbarWidth = Toolbar->sizeHint().width();
    Toolbar->setGeometry(0, 0, toolbarWidth, std::max(height(), 0));
    ModelBase->setGeometry(toolbarWidth + 1, 0, std::max(width() - toolbarWidth - 1, 0), std::max(height(), 0));
    Wall->setGeometry(0, 0, ModelBase->width(), ModelBase->height());
    SizeSurface();
    // The scale and the top-left model point stay.
    View.Vxmax = View.Vxmin + View.Vvkei * SurfaceWidth();
    View.Vymin = View.Vymax - View.Vvkei * SurfaceHeight();
}

void Model::keyPressEvent(QKeyEvent* event)
{
    Guarded(this, [&] {
        std::int16_t key = event->key() == Qt::Key_Escape ? 27 : 0;
        std::int16_t shift = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
        if (key != 0) core::HandleShiftEscKey(this, key, shift);
    });
    QWidget::keyPressEvent(event);
}

// --- Redraw ---------------------------------------------------------------------

void Model::DrawModel(int readFlag) { Redraw(PendingRedraw(), readFlag); }

bool Model::Redraw(std::int16_t flags, int readFlag)
{
    drawing::DrawSurface& surface = Surface();
    const bool wasDrawing = m_drawing;
    m_drawing = true;
    struct EndDrawing {
        bool& flag;
        bool previous;
        ~EndDrawing() { flag = previous; }
    } endDrawing{m_drawing, wasDrawing};
    // While the pass runs the request stays pending, and after a reload that
    // failed: every window ignores the mouse until a redraw completes.
    core::DrawFlags = flags;
    if (flags & 1) {
        surface.Clear();
        m_picture = QImage();
        Wall->update();
        bool loaded = true;
        const bool ran = Guarded(this, [&] {
            if (OpenerName == "DesListS") loaded = LoadDesignRatios(0);
            else if (OpenerName == "DesListRC") loaded = LoadDesignRatios(1);
            else if (OpenerName == "frmInputMenu" || OpenerName == "MDIFrmMain") loaded = ReadModelForView(readFlag);
        });
        if (!ran || !loaded) {
            ReloadFailed = true;
            return false;
        }
    }
    View.DiagramType = DiagramType;
    View.LoadCase = LoadCase;
    // A window that has never been fitted (it opened on a model without
    // nodes, or its first draw came with a redraw only) has no scale yet:
    // it is fitted now, whatever the flags ask, so that nothing is divided
    // by a scale of 0.
    if ((flags & 8) && !(View.Vvkei > 0 && std::isfinite(View.Vvkei))) {
        flags = static_cast<std::int16_t>(flags | 4);
        core::DrawFlags = flags;
    }
    if (flags != 0) {
        int diagramType = DiagramType;
        // The window draws the open model and its loads in the settings in
        // memory, in its own view (by its opener), whatever opened or was
        // activated since.
        const drawing::ModelDrawingData model{core::OpenModelView, drawing::DisplayInMemory, OpenerName, flags};
        drawing::DrawModelData(View, surface, model, core::ModelUnitsOf(core::CurrentModel), diagramType, LoadCase, 0, 0);
        if (DiagramType == 1 && (model.Flags & 8) && model.View.NodeCount > 0) {
            drawing::DrawNodalForceData(View, surface, model, DiagramType, LoadCase);
            drawing::DrawElementForceData(View, surface, model, DiagramType, LoadCase);
        }
        ShowPicture();
    }
    core::DrawFlags = 0;
    ReloadFailed = false;
    return true;
}

// --- Toolbar ----------------------------------------------------------------------

void Model::ModeButtonTriggered(QAction* button)
{
    // A pressed mode button stays pressed when it is clicked again; the
    // other buttons of its group are released.
    button->setChecked(true);
    const std::string tip = TipOf(button);
    const bool groupA = Has(tip, "移動") || Has(tip, "拡大") || Has(tip, "縮小");
    for (QAction* a : Buttons) {
        if (a == button || !a->isCheckable()) continue;
        const std::string t = TipOf(a);
        const bool inA = Has(t, "移動") || Has(t, "拡大") || Has(t, "縮小");
        if (inA == groupA) a->setChecked(false);
    }
    Toolbar_ButtonClick(button);
}

void Model::Toolbar_ButtonClick(QAction* button)
{
    if (PopupBase->isVisible()) PopupBase->hide();
    Toolbar->update();
    const std::string tip = TipOf(button);
    int mode = 0;
    if (Has(tip, "移動")) mode = 1;
    else if (Has(tip, "拡大")) mode = 2;
    else if (Has(tip, "縮小")) mode = 3;
    else if (Has(tip, "定義")) mode = 4;
    else if (Has(tip, "マウス")) mode = 5;

    if (mode >= 1 && mode <= 5) {
        const bool releaseB = mode <= 3;
        for (QAction* a : Buttons) {
            if (!a->isChecked()) continue;
            const std::string t = TipOf(a);
            const bool inB = Has(t, "定義") || Has(t, "マウス");
            const bool inA = Has(t, "移動") || Has(t, "拡大") || Has(t, "縮小");
            // Released without handling pending window messages: a mode is
            // also chosen from inside a press (an input form's cell taking
            // the focus registers the mouse input), whose release must wait.
            if ((releaseB && inB) || (!releaseB && inA)) a->setChecked(false);
        }
    } else {
        ButtonClick(tip);
        const std::string caption = Caption();
        if ((Has(tip, "範囲設定") || Has(tip, "属性")) &&
            (Has(caption, "架構図 荷重ケース") || Has(caption, InputModelCaption)) && m_windows != nullptr) {
            // The family: every other load-case and input model window.
            const std::vector<Model*> family = m_windows->Windows();
            for (Model* other : family) {
                if (other == this) continue;
                const std::string c = other->Caption();
                if (c == caption || !(Has(c, "架構図 荷重ケース") || Has(c, InputModelCaption))) continue;
                other->ButtonClick("再描画");
            }
        }
    }
    UpdateDefinitionCaption();
}

void Model::ButtonClick(const std::string& toolTipText)
{
    if (Has(toolTipText, "全")) {
        Redraw(12);
    } else if (Has(toolTipText, "再描画")) {
        Redraw(static_cast<std::int16_t>(PendingRedraw() | 8));
    } else if (Has(toolTipText, "属性設定")) {
        ShowDisplayAttributes();
    } else if (Has(toolTipText, "範囲設定")) {
        if (Dialogs().SetLimit1(this)) Redraw(static_cast<std::int16_t>(PendingRedraw() | 8));
    } else if (Has(toolTipText, "印刷")) {
        PrintPicture();
    }
}

// The display-option dialog that fits this window: the design ratios of a
// steel member list have their own; the model dialog lays itself out by the
// diagram type it reads from the settings.
void Model::ShowDisplayAttributes()
{
    bool ok = false;
    if (OpenerName == "DesListS") {
        ok = Dialogs().DispOptionDesgn(this);
    } else if (OpenerName == "DesListRC" || DiagramType == 0 || DiagramType == 1) {
        const int diagramType = OpenerName == "DesListRC" ? 0 : DiagramType;
        core::SaveSettingIni("属性設定", "入力", "DiagramType", numtext::ShortForm(diagramType));
        struct Forget {
            ~Forget() { core::DeleteSettingIni("属性設定"); }
        } forget;
        ok = Dialogs().DispOption(this);
    } else {
        ok = Dialogs().DispOptionAna(this);
    }
    if (ok) Redraw(static_cast<std::int16_t>(PendingRedraw() | 8));
}

// The preview prints the figure of this window: a load-case window selects
// its own case; any other picture prints the model diagram alone, a design
// window's as its design view (its ratios read again first, as shown).
void Model::PrintPicture()
{
    const bool design = OpenerName == "DesListS" || OpenerName == "DesListRC";
    // The ratios that could not be read have been shown already.
    if (design && !Redraw(static_cast<std::int16_t>(PendingRedraw() | 9))) return;
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "-100");
    // A selection that cannot be written raises its message: no preview.
    if (DiagramType == 1) output::WriteViewPrintSelection(core::WorkFolder, DiagramType, LoadCase);
    struct PrintedView {
        explicit PrintedView(const std::string& opener) { output::PrintedViewOpener = opener; }
        ~PrintedView() { output::PrintedViewOpener.clear(); }
    } printedView(design ? OpenerName : std::string());
    Dialogs().PrintPreview();
    Redraw(8);
}

void Model::UpdateDefinitionCaption()
{
    std::string caption = Caption();
    const std::size_t blank = caption.find(kFullWidthBlank);
    if (blank != std::string::npos) caption.resize(blank);
    QAction* definition = ButtonOf("定義");
    if (definition == nullptr || definition->isChecked()) {
        caption += "　〔";
        if (DefinitionPickKind == 1) caption += "節点情報";
        else if (DefinitionPickKind == 2) caption += "要素情報";
        caption += "〕";
    }
    SetCaption(caption);
}

void Model::PopupCmnd_Click(int index)
{
    PopupBase->hide();
    DefinitionPickKind = index + 1;
    UpdateDefinitionCaption();
}

// --- Pan and zoom -------------------------------------------------------------------

bool Model::ViewUsable()
{
    return View.Vvkei != 0 && SurfaceWidth() > 0 && SurfaceHeight() > 0 && std::isfinite(View.Vvkei);
}

void Model::ZoomTo(double cx, double cy, double scale)
{
    const double w = SurfaceWidth(), h = SurfaceHeight();
    View.Vvkei = scale;
    View.Vxmin = cx - w * scale / 2;
    View.Vxmax = cx + w * scale / 2;
    View.Vymin = cy - h * scale / 2;
    View.Vymax = cy + h * scale / 2;
    Redraw(static_cast<std::int16_t>(PendingRedraw() | 8));
}

// A press acts on the picture as it stands: a redraw left pending (an input
// form saved its data since) is done first, so that one press does one
// thing. While a redraw runs, and after a reload that failed, the mouse is
// ignored.
bool Model::MouseReady()
{
    if (PendingRedraw() == 0) return true;
    if (m_drawing || ReloadFailed) return false;
    return Redraw(PendingRedraw());
}

void Model::ModelWall_MouseDown(int button, int /*shift*/, double x, double y)
{
    if (!MouseReady()) return;
    if (PopupBase->isVisible()) PopupBase->hide();
    auto pressed = [&](const char* word) {
        QAction* a = ButtonOf(word);
        return a != nullptr && a->isChecked();
    };
    if (button & 1) {
        if (pressed("移動")) {
            if (!ViewUsable()) return;
            PanLastX = x, PanLastY = y;
            ModelMove->setGeometry(Wall->geometry());
            QPixmap snapshot(Wall->size());
            snapshot.fill(Qt::white);
            Wall->render(&snapshot);
            ModelMove->setPixmap(snapshot);
            ModelMove->raise();
            ModelMove->show();
            Surface().Clear();
            m_picture = QImage();
            Wall->update();
        } else if (pressed("拡大")) {
            if (!ViewUsable()) return;
            RubberStartX = RubberEndX = x;
            RubberStartY = RubberEndY = y;
            RubberBandState = 1;
            Wall->update();
        } else if (pressed("縮小")) {
            if (!ViewUsable()) return;
            const double cx = View.Vxmin + View.Vvkei * x;
            const double cy = View.Vymax - View.Vvkei * y;
            const double s = std::max(1.5 * (View.Vxmax - View.Vxmin) / SurfaceWidth(),
                                      1.5 * (View.Vymax - View.Vymin) / SurfaceHeight());
            if (!(s > 0) || !std::isfinite(s)) return;
            ZoomTo(cx, cy, s);
        } else if (pressed("定義")) {
            ModelData::PickNearestItem(*this, x, y, DefinitionPickKind);
        } else if (pressed("マウス")) {
            m_selectArmed = false;
            if (MouseInputFormOpen()) {
                drawing::PickFromDesignList = 0;
                SelectStartX = x, SelectStartY = y;
                m_selectArmed = true;
            }
        }
    } else if (button & 2) {
        if (pressed("マウス")) {
            // A right pick opens the conditions of a member list's member.
            m_selectArmed = false;
            if (MouseInputFormOpen()) {
                const core::InputForm* active = core::ActiveInputForm();
                const std::string name = active != nullptr ? active->Name() : std::string();
                if (name == "DesListS" || name == "DesListRC") {
                    drawing::PickFromDesignList = 1;
                    SelectStartX = x, SelectStartY = y;
                    m_selectArmed = true;
                }
            }
        }
        if (pressed("定義")) {
            const int px = static_cast<int>(x / TwipsPerPixel()), py = static_cast<int>(y / TwipsPerPixel());
            int left = px, top = py;
            if (left + PopupBase->width() > Wall->width()) left = Wall->width() - PopupBase->width();
            if (top + PopupBase->height() > Wall->height()) top = Wall->height() - PopupBase->height();
            PopupBase->move(std::max(left, 0), std::max(top, 0));
            PopupBase->raise();
            PopupBase->show();
        }
    }
}

void Model::ModelWall_MouseMove(int /*button*/, int /*shift*/, double x, double y)
{
    if (PendingRedraw() != 0) return;
    if (RubberBandState == 1) {
        RubberEndX = x, RubberEndY = y;
        Wall->update();
    } else if (ModelMove->isVisible()) {
        const double tpp = TwipsPerPixel();
        ModelMove->move(ModelMove->pos() + QPoint(static_cast<int>(std::lround((x - PanLastX) / tpp)),
                                                  static_cast<int>(std::lround((y - PanLastY) / tpp))));
        PanLastX = x, PanLastY = y;
    }
}

bool Model::MouseInputFormOpen()
{
    return ModelData::IsMouseInputFormOpen(m_windows != nullptr ? m_windows->Windows() : std::vector<Model*>{this});
}

void Model::ModelWall_MouseUp(int button, int /*shift*/, double x, double y)
{
    if (PendingRedraw() != 0) return;
    auto pressed = [&](const char* word) {
        QAction* a = ButtonOf(word);
        return a != nullptr && a->isChecked();
    };
    if (pressed("マウス") && (button & 3) != 0) {
        // The rectangle from the press that started the selection.
        if (!m_selectArmed || !SelectStartX || !SelectStartY) return;
        m_selectArmed = false;
        ModelData::SelectItemsInWindow(*this, *SelectStartX, *SelectStartY, x, y);
        return;
    }
    if (!(button & 1)) return;
    if (pressed("移動")) {
        if (!ModelMove->isVisible()) return;
        const double tpp = TwipsPerPixel();
        ModelMove->move(ModelMove->pos() + QPoint(static_cast<int>(std::lround((x - PanLastX) / tpp)),
                                                  static_cast<int>(std::lround((y - PanLastY) / tpp))));
        const double dx = (Wall->x() - ModelMove->x()) * tpp * View.Vvkei;
        const double dy = (ModelMove->y() - Wall->y()) * tpp * View.Vvkei;
        ModelMove->hide();
        PanLastX = x, PanLastY = y;
        View.Vxmin += dx, View.Vxmax += dx;
        View.Vymin += dy, View.Vymax += dy;
        Redraw(static_cast<std::int16_t>(PendingRedraw() | 8));
    } else if (pressed("拡大")) {
        RubberEndX = x, RubberEndY = y;
        RubberBandState = 2;
        Wall->update();
        if (std::fabs(RubberEndX - RubberStartX) < 0.00001 && std::fabs(RubberEndY - RubberStartY) < 0.00001) return;
        if (!ViewUsable()) return;
        const double w = SurfaceWidth(), h = SurfaceHeight();
        const double cx = View.Vxmin + View.Vvkei * (RubberStartX + RubberEndX) / 2;
        const double cy = View.Vymax - View.Vvkei * (RubberStartY + RubberEndY) / 2;
        const double rx = (View.Vxmax - View.Vxmin) / w;
        const double ry = (View.Vymax - View.Vymin) / h;
        double x1 = View.Vxmin + RubberStartX * rx, x2 = View.Vxmin + RubberEndX * rx;
        double y1 = View.Vymax - RubberEndY * ry, y2 = View.Vymax - RubberStartY * ry;
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        const double s = std::max((x2 - x1) / w, (y2 - y1) / h);
        if (!(s > 0) || !std::isfinite(s)) return;
        ZoomTo(cx, cy, s);
    }
}

// --- The drawing area ------------------------------------------------------------------

ModelWall::ModelWall(Model& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void ModelWall::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_owner.m_picture.isNull()) p.drawImage(0, 0, m_owner.m_picture);
    if (m_owner.RubberBandState == 1) {
        const double tpp = kTwipsPerPixel;
        const QRectF box(QPointF(m_owner.RubberStartX / tpp, m_owner.RubberStartY / tpp),
                         QPointF(m_owner.RubberEndX / tpp, m_owner.RubberEndY / tpp));
        p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DashLine));
        p.setBrush(QColor(0, 120, 215, 30));
        p.drawRect(box.normalized());
    }
}

void ModelWall::Hand(QMouseEvent* event, int kind)
{
    int button = 0;
    const Qt::MouseButtons held = kind == 1 ? event->buttons() : Qt::MouseButtons(event->button());
    if (held & Qt::LeftButton) button |= 1;
    if (held & Qt::RightButton) button |= 2;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event->modifiers() & Qt::ControlModifier) shift |= 2;
    if (event->modifiers() & Qt::AltModifier) shift |= 4;
    const double x = event->position().x() * kTwipsPerPixel;
    const double y = event->position().y() * kTwipsPerPixel;
    Guarded(&m_owner, [&] {
        if (kind == 0) m_owner.ModelWall_MouseDown(button, shift, x, y);
        else if (kind == 1) m_owner.ModelWall_MouseMove(button, shift, x, y);
        else m_owner.ModelWall_MouseUp(button, shift, x, y);
    });
}

void ModelWall::mousePressEvent(QMouseEvent* event) { Hand(event, 0); }
void ModelWall::mouseMoveEvent(QMouseEvent* event) { Hand(event, 1); }
void ModelWall::mouseReleaseEvent(QMouseEvent* event) { Hand(event, 2); }

}  // namespace korvel::ui::drawing_window

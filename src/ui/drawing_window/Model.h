// The drawing window: one picture of the current model (the input model, the
// loads of one load case, or the design ratios of a member list) that the
// user pans, zooms, fits and redraws. Each window keeps its own view
// variables, its kind (the name of the window that opened it) and its mode.
#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

class QAction;
class QLabel;
class QPushButton;
class QToolBar;

namespace korvel::ui::drawing_window {

class ModelWindows;
class ModelWall;

// The windows the toolbar commands open, each modally; a dialog gives
// DisplayDialogOk (closed with OK). Tests replace them.
struct ModelDialogs {
    std::function<bool(QWidget* parent)> DispOption;
    std::function<bool(QWidget* parent)> DispOptionAna;
    std::function<bool(QWidget* parent)> DispOptionDesgn;
    std::function<bool(QWidget* parent)> SetLimit1;
    std::function<void()> PrintPreview;
};
ModelDialogs& Dialogs();

class Model : public QWidget {
    Q_OBJECT

public:
    // Sizes the window's drawing surface to the drawing area (twips): makes
    // one when there is none. The window's own surface is a picture on the
    // screen; tests give a recording surface.
    using SurfaceSizer = std::function<void(std::unique_ptr<drawing::DrawSurface>& surface, double widthTwips,
                                            double heightTwips)>;

    explicit Model(ModelWindows* windows = nullptr, SurfaceSizer sizer = {}, QWidget* parent = nullptr);
    ~Model() override;

    // --- What the opener sets before the window is shown ------------------
    int LoadCase = 0;
    bool IsStructure = false;
    // 0 model view, 1 the loads of LoadCase, 2 displacement, 3 axial force,
    // 4 shear force, 5 moment.
    int DiagramType = 0;
    // The window that opened it: "MDIFrmMain", "frmInputMenu" (the input
    // views, read from the work files), "DesListS", "DesListRC" (the design
    // ratios). It decides what the window reloads and how it is drawn,
    // whatever opened another window since.
    std::string OpenerName;
    // The view variables (Vxmin .. Vvkei, the model extents).
    drawing::ViewFormVars View;
    // "Init" until the first activation ends.
    std::string Tag;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // --- Form events ----------------------------------------------------------
    // Icon, placement in the main window's inner area (its size in pixels;
    // empty: the screen's), toolbar, surface, settings.
    void Form_Load(QWidget* mainWindow, QWidget* innerArea);
    void Form_Activate();
    void Form_Deactivate();

    // --- Public procedures -----------------------------------------------------
    // Draws the picture as flags ask: bit 1 reloads the data (as the opener
    // reads it; readFlag keeps the nodes (1) or elements (2) of an input
    // view), 4 fits the model to the window, 8 draws; -1 all of them. True
    // when the pass completed: it leaves no redraw pending. After a reload
    // that failed the request stays pending, and every drawing window
    // ignores the mouse until a redraw completes.
    bool Redraw(std::int16_t flags, int readFlag = 0);
    // Does the redraw the other windows left pending (core::DrawFlags).
    void DrawModel(int readFlag = 0);
    void Toolbar_ButtonClick(QAction* button);
    // A mode button chosen as a click chooses it: it stays pressed, the other
    // buttons of its group (移動, 拡大, 縮小 or 定義情報, マウス入力) are
    // released, and the window takes that mode and its caption.
    void ModeButtonTriggered(QAction* button);
    void ButtonClick(const std::string& toolTipText);
    void PopupCmnd_Click(int index);

    // --- Controls -------------------------------------------------------------
    QToolBar* Toolbar = nullptr;
    // The ten buttons top to bottom (separators left out).
    std::vector<QAction*> Buttons;
    QWidget* ModelBase = nullptr;
    ModelWall* Wall = nullptr;   // ModelWall
    QLabel* ModelMove = nullptr;
    QWidget* PopupBase = nullptr;
    std::array<QPushButton*, 2> PopupCmnd{};

    // The first button whose tooltip contains the word.
    QAction* ButtonOf(const std::string& word) const;
    // Presses a button as a click does (a mode button stays pressed) and
    // hands it to Toolbar_ButtonClick.
    void PressButton(const std::string& word);
    drawing::DrawSurface& Surface();
    // Twips per pixel of the drawing surface (its mouse positions).
    double TwipsPerPixel();
    // The picture on the screen (the screen surface's image).
    const QImage& Picture() const { return m_picture; }

    // --- Form-level state (surface units) --------------------------------------
    double PanLastX = 0, PanLastY = 0;
    std::optional<double> SelectStartX, SelectStartY;
    double RubberStartX = 0, RubberStartY = 0, RubberEndX = 0, RubberEndY = 0;
    int RubberBandState = 0;  // 0 idle, 1 dragging a zoom rectangle, 2 the drag ended
    int DefinitionPickKind = 1;  // 1 nodes, 2 elements

    // Mouse handlers of the drawing area: button bit 1 left, bit 2 right;
    // X, Y in surface units.
    void ModelWall_MouseDown(int button, int shift, double x, double y);
    void ModelWall_MouseMove(int button, int shift, double x, double y);
    void ModelWall_MouseUp(int button, int shift, double x, double y);

    void Detach() { m_windows = nullptr; }
    // Keeps where the window stands, for the next window of its caption (the
    // cascaded kinds only).
    void RememberPlace();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class ModelWall;
    void BuildControls();
    void Form_Resize();
    void SizeSurface();
    void ShowPicture();
    void UpdateDefinitionCaption();
    bool MouseReady();
    double SurfaceWidth();
    double SurfaceHeight();
    bool ViewUsable();
    void ZoomTo(double cx, double cy, double scale);
    void ShowDisplayAttributes();
    void PrintPicture();
    bool MouseInputFormOpen();

    ModelWindows* m_windows = nullptr;
    SurfaceSizer m_sizer;
    std::unique_ptr<drawing::DrawSurface> m_surface;
    QImage m_picture;
    bool m_activating = false;
    std::string m_placeName;  // the name its place is kept under; empty: not kept
    bool m_drawing = false;  // Redraw is running
    // The last press in the mouse-input mode recorded SelectStartX, Y.
    bool m_selectArmed = false;
};

// The drawing area: the picture, the zoom rectangle over it, its own
// pointer; mouse events go to the window's handlers in surface units.
class ModelWall : public QWidget {
    Q_OBJECT

public:
    explicit ModelWall(Model& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Hand(QMouseEvent* event, int kind);
    Model& m_owner;
};

}  // namespace korvel::ui::drawing_window

// frmREMARK: the input-explanation window, a small child window of the main
// window that explains the active input form: its columns, codes, units and
// limits. It pages an explanation larger than the window with its two scroll
// bars, and keeps what it printed and drew on a retained image.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "core/forms/remark_window.h"
#include "platform/qt/print_surface.h"

class QPushButton;
class QScrollBar;

class frmREMARK : public QWidget, public korvel::core::RemarkWindow {
    Q_OBJECT

public:
    // Draws on an image of the window's font, or on the surface given (tests
    // pass a recording one).
    explicit frmREMARK(std::unique_ptr<korvel::platform::PrintSurface> surface = nullptr, QWidget* parent = nullptr);
    ~frmREMARK() override;

    // --- RemarkWindow ---------------------------------------------------------------
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    // Returns to page 1 and writes the explanation of the active input form.
    void WriteRemark() override;
    void ClearPicture() override;

    // --- Controls ---------------------------------------------------------------------
    QWidget* Picture1 = nullptr;  // shows the surface
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QPushButton* Command1 = nullptr;

    // The explanation last written (the member-load page's measuring text).
    std::string RemarkText;
    bool AdjustingScroll = false;

    korvel::platform::PrintSurface& Surface() { return *m_surface; }
    // The visible extents W and H of one page, in twips.
    double VisibleWidth() const { return m_visibleWidth; }
    double VisibleHeight() const { return m_visibleHeight; }
    // Picture1's position in twips (negative on later pages).
    double PictureLeft() const { return m_pictureLeft; }
    double PictureTop() const { return m_pictureTop; }

    void HScroll1_Change();
    void VScroll1_Change();
    void Command1_Click();

    // The initial outer size, in twips.
    static constexpr int InitialWidth = 7000;
    static constexpr int InitialHeight = 7000;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_FirstShow();
    void PlaceAtRightEdge();
    void Form_Resize();
    void Form_Unload();
    void PlacePicture(double left, double top, double width, double height);
    void DrawPage();
    std::string ActiveFormName() const;

    std::unique_ptr<korvel::platform::PrintSurface> m_surface;
    double m_visibleWidth = 0;
    double m_visibleHeight = 0;
    double m_pictureLeft = 0;
    double m_pictureTop = 0;
    bool m_shown = false;
    bool m_unloaded = false;
    bool m_resizing = false;
};

// The input-item panel: a narrow child window of the main window with one
// button per input item. Loading it shows the data and analysis menus (and
// the result menus that the files allow); unloading it hides them again.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "ui/main/menu_state.h"

class QGroupBox;
class QPoint;
class QPushButton;

namespace korvel::ui {

// What the panel tells the window that holds it.
class InputPanelOwner {
public:
    virtual ~InputPanelOwner() = default;
    // The panel has loaded: the menus as the files allow.
    virtual void InputPanelLoaded(const PanelLoadFacts& facts) = 0;
    // The panel is going: from here on no panel is loaded, the menus as without it.
    virtual void InputPanelUnloaded() = 0;
    // The load-items button: the load-item menu at that screen point.
    virtual void PopupLoadMenu(const QPoint& globalPos) = 0;
    // An input-item button: the input form of that name.
    virtual void ShowInputForm(const std::string& formName) = 0;
};

}  // namespace korvel::ui

class frmInputMenu : public QWidget {
    Q_OBJECT

public:
    explicit frmInputMenu(korvel::ui::InputPanelOwner* owner);
    ~frmInputMenu() override;

    // Opens the input form of button Index (also called by the data menu).
    void Menu_Click(int Index);
    // Places the panel's window at the top-left corner of the main window's client area.
    void PlaceAtTopLeft();

    QGroupBox* Frame1 = nullptr;  // the nine table items
    QGroupBox* Frame2 = nullptr;  // the four single-record items
    std::vector<QPushButton*> Menu;  // indexes 0..12

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();

    korvel::ui::InputPanelOwner* m_owner;
    bool m_unloaded = false;
};

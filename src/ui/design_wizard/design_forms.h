// The design windows of the program as the Design menu's wizards open them:
// the steel, RC and timber step dialogs and member lists.
#pragma once

#include <QWidget>

#include <string>

#include "core/forms/opener_tag.h"
#include "ui/main/design_commands.h"

class QPushButton;

namespace korvel::ui {

// The program's design forms.
DesignForms ProgramDesignForms();

// Shows a window (a form that is not a dialog) modally and returns when it
// has gone; it is deleted when it closes.
void ShowWindowModally(QWidget* window);

// STAND-IN: a member list that is not built yet. A small modeless window in
// the main window's area whose "戻る" answers "BACK" and whose "終了" and
// close box answer "END", as the member list will. Like the list it names
// itself after the list, makes itself the drawing windows' opener and
// reports its load and unload to the main window's menus.
class DesignListStandIn : public QWidget {
    Q_OBJECT

public:
    DesignListStandIn(forms::OpenerTag& opener, const std::string& listName, const std::string& caption,
                      QWidget* parent = nullptr);
    ~DesignListStandIn() override;

    // Creates the stand-in in the main window's area (deleted on close),
    // shows it and returns it.
    static QWidget* Open(forms::OpenerTag& opener, const std::string& listName, const std::string& caption,
                         QWidget* parent);

    QPushButton* cmdCancel = nullptr;  // 戻る
    QPushButton* cmdEnd = nullptr;     // 終了

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Leave(const char* answer);

    forms::OpenerTag& m_opener;
    bool m_leaving = false;
    bool m_loaded = false;
};

}  // namespace korvel::ui

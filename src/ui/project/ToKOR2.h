// The conversion dialog: names a first-version model (its path prefix) and
// the model file to write, converts the one into the other and opens the
// model written.
#pragma once

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::ui {

class QtProjectBrowser;

class ToKOR2 : public QDialog {
public:
    ToKOR2(QtProjectBrowser& browser, QWidget* parent = nullptr);

    std::array<QLabel*, 2> Label1{};
    std::array<QLineEdit*, 2> Text1{};
    std::array<QPushButton*, 2> Command1{};
    std::array<QPushButton*, 2> Command2{};

    void Command1_Click(int Index);
    void Command2_Click(int Index);

    // The close box and Escape: the model is left without a name.
    void reject() override;

private:
    QtProjectBrowser& m_browser;
    // The target path the browser has asked the overwrite question about.
    std::string m_askedTarget;
};

}  // namespace korvel::ui

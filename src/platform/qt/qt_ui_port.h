// The program's user-interface port: message boxes with QMessageBox, the
// beep, the hourglass pointer and processing pending events.
#pragma once

#include <memory>

#include <QMessageBox>

#include "platform/ui_port.h"

class QWidget;

namespace korvel::ui {

class QtUiPort : public UiPort {
public:
    QtUiPort() = default;
    ~QtUiPort() override;  // restores the pointer when an hourglass is left
    QtUiPort(const QtUiPort&) = delete;
    QtUiPort& operator=(const QtUiPort&) = delete;

    // Shows the message modally over the active window and returns the
    // button pressed; closing the box counts as Cancel, as No in a Yes/No box
    // and as OK in an OK box.
    Answer Show(const Message& message) override;
    void Beep() override;
    void SetBusy(bool busy) override;
    void ProcessEvents() override;

    // The title of a box whose message has none (the program's name).
    void SetDefaultTitle(const QString& title) { m_defaultTitle = title; }
    const QString& DefaultTitle() const { return m_defaultTitle; }

    // The box Show presents (title, text, icon, buttons, default and escape
    // button), not yet shown; a message without a title takes defaultTitle.
    static std::unique_ptr<QMessageBox> MakeBox(const Message& message, QWidget* parent = nullptr,
                                                const QString& defaultTitle = {});
    // The answer for a button of the box, or for none (the box was closed).
    static Answer AnswerOf(QMessageBox::StandardButton button, Buttons buttons);

private:
    int m_busyDepth = 0;
    QString m_defaultTitle;
};

}  // namespace korvel::ui

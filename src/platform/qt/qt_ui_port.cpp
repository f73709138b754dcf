// QMessageBox, QApplication::beep and the override cursor behind the
// user-interface port.
#include "platform/qt/qt_ui_port.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>

namespace korvel::ui {

namespace {

// Turns a message into a modal QMessageBox and the button pressed back into an answer, and drives
// the beep, the wait pointer and pending events. Show picks a parent window, has MakeBox build the
// box with the helpers at the top, runs it and hands the result to AnswerOf. m_busyDepth counts
// the wait cursors that SetBusy has pushed on Qt's stack of override cursors and not yet popped;
// the destructor pops what is left.
std::vector<QMessageBox::StandardButton> ButtonList(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {QMessageBox::Ok};
    case Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Line breaks of the program's texts are CR LF or CR; the box wants LF.
QString BoxText(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Has to follow the CR LF pass: in the other order "a\r\nb" would become "a\n\nb", with an
    // empty line in between.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace

QtUiPort::~QtUiPort()
{
    while (m_busyDepth > 0) {
        SetBusy(false);
    }
}

std::unique_ptr<QMessageBox> QtUiPort::MakeBox(const Message& message, QWidget* parent,
                                               const QString& defaultTitle)
{
    auto box = std::make_unique<QMessageBox>(parent);
    if (!message.title.empty()) box->setWindowTitle(QString::fromStdString(message.title));
    else if (!defaultTitle.isEmpty()) box->setWindowTitle(defaultTitle);
    else box->setWindowTitle(QGuiApplication::applicationDisplayName());
    // Keeps Qt from detecting rich text, so that a message holding "<b>" shows those characters
    // instead of bold type.
    box->setTextFormat(Qt::PlainText);
    box->setText(BoxText(message.text));
    box->setIcon(BoxIcon(message.icon));

    const auto list = ButtonList(message.buttons);
    QMessageBox::StandardButtons all;
    for (const auto b : list) {
        all |= b;
    }
    box->setStandardButtons(all);
    // defaultButton counts from 1: 2 in a Yes/No box gives index 1, the No button. Zero, a
    // negative number or one past the list falls back to the first button, so list[focus] stays in
    // range.
    const std::size_t focus =
        message.defaultButton >= 1 && static_cast<std::size_t>(message.defaultButton) <= list.size()
            ? static_cast<std::size_t>(message.defaultButton) - 1
            : 0;
    box->setDefaultButton(list[focus]);
    box->setEscapeButton(message.buttons == Buttons::YesNo ? QMessageBox::No
                         : message.buttons == Buttons::Ok  ? QMessageBox::Ok
                                                           : QMessageBox::Cancel);
    return box;
}

Answer QtUiPort::AnswerOf(QMessageBox::StandardButton button, Buttons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: break;
    }
    // Reached when the button is none of the four above, so the set of buttons alone decides.
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

Answer QtUiPort::Show(const Message& message)
{
    // A modal window goes before the active one, so that the box belongs to the dialog that
    // currently blocks the others.
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) {
        parent = QApplication::activeWindow();
    }
    // The hourglass would hide that the box waits for the user.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) {
        // Pushed on top of the cursor in force, not in its place, so the restore after exec brings
        // that one back. m_busyDepth does not count this push.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const auto box = MakeBox(message, parent, m_defaultTitle);
    box->exec();
    if (busy) {
        QApplication::restoreOverrideCursor();
    }
    return AnswerOf(box->standardButton(box->clickedButton()), message.buttons);
}

void QtUiPort::Beep() { QApplication::beep(); }

void QtUiPort::SetBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busyDepth;
    } else if (m_busyDepth > 0) {
        // Popped only while the count is above zero; a surplus SetBusy(false) would otherwise take
        // away an override cursor that SetBusy never pushed.
        QApplication::restoreOverrideCursor();
        --m_busyDepth;
    }
}

void QtUiPort::ProcessEvents() { QCoreApplication::processEvents(); }

}  // namespace korvel::ui

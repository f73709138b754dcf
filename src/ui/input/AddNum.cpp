// AddNum: the add/assign dialog.
#include "ui/input/AddNum.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/form_keys.h"
#include "core/interfaces.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/zentil.h"
#include "ui/input/char_class.h"
#include "ui/input/input_form_font.h"

namespace core = korvel::core;

AddNum::AddNum(QWidget* parent) : QDialog(parent)
{
    setObjectName("AddNum");
    setModal(true);
    setFont(korvel::ui::InputFormFont());
    const korvel::ui::Twips tw(*this);
    setFixedSize(tw.X(2805), tw.Y(825));

    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(tw.X(120), tw.Y(120), tw.X(1695), tw.Y(375));
    Exe = new QPushButton("実行", this);
    Exe->setObjectName("Exe");
    Exe->setGeometry(tw.X(1920), tw.Y(120), tw.X(855), tw.Y(255));
    Abote = new QPushButton("ｷｬﾝｾﾙ", this);
    Abote->setObjectName("Abote");
    Abote->setGeometry(tw.X(1920), tw.Y(480), tw.X(855), tw.Y(255));
    connect(Exe, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { Exe_Click(); }); });
    connect(Abote, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { Abote_Click(); }); });
    Text1->installEventFilter(this);

    const core::InputForm* caller = core::ActiveInputForm();
    setWindowTitle(caller != nullptr && caller->Tag() == "Add" ? "加算" : "一括代入");
    m_text1Tag = "0.e-";
    korvel::zentil::CenterForm(*this);
    Text1->setFocus();
}

void AddNum::Unload(int result)
{
    m_unloading = true;
    done(result);
}

void AddNum::Exe_Click()
{
    if (core::InputForm* caller = core::ActiveInputForm())
        caller->SetTag(korvel::zentil::NoSpc(Text1->text().toStdString()));
    Unload(QDialog::Accepted);
}

void AddNum::Abote_Click()
{
    if (core::InputForm* caller = core::ActiveInputForm()) caller->SetTag("Abote");
    Unload(QDialog::Rejected);
}

void AddNum::closeEvent(QCloseEvent* event)
{
    if (!m_unloading) {
        korvel::Guarded(this, [&] { Abote_Click(); });
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

void AddNum::reject()
{
    if (m_unloading) {
        QDialog::reject();
        return;
    }
    korvel::Guarded(this, [&] { Abote_Click(); });
}

void AddNum::Text1_KeyDown(std::int16_t& keyCode, std::int16_t shift)
{
    if (!(shift & core::CtrlBit)) return;
    if (keyCode == core::keys::C || keyCode == core::keys::V) {
        core::GridEditCommand(Text1, keyCode, shift);
    } else if (keyCode == core::keys::X) {
        core::GridEditCommand(Text1, keyCode, shift);
        Text1->clear();
    }
}

void AddNum::Text1_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        Exe->setFocus();
        return;
    }
    if (keyAscii == 8) return;
    if (!korvel::ui::CharAllowed(keyAscii, m_text1Tag)) keyAscii = 0;
}

bool AddNum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text1 || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    bool filtered = false;
    // A key whose handling failed goes no further.
    if (!korvel::Guarded(this, [&] {
            filtered = korvel::ui::FormKeyPress(
                *static_cast<QKeyEvent*>(event),
                [this](std::int16_t& keyCode, std::int16_t& shift) { Text1_KeyDown(keyCode, shift); },
                [this](int& ascii) { Text1_KeyPress(ascii); });
        }))
        return true;
    return filtered;
}

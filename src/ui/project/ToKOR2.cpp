/*
 * Builds a modal dialog with a source path and a target path, each with its own browse button, and
 * turns the clicks into calls on the browser and the converter. A browse for the source fills both
 * fields; a browse for the target fills the second one and records the chosen path in
 * m_askedTarget. The start button hands both texts and that record to the converter and closes the
 * dialog only on success. Back and reject() end the dialog with the model file name cleared.
 */
#include "ui/project/ToKOR2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/paths.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "project/browser_session.h"
#include "project/ver1_convert.h"
#include "ui/project/project_browser.h"

namespace korvel::ui {

namespace {

constexpr const char* DialogCaption = "データ変換";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ToKOR2::ToKOR2(QtProjectBrowser& browser, QWidget* parent) : QDialog(parent), m_browser(browser)
{
    setObjectName("ToKOR2");
    setWindowTitle(Q(DialogCaption));
    setModal(true);
    auto* grid = new QGridLayout(this);
    const char* labels[2] = {"Ｖｅｒ１．０モデル", "Ｖｅｒ５．０モデル"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(Q(labels[i]), this);
        Text1[i] = new QLineEdit(this);
        Text1[i]->setMinimumWidth(360);
        Command1[i] = new QPushButton(Q("参照"), this);
        grid->addWidget(Label1[i], i, 0);
        grid->addWidget(Text1[i], i, 1);
        grid->addWidget(Command1[i], i, 2);
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Guarded(this, [&] { Command1_Click(i); }); });
    }
    auto* buttons = new QHBoxLayout;
    Command2[0] = new QPushButton(Q("変換開始"), this);
    Command2[1] = new QPushButton(Q("戻る"), this);
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        buttons->addWidget(Command2[i]);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Guarded(this, [&] { Command2_Click(i); }); });
    }
    grid->addLayout(buttons, 2, 0, 1, 3);
}

void ToKOR2::Command1_Click(int Index)
{
    if (Index == 0) {
        std::string source;
        std::string target;
        // Leaving the browser without OK changes nothing: both fields and m_askedTarget keep their
        // values.
        if (!m_browser.SelectFirstVersionModel(source, target)) return;
        Text1[0]->setText(Q(source));
        Text1[1]->setText(Q(target));
        // A proposal is a file that does not exist: nothing has been asked.
        m_askedTarget.clear();
        return;
    }
    std::string chosen;
    // SelectProjectMode fills the path even without OK, so its return value has to be tested as
    // well.
    if (m_browser.SelectProjectMode(project::ModeConversionTarget, &chosen) && !chosen.empty()) {
        Text1[1]->setText(Q(chosen));
        m_askedTarget = chosen;
    } else {
        Text1[1]->setText(Q(core::DataRoot));
    }
}

void ToKOR2::Command2_Click(int Index)
{
    if (Index == 0) {
        // On false the dialog stays open with both paths, ready for another try.
        if (!project::ConvertAndOpenVer1Model(Text1[0]->text().toStdString(), Text1[1]->text().toStdString(),
                                              m_askedTarget, DialogCaption, m_browser))
            return;
        m_browser.ShowInputWindows();
    } else {
        // accept() does not pass through reject(), so Back has to do its own clearing.
        core::ProjectFolder.clear();
        core::ModelFile.clear();
        m_browser.SetMainCaption(project::MainWindowCaption("", ""));
    }
    accept();
}

void ToKOR2::reject()
{
    Guarded(this, [&] {
        core::ModelFile.clear();
        m_browser.SetMainCaption(project::MainWindowCaption("", ""));
    });
    QDialog::reject();
}

}  // namespace korvel::ui

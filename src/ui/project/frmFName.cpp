/*
 * Shows the source and receiving folders of a project copy, takes a name for the copy and makes
 * it. GetFiName_FiCaption must run before the dialog is shown, with core::PickedFolder already
 * set, because it fills the fields once from both. OK leads through Cmd_Click, which checks the
 * name and builds the target path, to MakeCopy, which settles an existing target with the user and
 * then copies. Both buttons end in accept(), so the dialog's result does not tell whether a copy
 * was made.
 */
#include "ui/project/frmFName.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <filesystem>

#include "core/paths.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "project/project_copy.h"

namespace korvel::ui {

namespace fs = std::filesystem;

namespace {

constexpr const char* Caption = "ファイル名の指定";

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

std::string CopyDoneText(const std::string& operation, const std::string& target)
{
    return operation + "が終わりました。\n" + target;
}

}  // namespace

frmFName::frmFName(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(Caption));
    setWindowIcon(frmIcon::Icon());
    resize(560, 200);

    MakeLabel(this, QStringLiteral("Label1_0"), QStringLiteral("コピー元パス名"), QRect(10, 10, 260, 20));
    SourcePath = MakeLabel(this, QStringLiteral("Label2_0"), QString(), QRect(10, 30, 260, 50));
    MakeLabel(this, QStringLiteral("Label1_1"), QStringLiteral("コピー先パス名"), QRect(10, 85, 260, 20));
    TargetPath = MakeLabel(this, QStringLiteral("Label2_1"), QString(), QRect(10, 105, 260, 50));
    for (QLabel* path : {SourcePath, TargetPath}) {
        path->setWordWrap(true);
        path->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        path->setFrameShape(QFrame::StyledPanel);
    }

    MakeLabel(this, QStringLiteral("Label_0"), QStringLiteral("コピー元プロジェクト名"), QRect(285, 10, 220, 20));
    NamFi = MakeLabel(this, QStringLiteral("NamFi"), QString(), QRect(285, 32, 220, 24));
    NamFi->setFrameShape(QFrame::StyledPanel);
    MakeLabel(this, QStringLiteral("Label_2"), QStringLiteral(".kor"), QRect(510, 32, 40, 24));
    MakeLabel(this, QStringLiteral("Label_1"), QStringLiteral("コピー先プロジェクト名"), QRect(285, 85, 220, 20));
    PjText = new QLineEdit(this);
    PjText->setObjectName(QStringLiteral("PjText"));
    PjText->setGeometry(285, 107, 220, 24);
    // Routes the edit's events through eventFilter, which selects the name whenever the edit gets
    // the focus.
    PjText->installEventFilter(this);
    MakeLabel(this, QStringLiteral("Label_3"), QStringLiteral(".kor"), QRect(510, 107, 40, 24));

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("Cmd0"));
    OkButton->setGeometry(380, 162, 80, 28);
    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelButton->setObjectName(QStringLiteral("Cmd1"));
    CancelButton->setGeometry(470, 162, 80, 28);
    for (QPushButton* button : {OkButton, CancelButton}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // click one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(OkButton, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Cmd_Click(0); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Cmd_Click(1); }); });

    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred across, with a third of the spare height above. On a free area of 1920 by 1040
        // at the origin, the 560 by 200 dialog goes to x = 680, y = 280.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 3);
    }
}

void frmFName::GetFiName_FiCaption(const std::string& SelectFolder2, const std::string& SelectFolder)
{
    OperationText = SelectFolder2;
    SourceFolder = SelectFolder;
    // Both members must be stored first, since ShowCopyPaths reads the source folder from
    // SourceFolder.
    ShowCopyPaths();
}

void frmFName::ShowCopyPaths()
{
    SourcePath->setText(QString::fromStdString(SourceFolder));
    TargetPath->setText(QString::fromStdString(core::PickedFolder));
    SourcePathParts.clear();
    std::size_t start = 0;
    // Splits the folder at each slash and keeps empty parts: "/data/a" gives "", "data" and "a",
    // and an empty folder gives one empty part. The last part has no slash behind it, so npos is
    // passed as the length to take the rest.
    for (;;) {
        const std::size_t end = SourceFolder.find('/', start);
        SourcePathParts.push_back(SourceFolder.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ProjectName = project::SourceProjectName(SourceFolder);
    NamFi->setText(QString::fromStdString(ProjectName));
    PjText->setText(QString::fromStdString(ProjectName));
}

void frmFName::Cmd_Click(int Index)
{
    if (Index != 0) {
        accept();
        return;
    }
    ProjectName = PjText->text().toStdString();
    // An empty name counts as giving up: the dialog closes and nothing is copied.
    if (ProjectName.empty()) {
        accept();
        return;
    }
    const std::string refusal = project::CopyNameRefusal(ProjectName);
    // The refusal text doubles as the result; an empty one lets the name through. Otherwise the
    // dialog stays open for another name.
    if (!refusal.empty()) {
        MsgBox(refusal, Buttons::Ok, Caption, Icon::Warning);
        PjText->setFocus();
        return;
    }
    std::string receiving = core::PickedFolder;
    // Adds the slash only where it is lacking, so "/backup" and "/backup/" both give
    // "/backup/P1.kor" for the name P1. An empty folder gets none, as that would turn the path
    // into one at the root.
    if (!receiving.empty() && receiving.back() != '/') receiving += '/';
    if (MakeCopy(receiving + ProjectName + ".kor")) {
        accept();
    } else {
        PjText->setFocus();
    }
}

// Returns true only after the whole copy is done. A refused target, a declined question and a
// KorvelError give false, which keeps the dialog open in Cmd_Click. Other exceptions pass on to
// the guard around the click.
bool frmFName::MakeCopy(const std::string& target)
{
    const fs::path dataRoot = core::DataRoot;
    const fs::path settings = core::SettingsFolder;
    const project::CopyTarget state = project::InspectCopyTarget(SourceFolder, target, dataRoot, settings);
    switch (state) {
    case project::CopyTarget::SameAsSource:
    case project::CopyTarget::NotAFolder:
    case project::CopyTarget::Protected:
        MsgBox(project::CopyTargetRefusal(state, target), Buttons::Ok, Caption, Icon::Warning);
        return false;
    case project::CopyTarget::Existing:
        // Must be asked before the work below, because OK leads to the old project being cleared.
        if (MsgBox("既に同名のプロジェクトが存在します。既存プロジェクトを削除後、" + OperationText + "を行いますか？",
                   Buttons::OkCancel, Caption) != Answer::Ok) {
            return false;
        }
        break;
    case project::CopyTarget::Missing:
        break;
    }
    try {
        // Lives only inside the try block, so it is destroyed before the error message in the
        // handler or the completion message opens.
        BusyCursor busy;
        if (state == project::CopyTarget::Existing) {
            project::ClearProjectCopy(target, dataRoot, settings);
        } else {
            std::error_code ec;
            // Creates the last folder level only, so the receiving folder must exist. The
            // error_code form does not throw for a file system error, which lets the failure be
            // raised as CopyFailure with the target and the system's text.
            fs::create_directory(target, ec);
            if (ec) throw project::CopyFailure(target, ec.message());
        }
        project::CopyProjectFiles(SourceFolder, target);
    } catch (const KorvelError& error) {
        MsgBox(error.what(), Buttons::Ok, Caption, Icon::Critical);
        return false;
    }
    // A completed copy says where it went.
    MsgBox(CopyDoneText(OperationText, target), Buttons::Ok, Caption, Icon::Information);
    return true;
}

void frmFName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PjText->setFocus();
    // With the whole proposal selected, typing replaces it at once.
    PjText->selectAll();
}

void frmFName::keyPressEvent(QKeyEvent* event)
{
    // Neither button is the default or the cancel button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the event and returning keeps it from QDialog, which would close the dialog on
        // Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmFName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PjText && event->type() == QEvent::FocusIn) PjText->selectAll();
    // The event is passed on, so the edit still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

}  // namespace korvel::ui

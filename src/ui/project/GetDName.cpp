#include "ui/project/GetDName.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include <filesystem>
#include <vector>

#include "core/paths.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "project/project_copy.h"

namespace korvel::ui {

namespace fs = std::filesystem;

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int ListedRole = Qt::UserRole + 1;

constexpr const char* SourceMode = "コピー元のフォルダ";
constexpr const char* DeletionMode = "プロジェクトフォルダ";
constexpr const char* NotProjectText = "プロジェクト .kor フォルダを指定して下さい！！！";

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

GetDName::GetDName(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(frmIcon::Icon());
    resize(360, 420);

    auto* label = new QLabel(QStringLiteral("パス名"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(8, 10, 60, 20);
    PathName = new QLineEdit(this);
    PathName->setObjectName(QStringLiteral("PathName"));
    PathName->setGeometry(70, 8, 282, 24);
    PathName->installEventFilter(this);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 38, 344, 332);
    TreeView = new QTreeWidget(frame);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setGeometry(6, 6, 332, 320);
    connect(TreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { Guarded(this, [&] { TreeView_NodeClick(item); }); });
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        Guarded(this, [&] {
            if (!item->data(0, ListedRole).toBool()) ListSubFolders(item);
        });
    });
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                // Folder nodes show an open folder while selected.
                if (previous != nullptr && previous->parent() != nullptr) {
                    previous->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
                }
                if (current != nullptr && current->parent() != nullptr) {
                    current->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
                }
            });

    OkButton = new QPushButton(QStringLiteral("ＯＫ"), this);
    OkButton->setObjectName(QStringLiteral("Command0"));
    OkButton->setGeometry(184, 380, 80, 28);
    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelButton->setObjectName(QStringLiteral("Command1"));
    CancelButton->setGeometry(272, 380, 80, 28);
    for (QPushButton* button : {OkButton, CancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(OkButton, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Command_Click(0); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Command_Click(1); }); });
    OkButton->setEnabled(false);
    // A path typed into the box is taken as a click in the tree would be.
    connect(PathName, &QLineEdit::textEdited, this,
            [this](const QString& text) { OkButton->setEnabled(!text.trimmed().isEmpty()); });

    // Horizontally centred, the top at a third of the free height.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 3);
    }
    m_start = core::PickedFolder;
}

void GetDName::GetDirName_FormCaption(const std::string& FromCaption)
{
    setWindowTitle(Q(FromCaption));
    m_start = core::PickedFolder;
}

std::string GetDName::NodeFolderPath(const QTreeWidgetItem* node)
{
    if (node == nullptr) return {};
    return WithSlash(node->data(0, PathRole).toString().toStdString());
}

QTreeWidgetItem* GetDName::AddNode(QTreeWidgetItem* parent, const std::string& text, const std::string& path,
                                   bool root)
{
    auto* node = parent == nullptr ? new QTreeWidgetItem(TreeView) : new QTreeWidgetItem(parent);
    node->setText(0, Q(text));
    node->setData(0, PathRole, Q(WithSlash(path)));
    node->setData(0, ListedRole, false);
    node->setIcon(0, style()->standardIcon(root ? QStyle::SP_DriveHDIcon : QStyle::SP_DirClosedIcon));
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

void GetDName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Built on the first activation only: Qt activates the dialog again after
    // each of its message boxes, and a rebuild would drop the user's choice.
    if (!m_built) {
        m_built = true;
        Guarded(this, [&] { BuildTree(); });
    }
}

void GetDName::BuildTree()
{
    if (!m_start.empty() && m_start == core::DataRoot) {
        ShowDataRootTree(m_start);
        PathName->setText(Q(m_start));
    } else {
        // Without a starting folder the tree opens at the data root rather
        // than at "/".
        ShowDriveTree(m_start.empty() ? core::DataRoot : m_start);
    }
    m_built = true;
}

void GetDName::ShowDataRootTree(const std::string& path)
{
    BusyCursor busy;
    std::string root = zentil::TrimBlanks(path);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    TreeView->clear();
    if (root.empty()) return;
    QTreeWidgetItem* node = AddNode(nullptr, root, root, true);
    WalkTo(node, core::DataRoot + core::ProjectFolder);
    if (TreeView->isVisible()) TreeView->setFocus();
}

void GetDName::ShowDriveTree(const std::string& target)
{
    BusyCursor busy;
    TreeView->clear();
    QTreeWidgetItem* node = AddNode(nullptr, "/", "/", true);
    if (target == "/") {
        TreeView->setCurrentItem(node);
        ListSubFolders(node);
    } else if (target.starts_with('/')) {
        WalkTo(node, WithSlash(target));
    }
}

void GetDName::WalkTo(QTreeWidgetItem* node, const std::string& target)
{
    while (node != nullptr) {
        ListSubFolders(node);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            const std::string path = NodeFolderPath(child);
            if (path == target) {
                for (QTreeWidgetItem* up = child->parent(); up != nullptr; up = up->parent()) up->setExpanded(true);
                TreeView->setCurrentItem(child);
                TreeView->scrollToItem(child);
                ListSubFolders(child);
                return;
            }
            if (target.starts_with(path)) {
                next = child;
                break;
            }
        }
        node = next;
    }
}

void GetDName::ListSubFolders(QTreeWidgetItem* node)
{
    BusyCursor busy;
    if (node->data(0, ListedRole).toBool()) return;
    const fs::path folder = NodeFolderPath(node);
    std::vector<std::string> names;
    bool anyEntry = false;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) continue;  // hidden
        anyEntry = true;
        std::error_code entryError;
        if (it->is_directory(entryError) && !entryError) names.push_back(name);
    }
    for (const std::string& name : names) AddNode(node, name, (folder / name).string(), false);
    if (anyEntry) {
        node->sortChildren(0, Qt::AscendingOrder);
        node->setData(0, ListedRole, true);
    }
    if (node->childCount() == 0 && anyEntry) {
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

void GetDName::TreeView_NodeClick(QTreeWidgetItem* node)
{
    if (node == nullptr) return;
    TreeView->setCurrentItem(node);
    if (!node->data(0, ListedRole).toBool()) ListSubFolders(node);
    std::string path = NodeFolderPath(node);
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    PathName->setText(Q(path));
    OkButton->setEnabled(true);
}

void GetDName::Command_Click(int Index)
{
    if (Index == 1) {
        core::PickedFolder.clear();
        m_done = true;
        accept();
        return;
    }
    const std::string caption = windowTitle().toStdString();
    std::string path = zentil::TrimBlanks(PathName->text().toStdString());
    if (!path.empty()) {
        path = WithSlash(path);
        const bool sourceMode = caption.find(SourceMode) != std::string::npos;
        const bool deletionMode = !sourceMode && caption.find(DeletionMode) != std::string::npos;
        if (sourceMode || deletionMode) {
            if (!path.ends_with(".kor/") || path.size() < 6 || path[path.size() - 6] == '/') {
                MsgBox(NotProjectText, Buttons::Ok, caption, Icon::Warning);
                TreeView->setFocus();
                return;
            }
        }
        if (deletionMode) {
            if (MsgBox(project::DeletionQuestion(path, m_start), Buttons::OkCancel, caption) != Answer::Ok) {
                TreeView->setFocus();
                return;
            }
        }
        if (path != "/") {
            // Only a full path names a folder: a relative one would depend on
            // the program's working folder.
            std::error_code ec;
            if (!path.starts_with('/') || !fs::exists(fs::symlink_status(path.substr(0, path.size() - 1), ec))) {
                path.clear();
            }
        }
    }
    if (!path.empty()) {
        core::PickedFolder = path;
        m_done = true;
        accept();
        return;
    }
    Beep();
    PathName->setFocus();
}

void GetDName::closeEvent(QCloseEvent* event)
{
    // The close box cancels: the caller never takes the starting folder as
    // the user's choice.
    if (!m_done) core::PickedFolder.clear();
    QDialog::closeEvent(event);
}

void GetDName::keyPressEvent(QKeyEvent* event)
{
    // Neither button is the default or the cancel button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool GetDName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PathName) {
        if (event->type() == QEvent::FocusIn) {
            PathName->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                PathName->selectAll();
                PathName->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace korvel::ui

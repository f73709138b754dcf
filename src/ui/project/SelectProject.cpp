// The browser window: loading, activation and layout, the two trees, the
// summary, the name panel and the OK / CANCEL buttons.
#include "ui/project/SelectProject.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/fileops.h"
#include "core/paths.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/strconv.h"
#include "platform/utility.h"
#include "platform/zentil.h"
#include "project/ver1_model.h"
#include "project/ver1_summary.h"

using namespace korvel;

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int PathRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;
constexpr int ListedRole = Qt::UserRole + 2;

// Designed sizes (twips).
constexpr double FormWidth = 14000;
constexpr double FormHeight = 9000;
constexpr double ButtonWidth = 1095;
constexpr double ButtonHeight = 375;
constexpr double ModelTreeWidth = 5055;
constexpr double InfoWidth = 2100;
constexpr double InfoHeight = 1320;
constexpr double StatusHeight = 375;
constexpr double Gap = 50;

std::string Lower(const std::string& text) { return StrConvText(text, kStrConvLower); }

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

QIcon NodeIcon(SelectProject::NodeKind kind)
{
    QStyle* style = QApplication::style();
    switch (kind) {
    case SelectProject::RootNode:
    case SelectProject::DriveNode: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case SelectProject::FolderNode: {
        QIcon icon = style->standardIcon(QStyle::SP_DirClosedIcon);
        icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
        return icon;
    }
    case SelectProject::ModelNode:
    case SelectProject::Ver1ModelNode: return style->standardIcon(QStyle::SP_FileIcon);
    }
    return {};
}

}  // namespace

// --- Thumbnail picture ---------------------------------------------------------

namespace korvel::ui {

ThumbnailPicture::ThumbnailPicture(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
}

void ThumbnailPicture::Show(const project::ThumbnailData& data, const project::ThumbnailDisplay& display)
{
    m_data = data;
    m_display = display;
    update();
}

void ThumbnailPicture::Cls()
{
    m_data.reset();
    update();
}

void ThumbnailPicture::paintEvent(QPaintEvent* /*event*/)
{
    Guarded(this, [&] {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_data) PaintThumbnail(painter, rect(), View, *m_data, m_display);
    });
}

}  // namespace korvel::ui

// --- Loading -------------------------------------------------------------------------

SelectProject::SelectProject(std::int16_t mode, project::BrowserHost& host, QWidget* parent)
    : QDialog(parent), m_session(mode, host)
{
    setObjectName(QStringLiteral("SelectProject"));
    setWindowIcon(frmIcon::Icon());
    setModal(true);
    BuildControls();
    Tag = "Init";
    setWindowTitle(Q(m_session.Caption()));
    resize(Tw(FormWidth), Tw(FormHeight));
    zentil::CenterForm(*this);

    TreeView[0]->show();
    TreeView[1]->hide();
    ShowBrowserTree(2);
    ShowBrowserTree(1);
    StatusPanel1->setText(QStringLiteral("データパス"));
    SetStatusPath(core::DataRoot);
}

SelectProject::~SelectProject() { m_session.Unload(); }

int SelectProject::Tw(double twips) const
{
    return static_cast<int>(TwipsToPixels(twips, logicalDpiX()) + 0.5);
}

void SelectProject::BuildControls()
{
    TabStrip = new QTabBar(this);
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->addTab(QStringLiteral("モデル名"));
    TabStrip->addTab(QStringLiteral("データパス"));
    TabStrip->setExpanding(false);
    TabStrip->installEventFilter(this);
    connect(TabStrip, &QTabBar::tabBarClicked, this, [this](int index) {
        Guarded(this, [&] {
            if (index >= 0) TabStrip_Click(index + 1);
        });
    });

    for (int i = 0; i < 2; ++i) {
        auto* tree = new QTreeWidget(this);
        tree->setObjectName(QStringLiteral("TreeView%1").arg(i));
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
        connect(tree, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem* item, int) {
            Guarded(this, [&] { TreeView_NodeClick(i, item); });
        });
        TreeView[static_cast<std::size_t>(i)] = tree;
    }

    txtModelInfo = new QPlainTextEdit(this);
    txtModelInfo->setObjectName(QStringLiteral("txtModelInfo"));
    txtModelDetail = new QPlainTextEdit(this);
    txtModelDetail->setObjectName(QStringLiteral("txtModelDetail"));
    // A fixed-pitch Gothic face keeps the detail labels' colons in line.
    QFont fixed(QStringLiteral("IPAGothic"));
    fixed.setStyleHint(QFont::TypeWriter);
    for (QPlainTextEdit* box : {txtModelInfo, txtModelDetail}) {
        box->setFont(fixed);
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    // A long model name goes on over the next line rather than out of sight.
    txtModelInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtModelInfo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Picture1 = new ui::ThumbnailPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel2 = new QLabel(StatusBar);
    StatusBar->addWidget(StatusPanel1);
    StatusBar->addWidget(StatusPanel2, 1);

    OK = new QPushButton(QStringLiteral("ＯＫ"), this);
    OK->setObjectName(QStringLiteral("OK"));
    CANCEL = new QPushButton(QStringLiteral("キャンセル"), this);
    CANCEL->setObjectName(QStringLiteral("CANCEL"));
    OK->setAutoDefault(false);
    CANCEL->setAutoDefault(false);
    OK->setEnabled(false);
    connect(OK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { OK_Click(); }); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { Guarded(this, [&] { CANCEL_Click(); }); });

    // The name panel.
    InputBase = new QFrame(this);
    InputBase->setObjectName(QStringLiteral("InputBase"));
    InputBase->setFrameShape(QFrame::Panel);
    InputBase->setFrameShadow(QFrame::Raised);
    InputBase->setAutoFillBackground(true);
    InputBase->installEventFilter(this);
    const char* labels[4] = {"プロジェクト名", ".koｒ", "モデル名", ".inp"};
    for (int i = 0; i < 4; ++i) {
        Label[static_cast<std::size_t>(i)] = new QLabel(QString::fromUtf8(labels[i]), InputBase);
        Label[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Label%1").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(InputBase);
        box->setObjectName(QStringLiteral("Text%1").arg(i));
        box->installEventFilter(this);
        Text[static_cast<std::size_t>(i)] = box;
    }
    const char* commands[2] = {"ＯＫ", "戻る"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(commands[i]), InputBase);
        button->setObjectName(QStringLiteral("Cmnd%1").arg(i));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { Guarded(this, [&] { Cmnd_Click(i); }); });
        Cmnd[static_cast<std::size_t>(i)] = button;
    }
    // Panel layout (twips): two rows of label, box and extension, the buttons below.
    const int rowH = Tw(375);
    const int labelW = Tw(1400);
    const int boxW = Tw(3000);
    const int extW = Tw(500);
    const int pad = Tw(150);
    for (int row = 0; row < 2; ++row) {
        const int top = pad + row * (rowH + pad);
        Label[static_cast<std::size_t>(row * 2)]->setGeometry(pad, top, labelW, rowH);
        Text[static_cast<std::size_t>(row)]->setGeometry(pad + labelW, top, boxW, rowH);
        Label[static_cast<std::size_t>(row * 2 + 1)]->setGeometry(pad + labelW + boxW + Tw(60), top, extW, rowH);
    }
    const int panelW = pad * 2 + labelW + boxW + Tw(60) + extW;
    const int buttonTop = pad + 2 * (rowH + pad);
    Cmnd[1]->setGeometry(panelW - pad - Tw(ButtonWidth), buttonTop, Tw(ButtonWidth), Tw(ButtonHeight));
    Cmnd[0]->setGeometry(panelW - pad - 2 * Tw(ButtonWidth) - Tw(Gap), buttonTop, Tw(ButtonWidth), Tw(ButtonHeight));
    InputBase->resize(panelW, buttonTop + Tw(ButtonHeight) + pad);
    // The extension label sits level with its box.
    zentil::SetTopPositionCenter(*Label[1], *Text[0]);
    InputBase->hide();
}

void SelectProject::SetStatusPath(const std::string& path)
{
    std::string shown = path;
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    StatusPanel2->setText(Q(shown));
}

// --- Activation, layout, tabs --------------------------------------------------------------

void SelectProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded(this, [&] {
        Form_Resize();
        Form_Activate();
    });
}

void SelectProject::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Guarded(this, [&] { Form_Activate(); });
}

void SelectProject::Form_Activate()
{
    if (Tag != "Init") return;
    Tag.clear();
    const std::int16_t mode = m_session.BrowseMode;
    if (mode == project::ModeSave || mode == project::ModeSaveAs || mode == project::ModeConversionTarget) {
        const auto [project, model] = m_session.ProposedNames();
        Text[0]->setText(Q(project));
        Text[1]->setText(Q(model));
        ShowNamePanel();
    }
}

void SelectProject::ShowNamePanel()
{
    zentil::SetLeftPositionCenterF(*InputBase, *this);
    zentil::SetTopPositionCenterF(*InputBase, *this);
    InputBase->show();
    InputBase->raise();
    InputBase->setEnabled(true);
    OK->setEnabled(false);
    CANCEL->setEnabled(false);
    Text[0]->setFocus();
}

void SelectProject::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Guarded(this, [&] { Form_Resize(); });
}

void SelectProject::Form_Resize()
{
    if (isMinimized()) return;
    const int W = width();
    const int H = height();
    const int sb = Tw(StatusHeight);
    StatusBar->setGeometry(0, std::max(0, H - sb), std::max(0, W), sb);
    if (W <= 0 || H - sb <= 0) {
        TabStrip->hide();
        return;
    }
    const int okW = Tw(ButtonWidth);
    const int okH = Tw(ButtonHeight);
    const int okTop = (H - sb) - Tw(Gap) - okH;
    const int cancelLeft = W - Tw(Gap) - okW;
    CANCEL->setGeometry(cancelLeft, okTop, okW, okH);
    OK->setGeometry(cancelLeft - Tw(Gap) - okW, okTop, okW, okH);

    const int tabHeight = std::max(0, H - sb - okH - Tw(100));
    const int headerHeight = TabStrip->sizeHint().height();
    TabStrip->setGeometry(0, 0, W, std::min(headerHeight, tabHeight));
    if (tabHeight > 0) TabStrip->show();

    const int clientLeft = 0;
    const int clientTop = headerHeight;
    const int clientWidth = W;
    const int clientHeight = tabHeight - headerHeight;
    if (clientWidth <= 0 || clientHeight <= 0) {
        for (QTreeWidget* tree : TreeView) {
            tree->move(tree->x(), H + 1);
            tree->hide();
        }
        for (QWidget* w : {static_cast<QWidget*>(txtModelInfo), static_cast<QWidget*>(txtModelDetail),
                           static_cast<QWidget*>(Picture1)}) {
            w->hide();
        }
        return;
    }
    const int treeWidth = std::min(Tw(ModelTreeWidth), clientWidth);
    TreeView[0]->setGeometry(clientLeft, clientTop, treeWidth, clientHeight);
    const int infoLeft = clientLeft + treeWidth;
    txtModelInfo->setGeometry(infoLeft, clientTop, Tw(InfoWidth), std::min(Tw(InfoHeight), clientHeight));
    txtModelDetail->setGeometry(infoLeft, clientTop + Tw(InfoHeight), Tw(InfoWidth),
                                std::max(0, clientHeight - Tw(InfoHeight)));
    Picture1->setGeometry(infoLeft + Tw(InfoWidth), clientTop,
                          std::max(0, clientWidth - treeWidth - Tw(InfoWidth)), clientHeight);
    TreeView[1]->setGeometry(clientLeft, clientTop, clientWidth, clientHeight);
    for (QWidget* w : {static_cast<QWidget*>(txtModelInfo), static_cast<QWidget*>(txtModelDetail),
                       static_cast<QWidget*>(Picture1)}) {
        w->show();
    }
    QTreeWidget* selected = TreeView[TabStrip->currentIndex() == 1 ? 1 : 0];
    if (selected->isHidden()) selected->show();
    selected->raise();
    if (InputBase->isVisible()) InputBase->raise();
}

void SelectProject::TabStrip_Click(int Index)
{
    TabStrip->setCurrentIndex(Index - 1);
    if (Index == 1) {
        if (TreeView[0]->isHidden()) {
            TreeView[1]->hide();
            TreeView[0]->show();
            ShowBrowserTree(1);
        }
        OK->setEnabled(true);
    } else {
        if (TreeView[1]->isHidden()) {
            TreeView[0]->hide();
            TreeView[1]->show();
        }
        TreeView[1]->raise();
        OK->setEnabled(false);
    }
    if (InputBase->isVisible()) InputBase->raise();
}

// --- Trees -------------------------------------------------------------------------------

std::string SelectProject::NodeFolderPath(const QTreeWidgetItem* node)
{
    std::string path = node->data(0, PathRole).toString().toStdString();
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

QTreeWidgetItem* SelectProject::AddNode(QTreeWidgetItem* parent, const std::string& text, const std::string& path,
                                        NodeKind kind)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, Q(text));
    item->setIcon(0, NodeIcon(kind));
    item->setData(0, PathRole, Q(path));
    item->setData(0, KindRole, static_cast<int>(kind));
    item->setData(0, ListedRole, false);
    return item;
}

std::vector<std::string> SelectProject::ListedFolders(int kind) const
{
    std::vector<std::string> folders;
    for (const auto& [k, path] : m_listed) {
        if (k == kind) folders.push_back(path);
    }
    return folders;
}

void SelectProject::ListFolderContents(QTreeWidgetItem* node, int kind)
{
    if (node == nullptr) return;
    const int nodeKind = node->data(0, KindRole).toInt();
    if (nodeKind == ModelNode || nodeKind == Ver1ModelNode) return;
    ui::BusyCursor busy;
    const std::string path = NodeFolderPath(node);
    m_listed.emplace_back(kind, path);
    const bool projectFolder = EndsWith(Lower(path), ".kor/");
    const bool firstVersion = FirstVersionMode();
    // First-version mode: the models of the folder, each once.
    std::vector<std::string> ver1Models;
    std::error_code error;
    fs::directory_iterator it(core::FsPath(path), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;  // hidden
        std::error_code statusError;
        const fs::file_status status = it->status(statusError);
        if (statusError) continue;
        if (fs::is_directory(status)) {
            // The result folders of a project are not shown (all folders are
            // in first-version mode).
            if (!firstVersion && kind == 1 && projectFolder && EndsWith(Lower(name), ".ana")) continue;
            AddNode(node, name, path + name + "/", FolderNode);
        } else if (firstVersion) {
            // A model is known by its marker file: its name and "ft077". A
            // model folder's own marker adds no child (the folder is the model).
            if (kind != 1 || !fs::is_regular_file(status)) continue;
            const std::size_t at = Lower(name).find("ft077");
            if (at == std::string::npos || at == 0) continue;
            const std::string model = name.substr(0, at);
            if (model == node->text(0).toStdString()) continue;
            if (std::find(ver1Models.begin(), ver1Models.end(), model) != ver1Models.end()) continue;
            ver1Models.push_back(model);
            AddNode(node, model, path + model, Ver1ModelNode);
        } else if (kind == 1 && fs::is_regular_file(status) && EndsWith(name, ".inp")) {
            AddNode(node, name, path + name, ModelNode);
        }
    }
    node->setData(0, ListedRole, true);
    node->sortChildren(0, Qt::AscendingOrder);
}

// Lists the start node and goes down the folders on the way to `target`
// (a folder path ending with "/"); returns the node of the target or nullptr.
QTreeWidgetItem* SelectProject::WalkTo(QTreeWidget* tree, QTreeWidgetItem* start, const std::string& target, int kind)
{
    QTreeWidgetItem* node = start;
    while (node != nullptr) {
        if (!node->data(0, ListedRole).toBool()) ListFolderContents(node, kind);
        node->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            if (child->data(0, KindRole).toInt() != FolderNode) continue;
            const std::string path = NodeFolderPath(child);
            if (path == target) {
                tree->setCurrentItem(child);
                if (!child->data(0, ListedRole).toBool()) ListFolderContents(child, kind);
                child->setExpanded(true);
                return child;
            }
            if (target.starts_with(path)) {
                next = child;
                break;
            }
        }
        node = next;
    }
    return nullptr;
}

void SelectProject::ShowBrowserTree(int kind)
{
    ui::BusyCursor busy;
    if (kind == 1) {
        QTreeWidget* tree = TreeView[0];
        tree->clear();
        if (FirstVersionMode()) {
            m_session.BeforeType = 0;
            m_session.Ver1ModelPath.clear();
        }
        std::string r = core::DataRoot;
        if (zentil::TrimBlanks(r).empty()) {
            OK->setEnabled(false);
            return;
        }
        if (r.size() > 1 && r.back() == '/') r.pop_back();
        QTreeWidgetItem* root = AddNode(nullptr, r, core::DataRoot, RootNode);
        tree->addTopLevelItem(root);
        QTreeWidgetItem* reached = nullptr;
        if (core::ProjectFolder.empty()) {
            tree->setCurrentItem(root);
            ListFolderContents(root, 1);
            root->setExpanded(true);
            reached = root;
        } else {
            reached = WalkTo(tree, root, core::DataRoot + core::ProjectFolder, 1);
        }
        if (reached != nullptr && !core::ModelFile.empty() && !FirstVersionMode()) {
            for (int i = 0; i < reached->childCount(); ++i) {
                QTreeWidgetItem* child = reached->child(i);
                if (child->data(0, KindRole).toInt() == ModelNode && child->text(0).toStdString() == core::ModelFile) {
                    tree->setCurrentItem(child);
                }
            }
        }
        tree->raise();
        if (tree->isVisible()) tree->setFocus();
        OK->setEnabled(false);
        if (FirstVersionMode()) {
            // The walk reached the remembered folder: the remembered model in it.
            if (reached != nullptr && reached != root) RecogniseVer1Model(reached);
            return;
        }
        if (!core::ModelFile.empty() && core::FileExists(core::CurrentModelPath())) {
            OK->setEnabled(true);
            ModelInfoShow(core::CurrentModelPath(), core::ModelFile);
        }
        return;
    }

    QTreeWidget* tree = TreeView[1];
    tree->clear();
    const std::string target = core::DataRoot;
    for (const std::string& drive : DriveList) {
        QTreeWidgetItem* node = AddNode(nullptr, drive, drive, DriveNode);
        tree->addTopLevelItem(node);
        if (target == drive) {
            tree->setCurrentItem(node);
            ListFolderContents(node, 2);
            node->setExpanded(true);
        } else if (target.starts_with(drive)) {
            WalkTo(tree, node, target, 2);
        }
    }
    tree->raise();
    if (tree->isVisible()) tree->setFocus();
}

void SelectProject::TreeView_NodeClick(int Index, QTreeWidgetItem* Node)
{
    if (Node == nullptr) return;
    QTreeWidget* tree = TreeView[static_cast<std::size_t>(Index)];
    if (Index == 1) {
        tree->setCurrentItem(Node);
        if (!Node->data(0, ListedRole).toBool()) ListFolderContents(Node, 2);
        const std::string p = NodeFolderPath(Node);
        if (p != core::DataRoot) {
            core::ProjectFolder.clear();
            core::ModelFile.clear();
        }
        core::DataRoot = p;
        SetStatusPath(p);
        return;
    }

    // Nothing of the model shown before stays beside another item.
    OK->setEnabled(false);
    Picture1->Cls();
    if (FirstVersionMode()) {
        ClearVer1Summary();
    } else {
        txtModelInfo->clear();
        txtModelDetail->clear();
    }
    tree->setCurrentItem(Node);
    const int kind = Node->data(0, KindRole).toInt();
    if (kind != ModelNode && !Node->data(0, ListedRole).toBool()) ListFolderContents(Node, 1);
    Node->setExpanded(true);
    const std::string text = Node->text(0).toStdString();
    if (FirstVersionMode()) {
        if (kind == RootNode) return;
        m_session.BeforeType = 0;
        // A first-version model one level below a folder directly in the
        // data root: a model folder inside a project folder (its files in
        // it, named by it) or a model of a data folder.
        QTreeWidgetItem* parent = Node->parent();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        if (parent == nullptr || parent->parent() != root) return;
        const std::string parentText = parent->text(0).toStdString();
        const bool inProject = Lower(parentText).find(".kor") != std::string::npos;
        std::string folder;
        if (inProject && kind == FolderNode && project::ver1::FindVer1File(NodeFolderPath(Node) + text, 77)) {
            m_session.BeforeType = 1;
            folder = NodeFolderPath(Node);
        } else if (!inProject && kind == Ver1ModelNode &&
                   project::ver1::FindVer1File(NodeFolderPath(parent) + text, 77)) {
            m_session.BeforeType = 2;
            folder = NodeFolderPath(parent);
        } else {
            return;
        }
        core::ProjectFolder = parentText + "/";
        core::ModelFile = text + ".inp";
        if (Ver1ModelShow(folder, parentText, text)) OK->setEnabled(true);
        return;
    }
    QTreeWidgetItem* parent = Node->parent();
    const bool parentIsRoot = parent != nullptr && parent->data(0, KindRole).toInt() == RootNode;
    if (kind == FolderNode && Lower(text).find(".kor") != std::string::npos) {
        // Only a folder directly in the data root can be the project folder.
        if (parentIsRoot) core::ProjectFolder = text + "/";
        return;
    }
    if (kind == ModelNode && parent != nullptr) {
        const std::string path = Node->data(0, PathRole).toString().toStdString();
        QTreeWidgetItem* grandParent = parent->parent();
        const bool inProject = grandParent != nullptr && grandParent->data(0, KindRole).toInt() == RootNode &&
                               NodeFolderPath(grandParent) == core::DataRoot;
        if (inProject) {
            OK->setEnabled(true);
            core::ProjectFolder = parent->text(0).toStdString() + "/";
            core::ModelFile = text;
        }
        // A model elsewhere below the data root is shown but cannot be chosen.
        ModelInfoShow(path, text);
    }
}

// --- Summary -------------------------------------------------------------------------------

void SelectProject::ModelInfoShow(const std::string& path, const std::string& modelFile)
{
    const std::optional<project::ModelSummary> summary = project::ReadModelSummary(path, modelFile);
    Picture1->Cls();
    if (!summary) return;  // a model that cannot be read shows nothing
    txtModelInfo->setPlainText(Q(summary->Info));
    txtModelDetail->setPlainText(Q(summary->Detail));
    Picture1->View.DiagramType = 0;
    Picture1->Show(summary->Thumbnail, project::SetThumbnailDisplay());
}

// The remembered first-version model inside the folder the tree was built
// down to: selected, summarised and offered to OK when it is there.
void SelectProject::RecogniseVer1Model(QTreeWidgetItem* found)
{
    m_session.BeforeType = 0;
    const std::string name = project::Ver1ModelName(core::ModelFile);
    if (name.empty() || found->parent() == nullptr || found->parent()->parent() != nullptr) return;
    QTreeWidgetItem* model = nullptr;
    for (int i = 0; i < found->childCount(); ++i) {
        if (found->child(i)->text(0).toStdString() == name) model = found->child(i);
    }
    if (model == nullptr) return;
    const std::string heading = found->text(0).toStdString();
    const bool inProject = Lower(heading).find(".kor") != std::string::npos;
    const int kind = model->data(0, KindRole).toInt();
    std::string folder;
    if (inProject && kind == FolderNode && project::ver1::FindVer1File(NodeFolderPath(model) + name, 77)) {
        m_session.BeforeType = 1;
        folder = NodeFolderPath(model);
    } else if (!inProject && kind == Ver1ModelNode && project::ver1::FindVer1File(NodeFolderPath(found) + name, 77)) {
        m_session.BeforeType = 2;
        folder = NodeFolderPath(found);
    } else {
        return;
    }
    TreeView[0]->setCurrentItem(model);
    core::ModelFile = name + ".inp";
    if (Ver1ModelShow(folder, heading, name)) OK->setEnabled(true);
}

void SelectProject::ClearVer1Summary()
{
    txtModelInfo->clear();
    txtModelDetail->clear();
    m_session.Ver1ModelPath.clear();
}

bool SelectProject::Ver1ModelShow(const std::string& folder, const std::string& heading, const std::string& name)
{
    Picture1->Cls();
    m_session.Ver1ModelPath.clear();
    project::Ver1Summary summary;
    try {
        summary = project::ReadVer1Summary(folder, heading, name);
    } catch (const std::exception& error) {
        // A damaged file: the user is told which one; the model cannot be chosen.
        txtModelInfo->clear();
        txtModelDetail->clear();
        zentil::ErrorMessage(m_session.Caption(), error.what());
        return false;
    }
    txtModelInfo->setPlainText(Q(summary.Info));
    txtModelDetail->setPlainText(Q(summary.Detail));
    m_session.Ver1ModelPath = summary.ModelPath;
    Picture1->View.DiagramType = 0;
    Picture1->Show(summary.Thumbnail, project::SetThumbnailDisplay());
    return true;
}

// --- Commands ---------------------------------------------------------------------------------

void SelectProject::OK_Click()
{
    if (!m_session.OK_Click()) return;
    m_okPressed = true;
    m_closing = true;
    done(QDialog::Accepted);
}

void SelectProject::CANCEL_Click()
{
    m_session.CANCEL_Click();
    m_closing = true;
    done(QDialog::Rejected);
}

void SelectProject::done(int result)
{
    m_session.Unload();
    QDialog::done(result);
}

void SelectProject::reject()
{
    // Esc while the name panel is up does nothing (CANCEL is disabled then).
    if (!CANCEL->isEnabled()) return;
    Guarded(this, [&] { CANCEL_Click(); });
}

void SelectProject::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The close box behaves as CANCEL.
    event->ignore();
    Guarded(this, [&] { CANCEL_Click(); });
}

void SelectProject::Cmnd_Click(int Index)
{
    if (Cmnd[static_cast<std::size_t>(Index)]->text().contains(QStringLiteral("ＯＫ"))) {
        std::string project = Text[0]->text().toStdString();
        std::string model = Text[1]->text().toStdString();
        project::NameFocus focus = project::NameFocus::None;
        const bool done = m_session.CreateNames(project, model, focus);
        Text[0]->setText(Q(project));
        Text[1]->setText(Q(model));
        if (done) {
            m_okPressed = true;
            m_closing = true;
            this->done(QDialog::Accepted);
            return;
        }
        if (focus == project::NameFocus::Project) Text[0]->setFocus();
        if (focus == project::NameFocus::Model) Text[1]->setFocus();
        return;
    }
    InputBase->hide();
    OK->setEnabled(true);
    CANCEL->setEnabled(true);
    TreeView[0]->setFocus();
}

// --- Trees' mouse and focus, the name boxes' keys, the panel's drag -------------------------------

bool SelectProject::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = false;
    Guarded(this, [&] {
        // Right button in a tree: the name panel in save and save-as modes.
        for (int i = 0; i < 2; ++i) {
            QTreeWidget* tree = TreeView[static_cast<std::size_t>(i)];
            if (watched == tree->viewport() && event->type() == QEvent::MouseButtonPress) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const std::int16_t mode = m_session.BrowseMode;
                if (mouse->button() == Qt::RightButton && InputBase->isHidden() &&
                    (mode == project::ModeSave || mode == project::ModeSaveAs)) {
                    ShowNamePanel();
                    handled = true;
                }
            }
            if (watched == tree && event->type() == QEvent::FocusIn && i == 0 && InputBase->isVisible() &&
                InputBase->isEnabled()) {
                InputBase->raise();
                QTimer::singleShot(0, Text[0], [box = Text[0]] { box->setFocus(); });
            }
        }
        // The tab strip passes the focus on to the tree of its tab.
        if (watched == TabStrip && event->type() == QEvent::FocusIn) {
            QTreeWidget* tree = TreeView[TabStrip->currentIndex() == 1 ? 1 : 0];
            if (tree->isVisible()) tree->setFocus();
        }
        for (int i = 0; i < 2; ++i) {
            QLineEdit* box = Text[static_cast<std::size_t>(i)];
            if (watched != box) continue;
            if (event->type() == QEvent::FocusIn) {
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
            } else if (event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    if (i == 0) {
                        Text[1]->setFocus();
                    } else {
                        Cmnd[0]->setFocus();
                    }
                    handled = true;
                }
            }
        }
        if (watched == InputBase) {
            if (event->type() == QEvent::MouseButtonPress) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton) {
                    m_grab = mouse->position().toPoint();
                    m_dragging = true;
                    // The press grabs the mouse for the panel until the release.
                    InputBase->setCursor(Qt::ClosedHandCursor);
                    handled = true;
                }
            } else if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                m_dragging = false;
                InputBase->unsetCursor();
                DropNamePanel(mouse->globalPosition().toPoint());
                handled = true;
            }
        }
    });
    return handled || QDialog::eventFilter(watched, event);
}

// A drop on the picture, a summary box or a tree moves the panel so that the
// point it was grabbed at lies under the pointer; elsewhere it stays.
void SelectProject::DropNamePanel(const QPoint& globalPos)
{
    // The target is the control under the pointer, the panel itself not counted.
    const QPoint inDialog = mapFromGlobal(globalPos);
    const std::vector<QWidget*> targets = {txtModelInfo, txtModelDetail, Picture1, TreeView[0], TreeView[1]};
    QWidget* hit = nullptr;
    for (QWidget* w : targets) {
        if (w->isVisible() && w->geometry().contains(inDialog)) {
            hit = w;
            break;
        }
    }
    if (hit != nullptr) {
        // The grabbed point lands under the pointer (one pixel further right
        // and lower on every target but the information box).
        const int pixel = hit == txtModelInfo ? 0 : 1;
        InputBase->move(inDialog - m_grab + QPoint(pixel, pixel));
    }
    InputBase->setEnabled(true);
    Text[0]->setFocus();
}

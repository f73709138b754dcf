// The project and model browser window: the model tree and the data-path
// tree under two tabs, the model summary and thumbnail, the name panel, and
// OK / CANCEL, which run the mode's action of the browser session.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "project/browser_session.h"
#include "project/model_summary.h"
#include "ui/project/thumbnail_painter.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::ui {

// The thumbnail picture: draws the browser's own drawing data.
class ThumbnailPicture : public QWidget {
    Q_OBJECT

public:
    explicit ThumbnailPicture(QWidget* parent);
    void Show(const project::ThumbnailData& data, const project::ThumbnailDisplay& display);
    void Cls();
    bool HasDrawing() const { return m_data.has_value(); }
    SelectProjectView View;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<project::ThumbnailData> m_data;
    project::ThumbnailDisplay m_display;
};

}  // namespace korvel::ui

class SelectProject : public QDialog {
    Q_OBJECT

public:
    // Tree node kinds.
    enum NodeKind { RootNode = 0, FolderNode = 1, ModelNode = 2, DriveNode = 3, Ver1ModelNode = 4 };

    // The browser's load (the mode and the entry names, both trees built).
    SelectProject(std::int16_t mode, korvel::project::BrowserHost& host, QWidget* parent = nullptr);
    ~SelectProject() override;

    korvel::project::BrowserSession& Session() { return m_session; }
    // True after OK carried out the mode's action.
    bool OkPressed() const { return m_okPressed; }

    // --- Trees ------------------------------------------------------------------
    void ShowBrowserTree(int kind);
    void ListFolderContents(QTreeWidgetItem* node, int kind);
    static std::string NodeFolderPath(const QTreeWidgetItem* node);
    // The folders listed so far in one tree (1 the model tree, 2 the
    // data-path tree), in order.
    std::vector<std::string> ListedFolders(int kind) const;

    // --- Summary ------------------------------------------------------------------
    void ModelInfoShow(const std::string& path, const std::string& modelFile);
    // The first-version model `name` in `folder` (ending with "/"), the
    // heading on the information box's first line. False when it could not
    // be read (the user has been told which file is damaged).
    bool Ver1ModelShow(const std::string& folder, const std::string& heading, const std::string& name);
    // First-version mode: the kind of the selection (0 none, 1 a model
    // folder in a project folder, 2 a model in a data folder) and the model
    // in view (folder and name, empty when none).
    std::int16_t BeforeType() const { return m_session.BeforeType; }
    const std::string& Ver1ModelPath() const { return m_session.Ver1ModelPath; }

    // --- Handlers -----------------------------------------------------------------
    void OK_Click();
    void CANCEL_Click();
    void Cmnd_Click(int Index);
    void TabStrip_Click(int Index);
    void TreeView_NodeClick(int Index, QTreeWidgetItem* Node);

    // The drive list: this system has the one root "/".
    std::vector<std::string> DriveList{"/"};

    // --- Controls -------------------------------------------------------------------
    std::array<QTreeWidget*, 2> TreeView{};
    QTabBar* TabStrip = nullptr;
    korvel::ui::ThumbnailPicture* Picture1 = nullptr;
    QPlainTextEdit* txtModelInfo = nullptr;
    QPlainTextEdit* txtModelDetail = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* CANCEL = nullptr;
    QFrame* InputBase = nullptr;
    std::array<QLabel*, 4> Label{};
    std::array<QLineEdit*, 2> Text{};
    std::array<QPushButton*, 2> Cmnd{};

    // The tag: "Init" until the first activation.
    std::string Tag;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Form_Activate();
    void Form_Resize();
    void ShowNamePanel();
    void SetStatusPath(const std::string& path);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& text, const std::string& path,
                             NodeKind kind);
    bool FirstVersionMode() const { return m_session.BrowseMode == korvel::project::ModeFirstVersion; }
    void RecogniseVer1Model(QTreeWidgetItem* found);
    void ClearVer1Summary();
    QTreeWidgetItem* WalkTo(QTreeWidget* tree, QTreeWidgetItem* start, const std::string& target, int kind);
    void DropNamePanel(const QPoint& globalPos);
    int Tw(double twips) const;

    korvel::project::BrowserSession m_session;
    bool m_okPressed = false;
    bool m_closing = false;
    std::vector<std::pair<int, std::string>> m_listed;
    QPoint m_grab;
    bool m_dragging = false;
};

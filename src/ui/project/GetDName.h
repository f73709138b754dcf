// The folder picker: the user chooses one folder from the tree of the root
// folder "/" or of the data root. The caller sets the starting folder in
// PickedFolder and reads the chosen folder (ending with "/") from it after
// the dialog has closed; "ｷｬﾝｾﾙ" and the close box leave it empty. The caption
// is also the mode: "コピー元のフォルダ" takes only a ".kor" folder,
// "プロジェクトフォルダ" a ".kor" folder after the deletion question.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::ui {

class GetDName : public QDialog {
public:
    explicit GetDName(QWidget* parent = nullptr);

    // Sets the caption, which selects the tests of OK.
    void GetDirName_FormCaption(const std::string& FromCaption);

    // The controls, for the tests.
    QLineEdit* PathName = nullptr;
    QTreeWidget* TreeView = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The folder path of a node, ending with "/".
    static std::string NodeFolderPath(const QTreeWidgetItem* node);

    void Command_Click(int Index);
    void TreeView_NodeClick(QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTree();
    void ShowDataRootTree(const std::string& path);
    void ShowDriveTree(const std::string& target);
    void ListSubFolders(QTreeWidgetItem* node);
    void WalkTo(QTreeWidgetItem* node, const std::string& target);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& text, const std::string& path,
                             bool root);

    std::string m_start;  // PickedFolder when the dialog was loaded
    bool m_built = false;
    bool m_done = false;
};

}  // namespace korvel::ui

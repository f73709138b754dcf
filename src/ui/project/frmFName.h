// The name dialog of a project backup or restore: shows the source project
// folder and the folder that receives the copy (PickedFolder), proposes the
// source project's name and, on OK, copies the project into the receiving
// folder under the name and ".kor".
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::ui {

class frmFName : public QDialog {
public:
    explicit frmFName(QWidget* parent = nullptr);

    // Stores the operation ("バックアップ", "リストア") and the source folder
    // and fills the dialog.
    void GetFiName_FiCaption(const std::string& SelectFolder2, const std::string& SelectFolder);

    void Cmd_Click(int Index);

    std::string OperationText;
    std::string SourceFolder;
    std::string ProjectName;
    std::vector<std::string> SourcePathParts;

    QLabel* SourcePath = nullptr;  // Label2(0)
    QLabel* TargetPath = nullptr;  // Label2(1)
    QLabel* NamFi = nullptr;
    QLineEdit* PjText = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCopyPaths();
    bool MakeCopy(const std::string& target);
};

}  // namespace korvel::ui

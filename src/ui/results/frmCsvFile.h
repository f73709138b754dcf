// The dialog "CSVファイル出力": writes the displacements, member end forces
// and support reactions of the last analysis as CSV files into a folder the
// user chooses.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCsvFile : public QDialog {
    Q_OBJECT

public:
    explicit frmCsvFile(QWidget* parent = nullptr);

    QLabel* Label1[2] = {};     // "出力先フォルダ指定", "ファイル名"
    QLabel* Label2 = nullptr;   // the output folder
    QPushButton* CmndRef = nullptr;
    QLineEdit* Text1 = nullptr;  // the base file name
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1[3] = {};
    QLabel* Label3[3] = {};
    QLabel* Label4[3] = {};
    QPushButton* CmndSelect[2] = {};
    QPushButton* OK = nullptr;
    QPushButton* CANCEL = nullptr;

    // The folder-selection dialog: owner and starting folder in, the chosen
    // folder out (empty when cancelled). Tests replace it.
    std::function<std::string(QWidget* owner, const std::string& start)> SelForderDialog1;

    void CmndRef_Click();
    void CmndSelect_Click(int index);
    void OK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

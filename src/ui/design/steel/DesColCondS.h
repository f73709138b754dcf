// The column design-condition dialog "柱の個材断算ﾊﾟﾗﾒｰﾀの変更": edits one
// column row of the steel member list. The row comes in through the settings
// store (KORVELVer2, "DES_S": "ID", "BUFNUM", "BUF0".."BUF39") and OK writes
// it back, writes the per-load-case axial corrections, orthogonal moments and
// their two switches into the member's record and answers "X" in the opener's
// Tag. Cancel and the close box write nothing; Enter and Esc press no button.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "design/steel/steel_records.h"
#include "ui/design/steel/condition_controls.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::platform {
class FlexGrid;
}

class DesColCondS : public QDialog, public korvel::steel::forms::ConditionControls {
    Q_OBJECT

public:
    // Builds the dialog and runs Form_Load (the keys and the member record
    // are read here).
    DesColCondS(korvel::forms::OpenerTag& opener, korvel::steel::SteelDesign& design, QWidget* parent = nullptr);

    // The nine section types in list order, and the codes OK writes back.
    static const std::array<const char*, 9> SectionItems;
    static const std::array<const char*, 9> SectionCodes;

    // The dialog's copy of the member row and the member's index.
    std::vector<std::string> BufValues;
    std::int16_t MemberIndex = 0;

    QGroupBox* Frame1 = nullptr;
    QComboBox* cmbNN = nullptr;
    QPushButton* Command1 = nullptr;
    std::array<QLabel*, 2> lblPosition{};
    std::array<QLabel*, 2> lblType{};
    QLabel* lblParal1 = nullptr;
    QLabel* lblParal2 = nullptr;
    QLabel* lblParal3 = nullptr;
    QLabel* lblParal4 = nullptr;
    QLabel* lblParal5 = nullptr;
    std::array<QLineEdit*, 2> txtParam1{};
    std::array<QLineEdit*, 2> txtParam2{};
    std::array<QLineEdit*, 2> txtParam3{};
    std::array<QLineEdit*, 2> txtParam4{};
    std::array<QLineEdit*, 2> txtParam5{};
    std::array<QLabel*, 2> lblX1{};
    std::array<QLabel*, 2> lblX2{};
    std::array<QLabel*, 2> lblX3{};
    std::array<QLabel*, 2> lblX4{};

    QLabel* Label4 = nullptr;
    QLineEdit* txtXL = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtYL = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbFCH = nullptr;
    QLabel* Label8 = nullptr;

    QGroupBox* fraN = nullptr;
    QCheckBox* chkN = nullptr;
    korvel::platform::FlexGrid* grdN = nullptr;
    QLineEdit* txtN = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* fraMY = nullptr;
    QCheckBox* chkMY = nullptr;
    korvel::platform::FlexGrid* grdMY = nullptr;
    QLineEdit* txtMY = nullptr;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The text boxes of a section row by column: Param(k, i) is
    // txtParam<k+1>(i); Separator(k, i) is lblX<k+1>(i).
    QLineEdit* Param(int k, int i) const;
    QLabel* Separator(int k, int i) const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbNN_Click();
    // "断面テーブル参照": hands the section type and the dimensions of boxes
    // 1 to 4 to the section picker and writes the picked section into the
    // shown row's boxes; a cancelled pick changes nothing.
    void Command1_Click();
    // Shows the section picker modally on SelectedSectionText; tests script it.
    // Unset, the steel section picker opens.
    static inline std::function<void(QWidget* parent)> OpenSectionPicker;
    void chkN_Click();
    void chkMY_Click();

    // Set by a key typed into a grid box or by a row copy; cleared by Enter
    // and Escape.
    bool NIsEditedTextbox = false;
    bool MYIsEditedTextbox = false;

protected:
    // A close from the window frame counts as Cancel.
    void closeEvent(QCloseEvent* event) override;
    // Esc closes nothing.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void Form_Load();
    void LayoutGrid(korvel::platform::FlexGrid* grid, int dataRows);
    // The grid's current cell changed: the box takes its text and stands
    // over it.
    void EnterCell(korvel::platform::FlexGrid* grid, QLineEdit* box);
    // Lays the box exactly over the grid's current cell.
    void PlaceBox(korvel::platform::FlexGrid* grid, QLineEdit* box);
    void SwitchGrid(QCheckBox* check, korvel::platform::FlexGrid* grid, QLineEdit* box);
    std::string Buf(int k) const;

    // The keys of a grid box: walks the current cell, F2 edit mode, Escape,
    // the keypad multiply row copy. True when the key is used up.
    bool GridKey(bool axial, int key, bool keypad);
    bool RowCopy(korvel::platform::FlexGrid* grid, QLineEdit* box, bool& edited, bool& copying);

    bool NIsInCellEdit = false;
    bool MYIsInCellEdit = false;
    bool NIsRowCopying = false;
    bool MYIsRowCopying = false;
    QString NSavedCellText;
    QString MYSavedCellText;

    korvel::forms::OpenerTag& m_opener;
    korvel::steel::SteelDesign& m_design;
    bool m_closing = false;
};

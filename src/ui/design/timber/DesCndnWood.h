// The design conditions of the timber design: the construction region, the
// load-case factors of the region's load combinations and the standard grade
// and section. It loads DSN.WD into the timber design it is given when it
// opens, and stores and saves that design whenever the user leaves it,
// answering "ON" (次へ) or "END" (終了, close box).
#pragma once

#include "design/timber/wood_design.h"
#include "ui/design/timber/step_opener.h"
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvel::platform {
class FlexGrid;
}

namespace korvel::design::timber {


class DesCndnWood : public QDialog {
    Q_OBJECT

public:
    DesCndnWood(WoodStepOpener& opener, WoodDesignRec& design, QWidget* parent = nullptr);

    // False when the design data could not be loaded (the user was told and
    // the answer "END" given): the dialog is not to be shown.
    bool LoadedOk() const { return m_loadedOk; }
    // Shows the dialog modally when it loaded.
    static void Open(WoodStepOpener& opener, WoodDesignRec& design, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label2{};
    std::array<QRadioButton*, 2> Option1{};
    korvel::platform::FlexGrid* Grid1 = nullptr;
    QLineEdit* InputBox = nullptr;
    QLineEdit* InputEditBox = nullptr;
    QPushButton* DummyFocus = nullptr;
    std::array<QComboBox*, 2> Combo1{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool Loading = false;
    bool EditActive = false;
    std::int32_t EditRow = 0;
    std::int32_t EditCol = 0;
    bool EditLineSync = false;

    void FillWoodConditions();
    void StoreWoodConditions();
    void StartEdit(int startChar = 0);
    void CommitEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void Option1_Click(int index);
    void Leave(const char* answer);
    bool FactorsUsable();
    void PlaceTypingBox(int row, int col, int lessHeight);
    void ParkTypingBox();
    void MoveAfterEnter(bool back = false);
    void Form_KeyDown(std::int16_t& keyCode, std::int16_t& shift);
    void Grid1_KeyPress(int& keyAscii);
    void Grid1_GotFocus();
    void Grid1_RowColChange();
    void InputBox_Change();
    void InputBox_KeyPress(int& keyAscii);
    void InputEditBox_Change();
    void InputEditBox_GotFocus();
    void InputEditBox_KeyPress(int& keyAscii);
    void InputEditBox_LostFocus();

    WoodStepOpener& m_opener;
    WoodDesignRec& m_design;
    bool m_loadedOk = false;
    bool m_firstShown = false;
    bool m_committing = false;
    bool m_leaving = false;
    bool m_boxOverCell = false;  // the typing box holds an edit of cell (EditRow, EditCol)
    std::string m_boxClass = "0.";
};

}  // namespace korvel::design::timber

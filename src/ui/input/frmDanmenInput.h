// frmDanmenInput: the section-definition dialog. It takes one SECT row from
// SelectedSectionText, lets the user define it directly, as B×D or by picking
// a steel shape or a timber section (and species) from the section tables,
// and leaves the defined row in SelectedSectionText (OK), "" (ｷｬﾝｾﾙ) or the
// row as it came (the close box).
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/input/section_picker.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::platform {
class FlexGrid;
}

class frmDanmenInput : public QDialog {
    Q_OBJECT

public:
    // Loads the dialog from SelectedSectionText and the seven table files.
    explicit frmDanmenInput(QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;  // the definition type = SECT TYPE
    QComboBox* Combo2 = nullptr;  // the timber species (entry 0 empty)
    std::array<QLineEdit*, 4> Text1{};  // section number, φ, E, G
    std::array<QLineEdit*, 3> Text2{};  // A, I, As
    std::array<QLineEdit*, 4> Text3{};  // B, D, κ, As
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;  // 直接入力
    QGroupBox* Frame3 = nullptr;  // ＢｘＤ入力
    std::vector<korvel::platform::FlexGrid*> Grid1;  // 0 H, 1 BOX, 2 PIPE, 3 MIZO, 4 timber, 5 YAMA
    std::vector<QLabel*> Label1;  // 5 and 6: the units of E and G
    QLabel* Label2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    korvel::ui::SectionFieldTexts SectionFields;
    std::int16_t Loading = 0;
    std::string TextOnFocus;

    void cmdOK_Click();
    void cmdCancel_Click();
    void Combo1_Click();
    void Combo2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void FillGrid(korvel::platform::FlexGrid& grid, const korvel::ui::PickerTable& table);
    void KeepRowInView(korvel::platform::FlexGrid& grid);
    void SelectWholeRow(korvel::platform::FlexGrid& grid);
    korvel::platform::FlexGrid* ShownGrid() const;
    void Text_GotFocus(QLineEdit* box);
    void Text_LostFocus(QLineEdit* box);

    bool m_activated = false;
    // The card as it came when it was a timber card (what OK keeps of it).
    std::optional<korvel::ui::SectionFieldTexts> m_incomingTimber;
};

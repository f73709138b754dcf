// InpUNIT: the unit form (keyword UNIT): the input and output unit systems,
// the SI conversion factor and whether output forces are given in the small
// unit (kg, N) or the large one (t, kN). The choices go into CurrentModel at
// once; no data are converted.
#pragma once

#include <array>

#include "ui/input/single_record_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class InpUNIT : public SingleRecordForm {
    Q_OBJECT

public:
    explicit InpUNIT(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QLabel*, 3> Label1{};
    std::array<QComboBox*, 2> Combo1{};  // 0 input units, 1 output units
    QLineEdit* Text1 = nullptr;          // the SI conversion factor
    std::array<QRadioButton*, 2> Option1{};

    void Combo1_Click(int Index);
    void Option1_Click(int Index);

    // Whether a factor text may be saved: empty, or one complete number that
    // is not negative (an exponent allowed).
    static bool FactorAccepted(const std::string& text);

protected:
    void FillControls(korvel::core::KeywordRecord* card) override;
    bool ValidateFields() override;
    std::vector<std::string> CardFields() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Form_KeyDown: a key that no control took goes with the focused control
    // to the clipboard commands.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Text1_Change();
    bool Text1_KeyPress(int keyAscii);
    void SetOption(int index);

    bool m_factorEdited = false;
};

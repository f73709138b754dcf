// "表示範囲設定": the rectangle of node coordinates the model drawing is
// limited to and the rule for lines partly inside it. Edits the range of the
// display settings in memory (DisplayInMemory's RangeMin, RangeMax and
// RangeMode) and saves it with the model display lines in MODELEST.PRM.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

class SetLimit1 : public QDialog {
    Q_OBJECT
public:
    // Form load: the fields and the rule from the settings in memory.
    explicit SetLimit1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;  // "表示範囲指定"
    QGroupBox* Frame2 = nullptr;  // "表示要素指定"
    std::array<QLineEdit*, 2> Text1{};  // minimum X, Y
    std::array<QLineEdit*, 2> Text2{};  // maximum X, Y
    std::array<QLabel*, 2> Label3{};
    QComboBox* Combo1 = nullptr;
    std::array<QPushButton*, 2> Cmnd{};

    void Cmnd_Click(int index);
    // A field loses the focus: a text that is not blank is reformatted.
    void Field_LostFocus(QLineEdit* field);
    // Enter in a field.
    void Field_Enter(QLineEdit* field);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetFieldText(QLineEdit* field, const std::string& text);
    bool m_placed = false;
};

// "表示属性設定（解析結果表示用）": how the result diagrams are drawn: the
// eleven result display lines, the drawn length of each diagram's largest
// value, the decimals of the printed forces, the axial-force colours and
// whether the scales cover all load cases. Saves LOADEST1.PRM.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <array>

#include "drawing/display_rows.h"
#include "ui/display/display_family.h"

class DispOptionAna : public korvel::ui::DisplayDialogBase {
    Q_OBJECT
public:
    explicit DispOptionAna(QWidget* parent = nullptr);

    // Frame1 文字設定, Frame2 線設定, Frame3 変位図, Frame4 モーメント図,
    // Frame5 軸力図, Frame6 表示倍率・桁数, Frame7 せん断力図 (index 0 unused).
    std::array<QGroupBox*, 8> Frame{};
    std::array<korvel::ui::FontBox*, 6> Label2{};
    std::array<korvel::ui::Swatch*, 11> PictureColor{};
    std::array<QComboBox*, 5> ComboDOT{};
    std::array<QComboBox*, 5> ComboSEN{};  // members 1 to 4
    std::array<QComboBox*, 8> ComboONOFF{};
    QCheckBox* CheckMaru = nullptr;
    QCheckBox* CheckDanmenNo = nullptr;
    std::array<QLineEdit*, 7> Text1{};
    QCheckBox* Check1 = nullptr;  // "全荷重ケースを考慮"

    void ShowDisplayLines() override;
    korvel::drawing::ResultOptionControls Controls() const;

    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);

protected:
    void StoreDisplayLines() override;
    bool FieldsAccepted() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text of each field as last shown or accepted: what a refused text
    // gives way to.
    std::array<QString, 7> m_accepted;
};

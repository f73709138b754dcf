// "表示属性設定（断面算定用）": how the steel design view is drawn: fonts,
// colours and visibility of the numbers, the node symbol, and the six ratio
// bands (limits, pen width, line type, colour). Edits DisplayInMemory.Design and
// saves DESGNEST.PRM.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <array>

#include "drawing/display_rows.h"
#include "ui/display/display_family.h"

class DispOptionDesgn : public korvel::ui::DisplayDialogBase {
    Q_OBJECT
public:
    explicit DispOptionDesgn(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;  // "文字設定"
    QGroupBox* Frame2 = nullptr;  // "線設定"
    std::array<QLabel*, 3> Label5{};
    std::array<korvel::ui::FontBox*, 3> Label2{};
    korvel::ui::Swatch* Picture1 = nullptr;
    std::array<QComboBox*, 4> ComboONOFF{};
    QCheckBox* CheckMaru = nullptr;
    QCheckBox* CheckDanmenNo = nullptr;
    std::array<QLabel*, 7> Label1{};
    // Band limits: Text1(0) is disabled; Text1(4), Text1(5) and every Text2
    // are read-only (grey). Text2(0) and Text2(5) do not exist.
    std::array<QLineEdit*, 6> Text1{};
    std::array<QLineEdit*, 6> Text2{};
    std::array<QComboBox*, 7> ComboDOT{};
    std::array<QComboBox*, 6> ComboSEN{};
    std::array<korvel::ui::Swatch*, 7> Picture2{};

    void ShowDisplayLines() override;
    korvel::drawing::DesignOptionControls Controls() const;

    void Text1_GotFocus(int index);
    // A lower limit left: two decimals, copied to the upper limit of the band
    // below; a text that is no band limit, or a typed limit that is not
    // below the band above and above the band below once kept with two
    // decimals, is refused and the former one stays.
    void Text1_LostFocus(int index);
    // Why a typed lower limit of band row index (1 to 3) does not stand
    // between its neighbours (compared with two decimals, as kept); empty
    // when it does.
    std::string BandOrderRefusal(int index, const std::string& text) const;

protected:
    void StoreDisplayLines() override;
    bool FieldsAccepted() override;
    bool Centred() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the field's text is not the one last shown or accepted (blanks aside).
    bool Changed(std::size_t index) const;
    // The text of each lower limit as last shown or accepted: what a refused
    // text gives way to.
    std::array<QString, 6> m_accepted;
};

// "表示属性設定(モデル図)": fonts, colours and visibility of the model view's
// numbers and lines, and in its load layout (the setting
// 属性設定/入力/DiagramType = 1) the colours of the loads and the font of the
// nodal-load labels. Edits DisplayInMemory.Model and saves MODELEST.PRM.
#pragma once

#include <QCheckBox>
#include <QGroupBox>

#include <vector>

#include "drawing/display_rows.h"
#include "ui/display/display_family.h"

class DispOption : public korvel::ui::DisplayDialogBase {
    Q_OBJECT
public:
    // Form load: reads the layout setting and builds the layout.
    explicit DispOption(QWidget* parent = nullptr);

    int DiagramTypeSetting = 0;
    bool LoadLayout() const { return DiagramTypeSetting == 1; }

    QGroupBox* Frame1 = nullptr;  // "文字設定"
    QGroupBox* Frame2 = nullptr;  // "線設定"
    // Members 2 and 3 of Label1 and Picture2, Label5(3), Label2(3) and
    // ComboONOFF(5) exist in the load layout only.
    std::vector<QLabel*> Label5;
    std::vector<QLabel*> Label1;
    std::vector<korvel::ui::FontBox*> Label2;
    korvel::ui::Swatch* Picture1 = nullptr;
    std::vector<korvel::ui::Swatch*> Picture2;
    std::vector<QComboBox*> ComboDOT;
    std::vector<QComboBox*> ComboSEN;
    std::vector<QComboBox*> ComboONOFF;
    QCheckBox* CheckMaru = nullptr;
    QCheckBox* CheckDanmenNo = nullptr;

    // Fills the controls from DisplayInMemory.Model.
    void ShowDisplayLines() override;
    // The controls' values as the rows record them.
    korvel::drawing::ModelOptionControls Controls() const;

protected:
    void FirstActivation() override;
    void StoreDisplayLines() override;

private:
    void BuildLoadLayout();
};

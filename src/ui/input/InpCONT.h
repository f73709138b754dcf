// InpCONT: the control data form (keyword CONT): the analysis type, the
// number of load cases, the input-list flag and the inclined-roller flag. Each
// choice goes into CurrentModel at once; a new load-case count deletes the
// analysis results and, when the card is saved, cuts the member loads beyond
// the count.
#pragma once

#include <array>
#include <cstdint>

#include "ui/input/single_record_form.h"

class QComboBox;
class QGroupBox;
class QLabel;

class InpCONT : public SingleRecordForm {
    Q_OBJECT

public:
    explicit InpCONT(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 4> Label1{};
    std::array<QComboBox*, 4> Combo1{};  // 0 type, 1 load cases, 2 input list, 3 inclined rollers
    QLabel* Label2 = nullptr;            // the note under the rows

    std::int16_t SavedLoadCaseCount = 0;
    bool LoadCaseCountChanged = false;

    // A new choice of list Index, by the user or by the program.
    void Combo1_Click(int Index);

    static constexpr const char* GridNote = "平面格子梁解析の時は、傾斜ローラデータ、および\n強制変位データは扱いません";
    static constexpr const char* RollerNote = "傾斜ローラ有りの場合は、フレーム倍率データは扱いません";

protected:
    void FillControls(korvel::core::KeywordRecord* card) override;
    bool ValidateFields() override;
    bool BeforeSave() override;
    std::vector<std::string> CardFields() const override;
    void BeforeUnload() override;

private:
    void SetRollerRow(int analysisType);
    void DeleteAnalysisResults();
    bool CutMemberLoads();
};

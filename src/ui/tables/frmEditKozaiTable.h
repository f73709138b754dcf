// The steel section table editor "鋼材テーブル編集": one of the five steel
// tables (by SelectedSectionText) in a spreadsheet of number cells, sorted by
// area, printed and saved with a backup.
#pragma once

#include <array>

#include "ui/tables/table_editor_window.h"

namespace korvel::ui {

class frmEditKozaiTable : public TableEditorWindow {
public:
    explicit frmEditKozaiTable(QWidget* parent = nullptr);

    QPushButton* Command1 = nullptr;  // "断面積でソート"
    std::array<int, 3> SortKeyColumns{};
    bool TableChanged = false;

    void Command1_Click();
    // Writes the sheet to TableFile (the old file becomes TableFile & "_bak").
    void SaveSectionTable();

protected:
    const core::TableDescription* ChooseTable() const override;
    core::TableLayout LayOut(const core::TableDescription& table, const core::TextMeasurer& measure) const override;
    QFont WindowFont() const override;
    void PasteBounds(int& lastCol, int& lastRow) const override;
    void FormatCell(int row, int col) override;
    void SaveTable() override { SaveSectionTable(); }
    bool& ChangedFlag() override { return TableChanged; }
    void AfterLayout(const core::TableLayout& layout) override;
};

// Sets SelectedSectionText to the kind and shows the editor modally.
void ShowSteelTableEditor(const std::string& kind, QWidget* parent, const std::function<void()>& printPreview);

}  // namespace korvel::ui

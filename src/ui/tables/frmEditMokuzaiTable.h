// The timber table editor "木造（トラス） 断面算定用テーブル": the grade table
// or the section table (by TimberTableKind) in a spreadsheet whose first two
// columns are texts, printed and saved with a backup.
#pragma once

#include "ui/tables/table_editor_window.h"

namespace korvel::ui {

class frmEditMokuzaiTable : public TableEditorWindow {
public:
    explicit frmEditMokuzaiTable(QWidget* parent = nullptr);

    bool Changed = false;

    // Writes the sheet to TableFile (the old file becomes TableFile & "_bak");
    // the timber design then reloads its tables.
    void SaveTimberTable();
    // The user dragged the heights of rows firstRow to lastRow.
    void Spread1_RowHeightChange(int firstRow, int lastRow);

protected:
    const core::TableDescription* ChooseTable() const override;
    core::TableLayout LayOut(const core::TableDescription& table, const core::TextMeasurer& measure) const override;
    QFont WindowFont() const override;
    void PasteBounds(int& lastCol, int& lastRow) const override;
    void FormatCell(int row, int col) override;
    void SaveTable() override { SaveTimberTable(); }
    bool& ChangedFlag() override { return Changed; }
    void AfterLayout(const core::TableLayout& layout) override;
};

// Sets TimberTableKind to the kind and shows the editor modally.
void ShowTimberTableEditor(const std::string& kind, QWidget* parent, const std::function<void()>& printPreview);

}  // namespace korvel::ui

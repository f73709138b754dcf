// The steel section table editor: its table, layout, number cells and sort.
#include "ui/tables/frmEditKozaiTable.h"

#include <QLabel>
#include <QPushButton>

#include "core/selected_section.h"
#include "platform/qt/guarded.h"

namespace korvel::ui {

using platform::SpreadGrid;

// Gives the shared table window what is particular to steel sections: the choice of table, its
// layout, number cells and a sort over three key columns. ShowSteelTableEditor sets the selected
// section text before Load, because Load picks the table through ChooseTable, which reads it. Load
// then calls LayOut and AfterLayout before it fills any cell.
frmEditKozaiTable::frmEditKozaiTable(QWidget* parent) : TableEditorWindow("鋼材テーブル編集", parent)
{
    setFont(GothicFont(11.25));
    Label1->setFont(PGothicFont(15.75, true));
    Command1 = MakeButton("断面積でソート", 300, 10320, 2325);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Command1_Click(); }); });
    // the cell left shows its number with the column's decimals
    connect(Spread1, &SpreadGrid::LeaveCell, this, [this](int row, int col, int, int) {
        Guarded(this, [&] {
            if (row < 1 || col < 1 || col > ColumnCount) return;
            FormatCell(row, col);  // the cell keeps its text
        });
    });
}

const core::TableDescription* frmEditKozaiTable::ChooseTable() const
{
    return core::SteelTableDescription(core::SelectedSectionText);
}

core::TableLayout frmEditKozaiTable::LayOut(const core::TableDescription& table, const core::TextMeasurer& measure) const
{
    // The twips of one pixel as a whole number: 15 at 96 dpi, and 13 at 110 dpi, where the
    // division drops the fraction.
    const int pixelTwips = logicalDpiX() > 0 ? 1440 / logicalDpiX() : 15;
    return core::SteelTableLayout(table, measure, pixelTwips);
}

QFont frmEditKozaiTable::WindowFont() const { return GothicFont(11.25); }

void frmEditKozaiTable::AfterLayout(const core::TableLayout&)
{
    SortKeyColumns = Table->SortKeyColumns;
}

void frmEditKozaiTable::PasteBounds(int& lastCol, int& lastRow) const
{
    lastCol = Spread1->DataLastCol();
    lastRow = Spread1->DataLastRow();
}

void frmEditKozaiTable::FormatCell(int row, int col)
{
    // ColumnDecimals has entries 0 to ColumnCount, so a column outside the table must not reach
    // the lookup.
    if (col < 1 || col > ColumnCount) return;
    Spread1->setCellKind(row, col, SpreadGrid::CellKind::Number, ColumnDecimals[col]);
}

void frmEditKozaiTable::Command1_Click()
{
    // Rows below the listed count keep their place. The keys apply in the order given, and they
    // are set only once Load has run AfterLayout.
    const int listed = static_cast<int>(core::ListedRowCount(SheetRows()));
    Spread1->SortRows(1, listed, {SortKeyColumns[0], SortKeyColumns[1], SortKeyColumns[2]});
}

void frmEditKozaiTable::SaveSectionTable()
{
    core::SaveSectionTable(*Table, TableFile, HeaderLines, SheetRows(), KeptLines);
}

void ShowSteelTableEditor(const std::string& kind, QWidget* parent, const std::function<void()>& printPreview)
{
    core::SelectedSectionText = kind;
    frmEditKozaiTable form(parent);
    form.ShowPrintPreview = printPreview;
    if (form.Load()) form.exec();
}

}  // namespace korvel::ui

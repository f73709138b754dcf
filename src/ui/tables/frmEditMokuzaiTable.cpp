// The timber table editor: its tables, layout, cell formats and row heights.
#include "ui/tables/frmEditMokuzaiTable.h"

#include <QLabel>
#include <QPushButton>

#include "core/sections/timber_tables.h"
#include "platform/qt/guarded.h"

namespace korvel::ui {

using platform::SpreadGrid;

// Gives the shared table window what is particular to timber: the choice of table, its layout,
// text columns beside number columns, and row heights the user may drag. ShowTimberTableEditor
// sets TimberTableKind before Load, because ChooseTable reads it there.
frmEditMokuzaiTable::frmEditMokuzaiTable(QWidget* parent)
    : TableEditorWindow("木造（トラス） 断面算定用テーブル", parent)
{
    setFont(GothicFont(9.75));
    Label1->setFont(PGothicFont(15.75, true));
    connect(Spread1, &SpreadGrid::RowHeightChanged, this,
            [this](int first, int last) { Guarded(this, [&] { Spread1_RowHeightChange(first, last); }); });
}

const core::TableDescription* frmEditMokuzaiTable::ChooseTable() const
{
    return core::TimberTableDescription(core::TimberTableKind);
}

core::TableLayout frmEditMokuzaiTable::LayOut(const core::TableDescription& table,
                                              const core::TextMeasurer& measure) const
{
    // Kept as a fraction, unlike the steel editor's whole number: 110 dpi gives about 13.09 twips
    // to a pixel.
    const double pixelTwips = logicalDpiX() > 0 ? 1440.0 / logicalDpiX() : 15.0;
    return core::TimberTableLayout(table, measure, pixelTwips);
}

QFont frmEditMokuzaiTable::WindowFont() const { return GothicFont(9.75); }

void frmEditMokuzaiTable::AfterLayout(const core::TableLayout&) { Spread1->setUserRowResize(true); }

void frmEditMokuzaiTable::PasteBounds(int& lastCol, int& lastRow) const
{
    // the sheet's last usable cell
    lastCol = Spread1->MaxCols();
    lastRow = Spread1->MaxRows();
}

void frmEditMokuzaiTable::FormatCell(int row, int col)
{
    if (col < 1 || col > ColumnCount) return;
    if (Table->IsTextColumn(col))
        Spread1->setCellKind(row, col, SpreadGrid::CellKind::Text);
    else
        Spread1->setCellKind(row, col, SpreadGrid::CellKind::Number, ColumnDecimals[col]);
}

void frmEditMokuzaiTable::Spread1_RowHeightChange(int firstRow, int)
{
    // The first dragged row decides for the whole sheet. If it needs 600 twips and was dragged to
    // 400, it goes back to 600 first, and then every row takes that height.
    const int needed = Spread1->RowHeightNeededTwips(firstRow);
    if (needed > Spread1->RowHeightTwips(firstRow)) Spread1->setRowHeightTwips(firstRow, needed);
    // The height is read back from the row after the correction above, so the minimum reaches the
    // other rows too.
    Spread1->setAllRowHeightsTwips(Spread1->RowHeightTwips(firstRow));
}

void frmEditMokuzaiTable::SaveTimberTable()
{
    core::SaveTimberTable(*Table, TableFile, HeaderLines, SheetRows(), KeptLines);
}

void ShowTimberTableEditor(const std::string& kind, QWidget* parent, const std::function<void()>& printPreview)
{
    core::TimberTableKind = kind;
    frmEditMokuzaiTable form(parent);
    form.ShowPrintPreview = printPreview;
    // Load fails when the kind has no table or its file cannot be read; the window is then not
    // shown.
    if (form.Load()) form.exec();
}

}  // namespace korvel::ui

// The cell store of FlexGrid: a rows x columns matrix of texts with per-cell
// colour and alignment, numbered from 0 like the grid (row 0 and column 0 are
// the fixed header row and row-number column), and a redraw switch that holds
// back every signal during bulk changes.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

namespace korvel::platform {

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // True for the cells of the fixed rows and columns.
    static constexpr int FixedRole = Qt::UserRole + 1;

    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Rows() const { return static_cast<int>(m_cells.size()); }
    int Cols() const { return m_cols; }
    // Growing keeps the cells present; shrinking drops the rows or columns at
    // the end. Fixed counts above the new size are lowered to it.
    void setRows(int rows);
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void setFixedRows(int count);
    void setFixedCols(int count);

    // A cell outside the grid reads as the empty text; writing one is ignored.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // Alignment of one cell: its own when set, else its column's.
    Qt::Alignment CellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);

    // Background of one cell; an invalid colour means the default look.
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& colour);
    void setFixedBackColor(const QColor& colour);

    // Inserts an empty row before `row` (Rows() appends), or removes one.
    void AddItem(int row);
    void RemoveItem(int row);

    // A number the program keeps with a row (0 for a new row): it goes with
    // the row when rows are inserted or removed before it. Cell texts
    // written into the row leave it as it is. Reading a row outside the grid
    // gives 0; writing one is ignored. Nothing is shown or signalled.
    std::int32_t RowData(int row) const;
    void setRowData(int row, std::int32_t value);

    // Off: cell, row and column changes emit nothing; switching on again
    // emits one dataChanged over the cells changed meanwhile, or one model
    // reset when rows or columns were added or removed.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

private:
    struct Cell {
        QString text;
        QColor back;             // invalid: default
        int align = -1;          // -1: the column's alignment
    };
    using Row = std::vector<Cell>;

    bool inside(int row, int col) const;
    Row emptyRow() const { return Row(static_cast<std::size_t>(m_cols)); }
    void cellChanged(int row, int col, const QList<int>& roles);
    // Brackets a change of shape; while the redraw is off the first one opens
    // a reset that setRedraw(true) closes.
    void beginShapeChange();
    bool shapeSignals() const { return m_redraw; }
    void fixedChanged(int oldRows, int oldCols);

    std::vector<Row> m_cells;
    std::vector<std::int32_t> m_rowData;  // by row, in step with m_cells
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<Qt::Alignment> m_colAlign;
    QColor m_fixedBack;
    bool m_redraw = true;
    bool m_inReset = false;
    bool m_dirty = false;
    int m_dirtyTop = 0, m_dirtyLeft = 0, m_dirtyBottom = 0, m_dirtyRight = 0;
};

}  // namespace korvel::platform

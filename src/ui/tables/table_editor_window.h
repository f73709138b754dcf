// What the steel and the timber table editors share: the labels above the
// spreadsheet, the sheet, the three buttons and the clipboard pop-up menu, the
// loading of a table file, the right-click rule, cut, copy, paste, row insert
// and delete, the listing for the print preview, saving and the two closing
// questions. The two editors differ in their table descriptions, in what
// bounds a paste (the data or the whole sheet) and in their cell formats.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/sections/table_editing.h"
#include "platform/qt/spread_grid.h"
#include "platform/textfile.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace korvel::ui {

class TableEditorWindow : public QDialog {
public:
    // --- Plugged in by the program (and by tests) ---
    // Shows the print preview of "TmpFile" (print kind 7), modally.
    std::function<void()> ShowPrintPreview;
    // Shows the pop-up menu at a point of the screen (QMenu::popup by default).
    std::function<void(QMenu& menu, const QPoint& globalPoint)> ShowPopupMenu;

    // Lays the window out for the table, reads the table file and returns
    // true; false (after a message) when the table file exists but cannot be
    // read, or when the table is not known: the editor is then not shown. A
    // file with lines the sheet does not show (damaged lines, lines after the
    // row that ends a steel table) opens after a notice that names them; a
    // save writes them back as they were.
    bool Load();

    // --- Controls, under the names the forms give them ---
    QLabel* Label1 = nullptr;
    std::vector<QLabel*> Label2;  // 0 .. ColumnCount
    platform::SpreadGrid* Spread1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuMenu = nullptr;
    std::array<QAction*, 7> mnuEdit{};  // 1 .. 6

    // --- State ---
    std::string TableFile;
    int ColumnCount = 0;
    std::array<std::string, 3> HeaderLines;
    std::vector<int> ColumnDecimals;  // 1 .. ColumnCount
    const core::TableDescription* Table = nullptr;
    // The lines of the file that the sheet does not show, written back by every save.
    core::UnloadedLines KeptLines;

    // The texts the sheet's data rows hold (1 .. the last row), every digit
    // of them; with `shown` the texts as the sheet shows them.
    std::vector<std::vector<std::string>> SheetRows(bool shown = false) const;

    // The handlers, callable by tests as the user's actions call them.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();
    void mnuEdit_Click(int index);
    void Spread1_MouseDown(int button, int shift, int x, int y);

protected:
    TableEditorWindow(const char* caption, QWidget* parent);

    // The table to edit (from the shared text the opener set), or nullptr.
    virtual const core::TableDescription* ChooseTable() const = 0;
    virtual core::TableLayout LayOut(const core::TableDescription& table, const core::TextMeasurer& measure) const = 0;
    // The window's font, in which the width samples are measured.
    virtual QFont WindowFont() const = 0;
    // The last column and row a paste or a right click reaches.
    virtual void PasteBounds(int& lastCol, int& lastRow) const = 0;
    // Formats a cell filled from the file or by a paste.
    virtual void FormatCell(int row, int col) = 0;
    // Writes the sheet to the table file (raises KorvelError on failure).
    virtual void SaveTable() = 0;
    // The changed flag, under the name each form gives it.
    virtual bool& ChangedFlag() = 0;
    // Called after the layout, before the file is read.
    virtual void AfterLayout(const core::TableLayout&) {}

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    int PxX(int twips) const;
    int PxY(int twips) const;
    QPushButton* MakeButton(const char* caption, int left, int top, int width);

private:
    void PlaceControls(const core::TableLayout& layout);
    // Fills the sheet from the file and keeps the lines it does not show
    // (named in a notice).
    void FillFromFile(const textfile::RecordLines& lines);
    // Why a text put into a cell of the column in place of `old` is refused
    // (empty: it is taken).
    QString TypedCellProblem(int col, const QString& text, const QString& old) const;
    // A refused text: "3 行目の 11 列目（Ｚx）の「1e999」は数値として読めません";
    // `keptOld` when the cell had a value that it keeps.
    struct Refusal {
        std::string Text;
        bool KeptOld = true;
    };
    Refusal RefusedCell(int row, int col, const std::string& text, const std::string& why, bool keptOld) const;
    // Names the cells whose texts were refused, in one message.
    void ShowRefusedCells(const std::vector<Refusal>& cells);
    // Saves; on failure shows why and returns false.
    bool TrySave();
    void PasteBlock(bool insertRows);

    bool m_closingChecked = false;
};

// Fonts of the forms ("ＭＳ ゴシック" and "ＭＳ Ｐゴシック" as installed).
QFont GothicFont(double points);
QFont PGothicFont(double points, bool bold = false);

}  // namespace korvel::ui

/*
 * Shows one table of steel sections in a grid and hands the chosen name back through
 * core::SelectedSectionText, which is both the request and the answer. The constructor builds the
 * controls and loads the rows; the first showing then moves to the preselected row and scrolls to
 * it. SectionNames runs parallel to the grid rows, so the row number alone finds the name to
 * return. Mouse and cell-change events are routed to HighlightRow, which keeps the selection a
 * whole row.
 */
#include "ui/design/steel/frmKozaiSentaku.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "core/paths.h"
#include "core/selected_section.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "ui/design/steel/form_support.h"

using namespace korvel;
using korvel::platform::FlexGrid;
using korvel::steel::forms::PlaceTwips;

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
}  // namespace

frmKozaiSentaku::frmKozaiSentaku(QWidget* parent) : QDialog(parent)
{
    setObjectName(Q("frmKozaiSentaku"));
    setWindowTitle(Q("鋼材断面の選択"));
    setFont(steel::forms::DialogFont());
    Label1 = new QLabel(this);
    Label1->setObjectName(Q("Label1"));
    PlaceTwips(Label1, 120, 120, 3000, 255);
    Grid1 = new FlexGrid(this);
    Grid1->setObjectName(Q("Grid1"));
    PlaceTwips(Grid1, 120, 420, 7800, 4800);
    cmdOK = new QPushButton(Q("OK"), this);
    cmdOK->setObjectName(Q("cmdOK"));
    PlaceTwips(cmdOK, 5280, 5340, 1200, 375);
    cmdCancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(Q("cmdCancel"));
    PlaceTwips(cmdCancel, 6720, 5340, 1200, 375);
    // With both properties off, Enter in the grid does not press either button.
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    steel::forms::SetClientTwips(this, 8040, 5850);

    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    connect(Grid1, &FlexGrid::RowColChange, this, [this] { Guarded(this, [&] { Grid1_RowColChange(); }); });
    // The grid reports the release after the click has moved its current cell.
    connect(Grid1, &FlexGrid::MouseUp, this, [this](int button, int shift, int x, int y) {
        Guarded(this, [&] { Grid1_MouseUp(button, shift, x, y); });
    });

    Guarded(this, [&] { Form_Load(); });
}

void frmKozaiSentaku::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    // The empty entry 0 stands for the caption row, so grid row n and SectionNames[n] belong
    // together.
    SectionNames.assign(1, std::string());
    const steel::SectionPickList list =
        steel::ReadSectionPickList(core::SelectedSectionText, core::SettingsFolder);
    Label1->setText(Q(list.Caption));

    Grid1->setRedraw(false);
    Grid1->setCols(5);
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    Grid1->setFormatString(Q(">番号|<鋼材断面サイズ|>断面積(cm2)|>Ｉｘ(cm4)|>Ｉｙ(cm4)"));
    InitialRow = 0;
    int n = 0;
    for (const steel::SectionPickRow& row : list.Rows) {
        ++n;
        // The grid starts with the caption row and one data row. Row 1 fits as it is, while for n
        // = 2 the grid grows to 3 rows.
        if (Grid1->Rows() < n + 1) Grid1->setRows(n + 1);
        Grid1->setTextMatrix(n, 0, QString::number(n));
        Grid1->setTextMatrix(n, 1, Q("  " + row.Shown));
        Grid1->setTextMatrix(n, 2, Q(row.Area));
        Grid1->setTextMatrix(n, 3, Q(row.Ix));
        Grid1->setTextMatrix(n, 4, Q(row.Iy));
        // The name handed back is kept apart from the shown text, which has two blanks in front
        // and may differ from it.
        SectionNames.push_back(row.Returned);
    }
    InitialRow = static_cast<std::int16_t>(list.InitialRow);
    // Row 1 exists even when the list is empty; it is then a blank row for which cmdOK_Click
    // returns the empty text.
    Grid1->setRow(1);
    Grid1->setCol(1);
    Grid1->setRedraw(true);
    // widths once the grid is drawn again: its shape change resets the columns
    const QFontMetrics metrics(font());
    const std::array<const char*, 5> widths = {" 番号 ", " BOX-500x500x10.5x10x20      ", " 断面積(cm2) ",
                                               " Ｉｘ(cm4) ", " Ｉｙ(cm4) "};
    // never narrower than the longest text of the column, so no number is cut
    for (int c = 0; c < 5; ++c) {
        int width = metrics.horizontalAdvance(Q(widths[static_cast<std::size_t>(c)]));
        for (int r = 0; r < Grid1->Rows(); ++r)
            width = std::max(width, metrics.horizontalAdvance(Grid1->TextMatrix(r, c) + Q("  ")) + 6);
        Grid1->setColWidth(c, width);
    }
    HighlightRow();
}

void frmKozaiSentaku::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded(this, [&] { Form_Activate(); });
}

void frmKozaiSentaku::Form_Activate()
{
    // An InitialRow outside the data rows leaves row 1 current, as Form_Load set it.
    if (InitialRow >= 1 && InitialRow < Grid1->Rows()) {
        Grid1->setRow(InitialRow);
        HighlightRow();
        // Scrolls down one row at a time until the row is visible. The counter limits this to as
        // many steps as there are rows, and a refused setTopRow ends it earlier.
        int guard = Grid1->Rows();
        while (!Grid1->RowIsVisible(InitialRow) && guard-- > 0)
            if (!Grid1->setTopRow(Grid1->TopRow() + 1)) break;
    }
    // Cleared so that showing the dialog again does not move the user's row back.
    InitialRow = 0;
}

void frmKozaiSentaku::HighlightRow()
{
    // The selection is stretched from column 0 to the last column. Since this also runs from
    // RowColChange, the column is set only when it differs, so a repeated call does not move the
    // cell again.
    if (Grid1->Col() != 0) Grid1->setCol(0);
    Grid1->setColSel(Grid1->Cols() - 1);
}

void frmKozaiSentaku::Grid1_MouseUp(int, int, int, int) { HighlightRow(); }

void frmKozaiSentaku::Grid1_RowColChange()
{
    HighlightRow();
    // A move by the keyboard is announced before the grid has finished it and
    // sets its own one-cell selection afterwards: highlight once more then.
    if (m_highlightQueued) return;
    // One queued call is enough for a burst of moves, since it highlights whatever row is current
    // when it runs. The flag is cleared first, so a later move can queue the next one.
    m_highlightQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_highlightQueued = false;
        Guarded(this, [&] { HighlightRow(); });
    });
}

void frmKozaiSentaku::cmdOK_Click()
{
    // The bounds test covers the caption row and an empty list, where SectionNames holds just
    // entry 0 and row 1 lies beyond it.
    const int row = Grid1->Row();
    core::SelectedSectionText =
        row >= 1 && row < static_cast<int>(SectionNames.size()) ? SectionNames[static_cast<std::size_t>(row)] : "";
    m_done = true;
    accept();
}

void frmKozaiSentaku::cmdCancel_Click()
{
    core::SelectedSectionText.clear();
    m_done = true;
    // The base class is named because this class's own reject() does nothing, so calling that
    // would leave the dialog open.
    QDialog::reject();
}

void frmKozaiSentaku::closeEvent(QCloseEvent* event)
{
    // Once a button has answered, m_done keeps a following close from clearing the chosen name.
    if (!m_done) Guarded(this, [&] { cmdCancel_Click(); });
    event->accept();
}

void frmKozaiSentaku::reject()
{
    // Esc answers nothing; a close from the frame arrives through closeEvent.
}

namespace korvel::steel::forms {
void ShowSectionPicker(QWidget* parent)
{
    frmKozaiSentaku picker(parent);
    picker.exec();
}
}  // namespace korvel::steel::forms

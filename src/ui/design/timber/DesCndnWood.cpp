/*
 * Edits the load-combination factors, the region and the standard timber grade and section of a
 * WoodDesignRec, then saves them and tells the step opener whether to go on or end. Factors are
 * typed in InputBox, laid over the grid cell, or in the edit line InputEditBox; each mirrors the
 * other, and EditLineSync is off while code rather than the user changes the edit line. EditRow
 * and EditCol name the cell being edited and EditActive says that its text is still to be written.
 * CommitEdit does that writing, so it runs before the grid is stored, refilled or left.
 */
#include "ui/design/timber/DesCndnWood.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

#include "core/forms/form_keys.h"
#include "core/model.h"
#include "core/sections/timber_tables.h"
#include "design/timber/wood_conditions.h"
#include "platform/qt/cell_visibility.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/design/common/beside_results.h"
#include "ui/design/timber/step_opener.h"
#include "ui/input/char_class.h"
#include "ui/input/input_form_font.h"

namespace korvel::design::timber {

namespace {

using korvel::platform::FlexGrid;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

constexpr const char* Caption = "木造（トラス部材）の算定条件";
constexpr int MaxFactorLength = 8;

QFont GridFont()
{
    QFont font = ui::InputFormFont();
    font.setPointSizeF(11.25);
    return font;
}

}  // namespace

// The signals are connected before Form_Load fills the controls, so handlers can already run
// during loading. Both references are kept, so the opener and the design must outlive the dialog.
DesCndnWood::DesCndnWood(WoodStepOpener& opener, WoodDesignRec& design, QWidget* parent)
    : QDialog(parent), m_opener(opener), m_design(design)
{
    setObjectName("DesCndnWood");
    setWindowTitle(Q(Caption));
    const ui::Twips tw(*this);
    setFixedSize(tw.X(8865), tw.Y(6585));
    auto place = [&](QWidget* w, int l, int t, int wd, int h) { w->setGeometry(tw.X(l), tw.Y(t), tw.X(wd), tw.Y(h)); };

    Frame1 = new QGroupBox(Q("設計条件"), this);
    place(Frame1, 240, 180, 8415, 855);
    Label1 = new QLabel(Q("建設地域"), Frame1);
    place(Label1, 300, 360, 855, 255);
    Frame2 = new QGroupBox(Frame1);
    Frame2->setFlat(true);
    place(Frame2, 1200, 120, 3135, 555);
    Option1[0] = new QRadioButton(Q("一般地域"), Frame2);
    place(Option1[0], 180, 180, 1215, 315);
    Option1[1] = new QRadioButton(Q("多雪地域"), Frame2);
    place(Option1[1], 1620, 180, 1215, 315);

    Frame3 = new QGroupBox(Q("応力の組合せ係数"), this);
    place(Frame3, 240, 1140, 8415, 3405);
    InputEditBox = new QLineEdit(Frame3);
    place(InputEditBox, 240, 300, 1215, 270);
    Grid1 = new FlexGrid(Frame3);
    place(Grid1, 240, 660, 7995, 2535);

    Frame4 = new QGroupBox(Q("標準使用部材"), this);
    place(Frame4, 240, 4650, 8415, 1275);
    Label2[0] = new QLabel(Q("使用材種グレード"), Frame4);
    place(Label2[0], 360, 360, 1515, 315);
    Combo1[0] = new QComboBox(Frame4);
    place(Combo1[0], 2040, 300, 2295, 315);
    Label2[1] = new QLabel(Q("使用する断面"), Frame4);
    place(Label2[1], 360, 720, 1515, 315);
    Combo1[1] = new QComboBox(Frame4);
    place(Combo1[1], 2040, 660, 2295, 315);

    cmdOK = new QPushButton(Q("次へ"), this);
    place(cmdOK, 6180, 6090, 1215, 375);
    cmdCancel = new QPushButton(Q("終了"), this);
    place(cmdCancel, 7440, 6090, 1215, 375);
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    InputBox = new QLineEdit(this);
    place(InputBox, 300, 6150, 975, 270);
    // A focus stop that StartEdit uses to take the focus off the grid or a typing box before it
    // opens a cell; resizeEvent moves it outside the window.
    DummyFocus = new QPushButton(this);
    place(DummyFocus, 1620, 6150, 1215, 375);
    DummyFocus->setFocusPolicy(Qt::StrongFocus);
    DummyFocus->setAutoDefault(false);

    const QFont font = GridFont();
    Grid1->setFont(font);
    InputBox->setFont(font);
    InputEditBox->setFont(font);

    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], InputEditBox);
    setTabOrder(InputEditBox, Grid1);
    setTabOrder(Grid1, InputBox);
    setTabOrder(InputBox, Combo1[0]);
    setTabOrder(Combo1[0], Combo1[1]);
    setTabOrder(Combo1[1], cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // The clicked signal comes from the user's action and not from setChecked, so
    // FillWoodConditions can set the buttons without starting a region change.
    for (int k = 0; k < 2; ++k)
        connect(Option1[static_cast<std::size_t>(k)], &QRadioButton::clicked, this,
                [this, k] { Guarded(this, [&] { Option1_Click(k); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Leave("ON"); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Leave("END"); }); });
    connect(Grid1, &FlexGrid::KeyPress, this, [this](int& k) { Guarded(this, [&] { Grid1_KeyPress(k); }); });
    connect(Grid1, &FlexGrid::DblClick, this, [this] { Guarded(this, [&] { StartEdit(0); }); });
    connect(Grid1, &FlexGrid::GotFocus, this, [this] { Guarded(this, [&] { Grid1_GotFocus(); }); });
    connect(Grid1, &FlexGrid::RowColChange, this, [this] { Guarded(this, [&] { Grid1_RowColChange(); }); });
    connect(InputBox, &QLineEdit::textChanged, this, [this] { Guarded(this, [&] { InputBox_Change(); }); });
    connect(InputEditBox, &QLineEdit::textChanged, this, [this] { Guarded(this, [&] { InputEditBox_Change(); }); });
    // The filter sits on each control that takes part in the key handling, so Form_KeyDown sees a
    // key before the focused control does.
    InputBox->installEventFilter(this);
    InputEditBox->installEventFilter(this);
    Grid1->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(Combo1[0]), static_cast<QWidget*>(Combo1[1]),
                       static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel),
                       static_cast<QWidget*>(Option1[0]), static_cast<QWidget*>(Option1[1])})
        w->installEventFilter(this);

    Guarded(this, [&] { Form_Load(); });
}

void DesCndnWood::Open(WoodStepOpener& opener, WoodDesignRec& design, QWidget* parent)
{
    DesCndnWood dialog(opener, design, parent);
    // When loading failed the opener already carries "END" and the dialog is not shown.
    if (!dialog.LoadedOk()) return;
    dialog.exec();
}

void DesCndnWood::Form_Load()
{
    Loading = true;
    setWindowIcon(frmIcon::Icon());
    // On failure the method returns before m_loadedOk is set; Open then skips the dialog and
    // closeEvent stores nothing.
    if (!LoadWoodDesignForStep(m_design, core::CurrentModel)) {
        m_opener.SetTag("END");
        Loading = false;
        return;
    }
    InputBox->hide();
    if (!core::TimberTablesLoaded) core::LoadTimberTables();
    // Table entries count from 1 and list entries from 0. The loop stops at the count or at the
    // end of the vector, whichever comes first.
    for (int i = 1; i <= core::TimberGradeCount && i < static_cast<int>(core::TimberGrades.size()); ++i)
        Combo1[0]->addItem(Q(zentil::TrimBlanks(core::TimberGrades[static_cast<std::size_t>(i)].Name)));
    for (int i = 1; i <= core::TimberSectionCount && i < static_cast<int>(core::TimberSections.size()); ++i)
        Combo1[1]->addItem(Q(zentil::TrimBlanks(core::TimberSections[static_cast<std::size_t>(i)].Name)));
    FillWoodConditions();
    zentil::CenterForm(*this);
    ParkTypingBox();
    Loading = false;
    m_loadedOk = true;
}

void DesCndnWood::FillWoodConditions()
{
    const WoodConditionsView view = timber::FillWoodConditions(m_design, core::CurrentModel.LoadCaseCount);
    // Qt does not let the checked button of an exclusive group be unchecked. Exclusivity is lifted
    // so that both buttons can be set from the record, even to neither when Region is not 0 or 1.
    for (QRadioButton* o : Option1) o->setAutoExclusive(false);
    Option1[0]->setChecked(view.Region == 0);
    Option1[1]->setChecked(view.Region == 1);
    for (QRadioButton* o : Option1) o->setAutoExclusive(true);

    // The former redraw state is put back afterwards, so a caller that had drawing switched off
    // keeps it off.
    const bool redraw = Grid1->Redraw();
    Grid1->setRedraw(false);
    Grid1->setCols(view.Cols);
    // With an unknown shape the row count and the body cells stay as they are, and just the column
    // captions and widths are renewed.
    if (view.ShapeKnown) Grid1->setRows(view.Rows);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    const QFontMetrics metrics(GridFont());
    Grid1->setColWidth(0, metrics.horizontalAdvance(" G + 0.35S + W "));
    for (int j = 1; j < view.Cols; ++j) {
        Grid1->setTextMatrix(0, j, Q(view.Cells[0][static_cast<std::size_t>(j)]));
        Grid1->setColWidth(j, metrics.horizontalAdvance("  0.0000  "));
    }
    if (view.ShapeKnown) {
        for (int i = 1; i < view.Rows; ++i)
            for (int j = 0; j < view.Cols; ++j)
                Grid1->setTextMatrix(i, j, Q(view.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]));
    }
    Grid1->setRedraw(redraw);

    // Only an entry naming the stored name is selected; leaving blanks keeps
    // none.
    for (std::size_t k = 0; k < 2; ++k) {
        std::vector<std::string> entries;
        for (int i = 0; i < Combo1[k]->count(); ++i) entries.push_back(S(Combo1[k]->itemText(i)));
        Combo1[k]->setCurrentIndex(FindWoodNameEntry(entries, k == 0 ? view.Grade : view.Section));
    }
}

void DesCndnWood::StoreWoodConditions()
{
    // The whole grid is copied with its caption row and column, so cells[i][j] has the same
    // indices as the grid cell.
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(Grid1->Rows()));
    for (int i = 0; i < Grid1->Rows(); ++i)
        for (int j = 0; j < Grid1->Cols(); ++j) cells[static_cast<std::size_t>(i)].push_back(S(Grid1->TextMatrix(i, j)));
    // A list without a choice is stored as empty text.
    const std::string grade = Combo1[0]->currentIndex() >= 0 ? S(Combo1[0]->currentText()) : std::string();
    const std::string section = Combo1[1]->currentIndex() >= 0 ? S(Combo1[1]->currentText()) : std::string();
    timber::StoreWoodConditions(m_design, cells, grade, section);
}

void DesCndnWood::Option1_Click(int index)
{
    if (Loading) return;
    // The grid still shows the factors of the old region, so the open edit and the cells are
    // stored before Region changes. Done later, they would be written to the new region. After the
    // refill the grid is stored once more, now under the new region.
    CommitEdit();
    StoreWoodConditions();
    Option1[static_cast<std::size_t>(index)]->setChecked(true);
    Option1[static_cast<std::size_t>(1 - index)]->setChecked(false);
    m_design.Region = Option1[0]->isChecked() ? 0 : 1;
    FillWoodConditions();
    StoreWoodConditions();
    // The current cell stays where it was but now shows the other region.
    EditLineSync = false;
    InputEditBox->setText(Grid1->TextMatrix(Grid1->Row(), Grid1->Col()));
    EditLineSync = true;
}

// The single way out for both buttons, Esc and the close box. "ON" insists on usable factors and a
// successful save; "END" leaves in either case.
void DesCndnWood::Leave(const char* answer)
{
    // m_leaving is set just before done(), so a close that follows does not store and save a
    // second time.
    if (m_leaving) return;
    CommitEdit();
    const bool goOn = std::string(answer) == "ON";
    // A factor the run cannot read as typed would drop its load case.
    if (goOn && !FactorsUsable()) return;
    // Grid row i shows coefficient row i + first - 1: if first were 5, grid row 2 would be
    // coefficient row 6. This puts the stored factor back into the cell before the grid is stored.
    if (!goOn) {
        // Leaving keeps the stored factor where the typed one is unusable.
        const int first = WoodFirstCoefRow(m_design.Region);
        for (int i = 1; i < Grid1->Rows(); ++i)
            for (int j = 1; j < Grid1->Cols() && j <= WoodCoefCases; ++j)
                if (!WoodFactorTextUsable(S(Grid1->TextMatrix(i, j))))
                    Grid1->setTextMatrix(i, j, Q(zentil::TrimBlanks(m_design.Coef(i + first - 1, j))));
    }
    StoreWoodConditions();
    const bool saved = SaveWoodDesignForStep(m_design, Caption);
    // A failed save keeps the dialog open for "ON", so that the next step does not start without
    // the conditions on disk.
    if (!saved && goOn) return;
    // The conditions go beside the model's results as well, which the next
    // analysis restores into the work folder, whatever the next step does.
    if (saved) {
        ui::KeepBesideResults({core::WithTrailingSlash(core::AnalysisWorkFolder) + WoodDesignFileName,
                               WoodTypedMarksFile()},
                              Caption);
    }
    m_opener.SetTag(answer);
    // Must come before done(), because closeEvent looks at this flag to let the dialog close.
    m_leaving = true;
    done(goOn ? Accepted : Rejected);
}

void DesCndnWood::reject()
{
    // Esc presses 終了.
    Guarded(this, [&] { Leave("END"); });
}

void DesCndnWood::closeEvent(QCloseEvent* event)
{
    // The program ending closes without storing; any other close is the
    // close box, which acts as 終了.
    if (m_leaving || !m_loadedOk || QCoreApplication::closingDown()) {
        event->accept();
        return;
    }
    // The close is refused first, since Leave ends the dialog itself through done() once the
    // values are stored.
    event->ignore();
    Guarded(this, [&] { Leave("END"); });
}

void DesCndnWood::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The start cell and the focus are set at the first showing alone; a later one keeps the
    // user's cell.
    if (m_firstShown) return;
    m_firstShown = true;
    Guarded(this, [&] {
        if (Grid1->Rows() > 1 && Grid1->Cols() > 1) {
            Grid1->setRow(1);
            Grid1->setCol(1);
        }
        Grid1->setFocus();
    });
}

void DesCndnWood::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isMinimized()) return;
    Guarded(this, [&] {
        // The typing box was placed for the old layout, so its text is written before the box is
        // moved to just outside the new size.
        CommitEdit();
        ParkTypingBox();
        DummyFocus->move(width() + 1, height() + 1);
    });
}

void DesCndnWood::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // When another window becomes active, the open edit is written to its cell instead of waiting
    // in the typing box.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) Guarded(this, [&] { CommitEdit(); });
}

// Stops at the first unusable factor in reading order, makes its cell current and returns false.
// Row 0 and column 0 hold captions and are not tested.
bool DesCndnWood::FactorsUsable()
{
    for (int i = 1; i < Grid1->Rows(); ++i) {
        for (int j = 1; j < Grid1->Cols(); ++j) {
            if (WoodFactorTextUsable(S(Grid1->TextMatrix(i, j)))) continue;
            ui::MsgBox("荷重の組み合わせ係数の入力が正しくありません！！！", ui::Buttons::Ok, Caption, ui::Icon::Warning);
            Grid1->setRow(i);
            Grid1->setCol(j);
            Grid1->setFocus();
            return false;
        }
    }
    return true;
}

void DesCndnWood::ParkTypingBox() { InputBox->move(width() + 1, height() + 1); }

void DesCndnWood::PlaceTypingBox(int row, int col, int lessHeight)
{
    // InputBox is a child of the dialog while the grid lies inside Frame3, so the cell position
    // has to be mapped into dialog coordinates.
    const QPoint at = Grid1->mapTo(this, QPoint(Grid1->ColPos(col), Grid1->RowPos(row)));
    // One pixel is left free at the right and the bottom of the cell. The lower bound of 0 matters
    // for a column of width 0, which would otherwise give -1.
    InputBox->setGeometry(at.x(), at.y(), std::max(Grid1->ColWidth(col) - 1, 0),
                          std::max(Grid1->RowHeight(row) - 1 - lessHeight, 0));
}

// Opens the typing box on the current cell. A startChar above 0 replaces the cell's text with that
// character; 0 starts from the text already there.
void DesCndnWood::StartEdit(int startChar)
{
    // Taking the focus away first makes a typing box that had it write its edit, while EditRow and
    // EditCol still name the old cell. If the focus cannot be moved, no edit is opened.
    DummyFocus->setFocus();
    if (!DummyFocus->hasFocus() && QApplication::focusWidget() != DummyFocus) return;
    InputBox->hide();
    // Scrolling has to come before PlaceTypingBox, which reads the cell's position on the screen.
    EnsureCellVisible(*Grid1);
    const int r = Grid1->Row();
    const int c = Grid1->Col();
    PlaceTypingBox(r, c, 0);
    EditRow = r;
    EditCol = c;
    if (r < 1) return;
    InputBox->setText(startChar > 0 ? QString(QChar(startChar)) : Q(zentil::NoSpc(S(Grid1->TextMatrix(r, c)))));
    // A factor opened by typing is being entered: a click on it is a click
    // on the grid (the entry written, the next key replacing it). Opened on
    // its own text it is being edited: a click places the caret.
    InputBox->setAttribute(Qt::WA_TransparentForMouseEvents, startChar > 0);
    m_boxClass = "0.";
    EditActive = true;
    m_boxOverCell = true;
    InputBox->show();
    InputBox->raise();
    InputBox->setFocus();
    // Opened on the cell's own text, the text is selected: the next key
    // replaces it instead of adding to it.
    if (startChar > 0) InputBox->end(false);
    else InputBox->selectAll();
}

// Writes the open edit to its cell, moves the typing box off the window and empties it. Without an
// open edit it does nothing, so callers can use it freely before any step that needs the grid up
// to date.
void DesCndnWood::CommitEdit()
{
    if (m_committing) return;
    m_committing = true;
    if (EditActive) {
        // Cleared before the cell is written, so a further call finds nothing left to write.
        EditActive = false;
        m_boxOverCell = false;
        ParkTypingBox();
        // The cell was noted when the edit began; the test skips the write if the grid no longer
        // has that row or column.
        if (EditRow >= 0 && EditRow < Grid1->Rows() && EditCol >= 0 && EditCol < Grid1->Cols())
            Grid1->setTextMatrix(EditRow, EditCol, Q(zentil::NoSpc(S(InputBox->text()))));
        InputBox->clear();
    }
    m_committing = false;
}

void DesCndnWood::MoveAfterEnter(bool back)
{
    // Counts from EditRow and EditCol, not from the grid's current cell, so callers must have
    // these set to the cell being left.
    const core::GridCell next = core::NextCellInReadingOrder(*Grid1, EditRow, EditCol, back);
    Grid1->setCol(next.col);
    Grid1->setRow(next.row);
    Grid1->setFocus();
}

void DesCndnWood::Grid1_KeyPress(int& keyAscii)
{
    int typed = 0;
    bool open = false;
    // Enter opens the cell on its own text, and an allowed character opens it with that character.
    // Other keys are swallowed.
    if (keyAscii == 13) {
        open = true;
    } else if (ui::CharAllowed(keyAscii, "-0.")) {
        open = true;
        typed = keyAscii;
    }
    keyAscii = 0;
    if (!open) return;
    StartEdit(typed);
    // The edit line copies the typing box here. Were the copy sent back, setText would drop the
    // selection that StartEdit made, and the next key would add to the old text instead of
    // replacing it.
    EditLineSync = false;
    InputEditBox->setText(InputBox->text());
    EditLineSync = true;
}

void DesCndnWood::Grid1_GotFocus()
{
    InputBox->hide();
    // The edit position follows the current cell whenever the grid gains the focus. The edit line
    // is enabled again because losing the focus had switched it off.
    EditRow = Grid1->Row();
    EditCol = Grid1->Col();
    EditLineSync = false;
    InputEditBox->setText(Grid1->TextMatrix(EditRow, EditCol));
    InputEditBox->setEnabled(true);
    EditLineSync = true;
}

// Refreshes the edit line but leaves EditRow and EditCol alone, so an edit still open is written
// to the cell it was opened on.
void DesCndnWood::Grid1_RowColChange()
{
    EditLineSync = false;
    if (Grid1->Row() >= 1 && Grid1->Col() >= 1) {
        InputEditBox->setText(Grid1->TextMatrix(Grid1->Row(), Grid1->Col()));
        InputEditBox->setEnabled(true);
        InputEditBox->end(false);
    } else {
        // The caption column shows its caption in the edit line too.
        InputEditBox->setText(Grid1->TextMatrix(Grid1->Row(), Grid1->Col()));
    }
    EditLineSync = true;
}

void DesCndnWood::InputBox_Change()
{
    const QString text = InputBox->text();
    // Limits pasted text as well as typed text. "0.12345678" has 10 characters and is cut to
    // "0.123456"; the setText below comes back here with 8 characters and returns at once.
    if (text.size() <= MaxFactorLength) return;
    const QString cut = text.left(MaxFactorLength);
    InputBox->setText(cut);
    EditLineSync = false;
    InputEditBox->setText(cut);
    EditLineSync = true;
}

void DesCndnWood::InputBox_KeyPress(int& keyAscii)
{
    // Enter writes the cell and moves on. The key is set to 0 so that the box does not process it
    // as well.
    if (keyAscii == 13) {
        keyAscii = 0;
        CommitEdit();
        MoveAfterEnter();
        return;
    }
    // Code 8 is Backspace, which passes whatever character class is in force.
    if (keyAscii != 8 && !ui::CharAllowed(keyAscii, m_boxClass)) {
        keyAscii = 0;
        return;
    }
    // The edit line shows what the typing box holds once it has taken the key.
    EditLineSync = false;
    InputEditBox->setEnabled(true);
    InputEditBox->setText(core::TextAfterKey(*InputBox, keyAscii));
    EditLineSync = true;
}

void DesCndnWood::InputEditBox_Change()
{
    // Carries the user's typing in the edit line over to InputBox, from which CommitEdit takes the
    // text.
    if (EditLineSync) InputBox->setText(InputEditBox->text());
}

void DesCndnWood::InputEditBox_GotFocus()
{
    // Coming over from an open InputBox, the edit simply goes on in the edit line. Starting afresh
    // would overwrite the typed text with the cell's old one.
    if (!InputBox->isHidden() && EditActive) return;
    EditRow = Grid1->Row();
    EditCol = Grid1->Col();
    PlaceTypingBox(EditRow, EditCol, 1);
    m_boxOverCell = true;
    InputBox->setText(Grid1->TextMatrix(EditRow, EditCol));
    // It only shows the cell: a click there is a click on the cell.
    InputBox->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    InputBox->show();
    InputBox->raise();
}

void DesCndnWood::InputEditBox_KeyPress(int& keyAscii)
{
    InputBox->raise();
    m_boxClass = "0.";
    if (keyAscii == 13) {
        keyAscii = 0;
        // Typing in the edit line does not set EditActive, and CommitEdit would write nothing
        // without it.
        EditActive = true;
        CommitEdit();
        MoveAfterEnter();
        return;
    }
    if (keyAscii == 8) return;
    if (!ui::CharAllowed(keyAscii, m_boxClass)) keyAscii = 0;
}

void DesCndnWood::InputEditBox_LostFocus()
{
    // After Enter the edit was written already and the typing box emptied:
    // writing it again would blank the cell.
    if (!m_boxOverCell) return;
    EditActive = true;
    CommitEdit();
    EditActive = false;
}

// Handles the keys meant for the whole form before the focused control gets them. A keyCode set to
// 0 marks the key as used up.
void DesCndnWood::Form_KeyDown(std::int16_t& keyCode, std::int16_t& shift)
{
    core::HandleShiftEscKey(this, keyCode, shift);
    if (keyCode == 0) return;
    if (shift & core::CtrlBit) {
        if (keyCode == core::keys::C) {
            core::GridEditCommand(Grid1, keyCode, shift);
            return;
        }
        if (keyCode == core::keys::X) {
            // The copy runs on its own key variables, so whatever the command does to them leaves
            // the real key code for the end of this branch.
            std::int16_t copy = core::keys::C;
            std::int16_t copyShift = shift;
            core::GridEditCommand(Grid1, copy, copyShift);
            // Row and column 0 are left out, so captions survive a cut. With Row 4, RowSel 2, Col
            // 0 and ColSel 2, the cells in rows 2 to 4 and columns 1 to 2 are emptied.
            const int top = std::max(std::min(Grid1->Row(), Grid1->RowSel()), 1);
            const int bottom = std::max(Grid1->Row(), Grid1->RowSel());
            const int left = std::max(std::min(Grid1->Col(), Grid1->ColSel()), 1);
            const int right = std::max(Grid1->Col(), Grid1->ColSel());
            for (int r = top; r <= bottom; ++r)
                for (int c = left; c <= right; ++c) Grid1->setTextMatrix(r, c, QString());
            keyCode = 0;
            shift = 0;
            return;
        }
        if (keyCode == core::keys::V) {
            QWidget* focus = QApplication::focusWidget();
            if (focus == InputBox || focus == InputEditBox) {
                core::GridEditCommand(focus, keyCode, shift);
            } else {
                // An open edit is written before the paste; written afterwards, it could overwrite
                // a pasted cell.
                CommitEdit();
                core::GridEditCommand(Grid1, keyCode, shift);
            }
            return;
        }
    }
    // Tab and Shift+Tab in the grid or its typing boxes write an open edit and
    // go on to the next (previous) cell, as Enter does: the focus stays in the grid.
    QWidget* focus = QApplication::focusWidget();
    // The mask lets Shift through but no other modifier.
    if (keyCode == core::keys::Tab && (shift & ~core::ShiftBit) == 0 &&
        (focus == Grid1 || focus == InputBox || focus == InputEditBox)) {
        // Grid1_RowColChange does not update the edit position, so a move inside the focused grid
        // leaves it behind; it is taken afresh here before the step to the next cell.
        if (focus == Grid1) {
            EditRow = Grid1->Row();
            EditCol = Grid1->Col();
        }
        const bool back = (shift & core::ShiftBit) != 0;
        if (focus == InputEditBox) EditActive = true;
        CommitEdit();
        MoveAfterEnter(back);
        keyCode = 0;
        shift = 0;
        return;
    }

    const std::int16_t direction = core::CaretAtEdge(QApplication::focusWidget(), keyCode, shift);
    // Directions 1 to 4 are left, right, up and down, counted from the cell being edited. A row
    // left at -1 means there is no cell to go to, and the key stays with the control.
    const int lastCol = Grid1->Cols() - 1;
    int row = -1;
    int col = -1;
    switch (direction) {
    case 1:
        if (EditCol != 0) {
            // Columns of width 0 are skipped. From column 2 with column 1 hidden the move goes to
            // column 0; if column 0 is hidden too, the search turns round and ends at the first
            // visible column, here column 2 itself.
            col = EditCol - 1;
            while (col >= 0 && Grid1->ColWidth(col) == 0) --col;
            if (col < 0) {
                col = 0;
                while (col < lastCol && Grid1->ColWidth(col) == 0) ++col;
            }
            row = EditRow;
        }
        break;
    case 2:
        if (EditCol != lastCol) {
            col = EditCol + 1;
            while (col <= lastCol && Grid1->ColWidth(col) == 0) ++col;
            if (col > lastCol) {
                col = lastCol;
                while (col > 0 && Grid1->ColWidth(col) == 0) --col;
            }
            row = EditRow;
        }
        break;
    case 3:
        // Row 1 is the highest row to reach, as row 0 holds the captions.
        if (EditRow > 1) {
            row = EditRow - 1;
            col = EditCol;
        }
        break;
    case 4:
        if (EditRow != Grid1->Rows() - 1) {
            row = EditRow + 1;
            col = EditCol;
        }
        break;
    default: break;
    }
    if (row < 0) return;
    // The target had to be worked out before this, because gaining the focus resets EditRow and
    // EditCol to the grid's current cell.
    Grid1->setFocus();
    CommitEdit();
    Grid1->setCol(col);
    Grid1->setRow(row);
    keyCode = 0;
}

// Returns true when the event must not reach the control. The work runs inside Guarded, so an
// error in a handler does not escape into Qt's event loop.
bool DesCndnWood::eventFilter(QObject* watched, QEvent* event)
{
    bool filtered = false;
    const bool ran = Guarded(this, [&] {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // Stays empty for the grid, lists and buttons, for which Form_KeyDown is the only
            // handler supplied here.
            std::function<void(int&)> keyPress;
            if (watched == InputBox) keyPress = [this](int& ascii) { InputBox_KeyPress(ascii); };
            else if (watched == InputEditBox) keyPress = [this](int& ascii) { InputEditBox_KeyPress(ascii); };
            filtered = ui::FormKeyPress(
                *static_cast<QKeyEvent*>(event), [this](std::int16_t& k, std::int16_t& s) { Form_KeyDown(k, s); },
                keyPress);
            return;
        }
        case QEvent::FocusIn:
            if (watched == InputBox) {
                // A selection made by StartEdit is kept; otherwise the caret goes to the end of
                // the text.
                if (!InputBox->hasSelectedText()) InputBox->end(false);
            }
            else if (watched == InputEditBox) InputEditBox_GotFocus();
            return;
        case QEvent::FocusOut:
            if (watched == InputBox) {
                QWidget* next = QApplication::focusWidget();
                // Moving to the edit line continues the same edit, so nothing is written yet; a
                // move elsewhere writes it.
                if (next != InputEditBox) CommitEdit();
            } else if (watched == InputEditBox) {
                InputEditBox_LostFocus();
            } else if (watched == Grid1) {
                // The edit line stays usable only if it is what takes the focus from the grid.
                // When StartEdit takes it instead, the line is switched off until
                // InputBox_KeyPress enables it with the next accepted key.
                InputEditBox->setEnabled(QApplication::focusWidget() == InputEditBox);
            }
            return;
        default: return;
        }
    });
    // After a failed handler a key press is swallowed, so the control does not act on a
    // half-handled key, while focus events still go through.
    if (!ran) return event->type() == QEvent::KeyPress;
    return filtered;
}

}  // namespace korvel::design::timber

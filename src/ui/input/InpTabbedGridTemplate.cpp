// The tabbed input grid template: tabs, the tab store, switching and saving.
#include "ui/input/InpTabbedGridTemplate.h"
#include "ui/input/grid_cards.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "ui/input/AskingTabBar.h"
#include "ui/input/input_form_host.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;

// Shows one grid for several tabs, keeping the cards of all tabs in m_store and only the current
// tab's rows in the grid. Loading reads the work file, splits its cards among the tabs and fills
// the grid from one of them. Before a tab change the edited rows are checked and stored, and then
// the new tab's cards are shown. Closing stores the shown tab, joins all tabs into one card list
// and writes it if it differs from the file. CurrentTab must name the tab whose rows are in the
// grid whenever they are stored.
InpTabbedGridTemplate::InpTabbedGridTemplate(const std::string& formName, const Captions& captions,
                                             QWidget* parent, std::string tabCaption)
    : InpGridTemplate(formName, captions, parent), m_tabCaption(std::move(tabCaption))
{
    TabStrip1 = new AskingTabBar(this);
    TabStrip1->setObjectName("TabStrip1");
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(true);
    TabStrip1->setDrawBase(true);
    TabStrip1->move(0, 0);
    TabStrip1->BeforeClick = [this] {
        // Starting from false means that a check which does not run to its end never permits the
        // tab change.
        bool go = false;
        korvel::Guarded(this, [&] { go = TabStrip1_BeforeClick(); });
        return go;
    };
    TabStrip1->Click = [this] { korvel::Guarded(this, [&] { TabStrip1_Click(); }); };
}

InpTabbedGridTemplate::~InpTabbedGridTemplate() = default;

std::string InpTabbedGridTemplate::Keyword() const
{
    return core::KeywordOfForm(Name());
}

std::string InpTabbedGridTemplate::TabCaption(int n) const
{
    return m_tabCaption + korvel::numtext::ShortForm(n);
}

int InpTabbedGridTemplate::TabCountOf() const
{
    return core::CurrentModel.LoadCaseCount;
}

void InpTabbedGridTemplate::Form_Load()
{
    // The tabs first: the template's load reads the work file and checks it
    // against them.
    const int tabs = std::max(TabCountOf(), 1);
    // A model without load cases still gets one tab, so there is a tab 1 to fill and store.
    for (int n = 1; n <= tabs; ++n) TabStrip1->addTab(QString::fromStdString(TabCaption(n)));
    LayoutTabStrip();
    InpGridTemplate::Form_Load();
    m_store.Loaded();
    Editing = false;
}

void InpTabbedGridTemplate::LayoutTabStrip()
{
    const int height = TabStrip1->sizeHint().height();
    TabStrip1->setGeometry(0, 0, std::max(width(), 1), height);
    QGroupBox* frame = Frame[FrameIndex];
    if (frame->y() != height) frame->move(frame->x(), height);
}

void InpTabbedGridTemplate::resizeEvent(QResizeEvent* event)
{
    korvel::Guarded(this, [&] {
        LayoutTabStrip();
        InpGridTemplate::resizeEvent(event);
    });
}

// --- Reading and splitting ------------------------------------------------------------

int InpTabbedGridTemplate::SplitIntoTabs()
{
    return SplitCards(core::KeywordRecords, core::KeywordRecordCount, TabStrip1->count());
}

int InpTabbedGridTemplate::SplitCards(const std::vector<core::KeywordRecord>& cards, std::int32_t count, int tabCount)
{
    // The header takes one grid row, so a grid of 1000 rows holds 999 cards per tab. The result is
    // 0 when all fit, otherwise the number of a tab that overflows.
    return m_store.SplitIntoTabs(cards, count, tabCount, InputGrid[GridIndex]->Rows() - 1);
}

std::vector<core::KeywordRecord> InpTabbedGridTemplate::JoinStore(const ui::TabStore& store) const
{
    return store.Join(std::max(TabCountOf(), 1));
}

std::vector<core::KeywordRecord> InpTabbedGridTemplate::CardsShown() const
{
    // Without edits in the shown tab the store already matches the grid and can be joined
    // directly.
    if (!TabChanged) return JoinTabs();
    // A copy of the store takes the grid's rows as the shown tab's, unchecked;
    // the form's own store and flags stay as they are.
    ui::TabStore shown = m_store;
    shown.GridToTab(
        CurrentTab, Keyword(), LastDataRow(), [this](int r) { return RowCells(r); }, [](int) { return true; },
        [this](int r) { return FilledCard(r); });
    return JoinStore(shown);
}

void InpTabbedGridTemplate::ReadWorkFile()
{
    // A file of which some tab cannot hold its cards is never shown, so that
    // saving cannot lose them.
    try {
        core::LoadSaveKeywordFile(0, Keyword());
    } catch (const korvel::KorvelError& error) {
        Refuse(error.what());
        return;
    }
    if (const int overflow = SplitIntoTabs(); overflow != 0) {
        Refuse(TabCaption(overflow) + "のデータが " + korvel::numtext::ShortForm(InputGrid[GridIndex]->Rows() - 1) +
               " 行を超えているため、この入力画面では開けません");
    }
}

// When ReadsAtLoad is true, the store must already hold the split cards; otherwise the file is
// read and split here. Either way the form opens on tab 1.
void InpTabbedGridTemplate::FillGridFromFile()
{
    if (!ReadsAtLoad()) {
        int overflow = 0;
        try {
            core::LoadSaveKeywordFile(0, Keyword());
            overflow = SplitIntoTabs();
        } catch (const korvel::KorvelError& error) {
            Refuse(error.what());
        }
        if (overflow != 0) {
            Refuse(TabCaption(overflow) + "のデータが " +
                   korvel::numtext::ShortForm(InputGrid[GridIndex]->Rows() - 1) +
                   " 行を超えているため、この入力画面では開けません");
        }
        if (Refused()) {
            // Unload waits for the event loop, so the load now in progress can return before the
            // form goes away.
            QTimer::singleShot(0, this, [this] { korvel::Guarded(this, [&] { Unload(); }); });
            return;
        }
    }
    CurrentTab = 1;
    FillGridFromTab();
}

void InpTabbedGridTemplate::RecordToRow(std::int32_t index, std::int32_t row)
{
    FlexGrid& grid = *InputGrid[GridIndex];
    const core::KeywordRecord& card = m_store.TabRecord(index, CurrentTab);
    for (const auto& [col, text] : ui::TabCardCells(card, grid.Cols()))
        grid.setTextMatrix(row, col, QString::fromStdString(text));
    MarkFilledFrom(row, card);
}

void InpTabbedGridTemplate::FillGridFromTab()
{
    FlexGrid& grid = *InputGrid[GridIndex];
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    // Nothing of another tab may stay visible (and be stored under this one).
    ClearDataArea();
    // The limit keeps the fill inside the grid, whose last data row is Rows() - 1.
    const std::int32_t rows = std::min<std::int32_t>(m_store.TabRowCount(CurrentTab), grid.Rows() - 1);
    for (std::int32_t i = 1; i <= rows; ++i) RecordToRow(i, i);
    grid.setRedraw(redraw);
}

void InpTabbedGridTemplate::ClearDataArea()
{
    FlexGrid& grid = *InputGrid[GridIndex];
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (!grid.TextMatrix(r, c).isEmpty()) grid.setTextMatrix(r, c, QString());
        }
    }
    grid.setRedraw(redraw);
    // The emptied rows must also lose their link to the cards that filled them, because storing
    // passes FilledCard along with the cells.
    ForgetFilledRows();
}

// --- Storing ------------------------------------------------------------------------------

void InpTabbedGridTemplate::MarkChanged()
{
    m_store.Edited();
}

// Both ways of storing use the same cell reader, row check and source cards; commit only selects
// the store's method. The grid is cleared only after success, so refused rows stay on the screen
// for correction.
bool InpTabbedGridTemplate::StoreCheckedRows(bool commit, bool ClearGrid)
{
    const auto cells = [this](int r) { return RowCells(r); };
    const auto check = [this](int r) {
        std::int32_t row = r;
        return ValidateRow(row);
    };
    const auto filled = [this](int r) { return FilledCard(r); };
    const bool ok = commit ? m_store.CommitTab(CurrentTab, Keyword(), LastDataRow(), cells, check, filled)
                           : m_store.GridToTab(CurrentTab, Keyword(), LastDataRow(), cells, check, filled);
    if (ok && ClearGrid) ClearDataArea();
    return ok;
}

bool InpTabbedGridTemplate::GridToTab(bool ClearGrid)
{
    return StoreCheckedRows(false, ClearGrid);
}

bool InpTabbedGridTemplate::CommitTab(bool ClearGrid)
{
    // An edit typed into the edit line is written when it loses the focus.
    if (InputEditBox->hasFocus()) InputGrid[GridIndex]->setFocus();
    if (InputBox->isVisible()) CommitEdit();
    return StoreCheckedRows(true, ClearGrid);
}

// --- Switching tabs -----------------------------------------------------------------------

bool InpTabbedGridTemplate::TabStrip1_BeforeClick()
{
    // An unedited tab has nothing to store, so its rows are just cleared and the change is
    // allowed.
    if (!TabChanged) {
        ClearDataArea();
        return true;
    }
    // A pending cell edit is written into its cell first (a typing box that
    // has the focus is committed by CommitTab).
    if (!FocusInTextBox()) CommitEdit();
    // The strip must still point at the tab being left, since CommitTab stores the rows under
    // CurrentTab; index 0 is tab 1. A refused row returns false and keeps the user on this tab.
    CurrentTab = TabStrip1->currentIndex() + 1;
    return CommitTab(true);
}

void InpTabbedGridTemplate::TabStrip1_Click()
{
    // By now the strip points at the new tab, and CurrentTab has to follow before the grid is
    // filled from the store.
    CurrentTab = TabStrip1->currentIndex() + 1;
    ShowTabFromFirstCell();
    InputGrid[GridIndex]->setFocus();
}

void InpTabbedGridTemplate::ShowTabFromFirstCell()
{
    FillGridFromTab();
    FlexGrid& grid = *InputGrid[GridIndex];
    grid.setTopRow(1);
    grid.setRow(1);
    grid.setCol(1);
    grid.setRowSel(1);
    grid.setColSel(1);
    // TypedEdit is off while the program sets the edit line, so that this text is not taken for
    // the user's typing.
    TypedEdit() = false;
    InputEditBox->setText(grid.TextMatrix(1, 1));
    TypedEdit() = true;
}

// --- Saving -----------------------------------------------------------------------------------

bool InpTabbedGridTemplate::CloseForm()
{
    if (InputEditBox->hasFocus()) InputGrid[GridIndex]->setFocus();
    if (InputBox->isVisible()) CommitEdit();
    // A refused row stops the close before anything is joined or written.
    if (TabChanged && !CommitTab(false)) return false;
    if (!Changed) return true;

    const std::vector<core::KeywordRecord> cards = JoinTabs();
    // Cards equal to the stored ones are not written again.
    if (ui::WorkFileHoldsCards(Keyword(), cards)) {
        m_store.Written();
        return true;
    }
    // Element 0 is a placeholder and the cards start at 1: three cards make a list of four
    // elements with a count of 3.
    core::KeywordRecords.assign(1, core::KeywordRecord{});
    core::KeywordRecords.insert(core::KeywordRecords.end(), cards.begin(), cards.end());
    core::KeywordRecordCount = static_cast<std::int32_t>(cards.size());
    // The drawn data are rebuilt before the write, so they follow the stored tabs even if the file
    // cannot be written.
    RebuildDrawn(cards);
    core::InputSaved = -1;
    try {
        core::LoadSaveKeywordFile(1, Keyword());
    } catch (const korvel::KorvelError& error) {
        // The tabs stay stored and marked changed, so the next close retries.
        ShowMessage(error.what());
        return false;
    }
    m_store.Written();
    return true;
}

// Takes the shown tab into the store and the drawing without writing the work file. A refused row
// leaves the drawing as it was.
void InpTabbedGridTemplate::RedrawLoadCase()
{
    if (!CommitTab(false)) return;
    RebuildDrawn(JoinTabs());
    ui::TheInputFormHost().ViewModelLoadCase(CurrentTab);
}

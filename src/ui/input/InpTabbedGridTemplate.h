// The tabbed variation of the input grid template: a tab strip above the
// grid with one tab per load case (or group), the cards of every tab kept in
// a tab store, the grid showing one tab at a time. Leaving a tab checks and
// stores its rows (a failing row keeps the user on it); CloseForm joins all
// tabs in ascending order into the keyword's work file. A member form
// supplies its columns, classes, row check and OK action, and may vary the
// tab caption, the number of tabs, when the work file is read, and the
// split and join of the cards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "ui/input/InpGridTemplate.h"
#include "ui/input/load_case_tabs.h"

class AskingTabBar;

class InpTabbedGridTemplate : public InpGridTemplate {
    Q_OBJECT

public:
    ~InpTabbedGridTemplate() override;

    // Commits the typing box and, when the grid holds edits, checks and
    // stores the shown tab (its rows stay in the grid); when some tab was
    // stored, writes the joined cards and clears Changed. False when a row
    // failed its check (nothing is written).
    bool CloseForm() override;

    AskingTabBar* TabStrip1 = nullptr;
    // The grid differs from the stored cards of the shown tab.
    bool TabChanged = false;
    // The tab whose cards the grid shows, 1-based.
    int CurrentTab = 1;

    const korvel::ui::TabStore& Store() const { return m_store; }
    // The caption of tab n ("ケース" and n).
    std::string TabCaption(int n) const;

    // The tab strip's events: before the selection moves (false refuses the
    // switch) and after it moved.
    virtual bool TabStrip1_BeforeClick();
    virtual void TabStrip1_Click();

protected:
    InpTabbedGridTemplate(const std::string& formName, const Captions& captions, QWidget* parent,
                          std::string tabCaption = "ケース");
    // The template's load steps, then the tabs and the flags.
    void Form_Load();

    // --- Variation points ---------------------------------------------------------
    // The number of tabs (load cases by default); a count below 1 gives one tab.
    virtual int TabCountOf() const;
    // True: the work file is split while the form loads; false: again at the
    // first activation (the load only refuses a file that the tabs cannot hold).
    virtual bool ReadsAtLoad() const { return false; }
    // Distributes KeywordRecords over the store; returns the first tab that
    // overflows, or 0.
    virtual int SplitIntoTabs();
    // Distributes cards 1..count of `cards` over tabs 1..tabCount of the
    // store (the split of SplitIntoTabs on cards a member has prepared);
    // returns the first tab that overflows, or 0.
    int SplitCards(const std::vector<korvel::core::KeywordRecord>& cards, std::int32_t count, int tabCount);
    // The cards to write of the form's store, in file order.
    std::vector<korvel::core::KeywordRecord> JoinTabs() const { return JoinStore(m_store); }
    // The cards to write of a store of this form's tabs, in file order.
    virtual std::vector<korvel::core::KeywordRecord> JoinStore(const korvel::ui::TabStore& store) const;
    // Rebuilds what the drawing shows from the joined cards (a save or the
    // redraw); nothing by default.
    virtual void RebuildDrawn(const std::vector<korvel::core::KeywordRecord>& cards) { (void)cards; }

    // --- Steps --------------------------------------------------------------------
    void MarkChanged() override;
    // The stored tabs with the shown one as the grid holds it.
    std::vector<korvel::core::KeywordRecord> CardsShown() const override;
    bool ShowsEdits() const override { return Changed || TabChanged; }
    void ReadWorkFile() override;
    void FillGridFromFile() override;
    void RecordToRow(std::int32_t index, std::int32_t row) override;
    bool GridToRecords() override { return GridToTab(false); }
    virtual void FillGridFromTab();
    // Fills the grid from the current tab and stands on its first data cell,
    // scrolled to the top, the edit line showing that cell.
    void ShowTabFromFirstCell();
    bool GridToTab(bool ClearGrid = true);
    bool CommitTab(bool ClearGrid = true);
    // Empties every data cell (rows 1..9,999, columns 1..Cols-1).
    void ClearDataArea();
    // The redraw of the load forms ("再描画"): stores the shown tab, rebuilds
    // the drawn loads of all cases and has the main window show the case.
    void RedrawLoadCase();

    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutTabStrip();
    // Checks and stores the grid's rows as the shown tab (the store's
    // CommitTab when `commit`, else its GridToTab), then empties the grid
    // when asked and the rows were stored.
    bool StoreCheckedRows(bool commit, bool ClearGrid);
    std::string Keyword() const;

    korvel::ui::TabStore m_store{Changed, TabChanged};
    std::string m_tabCaption;
};

// InpDISP: the same-displacement group input form (keyword DISP), one tab per
// group and one node per grid row. The count box (Text1, "最大グループ数")
// sets how many group tabs there are, 1 to 20; leaving it stores the shown
// tab, rebuilds the tabs and shows group 1. The work file, one card per
// group, is read while the form loads; several cards of one group append
// their nodes, and a card of a group outside 1 to 20 is in no tab.
#pragma once

#include <cstdint>

#include "ui/input/InpTabbedGridTemplate.h"

class QLabel;
class QLineEdit;

class InpDISP : public InpTabbedGridTemplate {
    Q_OBJECT

public:
    explicit InpDISP(QWidget* parent = nullptr);
    ~InpDISP() override;

    void OK_Click() override;
    // A count typed into the box and not yet applied (the window closed by
    // its close box or by the main window) is applied first, as leaving
    // the box does; then the tabbed form's close.
    bool CloseForm() override;
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

    QLineEdit* Text1 = nullptr;  // the group count
    QLabel* Label1 = nullptr;
    // The number of group tabs: the highest group of the work file until the
    // count box is first left, then the box's value.
    std::int16_t GroupCount = 0;

    // The count box's handlers.
    void Text1_GotFocus();
    void Text1_KeyPress(int& KeyAscii);
    void Text1_Change();
    void Text1_LostFocus();

    // A tab clicked while the count box has the focus: the box is left
    // first (its count applied), then the switch goes on as in every
    // tabbed form.
    bool TabStrip1_BeforeClick() override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    int TabCountOf() const override { return GroupCount; }
    bool ReadsAtLoad() const override { return true; }
    int SplitIntoTabs() override;
    std::vector<korvel::core::KeywordRecord> JoinStore(const korvel::ui::TabStore& store) const override;
    void Form_Activate() override;
    void PlaceExtraControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tabs "グループ1".."グループ<count>" with the first one selected, asking
    // nothing and storing nothing.
    void BuildTabs(int count);
    // Leaving the count box: stores the shown tab, applies the count and
    // shows group 1. False when a row of the shown tab failed its check.
    bool LeaveCountBox();

    bool m_countBusy = false;     // the count box is being left
    bool m_tabSwitching = false;  // inside the tab strip's switch
};

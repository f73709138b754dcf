// The variation points of the tabbed template, as a later form uses them: a
// group form with its own tab caption and number of tabs, reading its work
// file while it loads, with its own columns and row check.
#include <QGroupBox>

#include "load_form_fixture.h"
#include "platform/zentil.h"
#include "ui/input/InpTabbedGridTemplate.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// Groups of nodes: tab n is group n; two groups; the file is split at load.
class GroupForm : public InpTabbedGridTemplate {
public:
    GroupForm() : InpTabbedGridTemplate("InpDISP", {"同一変位データ", "同一変位 全データ", "保存", 5000}, nullptr, "グループ")
    {
        Form_Load();
    }
    void OK_Click() override {}
    korvel::ui::ColumnRule ColumnRuleOf(int, int) const override { return {"0", 5}; }
    int splits = 0;

protected:
    int TabCountOf() const override { return 2; }
    bool ReadsAtLoad() const override { return true; }
    int SplitIntoTabs() override
    {
        ++splits;
        return InpTabbedGridTemplate::SplitIntoTabs();
    }
    void SetColumns() override
    {
        InputGrid[GridIndex]->setCols(3);
        InputGrid[GridIndex]->setFormatString(">番号  |>節点  |>節点  ");
    }
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override
    {
        if (korvel::zentil::NoSpc(cells[1]).empty()) return korvel::ui::RowProblem{1, "節点番号は省略できません"};
        return std::nullopt;
    }
};

class TabbedTemplate : public LoadFormTest {};

}  // namespace

TEST_F(TabbedTemplate, AGroupFormHasItsOwnCaptionCountAndReadsAtLoad)
{
    core::CurrentModel.LoadCaseCount = 5;
    WriteBytes(WorkFile("DISP"), "2,7,8\r\n1,3,4\r\n3,9,9\r\n");
    auto* form = Open<GroupForm>();
    EXPECT_EQ(TabCaptions(form), (std::vector<std::string>{"グループ1", "グループ2"}));
    EXPECT_EQ(form->splits, 1);
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"3", "4"}));
    ClickTab(form, 2);
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"7", "8"}));
    TypeRow(form, 2, {"1", "2"});
    EXPECT_TRUE(form->CloseForm());
    // Joined over its own two tabs: the card of group 3 has no tab.
    EXPECT_EQ(ReadBytes(WorkFile("DISP")), "1,3,4\r\n2,7,8\r\n2,1,2\r\n");
}

// The input-item panel alone, held by a recording owner: it tells its owner
// of its load and unload, of the load-items button and of the form a button
// asks for, and calls nothing else.
#include <QPoint>

#include "core/model.h"
#include "main_window_fixture.h"
#include "ui/main/frmInputMenu.h"

using namespace korvel;
using namespace korvel::test;

namespace {

class RecordingOwner : public ui::InputPanelOwner {
public:
    void InputPanelLoaded(const ui::PanelLoadFacts&) override { calls.push_back("loaded"); }
    void InputPanelUnloaded() override { calls.push_back("unloaded"); }
    void PopupLoadMenu(const QPoint&) override { calls.push_back("load menu"); }
    void ShowInputForm(const std::string& formName) override { calls.push_back("form " + formName); }
    std::vector<std::string> calls;
};

}  // namespace

using InputPanelTest = MainWindowTest;

TEST_F(InputPanelTest, TellsItsOwnerOfLoadButtonsAndUnloadOnce)
{
    RecordingOwner owner;
    {
        frmInputMenu panel(&owner);
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"loaded"}));
        owner.calls.clear();

        panel.Menu_Click(8);
        panel.Menu_Click(7);
        panel.Menu_Click(-1);
        panel.Menu_Click(13);
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"form InpSPRG", "load menu"}));
        owner.calls.clear();

        // A grid model refuses forced displacements before the owner hears of it.
        core::CurrentModel.AnalysisType = 3;
        m_port.Queue(ui::Answer::Ok);
        panel.Menu_Click(9);
        EXPECT_TRUE(owner.calls.empty());
        ASSERT_EQ(m_port.messages.size(), 1u);

        panel.close();
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"unloaded"}));
    }
    // Its destruction after the close tells nothing more.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"unloaded"}));
}

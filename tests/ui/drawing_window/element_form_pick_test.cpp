// The element form as the mouse-input target of a real drawing window: its
// end-node cells switch the window's mouse input on and every other cell
// switches it off; picked nodes that do not fit are refused.
#include "form_and_drawing_fixture.h"

#include <QAction>

#include "ui/input/InpELEM.h"
#include "ui/input/elem_rules.h"

namespace {

namespace core = korvel::core;
namespace dw = korvel::ui::drawing_window;
namespace MD = korvel::ui::drawing_window::ModelData;
using korvel::ui::Answer;

// Moves the current cell of an element form with GoTo and watches the mode buttons of an open
// drawing window follow it. Columns 2 and 3 hold the end nodes and ask for mouse input; column 4
// stands for the other cells. Picking is tested by calling SelectItems with a rectangle, without a
// drag on the window.
class ElementFormPick : public drawing_test::FormAndDrawingWindowTest {
protected:
    dw::Model& DrawingWindow()
    {
        korvel::ui::ModelWindowRequest request;
        request.Caption = "Ｓ断面算定用モデル図";
        request.Opener = "frmInputMenu";
        windows->OpenModelWindow(request);
        return *windows->LastOpened();
    }
    static bool Pressed(dw::Model& m, const char* word) { return m.ButtonOf(word)->isChecked(); }
};

TEST_F(ElementFormPick, AnEndNodeCellPressesMouseInputAndAnotherCellReturnsToPan)
{
    dw::Model& m = DrawingWindow();
    InpELEM* form = Open<InpELEM>();
    GoTo(form, 1, 2);
    EXPECT_TRUE(m.ButtonOf("マウス")->isEnabled());
    EXPECT_TRUE(Pressed(m, "マウス"));
    EXPECT_FALSE(Pressed(m, "移動"));
    EXPECT_EQ(MD::MouseInputMode, 1);
    EXPECT_EQ(MD::MouseInputFormName, "InpELEM");
    // Going from one end-node cell to the other must not release the button in between.
    GoTo(form, 1, 3);
    EXPECT_TRUE(Pressed(m, "マウス"));
    GoTo(form, 1, 4);
    // Leaving the end-node cells disables the button as well as releasing it, so the user cannot
    // switch mouse input on without a cell to fill.
    EXPECT_FALSE(m.ButtonOf("マウス")->isEnabled());
    EXPECT_FALSE(Pressed(m, "マウス"));
    EXPECT_TRUE(Pressed(m, "移動"));
}

TEST_F(ElementFormPick, AnEndNodeCellLeavesTheDefinitionModeForMouseInput)
{
    dw::Model& m = DrawingWindow();
    // Pressed before the form opens, so the form meets a window in another mode, whose caption
    // carries a suffix that has to go with the mode.
    m.PressButton("定義情報");
    ASSERT_TRUE(Pressed(m, "定義情報"));
    EXPECT_EQ(m.Caption(), "Ｓ断面算定用モデル図　〔節点情報〕");
    InpELEM* form = Open<InpELEM>();
    GoTo(form, 1, 2);
    EXPECT_TRUE(Pressed(m, "マウス"));
    EXPECT_FALSE(Pressed(m, "定義情報"));
    // Mouse input replaces the definition mode directly; the pan mode is not pressed along with
    // it.
    EXPECT_FALSE(Pressed(m, "移動"));
    EXPECT_EQ(m.Caption(), "Ｓ断面算定用モデル図");
}

TEST_F(ElementFormPick, ClosingTheFormReleasesMouseInput)
{
    dw::Model& m = DrawingWindow();
    InpELEM* form = Open<InpELEM>();
    GoTo(form, 1, 3);
    ASSERT_TRUE(Pressed(m, "マウス"));
    form->Unload();
    Settle();
    EXPECT_FALSE(Pressed(m, "マウス"));
    EXPECT_FALSE(m.ButtonOf("マウス")->isEnabled());
    EXPECT_TRUE(Pressed(m, "移動"));
}

TEST_F(ElementFormPick, WithoutADrawingWindowTheFormRegistersNothing)
{
    // No drawing window is opened here. ModelWindows is still registered as the view, but it has
    // no window to offer.
    InpELEM* form = Open<InpELEM>();
    GoTo(form, 1, 2);
    EXPECT_EQ(MD::MouseInputForm.Get(), nullptr);
    EXPECT_EQ(MD::MouseInputFormName, "");
}

TEST_F(ElementFormPick, TwoPickedNodesFillTheRowAnd150AreRefusedWithoutRedraw)
{
    dw::Model& m = DrawingWindow();
    InpELEM* form = Open<InpELEM>();
    GoTo(form, 1, 2);
    // 150 nodes in a row, 100 twips apart, in a view of one metre a twip.
    m.View.Vxmin = 0, m.View.Vxmax = 100000, m.View.Vymin = 0, m.View.Vymax = 100000, m.View.Vvkei = 1;
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    for (int i = 1; i <= 150; ++i) {
        core::ViewNodeRec r;
        r.Node = i;
        // Node i lies 100 * i twips from the left and 100000 - 99000 = 1000 twips from the top.
        // Node 1 is at (100, 1000), node 150 at (15000, 1000).
        r.XY = {0, 100.0 * i, 99000};
        core::OpenModelView.Nodes.push_back(r);
        m.View.NodeInDisplayRange[static_cast<std::size_t>(i)] = true;
    }
    core::OpenModelView.NodeCount = 150;
    int redraws = 0;
    const double tpp = m.TwipsPerPixel();
    // The rectangle spans 50 to 250 across and 950 to 1050 down, so it holds nodes 1 and 2, while
    // node 3 at 300 stays outside.
    MD::SelectItems(m.View, 50, 950, 250, 1050, tpp, tpp, [&] { ++redraws; });
    EXPECT_EQ(Grid(form).TextMatrix(1, 2), "1");
    EXPECT_EQ(Grid(form).TextMatrix(1, 3), "2");
    EXPECT_EQ(redraws, 1);

    GoTo(form, 2, 2);
    port.Queue(Answer::Ok);
    // This rectangle reaches to 20000 across and 2000 down and takes in all 150 nodes. The refusal
    // must leave the row empty and the redraw count at 1.
    MD::SelectItems(m.View, 0, 0, 20000, 2000, tpp, tpp, [&] { ++redraws; });
    ASSERT_EQ(port.messages.size(), 1U);
    EXPECT_EQ(port.messages[0].text, korvel::ui::TooManyNodesMessage);
    EXPECT_EQ(Grid(form).TextMatrix(2, 2), "");
    EXPECT_EQ(redraws, 1);
}

}  // namespace

// Mouse input in the drawing window: registering the target switches the
// mouse-input button, presses and releases on the drawing area select for
// the target, a closed target returns the window to the pan mode, and the
// definition pick opens its popup.
#include "drawing_window_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "ui/drawing_window/InpShowDefine.h"
#include "ui/drawing_window/model_data.h"

namespace korvel::ui::drawing_window {
namespace {

namespace MD = ModelData;

// A target that records what it is handed; an input form when it has a
// name of the member lists (so that it can be the active input form).
class FakeForm : public QWidget, public ui::MouseInputForm, public core::InputForm {
public:
    // The form enters core's list of input forms here and leaves it in the destructor, so a form's
    // lifetime in a test is also the span of its registration. The fixtures keep raw references to
    // these forms, which is why a test can end a target simply by destroying it.
    explicit FakeForm(std::string name) : m_name(std::move(name)) { core::RegisterInputForm(this); }
    ~FakeForm() override { core::UnregisterInputForm(this); }
    std::string MouseFormName() const override { return m_name; }
    // Keeps one entry per delivery, so tests can check both what was handed over and how often. In
    // the lists the tests expect, index 0 holds 0 and the picked numbers start at index 1: {0, 3,
    // 4} means 3 and 4.
    bool SetMouseData(const std::vector<int>& ModelDat) override
    {
        calls.push_back(ModelDat);
        return true;
    }
    std::string Name() const override { return m_name; }
    bool CloseForm() override { return true; }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return m_tag; }
    void SetTag(const std::string& tag) override { m_tag = tag; }
    core::InputEditCommands* EditCommands() override { return nullptr; }

    // The member lists' registration: the steel list on its first
    // activation only, the RC list on every one.
    void Form_Activate()
    {
        // The form becomes the active input form before it registers, whichever branch follows.
        // The right-button pick depends on which form is active, not only on which one is the
        // target.
        core::SetActiveInputForm(this);
        if (m_name == "DesListS") {
            // The tag works as a one-time token: it starts as "Init" and is cleared below, so a
            // second activation of the steel list neither registers a target nor switches mouse
            // input off.
            if (m_tag == "Init") TheInputModelView().SetMouseInputTarget(*this, 3);
            m_tag.clear();
        } else if (m_name == "DesListRC") {
            TheInputModelView().SetMouseInputTarget(*this, 3);
        } else {
            // A form with any other name calls without a target, which switches mouse input off
            // for the form that had it.
            TheInputModelView().SetMouseInputTarget();
        }
    }

    std::vector<std::vector<int>> calls;

private:
    std::string m_name;
    std::string m_tag = "Init";
};

class MouseInputTest : public DrawingWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The mouse registry and the definition text live in a
        // namespace rather than in the fixture, so values left by an earlier test would otherwise
        // carry over into this one.
        DrawingWindowTest::SetUp();
        MD::ResetMouseInputRegistry();
        MD::DefinitionInfoText.clear();
    }
    void TearDown() override
    {
        MD::ResetMouseInputRegistry();
        // Forms local to a test body are already destroyed by now, so the active form pointer is
        // cleared before the base fixture tears down, lest it be left pointing at one of them.
        core::SetActiveInputForm(nullptr);
        DrawingWindowTest::TearDown();
    }
    static bool Pressed(Model& m, const char* word) { return m.ButtonOf(word)->isChecked(); }
    static bool Enabled(Model& m, const char* word) { return m.ButtonOf(word)->isEnabled(); }
    // The drawing area pixel of a model point.
    static QPoint PixelOf(Model& m, double x, double y)
    {
        // Inverts the view's scale: Vvkei is model units per twip, and y is measured down from
        // Vymax because pixel rows grow downwards. With Vvkei 0.001 and 15 twips per pixel, a
        // point 6 units right of Vxmin lands at 6 / 0.001 / 15 = pixel 400.
        const double tpp = m.TwipsPerPixel();
        return QPoint(static_cast<int>(std::lround((x - m.View.Vxmin) / m.View.Vvkei / tpp)),
                      static_cast<int>(std::lround((m.View.Vymax - y) / m.View.Vvkei / tpp)));
    }
};

TEST_F(MouseInputTest, RegisteringPressesTheMouseButtonAndSwitchingOffReturnsToPan)
{
    Model& m = InputWindow();
    // Until a target registers, the mouse button is disabled and the window pans; the end of the
    // test expects this same state again.
    EXPECT_FALSE(Enabled(m, "マウス"));
    EXPECT_TRUE(Pressed(m, "移動"));
    FakeForm target("InpELEM");
    windows->SetMouseInputTarget(target, 1);
    EXPECT_TRUE(Enabled(m, "マウス"));
    EXPECT_TRUE(Pressed(m, "マウス"));
    EXPECT_FALSE(Pressed(m, "移動"));
    EXPECT_EQ(MD::MouseInputMode, 1);
    EXPECT_EQ(MD::MouseInputFormName, "InpELEM");
    EXPECT_EQ(MD::MouseInputForm.Get(), &target);

    windows->SetMouseInputTarget();
    EXPECT_FALSE(Enabled(m, "マウス"));
    EXPECT_FALSE(Pressed(m, "マウス"));
    EXPECT_TRUE(Pressed(m, "移動"));
    // Switching off keeps the registry.
    EXPECT_EQ(MD::MouseInputFormName, "InpELEM");
    EXPECT_EQ(MD::MouseInputMode, 1);
}

TEST_F(MouseInputTest, WithoutADrawingWindowNothingIsRegistered)
{
    // No window is opened in this test, so both the registration and the switching off must pass
    // without touching the registry.
    FakeForm target("InpELEM");
    windows->SetMouseInputTarget(target, 1);
    windows->SetMouseInputTarget();
    EXPECT_EQ(MD::MouseInputForm.Get(), nullptr);
    EXPECT_EQ(MD::MouseInputMode, 0);
    EXPECT_EQ(MD::MouseInputFormName, "");
}

TEST_F(MouseInputTest, TheSteelListRegistersOnItsFirstActivationAndTheRcListOnEveryOne)
{
    Model& m = InputWindow();
    FakeForm steel("DesListS"), rc("DesListRC"), node("InpNODE");
    steel.Form_Activate();
    EXPECT_TRUE(Pressed(m, "マウス"));
    EXPECT_EQ(MD::MouseInputMode, 3);
    node.Form_Activate();
    EXPECT_FALSE(Enabled(m, "マウス"));
    // The tag was used up by the first activation, so this call leaves the window as the node form
    // set it, in pan mode. The RC list, having no such limit, takes mouse input back below.
    steel.Form_Activate();
    EXPECT_FALSE(Enabled(m, "マウス"));
    EXPECT_TRUE(Pressed(m, "移動"));
    rc.Form_Activate();
    EXPECT_TRUE(Enabled(m, "マウス"));
    EXPECT_TRUE(Pressed(m, "マウス"));
    EXPECT_EQ(MD::MouseInputFormName, "DesListRC");
    node.Form_Activate();
    rc.Form_Activate();
    EXPECT_TRUE(Pressed(m, "マウス"));
}

TEST_F(MouseInputTest, AClickOnANodeHandsItsNumberToTheTarget)
{
    Model& m = InputWindow();
    FakeForm target("InpELEM");
    windows->SetMouseInputTarget(target, 1);
    // Node 3 sits at model point (0, 4). The press lands a few pixels off it to show that a near
    // hit counts.
    const QPoint node3 = PixelOf(m, 0, 4);
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, node3 + QPoint(2, 1));
    EXPECT_EQ(drawing::PickFromDesignList, 0);
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, node3 + QPoint(2, 1));
    ASSERT_EQ(target.calls.size(), 1U);
    EXPECT_EQ(target.calls[0], (std::vector<int>{0, 3}));
    // A rectangle round the beam's two ends takes nodes 3 and 4 in order.
    const QPoint node4 = PixelOf(m, 6, 4);
    // The drag runs from beyond node 4 at the lower right to beyond node 3 at the upper left, yet
    // the numbers arrive ascending, so their order does not follow the drag.
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, node4 + QPoint(10, 10));
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, node3 - QPoint(10, 10));
    ASSERT_EQ(target.calls.size(), 2U);
    EXPECT_EQ(target.calls[1], (std::vector<int>{0, 3, 4}));
    // The window stays in the mouse-input mode; nothing near: one beep.
    EXPECT_TRUE(Pressed(m, "マウス"));
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, (node3 + node4) / 2 + QPoint(0, 40));
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, (node3 + node4) / 2 + QPoint(0, 40));
    EXPECT_EQ(port.beeps, 1);
    EXPECT_EQ(target.calls.size(), 2U);
}

// A form's save leaves the redraw pending (its records stored); the first
// click in the drawing redraws it and fills the cell at once.
TEST_F(MouseInputTest, TheFirstClickAfterAFormSavedHandsTheNodeOver)
{
    Model& m = InputWindow();
    FakeForm target("InpELEM");
    windows->SetMouseInputTarget(target, 1);
    // 9 asks for a reload and a draw but no new fit, so the pixel computed below, before the
    // redraw, still points at node 3 afterwards.
    core::DrawFlags = 9;
    // Emptied so that the segment count after the press comes from the redraw alone: three
    // elements, one segment each.
    Rec(m).ops.clear();
    const QPoint node3 = PixelOf(m, 0, 4);
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, node3);
    EXPECT_EQ(core::DrawFlags, 0);
    EXPECT_EQ(Segments(m), 3) << "the picture redrawn before the pick";
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, node3);
    ASSERT_EQ(target.calls.size(), 1U);
    EXPECT_EQ(target.calls[0], (std::vector<int>{0, 3}));
}

TEST_F(MouseInputTest, RegisteringInTheDefinitionModeSwitchesToMouseInput)
{
    Model& m = InputWindow();
    FakeForm target("InpELEM");
    Click(m, "定義情報");
    ASSERT_TRUE(Pressed(m, "定義情報"));
    windows->SetMouseInputTarget(target, 1);
    EXPECT_TRUE(Pressed(m, "マウス"));
    EXPECT_FALSE(Pressed(m, "定義情報"));
    // The window's caption must be the plain one again, with no mode text after it.
    EXPECT_EQ(m.Caption(), InputModelCaption);
    // The click goes to the target, not to the definition popup.
    const QPoint node3 = PixelOf(m, 0, 4);
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, node3);
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, node3);
    ASSERT_EQ(target.calls.size(), 1U);
    EXPECT_EQ(MD::DefinitionInfoText, "");
}

TEST_F(MouseInputTest, AfterTheTargetClosesThePressReturnsToPanAndSelectsNothing)
{
    Model& m = InputWindow();
    auto target = std::make_unique<FakeForm>("InpELEM");
    windows->SetMouseInputTarget(*target, 1);
    // Destroying the form takes it out of core's list while the window stays open. The next press
    // has to cope with a target that no longer exists.
    target.reset();
    const QPoint node3 = PixelOf(m, 0, 4);
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, node3);
    EXPECT_TRUE(Pressed(m, "移動"));
    EXPECT_FALSE(Pressed(m, "マウス"));
    EXPECT_FALSE(Enabled(m, "マウス"));
    // The release completes the click after the mode has changed; it must add neither a beep nor a
    // message.
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, node3);
    EXPECT_EQ(port.beeps, 0);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(MouseInputTest, ARightPickSelectsOnlyWithAMemberListActive)
{
    Model& m = InputWindow();
    FakeForm list("DesListRC"), node("InpNODE");
    list.Form_Activate();
    // Sets the active form directly. Calling the node form's Form_Activate would also switch mouse
    // input off, and the list has to remain the target here.
    core::SetActiveInputForm(&node);
    const QPoint mid = (PixelOf(m, 0, 4) + PixelOf(m, 6, 4)) / 2;
    // The node form is active: the right press records nothing.
    QTest::mousePress(m.Wall, Qt::RightButton, {}, mid);
    QTest::mouseRelease(m.Wall, Qt::RightButton, {}, mid);
    EXPECT_TRUE(list.calls.empty());
    EXPECT_EQ(port.beeps, 0);
    core::SetActiveInputForm(&list);
    QTest::mousePress(m.Wall, Qt::RightButton, {}, mid);
    // The press records which button made the pick: 1 for the right, 0 for the left. The left pick
    // further down reaches the list as well.
    EXPECT_EQ(drawing::PickFromDesignList, 1);
    QTest::mouseRelease(m.Wall, Qt::RightButton, {}, mid);
    ASSERT_EQ(list.calls.size(), 1U);
    EXPECT_EQ(list.calls[0], (std::vector<int>{0, 3}));  // the beam, element 3
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, mid);
    EXPECT_EQ(drawing::PickFromDesignList, 0);
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, mid);
    EXPECT_EQ(list.calls.size(), 2U);
}

// Answers the next popup: what it showed, then its button or close box.
struct PopupSeen {
    std::string title, frame;
    std::vector<std::string> captions, values;
    // Stays false when no popup was found, so a test can stop before it reads the other fields.
    bool shown = false;
};

void ClosePopupSoon(PopupSeen& seen, bool closeBox, const QString& png = {})
{
    // Must be queued before the press that opens the popup: the modal popup holds that press until
    // it closes, and the timer fires inside its event loop. The record is captured by reference
    // and so has to outlive the timer.
    QTimer::singleShot(0, [&seen, closeBox, png] {
        auto* popup = dynamic_cast<InpShowDefine*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda; the test itself stops at its own check of the
        // shown flag.
        ASSERT_NE(popup, nullptr);
        seen.shown = true;
        seen.title = popup->windowTitle().toStdString();
        seen.frame = popup->Frame1->title().toStdString();
        for (QLabel* l : popup->Label1) seen.captions.push_back(l->text().toStdString());
        for (QLabel* l : popup->LabelVal) seen.values.push_back(l->text().toStdString());
        // The picture is only an aid for looking at the popup; the result of saving is not
        // checked, so an unwritable folder does not fail the test.
        if (!png.isEmpty()) popup->grab().save(png);
        if (closeBox) popup->close();
        else popup->BACK->click();
    });
}

TEST_F(MouseInputTest, TheDefinitionPickShowsTheNodeAndThenTheElementInAFreshPopup)
{
    Model& m = InputWindow();
    Click(m, "定義情報");
    const QPoint node4 = PixelOf(m, 6, 4);
    PopupSeen node;
    const char* dir = std::getenv("TMPDIR");
    ClosePopupSoon(node, true, QString("%1/definition_node.png").arg(dir ? dir : "/tmp"));
    // Two pixels off the node still hits it, while the later press at four pixels misses. This
    // call returns only after the queued answer has closed the popup.
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, node4 + QPoint(2, 0));
    ASSERT_TRUE(node.shown);
    EXPECT_EQ(node.title, "定義情報");
    EXPECT_EQ(node.frame, "節点情報");
    EXPECT_EQ(node.captions, (std::vector<std::string>{"節点番号", "座標Ｘ", "座標Ｙ", "節点状態", "傾斜ローラ角度"}));
    ASSERT_EQ(node.values.size(), 5U);
    EXPECT_EQ(node.values[0], "4");
    EXPECT_EQ(node.values[1], "6");
    EXPECT_EQ(node.values[2], "4");
    const std::string kept = MD::DefinitionInfoText;
    EXPECT_EQ(kept.substr(0, 2), "1,");

    // A miss beeps and keeps the text.
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, node4 + QPoint(4, 0));
    // No answer was queued for the miss, so a popup opened by mistake would hold the test inside
    // the press.
    EXPECT_EQ(port.beeps, 1);
    EXPECT_EQ(MD::DefinitionInfoText, kept);

    // Turns the definition pick from nodes to elements, so the press at the middle of the beam
    // reports element 3 with its end nodes 3 and 4.
    m.PopupCmnd_Click(1);
    PopupSeen element;
    ClosePopupSoon(element, false, QString("%1/definition_element.png").arg(dir ? dir : "/tmp"));
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, (PixelOf(m, 0, 4) + node4) / 2);
    ASSERT_TRUE(element.shown);
    EXPECT_EQ(element.frame, "要素情報");
    EXPECT_EQ(element.captions, (std::vector<std::string>{"要素番号", "節点I", "節点J"}));
    EXPECT_EQ(element.values, (std::vector<std::string>{"3", "3", "4"}));
    // The text leads with the kind of pick, 1 for a node and 2 for an element; here the element's
    // number follows.
    EXPECT_EQ(MD::DefinitionInfoText, "2,3");
}

}  // namespace
}  // namespace korvel::ui::drawing_window

// The add/assign dialog: its caption by the caller's Tag, what Text1 takes,
// Enter, the answers of 実行, ｷｬﾝｾﾙ and the close box, and its clipboard keys.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/interfaces.h"
#include "platform/ui_port.h"
#include "ui/input/AddNum.h"

namespace core = korvel::core;

namespace {

// The dialog and its caller talk only through the active input form's tag: AddNum picks its
// caption from Tag and hands its answer back through SetTag. Caller plays that form and keeps the
// answer where a test can read it. The fixture registers it and makes it active before a dialog is
// built. Run then shows the dialog modally and lets a function type and click in it, after which
// caller.tag holds the result.
struct Caller : core::InputForm {
    std::string tag;
    std::string Name() const override { return "InpNODE"; }
    bool CloseForm() override { return true; }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return tag; }
    void SetTag(const std::string& t) override
    {
        // The throw comes before the assignment, so a failed answer leaves the old tag in place.
        // The counter falls each time, so a later attempt succeeds.
        if (failingSets > 0) {
            --failingSets;
            throw std::runtime_error("タグを書けません");
        }
        tag = t;
    }
    core::InputEditCommands* EditCommands() override { return nullptr; }
    int failingSets = 0;  // the next SetTag calls that fail
};

class AddNumTest : public ::testing::Test {
protected:
    Caller caller;
    // Released in TearDown, while the caller it refers to is still alive.
    std::unique_ptr<core::InputFormRegistration> registration;

    void SetUp() override
    {
        registration = std::make_unique<core::InputFormRegistration>(&caller);
        core::SetActiveInputForm(&caller);
    }
    void TearDown() override { registration.reset(); }

    // Runs the dialog modally; `drive` acts on it once it is up.
    void Run(const std::string& tag, const std::function<void(AddNum&)>& drive)
    {
        // The tag has to be set before the dialog is built, because the caption depends on it.
        caller.tag = tag;
        AddNum dialog;
        // exec blocks in its own event loop, so the driving function is queued and runs inside
        // that loop. It must close the dialog, or exec does not return.
        QTimer::singleShot(0, [&] { drive(dialog); });
        dialog.exec();
    }
};

}  // namespace

TEST_F(AddNumTest, CaptionFollowsTheCallersTag)
{
    // Only the exact text Add gives 加算; lower case and an empty tag both fall to 一括代入.
    const std::pair<const char*, const char*> cases[] = {
        {"Add", "加算"}, {"Inp", "一括代入"}, {"", "一括代入"}, {"add", "一括代入"}};
    for (const auto& [tag, caption] : cases) {
        caller.tag = tag;
        AddNum dialog;
        EXPECT_EQ(dialog.windowTitle(), caption) << tag;
        EXPECT_EQ(dialog.Exe->text(), "実行");
        EXPECT_EQ(dialog.Abote->text(), "ｷｬﾝｾﾙ");
        EXPECT_EQ(dialog.Text1Tag(), "0.e-");
        EXPECT_EQ(dialog.Text1->text(), "");
    }
}

TEST_F(AddNumTest, Text1TakesNumbersOnlyAndEnterMovesToExe)
{
    Run("Inp", [](AddNum& d) {
        QTest::keyClicks(d.Text1, "1.5E-3");
        // The letter, the plus sign and the blank are refused key by key, and the text already
        // typed stays.
        QTest::keyClicks(d.Text1, "x+ ");
        EXPECT_EQ(d.Text1->text(), "1.5E-3");
        d.Text1->clear();
        QTest::keyClicks(d.Text1, "-12");
        // Enter only moves the focus; the answer is given by the click that follows.
        QTest::keyClick(d.Text1, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), d.Exe);
        d.Exe->click();
    });
    EXPECT_EQ(caller.tag, "-12");
}

TEST_F(AddNumTest, AnEmptyBoxAnswersTheEmptyText)
{
    // The tag changes from Add to an empty text, which a caller can tell apart from the Abote of a
    // cancel.
    Run("Add", [](AddNum& d) { d.Exe->click(); });
    EXPECT_EQ(caller.tag, "");
}

TEST_F(AddNumTest, CancelAndTheCloseBoxAnswerAbote)
{
    Run("Add", [](AddNum& d) {
        QTest::keyClicks(d.Text1, "5");
        d.Abote->click();
    });
    EXPECT_EQ(caller.tag, "Abote");
    Run("Inp", [](AddNum& d) {
        QTest::keyClicks(d.Text1, "5");
        d.close();
    });
    EXPECT_EQ(caller.tag, "Abote");
}

TEST_F(AddNumTest, PastedTextArrivesWithoutBlanks)
{
    // Pasting passes by the key filter: the box shows the text as it is, and only the blanks are
    // dropped in the answer. The x reaches the caller, so an answer need not be a number.
    QApplication::clipboard()->setText("1 2.5 x");
    Run("Inp", [](AddNum& d) {
        QTest::keyClick(d.Text1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.Text1->text(), "1 2.5 x");
        d.Exe->click();
    });
    EXPECT_EQ(caller.tag, "12.5x");
}

TEST_F(AddNumTest, CtrlXCopiesTheSelectionAndEmptiesTheWholeBox)
{
    Run("Inp", [](AddNum& d) {
        QTest::keyClicks(d.Text1, "12345");
        d.Text1->setSelection(1, 2);
        QTest::keyClick(d.Text1, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "23");
        EXPECT_EQ(d.Text1->text(), "12345");
        // Only the 1 is selected and copied, yet the cut also removes the unselected 2345.
        d.Text1->setSelection(0, 1);
        QTest::keyClick(d.Text1, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "1");
        EXPECT_EQ(d.Text1->text(), "");
        d.Abote->click();
    });
}

TEST_F(AddNumTest, AFailingAnswerIsShownUnderTheCaptionAndTheDialogStaysOpen)
{
    korvel::ui::ScriptedUiPort port;
    // One answer for each of the two failures below.
    port.Queue(korvel::ui::Answer::Ok, 2);
    caller.failingSets = 2;
    bool openAfterExe = false;
    bool openAfterCancel = false;
    Run("Add", [&](AddNum& d) {
        QTest::keyClicks(d.Text1, "5");
        // The exception must end inside the dialog as a message, whose text is the exception's
        // own.
        EXPECT_NO_THROW(d.Exe->click());
        openAfterExe = d.isVisible();
        EXPECT_NO_THROW(d.Abote->click());
        openAfterCancel = d.isVisible();
        // No failures are left, so this third attempt stores the 5 that stayed in the box
        // throughout.
        d.Exe->click();
    });
    EXPECT_TRUE(openAfterExe);
    EXPECT_TRUE(openAfterCancel);
    ASSERT_EQ(port.messages.size(), 2u);
    for (const auto& message : port.messages) {
        EXPECT_EQ(message.text, "タグを書けません");
        EXPECT_EQ(message.title, "加算");
    }
    EXPECT_EQ(caller.tag, "5");
}

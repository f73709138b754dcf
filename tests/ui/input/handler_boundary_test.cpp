// The grid forms' handler boundary: whatever fails inside a button, a key, a
// menu command, the close box or the opening of a form is shown under the
// form's caption; the program goes on, the form stays open and neither its
// cells nor its work file change. A number beyond a double is a row-check
// failure, never an exception.
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <stdexcept>

#include "input_form_fixture.h"
#include "platform/error.h"
#include "ui/input/InpELEM.h"
#include "ui/input/InpNODE.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

class Boundary : public InputFormTest {
protected:
    InpNODE* OpenNode()
    {
        WriteBytes(WorkFile("NODE"), NodeFile);
        return Open<InpNODE>();
    }

    // The cells of data rows 1..3, columns 1..6.
    static std::vector<QString> Cells(InpGridTemplate* form)
    {
        std::vector<QString> cells;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 6; ++c) cells.push_back(Grid(form).TextMatrix(r, c));
        return cells;
    }

    static constexpr const char* NodeFile = "1,0,0,1,1,1\r\n2,6.5,0\r\n3,13,0\r\n";
};

// A failure of each kind a handler can meet.
const std::function<void()> Faults[] = {
    [] { throw korvel::KorvelError("描画できません"); },
    [] { throw std::out_of_range("描画できません"); },
};

}  // namespace

TEST_F(Boundary, AFailingRedrawButtonIsShownAndTheNodeFormStaysAsItWas)
{
    for (const auto& fault : Faults) {
        InpNODE* form = OpenNode();
        QPointer<InpNODE> alive(form);
        const std::vector<QString> before = Cells(form);
        view.drawFault = fault;
        port.messages.clear();
        port.Queue(Answer::Ok);

        EXPECT_NO_THROW(QTest::mouseClick(form->OK, Qt::LeftButton));
        Settle();

        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "描画できません");
        EXPECT_EQ(port.messages[0].title, "節点データ");
        EXPECT_EQ(Cells(form), before);
        EXPECT_FALSE(form->Changed);
        EXPECT_EQ(ReadBytes(WorkFile("NODE")), NodeFile);

        view.drawFault = nullptr;
        form->Unload();
        Settle();
    }
}

TEST_F(Boundary, ANumberBeyondADoubleTypedIntoANodeCellFailsTheRowCheckOnClosing)
{
    InpNODE* form = OpenNode();
    QPointer<InpNODE> alive(form);
    GoTo(form, 2, 2);
    Type("1E999");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    ASSERT_EQ(Grid(form).TextMatrix(2, 2), "1E999");

    // The close button and then the close box: each shows the row check's
    // message, selects the cell and keeps the form open.
    port.Queue(Answer::Ok, 2);
    EXPECT_NO_THROW(QTest::mouseClick(form->CANCEL, Qt::LeftButton));
    Settle();
    ASSERT_FALSE(alive.isNull());
    EXPECT_NO_THROW(host.area->subWindowList().front()->close());
    Settle();
    ASSERT_FALSE(alive.isNull());

    ASSERT_EQ(port.messages.size(), 2u);
    for (const auto& message : port.messages) {
        EXPECT_EQ(message.text, "数値を正しく入力してください！！！");
        EXPECT_EQ(message.title, "節点データ");
    }
    EXPECT_EQ(Grid(form).Row(), 2);
    EXPECT_EQ(Grid(form).Col(), 2);
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(Grid(form).TextMatrix(2, 2), "1E999");
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), NodeFile);
    EXPECT_TRUE(view.draws.empty());
}

TEST_F(Boundary, ANumberBeyondADoubleInAnElementCellFailsTheRowCheck)
{
    WriteBytes(WorkFile("ELEM"), "1,1,2,0,0,1,0\r\n");
    auto* form = Open<InpELEM>();
    QPointer<InpELEM> alive(form);
    const std::string huge(400, '9');
    for (int col = 1; col <= 7; ++col) {
        const QString old = Grid(form).TextMatrix(1, col);
        Grid(form).setTextMatrix(1, col, QString::fromStdString(col % 2 == 0 ? huge : std::string("1E999")));
        form->Changed = true;
        port.messages.clear();
        port.Queue(Answer::Ok);
        bool closed = true;
        EXPECT_NO_THROW(closed = form->CloseForm()) << col;
        EXPECT_FALSE(closed) << col;
        ASSERT_EQ(port.messages.size(), 1u) << col;
        EXPECT_EQ(port.messages[0].text, "数値を正しく入力してください！！！");
        EXPECT_EQ(port.messages[0].title, "要素データ");
        EXPECT_EQ(Grid(form).Col(), col);
        Grid(form).setTextMatrix(1, col, old);
    }
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(ReadBytes(WorkFile("ELEM")), "1,1,2,0,0,1,0\r\n");
}

TEST_F(Boundary, AnAddThatCannotBeANumberChangesNoCell)
{
    // A cell beyond a double in the middle of the block, and an answer beyond
    // a double: no cell of the block takes a sum, the form is left unchanged.
    const struct {
        const char* cell;
        const char* answer;
    } cases[] = {{"1E999", "0.5"}, {"1", "1E999"}, {"1.7E308", "1.7E308"}};
    for (const auto& c : cases) {
        InpNODE* form = OpenNode();
        Grid(form).setTextMatrix(2, 2, c.cell);
        const std::vector<QString> before = Cells(form);
        GoTo(form, 1, 2);
        Grid(form).setRowSel(3);
        port.messages.clear();
        port.Queue(Answer::Ok);
        AnswerAddNum(c.answer);

        EXPECT_NO_THROW(form->mnuAdd_Click()) << c.cell << " + " << c.answer;

        ASSERT_EQ(port.messages.size(), 1u) << c.cell << " + " << c.answer;
        EXPECT_EQ(port.messages[0].text, "オーバーフローしました");
        EXPECT_EQ(port.messages[0].title, "節点データ");
        EXPECT_EQ(Cells(form), before) << c.cell << " + " << c.answer;
        EXPECT_FALSE(form->Changed);
        form->Unload();
        Settle();
    }
}

TEST_F(Boundary, AFailureWhileTheFormOpensIsShownAndTheFormStaysOpen)
{
    view.mouseOffFault = [] { throw std::runtime_error("描画ウィンドウを準備できません"); };
    port.Queue(Answer::Ok);
    InpNODE* form = nullptr;
    EXPECT_NO_THROW(form = OpenNode());
    ASSERT_NE(form, nullptr);
    QPointer<InpNODE> alive(form);
    Settle();

    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "描画ウィンドウを準備できません");
    EXPECT_EQ(port.messages[0].title, "節点データ");
    EXPECT_FALSE(form->Changed);
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), NodeFile);
    view.mouseOffFault = nullptr;
}

TEST_F(Boundary, ASettingsFileWithAByteThatIsNotShiftJisStillOpensTheNodeForm)
{
    // The stored placement of the node form ends in a byte that is no CP932.
    WriteBytes(std::filesystem::path(core::SettingsFolder) / "Setting.Ini",
               "\"Main:MDIFrmMain:InpNODE:\",\"0,1500,750,4500,3000\xFF\"\r\n");
    port.Queue(Answer::Ok, 2);
    InpNODE* form = nullptr;
    EXPECT_NO_THROW(form = OpenNode());
    ASSERT_NE(form, nullptr);
    QPointer<InpNODE> alive(form);
    Settle();

    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(form->isVisible());
    // The damage is told at most once, and the form opens with its data.
    EXPECT_LE(port.messages.size(), 1u);
    EXPECT_EQ(Grid(form).TextMatrix(1, 1), "1");
    EXPECT_EQ(Grid(form).TextMatrix(3, 2), "13");
    EXPECT_EQ(core::ActiveInputForm(), form);
    EXPECT_FALSE(form->Changed);
}

TEST_F(Boundary, AStoredPlacementBeyondADoubleOpensTheFormWhereItStands)
{
    WriteBytes(std::filesystem::path(core::SettingsFolder) / "Setting.Ini",
               "\"Main:MDIFrmMain:InpNODE:\",\"1E999,1E999,750,4500,3000\"\r\n");
    InpNODE* form = nullptr;
    EXPECT_NO_THROW(form = OpenNode());
    ASSERT_NE(form, nullptr);
    Settle();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(host.area->subWindowList().front()->isMaximized());
    EXPECT_EQ(Grid(form).TextMatrix(2, 2), "6.5");
}

// The timber member dialog: names found without blanks, table values on
// opening, the force rows, the property and length boxes, the axis and
// restraint choices, the property check box and its question, and what
// 初期値に戻す, OK and ｷｬﾝｾﾙ leave in the member.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "design/timber/wood_member_edit.h"
#include "platform/qt/flex_grid.h"
#include "timber_forms_fixture.h"
#include "ui/design/timber/DesInpWood.h"

using namespace timber_test;
using korvel::design::timber::DesInpWood;
using korvel::ui::Answer;

namespace {

class MemberDialog : public TimberFormTest {
protected:
    void SetUp() override
    {
        TimberFormTest::SetUp();
        FillMember();
    }
    // Kept apart from SetUp so that a test opening the dialog several times can start again from
    // the same member. The names, the area and the factors are uneven on purpose: blanks that
    // differ from the combo entries, a value the table contradicts, and a factor that is not a
    // number.
    static void FillMember()
    {
        core::CurrentModel.LoadCaseCount = 1;
        TestWood = timber::DefaultWoodDesign(1);
        TestWood.Coef(1, 1) = "1.0";
        TestWood.Coef(2, 1) = "0";
        TestWood.Coef(3, 1) = "abc";
        TestWood.Coef(4, 1) = "1.0";
        TestWood.Coef(4, 2) = "";  // load case 2 is beyond the model
        auto& m = Member();
        m.ElemNo = 12;
        m.Grade = "D．Fir-L1級";
        m.Section = "2 - 204";
        m.Kind = 0;
        m.AxisN = 0;
        m.AxisM = 1;
        m.Restraint = 1;
        m.RestraintText = "弱軸は面材の釘にて拘束";
        m.BucklingLength = "2400    ";
        m.Fsys = "1.25    ";
        m.A = 1.0;  // stale: the table holds 3.5
        m.Case1Forces(1, 1) = -1234.56 / 9806.65;  // t, shows 1234.6 N
        m.Case2Forces(4, 2) = 2.0;
    }
    static timber::WoodMemberRec& Member() { return TestWood.Members(1); }

    std::unique_ptr<DesInpWood> Open()
    {
        auto d = std::make_unique<DesInpWood>(TestWood, 1);
        d->show();
        d->activateWindow();
        // Typing depends on keyboard focus, and leaving a box commits it. Qt delivers those focus
        // events only in an active window, so the tests wait for activation here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        QApplication::processEvents();
        return d;
    }
    // Replaces the whole text of a box as a user would, with key events, so that the dialog's own
    // commit code runs. Afterwards the box holds whatever the dialog made of the text, which may
    // be the old value if it was refused.
    static void TypeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        // Nothing typed over the selected text clears it.
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);  // commits and moves on
    }
};

TEST_F(MemberDialog, OpensWithBlankFreeNamesTableValuesAndTheForces)
{
    // Taken before Open, because opening already rewrites the member: the section loses its blanks
    // and A goes from 1.0 to 3.5. Cancel must undo these changes too, not just the user's.
    const timber::WoodMemberRec before = Member();
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "木造（トラス部材）の断面算定（個別入力）");
    EXPECT_EQ(d->Label2[1]->text(), "要素番号：１２");
    EXPECT_EQ(d->Combo1[0]->currentText(), "D．Fir-L 1級");
    EXPECT_EQ(d->Combo1[1]->currentText(), "2-204");
    EXPECT_EQ(Member().Grade, "D．Fir-L1級");
    EXPECT_EQ(Member().Section, "2-204");
    EXPECT_DOUBLE_EQ(Member().A, 3.5);  // refreshed from the table
    EXPECT_EQ(d->Text1[0]->text(), "      3.50");
    // The stored field is eight characters with its trailing blanks, right-aligned in ten, hence
    // two blanks in front. A length typed later is shown without the trailing blanks, as "
    // 3600".
    EXPECT_EQ(d->Text2[0]->text(), "  2400    ");
    EXPECT_EQ(d->Combo1[4]->currentText(), "弱軸");
    EXPECT_TRUE(d->Option1[1]->isChecked());
    EXPECT_FALSE(d->Text1[0]->isEnabled());

    // One heading row, then an N row and an M row for each of five combinations. Combination k is
    // in rows 2k-1 and 2k, so row 6 is the moment of combination 3 and row 8 that of combination
    // 4.
    EXPECT_EQ(d->Grid1->Rows(), 11);
    EXPECT_EQ(d->Grid1->TextMatrix(1, 0), "G     N(N)  ");
    EXPECT_EQ(d->Grid1->TextMatrix(1, 1), "1234.6");
    EXPECT_EQ(d->Grid1->TextMatrix(3, 1), "--------");  // factor 0
    EXPECT_EQ(d->Grid1->TextMatrix(6, 3), "--------");  // "abc" reads 0
    EXPECT_EQ(d->Grid1->TextMatrix(8, 2), "19613.3");  // G - W, M at CASE-2: 2 t·m
    d->grab().save(QDir::tempPath() + "/timber_member.png");

    d->cmdCancel->click();
    EXPECT_EQ(Member(), before);
}

TEST_F(MemberDialog, TheHeavySnowRegionShowsSixteenForceRows)
{
    // Must be set before Open, which lays out the grid: eight combinations give 16 rows and the
    // heading makes 17.
    TestWood.Region = 1;
    auto d = Open();
    EXPECT_EQ(d->Grid1->Rows(), 17);
    EXPECT_EQ(d->Grid1->TextMatrix(15, 0), "G-W       N(N)  ");
    EXPECT_EQ(d->Grid1->TextMatrix(16, 0), "          M(N･M)");
}

TEST_F(MemberDialog, TypedPropertiesAndLengthsAreShownAndStoredAsShown)
{
    Member().PropsEdited = 1;
    auto d = Open();
    EXPECT_TRUE(d->Text1[0]->isEnabled());
    EXPECT_DOUBLE_EQ(Member().A, 1.0);  // typed values stay
    // The rounded value is what gets stored: 12.346 shows as 12.35 and the member holds 12.35, so
    // the box and the calculation agree. Box 0 has two decimals, box 1 three, and text that is no
    // number counts as 0 without a message.
    const struct {
        int box;
        const char* typed;
        const char* shown;
        double stored;
    } props[] = {{0, "abc", "      0.00", 0.0}, {0, "12.346", "     12.35", 12.35}, {1, "7.0004", "     7.000", 7.0}};
    for (const auto& p : props) {
        TypeInto(d->Text1[static_cast<std::size_t>(p.box)], p.typed);
        EXPECT_EQ(d->Text1[static_cast<std::size_t>(p.box)]->text(), p.shown) << p.typed;
        EXPECT_DOUBLE_EQ(timber::WoodProperty(Member(), p.box), p.stored) << p.typed;
    }
    // The rows run in order on one dialog, so a refused entry is expected to show the value left
    // by the row before it. Stored text is left-aligned and filled with blanks to eight
    // characters.
    const struct {
        int box;
        const char* typed;
        const char* shown;
        const char* stored;
    } lengths[] = {{0, "3600", "      3600", "3600    "},
                   {0, "123456789", "      3600", "3600    "},  // refused: cut it would read 12345678
                   {0, "abc", "      3600", "3600    "},  // refused: not a number
                   {0, "-100", "      3600", "3600    "},  // refused: negative
                   {0, "", "          ", "0       "},      // blank: no length
                   {1, "abc", "      1.25", "1.25    "},  // refused: the stored factor stays
                   {1, "-1", "      1.25", "1.25    "},
                   {1, "1.234", "     1.234", "1.234   "}};
    // Five refusals are expected, three lengths and two factors. The blank length is accepted,
    // stored as "0" and asks nothing.
    port.Queue(Answer::Ok, 5);
    for (const auto& l : lengths) {
        TypeInto(d->Text2[static_cast<std::size_t>(l.box)], l.typed);
        EXPECT_EQ(d->Text2[static_cast<std::size_t>(l.box)]->text(), l.shown) << l.typed;
        EXPECT_EQ(l.box == 0 ? Member().BucklingLength : Member().Fsys, l.stored) << l.typed;
    }
    ASSERT_EQ(port.messages.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(port.messages[static_cast<std::size_t>(i)].text, "座屈長の入力が正しくありません！！！");
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(port.messages[static_cast<std::size_t>(i)].text, "ｼｽﾃﾑ係数の入力が正しくありません！！！");
    d->cmdOK->click();
    EXPECT_EQ(Member().Fsys, "1.234   ");
}

TEST_F(MemberDialog, WeakAxisDisablesTheRestraintFrameAndOptionsStoreTheirLabels)
{
    auto d = Open();
    d->Combo1[3]->setCurrentIndex(1);
    EXPECT_FALSE(d->Frame4->isEnabled());
    EXPECT_EQ(Member().AxisN, 1);
    // Disabling the frame leaves the stored restraint alone, so going back to the first axis entry
    // finds option 1 still chosen.
    EXPECT_EQ(Member().Restraint, 1);
    d->Combo1[3]->setCurrentIndex(0);
    EXPECT_TRUE(d->Frame4->isEnabled());
    EXPECT_TRUE(d->Option1[1]->isChecked());
    d->Option1[2]->click();
    EXPECT_EQ(Member().Restraint, 2);
    // The label is stored beside the number, so both must change together when an option is
    // clicked.
    EXPECT_EQ(Member().RestraintText, "弱軸は母屋材にて拘束");
    d->Option1[0]->click();
    EXPECT_EQ(Member().Restraint, 0);
    EXPECT_EQ(Member().RestraintText, "表示無し");
    d->Combo1[2]->setCurrentIndex(3);
    EXPECT_EQ(Member().Kind, 3);
    d->close();  // the close box keeps the edits
    EXPECT_EQ(Member().Kind, 3);
    EXPECT_EQ(Member().AxisN, 0);
}

TEST_F(MemberDialog, SectionChangeReplacesTableValuesOnlyForAMemberNotEdited)
{
    {
        Member().Kind = 4;  // knee brace: ix = iy = the brace radius
        auto d = Open();
        d->Combo1[1]->setCurrentIndex(1);
        EXPECT_EQ(Member().Section, "105角");
        EXPECT_DOUBLE_EQ(Member().A, 11.0);
        EXPECT_DOUBLE_EQ(Member().ix, 30.3);
        EXPECT_DOUBLE_EQ(Member().iy, 30.3);
        // Cancel puts back the old section and A = 1.0. Without it the second half would start
        // from 105角 with A = 11.0 and could not show that edited values survive a section change.
        d->cmdCancel->click();
    }
    Member().PropsEdited = 1;
    auto d = Open();
    d->Combo1[1]->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(Member().A, 1.0);
}

TEST_F(MemberDialog, ClearingTheBoxAsksAndDefaultAndCancelRestore)
{
    Member().PropsEdited = 1;
    auto d = Open();
    TypeInto(d->Text1[0], "9");
    // Answering No has to tick the box again and keep the typed 9.0; only Yes clears PropsEdited
    // and brings back the table's 3.5.
    port.Queue(Answer::No);
    d->Check1->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "修正したデータは、規定値に戻されますが良いですか？");
    EXPECT_EQ(port.messages[0].title, "木造（トラス部材）の断面算定（個別入力）");
    EXPECT_TRUE(d->Check1->isChecked());
    EXPECT_DOUBLE_EQ(Member().A, 9.0);
    port.Queue(Answer::Yes);
    d->Check1->click();
    EXPECT_FALSE(d->Check1->isChecked());
    EXPECT_EQ(Member().PropsEdited, 0);
    EXPECT_DOUBLE_EQ(Member().A, 3.5);
    EXPECT_FALSE(d->Text1[0]->isEnabled());
    EXPECT_EQ(d->Text1[0]->palette().color(QPalette::Base), QColor(224, 224, 224));

    // 初期値に戻す returns to the opening state (typed, 1.0).
    d->cmdDefault->click();
    EXPECT_TRUE(d->Check1->isChecked());
    EXPECT_DOUBLE_EQ(Member().A, 1.0);
    d->cmdOK->click();
    EXPECT_EQ(Member().PropsEdited, 1);
}

// The member opened unticked, so going back to that state clears a ticked box and raises the
// question. Yes takes the table's 3.5, while No leaves the 1.0 that FillMember set; the typed 8 is
// gone in both cases.
TEST_F(MemberDialog, DefaultAfterTickingAsksOnceForAMemberNotEdited)
{
    for (Answer answer : {Answer::Yes, Answer::No}) {
        // OK in the first pass leaves its result in the shared record, so the second pass needs a
        // fresh member.
        FillMember();
        auto d = Open();
        d->Check1->click();
        EXPECT_EQ(Member().PropsEdited, 1);
        TypeInto(d->Text1[0], "8");
        // Messages pile up over both passes, so the count is compared with the one just before the
        // click.
        const std::size_t asked = port.messages.size();
        port.Queue(answer);
        d->cmdDefault->click();
        EXPECT_EQ(port.messages.size(), asked + 1);
        EXPECT_EQ(Member().PropsEdited, 0);
        EXPECT_FALSE(d->Check1->isChecked());
        EXPECT_DOUBLE_EQ(Member().A, answer == Answer::Yes ? 3.5 : 1.0);
        d->cmdOK->click();
        EXPECT_EQ(Member().Grade, "D．Fir-L1級");
    }
}

}  // namespace

namespace {

TEST_F(MemberDialog, OutOfRangeFieldsAndWildTextsNeverEndTheDialog)
{
    // These numbers have no entry in the dialog. The combo shows no selection (-1), and the stored
    // 7 must still be there afterwards instead of being replaced by that -1.
    Member().Kind = 7;
    Member().AxisN = 5;
    Member().Restraint = 9;
    Member().PropsEdited = 1;
    Member().Grade = "";
    auto d = Open();
    EXPECT_EQ(d->Combo1[2]->currentIndex(), -1);
    EXPECT_EQ(d->Combo1[0]->currentIndex(), -1);
    // More answers than the five messages expected, so an extra message shows up in the count
    // below and does not run out of answers.
    port.Queue(Answer::Ok, 20);
    for (const char* wild : {"1E999", "-", "99999999999999999999", "1e-400"}) {
        TypeInto(d->Text1[0], wild);
        TypeInto(d->Text2[0], wild);
        TypeInto(d->Text2[1], wild);
    }
    d->Text2[0]->setFocus();
    // setText places the text without key events; moving the focus to another box is what makes
    // the dialog read it.
    d->Text2[0]->setText("ー１２長さ");
    d->Text1[0]->setFocus();
    // Numbers are stored ("1e-400" reads as 0, the last one stored); "1E999",
    // "-" and the katakana text are refused with a message each and the
    // dialog stays.
    EXPECT_EQ(Member().BucklingLength, "0       ");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Member().Kind, 7);
    // The length must keep its width of eight whatever was typed.
    EXPECT_EQ(Member().BucklingLength.size(), 8u);
    std::string texts;
    for (const auto& m : port.messages) texts += m.text + " / ";
    EXPECT_EQ(port.messages.size(), 5u) << texts;  // "1E999" and "-" in both boxes, the katakana text
    d->cmdOK->click();
}

TEST_F(MemberDialog, OkWithARefusedLengthStaysOnTheBox)
{
    auto d = Open();
    d->Text2[0]->setFocus();
    d->Text2[0]->selectAll();
    QTest::keyClicks(d->Text2[0], "-5");
    port.Queue(Answer::Ok);
    // click() does not move the focus, and no Return was typed, so OK itself has to read the box
    // still being edited. It must refuse -5 with a single message, stay open and put 2400 back.
    d->cmdOK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "座屈長の入力が正しくありません！！！");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(Member().BucklingLength, "2400    ");
    EXPECT_EQ(d->Text2[0]->text().trimmed(), "2400");
    // A length then typed is kept and OK closes.
    d->Text2[0]->selectAll();
    // Again no Return: the same OK path now accepts the text, stores it and closes.
    QTest::keyClicks(d->Text2[0], "3000");
    d->cmdOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Member().BucklingLength, "3000    ");
}

}  // namespace

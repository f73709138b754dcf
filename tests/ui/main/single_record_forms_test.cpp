// The control data, unit, title and subtitle forms in the main window, and the
// explanation window that New opens: driven as a user drives them.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTest>

#include "core/forms/remark_window.h"
#include "core/keywords.h"
#include "main_window_fixture.h"
#include "platform/textfile.h"
#include "platform/qt/flex_grid.h"
#include "ui/input/AskingTabBar.h"
#include "ui/input/InpCONT.h"
#include "ui/input/InpELOD.h"
#include "ui/input/InpTITL.h"
#include "ui/input/InpUNIT.h"
#include "ui/input/frmREMARK.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/menu_tree.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Types text key by key, as a user (or an input method) does: every
// character, full-width ones included, arrives as a key press with its text.
void TypeText(QWidget* widget, const QString& text)
{
    // The loop goes over UTF-16 units, so a character outside the basic plane would arrive as two
    // presses. The texts used here hold none.
    for (const QChar ch : text) {
        // Qt's key codes for letters are those of the capitals, while the text keeps the case
        // typed: 'a' (97) is sent as key 65 with the text "a". A character such as 構 has no key
        // code and goes as Key_unknown, so a box has to take it from the text.
        QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? int(QChar(ch).toUpper().unicode()) : int(Qt::Key_unknown),
                        Qt::NoModifier, QString(ch));
        // sendEvent delivers before it returns and goes straight to the widget, so the typing
        // depends neither on the focus nor on the event loop.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// A member-load form standing in for InpELOD: its CloseForm answers as told.
class FakeMemberLoads : public QWidget, public core::InputForm {
public:
    // The registration is the last member, so it is made after the answer and both counters have
    // their values, and it is undone first on destruction.
    explicit FakeMemberLoads(bool closes) : closes(closes), registration(this) {}
    std::string Name() const override { return "InpELOD"; }
    bool CloseForm() override
    {
        // Counted before the answer, so a refused request counts as well.
        ++closeCalls;
        return closes;
    }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return {}; }
    void SetTag(const std::string&) override {}
    core::InputEditCommands* EditCommands() override { return nullptr; }
    // Left writable so that one test can let the form refuse first and agree later.
    bool closes;
    int closeCalls = 0;
    int closeEvents = 0;
    core::InputFormRegistration registration;

protected:
    // Counted apart from CloseForm: being asked to save and being unloaded are two steps, and a
    // form that refuses the first must not see the second.
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        event->accept();
    }
};

// Every test starts in a shown main window with a new model, writes the keyword files it needs and
// only then opens a form. Work and Analysis name the files of the two work folders, Open and
// IsOpen find forms, and Choose changes a list and lets what follows from it run.
class SingleRecordTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first. If the window then fails to start, the ASSERT ends SetUp
        // and the test body is not run.
        MainWindowTest::SetUp();
        ASSERT_TRUE(StartWindow());
        Window().show();
        // The tests rely on what New leaves behind: a UNIT card of 1,1,9.80665,0, no CONT file,
        // and the explanation window open. A test that wants another card writes it after this and
        // before it opens the form.
        Window().mnuFileItem_Click(1);  // new model
        Settle();
    }

    fs::path Work(const std::string& keyword) const { return Settings() / "WK" / keyword; }
    fs::path Analysis(const std::string& name) const { return Settings() / "AN" / name; }

    // The form is looked up by object name among the subwindows. Null means either that no
    // subwindow has that name or that its widget is not a Form, so callers assert on the result.
    // The pointer owns nothing: once the form has been closed it must be fetched again with
    // another Open.
    template <typename Form>
    Form* Open(const std::string& name)
    {
        Window().ShowInputForm(name);
        Settle();
        Settle();
        for (QMdiSubWindow* sub : Window().mdiArea->subWindowList())
            if (sub->widget() != nullptr && sub->widget()->objectName().toStdString() == name)
                return dynamic_cast<Form*>(sub->widget());
        return nullptr;
    }

    // Asks the program's own list of open input forms by Name(), not the subwindows that Open
    // searches.
    bool IsOpen(const std::string& name)
    {
        for (core::InputForm* form : core::OpenInputForms())
            if (form->Name() == name) return true;
        return false;
    }

    // The index is the position in the list, not the value on the card: index 1 of the load case
    // list means 2 cases.
    void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        Settle();
    }
};

}  // namespace

// --- The control data form ---------------------------------------------------------------

TEST_F(SingleRecordTest, ControlCardOfThreeFieldsIsShownWithTheFourthAndKeptAsItMeansTheSame)
{
    // The fields are analysis type 1, 2 load cases and 0, with no fourth field. The first two
    // lists begin at 1, so they show index 0 and index 1.
    WriteFile(Work("CONT"), "1,2,0\r\n");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "コントロール");
    EXPECT_FALSE(form->parentWidget()->windowIcon().isNull());
    EXPECT_EQ(form->Combo1[0]->currentText(), "1：一般任意平面骨組み");
    EXPECT_EQ(form->Combo1[1]->currentText(), "２");
    EXPECT_EQ(form->Combo1[1]->count(), 20);
    EXPECT_EQ(form->Combo1[1]->itemText(19), "２０");
    EXPECT_EQ(form->Combo1[3]->currentText(), "0：無し");
    // Changed is set although nobody edited anything, whereas a card with all four fields opens
    // with it clear. The close therefore does reach the save, and it is the comparison of the two
    // cards there that must stop the write.
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(form->SavedLoadCaseCount, 2);
    EXPECT_EQ(core::ActiveInputForm(), form);
    form->CANCEL->click();
    Settle();
    // The card the form would write means what the stored one means (a
    // missing fourth field is 0): nothing is written.
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,2,0\r\n");
    // InputSaved tells the outcome: 0 when nothing was written, -1 when a card was.
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_FALSE(IsOpen("InpCONT"));
}

TEST_F(SingleRecordTest, AChangedControlCardIsWritten)
{
    WriteFile(Work("CONT"), "1,2,0,0\r\n");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    // Index 2 is the third entry, 3 load cases, so the second field goes from 2 to 3 and the
    // others stay.
    form->Combo1[1]->setCurrentIndex(2);
    // Set by hand, so the test does not rest on the list marking the edit itself.
    form->Changed = true;
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,3,0,0\r\n");
    EXPECT_EQ(core::InputSaved, -1);
}

TEST_F(SingleRecordTest, AControlValueChangedAndChangedBackInALaterVisitGivesBackTheCardAsRead)
{
    WriteFile(Work("CONT"), "1,2,0\r\n");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    // In this list index and value agree, unlike in the first two: index 1 writes a 1 in the third
    // field.
    form->Combo1[2]->setCurrentIndex(1);
    form->Changed = true;
    form->CANCEL->click();
    Settle();
    // The missing fourth field stays missing.
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,2,1\r\n");

    // The first visit ended with the form unloaded, so the old pointer is dead. The second form
    // knows only the card 1,2,1 and still has to arrive at 1,2,0 without adding a fourth field.
    form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    form->Combo1[2]->setCurrentIndex(0);
    form->Changed = true;
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,2,0\r\n");
}

TEST_F(SingleRecordTest, ControlFormWithoutAChangeWritesNothing)
{
    WriteFile(Work("CONT"), "2,3,1,0\r\n");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Changed);
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("CONT")), "2,3,1,0\r\n");
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_FALSE(IsOpen("InpCONT"));
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(SingleRecordTest, PlaneGridForcesNoRollersDisablesTheRowAndShowsTheGridNote)
{
    WriteFile(Work("CONT"), "1,1,0,1\r\n");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Label2->text().toStdString(), "傾斜ローラ有りの場合は、フレーム倍率データは扱いません");
    // Set here so that the zero expected below can only come from the choice of the grid.
    core::CurrentModel.InclinedRollerFlag = 1;
    // Index 2 is analysis type 3, the plane grid.
    Choose(form->Combo1[0], 2);
    EXPECT_EQ(core::CurrentModel.AnalysisType, 3);
    EXPECT_EQ(form->Combo1[3]->currentText(), "0：無し");
    EXPECT_FALSE(form->Combo1[3]->isEnabled());
    EXPECT_EQ(core::CurrentModel.InclinedRollerFlag, 0);
    EXPECT_EQ(form->Label2->text().toStdString(),
              "平面格子梁解析の時は、傾斜ローラデータ、および\n強制変位データは扱いません");
    // Back on a frame type the row can be used again, but the 1 read from the card is not
    // restored: the choice stays at 0.
    Choose(form->Combo1[0], 1);
    EXPECT_TRUE(form->Combo1[3]->isEnabled());
    EXPECT_EQ(form->Combo1[3]->currentText(), "0：無し");
    EXPECT_EQ(form->Label2->text().toStdString(), "傾斜ローラ有りの場合は、フレーム倍率データは扱いません");
    Choose(form->Combo1[0], 2);
    // The unload refreshes the panel: no forced displacements on a grid.
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("CONT")), "3,1,0,0\r\n");
    ASSERT_NE(Window().InputMenu(), nullptr);
    EXPECT_FALSE(Window().InputMenu()->Menu[9]->isEnabled());
}

TEST_F(SingleRecordTest, NewLoadCaseCountDeletesResultsAtOnceAndCutsOnlyCardsBeyondIt)
{
    WriteFile(Work("CONT"), "1,3,0,0\r\n");
    // The first field is the load case. Going from 3 cases to 2 must drop the two cards that begin
    // with 3 and keep the other three in their order, case 1 after case 2 included.
    WriteFile(Work("ELOD"), "1,1,0,1\r\n3,2,0,1\r\n2,3,0,1\r\n3,4,0,1\r\n1,5,0,1\r\n");
    // Three analysis results that have to go, and DSNS, which has to stay.
    for (const char* name : {"FT021", "FT100", "FT999.INP", "DSNS"}) WriteFile(Analysis(name), name);
    const fs::path resultCopy = Documents() / "P.kor" / "frame1.ANA" / "FT021";
    WriteFile(resultCopy, "copy");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    Choose(form->Combo1[1], 1);
    EXPECT_TRUE(form->LoadCaseCountChanged);
    EXPECT_EQ(core::CurrentModel.LoadCaseCount, 2);
    // Checked before the form is closed: the results go with the choice itself, while the cards of
    // ELOD are cut only on closing. The copy in the model's own result folder is not touched.
    for (const char* name : {"FT021", "FT100", "FT999.INP"}) EXPECT_FALSE(fs::exists(Analysis(name))) << name;
    EXPECT_TRUE(fs::exists(Analysis("DSNS")));
    EXPECT_TRUE(fs::exists(resultCopy));
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("ELOD")), "1,1,0,1\r\n2,3,0,1\r\n1,5,0,1\r\n");
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,2,0,0\r\n");
}

TEST_F(SingleRecordTest, CountChangedAndChangedBackCutsNothing)
{
    WriteFile(Work("CONT"), "1,3,0,0\r\n");
    const std::string loads = "1,1,0,1\r\n3,2,0,1\r\n";
    WriteFile(Work("ELOD"), loads);
    WriteFile(Analysis("FT021"), "r");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    // Down to 2 cases and back to 3. The flag compares with the count the form was opened with, so
    // it is clear again, but the results deleted at the first step do not come back.
    Choose(form->Combo1[1], 1);
    Choose(form->Combo1[1], 2);
    EXPECT_FALSE(form->LoadCaseCountChanged);
    EXPECT_FALSE(fs::exists(Analysis("FT021")));
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("ELOD")), loads);
}

TEST_F(SingleRecordTest, AMemberLoadFormThatRefusesKeepsBothOpenAndWritesNothing)
{
    WriteFile(Work("CONT"), "1,3,0,0\r\n");
    const std::string loads = "1,1,0,1\r\n3,2,0,1\r\n";
    WriteFile(Work("ELOD"), loads);
    // Declared before the control form opens, and alive until the test ends, so it is there to be
    // asked at both attempts to close.
    FakeMemberLoads refusing(false);
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    Choose(form->Combo1[1], 1);
    form->CANCEL->click();
    Settle();
    // The refusal has to stop the whole close before its first write. The member-load form is
    // asked once and not unloaded, and neither ELOD nor CONT changes.
    EXPECT_EQ(refusing.closeCalls, 1);
    EXPECT_EQ(refusing.closeEvents, 0);
    EXPECT_TRUE(IsOpen("InpCONT"));
    // The edit must still count as unsaved, or the second attempt below would close without
    // writing it.
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(ReadBytes(Work("ELOD")), loads);
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,3,0,0\r\n");

    // Now the form agrees and is unloaded, and the cut follows: with 2 cases left, the card of
    // case 3 goes and only 1,1,0,1 remains.
    refusing.closes = true;
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(refusing.closeEvents, 1);
    EXPECT_EQ(ReadBytes(Work("ELOD")), "1,1,0,1\r\n");
    EXPECT_FALSE(IsOpen("InpCONT"));
}

TEST_F(SingleRecordTest, LoweringTheCountSavesAndUnloadsTheRealMemberLoadFormKeepingItsEditsOfTheRemainingCases)
{
    WriteFile(Work("CONT"), "1,3,0,0\r\n");
    WriteFile(Work("ELOD"), "1,4,1,0\r\n2,5,1,0\r\n3,6,1,0\r\n");
    // As the control data of an opened model set them.
    core::CurrentModel.AnalysisType = 1;
    core::CurrentModel.LoadCaseCount = 3;
    auto* loads = Open<InpELOD>("InpELOD");
    ASSERT_NE(loads, nullptr);
    // An edit on tab 2, typed as a user types it.
    AskingTabBar* bar = loads->TabStrip1;
    bar->setCurrentIndex(1);
    Settle();
    ASSERT_EQ(bar->currentIndex(), 1);
    // The grid of the tab now in front. Row 1 already shows the stored card of case 2, so the
    // typing goes into the empty row 2.
    platform::FlexGrid& grid = loads->CurrentInputGrid();
    grid.setFocus();
    grid.setCol(1);
    grid.setRow(2);
    for (const QString& cell : {QStringLiteral("7"), QStringLiteral("2")}) {
        // The focus widget is asked for anew at each call, because typing into a grid can move the
        // focus to an editor and Return can move it on.
        QTest::keyClicks(QApplication::focusWidget(), cell);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // A QPointer turns null when its object is deleted, which a plain pointer could not show. It
    // proves that the form was destroyed and not merely hidden.
    QPointer<InpELOD> alive = loads;

    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    Choose(form->Combo1[1], 1);
    form->CANCEL->click();
    Settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(IsOpen("InpELOD"));
    EXPECT_FALSE(IsOpen("InpCONT"));
    // This result needs the order save, then cut. The typed 7 and 2 become a new card with the
    // tab's case 2 in front and zeros behind, the untouched cards keep their four fields, and the
    // card of case 3 is gone.
    EXPECT_EQ(ReadBytes(Work("ELOD")), "1,4,1,0\r\n2,5,1,0\r\n2,7,2,0,0,0,0\r\n");
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,2,0,0\r\n");
}

TEST_F(SingleRecordTest, MissingAnalysisTypeIsRefusedUnderTheControlCaption)
{
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    for (QComboBox* combo : form->Combo1) EXPECT_EQ(combo->currentIndex(), -1);
    // Only the load case count is chosen, so the analysis type is the one entry that has to be
    // refused.
    Choose(form->Combo1[1], 0);
    // The answer is queued before the click because the message is asked for and answered inside
    // it. Each message uses up one answer, hence the second Queue for the close box.
    m_port.Queue(ui::Answer::Ok);
    form->CANCEL->click();
    Settle();
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "解析タイプ番号の入力は省略できません！！！");
    EXPECT_EQ(m_port.messages[0].title, "コントロール");
    EXPECT_TRUE(IsOpen("InpCONT"));
    EXPECT_FALSE(fs::exists(Work("CONT")));
    // The close box keeps it open too.
    m_port.Queue(ui::Answer::Ok);
    form->parentWidget()->close();
    Settle();
    EXPECT_TRUE(IsOpen("InpCONT"));
    Choose(form->Combo1[0], 0);
    form->CANCEL->click();
    Settle();
    // The two lists nobody touched are written as 0.
    EXPECT_EQ(ReadBytes(Work("CONT")), "1,1,0,0\r\n");
}

TEST_F(SingleRecordTest, FirstChoiceSwitchesTheTableInputsOn)
{
    frmInputMenu* panel = Window().InputMenu();
    ASSERT_NE(panel, nullptr);
    std::vector<int> tableItems;
    // Collects the indexes by caption, passing over empty slots and separators, so the test does
    // not depend on the order of the menu.
    for (std::size_t i = 0; i < Window().mnuDataItem.size(); ++i) {
        QAction* item = Window().mnuDataItem[i];
        if (item != nullptr && !item->isSeparator() && ui::IsTableItemCaption(item->text().toStdString()))
            tableItems.push_back(static_cast<int>(i));
    }
    // Without this the loops below would pass on an empty list.
    ASSERT_FALSE(tableItems.empty());
    // Menu items and panel buttons are switched off separately, so whatever is enabled afterwards
    // was enabled by the form.
    Window().ChangeMenus([&](ui::MenuState& s) {
        for (int i : tableItems) s.SetEnabled(ui::MenuKey("mnuDataItem", i), false);
    });
    for (QPushButton* button : panel->Menu) button->setEnabled(false);
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    for (int i : tableItems) EXPECT_FALSE(Window().mnuDataItem[static_cast<std::size_t>(i)]->isEnabled());
    Choose(form->Combo1[2], 1);
    for (int i : tableItems) EXPECT_TRUE(Window().mnuDataItem[static_cast<std::size_t>(i)]->isEnabled()) << i;
    // Checked both ways: the table buttons come on and the others stay off.
    for (QPushButton* button : panel->Menu)
        EXPECT_EQ(button->isEnabled(), ui::IsTableItemCaption(button->text().toStdString())) << button->text().toStdString();
    EXPECT_EQ(core::CurrentModel.InputListFlag, 1);
}

TEST_F(SingleRecordTest, CardValuesWithoutAnEntryLeaveTheListsEmpty)
{
    // No field has an entry in its list: "x" is no type number, 99 is beyond the 20 load cases,
    // and 5 and 2.5 are not offered. The count read is still kept as 99, and as Changed stays
    // clear the close neither complains nor writes.
    WriteFile(Work("CONT"), "x,99,5,2.5\r\n");
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    for (QComboBox* combo : form->Combo1) EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(form->SavedLoadCaseCount, 99);
    EXPECT_FALSE(form->Changed);
    form->CANCEL->click();
    Settle();
    EXPECT_FALSE(IsOpen("InpCONT"));

    WriteFile(Work("UNIT"), "7,abc,,x5\r\n");
    auto* unit = Open<InpUNIT>("InpUNIT");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Combo1[0]->currentIndex(), -1);
    EXPECT_EQ(unit->Combo1[1]->currentIndex(), 0);  // "abc" reads as 0
    EXPECT_TRUE(unit->Option1[0]->isChecked());     // so does "x5"
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(SingleRecordTest, ACardTooLargeToReadIsReportedAndTheListsStayEmpty)
{
    // 1E999 is beyond the range of a double, which ends near 1.8E308. The load stops there, so the
    // second list stays empty too, although its 2 could be shown.
    WriteFile(Work("CONT"), "1E999,2\r\n");
    // Queued before Open, because the card is read, and the message shown, while the form opens.
    m_port.Queue(ui::Answer::Ok);
    auto* form = Open<InpCONT>("InpCONT");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "オーバーフローしました");
    EXPECT_EQ(m_port.messages[0].title, "コントロール");
    for (QComboBox* combo : form->Combo1) EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(IsOpen("InpCONT"));
}

TEST_F(SingleRecordTest, AnUnreadableWorkFileIsReportedAndTheBoxStaysEmpty)
{
    // A Shift-JIS lead byte followed by a blank, which no double-byte character
    // has as its second byte.
    WriteFile(Work("TITL"), std::string("\x81\x20" "bad\r\n"));
    m_port.Queue(ui::Answer::Ok);
    auto* form = Open<InpTITL>("InpTITL");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].title, "タイトル");
    EXPECT_TRUE(form->Text1->text().isEmpty());
}

TEST_F(SingleRecordTest, TheTitleFormOpensWithTheFocusInTheText)
{
    WriteFile(Work("TITL"), "Pier\r\n");
    auto* form = Open<InpTITL>("InpTITL");
    ASSERT_NE(form, nullptr);
    Settle();
    // The form's focus is in the text, not on 閉じる.
    EXPECT_EQ(form->focusWidget(), form->Text1);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("Pier"));
}

// --- The unit form -----------------------------------------------------------------------

TEST_F(SingleRecordTest, UnitFormShowsTheNewModelsCardWithSiCaptions)
{
    // The card New wrote, 1,1,9.80665,0. In both lists of this form the index is the value itself.
    auto* form = Open<InpUNIT>("InpUNIT");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "単位");
    EXPECT_EQ(form->Combo1[0]->currentText(), "1：ＳＩ単位");
    EXPECT_EQ(form->Combo1[1]->currentText(), "1：ＳＩ単位");
    EXPECT_EQ(form->Text1->text(), "9.80665");
    EXPECT_EQ(form->Option1[0]->text().toStdString(), "kN（軸力、せん断力） , kN・M（モーメント）");
    EXPECT_EQ(form->Option1[1]->text().toStdString(), " N（軸力、せん断力） ,  N・M（モーメント）");
    EXPECT_TRUE(form->Option1[0]->isChecked());
    EXPECT_FALSE(form->Option1[1]->isChecked());
    EXPECT_FALSE(form->Changed);

    // The second list is the output unit, and the captions of the two options follow it. Which
    // option is checked does not change, only what it is called.
    Choose(form->Combo1[1], 0);
    EXPECT_EQ(form->Option1[0]->text().toStdString(), " T（軸力、せん断力） ,  T・M（モーメント）");
    EXPECT_EQ(form->Option1[1]->text().toStdString(), "kg（軸力、せん断力） , kg・M（モーメント）");
    EXPECT_TRUE(form->Option1[0]->isChecked());
    EXPECT_EQ(core::CurrentModel.OutputUnits, 0);
    form->Option1[1]->click();
    EXPECT_EQ(core::CurrentModel.SmallForceUnit, 1);
    EXPECT_FALSE(form->Option1[0]->isChecked());
    form->CANCEL->click();
    Settle();
    // Input unit 1, output unit 0, the factor as it was, and 1 for the second option.
    EXPECT_EQ(ReadBytes(Work("UNIT")), "1,0,9.80665,1\r\n");
}

TEST_F(SingleRecordTest, UnitCardOfThreeFieldsStaysUneditedAndAnOddForceFlagClearsBothOptions)
{
    // Unlike on the control form, a missing last field does not mark this card as changed. It is
    // shown as 0 and the file stays as it is.
    WriteFile(Work("UNIT"), "0,1,9.8\r\n");
    auto* form = Open<InpUNIT>("InpUNIT");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Option1[0]->isChecked());
    EXPECT_FALSE(form->Changed);
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("UNIT")), "0,1,9.8\r\n");

    // A flag of 5 belongs to neither option, so both stay clear. The empty third field is an empty
    // factor.
    WriteFile(Work("UNIT"), "0,0,,5\r\n");
    form = Open<InpUNIT>("InpUNIT");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Option1[0]->isChecked());
    EXPECT_FALSE(form->Option1[1]->isChecked());
    Choose(form->Combo1[0], 1);
    form->CANCEL->click();
    Settle();
    // An empty factor is written as an empty field, and the flag nobody
    // changed as it was read.
    EXPECT_EQ(ReadBytes(Work("UNIT")), "1,0,,5\r\n");
}

TEST_F(SingleRecordTest, FactorBoxFiltersKeysCutsToTenAndCtrlXEmptiesIt)
{
    auto* form = Open<InpUNIT>("InpUNIT");
    ASSERT_NE(form, nullptr);
    form->Text1->setFocus();
    form->Text1->setCursorPosition(form->Text1->text().size());
    // None of these keys may reach the text, and a refused key must not mark the form as changed
    // either.
    for (const char* key : {"a", " ", ",", "x"}) QTest::keyClicks(form->Text1, key);
    EXPECT_EQ(form->Text1->text(), "9.80665");
    EXPECT_FALSE(form->Changed);
    // "9.80665" has seven characters and the box takes ten, so 1, 2 and 3 fit and the 4 is
    // dropped.
    QTest::keyClicks(form->Text1, "1234");
    EXPECT_EQ(form->Text1->text(), "9.80665123");
    EXPECT_TRUE(form->Changed);
    // Only "9." is selected, yet Ctrl+X has to empty the whole box.
    form->Text1->setSelection(0, 2);
    QTest::keyClick(form->Text1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form->Text1->text(), "");
    // The paste has 13 characters and is cut to the first ten, not refused.
    QApplication::clipboard()->setText("1.23456789012");
    QTest::keyClick(form->Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->Text1->text(), "1.23456789");
}

TEST_F(SingleRecordTest, FactorTableAfterAnEdit)
{
    // An empty factor is accepted and stored as an empty field. "-3" is a number but is refused
    // for its sign, "1e" lacks the digits of its exponent, and "." has no digit at all.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"", true},    {"0", true},       {"9.80665", true}, {"1e-3", true}, {"-3", false},
                 {"1-.2-e", false}, {"1e", false}, {".", false},      {"1,5", false}};
    for (const auto& c : cases) EXPECT_EQ(InpUNIT::FactorAccepted(c.text), c.accepted) << c.text;

    auto* form = Open<InpUNIT>("InpUNIT");
    ASSERT_NE(form, nullptr);
    form->Text1->setFocus();
    form->Text1->selectAll();
    // A typed comma is filtered out, but a pasted one gets into the box, so the check on closing
    // is what keeps it from splitting the card into five fields.
    QApplication::clipboard()->setText("1,5");
    QTest::keyClick(form->Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->Text1->text(), "1,5");
    m_port.Queue(ui::Answer::Ok);
    form->CANCEL->click();
    Settle();
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "ＳＩ単位変換係数の入力が正しくありません！！！");
    EXPECT_EQ(m_port.messages[0].title, "単位");
    EXPECT_TRUE(IsOpen("InpUNIT"));
    // After the refusal the file still holds the card New wrote.
    EXPECT_EQ(ReadBytes(Work("UNIT")), "1,1,9.80665,0\r\n");
    form->Text1->clear();
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("UNIT")), "1,1,,0\r\n");
}

// --- The title and subtitle forms -------------------------------------------------------

TEST_F(SingleRecordTest, TitlesOf72BytesPassAnd73FailInBothForms)
{
    // 構 takes two bytes in CP932, so 36 of them make exactly 72, and the "A" added below makes 73.
    // The limit counts CP932 bytes: in UTF-8 the same text would have 108.
    const std::string wide36 = [] {
        std::string s;
        for (int i = 0; i < 36; ++i) s += "構";
        return s;
    }();
    for (const char* name : {"InpTITL", "InpSUBT"}) {
        // Both forms share this base, so one loop can drive them through the same members.
        auto* form = Open<TitleFormBase>(name);
        ASSERT_NE(form, nullptr) << name;
        const std::string caption = name == std::string("InpTITL") ? "タイトル" : "サブタイトル";
        EXPECT_EQ(form->windowTitle().toStdString(), caption);
        EXPECT_EQ(form->Label1->text().toStdString(), caption);
        TypeText(form->Text1, QString::fromStdString(wide36 + "A"));
        EXPECT_TRUE(form->Changed);
        m_port.Queue(ui::Answer::Ok);
        form->CANCEL->click();
        Settle();
        ASSERT_EQ(m_port.messages.size(), 1u) << name;
        EXPECT_EQ(m_port.messages[0].text, "タイトルは半角７２文字以内で入力して下さい！！！");
        EXPECT_EQ(m_port.messages[0].title, caption);
        EXPECT_TRUE(IsOpen(name));
        // Cleared so that the check for no message below, and the count of one in the second
        // round, see only new messages.
        m_port.messages.clear();
        // The refused text was selected whole when the box took the focus back.
        EXPECT_EQ(form->Text1->selectedText(), QString::fromStdString(wide36 + "A"));
        // Moves to the end and drops the selection. With the text still selected, Backspace would
        // delete all of it and not just the "A".
        form->Text1->end(false);
        QTest::keyClick(form->Text1, Qt::Key_Backspace);
        form->CANCEL->click();
        Settle();
        EXPECT_TRUE(m_port.messages.empty());
        EXPECT_FALSE(IsOpen(name));
        EXPECT_EQ(ReadBytes(Work(core::KeywordOfForm(name))), korvel::textfile::Utf8ToCp932(wide36) + "\r\n");
    }
}

TEST_F(SingleRecordTest, BlanksCountButLeaveTheCard)
{
    QString wide34;
    for (int i = 0; i < 34; ++i) wide34 += QString::fromUtf8("構");
    auto* form = Open<InpTITL>("InpTITL");
    ASSERT_NE(form, nullptr);
    // Four bytes for " A B", 68 for the 34 wide characters and one for the last blank. Without
    // that blank the text has 72 and passes. The card then holds 70, because all three blanks are
    // left out.
    TypeText(form->Text1, " A B" + wide34 + " ");  // 73 bytes with its blanks
    m_port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(m_port.messages.size(), 1u);
    form->Text1->end(false);
    QTest::keyClick(form->Text1, Qt::Key_Backspace);
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(Work("TITL")), korvel::textfile::Utf8ToCp932("AB" + wide34.toStdString()) + "\r\n");
    EXPECT_TRUE(IsOpen("InpTITL"));  // CloseForm saves but never unloads
}

TEST_F(SingleRecordTest, EnterMovesOnOnlyWhenTheTitleIsValid)
{
    auto* form = Open<InpTITL>("InpTITL");
    ASSERT_NE(form, nullptr);
    form->Text1->setFocus();
    QTest::keyClicks(form->Text1, "a,b");
    m_port.Queue(ui::Answer::Ok);
    QTest::keyClick(form->Text1, Qt::Key_Return);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "タイトルに使用できない文字が含まれています！！！");
    EXPECT_TRUE(form->Text1->hasFocus());
    // The refused text stayed in the box with the focus, so it is replaced before Return is tried
    // again.
    form->Text1->setText("ab");
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_TRUE(form->CANCEL->hasFocus());
}

TEST_F(SingleRecordTest, CharactersThatBreakTheCardAreRefused)
{
    auto* form = Open<InpSUBT>("InpSUBT");
    ASSERT_NE(form, nullptr);
    // A comma separates the fields of a card, and the snowman has no code in CP932, in which the
    // cards are stored.
    for (const char* text : {"a,b", "50%", "雪☃"}) {
        // A refused text stays in the box, so it is emptied before the next one is typed.
        form->Text1->clear();
        TypeText(form->Text1, QString::fromUtf8(text));
        m_port.Queue(ui::Answer::Ok);
        EXPECT_FALSE(form->CloseForm()) << text;
        ASSERT_FALSE(m_port.messages.empty());
        EXPECT_EQ(m_port.messages.back().text, "タイトルに使用できない文字が含まれています！！！") << text;
        EXPECT_EQ(m_port.messages.back().title, "サブタイトル");
    }
    EXPECT_FALSE(fs::exists(Work("SUBT")));
}

TEST_F(SingleRecordTest, PasteWithoutAKeyMarksTheTitleChanged)
{
    auto* form = Open<InpTITL>("InpTITL");
    ASSERT_NE(form, nullptr);
    QApplication::clipboard()->setText("貼付");
    // No key event is involved, so the mark has to come from the change of the text itself.
    form->Text1->paste();  // what the context menu's paste does
    EXPECT_TRUE(form->Changed);
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(Work("TITL")), korvel::textfile::Utf8ToCp932("貼付") + "\r\n");
}

TEST_F(SingleRecordTest, AnUneditedTooLongTitleFromTheCardIsNotRefused)
{
    const std::string longTitle(80, 'T');
    WriteFile(Work("TITL"), longTitle + "\r\n");
    auto* form = Open<InpTITL>("InpTITL");
    ASSERT_NE(form, nullptr);
    // The box shows only the first 72 of the 80 characters. As nothing was edited, the close
    // neither checks the text nor writes it back, and the card keeps the eight characters the box
    // does not show.
    EXPECT_EQ(form->Text1->text().toStdString(), longTitle.substr(0, 72));
    form->CANCEL->click();
    Settle();
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_FALSE(IsOpen("InpTITL"));
    EXPECT_EQ(ReadBytes(Work("TITL")), longTitle + "\r\n");
}

// --- The explanation window through the main window -------------------------------------------

TEST_F(SingleRecordTest, NewOpensTheExplanationAtTheRightEdgeAndItFollowsTheForms)
{
    // New opened this window in SetUp. The cast also gives null if no explanation window is
    // loaded, so the ASSERT covers both cases.
    auto* remark = dynamic_cast<frmREMARK*>(core::LoadedRemarkWindow());
    ASSERT_NE(remark, nullptr);
    EXPECT_TRUE(Window().mnuRemark->isChecked());
    // The parent is the subwindow, whose position counts in the viewport of the area.
    QWidget* frame = remark->parentWidget();
    // Against the right edge of the area as it stood when the window loaded
    // (the offscreen main window settles a few pixels narrower afterwards).
    EXPECT_NEAR(frame->x() + frame->width(), Window().mdiArea->viewport()->width(), 8);
    // A window as wide as the area would also touch the right edge, so the left side is checked as
    // well.
    EXPECT_GT(frame->x(), Window().mdiArea->viewport()->width() / 4);
    EXPECT_EQ(frame->y(), 0);
    EXPECT_FALSE(frame->windowIcon().isNull());

    // Opened as a plain QWidget because only the change of page matters here, not the form's
    // members.
    Open<QWidget>("InpNODE");
    EXPECT_EQ(remark->windowTitle(), "入力説明 -節点-");
    const std::string nodeText = remark->RemarkText;
    EXPECT_FALSE(nodeText.empty());
    Open<InpCONT>("InpCONT");
    // No page: the explanation shown stays whole, caption and text.
    EXPECT_EQ(remark->windowTitle(), "入力説明 -節点-");
    EXPECT_EQ(remark->RemarkText, nodeText);
    Open<InpUNIT>("InpUNIT");
    EXPECT_EQ(remark->windowTitle(), "入力説明 -単位-");
    EXPECT_EQ(remark->RemarkText, "[単位]\r\n\r\nＳＩ単位変換係数を省力下場合 : 9.80665");

    // Closing the window by its own button must also take the check mark off the menu item.
    remark->Command1->click();
    Settle();
    EXPECT_EQ(core::LoadedRemarkWindow(), nullptr);
    EXPECT_FALSE(Window().mnuRemark->isChecked());
}

TEST_F(SingleRecordTest, DataItemsOpenTheFourRealForms)
{
    // The index is the position in the data menu. The forms are not closed between the rounds, so
    // each one has to open beside those before it.
    const std::vector<std::pair<int, const char*>> cases = {{0, "InpTITL"}, {1, "InpSUBT"}, {2, "InpCONT"}, {3, "InpUNIT"}};
    for (const auto& [index, name] : cases) {
        Window().mnuDataItem_Click(index);
        Settle();
        EXPECT_TRUE(IsOpen(name)) << name;
    }
}

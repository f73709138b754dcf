// The bulk kind dialog: what it shows on every opening, how the range boxes
// show and read what is typed, and what each way out hands over.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "design/timber/wood_bulk_kind.h"
#include "timber_forms_fixture.h"
#include "ui/design/timber/frmShubetuChange.h"

using namespace timber_test;
using korvel::design::timber::frmShubetuChange;
namespace bulk = korvel::design::timber;

namespace {

// The dialog hands its answers over in namespace-level variables that outlive it, so TearDown
// zeroes them and no test sees the range, kind or answer of the one before.
class BulkKind : public ::testing::Test {
protected:
    // Waits for the window to become active because the tests ask for the focus widget and send
    // keys, which an inactive window would not answer reliably. The caller owns the dialog, and it
    // dies with the returned pointer.
    std::unique_ptr<frmShubetuChange> Open()
    {
        auto d = std::make_unique<frmShubetuChange>();
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        QApplication::processEvents();
        return d;
    }
    void TearDown() override
    {
        bulk::BulkKindChangeOK = 0;
        bulk::BulkKindChangeFirst = bulk::BulkKindChangeLast = 0;
        bulk::BulkKindChangeKind = 0;
    }
};

TEST_F(BulkKind, EveryOpeningShowsEmptyBoxesAndTheUpperChord)
{
    {
        auto d = Open();
        EXPECT_EQ(d->windowTitle(), "木材種別の一括修正");
        EXPECT_EQ(QApplication::focusWidget(), d->Cmnd[1]);
        ASSERT_EQ(d->Combo1->count(), 5);
        EXPECT_EQ(d->Combo1->itemText(3), "柱　材");
        EXPECT_FALSE(d->Combo1->isEditable());
        // Leaves a range, a kind and an ＯＫ behind, so the second opening proves that none of them
        // is carried over. The inner scope destroys this dialog first.
        d->Text1[0]->setText("4");
        d->Combo1->setCurrentIndex(2);
        d->Cmnd[0]->click();
    }
    auto d = Open();
    EXPECT_EQ(d->Text1[0]->text(), "");
    EXPECT_EQ(d->Text1[1]->text(), "");
    EXPECT_EQ(d->Combo1->currentText(), "上弦材");
    EXPECT_EQ(d->Label1[2]->text(), "指定する種別");
}

TEST_F(BulkKind, BoxesShowRightAlignedAndEnterMovesOnWithoutOk)
{
    auto d = Open();
    d->Text1[0]->setFocus();
    QTest::keyClicks(d->Text1[0], "7");
    QTest::keyClick(d->Text1[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->Text1[1]);
    // The box shows ten characters, right-aligned: "7" gets nine spaces in front, and the eleven
    // digits typed below lose their first one.
    EXPECT_EQ(d->Text1[0]->text(), "         7");
    QTest::keyClicks(d->Text1[1], "12345678901");
    QTest::keyClick(d->Text1[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->Combo1);
    EXPECT_EQ(d->Text1[1]->text(), "2345678901");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(bulk::BulkKindChangeOK, 0);
    d->Combo1->setCurrentIndex(4);
    d->Cmnd[0]->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(bulk::BulkKindChangeOK, -1);
    EXPECT_EQ(bulk::BulkKindChangeFirst, 7);
    // The condition is true, so 2147483647 is expected: the ten digits left in the box exceed 32
    // bits and are held at the upper limit.
    EXPECT_EQ(bulk::BulkKindChangeLast, 2345678901LL > 2147483647LL ? 2147483647 : 0);
    EXPECT_EQ(bulk::BulkKindChangeKind, 4);
}

TEST_F(BulkKind, OkHandsOverRoundedNumbersAndCancelOnlyClearsTheAnswer)
{
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), a reversed range such as 3 to 1
    // is handed over unswapped, and text that is no number counts as 0.
    const struct {
        const char* first;
        const char* last;
        int kind;
        std::int32_t wantFirst, wantLast;
    } cases[] = {
        {"3", "1", 1, 3, 1},
        {"2.5", "3.5", 2, 2, 4},
        {"abc", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto d = Open();
        d->Text1[0]->setText(c.first);
        d->Text1[1]->setText(c.last);
        d->Combo1->setCurrentIndex(c.kind);
        d->Cmnd[0]->click();
        EXPECT_EQ(bulk::BulkKindChangeOK, -1);
        EXPECT_EQ(bulk::BulkKindChangeFirst, c.wantFirst) << c.first;
        EXPECT_EQ(bulk::BulkKindChangeLast, c.wantLast) << c.last;
        EXPECT_EQ(bulk::BulkKindChangeKind, c.kind);
    }
    auto d = Open();
    d->Text1[0]->setText("9");
    d->Cmnd[1]->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(bulk::BulkKindChangeOK, 0);
    // The zero comes from the "abc" case, the last one confirmed above; the 9 typed here must not
    // arrive.
    EXPECT_EQ(bulk::BulkKindChangeFirst, 0);  // the last ＯＫ's range stays
    EXPECT_EQ(bulk::BulkKindChangeKind, 0);

    // After an earlier ＯＫ the close box hands over nothing.
    auto e = Open();
    e->Text1[0]->setText("1");
    e->Cmnd[0]->click();
    ASSERT_EQ(bulk::BulkKindChangeOK, -1);
    auto f = Open();
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(bulk::BulkKindChangeOK, 0);
    // Closing clears the answer but leaves the range of the earlier ＯＫ, so a reader must look at
    // BulkKindChangeOK first.
    EXPECT_EQ(bulk::BulkKindChangeFirst, 1);

    // Esc presses no button.
    auto g = Open();
    QTest::keyClick(g.get(), Qt::Key_Escape);
    EXPECT_TRUE(g->isVisible());
}

}  // namespace

namespace {

TEST_F(BulkKind, WildRangeTextsAreHeldWithin32Bits)
{
    auto d = Open();
    d->Text1[0]->setText("1E999");
    d->Text1[1]->setText("-99999999999");
    d->Cmnd[0]->click();
    EXPECT_EQ(bulk::BulkKindChangeFirst, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is not
    // part of the literal.
    EXPECT_EQ(bulk::BulkKindChangeLast, -2147483647 - 1);
}

}  // namespace

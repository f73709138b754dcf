// A form writes only what was changed: a row nobody changed is written as it
// was read (a field it did not have stays absent), and a value changed and
// typed back, in the same visit or a later one, leaves the keyword's work file
// (and so the model) byte for byte as it was.
#include <QPushButton>

#include "input_form_fixture.h"
#include "ui/input/InpCONT.h"
#include "ui/input/InpELEM.h"
#include "ui/input/InpELOD.h"
#include "ui/input/InpNODE.h"
#include "ui/input/InpPLOD.h"
#include "ui/input/InpRIGD.h"
#include "ui/input/InpSPRG.h"

using namespace input_test;
namespace core = korvel::core;

namespace {

class EditUndone : public InputFormTest {
protected:
    // Types `text` into the cell as a user does and commits it with Enter.
    void TypeInto(InpGridTemplate* form, int row, int col, const QString& text)
    {
        GoTo(form, row, col);
        Type(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Opens the form on `stored`, types `other` into the cell and closes the
    // form; opens it again, types the cell's old text back and closes it.
    template <typename Form>
    void EditThenUndoInALaterVisit(const std::string& keyword, const std::string& stored, int row, int col,
                                   const QString& other)
    {
        WriteBytes(WorkFile(keyword), stored);
        Form* form = Open<Form>();
        const QString was = Grid(form).TextMatrix(row, col);
        ASSERT_FALSE(was.isEmpty());
        TypeInto(form, row, col, other);
        form->CANCEL->click();
        Settle();
        const std::string edited = ReadBytes(WorkFile(keyword));
        EXPECT_NE(edited, stored);

        form = Open<Form>();
        EXPECT_EQ(Grid(form).TextMatrix(row, col), other);
        TypeInto(form, row, col, was);
        form->CANCEL->click();
        Settle();
        EXPECT_EQ(ReadBytes(WorkFile(keyword)), stored);
    }
};

}  // namespace

TEST_F(EditUndone, AnElementRowWithoutARigidZoneTypeIsWrittenWithoutOne)
{
    const std::string stored = "1,1,4,0,0,1\r\n2,2,5,0,0,1\r\n3,4,5,0,0,2\r\n";
    WriteBytes(WorkFile("ELEM"), stored);
    InpELEM* form = Open<InpELEM>();
    TypeInto(form, 3, 6, "1");
    form->CANCEL->click();
    Settle();
    // Only the changed row differs, and only in the changed field.
    EXPECT_EQ(ReadBytes(WorkFile("ELEM")), "1,1,4,0,0,1\r\n2,2,5,0,0,1\r\n3,4,5,0,0,1\r\n");
}

TEST_F(EditUndone, AnEditTypedBackInTheSameVisitWritesNothing)
{
    const std::string stored = "1,1,4,0,0,1\r\n2,2,5,0,0,1\r\n";
    WriteBytes(WorkFile("ELEM"), stored);
    InpELEM* form = Open<InpELEM>();
    TypeInto(form, 2, 6, "3");
    TypeInto(form, 2, 6, "1");
    form->CANCEL->click();
    Settle();
    EXPECT_EQ(ReadBytes(WorkFile("ELEM")), stored);
    EXPECT_EQ(core::InputSaved, 0);
}

TEST_F(EditUndone, ARowInsertedAboveKeepsEveryReadRowAsItWas)
{
    WriteBytes(WorkFile("ELEM"), "1,1,4,0,0,1\r\n2,2,5,0,0,1\r\n");
    InpELEM* form = Open<InpELEM>();
    GoTo(form, 1, 1);
    form->mnuAddLine_Click();
    SetCells(form, 1, {"3", "4", "5", "", "", "2"});
    form->CANCEL->click();
    Settle();
    // The typed row as the form writes a new row; the read rows as they were.
    EXPECT_EQ(ReadBytes(WorkFile("ELEM")), "3,4,5,0,0,2,0\r\n1,1,4,0,0,1\r\n2,2,5,0,0,1\r\n");
}

TEST_F(EditUndone, AnEditUndoneInALaterVisitGivesBackTheBytesReadInEveryGridForm)
{
    {
        SCOPED_TRACE("elements");
        EditThenUndoInALaterVisit<InpELEM>("ELEM", "1,1,4,0,0,1\r\n2,2,5,,,1\r\n", 2, 6, "3");
    }
    {
        SCOPED_TRACE("nodes");
        EditThenUndoInALaterVisit<InpNODE>("NODE", "1,0,0,1,1,1\r\n2,6,0\r\n3,0,4.5\r\n", 3, 3, "5");
    }
    core::CurrentModel.LoadCaseCount = 2;
    {
        SCOPED_TRACE("nodal loads");
        EditThenUndoInALaterVisit<InpPLOD>("PLOD", "1,3,10\r\n1,4,0,-2\r\n2,5,1\r\n", 2, 3, "-3");
    }
    {
        SCOPED_TRACE("member loads");
        EditThenUndoInALaterVisit<InpELOD>("ELOD", "1,3,-2,0,0,1,1\r\n1,4,-1\r\n", 2, 2, "-4");
    }
    {
        SCOPED_TRACE("springs");
        EditThenUndoInALaterVisit<InpSPRG>("SPRG", "1,1000\r\n2,0,500\r\n", 2, 3, "600");
    }
    {
        SCOPED_TRACE("rigid zones");
        EditThenUndoInALaterVisit<InpRIGD>("RIGD", "1,0.3\r\n2,0.2,0.4\r\n", 2, 2, "0.25");
    }
}

TEST_F(EditUndone, ARigidZoneTypeTypedAndClearedInTheSameVisitIsWrittenAsRead)
{
    // Rows without a rigid-zone type, and one with type 0 written out.
    for (const std::string stored : {"1,1,4,0,0,1\r\n2,2,5,0,0,1\r\n", "1,1,4,0,0,1\r\n2,2,5,0,0,1,0\r\n"}) {
        // The ways a user clears a cell: Delete on the cell, a key typed and
        // taken back in the cell editor, and the edit menu's cut.
        const std::vector<std::pair<const char*, std::function<void(InpELEM*)>>> clears = {
            {"Delete", [](InpELEM*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete); }},
            {"editor",
             [](InpELEM*) {
                 Type("9");
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             }},
            {"cut", [](InpELEM* form) { form->mnuCut_Click(); }},
        };
        for (const auto& [way, clear] : clears) {
            SCOPED_TRACE(way);
            WriteBytes(WorkFile("ELEM"), stored);
            InpELEM* form = Open<InpELEM>();
            TypeInto(form, 2, 7, "2");
            GoTo(form, 2, 7);
            clear(form);
            ASSERT_TRUE(Grid(form).TextMatrix(2, 7).trimmed().isEmpty());
            form->CANCEL->click();
            Settle();
            EXPECT_EQ(ReadBytes(WorkFile("ELEM")), stored);
        }
    }
}

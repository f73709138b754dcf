// The printer settings dialogs on the offscreen platform with a fake printer
// list: the default "P2" and the installed "P1", "P2" and "P3", of which "P3"
// prints in monochrome only.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces.h"
#include "core/printer.h"
#include "core/store_env.h"
#include "platform/ui_port.h"
#include "ui/results/frmPrinterSet.h"

using namespace korvel;
namespace fs = std::filesystem;
using core::testsupport::ReadBytes;
using core::testsupport::WriteBytes;

namespace {

// Opens the two printer dialogs on a fake printer list, works their widgets and checks the
// settings they leave. Those settings are globals in core: Form_Load shows and partly corrects
// them, some widgets change them at once, and OK takes over the rest and writes PrinterInf.Ini.
// The fixture therefore resets the globals, registers the fake list and replaces the colour query
// before Form_Load runs. What a test wants to see loaded must be set before the dialog is opened.
class FakePrinters : public core::PrinterList {
public:
    std::vector<std::string> InstalledPrinters() const override { return installed; }
    std::optional<core::CurrentPrinterInfo> CurrentPrinter() const override { return current; }
    // P2 is installed and also the current printer, so a list joined from both sources without a
    // check would show it twice.
    std::vector<std::string> installed{"P1", "P2", "P3"};
    std::optional<core::CurrentPrinterInfo> current = core::CurrentPrinterInfo{"P2", 9, 1};
};

class PrinterDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive a test, so each setting a dialog can change gets its start value
        // here. The table test also calls SetUp again for each of its rows.
        core::PrinterName = "P2";
        // The tests below tie 9 to A4, 12 to B4 and 8 to A3; the code is not the index in the
        // paper list.
        core::PaperName = 9;
        core::PrintOrientation = 1;
        core::PrintColorMode = 1;
        core::PrintReduction = 1;
        core::PrintDuplex = 1;
        core::PrintPageNumbers = 1;
        core::PrintStartPage = 1;
        file = fs::path(core::SettingsFolder) / "PrinterInf.Ini";
    }
    template <class Dialog>
    std::unique_ptr<Dialog> Open()
    {
        auto dialog = std::make_unique<Dialog>();
        // Must be in place before Form_Load, which already enables or disables the colour choices
        // by it. Only P3 refuses mode 2, colour.
        dialog->ColorModeProbe = [](const std::string& printer, int mode) { return !(printer == "P3" && mode == 2); };
        dialog->Form_Load();
        return dialog;
    }
    core::testsupport::StoreEnvironment env;
    FakePrinters printers;
    // Declared after printers, so it is destroyed first and the registration ends while the list
    // it points to still exists.
    core::ScopedRegistration<core::PrinterList> registration{core::RegisterPrinterList, &printers};
    ui::ScriptedUiPort port;
    fs::path file;
};

std::vector<std::string> Items(const QComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    return items;
}

TEST_F(PrinterDialogTest, TheDefaultPrinterComesFirstAndOnlyOnce)
{
    auto dialog = Open<frmPrinterSet2>();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "プリンタ設定");
    // P2 leads as the default; P1 and P3 follow in installed order. Other tests pick by these
    // positions: index 1 is P1, index 2 is P3.
    EXPECT_EQ(Items(dialog->Combo1), (std::vector<std::string>{"P2", "P1", "P3"}));
    EXPECT_EQ(Items(dialog->Combo2), (std::vector<std::string>{"A4", "A3", "B4", "A1"}));
    // The dialog is not shown here, and isVisible() would be false for any child of it. isHidden()
    // tells whether the note itself was hidden.
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("NoPrinterNote"))->isHidden());
}

TEST_F(PrinterDialogTest, EveryEdgeCaseOfTheSettings)
{
    // One row of the table. before sets the globals ahead of opening, act works the open dialog,
    // shown looks at it while OK is still to come, and stored checks the globals after OK.
    // textListing chooses frmPrinterSet2 over frmPrinterSet.
    struct Case {
        const char* what;
        bool textListing;
        std::function<void()> before;
        std::function<void(frmPrinterSet&)> act;
        std::function<void(frmPrinterSet&)> shown;  // checked before OK
        std::function<void()> stored;               // checked after OK
    };
    const std::vector<Case> cases = {
        {"paper code 1 gives A4 and stores 9", true, [] { core::PaperName = 1; }, [](frmPrinterSet&) {},
         [](frmPrinterSet& d) { EXPECT_EQ(d.Combo2->currentText().toStdString(), "A4"); },
         [] { EXPECT_EQ(core::PaperName, 9); }},
        {"the paper is kept across a printer change", true, [] { core::PaperName = 12; },
         [](frmPrinterSet& d) { d.Combo1->setCurrentIndex(1); },
         [](frmPrinterSet& d) {
             // The printer is taken over as soon as it is picked, before OK. B4 stays selected
             // although the picked printer changed.
             EXPECT_EQ(core::PrinterName, "P1");
             EXPECT_EQ(d.Combo2->currentText().toStdString(), "B4");
         },
         [] { EXPECT_EQ(core::PaperName, 12); }},
        {"100 % in portrait", true, [] { core::PrintReduction = 2; }, [](frmPrinterSet&) {},
         [](frmPrinterSet& d) {
             // Opened in portrait, a stored reduction of 2 is shown as 100 % in a greyed frame,
             // and OK stores 1.
             EXPECT_TRUE(d.Option3[0]->isChecked());
             EXPECT_FALSE(d.Frame5->isEnabled());
         },
         [] { EXPECT_EQ(core::PrintReduction, 1); }},
        {"reduction 0 becomes 1 in landscape", true,
         [] {
             // Landscape is set as well, so that the correction of 0 is not just the portrait rule
             // of the row above.
             core::PrintOrientation = 2;
             core::PrintReduction = 0;
         },
         [](frmPrinterSet&) {},
         [](frmPrinterSet& d) {
             // Already corrected by loading, before OK is clicked.
             EXPECT_EQ(core::PrintReduction, 1);
             EXPECT_TRUE(d.Option3[0]->isChecked());
             EXPECT_TRUE(d.Frame5->isEnabled());
             EXPECT_TRUE(d.Option1[1]->isChecked());
         },
         [] {
             EXPECT_EQ(core::PrintReduction, 1);
             EXPECT_EQ(core::PrintOrientation, 2);
         }},
        {"a stored reduction 2 shows in landscape", true,
         [] {
             core::PrintOrientation = 2;
             core::PrintReduction = 2;
         },
         [](frmPrinterSet&) {}, [](frmPrinterSet& d) { EXPECT_TRUE(d.Option3[1]->isChecked()); },
         [] { EXPECT_EQ(core::PrintReduction, 2); }},
        {"50% is kept greyed", true, [] { core::PrintOrientation = 2; },
         [](frmPrinterSet& d) {
             // The order matters: a click on a disabled button does nothing in Qt, and portrait
             // disables the frame, so 50 % is picked while landscape is still on.
             d.Option3[1]->click();
             d.Option1[0]->click();
         },
         [](frmPrinterSet& d) {
             EXPECT_TRUE(d.Option3[1]->isChecked());
             EXPECT_FALSE(d.Frame5->isEnabled());
         },
         [] {
             // Changing to portrait in the open dialog keeps the 2; only opening in portrait turns
             // it into 1.
             EXPECT_EQ(core::PrintReduction, 2);
             EXPECT_EQ(core::PrintOrientation, 1);
         }},
        {"a rejected colour mode is left unselected and kept", true,
         [] {
             core::PrinterName = "P3";
             core::PrintColorMode = 2;
         },
         [](frmPrinterSet&) {},
         [](frmPrinterSet& d) {
             EXPECT_FALSE(d.Option2[1]->isEnabled());
             EXPECT_TRUE(d.Option2[0]->isEnabled());
             // With colour refused, monochrome is not selected in its place. OK then finds no
             // button checked and must leave the stored mode at 2.
             EXPECT_FALSE(d.Option2[0]->isChecked());
             EXPECT_FALSE(d.Option2[1]->isChecked());
         },
         [] {
             EXPECT_EQ(core::PrintColorMode, 2);
             EXPECT_EQ(core::PrinterName, "P3");
         }},
        {"a stored colour mode 7 is taken as monochrome", false, [] { core::PrintColorMode = 7; },
         [](frmPrinterSet&) {}, [](frmPrinterSet& d) { EXPECT_TRUE(d.Option2[0]->isChecked()); },
         [] { EXPECT_EQ(core::PrintColorMode, 1); }},
        {"colour and double-sided picked", false, [] {},
         [](frmPrinterSet& d) {
             // Index 1 of an option group stands for the stored value 2. The colour mode is in its
             // global right after the click, as the check before OK shows.
             d.Option2[1]->click();
             d.Option4[1]->click();
         },
         [](frmPrinterSet&) { EXPECT_EQ(core::PrintColorMode, 2); },
         [] {
             EXPECT_EQ(core::PrintColorMode, 2);
             EXPECT_EQ(core::PrintDuplex, 2);
         }},
        {"the figure dialog keeps reduction, page numbers and start page", false,
         [] {
             // Portrait with reduction 2 again, but frmPrinterSet leaves the 2 alone where
             // frmPrinterSet2 makes it 1. It has no start page entry either: Text1 is null, so
             // code working through the base class must allow for that.
             core::PrintReduction = 2;
             core::PrintPageNumbers = 0;
             core::PrintStartPage = 7;
         },
         [](frmPrinterSet&) {}, [](frmPrinterSet& d) { EXPECT_EQ(d.Text1, nullptr); },
         [] {
             EXPECT_EQ(core::PrintReduction, 2);
             EXPECT_EQ(core::PrintPageNumbers, 0);
             EXPECT_EQ(core::PrintStartPage, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Google Test calls SetUp once per test, not per row; without this call a row would start
        // from the settings the row before it stored.
        SetUp();
        c.before();
        // frmPrinterSet2 derives from frmPrinterSet, so a pointer to the base holds either dialog
        // and the rows need only one signature.
        std::unique_ptr<frmPrinterSet> dialog;
        if (c.textListing) {
            dialog = Open<frmPrinterSet2>();
        } else {
            dialog = Open<frmPrinterSet>();
        }
        c.act(*dialog);
        c.shown(*dialog);
        dialog->OK->click();
        c.stored();
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_TRUE(port.messages.empty());
}

// A valid entry is padded as typed, not rewritten as a number: "  5 " has four characters and gets
// four blanks in front, keeping the one behind. Nine digits lose the first, so 123456789 becomes
// 23456789. Zero, negative, unreadable and far too large numbers become 1.
TEST(StartPageEntry, BadNumbersBecomeOneAndTheTextIsRightAlignedInEight)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", "       1"},  {"-3", "       1"},       {"abc", "       1"},      {"12", "      12"},
        {"123456789", "23456789"}, {"  5 ", "      5 "},  {"1E+300", "       1"}, {"", "       1"},
    };
    for (const auto& [typed, shown] : cases) EXPECT_EQ(ui::StartPageEntryText(typed), shown) << typed;
}

TEST_F(PrinterDialogTest, TheStartPageIsTakenWhenTheEntryIsLeftAndOnOk)
{
    core::PrintStartPage = 3;
    auto dialog = Open<frmPrinterSet2>();
    EXPECT_EQ(dialog->Text1->text().toStdString(), "       3");
    dialog->Text1->setText(QStringLiteral("abc"));
    // Called directly because the dialog is not shown and so gets no focus events.
    dialog->Text1_LostFocus();
    EXPECT_EQ(dialog->Text1->text().toStdString(), "       1");
    EXPECT_EQ(core::PrintStartPage, 1);
    // The entry is not left this time, so OK itself has to read the 12.
    dialog->Text1->setText(QStringLiteral("12"));
    dialog->Check1->setChecked(false);
    dialog->OK->click();
    EXPECT_EQ(core::PrintStartPage, 12);
    EXPECT_EQ(core::PrintPageNumbers, 0);
}

TEST_F(PrinterDialogTest, OkWritesEightQuotedLines)
{
    auto dialog = Open<frmPrinterSet2>();
    dialog->Combo1->setCurrentIndex(1);  // P1
    dialog->Combo2->setCurrentIndex(1);  // A3
    // Landscape first: in portrait the reduction frame is disabled and the click on 50 % would be
    // lost.
    dialog->Option1[1]->click();
    dialog->Option3[1]->click();
    dialog->Text1->setText(QStringLiteral("5"));
    dialog->OK->click();
    // Only the name is quoted, and each line ends in CR LF, the last one too. The 8 is A3, the two
    // 2s are landscape and the reduction, the 5 is the start page, and the 1s are settings left as
    // SetUp made them.
    EXPECT_EQ(ReadBytes(file), "\"P1\"\r\n8\r\n2\r\n1\r\n2\r\n1\r\n1\r\n5\r\n");
}

TEST_F(PrinterDialogTest, CancelKeepsThePickedPrinterForTheRunButNotInTheFile)
{
    core::LoadSavePrinterInf(1);
    // Taken before the dialog opens, so that a write by the pick or by CANCEL would show as a
    // difference.
    const std::string before = ReadBytes(file);
    auto dialog = Open<frmPrinterSet2>();
    dialog->Combo1->setCurrentIndex(2);
    dialog->CANCEL->click();
    // The pick went into the global at once and CANCEL does not take it back.
    EXPECT_EQ(core::PrinterName, "P3");
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(PrinterDialogTest, WithNoPrinterTheListHoldsOneEmptyEntry)
{
    // The registration holds a pointer to printers, so emptying it here is enough for the next
    // dialog to find none.
    printers.installed.clear();
    printers.current.reset();
    core::PrinterName.clear();
    core::PrintColorMode = 2;
    // Built without Open(), which would put its own colour query in place of the dialog's; with no
    // printer that one must leave both modes enabled.
    auto dialog = std::make_unique<frmPrinterSet2>();  // the installed printers are asked
    dialog->Form_Load();
    EXPECT_EQ(Items(dialog->Combo1), (std::vector<std::string>{""}));
    // The dialog says where printing goes instead.
    auto* note = dialog->findChild<QLabel*>(QStringLiteral("NoPrinterNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    // Looks for the one word only, so the rest of the note may be reworded.
    EXPECT_NE(note->text().indexOf(QStringLiteral("PDF")), -1);
    EXPECT_TRUE(dialog->Option2[0]->isEnabled());
    EXPECT_TRUE(dialog->Option2[1]->isEnabled());
    EXPECT_TRUE(dialog->Option2[1]->isChecked());
    dialog->OK->click();
    EXPECT_EQ(ReadBytes(file).substr(0, 4), "\"\"\r\n");
}

}  // namespace

namespace {

TEST_F(PrinterDialogTest, TheStartPageEntryIsTrimmedOnEntryAndEnterMovesOn)
{
    core::PrintStartPage = 12;
    auto dialog = Open<frmPrinterSet2>();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    // Still padded to eight: the text is trimmed when the entry gets the focus, not when the
    // dialog is shown.
    EXPECT_EQ(dialog->Text1->text().toStdString(), "      12");
    dialog->Text1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog->Text1->text().toStdString(), "12");
    dialog->Text1->setText(QStringLiteral("-3"));
    // Return moves the focus on, and leaving the entry is what turns the -3 into 1, both in the
    // text and in core::PrintStartPage, with no click on OK.
    QTest::keyClick(dialog->Text1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), dialog->Text1);
    EXPECT_EQ(dialog->Text1->text().toStdString(), "       1");
    EXPECT_EQ(core::PrintStartPage, 1);
    dialog->CANCEL->click();
}

}  // namespace

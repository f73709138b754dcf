// The printer settings file: defaults, short files, printers that are gone,
// no printer at all, the file's form and failed writes.
#include "core/printer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/interfaces.h"
#include "platform/error.h"
#include "store_env.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace printer_test {

using namespace korvel::core;
using namespace korvel::core::testsupport;
namespace fs = std::filesystem;

namespace {

// Stands in for the platform's printer list. Each query returns a copy of a public field, so a
// test changes what is installed simply by assigning to the fields, even after the list has been
// registered.
class FakePrinters : public PrinterList {
public:
    std::vector<std::string> InstalledPrinters() const override { return installed; }
    std::optional<CurrentPrinterInfo> CurrentPrinter() const override { return current; }
    std::vector<std::string> installed;
    std::optional<CurrentPrinterInfo> current;
};

// A snapshot of the printer variables in the order the settings file holds them. The defaulted
// comparison goes member by member, so one EXPECT_EQ checks the whole state.
struct Values {
    std::string name;
    int paper, orientation, colour, reduction, duplex, pageNumbers, startPage;
    bool operator==(const Values&) const = default;
};

// Fills the snapshot by position. Everything after the name is an int, so two swapped entries
// would still compile and would compare the wrong variables.
Values Current()
{
    return {PrinterName, PaperName, PrintOrientation, PrintColorMode, PrintReduction,
            PrintDuplex, PrintPageNumbers, PrintStartPage};
}

// GoogleTest finds this operator through the argument's namespace and uses it to print both sides
// of a failed comparison.
std::ostream& operator<<(std::ostream& out, const Values& v)
{
    return out << v.name << "," << v.paper << "," << v.orientation << "," << v.colour << "," << v.reduction << ","
               << v.duplex << "," << v.pageNumbers << "," << v.startPage;
}

// The printer variables and the printer list, put back afterwards.
struct Fixture {
    // The members are initialised before this body runs, so the list is already registered here.
    // The current printer's 8 and 2 are the paper and orientation expected wherever a file does
    // not supply them.
    Fixture()
    {
        printers.installed = {"Office A3", "Laser, 2nd floor"};
        printers.current = CurrentPrinterInfo{"Office A3", 8, 2};
    }
    ~Fixture()
    {
        PrinterName = saved.name;
        PaperName = saved.paper;
        // The snapshot widened this value to int. It came from the same variable, so narrowing it
        // again loses nothing.
        PrintOrientation = static_cast<std::int16_t>(saved.orientation);
        PrintColorMode = saved.colour;
        PrintReduction = saved.reduction;
        PrintDuplex = saved.duplex;
        PrintPageNumbers = saved.pageNumbers;
        PrintStartPage = saved.startPage;
    }
    fs::path File() const { return env.settings / "PrinterInf.Ini"; }

    // Members are built in this order and destroyed in reverse: the variables are captured first,
    // and the printer list exists before the guard takes its address and outlives it.
    Values saved = Current();
    StoreEnvironment env;
    FakePrinters printers;
    ScopedRegistration<PrinterList> guard{RegisterPrinterList, &printers};
};

}  // namespace

TEST(PrinterFile, ReadsWhatTheFileHoldsAndOneForWhatItLacks)
{
    struct Case {
        const char* name;
        std::string file;
        Values want;
    };
    // A file may stop after any value. With only a name, paper and orientation come from the
    // current printer (8, 2) and the rest become 1. In the damaged case reading ends at 99999999,
    // so paper 9 is kept, but the good 2 after it is not used.
    const std::vector<Case> cases = {
        {"eight values", "\"Laser, 2nd floor\"\r\n12\r\n1\r\n2\r\n2\r\n2\r\n0\r\n5\r\n",
         {"Laser, 2nd floor", 12, 1, 2, 2, 2, 0, 5}},
        {"four values", "\"Laser, 2nd floor\"\r\n9\r\n1\r\n2\r\n", {"Laser, 2nd floor", 9, 1, 2, 1, 1, 1, 1}},
        {"six values", "\"Laser, 2nd floor\"\r\n256\r\n2\r\n2\r\n2\r\n2\r\n",
         {"Laser, 2nd floor", 256, 2, 2, 2, 2, 1, 1}},
        {"values on one line", "\"Office A3\",9,1,1,2,1,1,3\r\n", {"Office A3", 9, 1, 1, 2, 1, 1, 3}},
        {"printer no longer installed", "\"Gone\"\r\n12\r\n1\r\n2\r\n2\r\n2\r\n0\r\n5\r\n",
         {"Office A3", 12, 1, 2, 2, 2, 0, 5}},
        {"only a name", "\"Laser, 2nd floor\"\r\n", {"Laser, 2nd floor", 8, 2, 1, 1, 1, 1, 1}},
        {"empty file", "", {"Office A3", 8, 2, 1, 1, 1, 1, 1}},
        {"a damaged number", "\"Office A3\"\r\n9\r\n99999999\r\n2\r\n", {"Office A3", 9, 2, 1, 1, 1, 1, 1}},
        {"not CP932", std::string("\"\x80\xA0\"\r\n9\r\n"), {"Office A3", 8, 2, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // No case holds or expects a 7, so a variable that loading leaves untouched shows up in
        // the comparison.
        PrintColorMode = PrintReduction = PrintDuplex = PrintPageNumbers = PrintStartPage = 7;
        WriteBytes(f.File(), c.file);
        LoadSavePrinterInf(0);
        EXPECT_EQ(Current(), c.want);
        // Loading must not rewrite the file, even when the printer it names was replaced in
        // memory.
        EXPECT_EQ(ReadBytes(f.File()), c.file);
    }
}

TEST(PrinterFile, MissingFileTakesTheCurrentPrinter)
{
    Fixture f;
    PrintColorMode = PrintReduction = PrintDuplex = PrintPageNumbers = PrintStartPage = 7;
    LoadSavePrinterInf(0);
    EXPECT_EQ(Current(), (Values{"Office A3", 8, 2, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(fs::exists(f.File()));
}

TEST(PrinterFile, NoPrinterInstalledIsANormalState)
{
    Fixture f;
    f.printers.installed.clear();
    f.printers.current.reset();
    LoadSavePrinterInf(0);
    // With no current printer to ask, paper falls back to 9 and orientation to 1.
    EXPECT_EQ(Current(), (Values{"", 9, 1, 1, 1, 1, 1, 1}));
    WriteBytes(f.File(), "\"Office A3\"\r\n12\r\n2\r\n2\r\n");
    LoadSavePrinterInf(0);
    // The name in the file is not installed and there is no printer to replace it, so it becomes
    // empty, while 12, 2 and 2 are still taken.
    EXPECT_EQ(Current(), (Values{"", 12, 2, 2, 1, 1, 1, 1}));
    LoadSavePrinterInf(1);
    EXPECT_EQ(ReadBytes(f.File()), "\"\"\r\n12\r\n2\r\n2\r\n1\r\n1\r\n1\r\n1\r\n");
}

TEST(PrinterFile, WritesOneQuotedValuePerLineAndReadsItBack)
{
    Fixture f;
    // The comma in the name proves the quoting: unquoted, it would be read back as two values.
    PrinterName = "Laser, 2nd floor";
    PaperName = 12;
    PrintOrientation = 2;
    PrintColorMode = 2;
    PrintReduction = 1;
    PrintDuplex = 2;
    PrintPageNumbers = 0;
    PrintStartPage = 11;
    LoadSavePrinterInf(1);
    EXPECT_EQ(ReadBytes(f.File()), "\"Laser, 2nd floor\"\r\n12\r\n2\r\n2\r\n1\r\n2\r\n0\r\n11\r\n");
    PrinterName.clear();
    PaperName = 0;
    LoadSavePrinterInf(0);
    EXPECT_EQ(Current(), (Values{"Laser, 2nd floor", 12, 2, 2, 1, 2, 0, 11}));
}

TEST(PrinterFile, WritingKeepsTheFileButChecksTheNameInMemory)
{
    Fixture f;
    PrinterName = "Gone";
    LoadSavePrinterInf(1);
    // Seven characters cover the quotes, the four letters and the CR. The file gets the name as it
    // was set; only the variable is replaced by the current printer.
    EXPECT_EQ(ReadBytes(f.File()).substr(0, 7), "\"Gone\"\r");
    EXPECT_EQ(PrinterName, "Office A3");
}

TEST(PrinterFile, AFailedWriteLeavesTheOldFile)
{
    Fixture f;
    const std::string old = "\"Office A3\"\r\n9\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n";
    WriteBytes(f.File(), old);
    PrinterName = "Laser, 2nd floor";
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(LoadSavePrinterInf(1), korvel::KorvelError);
    EXPECT_EQ(ReadBytes(f.File()), old);
}

TEST(PrinterFile, WithoutAPrinterListIsAProgrammingError)
{
    Fixture f;
    // Declared after the fixture, this registration is the one in force during the call and ends
    // before the fixture does.
    ScopedRegistration<PrinterList> none(RegisterPrinterList, nullptr);
    EXPECT_THROW(LoadSavePrinterInf(0), std::logic_error);
}

}  // namespace printer_test

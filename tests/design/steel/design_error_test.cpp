/*
 * Pins down, byte for byte, the error block that PrintDesignError appends to a listing file. Each
 * test works in a temporary folder, lets the function write there, and compares the raw bytes with
 * expected lines that Cp932Lines has encoded. A block opens and closes with a one-blank line and
 * Rule, so a change of spacing, encoding or line ends shows up here.
 */
#include <gtest/gtest.h>

#include "design/common/listing_file.h"
#include "platform/error.h"
#include "steel_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace design_error_test {

using namespace korvel::design;
using steeltest::Cp932Lines;

namespace {

const std::string Rule = " ##########################################################################";

TEST(PrintDesignError, WorkedExampleGivesSevenLinesInCp932WithCrLf) {
    ASSERT_EQ(Rule.size(), 75u);
    steeltest::TempFolder dir;
    const auto file = dir.path / "DSNS";
    korvel::design::PrintDesignError(file.string(), 12, "荷重ケース数が０以下です.", "NLoad = 0");
    const std::string bytes = steeltest::ReadBytes(file);
    // Hand-encoded CP932 of the member line's start: 部材番号 = 95 94 8D DE 94 D4 8D 86.
    EXPECT_NE(bytes.find("   \x95\x94\x8D\xDE\x94\xD4\x8D\x86 12 "), std::string::npos);
    EXPECT_EQ(bytes, Cp932Lines({" ", Rule, "   部材番号 12 の断面算定中にエラーが発生しました。",
                                 "   荷重ケース数が０以下です.", "   NLoad = 0", Rule, " "}));
}

TEST(PrintDesignError, DetailLineOnlyWhenItHoldsMoreThanHalfWidthBlanks) {
    struct Case {
        std::string detail;
        bool printed;
    };
    // The last detail is one full-width blank, which counts as content and is printed; three
    // half-width blanks count as empty and drop the line.
    for (const Case& c : {Case{"", false}, Case{"   ", false}, Case{"  x = 1 ", true}, Case{"　", true}}) {
        steeltest::TempFolder dir;
        const auto file = dir.path / "DSNRC";
        korvel::design::PrintDesignError(file.string(), 7, "M", c.detail);
        std::vector<std::string> lines{" ", Rule, "   部材番号 7 の断面算定中にエラーが発生しました。", "   M"};
        if (c.printed) lines.push_back("   " + c.detail);
        lines.push_back(Rule);
        lines.push_back(" ");
        EXPECT_EQ(steeltest::ReadBytes(file), Cp932Lines(lines)) << "detail [" << c.detail << "]";
    }
}

TEST(PrintDesignError, TwoBlocksFollowEachOtherAndLargeNumbersArePlain) {
    steeltest::TempFolder dir;
    const auto file = dir.path / "DSNS";
    // The line already in the file must survive, because blocks are appended. Between the two
    // blocks the closing and the opening blank line both stay, giving two in a row.
    steeltest::WriteBytes(file, "x\r\n");
    korvel::design::PrintDesignError(file.string(), 99999, "A", "");
    korvel::design::PrintDesignError(file.string(), -3, "B", "");
    EXPECT_EQ(steeltest::ReadBytes(file),
              "x\r\n" + Cp932Lines({" ", Rule, "   部材番号 99999 の断面算定中にエラーが発生しました。", "   A",
                                    Rule, " ", " ", Rule, "   部材番号 -3 の断面算定中にエラーが発生しました。",
                                    "   B", Rule, " "}));
}

TEST(PrintDesignError, MissingFolderRaisesFileErrorAndCreatesNothing) {
    steeltest::TempFolder dir;
    const auto file = dir.path / "missing" / "DSNS";
    try {
        korvel::design::PrintDesignError(file.string(), 1, "A", "");
        FAIL() << "no exception";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    // The error must not leave a half-made path behind, so the folder is looked for after the
    // throw.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "missing"));
}

}  // namespace

}  // namespace design_error_test

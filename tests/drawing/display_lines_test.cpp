// The display-option dialogs' lines without a window: list lookups, colour
// texts, font specs, field numbers, the display range's field text, and the
// lines each dialog's OK rebuilds from what it showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/paths.h"
#include "drawing/display_lines.h"
#include "drawing/display_rows.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/error.h"

namespace korvel::drawing {
namespace {

// The match is exact: a leading blank, lower case or additional text makes an entry unknown.
// Unknown texts and a kind without a list give position 0, the same result as a true match with
// the first entry.
TEST(DisplayLists, FindListIndexFindsExactEntriesAndFallsBackToTheFirst)
{
    const struct {
        const char* text;
        int kind;
        int position;
    } cases[] = {
        {"1dot", kPenWidthList, 0}, {"5dot", kPenWidthList, 4}, {"7dot", kPenWidthList, 0},
        {" 3dot", kPenWidthList, 0}, {"実線", kLineTypeList, 0}, {"二点鎖線", kLineTypeList, 4},
        {"波線", kLineTypeList, 0}, {"", kLineTypeList, 0}, {"OFF", kOnOffList, 1},
        {"ON,x", kOnOffList, 0}, {"off", kOnOffList, 0}, {"OFF", 4, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FindListIndex(c.text, c.kind), c.position) << c.text << " kind " << c.kind;
    // A position past the end of the list also falls back to the first entry, so the result can be
    // written to a line without a further check.
    EXPECT_EQ(ListEntry(kPenWidthList, 9), "1dot");
    EXPECT_EQ(ListEntry(kLineTypeList, 3), "一点鎖線");
}

// Red is in the lowest byte and blue in the highest of the three. Leading zeros are lost on
// writing, so "&H00FF00" comes back as "&HFF00": the same colour but a different text, which the
// line tests below have to allow for.
TEST(DisplayLists, ColourTextsDropLeadingZerosAndReadBackAsUnsignedHex)
{
    EXPECT_EQ(ColorText(0xFF), "&HFF");          // red
    EXPECT_EQ(ColorText(0xFF0000), "&HFF0000");  // blue
    EXPECT_EQ(ColorText(0), "&H0");              // black
    EXPECT_EQ(ColorText(0xFF00), "&HFF00");      // green
    EXPECT_EQ(SwatchColour("&HFF00"), 0xFF00);
    EXPECT_EQ(SwatchColour("&H00FFFF"), 0xFFFF);
    EXPECT_EQ(SwatchColour(" &hff0000 "), 0xFF0000);
    // The cast compares the 32 bits without regard to sign.
    EXPECT_EQ(static_cast<std::uint32_t>(SwatchColour("&HFFFFFFFF")), 0xFFFFFFFFu);
    // Black stands for whatever cannot be read: no digits, no prefix, a digit that is not
    // hexadecimal, or nine digits, one more than 32 bits hold.
    for (const char* bad : {"", "&H", "FF", "&HXYZ", "&H123456789", "255"}) EXPECT_EQ(SwatchColour(bad), 0) << bad;
}

// The text is read as a number, and any readable value other than zero checks the box. Text that
// is no number, or one too large for a double, leaves it clear.
TEST(DisplayLists, FlagTextChecksTheBoxUnlessItIsZero)
{
    EXPECT_FALSE(FlagChecked("0"));
    EXPECT_FALSE(FlagChecked(""));
    EXPECT_FALSE(FlagChecked("x"));
    EXPECT_TRUE(FlagChecked("1"));
    EXPECT_TRUE(FlagChecked(" 2"));
    EXPECT_FALSE(FlagChecked("1E999"));
}

// A spec is the face, the size in brackets and a style digit: 1 bold, 2 italic, 3 both, anything
// else plain. A size that is zero or out of range becomes 8. Sizes are rounded to whole points,
// with halves going to the even neighbour, so 10.5 gives 10 and 11.5 gives 12.
TEST(DisplayFonts, FontSpecPresetsFaceSizeAndStyle)
{
    const struct {
        const char* spec;
        const char* face;
        double size;
        bool bold, italic;
    } cases[] = {
        {"ＭＳ ゴシック(8pt)", "ＭＳ ゴシック", 8, false, false},
        {"Arial(10.5pt)3", "Arial", 10, true, true},  // a half rounds to even
        {"Arial(11.5pt)2", "Arial", 12, false, true},
        {"ＭＳ 明朝(9pt)1", "ＭＳ 明朝", 9, true, false},
        {"Face(12pt)5", "Face", 12, false, false},
        {"Courier", "Courier", 8, false, false},     // no brackets: the whole text at 8 pt
        {"Courier(10pt", "Courier(10pt", 8, false, false},
        {"Face(0pt)", "Face", 8, false, false},
        {"Face(1E999pt)", "Face", 8, false, false},
        {"", "", 8, false, false},
    };
    for (const auto& c : cases) {
        const FontChoice f = SelectFontSpec(c.spec);
        EXPECT_EQ(f.face, c.face) << c.spec;
        EXPECT_EQ(f.size, c.size) << c.spec;
        EXPECT_EQ(f.bold, c.bold) << c.spec;
        EXPECT_EQ(f.italic, c.italic) << c.spec;
    }
}

// Writing keeps a half point that SelectFontSpec would round. Commas and quotes in a face name
// become blanks, because the spec is stored as one field of a comma-separated line.
TEST(DisplayFonts, ChosenFontIsWrittenWithSizeAndStyleDigit)
{
    EXPECT_EQ(FontSpecText({"ＭＳ 明朝", 10.5, true, false}), "ＭＳ 明朝(10.5pt)1");
    EXPECT_EQ(FontSpecText({"ＭＳ ゴシック", 8, false, false}), "ＭＳ ゴシック(8pt)0");
    EXPECT_EQ(FontSpecText({"Arial", 9, true, true}), "Arial(9pt)3");
    EXPECT_EQ(FontSpecText({"Arial", 12, false, true}), "Arial(12pt)2");
    EXPECT_EQ(FontSpecText({"A,B\"C", 9, false, false}), "A B C(9pt)0");
}

// Blanks are dropped even between digits, so " 1 2.5 " reads as 12.5, and reading stops at the
// first character that does not fit. Octal 17 is 8 + 7 = 15. Overflow throws, except in
// FieldNumberOrZero, which gives 0.
TEST(DisplayFields, FieldNumbersIgnoreBlanksAndReadHexAndOctal)
{
    EXPECT_EQ(FieldNumber("12abc"), 12);
    EXPECT_EQ(FieldNumber(""), 0);
    EXPECT_EQ(FieldNumber("-3"), -3);
    EXPECT_EQ(FieldNumber(" 1 2.5 "), 12.5);
    EXPECT_EQ(FieldNumber("&HFF"), 255);
    EXPECT_EQ(FieldNumber("&o17"), 15);
    EXPECT_EQ(FieldNumber("&H"), 0);
    EXPECT_EQ(FieldNumber("abc"), 0);
    EXPECT_THROW(FieldNumber("1E999"), KorvelError);
    EXPECT_EQ(FieldNumberOrZero("1E999"), 0);
}

// A number whose plain text fits eight characters is shown right-aligned; a longer one changes to
// an exponent form with three significant digits. The negative exponent form takes nine
// characters.
TEST(DisplayRange, FieldTextAfterLeavingTheField)
{
    const struct {
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {
        {"0.25", "    0.25", 0.25},
        {"-.5", "    -0.5", -0.5},
        {"1234.5", "  1234.5", 1234.5},
        {"12.3456789", "1.23e+01", 12.3},
        {"123456.789", "1.23e+05", 123000},
        {"abc", "       0", 0},
        {"-0.1234567", "-1.23e-01", -0.123},
        {"1E+10", "1.00e+10", 1e10},
        {"12.5", "    12.5", 12.5},
        {"&H10", "      16", 16},
    };
    for (const auto& c : cases) {
        const std::string shown = FormatRangeValue(FieldNumber(c.typed));
        EXPECT_EQ(shown, c.shown) << c.typed;
        // The stored bound is read from the text shown, not from the one typed, so the rounding is
        // kept: 12.3456789 shows as "1.23e+01" and is stored as 12.3.
        EXPECT_DOUBLE_EQ(RangeBoundOf(shown, false), c.stored) << c.typed;
    }
}

// The second argument tells the upper bound from the lower. Blank text or a number too large for
// single precision becomes "no limit" on that side whatever its own sign, so "1E300" as a lower
// bound gives -kSingleMax.
TEST(DisplayRange, BlankFieldsAreNoLimitAndNoLimitsOpenBlank)
{
    EXPECT_TRUE(IsBlankField(""));
    EXPECT_TRUE(IsBlankField("   "));
    EXPECT_FALSE(IsBlankField(" 0 "));
    EXPECT_EQ(RangeBoundOf("  ", false), -kSingleMax);
    EXPECT_EQ(RangeBoundOf("", true), kSingleMax);
    EXPECT_EQ(RangeBoundOf("1E39", true), kSingleMax);
    EXPECT_EQ(RangeBoundOf("-1E39", false), -kSingleMax);
    EXPECT_EQ(RangeBoundOf("1E300", false), -kSingleMax);
    EXPECT_EQ(RangeBoundOf("3.4E38", true), 3.4e38);
    EXPECT_EQ(RangeBoundText(-kSingleMax), "");
    // A value that differs from the single-precision maximum only by rounding still counts as no
    // limit, while -3.4E+38 is far enough from it to be shown.
    EXPECT_EQ(RangeBoundText(3.402823e38), "");
    EXPECT_EQ(RangeBoundText(123456.789), "123456.789");
    EXPECT_EQ(RangeBoundText(0.5), "0.5");
    EXPECT_EQ(RangeBoundText(-3.4e38), "-3.4E+38");
}

// Display lines and diagram sizes are globals that the tests change, so each test starts from all
// three sets of defaults, with a settings folder of its own.
struct DisplayRows : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("korvel_display_rows_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        core::SettingsFolder = dir.string() + "/";
        SetModelDisplayDefaults();
        SetDesignDisplayDefaults();
        SetResultDisplayDefaults();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(DisplayRows, BlankRangeFieldsComeBackBlankAfterTheFile)
{
    DisplayInMemory.RangeMin = {RangeBoundOf("", false), RangeBoundOf("  ", false)};
    DisplayInMemory.RangeMax = {RangeBoundOf(" ", true), RangeBoundOf("10", true)};
    WriteModelDisplaySettings();
    // The zeros would show as "0" if reading the file did not bring the minimum bounds back.
    DisplayInMemory.RangeMin = {0, 0};
    ReadModelDisplaySettings();
    EXPECT_EQ(RangeBoundText(DisplayInMemory.RangeMin[0]), "");
    EXPECT_EQ(RangeBoundText(DisplayInMemory.RangeMin[1]), "");
    EXPECT_EQ(RangeBoundText(DisplayInMemory.RangeMax[0]), "");
    EXPECT_EQ(RangeBoundText(DisplayInMemory.RangeMax[1]), "10");
}

TEST_F(DisplayRows, ModelLinesComeBackFromUnchangedControls)
{
    DisplayInMemory.Model[5] = "節点荷重,3dot,鎖線,&H00FF00,OFF";
    DisplayInMemory.Model[7] = "節点荷重,Arial(9pt)1,,OFF";
    const auto before = DisplayInMemory.Model;
    StoreModelDisplayLines(ShowModelDisplayLines(false), false);
    EXPECT_EQ(DisplayInMemory.Model[1], "節点番号,ＭＳ ゴシック(8pt),&H0,ON");
    EXPECT_EQ(DisplayInMemory.Model[2], "要素番号,ＭＳ ゴシック(8pt),,ON,0");
    EXPECT_EQ(DisplayInMemory.Model[3], "節点,1dot,,&H0,ON");
    EXPECT_EQ(DisplayInMemory.Model[4], "要素,1dot,実線,&HFF,ON");
    EXPECT_EQ(DisplayInMemory.Model[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");
    for (int i = 5; i <= 7; ++i) EXPECT_EQ(DisplayInMemory.Model[i], before[i]) << i;
}

TEST_F(DisplayRows, ModelLoadLayoutWritesLoadLinesSolidThinAndOn)
{
    DisplayInMemory.Model[5] = "節点荷重,3dot,鎖線,&H00FF00,OFF";
    // This line has an unknown width and line type and no ON or OFF field. It still comes back
    // complete, because those three fields are written as fixed texts.
    DisplayInMemory.Model[6] = "要素荷重,7dot,波線,&HFF0000";
    DisplayInMemory.Model[7] = "節点荷重,Arial(9pt)1,,OFF";
    const ModelOptionControls c = ShowModelDisplayLines(true);
    EXPECT_EQ(c.Label1[2], "節点荷重");
    EXPECT_EQ(c.Label1[3], "要素荷重");
    EXPECT_EQ(c.Picture2[2], 0xFF00);
    EXPECT_EQ(c.Label2[3], "Arial(9pt)1");
    // Position 1 is OFF. The font line keeps this choice when stored, unlike the two load lines,
    // which are set to ON.
    EXPECT_EQ(c.ComboONOFF[5], 1);
    StoreModelDisplayLines(c, true);
    EXPECT_EQ(DisplayInMemory.Model[5], "節点荷重,1dot,実線,&HFF00,ON");
    EXPECT_EQ(DisplayInMemory.Model[6], "要素荷重,1dot,実線,&HFF0000,ON");
    EXPECT_EQ(DisplayInMemory.Model[7], "節点荷重,Arial(9pt)1,,OFF");
}

TEST_F(DisplayRows, UnknownListTextsShowTheFirstEntries)
{
    DisplayInMemory.Model[4] = "要素,7dot,波線,&HFF,ON,x";
    DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,OFF";
    DisplayInMemory.Model[8] = "別名,ＭＳ ゴシック(8pt),,OFF,2";
    const ModelOptionControls c = ShowModelDisplayLines(false);
    EXPECT_EQ(c.ComboDOT[1], 0);
    EXPECT_EQ(c.ComboSEN0, 0);
    EXPECT_EQ(c.ComboONOFF[3], 0);
    EXPECT_FALSE(c.CheckMaru);  // a missing flag reads as 0
    EXPECT_TRUE(c.CheckDanmenNo);
    EXPECT_EQ(c.Label5_2, "別名");
    StoreModelDisplayLines(c, false);
    EXPECT_EQ(DisplayInMemory.Model[4], "要素,1dot,実線,&HFF,ON");
    // The dialog shows the label found in the line but stores its own fixed one. The flag 2 only
    // says that the box was checked, so it comes back as 1.
    EXPECT_EQ(DisplayInMemory.Model[8], "断面番号,ＭＳ ゴシック(8pt),,OFF,1");
}

TEST_F(DisplayRows, ResultLinesLoseColourZerosTakeTheirLabelsAndDiagramsStayOn)
{
    DisplayInMemory.Result[4] = "別,2dot,点線,&H000000,OFF";
    DisplayInMemory.Result[5] = "x,1dot,実線,&H00FF00,OFF";
    DisplayInMemory.Result[7] = "y,3dot,鎖線,&HFF0000,OFF";
    DisplayInMemory.Result[9] = "z,1dot,実線,&H00FF00,OFF";
    StoreResultDisplayLines(ShowResultDisplayLines());
    // The empty entry 0 makes the index equal to the line number.
    const std::string expected[] = {
        "",
        "節点番号,ＭＳ ゴシック(8pt),&H0,OFF",
        "要素番号,ＭＳ ゴシック(8pt),,OFF,0",
        "節点,1dot,,&H0,ON",
        "要素,2dot,点線,&H0,OFF",
        "変位,1dot,実線,&HFF00,ON",
        "軸力,ＭＳ ゴシック(8pt),&HFF00,ON",
        "せん断力,3dot,鎖線,&HFF0000,ON",
        "せん断力量,ＭＳ ゴシック(8pt),&HFF0000,ON",
        "ﾓｰﾒﾝﾄ,1dot,実線,&HFF00,ON",
        "ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,ON",
        "断面番号,ＭＳ ゴシック(8pt),,OFF,0",
    };
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(DisplayInMemory.Result[i], expected[i]) << i;
}

// Fields 0, 1 and 2 are the displacement, shear and moment sizes, 3 to 5 the decimals for axial
// force, shear and moment, and 6 the axial size. The axial size stands apart from the other sizes,
// so an index must not be taken from the order of the result lines.
TEST_F(DisplayRows, ResultFieldsShowAndStoreTheirNumbers)
{
    ResultOptionControls c = ShowResultDisplayLines();
    EXPECT_EQ(c.Text1[0], "5");
    EXPECT_EQ(c.Text1[3], "         1");
    EXPECT_EQ(c.PictureColor[9], 0xFF0000);
    EXPECT_EQ(c.PictureColor[10], 0xFF);
    c.Text1[0] = "12";
    c.Text1[1] = " 1189 ";
    c.Text1[2] = "0.25";
    c.Text1[3] = "   3";
    c.Text1[6] = "0.5";
    c.Check1 = false;
    StoreResultDisplayLines(c);
    EXPECT_EQ(DispDiagramMaxMm, 12);
    EXPECT_EQ(ShearDiagramMaxMm, 1189);
    // 0.25 and 0.5 are exact in binary, so an exact comparison with the float is sound.
    EXPECT_EQ(MomentDiagramMaxMm, 0.25f);
    EXPECT_EQ(AxialDecimals, 3);
    EXPECT_EQ(AxialDiagramMaxMm, 0.5f);
    EXPECT_FALSE(ScaleOverAllLoadCases);
    EXPECT_EQ(ShowResultDisplayLines().Text1[6], "0.5");
}

// The fields are checked before any is stored. The cleared checkbox shows this:
// ScaleOverAllLoadCases stays true after both refusals. "1E10" is far too many decimals, and
// "1E39" does not fit a float.
TEST_F(DisplayRows, ResultFieldOutOfRangeStoresNothing)
{
    ResultOptionControls c = ShowResultDisplayLines();
    c.Check1 = false;
    c.Text1[4] = "1E10";
    EXPECT_THROW(StoreResultDisplayLines(c), KorvelError);
    // The first bad field is put right, so the second refusal can come only from field 0.
    c.Text1[4] = "1";
    c.Text1[0] = "1E39";
    EXPECT_THROW(StoreResultDisplayLines(c), KorvelError);
    EXPECT_TRUE(ScaleOverAllLoadCases);
    EXPECT_EQ(DispDiagramMaxMm, 5);
}

// Sizes must be above 0 and at most 1189, decimals whole numbers from 0 to 15. The text must be a
// complete decimal number: blank, "12abc" and "&H10" are refused here, although FieldNumber reads
// a value from each.
TEST_F(DisplayRows, ResultFieldsTakeOnlyWhatTheSettingsFileReadsBack)
{
    const struct {
        int index;
        const char* text;
        const char* refusal;  // the start of the message; empty when taken
    } cases[] = {
        {0, "-5", "変位最大値の入力が正しくありません"},
        {0, "0", "変位最大値の入力が正しくありません"},
        {1, "", "せん断力最大値の入力が正しくありません"},
        {2, "12abc", "モーメント最大値の入力が正しくありません"},
        {6, "1e999", "軸力最大値の入力が正しくありません"},
        {6, "1189.5", "軸力最大値の入力が正しくありません"},
        {0, "&H10", "変位最大値の入力が正しくありません"},
        {3, "16", "軸力結果の表示桁数の入力が正しくありません"},
        {4, "-1", "せん断力結果の表示桁数の入力が正しくありません"},
        {5, "NaN", "モーメント結果の表示桁数の入力が正しくありません"},
        {0, " 1189 ", ""},
        {1, "0.001", ""},
        {6, "1E3", ""},
        {3, "15", ""},
        {4, "0", ""},
        {5, "         2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string refusal = ResultFieldRefusal(c.index, c.text);
        EXPECT_EQ(refusal.substr(0, std::string(c.refusal).size()), c.refusal);
        // The prefix comparison above holds for any message when the expected one is empty, so
        // this line is what proves that an accepted text gives no message.
        EXPECT_EQ(refusal.empty(), std::string(c.refusal).empty());
        // An accepted case changes the stored values, so the defaults are set again before the
        // next one.
        SetResultDisplayDefaults();
        ResultOptionControls controls = ShowResultDisplayLines();
        controls.Text1[static_cast<std::size_t>(c.index)] = c.text;
        controls.Check1 = false;
        if (refusal.empty()) {
            EXPECT_NO_THROW(StoreResultDisplayLines(controls));
            EXPECT_FALSE(ScaleOverAllLoadCases);
        } else {
            EXPECT_THROW(StoreResultDisplayLines(controls), KorvelError);
            EXPECT_TRUE(ScaleOverAllLoadCases);  // nothing stored
        }
        EXPECT_TRUE(IsDiagramSizeMm(DispDiagramMaxMm) && IsDiagramSizeMm(AxialDiagramMaxMm));
        EXPECT_TRUE(IsDiagramDecimals(AxialDecimals) && IsDiagramDecimals(MomentDecimals));
    }
}

// The ten-character limit applies when the user leaves a field, even if the number itself is
// valid, as 1.0000000001 and 00000000003 are. ResultFieldRefusal, which is used on storing, does
// not check the length.
TEST_F(DisplayRows, AResultFieldLeftWithMoreThanTenCharactersIsRefused)
{
    EXPECT_EQ(LeftResultFieldRefusal(0, "1.00000001"), "");  // ten characters
    EXPECT_EQ(LeftResultFieldRefusal(0, "1.0000000001").rfind("変位最大値の入力が正しくありません", 0), 0u);
    EXPECT_EQ(LeftResultFieldRefusal(3, "00000000003").rfind("軸力結果の表示桁数の入力が正しくありません", 0), 0u);
    EXPECT_EQ(LeftResultFieldRefusal(3, "  -1  ").rfind("軸力結果の表示桁数の入力が正しくありません", 0), 0u);
    // A stored size shown longer than ten characters is stored as it is.
    DispDiagramMaxMm = 1.2345678e-4f;
    ResultOptionControls c = ShowResultDisplayLines();
    // The rest of the test means something only if the shown text really is too long, so it stops
    // here otherwise.
    ASSERT_GT(c.Text1[0].size(), 10u);
    EXPECT_EQ(ResultFieldRefusal(0, c.Text1[0]), "");
    StoreResultDisplayLines(c);
    EXPECT_FLOAT_EQ(DispDiagramMaxMm, 1.2345678e-4f);
}

// Blanks around the text are removed, then it is right-aligned in ten characters or cut from the
// left. Characters are counted, not bytes: of eleven kana, three bytes each in UTF-8, just the
// first is lost.
TEST_F(DisplayRows, ResultFieldKeepsItsLastTenCharacters)
{
    EXPECT_EQ(ResultFieldText("12345678901"), "2345678901");
    EXPECT_EQ(ResultFieldText("  7  "), "         7");
    EXPECT_EQ(ResultFieldText("あいうえおかきくけこさ"), "いうえおかきくけこさ");
}

TEST_F(DisplayRows, DesignDefaultsShowTheBandsAndComeBackInTheDialogsForm)
{
    DisplayInMemory.Design[4] = "kept";
    const DesignOptionControls c = ShowDesignDisplayLines();
    const char* lower[] = {"  1.00", "  0.90", "  0.50", "  0.30", "  0.00", "  0.00"};
    const char* upper[] = {"", "  1.00", "  0.90", "  0.50", "  0.30", ""};
    const Colour colours[] = {0xFF, 0xFFFF, 0xFF00, 0xFF0000, 0, 0};
    // Band i belongs to line i + 5 and to Picture2[i + 1]. From the second to the fifth band the
    // upper limit equals the lower limit of the band before; the first and last have none.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.Text1[i], lower[i]) << i;
        EXPECT_EQ(c.Text2[i], upper[i]) << i;
        EXPECT_EQ(c.Picture2[i + 1], colours[i]) << i;
    }
    EXPECT_EQ(c.ComboONOFF[0], 0);
    EXPECT_EQ(c.ComboONOFF[1], 0);
    EXPECT_EQ(c.ComboONOFF[3], 1);
    EXPECT_FALSE(c.CheckMaru);
    EXPECT_FALSE(c.CheckDanmenNo);
    StoreDesignDisplayLines(c);
    // A missing upper limit is stored as a single blank between the commas, which keeps the later
    // fields in their places.
    EXPECT_EQ(DisplayInMemory.Design[5], "  1.00, ,1dot,実線,&HFF,ON");
    EXPECT_EQ(DisplayInMemory.Design[6], "  0.90,  1.00,1dot,実線,&HFFFF,ON");
    EXPECT_EQ(DisplayInMemory.Design[10], "  0.00, ,1dot,実線,&H0,ON");
    EXPECT_EQ(DisplayInMemory.Design[4], "kept");
    EXPECT_EQ(DisplayInMemory.Design[11], "断面番号,ＭＳ ゴシック(8pt),,OFF,0");
    EXPECT_EQ(DisplayInMemory.Design[3], "節点,1dot,,&H0,ON");
}

// This function only formats: text that is no number becomes 0.00 and a negative value passes.
// Refusing such input is left to BandLimitRefusal.
TEST_F(DisplayRows, BandLimitTextHasTwoDecimalsInSixCharacters)
{
    EXPECT_EQ(BandLimitText("abc"), "  0.00");
    EXPECT_EQ(BandLimitText("0.85"), "  0.85");
    EXPECT_EQ(BandLimitText(" 1 "), "  1.00");
    EXPECT_EQ(BandLimitText("-0.5"), " -0.50");
    EXPECT_THROW(BandLimitText("1E999"), KorvelError);
}

// The limit is judged after rounding to two decimals. 999.994 becomes 999.99 and fits six
// characters, while 999.995 would become 1000.00 and need seven.
TEST_F(DisplayRows, BandLimitsAreCompleteNumbersTheirFieldHolds)
{
    for (const char* taken : {"0", "0.85", " 1 ", "999.99", "999.994", "1E2", "  0.90"}) {
        EXPECT_EQ(BandLimitRefusal(taken), "") << taken;
    }
    for (const char* refused : {"abc", "", "-0.5", "1000", "999.995", "1E999", "0.9x", "&H1", "NaN"}) {
        EXPECT_EQ(BandLimitRefusal(refused),
                  "断面算定比の境界値の入力が正しくありません。\n0 から 999.99 までの数値を入力してください。")
            << refused;
    }
    DesignOptionControls c = ShowDesignDisplayLines();
    c.Text1[2] = "-0.5";
    EXPECT_THROW(StoreDesignDisplayLines(c), KorvelError);
    // The line still has its default spelling, without padding and with the colour's zeros. Any
    // store would have rewritten both, so nothing was written.
    EXPECT_EQ(DisplayInMemory.Design[7], "0.5,0.9,1dot,実線,&H00FF00,ON");
    c.Text1[2] = "  0.55";
    c.Text2[3] = "  0.55";
    StoreDesignDisplayLines(c);
    EXPECT_EQ(DisplayInMemory.Design[7], "  0.55,  0.90,1dot,実線,&HFF00,ON");
    EXPECT_EQ(DisplayInMemory.Design[8], "  0.30,  0.55,1dot,実線,&HFF0000,ON");
}

}  // namespace
}  // namespace korvel::drawing

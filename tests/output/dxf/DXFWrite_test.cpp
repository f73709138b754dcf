// The DXF writer read back group by group: the hand-typed golden drawing,
// the worked extents and rotated-text examples, the colour index table.
#include "output/dxf/DXFWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/error.h"
#include "platform/textfile.h"
#include "support/dxf_audit.h"
#include "support/file_bytes.h"

using namespace korvel::dxf;
namespace fs = std::filesystem;

namespace {

// A scratch directory that lives as long as the object. Its name holds only the process id, so two
// at once in one process would share a path, and the second would wipe the first one's files.
struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("korvel_dxf_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void WriteScratch(const fs::path& p, const std::vector<std::string>& records)
{
    korvel::textfile::WriteLines(p, records);
}

using korvel::testsupport::ReadBytes;

std::vector<ScratchRecord> Records(const std::vector<std::string>& lines)
{
    std::vector<ScratchRecord> r;
    for (const auto& l : lines) r.push_back(ReadScratchRecord(l));
    return r;
}

// The value of the n-th group with the code (1-based), from a list of lines.
std::string GroupValue(const std::vector<std::string>& lines, const std::string& code, int n = 1)
{
    // Codes sit at even positions and values at odd ones, so stepping by two never takes a value
    // for a code. The count drops only on a match. Codes are compared with their padding, so X is
    // " 10" and not "10".
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == code && --n == 0) return lines[i + 1];
    return "<missing>";
}

// The golden drawing: a title text holding ",", a red and a yellow line, a
// blue text at 90 degrees and a circle (which widens the extents only).
const std::vector<std::string> kGoldenScratch = {
    "TEXT, MODEL_TXT,  1000 ,  500 , 構造,A,  200 ,  800 ,  0 ",
    "LINE, MODEL,  1000 ,  2000 ,  9000 ,  2000 ,  255 ",
    "LINE, MODEL,  1000 ,  1000 ,  1000 ,  2000 ,  65535 ",
    "TEXTR, MODEL_TXT,  5000 ,  1500 , Ｍ図,  100 ,  300 ,  90 ,  16711680 ",
    "CIRCLE, MODEL,  9000 ,  2000 ,  100 ,  0 ",
};

// Extents X 1000..9100, Y 500..2100; margin 810; top Y 2910.
const std::vector<std::string> kGoldenDxf = {
    "  0", "SECTION", "  2", "HEADER",
    "  9", "$ACADVER", "  1", "AC1009",
    "  9", "$DWGCODEPAGE", "  3", "ANSI_932",
    "  9", "$EXTMIN", " 10", "190", " 20", "0", " 30", "0",
    "  9", "$EXTMAX", " 10", "9910", " 20", "3220", " 30", "0",
    "  9", "$LIMMIN", " 10", "190", " 20", "0",
    "  9", "$LIMMAX", " 10", "9910", " 20", "3220",
    "  9", "$MENU", "  1", "acad",
    "  0", "ENDSEC",
    "  0", "SECTION", "  2", "TABLES",
    "  0", "TABLE", "  2", "LTYPE", " 70", "     5",
    "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "     0", "  3", "実線", " 72", "    65", " 73", "     0", " 40", "0",
    "  0", "LTYPE", "  2", "HIDDEN", " 70", "     0", "  3", "_______________________", " 72", "    65",
    " 73", "     2", " 40", "0.375", " 49", "0.25", " 49", "-0.125",
    "  0", "LTYPE", "  2", "CENTER", " 70", "     0", "  3", "_________", " 72", "    65",
    " 73", "     4", " 40", "2", " 49", "1.25", " 49", "-0.25", " 49", "0.25", " 49", "-0.25",
    "  0", "LTYPE", "  2", "CENTER2", " 70", "     0", "  3", "___________________________________", " 72", "    65",
    " 73", "     4", " 40", "2.3", " 49", "2", " 49", "-0.1", " 49", "0.1", " 49", "-0.1",
    "  0", "LTYPE", "  2", "PHANTOM2", " 70", "     0", "  3", "______________________________________", " 72",
    "    65", " 73", "     6", " 40", "2.5", " 49", "2", " 49", "-0.1", " 49", "0.1", " 49", "-0.1", " 49", "0.1",
    " 49", "-0.1",
    "  0", "ENDTAB",
    "  0", "TABLE", "  2", "LAYER", " 70", "     2",
    "  0", "LAYER", "  2", "MODEL_TXT", " 70", "     0", " 62", "     7", "  6", "CONTINUOUS",
    "  0", "LAYER", "  2", "MODEL", " 70", "     0", " 62", "     7", "  6", "CONTINUOUS",
    "  0", "ENDTAB",
    "  0", "TABLE", "  2", "STYLE", " 70", "     3",
    "  0", "STYLE", "  2", "STANDARD", " 70", "     0", " 40", "0.0", " 41", "1.0", " 50", "0.0", " 71", "     0",
    " 42", "2.5", "  3", "TXT", "  4", "",
    "  0", "STYLE", "  2", "STYLE1", " 70", "     0", " 40", "300", " 41", "1.0", " 50", "0.0", " 71", "     0",
    " 42", "300", "  3", "TXT", "  4", "BIGFONT",
    "  0", "STYLE", "  2", "STYLE2", " 70", "     0", " 40", "300", " 41", "1.0", " 50", "0.0", " 71", "     0",
    " 42", "300", "  3", "Arial", "  4", "ＭＳ Ｐゴシック",
    "  0", "ENDTAB",
    "  0", "ENDSEC",
    "  0", "SECTION", "  2", "ENTITIES",
    "  0", "TEXT", "  8", "MODEL_TXT", " 62", "7", " 10", "1000", " 20", "2410", " 30", "0", " 40", "200",
    "  1", "構造,A", "  7", "STYLE2", " 72", "2", " 11", "1800", " 21", "2410", " 31", "0", " 73", "3",
    "  0", "LINE", "  8", "MODEL", " 62", "1", " 10", "1000", " 20", "910", " 30", "0", " 11", "9000", " 21", "910",
    " 31", "0",
    "  0", "LINE", "  8", "MODEL", " 62", "2", " 10", "1000", " 20", "1910", " 30", "0", " 11", "1000", " 21", "910",
    " 31", "0",
    "  0", "TEXT", "  8", "MODEL_TXT", " 62", "5", " 10", "5000", " 20", "1410", " 30", "0", " 40", "100",
    "  1", "Ｍ図", " 50", "90", "  7", "STYLE2", " 72", "2", " 11", "5000.00039803847", " 21", "1709.99999999974",
    " 31", "0", " 73", "3",
    "  0", "ENDSEC",
    "  0", "EOF",
};

}  // namespace

// Checks the file twice: as decoded lines, where a wrong group is easy to find, and as raw bytes,
// which also fixes the encoding and the line ends.
TEST(DxfWriter, GoldenDrawingIsWrittenGroupByGroupInCp932WithCrLfAndTheScratchFileGoes)
{
    Folder f;
    const fs::path scratch = f.path / "1.tmp";
    const fs::path dxf = f.path / "1.dxf";
    WriteScratch(scratch, kGoldenScratch);
    WriteDxfFile(scratch, dxf);
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(korvel::textfile::ReadLines(dxf), kGoldenDxf);

    std::string expected;
    // Each line gets its CR LF, the last one too, so the file must end with a line break after
    // EOF.
    for (const auto& l : kGoldenDxf) expected += korvel::textfile::Utf8ToCp932(l) + "\r\n";
    const std::string bytes = ReadBytes(dxf);
    EXPECT_EQ(bytes, expected);
    // "構造,A" in CP932, on its own value line.
    EXPECT_NE(bytes.find("  1\r\n\x8D\x5C\x91\xA2,A\r\n"), std::string::npos);
    // The DXF must be the only file left in the folder, so neither the scratch file nor any helper
    // file may remain.
    for (const auto& e : fs::directory_iterator(f.path)) EXPECT_EQ(e.path().filename(), "1.dxf");
}

TEST(DxfWriter, GoldenDrawingReadsCleanInEzdxfWithEveryEntityAsWritten)
{
    const std::string unavailable = korvel::testsupport::DxfAuditUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "ezdxf check skipped: " << unavailable;
    Folder f;
    WriteScratch(f.path / "1.tmp", kGoldenScratch);
    WriteDxfFile(f.path / "1.tmp", f.path / "1.dxf");
    const auto audit = korvel::testsupport::RunDxfAudit({f.path / "1.dxf"});
    // Stops here on a failed audit, because the entity list is only worth comparing once the file
    // has loaded.
    ASSERT_EQ(audit.status, 0) << audit.findings;
    // Type, layer, colour index, insertion or start and end (Y upwards),
    // rotation and text with its Japanese and its comma.
    const std::vector<std::vector<std::string>> expected = {
        {"TEXT", "MODEL_TXT", "7", "1000.0", "2410.0", "0.0", "構造,A"},
        {"LINE", "MODEL", "1", "1000.0", "910.0", "9000.0", "910.0"},
        {"LINE", "MODEL", "2", "1000.0", "1910.0", "1000.0", "910.0"},
        {"TEXT", "MODEL_TXT", "5", "5000.0", "1410.0", "90.0", "Ｍ図"},
    };
    // The comparison includes the order of the entities. The drawing's fifth record, the circle,
    // has no entry because it is not written as an entity.
    EXPECT_EQ(audit.entities, expected);
}

TEST(DxfWriter, OddRecordsTheDrawingsCanMakeStillReadCleanInEzdxf)
{
    const std::string unavailable = korvel::testsupport::DxfAuditUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "ezdxf check skipped: " << unavailable;
    Folder f;
    // A text of no height and no width, an empty text, a point-long line, a
    // text turned past 180 degrees, negative coordinates, a colour of -1, a
    // text with a percent sign and half-width katakana, a long layer name.
    WriteScratch(f.path / "1.tmp", {
        "TEXT, TITLE_TXT,  1000 ,  500 , T,  0 ,  0 ,  0 ",
        "TEXT, MODEL_TXT,  1000 ,  700 , ,  200 ,  0 ,  0 ",
        "LINE, MODEL,  3000 ,  3000 ,  3000 ,  3000 ,  0 ",
        "TEXTR, MOMENT_TXT, -500 ,  -300 , 12.5%%,  160 ,  480 ,  270 , -1 ",
        "TEXTR, MOMENT_TXT,  2000 ,  2500 , ﾓｰﾒﾝﾄ図　荷重ｹｰｽ=１,  160 ,  2400 ,  -45 ,  255 ",
        "LINE, ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ, -100 , -100 ,  9000 ,  12000 ,  16777215 ",
    });
    WriteDxfFile(f.path / "1.tmp", f.path / "1.dxf");
    const auto audit = korvel::testsupport::RunDxfAudit({f.path / "1.dxf"});
    EXPECT_EQ(audit.status, 0) << audit.findings;
    // Six records must give six entities: neither the empty text nor the line of no length may be
    // dropped.
    EXPECT_EQ(audit.entities.size(), 6u) << audit.findings;
}

// The margin is a tenth of the X span, 8000 / 10 = 800, and the top is the largest page Y plus
// that margin, 2000 + 800 = 2800. Each written Y is 2800 minus the page Y.
TEST(DxfWriter, WorkedExtentsExampleFlipsYAboutTheTopAfterTheMargin)
{
    // Lowest element at page Y 2000, title at page Y 500, X 1000 to 9000.
    const auto lines = BuildDxf(Records({
        "TEXT, TITLE_TXT,  1000 ,  500 , T,  0 ,  0 ,  0 ",
        "LINE, MODEL,  1000 ,  2000 ,  9000 ,  2000 ,  0 ",
    }));
    EXPECT_EQ(GroupValue(lines, " 10", 1), "200");    // $EXTMIN x
    EXPECT_EQ(GroupValue(lines, " 20", 1), "0");      // $EXTMIN y
    EXPECT_EQ(GroupValue(lines, " 10", 2), "9800");   // $EXTMAX x
    // The title's flipped Y, 2800 - 500 = 2300, plus the margin of 800.
    EXPECT_EQ(GroupValue(lines, " 20", 2), "3100");   // $EXTMAX y
    // Groups are counted through the whole file: the first four " 20" values belong to $EXTMIN,
    // $EXTMAX, $LIMMIN and $LIMMAX, so the first entity holds the fifth. A new header point would
    // shift these numbers.
    EXPECT_EQ(GroupValue(lines, " 20", 5), "2300");   // title at 2800 - 500
    EXPECT_EQ(GroupValue(lines, " 20", 6), "800");    // line start at 2800 - 2000
    // The title text has a " 21" of its own, so the line's end is the second.
    EXPECT_EQ(GroupValue(lines, " 21", 2), "800");
}

// Drives the builder directly, without measuring any records, so DxfTopY has to be set by hand
// before the text is written. Page Y 3000 then becomes 5000 - 3000 = 2000.
TEST(DxfWriter, RotatedTextEndsWhereThePageTextEnded)
{
    DxfBuilder b;
    b.DxfTopY = 5000;
    b.WriteDxfText("L", 1000, 3000, "abc", 200, 600, 90, 0);
    const auto lines = b.Lines();
    EXPECT_EQ(GroupValue(lines, " 10"), "1000");
    EXPECT_EQ(GroupValue(lines, " 20"), "2000");
    // The end point is the start plus the width of 600 along the angle. The small offset is what
    // 3.14159 for pi gives: the cosine of 90° becomes about 1.3268e-6, and 600 times that is
    // 0.000796. A more exact pi would change this text and the golden drawing.
    EXPECT_EQ(GroupValue(lines, " 11"), "1000.00079607694");
    EXPECT_EQ(GroupValue(lines, " 21"), "2599.99999999947");
    EXPECT_EQ(GroupValue(lines, " 50"), "90");

    DxfBuilder flat;
    flat.DxfTopY = 5000;
    flat.WriteDxfText("L", 1000, 3000, "abc", 200, 600, 0, 0);
    // An unturned text has no rotation group at all, rather than one holding 0; its end is simply
    // 1000 + 600.
    EXPECT_EQ(GroupValue(flat.Lines(), " 50"), "<missing>");
    EXPECT_EQ(GroupValue(flat.Lines(), " 11"), "1600");
    EXPECT_EQ(GroupValue(flat.Lines(), " 21"), "2000");
}

// Red is the lowest byte, then green, then blue, and bits above these 24 are ignored, so
// 0x010000FF is still red and -1 is white. Only zero or non-zero counts for the index: 0x0080FF
// (255, 128, 0) gets 2 just as full yellow does, and black, grey and white all get 7.
TEST(DxfWriter, ColourIndexFollowsWhichComponentsAreZero)
{
    struct Case { std::int32_t colour; int r, g, b, aci; };
    const Case cases[] = {
        {0x0000FF, 255, 0, 0, 1},     {0x000080, 128, 0, 0, 1},   {0x00FF00, 0, 255, 0, 3},
        {0xFF0000, 0, 0, 255, 5},     {0x00FFFF, 255, 255, 0, 2}, {0x0080FF, 255, 128, 0, 2},
        {0xFF00FF, 255, 0, 255, 6},   {0xFFFF00, 0, 255, 255, 4}, {0xFFFFFF, 255, 255, 255, 7},
        {0x808080, 128, 128, 128, 7}, {0, 0, 0, 0, 7},            {0x010000FF, 255, 0, 0, 1},
        {-1, 255, 255, 255, 7},
    };
    for (const Case& c : cases) {
        // No component or index can be -1, so an output left unset shows up as a failure.
        int r = -1, g = -1, b = -1, aci = -1;
        ColourToAci(c.colour, r, g, b, aci);
        EXPECT_EQ(r, c.r) << c.colour;
        EXPECT_EQ(g, c.g) << c.colour;
        EXPECT_EQ(b, c.b) << c.colour;
        EXPECT_EQ(aci, c.aci) << c.colour;
    }
}

// A circle counts for the extents and the layer table but writes no entity.
TEST(DxfWriter, CirclesOnlyGiveAnEmptyEntitiesSectionWithExtentsCoveringThem)
{
    const auto lines = BuildDxf(Records({"CIRCLE, M,  1000 ,  1000 ,  100 ,  255 "}));
    // 900..1100 both ways, margin 20.
    EXPECT_EQ(GroupValue(lines, " 10", 1), "880");
    EXPECT_EQ(GroupValue(lines, " 10", 2), "1120");
    // The top is 1100 + 20 = 1120; the circle's upper edge at page Y 900 becomes 220, and the
    // margin makes it 240.
    EXPECT_EQ(GroupValue(lines, " 20", 2), "240");
    const std::vector<std::string> tail = {"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"};
    // Guards the iterator arithmetic below, which would be undefined on a list shorter than the
    // tail.
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    // The nine "  2" groups before it are the names HEADER, TABLES and LTYPE, the five line types
    // and the LAYER table's own name.
    EXPECT_EQ(GroupValue(lines, "  2", 10), "M");  // the circle's layer is listed
}

// The repeated MODEL adds nothing, and a record of an unknown kind does not bring its layer into
// the list.
TEST(DxfWriter, LayersAreListedOnceInTheOrderOfTheirFirstRecord)
{
    const auto e = MeasureScratch(Records({
        "LINE, MODEL,  0 ,  0 ,  1 ,  1 ,  0 ",
        "TEXTR, MODEL_TXT,  0 ,  0 , a,  1 ,  1 ,  0 ,  0 ",
        "LINE, KAJYU,  0 ,  0 ,  1 ,  1 ,  0 ",
        "LINE, MODEL,  0 ,  0 ,  1 ,  1 ,  0 ",
        "UNKNOWN, OTHER,  0 ",
    }));
    EXPECT_EQ(e.layers, (std::vector<std::string>{"MODEL", "MODEL_TXT", "KAJYU"}));
}

TEST(DxfWriter, MoreThanAHundredLayersIsAnError)
{
    std::vector<std::string> lines;
    // The loop includes 100, so it makes 101 different layers, one more than the limit.
    for (int i = 0; i <= 100; ++i) lines.push_back("LINE, L" + std::to_string(i) + ",  0 ,  0 ,  1 ,  1 ,  0 ");
    EXPECT_THROW(MeasureScratch(Records(lines)), korvel::KorvelError);
}

// A text may hold commas, so it cannot be found by counting fields from the left alone. It is what
// stands between the two coordinates and the trailing numbers: three for TEXT (height, width,
// angle) and four for TEXTR, with the colour last. In the first case 150, 900 and 0 are taken from
// the end, which leaves "a, b,c".
TEST(DxfWriter, ScratchTextKeepsCommasBlanksAndReadsTheTrailingNumbersInPlace)
{
    // The numbers leave the text out but keep their order: x and y first, then the trailing ones.
    // A field that is no number reads as 0 and keeps its place, so the x in the LINE case does not
    // shift the 4 and 5 after it. Of the blanks before a text only the one after the comma is
    // dropped, so "  lead" becomes " lead".
    struct Case { std::string line; std::string text; std::vector<double> numbers; };
    const Case cases[] = {
        {"TEXT, T_TXT,  1134 ,  567 , a, b,c,  150 ,  900 ,  0 ", "a, b,c", {1134, 567, 150, 900, 0}},
        {"TEXT, T_TXT,  1134 ,  567 , ,  150 ,  0 ,  0 ", "", {1134, 567, 150, 0, 0}},
        {"TEXTR, M_TXT, -10 ,  20 ,  lead,  150 , -300 ,  90 ,  255 ", " lead", {-10, 20, 150, -300, 90, 255}},
        {"TEXTR, M_TXT,  1 ,  2 , ＭＳ　ゴシック,  3 ,  4 ,  5 ,  6 ", "ＭＳ　ゴシック", {1, 2, 3, 4, 5, 6}},
        {"LINE, M,  1 ,  2 ,  x ,  4 ,  5 ", "", {1, 2, 0, 4, 5}},
    };
    for (const Case& c : cases) {
        const ScratchRecord r = ReadScratchRecord(c.line);
        EXPECT_EQ(r.text, c.text) << c.line;
        EXPECT_EQ(r.numbers, c.numbers) << c.line;
    }
    // The kind is trimmed and turned to upper case; the layer is trimmed as well.
    EXPECT_EQ(ReadScratchRecord("textr ,  M_TXT , 1, 2, a, 3, 4, 5, 6").kind, "TEXTR");
    EXPECT_EQ(ReadScratchRecord("textr ,  M_TXT , 1, 2, a, 3, 4, 5, 6").layer, "M_TXT");
}

TEST(DxfWriter, MissingScratchFileIsAnErrorAndWritesNothing)
{
    Folder f;
    EXPECT_THROW(WriteDxfFile(f.path / "9.tmp", f.path / "9.dxf"), korvel::KorvelError);
    // The failure must come before the output is created, so not even an empty DXF is left.
    EXPECT_FALSE(fs::exists(f.path / "9.dxf"));
}

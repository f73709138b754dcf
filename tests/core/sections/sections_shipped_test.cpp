// The tables the program ships: they load, every steel row agrees with the
// repository's geometry script and with the program's own formulas where
// those are exact, the radii of gyration agree with the moments and areas,
// and a handful of rows agree with the published standard values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/sections/shape_formulas.h"
#include "core/sections/steel_shapes.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "sections_test_support.h"

using namespace korvel::core;
using korvel::core::sectiontest::HalfUnit;
using korvel::core::sectiontest::SettingsFolderGuard;
namespace fs = std::filesystem;
namespace ui = korvel::ui;
namespace numtext = korvel::numtext;
namespace textfile = korvel::textfile;

namespace {

constexpr int kDigits = 4;  // significant digits of the printed properties

// Name dimensions + radii come first in every family's columns.
int DimensionColumns(const std::string& family)
{
    // These leading columns are compared exactly and the rest within rounding. The last return
    // catches any other code, so a new family needs its own line here.
    if (family == "H") return 5;
    if (family == "BOX") return 3;
    if (family == "PIPE") return 2;
    if (family == "MIZO") return 6;
    return 5;  // YAMA
}

// Half a unit in the last printed digit of column c (0-based) of a family.
double Printed(const std::string& family, int c, double v)
{
    // Four significant digits of a tangent below 1 would mean a tolerance of 0.00005 or less,
    // tighter than three printed decimals can meet.
    if (family == "YAMA" && c == 18) return 0.0005;  // tanα, three decimals
    return HalfUnit(v, kDigits);
}

// Looks a family up by its code and returns the entry of the shared list itself. An unknown code
// throws, so a mistyped code ends the test instead of reading another family's columns.
const SteelFamily& Family(const std::string& code)
{
    for (const auto& f : SteelFamilies) {
        if (code == f.Code) return f;
    }
    throw std::logic_error("no family " + code);
}

// The records of a shipped table file as numbers.
std::vector<std::vector<double>> FileRows(const fs::path& file, int items)
{
    // Rows keep the file's order, which the tests rely on: they pair row i with the script's row i
    // and with loaded record i + 1.
    std::vector<std::vector<double>> rows;
    for (const auto& record : ReadTableRecords(textfile::ReadLines(file), items)) {
        std::vector<double> row;
        for (const auto& item : record) row.push_back(numtext::Val(item));
        rows.push_back(row);
    }
    return rows;
}

// Every row the geometry script computes, by family in its order.
std::map<std::string, std::vector<std::vector<double>>> ScriptRows()
{
    // The source folder comes from the build. The single quotes keep a path with spaces together
    // as one shell argument.
    const std::string command = std::string("python3 '") + KORVEL_SOURCE_DIR + "/tools/section_geometry.py' rows";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start " + command);
    std::string text;
    char buffer[4096];
    // The output is read to its end before the pipe is closed; closing earlier could stop the
    // script in the middle of writing.
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    // pclose waits for the script and returns its wait status, not the plain exit code: an exit
    // code of 1 shows as 256 on Linux. Anything but 0 throws, so rows from a run that broke off
    // are not compared.
    const int status = pclose(pipe);
    if (status != 0) throw std::runtime_error(command + " failed (status " + std::to_string(status) + ")");

    std::map<std::string, std::vector<std::vector<double>>> rows;
    // Each line is the family code followed by its numbers. A last line without a newline is still
    // taken: end becomes the text size, and start then passes it and ends the loop.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::size_t p = 0;
        // The body runs at least once, so fields[0] exists for every line. Empty fields are kept,
        // also after a trailing comma, so the later columns do not shift.
        while (true) {
            const std::size_t comma = line.find(',', p);
            fields.push_back(line.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
            if (comma == std::string::npos) break;
            p = comma + 1;
        }
        std::vector<double> values;
        // Starts at 1 because field 0 is the family code, the key of the map.
        for (std::size_t i = 1; i < fields.size(); ++i) values.push_back(numtext::Val(fields[i]));
        rows[fields[0]].push_back(values);
    }
    return rows;
}

// Works on a copy of the shipped tables in the guarded settings folder, so the loaders find them
// where they look for settings and the source tree is only read.
class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path shipped = fs::path(KORVEL_SOURCE_DIR) / "programdata";
        for (const char* sub : {"鋼材TABLE", "木材TABLE"}) {
            // Without overwrite_existing the copy would throw on a file that is already in the
            // settings folder.
            fs::copy(shipped / sub, folder.Root() / sub,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    // Reads the copied file directly, not the loaded tables, so the two can be checked against
    // each other.
    std::vector<std::vector<double>> Rows(const SteelFamily& f) const
    {
        return FileRows(folder.Steel(SteelTableFile(f)), f.Items);
    }

    SettingsFolderGuard folder;
    ui::ScriptedUiPort port;  // any notice would fail the test: none is queued
};

TEST_F(ShippedTables, LoadWithoutProblemsAndEveryRowHasItsOwnName)
{
    EXPECT_TRUE(LoadSectionTables().empty());
    // The counts are copied here, so this line has to come after the load. Both arrays must follow
    // the order of SteelFamilies, since k indexes all three.
    const int counts[5] = {HShapeCount, BoxShapeCount, PipeShapeCount, ChannelShapeCount, AngleShapeCount};
    const std::vector<SteelShapeRec>* tables[5] = {&HShapeTable, &BoxShapeTable, &PipeShapeTable,
                                                   &ChannelShapeTable, &AngleShapeTable};
    for (int k = 0; k < 5; ++k) {
        const SteelFamily& f = SteelFamilies[k];
        const auto rows = Rows(f);
        EXPECT_GE(rows.size(), 15u) << f.Code;
        EXPECT_EQ(counts[k], static_cast<int>(rows.size())) << f.Code;
        std::set<std::string> names;
        // Loaded records are numbered from 1; element 0 is no row.
        for (int i = 1; i <= counts[k]; ++i) {
            // insert reports false in second when the name is already in the set, which is how a
            // duplicate shows.
            EXPECT_TRUE(names.insert((*tables[k])[i].Name).second) << (*tables[k])[i].Name;
        }
    }
    EXPECT_EQ(TimberSectionTableCount, 15);
}

TEST_F(ShippedTables, LoadedFieldsAreTheFileColumns)
{
    LoadSectionTables();
    // H: r in R1, A..Zy from columns 6..12
    const auto h = Rows(Family("H"));
    // File row i is record i + 1. Radii are held as 16-bit integers, so the file value is rounded
    // the same way before comparing, while A and Zy must match as read. Being the first and last
    // property columns, they would show a shift in between.
    for (std::size_t i = 0; i < h.size(); ++i) {
        const SteelShapeRec& rec = HShapeTable[i + 1];
        EXPECT_EQ(rec.R1, numtext::RoundInt16(h[i][4]));
        EXPECT_DOUBLE_EQ(rec.A, h[i][5]);
        EXPECT_DOUBLE_EQ(rec.Zy, h[i][11]);
    }
    // The angle has two radii, its second in column 5, and further columns for the centroid and
    // the principal axes, so it gets its own check.
    const auto yama = Rows(Family("YAMA"));
    for (std::size_t i = 0; i < yama.size(); ++i) {
        const SteelShapeRec& rec = AngleShapeTable[i + 1];
        EXPECT_EQ(rec.R2, numtext::RoundInt16(yama[i][4]));
        EXPECT_DOUBLE_EQ(rec.Cx, yama[i][12]);
        EXPECT_DOUBLE_EQ(rec.iv, yama[i][17]);
    }
}

TEST_F(ShippedTables, EveryRowAgreesWithTheGeometryScript)
{
    const auto script = ScriptRows();
    for (const auto& f : SteelFamilies) {
        SCOPED_TRACE(f.Code);
        const auto rows = Rows(f);
        // Stops here if the family is missing, since at() below would throw with a less helpful
        // message.
        ASSERT_TRUE(script.count(f.Code)) << "the script gives no " << f.Code << " rows";
        const auto& computed = script.at(f.Code);
        // Rows are paired by position, so both lists need the same length and order. One row added
        // to only one side fails here and not as a run of wrong values.
        ASSERT_EQ(rows.size(), computed.size());
        const int dims = DimensionColumns(f.Code);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Both widths are checked before the columns are indexed.
            ASSERT_EQ(static_cast<int>(rows[i].size()), f.Items);
            ASSERT_EQ(static_cast<int>(computed[i].size()), f.Items);
            for (int c = 0; c < f.Items; ++c) {
                if (c < dims) {
                    EXPECT_EQ(rows[i][c], computed[i][c]) << "row " << i + 1 << " column " << c + 1;
                } else {
                    // A printed 26.67 may lie up to 0.005 from the computed value. The factor
                    // 1.000001 leaves room for binary rounding when the difference is exactly half
                    // a unit.
                    EXPECT_NEAR(rows[i][c], computed[i][c], Printed(f.Code, c, rows[i][c]) * 1.000001)
                        << "row " << i + 1 << " column " << c + 1;
                }
            }
        }
    }
}

TEST_F(ShippedTables, HRowsAgreeWithTheHFormulaWithTheirOwnFillet)
{
    // The formula's fillet sums are refined to Ix/500000 per fillet: 8e-6 of Ix at most.
    for (const auto& row : Rows(Family("H"))) {
        const ShapeProps p = HSectionProperties(row[0], row[1], row[2], row[3], row[4]);
        // The formulas work in mm and the tables print cm: areas divide by 1e2, moments by 1e4,
        // radii by 10 and moduli by 1e3. The order is that of file columns 6 to 12.
        const double formula[7] = {p.A / 1e2, p.Ix / 1e4, p.Iy / 1e4, p.ix / 10, p.iy / 10, p.Zx / 1e3, p.Zy / 1e3};
        for (int c = 0; c < 7; ++c) {
            // Four fillets at 1/500000 each make 8e-6 of Ix, so the relative 1e-5 covers them. It
            // comes on top of the half unit of the printed value.
            EXPECT_NEAR(row[5 + c], formula[c], HalfUnit(row[5 + c], kDigits) + std::fabs(formula[c]) * 1e-5)
                << "H-" << row[0] << "x" << row[1] << " column " << 6 + c;
        }
    }
}

TEST_F(ShippedTables, PipeRowsAgreeWithThePipeFormula)
{
    for (const auto& row : Rows(Family("PIPE"))) {
        const ShapeProps p = PipeSectionProperties(row[0], row[1]);
        // A pipe is the same about both axes, so its rows print one moment, one radius and one
        // modulus. The area and moment have closed forms, so no extra allowance is needed beyond
        // printing.
        const double formula[4] = {p.A / 1e2, p.Ix / 1e4, p.ix / 10, p.Zx / 1e3};
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(row[2 + c], formula[c], HalfUnit(row[2 + c], kDigits) * 1.000001)
                << "PIPE-" << row[0] << "x" << row[1] << " column " << 3 + c;
        }
    }
}

// |i − √(I/A)| within what the printed digits of i, I and A allow.
void ExpectRadius(double i, double I, double A, const std::string& what)
{
    const double fromPrinted = std::sqrt(I / A);
    const double slack = HalfUnit(i, kDigits) +
                         fromPrinted * 0.5 * (HalfUnit(I, kDigits) / I + HalfUnit(A, kDigits) / A) * 1.01;
    EXPECT_NEAR(i, fromPrinted, slack) << what;
}

TEST_F(ShippedTables, EveryRadiusOfGyrationIsTheRootOfMomentOverArea)
{
    struct Columns {
        const char* code;
        int A, Ix, Iy, ix, iy;  // 0-based
    };
    // The pipe names its single moment and radius twice, so the loop below needs no special case.
    // The channel starts one column later than the H because it has two radii.
    const Columns columns[] = {{"H", 5, 6, 7, 8, 9}, {"BOX", 3, 4, 5, 6, 7}, {"PIPE", 2, 3, 3, 4, 4},
                               {"MIZO", 6, 7, 8, 9, 10}, {"YAMA", 5, 6, 7, 8, 9}};
    for (const Columns& c : columns) {
        int row = 0;
        for (const auto& r : Rows(Family(c.code))) {
            ++row;
            const std::string what = std::string(c.code) + " row " + std::to_string(row);
            ExpectRadius(r[c.ix], r[c.Ix], r[c.A], what + " ix");
            ExpectRadius(r[c.iy], r[c.Iy], r[c.A], what + " iy");
            if (std::string(c.code) == "YAMA") {
                // Columns 15 and 16 hold the principal moments and columns 17 and 18 their radii,
                // held to the same rule as the axis values.
                ExpectRadius(r[16], r[14], r[5], what + " iu");
                ExpectRadius(r[17], r[15], r[5], what + " iv");
                // the principal moments keep the sum of the axis moments
                EXPECT_NEAR(r[14] + r[15], r[6] + r[7],
                            HalfUnit(r[14], kDigits) + HalfUnit(r[15], kDigits) + HalfUnit(r[6], kDigits) +
                                HalfUnit(r[7], kDigits))
                    << what;
            }
        }
    }
}

TEST_F(ShippedTables, RowsAgreeWithThePublishedStandardValues)
{
    // The dimensions are passed to the lookup as they stand. The digits field says how many
    // significant digits the published value has and so sets its tolerance.
    struct Published {
        const char* kind;
        double d1, d2, d3, d4;
        const char* field;
        double value;
        int digits;
    };
    // JIS G 3192 / G 3444 / G 3466 tables: areas to four, the rest to three digits
    const Published published[] = {
        {"H", 400, 200, 8, 13, "A", 83.37, 4},     {"H", 400, 200, 8, 13, "Ix", 23500, 3},
        {"H", 400, 200, 8, 13, "Iy", 1740, 3},     {"H", 400, 200, 8, 13, "Zx", 1170, 3},
        {"H", 400, 200, 8, 13, "Zy", 174, 3},      {"H", 200, 100, 5.5, 8, "A", 26.67, 4},
        {"H", 200, 100, 5.5, 8, "Ix", 1810, 3},    {"H", 200, 100, 5.5, 8, "Iy", 134, 3},
        {"H", 200, 100, 5.5, 8, "ix", 8.23, 3},    {"H", 200, 100, 5.5, 8, "iy", 2.24, 3},
        {"H", 200, 100, 5.5, 8, "Zx", 181, 3},     {"H", 200, 100, 5.5, 8, "Zy", 26.7, 3},
        {"H", 300, 300, 10, 15, "A", 118.5, 4},    {"H", 300, 300, 10, 15, "Ix", 20200, 3},
        {"H", 300, 300, 10, 15, "Iy", 6750, 3},    {"H", 200, 200, 8, 12, "A", 63.53, 4},
        {"H", 200, 200, 8, 12, "Ix", 4720, 3},     {"H", 200, 200, 8, 12, "Iy", 1600, 3},
        {"H", 588, 300, 12, 20, "A", 187.2, 4},    {"H", 588, 300, 12, 20, "Ix", 114000, 3},
        {"PIPE", 89.1, 3.2, 0, 0, "A", 8.636, 4},  {"PIPE", 89.1, 3.2, 0, 0, "Ix", 79.8, 3},
        {"PIPE", 89.1, 3.2, 0, 0, "ix", 3.04, 3},  {"PIPE", 89.1, 3.2, 0, 0, "Zx", 17.9, 3},
        {"PIPE", 216.3, 8.2, 0, 0, "A", 53.61, 4}, {"PIPE", 216.3, 8.2, 0, 0, "Ix", 2910, 3},
        {"PIPE", 216.3, 8.2, 0, 0, "ix", 7.36, 3}, {"PIPE", 216.3, 8.2, 0, 0, "Zx", 269, 3},
        {"PIPE", 139.8, 4.5, 0, 0, "A", 19.13, 4}, {"BOX", 100, 100, 3.2, 3.2, "A", 12.13, 4},
        {"BOX", 100, 100, 3.2, 3.2, "Ix", 187, 3}, {"BOX", 100, 100, 2.3, 2.3, "A", 8.852, 4},
        {"MIZO", 150, 75, 6.5, 10, "A", 23.71, 4}, {"MIZO", 150, 75, 6.5, 10, "Ix", 861, 3},
        {"MIZO", 150, 75, 6.5, 10, "Iy", 117, 3},  {"MIZO", 380, 100, 13, 20, "A", 85.71, 4},
        {"MIZO", 380, 100, 13, 20, "Iy", 655, 3},  {"YAMA", 100, 75, 7, 10, "A", 11.87, 4},
        {"YAMA", 100, 75, 7, 10, "Ix", 118, 3},    {"YAMA", 100, 75, 7, 10, "Iy", 56.9, 3},
    };
    for (const Published& p : published) {
        ShapeProps props;
        std::int16_t r1 = 0, r2 = 0;
        ASSERT_TRUE(FindSteelShape(p.kind, p.d1, p.d2, p.d3, p.d4, props, 1.0, r1, r2)) << p.kind << " " << p.d1;
        const std::string field = p.field;
        // Any field name not listed falls through to Zy, so a new kind of field needs its own
        // branch or it is compared with the wrong value.
        const double ours = field == "A" ? props.A : field == "Ix" ? props.Ix : field == "Iy" ? props.Iy
                          : field == "ix" ? props.ix : field == "iy" ? props.iy : field == "Zx" ? props.Zx : props.Zy;
        // Both sides are rounded, so both half units count: a published Ix of 23500 to three
        // digits allows 50, and our four digits add 5.
        EXPECT_NEAR(ours, p.value, HalfUnit(p.value, p.digits) + HalfUnit(ours, kDigits))
            << p.kind << "-" << p.d1 << "x" << p.d2 << "x" << p.d3 << " " << p.field;
    }
    // the centroid distances the channel and angle tables print
    double cx = 0, cy = 0;
    // The published distances have two decimals, the shipped ones four digits, hence 0.005 +
    // 0.0005. cy is used twice: the angle lookup below overwrites the channel's value.
    ASSERT_TRUE(LookupChannelShape(150, 75, 6.5, 10, cy, 1.0));
    EXPECT_NEAR(cy, 2.28, 0.005 + 0.0005);
    ASSERT_TRUE(LookupAngleShape(100, 75, 7, 10, cx, cy, 1.0));
    // For this angle cx is the larger distance, the one along the 100 leg.
    EXPECT_NEAR(cx, 3.06, 0.005 + 0.0005);
    EXPECT_NEAR(cy, 1.83, 0.005 + 0.0005);
}

TEST_F(ShippedTables, TimberTablesHoldTheNamedGradesAndSections)
{
    // The flag is shared by the whole program and an earlier test may have left it set. It is
    // cleared so that the load that follows reads this fixture's files.
    TimberTablesLoaded = false;
    EXPECT_TRUE(LoadTimberTables().empty());
    const std::vector<std::string> grades = {"D．Fir-L 1級", "D．Fir-L 2級", "S･P･F 1級",
                                             "S･P･F 2級", "HemFir 1級", "HemFir 2級"};
    // Fatal, because the loop indexes the loaded grades by this count. Order matters too: grade i
    // + 1 must carry name i, character for character, full-width forms included.
    ASSERT_EQ(TimberGradeCount, static_cast<int>(grades.size()));
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const TimberGradeRec& g = TimberGrades[i + 1];
        EXPECT_EQ(g.Name, grades[i]);
        EXPECT_GT(g.Fc, 0);
        EXPECT_GT(g.Ft, 0);
        EXPECT_GT(g.Fb, 0);
        EXPECT_GT(g.Fs, 0);
        // The strengths and E are only checked to be plausible, not against given values.
        EXPECT_GT(g.E, 5000);
    }
    ASSERT_EQ(TimberSectionCount, 15);
    // Sections also count from 1, with the plies outside and the sizes inside: 1 to 5 are single,
    // 6 to 10 double and 11 to 15 triple.
    int k = 1;
    for (const char* plies : {"", "2-", "3-"}) {
        for (const char* size : {"204", "206", "208", "210", "212"}) {
            const TimberSectionRec& s = TimberSections[k++];
            EXPECT_EQ(s.Name, std::string(plies) + size);
            const double t = s.Thickness, w = s.Width;
            // The thickness is a whole number of 38 mm plies.
            EXPECT_EQ(std::fmod(t, 38.0), 0.0) << s.Name;
            // Moments are printed in 10⁶ mm⁴ with two decimals, so half a unit is 0.005. For 38 ×
            // 89: 38 · 89³ / 12 = 2.232e6, printed 2.23. Radii and moduli have one decimal, hence
            // 0.05 below.
            EXPECT_NEAR(s.Ix, t * w * w * w / 12 / 1e6, 0.005 + 1e-9) << s.Name;
            EXPECT_NEAR(s.Iy, w * t * t * t / 12 / 1e6, 0.005 + 1e-9) << s.Name;
            EXPECT_NEAR(s.ix, w / std::sqrt(12.0), 0.05 + 1e-9) << s.Name;
            EXPECT_NEAR(s.iy, t / std::sqrt(12.0), 0.05 + 1e-9) << s.Name;
            EXPECT_NEAR(s.Zx, t * w * w / 6 / 1e3, 0.05 + 1e-9) << s.Name;
            EXPECT_NEAR(s.Zy, w * t * t / 6 / 1e3, 0.05 + 1e-9) << s.Name;
            // Uses one 38 mm ply whatever the number of plies: 10.97, about 11.0, also for a
            // double section, whose own iy is 76 / √12 = 21.9.
            EXPECT_NEAR(s.BraceRadius, 38 / std::sqrt(12.0), 0.05 + 1e-9) << s.Name;
            EXPECT_GT(s.SizeFactorC, 0.8);
            EXPECT_LE(s.SizeFactorC, 1.0);
        }
    }
}

}  // namespace

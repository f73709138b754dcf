// Timber tables: the grade and section files in both unit systems, the
// finders and their two matching rules, and the fixed tables.
#include "core/sections/timber_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sections/steel_tables.h"
#include "platform/ui_port.h"
#include "sections_test_support.h"

using namespace korvel::core;
using korvel::core::sectiontest::SettingsFolderGuard;
namespace ui = korvel::ui;

namespace {

// Each test writes small CSV files into a folder of its own, runs the loaders, and compares the
// global tables and counts they fill with values worked out by hand. Rows are held from index 1,
// so a count is also the index of the last row and a finder can return 0 for no match.
// LoadTimberTables and LoadSectionTables read the same section file into separate tables, which
// several tests compare. A notice goes to the scripted port, so a test that expects one queues its
// answer before the load.
class TimberTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With header-only files in place, a test overwrites just the file it is about and gets no
        // notice for the others.
        folder.WriteEmptyTables();
        // Cleared here so that a true value after a load comes from that load and not from an
        // earlier test.
        TimberTablesLoaded = false;
    }
    SettingsFolderGuard folder;
    ui::ScriptedUiPort port;
};

TEST_F(TimberTables, GradeItemsGoToTheirFields)
{
    // The second record has blanks around its name and short name. The outer ones must go, while
    // the one inside "S･P･F 2級" stays.
    folder.WriteTimber("材種.CSV", {"D．Fir-L 1級,DFL1,17.7,13.5,22.2,1.8,7000", " S･P･F 2級 , SPF2 ,17.4,11.4,21.6,1.8,9700"});
    EXPECT_TRUE(LoadTimberTables().empty());
    EXPECT_TRUE(TimberTablesLoaded);
    ASSERT_EQ(TimberGradeCount, 2);
    const TimberGradeRec& g = TimberGrades[1];
    EXPECT_EQ(g.Name, "D．Fir-L 1級");
    EXPECT_EQ(g.ShortName, "DFL1");
    EXPECT_EQ(g.Fc, 17.7);
    EXPECT_EQ(g.Ft, 13.5);
    EXPECT_EQ(g.Fb, 22.2);
    EXPECT_EQ(g.Fs, 1.8);
    EXPECT_EQ(g.E, 7000);
    EXPECT_EQ(TimberGrades[2].Name, "S･P･F 2級");
    EXPECT_EQ(TimberGrades[2].ShortName, "SPF2");
}

TEST_F(TimberTables, SectionAreaIsTruncatedToTwoDecimalsInBothTables)
{
    // 105 x 105 = 11025 mm², which is 11.025 in the file table's unit of 1000 mm². Cut to two
    // decimals it is 11.02, where rounding up would give 11.03, and the other table holds the cut
    // value as 11020 mm². 105 x 180 = 18900 mm² gives 18.9 and loses nothing.
    folder.WriteTimber("断面.CSV", {"105角,105,1,1,1,105,105,10.13,10.13,30.3,30.3,30.3,192.9,192.9",
                                    "105x180,105x180,1,1,1,105,180,51.03,17.36,52,30.3,30.3,567,330.8"});
    LoadTimberTables();
    LoadSectionTables();
    ASSERT_EQ(TimberSectionCount, 2);
    ASSERT_EQ(TimberSectionTableCount, 2);
    EXPECT_DOUBLE_EQ(TimberSections[1].Area, 11.02);
    EXPECT_DOUBLE_EQ(TimberSectionTable[1].Area, 11020);
    EXPECT_DOUBLE_EQ(TimberSections[2].Area, 18.9);
    EXPECT_DOUBLE_EQ(TimberSectionTable[2].Area, 18900);
    EXPECT_EQ(TimberSections[1].SizeFactor4, 1.0);
    EXPECT_EQ(TimberSectionTable[1].SizeFactor4, 1.0);
}

TEST_F(TimberTables, MomentsAreInFileUnitsMillimetresAndMetres)
{
    // The three size factors differ from each other and the brace radius differs from the two 30.3
    // radii beside it, so a value read from a neighbouring cell shows up.
    folder.WriteTimber("断面.CSV", {"105角,105,0.9,0.8,0.7,105,105,10.13,10.13,30.3,30.3,25.5,192.9,192.9"});
    LoadTimberTables();
    const TimberSectionRec& s = TimberSections[1];
    EXPECT_EQ(s.Ix, 10.13);
    EXPECT_EQ(s.Zx, 192.9);
    EXPECT_EQ(s.SizeFactorC, 0.9);
    EXPECT_EQ(s.SizeFactorT, 0.8);
    EXPECT_EQ(s.SizeFactorB, 0.7);
    EXPECT_EQ(s.BraceRadius, 25.5);

    ShapeProps p;
    ASSERT_TRUE(LookupTimberSection("105角", p));
    // One moment in three units: 10.13 in the file is 10.13e6 mm⁴ and 1.013e-5 m⁴. The modulus
    // goes from 192.9 to 192.9e3 mm³ and 1.929e-4 m³, and the radius from 30.3 mm to 0.0303 m.
    EXPECT_DOUBLE_EQ(TimberSectionTable[1].Ix, 10.13e6);
    EXPECT_DOUBLE_EQ(TimberSectionTable[1].Zx, 192.9e3);
    EXPECT_DOUBLE_EQ(p.Ix, 1.013e-5);
    EXPECT_DOUBLE_EQ(p.A, 0.01102);
    EXPECT_DOUBLE_EQ(p.ix, 0.0303);
    EXPECT_DOUBLE_EQ(p.Zy, 1.929e-4);
}

// One file, one reading: both loaders skip a section without its name and
// name it, and both hold the sections after it.
TEST_F(TimberTables, AnEmptyNameIsSkippedAndNamedByBothLoaders)
{
    folder.WriteTimber("断面.CSV", {"204,2x4,1,1,1,38,89,2.23,0.41,25.7,11,11,50.2,21.4",
                                    ",,1,1,1,38,140,1,1,1,1,1,1,1",
                                    "206,2x6,0.96,0.84,0.84,38,140,8.69,0.64,40.4,11,11,124.1,33.7"});
    // Each loader shows its own notice, so each needs an answer of its own.
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> design = LoadTimberTables();
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> analysis = LoadSectionTables();
    EXPECT_EQ(TimberSectionCount, 2);
    EXPECT_EQ(TimberSections[2].Name, "206");
    ASSERT_EQ(TimberSectionTableCount, 2);
    EXPECT_EQ(TimberSectionTable[2].Name, "206");
    const std::vector<std::string> named{"木材TABLE/断面.CSV の 5 行目は名称が空のため読めません。この行は読み込みません。"};
    EXPECT_EQ(design, named);
    EXPECT_EQ(analysis, named);
}

TEST_F(TimberTables, FindersIgnoreEveryBlankAndTheLookupOnlyOuterOnes)
{
    folder.WriteTimber("材種.CSV", {"D．Fir-L 1級,DFL1,22.2,16.2,24.6,2.4,11700"});
    folder.WriteTimber("断面.CSV", {"2-204,2-2x4,1,1,1,76,89,4.46,3.26,25.7,21.9,11,100.3,85.7"});
    LoadTimberTables();
    // The blank sits elsewhere than in the file, but with the blanks removed both read
    // "D．Fir-L1級". The finder also writes that blank-free form back into its argument, so callers
    // must pass a string they can let change.
    std::string grade = "D．Fir-L1 級";
    EXPECT_EQ(FindTimberGrade(grade), 1);
    EXPECT_EQ(grade, "D．Fir-L1級");
    std::string missing = "HemFir 2級";
    EXPECT_EQ(FindTimberGrade(missing), 0);
    std::string section = " 2 - 204 ";
    EXPECT_EQ(FindTimberSection(section), 1);
    EXPECT_EQ(section, "2-204");

    ShapeProps p;
    // Here a blank inside the name prevents the match, and an empty or all-blank name finds
    // nothing.
    EXPECT_TRUE(LookupTimberSection("  2-204  ", p));
    EXPECT_FALSE(LookupTimberSection("2 -204", p));
    EXPECT_FALSE(LookupTimberSection("", p));
    EXPECT_FALSE(LookupTimberSection("   ", p));
}

TEST_F(TimberTables, BucklingFactorsFollowTheTwoRules)
{
    // The files hold headers only, so the factors checked below cannot come from them.
    LoadTimberTables();
    EXPECT_DOUBLE_EQ(BucklingFactorTable[30], 1.00);
    EXPECT_DOUBLE_EQ(BucklingFactorTable[100], 0.30);
    EXPECT_DOUBLE_EQ(BucklingFactorTable[101], 0.29);
    struct Range {
        int from, to;
        double factor;
    };
    // These values agree with 3000/λ² rounded to two decimals: λ = 102 gives 0.288, so 0.29, and λ
    // = 150 gives 0.133, so 0.13. The ranges join without a gap from 102 to 150.
    const std::vector<Range> fixed = {
        {102, 102, 0.29}, {103, 104, 0.28}, {105, 106, 0.27}, {107, 108, 0.26}, {109, 110, 0.25},
        {111, 112, 0.24}, {113, 115, 0.23}, {116, 118, 0.22}, {119, 120, 0.21}, {121, 124, 0.20},
        {125, 127, 0.19}, {128, 130, 0.18}, {131, 134, 0.17}, {135, 139, 0.16}, {140, 143, 0.15},
        {144, 149, 0.14}, {150, 150, 0.13},
    };
    for (const Range& r : fixed) {
        for (int lambda = r.from; lambda <= r.to; ++lambda) {
            EXPECT_DOUBLE_EQ(BucklingFactorTable[lambda], r.factor) << "λ = " << lambda;
        }
    }
    // The straight-line rule runs from 1.00 at 30 to 0.29 at 101. At 102 it would give 0.28, where
    // the table has 0.29.
    for (int lambda = 30; lambda <= 101; ++lambda) {
        EXPECT_NEAR(BucklingFactorTable[lambda], (130 - lambda) / 100.0, 1e-15) << "λ = " << lambda;
    }
}

TEST_F(TimberTables, CombinationAndRestraintLabels)
{
    LoadTimberTables();
    // Labels repeat, such as "G" at 1 and 6, so a label alone does not tell which combination it
    // is.
    const std::vector<std::string> labels = {"G", "G+S", "G+W", "G-W", "G+K", "G", "G+0.7S", "G+S",
                                             "G+0.35S+W", "G+0.35S-W", "G+0.35S+K", "G+W", "G-W"};
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(WoodCombinationNames[i].size(), 11u);
        // The table counts from 1 and the list from 0. Names are padded with blanks to 11
        // characters: "G" gets ten, "G+0.35S+W" gets two.
        EXPECT_EQ(WoodCombinationNames[i], labels[i - 1] + std::string(11 - labels[i - 1].size(), ' '));
    }
    EXPECT_EQ(WeakAxisRestraintNames[0], "表示無し");
    EXPECT_EQ(WeakAxisRestraintNames[1], "弱軸は面材の釘にて拘束");
    EXPECT_EQ(WeakAxisRestraintNames[2], "弱軸は母屋材にて拘束");
    EXPECT_EQ(WeakAxisRestraintNames[3], "弱軸はツナギ材にて拘束");
}

// A section row with a value that is no number is left out by both loaders
// and named; an empty value reads 0.
TEST_F(TimberTables, ADamagedValueLeavesItsRowOutAndIsNamed)
{
    const std::string s204 = "204,2x4,1,1,1,38,89,2.23,0.41,25.7,11,11,50.2,21.4";
    const std::string s206 = "206,2x6,0.96,0.84,0.84,38,140,8.69,0.64,40.4,11,11,124.1,33.7";
    struct Case {
        const char* what;
        std::string bad;        // the row between the two good ones
        bool loads;             // whether it loads
        const char* named;
    };
    const std::vector<Case> cases{
        {"1e999", "205,2x5,1,1,1,38,1e999,1,1,1,1,1,1,1", false, "断面.CSV の 5 行目の 7 番目"},
        {"NaN", "205,2x5,1,1,1,38,100,NaN,1,1,1,1,1,1", false, "断面.CSV の 5 行目の 8 番目"},
        {"inf", "205,2x5,1,1,1,38,100,1,inf,1,1,1,1,1", false, "断面.CSV の 5 行目の 9 番目"},
        {"a text", "205,2x5,1,1,1,38,100,1,1,1,1,1,1,厚い", false, "断面.CSV の 5 行目の 14 番目"},
        {"1e39", "205,2x5,1,1,1,38,100,1,1,1,1,1,1,1e39", true, ""},
        {"-5", "205,2x5,1,1,1,38,100,1,1,1,1,1,1,-5", false, "断面.CSV の 5 行目の 14 番目の値（Zy = -5）は正の値でない"},
        {"0", "205,2x5,1,1,0,38,100,1,1,1,1,1,1,1", false, "断面.CSV の 5 行目の 5 番目の値（曲げ = 0）は正の値でない"},
        {"an empty value", "205,2x5,1,1,1,38,100,,1,1,1,1,1,1", false, "断面.CSV の 5 行目の 8 番目の値（Ix）が空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the tables and, below, the messages must be emptied or
        // one case would count in the next.
        SettingsFolderGuard::Reset();
        folder.WriteTimber("断面.CSV", {s204, c.bad, s206});
        port.messages.clear();
        // An empty text marks the row that loads. No answer is queued for it, since an unused one
        // would stay for the next case.
        if (*c.named) port.Queue(ui::Answer::Ok);
        const std::vector<std::string> design = LoadTimberTables();
        if (*c.named) port.Queue(ui::Answer::Ok);
        const std::vector<std::string> sections = LoadSectionTables();
        // A row left out leaves no gap: "206" moves up to index 2, or stays at 3 when the middle
        // row loads.
        const int rows = c.loads ? 3 : 2;
        EXPECT_EQ(TimberSectionCount, rows);
        EXPECT_EQ(TimberSectionTableCount, rows);
        EXPECT_EQ(TimberSections[rows].Name, "206");
        EXPECT_EQ(TimberSectionTable[rows].Name, "206");
        for (const auto* problems : {&design, &sections}) {
            if (*c.named) {
                ASSERT_EQ(problems->size(), 1u);
                EXPECT_NE((*problems)[0].find(c.named), std::string::npos) << (*problems)[0];
            } else {
                EXPECT_TRUE(problems->empty());
            }
        }
        // One message from each of the two loads, or none at all.
        EXPECT_EQ(port.messages.size(), *c.named ? 2u : 0u);
    }
}

TEST_F(TimberTables, MissingFilesLoadEmptyWithOneNotice)
{
    std::filesystem::remove(folder.Timber("材種.CSV"));
    std::filesystem::remove(folder.Timber("断面.CSV"));
    // A single answer is enough, because the two missing files are returned as two problems but
    // shown in one message.
    port.Queue(ui::Answer::Ok);
    EXPECT_EQ(LoadTimberTables().size(), 2u);
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(TimberGradeCount, 0);
    EXPECT_EQ(TimberSectionCount, 0);
    // The flag is set even though no row was read, so it tells that a load ran, not that the
    // tables hold anything.
    EXPECT_TRUE(TimberTablesLoaded);
}

}  // namespace

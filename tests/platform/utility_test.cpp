// Words, angles, number formatting, units and the guarded folder-tree delete.
#include "platform/utility.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/error.h"

using namespace korvel;
namespace fs = std::filesystem;

TEST(Utility, PiIsFourTimesArcTanOne)
{
    EXPECT_EQ(Pi, 4.0 * std::atan(1.0));
}

TEST(Utility, NeverRunsInADevelopmentEnvironment)
{
    EXPECT_FALSE(IsDevEnvironment());
    EXPECT_FALSE(IsDevEnvironment());
}

TEST(Utility, SplitWordsTakesWordsBetweenDelimiters)
{
    using Words = std::vector<std::string>;
    struct Case { std::string line, delimiter; int maxWords; Words words; };
    const Case cases[] = {
        {"  a,b ,,c,", ",", 10, {"a", "b ", "", "c"}},
        {"  a,b ,,c,", ",", 2, {"a", "b "}},
        {"  a,b ,,c,", ",", 0, {}},
        {"　x　 y　", " ", 10, {"x", "y"}},     // full-width blanks become blanks
        {"x,　y", ",", 10, {"x", "y"}},         // and the rest is trimmed
        {"", ",", 10, {}},
        {"   ", ",", 10, {}},
        {"one", ",", 10, {"one"}},
        {",a", ",", 10, {"", "a"}},
        {"a::b:c", "::", 10, {"a", "b:c"}},
        {" a,b ", "", 10, {"a,b"}},            // an empty delimiter splits nothing
        {"1, 2.5, -3", ",", 10, {"1", "2.5", "-3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitWords(c.line, c.delimiter, c.maxWords), c.words) << '"' << c.line << '"';
    }
}

TEST(Utility, LineAngleFromUToV)
{
    const double pi = 3.141592654;
    struct Case { double ux, uy, vx, vy, angle; };
    const Case cases[] = {
        {1, 0, 0, 1, pi / 2},
        {1, 0, -1, 0, pi},
        {1, 0, 0, -1, -pi / 2},
        {1, 0, -1, -1, 5 * pi / 4},
        {1, 0, 1, 1, pi / 4},
        {1, 0, 3, 0, 0},
        {1, 0, -1, 1, 3 * pi / 4},
        {0, 1, 1, 0, -pi / 2},
        {2, 0, 0.00001, 5, pi / 2},         // cosine within 0.0001: a quarter turn
        {1, 0, 0, 0, 0},                    // a zero vector
        {0, 0, 1, 1, 0},
        {1, 0, 0.0000005, 0.0000005, 0},    // not longer than 0.000001
        {3, 4, -4, 3, pi / 2},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LineAngle(c.ux, c.uy, c.vx, c.vy), c.angle, 1e-9)
            << "(" << c.ux << "," << c.uy << ") to (" << c.vx << "," << c.vy << ")";
    }
}

TEST(Utility, FormatNumberTextRightAlignsInTheMaskWidth)
{
    struct Case { double value; const char* mask; const char* text; };
    const Case cases[] = {
        {1.5, "  ##0.000", "    1.500"},
        {-0.0004, "  ##0.000", "    0.000"},      // rounds to zero: no sign
        {-12345.678, "  ##0.000", "-12345.68"},   // rounded to the decimals that fit
        {123456789.123, "  ##0.000", "123456789"}, // the integer part alone, wider
        {3, "####0 ", "     3"},
        {0.0000000015, "0.000E+00", "1.500E-09"},
        {-1.5, "  ##0.000", "   -1.500"},
        {2.675, "0.00", "2.68"},
        {-2.675, "###0.00", "  -2.68"},
        {1234567, "##0", "1234567"},             // no point: unchanged, wider
        {12.5, "0.0", " 13"},                    // exactly all decimals go, the point too; then aligned
        {1234.5, "##0.0", " 1235"},                // the same with a longer integer part
        {12.25, "##0.0", " 12.3"},
        {0, "0.000E+00", "0.000E+00"},
        {-0.0000000015, "0.000E+00", "-1.500E-09"},
        {1234.5, "  0.000E+00", "  1.235E+03"},
        {0.5, "#", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumberText(c.value, c.mask), c.text) << c.value << " with \"" << c.mask << '"';
    }
}

TEST(Utility, FormatNumberTextRoundsATextTooWideForItsMaskToTheDecimalsThatFit)
{
    struct Case { double value; const char* mask; const char* text; };
    const Case cases[] = {
        // A reaction field of twelve characters.
        {-605036203.571, " ######0.000", "-605036203.6"},
        {605036203.571, " ######0.000", "605036203.57"},
        {-605036203.549, " ######0.000", "-605036203.5"},
        {-605036203.55, " ######0.000", "-605036203.6"},  // half away from zero on the 15-digit text
        {-10.245, "#0.00", "-10.2"},                      // from the value, not from the rounded 10.25
        {-12345.678, "###0.000", "-12345.7"},
        // A carry into a new digit costs a further decimal.
        {99.996, "0.000", "100.0"},
        {-99.996, "#0.000", "-100.0"},
        {-99999999.996, "######0.000", " -100000000"},
        {999999.996, "####0.00", " 1000000"},
        // No decimal fits: the value rounded to an integer, wider than the mask when it must be.
        {123456789.5, "  ##0.000", "123456790"},
        {-123456789.5, "  ##0.000", "-123456790"},
        {123456789.49, "  ##0.000", "123456789"},
        {-1002.675, "##0.00", " -1003"},
        // A value that rounds to zero loses its sign.
        {-0.04, "0.00", " 0.0"},
        {-0.06, "0.00", "-0.1"},
        {-0.0004, "0.000", "0.000"},
        // "#" decimals and a mask of the general layout.
        {1234567.1234567, "######.######", "1234567.12346"},
        {-1234567.891, "#,##0.00", "-1,234,568"},
        {-1234.567, "#,##0.00", "-1,234.6"},
        {-1.56, "0.0%", "-156%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumberText(c.value, c.mask), c.text) << c.value << " with \"" << c.mask << '"';
    }
}

TEST(Utility, FormatFixedOrExpGivesTenCharacters)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {1.5, "       1.5"},
        {0, "         0"},
        {2, "         2"},
        {-0.0000000025, "-2.500E-09"},
        {1234567890, " 1.235E+09"},
        {0.00000001, " 1.000E-08"},
        {123456.7891234, "123456.789"},
        {1234.5678901234, "1234.56789"},
        {-123456789.25, "-123456789"},
        {-1.5, "      -1.5"},
        {999999999, " 999999999"},
        {-0.25, "     -0.25"},
        {0.1 + 0.2, "       0.3"},
        {1e300, "1.000E+300"},
        {-1e300, "-1.00E+300"},   // a sign and a three-digit exponent
        {-1e-300, "-1.00E-300"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixedOrExp(c.value), c.text) << c.value;
    }
}

TEST(Utility, FormatFixedOrExpNeverExceedsTenCharactersNorKeepsTrailingZeros)
{
    const double values[] = {1, -1, 0.5, 1e-9, -1e-9, 12.3456789012, -98765.4321, 123456789.5, -123456789.5,
                             -12345678.95, 1e9, -1e9, 1e10, 3.3e-8, 7.77e123, -7.77e-123, 100, -100};
    for (const double v : values) {
        const std::string s = FormatFixedOrExp(v);
        EXPECT_EQ(s.size(), 10u) << v << " -> \"" << s << '"';
        if (s.find('.') != std::string::npos && s.find('E') == std::string::npos) {
            EXPECT_NE(s.back(), '0') << v << " -> \"" << s << '"';
            EXPECT_NE(s.back(), '.') << v << " -> \"" << s << '"';
        }
    }
}

TEST(Utility, UnitConversions)
{
    EXPECT_EQ(MmToPoints(3), 8.5);
    EXPECT_EQ(MmToPoints(25.4 / 72), 1.0);
    EXPECT_EQ(MmToPoints(10), 28.3);
    EXPECT_EQ(MmToTwips(10), 567);
    EXPECT_EQ(MmToTwips(1), 57);           // 56.7 + 0.5, rounded down
    EXPECT_EQ(MmToTwips(0.5), 28);         // 28.35 + 0.5
    EXPECT_EQ(MmToTwips(-1), -57);         // -56.2 rounded down
    EXPECT_DOUBLE_EQ(TwipsToMm(567), 10);
    EXPECT_DOUBLE_EQ(TwipsToMm(56.7), 1);
    EXPECT_DOUBLE_EQ(TwipsToPixels(1440, 96), 96);
    EXPECT_DOUBLE_EQ(TwipsToPixels(15, 96), 1);
    EXPECT_DOUBLE_EQ(PixelsToTwips(96, 96), 1440);
    EXPECT_DOUBLE_EQ(PixelsToTwips(1, 120), 12);
    EXPECT_THROW(PixelsToTwips(1, 0), KorvelError);
}

// --- DeleteFolderTree -------------------------------------------------------

namespace {

class TempTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/korvel_delete_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        dataRoot = root / "DATA";
        settings = root / "settings";
        fs::create_directories(dataRoot);
        fs::create_directories(settings);
        guard = {dataRoot, settings};
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    static void Touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    // A project folder with files and sub-folders two levels deep.
    fs::path MakeProject(const std::string& name)
    {
        const fs::path p = dataRoot / name;
        Touch(p / "model.inp");
        Touch(p / "WK" / "NODE");
        Touch(p / "M01.ANA" / "AN" / "FT008");
        Touch(p / "M01.ANA" / "result.txt");
        fs::create_directories(p / "empty");
        return p;
    }

    fs::path root, dataRoot, settings;
    ProtectedFolders guard;
};

}  // namespace

TEST_F(TempTree, WithoutTheFlagTheFolderStaysEmpty)
{
    const fs::path p = MakeProject("例題－１.kor");
    DeleteFolderTree(p, DeletableFolder::Project, false, guard);
    ASSERT_TRUE(fs::is_directory(p));
    EXPECT_TRUE(fs::is_empty(p));
}

TEST_F(TempTree, WithTheFlagTheFolderIsGone)
{
    const fs::path p = MakeProject("Sample.KOR");
    DeleteFolderTree(p.string() + "/", DeletableFolder::Project, true, guard);
    EXPECT_FALSE(fs::exists(p));
    EXPECT_TRUE(fs::is_directory(dataRoot));
}

TEST_F(TempTree, AHiddenFileKeepsItsFolderAndTheFoldersAboveIt)
{
    const fs::path p = MakeProject("h.kor");
    Touch(p / "M01.ANA" / "AN" / ".keep");
    DeleteFolderTree(p, DeletableFolder::Project, true, guard);
    EXPECT_TRUE(fs::exists(p / "M01.ANA" / "AN" / ".keep"));
    EXPECT_FALSE(fs::exists(p / "M01.ANA" / "AN" / "FT008"));
    EXPECT_FALSE(fs::exists(p / "M01.ANA" / "result.txt"));
    EXPECT_FALSE(fs::exists(p / "model.inp"));
    EXPECT_FALSE(fs::exists(p / "WK"));
    EXPECT_FALSE(fs::exists(p / "empty"));
}

TEST_F(TempTree, AMissingFolderIsNothingToDo)
{
    EXPECT_NO_THROW(DeleteFolderTree(dataRoot / "none.kor", DeletableFolder::Project, true, guard));
    EXPECT_NO_THROW(DeleteFolderTree(dataRoot / "x.kor" / "M.ANA", DeletableFolder::Result, true, {}));
}

TEST_F(TempTree, ResultFoldersAndWorkFolderContents)
{
    const fs::path p = MakeProject("r.kor");
    DeleteFolderTree(p / "M01.ANA", DeletableFolder::Result, true, guard);
    EXPECT_FALSE(fs::exists(p / "M01.ANA"));
    EXPECT_TRUE(fs::exists(p / "model.inp"));

    Touch(p / "WK" / "sub" / "ELEM");
    DeleteFolderTree(p / "WK", DeletableFolder::WorkContents, false, guard);
    ASSERT_TRUE(fs::is_directory(p / "WK"));
    EXPECT_TRUE(fs::is_empty(p / "WK"));

    Touch(root / "work" / "AN" / "STIFF");
    DeleteFolderTree(root / "work" / "AN", DeletableFolder::WorkContents, false, {});
    EXPECT_TRUE(fs::is_empty(root / "work" / "AN"));
}

TEST_F(TempTree, RefusesAFolderOfAnotherKind)
{
    const fs::path p = MakeProject("k.kor");
    Touch(root / "plain" / "keep.txt");
    struct Case { fs::path folder; DeletableFolder kind; bool removeFolder; };
    const Case cases[] = {
        {root / "plain", DeletableFolder::Project, true},
        {root / "plain", DeletableFolder::Result, true},
        {root / "plain", DeletableFolder::WorkContents, false},
        {p, DeletableFolder::Result, true},
        {p / "M01.ANA", DeletableFolder::Project, true},
        {p / "WK", DeletableFolder::WorkContents, true},  // the work folder itself stays
        {p / "WK", DeletableFolder::Result, false},
        {root, DeletableFolder::Project, true},
        {"/", DeletableFolder::Project, false},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(DeleteFolderTree(c.folder, c.kind, c.removeFolder, guard), KorvelError) << c.folder;
    }
    EXPECT_TRUE(fs::exists(root / "plain" / "keep.txt"));
    EXPECT_TRUE(fs::exists(p / "model.inp"));
    EXPECT_TRUE(fs::exists(p / "WK" / "NODE"));
}

TEST_F(TempTree, RefusesTheDataRootTheSettingsFolderAndTheirAncestors)
{
    const fs::path outer = root / "outer.kor";
    const fs::path data = outer / "DATA.kor";
    const fs::path set = root / "set.kor";
    Touch(data / "p.kor" / "model.inp");
    Touch(set / "settings.ini");
    const ProtectedFolders kept{data, set};
    EXPECT_THROW(DeleteFolderTree(data, DeletableFolder::Project, true, kept), KorvelError);
    EXPECT_THROW(DeleteFolderTree(outer, DeletableFolder::Project, false, kept), KorvelError);
    EXPECT_THROW(DeleteFolderTree(set, DeletableFolder::Project, true, kept), KorvelError);
    EXPECT_THROW(DeleteFolderTree(data.string() + "/", DeletableFolder::Project, true, kept), KorvelError);
    EXPECT_TRUE(fs::exists(data / "p.kor" / "model.inp"));
    EXPECT_TRUE(fs::exists(set / "settings.ini"));
    DeleteFolderTree(data / "p.kor", DeletableFolder::Project, true, kept);
    EXPECT_FALSE(fs::exists(data / "p.kor"));
}

TEST_F(TempTree, AProjectFolderNeedsBothProtectedFolders)
{
    const fs::path p = MakeProject("n.kor");
    EXPECT_THROW(DeleteFolderTree(p, DeletableFolder::Project, true, {}), std::logic_error);
    EXPECT_THROW(DeleteFolderTree(p, DeletableFolder::Project, true, {dataRoot, {}}), std::logic_error);
    EXPECT_TRUE(fs::exists(p / "model.inp"));
}

TEST_F(TempTree, NeverFollowsSymbolicLinks)
{
    Touch(root / "outside" / "precious.txt");
    Touch(root / "outside" / "dir" / "precious2.txt");
    const fs::path p = MakeProject("l.kor");
    fs::create_symlink(root / "outside" / "precious.txt", p / "file-link");
    fs::create_directory_symlink(root / "outside" / "dir", p / "dir-link");
    fs::create_directory_symlink(root / "outside", dataRoot / "link.kor");

    // A link named like a project folder is refused, its target untouched.
    EXPECT_THROW(DeleteFolderTree(dataRoot / "link.kor", DeletableFolder::Project, true, guard), KorvelError);

    // Links inside the tree are removed as links.
    DeleteFolderTree(p, DeletableFolder::Project, true, guard);
    EXPECT_FALSE(fs::exists(fs::symlink_status(p)));
    EXPECT_TRUE(fs::exists(root / "outside" / "precious.txt"));
    EXPECT_TRUE(fs::exists(root / "outside" / "dir" / "precious2.txt"));
}

TEST_F(TempTree, AFileThatCannotBeDeletedReachesTheCaller)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop the superuser";
    }
    const fs::path p = MakeProject("ro.kor");
    fs::permissions(p / "WK", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_THROW(DeleteFolderTree(p, DeletableFolder::Project, true, guard), KorvelError);
    fs::permissions(p / "WK", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(fs::exists(p / "WK" / "NODE"));
}

TEST_F(TempTree, RefusesAFolderReachedThroughALinkInAnyPartBelowTheProtectedFolder)
{
    Touch(root / "outside" / "z.kor" / "model.inp");
    Touch(root / "outside" / "m.ANA" / "FT021");
    Touch(root / "outside" / "WK" / "NODE");
    fs::create_directory_symlink(root / "outside", dataRoot / "linkdir");
    fs::create_directory_symlink(root / "outside", settings / "linkdir");
    struct Case {
        fs::path folder;
        DeletableFolder kind;
        bool removeFolder;
        ProtectedFolders protectedFolders;
    };
    const std::vector<Case> cases{
        {dataRoot / "linkdir" / "z.kor", DeletableFolder::Project, true, guard},
        {dataRoot / "linkdir" / "m.ANA", DeletableFolder::Result, true, guard},
        {dataRoot / "linkdir" / "m.ANA", DeletableFolder::Result, true, {}},
        {settings / "linkdir" / "WK", DeletableFolder::WorkContents, false, guard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        EXPECT_THROW(DeleteFolderTree(c.folder, c.kind, c.removeFolder, c.protectedFolders), KorvelError);
    }
    EXPECT_TRUE(fs::exists(root / "outside" / "z.kor" / "model.inp"));
    EXPECT_TRUE(fs::exists(root / "outside" / "m.ANA" / "FT021"));
    EXPECT_TRUE(fs::exists(root / "outside" / "WK" / "NODE"));
    EXPECT_TRUE(fs::is_symlink(dataRoot / "linkdir"));
}

TEST_F(TempTree, ALinkAboveTheProtectedFolderDoesNotStopTheDelete)
{
    // The data root itself may be reached through a link the user made.
    fs::create_directory_symlink(dataRoot, root / "data-link");
    const fs::path p = MakeProject("ok.kor");
    DeleteFolderTree(root / "data-link" / "ok.kor", DeletableFolder::Project, true,
                     {root / "data-link", settings});
    EXPECT_FALSE(fs::exists(p));
}

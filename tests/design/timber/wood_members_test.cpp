// Member set-up from the model and FT031: kinds from the member angle,
// combined forces, section properties and the refresh of the forces.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "core/lookups.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "design/timber/wood_members.h"
#include "design/timber/wood_member_list.h"
#include "platform/error.h"

namespace korvel::design::timber {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace wood_members_test {
namespace {

namespace fs = std::filesystem;

// The timber design the functions under test are handed.
WoodDesignRec TestWood;

TEST(WoodMemberAngle, KindsFollowTheFoldedAngle)
{
    struct Case {
        double degrees;
        std::int16_t kind;
    };
    for (const Case& k : {Case{0.0, LowerChord}, Case{30.0, UpperChord}, Case{44.96, Web}, Case{45.0, Web},
                          Case{88.9, Web}, Case{89.0, Column}, Case{90.0, Column}, Case{150.0, UpperChord},
                          Case{180.0, LowerChord}, Case{-30.0, UpperChord}, Case{270.0, Column}}) {
        double r = k.degrees * std::numbers::pi / 180.0;
        double a = WoodMemberAngle(std::cos(r) * 3.0, std::sin(r) * 3.0);
        EXPECT_EQ(WoodKindForAngle(a), k.kind) << k.degrees << " -> " << a;
    }
    EXPECT_DOUBLE_EQ(WoodMemberAngle(-2.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(WoodMemberAngle(0.0, 5.0), 90.0);
}

TEST(WoodBucklingLength, RoundsToWholeMillimetres)
{
    EXPECT_EQ(WoodBucklingLengthText(2.4), "2400");
    EXPECT_EQ(WoodBucklingLengthText(2.4004), "2400");
    EXPECT_EQ(WoodBucklingLengthText(2.4006), "2401");
}

TEST(WoodToNewtons, TonneForceIsNewtonsByTheUnitFactorOfTheModelHanded)
{
    core::ModelUnits model;
    model.UnitFactor = 9.80665;
    EXPECT_NEAR(ToNewtons(model, 1.0), 9806.65, 1e-9);
    // The units of the window layer's model play no part.
    const double old = core::CurrentModel.UnitFactor;
    core::CurrentModel.UnitFactor = 1.0;
    model.UnitFactor = 10.0;
    EXPECT_NEAR(ToNewtons(model, 2.5), 25000.0, 1e-9);
    core::CurrentModel.UnitFactor = old;
}

class WoodMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("wood_members_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_oldFolder = core::AnalysisWorkFolder;
        core::AnalysisWorkFolder = m_dir.string() + "/";
        m_oldModel = core::CurrentModel;

        // Typed tables: one grade, one section "2-204".
        core::TimberGrades.assign(2, {});
        core::TimberGrades[1].Name = "SPF1";
        core::TimberGradeCount = 1;
        core::TimberSectionRec s;
        s.Name = "2-204";
        s.Area = 3.34;
        s.Ix = 7.09;
        s.Iy = 0.487;
        s.ix = 46.1;
        s.iy = 11.0;
        s.Zx = 28.5;
        s.Zy = 7.82;
        s.BraceRadius = 9.5;
        core::TimberSections = {{}, s};
        core::TimberSectionCount = 1;
        core::TimberSectionTable = {{}, s};
        core::TimberSectionTableCount = 1;
        core::SectionTablesLoaded = 1;
        core::WeakAxisRestraintNames[1] = "弱軸は面材の釘にて拘束  ";

        // Three elements: horizontal (section 1 names the table's section and
        // grade), rising at 30° (section 2 names unknown ones), vertical.
        core::AnalysisModelRec& m = core::CurrentModel;
        m = core::AnalysisModelRec{};
        m.NodeCount = 4;
        m.Nodes.assign(5, {});
        auto node = [&](int i, int n, double x, double y) {
            m.Nodes[i].Node = n;
            m.Nodes[i].X = x;
            m.Nodes[i].Y = y;
        };
        node(1, 1, 0.0, 0.0);
        node(2, 2, 2.4004, 0.0);
        node(3, 3, 2.4004 + 2.0 * std::cos(std::numbers::pi / 6), 2.0 * std::sin(std::numbers::pi / 6));
        node(4, 4, 0.0, 3.0);
        m.ElementCount = 3;
        m.Elements.assign(4, {});
        auto elem = [&](int i, int n, int a, int b, int sec, double len) {
            m.Elements[i].Elem = n;
            m.Elements[i].NodeI = a;
            m.Elements[i].NodeJ = b;
            m.Elements[i].Section = sec;
            m.Elements[i].Length = len;
        };
        elem(1, 11, 1, 2, 1, 2.4004);
        elem(2, 12, 2, 3, 2, 2.0);
        elem(3, 13, 1, 4, 1, 3.0);
        m.SectionCount = 2;
        m.Sections.assign(3, {});
        m.Sections[1].Section = 1;
        m.Sections[1].Type = 7;
        m.Sections[1].TimberSectionName = " 2-204 ";
        m.Sections[1].SpeciesName = "SPF 1";
        m.Sections[2].Section = 2;
        m.Sections[2].Type = 8;
        m.Sections[2].TimberSectionName = "9-999";
        m.Sections[2].SpeciesName = "Oak";
        m.LoadCaseCount = 2;
        core::InvalidateLookupIndexes();

        TestWood = DefaultWoodDesign(3);
        TestWood.StdGrade = "StdG";
        TestWood.StdSection = "StdS";
    }
    void TearDown() override
    {
        core::AnalysisWorkFolder = m_oldFolder;
        core::CurrentModel = m_oldModel;
        core::InvalidateLookupIndexes();
        TestWood = {};
        fs::remove_all(m_dir);
    }
    // Value of component c, load case lc, element e: 100 lc + 10 e + c, with
    // N(I) and N(J) of element 1 chosen so that the member is in compression.
    static double V(int c, int lc, int e) { return 100.0 * lc + 10.0 * e + c; }
    void WriteFt031(int dropLast = 0) const
    {
        std::string text;
        int n = 0;
        for (int lc = 1; lc <= 2; ++lc)
            for (int e = 1; e <= 3; ++e)
                for (int c = 1; c <= 7; ++c) {
                    if (++n > 42 - dropLast) break;
                    text += " " + std::to_string(V(c, lc, e)) + "\r\n";
                }
        std::ofstream(m_dir / "FT031", std::ios::binary) << text;
    }

    fs::path m_dir;
    std::string m_oldFolder;
    core::AnalysisModelRec m_oldModel;
};

TEST_F(WoodMembers, InitBuildsEveryMemberFromTheModelAndTheForces)
{
    WriteFt031();
    TestWood.Coef(1, 1) = "1.0";
    TestWood.Coef(1, 2) = "0.5x";  // leading number 0.5
    TestWood.Coef(2, 2) = "abc";   // counts 0
    TestWood.Members(1).Case1Forces(7, 1) = 99.0;  // discarded with the old members
    InitWoodMembers(TestWood, core::CurrentModel);
    const WoodDesignRec& d = TestWood;
    ASSERT_EQ(d.MemberCount, 3);
    EXPECT_EQ(d.Result(2), -1);
    EXPECT_EQ(d.Run(3), -1);

    const WoodMemberRec& m1 = d.Members(1);
    EXPECT_EQ(m1.ElemNo, 11);
    EXPECT_EQ(m1.NodeJ, 2);
    EXPECT_EQ(m1.Kind, LowerChord);
    EXPECT_EQ(m1.Grade, "SPF1");
    EXPECT_EQ(m1.Section, "2-204");
    EXPECT_EQ(m1.BucklingLength, "2400");
    EXPECT_EQ(m1.Fsys, "1.25");
    EXPECT_EQ(m1.Case2End, 1);
    EXPECT_DOUBLE_EQ(m1.A, 3.34);
    EXPECT_DOUBLE_EQ(m1.ix, 46.1);
    // Row 1: 1.0 × lc1 + 0.5 × lc2.
    EXPECT_DOUBLE_EQ(m1.Case1Forces(1, 1), V(1, 1, 1) + 0.5 * V(1, 2, 1));
    EXPECT_DOUBLE_EQ(m1.Case1Forces(1, 2), V(3, 1, 1) + 0.5 * V(3, 2, 1));
    EXPECT_DOUBLE_EQ(m1.Case2Forces(1, 1), V(4, 1, 1) + 0.5 * V(4, 2, 1));
    EXPECT_DOUBLE_EQ(m1.Case2Forces(1, 2), V(6, 1, 1) + 0.5 * V(6, 2, 1));
    EXPECT_DOUBLE_EQ(m1.Case3Forces(1, 1), (3.0 * 1.5) / 2.0);
    EXPECT_DOUBLE_EQ(m1.Case3Forces(1, 2), V(7, 1, 1) + 0.5 * V(7, 2, 1));
    EXPECT_DOUBLE_EQ(m1.Case1Forces(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(m1.Case1Forces(7, 1), 0.0);
    // One combination with N(J) - N(I) > 0, none below: tension.
    EXPECT_EQ(m1.Tension, 1);
    EXPECT_EQ(m1.AxisN, 0);
    EXPECT_EQ(m1.Restraint, 0);
    EXPECT_EQ(m1.RestraintText, "");

    const WoodMemberRec& m2 = d.Members(2);
    EXPECT_EQ(m2.Kind, UpperChord);
    EXPECT_EQ(m2.Grade, "StdG");
    EXPECT_EQ(m2.Section, "StdS");
    EXPECT_EQ(m2.Restraint, 1);
    EXPECT_EQ(m2.RestraintText, "弱軸は面材の釘にて拘束");
    EXPECT_DOUBLE_EQ(m2.A, 0.0);

    const WoodMemberRec& m3 = d.Members(3);
    EXPECT_EQ(m3.Kind, Column);
    EXPECT_EQ(m3.AxisN, 1);
    EXPECT_EQ(m3.AxisM, 0);
    EXPECT_EQ(m3.BucklingLength, "3000");
}

TEST_F(WoodMembers, BlankFactorsMakeATensionMember)
{
    WriteFt031();
    InitWoodMembers(TestWood, core::CurrentModel);
    EXPECT_EQ(TestWood.Members(1).Tension, 1);
    EXPECT_DOUBLE_EQ(TestWood.Members(1).Case1Forces(1, 1), 0.0);
}

TEST_F(WoodMembers, CompressionWhenMoreCombinationsShorten)
{
    WriteFt031();
    TestWood.Coef(1, 1) = "-1";
    TestWood.Coef(2, 1) = "-2";
    TestWood.Coef(3, 1) = "1";
    InitWoodMembers(TestWood, core::CurrentModel);
    EXPECT_EQ(TestWood.Members(1).Tension, 0);
}

TEST_F(WoodMembers, HeavySnowRegionUsesRowsSixToThirteen)
{
    WriteFt031();
    TestWood.Region = 1;
    TestWood.Coef(13, 1) = "2";
    TestWood.Coef(5, 1) = "7";  // ordinary row, not used
    InitWoodMembers(TestWood, core::CurrentModel);
    EXPECT_DOUBLE_EQ(TestWood.Members(1).Case1Forces(8, 1), 2.0 * V(1, 1, 1));
    EXPECT_DOUBLE_EQ(TestWood.Members(1).Case1Forces(5, 1), 0.0);
}

TEST_F(WoodMembers, KneeBraceGetsTheBraceRadiusAndEditedPropertiesStay)
{
    WoodMemberRec m;
    m.Section = "2 - 204";
    m.Kind = KneeBrace;
    ASSERT_TRUE(ApplyTimberSectionProperties(m));
    EXPECT_EQ(m.Section, "2-204");
    EXPECT_DOUBLE_EQ(m.ix, 9.5);
    EXPECT_DOUBLE_EQ(m.iy, 9.5);
    m.PropsEdited = 1;
    m.A = 77.0;
    EXPECT_FALSE(ApplyTimberSectionProperties(m));
    EXPECT_DOUBLE_EQ(m.A, 77.0);
    m.PropsEdited = 0;
    m.Section = "nothing";
    EXPECT_FALSE(ApplyTimberSectionProperties(m));
}

TEST_F(WoodMembers, ShortOrMissingFt031ChangesNothing)
{
    const WoodDesignRec before = TestWood;
    EXPECT_THROW(InitWoodMembers(TestWood, core::CurrentModel), KorvelError);
    EXPECT_EQ(TestWood, before);
    WriteFt031(1);
    EXPECT_THROW(InitWoodMembers(TestWood, core::CurrentModel), KorvelError);
    EXPECT_THROW(RefreshWoodMemberForces(TestWood, core::CurrentModel), KorvelError);
    EXPECT_EQ(TestWood, before);
}

TEST_F(WoodMembers, MembersAreBuiltFromTheModelHandedNotFromTheWindowLayersModel)
{
    WriteFt031();
    TestWood.Coef(1, 1) = "1.0";
    WoodDesignRec fromWindowModel = TestWood;
    InitWoodMembers(fromWindowModel, core::CurrentModel);
    // The analysed model handed over; the window layer's model meanwhile
    // another one, of one element in SI units.
    core::AnalysisModelRec analysed = core::CurrentModel;
    analysed.UnitFactor = 10.0;
    core::CurrentModel = core::AnalysisModelRec{};
    core::CurrentModel.ElementCount = 1;
    core::CurrentModel.LoadCaseCount = 1;
    core::CurrentModel.OutputUnits = 1;

    InitWoodMembers(TestWood, analysed);

    EXPECT_EQ(TestWood.Model, core::ModelUnitsOf(analysed));
    EXPECT_EQ(TestWood.Model.ElementCount, 3);
    EXPECT_EQ(TestWood.Members.Items, fromWindowModel.Members.Items);
    EXPECT_EQ(TestWood.Members(2).Kind, UpperChord);
    EXPECT_DOUBLE_EQ(TestWood.Members(1).Case1Forces(1, 1), V(1, 1, 1));
    RefreshWoodMemberForces(TestWood, analysed);
    EXPECT_EQ(TestWood.Members.Items, fromWindowModel.Members.Items);
    EXPECT_DOUBLE_EQ(ToNewtons(TestWood.Model, 1.0), 10000.0);
}

// A member whose element's section is steel, B×D or given directly is not
// run by default, and the listing names the members left so.
TEST_F(WoodMembers, AMemberOfAnotherMaterialIsNotRunByDefaultAndIsNamed)
{
    WriteFt031();
    core::AnalysisModelRec& m = core::CurrentModel;
    m.SectionCount = 4;
    m.Sections.resize(5);
    m.Sections[3].Section = 3;
    m.Sections[3].Type = 2;
    m.Sections[3].P1 = 200;
    m.Sections[3].P2 = 100;
    m.Sections[3].P3 = 5.5;
    m.Sections[3].P4 = 8;
    m.Sections[4].Section = 4;
    m.Sections[4].Type = 1;
    m.Sections[4].P1 = 30;
    m.Sections[4].P2 = 60;
    m.Elements[2].Section = 3;
    m.Elements[3].Section = 4;
    core::InvalidateLookupIndexes();
    InitWoodMembers(TestWood, m);
    EXPECT_EQ(TestWood.Run(1), WoodTrue);
    EXPECT_EQ(TestWood.Run(2), 0);
    EXPECT_EQ(TestWood.Run(3), 0);
    // Its member is still built, so that the user may run it.
    EXPECT_EQ(TestWood.Members(2).Section, "StdS");

    TestWood.Run(3) = WoodTrue;  // the user runs it: it is checked as listed
    const std::vector<design::OtherMaterialMember> others = MembersOfOtherMaterial(TestWood, m);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].Row, 2);
    EXPECT_EQ(others[0].ElemNo, 12);
    EXPECT_EQ(others[0].Analysed, "Ｈ形鋼 200x100x5.5x8");
    EXPECT_EQ(WoodOtherMaterialBlock(others),
              (std::vector<std::string>{"■ 算定していない部材", "",
                                        "※ 次の部材は、解析モデルの断面が木材でないため、断面算定をおこないません",
                                        "　　部材NO12　解析モデルの断面 Ｈ形鋼 200x100x5.5x8", ""}));
    EXPECT_TRUE(WoodOtherMaterialBlock({}).empty());
}

// Members the user set keep every value the user set through a new analysis:
// matched by element number, the new element gets its default member, a
// removed element's member goes, and the end nodes and every value not set
// follow the model.
TEST_F(WoodMembers, MatchingKeepsWhatTheUserSetByElementNumber)
{
    WriteFt031();
    TestWood.Coef(1, 1) = "1";
    InitWoodMembers(TestWood, core::CurrentModel);
    TestWood.WoodMembersPending = 0;
    WoodMemberRec& typed = TestWood.Members(2);
    typed.BucklingLength = "4800";
    typed.Fsys = "1.5";
    typed.Kind = KneeBrace;
    typed.Grade = "SPF1";
    typed.Section = "2-204";
    typed.PropsEdited = 1;
    typed.A = 12.5;
    for (const int c : {WoodColBuckling, WoodColFsys, WoodColKind, WoodColGrade, WoodColSection})
        MarkWoodTyped(typed, core::CurrentModel, c);
    ToggleWoodRun(TestWood, 1);
    TestWood.Result(2) = 1;
    const WoodMemberRec expected = typed;

    // Nothing changed: every member stays as it was.
    WoodDesignRec same = TestWood;
    MatchWoodMembers(same, core::CurrentModel);
    EXPECT_EQ(same.Members.Items, TestWood.Members.Items);
    EXPECT_EQ(same.Run.Items, TestWood.Run.Items);
    EXPECT_EQ(same.Result.Items, TestWood.Result.Items);

    // Element 11 removed, element 14 added in front, element 12 now ends at
    // node 4.
    core::AnalysisModelRec& m = core::CurrentModel;
    m.Elements[1].Elem = 14;
    m.Elements[1].NodeI = 4;
    m.Elements[1].NodeJ = 2;
    m.Elements[2].NodeJ = 4;
    core::InvalidateLookupIndexes();
    MatchWoodMembers(TestWood, m);
    ASSERT_EQ(TestWood.MemberCount, 3);
    EXPECT_EQ(TestWood.Members(1).ElemNo, 14);
    EXPECT_EQ(TestWood.Members(1).BucklingLength, "2400");
    EXPECT_EQ(TestWood.Run(1), WoodTrue);
    EXPECT_EQ(TestWood.Result(1), -1);
    WoodMemberRec kept = TestWood.Members(2);
    EXPECT_EQ(kept.NodeJ, 4);
    kept.NodeJ = expected.NodeJ;
    // The values the user set stay; those the user did not set (the axes and
    // the restraint) are the ones the model now gives the turned element.
    WoodDesignRec fresh = TestWood;
    InitWoodMembers(fresh, m);
    const WoodMemberRec& model = fresh.Members(2);
    EXPECT_NE(model.AxisN, expected.AxisN);
    EXPECT_EQ(kept.AxisN, model.AxisN);
    EXPECT_EQ(kept.AxisM, model.AxisM);
    EXPECT_EQ(kept.Restraint, model.Restraint);
    EXPECT_EQ(kept.RestraintText, model.RestraintText);
    kept.AxisN = expected.AxisN;
    kept.AxisM = expected.AxisM;
    kept.Restraint = expected.Restraint;
    kept.RestraintText = expected.RestraintText;
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(TestWood.Result(2), 1);
    EXPECT_EQ(TestWood.Members(3).ElemNo, 13);

    ForgetWoodResults(TestWood);
    EXPECT_EQ(TestWood.Result.Items, (std::vector<std::int16_t>{-1, -1, -1}));
}

// The vertical member 13 raised from 3 to 4.5 m and the design saved and read
// back between: its buckling length, which nobody set, follows (4500); the
// Fsys set on member 11 stays; member 11's buckling length set as the 2400 it
// showed stays when its element is lengthened to 3.6 m, and the run names it
// until the model's is taken.
TEST_F(WoodMembers, ValuesNobodySetFollowTheModelAndSetOnesStay)
{
    WriteFt031();
    TestWood.Coef(1, 1) = "1";
    InitWoodMembers(TestWood, core::CurrentModel);
    TestWood.WoodMembersPending = 0;
    ASSERT_EQ(TestWood.Members(3).BucklingLength, "3000");
    TestWood.Members(1).Fsys = "1.5";
    MarkWoodTyped(TestWood.Members(1), core::CurrentModel, WoodColFsys);
    MarkWoodTyped(TestWood.Members(1), core::CurrentModel, WoodColBuckling);
    SaveWoodDesign(TestWood);
    ASSERT_TRUE(fs::exists(m_dir / "DSN.WD.TYPED"));

    core::AnalysisModelRec& m = core::CurrentModel;
    m.Nodes[4].Y = 4.5;
    m.Elements[3].Length = 4.5;
    m.Nodes[2].X = 3.6;
    m.Elements[1].Length = 3.6;
    core::InvalidateLookupIndexes();
    TestWood = {};
    ASSERT_EQ(LoadWoodDesign(TestWood, m).Status, WoodLoadStatus::Loaded);
    MatchWoodMembers(TestWood, m);
    EXPECT_EQ(TestWood.Members(3).BucklingLength, "4500");
    EXPECT_EQ(TestWood.Members(1).Fsys, "1.5");
    EXPECT_EQ(TestWood.Members(1).BucklingLength, "2400");
    const std::vector<design::OtherSectionMember> changed = MembersWithChangedModel(TestWood, m);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].ElemNo, 11);
    EXPECT_EQ(changed[0].Listed, "入力値 座屈長=2400(mm)");
    EXPECT_EQ(changed[0].Analysed, "部材長 2.4004(m) → 3.6(m)");
    TakeModelValues(TestWood, m, 1);
    EXPECT_EQ(TestWood.Members(1).BucklingLength, "3600");
    EXPECT_EQ(TestWood.Members(1).Fsys, "1.5");
    EXPECT_TRUE(MembersWithChangedModel(TestWood, m).empty());
}

// A design file of an earlier version (no marks) keeps the compression the
// forces of its own analysis gave member 11; the loads reversed, the member
// is pulled, and the next visit shows it in tension: the sense follows the
// forces, nobody having typed it.
TEST_F(WoodMembers, AnOlderDesignFileTakesTheSenseOfTheNewForces)
{
    WriteFt031();
    TestWood.Coef(1, 1) = "-1";
    TestWood.Coef(2, 1) = "-2";
    TestWood.Coef(3, 1) = "1";
    InitWoodMembers(TestWood, core::CurrentModel);
    TestWood.WoodMembersPending = 0;
    ASSERT_EQ(TestWood.Members(1).Tension, 0);
    SaveWoodDesign(TestWood);
    fs::remove(m_dir / "DSN.WD.TYPED");

    // The same forces reversed.
    std::string text;
    for (int lc = 1; lc <= 2; ++lc)
        for (int e = 1; e <= 3; ++e)
            for (int c = 1; c <= 7; ++c) text += " " + std::to_string(-V(c, lc, e)) + "\r\n";
    std::ofstream(m_dir / "FT031", std::ios::binary) << text;
    TestWood = {};
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    MatchWoodMembers(TestWood, core::CurrentModel);
    EXPECT_EQ(TestWood.Members(1).Tension, 1);
    EXPECT_FALSE(TestWood.Members(1).Typed.Has(WoodColTension));
}

TEST_F(WoodMembers, RefreshTakesEachCaseFromItsElementAndKeepsTheRest)
{
    WriteFt031();
    TestWood.Coef(1, 1) = "1";
    InitWoodMembers(TestWood, core::CurrentModel);
    WoodMemberRec& m = TestWood.Members(1);
    m.Case1Elem = 13;  // CASE-1 from element 13's I end
    m.Case2Elem = 99;  // not in the model: CASE-2 keeps its forces
    m.Kind = Web;
    m.Case1Forces(7, 1) = 5.0;  // outside the ordinary region: kept
    const double oldCase2 = m.Case2Forces(1, 1);
    RefreshWoodMemberForces(TestWood, core::CurrentModel);
    const WoodMemberRec& r = TestWood.Members(1);
    EXPECT_DOUBLE_EQ(r.Case1Forces(1, 1), V(1, 1, 3));
    EXPECT_DOUBLE_EQ(r.Case1Forces(1, 2), V(3, 1, 3));
    EXPECT_DOUBLE_EQ(r.Case3Forces(1, 2), V(7, 1, 3));
    EXPECT_DOUBLE_EQ(r.Case2Forces(1, 1), oldCase2);
    EXPECT_DOUBLE_EQ(r.Case3Forces(1, 1), (oldCase2 - V(1, 1, 3)) / 2.0);
    EXPECT_DOUBLE_EQ(r.Case3Forces(7, 1), (0.0 - 5.0) / 2.0);
    EXPECT_EQ(r.Kind, Web);
}

}  // namespace
}  // namespace wood_members_test
}  // namespace korvel::design::timber

#include "design/timber/wood_member_edit.h"

namespace korvel::design::timber {
namespace wood_members_test {
namespace {

// A typed length or Fsys is stored only when its number fits the field whole.
TEST(WoodLengthText, FitsOnlyWhenTheFieldHoldsTheWholeNumber)
{
    const struct {
        const char* typed;
        bool fits;
    } cases[] = {
        {"3600", true},  {"12345678", true}, {"1.25", true},        {"abc", true},  {"1E999", true},
        {"-", true},     {"123456789", false}, {"0.0000012", true}, {"0.00000123456", false}, {"1.2345678", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WoodLengthFieldFits(c.typed), c.fits) << c.typed;
}

// The member dialog stores a blank or a number not below 0 that fits; text,
// a lone sign and negatives are refused.
TEST(WoodLengthText, AcceptedWhenBlankOrANumberNotBelowZeroThatFits)
{
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"", true},       {"  ", true},    {"3600", true},  {" 1.25 ", true}, {"0", true},
        {"1e-400", true}, {"abc", false},  {"12t", false},  {"-", false},     {".", false},
        {"-100", false},  {"-0.5", false}, {"1E999", false}, {"123456789", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WoodLengthFieldAccepted(c.typed), c.accepted) << c.typed;
}

}  // namespace
}  // namespace wood_members_test
}  // namespace korvel::design::timber

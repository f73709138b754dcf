// The default RC member rows: kind from the inclination, section, face
// lengths, slab bars, mechanism state and forces from FT031.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "rc_member_list_support.h"

using namespace korvel::design::rc;
using rctest::TestRc;
namespace core = korvel::core;
using rctest::RcMemberListFixture;

namespace {

class RcMemberDefaults : public RcMemberListFixture {};

// The slope counts without its sign, and only a member steeper than 45 degrees is a column: 46 and
// -60 degrees give 1, while 45 and -45 give 0.
TEST_F(RcMemberDefaults, KindFollowsTheInclinationWithFortyFiveDegreesAGirder) {
    struct Case {
        const char* name;
        double dx, dy;
        std::int16_t kind;
    };
    const double deg = std::numbers::pi / 180.0;
    const Case cases[] = {
        {"vertical", 0.0, 3.0, 1},
        {"horizontal", 6.0, 0.0, 0},
        {"45 degrees", 3.0, 3.0, 0},
        {"46 degrees", 1.0, std::tan(46 * deg), 1},
        {"-60 degrees", 1.0, std::tan(-60 * deg), 1},
        {"30 degrees", 1.0, std::tan(30 * deg), 0},
        {"-45 degrees", 2.0, -2.0, 0},
        {"vertical downwards", 0.0, -4.0, 1},
    };
    std::vector<std::pair<double, double>> xy;
    for (const Case& c : cases) {
        xy.push_back({10.0, 5.0});
        xy.push_back({10.0 + c.dx, 5.0 + c.dy});
    }
    Nodes(xy);
    int e = 0;
    for (const Case& c : cases) {
        ++e;
        // Case e has two nodes of its own, 2e - 1 and 2e, so case 3 joins nodes 5 and 6. Element
        // numbers start at 101 to differ from the row index, which shows up any mix-up of the two.
        AddElement(100 + e, 2 * e - 1, 2 * e, std::hypot(c.dx, c.dy));
    }
    // With IGIR 1 no slab bars are given at all, so another value is needed for the bars to tell
    // girders from columns.
    TestRc.RcCond.IGIR = 2;
    TestRc.RcCond.SLAB = 2.85;
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    // One more than the cases, because row 0 is unused. ASSERT is needed since the loop below
    // indexes the rows.
    ASSERT_EQ(TestRc.RcMembers.size(), std::size(cases) + 1);
    e = 0;
    for (const Case& c : cases) {
        const RcMemberRec& r = TestRc.RcMembers[static_cast<std::size_t>(++e)];
        EXPECT_EQ(r.ElemNo, 100 + e) << c.name;
        EXPECT_EQ(r.ISS, c.kind) << c.name;
        EXPECT_EQ(r.SlabBars, c.kind == 0 ? 2.85 : 0.0) << c.name;
        EXPECT_EQ(r.Skip, 0) << c.name;
    }
}

// The example floor grid: nodes on a 4 m × 3 m grid, elements 1–6 along X,
// 7–12 along Y; every one of them is a girder, with the slab bars of one.
TEST_F(RcMemberDefaults, EveryMemberOfAPlaneGridIsAGirder) {
    Nodes({{0, 0}, {4, 0}, {8, 0}, {0, 3}, {4, 3}, {8, 3}, {0, 6}, {4, 6}, {8, 6}});
    const int ends[12][2] = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9},
                             {1, 4}, {4, 7}, {2, 5}, {5, 8}, {3, 6}, {6, 9}};
    // The first six elements run along X and are 4 m long, the rest run along Y and are 3 m long;
    // by inclination alone the latter would be columns.
    for (int e = 0; e < 12; ++e) AddElement(e + 1, ends[e][0], ends[e][1], e < 6 ? 4.0 : 3.0);
    TestRc.RcCond.IGIR = 2;
    TestRc.RcCond.SLAB = 2.85;

    // Analysis type 3 is the plane grid, where Y is a direction in the floor and not the height,
    // so the inclination must not decide the kind.
    core::CurrentModel.AnalysisType = 3;
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    for (int e = 1; e <= 12; ++e) {
        EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].ISS, 0) << e;
        EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].SlabBars, 2.85) << e;
    }

    // The same members in a plane frame: those along Y are columns.
    core::CurrentModel.AnalysisType = 1;
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    for (int e = 1; e <= 12; ++e) EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].ISS, e <= 6 ? 0 : 1) << e;
}

TEST_F(RcMemberDefaults, AnEndNodeMissingFromTheModelGivesKindMinusOneWithoutSlabBars) {
    Nodes({{0, 0}, {6, 0}});
    AddElement(1, 1, 2, 6.0);
    AddElement(2, 1, 9, 6.0);  // node 9 is not in the model
    TestRc.RcCond.IGIR = 3;
    TestRc.RcCond.SLAB = 4.0;
    // The drawing's node list plays no part: empty, or holding other nodes.
    for (int variant = 0; variant < 2; ++variant) {
        core::OpenModelView.Nodes.assign(1, {});
        if (variant == 1) {
            core::ViewNodeRec v;
            v.Node = 9;
            // Slot 0 is unused, so the drawing has node 9 at (0, 40). Were it looked up there,
            // element 2 would stand vertical and come out as a column instead of -1.
            v.XY = {0, 0, 40.0};
            core::OpenModelView.Nodes.push_back(v);
        }
        // The node list was replaced directly, so the lookup indexes are dropped before the rows
        // are made again.
        core::InvalidateLookupIndexes();
        SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
        EXPECT_EQ(TestRc.RcMembers[1].ISS, 0) << variant;
        EXPECT_EQ(TestRc.RcMembers[1].SlabBars, 4.0) << variant;
        // No kind is assumed for the member: -1 is a value that the input checks refuse with check
        // 33.
        EXPECT_EQ(TestRc.RcMembers[2].ISS, -1) << variant;
        EXPECT_EQ(TestRc.RcMembers[2].SlabBars, 0.0) << variant;
    }
}

TEST_F(RcMemberDefaults, OnlyABxDSectionGivesWidthAndDepth) {
    Nodes({{0, 0}, {0, 3}});
    // The second argument is the section type, and type 1 is the B x D one. The H shape also has
    // two dimensions, but its 400 and 200 must not be taken for a concrete width and depth.
    AddSection(1, 1, 60, 70);
    AddSection(2, 2, 400, 200);  // H shape
    AddSection(3, 0, 5, 5);      // direct values
    AddElement(1, 1, 2, 3, 1);
    AddElement(2, 1, 2, 3, 2);
    AddElement(3, 1, 2, 3, 3);
    AddElement(4, 1, 2, 3, 8);  // no such section
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    // Zero stands for a size that could not be found. The input checks refuse a width of 0, so
    // such a row cannot be designed until a size is typed.
    const double expected[][2] = {{60, 70}, {0, 0}, {0, 0}, {0, 0}};
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].BB, expected[e - 1][0]) << e;
        EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].DD, expected[e - 1][1]) << e;
    }
}

// Steel, timber and directly given sections are not designed by default;
// the rows the run cannot design are named with their sections, while a
// row given a width and depth of its own is designed as typed.
TEST_F(RcMemberDefaults, MembersOfAnotherMaterialAreNotDesignedByDefaultAndNamedWithTheirSections) {
    Nodes({{0, 0}, {0, 3}});
    AddSection(1, 1, 60, 70);
    AddSection(2, 2, 400, 200);  // H shape
    AddSection(3, 8, 38, 184);   // timber
    AddSection(4, 0, 5, 5);      // direct values
    for (int e = 1; e <= 4; ++e) AddElement(e, 1, 2, 3, e);
    AddElement(5, 1, 2, 3);  // no section card: nothing known of its material
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    // Index 0 is filler. A known section of another material and an unknown section are treated
    // differently: elements 2 to 4 are skipped, while element 5 stays in the run.
    const int skip[] = {0, 0, 1, 1, 1, 0};
    for (int e = 1; e <= 5; ++e) EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].Skip, skip[e]) << e;
    auto others = MembersOfOtherMaterial(TestRc, core::CurrentModel);
    ASSERT_EQ(others.size(), 3u);
    EXPECT_EQ(others[0].Row, 2);
    EXPECT_EQ(others[0].ElemNo, 2);
    EXPECT_EQ(others[0].Analysed, "Ｈ形鋼 400x200x0x0");
    EXPECT_EQ(others[1].Analysed, "木材 38x184");
    EXPECT_EQ(others[2].Analysed, "直接入力");
    EXPECT_TRUE(MembersWithOtherSections(TestRc, core::CurrentModel).empty());

    // Skip does not decide who is listed as of another material, a typed size does. Row 2 is now
    // set to run but has no size and stays listed, and row 4 stays listed while still skipped. Row
    // 3 gets 10.5 x 18.4 and moves to the list of members run on another material, which gives the
    // typed size beside the analysed section.
    TestRc.RcMembers[2].Skip = 0;
    TestRc.RcMembers[3].Skip = 0;
    TestRc.RcMembers[3].BB = 10.5;
    TestRc.RcMembers[3].DD = 18.4;
    others = MembersOfOtherMaterial(TestRc, core::CurrentModel);
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].Row, 2);
    EXPECT_EQ(others[1].Row, 4);
    const auto asked = MembersRunOnOtherMaterial(TestRc, core::CurrentModel);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Row, 3);
    EXPECT_EQ(asked[0].Listed, "10.5x18.4(cm)");
    EXPECT_EQ(asked[0].Analysed, "木材 38x184");
}

TEST_F(RcMemberDefaults, FaceLengthsComeFromTheRigidZoneOnlyWhenFaceStressesAreAsked) {
    Nodes({{0, 0}, {6, 0}});
    AddRigidZone(4, 0.1, 0.05);
    AddElement(1, 1, 2, 6.0, 0, 4);
    AddElement(2, 1, 2, 6.0, 0, 0);  // no rigid zone
    AddElement(3, 1, 2, 6.0, 0, 7);  // unknown rigid-zone type
    TestRc.RcCond.JFACE = 1;
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    EXPECT_EQ(TestRc.RcMembers[1].XA, BlankCaseValue);
    EXPECT_EQ(TestRc.RcMembers[1].XB, BlankCaseValue);
    // The flag works the other way round from what one may expect: 0 asks for the stresses at the
    // faces and 1 for those at the nodes, so the lengths are filled in by this second run.
    TestRc.RcCond.JFACE = 0;
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    EXPECT_NEAR(TestRc.RcMembers[1].XA, 0.6, 1e-12);
    EXPECT_NEAR(TestRc.RcMembers[1].XB, 0.3, 1e-12);
    for (int e = 2; e <= 3; ++e) {
        EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].XA, BlankCaseValue) << e;
        EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].XB, BlankCaseValue) << e;
    }
    EXPECT_EQ(TestRc.RcMembers[1].ZL, 6.0);
}

TEST_F(RcMemberDefaults, SlabBarsGoToGirdersOnlyWhenTheShearMethodIsNotOne) {
    Nodes({{0, 0}, {6, 0}, {0, 3}});
    AddElement(1, 1, 2, 6.0);  // girder
    AddElement(2, 1, 3, 3.0);  // column
    TestRc.RcCond.SLAB = 3.97;
    // The girder gets the bars under methods 2 and 3, and the column gets none under any of the
    // three, although SLAB is set throughout.
    for (std::int16_t igir : {1, 2, 3}) {
        TestRc.RcCond.IGIR = igir;
        SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
        EXPECT_EQ(TestRc.RcMembers[1].SlabBars, igir == 1 ? 0.0 : 3.97) << igir;
        EXPECT_EQ(TestRc.RcMembers[2].SlabBars, 0.0) << igir;
    }
}

TEST_F(RcMemberDefaults, OptionalValuesAreBlankAndTheMechanismIsTheConditions) {
    Nodes({{0, 0}, {0, 3}});
    AddElement(1, 1, 2, 3.0);
    // The conditions hold one state and the row holds two, for compression and for tension; the 3
    // must reach both.
    TestRc.RcCond.MechanismState = 3;
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    const RcMemberRec& r = TestRc.RcMembers[1];
    // -1 says that no bar count was given; the input checks accept it and take it as 0.
    EXPECT_EQ(r.LLA, -1);
    EXPECT_EQ(r.IMECHA[1], 3);
    EXPECT_EQ(r.IMECHA[2], 3);
    EXPECT_EQ(r.AxialCorrection, BlankCaseValue);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(r.EAX[i], BlankCaseValue);
        EXPECT_EQ(r.YIELD1[i], BlankCaseValue);
        EXPECT_EQ(r.YIELD2[i], BlankCaseValue);
    }
}

TEST_F(RcMemberDefaults, ForcesAreCopiedFromFt031ByLoadCaseElementAndValue) {
    Nodes({{0, 0}, {6, 0}, {0, 3}});
    AddElement(1, 1, 2, 6.0);
    AddElement(2, 1, 3, 3.0);
    TestRc.RcCond.NLoad = 2;
    // Two load cases of two elements with seven values each, numbered in sequence so that a number
    // tells its place: load case 2, element 1, value 3 is 14 + 0 + 3 = 17.
    NumberedFt031(2 * 2 * 7);
    // The results have to be read before the rows are built, because the rows copy their forces
    // from resultForces.
    ASSERT_TRUE(ReadRcResultForces(TestRc.RcCond, core::CurrentModel.ElementCount, resultForces));
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    for (int e = 1; e <= 2; ++e) {
        const RcMemberRec& r = TestRc.RcMembers[static_cast<std::size_t>(e)];
        ASSERT_EQ(r.LoadCaseCount(), 2);
        for (int lc = 1; lc <= 2; ++lc)
            for (int k = 1; k <= 7; ++k)
                EXPECT_EQ(r.Forces[static_cast<std::size_t>(lc)][static_cast<std::size_t>(k)],
                          (lc - 1) * 14 + (e - 1) * 7 + k)
                    << e << " " << lc << " " << k;
        // Load cases and values both count from 1, and the unused slots 0 stay zero instead of
        // taking a neighbouring number.
        EXPECT_EQ(r.Forces[0][1], 0.0);
        EXPECT_EQ(r.Forces[1][0], 0.0);
    }
}

TEST_F(RcMemberDefaults, NoLoadCasesCopyNoForces) {
    Nodes({{0, 0}, {6, 0}});
    AddElement(1, 1, 2, 6.0);
    TestRc.RcCond.NLoad = 0;
    NumberedFt031(7);
    // Zero load cases need no values, so the read succeeds and the seven numbers in the results
    // are left aside.
    EXPECT_TRUE(ReadRcResultForces(TestRc.RcCond, core::CurrentModel.ElementCount, resultForces));
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    EXPECT_EQ(TestRc.RcMembers[1].LoadCaseCount(), 0);
}

TEST_F(RcMemberDefaults, OneMemberIsRebuiltAndTheOthersStay) {
    Nodes({{0, 0}, {6, 0}, {0, 3}});
    AddSection(1, 1, 40, 80);
    AddElement(1, 1, 2, 6.0, 1);
    AddElement(2, 1, 2, 6.0, 1);
    TestRc.RcCond.NLoad = 1;
    NumberedFt031(14);
    ReadRcResultForces(TestRc.RcCond, core::CurrentModel.ElementCount, resultForces);
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    for (int e = 1; e <= 2; ++e) {
        RcMemberRec& r = TestRc.RcMembers[static_cast<std::size_t>(e)];
        // Marks both rows with values the defaults would not give, so a rebuilt row can be told
        // from one left alone.
        r.Skip = 1;
        r.LLA = 12;
        r.BB = 99;
        r.Forces[1][3] = -1;
    }
    // Element 2 now stands vertical.
    core::CurrentModel.Elements[2].NodeJ = 3;
    core::CurrentModel.Elements[2].Length = 3.0;
    // The last argument picks the one row to rebuild; without it, as in the call above, the whole
    // table is made anew and the edits to row 1 would be lost.
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces, 2);
    EXPECT_EQ(TestRc.RcMembers[1].Skip, 1);
    EXPECT_EQ(TestRc.RcMembers[1].LLA, 12);
    EXPECT_EQ(TestRc.RcMembers[1].BB, 99);
    EXPECT_EQ(TestRc.RcMembers[1].Forces[1][3], -1);
    EXPECT_EQ(TestRc.RcMembers[2].Skip, 0);
    EXPECT_EQ(TestRc.RcMembers[2].LLA, -1);
    EXPECT_EQ(TestRc.RcMembers[2].BB, 40);
    EXPECT_EQ(TestRc.RcMembers[2].ISS, 1);
    EXPECT_EQ(TestRc.RcMembers[2].ZL, 3.0);
    // The forces come again from the results already read: value 3 of element 2 in load case 1 is
    // 7 + 3 = 10, which replaces the -1 set by hand.
    EXPECT_EQ(TestRc.RcMembers[2].Forces[1][3], 10);
}

}  // namespace

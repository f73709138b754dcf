// Loading the steel member rows (FT031, the member file, matching by element
// number) and the default row of an element.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/sections/steel_tables.h"
#include "design/steel/member_file.h"
#include "design/steel/member_list.h"
#include "design/steel/member_rows.h"
#include "member_list_support.h"
#include "platform/ui_port.h"
#include "platform/utility.h"
#include "steel_test_tables.h"

using namespace korvel::steel;
namespace core = korvel::core;
namespace ui = korvel::ui;
using steeltest::MemberListFixture;

namespace {

class MemberList : public MemberListFixture {
protected:
    // Nodes numbered 1..n at the given points.
    void Nodes(const std::vector<std::pair<double, double>>& xy) {
        auto& m = core::CurrentModel;
        m.Nodes.assign(1, {});
        for (std::size_t i = 0; i < xy.size(); ++i) {
            core::NodeRec n;
            n.Node = static_cast<int>(i) + 1;
            n.X = xy[i].first;
            n.Y = xy[i].second;
            m.Nodes.push_back(n);
        }
        m.NodeCount = static_cast<int>(xy.size());
        core::InvalidateLookupIndexes();
    }
    core::ElementRec& AddElement(int number, int nodeI, int nodeJ, double length, int section = 0) {
        auto& m = core::CurrentModel;
        core::ElementRec el;
        el.Elem = number;
        el.NodeI = nodeI;
        el.NodeJ = nodeJ;
        el.Length = length;
        el.Section = section;
        m.Elements.push_back(el);
        m.ElementCount = static_cast<int>(m.Elements.size()) - 1;
        core::InvalidateLookupIndexes();
        return m.Elements.back();
    }
    void AddSection(int number, std::int16_t type, double p1, double p2, double p3 = 0, double p4 = 0) {
        core::SectionRec s;
        s.Section = number;
        s.Type = type;
        s.P1 = p1;
        s.P2 = p2;
        s.P3 = p3;
        s.P4 = p4;
        core::CurrentModel.Sections.push_back(s);
        core::CurrentModel.SectionCount = static_cast<int>(core::CurrentModel.Sections.size()) - 1;
        core::InvalidateLookupIndexes();
    }
    // FT031 whose line i holds the number i, for `lines` lines.
    void NumberedFt031(int lines) {
        std::vector<std::string> l;
        for (int i = 1; i <= lines; ++i) l.push_back(" " + std::to_string(i) + " ");
        WriteLines("FT031", l);
    }
    // A "00004" member block of element `elem` with F value 3.3, XL `xl`, ZL
    // not stored, 2 load cases with typed axial forces -7 and -8.
    static std::vector<std::string> Block(int elem, const std::string& xl = " 9 ") {
        std::vector<std::string> l = {" " + std::to_string(elem) + " ", " 0 ", " 1 ", " 0 ", " 1 ", " .5 ", " .5 ",
                                      " 3 ", " 1 ", " 1 ", " 1 ", " 3.3 ", " 0 "};
        for (int i = 1; i <= 15; ++i) l.push_back(" " + std::to_string(i) + " ");
        for (const std::string& s : {std::string(" 35 "), xl, std::string(" 8 "), std::string(" 1 "),
                                     std::string(" 0 ")})
            l.push_back(s);
        for (int i = 0; i < 8; ++i) l.push_back(" 0 ");
        l.push_back(" 2 ");
        for (const char* s : {"-7 ", " 0 ", " 0 ", "-8 ", " 0 ", " 0 ", " 1 ", " 1 "}) l.push_back(s);
        return l;
    }
    void MemberFile(const std::string& format, const std::string& count,
                    const std::vector<std::vector<std::string>>& blocks) {
        std::vector<std::string> l = {format, count};
        for (const auto& b : blocks) l.insert(l.end(), b.begin(), b.end());
        WriteLines("DSN.S3", l);
    }
    // Three elements 1, 2, 3 along a beam line, 2 load cases, FT031 lines 1..42.
    void ThreeBeams() {
        Nodes({{0, 0}, {6, 0}, {12, 0}, {18, 0}});
        AddElement(1, 1, 2, 6);
        AddElement(2, 2, 3, 6);
        AddElement(3, 3, 4, 6);
        steeltest::TestSteel.SteelCond.SizeFor(2, 1);
        steeltest::TestSteel.SteelCond.FCH = 2.4;
        NumberedFt031(42);
    }
    bool IsDefault(int e) const { return steeltest::TestSteel.SteelMembers.at(e).FCH == 2.4 && steeltest::TestSteel.SteelMembers.at(e).XL == 6.0; }
    bool IsStored(int e) const { return steeltest::TestSteel.SteelMembers.at(e).FCH == 3.3; }

    Table2<double> resultForces;
    // The loader looks up the fillet radius of a kept row's shape in the
    // tables: empty ones unless a test loads its own.
    steeltest::EmptySectionTables m_tables;
};

TEST_F(MemberList, StoredRowsAreMatchedByElementNumberAndRefreshed) {
    ThreeBeams();
    MemberFile("00004", " 2 ", {Block(3), Block(1)});
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    ASSERT_EQ(SteelMemberCount(steeltest::TestSteel.SteelMembers), 3);
    EXPECT_TRUE(IsStored(1));
    EXPECT_TRUE(IsDefault(2));
    EXPECT_TRUE(IsStored(3));
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].ElemNo, 1);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].ElemNo, 3);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].ZL, 6.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].XL, 9.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].AxialCorr[2], -8.0);
    // Element 3 of load case 1 holds FT031 lines 15..21; its M(I) is value 3.
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].Forces.At(1, 1), 17.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].Forces.At(1, 10), 15.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].Forces.At(1, 8), 0.0);
    EXPECT_TRUE(std::filesystem::exists(File("DSN.S3")));
}

TEST_F(MemberList, TheDesignTakesTheAnalysedModelsUnitsAndCounts) {
    // The analysed model in SI and N by a unit factor of 9.8, with two load
    // cases; the window layer's model and the design before both in
    // engineering units with the standard factor and one load case.
    ThreeBeams();
    core::AnalysisModelRec analysed = core::CurrentModel;
    analysed.Title = "解析したモデル";
    analysed.AnalysisType = 2;
    analysed.InputUnits = 1;
    analysed.OutputUnits = 1;
    analysed.UnitFactor = 9.8;
    analysed.SmallForceUnit = 1;
    analysed.LoadCaseCount = 2;
    core::CurrentModel.LoadCaseCount = 1;
    steeltest::TestSteel.Model = {};
    steeltest::TestSteel.Model.LoadCaseCount = 1;
    LoadMemberList(steeltest::TestSteel, analysed, resultForces);
    const core::ModelUnits& model = steeltest::TestSteel.Model;
    EXPECT_EQ(model.AnalysisType, 2);
    EXPECT_EQ(model.InputUnits, 1);
    EXPECT_EQ(model.OutputUnits, 1);
    EXPECT_EQ(model.UnitFactor, 9.8);
    EXPECT_EQ(model.SmallForceUnit, 1);
    EXPECT_EQ(model.LoadCaseCount, 2);
    EXPECT_EQ(model.ElementCount, 3);
    EXPECT_EQ(model, core::ModelUnitsOf(analysed));
}

TEST_F(MemberList, TheListFollowsTheModelItIsHandedNotTheWindowLayersModel) {
    // The analysed model: three beams in engineering units; the window
    // layer's model meanwhile an SI model of one element numbered 3.
    ThreeBeams();
    MemberFile("00004", " 2 ", {Block(3), Block(1)});
    const core::AnalysisModelRec analysed = core::CurrentModel;
    core::CurrentModel = core::AnalysisModelRec{};
    Nodes({{0, 0}, {0, 4}});
    AddElement(3, 1, 2, 4);
    core::CurrentModel.OutputUnits = 1;
    core::CurrentModel.UnitFactor = 10;
    core::CurrentModel.LoadCaseCount = 7;

    LoadMemberList(steeltest::TestSteel, analysed, resultForces);

    EXPECT_EQ(steeltest::TestSteel.Model, core::ModelUnitsOf(analysed));
    ASSERT_EQ(SteelMemberCount(steeltest::TestSteel.SteelMembers), 3);
    // The stored F value 3.3 is kept as engineering units keep it (SI would
    // have replaced it), and the lengths are those of the analysed beams.
    EXPECT_TRUE(IsStored(1));
    EXPECT_TRUE(IsDefault(2));
    EXPECT_TRUE(IsStored(3));
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].ZL, 6.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[2].ISS, 0);  // a beam, not the vertical element 3
    // The grid and the member file count the analysed model's elements.
    WriteLines("SIG_S", {});
    EXPECT_EQ(SteelMembersToRowTexts(steeltest::TestSteel).size(), 4u);
    EXPECT_EQ(MemberFileLines(steeltest::TestSteel).at(1), " 3 ");
}

TEST_F(MemberList, TheFirstOfTwoBlocksOfOneElementWins) {
    ThreeBeams();
    MemberFile("00004", " 2 ", {Block(2, " 4 "), Block(2, " 5 ")});
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[2].XL, 4.0);
    EXPECT_TRUE(IsDefault(1));
}

TEST_F(MemberList, ABareTwoIsTheOldestFormatAndAnUnknownFormatIsDeleted) {
    ThreeBeams();
    auto old = Block(1);
    old.erase(old.begin() + 12);  // no CHUU line
    old.resize(old.size() - 2);   // no moment lines
    MemberFile("2", " 1 ", {old});
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_TRUE(IsStored(1));
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].XL, 9.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].MomentState, 0);

    MemberFile("00005", " 1 ", {Block(1)});
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_TRUE(IsDefault(1));
    EXPECT_FALSE(std::filesystem::exists(File("DSN.S3")));
}

TEST_F(MemberList, ForcesComeFromTheirFt031Lines) {
    Nodes({{0, 0}, {6, 0}, {12, 0}});
    AddElement(1, 1, 2, 6);
    AddElement(2, 2, 3, 6);
    steeltest::TestSteel.SteelCond.SizeFor(2, 1);
    NumberedFt031(28);
    for (bool stored : {false, true}) {
        if (stored) MemberFile("00004", " 1 ", {Block(2)});
        LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
        EXPECT_EQ(IsStored(2), stored);
        const SteelMemberRec& r = steeltest::TestSteel.SteelMembers[2];
        EXPECT_EQ(r.Forces.At(2, 2), 28.0);   // M(C) of case 2
        EXPECT_EQ(r.Forces.At(1, 10), 8.0);   // N(I) of case 1
        EXPECT_EQ(r.Forces.At(1, 1), 10.0);   // M(I)
        EXPECT_EQ(r.Forces.At(1, 3), 13.0);   // M(J)
        EXPECT_EQ(r.Forces.At(1, 4), 11.0);   // N(J)
        EXPECT_EQ(r.Forces.At(1, 5), 9.0);    // Q(I)
        EXPECT_EQ(r.Forces.At(1, 6), 12.0);   // Q(J)
        EXPECT_EQ(resultForces.At(7, 2), 22.0);
    }
}

TEST_F(MemberList, ANewLengthReachesZlAndTheSettingsStay) {
    ThreeBeams();
    core::CurrentModel.Elements[1].Length = 7.5;
    MemberFile("00004", " 1 ", {Block(1)});
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].ZL, 7.5);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].XL, 9.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].FCH, 3.3);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].NA[2], 6.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].AxialCorr[1], -7.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].KWELD, 3);
}

TEST_F(MemberList, LettersInANumberLineAreReportedOnceAndTheFileStays) {
    ThreeBeams();
    auto bad = Block(1);
    bad[5] = "abc";
    MemberFile("00004", " 1 ", {bad});
    const std::string before = steeltest::ReadBytes(File("DSN.S3"));
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "エラー");
    EXPECT_EQ(port.messages[0].text.rfind("エラー番号  13KORVEL でエラーが発生しました。 \r", 0), 0u)
        << port.messages[0].text;
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
    for (int e = 1; e <= 3; ++e) EXPECT_TRUE(IsDefault(e)) << e;
    EXPECT_EQ(steeltest::ReadBytes(File("DSN.S3")), before);
}

TEST_F(MemberList, AMemberFileCutInsideABlockIsDeletedWithoutAMessage) {
    ThreeBeams();
    auto cut = Block(1);
    cut.resize(30);
    MemberFile("00004", " 1 ", {cut});
    ui::ScriptedUiPort port;  // no answer queued: a message would fail
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(File("DSN.S3")));
    EXPECT_TRUE(std::filesystem::exists(File("FT031")));
    for (int e = 1; e <= 3; ++e) EXPECT_TRUE(IsDefault(e)) << e;
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].Forces.At(1, 10), 1.0);
}

TEST_F(MemberList, AShortOrMissingFt031IsReportedAndTheMemberFileStays) {
    ThreeBeams();
    MemberFile("00004", " 1 ", {Block(1)});
    const std::string before = steeltest::ReadBytes(File("DSN.S3"));
    NumberedFt031(41);
    struct Case {
        bool missing;
        const char* start;
    };
    for (const Case& c : {Case{false, "エラー番号  62KORVEL"}, Case{true, "エラー番号  53KORVEL"}}) {
        if (c.missing) std::filesystem::remove(File("FT031"));
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok);
        LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text.rfind(c.start, 0), 0u) << port.messages[0].text;
        for (int e = 1; e <= 3; ++e) EXPECT_TRUE(IsDefault(e)) << e;
        // No force of a partly read file reaches a row.
        EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].Forces.At(1, 10), 0.0);
        EXPECT_EQ(steeltest::ReadBytes(File("DSN.S3")), before);
    }
}

TEST_F(MemberList, NoMemberFileGivesDefaultRowsForEveryElement) {
    ThreeBeams();
    ui::ScriptedUiPort port;
    LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_TRUE(port.messages.empty());
    ASSERT_EQ(SteelMemberCount(steeltest::TestSteel.SteelMembers), 3);
    for (int e = 1; e <= 3; ++e) EXPECT_TRUE(IsDefault(e)) << e;
    // The angle is taken with π as 4·arctan 1, as it always was.
    EXPECT_EQ(korvel::Pi, 4 * std::atan(1.0));
}

// --- Default rows ---------------------------------------------------------

TEST_F(MemberList, DefaultKindFollowsTheMemberAngle) {
    const double d = std::numbers::pi / 180;
    struct Case {
        double x, y;
        int iss;
    };
    const Case cases[] = {{1, 0, 0},
                          {std::cos(30 * d), std::sin(30 * d), 0},
                          {1, 1, 0},
                          {1, -1, 0},
                          {std::cos(46 * d), std::sin(46 * d), 1},
                          {std::cos(60 * d), -std::sin(60 * d), 1},
                          {0, 3, 1},
                          {-1, 1, 0}};
    std::vector<std::pair<double, double>> xy = {{0, 0}};
    for (const Case& c : cases) xy.push_back({c.x, c.y});
    Nodes(xy);
    for (std::size_t i = 0; i < std::size(cases); ++i) AddElement(static_cast<int>(i) + 1, 1, static_cast<int>(i) + 2, 1);
    AddElement(99, 77, 2, 1);  // node I missing
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    resultForces.Resize(8, core::CurrentModel.ElementCount + 1, 0.0);
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(steeltest::TestSteel.SteelMembers[i + 1].ISS, cases[i].iss) << cases[i].x << "," << cases[i].y;
    const SteelMemberRec& lost = steeltest::TestSteel.SteelMembers[std::size(cases) + 1];
    EXPECT_EQ(lost.ISS, 1);
    EXPECT_EQ(lost.CHUU, 1);
    EXPECT_EQ(lost.ElemNo, 99);
    EXPECT_EQ(LookupNodeIndex(core::CurrentModel, 3), 3);
    EXPECT_EQ(LookupNodeIndex(core::CurrentModel, 77), 0);
}

// The example floor grid: nodes on a 4 m × 3 m grid, elements 1–6 along X,
// 7–12 along Y.
TEST_F(MemberList, EveryMemberOfAPlaneGridIsABeam) {
    Nodes({{0, 0}, {4, 0}, {8, 0}, {0, 3}, {4, 3}, {8, 3}, {0, 6}, {4, 6}, {8, 6}});
    const int ends[12][2] = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9},
                             {1, 4}, {4, 7}, {2, 5}, {5, 8}, {3, 6}, {6, 9}};
    for (int e = 0; e < 12; ++e) AddElement(e + 1, ends[e][0], ends[e][1], e < 6 ? 4.0 : 3.0);
    AddElement(13, 77, 2, 1);  // node I missing
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    steeltest::TestSteel.SteelCond.CHUU = 0;
    resultForces.Resize(8, core::CurrentModel.ElementCount + 1, 0.0);

    core::CurrentModel.AnalysisType = 3;
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    for (int e = 1; e <= 12; ++e) {
        EXPECT_EQ(steeltest::TestSteel.SteelMembers[static_cast<std::size_t>(e)].ISS, 0) << e;
        // A beam longer than its joints distinguishes its ends and centre.
        EXPECT_EQ(steeltest::TestSteel.SteelMembers[static_cast<std::size_t>(e)].CHUU, 0) << e;
    }
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[13].ISS, 0);

    // The same members in a plane frame: those along Y stand upright.
    core::CurrentModel.AnalysisType = 1;
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    for (int e = 1; e <= 12; ++e)
        EXPECT_EQ(steeltest::TestSteel.SteelMembers[static_cast<std::size_t>(e)].ISS, e <= 6 ? 0 : 1) << e;
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[13].ISS, 1);
}

// A column of box section 2 (□-350x350x12x12 in the model), a beam of H
// section 1 (H-400x200x8x13) and a pipe column (section 3, ○-216.3x8.2), as
// the member list holds them after the model changed.
TEST_F(MemberList, RowsWithoutTheModelsSectionAreNamedWithBothSections) {
    steeltest::EmptySectionTables noTables;  // no radius from a table
    Nodes({{0, 0}, {0, 3.5}, {6, 3.5}, {6, 0}, {12, 0}});
    AddSection(1, 2, 400, 200, 8, 13);
    AddSection(2, 3, 350, 350, 12, 12);
    AddSection(3, 4, 216.3, 8.2);
    AddSection(4, 1, 30, 60);  // B×D: no steel section
    AddElement(7, 1, 2, 3.5, 2);
    AddElement(8, 2, 3, 6, 1);
    AddElement(9, 4, 3, 3.5, 3);
    AddElement(10, 4, 5, 6, 4);
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    steeltest::TestSteel.SteelCond.CHUU = 0;
    resultForces.Resize(8, core::CurrentModel.ElementCount + 1, 0.0);
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    auto& rows = steeltest::TestSteel.SteelMembers;
    ASSERT_EQ(rows[2].CHUU, 0);  // the beam distinguishes its ends and centre
    EXPECT_TRUE(MembersWithOtherSections(steeltest::TestSteel, core::CurrentModel).empty());

    // The column kept its 16 mm walls; the beam's ends were made heavier
    // on purpose, its centre is the model's; the pipe holds its section.
    rows[1].XC[1] = rows[1].XD[1] = 16;
    rows[2].XD[1] = rows[2].XD[3] = 16;
    auto named = MembersWithOtherSections(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].Row, 1);
    EXPECT_EQ(named[0].ElemNo, 7);
    EXPECT_EQ(named[0].Listed, "BOX-350x350x16x16");
    EXPECT_EQ(named[0].Analysed, "BOX-350x350x12x12");

    // No position of the beam holds H-400x200x8x13 any more; the pipe's
    // thickness changed (its unused H, B and r do not count).
    rows[2].XD[2] = 16;
    rows[3].XD[1] = 10.3;
    rows[3].NA[1] = 99;
    named = MembersWithOtherSections(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[1].Row, 2);
    EXPECT_EQ(named[1].Listed, "H-400x200x8x16");
    EXPECT_EQ(named[1].Analysed, "H-400x200x8x13");
    EXPECT_EQ(named[2].Listed, "PIPE-216.3x10.3");
    EXPECT_EQ(named[2].Analysed, "PIPE-216.3x8.2");

    // Another type is another section; a skipped row is not named.
    rows[3].NN = 3;
    rows[1].Skip = 1;
    named = MembersWithOtherSections(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[1].Listed, "BOX-99x0x216.3x10.3");

    // An empty centre position is checked with the left end's section.
    rows[2].NA[2] = rows[2].NB[2] = rows[2].XC[2] = rows[2].XD[2] = 0;
    rows[2].XD[1] = rows[2].XD[3] = 13;
    named = MembersWithOtherSections(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].Row, 3);
}

// A frame of steel, RC, timber and directly given sections: only the steel
// members are designed by default; the others are named for the listing
// with their sections, as long as they are skipped or hold no steel section
// of their own.
TEST_F(MemberList, MembersOfAnotherMaterialAreNotDesignedByDefaultAndNamedWithTheirSections) {
    steeltest::EmptySectionTables noTables;
    Nodes({{0, 0}, {0, 3.5}, {6, 3.5}, {6, 0}});
    AddSection(1, 2, 400, 200, 8, 13);
    AddSection(2, 1, 50, 70);  // B×D
    AddSection(3, 7, 38, 184);
    core::CurrentModel.Sections.back().TimberSectionName = "208";
    AddSection(4, 0, 0.01, 0.0002);  // direct input
    AddElement(11, 1, 2, 3.5, 1);
    AddElement(12, 2, 3, 6, 2);
    AddElement(13, 3, 4, 3.5, 3);
    AddElement(14, 1, 3, 7, 4);
    AddElement(15, 1, 4, 6);  // no section card: nothing known of its material
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    resultForces.Resize(8, core::CurrentModel.ElementCount + 1, 0.0);
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    auto& rows = steeltest::TestSteel.SteelMembers;
    const int skip[] = {0, 0, 1, 1, 1, 0};
    for (int e = 1; e <= 5; ++e) EXPECT_EQ(rows[static_cast<std::size_t>(e)].Skip, skip[e]) << e;

    auto others = MembersOfOtherMaterial(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(others.size(), 3u);
    EXPECT_EQ(others[0].Row, 2);
    EXPECT_EQ(others[0].ElemNo, 12);
    EXPECT_EQ(others[0].Analysed, "ＢｘＤ 50x70");
    EXPECT_EQ(others[1].Analysed, "木材 208");
    EXPECT_EQ(others[2].Analysed, "直接入力");
    // None of them is asked about as a steel section changed.
    EXPECT_TRUE(MembersWithOtherSections(steeltest::TestSteel, core::CurrentModel).empty());

    // Run by the user: a row without a section of its own stays out; one
    // given a steel section is designed as the user typed it.
    rows[2].Skip = 0;
    rows[3].Skip = 0;
    rows[3].NN = 1;
    rows[3].NA[1] = 200;
    rows[3].NB[1] = 100;
    rows[3].XC[1] = 5.5;
    rows[3].XD[1] = 8;
    others = MembersOfOtherMaterial(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].Row, 2);
    EXPECT_EQ(others[1].Row, 4);
    // The run asks about that one before it designs it.
    const auto asked = MembersRunOnOtherMaterial(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Row, 3);
    EXPECT_EQ(asked[0].ElemNo, 13);
    EXPECT_EQ(asked[0].Listed, "H-200x100x5.5x8");
    EXPECT_EQ(asked[0].Analysed, "木材 208");
}

TEST_F(MemberList, TakingTheModelsSectionKeepsTheOtherValuesOfTheRow) {
    steeltest::EmptySectionTables noTables;  // no radius from a table
    Nodes({{0, 0}, {0, 3.5}, {6, 3.5}});
    AddSection(1, 2, 400, 200, 8, 13);
    AddSection(2, 3, 350, 350, 12, 12);
    AddElement(7, 1, 2, 3.5, 2);
    AddElement(8, 2, 3, 6, 1);
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    steeltest::TestSteel.SteelCond.CHUU = 0;
    resultForces.Resize(8, core::CurrentModel.ElementCount + 1, 0.0);
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    auto& rows = steeltest::TestSteel.SteelMembers;
    for (int e = 1; e <= 2; ++e) {
        SteelMemberRec& r = rows[static_cast<std::size_t>(e)];
        r.NN = 1;
        for (int p = 1; p <= 3; ++p) {
            r.NA[p] = 500;
            r.NB[p] = 250;
            r.XC[p] = 9;
            r.XD[p] = 16;
            r.RR[p] = 20;
        }
        r.FCH = 3.3;
        r.XL = 2.5;
        r.KWELD = 3;
    }
    const SteelMemberRec column = rows[1];
    TakeModelSection(steeltest::TestSteel, core::CurrentModel, 1);
    TakeModelSection(steeltest::TestSteel, core::CurrentModel, 2);
    // The column does not distinguish its ends: position 1 alone.
    EXPECT_EQ(rows[1].NN, 3);
    EXPECT_EQ(rows[1].NA[1], 350);
    EXPECT_EQ(rows[1].XC[1], 12);
    EXPECT_EQ(rows[1].XD[1], 12);
    EXPECT_EQ(rows[1].RR[1], 0);
    EXPECT_EQ(rows[1].NA[2], 0);
    EXPECT_EQ(rows[1].FCH, 3.3);
    EXPECT_EQ(rows[1].XL, 2.5);
    EXPECT_EQ(rows[1].KWELD, 3);
    EXPECT_EQ(rows[1].CHUU, column.CHUU);
    // The beam distinguishes them: every position the model's H.
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(rows[2].NN, 1);
        EXPECT_EQ(rows[2].NA[p], 400) << p;
        EXPECT_EQ(rows[2].NB[p], 200) << p;
        EXPECT_EQ(rows[2].XC[p], 8) << p;
        EXPECT_EQ(rows[2].XD[p], 13) << p;
    }
    EXPECT_EQ(rows[2].FCH, 3.3);
    EXPECT_TRUE(MembersWithOtherSections(steeltest::TestSteel, core::CurrentModel).empty());
}

TEST_F(MemberList, JointsLongerThanTheBeamMeanNoCentreSection) {
    Nodes({{0, 0}, {2, 0}, {0, 5}, {6, 5}});
    AddSection(1, 2, 400, 200, 8, 13);
    AddElement(1, 1, 2, 2.0, 1);
    AddElement(2, 3, 4, 6.0, 1);
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    steeltest::TestSteel.SteelCond.GAS1 = steeltest::TestSteel.SteelCond.GAS2 = 1.25;
    steeltest::TestSteel.SteelCond.CHUU = 0;
    steeltest::EmptySectionTables tables;
    resultForces.Resize(8, 3, 0.0);
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    const SteelMemberRec& shortBeam = steeltest::TestSteel.SteelMembers[1];
    EXPECT_EQ(shortBeam.CHUU, 1);
    for (int p = 2; p <= 3; ++p) {
        EXPECT_EQ(shortBeam.NA[p], 0.0);
        EXPECT_EQ(shortBeam.XD[p], 0.0);
    }
    const SteelMemberRec& longBeam = steeltest::TestSteel.SteelMembers[2];
    EXPECT_EQ(longBeam.CHUU, 0);
    for (int p = 2; p <= 3; ++p) {
        EXPECT_EQ(longBeam.NA[p], 400.0);
        EXPECT_EQ(longBeam.NB[p], 200.0);
        EXPECT_EQ(longBeam.XC[p], 8.0);
        EXPECT_EQ(longBeam.XD[p], 13.0);
    }
    EXPECT_EQ(longBeam.GAS1, 1.25);
    steeltest::TestSteel.SteelCond.CHUU = 1;
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[2].CHUU, 1);
}

TEST_F(MemberList, FaceLengthsComeFromTheRigidZoneWhenFaceStressesAreTaken) {
    Nodes({{0, 0}, {5, 0}});
    core::ElementRec& el = AddElement(1, 1, 2, 5.0);
    el.RigidType = 4;
    core::RigidZoneRec z;
    z.RigidType = 4;
    z.LambdaI = 0.1;
    z.LambdaJ = 0.2;
    core::CurrentModel.RigidZones.push_back(z);
    core::CurrentModel.RigidZoneCount = 1;
    core::InvalidateLookupIndexes();
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    resultForces.Resize(8, 2, 0.0);
    struct Case {
        std::int16_t jface;
        double xa, xb;
    };
    for (const Case& c : {Case{1, 0.5, 1.0}, Case{0, 0, 0}}) {
        steeltest::TestSteel.SteelCond.JFace = c.jface;
        BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
        EXPECT_DOUBLE_EQ(steeltest::TestSteel.SteelMembers[1].XA, c.xa) << c.jface;
        EXPECT_DOUBLE_EQ(steeltest::TestSteel.SteelMembers[1].XB, c.xb) << c.jface;
    }
    steeltest::TestSteel.SteelCond.JFace = 1;
    core::CurrentModel.Elements[1].RigidType = 5;  // not in the model
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[1].XA, 0.0);
}

// Writes the five steel tables with the given rows under a settings folder.
void WriteTables(const std::filesystem::path& root, const std::vector<std::string>& h,
                 const std::vector<std::string>& yama) {
    const auto folder = root / "鋼材TABLE";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::vector<std::string>& rows) {
        std::vector<std::string> lines = {"見出し 1", "見出し 2", "見出し 3"};
        lines.insert(lines.end(), rows.begin(), rows.end());
        steeltest::WriteBytes(folder / name, steeltest::Cp932Lines(lines));
    };
    write("H.CSV", h);
    write("BOX.CSV", {});
    write("PIPE.CSV", {});
    write("MIZO.CSV", {});
    write("YAMA.CSV", yama);
    const auto timber = root / "木材TABLE";
    std::filesystem::create_directories(timber);
    for (const char* name : {"材種.CSV", "断面.CSV"})
        steeltest::WriteBytes(timber / name, steeltest::Cp932Lines({"見出し 1", "見出し 2", "見出し 3"}));
}

TEST_F(MemberList, SectionsGiveTypeDimensionsAndTheirTableRadius) {
    steeltest::EmptySectionTables restore;
    steeltest::TempFolder settings;
    WriteTables(settings.path, {"200,100,5.5,8,11,27.16,1840,134,8.24,2.22,184,26.8"},
                {"65,65,6,8.5,4,7.526,29.38,29.38,1.976,1.976,6.263,6.263,1.81,1.81,46.59,12.16,2.488,1.271,1"});
    core::SectionTablesLoaded = 0;
    ui::ScriptedUiPort port;  // no notice may come
    EXPECT_TRUE(core::LoadSectionTables(settings.Slash()).empty());
    ASSERT_EQ(core::AngleShapeCount, 1);

    Nodes({{0, 0}, {0, 3}});
    AddSection(1, 4, 216.3, 8.2);
    AddSection(2, 2, 200, 100, 5.5, 8);
    AddSection(3, 2, 250, 125, 6, 9);  // not in the table
    AddSection(4, 11, 65, 65, 6, 8.5);
    AddSection(5, 12, 65, 65, 6, 8.5);
    AddSection(6, 1, 30, 60);           // B×D: not steel
    for (int s = 1; s <= 6; ++s) AddElement(s, 1, 2, 3, s);
    AddElement(7, 1, 2, 3, 42);          // no such section
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    steeltest::TestSteel.SteelCond.CHUU = 0;
    resultForces.Resize(8, 8, 0.0);
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    struct Expect {
        int nn;
        double na, nb, xc, xd, rr;
    };
    const Expect expected[] = {{2, 0, 0, 216.3, 8.2, 0}, {1, 200, 100, 5.5, 8, 11}, {1, 250, 125, 6, 9, 0},
                               {8, 65, 65, 6, 8.5, 4},   {9, 65, 65, 6, 8.5, 8},    {0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0}};
    for (int e = 1; e <= 7; ++e) {
        const SteelMemberRec& r = steeltest::TestSteel.SteelMembers[e];
        const Expect& x = expected[e - 1];
        EXPECT_EQ(r.NN, x.nn) << e;
        EXPECT_EQ(r.NA[1], x.na) << e;
        EXPECT_EQ(r.NB[1], x.nb) << e;
        EXPECT_EQ(r.XC[1], x.xc) << e;
        EXPECT_EQ(r.XD[1], x.xd) << e;
        EXPECT_EQ(r.RR[1], x.rr) << e;
        EXPECT_EQ(r.XL, 3.0) << e;  // every member gets its lengths
    }
}

// A shape a condition dialog hands back with the radius the table gives it
// (H-200x100x5.5x8, r 11) is typed but for that radius, which follows the
// table as the model's values do; a radius handed back otherwise (15) was
// typed and stays so.
TEST_F(MemberList, ARadiusADialogTookFromTheTableWithAShapeIsNoTypedValue) {
    steeltest::EmptySectionTables restore;
    steeltest::TempFolder settings;
    WriteTables(settings.path, {"200,100,5.5,8,11,27.16,1840,134,8.24,2.22,184,26.8"},
                {"65,65,6,8.5,4,7.526,29.38,29.38,1.976,1.976,6.263,6.263,1.81,1.81,46.59,12.16,2.488,1.271,1"});
    core::SectionTablesLoaded = 0;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(core::LoadSectionTables(settings.Slash()).empty());
    Nodes({{0, 0}, {0, 3}});
    AddSection(1, 2, 200, 100, 5.5, 8);
    AddElement(1, 1, 2, 3, 1);
    steeltest::TestSteel.SteelCond.SizeFor(1, 1);
    resultForces.Resize(8, 8, 0.0);
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    SteelMemberRec& row = steeltest::TestSteel.SteelMembers[1];
    const auto handedBack = [&](double radius) {
        SteelMemberRec picked = row;
        picked.RR[1] = radius;
        const MemberRowTexts texts = MemberRowToTexts(picked, -1, -1, -1);
        std::vector<std::string> buffer;
        for (int c = 0; c < MemberColumnCount; ++c)
            if (c != ColRatio) buffer.push_back(texts[static_cast<std::size_t>(c)]);
        return buffer;
    };
    for (const double radius : {11.0, 15.0}) {
        SCOPED_TRACE(radius);
        for (int k = 0; k < 5; ++k) MarkTypedValue(steeltest::TestSteel, core::CurrentModel, 1, ColFirstDim + k);
        const std::vector<int> forgotten = ForgetTableRadiiMarked(steeltest::TestSteel, 1, handedBack(radius));
        EXPECT_EQ(forgotten, radius == 11.0 ? std::vector<int>{ColFirstDim + 4} : std::vector<int>{});
        EXPECT_EQ(row.Typed.Has(ColFirstDim + 4), radius != 11.0);
        EXPECT_TRUE(row.Typed.Has(ColFirstDim));
    }
}

TEST_F(MemberList, DefaultRowsHoldBlankTypedValuesAndTheResultForces) {
    Nodes({{0, 0}, {6, 0}});
    for (int e = 1; e <= 4; ++e) AddElement(10 * e, 1, 2, 6);
    steeltest::TestSteel.SteelCond.SizeFor(2, 1);
    steeltest::TestSteel.SteelCond.FCH = 2.4;
    steeltest::TestSteel.SteelCond.SCARAP = 35;
    resultForces.Resize(15, 5, 0.0);
    for (std::size_t row = 0; row < 14; ++row)
        for (std::size_t e = 1; e <= 4; ++e) resultForces.At(row, e) = 100.0 * e + row;
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    for (int e = 1; e <= 4; ++e) {
        const SteelMemberRec& r = steeltest::TestSteel.SteelMembers[e];
        for (int lc = 1; lc <= 2; ++lc) {
            EXPECT_EQ(r.AxialCorr[lc], BlankCaseValue);
            EXPECT_EQ(r.Forces.At(lc, 7), BlankCaseValue);
            EXPECT_EQ(r.Forces.At(lc, 9), BlankCaseValue);
            EXPECT_EQ(r.Forces.At(lc, 8), 0.0);
        }
        EXPECT_EQ(r.Forces.At(2, 10), resultForces.At(7, e));
        EXPECT_EQ(r.Forces.At(2, 2), resultForces.At(13, e));
        EXPECT_EQ(r.ElemNo, 10 * e);
        EXPECT_EQ(r.Skip, 0);
        EXPECT_EQ(r.KWELD, 1);
        EXPECT_EQ(r.SCARAP, 35.0);
        EXPECT_EQ(r.ZL, 6.0);
        EXPECT_EQ(r.MomentState, 0);
    }
    for (int e = 1; e <= 4; ++e) steeltest::TestSteel.SteelMembers[e].XL = 99;
    resultForces.At(0, 3) = -1;
    BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces, 3);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].XL, 6.0);
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[3].Forces.At(1, 10), -1.0);
    for (int e : {1, 2, 4}) EXPECT_EQ(steeltest::TestSteel.SteelMembers[e].XL, 99.0) << e;
}

}  // namespace

namespace {

// Rows kept through the member file and its marks, the model changed under
// them: element 1 lengthened from 6 to 7.5 m.
class KeptRows : public MemberList {
protected:
    void SetUp() override {
        MemberList::SetUp();
        ThreeBeams();
        ReadResultForces(steeltest::TestSteel.SteelCond, 3, resultForces);
        BuildDefaultMembers(steeltest::TestSteel, core::CurrentModel, resultForces);
    }
    SteelMemberRec& Row(int e) { return steeltest::TestSteel.SteelMembers.at(static_cast<std::size_t>(e)); }
    void Lengthen() {
        core::CurrentModel.Nodes[2].X = 7.5;
        core::CurrentModel.Elements[1].Length = 7.5;
        core::InvalidateLookupIndexes();
    }
    void Reload() {
        steeltest::TestSteel.SteelMembers.assign(1, SteelMemberRec{});
        LoadMemberList(steeltest::TestSteel, core::CurrentModel, resultForces);
    }
};

// XL and YL, which the program filled in, follow the lengthened element; the
// F value typed beside them stays, as does YL typed as the 6 it showed; the
// run names YL with what changed under it, and taking the model's value
// makes it follow the model again.
TEST_F(KeptRows, ValuesNobodyTypedFollowTheModelAndTypedOnesStay) {
    Row(1).FCH = 3.3;
    MarkTypedValue(steeltest::TestSteel, core::CurrentModel, 1, ColF);
    MarkTypedValue(steeltest::TestSteel, core::CurrentModel, 1, ColJointLeft + 5);
    WriteMemberList(steeltest::TestSteel);
    ASSERT_TRUE(std::filesystem::exists(File("DSN.S3.TYPED")));

    Lengthen();
    Reload();
    EXPECT_EQ(Row(1).XL, 7.5);
    EXPECT_EQ(Row(1).YL, 6.0);
    EXPECT_EQ(Row(1).ZL, 7.5);
    EXPECT_EQ(Row(1).FCH, 3.3);
    EXPECT_TRUE(Row(1).Typed.Has(ColF));
    EXPECT_FALSE(Row(1).Typed.Has(ColJointLeft + 4));
    EXPECT_EQ(Row(2).XL, 6.0);
    const std::vector<korvel::design::OtherSectionMember> changed =
        MembersWithChangedModel(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Row, 1);
    EXPECT_EQ(changed[0].Listed, "入力値 YL=6");
    EXPECT_EQ(changed[0].Analysed, "部材長 6(m) → 7.5(m)");
    EXPECT_EQ(changed[0].Reason, korvel::design::kModelChangedReason);

    TakeModelValues(steeltest::TestSteel, core::CurrentModel, resultForces, 1);
    EXPECT_EQ(Row(1).YL, 7.5);
    EXPECT_EQ(Row(1).FCH, 3.3);
    EXPECT_TRUE(MembersWithChangedModel(steeltest::TestSteel, core::CurrentModel).empty());
}

// A member file another program wrote over (its bytes no longer those the
// marks were written with) is read as an older one: a value that is not the
// model's counts as typed (the faces 0.5 where the element has no rigid zone,
// XL 9 and YL 8 of a 6 m element, F 3.3), and what a length or face was
// typed against is not known, so that the run names them.
TEST_F(KeptRows, MarksOfAnotherMemberFileAreNotTrusted) {
    WriteMemberList(steeltest::TestSteel);
    std::vector<std::string> block = Block(1);  // XL 9, F 3.3
    block[2] = " 0 ";                           // to be designed
    MemberFile("00004", " 1 ", {block});
    Reload();
    EXPECT_EQ(Row(1).XL, 9.0);
    EXPECT_EQ(Row(1).FCH, 3.3);
    EXPECT_TRUE(Row(1).Typed.Has(ColJointLeft + 4));
    EXPECT_TRUE(Row(1).Typed.Has(ColF));
    EXPECT_FALSE(Row(1).Typed.Has(ColKind));
    const std::vector<korvel::design::OtherSectionMember> changed =
        MembersWithChangedModel(steeltest::TestSteel, core::CurrentModel);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Listed, "入力値 ﾌｪｰｽ長左=0.5、ﾌｪｰｽ長右=0.5、XL=9、YL=8");
    EXPECT_EQ(changed[0].Analysed, "剛域（左） なし、剛域（右） なし、部材長 6(m)");
}

}  // namespace

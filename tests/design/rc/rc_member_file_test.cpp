// The RC member file DSN.RC3: loading it against the model (matching by
// element number, its faults), FT031 read first, and the writer.
#include <gtest/gtest.h>

#include <filesystem>

#include "design/rc/rc_member_file.h"
#include "design/rc/rc_member_rows.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "rc_member_list_support.h"

using namespace korvel::design::rc;
using rctest::TestRc;
namespace core = korvel::core;
namespace ui = korvel::ui;
using rctest::RcMemberListFixture;

namespace {

// BlankCaseValue as the member file spells it. A number ends in a blank, and a negative one has
// its sign where a positive one has a leading blank.
const char* const kBlank = "-123456789.0123 ";

// Shared steps for the loader tests: build a model and FT031, write a member file by hand, load
// both, then tell stored rows from default ones.
class RcMemberFile : public RcMemberListFixture {
protected:
    // Three girders numbered 1, 2, 3 of 6 m, one load case, FT031 1..21.
    void ThreeGirders() {
        Nodes({{0, 0}, {6, 0}});
        for (int e = 1; e <= 3; ++e) AddElement(e, 1, 2, 6.0);
        TestRc.RcCond.NLoad = 1;
        // 21 values are 3 elements × 1 load case × 7 forces; a change to either count needs a new
        // number here.
        NumberedFt031(21);
    }
    // A stored column record of element `elem`, every field set apart from
    // the defaults.
    static std::vector<std::string> Record(int elem) {
        // One value a line, 18 lines in file order: element, ISS, Skip, BB, DD, XA, XB, SlabBars,
        // AxialCorrection, IMECHA 1 and 2, LLA, then EAX, YIELD1 and YIELD2 with two each. Tests
        // overwrite single lines by index: 1 is ISS, 3 is BB, 11 is LLA.
        return {" " + std::to_string(elem) + " ", " 1 ", " 1 ", " 35 ", " 65 ", " .5 ", " .25 ", " 2 ", kBlank,
                " 2 ", " 4 ", " 12 ", " 10 ", kBlank, " 30 ", " 31.5 ", kBlank, " 40 "};
    }
    // The count is passed as text and not taken from the records, so a test can make the two
    // disagree. An empty count leaves its line out.
    void MemberFile(const std::string& version, const std::string& count,
                    const std::vector<std::vector<std::string>>& records) const {
        std::vector<std::string> l{version};
        if (!count.empty()) l.push_back(count);
        for (const auto& r : records) l.insert(l.end(), r.begin(), r.end());
        WriteLines("DSN.RC3", l);
    }
    // Entry e holds record `elem` as Record() wrote it.
    static void ExpectStored(int e) {
        // `e` is the element's position in the model, counted from 1, not its number; the two
        // differ once elements are renumbered.
        const RcMemberRec& r = TestRc.RcMembers[static_cast<std::size_t>(e)];
        EXPECT_EQ(r.ISS, 1);
        EXPECT_EQ(r.Skip, 1);
        EXPECT_EQ(r.BB, 35);
        EXPECT_EQ(r.DD, 65);
        EXPECT_EQ(r.XA, 0.5);
        EXPECT_EQ(r.XB, 0.25);
        EXPECT_EQ(r.SlabBars, 2);
        EXPECT_EQ(r.AxialCorrection, BlankCaseValue);
        EXPECT_EQ(r.IMECHA[1], 2);
        EXPECT_EQ(r.IMECHA[2], 4);
        EXPECT_EQ(r.LLA, 12);
        EXPECT_EQ(r.EAX[1], 10);
        EXPECT_EQ(r.EAX[2], BlankCaseValue);
        EXPECT_EQ(r.YIELD1[1], 30);
        EXPECT_EQ(r.YIELD1[2], 31.5);
        EXPECT_EQ(r.YIELD2[1], BlankCaseValue);
        EXPECT_EQ(r.YIELD2[2], 40);
    }
    // Skip, ISS, LLA, XA and, by the common conditions, IMECHA tell a default row from one read
    // from Record(). ISS 0 holds because the elements tested with this are horizontal.
    static bool IsDefault(int e) {
        const RcMemberRec& r = TestRc.RcMembers[static_cast<std::size_t>(e)];
        return r.ElemNo == core::CurrentModel.Elements[static_cast<std::size_t>(e)].Elem && r.Skip == 0 &&
               r.ISS == 0 && r.LLA == -1 && r.XA == BlankCaseValue && r.IMECHA[1] == TestRc.RcCond.MechanismState;
    }
    // Length and forces always come from the model and FT031.
    static void ExpectLengthAndForces(int e) {
        const RcMemberRec& r = TestRc.RcMembers[static_cast<std::size_t>(e)];
        EXPECT_EQ(r.ZL, 6.0) << e;
        ASSERT_EQ(r.LoadCaseCount(), 1) << e;
        // FT031 holds its own line numbers as values, so a force shows where it was read: element
        // 2, force 3 must be (2 − 1)·7 + 3 = 10.
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(r.Forces[1][static_cast<std::size_t>(k)], (e - 1) * 7 + k) << e;
    }
};

TEST_F(RcMemberFile, WithoutAFileEveryRowIsADefaultRow) {
    ThreeGirders();
    ui::ScriptedUiPort port;  // no answer queued: a message would fail
    EXPECT_TRUE(SetElementConditionRC(TestRc, core::CurrentModel, resultForces));
    ASSERT_EQ(TestRc.RcMembers.size(), 4u);
    for (int e = 1; e <= 3; ++e) {
        EXPECT_TRUE(IsDefault(e)) << e;
        ExpectLengthAndForces(e);
    }
    // Loading must not create the member file; only the writer does.
    EXPECT_FALSE(std::filesystem::exists(File("DSN.RC3")));
}

TEST_F(RcMemberFile, FileFaultsGiveDefaultRowsSilentlyAndDeleteOnlyForeignOrCutFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool deleted;
    };
    // The count promises two records, but the second stops after 5 of its 18 lines. The complete
    // first record is not kept either: the rows below must all be defaults.
    std::vector<std::string> cut{"00003", " 2 "};
    for (const auto& l : Record(1)) cut.push_back(l);
    for (int i = 0; i < 5; ++i) cut.push_back(Record(2)[static_cast<std::size_t>(i)]);
    const Case cases[] = {
        {"older format", {"00002", " 1 "}, true},
        {"other text", {"RC3", " 1 "}, true},
        {"empty file", {}, true},
        {"version only", {"00003"}, false},
        {"count 0", {"00003", " 0 "}, false},
        {"ends inside a record", cut, true},
    };
    for (const Case& c : cases) {
        ThreeGirders();
        WriteLines("DSN.RC3", c.lines);
        ui::ScriptedUiPort port;
        EXPECT_TRUE(SetElementConditionRC(TestRc, core::CurrentModel, resultForces)) << c.name;
        EXPECT_TRUE(port.messages.empty()) << c.name;
        EXPECT_EQ(std::filesystem::exists(File("DSN.RC3")), !c.deleted) << c.name;
        for (int e = 1; e <= 3; ++e) {
            EXPECT_TRUE(IsDefault(e)) << c.name << " " << e;
            ExpectLengthAndForces(e);
        }
        // ThreeGirders adds its nodes and elements again for the next case, so that case has to
        // start from an empty model.
        core::CurrentModel = core::AnalysisModelRec{};
    }
}

TEST_F(RcMemberFile, AShortCountEndingOnARecordKeepsTheRecordsPresent) {
    ThreeGirders();
    // Five records are promised and one is there. The file ends exactly on a record's last line,
    // so it counts as whole, unlike the cut file above.
    MemberFile("00003", " 5 ", {Record(2)});
    ui::ScriptedUiPort port;
    SetElementConditionRC(TestRc, core::CurrentModel, resultForces);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(File("DSN.RC3")));
    EXPECT_TRUE(IsDefault(1));
    EXPECT_EQ(TestRc.RcMembers[2].ElemNo, 2);
    ExpectStored(2);
    ExpectLengthAndForces(2);
    EXPECT_TRUE(IsDefault(3));
}

TEST_F(RcMemberFile, RecordsFollowElementNumbersNotPositionsAndTheFirstDuplicateWins) {
    ThreeGirders();
    core::CurrentModel.Elements[1].Elem = 30;  // renumbered since the file was written
    core::CurrentModel.Elements[3].Elem = 1;   // element 1 moved to the end
    auto second = Record(1);
    second[3] = " 99 ";  // BB of a later record of element 1
    // The model now reads 30, 2, 1. Record 7 has no element and is passed over, element 30 has no
    // record and gets defaults, and element 1 finds its record from position 3.
    MemberFile("00003", " 4 ", {Record(1), Record(7), second, Record(2)});
    ui::ScriptedUiPort port;
    SetElementConditionRC(TestRc, core::CurrentModel, resultForces);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(IsDefault(1));
    EXPECT_EQ(TestRc.RcMembers[1].ElemNo, 30);
    EXPECT_EQ(TestRc.RcMembers[2].ElemNo, 2);
    ExpectStored(2);
    EXPECT_EQ(TestRc.RcMembers[3].ElemNo, 1);
    ExpectStored(3);  // BB 35 of the first record, not 99
    for (int e = 1; e <= 3; ++e) ExpectLengthAndForces(e);
}

TEST_F(RcMemberFile, AStoredKindStaysWhenTheGeometryChanged) {
    Nodes({{0, 0}, {0, 3}});
    AddElement(1, 1, 2, 6.0);  // vertical now
    TestRc.RcCond.NLoad = 1;
    NumberedFt031(7);
    auto girder = Record(1);
    girder[1] = " 0 ";
    MemberFile("00003", " 1 ", {girder});
    SetElementConditionRC(TestRc, core::CurrentModel, resultForces);
    // The 0 can only come from the record, since the element now stands upright.
    EXPECT_EQ(TestRc.RcMembers[1].ISS, 0);
}

TEST_F(RcMemberFile, BadValuesAreReportedOnceAndTheFileStays) {
    struct Case {
        const char* name;
        // Index into Record() of the line to spoil, not a line number of the file, which has two
        // lines before the record.
        std::size_t line;
        const char* value;
        const char* start;
    };
    // ISS and LLA are 16-bit, from −32768 to 32767: 40000 lies above, and −32769 is the first
    // value below.
    const Case cases[] = {
        {"letters", 3, "abc", "エラー番号  13KORVEL でエラーが発生しました。 \r"},
        {"ISS beyond 16 bits", 1, " 40000 ", "エラー番号  6KORVEL でエラーが発生しました。 \r"},
        {"LLA beyond 16 bits", 11, "-32769 ", "エラー番号  6KORVEL でエラーが発生しました。 \r"},
    };
    for (const Case& c : cases) {
        ThreeGirders();
        auto bad = Record(1);
        bad[c.line] = c.value;
        MemberFile("00003", " 1 ", {bad});
        const std::string before = rctest::ReadBytes(File("DSN.RC3"));
        ui::ScriptedUiPort port;
        // One answer for one message; the count is checked after the load.
        port.Queue(ui::Answer::Ok);
        SetElementConditionRC(TestRc, core::CurrentModel, resultForces);
        ASSERT_EQ(port.messages.size(), 1u) << c.name;
        EXPECT_EQ(port.messages[0].title, "エラー");
        EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
        // rfind from position 0 tests for a prefix, so the rest of the message may vary.
        EXPECT_EQ(port.messages[0].text.rfind(c.start, 0), 0u) << c.name << ": " << port.messages[0].text;
        // One bad value costs the whole record: its readable fields must not reach the row.
        for (int e = 1; e <= 3; ++e) EXPECT_TRUE(IsDefault(e)) << c.name << " " << e;
        EXPECT_EQ(rctest::ReadBytes(File("DSN.RC3")), before) << c.name;
        core::CurrentModel = core::AnalysisModelRec{};
    }
}

TEST_F(RcMemberFile, AnElementNumberBeyondSixteenBitsReadsBack) {
    Nodes({{0, 0}, {6, 0}});
    AddElement(100000, 1, 2, 6.0);
    TestRc.RcCond.NLoad = 0;
    // With no load cases no force is needed, but the file must exist, or its absence would be
    // reported and the message check below would fail.
    NumberedFt031(0);
    MemberFile("00003", " 1 ", {Record(100000)});
    ui::ScriptedUiPort port;
    SetElementConditionRC(TestRc, core::CurrentModel, resultForces);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(TestRc.RcMembers[1].ElemNo, 100000);
    ExpectStored(1);
}

TEST_F(RcMemberFile, AShortOrMissingFt031IsReportedOnceKeepsTheValuesReadAndTheMemberFile) {
    struct Case {
        const char* name;
        int values;  // -1: no FT031
        const char* bad;
    };
    // The third case has 20 lines with the 12th unreadable, so reading stops after 11 values.
    const Case cases[] = {{"short", 10, nullptr}, {"missing", -1, nullptr}, {"letters at 12", 20, "x"}};
    for (const Case& c : cases) {
        ThreeGirders();
        // ThreeGirders has just written a complete FT031; without this the missing case would
        // still find it.
        std::filesystem::remove(File("FT031"));
        if (c.values >= 0) {
            std::vector<std::string> l;
            for (int i = 1; i <= c.values; ++i) l.push_back(" " + std::to_string(i) + " ");
            if (c.bad != nullptr) l[11] = c.bad;
            WriteLines("FT031", l);
        }
        MemberFile("00003", " 1 ", {Record(2)});
        const std::string before = rctest::ReadBytes(File("DSN.RC3"));
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok);
        // False reports the FT031 failure only. The member file is still applied, as the stored
        // row 2 below shows.
        EXPECT_FALSE(SetElementConditionRC(TestRc, core::CurrentModel, resultForces)) << c.name;
        ASSERT_EQ(port.messages.size(), 1u) << c.name;
        EXPECT_EQ(port.messages[0].text, "解析結果ファイル FT031 を読み込めませんでした");
        EXPECT_EQ(rctest::ReadBytes(File("DSN.RC3")), before) << c.name;
        ExpectStored(2);
        EXPECT_TRUE(IsDefault(1)) << c.name;
        // Values before the fault stay and the others are 0. With 10 read, element 1 has its seven
        // forces, element 2 only its first three (8, 9, 10), and element 3 none.
        const int kept = c.values < 0 ? 0 : (c.bad != nullptr ? 11 : c.values);
        for (int e = 1; e <= 3; ++e)
            for (int k = 1; k <= 7; ++k) {
                const int i = (e - 1) * 7 + k;
                EXPECT_EQ(TestRc.RcMembers[static_cast<std::size_t>(e)].Forces[1][static_cast<std::size_t>(k)],
                          i <= kept ? i : 0)
                    << c.name << " " << i;
            }
        core::CurrentModel = core::AnalysisModelRec{};
    }
}

TEST_F(RcMemberFile, TheWriterGivesTheHandTypedFileForAColumnAndAGirder) {
    Nodes({{0, 0}, {0, 3.5}, {6, 3.5}});
    AddElement(11, 1, 2, 3.5);
    AddElement(12, 2, 3, 6.0);
    // Three entries for two elements, because entry 0 is unused.
    TestRc.RcMembers.assign(3, RcMemberRec{});
    RcMemberRec& col = TestRc.RcMembers[1];
    col.ElemNo = 11;
    col.ISS = 1;
    col.Skip = 0;
    col.BB = 60;
    col.DD = 60;
    col.XA = BlankCaseValue;
    col.XB = BlankCaseValue;
    col.SlabBars = 0;
    col.LLA = 12;
    // Entry 0 of these arrays is unused and does not reach the file; entries 1 and 2 are written
    // in that order.
    col.IMECHA = {0, 1, 4};
    col.EAX = {0, 25.5, -3};
    col.YIELD1 = {0, 0.5, BlankCaseValue};
    col.ZL = 3.5;  // not in the file
    RcMemberRec& gir = TestRc.RcMembers[2];
    gir.ElemNo = 12;
    gir.ISS = 0;
    gir.Skip = 1;
    gir.BB = 40;
    gir.DD = 80;
    gir.XA = 0.3;
    gir.XB = 0.25;
    gir.SlabBars = 2.85;
    gir.AxialCorrection = -12.5;
    gir.IMECHA = {0, 2, 2};
    gir.LLA = -1;
    WriteRcMemberFile(TestRc.RcMembers, core::CurrentModel.ElementCount);
    // Fractions lose their leading zero (0.5 gives " .5 "). Fields not assigned above, such as the
    // column's AxialCorrection and the girder's EAX, come out as kBlank, so a new RcMemberRec must
    // start them blank.
    const std::string expected = rctest::Cp932Lines({
        "00003", " 2 ",
        // column
        " 11 ", " 1 ", " 0 ", " 60 ", " 60 ", kBlank, kBlank, " 0 ", kBlank, " 1 ", " 4 ", " 12 ", " 25.5 ", "-3 ",
        " .5 ", kBlank, kBlank, kBlank,
        // girder
        " 12 ", " 0 ", " 1 ", " 40 ", " 80 ", " .3 ", " .25 ", " 2.85 ", "-12.5 ", " 2 ", " 2 ", "-1 ", kBlank,
        kBlank, kBlank, kBlank, kBlank, kBlank});
    EXPECT_EQ(rctest::ReadBytes(File("DSN.RC3")), expected);

    // And it reads back field for field.
    const std::vector<RcMemberRec> written = TestRc.RcMembers;
    TestRc.RcCond.NLoad = 0;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);  // FT031 is not there
    // This refills TestRc.RcMembers, so the comparison needs the copy taken before it. The return
    // value is not checked because FT031 is missing.
    SetElementConditionRC(TestRc, core::CurrentModel, resultForces);
    ASSERT_EQ(TestRc.RcMembers.size(), 3u);
    for (std::size_t e = 1; e <= 2; ++e) {
        const RcMemberRec& a = written[e];
        const RcMemberRec& b = TestRc.RcMembers[e];
        EXPECT_EQ(b.ElemNo, a.ElemNo);
        EXPECT_EQ(b.ISS, a.ISS);
        EXPECT_EQ(b.Skip, a.Skip);
        EXPECT_EQ(b.BB, a.BB);
        EXPECT_EQ(b.DD, a.DD);
        EXPECT_EQ(b.XA, a.XA);
        EXPECT_EQ(b.XB, a.XB);
        EXPECT_EQ(b.SlabBars, a.SlabBars);
        EXPECT_EQ(b.AxialCorrection, a.AxialCorrection);
        EXPECT_EQ(b.IMECHA, a.IMECHA);
        EXPECT_EQ(b.LLA, a.LLA);
        EXPECT_EQ(b.EAX, a.EAX);
        EXPECT_EQ(b.YIELD1, a.YIELD1);
        EXPECT_EQ(b.YIELD2, a.YIELD2);
    }
    // ZL was not set on the girder and is not in the file, so 6.0 shows it was taken from the
    // model.
    EXPECT_EQ(TestRc.RcMembers[2].ZL, 6.0);
}

TEST_F(RcMemberFile, AFailedWriteRaisesAndLeavesTheOldFile) {
    Nodes({{0, 0}, {6, 0}});
    AddElement(1, 1, 2, 6.0);
    TestRc.RcMembers.assign(2, RcMemberRec{});
    MemberFile("00003", " 0 ", {});
    const std::string before = rctest::ReadBytes(File("DSN.RC3"));
    // The old file is already in place; from here on the writer is pointed at a folder that does
    // not exist.
    core::AnalysisWorkFolder = (m_dir.path / "no-such-folder").string() + "/";
    try {
        WriteRcMemberFile(TestRc.RcMembers, core::CurrentModel.ElementCount);
        ADD_FAILURE() << "no error";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    EXPECT_EQ(rctest::ReadBytes(File("DSN.RC3")), before);
}

}  // namespace

namespace {

// A girder of 6 m whose rigid zones reach 0.3 m into it (λ 0.05), designed
// with face stresses, kept through the member file and its marks.
class RcKeptRows : public RcMemberFile {
protected:
    void SetUp() override {
        RcMemberFile::SetUp();
        Nodes({{0, 0}, {6, 0}});
        // The zones are fractions of the member length: 0.05 × 6 m gives the 0.3 m faces the tests
        // expect at both ends.
        AddRigidZone(1, 0.05, 0.05);
        AddElement(1, 1, 2, 6.0, 0, 1);
        AddElement(2, 1, 2, 6.0, 0, 1);
        TestRc.RcCond.NLoad = 1;
        TestRc.RcCond.JFACE = 0;
        NumberedFt031(14);
        ui::ScriptedUiPort port;
        // With no member file yet, this makes default rows whose faces come from the rigid zones,
        // none of them marked as typed.
        ASSERT_TRUE(SetElementConditionRC(TestRc, core::CurrentModel, resultForces));
    }
    // A reference into the live rows, so what a test changes through it is what Save() writes.
    static RcMemberRec& Row(int e) { return TestRc.RcMembers[static_cast<std::size_t>(e)]; }
    void Save() const { WriteRcMemberFile(TestRc.RcMembers, 2); }
    void Reload() {
        ui::ScriptedUiPort port;
        // No answer is queued, so these reloads have to succeed without a message.
        ASSERT_TRUE(SetElementConditionRC(TestRc, core::CurrentModel, resultForces));
    }
};

// The rigid zones removed: the face lengths nobody typed are none, the slab
// bars typed beside them stay; element 2's I face typed as the 0.3 it showed
// stays and is named with what changed under it until the model's is taken.
TEST_F(RcKeptRows, FaceLengthsFollowTheRigidZonesAndTypedValuesStay) {
    ASSERT_DOUBLE_EQ(Row(1).XA, 0.3);
    Row(1).SlabBars = 7.5;
    MarkTypedValue(TestRc, core::CurrentModel, 1, RcColSlabBars);
    // The value itself is not changed. The mark alone makes 0.3 a typed value, where the same 0.3
    // in row 1 still belongs to the model.
    MarkTypedValue(TestRc, core::CurrentModel, 2, RcColFaceI);
    Save();
    // The zones go only after Save(), so that the marks are stored with the model's 0.3 m of that
    // time; the text "0.3(m) → なし" below needs that old value.
    for (int e = 1; e <= 2; ++e) core::CurrentModel.Elements[static_cast<std::size_t>(e)].RigidType = 0;
    // The elements were changed directly in the model, so lookups built from their former state
    // must be dropped before the reload.
    core::InvalidateLookupIndexes();
    Reload();
    EXPECT_EQ(Row(1).XA, BlankCaseValue);
    EXPECT_EQ(Row(1).XB, BlankCaseValue);
    EXPECT_EQ(Row(1).SlabBars, 7.5);
    EXPECT_DOUBLE_EQ(Row(2).XA, 0.3);
    EXPECT_EQ(Row(2).XB, BlankCaseValue);
    const std::vector<OtherSectionMember> changed = MembersWithChangedModel(TestRc, core::CurrentModel);
    // Row 1 is not listed: its faces were not typed and simply followed the model, and its typed
    // slab bars do not depend on the rigid zones.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Row, 2);
    EXPECT_EQ(changed[0].Listed, "入力値 Ｉﾌｪｰｽ長=0.3");
    EXPECT_EQ(changed[0].Analysed, "剛域（左） 0.3(m) → なし");
    // Taking the model's values drops the typed face, so row 2 has nothing left to differ and
    // leaves the list.
    TakeModelValues(TestRc, core::CurrentModel, resultForces, 2);
    EXPECT_EQ(Row(2).XA, BlankCaseValue);
    EXPECT_TRUE(MembersWithChangedModel(TestRc, core::CurrentModel).empty());
}

// A member file written without the marks (an older one): a face saved as 0
// where the model gives none is the model's, a face other than the model's
// counts as typed against a rigid zone not known.
TEST_F(RcKeptRows, AMemberFileWithoutItsMarksIsComparedWithTheModel) {
    Row(1).XA = Row(1).XB = Row(2).XB = 0;
    Row(2).XA = 0.45;
    Save();
    // The marks are in a file of their own beside DSN.RC3. Without it the loader has only the
    // values to compare with the model.
    std::filesystem::remove(File("DSN.RC3.TYPED"));
    for (int e = 1; e <= 2; ++e) core::CurrentModel.Elements[static_cast<std::size_t>(e)].RigidType = 0;
    core::InvalidateLookupIndexes();
    Reload();
    EXPECT_EQ(Row(1).XA, BlankCaseValue);
    EXPECT_FALSE(Row(1).Typed.Has(RcColFaceI));
    EXPECT_DOUBLE_EQ(Row(2).XA, 0.45);
    EXPECT_TRUE(Row(2).Typed.Has(RcColFaceI));
    const std::vector<OtherSectionMember> changed = MembersWithChangedModel(TestRc, core::CurrentModel);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Listed, "入力値 Ｉﾌｪｰｽ長=0.45");
    // No old value and arrow here: without the marks, the rigid zone the face was typed against is
    // unknown.
    EXPECT_EQ(changed[0].Analysed, "剛域（左） なし");
}


// An older member file whose faces are the model's as its writer rounded
// them: 6 m × 0.05 is 0.30000000000000004 m, written ".3". Nothing of it was
// typed, and no member is named before the run.
TEST_F(RcKeptRows, AnOlderMemberFileWithTheModelsFacesHasNothingTyped) {
    ASSERT_EQ(Row(1).XA, 6.0 * 0.05);
    // The two doubles differ only in their last digits. This guards the test: were they equal, the
    // rounding in the file would go untested.
    ASSERT_NE(Row(1).XA, 0.3);
    Save();
    std::filesystem::remove(File("DSN.RC3.TYPED"));
    Reload();
    for (int e = 1; e <= 2; ++e) {
        // The file gives back 0.3, not the model's 0.30000000000000004. An exact comparison would
        // mark both faces as typed, so the loader has to allow for the writer's rounding.
        EXPECT_FALSE(Row(e).Typed.Has(RcColFaceI)) << e;
        EXPECT_FALSE(Row(e).Typed.Has(RcColFaceJ)) << e;
    }
    EXPECT_TRUE(MembersWithChangedModel(TestRc, core::CurrentModel).empty());
}

}  // namespace

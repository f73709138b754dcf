// The member input checks: one case per check, each failing with exactly its
// own message and detail, the first failing check winning, and the edge
// values that pass.
#include "design/rc/rc_input_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "rc_member_fixture.h"
#include "rc_test_support.h"

using namespace korvel::design::rc;

namespace {

// The settings added to the fixture's conditions open checks that other settings skip. With ICOL 3
// the bar count LLA and the typed EAX factors are looked at, and with ICWARI 2 the sign of the
// tension factor EAX(2) is too. Cases below set ICOL or ICWARI to 1, and then bad values of LLA
// and EAX pass. Change these settings and some failing cases no longer reach their check.
RcCondRec GoodCond() {
    RcCondRec c = rctest::MemberCond();
    c.ICOL = 3;
    c.IGIR = 3;
    c.ICWARI = 2;
    c.SLAB = 7.1;
    return c;
}

// State 2 in IMECHA matters: with state 1 the YIELD1 and YIELD2 sums are not read, so their cases
// could not fail. The pairs use slot 1 for compression and slot 2 for tension, and slot 0 is
// filler.
RcMemberRec GoodRow() {
    RcMemberRec r = rctest::MemberRow(12, 1, 60, 60, 3.5);
    r.XA = 0.3;
    r.XB = 0.3;
    r.LLA = 12;
    r.IMECHA = {0, 2, 2};
    r.YIELD1 = {0, 30, 20};
    r.YIELD2 = {0, 30, 20};
    // The signs are part of the rule: the compression factor may not be negative and the tension
    // factor may not be positive, so 10 and -10 pass where -1 and 0.1 fail.
    r.EAX = {0, 10, -10};
    return r;
}

struct Case {
    const char* name;
    // Takes both records by reference, so one case can spoil a condition and a row value together,
    // as the case with checks 4 and 32 does to show which one is reported.
    std::function<void(RcCondRec&, RcMemberRec&)> change;
    int check;  // 0: passes
    // Compared only when check is not 0, so passing cases leave both texts empty.
    const char* message;
    const char* detail;
};

// Each case changes the good conditions and row: no failure (check 0), or
// the check with its message and detail.
template <std::size_t N>
void ExpectChecks(const Case (&cases)[N])
{
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // Built anew for each case, so a change made by one case cannot reach the next, and a
        // failure comes from the case's own change.
        RcCondRec c = GoodCond();
        RcMemberRec r = GoodRow();
        t.change(c, r);
        RcMemberWork w;
        // Unit setting 0 takes the values as typed, in t and cm; the SI tests pass 1. The result
        // is empty when the member passes and otherwise holds the one check that is reported.
        const auto e = CheckRcInputs(w, rctest::AnalysedUnits(0), c, r);
        if (t.check == 0) {
            // The conditional keeps the failure text from reading an empty result. A passing case
            // ends here, as there is no message or detail to compare.
            EXPECT_FALSE(e.has_value()) << (e ? e->message + " " + e->detail : "");
            continue;
        }
        // ASSERT leaves the helper at once, because the lines below read through e and an empty
        // result has nothing to read. The remaining cases of the array are then not run, unlike
        // after a failed EXPECT.
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->check, t.check);
        // The message in the result is a string object, so this compares the characters and not
        // two pointers.
        EXPECT_EQ(e->message, t.message);
        EXPECT_EQ(e->detail, t.detail);
    }
}

}  // namespace

// Several cases sit right on a limit. The covers are 6, so a depth of 12 equals twice the cover
// and fails, while a girder of 13 passes even with a column cover of 7, whose double is 14,
// because a girder is compared with its own cover. NN is rounded to an integer, half to even,
// before its check: 0.4 and 0.5 give 0 and fail, 1.5 gives 2 and passes.
TEST(RcMemberChecks, EachCheckFailsAloneWithItsMessageAndDetail)
{
    using C = RcCondRec;
    using R = RcMemberRec;
    // The check numbers are identifiers and do not follow the table: 49 and 50 stand with the load
    // case checks 2 and 3. Two values just below a range have a meaning, IKAA 0 being taken as 1
    // and LLA -1 as 0, so IKAA needs a negative number and LLA needs -2 to fail. A value that the
    // chosen options leave unread cannot fail: IKBB -1 passes when NEND is 1, and XA -0.1 passes
    // when JFACE is 1.
    const Case cases[] = {
        {"valid member", [](C&, R&) {}, 0, "", ""},
        {"NEND 4", [](C& c, R&) { c.NEND = 4; }, 1, "断面算定荷重ﾀｲﾌﾟが1,2,3以外です.", "NEND = 4"},
        {"IKAA -2", [](C& c, R&) { c.IKAA = -2; }, 2, "第１荷重ケースが０または負です.", "IKAA = -2"},
        {"IKBB -1", [](C& c, R&) { c.IKBB = -1; }, 3, "第２荷重ケースが０または負です.", "IKBB = -1"},
        {"IKAA 3 of 2", [](C& c, R&) { c.IKAA = 3; }, 49, "第１荷重ケースが荷重ケース数を超えています.", "IKAA = 3"},
        {"IKBB 5 of 2", [](C& c, R&) { c.IKBB = 5; }, 50, "第２荷重ケースが荷重ケース数を超えています.", "IKBB = 5"},
        {"I11 5", [](C& c, R&) { c.I11 = 5; }, 4, "柱主筋材料番号が1,2,3,4以外です.", "I11 = 5"},
        {"I22 10", [](C& c, R&) { c.I22 = 10; }, 5, "柱主筋径番号が -1,0,1,2,3,4,5,6,7,8,9以外です.", "I22 = 10"},
        {"I3 0", [](C& c, R&) { c.I3 = 0; }, 6, "柱フープ材料番号が1,2,3以外です.", "I3 = 0"},
        {"I4 7", [](C& c, R&) { c.I4 = 7; }, 7, "柱フープ径番号が1,2,3,4,5,6以外です.", "I4 = 7"},
        {"I3 3 with I4 2", [](C& c, R&) { c.I3 = 3; c.I4 = 2; }, 8,
         "柱フープ材料としてウルボンが選択されていますが、柱フープ径がＤ指定されています.", "I3 = 3  I4 = 2"},
        {"I3 1 with I4 5", [](C& c, R&) { c.I4 = 5; }, 9,
         "柱フープ材料として異形棒鋼が選択されていますが、柱フープ径がＵ指定されています.", "I3 = 1  I4 = 5"},
        {"I55 0", [](C& c, R&) { c.I55 = 0; }, 10, "梁主筋材料番号が1,2,3,4以外です.", "I55 = 0"},
        {"I66 -2", [](C& c, R&) { c.I66 = -2; }, 11, "梁主筋径番号が1,2,3,4,5,6,7,8,9以外です.", "I66 = -2"},
        {"I7 4", [](C& c, R&) { c.I7 = 4; }, 12, "梁あばら筋材料番号が1,2,3以外です.", "I7 = 4"},
        {"I8 0", [](C& c, R&) { c.I8 = 0; }, 13, "梁あばら筋径番号が1,2,3,4,5,6以外です.", "I8 = 0"},
        {"I7 3 with I8 1", [](C& c, R&) { c.I7 = 3; }, 14,
         "梁あばら筋材料としてウルボンが選択されていますが、梁あばら筋径がＤ指定されています.", "I7 = 3  I8 = 1"},
        {"I7 2 with I8 6", [](C& c, R&) { c.I7 = 2; c.I8 = 6; }, 15,
         "梁あばら筋材料として異形棒鋼が選択されていますが、梁あばら筋径がＵ指定されています.", "I7 = 2  I8 = 6"},
        {"FCCA 0", [](C& c, R&) { c.FCCA = 0; }, 16, "コンクリート強度が０以下です.", "FCCA = 0"},
        {"JFACE 2", [](C& c, R&) { c.JFACE = 2; }, 17, "フェース応力採用フラグが0,1以外です.", "JFACE = 2"},
        {"NN 0.4", [](C& c, R&) { c.NN = 0.4; }, 18, "ヤング係数比が０以下です.", "NN = 0"},
        {"NN 0.5 to even", [](C& c, R&) { c.NN = 0.5; }, 18, "ヤング係数比が０以下です.", "NN = 0"},
        {"ZHASHII 0", [](C& c, R&) { c.ZHASHII = 0; }, 19, "柱かぶり厚さが０以下です.", "ZHASHII = 0"},
        {"ZHARII -1", [](C& c, R&) { c.ZHARII = -1; }, 20, "梁かぶり厚さが０以下です.", "ZHARII = -1"},
        {"GAMMI 0", [](C& c, R&) { c.GAMMI = 0; }, 21, "梁複筋比が０以下です.", "GAMMI = 0"},
        {"ICOL 0", [](C& c, R&) { c.ICOL = 0; }, 22, "柱せん断設計式フラグが1,2,3以外です.", "ICOL = 0"},
        {"IGIR 7", [](C& c, R&) { c.IGIR = 7; }, 23, "梁せん断設計式フラグが1,2,3以外です.", "IGIR = 7"},
        {"GALFA 0", [](C& c, R&) { c.GALFA = 0; }, 24, "梁せん断設計用地震応力割り増し係数αが０以下です.",
         "GALFA = 0"},
        {"GNALFA -0.5", [](C& c, R&) { c.GNALFA = -0.5; }, 25, "梁せん断設計用地震応力割り増し係数ｎが０以下です.",
         "GNALFA = -0.5"},
        {"GCWARI 0.99", [](C& c, R&) { c.GCWARI = 0.99; }, 26, "材料強度割り増し係数が１未満です.", "GCWARI = 0.99"},
        {"SLABY 0", [](C& c, R&) { c.SLABY = 0; }, 27, "曲げ耐力加算用スラブ筋の引張強度が０以下です.", "SLABY = 0"},
        {"SLAB -1", [](C& c, R&) { c.SLAB = -1; }, 28, "曲げ耐力加算用スラブ筋量が負です.", "SLAB = -1"},
        {"ICWARI 3", [](C& c, R&) { c.ICWARI = 3; }, 29, "降伏モーメント計算時付加軸力計算方法フラグが1,2以外です.",
         "ICWARI = 3"},
        {"CWARI -1", [](C& c, R&) { c.CWARI = -1; }, 30, "降伏モーメント計算用柱地震時軸力割り増し係数", "CWARI = -1"},
        {"MultiLayerFlag 2", [](C& c, R&) { c.MultiLayerFlag = 2; }, 31,
         "降伏モーメント計算時多段配筋考慮フラグが0,1以外です.", ""},
        {"ZL 0", [](C&, R& r) { r.ZL = 0; }, 32, "材長が０以下です.", "ZL = 0"},
        {"ISS -1", [](C&, R& r) { r.ISS = -1; }, 33, "部材種別が0,1以外です.", "ISS = -1"},
        {"BB 0", [](C&, R& r) { r.BB = 0; }, 34, "断面はばが０以下です.", "BB = 0"},
        {"DD -5", [](C&, R& r) { r.DD = -5; }, 35, "断面せいが０以下です.", "DD = -5"},
        {"girder DD 12 with covers 6", [](C&, R& r) { r.ISS = 0; r.DD = 12; }, 36, "梁せいまたはかぶり厚が不正です.",
         "DD = 12  2*ZHARII = 12"},
        {"column DD equal to 2 covers", [](C&, R& r) { r.DD = 12; }, 37, "柱せいまたはかぶり厚が不正です.",
         "DD = 12  2*ZHASHII = 12"},
        {"XA -0.1", [](C& c, R& r) { c.JFACE = 0; r.XA = -0.1; }, 38, "Ｉ端フェース長が負です.", "XA = -0.1"},
        {"XB -0.25", [](C& c, R& r) { c.JFACE = 0; r.XB = -0.25; }, 39, "Ｊ端フェース長が負です.", "XB = -0.25"},
        {"IMECHA(1) 5", [](C&, R& r) { r.IMECHA[1] = 5; }, 40, "せん断設計用メカニズム状態フラグが1,2,3,4以外です.",
         "IMECHA(1) = 5"},
        {"IMECHA(2) 0", [](C&, R& r) { r.IMECHA[2] = 0; }, 41, "せん断設計用メカニズム状態フラグが1,2,3,4以外です.",
         "IMECHA(2) = 0"},
        {"foot sum in compression", [](C&, R& r) { r.YIELD2[1] = -1; }, 42,
         "圧縮時Ｉ端接続部材降伏モーメントが負です.", "YIELD2(1) = -1"},
        {"head sum in compression", [](C&, R& r) { r.YIELD1[1] = -2; }, 43,
         "圧縮時Ｊ端接続部材降伏モーメントが負です.", "YIELD1(1) = -2"},
        {"foot sum in tension", [](C&, R& r) { r.YIELD2[2] = -3; }, 44, "引張時Ｉ端接続部材降伏モーメントが負です.",
         "YIELD2(2) = -3"},
        {"head sum in tension", [](C&, R& r) { r.YIELD1[2] = -4; }, 45, "引張時Ｊ端接続部材降伏モーメントが負です.",
         "YIELD1(2) = -4"},
        {"EAX(1) -1", [](C&, R& r) { r.EAX[1] = -1; }, 46, "圧縮時の応力割り増し係数が負です.", "EAX(1) = -1"},
        {"EAX(2) 0.1", [](C&, R& r) { r.EAX[2] = 0.1; }, 47, "引張り時応力割り増し係数が正です.", "EAX(2) = 0.1"},
        {"LLA -2", [](C&, R& r) { r.LLA = -2; }, 48, "柱全主筋本数が負です.", "LLA = -2"},
        // Values that pass.
        {"IKAA 0 taken as 1", [](C& c, R&) { c.IKAA = 0; }, 0, "", ""},
        {"NEND 1 with IKBB -1", [](C& c, R&) { c.NEND = 1; c.IKBB = -1; }, 0, "", ""},
        {"NN 1.5 becomes 2", [](C& c, R&) { c.NN = 1.5; }, 0, "", ""},
        {"I22 -1 and I66 0", [](C& c, R&) { c.I22 = -1; c.I66 = 0; }, 0, "", ""},
        {"I3 3 with I4 4", [](C& c, R&) { c.I3 = 3; c.I4 = 4; }, 0, "", ""},
        {"GCWARI 1 and CWARI 0", [](C& c, R&) { c.GCWARI = 1; c.CWARI = 0; }, 0, "", ""},
        {"girder DD 13, shallower than 2 column covers 14", [](C& c, R& r) { c.ZHASHII = 7; r.ISS = 0; r.DD = 13; }, 0,
         "", ""},
        {"XA blank with faces", [](C& c, R& r) { c.JFACE = 0; r.XA = BlankCaseValue; }, 0, "", ""},
        {"XA -0.1 at the nodes", [](C& c, R& r) { c.JFACE = 1; r.XA = -0.1; }, 0, "", ""},
        {"LLA -1 taken as 0", [](C&, R& r) { r.LLA = -1; }, 0, "", ""},
        {"LLA -2 with ICOL 1", [](C& c, R& r) { c.ICOL = 1; r.LLA = -2; r.EAX[1] = -1; }, 0, "", ""},
        {"EAX(2) 0.1 with ICWARI 1", [](C& c, R& r) { c.ICWARI = 1; r.EAX[2] = 0.1; }, 0, "", ""},
        {"EAX(2) 0", [](C&, R& r) { r.EAX[2] = 0; }, 0, "", ""},
        {"negative sums with mechanism 1", [](C&, R& r) { r.IMECHA = {0, 1, 1}; r.YIELD1[1] = -1; r.YIELD2[2] = -1; },
         0, "", ""},
        // The first failing check wins.
        {"checks 4 and 32 both fail", [](C& c, R& r) { c.I11 = 9; r.ZL = 0; }, 4, "柱主筋材料番号が1,2,3,4以外です.",
         "I11 = 9"},
        {"checks 1 and 2 both fail", [](C& c, R&) { c.NEND = 0; c.IKAA = -1; }, 1, "断面算定荷重ﾀｲﾌﾟが1,2,3以外です.",
         "NEND = 0"},
    };
    ExpectChecks(cases);
}

TEST(RcMemberChecks, SiDetailsShowTheConvertedValues)
{
    RcCondRec c = GoodCond();
    // With unit setting 1 FCCA is read in N/mm2, so the strengths get SI figures in place of those
    // used with setting 0.
    c.FCCA = 21;
    c.SLABY = 295;
    RcMemberRec r = GoodRow();
    r.YIELD1[2] = -19.6133;  // kN·m
    RcMemberWork w;
    const auto e = CheckRcInputs(w, rctest::AnalysedUnits(1), c, r);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->check, 45);
    EXPECT_EQ(e->detail, "YIELD1(2) = -2");
}

// The last check: every value the design takes in or forms before its
// section design is a number of magnitude below 100000 (t, t·m, cm, m,
// kg/cm2 ...); the detail names the first one that is not, as the result
// block labels a design force ("N(下) L"), "?" for no number.
TEST(RcMemberChecks, ValuesBeyondReasonOrNoNumberFailTheLastCheck)
{
    using C = RcCondRec;
    using R = RcMemberRec;
    // A comparison with NaN is false, so a test that merely asks whether the magnitude is 100000
    // or more would let it through. The cases below hold the check to refusing NaN, and they
    // expect "?" for an infinite value as well.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const char* const beyond = "数値でないか、絶対値が100000以上です.";
    // The limit applies to formed values as well as typed ones. A seismic moment of 50000 with
    // BETA2 2 gives 100000 and fails, while 49999.5 gives 99999 and passes; alpha 3 on a shear of
    // 40000 gives a Qs of 120000. Values that the options leave unused do not count: a girder's
    // axial correction, EAX with ICOL 1 and the sums with mechanism state 1 pass at 1e300. A cover
    // of 1e308 becomes infinite when doubled, so depth check 37 catches it first.
    const Case cases[] = {
        {"axial correction 1e300", [](C&, R& r) { r.AxialCorrection = 1e300; }, 51, beyond, "N(下) L = 1E+300"},
        {"axial correction -1e300", [](C&, R& r) { r.AxialCorrection = -1e300; }, 51, beyond, "N(下) L = -1E+300"},
        {"axial correction 100000", [](C&, R& r) { r.AxialCorrection = 100000; }, 51, beyond, "N(下) L = 100000"},
        {"axial correction 99999.99", [](C&, R& r) { r.AxialCorrection = 99999.99; }, 0, "", ""},
        {"axial correction -99999.99", [](C&, R& r) { r.AxialCorrection = -99999.99; }, 0, "", ""},
        {"seismic moment no number", [=](C&, R& r) { r.Forces[2][kForceMI] = nan; }, 51, beyond, "M(下) L+E = ?"},
        {"long-term shear infinite", [=](C&, R& r) { r.Forces[1][kForceQI] = inf; }, 51, beyond, "Q(下) L = ?"},
        {"BETA2 2 on a seismic moment of 50000", [](C& c, R& r) { c.BETA2 = 2; r.Forces[2][kForceMJ] = 50000; }, 51,
         beyond, "M(上) L+E = 100000"},
        {"BETA2 2 on a seismic moment of 49999.5", [](C& c, R& r) { c.BETA2 = 2; r.Forces[2][kForceMJ] = 49999.5; }, 0,
         "", ""},
        {"girder moment 100000", [](C&, R& r) { r.ISS = 0; r.Forces[1][kForceMI] = 100000; }, 51, beyond,
         "M(左) L = 100000"},
        {"a girder's axial force is not designed", [](C&, R& r) { r.ISS = 0; r.AxialCorrection = 1e300; }, 0, "", ""},
        {"width 1e300", [](C&, R& r) { r.BB = 1e300; }, 51, beyond, "BB = 1E+300"},
        {"Fc no number", [=](C& c, R&) { c.FCCA = nan; }, 51, beyond, "FCCA = ?"},
        {"n 100000", [](C& c, R&) { c.NN = 100000; }, 51, beyond, "NN = 100000"},
        {"alpha 100000", [](C& c, R&) { c.GALFA = 100000; }, 51, beyond, "GALFA = 100000"},
        {"typed EAX(1) 100000", [](C&, R& r) { r.EAX[1] = 100000; }, 51, beyond, "EAX(1) = 100000"},
        {"typed EAX unused with ICOL 1", [](C& c, R& r) { c.ICOL = 1; r.EAX[1] = 1e300; }, 0, "", ""},
        {"YIELD1(2) no number", [=](C&, R& r) { r.YIELD1[2] = nan; }, 51, beyond, "YIELD1(2) = ?"},
        {"sums unused with mechanism 1", [](C&, R& r) { r.IMECHA = {0, 1, 1}; r.YIELD1[1] = 1e300; }, 0, "", ""},
        {"EAX(1) = CWARI 2 x a seismic axial force of 60000",
         [](C& c, R& r) { c.ICWARI = 1; r.Forces[2][kForceNI] = 60000; }, 51, beyond, "EAX(1) = 120000"},
        {"Qs = QL + alpha 3 x a seismic shear of 40000", [](C& c, R& r) { c.GALFA = 3; r.Forces[2][kForceQI] = 40000; },
         51, beyond, "Qs(柱脚) = 120000"},
        {"girder Qs at the right end", [](C& c, R& r) { r.ISS = 0; c.GALFA = 3; r.Forces[2][kForceQJ] = 40000; }, 51,
         beyond, "Qs(右端) = 120000"},
        {"formula 2 takes no alpha", [](C& c, R& r) { c.ICOL = 2; c.GALFA = 3; r.Forces[2][kForceQI] = 40000; }, 0, "",
         ""},
        {"NEND 1 reads no seismic case", [](C& c, R& r) { c.NEND = 1; r.Forces[2][kForceMI] = 1e300; }, 0, "", ""},
        // The checks before it keep their own messages.
        {"width -1e300", [](C&, R& r) { r.BB = -1e300; }, 34, "断面はばが０以下です.", "BB = -1E+300"},
        {"a cover that doubles beyond a double", [](C& c, R&) { c.ZHASHII = 1e308; }, 37,
         "柱せいまたはかぶり厚が不正です.", "DD = 60  2*ZHASHII = ?"},
    };
    // Both tables start from the same good member. A width of -1e300 breaks two rules, being
    // negative and beyond the limit, and must still come back as check 34.
    ExpectChecks(cases);
}

// The same number can pass in one unit and fail in another, so both directions are tried: 10000
// typed for FCCA is under 100000 but becomes about 101972, and 980000 typed for the axial
// correction is over it but becomes about 99933.
TEST(RcMemberChecks, TheLimitHoldsForTheConvertedSiValues)
{
    const korvel::core::ModelUnits si = rctest::AnalysedUnits(1);
    RcCondRec c = GoodCond();
    c.FCCA = 10000;  // N/mm2: 10000 × 100 / 9.80665 kg/cm2
    c.SLABY = 295;
    RcMemberWork w;
    auto e = CheckRcInputs(w, si, c, GoodRow());
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->check, 51);
    // The expected text carries 15 significant digits, six before the point and nine after, so a
    // change in number formatting shows up here.
    EXPECT_EQ(e->detail, "FCCA = 101971.621297793");
    // 980000 kN is 99932.7 t: designed.
    c.FCCA = 21;
    RcMemberRec r = GoodRow();
    r.AxialCorrection = 980000;
    // FCCA had to go back to 21 first, or check 51 would fail again. The work area w is used a
    // second time after a failed run, so nothing left in it may decide this one.
    e = CheckRcInputs(w, si, c, r);
    EXPECT_FALSE(e.has_value()) << (e ? e->detail : "");
}

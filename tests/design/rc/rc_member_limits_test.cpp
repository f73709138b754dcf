// What an RC member must hold to be built as designed, against hand
// calculations: a column's axial capacity under every stress combination
// and shear formula, the main bars of a face in two layers across the
// width, a required pw of at most 1.2 %, the 0.8 % note only where the total
// is below two faces' bars, and notes that belong to their own member.
#include "design/rc/rc_member_limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/rc/rc_bar_counts.h"
#include "design/rc/rc_member_run.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result_print.h"
#include "platform/textfile.h"
#include "rc_member_fixture.h"
#include "rc_test_support.h"

using namespace korvel::design::rc;

namespace {

// ---- The limits themselves -------------------------------------------------

TEST(RcMemberLimits, TwoLayersAFaceHoldTheBarsTheWidthLeavesThem) {
    // A layer holds n bars where n·db + (n − 1)·s ≤ W, W = 10·BB − 2·(40 + dh)
    // mm and s = max(25, 1.5·db): n = Int((W + s) / (db + s)); two layers.
    struct Case {
        double BB;
        int db, dh;
        int want;
    } const cases[] = {
        {40, 22, 10, 12},   // W 300, s 33: 333 / 55 = 6.05 → 6
        {50, 25, 10, 14},   // W 400, s 37.5: 437.5 / 62.5 = 7 exactly
        {30, 25, 13, 6},    // W 194: 231.5 / 62.5 = 3.70 → 3
        {25, 22, 10, 6},    // W 150: 183 / 55 = 3.33 → 3
        {60, 13, 9, 26},    // W 502, s 25 (1.5·13 = 19.5): 527 / 38 = 13.87 → 13
        {20, 16, 10, 6},    // W 100, s 25: 125 / 41 = 3.05 → 3
        {80, 32, 11, 18},   // W 698, s 48: 746 / 80 = 9.33 → 9
        {12.5, 25, 10, 2},  // W 25: one bar a layer, 62.5 / 62.5 = 1
        {15, 41, 16, 0},    // W 38 < 41: not one bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.BB) + " D" + std::to_string(c.db));
        EXPECT_EQ(RcBarsPerFaceLimit(c.BB, c.db, c.dh), c.want);
    }
    EXPECT_EQ(RcMainBarClearSpacing(16), 25);
    EXPECT_EQ(RcMainBarClearSpacing(19), 28.5);
    // The member's own hoop or stirrup: D10, D13, D16, U9, U11, U13.
    const int hoops[] = {0, 10, 13, 16, 9, 11, 13};
    for (int code = 1; code <= 6; ++code) EXPECT_EQ(RcShearBarNominalSizeOf(code), hoops[code]);
}

TEST(RcMemberLimits, PwIsJudgedAgainstOnePointTwoPercentAsPrinted) {
    struct Case {
        double pw;
        bool beyond;
    } const cases[] = {
        {0.012, false},      // 1.200 %
        {0.0120049, false},  // 1.200 %
        {0.0120051, true},   // 1.201 %
        {0.0585467, true},
        {0.002, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RcShearBarRatioBeyondLimit(c.pw), c.beyond) << c.pw;
}

TEST(RcMemberLimits, TheAxialCapacityIsTheUltimateMomentsBounds) {
    // 50 x 50, Fc 210, 4-D25 (20.28 cm2), SD345 (3500) at 1.1:
    // Nmax = 0.001·(2500·210 + 20.28·1.1·3500) = 525 + 78.078 = 603.078 t,
    // Nmin = −78.078 t; Nmax itself is inside, Nmin itself outside.
    const RcAxialCapacity c = RcColumnAxialCapacity(50, 50, 210, 20.28, 1.1, 3500);
    EXPECT_NEAR(c.Nmax, 603.078, 1e-9);
    EXPECT_NEAR(c.Nmin, -78.078, 1e-9);
    EXPECT_FALSE(c.Outside(c.Nmax));
    EXPECT_TRUE(c.Outside(c.Nmax + 1e-9));
    EXPECT_TRUE(c.Outside(c.Nmin));
    EXPECT_FALSE(c.Outside(c.Nmin + 1e-9));
    EXPECT_FALSE(c.Outside(0));
}

// ---- Whole members ---------------------------------------------------------

const std::string kNote = std::string(31, ' ') + "注意   ";

// A 50 x 50 column of Fc 210 with D25 (5.07 cm2) SD345 main bars and D10
// SD295 hoops, 3.5 m, forces at the nodes, two load cases (1 long-term,
// 2 seismic).
RcCondRec ColumnCond(int nend, int icol) {
    RcCondRec c = rctest::MemberCond();
    c.RunMark = 1;
    c.NLoad = 2;
    c.NEND = static_cast<std::int16_t>(nend);
    c.ICOL = static_cast<std::int16_t>(icol);
    c.IGIR = 1;
    c.I22 = 4;  // D25
    return c;
}

RcMemberRec Column(double BB = 50) { return rctest::MemberRow(5, 1, BB, BB, 3.5); }

// Compression N (t) at both ends of load case lc.
void Axial(RcMemberRec& r, int lc, double N) {
    r.Forces[static_cast<std::size_t>(lc)][kForceNI] = N;
    r.Forces[static_cast<std::size_t>(lc)][kForceNJ] = -N;
}

// The member designed alone into a fresh listing: its block's lines and its
// design ratio.
struct Designed {
    std::vector<std::string> lines;
    double ratio = 0;
    bool designed = false;

    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        for (const std::string& l : lines)
            if (l.rfind(kNote, 0) == 0) notes.push_back(l.substr(kNote.size()));
        return notes;
    }
    bool Has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    bool Starts(const std::string& head) const {
        for (const std::string& l : lines)
            if (l.rfind(head, 0) == 0) return true;
        return false;
    }
};

Designed Design(const RcCondRec& c, const RcMemberRec& r) {
    rctest::TempFolder dir;
    const std::string listing = (dir.path / "DSNRC").string();
    std::vector<double> ratio;
    Designed d;
    d.designed = CheckRcMember(listing, rctest::AnalysedUnits(0), c, r, 1, ratio, PrintRcResult);
    const std::string text = korvel::textfile::Cp932ToUtf8(rctest::ReadBytes(listing));
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        d.lines.push_back(text.substr(from, at - from));
    d.ratio = ratio.size() > 1 ? ratio[1] : 0;
    return d;
}

std::string Case(int nend, int icol) { return "NEND " + std::to_string(nend) + " ICOL " + std::to_string(icol); }

// The column of 5000 t: under the long-term stresses (NEND 1, 3) in case 1,
// under the seismic ones alone (NEND 2) in case 2 (±5000 t). Without a
// typed total its ultimate moments take the 0.8 % minimum, Int(0.008·2500 /
// 5.07) + 1 = 4 bars, 20.28 cm2: Nmax = 603.078 t (above). Without them
// (NEND 1 or ICOL 1) it takes the bars of its two faces that fit: the long-
// term design asks for (5,000,000 / (70·2500) − 1) / (2·15) · 2500 = 2297.6
// cm2 a face, 454-D25; 14 fit (two layers of 7 across 50 cm), so 28 bars,
// 141.96 cm2: Nmax = 525 + 141.96·1.1·3.5 = 1071.5 t. 5000 t lies outside
// either. Under NEND 2, −5000 t lies below Nmin as well.
TEST(RcColumnAxialCapacity, AColumnOfFiveThousandTonnesIsNotSatisfiedUnderEveryCondition) {
    for (int nend = 1; nend <= 3; ++nend)
        for (int icol = 1; icol <= 3; ++icol) {
            SCOPED_TRACE(Case(nend, icol));
            RcMemberRec r = Column();
            Axial(r, nend == 2 ? 2 : 1, 5000);
            const Designed d = Design(ColumnCond(nend, icol), r);
            ASSERT_TRUE(d.designed);
            const auto notes = d.Notes();
            EXPECT_EQ(std::count(notes.begin(), notes.end(), "軸耐力 不足"), 1);
            EXPECT_LT(d.ratio, 0);
            EXPECT_TRUE(RcRatioNotSatisfied(d.ratio));
            if (nend == 1) {
                EXPECT_TRUE(d.Starts("|   2297.62       2297.62   | |   454-D25      454-D25  |"));
                EXPECT_TRUE(d.Has(kNote + "主筋 納まり 不足   (柱脚)  454-D25 ＞ 2段 14 本まで (440 本 超過)"));
            }
        }
}

// The same column under 100 t (η 0.19) lies within its capacity under every
// condition: no axial note.
TEST(RcColumnAxialCapacity, AColumnWellWithinItsCapacityHasNoAxialNote) {
    for (int nend = 1; nend <= 3; ++nend)
        for (int icol = 1; icol <= 3; ++icol) {
            SCOPED_TRACE(Case(nend, icol));
            RcMemberRec r = Column();
            Axial(r, 1, 100);
            const Designed d = Design(ColumnCond(nend, icol), r);
            ASSERT_TRUE(d.designed);
            const auto notes = d.Notes();
            EXPECT_EQ(std::count(notes.begin(), notes.end(), "軸耐力 不足"), 0);
            EXPECT_GT(d.ratio, 0);
        }
}

// A seismic axial force of ±100 t alone (case 2). In tension each face needs
// 100,000 / (2·3500) = 14.29 cm2, Int(2.82) + 1 = 3-D25, so the column has
// at least 6 bars, 30.42 cm2: Nmin = −0.001·30.42·1.1·3500 = −117.1 t, and
// −100 t is within it (with the 4 bars of the minimum, −78.1 t, it would not
// be). Where the shear design takes the ultimate moments, those take the
// typed total or the minimum: with none typed the minimum is below the 6
// bars of the faces (the bar-count note) and −100 t lies below its −78.1 t;
// with 6 typed both hold, and the ultimate moments' own test of N ± CWARI·100
// decides: CWARI 2 puts −200 t below −117.1 t, CWARI 1 keeps −100 t within.
TEST(RcColumnAxialCapacity, TheCapacityTakesTheBarsTheColumnIsGiven) {
    struct Row {
        int nend, icol, lla, cwari;
        bool axial;
        const char* barCount;
        bool satisfied;
    } const rows[] = {
        {1, 1, 0, 2, false, nullptr, true},  // the long-term case carries nothing
        {2, 1, 0, 2, false, nullptr, true},
        {3, 1, 0, 2, false, nullptr, true},
        {2, 2, 0, 2, true, kRcMinimumBarsShort, false},
        {3, 3, 0, 2, true, kRcMinimumBarsShort, false},
        {2, 2, 6, 2, true, nullptr, false},
        {3, 3, 6, 2, true, nullptr, false},
        {2, 2, 6, 1, false, nullptr, true},
        {3, 3, 6, 1, false, nullptr, true},
    };
    for (const Row& w : rows) {
        SCOPED_TRACE(Case(w.nend, w.icol) + " LLA " + std::to_string(w.lla) + " CWARI " + std::to_string(w.cwari));
        RcCondRec c = ColumnCond(w.nend, w.icol);
        c.CWARI = static_cast<std::int16_t>(w.cwari);
        RcMemberRec r = Column();
        r.LLA = static_cast<std::int16_t>(w.lla);
        Axial(r, 2, 100);
        const Designed d = Design(c, r);
        ASSERT_TRUE(d.designed);
        if (w.nend != 1) EXPECT_TRUE(d.Starts("|    14.29        14.29   | |     3-D25        3-D25  |"));
        const auto notes = d.Notes();
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "軸耐力 不足"), w.axial ? 1 : 0);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), w.barCount ? w.barCount : "-"), w.barCount ? 1 : 0);
        EXPECT_EQ(d.ratio > 0, w.satisfied) << d.ratio;
    }
}

// A column pulled by T (t) without moment needs T / (2·ft) a face: under the
// long-term stresses ft = 2200 (D25 SD345), under the seismic ones 3500.
// Two layers of 7 hold 14 bars a face across 50 cm (D10 hoops).
//   long-term 300 t: 300,000 / 4400 = 68.18 cm2, Int(13.45) + 1 = 14: fits;
//   long-term 320 t: 72.73 cm2, Int(14.34) + 1 = 15: one bar too many;
//   seismic 480 t: 480,000 / 7000 = 68.57 cm2, Int(13.52) + 1 = 14: fits;
//   seismic 500 t: 71.43 cm2, Int(14.09) + 1 = 15.
// 30 bars typed (152.1 cm2) keep the axial capacity (Nmin = −585.6 t, Nmax
// = 1110.6 t) and the bar count (2·15 = 30 is not above 30) out of it; a
// length of 10 m and CWARI 1 keep its mechanism shear low: under ICOL 2 the
// compression state N = 500 t gives Mu = (31.5 + 117.1)·(1110.6 − 500) /
// (1110.6 − 210) = 100.8 t·m, Qd = 2·100.8 / 10 = 20.2 t, τ = 20,150 /
// (50·7/8·44) = 10.47 ≤ 10.5. The pw is the minimum, 0.2 %.
TEST(RcMainBarRoom, AFaceBeyondTwoLayersIsNotSatisfiedUnderEveryCondition) {
    for (int nend = 1; nend <= 3; ++nend)
        for (int icol = 1; icol <= 3; ++icol)
            for (const bool over : {false, true}) {
                SCOPED_TRACE(Case(nend, icol) + (over ? " one bar over" : " at the limit"));
                RcCondRec c = ColumnCond(nend, icol);
                c.CWARI = 1;
                RcMemberRec r = Column();
                r.ZL = 10;
                r.LLA = 30;
                if (nend == 1)
                    Axial(r, 1, over ? -320 : -300);
                else
                    Axial(r, 2, over ? -500 : -480);
                const Designed d = Design(c, r);
                ASSERT_TRUE(d.designed);
                const std::string bars = over ? "15-D25" : "14-D25";
                EXPECT_TRUE(d.Has(std::string(44, ' ') + "2 - D10   ＠142   Pw = 0.200 %"));
                if (over) {
                    const std::vector<std::string> want{
                        "主筋 納まり 不足   (柱脚)  15-D25 ＞ 2段 14 本まで (1 本 超過)",
                        "主筋 納まり 不足   (柱頭)  15-D25 ＞ 2段 14 本まで (1 本 超過)"};
                    EXPECT_EQ(d.Notes(), want);
                    EXPECT_DOUBLE_EQ(d.ratio, -0.2);
                } else {
                    EXPECT_TRUE(d.Notes().empty());
                    EXPECT_DOUBLE_EQ(d.ratio, 0.2);
                }
            }
}

// A girder 40 x 70 (D22, D10 stirrups) under 500 t·m at its left end, top
// bars in tension: the bending design asks for 1,792 cm2 of top bars there
// under the long-term stresses (464-D22; 232-D22 below at γ 0.5) and 845 cm2
// on both sides under ±500 t·m short-term (219-D22; the section routine's own
// tests cover these areas), where two layers of 6 hold 12 across 40 cm
// (W = 400 − 2·(40 + 10) = 300 mm, s = 1.5·22 = 33: 333 / 55 = 6.05). It is
// not satisfied under every stress combination and girder shear formula.
TEST(RcMainBarRoom, TheGirderOfFiveHundredTonneMetresStatesItsBars) {
    for (int nend = 1; nend <= 3; ++nend)
        for (int igir = 1; igir <= 3; ++igir) {
            SCOPED_TRACE("NEND " + std::to_string(nend) + " IGIR " + std::to_string(igir));
            RcCondRec c = ColumnCond(nend, 1);
            c.IGIR = static_cast<std::int16_t>(igir);
            c.I22 = 3;
            RcMemberRec r = Column();
            r.ISS = 0;
            r.BB = 40;
            r.DD = 70;
            r.ZL = 6;
            r.Forces[nend == 2 ? 2 : 1][kForceMI] = 500;
            const Designed d = Design(c, r);
            ASSERT_TRUE(d.designed);
            const auto notes = d.Notes();
            ASSERT_GE(notes.size(), 2u);
            if (nend == 2) {
                EXPECT_EQ(notes[0], "主筋 納まり 不足   (左端 上筋)  219-D22 ＞ 2段 12 本まで (207 本 超過)");
                EXPECT_EQ(notes[1], "主筋 納まり 不足   (左端 下筋)  219-D22 ＞ 2段 12 本まで (207 本 超過)");
            } else {
                EXPECT_EQ(notes[0], "主筋 納まり 不足   (左端 上筋)  464-D22 ＞ 2段 12 本まで (452 本 超過)");
                EXPECT_EQ(notes[1], "主筋 納まり 不足   (左端 下筋)  232-D22 ＞ 2段 12 本まで (220 本 超過)");
            }
            EXPECT_LT(d.ratio, 0);
        }
}

// A girder 30 x 60 (d = 54 cm, Fc 210, D10 SD295 stirrups, 4 m) under a
// shear Q at both ends and no moment (α = 2):
//   long-term Q = 100 t: τ = 100,000 / (30·7/8·54) = 70.547 kg/cm2,
//     pw = 2·(70.547 − 2·7) / 2000 + 0.002 = 5.855 %, 4.655 % above 1.2 %;
//   long-term Q = 34.02 t: τ = 24.000, pw = 10 / 1000 + 0.002 = 1.200 %;
//   long-term Q = 34.1 t: τ = 24.056, pw = 1.206 %;
//   seismic Q = 100 t alone (NEND 2) with IGIR 1: Qd = 2·100 = 200 t,
//     τ = 141.093, pw = 2·(141.093 − 2·10.5) / 3000 + 0.002 = 8.206 %;
//     with IGIR 2 or 3 Qd = Qy = 2·14.48 / 4 = 7.24 t (two D22 top and
//     bottom, Mu = 0.9·7.74·1.1·3500·54 kg·cm = 14.48 t·m): τ 5.11, pw 0.2 %.
//   Under NEND 3 the long-term 5.855 % governs every formula: the seismic
//     designs give 3.503 % (Q 100) and 3.84 % (Q 107.24).
TEST(RcShearBarRatioLimit, AGirderNeedingMoreThanOnePointTwoPercentIsNotSatisfied) {
    struct Row {
        int nend, igir;
        double QL, QE;
        const char* pw;      // as printed, per cent
        const char* excess;  // nullptr when within 1.2 %
    } const rows[] = {
        {1, 1, 100, 0, "5.855", "4.655"},   {1, 2, 100, 0, "5.855", "4.655"}, {1, 3, 100, 0, "5.855", "4.655"},
        {3, 1, 100, 0, "5.855", "4.655"},   {3, 2, 100, 0, "5.855", "4.655"}, {3, 3, 100, 0, "5.855", "4.655"},
        {2, 1, 0, 100, "8.206", "7.006"},   {2, 2, 0, 100, "0.200", nullptr}, {2, 3, 0, 100, "0.200", nullptr},
        {1, 1, 34.02, 0, "1.200", nullptr}, {1, 1, 34.1, 0, "1.206", "0.006"},
    };
    for (const Row& w : rows) {
        SCOPED_TRACE("NEND " + std::to_string(w.nend) + " IGIR " + std::to_string(w.igir) + " Q " +
                     std::to_string(w.QL + w.QE));
        RcCondRec c = ColumnCond(w.nend, 1);
        c.IGIR = static_cast<std::int16_t>(w.igir);
        c.I22 = 3;
        RcMemberRec r = Column();
        r.ISS = 0;
        r.BB = 30;
        r.DD = 60;
        r.ZL = 4;
        for (int lc = 1; lc <= 2; ++lc) {
            const double Q = lc == 1 ? w.QL : w.QE;
            r.Forces[static_cast<std::size_t>(lc)][kForceQI] = Q;
            r.Forces[static_cast<std::size_t>(lc)][kForceQJ] = Q;
        }
        const Designed d = Design(c, r);
        ASSERT_TRUE(d.designed);
        int stirrups = 0;
        for (const std::string& l : d.lines)
            if (l.rfind(std::string(44, ' ') + "2 - D10", 0) == 0 &&
                l.find(std::string("Pw = ") + w.pw + " %") != std::string::npos)
                ++stirrups;
        EXPECT_EQ(stirrups, 2);
        if (w.excess) {
            const std::vector<std::string> want{
                std::string("せん断耐力 不足   (左端)  必要 Pw = ") + w.pw + " % ＞ 1.200 % (" + w.excess + " % 超過)",
                std::string("せん断耐力 不足   (右端)  必要 Pw = ") + w.pw + " % ＞ 1.200 % (" + w.excess + " % 超過)"};
            EXPECT_EQ(d.Notes(), want);
            EXPECT_LT(d.ratio, 0);
        } else {
            EXPECT_TRUE(d.Notes().empty());
            EXPECT_GT(d.ratio, 0);
        }
    }
}

// A column's hoops under a seismic shear of 40 t alone (NEND 2, ICOL 1,
// GALFA 2): Qd = 80 t, τ = 80,000 / (50·7/8·44) = 41.558 kg/cm2, α = 1,
// pw = 2·(41.558 − 10.5) / 3000 + 0.002 = 2.271 %, 1.071 % above 1.2 %.
TEST(RcShearBarRatioLimit, AColumnNeedingMoreThanOnePointTwoPercentIsNotSatisfied) {
    RcMemberRec r = Column();
    r.Forces[2][kForceQI] = 40;
    r.Forces[2][kForceQJ] = 40;
    const Designed d = Design(ColumnCond(2, 1), r);
    ASSERT_TRUE(d.designed);
    const std::vector<std::string> want{"せん断耐力 不足   (柱脚)  必要 Pw = 2.271 % ＞ 1.200 % (1.071 % 超過)",
                                        "せん断耐力 不足   (柱頭)  必要 Pw = 2.271 % ＞ 1.200 % (1.071 % 超過)"};
    EXPECT_EQ(d.Notes(), want);
    EXPECT_NEAR(d.ratio, -2.27056, 1e-5);
}

// The light column: 50 x 50, Fc 210, N 100 t long-term, M 5 t·m long-term
// and 15 t·m seismic at both ends, no shear. Under NEND 3 the short-term
// section takes N 100 t with M 20 t·m: with 2-D25 a face (10.14 cm2) the
// cracked section has its neutral axis 28.4 cm deep, σc = 134 ≤ 140 kg/cm2
// and the tension bars at 1112 ≤ 3500; with one bar a face σc = 158 > 140.
// So bending asks for 2-D25 a face (8.62 cm2), and the 0.8 % minimum,
// Int(0.008·2500 / 5.07) + 1 = 4 bars = 20.28 cm2, is exactly the bars of the
// two faces: no note. 4 typed are the same; 3 typed (15.21 cm2) are below the
// minimum. With ICOL 2 the mechanism shear gives Mu = 0.8·10.14·3500·1.1·50
// + 0.5·100,000·50·(1 − 0.1905) kg·cm = 35.85 t·m, Qd = 2·35.85 / 3.5 =
// 20.49 t, τ = 10.64, pw = 0.210 %; otherwise the minimum 0.2 %. Under
// NEND 1 the long-term section (N 100 t, M 5 t·m) asks for nothing: 2 bars.
// Under NEND 2 the seismic case alone is designed, 15 t·m without axial
// force: 2-D25 would stress the tension bars to 3746 > 3500 kg/cm2, so 3-D25
// (10.96 cm2 asked), and two faces of 3 are above the 4 bars of the minimum
// (the note) or of 4 typed; 6 typed are equal to them and pass.
TEST(RcColumnMinimumBars, TheNoteFiresOnlyWhereTheTotalIsBelowTwoFacesBars) {
    struct Row {
        int nend;
        int lla;
        const char* note;  // where the shear design takes the ultimate moments (ICOL 2, 3)
    } const rows[] = {
        {1, 0, nullptr},
        {1, 3, nullptr},
        {3, 0, nullptr},
        {3, 4, nullptr},
        {3, 3, kRcEnteredBarsBelowMinimum},
        {2, 0, kRcMinimumBarsShort},
        {2, 4, kRcEnteredBarsShort},
        {2, 6, nullptr},
        {2, 3, kRcEnteredBarsBelowMinimum},
    };
    for (const Row& w : rows)
        for (int icol = 1; icol <= 3; ++icol) {
            SCOPED_TRACE(Case(w.nend, icol) + " LLA " + std::to_string(w.lla));
            RcMemberRec r = Column();
            r.LLA = static_cast<std::int16_t>(w.lla);
            Axial(r, 1, 100);
            r.Forces[1][kForceMI] = 5;
            r.Forces[1][kForceMJ] = 5;
            r.Forces[2][kForceMI] = 15;
            r.Forces[2][kForceMJ] = 15;
            const Designed d = Design(ColumnCond(w.nend, icol), r);
            ASSERT_TRUE(d.designed);
            const char* const bars[] = {"", "|     0.00         0.00   | |     2-D25        2-D25  |",
                                        "|    10.96        10.96   | |     3-D25        3-D25  |",
                                        "|     8.62         8.62   | |     2-D25        2-D25  |"};
            EXPECT_TRUE(d.Starts(bars[w.nend]));
            const bool counted = w.nend != 1 && icol != 1;
            if (counted && w.note) {
                EXPECT_EQ(d.Notes(), std::vector<std::string>{w.note});
                EXPECT_LT(d.ratio, 0);
            } else {
                EXPECT_TRUE(d.Notes().empty());
                EXPECT_GT(d.ratio, 0);
            }
            if (w.nend == 3 && !w.note) EXPECT_NEAR(std::fabs(d.ratio), icol == 2 ? 0.2096 : 0.2, 1e-4);
        }
}

// Notes are the member's own. Run 1 designs an 80 x 80 column with 16 bars
// typed whose long-term shear fails (60 t: τ = 60,000 / (80·7/8·74) = 11.58
// > α·fs = 4 / (10000 / (60·74) + 1)·7 = 8.6) and whose bending asks for
// more bars on its two faces than the 16 typed (100 t·m); run 2 a 40 x 40
// column with no total typed under ICOL 1. Run 2's block has no note.
TEST(RcMemberNotes, ANoteBelongsToTheMemberAndRunThatSetIt) {
    RcMemberRec first = Column(80);
    first.LLA = 16;
    Axial(first, 1, 200);
    first.Forces[1][kForceMI] = 100;
    first.Forces[1][kForceMJ] = 100;
    first.Forces[1][kForceQI] = 60;
    first.Forces[1][kForceQJ] = 60;
    const Designed one = Design(ColumnCond(3, 2), first);
    ASSERT_TRUE(one.designed);
    EXPECT_TRUE(one.Has("   ***  長期せん断設計 できない     τ > α*fs   ***"));
    EXPECT_LT(one.ratio, 0);

    RcMemberRec second = Column(40);
    Axial(second, 1, 50);
    const Designed two = Design(ColumnCond(3, 1), second);
    ASSERT_TRUE(two.designed);
    for (const std::string& l : two.lines) EXPECT_EQ(l.find("注意"), std::string::npos) << l;
    EXPECT_DOUBLE_EQ(two.ratio, 0.2);
}

}  // namespace

// Where the shear design takes the ultimate moments and no total is typed,
// a small column assumes its four corner bars at least, however few the
// 0.8 % minimum asks: Int(0.008·B·D / a) + 1 is 3 for each of
//   35 x 35 D22: 9.8 / 3.87 = 2.53,  40 x 40 D25: 12.8 / 5.07 = 2.52,
//   45 x 45 D29: 16.2 / 6.42 = 2.52, 50 x 50 D32: 20 / 7.94 = 2.52,
// and the assumed total is 4 (35 x 35: 4 × 3.87 = 15.48 cm2, 1.26 %). A
// seismic moment that asks 2 bars a face (two faces 4 bars, not above 4)
// draws no 0.8 % note, and the column is designed as with 4 typed, line for
// line.
TEST(RcColumnMinimumBars, AColumnAssumesNoFewerThanItsFourCornerBars) {
    struct Row {
        double B;
        int code;  // I22: the main bar
        double a;
        const char* bars;
    } const rows[] = {
        {35, 3, 3.87, "2-D22"},
        {40, 4, 5.07, "2-D25"},
        {45, 5, 6.42, "2-D29"},
        {50, 6, 7.94, "2-D32"},
    };
    for (const Row& w : rows)
        for (int nend = 2; nend <= 3; ++nend)
            for (int icol = 2; icol <= 3; ++icol) {
                SCOPED_TRACE(std::to_string(w.B) + " " + w.bars + " " + Case(nend, icol));
                RcCondRec c = ColumnCond(nend, icol);
                c.I22 = static_cast<std::int16_t>(w.code);
                RcMemberRec r = Column(w.B);
                Axial(r, 1, 20);
                r.Forces[2][kForceMI] = 2;
                r.Forces[2][kForceMJ] = 2;

                RcMemberWork work = RcMemberWork{};
                work.Cond = c;
                work.Member = r;
                work.Member.LLA = 0;  // none typed, as the run hands it over
                work.ISS = 1;
                work.RequiredBarArea[1][1] = work.RequiredBarArea[3][1] = 0.5 * w.a;  // 2 bars a face
                RcBarCounts(work);
                EXPECT_EQ(work.MinimumBarCount, 3);
                EXPECT_EQ(work.LLA, 4);
                EXPECT_NEAR(work.ag, 4 * w.a, 1e-9);
                EXPECT_EQ(work.BarCountNote, "");

                const Designed assumed = Design(c, r);
                ASSERT_TRUE(assumed.designed);
                EXPECT_TRUE(assumed.Notes().empty()) << assumed.Notes().front();
                EXPECT_GT(assumed.ratio, 0);
                r.LLA = 4;
                const Designed typed = Design(c, r);
                EXPECT_EQ(assumed.lines, typed.lines);
                EXPECT_EQ(assumed.ratio, typed.ratio);
            }
}

/*
 * Decides whether one member can be designed, and sets up its working values on the way.
 * CheckRcInputs tests the load cases on the raw input, calls SetUpRcMemberWork, then tests the
 * converted conditions and member values one by one. A final sweep forms the design forces on a
 * copy and looks for values beyond the design limit. The first failure ends the checks and is
 * returned with its number, message and the offending value; an empty result means that none was
 * found.
 */
#include "design/rc/rc_input_checks.h"

#include <cmath>

#include "design/common/design_limits.h"
#include "design/rc/rc_bar_counts.h"
#include "platform/numtext.h"

namespace korvel::design::rc {

namespace {

std::string D(const char* label, double v) { return std::string(label) + DesignValueText(v); }
std::string D(const char* label, int v) { return std::string(label) + numtext::ShortForm(v); }
std::string D(const char* label, std::int16_t v) { return D(label, static_cast<int>(v)); }

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

using Result = std::optional<RcInputError>;

// The check number identifies the message and does not give the order of testing: 49 and 50 run
// before 4.
Result Fail(int check, const char* message, std::string detail) { return RcInputError{check, message, std::move(detail)}; }

// A value the design takes in, with the name its detail shows.
struct Named {
    std::string name;
    double value;
};

// The design forces as the result block labels them: "N(下) L".
std::string ForceName(bool column, int kind, int component) {
    // Indexed by the component numbers kMI to kNI, so the order of these entries must follow that
    // enum. The girder's blanks at 4 and 7 are its axial forces, which the caller skips.
    static const char* const columnRows[8] = {"", "M(下)", "M(中)", "M(上)", "N(上)", "Q(下)", "Q(上)", "N(下)"};
    static const char* const girderRows[8] = {"", "M(左)", "M(中)", "M(右)", "", "Q(左)", "Q(右)", ""};
    static const char* const kinds[4] = {"", "L", "L+E", "L-E"};
    return std::string(column ? columnRows[component] : girderRows[component]) + " " + kinds[kind];
}

// Every value the member's design takes in or forms before its section
// design: the real conditions and member values, the design forces of the
// member kind (a girder's axial forces are not designed), the additional
// axial forces and the seismic design shear Qo + α·QE of a member whose
// shear design uses them. The first one that is not finite or whose
// magnitude reaches the limit, or nothing.
std::optional<Named> FirstValueBeyondLimit(const RcMemberWork& w) {
    const RcCondRec& k = w.Cond;
    const RcMemberRec& m = w.Member;
    // Expects a work already through SetUpRcMemberWork, so converted values are compared. The
    // ratio comes from w.n, the rounded one, rather than from NN. The list order decides which
    // value is reported when several are beyond the limit.
    std::vector<Named> values{{"BETA1", k.BETA1},     {"BETA2", k.BETA2},   {"FCCA", k.FCCA},     {"NN", w.n},
                              {"ZHASHII", k.ZHASHII}, {"ZHARII", k.ZHARII}, {"GAMMI", k.GAMMI},   {"GALFA", k.GALFA},
                              {"GNALFA", k.GNALFA},   {"GCWARI", k.GCWARI}, {"SLABY", k.SLABY},   {"SLAB", k.SLAB},
                              {"ZL", m.ZL},           {"BB", m.BB},         {"DD", m.DD},         {"XA", m.XA},
                              {"XB", m.XB},           {"SlabBarArea", m.SlabBars}};
    // Mechanism state 1 leaves the connected members' yield moments out, as checks 42 to 45 do.
    if (m.IMECHA[1] != 1) {
        values.push_back({"YIELD2(1)", m.YIELD2[1]});
        values.push_back({"YIELD1(1)", m.YIELD1[1]});
    }
    if (m.IMECHA[2] != 1) {
        values.push_back({"YIELD2(2)", m.YIELD2[2]});
        values.push_back({"YIELD1(2)", m.YIELD1[2]});
    }
    // Entered axial forces matter when the column formula is 2 or 3 and ICWARI asks for direct
    // entry.
    if (k.ICOL != 1 && k.ICWARI == 2) {
        values.push_back({"EAX(1)", m.EAX[1]});
        values.push_back({"EAX(2)", m.EAX[2]});
    }
    for (const Named& v : values)
        if (!WithinDesignLimit(v.value)) return v;

    // Works on a copy because BuildDesignForces overwrites DesignForces and clears
    // ShearDesignStatus; the caller's work stays as set up.
    RcMemberWork f = w;
    BuildDesignForces(f, k);
    const bool column = m.ISS == 1;
    // In the order of the result block's rows.
    for (int kind = kLongTerm; kind <= kShortTermMinus; ++kind)
        for (int c : {kMI, kMC, kMJ, kNI, kNJ, kQI, kQJ}) {
            if (!column && (c == kNJ || c == kNI)) continue;
            if (!WithinDesignLimit(f.DesignForces[kind][c])) return Named{ForceName(column, kind, c), f.DesignForces[kind][c]};
        }
    // What follows needs seismic forces, which a long-term run does not have.
    if (k.NEND == 1) return std::nullopt;
    if (column && k.ICOL != 1 && k.ICWARI == 1) {
        // Computed from the copy, since the design forces have been filled there and not in w.
        const double eax = RcSeismicAdditionalAxialForce(f);
        if (!WithinDesignLimit(eax)) return Named{"EAX(1)", eax};
    }
    // Formula 2 does not use the factor GALFA, so this shear is not formed for it.
    if ((column ? k.ICOL : k.IGIR) != 2) {
        const double* L = f.DesignForces[kLongTerm];
        const double* S = f.DesignForces[kShortTermPlus];
        for (int p = 1; p <= 2; ++p) {
            // Subtracting L from L+E recovers the seismic shear; p + 4 is kQI for end 1 and kQJ
            // for end 2. With L = 10, L+E = 25 and GALFA = 1.5 the result is 10 + 15 * 1.5 = 32.5.
            const double Q1 = std::fabs(L[p + 4]) + std::fabs(S[p + 4] - L[p + 4]) * k.GALFA;
            if (!WithinDesignLimit(Q1)) {
                const char* end = column ? (p == 1 ? "Qs(柱脚)" : "Qs(柱頭)") : (p == 1 ? "Qs(左端)" : "Qs(右端)");
                return Named{end, Q1};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<RcInputError> CheckRcInputs(RcMemberWork& w, const core::ModelUnits& model, const RcCondRec& cond,
                                          const RcMemberRec& row) {
    RcCondRec c = cond;
    // Mirrors the same step in SetUpRcMemberWork, so that the cases tested here are the ones it
    // will use. A stored 0 passes as case 1, and checks 2 and 3 catch negative numbers.
    if (c.IKAA == 0) c.IKAA = 1;
    if (c.IKBB == 0) c.IKBB = 1;
    if (!In(c.NEND, 1, 3)) return Fail(1, "断面算定荷重ﾀｲﾌﾟが1,2,3以外です.", D("NEND = ", c.NEND));
    if (c.IKAA <= 0) return Fail(2, "第１荷重ケースが０または負です.", D("IKAA = ", c.IKAA));
    if (c.NEND != 1 && c.IKBB <= 0) return Fail(3, "第２荷重ケースが０または負です.", D("IKBB = ", c.IKBB));
    const int cases = row.LoadCaseCount();
    // Has to come before SetUpRcMemberWork, which indexes the row's forces by these cases. A case
    // that NEND does not use is not compared with the count.
    if ((c.NEND == 1 || c.NEND == 3) && c.IKAA > cases)
        return Fail(49, "第１荷重ケースが荷重ケース数を超えています.", D("IKAA = ", c.IKAA));
    if ((c.NEND == 2 || c.NEND == 3) && c.IKBB > cases)
        return Fail(50, "第２荷重ケースが荷重ケース数を超えています.", D("IKBB = ", c.IKBB));

    // Up to here w is untouched; from here on it holds this member's values even if a later check
    // fails.
    SetUpRcMemberWork(w, model, cond, row);
    const RcCondRec& k = w.Cond;
    const RcMemberRec& m = w.Member;
    // Column and girder conditions are both tested whatever the member's kind, so a bad girder
    // code also stops a column.
    if (!In(k.I11, 1, 4)) return Fail(4, "柱主筋材料番号が1,2,3,4以外です.", D("I11 = ", k.I11));
    if (!In(k.I22, -1, 9)) return Fail(5, "柱主筋径番号が -1,0,1,2,3,4,5,6,7,8,9以外です.", D("I22 = ", k.I22));
    if (!In(k.I3, 1, 3)) return Fail(6, "柱フープ材料番号が1,2,3以外です.", D("I3 = ", k.I3));
    if (!In(k.I4, 1, 6)) return Fail(7, "柱フープ径番号が1,2,3,4,5,6以外です.", D("I4 = ", k.I4));
    // Material and size must agree: 3 goes with sizes 4 to 6, and 1 or 2 with sizes 1 to 3. Both
    // codes are already known to be in range here.
    if (k.I3 == 3 && In(k.I4, 1, 3))
        return Fail(8, "柱フープ材料としてウルボンが選択されていますが、柱フープ径がＤ指定されています.",
                    D("I3 = ", k.I3) + D("  I4 = ", k.I4));
    if (k.I3 != 3 && In(k.I4, 4, 6))
        return Fail(9, "柱フープ材料として異形棒鋼が選択されていますが、柱フープ径がＵ指定されています.",
                    D("I3 = ", k.I3) + D("  I4 = ", k.I4));
    if (!In(k.I55, 1, 4)) return Fail(10, "梁主筋材料番号が1,2,3,4以外です.", D("I55 = ", k.I55));
    if (!In(k.I66, -1, 9)) return Fail(11, "梁主筋径番号が1,2,3,4,5,6,7,8,9以外です.", D("I66 = ", k.I66));
    if (!In(k.I7, 1, 3)) return Fail(12, "梁あばら筋材料番号が1,2,3以外です.", D("I7 = ", k.I7));
    if (!In(k.I8, 1, 6)) return Fail(13, "梁あばら筋径番号が1,2,3,4,5,6以外です.", D("I8 = ", k.I8));
    if (k.I7 == 3 && In(k.I8, 1, 3))
        return Fail(14, "梁あばら筋材料としてウルボンが選択されていますが、梁あばら筋径がＤ指定されています.",
                    D("I7 = ", k.I7) + D("  I8 = ", k.I8));
    if (k.I7 != 3 && In(k.I8, 4, 6))
        return Fail(15, "梁あばら筋材料として異形棒鋼が選択されていますが、梁あばら筋径がＵ指定されています.",
                    D("I7 = ", k.I7) + D("  I8 = ", k.I8));
    // Tests the converted strength. A NaN is not caught by comparisons of this form and passes on
    // to the sweep at the end.
    if (k.FCCA <= 0) return Fail(16, "コンクリート強度が０以下です.", D("FCCA = ", k.FCCA));
    if (!In(k.JFACE, 0, 1)) return Fail(17, "フェース応力採用フラグが0,1以外です.", D("JFACE = ", k.JFACE));
    // Tests the rounded ratio, so an entry of 0.5 becomes 0 and fails although it is above zero.
    if (w.n <= 0) return Fail(18, "ヤング係数比が０以下です.", D("NN = ", w.n));
    if (k.ZHASHII <= 0) return Fail(19, "柱かぶり厚さが０以下です.", D("ZHASHII = ", k.ZHASHII));
    if (k.ZHARII <= 0) return Fail(20, "梁かぶり厚さが０以下です.", D("ZHARII = ", k.ZHARII));
    if (k.GAMMI <= 0) return Fail(21, "梁複筋比が０以下です.", D("GAMMI = ", k.GAMMI));
    if (!In(k.ICOL, 1, 3)) return Fail(22, "柱せん断設計式フラグが1,2,3以外です.", D("ICOL = ", k.ICOL));
    if (!In(k.IGIR, 1, 3)) return Fail(23, "梁せん断設計式フラグが1,2,3以外です.", D("IGIR = ", k.IGIR));
    // Both shear factors must be positive whichever formulas are chosen, even if neither member
    // kind uses them.
    if (k.GALFA <= 0)
        return Fail(24, "梁せん断設計用地震応力割り増し係数αが０以下です.", D("GALFA = ", k.GALFA));
    if (k.GNALFA <= 0)
        return Fail(25, "梁せん断設計用地震応力割り増し係数ｎが０以下です.", D("GNALFA = ", k.GNALFA));
    if (k.GCWARI < 1) return Fail(26, "材料強度割り増し係数が１未満です.", D("GCWARI = ", k.GCWARI));
    if (k.SLABY <= 0) return Fail(27, "曲げ耐力加算用スラブ筋の引張強度が０以下です.", D("SLABY = ", k.SLABY));
    if (k.SLAB < 0) return Fail(28, "曲げ耐力加算用スラブ筋量が負です.", D("SLAB = ", k.SLAB));
    if (!In(k.ICWARI, 1, 2))
        return Fail(29, "降伏モーメント計算時付加軸力計算方法フラグが1,2以外です.", D("ICWARI = ", k.ICWARI));
    if (k.CWARI < 0) return Fail(30, "降伏モーメント計算用柱地震時軸力割り増し係数", D("CWARI = ", k.CWARI));
    if (!In(k.MultiLayerFlag, 0, 1)) return Fail(31, "降伏モーメント計算時多段配筋考慮フラグが0,1以外です.", "");
    if (m.ZL <= 0) return Fail(32, "材長が０以下です.", D("ZL = ", m.ZL));
    if (!In(m.ISS, 0, 1)) return Fail(33, "部材種別が0,1以外です.", D("ISS = ", m.ISS));
    if (m.BB <= 0) return Fail(34, "断面はばが０以下です.", D("BB = ", m.BB));
    if (m.DD <= 0) return Fail(35, "断面せいが０以下です.", D("DD = ", m.DD));
    // Twice the cover must stay below the depth, or no distance is left between the bar layers.
    // For DD = 50 a cover of 25 fails and 24 passes.
    if (m.ISS == 0 && 2 * k.ZHARII >= m.DD)
        return Fail(36, "梁せいまたはかぶり厚が不正です.", D("DD = ", m.DD) + D("  2*ZHARII = ", 2 * k.ZHARII));
    if (m.ISS == 1 && 2 * k.ZHASHII >= m.DD)
        return Fail(37, "柱せいまたはかぶり厚が不正です.", D("DD = ", m.DD) + D("  2*ZHASHII = ", 2 * k.ZHASHII));
    // A negative face length matters when face stresses are used; with JFACE = 1 BuildDesignForces
    // multiplies both lengths by 0.
    if (k.JFACE == 0 && m.XA < 0) return Fail(38, "Ｉ端フェース長が負です.", D("XA = ", m.XA));
    if (k.JFACE == 0 && m.XB < 0) return Fail(39, "Ｊ端フェース長が負です.", D("XB = ", m.XB));
    if (!In(m.IMECHA[1], 1, 4))
        return Fail(40, "せん断設計用メカニズム状態フラグが1,2,3,4以外です.", D("IMECHA(1) = ", m.IMECHA[1]));
    if (!In(m.IMECHA[2], 1, 4))
        return Fail(41, "せん断設計用メカニズム状態フラグが1,2,3,4以外です.", D("IMECHA(2) = ", m.IMECHA[2]));
    // YIELD1 holds the column-head (J end) sums, YIELD2 the column-foot (I end) sums.
    if (m.IMECHA[1] != 1 && m.YIELD2[1] < 0)
        return Fail(42, "圧縮時Ｉ端接続部材降伏モーメントが負です.", D("YIELD2(1) = ", m.YIELD2[1]));
    if (m.IMECHA[1] != 1 && m.YIELD1[1] < 0)
        return Fail(43, "圧縮時Ｊ端接続部材降伏モーメントが負です.", D("YIELD1(1) = ", m.YIELD1[1]));
    if (m.IMECHA[2] != 1 && m.YIELD2[2] < 0)
        return Fail(44, "引張時Ｉ端接続部材降伏モーメントが負です.", D("YIELD2(2) = ", m.YIELD2[2]));
    if (m.IMECHA[2] != 1 && m.YIELD1[2] < 0)
        return Fail(45, "引張時Ｊ端接続部材降伏モーメントが負です.", D("YIELD1(2) = ", m.YIELD1[2]));
    // The signs are fixed by state: the compression entry must not be negative and the tension
    // entry must not be positive. Zero, which a blank becomes, passes both.
    if (k.ICOL != 1 && k.ICWARI == 2 && m.EAX[1] < 0)
        return Fail(46, "圧縮時の応力割り増し係数が負です.", D("EAX(1) = ", m.EAX[1]));
    if (k.ICOL != 1 && k.ICWARI == 2 && m.EAX[2] > 0)
        return Fail(47, "引張り時応力割り増し係数が正です.", D("EAX(2) = ", m.EAX[2]));
    // An entered -1 has already been turned into 0, so the test first fails at -2.
    if (k.ICOL != 1 && m.LLA < 0) return Fail(48, "柱全主筋本数が負です.", D("LLA = ", m.LLA));
    // Runs last because it builds forces from NEND, the factors and the face lengths, which the
    // earlier checks have to accept first.
    if (const auto v = FirstValueBeyondLimit(w))
        return Fail(51, kDesignValueLimitMessage, v->name + " = " + DesignValueText(v->value));
    return std::nullopt;
}

}  // namespace korvel::design::rc

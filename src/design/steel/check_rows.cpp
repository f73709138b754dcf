/*
 * Checks a steel member at one position under its load combinations and turns each stress check
 * into a row, a ratio with its derivation text. CheckPosition drives this: bracing, slenderness
 * and fc first, then per combination the segment values, the stress rows and the weld, shear or
 * equivalent-stress rows. Results pass through SteelMemberCheck: WorkOutFb leaves fb and the row
 * segment there, and CollectRow reads both while picking the governing row. Position 1 has to be
 * checked first because later positions reuse its bracing. OutputPosition follows CheckPosition,
 * as it prints the governing row found there.
 */
#include "design/steel/check_rows.h"

#include <cmath>

#include "design/steel/allowable_bending.h"
#include "design/steel/steel_records.h"

namespace korvel::steel {

namespace {

// The combination, position and segment numbers are ints counted from 1, and a negative one would
// turn into a huge index here.
std::size_t U(int i) { return static_cast<std::size_t>(i); }

bool WeakAxisType(int NN) { return NN == 4 || NN == 7; }
bool OpenType(int NN) { return NN == 1 || NN == 4 || NN == 6 || NN == 7 || NN == 8 || NN == 9; }
bool HOrChannel(int NN) { return NN == 1 || NN == 6; }

// The forces of one combination as the rows read them (moments exchanged
// for the weak-axis H and channel types).
struct Combination {
    // The combination number, which is also the first index of the force table and of the
    // per-combination arrays.
    int j = 0;
    double Mi = 0, Mc = 0, Mj = 0;     // strong axis, t·m
    double Myi = 0, Myc = 0, Myj = 0;  // weak axis, t·m
    double nodeMi = 0, nodeMj = 0;     // strong-axis ends without face correction
    double Nj = 0, Ni = 0, Qi = 0, Qj = 0;
};

// Reads row j of the force table. All later rows take their forces from the result, so the axis
// exchange is done once, here.
Combination CombinationOf(const SteelMemberCheck& c, int j) {
    const auto& CF = c.Forces.CombinedForces;
    auto F = [&](int k) { return CF.At(U(j), U(k)); };
    Combination x;
    x.j = j;
    x.Mi = F(kMi), x.Mc = F(kMc), x.Mj = F(kMj);
    x.Myi = F(kMyi), x.Myc = F(kMyc), x.Myj = F(kMyj);
    x.nodeMi = c.Forces.NodeMi[U(j)];
    x.nodeMj = c.Forces.NodeMj[U(j)];
    if (WeakAxisType(c.NN)) {
        std::swap(x.Mi, x.Myi);
        std::swap(x.Mc, x.Myc);
        std::swap(x.Mj, x.Myj);
        // This has to follow the swaps: the node moments take over the exchanged end moments, so
        // that the segment values and the rows work about the same axis. Taken before the swaps
        // they would hold the other axis.
        x.nodeMi = x.Mi;
        x.nodeMj = x.Mj;
    }
    // The two axial forces have opposite sign conventions. The rows use Nj and -Ni, so that a
    // positive N is tension at both ends: Ni = 5 is 5 t of compression, Nj = 5 is 5 t of tension.
    x.Nj = F(kNj), x.Ni = F(kNi), x.Qi = F(kQi), x.Qj = F(kQj);
    return x;
}

// ---- pipe and box rows ----

void ClosedRows(SteelMemberCheck& c, const Combination& x) {
    const SectionValues& s = c.Section;
    const bool pipe = c.NN == 2;
    // The measure only ranks pairs of moments, so constant factors are left out. A pipe compares
    // the squared resultant, a box the sum of its two bending stresses.
    auto measure = [&](double mx, double my) {
        return pipe ? mx * mx + my * my : CheckDivide(mx, s.Zx, "Zx") + CheckDivide(my, s.Zy, "Zy");
    };
    double Mx = std::fabs(x.Mi), My = std::fabs(x.Myi);
    // Mx and My are replaced as a pair, so the row uses moments that act together at one place.
    // With Zx = 100 and Zy = 50, (4, 1) at the i end measures 0.06 and (2, 3) at the centre 0.08,
    // so the centre pair is taken. On a tie the earlier place stays.
    if (measure(std::fabs(x.Mc), std::fabs(x.Myc)) > measure(Mx, My)) Mx = std::fabs(x.Mc), My = std::fabs(x.Myc);
    if (measure(std::fabs(x.Mj), std::fabs(x.Myj)) > measure(Mx, My)) Mx = std::fabs(x.Mj), My = std::fabs(x.Myj);
    // One row for the axial force at each end, both with the same governing moments, wherever
    // along the member these occur.
    for (const double N : {x.Nj, -x.Ni}) {
        AxialBendingValues v;
        v.Model = c.Model;
        v.kind = N >= 0 ? AxialKind::Tension : AxialKind::Compression;
        // Tension is held against F and compression against the buckling stress fc. N = 0 counts
        // as tension, so its zero stress is divided by F.
        const double fN = N >= 0 ? c.F : c.Buckling.fc;
        v.N = N;
        v.A = s.A;
        v.Mx = Mx;
        v.My = My;
        v.Zx = s.Zx;
        v.Zy = s.Zy;
        v.sigmaA = CheckDivide(std::fabs(N), s.A, "A");
        // The factor 100 turns t·m into t·cm, which over cm³ gives t/cm².
        v.sigmaBx = CheckDivide(100 * Mx, s.Zx, "Zx");
        v.sigmaBy = CheckDivide(100 * My, s.Zy, "Zy");
        v.fa = fN;
        v.fb = c.F;
        const double bending = pipe ? std::sqrt(v.sigmaBx * v.sigmaBx + v.sigmaBy * v.sigmaBy) : v.sigmaBx + v.sigmaBy;
        v.ratio = CheckDivide(v.sigmaA, fN, "fc") + CheckDivide(bending, c.F, "F");
        CollectRow(c, x.j, v.ratio, pipe ? AxialBendingPipeText(v) : AxialBendingText(v), kStressRow, std::nullopt);
    }
}

// ---- open-section rows ----

void BendingRow(SteelMemberCheck& c, int j, double M, double factor) {
    // Reads c.fb as WorkOutFb left it, so that call must come first for the right segment. The
    // factor scales the modulus: 1 for the plain section, ZjFactor for the joint moments.
    const double Z = c.Section.Zx;
    BendingStressValues v;
    v.Model = c.Model;
    v.M100 = 100 * std::fabs(M);
    v.kZ = factor;
    v.Z = Z;
    v.sigmaB = CheckDivide(v.M100, factor * Z, "Zx");
    v.fb = c.fb;
    v.ratio = CheckDivide(v.sigmaB, c.fb, "fb");
    // No segment is passed, so the row belongs to the segment of the last WorkOutFb call.
    CollectRow(c, j, v.ratio, BendingStressText(v), kStressRow, std::nullopt);
}

// The rows of a beam checked at its ends and centre.
void EndAndCentreRows(SteelMemberCheck& c, int p, const Combination& x) {
    const int j = x.j;
    const int KOB = c.Bracing.KOB;
    const int last = KOB + 1;
    const auto& XLB = c.Bracing.XLB;
    const auto& S = c.Segments;
    const double jMi = c.Joints.jMi[U(j)], jMj = c.Joints.jMj[U(j)];
    const double Zj = c.Section.ZjFactor;
    // The first position takes the i end with segment 1, the third the j end with the last
    // segment, and the second what lies between.
    if (p == 1) {
        WorkOutFb(c, p, 1);
        BendingRow(c, j, x.Mi, 1);
        BendingRow(c, j, jMi, Zj);
        // The middle of segment 1 lies 0.5·XLB[1] from the i end. With XLB[1] = 4 m it is checked
        // here when GAS1 is 2 m or more, otherwise it is left to the second position.
        if (0.5 * XLB[1] <= c.GAS1) BendingRow(c, j, S.Mm[1], 1);
    } else if (p == 2) {
        if (KOB == 0) {
            WorkOutFb(c, p, 1);
            // The counterpart of the tests at the two ends: the middle moment counts here when it
            // lies outside both end lengths. Both tests include equality, so a middle exactly on
            // the limit can give a row at an end and here.
            if (0.5 * XLB[1] >= c.GAS1 && 0.5 * XLB[1] >= c.GAS2) BendingRow(c, j, S.Mm[1], 1);
            // Only the joint moment of greater size is checked, with its sign dropped later in
            // BendingRow. Equal sizes take the i end.
            BendingRow(c, j, std::fabs(jMj) > std::fabs(jMi) ? jMj : jMi, Zj);
        } else {
            // With bracing points, each segment has its own fb and its greatest moment. The joint
            // moments go with the outer segments, so they are divided by the fb of the segment
            // they adjoin.
            for (int k = 1; k <= last; ++k) {
                WorkOutFb(c, p, k);
                BendingRow(c, j, S.Mmax[U(k)], 1);
                if (k == 1) BendingRow(c, j, jMi, Zj);
                if (k == last) BendingRow(c, j, jMj, Zj);
            }
        }
    } else {
        WorkOutFb(c, p, last);
        BendingRow(c, j, x.Mj, 1);
        BendingRow(c, j, jMj, Zj);
        // The mirror of the first position: half of the last segment against GAS2.
        if (0.5 * XLB[U(last)] <= c.GAS2) BendingRow(c, j, S.Mm[U(last)], 1);
    }
}

// The governing moments of segment k about x and y.
void SelectSegmentMoments(const SteelMemberCheck& c, int k, double& Mgx, double& Mgy) {
    // Compares the two bracing points and the middle of segment k and returns the pair with the
    // greatest utilisation. WorkOutFb must have run for k, since the x term is divided by its fb.
    const auto& S = c.Segments;
    auto measure = [&](double mx, double my) {
        return CheckDivide(CheckDivide(mx, c.Section.Zx, "Zx"), c.fb, "fb") + CheckDivide(CheckDivide(my, c.Section.Zy, "Zy"), c.F, "F");
    };
    // Segment k runs from bracing point k-1 to bracing point k, while its middle values are stored
    // under k itself.
    Mgx = std::fabs(S.M[U(k - 1)]);
    Mgy = std::fabs(S.My[U(k - 1)]);
    if (measure(std::fabs(S.Mm[U(k)]), std::fabs(S.Mym[U(k)])) > measure(Mgx, Mgy))
        Mgx = std::fabs(S.Mm[U(k)]), Mgy = std::fabs(S.Mym[U(k)]);
    // The comparison is strict, so equal measures keep the earlier point. Moments are in t·m here
    // without the factor 100, which does not change the ranking.
    if (measure(std::fabs(S.M[U(k)]), std::fabs(S.My[U(k)])) > measure(Mgx, Mgy))
        Mgx = std::fabs(S.M[U(k)]), Mgy = std::fabs(S.My[U(k)]);
}

void SegmentRows(SteelMemberCheck& c, const Combination& x) {
    const SectionValues& s = c.Section;
    for (int k = 1; k <= c.Bracing.KOB + 1; ++k) {
        for (const double N : {x.Nj, -x.Ni}) {
            // Must precede SelectSegmentMoments, which weighs the moments with c.fb, and it sets
            // the segment that the rows below are filed under.
            WorkOutFb(c, 1, k);
            double Mgx = 0, Mgy = 0;
            SelectSegmentMoments(c, k, Mgx, Mgy);
            OpenAxialBendingValues v;
            v.Model = c.Model;
            v.N = N;
            v.A = s.A;
            v.Mx = Mgx;
            v.My = Mgy;
            v.Zx = s.Zx;
            v.Zy = s.Zy;
            v.sigmaBx = CheckDivide(100 * Mgx, s.Zx, "Zx");
            v.sigmaBy = CheckDivide(100 * Mgy, s.Zy, "Zy");
            v.fbx = c.fb;
            // Weak-axis bending is held against F without a reduction, as fb covers only the
            // strong axis.
            v.fby = c.F;
            if (N < 0) {
                // N is negative in this branch, so the sign is turned to give a positive stress.
                v.sigmaA = CheckDivide(-N, s.A, "A");
                v.fa = c.Buckling.fc;
                v.ratio = CheckDivide(v.sigmaA, v.fa, "fc") + CheckDivide(v.sigmaBx, c.fb, "fb") + CheckDivide(v.sigmaBy, c.F, "F");
                CollectRow(c, x.j, v.ratio, CompressionBendingText(v), kStressRow, std::nullopt);
            } else {
                v.sigmaA = CheckDivide(N, s.A, "A");
                v.fa = c.F;
                // Tension gives two rows. In this one all stresses add up against F: σt = 0.1, σbx
                // = 0.9 and F = 1.6 give 1.0/1.6 = 0.625.
                v.ratio = CheckDivide(v.sigmaA + v.sigmaBx + v.sigmaBy, c.F, "F");
                CollectRow(c, x.j, v.ratio, TensionBendingText(v), kStressRow, std::nullopt);
                // In the second row the tension relieves the bending stress, which is held against
                // fb. The same stresses with fb = 0.6 give 0.8/0.6 = 1.333, so this row can govern
                // although the tension is taken off.
                v.ratio = CheckDivide(v.sigmaBx - v.sigmaA, c.fb, "fb") + CheckDivide(v.sigmaBy, c.F, "F");
                CollectRow(c, x.j, v.ratio, BendingMinusTensionText(v), kStressRow, std::nullopt);
            }
        }
    }
}

// ---- weld, shear and equivalent-stress rows ----

bool LeftWelded(const SteelMemberCheck& c) { return c.KWELD == 1 || c.KWELD == 2; }
// KWELD 1 means both ends are welded, 2 only the left and 3 only the right.
bool RightWelded(const SteelMemberCheck& c) { return c.KWELD == 1 || c.KWELD == 3; }
// The reduction to 0.9 applies with IWELD 1 and only at a welded end; an end without a weld keeps
// the full stress.
double WeldFactorOf(const SteelMemberCheck& c, bool welded) { return c.IWELD == 1 && welded ? 0.9 : 1.0; }

// The weld under axial force and bending about both axes: area Aw and
// moduli Zwx, Zwy (each named as its message names it), the two bending
// stresses summed or, for a pipe, taken as √(σwx²+σwy²).
void WeldAxialBendingRow(SteelMemberCheck& c, int j, double N, double Mx, double My, double Aw, const char* AwName,
                         double Zwx, const char* ZwxName, double Zwy, double w, bool pipe,
                         std::optional<int> segment) {
    WeldAxialBendingValues v;
    v.Model = c.Model;
    v.N = N;
    v.Aw = Aw;
    v.Mx = Mx;
    v.My = My;
    v.Zwx = Zwx;
    v.Zwy = Zwy;
    v.sigmaC = CheckDivide(std::fabs(N), Aw, AwName);
    v.sigmaWx = CheckDivide(std::fabs(Mx) * 100, Zwx, ZwxName);
    v.sigmaWy = CheckDivide(std::fabs(My) * 100, Zwy, "Zy");
    v.k = w;
    v.fw = c.F;
    const double bending = pipe ? std::sqrt(v.sigmaWx * v.sigmaWx + v.sigmaWy * v.sigmaWy) : v.sigmaWx + v.sigmaWy;
    // The axial stress enters by its size, so tension and compression load the weld alike, and the
    // allowable stress is F times the weld factor.
    v.ratio = CheckDivide(v.sigmaC + bending, w * c.F, "fw");
    CollectRow(c, j, v.ratio, pipe ? WeldAxialBendingPipeText(v) : WeldAxialBendingText(v), kWeldRow, segment);
}

void WeldRow(SteelMemberCheck& c, int p, const Combination& x, bool left) {
    const SectionValues& s = c.Section;
    // No test for a welded end is needed, as WeldShearRows calls this only for ends that are
    // welded.
    const double w = c.IWELD == 1 ? 0.9 : 1.0;
    const double N = left ? -x.Ni : x.Nj;
    const double M = left ? x.Mi : x.Mj;
    const double yM = left ? x.Myi : x.Myj;
    const int segment = left ? 1 : c.Bracing.KOB + 1;
    if (HOrChannel(c.NN)) {
        // The modulus is Zf only with KWEB 1 and ISS 0; other combinations use ZxPrime.
        const double Zw = c.KWEB == 1 && c.ISS == 0 ? s.Zf : s.ZxPrime;
        if (c.ISS == 1) {
            WeldAxialBendingRow(c, x.j, N, M, yM, s.APrime, "A'", Zw, "Zw", s.Zy, w, false, segment);
        } else if (c.CHUU == 1 || p == (left ? 1 : 3)) {
            WeldBendingValues v;
            v.Model = c.Model;
            v.M = M;
            v.Zw = Zw;
            v.sigmaW = CheckDivide(std::fabs(M) * 100, Zw, "Zw");
            v.k = w;
            v.fw = c.F;
            v.ratio = CheckDivide(v.sigmaW, w * c.F, "fw");
            CollectRow(c, x.j, v.ratio, WeldBendingText(v), kWeldRow, segment);
        }
    } else if (c.NN == 2 || c.NN == 3 || c.NN == 4 || c.NN == 7) {
        // The other shapes: the whole section, without a segment; a pipe (2)
        // sums its two bending stresses as a vector.
        WeldAxialBendingRow(c, x.j, N, M, yM, s.A, "A", s.Zx, "Zx", s.Zy, w, c.NN == 2, std::nullopt);
    }
}

void ShearRow(SteelMemberCheck& c, int j, TextForm form, MemberEnd end, double Q, double As, double k, int segment,
              bool keepSegment) {
    // The row is √3·|Q|/As over k·F. With Q = 10 t, As = 20 cm² and F = 1.6 the shear stress is
    // 0.5 and the ratio 0.866/1.6 = 0.541.
    ShearStressValues v;
    v.Model = c.Model;
    v.form = form;
    v.end = end;
    v.Q = Q;
    v.As = As;
    // The checked division by As comes before the plain Q / As in the ratio below, so keep this
    // order.
    v.sigmaS = CheckDivide(std::fabs(Q), As, "As");
    v.k = k;
    v.fs = c.F;
    v.ratio = CheckDivide(std::fabs(Q / As) * 1.73205, k * c.F, "F");
    // With keepSegment the segment argument is ignored and the row stays with the segment set
    // last.
    CollectRow(c, j, v.ratio, ShearStressText(v), kShearRow,
               keepSegment ? std::nullopt : std::optional<int>(segment));
}

void EquivalentRow(SteelMemberCheck& c, int j, TextForm form, double N, double Q, double A, double As, double k,
                   int segment) {
    EquivalentStressValues v;
    v.Model = c.Model;
    v.form = form;
    v.N = N;
    v.Q = Q;
    v.A = A;
    v.As = As;
    v.k = k;
    v.ft = c.F;
    // The member form takes sizes and the end form keeps the signs, to match the forces that
    // EquivalentStressText prints. Squaring makes the ratio the same either way.
    if (form == TextForm::Member) {
        v.sigmaC = CheckDivide(std::fabs(N), A, "A");
        v.sigmaS = CheckDivide(std::fabs(Q), As, "As");
    } else {
        v.sigmaC = CheckDivide(N, A, "A'");
        v.sigmaS = CheckDivide(Q, As, "As'");
    }
    // With σc = 1.0 and σs = 0.5 this is √(1 + 0.75) = 1.323, and against F = 1.6 the ratio is
    // 0.827.
    v.sigmaE = std::sqrt(v.sigmaC * v.sigmaC + 3 * v.sigmaS * v.sigmaS);
    v.ratio = CheckDivide(v.sigmaE, k * c.F, "F");
    CollectRow(c, j, v.ratio, EquivalentStressText(v), kShearRow, segment);
}

void WeldShearRows(SteelMemberCheck& c, int p, const Combination& x) {
    const int j = x.j;
    const int last = c.Bracing.KOB + 1;
    // The weld rows come first. On equal ratios the row collected first governs, so a changed
    // order could change the governing text.
    if (LeftWelded(c)) WeldRow(c, p, x, true);
    if (RightWelded(c)) WeldRow(c, p, x, false);
    const SectionValues& s = c.Section;
    const double wL = WeldFactorOf(c, LeftWelded(c));
    const double wR = WeldFactorOf(c, RightWelded(c));
    // A beam checked at three positions gets shear rows only; other members combine axial and
    // shear stress instead.
    if (IsThreePositionBeam(c)) {
        const double jQi = c.Joints.jQi[U(j)], jQj = c.Joints.jQj[U(j)];
        if (p == 1) {
            ShearRow(c, j, TextForm::End, MemberEnd::Left, x.Qi, s.AsPrime, wL, 1, false);
            ShearRow(c, j, TextForm::Member, MemberEnd::Left, jQi, s.As, 1, 1, false);
        } else if (p == 2) {
            // The middle position takes the greater joint shear of the two ends. Its segment
            // argument 0 is unused because keepSegment is set.
            const double Q = std::fabs(jQj) > std::fabs(jQi) ? std::fabs(jQj) : std::fabs(jQi);
            ShearRow(c, j, TextForm::Member, MemberEnd::Left, Q, s.As, 1, 0, true);
        } else {
            ShearRow(c, j, TextForm::End, MemberEnd::Right, x.Qj, s.AsPrime, wR, last, false);
            ShearRow(c, j, TextForm::Member, MemberEnd::Right, jQj, s.As, 1, last, false);
        }
        return;
    }
    if (HOrChannel(c.NN)) {
        // H and channel types are checked twice at each end: the whole section without a weld
        // factor, then the end section A', As' with it.
        EquivalentRow(c, j, TextForm::Member, -x.Ni, x.Qi, s.A, s.As, 1, 1);
        EquivalentRow(c, j, TextForm::Member, x.Nj, x.Qj, s.A, s.As, 1, last);
        EquivalentRow(c, j, TextForm::End, -x.Ni, x.Qi, s.APrime, s.AsPrime, wL, 1);
        EquivalentRow(c, j, TextForm::End, x.Nj, x.Qj, s.APrime, s.AsPrime, wR, last);
    } else {
        // Other types have no separate end section here, so the whole section is used with the
        // weld factor.
        EquivalentRow(c, j, TextForm::End, -x.Ni, x.Qi, s.A, s.As, wL, 1);
        EquivalentRow(c, j, TextForm::End, x.Nj, x.Qj, s.A, s.As, wR, last);
    }
}

BendingStressInput FbInput(const SteelMemberCheck& c, int p, int k) {
    // Joins values of two kinds: the section dimensions go by position p, the length and gradient
    // factors by segment k. Segments must already hold the current combination.
    BendingStressInput in;
    in.Model = c.Model;
    in.StdYear = c.StdYear;
    in.NN = c.NN;
    in.NA = c.NA[U(p)];
    in.NB = c.NB[U(p)];
    in.XC = c.XC[U(p)];
    in.XD = c.XD[U(p)];
    in.RR = c.RR[U(p)];
    in.Lb = c.Bracing.XLB[U(k)];
    in.C = c.Segments.C[U(k)];
    in.plb = c.Segments.plb[U(k)];
    in.E = c.E;
    in.G = c.G;
    in.F = c.F;
    in.Lambda = c.Buckling.Lambda;
    in.Be = c.Section.Be;
    in.iT = c.Section.iT;
    return in;
}

}  // namespace

void CollectRow(SteelMemberCheck& c, int j, double ratio, const std::string& text, int group,
                std::optional<int> segment) {
    // Set before anything below reads RowSegment, so that the governing values and the stored row
    // use the new segment.
    if (segment) c.RowSegment = *segment;
    GoverningRow& g = c.Governing;
    // The margin keeps the earlier row when two ratios differ only by rounding: 0.8000005 does not
    // displace 0.8, while 0.80001 does. As the ratio starts at 0, a row without stress does not
    // govern.
    const bool governs = ratio - 0.000001 > g.GoverningRatio;
    if (governs) {
        g.GoverningRatio = ratio;
        g.GoverningCase = j;
        if (c.NN == 1 || c.NN == 4 || c.NN == 6 || c.NN == 7) {
            const auto s = U(c.RowSegment);
            // fb, C and Lb are copied now because the next WorkOutFb or the next combination
            // overwrites them.
            g.fb = c.fb;
            g.C = c.Segments.C[s];
            g.Lb = c.Bracing.XLB[s];
        }
        g.GoverningKind = group;
        g.GoverningFbText = c.FbText;
    }
    AddUniqueText(c.CaseTexts, j, text);
    if (governs) g.GoverningText = text;
    // Every row is kept here with its ratio, also one whose text was already in the store and was
    // not added again.
    c.PositionRows.push_back({j, group, c.RowSegment, ratio});
}

void WorkOutFb(SteelMemberCheck& c, int p, int k) {
    const BendingStress r = AllowableBendingStress(FbInput(c, p, k), SectionsOf(c));
    // Set even when no fb comes back, so the following rows are filed under segment k in any case.
    c.RowSegment = k;
    // Without a new value c.fb and its text stay as they were.
    if (!r.set) return;
    c.fb = r.fb;
    if (r.textSet) c.FbText = r.text;
}

void CheckPosition(SteelMemberCheck& c, int p) {
    // The bracing is worked out at position 1 only and stays in c for the others. Types 2 and 3
    // get no bracing points, so their last segment is 1.
    if (p == 1) {
        if (c.NN == 2 || c.NN == 3)
            c.Bracing = BracingSegments{};
        else
            c.Bracing = BracingSegmentsOf(c.KOB, c.ISYM, c.XLB, c.ZL, c.DirectCLb, c.LB);
    }
    // Type 9 divides and shears like the weak-axis types, but its moments are not exchanged in
    // CombinationOf.
    const bool weak = c.NN == 4 || c.NN == 7 || c.NN == 9;
    c.Buckling = SlendernessOf(c.XL, c.YL, c.Section.ix, c.Section.iy, weak, c.E, c.F);
    // Overwrites As in the member's section, so the shear rows and the printed result both use
    // Asy. Repeating it at the next position changes nothing.
    if (weak) c.Section.As = c.Section.Asy;
    // Each position finds its own governing row. The case starts at 1, which is what gets printed
    // when no row exceeds 0.
    c.Governing.GoverningRatio = 0;
    c.Governing.GoverningCase = 1;
    c.Governing.GoverningKind = 0;
    c.FbText.clear();
    c.PositionRows.clear();
    for (int j = 1; j <= c.NEND; ++j) {
        const Combination x = CombinationOf(c, j);
        if (OpenType(c.NN)) {
            SegmentMomentInput in;
            in.bracing = c.Bracing;
            in.ZL = c.ZL;
            in.nodeMi = x.nodeMi;
            in.nodeMj = x.nodeMj;
            in.Mi = x.Mi, in.Mc = x.Mc, in.Mj = x.Mj;
            in.Myi = x.Myi, in.Myc = x.Myc, in.Myj = x.Myj;
            in.directCLb = c.DirectCLb;
            in.CCC = c.CCC;
            in.threePosition = IsThreePositionBeam(c);
            in.GAS1 = c.GAS1;
            in.GAS2 = c.GAS2;
            // Filled anew for each combination, because C, pλb and the moments depend on its
            // forces and the rows read them from c.
            c.Segments = SegmentMomentsOf(in);
            if (IsThreePositionBeam(c))
                EndAndCentreRows(c, p, x);
            else
                SegmentRows(c, x);
        } else if (c.NN == 2 || c.NN == 3 || c.NN == 5) {
            ClosedRows(c, x);
        }
        WeldShearRows(c, p, x);
    }
}

SteelResultRec PositionResult(const SteelMemberCheck& c, int p) {
    const SectionValues& s = c.Section;
    SteelResultRec r;
    r.Model = c.Model;
    r.ISS = c.ISS;
    r.CHUU = c.CHUU;
    r.NN = c.NN;
    r.KWELD = c.KWELD;
    r.Position = p;
    r.NA = c.NA[U(p)];
    r.NB = c.NB[U(p)];
    r.XC = c.XC[U(p)];
    r.XD = c.XD[U(p)];
    r.A = s.A;
    r.As = s.As;
    r.Zx = s.Zx;
    r.ix = s.ix;
    r.iy = s.iy;
    r.Zy = s.Zy;
    // The weak-axis H and channel show the moduli and radii about the frame plane.
    if (WeakAxisType(c.NN)) {
        // The checks keep Zx and ix by section axis for these types while their moments are
        // exchanged, so the printed values are swapped in the record only and c stays as it is.
        std::swap(r.Zx, r.Zy);
        std::swap(r.ix, r.iy);
    }
    r.APrime = s.APrime;
    r.AsPrime = s.AsPrime;
    r.ZxPrime = s.ZxPrime;
    r.Zf = s.Zf;
    r.ZjFactor = s.ZjFactor;
    r.Asy = s.Asy;
    r.ft = c.F;
    r.fc = c.Buckling.fc;
    // Shown by IWELD alone, whether or not an end is welded.
    r.WeldFactor = c.IWELD == 1 ? 0.9 : 1.0;
    r.lambdaX = c.Buckling.lambdaX;
    r.lambdaY = c.Buckling.lambdaY;
    r.fb = c.Governing.fb;
    r.Lb = c.Governing.Lb;
    r.C = c.Governing.C;
    r.iT = s.iT;
    r.GoverningKind = c.Governing.GoverningKind;
    r.GoverningCase = c.Governing.GoverningCase;
    r.GoverningRatio = c.Governing.GoverningRatio;
    r.GoverningText = c.Governing.GoverningText;
    r.GoverningFbText = c.Governing.GoverningFbText;
    // A pointer into c, so the record must not outlive the member check or be used after its texts
    // change.
    r.CaseTexts = &c.CaseTexts;
    r.ZL = c.ZL;
    r.AllCasePrint = c.AllCasePrint == -1;
    return r;
}

void OutputPosition(SteelMemberCheck& c, int p) {
    PrintSteelResult(c.ListingPath, PositionResult(c, p));
    // Stored after printing, so if the output raises an error the ratio of this position is not
    // updated.
    if (p >= 1 && p <= 3) c.PositionRatios[U(p)] = c.Governing.GoverningRatio;
}

}  // namespace korvel::steel

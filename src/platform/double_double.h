// Numbers held as the unevaluated sum hi + lo of two Doubles (about 32
// significant digits), for the few projections where large terms cancel:
// the elongation and the chord rotation of a member, whose stiffness may be
// a thousand billion times that of the structure around it, from the
// displacements of its ends. Sums and products are exact error-free
// transformations (Knuth's TwoSum, Dekker's product), so the results carry
// about 2⁻¹⁰⁴ of their operands' magnitude as error.
#pragma once

#include <cmath>

namespace korvel {

struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;

    long double Long() const { return static_cast<long double>(hi) + static_cast<long double>(lo); }
};

// a + b exactly.
inline DoubleDouble TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly when |a| ≥ |b| (or a is 0).
inline DoubleDouble QuickTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// The two halves of 26 bits of a Double whose products with another's are
// exact (Dekker's split), found once for a factor that many products share.
struct Halves {
    double hi = 0.0;
    double lo = 0.0;
};

inline Halves Split(double a)
{
    constexpr double kSplitter = 134217729.0;  // 2²⁷ + 1
    const double t = kSplitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// a·b exactly (barring underflow), with the halves of a and b.
inline DoubleDouble TwoProduct(double a, const Halves& ha, double b, const Halves& hb)
{
    const double p = a * b;
#ifdef FP_FAST_FMA
    (void)ha;
    (void)hb;
    return {p, std::fma(a, b, -p)};
#else
    return {p, ((ha.hi * hb.hi - p) + ha.hi * hb.lo + ha.lo * hb.hi) + ha.lo * hb.lo};
#endif
}

// a·b exactly (barring underflow).
inline DoubleDouble TwoProduct(double a, double b)
{
#ifdef FP_FAST_FMA
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
#else
    return TwoProduct(a, Split(a), b, Split(b));
#endif
}

inline DoubleDouble operator-(const DoubleDouble& a) { return {-a.hi, -a.lo}; }

inline DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b)
{
    DoubleDouble s = TwoSum(a.hi, b.hi);
    const DoubleDouble t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

inline DoubleDouble operator-(const DoubleDouble& a, const DoubleDouble& b) { return a + (-b); }

// a·b with the halves of a.hi and b.hi.
inline DoubleDouble Times(const DoubleDouble& a, const Halves& ha, const DoubleDouble& b, const Halves& hb)
{
    DoubleDouble p = TwoProduct(a.hi, ha, b.hi, hb);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return QuickTwoSum(p.hi, p.lo);
}

// a·b with the halves of a.hi and b.
inline DoubleDouble Times(const DoubleDouble& a, const Halves& ha, double b, const Halves& hb)
{
    DoubleDouble p = TwoProduct(a.hi, ha, b, hb);
    p.lo += a.lo * b;
    return QuickTwoSum(p.hi, p.lo);
}

inline DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b)
{
    return Times(a, Split(a.hi), b, Split(b.hi));
}

inline DoubleDouble operator*(const DoubleDouble& a, double b) { return Times(a, Split(a.hi), b, Split(b)); }

inline DoubleDouble operator/(const DoubleDouble& a, const DoubleDouble& b)
{
    const double q1 = a.hi / b.hi;
    DoubleDouble r = a - b * q1;
    const double q2 = r.hi / b.hi;
    r = r - b * q2;
    const double q3 = r.hi / b.hi;
    const DoubleDouble q = QuickTwoSum(q1, q2);
    return q + DoubleDouble{q3, 0.0};
}

// √a for a > 0: one Newton step from the Double root.
inline DoubleDouble Sqrt(const DoubleDouble& a)
{
    const double x = std::sqrt(a.hi);
    const DoubleDouble r = a - TwoProduct(x, x);
    return QuickTwoSum(x, r.hi / (2.0 * x));
}

}  // namespace korvel

// Quadruple precision (__float128) for the tests' exact solves.
#pragma once

#include <cmath>

namespace korvel::analysis::testing {

using Quad = __float128;

inline Quad QuadAbs(Quad v) { return v < 0 ? -v : v; }
inline long double QuadAbs(long double v) { return v < 0 ? -v : v; }

// The square root by Newton's steps from the long double one (in long double
// the first guess is the answer).
template <typename R>
R QuadSqrt(R v)
{
    if (v <= 0) return 0;
    R x = std::sqrt(static_cast<long double>(v));
    for (int i = 0; i < 4; ++i) x = (x + v / x) / 2;
    return x;
}

}  // namespace korvel::analysis::testing

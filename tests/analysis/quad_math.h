// Quadruple precision (__float128) for the tests' exact solves.
#pragma once

#include <cmath>

namespace korvel::analysis::testing {

using Quad = __float128;

inline Quad QuadAbs(Quad v) { return v < 0 ? -v : v; }

inline Quad QuadSqrt(Quad v)
{
    if (v <= 0) return 0;
    Quad x = std::sqrt(static_cast<long double>(v));
    for (int i = 0; i < 4; ++i) x = (x + v / x) / 2;
    return x;
}

}  // namespace korvel::analysis::testing

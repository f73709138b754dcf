// The direction of an inclined roller from its angle in degrees, worked out
// so that a roller at a multiple of 90° stands exactly along an axis.
#pragma once

#include <utility>

namespace korvel::analysis {

// The sine and cosine of an angle in degrees, in long double: the angle is
// taken to within 45° of a multiple of 90° first (exactly), so that 0°, 90°,
// 180°, −90°, 360° ... give exactly 0 and ±1.
std::pair<long double, long double> SinCosOfDegrees(double degrees);

}  // namespace korvel::analysis

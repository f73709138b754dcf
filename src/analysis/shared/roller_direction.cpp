// The sine and cosine of a roller's angle.
#include "analysis/shared/roller_direction.h"

#include <cmath>

#include "platform/math_constants.h"

namespace korvel::analysis {

std::pair<long double, long double> SinCosOfDegrees(double degrees)
{
    // fmod is exact and keeps the sign, so the reduction brings in no rounding before the
    // multiplication by π.
    const long double turn = std::fmod(static_cast<long double>(degrees), 360.0L);
    const long double quarters = std::nearbyint(turn / 90);
    const long double rest = PiLong / 180 * (turn - 90 * quarters);
    const long double s = std::sin(rest), c = std::cos(rest);
    // The mask also folds negative quarters: −90° gives −1, & 3 makes it 3, and the result is {−1,
    // 0}.
    switch (static_cast<int>(quarters) & 3) {
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    case 3:
        return {-c, s};
    default:
        return {s, c};
    }
}

}  // namespace korvel::analysis

// π, once for the whole program, and the shortened values of it that some
// listed, drawn or written numbers have always been computed with.
#pragma once

#include <numbers>

namespace korvel {

// π, the value of 4 · arctan(1).
inline constexpr double Pi = std::numbers::pi;
// π in extended precision, for the work done in long double.
inline constexpr long double PiLong = std::numbers::pi_v<long double>;

// π cut to ten digits (3.141592654): the H section's fillet terms and the
// angle between two vectors (LineAngle) are computed with it, and the section
// values listed from them depend on it.
inline constexpr double PiTenDigits = 3.141592654;
// The value the moment diagram's label angles (members drawn exactly
// vertical in device units) have always been turned with.
inline constexpr double PiOfMomentLabels = 3.1415926;
// The value the alignment point of a rotated text in a DXF file has always
// been computed with; the written coordinates depend on it.
inline constexpr double PiOfDxfTexts = 3.14159;

}  // namespace korvel

/*
 * Both functions test isfinite first, so NaN and the infinities are refused and shown as "?".
 */
#include "design/common/design_limits.h"

#include <cmath>

#include "platform/numtext.h"

namespace korvel::design {

// The limit itself is refused: 1e5 fails, while 99999 and -99999 pass.
bool WithinDesignLimit(double value, double limit) { return std::isfinite(value) && std::fabs(value) < limit; }

std::string DesignValueText(double value) { return std::isfinite(value) ? numtext::ShortForm(value) : "?"; }

}  // namespace korvel::design

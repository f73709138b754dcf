#include "platform/error.h"

#include <cmath>

namespace korvel {

double CheckedDivide(double numerator, double denominator, const char* what)
{
    if (denominator == 0.0) throw KorvelError(what, 11);
    return CheckedFinite(numerator / denominator);
}

double CheckedFinite(double v, const char* what)
{
    if (!std::isfinite(v)) throw KorvelError(what, 6);
    return v;
}

}  // namespace korvel

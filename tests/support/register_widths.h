// Arithmetic that has a plain twin for processors without 256-bit registers:
// a check run in both.
#pragma once

#include <gtest/gtest.h>

namespace korvel::test {

// Runs check with the arithmetic in the 128-bit registers, then in the widest
// the processor has; use(wide) switches the arithmetic, and it is left in the
// widest.
template <class Use, class Check>
void InBothRegisterWidths(const Use& use, const Check& check)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide registers" : "128-bit registers");
        use(wide);
        check();
    }
    use(true);
}

}  // namespace korvel::test

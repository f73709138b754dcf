// The project error carries the runtime's error number of its kind.
#include "platform/error.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

int NumberOf(void (*raise)())
{
    try {
        raise();
    } catch (const KorvelError& error) {
        return error.Number();
    }
    return -1;
}

TEST(KorvelError, CheckedArithmeticRaisesTheNumberOfItsKindAndOtherErrorsZero)
{
    EXPECT_EQ(NumberOf([] { (void)CheckedDivide(1.0, 0.0); }), 11);
    EXPECT_EQ(NumberOf([] { (void)CheckedFinite(1e308 * 10.0); }), 6);
    EXPECT_EQ(NumberOf([] { (void)CheckedDivide(1e308, 1e-10); }), 6);
    EXPECT_EQ(NumberOf([] { throw KorvelError("ファイルを読み込めません"); }), 0);
    EXPECT_EQ(CheckedDivide(1.0, 4.0), 0.25);
}

}  // namespace
}  // namespace korvel

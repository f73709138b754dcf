// Design values beyond reason: the largest magnitude a design engine takes
// in, and the text an error block shows for a value it refuses.
#pragma once

#include <string>

namespace korvel::design {

// Forces, moments and every other value the steel and RC member checks take
// in, in the engines' own units (t, t·m, m, cm, mm, kg/cm2, t/cm2): a
// hundred thousand is far beyond any member of a building. Below it the
// section designs keep their meaning, their absolute tolerances (10 kg,
// 1e-05) included, and the force fields of the listings ("#####0.00" in
// nine columns) hold a design force with its sign in t and in kN.
inline constexpr double kDesignValueLimit = 1e5;

// The message of the error block of a value beyond the limit or no number.
inline constexpr const char* kDesignValueLimitMessage = "数値でないか、絶対値が100000以上です.";

// True for a finite value whose magnitude is below the limit.
bool WithinDesignLimit(double value, double limit = kDesignValueLimit);

// A value as an error block's detail shows it: its short form ("1E+300"),
// or "?" for a value that is no number.
std::string DesignValueText(double value);

}  // namespace korvel::design

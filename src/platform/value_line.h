// The line of one value in a file of plain numbers, as the solver's work
// files hold their values.
#pragma once

#include <cstddef>

#include "platform/numtext.h"

namespace korvel::numtext {

// PlainFormTo(first, v, readBack) followed by CR LF, written into a buffer of
// at least kValueLineCapacity characters; returns the end of the line.
inline constexpr std::size_t kValueLineCapacity = kNumberTextCapacity + 2;
char* ValueLineTo(char* first, double v, double& readBack);

}  // namespace korvel::numtext

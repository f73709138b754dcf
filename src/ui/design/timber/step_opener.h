// The window that opens a timber design step: the step writes its answer
// ("ON" go on, "END" leave the command) into the opener's tag.
#pragma once

#include "core/forms/opener_tag.h"

namespace korvel::design::timber {

using WoodStepOpener = forms::OpenerTag;

}  // namespace korvel::design::timber

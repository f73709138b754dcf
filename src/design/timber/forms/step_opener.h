// The window that opens a timber design step: the step writes its answer
// ("ON" go on, "END" leave the command) into the opener's tag.
#pragma once

#include <string>

namespace korvel::design::timber {

class WoodStepOpener {
public:
    virtual ~WoodStepOpener() = default;
    virtual void SetTag(const std::string& tag) = 0;
};

}  // namespace korvel::design::timber

// The conversion of a first-version model as the conversion dialog runs it:
// target checks, the overwrite and folder questions, writing the model file
// and opening the model written as the program's current model.
#pragma once

#include <string>

#include "project/browser_session.h"

namespace korvel::project {

// Converts the first-version model with path prefix `source` into the model
// file `target` and opens it. `askedTarget` is the path the browser has
// already asked about (no second overwrite question for it). Returns true
// when the model was written and opened; false when the user declined a
// question or a failure was shown (titled `caption`), the dialog then stays
// open. The path variables are set from the target: DataRoot the folder
// above its folder, ProjectFolder its folder's name and "/", ModelFile its
// name.
bool ConvertAndOpenVer1Model(const std::string& source, const std::string& target, const std::string& askedTarget,
                             const std::string& caption, BrowserHost& host);

}  // namespace korvel::project

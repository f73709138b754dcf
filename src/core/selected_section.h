// The one shared text through which the section dialogs receive and return a
// section: between the section form and its section-definition dialog a whole
// SECT card (eleven fields, each followed by ","), or "" when the dialog was
// cancelled; the steel design dialogs pass a steel section name through it.
#pragma once

#include <string>

namespace korvel::core {

inline std::string SelectedSectionText;

}  // namespace korvel::core

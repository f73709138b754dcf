// Creating the grid input forms by name, for the main window's input-item
// panel and data menu.
#pragma once

#include <string>

class QWidget;

namespace korvel::ui {

// A new form of that name ("InpNODE", "InpELEM", "InpSECT", "InpPLOD", "InpELOD",
// "InpCONT" ...), not yet shown; nullptr for a name this folder has no form for.
QWidget* CreateGridInputForm(const std::string& formName);

}  // namespace korvel::ui

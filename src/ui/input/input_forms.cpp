// Creating the grid input forms by name.
#include "ui/input/input_forms.h"

#include "ui/input/InpELEM.h"
#include "ui/input/InpELOD.h"
#include "ui/input/InpNODE.h"
#include "ui/input/InpPLOD.h"

namespace korvel::ui {

QWidget* CreateGridInputForm(const std::string& formName)
{
    if (formName == "InpNODE") return new InpNODE;
    if (formName == "InpELEM") return new InpELEM;
    if (formName == "InpPLOD") return new InpPLOD;
    if (formName == "InpELOD") return new InpELOD;
    return nullptr;
}

}  // namespace korvel::ui

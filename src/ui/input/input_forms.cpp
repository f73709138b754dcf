// Creating the grid input forms by name.
#include "ui/input/input_forms.h"

#include "ui/input/InpELEM.h"
#include "ui/input/InpNODE.h"
#include "ui/input/InpSECT.h"

namespace korvel::ui {

QWidget* CreateGridInputForm(const std::string& formName)
{
    if (formName == "InpNODE") return new InpNODE;
    if (formName == "InpELEM") return new InpELEM;
    if (formName == "InpSECT") return new InpSECT;
    return nullptr;
}

}  // namespace korvel::ui

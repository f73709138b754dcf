// Creating the grid input forms by name.
#include "ui/input/input_forms.h"

#include "ui/input/InpDISP.h"
#include "ui/input/InpELEM.h"
#include "ui/input/InpELOD.h"
#include "ui/input/InpNODE.h"
#include "ui/input/InpPLOD.h"
#include "ui/input/InpCONT.h"
#include "ui/input/InpTITL.h"
#include "ui/input/InpUNIT.h"
#include "ui/input/InpSECT.h"
#include "ui/input/InpCLOD.h"
#include "ui/input/InpTLOD.h"
#include "ui/input/InpRIGD.h"
#include "ui/input/InpSPRG.h"
#include "ui/input/InpSPEC.h"
#include "ui/input/InpALFA.h"

namespace korvel::ui {

QWidget* CreateGridInputForm(const std::string& formName)
{
    if (formName == "InpNODE") return new InpNODE;
    if (formName == "InpELEM") return new InpELEM;
    if (formName == "InpPLOD") return new InpPLOD;
    if (formName == "InpELOD") return new InpELOD;
    if (formName == "InpCONT") return new InpCONT;
    if (formName == "InpUNIT") return new InpUNIT;
    if (formName == "InpTITL") return new InpTITL;
    if (formName == "InpSUBT") return new InpSUBT;
    if (formName == "InpSECT") return new InpSECT;
    if (formName == "InpCLOD") return new InpCLOD;
    if (formName == "InpTLOD") return new InpTLOD;
    if (formName == "InpRIGD") return new InpRIGD;
    if (formName == "InpSPRG") return new InpSPRG;
    if (formName == "InpSPEC") return new InpSPEC;
    if (formName == "InpALFA") return new InpALFA;
    if (formName == "InpDISP") return new InpDISP;
    return nullptr;
}

}  // namespace korvel::ui

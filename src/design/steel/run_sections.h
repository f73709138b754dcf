// The steel shapes one design run looks its sections up in: the shared
// section tables, then the H shapes the run has built up from its members'
// dimensions where the H table lists none. The built-up rows belong to the
// run alone: neither the tables nor a later run or analysis ever sees them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/sections/shape_formulas.h"
#include "core/sections/steel_tables.h"

namespace korvel::steel {

// Section properties worked out in millimetre units (mm², mm⁴, mm, mm³) in
// the units of the section tables (cm², cm⁴, cm, cm³); X8 is 0.
core::ShapeProps ShapePropsInCm(const core::ShapeProps& mm);

// Why the section of type NN (1 to 9) with the dimensions NA, NB, XC, XD (mm,
// as the member check takes them) is not designed: the section tables' file
// holds its shape, or may hold it, on a line the last load could not take
// (core::LostSteelShape), so that neither the table's values nor those of the
// formulas are its own. Empty for every other section.
std::string LostTableShape(int NN, double NA, double NB, double XC, double XD);

// The shape family ("H", "PIPE", "BOX", "MIZO", "YAMA") whose table a member
// of section type NN (1 to 9) is looked up in; none for another type.
const char* SteelTableKind(int NN);

// The table files (names in the settings folder: the table and its update
// file) of the families `kinds`, each once, in the order of the families.
std::vector<std::string> SteelTableFilesOf(const std::vector<std::string>& kinds);

class SteelRunSections {
public:
    // The seven properties (cm units) of the shape of family `kind` ("H",
    // "BOX", "PIPE", "MIZO", "YAMA") named from its dimensions in mm: the
    // section tables' row, or for "H" the run's built-up row. False when
    // neither holds it (props as they were).
    bool Find(std::string_view kind, double d1, double d2, double d3, double d4, core::ShapeProps& props) const;

    // Builds up the H shape H × B × tw × tf with fillet radius r (mm) from
    // its dimensions when it cannot be found, so that the later lookups of
    // the run (this member's and the next ones') find it.
    void BuildUpHShape(double H, double B, double tw, double tf, double r);

    const std::vector<core::SteelShapeRec>& BuiltUp() const { return m_builtUp; }

private:
    std::vector<core::SteelShapeRec> m_builtUp;
};

}  // namespace korvel::steel

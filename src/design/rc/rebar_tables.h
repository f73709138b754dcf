// The bar tables: grade numbers of deformed bars, areas and nominal sizes of
// deformed bars (D10..D41) and of high-strength shear bars (U9..U13). A code
// outside a table gives the table's first row.
#pragma once

#include <cstdint>

namespace korvel::design::rc {

// 1 -> 295, 2 -> 345, 3 -> 390, 4 -> 490, any other -> 295.
void RebarGradeNumber(int code, std::int16_t& grade);
// 1..11 -> D10..D41 (area cm2, nominal size mm); any other -> D10.
void MainBarSize(int code, double& area, std::int16_t& size);
// 1..3 -> U9, U11, U13; any other -> U9.
void ShearBarSize(int code, double& area, std::int16_t& size);

}  // namespace korvel::design::rc

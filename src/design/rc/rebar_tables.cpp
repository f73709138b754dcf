/*
 * Fixed bar data and the lookup that serves both size tables: a scan for the code that falls back
 * on the first row. Callers therefore get a usable area and size for any code, without an error
 * signal.
 */
#include "design/rc/rebar_tables.h"

namespace korvel::design::rc {

namespace {
struct BarRow {
    int code;
    double area;
    std::int16_t size;
};

constexpr BarRow kDeformedBars[] = {
    {1, 0.71, 10}, {2, 1.27, 13}, {3, 1.99, 16}, {4, 2.87, 19},  {5, 3.87, 22},  {6, 5.07, 25},
    {7, 6.42, 29}, {8, 7.94, 32}, {9, 9.57, 35}, {10, 11.4, 38}, {11, 13.4, 41},
};
constexpr BarRow kShearBars[] = {{1, 0.64, 9}, {2, 0.90, 11}, {3, 1.25, 13}};

template <std::size_t N>
void Look(const BarRow (&table)[N], int code, double& area, std::int16_t& size) {
    // Preset before the scan, so an unmatched code leaves it on row one. In the deformed table
    // code 5 gives 3.87 and 22, while code 12 gives 0.71 and 10.
    const BarRow* hit = &table[0];
    for (const BarRow& row : table) {
        if (row.code == code) {
            hit = &row;
            break;
        }
    }
    area = hit->area;
    size = hit->size;
}
}  // namespace

void RebarGradeNumber(int code, std::int16_t& grade) {
    switch (code) {
    case 2: grade = 345; break;
    case 3: grade = 390; break;
    case 4: grade = 490; break;
    default: grade = 295; break;
    }
}

void MainBarSize(int code, double& area, std::int16_t& size) { Look(kDeformedBars, code, area, size); }

void ShearBarSize(int code, double& area, std::int16_t& size) { Look(kShearBars, code, area, size); }

}  // namespace korvel::design::rc

// The ratio file SIG_S in the analysis work folder: three lines per element
// (positions 1 to 3), elements in index order, one number per line.
#pragma once

#include <cstdint>
#include <filesystem>

#include "design/common/design_tables.h"
#include "design/steel/steel_records.h"

namespace korvel::steel {

// The ratio entry of a position that was not designed, and of a position of a
// member whose check ended with an error block. Readers take any negative
// entry for "no ratio"; the member list shows the failed member as "エラー".
inline constexpr double SteelRatioNone = -1;
inline constexpr double SteelRatioFailed = -2;

// A ratio as the listing prints it and judges it, to three decimals:
// σ/f 0.99953 is printed 1.000, ≧ 1.0, and so NG.
double PrintedRatio(double ratio);

// SIG_S of the analysis work folder.
std::filesystem::path SteelRatioFilePath();

// Mode 0 sizes the design's SteelRatio for the elements of its Model,
// sets every position to -1 and reads SIG_S when it exists and the steel
// listing beside it was made with the table rows the files hold now
// (core::ListingTablesCurrent); reading stops
// after the first element with a failed read (a missing or incomplete
// number). Any other mode writes SteelRatio for every one of its member rows,
// replacing SIG_S atomically; a row beyond SteelRatio is written as -1. A
// failed write raises KorvelError 75.
void LoadSaveSteelRatio(SteelDesign& design, std::int16_t mode);

// The ratios the design drawing colours the members by: SIG_S read as mode
// 0 reads it for `elementCount` elements, then every position without a ratio (any negative entry) 0 at
// the left end and the ratio of the position before it at the centre and
// the right end, and every ratio as the listing prints it, at three
// decimals. Entry (p, i) is position p of the element at position i of
// the analysed model's element table.
design::Table2<double> LoadSteelRatiosForDrawing(int elementCount);

}  // namespace korvel::steel

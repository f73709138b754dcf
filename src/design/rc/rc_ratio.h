// The design ratio of every model element and its file SIG_RC in the
// analysis work folder: one number per line, elements in index order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "design/rc/rc_design.h"

namespace korvel::design::rc {

// An entry of RcRatio and SIG_RC: the member's pw in per cent when it was
// designed to the end and is satisfied; the same negated when its result
// block states a failure (RcMemberNotSatisfied: its long-term shear, its
// axial capacity, its main bars beyond two layers a face, a pw above 1.2 %,
// its bar count); 0 when it was not designed. Any entry not above 0 is no ratio of a
// satisfied member, so that a reader that knows no more shows none.

// The entry of a member whose check ended with an error block. The member
// list shows it as "エラー".
inline constexpr double RcRatioFailed = -2;

// Whether an entry is that of a member designed to the end and not
// satisfied. (A pw of exactly 2 % would read as the error entry: either way
// the member is not satisfied.)
inline bool RcRatioNotSatisfied(double entry) { return entry < 0 && entry != RcRatioFailed; }

// SIG_RC of the analysis work folder.
std::filesystem::path RcRatioFilePath();

// Mode 0 sizes the design's RcRatio for the elements of its Model, every entry
// 0, and reads SIG_RC when it exists; the first line that is not a number
// (or the end of the file) ends the reading, leaving that entry and the
// later ones 0. Any other mode writes entries 1 to the upper bound of its
// RcMembers, replacing SIG_RC atomically; an entry beyond RcRatio is written
// as 0. A failed write raises KorvelError 75 and leaves the old file.
void LoadSaveRcRatio(RcDesign& design, std::int16_t mode);

// The ratios the design drawing colours the members by: SIG_RC read as mode
// 0 reads it for `elementCount` elements.
std::vector<double> LoadRcRatiosForDrawing(int elementCount);

}  // namespace korvel::design::rc

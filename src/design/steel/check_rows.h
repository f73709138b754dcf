// The checks of one steel member at one check position: slenderness and fc,
// per load combination the segment values and the check rows of the section
// type (pipe and box rows, open-section rows, weld, shear and
// equivalent-stress rows), the governing row, and the position's output
// (result block and ratio).
#pragma once

#include <optional>
#include <string>

#include "design/steel/member_check.h"
#include "design/steel/result_block.h"

namespace korvel::steel {

// Row groups of the collection.
enum RowGroup : int { kStressRow = 0, kShearRow = 1, kWeldRow = 2 };

// Collects one row of combination j: its text joins the combination's texts
// and it becomes the governing row when its ratio exceeds the governing one
// by more than 0.000001. A segment number given becomes the row segment;
// none keeps the last one.
void CollectRow(SteelMemberCheck& c, int j, double ratio, const std::string& text, int group,
                std::optional<int> segment);

// Works out fb for position p and segment k into the working state.
void WorkOutFb(SteelMemberCheck& c, int p, int k);

// Checks position p under every combination: slenderness and fc (with the
// bracing segments at position 1), then the rows of each combination.
void CheckPosition(SteelMemberCheck& c, int p);

// The result block of position p as PrintSteelResult takes it.
SteelResultRec PositionResult(const SteelMemberCheck& c, int p);

// Appends the result block of position p and keeps its governing ratio
// among the member's position ratios.
void OutputPosition(SteelMemberCheck& c, int p);

}  // namespace korvel::steel

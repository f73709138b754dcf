// What a drawing window loads before it draws: the node and element view
// records from the node and element work files, or the design ratios of the
// last steel or reinforced-concrete design run.
#pragma once

namespace korvel::ui::drawing_window {

// Rebuilds OpenModelView's nodes and elements from WorkFolder's NODE and ELEM files.
// readFlag bit 1 keeps the node records as the caller built them, bit 2 the
// element records. A record sits at the entry of its number; the count is
// the largest number read (0 without a valid line). A line with a number
// outside 1..99999, a restraint code other than 0, 1, 2 (4 for U and V, an
// inclined roller) or an element end outside the nodes ends the reading
// with a message; what was read before stays. False only when the NODE file
// is missing; a missing ELEM file means a model without elements.
bool ReadModelForView(int readFlag = 0);

// Kind 0 copies the steel ratios of SIG_S (a position not designed, -1,
// takes the position before it, the left end 0), kind 1 the RC ratios of
// SIG_RC into the view element whose number is the model element's. Always
// true.
bool LoadDesignRatios(int kind);

}  // namespace korvel::ui::drawing_window

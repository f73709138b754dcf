// The RC design run: the listing DSNRC from scratch with its conditions
// block, one member check per row that is not skipped, the ratios in the
// design's RcRatio and SIG_RC, and copies of the three design data files, the listing, its stamp
// and the ratio file in the model's result folder.
#pragma once

#include <vector>

#include "design/common/model_sections.h"
#include "design/rc/rc_design.h"
#include "design/rc/rc_result.h"

namespace korvel::design::rc {

using korvel::design::OtherMaterialMember;
using korvel::design::OtherSectionMember;

// The RC design listing in the analysis work folder and in the model's result
// folder; its stamp (core::ListingTablesSuffix, naming no table) lies beside
// it and vouches for it.
inline constexpr const char* RcListingFileName = "DSNRC";

// Runs the design of every row of the design's RcMembers with Skip 0 under
// its RcCond (its run mark set to 1): each member ends with its error block
// or with its result block, written by `print` (the program's is
// PrintRcResult; an empty one raises std::logic_error before a file is
// touched), and its RcRatio entry. Returns true when the listing, its stamp, SIG_RC and
// the six copies were all written (the copies as one set that replaces the previous run's). A failed write of the listing or of SIG_RC shows
// a message, removes both (files only) and leaves every ratio 0; a failed
// copy shows the result folder and the files not copied. The result folder
// is never created.
// A row among `leftOut` is not designed: its place in the listing holds an
// error block naming its section and the model's, and its ratio is that of a
// failed member. The rows among `otherMaterial` are not designed either; the
// listing ends with a block naming them and their sections.
bool RunRcDesign(RcDesign& design, const RcResultPrinter& print, const std::vector<OtherSectionMember>& leftOut = {},
                 const std::vector<OtherMaterialMember>& otherMaterial = {});

}  // namespace korvel::design::rc

// The steel design run: the listing DSNS from scratch, one member check per
// row that is not skipped, the ratios in the design's SteelRatio and SIG_S,
// and copies of the listing, the ratio file and the three design data files
// in the model's result folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "design/common/model_sections.h"
#include "design/steel/run_sections.h"
#include "design/steel/steel_records.h"

namespace korvel::steel {

// The steel design listing in the analysis work folder and in the model's
// result folder; its table stamp (core::ListingTablesSuffix) lies beside it.
inline constexpr const char* SteelListingFileName = "DSNS";

// The member check: appends the member's blocks to the listing and writes
// its ratios into `ratio` at the row index (the member's place in the member
// rows and in the model's elements), in the units of `model`, looking its
// sections up among `sections`, which the run's checks share. A failed write
// of the listing raises KorvelError 75.
using CheckSteelMemberFn = std::function<void(const std::string& listingPath, const core::ModelUnits& model,
                                              const SteelCondRec& cond, const SteelMemberRec& member, int rowIndex,
                                              Table2<double>& ratio, SteelRunSections& sections)>;

// Runs the design of `design` with `check` as the member check (the
// program's is CheckSteelMember; an empty one raises std::logic_error): its
// SteelCond and SteelMembers in, the ratios of this run in its SteelRatio. A row among `leftOut` is not designed: its
// place in the listing holds an error block naming its section and the
// model's, and its ratios are those of a failed member. The H shapes the run
// builds up for members the section tables do not list last for this run
// alone. The section tables are read again first where their files changed
// since they were loaded (and loaded when a member looks a shape up in them
// and they are not), and the listing is sealed with what that load read of
// the tables of the members' shape families (core::UseSectionTables,
// core::SealListingTables). Returns
// true when the listing, its table stamp, SIG_S and the six copies were all
// written. A failed write of the listing or of SIG_S shows a message, removes
// both and leaves -1 in SteelRatio; a failed copy shows the files not copied.
// The result folder is never created. The rows among `otherMaterial` are not
// designed either; the listing ends with a block naming them and their
// sections.
bool RunSteelDesign(SteelDesign& design, const CheckSteelMemberFn& check,
                    const std::vector<design::OtherSectionMember>& leftOut = {},
                    const std::vector<design::OtherMaterialMember>& otherMaterial = {});

}  // namespace korvel::steel

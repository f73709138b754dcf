/*
 * Describes the RC run as two callbacks, one that designs the members and one that resets the
 * ratios, and hands them to RunDesignListing with the folders and file names. The design callback
 * prints the conditions first, then sends each row it designs through CheckRcMember with the
 * shared RcRatio. The ratio call with 1 must follow the last row, and the seal comes after the
 * last text.
 */
#include "design/rc/rc_run.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "design/common/design_run.h"
#include "design/common/listing_file.h"
#include "design/common/typed_values.h"
#include "design/rc/rc_conditions_block.h"
#include "design/rc/rc_member_file.h"
#include "design/rc/rc_member_run.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result.h"
#include "platform/error.h"

namespace korvel::design::rc {

bool RunRcDesign(RcDesign& design, const RcResultPrinter& print, const std::vector<OtherSectionMember>& leftOut,
                 const std::vector<OtherMaterialMember>& otherMaterial) {
    if (!print) throw std::logic_error("RunRcDesign: no result printer");
    design.RcCond.RunMark = 1;
    const DesignRunFolders folders{core::AnalysisWorkFolder, core::ResultFolderPath, core::RemoveFileOnly};
    const std::string stamp = std::string(RcListingFileName) + core::ListingTablesSuffix;
    DesignRunFiles files{
        RcListingFileName, "SIG_RC", {"DSN.RC2", "DSN.RC1", "DSN.RC3", RcListingFileName, stamp, "SIG_RC"}};
    // An earlier run's stamp goes first, so a run that stops halfway cannot leave it beside an
    // unfinished listing.
    core::RemoveFileOnly(core::WithTrailingSlash(core::AnalysisWorkFolder) + stamp);
    // The marks of the values typed into the rows go with the member file.
    const std::filesystem::path marks = TypedMarksPath(RcMemberFilePath());
    // Offset 3 puts the marks behind the three DSN files and ahead of the listing, making seven
    // copies instead of six.
    if (core::FileExists(marks.string())) files.Copies.insert(files.Copies.begin() + 3, marks.filename().string());
    DesignRunSteps steps;
    steps.DesignMembers = [&design, &print, &leftOut, &otherMaterial](const std::string& listing) {
        PrintRcConditions(listing, design.Model, design.RcCond);
        LoadSaveRcRatio(design, 0);
        // Row 0 is passed over. The index is also the row number in both exclusion lists and the
        // index into RcRatio.
        for (std::size_t i = 1; i < design.RcMembers.size(); ++i) {
            const RcMemberRec& row = design.RcMembers[i];
            if (row.Skip != 0) continue;
            // Tested before leftOut, so a row in both lists gets no error block here.
            if (std::any_of(otherMaterial.begin(), otherMaterial.end(),
                            [i](const OtherMaterialMember& o) { return o.Row == static_cast<int>(i); }))
                continue;
            if (const auto m = std::find_if(leftOut.begin(), leftOut.end(),
                                            [i](const OtherSectionMember& o) { return o.Row == static_cast<int>(i); });
                m != leftOut.end()) {
                PrintDesignError(listing, m->ElemNo, OtherSectionMessage(*m), OtherSectionDetail(*m));
                if (i < design.RcRatio.size()) design.RcRatio[i] = RcRatioFailed;
                continue;
            }
            CheckRcMember(listing, design.Model, design.RcCond, row, static_cast<int>(i), design.RcRatio, print);
        }
        AppendListing(listing, OtherMaterialBlock(otherMaterial, "ＢｘＤ（鉄筋コンクリート）"));
        LoadSaveRcRatio(design, 1);
        // The stamp vouches for the listing as a whole run's; it names no
        // table, since the RC design reads none.
        try {
            core::SealListingTables(listing, {});
        } catch (const KorvelError& e) {
            // The message is kept and the number replaced, so a failed seal surfaces as a file
            // error.
            throw KorvelError(std::string(e.what()), FileErrorNumber);
        }
    };
    steps.ForgetRatios = [&design] {
        // A negative count is taken as 0. Twelve elements give 13 entries, so rows counted from 1
        // index directly.
        const int count = design.Model.ElementCount < 0 ? 0 : design.Model.ElementCount;
        design.RcRatio.assign(static_cast<std::size_t>(count) + 1, 0.0);
    };
    return RunDesignListing(folders, files, steps);
}

}  // namespace korvel::design::rc

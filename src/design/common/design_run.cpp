/*
 * Runs one design from cleared outputs to copied results: the family's DesignMembers step writes
 * the files, and only then is the result folder asked for and handed to CopyDesignResults.
 */
#include "design/common/design_run.h"

#include "design/common/listing_file.h"
#include "design/common/result_copy.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::design {

bool RunDesignListing(const DesignRunFolders& folders, const DesignRunFiles& files, const DesignRunSteps& steps)
{
    const std::string listing = zentil::TrimBlanks(folders.Work + files.Listing);
    const std::string ratioFile = folders.Work + files.RatioFile;
    folders.RemoveFile(listing);
    folders.RemoveFile(ratioFile);
    try {
        steps.DesignMembers(listing);
    } catch (const KorvelError& e) {
        // Only the file-error number, which AppendListing gives to write failures, is rolled back
        // here; another error leaves the files as they then stand.
        if (e.Number() != FileErrorNumber) throw;
        folders.RemoveFile(listing);
        folders.RemoveFile(ratioFile);
        steps.ForgetRatios();
        ui::MsgBox("断面算定結果を書き込めませんでした\n" + listing, ui::Buttons::Ok, kDesignRunTitle, ui::Icon::Critical);
        return false;
    }

    std::string folder;
    try {
        folder = folders.ResultFolder();
    } catch (const KorvelError&) {
        // A model without a result folder does not end the run; CopyDesignResults gets an empty
        // folder name.
        folder.clear();
    }
    return CopyDesignResults(folders.Work, folder, files.Copies, kDesignRunTitle);
}

}  // namespace korvel::design

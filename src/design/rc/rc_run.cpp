#include "design/rc/rc_run.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/common/result_copy.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_conditions_block.h"
#include "design/rc/rc_member_check.h"
#include "design/rc/rc_members.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::design::rc {

namespace {

const char* const RunTitle = "断面算定";

}  // namespace

bool RunRcDesign() {
    if (!PrintRcResultBound()) throw std::logic_error("RunRcDesign: no result printer is bound");
    RcCond.RunMark = 1;
    const std::string work = core::AnalysisWorkFolder;
    const std::string listing = zentil::TrimBlanks(work + "DSNRC");
    const std::string ratioFile = work + "SIG_RC";
    core::RemoveFileOnly(listing);
    core::RemoveFileOnly(ratioFile);
    try {
        PrintRcConditions(listing, RcCond);
        LoadSaveRcRatio(0);
        for (std::size_t i = 1; i < RcMembers.size(); ++i) {
            const RcMemberRec& row = RcMembers[i];
            if (row.Skip == 0) CheckRcMember(listing, RcCond, row, static_cast<int>(i));
        }
        LoadSaveRcRatio(1);
    } catch (const KorvelError& e) {
        if (e.Number() != design::FileErrorNumber) throw;
        core::RemoveFileOnly(listing);
        core::RemoveFileOnly(ratioFile);
        const int count = core::CurrentModel.ElementCount < 0 ? 0 : core::CurrentModel.ElementCount;
        RcRatio.assign(static_cast<std::size_t>(count) + 1, 0.0);
        ui::MsgBox("断面算定結果を書き込めませんでした\n" + listing, ui::Buttons::Ok, RunTitle, ui::Icon::Critical);
        return false;
    }

    std::string folder;
    try {
        folder = core::ResultFolderPath();
    } catch (const KorvelError&) {
        folder.clear();
    }
    return design::CopyDesignResults(work, folder, {"DSN.RC2", "DSN.RC1", "DSN.RC3", "DSNRC", "SIG_RC"}, RunTitle);
}

}  // namespace korvel::design::rc

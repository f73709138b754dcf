#include "design/steel/steel_run.h"

#include <stdexcept>
#include <vector>

#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/common/result_copy.h"
#include "design/steel/steel_conditions.h"
#include "design/steel/steel_ratio.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace {

CheckSteelMemberFn& BoundCheck() {
    static CheckSteelMemberFn check;
    return check;
}

const char* const RunTitle = "断面算定";

}  // namespace

void BindCheckSteelMember(CheckSteelMemberFn check) { BoundCheck() = std::move(check); }
bool CheckSteelMemberBound() { return static_cast<bool>(BoundCheck()); }

bool RunSteelDesign() {
    if (!BoundCheck()) throw std::logic_error("RunSteelDesign: no member check is bound");
    CrLf = "\r\n";
    const std::string work = core::AnalysisWorkFolder;
    const std::string listing = zentil::TrimBlanks(work + "DSNS");
    const std::string ratioFile = work + "SIG_S";
    core::RemoveFileOnly(listing);
    core::RemoveFileOnly(ratioFile);
    try {
        PrintSteelConditions(listing, SteelCond);
        LoadSaveSteelRatio(0);
        for (int i = 1; i <= SteelMemberCount(); ++i) {
            const SteelMemberRec& row = Item(SteelMembers, static_cast<std::size_t>(i));
            if (row.Skip == 0) BoundCheck()(listing, SteelCond, row, i);
        }
        LoadSaveSteelRatio(1);
    } catch (const KorvelError& e) {
        if (e.Number() != design::FileErrorNumber) throw;
        core::RemoveFileOnly(listing);
        core::RemoveFileOnly(ratioFile);
        const int count = core::CurrentModel.ElementCount < 0 ? 0 : core::CurrentModel.ElementCount;
        SteelRatio.Resize(4, static_cast<std::size_t>(count) + 1, 0.0);
        for (int i = 1; i <= count; ++i)
            for (int p = 1; p <= 3; ++p) SteelRatio.At(p, i) = -1;
        ui::MsgBox("断面算定結果を書き込めませんでした\n" + listing, ui::Buttons::Ok, RunTitle,
                   ui::Icon::Critical);
        return false;
    }

    std::string folder;
    try {
        folder = core::ResultFolderPath();
    } catch (const KorvelError&) {
        folder.clear();
    }
    return design::CopyDesignResults(work, folder, {"DSN.S2", "DSN.S1", "DSN.S3", "DSNS", "SIG_S"}, RunTitle);
}

}  // namespace korvel::steel

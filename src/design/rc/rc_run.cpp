#include "design/rc/rc_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_conditions_block.h"
#include "design/rc/rc_member_check.h"
#include "design/rc/rc_members.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::design::rc {

namespace fs = std::filesystem;

namespace {

const char* const RunTitle = "断面算定";

// Copies the file into the folder under the same name, through a temporary
// file renamed over the old copy. False when anything failed; the folder is
// never created.
bool CopyInto(const std::string& source, const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (folder.empty() || !fs::is_regular_file(source, ec) || !fs::is_directory(folder, ec)) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    try {
        textfile::WriteBytesAtomic(fs::path(folder) / name, bytes);
    } catch (const KorvelError&) {
        return false;
    } catch (const fs::filesystem_error&) {
        return false;
    }
    return true;
}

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
    std::vector<std::string> failed;
    for (const char* name : {"DSN.RC2", "DSN.RC1", "DSN.RC3", "DSNRC", "SIG_RC"})
        if (!CopyInto(work + name, folder, name)) failed.emplace_back(name);
    if (!failed.empty()) {
        std::string text = "断面算定結果を結果フォルダにコピーできませんでした\n" + folder;
        for (const auto& name : failed) text += "\n" + name;
        ui::MsgBox(text, ui::Buttons::Ok, RunTitle, ui::Icon::Critical);
        return false;
    }
    return true;
}

}  // namespace korvel::design::rc

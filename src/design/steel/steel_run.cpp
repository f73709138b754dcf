#include "design/steel/steel_run.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/steel/steel_conditions.h"
#include "design/steel/steel_ratio.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace fs = std::filesystem;

namespace {

CheckSteelMemberFn& BoundCheck() {
    static CheckSteelMemberFn check;
    return check;
}

const char* const RunTitle = "断面算定";

std::string TemporarySuffix() {
    static std::mt19937 gen{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int i = 0; i < 6; ++i) s += letters[gen() % (sizeof(letters) - 1)];
    return s;
}

// Copies source to a temporary file in the target's folder and renames it
// over the target. False when anything failed (no temporary file is left).
bool CopyOver(const std::string& source, const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec) || !fs::is_directory(folder, ec)) return false;
    const fs::path target = fs::path(folder) / name;
    const fs::path temp = fs::path(folder) / ("." + name + "." + TemporarySuffix());
    if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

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
    std::vector<std::string> failed;
    for (const char* name : {"DSN.S2", "DSN.S1", "DSN.S3", "DSNS", "SIG_S"}) {
        if (folder.empty() || !CopyOver(work + name, folder, name)) failed.emplace_back(name);
    }
    if (!failed.empty()) {
        std::string text = "断面算定結果を結果フォルダにコピーできませんでした\n" + folder;
        for (const auto& name : failed) text += "\n" + name;
        ui::MsgBox(text, ui::Buttons::Ok, RunTitle, ui::Icon::Critical);
        return false;
    }
    return true;
}

}  // namespace korvel::steel

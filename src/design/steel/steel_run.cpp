#include "design/steel/steel_run.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/sections/table_reads.h"
#include "design/common/design_run.h"
#include "design/common/listing_file.h"
#include "design/common/typed_values.h"
#include "design/steel/member_file.h"
#include "design/steel/steel_conditions.h"
#include "design/steel/steel_ratio.h"
#include "platform/error.h"

namespace korvel::steel {

namespace {

// A row among `leftOut`: its error block, and its positions failed.
bool LeaveOut(const std::string& listing, const std::vector<design::OtherSectionMember>& leftOut, int row,
              Table2<double>& ratio) {
    for (const design::OtherSectionMember& m : leftOut) {
        if (m.Row != row) continue;
        design::PrintDesignError(listing, m.ElemNo, design::OtherSectionMessage(m), design::OtherSectionDetail(m));
        for (std::size_t p = 1; p <= 3 && p < ratio.Rows(); ++p)
            if (static_cast<std::size_t>(row) < ratio.Cols()) ratio.At(p, static_cast<std::size_t>(row)) = SteelRatioFailed;
        return true;
    }
    return false;
}

// Whether row i is checked by the run: not skipped, of steel or given a
// steel section to be designed with (not among `otherMaterial`).
bool Checked(const SteelMemberRec& row, int i, const std::vector<design::OtherMaterialMember>& otherMaterial) {
    return row.Skip == 0 && std::none_of(otherMaterial.begin(), otherMaterial.end(),
                                         [i](const design::OtherMaterialMember& m) { return m.Row == i; });
}

// The shape families the checks of the run look their rows up in: those of
// the rows checked and not left out.
std::vector<std::string> KindsLookedUp(const SteelDesign& design,
                                       const std::vector<design::OtherSectionMember>& leftOut,
                                       const std::vector<design::OtherMaterialMember>& otherMaterial) {
    std::vector<std::string> kinds;
    for (int i = 1; i <= SteelMemberCount(design.SteelMembers); ++i) {
        const SteelMemberRec& row = Item(design.SteelMembers, static_cast<std::size_t>(i));
        if (!Checked(row, i, otherMaterial)) continue;
        const auto left = [i](const design::OtherSectionMember& m) { return m.Row == i; };
        if (std::any_of(leftOut.begin(), leftOut.end(), left)) continue;
        if (const char* kind = SteelTableKind(row.NN)) kinds.emplace_back(kind);
    }
    return kinds;
}

// Seals the listing with the tables of `kinds` as the load the run looked
// them up in read them; a failed write counts as a failed write of the
// listing.
void SealSteelListing(const std::string& listing, const core::TablesRead& tables,
                      const std::vector<std::string>& kinds) {
    try {
        core::SealListingTables(listing, core::TablesAsRead(tables, SteelTableFilesOf(kinds)));
    } catch (const KorvelError& e) {
        throw KorvelError(std::string(e.what()), design::FileErrorNumber);
    }
}

}  // namespace

bool RunSteelDesign(SteelDesign& design, const CheckSteelMemberFn& check,
                    const std::vector<design::OtherSectionMember>& leftOut,
                    const std::vector<design::OtherMaterialMember>& otherMaterial) {
    if (!check) throw std::logic_error("RunSteelDesign: no member check");
    const design::DesignRunFolders folders{core::AnalysisWorkFolder, core::ResultFolderPath, core::RemoveFileOnly};
    const std::string tablesStamp = std::string(SteelListingFileName) + core::ListingTablesSuffix;
    design::DesignRunFiles files{
        SteelListingFileName, "SIG_S", {"DSN.S2", "DSN.S1", "DSN.S3", SteelListingFileName, tablesStamp, "SIG_S"}};
    // The marks of the values typed into the rows go with the member file.
    const std::filesystem::path marks = design::TypedMarksPath(MemberFilePath());
    if (core::FileExists(marks.string())) files.Copies.insert(files.Copies.begin() + 3, marks.filename().string());
    // The shapes as the table files hold them now, whatever the wizard or an
    // earlier run loaded.
    core::RefreshLoadedTables();
    core::RemoveFileOnly(core::WithTrailingSlash(core::AnalysisWorkFolder) + tablesStamp);
    design::DesignRunSteps steps;
    steps.DesignMembers = [&design, &check, &leftOut, &otherMaterial](const std::string& listing) {
        PrintSteelConditions(listing, design.SteelCond);
        LoadSaveSteelRatio(design, 0);
        // The checks look their shapes up in the tables taken here, and the
        // listing is sealed with what the load of those tables read of the
        // families looked up in, so that it is withheld once one of them
        // changes. A run that looks nothing up loads nothing.
        const std::vector<std::string> kinds = KindsLookedUp(design, leftOut, otherMaterial);
        const core::TablesRead tables = kinds.empty() ? core::TablesRead{} : core::UseSectionTables();
        SteelRunSections sections;
        for (int i = 1; i <= SteelMemberCount(design.SteelMembers); ++i) {
            const SteelMemberRec& row = Item(design.SteelMembers, static_cast<std::size_t>(i));
            if (!Checked(row, i, otherMaterial)) continue;
            if (LeaveOut(listing, leftOut, i, design.SteelRatio)) continue;
            check(listing, design.Model, design.SteelCond, row, i, design.SteelRatio, sections);
        }
        design::AppendListing(listing, design::OtherMaterialBlock(otherMaterial, "鋼材"));
        LoadSaveSteelRatio(design, 1);
        SealSteelListing(listing, tables, kinds);
    };
    steps.ForgetRatios = [&design] {
        const int count = design.Model.ElementCount < 0 ? 0 : design.Model.ElementCount;
        design.SteelRatio.Resize(4, static_cast<std::size_t>(count) + 1, 0.0);
        for (int i = 1; i <= count; ++i)
            for (int p = 1; p <= 3; ++p) design.SteelRatio.At(p, i) = SteelRatioNone;
    };
    return design::RunDesignListing(folders, files, steps);
}

}  // namespace korvel::steel

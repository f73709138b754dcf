// Results vouched for as those of the model as it is now, for the tests of
// the windows that design with results, show them or print them (each asks
// core::ResultsAreCurrent first, as the program's windows meet only results
// of an analysis of the model they show).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "core/paths.h"
#include "core/result_set.h"

namespace korvel::testsupport {

// The model (named "P.kor/F.inp" when it has no name) as analysed: the
// result files of the analysis work folder copied into its result folder, a
// listing beside it when there is none, and the stamp that vouches for them
// as the results of the model in the work files, computed with no table.
inline void VouchForResults()
{
    namespace fs = std::filesystem;
    if (core::ModelFile.empty()) {
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "F.inp";
    }
    const fs::path results = core::ResultFolderPath();
    fs::create_directories(results);
    for (const char* name : core::ResultSetFiles) {
        const fs::path file = fs::path(core::AnalysisWorkFolder) / name;
        if (fs::exists(file)) fs::copy_file(file, results / name, fs::copy_options::overwrite_existing);
    }
    if (!fs::exists(core::ListingPath())) std::ofstream(core::ListingPath(), std::ios::binary) << "listing\r\n";
    core::SealResultSet(core::CurrentModelDigest());
}

// For one test: the model "P.kor/F.inp" under the data root `root`/DATA,
// with the work files of `root`/WK (none, unless the test writes some),
// analysed as VouchForResults makes it; the names and folders as they were
// afterwards.
class VouchedResults {
public:
    explicit VouchedResults(const std::filesystem::path& root)
        : m_saved{core::DataRoot, core::ProjectFolder, core::ModelFile, core::WorkFolder}
    {
        std::filesystem::create_directories(root / "DATA");
        std::filesystem::create_directories(root / "WK");
        core::DataRoot = (root / "DATA").string() + "/";
        core::WorkFolder = (root / "WK").string() + "/";
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "F.inp";
        VouchForResults();
    }
    ~VouchedResults()
    {
        core::DataRoot = m_saved[0];
        core::ProjectFolder = m_saved[1];
        core::ModelFile = m_saved[2];
        core::WorkFolder = m_saved[3];
    }
    VouchedResults(const VouchedResults&) = delete;
    VouchedResults& operator=(const VouchedResults&) = delete;

    // Vouches again, for the result files of the work folder as they are now.
    void Again() const { VouchForResults(); }

private:
    std::string m_saved[4];
};

}  // namespace korvel::testsupport

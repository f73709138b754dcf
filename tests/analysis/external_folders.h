// Test support for the external solver: the work folder, the analysis work
// folder and the program folder pointed at temporary or build folders, and
// the error channel and the accuracy taken reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "core/paths.h"

namespace korvel::analysis::testing {

class ExternalFolders {
public:
    ExternalFolders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvel-external-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        std::filesystem::create_directories(root / "AN");
        std::filesystem::create_directories(root / "WK");
        m_saved[0] = core::AnalysisWorkFolder;
        m_saved[1] = core::WorkFolder;
        m_saved[2] = core::ProgramFolder;
        core::AnalysisWorkFolder = (root / "AN").string() + "/";
        core::WorkFolder = (root / "WK").string() + "/";
        core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
    }
    ~ExternalFolders()
    {
        core::AnalysisWorkFolder = m_saved[0];
        core::WorkFolder = m_saved[1];
        core::ProgramFolder = m_saved[2];
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ExternalFolders(const ExternalFolders&) = delete;
    ExternalFolders& operator=(const ExternalFolders&) = delete;

    std::filesystem::path An(const std::string& name) const { return root / "AN" / name; }
    std::filesystem::path Wk(const std::string& name) const { return root / "WK" / name; }

    std::filesystem::path root;

private:
    std::string m_saved[3];
};

}  // namespace korvel::analysis::testing

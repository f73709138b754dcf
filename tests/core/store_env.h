// A temporary home for the model-store tests: HOME, the documents folder and
// every folder variable point into a fresh temporary folder, and the shared
// state the store touches is put back when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/printer.h"
#include "core/result_set.h"
#include "core/view_data.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

namespace korvel::core::testsupport {

namespace fs = std::filesystem;

using korvel::testsupport::ReadBytes;
using korvel::testsupport::WriteBytes;

// UTF-8 text as the CP932 bytes of a file.
inline std::string Cp932(const std::string& utf8) { return textfile::Utf8ToCp932(utf8); }

// The names in a folder, sorted ("name/" for a folder).
inline std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StoreEnvironment {
public:
    StoreEnvironment()
    {
        char pattern[] = "/tmp/korvel_store_XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        if (const char* home = std::getenv("HOME")) m_home = home;
        setenv("HOME", root.c_str(), 1);
        m_documents.emplace(root / "Documents");
        fs::create_directories(root / "Documents");

        m_saved = Saved{DataRoot, DefaultDataRoot, ProjectFolder, ModelFile, SettingsFolder, WorkFolder,
                        AnalysisWorkFolder, ProductTitle};
        m_records = KeywordRecords;
        m_recordCount = KeywordRecordCount;
        m_inputSaved = InputSaved;
        m_drawFlags = DrawFlags;
        m_model = CurrentModel;

        settings = root / "Documents" / "Brindlewerk" / "KORVEL_V6";
        fs::create_directories(settings / "WK");
        fs::create_directories(settings / "AN");
        fs::create_directories(settings / "DATA");
        SetFolderVariables(settings.string());
        DataRoot = DefaultDataRoot;
        ProjectFolder.clear();
        ModelFile.clear();
        KeywordRecords.assign(1, KeywordRecord{});
        KeywordRecordCount = 0;
        InputSaved = 0;
        DrawFlags = 0;
        textfile::testing::FailNextWrites(0);
    }

    ~StoreEnvironment()
    {
        textfile::testing::FailNextWrites(0);
        m_documents.reset();
        if (m_home) {
            setenv("HOME", m_home->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        DataRoot = m_saved.dataRoot;
        DefaultDataRoot = m_saved.defaultDataRoot;
        ProjectFolder = m_saved.projectFolder;
        ModelFile = m_saved.modelFile;
        SettingsFolder = m_saved.settingsFolder;
        WorkFolder = m_saved.workFolder;
        AnalysisWorkFolder = m_saved.analysisWorkFolder;
        ProductTitle = m_saved.productTitle;
        KeywordRecords = m_records;
        KeywordRecordCount = m_recordCount;
        InputSaved = m_inputSaved;
        DrawFlags = m_drawFlags;
        CurrentModel = m_model;
        std::error_code error;
        fs::remove_all(root, error);
    }

    StoreEnvironment(const StoreEnvironment&) = delete;
    StoreEnvironment& operator=(const StoreEnvironment&) = delete;

    fs::path Wk() const { return settings / "WK"; }
    fs::path An() const { return settings / "AN"; }
    fs::path Data() const { return settings / "DATA"; }

    // Makes DATA/<project>/ and points ProjectFolder and ModelFile at the model.
    fs::path UseModel(const std::string& project, const std::string& model)
    {
        fs::create_directories(Data() / project);
        ProjectFolder = project + "/";
        ModelFile = model;
        return Data() / project / model;
    }

    // Vouches for the files of the current model's result set as they are now
    // as the results of the model in the work files, as an analysis does
    // last: the listing and the result folder are made when missing, and the
    // result files of the analysis work folder are copied into the result
    // folder, as the analysis copies them.
    void VouchForResults()
    {
        const fs::path listing = ListingPath();
        if (!fs::exists(listing)) textfile::WriteLines(listing, {"listing"});
        const fs::path results = ResultFolderPath();
        fs::create_directories(results);
        for (const char* name : ResultSetFiles) {
            if (fs::exists(An() / name)) fs::copy_file(An() / name, results / name, fs::copy_options::overwrite_existing);
        }
        SealResultSet(CurrentModelDigest());
    }

    fs::path root;
    fs::path settings;

private:
    struct Saved {
        std::string dataRoot, defaultDataRoot, projectFolder, modelFile, settingsFolder, workFolder,
            analysisWorkFolder, productTitle;
    };
    std::optional<std::string> m_home;
    std::optional<folders::ScopedDocumentsFolder> m_documents;
    Saved m_saved;
    std::vector<KeywordRecord> m_records;
    std::int32_t m_recordCount = 0;
    std::int16_t m_inputSaved = 0;
    std::int16_t m_drawFlags = 0;
    AnalysisModelRec m_model;
};

}  // namespace korvel::core::testsupport

// Test support for the static-analysis driver and its listings: a temporary
// settings folder with a project, model files copied from the fixtures, the
// engine's shared state put back afterwards, the fakes of the windows the
// driver reaches, and readers of whole files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/driver_windows.h"
#include "analysis/input/reader.h"
#include "analysis/shared/analysis_run.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/settings.h"
#include "core/store_env.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

namespace korvel::analysis::testing {

namespace fs = std::filesystem;

inline const fs::path kListingFixtures = fs::path(KORVEL_FIXTURES_DIR) / "listing";

using korvel::testsupport::ReadBytes;

// The handler of the model read for a test that does not look at it: the
// program's model is left as it was.
inline void IgnoreModelRead(const core::AnalysisModelRec&) {}

// Writes text lines (CP932, CR LF) as a hand-made result file.
inline void WriteFile(const fs::path& file, const std::vector<std::string>& lines) { textfile::WriteLines(file, lines); }

// The settings folder of core::testsupport::StoreEnvironment, with no section
// table loaded before or after.
class AnalysisEnvironment : public core::testsupport::StoreEnvironment {
public:
    AnalysisEnvironment()
    {
        // The program loads the section tables for a run and clears them after
        // it; a run here starts, and leaves, with none loaded, so a model's
        // steel shapes are looked up in this environment's tables.
        core::ClearSectionTables();
    }
    ~AnalysisEnvironment()
    {
        core::ClearSectionTables();
    }

    // Copies a model file of the listing fixtures into DATA/<project>/<model>
    // and makes it the current model. Returns its path.
    fs::path UseModelFixture(const std::string& fixture, const std::string& project = "試験.kor",
                             const std::string& model = "モデル.inp")
    {
        const fs::path path = UseModel(project, model);
        fs::copy_file(kListingFixtures / fixture, path, fs::copy_options::overwrite_existing);
        return path;
    }

    // Writes model-file lines (CP932, CR LF) as the current model.
    fs::path UseModelLines(const std::vector<std::string>& lines, const std::string& project = "試験.kor",
                           const std::string& model = "モデル.inp")
    {
        const fs::path path = UseModel(project, model);
        textfile::WriteLines(path, lines);
        return path;
    }

    fs::path ResultFolder() const { return fs::path(core::ResultFolderPath()); }
    fs::path Listing() const { return fs::path(core::ListingPath()); }
};

// The result text viewer: counts its calls and keeps the print kind stored
// when it was shown.
class FakeViewer : public ResultTextViewer {
public:
    void ShowResultText() override
    {
        ++shown;
        printFlag = core::GetSettingIni("KOR", "PrnText", "PrintFlag", "");
        listingShown = ReadBytes(core::ListingPath());
    }
    int shown = 0;
    std::string printFlag;
    std::string listingShown;
};

class FakeDesignPrintMenu : public DesignPrintMenu {
public:
    void DisableDesignPrintItem(int index) override { disabled.push_back(index); }
    std::vector<int> disabled;
};

// Registers the two fakes for the test's lifetime.
class FakeWindows {
public:
    FakeWindows() : m_viewer(RegisterResultTextViewer, &viewer), m_menu(RegisterDesignPrintMenu, &menu) {}
    FakeViewer viewer;
    FakeDesignPrintMenu menu;

private:
    core::ScopedRegistration<ResultTextViewer> m_viewer;
    core::ScopedRegistration<DesignPrintMenu> m_menu;
};

}  // namespace korvel::analysis::testing

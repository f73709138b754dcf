// Shared pieces of the steel dialog tests: a temporary settings and work
// folder, the scripted message port, the output units, SteelCond and
// SteelMembers reset, and an opener that records every answer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/steel/steel_records.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

namespace korvel::test {

namespace fs = std::filesystem;

// The steel design the dialogs of a test are handed; SteelFormTest sets it
// up afresh.
inline steel::SteelDesign TestSteel;

class RecordingOpener : public forms::OpenerTag {
public:
    void SetTag(const std::string& tag) override { tags.push_back(tag); }
    std::vector<std::string> tags;
};

using korvel::testsupport::ReadBytes;

inline void PutBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

class SteelFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                (std::string("korvel_steelforms_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "AN");
        m_oldSettings = core::SettingsFolder;
        m_oldWork = core::AnalysisWorkFolder;
        core::SettingsFolder = m_dir.string() + "/";
        core::AnalysisWorkFolder = (m_dir / "AN").string() + "/";
        TestSteel.Model = core::ModelUnits{};
        TestSteel.SteelCond = steel::SteelCondRec{};
        TestSteel.SteelMembers.assign(1, steel::SteelMemberRec{});
        opener.tags.clear();
        port.messages.clear();
        port.answers.clear();
    }
    void TearDown() override {
        textfile::testing::FailNextWrites(0);
        core::SettingsFolder = m_oldSettings;
        core::AnalysisWorkFolder = m_oldWork;
        TestSteel.Model = core::ModelUnits{};
        TestSteel.SteelCond = steel::SteelCondRec{};
        TestSteel.SteelMembers.assign(1, steel::SteelMemberRec{});
        fs::remove_all(m_dir);
    }
    fs::path WorkFile(const char* name) const { return m_dir / "AN" / name; }

    ui::ScriptedUiPort port;
    RecordingOpener opener;
    fs::path m_dir;

private:
    std::string m_oldSettings;
    std::string m_oldWork;
};

}  // namespace korvel::test

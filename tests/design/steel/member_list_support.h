/*
 * Gives a test its own work folder and an empty global model, with default steel conditions,
 * member rows and units. A derived fixture that overrides SetUp has to call this one first, since
 * WriteLines and the code under test meet in the folder set here.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/lookups.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/steel/steel_records.h"
#include "steel_test_support.h"

namespace steeltest {

// An analysis work folder, a model and the steel conditions for one test,
// all put back afterwards.
class MemberListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFolder = korvel::core::AnalysisWorkFolder;
        m_savedModel = korvel::core::CurrentModel;
        korvel::core::AnalysisWorkFolder = m_dir.Slash();
        korvel::core::CurrentModel = korvel::core::AnalysisModelRec{};
        // Indexes built for the earlier model would resolve node and element numbers wrongly, so
        // they are dropped whenever CurrentModel is replaced.
        korvel::core::InvalidateLookupIndexes();
        steeltest::TestSteel.SteelCond = korvel::steel::SteelCondRec{};
        steeltest::TestSteel.SteelMembers.assign(1, korvel::steel::SteelMemberRec{});
        steeltest::TestSteel.Model = korvel::core::ModelUnits{};
    }
    void TearDown() override {
        korvel::core::AnalysisWorkFolder = m_savedFolder;
        korvel::core::CurrentModel = m_savedModel;
        korvel::core::InvalidateLookupIndexes();
        // Unlike the folder and the model, the steel data is reset to defaults, not to what it
        // held before.
        steeltest::TestSteel.SteelCond = korvel::steel::SteelCondRec{};
        steeltest::TestSteel.SteelMembers.assign(1, korvel::steel::SteelMemberRec{});
        steeltest::TestSteel.Model = korvel::core::ModelUnits{};
    }
    std::filesystem::path File(const std::string& name) const { return m_dir.path / name; }
    void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
        WriteBytes(File(name), Cp932Lines(lines));
    }

    TempFolder m_dir;

private:
    std::string m_savedFolder;
    korvel::core::AnalysisModelRec m_savedModel;
};

}  // namespace steeltest

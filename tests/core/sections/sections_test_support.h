// Shared helpers of the section table tests: a temporary settings folder with
// table files, and the reset of the section table state.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

namespace korvel::core::sectiontest {

namespace fs = std::filesystem;

// A settings folder of its own for one test, with "鋼材TABLE/" and "木材TABLE/";
// SettingsFolder points at it and the section tables are cleared, both
// before and after the test.
class SettingsFolderGuard {
public:
    SettingsFolderGuard()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() /
                 ("korvel_sect_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "鋼材TABLE");
        fs::create_directories(m_root / "木材TABLE");
        m_saved = SettingsFolder;
        SettingsFolder = m_root.string() + "/";
        Reset();
    }
    ~SettingsFolderGuard()
    {
        Reset();
        SettingsFolder = m_saved;
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    SettingsFolderGuard(const SettingsFolderGuard&) = delete;
    SettingsFolderGuard& operator=(const SettingsFolderGuard&) = delete;

    static void Reset()
    {
        ClearSectionTables();
        HShapeCount = BoxShapeCount = PipeShapeCount = ChannelShapeCount = AngleShapeCount = 0;
        TimberSectionTableCount = 0;
    }

    fs::path Steel(const std::string& file) const { return m_root / "鋼材TABLE" / file; }
    fs::path Timber(const std::string& file) const { return m_root / "木材TABLE" / file; }
    const fs::path& Root() const { return m_root; }

    // Three header lines and the given records, in CP932 with CR LF.
    void WriteSteel(const std::string& file, const std::vector<std::string>& records) const
    {
        std::vector<std::string> lines = {"見出し 1", "見出し 2", "見出し 3"};
        lines.insert(lines.end(), records.begin(), records.end());
        textfile::WriteLines(Steel(file), lines);
    }
    void WriteTimber(const std::string& file, const std::vector<std::string>& records) const
    {
        std::vector<std::string> lines = {"見出し 1", "見出し 2", "見出し 3"};
        lines.insert(lines.end(), records.begin(), records.end());
        textfile::WriteLines(Timber(file), lines);
    }
    // Every table present with its headers only, so that nothing is missing.
    void WriteEmptyTables() const
    {
        for (const auto& f : SteelFamilies) WriteSteel(SteelTableFile(f), {});
        WriteTimber("材種.CSV", {});
        WriteTimber("断面.CSV", {});
    }

    // Every table as the program ships it.
    void WriteShippedTables() const;

private:
    fs::path m_root;
    std::string m_saved;
};

using korvel::testsupport::ReadBytes;
using korvel::testsupport::WriteBytes;

// The bytes of a file the program ships (under "programdata/").
inline std::string Shipped(const std::string& relative)
{
    return ReadBytes(fs::path(KORVEL_SOURCE_DIR) / "programdata" / relative);
}

// The lines of a file's bytes, split at CR LF only (the shipped files' ends).
inline std::vector<std::string> CrLfLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

inline void SettingsFolderGuard::WriteShippedTables() const
{
    for (const auto& f : SteelFamilies)
        WriteBytes(Steel(SteelTableFile(f)), Shipped(std::string("鋼材TABLE/") + SteelTableFile(f)));
    WriteBytes(Timber("断面.CSV"), Shipped("木材TABLE/断面.CSV"));
    WriteBytes(Timber("材種.CSV"), Shipped("木材TABLE/材種.CSV"));
}

// Lines as bytes, each followed by `end`.
inline std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    std::string bytes;
    for (const auto& line : lines) bytes += line + end;
    return bytes;
}

// Half a unit in the last of `digits` significant digits of a printed value.
inline double HalfUnit(double printed, int digits)
{
    if (printed == 0) return 0.5e-12;
    const double exponent = std::floor(std::log10(std::fabs(printed)));
    return 0.5 * std::pow(10.0, exponent - (digits - 1));
}

}  // namespace korvel::core::sectiontest

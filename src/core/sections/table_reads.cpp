// The table files the tables in memory were read from, and reading them again
// once they have changed.
#include "core/sections/table_reads.h"

#include <algorithm>
#include <cstdint>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"

namespace korvel::core {

namespace {

// No file has this many bytes: a file that changed while it was read.
constexpr ContentDigest Unsettled{UINT64_MAX, UINT64_MAX, UINT64_MAX};

// Whether the load read the settings folder in use (tables filled from
// elsewhere are not this folder's to refresh or to seal).
bool ReadHere(const TablesRead& read)
{
    return !read.Folder.empty() && WithTrailingSlash(read.Folder) == WithTrailingSlash(SettingsFolder);
}

bool Unchanged(const TablesRead& read)
{
    return std::all_of(read.Files.begin(), read.Files.end(), [&](const TableDigest& table) {
        return table.Digest == TableFileDigest(WithTrailingSlash(read.Folder) + table.File);
    });
}

// Whether tables loaded from `read` are to be read again.
bool Stale(const TablesRead& read) { return ReadHere(read) && !Unchanged(read); }

void RefreshSectionTables()
{
    if (SectionTablesLoaded != 0 && Stale(SectionTablesFrom)) {
        ClearSectionTables();
        LoadSectionTables();
    }
}

}  // namespace

std::vector<std::string> SectionTableFileNames()
{
    std::vector<std::string> files;
    for (const SteelFamily& family : SteelFamilies) {
        files.push_back(SteelTableFolder + SteelTableFile(family));
        files.push_back(SteelTableFolder + SteelUpdateFile(family));
    }
    files.emplace_back(TimberSectionFile);
    return files;
}

std::vector<std::string> TimberTableFileNames() { return {TimberGradeFile, TimberSectionFile}; }

TablesRead UseSectionTables()
{
    RefreshSectionTables();
    if (SectionTablesLoaded == 0) LoadSectionTables();
    return SectionTablesFrom;
}

TablesRead RefreshTimberTables()
{
    if (!TimberTablesLoaded) return {};
    if (Stale(TimberTablesFrom)) LoadTimberTables();
    return TimberTablesFrom;
}

std::vector<TableDigest> TablesAsRead(const TablesRead& read, const std::vector<std::string>& files)
{
    const std::vector<TableDigest> here = TablesReadHere(read);
    std::vector<TableDigest> tables;
    for (const std::string& file : files) {
        const auto it = std::find_if(here.begin(), here.end(), [&](const TableDigest& t) { return t.File == file; });
        if (it != here.end()) {
            tables.push_back(*it);
        } else {
            tables.push_back({file, TableFileDigest(SettingsFolder + file)});
        }
    }
    return tables;
}

std::vector<TableDigest> TablesReadHere(const TablesRead& read)
{
    return ReadHere(read) ? read.Files : std::vector<TableDigest>{};
}

bool TablesUnchanged(const std::vector<TableDigest>& read)
{
    return Unchanged(TablesRead{SettingsFolder, read});
}

void RefreshLoadedTables()
{
    RefreshSectionTables();
    RefreshTimberTables();
}

TableLoadWatch::TableLoadWatch(std::string folder, std::vector<std::string> files) : m_folder(std::move(folder))
{
    for (std::string& file : files) {
        std::optional<ContentDigest> digest = TableFileDigest(WithTrailingSlash(m_folder) + file);
        m_before.push_back({std::move(file), digest});
    }
}

TablesRead TableLoadWatch::Finish() const
{
    TablesRead read{m_folder, m_before};
    for (TableDigest& table : read.Files) {
        if (TableFileDigest(WithTrailingSlash(m_folder) + table.File) != table.Digest) table.Digest = Unsettled;
    }
    return read;
}

}  // namespace korvel::core

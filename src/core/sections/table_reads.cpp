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

struct TablesRead {
    std::string Folder;
    std::vector<TableDigest> Files;
};

TablesRead& SectionRead()
{
    static TablesRead read;
    return read;
}

TablesRead& TimberRead()
{
    static TablesRead read;
    return read;
}

// No file has this many bytes: a file that changed while it was read.
constexpr ContentDigest Unsettled{UINT64_MAX, UINT64_MAX, UINT64_MAX};

// Whether the load read the settings folder in use (tables filled from
// elsewhere are not this folder's to refresh or to seal).
bool ReadHere(const TablesRead& read)
{
    return !read.Folder.empty() && WithTrailingSlash(read.Folder) == WithTrailingSlash(SettingsFolder);
}

const std::vector<TableDigest>& FilesReadHere(const TablesRead& read)
{
    static const std::vector<TableDigest> none;
    return ReadHere(read) ? read.Files : none;
}

bool Unchanged(const TablesRead& read)
{
    return std::all_of(read.Files.begin(), read.Files.end(), [&](const TableDigest& table) {
        return table.Digest == TableFileDigest(WithTrailingSlash(read.Folder) + table.File);
    });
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

const std::vector<TableDigest>& SectionTablesAsRead() { return FilesReadHere(SectionRead()); }

const std::vector<TableDigest>& TimberTablesAsRead() { return FilesReadHere(TimberRead()); }

std::vector<TableDigest> TablesAsRead(const std::vector<TableDigest>& read, const std::vector<std::string>& files)
{
    std::vector<TableDigest> tables;
    for (const std::string& file : files) {
        const auto it = std::find_if(read.begin(), read.end(), [&](const TableDigest& t) { return t.File == file; });
        if (it != read.end()) {
            tables.push_back(*it);
        } else {
            tables.push_back({file, TableFileDigest(SettingsFolder + file)});
        }
    }
    return tables;
}

bool TablesUnchanged(const std::vector<TableDigest>& read)
{
    return Unchanged(TablesRead{SettingsFolder, read});
}

void RefreshLoadedTables()
{
    if (SectionTablesLoaded != 0 && ReadHere(SectionRead()) && !Unchanged(SectionRead())) {
        ClearSectionTables();
        LoadSectionTables();
    }
    if (TimberTablesLoaded && ReadHere(TimberRead()) && !Unchanged(TimberRead())) LoadTimberTables();
}

TableLoadWatch::TableLoadWatch(std::string folder, std::vector<std::string> files) : m_folder(std::move(folder))
{
    for (std::string& file : files) {
        std::optional<ContentDigest> digest = TableFileDigest(WithTrailingSlash(m_folder) + file);
        m_before.push_back({std::move(file), digest});
    }
}

std::vector<TableDigest> TableLoadWatch::Finish() const
{
    std::vector<TableDigest> read = m_before;
    for (TableDigest& table : read) {
        if (TableFileDigest(WithTrailingSlash(m_folder) + table.File) != table.Digest) table.Digest = Unsettled;
    }
    return read;
}

void RememberSectionTablesRead(const std::string& folder, std::vector<TableDigest> read)
{
    SectionRead() = {folder, std::move(read)};
}

void RememberTimberTablesRead(const std::string& folder, std::vector<TableDigest> read)
{
    TimberRead() = {folder, std::move(read)};
}

}  // namespace korvel::core

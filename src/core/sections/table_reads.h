// Which table files the section and grade tables in memory were read from,
// and the bytes each file had then: results and listings made with those rows
// are sealed with what was used, and tables whose files have changed since
// (edited in the program or outside, an update file put beside them) are read
// again before an analysis or a design starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/result_set.h"

namespace korvel::core {

// The files LoadSectionTables reads (names in the settings folder): every
// steel table with its update file, and the timber section file.
std::vector<std::string> SectionTableFileNames();
// The files LoadTimberTables reads: the grade file and the timber section file.
std::vector<std::string> TimberTableFileNames();

// The files the last LoadSectionTables (LoadTimberTables) read, each with the
// bytes it had while it was read. A file that changed while it was being read
// has a digest no file matches, so that nothing made with its rows is vouched
// for. Empty before the first load, and when the load read another settings
// folder than the one in use.
const std::vector<TableDigest>& SectionTablesAsRead();
const std::vector<TableDigest>& TimberTablesAsRead();

// The entries of `read` for `files`, in the order of `files`; a file the load
// did not read is taken as it is now.
std::vector<TableDigest> TablesAsRead(const std::vector<TableDigest>& read, const std::vector<std::string>& files);

// True when every file of `read` is as it was read.
bool TablesUnchanged(const std::vector<TableDigest>& read);

// Makes the tables in memory those of the files as they are now: the section
// tables (the timber tables) are loaded again when they were loaded from the
// settings folder in use and a file they were read from has changed since.
// Tables not loaded stay so.
void RefreshLoadedTables();

// For the loaders: the files of one load, looked at before it reads them and
// again after it, in the settings folder `folder`.
class TableLoadWatch {
public:
    TableLoadWatch(std::string folder, std::vector<std::string> files);
    // The files as the load read them.
    std::vector<TableDigest> Finish() const;

private:
    std::string m_folder;
    std::vector<TableDigest> m_before;
};

// Set by the loaders (the folder they read from and what they read).
void RememberSectionTablesRead(const std::string& folder, std::vector<TableDigest> read);
void RememberTimberTablesRead(const std::string& folder, std::vector<TableDigest> read);

}  // namespace korvel::core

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

// What one load of tables read: the settings folder it read them from, and
// each file (its name in that folder) with the bytes it had while it was
// read. A file that changed while it was being read has a digest no file
// matches, so that nothing made with its rows is vouched for.
struct TablesRead {
    std::string Folder;
    std::vector<TableDigest> Files;
};

// The files LoadSectionTables reads (names in the settings folder): every
// steel table with its update file, and the timber section file.
std::vector<std::string> SectionTableFileNames();
// The files LoadTimberTables reads: the grade file and the timber section file.
std::vector<std::string> TimberTableFileNames();

// The section tables (LoadSectionTables) as their files hold them now, for
// a run that looks its rows up in them: loaded when they are not, read again
// when they were loaded from the settings folder in use and a file they were
// read from has changed since. Returns what the load that holds them read:
// the run seals what it makes with that.
TablesRead UseSectionTables();
// The timber tables (LoadTimberTables) read again in the same way when they
// are loaded; what their load read, or nothing (no folder, no file) when
// they are not loaded. Nothing is loaded.
TablesRead RefreshTimberTables();

// The entries of `read` for `files`, in the order of `files`; a file the load
// did not read, or every file when it read another settings folder than the
// one in use, is taken as it is now.
std::vector<TableDigest> TablesAsRead(const TablesRead& read, const std::vector<std::string>& files);
// Every file of `read` as it was read; none when the load read another
// settings folder than the one in use (tables filled from elsewhere are not
// this folder's to seal).
std::vector<TableDigest> TablesReadHere(const TablesRead& read);

// True when every file of `read` (names in the settings folder in use) is as
// it was read.
bool TablesUnchanged(const std::vector<TableDigest>& read);

// Makes the tables in memory those of the files as they are now: the section
// tables and the timber tables are each read again (RefreshTimberTables,
// UseSectionTables without its load). Tables not loaded stay so.
void RefreshLoadedTables();

// For the loaders: the files of one load, looked at before it reads them and
// again after it, in the settings folder `folder`.
class TableLoadWatch {
public:
    TableLoadWatch(std::string folder, std::vector<std::string> files);
    // The files as the load read them.
    TablesRead Finish() const;

private:
    std::string m_folder;
    std::vector<TableDigest> m_before;
};

}  // namespace korvel::core

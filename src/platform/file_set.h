// Files of one folder that belong together, replaced as one: a reader of the
// folder finds the whole old set or the whole new one, never a part of each,
// wherever the process or the machine stopped.
//
// The new files are written beside the old ones under temporary names, then
// a record naming them (and the files that go) is put in place by one rename:
// from that moment the new set stands. The record is carried out, renaming
// each new file over the old one and removing the files that go, and then
// removed. A replacement cut short before the record leaves the old set (and
// temporary files that FinishReplacement removes); one cut short after it is
// carried out to its end by FinishReplacement, which every reader of such a
// folder calls first.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::fileset {

// One file of a set: its name in the folder and the file whose bytes it
// takes; an empty source removes the file of that name from the folder.
struct Change {
    std::string Name;
    std::string Source;
};

// Replaces the files of `folder` that `changes` name, as one. A replacement
// that an earlier run cut short is finished first. The folder must be a real
// folder (a symbolic link is refused), a name a plain file name, a source an
// ordinary file; a file of the folder in a name's place that is not a file or
// a link (a folder) fails the replacement. A failure before the record stands
// raises KorvelError naming the file and leaves the old set; a failure after
// it raises KorvelError and is finished by the next FinishReplacement.
void ReplaceTogether(const std::filesystem::path& folder, const std::vector<Change>& changes);

// How old a temporary file of a new set that no record names must be before
// FinishReplacement removes it: a younger one may belong to a set another copy
// of the program is writing into the folder now.
inline constexpr std::chrono::seconds OrphanAge{600};

// Finishes a replacement of files in `folder` that was cut short: carries out
// its record when there is one, and removes the temporary files of new sets
// that no record names, once they are `orphanAge` old (any age, for a folder
// about to be deleted). Nothing is done in a folder that is missing or a
// symbolic link. True when a record was carried out. A step that fails raises
// KorvelError; the record then stays for the next try.
bool FinishReplacement(const std::filesystem::path& folder, std::chrono::seconds orphanAge = OrphanAge);

// True for the names the replacement keeps for itself in a folder (the record
// and the new files' temporary names, all hidden names): copies of the
// folder's files leave them out.
bool IsReplacementName(std::string_view name);

namespace testing {
// Called before each step that changes the folder: "set-copy" (a new file
// written under its temporary name; `path` the file it will replace),
// "set-record" (the record put in place), "set-rename", "set-remove" (one
// file of the set) and "set-done" (the record removed). Tests install one to
// make a step fail or to end the process there; empty by default.
using StepHook = std::function<void(const std::string& what, const std::string& path)>;
void SetStepHook(StepHook hook);
}  // namespace testing

}  // namespace korvel::fileset

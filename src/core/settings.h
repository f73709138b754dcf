// The settings store Setting.Ini in the settings folder: pairs of a stored
// key ("application:section:key name:") and a value, read whole and written
// whole by every call.
#pragma once

#include <string>
#include <vector>

namespace korvel::core {

inline constexpr const char* SettingFileName = "Setting.Ini";

// The opening of the notice about a line of a settings file that cannot be
// read (its setting takes its default).
inline constexpr const char* UnreadableSettingNotice = "設定ファイルに読めない行があります。その設定は既定値になります";

struct SettingEntry {
    std::string Key;    // "KOR:PrnText:PrintFlag:"
    std::string Value;
};

// Stores the value under application:section:keyName: (replacing the first
// setting of that key, or adding it at the end).
void SaveSettingIni(const std::string& application, const std::string& section, const std::string& keyName,
                    const std::string& value);

// The stored value, or defaultValue when the key is not stored.
std::string GetSettingIni(const std::string& application, const std::string& section, const std::string& keyName,
                          const std::string& defaultValue);

// Removes every setting whose key begins with "application:" (section and
// key name empty), "application:section:" (key name empty) or the full key.
// When nothing matches the file is not touched.
void DeleteSettingIni(const std::string& application, const std::string& section = {},
                      const std::string& keyName = {});

// The file's settings in order (a missing file gives none). There is no
// limit on their number. A line whose bytes are not CP932 is left out, so its
// setting reads as absent (the caller's default); the first such damage of a
// run is reported once through the message port. Such a line is kept byte
// for byte when the file is written again.
std::vector<SettingEntry> ReadSettings();

// One line of the file: "key","value". A double quote inside a text is
// written doubled; the reader takes a doubled quote as one, so files without
// such quotes read exactly as before. A key or value holding a CR or LF is
// written "key","value",E with "\\", "\n" and "\r" escapes (the mark E
// tells the reader to undo them), so any text round-trips.
std::string SettingLine(const SettingEntry& entry);
// Parses one line; false for a line that holds no key.
bool ParseSettingLine(const std::string& line, SettingEntry& entry);

namespace testing {
// Lets the next damaged Setting.Ini be reported again.
void ForgetSettingDamageReport();
}  // namespace testing

}  // namespace korvel::core

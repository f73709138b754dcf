// The settings store Setting.Ini.
#include "core/settings.h"

#include <fstream>
#include <iterator>

#include "core/fileops.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::core {

namespace {

std::string SettingFilePath() { return SettingsFile(SettingFileName); }

std::string StoredKey(const std::string& application, const std::string& section, const std::string& keyName)
{
    return application + ":" + section + ":" + keyName + ":";
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Reads one field at pos: a quoted text to its closing quote (a doubled
// quote inside stands for one; what follows the closing quote up to the next
// "," is passed over), or an unquoted text to the next "," with blanks at
// both ends dropped. pos ends after the field's ",", or at the line end.
std::string ReadField(const std::string& line, std::size_t& pos)
{
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
        ++pos;
        while (pos < line.size()) {
            if (line[pos] == '"') {
                if (pos + 1 < line.size() && line[pos + 1] == '"') {
                    field += '"';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            field += line[pos++];
        }
        const std::size_t comma = line.find(',', pos);
        pos = comma == std::string::npos ? line.size() : comma + 1;
        return field;
    }
    const std::size_t comma = line.find(',', pos);
    const std::size_t end = comma == std::string::npos ? line.size() : comma;
    field = zentil::TrimBlanks(std::string_view(line).substr(pos, end - pos));
    pos = comma == std::string::npos ? line.size() : comma + 1;
    return field;
}

// A text holding a line end is written with "\\" escapes and marked by a
// third field, so that lines without it read exactly as before.
constexpr const char* kEscapedMark = "E";

bool NeedsEscape(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

bool g_damageReported = false;

// A line of Setting.Ini: a setting, or the bytes of a line that is not CP932
// text, kept as they are so that a rewrite loses nothing.
struct Slot {
    bool Damaged = false;
    SettingEntry Entry;
    std::string Bytes;
};

// The lines of Setting.Ini. A line whose bytes are not CP932 holds no setting
// that can be read (its setting reads as absent); the first such line of a
// run is reported once.
std::vector<Slot> ReadSlots()
{
    std::vector<Slot> slots;
    const std::string path = SettingFilePath();
    if (!FileExists(path)) return slots;
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) throw KorvelError("ファイルを開けません: " + path);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw KorvelError("ファイルを読めません: " + path);
    std::string damage;
    std::size_t start = 0;
    for (std::size_t number = 1; start < bytes.size(); ++number) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        const std::string_view raw = std::string_view(bytes).substr(start, stop - start);
        start = next;
        Slot slot;
        try {
            if (!ParseSettingLine(textfile::Cp932ToUtf8(raw), slot.Entry)) continue;
        } catch (const KorvelError& e) {
            if (damage.empty()) damage = numtext::ShortForm(static_cast<double>(number)) + " 行目: " + e.what();
            slot.Damaged = true;
            slot.Bytes = raw;
        }
        slots.push_back(std::move(slot));
    }
    if (!damage.empty() && !g_damageReported) {
        g_damageReported = true;
        zentil::WarningMessage(ProductTitle,
                               std::string(UnreadableSettingNotice) + "（行はそのまま残します）。\n" + path + " の " +
                                   damage);
    }
    return slots;
}

void WriteSlots(const std::vector<Slot>& slots)
{
    std::string bytes;
    for (const Slot& slot : slots) {
        bytes += slot.Damaged ? slot.Bytes : textfile::Utf8ToCp932(SettingLine(slot.Entry));
        bytes += "\r\n";
    }
    textfile::WriteBytesAtomic(FsPath(SettingFilePath()), bytes);
}

}  // namespace

std::string SettingLine(const SettingEntry& entry)
{
    if (NeedsEscape(entry.Key) || NeedsEscape(entry.Value)) {
        return Quoted(Escaped(entry.Key)) + "," + Quoted(Escaped(entry.Value)) + "," + kEscapedMark;
    }
    return Quoted(entry.Key) + "," + Quoted(entry.Value);
}

bool ParseSettingLine(const std::string& line, SettingEntry& entry)
{
    if (zentil::TrimBlanks(line).empty()) return false;
    std::size_t pos = 0;
    entry.Key = ReadField(line, pos);
    entry.Value = pos < line.size() ? ReadField(line, pos) : std::string();
    if (pos < line.size() && ReadField(line, pos) == kEscapedMark) {
        entry.Key = Unescaped(entry.Key);
        entry.Value = Unescaped(entry.Value);
    }
    return true;
}

std::vector<SettingEntry> ReadSettings()
{
    std::vector<SettingEntry> settings;
    for (Slot& slot : ReadSlots()) {
        if (!slot.Damaged) settings.push_back(std::move(slot.Entry));
    }
    return settings;
}

void SaveSettingIni(const std::string& application, const std::string& section, const std::string& keyName,
                    const std::string& value)
{
    const std::string key = StoredKey(application, section, keyName);
    std::vector<Slot> slots = ReadSlots();
    bool found = false;
    for (Slot& slot : slots) {
        if (!slot.Damaged && slot.Entry.Key == key) {
            slot.Entry.Value = value;
            found = true;
            break;
        }
    }
    if (!found) slots.push_back({false, {key, value}, {}});
    WriteSlots(slots);
}

std::string GetSettingIni(const std::string& application, const std::string& section, const std::string& keyName,
                          const std::string& defaultValue)
{
    const std::string key = StoredKey(application, section, keyName);
    for (const SettingEntry& entry : ReadSettings()) {
        if (entry.Key == key) return entry.Value;
    }
    return defaultValue;
}

void DeleteSettingIni(const std::string& application, const std::string& section, const std::string& keyName)
{
    std::string prefix;
    if (section.empty() && keyName.empty()) {
        prefix = application + ":";
    } else if (keyName.empty()) {
        prefix = application + ":" + section + ":";
    } else {
        prefix = StoredKey(application, section, keyName);
    }
    std::vector<Slot> slots = ReadSlots();
    std::vector<Slot> kept;
    kept.reserve(slots.size());
    for (Slot& slot : slots) {
        if (slot.Damaged || !slot.Entry.Key.starts_with(prefix)) kept.push_back(std::move(slot));
    }
    if (kept.size() == slots.size()) return;
    WriteSlots(kept);
}

namespace testing {
void ForgetSettingDamageReport() { g_damageReported = false; }
}  // namespace testing

}  // namespace korvel::core

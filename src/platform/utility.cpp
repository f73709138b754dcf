// Text, number, angle and unit utilities and the guarded folder-tree delete.
#include "platform/utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFullWidthBlank = "\u3000";

// Characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view s)
{
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string RightAlign(const std::string& text, std::size_t width)
{
    const std::size_t n = CharCount(text);
    return n >= width ? text : std::string(width - n, ' ') + text;
}

bool EndsWithNoCase(std::string_view name, std::string_view ending)
{
    if (name.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
                          return lower(a) == lower(b);
                      });
}

// True when `folder` is `other` or one of the folders above it.
bool IsSameOrAncestor(const fs::path& folder, const fs::path& other)
{
    auto f = folder.begin();
    auto o = other.begin();
    for (; f != folder.end(); ++f, ++o) {
        if (f->empty()) {
            continue;  // the empty last element of a path ending in "/"
        }
        if (o == other.end() || *f != *o) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void Refuse(const fs::path& folder, const char* why)
{
    throw KorvelError("このフォルダは削除できません（" + std::string(why) + "）: " + folder.string());
}

void CheckKind(const fs::path& folder, DeletableFolder kind, bool removeFolder)
{
    const std::string name = folder.filename().string();
    switch (kind) {
    case DeletableFolder::Project:
        if (!EndsWithNoCase(name, ".kor")) {
            Refuse(folder, "プロジェクトフォルダではありません");
        }
        break;
    case DeletableFolder::Result:
        if (!EndsWithNoCase(name, ".ana")) {
            Refuse(folder, "結果フォルダではありません");
        }
        break;
    case DeletableFolder::WorkContents:
        if (name != "WK" && name != "AN") {
            Refuse(folder, "作業フォルダではありません");
        }
        if (removeFolder) {
            Refuse(folder, "作業フォルダそのものは削除しません");
        }
        break;
    }
}

// A path made absolute and lexically normal, without a trailing "/".
fs::path Plain(const fs::path& p)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    absolute = absolute.lexically_normal();
    std::string text = absolute.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Refuses a folder reached through a symbolic link anywhere below the
// protected folder that holds it (every part of the path when none does).
void RefuseLinkedParts(const fs::path& folder, const ProtectedFolders& protectedFolders)
{
    const fs::path target = Plain(folder);
    fs::path start;
    for (const fs::path& kept : {protectedFolders.dataRoot, protectedFolders.settingsFolder}) {
        if (kept.empty()) continue;
        const fs::path root = Plain(kept);
        if (IsSameOrAncestor(root, target) && root.string().size() > start.string().size()) start = root;
    }
    fs::path part;
    std::size_t skipped = 0;
    const std::size_t skip = start.empty() ? 1 : static_cast<std::size_t>(std::distance(start.begin(), start.end()));
    for (const fs::path& element : target) {
        part /= element;
        if (++skipped <= skip) continue;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(part, ec))) Refuse(folder, "シンボリックリンクを通っています");
    }
}

bool IsHidden(const fs::path& entry)
{
    const std::string name = entry.filename().string();
    return !name.empty() && name.front() == '.';
}

}  // namespace

bool IsDevEnvironment() { return false; }

std::vector<std::string> SplitWords(std::string_view line, std::string_view delimiter, int maxWords)
{
    std::string rest(line);
    for (std::size_t at = rest.find(kFullWidthBlank); at != std::string::npos; at = rest.find(kFullWidthBlank, at)) {
        rest.replace(at, kFullWidthBlank.size(), " ");
    }
    rest = zentil::TrimBlanks(rest);

    std::vector<std::string> words;
    while (!rest.empty() && static_cast<int>(words.size()) < maxWords) {
        const std::size_t at = delimiter.empty() ? std::string::npos : rest.find(delimiter);
        if (at == std::string::npos) {
            words.push_back(rest);
            rest.clear();
        } else {
            words.push_back(rest.substr(0, at));
            rest = zentil::TrimBlanks(std::string_view(rest).substr(at + delimiter.size()));
        }
    }
    return words;
}

double LineAngle(double ux, double uy, double vx, double vy)
{
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (lu <= 0.000001 || lv <= 0.000001) {
        return 0.0;
    }
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    const double c = ux * vx + uy * vy;  // cosine
    const double s = ux * vy - uy * vx;  // sine
    if (std::fabs(c) <= 0.0001) {
        return s > 0 ? PiTenDigits / 2 : (s < 0 ? -PiTenDigits / 2 : 0.0);
    }
    const double angle = std::atan(s / c);
    return c < 0 ? angle + PiTenDigits : angle;
}

namespace {

// The sign and the value by a mask of digit places, blanks and one point,
// without the blanks, appended to an empty text (a negative value that shows
// as zero loses its sign); false (the text left unspecified) for any other
// mask.
bool PlacesText(double value, std::string_view mask, std::string& t)
{
    return numtext::AppendFormatMaskPlaces(t, value, mask);
}

// The same for any mask: a negative value that shows as zero loses its sign;
// blanks are removed, except from a text with an exponent.
std::string GeneralText(double value, std::string_view mask)
{
    std::string sign = value < 0 ? "-" : "";
    std::string t = zentil::TrimBlanks(numtext::FormatMask(std::fabs(value), mask));
    if (numtext::Val(t) == 0) {
        sign.clear();
    }
    t = sign + t;
    if (t.find('E') != std::string::npos) {
        return t;
    }
    if (const auto at = t.find("- "); at != std::string::npos) {
        t.replace(at, 2, " -");
    }
    return zentil::NoSpc(t);
}

std::string SignedText(double value, std::string_view mask)
{
    if (std::string t; PlacesText(value, mask, t)) return t;
    return GeneralText(value, mask);
}

// The mask with only its first `keep` digit places after the decimal point,
// and without the point when keep is 0. Literals ("\x", quoted texts) and an
// exponent part stay as they are.
std::string MaskWithDecimals(std::string_view mask, std::size_t keep)
{
    std::string fewer;
    bool afterPoint = false;
    std::size_t places = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '\\' && i + 1 < mask.size()) {
            fewer.append(mask.substr(i, 2));
            ++i;
        } else if (c == '"') {
            const std::size_t close = mask.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? mask.size() : close + 1;
            fewer.append(mask.substr(i, end - i));
            i = end - 1;
        } else if ((c == 'E' || c == 'e') && i + 1 < mask.size() && (mask[i + 1] == '+' || mask[i + 1] == '-')) {
            fewer.append(mask.substr(i));
            break;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            if (keep > 0) fewer.push_back(c);
        } else if (afterPoint && (c == '0' || c == '#')) {
            if (places++ < keep) fewer.push_back(c);
        } else {
            fewer.push_back(c);
        }
    }
    return fewer;
}

// A text wider than its field shows the value rounded to fewer decimals: one
// place fewer at a time (a carry may cost another) until it fits; with none
// left it is the value rounded to an integer, wider than the field when even
// that does not fit.
void RoundIntoWidth(std::string& t, std::size_t width, std::string_view mask, double value)
{
    const auto point = t.find('.');
    if (point == std::string::npos) {
        return;
    }
    std::size_t decimals = 0;
    while (point + 1 + decimals < t.size() && t[point + 1 + decimals] >= '0' && t[point + 1 + decimals] <= '9') {
        ++decimals;
    }
    while (true) {
        const std::size_t keep = decimals == 0 ? 0 : decimals - 1;
        t = SignedText(value, MaskWithDecimals(mask, keep));
        if (keep == 0 || CharCount(t) <= width) {
            return;
        }
        decimals = keep;
    }
}

// FormatNumberText for a mask "0.000E+00" between blanks.
bool FormatExponentText(double value, std::string_view mask, std::string& t)
{
    // Below the top of the Double range the text shows a digit other than 0
    // exactly when the value is not 0; near it the text may round beyond the
    // range, which raises as reading it back does.
    if (std::fabs(value) < 1e308) {
        if (!numtext::AppendFormatMaskExponent(t, value, mask)) return false;
    } else {
        t.push_back('-');
        if (!numtext::AppendFormatMaskExponent(t, std::fabs(value), mask)) return false;
        const bool shownAsZero = numtext::Val(std::string_view(t).substr(1)) == 0;
        if (value >= 0 || shownAsZero) t.erase(0, 1);
    }
    if (t.size() < mask.size()) t.insert(0, mask.size() - t.size(), ' ');
    return true;
}

}  // namespace

std::string FormatNumberText(double value, std::string_view mask)
{
    std::string t;
    AppendNumberText(t, value, mask);
    return t;
}

std::string AppliedValueField(double value, std::string_view mask)
{
    const std::string masked = FormatNumberText(value, mask);
    if (numtext::Val(masked) == value) return masked;
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error != std::errc()) throw KorvelError("数値を文字にできません");
    std::string exact(digits, end);
    for (char& c : exact) {
        if (c == 'e') c = 'E';
    }
    if (exact.size() >= mask.size()) return " " + exact;
    return std::string(mask.size() - exact.size(), ' ') + exact;
}

void AppendNumberText(std::string& out, double value, std::string_view mask)
{
    // A mask of digit places, blanks and one point takes only ASCII, one
    // character a place: the usual text that fits goes straight in.
    char buf[numtext::kMaskPlacesCapacity];
    if (const char* end = numtext::FormatMaskPlacesTo(buf, value, mask)) {
        const auto length = static_cast<std::size_t>(end - buf);
        if (length <= mask.size()) {
            out.append(mask.size() - length, ' ');
            out.append(buf, length);
            return;
        }
    }
    std::string t;
    if (!PlacesText(value, mask, t)) {
        t.clear();
        if (FormatExponentText(value, mask, t)) {
            out += t;
            return;
        }
        t = GeneralText(value, mask);
        if (t.find('E') != std::string::npos) {
            out += RightAlign(t, CharCount(mask));
            return;
        }
    }
    const std::size_t width = CharCount(mask);
    if (CharCount(t) > width) {
        RoundIntoWidth(t, width, mask, value);
    }
    if (const std::size_t length = CharCount(t); length < width) {
        out.append(width - length, ' ');
    }
    out += t;
}

namespace {

// A usual field is narrower than this, so that a blank goes before it even
// when it is filled.
constexpr std::size_t kFieldBlanks = 32;

// The usual text of a mask of digit places that fits the mask, appended
// right-aligned in its width; with `separated` a text that fills the width
// gets a blank before it. False, with nothing appended, for any other.
bool AppendUsualPlaces(std::string& out, double value, const NumberMask& mask, bool separated)
{
    if (!mask.TakesUsualPlaces()) return false;
    // The text is written backwards at the end of a run of blanks, so that
    // the field, blanks before it included, goes out in one piece.
    char field[numtext::kPlacesTextRoom + kFieldBlanks];
    char* const end = field + sizeof field;
    std::memset(end - kFieldBlanks, ' ', kFieldBlanks);
    const char* const start = numtext::UsualPlacesTextBefore(end, value, mask.Places());
    if (start == nullptr) return false;
    const auto length = static_cast<std::size_t>(end - start);
    const std::size_t width = mask.Text().size();
    if (length > width) return false;
    const std::size_t taken = separated && length == width && length > 0 ? width + 1 : width;
    out.append(end - taken, taken);
    return true;
}

}  // namespace

NumberMask::NumberMask(std::string_view mask)
    : m_text(mask),
      m_places(numtext::ReadPlacesMask(mask)),
      m_exponent(numtext::ReadExponentMask(mask)),
      m_usualPlaces(m_places.valid && m_text.size() < kFieldBlanks)
{
    if (!m_places.valid) return;
    // From none (a mask ending in its point has no decimal to give up) to
    // one fewer than the mask's.
    for (int keep = 0; keep == 0 || keep < m_places.fracPlaces; ++keep) {
        m_fewerDecimals.push_back(numtext::ReadPlacesMask(MaskWithDecimals(mask, static_cast<std::size_t>(keep))));
    }
}

void AppendNumberText(std::string& out, double value, const NumberMask& mask)
{
    if (AppendUsualPlaces(out, value, mask, false)) return;
    // The other texts, of a mask of digit places or of an exponent mask, that
    // fit; any other goes the long way.
    char buf[numtext::kMaskPlacesCapacity];
    const char* end = nullptr;
    if (mask.Places().valid) {
        end = numtext::FormatMaskPlacesTo(buf, value, mask.Places());
    } else if (mask.Exponent().valid && std::fabs(value) < 1e308) {
        end = numtext::FormatMaskExponentTo(buf, value, mask.Exponent());
    }
    if (end != nullptr) {
        auto length = static_cast<std::size_t>(end - buf);
        const std::size_t width = mask.Text().size();
        // A places text too wide for its mask shows the value with fewer
        // decimals, as RoundIntoWidth rounds it, by the masks read once.
        if (length > width && mask.Places().valid) {
            if (const auto* point = static_cast<const char*>(std::memchr(buf, '.', length)); point != nullptr) {
                auto decimals = static_cast<int>(std::find_if(point + 1, end, [](char c) { return c < '0' || c > '9'; }) -
                                                 (point + 1));
                while (end != nullptr) {
                    const int keep = decimals == 0 ? 0 : decimals - 1;
                    end = numtext::FormatMaskPlacesTo(buf, value, mask.FewerDecimals(keep));
                    if (end == nullptr) break;  // the long way below
                    length = static_cast<std::size_t>(end - buf);
                    if (keep == 0 || length <= width) break;
                    decimals = keep;
                }
            }
        }
        if (end != nullptr) {
            if (length <= width) {
                const std::size_t at = out.size() + width - length;
                out.append(width, ' ');
                std::memcpy(out.data() + at, buf, length);
            } else {
                // Not even the integer part fits (or an exponent text, which
                // is not cut): the text wider than its mask.
                out.append(buf, length);
            }
            return;
        }
    }
    AppendNumberText(out, value, mask.Text());
}

void AppendSeparatedNumberText(std::string& out, double value, const NumberMask& mask)
{
    if (AppendUsualPlaces(out, value, mask, true)) return;
    const std::size_t start = out.size();
    AppendNumberText(out, value, mask);
    if (out.size() > start && out[start] != ' ') out.insert(start, 1, ' ');
}

std::string FormatFixedOrExp(double value)
{
    constexpr std::string_view kFixedMask = "#########0.000000000000";
    constexpr std::string_view kExpMask = "0.000E+00";
    const double magnitude = std::fabs(value);
    std::string s;
    if (magnitude > 0.00000001 && magnitude <= 999999999) {
        s = zentil::TrimBlanks(FormatNumberText(value, kFixedMask)).substr(0, 10);
        if (s.find('.') != std::string::npos) {
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') {
                s.pop_back();
            }
        } else {
            // A negative value with nine integer digits: give up decimals one
            // at a time until the text fits.
            std::string m(kFixedMask);
            while (true) {
                s = FormatNumberText(value, m);
                if (m.back() == '.' && !s.empty() && s.back() != '.') {
                    s += '.';
                }
                while (s.find('.') != std::string::npos && s.back() == '0' && m.size() > 1) {
                    s.pop_back();
                    m.pop_back();
                }
                if (!s.empty() && s.back() == '.') {
                    s.pop_back();
                }
                s = zentil::TrimBlanks(s);
                if (s.size() <= 10) {
                    break;
                }
                if (m.back() == '0') {
                    m.pop_back();
                } else {
                    s = FormatNumberText(value, kExpMask);
                    break;
                }
            }
        }
    } else {
        s = FormatNumberText(value, kExpMask);
    }
    if (numtext::Val(s) == 0) {
        s = "0";
    }
    s = zentil::TrimBlanks(s);
    if (s.size() > 10) {
        // A three-digit exponent with a sign: one mantissa digit less keeps
        // the sign and the exponent.
        s = zentil::TrimBlanks(FormatNumberText(value, "0.00E+00"));
    }
    return RightAlign(s, 10);
}

double MmToTwips(double mm) { return std::floor(mm * 56.7 + 0.5); }

double TwipsToMm(double twips) { return twips / 56.7; }

double MmToPoints(double mm) { return std::floor(mm / (25.4 / 72.0) * 10.0 + 0.5) / 10.0; }

double TwipsToPixels(double twips, double dpi) { return twips * dpi / 1440.0; }

double PixelsToTwips(double pixels, double dpi) { return CheckedDivide(pixels * 1440.0, dpi); }

void DeleteFolderTree(const fs::path& folderArgument, DeletableFolder kind, bool removeFolder,
                      const ProtectedFolders& protectedFolders)
{
    fs::path folder = folderArgument;
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    folder = text;
    CheckKind(folder, kind, removeFolder);
    if (kind == DeletableFolder::Project &&
        (protectedFolders.dataRoot.empty() || protectedFolders.settingsFolder.empty())) {
        throw std::logic_error("DeleteFolderTree: a project folder needs the data root and the settings folder");
    }

    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_symlink(status)) {
        Refuse(folder, "シンボリックリンクです");
    }
    if (ec || !fs::is_directory(status)) {
        return;  // no such folder: nothing to do
    }
    RefuseLinkedParts(folder, protectedFolders);

    const fs::path real = fs::canonical(folder, ec);
    if (ec) {
        return;
    }
    for (const fs::path& kept : {protectedFolders.dataRoot, protectedFolders.settingsFolder}) {
        if (kept.empty()) {
            continue;
        }
        std::error_code keptError;
        const fs::path keptReal = fs::weakly_canonical(fs::absolute(kept), keptError);
        if (keptError || IsSameOrAncestor(real, keptReal)) {
            Refuse(folder, "データフォルダまたは設定フォルダを含みます");
        }
    }

    // The tree breadth first, and the files of each folder in the same order.
    std::vector<fs::path> folders{folder};
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::error_code listError;
        if (!fs::is_directory(fs::symlink_status(folders[i], listError)) || listError) {
            continue;
        }
        for (fs::directory_iterator it(folders[i], listError), end; !listError && it != end;
             it.increment(listError)) {
            const fs::path& entry = it->path();
            if (IsHidden(entry)) {
                continue;
            }
            std::error_code entryError;
            const fs::file_status entryStatus = it->symlink_status(entryError);
            if (entryError) {
                continue;
            }
            if (fs::is_directory(entryStatus)) {
                folders.push_back(entry);
            } else {
                files.push_back(entry);  // files, and links as links
            }
        }
    }

    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        std::error_code existsError;
        if (!fs::exists(fs::symlink_status(*file, existsError))) {
            continue;
        }
        std::error_code removeError;
        fs::remove(*file, removeError);
        if (removeError) {
            throw KorvelError("ファイルを削除できません: " + file->string() + " (" + removeError.message() + ")");
        }
    }

    const std::size_t last = removeFolder ? 0 : 1;
    for (std::size_t i = folders.size(); i-- > last;) {
        std::error_code ignored;
        fs::remove(folders[i], ignored);  // a folder still holding hidden entries stays
    }
}

}  // namespace korvel

// The result viewer's listings: which file a kind shows, reading it as text
// and saving it back at once.
#include "results/viewer_text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/paths.h"
#include "core/result_set.h"
#include "core/settings.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::results {

namespace fs = std::filesystem;

namespace {

ViewerListing ListingOfKind(int kind)
{
    const auto modelFolder = [] { return core::DataRoot + core::ProjectFolder + core::ModelBaseName(); };
    switch (kind) {
    case -1: return {core::WorkFolder + "InputErr.txt", false, false};
    case 1: return {core::WorkFolder + "TmpFile.inp", false, false};
    case 2: return {modelFolder() + ".out", false, false};
    case 3: return {modelFolder() + ".ANA/DSNS", false, true};
    case 4: return {modelFolder() + ".ANA/DSNRC", false, true};
    case 5: return {zentil::TrimBlanks(core::AnalysisWorkFolder + "KUMI"), true, false};
    case 6: return {modelFolder() + ".ANA/DSNW", false, true};
    default: return {};
    }
}

}  // namespace

ViewerListing ViewerListingFor(int kind)
{
    ViewerListing listing = ListingOfKind(kind);
    // The analysis and design listings are shown only while they are the
    // results of the model as it is now; otherwise the window is that of a
    // model never analysed.
    if (kind >= 2 && kind <= 6 && !core::ResultsAreCurrent()) listing.File.clear();
    // A design listing made with table rows other than those the files hold
    // now, or not vouched for by its stamp, is withheld in the same way (the
    // combined member forces of kind 5 are no design listing).
    if ((kind == 3 || kind == 4 || kind == 6) && !listing.File.empty() && !core::ListingTablesCurrent(listing.File))
        listing.File.clear();
    return listing;
}

int StoredViewerKind()
{
    const std::string text = core::GetSettingIni("KOR", "PrnText", "PrintFlag", "");
    try {
        const auto kind = numtext::TryRoundInt16(numtext::Val(text));
        return kind ? *kind : 0;
    } catch (const KorvelError&) {
        return 0;
    }
}

namespace {

// Where the line that starts at `from` ends: its first CR or LF, or the end.
std::size_t LineEndAt(std::string_view text, std::size_t from)
{
    const char* const all = text.data();
    const void* lf = std::memchr(all + from, '\n', text.size() - from);
    const std::size_t nextLf = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - all) : text.size();
    const void* cr = std::memchr(all + from, '\r', nextLf - from);
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - all) : nextLf;
}

// The text with every line (ended by CR LF, LF or CR, or the last one
// without an end) followed by `lineEnd`. A line end of one character takes
// no more room than the one it replaces: the text is rewritten in place.
std::string EndLinesWith(std::string text, std::string_view lineEnd)
{
    const std::size_t size = text.size();
    const auto next = [&](std::size_t end) {
        return end + ((text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? 2 : 1);
    };
    if (lineEnd.size() != 1) {
        std::string out;
        out.reserve(size + size / 16 + lineEnd.size());
        for (std::size_t start = 0; start < size;) {
            const std::size_t end = LineEndAt(text, start);
            out.append(text, start, end - start);
            out.append(lineEnd);
            if (end == size) break;
            start = next(end);
        }
        return out;
    }
    std::size_t kept = 0;
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = LineEndAt(text, start);
        std::memmove(text.data() + kept, text.data() + start, end - start);
        kept += end - start;
        if (end == size) {
            text.resize(kept);
            text += lineEnd;
            return text;
        }
        start = next(end);  // read before the line end is written over
        text[kept++] = lineEnd.front();
    }
    text.resize(kept);
    return text;
}

}  // namespace

std::string LoadViewerText(const std::string& file, std::string_view lineEnd)
{
    std::error_code ec;
    if (file.empty() || !fs::exists(fs::path(file), ec)) return {};
    if (!fs::is_regular_file(fs::path(file), ec)) throw KorvelError("ファイルを読み込めませんでした: " + file);
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw KorvelError("ファイルを読み込めませんでした: " + file);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        throw KorvelError("ファイルを読み込めませんでした: " + file);
    std::string utf8 = textfile::Cp932ToUtf8(bytes);
    bytes = std::string();
    return EndLinesWith(std::move(utf8), lineEnd);
}

std::string ViewerSaveBytes(const std::string& text)
{
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            crlf += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            crlf += "\r\n";
        } else {
            crlf += c;
        }
    }
    if (crlf.size() < 2 || crlf.compare(crlf.size() - 2, 2, "\r\n") != 0) crlf += "\r\n";
    return textfile::Utf8ToCp932(crlf);
}

bool IsEmptyListing(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

bool SaveViewerText(const std::string& file, const std::string& text)
{
    if (file.empty() || IsEmptyListing(text)) return false;
    try {
        textfile::WriteBytesAtomic(fs::path(file), ViewerSaveBytes(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace korvel::results

// The result viewer's listings: which file a kind shows, reading it as text
// and saving it back at once.
#include "results/viewer_text.h"

#include <filesystem>
#include <fstream>
#include <iterator>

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
    // now is withheld in the same way.
    if (kind >= 3 && kind <= 6 && !listing.File.empty() && !core::ListingTablesCurrent(listing.File))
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

std::string LoadViewerText(const std::string& file)
{
    std::error_code ec;
    if (file.empty() || !fs::exists(fs::path(file), ec)) return {};
    if (!fs::is_regular_file(fs::path(file), ec)) throw KorvelError("ファイルを読み込めませんでした: " + file);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw KorvelError("ファイルを読み込めませんでした: " + file);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw KorvelError("ファイルを読み込めませんでした: " + file);
    const std::string utf8 = textfile::Cp932ToUtf8(bytes);
    // Every line (ended by CR LF, LF or CR, or the last one without an end)
    // followed by CR LF.
    std::string text;
    text.reserve(utf8.size() + utf8.size() / 16);
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            text.append(utf8, start, std::string::npos);
            text += "\r\n";
            break;
        }
        text.append(utf8, start, end - start);
        text += "\r\n";
        start = end + ((utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n') ? 2 : 1);
    }
    return text;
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

bool SaveViewerText(const std::string& file, const std::string& text)
{
    if (file.empty()) return false;
    try {
        textfile::WriteBytesAtomic(fs::path(file), ViewerSaveBytes(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace korvel::results

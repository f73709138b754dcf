// The listings the result viewer shows, by print kind, and the reading and
// saving of their text. The text in memory is UTF-8 with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace korvel::results {

// The file a print kind shows and the buttons it offers.
struct ViewerListing {
    std::string File;    // empty: nothing to show
    bool Print = false;  // "印刷" (the combined member-force listing)
    bool Save = false;   // "保存" (the design listings)
};

// -1 input-check messages, 1 the model's work copy, 2 the analysis listing,
// 3 steel, 4 RC, 6 timber design listing (each savable), 5 the combined
// member-force listing (printable); any other kind shows nothing. Kinds 2 to
// 6 name no file (their buttons stay) while the results are not those of the
// model as it is now (core::ResultsAreCurrent).
ViewerListing ViewerListingFor(int kind);

// The print kind stored in the setting "PrintFlag" (KOR, PrnText): the
// integer part of its leading number; 0 when it is missing or not a number.
int StoredViewerKind();

// The text of a listing: every line followed by CR LF, or by the line end
// given (lines read as ended by CR LF, LF or CR). A missing file gives an
// empty text. A file that cannot be read or is not Shift-JIS text raises
// KorvelError.
std::string LoadViewerText(const std::string& file, std::string_view lineEnd = "\r\n");

// The bytes a save writes: the text in CP932 with every line end made CR LF
// and one CR LF added only when the text does not already end with one.
// A character CP932 cannot hold raises KorvelError.
std::string ViewerSaveBytes(const std::string& text);

// True when the text holds nothing but blanks and line ends: no listing.
bool IsEmptyListing(std::string_view text);

// Replaces the file with the text at once (a failure leaves the old file as it
// was). False when the file could not be written, and for an empty listing,
// which is never written.
bool SaveViewerText(const std::string& file, const std::string& text);

inline constexpr const char* ViewerSavedText = "保存しました";
inline constexpr const char* ViewerSaveFailedMessage = "ファイルを書き込めませんでした";
inline constexpr const char* ViewerEmptyListingMessage = "結果が空のため、保存しませんでした";
// What the window says where a design listing has not been made for the model.
inline constexpr const char* NoDesignListingText =
    "断面算定の結果がありません。断面算定を実行すると、ここに結果が表示されます。";

}  // namespace korvel::results

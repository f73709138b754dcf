// Text, number, angle and unit utilities shared all over the program and the
// guarded folder-tree delete.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math_constants.h"
#include "platform/numtext.h"

namespace korvel {

// Whether the program runs inside a development environment; on this
// platform never.
bool IsDevEnvironment();

// The words of a line: full-width blanks become blanks and the line is
// trimmed; then each word is the text before the next delimiter (blanks before
// the delimiter kept) and the rest after it is trimmed again. Two adjacent
// delimiters give an empty word; a delimiter at the end gives no further
// word. At most maxWords words are taken. An empty delimiter splits nothing:
// the trimmed line is the one word.
std::vector<std::string> SplitWords(std::string_view line, std::string_view delimiter, int maxWords);

// The angle in radians from vector u to vector v, between -π/2 and 3π/2 with π
// taken to ten digits (PiTenDigits); 0 when either vector is not longer than
// 0.000001.
double LineAngle(double ux, double uy, double vx, double vy);

// A number by a "#"/"0" mask, right-aligned in the width of the mask (its
// characters, blanks included); a negative value that rounds to zero loses
// its sign. A text too wide shows the value rounded to as many decimals as fit
// (half away from zero on its 15-digit text, as the mask rounds; a carry into
// a new digit costs a further decimal) and, when not even the integer part
// fits, the value rounded to an integer, wider than the mask.
std::string FormatNumberText(double value, std::string_view mask);
// The same appended to a text.
void AppendNumberText(std::string& out, double value, std::string_view mask);

// A mask read once for the many numbers of a column.
class NumberMask {
public:
    explicit NumberMask(std::string_view mask);
    std::string_view Text() const { return m_text; }
    const numtext::PlacesMask& Places() const { return m_places; }
    const numtext::ExponentMask& Exponent() const { return m_exponent; }
    // A mask of digit places narrow enough for the short way of its usual
    // values.
    bool TakesUsualPlaces() const { return m_usualPlaces; }
    // A mask of digit places with only its first `keep` decimal places (and
    // without the point for none), for a text too wide for the mask; keep is
    // below the mask's decimal places.
    const numtext::PlacesMask& FewerDecimals(int keep) const { return m_fewerDecimals[static_cast<std::size_t>(keep)]; }

private:
    std::string m_text;
    numtext::PlacesMask m_places;
    numtext::ExponentMask m_exponent;
    bool m_usualPlaces = false;
    std::vector<numtext::PlacesMask> m_fewerDecimals;
};
// AppendNumberText with the mask's text, the same text.
void AppendNumberText(std::string& out, double value, const NumberMask& mask);
// The same with at least one blank before the number: a text that fills the
// mask's width (or runs past it) gets one put before it, so that it never
// runs into the field before. Values that fit keep their columns.
void AppendSeparatedNumberText(std::string& out, double value, const NumberMask& mask);

// A value the program applies as typed (a forced displacement, the angle of
// an inclined roller) in a column of the form `mask`: as the mask formats it
// where that text reads back as the value itself, else the shortest text that
// does ("0.0125", "1.2345678901234567", "2.5E-07"), right-aligned in the
// column's width and with a blank before it where it fills the column, so
// that no listed value stands for another.
std::string AppliedValueField(double value, std::string_view mask);

// A number in at most 10 characters, right-aligned in 10: fixed point without
// trailing decimal zeros where it fits, else "0.000E+00".
std::string FormatFixedOrExp(double value);

// Units: 56.7 twips per millimetre, 1440 twips per inch, one point 25.4/72 mm.
double MmToTwips(double mm);          // rounded down after adding 0.5
double TwipsToMm(double twips);
double MmToPoints(double mm);         // the font size of that height, to 0.1 pt
double TwipsToPixels(double twips, double dpi);
double PixelsToTwips(double pixels, double dpi);

// The kinds of folder tree the program may delete.
enum class DeletableFolder {
    Project,       // a project folder "*.kor" (any case)
    Result,        // a model's result folder "*.ana" (any case)
    WorkContents,  // the contents of the work folders "WK" and "AN"
};

// Folders that are never deleted, nor any folder that holds them.
struct ProtectedFolders {
    std::filesystem::path dataRoot;
    std::filesystem::path settingsFolder;
};

// Deletes the files and sub-folders of a folder tree, and the folder itself
// when removeFolder is true. Nothing happens when the folder does not exist.
// The folder must be a real directory of the given kind and neither a
// protected folder nor one that holds one (both protected folders must be
// given for a project folder); otherwise KorvelError is raised and nothing is
// deleted. A folder reached through a symbolic link in any part of its path
// below the protected folder that holds it (any part at all when neither
// holds it) is refused the same way. Symbolic links are removed as links, never followed; hidden entries
// (names starting with ".") stay, and so do the folders that hold them. A file
// that cannot be deleted raises KorvelError (the files deleted before it stay
// deleted); a folder that cannot be removed is left.
void DeleteFolderTree(const std::filesystem::path& folder, DeletableFolder kind, bool removeFolder,
                      const ProtectedFolders& protectedFolders);

}  // namespace korvel

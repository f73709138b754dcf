// The section picker's list and the section-reference request of the design
// condition dialogs, as plain functions: the rows of one steel table with
// their three names (shown, matched against the caller's text, returned),
// and the request built from the dimension boxes and the split of the picked
// name back into the five boxes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::steel {

// One data row of the picker.
struct SectionPickRow {
    std::string Shown;      // "H-300x150x6.5x9.0": dimensions by their masks
    std::string Match;      // "H-300x150x6.5x9": normalised, BOX larger side first
    std::string Returned;   // the match name and the table's added dimensions
    std::string Area;       // "#####0.0", trimmed
    std::string Ix;
    std::string Iy;
};

// What the picker lists for a caller's text (type word, "-", dimensions).
struct SectionPickList {
    std::string Caption;                 // "Ｈ形鋼" … "山形鋼"; empty for an unknown type
    std::vector<SectionPickRow> Rows;    // data rows in file order
    int InitialRow = 0;                  // 1-based row whose match name equals the text; 0 none
};

// The picker's list from the lines of the table file of the caller's type
// word. Fields missing at the end of the file read as empty (0). An unknown
// type word, a text without "-" or fewer than three lines give no rows.
SectionPickList SectionPickRows(std::string_view selected, const std::vector<std::string>& lines);

// The same, reading "鋼材TABLE/<type>.CSV" under the settings folder; a
// missing or unreadable file gives no rows.
SectionPickList ReadSectionPickList(std::string_view selected, const std::string& settingsFolder);

// The name "OK" returns for a current grid row (1-based); empty when the
// list has no such row.
std::string PickedSectionName(const SectionPickList& list, int row);

// --- The section-reference request of the column and beam dialogs ---------

// Piece slots 1 to 5 (index 0 to 4).
using SectionSlots = std::array<std::string, 5>;

// The table prefix of a column section type list position ("H-", "PIPE-",
// "BOX-", "MIZO-", "YAMA-"); empty below 0 or past the list.
std::string SectionTablePrefix(int position);

// Slots 1 to 4 from the texts of boxes 1 to 4 as normalised numbers (6.50 ->
// 6.5, "" -> 0, "12mm" -> 12); slot 5 empty.
SectionSlots SectionSlotsFromBoxes(const std::array<std::string, 4>& boxes);
// All five slots from boxes 1 to 5 the same way (the beam dialog, where a
// slot the answer does not reach keeps its box's value).
SectionSlots SectionSlotsFromAllBoxes(const std::array<std::string, 5>& boxes);

// The text handed to the picker: the prefix and the slots the prefix names
// joined by "x" ("H-300x150x6.5x0"); empty for no section type.
std::string SectionRequest(int position, const SectionSlots& pieces);

// Splits the picker's answer into the slots: the text after the first "-"
// with one "x" appended is cut at each "x" into at most five trimmed pieces,
// which overwrite the slots from slot 1 on. `answer` keeps what is left over
// (empty for at most five pieces, else the sixth piece on with its "x").
void SplitSectionAnswer(std::string& answer, SectionSlots& pieces);

// What a channel's answer does to box 5: the column dialog writes the
// channel's fifth dimension there, the beam dialog keeps the box's text.
enum class ChannelFifthBox { Written, Kept };

// Writes boxes 1 to 5 of the shown row from the slots as the section type
// says: all five for H, channel and angle (a channel's box 5 as `fifth`
// says); boxes 3 and 4 from slots 1 and 2 for a pipe; boxes 1 to 3, slot 3
// again in box 4 and an empty box 5 for a box section. Boxes a type does not
// write keep their text.
void WriteSectionBoxes(int position, const SectionSlots& slots, std::array<std::string, 5>& boxes,
                       ChannelFifthBox fifth = ChannelFifthBox::Written);

}  // namespace korvel::steel

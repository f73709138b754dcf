// The section-definition dialog's rules without a window: the incoming SECT
// row and its row key, the picker rows read from the steel and timber tables,
// the species list, the texts the boxes start with, and the fields OK returns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel::ui {

// SectionFields 1..11 (entry 0 unused): section number, TYPE, P1..P4, φ, E,
// G, timber section name, species name.
using SectionFieldTexts = std::array<std::string, 12>;

// The incoming row text split at commas, each field trimmed; P1..P4 (fields 3
// to 6) in general form (a blank P becomes "0"). Fields past the eleventh are
// dropped.
SectionFieldTexts IncomingSectionFields(const std::string& text);

// The TYPE of field 2 rounded half to even; anything outside 0..12 counts as 0.
int IncomingSectionType(const SectionFieldTexts& fields);

// The row key of the incoming section ("" for types without a table). For box
// sections P1 and P2 are first exchanged in `fields` when P2 is the larger.
std::string IncomingRowKey(SectionFieldTexts& fields, int type);

// One steel picker: its Grid1 element, kind text, file (below the settings
// folder), items per record, dimensions in the name with their masks, and
// the area item (Ix and Iy follow it).
struct SteelPicker {
    int element;
    const char* kind;
    const char* file;
    int items;
    int dimensions;
    std::array<const char*, 4> masks;
    int areaItem;
};

// In loading order: elements 0 (H), 1 (BOX), 2 (PIPE), 3 (MIZO), 5 (YAMA).
inline constexpr SteelPicker SteelPickers[5] = {
    {0, "H", "鋼材TABLE/H.CSV", 12, 4, {"###0", "###0", "##0.0", "##0.0"}, 6},
    {1, "BOX", "鋼材TABLE/BOX.CSV", 10, 3, {"###0", "###0", "##0.0", ""}, 4},
    {2, "PIPE", "鋼材TABLE/PIPE.CSV", 6, 2, {"##0.0", "##0.0", "", ""}, 3},
    {3, "MIZO", "鋼材TABLE/MIZO.CSV", 14, 4, {"###0", "###0", "##0.0", "##0.0"}, 7},
    {5, "YAMA", "鋼材TABLE/YAMA.CSV", 19, 4, {"###0", "###0", "##0.0", "##0.0"}, 6},
};
inline constexpr const char* TimberPickerFile = "木材TABLE/断面.CSV";
inline constexpr const char* SpeciesFile = "木材TABLE/材種.CSV";

// The Grid1 element that shows a TYPE's table (-1 for types 0 and 1).
int PickerElementOfType(int type);

// A picker grid's contents: headings (row 0), data rows 1..n (cells from
// column 0) and the selected data row (from 1). An empty table has one empty
// row, selected.
struct PickerTable {
    std::vector<std::string> headings;
    std::vector<std::string> widthTemplates;
    std::vector<int> alignments;  // 7 right, 1 left, 4 centre
    std::vector<std::vector<std::string>> rows;
    int selected = 1;
};

// The rows of a steel table's lines (three heading lines, then records as the
// table reader reads them, up to a record whose first item reads 0); the last
// row whose key equals `key` is selected.
PickerTable ReadSteelPicker(const SteelPicker& picker, const std::vector<std::string>& lines,
                            const std::string& key);

// The rows of the timber section table's lines: the sections the section
// table loads from them (a record with an empty name or with values the table
// cannot keep is left out, and the rows after it are read); the first row named `sectionName` is selected or, when that is empty,
// the first whose key ("木-" thickness "x" width) equals `key`.
PickerTable ReadTimberPicker(const std::vector<std::string>& lines, const std::string& sectionName,
                             const std::string& key);

// The species list: entry 0 empty (item data 0), then one entry per grade the
// grade table loads (a record with an empty name is left out), its item data E rounded half to even; the
// first entry named `speciesName` is selected (0 when none).
struct SpeciesList {
    std::vector<std::string> names;
    std::vector<std::int32_t> itemData;
    int selected = 0;
};
SpeciesList ReadSpeciesList(const std::vector<std::string>& lines, const std::string& speciesName);

// A text right-aligned in 10 characters: blanks put in front up to 10; a
// longer text stays whole.
std::string RightAligned10(const std::string& text);

// The E a species puts into the E box: its whole-number E (N/mm²) in SI
// units, E / (10 × unit factor) (t/cm²) in engineering units, short form.
std::string SpeciesEText(std::int32_t itemData, std::int16_t inputUnits, double unitFactor);

// The boxes as loading fills them: Text1 (section number, φ, E, G), Text2 (A,
// I, As) and Text3 (B, D, κ, As). φ of 0 or less becomes "1.0" in `fields`.
struct DialogBoxTexts {
    std::array<std::string, 4> text1;
    std::array<std::string, 3> text2;
    std::array<std::string, 4> text3;
};
DialogBoxTexts StartBoxTexts(SectionFieldTexts& fields, int type);

// The first n dimensions of a shape name or size text: the part after the
// first "-" (the whole text when it has none) split at "x", each trimmed; a
// name with fewer values gives empty texts for the rest.
std::vector<std::string> ShapeDimensions(const std::string& name, int n);

// What OK reads from the dialog.
struct DialogEntries {
    int type = 0;
    DialogBoxTexts boxes;
    std::string pickedName;  // column 1 of the type's grid at its current row
    std::string sizeText;    // column 2 of the timber grid at its current row
    std::string species;     // the chosen species entry ("" for entry 0)
    // The timber card the dialog was opened on (fields as they came), empty
    // when it came with another type: a timber card keeps the shape factor κ
    // the user typed, and the shear area As where the section stays the same.
    std::optional<SectionFieldTexts> incomingTimber;
};
SectionFieldTexts OkSectionFields(const DialogEntries& entries);

// Fields 1..11, each followed by ",".
std::string SectionFieldsText(const SectionFieldTexts& fields);

}  // namespace korvel::ui

// The DXF writer: turns one page's drawing scratch file into an ASCII DXF
// drawing (release 12) in the page's twips, Y turned upwards.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textfile.h"

namespace korvel::dxf {

struct DxfLineTypeRec {
    std::string Name;
    std::string Description;
    std::int16_t ElementCount = 0;
    double PatternLength = 0;
    std::array<double, 21> Elements{};  // 1 to ElementCount used; a dash > 0, a gap < 0
};

// One scratch record as the writer reads it. Numbers are read by the
// leading-number rule (a field that is not a number reads as 0); a text is
// everything between its y field and the record's trailing numbers, so a text
// holding "," arrives whole.
struct ScratchRecord {
    std::string kind;   // first field in upper case: "LINE", "CIRCLE", "TEXT", "TEXTR", ...
    std::string layer;  // trimmed
    std::string text;   // TEXT and TEXTR only
    // LINE: x1 y1 x2 y2 colour; CIRCLE: x y r colour;
    // TEXT: x y height width colour; TEXTR: x y height width angle colour.
    std::vector<double> numbers;
};

ScratchRecord ReadScratchRecord(std::string_view line);

// Splits a Windows RGB colour (red in the lowest byte) and gives its
// AutoCAD colour index 1 to 7, by which components are zero.
void ColourToAci(std::int32_t colour, int& r, int& g, int& b, int& aci);

// A number as a DXF value: up to 15 significant digits, no blanks.
std::string DxfNumber(double v);

// The DXF being built: the group-code buffer and the module values.
class DxfBuilder {
public:
    std::vector<std::string> DxfGroupCodes;   // index 0 unused
    std::vector<std::string> DxfGroupValues;  // index 0 unused
    std::int32_t DxfGroupCount = 0;
    double DxfTopY = 0;
    std::array<DxfLineTypeRec, 6> DxfLineTypes{};  // 1 to 5 used
    // When set, each group goes straight out to this file (its code line,
    // then its value line) instead of into the buffer, so that a drawing of
    // hundreds of thousands of groups is never held whole.
    textfile::FileStream* Sink = nullptr;

    DxfBuilder();

    // Appends one group; the code is right-aligned in three characters.
    void AddDxfGroup(std::string_view code, std::string_view value);
    void SetupDxfLineTypes();
    bool WriteDxfHeader(double xmin, double xmax, double ymin, double ymax);
    bool WriteDxfTables(int layerCount, const std::vector<std::string>& layers);
    bool WriteDxfEntities(const std::vector<ScratchRecord>& records);
    bool WriteDxfLine(const std::string& layer, double x1, double y1, double x2, double y2, std::int32_t colour);
    bool WriteDxfText(const std::string& layer, double x, double y, const std::string& text, double height,
                      double width, double angle, std::int32_t colour);

    // Room for `groups` more groups.
    void Reserve(std::size_t groups);

    // The file's lines: each group's code line then its value line.
    std::vector<std::string> Lines() const;
    // The same lines, moved out of the builder, which is left empty.
    std::vector<std::string> TakeLines();
};

// The extents of the records (before the margin) and the layers in the order
// of their first record.
struct ScratchExtents {
    double xmin = 1E10, xmax = -1E10, ymin = 1E10, ymax = -1E10;
    std::vector<std::string> layers;
};
ScratchExtents MeasureScratch(const std::vector<ScratchRecord>& records);

// The whole DXF of the records, as lines (UTF-8; the file holds them in CP932).
std::vector<std::string> BuildDxf(const std::vector<ScratchRecord>& records);

// Converts one scratch file (CP932) into one DXF file (CP932, CR LF), written
// to a temporary file and renamed over the target, then deletes the scratch
// file. Raises KorvelError for a missing scratch file, a DXF file that cannot
// be written or more than 100 layers; the scratch file is kept then.
void WriteDxfFile(const std::filesystem::path& scratchPath, const std::filesystem::path& dxfPath);

}  // namespace korvel::dxf

// The DXF writer: the group-code buffer, the HEADER, TABLES and ENTITIES
// sections, and the reading of the drawing scratch records.
#include "output/dxf/DXFWrite.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/error.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::dxf {

namespace {

// Turns comma-separated scratch records into a DXF drawing made of code and value pairs.
// ReadScratchRecord parses a line into a kind, a layer, a text and numbers; MeasureScratch takes
// the extents and layer names from the records; BuildDxfInto then runs the DxfBuilder through
// header, tables and entities in that order. Each pair passes through AddDxfGroup, which either
// buffers it or hands it to Sink, so BuildDxf and WriteDxfFile share one path. DxfTopY has to be
// set before entities are written, since their y values are flipped about it.
constexpr std::size_t kMaxLayers = 100;

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string WithoutBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// A count right-aligned in six characters, as the table headers hold it.
std::string Count6(long n)
{
    // 5 becomes "     5"; a number of six or more characters is returned whole, not cut.
    std::string t = numtext::NormalisedText(static_cast<double>(n));
    return t.size() >= 6 ? t : std::string(6 - t.size(), ' ') + t;
}

// Goes through 64 bits so that an unsigned colour value folds into the signed range: 4294967295
// gives -1. Fractions are dropped, and NaN, infinities and values too large for 64 bits give 0
// instead of an undefined cast.
std::int32_t ColourOf(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 9.2e18) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(v)));
}

double At(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }

}  // namespace

std::string DxfNumber(double v) { return numtext::ShortForm(v); }

ScratchRecord ReadScratchRecord(std::string_view line)
{
    // The raw pieces between the commas; a number or the layer is read from
    // its piece after the separator's blanks.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.emplace_back(line.substr(start));
            break;
        }
        pieces.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    ScratchRecord rec;
    rec.kind = UpperAscii(zentil::TrimBlanks(pieces[0]));
    if (pieces.size() > 1) rec.layer = zentil::TrimBlanks(pieces[1]);

    // How many numbers follow the text: height, width and colour for TEXT, with the angle before
    // the colour for TEXTR. They are counted from the end of the line because the text may hold
    // commas itself.
    std::size_t trailing = 0;
    if (rec.kind == "TEXT") trailing = 3;
    else if (rec.kind == "TEXTR") trailing = 4;

    auto num = [&](std::size_t i) { return i < pieces.size() ? numtext::Val(pieces[i]) : 0.0; };
    if (trailing == 0) {
        for (std::size_t i = 2; i < pieces.size(); ++i) rec.numbers.push_back(num(i));
        return rec;
    }
    rec.numbers = {num(2), num(3)};
    std::size_t firstTrailing = 5;
    // For "TEXT,L,10,20, a,b,3,8,0" there are 9 pieces, so the trailing numbers start at piece 6,
    // pieces 4 and 5 are joined back to " a,b", and numbers becomes 10, 20, 3, 8, 0. With too few
    // pieces the text is piece 4 alone and numbers absent from the line are read as 0.
    if (pieces.size() >= 5 + trailing) {
        firstTrailing = pieces.size() - trailing;
        std::string text;
        for (std::size_t i = 4; i < firstTrailing; ++i) {
            if (i > 4) text += ',';
            text += pieces[i];
        }
        rec.text = std::move(text);
    } else if (pieces.size() > 4) {
        rec.text = pieces[4];
    }
    // The record writes ", " before the text: that one blank is the separator's.
    if (!rec.text.empty() && rec.text[0] == ' ') rec.text.erase(0, 1);
    for (std::size_t k = 0; k < trailing; ++k) rec.numbers.push_back(num(firstTrailing + k));
    return rec;
}

// Red is the low byte and blue the third. Only which channels are above 0 counts, not how strong
// they are: 0x000080 gives 1 like 0x0000FF, 0x00FFFF gives 2, while black, white and greys give 7.
void ColourToAci(std::int32_t colour, int& r, int& g, int& b, int& aci)
{
    const auto c = static_cast<std::uint32_t>(colour);
    r = static_cast<int>(c & 0xFFu);
    g = static_cast<int>((c >> 8) & 0xFFu);
    b = static_cast<int>((c >> 16) & 0xFFu);
    if (r > 0 && g == 0 && b == 0) aci = 1;
    else if (r == 0 && g > 0 && b == 0) aci = 3;
    else if (r == 0 && g == 0 && b > 0) aci = 5;
    else if (r > 0 && g > 0 && b == 0) aci = 2;
    else if (r > 0 && g == 0 && b > 0) aci = 6;
    else if (r == 0 && g > 0 && b > 0) aci = 4;
    else aci = 7;
}

// Entry 0 of both buffers is a placeholder, so group n sits at index n and the loops of Lines and
// TakeLines run from 1 to DxfGroupCount.
DxfBuilder::DxfBuilder() : DxfGroupCodes(1), DxfGroupValues(1) {}

void DxfBuilder::AddDxfGroup(std::string_view code, std::string_view value)
{
    // The code without its blanks, right-aligned in three characters (its
    // last three when longer).
    std::string c(3, ' ');
    // Filled from the right: "0" becomes "  0", and "1071" keeps "071".
    std::size_t at = 3;
    for (std::size_t i = code.size(); i > 0 && at > 0; --i)
        if (code[i - 1] != ' ') c[--at] = code[i - 1];
    ++DxfGroupCount;
    // With a Sink the group goes straight out and is not buffered, though it is still counted;
    // Lines and TakeLines therefore need a builder without one.
    if (Sink != nullptr) {
        Sink->Line(c);
        Sink->Line(value);
        return;
    }
    DxfGroupCodes.push_back(std::move(c));
    DxfGroupValues.emplace_back(value);
}

void DxfBuilder::Reserve(std::size_t groups)
{
    DxfGroupCodes.reserve(DxfGroupCodes.size() + groups);
    DxfGroupValues.reserve(DxfGroupValues.size() + groups);
}

// Fills entries 1 to 5, which WriteDxfTables reads, so this has to run first. Positive elements
// are dashes and negative ones gaps, and the length is the sum of their sizes: 2.0 + 0.1 + 0.1 +
// 0.1 = 2.3 for CENTER2.
void DxfBuilder::SetupDxfLineTypes()
{
    auto set = [&](int i, const char* name, const char* description, double length, std::vector<double> elements) {
        DxfLineTypeRec& t = DxfLineTypes[static_cast<std::size_t>(i)];
        t = DxfLineTypeRec{};
        t.Name = name;
        t.Description = description;
        t.PatternLength = length;
        t.ElementCount = static_cast<std::int16_t>(elements.size());
        for (std::size_t k = 0; k < elements.size(); ++k) t.Elements[k + 1] = elements[k];
    };
    set(1, "CONTINUOUS", "実線", 0, {});
    set(2, "HIDDEN", "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 0.375, {0.25, -0.125});
    set(3, "CENTER", "____ _ ____", 2.0, {1.25, -0.25, 0.25, -0.25});
    set(4, "CENTER2", "________ _ ________ _ ________ _ ________", 2.3, {2.0, -0.1, 0.1, -0.1});
    set(5, "PHANTOM2", "________ _ _ ________ _ _ ________ _ _ ________", 2.5, {2.0, -0.1, 0.1, -0.1, 0.1, -0.1});
}

// The y range is given as 0 to ymax - ymin because the entities are flipped about DxfTopY = ymax:
// with ymin -10 and ymax 110, a page y of 110 lands on 0 and -10 on 120. The x range is passed on
// unchanged.
bool DxfBuilder::WriteDxfHeader(double xmin, double xmax, double ymin, double ymax)
{
    AddDxfGroup("0", "SECTION");
    AddDxfGroup("2", "HEADER");
    AddDxfGroup("9", "$ACADVER");
    AddDxfGroup("1", "AC1009");
    // The texts are Shift-JIS bytes: a reader decodes them by this code page.
    AddDxfGroup("9", "$DWGCODEPAGE");
    AddDxfGroup("3", "ANSI_932");
    AddDxfGroup("9", "$EXTMIN");
    AddDxfGroup("10", DxfNumber(xmin));
    AddDxfGroup("20", DxfNumber(0));
    AddDxfGroup("30", "0");
    AddDxfGroup("9", "$EXTMAX");
    AddDxfGroup("10", DxfNumber(xmax));
    AddDxfGroup("20", DxfNumber(ymax - ymin));
    AddDxfGroup("30", "0");
    AddDxfGroup("9", "$LIMMIN");
    AddDxfGroup("10", DxfNumber(xmin));
    AddDxfGroup("20", DxfNumber(0));
    AddDxfGroup("9", "$LIMMAX");
    AddDxfGroup("10", DxfNumber(xmax));
    AddDxfGroup("20", DxfNumber(ymax - ymin));
    AddDxfGroup("9", "$MENU");
    AddDxfGroup("1", "acad");
    AddDxfGroup("0", "ENDSEC");
    return true;
}

bool DxfBuilder::WriteDxfTables(int layerCount, const std::vector<std::string>& layers)
{
    AddDxfGroup("0", "SECTION");
    AddDxfGroup("2", "TABLES");

    std::vector<const DxfLineTypeRec*> types;
    for (int i = 1; i <= 5; ++i) {
        const DxfLineTypeRec& t = DxfLineTypes[static_cast<std::size_t>(i)];
        const std::string n = UpperAscii(t.Name);
        // BYLAYER and BYBLOCK are names DXF reserves for inherited line types, not table entries.
        // Filtering first keeps the count in group 70 equal to the entries written.
        if (n != "BYLAYER" && n != "BYBLOCK") types.push_back(&t);
    }
    AddDxfGroup("0", "TABLE");
    AddDxfGroup("2", "LTYPE");
    AddDxfGroup("70", Count6(static_cast<long>(types.size())));
    for (const DxfLineTypeRec* t : types) {
        AddDxfGroup("0", "LTYPE");
        AddDxfGroup("2", WithoutBlanks(UpperAscii(t->Name)));
        AddDxfGroup("70", "     0");
        AddDxfGroup("3", WithoutBlanks(UpperAscii(t->Description)));
        AddDxfGroup("72", "    65");
        AddDxfGroup("73", Count6(t->ElementCount));
        AddDxfGroup("40", DxfNumber(t->PatternLength));
        for (int k = 1; k <= t->ElementCount; ++k) AddDxfGroup("49", DxfNumber(t->Elements[static_cast<std::size_t>(k)]));
    }
    AddDxfGroup("0", "ENDTAB");

    AddDxfGroup("0", "TABLE");
    AddDxfGroup("2", "LAYER");
    AddDxfGroup("70", Count6(layerCount));
    // The loop also stops at the end of layers, but group 70 states layerCount, so the caller has
    // to pass the matching size, as BuildDxfInto does.
    for (int i = 0; i < layerCount && i < static_cast<int>(layers.size()); ++i) {
        AddDxfGroup("0", "LAYER");
        AddDxfGroup("2", WithoutBlanks(layers[static_cast<std::size_t>(i)]));
        AddDxfGroup("70", "     0");
        AddDxfGroup("62", Count6(7));
        AddDxfGroup("6", "CONTINUOUS");
    }
    AddDxfGroup("0", "ENDTAB");

    AddDxfGroup("0", "TABLE");
    AddDxfGroup("2", "STYLE");
    AddDxfGroup("70", Count6(3));
    struct Style { const char* name; const char* height; const char* last; const char* font; const char* bigfont; };
    // WriteDxfText refers to STYLE2 by name, so that row has to stay in step with it.
    const Style styles[] = {{"STANDARD", "0.0", "2.5", "TXT", ""},
                            {"STYLE1", "300", "300", "TXT", "BIGFONT"},
                            {"STYLE2", "300", "300", "Arial", "ＭＳ Ｐゴシック"}};
    for (const Style& s : styles) {
        AddDxfGroup("0", "STYLE");
        AddDxfGroup("2", s.name);
        AddDxfGroup("70", "     0");
        AddDxfGroup("40", s.height);
        AddDxfGroup("41", "1.0");
        AddDxfGroup("50", "0.0");
        AddDxfGroup("71", "     0");
        AddDxfGroup("42", s.last);
        AddDxfGroup("3", s.font);
        AddDxfGroup("4", s.bigfont);
    }
    AddDxfGroup("0", "ENDTAB");
    AddDxfGroup("0", "ENDSEC");
    return true;
}

bool DxfBuilder::WriteDxfEntities(const std::vector<ScratchRecord>& records)
{
    AddDxfGroup("0", "SECTION");
    AddDxfGroup("2", "ENTITIES");
    for (const ScratchRecord& r : records) {
        const auto& n = r.numbers;
        if (r.kind == "LINE") {
            WriteDxfLine(r.layer, At(n, 0), At(n, 1), At(n, 2), At(n, 3), ColourOf(At(n, 4)));
        } else if (r.kind == "TEXT") {
            // A TEXT record has no angle, so its colour is number 4; in TEXTR number 4 is the
            // angle and the colour moves to 5.
            WriteDxfText(r.layer, At(n, 0), At(n, 1), r.text, At(n, 2), At(n, 3), 0, ColourOf(At(n, 4)));
        } else if (r.kind == "TEXTR") {
            WriteDxfText(r.layer, At(n, 0), At(n, 1), r.text, At(n, 2), At(n, 3), At(n, 4), ColourOf(At(n, 5)));
        }
        // A CIRCLE record carries no arc angles: it widens the extents only.
    }
    AddDxfGroup("0", "ENDSEC");
    return true;
}

bool DxfBuilder::WriteDxfLine(const std::string& layer, double x1, double y1, double x2, double y2, std::int32_t colour)
{
    int r = 0, g = 0, b = 0, aci = 7;
    ColourToAci(colour, r, g, b, aci);
    AddDxfGroup("0", "LINE");
    AddDxfGroup("8", layer);
    AddDxfGroup("62", DxfNumber(aci));
    AddDxfGroup("10", DxfNumber(x1));
    AddDxfGroup("20", DxfNumber(DxfTopY - y1));
    AddDxfGroup("30", "0");
    AddDxfGroup("11", DxfNumber(x2));
    AddDxfGroup("21", DxfNumber(DxfTopY - y2));
    AddDxfGroup("31", "0");
    return true;
}

bool DxfBuilder::WriteDxfText(const std::string& layer, double x, double y, const std::string& text, double height,
                              double width, double angle, std::int32_t colour)
{
    int r = 0, g = 0, b = 0, aci = 7;
    ColourToAci(colour, r, g, b, aci);
    // P is the text's top-left corner; Q, where the text's top-right corner
    // lies, makes the DXF text end where the page text ended.
    const double px = x;
    const double py = DxfTopY - y;
    double qx = px + width;
    double qy = py;
    if (angle != 0) {
        const double a = angle * PiOfDxfTexts / 180;
        // DXF y grows upwards, so adding the sine turns counter-clockwise: a width of 20 at 90
        // degrees puts Q 20 above P.
        qx = px + width * std::cos(a);
        qy = py + width * std::sin(a);
    }
    AddDxfGroup("0", "TEXT");
    AddDxfGroup("8", layer);
    AddDxfGroup("62", DxfNumber(aci));
    AddDxfGroup("10", DxfNumber(px));
    AddDxfGroup("20", DxfNumber(py));
    AddDxfGroup("30", "0");
    AddDxfGroup("40", DxfNumber(height));
    AddDxfGroup("1", text);
    if (angle != 0) AddDxfGroup("50", DxfNumber(angle));
    AddDxfGroup("7", "STYLE2");
    // 72 = 2 and 73 = 3 mean right and top alignment, which makes readers place the text by Q in
    // groups 11 and 21 rather than by P. Changing one without the others would shift the text.
    AddDxfGroup("72", "2");
    AddDxfGroup("11", DxfNumber(qx));
    AddDxfGroup("21", DxfNumber(qy));
    AddDxfGroup("31", "0");
    AddDxfGroup("73", "3");
    return true;
}

std::vector<std::string> DxfBuilder::TakeLines()
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(DxfGroupCount) * 2);
    for (std::int32_t i = 1; i <= DxfGroupCount; ++i) {
        lines.push_back(std::move(DxfGroupCodes[static_cast<std::size_t>(i)]));
        lines.push_back(std::move(DxfGroupValues[static_cast<std::size_t>(i)]));
    }
    // Back to the constructor's state, placeholder included, so the builder can take new groups
    // after its strings were moved out.
    DxfGroupCodes.assign(1, {});
    DxfGroupValues.assign(1, {});
    DxfGroupCount = 0;
    return lines;
}

// Copies the groups, unlike TakeLines, so the builder keeps them and can go on.
std::vector<std::string> DxfBuilder::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(DxfGroupCount) * 2);
    for (std::int32_t i = 1; i <= DxfGroupCount; ++i) {
        lines.push_back(DxfGroupCodes[static_cast<std::size_t>(i)]);
        lines.push_back(DxfGroupValues[static_cast<std::size_t>(i)]);
    }
    return lines;
}

ScratchExtents MeasureScratch(const std::vector<ScratchRecord>& records)
{
    ScratchExtents e;
    auto widen = [&](double x, double y) {
        e.xmin = std::min(e.xmin, x);
        e.xmax = std::max(e.xmax, x);
        e.ymin = std::min(e.ymin, y);
        e.ymax = std::max(e.ymax, y);
    };
    for (const ScratchRecord& r : records) {
        const auto& n = r.numbers;
        if (r.kind == "LINE") {
            widen(At(n, 0), At(n, 1));
            widen(At(n, 2), At(n, 3));
        } else if (r.kind == "CIRCLE") {
            const double rad = At(n, 2);
            widen(At(n, 0) - rad, At(n, 1) - rad);
            widen(At(n, 0) + rad, At(n, 1) + rad);
        } else if (r.kind == "TEXT" || r.kind == "TEXTR") {
            widen(At(n, 0), At(n, 1));
            widen(At(n, 0) + At(n, 3), At(n, 1) + At(n, 2));
        } else {
            continue;
        }
        // Layers are kept in order of first use, and a CIRCLE adds its layer too, though it yields
        // no entity. The 101st distinct name throws.
        if (std::find(e.layers.begin(), e.layers.end(), r.layer) == e.layers.end()) {
            if (e.layers.size() >= kMaxLayers) throw KorvelError("DXFファイルの画層が多すぎます", 9);
            e.layers.push_back(r.layer);
        }
    }
    return e;
}

namespace {

// The whole drawing of the records, group by group.
void BuildDxfInto(DxfBuilder& dxf, const std::vector<ScratchRecord>& records)
{
    dxf.SetupDxfLineTypes();
    ScratchExtents e = MeasureScratch(records);
    // Without drawable records the extents are still inverted, minimum above maximum; zeros give
    // an empty range at the origin.
    if (e.xmin > e.xmax) e.xmin = e.xmax = e.ymin = e.ymax = 0;  // nothing drawn
    // One margin serves all four sides, a tenth of the longer side: a drawing of 100 by 50 from
    // the origin gets 10, so x runs from -10 to 110 and y from -10 to 60.
    const double m = std::max((e.xmax - e.xmin) / 10, (e.ymax - e.ymin) / 10);
    e.xmin -= m;
    e.xmax += m;
    e.ymin -= m;
    e.ymax += m;
    dxf.DxfTopY = e.ymax;
    dxf.WriteDxfHeader(e.xmin, e.xmax, e.ymin, e.ymax);
    dxf.WriteDxfTables(static_cast<int>(e.layers.size()), e.layers);
    dxf.WriteDxfEntities(records);
    dxf.AddDxfGroup("0", "EOF");
}

}  // namespace

std::vector<std::string> BuildDxf(const std::vector<ScratchRecord>& records)
{
    DxfBuilder dxf;
    // A line takes 9 groups, a text up to 15; the header and tables a few
    // hundred.
    constexpr std::size_t kGroupsPerRecord = 15, kGroupsAround = 1000;
    dxf.Reserve(records.size() * kGroupsPerRecord + kGroupsAround);
    BuildDxfInto(dxf, records);
    return dxf.TakeLines();
}

void WriteDxfFile(const std::filesystem::path& scratchPath, const std::filesystem::path& dxfPath)
{
    std::vector<ScratchRecord> records;
    for (const std::string& line : textfile::ReadLines(scratchPath)) records.push_back(ReadScratchRecord(line));
    // The drawing goes out as it is made, to a temporary file renamed over
    // the old one when it is whole.
    textfile::FileStream out(dxfPath, textfile::FileStream::Mode::Replace);
    DxfBuilder dxf;
    dxf.Sink = &out;
    BuildDxfInto(dxf, records);
    out.Finish();
    // An exception up to and including Finish leaves the scratch file in place, so a failed export
    // keeps its input. The removal takes an error code, so a file that cannot be deleted does not
    // fail the finished export.
    std::error_code ec;
    std::filesystem::remove(scratchPath, ec);
}

}  // namespace korvel::dxf

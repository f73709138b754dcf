// Reading and writing the three display settings files.
#include "drawing/display_settings.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/settings.h"
#include "drawing/display_lines.h"
#include "drawing/drawing_state.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::drawing {

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& name) { return fs::path(core::SettingsFile(name)); }

// MODELEST.PRM holds the model lines up to this one, then the display range,
// then the rest of the lines.
constexpr std::size_t kModelLinesBeforeRange = 4;

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Reads the values of a file line by line: one value a line (two on the
// colour line); an empty line is an empty text. Every getter returns
// nothing on a failed read (past the end, or a line that is not what it
// should be) and moves on to the next line. The first line present in the
// file that could not be read is kept for the notice; a file that ends
// early is no such line.
class ValueLines {
public:
    explicit ValueLines(const fs::path& file) : m_file(file)
    {
        try {
            m_lines = textfile::ReadLines(file);
        } catch (const KorvelError& e) {
            m_lines.clear();
            m_unreadable = e.what();
        }
    }
    bool Unreadable() const { return !m_unreadable.empty(); }
    bool AtEnd() const { return m_next >= m_lines.size(); }

    // A text, written in quotes with no quote inside and nothing after the
    // closing one; an empty line is the empty text.
    std::optional<std::string> Text()
    {
        if (AtEnd()) return std::nullopt;
        const std::string t = zentil::TrimBlanks(m_lines[m_next++]);
        if (t.empty()) return std::string();
        if (t.size() < 2 || t[0] != '"' || t.find('"', 1) != t.size() - 1) return Failed<std::string>();
        return t.substr(1, t.size() - 2);
    }
    // The fields of one line as texts (at most n; fewer is a failed read).
    std::optional<std::vector<std::string>> Fields(int n)
    {
        if (AtEnd()) return std::nullopt;
        const std::string line = m_lines[m_next++];
        std::vector<std::string> out;
        try {
            auto r = textfile::FieldReader::FromLine(line);
            for (int i = 0; i < n; ++i) {
                if (r.AtEnd()) return Failed<std::vector<std::string>>();
                out.push_back(zentil::TrimBlanks(r.Text()));
            }
        } catch (const KorvelError&) {
            return Failed<std::vector<std::string>>();
        }
        return out;
    }
    // One complete finite number for which `fits` is true.
    std::optional<double> Number(bool (*fits)(double))
    {
        auto f = Fields(1);
        if (!f) return std::nullopt;
        const auto v = CompleteNumberValue((*f)[0]);
        if (!v || !fits(*v)) return Failed<double>();
        return v;
    }
    // A display line of that shape (a text, IsReadableDisplayLine); `complete`
    // makes the line whole before it is checked (an older line without its
    // label).
    std::optional<std::string> Line(LineShape shape, std::string (*complete)(std::string) = nullptr)
    {
        auto t = Text();
        if (!t) return std::nullopt;
        if (complete) t = complete(std::move(*t));
        if (!IsReadableDisplayLine(*t, shape)) return Failed<std::string>();
        return t;
    }
    // Marks the line just read as one that could not be read.
    void Fail()
    {
        if (m_failed == 0) m_failed = m_next;
    }
    // Shows the one notice when a line present in the file could not be read
    // (or the file itself).
    void Notify() const
    {
        if (m_failed == 0 && m_unreadable.empty()) return;
        const std::string where = m_unreadable.empty()
                                      ? " の " + numtext::ShortForm(static_cast<double>(m_failed)) + " 行目"
                                      : "（" + m_unreadable + "）";
        zentil::WarningMessage(core::ProductTitle,
                               std::string(core::UnreadableSettingNotice) + "。\n" + m_file.string() + where);
    }

private:
    template <typename T>
    std::optional<T> Failed()
    {
        Fail();
        return std::nullopt;
    }
    fs::path m_file;
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
    std::size_t m_failed = 0;
    std::string m_unreadable;
};

// A display range within the single-precision range it is written in.
bool SingleRange(double v) { return std::isfinite(static_cast<float>(v)); }

// A colour of the result diagrams: "&H" hexadecimal of any length (leading
// zeros) or a whole decimal number, from 0 to &HFFFFFF.
std::optional<Colour> ColourValue(const std::string& field)
{
    const std::string t = zentil::TrimBlanks(field);
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
        std::uint64_t v = 0;
        for (std::size_t i = 2; i < t.size(); ++i) {
            const char c = t[i];
            int d = 0;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            v = v * 16 + static_cast<std::uint64_t>(d);
            if (v > static_cast<std::uint64_t>(kLargestColour)) return std::nullopt;
        }
        return static_cast<Colour>(v);
    }
    const auto v = CompleteNumberValue(t);
    if (!v || *v != std::floor(*v) || *v < 0 || *v > kLargestColour) return std::nullopt;
    return static_cast<Colour>(*v);
}

std::optional<bool> BoolValue(const std::string& field)
{
    const std::string t = zentil::TrimBlanks(field);
    if (t == "#TRUE#") return true;
    if (t == "#FALSE#") return false;
    const auto v = CompleteNumberValue(t);
    if (!v) return std::nullopt;
    return *v != 0;
}

void SetRangeDefaults()
{
    DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
    DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
    DisplayInMemory.RangeMode = "1";
}

// An empty value is written as an empty line.
std::string Quoted(const std::string& text) { return text.empty() ? std::string() : textfile::QuotedLine().Text(text).str(); }
std::string Number(double v) { return textfile::QuotedLine().Num(v).str(); }
std::string Single(float v) { return numtext::PlainDigitsSingle(v); }

// Reads display lines first..last into lines; false after a failed read.
template <std::size_t N>
bool ReadLinesInto(ValueLines& in, std::array<std::string, N>& lines, const std::array<LineShape, N>& shapes,
                   std::size_t first, std::size_t last)
{
    bool ok = true;
    for (std::size_t i = first; i <= last; ++i) {
        auto t = in.Line(shapes[i]);
        if (t) lines[i] = *t;
        else ok = false;
    }
    return ok;
}

// An older section-number line without its label gets it.
std::string WithSectionLabel(std::string line)
{
    return !line.empty() && line[0] == ',' ? "断面番号" + line : line;
}

// The result lines and values after the display lines; false after any
// failed read.
bool ReadResultValues(ValueLines& in, std::size_t lastLine)
{
    bool ok = ReadLinesInto(in, DisplayInMemory.Result, kResultLineShapes, 1, lastLine);
    auto single = [&](float& v) {
        if (auto n = in.Number(IsDiagramSizeMm)) v = static_cast<float>(*n);
        else ok = false;
    };
    auto whole = [&](int& v) {
        auto n = in.Number(IsDiagramDecimals);
        auto r = n ? numtext::TryRoundInt16(*n) : std::nullopt;
        if (r) v = *r;
        else ok = false;
    };
    single(DispDiagramMaxMm);
    single(ShearDiagramMaxMm);
    single(MomentDiagramMaxMm);
    whole(AxialDecimals);
    whole(ShearDecimals);
    whole(MomentDecimals);
    single(AxialDiagramMaxMm);
    if (auto f = in.Fields(2)) {
        auto t = ColourValue((*f)[0]);
        auto c = ColourValue((*f)[1]);
        if (t) TensionColor = *t;
        if (c) CompressionColor = *c;
        if (!t || !c) {
            ok = false;
            in.Fail();
        }
    } else {
        ok = false;
    }
    if (auto f = in.Fields(1); f && BoolValue((*f)[0])) {
        ScaleOverAllLoadCases = *BoolValue((*f)[0]);
    } else {
        ok = false;
        if (f) in.Fail();
    }
    if (!ok) {
        AxialDiagramMaxMm = 5;
        TensionColor = 0xFF0000;
        CompressionColor = 0xFF;
        ScaleOverAllLoadCases = true;
    }
    return ok;
}

}  // namespace

bool IsDiagramSizeMm(double v) { return v > 0 && v <= 1189; }
bool IsDiagramDecimals(double v) { return v >= 0 && v <= 15; }

void SetModelDisplayDefaults()
{
    DisplayInMemory.Model = {"",
                         "節点番号,ＭＳ ゴシック(8pt),&H000000,ON",
                         "要素番号,ＭＳ ゴシック(8pt),,ON,0",
                         "節点,1dot,,&H000000,ON",
                         "要素,1dot,実線,&H0000FF,ON",
                         "節点荷重,1dot,実線,&H0000FF,ON",
                         "要素荷重,1dot,実線,&H0000FF,ON",
                         "節点荷重,ＭＳ ゴシック(8pt),,ON",
                         "断面番号,ＭＳ ゴシック(8pt),,ON,1"};
}

void SetDesignDisplayDefaults()
{
    DisplayInMemory.Design = {"",
                          "節点番号,ＭＳ ゴシック(8pt),&H000000,ON",
                          "要素番号,ＭＳ ゴシック(8pt),,ON,0",
                          "節点,1dot,,&H000000,ON",
                          "",
                          "1.0,,1dot,実線,&H0000FF,ON",
                          "0.9,1.0,1dot,実線,&H00FFFF,ON",
                          "0.5,0.9,1dot,実線,&H00FF00,ON",
                          "0.3,0.5,1dot,実線,&HFF0000,ON",
                          "0.0,0.3,1dot,実線,&H000000,ON",
                          "0.0,,1dot,実線,&H000000,ON",
                          "断面番号,ＭＳ ゴシック(8pt),,OFF,0"};
}

void SetResultDisplayDefaults()
{
    DisplayInMemory.Result = {"",
                          "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF",
                          "要素番号,ＭＳ ゴシック(8pt),,OFF,0",
                          "節点,1dot,,&H000000,ON",
                          "要素,1dot,実線,&H000000,ON",
                          "変位,1dot,実線,&H00FF00,ON",
                          "軸力,ＭＳ ゴシック(8pt),&H00FF00,ON",
                          "せん断力,1dot,実線,&HFF0000,ON",
                          "せん断力量,ＭＳ ゴシック(8pt),&HFF0000,ON",
                          "ﾓｰﾒﾝﾄ,1dot,実線,&H00FF00,ON",
                          "ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,ON",
                          "断面番号,ＭＳ ゴシック(8pt),,OFF,0"};
    DispDiagramMaxMm = ShearDiagramMaxMm = MomentDiagramMaxMm = 5;
    AxialDecimals = ShearDecimals = MomentDecimals = 1;
    AxialDiagramMaxMm = 5;
    TensionColor = 0xFF0000;
    CompressionColor = 0xFF;
    ScaleOverAllLoadCases = true;
}

void ReadModelDisplaySettings()
{
    SetModelDisplayDefaults();
    SetRangeDefaults();
    const fs::path file = PathOf("MODELEST.PRM");
    if (!Exists(file)) return;
    ValueLines in(file);
    bool ok = !in.Unreadable();
    ok = ReadLinesInto(in, DisplayInMemory.Model, kModelLineShapes, 1, kModelLinesBeforeRange) && ok;
    for (int axis = 0; axis < 2; ++axis) {
        if (auto n = in.Number(SingleRange)) DisplayInMemory.RangeMin[axis] = *n;
        else ok = false;
        if (auto n = in.Number(SingleRange)) DisplayInMemory.RangeMax[axis] = *n;
        else ok = false;
    }
    if (auto t = in.Text()) DisplayInMemory.RangeMode = *t;
    else ok = false;
    ok = ReadLinesInto(in, DisplayInMemory.Model, kModelLineShapes, kModelLinesBeforeRange + 1,
                       kModelDisplayLineCount - 1) && ok;
    if (!in.AtEnd()) {
        constexpr std::size_t last = kModelDisplayLineCount;
        if (auto t = in.Line(kModelLineShapes[last], WithSectionLabel)) DisplayInMemory.Model[last] = *t;
        else ok = false;
    }
    if (!ok) {
        SetModelDisplayDefaults();
        SetRangeDefaults();
    }
    in.Notify();
}

void ReadDesignDisplaySettings()
{
    SetDesignDisplayDefaults();
    const fs::path file = PathOf("DESGNEST.PRM");
    if (!Exists(file)) return;
    ValueLines in(file);
    const auto version = in.Text();
    std::size_t last = 0;
    if (version && *version == "Ver3") last = kDesignDisplayLineCount;
    else if (version && *version == "Ver2") last = kDesignDisplayLineCount - 1;
    if (last == 0) {
        std::error_code ec;
        fs::remove(file, ec);
        return;
    }
    for (std::size_t i = 1; i <= last; ++i) {
        auto t = in.Line(kDesignLineShapes[i]);
        if (!t) break;
        DisplayInMemory.Design[i] = *t;
    }
    in.Notify();
}

void ReadResultDisplaySettings()
{
    SetResultDisplayDefaults();
    const fs::path old = PathOf("LOADEST.PRM");
    if (Exists(old)) {
        {
            ValueLines in(old);
            ReadResultValues(in, kResultDisplayLineCount - 1);
            in.Notify();
        }
        WriteResultDisplaySettings();
        std::error_code ec;
        fs::remove(old, ec);
        if (ec) throw KorvelError("LOADEST.PRM を削除できません: " + ec.message());
    }
    const fs::path file = PathOf("LOADEST1.PRM");
    if (Exists(file)) {
        ValueLines in(file);
        ReadResultValues(in, kResultDisplayLineCount);
        in.Notify();
    }
}

void WriteModelDisplaySettings()
{
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= kModelLinesBeforeRange; ++i) lines.push_back(Quoted(DisplayInMemory.Model[i]));
    for (int axis = 0; axis < 2; ++axis) {
        lines.push_back(Single(static_cast<float>(DisplayInMemory.RangeMin[axis])));
        lines.push_back(Single(static_cast<float>(DisplayInMemory.RangeMax[axis])));
    }
    lines.push_back(Quoted(DisplayInMemory.RangeMode));
    for (std::size_t i = kModelLinesBeforeRange + 1; i <= kModelDisplayLineCount; ++i)
        lines.push_back(Quoted(DisplayInMemory.Model[i]));
    textfile::WriteLinesAtomic(PathOf("MODELEST.PRM"), lines);
}

void WriteDesignDisplaySettings()
{
    std::vector<std::string> lines{Quoted("Ver3")};
    for (std::size_t i = 1; i <= kDesignDisplayLineCount; ++i) lines.push_back(Quoted(DisplayInMemory.Design[i]));
    textfile::WriteLinesAtomic(PathOf("DESGNEST.PRM"), lines);
}

void WriteResultDisplaySettings()
{
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= kResultDisplayLineCount; ++i) lines.push_back(Quoted(DisplayInMemory.Result[i]));
    lines.push_back(Single(DispDiagramMaxMm));
    lines.push_back(Single(ShearDiagramMaxMm));
    lines.push_back(Single(MomentDiagramMaxMm));
    lines.push_back(Number(AxialDecimals));
    lines.push_back(Number(ShearDecimals));
    lines.push_back(Number(MomentDecimals));
    lines.push_back(Single(AxialDiagramMaxMm));
    lines.push_back(textfile::QuotedLine().Num(TensionColor).Num(CompressionColor).str());
    lines.push_back(textfile::QuotedLine().Bool(ScaleOverAllLoadCases).str());
    textfile::WriteLinesAtomic(PathOf("LOADEST1.PRM"), lines);
}

}  // namespace korvel::drawing

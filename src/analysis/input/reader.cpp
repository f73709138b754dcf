// The model-file reader and its input check: parses the keyword sections of a
// model file into a model record, collects every problem it meets, writes them
// to "InputErr.txt" on request and returns the model as read and in the
// solver's units to its caller.
#include "analysis/input/reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "analysis/input/units.h"
#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/structure_check.h"
#include "core/member_load_kinds.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/sections/section_props.h"
#include "core/sections/steel_tables.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::analysis {

namespace {

using core::AnalysisModelRec;
using Kind = InputProblemKind;

constexpr double kStandardUnitFactor = 9.80665;  // kN per t
constexpr int kMaxItemNumber = 99999;
constexpr int kMaxLoadCases = 20;
constexpr int kMaxGroups = 20;
constexpr int kMaxSolverNodes = 5000;
constexpr int kMaxSolverElements = 5000;
// Larger magnitudes are not stored: the unit conversion and the solver's
// products must stay finite.
constexpr double kMaxMagnitude = 1e100;

enum class Keyword { None, TITL, SUBT, CONT, UNIT, NODE, ELEM, SECT, PLOD, ELOD, CLOD, TLOD, RIGD, SPRG, SPEC, DISP, ALFA };

struct KeywordInfo {
    const char* Name;
    Keyword Key;
    const char* Label;         // the item name of the messages, padded
    const char* CountMessage;  // the message of a line with a wrong field count
};

// Labels and count messages exactly as the input check writes them.
constexpr KeywordInfo kKeywords[] = {
    {"TITL", Keyword::TITL, "", ""},
    {"SUBT", Keyword::SUBT, "", ""},
    {"CONT", Keyword::CONT, "コントロールデータ　", ""},
    {"UNIT", Keyword::UNIT, "単位データ　　　　　", ""},
    {"NODE", Keyword::NODE, "節点データ　　　　　", "節点データ　　　　　： 節点データにエラー　　　　"},
    {"ELEM", Keyword::ELEM, "要素データ　　　　　", "要素データ　　　　　： 要素データにエラー　　　　"},
    {"SECT", Keyword::SECT, "断面性能データ　　　", "断面性能データ　　　： 断面性能データにエラー　　"},
    {"PLOD", Keyword::PLOD, "節点荷重データ　　　", "節点荷重データ　　　： 節点荷重データにエラー　　"},
    {"ELOD", Keyword::ELOD, "部材荷重データ　　　", "部材荷重データ　　　： 部材荷重データにエラー　　"},
    {"CLOD", Keyword::CLOD, "ＣＭＱ荷重データ　　", "ＣＭＱ荷重データ　　： ＣＭＱ荷重データにエラー　"},
    {"TLOD", Keyword::TLOD, "温度荷重データ　　　", "温度荷重データ　　　： 温度荷重データにエラー　　"},
    {"RIGD", Keyword::RIGD, "剛域データ　　　　　", "剛域データ　　　　　： 剛域データにエラー　　　　"},
    {"SPRG", Keyword::SPRG, "支点ばねデータ　　　", "支点ばねデータ　　　： 支点ばねデータにエラー　　"},
    {"SPEC", Keyword::SPEC, "強制変位データ　　　", "強制変位データ　　　： 強制変位データにエラー　　"},
    {"DISP", Keyword::DISP, "同一変形データ　　　", "同一変形データ　　　： 同一変形データにエラー　　"},
    {"ALFA", Keyword::ALFA, "フレーム倍率データ ", "フレーム倍率データ ： フレーム倍率データにエラー"},
};

const KeywordInfo* FindKeyword(std::string_view name)
{
    for (const auto& k : kKeywords) {
        if (name == k.Name) return &k;
    }
    return nullptr;
}

std::string Num(long long n)
{
    return numtext::ShortForm(static_cast<double>(n));
}

// The keyword of a header line: up to four characters after "@", ASCII
// letters in upper case.
std::string HeaderKeyword(std::string_view line)
{
    std::string key;
    int characters = 0;
    for (std::size_t i = 1; i < line.size() && characters < 4;) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        length = std::min(length, line.size() - i);
        for (std::size_t k = 0; k < length; ++k) {
            char c = line[i + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            key.push_back(c);
        }
        i += length;
        ++characters;
    }
    return key;
}

// The leading number of a field; nothing when it overflows a Double.
std::optional<double> FieldNumber(std::string_view text)
{
    try {
        const double v = numtext::Val(text);
        if (std::isfinite(v)) return v;
        return std::nullopt;
    } catch (const KorvelError&) {
        return std::nullopt;  // the text names a number beyond the Double range
    }
}

// True when a field holds something other than one complete finite number:
// a name ("NaN", "inf"), a number with more after it ("0x10", "1.5t"), a
// number in full-width digits, a number beyond the Double range ("1e999"), or
// a number that reads as 0 although it is not ("1e-400"). An empty field
// reads as 0 and is not bad.
bool BadNumberField(std::string_view text)
{
    const std::string t = zentil::TrimBlanks(text);
    if (t.empty()) return false;
    if (!numtext::IsCompleteNumber(t)) return true;
    const auto v = FieldNumber(text);
    if (!v) return true;
    if (*v != 0.0) return false;
    // 0 from a mantissa with a digit other than 0: a number below the Double range.
    const std::string mantissa = t.substr(0, std::min(t.find_first_of("eE"), t.size()));
    return mantissa.find_first_of("123456789") != std::string::npos;
}

// A field read once: its leading number (nothing when that is beyond the
// Double range) and whether the field is anything but one complete finite
// number. An empty field and a plain decimal number (the usual fields) are
// read in one pass; any other text goes the long way.
struct FieldRead {
    std::optional<double> Value;
    bool Bad = false;
};

FieldRead ReadField(std::string_view text)
{
    if (text.empty()) return {0.0, false};
    if (const auto v = numtext::PlainDecimalValue(text)) return {*v, false};
    return {FieldNumber(text), BadNumberField(text)};
}

// The fields of a data line as views into it: entries 1..count, and empty
// entries past them up to MaxLineFields at least.
struct CommaFields {
    std::vector<std::string_view> views = std::vector<std::string_view>(MaxLineFields + 1);
    int count = 0;
};

// Cuts a data line at its commas into fields 1..n, each trimmed of blanks,
// as views into the line; returns n. Only the entries the line before filled
// are emptied again.
int SplitCommaFieldViews(std::string_view line, CommaFields& fields)
{
    std::vector<std::string_view>& views = fields.views;
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const auto comma = line.find(',', start);
        const auto end = comma == std::string_view::npos ? line.size() : comma;
        ++count;
        if (count >= static_cast<int>(views.size())) views.resize(static_cast<std::size_t>(count) + 1);
        std::size_t first = start, last = end;
        while (first < last && line[first] == ' ') ++first;
        while (last > first && line[last - 1] == ' ') --last;
        views[static_cast<std::size_t>(count)] = line.substr(first, last - first);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (int k = count + 1; k <= fields.count; ++k) views[static_cast<std::size_t>(k)] = std::string_view();
    fields.count = count;
    return count;
}

// A set of the fields 1 .. 32 of a data line (the records' fields all lie there).
class FieldSet {
public:
    void Add(int k)
    {
        if (k >= 1 && k <= 32) m_bits |= std::uint32_t{1} << (k - 1);
    }
    bool Has(int k) const { return k >= 1 && k <= 32 && ((m_bits >> (k - 1)) & 1u) != 0; }

private:
    std::uint32_t m_bits = 0;
};

// The numbers of one data line, read field by field. A number that does not
// fit its field is not stored: the field keeps what it held, and the line is
// noted as out of range. The first field that is not a number (one beyond
// the Double range included) is noted; its leading number is read all the
// same where there is one.
class LineValues {
public:
    explicit LineValues(const std::vector<std::string_view>& fields) : m_fields(fields) {}

    void Int16(int k, std::int16_t& target)
    {
        const auto v = Read(k);
        if (!v) return;
        if (const auto r = numtext::TryRoundInt16(*v)) target = *r;
        else NoteOutOfRange(k);
    }
    void Int(int k, int& target)
    {
        const auto v = Read(k);
        if (!v) return;
        if (const auto r = numtext::TryRoundInt32(*v)) target = *r;
        else NoteOutOfRange(k);
    }
    // A Double field also refuses magnitudes above kMaxMagnitude.
    void Real(int k, double& target)
    {
        const auto v = Read(k);
        if (!v) return;
        if (std::fabs(*v) > kMaxMagnitude) {
            NoteOutOfRange(k);
            return;
        }
        target = *v;
    }
    std::string Text(int k) const { return std::string(m_fields[static_cast<std::size_t>(k)]); }
    // The position (1..) of the first field whose number was not stored
    // because it does not fit; 0 when none.
    int OutOfRangeField() const { return m_outOfRangeField; }
    // The position (1..) of the first field that is not a number; 0 when none.
    int BadField() const { return m_badField; }
    // The fields refused so far (not a number, or not stored): bit k − 1 for field k.
    FieldSet Refused() const { return m_refused; }
    bool Refused(int k) const { return m_refused.Has(k); }
    // Refuses field k for a value out of its range.
    void Refuse(int k) { m_refused.Add(k); }

private:
    std::optional<double> Read(int k)
    {
        const FieldRead field = ReadField(m_fields[static_cast<std::size_t>(k)]);
        if (field.Bad) {
            if (m_badField == 0) m_badField = k;
            m_refused.Add(k);
        }
        return field.Value;
    }

    void NoteOutOfRange(int k)
    {
        if (m_outOfRangeField == 0) m_outOfRangeField = k;
        m_refused.Add(k);
    }

    const std::vector<std::string_view>& m_fields;
    int m_outOfRangeField = 0;
    int m_badField = 0;
    FieldSet m_refused;
};

// Where a record that the checks after reading look at came from: its line
// of the model file and the fields of that line that were refused, whose
// values the checks leave alone (the refusal has been reported).
struct LineOrigin {
    int line = 0;
    FieldSet refused;
};

std::vector<std::string_view> SplitLines(std::string_view text);

// A line as the reader takes it: trimmed of blanks, without the comment from
// "%" on (trimmed again).
std::string LineWithoutComment(std::string_view rawLine)
{
    std::string line = zentil::TrimBlanks(rawLine);
    if (const auto percent = line.find('%'); percent != std::string::npos) {
        line = zentil::TrimBlanks(std::string_view(line).substr(0, percent));
    }
    return line;
}

// Reads the lines of one model file into a fresh record and checks it.
class ModelFileReader {
public:
    explicit ModelFileReader(std::vector<InputProblem>& problems) : m_problems(problems) {}

    // The bytes of the file being read; they stay until the checks after reading are done.
    void SetSource(std::string_view bytes) { m_source = bytes; }

    void ReadLine(std::string_view rawLine)
    {
        ++m_lineNumber;
        const std::string line = LineWithoutComment(rawLine);
        if (line.empty()) return;
        if (line[0] == '@') {
            m_keyword = FindKeyword(HeaderKeyword(line));
            return;
        }
        if (m_keyword == nullptr) return;
        switch (m_keyword->Key) {
        case Keyword::TITL: Model.Title = line; return;
        case Keyword::SUBT: Model.Subtitle = line; return;
        default: break;
        }
        const int count = SplitCommaFieldViews(line, m_fields);
        if (count > MaxLineFields) {
            Report(Kind::TooManyFields, std::string(m_keyword->Label) + "： 項目数が多すぎます（１０１まで）　　" + line);
            return;
        }
        LineValues values(m_fields.views);
        switch (m_keyword->Key) {
        case Keyword::CONT: ReadControl(values, count, line); break;
        case Keyword::UNIT: ReadUnits(values, line); break;
        case Keyword::NODE: ReadNode(values, count, line); break;
        case Keyword::ELEM: ReadElement(values, count, line); break;
        case Keyword::SECT: ReadSection(values, count, line); break;
        case Keyword::PLOD: ReadNodalLoad(values, count, line); break;
        case Keyword::ELOD: ReadMemberLoad(values, count, line); break;
        case Keyword::CLOD: ReadCmqLoad(values, count, line); break;
        case Keyword::TLOD: ReadTempLoad(values, count, line); break;
        case Keyword::RIGD: ReadRigidZone(values, count, line); break;
        case Keyword::SPRG: ReadSpring(values, count, line); break;
        case Keyword::SPEC: ReadForcedDisp(values, count, line); break;
        case Keyword::DISP: ReadSameDisp(values, count, line); break;
        case Keyword::ALFA: ReadFrameFactor(values, count, line); break;
        default: break;
        }
        if (const int k = values.BadField(); k != 0) {
            Report(Kind::BadNumber, std::string(m_keyword->Label) + "： 数値ではない項目があります" + Where(k, line));
        }
    }

    void ReportBadEncoding(std::size_t lineNumber)
    {
        m_lineNumber = lineNumber;
        Report(Kind::BadEncoding, "モデルファイル　　　： 文字コードが正しくない行を読み飛ばしました　　行番号＝" + Num(static_cast<long long>(lineNumber)));
    }

    // The checks after the last line.
    void CheckAfterReading()
    {
        CheckDuplicates(Model.Nodes, Model.NodeCount, &core::NodeRec::Node, m_nodeOrigin,
                        "節点データ　　　　　： 節点二重定義エラー　　節点番号＝");
        CheckDuplicates(Model.Elements, Model.ElementCount, &core::ElementRec::Elem, m_elementOrigin,
                        "要素データ　　　　　： 要素二重定義エラー　　要素番号＝");
        CheckElementReferences();
        CheckDuplicates(Model.Sections, Model.SectionCount, &core::SectionRec::Section, m_sectionOrigin,
                        "断面性能データ　　　： 断面性能二重定義エラー　　断面番号＝");
        CheckLoads();
        CheckCodes();
        CheckProjectedMemberLoads();
        CheckInclinedRollers();
        CheckGroupOverlap();
        CheckForcedDispCases();
        CheckControl();
        CheckSizes();
    }

    AnalysisModelRec Model;

private:
    void Report(Kind kind, std::string message) { m_problems.push_back({kind, std::move(message)}); }

    // A line short of (or past) the fields its keyword needs: reported and skipped.
    bool HasFields(bool ok, const std::string& line, bool report = true)
    {
        if (!ok && report) Report(Kind::FieldCount, m_keyword->CountMessage + line);
        return ok;
    }

    // How a message about field k of the line being read ends: the field,
    // the line's number and the line itself ("（第 k 項目）　　行番号＝n　　" + line).
    std::string Where(int field, const std::string& line) const
    {
        return WhereOn(field, static_cast<long long>(m_lineNumber), line);
    }
    static std::string WhereOn(int field, long long lineNumber, const std::string& line)
    {
        return "（第 " + Num(field) + " 項目）　　行番号＝" + Num(lineNumber) + "　　" + line;
    }
    // The same for field k of the line a record came from (a check after reading).
    std::string Where(int field, const LineOrigin& origin)
    {
        return WhereOn(field, origin.line, LineText(origin.line));
    }

    // Line n (from 1) of the file as ReadLine takes it: trimmed, without its comment.
    std::string LineText(int n)
    {
        if (m_sourceLines.empty()) m_sourceLines = SplitLines(m_source);
        if (n < 1 || n > static_cast<int>(m_sourceLines.size())) return {};
        const std::string_view raw = m_sourceLines[static_cast<std::size_t>(n) - 1];
        try {
            return LineWithoutComment(textfile::Cp932ToUtf8(raw));
        } catch (const KorvelError&) {
            return {};  // a line that is not CP932 was skipped and holds no record
        }
    }

    LineOrigin Origin(const LineValues& v) const { return {static_cast<int>(m_lineNumber), v.Refused()}; }

    void ReportValues(const LineValues& values, const std::string& line)
    {
        if (const int k = values.OutOfRangeField(); k != 0) {
            Report(Kind::ValueRange, std::string(m_keyword->Label) + "： 数値が範囲外です" + Where(k, line));
        }
    }

    // The item number in field 1 (a refused field has been reported).
    void CheckItemNumber(const LineValues& v, int number, const std::string& line)
    {
        if (v.Refused(1)) return;
        if (number < 1 || number > kMaxItemNumber) {
            Report(Kind::NumberRange, std::string(m_keyword->Label) + "： 番号が範囲外です（１～９９９９９）" + Where(1, line));
        }
    }

    const std::vector<int>* NodesNumbered(int number) const
    {
        const auto it = m_nodePositions.find(number);
        return it == m_nodePositions.end() ? nullptr : &it->second;
    }

    void ReadControl(LineValues& v, int count, const std::string& line)
    {
        m_hasControl = true;
        v.Int16(1, Model.AnalysisType);
        v.Int(2, Model.LoadCaseCount);
        v.Int16(3, Model.InputListFlag);
        Model.InclinedRollerFlag = 0;
        if (count > 3) v.Int16(4, Model.InclinedRollerFlag);
        ReportValues(v, line);
        m_controlOrigin = Origin(v);
    }

    void ReadUnits(LineValues& v, const std::string& line)
    {
        v.Int16(1, Model.InputUnits);
        v.Int16(2, Model.OutputUnits);
        v.Real(3, Model.UnitFactor);
        v.Int16(4, Model.SmallForceUnit);
        if (Model.UnitFactor == 0.0) Model.UnitFactor = kStandardUnitFactor;
        ReportValues(v, line);
        if (Model.UnitFactor < 0.0 && !v.Refused(3)) {
            Report(Kind::UnitFactor, "単位データ　　　　　： 単位係数が負の値です" + Where(3, line));
        }
        // Any other unit system would convert every value, and print every
        // result, as 0.
        const auto knownSystem = [](std::int16_t system) { return system == 0 || system == 1; };
        const int unknown = !knownSystem(Model.InputUnits) && !v.Refused(1)    ? 1
                            : !knownSystem(Model.OutputUnits) && !v.Refused(2) ? 2
                                                                               : 0;
        if (unknown != 0) {
            Report(Kind::UnknownCode, "単位データ　　　　　： 単位系が範囲外です（０，１）" + Where(unknown, line));
        }
    }

    void ReadNode(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count == 6 || count == 7, line)) return;
        auto& n = core::GrowByOne(Model.Nodes, Model.NodeCount);
        v.Int(1, n.Node);
        v.Real(2, n.X);
        v.Real(3, n.Y);
        v.Int16(4, n.CodeU);
        v.Int16(5, n.CodeV);
        v.Int16(6, n.CodeR);
        v.Real(7, n.RollerAngle);
        m_nodePositions[n.Node].push_back(Model.NodeCount);
        ReportValues(v, line);
        CheckItemNumber(v, n.Node, line);
        m_nodeOrigin.push_back(Origin(v));
        m_nodeNumberRefused = m_nodeNumberRefused || v.Refused(1);
    }

    void ReadElement(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 6, line)) return;
        auto& e = core::GrowByOne(Model.Elements, Model.ElementCount);
        v.Int(1, e.Elem);
        v.Int(2, e.NodeI);
        v.Int(3, e.NodeJ);
        v.Int16(4, e.EndCondI);
        v.Int16(5, e.EndCondJ);
        v.Int(6, e.Section);
        v.Int(7, e.RigidType);
        ReportValues(v, line);
        CheckItemNumber(v, e.Elem, line);
        m_elementOrigin.push_back(Origin(v));
        m_elementNumberRefused = m_elementNumberRefused || v.Refused(1);

        // End nodes among the nodes read so far; only one end is reported, I
        // first (an end whose field was refused has been reported as such).
        const auto* nodesI = NodesNumbered(e.NodeI);
        const auto* nodesJ = NodesNumbered(e.NodeJ);
        const bool missingI = nodesI == nullptr && !v.Refused(2) && !m_nodeNumberRefused;
        const bool missingJ = nodesJ == nullptr && !v.Refused(3) && !m_nodeNumberRefused;
        if (missingI || missingJ) {
            const int missing = missingI ? e.NodeI : e.NodeJ;
            Report(Kind::MissingNode, "要素データ　要素番号 " + Num(e.Elem) + "： 指定の節点番号(" + Num(missing) + ")が存在しません ");
        }
        double xI = 0.0, yI = 0.0, xJ = 0.0, yJ = 0.0;
        if (nodesI != nullptr) {
            xI = Model.Nodes[nodesI->front()].X;
            yI = Model.Nodes[nodesI->front()].Y;
        }
        if (nodesJ != nullptr) {
            xJ = Model.Nodes[nodesJ->front()].X;
            yJ = Model.Nodes[nodesJ->front()].Y;
        }
        e.Length = std::sqrt((xJ - xI) * (xJ - xI) + (yJ - yI) * (yJ - yI));  // m
        // An end whose node is not known (its field, or a node number, refused)
        // gives the length no meaning.
        const bool endUnknown = v.Refused(2) || v.Refused(3) || ((nodesI == nullptr || nodesJ == nullptr) && m_nodeNumberRefused);
        if (e.Length == 0.0 && !endUnknown) {
            Report(Kind::ZeroLength, "要素データ　　　　　： 部材長＝０です　　　　　　" + line);
        }
    }

    void ReadSection(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 9, line)) return;
        auto& s = core::GrowByOne(Model.Sections, Model.SectionCount);
        v.Int(1, s.Section);
        v.Int16(2, s.Type);
        v.Real(3, s.P1);
        v.Real(4, s.P2);
        v.Real(5, s.P3);
        v.Real(6, s.P4);
        v.Real(7, s.Phi);
        v.Real(8, s.E);
        v.Real(9, s.G);
        if (count >= 10) {
            s.TimberSectionName = v.Text(10);
            s.SpeciesName = v.Text(11);
        }
        ReportValues(v, line);
        CheckItemNumber(v, s.Section, line);
        m_sectionOrigin.push_back(Origin(v));
        m_sectionNumberRefused = m_sectionNumberRefused || v.Refused(1);
        if ((s.Type < 0 || s.Type > 12) && !v.Refused(2)) {
            Report(Kind::SectionType, "断面性能データ　　　： 断面タイプが範囲外です（０～１２）" + Where(2, line));
        }
        CheckSectionSigns(v, s, line);
        CheckSectionDimensions(s, line);
    }

    // Dimensions that make no shape, with the values as typed: B and D of a
    // rectangle in cm, the steel and timber shapes in mm.
    void CheckSectionDimensions(const core::SectionRec& s, const std::string& line)
    {
        if (s.Type < 0 || s.Type > 12) return;  // reported as a type
        const std::string problem =
            core::SectionDimensionProblem(s.Type, zentil::TrimBlanks(s.TimberSectionName), s.P1, s.P2, s.P3, s.P4);
        if (problem.empty()) return;
        const char* unit = s.Type == 1 ? "cm" : "mm";
        Report(Kind::SectionDimension, "断面性能データ　　　： 断面番号＝" + Num(s.Section) + "　　" + problem +
                                           "　　単位＝" + unit + "　　" + line);
    }

    // A negative stiffness would be solved as a structure that moves against
    // its loads. Zero keeps its meanings (no shear deformation, a truss bar).
    // The card holds the area and the second moment itself for type 0, and
    // the shear area for the types whose P4 is it (0, 1, 7, 8).
    void CheckSectionSigns(const LineValues& v, const core::SectionRec& s, const std::string& line)
    {
        const auto negative = [&](double value, int field, const char* what) {
            if (value < 0.0 && !v.Refused(field)) {
                Report(Kind::NegativeStiffness, std::string("断面性能データ　　　： ") + what + "が負の値です" + Where(field, line));
            }
        };
        negative(s.E, 8, "ヤング係数");
        negative(s.G, 9, "せん断弾性係数");
        if (s.Type == 0) {
            negative(s.P1, 3, "断面積");
            negative(s.P2, 4, "断面二次モーメント");
        }
        if (s.Type == 0 || s.Type == 1 || s.Type == 7 || s.Type == 8) negative(s.P4, 6, "せん断断面積");
    }

    void ReadNodalLoad(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 3, line)) return;
        auto& p = core::GrowByOne(Model.NodalLoads, Model.NodalLoadCount);
        v.Int(1, p.LoadCase);
        v.Int(2, p.Node);
        v.Real(3, p.P1);
        v.Real(4, p.P2);
        v.Real(5, p.P3);
        ReportValues(v, line);
        m_nodalLoadOrigin.push_back(Origin(v));
    }

    void ReadMemberLoad(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 6, line)) return;
        auto& m = core::GrowByOne(Model.MemberLoads, Model.MemberLoadCount);
        v.Int(1, m.LoadCase);
        v.Int(2, m.Elem);
        v.Real(3, m.P);
        v.Int16(4, m.LoadType);
        v.Real(5, m.Ly);
        v.Real(6, m.K);
        v.Int16(7, m.MG);
        if (m.K == 0.0) m.K = 1.0;
        ReportValues(v, line);
        // The element-load formulas know the member-load kinds only; any
        // other type would be taken for one of them.
        if (!core::IsMemberLoadKind(m.LoadType) && !v.Refused(4)) {
            Report(Kind::UnknownCode, std::string(m_keyword->Label) + "： 荷重タイプが範囲外です（０～１８）" + Where(4, line));
            v.Refuse(4);
        }
        m_memberLoadOrigin.push_back(Origin(v));
    }

    void ReadCmqLoad(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 3, line)) return;
        auto& c = core::GrowByOne(Model.CmqLoads, Model.CmqLoadCount);
        v.Int(1, c.LoadCase);
        v.Int(2, c.Elem);
        v.Real(3, c.Ci);
        v.Real(4, c.Mo);
        v.Real(5, c.Cj);
        v.Real(6, c.Qi);
        v.Real(7, c.Qj);
        v.Int16(8, c.MG);
        ReportValues(v, line);
        m_cmqLoadOrigin.push_back(Origin(v));
    }

    void ReadTempLoad(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 7, line)) return;
        auto& t = core::GrowByOne(Model.TempLoads, Model.TempLoadCount);
        v.Int(1, t.LoadCase);
        v.Int(2, t.Elem);
        v.Real(3, t.Y1);
        v.Real(4, t.T1);
        v.Real(5, t.T2);
        v.Real(6, t.Alpha);
        v.Real(7, t.T0);
        v.Int16(8, t.J);
        ReportValues(v, line);
        m_tempLoadOrigin.push_back(Origin(v));
    }

    void ReadRigidZone(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 2, line)) return;
        auto& r = core::GrowByOne(Model.RigidZones, Model.RigidZoneCount);
        v.Int(1, r.RigidType);
        v.Real(2, r.LambdaI);
        v.Real(3, r.LambdaJ);
        ReportValues(v, line);
        CheckItemNumber(v, r.RigidType, line);
        // Each ratio is the length of a rigid zone as a part of the member's:
        // 0 ≤ λ < 1.
        for (const int field : {2, 3}) {
            const double lambda = field == 2 ? r.LambdaI : r.LambdaJ;
            if (v.Refused(field) || (lambda >= 0.0 && lambda < 1.0)) continue;
            Report(Kind::RigidZoneRatio, std::string(m_keyword->Label) + "： 剛域長比が範囲外です（０≦λ＜１）" + Where(field, line));
            v.Refuse(field);
        }
        m_rigidZoneOrigin.push_back(Origin(v));
        m_rigidNumberRefused = m_rigidNumberRefused || v.Refused(1);
    }

    void ReadSpring(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 2, line)) return;
        auto& k = core::GrowByOne(Model.Springs, Model.SpringCount);
        v.Int(1, k.Node);
        v.Real(2, k.K1);
        v.Real(3, k.K2);
        v.Real(4, k.K3);
        ReportValues(v, line);

        // A constant stays only in a direction whose restraint code is 2, on
        // every node read so far that carries the spring's number.
        bool wrongX = false, wrongY = false, wrongR = false;
        const auto* nodes = NodesNumbered(k.Node);
        if (nodes != nullptr) {
            for (const int position : *nodes) {
                const auto& n = Model.Nodes[position];
                if (k.K1 != 0.0 && n.CodeU != 2) { wrongX = true; k.K1 = 0.0; }
                if (k.K2 != 0.0 && n.CodeV != 2) { wrongY = true; k.K2 = 0.0; }
                if (k.K3 != 0.0 && n.CodeR != 2) { wrongR = true; k.K3 = 0.0; }
            }
        }
        if (nodes == nullptr && !v.Refused(1) && !m_nodeNumberRefused) Report(Kind::MissingNode, "支点ばねデータ　　　： 指定の節点が未定義エラー　　" + line);
        // A grid's three constants hold W, θx and θy.
        const bool grid = Model.AnalysisType == 3;
        const auto wrong = [&](const char* direction) {
            Report(Kind::SpringCode, std::string("支点ばねデータ　　　： ") + direction + "バネ支持設定が未定義エラー　　" + line);
        };
        if (wrongX) wrong(grid ? "Ｚ軸方向" : "Ｘ方向");
        if (wrongY) wrong(grid ? "Ｘ軸回り" : "Ｙ方向");
        if (wrongR) wrong(grid ? "Ｙ軸回り" : "回転");
    }

    void ReadForcedDisp(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 2, line)) return;
        auto& f = core::GrowByOne(Model.ForcedDisps, Model.ForcedDispCount);
        v.Int(1, f.Node);
        v.Int(2, f.LoadCase);
        v.Real(3, f.Sx);
        v.Real(4, f.Sy);
        v.Real(5, f.Sr);
        ReportValues(v, line);
        m_forcedDispOrigin.push_back(Origin(v));
        if (NodesNumbered(f.Node) == nullptr && !v.Refused(1) && !m_nodeNumberRefused) {
            Report(Kind::MissingNode, "強制変位データ　　　： 指定の節点が未定義エラー　　" + line);
        }
    }

    void ReadSameDisp(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count >= 2, line, Model.AnalysisType == 2)) return;
        int group = 0;
        v.Int(1, group);
        int position = 0;
        if (const auto it = m_groupPositions.find(group); it != m_groupPositions.end()) {
            position = it->second;
        } else {
            auto& g = core::GrowByOne(Model.SameDispGroups, Model.SameDispCount);
            g.Group = group;
            position = Model.SameDispCount;
            m_groupPositions.emplace(group, position);
            CheckItemNumber(v, group, line);
        }
        for (int k = 2; k <= count; ++k) {
            auto& g = Model.SameDispGroups[position];
            if (g.NodeCount >= core::MaxGroupNodes) {
                if (m_fullGroups.insert(group).second) {
                    Report(Kind::GroupLimit, "同一変形データ　　　： グループの節点数が上限を超えています（１００まで）　　グループ番号＝" + Num(group));
                }
                break;
            }
            int node = 0;
            v.Int(k, node);
            ++g.NodeCount;
            g.Nodes[g.NodeCount] = node;
            if (NodesNumbered(node) == nullptr && !v.Refused(k) && !m_nodeNumberRefused) {
                Report(Kind::MissingNode, "同一変形データ　　　　　： 指定の節点番号(" + Num(node) + ")が存在しません");
            }
        }
        ReportValues(v, line);
    }

    void ReadFrameFactor(LineValues& v, int count, const std::string& line)
    {
        if (!HasFields(count == 3, line)) return;
        auto& a = core::GrowByOne(Model.FrameFactors, Model.FrameFactorCount);
        v.Real(1, a.X1);
        v.Real(2, a.X2);
        // The factor as the line gives it: nothing when it is not stored, or
        // when the field is no number (both reported as such).
        double alpha = std::numeric_limits<double>::quiet_NaN();
        v.Real(3, alpha);
        if (!std::isnan(alpha)) a.Alpha = alpha;
        const bool factorRead = !std::isnan(alpha) && !BadNumberField(v.Text(3));
        ReportValues(v, line);
        // Every member and spring in the range is multiplied by the factor: 0
        // takes their stiffness away, a negative one turns it against the loads.
        if (factorRead && a.Alpha <= 0.0) {
            Report(Kind::FrameFactor, std::string(m_keyword->Label) + "： フレーム倍率が０以下です" + Where(3, line));
        }
    }

    // One message per number that occurs more than once, in ascending order;
    // a number whose field was refused is no number of the model.
    template <typename Rec>
    void CheckDuplicates(const std::vector<Rec>& array, int count, int Rec::*key, const std::vector<LineOrigin>& origin,
                         const char* message)
    {
        std::vector<int> numbers;
        numbers.reserve(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            if (!origin[static_cast<std::size_t>(i)].refused.Has(1)) numbers.push_back(array[i].*key);
        }
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 1; i < numbers.size(); ++i) {
            if (numbers[i] == numbers[i - 1] && (i == 1 || numbers[i - 1] != numbers[i - 2])) {
                Report(Kind::DuplicateNumber, message + Num(numbers[i]));
            }
        }
    }

    template <typename Rec>
    static std::unordered_set<int> NumberSet(const std::vector<Rec>& array, int count, int Rec::*key)
    {
        std::unordered_set<int> numbers;
        numbers.reserve(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) numbers.insert(array[i].*key);
        return numbers;
    }

    // The position of the first record of each number, as the solver stages look them up.
    template <typename Rec>
    static std::unordered_map<int, int> FirstByNumber(const std::vector<Rec>& array, int count, int Rec::*key)
    {
        std::unordered_map<int, int> first;
        first.reserve(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) first.emplace(array[i].*key, i);
        return first;
    }

    void CheckElementReferences()
    {
        const auto sections = FirstByNumber(Model.Sections, Model.SectionCount, &core::SectionRec::Section);
        const auto rigidZones = FirstByNumber(Model.RigidZones, Model.RigidZoneCount, &core::RigidZoneRec::RigidType);
        for (int i = 1; i <= Model.ElementCount; ++i) {
            const auto& e = Model.Elements[i];
            const LineOrigin& origin = m_elementOrigin[static_cast<std::size_t>(i)];
            const auto section = sections.find(e.Section);
            if (Model.SectionCount >= 1 && section == sections.end() && !origin.refused.Has(6) && !m_sectionNumberRefused) {
                Report(Kind::UndefinedSection, "要素データ　　　　　： 指定の断面番号が未定義です　　　要素番号＝" + Num(e.Elem) + "　　断面番号＝" + Num(e.Section));
            }
            if (section != sections.end()) CheckSectionStiffness(e, Model.Sections[section->second]);
            const auto rigidZone = e.RigidType != 0 ? rigidZones.find(e.RigidType) : rigidZones.end();
            if (Model.RigidZoneCount >= 1 && e.RigidType != 0 && rigidZone == rigidZones.end() && !origin.refused.Has(7) &&
                !m_rigidNumberRefused) {
                Report(Kind::UndefinedRigidZone, "要素データ　要素番号 " + Num(e.Elem) + "： 指定の剛域番号(" + Num(e.RigidType) + ")が存在しません ");
            }
            if (rigidZone != rigidZones.end()) CheckFlexibleLength(e, origin, rigidZone->second);
        }
    }

    // A member whose section has no Young's modulus has no stiffness at all:
    // its neighbours would take its forces without a word. A shear modulus
    // of 0 switches shear deformation off; a negative one would make the
    // member softer than rigid in shear.
    void CheckSectionStiffness(const core::ElementRec& e, const core::SectionRec& s)
    {
        const auto where = [&] { return "　　　要素番号＝" + Num(e.Elem) + "　　断面番号＝" + Num(s.Section); };
        if (!(s.E > 0.0)) Report(Kind::SectionStiffness, "要素データ　　　　　： 断面のヤング係数が０以下です" + where());
        if (s.G < 0.0) Report(Kind::SectionStiffness, "要素データ　　　　　： 断面のせん断弾性係数が負の値です" + where());
    }

    // Rigid zones as fractions of the member's length: together they must
    // leave part of the member to bend, and a part that means something: a
    // clear length under a thousandth of the member (the length within which
    // the external solver's deck puts a cut on the nearest node) is no
    // flexible member but rounding. Ratios refused on their card have been
    // reported there. The refusal names the element's line and its field of
    // the rigid-zone type.
    void CheckFlexibleLength(const core::ElementRec& e, const LineOrigin& elementOrigin, int zone)
    {
        const core::RigidZoneRec& r = Model.RigidZones[zone];
        const LineOrigin& origin = m_rigidZoneOrigin[static_cast<std::size_t>(zone)];
        if (origin.refused.Has(2) || origin.refused.Has(3)) return;
        const auto report = [&](const char* what) {
            Report(Kind::RigidZoneLength, "要素データ　要素番号 " + Num(e.Elem) + "： 剛域番号(" + Num(r.RigidType) + ")の" +
                                              what + "（λi＝" + numtext::ShortForm(r.LambdaI) + "　λj＝" +
                                              numtext::ShortForm(r.LambdaJ) + "）" + Where(7, elementOrigin));
        };
        if (r.LambdaI + r.LambdaJ >= 1.0) {
            report("剛域が部材の全長を占め、変形する部分がありません");
        } else if (RigidZoneClearLength(r.LambdaI, r.LambdaJ) < ShortestClearLength) {
            report("剛域の間の変形する部分が部材長の１／１０００より短く、解析できません");
        }
    }

    // Whether the load-case count is one the load cases can be checked
    // against: read, and within its range (a count out of range is reported
    // by itself, not through every load of the model).
    bool LoadCaseCountHolds() const
    {
        return m_hasControl && !m_controlOrigin.refused.Has(2) && Model.LoadCaseCount >= 1 &&
               Model.LoadCaseCount <= kMaxLoadCases;
    }

    // The load case in field `field` of a record out of range: its message
    // names the line and the field. The message's text is made only for a
    // load case out of range (a frame has tens of thousands of loads).
    void CheckLoadCase(int loadCase, const LineOrigin& origin, int field, const char* message)
    {
        if (!LoadCaseCountHolds() || origin.refused.Has(field)) return;
        if (loadCase > Model.LoadCaseCount || loadCase < 1) {
            Report(Kind::LoadCaseRange, message + Num(loadCase) + Where(field, origin));
        }
    }

    template <typename Rec>
    void CheckElementLoads(const std::vector<Rec>& loads, int count, const std::vector<LineOrigin>& origins,
                           const std::unordered_set<int>& elements, const char* undefinedMessage,
                           const char* caseMessage)
    {
        for (int i = 1; i <= count; ++i) {
            const auto& load = loads[i];
            const LineOrigin& origin = origins[static_cast<std::size_t>(i)];
            if (!elements.contains(load.Elem) && !origin.refused.Has(2) && !m_elementNumberRefused) {
                Report(Kind::UndefinedLoadTarget, undefinedMessage + Num(load.LoadCase) + "   要素番号＝" + Num(load.Elem));
            }
            CheckLoadCase(load.LoadCase, origin, 1, caseMessage);
        }
    }

    void CheckLoads()
    {
        for (int i = 1; i <= Model.NodalLoadCount; ++i) {
            const auto& p = Model.NodalLoads[i];
            const LineOrigin& origin = m_nodalLoadOrigin[static_cast<std::size_t>(i)];
            if (NodesNumbered(p.Node) == nullptr && !origin.refused.Has(2) && !m_nodeNumberRefused) {
                Report(Kind::UndefinedLoadTarget, "節点荷重データ　　　： 未定義の節点に荷重入力があります　　荷重ケース番号=" + Num(p.LoadCase) + "   節点番号＝" + Num(p.Node));
            }
            CheckLoadCase(p.LoadCase, origin, 1, "節点荷重データ　　　： 荷重ケース番号が指定範囲外です    荷重ケース番号=");
        }
        const auto elements = NumberSet(Model.Elements, Model.ElementCount, &core::ElementRec::Elem);
        CheckElementLoads(Model.MemberLoads, Model.MemberLoadCount, m_memberLoadOrigin, elements,
                          "要素荷重データ　　　： 未定義の要素に荷重入力があります　　荷重ケース番号=",
                          "要素荷重データ　　　： 荷重ケース番号が指定範囲外です    荷重ケース番号=");
        CheckElementLoads(Model.CmqLoads, Model.CmqLoadCount, m_cmqLoadOrigin, elements,
                          "ＣＭＱ荷重データ　　： 未定義の要素にＣＭＱ荷重入力があります　　荷重ケース番号=",
                          "ＣＭＱ荷重データ　　： 荷重ケース番号が指定範囲外です    荷重ケース番号=");
        CheckElementLoads(Model.TempLoads, Model.TempLoadCount, m_tempLoadOrigin, elements,
                          "温度荷重データ　　　： 未定義の要素に温度荷重入力があります　　荷重ケース番号=",
                          "温度荷重データ　　　： 荷重ケース番号が指定範囲外です    荷重ケース番号=");
    }

    // The first of `fields` (in order) whose code is not among the known, and
    // not refused; 0 when none.
    static int UnknownCodeField(std::initializer_list<std::pair<int, int>> fields, const LineOrigin& origin,
                                bool (*known)(int))
    {
        for (const auto& [field, code] : fields) {
            if (!known(code) && !origin.refused.Has(field)) return field;
        }
        return 0;
    }

    // Codes the solver stages only know by value: a restraint code outside
    // 0, 1, 2, 4, an end condition outside 0, 1, and a load coordinate system
    // outside its range would otherwise be solved as something else.
    void CheckCodes()
    {
        const auto knownRestraint = [](int code) { return code == 0 || code == 1 || code == 2 || code == 4; };
        for (int i = 1; i <= Model.NodeCount; ++i) {
            const auto& n = Model.Nodes[i];
            const LineOrigin& origin = m_nodeOrigin[static_cast<std::size_t>(i)];
            if (const int k = UnknownCodeField({{4, n.CodeU}, {5, n.CodeV}, {6, n.CodeR}}, origin, knownRestraint); k != 0) {
                Report(Kind::UnknownCode, "節点データ　　　　　： 拘束条件が正しくありません（０，１，２，４）　　節点番号＝" + Num(n.Node) + Where(k, origin));
            }
        }
        const auto endCondition = [](int code) { return code == 0 || code == 1; };
        for (int i = 1; i <= Model.ElementCount; ++i) {
            const auto& e = Model.Elements[i];
            const LineOrigin& origin = m_elementOrigin[static_cast<std::size_t>(i)];
            if (const int k = UnknownCodeField({{4, e.EndCondI}, {5, e.EndCondJ}}, origin, endCondition); k != 0) {
                Report(Kind::UnknownCode, "要素データ　　　　　： 材端条件が正しくありません（０，１）　　要素番号＝" + Num(e.Elem) + Where(k, origin));
            }
        }
        for (int i = 1; i <= Model.MemberLoadCount; ++i) {
            const auto& load = Model.MemberLoads[i];
            const LineOrigin& origin = m_memberLoadOrigin[static_cast<std::size_t>(i)];
            if (UnknownCodeField({{7, load.MG}}, origin, [](int code) { return code >= 0 && code <= 2; }) != 0) {
                Report(Kind::UnknownCode, "要素荷重データ　　　： 座標系が範囲外です（０～２）　　荷重ケース番号=" + Num(load.LoadCase) + "   要素番号＝" + Num(load.Elem) + Where(7, origin));
            }
        }
        for (int i = 1; i <= Model.CmqLoadCount; ++i) {
            const auto& load = Model.CmqLoads[i];
            const LineOrigin& origin = m_cmqLoadOrigin[static_cast<std::size_t>(i)];
            if (UnknownCodeField({{8, load.MG}}, origin, [](int code) { return code >= 0 && code <= 1; }) != 0) {
                Report(Kind::UnknownCode, "ＣＭＱ荷重データ　　： 座標系が範囲外です（０～１）　　荷重ケース番号=" + Num(load.LoadCase) + "   要素番号＝" + Num(load.Elem) + Where(8, origin));
            }
        }
    }

    // A member load in global axes (MG 1 vertical, MG 2 horizontal) acts
    // over the member's horizontal or vertical projection: on a member
    // without length there (a column, a beam, or a member that lies across
    // that axis as the structure check takes it) it has nowhere to act, and
    // its formulas would give nothing or divide by that length.
    void CheckProjectedMemberLoads()
    {
        const auto elements = FirstByNumber(Model.Elements, Model.ElementCount, &core::ElementRec::Elem);
        for (int i = 1; i <= Model.MemberLoadCount; ++i) {
            const auto& load = Model.MemberLoads[i];
            if (load.MG != 1 && load.MG != 2) continue;
            const LineOrigin& origin = m_memberLoadOrigin[static_cast<std::size_t>(i)];
            if (origin.refused.Has(2) || origin.refused.Has(7)) continue;
            const auto element = elements.find(load.Elem);
            if (element == elements.end()) continue;  // reported as an undefined element
            const auto& e = Model.Elements[element->second];
            const auto* nodesI = NodesNumbered(e.NodeI);
            const auto* nodesJ = NodesNumbered(e.NodeJ);
            if (nodesI == nullptr || nodesJ == nullptr || e.Length == 0.0) continue;  // reported with the element
            const auto& nI = Model.Nodes[nodesI->front()];
            const auto& nJ = Model.Nodes[nodesJ->front()];
            const bool vertical = load.MG == 1;
            const double projection = std::fabs(vertical ? nJ.X - nI.X : nJ.Y - nI.Y);
            if (projection > ParallelSine * e.Length) continue;
            Report(Kind::ProjectedLoad,
                   std::string("要素荷重データ　　　： ") +
                       (vertical ? "水平投影長さが０の要素に鉛直荷重（ＭＧ＝１）は載荷できません"
                                 : "鉛直投影長さが０の要素に水平荷重（ＭＧ＝２）は載荷できません") +
                       "　　荷重ケース番号=" + Num(load.LoadCase) + "   要素番号＝" + Num(load.Elem) + Where(7, origin));
        }
    }

    // Whether the inclined-roller field of the control data is 0 or 1 (or was
    // refused on its line, which has been reported).
    bool InclinedRollerFlagKnown() const
    {
        return !m_hasControl || m_controlOrigin.refused.Has(4) || Model.InclinedRollerFlag == 0 ||
               Model.InclinedRollerFlag == 1;
    }

    // A frame node coded 4 is an inclined roller, which only the external
    // solver holds and only where the control data put the rollers in play
    // (field 4 = 1): otherwise the node would be solved as free in those
    // directions, its support left out. (Plane grids take no inclined
    // rollers at all; the analysis refuses those itself.)
    // With the rollers in play, a roller is coded 4 in both U and V with θ
    // fixed or free (0 or 1): a 4 in one of them alone, or beside a
    // rotational spring, would be solved as free in that direction.
    void CheckInclinedRollers()
    {
        if (!m_hasControl || m_controlOrigin.refused.Has(4)) return;
        if (Model.AnalysisType == 3) return;
        const bool inPlay = Model.InclinedRollerFlag == 1;
        for (int i = 1; i <= Model.NodeCount; ++i) {
            const auto& n = Model.Nodes[i];
            const LineOrigin& origin = m_nodeOrigin[static_cast<std::size_t>(i)];
            if (origin.refused.Has(4) || origin.refused.Has(5) || origin.refused.Has(6)) continue;
            if (n.CodeU != 4 && n.CodeV != 4 && n.CodeR != 4) continue;
            if (!inPlay) {
                const int k = n.CodeU == 4 ? 4 : n.CodeV == 4 ? 5 : 6;
                Report(Kind::InclinedRoller, "節点データ　　　　　： 傾斜ローラ支持（４）はコントロールデータの傾斜ローラの有無が１のときだけ指定できます　　節点番号＝" + Num(n.Node) + Where(k, origin));
                continue;
            }
            if (n.CodeU == 4 && n.CodeV == 4 && (n.CodeR == 0 || n.CodeR == 1)) continue;
            const int k = n.CodeU != 4 ? 4 : n.CodeV != 4 ? 5 : 6;
            Report(Kind::InclinedRoller, "節点データ　　　　　： 傾斜ローラ支持（４）はＵとＶの両方に指定し、θは０か１としてください　　節点番号＝" + Num(n.Node) + Where(k, origin));
        }
    }

    // A node in two same-displacement groups would tie both groups together;
    // which of them the user meant is a guess, so the model is not solved.
    void CheckGroupOverlap()
    {
        if (Model.AnalysisType != 2) return;
        std::unordered_map<int, int> groupOf;  // node number -> the first group that lists it
        for (int g = 1; g <= Model.SameDispCount; ++g) {
            const auto& group = Model.SameDispGroups[g];
            std::unordered_set<int> reported;
            for (int k = 1; k <= group.NodeCount; ++k) {
                const int node = group.Nodes[k];
                const auto [it, added] = groupOf.emplace(node, group.Group);
                if (added || it->second == group.Group || !reported.insert(node).second) continue;
                Report(Kind::GroupOverlap, "同一変形データ　　　： 節点が２つのグループにあります　　節点番号＝" + Num(node) +
                                               "　　グループ番号＝" + Num(it->second) + "，" + Num(group.Group));
            }
        }
    }

    void CheckForcedDispCases()
    {
        for (int i = 1; i <= Model.ForcedDispCount; ++i) {
            CheckLoadCase(Model.ForcedDisps[i].LoadCase, m_forcedDispOrigin[static_cast<std::size_t>(i)], 2,
                          "強制変位データ　　　： 荷重ケース番号が指定範囲外です    荷重ケース番号=");
        }
    }

    void CheckControl()
    {
        if (!m_hasControl) {
            Report(Kind::Control, "コントロールデータ　： コントロールデータがありません");
            return;
        }
        if ((Model.AnalysisType < 1 || Model.AnalysisType > 3) && !m_controlOrigin.refused.Has(1)) {
            Report(Kind::Control, "コントロールデータ　： 解析種別が範囲外です（１～３）　　解析種別＝" + Num(Model.AnalysisType) + Where(1, m_controlOrigin));
        }
        if ((Model.LoadCaseCount < 1 || Model.LoadCaseCount > kMaxLoadCases) && !m_controlOrigin.refused.Has(2)) {
            Report(Kind::Control, "コントロールデータ　： 荷重ケース数が範囲外です（１～２０）　　荷重ケース数＝" + Num(Model.LoadCaseCount) + Where(2, m_controlOrigin));
        }
        // Field 4 says whether the inclined rollers are in use: only 1 puts
        // them in play, so any other value would leave every roller out.
        if (!InclinedRollerFlagKnown()) {
            Report(Kind::Control, "コントロールデータ　： 傾斜ローラの有無が範囲外です（０，１）　　傾斜ローラの有無＝" + Num(Model.InclinedRollerFlag) + Where(4, m_controlOrigin));
        }
    }

    void CheckSizes()
    {
        if (Model.NodeCount > kMaxSolverNodes) {
            Report(Kind::ModelSize, "節点データ　　　　　： 節点数が上限を超えています（５０００まで）　　節点数＝" + Num(Model.NodeCount));
        }
        if (Model.ElementCount > kMaxSolverElements) {
            Report(Kind::ModelSize, "要素データ　　　　　： 要素数が上限を超えています（５０００まで）　　要素数＝" + Num(Model.ElementCount));
        }
        if (Model.AnalysisType == 2 && Model.SameDispCount > kMaxGroups) {
            Report(Kind::GroupLimit, "同一変形データ　　　： グループ数が上限を超えています（２０まで）　　グループ数＝" + Num(Model.SameDispCount));
        }
    }

    std::vector<InputProblem>& m_problems;
    const KeywordInfo* m_keyword = nullptr;
    CommaFields m_fields;  // views into the line being read
    bool m_hasControl = false;
    LineOrigin m_controlOrigin;  // of the last control line
    // Whether a node, element, section or rigid-zone number was refused on its
    // card: which numbers the model holds is then not known, and a reference
    // to one it lacks is not reported (the refusal has been).
    bool m_nodeNumberRefused = false, m_elementNumberRefused = false, m_sectionNumberRefused = false,
         m_rigidNumberRefused = false;
    std::size_t m_lineNumber = 0;  // the line being read, from 1
    // The file's bytes, for the text of a line that a check after reading
    // names, and its lines cut apart once one is wanted.
    std::string_view m_source;
    std::vector<std::string_view> m_sourceLines;
    // Per record (from 1, entry 0 unused): the line it came from.
    std::vector<LineOrigin> m_nodeOrigin{1}, m_elementOrigin{1}, m_sectionOrigin{1}, m_nodalLoadOrigin{1},
        m_memberLoadOrigin{1}, m_cmqLoadOrigin{1}, m_tempLoadOrigin{1}, m_rigidZoneOrigin{1}, m_forcedDispOrigin{1};
    // Positions of the nodes read so far, by number, in file order.
    std::unordered_map<int, std::vector<int>> m_nodePositions;
    std::unordered_map<int, int> m_groupPositions;
    std::unordered_set<int> m_fullGroups;
};

// The bytes of the model file, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

// Cuts text at LF (a CR before it is dropped); a last line without an end is kept.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Feeds the file's lines to the reader. A file that is not CP932 throughout
// is decoded line by line, and the lines that are not are reported and skipped.
void FeedLines(const std::string& bytes, ModelFileReader& reader)
{
    std::string utf8;
    bool whole = true;
    try {
        utf8 = textfile::Cp932ToUtf8(bytes);
    } catch (const KorvelError&) {
        whole = false;
    }
    if (whole) {
        for (const auto line : SplitLines(utf8)) reader.ReadLine(line);
        return;
    }
    const auto lines = SplitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsAscii(lines[i])) {
            reader.ReadLine(lines[i]);
            continue;
        }
        std::string decoded;
        try {
            decoded = textfile::Cp932ToUtf8(lines[i]);
        } catch (const KorvelError&) {
            reader.ReportBadEncoding(i + 1);
            continue;
        }
        reader.ReadLine(decoded);
    }
}

std::vector<std::string> Messages(const std::vector<InputProblem>& problems)
{
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const auto& p : problems) lines.push_back(p.Message);
    return lines;
}

void WriteErrorFile(const std::string& errorFolder, AnalysisInputResult& result)
{
    const std::filesystem::path file = std::filesystem::path(errorFolder) / "InputErr.txt";
    try {
        if (errorFolder.empty()) throw KorvelError("作業フォルダが設定されていません");
        textfile::WriteLines(file, Messages(result.Problems));
    } catch (const std::exception& e) {
        result.Problems.push_back({Kind::ErrorFile, "入力エラーファイルを書き込めません　　" + file.string() + "　　" + e.what()});
    }
}

}  // namespace

int SplitCommaFields(std::string_view line, std::vector<std::string>& fields)
{
    CommaFields views;
    const int count = SplitCommaFieldViews(line, views);
    fields.assign(views.views.begin(), views.views.end());
    return count;
}

core::AnalysisModelRec ModelRecordOf(const std::string& bytes)
{
    // A timber section named on a card is looked up in its table, which the
    // look-up loads when nobody has: it goes again, as it came.
    const bool tablesLoaded = core::SectionTablesLoaded != 0;
    std::vector<InputProblem> problems;
    ModelFileReader reader(problems);
    try {
        FeedLines(bytes, reader);
        reader.CheckAfterReading();
    } catch (...) {
        if (!tablesLoaded && core::SectionTablesLoaded != 0) core::ClearSectionTables();
        throw;
    }
    if (!tablesLoaded && core::SectionTablesLoaded != 0) core::ClearSectionTables();
    core::AnalysisModelRec model = std::move(reader.Model);
    core::EnlargeToCapacity(model);
    return model;
}

AnalysisInputResult ReadAnalysisInput(const std::string& modelFile, bool checkInput)
{
    return ReadAnalysisInput(modelFile, checkInput, core::WorkFolder);
}

AnalysisInputResult ReadAnalysisInput(const std::string& modelFile, bool checkInput,
                                      const std::string& errorFolder)
{
    AnalysisInputResult result;
    const std::filesystem::path path(modelFile);
    std::error_code error;
    const bool exists = !modelFile.empty() && std::filesystem::exists(path, error);
    std::optional<std::string> bytes;
    if (exists) bytes = ReadFileBytes(path);
    if (!bytes) {
        result.Problems.push_back({Kind::ReadFailure, exists
            ? "モデルファイル　　　： ファイルを読み込めません　　" + modelFile
            : "モデルファイル　　　： ファイルが見つかりません　　" + modelFile});
        if (checkInput) WriteErrorFile(errorFolder, result);
        return result;
    }

    ModelFileReader reader(result.Problems);
    reader.SetSource(*bytes);
    FeedLines(*bytes, reader);
    reader.CheckAfterReading();

    result.AsRead = std::move(reader.Model);
    result.Model = result.AsRead;
    try {
        ConvertToSolverUnits(result.Model, result.AsRead.UnitFactor);
        result.Usable = HasOnlyFiniteValues(result.Model);
    } catch (const KorvelError&) {
        result.Usable = false;
    }
    if (!result.Usable) {
        result.Problems.push_back({Kind::Conversion, "単位換算　　　　　　： 解析用の単位への換算で数値が範囲を超えました"});
    }
    result.Read = true;
    if (checkInput) WriteErrorFile(errorFolder, result);
    return result;
}

}  // namespace korvel::analysis

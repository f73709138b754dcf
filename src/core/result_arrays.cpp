// Loading of the results for drawing and for the timber design from FT021
// and FT031.
#include "core/result_arrays.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/model.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"

namespace korvel::core {

namespace {

namespace fs = std::filesystem;

// Free-form numeric fields of a result file: a field ends at a comma, a
// blank or a line end; blanks around a comma belong to that one separator,
// and two commas enclose an empty field. The files hold ASCII numbers only,
// so the bytes are taken as they are; anything else fails as "not a number".
class FieldCursor {
public:
    explicit FieldCursor(std::string text) : m_text(std::move(text)) {}

    // The next field (a view into the file's text, valid while the cursor
    // lives), or false when the file is used up.
    bool Next(std::string_view& field)
    {
        for (;;) {
            SkipBlanks();
            if (m_pos >= m_text.size()) return false;
            if (!IsLineEnd(m_text[m_pos])) break;
            ++m_pos;  // an empty line (or the rest of one) holds no field
        }
        if (m_text[m_pos] == ',') {
            field = {};
            ++m_pos;
            return true;
        }
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsBlank(m_text[m_pos]) &&
               !IsLineEnd(m_text[m_pos])) {
            ++m_pos;
        }
        field = std::string_view(m_text).substr(start, m_pos - start);
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == ',') ++m_pos;
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
    }

    std::string m_text;
    std::size_t m_pos = 0;
};

bool ReadWholeFile(const fs::path& file, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // In one read: the result files of a large frame run to tens of megabytes.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

// A field as the original runtime converted it: an empty field is 0, a
// field that is not one complete number fails.
bool ConvertField(std::string_view field, double& value)
{
    if (field.empty()) {
        value = 0.0;
        return true;
    }
    if (!numtext::IsCompleteNumber(field)) return false;
    value = numtext::Val(field);
    return std::isfinite(value);
}

// Reads `count` fields into `fields`; false when the file ends first.
bool ReadRecordFields(FieldCursor& cursor, std::string_view* fields, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!cursor.Next(fields[i])) return false;
    }
    return true;
}

int NonNegative(int count) { return std::max(count, 0); }

// Row r's number: the r-th entry's number of a model table (0 where the
// table is shorter than its count).
template <typename Rec>
std::vector<int> TableNumbers(const std::vector<Rec>& table, int count, int Rec::*number)
{
    std::vector<int> numbers(static_cast<std::size_t>(count) + 1, 0);
    for (int r = 1; r <= count && static_cast<std::size_t>(r) < table.size(); ++r)
        numbers[static_cast<std::size_t>(r)] = table[static_cast<std::size_t>(r)].*number;
    return numbers;
}

bool ReadStressTable(const AnalysisModelRec& model, const std::string& ft031,
                     std::vector<std::vector<StressRec>>& rows, ResultRowNumbers& numbers)
{
    const int elementCount = NonNegative(model.ElementCount);
    const int loadCaseCount = NonNegative(model.LoadCaseCount);
    rows.assign(static_cast<std::size_t>(elementCount) + 1,
                std::vector<StressRec>(static_cast<std::size_t>(loadCaseCount) + 1));
    numbers.Clear();

    const fs::path file = fs::path(ft031);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::string text;
    if (!ReadWholeFile(file, text)) return false;
    numbers.Assign(TableNumbers(model.Elements, elementCount, &ElementRec::Elem));
    FieldCursor cursor(std::move(text));

    // File order of one record: N(I), Q(I), M(I), N(J), Q(J), M(J), M(C).
    static constexpr double StressRec::*FileOrder[7] = {&StressRec::Ni, &StressRec::Qi, &StressRec::Mi,
                                                        &StressRec::Nj, &StressRec::Qj, &StressRec::Mj,
                                                        &StressRec::Mc};
    std::string_view fields[7];
    for (int lc = 1; lc <= loadCaseCount; ++lc) {
        for (int e = 1; e <= elementCount; ++e) {
            if (!ReadRecordFields(cursor, fields, 7)) return false;
            StressRec& rec = rows[e][lc];
            for (int k = 0; k < 7; ++k) {
                double value = 0.0;
                if (!ConvertField(fields[k], value)) return false;
                rec.*FileOrder[k] = value;
            }
        }
    }
    return true;
}

}  // namespace

void ResultRowNumbers::Assign(std::vector<int> numbers)
{
    if (numbers.empty()) numbers.push_back(0);
    m_numbers = std::move(numbers);
    m_first.clear();
    m_first.reserve(m_numbers.size());
    for (std::size_t r = 1; r < m_numbers.size(); ++r) {
        if (m_numbers[r] != 0) m_first.emplace(m_numbers[r], static_cast<int>(r));  // keeps the first
    }
}

void ResultRowNumbers::Clear() { Assign({0}); }

int ResultRowNumbers::RowOf(int number) const
{
    if (number == 0) return 0;
    const auto it = m_first.find(number);
    return it == m_first.end() ? 0 : it->second;
}

int ResultRowNumbers::NumberOf(int row) const
{
    if (row <= 0 || static_cast<std::size_t>(row) >= m_numbers.size()) return 0;
    return m_numbers[static_cast<std::size_t>(row)];
}

const NodeRec* ResultDrawingData::NodeOf(int number) const
{
    const int row = NodeRows.RowOf(number);
    if (row <= 0 || static_cast<std::size_t>(row) >= Nodes.size()) return nullptr;
    return &Nodes[static_cast<std::size_t>(row)];
}

ResultDrawingData UnanalysedDrawingData(const AnalysisModelRec& model)
{
    ResultDrawingData data;
    data.Model = ModelUnitsOf(model);
    const int nodeCount = NonNegative(model.NodeCount);
    data.Nodes.assign(static_cast<std::size_t>(nodeCount) + 1, NodeRec{});
    for (int r = 1; r <= nodeCount && static_cast<std::size_t>(r) < model.Nodes.size(); ++r)
        data.Nodes[static_cast<std::size_t>(r)] = model.Nodes[static_cast<std::size_t>(r)];
    data.NodeRows.Assign(TableNumbers(model.Nodes, nodeCount, &NodeRec::Node));
    const std::size_t columns = static_cast<std::size_t>(NonNegative(model.LoadCaseCount)) + 1;
    data.Displacements.Rows.assign(1, std::vector<DisplacementRec>(columns));
    data.Stresses.Rows.assign(1, std::vector<StressRec>(columns));
    return data;
}

ResultDrawingData LoadResultDrawingData(const AnalysisModelRec& model, const std::string& resultFolder)
{
    ResultDrawingData data = UnanalysedDrawingData(model);
    data.DisplacementsRead = ReadDisplacementRows(model, resultFolder + "FT021", data.Displacements);
    data.StressesRead = ReadStressRows(model, resultFolder + "FT031", data.Stresses);
    return data;
}

bool ReadStressRows(const AnalysisModelRec& model, const std::string& ft031, ResultRows<StressRec>& rows)
{
    return ReadStressTable(model, ft031, rows.Rows, rows.Numbers);
}

const StressRec* StressOf(int elementNumber, int loadCase)
{
    return ResultAt(StressResults, StressResultElements, elementNumber, loadCase);
}

bool LoadStressResults(const AnalysisModelRec& model)
{
    return ReadStressTable(model, AnalysisWorkFolder + "FT031", StressResults, StressResultElements);
}

std::vector<double> ReadStressFileValues(std::size_t count)
{
    const fs::path file = fs::path(AnalysisWorkFolder + "FT031");
    std::error_code ec;
    std::string text;
    if (!fs::is_regular_file(file, ec) || !ReadWholeFile(file, text))
        throw KorvelError("ファイルが見つかりません。: FT031", 53);
    FieldCursor cursor(std::move(text));
    std::vector<double> values;
    values.reserve(count);
    std::string_view field;
    while (values.size() < count) {
        if (!cursor.Next(field))
            throw KorvelError("ファイルの終わりを越えて読み込もうとしました。: FT031", 62);
        double value = 0.0;
        bool converted = false;
        try {
            converted = ConvertField(field, value);
        } catch (const KorvelError&) {
            throw KorvelError("オーバーフローしました。: FT031", 6);
        }
        if (!converted) throw KorvelError("型が一致しません。: FT031", 13);
        values.push_back(value);
    }
    return values;
}

bool ReadDisplacementRows(const AnalysisModelRec& model, const std::string& ft021, ResultRows<DisplacementRec>& rows)
{
    const int nodeCount = NonNegative(model.NodeCount);
    const int loadCaseCount = NonNegative(model.LoadCaseCount);
    const std::vector<DisplacementRec> columns(static_cast<std::size_t>(loadCaseCount) + 1);
    const fs::path file = fs::path(ft021);
    std::error_code ec;
    std::string text;
    if (!fs::is_regular_file(file, ec) || !ReadWholeFile(file, text)) {
        rows.Rows.assign(1, columns);
        rows.Numbers.Clear();
        return false;
    }

    rows.Rows.assign(static_cast<std::size_t>(nodeCount) + 1, columns);
    rows.Numbers.Assign(TableNumbers(model.Nodes, nodeCount, &NodeRec::Node));
    FieldCursor cursor(std::move(text));

    static constexpr double DisplacementRec::*FileOrder[3] = {&DisplacementRec::D1, &DisplacementRec::D2,
                                                              &DisplacementRec::D3};
    std::string_view fields[3];
    for (int lc = 1; lc <= loadCaseCount; ++lc) {
        for (int n = 1; n <= nodeCount; ++n) {
            if (!ReadRecordFields(cursor, fields, 3)) return false;
            DisplacementRec& rec = rows.Rows[n][lc];
            for (int k = 0; k < 3; ++k) {
                double value = 0.0;
                if (!ConvertField(fields[k], value)) return false;
                rec.*FileOrder[k] = value;
            }
        }
    }
    return true;
}

void DeleteAllPrnSet()
{
    const fs::path file = fs::path(WorkFolder + "AllPrnSet.txt");
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    // A link of that name is removed itself, never its target.
    if (fs::is_regular_file(status) || fs::is_symlink(status)) {
        fs::remove(file);  // a failure reaches the caller as filesystem_error
    }
}

double VectorAngleDegrees(double dy, double dx)
{
    if (dx == 0.0) {
        if (dy > 0.0) return 90.0;
        if (dy < 0.0) return 270.0;
        return 0.0;
    }
    const double a = std::atan(dy / dx) * 180.0 / Pi;
    if (dx > 0.0) {
        if (dy > 0.0) return a;
        if (dy < 0.0) return a + 360.0;
        return 0.0;
    }
    if (dy == 0.0) return 180.0;
    return a + 180.0;
}

}  // namespace korvel::core

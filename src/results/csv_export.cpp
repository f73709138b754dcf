// The result CSV export: reading and checking the result files, the three
// file layouts and the writability check that creates nothing.
#include "results/csv_export.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "analysis/results/merge.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::results {

namespace {

namespace fs = std::filesystem;

// The numeric fields of a result file: a field ends at a comma, a blank or a
// line end; blanks around a comma belong to that one separator.
class ResultFields {
public:
    explicit ResultFields(std::string text) : m_text(std::move(text)) {}

    // The next value; false when the file is used up or the field is not
    // one finite number (an empty field between two commas is 0).
    bool Next(double& value)
    {
        // Line ends are skipped only in front of a field, so blank lines add no values and a
        // record may run over several lines. A comma at the end of a line adds no zero either:
        // "1," followed by "2" on the next line gives 1 and 2.
        for (;;) {
            SkipBlanks();
            if (m_pos >= m_text.size()) return false;
            if (m_text[m_pos] != '\r' && m_text[m_pos] != '\n') break;
            ++m_pos;
        }
        std::string field;
        // Standing on a comma here means an empty field. In "1,,3" the first call takes "1" and
        // its comma, the second finds the next comma and gives 0, the third gives 3.
        if (m_text[m_pos] != ',') {
            while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsBlank(m_text[m_pos]) &&
                   m_text[m_pos] != '\r' && m_text[m_pos] != '\n') {
                field.push_back(m_text[m_pos++]);
            }
            // Blanks after the field must go before the comma test below. Otherwise the comma in
            // "1 , 2" would be left for the next call and read as an extra 0.
            SkipBlanks();
        }
        if (m_pos < m_text.size() && m_text[m_pos] == ',') ++m_pos;
        if (field.empty()) {
            value = 0.0;
            return true;
        }
        if (!numtext::IsCompleteNumber(field)) return false;
        try {
            value = numtext::Val(field);
        } catch (const std::exception&) {
            return false;
        }
        // The value is assigned before this check, so a caller must not use it after false.
        return std::isfinite(value);
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
    }

    std::string m_text;
    // The only reading state: it moves forward and never back, even past a field that was refused,
    // so values must be asked for in file order.
    std::size_t m_pos = 0;
};

bool ReadWholeFile(const fs::path& file, std::string& text)
{
    // With the error code a path that cannot be examined gives false instead of an exception. A
    // folder is refused here too.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A whole number that fits a 32-bit integer.
bool AsInt32(double v, int& out)
{
    // The range is tested before the cast, since converting a double outside int's range is
    // undefined. NaN fails the first comparison, infinity the range; 3.5 and 2147483648 are
    // refused as well.
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// value × factor, false when the product is no longer finite.
bool Scaled(double value, double factor, double& out)
{
    out = value * factor;
    return std::isfinite(out);
}

// Whole numbers come in as doubles too, which hold every 32-bit integer exactly.
std::string Row(std::initializer_list<double> values)
{
    std::string line;
    bool first = true;
    for (const double v : values) {
        if (!first) line += ", ";
        first = false;
        line += numtext::PlainForm(v);
    }
    return line;
}

// The label must keep step with CsvForceFactor, which decides by the same two fields: a factor
// changed there without its label here would put a wrong unit over the figures.
std::string ForceUnit(const core::AnalysisModelRec& model)
{
    if (model.OutputUnits == 0) return model.SmallForceUnit == 0 ? "T" : "Kg";
    return model.SmallForceUnit == 0 ? "kN" : "N";
}

// True when the file can be written in place without anything being created
// or changed now: an ordinary file the user may write, or no file at all in a
// folder the user may write into.
bool CanWriteWithoutTouching(const fs::path& folder, const fs::path& file)
{
    // The length is counted in bytes and includes the six-byte suffix, so a base name of up to 249
    // bytes passes.
    if (file.filename().string().size() > 255) return false;
    std::error_code ec;
    // A symbolic link is judged as itself and not by what it points to, so a link in the target's
    // place is refused below, even a dangling one.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return false;
        if (::access(file.c_str(), W_OK) != 0) return false;
    }
    // Creating or renaming an entry needs both write and search permission on the folder. This
    // holds for an existing target too, because it is replaced by a new file.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string CsvUnreadableMessage(const std::string& resultFileName)
{
    return "解析結果ファイル " + resultFileName + " を読み込めませんでした";
}

std::string CsvBaseNameFor(const std::string& modelFile)
{
    // Without this the unsigned subtraction below would wrap around for a name shorter than four
    // bytes.
    if (modelFile.size() < 4) return modelFile;
    std::string tail = modelFile.substr(modelFile.size() - 4);
    // Only the copied tail is changed, so the returned name keeps its letter case. The unsigned
    // char parameter matters because toupper is undefined for negative values, which bytes of
    // Japanese text can be.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return tail == ".INP" ? modelFile.substr(0, modelFile.size() - 4) : modelFile;
}

std::string WithFinalSlash(const std::string& folder)
{
    // An empty folder is left alone because adding the slash would turn it into the root folder.
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

double CsvForceFactor(const core::AnalysisModelRec& model)
{
    // Results in t become Kg by 1000, so 2.5 is written as 2500. In the other unit system
    // UnitFactor comes on top: with 9.8 the factor is 9.8 for kN and 9800 for N.
    const double small = model.SmallForceUnit == 0 ? 1.0 : 1000.0;
    return model.OutputUnits == 0 ? small : model.UnitFactor * small;
}

bool ReadCsvResults(const core::AnalysisModelRec& model, const std::string& workFolder, CsvResults& results,
                    std::string& message)
{
    // Each table is filled locally and moved into the results only when its file has been read to
    // the last expected value. The expected number of values comes from the model's counts, so
    // anything after them in a file is not looked at.
    results = {};
    // Negative counts become 0 here, as they would otherwise turn into huge sizes when cast for
    // the tables. With 0 the table is empty, but its file must still exist.
    const int nodeCount = std::max(model.NodeCount, 0);
    const int elementCount = std::max(model.ElementCount, 0);
    const int caseCount = std::max(model.LoadCaseCount, 0);
    const double factor = CsvForceFactor(model);
    // Tables already read are dropped as well, so a false return never leaves the caller with part
    // of the results.
    const auto fail = [&](const char* name) {
        message = CsvUnreadableMessage(name);
        results = {};
        return false;
    };
    // One buffer serves all the files. Each reader moves it away, which is fine because
    // ReadWholeFile assigns the whole content anew.
    std::string text;

    // FT021: per load case, per node position: dx, dy (m), dr (rad).
    if (!ReadWholeFile(workFolder + "FT021", text)) return fail("FT021");
    {
        ResultFields in(std::move(text));
        std::vector<CsvDisplacementRow> byCase(static_cast<std::size_t>(nodeCount) * caseCount);
        for (int lc = 1; lc <= caseCount; ++lc) {
            for (int p = 1; p <= nodeCount; ++p) {
                double v[3];
                for (double& x : v) {
                    if (!in.Next(x)) return fail("FT021");
                }
                // The file runs case by case, the table node by node, so the row is computed. With
                // 2 load cases, node position 2 in case 1 goes to (2 - 1) * 2 + 0 = 2, right after
                // both rows of position 1.
                CsvDisplacementRow& row = byCase[static_cast<std::size_t>(p - 1) * caseCount + (lc - 1)];
                // FT021 holds no node numbers: the position alone links a value to its node, so
                // the model must have the node order the analysis used. Entries count from 1.
                row.Node = model.Nodes[p].Node;
                row.LoadCase = lc;
                // Metres become centimetres, 0.0123 giving 1.23, while the rotation stays in
                // radians. The product is checked again because a very large finite value can
                // overflow.
                if (!Scaled(v[0], 100.0, row.Dx) || !Scaled(v[1], 100.0, row.Dy)) return fail("FT021");
                row.Dr = v[2];
            }
        }
        results.Displacements = std::move(byCase);
    }

    // FT031: per load case, per element position: seven forces.
    if (!ReadWholeFile(workFolder + "FT031", text)) return fail("FT031");
    {
        ResultFields in(std::move(text));
        std::vector<CsvForceRow> byCase(static_cast<std::size_t>(elementCount) * caseCount);
        for (int lc = 1; lc <= caseCount; ++lc) {
            for (int e = 1; e <= elementCount; ++e) {
                CsvForceRow& row = byCase[static_cast<std::size_t>(e - 1) * caseCount + (lc - 1)];
                row.Element = model.Elements[e].Elem;
                row.LoadCase = lc;
                for (double& x : row.Values) {
                    double v = 0.0;
                    // Forces and moments share one factor, since only the force part of t·m is
                    // converted and the metre stays.
                    if (!in.Next(v) || !Scaled(v, factor, x)) return fail("FT031");
                }
            }
        }
        results.Forces = std::move(byCase);
    }

    // FT022A (optional): load-case count, reaction count.
    int reactionCount = analysis::CountSupportNodes(model, 1);
    // The number of support nodes counted above is only the default; when FT022A exists, its
    // second value replaces it.
    std::error_code ec;
    if (fs::exists(fs::path(workFolder + "FT022A"), ec)) {
        if (!ReadWholeFile(workFolder + "FT022A", text)) return fail("FT022A");
        ResultFields in(std::move(text));
        double cases = 0.0;
        double count = 0.0;
        // The first value is read just to reach the second. A fractional or negative count must
        // fail here, before it sizes the reaction table.
        if (!in.Next(cases) || !in.Next(count) || !AsInt32(count, reactionCount) || reactionCount < 0) {
            return fail("FT022A");
        }
    }

    // FT022: per load case, per reaction: node number, Fx, Fy, M.
    if (!ReadWholeFile(workFolder + "FT022", text)) return fail("FT022");
    {
        ResultFields in(std::move(text));
        std::vector<CsvReactionRow> byCase(static_cast<std::size_t>(reactionCount) * caseCount);
        for (int lc = 1; lc <= caseCount; ++lc) {
            for (int r = 1; r <= reactionCount; ++r) {
                double v[4];
                for (double& x : v) {
                    if (!in.Next(x)) return fail("FT022");
                }
                CsvReactionRow& row = byCase[static_cast<std::size_t>(r - 1) * caseCount + (lc - 1)];
                // Unlike the other two files, FT022 names the node itself, so the number is taken
                // from the file and must be whole; it is not scaled.
                if (!AsInt32(v[0], row.Node)) return fail("FT022");
                row.LoadCase = lc;
                if (!Scaled(v[1], factor, row.Fx) || !Scaled(v[2], factor, row.Fy) || !Scaled(v[3], factor, row.Fr)) {
                    return fail("FT022");
                }
            }
        }
        results.Reactions = std::move(byCase);
    }
    return true;
}

std::vector<std::string> DisplacementCsvLines(const CsvResults& results)
{
    std::vector<std::string> lines{"Node, Load, dx, dy, dr", "No, Case, (cm), (cm), (rad)"};
    for (const CsvDisplacementRow& r : results.Displacements) {
        lines.push_back(Row({static_cast<double>(r.Node), static_cast<double>(r.LoadCase), r.Dx, r.Dy, r.Dr}));
    }
    return lines;
}

std::vector<std::string> ForceCsvLines(const core::AnalysisModelRec& model, const CsvResults& results)
{
    // The rows were already scaled when they were read, so this must be the same model that was
    // given to ReadCsvResults.
    const std::string f = ForceUnit(model);
    const std::string m = "(" + f + "･M)";
    const std::string t = "(" + f + ")";
    // Both heading lines list the same nine columns in the same order: N and Q take the force
    // unit, M the moment unit.
    std::vector<std::string> lines{"Element, Load, Ni, Qi, Mi, Nj, Qj, Mj, Mc",
                                   "No, Case, " + t + ", " + t + ", " + m + ", " + t + ", " + t + ", " + m + ", " + m};
    for (const CsvForceRow& r : results.Forces) {
        const double* v = r.Values;
        lines.push_back(Row({static_cast<double>(r.Element), static_cast<double>(r.LoadCase), v[0], v[1], v[2], v[3],
                             v[4], v[5], v[6]}));
    }
    return lines;
}

std::vector<std::string> ReactionCsvLines(const core::AnalysisModelRec& model, const CsvResults& results)
{
    const std::string f = ForceUnit(model);
    std::vector<std::string> lines{"Node, Load, Fx, Fy, Fr", "No, Case, (" + f + "), (" + f + "), (" + f + "･M)"};
    for (const CsvReactionRow& r : results.Reactions) {
        lines.push_back(Row({static_cast<double>(r.Node), static_cast<double>(r.LoadCase), r.Fx, r.Fy, r.Fr}));
    }
    return lines;
}

std::string ExportResultCsv(const CsvRequest& request, const core::AnalysisModelRec& model,
                            const std::string& workFolder)
{
    const std::string folderText = zentil::TrimBlanks(request.Folder);
    const std::string baseName = zentil::TrimBlanks(request.BaseName);
    if (folderText.empty()) return CsvNoFolderMessage;
    if (baseName.empty()) return CsvNoNameMessage;
    // A typed name stays one file name inside the chosen folder.
    if (baseName.find('/') != std::string::npos || baseName.find('\0') != std::string::npos) {
        // A zero character is refused too, because access takes the path as a C string and would
        // check only the part before it.
        return CsvNotWritableMessage;
    }
    const std::string base = WithFinalSlash(folderText) + baseName;
    const fs::path folder(WithFinalSlash(folderText));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return CsvNotWritableMessage;

    struct Target {
        bool ticked;
        const char* suffix;
    };
    // The write steps below repeat these suffixes. Both places must agree, or the check would
    // cover a different file from the one written.
    const Target targets[3] = {
        {request.Displacements, "_D.CSV"}, {request.Forces, "_S.CSV"}, {request.Reactions, "_R.CSV"}};
    // All ticked targets are checked before the first write, so a refused "_R.CSV" leaves the old
    // "_D.CSV" as it was.
    for (const Target& t : targets) {
        if (t.ticked && !CanWriteWithoutTouching(folder, fs::path(base + t.suffix))) return CsvNotWritableMessage;
    }

    CsvResults results;
    std::string message;
    if (!ReadCsvResults(model, workFolder, results, message)) return message;

    // Each file replaces its old one whole or not at all; the one that could
    // not be written is named (those before it stand written).
    std::string file;
    try {
        if (request.Displacements) {
            // The name is set before the lines are built, so an exception from building them is
            // reported with the right file too.
            file = base + "_D.CSV";
            textfile::WriteLinesAtomic(file, DisplacementCsvLines(results));
        }
        if (request.Forces) {
            file = base + "_S.CSV";
            textfile::WriteLinesAtomic(file, ForceCsvLines(model, results));
        }
        if (request.Reactions) {
            file = base + "_R.CSV";
            textfile::WriteLinesAtomic(file, ReactionCsvLines(model, results));
        }
    } catch (const std::exception&) {
        return std::string(CsvNotWritableMessage) + "\n" + file;
    }
    return CsvDoneMessage;
}

}  // namespace korvel::results

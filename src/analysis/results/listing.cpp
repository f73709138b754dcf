// The analysis listing FT100: DSYSOUT1 writes the title, control, input-data,
// displacement and reaction blocks; DSYSOUT2 appends the member end forces.
#include "analysis/results/listing.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/results/input_list.h"
#include "analysis/results/merge.h"
#include "analysis/results/output_units.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "core/fileops.h"
#include "core/input_data_list.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::analysis {

namespace {

// A number field, or a separated one, appended to a row.
void F(std::string& row, double value, const NumberMask& mask) { AppendNumberText(row, value, mask); }
void S(std::string& row, double value, const NumberMask& mask) { AppendSeparatedNumberText(row, value, mask); }

// The masks of the listing's columns.
const NumberMask kNumber{"  ###0"};      // a node or element number first in its row
const NumberMask kEndNode{" ###0"};      // a member's end nodes, and its load case
const NumberMask kCase{"   ###0"};       // the load case of a node row
const NumberMask kThreeDecimals{" ######0.000"};  // displacements in cm, reactions
const NumberMask kExponent{"    0.00000E+00"};
const NumberMask kMemberForce{"######0.000"};    // member end forces

std::string Digits(double value) { return numtext::ShortForm(value); }

// The unit index of the reaction and member tables: 0 t, 1 kg, 2 kN, 3 N;
// -1 for an output unit system other than 0 and 1.
int UnitIndex(const core::ModelUnits& units)
{
    if (units.OutputUnits != 0 && units.OutputUnits != 1) return -1;
    return (units.OutputUnits == 1 ? 2 : 0) + SmallUnitFlag(units.SmallForceUnit);
}

// Reads the values of a result file in order; reading past the last one
// raises KorvelError.
// A file of plain numbers only (digits, signs, points, exponents, blanks
// and line ends) is read straight from its text: each field is a run of
// characters between blanks and line ends, read as the field reader reads
// it (Val). Any other file goes through the field reader.
class ValueFile {
public:
    explicit ValueFile(const std::string& path) : m_name(path)
    {
        if (!core::FileExists(path)) throw KorvelError("ファイル " + path + " がありません");
        m_text = textfile::ReadText(core::FsPath(path));
        m_plain = PlainNumbers(m_text);
        if (!m_plain) {
            m_reader = textfile::FieldReader(textfile::ReadLines(core::FsPath(path)));
            m_text.clear();
        }
    }
    double Number()
    {
        if (m_plain) {
            while (m_pos < m_text.size() && IsSeparator(m_text[m_pos])) ++m_pos;
            if (m_pos >= m_text.size()) throw KorvelError("ファイル " + m_name + " のデータが不足しています");
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && !IsSeparator(m_text[m_pos])) ++m_pos;
            return CheckedFinite(numtext::Val(std::string_view(m_text).substr(start, m_pos - start)));
        }
        if (m_reader.AtEnd()) throw KorvelError("ファイル " + m_name + " のデータが不足しています");
        return CheckedFinite(m_reader.Number());
    }
    int Integer() { return numtext::RoundInt32(Number()); }

private:
    static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Only number characters, blanks, tabs and line ends, a CR only before its LF.
    static bool PlainNumbers(const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e' || c == ' ' ||
                c == '\t' || c == '\n')
                continue;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            return false;
        }
        return true;
    }

    std::string m_name;
    std::string m_text;
    bool m_plain = false;
    std::size_t m_pos = 0;
    textfile::FieldReader m_reader;
};

// The listing as it goes to FT100, line by line: nothing of it is held
// whole. Each row is made in one text kept from row to row.
class Listing {
public:
    explicit Listing(textfile::FileStream& out) : m_out(out) {}
    void Line(std::string_view line) { m_out.Line(line); }
    void Lines(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) m_out.Line(line);
    }
    void Blank(int count)
    {
        for (int i = 0; i < count; ++i) m_out.Line({});
    }
    // The row under construction: emptied by Row, sent by EndRow. A row of
    // ASCII only (number fields and blanks) goes out as it is by
    // EndAsciiRow, followed by `cp932Tail`, bytes already in the file's code.
    std::string& Row()
    {
        m_row.clear();
        return m_row;
    }
    void EndRow() { m_out.Line(m_row); }
    void EndAsciiRow(std::string_view cp932Tail = {})
    {
        m_row += cp932Tail;
        m_row += "\r\n";
        m_out.Bytes(m_row);
    }

private:
    textfile::FileStream& m_out;
    std::string m_row;
};

void TitleBlock(Listing& out, const core::AnalysisModelRec& m)
{
    out.Line("◆TITLE");
    out.Line("  " + zentil::NoSpc(m.Title) + " (" + zentil::NoSpc(m.Subtitle) + " )");
    out.Blank(3);
}

// The warning of a solution whose accuracy is in doubt (AccuracyWarningLines,
// which go into this one listing of their solution); nothing when it has none.
void AccuracyBlock(AnalysisRun& run, Listing& out)
{
    if (run.AccuracyWarningLines.empty()) return;
    out.Line("◆ACCURACY WARNING");
    for (const std::string& line : run.AccuracyWarningLines) out.Line("  " + line);
    run.AccuracyWarningLines.clear();
    out.Blank(3);
}

std::string_view OutputUnitText(const core::AnalysisModelRec& m)
{
    const int small = SmallUnitFlag(m.SmallForceUnit);
    if (m.OutputUnits == 0) return small == 0 ? "(T , T･M)" : "(kg , kg･M)";
    if (m.OutputUnits == 1) return small == 0 ? "(kN , kN･M)" : "(N , N･M)";
    return "";
}

void ControlBlock(Listing& out, const core::AnalysisModelRec& m)
{
    out.Lines({
        "◆CONTROL INFORMATION",
        "  ANALYSIS CODE                              = " + Digits(m.AnalysisType),
        "     =1 : 一般任意平面骨組み解析",
        "     =2 : 同一変形条件付き平面骨組み解析",
        "     =3 : 平面格子梁解析",
        "  NUMBER OF NODAL POINTS                     = " + Digits(m.NodeCount),
        "  NUMBER OF BEAMS                            = " + Digits(m.ElementCount),
        "  NUMBER OF LOAD CASES                       = " + Digits(m.LoadCaseCount),
        "  INPUT LIST                                 = " + Digits(m.InputListFlag),
        "     =0 : 入力データのリスト出力無し",
        "     =1 : 入力データのリスト出力有り",
        "  INPUT OF UNITS                             = " + Digits(m.InputUnits),
        "     =0 : 工学単位",
        "     =1 : ＳＩ単位",
        "  OUTPUT OF UNITS                            = " + Digits(m.OutputUnits) + " " +
            std::string(OutputUnitText(m)),
        "     =0 : 工学単位",
        "     =1 : ＳＩ単位",
        "  FACTOR OF UNITS                            = " + Digits(m.UnitFactor),
    });
    out.Blank(3);
}

// The input data list, made before FT100 is opened (it is the one block
// that can fail on the model's contents): empty when it is not asked for.
std::string InputListText(const AnalysisRun& run)
{
    const core::AnalysisModelRec& m = run.Model();
    std::string list;
    if (m.InputListFlag == 1) ListAnalysisInput(list, run.ModelAsRead(), m);
    return list;
}

// The input data block: the list's printed lines under their heading, or one
// empty line when the list is not asked for.
void InputListBlock(Listing& out, const core::AnalysisModelRec& m, std::string_view list)
{
    if (m.InputListFlag != 1) {
        out.Blank(1);
        return;
    }
    out.Line("◆INPUT DATA LIST");
    core::ForEachPrintedLine(list, [&out](std::string_view line) { out.Line(line); });
}

// The node tables of the model: numbers and codes by position, and the
// position of each node number (the first node of a number).
struct NodeTables {
    explicit NodeTables(const core::AnalysisModelRec& m) : Model(m)
    {
        Positions.reserve(static_cast<std::size_t>(m.NodeCount));
        for (int p = 1; p <= m.NodeCount; ++p) Positions.emplace(m.Nodes[p].Node, p);
    }
    int Position(int node) const
    {
        const auto it = Positions.find(node);
        if (it == Positions.end()) {
            throw KorvelError("反力の節点番号 " + numtext::ShortForm(node) + " がモデルにありません");
        }
        return it->second;
    }
    const core::AnalysisModelRec& Model;
    std::unordered_map<int, int> Positions;
};

// `disp`: for every load case and node position the three values of FT021.
void DisplacementBlock(Listing& out, const core::AnalysisModelRec& m, int L, const double* disp)
{
    const bool grid = m.AnalysisType > 2;
    out.Line("◆NODE DISPLACEMENTS/ROTATIONS");
    if (grid) {
        out.Line("  NODE   LOAD          W            θx            θy");
        out.Line("    NO   CASE        (CM)          (RAD)          (RAD)");
    } else {
        out.Line("  NODE   LOAD          U           V             θ");
        out.Line("    NO   CASE        (CM)        (CM)          (RAD)");
    }
    const auto n = static_cast<std::size_t>(m.NodeCount);
    for (int i = 1; i <= m.NodeCount; ++i) {
        for (int c = 1; c <= L; ++c) {
            const double* d = &disp[(static_cast<std::size_t>(c - 1) * n + static_cast<std::size_t>(i - 1)) * 3];
            std::string& row = out.Row();
            if (c == 1) {
                F(row, m.Nodes[i].Node, kNumber);
            } else {
                row.append(6, ' ');
            }
            F(row, c, kCase);
            S(row, 100.0 * d[0], kThreeDecimals);  // m to cm
            if (grid) {
                F(row, d[1], kExponent);
            } else {
                S(row, 100.0 * d[1], kThreeDecimals);
            }
            F(row, d[2], kExponent);
            out.EndAsciiRow();
        }
        if (i < m.NodeCount && L > 1) out.Blank(1);
    }
    out.Blank(3);
}

// Reaction records by load case: the node number and the three components.
struct ReactionRecord {
    int Node = 0;
    std::array<double, 3> R{};
};

void ReactionBlock(Listing& out, const NodeTables& nodes, int L, const core::ModelUnits& units,
                   const std::vector<std::vector<ReactionRecord>>& records)
{
    const int u = UnitIndex(units);
    const core::AnalysisModelRec& m = nodes.Model;
    const bool grid = m.AnalysisType > 2;
    out.Line("◆NODAL REACTION LOAD");
    static constexpr std::array<std::string_view, 4> kFrameUnits{
        "    NO   CASE         (T)         (T)       (T*M)", "    NO   CASE        (kg)        (kg)      (kg*M)",
        "    NO   CASE        (kN)        (kN)      (kN*M)", "    NO   CASE         (N)         (N)       (N*M)"};
    static constexpr std::array<std::string_view, 4> kGridUnits{
        "    NO   CASE         (T)       (T*M)       (T*M)", "    NO   CASE        (kg)      (kg*M)      (kg*M)",
        "    NO   CASE        (kN)      (kN*M)      (kN*M)", "    NO   CASE         (N)       (N*M)       (N*M)"};
    out.Line(grid ? "  NODE   LOAD         F-Z        M-X         M-Y"
                  : "  NODE   LOAD         F-X         F-Y        M-Z");
    if (u >= 0 && u <= 3) out.Line(grid ? kGridUnits[static_cast<std::size_t>(u)] : kFrameUnits[static_cast<std::size_t>(u)]);

    std::vector<std::array<double, 3>> sums(static_cast<std::size_t>(L) + 1, {0.0, 0.0, 0.0});
    // records[0] is unused; without a load case there is no record to list.
    const std::size_t NR = records.size() > 1 ? records[1].size() : 0;
    for (std::size_t k = 0; k < NR; ++k) {
        const int node = records[1][k].Node;
        const core::NodeRec& n = m.Nodes[static_cast<std::size_t>(nodes.Position(node))];
        const bool forced = IsForcedDispNode(node, m, 0);
        const std::array<int, 3> codes{n.CodeU, n.CodeV, n.CodeR};
        if (codes[0] == 0 && codes[1] == 0 && codes[2] == 0 && !forced) continue;
        for (int c = 1; c <= L; ++c) {
            const ReactionRecord& r = records[static_cast<std::size_t>(c)][k];
            std::string& row = out.Row();
            if (c == 1) {
                F(row, node, kNumber);
            } else {
                row.append(6, ' ');
            }
            F(row, c, kCase);
            for (std::size_t j = 0; j < 3; ++j) {
                if (codes[j] >= 1 || forced) {
                    S(row, ToOutputForce(units, r.R[j]), kThreeDecimals);
                } else {
                    row += "           0";
                }
                sums[static_cast<std::size_t>(c)][j] += r.R[j];
            }
            out.EndAsciiRow();
        }
        if (L > 1) out.Blank(1);
    }
    out.Line(" ------------------------------------------------");
    for (int c = 1; c <= L; ++c) {
        std::string& row = out.Row();
        row += "    Σ";
        F(row, c, kCase);
        for (const double s : sums[static_cast<std::size_t>(c)]) S(row, ToOutputForce(units, s), kThreeDecimals);
        out.EndRow();
    }
    out.Blank(3);
}

// `forces`: for every load case and element position the seven values of FT031.
void MemberForceBlock(Listing& out, const core::AnalysisModelRec& m, int L, const core::ModelUnits& units,
                      const double* forces)
{
    const int u = UnitIndex(units);
    out.Line("◆BEAM ELEMENT STRESSES");
    out.Line("  ELEM NODE NODE LOAD       M(I)       M(C)       M(J)       Q(I)       Q(J)       N(I)       N(J)     ");
    static constexpr std::array<std::string_view, 4> kUnits{
        "    NO   -I   -J CASE      (T*M)      (T*M)      (T*M)        (T)        (T)        (T)        (T)",
        "    NO   -I   -J CASE     (kg*M)     (kg*M)     (kg*M)       (kg)       (kg)       (kg)       (kg)",
        "    NO   -I   -J CASE     (kN*M)     (kN*M)     (kN*M)       (kN)       (kN)       (kN)       (kN)",
        "    NO   -I   -J CASE      (N*M)      (N*M)      (N*M)        (N)        (N)        (N)        (N)"};
    if (u >= 0 && u <= 3) out.Line(kUnits[static_cast<std::size_t>(u)]);
    const std::string compression = textfile::Utf8ToCp932("  圧縮");
    const std::string tension = textfile::Utf8ToCp932("  引張");
    const auto ne = static_cast<std::size_t>(m.ElementCount);
    for (int e = 1; e <= m.ElementCount; ++e) {
        const core::ElementRec& el = m.Elements[static_cast<std::size_t>(e)];
        for (int c = 1; c <= L; ++c) {
            // N(I), Q(I), M(I), N(J), Q(J), M(J), M(C) of (c, e)
            const double* v = &forces[(static_cast<std::size_t>(c - 1) * ne + static_cast<std::size_t>(e - 1)) * 7];
            std::string& row = out.Row();
            if (c == 1) {
                F(row, el.Elem, kNumber);
                F(row, el.NodeI, kEndNode);
                F(row, el.NodeJ, kEndNode);
            } else {
                row.append(16, ' ');
            }
            F(row, c, kEndNode);
            for (const int index : {2, 6, 5, 1, 4, 0, 3}) S(row, ToOutputForce(units, v[index]), kMemberForce);
            const double axial = v[3] - v[0];
            out.EndAsciiRow(axial < 0 ? compression : axial > 0 ? tension : std::string_view{});
        }
        if (L > 1) out.Blank(1);
    }
    out.Blank(1);
}

// The first `count` values of a result file: those remembered for the work
// file it was copied from when it holds their text, else read from it.
// `kept` holds values read from the file.
const double* ResultValues(const char* name, const std::string& file, std::size_t count, std::vector<double>& kept,
                           bool& fromMemory)
{
    fromMemory = false;
    if (const double* remembered = RememberedValuesIn(name, core::FsPath(file), count)) {
        fromMemory = true;
        return remembered;
    }
    ValueFile in(file);
    kept.resize(count);
    for (double& v : kept) v = in.Number();
    return kept.data();
}

}  // namespace

std::string SeparatedField(double value, std::string_view mask)
{
    std::string text;
    AppendNumberText(text, value, mask);
    if (!text.empty() && text.front() != ' ') text.insert(text.begin(), ' ');
    return text;
}

void DSYSOUT1(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& m = run.Model();
        const int L = m.LoadCaseCount;
        run.FtLoadCaseCount = L;
        const std::string results = core::ResultFolderPath();
        // Forces in the output unit of the model as read.
        const core::ModelUnits units = core::ModelUnitsOf(run.ModelAsRead());
        const NodeTables nodes(m);
        run.ListedDisplacementsFromMemory = false;

        ValueFile index(WorkFile("FT022A").string());
        index.Number();
        const int NR = index.Integer();
        if (NR < 0 || NR > m.NodeCount) {
            throw KorvelError("反力節点の数 " + numtext::ShortForm(NR) + " が節点数を超えています");
        }
        std::vector<int> reactionList(static_cast<std::size_t>(NR));
        for (int& node : reactionList) node = index.Integer();

        std::vector<double> read;
        const double* disp =
            ResultValues("FT021", results + "FT021",
                         3 * static_cast<std::size_t>(m.NodeCount) * static_cast<std::size_t>(std::max(L, 0)), read,
                         run.ListedDisplacementsFromMemory);

        ValueFile ft022(results + "FT022");
        std::vector<std::vector<ReactionRecord>> records(static_cast<std::size_t>(std::max(L, 0)) + 1,
                                                         std::vector<ReactionRecord>(static_cast<std::size_t>(NR)));
        for (int c = 1; c <= L; ++c) {
            for (int k = 0; k < NR; ++k) {
                ReactionRecord& r = records[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
                r.Node = ft022.Integer();
                if (r.Node == 0) r.Node = reactionList[static_cast<std::size_t>(k)];
                for (double& v : r.R) v = ft022.Number();
            }
        }
        const std::string inputList = InputListText(run);

        // FT100 takes the place of an earlier one only once it is whole.
        textfile::FileStream file(WorkFile("FT100"), textfile::FileStream::Mode::Replace);
        Listing out(file);
        TitleBlock(out, m);
        AccuracyBlock(run, out);
        ControlBlock(out, m);
        InputListBlock(out, m, inputList);
        DisplacementBlock(out, m, L, disp);
        ReactionBlock(out, nodes, L, units, records);
        file.Finish();
    } catch (const std::exception& e) {
        run.SetStageError("DSYSOUT1", e.what());
    }
}

void DSYSOUT2(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& m = run.Model();
        const int L = m.LoadCaseCount;
        run.FtLoadCaseCount = L;
        const std::string results = core::ResultFolderPath();
        const core::ModelUnits units = core::ModelUnitsOf(run.ModelAsRead());
        run.ListedMemberForcesFromMemory = false;

        std::vector<double> read;
        const double* forces =
            ResultValues("FT031", results + "FT031",
                         7 * static_cast<std::size_t>(m.ElementCount) * static_cast<std::size_t>(std::max(L, 0)), read,
                         run.ListedMemberForcesFromMemory);

        // The block goes to the end of FT100 whole or not at all.
        textfile::FileStream file(WorkFile("FT100"), textfile::FileStream::Mode::Append);
        Listing out(file);
        MemberForceBlock(out, m, L, units, forces);
        file.Finish();
    } catch (const std::exception& e) {
        run.SetStageError("DSYSOUT2", e.what());
    }
}

}  // namespace korvel::analysis

// Reading and writing the solver files of the analysis work folder.
#include "analysis/scratch_files.h"

#include <algorithm>
#include <cmath>

#include "analysis/engine_state.h"
#include "analysis/frame_factors.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::analysis {

std::filesystem::path WorkFile(std::string_view name)
{
    return std::filesystem::path(core::AnalysisWorkFolder + std::string(name));
}

ScratchReader::ScratchReader(std::string_view name) : m_name(name)
{
    const std::filesystem::path file = WorkFile(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw KorvelError("ファイル " + m_name + " がありません");
    }
    m_text = textfile::ReadText(file);
}

double ScratchReader::Number()
{
    const std::string& t = m_text;
    const std::size_t size = t.size();
    // A CR ends a line only right before its LF (or at the end of the file).
    auto lineEndCr = [&](std::size_t i) { return t[i] == '\r' && (i + 1 == size || t[i + 1] == '\n'); };
    while (m_pos < size) {
        const char c = t[m_pos];
        if (c == ' ' || c == ',' || c == '\t' || lineEndCr(m_pos)) {
            ++m_pos;
            continue;
        }
        if (c == '\n') {
            ++m_line;
            ++m_pos;
            continue;
        }
        const std::size_t start = m_pos;
        while (m_pos < size && t[m_pos] != ' ' && t[m_pos] != ',' && t[m_pos] != '\t' && t[m_pos] != '\n' &&
               !lineEndCr(m_pos)) {
            ++m_pos;
        }
        const std::string_view token(t.data() + start, m_pos - start);
        if (!numtext::IsCompleteNumber(token)) {
            throw KorvelError("ファイル " + m_name + " の " + numtext::ShortForm(static_cast<double>(m_line + 1)) +
                              " 行目に数値でない値があります");
        }
        return CheckedFinite(numtext::Val(token));
    }
    throw KorvelError("ファイル " + m_name + " のデータが不足しています");
}

int ScratchReader::Integer()
{
    const double v = Number();
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) {
        throw KorvelError("ファイル " + m_name + " に整数でない値があります");
    }
    return static_cast<int>(v);
}

void DeleteWorkFile(std::string_view name)
{
    std::error_code ec;
    if (!std::filesystem::remove(WorkFile(name), ec)) {
        throw KorvelError("ファイル " + std::string(name) + " を削除できません");
    }
}

int TakeLoadCaseCount(int firstValue)
{
    FtLoadCaseCount = firstValue;
    if (firstValue < 0) throw KorvelError("ファイル FT008 の荷重ケース数が正しくありません");
    return firstValue;
}

std::string ValueLine(double v)
{
    return numtext::PlainForm(CheckedFinite(v));
}

void AppendValueLine(std::string& text, double v)
{
    numtext::AppendPlainForm(text, CheckedFinite(v));
    text += "\r\n";
}

namespace {

// The text of the member-force file written last, and how many values it holds.
struct WrittenText {
    std::string text;
    long long values = -1;
};

WrittenText& LastMemberForceText()
{
    static WrittenText written;
    return written;
}

// Room for n value lines.
std::string ValueText(std::size_t n)
{
    std::string text;
    text.reserve(n * 26);
    return text;
}

}  // namespace

void WriteLoadFile(const core::AnalysisModelRec& model, const CaseMatrix& loads)
{
    std::vector<double> alpha(static_cast<std::size_t>(model.NodeCount) + 1, 1.0);
    for (int p = 1; p <= model.NodeCount; ++p) alpha[p] = FrameFactor(model, {model.Nodes[p].X});
    std::string text = ValueText(1 + static_cast<std::size_t>(loads.Cases()) * 3 * model.NodeCount);
    AppendValueLine(text, loads.Cases());
    for (int lc = 1; lc <= loads.Cases(); ++lc) {
        for (int p = 1; p <= model.NodeCount; ++p) {
            for (int d = 1; d <= 3; ++d) AppendValueLine(text, alpha[p] * loads(lc, 3 * p - 3 + d));
        }
    }
    textfile::WriteText(WorkFile("FT008"), text);
}

void WriteDisplacementFile(const CaseMatrix& displacements)
{
    std::string text =
        ValueText(static_cast<std::size_t>(displacements.Cases()) * static_cast<std::size_t>(displacements.Equations()));
    for (int lc = 1; lc <= displacements.Cases(); ++lc) {
        for (int eq = 1; eq <= displacements.Equations(); ++eq) AppendValueLine(text, displacements(lc, eq));
    }
    textfile::WriteText(WorkFile("FT021"), text);
}

CaseMatrix ReadDisplacementFile(int cases, int equations)
{
    ScratchReader in("FT021");
    CaseMatrix d(cases, equations);
    for (int lc = 1; lc <= cases; ++lc) {
        for (int eq = 1; eq <= equations; ++eq) d(lc, eq) = in.Number();
    }
    return d;
}

std::vector<int> ReactionPositions(const core::AnalysisModelRec& model)
{
    std::vector<int> positions;
    for (int p = 1; p <= model.NodeCount; ++p) {
        const core::NodeRec& n = model.Nodes[p];
        if (n.CodeU != 0 || n.CodeV != 0 || n.CodeR != 0) positions.push_back(p);
    }
    return positions;
}

void WriteReactionFiles(const core::AnalysisModelRec& model, const CaseMatrix& reactions)
{
    const std::vector<int> positions = ReactionPositions(model);
    std::string text = ValueText(4 * positions.size() * static_cast<std::size_t>(std::max(reactions.Cases(), 0)));
    for (int lc = 1; lc <= reactions.Cases(); ++lc) {
        for (const int p : positions) {
            numtext::AppendPlainForm(text, model.Nodes[p].Node);
            for (int d = 1; d <= 3; ++d) numtext::AppendPlainForm(text, CheckedFinite(reactions(lc, 3 * p - 3 + d)));
            text += "\r\n";
        }
    }
    textfile::WriteText(WorkFile("FT022"), text);

    std::vector<std::string> index;
    index.push_back(ValueLine(reactions.Cases()));
    index.push_back(ValueLine(static_cast<double>(positions.size())));
    for (const int p : positions) index.push_back(ValueLine(model.Nodes[p].Node));
    textfile::WriteLines(WorkFile("FT022A"), index);
}

CaseMatrix ReadReactionFile(const core::AnalysisModelRec& model, int cases)
{
    const std::vector<int> positions = ReactionPositions(model);
    ScratchReader in("FT022");
    CaseMatrix r(cases, 3 * model.NodeCount);
    for (int lc = 1; lc <= cases; ++lc) {
        for (const int p : positions) {
            in.Integer();  // the node number
            for (int d = 1; d <= 3; ++d) r(lc, 3 * p - 3 + d) = in.Number();
        }
    }
    return r;
}

void WriteMemberForceFile(const CaseMatrix& forces)
{
    std::string text = ValueText(static_cast<std::size_t>(forces.Cases()) * static_cast<std::size_t>(forces.Equations()));
    for (int lc = 1; lc <= forces.Cases(); ++lc) {
        for (int slot = 1; slot <= forces.Equations(); ++slot) AppendValueLine(text, forces(lc, slot));
    }
    LastMemberForceText() = {};
    textfile::WriteText(WorkFile("FT031"), text);
    LastMemberForceText() = {std::move(text), static_cast<long long>(forces.Cases()) * forces.Equations()};
}

bool IsLastMemberForceText(std::string_view text, long long values)
{
    const WrittenText& written = LastMemberForceText();
    return written.values >= 0 && written.values == values && written.text == text;
}

CaseMatrix ReadMemberForceFile(int cases, int elements)
{
    ScratchReader in("FT031");
    CaseMatrix forces(cases, 7 * elements);
    for (int lc = 1; lc <= cases; ++lc) {
        for (int slot = 1; slot <= 7 * elements; ++slot) forces(lc, slot) = in.Number();
    }
    return forces;
}

void KeepFilePrecision(CaseMatrix& values)
{
    for (int lc = 1; lc <= values.Cases(); ++lc) {
        for (int e = 1; e <= values.Equations(); ++e) {
            double& v = values(lc, e);
            char buf[numtext::kNumberTextCapacity];
            const char* end = numtext::PlainDigitsTo(buf, CheckedFinite(v));
            v = numtext::Val(std::string_view(buf, static_cast<std::size_t>(end - buf)));
        }
    }
}

}  // namespace korvel::analysis

// Reading and writing the solver files of the analysis work folder.
#include "analysis/scratch_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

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

// The text of a one-value-per-line file as this process made it last and
// the value each of its lines reads back as. The storage is kept from one
// text to the next.
struct RememberedText {
    std::unique_ptr<char[]> bytes;
    std::size_t byteCapacity = 0;
    std::size_t size = 0;
    std::unique_ptr<double[]> values;
    std::size_t valueCapacity = 0;
    std::size_t count = 0;
    bool valid = false;     // the text and the values belong together
    bool readable = false;  // every line reads back (none beyond the largest Double)

    std::string_view Text() const { return {bytes.get(), size}; }
};

struct RememberedFile {
    RememberedText last;
    RememberedText spare;  // where the next text is made
};

RememberedFile* Remembered(std::string_view name)
{
    static RememberedFile displacements;
    static RememberedFile memberForces;
    if (name == "FT021") return &displacements;
    if (name == "FT031") return &memberForces;
    return nullptr;
}

// A value read back from a line of 15 significant digits gives that line
// again when written: true of zero and of every normal Double, whose 15-digit
// decimal texts survive the way to a Double and back.
bool WritesItsOwnLine(double readBack)
{
    return readBack == 0.0 || (std::isfinite(readBack) && std::fabs(readBack) >= std::numeric_limits<double>::min());
}

// The line of one value: its plain form and CR LF.
constexpr std::size_t kLineCapacity = numtext::kNumberTextCapacity + 2;

// The lines of values[begin, end) (all finite) from `out`, with their
// read-back values; returns the end. `unreadable` is the first value whose
// line would not read back, SIZE_MAX when none.
char* PlainLines(const double* values, double* readBack, std::size_t begin, std::size_t end, char* out,
                 std::size_t& unreadable)
{
    unreadable = SIZE_MAX;
    for (std::size_t i = begin; i < end; ++i) {
        out = numtext::PlainFormTo(out, values[i], readBack[i]);
        if (std::isinf(readBack[i]) && unreadable == SIZE_MAX) unreadable = i;
        *out++ = '\r';
        *out++ = '\n';
    }
    return out;
}

// From this many values on, a text with nothing to copy is made in up to
// four parts at once, each in its own stretch of the buffer, then closed up.
constexpr std::size_t kPartedValues = 1 << 16;

// Makes the lines of `count` values into `first` in parts; returns the end.
// Raises as MakeValueText does, for the first value at fault.
char* PartedPlainLines(const double* values, std::size_t count, char* first, double* readBack, bool readable,
                       bool& allReadable)
{
    std::size_t finite = 0;
    while (finite < count && std::isfinite(values[finite])) ++finite;
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t k = 0; k <= parts; ++k) bounds[k] = finite / parts * k + std::min(k, finite % parts);
    std::vector<char*> ends(parts);
    std::vector<std::size_t> unreadable(parts, SIZE_MAX);
    const auto make = [&](std::size_t k) {
        ends[k] = PlainLines(values, readBack, bounds[k], bounds[k + 1], first + bounds[k] * kLineCapacity, unreadable[k]);
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t k = 1; k < parts; ++k) helpers.emplace_back(make, k);
    } catch (const std::system_error&) {
        // Fewer helpers: the rest is made here.
    }
    make(0);
    for (std::size_t k = helpers.size() + 1; k < parts; ++k) make(k);
    for (std::thread& helper : helpers) helper.join();

    char* out = ends[0];
    for (std::size_t k = 1; k < parts; ++k) {
        const char* from = first + bounds[k] * kLineCapacity;
        const std::size_t length = static_cast<std::size_t>(ends[k] - from);
        std::memmove(out, from, length);
        out += length;
    }
    const std::size_t firstUnreadable = *std::min_element(unreadable.begin(), unreadable.end());
    allReadable = firstUnreadable == SIZE_MAX;
    if (!allReadable && readable) throw KorvelError("オーバーフローしました");
    if (finite < count) CheckedFinite(values[finite]);  // raises
    return out;
}

// The lines of the values into `next`, copying from `last` the line of every
// value that equals the value read back there. A NaN or infinity raises
// KorvelError; with `readable`, so does a value whose line would not read
// back ("オーバーフローしました", as reading it would).
void MakeValueText(const RememberedText& last, RememberedText& next, const double* values, std::size_t count,
                   bool readable = false)
{
    next.valid = false;
    const std::size_t room = count * kLineCapacity;
    if (next.byteCapacity < room) {
        next.bytes.reset();
        next.bytes = std::make_unique_for_overwrite<char[]>(room);
        next.byteCapacity = room;
    }
    if (next.valueCapacity < count) {
        next.values.reset();
        next.values = std::make_unique_for_overwrite<double[]>(count);
        next.valueCapacity = count;
    }
    std::size_t known = last.valid ? std::min(count, last.count) : 0;
    if (known > 0 && count >= kPartedValues) {
        // Little to copy (a sample of the values mostly changed): made anew.
        std::size_t same = 0, sampled = 0;
        for (std::size_t i = 0; i < known; i += 61, ++sampled) same += values[i] == last.values[i] ? 1 : 0;
        if (2 * same < sampled) known = 0;
    }
    if (known == 0 && count >= kPartedValues) {
        char* const end = PartedPlainLines(values, count, next.bytes.get(), next.values.get(), readable, next.readable);
        next.size = static_cast<std::size_t>(end - next.bytes.get());
        next.count = count;
        return;
    }
    const char* from = last.bytes.get();  // the start of line i of `last` while i < known
    const char* run = from;               // the lines of `last` still to be copied: run .. from
    const char* const lastEnd = from + (known > 0 ? last.size : 0);
    char* const first = next.bytes.get();
    char* out = first;
    const auto copyRun = [&] {
        const std::size_t length = static_cast<std::size_t>(from - run);
        if (length > 0) std::memcpy(out, run, length);
        out += length;
    };
    next.readable = true;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = CheckedFinite(values[i]);
        if (i < known) {
            // Every line of `last` ends in CR LF.
            const char* end = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(lastEnd - from)));
            if (end == nullptr) throw KorvelError("記憶した数値の行が壊れています");
            ++end;
            if (v == last.values[i] && WritesItsOwnLine(last.values[i])) {
                next.values[i] = last.values[i];
                from = end;
                if (i + 1 == known) {
                    copyRun();
                    run = from;
                }
                continue;
            }
            copyRun();
            from = end;
            run = from;
        }
        out = numtext::PlainFormTo(out, v, next.values[i]);
        if (std::isinf(next.values[i])) {
            if (readable) throw KorvelError("オーバーフローしました");
            next.readable = false;
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    next.size = static_cast<std::size_t>(out - first);
    next.count = count;
}

// True when the file is an ordinary file (not a link), can be read and holds
// exactly `text` (ASCII: the text ReadText would give).
bool FileHolds(const std::filesystem::path& file, std::string_view text)
{
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::regular || ec ||
        std::filesystem::file_size(file, ec) != text.size() || ec) {
        return false;
    }
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return false;
    static std::vector<char> block(std::size_t{1} << 20);
    std::size_t at = 0;
    bool same = true;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), in);
        if (got == 0) break;
        if (got > text.size() - at || std::memcmp(block.data(), text.data() + at, got) != 0) {
            same = false;
            break;
        }
        at += got;
    }
    same = same && !std::ferror(in) && at == text.size();
    std::fclose(in);
    return same;
}

}  // namespace

void WriteValueLines(std::string_view name, const double* values, std::size_t count, double* readBack)
{
    RememberedFile* remembered = Remembered(name);
    if (remembered == nullptr) {
        RememberedText none;
        RememberedText text;
        MakeValueText(none, text, values, count);
        textfile::WriteText(WorkFile(name), text.Text());
        if (readBack != nullptr) std::copy_n(text.values.get(), count, readBack);
        return;
    }
    // A file that holds the lines these values would give is left as it is.
    const RememberedText& last = remembered->last;
    if (last.valid && last.count == count) {
        std::size_t i = 0;
        while (i < count && values[i] == last.values[i] && WritesItsOwnLine(last.values[i])) ++i;
        if (i == count && FileHolds(WorkFile(name), last.Text())) {
            if (readBack != nullptr) std::copy_n(last.values.get(), count, readBack);
            return;
        }
    }
    RememberedText& next = remembered->spare;
    MakeValueText(remembered->last, next, values, count);
    remembered->last.valid = false;
    textfile::WriteText(WorkFile(name), next.Text());
    next.valid = true;
    std::swap(remembered->last, remembered->spare);
    if (readBack != nullptr) std::copy_n(remembered->last.values.get(), count, readBack);
}

bool TakeRememberedValues(std::string_view name, double* values, std::size_t count)
{
    const RememberedFile* remembered = Remembered(name);
    if (remembered == nullptr || !remembered->last.valid || !remembered->last.readable ||
        remembered->last.count < count) {
        return false;
    }
    if (!FileHolds(WorkFile(name), remembered->last.Text())) return false;
    std::copy_n(remembered->last.values.get(), count, values);
    return true;
}

void KeepValueLinePrecision(std::string_view name, double* values, std::size_t count)
{
    RememberedFile* remembered = Remembered(name);
    if (remembered == nullptr) {
        for (std::size_t i = 0; i < count; ++i) values[i] = numtext::PlainFormValue(CheckedFinite(values[i]));
        return;
    }
    RememberedText& next = remembered->spare;
    MakeValueText(remembered->last, next, values, count, true);
    next.valid = true;
    std::swap(remembered->last, remembered->spare);
    std::copy_n(remembered->last.values.get(), count, values);
}

void ForgetWrittenValueFiles()
{
    for (const char* name : {"FT021", "FT031"}) {
        RememberedFile* remembered = Remembered(name);
        remembered->last.valid = false;
        remembered->spare.valid = false;
    }
}

namespace {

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
    WriteValueLines("FT021", displacements.Data(), displacements.Size());
}

CaseMatrix ReadDisplacementFile(int cases, int equations)
{
    CaseMatrix d(cases, equations);
    if (TakeRememberedValues("FT021", d.Data(), d.Size())) return d;
    ScratchReader in("FT021");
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
    WriteValueLines("FT031", forces.Data(), forces.Size());
}

bool IsLastMemberForceText(std::string_view text, long long values)
{
    const RememberedText& written = Remembered("FT031")->last;
    return written.valid && static_cast<long long>(written.count) == values && written.Text() == text;
}

bool MemberForceFileHoldsLastText(long long values)
{
    const RememberedText& written = Remembered("FT031")->last;
    return written.valid && static_cast<long long>(written.count) == values &&
           FileHolds(WorkFile("FT031"), written.Text());
}

CaseMatrix ReadMemberForceFile(int cases, int elements)
{
    CaseMatrix forces(cases, 7 * elements);
    if (TakeRememberedValues("FT031", forces.Data(), forces.Size())) return forces;
    ScratchReader in("FT031");
    for (int lc = 1; lc <= cases; ++lc) {
        for (int slot = 1; slot <= 7 * elements; ++slot) forces(lc, slot) = in.Number();
    }
    return forces;
}

void KeepFilePrecision(CaseMatrix& values)
{
    double* v = values.Data();
    for (std::size_t i = 0; i < values.Size(); ++i) v[i] = numtext::PlainFormValue(CheckedFinite(v[i]));
}

void KeepMemberForcePrecision(CaseMatrix& forces) { KeepValueLinePrecision("FT031", forces.Data(), forces.Size()); }

}  // namespace korvel::analysis

// The print selection reader.
#include "output/print_selection.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::output {

namespace {

// The values of the file in order, split at line ends, commas and blanks;
// "#TRUE#" reads as -1 and "#FALSE#" as 0, a value that is not a whole
// number of 16 bits as nothing.
std::vector<std::optional<int>> Tokens(std::istream& in) {
    std::vector<std::optional<int>> out;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string token;
    // Ends the token gathered so far. An empty token adds no value, so CR LF or a comma followed
    // by a blank counts as one break, and "1,,2" gives two values, not three.
    auto take = [&]() {
        if (token.empty()) return;
        std::string t = token;
        token.clear();
        // The split has already happened by now and pays no heed to quotes: "5" in quotes reads as
        // 5, but a quoted text with a comma inside arrives as two pieces, each with a single
        // quote, and both read as nothing.
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        if (t == "#TRUE#") {
            out.push_back(-1);
            return;
        }
        if (t == "#FALSE#") {
            out.push_back(0);
            return;
        }
        int v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The end check turns down trailing characters such as "12a" or "1.5", which from_chars
        // would otherwise accept up to the first odd character.
        if (ec != std::errc{} || end != t.data() + t.size() || v < -32768 || v > 32767) {
            out.push_back(std::nullopt);
            return;
        }
        out.push_back(v);
    };
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ',' || c == ' ' || c == '\t') {
            take();
        } else {
            token += c;
        }
    }
    // The last value may have no line end after it.
    take();
    return out;
}

// The values up to the first one that is not a number.
std::vector<int> Values(std::istream& in) {
    std::vector<int> out;
    for (const std::optional<int>& v : Tokens(in)) {
        if (!v) break;
        out.push_back(*v);
    }
    return out;
}

std::string NumberText(int value) { return numtext::ShortForm(static_cast<double>(value)); }

std::string ValueLine(int value) { return textfile::QuotedLine().Num(value).str(); }

// The file's bytes: each line in CP932 followed by CR LF.
std::string FileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += textfile::Utf8ToCp932(line) + "\r\n";
    return bytes;
}

// The folder and the name are joined as they stand, so workFolder must already end in its
// separator.
std::filesystem::path InWorkFolder(const std::string& workFolder, const char* name) {
    if (workFolder.empty())
        throw KorvelError(std::string("作業フォルダが決まっていないため ") + name + " を書き込めません");
    return std::filesystem::path(workFolder + name);
}

// The load cases of a column's chosen boxes, ascending.
std::vector<int> ChosenCases(const std::vector<bool>& boxes) {
    // Keeps the highest case number, i + 1, within the 16 bits that Tokens accepts when the file
    // is read back.
    if (boxes.size() > 32767) throw KorvelError("荷重ケースの数が多すぎます");
    std::vector<int> cases;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]) cases.push_back(static_cast<int>(i) + 1);
    return cases;
}

void WriteSelectionBytes(const std::string& workFolder, const std::string& bytes) {
    textfile::WriteBytesAtomic(InWorkFolder(workFolder, PrintSelectionFileName), bytes);
}

}  // namespace

bool PrintSelection::Selected(int loadCase, int kind) const {
    // The table has a row for load case 0 as well, and no rows at all before a selection is read;
    // every pair outside it counts as not chosen.
    if (loadCase < 0 || loadCase >= static_cast<int>(DiagramSelection.size())) return false;
    if (kind < 0 || kind > LastSelectableKind) return false;
    return DiagramSelection[static_cast<std::size_t>(loadCase)][static_cast<std::size_t>(kind)] == 1;
}

PrintSelection ReadPrintSelection(const std::string& file, int loadCaseCount) {
    PrintSelection s;
    if (loadCaseCount < 0) loadCaseCount = 0;
    s.DiagramSelection.assign(static_cast<std::size_t>(loadCaseCount) + 1,
                              std::array<int, LastSelectableKind + 1>{});
    auto mark = [&](int loadCase, int kind) {
        if (loadCase >= 0 && loadCase <= loadCaseCount && kind >= 0 && kind <= LastSelectableKind)
            s.DiagramSelection[static_cast<std::size_t>(loadCase)][static_cast<std::size_t>(kind)] = 1;
    };
    std::error_code ec;
    std::ifstream in;
    // A folder of that name, or a file that cannot be opened, is treated as a missing file.
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
        s.DiagramKind = 0;
        // A model without load cases has no row 1, so nothing is selected.
        if (loadCaseCount >= 1) mark(1, 0);
        return s;
    }
    s.found = true;
    const std::vector<int> v = Values(in);
    std::size_t i = 0;
    // At the end of the values the target is left untouched, so a field the file does not reach
    // keeps its default.
    auto next = [&](int& out) {
        if (i >= v.size()) return false;
        out = v[i++];
        return true;
    };
    int first = 0;
    // An empty file counts as found and selects nothing, unlike a missing one.
    if (!next(first)) return s;
    if (first == -1) {
        s.batch = true;
        if (!next(s.PageBreakByKind) || !next(s.FigureLayout)) return s;
        for (int group = 0; group < BatchGroupCount; ++group) {
            int kind = 0, count = 0;
            if (!next(kind)) return s;
            // Stored before the count is read, so a file cut off here still reports this group's
            // kind.
            s.DiagramKind = kind;
            if (!next(count)) return s;
            // The count in the file is one less than the number of cases: 2 reads three cases, 0
            // reads one and -1 reads none.
            for (int k = 0; k <= count; ++k) {
                int loadCase = 0;
                if (!next(loadCase)) return s;
                mark(loadCase, kind);
            }
        }
    } else {
        // With the values 4, 2, 3 the kind is 4 and load cases 2 and 3 are marked for it. A kind
        // outside the table is still kept here but marks nothing.
        s.DiagramKind = first;
        int loadCase = 0;
        while (next(loadCase)) mark(loadCase, first);
    }
    return s;
}

std::vector<std::string> SingleSelectionLines(int diagramKind, const std::vector<bool>& boxes) {
    if (diagramKind < FirstDiagramKind || diagramKind > LastDiagramKind)
        throw KorvelError("印刷する図面タイプが正しくありません（" + NumberText(diagramKind) + "）");
    const std::vector<int> cases = ChosenCases(boxes);
    if (cases.empty()) throw KorvelError("印刷する荷重ケースが選ばれていません");
    std::vector<std::string> lines{ValueLine(diagramKind)};
    for (int c : cases) lines.push_back(ValueLine(c));
    return lines;
}

std::vector<std::string> BatchSelectionLines(const BatchPrintChoice& choice) {
    if (choice.PageBreakByKind != 0 && choice.PageBreakByKind != 1)
        throw KorvelError("改ページの指定が正しくありません（" + NumberText(choice.PageBreakByKind) + "）");
    if (choice.PageLayout < 0 || choice.PageLayout > LastPageLayout)
        throw KorvelError("印刷レイアウトが正しくありません（" + NumberText(choice.PageLayout) + "）");
    std::vector<std::string> lines{ValueLine(BatchMarker), ValueLine(choice.PageBreakByKind),
                                   ValueLine(choice.PageLayout)};
    for (int kind = FirstDiagramKind; kind <= LastDiagramKind; ++kind) {
        const std::vector<int> cases = ChosenCases(choice.Boxes[static_cast<std::size_t>(kind - FirstDiagramKind)]);
        lines.push_back(ValueLine(kind));
        // A kind with no chosen case still gets its two lines, the kind and -1, so the reader
        // finds all five groups. Cases 2 and 5 give 1, 2, 5 after the kind.
        lines.push_back(ValueLine(static_cast<int>(cases.size()) - 1));
        for (int c : cases) lines.push_back(ValueLine(c));
    }
    return lines;
}

void WriteSingleSelection(const std::string& workFolder, int diagramKind, const std::vector<bool>& boxes) {
    WriteSelectionBytes(workFolder, FileBytes(SingleSelectionLines(diagramKind, boxes)));
}

void WriteBatchSelection(const std::string& workFolder, const BatchPrintChoice& choice) {
    // The lines and the second path are made before anything is written, so a refused choice or an
    // empty folder name throws with both files untouched.
    const std::string bytes = FileBytes(BatchSelectionLines(choice));
    const std::filesystem::path batch = InWorkFolder(workFolder, BatchSelectionFileName);
    WriteSelectionBytes(workFolder, bytes);
    try {
        textfile::WriteBytesAtomic(batch, bytes);
    } catch (...) {
        // No preview follows a failed copy: the selection goes with it.
        std::error_code ec;
        // The error code form does not throw, so a failed removal cannot take the place of the
        // copy's own error, which is passed on below.
        std::filesystem::remove(InWorkFolder(workFolder, PrintSelectionFileName), ec);
        throw;
    }
}

bool WriteViewPrintSelection(const std::string& workFolder, int diagramType, int loadCase) {
    // Tested before the load case, so another view never raises an error for its case number.
    if (diagramType != 1) return false;
    if (loadCase < 1 || loadCase > 32767)
        throw KorvelError("印刷する荷重ケースが正しくありません（" + NumberText(loadCase) + "）");
    WriteSelectionBytes(workFolder, FileBytes({ValueLine(1), ValueLine(loadCase)}));
    return true;
}

BatchRestore ReadBatchSelection(const std::string& file, int loadCaseCount) {
    BatchRestore out;
    if (loadCaseCount < 0) loadCaseCount = 0;
    auto empty = [&] {
        BatchPrintChoice c;
        for (auto& column : c.Boxes) column.assign(static_cast<std::size_t>(loadCaseCount), false);
        return c;
    };
    out.Choice = empty();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return out;
    // From here every early return reports a damaged file together with the empty choice set
    // above; only the end of the function changes both.
    out.State = BatchFileState::Damaged;
    // The program writes at most a few hundred bytes; anything far larger is not its file.
    constexpr std::uintmax_t MaximumBytes = 1 << 20;
    // The size is asked only of a regular file. The limit also keeps a huge file from being loaded
    // whole by Tokens.
    if (!std::filesystem::is_regular_file(status) || std::filesystem::file_size(file, ec) > MaximumBytes || ec)
        return out;
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return out;
    const std::vector<std::optional<int>> v = Tokens(in);
    std::size_t i = 0;
    // Fails at the end of the file and at a value that is not a number alike. Either one rejects
    // the whole file, where ReadPrintSelection keeps what it has read.
    auto next = [&](int& value) {
        if (i >= v.size() || !v[i]) return false;
        value = *v[i++];
        return true;
    };
    // Filled apart from the result, so a file that turns out damaged halfway leaves no boxes
    // chosen.
    BatchPrintChoice choice = empty();
    int marker = 0;
    if (!next(marker) || !next(choice.PageBreakByKind) || !next(choice.PageLayout)) return out;
    if (choice.PageBreakByKind != 0 && choice.PageBreakByKind != 1) return out;
    if (choice.PageLayout < 0 || choice.PageLayout > LastPageLayout) return out;
    // Groups go to the columns by their position in the file, whatever their kind line says.
    for (auto& column : choice.Boxes) {
        int kind = 0, count = 0;
        if (!next(kind) || !next(count) || count < -1) return out;
        for (int k = 0; k <= count; ++k) {
            int loadCase = 0;
            if (!next(loadCase) || loadCase < 1) return out;
            // A case above the model's count is still read, which keeps the following values in
            // step. With a count of 3, cases 2 and 5 choose only the second box.
            if (loadCase <= loadCaseCount) column[static_cast<std::size_t>(loadCase - 1)] = true;
        }
    }
    out.State = BatchFileState::Read;
    out.Choice = std::move(choice);
    return out;
}

}  // namespace korvel::output

// The print selection reader.
#include "output/print_selection.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace korvel::output {

namespace {

// The values of the file, split at line ends, commas and blanks; "#TRUE#"
// reads as -1 and "#FALSE#" as 0. Reading stops before the first value that
// is not a whole number of 16 bits.
std::vector<int> Values(std::istream& in) {
    std::vector<int> out;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string token;
    auto take = [&]() -> bool {
        if (token.empty()) return true;
        std::string t = token;
        token.clear();
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        if (t == "#TRUE#") {
            out.push_back(-1);
            return true;
        }
        if (t == "#FALSE#") {
            out.push_back(0);
            return true;
        }
        int v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc{} || end != t.data() + t.size() || v < -32768 || v > 32767) return false;
        out.push_back(v);
        return true;
    };
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ',' || c == ' ' || c == '\t') {
            if (!take()) return out;
        } else {
            token += c;
        }
    }
    take();
    return out;
}

}  // namespace

bool PrintSelection::Selected(int loadCase, int kind) const {
    if (loadCase < 0 || loadCase >= static_cast<int>(DiagramSelection.size()) || kind < 0 || kind > 6) return false;
    return DiagramSelection[static_cast<std::size_t>(loadCase)][static_cast<std::size_t>(kind)] == 1;
}

PrintSelection ReadPrintSelection(const std::string& file, int loadCaseCount) {
    PrintSelection s;
    if (loadCaseCount < 0) loadCaseCount = 0;
    s.DiagramSelection.assign(static_cast<std::size_t>(loadCaseCount) + 1, std::array<int, 7>{});
    auto mark = [&](int loadCase, int kind) {
        if (loadCase >= 0 && loadCase <= loadCaseCount && kind >= 0 && kind <= 6)
            s.DiagramSelection[static_cast<std::size_t>(loadCase)][static_cast<std::size_t>(kind)] = 1;
    };
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
        s.DiagramKind = 0;
        if (loadCaseCount >= 1) mark(1, 0);
        return s;
    }
    s.found = true;
    const std::vector<int> v = Values(in);
    std::size_t i = 0;
    auto next = [&](int& out) {
        if (i >= v.size()) return false;
        out = v[i++];
        return true;
    };
    int first = 0;
    if (!next(first)) return s;
    if (first == -1) {
        s.batch = true;
        if (!next(s.PageBreakByKind) || !next(s.FigureLayout)) return s;
        for (int group = 0; group < 5; ++group) {
            int kind = 0, count = 0;
            if (!next(kind)) return s;
            s.DiagramKind = kind;
            if (!next(count)) return s;
            for (int k = 0; k <= count; ++k) {
                int loadCase = 0;
                if (!next(loadCase)) return s;
                mark(loadCase, kind);
            }
        }
    } else {
        s.DiagramKind = first;
        int loadCase = 0;
        while (next(loadCase)) mark(loadCase, first);
    }
    return s;
}

}  // namespace korvel::output

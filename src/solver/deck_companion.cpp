// The companion of exact values and the measured accuracy.
#include "solver/deck_companion.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace korvel::solver {

namespace {

// Turns exact values and a measured accuracy into lines of text and back, and hashes deck lines so
// that a companion can be matched to its deck. One generator makes the companion's lines, and both
// the list form and the file text are built from it, so the two can't drift apart. The parsers
// split a line into words, demand that each number use up its whole word, and give nothing at the
// first mismatch instead of a partial result. A change to the written form has to be made in the
// matching parser too.
constexpr std::string_view ExactHead = "KORVEL EXACT VALUES 1";
constexpr std::string_view AccuracyTag = "ACCURACY";
constexpr const char* DirectionNames[3] = {"X", "Z", "RY"};

std::filesystem::path WithExtension(std::filesystem::path file, const char* extension)
{
    file.replace_extension(extension);
    return file;
}

// The blank-separated words of a line (at most four; a fifth makes the
// count five and is dropped).
struct Words {
    std::string_view word[4];
    std::size_t count = 0;
    // Blanks at the end of a line make an empty last word, which is skipped. Check size() before
    // indexing: a fifth word is counted but not kept, so a test for exactly four also refuses
    // longer lines.
    explicit Words(std::string_view line)
    {
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && line[at] == ' ') ++at;
            const std::size_t start = at;
            while (at < line.size() && line[at] != ' ') ++at;
            if (at == start) continue;
            if (count < 4) word[count] = line.substr(start, at - start);
            if (count < 5) ++count;
        }
    }
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t k) const { return word[k]; }
};

template <typename Number>
bool Parse(std::string_view text, Number& value, int base = 10)
{
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_integral_v<Number>) {
        r = std::from_chars(text.data(), end, value, base);
    } else {
        r = std::from_chars(text.data(), end, value);
    }
    // Stopping short of the end is a failure, so "12x" is refused although from_chars reads 12
    // from it.
    return r.ec == std::errc() && r.ptr == end;
}

// The shortest text of a number, in `base` (integers), at `out` (room for 64
// characters); returns its end.
template <typename Number>
char* TextTo(char* out, Number value, int base = 10)
{
    if constexpr (std::is_integral_v<Number>) {
        return std::to_chars(out, out + 64, value, base).ptr;
    } else {
        return std::to_chars(out, out + 64, value).ptr;
    }
}

template <typename Number>
std::string Text(Number value, int base = 10)
{
    char buffer[64];
    return std::string(buffer, TextTo(buffer, value, base));
}

// The companion's lines, each handed to `line` as it is made.
template <typename Line>
void EachExactValuesLine(const ExactValues& exact, Line&& line)
{
    line(ExactHead);
    line("DECK " + Text(exact.fingerprint, 16) + " " + Text(exact.lines));
    line("NODES " + Text(exact.ownNodes));
    char buffer[3 * 64 + 2];
    for (const auto& [field, value] : exact.values) {
        // A double as itself; another value as the double nearest to it and
        // the double that is left (which holds the rest of a long double).
        const double high = static_cast<double>(value);
        // Where long double is wider than double, 0.1L gives high 0.1 and low about -5.55e-18; a
        // value that is a double leaves 0 and gets no third word.
        const double low = static_cast<double>(value - high);
        char* end = TextTo(buffer, field);
        *end++ = ' ';
        end = TextTo(end, high);
        if (low != 0) {
            *end++ = ' ';
            end = TextTo(end, low);
        }
        // The view points into the buffer that the next value overwrites, so the receiver must
        // copy it before returning.
        line(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    line("END");
}

}  // namespace

std::filesystem::path ExactValuesPath(const std::filesystem::path& deck) { return WithExtension(deck, ".EXV"); }

std::filesystem::path AccuracyPath(const std::filesystem::path& printedOutput)
{
    return WithExtension(printedOutput, ".ACC");
}

void DeckFingerprint::Line(std::string_view line)
{
    constexpr std::uint64_t Prime = 0x100000001b3ull;
    std::uint64_t h = m_value;
    std::size_t k = 0;
    // An 11-byte line goes in as one 8-byte word, three single bytes and the line feed. The words
    // are taken in the machine's byte order, so writer and reader must share it.
    for (; k + 8 <= line.size(); k += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + k, 8);
        h = (h ^ word) * Prime;
        // Multiplication carries differences only towards higher bits; the shift brings them back
        // down.
        h ^= h >> 29;
    }
    for (; k < line.size(); ++k) h = (h ^ static_cast<unsigned char>(line[k])) * Prime;
    // The closing line feed keeps the line division in the hash: "ab", "c" and "a", "bc" give
    // different values.
    m_value = (h ^ static_cast<unsigned char>('\n')) * Prime;
    ++m_lines;
}

std::vector<std::string> ExactValuesLines(const ExactValues& exact)
{
    std::vector<std::string> lines;
    // The four extra lines are the head, DECK, NODES and END.
    lines.reserve(exact.values.size() + 4);
    EachExactValuesLine(exact, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string ExactValuesText(const ExactValues& exact)
{
    std::string text;
    text.reserve(64 + exact.values.size() * 48);
    EachExactValuesLine(exact, [&text](std::string_view line) {
        text.append(line);
        text.append("\r\n");
    });
    return text;
}

std::optional<ExactValues> ParseExactValues(const std::vector<std::string_view>& lines)
{
    if (lines.size() < 4 || lines[0] != ExactHead || lines.back() != "END") return std::nullopt;
    ExactValues exact;
    const Words deck(lines[1]);
    if (deck.size() != 3 || deck[0] != "DECK" || !Parse(deck[1], exact.fingerprint, 16) ||
        !Parse(deck[2], exact.lines)) {
        return std::nullopt;
    }
    const Words nodes(lines[2]);
    if (nodes.size() != 2 || nodes[0] != "NODES" || !Parse(nodes[1], exact.ownNodes) || exact.ownNodes < 0) {
        return std::nullopt;
    }
    exact.values.reserve(lines.size() - 4);
    for (std::size_t k = 3; k + 1 < lines.size(); ++k) {
        const Words words(lines[k]);
        std::size_t field = 0;
        double high = 0, low = 0;
        if (words.size() < 2 || words.size() > 3 || !Parse(words[0], field) || !Parse(words[1], high) ||
            (words.size() == 3 && !Parse(words[2], low))) {
            return std::nullopt;
        }
        // Widened before adding, since a sum in double would round the low part away again.
        const long double value = static_cast<long double>(high) + low;
        if (!std::isfinite(value)) return std::nullopt;
        // Fields must strictly increase, duplicates refused, because the deck reader walks these
        // values once with a cursor that only moves forward.
        if (!exact.values.empty() && field <= exact.values.back().first) return std::nullopt;
        exact.values.emplace_back(field, value);
    }
    return exact;
}

std::string AccuracyLine(const MeasuredAccuracy& accuracy)
{
    // A direction outside 1 to 3, such as the default 0, is written as X, which keeps the name
    // index in range.
    const int d = accuracy.direction >= 1 && accuracy.direction <= 3 ? accuracy.direction : 1;
    // NaN is written as "inf" too, so it reads back as infinite.
    const std::string error = std::isfinite(accuracy.error) ? Text(accuracy.error) : std::string("inf");
    return std::string(AccuracyTag) + " " + error + " " + Text(accuracy.deckNode) + " " + DirectionNames[d - 1];
}

std::optional<MeasuredAccuracy> ParseAccuracyLine(std::string_view line)
{
    const Words words(line);
    MeasuredAccuracy a;
    if (words.size() != 4 || words[0] != AccuracyTag || !Parse(words[2], a.deckNode)) return std::nullopt;
    // Tested before Parse, whose result must be finite; "nan" and negative errors are refused
    // there.
    if (words[1] == "inf") {
        a.error = INFINITY;
    } else if (!Parse(words[1], a.error) || !std::isfinite(a.error) || a.error < 0) {
        return std::nullopt;
    }
    for (int d = 1; d <= 3; ++d) {
        if (words[3] == DirectionNames[d - 1]) a.direction = d;
    }
    // Still 0 when the last word matched none of the names.
    if (a.direction == 0) return std::nullopt;
    return a;
}

}  // namespace korvel::solver

// The two small files that pass between the program and anaKorvel beside the
// deck and the printed output:
// - the companion of exact values ("FT999.EXV" beside "FT999.INP"): the deck
//   keeps 6 to 9 significant digits of every real, so the program that
//   writes the deck also writes, for the fields whose text reads back as
//   another value, the value it meant (long double). It names the deck it
//   belongs to by a fingerprint of its lines, so that a companion left from
//   another deck is never taken.
// - the measured accuracy ("FT999.ACC" beside "FT999.OUT"): one line with the
//   relative error of the displacements that anaKorvel measured, and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel::solver {

// "FT999.INP" → "FT999.EXV"; "FT999.OUT" → "FT999.ACC".
std::filesystem::path ExactValuesPath(const std::filesystem::path& deck);
std::filesystem::path AccuracyPath(const std::filesystem::path& printedOutput);

// The fingerprint of a deck: an FNV-1a hash (64 bits, eight bytes at a time)
// over every line's bytes (UTF-8, as the lines are written and read) each
// followed by a line feed.
class DeckFingerprint {
public:
    void Line(std::string_view line);
    std::uint64_t Value() const { return m_value; }
    std::size_t Lines() const { return m_lines; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ull;
    std::size_t m_lines = 0;
};

struct ExactValues {
    std::uint64_t fingerprint = 0;  // of the deck's lines
    std::size_t lines = 0;          // the deck's line count
    int ownNodes = 0;               // deck nodes 1 .. ownNodes are the structure's own
    // The real fields (counted from 0 over the fields that hold a number, in
    // the order of the deck's lines and of the columns within each line) whose
    // exact value differs from what the text reads, in increasing order.
    std::vector<std::pair<std::size_t, long double>> values;
};

// The companion's lines: "KORVEL EXACT VALUES 1", "DECK <fingerprint in
// hex> <lines>", "NODES <ownNodes>", one "<field> <value>" per value, "END".
// A value is the shortest text of a double that reads back as it, followed,
// for a value that is no double, by that of the double its rest makes.
std::vector<std::string> ExactValuesLines(const ExactValues& exact);
// The same lines as the bytes of the file, in one piece: ASCII, every line
// ended by CR LF.
std::string ExactValuesText(const ExactValues& exact);
// The companion read back; nothing when the lines are not such a companion
// (a line missing, damaged or out of order).
std::optional<ExactValues> ParseExactValues(const std::vector<std::string_view>& lines);

// What anaKorvel measured: the relative error of the displacements of the
// structure's own nodes (the worst over the translations and the rotations,
// each against the largest of its kind), infinite when the refinement did not
// converge, at a deck node in a direction (1 X, 2 Z, 3 the rotation).
struct MeasuredAccuracy {
    double error = 0.0;
    int deckNode = 0;
    int direction = 0;
};

// "ACCURACY <error> <deck node> <X|Z|RY>" ("inf" for an infinite error).
std::string AccuracyLine(const MeasuredAccuracy& accuracy);
std::optional<MeasuredAccuracy> ParseAccuracyLine(std::string_view line);

}  // namespace korvel::solver

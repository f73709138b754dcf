// The solver's output files.
#include "solver/result_tables.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::solver {

namespace {

// Turns solver results into lines of plain numbers for the table files and the printed output.
// Single-case output is one string: PrintedOutputHead reserves the room, then AppendPrintedTable
// adds each table and returns where its lines start. With several load cases, AppendTableHead
// makes a table's counts line and WriteTableCase streams one case's records to a file. Both paths
// format records through EachTableRow and NumberLine, so a record's layout is decided in one
// place.
constexpr std::string_view LineEnd = "\r\n";

// One line of plain numbers, built in place (only what is written is ever
// read, so the buffer is not cleared first) and added to the text whole.
class NumberLine {
public:
    NumberLine& Num(double v)
    {
        // The end moves past the number just written. Nothing checks for room here, so a line must
        // take no more than Capacity numbers.
        m_end = numtext::PlainFormTo(m_end, v);
        return *this;
    }
    // The line with its end.
    std::string_view Ended()
    {
        // The end mark is copied without moving m_end, so a second call gives the same line, while
        // a Num after it would overwrite the mark. The view points into this object and is valid
        // only as long as the line lives.
        std::memcpy(m_end, LineEnd.data(), LineEnd.size());
        return {m_text.data(), static_cast<std::size_t>(m_end - m_text.data()) + LineEnd.size()};
    }
    void AppendTo(std::string& text) { text.append(Ended()); }

    // The most numbers a line holds: a beam's number, the load case and twelve.
    static constexpr std::size_t Capacity = 14;

private:
    std::array<char, Capacity * numtext::kNumberTextCapacity + LineEnd.size()> m_text;
    // Points into this object's own buffer, so a line is built and used in place, not copied.
    char* m_end = m_text.data();
};

// The counts line of a table: the items, and the load cases where its
// records name theirs (0: they do not).
void AppendTableHead(std::string& text, std::size_t items, int cases)
{
    NumberLine header;
    header.Num(static_cast<double>(items));
    if (cases > 0) header.Num(cases);
    header.AppendTo(text);
}

// The records of one load case (0: records without the load case), of the
// first `count` rows, each line with its end handed to `put` as it is made.
template <std::size_t N, typename Put>
void EachTableRow(const std::vector<std::array<double, N>>& rows, int loadCase, std::size_t count, Put&& put)
{
    // Two more than N, for the item number and the load case: a beam's 12 values give 14, exactly
    // the capacity.
    static_assert(N + 2 <= NumberLine::Capacity);
    for (std::size_t k = 0; k < rows.size() && k < count; ++k) {
        NumberLine line;
        line.Num(static_cast<double>(static_cast<int>(k) + 1));
        if (loadCase > 0) line.Num(loadCase);
        for (const double v : rows[k]) line.Num(v);
        // The line is gone after this pass, so `put` must use or copy the bytes before it returns.
        put(line.Ended());
    }
}

template <std::size_t N>
void AppendTable(std::string& text, const std::vector<std::array<double, N>>& rows, bool withLoadCase)
{
    // The 1 serves here as the number of cases and in the records below as the case's own number.
    AppendTableHead(text, rows.size(), withLoadCase ? 1 : 0);
    EachTableRow(rows, withLoadCase ? 1 : 0, rows.size(), [&text](std::string_view line) { text.append(line); });
}

const char* HeadingOf(ResultTable table)
{
    switch (table) {
    case ResultTable::NodeResults: return "節点の変位（節点、荷重ケース、UX UY UZ RX RY RZ）";
    case ResultTable::BeamForces: return "はり要素の材端力（要素、荷重ケース、I 端の 1～6、J 端の 1～6、要素座標系）";
    case ResultTable::BoundaryForces:
        return "境界要素の力（要素、方向の力、その X Y Z 成分、方向まわりのモーメント、方向の変位、回転角）";
    }
    return "";
}

template <std::size_t N>
std::size_t TableBound(const std::vector<std::array<double, N>>& rows)
{
    // One row more than the table has covers the counts line; 10 beams give 11 lines of up to 14
    // numbers, each with its line end.
    return (rows.size() + 1) * ((N + 2) * numtext::kNumberTextCapacity + LineEnd.size());
}

// A line of the program's own text, in CP932.
void AppendText(std::string& printed, std::string_view utf8)
{
    printed += textfile::Utf8ToCp932(utf8);
    printed.append(LineEnd);
}

}  // namespace

std::string PrintedOutputHead(const Deck& deck, const PlaneResults& results)
{
    // The 1024 is for the text outside the tables: title, counts, blank lines and headings.
    return PrintedOutputHead(deck, 1024 + TableBound(results.displacements) + TableBound(results.beamForces) +
                                       TableBound(results.boundaryForces));
}

std::string PrintedOutputHead(const Deck& deck, std::size_t capacity)
{
    std::string printed;
    printed.reserve(capacity);
    AppendText(printed, "anaKorvel  平面骨組の線形静的解析（X-Z 面）");
    printed.append(LineEnd);
    AppendText(printed, textfile::PlainLine()
                            .Text("節点数")
                            .Num(static_cast<double>(deck.nodes.size()))
                            .Text("  はり要素数")
                            .Num(static_cast<double>(deck.beams.size()))
                            .Text("  境界要素数")
                            .Num(static_cast<double>(deck.boundaries.size()))
                            .str());
    return printed;
}

std::size_t AppendPrintedTable(std::string& printed, ResultTable table, const PlaneResults& results)
{
    printed.append(LineEnd);
    AppendText(printed, HeadingOf(table));
    // Taken after the heading, so the bytes from here to the end are the table alone. An offset
    // stays valid if the string reallocates.
    const std::size_t start = printed.size();
    switch (table) {
    case ResultTable::NodeResults: AppendTable(printed, results.displacements, true); break;
    case ResultTable::BeamForces: AppendTable(printed, results.beamForces, true); break;
    case ResultTable::BoundaryForces: AppendTable(printed, results.boundaryForces, false); break;
    }
    return start;
}

std::string PrintedOutputOfCases(const Deck& deck)
{
    std::string printed = PrintedOutputHead(deck, 1024);
    printed.append(LineEnd);
    AppendText(printed, textfile::PlainLine()
                            .Text("荷重ケース数")
                            .Num(static_cast<double>(deck.Cases()))
                            .Text("  各ケースの結果は FOR030（節点の変位）、FOR031（はり要素の材端力）、FOR032（境界要素の力）に")
                            .str());
    return printed;
}

void AppendTableHead(std::string& text, ResultTable table, const Deck& deck)
{
    const int cases = deck.Cases();
    switch (table) {
    case ResultTable::NodeResults: AppendTableHead(text, deck.nodes.size(), cases); break;
    case ResultTable::BeamForces: AppendTableHead(text, deck.beams.size(), cases); break;
    // The case count appears only from two cases on: 5 elements give "5" with one case and "5 3"
    // with three. WriteTableCase makes the same choice for the records, and the two must agree.
    case ResultTable::BoundaryForces: AppendTableHead(text, deck.boundaries.size(), cases > 1 ? cases : 0); break;
    }
}

void WriteTableCase(textfile::FileStream& out, ResultTable table, const PlaneResults& results, int loadCase,
                    const Deck& deck)
{
    const int cases = deck.Cases();
    const auto put = [&out](std::string_view line) { out.Bytes(line); };
    switch (table) {
    case ResultTable::NodeResults: {
        // With several cases only the first ownNodes rows are written, though the counts line
        // gives all the deck's nodes. An ownNodes of 0, or a single case, writes every row.
        const std::size_t own = deck.ownNodes > 0 && cases > 1 ? static_cast<std::size_t>(deck.ownNodes)
                                                                : results.displacements.size();
        EachTableRow(results.displacements, loadCase, own, put);
        break;
    }
    case ResultTable::BeamForces: EachTableRow(results.beamForces, loadCase, results.beamForces.size(), put); break;
    case ResultTable::BoundaryForces:
        EachTableRow(results.boundaryForces, cases > 1 ? loadCase : 0, results.boundaryForces.size(), put);
        break;
    }
}

}  // namespace korvel::solver

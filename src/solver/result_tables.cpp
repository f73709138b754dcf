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

constexpr std::string_view LineEnd = "\r\n";

// One line of plain numbers, built in place (only what is written is ever
// read, so the buffer is not cleared first) and added to the text whole.
class NumberLine {
public:
    NumberLine& Num(double v)
    {
        m_end = numtext::PlainFormTo(m_end, v);
        return *this;
    }
    void AppendTo(std::string& text)
    {
        std::memcpy(m_end, LineEnd.data(), LineEnd.size());
        text.append(m_text.data(), static_cast<std::size_t>(m_end - m_text.data()) + LineEnd.size());
    }

    // The most numbers a line holds: a beam's number, the load case and twelve.
    static constexpr std::size_t Capacity = 14;

private:
    std::array<char, Capacity * numtext::kNumberTextCapacity + LineEnd.size()> m_text;
    char* m_end = m_text.data();
};

template <std::size_t N>
void AppendTable(std::string& text, const std::vector<std::array<double, N>>& rows, bool withLoadCase)
{
    static_assert(N + 2 <= NumberLine::Capacity);
    NumberLine header;
    header.Num(static_cast<double>(rows.size()));
    if (withLoadCase) header.Num(1);
    header.AppendTo(text);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        NumberLine line;
        line.Num(static_cast<double>(static_cast<int>(k) + 1));
        if (withLoadCase) line.Num(1);
        for (const double v : rows[k]) line.Num(v);
        line.AppendTo(text);
    }
}

template <std::size_t N>
std::size_t TableBound(const std::vector<std::array<double, N>>& rows)
{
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
    std::string printed;
    printed.reserve(1024 + TableBound(results.displacements) + TableBound(results.beamForces) +
                    TableBound(results.boundaryForces));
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
    std::size_t start = 0;
    switch (table) {
    case ResultTable::NodeResults:
        AppendText(printed, "節点の変位（節点、荷重ケース、UX UY UZ RX RY RZ）");
        start = printed.size();
        AppendTable(printed, results.displacements, true);
        break;
    case ResultTable::BeamForces:
        AppendText(printed, "はり要素の材端力（要素、荷重ケース、I 端の 1～6、J 端の 1～6、要素座標系）");
        start = printed.size();
        AppendTable(printed, results.beamForces, true);
        break;
    case ResultTable::BoundaryForces:
        AppendText(printed, "境界要素の力（要素、方向の力、その X Y Z 成分、方向まわりのモーメント、方向の変位、回転角）");
        start = printed.size();
        AppendTable(printed, results.boundaryForces, false);
        break;
    }
    return start;
}

}  // namespace korvel::solver

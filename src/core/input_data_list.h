// The input data listing "TmpFile.inp" in the work folder: the model input of
// the keyword work files in fixed columns, one block per keyword, then the
// loads load case by load case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::core {

// 2 when the control data of the last listing chose a plane grid (its column
// headings), 1 for a plane frame with same-displacement groups, 0 otherwise.
inline std::int16_t ListAnalysisKind = 0;

// Builds the listing from the work files and writes WorkFolder "TmpFile.inp"
// (CP932, CR LF). The load cases run up to the count of the CONT card, or up
// to CurrentModel.LoadCaseCount when there is none. CurrentModel is not
// changed: the listing keeps the coordinates and counts it reads to itself.
void BuildInputDataList();

// The listing's text, every line ending in CR LF, as it is written to the
// file (where one more line end follows).
std::string InputDataListText();

// The forced displacements as the analysis listing and the input print show
// them: the three heading lines, then one line a displacement with its node,
// the load case it is applied in and the values applied, to a hundredth of a
// millimetre and a millionth of a radian, or with every digit of a value that
// has more (AppliedValueField); every line ending in CR LF. Empty for none.
struct ForcedDispLine {
    double Node = 0.0;
    double LoadCase = 0.0;
    double Sx = 0.0;  // cm
    double Sy = 0.0;  // cm
    double Sr = 0.0;  // rad
};
std::string ForcedDispBlock(const std::vector<ForcedDispLine>& rows);

// The lines a text stands on in a file when it is printed with one more line
// end: the text cut at each CR LF, a final CR LF giving an empty last line
// ("a\r\n" gives "a" and "").
std::vector<std::string> PrintedLines(const std::string& text);

// The same lines handed to `put` one by one, as views of `text`.
template <class Put>
void ForEachPrintedLine(std::string_view text, const Put& put)
{
    constexpr std::string_view kLineEnd = "\r\n";
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(kLineEnd, start);
        if (end == std::string_view::npos) {
            put(text.substr(start));
            return;
        }
        put(text.substr(start, end - start));
        start = end + kLineEnd.size();
    }
}

}  // namespace korvel::core

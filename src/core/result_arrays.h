// The analysis results the result diagrams draw: the analysed model's nodes
// with their displacements (FT021) and the member-end forces (FT031) of every
// load case, loaded as one value from a result folder; the member-end forces
// the timber design reads from the analysis work folder; and the removal of
// the batch print-selection file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model.h"
#include "core/model_units.h"

namespace korvel::core {

// Three displacement values of one node in one load case, in FT021 order
// (frame: horizontal, vertical (cm), rotation (rad); grid: W, θx, θy).
struct DisplacementRec {
    double D1 = 0.0;
    double D2 = 0.0;
    double D3 = 0.0;
};

// Member-end forces of one element in one load case (t, t·m). The record
// order differs from the FT031 order N(I), Q(I), M(I), N(J), Q(J), M(J), M(C).
struct StressRec {
    double Ni = 0.0;
    double Mi = 0.0;
    double Mc = 0.0;
    double Mj = 0.0;
    double Nj = 0.0;
    double Qi = 0.0;
    double Qj = 0.0;
};

// The node or element number of every row of a result array (row 0 unused),
// and the row of a number: its first occurrence, 0 when no row holds it. The
// number 0 (an empty entry) never has a row.
class ResultRowNumbers {
public:
    // numbers[0] is ignored; numbers[r] is the number of row r.
    void Assign(std::vector<int> numbers);
    // No row has a number.
    void Clear();
    int RowOf(int number) const;
    int NumberOf(int row) const;
    int Rows() const { return static_cast<int>(m_numbers.size()) - 1; }

private:
    std::vector<int> m_numbers{0};
    std::unordered_map<int, int> m_first;
};

// The results of a number in a load case in rows[row][load case] numbered by
// `numbers`; nullptr when the number has no row or the load case no column.
template <typename Rec>
const Rec* ResultAt(const std::vector<std::vector<Rec>>& rows, const ResultRowNumbers& numbers, int number,
                    int loadCase)
{
    const int row = numbers.RowOf(number);
    if (row <= 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
    const std::vector<Rec>& columns = rows[static_cast<std::size_t>(row)];
    if (loadCase < 0 || static_cast<std::size_t>(loadCase) >= columns.size()) return nullptr;
    return &columns[static_cast<std::size_t>(loadCase)];
}

// Results by row and load case: Rows[row][load case 0..LoadCaseCount], row 0
// and column 0 zero, and the node or element number of every row.
template <typename Rec>
struct ResultRows {
    std::vector<std::vector<Rec>> Rows;
    ResultRowNumbers Numbers;

    const Rec* Of(int number, int loadCase) const { return ResultAt(Rows, Numbers, number, loadCase); }
};

// What the result diagrams draw of one analysed model, loaded together from
// its result folder. Row r of every table is the r-th node (element) of the
// model's table, the order in which the analysis wrote FT021 (FT031).
struct ResultDrawingData {
    // The title, analysis type, load cases and units of the model.
    ModelUnits Model;
    // The model's nodes 1..NodeCount where the diagrams draw them (entry 0
    // unused), found by number through NodeRows.
    std::vector<NodeRec> Nodes{1};
    ResultRowNumbers NodeRows;
    // Displacements.Rows[row 0..NodeCount][load case]; row 0 alone, and no
    // numbers, when FT021 is missing.
    ResultRows<DisplacementRec> Displacements;
    // Stresses.Rows[row 0..ElementCount][load case]; the rows are numbered
    // only when FT031 opens.
    ResultRows<StressRec> Stresses;
    // FT021 (FT031) was read whole.
    bool DisplacementsRead = false;
    bool StressesRead = false;

    // The first node of that number; nullptr when the model has none.
    const NodeRec* NodeOf(int number) const;
    const DisplacementRec* DisplacementOf(int node, int loadCase) const { return Displacements.Of(node, loadCase); }
    const StressRec* StressOf(int element, int loadCase) const { return Stresses.Of(element, loadCase); }
    // Whether the analysis knew the element: it has a row of member forces.
    bool ElementWasAnalysed(int element) const { return Stresses.Numbers.RowOf(element) != 0; }
    // Some results were read: the diagrams have something to draw.
    bool Loaded() const { return DisplacementsRead || StressesRead; }
};

// The nodes of `model` without any results: every table row 0 alone with a
// column per load case, no row numbered.
ResultDrawingData UnanalysedDrawingData(const AnalysisModelRec& model);

// Loads the results of `model` from `resultFolder` (ending with "/"): the
// model's nodes, FT021 and FT031 as ReadDisplacementRows and ReadStressRows
// read them. A missing or damaged file leaves its table as those say.
ResultDrawingData LoadResultDrawingData(const AnalysisModelRec& model, const std::string& resultFolder);

// Fills `rows` from the file `ft021` for the counts of `model`. A missing
// file gives False and row 0 alone without numbers, so that no earlier
// model's displacements outlive its results. Otherwise the table is sized to
// the model (all zero) and numbered by the model's node table; False when the
// file ends early or holds a field that is not a number, the values stored
// before the failure staying.
bool ReadDisplacementRows(const AnalysisModelRec& model, const std::string& ft021, ResultRows<DisplacementRec>& rows);

// Fills `rows` from the file `ft031` for the counts of `model`. The table is
// sized to the model (all zero) before the file is looked for. False when the
// file is missing, ends early or holds a field that is not a number; the
// values stored before the failure stay. When the file opens, the rows take
// the element numbers of the model's table; a missing file leaves every row
// without a number.
bool ReadStressRows(const AnalysisModelRec& model, const std::string& ft031, ResultRows<StressRec>& rows);

// The member-end forces the timber design reads, StressResults[row
// 0..ElementCount][load case] numbered by StressResultElements, filled by
// LoadStressResults.
inline std::vector<std::vector<StressRec>> StressResults;
inline ResultRowNumbers StressResultElements;

// The forces of an element number in a load case in StressResults; nullptr
// when the number has no row or the load case no column.
const StressRec* StressOf(int elementNumber, int loadCase);

// ReadStressRows of the model from AnalysisWorkFolder & "FT031" into
// StressResults and StressResultElements.
bool LoadStressResults(const AnalysisModelRec& model);

// The first `count` values of AnalysisWorkFolder & "FT031" in file order,
// read with the fields of LoadStressResults (an empty field is 0). Raises
// KorvelError 53 when the file is missing or cannot be read, 62 when it ends
// before `count` values, 13 at a field that is not one complete number and
// 6 at a number too large for a double.
std::vector<double> ReadStressFileValues(std::size_t count);

// Deletes WorkFolder & "AllPrnSet.txt" when it exists.
void DeleteAllPrnSet();

// The counter-clockwise angle of the vector (dx, dy) from the positive X axis
// in degrees, 0 <= angle < 360; the zero vector gives 0.
double VectorAngleDegrees(double dy, double dx);

}  // namespace korvel::core

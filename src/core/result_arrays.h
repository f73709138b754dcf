// The analysis results the result diagrams draw: nodal displacements (FT021)
// and member-end forces (FT031) of every load case, loaded from the analysis
// work folder, and the removal of the batch print-selection file.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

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

// DisplacementResults[row 0..NodeCount][load case 0..LoadCaseCount] and
// StressResults[row 0..ElementCount][load case]; row 0 and column 0 stay
// zero. Row r holds the r-th node (element) of CurrentModel's table, the
// order in which the analysis wrote FT021 (FT031).
inline std::vector<std::vector<DisplacementRec>> DisplacementResults;
inline std::vector<std::vector<StressRec>> StressResults;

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

inline ResultRowNumbers DisplacementResultNodes;
inline ResultRowNumbers StressResultElements;

// The results of a node (element) number in a load case; nullptr when the
// number has no row or the load case no column.
const DisplacementRec* DisplacementOf(int nodeNumber, int loadCase);
const StressRec* StressOf(int elementNumber, int loadCase);

// Fills StressResults from AnalysisWorkFolder & "FT031" for the counts of
// CurrentModel. The array is re-sized (all zero) before the file is looked
// for. False when the file is missing, ends early or holds a field that is
// not a number; the values stored before the failure stay. When the file
// opens, the rows take the element numbers of CurrentModel's table; a missing
// file leaves every row without a number.
bool LoadStressResults();

// The first `count` values of AnalysisWorkFolder & "FT031" in file order,
// read with the fields of LoadStressResults (an empty field is 0). Raises
// KorvelError 53 when the file is missing or cannot be read, 62 when it ends
// before `count` values, 13 at a field that is not one complete number and
// 6 at a number too large for a double.
std::vector<double> ReadStressFileValues(std::size_t count);

// Fills DisplacementResults from AnalysisWorkFolder & "FT021" as
// LoadStressResults does, with the node numbers of CurrentModel's table. A
// missing file gives False and empties the array (row 0 alone, no numbers),
// so that no earlier model's displacements outlive its results.
bool LoadDisplacementResults();

// Deletes WorkFolder & "AllPrnSet.txt" when it exists.
void DeleteAllPrnSet();

// The counter-clockwise angle of the vector (dx, dy) from the positive X axis
// in degrees, 0 <= angle < 360; the zero vector gives 0.
double VectorAngleDegrees(double dy, double dx);

}  // namespace korvel::core

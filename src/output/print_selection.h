// The print selection "SelctLC.Txt": which diagram kinds of which load cases
// the print preview prints, and, for a batch, the page break and the page
// layout; its writers (the selection dialog, the drawing window's print) and
// the copy of the last batch, "AllPrnSet.txt", that the next batch dialog
// restores.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace korvel::output {

inline constexpr const char* PrintSelectionFileName = "SelctLC.Txt";
inline constexpr const char* BatchSelectionFileName = "AllPrnSet.txt";

// Diagram kinds of the files: 1 load check, 2 displacement, 3 axial force,
// 4 shear force, 5 moment; -1 on the first line marks the batch form.
inline constexpr int BatchMarker = -1;
inline constexpr int FirstDiagramKind = 1;
inline constexpr int LastDiagramKind = 5;
inline constexpr int LastPageLayout = 5;  // 0 one diagram a page ... 5 two rows of two
// A batch holds one group for each diagram kind.
inline constexpr int BatchGroupCount = LastDiagramKind - FirstDiagramKind + 1;
// The kinds a selection marks: 0 (the model diagram alone) to this one.
inline constexpr int LastSelectableKind = 6;

// The view the preview draws its model diagram (kind 0) as: "DesListS" or
// "DesListRC" while a design drawing window's print is in the preview (its
// bands and ratios), empty otherwise (the opener's own view).
inline std::string PrintedViewOpener;

struct PrintSelection {
    bool found = false;         // the file existed
    bool batch = false;
    int DiagramKind = 0;        // the single form's kind, or the last group's kind
    int PageBreakByKind = 0;    // batch only: 1 for a new page whenever the kind changes
    int FigureLayout = 0;       // batch only: the page layout code
    // DiagramSelection[load case][kind]: 1 to print.
    std::vector<std::array<int, LastSelectableKind + 1>> DiagramSelection;

    bool Selected(int loadCase, int kind) const;
};

// Reads the selection file for a model of loadCaseCount load cases. A missing
// file selects the model diagram (kind 0) of load case 1. A damaged file
// never fails: reading stops at a missing or non-numeric value and the pairs
// read before it stand; kinds outside 0 to 6 and load cases outside 0 to the
// count are ignored.
PrintSelection ReadPrintSelection(const std::string& file, int loadCaseCount);

// --- Writing ---------------------------------------------------------------

// One batch: the page-break flag, the page layout and, for each kind k = 1
// to 5, its column of boxes: Boxes[k - 1][i] chooses load case i + 1.
struct BatchPrintChoice {
    int PageBreakByKind = 0;  // 0 or 1
    int PageLayout = 0;       // 0 to 5
    std::array<std::vector<bool>, BatchGroupCount> Boxes;
};

// The lines of the single form: the kind, then i + 1 for every chosen box i.
// A kind outside 1 to 5 or no chosen box raises KorvelError.
std::vector<std::string> SingleSelectionLines(int diagramKind, const std::vector<bool>& boxes);
// The lines of the batch form: -1, the page break, the layout, then per kind
// the kind, the number of chosen cases minus one and the chosen cases. A flag
// other than 0 or 1 or a layout outside 0 to 5 raises KorvelError.
std::vector<std::string> BatchSelectionLines(const BatchPrintChoice& choice);

// The writers put workFolder & "SelctLC.Txt" in place whole (a temporary file
// renamed over the old one). Every failure raises KorvelError and leaves no
// selection file behind that a preview would read, and an older
// "AllPrnSet.txt" as it was.
void WriteSingleSelection(const std::string& workFolder, int diagramKind, const std::vector<bool>& boxes);
// Also makes "AllPrnSet.txt" a byte-for-byte copy of the new selection, once
// the selection is complete.
void WriteBatchSelection(const std::string& workFolder, const BatchPrintChoice& choice);
// The drawing window's print: a load-check view (diagramType 1) selects its
// own load case (the two lines 1 and the case) and gives true; any other view
// writes nothing and gives false.
bool WriteViewPrintSelection(const std::string& workFolder, int diagramType, int loadCase);

// --- Restoring the last batch -------------------------------------------------

enum class BatchFileState { Missing, Damaged, Read };

struct BatchRestore {
    BatchFileState State = BatchFileState::Missing;
    // Read: the file's choice over loadCaseCount boxes a kind (a case above
    // the count is skipped); otherwise nothing chosen, layout 0, no break.
    BatchPrintChoice Choice;
};

// Reads "AllPrnSet.txt" for a model of loadCaseCount load cases. The kind
// lines are read and not used. Damaged: a value that is not a whole 16-bit
// number, a page-break flag other than 0 or 1, a layout outside 0 to 5, a
// count below -1, a load case below 1, or a file that ends before the fifth
// group; the choice is then the one of a missing file.
BatchRestore ReadBatchSelection(const std::string& file, int loadCaseCount);

}  // namespace korvel::output

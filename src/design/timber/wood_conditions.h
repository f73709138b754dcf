// The design conditions step of the timber design as plain data: what the
// conditions dialog shows for a design record (region, the factor table of the
// region's load combinations by load case, the standard names) and how what
// it holds goes back into the record; the loading and saving of DSN.WD with
// the questions and messages of a design step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design/timber/wood_design.h"

namespace korvel::design::timber {

// The factor table as the dialog shows it: rows counts the fixed row, cols
// the caption column; cells[i][j] for grid row i and column j (row 0 and
// column 0 hold the captions).
struct WoodConditionsView {
    int Region = 0;  // as stored; neither option is set for another value
    bool ShapeKnown = false;  // false for a region other than 0 or 1
    int Rows = 0;
    int Cols = 0;
    std::vector<std::vector<std::string>> Cells;
    std::string Grade;    // the stored standard names without blanks
    std::string Section;
};

// The row captions of the grid (from grid row 1 down) of a region; empty for
// another region.
std::vector<std::string> WoodCombinationCaptions(int region);
// "荷重ｹｰｽ" followed by the load case number.
std::string WoodLoadCaseCaption(int loadCase);
// The first Coef row shown by grid row 1 of a region (1 or 6).
int WoodFirstCoefRow(int region);

// The view of rec for a model of loadCases load cases (1..20). A region
// other than 0 or 1 gives ShapeKnown false and no factor cells.
WoodConditionsView FillWoodConditions(const WoodDesignRec& rec, int loadCases);

// Stores the grid cells of the shown region (cells as in the view, the
// region being rec.Region) and the chosen names into rec: each factor cut to
// 8 bytes, each name to 30. Rows of the other region and load cases beyond
// the shown columns keep their texts; another region stores no factor.
void StoreWoodConditions(WoodDesignRec& rec, const std::vector<std::vector<std::string>>& cells,
                         const std::string& grade, const std::string& section);

// The position of the list entry naming `stored`, both compared without
// ASCII blanks ("D．Fir-L 1級" is found for "D．Fir-L1級"); -1 when none does
// or `stored` holds only blanks.
int FindWoodNameEntry(const std::vector<std::string>& entries, std::string_view stored);

// A text cut to `bytes` Shift-JIS bytes (never inside a character) and padded
// with blanks to that width.
std::string WoodFixedText(std::string_view text, int bytes);

// Whether a typed or pasted load factor is one the run reads as the user
// meant it: blank (no factor), or a whole finite number that fits the
// factor's field. "nan", "１．０" or "1e999" would otherwise become 0 (or a
// cut text) and drop a load case from the combination.
bool WoodFactorTextUsable(std::string_view text);

// Loads `design` for a design step. A damaged DSN.W1 or DSN.WD asks
// whether to go on without it: OK deletes a damaged DSN.W1 and loads again,
// or gives the defaults for a damaged DSN.WD (replaced at the next save);
// Cancel answers false. A file that cannot be read (FT031 for a conversion
// among them) shows why and answers false. `design` is unchanged on false.
bool LoadWoodDesignForStep(WoodDesignRec& design, const core::AnalysisModelRec& model);

// Saves `design`; a failure shows "ファイルを保存できませんでした" and the
// path, titled `title`, and answers false.
bool SaveWoodDesignForStep(WoodDesignRec& design, const std::string& title);

}  // namespace korvel::design::timber

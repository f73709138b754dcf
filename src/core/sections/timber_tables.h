// The timber tables: species grades and sections from "木材TABLE/" (file units
// for the timber design, millimetre units for the section properties), the
// fixed tables of the timber design, and the finders.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/sections/shape_formulas.h"
#include "core/sections/steel_tables.h"

namespace korvel::core {

struct TimberGradeRec {
    std::string Name;
    std::string ShortName;
    double Fb = 0.0;  // bending strength, N/mm²
    double Fc = 0.0;  // compression
    double Ft = 0.0;  // tension
    double Fs = 0.0;  // shear
    double E = 0.0;   // modulus of elasticity
};

// In TimberSections: Area in 10³ mm², Ix and Iy in 10⁶ mm⁴, Zx and Zy in
// 10³ mm³; in TimberSectionTable: mm², mm⁴, mm³. Lengths in mm in both.
struct TimberSectionRec {
    std::string Name;
    std::string ShortName;
    double SizeFactorC = 0.0;
    double SizeFactorT = 0.0;
    double SizeFactorB = 0.0;
    double SizeFactor4 = 1.0;
    double Thickness = 0.0;
    double Width = 0.0;
    double Area = 0.0;
    double Ix = 0.0;
    double Iy = 0.0;
    double ix = 0.0;
    double iy = 0.0;
    double Zx = 0.0;
    double Zy = 0.0;
    double BraceRadius = 0.0;  // radius of gyration used for knee braces
};

inline constexpr const char* TimberGradeFile = "木材TABLE/材種.CSV";
inline constexpr const char* TimberSectionFile = "木材TABLE/断面.CSV";

// --- Module state ---------------------------------------------------------

// Entries 1 to the count in file order; entry 0 is unused.
inline std::vector<TimberGradeRec> TimberGrades{1};
inline std::int16_t TimberGradeCount = 0;
inline std::vector<TimberSectionRec> TimberSections{1};
inline std::int16_t TimberSectionCount = 0;
inline std::vector<TimberSectionRec> TimberSectionTable{1};
inline int TimberSectionTableCount = 0;
inline bool TimberTablesLoaded = false;
// What the load that filled TimberGrades and TimberSections read (the
// settings folder and the files of TimberTableFileNames with their bytes
// then); set by LoadTimberTables with the rows.
inline TablesRead TimberTablesFrom;
// The timber sections the last LoadSectionTables saw in the section file but
// could not take (a damaged line), by trimmed name: where each stands.
// Emptied by ClearSectionTables.
inline std::map<std::string, std::string> LostTimberSections;
// The same for damaged lines whose name cannot be read, by the thickness and
// width they give (normalised texts joined by "x"): the text that follows the
// name a model gives such a section.
inline std::map<std::string, std::string> LostTimberSizes;
// Which timber table the table editor opens: "材種" (grades) or "断面" (sections).
inline std::string TimberTableKind;

// Load-combination labels 1 to 13, 11 characters each (entry 0 unused).
inline std::array<std::string, 14> WoodCombinationNames{};
// Buckling factors indexed by the slenderness ratio 30 to 150 (lower entries 0).
inline std::array<double, 151> BucklingFactorTable{};
// Weak-axis restraint labels 0 to 3.
inline std::array<std::string, 4> WeakAxisRestraintNames{};

// --- Interfaces -----------------------------------------------------------

// Rebuilds TimberGrades and TimberSections from SettingsFolder (a record
// with an empty name, a record with a value that is no number and a section
// whose values do not fit (TimberSectionRowFits) are left out and named),
// fills the three fixed tables and sets TimberTablesLoaded. A missing or
// unreadable file loads nothing; the problems are shown in one notice and
// returned.
std::vector<std::string> LoadTimberTables();
std::vector<std::string> LoadTimberTables(const std::string& settingsFolder);

// The timber pass of LoadSectionTables: reads the section file into
// TimberSectionTable in millimetre units. It reads the file as
// LoadTimberTables does: the same records are taken and the same lines are
// left out and named (an empty name is skipped, never the end of the table).
// Problems are added to `problems` (not shown); the names of the sections
// left out go to LostTimberSections.
void LoadTimberSectionTable(const std::string& settingsFolder, std::vector<std::string>& problems);

// The rules of the grade file and of the section file as the loaders and the
// section input read them (TableRowRules): a name is a text and ends nothing;
// every number item must be a positive number (an empty one costs its line).
TableRowRules TimberGradeRules();
TableRowRules TimberSectionRules();

// Whether the values of a section record (14 items as read) fit both tables:
// the area and the moments and moduli in millimetre units stay finite.
bool TimberSectionRowFits(const std::vector<std::string>& record);

// Why a model's timber section name is not in TimberSectionTable although the
// section file holds it (LostTimberSections); empty when the section is in the
// table, when the file never held it, or when the tables are not loaded (this
// loads nothing). Given the section's thickness and width (mm, in either
// order), a name the table does not hold is also refused where a damaged line
// without a readable name gives those two (LostTimberSizes).
std::string LostTimberSection(const std::string& name);
std::string LostTimberSection(const std::string& name, double thickness, double width);

// The 1-based index of the first grade (section) whose name equals `name`
// once ASCII blanks are removed from both, or 0. `name` becomes its blank-free
// form.
std::int16_t FindTimberGrade(std::string& name);
std::int16_t FindTimberSection(std::string& name);

// Looks a section up in TimberSectionTable (loading the section tables first
// when they are not loaded), comparing names trimmed of blanks at both ends.
// On a hit the seven properties come back in metre units (m², m⁴, m, m³);
// an empty name or a miss returns false and leaves `props` as it was.
bool LookupTimberSection(const std::string& name, ShapeProps& props);

// The fixed tables alone (LoadTimberTables fills them too).
void FillWoodFixedTables();

}  // namespace korvel::core

// The common conditions of the reinforced-concrete member design, their
// defaults and the two files that keep them in the analysis work folder:
// DSN.RC1 (load cases and stress factors) and DSN.RC2 (the other conditions).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvel::design::rc {

struct RcCondRec {
    std::int16_t RunMark = 0;  // 1 while the design run designs the members
    std::int16_t NLoad = 0;    // load cases of the model the cases were chosen for
    std::int16_t NEND = 0;     // 1 long-term, 2 seismic, 3 both
    std::int16_t IKAA = 0;     // long-term case (0 when NEND = 2)
    std::int16_t IKBB = 0;     // seismic case (0 when NEND = 1)
    double BETA1 = 0;          // stress factor of the long-term case
    double BETA2 = 0;          // stress factor of the seismic case
    std::int16_t I11 = 0;      // column main bar grade 1..4
    std::int16_t I22 = 0;      // column main bar size -1 (D10) .. 9 (D41)
    std::int16_t I3 = 0;       // column hoop material 1 SD295, 2 SD345, 3 high-strength
    std::int16_t I4 = 0;       // column hoop size 1..6 (D10, D13, D16, U9, U11, U13)
    std::int16_t I55 = 0;      // girder main bar grade
    std::int16_t I66 = 0;      // girder main bar size
    std::int16_t I7 = 0;       // girder stirrup material
    std::int16_t I8 = 0;       // girder stirrup size
    double FCCA = 0;           // Fc: kg/cm2 (engineering units) or N/mm2 (SI)
    std::int16_t JFACE = 0;    // 0 stresses at the faces, 1 at the nodes
    double NN = 0;             // Young's modulus ratio n
    double ZHASHII = 0;        // cover of the column main bars, cm
    double ZHARII = 0;         // cover of the girder main bars, cm
    double GAMMI = 0;          // compression bar ratio of the girders
    std::int16_t ICOL = 0;     // column shear formula 1, 2 or 3
    std::int16_t IGIR = 0;     // girder shear formula 1, 2 or 3
    double GALFA = 0;          // alpha of formula 1
    double GNALFA = 0;         // n of formula 2
    double GCWARI = 0;         // material strength increase factor
    std::int16_t SlabBarSize = 0;     // 1 D10, 2 D13, 3 D16
    std::int16_t SlabBarGrade = 0;    // 1 SD295, 2 SD345
    std::int16_t SlabBarCount = 0;
    std::int16_t MechanismState = 0;  // default mechanism of new column rows 1..4
    std::int16_t ICWARI = 0;          // 1 by CWARI, 2 entered per member
    std::int16_t CWARI = 0;           // increase factor of the seismic column axial force
    std::int16_t MultiLayerFlag = 0;  // 1 multi-layer main bars in column ultimate moments
    double SLABY = 0;                 // tensile strength of the slab bars
    double SLAB = 0;                  // slab bar area counted in a girder, cm2
};

// The version line both files start with.
inline constexpr const char* kRcFileVersion = "00002";

// AnalysisWorkFolder & "DSN.RC1" / "DSN.RC2" (blanks around the path trimmed).
std::filesystem::path RcLoadCaseFilePath();
std::filesystem::path RcConditionFilePath();

// NLoad := loadCaseCount (the analysed model's), IKAA = IKBB = 0,
// BETA1 = BETA2 = 1.
void SetDefaultLoadCaseRC(RcCondRec& cond, int loadCaseCount);
// The common defaults; RunMark, NLoad, NEND, IKAA, IKBB, SLABY and SLAB stay.
void SetDefaultCommonConditionRC(RcCondRec& cond);

// Reads DSN.RC1 into cond with its checks: a missing file gives the defaults; a wrong
// version, a load-case count other than loadCaseCount, a case above NLoad or a factor not above
// 0 deletes the file and gives the defaults; so does a short file. Any other
// read error shows its message and gives the defaults, keeping the file.
void LoadRcLoadCases(RcCondRec& cond, int loadCaseCount);
// Reads DSN.RC2 into cond (line 2 skipped) and then DSN.RC1's cases and factors. A
// missing DSN.RC2 gives the common defaults; a wrong version or a short file
// is deleted and gives them; another read error shows its message and gives
// them, keeping the file. DSN.RC1 is read after each of these, so its factors
// stand. A short DSN.RC1 is deleted and gives the common defaults; another
// read error of it shows its message and gives them.
void LoadRcConditions(RcCondRec& cond);

// The writers of the two dialogs: the whole file replaced atomically from
// cond; a failure raises KorvelError to the caller and leaves the old file.
void WriteRcLoadCaseFile(const RcCondRec& cond);
void WriteRcConditionFile(const RcCondRec& cond);

// The message of a read error: "エラー番号 " & the number in its signed form
// & the component & " でエラーが発生しました。 " & CR & the description.
std::string ReadErrorMessage(int number, const std::string& description);

}  // namespace korvel::design::rc

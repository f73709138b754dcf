// The controls the column and the beam condition dialogs share: the weld row
// (with the two moment lists, kept hidden), the face lengths and the scallop,
// and the lateral-buckling group (C and Lb typed directly, or the small beams
// and their spacing). Built, filled from the member row, switched and read
// back the same way in both dialogs.
#pragma once

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace korvel::steel::forms {

// The weld list's entries, in list order.
inline constexpr std::array<const char*, 4> kWeldItems{"両端", "左端", "右端", "なし"};

// What the weld and buckling controls hold for one member row.
struct WeldAndBracing {
    std::string scallop;                // txtSCARAP
    int weld = -1;                      // cmbKWELD position, -1 for none
    int bracingCount = 0;               // cmbKOB position, -1 for none
    bool direct = false;                // chkKOB
    bool equalSpacing = false;          // chkISYM
    std::array<std::string, 5> spans;   // txtSpan 0..4
    std::string c, lb;                  // txtC, txtLb
};

// The row's scallop (BUF21), weld (BUF22), small-beam count or "9" for C and
// Lb typed directly (BUF29), spacing rule (BUF30), spacings (BUF31..35), C
// and Lb (BUF36, BUF37). The bracing alternative the row does not use is
// left empty; spacings, C and Lb are taken untrimmed.
WeldAndBracing WeldAndBracingFromBuffer(const std::vector<std::string>& buf);

// What OK does with a weld text the list does not hold (the list then shows
// no entry).
enum class UnlistedWeld { Emptied, PassedBack };

// Writes the controls' values over BUF21, BUF22 and BUF29..BUF37; indices
// above the buffer are never written.
void WriteWeldAndBracing(const WeldAndBracing& values, UnlistedWeld unlisted, std::vector<std::string>& buf);

// The shared controls, held as a part of each condition dialog. The dialog
// builds them in its own places, orders their tabs and filters their keys.
class ConditionControls {
public:
    // "溶接位置" and the moment state and curvature captions.
    std::array<QLabel*, 3> Label11{};
    QComboBox* cmbKWELD = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;

    QLabel* lblXA = nullptr;
    QLineEdit* txtXA = nullptr;
    QLabel* lblXAm = nullptr;
    QLabel* lblXB = nullptr;
    QLineEdit* txtXB = nullptr;
    QLabel* lblXBm = nullptr;
    QLabel* lblSCARAP = nullptr;
    QLineEdit* txtSCARAP = nullptr;
    QLabel* lblSCARAPmm = nullptr;

    QGroupBox* fraKob = nullptr;
    QLabel* lblKob = nullptr;
    QComboBox* cmbKOB = nullptr;
    QCheckBox* chkISYM = nullptr;
    std::array<QLabel*, 5> lblSpan{};
    std::array<QLineEdit*, 5> txtSpan{};
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkKOB = nullptr;
    QLabel* lblC = nullptr;
    QLineEdit* txtC = nullptr;
    QLabel* lblLb = nullptr;
    QLineEdit* txtLb = nullptr;
    QLabel* lblLbm = nullptr;

    // Typing C and Lb switches the small beams off, and back.
    void chkKOB_Click();
    void chkISYM_Click();
    // A new count: the spacing rule, and equal spacing means nothing without
    // a small beam.
    void cmbKOB_Click();

    // The values the controls hold now, and the reverse (the switches follow).
    WeldAndBracing CurrentWeldAndBracing() const;
    void ShowWeldAndBracing(const WeldAndBracing& values);

protected:
    ConditionControls() = default;
    ~ConditionControls() = default;

    // The weld row with its lists' top at `top` (twips).
    void BuildWeldRow(QWidget* dialog, int top);
    // The face lengths and the scallop with their boxes' top at `top`.
    void BuildFaceRow(QWidget* dialog, int top, const char* leftCaption, const char* rightCaption);
    // The C and Lb group and the small-beam group with their top at `top`.
    void BuildBracing(QWidget* dialog, int top);
    // The bracing switches' handlers, run also when code changes a value.
    void ConnectBracing(QWidget* dialog);
    // The weld and small-beam count lists, nothing chosen.
    void FillLists();
    // The face lengths take input only when the design conditions use faces.
    void EnableFaceLengths(bool faces);
    // The moment state and curvature lists are not offered.
    void HideMomentLists();

private:
    void SpacingRule();
};

}  // namespace korvel::steel::forms

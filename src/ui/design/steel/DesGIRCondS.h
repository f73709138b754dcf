// The beam design-condition dialog "梁の個材断算ﾊﾟﾗﾒｰﾀの変更": edits one beam
// row of the steel member list. The row comes in through the settings store
// (KORVELVer2, "DES_S": "BUFNUM" n and "BUF0".."BUFn") and OK writes BUF0 to
// BUFn back and answers "X" in the opener's Tag. Cancel and the close box
// write nothing; Enter and Esc press no button.
//
// The mapping between the row texts and the dialog's controls is kept in
// plain functions (BeamRowFromBuffer, BeamBufferFromRow) so that it can be
// checked without a window.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "design/steel/steel_records.h"
#include "ui/design/steel/condition_controls.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::steel::forms {

// The highest row index the dialog reads and writes.
constexpr int kBeamMaxBufNum = 40;

// What the dialog's controls hold for one beam row: the weld and buckling
// controls' values and these.
struct BeamRow : WeldAndBracing {
    std::string caption;                                // the dialog's caption
    std::string fValue;                                 // cmbFCH
    bool distinguish = true;                            // chkCHUU
    int sectionType = 0;                                // cmbNN position, -1 for none
    std::array<std::array<std::string, 5>, 3> params;   // txtParam1..5, elements 0..2
    std::string joint1, joint2;                         // txtGAS1, txtGAS2
    std::string face1, face2;                           // txtXA, txtXB
};

// The nine section types in list order and the codes OK writes back.
extern const std::array<const char*, 9> kBeamSectionItems;
extern const std::array<const char*, 9> kBeamSectionCodes;
inline constexpr const std::array<const char*, 4>& kBeamWeldItems = kWeldItems;

// The list position a TYPE text selects (0 for an unknown or empty text).
int BeamSectionPosition(const std::string& typeText);

// Reads "BUFNUM" (held to 0..40) and BUF0..BUFn from the settings store.
std::vector<std::string> ReadBeamBuffer();
// Stores BUF0..BUFn, n + 1 being the buffer's size.
void StoreBeamBuffer(const std::vector<std::string>& buf);

// The control states a row opens with. A pipe always opens with the
// distinction cleared; the bracing alternative the row does not use is
// emptied.
BeamRow BeamRowFromBuffer(const std::vector<std::string>& buf);
// The row OK hands back: the buffer as read with the controls' texts written
// over it. Indices above the buffer are never written; with no section type
// or weld selected, BUF5 or BUF22 pass back as they came, and BUF38/BUF39
// always do.
std::vector<std::string> BeamBufferFromRow(const BeamRow& row, std::vector<std::string> buf);

}  // namespace korvel::steel::forms

class DesGIRCondS : public QDialog, public korvel::steel::forms::ConditionControls {
    Q_OBJECT

public:
    // Builds the dialog and runs Form_Load (the keys are read here).
    DesGIRCondS(korvel::forms::OpenerTag& opener, korvel::steel::SteelDesign& design, QWidget* parent = nullptr);

    // The dialog's copy of the member row, BUF0..BUFn.
    std::vector<std::string> BufValues;

    QGroupBox* Frame1 = nullptr;
    QComboBox* cmbNN = nullptr;
    QCheckBox* chkCHUU = nullptr;
    std::array<QPushButton*, 3> Command1{};
    std::array<QLabel*, 3> lblPosition{};
    std::array<QLabel*, 3> lblType{};
    std::array<QLabel*, 5> lblParal{};
    std::array<std::array<QLineEdit*, 3>, 5> txtParam{};  // txtParam[k][p] is txtParam<k+1>(p)
    std::array<std::array<QLabel*, 3>, 4> lblX{};          // lblX[k][p] is lblX<k+1>(p)

    QLabel* Label4 = nullptr;
    QLineEdit* txtGAS1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtGAS2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbFCH = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The controls' present state as a row, and the reverse.
    korvel::steel::forms::BeamRow CurrentRow() const;
    void ShowRow(const korvel::steel::forms::BeamRow& row);

    // Shows the steel section picker modally; it reads its request from and
    // leaves its answer ("" for a cancel or a close from the frame) in
    // core::SelectedSectionText. Set to the steel section picker
    // (frmKozaiSentaku) over this dialog; tests put a scripted one here.
    std::function<void()> ShowSectionPicker;

    // "断面テーブル参照" of position `index` (0 left end or whole length, 1
    // centre, 2 right end): sends the section type and the position's
    // dimensions to the picker and writes the picked section into the
    // position's boxes; the left end's pick also fills a centre and a right
    // end whose box 1 reads as 0 while the positions are distinguished. A
    // cancelled pick changes nothing.
    void Command1_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbNN_Click();
    // Adapts the section area to a section type (cmbNN position) and the
    // distinction tick (0 or 1): prefixes, headings, shown boxes and rows.
    void SetSectionLayout(int sectionType, int checkState);

protected:
    // A close from the window frame counts as Cancel.
    void closeEvent(QCloseEvent* event) override;
    // Esc closes nothing.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Form_Load();

    korvel::forms::OpenerTag& m_opener;
    korvel::steel::SteelDesign& m_design;
    bool m_closing = false;
};

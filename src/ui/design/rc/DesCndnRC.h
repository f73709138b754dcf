// The second step of the RC design: bar grades and sizes, concrete, covers,
// the shear formulas with their factors, the slab bars of the girders and the
// ultimate-moment options. "次へ" reads the controls back into the conditions
// of the RC design the dialog is given (unusable
// numbers replaced by fixed values with a message), writes DSN.RC2 and answers
// "ON"; "戻る" answers "BACK", "終了" and the close box "END".
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "design/rc/rc_design.h"

namespace korvel::design::rc::forms {

class DesCndnRC : public QDialog {
public:
    DesCndnRC(korvel::forms::OpenerTag& opener, korvel::design::rc::RcDesign& design, QWidget* parent = nullptr);

    // The value controls, in tab order.
    QComboBox* cmbMatColumnMain = nullptr;
    QComboBox* cmbDiaColumnMain = nullptr;
    QComboBox* cmbMatColumnHoop = nullptr;
    QComboBox* cmbDiaColumnHoop = nullptr;
    QComboBox* cmbMatGirderMain = nullptr;
    QComboBox* cmbDiaGirderMain = nullptr;
    QComboBox* cmbMatGirderStirrup = nullptr;
    QComboBox* cmbDiaGirderStirrup = nullptr;
    QComboBox* cmbFC = nullptr;
    QLineEdit* txtN = nullptr;
    QCheckBox* chkIsUseFaceStress = nullptr;
    QLineEdit* txtColumnCoverDepth = nullptr;
    QLineEdit* txtGirderCoverDepth = nullptr;
    QComboBox* cmbGamma = nullptr;
    std::array<QRadioButton*, 3> optColumnShear{};
    QComboBox* cmbShearAlpha = nullptr;
    std::array<QRadioButton*, 3> optGirderShear{};
    QLineEdit* txtShearN = nullptr;
    QLineEdit* txtMatExtra = nullptr;
    QComboBox* cmbMatSlab = nullptr;
    QComboBox* cmbDiaSlab = nullptr;
    QComboBox* cmbNSlab = nullptr;
    QComboBox* cmbMechanismType = nullptr;
    QCheckBox* chkIsConsiderMultiMain = nullptr;
    QComboBox* cmbAdditionalNormalForceType = nullptr;
    QLineEdit* txtAdditionNormalForceMagnify = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEnd = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSetDefault = nullptr;

    // Frames and labels.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QLabel*, 10> Label1{};
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 3> Label4{};
    std::array<QLabel*, 3> Label5{};  // "設計応力", "梁", "柱"
    QLabel* lblShearAlpha = nullptr;
    QLabel* lblShearN = nullptr;
    QLabel* lblMatExtra = nullptr;
    QLabel* lblMatSlab = nullptr;
    QLabel* lblDiaSlab = nullptr;
    QLabel* lblNSlab = nullptr;
    QLabel* lblMechanismType = nullptr;
    QLabel* lblIsConsiderMultiMain = nullptr;
    QLabel* lblAdditionalNormalForceType = nullptr;
    QLabel* lblAdditionNormalForceMagnify = nullptr;
    QWidget* pctShearColumn = nullptr;
    QWidget* pctShearGirder = nullptr;

    // True while the hoop / stirrup size list holds "U9", "U11", "U13".
    bool IsHighStrengthHoopList = false;
    bool IsHighStrengthStirrupList = false;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdEnd_Click();
    void cmdSetDefault_Click();

protected:
    void reject() override;  // the close box: as "終了"
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void PlaceShearOptions();
    void LoadConditions();
    void ShearGradeChanged(QComboBox* grade, QComboBox* size, bool& highStrength);
    void AdditionalForceChanged();
    // The behaviour of the option just chosen in the column / girder group.
    void ColumnShearChosen(int column);
    void GirderShearChosen(int girder);
    void Unload(const char* answer);

    korvel::forms::OpenerTag& m_opener;
    korvel::design::rc::RcDesign& m_design;
    std::vector<QLineEdit*> m_numberBoxes;
    bool m_answered = false;
    bool m_placed = false;
};

}  // namespace korvel::design::rc::forms

// The first step of the RC design: the stress combination, the long-term and
// the seismic load case and their stress factors. OK writes DSN.RC1 and
// answers "ON" to the opener; the end button and the close box answer "END".
// The dialog reads and fills the conditions of the RC design it is given.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "design/rc/rc_design.h"

namespace korvel::design::rc::forms {

class DesLdCRC : public QDialog {
public:
    DesLdCRC(korvel::forms::OpenerTag& opener, korvel::design::rc::RcDesign& design, QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;
    std::array<QComboBox*, 2> Combo2{};
    QLineEdit* txtBeta1 = nullptr;
    QLineEdit* txtBeta2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::vector<QLabel*> Label1;

    // "Init" from loading until the first activation has filled the controls.
    std::string Tag;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // the close box: as the end button
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FirstActivation();
    void Combo1_Click();
    // Reads one factor; false (with the message) when it is refused.
    bool ReadFactor(QLineEdit* box, const char* zeroText, const char* negativeText, double& factor);
    void Unload();

    korvel::forms::OpenerTag& m_opener;
    korvel::design::rc::RcDesign& m_design;
    bool m_answered = false;
};

}  // namespace korvel::design::rc::forms

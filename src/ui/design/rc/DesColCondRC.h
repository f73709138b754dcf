// The parameters of one member of the RC member list, edited as texts: the
// list stores the member's row in the settings store (section "DES_RC"),
// shows this dialog and reads the row back when the dialog answered "X".
// What it shows follows the RC conditions it is given, its force and moment
// units those of the design's analysed model. A column row shows
// the section, the long-term corrected axial force and, with a mechanism
// shear formula, the yield states, additional axial forces and moment sums;
// a girder row shows the section, face lengths and slab bars.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "core/model_units.h"
#include "design/rc/rc_conditions.h"

namespace korvel::design::rc::forms {

class DesColCondRC : public QDialog {
public:
    DesColCondRC(korvel::forms::OpenerTag& opener, const korvel::design::rc::RcCondRec& cond,
                 const korvel::core::ModelUnits& model, QWidget* parent = nullptr);

    std::array<QLineEdit*, 13> Text1{};
    std::array<QComboBox*, 2> Combo1{};  // the compression and the tension state
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QLabel*, 13> Caption{};   // the caption in front of Text1(i)
    std::array<QLabel*, 13> Unit{};      // the unit after Text1(i)
    std::array<QLabel*, 2> StateCaption{};
    std::array<QLabel*, 7> Label3{};     // force units 0..2, moment units 3..6
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    std::int16_t BufNum = 0;
    std::vector<std::string> Buf;  // Buf[1..BufNum]

    bool IsColumnFace() const { return m_column; }

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;  // the close box: as Cancel
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Load();
    void StateRule(int side);
    // Buf(k), or the empty text for a value the row does not hold.
    std::string BufAt(int k) const;
    void SetBuf(int k, const QString& text);

    korvel::forms::OpenerTag& m_opener;
    const korvel::design::rc::RcCondRec& m_cond;
    const korvel::core::ModelUnits m_model;
    bool m_column = false;
    bool m_answered = false;
    bool m_placed = false;
};

}  // namespace korvel::design::rc::forms

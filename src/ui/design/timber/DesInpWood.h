// One timber member: grade, section, kind, axes, weak-axis restraint,
// buckling length, Fsys and (when asked for) the section properties, with the
// member's design forces shown read-only. Every committed value goes into the
// member of the design it is given at once; ｷｬﾝｾﾙ puts back the member as it
// was at opening.
#pragma once

#include <QDialog>

#include <array>

#include "design/timber/wood_design.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvel::platform {
class FlexGrid;
}

namespace korvel::design::timber {

class DesInpWood : public QDialog {
    Q_OBJECT

public:
    // The member at position memberIndex (1..MemberCount) of the design's
    // members.
    DesInpWood(WoodDesignRec& design, int memberIndex, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label2{};
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<QComboBox*, 5> Combo1{};
    std::array<QLineEdit*, 7> Text1{};
    std::array<QLineEdit*, 2> Text2{};
    QCheckBox* Check1 = nullptr;
    std::array<QRadioButton*, 4> Option1{};
    korvel::platform::FlexGrid* Grid1 = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    WoodMemberRec SavedMember;
    std::array<bool, WoodCoefRows + 1> CombinationUsed{};

    void ShowWoodMember();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WoodMemberRec* Member();
    void Form_Load();
    void Combo1_Click(int index);
    void Option1_Click(int index);
    void Check1_Click();
    void CommitText1(int index);
    bool CommitText2(int index);
    void SelectQuietly(QComboBox* box, int index);

    WoodDesignRec& m_design;
    int m_memberIndex = 0;
    bool m_checkGuard = false;
    bool m_showing = false;
    // The box whose typed value was refused last, until the user enters a box
    // again: "OK" then puts the focus back there instead of closing.
    QLineEdit* m_refused = nullptr;
};

}  // namespace korvel::design::timber

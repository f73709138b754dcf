// The timber member list: one row per member with its run mark, result, kind,
// names, axes, buckling length and Fsys. The user opens a member, changes
// the kind of a range, rebuilds the defaults, runs the check and views or
// prints the listing; the list answers "BACK" (戻る) or "END" (終了, close
// box). The list holds the timber design it is given and hands it to the run.
#pragma once

#include "design/timber/wood_design.h"
#include "ui/design/common/list_leaving.h"
#include "ui/design/timber/step_opener.h"
#include <QDialog>

#include <string>

class QGroupBox;
class QPushButton;

namespace korvel::platform {
class FlexGrid;
}

namespace korvel::design::timber {


// The print window of the listing (the text print of the program), plugged in
// by the command.
class WoodListingPrint {
public:
    virtual ~WoodListingPrint() = default;
    virtual void ShowTextPrint() = 0;
};

class DesListWood : public QDialog {
    Q_OBJECT

public:
    DesListWood(WoodStepOpener& opener, WoodDesignRec& design, WoodListingPrint& print, QWidget* parent = nullptr);

    // "UNLOAD" when loading decided to leave the design (the answer "END" was
    // given): the list is not to be shown.
    const std::string& Tag() const { return m_tag; }
    static void Open(WoodStepOpener& opener, WoodDesignRec& design, WoodListingPrint& print,
                     QWidget* parent = nullptr);

    QGroupBox* Frame = nullptr;
    korvel::platform::FlexGrid* Grid1 = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdShubetuChange = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdKakunin = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEnd = nullptr;

    void WoodMembersToGridRows();
    // A mouse button released over the grid at y (grid coordinates) with the
    // grid's current cell as it stands.
    void Grid1_MouseUp(int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void Leave(const char* answer);
    void SetListingButtons();
    void ShowListing();
    void cmdOK_Click();
    void cmdDefault_Click();
    void cmdShubetuChange_Click();
    // Whether the design's members are `defaults` in everything the user can
    // set (their judgements aside).
    bool MembersAre(const WoodDesignRec& defaults) const;
    // Sets Result of every member that differs from its record in `before`
    // to "not judged".
    void ForgetJudgementsOfChangedMembers(const WoodDesignRec& before);

    WoodStepOpener& m_opener;
    WoodDesignRec& m_design;
    WoodListingPrint& m_print;
    std::string m_tag;
    bool m_leaving = false;
    // Saving on 戻る or 終了: once it failed, the next press leaves.
    korvel::ui::MemberListLeaving m_leave;
};

}  // namespace korvel::design::timber

// The states the main window's menus go through: which top-level menus are
// on the menu bar and which items are enabled, shown or checked, with one
// plain function per cause of a change. The window shows what this holds.
#pragma once

#include <map>
#include <string>

namespace korvel::ui {

struct MenuItemState {
    bool visible = true;
    bool enabled = true;
    bool checked = false;
};

class MenuState {
public:
    // The design-time states of every menu and item of the tree.
    MenuState();

    // Keys are MenuKey(name, index). An unknown key raises std::out_of_range.
    const MenuItemState& operator[](const std::string& key) const { return m_states.at(key); }
    bool Visible(const std::string& key) const { return m_states.at(key).visible; }
    bool Enabled(const std::string& key) const { return m_states.at(key).enabled; }
    bool Checked(const std::string& key) const { return m_states.at(key).checked; }
    void SetVisible(const std::string& key, bool v) { m_states.at(key).visible = v; }
    void SetEnabled(const std::string& key, bool v) { m_states.at(key).enabled = v; }
    void SetChecked(const std::string& key, bool v) { m_states.at(key).checked = v; }

    const std::map<std::string, MenuItemState>& All() const { return m_states; }

private:
    std::map<std::string, MenuItemState> m_states;
};

// What the input-item panel finds when it loads.
// The listing and the files of the analysis work folder count only while
// they are the results of the model as it is now (core::ResultsAreCurrent):
// otherwise the panel finds what it finds for a model never analysed.
struct PanelLoadFacts {
    bool listingExists = false;   // DataRoot & ProjectFolder & base name & ".out", of the model as it is
    bool dsns = false;            // AnalysisWorkFolder & "DSNS"
    bool dsnrc = false;           // AnalysisWorkFolder & "DSNRC"
    bool ft031 = false;           // AnalysisWorkFolder & "FT031"
    bool resultsLoaded = false;   // the current results load for drawing (FT021 or FT031 read whole)
    bool modelPresent = false;    // AnalysisType or LoadCaseCount not 0
};

// True when a caption holds one of the table-item words (節点, 要素, 断面,
// 荷重, 支点, 剛域, フレーム倍率, 同一); "強制変位" and the four single-record
// items are not among them.
bool IsTableItemCaption(const std::string& caption);

// Looks at the files and the current model as the panel's load does; the
// results load for drawing only when they are current.
PanelLoadFacts ReadPanelLoadFacts();

// The changes, one per cause.
void ApplyStartup(MenuState& s);
void ApplyPanelLoad(MenuState& s, const PanelLoadFacts& facts);
void ApplyPanelUnload(MenuState& s);
// The control data form has both the analysis type and the load-case count.
void ApplyControlDataChosen(MenuState& s);
// A keyword grid form or a member list is activated / unloaded.
void ApplyGridFormActivated(MenuState& s);
void ApplyGridFormUnloaded(MenuState& s);
// The steel or RC member list: activation and unload hide / show edit items
// 4 to 9; load and unload enable / disable the design menu's model view.
void ApplyMemberListActivated(MenuState& s);
void ApplyMemberListUnloaded(MenuState& s);
void ApplyMemberListLoaded(MenuState& s);
// The input-explanation window opened or closed.
void ApplyRemarkWindow(MenuState& s, bool open);

// End of the analysis command.
struct AnalysisEndFacts {
    bool success = false;
    bool dsns = false;
    bool dsnrc = false;
    bool ft031NotEmpty = false;
};
void ApplyAnalysisFinished(MenuState& s, const AnalysisEndFacts& facts);
// The design commands disable, then enable again, the file menu, the data
// menu's model view, the diagram, data and analysis menus.
void ApplyDesignDialogsRunning(MenuState& s, bool running);
// Design listing print items: 1 steel, 2 reinforced concrete.
void ApplyDesignListingWritten(MenuState& s, int item);
void ApplyDesignListingDeleted(MenuState& s, int item);
// The open model's analysis is gone with its project: the result, design
// and view commands are those of a model never analysed.
void ApplyAnalysisGone(MenuState& s);

}  // namespace korvel::ui

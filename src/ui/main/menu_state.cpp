// Menu state rules of the main window and the input-item panel.
#include "ui/main/menu_state.h"

#include <array>
#include <filesystem>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "ui/main/menu_tree.h"

namespace korvel::ui {

namespace {

namespace fs = std::filesystem;

void AddItems(std::map<std::string, MenuItemState>& states, const std::vector<MenuItemDef>& items)
{
    for (const MenuItemDef& item : items) {
        MenuItemState st;
        st.enabled = item.enabled;
        states[MenuKey(item.name, item.index)] = st;
        AddItems(states, item.children);
    }
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Every data-menu item whose caption holds a table-item word.
template <typename F>
void ForTableDataItems(F f)
{
    for (const TopMenuDef& menu : MenuTree()) {
        if (menu.name != "mnuData") continue;
        for (const MenuItemDef& item : menu.items) {
            if (item.name == "mnuDataItem" && !item.IsSeparator() && IsTableItemCaption(item.caption)) {
                f(MenuKey(item.name, item.index));
            }
        }
    }
}

std::string AnalysisItemKey(int i) { return MenuKey("mnuAnalysisStatic", i); }

}  // namespace

MenuState::MenuState()
{
    for (const TopMenuDef& menu : MenuTree()) {
        m_states[menu.name] = MenuItemState{};
        AddItems(m_states, menu.items);
    }
}

bool IsTableItemCaption(const std::string& caption)
{
    static const std::array<const char*, 8> words = {"節点", "要素", "断面", "荷重", "支点", "剛域", "フレーム倍率", "同一"};
    for (const char* w : words) {
        if (caption.find(w) != std::string::npos) return true;
    }
    return false;
}

PanelLoadFacts ReadPanelLoadFacts()
{
    PanelLoadFacts f;
    // A listing counts only with the whole result set of the model as it is now.
    f.listingExists = core::ResultsAreCurrent();
    if (f.listingExists) {
        f.dsns = FileExists(core::AnalysisWorkFolder + "DSNS");
        f.dsnrc = FileExists(core::AnalysisWorkFolder + "DSNRC");
        f.ft031 = FileExists(core::AnalysisWorkFolder + "FT031");
    }
    // Results that are not the model's own are not drawn either; those that
    // are were vouched for above, so they are read without a second check.
    f.resultsLoaded =
        f.listingExists && core::LoadResultDrawingData(core::CurrentModel, core::ResultFolderPath()).Loaded();
    f.modelPresent = core::CurrentModel.AnalysisType != 0 || core::CurrentModel.LoadCaseCount != 0;
    return f;
}

void ApplyStartup(MenuState& s)
{
    for (const char* menu : {"mnuEdit", "mnuData", "mnuAnalysis", "mnuDesign", "mnuView"}) s.SetVisible(menu, false);
    s.SetVisible("mnuKozaiTable", true);
    s.SetVisible("mnuWindow", false);
}

void ApplyPanelLoad(MenuState& s, const PanelLoadFacts& facts)
{
    s.SetVisible("mnuData", true);
    s.SetVisible("mnuAnalysis", true);
    if (facts.listingExists) {
        for (int i = 2; i <= 4; ++i) s.SetEnabled(AnalysisItemKey(i), true);
        if (facts.dsns) s.SetEnabled(MenuKey("mnuDesignPrnItem", 1), true);
        if (facts.dsnrc) s.SetEnabled(MenuKey("mnuDesignPrnItem", 2), true);
        if (facts.ft031) {
            for (const char* item : {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"}) s.SetEnabled(item, true);
        }
        s.SetVisible("mnuDesign", facts.dsns || facts.dsnrc || facts.ft031);
        s.SetVisible("mnuView", true);
        s.SetEnabled("mnuViewDiagram", facts.resultsLoaded);
        s.SetVisible("mnuWindow", true);
    }
    ForTableDataItems([&](const std::string& key) { s.SetEnabled(key, facts.modelPresent); });
}

void ApplyPanelUnload(MenuState& s)
{
    ForTableDataItems([&](const std::string& key) { s.SetEnabled(key, false); });
    s.SetVisible("mnuData", false);
    for (int i = 2; i <= 4; ++i) s.SetEnabled(AnalysisItemKey(i), false);
    for (const char* menu : {"mnuAnalysis", "mnuDesign", "mnuWindow", "mnuView"}) s.SetVisible(menu, false);
}

void ApplyControlDataChosen(MenuState& s)
{
    ForTableDataItems([&](const std::string& key) { s.SetEnabled(key, true); });
}

void ApplyGridFormActivated(MenuState& s) { s.SetVisible("mnuEdit", true); }

void ApplyGridFormUnloaded(MenuState& s) { s.SetVisible("mnuEdit", false); }

void ApplyMemberListActivated(MenuState& s)
{
    s.SetVisible("mnuEdit", true);
    for (int i = 4; i <= 9; ++i) s.SetVisible(MenuKey("mnuEditItem", i), false);
}

void ApplyMemberListUnloaded(MenuState& s)
{
    for (int i = 4; i <= 9; ++i) s.SetVisible(MenuKey("mnuEditItem", i), true);
    s.SetVisible("mnuEdit", false);
    s.SetEnabled("mnuDesignModel", false);
}

void ApplyMemberListLoaded(MenuState& s) { s.SetEnabled("mnuDesignModel", true); }

void ApplyRemarkWindow(MenuState& s, bool open) { s.SetChecked("mnuRemark", open); }

void ApplyAnalysisFinished(MenuState& s, const AnalysisEndFacts& facts)
{
    if (!facts.success) {
        // A failed analysis leaves neither listing nor results behind.
        s.SetVisible("mnuDesign", false);
        s.SetEnabled("mnuViewDiagram", false);
        for (int i = 2; i <= 4; ++i) s.SetEnabled(AnalysisItemKey(i), false);
        return;
    }
    for (int i = 2; i <= 4; ++i) s.SetEnabled(AnalysisItemKey(i), true);
    if (facts.dsns) s.SetEnabled(MenuKey("mnuDesignPrnItem", 1), true);
    if (facts.dsnrc) s.SetEnabled(MenuKey("mnuDesignPrnItem", 2), true);
    if (facts.ft031NotEmpty) {
        for (const char* item : {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"}) s.SetEnabled(item, true);
    }
    for (const char* menu : {"mnuDesign", "mnuView", "mnuWindow"}) s.SetVisible(menu, true);
    s.SetEnabled("mnuViewDiagram", true);
}

void ApplyDesignDialogsRunning(MenuState& s, bool running)
{
    for (const char* key : {"mnuFile", "mnuModel", "mnuView", "mnuData", "mnuAnalysis"}) s.SetEnabled(key, !running);
}

void ApplyDesignListingWritten(MenuState& s, int item) { s.SetEnabled(MenuKey("mnuDesignPrnItem", item), true); }

void ApplyDesignListingDeleted(MenuState& s, int item) { s.SetEnabled(MenuKey("mnuDesignPrnItem", item), false); }

void ApplyAnalysisGone(MenuState& s)
{
    // As for a model opened without a listing: the result items are
    // disabled, the design and view items are back in their design-time
    // state, and the menus that only an analysis shows go.
    for (int i = 2; i <= 4; ++i) s.SetEnabled(AnalysisItemKey(i), false);
    const MenuState designed;
    for (const std::string& key : {std::string("mnuDesignS"), std::string("mnuDesignRC"), std::string("mnuDesignWood"),
                                   std::string("mnuViewDiagram"), MenuKey("mnuDesignPrnItem", 1),
                                   MenuKey("mnuDesignPrnItem", 2)})
        s.SetEnabled(key, designed.Enabled(key));
    for (const char* menu : {"mnuDesign", "mnuView", "mnuWindow"}) s.SetVisible(menu, false);
}

}  // namespace korvel::ui

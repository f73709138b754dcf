// Taking items off texts, choosing combo entries by data, and the
// input-explanation window helpers.
#include <QComboBox>

#include <gtest/gtest.h>

#include "core/forms/form_items.h"
#include "core/forms/remark_window.h"
#include "core/interfaces.h"

using namespace korvel::core;

// GetToken returns the item and cuts it off the source it is given, so each row checks both the
// result and what is left.
TEST(GetToken, TakesTheItemBeforeTheDelimiter)
{
    // With "," the delimiter goes too: "a,b,c" gives "a" and leaves "b,c". With a backslash before
    // the comma the item still ends there, but the comma stays at the head of the rest: ",b,c".
    // When the delimiter is not found, the whole text is the item. Trim strips the blanks around
    // the item, so " 12 " becomes "12".
    const struct {
        std::string source;
        std::string delimiter;
        bool trim;
        std::string item;
        std::string rest;
    } cases[] = {
        {"a,b,c", ",", false, "a", "b,c"},
        {"a,b,c", "\\,", false, "a", ",b,c"},
        {"abc", ",", false, "abc", ""},
        {"abc", "", false, "", "abc"},
        {"7000,7000", ",", true, "7000", "7000"},
        {" 12 ,x", ",", true, "12", "x"},
        {" 12 ,x", ",", false, " 12 ", "x"},
        {"a--b", "--", false, "a", "b"},
    };
    for (const auto& c : cases) {
        // A copy, because the call changes its argument and the table is const.
        std::string source = c.source;
        EXPECT_EQ(GetToken(source, c.delimiter, c.trim), c.item) << c.source << " / " << c.delimiter;
        EXPECT_EQ(source, c.rest) << c.source << " / " << c.delimiter;
    }
}

TEST(SelectComboByItemData, ChoosesTheFirstEntryWithTheDataOrNone)
{
    QComboBox combo;
    combo.addItem("自由", 0);
    combo.addItem("拘束", 1);
    // Entries 1 and 2 carry the same data, so the search for 1 must stop at index 1.
    combo.addItem("拘束2", 1);
    combo.setCurrentIndex(0);
    SelectComboByItemData(&combo, 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    // Data that no entry has clears the choice to -1 instead of leaving the old entry chosen.
    SelectComboByItemData(&combo, 5);
    EXPECT_EQ(combo.currentIndex(), -1);
    // The text "0" finds the entry stored with the number 0. The combo stands at -1 before this
    // call, so index 0 cannot be left over from earlier.
    SelectComboByItemData(&combo, QString("0"));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(KeywordCaption, NamesTheElevenTableKeywords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"NODE", "節点"},         {"ELEM", "要素"},       {"SECT", "断面"},     {"PLOD", "節点荷重"},
        {"ELOD", "要素荷重"},     {"CLOD", "ＣＭＱ荷重"}, {"TLOD", "温度荷重"}, {"SPRG", "支点ばね"},
        {"RIGD", "剛域"},         {"ALFA", "フレーム倍率"}, {"DISP", "同一変形"}, {"SPEC", ""},
        {"UNIT", ""},             {"node", ""},           {"", ""},
    };
    // A keyword without a caption gives an empty text, and so does "node": the lookup is
    // case-sensitive.
    for (const auto& [keyword, caption] : cases) EXPECT_EQ(KeywordCaption(keyword), caption) << keyword;
}

namespace {

// Counts the calls instead of drawing; the caption starts as the plain title with no form named in
// it.
struct FakeRemarkWindow : RemarkWindow {
    std::string caption = "入力説明";
    int writes = 0;
    int clears = 0;
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override { caption = text; }
    void WriteRemark() override { ++writes; }
    void ClearPicture() override { ++clears; }
};

struct FakeForm : InputForm {
    std::string name;
    std::string tag;
    explicit FakeForm(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    bool CloseForm() override { return true; }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return tag; }
    void SetTag(const std::string& t) override { tag = t; }
    InputEditCommands* EditCommands() override { return nullptr; }
};

// Puts the fake window in place for one test. The window is declared before previous, so it exists
// when its address is registered, and the destructor puts the earlier window back before the fake
// one goes.
struct RemarkGuard {
    FakeRemarkWindow window;
    RemarkWindow* previous = RegisterRemarkWindow(&window);
    ~RemarkGuard() { RegisterRemarkWindow(previous); }
};

}  // namespace

TEST(RemarkWindowHelpers, DoNothingWhileTheWindowIsNotLoaded)
{
    // Takes out any window registered before and keeps it, so that it can be put back at the end.
    RemarkWindow* previous = RegisterRemarkWindow(nullptr);
    RefreshRemarkWindow();
    ResetRemarkWindow("NODE");
    EXPECT_EQ(LoadedRemarkWindow(), nullptr);
    RegisterRemarkWindow(previous);
}

TEST(RemarkWindowHelpers, RefreshRewritesTheExplanation)
{
    RemarkGuard guard;
    RefreshRemarkWindow();
    EXPECT_EQ(guard.window.writes, 1);
}

TEST(RemarkWindowHelpers, ResetClearsOnlyTheExplanationOfTheUnloadingForm)
{
    FakeForm node("InpNODE");
    FakeForm elem("InpELEM");
    InputFormRegistration nodeOpen(&node);
    InputFormRegistration elemOpen(&elem);
    RemarkGuard guard;
    // The caption names 節点, the caption of NODE, so only NODE clears the picture. ELEM has another
    // caption, UNIT has none and so must not match, and the plain title names no form.
    const struct {
        std::string caption;
        std::string keyword;
        bool clears;
    } cases[] = {
        {"入力説明 -節点-", "NODE", true},
        {"入力説明 -節点-", "ELEM", false},
        {"入力説明 -節点-", "UNIT", false},
        {"入力説明", "NODE", false},
    };
    for (const auto& c : cases) {
        // Set again for each row, since a row that clears also leaves no form active.
        SetActiveInputForm(&elem);
        guard.window.caption = c.caption;
        guard.window.clears = 0;
        ResetRemarkWindow(c.keyword);
        // The title goes back to the plain one in each row, even where the picture is kept.
        EXPECT_EQ(guard.window.caption, "入力説明") << c.caption << " " << c.keyword;
        EXPECT_EQ(guard.window.clears, c.clears ? 1 : 0) << c.caption << " " << c.keyword;
        EXPECT_EQ(ActiveInputForm(), c.clears ? nullptr : &elem) << c.caption << " " << c.keyword;
    }
}

// Blanks, the leading comma item, exchange and the standard boxes.
#include "platform/zentil.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

using namespace korvel;
using korvel::ui::Answer;
using korvel::ui::Buttons;
using korvel::ui::Icon;
using korvel::ui::ScriptedUiPort;

TEST(Zentil, NoSpcRemovesEveryAsciiBlankAndKeepsFullWidthBlanks)
{
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"", ""},
        {"    ", ""},
        {" 12", "12"},        // the blank a converted number carries
        {" 1.5E-05 ", "1.5E-05"},
        {"-.5", "-.5"},
        {"_ _ _", "___"},     // a DXF line-type description
        {"1 2 3", "123"},
        {"　節点　", "　節点　"},  // U+3000 stays
        {"a\tb", "a\tb"},     // only the blank is a blank
        {"ﾃﾞｰﾀ 1", "ﾃﾞｰﾀ1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zentil::NoSpc(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST(Zentil, TrimBlanksKeepsInnerBlanks)
{
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {" C: [SYSTEM] ", "C: [SYSTEM]"},
        {"例題 －１.kor", "例題 －１.kor"},
        {"　全角　", "　全角　"},
        {"x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zentil::TrimBlanks(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST(Zentil, TrimBlanksAndTabsKeepsInnerOnes)
{
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"", ""},
        {" \t \t", ""},
        {"\t 1.5 \t", "1.5"},
        {" H-300\tx 150 ", "H-300\tx 150"},
        {"　全角\r", "　全角\r"},
        {"x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zentil::TrimBlanksAndTabs(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST(Zentil, LeftVarTakesTheLeadingCommaItem)
{
    struct Case { std::string in, result, rest; };
    const Case cases[] = {
        {"4290,,4665", "4290", ",4665"},
        {",4665", "", "4665"},      // an empty field removes one comma
        {"a,b,c", "a", "b,c"},
        {"a,", "a", ""},
        {",", "", ""},
        {"last", "last", ""},       // no comma: the whole rest
        {"", "", ""},
        {"ＭＳ ゴシック,12", "ＭＳ ゴシック", "12"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(zentil::LeftVar(text), c.result) << c.in;
        EXPECT_EQ(text, c.rest) << c.in;
    }
}

TEST(Zentil, LeftVarTakesADisplayLineFieldByField)
{
    std::string line = "ラベル,ＭＳ ゴシック,10,1";
    EXPECT_EQ(zentil::LeftVar(line), "ラベル");
    EXPECT_EQ(zentil::LeftVar(line), "ＭＳ ゴシック");
    EXPECT_EQ(zentil::LeftVar(line), "10");
    EXPECT_EQ(zentil::LeftVar(line), "1");
    EXPECT_EQ(line, "");
    EXPECT_EQ(zentil::LeftVar(line), "");
}

TEST(Zentil, SwapExchangesValuesOfAnyType)
{
    short a = 3, b = -7;
    zentil::Swap(a, b);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, 3);
    double x = 1.5, y = 2.5;
    zentil::Swap(x, y);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(y, 1.5);
    std::string s = "前", t = "後";
    zentil::Swap(s, t);
    EXPECT_EQ(s, "後");
    EXPECT_EQ(t, "前");
}

TEST(Zentil, QuestionShowsAQuestionBoxAndReturnsTheAnswerNumber)
{
    struct Case { int code; Buttons buttons; Answer answer; int expected; };
    const Case cases[] = {
        {4, Buttons::YesNo, Answer::Yes, 6},
        {4, Buttons::YesNo, Answer::No, 7},
        {4, Buttons::YesNo, Answer::Cancel, 7},  // a closed Yes/No box means No
        {3, Buttons::YesNoCancel, Answer::Cancel, 2},
        {3, Buttons::YesNoCancel, Answer::Yes, 6},
        {1, Buttons::OkCancel, Answer::Ok, 1},
        {1, Buttons::OkCancel, Answer::Cancel, 2},
    };
    for (const auto& c : cases) {
        ScriptedUiPort port;
        port.Queue(c.answer);
        EXPECT_EQ(zentil::Question("鋼材テーブル編集", "データが変更されています\r\n保存しますか", c.code),
                  c.expected);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].title, "鋼材テーブル編集");
        EXPECT_EQ(port.messages[0].text, "データが変更されています\r\n保存しますか");
        EXPECT_EQ(port.messages[0].buttons, c.buttons);
        EXPECT_EQ(port.messages[0].icon, Icon::Question);
    }
}

TEST(Zentil, QuestionDefaultsToYesNo)
{
    ScriptedUiPort port;
    port.Queue(Answer::Yes);
    EXPECT_EQ(zentil::Question("t", "q"), 6);
    EXPECT_EQ(port.messages.at(0).buttons, Buttons::YesNo);
}

TEST(Zentil, QuestionRefusesAnUnknownButtonsCode)
{
    ScriptedUiPort port;
    EXPECT_THROW(zentil::Question("t", "q", 2), std::invalid_argument);
    EXPECT_TRUE(port.messages.empty());
}

TEST(Zentil, WarningAndErrorBoxesHaveOneOkButtonAndTheirIcon)
{
    ScriptedUiPort port;
    port.Queue(Answer::Ok, 2);
    zentil::WarningMessage("エラー表示", "エラーが発生しました");
    zentil::ErrorMessage("エラー", "フォルダがありません");
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[0].title, "エラー表示");
    EXPECT_EQ(port.messages[0].text, "エラーが発生しました");
    EXPECT_EQ(port.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(port.messages[0].icon, Icon::Warning);
    EXPECT_EQ(port.messages[1].title, "エラー");
    EXPECT_EQ(port.messages[1].buttons, Buttons::Ok);
    EXPECT_EQ(port.messages[1].icon, Icon::Critical);
}

TEST(Zentil, NbelBeepsThroughThePort)
{
    ScriptedUiPort port;
    zentil::Nbel();
    EXPECT_EQ(port.beeps, 1);
    EXPECT_TRUE(port.messages.empty());
}

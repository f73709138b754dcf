// The settings store Setting.Ini: storing, reading, deleting by prefix, the
// file's line form, quotes, many settings and failed writes.
#include "core/settings.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "store_env.h"

using namespace korvel::core;
using namespace korvel::core::testsupport;
namespace fs = std::filesystem;

namespace {

// Tests use this path to plant or read the file's exact bytes, past the settings functions, so
// that an error shared by the writer and the reader can't hide.
fs::path SettingFile(const StoreEnvironment& env) { return env.settings / "Setting.Ini"; }

}  // namespace

TEST(Settings, TheLineFormIsTheQuotedKeyAndValue)
{
    StoreEnvironment env;
    SaveSettingIni("KOR", "PrnText", "PrintFlag", "2");
    // Each of the three key parts is followed by its own colon, the last included. Comparing the
    // whole file also shows that nothing else is written, such as a header line.
    EXPECT_EQ(ReadBytes(SettingFile(env)), "\"KOR:PrnText:PrintFlag:\",\"2\"\r\n");
    // The default "0" differs from the stored "2", so a lookup that fell back to it would show.
    EXPECT_EQ(GetSettingIni("KOR", "PrnText", "PrintFlag", "0"), "2");
}

TEST(Settings, SavingAKeyAgainKeepsOneLineInItsPlace)
{
    StoreEnvironment env;
    SaveSettingIni("Main", "MDIFrmMain", "InpNODE", "1,2,3,4");
    SaveSettingIni("KOR", "PrnText", "PrintFlag", "1");
    // The first key is saved again after another one. A save that dropped the old line and
    // appended the new one would put InpNODE second and fail the byte comparison.
    SaveSettingIni("Main", "MDIFrmMain", "InpNODE", "5,6,7,8");
    EXPECT_EQ(ReadBytes(SettingFile(env)),
              "\"Main:MDIFrmMain:InpNODE:\",\"5,6,7,8\"\r\n\"KOR:PrnText:PrintFlag:\",\"1\"\r\n");
}

TEST(Settings, KeysCompareWithCase)
{
    StoreEnvironment env;
    SaveSettingIni("a", "b", "c", "lower");
    SaveSettingIni("A", "b", "c", "upper");
    // A save that ignored case would have overwritten "lower" and left one entry.
    EXPECT_EQ(ReadSettings().size(), 2u);
    EXPECT_EQ(GetSettingIni("a", "b", "c", ""), "lower");
    EXPECT_EQ(GetSettingIni("A", "b", "c", ""), "upper");
    EXPECT_EQ(GetSettingIni("A", "B", "c", "none"), "none");
}

TEST(Settings, MissingFileGivesDefaultsAndDeleteCreatesNoFile)
{
    StoreEnvironment env;
    EXPECT_EQ(GetSettingIni("KOR", "PrnText", "PrintFlag", "default"), "default");
    // Section and key name are left to their default arguments here. With no file there is nothing
    // to remove, and the delete must not write an empty file.
    DeleteSettingIni("KOR");
    EXPECT_FALSE(fs::exists(SettingFile(env)));
}

TEST(Settings, DeleteRemovesEveryKeyUnderItsPrefix)
{
    struct Case {
        const char* name;
        // What the delete is called with. An empty section or keyName at the end widens the
        // delete: KOR, PrnText and "" takes both KOR:PrnText: keys and leaves KOR:Other:X:.
        std::string application, section, keyName;
        std::vector<std::string> remaining;  // keys left, in order
    };
    // A prefix matches whole parts, so deleting KOR must spare KORVELVer2, which merely starts
    // with the same letters. An empty section followed by a key name is no wildcard: KOR, "" and X
    // removes nothing, not even KOR:Other:X:.
    const std::vector<Case> cases = {
        {"section", "KOR", "PrnText", "", {"KOR:Other:X:", "属性設定:入力:DiagramType:", "KORVELVer2:PrnText:X:"}},
        {"application", "KOR", "", "", {"属性設定:入力:DiagramType:", "KORVELVer2:PrnText:X:"}},
        {"one key",
         "KOR",
         "PrnText",
         "PrintFlag",
         {"KOR:PrnText:Other:", "KOR:Other:X:", "属性設定:入力:DiagramType:", "KORVELVer2:PrnText:X:"}},
        {"empty section with key name", "KOR", "", "X", {"KOR:PrnText:PrintFlag:", "KOR:PrnText:Other:",
                                                          "KOR:Other:X:", "属性設定:入力:DiagramType:",
                                                          "KORVELVer2:PrnText:X:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreEnvironment env;
        SaveSettingIni("KOR", "PrnText", "PrintFlag", "-1");
        SaveSettingIni("KOR", "PrnText", "Other", "x");
        SaveSettingIni("KOR", "Other", "X", "y");
        SaveSettingIni("属性設定", "入力", "DiagramType", "1");
        SaveSettingIni("KORVELVer2", "PrnText", "X", "z");
        DeleteSettingIni(c.application, c.section, c.keyName);
        std::vector<std::string> keys;
        // ReadSettings gives the entries in file order, so the comparison checks the order of the
        // survivors as well as which ones remain.
        for (const SettingEntry& entry : ReadSettings()) keys.push_back(entry.Key);
        EXPECT_EQ(keys, c.remaining);
    }
}

TEST(Settings, DeleteThatMatchesNothingLeavesTheBytes)
{
    StoreEnvironment env;
    // A file in the original's form, with LF line ends and an unquoted value.
    const std::string bytes = "\"KOR:PrnText:PrintFlag:\",\"2\"\n\"Main:S:F:\",1200\n";
    WriteBytes(SettingFile(env), bytes);
    // The time is taken as well because equal bytes alone would not reveal a file rewritten with
    // the same content.
    const auto before = fs::last_write_time(SettingFile(env));
    DeleteSettingIni("KOR", "Nothing");
    DeleteSettingIni("Absent");
    EXPECT_EQ(ReadBytes(SettingFile(env)), bytes);
    EXPECT_EQ(fs::last_write_time(SettingFile(env)), before);
    EXPECT_EQ(GetSettingIni("Main", "S", "F", ""), "1200");
}

TEST(Settings, DeletingEverySettingLeavesAnEmptyFile)
{
    StoreEnvironment env;
    SaveSettingIni("KOR", "PrnText", "PrintFlag", "1");
    DeleteSettingIni("KOR");
    // This must hold before the next line, since file_size throws when the file is missing.
    ASSERT_TRUE(fs::exists(SettingFile(env)));
    EXPECT_EQ(fs::file_size(SettingFile(env)), 0u);
}

TEST(Settings, ValuesReadBackAsWritten)
{
    // Commas and quotes are also the line's own separators, and outer blanks would be lost to
    // trimming, so these are the values most likely to come back changed.
    const std::vector<std::string> values = {
        "a,b,c", "say \"hi\"", "\"", "\"\"", "", "  blanks  ", "全角　テキスト", "ends with quote\"", "-1",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        StoreEnvironment env;
        SaveSettingIni("KOR", "S", "K", value);
        // A second setting follows so that a value whose quoting spilled over its line would
        // damage this one too.
        SaveSettingIni("KOR", "S", "Next", "after");
        // The default is not "", so a stored empty value can be told from a missing key.
        EXPECT_EQ(GetSettingIni("KOR", "S", "K", "<none>"), value);
        EXPECT_EQ(GetSettingIni("KOR", "S", "Next", "<none>"), "after");
    }
}

TEST(Settings, AKeyHoldingAQuoteReadsBack)
{
    StoreEnvironment env;
    SaveSettingIni("KOR", "a\"b", "c", "v");
    EXPECT_EQ(GetSettingIni("KOR", "a\"b", "c", ""), "v");
    // A quote inside the key is doubled: a"b is stored as a""b.
    EXPECT_EQ(ReadBytes(SettingFile(env)), "\"KOR:a\"\"b:c:\",\"v\"\r\n");
}

TEST(Settings, FilesInTheOriginalFormReadAsBefore)
{
    struct Case {
        std::string line;
        std::string key, value;
    };
    // Blanks outside the quotes are dropped, an unquoted value loses its trailing blank, and a key
    // with no value reads as empty. A single inner quote ends the value, so "a"b" gives a.
    const std::vector<Case> cases = {
        {"\"KOR:PrnText:PrintFlag:\",\"2\"", "KOR:PrnText:PrintFlag:", "2"},
        {"\"K:S:N:\",\"\"", "K:S:N:", ""},
        {"\"K:S:N:\",\"a,b\"", "K:S:N:", "a,b"},
        {"  \"K:S:N:\" , \"v\"  ", "K:S:N:", "v"},
        {"\"K:S:N:\",\"a\"b\"", "K:S:N:", "a"},  // the original's reader stops at the inner quote too
        {"K:S:N:,plain value ", "K:S:N:", "plain value"},
        {"\"K:S:N:\"", "K:S:N:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SettingEntry entry;
        ASSERT_TRUE(ParseSettingLine(c.line, entry));
        EXPECT_EQ(entry.Key, c.key);
        EXPECT_EQ(entry.Value, c.value);
    }
    SettingEntry entry;
    EXPECT_FALSE(ParseSettingLine("   ", entry));
}

TEST(Settings, MoreThan3000SettingsAreAllKept)
{
    StoreEnvironment env;
    std::string bytes;
    // The lines are planted in the form a save writes, so the final comparison can expect these
    // bytes unchanged with one line added: 3200 + 1 = 3201.
    for (int i = 1; i <= 3200; ++i) {
        bytes += "\"Main:F:" + std::to_string(i) + ":\",\"" + std::to_string(i) + "\"\r\n";
    }
    WriteBytes(SettingFile(env), bytes);
    SaveSettingIni("KOR", "PrnText", "PrintFlag", "2");
    EXPECT_EQ(ReadSettings().size(), 3201u);
    EXPECT_EQ(GetSettingIni("KOR", "PrnText", "PrintFlag", ""), "2");
    EXPECT_EQ(GetSettingIni("Main", "F", "3200", ""), "3200");
    EXPECT_EQ(ReadBytes(SettingFile(env)), bytes + "\"KOR:PrnText:PrintFlag:\",\"2\"\r\n");
}

TEST(Settings, AFailedWriteLeavesTheOldFileAndIsReported)
{
    StoreEnvironment env;
    SaveSettingIni("KOR", "PrnText", "PrintFlag", "1");
    const std::string before = ReadBytes(SettingFile(env));
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(SaveSettingIni("KOR", "PrnText", "PrintFlag", "2"), korvel::KorvelError);
    EXPECT_EQ(ReadBytes(SettingFile(env)), before);
    // The first failure was used up by the save, so another is armed for the delete, which also
    // has to write the file.
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(DeleteSettingIni("KOR"), korvel::KorvelError);
    EXPECT_EQ(ReadBytes(SettingFile(env)), before);
    // A value CP932 cannot hold is refused before anything is written.
    EXPECT_THROW(SaveSettingIni("KOR", "S", "K", "\xF0\x9F\x98\x80"), korvel::KorvelError);
    EXPECT_EQ(ReadBytes(SettingFile(env)), before);
}

TEST(Settings, AFileInAForeignEncodingIsNotOverwritten)
{
    StoreEnvironment env;
    // The once-only report is remembered beyond a single test. It is cleared here so that the
    // notice appears, and again at the end so that later tests start afresh.
    korvel::core::testing::ForgetSettingDamageReport();
    korvel::ui::ScriptedUiPort port;
    port.Queue(korvel::ui::Answer::Ok);
    const std::string damaged = "\"K:S:N:\",\"\x80\xA0\"";
    const std::string bytes = "\"KOR:S:Old:\",\"1\"\r\n" + damaged + "\r\n";
    WriteBytes(SettingFile(env), bytes);

    // The damaged setting reads as absent, reported once; the others read.
    EXPECT_EQ(GetSettingIni("K", "S", "N", "default"), "default");
    EXPECT_EQ(GetSettingIni("KOR", "S", "Old", ""), "1");
    // Two reads have passed over the damaged line, yet there is one notice.
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("2 行目"), std::string::npos) << port.messages[0].text;

    // A save keeps the damaged line byte for byte.
    SaveSettingIni("KOR", "S", "K", "v");
    EXPECT_EQ(ReadBytes(SettingFile(env)), bytes + "\"KOR:S:K:\",\"v\"\r\n");
    DeleteSettingIni("KOR");
    // The delete takes both KOR settings, while the line it can't read stays, since its key can't
    // be matched.
    EXPECT_EQ(ReadBytes(SettingFile(env)), damaged + "\r\n");
    EXPECT_EQ(port.messages.size(), 1u);
    korvel::core::testing::ForgetSettingDamageReport();
}

TEST(Settings, ValuesWithLineEndsRoundTripAndOtherLinesKeepTheirForm)
{
    StoreEnvironment env;
    // "end\\n" holds a backslash and the letter n, not a line end, and must not come back as one.
    const std::vector<std::string> values{"一行目\n二行目", "a\r\nb", "C:\\KORVEL\\DATA\\", "end\\n", "\n",
                                          "ｶﾀｶﾅ\\\n\"q\""};
    for (std::size_t i = 0; i < values.size(); ++i) {
        SaveSettingIni("KOR", "S", std::to_string(i), values[i]);
    }
    // Reading starts after the last save, so a value that broke a neighbour's line is caught as
    // well.
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(GetSettingIni("KOR", "S", std::to_string(i), "<none>"), values[i]) << i;
    }
    const std::vector<std::string> lines = korvel::textfile::ReadLines(SettingFile(env));
    // One line per value: a raw line end in the file would make more.
    ASSERT_EQ(lines.size(), values.size());
    // The unquoted E after the value marks it as escaped. Without that mark, a stored \n could
    // mean either a line end or the two characters.
    EXPECT_EQ(lines[0], "\"KOR:S:0:\",\"一行目\\n二行目\",E");
    // A value without a line end is written as before, backslashes as they are.
    EXPECT_EQ(lines[2], "\"KOR:S:2:\",\"C:\\KORVEL\\DATA\\\"");
}

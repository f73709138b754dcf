// A model file that another program changed while the model is open is not
// written over without a word: 静解析, 上書き保存 and the save question of
// 新規作成, ﾓﾃﾞﾙを開く and 終了 say so and ask. A model
// refused for an input error leaves the results of before withheld, for an
// undo to offer again; and what an analysis cut short left of its result
// set goes with the next analysis or the next start.
#include "analysed_frame_fixture.h"
#include "analysis/driver.h"
#include "core/paths.h"

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr int NewItem = 1;
constexpr int SaveItem = 4;

class ModelFileOutside : public AnalysedFrame {
protected:
    // Another program (an editor) adds a nodal load to the model file.
    std::string ChangeTheFileOutside()
    {
        std::string text = ReadBytes(ModelPath());
        const std::size_t at = text.find("@PLOD");
        const std::size_t line = text.find("\r\n", at) + 2;
        text.insert(line, "1,11,0,-10,0\r\n");
        WriteFile(ModelPath(), text);
        return text;
    }

    void ExpectTheQuestion()
    {
        ASSERT_EQ(m_port.messages.size(), 1u) << Messages();
        const ui::Message& asked = m_port.messages[0];
        EXPECT_NE(asked.text.find("P.kor/F.inp"), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find("他のプログラムで変更されています"), std::string::npos) << asked.text;
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(asked.defaultButton, 2);
        m_port.messages.clear();
    }
};

TEST_F(ModelFileOutside, TheAnalysisAsksBeforeItWritesOverAFileChangedByAnotherProgram)
{
    const std::string theirs = ChangeTheFileOutside();
    m_port.Queue(ui::Answer::No);
    m_window->mnuAnalysisStatic_Click(1);
    ExpectTheQuestion();
    EXPECT_EQ(ReadBytes(ModelPath()), theirs);
    EXPECT_TRUE(viewer.flags.empty());
    // The results stay those of the model open, which is the one analysed.
    EXPECT_TRUE(ResultsOffered());

    m_port.Queue(ui::Answer::Yes);
    m_window->mnuAnalysisStatic_Click(1);
    ExpectTheQuestion();
    EXPECT_NE(ReadBytes(ModelPath()), theirs);
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"2"});
    EXPECT_TRUE(ResultsOffered());
    // The file written is the program's own: the next analysis asks nothing.
    m_window->mnuAnalysisStatic_Click(1);
    EXPECT_TRUE(m_port.messages.empty()) << Messages();
}

TEST_F(ModelFileOutside, TheSaveAsksBeforeItWritesOverAFileChangedByAnotherProgram)
{
    const std::string theirs = ChangeTheFileOutside();
    m_port.Queue(ui::Answer::No);
    m_window->mnuFileItem_Click(SaveItem);
    ExpectTheQuestion();
    EXPECT_EQ(ReadBytes(ModelPath()), theirs);

    m_port.Queue(ui::Answer::Yes);
    m_window->mnuFileItem_Click(SaveItem);
    ExpectTheQuestion();
    EXPECT_NE(ReadBytes(ModelPath()), theirs);
    m_window->mnuFileItem_Click(SaveItem);
    EXPECT_TRUE(m_port.messages.empty()) << Messages();
}

TEST_F(ModelFileOutside, TheSaveQuestionOfANewModelAsksBeforeItWritesOverAFileChangedByAnotherProgram)
{
    const std::string theirs = ChangeTheFileOutside();
    core::InputSaved = -1;  // an edit not saved yet

    // はい to the save, いいえ to writing over theirs: the edit stays, unsaved.
    m_port.Queue(ui::Answer::Yes);
    m_port.Queue(ui::Answer::No);
    m_window->mnuFileItem_Click(NewItem);
    ASSERT_EQ(m_port.messages.size(), 2u) << Messages();
    m_port.messages.erase(m_port.messages.begin());
    ExpectTheQuestion();
    EXPECT_EQ(ReadBytes(ModelPath()), theirs);
    EXPECT_EQ(core::ModelFile, "F.inp");
    EXPECT_EQ(core::InputSaved, -1);

    m_port.Queue(ui::Answer::Yes);
    m_port.Queue(ui::Answer::Yes);
    m_window->mnuFileItem_Click(NewItem);
    ASSERT_EQ(m_port.messages.size(), 2u) << Messages();
    m_port.messages.erase(m_port.messages.begin());
    ExpectTheQuestion();
    EXPECT_NE(ReadBytes(ModelPath()), theirs);
    EXPECT_TRUE(core::ModelFile.empty());
}

TEST_F(ModelFileOutside, ARefusedAnalysisLeavesTheResultsOfBeforeForAnUndo)
{
    const fs::path elem = fs::path(core::WorkFolder) / "ELEM";
    const std::string before = ReadBytes(elem);
    const std::string listing = ReadBytes(ListingPath());
    // Element 15 on a node that is not there.
    std::string edited = before;
    edited.replace(edited.find("15,11,12"), 8, "15,11,99");
    WriteFile(elem, edited);
    core::ModelDataChanged();
    ASSERT_FALSE(ResultsOffered());

    m_port.Queue(ui::Answer::Ok);
    m_window->mnuAnalysisStatic_Click(1);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text.rfind(analysis::RefusedModelText, 0), 0u) << m_port.messages[0].text;
    EXPECT_FALSE(ResultsOffered());
    EXPECT_EQ(ReadBytes(ListingPath()), listing);
    EXPECT_TRUE(fs::exists(DataRootPath() / "P.kor" / "F.ANA" / core::ResultStampFileName));

    // The edit undone: the results of before are the model's again.
    WriteFile(elem, before);
    core::ModelDataChanged();
    EXPECT_TRUE(ResultsOffered());
    m_port.messages.clear();
    m_window->mnuAnalysisStatic_Click(2);
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"2"});
    EXPECT_TRUE(m_port.messages.empty()) << Messages();
}

TEST_F(ModelFileOutside, WhatACutAnalysisLeftGoesWithTheNextAnalysisAndTheNextStart)
{
    const fs::path results = DataRootPath() / "P.kor" / "F.ANA";
    const fs::path project = DataRootPath() / "P.kor";
    const std::vector<fs::path> left = {results / ".FT021.Ab3dE5", results / ".FT031.000001",
                                        results / ".FT022A.xYz123", results / ".RESULT.STAMP.q1W2e3",
                                        project / ".F.out.k9k9k9"};
    const std::vector<fs::path> others = {results / ".DSNS.Ab3dE5", project / ".G.out.k9k9k9", results / "KUMI"};
    const auto leave = [&] {
        for (const fs::path& file : left) WriteFile(file, "cut short");
        for (const fs::path& file : others) WriteFile(file, "kept");
    };
    const auto expectOnlyOthers = [&] {
        for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
        for (const fs::path& file : others) EXPECT_EQ(ReadBytes(file), "kept") << file;
    };

    leave();
    m_window->mnuAnalysisStatic_Click(1);
    ASSERT_TRUE(ResultsOffered()) << Messages();
    expectOnlyOthers();

    // The end of the program, then a new start with the model remembered.
    leave();
    m_window->UnloadOtherWindows();
    m_window.reset();
    core::LoadSaveDataPath(1);
    ASSERT_TRUE(StartWindow());
    expectOnlyOthers();
}

}  // namespace

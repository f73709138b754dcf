// Results are offered only while the model is the one analysed: an edit of
// any keyword withholds them (menus, diagrams, listing, CSV), its undo brings
// them back, and a model file changed outside the program between two runs
// opens as a model never analysed.
#include "analysed_frame_fixture.h"
#include "support/file_bytes.h"
#include "core/keywords.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "core/sections/steel_tables.h"
#include "ui/main/menu_tree.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace results_withheld_test {

using namespace korvel;
using namespace korvel::test;
using korvel::testsupport::ReadBytes;

namespace {

constexpr const char* Keywords[] = {"TITL", "SUBT", "CONT", "UNIT", "NODE", "ELEM", "SECT", "PLOD",
                                    "ELOD", "CLOD", "TLOD", "RIGD", "DISP", "SPRG", "SPEC", "ALFA"};

}  // namespace

class ResultsWithheld : public AnalysedFrame {
protected:
    // What a user finds of the results: the menus and the results drawn.
    // (The first model of a run keeps the design-time state of the listing
    // items, as one never analysed does; they are looked at where they change.)
    bool ResultsOffered() const
    {
        bool all = true, none = true;
        for (const bool on : {Enabled("mnuAnalysisStatic(3)"), Visible("mnuDesign"), Visible("mnuView"),
                              Visible("mnuWindow"),
                              ShownResults().Displacements.Rows.size() > 1}) {
            all = all && on;
            none = none && !on;
        }
        EXPECT_TRUE(all || none) << "the menus offer part of the results";
        return all;
    }

    // A form's save: the keyword's cards with one card added (or the last
    // one dropped), written as CloseForm writes them.
    void SaveChangedCards(const std::string& keyword)
    {
        core::LoadSaveKeywordFile(0, keyword);
        if (core::KeywordRecordCount > 1) {
            --core::KeywordRecordCount;
        } else {
            core::KeywordRecord card;
            ASSERT_TRUE(core::ParseKeywordLine("1,1,1", keyword, card));
            core::KeywordRecords.resize(static_cast<std::size_t>(core::KeywordRecordCount) + 2);
            core::KeywordRecords[static_cast<std::size_t>(++core::KeywordRecordCount)] = card;
        }
        core::LoadSaveKeywordFile(1, keyword);
    }
};

TEST_F(ResultsWithheld, AnEditInEveryKeywordWithholdsTheResultsAndItsUndoOffersThemAgain)
{
    for (const char* keyword : Keywords) {
        SCOPED_TRACE(keyword);
        const fs::path file = fs::path(core::WorkFolder) / keyword;
        const bool existed = fs::exists(file);
        const std::string before = existed ? ReadBytes(file) : std::string();

        SaveChangedCards(keyword);
        EXPECT_FALSE(ResultsOffered());
        for (int i = 2; i <= 4; ++i) EXPECT_FALSE(Enabled(ui::MenuKey("mnuAnalysisStatic", i))) << i;
        EXPECT_TRUE(Enabled("mnuAnalysisStatic(1)"));
        ExpectEveryResultCommandRefused();
        // Withheld, not deleted: the files stay for the undo.
        EXPECT_TRUE(fs::exists(DataRootPath() / "P.kor" / "F.out"));
        EXPECT_TRUE(fs::exists(DataRootPath() / "P.kor" / "F.ANA" / "FT031"));

        // The form saves the cards as they were.
        core::LoadSaveKeywordFile(0, keyword);
        if (existed) {
            WriteFile(file, before);
            core::LoadSaveKeywordFile(0, keyword);
        } else {
            core::KeywordRecordCount = 0;
        }
        core::LoadSaveKeywordFile(1, keyword);
        EXPECT_TRUE(ResultsOffered());
        for (int i = 2; i <= 4; ++i) EXPECT_TRUE(Enabled(ui::MenuKey("mnuAnalysisStatic", i))) << i;
        EXPECT_TRUE(Enabled("mnuDesignS"));
    }
    m_port.messages.clear();
    m_window->mnuAnalysisStatic_Click(2);
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"2"});
    EXPECT_TRUE(m_port.messages.empty()) << Messages();
}

TEST_F(ResultsWithheld, ResultsChangedBehindTheMenusAreRefusedAndWithheldAtTheFirstCommand)
{
    // One byte of the member forces, changed outside the program.
    const fs::path forces = fs::path(core::AnalysisWorkFolder) / "FT031";
    std::string bytes = ReadBytes(forces);
    bytes[1] = bytes[1] == '1' ? '2' : '1';
    WriteFile(forces, bytes);
    ASSERT_TRUE(Visible("mnuView"));
    m_port.Queue(ui::Answer::Ok);
    m_window->mnuViewDiagram_Click(5);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, core::ResultsNotCurrentText);
    EXPECT_TRUE(drawing.tags.empty());
    EXPECT_FALSE(ResultsOffered());
}

TEST_F(ResultsWithheld, ALoadCheckDiagramNeedsNoResults)
{
    SaveChangedCards("PLOD");
    m_window->mnuViewModel_Click();
    EXPECT_EQ(drawing.tags, std::vector<std::string>{"1"});
}

TEST_F(ResultsWithheld, AModelFileChangedOutsideBetweenTwoRunsOpensAsAModelNeverAnalysed)
{
    // The end of the program, an editor changing one load, a new start.
    m_window->UnloadOtherWindows();
    std::string text = ReadBytes(ModelPath());
    const std::size_t at = text.find("@PLOD");
    ASSERT_NE(at, std::string::npos);
    const std::size_t line = text.find("\r\n", at) + 2;
    text.insert(line, "99,1,0,-1,0\r\n");
    WriteFile(ModelPath(), text);
    core::ClearAnalysisWorkFolder();
    m_window.reset();
    ASSERT_TRUE(StartWindow());
    ASSERT_TRUE(core::ReadModelFile("P.kor/", "F.inp"));
    core::RestoreAnalysisResults();
    m_window->ShowInputMenu();
    EXPECT_FALSE(ResultsOffered());
    // The same start with the file as analysed offers them.
    m_window->UnloadOtherWindows();
    text.erase(line, std::string("99,1,0,-1,0\r\n").size());
    WriteFile(ModelPath(), text);
    ASSERT_TRUE(core::ReadModelFile("P.kor/", "F.inp"));
    core::RestoreAnalysisResults();
    m_window->ShowInputMenu();
    EXPECT_TRUE(ResultsOffered());
}

TEST_F(ResultsWithheld, ASecondAnalysisOfTheEditedModelOffersItsOwnResults)
{
    const std::string before = ReadBytes(DataRootPath() / "P.kor" / "F.out");
    SaveChangedCards("PLOD");
    ASSERT_FALSE(ResultsOffered());
    m_window->mnuAnalysisStatic_Click(1);
    EXPECT_TRUE(ResultsOffered()) << Messages();
    EXPECT_NE(ReadBytes(DataRootPath() / "P.kor" / "F.out"), before);
}

}  // namespace results_withheld_test

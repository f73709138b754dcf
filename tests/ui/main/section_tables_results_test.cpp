// The results are of the section tables the analysis read as much as of the
// model: a table of a family the model uses, edited in the table editor or
// outside the program after the analysis, withholds them until it is as it
// was or the model is analysed again; the tables the model does not use
// change nothing.
#include <QDialog>
#include <QTimer>

#include "analysed_frame_fixture.h"
#include "core/settings.h"
#include "ui/main/print_preview.h"

using namespace korvel;
using namespace korvel::test;

namespace {

class SectionTablesResults : public AnalysedFrame {
protected:
    fs::path Table(const char* name) const { return Settings() / "鋼材TABLE" / name; }

    // H-588×300×12×20 (the beams of floors 1 and 2) with Ix halved, as the
    // table editor saves it.
    void HalveIxOfH588()
    {
        std::string text = textfile::Cp932ToUtf8(ReadBytes(Table("H.CSV")));
        const std::string row = "588,300,12,20,13,187.2,114400,";
        const std::size_t at = text.find(row);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, row.size(), "588,300,12,20,13,187.2,57200,");
        WriteFile(Table("H.CSV"), textfile::Utf8ToCp932(text));
    }

    // The member forces of element 10 in load case 1 as the diagrams draw them.
    static core::StressRec ElementTenForces()
    {
        const core::ResultDrawingData results = ShownResults();
        const core::StressRec* forces = results.StressOf(10, 1);
        return forces != nullptr ? *forces : core::StressRec{};
    }
};

TEST_F(SectionTablesResults, ATableEditOutsideTheProgramWithholdsTheResultsUntilItIsUndone)
{
    const std::string h = ReadBytes(Table("H.CSV"));
    const std::string box = ReadBytes(Table("BOX.CSV"));
    struct Edit {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const std::vector<Edit> edits = {
        {"Ix of H-588×300 halved", [this] { HalveIxOfH588(); }, [&] { WriteFile(Table("H.CSV"), h); }},
        {"a row of the box table", [&] { WriteFile(Table("BOX.CSV"), box + "500,500,22,412.2,150000,150000,19.08,19.08,6000,6000\r\n"); },
         [&] { WriteFile(Table("BOX.CSV"), box); }},
        {"an update file of the H table", [&] { WriteFile(Table("H-2.CSV"), h); },
         [&] { fs::remove(Table("H-2.CSV")); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.apply();
        EXPECT_FALSE(core::ResultsAreCurrent());
        // The first command that would show them says so, and the menus follow.
        ExpectEveryResultCommandRefused();
        EXPECT_FALSE(ResultsOffered());
        EXPECT_TRUE(fs::exists(ListingPath()));
        e.undo();
        EXPECT_TRUE(core::ResultsAreCurrent());
        m_window->mnuAnalysisStatic_Click(2);
        EXPECT_EQ(viewer.flags, std::vector<std::string>{"2"}) << Messages();
        viewer.flags.clear();
    }
}

TEST_F(SectionTablesResults, ASaveInTheTableEditorWithholdsTheResultsAtOnce)
{
    ui::Hooks().SteelTableEditor = [this](const std::string& kind) {
        ASSERT_EQ(kind, "H");
        HalveIxOfH588();
    };
    m_window->H_Table->trigger();
    EXPECT_FALSE(ResultsOffered());
    EXPECT_EQ(ShownResults().StressOf(10, 1), nullptr);
    EXPECT_TRUE(m_port.messages.empty()) << Messages();
}

TEST_F(SectionTablesResults, TablesOfFamiliesTheModelDoesNotUseChangeNothing)
{
    for (const fs::path& table : {Table("PIPE.CSV"), Table("MIZO.CSV"), Table("YAMA.CSV"),
                                  Settings() / "木材TABLE" / "断面.CSV", Settings() / "木材TABLE" / "材種.CSV"}) {
        SCOPED_TRACE(table.filename().string());
        const std::string bytes = ReadBytes(table);
        WriteFile(table, bytes + "\r\n");
        EXPECT_TRUE(core::ResultsAreCurrent());
        WriteFile(table, bytes);
    }
    ui::Hooks().SteelTableEditor = [this](const std::string&) { WriteFile(Table("PIPE.CSV"), "PIPE\r\n"); };
    m_window->PIPE_Table->trigger();
    EXPECT_TRUE(ResultsOffered());
}

TEST_F(SectionTablesResults, AnAnalysisAfterTheEditTakesTheEditedTable)
{
    const core::StressRec before = ElementTenForces();
    ASSERT_NE(before.Mi, 0.0);
    HalveIxOfH588();
    m_port.Queue(ui::Answer::Ok);
    m_window->mnuAnalysisStatic_Click(1);
    EXPECT_TRUE(ResultsOffered()) << Messages();
    // Softer beams: the end moments of the beam change (the columns take more).
    EXPECT_GT(std::abs(ElementTenForces().Mi - before.Mi), 0.01 * std::abs(before.Mi));
}

// The print preview itself refuses a listing withheld, whichever window
// asks for it, with the message the menus give, instead of paging an empty
// preview: the analysis listing and a design listing while the results are
// withheld, and a design listing made with table rows the files no longer
// hold while the results are current.
TEST_F(SectionTablesResults, ThePrintPreviewRefusesAWithheldListingWithTheMenusMessage)
{
    const fs::path results = core::ResultFolderPath();
    WriteFile(results / "DSNS", "steel listing\r\n");
    core::SealListingTables((results / "DSNS").string(), {});
    int previews = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&previews] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<QDialog*>(w); preview != nullptr && w->isVisible() &&
                                                            w->windowTitle() == QStringLiteral("印刷")) {
                ++previews;
                preview->reject();
            }
    });
    closer.start(10);
    const auto preview = [&](const char* kind) {
        m_port.messages.clear();
        m_port.Queue(ui::Answer::Ok);
        core::SaveSettingIni("KOR", "PrnText", "PrintFlag", kind);
        ui::ShowPrintPreviewWindow();
        return m_port.messages.empty() ? std::string() : m_port.messages[0].text;
    };
    // Current: both are paged.
    EXPECT_EQ(preview("2"), "");
    EXPECT_EQ(preview("3"), "");
    EXPECT_EQ(previews, 2);

    // The steel listing made with a BOX table other than the file's now.
    core::SealListingTables((results / "DSNS").string(), {{"鋼材TABLE/BOX.CSV", core::ContentDigest{1, 2, 3}}});
    EXPECT_EQ(preview("2"), "");
    EXPECT_EQ(preview("3"), core::DesignNotCurrentText);
    EXPECT_EQ(previews, 3);

    core::SealListingTables((results / "DSNS").string(), {});
    HalveIxOfH588();
    EXPECT_EQ(preview("2"), core::ResultsNotCurrentText);
    EXPECT_EQ(preview("3"), core::DesignNotCurrentText);
    EXPECT_EQ(previews, 3);
}

}  // namespace

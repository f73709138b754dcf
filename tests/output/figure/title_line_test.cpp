// The title line on the print page, its scratch record and a screen surface.
#include "output/figure/title_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "core/model.h"
#include "core/paths.h"
#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "output/dxf/DXFWrite.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

using namespace korvel;
using drawing::RecordingSurface;
using Kind = RecordingSurface::Kind;
namespace fs = std::filesystem;

namespace {

using korvel::testsupport::ReadBytes;

// The title line is built from the global model title and file name. The fixture keeps both and
// puts them back, so that other tests in the same program do not see the values set here.
struct TitleFixture : ::testing::Test {
    void SetUp() override {
        folder = fs::temp_directory_path() / ("korvel_title_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        savedTitle = core::CurrentModel.Title;
        savedFile = core::ModelFile;
    }
    void TearDown() override {
        // The scratch file lies in the folder removed below, so it is closed first, even if a test
        // ended before its own close.
        drawing::CloseDxfScratch();
        core::CurrentModel.Title = savedTitle;
        core::ModelFile = savedFile;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::string savedTitle, savedFile;
};

}  // namespace

TEST_F(TitleFixture, PrintPageGetsTheLineAtTheCornerWhateverTheOriginAndItsTextRecord)
{
    // Half-width blanks in the title are dropped (ビル A 棟 becomes ビルA棟), a full-width blank stays.
    // The record carries position, height, width and angle. In the first case the line has 10 + 7
    // + 3 + 9 = 29 Shift-JIS bytes, so its width is 290; its height is 10 points times 20 = 200.
    struct Case { std::string title, file, line, record; };
    // The recording surface measures 10 twips a Shift-JIS byte and 20 twips a point.
    const Case cases[] = {
        {"ビル A 棟", "a,b.inp", "タイトル：ビルA棟   (a,b.inp)",
         "TEXT, TITLE_TXT,  1134 ,  567 , タイトル：ビルA棟   (a,b.inp),  200 ,  290 ,  0 "},
        {"", "x.inp", "タイトル：   (x.inp)", "TEXT, TITLE_TXT,  1134 ,  567 , タイトル：   (x.inp),  200 ,  200 ,  0 "},
        {"全角　空白", "", "タイトル：全角　空白   ()",
         "TEXT, TITLE_TXT,  1134 ,  567 , タイトル：全角　空白   (),  200 ,  250 ,  0 "},
    };
    for (const Case& c : cases) {
        core::CurrentModel.Title = c.title;
        core::ModelFile = c.file;
        const fs::path scratch = folder / "1.tmp";
        drawing::OpenDxfScratch(scratch);
        RecordingSurface s;
        s.SetOnPage(true);
        // The text record goes to this layer name with _TXT added.
        s.SetScratchLayer("TITLE");
        // An origin away from zero shows that the title does not move with it: the text is still
        // expected at 1134, 567.
        s.SetPageOrigin(3000, 4000);
        output::DrawTitleData(s, core::ModelUnitsOf(core::CurrentModel));
        // Closed before the file is read below, so that the whole record has reached the disk.
        drawing::CloseDxfScratch();

        EXPECT_EQ(s.FontName(), "ＭＳ ゴシック");
        EXPECT_FALSE(s.FontBold());
        EXPECT_FALSE(s.FontItalic());
        EXPECT_EQ(s.FontSize(), 10);
        const auto texts = s.Of(Kind::Text);
        ASSERT_EQ(texts.size(), 1u) << c.title;
        EXPECT_EQ(texts[0].text, c.line);
        EXPECT_EQ(texts[0].x1, 1134);
        EXPECT_EQ(texts[0].y1, 567);
        EXPECT_EQ(texts[0].value, 0);
        EXPECT_EQ(texts[0].colour, 0);
        // The file holds Shift-JIS with CR LF, while the expected record is written here in UTF-8,
        // hence the conversion.
        EXPECT_EQ(ReadBytes(scratch), textfile::Utf8ToCp932(c.record) + "\r\n") << c.title;
        // The DXF writer reads the whole line back, commas included.
        const dxf::ScratchRecord r = dxf::ReadScratchRecord(c.record);
        EXPECT_EQ(r.text, c.line);
        EXPECT_EQ(r.layer, "TITLE_TXT");
    }
}

TEST_F(TitleFixture, WithTheEchoOffTheLineIsPrintedWithoutRecord)
{
    core::CurrentModel.Title = "T";
    core::ModelFile = "m.inp";
    const fs::path scratch = folder / "2.tmp";
    drawing::OpenDxfScratch(scratch);
    // The echo goes off after the scratch file is opened, so the file exists and is expected to be
    // empty, not missing.
    drawing::ScratchEcho = false;
    RecordingSurface s;
    s.SetOnPage(true);
    output::DrawTitleData(s, core::ModelUnitsOf(core::CurrentModel));
    drawing::CloseDxfScratch();
    EXPECT_EQ(s.Of(Kind::Text).size(), 1u);
    EXPECT_EQ(ReadBytes(scratch), "");
}

TEST_F(TitleFixture, OnAScreenSurfaceOnlyTheFontNameBoldAndItalicChange)
{
    core::CurrentModel.Title = "T";
    // SetOnPage is not called here, unlike in the tests above: the surface counts as a screen. The
    // title line is then neither drawn nor measured, and the font size is left as it was.
    RecordingSurface s;
    output::DrawTitleData(s, core::ModelUnitsOf(core::CurrentModel));
    ASSERT_EQ(s.ops.size(), 3u);
    EXPECT_EQ(s.ops[0].kind, Kind::FontName);
    EXPECT_EQ(s.ops[0].text, "ＭＳ ゴシック");
    EXPECT_EQ(s.ops[1].kind, Kind::FontBold);
    EXPECT_EQ(s.ops[2].kind, Kind::FontItalic);
    EXPECT_EQ(s.DrawCalls(), 0);
}

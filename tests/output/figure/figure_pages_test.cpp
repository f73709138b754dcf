// The page logic of a figure print on a recording painter table.
#include "output/figure/figure_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <unistd.h>

#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "platform/textfile.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace figure_pages_test {

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// A painter table that writes one line of text per call instead of drawing diagrams, so a whole
// build can be compared with a list of strings. The painters from Table() capture this recorder by
// address, so it must stay in place and outlive the build that uses them.
struct Recorder {
    std::vector<std::string> calls;
    // Starts at 1 because the new-page callback runs between pages, not before the first. The
    // recorder never advances it: each test passes a callback that does, so an entry's page number
    // shows how many page changes came before it.
    int page = 1;
    // Compared with the name given to Log. Empty matches no painter, and the title cannot be made
    // to fail this way because it does not go through Log.
    std::string throwIn;  // painter that fails

    // Builds entries such as "moment MOMENT 5/2 p2": painter, scratch layer in force, kind/load
    // case, page. The marks " dev?" and " flags?" are added only when the surface is off the page
    // or the flags are not the page flags, so either one breaks an exact comparison.
    void Log(const std::string& painter, const drawing::DrawSurface& s, std::int16_t flags, int kind, int lc,
             const std::string& extra = "") {
        calls.push_back(painter + " " + s.ScratchLayer() + " " + std::to_string(kind) + "/" + std::to_string(lc) +
                        extra + " p" + std::to_string(page) + (s.OnPage() ? "" : " dev?") +
                        (flags == output::kPageDrawFlags ? "" : " flags?"));
        // Thrown after the entry is stored, so a failing painter still counts as called.
        if (painter == throwIn) throw std::runtime_error("painter failed");
    }
    output::FigurePainters Table() {
        output::FigurePainters t;
        t.DrawTitleData = [this](drawing::DrawSurface& s) {
            calls.push_back("title " + s.ScratchLayer() + " p" + std::to_string(page));
            // One segment is enough to give the title a record of its own in a DXF drawing; the
            // layer test relies on it.
            drawing::DrawLineSeg(s, 0, 0, 100, 0, 0);
        };
        t.DrawModelData = [this](drawing::DrawSurface& s, std::int16_t flags, int k, int lc, int layout, int slot) {
            Log("model", s, flags, k, lc, " L" + std::to_string(layout) + " s" + std::to_string(slot));
            drawing::DrawLineSeg(s, 0, 0, 100, 100, 255);
        };
        // The diagram painters only log and draw nothing, so they leave no records in a DXF
        // drawing. The returned lambda keeps the name as a pointer, which is fine for the string
        // literals passed here.
        auto diagram = [this](const char* name) {
            return [this, name](drawing::DrawSurface& s, std::int16_t flags, int k, int lc) {
                Log(name, s, flags, k, lc);
            };
        };
        t.DrawNodalForceData = diagram("nodal");
        t.DrawElementForceData = diagram("member");
        t.DrawDisplacementData = diagram("disp");
        t.DrawNormalData = diagram("axial");
        t.DrawNormalShearData = diagram("shear");
        t.DrawMomentData = diagram("moment");
        return t;
    }
};

// Sets one flag per pair, so the order of the pairs has no effect on the order of drawing.
output::PrintSelection Selection(int layout, int pageBreak, std::vector<std::pair<int, int>> kindAndCase)
{
    output::PrintSelection s;
    s.found = true;
    s.batch = true;
    s.FigureLayout = layout;
    s.PageBreakByKind = pageBreak;
    // Rows 0 to 3, so that load cases 1 to 3 index directly; this fits the 3 passed to every build
    // here. A higher case would write past the end.
    s.DiagramSelection.assign(4, {});
    // The pair is (kind, case) but the table is indexed case first: {5, 2} sets
    // DiagramSelection[2][5].
    for (auto [k, lc] : kindAndCase) s.DiagramSelection[static_cast<std::size_t>(lc)][static_cast<std::size_t>(k)] = 1;
    return s;
}

// An empty temporary folder, removed again at the end. The name depends on the process id alone,
// so all instances in one run share a path: creating a second one empties the first, whose
// contents must be checked before that.
struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("korvel_figure_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // The error_code form reports trouble without throwing from a destructor, and a path already
    // removed by a nested Folder is not an error.
    ~Folder() { std::error_code ec; fs::remove_all(path, ec); }
    std::set<std::string> Files() const {
        std::set<std::string> f;
        for (const auto& e : fs::directory_iterator(path)) f.insert(e.path().filename().string());
        return f;
    }
    fs::path path;
};

}  // namespace

// The pages are drawn without any DXF drawing; the DXF drawing of a page is
// made when asked for, from that page's diagrams drawn again (the others
// passed over), and it alone lands in the folder.
TEST(FigurePages, CallSequencePagesAndDxfFilesFollowLayoutAndPageBreak)
{
    struct Case {
        const char* name;
        output::PrintSelection selection;
        std::vector<std::string> calls;
        int pages;
        // The pages expected to give a DXF file; the page count is 1 even when nothing is chosen,
        // but this set is then empty.
        std::set<int> pagesWithDiagrams;
    };
    // Diagrams are ordered by kind, then by load case. With layout 1, the four diagrams 1/1, 5/1,
    // 5/2 and 5/3 fill two pages in pairs; with the page break, 5/1 starts page 2 beside 5/2, and
    // 5/3 moves to page 3. Kind 1 calls both the nodal and the member painter, kind 0 neither.
    const Case cases[] = {
        {"two a page, three diagrams", Selection(1, 0, {{0, 1}, {0, 2}, {0, 3}}),
         {"title TITLE p1", "model MODEL 0/1 L1 s0 p1", "model MODEL 0/2 L1 s1 p1", "title TITLE p2",
          "model MODEL 0/3 L1 s0 p2"},
         2, {1, 2}},
        {"page break by kind", Selection(1, 1, {{1, 1}, {5, 1}, {5, 2}, {5, 3}}),
         {"title TITLE p1", "model MODEL 1/1 L1 s0 p1", "nodal KAJYU 1/1 p1", "member KAJYU 1/1 p1",
          "title TITLE p2", "model MODEL 5/1 L1 s0 p2", "moment MOMENT 5/1 p2", "model MODEL 5/2 L1 s1 p2",
          "moment MOMENT 5/2 p2", "title TITLE p3", "model MODEL 5/3 L1 s0 p3", "moment MOMENT 5/3 p3"},
         3, {1, 2, 3}},
        {"no page break", Selection(1, 0, {{1, 1}, {5, 1}, {5, 2}, {5, 3}}),
         {"title TITLE p1", "model MODEL 1/1 L1 s0 p1", "nodal KAJYU 1/1 p1", "member KAJYU 1/1 p1",
          "model MODEL 5/1 L1 s1 p1", "moment MOMENT 5/1 p1", "title TITLE p2", "model MODEL 5/2 L1 s0 p2",
          "moment MOMENT 5/2 p2", "model MODEL 5/3 L1 s1 p2", "moment MOMENT 5/3 p2"},
         2, {1, 2}},
        {"layout 7 keeps one page", Selection(7, 0, {{2, 1}, {3, 2}, {4, 3}}),
         {"title TITLE p1", "model MODEL 2/1 L7 s0 p1", "disp DISP 2/1 p1", "model MODEL 3/2 L7 s0 p1",
          "axial FORCE 3/2 p1", "model MODEL 4/3 L7 s0 p1", "shear SHEAR 4/3 p1"},
         1, {1}},
        {"nothing chosen", Selection(1, 0, {}), {}, 1, {}},
        {"single form", Selection(0, 0, {{5, 3}}),
         {"title TITLE p1", "model MODEL 5/3 L0 s0 p1", "moment MOMENT 5/3 p1"}, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        Recorder rec;
        drawing::RecordingSurface surface;
        std::vector<std::string> messages;
        // The braces end after the new-page callback: no stop callback and no page number, hence
        // no DXF drawing.
        const auto result = output::BuildFigurePageSet(
            c.selection, 3, rec.Table(), {surface, [&] { ++rec.page; }}, f.path,
            [&](const std::string& m) { messages.push_back(m); });
        EXPECT_EQ(rec.calls, c.calls);
        EXPECT_EQ(result.pages, c.pages);
        EXPECT_EQ(rec.page, c.pages);
        EXPECT_TRUE(f.Files().empty()) << "no DXF drawing unless one is asked for";
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(surface.OnPage());
        EXPECT_FALSE(drawing::ScratchEcho);

        // Goes one page past the last, where the build must draw nothing, write nothing and report
        // nothing.
        for (int page = 1; page <= c.pages + 1; ++page) {
            SCOPED_TRACE("the DXF drawing of page " + std::to_string(page));
            Folder g;
            // A fresh recorder counts from page 1 again. Its entries can match those of page 2 or
            // 3 only if the build still calls the new-page callback for the pages it passes over.
            Recorder dxf;
            drawing::RecordingSurface pageSurface;
            const auto made = output::BuildFigurePageSet(
                c.selection, 3, dxf.Table(), {pageSurface, [&] { ++dxf.page; }, {}, page}, g.path,
                [&](const std::string& m) { messages.push_back(m); });
            EXPECT_FALSE(made.cancelled);
            std::vector<std::string> onThatPage;
            // Expected entries end with their page number, so the suffix picks out one page's
            // calls: " p2" leaves the title and model 0/3 of the first case.
            const std::string suffix = " p" + std::to_string(page);
            for (const std::string& call : c.calls)
                if (call.ends_with(suffix)) onThatPage.push_back(call);
            EXPECT_EQ(dxf.calls, onThatPage);
            const std::set<std::string> files = c.pagesWithDiagrams.count(page) != 0
                                                    ? std::set<std::string>{std::to_string(page) + ".dxf"}
                                                    : std::set<std::string>{};
            EXPECT_EQ(g.Files(), files);
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(pageSurface.OnPage());
            EXPECT_FALSE(drawing::ScratchEcho);
        }
    }
}

TEST(FigurePages, PageDxfHoldsTheEchoedRecordsOfItsDiagramsByLayer)
{
    Folder f;
    Recorder rec;
    drawing::RecordingSurface surface;
    output::BuildFigurePageSet(Selection(0, 0, {{1, 2}}), 3, rec.Table(), {surface, [&] { ++rec.page; }, {}, 1},
                               f.path, nullptr);
    const auto lines = textfile::ReadLines(f.path / "1.dxf");
    std::vector<std::string> layers;
    // A DXF file alternates a group code line and a value line, so steps of two stay on the codes;
    // code 8, padded to three characters, carries a layer name.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == "  8") layers.push_back(lines[i + 1]);
    // The title and the model each drew one segment, in that order. The nodal and member painters
    // also ran but drew nothing, so KAJYU does not appear.
    EXPECT_EQ(layers, (std::vector<std::string>{"TITLE", "MODEL"}));
}

TEST(FigurePages, FailingPainterCostsItsPageTheDxfOnceAndTheBuildGoesOn)
{
    // Kind 0 comes first: page 1 holds 0/3 and 5/1 (which fails), page 2 holds 5/2 (which fails too).
    const output::PrintSelection selection = Selection(1, 0, {{5, 1}, {5, 2}, {0, 3}});
    {
        SCOPED_TRACE("the pages");
        Folder f;
        Recorder rec;
        rec.throwIn = "moment";
        drawing::RecordingSurface surface;
        std::vector<std::string> messages;
        const auto result = output::BuildFigurePageSet(selection, 3, rec.Table(), {surface, [&] { ++rec.page; }},
                                                       f.path, [&](const std::string& m) { messages.push_back(m); });
        EXPECT_EQ(result.pages, 2);
        // Page 1 gives a title, two models and a moment, page 2 a title, a model and a moment: 4 +
        // 3 = 7, the failing calls included.
        EXPECT_EQ(rec.calls.size(), 7u) << "every diagram is drawn";
        EXPECT_TRUE(messages.empty()) << "the painters report their own failures";
        EXPECT_TRUE(f.Files().empty());
    }
    // Both pages hold a failing moment diagram, so each request must end in exactly one message
    // and no file, although the title and model were drawn before the failure.
    for (const int page : {1, 2}) {
        SCOPED_TRACE("the DXF drawing of page " + std::to_string(page));
        Folder f;
        Recorder rec;
        rec.throwIn = "moment";
        drawing::RecordingSurface surface;
        std::vector<std::string> messages;
        output::BuildFigurePageSet(selection, 3, rec.Table(), {surface, [&] { ++rec.page; }, {}, page}, f.path,
                                   [&](const std::string& m) { messages.push_back(m); });
        EXPECT_EQ(messages, (std::vector<std::string>{"ページNo=" + std::to_string(page) +
                                                      "のDXFファイルは、作成できませんでした"}));
        EXPECT_TRUE(f.Files().empty());
        EXPECT_FALSE(surface.OnPage());
        EXPECT_FALSE(drawing::ScratchEcho);
    }
}

// The DXF drawing of a page whose build the user stops (before its first
// diagram or after one of its two) is not made, and nothing of it stays.
TEST(FigurePages, AStoppedDxfBuildLeavesNoFileBehind)
{
    for (const int stopAt : {1, 2}) {
        SCOPED_TRACE("stopped at call " + std::to_string(stopAt));
        Folder f;
        Recorder rec;
        drawing::RecordingSurface surface;
        int calls = 0;
        const auto result = output::BuildFigurePageSet(
            Selection(1, 0, {{5, 1}, {5, 2}}), 3, rec.Table(),
            {surface, [&] { ++rec.page; }, [&](int, int) { return ++calls < stopAt; }, 1}, f.path,
            [](const std::string&) {});
        EXPECT_TRUE(result.cancelled);
        EXPECT_TRUE(f.Files().empty());
        EXPECT_FALSE(drawing::ScratchEcho);
        EXPECT_FALSE(surface.OnPage());
    }
}

// The build draws with its own flags; the drawing windows find theirs as
// they left them, a pending reload included, however the build ends.
TEST(FigurePages, TheDrawingWindowsFlagsSurviveABuild)
{
    for (const std::int16_t before : {std::int16_t{0}, std::int16_t{9}, std::int16_t{-1}}) {
        // The empty name lets the build run through; "moment" makes a painter throw, so the flags
        // must also be restored after a failure.
        for (const char* failing : {"", "moment"}) {
            Folder f;
            Recorder rec;
            rec.throwIn = failing;
            drawing::RecordingSurface surface;
            // Set before the build because the flags are a global that the build changes while it
            // draws.
            core::DrawFlags = before;
            output::BuildFigurePageSet(Selection(0, 0, {{5, 1}, {3, 2}}), 3, rec.Table(),
                                       {surface, [&] { ++rec.page; }}, f.path, [](const std::string&) {});
            EXPECT_EQ(core::DrawFlags, before) << failing;
            // Layout 0 puts 3/2 and 5/1 on pages of their own, three calls each. The count is the
            // same when the moment painter fails, as it logs before throwing.
            EXPECT_EQ(rec.calls.size(), 6u) << "two titles, two models, two diagrams";
            for (const std::string& c : rec.calls) EXPECT_EQ(c.find("flags?"), std::string::npos) << c;
        }
    }
    // The last round leaves -1 in this global, which would carry over into later tests of the same
    // program.
    core::DrawFlags = 0;
}

}  // namespace figure_pages_test

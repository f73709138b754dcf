// The value labels of the shipped examples' moment, axial-force and
// shear-force pages against the analysis listing: both models are analysed
// as the analysis command does it, the listing (the model's ".out") is read
// back, and every label of every page of every load case must be the
// listed number of its member, end and case, rounded to the page's decimals
// with its sign. The page's DXF drawing carries the same texts.
//
// How a label is tied to its place: each member is drawn alone on the page
// (its labels then stand where the painter puts them, start, end and
// centre), and those labels are checked against the listing row. A label of
// the whole page is one of these, moved along its own member at most (a
// label moves only along its member to stand clear of its neighbours).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/driver_test_support.h"
#include "core/lookups.h"
#include "core/model.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/primitives.h"
#include "drawing/result_frame.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/recording_surface.h"
#include "drawing/result_painters.h"
#include "output/figure/figure_pages.h"
#include "output/figure/page_document_surface.h"
#include "output/figure/title_line.h"
#include "output/page_document.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "figure_test_support.h"

namespace {

using namespace korvel;
namespace fs = std::filesystem;
using Kind = drawing::RecordingSurface::Kind;
using Op = drawing::RecordingSurface::Op;

const fs::path ExampleProject = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";

// One member's row of one load case in the listing's member block, the
// numbers as printed (three decimals), and its tension or compression mark.
struct ListedForces {
    double Mi = 0, Mc = 0, Mj = 0, Qi = 0, Qj = 0, Ni = 0, Nj = 0;
    std::string mark;
};

bool IsNumber(const std::string& t)
{
    if (t.empty()) return false;
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size();
}

// The member block of a listing: (element, load case) to its row.
std::map<std::pair<int, int>, ListedForces> ReadMemberBlock(const fs::path& listing)
{
    std::map<std::pair<int, int>, ListedForces> rows;
    const std::vector<std::string> lines = textfile::ReadLines(listing);
    auto at = std::find(lines.begin(), lines.end(), "◆BEAM ELEMENT STRESSES");
    if (at == lines.end()) return rows;
    at += 3;  // the heading and the two caption lines
    int element = 0;
    for (; at != lines.end(); ++at) {
        std::istringstream in(*at);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        if (tokens.empty()) continue;
        if (!IsNumber(tokens[0])) break;
        std::size_t k = 0;
        std::vector<double> numbers;
        while (k < tokens.size() && IsNumber(tokens[k])) numbers.push_back(std::strtod(tokens[k++].c_str(), nullptr));
        if (numbers.size() == 11) {
            element = static_cast<int>(numbers[0]);
            numbers.erase(numbers.begin(), numbers.begin() + 3);
        }
        if (numbers.size() != 8) break;
        ListedForces f{numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6], numbers[7], {}};
        if (k < tokens.size()) f.mark = tokens[k];
        rows[{element, static_cast<int>(numbers[0])}] = f;
    }
    return rows;
}

// The text a listed number gives in a label: empty when it reads as zero
// (such a label is not drawn).
std::string LabelText(double listed, int decimals)
{
    const std::string text = numtext::FormatMask(listed, drawing::ValueMask(decimals));
    return drawing::LabelShowsValue(text) ? text : std::string{};
}

// A recording page (a page surface) with the page's own text measures: a one-byte character
// half an em wide, one em high.
class PageSurface : public drawing::RecordingSurface {
public:
    PageSurface() : RecordingSurface(11906, 16838, "Printer1") { SetOnPage(true); }
    double TextWidth(const std::string& text) const override
    {
        return static_cast<double>(textfile::Utf8ToCp932(text).size()) * FontSize() * 10;
    }
};

// A label as drawn: its text, angle and the middle of its box on the page.
struct Label {
    std::string text;
    double angle = 0;
    double x = 0, y = 0;
};

std::vector<Label> LabelsOf(const drawing::RecordingSurface& s, std::size_t fromOp)
{
    std::vector<Label> labels;
    for (std::size_t i = fromOp; i < s.ops.size(); ++i) {
        const Op& op = s.ops[i];
        if (op.kind != Kind::Text) continue;
        const double w = s.TextWidth(op.text), h = s.TextHeight(op.text);
        const double a = op.value * 3.14159265358979323846 / 180;
        // From the top-left corner half along the text and half down.
        labels.push_back({op.text, op.value, op.x1 + std::cos(a) * w / 2 + std::sin(a) * h / 2,
                          op.y1 - std::sin(a) * w / 2 + std::cos(a) * h / 2});
    }
    return labels;
}

class LabelsStateTheListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tables : {"鋼材TABLE", "木材TABLE"}) {
            fs::copy(fs::path(KORVEL_SOURCE_DIR) / "programdata" / tables, env.settings / tables,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override
    {
        output::testing::ResetDrawingState();
    }

    // Analyses a shipped model and loads its results and view arrays as
    // opening it after the analysis does.
    void Analyse(const std::string& name)
    {
        env.UseModelLines(textfile::ReadLines(ExampleProject / name), "例題－１.kor", name);
        analysis::AnalysisRun run;
        ASSERT_EQ(analysis::RunStaticAnalysis(run, core::MakeCurrentModel), -1);
        for (const ui::Message& m : port.messages) ADD_FAILURE() << m.title << ": " << m.text;
        port.messages.clear();
        results = core::LoadResultDrawingData(core::CurrentModel, core::AnalysisWorkFolder);
        ASSERT_TRUE(results.StressesRead);
        const core::AnalysisModelRec& m = core::CurrentModel;
        output::testing::FillViewArraysFromCurrentModel();
        drawing::ViewOpener = "frmPrnText";
        listed = ReadMemberBlock(env.Listing());
        ASSERT_EQ(listed.size(), static_cast<std::size_t>(m.ElementCount * m.LoadCaseCount));
    }

    // The listed labels of a member: at node I, at node J and (moment only)
    // at its middle, as the page states them.
    struct Expected {
        std::string atI, atJ, centre;
    };
    Expected ExpectedLabels(int kind, const ListedForces& f, int decimals) const
    {
        switch (kind) {
        case 3: return {LabelText(-f.Ni, decimals), LabelText(f.Nj, decimals), {}};  // tension positive
        case 4: return {LabelText(f.Qi, decimals), LabelText(f.Qj, decimals), {}};
        default: return {LabelText(f.Mi, decimals), LabelText(f.Mj, decimals), LabelText(f.Mc, decimals)};
        }
    }

    static const core::ViewNodeRec& NodeOf(int number)
    {
        for (const core::ViewNodeRec& n : core::OpenModelView.Nodes)
            if (n.Node == number && number != 0) return n;
        throw std::runtime_error("no node " + std::to_string(number));
    }

    void Paint(drawing::DrawSurface& s, int kind, int lc) const
    {
        switch (kind) {
        case 3: drawing::DrawNormalData(host, s, drawing::OpenModelDrawing(output::kPageDrawFlags), results, kind, lc); break;
        case 4: drawing::DrawNormalShearData(host, s, drawing::OpenModelDrawing(output::kPageDrawFlags), results, kind, lc); break;
        default: drawing::DrawMomentData(host, s, drawing::OpenModelDrawing(output::kPageDrawFlags), results, kind, lc); break;
        }
    }

    // The labels of one member drawn alone on the page fitted last, where
    // the painter puts them.
    std::vector<Label> AloneLabelsOf(const core::ViewElementRec& e, int kind, int lc)
    {
        const std::vector<core::ViewElementRec> all = core::OpenModelView.Elements;
        const int count = core::OpenModelView.ElementCount;
        core::OpenModelView.Elements = {core::ViewElementRec{}, e};
        core::OpenModelView.ElementCount = 1;
        PageSurface s;
        s.SetPageOrigin(pageOriginX, pageOriginY);
        Paint(s, kind, lc);
        core::OpenModelView.Elements = all;
        core::OpenModelView.ElementCount = count;
        return LabelsOf(s, 0);
    }

    // Checks every label of the page of one diagram and load case; returns
    // the number of labels on the page.
    int CheckPage(int kind, int lc, int decimals)
    {
        SCOPED_TRACE("diagram " + std::to_string(kind) + ", load case " + std::to_string(lc));
        PageSurface page;
        int type = kind;
        drawing::DrawModelData(host, page, drawing::OpenModelDrawing(output::kPageDrawFlags), core::ModelUnitsOf(core::CurrentModel), type, lc, 0, 0);
        pageOriginX = page.PageOriginX();
        pageOriginY = page.PageOriginY();
        const std::size_t first = page.ops.size();
        Paint(page, kind, lc);
        const std::vector<Label> onPage = LabelsOf(page, first);

        // Each member alone: its labels where the painter puts them.
        struct Placed {
            Label label;
            double ux = 0, uy = 0;  // its member's direction on the page
            bool used = false;
        };
        std::vector<Placed> alone;
        const std::vector<core::ViewElementRec> all = core::OpenModelView.Elements;
        const int count = core::OpenModelView.ElementCount;
        for (int i = 1; i <= count; ++i) {
            const core::ViewElementRec& e = all[static_cast<std::size_t>(i)];
            SCOPED_TRACE("element " + std::to_string(e.Elem));
            const std::vector<Label> labels = AloneLabelsOf(e, kind, lc);

            const auto row = listed.find({e.Elem, lc});
            if (row == listed.end()) {
                ADD_FAILURE() << "no listing row";
                continue;
            }
            const Expected want = ExpectedLabels(kind, row->second, decimals);
            const core::ViewNodeRec& nI = NodeOf(e.NodeList[1]);
            const core::ViewNodeRec& nJ = NodeOf(e.NodeList[2]);
            const double xI = drawing::WorldToDeviceX(host, nI.XY[1]) + page.PageOriginX();
            const double yI = drawing::WorldToDeviceY(host, nI.XY[2]) + page.PageOriginY();
            const double xJ = drawing::WorldToDeviceX(host, nJ.XY[1]) + page.PageOriginX();
            const double yJ = drawing::WorldToDeviceY(host, nJ.XY[2]) + page.PageOriginY();
            const double length = std::hypot(xJ - xI, yJ - yI);
            // Which place a label stands at: the end nearer to it, or the
            // middle for the centre label (a third of the member around it).
            auto placeOf = [&](const Label& l) {
                const double t = ((l.x - xI) * (xJ - xI) + (l.y - yI) * (yJ - yI)) / (length * length);
                if (kind == 5 && t > 1.0 / 3 && t < 2.0 / 3) return 'C';
                return t < 0.5 ? 'I' : 'J';
            };
            std::vector<std::string> wanted, got;
            for (const std::string& t : {want.atI, want.atJ, want.centre})
                if (!t.empty()) wanted.push_back(t);
            for (const Label& l : labels) {
                got.push_back(l.text);
                const char place = placeOf(l);
                const std::string& expected = place == 'I' ? want.atI : place == 'J' ? want.atJ : want.centre;
                EXPECT_EQ(l.text, expected) << "the label at " << place << " says what the listing says";
                alone.push_back({l, (xJ - xI) / length, (yJ - yI) / length});
            }
            std::sort(wanted.begin(), wanted.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, wanted) << "every nonzero listed value of the member is labelled when it stands alone";
            if (kind == 3 && !row->second.mark.empty()) {
                // The hatching's statement and the labels agree with the
                // listing's tension (引張) or compression (圧縮).
                const double sum = -row->second.Ni + row->second.Nj;
                EXPECT_EQ(sum > 0, row->second.mark == "引張");
            }
        }

        // Every label of the page is one of those, moved along its member
        // at most.
        for (const Label& l : onPage) {
            bool found = false;
            for (Placed& p : alone) {
                if (p.used || p.label.text != l.text || p.label.angle != l.angle) continue;
                const double dx = l.x - p.label.x, dy = l.y - p.label.y;
                if (std::fabs(dx * p.uy - dy * p.ux) > 1e-6) continue;
                p.used = found = true;
                break;
            }
            EXPECT_TRUE(found) << "page label " << l.text << " at (" << l.x << ", " << l.y << ")";
        }
        return static_cast<int>(onPage.size());
    }

    analysis::testing::AnalysisEnvironment env;
    analysis::testing::FakeWindows windows;
    ui::ScriptedUiPort port;
    drawing::ViewFormVars host{"frmPrnText"};
    core::ResultDrawingData results;
    // The page origin of the diagram fitted last.
    double pageOriginX = 0, pageOriginY = 0;
    std::map<std::pair<int, int>, ListedForces> listed;
};

TEST_F(LabelsStateTheListing, EveryLabelOfTheExampleFramePagesIsTheListedValueOfItsPlace)
{
    Analyse("２スパン３層ラーメン.inp");
    ASSERT_EQ(core::CurrentModel.LoadCaseCount, 2);
    int labels = 0;
    for (int lc = 1; lc <= 2; ++lc)
        for (int kind : {3, 4, 5}) labels += CheckPage(kind, lc, 1);
    EXPECT_GT(labels, 100);
    EXPECT_TRUE(port.messages.empty());

    // Beam 14 under the fixed load: listed M(C) 34.445, its centre label
    // 34.4, sign and all.
    EXPECT_DOUBLE_EQ(listed.at({14, 1}).Mc, 34.445);
    CheckPage(5, 1, 1);
    const core::ViewElementRec beam14 = core::OpenModelView.Elements[static_cast<std::size_t>(core::FindElementIndex(core::OpenModelView, 14))];
    std::vector<std::string> texts;
    for (const Label& l : AloneLabelsOf(beam14, 5, 1)) texts.push_back(l.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "34.4"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "-34.4"), texts.end());
}

TEST_F(LabelsStateTheListing, EveryLabelOfTheExampleGridPagesIsTheListedValueOfItsPlace)
{
    Analyse("床格子梁.inp");
    int labels = 0;
    for (int lc = 1; lc <= core::CurrentModel.LoadCaseCount; ++lc)
        for (int kind : {3, 4, 5}) labels += CheckPage(kind, lc, 1);
    EXPECT_GT(labels, 10);
    EXPECT_TRUE(port.messages.empty());
}

// Two decimals: the listed numbers rounded to two places, never the value
// rounded on its own where the two differ.
TEST_F(LabelsStateTheListing, LabelsOfTwoDecimalsRoundTheListedNumbers)
{
    Analyse("２スパン３層ラーメン.inp");
    drawing::MomentDecimals = drawing::AxialDecimals = drawing::ShearDecimals = 2;
    for (int kind : {3, 4, 5}) CheckPage(kind, 2, 2);
}

// The page DXF drawing of a moment page, made when asked for from the page
// drawn again, holds the labels of the page shown, text for text.
TEST_F(LabelsStateTheListing, TheMomentPagesDxfCarriesThePagesLabels)
{
    Analyse("２スパン３層ラーメン.inp");
    const output::PrintSelection selection = output::testing::SelectionOf(2, 0, {{5, 1}});
    output::PageDocument doc;
    doc.StartDoc();
    output::PageDocumentSurface surface(doc);
    const output::FigurePainters painters = output::testing::PaintersFor(host, results);
    const fs::path folder = env.settings / "WK";
    std::vector<std::string> reports;
    output::BuildFigurePageSet(selection, 2, painters, {surface, [&doc] { doc.NewPage(); }}, folder,
                               [&](const std::string& m) { reports.push_back(m); });
    doc.EndDoc();
    EXPECT_FALSE(fs::exists(folder / "1.dxf"));
    output::PageDocument again;
    again.StartDoc();
    output::PageDocumentSurface againSurface(again);
    output::BuildFigurePageSet(selection, 2, painters, {againSurface, [&again] { again.NewPage(); }, {}, 1}, folder,
                               [&](const std::string& m) { reports.push_back(m); });
    again.EndDoc();
    EXPECT_TRUE(reports.empty());

    std::vector<std::string> onPage;
    for (const output::PageItem& item : doc.PageAt(1).Texts())
        if (IsNumber(item.text)) onPage.push_back(item.text);  // the value labels, not the title or caption
    const auto lines = textfile::ReadLines(folder / "1.dxf");
    std::vector<std::string> inDxf;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "  8" || lines[i + 1] != "MOMENT_TXT") continue;
        for (std::size_t k = i + 2; k + 1 < lines.size() && lines[k] != "  0"; k += 2)
            if (lines[k] == "  1") inDxf.push_back(lines[k + 1]);
    }
    std::sort(onPage.begin(), onPage.end());
    std::sort(inDxf.begin(), inDxf.end());
    EXPECT_GT(inDxf.size(), 20u);
    EXPECT_EQ(inDxf, onPage);
}

}  // namespace

// The page logic of a figure print and the page DXF files.
#include "output/figure/figure_pages.h"

#include <cstdint>
#include <exception>
#include <system_error>

#include "drawing/draw_pulse.h"
#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "output/dxf/DXFWrite.h"
#include "platform/numtext.h"

namespace korvel::output {

namespace fs = std::filesystem;

// Works in two stages: a pure planning pass lists diagrams, page breaks and page ends in order,
// and the build walks that list, drawing each step on the target surface. For a single DXF page
// the same plan is walked, so page numbers agree with the full print, but other pages' diagrams
// are skipped. A scratch file is opened before the wanted page's first diagram, echoes the
// drawing, and is converted at that page's end step. Cancelling or failing discards it, and a
// failed page is reported once.
int DiagramsPerPage(int layout)
{
    switch (layout) {
    case 0: return 1;
    case 1: case 2: return 2;
    case 3: case 4: return 3;
    case 5: return 4;
    // Zero tells the planner that a page has no capacity: the slot then stays 0 and no diagram
    // fills the page.
    default: return 0;
    }
}

std::string DxfPageFailedMessage(int page)
{
    return "ページNo=" + numtext::NormalisedText(page) + "のDXFファイルは、作成できませんでした";
}

namespace {

// Handles one page at a time. m_open is true just between a successful open and the finish,
// failure or abandonment of that page, and guards each of those steps; m_failed keeps a second
// failure on the same page from being reported again.
class PageBuild {
public:
    // The report callable is held by reference, so it must outlive this object; in
    // BuildFigurePageSet it is the caller's parameter.
    PageBuild(const fs::path& folder, const std::function<void(const std::string&)>& report)
        : m_folder(folder), m_report(report) {}
    // A page left unfinished leaves no scratch file behind.
    ~PageBuild() {
        Abandon();
    }

    // Opens page n's scratch file; a failure marks the page.
    void Open(int page) {
        // Set before the open is tried, so a page that fails to open still counts as begun and its
        // later diagrams do not try it again.
        m_openPage = page;
        m_failed = false;
        m_scratch = m_folder / (numtext::NormalisedText(page) + ".tmp");
        m_dxf = m_folder / (numtext::NormalisedText(page) + ".dxf");
        try {
            drawing::OpenDxfScratch(m_scratch);
            m_open = true;
        } catch (const std::exception&) {
            Fail();
        }
    }
    // Closes the scratch file and turns it into the page's DXF drawing.
    void Finish() {
        if (!m_open) return;
        try {
            // Cleared before the close, so that if closing or converting throws, Fail deletes the
            // files without abandoning the scratch a second time.
            m_open = false;
            drawing::CloseDxfScratch();
            dxf::WriteDxfFile(m_scratch, m_dxf);
        } catch (const std::exception&) {
            Fail();
        }
    }
    // A failure on the open page: no DXF for it, its message once.
    void Fail() {
        if (m_open) drawing::AbandonDxfScratch();
        m_open = false;
        std::error_code ec;
        // The error code keeps a missing or locked file from throwing here. Removing the DXF as
        // well means a drawing left from an earlier build is not taken for this page's.
        fs::remove(m_scratch, ec);
        fs::remove(m_dxf, ec);
        if (!m_failed && m_report) m_report(DxfPageFailedMessage(m_openPage));
        m_failed = true;
    }
    // A page left unfinished: its scratch file goes, and no DXF drawing is made.
    void Abandon() {
        // After Finish or Fail nothing is open, so the destructor's call leaves a completed DXF
        // alone.
        if (!m_open) return;
        drawing::AbandonDxfScratch();
        m_open = false;
        std::error_code ec;
        fs::remove(m_scratch, ec);
    }
    bool open() const { return m_open; }
    int openPage() const { return m_openPage; }

private:
    fs::path m_folder;
    const std::function<void(const std::string&)>& m_report;
    fs::path m_scratch, m_dxf;
    int m_openPage = 0;
    bool m_open = false;
    bool m_failed = false;
};

// A kind without a case here, such as 0, adds nothing, so its page place shows just what the model
// painter drew.
void DrawDiagram(const FigurePainters& p, drawing::DrawSurface& s, int kind, int loadCase)
{
    auto run = [&](const char* layer, const FigurePainters::Diagram& painter) {
        // The layer is set before the painter runs because scratch records take their layer name
        // from the surface.
        s.SetScratchLayer(layer);
        if (painter) painter(s, kPageDrawFlags, kind, loadCase);
    };
    switch (kind) {
    case 1:
        run("KAJYU", p.DrawNodalForceData);
        run("KAJYU", p.DrawElementForceData);
        break;
    case 2: run("DISP", p.DrawDisplacementData); break;
    case 3: run("FORCE", p.DrawNormalData); break;
    case 4: run("SHEAR", p.DrawNormalShearData); break;
    case 5: run("MOMENT", p.DrawMomentData); break;
    default: break;
    }
}

}  // namespace

std::vector<FigurePlanStep> PlanFigurePages(const PrintSelection& selection, int loadCaseCount)
{
    using Step = FigurePlanStep;
    const int layout = selection.FigureLayout;
    int lastKind = 0;
    int count = 0;
    // The first pass finds the total and the last chosen kind, which the second pass needs to
    // avoid a blank page at the end. Both passes must apply the same selection test.
    for (int kind = 0; kind <= LastSelectableKind; ++kind)
        for (int lc = 1; lc <= loadCaseCount; ++lc)
            if (selection.Selected(lc, kind)) {
                lastKind = kind;
                ++count;
            }

    // With layout 1 and three diagrams of one kind, the plan is: page 1 slot 0 with title, page 1
    // slot 1, new page, end of page 1, page 2 slot 0 with title, end of page 2.
    std::vector<Step> plan;
    int drawn = 0;
    int slot = 0;
    bool titlePending = true;
    int page = 1;
    int openPage = 0;  // the page begun and not yet ended
    // Does nothing when no page is open, so it may be called at each possible boundary without
    // giving a page two end steps.
    const auto endPage = [&] {
        if (openPage == 0) return;
        Step end;
        end.kind = Step::Kind::EndOfPage;
        end.page = openPage;
        plan.push_back(end);
        openPage = 0;
    };
    for (int kind = 0; kind <= LastSelectableKind; ++kind) {
        for (int lc = 1; lc <= loadCaseCount; ++lc) {
            if (!selection.Selected(lc, kind)) continue;
            ++drawn;
            // endPage resets openPage to 0, so this opens the page on its first diagram and
            // changes nothing for the later ones.
            if (openPage < page) openPage = page;
            Step diagram;
            diagram.diagramKind = kind;
            diagram.loadCase = lc;
            diagram.page = page;
            diagram.slot = slot;
            diagram.title = titlePending;
            plan.push_back(diagram);
            titlePending = false;

            const int perPage = DiagramsPerPage(layout);
            bool full = false;
            if (perPage > 0) {
                slot = (layout == 0) ? perPage : slot + 1;
                if (slot >= perPage) {
                    full = true;
                    slot = 0;
                }
            }
            // A full page leads to another only if diagrams remain; otherwise the document would
            // end with an empty page.
            if (full && drawn < count) {
                plan.push_back({Step::Kind::NewPage});
                titlePending = true;
                ++page;
            }
            // True just after the page number moved on. The end step thus follows the new-page
            // step but still carries the old page's number.
            if (page > openPage) endPage();
        }
        if (selection.PageBreakByKind == 1) {
            // A slot above 0 means the kind stopped partway down a page. A page that was filled
            // has already wrapped to slot 0 and needs no second break.
            if (slot > 0) {
                slot = 0;
                if (kind < lastKind) {
                    plan.push_back({Step::Kind::NewPage});
                    titlePending = true;
                }
            }
            // Still open here means the page was not ended by filling up and moving on, so the
            // kind's last diagram closes it and the next kind gets a new number.
            if (openPage != 0 && openPage == page) {
                endPage();
                ++page;
            }
        }
    }
    // Closes the last page when kinds share pages; after a break by kind it finds nothing open.
    endPage();
    return plan;
}

FigureBuildResult BuildFigurePageSet(const PrintSelection& selection, int loadCaseCount,
                                     const FigurePainters& painters, FigurePageTarget target,
                                     const fs::path& workFolder,
                                     const std::function<void(const std::string&)>& report)
{
    using Step = FigurePlanStep;
    const std::vector<Step> plan = PlanFigurePages(selection, loadCaseCount);
    const auto wanted = [&](int page) { return target.dxfPage == 0 || page == target.dxfPage; };
    int count = 0;
    // Adds 1 for each diagram that will really be drawn, so progress runs to the full count. In
    // the three-diagram example, asking for page 2 gives a count of 1.
    for (const Step& step : plan) count += step.kind == Step::Kind::Diagram && wanted(step.page);

    PageBuild build(workFolder, report);
    int diagram = 0;  // the diagram being drawn, from 1
    // Captures the diagram number by reference, so calls from the pulse during drawing report the
    // current one. Without a progress function the answer is to go on.
    const auto tell = [&] { return !target.progress || target.progress(diagram, count); };
    const drawing::ScopedDrawPulse pulse(target.progress ? std::function<bool()>(tell) : std::function<bool()>());
    FigureBuildResult result;

    for (const Step& step : plan) {
        switch (step.kind) {
        case Step::Kind::NewPage:
            target.newPage();
            ++result.pages;
            break;
        case Step::Kind::EndOfPage:
            // The wanted page is complete, so the build converts it and returns without walking
            // the remaining steps.
            if (target.dxfPage != 0 && step.page == target.dxfPage) {
                build.Finish();
                return result;
            }
            break;
        case Step::Kind::Diagram: {
            if (!wanted(step.page)) break;
            ++diagram;
            if (target.dxfPage != 0 && build.openPage() < step.page) build.Open(step.page);
            // Asked before any painting, so a stop between diagrams costs no further drawing.
            if (!tell()) {
                build.Abandon();
                result.cancelled = true;
                return result;
            }
            try {
                // The diagram is drawn on the surface as a page.
                struct PageWhileDrawn {
                    drawing::DrawSurface& surface;
                    explicit PageWhileDrawn(drawing::DrawSurface& s) : surface(s) { surface.SetOnPage(true); }
                    // Runs during unwinding too, so a painter that throws still leaves the surface
                    // in screen mode before the handler is entered.
                    ~PageWhileDrawn() { surface.SetOnPage(false); }
                } page(target.surface);
                if (step.title) {
                    target.surface.SetScratchLayer("TITLE");
                    if (painters.DrawTitleData) painters.DrawTitleData(target.surface);
                }
                target.surface.SetScratchLayer("MODEL");
                if (painters.DrawModelData)
                    painters.DrawModelData(target.surface, kPageDrawFlags, step.diagramKind, step.loadCase,
                                           selection.FigureLayout, step.slot);
                DrawDiagram(painters, target.surface, step.diagramKind, step.loadCase);
            } catch (const std::exception&) {
                // The painters report their own failures; a failure that
                // reaches here costs the page its DXF drawing when one is made.
                if (build.open()) build.Fail();
            }
            // Asked again because a stop during painting can leave the diagram incomplete, and the
            // page must not be converted in that state.
            if (!tell()) {
                // A stopped build makes no DXF drawing.
                build.Abandon();
                result.cancelled = true;
                return result;
            }
            break;
        }
        }
    }
    // The plan ends each page it begins, so a requested page beyond the plan arrives here with
    // nothing open and no DXF is made.
    build.Finish();
    return result;
}

}  // namespace korvel::output

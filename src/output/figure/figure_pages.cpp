// The page logic of a figure print and the page DXF files.
#include "output/figure/figure_pages.h"

#include <cstdint>
#include <exception>
#include <system_error>

#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "output/dxf/DXFWrite.h"
#include "platform/numtext.h"

namespace korvel::output {

namespace fs = std::filesystem;

int DiagramsPerPage(int layout)
{
    switch (layout) {
    case 0: return 1;
    case 1: case 2: return 2;
    case 3: case 4: return 3;
    case 5: return 4;
    default: return 0;
    }
}

std::string DxfPageFailedMessage(int page)
{
    return "ページNo=" + numtext::NormalisedText(page) + "のDXFファイルは、作成できませんでした";
}

namespace {

class PageBuild {
public:
    PageBuild(const fs::path& folder, const std::function<void(const std::string&)>& report)
        : m_folder(folder), m_report(report) {}
    ~PageBuild() {
        if (m_open) drawing::CloseDxfScratch();
        drawing::OutputDevice = 0;
    }

    // Opens page n's scratch file; a failure marks the page.
    void Open(int page) {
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
        drawing::CloseDxfScratch();
        m_open = false;
        try {
            dxf::WriteDxfFile(m_scratch, m_dxf);
        } catch (const std::exception&) {
            Fail();
        }
    }
    // A failure on the open page: no DXF for it, its message once.
    void Fail() {
        if (m_open) drawing::CloseDxfScratch();
        m_open = false;
        std::error_code ec;
        fs::remove(m_scratch, ec);
        fs::remove(m_dxf, ec);
        if (!m_failed && m_report) m_report(DxfPageFailedMessage(m_openPage));
        m_failed = true;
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

void DrawDiagram(const FigurePainters& p, drawing::DrawSurface& s, int kind, int loadCase)
{
    auto run = [&](const char* layer, const FigurePainters::Diagram& painter) {
        drawing::ScratchLayer = layer;
        if (painter) painter(s, kind, loadCase);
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

FigureBuildResult BuildFigurePageSet(const PrintSelection& selection, int loadCaseCount,
                                     const FigurePainters& painters, FigurePageTarget target,
                                     const fs::path& workFolder,
                                     const std::function<void(const std::string&)>& report)
{
    const int layout = selection.FigureLayout;
    int lastKind = 0;
    int count = 0;
    for (int kind = 0; kind <= LastSelectableKind; ++kind)
        for (int lc = 1; lc <= loadCaseCount; ++lc)
            if (selection.Selected(lc, kind)) {
                lastKind = kind;
                ++count;
            }

    // The diagrams draw with the page flags; the drawing windows get theirs
    // back (a pending reload included) however the build ends.
    struct KeepDrawFlags {
        std::int16_t saved = core::DrawFlags;
        ~KeepDrawFlags() { core::DrawFlags = saved; }
    } keepDrawFlags;
    PageBuild build(workFolder, report);
    int drawn = 0;
    int slot = 0;
    bool titlePending = true;
    int page = 1;
    FigureBuildResult result;

    for (int kind = 0; kind <= LastSelectableKind; ++kind) {
        for (int lc = 1; lc <= loadCaseCount; ++lc) {
            if (!selection.Selected(lc, kind)) continue;
            ++drawn;
            if (build.openPage() < page) build.Open(page);
            try {
                drawing::OutputDevice = -1;
                core::DrawFlags = 12;
                if (titlePending) {
                    drawing::ScratchLayer = "TITLE";
                    if (painters.DrawTitleData) painters.DrawTitleData(target.surface);
                    titlePending = false;
                }
                drawing::ScratchLayer = "MODEL";
                if (painters.DrawModelData) painters.DrawModelData(target.surface, kind, lc, layout, slot);
                DrawDiagram(painters, target.surface, kind, lc);
            } catch (const std::exception&) {
                build.Fail();
            }
            drawing::OutputDevice = 0;
            if (target.progress) {
                // Windows that draw while the progress is shown draw with
                // their own flags.
                core::DrawFlags = keepDrawFlags.saved;
                if (!target.progress(drawn, count)) {
                    build.Finish();
                    result.cancelled = true;
                    return result;
                }
            }

            const int perPage = DiagramsPerPage(layout);
            bool full = false;
            if (perPage > 0) {
                slot = (layout == 0) ? perPage : slot + 1;
                if (slot >= perPage) {
                    full = true;
                    slot = 0;
                }
            }
            if (full && drawn < count) {
                target.newPage();
                ++result.pages;
                titlePending = true;
                ++page;
            }
            if (page > build.openPage()) build.Finish();
        }
        if (selection.PageBreakByKind == 1) {
            if (slot > 0) {
                slot = 0;
                if (kind < lastKind) {
                    target.newPage();
                    ++result.pages;
                    titlePending = true;
                }
            }
            if (build.openPage() == page) {
                build.Finish();
                ++page;
            }
        }
    }
    build.Finish();
    return result;
}

}  // namespace korvel::output

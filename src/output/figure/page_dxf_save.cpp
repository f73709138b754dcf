// Saving the DXF drawing of one printed page under the user's name.
#include "output/figure/page_dxf_save.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "output/figure/figure_pages.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::output {

namespace fs = std::filesystem;

// Copies a page's DXF from the work folder to a path the user picks. The choice comes first, then
// the optional making of the page file, then the copy, so cancelling the box costs no drawing. A
// page file made for the copy is removed on the way out, while one that was already there is kept.
DxfSaveBox PageDxfSaveBox(int page)
{
    DxfSaveBox box;
    box.initialName = "Page-" + numtext::NormalisedText(page) + ".dxf";
    box.filters = {std::string("DXFﾌｧｲﾙ(*.") + "dxf" + ")", "全てのﾌｧｲﾙ(*.*)"};
    box.defaultSuffix = "dxf";
    return box;
}

bool SavePageDxf(int page, const fs::path& workFolder, const DxfSaveChooser& choose,
                 const std::function<void(const std::string&)>& report, const std::function<bool()>& make)
{
    if (!choose) return false;
    const std::optional<std::string> chosen = choose(PageDxfSaveBox(page));
    if (!chosen) return false;
    const std::string name = zentil::TrimBlanks(*chosen);
    if (name.empty()) return false;
    const fs::path source = workFolder / (numtext::NormalisedText(page) + ".dxf");
    const fs::path target = name;
    auto fail = [&] {
        if (report) report(DxfPageFailedMessage(page));
        return false;
    };
    // A false answer returns without a message, and before the cleanup guard exists, so nothing is
    // removed here.
    if (make && !make()) return false;
    std::error_code ec;
    // The page file made for this copy goes once it is copied (or not).
    struct RemoveMade {
        const fs::path& source;
        bool made;
        ~RemoveMade() {
            std::error_code ignored;
            if (made) fs::remove(source, ignored);
        }
    } removeMade{source, static_cast<bool>(make)};
    if (!fs::is_regular_file(source, ec)) return fail();
    // Existence is tested first because equivalence is meaningful only for files that exist.
    if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) {
        // The chosen file is the page file itself, so the guard is switched off; otherwise it
        // would delete the very file the user asked for.
        removeMade.made = false;
        return true;
    }

    // The source is read once into memory, so the retries below repeat just the write.
    std::string bytes;
    {
        std::ifstream in(source, std::ios::binary);
        if (!in) return fail();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return fail();
    }
    // The tries follow one another without a pause; the first success returns and an exception
    // leads to the next try.
    for (int attempt = 0; attempt < 10; ++attempt) {
        try {
            textfile::WriteBytesAtomic(target, bytes);
            return true;
        } catch (const std::exception&) {
        }
    }
    // The file chosen could not be written whole: it stays as it was, named.
    if (report) report(DxfPageFailedMessage(page) + "\n" + target.string());
    return false;
}

}  // namespace korvel::output

// Text listing pages.
#include "output/text_pages.h"

#include "core/paths.h"
#include "core/result_set.h"
#include "core/printer.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "platform/zentil.h"

#include <filesystem>

namespace korvel::output {

namespace {

// A design listing made with section rows or grades other than the tables'
// rows now prints nothing, as results of another model.
TextListing DesignListing(const std::string& listing) {
    if (!core::ListingTablesCurrent(listing)) return {"", std::string()};
    return {"", listing};
}

}  // namespace

TextListing TextListingOf(int printKind) {
    const std::string anaFolder = core::DataRoot + core::ProjectFolder + core::ModelBaseName() + ".ANA/";
    // Results that are not those of the model as it is now print nothing.
    if (printKind >= 2 && printKind <= 6 && !core::ResultsAreCurrent()) {
        return {printKind == 2 ? "<<解析結果ファイル>>" : "", std::string()};
    }
    switch (printKind) {
    case -1: return {"<<エラーチェック>>", core::WorkFolder + "InputErr.txt"};
    case 1: return {"<<入力ファイル>>", core::WorkFolder + "TmpFile.inp"};
    case 2: return {"<<解析結果ファイル>>", core::DataRoot + core::ProjectFolder + core::ModelBaseName() + ".out"};
    case 3: return DesignListing(anaFolder + "DSNS");
    case 4: return DesignListing(anaFolder + "DSNRC");
    case 5: return {"", zentil::TrimBlanks(core::AnalysisWorkFolder + "KUMI")};
    case 6: return DesignListing(anaFolder + "DSNW");
    case 7: return {"", core::WorkFolder + "TmpFile"};
    default: return {"", std::nullopt};
    }
}

TextPageSettings TextPageSettings::FromPrintSettings() {
    TextPageSettings s;
    s.paperName = core::PaperName;
    s.orientation = core::PrintOrientation;
    s.reduction = core::PrintReduction;
    s.duplex = core::PrintDuplex;
    s.colorMode = core::PrintColorMode;
    s.pageNumbers = core::PrintPageNumbers != 0;
    s.startPage = core::PrintStartPage;
    s.printerName = core::PrinterName;
    return s;
}

void BuildTextPages(PageDocument& doc, int printKind, const TextPageSettings& settings) {
    BuildTextPages(doc, printKind, TextListingOf(printKind), settings);
}

void BuildTextPages(PageDocument& doc, int printKind, const TextListing& listing, const TextPageSettings& set) {
    doc.Device = set.printerName;
    doc.PaperSize = set.paperName;
    int r = 1;
    if (set.orientation == 1) {
        doc.Orientation = 0;
        if (set.duplex == 1) doc.DuplexMode = Duplex::None;
        if (set.duplex == 2) doc.DuplexMode = Duplex::LongSide;
    } else {
        doc.Orientation = 1;
        if (set.duplex == 1) doc.DuplexMode = Duplex::None;
        if (set.duplex == 2) doc.DuplexMode = Duplex::ShortSide;
        r = set.reduction;
    }
    doc.ColorMode = set.colorMode;
    doc.MarginLeft = doc.MarginTop = doc.MarginRight = doc.MarginBottom = MmToTwips(0);
    doc.JobName = "KORVEL For Windows";

    // Page geometry in mm, origin at the sheet's top left corner.
    double W = 0, H = 0;
    PageDocument::PaperMm(set.paperName, W, H);
    if (set.orientation != 1) std::swap(W, H);
    const bool full = r == 1;
    const double s = full ? 3.1 : 2.0;  // character size
    const double g = full ? 0.6 : 0.4;  // line gap
    const int columns = full ? 1 : 2;
    const double T = 20;
    const double B = H - 18;
    const double limit = full ? W - 30 : W / 2 - 25;
    auto leftOf = [&](int c) { return c == 1 ? 25.0 : W / 2 + 10; };
    auto rightOf = [&](int c) { return c == 1 ? (full ? W - 30 : W / 2) : W - 10; };

    int n = 0;
    long p = set.startPage;
    int c = 1;
    std::string held;
    bool holding = false;
    doc.StartDoc();

    std::vector<std::string> lines;
    if (listing.file) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(*listing.file, ec)) {
            try {
                lines = textfile::ReadLines(*listing.file);
            } catch (const KorvelError&) {
                lines.clear();
            }
        }
    }

    std::size_t next = 0;
    double x = leftOf(1), R = rightOf(1);
    while (next < lines.size() || holding) {
        x = leftOf(c);
        R = rightOf(c);
        if (!listing.heading.empty() && n == 0) {
            if (c == 1) PrintRotatedText(doc, x, T + n * (s + g), 0, listing.heading, 6, s);
            n += 2;
        }
        double y = T + n * (s + g);
        std::string line;
        if (holding) {
            line = held;
            holding = false;
        } else {
            line = lines[next++];
            if (line.empty() && n == 0) continue;
        }
        if (printKind == 6 && n > 0 && line.find("■") != std::string::npos) {
            held = line;
            holding = true;
            y = B;
        } else {
            PrintRotatedText(doc, x, y, limit, line, 6, s);
        }
        ++n;
        if (y + 2 * s + g > B) {
            if (set.pageNumbers) PrintRotatedText(doc, (x + R) / 2, B + 10, 0, "Page-" + numtext::ShortForm(static_cast<double>(p)), 7, s);
            ++p;
            ++c;
            n = 0;
            if (c > columns) {
                if (next < lines.size() || holding) doc.NewPage();
                c = 1;
            }
        }
    }
    if (n >= 1 && set.pageNumbers) PrintRotatedText(doc, (x + R) / 2, B + 5, 0, "Page-" + numtext::ShortForm(static_cast<double>(p)), 7, s);
    doc.EndDoc();
}

}  // namespace korvel::output

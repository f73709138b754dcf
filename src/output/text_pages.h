// Text listing pages: one listing file written line by line on a page
// document, one column per sheet at full size or two at half size, each
// column with an optional page number under it.
#pragma once

#include "output/page_document.h"

#include <optional>
#include <string>

namespace korvel::output {

struct TextListing {
    std::string heading;                // "" for none
    std::optional<std::string> file;    // none for an unknown print kind
};

// The heading and file of a print kind (-1 and 1 to 7), from the folder
// variables of the run; kinds 2 to 6 name no file (an empty one) while the
// results are not those of the model as it is now (core::ResultsAreCurrent),
// and a design listing (3, 4, 6) none while it was made with table rows the
// files no longer hold (core::ListingTablesCurrent).
TextListing TextListingOf(int printKind);

// The print settings a build reads (those of the settings store by default).
struct TextPageSettings {
    int paperName = 9;
    int orientation = 1;   // 1 portrait, other landscape
    int reduction = 1;     // landscape only: 1 full size, otherwise half size
    int duplex = 1;
    int colorMode = 1;
    bool pageNumbers = true;
    long startPage = 1;
    std::string printerName;
    static TextPageSettings FromPrintSettings();
};

// Sets the document's page up from the settings and writes the listing of the
// print kind on it. A missing file or an unknown kind gives one empty page.
void BuildTextPages(PageDocument& doc, int printKind, const TextPageSettings& settings);
// The same with a listing given directly.
void BuildTextPages(PageDocument& doc, int printKind, const TextListing& listing, const TextPageSettings& settings);

}  // namespace korvel::output

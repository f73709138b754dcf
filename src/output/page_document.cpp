// The page document's records and its fixed text metrics.
#include "output/page_document.h"

#include "platform/error.h"
#include "platform/numtext.h"

#include <cmath>

namespace korvel::output {

// Stores a printed document as pages of line and text items, in drawing order. Text takes its
// position, font, angle and colour from the document's current fields, so these must be set before
// each call, while Line gets everything as arguments. Both append to the last page. Text sizes are
// computed from the font size and the UTF-8 bytes alone, with no device or font consulted.
std::vector<PageItem> Page::Texts() const {
    std::vector<PageItem> out;
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text) out.push_back(i);
    return out;
}

void PageDocument::PaperMm(int paperCode, double& width, double& height) {
    // Both sizes start as A4, so they hold a value before the lookup by paper name.
    width = 210;
    height = 297;
    PaperSizeMm(PaperNameOfCode(paperCode), width, height);
}

double PageDocument::PageWidth() const {
    double w, h;
    PaperMm(PaperSize, w, h);
    // Orientation 1 swaps the sides. A4's 210 mm gives 11906 twips and its 297 mm gives 16838, so
    // that orientation returns 16838 here.
    return std::round((Orientation == 1 ? h : w) * 1440.0 / 25.4);
}

double PageDocument::PageHeight() const {
    double w, h;
    PaperMm(PaperSize, w, h);
    return std::round((Orientation == 1 ? w : h) * 1440.0 / 25.4);
}

void PageDocument::StartDoc() {
    // Discards pages from an earlier document and starts with one empty page.
    m_pages.assign(1, Page{});
    m_busy = true;
    CurrentX = 0;
    CurrentY = 0;
}

void PageDocument::NewPage() {
    m_pages.push_back(Page{});
    CurrentX = 0;
    CurrentY = 0;
}

void PageDocument::EndDoc() { m_busy = false; }

const Page& PageDocument::PageAt(int number) const {
    // Pages count from 1, and the range check must precede the index conversion, since 0 would
    // otherwise wrap to a huge index.
    if (number < 1 || number > PageCount()) throw KorvelError("page " + numtext::ShortForm(number) + " does not exist");
    return m_pages[static_cast<std::size_t>(number - 1)];
}

Page& PageDocument::Current() {
    // Drawing before StartDoc creates the first page, so back() has an element to return.
    if (m_pages.empty()) m_pages.emplace_back();
    return m_pages.back();
}

void PageDocument::Text(const std::string& text) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.x = CurrentX;
    item.y = CurrentY;
    item.text = text;
    item.face = FontName;
    item.size = FontSize;
    item.angle = TextAngle;
    item.colour = ForeColour;
    Current().items.push_back(std::move(item));
}

void PageDocument::Line(double x1, double y1, double x2, double y2, int width, std::int32_t colour) {
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.width = width;
    item.colour = colour;
    Current().items.push_back(std::move(item));
}

double PageDocument::TextWidth(const std::string& text) const {
    double ems = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the character's length. A single byte counts half an em, a longer
        // sequence a whole one: "ページ3" is 3.5 ems, or 700 twips at 10 points.
        const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        ems += len == 1 ? 0.5 : 1.0;
        i += len;
    }
    return ems * FontSize * 20.0;
}

// A point is 20 twips, so 10 points give 200; the text is ignored, and line breaks in it add no
// height.
double PageDocument::TextHeight(const std::string&) const { return FontSize * 20.0; }

}  // namespace korvel::output

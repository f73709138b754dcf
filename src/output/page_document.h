// A page document: the pages of one print job as records of what was written
// on them, in twips from each page's top left corner. The preview, the
// printer, PDF files and the clipboard all replay the same records, and tests
// read them back.
#pragma once

#include "output/PublicLib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::output {

// The listings' face.
inline constexpr const char* ListingFace = "ＭＳ 明朝";
// Twips per dot of the page: a 1-dot line is 0.26 mm.
inline constexpr double PageTwipsPerPixel = 15;

struct PageItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    double x = 0, y = 0;    // text: its top left corner; line: its start
    double x2 = 0, y2 = 0;  // line: its end
    std::string text;
    std::string face;
    double size = 0;        // points
    int angle = 0;          // tenths of a degree
    int width = 1;          // line width in dots
    std::int32_t colour = 0;  // RGB as the drawing surfaces give it (red in the low byte)
};

struct Page {
    std::vector<PageItem> items;
    // The texts of the page, in the order written.
    std::vector<PageItem> Texts() const;
};

// Duplex printing of the job.
enum class Duplex { None = 1, LongSide = 2, ShortSide = 3 };

class PageDocument : public PrintTarget {
public:
    // Page settings; they take effect for the document started next.
    std::string Device;              // printer name ("" for the default or none)
    int PaperSize = 9;               // paper-size code: 9 A4, 8 A3, 12 B4, 256 A1 (others A4)
    int Orientation = 0;             // 0 portrait, 1 landscape
    Duplex DuplexMode = Duplex::None;
    int ColorMode = 1;               // 1 grayscale, 2 colour
    double MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;  // twips
    std::string JobName = "KORVEL";
    std::string FontName = ListingFace;
    std::string Name = "Printer1";
    static constexpr double TwipsPerPixelX = PageTwipsPerPixel;
    static constexpr double TwipsPerPixelY = PageTwipsPerPixel;

    // The paper's size in mm (portrait) and the page's size in twips (by the
    // orientation): mm × 1440 / 25.4, rounded (A4 11906 × 16838).
    static void PaperMm(int paperCode, double& width, double& height);
    double PageWidth() const;
    double PageHeight() const;

    // Action 3: a new document with one empty page. Action 4: a further page.
    // Action 6: the document is complete.
    void StartDoc();
    void NewPage();
    void EndDoc();
    bool Busy() const { return m_busy; }

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // Page 1 to PageCount.
    const Page& PageAt(int number) const;
    const std::vector<Page>& Pages() const { return m_pages; }

    // Writes on the current page (a text with no document started opens one).
    void Text(const std::string& text) override;
    void Line(double x1, double y1, double x2, double y2, int width = 1, std::int32_t colour = 0);
    // The colour of the texts written next.
    std::int32_t ForeColour = 0;

    // Fixed metrics: a one-byte character is half an em wide, any other a
    // whole em; the height is one em (FontSize × 20 twips).
    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;

protected:
    Page& Current();

private:
    std::vector<Page> m_pages;
    bool m_busy = false;
};

}  // namespace korvel::output

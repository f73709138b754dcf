// The drawing primitives on both kinds of surface and the scratch records.
#include "drawing/primitives.h"

#include <cmath>
#include <optional>

#include "core/printer.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/plain_line.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::drawing {

namespace {

// The scratch file of the drawing being echoed, while it is open.
std::optional<textfile::FileStream>& Scratch()
{
    // Empty while no scratch file is open. The stream lives across calls because opening, writing,
    // closing and abandoning it are separate functions that all reach it here.
    static std::optional<textfile::FileStream> stream;
    return stream;
}

// Holds on a page surface alone; both spec readers then return colour 0 in place of the one they
// parsed.
bool Monochrome(const DrawSurface& s) { return s.OnPage() && core::PrintColorMode == 1; }

std::string Field(double v)
{
    textfile::PlainLine l;
    l.Num(v);
    return l.str();
}

}  // namespace

ModelDrawingData OpenModelDrawing(std::int16_t flags) { return {core::OpenModelView, DisplayInMemory, ViewOpener, flags}; }

// A number past the end of the flags counts as outside the range, so a host whose flags are still
// empty shows no node.
bool InDisplayRange(const ViewFormVars& host, int node)
{
    return node >= 0 && node <= kMaxNodeNumber && static_cast<std::size_t>(node) < host.NodeInDisplayRange.size() &&
           host.NodeInDisplayRange[static_cast<std::size_t>(node)];
}

void WriteScratchRecord(const std::string& utf8Line)
{
    // The page primitives build their coordinates for the echo, so nothing may reach the file
    // while it is off.
    if (!ScratchEcho) return;
    std::optional<textfile::FileStream>& out = Scratch();
    const std::string bytes = textfile::Utf8ToCp932(utf8Line) + "\r\n";
    try {
        // Echo switched on without an open stream ends in the same error 57 as a failed write,
        // since the handler below turns both into it.
        if (!out) throw KorvelError("no scratch file");
        out->Bytes(bytes);
    } catch (const KorvelError&) {
        throw DrawError(57, "描画の一時ファイルに書き込めません");
    }
}

void OpenDxfScratch(const std::filesystem::path& path)
{
    // Drops an earlier stream and turns the echo off first, so a failure further down leaves no
    // half-open state.
    AbandonDxfScratch();
    std::error_code ec;
    // With the error code passed in, a path that does not exist yet raises nothing here and goes
    // on to be created.
    if (std::filesystem::is_symlink(path, ec)) throw DrawError(75, "描画の一時ファイルを開けません");
    try {
        Scratch().emplace(path, textfile::FileStream::Mode::Replace);
    } catch (const KorvelError&) {
        throw DrawError(75, "描画の一時ファイルを開けません");
    }
    // Set last, once the stream exists, because WriteScratchRecord fails when the echo is on
    // without one.
    ScratchEcho = true;
}

void CloseDxfScratch()
{
    // Off before finishing, so that drawing after a failed close does not try to write to a stream
    // that is gone.
    ScratchEcho = false;
    std::optional<textfile::FileStream>& out = Scratch();
    if (!out) return;
    try {
        out->Finish();
    } catch (const KorvelError&) {
        // The stream is let go on failure too; the next close then finds nothing open and returns
        // quietly.
        out.reset();
        throw DrawError(57, "描画の一時ファイルに書き込めません");
    }
    out.reset();
}

void AbandonDxfScratch()
{
    ScratchEcho = false;
    Scratch().reset();
}

// Turns an anchor point into the point where the text starts. The anchor counts 0 to 8 in rows of
// three: the remainder by 3 picks left, middle or right, the quotient top, middle or bottom.
// Anchor 7 with w 100, h 20 and angle 0 gives dx 50 and dy 20, so the start is (x - 50, y - 20);
// at 90 degrees it is (x - 20, y + 50), as y grows downwards and the text runs up.
void AnchorStart(double x, double y, double w, double h, double angle, int anchor, double& outX, double& outY)
{
    double dx = std::fabs(w);
    double dy = std::fabs(h);
    const double a = angle * Pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    switch (anchor % 3) {
    case 0: dx = 0; break;
    case 1: dx /= 2; break;
    default: break;
    }
    switch (anchor / 3) {
    case 0: dy = 0; break;
    case 1: dy /= 2; break;
    default: break;
    }
    const double ox = -dx * c - dy * s;
    const double oy = dx * s - dy * c;
    // The offset was worked out from the absolute sizes; a negative width or height flips it on
    // its own axis.
    outX = w >= 0 ? x + ox : x - ox;
    outY = h >= 0 ? y + oy : y - oy;
}

void DrawText(DrawSurface& s, double x, double y, const std::string& text, double angle, int anchor, Colour colour)
{
    if (s.OnPage()) {
        const double w = s.TextWidth(text);
        const double h = s.TextHeight(text);
        double X = 0, Y = 0;
        AnchorStart(x, y, w, h, angle, anchor, X, Y);
        // The origin goes in after anchoring, so the scratch record below carries the same page
        // coordinates as the drawn text.
        X += s.PageOriginX();
        Y += s.PageOriginY();
        s.Text(X, Y, text, angle, colour);
        if (ScratchEcho)
            WriteScratchRecord("TEXTR, " + s.ScratchLayer() + "_TXT, " + Field(X) + ", " + Field(Y) + ", " + text + ", " +
                               Field(h) + ", " + Field(w) + ", " + Field(angle) + ", " + Field(colour));
    } else {
        if (anchor < 0 || anchor > 8) return;
        double X = 0, Y = 0;
        AnchorStart(x, y, s.TextWidth(text), s.TextHeight(text), angle, anchor, X, Y);
        s.Text(X, Y, text, angle, colour);
    }
}

void SetPenStyle(DrawSurface& s, int style, int width)
{
    if (s.OnPage()) {
        s.SetPenStyle(style);
        // On a page a broken line gets width 0, and only a solid one is widened, from pixels to
        // twips.
        if (s.PenStyle() != 0)
            s.SetPenWidth(0);
        else
            s.SetPenWidth(width * s.TwipsPerPixelX());
    } else {
        s.SetPenStyle(style);
        s.SetPenWidth(width);
    }
}

void DrawLineSeg(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    if (s.OnPage()) {
        x1 += s.PageOriginX(), x2 += s.PageOriginX(), y1 += s.PageOriginY(), y2 += s.PageOriginY();
        s.SetPenColour(colour);
        s.Line(x1, y1, x2, y2, colour);
        if (ScratchEcho)
            WriteScratchRecord("LINE, " + s.ScratchLayer() + ", " + Field(x1) + ", " + Field(y1) + ", " + Field(x2) + ", " +
                               Field(y2) + ", " + Field(colour));
    } else {
        s.Line(x1, y1, x2, y2, colour);
    }
}

void DrawBox(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    if (s.OnPage()) {
        x1 += s.PageOriginX(), x2 += s.PageOriginX(), y1 += s.PageOriginY(), y2 += s.PageOriginY();
        s.SetPenColour(colour);
        // The corners are already shifted by the page origin, so the sides go straight to the
        // surface; DrawLineSeg would add the origin a second time.
        s.Line(x1, y1, x2, y1, colour);
        s.Line(x2, y1, x2, y2, colour);
        s.Line(x2, y2, x1, y2, colour);
        s.Line(x1, y2, x1, y1, colour);
    } else {
        s.Box(x1, y1, x2, y2, colour);
    }
}

void DrawFilledCircle(DrawSurface& s, double x, double y, double r, Colour fill, Colour outline)
{
    if (s.OnPage()) {
        s.SetFillColour(fill);
        s.SetPenColour(outline);
        s.Disc(x + s.PageOriginX(), y + s.PageOriginY(), r, fill, outline);
    } else {
        // Off the page the disc takes the surface's current fill colour and not the argument, so
        // the colour must be set beforehand, as ApplyLineSpec does.
        s.Disc(x, y, r, s.FillColour(), outline);
    }
}

void DrawCircleArc(DrawSurface& s, double x, double y, double r, Colour colour, std::optional<double> start,
                   std::optional<double> end)
{
    if (s.OnPage()) {
        x += s.PageOriginX(), y += s.PageOriginY();
        s.SetPenColour(colour);
        s.Circle(x, y, r, colour, start, end);
        if (ScratchEcho)
            WriteScratchRecord("CIRCLE, " + s.ScratchLayer() + ", " + Field(x) + ", " + Field(y) + ", " + Field(r) + ", " +
                               Field(colour));
    } else {
        s.Circle(x, y, r, colour, start, end);
    }
}

// Reads a colour written as &H with up to eight hex digits, or as a decimal number. "&H1F" gives 1
// * 16 + 15 = 31. Malformed text raises error 13, a value too large error 6.
Colour ColourField(const std::string& field)
{
    const std::string t = zentil::TrimBlanks(field);
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
        // Eight digits fill the 32 bits of v; a ninth would push the first one out unnoticed.
        if (t.size() - 2 > 8) throw DrawError(6, "オーバーフローしました");
        std::uint32_t v = 0;
        for (std::size_t i = 2; i < t.size(); ++i) {
            const char c = t[i];
            int d = 0;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else throw DrawError(13, "型が一致しません");
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        return static_cast<Colour>(v);
    }
    if (!numtext::IsCompleteNumber(t)) throw DrawError(13, "型が一致しません");
    const auto v = numtext::TryRoundInt32(numtext::Val(t));
    if (!v) throw DrawError(6, "オーバーフローしました");
    return *v;
}

// Reads "label, Name(size)style, colour" and sets the surface's font from it. The fields are cut
// off spec as they are read, so a caller that needs the line again passes a copy. "Name(9)3" means
// size 9, bold and italic.
Colour ApplyFontSpec(DrawSurface& s, std::string& spec, Colour colour)
{
    zentil::LeftVar(spec);  // label
    std::string font = zentil::LeftVar(spec);
    // Searching from the end lets the font name contain brackets of its own: the last pair holds
    // the size, and what follows it is the style.
    const std::size_t close = font.rfind(')');
    if (close == std::string::npos) throw DrawError(5, "プロシージャの呼び出し、または引数が不正です");
    const double styleCode = numtext::Val(font.substr(close + 1));
    font.resize(close + 1);
    const std::size_t open = font.rfind('(');
    if (open == std::string::npos) throw DrawError(5, "プロシージャの呼び出し、または引数が不正です");
    const double size = numtext::Val(font.substr(open + 1));
    const std::string name = font.substr(0, open);
    // An empty colour field leaves the caller's colour in force, which is how load values take the
    // colour of their symbols.
    if (!spec.empty() && spec[0] != ',') colour = ColourField(zentil::LeftVar(spec));
    const int style = ToInteger(styleCode);
    s.SetFontName(name);
    s.SetFontSize(ToInteger(size));
    // Bold and italic are cleared before the style bits (1 bold, 2 italic) are tested, or they
    // would carry over from the font set before.
    s.SetFontBold(false);
    if (style & 1) s.SetFontBold(true);
    s.SetFontItalic(false);
    if (style & 2) s.SetFontItalic(true);
    if (Monochrome(s)) colour = 0;
    return colour;
}

// Reads "label, width, line type, colour" and sets pen and fill from it, using up spec on the way.
// A blank spec gives a solid line of width 1 in colour 0; a type not listed below is drawn solid.
Colour ApplyLineSpec(DrawSurface& s, std::string& spec, Colour colour)
{
    int width = 1;
    int style = 0;
    if (zentil::NoSpc(spec).empty()) {
        colour = 0;
    } else {
        zentil::LeftVar(spec);  // label
        width = ToInteger(numtext::Val(zentil::LeftVar(spec)));
        const std::string type = zentil::LeftVar(spec);
        if (type == "鎖線") style = 1;
        else if (type == "点線") style = 2;
        else if (type == "一点鎖線") style = 3;
        else if (type == "二点鎖線") style = 4;
        // Broken lines are one unit wide whatever width the spec gives.
        if (style != 0) width = 1;
        colour = ColourField(zentil::LeftVar(spec));
    }
    if (Monochrome(s)) colour = 0;
    SetPenStyle(s, style, width);
    s.SetPenColour(colour);
    s.SetFillColour(colour);
    return colour;
}

double WorldToDeviceX(const ViewFormVars& form, double x)
{
    if (form.Vvkei == 0) throw DrawError(11, "0 で除算しました");
    // Vvkei is the world length of one device unit: with Vxmin 10 and Vvkei 0.5, x = 20 lands at
    // 20.
    return (x - form.Vxmin) / form.Vvkei;
}

double WorldToDeviceY(const ViewFormVars& form, double y)
{
    if (form.Vvkei == 0) throw DrawError(11, "0 で除算しました");
    // Measured down from Vymax, since device y grows downwards: the top of the window is 0 and
    // larger world values lie higher up.
    return (form.Vymax - y) / form.Vvkei;
}

std::int16_t ToInteger(double value)
{
    // Rounds to 16 bits and raises error 6 outside that range, so a size of 40000 fails instead of
    // wrapping to a negative one.
    const auto v = numtext::TryRoundInt16(value);
    if (!v) throw DrawError(6, "オーバーフローしました");
    return *v;
}

}  // namespace korvel::drawing

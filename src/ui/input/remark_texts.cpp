// The texts of the explanation pages and the drawn member-load page.
#include "ui/input/remark_texts.h"

#include <initializer_list>
#include <string_view>

#include "analysis/results/output_units.h"
#include "core/model.h"
#include "platform/numtext.h"
#include "platform/qt/print_surface.h"
#include "platform/strconv.h"
#include "platform/utility.h"

namespace korvel::ui {

namespace {

// Lines joined by CR LF; with `lineEnd` the last one ends with CR LF too.
std::string Join(std::initializer_list<std::string_view> lines, bool lineEnd)
{
    std::string text;
    bool first = true;
    for (std::string_view line : lines) {
        // The break goes before every line but the first, so an empty string makes a blank line:
        // {"a", ""} with lineEnd gives "a", CR LF, CR LF.
        if (!first) text += "\r\n";
        text += line;
        first = false;
    }
    if (lineEnd) text += "\r\n";
    return text;
}

// Every value other than 1 and 2, not just 3, falls through to the plane grid texts.
bool PlaneFrame(int analysisType) { return analysisType == 1 || analysisType == 2; }

std::string UnitPage()
{
    // The empty second line and the closing CR LF leave one blank line between the title and the
    // factor.
    return Join({"[単位]", ""}, true) + "ＳＩ単位変換係数を省力下場合 : " + numtext::ShortForm(9.80665);
}

std::string NodePage(int analysisType)
{
    // Ends with CR LF so that the part chosen by analysis type starts on its own line.
    const std::string head = Join({"[節点]", "", "節点数 5000以下      最大節点番号 99999以下", "Ｘ／Ｙ座標の単位は　ｍ　です。"}, true);
    if (PlaneFrame(analysisType)) {
        // The codes listed here are the ones ValidateNodeRow accepts for a frame with inclined
        // rollers; a change to either has to be carried over to the other.
        return head + Join({"Ｕ：水平方向　Ｖ：鉛直方向　θ：回転",
                            "境界条件　自　　由   ：０",
                            "　　　　　拘　　束   ：１",
                            "　　　　　バネ支持   ：２",
                            "　　　　　傾斜ﾛｰﾗ支持：４ -- 傾斜ﾛｰﾗ角度を入力する",
                            "",
                            "（入力例）",
                            "    U=1,V=1,θ=1 ---- 固定支持",
                            "    U=1,V=1,θ=0 ---- ピン支持",
                            "    U=1,V=2,θ=1 ---- Ｙ方向のみバネ支持",
                            "    U=4,V=4,θ=0 ---- 傾斜ﾛｰﾗ角度を考慮した支点条件（回転自由）",
                            "    U=4,V=4,θ=1 ---- 傾斜ﾛｰﾗ角度を考慮した支点条件（回転固定）",
                            "    傾斜ﾛｰﾗ支持は、一般平面骨組み解析のときのみ有効です"},
                           false);
    }
    // Code 4 is absent because the row check refuses it for a plane grid. W, θx and θy stand in
    // the order of the node table's columns 4 to 6.
    return head + Join({"Ｗ：Ｚ軸方向　θx：Ｘ軸回り　θy：Ｙ軸回り",
                        "境界条件　自　　由：０",
                        "　　　　　拘　　束：１",
                        "　　　　　バネ支持：２",
                        "",
                        "（入力例）",
                        "    W=1,θx=1,θy=1 ---- 固定支持",
                        "    W=1,θx=1,θy=0 ---- Ｙ軸回りの回転有り",
                        "    W=2,θx=1,θy=1 ---- Ｚ軸方向のみバネ支持"},
                       true);
}

std::string ElementPage()
{
    return Join({"[要素]", "", "要素数 5000以下      最大要素番号 99999以下", "Ｉ端，Ｊ端：節点番号",
                 "Ｉ端節点条件　剛：０　ピン：１", "Ｊ端節点条件　剛：０　ピン：１", "断面番号　　：99999以下",
                 "剛域タイプ　：99999以下（無しの時は、０）"},
                true);
}

std::string SectionPage(int inputUnits)
{
    // The table is lined up with full-width and half-width blanks inside the strings, so a changed
    // entry has to keep its width. The part after it depends on the units, this one does not.
    const std::string head =
        Join({"[断面]",
              "",
              "断面数 999以下       最大断面番号 99999以下",
              " TYPE            P1        P2        P3        P4",
              " 0  直  接　　　Ａ(cm2)　 Ｉ(cm4)   ――――　 Ａｓ(cm2)",
              " 1  ＢｘＤ　　　Ｂ(cm)    Ｄ(cm)    形状係数   Ａｓ(cm2)",
              " 2  Ｈ形鋼(強軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)",
              " 3  □形鋼(強軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)",
              " 4  ○形鋼　　　Ｄ(mm)    ｔ(mm)    ――――    ――――",
              " 5  Ｈ形鋼(弱軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)",
              " 6  □形鋼(弱軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)",
              " 7  木材(強軸)　Ｂ(mm)    Ｄ(mm)    形状係数   Ａｓ(mm2)",
              " 8  木材(弱軸)　Ｂ(mm)    Ｄ(mm)    形状係数   Ａｓ(mm2)",
              " 9  溝形鋼(強軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)",
              "10  溝形鋼(弱軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)",
              "11  山形鋼(強軸)Ａ(mm)    Ｂ(mm)    ｔ(mm)   　ｒ１(mm)",
              "12  山形鋼(弱軸)Ａ(mm)    Ｂ(mm)    ｔ(mm)   　ｒ１(mm)",
              "",
              "※ □形鋼の断面性能は、フレーム解析時には、P4を考慮していません、断面算定時には考慮します",
              "",
              "",
              "φ：剛性増大率（TYPE=1～10で有効、TYPE=0は、1.00 固定）"},
             true);
    if (inputUnits == 0) {
        return head + Join({"Ｅ：ヤング係数(t/cm2) Ｇ：せん断弾性係数(t/cm2)《Ｇ=0でせん断変形を無視》",
                            "",
                            "（参考例）",
                            "　　コンクリート(Fc200) Ｅ＝ 210(t/cm2)  Ｇ＝ 90(t/cm2)",
                            "　　鋼材　　　　　      Ｅ＝2100(t/cm2)  Ｇ＝810(t/cm2)"},
                           false);
    }
    // Any unit value other than 0 gets the N/mm2 text.
    return head + Join({"Ｅ：ヤング係数(N/mm2) Ｇ：せん断弾性係数(N/mm2)《Ｇ=0でせん断変形を無視》",
                        "",
                        "（参考例）",
                        "　　コンクリート(Fc36) Ｅ＝ 25950(N/mm2)  Ｇ＝11540(N/mm2)",
                        "　　鋼材　　　　　     Ｅ＝205000(N/mm2)  Ｇ＝79000(N/mm2)",
                        "　　あかまつ（Ⅲ類）   Ｅ＝  8000(N/mm2)  Ｇ＝  533(N/mm2)"},
                       false);
}

std::string NodalLoadPage(int analysisType)
{
    const std::string head = Join({"[節点荷重]", "", "荷重の符号に関して"}, true);
    if (PlaneFrame(analysisType)) {
        // Names the same three components, in the same order, as the header PlodFormatString
        // builds for a frame; the text below does so for the grid.
        return head + Join({"　F-X : Ｘ方向荷重（右向きを＋）", "　F-Y : Ｙ方向荷重（上向きを＋）",
                            "　M-Z : ﾓｰﾒﾝﾄ荷重（反時計回りを＋）"},
                           false);
    }
    return head + Join({"　F-Z : Ｚ方向荷重（上向きを＋）", "　M-X : Ｘ軸ﾓｰﾒﾝﾄ荷重（反時計回りを＋）",
                        "　M-Y : Ｙ軸ﾓｰﾒﾝﾄ荷重（反時計回りを＋）"},
                       false);
}

}  // namespace

// Compares the form name exactly, including case. The analysis type matters to the node,
// nodal-load and spring pages, the input units to the section page alone. The member-load page
// contains figures and is made by WriteMemberLoadRemark instead.
std::optional<RemarkPage> PlainRemarkPage(const std::string& formName, int analysisType, int inputUnits)
{
    if (formName == "InpUNIT") return RemarkPage{"入力説明 -単位-", UnitPage()};
    if (formName == "InpNODE") return RemarkPage{"入力説明 -節点-", NodePage(analysisType)};
    if (formName == "InpELEM") return RemarkPage{"入力説明 -要素-", ElementPage()};
    if (formName == "InpSECT") return RemarkPage{"入力説明 -断面-", SectionPage(inputUnits)};
    if (formName == "InpPLOD") return RemarkPage{"入力説明 -節点荷重-", NodalLoadPage(analysisType)};
    if (formName == "InpCLOD") {
        return RemarkPage{"入力説明 -ＣＭＱ荷重-",
                          Join({"[ＣＭＱ荷重]", "", "ＣＭＱ荷重の符号に関して",
                                "　C   : 反時計回りを＋（両端固定の値、但し 両端ピンの場合は,0 とします）",
                                "　Mo  : 下端引張を　＋（両端ピンの値）", "　Qo  : 上向きを　　＋（両端ピンの値）",
                                "　MG  : 絶対座標系 = 1　 ,  部材座標系 = 0"},
                               false)};
    }
    if (formName == "InpTLOD") {
        return RemarkPage{"入力説明 -温度荷重-",
                          Join({"[温度荷重]", "", " Y1 : Ｙ軸上の正方向の点（部材座標系で入力）", " T1 : 点Y1の温度（度）",
                                " T2 : Y1と対称な位置の点の温度（度）", " α : 線膨張率（参考値=0.000012）　",
                                " To : 標準温度（参考値=20）", " J  : 軸力の考慮　する=0 , しない=1"},
                               false)};
    }
    if (formName == "InpRIGD") {
        return RemarkPage{"入力説明 -剛域-",
                          Join({"[剛域]", "", " λi,λj : 剛域長比", "         （ 0≦λi,λj＜1 かつ λi+λj＜1 ）"}, false)};
    }
    if (formName == "InpSPRG") {
        // A grid's springs hold W, θx and θy, as its node codes do.
        if (!PlaneFrame(analysisType)) {
            return RemarkPage{"入力説明 -支点ばね-", Join({"[支点ばね]", "", " K-z  : Ｚ軸方向のバネ定数",
                                                           " K-θx: Ｘ軸回りのバネ定数", " K-θy: Ｙ軸回りのバネ定数"},
                                                          true)};
        }
        return RemarkPage{"入力説明 -支点ばね-", Join({"[支点ばね]", "", " K-x : Ｘ方向のバネ定数",
                                                       " K-y : Ｙ方向のバネ定数", " K-θ: 回転のバネ定数"},
                                                      true)};
    }
    if (formName == "InpSPEC") {
        return RemarkPage{"入力説明 -強制変位-", Join({"[強制変位]", "", " S-X : Ｘ方向の強制変位",
                                                       " S-Y : Ｙ方向の強制変位", " S-θ: 回転の強制変位"},
                                                      true)};
    }
    if (formName == "InpDISP") {
        return RemarkPage{"入力説明 -同一変形-", Join({"同一変形条件", "", " 同一変形する節点番号を入力します"}, false)};
    }
    if (formName == "InpALFA") {
        return RemarkPage{"入力説明 -フレーム倍率-",
                          Join({"フレーム倍率", "", " フレーム倍率範囲を、Ｘ座標で入力します"}, false)};
    }
    // An unknown form name gives no page at all, which the caller can tell from a page with an
    // empty text.
    return std::nullopt;
}

// --- The member-load page ---------------------------------------------------------

namespace {

// Lets the figures be laid out in millimetres and converts to twips at each call to the surface.
// It holds a reference, so the surface must outlive the pen.
class MmPen {
public:
    explicit MmPen(platform::PrintSurface& surface) : m_surface(surface) {}

    // The four coordinates are converted, but the width is handed to the surface as it is.
    void DrawLineMm(double x1, double y1, double x2, double y2, int width = 0)
    {
        m_surface.Line(MmToTwips(x1), MmToTwips(y1), MmToTwips(x2), MmToTwips(y2), width);
    }

    // Draws the four sides as a closed path, so the two corners may be given in any order;
    // DrawFigure passes the lower edge first.
    void DrawBoxMm(double x1, double y1, double x2, double y2, int width = 0)
    {
        DrawLineMm(x1, y1, x2, y1, width);
        DrawLineMm(x2, y1, x2, y2, width);
        DrawLineMm(x2, y2, x1, y2, width);
        DrawLineMm(x1, y2, x1, y1, width);
    }

    void PrintCentredMm(double xLeft, double xRight, double yTop, double yBottom, const std::string& text)
    {
        const double left = MmToTwips(xLeft);
        const double right = MmToTwips(xRight);
        const double top = MmToTwips(yTop);
        const double bottom = MmToTwips(yBottom);
        // The cursor is set before Print because the text starts there. From 10 to 24 mm the
        // middle is 17 mm, and the text begins half its width to the left of it; a text wider than
        // the band sticks out equally on both sides.
        m_surface.CurrentX = (left + right) / 2 - m_surface.TextWidth(text) / 2;
        m_surface.CurrentY = (top + bottom) / 2 - m_surface.TextHeight(text) / 2;
        m_surface.Print(text);
    }

private:
    platform::PrintSurface& m_surface;
};

// A row of n triangles between y + 1.5 (top) and y + 3.5 (member line).
void DrawTriangles(MmPen& pen, double x, double y, int n)
{
    // Each triangle takes two steps, so n triangles fill the 13 mm between x + 0.5 and x + 13.5.
    // For n = 2 the step is 3.25 mm. n must be at least 1, as it is a divisor.
    const double step = 13.0 / (2 * n);
    // Points count from 1: p(1) is x + 0.5 and p(2n + 1) is x + 13.5.
    auto p = [&](int k) { return x + 0.5 + (k - 1) * step; };
    for (int j = 1; j <= 2 * n; ++j) {
        // An odd step rises from the member line to a peak, an even one falls back from it. The
        // peaks are therefore the points with even numbers, and each gets a 0.5 mm tick upwards.
        if (j % 2 == 1) {
            pen.DrawLineMm(p(j), y + 3.5, p(j + 1), y + 1.5);
        } else {
            pen.DrawLineMm(p(j), y + 1.5, p(j + 1), y + 3.5);
            pen.DrawLineMm(p(j), y + 1.5, p(j), y + 1);
        }
    }
    // Joins the tops of the ticks from the first peak to the last; for n = 2 that is x + 3.75 to x
    // + 10.25.
    pen.DrawLineMm(p(2), y + 1, p(2 * n), y + 1);
}

// `cell` is the position in the cells table of WriteMemberLoadRemark, not the load type: cell 2 is
// the figure of type 10. The shapes stand on the member line at y + 3.5, which the caller draws.
void DrawFigure(MmPen& pen, int cell, double x, double y)
{
    switch (cell) {
    case 0:  // load over the whole member
        pen.DrawBoxMm(x + 0.5, y + 3.5, x + 13.5, y + 1.5);
        break;
    case 1:  // point loads
        // Gives four lines, at 2.8, 5.6, 8.4 and 11.2 mm. The fifth would fall on the member's end
        // at 14 mm, and the limit of 13.9 keeps it out.
        for (int i = 1; i * 14.0 / 5 <= 13.9; ++i) pen.DrawLineMm(x + i * 14.0 / 5, y + 1.5, x + i * 14.0 / 5, y + 3.5);
        break;
    case 2:  // trapezoid
        pen.DrawLineMm(x + 0.5, y + 3.5, x + 3, y + 1.5);
        pen.DrawLineMm(x + 3, y + 1.5, x + 11, y + 1.5);
        pen.DrawLineMm(x + 11, y + 1.5, x + 13.5, y + 3.5);
        break;
    case 3:
    case 4:
    case 5:  // rows of 2, 3 and 4 triangles
        // Cells 3, 4 and 5 become 2, 3 and 4 triangles.
        DrawTriangles(pen, x, y, cell - 1);
        break;
    case 6:  // the middle part
        pen.DrawBoxMm(x + 3, y + 3.5, x + 11, y + 1.5);
        break;
    case 7:  // both ends
        pen.DrawBoxMm(x + 0.5, y + 3.5, x + 3, y + 1.5);
        pen.DrawBoxMm(x + 13.5, y + 3.5, x + 10.5, y + 1.5);
        break;
    case 8:  // highest at the right end
        pen.DrawLineMm(x + 0.5, y + 3.5, x + 13.5, y + 1.5);
        pen.DrawLineMm(x + 13.5, y + 1.5, x + 13.5, y + 3.5);
        break;
    case 9:  // highest at the left end
        pen.DrawLineMm(x + 0.5, y + 1.5, x + 13.5, y + 3.5);
        pen.DrawLineMm(x + 0.5, y + 1.5, x + 0.5, y + 3.5);
        break;
    case 10:  // highest at mid-member
        pen.DrawLineMm(x + 0.5, y + 3.5, x + 7, y + 1.5);
        pen.DrawLineMm(x + 7, y + 1.5, x + 13.5, y + 3.5);
        break;
    default:
        break;
    }
}

}  // namespace

// Prints the introduction, draws eleven figures in two rows with label and unit, then prints the
// closing lines, all directly on the surface. The vertical layout hangs on the cursor position
// after the first print, so that order has to stay. The returned page carries the caption and a
// text, not the figures.
RemarkPage WriteMemberLoadRemark(platform::PrintSurface& surface)
{
    // A reference to the program-wide model, not a copy, so the change to SmallForceUnit below is
    // visible outside this function until it is undone.
    core::AnalysisModelRec& model = core::CurrentModel;
    const std::int16_t savedSmallUnit = model.SmallForceUnit;
    model.SmallForceUnit = 0;
    // The destructor puts the old unit back on every way out, including an exception thrown while
    // printing. The object needs its name: an unnamed temporary would restore the value at the end
    // of its own statement, before the unit labels are made.
    struct Restore {
        core::AnalysisModelRec& model;
        std::int16_t value;
        ~Restore() { model.SmallForceUnit = value; }
    } restore{model, savedSmallUnit};

    RemarkPage page;
    page.caption = "入力説明 -要素荷重-";
    surface.Print(Join({"[要素荷重]", "", "  P : 荷重の＋－は、指定する座標系に合わせる", "TYPE:"}, false));

    // The figures start where the introduction left the cursor, so a longer introduction moves
    // them down.
    const double y0 = TwipsToMm(surface.CurrentY);
    // One text height in millimetres, used to size the bands for the labels and units.
    const double t = TwipsToMm(surface.TextHeight("A"));
    MmPen pen(surface);

    struct Cell {
        std::string label;
        const char* unit;
    };
    // The order must match the cases of DrawFigure, since the loop uses one index for both.
    // Together the labels cover types 0 to 18, with 1 to 9 sharing the point-load figure.
    const Cell cells[11] = {
        {"０", "(t/m)"},
        {"１～９", "(t)"},
        {"１０", "(t/m2)"},
        {StrConvText("11", kStrConvWide), "(t/m2)"},
        {StrConvText("12", kStrConvWide), "(t/m2)"},
        {StrConvText("13", kStrConvWide), "(t/m2)"},
        {"１４", "(t/m)"},
        {"１５", "(t/m)"},
        {"１６", "(t/m2)"},
        {"１７", "(t/m2)"},
        {"１８", "(t/m2)"},
    };
    double x = 10;
    double y = y0;
    for (int i = 0; i < 11; ++i) {
        // The first row holds cells 0 to 4 and the second the remaining six. The second starts
        // again at x = 10, 12 mm below the first, and its last cell runs from 87.5 to 101.5 mm.
        if (i == 5) {
            x = 10;
            y = y0 + 5;
            y += 7;
        }
        pen.DrawLineMm(x, y + 3.5, x + 14, y + 3.5);
        DrawFigure(pen, i, x, y);
        // The label takes a band one text height tall that ends at y, clear of the figure, whose
        // highest line is at y + 1.
        pen.PrintCentredMm(x, x + 14, y - t, y, cells[i].label);
        // The table gives the units in tonnes; the conversion follows the model's input units,
        // with the small force unit held at 0 by the assignment above.
        const std::string unit = analysis::ToOutputUnitLabel(cells[i].unit, model.InputUnits, model.SmallForceUnit);
        // A band two text heights tall starting at y + 3 puts the middle of the text at y + 3 + t,
        // below the member line.
        pen.PrintCentredMm(x, x + 14, y + 3, y + 3 + 2 * t, unit);
        if (i == 0) {
            const std::string heading = "P単位:";
            // The band is exactly as wide as the heading, so centring places it at the left edge;
            // its height equals that of the first row's units.
            pen.PrintCentredMm(0, TwipsToMm(surface.TextWidth(heading)), y0 + 3, y0 + 3 + 2 * t, heading);
        }
        // A cell is 14 mm wide, which leaves a gap of 1.5 mm.
        x += 15.5;
    }

    // The centred prints have moved the cursor, so both coordinates are set again. Here y is that
    // of the second row, y0 + 12, and the closing text starts at y0 + 20.
    surface.CurrentX = 0;
    surface.CurrentY = MmToTwips(y + 8);
    surface.Print(Join({" LY : 荷重タイプにより異なります。（マニュアル参照）", " K  : 荷重の倍率",
                        " MG : 部材座標系 = 0   , 絶対座標系（鉛直 = 1　,水平 = 2）"},
                       false));

    // The text comes to twelve lines, this one and eleven from the loop, each ending with CR LF.
    page.text = " LY : 荷重タイプにより異なります。（マニュアル参照）xxxxxxxxxxxx\r\n";
    for (int i = 0; i < 11; ++i) page.text += "xxxx\r\n";
    return page;
}

}  // namespace korvel::ui

// The rows of the model, result and design display-option dialogs.
#include "drawing/display_rows.h"

#include <vector>

#include "drawing/display_lines.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::drawing {

namespace {

// Fills the controls of the model, result and design dialogs from the lines in DisplayInMemory and
// builds those lines again from the controls. The Show functions take each line apart from left to
// right, with defaults for what cannot be read. The Store functions check typed numbers first,
// build the new lines in a local copy and pass them to StoreCheckedLines. The field order in the
// Show helpers, in the Join calls and in the shape tables has to agree, and so do the control
// indexes in each Show and Store pair.
std::string Join(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    return line;
}

// ListEntry turns a position outside the list into the first entry, so -1 is stored as "1dot"
// here, and as "実線" or "ON" by the two functions below.
std::string Pen(int position) { return ListEntry(kPenWidthList, position); }
std::string Dash(int position) { return ListEntry(kLineTypeList, position); }
std::string OnOff(int position) { return ListEntry(kOnOffList, position); }
std::string Flag(bool checked) { return checked ? "1" : "0"; }

// The code points of a UTF-8 text, each as its own text.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, tested from the largest value down. A stray continuation
        // byte (0x80 to 0xBF) passes all three tests and counts as one character.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // A character cut off at the end of the text takes the bytes that are left, so substr and
        // the step below stay within the text.
        if (i + n > text.size()) n = text.size() - i;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// A text line "name,font,colour,ON/OFF" shown as font, swatch and list.
void ShowTextLine(const std::string& line, std::string& font, Colour* colour, int& onOff)
{
    LineFields f(line);
    f.Next();
    font = f.Next();
    // The colour field is read even when there is no swatch; otherwise Rest would begin with it
    // and the ON/OFF text would not match.
    if (colour) *colour = SwatchColour(f.Next());
    else f.Next();
    // Rest takes everything that is left, so "OFF,1" matches no entry and shows as position 0, ON.
    onOff = FindListIndex(f.Rest(), kOnOffList);
}

// A flagged text line "name,font,,ON/OFF,flag".
void ShowFlaggedLine(const std::string& line, std::string& font, int& onOff, bool& flag, std::string* name = nullptr)
{
    LineFields f(line);
    const std::string itemName = f.Next();
    if (name) *name = itemName;
    font = f.Next();
    f.Next();
    // Next and not Rest, because the flag still follows. On a line that ends here, Rest gives an
    // empty text below and the box is cleared.
    onOff = FindListIndex(f.Next(), kOnOffList);
    flag = FlagChecked(f.Rest());
}

// The nodes' line "name,pen,,colour,ON/OFF".
void ShowNodeLine(const std::string& line, int& pen, Colour& colour, int& onOff)
{
    LineFields f(line);
    f.Next();
    pen = FindListIndex(f.Next(), kPenWidthList);
    // Passes over the line-type field, which the Store functions leave empty for nodes but keep in
    // place so that the colour stays the fourth field.
    f.Next();
    colour = SwatchColour(f.Next());
    onOff = FindListIndex(f.Rest(), kOnOffList);
}

// A line-style line "name,pen,dash,colour,ON/OFF"; onOff null where the row
// has no list for it.
void ShowStyleLine(const std::string& line, int& pen, int& dash, Colour& colour, int* onOff)
{
    LineFields f(line);
    f.Next();
    pen = FindListIndex(f.Next(), kPenWidthList);
    dash = FindListIndex(f.Next(), kLineTypeList);
    colour = SwatchColour(f.Next());
    // With a null onOff the last field stays unread; StoreResultDisplayLines writes a fixed "ON"
    // for those rows.
    if (onOff) *onOff = FindListIndex(f.Rest(), kOnOffList);
}

// Stores the lines built for lines first..last of a table, all of them or
// none: a line its file's reader would refuse raises KorvelError.
template <std::size_t N>
void StoreCheckedLines(std::array<std::string, N>& table, const std::array<std::string, N>& built,
                       const std::array<LineShape, N>& shapes, const std::vector<std::size_t>& lines)
{
    // The check needs a loop of its own: checking and copying in one pass would leave earlier
    // lines changed when a later one is refused.
    for (const std::size_t i : lines) {
        if (!IsReadableDisplayLine(built[i], shapes[i])) {
            throw KorvelError("表示属性に保存できない値があります: " + built[i]);
        }
    }
    for (const std::size_t i : lines) table[i] = built[i];
}

std::string RightInTen(const std::string& text)
{
    // Ten blanks in front guarantee at least ten characters, so chars.size() - 10 below cannot
    // wrap. "3" comes out as nine blanks and 3, while a longer text keeps only its last ten
    // characters. Counting characters and not bytes keeps multi-byte ones whole.
    const std::vector<std::string> chars = Characters(std::string(10, ' ') + text);
    std::string out;
    for (std::size_t i = chars.size() - 10; i < chars.size(); ++i) out += chars[i];
    return out;
}

}  // namespace

// --- The model dialog --------------------------------------------------------------------------

ModelOptionControls ShowModelDisplayLines(bool loadLayout)
{
    const auto& L = DisplayInMemory.Model;
    ModelOptionControls c;
    ShowTextLine(L[1], c.Label2[0], &c.Picture1, c.ComboONOFF[0]);
    ShowFlaggedLine(L[2], c.Label2[1], c.ComboONOFF[1], c.CheckMaru);
    ShowNodeLine(L[3], c.ComboDOT[0], c.Picture2[0], c.ComboONOFF[2]);
    ShowStyleLine(L[4], c.ComboDOT[1], c.ComboSEN0, c.Picture2[1], &c.ComboONOFF[3]);
    ShowFlaggedLine(L[8], c.Label2[2], c.ComboONOFF[4], c.CheckDanmenNo, &c.Label5_2);
    // Without loadLayout the load rows keep the default values of ModelOptionControls.
    if (loadLayout) {
        for (int k = 2; k <= 3; ++k) {
            LineFields f(L[static_cast<std::size_t>(k + 3)]);
            c.Label1[static_cast<std::size_t>(k)] = f.Next();
            f.Next();
            f.Next();
            c.Picture2[static_cast<std::size_t>(k)] = SwatchColour(f.Next());
        }
        LineFields f(L[7]);
        c.Label5_3 = f.Next();
        c.Label2[3] = f.Next();
        f.Next();
        c.ComboONOFF[5] = FindListIndex(f.Rest(), kOnOffList);
    }
    return c;
}

void StoreModelDisplayLines(const ModelOptionControls& c, bool loadLayout)
{
    // A copy, not a reference: DisplayInMemory stays as it is until StoreCheckedLines has accepted
    // the lines.
    auto L = DisplayInMemory.Model;
    L[1] = Join({"節点番号", c.Label2[0], ColorText(c.Picture1), OnOff(c.ComboONOFF[0])});
    // The empty text holds the place of the colour. Without it ON/OFF and the flag would each move
    // one field to the left, and ShowFlaggedLine would misread them.
    L[2] = Join({"要素番号", c.Label2[1], "", OnOff(c.ComboONOFF[1]), Flag(c.CheckMaru)});
    L[3] = Join({"節点", Pen(c.ComboDOT[0]), "", ColorText(c.Picture2[0]), OnOff(c.ComboONOFF[2])});
    L[4] = Join({"要素", Pen(c.ComboDOT[1]), Dash(c.ComboSEN0), ColorText(c.Picture2[1]), OnOff(c.ComboONOFF[3])});
    L[8] = Join({"断面番号", c.Label2[2], "", OnOff(c.ComboONOFF[4]), Flag(c.CheckDanmenNo)});
    std::vector<std::size_t> rebuilt{1, 2, 3, 4, 8};
    if (loadLayout) {
        L[5] = Join({c.Label1[2], "1dot", "実線", ColorText(c.Picture2[2]), "ON"});
        L[6] = Join({c.Label1[3], "1dot", "実線", ColorText(c.Picture2[3]), "ON"});
        L[7] = Join({"節点荷重", c.Label2[3], "", OnOff(c.ComboONOFF[5])});
        rebuilt.insert(rebuilt.end(), {5, 6, 7});
    }
    StoreCheckedLines(DisplayInMemory.Model, L, kModelLineShapes, rebuilt);
}

// --- The result dialog -------------------------------------------------------------------------

ResultOptionControls ShowResultDisplayLines()
{
    const auto& L = DisplayInMemory.Result;
    ResultOptionControls c;
    ShowTextLine(L[1], c.Label2[0], &c.PictureColor[0], c.ComboONOFF[0]);
    ShowFlaggedLine(L[2], c.Label2[1], c.ComboONOFF[1], c.CheckMaru);
    ShowNodeLine(L[3], c.ComboDOT[0], c.PictureColor[1], c.ComboONOFF[2]);
    ShowStyleLine(L[4], c.ComboDOT[1], c.ComboSEN[1], c.PictureColor[2], &c.ComboONOFF[3]);
    ShowStyleLine(L[5], c.ComboDOT[2], c.ComboSEN[2], c.PictureColor[3], nullptr);
    ShowTextLine(L[6], c.Label2[2], &c.PictureColor[4], c.ComboONOFF[6]);
    ShowStyleLine(L[7], c.ComboDOT[3], c.ComboSEN[3], c.PictureColor[5], nullptr);
    ShowTextLine(L[8], c.Label2[3], &c.PictureColor[6], c.ComboONOFF[4]);
    ShowStyleLine(L[9], c.ComboDOT[4], c.ComboSEN[4], c.PictureColor[7], nullptr);
    ShowTextLine(L[10], c.Label2[4], &c.PictureColor[8], c.ComboONOFF[5]);
    ShowFlaggedLine(L[11], c.Label2[5], c.ComboONOFF[7], c.CheckDanmenNo);
    // The index of a Text1 entry decides how it is checked and stored: 0 to 2 are the
    // displacement, shear and moment sizes, 3 to 5 the axial, shear and moment decimals, and 6 the
    // axial size.
    c.Text1[0] = numtext::ShortFormSingle(DispDiagramMaxMm);
    c.Text1[1] = numtext::ShortFormSingle(ShearDiagramMaxMm);
    c.Text1[2] = numtext::ShortFormSingle(MomentDiagramMaxMm);
    c.Text1[3] = RightInTen(numtext::ShortForm(AxialDecimals));
    c.Text1[4] = RightInTen(numtext::ShortForm(ShearDecimals));
    c.Text1[5] = RightInTen(numtext::ShortForm(MomentDecimals));
    c.Text1[6] = numtext::ShortFormSingle(AxialDiagramMaxMm);
    c.Check1 = ScaleOverAllLoadCases;
    c.PictureColor[9] = TensionColor;
    c.PictureColor[10] = CompressionColor;
    return c;
}

void StoreResultDisplayLines(const ResultOptionControls& c)
{
    // Every field is read before anything changes.
    std::array<double, 7> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string refusal = ResultFieldRefusal(static_cast<int>(i), c.Text1[i]);
        if (!refusal.empty()) throw KorvelError(refusal);
        // The dereference relies on the refusal test above: an empty refusal means that the text
        // holds a complete number.
        v[i] = *CompleteNumberValue(c.Text1[i]);
    }
    std::array<int, 3> decimals{};
    // Decimals start at index 3, so v[3] is axial, v[4] shear and v[5] moment. Rounding before
    // anything is stored means that a failure here changes nothing.
    for (std::size_t i = 0; i < 3; ++i) decimals[i] = numtext::RoundInt16(v[i + 3]);

    auto L = DisplayInMemory.Result;
    const auto& P = c.PictureColor;
    L[1] = Join({"節点番号", c.Label2[0], ColorText(P[0]), OnOff(c.ComboONOFF[0])});
    L[2] = Join({"要素番号", c.Label2[1], "", OnOff(c.ComboONOFF[1]), Flag(c.CheckMaru)});
    L[3] = Join({"節点", Pen(c.ComboDOT[0]), "", ColorText(P[1]), OnOff(c.ComboONOFF[2])});
    L[4] = Join({"要素", Pen(c.ComboDOT[1]), Dash(c.ComboSEN[1]), ColorText(P[2]), OnOff(c.ComboONOFF[3])});
    L[5] = Join({"変位", Pen(c.ComboDOT[2]), Dash(c.ComboSEN[2]), ColorText(P[3]), "ON"});
    L[6] = Join({"軸力", c.Label2[2], ColorText(P[4]), OnOff(c.ComboONOFF[6])});
    L[7] = Join({"せん断力", Pen(c.ComboDOT[3]), Dash(c.ComboSEN[3]), ColorText(P[5]), "ON"});
    L[8] = Join({"せん断力量", c.Label2[3], ColorText(P[6]), OnOff(c.ComboONOFF[4])});
    L[9] = Join({"ﾓｰﾒﾝﾄ", Pen(c.ComboDOT[4]), Dash(c.ComboSEN[4]), ColorText(P[7]), "ON"});
    L[10] = Join({"ﾓｰﾒﾝﾄ量", c.Label2[4], ColorText(P[8]), OnOff(c.ComboONOFF[5])});
    L[11] = Join({"断面番号", c.Label2[5], "", OnOff(c.ComboONOFF[7]), Flag(c.CheckDanmenNo)});
    // This call can still raise KorvelError, so it comes before the settings below. What follows
    // are plain assignments, so the lines and the settings change together or not at all.
    StoreCheckedLines(DisplayInMemory.Result, L, kResultLineShapes, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    DispDiagramMaxMm = static_cast<float>(v[0]);
    ShearDiagramMaxMm = static_cast<float>(v[1]);
    MomentDiagramMaxMm = static_cast<float>(v[2]);
    AxialDecimals = decimals[0];
    ShearDecimals = decimals[1];
    MomentDecimals = decimals[2];
    AxialDiagramMaxMm = static_cast<float>(v[6]);
    ScaleOverAllLoadCases = c.Check1;
    TensionColor = P[9];
    CompressionColor = P[10];
}

std::string ResultFieldRefusal(int index, const std::string& text)
{
    static const char* const names[] = {"変位最大値",         "せん断力最大値",         "モーメント最大値",
                                        "軸力結果の表示桁数", "せん断力結果の表示桁数", "モーメント結果の表示桁数",
                                        "軸力最大値"};
    // Keeps the index within names. A bad index is reported as a refusal text, not thrown.
    if (index < 0 || index > 6) return "表示倍率・桁数の入力が正しくありません。";
    const bool decimals = index >= 3 && index <= 5;
    const auto v = CompleteNumberValue(zentil::TrimBlanks(text));
    // An empty result means accepted. A text without a complete number gets the same message as a
    // number out of range.
    if (v && (decimals ? IsDiagramDecimals(*v) : IsDiagramSizeMm(*v))) return {};
    return std::string(names[index]) + "の入力が正しくありません。\n" +
           (decimals ? "0 から 15 までの数値を入力してください。"
                     : "0 より大きく 1189 以下の数値（ｍｍ）を入力してください。");
}

std::string LeftResultFieldRefusal(int index, const std::string& text)
{
    // ResultFieldText keeps only the last ten characters, so "12345678901" would turn into
    // 2345678901, another number. Longer texts are therefore refused; "x" is no number and so
    // fetches the usual message for this field. The length is counted in characters, as RightInTen
    // does.
    if (Characters(zentil::TrimBlanks(text)).size() > 10) return ResultFieldRefusal(index, "x");
    return ResultFieldRefusal(index, text);
}

std::string ResultFieldText(const std::string& text) { return RightInTen(zentil::TrimBlanks(text)); }

// --- The design dialog -------------------------------------------------------------------------

std::string BandLimitRefusal(const std::string& text)
{
    // A blank text has no number and is refused, so StoreDesignDisplayLines skips blank upper
    // limits before it calls this.
    const auto v = CompleteNumberValue(zentil::TrimBlanks(text));
    if (v && IsBandLimit(*v)) return {};
    return "断面算定比の境界値の入力が正しくありません。\n0 から 999.99 までの数値を入力してください。";
}

// FieldNumber raises KorvelError for a number beyond the range of a double; a text that
// BandLimitRefusal accepts does not get that far.
std::string BandLimitText(const std::string& text) { return FormatNumberText(FieldNumber(text), "  0.00"); }

DesignOptionControls ShowDesignDisplayLines()
{
    const auto& L = DisplayInMemory.Design;
    DesignOptionControls c;
    ShowTextLine(L[1], c.Label2[0], &c.Picture1, c.ComboONOFF[0]);
    ShowFlaggedLine(L[2], c.Label2[1], c.ComboONOFF[1], c.CheckMaru);
    ShowFlaggedLine(L[11], c.Label2[2], c.ComboONOFF[3], c.CheckDanmenNo);
    ShowNodeLine(L[3], c.ComboDOT[0], c.Picture2[0], c.ComboONOFF[2]);
    // r counts bands from 1. Text1, Text2 and ComboSEN use r - 1, but ComboDOT and Picture2 use r,
    // because their entry 0 belongs to the nodes' line.
    for (std::size_t r = 1; r <= kRatioBandCount; ++r) {
        LineFields f(L[kFirstRatioBandLine + r - 1]);
        c.Text1[r - 1] = FormatNumberText(FieldNumberOrZero(f.Next()), "  0.00");
        const std::string upper = f.Next();
        // Next has already removed blanks, so an upper limit stored as " " counts as empty and
        // Text2 keeps its default. Formatting it would show a limit of zero.
        if (!upper.empty()) c.Text2[r - 1] = FormatNumberText(FieldNumberOrZero(upper), "  0.00");
        c.ComboDOT[r] = FindListIndex(f.Next(), kPenWidthList);
        c.ComboSEN[r - 1] = FindListIndex(f.Next(), kLineTypeList);
        c.Picture2[r] = SwatchColour(f.Next());
    }
    return c;
}

void StoreDesignDisplayLines(const DesignOptionControls& c)
{
    for (std::size_t i = 0; i < kRatioBandCount; ++i) {
        for (const std::string* limit : {&c.Text1[i], &c.Text2[i]}) {
            // Comparing the pointers tells which of the two fields is being checked: only the
            // upper limit may be blank, while a blank lower limit goes on to BandLimitRefusal and
            // is refused.
            if (limit == &c.Text2[i] && zentil::TrimBlanks(*limit).empty()) continue;
            const std::string refusal = BandLimitRefusal(*limit);
            if (!refusal.empty()) throw KorvelError(refusal);
        }
    }
    auto L = DisplayInMemory.Design;
    L[1] = Join({"節点番号", c.Label2[0], ColorText(c.Picture1), OnOff(c.ComboONOFF[0])});
    L[2] = Join({"要素番号", c.Label2[1], "", OnOff(c.ComboONOFF[1]), Flag(c.CheckMaru)});
    L[3] = Join({"節点", Pen(c.ComboDOT[0]), "", ColorText(c.Picture2[0]), OnOff(c.ComboONOFF[2])});
    L[11] = Join({"断面番号", c.Label2[2], "", OnOff(c.ComboONOFF[3]), Flag(c.CheckDanmenNo)});
    for (std::size_t r = 1; r <= kRatioBandCount; ++r) {
        // The first and last bands are stored with a blank upper limit whatever Text2 holds.
        // IsReadableDisplayLine trims the field and accepts it as having no limit.
        const std::string upper = (r == 1 || r == kRatioBandCount) ? " " : c.Text2[r - 1];
        L[kFirstRatioBandLine + r - 1] = Join({c.Text1[r - 1], upper, Pen(c.ComboDOT[r]), Dash(c.ComboSEN[r - 1]),
                                               ColorText(c.Picture2[r]), "ON"});
    }
    StoreCheckedLines(DisplayInMemory.Design, L, kDesignLineShapes, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11});
}

}  // namespace korvel::drawing

// What the three display-option dialogs show of their display lines and how
// OK rebuilds the lines: one record of control values per dialog, indexed as
// the dialogs index their controls, filled from the shared settings and
// stored back into them. List values are list positions (FindListIndex).
#pragma once

#include <array>
#include <string>

#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// The model dialog: Label2 0 node numbers (line 1), 1 element numbers (2),
// 2 section numbers (8), 3 nodal-load labels (7); Picture2 0 nodes (3),
// 1 elements (4), 2 nodal loads (5), 3 member loads (6); ComboONOFF 0 line 1,
// 1 line 2, 2 line 3, 3 line 4, 4 line 8, 5 line 7.
struct ModelOptionControls {
    std::array<std::string, 4> Label2;
    Colour Picture1 = 0;
    std::array<Colour, 4> Picture2{};
    std::array<int, 2> ComboDOT{};
    int ComboSEN0 = 0;
    std::array<int, 6> ComboONOFF{};
    bool CheckMaru = false;
    bool CheckDanmenNo = false;
    std::string Label5_2;  // the item name of line 8
    std::string Label5_3;  // the item name of line 7 (load layout)
    std::array<std::string, 4> Label1{"節点", "要素", "", ""};  // 2, 3: item names of lines 5, 6
};
// Lines 5 to 7 are shown only in the load layout.
ModelOptionControls ShowModelDisplayLines(bool loadLayout);
// Rebuilds lines 1 to 4 and 8 (and 5 to 7 in the load layout: 5 and 6 with
// "1dot", "実線" and "ON") in DisplayInMemory.Model. A line the reader of
// MODELEST.PRM would refuse raises KorvelError before anything is stored.
void StoreModelDisplayLines(const ModelOptionControls& c, bool loadLayout);

// The result dialog: Label2 0 line 1, 1 line 2, 2 line 6, 3 line 8, 4 line 10,
// 5 line 11; PictureColor 0 line 1, 1 line 3, 2 line 4, 3 line 5, 4 line 6,
// 5 line 7, 6 line 8, 7 line 9, 8 line 10, 9 tension, 10 compression;
// ComboDOT 0..4 lines 3, 4, 5, 7, 9; ComboSEN 1..4 lines 4, 5, 7, 9;
// ComboONOFF 0 line 1, 1 line 2, 2 line 3, 3 line 4, 4 line 8, 5 line 10,
// 6 line 6, 7 line 11; Text1 0 displacement, 1 shear, 2 moment lengths,
// 3..5 axial, shear, moment decimals, 6 axial length.
struct ResultOptionControls {
    std::array<std::string, 6> Label2;
    std::array<Colour, 11> PictureColor{};
    std::array<int, 5> ComboDOT{};
    std::array<int, 5> ComboSEN{};  // 0 unused
    std::array<int, 8> ComboONOFF{};
    bool CheckMaru = false;
    bool CheckDanmenNo = false;
    std::array<std::string, 7> Text1;
    bool Check1 = true;
};
// From DisplayInMemory.Result and the result-diagram settings in memory.
ResultOptionControls ShowResultDisplayLines();
// Rebuilds the eleven lines (diagram lines always "ON") and stores the field
// values, the colours and the all-cases flag. A field the reader of
// LOADEST1.PRM would refuse (ResultFieldRefusal), or a line it would refuse,
// raises KorvelError with the refusal before anything is stored.
void StoreResultDisplayLines(const ResultOptionControls& c);
// Why the text of result field Text1(index) cannot be stored (the message),
// empty when it can: a complete finite number (blanks around it allowed), a
// drawn size above 0 and within the largest page (IsDiagramSizeMm) or 0 to
// 15 decimals (IsDiagramDecimals); nothing else is what LOADEST1.PRM reads
// back.
std::string ResultFieldRefusal(int index, const std::string& text);
// The same for a text the user leaves in the field: refused too when it is
// longer than the ten characters the field keeps (cut, it would be another
// number).
std::string LeftResultFieldRefusal(int index, const std::string& text);
// A result field after it loses the focus: the trimmed text right-aligned in
// ten characters (its last ten when longer).
std::string ResultFieldText(const std::string& text);

// The design dialog: Label2 0 line 1, 1 line 2, 2 line 11; ComboONOFF 0 line 1,
// 1 line 2, 2 line 3, 3 line 11; band row r (1 to kRatioBandCount, line
// kFirstRatioBandLine + r - 1): Text1(r-1), Text2(r-1), ComboDOT(r),
// ComboSEN(r-1), Picture2(r); ComboDOT(0) and Picture2(0) the nodes (line 3).
struct DesignOptionControls {
    std::array<std::string, 3> Label2;
    Colour Picture1 = 0;
    std::array<Colour, kRatioBandCount + 1> Picture2{};
    std::array<int, kRatioBandCount + 1> ComboDOT{};
    std::array<int, kRatioBandCount> ComboSEN{};
    std::array<int, 4> ComboONOFF{};
    bool CheckMaru = false;
    bool CheckDanmenNo = false;
    std::array<std::string, kRatioBandCount> Text1;
    std::array<std::string, kRatioBandCount> Text2;
};
DesignOptionControls ShowDesignDisplayLines();
// Rebuilds lines 1 to 3 and 5 to 11 of DisplayInMemory.Design; line 4 keeps
// what it holds. A limit field the reader would refuse (BandLimitRefusal; an
// upper limit may be empty), or a line it would refuse, raises KorvelError
// with the refusal before anything is stored.
void StoreDesignDisplayLines(const DesignOptionControls& c);
// Why a typed band limit cannot be stored (the message), empty when it can:
// a complete finite number (blanks around it allowed) that IsBandLimit.
std::string BandLimitRefusal(const std::string& text);
// A band limit as its field shows it: two decimals right-aligned in six
// characters ("  0.90").
std::string BandLimitText(const std::string& text);

}  // namespace korvel::drawing

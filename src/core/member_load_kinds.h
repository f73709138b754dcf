// The kinds of member load: the TYPE of an ELOD card, MemberLoadRec::LoadType,
// 0 to 18. One list for the model-file reader's check, the input form's row
// check, the fixed-end formulas of the analysis and the load-check drawing.
// P is in t/m for the uniform kinds (0, 14, 15), in t for the point loads
// (1 to 9) and in t/m² for the slab kinds (10 to 13, 16 to 18), whose line
// intensity is P·Ly.
#pragma once

namespace korvel::core {

inline constexpr int kUniformLoad = 0;  // over the whole member
// 1 to 9: that many equal point loads, equally spaced; with an Ly, kind 1 is
// one load at Ly from end I and kind 2 two loads at Ly from each end.
inline constexpr int kOnePointLoad = 1;
inline constexpr int kTwoPointLoads = 2;
inline constexpr int kFirstPointLoads = kOnePointLoad;
inline constexpr int kLastPointLoads = 9;
inline constexpr int kTrapezoidLoad = 10;        // slab load with sloped ends
inline constexpr int kTwoPanelLoad = 11;         // 11 to 13: slab load in 2, 3 or 4 panels
inline constexpr int kThreePanelLoad = 12;
inline constexpr int kFourPanelLoad = 13;
inline constexpr int kFirstPanelLoad = kTwoPanelLoad;
inline constexpr int kLastPanelLoad = kFourPanelLoad;
inline constexpr int kCentralPartLoad = 14;      // over a central part of length Ly
inline constexpr int kEndPartsLoad = 15;         // over a part of length Ly at each end
inline constexpr int kTriangleToJLoad = 16;      // rising toward the J end
inline constexpr int kTriangleToILoad = 17;      // rising toward the I end
inline constexpr int kCentralTriangleLoad = 18;  // peak at midspan

inline constexpr int kFirstMemberLoadKind = kUniformLoad;
inline constexpr int kLastMemberLoadKind = kCentralTriangleLoad;

// One of the kinds above; the reader refuses a card of any other TYPE.
constexpr bool IsMemberLoadKind(int kind)
{
    return kind >= kFirstMemberLoadKind && kind <= kLastMemberLoadKind;
}

// 1 to 9 equal point loads.
constexpr bool IsPointLoadKind(int kind)
{
    return kind >= kFirstPointLoads && kind <= kLastPointLoads;
}

// The point loads that an Ly places (kinds 1 and 2); without one they are
// equally spaced like the others.
constexpr bool IsPlacedPointLoadKind(int kind)
{
    return kind == kOnePointLoad || kind == kTwoPointLoads;
}

// The kinds whose own formulas need the Ly (10 to 18). The analysis takes
// such a load without an Ly for that many equal point loads; the drawing
// shows 10 to 15 without one as point loads and the triangles as a uniform
// load.
constexpr bool IsLoadWithLength(int kind)
{
    return kind >= kTrapezoidLoad && kind <= kCentralTriangleLoad;
}

// The kinds the input form lets act in the global horizontal direction (MG
// 2): the uniform and point loads and the two end-peaked triangles. The
// others take MG 0 or 1 only.
constexpr bool MayActHorizontally(int kind)
{
    return kind == kUniformLoad || IsPointLoadKind(kind) || kind == kTriangleToJLoad || kind == kTriangleToILoad;
}

}  // namespace korvel::core

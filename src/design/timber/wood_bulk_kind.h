// The bulk change of timber member kinds: the range and kind the dialog hands
// over to the member list, the reading of its number boxes and the change
// itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/timber/wood_design.h"

namespace korvel::design::timber {

// The hand-over of the dialog, kept from one opening to the next; the answer
// is cleared whenever the dialog opens.
inline std::int16_t BulkKindChangeOK = 0;  // -1 after ＯＫ
inline std::int32_t BulkKindChangeFirst = 0;
inline std::int32_t BulkKindChangeLast = 0;
inline std::int16_t BulkKindChangeKind = 0;

// The member kinds in code order as the lists show them.
inline const std::array<std::string, 5> WoodKindNames = {"上弦材", "下弦材", "ＷＥＢ", "柱　材", "方杖材"};

// The number of a range box: the leading decimal number (blanks ignored, 0
// for none), rounded half to even and held within 32 bits.
std::int32_t BulkKindRangeNumber(std::string_view text);

// The text a range box shows once left: right-aligned in ten characters,
// only the last ten kept; a text of blanks only is left as it is.
std::string BulkKindBoxText(std::string_view text);

// Gives the kind to the members at positions max(1, first)..min(MemberCount,
// last) of rec.Members; a kind outside 0..4 changes nothing. Returns how many
// members were given it.
int ApplyBulkKindChange(WoodDesignRec& rec, std::int32_t first, std::int32_t last, std::int16_t kind);

}  // namespace korvel::design::timber

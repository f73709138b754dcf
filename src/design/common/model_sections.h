// Members whose section in a design list is not the section the model was
// analysed with: how the run names them, asks what to do, and lists a member
// it leaves out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::design {

// One such member.
struct OtherSectionMember {
    int Row = 0;              // its row of the member list (1..n), the element's place in the model
    std::int32_t ElemNo = 0;  // its element number
    std::string Listed;       // its section as the list holds it
    std::string Analysed;     // the section of its element in the analysed model
};

// The question a run asks before it designs such members: each named with
// both sections (the first ten, then how many more), and the three answers:
// はい takes the model's sections, いいえ leaves the members out of the run,
// キャンセル runs nothing.
std::string OtherSectionQuestion(const std::vector<OtherSectionMember>& members);

// The message and the detail of the error block of a member left out.
inline constexpr const char* kOtherSectionMessage = "断面が解析モデルの断面と異なるため、算定していません.";
std::string OtherSectionDetail(const OtherSectionMember& member);

// The question before 既定値に戻す discards the values typed into a list.
inline constexpr const char* kDefaultsQuestion =
    "既定値に戻すと、部材リストに入力した値はすべて失われます。\n既定値に戻してよろしいですか？";

}  // namespace korvel::design

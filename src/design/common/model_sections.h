// Members whose section in a design list is not the section the model was
// analysed with: how the run names them, asks what to do, and lists a member
// it leaves out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korvel::design {

// One such member.
struct OtherSectionMember {
    int Row = 0;              // its row of the member list (1..n), the element's place in the model
    std::int32_t ElemNo = 0;  // its element number
    std::string Listed;       // its section as the list holds it
    std::string Analysed;     // the section of its element in the analysed model
    // Empty for a section that is not the model's; otherwise why the member
    // is named (the model changed under values typed into its row: Listed
    // holds those values, Analysed what changed).
    std::string Reason = {};
};

// The question a run asks before it designs such members: each named with
// both sections (the first ten, then how many more), and the three answers:
// はい takes the model's sections, いいえ leaves the members out of the run,
// キャンセル runs nothing.
std::string OtherSectionQuestion(const std::vector<OtherSectionMember>& members);

// The question a run asks before it designs members whose section is not
// the model's (`sections`, as OtherSectionQuestion names them) or under
// whose typed values the model changed (`changed`, each with its typed
// values and what changed): はい takes the model's sections and values,
// いいえ leaves the members out of the run, キャンセル runs nothing. With
// nothing in `changed` it is OtherSectionQuestion.
std::string ModelChangedQuestion(const std::vector<OtherSectionMember>& sections,
                                 const std::vector<OtherSectionMember>& changed);

// The members of both lists, each row once (its entry of `sections` first),
// in the order of their rows.
std::vector<OtherSectionMember> MembersOfBoth(const std::vector<OtherSectionMember>& sections,
                                              const std::vector<OtherSectionMember>& changed);

// The reason given for a member under whose typed values the model changed.
inline constexpr const char* kModelChangedReason = "入力値のあとで解析モデルが変わったため、算定していません.";

// The message and the detail of the error block of a member left out.
inline constexpr const char* kOtherSectionMessage = "断面が解析モデルの断面と異なるため、算定していません.";
std::string OtherSectionDetail(const OtherSectionMember& member);
// The message of that block: kOtherSectionMessage, or the member's reason.
std::string OtherSectionMessage(const OtherSectionMember& member);

// The material of a section card by its type code (0..12 as the section
// input numbers them): what each design list can design.
enum class SectionMaterial { Direct, BxD, Steel, Timber };
SectionMaterial MaterialOfSectionType(int type);

// A section card as the user knows it: the section dialog's word for its
// type and its dimensions ("Ｈ形鋼 400x200x8x13", "ＢｘＤ 50x70", "木材 208",
// "直接入力"); a timber card without a name gives its size.
std::string AnalysedSectionText(int type, double p1, double p2, double p3, double p4, const std::string& timberName);

// A member whose analysed section is not of the list's material: the run
// designs it not, and its listing says so.
struct OtherMaterialMember {
    int Row = 0;              // its row of the member list (1..n)
    std::int32_t ElemNo = 0;  // its element number
    std::string Analysed;     // AnalysedSectionText of its element's card
};

// The question a run asks before it designs, as listed, members to be run
// whose analysed section is of another material than the list's (`material`
// as for OtherMaterialBlock): each named with its listed section and the
// model's (the first ten, then how many more), and the three answers: はい
// designs them as listed, いいえ leaves them out of the run, キャンセル runs
// nothing.
std::string OtherMaterialQuestion(const std::vector<OtherSectionMember>& members, const std::string& material);

// Asks OtherMaterialQuestion (いいえ the default) when there are `members`,
// after `beforeMessage`: false for キャンセル; いいえ adds them to `leftOut`.
bool AskOtherMaterial(const std::vector<OtherSectionMember>& members, const std::string& material,
                      const std::string& title, std::vector<OtherMaterialMember>& leftOut,
                      const std::function<void()>& beforeMessage = {});

// The members of both lists in the order of their rows.
std::vector<OtherMaterialMember> WithOtherMaterial(std::vector<OtherMaterialMember> members,
                                                   const std::vector<OtherMaterialMember>& more);

// The block a steel or RC listing ends with for such members: why they were
// not designed (`material` names what the list designs: "鋼材",
// "ＢｘＤ（鉄筋コンクリート）"), one line per member with its section. None for
// no member.
std::vector<std::string> OtherMaterialBlock(const std::vector<OtherMaterialMember>& members,
                                            const std::string& material);

// The question before 既定値に戻す discards the values typed into a list.
inline constexpr const char* kDefaultsQuestion =
    "既定値に戻すと、部材リストに入力した値はすべて失われます。\n既定値に戻してよろしいですか？";

}  // namespace korvel::design

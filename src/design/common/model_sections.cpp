/*
 * Words the questions and listing texts for members whose listed data disagrees with the analysed
 * model, and keeps the lists of such members in row order. The question builders share
 * NamedMembers, which caps the names shown. AskOtherMaterial shows its question and, on No,
 * records the members to leave out; such records can be joined by WithOtherMaterial and printed by
 * OtherMaterialBlock.
 */
#include "design/common/model_sections.h"

#include <algorithm>
#include <initializer_list>

#include "platform/numtext.h"
#include "platform/ui_port.h"

namespace korvel::design {

namespace {

// Keeps the message box to a bounded height: 12 members give ten lines and then a line counting
// the other 2.
constexpr std::size_t kNamedMembers = 10;

// The members, each with both sections: the first ten, then how many more.
std::string NamedMembers(const std::vector<OtherSectionMember>& members)
{
    std::string text;
    for (std::size_t i = 0; i < members.size() && i < kNamedMembers; ++i) {
        const OtherSectionMember& m = members[i];
        text += "\n要素 " + numtext::PlainDigits(m.ElemNo) + ": " + m.Listed + "（解析モデル: " + m.Analysed + "）";
    }
    if (members.size() > kNamedMembers)
        text += "\nほかに " + numtext::PlainDigits(static_cast<double>(members.size() - kNamedMembers)) + " 部材";
    return text;
}

}  // namespace

std::string OtherSectionQuestion(const std::vector<OtherSectionMember>& members)
{
    return "次の部材の断面が、解析したモデルの断面と異なります。" + NamedMembers(members) +
           "\n\nはい: 解析モデルの断面に置き換えて計算します"
           "\nいいえ: これらの部材を算定せずに計算します"
           "\nキャンセル: 計算を実行しません";
}

// With no changed members this is the plain section question. Otherwise the section paragraph
// appears only when there are such members, and the Yes line names sections and values, or values
// alone, to match.
std::string ModelChangedQuestion(const std::vector<OtherSectionMember>& sections,
                                 const std::vector<OtherSectionMember>& changed)
{
    if (changed.empty()) return OtherSectionQuestion(sections);
    std::string text;
    if (!sections.empty()) text += "次の部材の断面が、解析したモデルの断面と異なります。" + NamedMembers(sections) + "\n\n";
    text += "次の部材は、値を入力したあとで解析モデルが変わりました。" + NamedMembers(changed);
    text += sections.empty() ? "\n\nはい: 入力値を解析モデルの値に置き換えて計算します"
                             : "\n\nはい: 解析モデルの断面と値に置き換えて計算します";
    return text + "\nいいえ: これらの部材を算定せずに計算します"
                  "\nキャンセル: 計算を実行しません";
}

// Joins the two lists with one entry added per new row; where a row is in both, the entry from
// sections wins. Sections at rows 5 and 2 with changes at rows 2 and 3 give rows 2, 3, 5.
std::vector<OtherSectionMember> MembersOfBoth(const std::vector<OtherSectionMember>& sections,
                                              const std::vector<OtherSectionMember>& changed)
{
    std::vector<OtherSectionMember> members = sections;
    // The test runs against the growing result, so a row repeated within changed is also added
    // once.
    for (const OtherSectionMember& m : changed)
        if (std::none_of(members.begin(), members.end(), [&m](const OtherSectionMember& o) { return o.Row == m.Row; }))
            members.push_back(m);
    std::stable_sort(members.begin(), members.end(),
                     [](const OtherSectionMember& a, const OtherSectionMember& b) { return a.Row < b.Row; });
    return members;
}

std::string OtherMaterialQuestion(const std::vector<OtherSectionMember>& members, const std::string& material)
{
    return "次の部材は、解析モデルの断面が" + material + "ではありません。" + NamedMembers(members) +
           "\n\nはい: リストの断面で計算します"
           "\nいいえ: これらの部材を算定せずに計算します"
           "\nキャンセル: 計算を実行しません";
}

// True means the calculation goes on. Yes leaves leftOut as it is, so the members are calculated
// with their listed sections; No appends them to leftOut after what it already holds.
bool AskOtherMaterial(const std::vector<OtherSectionMember>& members, const std::string& material,
                      const std::string& title, std::vector<OtherMaterialMember>& leftOut,
                      const std::function<void()>& beforeMessage)
{
    if (members.empty()) return true;
    // Called only when a question will really be shown, and before it; an empty function is
    // allowed.
    if (beforeMessage) beforeMessage();
    const ui::Answer answer =
        ui::MsgBox(OtherMaterialQuestion(members, material), ui::Buttons::YesNoCancel, title, ui::Icon::Warning, 2);
    // Cancel, or any answer but Yes and No, stops the run before leftOut is touched.
    if (answer != ui::Answer::Yes && answer != ui::Answer::No) return false;
    if (answer == ui::Answer::No)
        for (const OtherSectionMember& m : members) leftOut.push_back({m.Row, m.ElemNo, m.Analysed});
    return true;
}

// Unlike MembersOfBoth this drops no repeated rows: a row in both lists is kept twice, the entry
// from members first because the sort is stable.
std::vector<OtherMaterialMember> WithOtherMaterial(std::vector<OtherMaterialMember> members,
                                                   const std::vector<OtherMaterialMember>& more)
{
    members.insert(members.end(), more.begin(), more.end());
    std::stable_sort(members.begin(), members.end(),
                     [](const OtherMaterialMember& a, const OtherMaterialMember& b) { return a.Row < b.Row; });
    return members;
}

// The type numbers are grouped as in AnalysedSectionText, so a new type has to be added to both; a
// number not listed counts as direct input.
SectionMaterial MaterialOfSectionType(int type)
{
    switch (type) {
    case 1: return SectionMaterial::BxD;
    case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 11: case 12: return SectionMaterial::Steel;
    case 7: case 8: return SectionMaterial::Timber;
    default: return SectionMaterial::Direct;
    }
}

// Each shape shows only the dimensions it uses: type 2 with 400, 200, 8, 13 ends in
// "400x200x8x13", while type 3 ignores p4. Timber shows its name, and p1 x p2 only when the name
// is empty.
std::string AnalysedSectionText(int type, double p1, double p2, double p3, double p4, const std::string& timberName)
{
    const auto dims = [](std::initializer_list<double> values) {
        std::string text;
        for (double v : values) text += (text.empty() ? "" : "x") + numtext::ShortForm(v);
        return text;
    };
    switch (type) {
    case 1: return "ＢｘＤ " + dims({p1, p2});
    case 2: case 5: return "Ｈ形鋼 " + dims({p1, p2, p3, p4});
    case 3: case 6: return "□形鋼 " + dims({p1, p2, p3});
    case 4: return "○形鋼 " + dims({p1, p2});
    case 7: case 8: return "木材 " + (timberName.empty() ? dims({p1, p2}) : timberName);
    case 9: case 10: return "溝形鋼 " + dims({p1, p2, p3, p4});
    case 11: case 12: return "山形鋼 " + dims({p1, p2, p3, p4});
    default: return "直接入力";
    }
}

// No members give no lines at all, so an empty list leaves no bare rules in the listing. The rule
// has the same width as the one in PrintDesignError.
std::vector<std::string> OtherMaterialBlock(const std::vector<OtherMaterialMember>& members,
                                            const std::string& material)
{
    if (members.empty()) return {};
    const std::string rule = " " + std::string(74, '#');
    std::vector<std::string> lines{" ", rule,
                                   "   次の部材は、解析モデルの断面が" + material + "でないため、算定していません."};
    for (const OtherMaterialMember& m : members)
        lines.push_back("   部材番号 " + numtext::FormatPattern("#", m.ElemNo) + "  解析モデルの断面 " + m.Analysed);
    lines.push_back(rule);
    lines.push_back(" ");
    return lines;
}

// Goes with OtherSectionMessage: both test Reason, so a member with its own reason gets that as
// the message and a detail that does not call the listed text a section.
std::string OtherSectionDetail(const OtherSectionMember& member)
{
    if (!member.Reason.empty()) return member.Listed + "  解析モデル " + member.Analysed;
    return "リストの断面 " + member.Listed + "  解析モデルの断面 " + member.Analysed;
}

std::string OtherSectionMessage(const OtherSectionMember& member)
{
    return member.Reason.empty() ? std::string(kOtherSectionMessage) : member.Reason;
}

}  // namespace korvel::design

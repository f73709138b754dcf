#include "design/common/model_sections.h"

#include "platform/numtext.h"

namespace korvel::design {

namespace {

constexpr std::size_t kNamedMembers = 10;

}  // namespace

std::string OtherSectionQuestion(const std::vector<OtherSectionMember>& members)
{
    std::string text = "次の部材の断面が、解析したモデルの断面と異なります。";
    for (std::size_t i = 0; i < members.size() && i < kNamedMembers; ++i) {
        const OtherSectionMember& m = members[i];
        text += "\n要素 " + numtext::PlainDigits(m.ElemNo) + ": " + m.Listed + "（解析モデル: " + m.Analysed + "）";
    }
    if (members.size() > kNamedMembers)
        text += "\nほかに " + numtext::PlainDigits(static_cast<double>(members.size() - kNamedMembers)) + " 部材";
    text += "\n\nはい: 解析モデルの断面に置き換えて計算します"
            "\nいいえ: これらの部材を算定せずに計算します"
            "\nキャンセル: 計算を実行しません";
    return text;
}

std::string OtherSectionDetail(const OtherSectionMember& member)
{
    return "リストの断面 " + member.Listed + "  解析モデルの断面 " + member.Analysed;
}

}  // namespace korvel::design

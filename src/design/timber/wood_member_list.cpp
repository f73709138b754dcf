/*
 * Builds the grid texts of the timber members from the design record and switches their run marks.
 * Rows are made afresh from Run, Result and Members on each call and nothing is cached, so a
 * change by ToggleWoodRun appears once the row is built again. A member number without a record
 * gives a row of empty texts.
 */
#include "design/timber/wood_member_list.h"

#include "design/timber/wood_bulk_kind.h"
#include "design/timber/wood_check.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::design::timber {

std::string WoodFsysText(const std::string& fsys)
{
    if (!numtext::IsCompleteNumber(fsys)) return fsys;
    try {
        return numtext::FormatMask(numtext::Val(fsys), "#0.00");
    } catch (const std::exception&) {
        return fsys;
    }
}

WoodGridRow WoodMemberGridRow(const WoodDesignRec& rec, int i)
{
    WoodGridRow row;
    if (!rec.Members.Has(i)) return row;
    const WoodMemberRec& m = rec.Members(i);
    const bool run = rec.Run.Has(i) && rec.Run(i) != 0;
    const int result = rec.Result.Has(i) ? rec.Result(i) : -1;
    auto& c = row.Cells;
    c[0] = numtext::PlainDigits(m.ElemNo);
    c[1] = numtext::PlainDigits(m.NodeI) + "-" + numtext::PlainDigits(m.NodeJ);
    c[2] = run ? "実行" : "";
    // The judgement shows only for a member set to run. ToggleWoodRun leaves Result alone, so
    // switching a member off hides its OK and switching it on again brings it back.
    c[3] = !run ? "" : result == 1 ? "OK" : result == 0 ? "NG" : result == WoodResultError ? "エラー" : "";
    row.KindKnown = m.Kind >= 0 && m.Kind <= 4;
    if (row.KindKnown) c[4] = WoodKindNames[static_cast<std::size_t>(m.Kind)];
    c[5] = m.Tension == 0 ? "圧縮" : "引張";
    c[6] = zentil::NoSpc(m.Grade);
    c[7] = zentil::NoSpc(m.Section);
    c[8] = m.AxisN == 0 ? "強軸" : "弱軸";
    c[9] = m.AxisM == 0 ? "強軸" : "弱軸";
    c[10] = m.BucklingLength;
    c[11] = WoodFsysText(m.Fsys);
    return row;
}

std::vector<WoodGridRow> WoodMembersToGridRows(const WoodDesignRec& rec)
{
    std::vector<WoodGridRow> rows;
    for (int i = 1; i <= rec.MemberCount; ++i) rows.push_back(WoodMemberGridRow(rec, i));
    return rows;
}

void ToggleWoodRun(WoodDesignRec& rec, int i)
{
    const int target = i == 0 ? 1 : i;
    if (!rec.Run.Has(target)) return;
    // A reference into the list: the loop below reads the new value of member 1 through it.
    auto& run = rec.Run(target);
    run = run != 0 ? 0 : WoodTrue;
    // The user set the run mark: it outlives every analysis.
    const auto marked = [&rec](std::int32_t k) {
        if (!rec.Members.Has(k)) return;
        rec.Members(k).Typed.Known = true;
        rec.Members(k).Typed.Set(WoodColRun);
    };
    marked(target);
    if (i != 0) return;
    for (std::int32_t k = 2; k <= rec.Run.Upper(); ++k) {
        rec.Run(k) = run;
        marked(k);
    }
}

}  // namespace korvel::design::timber

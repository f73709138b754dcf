// The member fields that every layout of the timber design files shares,
// read and copied field by field for any of the member records.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "design/timber/binary_record.h"

namespace korvel::design::timber::fields {

// ElemNo .. Case2End.
template <class Member>
void ReadHead(BinaryReader& r, Member& m)
{
    m.ElemNo = r.I32();
    m.NodeI = r.I32();
    m.NodeJ = r.I32();
    m.Case1Elem = r.I32();
    m.Case1End = r.I16();
    m.Case2Elem = r.I32();
    m.Case2End = r.I16();
}

// Kind .. Fsys.
template <class Member>
void ReadMiddle(BinaryReader& r, Member& m)
{
    m.Kind = r.I16();
    m.PropsEdited = r.I16();
    for (double* v : {&m.A, &m.Ix, &m.Iy, &m.ix, &m.iy, &m.Zx, &m.Zy}) *v = r.F64();
    m.Tension = r.I16();
    m.AxisN = r.I16();
    m.AxisM = r.I16();
    m.Restraint = r.I16();
    m.RestraintText = r.CountedText();
    m.BucklingLength = r.FixedText(8);
    m.Fsys = r.FixedText(8);
}

// Every field from ElemNo to Fsys but the grade and the section, and Passed.
template <class From, class To>
void CopyShared(const From& o, To& m)
{
    m.ElemNo = o.ElemNo;
    m.NodeI = o.NodeI;
    m.NodeJ = o.NodeJ;
    m.Case1Elem = o.Case1Elem;
    m.Case1End = o.Case1End;
    m.Case2Elem = o.Case2Elem;
    m.Case2End = o.Case2End;
    m.Kind = o.Kind;
    m.PropsEdited = o.PropsEdited;
    m.A = o.A, m.Ix = o.Ix, m.Iy = o.Iy, m.ix = o.ix, m.iy = o.iy, m.Zx = o.Zx, m.Zy = o.Zy;
    m.Tension = o.Tension;
    m.AxisN = o.AxisN;
    m.AxisM = o.AxisM;
    m.Restraint = o.Restraint;
    m.RestraintText = o.RestraintText;
    m.BucklingLength = o.BucklingLength;
    m.Fsys = o.Fsys;
    m.Passed = o.Passed;
}

// Whether the section properties are all numbers.
template <class Member>
bool PropsFinite(const Member& m)
{
    for (double v : {m.A, m.Ix, m.Iy, m.ix, m.iy, m.Zx, m.Zy})
        if (!std::isfinite(v)) return false;
    return true;
}

template <class T, class ReadOne>
BoundList<T> ReadList(BinaryReader& r, std::size_t minElementBytes, ReadOne readOne)
{
    const auto h = r.ListHeader(minElementBytes);
    BoundList<T> list;
    list.Lower = h.Lower;
    list.Items.reserve(static_cast<std::size_t>(h.Count));
    for (std::int32_t i = 0; i < h.Count; ++i) list.Items.push_back(readOne(r));
    return list;
}

template <class T>
void CheckCovers(const BoundList<T>& list, int memberCount)
{
    if (memberCount > 0 && (!list.Has(1) || !list.Has(memberCount)))
        throw DamagedRecord("list does not cover every member");
}

// Version .. StdSection of the layouts with 13 combination rows.
template <class Rec>
void ReadTop(BinaryReader& r, Rec& rec)
{
    rec.Version = r.FixedText(8);
    rec.Region = r.I16();
    for (std::string& t : rec.CoefTexts) t = r.FixedText(8);
    rec.StdGrade = r.FixedText(30);
    rec.StdSection = r.FixedText(30);
}

// WoodMembersPending, MemberCount and the lists Run, Result and Members, each
// list covering every member.
template <class Rec, class ReadMember>
void ReadCountsAndLists(BinaryReader& r, Rec& rec, std::size_t minMemberBytes, ReadMember readMember)
{
    rec.WoodMembersPending = r.I16();
    rec.MemberCount = r.I16();
    if (rec.MemberCount < 0) throw DamagedRecord("negative member count");
    auto flag = [](BinaryReader& reader) { return reader.I16(); };
    rec.Run = ReadList<std::int16_t>(r, 2, flag);
    rec.Result = ReadList<std::int16_t>(r, 2, flag);
    using MemberRec = typename decltype(rec.Members.Items)::value_type;
    rec.Members = ReadList<MemberRec>(r, minMemberBytes, readMember);
    CheckCovers(rec.Run, rec.MemberCount);
    CheckCovers(rec.Result, rec.MemberCount);
    CheckCovers(rec.Members, rec.MemberCount);
}

}  // namespace korvel::design::timber::fields

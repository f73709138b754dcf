// The older forms of the timber design data: the first layout in DSN.W1 and
// the second layout of DSN.WD, their readers, and their conversion into the
// current record. Nothing here writes an older layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/timber/wood_design.h"

namespace korvel::design::timber {

// Force tables of the older layouts: (c, j), combination c = 1..6, j = 1 the
// axial force, 2 the moment, combination index fastest as in the files.
struct WoodForces6 {
    std::array<double, 12> Values{};
    double& operator()(int c, int j) { return Values.at(static_cast<std::size_t>((c - 1) + (j - 1) * 6)); }
    double operator()(int c, int j) const { return Values.at(static_cast<std::size_t>((c - 1) + (j - 1) * 6)); }
    bool operator==(const WoodForces6&) const = default;
};

struct WoodMemberW1Rec {
    std::int32_t ElemNo = 0, NodeI = 0, NodeJ = 0, Case1Elem = 0;
    std::int16_t Case1End = 0;
    std::int32_t Case2Elem = 0;
    std::int16_t Case2End = 0;
    std::int16_t GradeCode = 0;
    std::int16_t SectionCode = 0;
    std::int16_t Kind = 0, PropsEdited = 0;
    double A = 0, Ix = 0, Iy = 0, ix = 0, iy = 0, Zx = 0, Zy = 0;
    std::int16_t Tension = 0, AxisN = 0, AxisM = 0, Restraint = 0;
    std::string RestraintText;
    std::string BucklingLength, Fsys;  // 8 bytes each
    WoodForces6 Case1Forces, Case2Forces, Case3Forces;
    std::int16_t Passed = 0;
    bool operator==(const WoodMemberW1Rec&) const = default;
};

inline constexpr int WoodW1CoefRows = 10;

struct WoodDesignW1Rec {
    std::int16_t Region = 0;
    // Coef(r, lc), r = 1..10, lc = 1..20, first index fastest.
    std::array<std::string, WoodW1CoefRows * WoodCoefCases> CoefTexts;
    std::int16_t StdGradeCode = 0, StdSectionCode = 0;
    std::int16_t WoodMembersPending = 0;
    std::int16_t MemberCount = 0;
    BoundList<std::int16_t> Run, Result;
    BoundList<WoodMemberW1Rec> Members;

    std::string& Coef(int r, int lc) { return CoefTexts.at(static_cast<std::size_t>((r - 1) + (lc - 1) * WoodW1CoefRows)); }
    const std::string& Coef(int r, int lc) const
    {
        return CoefTexts.at(static_cast<std::size_t>((r - 1) + (lc - 1) * WoodW1CoefRows));
    }
    bool operator==(const WoodDesignW1Rec&) const = default;
};

struct WoodMemberVer2Rec {
    std::int32_t ElemNo = 0, NodeI = 0, NodeJ = 0, Case1Elem = 0;
    std::int16_t Case1End = 0;
    std::int32_t Case2Elem = 0;
    std::int16_t Case2End = 0;
    std::string Grade, Section;  // 30 bytes each
    std::int16_t Kind = 0, PropsEdited = 0;
    double A = 0, Ix = 0, Iy = 0, ix = 0, iy = 0, Zx = 0, Zy = 0;
    std::int16_t Tension = 0, AxisN = 0, AxisM = 0, Restraint = 0;
    std::string RestraintText;
    std::string BucklingLength, Fsys;
    WoodForces6 Case1Forces, Case2Forces;
    std::int16_t Passed = 0;
    bool operator==(const WoodMemberVer2Rec&) const = default;
};

struct WoodDesignVer2Rec {
    std::string Version;
    std::int16_t Region = 0;
    std::array<std::string, WoodCoefRows * WoodCoefCases> CoefTexts;
    std::string StdGrade, StdSection;
    std::int16_t WoodMembersPending = 0;
    std::int16_t MemberCount = 0;
    BoundList<std::int16_t> Run, Result;
    BoundList<WoodMemberVer2Rec> Members;

    std::string& Coef(int r, int lc) { return CoefTexts.at(WoodDesignRec::CoefIndex(r, lc)); }
    const std::string& Coef(int r, int lc) const { return CoefTexts.at(WoodDesignRec::CoefIndex(r, lc)); }
    bool operator==(const WoodDesignVer2Rec&) const = default;
};

// The records of the last conversion.
inline WoodDesignW1Rec WoodDesignW1Data;
inline WoodDesignVer2Rec WoodDesignVer2Data;

// Read from the first byte; bytes after the record are ignored. Raise
// DamagedRecord when the bytes are short or inconsistent (as the current
// layout's reader does).
WoodDesignW1Rec DecodeWoodDesignW1(std::string_view bytes);
WoodDesignVer2Rec DecodeWoodDesignVer2(std::string_view bytes);

// The names of the first layout's grade and section codes ("" outside the tables).
std::string WoodW1GradeName(std::int16_t code);
std::string WoodW1SectionName(std::int16_t code);

// First layout to second: 10 combination rows widened to 13, codes to names,
// lists re-made with index range 0..n; the third force table is dropped.
void ConvertWoodDesignW1(const WoodDesignW1Rec& oldRec, WoodDesignVer2Rec& newRec);

// Second layout to the current one: force tables widened to 8 combinations
// with a third table, every member's combined forces and tension flag
// recomputed from FT031 and the combination factors (region 0 or 1) for the
// elements of the analysed model `model`. A member whose element is not in
// the model keeps its copied forces. FT031 that cannot be read raises
// KorvelError; `newRec` is then unchanged.
void ConvertWoodDesignVer2(const WoodDesignVer2Rec& oldRec, WoodDesignRec& newRec, const core::AnalysisModelRec& model);

}  // namespace korvel::design::timber

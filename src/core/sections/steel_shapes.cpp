// Steel shape lookups by name, their fallback formulas, and the torsion
// constants.
#include "core/sections/steel_shapes.h"

#include <cmath>
#include <vector>

#include "core/sections/steel_tables.h"
#include "platform/numtext.h"

namespace korvel::core {

namespace {

// Rows count from 1, so slot 0 is never looked at, and the size check keeps a count larger than
// the vector from reading past its end. The pointer refers into the table and holds only while the
// table is left unchanged.
const SteelShapeRec* Search(const std::vector<SteelShapeRec>& table, int count, const std::string& name)
{
    for (int i = 1; i <= count && i < static_cast<int>(table.size()); ++i) {
        if (table[i].Name == name) return &table[i];
    }
    return nullptr;
}

std::string Dim(double v) { return numtext::NormalisedText(v); }

// Builds the key that the lookups search for: code H with the texts 400, 200, 8 and 13 gives
// H-400x200x8x13. Names are compared as plain text, so the number format of Dim is part of the
// key.
std::string Name(const char* code, std::initializer_list<double> dims)
{
    std::string name = std::string(code) + "-";
    bool first = true;
    for (double d : dims) {
        if (!first) name += "x";
        first = false;
        name += Dim(d);
    }
    return name;
}

void EnsureLoaded()
{
    if (SectionTablesLoaded == 0) LoadSectionTables();
}

bool Finite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// The seven properties of a row (cm units, metre units when Scale is 1000).
void TakeProperties(const SteelShapeRec& row, ShapeProps& props, double Scale)
{
    props.A = row.A;
    props.Ix = row.Ix;
    props.Iy = row.Iy;
    props.ix = row.ix;
    props.iy = row.iy;
    props.Zx = row.Zx;
    props.Zy = row.Zy;
    // 1 m is 100 cm, hence the divisors 1e4, 1e8, 100 and 1e6: an A of 50 cm² becomes 0.005 m². A
    // Scale other than exactly 1000 leaves the cm values as they are.
    if (Scale == 1000) {
        props.A /= 1e4;
        props.Ix /= 1e8;
        props.Iy /= 1e8;
        props.ix /= 100;
        props.iy /= 100;
        props.Zx /= 1e6;
        props.Zy /= 1e6;
    }
}

// Whether a shape name matches a name with "*" for one of its dimensions.
bool MatchesPattern(const std::string& name, const std::string& pattern)
{
    const auto split = [](const std::string& text) {
        std::vector<std::string> parts;
        // Skips the family code. Without a hyphen find gives npos, and npos + 1 wraps to 0, so the
        // whole text is split.
        std::size_t start = text.find('-') + 1;
        for (;;) {
            const std::size_t x = text.find('x', start);
            parts.push_back(text.substr(start, x == std::string::npos ? std::string::npos : x - start));
            if (x == std::string::npos) return parts;
            start = x + 1;
        }
    };
    const std::vector<std::string> a = split(name);
    const std::vector<std::string> b = split(pattern);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (b[i] != "*" && a[i] != b[i]) return false;
    return true;
}

}  // namespace

std::string LostSteelShape(std::string_view Kind, double D1, double D2, double D3, double D4, double Scale)
{
    // only a load knows what it lost; a lookup loads the tables as before
    if (SectionTablesLoaded == 0 || LostSteelShapes.empty()) return {};
    ShapeProps props;
    std::int16_t r1 = 0, r2 = 0;
    if (FindSteelShape(Kind, D1, D2, D3, D4, props, Scale, r1, r2)) return {};
    const double d1 = D1 * Scale, d2 = D2 * Scale, d3 = D3 * Scale, d4 = D4 * Scale;
    if (!Finite({d1, d2, d3, d4})) return {};
    std::string name;
    if (Kind == "H" || Kind == "MIZO" || Kind == "YAMA") {
        name = Name(std::string(Kind).c_str(), {d1, d2, d3, d4});
    } else if (Kind == "BOX") {
        if (d3 == d4) name = Name("BOX", {d1, d2, d3});
    } else if (Kind == "PIPE") {
        name = Name("PIPE", {d1, d2});
    }
    if (name.empty()) return {};
    if (const auto at = LostSteelShapes.find(name); at != LostSteelShapes.end()) return at->second;
    // a damaged line that no longer tells one of its dimensions
    const std::string family = name.substr(0, name.find('-') + 1);
    // MatchesPattern ignores the family code, so the prefix with its hyphen is compared here
    // first. A pattern H-400x*x8x13 then fits H-400x200x8x13, and the first fit ends the search.
    // Its text is put after the name, while an exact hit above returns its text alone.
    for (const auto& [pattern, text] : LostSteelShapes) {
        if (pattern.find('*') == std::string::npos || pattern.compare(0, family.size(), family) != 0) continue;
        if (MatchesPattern(name, pattern)) return name + text;
    }
    return {};
}

// Scales the dimensions to millimetres, builds the family's name and searches that one table. On
// false, which also covers an unknown kind and dimensions that are not finite, props, R1 and R2
// are left untouched, so callers can go on to a formula.
bool FindSteelShape(std::string_view Kind, double D1, double D2, double D3, double D4, ShapeProps& props,
                    double Scale, std::int16_t& R1, std::int16_t& R2)
{
    EnsureLoaded();
    const double d1 = D1 * Scale, d2 = D2 * Scale, d3 = D3 * Scale, d4 = D4 * Scale;
    if (!Finite({d1, d2, d3, d4})) return false;
    const SteelShapeRec* row = nullptr;
    bool radius1 = false, radius2 = false;
    if (Kind == "H") {
        row = Search(HShapeTable, HShapeCount, Name("H", {d1, d2, d3, d4}));
        radius1 = true;
    } else if (Kind == "BOX") {
        if (d3 == d4) row = Search(BoxShapeTable, BoxShapeCount, Name("BOX", {d1, d2, d3}));
    } else if (Kind == "PIPE") {
        row = Search(PipeShapeTable, PipeShapeCount, Name("PIPE", {d1, d2}));
    } else if (Kind == "MIZO") {
        row = Search(ChannelShapeTable, ChannelShapeCount, Name("MIZO", {d1, d2, d3, d4}));
        radius1 = radius2 = true;
    } else if (Kind == "YAMA") {
        row = Search(AngleShapeTable, AngleShapeCount, Name("YAMA", {d1, d2, d3, d4}));
        radius1 = radius2 = true;
    }
    if (!row) return false;

    TakeProperties(*row, props, Scale);
    if (radius1) R1 = row->R1;
    if (radius2) R2 = row->R2;
    return true;
}

bool FindHShapeIn(const std::vector<SteelShapeRec>& rows, double D1, double D2, double D3, double D4,
                  ShapeProps& props, double Scale, std::int16_t& R1)
{
    const double d1 = D1 * Scale, d2 = D2 * Scale, d3 = D3 * Scale, d4 = D4 * Scale;
    if (!Finite({d1, d2, d3, d4})) return false;
    const std::string name = Name("H", {d1, d2, d3, d4});
    for (const SteelShapeRec& row : rows) {
        if (row.Name != name) continue;
        TakeProperties(row, props, Scale);
        R1 = row.R1;
        return true;
    }
    return false;
}

// The result tells whether a table row was found, not whether Cy is usable: a computed Cy also
// returns false. Only the problem text marks a failure, with Cy then 0.
bool LookupChannelShape(double H, double B, double t1, double t2, double& Cy, double Scale, std::string* problem)
{
    if (problem) problem->clear();
    EnsureLoaded();
    const double h = H * Scale, b = B * Scale, w = t1 * Scale, f = t2 * Scale;  // mm
    bool found = false;
    if (Finite({h, b, w, f})) {
        if (const SteelShapeRec* row = Search(ChannelShapeTable, ChannelShapeCount, Name("MIZO", {h, b, w, f}))) {
            Cy = row->Cy;
            found = true;
        }
    }
    if (!found) {
        std::string why;
        ChannelSectionProperties(h, b, w, f, &why);
        if (!why.empty()) {
            Cy = 0.0;
            if (problem) *problem = why;
            return false;
        }
        // Cy is the larger root of f·c² + X·c + Y = 0. For 100 × 50 × 5 × 7.5, X is 1100, Y is
        // −19625 and D is 1798750, so R is about 1341.2 and Cy about 16.08 mm, or 1.608 cm.
        const double X = h * w + 2 * b * f - 4 * w * f;
        const double Y = 2 * w * w * f - h * w * w / 2 - b * b * f;
        const double D = X * X - 4 * f * Y;
        const double R = D > 0 ? std::sqrt(D) : 0.0;
        Cy = (R - X) / (2 * f) / 10;  // mm to cm
    }
    if (Scale == 1000) Cy /= 100;
    return found;
}

bool LookupAngleShape(double A, double B, double t, double r1, double& Cx, double& Cy, double Scale,
                      std::string* problem)
{
    if (problem) problem->clear();
    EnsureLoaded();
    const double a = A * Scale, b = B * Scale, th = t * Scale, r = r1 * Scale;  // mm
    bool found = false;
    if (Finite({a, b, th, r})) {
        if (const SteelShapeRec* row = Search(AngleShapeTable, AngleShapeCount, Name("YAMA", {a, b, th, r}))) {
            Cx = row->Cx;
            Cy = row->Cy;
            found = true;
        }
    }
    if (!found) {
        std::string why;
        AngleSectionProperties(a, b, th, r, &why);
        if (!why.empty()) {
            Cx = Cy = 0.0;
            if (problem) *problem = why;
            return false;
        }
        // First moments of the two legs over the area, measured from the outer faces. For 90 × 90
        // × 10 that is 89000 / 3400 = 26.18 mm, 3400 being twice the area, and the last division
        // makes it 2.618 cm.
        Cx = (th * a * a + (b - th) * th * th) / (2 * (th * a + (b - th) * th)) / 10;
        Cy = (th * b * b + (a - th) * th * th) / (2 * (th * b + (a - th) * th)) / 10;
    }
    if (Scale == 1000) {
        Cx /= 100;
        Cy /= 100;
    }
    return found;
}

SteelShapeRec BuiltUpHShape(double H, double B, double tw, double tf, double r, const ShapeProps& props,
                            double Scale)
{
    SteelShapeRec row;
    row.Name = Name("H", {H / Scale, B / Scale, tw / Scale, tf / Scale});
    row.R1 = numtext::TryRoundInt16(r).value_or(0);
    row.A = props.A;
    row.Ix = props.Ix;
    row.Iy = props.Iy;
    row.ix = props.ix;
    row.iy = props.iy;
    row.Zx = props.Zx;
    row.Zy = props.Zy;
    return row;
}

// Takes dimensions in mm and works in cm, so Iy is expected in cm⁴; only kind 1 uses it. A kind
// other than 1, 6 and 8 leaves Iw and J as they were and gives no problem text.
void CalcTorsionConstants(int kind, double d1, double d2, double d3, double d4, double Iy, double& Iw, double& J,
                          std::string* problem)
{
    if (problem) problem->clear();
    auto fail = [&](const std::string& why) {
        Iw = J = 0.0;
        if (problem) *problem = why;
    };
    std::string why;
    if (kind == 1) {  // H shape: H, B, tw, tf
        HSectionProperties(d1, d2, d3, d4, 0.0, &why);
        if (!why.empty()) return fail(why);
        const double h = (d1 - d4) / 10;  // cm, between flange centres
        Iw = Iy * h * h / 4;
        // Adds width × thickness³ / 3 over the two flanges and the web. For 400 × 200 × 8 × 13, h
        // is 38.7 and J = (2·20·2.197 + 38.7·0.512) / 3, about 35.9 cm⁴.
        J = (2 * (d2 / 10) * std::pow(d4 / 10, 3) + h * std::pow(d3 / 10, 3)) / 3;
    } else if (kind == 6) {  // channel: H, B, t1, t2
        ShapeProps p;
        std::int16_t r1 = 0, r2 = 0;
        if (!FindSteelShape("MIZO", d1, d2, d3, d4, p, 1.0, r1, r2)) {
            p = CalcShapeProperties("MIZO", d1, d2, d3, d4, &why);
            if (!why.empty()) return fail(why);
            // The formula worked in mm while a table row is in cm. Only the three values used
            // below are converted; the rest of p stays in mm units.
            p.A /= 100;
            p.Ix /= 1e4;
            p.Iy /= 1e4;
        }
        double Cy = 0.0;
        // A false result is normal here, as it also stands for a computed Cy; the text in why
        // decides.
        LookupChannelShape(d1, d2, d3, d4, Cy, 1.0, &why);
        if (!why.empty()) return fail(why);
        // Ix is a divisor below, and the values of a table row have not passed a check of their
        // own here.
        if (p.Ix <= 0 || p.A <= 0) return fail("溝形鋼の断面性能が 0 です（MIZO-" + Dim(d1) + "x" + Dim(d2) + "x" + Dim(d3) + "x" + Dim(d4) + "）");
        const double h = (d1 - d4) / 10, tw = d3 / 10, tf = d4 / 10;
        const double b = d2 / 10 - tw / 2;
        const double e = Cy - tw / 2;
        Iw = (h * h / 4) * (p.Iy + p.A * e * e * (1 - p.A * h * h / (4 * p.Ix)));
        J = (2 * b * tf * tf * tf + h * tw * tw * tw) / 3;
    } else if (kind == 8) {  // angle: A, B, t, r1; equal legs taken as A
        AngleSectionProperties(d1, d2, d3, d4, &why);
        if (!why.empty()) return fail(why);
        const double t = d3 / 10;
        // Leg length up to the centre line of the other leg: 90 × 10 gives a = 8.5 cm and J =
        // 2/3·8.5·1, about 5.67 cm⁴.
        const double a = d1 / 10 - t / 2;
        Iw = a * a * a * t * t * t / 18;
        J = 2.0 / 3.0 * a * t * t * t;
    }
}

}  // namespace korvel::core

// Reading the input deck.
#include "solver/deck_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/numtext.h"
#include "solver/deck_companion.h"

namespace korvel::solver {

namespace {

std::string Text(long long n) { return numtext::ShortForm(static_cast<double>(n)); }

// Half of 10^power (power within what a 10-column number can show).
long double HalfUnit(int power)
{
    long double unit = 1;
    for (int k = 0; k < std::abs(power) && k < 400; ++k) unit *= 10;
    return power < 0 ? 0.5L / unit : 0.5L * unit;
}

// Half a unit in the last place to which the deck's writer rounded a number
// of the 10-column form: the fixed form had as many decimals as the columns
// leave beside the sign, the integer digits and the point (its trailing zeros
// then dropped); the exponent form shows every digit of its mantissa. "0" is
// written for 0 alone.
long double RoundingRadius(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    if (text == "0") return 0;
    const bool negative = text.front() == '-';
    const std::size_t e = text.find_first_of("Ee");
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    if (e != std::string_view::npos) {
        int exponent = 0;
        std::string_view digits = text.substr(e + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        return HalfUnit(exponent - decimals);
    }
    const int integerDigits =
        static_cast<int>((point == std::string_view::npos ? mantissa.size() : point) - (negative ? 1 : 0));
    const int available = std::max(0, 10 - (negative ? 1 : 0) - integerDigits - 1);
    return HalfUnit(-available);
}

// A card of the deck: its text, and which of its first columns hold
// something other than a blank, found for the whole card at once (sixteen
// columns at a time), so that the blanks around a field are never looked at
// one by one.
class Card {
public:
    explicit Card(std::string_view text) : m_text(text)
    {
        static_assert(std::endian::native == std::endian::little, "column c + 1 is bit c % 8 of byte c / 8");
        const std::size_t columns = std::min(text.size(), MarkedColumns);
        std::size_t at = 0;
#if defined(__SSE2__)
        const __m128i blanks = _mm_set1_epi8(' ');
        for (; at + 16 <= columns; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            const auto filled = static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blanks)));
            std::memcpy(m_filled.data() + at / 8, &filled, sizeof filled);
        }
#endif
        // The rest one column at a time (all of them without SSE2).
        for (; at < columns; ++at) {
            if (text[at] != ' ') m_filled[at / 8] |= static_cast<std::uint8_t>(1u << (at % 8));
        }
    }

    std::string_view Text() const { return m_text; }

    // The field of `width` columns from column `first` (as far as the card goes).
    std::string_view Field(int first, int width) const
    {
        const std::size_t start = static_cast<std::size_t>(first - 1);
        if (start >= m_text.size()) return {};
        return m_text.substr(start, static_cast<std::size_t>(width));
    }

    // The same field without the blanks before and after its text: empty for
    // a blank field.
    std::string_view Filled(int first, int width) const
    {
        const std::size_t start = static_cast<std::size_t>(first - 1);
        if (start >= m_text.size()) return {};
        if (start + static_cast<std::size_t>(width) > MarkedColumns) {
            std::string_view f = Field(first, width);
            const std::size_t from = f.find_first_not_of(' ');
            if (from == std::string_view::npos) return {};
            return f.substr(from, f.find_last_not_of(' ') + 1 - from);
        }
        // A field is at most ten columns wide: its marks lie within the word
        // read from the byte of its first column.
        std::uint64_t marks = 0;
        std::memcpy(&marks, m_filled.data() + start / 8, 8);
        const std::uint64_t bits = (marks >> (start % 8)) & ((std::uint64_t{1} << width) - 1);
        if (bits == 0) return {};
        const int from = std::countr_zero(bits);
        const int to = 63 - std::countl_zero(bits);
        return m_text.substr(start + static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1));
    }

private:
    // The columns whose blanks are marked; fields beyond them (no deck has
    // any) are looked at directly.
    static constexpr std::size_t MarkedColumns = 128;
    std::string_view m_text;
    // Bit c % 8 of byte c / 8: column c + 1 is not a blank; eight bytes more,
    // so that the marks of any field can be read as one word.
    std::array<std::uint8_t, MarkedColumns / 8 + 8> m_filled{};
};

class Cards {
public:
    Cards(const std::vector<std::string_view>& lines, const ExactValues* companion)
        : m_lines(lines), m_companion(companion)
    {
    }

    // The next line; the end of the deck raises DeckError naming what was due.
    Card Next(const char* what)
    {
        if (m_next >= m_lines.size()) {
            throw DeckError(std::string("入力デッキが途中で終わっています（") + what + "）");
        }
        return Card(m_lines[m_next++]);
    }
    bool AtEnd() const { return m_next >= m_lines.size(); }
    std::size_t Remaining() const { return m_lines.size() - m_next; }
    int LineNo() const { return static_cast<int>(m_next); }  // of the line last read

    [[noreturn]] void Fail(const std::string& message) const
    {
        throw DeckError("入力デッキの " + Text(LineNo()) + " 行目：" + message);
    }

    // A real field of the deck at `target`: its value as the text reads, its
    // exact value from the companion noted in `exact` where the companion
    // has one for this field that rounds to the text. A direction cosine may
    // also differ by the rounding of a double unit vector (its text is that
    // of a double cosine, all of whose digits may be rounding near 0).
    double Real(const Card& line, int first, int width, const char* what, ExactField target,
                std::vector<ExactField>& exact)
    {
        const std::string_view f = line.Filled(first, width);
        if (f.empty()) return 0.0;
        const double value = NumberOf(line, f, first, width, what);
        const std::size_t field = m_fields++;
        if (m_companion == nullptr) return value;
        const auto& values = m_companion->values;
        while (m_nextExact < values.size() && values[m_nextExact].first < field) ++m_nextExact;
        if (m_nextExact == values.size() || values[m_nextExact].first != field) return value;
        const long double meant = values[m_nextExact].second;
        const long double off = std::fabs(meant - static_cast<long double>(value));
        const long double allowed = RoundingRadius(f) * (1 + 1e-12L) + std::fabs(value) * 0x1p-52L;
        const bool direction = target.kind == ExactField::Kind::Boundary && target.component >= 3;
        if (off <= allowed || (direction && off <= 0x1p-50L)) {
            target.value = meant;
            target.read = value;
            exact.push_back(target);
        }
        return value;
    }

    // The number of real fields that hold a number, read so far.
    std::size_t RealFields() const { return m_fields; }

    // A field's number; a blank field reads as 0.
    double Number(const Card& line, int first, int width, const char* what) const
    {
        const std::string_view f = line.Filled(first, width);
        return f.empty() ? 0.0 : NumberOf(line, f, first, width, what);
    }

    int Int(const Card& line, int first, int width, const char* what) const
    {
        const double v = Number(line, first, width, what);
        // Within ±1e9 a whole number is its own truncation (the number is
        // finite: NumberOf gives no other).
        if (std::fabs(v) > 1e9 || v != static_cast<double>(static_cast<long long>(v))) NotWhole(what);
        return static_cast<int>(v);
    }

    // A count of a 5-column field: 0..99999, the most five digits hold
    // (a field such as "1e9" reads as a number far beyond them).
    int Count(const Card& line, int first, const char* what) const
    {
        const int n = Int(line, first, 5, what);
        if (n < 0) Fail(std::string(what) + " が負です");
        if (n > MaxDeckCount) Fail(std::string(what) + "（" + Text(n) + "）が上限 " + Text(MaxDeckCount) + " を超えています");
        return n;
    }

    void Range(int value, int low, int high, const char* what) const
    {
        if (value < low || value > high) OutOfRange(value, low, high, what);
    }

private:
    // The refusals of the reading above, kept apart from it.
    [[noreturn, gnu::cold]] void NotWhole(const char* what) const { Fail(std::string(what) + " が整数ではありません"); }
    [[noreturn, gnu::cold]] void OutOfRange(int value, int low, int high, const char* what) const
    {
        Fail(std::string(what) + "（" + Text(value) + "）が " + Text(low) + "～" + Text(high) + " の範囲外です");
    }

    // The number of a field that is not blank: `f` is its text without the
    // blanks around it, the field itself is `width` columns from `first`.
    double NumberOf(const Card& line, std::string_view f, int first, int width, const char* what) const
    {
        if (const std::optional<double> plain = numtext::PlainDecimalValue(f)) return *plain;
        return OtherNumberOf(line, f, first, width, what);
    }
    // The same for a field that is not a plain decimal number.
    double OtherNumberOf(const Card& line, std::string_view f, int first, int width,
                         const char* what) const
    {
        if (!numtext::IsCompleteNumber(f)) {
            Fail(std::string(what) + "（" + Text(first) + " 桁目）が数値ではありません：「" +
                 std::string(line.Field(first, width)) + "」");
        }
        const double v = numtext::Val(f);
        if (!std::isfinite(v)) Fail(std::string(what) + " が範囲を超えています");
        return v;
    }

    const std::vector<std::string_view>& m_lines;
    std::size_t m_next = 0;
    const ExactValues* m_companion;
    std::size_t m_fields = 0;     // real fields read
    std::size_t m_nextExact = 0;  // the companion's next value
};

ExactField At(ExactField::Kind kind, std::size_t item, int component)
{
    return {kind, static_cast<int>(item), component, 0, 0};
}

void ReadNodes(Cards& in, int count, Deck& deck)
{
    // One card per node: a count beyond the cards left cannot be read, and
    // nothing is set aside for it.
    if (static_cast<std::size_t>(count) > in.Remaining()) {
        throw DeckError("入力デッキが途中で終わっています（節点数 " + Text(count) + " に対して節点の行が足りません）");
    }
    deck.nodes.resize(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        const Card line = in.Next("節点");
        if (in.Int(line, 1, 5, "節点番号") != n) in.Fail("節点番号が順番どおりではありません");
        DeckNode& node = deck.nodes[n - 1];
        for (int k = 0; k < 6; ++k) {
            // The usual texts "0" and "1" as they stand; any other is read
            // as a number, and refused unless it is 0 or 1.
            const std::string_view code = line.Filled(6 + 5 * k, 5);
            if (code == "0" || code == "1") {
                node.restraint[k] = code[0] - '0';
                continue;
            }
            node.restraint[k] = in.Int(line, 6 + 5 * k, 5, "拘束コード");
            if (node.restraint[k] != 0 && node.restraint[k] != 1) in.Fail("拘束コードは 0 か 1 です");
        }
        const std::size_t at = static_cast<std::size_t>(n - 1);
        node.x = in.Real(line, 36, 10, "X 座標", At(ExactField::Kind::NodeCoordinate, at, 0), deck.exact);
        node.y = in.Real(line, 46, 10, "Y 座標", At(ExactField::Kind::NodeCoordinate, at, 1), deck.exact);
        node.z = in.Real(line, 56, 10, "Z 座標", At(ExactField::Kind::NodeCoordinate, at, 2), deck.exact);
    }
}

std::array<bool, 6> Releases(Cards& in, const Card& line, int first)
{
    std::array<bool, 6> r{};
    const std::string_view f = line.Field(first, 6);
    for (std::size_t k = 0; k < 6; ++k) {
        const char c = k < f.size() ? f[k] : ' ';
        if (c == '1') {
            r[k] = true;
        } else if (c != '0' && c != ' ') {
            in.Fail("材端の解放コードは 0 か 1 です");
        }
    }
    return r;
}

// The fixed-end sets of case `c` (1 ..) of the deck: the first case's in
// place, the others among its further cases.
std::vector<FixedEndSet>& CaseSets(Deck& deck, int c)
{
    return c == 1 ? deck.fixedEndSets : deck.moreCases[static_cast<std::size_t>(c) - 2].fixedEndSets;
}
std::vector<ExactField>& CaseFields(Deck& deck, int c)
{
    return c == 1 ? deck.exact : deck.moreCases[static_cast<std::size_t>(c) - 2].exact;
}

void ReadBeamGroup(Cards& in, const Card& header, Deck& deck)
{
    const int beams = in.Count(header, 6, "要素数");
    const int sections = in.Count(header, 11, "断面数");
    const int allSets = in.Count(header, 16, "固定端力の数");
    const int materials = in.Count(header, 21, "材料数");
    // One block of sets per load case, the beams numbering those of the first.
    const int cases = deck.Cases();
    if (allSets % cases != 0) in.Fail("固定端力の数が荷重ケース数で割り切れません");
    const int sets = allSets / cases;

    for (int m = 1; m <= materials; ++m) {
        const Card line = in.Next("材料");
        if (in.Int(line, 1, 5, "材料番号") != m) in.Fail("材料番号が順番どおりではありません");
        const std::size_t at = static_cast<std::size_t>(m - 1);
        Material mat;
        mat.E = in.Real(line, 6, 10, "ヤング係数", At(ExactField::Kind::Material, at, 0), deck.exact);
        mat.nu = in.Real(line, 16, 10, "ポアソン比", At(ExactField::Kind::Material, at, 1), deck.exact);
        if (mat.E < 0) in.Fail("ヤング係数が負です");
        if (mat.nu <= -1) in.Fail("ポアソン比は -1 より大きくしてください");
        deck.materials.push_back(mat);
    }
    for (int s = 1; s <= sections; ++s) {
        const Card line = in.Next("断面");
        if (in.Int(line, 1, 5, "断面番号") != s) in.Fail("断面番号が順番どおりではありません");
        SectionSet set;
        const std::size_t at = static_cast<std::size_t>(s - 1);
        const auto field = [&](int column, const char* what, int component) {
            return in.Real(line, column, 10, what, At(ExactField::Kind::Section, at, component), deck.exact);
        };
        set.ax = field(6, "断面積", 0);
        set.a2 = field(16, "せん断断面積", 1);
        set.a3 = field(26, "せん断断面積", 2);
        set.j = field(36, "ねじり定数", 3);
        set.i2 = field(46, "断面二次モーメント", 4);
        set.i3 = field(56, "断面二次モーメント", 5);
        if (set.ax < 0 || set.a3 < 0 || set.i2 < 0) in.Fail("断面の値が負です");
        deck.sections.push_back(set);
    }
    for (int k = 0; k < 3; ++k) in.Next("区切り");
    // Two cards per fixed-end set, as for the beams below.
    for (int k = 1; k <= cases; ++k) {
        CaseSets(deck, k).reserve(std::min(static_cast<std::size_t>(sets), in.Remaining() / 2));
    }
    for (int s = 1; s <= allSets; ++s) {
        FixedEndSet set;
        const Card first = in.Next("固定端力");
        if (in.Int(first, 1, 5, "固定端力の番号") != s) in.Fail("固定端力の番号が順番どおりではありません");
        const int loadCase = 1 + (s - 1) / sets;
        std::vector<ExactField>& fields = CaseFields(deck, loadCase);
        const std::size_t at = static_cast<std::size_t>((s - 1) % sets);
        for (int c = 0; c < 6; ++c) {
            set.f[c] = in.Real(first, 6 + 10 * c, 10, "固定端力", At(ExactField::Kind::FixedEnd, at, c), fields);
        }
        const Card second = in.Next("固定端力");
        for (int c = 0; c < 6; ++c) {
            set.f[6 + c] =
                in.Real(second, 6 + 10 * c, 10, "固定端力", At(ExactField::Kind::FixedEnd, at, 6 + c), fields);
        }
        CaseSets(deck, loadCase).push_back(set);
    }
    const int nodeCount = static_cast<int>(deck.nodes.size());
    // Two cards per beam: room for as many as the cards left can hold.
    deck.beams.reserve(std::min(static_cast<std::size_t>(beams), in.Remaining() / 2));
    for (int e = 1; e <= beams; ++e) {
        const Card line = in.Next("要素");
        if (in.Int(line, 1, 5, "要素番号") != e) in.Fail("要素番号が順番どおりではありません");
        Beam b;
        b.nodeI = in.Int(line, 6, 5, "I 端の節点");
        b.nodeJ = in.Int(line, 11, 5, "J 端の節点");
        b.material = in.Int(line, 21, 5, "材料番号");
        b.section = in.Int(line, 26, 5, "断面番号");
        b.fixedEndSet = in.Int(line, 31, 5, "固定端力の番号");
        in.Range(b.nodeI, 1, nodeCount, "I 端の節点");
        in.Range(b.nodeJ, 1, nodeCount, "J 端の節点");
        if (b.nodeI == b.nodeJ) in.Fail("両端が同じ節点です");
        in.Range(b.material, 1, materials, "材料番号");
        in.Range(b.section, 1, sections, "断面番号");
        in.Range(b.fixedEndSet, 0, sets, "固定端力の番号");
        const std::array<bool, 6> atI = Releases(in, line, 51);
        const std::array<bool, 6> atJ = Releases(in, line, 57);
        for (int k = 0; k < 6; ++k) {
            b.released[k] = atI[k];
            b.released[6 + k] = atJ[k];
        }
        const Card axes = in.Next("要素の座標軸");
        // The default card as it is written, "0" and "-1", needs no reading.
        const bool usual = axes.Filled(1, 10) == "0" && axes.Filled(11, 10) == "-1";
        if (!usual && (in.Int(axes, 1, 10, "参照節点") != 0 || in.Int(axes, 11, 10, "座標軸の指定") != -1)) {
            in.Fail("要素の座標軸は既定（参照節点 0、指定 -1）だけを扱えます");
        }
        deck.beams.push_back(b);
    }
}

void ReadBoundaryGroup(Cards& in, const Card& header, Deck& deck)
{
    const int count = in.Count(header, 6, "境界要素数");
    in.Int(in.Next("境界要素の指定"), 1, 10, "境界要素の指定");
    const int nodeCount = static_cast<int>(deck.nodes.size());
    deck.boundaries.reserve(std::min(static_cast<std::size_t>(count), in.Remaining() / 2));
    for (int k = 1; k <= count; ++k) {
        const Card line = in.Next("境界要素");
        Boundary b;
        b.node = in.Int(line, 1, 5, "節点番号");
        in.Range(b.node, 1, nodeCount, "節点番号");
        b.dispCode = in.Int(line, 26, 5, "変位コード");
        b.rotCode = in.Int(line, 31, 5, "回転コード");
        if ((b.dispCode != 0 && b.dispCode != 1) || (b.rotCode != 0 && b.rotCode != 1)) {
            in.Fail("境界要素のコードは 0 か 1 です");
        }
        const std::size_t at = static_cast<std::size_t>(k - 1);
        b.disp = in.Real(line, 41, 10, "強制変位", At(ExactField::Kind::Boundary, at, 0), deck.exact);
        b.rot = in.Real(line, 51, 10, "強制回転角", At(ExactField::Kind::Boundary, at, 1), deck.exact);
        b.stiffness = in.Real(line, 61, 10, "ばね定数", At(ExactField::Kind::Boundary, at, 2), deck.exact);
        if (b.stiffness < 0) in.Fail("ばね定数が負です");
        const Card dir = in.Next("境界要素の方向");
        for (int c = 0; c < 3; ++c) {
            b.dir[c] = in.Real(dir, 1 + 10 * c, 10, "方向", At(ExactField::Kind::Boundary, at, 3 + c), deck.exact);
        }
        if (b.dir[0] == 0 && b.dir[1] == 0 && b.dir[2] == 0) in.Fail("境界要素の方向がありません");
        deck.boundaries.push_back(b);
    }
}

}  // namespace

ExactDeck ExactValuesOf(const Deck& deck)
{
    ExactDeck x;
    x.nodes.reserve(deck.nodes.size());
    for (const DeckNode& n : deck.nodes) x.nodes.push_back({n.restraint, n.x, n.y, n.z});
    for (const Material& m : deck.materials) x.materials.push_back({m.E, m.nu});
    for (const SectionSet& s : deck.sections) x.sections.push_back({s.ax, s.a2, s.a3, s.j, s.i2, s.i3});
    x.beams = deck.beams;
    for (const Boundary& b : deck.boundaries) {
        x.boundaries.push_back({b.node, b.dispCode, b.rotCode, b.disp, b.rot, b.stiffness, {b.dir[0], b.dir[1], b.dir[2]}});
    }
    x.ownNodes = deck.ownNodes;
    ExactCaseValuesOf(deck, deck.exact, x);
    for (const ExactField& e : deck.exact) {
        const std::size_t i = static_cast<std::size_t>(e.item);
        const std::size_t c = static_cast<std::size_t>(e.component);
        switch (e.kind) {
        case ExactField::Kind::NodeCoordinate:
            (c == 0 ? x.nodes[i].x : c == 1 ? x.nodes[i].y : x.nodes[i].z) = e.value;
            break;
        case ExactField::Kind::Material:
            (c == 0 ? x.materials[i].E : x.materials[i].nu) = e.value;
            break;
        case ExactField::Kind::Section: {
            SectionSetT<long double>& s = x.sections[i];
            long double* const parts[6] = {&s.ax, &s.a2, &s.a3, &s.j, &s.i2, &s.i3};
            *parts[c] = e.value;
            break;
        }
        case ExactField::Kind::Boundary: {
            BoundaryT<long double>& b = x.boundaries[i];
            (c == 0 ? b.disp : c == 1 ? b.rot : c == 2 ? b.stiffness : b.dir[c - 3]) = e.value;
            break;
        }
        case ExactField::Kind::FixedEnd:
        case ExactField::Kind::Load:
            break;  // the case's, above
        }
    }
    return x;
}

void ExactCaseValuesOf(const Deck& deck, const std::vector<ExactField>& fields, ExactDeck& exact)
{
    exact.fixedEndSets.clear();
    exact.fixedEndSets.reserve(deck.fixedEndSets.size());
    for (const FixedEndSet& f : deck.fixedEndSets) {
        FixedEndSetT<long double>& e = exact.fixedEndSets.emplace_back();
        for (std::size_t c = 0; c < 12; ++c) e.f[c] = f.f[c];
    }
    exact.loads.clear();
    exact.loads.reserve(deck.loads.size());
    for (const auto& l : deck.loads) exact.loads.push_back({l[0], l[1], l[2], l[3], l[4], l[5]});
    for (const ExactField& e : fields) {
        const std::size_t i = static_cast<std::size_t>(e.item);
        const std::size_t c = static_cast<std::size_t>(e.component);
        if (e.kind == ExactField::Kind::FixedEnd) {
            exact.fixedEndSets[i].f[c] = e.value;
        } else if (e.kind == ExactField::Kind::Load) {
            // The cards of one node add up: each exact value replaces what its card read.
            exact.loads[i][c] += e.value - e.read;
        }
    }
}

void SwapDeckCase(Deck& deck, int c)
{
    DeckCaseT<double>& other = deck.moreCases.at(static_cast<std::size_t>(c) - 2);
    std::swap(deck.fixedEndSets, other.fixedEndSets);
    std::swap(deck.loads, other.loads);
}

std::vector<ExactField> CaseExactFields(const Deck& deck, int c)
{
    if (c != 1) return deck.moreCases.at(static_cast<std::size_t>(c) - 2).exact;
    std::vector<ExactField> fields;
    for (const ExactField& e : deck.exact) {
        if (e.kind == ExactField::Kind::FixedEnd || e.kind == ExactField::Kind::Load) fields.push_back(e);
    }
    return fields;
}

Deck ReadDeck(const std::vector<std::string>& lines)
{
    return ReadDeck(std::vector<std::string_view>(lines.begin(), lines.end()));
}

Deck ReadDeck(const std::vector<std::string_view>& lines, const ExactValues* companion)
{
    if (companion != nullptr) {
        DeckFingerprint fingerprint;
        for (const std::string_view line : lines) fingerprint.Line(line);
        if (fingerprint.Value() != companion->fingerprint || fingerprint.Lines() != companion->lines) {
            companion = nullptr;
        }
    }
    Cards in(lines, companion);
    Deck deck;
    if (companion != nullptr) deck.ownNodes = companion->ownNodes;
    in.Next("タイトル");
    const Card control = in.Next("制御データ");
    const int nodes = in.Count(control, 1, "節点数");
    const int groups = in.Count(control, 6, "要素グループ数");
    const int cases = in.Count(control, 11, "荷重ケース数");
    if (cases < 1) in.Fail("荷重ケース数は 1 以上です");
    deck.moreCases.resize(static_cast<std::size_t>(cases) - 1);
    ReadNodes(in, nodes, deck);
    deck.loads.assign(static_cast<std::size_t>(nodes), {});
    for (DeckCaseT<double>& other : deck.moreCases) other.loads.assign(static_cast<std::size_t>(nodes), {});

    for (int g = 0; g < groups; ++g) {
        const Card header = in.Next("要素グループ");
        const int type = in.Int(header, 1, 5, "要素の種類");
        if (type == 2) {
            if (!deck.beams.empty() || !deck.materials.empty()) in.Fail("はり要素のグループが二つあります");
            ReadBeamGroup(in, header, deck);
        } else if (type == 7) {
            ReadBoundaryGroup(in, header, deck);
        } else {
            in.Fail("要素の種類 " + Text(type) + " は扱えません（2 はり、7 境界要素）");
        }
    }

    while (true) {
        const Card line = in.Next("荷重");
        if (line.Text().find_first_not_of(' ') == std::string::npos) break;
        const int node = in.Int(line, 1, 5, "節点番号");
        in.Range(node, 1, nodes, "節点番号");
        const int loadCase = in.Int(line, 6, 5, "荷重ケース");
        in.Range(loadCase, 1, cases, "荷重ケース");
        std::vector<std::array<double, 6>>& loads =
            loadCase == 1 ? deck.loads : deck.moreCases[static_cast<std::size_t>(loadCase) - 2].loads;
        std::vector<ExactField>& fields = CaseFields(deck, loadCase);
        const std::size_t at = static_cast<std::size_t>(node - 1);
        for (int c = 0; c < 6; ++c) {
            loads[at][c] += in.Real(line, 11 + 10 * c, 10, "荷重", At(ExactField::Kind::Load, at, c), fields);
        }
    }
    in.Next("終わり");
    // The exact fields grew one by one; what they hold is all that stays.
    deck.exact.shrink_to_fit();
    for (DeckCaseT<double>& other : deck.moreCases) other.exact.shrink_to_fit();
    return deck;
}

}  // namespace korvel::solver

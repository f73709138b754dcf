// Reading the input deck.
#include "solver/deck_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/numtext.h"

namespace korvel::solver {

namespace {

std::string Text(long long n) { return numtext::ShortForm(static_cast<double>(n)); }

class Cards {
public:
    explicit Cards(const std::vector<std::string_view>& lines) : m_lines(lines) {}

    // The next line; the end of the deck raises DeckError naming what was due.
    std::string_view Next(const char* what)
    {
        if (m_next >= m_lines.size()) {
            throw DeckError(std::string("入力デッキが途中で終わっています（") + what + "）");
        }
        return m_lines[m_next++];
    }
    bool AtEnd() const { return m_next >= m_lines.size(); }
    std::size_t Remaining() const { return m_lines.size() - m_next; }
    int LineNo() const { return static_cast<int>(m_next); }  // of the line last read

    [[noreturn]] void Fail(const std::string& message) const
    {
        throw DeckError("入力デッキの " + Text(LineNo()) + " 行目：" + message);
    }

    std::string_view Field(std::string_view line, int first, int width) const
    {
        const std::size_t start = static_cast<std::size_t>(first - 1);
        if (start >= line.size()) return {};
        return line.substr(start, static_cast<std::size_t>(width));
    }

    double Real(std::string_view line, int first, int width, const char* what) const
    {
        const std::string_view f = Field(line, first, width);
        if (f.find_first_not_of(' ') == std::string_view::npos) return 0.0;
        if (const std::optional<double> plain = numtext::PlainDecimalValue(f)) return *plain;
        if (!numtext::IsCompleteNumber(f)) {
            Fail(std::string(what) + "（" + Text(first) + " 桁目）が数値ではありません：「" + std::string(f) + "」");
        }
        const double v = numtext::Val(f);
        if (!std::isfinite(v)) Fail(std::string(what) + " が範囲を超えています");
        return v;
    }

    int Int(std::string_view line, int first, int width, const char* what) const
    {
        const double v = Real(line, first, width, what);
        if (v != std::floor(v) || std::fabs(v) > 1e9) Fail(std::string(what) + " が整数ではありません");
        return static_cast<int>(v);
    }

    // A count of a 5-column field: 0..99999, the most five digits hold
    // (a field such as "1e9" reads as a number far beyond them).
    int Count(std::string_view line, int first, const char* what) const
    {
        const int n = Int(line, first, 5, what);
        if (n < 0) Fail(std::string(what) + " が負です");
        if (n > MaxDeckCount) Fail(std::string(what) + "（" + Text(n) + "）が上限 " + Text(MaxDeckCount) + " を超えています");
        return n;
    }

    void Range(int value, int low, int high, const char* what) const
    {
        if (value < low || value > high) {
            Fail(std::string(what) + "（" + Text(value) + "）が " + Text(low) + "～" + Text(high) + " の範囲外です");
        }
    }

private:
    const std::vector<std::string_view>& m_lines;
    std::size_t m_next = 0;
};

void ReadNodes(Cards& in, int count, Deck& deck)
{
    // One card per node: a count beyond the cards left cannot be read, and
    // nothing is set aside for it.
    if (static_cast<std::size_t>(count) > in.Remaining()) {
        throw DeckError("入力デッキが途中で終わっています（節点数 " + Text(count) + " に対して節点の行が足りません）");
    }
    deck.nodes.resize(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        const std::string_view line = in.Next("節点");
        if (in.Int(line, 1, 5, "節点番号") != n) in.Fail("節点番号が順番どおりではありません");
        DeckNode& node = deck.nodes[n - 1];
        for (int k = 0; k < 6; ++k) {
            node.restraint[k] = in.Int(line, 6 + 5 * k, 5, "拘束コード");
            if (node.restraint[k] != 0 && node.restraint[k] != 1) in.Fail("拘束コードは 0 か 1 です");
        }
        node.x = in.Real(line, 36, 10, "X 座標");
        node.y = in.Real(line, 46, 10, "Y 座標");
        node.z = in.Real(line, 56, 10, "Z 座標");
    }
}

std::array<bool, 6> Releases(Cards& in, std::string_view line, int first)
{
    std::array<bool, 6> r{};
    const std::string_view f = in.Field(line, first, 6);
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

void ReadBeamGroup(Cards& in, std::string_view header, Deck& deck)
{
    const int beams = in.Count(header, 6, "要素数");
    const int sections = in.Count(header, 11, "断面数");
    const int sets = in.Count(header, 16, "固定端力の数");
    const int materials = in.Count(header, 21, "材料数");

    for (int m = 1; m <= materials; ++m) {
        const std::string_view line = in.Next("材料");
        if (in.Int(line, 1, 5, "材料番号") != m) in.Fail("材料番号が順番どおりではありません");
        Material mat{in.Real(line, 6, 10, "ヤング係数"), in.Real(line, 16, 10, "ポアソン比")};
        if (mat.E < 0) in.Fail("ヤング係数が負です");
        if (mat.nu <= -1) in.Fail("ポアソン比は -1 より大きくしてください");
        deck.materials.push_back(mat);
    }
    for (int s = 1; s <= sections; ++s) {
        const std::string_view line = in.Next("断面");
        if (in.Int(line, 1, 5, "断面番号") != s) in.Fail("断面番号が順番どおりではありません");
        SectionSet set;
        set.ax = in.Real(line, 6, 10, "断面積");
        set.a2 = in.Real(line, 16, 10, "せん断断面積");
        set.a3 = in.Real(line, 26, 10, "せん断断面積");
        set.j = in.Real(line, 36, 10, "ねじり定数");
        set.i2 = in.Real(line, 46, 10, "断面二次モーメント");
        set.i3 = in.Real(line, 56, 10, "断面二次モーメント");
        if (set.ax < 0 || set.a3 < 0 || set.i2 < 0) in.Fail("断面の値が負です");
        deck.sections.push_back(set);
    }
    for (int k = 0; k < 3; ++k) in.Next("区切り");
    // Two cards per fixed-end set, as for the beams below.
    deck.fixedEndSets.reserve(std::min(static_cast<std::size_t>(sets), in.Remaining() / 2));
    for (int s = 1; s <= sets; ++s) {
        FixedEndSet set;
        const std::string_view first = in.Next("固定端力");
        if (in.Int(first, 1, 5, "固定端力の番号") != s) in.Fail("固定端力の番号が順番どおりではありません");
        for (int c = 0; c < 6; ++c) set.f[c] = in.Real(first, 6 + 10 * c, 10, "固定端力");
        const std::string_view second = in.Next("固定端力");
        for (int c = 0; c < 6; ++c) set.f[6 + c] = in.Real(second, 6 + 10 * c, 10, "固定端力");
        deck.fixedEndSets.push_back(set);
    }
    const int nodeCount = static_cast<int>(deck.nodes.size());
    // Two cards per beam: room for as many as the cards left can hold.
    deck.beams.reserve(std::min(static_cast<std::size_t>(beams), in.Remaining() / 2));
    for (int e = 1; e <= beams; ++e) {
        const std::string_view line = in.Next("要素");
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
        const std::string_view axes = in.Next("要素の座標軸");
        if (in.Int(axes, 1, 10, "参照節点") != 0 || in.Int(axes, 11, 10, "座標軸の指定") != -1) {
            in.Fail("要素の座標軸は既定（参照節点 0、指定 -1）だけを扱えます");
        }
        deck.beams.push_back(b);
    }
}

void ReadBoundaryGroup(Cards& in, std::string_view header, Deck& deck)
{
    const int count = in.Count(header, 6, "境界要素数");
    in.Int(in.Next("境界要素の指定"), 1, 10, "境界要素の指定");
    const int nodeCount = static_cast<int>(deck.nodes.size());
    deck.boundaries.reserve(std::min(static_cast<std::size_t>(count), in.Remaining() / 2));
    for (int k = 1; k <= count; ++k) {
        const std::string_view line = in.Next("境界要素");
        Boundary b;
        b.node = in.Int(line, 1, 5, "節点番号");
        in.Range(b.node, 1, nodeCount, "節点番号");
        b.dispCode = in.Int(line, 26, 5, "変位コード");
        b.rotCode = in.Int(line, 31, 5, "回転コード");
        if ((b.dispCode != 0 && b.dispCode != 1) || (b.rotCode != 0 && b.rotCode != 1)) {
            in.Fail("境界要素のコードは 0 か 1 です");
        }
        b.disp = in.Real(line, 41, 10, "強制変位");
        b.rot = in.Real(line, 51, 10, "強制回転角");
        b.stiffness = in.Real(line, 61, 10, "ばね定数");
        if (b.stiffness < 0) in.Fail("ばね定数が負です");
        const std::string_view dir = in.Next("境界要素の方向");
        for (int c = 0; c < 3; ++c) b.dir[c] = in.Real(dir, 1 + 10 * c, 10, "方向");
        if (b.dir[0] == 0 && b.dir[1] == 0 && b.dir[2] == 0) in.Fail("境界要素の方向がありません");
        deck.boundaries.push_back(b);
    }
}

}  // namespace

Deck ReadDeck(const std::vector<std::string>& lines)
{
    return ReadDeck(std::vector<std::string_view>(lines.begin(), lines.end()));
}

Deck ReadDeck(const std::vector<std::string_view>& lines)
{
    Cards in(lines);
    Deck deck;
    in.Next("タイトル");
    const std::string_view control = in.Next("制御データ");
    const int nodes = in.Count(control, 1, "節点数");
    const int groups = in.Count(control, 6, "要素グループ数");
    if (in.Int(control, 11, 5, "荷重ケース数") != 1) in.Fail("荷重ケース数は 1 だけを扱えます");
    ReadNodes(in, nodes, deck);
    deck.loads.assign(static_cast<std::size_t>(nodes), {});

    for (int g = 0; g < groups; ++g) {
        std::string_view header = in.Next("要素グループ");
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
        const std::string_view line = in.Next("荷重");
        if (line.find_first_not_of(' ') == std::string::npos) break;
        const int node = in.Int(line, 1, 5, "節点番号");
        in.Range(node, 1, nodes, "節点番号");
        if (in.Int(line, 6, 5, "荷重ケース") != 1) in.Fail("荷重ケースは 1 だけを扱えます");
        for (int c = 0; c < 6; ++c) deck.loads[node - 1][c] += in.Real(line, 11 + 10 * c, 10, "荷重");
    }
    in.Next("終わり");
    return deck;
}

}  // namespace korvel::solver

/*
 * Builds the lines of the design-conditions block and the load-combination table, and appends them
 * to a listing. Load cases stand seven columns apart in blocks: cases 1 to 10 first and, with more
 * than ten, a second block from 11 to the last. ColumnLines does the placing and writes into the
 * caller's vector, where a line appears once it wraps or is finished. SteelConditionLines ends
 * with the combination table, so both print functions share that layout.
 */
#include "design/steel/steel_conditions.h"

#include <algorithm>

#include "design/common/listing_file.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::steel {

namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// x formatted with the mask, right-aligned in w characters (longer texts whole).
std::string Fmt(double x, const char* mask, int w) {
    // Measured with SjisWidth, as in ColumnLines, so that padding and column positions agree.
    std::string s = numtext::FormatMask(x, mask);
    const int width = textfile::SjisWidth(s);
    if (width < w) s = Blanks(w - width) + s;
    return s;
}

// Builds lines of items placed at columns counted from 1; an item whose
// column the line has already reached goes to the next line.
class ColumnLines {
public:
    ColumnLines(std::vector<std::string>& out, std::string start) : m_out(out), m_line(std::move(start)) {}
    void Put(int column, const std::string& item) {
        const int used = textfile::SjisWidth(m_line);
        // An item at column c needs c - 1 columns filled. After "LOCN 1" at 25 to 30, used is 30
        // and column 32 gets one blank; with 32 or more used, a new line starts and the item keeps
        // its column.
        if (used >= column) {
            m_out.push_back(m_line);
            m_line = Blanks(column - 1);
        } else {
            m_line += Blanks(column - 1 - used);
        }
        m_line += item;
    }
    // Has to follow the last Put: the line being built reaches the output only here.
    void Finish() {
        m_line += ' ';
        m_out.push_back(m_line);
    }

private:
    std::vector<std::string>& m_out;
    std::string m_line;
};


double FactorAt(const SteelCondRec& c, int k, int i) { return c.Factor.At(k, i); }

void CombinationBlock(std::vector<std::string>& out, const SteelCondRec& c, int first, int last) {
    ColumnLines header(out, Blanks(18) + "CASE");
    // Columns count from the block's first case, so case 11 stands at 25 again.
    for (int i = first; i <= last; ++i) header.Put(25 + 7 * (i - first), "LOCN" + Fmt(i, "#0", 2));
    header.Finish();
    for (int k = 1; k <= c.NEND; ++k) {
        ColumnLines row(out, Blanks(19) + Fmt(k, "#0", 2));
        for (int i = first; i <= last; ++i)
            row.Put(25 + 7 * (i - first), Fmt(FactorAt(c, k, i), "#0.000", 6));
        row.Finish();
    }
}

void FaceBlock(std::vector<std::string>& out, const SteelCondRec& c, int first, int last) {
    ColumnLines label(out, "");
    for (int i = first; i <= last; ++i) label.Put(18 + 7 * (i - first), "LOCN" + Fmt(i, "#0", 2));
    label.Finish();
    ColumnLines flag(out, "");
    // The first label fills columns 18 to 23, so its flag at 21 stands beneath it.
    for (int i = first; i <= last; ++i)
        flag.Put(21 + 7 * (i - first), Fmt(Item(c.FaceFlag, static_cast<std::size_t>(i)), "0", 1));
    flag.Finish();
}

}  // namespace

std::vector<std::string> LoadCombinationLines(const SteelCondRec& c, bool betweenBlocks) {
    std::vector<std::string> out{"", " ", Blanks(21) + "◆   荷重の組み合わせ   ◆ ", " "};
    const int n = c.NLoad;
    // With no load cases this still prints the CASE line and the NEND row numbers, without
    // factors.
    CombinationBlock(out, c, 1, std::min(10, n));
    if (n > 10) {
        if (betweenBlocks) out.push_back(" ");
        // The second block takes all remaining cases, however many, and repeats the NEND rows.
        CombinationBlock(out, c, 11, n);
    }
    return out;
}

std::vector<std::string> SteelConditionLines(const SteelCondRec& c) {
    std::vector<std::string> out;
    const std::string b18 = Blanks(18);
    out.push_back(Blanks(21) + "◆    断面算定要領     ◆ ");
    out.push_back(" ");
    out.push_back(b18 + (c.IHABA == 1 ? "幅厚比   ............    無視する" : "幅厚比   ............    考慮する"));
    out.push_back(b18 + (c.JFace == 0 ? "フェ-スをとらない" : "フェ-スをとる"));
    out.push_back(b18 + "Ｈ形鋼のスカ-ラップ半径  r = " + Fmt(c.SCARAP, "#0", 2));
    out.push_back(b18 + (c.IWELD == 0 ? "端部溶接部      :        全強設計" : "端部溶接部      :    0.9 掛け設計"));
    out.push_back("");
    out.push_back(Blanks(25) + "( Ｈ鋼梁の場合 )");
    out.push_back(b18 + (c.KWEB == 1 ? "端部の断面係数はウエブを無視する" : "端部の断面係数はウエブを考慮する"));
    // Without a distinction between end and centre the joint distances are left out.
    if (c.CHUU == 1) {
        out.push_back(b18 + "端部 中央 の区別をつけない");
    } else {
        out.push_back(b18 + "端部 中央 の区別をつける");
        out.push_back(b18 + "継手部の位置の端部からの距離 左 " + Fmt(c.GAS1, "0.000", 5) + " (m)");
        out.push_back(b18 + "継手部の位置の端部からの距離 右 " + Fmt(c.GAS2, "0.000", 5) + " (m)");
    }
    if (c.JFace == 1) {
        out.push_back("");
        out.push_back(" ");
        out.push_back(Blanks(21) + "◆   フェ-ス応力をとる荷重ケ-ス   ◆");
        out.push_back(" ");
        const int n = c.NLoad;
        FaceBlock(out, c, 1, std::min(10, n));
        out.push_back(" ");
        if (n > 10) FaceBlock(out, c, 11, n);
        out.push_back("");
        out.push_back(Blanks(31) + "フェ-ス応力をとる     ... 1");
        out.push_back(Blanks(44) + "とらない ... 0");
    }
    // With false the second block follows the first directly; PrintLoadCombinations passes true to
    // set them apart.
    const auto table = LoadCombinationLines(c, false);
    out.insert(out.end(), table.begin(), table.end());
    return out;
}

void PrintSteelConditions(const std::string& path, const SteelCondRec& cond) {
    design::AppendListing(path, SteelConditionLines(cond));
}

void PrintLoadCombinations(const std::string& path, const SteelCondRec& cond) {
    design::AppendListing(path, LoadCombinationLines(cond, true));
}

}  // namespace korvel::steel

// The model file of a regular plane frame, as the benchmark and the
// byte-for-byte output comparison use it: `bays` bays of 6 m, `storeys`
// storeys of 3.5 m, every column cut into `pieces` pieces, fixed bases, and
// per load case a uniform load on every beam, a point load on every seventh
// beam, a storey force at one node of every floor and wind forces at the
// columns' inner nodes. With `settlement`, load case 1 also carries a zero
// settlement of the first base node, which sends that case to the external
// solver. With `roller`, the first base node stands on an inclined roller at
// 0° (4,4,1, the control data switching inclined rollers on), which sends
// every load case to the external solver; with `rollerTwin` it stands on the
// same roller written for the built-in solver (0,1,1).
#pragma once

#include <string>
#include <vector>

namespace korvel::testing {

struct FrameModel {
    int bays = 2;
    int storeys = 3;
    int pieces = 1;
    int loadCases = 20;
    bool settlement = false;
    bool roller = false;
    bool rollerTwin = false;
};

inline std::vector<std::string> FrameModelLines(const FrameModel& f)
{
    auto n = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    const int perLevel = f.bays + 1;
    const int levels = f.storeys * f.pieces + 1;
    auto node = [&](int level, int col) { return level * perLevel + col + 1; };

    std::vector<std::string> lines{"@TITL", "平面ラーメン " + std::to_string(f.bays) + "×" + std::to_string(f.storeys),
                                   "@SUBT", "荷重 " + std::to_string(f.loadCases) + " ケース",
                                   "@CONT", "1," + std::to_string(f.loadCases) + ",1," + (f.roller ? "1" : "0"),
                                   "@UNIT", "0,0,0,0", "@NODE"};
    for (int level = 0; level < levels; ++level) {
        for (int c = 0; c < perLevel; ++c) {
            std::string code = level == 0 ? "1,1,1" : "0,0,0";
            if (level == 0 && c == 0 && f.roller) code = "4,4,1,0";
            if (level == 0 && c == 0 && f.rollerTwin) code = "0,1,1";
            lines.push_back(std::to_string(node(level, c)) + "," + n(6.0 * c) + "," +
                            n(3.5 * level / f.pieces) + "," + code);
        }
    }
    lines.push_back("@ELEM");
    int elements = 0;
    std::vector<int> beams;
    for (int level = 1; level < levels; ++level) {
        for (int c = 0; c < perLevel; ++c) {
            lines.push_back(std::to_string(++elements) + "," + std::to_string(node(level - 1, c)) + "," +
                            std::to_string(node(level, c)) + ",0,0,1");
        }
        if (level % f.pieces != 0) continue;
        for (int c = 0; c < f.bays; ++c) {
            lines.push_back(std::to_string(++elements) + "," + std::to_string(node(level, c)) + "," +
                            std::to_string(node(level, c + 1)) + ",0,0,2");
            beams.push_back(elements);
        }
    }
    lines.insert(lines.end(), {"@SECT", "1,0,256,54600,0,128,1,2100,810", "2,0,134,72100,0,60,1,2100,810"});
    lines.push_back("@PLOD");
    for (int lc = 1; lc <= f.loadCases; ++lc) {
        for (int level = 1; level < levels; ++level) {
            const bool floor = level % f.pieces == 0;
            const int col = floor ? (level + lc) % perLevel : (lc % 2 == 0 ? 0 : f.bays);
            const double p = (floor ? 0.5 : 0.05) * (lc % 5 - 2) + 0.01 * level;
            lines.push_back(std::to_string(lc) + "," + std::to_string(node(level, col)) + "," + n(p) + ",0,0");
        }
    }
    lines.push_back("@ELOD");
    for (int lc = 1; lc <= f.loadCases; ++lc) {
        const double w = -(2.0 + 0.1 * lc);  // t/m, downwards
        for (const int b : beams) lines.push_back(std::to_string(lc) + "," + std::to_string(b) + "," + n(w) + ",0,0,1,1");
        for (std::size_t k = static_cast<std::size_t>(lc) % 7; k < beams.size(); k += 7) {
            lines.push_back(std::to_string(lc) + "," + std::to_string(beams[k]) + ",-5,1,2,1,0");
        }
    }
    if (f.settlement) lines.insert(lines.end(), {"@SPEC", "1,1,0,0,0"});
    return lines;
}

}  // namespace korvel::testing

// Plane frames (with pinned ends, springs, inclined rollers, forced
// displacements and same-displacement groups) and plane grids written as
// model-file lines, together with their exact solution: the stiffness
// equations assembled and solved in quadruple precision (__float128) from the
// values the model file gives (nodal loads, members of direct section values
// without shear deformation), the geometry taken exactly from the
// coordinates. The turns a structure leaves free (a frame node where no
// member bends; a grid node whose bending members are parallel, or where none
// bends) are held by a tie that, nothing loading them, changes nothing else.
// Written apart from the engine, as an independent answer. Units are the
// model file's (m, cm², cm⁴, t/cm², t, t·m; forced displacements in cm and
// rad); the displacements come out in m and rad.
#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace korvel::testsupport {

using Quad = __float128;

inline Quad QuadAbs(Quad v) { return v < 0 ? -v : v; }

// A number of a model file: the text written for it and the value it stands
// for. Made from a double, the text is the program's plain form of it (15
// digits, blanks around) and the value the double itself; made from a
// decimal text, the text as given and the value it reads as.
class FileNumber {
public:
    template <typename T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    FileNumber(T value) : FileNumber(Plain{}, static_cast<double>(value))
    {
    }
    FileNumber(const char* text) : FileNumber(std::string(text)) {}
    FileNumber(std::string text);

    operator double() const { return m_value; }
    const std::string& Text() const { return m_text; }
    // What the model file gives back: the double its text reads as.
    double Read() const { return m_read; }

private:
    struct Plain {};
    FileNumber(Plain, double value);

    std::string m_text;
    double m_value = 0.0;
    double m_read = 0.0;
};

struct ExactModel {
    int type = 1;  // 1 plane frame (written as 2 when it has groups), 3 plane grid
    int cases = 1;
    struct Node {
        int number;
        FileNumber x, y;
        int u = 0, v = 0, r = 0;  // 0 free, 1 fixed, 2 on a spring; u = v = 4 an inclined roller
        FileNumber angle = "0";   // the roller's angle in degrees
    };
    struct Member {
        int number, i, j;
        int pinI = 0, pinJ = 0;
        int section = 1;
    };
    struct Section {
        FileNumber A, I, E;  // cm², cm⁴, t/cm²
    };
    struct Spring {
        int node;
        FileNumber k1, k2, k3;  // t/cm; t/cm on frames, t·cm/rad on grids; t·cm/rad
    };
    struct Load {
        int loadCase;
        int node;
        FileNumber p1, p2, p3;  // t, t·m
    };
    struct Forced {
        int loadCase, node;
        FileNumber sx, sy, sr;  // cm, cm, rad
    };
    std::vector<Node> nodes;
    std::vector<Member> members;
    std::vector<Section> sections;  // section k at k − 1
    std::vector<Spring> springs;
    std::vector<Load> loads;
    std::vector<Forced> forced;
    std::vector<std::vector<int>> groups;  // node numbers of each same-displacement group

    bool Grid() const { return type == 3; }
    bool HasRollers() const;
    std::vector<std::string> Lines() const;
    // The position of a node in the table, or −1.
    int Index(int number) const;

    // The exact displacements (m, rad): by load case (from 0), three per node in table order.
    std::vector<std::vector<Quad>> Exact() const;
    // The same equations solved in multiple precision (384 bits), where the
    // stiffnesses of a model span so much that assembling them in quadruple
    // precision loses the soft ones (a near-mechanism): slower, the same
    // answer wherever quadruple precision holds it.
    std::vector<std::vector<Quad>> Precise() const;
    // The same equations solved in long double: what an extended-precision
    // elimination makes of them.
    std::vector<std::vector<long double>> Extended() const;

    // The relative error of one load case's displacements (three per node)
    // against its exact ones: for each kind (translations; rotations) the
    // largest difference over the largest exact value of that kind; the
    // worst. A kind whose exact values are all 0 counts 0 when the computed
    // ones are 0 too, else as infinitely wrong.
    template <typename Computed>
    double RelativeError(const std::vector<Quad>& exact, const std::vector<Computed>& computed) const
    {
        Quad largest[2] = {0, 0}, off[2] = {0, 0};
        for (std::size_t e = 0; e < exact.size(); ++e) {
            const int d = static_cast<int>(e % 3);
            const int kind = Grid() ? (d == 0 ? 0 : 1) : (d == 2 ? 1 : 0);
            largest[kind] = std::max(largest[kind], QuadAbs(exact[e]));
            off[kind] = std::max(off[kind], QuadAbs(Quad(computed.at(e)) - exact[e]));
        }
        double worst = 0.0;
        for (int kind = 0; kind < 2; ++kind) {
            if (off[kind] == 0) continue;
            worst = std::max(worst, largest[kind] == 0 ? std::numeric_limits<double>::infinity()
                                                       : static_cast<double>(off[kind] / largest[kind]));
        }
        return worst;
    }
    // The worst RelativeError over the load cases of displacements given as
    // FT021 holds them (by load case, three per node), against the exact
    // solve or against exact displacements given.
    double TrueError(const std::vector<double>& ft021) const { return TrueError(ft021, Exact()); }
    double TrueError(const std::vector<double>& ft021, const std::vector<std::vector<Quad>>& exact) const;
    // How far the long double solve (Extended) is from the exact one.
    double ExtendedError() const;

private:
    template <typename Real>
    std::vector<std::vector<Real>> SolvedIn() const;
};

}  // namespace korvel::testsupport

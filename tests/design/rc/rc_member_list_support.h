// A work folder, a model, the RC conditions and the member rows for one RC
// member list test, all put back afterwards.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/lookups.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_member_list.h"
#include "design/rc/rc_members.h"
#include "rc_test_support.h"

namespace rctest {

// Gives each test a private work folder and an empty model in the program's global state, and puts
// the old state back afterwards. SetUp saves the folder path, the model and the view nodes before
// it replaces or resets anything, and TearDown writes them back. In between, a test builds its
// model with the static helpers, which write straight into the global model and drop the lookup
// indexes after each change. TestRc is not saved: it is reset before and after the test, so
// earlier contents are lost.
class RcMemberListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFolder = korvel::core::AnalysisWorkFolder;
        m_savedModel = korvel::core::CurrentModel;
        m_savedViewNodes = korvel::core::OpenModelView.Nodes;
        korvel::core::AnalysisWorkFolder = m_dir.Slash();
        korvel::core::CurrentModel = korvel::core::AnalysisModelRec{};
        korvel::core::InvalidateLookupIndexes();
        Reset();
    }
    void TearDown() override {
        korvel::core::AnalysisWorkFolder = m_savedFolder;
        korvel::core::CurrentModel = m_savedModel;
        korvel::core::OpenModelView.Nodes = m_savedViewNodes;
        korvel::core::InvalidateLookupIndexes();
        Reset();
    }
    static void Reset() {
        using namespace korvel::design::rc;
        TestRc = RcDesign{};
        TestRc.RcCond.JFACE = 1;
        TestRc.RcCond.IGIR = 1;
        TestRc.RcCond.MechanismState = 1;
        // Slot 0 is a placeholder, so that member rows count from 1.
        TestRc.RcMembers.assign(1, RcMemberRec{});
    }
    std::filesystem::path File(const std::string& name) const { return m_dir.path / name; }
    void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
        WriteBytes(File(name), Cp932Lines(lines));
    }

    // Nodes numbered 1..n at the given points.
    static void Nodes(const std::vector<std::pair<double, double>>& xy) {
        auto& m = korvel::core::CurrentModel;
        // This replaces earlier nodes and keeps slot 0 as a placeholder. Three points give four
        // entries but a NodeCount of 3, with node 1 at index 1.
        m.Nodes.assign(1, {});
        for (std::size_t i = 0; i < xy.size(); ++i) {
            korvel::core::NodeRec n;
            n.Node = static_cast<int>(i) + 1;
            n.X = xy[i].first;
            n.Y = xy[i].second;
            m.Nodes.push_back(n);
        }
        m.NodeCount = static_cast<int>(xy.size());
        korvel::core::InvalidateLookupIndexes();
    }
    // The length is stored as given and is not worked out from the nodes. The returned reference
    // points into the vector, so another AddElement may leave it dangling; finish changing one
    // element before adding the next.
    static korvel::core::ElementRec& AddElement(int number, int nodeI, int nodeJ, double length, int section = 0,
                                                int rigidType = 0) {
        auto& m = korvel::core::CurrentModel;
        if (m.Elements.empty()) m.Elements.assign(1, {});
        korvel::core::ElementRec el;
        el.Elem = number;
        el.NodeI = nodeI;
        el.NodeJ = nodeJ;
        el.Length = length;
        el.Section = section;
        el.RigidType = rigidType;
        m.Elements.push_back(el);
        // The placeholder in slot 0 is not counted.
        m.ElementCount = static_cast<int>(m.Elements.size()) - 1;
        korvel::core::InvalidateLookupIndexes();
        return m.Elements.back();
    }
    static void AddSection(int number, std::int16_t type, double p1, double p2) {
        auto& m = korvel::core::CurrentModel;
        if (m.Sections.empty()) m.Sections.assign(1, {});
        korvel::core::SectionRec s;
        s.Section = number;
        s.Type = type;
        s.P1 = p1;
        s.P2 = p2;
        m.Sections.push_back(s);
        m.SectionCount = static_cast<int>(m.Sections.size()) - 1;
        korvel::core::InvalidateLookupIndexes();
    }
    static void AddRigidZone(int type, double li, double lj) {
        auto& m = korvel::core::CurrentModel;
        if (m.RigidZones.empty()) m.RigidZones.assign(1, {});
        m.RigidZones.push_back({type, li, lj});
        m.RigidZoneCount = static_cast<int>(m.RigidZones.size()) - 1;
        korvel::core::InvalidateLookupIndexes();
    }
    // FT031 whose value i (1-based) is the number i, for `count` values.
    void NumberedFt031(int count) const {
        std::vector<std::string> l;
        // One value per line, padded with spaces: a count of 3 writes " 1 ", " 2 " and " 3 ", so a
        // value read from the wrong position shows itself by its number.
        for (int i = 1; i <= count; ++i) l.push_back(" " + std::to_string(i) + " ");
        WriteLines("FT031", l);
    }

    // It outlives TearDown, so the global path is restored before this object is destroyed.
    TempFolder m_dir;
    korvel::design::rc::ResultForceTable resultForces;

private:
    std::string m_savedFolder;
    korvel::core::AnalysisModelRec m_savedModel;
    std::vector<korvel::core::ViewNodeRec> m_savedViewNodes;
};

}  // namespace rctest

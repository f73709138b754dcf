// A temporary data root with projects and models for the browser tests, a
// host that records what the browser asked of the main window, and a
// comparison of the shared model state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "core/model.h"
#include "core/store_env.h"
#include "core/view_data.h"
#include "project/browser_session.h"

namespace korvel::project::testsupport {

namespace fs = std::filesystem;
using core::testsupport::Cp932;
using core::testsupport::ReadBytes;
using core::testsupport::WriteBytes;

// Calls are stored instead of carried out, so a test can check them afterwards. Captions go to
// their own list, so their order relative to the window calls is not kept.
class RecordingHost : public BrowserHost {
public:
    void SetMainCaption(const std::string& caption) override { captions.push_back(caption); }
    void CloseOtherWindows() override { log.push_back("close"); }
    void ShowInputWindows() override { log.push_back("show"); }
    std::vector<std::string> captions;
    // Holds "close" and "show" in call order, so closing and then showing reads as {"close",
    // "show"}.
    std::vector<std::string> log;
};

// A small plane frame: `nodes` nodes on a line, one element between each two.
inline std::string FrameModelText(const std::string& title, int nodes, int analysisType = 1)
{
    std::string text = "@TITL   %タイトル\r\n" + title + "\r\n\r\n@SUBT   %サブタイトル\r\nsub\r\n\r\n";
    text += "@CONT   %コントロールデータ\r\n" + std::to_string(analysisType) + ",1,0,0\r\n\r\n";
    text += "@UNIT   %単位\r\n0,0,9.80665,0\r\n\r\n@NODE   %節点データ\r\n";
    for (int i = 1; i <= nodes; ++i) text += std::to_string(i) + "," + std::to_string(i) + ",0,1,1,0\r\n";
    text += "\r\n@ELEM   %要素データ\r\n";
    // Stops one short of the node count because element i joins nodes i and i + 1. Three nodes
    // give the rows "1,1,2,0,0,1" and "2,2,3,0,0,1"; a single node gives no element rows.
    for (int i = 1; i < nodes; ++i) {
        text += std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(i + 1) + ",0,0,1\r\n";
    }
    text += "\r\n@SECT   %断面性能データ\r\n1,3,400,400,19,19,1,205000,79000\r\n\r\n";
    return text;
}

// Snapshot of everything the browser must leave as it was while the user
// only looks at models.
struct SharedSnapshot {
    // Copies the model in full but takes only counts and container sizes from the view, so a view
    // entry edited in place does not show up as a change. Create it after any OpenModelState, or
    // that object's own writes will count as changes.
    SharedSnapshot()
        : current(core::CurrentModel),
          viewNodeCount(core::OpenModelView.NodeCount), viewElementCount(core::OpenModelView.ElementCount),
          viewNodalLoadCount(core::OpenModelView.NodalLoadCount), viewElementLoadCount(core::OpenModelView.ElementLoadCount),
          viewNodes(core::OpenModelView.Nodes.size()), viewElements(core::OpenModelView.Elements.size()), drawFlags(core::DrawFlags)
    {
    }

    // The checks are non-fatal, so one run reports every difference, each labelled with `what`.
    // Elements, sections and load cases are compared by count only.
    static void ExpectSameModel(const core::AnalysisModelRec& a, const core::AnalysisModelRec& b, const char* what)
    {
        EXPECT_EQ(a.Title, b.Title) << what;
        EXPECT_EQ(a.AnalysisType, b.AnalysisType) << what;
        EXPECT_EQ(a.NodeCount, b.NodeCount) << what;
        EXPECT_EQ(a.ElementCount, b.ElementCount) << what;
        EXPECT_EQ(a.SectionCount, b.SectionCount) << what;
        EXPECT_EQ(a.LoadCaseCount, b.LoadCaseCount) << what;
        EXPECT_EQ(a.InputUnits, b.InputUnits) << what;
        EXPECT_EQ(a.OutputUnits, b.OutputUnits) << what;
        EXPECT_EQ(a.UnitFactor, b.UnitFactor) << what;
        EXPECT_EQ(a.SmallForceUnit, b.SmallForceUnit) << what;
        EXPECT_EQ(a.Nodes.size(), b.Nodes.size()) << what;
        // Nodes are numbered from 1, so each vector needs at least NodeCount + 1 entries. The
        // smaller count bounds the loop: with counts 2 and 3, only nodes 1 and 2 are compared.
        for (int i = 1; i <= std::min(a.NodeCount, b.NodeCount); ++i) {
            EXPECT_EQ(a.Nodes[i].X, b.Nodes[i].X) << what << " node " << i;
            EXPECT_EQ(a.Nodes[i].Y, b.Nodes[i].Y) << what << " node " << i;
        }
    }

    void ExpectUnchanged() const
    {
        ExpectSameModel(core::CurrentModel, current, "CurrentModel");
        EXPECT_EQ(core::OpenModelView.NodeCount, viewNodeCount);
        EXPECT_EQ(core::OpenModelView.ElementCount, viewElementCount);
        EXPECT_EQ(core::OpenModelView.NodalLoadCount, viewNodalLoadCount);
        EXPECT_EQ(core::OpenModelView.ElementLoadCount, viewElementLoadCount);
        EXPECT_EQ(core::OpenModelView.Nodes.size(), viewNodes);
        EXPECT_EQ(core::OpenModelView.Elements.size(), viewElements);
        EXPECT_EQ(core::DrawFlags, drawFlags);
    }

    core::AnalysisModelRec current;
    int viewNodeCount, viewElementCount, viewNodalLoadCount, viewElementLoadCount;
    std::size_t viewNodes, viewElements;
    std::int16_t drawFlags;
};

// The shared model state set to a recognisable open model and put back
// afterwards.
class OpenModelState {
public:
    // The initialisers save the old state before the body overwrites it.
    OpenModelState()
        : m_current(core::CurrentModel),
          m_nodes(core::OpenModelView.Nodes),
          m_nodeCount(core::OpenModelView.NodeCount), m_flags(core::DrawFlags)
    {
        core::AnalysisModelRec model;
        model.Title = "編集中のモデル";
        model.AnalysisType = 1;
        model.NodeCount = 2;
        // Two nodes need three slots, because index 0 is left unused.
        model.Nodes.resize(3);
        model.Nodes[1] = {1, 0.0, 0.0};
        model.Nodes[2] = {2, 7.5, 0.0};
        model.UnitFactor = 1.0;
        // Replaces the whole record, so nothing from the previous model remains.
        core::CurrentModel = model;
        core::OpenModelView.Nodes.assign(3, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 2;
        core::DrawFlags = 8;
    }
    // Restores exactly what the constructor saved, even when a test returns early. Other
    // OpenModelView fields are left as the test set them.
    ~OpenModelState()
    {
        core::CurrentModel = m_current;
        core::OpenModelView.Nodes = m_nodes;
        core::OpenModelView.NodeCount = m_nodeCount;
        core::DrawFlags = m_flags;
    }

private:
    core::AnalysisModelRec m_current;
    std::vector<core::ViewNodeRec> m_nodes;
    int m_nodeCount;
    std::int16_t m_flags;
};

}  // namespace korvel::project::testsupport

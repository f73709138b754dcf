/*
 * Turns an old model's files into the browser's texts and thumbnail records. ReadVer1Model does
 * the parsing and has to run first, because the title is then taken from the shared FtTitle and
 * not from the returned model. A KorvelError it raises passes straight through, so the caller gets
 * no half-filled summary.
 */
#include "project/ver1_summary.h"

#include "platform/numtext.h"

namespace korvel::project {

namespace {

std::string Count(int value, const char* mask) { return numtext::FormatMask(value, mask); }

}  // namespace

Ver1Summary ReadVer1Summary(const std::string& folder, const std::string& heading, const std::string& name)
{
    Ver1Summary s;
    s.Model = ver1::ReadVer1Model(folder, name);
    const auto& m = s.Model;
    const std::string prefix = folder + name;
    std::string date;
    auto dated = ver1::FindVer1File(prefix, 1);
    if (!dated) dated = ver1::FindVer1File(prefix, 77);
    // With neither file found, or when FileDateText gives no value, the date stays empty and the
    // summary is still built.
    if (dated) date = FileDateText(dated->string()).value_or("");
    // Line 1 carries the heading; the model file name's place holds the title.
    s.Info = heading + SummaryInfoText(ver1::FtTitle, date, m.AnalysisType);
    s.Detail = "節点     : " + Count(m.NodeCount, "####") + "\r\n" + "要素     : " + Count(m.ElementCount, "####") +
               "\r\n" + "断面     : " + Count(m.SectionCount, "####") + "\r\n" + "荷重ｹｰｽ  : " +
               Count(m.LoadCaseCount, "##") + "\r\n" + "剛域指定 : " + Count(m.RigidZoneCount, "##") + "\r\n" +
               "節点ばね : " + Count(m.NodeSpringCount, "##") + "\r\n" + "同一変形 : " +
               Count(m.AnalysisType, "##") + "\r\n" + "フレーム倍率 : " + Count(m.FrameFactorCount, "##") + "\r\n" +
               "材端ばね : " + Count(m.EndSpringCount, "##") + "\r\n";
    s.ModelPath = prefix;
    auto& t = s.Thumbnail;
    t.NodeCount = m.NodeCount;
    for (int i = 1; i <= m.NodeCount; ++i) {
        core::ViewNodeRec n;
        n.Node = m.NodeNo[i];
        // Each coordinate is rounded to single precision and widened again, so 0.1 arrives as
        // about 0.100000001. x and y take places 1 and 2, behind a leading 0.
        n.XY = {0.0, static_cast<double>(static_cast<float>(m.NodeX[i])), static_cast<double>(static_cast<float>(m.NodeY[i]))};
        n.Code = "000";
        t.Nodes.push_back(n);
    }
    t.ElementCount = m.ElementCount;
    for (int i = 1; i <= m.ElementCount; ++i) {
        core::ViewElementRec e;
        e.Elem = m.ElemNo[i];
        e.Section = m.ElemSection[i];
        e.NodeList = {2, m.ElemNodeI[i], m.ElemNodeJ[i]};
        t.Elements.push_back(e);
    }
    return s;
}

}  // namespace korvel::project

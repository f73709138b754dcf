// The thumbnail painter hook, its outline stand-in and the guard around it.
#include "ui/project/thumbnail_painter.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <map>

#include "project/shared_state_guard.h"

namespace korvel::ui {

namespace {

ThumbnailPainter& Connected()
{
    static ThumbnailPainter painter;
    return painter;
}

// The colour of a display line ("...,&H00FF00,ON"): the number behind "&H",
// blue in its high byte and red in its low byte; green when there is none.
QColor LineColour(const std::string& line)
{
    const std::size_t at = line.find("&H");
    if (at == std::string::npos) return QColor(0, 255, 0);
    unsigned value = 0;
    int digits = 0;
    for (std::size_t i = at + 2; i < line.size() && digits < 6; ++i, ++digits) {
        const char c = line[i];
        unsigned d = 0;
        if (c >= '0' && c <= '9') {
            d = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            d = static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            d = static_cast<unsigned>(c - 'a' + 10);
        } else {
            break;
        }
        value = value * 16 + d;
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

ThumbnailPainter RegisterThumbnailPainter(ThumbnailPainter painter)
{
    ThumbnailPainter previous = Connected();
    Connected() = std::move(painter);
    return previous;
}

void OutlineThumbnailPainter(QPainter& painter, const QRect& target, SelectProjectView& view,
                             const project::ThumbnailData& data, const project::ThumbnailDisplay& display)
{
    if (data.NodeCount <= 0 || target.width() <= 2 || target.height() <= 2) return;
    std::map<int, std::pair<double, double>> nodes;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool first = true;
    for (int i = 1; i <= data.NodeCount && i < static_cast<int>(data.Nodes.size()); ++i) {
        const core::ViewNodeRec& n = data.Nodes[static_cast<std::size_t>(i)];
        const double x = n.XY[1];
        const double y = n.XY[2];
        nodes[n.Node] = {x, y};
        if (first) {
            xmin = xmax = x;
            ymin = ymax = y;
            first = false;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    const double margin = 0.1;
    const double w = target.width() * (1 - 2 * margin);
    const double h = target.height() * (1 - 2 * margin);
    const double spanX = std::max(xmax - xmin, 1e-9);
    const double spanY = std::max(ymax - ymin, 1e-9);
    double scale = std::min(w / spanX, h / spanY);
    if (xmax - xmin < 1e-9 && ymax - ymin < 1e-9) scale = 1.0;
    const double cx = target.left() + target.width() / 2.0;
    const double cy = target.top() + target.height() / 2.0;
    auto px = [&](double x) { return cx + (x - (xmin + xmax) / 2) * scale; };
    auto py = [&](double y) { return cy - (y - (ymin + ymax) / 2) * scale; };

    view.Vxmin = xmin;
    view.Vxmax = xmax;
    view.Vymin = ymin;
    view.Vymax = ymax;
    view.Vvkei = scale;
    view.tVxmin = target.left();
    view.tVymin = target.top();
    view.tVxmax = target.right();
    view.tVymax = target.bottom();

    const std::string line = display.ModelDisplayLines.size() > 4 ? display.ModelDisplayLines[4] : std::string();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(LineColour(line), 1));
    for (int i = 1; i <= data.ElementCount && i < static_cast<int>(data.Elements.size()); ++i) {
        const core::ViewElementRec& e = data.Elements[static_cast<std::size_t>(i)];
        const auto a = nodes.find(e.NodeList[1]);
        const auto b = nodes.find(e.NodeList[2]);
        if (a == nodes.end() || b == nodes.end()) continue;
        painter.drawLine(QPointF(px(a->second.first), py(a->second.second)),
                         QPointF(px(b->second.first), py(b->second.second)));
    }
    painter.restore();
}

void PaintThumbnail(QPainter& painter, const QRect& target, SelectProjectView& view,
                    const project::ThumbnailData& data, const project::ThumbnailDisplay& display)
{
    project::ModelRecordsGuard records;
    project::ViewArraysGuard arrays;
    view.DiagramType = 0;
    if (Connected()) {
        Connected()(painter, target, view, data, display);
    } else {
        OutlineThumbnailPainter(painter, target, view, data, display);
    }
}

}  // namespace korvel::ui

// The thumbnail painter hook and its outline stand-in.
#include "ui/project/thumbnail_painter.h"

#include <QColor>
#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/lookups.h"
#include "core/model.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/qt/qt_draw_surface.h"
#include "platform/ui_port.h"

namespace korvel::ui {

namespace {

ThumbnailPainter& Connected()
{
    // Created on first use, so a painter can be registered even during static initialisation of
    // another source file.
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
    // Reads up to six hex digits and stops at the first other character, such as the comma after
    // the number. "&H" with no digit behind it leaves 0, which is black.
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
    // For "&HFF8000" the low byte gives red 0, the middle one green 128 and the high one blue 255.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The thumbnail's view records, counts no larger than its arrays hold.
core::ViewRecords RecordsOf(const project::ThumbnailData& data)
{
    core::ViewRecords r;
    r.Nodes = data.Nodes;
    // Records are counted from 1 and entry 0 is not used, so the highest valid number is the size
    // less one: a count of 12 over 10 entries becomes 9.
    r.NodeCount = std::min(data.NodeCount, static_cast<int>(data.Nodes.size()) - 1);
    r.Elements = data.Elements;
    r.ElementCount = std::min(data.ElementCount, static_cast<int>(data.Elements.size()) - 1);
    return r;
}

// The thumbnail's display lines and range.
drawing::DisplayLineSet LinesOf(const project::ThumbnailDisplay& display)
{
    drawing::DisplayLineSet lines;
    // Fills every line of the set: missing ones become empty and surplus ones are dropped.
    for (std::size_t i = 0; i < lines.Model.size(); ++i)
        lines.Model[i] = i < display.ModelDisplayLines.size() ? display.ModelDisplayLines[i] : "";
    lines.RangeMin = display.DisplayRangeMin;
    lines.RangeMax = display.DisplayRangeMax;
    lines.RangeMode = display.DisplayRangeMode;
    return lines;
}

// Keeps the messages of a drawing pass instead of showing them: a message
// box must not open inside a paint.
class HeldMessages : public UiPort {
public:
    // Installs itself for its own lifetime and puts the previous port back at the end, also when
    // the drawing throws. With no port installed it remembers null. Copying is barred because the
    // installed pointer refers to this very object.
    HeldMessages() : m_previous(Installed() ? &Port() : nullptr) { Install(this); }
    ~HeldMessages() override { Install(m_previous); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    Answer Show(const Message& message) override
    {
        held.push_back(message);
        // Every message is answered with Ok at once, so the drawing code never waits for a user.
        return Answer::Ok;
    }
    void Beep() override {}
    void SetBusy(bool) override {}
    void ProcessEvents() override {}

    std::vector<Message> held;

private:
    UiPort* m_previous;
};

// Compares number, order, title and text; other fields of a message do not count as a difference.
bool SameMessages(const std::vector<Message>& a, const std::vector<Message>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Message& x, const Message& y) {
        return x.title == y.title && x.text == y.text;
    });
}

// The messages of the last thumbnail pass, shown or not.
std::vector<Message>& LastThumbnailMessages()
{
    // One list for the whole program, shared by every view that is painted through
    // ModelThumbnailPainter.
    static std::vector<Message> messages;
    return messages;
}

}  // namespace

ThumbnailPainter RegisterThumbnailPainter(ThumbnailPainter painter)
{
    ThumbnailPainter previous = Connected();
    Connected() = std::move(painter);
    return previous;
}

// Works in two passes: the first collects node positions by node number together with their
// bounds, the second draws each element between its two end nodes. With no nodes or a picture of
// two pixels or less either way it returns early and leaves the view variables alone.
void OutlineThumbnailPainter(QPainter& painter, const QRect& target, SelectProjectView& view,
                             const project::ThumbnailData& data, const project::ThumbnailDisplay& display)
{
    if (data.NodeCount <= 0 || target.width() <= 2 || target.height() <= 2) return;
    std::map<int, std::pair<double, double>> nodes;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool first = true;
    // Bounded by the array as well as by the count, because the raw data is used here and not the
    // trimmed records of RecordsOf.
    for (int i = 1; i <= data.NodeCount && i < static_cast<int>(data.Nodes.size()); ++i) {
        const core::ViewNodeRec& n = data.Nodes[static_cast<std::size_t>(i)];
        const double x = n.XY[1];
        const double y = n.XY[2];
        // If a node number occurs twice, the later position is used for the lines, though both
        // widen the bounds.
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
    // Leaves a tenth of the picture free on each side and takes the smaller scale so that both
    // directions fit. A 120 by 100 picture leaves 96 by 80; a 10 by 5 model then gets min(9.6, 16)
    // = 9.6.
    const double w = target.width() * (1 - 2 * margin);
    const double h = target.height() * (1 - 2 * margin);
    // The lower limit avoids a division by zero. A model that is flat in one direction gets a huge
    // scale there, so the other direction decides.
    const double spanX = std::max(xmax - xmin, 1e-9);
    const double spanY = std::max(ymax - ymin, 1e-9);
    double scale = std::min(w / spanX, h / spanY);
    // With all nodes at one point neither direction gives a usable scale, so 1.0 is used.
    if (xmax - xmin < 1e-9 && ymax - ymin < 1e-9) scale = 1.0;
    const double cx = target.left() + target.width() / 2.0;
    const double cy = target.top() + target.height() / 2.0;
    auto px = [&](double x) { return cx + (x - (xmin + xmax) / 2) * scale; };
    // Model y grows upwards and picture y downwards, hence the minus. In the example above, y = 5
    // with bounds 0 to 5 lands at 50 - 2.5 * 9.6 = 26.
    auto py = [&](double y) { return cy - (y - (ymin + ymax) / 2) * scale; };

    view.Vxmin = xmin;
    view.Vxmax = xmax;
    view.Vymin = ymin;
    view.Vymax = ymax;
    view.Vvkei = scale;
    view.tVxmin = target.left();
    view.tVymin = target.top();
    // QRect::right() and bottom() are the last pixel inside: a picture 120 wide starting at 0
    // stores 119.
    view.tVxmax = target.right();
    view.tVymax = target.bottom();

    // Index 4 is the fifth entry; a shorter list gives an empty line, which LineColour turns into
    // green.
    const std::string line = display.ModelDisplayLines.size() > 4 ? display.ModelDisplayLines[4] : std::string();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(LineColour(line), 1));
    for (int i = 1; i <= data.ElementCount && i < static_cast<int>(data.Elements.size()); ++i) {
        const core::ViewElementRec& e = data.Elements[static_cast<std::size_t>(i)];
        const auto a = nodes.find(e.NodeList[1]);
        const auto b = nodes.find(e.NodeList[2]);
        // An element whose end node is not among the records is skipped, and the others are still
        // drawn.
        if (a == nodes.end() || b == nodes.end()) continue;
        painter.drawLine(QPointF(px(a->second.first), py(a->second.second)),
                         QPointF(px(b->second.first), py(b->second.second)));
    }
    painter.restore();
}

std::vector<Message> DrawThumbnail(drawing::DrawSurface& surface, SelectProjectView& view,
                                   const project::ThumbnailData& data, const project::ThumbnailDisplay& display)
{
    // Declared first and so destroyed last: the messages are held until every other local is gone,
    // the index reset included.
    HeldMessages port;
    const core::ViewRecords records = RecordsOf(data);
    const drawing::DisplayLineSet lines = LinesOf(display);
    // Fit the whole model and draw it, with the browser as the opener.
    const drawing::ModelDrawingData drawing{records, lines, SelectProjectView::Name, 12};
    // The lookups' index of these records goes with them.
    struct ForgetIndex {
        // Being a destructor, it also runs when the drawing throws. It runs while the records
        // still exist, because forgetIndex is declared after them.
        ~ForgetIndex() { core::InvalidateLookupIndexes(); }
    } forgetIndex;
    drawing::ViewFormVars host;
    host.Name = SelectProjectView::Name;
    // The drawing works on a copy of the view variables, written back only after DrawModelData
    // returns; an exception leaves the caller's view unchanged.
    host.Vxmin = view.Vxmin, host.Vxmax = view.Vxmax, host.Vymin = view.Vymin, host.Vymax = view.Vymax;
    host.Vvkei = view.Vvkei;
    host.tVxmin = view.tVxmin, host.tVymin = view.tVymin, host.tVxmax = view.tVxmax, host.tVymax = view.tVymax;
    host.DiagramType = view.DiagramType;
    // Type 0: the painter takes the view window's own (the model only).
    int diagramType = 0;
    drawing::DrawModelData(host, surface, drawing, core::ModelUnitsOf(core::CurrentModel), diagramType, 0, 0, 0);
    view.Vxmin = host.Vxmin, view.Vxmax = host.Vxmax, view.Vymin = host.Vymin, view.Vymax = host.Vymax;
    view.Vvkei = host.Vvkei;
    view.tVxmin = host.tVxmin, view.tVymin = host.tVymin, view.tVxmax = host.tVxmax, view.tVymax = host.tVymax;
    // A member is not moved by a plain return, hence the explicit move. The result is built before
    // the port's destructor runs.
    return std::move(port.held);
}

void ModelThumbnailPainter(QPainter& painter, const QRect& target, SelectProjectView& view,
                           const project::ThumbnailData& data, const project::ThumbnailDisplay& display)
{
    if (target.width() <= 0 || target.height() <= 0) return;
    std::vector<Message> messages;
    {
        // The inner block ends the surface before the messages are dealt with.
        drawing::QtDrawSurface surface(painter, target, "Picture1", Qt::black);
        messages = DrawThumbnail(surface, view, data, display);
    }
    if (SameMessages(messages, LastThumbnailMessages())) return;
    // Stored even when empty, so a pass without messages resets the comparison: for passes giving
    // A, A, nothing, A, the message is shown after the first and the fourth.
    LastThumbnailMessages() = messages;
    // Without an application object there is no event loop to deliver the timer, so the messages
    // are not shown.
    if (messages.empty() || QCoreApplication::instance() == nullptr) return;
    // Shown once the paint is over.
    QTimer::singleShot(0, QCoreApplication::instance(), [messages] {
        // Works on its own copy of the list, since the paint call has long returned. The try block
        // is inside the loop, so one failing message does not hold back the rest.
        for (const Message& m : messages) {
            try {
                Port().Show(m);
            } catch (...) {
                // A message that cannot be shown is dropped: nothing may leave a timer callback.
            }
        }
    });
}

void PaintThumbnail(QPainter& painter, const QRect& target, SelectProjectView& view,
                    const project::ThumbnailData& data, const project::ThumbnailDisplay& display)
{
    // Set anew for each paint, so a kind left in the view by the caller has no effect.
    view.DiagramType = 0;
    if (Connected()) {
        Connected()(painter, target, view, data, display);
    } else {
        OutlineThumbnailPainter(painter, target, view, data, display);
    }
}

}  // namespace korvel::ui

// The drawing's pulse.
#include "drawing/draw_pulse.h"

#include <utility>
#include <vector>

#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"

namespace korvel::drawing {

namespace {

// The module state a diagram is drawn in: while the pulse lets the program
// answer, another window may draw, and the diagram goes on afterwards as it was.
class KeepDrawingState {
public:
    KeepDrawingState()
        : m_device(OutputDevice), m_flags(core::DrawFlags), m_originX(PageOriginX), m_originY(PageOriginY),
          m_viewForm(ViewForm), m_opener(ViewOpener), m_circled(ElemNumberCircled), m_boxed(SectNumberBoxed),
          m_inRange(NodeInDisplayRange), m_matrix(ViewMatrix), m_box(ModelBox), m_projected(ProjectedNodes),
          m_layer(ScratchLayer), m_echo(ScratchEcho), m_styles(LastModelStyles)
    {
    }
    ~KeepDrawingState()
    {
        OutputDevice = m_device, core::DrawFlags = m_flags;
        PageOriginX = m_originX, PageOriginY = m_originY;
        ViewForm = m_viewForm, ViewOpener = std::move(m_opener);
        ElemNumberCircled = m_circled, SectNumberBoxed = m_boxed;
        NodeInDisplayRange = std::move(m_inRange);
        ViewMatrix = m_matrix, ModelBox = m_box, ProjectedNodes = std::move(m_projected);
        ScratchLayer = std::move(m_layer), ScratchEcho = m_echo;
        LastModelStyles = std::move(m_styles);
    }
    KeepDrawingState(const KeepDrawingState&) = delete;
    KeepDrawingState& operator=(const KeepDrawingState&) = delete;

private:
    std::int16_t m_device, m_flags;
    double m_originX, m_originY;
    ViewFormVars* m_viewForm;
    std::string m_opener;
    int m_circled, m_boxed;
    std::vector<bool> m_inRange;
    ViewMatrixT m_matrix;
    std::array<std::array<double, 2>, 4> m_box;
    std::vector<ProjectedNode> m_projected;
    std::string m_layer;
    bool m_echo;
    ModelStyles m_styles;
};

struct PulseState {
    std::function<bool()> pulse;
    std::uint32_t calls = 0;
    bool stopped = false;
    bool asking = false;  // a drawing made while the pulse runs does not ask it again
};

PulseState& State()
{
    static PulseState state;
    return state;
}

}  // namespace

bool DrawingGoesOn()
{
    PulseState& s = State();
    if (!s.pulse || s.asking) return true;
    if (s.stopped) return false;
    if (++s.calls % kPulseEvery != 0) return true;
    const KeepDrawingState keep;
    s.asking = true;
    struct Asked {
        bool& asking;
        ~Asked() { asking = false; }
    } asked{s.asking};
    if (!s.pulse()) s.stopped = true;
    return !s.stopped;
}

ScopedDrawPulse::ScopedDrawPulse(std::function<bool()> pulse)
{
    PulseState& s = State();
    m_previous = std::exchange(s.pulse, std::move(pulse));
    m_previousStopped = std::exchange(s.stopped, false);
}

ScopedDrawPulse::~ScopedDrawPulse()
{
    PulseState& s = State();
    s.pulse = std::move(m_previous);
    s.stopped = m_previousStopped;
}

}  // namespace korvel::drawing

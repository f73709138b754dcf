// The drawing's pulse.
#include "drawing/draw_pulse.h"

#include <utility>

#include "core/view_data.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

namespace {

// The module state a diagram is drawn in: while the pulse lets the program
// answer, another window may draw, and the diagram goes on afterwards as it
// was. What the diagram computes as it draws (range marks, oblique view,
// styles, placed texts) is its view's own, and its page origin and
// scratch layer its surface's: they need no keeping.
class KeepDrawingState {
public:
    KeepDrawingState()
        : m_flags(core::DrawFlags), m_opener(ViewOpener), m_echo(ScratchEcho)
    {
    }
    ~KeepDrawingState()
    {
        core::DrawFlags = m_flags;
        ViewOpener = std::move(m_opener);
        ScratchEcho = m_echo;
    }
    KeepDrawingState(const KeepDrawingState&) = delete;
    KeepDrawingState& operator=(const KeepDrawingState&) = delete;

private:
    std::int16_t m_flags;
    std::string m_opener;
    bool m_echo;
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

// A long drawing gives way now and then: the painters ask DrawingGoesOn for
// each member, node, load or label they handle, and a page build that shows
// its progress installs the pulse that answers (letting the program's windows
// answer meanwhile). Once it has said stop, the painters end their loops
// where they are; what they drew stays.
#pragma once

#include <cstdint>
#include <functional>

namespace korvel::drawing {

// True unless the installed pulse has said stop. Every kPulseEvery-th call
// asks the pulse; without one it is always true. Whatever other windows draw
// while the pulse lets them, the drawing's module state (the opener, scratch
// echo and DrawFlags) is as it was when the pulse returns.
bool DrawingGoesOn();
inline constexpr std::uint32_t kPulseEvery = 32;

// Installs a pulse for its lifetime (the one before comes back after it);
// the pulse answers whether the drawing goes on.
class ScopedDrawPulse {
public:
    explicit ScopedDrawPulse(std::function<bool()> pulse);
    ~ScopedDrawPulse();
    ScopedDrawPulse(const ScopedDrawPulse&) = delete;
    ScopedDrawPulse& operator=(const ScopedDrawPulse&) = delete;

private:
    std::function<bool()> m_previous;
    bool m_previousStopped = false;
};

}  // namespace korvel::drawing

// The one thing a modal dialog needs from the window that opened it: a place
// for its answer. The opener passes itself (or an adapter over its own Tag)
// when it shows the dialog, so a dialog never names the form that opens it.
#pragma once

#include <string>

namespace korvel::forms {

class OpenerTag {
public:
    virtual ~OpenerTag() = default;
    // Writes the dialog's answer ("ON", "END", "X" ...) into the opener's Tag.
    virtual void SetTag(const std::string& tag) = 0;
};

// An OpenerTag over a plain text: the opener keeps its Tag in `tag`.
class TextOpenerTag : public OpenerTag {
public:
    explicit TextOpenerTag(std::string& tag) : m_tag(tag) {}
    void SetTag(const std::string& tag) override { m_tag = tag; }

private:
    std::string& m_tag;
};

}  // namespace korvel::forms

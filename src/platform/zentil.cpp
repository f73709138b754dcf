// The small utility routines shared by forms and modules: blanks, the leading
// comma item, and the standard message boxes and notification sound.
#include "platform/zentil.h"

#include <stdexcept>

namespace korvel::zentil {

std::string NoSpc(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != ' ') {
            result.push_back(c);
        }
    }
    return result;
}

namespace {

// The text without the characters of `ends` at both ends.
std::string TrimEnds(std::string_view text, std::string_view ends)
{
    const auto first = text.find_first_not_of(ends);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(ends);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string TrimBlanks(std::string_view text) { return TrimEnds(text, " "); }

std::string TrimBlanksAndTabs(std::string_view text) { return TrimEnds(text, " \t"); }

std::string LeftVar(std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        std::string all;
        all.swap(text);
        return all;
    }
    std::string head = text.substr(0, comma);
    text.erase(0, comma + 1);
    return head;
}

int Question(const std::string& title, const std::string& text, int buttonsCode)
{
    ui::Buttons buttons = ui::Buttons::YesNo;
    switch (buttonsCode) {
    case 0: buttons = ui::Buttons::Ok; break;
    case 1: buttons = ui::Buttons::OkCancel; break;
    case 3: buttons = ui::Buttons::YesNoCancel; break;
    case 4: buttons = ui::Buttons::YesNo; break;
    default:
        throw std::invalid_argument("Question: unsupported buttons code " + std::to_string(buttonsCode));
    }
    const ui::Answer answer = ui::MsgBox(text, buttons, title, ui::Icon::Question, 1);
    // A Yes/No box has no Cancel: closing it by its title bar or Esc counts as No.
    if (buttons == ui::Buttons::YesNo && answer != ui::Answer::Yes) {
        return static_cast<int>(ui::Answer::No);
    }
    return static_cast<int>(answer);
}

void WarningMessage(const std::string& title, const std::string& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, title, ui::Icon::Warning, 1);
}

void ErrorMessage(const std::string& title, const std::string& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, title, ui::Icon::Critical, 1);
}

void Nbel() { ui::Beep(); }

}  // namespace korvel::zentil

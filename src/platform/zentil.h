// The small utility routines that forms and modules all over the program call
// (text without blanks, the leading comma item, exchange, the standard
// message boxes, the notification sound).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/ui_port.h"

namespace korvel::zentil {

// The text with every ASCII blank removed; full-width blanks stay.
std::string NoSpc(std::string_view text);
// The text without the ASCII blanks at both ends; inner blanks stay.
std::string TrimBlanks(std::string_view text);
// The text without the ASCII blanks and tabs at both ends.
std::string TrimBlanksAndTabs(std::string_view text);
// The text before the first ","; `text` keeps what followed that ",". With no
// comma it returns the whole text and empties `text`.
std::string LeftVar(std::string& text);

template <typename T>
void Swap(T& a, T& b) { std::swap(a, b); }

// A question box: buttons code as the runtime's (4 Yes/No, 3 Yes/No/Cancel,
// 1 OK/Cancel); the answer as its number (6 Yes, 7 No, 2 Cancel, 1 OK).
int Question(const std::string& title, const std::string& text, int buttonsCode = 4);
void WarningMessage(const std::string& title, const std::string& text);
void ErrorMessage(const std::string& title, const std::string& text);
void Nbel();

}  // namespace korvel::zentil

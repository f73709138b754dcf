// The words a wizard window adds when it refuses to be left over edits it
// cannot keep.
#pragma once

#include <string>

namespace korvel::forms {

// Pressing the same button (its caption) again leaves and drops the edits.
inline std::string LeaveAgainNote(const std::string& button)
{
    return "\n\nもう一度「" + button + "」を押すと、変更を保存せずに閉じます。";
}

// Closing the window again (its close box) leaves and drops the edits.
inline std::string CloseAgainNote() { return "\n\nもう一度閉じると、変更を保存せずに閉じます。"; }

}  // namespace korvel::forms

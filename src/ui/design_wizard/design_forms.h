// The design windows of the program as the Design menu's wizards open them:
// the steel, RC and timber step dialogs and member lists.
#pragma once

#include <QWidget>

#include <string>

#include "core/forms/opener_tag.h"
#include "ui/main/design_commands.h"

namespace korvel::ui {

// The program's design forms.
DesignForms ProgramDesignForms();

// Shows a window (a form that is not a dialog) modally and returns when it
// has gone; it is deleted when it closes.
void ShowWindowModally(QWidget* window);

}  // namespace korvel::ui

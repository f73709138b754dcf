// The openers' side of the display dialogs.
#include "ui/display/display_dialogs.h"

#include <QApplication>

#include <algorithm>

#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "ui/display/DispOption.h"
#include "ui/display/DispOptionAna.h"
#include "ui/display/DispOptionDesgn.h"
#include "ui/display/SetLimit1.h"

namespace korvel::ui {

namespace {

// One line with text is enough to count as filled. The openers then skip the file, so settings
// changed in memory are not overwritten by the saved ones.
template <class Lines>
bool NeverFilled(const Lines& lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); });
}

// The flag is global and outlives the local dialog, so it can be read after exec() returns, but it
// must be read before another dialog is constructed.
template <class Dialog>
bool ShowModal(QWidget* parent)
{
    Dialog dialog(parent);
    dialog.exec();
    return DisplayDialogOk;
}

}  // namespace

bool ShowDispOption(QWidget* parent) { return ShowModal<DispOption>(parent); }

bool ShowDispOptionAna(QWidget* parent)
{
    // Has to come before the dialog, which shows the settings held in memory.
    if (NeverFilled(drawing::DisplayInMemory.Result)) drawing::ReadResultDisplaySettings();
    return ShowModal<DispOptionAna>(parent);
}

bool ShowDispOptionDesgn(QWidget* parent)
{
    if (NeverFilled(drawing::DisplayInMemory.Design)) drawing::ReadDesignDisplaySettings();
    return ShowModal<DispOptionDesgn>(parent);
}

bool ShowSetLimit1(QWidget* parent) { return ShowModal<SetLimit1>(parent); }

bool ShowDisplayOptions(int index)
{
    // Any index other than 1 gives the result dialog.
    if (index == 1) return ShowDispOption(QApplication::activeWindow());
    return ShowDispOptionAna(QApplication::activeWindow());
}

bool ShowPreviewDisplayOptions(int diagramKind)
{
    return diagramKind == 1 ? ShowDispOption(QApplication::activeWindow())
                            : ShowDispOptionAna(QApplication::activeWindow());
}

}  // namespace korvel::ui

// Where an input form opens: the cascade offsets shared by the input forms
// and the stored-placement rule that keeps a form inside its owner.
#pragma once

#include <QRect>
#include <QSize>

#include <optional>
#include <string>

class QWidget;

namespace korvel::core {

// The cascade offsets, in twips inside the main window's inner area, of the
// next input form; each input form adds 100 and 250 when it loads, the new
// and open commands set 1700 and -250.
inline int InputFormOffsetX = 0;
inline int InputFormOffsetY = 0;

// Places a form by the placement stored under application "Main", the given
// section and the form's object name, when there is one (a minimised state
// becomes normal). Otherwise, when noCentre is not given, centres the form on
// the owner (or its screen). In every case then makes a form larger than the
// owner's inner area (for a main window with an MDI area, the area's
// viewport; without an owner, the screen's work area) as small as that area,
// and moves it left and up just so far that it lies inside it, never to a
// negative left or top. A form inside an MDI sub-window moves with its
// sub-window.
void RestoreFormPlacement(QWidget& form, const std::string& section, std::optional<bool> noCentre = std::nullopt,
                          QWidget* owner = nullptr);

// The window that carries the form on screen: its MDI sub-window, or the
// form itself.
QWidget& FormFrame(QWidget& form);

// Where a window of rectangle `form` opens so that it leaves `keep` (a
// window that must stay in sight) uncovered, inside an area of size `area`
// (all in the area's coordinates): where it is when it covers nothing;
// else the first of right of `keep`, below, left and above that covers
// nothing at the window's size; else below or above with the window made
// lower, down to minHeight; else, of those places at the window's size and
// its own, the one that covers the least of `keep`.
QRect PlaceClearOf(const QRect& form, const QRect& keep, const QSize& area, int minHeight);

}  // namespace korvel::core

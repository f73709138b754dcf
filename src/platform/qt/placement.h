// Placing windows and controls: centring a form on its screen, centring a
// control in a window or beside another control, and a form's stored place.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace korvel::zentil {

// Centres the window on its screen's available area, at its present size.
void CenterForm(QWidget& form);

// Centre the window horizontally / vertically on its screen's available area;
// the other coordinate stays.
void SetLeftPositionCenterS(QWidget& form);
void SetTopPositionCenterS(QWidget& form);

// Centre the control horizontally / vertically in the window's inner area
// (its contents rectangle). The control may be a child of the window or a
// window of its own (a dialog centred on its owner).
void SetLeftPositionCenterF(QWidget& control, const QWidget& window);
void SetTopPositionCenterF(QWidget& control, const QWidget& window);

// Moves the label up or down so that its vertical centre is the box's.
void SetTopPositionCenter(QWidget& label, const QWidget& box);

// A form's place as text: "left,top,width,height" in twips (the outer
// top-left corner in its parent, or on the desktop for a window; the inner
// size).
std::string WindowPlaceText(const QWidget& form);
// Places the form by such a text. A text without four numbers (a number too
// large for a double counts as none), or with a width or height not above 0,
// changes nothing and gives false.
bool SetWindowPlace(QWidget& form, std::string_view place);

}  // namespace korvel::zentil

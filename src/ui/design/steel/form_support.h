// Shared pieces of the steel design dialogs: placing controls in twips
// (1/1440 inch, the unit their layouts are drawn in), making their labels,
// boxes, lists and check boxes, and the number checks of their boxes.
#pragma once

#include <string>
#include <vector>

#include "design/steel/steel_records.h"

class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace korvel::steel::forms {

// The dialogs' face: "ＭＳ Ｐゴシック" 9 points as installed (IPAPGothic).
QFont DialogFont();

int TwipsToPixels(int twips, double dpi);
// Places the control inside its parent: left, top, width and height in twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
// Gives the window a fixed client area of the size in twips.
void SetClientTwips(QWidget* window, int width, int height);

// A label with its caption; a text box with its object name and first text;
// a list with its object name, typed entries not added to the list; a check
// box with its caption and object name.
QLabel* NewLabel(const char* caption, QWidget* parent);
QLineEdit* NewBox(QWidget* parent, const QString& name, const char* text);
QComboBox* NewList(QWidget* parent, const char* name, bool editable);
QCheckBox* NewCheck(const char* caption, QWidget* parent, const char* name);

// The whole number a text begins with, a half to the even neighbour; 0 for
// none or for one too large.
int LeadingInteger(const std::string& text);

// True when the text, blanks at both ends ignored, is one complete number
// that a double can hold ("12t", "1,5", "" and "1E999" are not).
bool IsNumberText(const std::string& text);

// The condition dialogs' OK: the row handed back (buf, the grid's cells
// without the ratio column) read onto member memberIndex as the design run
// would read it, and checked by the run's own input rules. A rule it breaks
// is shown with the run's message (and its detail) and the result is true:
// the dialog stays. A member the list does not hold is not checked; a
// member whose length is not yet known is checked without it.
bool RefusedByRunChecks(const SteelDesign& design, const std::vector<std::string>& buf, int memberIndex,
                        const std::string& caption);

}  // namespace korvel::steel::forms

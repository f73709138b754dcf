// Small helpers shared by the RC design dialogs: placing controls in twips,
// the dialogs' fonts, reading a typed number without raising, the
// eight-character right alignment of the number boxes, the keys and focus
// changes of the condition dialogs' boxes and the message of a condition
// file that could not be written.
#pragma once

#include <QFont>
#include <QString>

#include <filesystem>
#include <string>

class QEvent;
class QObject;
class QWidget;

namespace korvel::design::rc::forms {

// Places a control at left, top, width, height in twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
// Gives the window an inner size in twips.
void SetClientTwips(QWidget* window, int width, int height);
// "ＭＳ ゴシック" / "ＭＳ Ｐゴシック" as installed.
QFont GothicFont(double points);
QFont PGothicFont(double points);

// The number at the start of a text (0 when there is none); a number too
// large for a double counts as none, so that a typed value never raises.
double TypedNumber(const std::string& text);

// The trimmed text padded with blanks in front to eight characters; a longer
// text is kept whole.
std::string AlignRight8(const std::string& text);
// The shortest decimal text of a value (2.0 -> "2", 0.5 -> "0.5").
std::string ShortestText(double value);

// An event of a condition dialog's box or list (the dialog filters their
// events): Enter moves the focus on and types nothing; a text box entered
// shows its text without the blanks at both ends, all of it selected (again
// once a click has placed the cursor); a text box left, other than for the
// window's or a pop-up's activation, shows its text right-aligned in eight
// places. True when the event is used up.
bool ConditionBoxEvent(QWidget& dialog, QObject* watched, QEvent* event);

// Shows "ファイルを保存できませんでした", a line break and the path, titled with the
// window's caption.
void ShowWriteFailure(const QWidget* window, const std::filesystem::path& file);

}  // namespace korvel::design::rc::forms

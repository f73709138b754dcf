// What the display-option dialogs and the display-range dialog share: the
// confirmation flag their openers read, the font and colour choosers (the
// Qt dialogs, replaced by a script in tests), the font boxes and colour
// swatches, the pen-width, line-type and ON/OFF lists, controls placed in
// twips, and the dialog frame with its reset, OK and cancel buttons.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/display_lines.h"
#include "drawing/draw_surface.h"

class QEvent;
class QLineEdit;
class QPushButton;

namespace korvel::ui {

// Set when a display-option or the display-range dialog closes with OK,
// cleared when one of them loads.
inline bool DisplayDialogOk = false;

// The font and colour dialogs. Faces are the names the settings files keep
// ("ＭＳ ゴシック"); the Qt chooser maps them to the installed faces.
class DisplayChooser {
public:
    virtual ~DisplayChooser() = default;
    // Nothing when the user cancels.
    virtual std::optional<drawing::FontChoice> ChooseFont(QWidget* parent, const drawing::FontChoice& preset) = 0;
    virtual std::optional<drawing::Colour> ChooseColour(QWidget* parent, drawing::Colour start) = 0;
};
// The chooser in force: the installed one, else the Qt dialogs.
DisplayChooser& Chooser();
// Installs a chooser (not owned); nullptr puts the Qt dialogs back.
void InstallChooser(DisplayChooser* chooser);

// The installed face that shows a settings face, and the settings face
// written for a face chosen in the font dialog: the preset's own name when
// the user kept its face, the original names of the installed Japanese faces
// ("IPAMincho" → "ＭＳ 明朝"), else the family name.
QString InstalledFace(const std::string& face);
std::string SettingsFace(const QString& family, const std::string& presetFace);

// A font text shown like a text field; a click opens the font dialog.
class FontBox : public QLabel {
    Q_OBJECT
public:
    explicit FontBox(QWidget* parent);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A colour swatch: its background is the colour (blue-green-red order); a
// click opens the colour dialog.
class Swatch : public QFrame {
    Q_OBJECT
public:
    explicit Swatch(QWidget* parent);
    drawing::Colour BackColor() const { return m_colour; }
    void SetBackColor(drawing::Colour colour);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    drawing::Colour m_colour = 0;
};

// Places a control by its left, top, width and height in twips (relative to
// its container) and remembers them in its property "twips" (a QRect).
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
QRect TwipsOf(const QWidget* control);
// Sizes a window's client area in twips.
void SetClientTwips(QWidget* window, int width, int height);
// The installed face of a settings face at a size in points.
QFont FaceFont(const std::string& face, double points);

// A drop-down list without typing, filled with the entries of a list kind.
QComboBox* NewLineList(QWidget* parent, int kind, const QString& name);
// The list position of a combo box (0 with nothing chosen).
int ListPosition(const QComboBox* combo);

// The reset question "設定を初期化してよろしいですか？" (Yes/No, the product
// title); true for Yes.
bool ConfirmReset();
// Writes a settings file through writer; when that fails, a message names
// the file and false is returned (the settings in memory stay).
bool WriteSettingsFile(void (*writer)(), const std::string& fileName);

// A number field entered: its text without the blanks at both ends, all of
// it selected (again once a click has placed the cursor).
void EnterNumberField(QLineEdit* field);
// A typed text refused where it was typed: the field shows `kept` (the text
// it held before) again and the refusal is shown as a warning under the
// dialog's caption.
void RefuseFieldText(const QWidget& dialog, QLineEdit* field, const QString& kept, const std::string& refusal);
// A field's text checked once more before it is stored: true when there is
// no refusal; else it is refused (RefuseFieldText) and the focus put in the
// field, its text selected.
bool FieldTextTaken(const QWidget& dialog, QLineEdit* field, const QString& kept, const std::string& refusal);
// An event of a number field (the dialog filters its fields' events): a focus
// change other than the window's or a pop-up's activation runs gotFocus or
// lostFocus, when given; Enter moves the focus on and types nothing. True
// when the event is used up.
bool NumberFieldEvent(QWidget& dialog, const QEvent* event, const std::function<void()>& gotFocus,
                      const std::function<void()>& lostFocus);

// The settings a display-option dialog edits: the routine that puts their
// defaults in memory, the writer of their file and the file's name.
struct DisplaySettingsFile {
    void (*setDefaults)();
    void (*write)();
    const char* fileName;
};

// The frame of the three display-option dialogs: the buttons "初期化",
// "ＯＫ", "キャンセル" (chosen by caption), the tag "Init" until the first
// showing fills the controls, the font and colour dialogs, and neither Enter
// nor Esc pressing a button. "初期化" answered Yes puts the defaults in memory
// and shows them; "ＯＫ" stores the controls and writes the file.
class DisplayDialogBase : public QDialog {
    Q_OBJECT
public:
    DisplayDialogBase(QWidget* parent, DisplaySettingsFile settings);

    std::array<QPushButton*, 3> Cmnd{};
    std::string Tag;

    // The click on Cmnd(index): dispatched by the button's caption.
    void Cmnd_Click(int index);
    // The font dialog for a font box; its caption changes only on OK, and
    // only to a font text the settings file takes (a size of 1 to 999
    // points; another is refused with a message).
    void PickFont(QLabel* box);
    // The colour dialog for a swatch.
    void PickColor(Swatch* target);

protected:
    // Form load's shared part: the icon, the tag, DisplayDialogOk cleared.
    void CreateButtons();
    FontBox* NewFontBox(QWidget* parent, int left, int top, int width, int height);
    Swatch* NewSwatch(QWidget* parent, int left, int top, int width, int height);

    // Fills the controls from the settings in memory.
    virtual void ShowDisplayLines() = 0;
    // Stores the controls into the settings in memory. A field that cannot
    // be stored raises KorvelError and the dialog stays open.
    virtual void StoreDisplayLines() = 0;
    // Before "ＯＫ" stores anything: false when a field's text is refused
    // (shown, the field's former text back and the focus in it); the dialog
    // then stays open.
    virtual bool FieldsAccepted() { return true; }
    // The first showing: the controls filled.
    virtual void FirstActivation() { ShowDisplayLines(); }
    // Whether the form centres itself when it first shows.
    virtual bool Centred() const { return true; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ResetSettings();
    void StoreSettings();

    DisplaySettingsFile m_settings;
};

}  // namespace korvel::ui

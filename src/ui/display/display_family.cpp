// The shared machinery of the display-option dialogs.
#include "ui/display/display_family.h"

#include <QColorDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "core/paths.h"
#include "drawing/qt/qt_draw_surface.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/focus.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::ui {

namespace {

using drawing::Colour;
using drawing::FontChoice;

QColor ToQColor(Colour c) { return drawing::QtDrawSurface::ColourOf(c); }

// Packs red into the lowest byte, then green, then blue. Red 255, green 128, blue 0 gives 255 +
// 128 × 256 = 33023. The alpha value is dropped.
Colour FromQColor(const QColor& c)
{
    return static_cast<Colour>(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                               (static_cast<std::uint32_t>(c.blue()) << 16));
}

class QtChooser : public DisplayChooser {
public:
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& preset) override
    {
        QFont start(InstalledFace(preset.face));
        start.setPointSizeF(preset.size);
        start.setBold(preset.bold);
        start.setItalic(preset.italic);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start, parent, QStringLiteral("フォント"),
                                                  QFontDialog::ScalableFonts);
        if (!ok) return std::nullopt;
        FontChoice font;
        font.face = SettingsFace(chosen.family(), preset.face);
        // Qt reports a point size of -1 for a font sized in pixels; the preset's size is kept
        // then.
        font.size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : preset.size;
        // The settings know only bold or not bold, so heavier weights count as bold and a
        // demi-bold choice is stored as regular.
        font.bold = chosen.weight() >= QFont::Bold;
        font.italic = chosen.italic();
        return font;
    }
    std::optional<Colour> ChooseColour(QWidget* parent, Colour start) override
    {
        const QColor chosen = QColorDialog::getColor(ToQColor(start), parent, QStringLiteral("色の設定"));
        // QColorDialog signals a cancel by an invalid colour.
        if (!chosen.isValid()) return std::nullopt;
        return FromQColor(chosen);
    }
};

// Only borrowed: an installed chooser must stay alive until another one or nullptr is installed.
DisplayChooser* g_chooser = nullptr;

// Rounds to the nearest pixel. A twip is 1/1440 inch, so at 96 dpi 300 twips are 20 pixels and
// 1092 twips are 72.8, rounded to 73.
int Px(double twips, double dpi) { return static_cast<int>(std::lround(TwipsToPixels(twips, dpi))); }

}  // namespace

DisplayChooser& Chooser()
{
    static QtChooser qt;
    return g_chooser ? *g_chooser : qt;
}

void InstallChooser(DisplayChooser* chooser) { g_chooser = chooser; }

QString InstalledFace(const std::string& face) { return drawing::QtDrawSurface::FaceOf(face); }

std::string SettingsFace(const QString& family, const std::string& presetFace)
{
    // Tested before the table, so that a user who changes only size or style keeps the stored face
    // name, even when another face is displayed in its place.
    if (family.compare(InstalledFace(presetFace), Qt::CaseInsensitive) == 0) return presetFace;
    static const std::pair<const char*, const char*> known[] = {
        {"IPAGothic", "ＭＳ ゴシック"}, {"IPAゴシック", "ＭＳ ゴシック"}, {"IPAPGothic", "ＭＳ Ｐゴシック"},
        {"IPA Pゴシック", "ＭＳ Ｐゴシック"}, {"IPAMincho", "ＭＳ 明朝"}, {"IPA明朝", "ＭＳ 明朝"},
        {"IPAPMincho", "ＭＳ Ｐ明朝"}, {"IPA P明朝", "ＭＳ Ｐ明朝"},
    };
    // The table lists English and Japanese family names because Qt may report either, depending on
    // the locale. A face not found here is stored under its own family name.
    for (const auto& [installed, original] : known) {
        if (family.compare(QString::fromUtf8(installed), Qt::CaseInsensitive) == 0) return original;
    }
    return family.toStdString();
}

// --- Font boxes and swatches -------------------------------------------------------------------

FontBox::FontBox(QWidget* parent) : QLabel(QStringLiteral("フォント"), parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // A QLabel normally lets its parent show through. Filling it with the Base colour gives it the
    // look of an input field.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    p.setColor(QPalette::WindowText, p.color(QPalette::Text));
    setPalette(p);
    setIndent(3);
    // The label's text is read back as the font setting by PickFont, so it must not be interpreted
    // as rich text.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void FontBox::mousePressEvent(QMouseEvent* event)
{
    // Reacts to the press itself, not the release, and only to the left button.
    if (event->button() == Qt::LeftButton) emit clicked();
}

Swatch::Swatch(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
}

void Swatch::SetBackColor(Colour colour)
{
    m_colour = colour;
    // Only schedules a repaint; paintEvent reads m_colour when it runs.
    update();
}

void Swatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit clicked();
}

void Swatch::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own, since a
        // widget can have only one active painter at a time. The border is drawn after the fill.
        QPainter p(this);
        p.fillRect(contentsRect(), ToQColor(m_colour));
    }
    QFrame::paintEvent(event);
}

// --- Placement, fonts, lists -------------------------------------------------------------------

void PlaceTwips(QWidget* control, int left, int top, int width, int height)
{
    // The pixel geometry is rounded and cannot be converted back exactly, so the original twips
    // are kept for TwipsOf.
    control->setProperty("twips", QRect(left, top, width, height));
    const double dx = control->logicalDpiX();
    const double dy = control->logicalDpiY();
    control->setGeometry(Px(left, dx), Px(top, dy), Px(width, dx), Px(height, dy));
}

QRect TwipsOf(const QWidget* control) { return control->property("twips").toRect(); }

void SetClientTwips(QWidget* window, int width, int height)
{
    window->setProperty("clientTwips", QSize(width, height));
    // The size excludes the window frame, and fixing it also stops the user from resizing the
    // dialog.
    window->setFixedSize(Px(width, window->logicalDpiX()), Px(height, window->logicalDpiY()));
}

QFont FaceFont(const std::string& face, double points)
{
    QFont font(InstalledFace(face));
    font.setPointSizeF(points);
    return font;
}

QComboBox* NewLineList(QWidget* parent, int kind, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    // The ON/OFF list has two entries and the other kinds five. Entries are added in ListEntry
    // order, so a list position is also the index of its entry.
    const int count = kind == drawing::kOnOffList ? 2 : 5;
    for (int i = 0; i < count; ++i) combo->addItem(QString::fromStdString(drawing::ListEntry(kind, i)));
    combo->setCurrentIndex(0);
    return combo;
}

// Qt gives -1 when nothing is chosen, which must not reach code that uses the position as an entry
// index.
int ListPosition(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentIndex(); }

bool ConfirmReset()
{
    return MsgBox("設定を初期化してよろしいですか？", Buttons::YesNo, core::ProductTitle) == Answer::Yes;
}

// Only KorvelError becomes a message; other exceptions pass to the caller. The writer takes no
// arguments, so the settings must be in memory before the call.
bool WriteSettingsFile(void (*writer)(), const std::string& fileName)
{
    try {
        writer();
        return true;
    } catch (const KorvelError& e) {
        MsgBox("設定ファイル " + core::SettingsFolder + fileName + " に書き込めませんでした。\n" +
                   "設定はこのまま使いますが、次回の起動には残りません。\n" + e.what(),
               Buttons::Ok, core::ProductTitle, Icon::Warning);
        return false;
    }
}

void EnterNumberField(QLineEdit* field)
{
    field->setText(QString::fromStdString(zentil::TrimBlanks(field->text().toStdString())));
    // Runs after the pending mouse handling, which would otherwise clear the selection. The field
    // is the timer's context, so nothing runs once it is destroyed, and the focus is tested
    // because it may have moved on by then.
    QTimer::singleShot(0, field, [field] {
        if (field->hasFocus()) field->selectAll();
    });
}

void RefuseFieldText(const QWidget& dialog, QLineEdit* field, const QString& kept, const std::string& refusal)
{
    // The former text goes back before the message opens, so code that runs while the box is up
    // does not see the refused text.
    field->setText(kept);
    MsgBox(refusal, Buttons::Ok, dialog.windowTitle().toStdString(), Icon::Warning);
}

bool FieldTextTaken(const QWidget& dialog, QLineEdit* field, const QString& kept, const std::string& refusal)
{
    if (refusal.empty()) return true;
    RefuseFieldText(dialog, field, kept, refusal);
    // Done after the message has closed, as the box takes the focus while it is open.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return false;
}

bool NumberFieldEvent(QWidget& dialog, const QEvent* event, const std::function<void()>& gotFocus,
                      const std::function<void()>& lostFocus)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto reason = static_cast<const QFocusEvent*>(event)->reason();
        // Opening a menu or switching windows is not a real entry or exit, so neither handler
        // runs.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        const auto& handler = event->type() == QEvent::FocusIn ? gotFocus : lostFocus;
        // An empty std::function would throw when called, so a dialog may leave out either
        // handler.
        if (handler) Guarded(&dialog, [&] { handler(); });
        break;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Guarded(&dialog, [&] { FocusNextControl(dialog); });
            return true;
        }
        break;
    }
    default: break;
    }
    // Focus changes also end here, since the field must still process them itself.
    return false;
}

// --- The dialog frame --------------------------------------------------------------------------

DisplayDialogBase::DisplayDialogBase(QWidget* parent, DisplaySettingsFile settings)
    : QDialog(parent), m_settings(settings)
{
    setWindowIcon(frmIcon::Icon());
    setFont(FaceFont("ＭＳ ゴシック", 9));
    // The base constructor cannot fill the controls: the derived class has not built them yet, and
    // its virtual functions are not active. The tag leaves that work to the first showEvent.
    Tag = "Init";
    DisplayDialogOk = false;
}

// Sets captions and handlers but no geometry, so the buttons still have to be placed by the
// caller.
void DisplayDialogBase::CreateButtons()
{
    const char* captions[] = {"ＯＫ", "キャンセル", "初期化"};
    for (int i = 0; i < 3; ++i) {
        Cmnd[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Cmnd[i]->setObjectName(QStringLiteral("Cmnd%1").arg(i));
        Cmnd[i]->setAutoDefault(false);
        Cmnd[i]->setDefault(false);
        connect(Cmnd[i], &QPushButton::clicked, this, [this, i] { Guarded(this, [&] { Cmnd_Click(i); }); });
    }
}

FontBox* DisplayDialogBase::NewFontBox(QWidget* parent, int left, int top, int width, int height)
{
    auto* box = new FontBox(parent);
    PlaceTwips(box, left, top, width, height);
    // The lambda passes on the clicked box, so PickFont serves every font box of a dialog.
    connect(box, &FontBox::clicked, this, [this, box] { Guarded(this, [&] { PickFont(box); }); });
    return box;
}

Swatch* DisplayDialogBase::NewSwatch(QWidget* parent, int left, int top, int width, int height)
{
    auto* swatch = new Swatch(parent);
    PlaceTwips(swatch, left, top, width, height);
    connect(swatch, &Swatch::clicked, this, [this, swatch] { Guarded(this, [&] { PickColor(swatch); }); });
    return swatch;
}

void DisplayDialogBase::Cmnd_Click(int index)
{
    const QString caption = Cmnd.at(static_cast<std::size_t>(index))->text();
    if (caption.contains(QStringLiteral("初期化"))) {
        if (ConfirmReset()) ResetSettings();
    } else if (caption.contains(QStringLiteral("ＯＫ"))) {
        // The order matters: fields are checked before anything is stored, and the flag is set
        // only after storing. If StoreDisplayLines throws, DisplayDialogOk stays false and
        // accept() is not reached.
        if (!FieldsAccepted()) return;
        StoreSettings();
        DisplayDialogOk = true;
        accept();
    } else if (caption.contains(QStringLiteral("キャンセル"))) {
        reject();
    }
}

// The defaults replace the settings in memory at once, without waiting for ＯＫ. The file is not
// written until StoreSettings runs.
void DisplayDialogBase::ResetSettings()
{
    m_settings.setDefaults();
    ShowDisplayLines();
}

void DisplayDialogBase::StoreSettings()
{
    // The writer takes its values from memory, so the controls must be stored first.
    StoreDisplayLines();
    WriteSettingsFile(m_settings.write, m_settings.fileName);
}

void DisplayDialogBase::PickFont(QLabel* box)
{
    // The box's own text is the current choice; no separate font value is kept.
    const FontChoice preset = drawing::SelectFontSpec(box->text().toStdString());
    if (const auto chosen = Chooser().ChooseFont(this, preset)) {
        std::string spec = drawing::FontSpecText(*chosen);
        // A regular font needs no style digit: the field reads as the
        // defaults do ("ＭＳ ゴシック(8pt)"), with nothing after the ")".
        if (spec.ends_with(")0")) spec.pop_back();
        // The finished text is checked, not just the size, and a refused one leaves the box
        // unchanged.
        if (!drawing::IsFontSpecField(spec)) {
            MsgBox("フォントの大きさは " + numtext::ShortForm(drawing::kSmallestFontPoints) + " から " +
                       numtext::ShortForm(drawing::kLargestFontPoints) + " ポイントまでです。",
                   Buttons::Ok, windowTitle().toStdString(), Icon::Warning);
            return;
        }
        box->setText(QString::fromStdString(spec));
    }
}

void DisplayDialogBase::PickColor(Swatch* target)
{
    Colour start = target->BackColor();
    // Colour 1 is one step of red away from black; the colour dialog starts at plain black for it.
    if (start == 1) start = 0;
    if (const auto chosen = Chooser().ChooseColour(this, start)) {
        // The choice passes through its settings text and back, so the swatch shows what that text
        // yields.
        target->SetBackColor(drawing::SwatchColour(drawing::ColorText(*chosen)));
    }
}

void DisplayDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded(this, [&] {
        // Later showings skip the block, so edits in the controls are not overwritten. The tag is
        // cleared last: if filling fails with an exception, the next showing tries again.
        if (Tag != "Init") return;
        if (Centred()) zentil::CenterForm(*this);
        FirstActivation();
        Tag.clear();
    });
}

void DisplayDialogBase::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the dialog and Enter presses no button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

}  // namespace korvel::ui

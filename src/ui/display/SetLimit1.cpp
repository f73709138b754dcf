// The display range dialog.
#include "ui/display/SetLimit1.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "core/forms/form_items.h"
#include "drawing/display_lines.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "ui/display/display_family.h"

namespace {

using namespace korvel;

// Typing stops at eight characters; a longer text set by the dialog (a
// stored bound such as 123456.789) is shown whole.
constexpr int kTypedLimit = 8;

}  // namespace

// Fills its fields from DisplayInMemory as it stands at this moment. Nothing here reads the
// settings file, so the range and rule must already be in memory, and edits go back there only
// through the OK branch of Cmnd_Click.
SetLimit1::SetLimit1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetLimit1"));
    setWindowTitle(QStringLiteral("表示範囲設定"));
    setWindowIcon(frmIcon::Icon());
    setFont(ui::FaceFont("ＭＳ ゴシック", 9));
    // Cleared here because the cancel path only calls reject(). Without this a cancelled dialog
    // would report the confirmation of an earlier one.
    ui::DisplayDialogOk = false;

    Label1 = new QLabel(QStringLiteral("節点座標の範囲を指定します。"), this);
    ui::PlaceTwips(Label1, 300, 120, 2892, 252);
    Frame1 = new QGroupBox(QStringLiteral("表示範囲指定"), this);
    ui::PlaceTwips(Frame1, 120, 420, 3252, 1155);
    const QFont fieldFont = ui::FaceFont("ＭＳ ゴシック", 10.5);
    const char* relations[] = {"≦Ｘ≦", "≦Ｙ≦"};
    for (int axis = 0; axis < 2; ++axis) {
        // The X row sits at 300 twips and the Y row at 660. The relation label is set 60 twips
        // lower so that its text lines up with the fields on both sides.
        const int top = axis == 0 ? 300 : 660;
        Text1[axis] = new QLineEdit(Frame1);
        Text1[axis]->setObjectName(QStringLiteral("Text1_%1").arg(axis));
        ui::PlaceTwips(Text1[axis], 180, top, 1092, 312);
        Label3[axis] = new QLabel(QString::fromUtf8(relations[axis]), Frame1);
        ui::PlaceTwips(Label3[axis], 1320, top + 60, 672, 252);
        Label3[axis]->setFont(fieldFont);
        Text2[axis] = new QLineEdit(Frame1);
        Text2[axis]->setObjectName(QStringLiteral("Text2_%1").arg(axis));
        ui::PlaceTwips(Text2[axis], 2040, top, 1092, 312);
        for (QLineEdit* field : {Text1[axis], Text2[axis]}) {
            field->setFont(fieldFont);
            field->setMaxLength(kTypedLimit);
            field->installEventFilter(this);
            // textEdited fires for the user's edits but not for setText, so a long stored bound
            // keeps its wider limit until the user has shortened it. With 123456.789 the limit is
            // 10, and it drops to 8 once the text is down to eight characters.
            connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
                if (text.size() <= kTypedLimit) field->setMaxLength(kTypedLimit);
            });
        }
    }
    Frame2 = new QGroupBox(QStringLiteral("表示要素指定"), this);
    ui::PlaceTwips(Frame2, 120, 1680, 3252, 792);
    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    ui::PlaceTwips(Combo1, 120, 280, 3015, 300);

    const char* captions[] = {"ＯＫ", "キャンセル"};
    for (int i = 0; i < 2; ++i) {
        Cmnd[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Cmnd[i]->setObjectName(QStringLiteral("Cmnd%1").arg(i));
        // An auto-default button would be pressed by Enter in a dialog.
        Cmnd[i]->setAutoDefault(false);
        connect(Cmnd[i], &QPushButton::clicked, this, [this, i] { Guarded(this, [&] { Cmnd_Click(i); }); });
    }
    ui::PlaceTwips(Cmnd[0], 1000, 3000, 990, 375);
    ui::PlaceTwips(Cmnd[1], 2140, 3000, 1230, 375);
    ui::SetClientTwips(this, 3495, 3675);

    // The tab chain runs minimum X, maximum X, minimum Y, maximum Y, the same order in which
    // Field_Enter moves, so change both together.
    setTabOrder(Text1[0], Text2[0]);
    setTabOrder(Text2[0], Text1[1]);
    setTabOrder(Text1[1], Text2[1]);
    setTabOrder(Text2[1], Cmnd[0]);
    setTabOrder(Cmnd[0], Cmnd[1]);
    setTabOrder(Cmnd[1], Combo1);

    // The bounds as stored; no limit leaves a field empty.
    for (int axis = 0; axis < 2; ++axis) {
        SetFieldText(Text1[axis], drawing::RangeBoundText(drawing::DisplayInMemory.RangeMin[axis]));
        SetFieldText(Text2[axis], drawing::RangeBoundText(drawing::DisplayInMemory.RangeMax[axis]));
    }
    // The item data, not the list position, is the value kept in RangeMode: the first entry stands
    // for 1 and the second for 0.
    Combo1->addItem(QStringLiteral("線分が全て範囲内の時表示"), 1);
    Combo1->addItem(QStringLiteral("線分の片側節点が範囲内の時表示"), 0);
    const double mode = drawing::FieldNumberOrZero(drawing::DisplayInMemory.RangeMode);
    // Only a whole number can match an entry. A stored 0.5 differs from its rounded value, so
    // nothing is selected, and Cmnd_Click then leaves RangeMode alone.
    const auto whole = numtext::TryRoundInt32(mode);
    if (whole && *whole == mode) core::SelectComboByItemData(Combo1, *whole);
    else Combo1->setCurrentIndex(-1);
    Text1[0]->setFocus();
}

// The limit has to be raised before the text is set, because QLineEdit cuts a text to its maximum
// length. A ten-character text gives a limit of 10, while a three-character one brings it back to
// 8.
void SetLimit1::SetFieldText(QLineEdit* field, const std::string& text)
{
    const QString t = QString::fromStdString(text);
    field->setMaxLength(std::max<int>(kTypedLimit, static_cast<int>(t.size())));
    field->setText(t);
}

void SetLimit1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event. Centring only on the first keeps the place
    // the user has moved it to.
    if (m_placed) return;
    m_placed = true;
    zentil::SetLeftPositionCenterS(*this);
    zentil::SetTopPositionCenterS(*this);
    Text1[0]->setFocus();
}

void SetLimit1::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc and press a default button on Enter. Accepting the event here
    // stops both, so the dialog closes through its buttons or the window frame.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool SetLimit1::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, field, [field] {
            if (field->hasFocus()) field->selectAll();
        });
        break;
    case QEvent::FocusOut: {
        // Only a move to another control counts, not the window losing the focus.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu or a switch to another window leaves the user still editing, and
        // reformatting then would replace a half-typed number.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Guarded(this, [&] { Field_LostFocus(field); });
        break;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Guarded(this, [&] { Field_Enter(field); });
            // Returning true keeps Enter from the field and from the dialog. The focus cases above
            // fall through to the base class instead, so the field still handles its own focus
            // change.
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void SetLimit1::Field_LostFocus(QLineEdit* field)
{
    const std::string text = field->text().toStdString();
    // A blank field means no limit and has to stay blank; turning it into a number would create a
    // bound.
    if (drawing::IsBlankField(text)) return;
    // Set through SetFieldText so that a formatted text longer than eight characters is not cut.
    SetFieldText(field, drawing::FormatRangeValue(drawing::FieldNumber(text)));
}

// Moving the focus also makes the old field lose it, so Field_LostFocus reformats the text that
// was just entered. The last field has no successor, and Enter there leaves the focus where it is.
void SetLimit1::Field_Enter(QLineEdit* field)
{
    QLineEdit* next = nullptr;
    if (field == Text1[0]) next = Text2[0];
    else if (field == Text2[0]) next = Text1[1];
    else if (field == Text1[1]) next = Text2[1];
    if (next) next->setFocus(Qt::TabFocusReason);
}

void SetLimit1::Cmnd_Click(int index)
{
    const QString caption = Cmnd.at(static_cast<std::size_t>(index))->text();
    // The caption decides, so a button whose text lacks ＯＫ cancels. Renaming the OK button would
    // turn it into a second cancel button.
    if (!caption.contains(QStringLiteral("ＯＫ"))) {
        reject();
        return;
    }
    // All four bounds are gathered before the settings are touched, so an exception from one field
    // cannot leave half a range in memory. The flag tells RangeBoundOf whether the text is an
    // upper bound.
    std::array<double, 2> low{};
    std::array<double, 2> high{};
    for (int axis = 0; axis < 2; ++axis) {
        low[axis] = drawing::RangeBoundOf(Text1[axis]->text().toStdString(), false);
        high[axis] = drawing::RangeBoundOf(Text2[axis]->text().toStdString(), true);
    }
    drawing::DisplayInMemory.RangeMin = low;
    drawing::DisplayInMemory.RangeMax = high;
    // With no rule chosen (a damaged file) the stored rule stays.
    if (Combo1->currentIndex() >= 0)
        drawing::DisplayInMemory.RangeMode = numtext::ShortForm(Combo1->currentData().toInt());
    // A failed write is reported by WriteSettingsFile but does not stop the confirmation, since
    // the new range is already in force in memory.
    ui::WriteSettingsFile(drawing::WriteModelDisplaySettings, "MODELEST.PRM");
    ui::DisplayDialogOk = true;
    accept();
}

// The single-record frame: placement, first fill, saving and closing.
#include "ui/input/single_record_form.h"
#include "ui/input/grid_cards.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "core/forms/form_placement.h"
#include "core/forms/remark_window.h"
#include "core/modelfile.h"
#include "core/result_set.h"
#include "platform/error.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_form_host.h"
#include "ui/input/work_area.h"

namespace core = korvel::core;
namespace ui = korvel::ui;

// The forms' subclasses build their controls after this constructor has run, so nothing here can
// look at them; work that needs the finished controls waits for Form_FirstShow and Form_Activate.
SingleRecordForm::SingleRecordForm(const std::string& formName, const std::string& caption, int widthTwips,
                                   int heightTwips, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_widthTwips(widthTwips), m_heightTwips(heightTwips)
{
    setObjectName(QString::fromStdString(formName));
    setWindowTitle(QString::fromStdString(caption));
    setFont(ui::InputFormFont());
    m_tag = "Init";
    // A form that was open before opens where it was left; only a form
    // opening for the first time takes the next cascade place.
    if (!ui::LastWorkAreaPlace(formName)) {
        // The offsets step here but are read only in Form_FirstShow. Two new forms built before
        // either is shown would therefore both open at the later offsets.
        core::InputFormOffsetX += 100;
        core::InputFormOffsetY += 250;
    }
    Changed = false;

    CANCEL = new QPushButton(QStringLiteral("閉じる"), this);
    CANCEL->setObjectName("CANCEL");
    connect(CANCEL, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { CANCEL_Click(); }); });
    m_registration = std::make_unique<core::InputFormRegistration>(this);
}

// Form_Unload has normally ended the registration already, and a second reset does nothing. This
// one serves a form that is deleted without being closed, as the main window's destructor does.
SingleRecordForm::~SingleRecordForm() { m_registration.reset(); }

std::string SingleRecordForm::Name() const { return objectName().toStdString(); }

void SingleRecordForm::SetClientSizeTwips(int widthTwips, int heightTwips)
{
    // The twips are kept besides the resize because Form_FirstShow sizes the frame from them
    // again, once its borders can be measured. A width of 0 means that no client size was asked
    // for, and the constructor's outer size applies.
    m_clientWidthTwips = widthTwips;
    m_clientHeightTwips = heightTwips;
    const ui::Twips tw(*this);
    resize(tw.X(widthTwips), tw.Y(heightTwips));
}

// --- Showing and activation ----------------------------------------------------

void SingleRecordForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the form becomes visible again, while placing and connecting
    // must happen once.
    if (m_shown) return;
    m_shown = true;
    korvel::Guarded(this, [&] { Form_FirstShow(); });
}

void SingleRecordForm::Form_FirstShow()
{
    // findChildren sees only controls that exist by now, so the watching starts at the first show
    // and not in the constructor. Controls created later are not watched.
    WatchValues();
    const ui::Twips tw(*this);
    QWidget& frame = core::FormFrame(*this);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr) {
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* window) { korvel::Guarded(this, [&] { SubWindowActivated(window); }); });
    }
    // The client size the form's layout asked for, with the frame's borders.
    if (m_clientWidthTwips > 0) {
        // A frame 416 wide around a form 400 wide has 16 of border, so a client width of 500 gives
        // a frame of 516. A negative difference counts as no border.
        const int borderWidth = frame.width() - width();
        const int borderHeight = frame.height() - height();
        frame.resize(tw.X(m_clientWidthTwips) + std::max(borderWidth, 0),
                     tw.Y(m_clientHeightTwips) + std::max(borderHeight, 0));
    } else {
        frame.resize(tw.X(m_widthTwips), tw.Y(m_heightTwips));
    }
    // Where it was left, or at the cascade offsets, moved left and up just so
    // far that the form lies inside the main window's area, never to a
    // negative left or top.
    const QPoint at =
        ui::LastWorkAreaPlace(Name()).value_or(QPoint(tw.X(core::InputFormOffsetX), tw.Y(core::InputFormOffsetY)));
    int x = at.x();
    int y = at.y();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr) {
        const QWidget* area = sub->mdiArea()->viewport();
        // In an area 1000 wide a frame of 600 asked to stand at 700 moves to 400. A frame of 1200
        // gives -200, which the move below raises to 0, so its left edge stays in view.
        x = std::min(x, area->width() - frame.width());
        y = std::min(y, area->height() - frame.height());
    }
    frame.move(std::max(x, 0), std::max(y, 0));
    // The first activation may have happened while the sub-window was shown.
    QTimer::singleShot(0, this, [this] {
        korvel::Guarded(this, [&] {
            auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
            if (sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub) SetActive(true);
            else if (sub == nullptr && isActiveWindow()) SetActive(true);
        });
    });
}

void SingleRecordForm::SubWindowActivated(QMdiSubWindow* window)
{
    // Qt reports a null window when the area has no active sub-window left. The form then keeps
    // its state, so getting the focus back does not count as a new activation.
    if (window == nullptr) return;
    SetActive(window == parentWidget());
}

void SingleRecordForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && qobject_cast<QMdiSubWindow*>(parentWidget()) == nullptr &&
        isWindow() && isActiveWindow())
        korvel::Guarded(this, [&] { SetActive(true); });
}

void SingleRecordForm::SetActive(bool active)
{
    // Only a change of state passes, so Form_Activate runs once for each step from inactive to
    // active and never after the unload.
    if (active == m_active || m_unloaded) return;
    m_active = active;
    if (active) Form_Activate();
}

void SingleRecordForm::Form_Activate()
{
    core::SetActiveInputForm(this);
    core::RefreshRemarkWindow();
    // Later activations end here; only the first one fills the controls. The tag is cleared after
    // FillControls, so signals raised by the filling itself are not reported as values taken.
    if (!Initialising()) return;
    std::optional<core::KeywordRecord> read;
    try {
        core::LoadSaveKeywordFile(0, core::KeywordOfForm(Name()));
        // The records count from 1. The card is copied out because the record array is shared, and
        // CloseForm, for one, overwrites it. Two or more records are treated like none.
        if (core::KeywordRecordCount == 1) read = core::KeywordRecords[1];
    } catch (const korvel::KorvelError& error) {
        // An unreadable work file leaves the controls empty.
        ui::MsgBox(error.what(), ui::Buttons::Ok, m_caption);
    }
    if (read) {
        // The form fills its controls from a copy it may complete; the card
        // as read is kept.
        core::KeywordRecord card = *read;
        FillControls(&card);
        m_filledCard = std::move(read);
        // Read back from the controls after the fill, not from the card, so CardShown later
        // compares like with like even where a control shows a value in another form than the
        // file.
        m_filledFields = CardFields();
    } else {
        FillControls(nullptr);
    }
    m_tag.clear();
}

// --- Saving ---------------------------------------------------------------------

void SingleRecordForm::ShowProblem(const std::string& text, QWidget* control)
{
    ui::MsgBox(text + "！！！", ui::Buttons::Ok, m_caption);
    if (control != nullptr) control->setFocus();
}

core::KeywordRecord SingleRecordForm::CardShown() const
{
    const std::vector<std::string> fields = CardFields();
    core::KeywordRecord card;
    card.Key = core::KeywordKey(core::KeywordOfForm(Name()));
    card.Count = static_cast<std::int16_t>(fields.size());
    // Slot 0 stays unused. The texts "5", "" and "A" give Count 3 and four slots: empty, "5",
    // empty, "A".
    card.Fields.assign(fields.size() + 1, std::monostate{});
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].empty()) card.Fields[i + 1] = fields[i];
    }
    if (!m_filledCard) return card;
    return ui::KeepFieldsAsRead(std::move(card), *m_filledCard, 1, static_cast<int>(fields.size()), [&](int k) {
        // The callback gets field numbers from 1 while both vectors start at 0, so field 2
        // compares index 1. A field beyond those recorded at the fill counts as changed.
        const auto i = static_cast<std::size_t>(k - 1);
        return i < m_filledFields.size() && fields[i] == m_filledFields[i];
    });
}

bool SingleRecordForm::HoldsUnsavedValues()
{
    if (Initialising() || m_unloaded || !Changed) return false;
    // The flag alone does not decide, since a value may have been changed and then set back. The
    // file is compared only when the flag is set.
    return !ui::WorkFileHoldsCards(core::KeywordOfForm(Name()), {CardShown()});
}

void SingleRecordForm::WatchValues()
{
    const auto taken = [this] {
        if (Initialising() || m_unloaded) return;
        korvel::Guarded(this, [] { core::ModelDataChanged(); });
    };
    // Connected after the form's own handlers, which mark it changed first.
    for (QComboBox* box : findChildren<QComboBox*>()) connect(box, &QComboBox::currentIndexChanged, this, taken);
    for (QLineEdit* box : findChildren<QLineEdit*>()) connect(box, &QLineEdit::textChanged, this, taken);
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button != CANCEL) connect(button, &QAbstractButton::toggled, this, taken);
    }
}

bool SingleRecordForm::CloseForm()
{
    if (!Changed) return true;
    if (!ValidateFields()) return false;
    if (!BeforeSave()) return false;
    const std::string keyword = core::KeywordOfForm(Name());
    // The card is built after BeforeSave, so whatever that step changes in the controls is saved
    // too.
    core::KeywordRecord card = CardShown();
    // A card equal to the stored one is not written again.
    if (ui::WorkFileHoldsCards(keyword, {card})) {
        Changed = false;
        AfterSave();
        return true;
    }
    // Two slots are needed for one card because the records count from 1.
    core::KeywordRecords.assign(2, core::KeywordRecord{});
    core::KeywordRecords[1] = std::move(card);
    core::KeywordRecordCount = 1;
    core::InputSaved = -1;
    try {
        core::LoadSaveKeywordFile(1, keyword);
    } catch (const korvel::KorvelError& error) {
        // The values stay on the screen, still marked changed.
        ui::MsgBox(error.what(), ui::Buttons::Ok, m_caption);
        return false;
    }
    // Cleared only once the write has succeeded; until then another CloseForm tries the save
    // again.
    Changed = false;
    AfterSave();
    return true;
}

// --- Closing -------------------------------------------------------------------------

void SingleRecordForm::CANCEL_Click()
{
    if (CloseForm()) Unload();
}

void SingleRecordForm::Unload()
{
    // close() delivers the close event before it returns, so the flag is set exactly while
    // closeEvent looks at it. Deletion on close waits for the event loop, so the form still exists
    // when the flag is cleared.
    m_programUnload = true;
    core::FormFrame(*this).close();
    m_programUnload = false;
}

void SingleRecordForm::closeEvent(QCloseEvent* event)
{
    // A repeated close event is accepted without saving or unloading a second time.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // The form closes only if the guarded body reaches its assignment; if it ends early, the form
    // stays open.
    bool accept = false;
    korvel::Guarded(this, [&] {
        // The user's close box saves first; the program's own unload does not.
        accept = m_programUnload || CloseForm();
    });
    if (!accept) {
        event->ignore();
        return;
    }
    event->accept();
    korvel::Guarded(this, [&] { Form_Unload(); });
}

void SingleRecordForm::Form_Unload()
{
    // Values that go with the form unsaved no longer change the model.
    const bool held = !Initialising() && Changed;
    // Set before the steps below, so signals from controls changed in BeforeUnload are no longer
    // reported. The held flag is taken first, while the state is still that of an open form.
    m_unloaded = true;
    const std::string name = Name();
    ui::RememberWorkAreaPlace(name, core::FormFrame(*this));
    BeforeUnload();
    // The first three letters are dropped: "InpCONT" gives "CONT". A name of three letters or
    // fewer gives an empty string.
    core::ResetRemarkWindow(name.size() > 3 ? name.substr(3) : std::string());
    m_registration.reset();
    // Comes last, when HoldsUnsavedValues already answers false for this form, so its lost values
    // no longer count.
    if (held) core::ModelDataChanged();
}

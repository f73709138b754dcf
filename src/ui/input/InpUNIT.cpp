// The unit form.
#include "ui/input/InpUNIT.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/forms/form_items.h"
#include "core/forms/form_keys.h"
#include "core/model.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/focus.h"
#include "platform/qt/guarded.h"
#include "platform/zentil.h"
#include "ui/input/input_form_font.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::zentil::NoSpc;

namespace {

// Builds the unit form and supplies SingleRecordForm with its variation points: FillControls
// spreads a UNIT card over the controls, ValidateFields checks them, and CardFields turns them
// back into card fields in the same order. Between loading and saving, the handlers set Changed
// and write the chosen units straight into CurrentModel; while Initialising() holds they do
// neither, so filling the controls does not count as an edit. The factor box has its own path:
// eventFilter passes its keys to Text1_KeyPress, and Text1_Change records any edit in
// m_factorEdited, which decides whether ValidateFields looks at the text.
QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int FactorLength = 10;
// Same letters as the column classes of the grids: digits, point, exponent and minus. The minus is
// let through for exponents such as "1E-3"; FactorAccepted refuses it at the front.
const char* const FactorClass = "0.e-";

QVariant WholeNumberOf(const core::KeywordRecord& card, int field)
{
    // Fields are numbered from 1, so both the card's count and the vector's size must reach the
    // index. An invalid QVariant stands for "no usable number": a field that is absent, has a
    // fraction (0.5), lies beyond ±1e9 or cannot be read.
    if (field > card.Count || field >= static_cast<int>(card.Fields.size())) return {};
    try {
        const double v = korvel::numtext::Val(core::FieldText(card.Fields[static_cast<std::size_t>(field)]));
        if (v != static_cast<double>(static_cast<long long>(v)) || v > 1e9 || v < -1e9) return {};
        return QVariant(static_cast<qlonglong>(v));
    } catch (const korvel::KorvelError&) {
        return {};
    }
}

}  // namespace

InpUNIT::InpUNIT(QWidget* parent) : SingleRecordForm("InpUNIT", "単位", 5190, 4080, parent)
{
    const ui::Twips tw(*this);
    Frame1 = new QGroupBox(QStringLiteral("ＳＩ単位／従来単位"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(tw.X(120), tw.Y(120), tw.X(4800), tw.Y(1620));
    const char* labels[3] = {"入力単位", "出力単位", "ＳＩ単位変換係数"};
    // Rows are 420 twips apart, giving label tops of 360, 780 and 1200. The combos use the same
    // step from 330, and Text1 at 1170 is the third row, 330 + 2 * 420.
    for (int i = 0; i < 3; ++i) {
        Label1[static_cast<std::size_t>(i)] = new QLabel(Q(labels[i]), Frame1);
        Label1[static_cast<std::size_t>(i)]->setObjectName(QString("Label1_%1").arg(i));
        Label1[static_cast<std::size_t>(i)]->setGeometry(tw.X(240), tw.Y(360 + i * 420), tw.X(1800), tw.Y(300));
    }
    for (int i = 0; i < 2; ++i) {
        auto* combo = new QComboBox(Frame1);
        combo->setObjectName(QString("Combo1_%1").arg(i));
        combo->setGeometry(tw.X(2160), tw.Y(330 + i * 420), tw.X(2400), tw.Y(330));
        combo->addItem(QStringLiteral("0：工学単位"), 0);
        combo->addItem(QStringLiteral("1：ＳＩ単位"), 1);
        // Qt selects the first item added to an empty combo box. Going back to -1 lets
        // ValidateFields tell "nothing chosen" from unit 0, and doing it before the connect keeps
        // the handler from running during construction.
        combo->setCurrentIndex(-1);
        Combo1[static_cast<std::size_t>(i)] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i](int chosen) {
            if (chosen < 0) return;
            korvel::Guarded(this, [&] { Combo1_Click(i); });
        });
    }
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setGeometry(tw.X(2160), tw.Y(1170), tw.X(2400), tw.Y(330));
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, [this] { korvel::Guarded(this, [&] { Text1_Change(); }); });

    Frame2 = new QGroupBox(QStringLiteral("解析結果の出力単位"), this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(tw.X(120), tw.Y(1860), tw.X(4800), tw.Y(1020));
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(Frame2);
        option->setObjectName(QString("Option1_%1").arg(i));
        // Qt does not let the checked button of an exclusive group be unchecked by code, and
        // SetOption(-1) must be able to clear both. SetOption keeps the two exclusive instead.
        option->setAutoExclusive(false);
        option->setGeometry(tw.X(240), tw.Y(300 + i * 330), tw.X(4400), tw.Y(300));
        Option1[static_cast<std::size_t>(i)] = option;
        connect(option, &QRadioButton::clicked, this, [this, i] { korvel::Guarded(this, [&] { Option1_Click(i); }); });
    }

    // Right-aligned with the frames: the left edge is 3690, so the right edge falls on 120 + 4800
    // = 4920.
    CANCEL->setGeometry(tw.X(120 + 4800 - 1230), tw.Y(3000), tw.X(1230), tw.Y(375));
    setTabOrder(Combo1[0], Combo1[1]);
    setTabOrder(Combo1[1], Text1);
    setTabOrder(Text1, CANCEL);
    setTabOrder(CANCEL, Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    // Frame1 has equal margins on both sides; CANCEL 200 twips above the bottom.
    SetClientSizeTwips(2 * 120 + 4800, 3000 + 375 + 200);
}

void InpUNIT::SetOption(int index)
{
    // An index that matches neither button, such as -1, leaves both unchecked. setChecked does not
    // emit clicked, so this never comes back into Option1_Click.
    for (int i = 0; i < 2; ++i) Option1[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void InpUNIT::FillControls(core::KeywordRecord* card)
{
    // Without a card the controls stay as they are and only the focus is set.
    if (card != nullptr) {
        core::SelectComboByItemData(Combo1[0], WholeNumberOf(*card, 1));
        core::SelectComboByItemData(Combo1[1], WholeNumberOf(*card, 2));
        Text1->setText(card->Count >= 3 && card->Fields.size() > 3 ? Q(core::FieldText(card->Fields[3])) : QString());
        // A card with fewer than four fields means the large unit, button 0. With a fourth field,
        // 0 and 1 check their button, and anything else, such as 2 or a blank that gives no
        // number, must not pass for either.
        if (card->Count < 4) {
            SetOption(0);
        } else {
            const QVariant v = WholeNumberOf(*card, 4);
            SetOption(v.isValid() && v.toLongLong() == 0 ? 0 : v.isValid() && v.toLongLong() == 1 ? 1 : -1);
        }
    }
    Combo1[0]->setFocus();
}

void InpUNIT::Combo1_Click(int Index)
{
    QComboBox* combo = Combo1[static_cast<std::size_t>(Index)];
    // The model is updated at once, not when the form is saved. Filling the form from a card skips
    // this block but still goes on to the captions below.
    if (!Initialising()) {
        Changed = true;
        const auto chosen = static_cast<std::int16_t>(combo->currentData().toInt());
        if (Index == 0) core::CurrentModel.InputUnits = chosen;
        else core::CurrentModel.OutputUnits = chosen;
    }
    // Only the output units (index 1) name the force units, so a change of the input units leaves
    // the option captions alone.
    if (Index != 1) return;
    // The captions keep their blanks: the one-letter units T and N have a
    // leading blank and two blanks after the comma.
    if (combo->currentIndex() == 0) {
        Option1[0]->setText(QStringLiteral(" T（軸力、せん断力） ,  T・M（モーメント）"));
        Option1[1]->setText(QStringLiteral("kg（軸力、せん断力） , kg・M（モーメント）"));
    } else if (combo->currentIndex() == 1) {
        Option1[0]->setText(QStringLiteral("kN（軸力、せん断力） , kN・M（モーメント）"));
        Option1[1]->setText(QStringLiteral(" N（軸力、せん断力） ,  N・M（モーメント）"));
    }
}

void InpUNIT::Option1_Click(int Index)
{
    // With auto-exclusion off, a click on the checked button unchecks it. Setting the pair again
    // keeps the clicked one checked.
    SetOption(Index);
    if (Initialising()) return;
    Changed = true;
    core::CurrentModel.SmallForceUnit = static_cast<std::int16_t>(Index);
}

void InpUNIT::Text1_Change()
{
    // textChanged also fires for pasted and cut text, which the key filter does not see, so this
    // is where m_factorEdited is set.
    if (!Initialising()) {
        Changed = true;
        m_factorEdited = true;
    }
    // The inner setText fires textChanged once more. That second pass finds exactly 10 characters
    // and stops, so the recursion ends there. A pasted text of 12 characters keeps its first 10.
    if (Text1->text().size() > FactorLength) Text1->setText(Text1->text().left(FactorLength));
}

// The factor box's key filter; true when the key is consumed.
bool InpUNIT::Text1_KeyPress(int keyAscii)
{
    // Return moves on only when the whole form passes, the two combos included. It is consumed
    // either way, so it goes no further than this box.
    if (keyAscii == core::keys::Return) {
        if (ValidateFields()) korvel::FocusNextControl();
        return true;
    }
    if (keyAscii == core::keys::Backspace) {
        Changed = true;
        return false;
    }
    const std::string cls = FactorClass;
    bool accepted = false;
    if (keyAscii >= '0' && keyAscii <= '9') accepted = cls.find('0') != std::string::npos;
    else if (keyAscii == '-') accepted = cls.find('-') != std::string::npos;
    else if (keyAscii == '.') accepted = cls.find('.') != std::string::npos;
    else if (keyAscii == 'E' || keyAscii == 'e') accepted = cls.find('e') != std::string::npos;
    if (!accepted) return true;
    Changed = true;
    return false;
}

bool InpUNIT::eventFilter(QObject* watched, QEvent* event)
{
    // Only the factor box is filtered here; whatever the base class watches must still reach its
    // own filter.
    if (watched != Text1) return SingleRecordForm::eventFilter(watched, event);
    bool consumed = false;
    korvel::Guarded(this, [&] {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            std::int16_t keyCode = core::KeyCodeOf(*key);
            std::int16_t shift = core::ShiftStateOf(*key);
            if ((shift & core::CtrlBit) != 0 &&
                (keyCode == core::keys::C || keyCode == core::keys::V || keyCode == core::keys::X)) {
                // The key is remembered before the call because GridEditCommand may change
                // keyCode.
                const bool cut = keyCode == core::keys::X;
                core::GridEditCommand(Text1, keyCode, shift);
                if (cut) Text1->clear();
                consumed = true;
                return;
            }
            const int typed = ui::TypedCharacter(*key);
            // Return and Enter are passed on as code 13 when TypedCharacter gives no character for
            // them. Other keys without a character, such as the arrows, stay unconsumed and reach
            // the line edit.
            if (typed != 0) consumed = Text1_KeyPress(typed);
            else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) consumed = Text1_KeyPress(13);
        } else if (event->type() == QEvent::FocusIn) {
            // The text without its blanks is selected from the start.
            QTimer::singleShot(0, Text1, [this] {
                Text1->setSelection(0, static_cast<int>(QString::fromStdString(NoSpc(Text1->text().toStdString())).size()));
            });
        }
    });
    return consumed;
}

void InpUNIT::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    korvel::Guarded(this, [&] {
        std::int16_t keyCode = core::KeyCodeOf(*event);
        std::int16_t shift = core::ShiftStateOf(*event);
        const std::int16_t pressed = keyCode;
        core::GridEditCommand(focusWidget(), keyCode, shift);
        // GridEditCommand reports a key it took by setting keyCode to 0. A key that had code 0
        // from the start must not count as taken, hence the copy in pressed.
        handled = pressed != 0 && keyCode == 0;
    });
    if (handled) event->accept();
    else SingleRecordForm::keyPressEvent(event);
}

bool InpUNIT::FactorAccepted(const std::string& text)
{
    const std::string bare = NoSpc(text);
    if (bare.empty()) return true;
    // Any leading minus is refused, even "-0", which the test for >= 0 would let through.
    if (bare.front() == '-') return false;
    // Val raises on a number too large for a double, such as "1E999"; that counts as not accepted.
    try {
        return korvel::numtext::IsCompleteNumber(bare) && korvel::numtext::Val(bare) >= 0;
    } catch (const korvel::KorvelError&) {
        return false;
    }
}

bool InpUNIT::ValidateFields()
{
    // The combos are checked first, in screen order, and the first problem ends the check. The
    // message starts with the row's own label, for example "入力単位の入力は省略できません".
    for (int i : {0, 1}) {
        if (Combo1[static_cast<std::size_t>(i)]->currentIndex() < 0) {
            ShowProblem(Label1[static_cast<std::size_t>(i)]->text().toStdString() + "の入力は省略できません",
                        Combo1[static_cast<std::size_t>(i)]);
            return false;
        }
    }
    // A factor typed, pasted or cut must read as a whole number; one read
    // from the card stays as it was until it is edited.
    if (m_factorEdited && !FactorAccepted(Text1->text().toStdString())) {
        ShowProblem("ＳＩ単位変換係数の入力が正しくありません", Text1);
        return false;
    }
    return true;
}

std::vector<std::string> InpUNIT::CardFields() const
{
    // Needs ValidateFields to have passed: a combo with nothing chosen has no data and would be
    // written as 0. The order is the one FillControls reads, fields 1 to 4.
    return {korvel::numtext::ShortForm(Combo1[0]->currentData().toInt()),
            korvel::numtext::ShortForm(Combo1[1]->currentData().toInt()), Text1->text().toStdString(),
            Option1[0]->isChecked() ? "0" : "1"};
}

// The title and subtitle forms.
#include "ui/input/InpTITL.h"

#include <QTimer>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "core/model.h"
#include "core/view_data.h"
#include "platform/qt/focus.h"
#include "platform/qt/guarded.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "platform/zentil.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_model_view.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::zentil::NoSpc;

namespace {

constexpr int TitleBytes = 72;

}  // namespace

TitleFormBase::TitleFormBase(const std::string& formName, const std::string& caption, int widthTwips, int textLeft,
                             QWidget* parent)
    : SingleRecordForm(formName, caption, widthTwips, 1440, parent)
{
    const ui::Twips tw(*this);
    Label1 = new QLabel(QString::fromStdString(caption), this);
    Label1->setObjectName("Label1");
    Label1->move(tw.X(120), tw.Y(240));
    Label1->adjustSize();

    // The box is 73 times as wide as "1" in the form's font.
    const double oneWidthTwips = korvel::PixelsToTwips(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('1')), logicalDpiX());
    const int textWidth = static_cast<int>(std::lround(73 * oneWidthTwips));
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(TitleBytes);
    Text1->setGeometry(tw.X(textLeft), tw.Y(120), tw.X(textWidth), tw.Y(375));
    Text1->installEventFilter(this);
    // Every edit of the user marks the form changed, a paste from the box's
    // context menu included; the program's own filling does not.
    connect(Text1, &QLineEdit::textEdited, this, [this] {
        korvel::Guarded(this, [&] {
            if (!Initialising()) Changed = true;
        });
    });

    const int textRight = textLeft + textWidth;
    CANCEL->setGeometry(tw.X(textRight - 1230), tw.Y(600), tw.X(1230), tw.Y(375));
    setTabOrder(Text1, CANCEL);
    SetClientSizeTwips(textRight + 200, 600 + 375 + 200);
}

std::string TitleFormBase::TitleProblem(const std::string& text)
{
    if (text.find(',') != std::string::npos || text.find('%') != std::string::npos ||
        !korvel::textfile::FitsCp932(text))
        return "タイトルに使用できない文字が含まれています";
    if (korvel::textfile::SjisWidth(text) > TitleBytes) return "タイトルは半角７２文字以内で入力して下さい";
    return {};
}

void TitleFormBase::FillControls(core::KeywordRecord* card)
{
    if (card != nullptr && card->Count >= 1 && card->Fields.size() > 1)
        Text1->setText(QString::fromStdString(core::FieldText(card->Fields[1])));
    // The form is for typing the text: it opens with the focus there, also
    // when the sub-window hands the focus on after this activation.
    Text1->setFocus();
    QTimer::singleShot(0, Text1, [text = Text1] { text->setFocus(); });
}

bool TitleFormBase::ValidateFields()
{
    const std::string problem = TitleProblem(Text1->text().toStdString());
    if (problem.empty()) return true;
    ShowProblem(problem, Text1);
    // The refused text is selected whole, also when the focus never left it.
    Text1->selectAll();
    return false;
}

std::vector<std::string> TitleFormBase::CardFields() const { return {NoSpc(Text1->text().toStdString())}; }

bool TitleFormBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text1) return SingleRecordForm::eventFilter(watched, event);
    bool consumed = false;
    korvel::Guarded(this, [&] {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter moves on only when the text may be saved.
                if (ValidateFields()) {
                    korvel::FocusNextControl();
                    consumed = true;
                }
            }
        } else if (event->type() == QEvent::FocusIn) {
            if (!NoSpc(Text1->text().toStdString()).empty()) Text1->selectAll();
        }
    });
    return consumed;
}

InpTITL::InpTITL(QWidget* parent) : TitleFormBase("InpTITL", "タイトル", 7770, 960, parent) {}

void InpTITL::AfterSave()
{
    core::CurrentModel.Title = CardFields().front();
    if (!ui::InputModelViewRegistered()) return;
    // A redraw of the picture as it stands (the view kept), with what the
    // other windows left pending; without an input model window, or when its
    // pass does not complete, the pending request is left as it was.
    const std::int16_t before = core::DrawFlags;
    if (!ui::TheInputModelView().DrawModel(static_cast<std::int16_t>(before | 8), 0)) core::DrawFlags = before;
}

InpSUBT::InpSUBT(QWidget* parent) : TitleFormBase("InpSUBT", "サブタイトル", 8130, 1320, parent) {}

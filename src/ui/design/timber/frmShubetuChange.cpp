/*
 * Collects two element numbers and a timber kind and hands them over through the shared
 * BulkKindChange variables instead of a return value. Opening the dialog sets BulkKindChangeOK to
 * 0, and only ＯＫ sets it to -1, so the caller has to test that flag after exec() before it uses
 * the range or the kind. While the boxes are being filled in, an event filter moves the focus on
 * Enter and rewrites a number's text when its box loses the focus.
 */
#include "ui/design/timber/frmShubetuChange.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "design/timber/wood_bulk_kind.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "ui/input/input_form_font.h"

namespace korvel::design::timber {

namespace {

// fromStdString reads the bytes as UTF-8, so the Japanese captions need UTF-8 literals.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmShubetuChange::frmShubetuChange(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmShubetuChange");
    setWindowTitle(Q("木材種別の一括修正"));
    setWindowIcon(frmIcon::Icon());
    const ui::Twips tw(*this);
    setFixedSize(tw.X(6120), tw.Y(1980));
    // Positions and sizes are given in twips; tw turns them into pixels for this dialog.
    auto place = [&](QWidget* w, int l, int t, int wd, int h) { w->setGeometry(tw.X(l), tw.Y(t), tw.X(wd), tw.Y(h)); };

    const char* captions[] = {"要素番号１", "要素番号２", "指定する種別"};
    const int captionLeft[] = {240, 1920, 3720};
    for (std::size_t i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(Q(captions[i]), this);
        place(Label1[i], captionLeft[i], 180, 1455, 255);
    }
    Label2[0] = new QLabel(Q("～"), this);
    place(Label2[0], 1680, 180, 240, 255);
    Label2[1] = new QLabel(Q("～"), this);
    place(Label2[1], 1680, 540, 240, 255);
    for (std::size_t i = 0; i < 2; ++i) Text1[i] = new QLineEdit(this);
    place(Text1[0], 240, 480, 1335, 315);
    place(Text1[1], 1920, 480, 1335, 315);
    Combo1 = new QComboBox(this);
    place(Combo1, 3720, 480, 2175, 315);
    Cmnd[0] = new QPushButton(Q("ＯＫ"), this);
    place(Cmnd[0], 3360, 1200, 1215, 375);
    Cmnd[1] = new QPushButton(Q("キャンセル"), this);
    place(Cmnd[1], 4680, 1200, 1215, 375);
    // With no default button, Enter in a box cannot press ＯＫ or キャンセル.
    for (QPushButton* b : Cmnd) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(Cmnd[1], Cmnd[0]);
    setTabOrder(Cmnd[0], Text1[0]);
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], Combo1);

    // i is captured by value because the click comes after the loop has ended; 0 is ＯＫ and 1 is
    // キャンセル.
    for (int i = 0; i < 2; ++i)
        connect(Cmnd[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { Guarded(this, [&] { Cmnd_Click(i); }); });
    for (QLineEdit* t : Text1) t->installEventFilter(this);

    Guarded(this, [&] {
        // A close without ＯＫ must not apply an earlier answer again.
        BulkKindChangeOK = 0;
        Text1[0]->clear();
        Text1[1]->clear();
        // The order of the names matters: Cmnd_Click hands over the position in this list as the
        // kind.
        for (const std::string& name : WoodKindNames) Combo1->addItem(Q(name));
        Combo1->setCurrentIndex(0);
        zentil::CenterForm(*this);
    });
    Cmnd[1]->setFocus();
}

void frmShubetuChange::Cmnd_Click(int index)
{
    if (index == 0) {
        BulkKindChangeFirst = BulkKindRangeNumber(Text1[0]->text().toStdString());
        BulkKindChangeLast = BulkKindRangeNumber(Text1[1]->text().toStdString());
        // currentIndex() is -1 when nothing is selected; max turns that into kind 0.
        BulkKindChangeKind = static_cast<std::int16_t>(std::max(Combo1->currentIndex(), 0));
        // Set after the three values, so an exception while reading them leaves the answer at 0.
        BulkKindChangeOK = -1;
        accept();
    } else {
        BulkKindChangeOK = 0;
        // The base class is named because the override of reject() does nothing and would leave
        // the dialog open.
        QDialog::reject();
    }
}

void frmShubetuChange::reject()
{
    // Esc presses no button; the close box closes with the answer cleared.
}

void frmShubetuChange::closeEvent(QCloseEvent* event)
{
    // The close box hands over no answer (cleared when the dialog opened).
    event->accept();
    // QDialog's own closeEvent goes through reject(), which is empty here, so done() ends exec()
    // directly.
    QDialog::done(Rejected);
}

bool frmShubetuChange::eventFilter(QObject* watched, QEvent* event)
{
    // True swallows the event; only a handled Enter does so, and focus events still reach the box.
    bool filtered = false;
    Guarded(this, [&] {
        // Anything but the first box gives 1, so the next line must turn away other objects before
        // i is used.
        const std::size_t i = watched == Text1[0] ? 0 : 1;
        if (watched != Text1[0] && watched != Text1[1]) return;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (i == 0) Text1[1]->setFocus();
                else Combo1->setFocus();
                filtered = true;
            }
            return;
        }
        case QEvent::FocusIn:
            Text1[i]->selectAll();
            return;
        case QEvent::FocusOut:
            Text1[i]->setText(Q(BulkKindBoxText(Text1[i]->text().toStdString())));
            return;
        default: return;
        }
    });
    return filtered;
}

}  // namespace korvel::design::timber

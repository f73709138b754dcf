/*
 * Edits one member row as texts that travel through the settings store. The constructor builds the
 * controls for both member kinds, then Load reads BUFNUM and the BUF keys into Buf, takes the
 * member kind from BUF2, shows the matching frames and fills the fields. StateRule keeps the
 * moment-sum fields in step with the two yield-state lists. OK carries the fields back into Buf
 * and writes the keys before it sets the opener's tag to "X"; Cancel and the close box set an
 * empty tag and write nothing.
 */
#include "ui/design/rc/DesColCondRC.h"

#include <QEvent>
#include <QKeyEvent>

#include "analysis/results/output_units.h"
#include "core/settings.h"
#include "design/rc/rc_conditions.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/zentil.h"
#include "ui/design/rc/rc_form_support.h"

namespace korvel::design::rc::forms {

namespace {

constexpr const char* kApplication = "KORVELVer2";
constexpr const char* kSection = "DES_RC";
constexpr int kMargin = 120;
constexpr int kFrameWidth = 6200;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 390;

// The leading number of each text equals the item data BuildControls gives it (n + 1). That number
// is what BUF6 and BUF7 hold and what HeadNeeded and FootNeeded test, so the order here must stay
// in step with them.
const char* const kStates[] = {"1.両端柱降伏", "2.柱頭梁降伏", "3.柱脚梁降伏", "4.両端梁降伏"};

// Whether the moment sum at the head / foot is needed in a yield state.
bool HeadNeeded(int state) { return state == 2 || state == 4; }
bool FootNeeded(int state) { return state == 3 || state == 4; }

}  // namespace

DesColCondRC::DesColCondRC(korvel::forms::OpenerTag& opener, const RcCondRec& cond, const core::ModelUnits& model,
                           QWidget* parent)
    : QDialog(parent), m_opener(opener), m_cond(cond), m_model(model)
{
    setObjectName(QStringLiteral("DesColCondRC"));
    setWindowIcon(frmIcon::Icon());
    setFont(GothicFont(9));
    // The controls must exist before Load, which fills, hides and places them without testing for
    // null.
    BuildControls();
    Load();
}

// Creates the controls of columns and girders alike. Frame1 and Frame4 share the same place under
// Frame3, so Load has to hide one of them; Frame2 and Frame5 get their place only in Load, because
// their height depends on the conditions.
void DesColCondRC::BuildControls()
{
    const auto frame = [this](const char* caption) {
        auto* f = new QGroupBox(QString::fromUtf8(caption), this);
        f->setFont(PGothicFont(9));
        return f;
    };
    const auto label = [](QWidget* parent, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, parent);
        l->setFont(PGothicFont(9));
        PlaceTwips(l, left, top, width, 252);
        return l;
    };
    // One row: caption, field, unit.
    const auto row = [&](QWidget* parent, int i, const char* caption, int left, int top, int captionWidth,
                         const QString& unit) {
        // The index i ties caption, field and unit together: Load and StateRule show or enable a
        // row through the same i in Caption, Text1 and Unit. The labels sit 40 twips lower than
        // the field to line up with its text.
        Caption[i] = label(parent, QString::fromUtf8(caption), left, top + 40, captionWidth);
        Text1[i] = new QLineEdit(parent);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        PlaceTwips(Text1[i], left + captionWidth, top, 1000, 315);
        Text1[i]->installEventFilter(this);
        Unit[i] = label(parent, unit, left + captionWidth + 1060, top + 40, 760);
        Unit[i]->setTextFormat(Qt::PlainText);
    };
    const QString cm = QStringLiteral("（ｃｍ）");
    const QString m = QStringLiteral("（ｍ）");

    Frame3 = frame("断面寸法");
    PlaceTwips(Frame3, kMargin, kMargin, kFrameWidth, 700);
    row(Frame3, 0, "Ｂ", 120, 280, 300, cm);
    row(Frame3, 1, "Ｄ", 3180, 280, 300, cm);

    Frame4 = frame("その他の設計条件");
    PlaceTwips(Frame4, kMargin, 900, kFrameWidth, 1060);
    row(Frame4, 2, "フェース長(左端)", 120, 280, 1560, m);
    row(Frame4, 3, "フェース長(右端)", 3180, 280, 1560, m);
    row(Frame4, 12, "スラブ筋量", 120, 640, 1560, QString());
    // The row helper sets units to plain text; this one needs rich text for the raised 2.
    Unit[12]->setTextFormat(Qt::RichText);
    Unit[12]->setText(QStringLiteral("（ｃｍ<sup><small>2</small></sup>）"));

    Frame1 = frame("");
    PlaceTwips(Frame1, kMargin, 900, kFrameWidth, 800);
    row(Frame1, 4, "長期修正軸力", 120, 160, 1560, QString());
    row(Frame1, 5, "柱全体主筋本数", 120, 480, 1560, QStringLiteral("（本）"));
    // Label3 owns no labels of its own. It points at the Unit labels that were created empty,
    // sorted by kind, so that Load can write the force unit into entries 0 to 2 and the moment
    // unit into 3 to 6 with one loop.
    Label3[0] = Unit[4];

    Frame2 = frame("圧縮時");
    Frame5 = frame("引張時");
    const char* sides[2][4] = {{"圧縮時状態", "圧縮時柱頭ΣＭｂ", "圧縮時柱脚ΣＭｂ", "圧縮時付加軸力"},
                               {"引張時状態", "引張時柱頭ΣＭｂ", "引張時柱脚ΣＭｂ", "引張時付加軸力"}};
    // Field numbers by side, compression first: the head sums are fields 8 and 10, the foot sums 9
    // and 11, the additional axial forces 6 and 7. StateRule repeats the head and foot numbers and
    // must change with them.
    const int head[] = {8, 10};
    const int foot[] = {9, 11};
    const int extra[] = {6, 7};
    for (int side = 0; side < 2; ++side) {
        QGroupBox* f = side == 0 ? Frame2 : Frame5;
        StateCaption[side] = label(f, QString::fromUtf8(sides[side][0]), 120, 320, 1560);
        Combo1[side] = new QComboBox(f);
        Combo1[side]->setObjectName(QStringLiteral("Combo1_%1").arg(side));
        PlaceTwips(Combo1[side], 1680, 280, 1500, 315);
        Combo1[side]->installEventFilter(this);
        row(f, head[side], sides[side][1], 120, 640, 1560, QString());
        row(f, foot[side], sides[side][2], 120, 1000, 1560, QString());
        row(f, extra[side], sides[side][3], 120, 1360, 1560, QString());
    }
    Label3[1] = Unit[6];
    Label3[2] = Unit[7];
    Label3[3] = Unit[10];
    Label3[4] = Unit[11];
    Label3[5] = Unit[8];
    Label3[6] = Unit[9];

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        // An auto-default button would be pressed by Enter while it has the focus, before
        // keyPressEvent of the dialog could swallow the key.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    for (int side = 0; side < 2; ++side) {
        for (int n = 0; n < 4; ++n) Combo1[side]->addItem(QString::fromUtf8(kStates[n]), n + 1);
        // Connected after the items are added, since the first item added to an empty list already
        // changes its current index.
        connect(Combo1[side], &QComboBox::currentIndexChanged, this,
                [this, side] { Guarded(this, [&] { StateRule(side); }); });
    }

    QWidget* order[] = {Text1[0], Text1[1], Text1[2], Text1[3], Text1[12], Text1[4], Text1[5], Combo1[0],
                        Text1[6], Text1[8], Text1[9], Combo1[1], Text1[7], Text1[10], Text1[11], cmdOK, cmdCancel};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

std::string DesColCondRC::BufAt(int k) const
{
    return k >= 1 && k <= BufNum ? Buf[static_cast<std::size_t>(k)] : std::string();
}

// Writes outside 1..BufNum are dropped, so a short row never grows and OK stores just as many
// values as were read.
void DesColCondRC::SetBuf(int k, const QString& text)
{
    if (k >= 1 && k <= BufNum) Buf[static_cast<std::size_t>(k)] = text.toStdString();
}

void DesColCondRC::Load()
{
    // A count outside 0..14 (a damaged row) counts as none.
    const auto count = numtext::TryRoundInt16(TypedNumber(core::GetSettingIni(kApplication, kSection, "BUFNUM", "")));
    BufNum = count && *count >= 0 && *count <= 14 ? *count : 0;
    // One element more than BufNum, because index 0 stays unused: with BUFNUM 7, Buf has 8
    // elements and Buf[7] is BUF7.
    Buf.assign(static_cast<std::size_t>(BufNum) + 1, std::string());
    for (int k = 1; k <= BufNum; ++k)
        Buf[static_cast<std::size_t>(k)] = core::GetSettingIni(kApplication, kSection, "BUF" + numtext::ShortForm(k), "");

    const RcCondRec& c = m_cond;
    // The additional axial forces are shown only with ICWARI 2. Their row starts at 1360 and is
    // 315 high, ending at 1675, hence the frame height of 1800; without it the foot row ends at
    // 1315 and 1440 is enough.
    const bool direct = c.ICWARI == 2;
    for (int i : {6, 7}) {
        Caption[i]->setVisible(direct);
        Text1[i]->setVisible(direct);
        Unit[i]->setVisible(direct);
    }
    const int sideHeight = direct ? 1800 : 1440;

    int bottom = 0;  // twips below the lowest frame
    int width = kMargin + kFrameWidth + kMargin;
    m_column = BufAt(2) == "柱";
    const QString element = QString::fromStdString(zentil::TrimBlanks(BufAt(1)));
    if (m_column) {
        setWindowTitle(QStringLiteral("柱パラメータの変更(要素番号 ") + element + QStringLiteral(")"));
        Frame4->hide();
        Frame1->show();
        PlaceTwips(Frame1, kMargin, 900, kFrameWidth, 800);
        // With ICOL 1 the two state frames are hidden and the bar count stays visible but
        // disabled. Otherwise the frames stand side by side and widen the window from 6440 to 120
        // + 3300 + 120 + 3300 + 120 = 6960 twips.
        const bool mechanism = c.ICOL != 1;
        Frame2->setVisible(mechanism);
        Frame5->setVisible(mechanism);
        for (QWidget* w : {static_cast<QWidget*>(Caption[5]), static_cast<QWidget*>(Text1[5]),
                           static_cast<QWidget*>(Unit[5])})
            w->setEnabled(mechanism);
        if (mechanism) {
            const int top = 900 + 800 + kMargin;
            PlaceTwips(Frame2, kMargin, top, 3300, sideHeight);
            PlaceTwips(Frame5, kMargin + 3300 + kMargin, top, 3300, sideHeight);
            bottom = top + sideHeight;
            width = kMargin + 3300 + kMargin + 3300 + kMargin;
        } else {
            bottom = 900 + 800;
        }
    } else {
        setWindowTitle(QStringLiteral("梁パラメータの変更(要素番号 ") + element + QStringLiteral(")"));
        Frame1->hide();
        Frame2->hide();
        Frame5->hide();
        Frame4->show();
        const bool slab = c.IGIR != 1;
        for (QWidget* w : {static_cast<QWidget*>(Caption[12]), static_cast<QWidget*>(Text1[12]),
                           static_cast<QWidget*>(Unit[12])})
            w->setEnabled(slab);
        bottom = 900 + 1060;
    }
    // The buttons follow the lowest visible frame. For a mechanism column without the axial force
    // rows, bottom is 1820 + 1440 = 3260, the buttons start at 3380 and the client height is 3380
    // + 390 + 120 = 3890.
    const int buttonTop = bottom + kMargin;
    const int right = width - kMargin;
    PlaceTwips(cmdCancel, right - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    PlaceTwips(cmdOK, right - kButtonWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    SetClientTwips(this, width, buttonTop + kButtonHeight + kMargin);

    // The captions of the output unit of the design's analysed model.
    const auto caption = [this](const char* label) {
        return QString::fromStdString(analysis::ToOutputUnitLabel(label, m_model.OutputUnits, m_model.SmallForceUnit));
    };
    const QString force = caption("(t)");
    const QString moment = caption("(t･m)");
    for (int i = 0; i < 7; ++i) Label3[i]->setText(i < 3 ? force : moment);

    const auto put = [this](int field, int k) { Text1[field]->setText(QString::fromStdString(BufAt(k))); };
    if (m_column) {
        put(0, 3);
        put(1, 4);
        put(4, 5);
        // A row of five values or fewer ends with the axial force; the fields beyond it then stay
        // empty, and cmdOK_Click skips them by the same test.
        if (BufNum > 5) {
            put(5, 8);
            for (int side = 0; side < 2; ++side) {
                const auto state = numtext::TryRoundInt32(TypedNumber(BufAt(6 + side)));
                // A state that is no number or lies outside 1..4 becomes 1. The list index is one
                // less than the state: BUF6 "3" selects index 2.
                const int s = state && *state >= 1 && *state <= 4 ? *state : 1;
                Combo1[side]->setCurrentIndex(s - 1);
                // Called directly because setting the index the list already has emits no signal.
                // It must run before the sums are filled in below, as it clears the fields the
                // state does not need.
                StateRule(side);
            }
            put(6, 9);
            put(7, 10);
            put(8, 11);
            // The row holds both head sums before both foot sums, while the fields run side by
            // side: BUF11 and BUF12 go to fields 8 and 10, BUF13 and BUF14 to 9 and 11.
            // cmdOK_Click must mirror this crossing.
            put(9, 13);
            put(10, 12);
            put(11, 14);
        }
    } else {
        put(0, 3);
        put(1, 4);
        if (BufNum > 4) {
            put(2, 5);
            put(3, 6);
            put(12, 7);
        }
    }
}

// Enables the head and foot sums of one side by its state and empties those not needed. State 2
// keeps the head sum, 3 the foot sum, 4 both and 1 neither; a sum cleared this way does not come
// back when the state is changed again.
void DesColCondRC::StateRule(int side)
{
    const int state = Combo1[side]->currentData().toInt();
    const int headField = side == 0 ? 8 : 10;
    const int footField = side == 0 ? 9 : 11;
    const auto apply = [this](int field, bool needed) {
        Caption[field]->setEnabled(needed);
        Text1[field]->setEnabled(needed);
        if (!needed) Text1[field]->clear();
    };
    apply(headField, HeadNeeded(state));
    apply(footField, FootNeeded(state));
}

void DesColCondRC::cmdOK_Click()
{
    // The inverse of put in Load: each pair of key and field must match there, or a value returns
    // in another column of the list. The texts are taken as they stand, without conversion.
    const auto take = [this](int k, int field) { SetBuf(k, Text1[field]->text()); };
    if (m_column) {
        take(3, 0);
        take(4, 1);
        take(5, 4);
        if (BufNum > 5) {
            take(8, 5);
            SetBuf(6, QString::number(Combo1[0]->currentData().toInt()));
            SetBuf(7, QString::number(Combo1[1]->currentData().toInt()));
            take(9, 6);
            take(10, 7);
            take(11, 8);
            take(13, 9);
            take(12, 10);
            take(14, 11);
        }
    } else {
        take(3, 0);
        take(4, 1);
        if (BufNum > 4) {
            take(5, 2);
            take(6, 3);
            take(7, 12);
        }
    }
    for (int k = 1; k <= BufNum; ++k)
        core::SaveSettingIni(kApplication, kSection, "BUF" + numtext::ShortForm(k), Buf[static_cast<std::size_t>(k)]);
    // Set only after the keys are written, because the list reads them back as soon as it finds
    // "X".
    m_opener.SetTag("X");
    m_answered = true;
    QDialog::done(QDialog::Accepted);
}

void DesColCondRC::cmdCancel_Click()
{
    m_opener.SetTag("");
    m_answered = true;
    QDialog::done(QDialog::Rejected);
}

void DesColCondRC::reject()
{
    // The close box arrives here unanswered and is sent through cmdCancel_Click, so the opener's
    // tag is set on that way out too.
    if (m_answered) {
        QDialog::reject();
        return;
    }
    Guarded(this, [&] { cmdCancel_Click(); });
}

void DesColCondRC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being minimised; only the first
    // time moves it and sets the focus.
    if (m_placed) return;
    m_placed = true;
    zentil::CenterForm(*this);
    Text1[0]->setFocus();
}

void DesColCondRC::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool DesColCondRC::eventFilter(QObject* watched, QEvent* event)
{
    // What ConditionBoxEvent reports as handled goes no further, neither to the base class nor to
    // the watched control.
    if (ConditionBoxEvent(*this, watched, event)) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace korvel::design::rc::forms

/*
 * Runs the dialog for the RC section design conditions and moves their values between the
 * condition file, the design's shared RcCond record and the controls. Construction builds and
 * connects the controls, then loads the file into the record and turns its codes into list
 * positions. 次へ goes the other way: it puts a default, with a message, in place of a number it
 * refuses, writes the file and keeps it beside the results. The code tables serve both directions,
 * so their order is part of the stored data. The buttons and the close box leave their answer in
 * the opener's tag, which must be set before the dialog closes.
 */
#include "ui/design/rc/DesCndnRC.h"

#include <cctype>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <optional>

#include "core/paths.h"
#include "ui/design/rc/rc_form_support.h"
#include "design/rc/rc_conditions.h"
#include "platform/numtext.h"
#include "platform/error.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/zentil.h"
#include "platform/ui_port.h"
#include "ui/design/common/beside_results.h"

namespace korvel::design::rc::forms {

namespace {

// The stored code of a grade is its position here plus 1, so SD345 is 2. Reordering or inserting
// items would change the meaning of condition files already saved.
const char* const kMainGrades[] = {"SD295", "SD345", "SD390", "SD490"};
// Main bar codes start at -1: D10 is -1, D13 is 0 and D22, at position 4, is 3. Loading therefore
// adds 1 to the code to get the position.
const char* const kMainSizes[] = {"D10", "D13", "D16", "D19", "D22", "D25", "D29", "D32", "D35", "D38", "D41"};
// The third item decides which size list applies. ShearGradeChanged compares its text and
// LoadConditions its position 2, so both must follow a change here.
const char* const kShearGrades[] = {"SD295", "SD345", "ｳﾙﾎﾞﾝ"};
const char* const kDeformedSizes[] = {"D10", "D13", "D16"};
const char* const kHighStrengthSizes[] = {"U9", "U11", "U13"};
// cmdSetDefault_Click picks position 1 of whichever strength list is shown, so 210 here and 21 in
// the SI list must stay second. The gamma and alpha lists below are likewise addressed by
// position, 4 for 0.5 and 1 for 2.0.
const char* const kEngineeringFc[] = {"180", "210", "225", "240", "270", "300", "360"};
const char* const kSiFc[] = {"18", "21", "22.5", "24", "27", "30", "33", "36"};
const char* const kGammas[] = {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"};
const char* const kAlphas[] = {"1.5", "2.0"};
const char* const kSlabGrades[] = {"SD295", "SD345"};
const char* const kMechanisms[] = {"両端柱降伏", "柱頭梁降伏", "柱脚梁降伏", "両端梁降伏"};
const char* const kAdditionalForces[] = {"地震時柱軸力の割り増し", "直接入力"};
const char* const kShearCaptions[] = {"1: Qo+αＱE", "2: Qo＋nΣMu/Lo", "3: 1,2の小さい方"};

template <std::size_t N>
void Fill(QComboBox* list, const char* const (&items)[N])
{
    // Clearing and adding the first item both change the current index, so refilling a connected
    // list runs its change handler, first with no selection and then with item 0.
    list->clear();
    for (const char* item : items) list->addItem(QString::fromUtf8(item));
}

// Selects the item at the position; a position outside the list (a damaged
// file) selects the item the default button would choose.
void SelectAt(QComboBox* list, int position, int fallback)
{
    // The test also stops position -1, which Qt would take as "no selection": a stored grade code
    // of 0 gives 0 - 1 = -1 and so ends at the fallback.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : fallback);
}

// Chooses an item; an editable list also shows its text.
void ChooseItem(QComboBox* list, int position)
{
    list->setCurrentIndex(position);
    if (list->isEditable()) list->setEditText(list->itemText(position));
}

// Sets the edit text without looking for a matching item, so a stored value outside the list, such
// as a strength of 195, is still shown. The current index then need not match the text, which is
// why editable lists are read back by their text.
void SetText(QComboBox* list, const std::string& text) { list->setEditText(QString::fromStdString(text)); }

std::string TextOf(const QComboBox* list) { return zentil::TrimBlanks(list->currentText().toStdString()); }

// The code of a list's text, or nothing when the text is none of the items.
template <std::size_t N>
std::optional<std::int16_t> CodeOf(const std::string& text, const char* const (&items)[N], int firstCode)
{
    // The code is firstCode plus the position: with firstCode -1, D22 at position 4 gives 3. An
    // unmatched text has to be reported as an empty optional and not as a negative number, because
    // -1 is the valid code of D10 among the main bars.
    for (std::size_t i = 0; i < N; ++i)
        if (text == items[i]) return static_cast<std::int16_t>(firstCode + static_cast<int>(i));
    return std::nullopt;
}

std::optional<std::int16_t> ShearSizeCode(const std::string& text)
{
    // Both kinds of shear bar share one code range: D10 to D16 are 1 to 3 and U9 to U13 are 4 to
    // 6, so U11 gives 5. The size alone thus tells its kind, and LoadConditions takes off 1 or 4
    // to find the position again.
    if (auto code = CodeOf(text, kDeformedSizes, 1)) return code;
    return CodeOf(text, kHighStrengthSizes, 4);
}

void Substitute(const std::string& message) { ui::MsgBox(message, ui::Buttons::Ok, core::ProductTitle); }

int ChosenOption(const std::array<QRadioButton*, 3>& options)
{
    for (int i = 0; i < 3; ++i)
        if (options[i]->isChecked()) return i;
    // With no button checked the answer is the third formula, which uses the fields of both
    // others, so the callers leave those fields enabled.
    return 2;
}

}  // namespace

DesCndnRC::DesCndnRC(korvel::forms::OpenerTag& opener, RcDesign& design, QWidget* parent)
    : QDialog(parent), m_opener(opener), m_design(design)
{
    setObjectName(QStringLiteral("DesCndnRC"));
    setWindowTitle(QStringLiteral("RC断面算定条件の入力"));
    setWindowIcon(frmIcon::Icon());
    setFont(GothicFont(9));
    // The controls must exist and be connected before loading, since LoadConditions fills the
    // lists and relies on the formula handlers to enable the right fields.
    BuildControls();
    LoadConditions();
    cmbMatColumnMain->setFocus();
}

// Works from the caption widths in the current font and moves the right-hand controls only as far
// as needed. It reads positions already given to the option frames, labels and boxes, so it has to
// run after they are placed.
void DesCndnRC::PlaceShearOptions()
{
    // The choices side by side, each as wide as its whole caption, then α
    // and n with their boxes, which give up width to stay inside the frame.
    const int gap = std::max(1, logicalDpiX() / 16);
    const int height = pctShearColumn->height();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        // The wider of the two buttons sets the column width, so that the column and girder
        // options stay lined up under each other.
        const int w = std::max(optColumnShear[i]->sizeHint().width(), optGirderShear[i]->sizeHint().width());
        optColumnShear[i]->setGeometry(x, 0, w, height);
        optGirderShear[i]->setGeometry(x, 0, w, height);
        x += w + gap;
    }
    pctShearColumn->resize(x, height);
    pctShearGirder->resize(x, height);
    // The label moves right only when the options have grown into its place. Both rows take their
    // left edge from the alpha row, which keeps the two labels and the two boxes aligned.
    const int labelLeft = std::max(pctShearColumn->x() + x, lblShearAlpha->x());
    lblShearAlpha->move(labelLeft, lblShearAlpha->y());
    lblShearN->move(labelLeft, lblShearN->y());
    const int boxLeft = std::max(labelLeft + lblShearAlpha->width(), cmbShearAlpha->x());
    const int frameRight = Frame3->contentsRect().right() - gap;
    // The box may shrink but not grow, and its width stops at 0. With the usable edge at 514, a
    // box starting at 470 and 67 wide is cut to 44.
    const int boxWidth = std::min(cmbShearAlpha->width(), std::max(frameRight - boxLeft, 0));
    cmbShearAlpha->setGeometry(boxLeft, cmbShearAlpha->y(), boxWidth, cmbShearAlpha->height());
    txtShearN->setGeometry(boxLeft, txtShearN->y(), boxWidth, txtShearN->height());
}

void DesCndnRC::BuildControls()
{
    const auto label = [](QWidget* parent, const char* text, int left, int top, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setFont(PGothicFont(9));
        PlaceTwips(l, left, top, width, 252);
        return l;
    };
    const auto list = [this](QWidget* parent, const char* name, bool editable, int left, int top, int width) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(editable);
        // Without this policy Qt would add a typed text to the items when Enter is pressed, and
        // the list would no longer match its table.
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        PlaceTwips(c, left, top, width, 315);
        // Lists and number boxes send their events through eventFilter first, so a control made
        // without these helpers misses that handling.
        c->installEventFilter(this);
        return c;
    };
    const auto box = [this](QWidget* parent, const char* name, int left, int top, int width) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QString::fromUtf8(name));
        PlaceTwips(t, left, top, width, 315);
        t->installEventFilter(this);
        m_numberBoxes.push_back(t);
        return t;
    };

    // Materials.
    Frame1 = new QGroupBox(QStringLiteral("材料"), this);
    Frame1->setFont(PGothicFont(9));
    PlaceTwips(Frame1, 120, 60, 7785, 1800);
    // Texts and places are paired by index. Entry 7 is the unit of the concrete strength, which
    // LoadConditions replaces through Label1[7], so entries may not be shifted.
    const char* materialLabels[] = {"鉄筋材料", "柱主筋", "フープ", "梁主筋", "スタラップ",
                                    "材種",     "コンクリート強度", "ｋｇ／ｃ㎡", "ヤング係数比", "径"};
    const int materialPlace[][3] = {{120, 240, 1000}, {1200, 240, 1350}, {2700, 240, 1350}, {4200, 240, 1350},
                                    {5700, 240, 1350}, {600, 540, 500},  {120, 1380, 1500}, {2820, 1380, 1000},
                                    {4200, 1380, 1400}, {600, 900, 500}};
    for (int i = 0; i < 10; ++i) {
        Label1[i] = label(Frame1, materialLabels[i], materialPlace[i][0], materialPlace[i][1], materialPlace[i][2]);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    cmbMatColumnMain = list(Frame1, "cmbMatColumnMain", false, 1200, 500, 1350);
    cmbDiaColumnMain = list(Frame1, "cmbDiaColumnMain", false, 1200, 860, 1350);
    cmbMatColumnHoop = list(Frame1, "cmbMatColumnHoop", false, 2700, 500, 1350);
    cmbDiaColumnHoop = list(Frame1, "cmbDiaColumnHoop", false, 2700, 860, 1350);
    cmbMatGirderMain = list(Frame1, "cmbMatGirderMain", false, 4200, 500, 1350);
    cmbDiaGirderMain = list(Frame1, "cmbDiaGirderMain", false, 4200, 860, 1350);
    cmbMatGirderStirrup = list(Frame1, "cmbMatGirderStirrup", false, 5700, 500, 1350);
    cmbDiaGirderStirrup = list(Frame1, "cmbDiaGirderStirrup", false, 5700, 860, 1350);
    auto* line = new QFrame(Frame1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceTwips(line, 120, 1230, 7545, 60);
    cmbFC = list(Frame1, "cmbFC", true, 1680, 1340, 1050);
    txtN = box(Frame1, "txtN", 5700, 1340, 1050);

    // Bending conditions.
    Frame2 = new QGroupBox(QStringLiteral("曲げ算定条件"), this);
    Frame2->setFont(PGothicFont(9));
    PlaceTwips(Frame2, 120, 1920, 7785, 900);
    chkIsUseFaceStress = new QCheckBox(QStringLiteral("フェイス応力で算定する　"), Frame2);
    chkIsUseFaceStress->setObjectName(QStringLiteral("chkIsUseFaceStress"));
    PlaceTwips(chkIsUseFaceStress, 120, 340, 2400, 300);
    Label2 = label(Frame2, "柱主筋かぶり厚さ", 2640, 260, 1560);
    Label3 = label(Frame2, "梁主筋かぶり厚さ", 2640, 580, 1560);
    txtColumnCoverDepth = box(Frame2, "txtColumnCoverDepth", 4200, 220, 900);
    txtGirderCoverDepth = box(Frame2, "txtGirderCoverDepth", 4200, 540, 900);
    Label4[0] = label(Frame2, "複筋比", 5900, 260, 700);
    Label4[1] = label(Frame2, "ｃｍ", 5160, 260, 400);
    Label4[2] = label(Frame2, "ｃｍ", 5160, 580, 400);
    cmbGamma = list(Frame2, "cmbGamma", true, 6600, 220, 1000);

    // Shear conditions.
    Frame3 = new QGroupBox(QStringLiteral("せん断算定条件"), this);
    Frame3->setFont(PGothicFont(9));
    PlaceTwips(Frame3, 120, 2880, 7785, 2340);
    Label5[0] = label(Frame3, "設計応力", 120, 260, 1000);
    Label5[2] = label(Frame3, "柱", 700, 560, 300);
    Label5[1] = label(Frame3, "梁", 700, 920, 300);
    pctShearColumn = new QWidget(Frame3);
    pctShearColumn->setObjectName(QStringLiteral("pctShearColumn"));
    PlaceTwips(pctShearColumn, 1040, 500, 5140, 330);
    pctShearGirder = new QWidget(Frame3);
    pctShearGirder->setObjectName(QStringLiteral("pctShearGirder"));
    PlaceTwips(pctShearGirder, 1040, 860, 5140, 330);
    for (int i = 0; i < 3; ++i) {
        optColumnShear[i] = new QRadioButton(QString::fromUtf8(kShearCaptions[i]), pctShearColumn);
        optColumnShear[i]->setObjectName(QStringLiteral("optColumnShear_%1").arg(i));
        optGirderShear[i] = new QRadioButton(QString::fromUtf8(kShearCaptions[i]), pctShearGirder);
        optGirderShear[i]->setObjectName(QStringLiteral("optGirderShear_%1").arg(i));
    }
    lblShearAlpha = label(Frame3, "α", 6220, 560, 300);
    cmbShearAlpha = list(Frame3, "cmbShearAlpha", true, 6540, 500, 1000);
    lblShearN = label(Frame3, " ｎ", 6220, 920, 300);
    txtShearN = box(Frame3, "txtShearN", 6540, 860, 1000);
    // Called here because the options, both labels and both boxes it measures have just been made;
    // earlier, the pointers it uses would not be set.
    PlaceShearOptions();
    lblMatExtra = label(Frame3, "材料強度割増係数", 120, 1280, 1500);
    txtMatExtra = box(Frame3, "txtMatExtra", 1680, 1220, 900);
    lblMatSlab = label(Frame3, "梁　スラブ筋　材種", 2760, 1280, 1600);
    cmbMatSlab = list(Frame3, "cmbMatSlab", false, 4380, 1220, 1000);
    lblDiaSlab = label(Frame3, "径", 5460, 1280, 300);
    cmbDiaSlab = list(Frame3, "cmbDiaSlab", false, 5760, 1220, 800);
    lblNSlab = label(Frame3, "本数", 6640, 1280, 450);
    cmbNSlab = list(Frame3, "cmbNSlab", true, 7080, 1220, 620);
    lblMechanismType = label(Frame3, "柱　メカニズム応力状態", 120, 1640, 2000);
    cmbMechanismType = list(Frame3, "cmbMechanismType", false, 2160, 1580, 1600);
    lblIsConsiderMultiMain = label(Frame3, "終局モーメントの計算", 3960, 1640, 1800);
    chkIsConsiderMultiMain = new QCheckBox(QStringLiteral("多段配筋考慮  "), Frame3);
    chkIsConsiderMultiMain->setObjectName(QStringLiteral("chkIsConsiderMultiMain"));
    PlaceTwips(chkIsConsiderMultiMain, 5760, 1590, 1900, 300);
    lblAdditionalNormalForceType = label(Frame3, "終局モーメントの付加軸力", 120, 2000, 2000);
    cmbAdditionalNormalForceType = list(Frame3, "cmbAdditionalNormalForceType", false, 2160, 1940, 2600);
    lblAdditionNormalForceMagnify = label(Frame3, "係数", 4920, 2000, 500);
    lblAdditionNormalForceMagnify->setObjectName(QStringLiteral("lblAdditionNormalForceMagnify"));
    txtAdditionNormalForceMagnify = box(Frame3, "txtAdditionNormalForceMagnify", 5460, 1940, 900);

    // Buttons.
    cmdSetDefault = new QPushButton(QStringLiteral("既定値にもどす"), this);
    PlaceTwips(cmdSetDefault, 120, 5300, 1700, 375);
    cmdCancel = new QPushButton(QStringLiteral("戻る"), this);
    PlaceTwips(cmdCancel, 4680, 5300, 1000, 375);
    cmdOK = new QPushButton(QStringLiteral("次へ"), this);
    PlaceTwips(cmdOK, 5790, 5300, 1000, 375);
    cmdEnd = new QPushButton(QStringLiteral("終了"), this);
    PlaceTwips(cmdEnd, 6900, 5300, 1000, 375);
    for (QPushButton* b : {cmdOK, cmdEnd, cmdCancel, cmdSetDefault}) {
        // A push button in a QDialog is an auto-default button unless told otherwise, and Enter in
        // an input box could then press it.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdEnd_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    connect(cmdSetDefault, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdSetDefault_Click(); }); });
    SetClientTwips(this, 8025, 5745);

    // Tab order (also the order Enter moves on in).
    QWidget* order[] = {cmbMatColumnMain, cmbDiaColumnMain, cmbMatColumnHoop, cmbDiaColumnHoop, cmbMatGirderMain,
                        cmbDiaGirderMain, cmbMatGirderStirrup, cmbDiaGirderStirrup, cmbFC, txtN,
                        chkIsUseFaceStress, txtColumnCoverDepth, txtGirderCoverDepth, cmbGamma,
                        optColumnShear[0], optColumnShear[1], optColumnShear[2], cmbShearAlpha,
                        optGirderShear[0], optGirderShear[1], optGirderShear[2], txtShearN, txtMatExtra,
                        cmbMatSlab, cmbDiaSlab, cmbNSlab, cmbMechanismType, chkIsConsiderMultiMain,
                        cmbAdditionalNormalForceType, txtAdditionNormalForceMagnify, cmdOK, cmdEnd, cmdCancel,
                        cmdSetDefault};
    // Each call links one pair, and the next pair starts where the last ended, so the chain must
    // be built from first to last.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    // Before loading: everything enabled, option 3 in both groups, face stresses ticked.
    optColumnShear[2]->setChecked(true);
    optGirderShear[2]->setChecked(true);
    chkIsUseFaceStress->setChecked(true);

    connect(cmbMatColumnHoop, &QComboBox::currentIndexChanged, this, [this] {
        Guarded(this, [&] { ShearGradeChanged(cmbMatColumnHoop, cmbDiaColumnHoop, IsHighStrengthHoopList); });
    });
    connect(cmbMatGirderStirrup, &QComboBox::currentIndexChanged, this, [this] {
        Guarded(this,
                [&] { ShearGradeChanged(cmbMatGirderStirrup, cmbDiaGirderStirrup, IsHighStrengthStirrupList); });
    });
    connect(cmbAdditionalNormalForceType, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(this, [&] { AdditionalForceChanged(); }); });
    // Connected after the first checks above, so those run no handler. When loading then picks
    // formula 3 nothing toggles, and the fields rightly stay enabled; formula 1 or 2 toggles and
    // adjusts them. The button being switched off also signals, which the test on `on` passes
    // over.
    for (int i = 0; i < 3; ++i) {
        connect(optColumnShear[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Guarded(this, [&] { ColumnShearChosen(i); });
        });
        connect(optGirderShear[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Guarded(this, [&] { GirderShearChosen(i); });
        });
    }
}

void DesCndnRC::LoadConditions()
{
    // This is the design's own record and not a copy, so loading, and the strength correction
    // further down, change the design even when the user leaves by 戻る. Typed values reach it only
    // through cmdOK_Click.
    RcCondRec& c = m_design.RcCond;
    LoadRcConditions(c);
    const bool si = m_design.Model.OutputUnits != 0;
    Fill(cmbMatColumnMain, kMainGrades);
    Fill(cmbDiaColumnMain, kMainSizes);
    Fill(cmbMatColumnHoop, kShearGrades);
    Fill(cmbMatGirderMain, kMainGrades);
    Fill(cmbDiaGirderMain, kMainSizes);
    Fill(cmbMatGirderStirrup, kShearGrades);
    if (si) {
        Label1[7]->setText(QStringLiteral("N/mm2"));
        Fill(cmbFC, kSiFc);
    } else {
        Label1[7]->setText(QStringLiteral("kg/cm2"));
        Fill(cmbFC, kEngineeringFc);
    }
    Fill(cmbGamma, kGammas);
    Fill(cmbShearAlpha, kAlphas);
    Fill(cmbMatSlab, kSlabGrades);
    Fill(cmbDiaSlab, kDeformedSizes);
    cmbNSlab->clear();
    for (int n = 1; n <= 12; ++n) cmbNSlab->addItem(QString::number(n));
    Fill(cmbMechanismType, kMechanisms);
    Fill(cmbAdditionalNormalForceType, kAdditionalForces);

    SelectAt(cmbMatColumnMain, c.I11 - 1, 1);
    SelectAt(cmbDiaColumnMain, c.I22 + 1, 4);

    // The size lists follow their grade; a size code of the other kind (a
    // damaged file) selects the first size.
    const auto loadShear = [&](QComboBox* grade, QComboBox* size, bool& flag, std::int16_t gradeCode,
                               std::int16_t sizeCode) {
        SelectAt(grade, gradeCode - 1, 0);
        // Called directly because setting a grade that is already current sends no signal. It does
        // nothing when the flag already agrees with the grade, so the size list is filled again
        // below in either case; otherwise it could stay empty on the first load.
        ShearGradeChanged(grade, size, flag);
        if (grade->currentIndex() == 2) {
            Fill(size, kHighStrengthSizes);
            // Brings codes 4 to 6 to positions 0 to 2. A deformed bar code under this grade, say
            // 2, gives -2 and so selects U9.
            SelectAt(size, sizeCode - 4, 0);
            flag = true;
        } else {
            Fill(size, kDeformedSizes);
            SelectAt(size, sizeCode - 1, 0);
            flag = false;
        }
    };
    loadShear(cmbMatColumnHoop, cmbDiaColumnHoop, IsHighStrengthHoopList, c.I3, c.I4);
    SelectAt(cmbMatGirderMain, c.I55 - 1, 1);
    SelectAt(cmbDiaGirderMain, c.I66 + 1, 4);
    loadShear(cmbMatGirderStirrup, cmbDiaGirderStirrup, IsHighStrengthStirrupList, c.I7, c.I8);

    // A strength on the wrong side of 100 belongs to the other unit system, as the kg/cm2 items
    // start at 180 and the N/mm2 items end at 36. It is replaced by the default and not converted:
    // a stored 24 becomes 210 when the output is in kg/cm2.
    if (!si && c.FCCA < 100) c.FCCA = 210;
    if (si && (c.FCCA == 0 || c.FCCA >= 100)) c.FCCA = 21;
    SetText(cmbFC, ShortestText(c.FCCA));
    txtN->setText(QString::fromStdString(AlignRight8(ShortestText(c.NN))));
    // The flag is inverted: 1 means no face stress, and any other value ticks the box. The
    // multi-layer flag further down works the other way round, where only 1 ticks it.
    chkIsUseFaceStress->setChecked(c.JFACE != 1);
    txtColumnCoverDepth->setText(QString::fromStdString(AlignRight8(ShortestText(c.ZHASHII))));
    txtGirderCoverDepth->setText(QString::fromStdString(AlignRight8(ShortestText(c.ZHARII))));
    SetText(cmbGamma, ShortestText(c.GAMMI));

    // A formula outside 1..3 chooses formula 1, as the default button does.
    optColumnShear[c.ICOL >= 1 && c.ICOL <= 3 ? c.ICOL - 1 : 0]->setChecked(true);
    optGirderShear[c.IGIR >= 1 && c.IGIR <= 3 ? c.IGIR - 1 : 0]->setChecked(true);

    SetText(cmbShearAlpha, ShortestText(c.GALFA));
    txtShearN->setText(QString::fromStdString(AlignRight8(ShortestText(c.GNALFA))));
    txtMatExtra->setText(QString::fromStdString(AlignRight8(ShortestText(c.GCWARI))));
    SelectAt(cmbMatSlab, c.SlabBarGrade - 1, 0);
    SelectAt(cmbDiaSlab, c.SlabBarSize - 1, 0);
    SetText(cmbNSlab, numtext::ShortForm(c.SlabBarCount));
    SelectAt(cmbMechanismType, c.MechanismState - 1, 0);
    chkIsConsiderMultiMain->setChecked(c.MultiLayerFlag == 1);
    SelectAt(cmbAdditionalNormalForceType, c.ICWARI - 1, 0);
    // Called directly, since item 0 may already be current after the fill and selecting it again
    // sends no signal.
    AdditionalForceChanged();
    txtAdditionNormalForceMagnify->setText(QString::fromStdString(AlignRight8(ShortestText(c.CWARI))));
}

void DesCndnRC::ShearGradeChanged(QComboBox* grade, QComboBox* size, bool& highStrength)
{
    if (grade->currentText() == QStringLiteral("ｳﾙﾎﾞﾝ")) {
        // The flag records which kind of sizes the list holds. Leaving early keeps the chosen size
        // when the grade moves between SD295 and SD345; D13 stays D13. Only a change of kind
        // refills the list and returns to its first size.
        if (highStrength) return;
        Fill(size, kHighStrengthSizes);
        size->setCurrentIndex(0);
        highStrength = true;
    } else {
        if (!highStrength) return;
        Fill(size, kDeformedSizes);
        size->setCurrentIndex(0);
        highStrength = false;
    }
}

void DesCndnRC::AdditionalForceChanged()
{
    // Only the first choice, the increase of the seismic axial force, uses the factor. Hiding is
    // separate from the enabling done by the column formula, so a visible factor may still be
    // disabled.
    const bool byFactor = cmbAdditionalNormalForceType->currentIndex() == 0;
    lblAdditionNormalForceMagnify->setVisible(byFactor);
    txtAdditionNormalForceMagnify->setVisible(byFactor);
}

namespace {

void EnableAll(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls) w->setEnabled(on);
}

}  // namespace

void DesCndnRC::ColumnShearChosen(int column)
{
    // Alpha and the n factor fields serve columns and girders together, so one side may disable
    // them only when the other side does not need them either. Formula 1 uses alpha, formula 2
    // uses n, and formula 3 uses both.
    const int girder = ChosenOption(optGirderShear);
    const std::initializer_list<QWidget*> alpha = {cmbShearAlpha, lblShearAlpha};
    const std::initializer_list<QWidget*> nFactor = {txtShearN, lblShearN, txtMatExtra, lblMatExtra};
    const std::initializer_list<QWidget*> ultimate = {
        cmbMechanismType, lblMechanismType, chkIsConsiderMultiMain, lblIsConsiderMultiMain,
        cmbAdditionalNormalForceType, lblAdditionalNormalForceType, txtAdditionNormalForceMagnify,
        lblAdditionNormalForceMagnify};
    if (column == 0) {
        EnableAll(alpha, true);
        // With the girder on formula 2 or 3 the n fields keep their state, which is enabled
        // because that side needs them. The ultimate moment fields belong to the column alone and
        // need no such test.
        if (girder == 0) EnableAll(nFactor, false);
        EnableAll(ultimate, false);
    } else if (column == 1) {
        if (girder == 1) EnableAll(alpha, false);
        EnableAll(nFactor, true);
        EnableAll(ultimate, true);
    } else {
        EnableAll(alpha, true);
        EnableAll(nFactor, true);
        EnableAll(ultimate, true);
    }
}

void DesCndnRC::GirderShearChosen(int girder)
{
    // Mirrors ColumnShearChosen with the roles exchanged; the slab bar fields belong to the girder
    // alone. For example, choosing girder formula 2 while the column has formula 1 leaves alpha
    // enabled and enables n.
    const int column = ChosenOption(optColumnShear);
    const std::initializer_list<QWidget*> alpha = {cmbShearAlpha, lblShearAlpha};
    const std::initializer_list<QWidget*> nFactor = {txtShearN, lblShearN, txtMatExtra, lblMatExtra};
    const std::initializer_list<QWidget*> slab = {cmbMatSlab, lblMatSlab, cmbDiaSlab, lblDiaSlab, cmbNSlab, lblNSlab};
    if (girder == 0) {
        EnableAll(alpha, true);
        if (column == 0) EnableAll(nFactor, false);
        EnableAll(slab, false);
    } else if (girder == 1) {
        if (column == 1) EnableAll(alpha, false);
        EnableAll(nFactor, true);
        EnableAll(slab, true);
    } else {
        EnableAll(alpha, true);
        EnableAll(nFactor, true);
        EnableAll(slab, true);
    }
}

void DesCndnRC::cmdOK_Click()
{
    // Values go straight into the design's record as they are read, disabled and hidden fields
    // included. A substitute is stored in the record, while the box keeps the text that was typed.
    RcCondRec& c = m_design.RcCond;
    const bool si = m_design.Model.OutputUnits != 0;

    // 1. Grades and sizes; a text none of the items leaves its code.
    const auto code = [](std::int16_t& field, std::optional<std::int16_t> value) {
        if (value) field = *value;
    };
    code(c.I11, CodeOf(TextOf(cmbMatColumnMain), kMainGrades, 1));
    code(c.I22, CodeOf(TextOf(cmbDiaColumnMain), kMainSizes, -1));
    code(c.I3, CodeOf(TextOf(cmbMatColumnHoop), kShearGrades, 1));
    code(c.I4, ShearSizeCode(TextOf(cmbDiaColumnHoop)));
    code(c.I55, CodeOf(TextOf(cmbMatGirderMain), kMainGrades, 1));
    code(c.I66, CodeOf(TextOf(cmbDiaGirderMain), kMainSizes, -1));
    code(c.I7, CodeOf(TextOf(cmbMatGirderStirrup), kShearGrades, 1));
    code(c.I8, ShearSizeCode(TextOf(cmbDiaGirderStirrup)));

    // 2. The numbers with their substitutes.
    const auto number = [](const QString& text) { return TypedNumber(text.toStdString()); };
    // Read from the text and not from the position, because the list is editable and takes
    // strengths outside its items.
    c.FCCA = number(cmbFC->currentText());
    if (c.FCCA <= 0) {
        // Say what is wrong: a number not above 0, or a text that is no
        // number (letters, or one too large for a number).
        const std::string typed = zentil::TrimBlanks(cmbFC->currentText().toStdString());
        // Only the first character is judged here: "-5" counts as a number and is reported as not
        // above 0, while "abc" or an empty box is reported as no number.
        bool isNumber = !typed.empty() && (std::isdigit(static_cast<unsigned char>(typed[0])) != 0 ||
                                           typed[0] == '-' || typed[0] == '+' || typed[0] == '.');
        try {
            numtext::Val(typed);
        } catch (const KorvelError&) {
            // A text that starts like a number but makes Val raise, such as one too large, is also
            // reported as no number.
            isNumber = false;
        }
        const std::string fault = isNumber ? "コンクリート強度が０以下です。" : "コンクリート強度が数値ではありません。";
        Substitute(fault + (si ? "Fc21(N/mm2)を仮定しました。" : "Fc210(kg/cm2)を仮定しました。"));
        c.FCCA = si ? 21 : 210;
    }
    c.NN = number(txtN->text());
    if (c.NN < 0) {
        Substitute("ヤング係数比が負です。n=15を仮定しました。");
        c.NN = 15;
    }
    c.JFACE = chkIsUseFaceStress->isChecked() ? 0 : 1;
    c.ZHASHII = number(txtColumnCoverDepth->text());
    if (c.ZHASHII < 0) {
        Substitute("柱主筋かぶり厚さが負です。d=6cmを仮定しました。");
        c.ZHASHII = 6;
    }
    c.ZHARII = number(txtGirderCoverDepth->text());
    if (c.ZHARII < 0) {
        Substitute("梁主筋かぶり厚さが負です。d=6cmを仮定しました。");
        c.ZHARII = 6;
    }
    c.GAMMI = number(cmbGamma->currentText());
    // Both ends are allowed, so 0 and 1 pass, and 1.2 is replaced by 0.5.
    if (c.GAMMI < 0 || c.GAMMI > 1) {
        Substitute("複筋比が不正です。γ=0.5を仮定しました。");
        c.GAMMI = 0.5;
    }
    c.ICOL = static_cast<std::int16_t>(ChosenOption(optColumnShear) + 1);
    c.IGIR = static_cast<std::int16_t>(ChosenOption(optGirderShear) + 1);
    c.GALFA = number(cmbShearAlpha->currentText());
    if (c.GALFA < 0) {
        Substitute("せん断設計用地震応力割り増し係数が負です。α=2を仮定しました。");
        c.GALFA = 2;
    }
    c.GNALFA = number(txtShearN->text());
    if (c.GNALFA < 0) {
        Substitute("せん断設計用降伏モーメント割り増し係数が負です。α=1を仮定しました。");
        c.GNALFA = 1;
    }
    c.GCWARI = number(txtMatExtra->text());
    if (c.GCWARI < 1) {
        Substitute("せん断設計用降伏モーメント割り増し係数が不正です。α=1.1を仮定しました。");
        c.GCWARI = 1.1;
    }

    // 3. Slab bars.
    c.SlabBarGrade = static_cast<std::int16_t>(cmbMatSlab->currentIndex() + 1);
    const std::string slabGrade = TextOf(cmbMatSlab);
    // The strength follows the output unit chosen for the model: SD345 gives 345 in SI output and
    // 3.5 otherwise. It is stored beside the grade code, so the two must be set together.
    if (slabGrade == "SD295") c.SLABY = si ? 295.0 : 3.0;
    else if (slabGrade == "SD345") c.SLABY = si ? 345.0 : 3.5;
    double area = 0;
    const std::string slabSize = TextOf(cmbDiaSlab);
    if (slabSize == "D10") {
        c.SlabBarSize = 1;
        area = 0.71;
    } else if (slabSize == "D13") {
        c.SlabBarSize = 2;
        area = 1.27;
    } else if (slabSize == "D16") {
        c.SlabBarSize = 3;
        area = 1.99;
    }
    // The list is editable, so the count may exceed its 12 items. It must fit a 16-bit integer
    // once rounded and may not be negative; 0 is accepted and makes the slab area 0.
    const auto count = numtext::TryRoundInt16(number(cmbNSlab->currentText()));
    if (!count || *count < 0) {
        Substitute("スラブ筋本数が不正です。10本を仮定しました。");
        c.SlabBarCount = 10;
    } else {
        c.SlabBarCount = *count;
    }
    // Computed after the count check so that a substituted count is used: D13 with 10 bars gives
    // 1.27 × 10 = 12.7.
    c.SLAB = area * c.SlabBarCount;

    // 4.-6.
    c.MechanismState = static_cast<std::int16_t>(cmbMechanismType->currentIndex() + 1);
    c.MultiLayerFlag = chkIsConsiderMultiMain->isChecked() ? 1 : 0;
    c.ICWARI = static_cast<std::int16_t>(cmbAdditionalNormalForceType->currentIndex() + 1);

    // 7. The factor on the seismic column axial force, hidden or not.
    const auto factor = numtext::TryRoundInt16(number(txtAdditionNormalForceMagnify->text()));
    // Rounding comes before the test, so the record receives a whole number, and an entry of 0.3
    // rounds to 0 and is replaced by 2.
    if (!factor || *factor < 1) {
        Substitute("降伏モーメント計算用柱地震時軸力割り増し係数が不正です α=2を仮定しました。");
        c.CWARI = 2;
    } else {
        c.CWARI = *factor;
    }

    // 8.-9.
    try {
        WriteRcConditionFile(c);
    } catch (const std::exception&) {
        // Returning without Unload keeps the dialog open with its entries, so the user can try
        // again or leave by another button. The record already holds the new values at this point,
        // although the file does not.
        ShowWriteFailure(this, RcConditionFilePath());
        return;
    }
    // Stored, the conditions outlive the work folder, whether or not a design
    // run follows.
    ui::KeepBesideResults(RcConditionFilePath(), windowTitle().toStdString());
    Unload("ON");
}

void DesCndnRC::cmdCancel_Click() { Unload("BACK"); }

void DesCndnRC::cmdEnd_Click() { Unload("END"); }

void DesCndnRC::Unload(const char* answer)
{
    // All three answers close the dialog with Accepted, so the tag is what tells them apart.
    // m_answered is set before done so that a later reject does not replace the answer with END.
    m_opener.SetTag(answer);
    m_answered = true;
    QDialog::done(QDialog::Accepted);
}

void DesCndnRC::cmdSetDefault_Click()
{
    // Changes the controls only; the record and the file keep their values until 次へ. The positions
    // stand for SD345 and D22.
    cmbMatColumnMain->setCurrentIndex(1);
    cmbDiaColumnMain->setCurrentIndex(4);
    // The grade goes first, because it brings back the deformed sizes: position 0 then means D10,
    // whereas in the high-strength list it would mean U9.
    cmbMatColumnHoop->setCurrentIndex(0);
    ShearGradeChanged(cmbMatColumnHoop, cmbDiaColumnHoop, IsHighStrengthHoopList);
    IsHighStrengthHoopList = false;
    cmbDiaColumnHoop->setCurrentIndex(0);
    cmbMatGirderMain->setCurrentIndex(1);
    cmbDiaGirderMain->setCurrentIndex(4);
    cmbMatGirderStirrup->setCurrentIndex(0);
    ShearGradeChanged(cmbMatGirderStirrup, cmbDiaGirderStirrup, IsHighStrengthStirrupList);
    IsHighStrengthStirrupList = false;
    cmbDiaGirderStirrup->setCurrentIndex(0);
    // Position 1 is 210 or 21, depending on the unit the list was filled for, so no unit test is
    // needed here.
    ChooseItem(cmbFC, 1);
    txtN->setText(QStringLiteral("15"));
    chkIsUseFaceStress->setChecked(true);
    txtColumnCoverDepth->setText(QStringLiteral("6.0"));
    txtGirderCoverDepth->setText(QStringLiteral("6.0"));
    ChooseItem(cmbGamma, 4);
    // Whichever group changes last finds the other already on formula 1, so the n fields end up
    // disabled whatever was chosen before.
    optColumnShear[0]->setChecked(true);
    optGirderShear[0]->setChecked(true);
    ChooseItem(cmbShearAlpha, 1);
    txtShearN->setText(QStringLiteral("1"));
    txtMatExtra->setText(QStringLiteral("1.1"));
    cmbMatSlab->setCurrentIndex(0);
    cmbDiaSlab->setCurrentIndex(0);
    // Position 9 is 10 bars, the same count that cmdOK_Click substitutes for a refused entry.
    ChooseItem(cmbNSlab, 9);
    cmbMechanismType->setCurrentIndex(0);
    chkIsConsiderMultiMain->setChecked(false);
    cmbAdditionalNormalForceType->setCurrentIndex(0);
    AdditionalForceChanged();
    txtAdditionNormalForceMagnify->setText(QStringLiteral("2.0"));
}

void DesCndnRC::reject()
{
    // Closing the window without a button counts as 終了, so the opener still gets an answer. Once
    // an answer is given, the base class only finishes the closing.
    if (m_answered) {
        QDialog::reject();
        return;
    }
    Guarded(this, [&] { cmdEnd_Click(); });
}

void DesCndnRC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the first show only, so that showing the dialog again does not move it from where
    // the user put it.
    if (m_placed) return;
    m_placed = true;
    zentil::CenterForm(*this);
    cmbMatColumnMain->setFocus();
}

void DesCndnRC::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    // QDialog would take Escape as a reject, which here means 終了, and Enter as a press of the
    // default button. Accepting the keys here also keeps them from going on to the parent widget.
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool DesCndnRC::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event before the control sees it; events not handled there go on to
    // the base class.
    if (ConditionBoxEvent(*this, watched, event)) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace korvel::design::rc::forms

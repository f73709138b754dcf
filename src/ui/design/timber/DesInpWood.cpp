/*
 * Builds a fixed-size modal form for one timber member and keeps its widgets and the member record
 * in step. Form_Load fills the lists and the grid and copies the member before the signals are
 * connected; ShowWoodMember then copies the member into the widgets, and the selections it makes
 * run the same handlers as the user's. Those handlers write straight to the member, and m_showing
 * tells them whether a change comes from the program or the user, so that only the user's is
 * marked as typed. The text boxes have no change handler: the event filter commits them when they
 * lose focus. A refused length or factor is remembered in m_refused, which the OK handler checks
 * before it closes the dialog.
 */
#include "ui/design/timber/DesInpWood.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>

#include "core/model.h"
#include "core/sections/timber_tables.h"
#include "design/timber/wood_bulk_kind.h"
#include "design/timber/wood_conditions.h"
#include "design/timber/wood_member_edit.h"
#include "design/timber/wood_members.h"
#include "platform/numtext.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/focus.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/strconv.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/input/input_form_font.h"

namespace korvel::design::timber {

namespace {

using korvel::platform::FlexGrid;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

constexpr const char* Caption = "木造（トラス部材）の断面算定（個別入力）";
constexpr const char* ClearQuestion = "修正したデータは、規定値に戻されますが良いですか？";

}  // namespace

DesInpWood::DesInpWood(WoodDesignRec& design, int memberIndex, QWidget* parent)
    : QDialog(parent), m_design(design), m_memberIndex(memberIndex)
{
    setObjectName("DesInpWood");
    setWindowTitle(Q(Caption));
    // Positions and sizes below are in twips, and tw turns them into pixels for this dialog.
    const ui::Twips tw(*this);
    setFixedSize(tw.X(11400), tw.Y(7500));
    auto place = [&](QWidget* w, int l, int t, int wd, int h) { w->setGeometry(tw.X(l), tw.Y(t), tw.X(wd), tw.Y(h)); };
    QFont gothic = ui::InputFormFont();
    gothic.setPointSize(10);

    Label1 = new QLabel(this);
    Label1->setFrameShape(QFrame::Box);
    place(Label1, 240, 120, 2400, 375);
    Label2[0] = new QLabel(Label1);
    Label2[1] = new QLabel(Label1);
    place(Label2[1], 60, 45, 2280, 285);

    Frame2 = new QGroupBox(Q("設計条件"), this);
    place(Frame2, 240, 600, 4800, 3000);
    const char* conditionCaptions[] = {"使用材種グレード", "使用する断面", "部材種別", "軸力を受ける時", "曲げを受ける時",
                                       "部材座屈長(mm)", "Ｆｓｙｓ"};
    // The seven captions share one 375 pitch with the inputs: rows 0 to 4 belong to Combo1 and
    // rows 5 and 6 to Text2. Text2[0], for example, sits at 280 + 375 * 5 = 2155, beside the
    // caption at 2175.
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(Q(conditionCaptions[i]), Frame2);
        place(label, 180, 300 + 375 * i, 1800, 300);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        Combo1[i] = new QComboBox(Frame2);
        place(Combo1[i], 2040, 280 + 375 * static_cast<int>(i), 2535, 330);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        Text2[i] = new QLineEdit(Frame2);
        Text2[i]->setFont(gothic);
        Text2[i]->setAlignment(Qt::AlignRight);
        place(Text2[i], 2040, 280 + 375 * static_cast<int>(5 + i), 1500, 330);
    }

    Frame3 = new QGroupBox(Q("断面性能"), this);
    place(Frame3, 240, 3720, 4800, 3120);
    Check1 = new QCheckBox(Q("断面性能を修正する"), Frame3);
    place(Check1, 180, 280, 3000, 300);
    // An empty caption marks the second row of an x/y pair, which shares the caption above it. The
    // three arrays and Text1 run in the same order, and that index is also the one passed to
    // WoodProperty.
    const char* groupCaptions[] = {"断面積", "断面２次モーメント", "", "断面２次半径", "", "断面係数", ""};
    const char* symbols[] = {"A=", "Ix=", "Iy=", "ix=", "iy=", "Zx=", "Zy="};
    const char* units[] = {"x10³(mm²)", "x10⁶(mm⁴)", "x10⁶(mm⁴)", " (mm)", " (mm)", "x10³(mm³)", "x10³(mm³)"};
    for (std::size_t i = 0; i < 7; ++i) {
        const int top = 640 + 345 * static_cast<int>(i);
        auto* group = new QLabel(Q(groupCaptions[i]), Frame3);
        place(group, 180, top, 1700, 300);
        auto* symbol = new QLabel(Q(symbols[i]), Frame3);
        place(symbol, 1900, top, 420, 300);
        Text1[i] = new QLineEdit(Frame3);
        Text1[i]->setFont(gothic);
        Text1[i]->setAlignment(Qt::AlignRight);
        place(Text1[i], 2340, top - 20, 1300, 320);
        auto* unit = new QLabel(Q(units[i]), Frame3);
        place(unit, 3680, top, 1080, 300);
    }

    Frame1 = new QGroupBox(Q("設計応力"), this);
    place(Frame1, 5160, 120, 6000, 4680);
    Grid1 = new FlexGrid(Frame1);
    Grid1->setFont(gothic);
    place(Grid1, 120, 280, 5760, 4280);
    Grid1->setFocusPolicy(Qt::ClickFocus);

    Frame4 = new QGroupBox(Q("圧縮材強軸の場合の弱軸処理"), this);
    place(Frame4, 5160, 4900, 6000, 1800);
    for (std::size_t i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(Frame4);
        place(Option1[i], 240, 300 + 360 * static_cast<int>(i), 4500, 300);
    }

    cmdDefault = new QPushButton(Q("初期値に戻す"), this);
    place(cmdDefault, 6900, 6960, 1500, 400);
    cmdOK = new QPushButton(Q("OK"), this);
    place(cmdOK, 8520, 6960, 1215, 400);
    cmdCancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    place(cmdCancel, 9840, 6960, 1215, 400);
    // In a QDialog an auto-default button is pressed by Enter. Here Enter moves to the next
    // control, so the buttons must not claim it.
    for (QPushButton* b : {cmdDefault, cmdOK, cmdCancel}) b->setAutoDefault(false);

    QWidget* order[] = {Combo1[0], Combo1[1], Combo1[2], Combo1[3], Combo1[4], Text2[0], Text2[1], Check1,
                        Text1[0],  Text1[1],  Text1[2],  Text1[3],  Text1[4],  Text1[5], Text1[6], cmdOK,
                        cmdCancel, cmdDefault, Grid1, Option1[0]};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    // This has to run before the connections below. Filling an empty combo box selects its first
    // entry, and a connected Combo1_Click would write that entry into the member and mark it as
    // typed.
    Guarded(this, [&] { Form_Load(); });

    for (int i = 0; i < 5; ++i)
        connect(Combo1[static_cast<std::size_t>(i)], &QComboBox::currentIndexChanged, this,
                [this, i] { Guarded(this, [&] { Combo1_Click(i); }); });
    for (int i = 0; i < 4; ++i)
        connect(Option1[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // Choosing one option also toggles the previous one off; only the button that goes on
            // may write the restraint.
            if (on) Guarded(this, [&] { Option1_Click(i); });
        });
    connect(Check1, &QCheckBox::toggled, this, [this] { Guarded(this, [&] { Check1_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        bool refused = false;
        Guarded(this, [&] {
            // A length or factor still being typed is committed (and may be
            // refused) before the dialog closes.
            for (int i = 0; i < 2 && m_refused == nullptr; ++i)
                if (Text2[static_cast<std::size_t>(i)]->hasFocus()) CommitText2(i);
            // m_refused may come from the commit just above or from an earlier focus-out. It is
            // cleared here, and since the box already shows the stored value again, a second OK
            // can close the dialog.
            if (m_refused != nullptr) {
                m_refused->setFocus();
                m_refused->selectAll();
                m_refused = nullptr;
                refused = true;
            }
        });
        if (!refused) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Guarded(this, [&] {
            if (WoodMemberRec* m = Member()) *m = SavedMember;
        });
        reject();
    });
    connect(cmdDefault, &QPushButton::clicked, this, [this] {
        Guarded(this, [&] {
            // The whole record goes back to the copy taken at opening, not to table defaults, and
            // the dialog stays open, so the widgets must be filled again.
            if (WoodMemberRec* m = Member()) *m = SavedMember;
            ShowWoodMember();
        });
    });
    for (QLineEdit* t : Text1) t->installEventFilter(this);
    for (QLineEdit* t : Text2) t->installEventFilter(this);

    // The member is shown once the reactions are connected, so that the
    // selections made here act as the user's (the section's table values
    // reach a member that is not edited).
    Guarded(this, [&] { ShowWoodMember(); });
}

// Looks the member up by position on each call and gives null when the design has no such member.
// The dialog keeps no pointer of its own, and callers must test the result.
WoodMemberRec* DesInpWood::Member()
{
    if (!m_design.Members.Has(m_memberIndex)) return nullptr;
    return &m_design.Members(m_memberIndex);
}

void DesInpWood::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    WoodMemberRec* m = Member();
    Label2[1]->setText(Q("要素番号：" + StrConvText(numtext::PlainDigits(m != nullptr ? m->ElemNo : 0), 4)));
    // Worked out once at opening; ShowWoodMember passes it to WoodForceRows at each refresh.
    CombinationUsed = WoodCombinationsUsed(m_design, core::CurrentModel.LoadCaseCount);

    // The grade and section tables are read from entry 1, so list position p stands for table
    // entry p + 1. ShowWoodMember subtracts 1 to get back. The loop stops at the count or the end
    // of the table, whichever comes first.
    for (int i = 1; i <= core::TimberGradeCount && i < static_cast<int>(core::TimberGrades.size()); ++i)
        Combo1[0]->addItem(Q(zentil::TrimBlanks(core::TimberGrades[static_cast<std::size_t>(i)].Name)));
    for (int i = 1; i <= core::TimberSectionCount && i < static_cast<int>(core::TimberSections.size()); ++i)
        Combo1[1]->addItem(Q(zentil::TrimBlanks(core::TimberSections[static_cast<std::size_t>(i)].Name)));
    for (const std::string& name : WoodKindNames) Combo1[2]->addItem(Q(name));
    // List position 0 is the strong axis and 1 the weak axis, the same numbers that AxisN and
    // AxisM hold.
    for (std::size_t k = 3; k <= 4; ++k) {
        Combo1[k]->addItem(Q("強軸"));
        Combo1[k]->addItem(Q("弱軸"));
    }
    // Clears the first entry that addItem selected. Without this, a member whose index is 0 would
    // cause no change of index in ShowWoodMember, and Combo1_Click would not run for it.
    for (QComboBox* box : Combo1) box->setCurrentIndex(-1);
    for (std::size_t k = 0; k < 4; ++k) Option1[k]->setText(Q(zentil::TrimBlanks(core::WeakAxisRestraintNames[k])));

    const bool snow = m_design.Region != 0;
    Grid1->setCols(4);
    // One header row plus 16 force rows when the region is not 0, or plus 10 when it is.
    Grid1->setRows(snow ? 17 : 11);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    const char* headers[] = {"荷重の組合せ", "CASE-1(i端)", "CASE-2(j端)", "CASE-3(中央)"};
    // These strings are never displayed; their width in the grid's font sets the column widths.
    const char* samples[] = {" G+0.35S+K N(N)-- ", "   CASE-1   ", "   CASE-2   ", "   CASE-3    "};
    const QFontMetrics metrics(Grid1->font());
    for (int c = 0; c < 4; ++c) {
        Grid1->setTextMatrix(0, c, Q(headers[c]));
        Grid1->setColWidth(c, metrics.horizontalAdvance(QString::fromUtf8(samples[c])));
    }
    for (int r = 1; r < Grid1->Rows(); ++r)
        for (int c = 0; c < 4; ++c)
            Grid1->gridModel()->setCellAlignment(r, c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);

    // The copy must be taken before ShowWoodMember first runs, because the selections made there
    // can already write to the member.
    if (m != nullptr) SavedMember = *m;
}

// Signals are not blocked: a changed index still runs Combo1_Click, and the caller's m_showing is
// what prevents a typed mark. Index -1 empties the selection, and an index outside the list leaves
// it as it was.
void DesInpWood::SelectQuietly(QComboBox* box, int index)
{
    if (index < -1 || index >= box->count()) return;
    box->setCurrentIndex(index);
}

// Copies the member into every widget. It can run inside itself, because selecting another section
// calls Combo1_Click, which applies the section's properties and calls this again; that ends once
// the list already shows the section found.
void DesInpWood::ShowWoodMember()
{
    WoodMemberRec* m = Member();
    if (m == nullptr) return;
    // What is shown here is no value the user set.
    const bool wasShowing = m_showing;
    m_showing = true;
    // Puts the flag back to its earlier value on every way out. A nested call therefore leaves it
    // true, and the outer call's remaining selections are still not taken for the user's.
    struct Shown {
        bool& flag;
        bool was;
        ~Shown() { flag = was; }
    } shown{m_showing, wasShowing};
    const std::vector<WoodForceRow> rows = WoodForceRows(*m, m_design.Region, CombinationUsed, m_design.Model);
    // Force row r goes to grid row r + 1 below the header; rows beyond the grid's size are
    // dropped.
    for (std::size_t r = 0; r < rows.size() && static_cast<int>(r) + 1 < Grid1->Rows(); ++r) {
        Grid1->setTextMatrix(static_cast<int>(r) + 1, 0, Q(rows[r].Label));
        for (std::size_t c = 0; c < 3; ++c) Grid1->setTextMatrix(static_cast<int>(r) + 1, static_cast<int>(c) + 1, Q(rows[r].Cells[c]));
    }
    // The finders leave the names without blanks in the member.
    const int grade = core::FindTimberGrade(m->Grade);
    // A finder result of 0 becomes -1 and empties the list. Combo1_Click ignores -1, so the name
    // held in the member is not overwritten.
    SelectQuietly(Combo1[0], grade - 1);
    m = Member();
    const int section = core::FindTimberSection(m->Section);
    SelectQuietly(Combo1[1], section - 1);
    m = Member();
    SelectQuietly(Combo1[2], m->Kind);
    SelectQuietly(Combo1[3], m->AxisN);
    SelectQuietly(Combo1[4], m->AxisM);
    m = Member();
    // The weak-axis options apply only when the axial force acts on the strong axis (0). For the
    // weak axis the frame is disabled, but the stored restraint is kept.
    if (m->AxisN == 0) {
        if (m->Restraint >= 0 && m->Restraint <= 3) Option1[static_cast<std::size_t>(m->Restraint)]->setChecked(true);
        Frame4->setEnabled(true);
    } else if (m->AxisN == 1) {
        Frame4->setEnabled(false);
    }
    m = Member();
    Text2[0]->setText(Q(WoodRightTen(WoodFixedText(m->BucklingLength, 8))));
    Text2[1]->setText(Q(WoodRightTen(WoodFixedText(m->Fsys, 8))));
    if (m->PropsEdited == 1) Check1->setChecked(true);
    else if (m->PropsEdited == 0) Check1->setChecked(false);
    m = Member();
    // The seven property boxes follow the check box: open for typing when it is ticked, otherwise
    // disabled on a grey ground.
    const bool edited = Check1->isChecked();
    for (QLineEdit* t : Text1) {
        t->setEnabled(edited);
        QPalette palette = t->palette();
        palette.setColor(QPalette::Base, edited ? QApplication::palette().color(QPalette::Base) : QColor(224, 224, 224));
        t->setPalette(palette);
    }
    for (int i = 0; i < 7; ++i) Text1[static_cast<std::size_t>(i)]->setText(Q(WoodPropertyText(WoodProperty(*m, i), i)));
}

// Writes the chosen entry to the member: grade and section as text, kind and axes as list
// positions. The order of the cases must match the columns array and the order of Combo1.
void DesInpWood::Combo1_Click(int index)
{
    WoodMemberRec* m = Member();
    QComboBox* box = Combo1[static_cast<std::size_t>(index)];
    if (m == nullptr || box->currentIndex() < 0) return;
    // A choice the user made outlives every analysis.
    constexpr int columns[] = {WoodColGrade, WoodColSection, WoodColKind, WoodColAxisN, WoodColAxisM};
    if (!m_showing) MarkWoodTyped(*m, core::CurrentModel, columns[index]);
    switch (index) {
    case 0: m->Grade = S(box->currentText()); break;
    case 1:
        m->Section = S(box->currentText());
        // The new section name must be in the member before its properties are applied, and the
        // refresh afterwards brings them into the text boxes.
        ApplyTimberSectionProperties(*m);
        ShowWoodMember();
        break;
    case 2: m->Kind = static_cast<std::int16_t>(box->currentIndex()); break;
    case 3:
        m->AxisN = static_cast<std::int16_t>(box->currentIndex());
        if (m->AxisN == 0) {
            Frame4->setEnabled(true);
            // The restraint shown is the member's, not one the user chose.
            const bool wasShowing = m_showing;
            m_showing = true;
            if (m->Restraint >= 0 && m->Restraint <= 3) Option1[static_cast<std::size_t>(m->Restraint)]->setChecked(true);
            m_showing = wasShowing;
        } else {
            Frame4->setEnabled(false);
        }
        break;
    default: m->AxisM = static_cast<std::int16_t>(box->currentIndex()); break;
    }
}

// Runs for the user's choice and also when the program checks a button to show the stored
// restraint; in the second case the same number is written back without a typed mark.
void DesInpWood::Option1_Click(int index)
{
    WoodMemberRec* m = Member();
    if (m == nullptr) return;
    if (!m_showing) MarkWoodTyped(*m, core::CurrentModel, WoodColRestraint);
    // The number and its text are stored together and must stay a pair.
    m->Restraint = static_cast<std::int16_t>(index);
    m->RestraintText = zentil::TrimBlanks(core::WeakAxisRestraintNames[static_cast<std::size_t>(index)]);
}

// Ticking opens the properties for editing at once; unticking asks first, because the edited
// values are replaced. If the answer is not 6, PropsEdited stays 1 and ShowWoodMember ticks the
// box again.
void DesInpWood::Check1_Click()
{
    // ShowWoodMember below may set the check box and so raise this signal again; the guard stops
    // that second pass from asking the question once more.
    if (m_checkGuard) return;
    WoodMemberRec* m = Member();
    if (m == nullptr) return;
    m_checkGuard = true;
    // Clears the guard even when an exception leaves the method; otherwise the check box would
    // stop reacting.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_checkGuard};
    if (Check1->isChecked()) {
        m->PropsEdited = 1;
    } else if (zentil::Question(Caption, ClearQuestion, 4) == 6) {
        m->PropsEdited = 0;
        ApplyTimberSectionProperties(*m);
    }
    ShowWoodMember();
}

void DesInpWood::CommitText1(int index)
{
    WoodMemberRec* m = Member();
    if (m == nullptr) return;
    std::string shown;
    // The conversion gives the value for the member and fills shown with the text for the box, so
    // the box displays what was understood rather than what was typed.
    WoodProperty(*m, index) = WoodPropertyFromText(S(Text1[static_cast<std::size_t>(index)]->text()), index, shown);
    Text1[static_cast<std::size_t>(index)]->setText(Q(shown));
}

// Checks and stores the buckling length (0) or Fsys (1). False means the text was refused and the
// member left unchanged; true is also returned when there is no member.
bool DesInpWood::CommitText2(int index)
{
    WoodMemberRec* m = Member();
    if (m == nullptr) return true;
    QLineEdit* box = Text2[static_cast<std::size_t>(index)];
    const std::string typed = zentil::TrimBlanks(S(box->text()));
    std::string& field = index == 0 ? m->BucklingLength : m->Fsys;
    if (!WoodLengthFieldAccepted(typed)) {
        // Letters, a negative number, or a number that cut to its field
        // would be another one: the stored value stays and shows again.
        box->setText(Q(WoodRightTen(zentil::TrimBlanks(field))));
        // The box got its stored text back before the message opens, so a focus-out during the
        // message would not read the refused text again.
        m_refused = box;
        ui::MsgBox(index == 0 ? "座屈長の入力が正しくありません！！！" : "ｼｽﾃﾑ係数の入力が正しくありません！！！",
                   ui::Buttons::Ok, Caption, ui::Icon::Warning);
        return false;
    }
    // A length or factor the user typed (the same as before or not)
    // outlives every analysis; one only passed through is not typed.
    if (box->isModified()) MarkWoodTyped(*m, core::CurrentModel, index == 0 ? WoodColBuckling : WoodColFsys);
    // setText clears the modified flag, so the test above has to come first. The focus-in handler
    // also calls setText, which is why the flag reports only typing done since the box was
    // entered.
    box->setText(Q(WoodRightTen(typed)));
    field = WoodLengthField(typed);
    return true;
}

// Serves the nine text boxes: Enter moves on, entering a box prepares its text and leaving it
// commits. Only Enter is swallowed; focus events must still reach the box so that Qt handles them
// as usual.
bool DesInpWood::eventFilter(QObject* watched, QEvent* event)
{
    bool filtered = false;
    Guarded(this, [&] {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == nullptr) return;
        int text1 = -1;
        int text2 = -1;
        for (int i = 0; i < 7; ++i)
            if (box == Text1[static_cast<std::size_t>(i)]) text1 = i;
        for (int i = 0; i < 2; ++i)
            if (box == Text2[static_cast<std::size_t>(i)]) text2 = i;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Moving the focus makes the box lose it, and that commits the value through the
                // FocusOut case; nothing needs to be stored here.
                FocusNextControl(*this);
                filtered = true;
            }
            return;
        }
        case QEvent::FocusIn:
            m_refused = nullptr;
            // The padding used for display is removed while the user edits, and the text is
            // selected so that typing replaces it.
            box->setText(Q(zentil::TrimBlanks(S(box->text()))));
            box->selectAll();
            return;
        case QEvent::FocusOut:
            if (text1 >= 0) CommitText1(text1);
            if (text2 >= 0) CommitText2(text2);
            return;
        default: return;
        }
    });
    return filtered;
}

}  // namespace korvel::design::timber

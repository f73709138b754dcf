// The beam design-condition dialog.
#include "ui/design/steel/DesGIRCondS.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/selected_section.h"
#include "core/settings.h"
#include "design/steel/section_pick.h"
#include "design/steel/steel_grades.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/focus.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/zentil.h"
#include "ui/design/steel/form_support.h"
#include "ui/design/steel/frmKozaiSentaku.h"

using namespace korvel;
using korvel::steel::forms::BeamRow;
using korvel::steel::forms::NewBox;
using korvel::steel::forms::NewCheck;
using korvel::steel::forms::NewLabel;
using korvel::steel::forms::NewList;
using korvel::steel::forms::PlaceTwips;

namespace korvel::steel::forms {

namespace {

// Both names live in an unnamed namespace inside korvel::steel::forms, which is why cmdOK_Click, a
// member of a global class, reaches them through its sf alias.
constexpr const char* kApp = "KORVELVer2";
constexpr const char* kSection = "DES_S";
// The position of ○形鋼管 in the two arrays below. SetSectionLayout tests the same position as a
// plain 1, so the two have to change together.
constexpr int kPipe = 1;

std::string Trim(const std::string& text) { return zentil::TrimBlanks(text); }

// A stored row may be shorter than the highest slot read here (26). An index outside the buffer
// then reads as an empty text instead of running past the vector.
std::string At(const std::vector<std::string>& buf, int k) {
    return k >= 0 && k < static_cast<int>(buf.size()) ? buf[static_cast<std::size_t>(k)] : std::string();
}

}  // namespace

// Items, codes and kLayouts are parallel: position i means the same section type in the list, in
// the settings row and in the dialog's layout. Reordering one means reordering the others, and the
// literal positions 1, 2 and 4 in SetSectionLayout with them.
const std::array<const char*, 9> kBeamSectionItems{
    "Ｈ形鋼　（強軸）", "○形鋼管",       "□形鋼管（強軸）", "Ｈ形鋼　（弱軸）", "□形鋼管（弱軸）",
    "溝形鋼　(強軸)",   "溝形鋼　(弱軸)", "山形鋼　(強軸)",   "山形鋼　(弱軸)"};
const std::array<const char*, 9> kBeamSectionCodes{"H",    "PIPE",  "BOX",  "HY",   "YBOX",
                                                   "MIZO", "YMIZO", "YAMA", "YYAMA"};

// Accepts a code in upper or lower case, or the one-based number of the list position: "ybox" and
// "5" both give position 4.
int BeamSectionPosition(const std::string& typeText) {
    std::string t = Trim(typeText);
    // The parameter is an unsigned char because toupper is undefined for negative values, which
    // UTF-8 bytes become where char is signed.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (int i = 0; i < 9; ++i)
        if (t == kBeamSectionCodes[static_cast<std::size_t>(i)] || t == numtext::ShortForm(i + 1)) return i;
    return 0;
}

std::vector<std::string> ReadBeamBuffer() {
    // The clamp bounds the allocation below and keeps n from going negative, so the buffer holds
    // at least BUF0. A BUFNUM of 26 gives 27 entries.
    const int n = std::clamp(LeadingInteger(core::GetSettingIni(kApp, kSection, "BUFNUM", "")), 0, kBeamMaxBufNum);
    std::vector<std::string> buf(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k)
        buf[static_cast<std::size_t>(k)] = core::GetSettingIni(kApp, kSection, "BUF" + numtext::ShortForm(k), "");
    return buf;
}

// BUFNUM is not written: the buffer's size came from it in ReadBeamBuffer, and BeamBufferFromRow
// does not change that size. A KorvelError from the store passes through to cmdOK_Click, which
// reports it.
void StoreBeamBuffer(const std::vector<std::string>& buf) {
    for (std::size_t k = 0; k < buf.size(); ++k)
        core::SaveSettingIni(kApp, kSection, "BUF" + numtext::ShortForm(k), buf[k]);
}

// Slot use in the buffer: 0 the element number for the caption, 3 the F value, 4 the distinction,
// 5 the section type, 6 to 20 the dimensions, 23 to 26 the joint positions and face lengths.
// BeamBufferFromRow must keep the same numbers.
BeamRow BeamRowFromBuffer(const std::vector<std::string>& buf) {
    BeamRow row;
    static_cast<WeldAndBracing&>(row) = WeldAndBracingFromBuffer(buf);
    row.caption = "梁の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 " + Trim(At(buf, 0)) + ")";
    row.sectionType = BeamSectionPosition(At(buf, 5));
    row.fValue = Trim(At(buf, 3));
    const std::string chuu = Trim(At(buf, 4));
    // The word 区別 and the text "0" both mean distinguished; another text, an empty one included,
    // does not.
    row.distinguish = row.sectionType != kPipe && (chuu == "区別" || chuu == "0");
    // Five slots per position, left, centre, right: 6 to 10, 11 to 15, 16 to 20. The tf of the
    // right end (p = 2, k = 3) is slot 6 + 10 + 3 = 19.
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 5; ++k)
            row.params[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = Trim(At(buf, 6 + 5 * p + k));
    row.joint1 = Trim(At(buf, 23));
    row.joint2 = Trim(At(buf, 24));
    row.face1 = Trim(At(buf, 25));
    row.face2 = Trim(At(buf, 26));
    return row;
}

// The buffer comes in by value, so the caller's copy stays as read until the store has succeeded.
// A slot that is not set here goes back unchanged.
std::vector<std::string> BeamBufferFromRow(const BeamRow& row, std::vector<std::string> buf) {
    auto set = [&buf](int k, const std::string& text) {
        if (k >= 0 && k < static_cast<int>(buf.size())) buf[static_cast<std::size_t>(k)] = text;
    };
    set(3, row.fValue);
    set(4, row.distinguish ? "区別" : "なし");
    if (row.sectionType >= 0 && row.sectionType <= 8) set(5, kBeamSectionCodes[static_cast<std::size_t>(row.sectionType)]);
    // A pipe has one D and one t, kept in the third and fourth slots of the left end. The other
    // dimension slots are emptied so that no sizes of a former section type stay behind in the
    // row.
    if (row.sectionType == kPipe) {
        for (int k = 6; k <= 20; ++k) set(k, "");
        set(8, row.params[0][2]);
        set(9, row.params[0][3]);
    } else {
        // Centre and right-end texts are written even with the distinction off, so switching it
        // off does not lose them.
        for (int p = 0; p < 3; ++p)
            for (int k = 0; k < 5; ++k)
                set(6 + 5 * p + k, row.params[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)]);
    }
    // A weld text that is none of the list's entries passes back as it came.
    WriteWeldAndBracing(row, UnlistedWeld::PassedBack, buf);
    set(23, row.joint1);
    set(24, row.joint2);
    set(25, row.face1);
    set(26, row.face2);
    // BUF38 and BUF39 (moment state and curvature) pass through as they came.
    return buf;
}

}  // namespace korvel::steel::forms

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

// The section row's prefix and headings by section type.
struct SectionLayout {
    // The prefix labels the rows, as in "H-".
    const char* prefix;
    std::array<const char*, 5> headings;
    // Which of the five boxes the type uses. SetSectionLayout also derives the "x" signs from
    // these flags, so they need no table of their own.
    std::array<bool, 5> boxes;
};

// Indexed by the position in cmbNN. For a pipe the flags 0,0,1,1,0 leave the D and t boxes with
// one "x" between them; the channel types drop the fifth box and the "x" before it.
const std::array<SectionLayout, 9> kLayouts{{
    {"H-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}},
    {"PIPE-", {"", "", "D(mm)", "t(mm)", ""}, {0, 0, 1, 1, 0}},
    {"BOX-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}},
    {"YH-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}},
    {"YBOX-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}},
    {"MIZO-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", ""}, {1, 1, 1, 1, 0}},
    {"YMIZO-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", ""}, {1, 1, 1, 1, 0}},
    {"YAMA-", {"H(mm)", "B(mm)", "t(mm)", "r1(mm)", "r2(mm)"}, {1, 1, 1, 1, 1}},
    {"YYAMA-", {"H(mm)", "B(mm)", "t(mm)", "r1(mm)", "r2(mm)"}, {1, 1, 1, 1, 1}},
}};

}  // namespace

// The controls must exist before Form_Load fills them. Their signals are connected by then too, so
// the handlers already run while the row is being loaded.
DesGIRCondS::DesGIRCondS(forms::OpenerTag& opener, steel::SteelDesign& design, QWidget* parent)
    : QDialog(parent), m_opener(opener), m_design(design) {
    // Inside the class the member hides the free function of the same name, hence the fully
    // qualified call.
    ShowSectionPicker = [this] { korvel::steel::forms::ShowSectionPicker(this); };
    BuildControls();
    Form_Load();
}

void DesGIRCondS::BuildControls() {
    setObjectName(Q("DesGIRCondS"));
    setWindowTitle(Q("梁の個材断算ﾊﾟﾗﾒｰﾀの変更"));
    setFont(steel::forms::DialogFont());

    // Section.
    Frame1 = new QGroupBox(Q("断面"), this);
    PlaceTwips(Frame1, 60, 40, 9015, 2200);
    cmbNN = NewList(Frame1, "cmbNN", false);
    PlaceTwips(cmbNN, 120, 300, 2400, 315);
    chkCHUU = NewCheck("端部・中央の区別をつける", Frame1, "chkCHUU");
    chkCHUU->setChecked(true);
    PlaceTwips(chkCHUU, 2700, 300, 3000, 300);
    // Headings and boxes share a pitch of 1150 twips from 1800, so the third heading starts at
    // 1800 + 2 * 1150 = 4100, right above its boxes.
    for (int k = 0; k < 5; ++k) {
        lblParal[static_cast<std::size_t>(k)] = NewLabel("", Frame1);
        PlaceTwips(lblParal[static_cast<std::size_t>(k)], 1800 + k * 1150, 760, 1000, 250);
    }
    const char* positions[] = {"左端", "中央", "右端"};
    for (int p = 0; p < 3; ++p) {
        const auto pi = static_cast<std::size_t>(p);
        const int top = 1020 + p * 380;
        lblPosition[pi] = NewLabel(positions[p], Frame1);
        PlaceTwips(lblPosition[pi], 120, top + 30, 820, 250);
        lblType[pi] = NewLabel("H-", Frame1);
        PlaceTwips(lblType[pi], 960, top + 30, 820, 250);
        for (int k = 0; k < 5; ++k) {
            // A reference to the array slot, so the new box lands in the member itself. The object
            // names count the box from 1 and the position from 0: the centre's first box is
            // txtParam1_1.
            QLineEdit*& box = txtParam[static_cast<std::size_t>(k)][pi];
            box = NewBox(Frame1, QStringLiteral("txtParam%1_%2").arg(k + 1).arg(p), "35");
            PlaceTwips(box, 1800 + k * 1150, top, 800, 300);
        }
        // The signs sit in the gaps between boxes: the first box ends at 1800 + 800 = 2600 and the
        // next starts at 2950, which leaves room for a label 330 wide at 2610.
        for (int k = 0; k < 4; ++k) {
            QLabel*& x = lblX[static_cast<std::size_t>(k)][pi];
            x = NewLabel("x", Frame1);
            x->setAlignment(Qt::AlignCenter);
            PlaceTwips(x, 2610 + k * 1150, top + 30, 330, 250);
        }
        Command1[pi] = new QPushButton(Q("断面テーブル参照"), Frame1);
        Command1[pi]->setObjectName(QStringLiteral("Command1_%1").arg(p));
        PlaceTwips(Command1[pi], 7330, top - 20, 1580, 340);
    }

    // The field rows.
    BuildWeldRow(this, 2340);

    Label4 = NewLabel("継手位置（左端）", this);
    PlaceTwips(Label4, 180, 2750, 1500, 250);
    txtGAS1 = NewBox(this, Q("txtGAS1"), "1.25");
    PlaceTwips(txtGAS1, 1710, 2720, 800, 300);
    Label1 = NewLabel("m", this);
    PlaceTwips(Label1, 2560, 2750, 300, 250);
    Label2 = NewLabel("継手位置（右端）", this);
    PlaceTwips(Label2, 3180, 2750, 1500, 250);
    txtGAS2 = NewBox(this, Q("txtGAS2"), "1.25");
    PlaceTwips(txtGAS2, 4710, 2720, 800, 300);
    Label6 = NewLabel("m", this);
    PlaceTwips(Label6, 5560, 2750, 300, 250);
    Label5 = NewLabel("Ｆ値", this);
    PlaceTwips(Label5, 6180, 2750, 800, 250);
    cmbFCH = NewList(this, "cmbFCH", true);
    cmbFCH->setEditText(Q(steel::DefaultFText(false)));
    PlaceTwips(cmbFCH, 7000, 2710, 1100, 315);
    Label8 = NewLabel(steel::FUnitCaption(false).c_str(), this);
    Label8->setObjectName(Q("Label8"));
    PlaceTwips(Label8, 8150, 2750, 900, 250);

    BuildFaceRow(this, 3100, "ﾌｪｰｽ長 （左端）", "ﾌｪｰｽ長（右端）");

    // Bracing.
    BuildBracing(this, 3520);

    cmdOK = new QPushButton(Q("OK"), this);
    cmdOK->setObjectName(Q("cmdOK"));
    PlaceTwips(cmdOK, 6300, 5250, 1320, 420);
    cmdCancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(Q("cmdCancel"));
    PlaceTwips(cmdCancel, 7740, 5250, 1320, 420);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one. Enter is
    // meant to move the focus here.
    for (QPushButton* b : {cmdOK, cmdCancel, Command1[0], Command1[1], Command1[2]}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    steel::forms::SetClientTwips(this, 9135, 5850);

    // Tab order, which the Enter handlers follow: the C and Lb group comes
    // after the buttons, Lb before C.
    std::vector<QWidget*> order{cmbNN, chkCHUU};
    // Position outside, box inside, so the focus runs along one row before it drops to the next.
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 5; ++k) order.push_back(txtParam[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)]);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbKWELD, txtGAS1, txtGAS2, txtXA, txtXB, cmbFCH, txtSCARAP,
                                                      cmbKOB, chkISYM})
        order.push_back(w);
    for (QLineEdit* w : txtSpan) order.push_back(w);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdCancel, Command1[0], Command1[1], Command1[2], txtLb,
                                                      txtC, chkKOB, Combo1, Combo2})
        order.push_back(w);
    // setTabOrder links one pair at a time; chaining neighbours in sequence builds the whole
    // order. The pointers must be set by now, which is why this follows BuildWeldRow, BuildFaceRow
    // and BuildBracing.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // Enter moves on; a box selects its whole text on entry.
    for (auto& column : txtParam)
        for (QLineEdit* box : column) box->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{txtGAS1, txtGAS2, txtXA, txtXB, txtC, txtLb, txtSCARAP, cmbNN,
                                                      cmbFCH, cmbKOB, cmbKWELD, chkCHUU, chkKOB, chkISYM})
        w->installEventFilter(this);
    for (QLineEdit* w : txtSpan) w->installEventFilter(this);
    // The line edit inside the editable combo is an object of its own, and a filter on the combo
    // does not see events sent to it.
    cmbFCH->lineEdit()->installEventFilter(this);

    // The handlers also run when code changes a value.
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    for (int p = 0; p < 3; ++p)
        connect(Command1[static_cast<std::size_t>(p)], &QPushButton::clicked, this,
                [this, p] { Guarded(this, [&] { Command1_Click(p); }); });
    // Section type and tick share one handler because the layout depends on both.
    connect(cmbNN, &QComboBox::currentIndexChanged, this, [this] { Guarded(this, [&] { cmbNN_Click(); }); });
    connect(chkCHUU, &QCheckBox::toggled, this, [this] { Guarded(this, [&] { cmbNN_Click(); }); });
    ConnectBracing(this);
}

void DesGIRCondS::Form_Load() {
    setWindowIcon(frmIcon::Icon());
    BufValues = steel::forms::ReadBeamBuffer();
    zentil::CenterForm(*this);
    cmbNN->clear();
    for (const char* item : steel::forms::kBeamSectionItems) cmbNN->addItem(Q(item));
    // A QComboBox selects its first item when that is added to an empty list. Going back to -1
    // keeps this from passing for a choice.
    cmbNN->setCurrentIndex(-1);
    // The unit setting picks both the caption beside the F value and the list of F values, so they
    // agree.
    const bool si = m_design.Model.OutputUnits != 0;
    Label8->setText(Q(steel::FUnitCaption(si)));
    cmbFCH->clear();
    for (const std::string& f : steel::FValueTexts(steel::FValueList::Beam, si)) cmbFCH->addItem(Q(f));
    cmbFCH->setCurrentIndex(-1);
    FillLists();

    // The lists have to be filled first, since ShowRow selects the section type by its position.
    ShowRow(steel::forms::BeamRowFromBuffer(BufValues));

    EnableFaceLengths(m_design.SteelCond.JFace != 0);
    HideMomentLists();
}

void DesGIRCondS::ShowRow(const BeamRow& row) {
    setWindowTitle(Q(row.caption));
    // This raises cmbNN_Click only if the index really changes, and the tick below behaves
    // likewise; the direct call further down covers a row that changes neither.
    cmbNN->setCurrentIndex(row.sectionType);
    cmbFCH->setEditText(Q(row.fValue));
    chkCHUU->setChecked(row.distinguish);
    cmbNN_Click();  // the final section type and check state decide the layout
    // The texts go in after the layout, because laying out a pipe empties boxes 1, 2 and 5 of the
    // left end.
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 5; ++k)
            txtParam[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)]->setText(
                Q(row.params[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)]));
    txtGAS1->setText(Q(row.joint1));
    txtGAS2->setText(Q(row.joint2));
    txtXA->setText(Q(row.face1));
    txtXB->setText(Q(row.face2));
    ShowWeldAndBracing(row);
}

// Hidden boxes are read as well. Hiding a box keeps its text, so centre and right-end sizes reach
// the buffer even while their rows are out of sight.
BeamRow DesGIRCondS::CurrentRow() const {
    BeamRow row;
    static_cast<steel::forms::WeldAndBracing&>(row) = CurrentWeldAndBracing();
    row.caption = S(windowTitle());
    row.fValue = S(cmbFCH->currentText());
    row.distinguish = chkCHUU->isChecked();
    row.sectionType = cmbNN->currentIndex();
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 5; ++k)
            row.params[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] =
                S(txtParam[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)]->text());
    row.joint1 = S(txtGAS1->text());
    row.joint2 = S(txtGAS2->text());
    row.face1 = S(txtXA->text());
    row.face2 = S(txtXB->text());
    return row;
}

void DesGIRCondS::cmbNN_Click() { SetSectionLayout(cmbNN->currentIndex(), chkCHUU->isChecked() ? 1 : 0); }

void DesGIRCondS::SetSectionLayout(int sectionType, int checkState) {
    // Position -1, no selection, leaves the present layout as it is.
    if (sectionType < 0 || sectionType > 8) return;
    const auto& layout = kLayouts[static_cast<std::size_t>(sectionType)];
    const bool pipe = sectionType == 1;
    const bool box = sectionType == 2 || sectionType == 4;
    // Clearing the tick re-enters through the check box's handler; that run
    // completes and this one then leaves the same state.
    if (pipe) chkCHUU->setChecked(false);
    // Pipes and box sections have one size for the whole length, so the tick is locked for them.
    chkCHUU->setEnabled(!pipe && !box);
    for (QLabel* t : lblType) t->setText(Q(layout.prefix));
    for (int k = 0; k < 5; ++k) lblParal[static_cast<std::size_t>(k)]->setText(Q(layout.headings[static_cast<std::size_t>(k)]));
    for (QWidget* w : std::initializer_list<QWidget*>{txtSCARAP, lblSCARAP, lblSCARAPmm}) w->setEnabled(!pipe && !box);
    bool three = false;
    // Three rows need an open or H section and a set tick. Pipes and box sections skip this and
    // stay with one row, whatever checkState says.
    if (!pipe && !box) {
        if (checkState == 1) three = true;
        else if (checkState != 0) return;
    }
    // These boxes are about to be hidden, and their sizes mean nothing for a pipe.
    if (pipe)
        for (int k : {0, 1, 4}) txtParam[static_cast<std::size_t>(k)][0]->clear();
    for (int p = 0; p < 3; ++p) {
        const auto pi = static_cast<std::size_t>(p);
        const bool shown = p == 0 || three;
        lblType[pi]->setVisible(shown);
        Command1[pi]->setVisible(shown);
        for (int k = 0; k < 5; ++k)
            txtParam[static_cast<std::size_t>(k)][pi]->setVisible(shown && layout.boxes[static_cast<std::size_t>(k)]);
        // A sign stands between two boxes, so it needs both neighbours shown: with the flags
        // 1,1,1,1,0 signs 0 to 2 appear and sign 3 does not.
        for (int k = 0; k < 4; ++k)
            lblX[static_cast<std::size_t>(k)][pi]->setVisible(shown && layout.boxes[static_cast<std::size_t>(k)] &&
                                                              layout.boxes[static_cast<std::size_t>(k) + 1]);
    }
    lblPosition[1]->setVisible(three);
    lblPosition[2]->setVisible(three);
    // With one row left, the first position stands for the whole length and is labelled so.
    lblPosition[0]->setText(Q(three ? "左端" : "全断"));
}

void DesGIRCondS::Command1_Click(int index) {
    if (index < 0 || index > 2) return;
    const int type = cmbNN->currentIndex();
    if (type < 0) {
        zentil::WarningMessage(S(windowTitle()), "鋼材断面を選択してください");
        return;
    }
    auto boxesOf = [this](int p) {
        std::array<std::string, 5> boxes;
        for (std::size_t k = 0; k < 5; ++k) boxes[k] = S(txtParam[k][static_cast<std::size_t>(p)]->text());
        return boxes;
    };
    // Writes the pieces into a position's boxes as the section type says.
    auto write = [&](int p, const steel::SectionSlots& pieces) {
        // Starts from the texts now in the boxes, so a box that the section type leaves alone
        // keeps its content.
        std::array<std::string, 5> boxes = boxesOf(p);
        steel::WriteSectionBoxes(type, pieces, boxes, steel::ChannelFifthBox::Kept);
        for (std::size_t k = 0; k < 5; ++k) {
            QLineEdit* box = txtParam[k][static_cast<std::size_t>(p)];
            // setText resets cursor and undo history even for the same text, so an unchanged box
            // is skipped.
            if (box->text() != Q(boxes[k])) box->setText(Q(boxes[k]));
        }
    };
    steel::SectionSlots pieces = steel::SectionSlotsFromAllBoxes(boxesOf(index));
    // Request and answer travel through the same global text: it carries the type and sizes to the
    // picker and must be read again as soon as the picker returns.
    core::SelectedSectionText = steel::SectionRequest(type, pieces);
    if (ShowSectionPicker) ShowSectionPicker();
    else korvel::steel::forms::ShowSectionPicker(this);
    // An empty answer is a cancelled pick; returning here leaves the boxes untouched.
    if (core::SelectedSectionText.empty()) return;
    steel::SplitSectionAnswer(core::SelectedSectionText, pieces);
    write(index, pieces);
    // The pick spreads from the left end, and only while the tick is set. A pick for the centre or
    // the right end stays where it was made.
    if (!chkCHUU->isChecked() || index != 0) return;
    // The left end also fills a centre and a right end that are still empty.
    for (int p : {1, 2})
        if (core::NormalisedItem(S(txtParam[0][static_cast<std::size_t>(p)]->text())) == "0") write(p, pieces);
}

void DesGIRCondS::cmdOK_Click() {
    // Built on a copy, so a refusal or a failed store leaves BufValues as it was and the dialog
    // open for another try.
    const std::vector<std::string> buf = steel::forms::BeamBufferFromRow(CurrentRow(), BufValues);
    // What the design run would refuse is refused here, with its message.
    namespace sf = korvel::steel::forms;
    const int member = sf::LeadingInteger(core::GetSettingIni(sf::kApp, sf::kSection, "ID", ""));
    if (steel::forms::RefusedByRunChecks(m_design, buf, member, S(windowTitle()))) return;
    try {
        steel::forms::StoreBeamBuffer(buf);
    } catch (const KorvelError&) {
        zentil::ErrorMessage(S(windowTitle()),
                             "設定ファイルを保存できませんでした\n" + core::SettingsFolder + core::SettingFileName);
        return;
    }
    // Reached only after a successful store. The Tag is set before done() ends the dialog, so the
    // opener finds the answer when it gets control back.
    BufValues = buf;
    m_opener.SetTag("X");
    // Raised before done(), so that a close event arriving afterwards does not run Cancel over an
    // accepted dialog.
    m_closing = true;
    QDialog::done(QDialog::Accepted);
}

// Ends through QDialog::done because reject() is overridden to do nothing. The Tag stays
// untouched, which tells the opener that nothing was stored.
void DesGIRCondS::cmdCancel_Click() {
    m_closing = true;
    QDialog::done(QDialog::Rejected);
}

// The base handler is not called: it would go through reject(), which does nothing here, and the
// window would stay open.
void DesGIRCondS::closeEvent(QCloseEvent* event) {
    if (!m_closing) Guarded(this, [&] { cmdCancel_Click(); });
    event->accept();
}

// QDialog calls this for Esc. Code that wants to cancel has to use cmdCancel_Click.
void DesGIRCondS::reject() {}

bool DesGIRCondS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true swallows
        // the event, so neither the control nor the dialog acts on it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves the focus on and types nothing.
            Guarded(this, [&] { FocusNextControl(*this); });
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Selecting is put off until the event loop runs again, since the mouse press that brings
        // the focus would clear a selection made now. With the box as context, the call is dropped
        // if the box is destroyed first.
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

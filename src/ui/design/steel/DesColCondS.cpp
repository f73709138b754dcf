// The column design-condition dialog.
#include "ui/design/steel/DesColCondS.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "core/paths.h"
#include "core/settings.h"
#include "core/selected_section.h"
#include "ui/design/steel/form_support.h"
#include "ui/design/steel/frmKozaiSentaku.h"
#include "design/steel/section_pick.h"
#include "design/steel/steel_grades.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/focus.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

using namespace korvel;
using korvel::platform::FlexGrid;
using korvel::steel::forms::IsNumberText;
using korvel::steel::forms::LeadingInteger;
using korvel::steel::forms::NewBox;
using korvel::steel::forms::NewCheck;
using korvel::steel::forms::NewLabel;
using korvel::steel::forms::NewList;
using korvel::steel::forms::PlaceTwips;
using korvel::steel::forms::TwipsToPixels;

namespace {

// The member arrives through this section of the settings file: ID holds its index, BUFNUM the
// number of texts and BUF0 onwards the texts themselves. cmdOK_Click writes the changed texts back
// under the same keys.
constexpr const char* kApp = "KORVELVer2";
constexpr const char* kSection = "DES_S";
// Upper limit for BUFNUM: a larger count is cut to 40, so BUF39 is the last text read.
constexpr int kMaxBufNum = 40;
constexpr int kGridWidth = 8535;  // twips
// Heights that hold the heading row, the data rows and a horizontal scroll
// bar at this toolkit's row height.
constexpr int kGridNHeight = 1000;
// Taller than the axial grid because it holds two data rows, one for each member end.
constexpr int kGridMYHeight = 1350;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& text) { return text.toStdString(); }
// Whether the design's analysed model states its results in SI units.
bool SiUnits(const steel::SteelDesign& design) { return design.Model.OutputUnits != 0; }
std::string Trim(const std::string& text) { return zentil::TrimBlanks(text); }

// A step of the load or of OK that fails is passed over; the next one runs.
template <class Step>
void Skippable(Step&& step) {
    // The exception is swallowed without a message, and whatever the step changed before it failed
    // stays changed. Steps that must succeed together therefore belong in one call.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The leading number of a cell, 0 for none (or for one too large, which only
// a switched-off grid can hold).
double CellNumber(const std::string& text) {
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        return 0;
    }
}

// Members are numbered from 1, so index 0 is refused like one past the end. Callers must test for
// null: the dialog still opens and stores its texts when the index fits no member.
steel::SteelMemberRec* Member(steel::SteelDesign& design, int index) {
    if (index < 1 || index > steel::SteelMemberCount(design.SteelMembers)) return nullptr;
    return &design.SteelMembers[static_cast<std::size_t>(index)];
}

// How the first row of dimension boxes looks for one section shape. Entry k of headings and boxes
// belongs to Param(k, 0), and separators[k] is the "x" between boxes k and k + 1.
struct SectionLayout {
    const char* prefix;
    std::array<const char*, 5> headings;
    std::array<bool, 5> boxes;
    std::array<bool, 4> separators;
};

// Same order as SectionItems and SectionCodes, since the index of cmbNN picks the entry. A pipe
// shows the third and fourth boxes with the "x" between them, so D and t sit where other shapes
// have their third and fourth dimensions.
const std::array<SectionLayout, 9> kLayouts{{
    {"H-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    {"PIPE-", {"", "", "D(mm)", "t(mm)", ""}, {0, 0, 1, 1, 0}, {0, 0, 1, 0}},
    {"BOX-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    {"YH-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    {"YBOX-", {"H(mm)", "B(mm)", "tw(mm)", "tf(mm)", "r(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    {"MIZO-", {"H(mm)", "B(mm)", "t1(mm)", "t2(mm)", "r1(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    {"YMIZO-", {"H(mm)", "B(mm)", "t1(mm)", "t2(mm)", "r1(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    {"YAMA-", {"H(mm)", "B(mm)", "t(mm)", "r1(mm)", "r2(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
    {"YYAMA-", {"H(mm)", "B(mm)", "t(mm)", "r1(mm)", "r2(mm)"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}},
}};

}  // namespace

// The list position ties this array to SectionCodes and kLayouts, so an entry may only be moved or
// added in all three together. cmdOK_Click also counts on the pipe being at position 1.
const std::array<const char*, 9> DesColCondS::SectionItems{
    "Ｈ形鋼　(強軸)", "○形鋼管　　　", "□形鋼管(強軸)", "Ｈ形鋼　(弱軸)", "□形鋼管(弱軸)",
    "溝形鋼　(強軸)", "溝形鋼　(弱軸)", "山形鋼　(強軸)", "山形鋼　(弱軸)"};
// These codes are what BUF5 stores. They are not the prefixes shown beside the boxes: position 3
// is stored as "HY" but shown as "YH-".
const std::array<const char*, 9> DesColCondS::SectionCodes{"H",     "PIPE",  "BOX",  "HY",   "YBOX",
                                                           "MIZO",  "YMIZO", "YAMA", "YYAMA"};

// The handlers are connected in BuildControls, before Form_Load fills in the values. Loading
// therefore runs them too: choosing the section lays out its boxes, and moving through a grid
// fills its edit box.
DesColCondS::DesColCondS(forms::OpenerTag& opener, steel::SteelDesign& design, QWidget* parent)
    : QDialog(parent), m_opener(opener), m_design(design) {
    BuildControls();
    Form_Load();
}

// Box k (0 to 4, from left to right) of row i (0 for 全断面, 1 for 柱脚). The indices are not checked.
QLineEdit* DesColCondS::Param(int k, int i) const {
    const std::array<const std::array<QLineEdit*, 2>*, 5> columns{&txtParam1, &txtParam2, &txtParam3, &txtParam4,
                                                                  &txtParam5};
    return (*columns[static_cast<std::size_t>(k)])[static_cast<std::size_t>(i)];
}

// The "x" between boxes k and k + 1 of row i, with k from 0 to 3.
QLabel* DesColCondS::Separator(int k, int i) const {
    const std::array<const std::array<QLabel*, 2>*, 4> columns{&lblX1, &lblX2, &lblX3, &lblX4};
    return (*columns[static_cast<std::size_t>(k)])[static_cast<std::size_t>(i)];
}

// Creates the controls from top to bottom, then sets the tab order, the event filters and the
// connections. BuildWeldRow, BuildFaceRow and BuildBracing have to run before these last steps,
// which use the controls they create.
void DesColCondS::BuildControls() {
    setObjectName(Q("DesColCondS"));
    setWindowTitle(Q("柱の個材断算ﾊﾟﾗﾒｰﾀの変更"));
    setFont(korvel::steel::forms::DialogFont());

    // Section.
    Frame1 = new QGroupBox(Q("断面"), this);
    PlaceTwips(Frame1, 60, 40, 9015, 1640);
    cmbNN = NewList(Frame1, "cmbNN", false);
    PlaceTwips(cmbNN, 120, 300, 2400, 315);
    Command1 = new QPushButton(Q("断面テーブル参照"), Frame1);
    Command1->setObjectName(Q("Command1"));
    PlaceTwips(Command1, 2700, 280, 1900, 360);
    std::array<QLabel**, 5> headings{&lblParal1, &lblParal2, &lblParal3, &lblParal4, &lblParal5};
    // The caption given here is a placeholder; cmbNN_Click replaces it with the headings of the
    // chosen section.
    for (int k = 0; k < 5; ++k) {
        *headings[static_cast<std::size_t>(k)] = NewLabel("左端", Frame1);
        PlaceTwips(*headings[static_cast<std::size_t>(k)], 1800 + k * 1400, 760, 1100, 250);
    }
    std::array<std::array<QLineEdit*, 2>*, 5> boxes{&txtParam1, &txtParam2, &txtParam3, &txtParam4, &txtParam5};
    std::array<std::array<QLabel*, 2>*, 4> separators{&lblX1, &lblX2, &lblX3, &lblX4};
    for (int i = 0; i < 2; ++i) {
        const int top = 1020 + i * 340;
        lblPosition[static_cast<std::size_t>(i)] = NewLabel(i == 0 ? "全断面" : "柱脚", Frame1);
        PlaceTwips(lblPosition[static_cast<std::size_t>(i)], 120, top + 30, 820, 250);
        lblType[static_cast<std::size_t>(i)] = NewLabel("H - ", Frame1);
        PlaceTwips(lblType[static_cast<std::size_t>(i)], 960, top + 30, 820, 250);
        for (int k = 0; k < 5; ++k) {
            QLineEdit*& box = (*boxes[static_cast<std::size_t>(k)])[static_cast<std::size_t>(i)];
            // The name counts the column from 1 and the row from 0: txtParam3_1 is the third box
            // of the second row.
            box = NewBox(Frame1, QStringLiteral("txtParam%1_%2").arg(k + 1).arg(i), "35");
            PlaceTwips(box, 1800 + k * 1400, top, 1000, 300);
        }
        for (int k = 0; k < 4; ++k) {
            QLabel*& x = (*separators[static_cast<std::size_t>(k)])[static_cast<std::size_t>(i)];
            x = NewLabel("x", Frame1);
            x->setAlignment(Qt::AlignCenter);
            PlaceTwips(x, 2840 + k * 1400, top + 30, 320, 250);
        }
    }
    // The second row stays hidden, but its boxes are still in use: Form_Load puts BUF11 to BUF15
    // into them and cmdOK_Click writes them back, so those texts survive an edit.
    lblPosition[1]->hide();
    lblType[1]->hide();
    for (int k = 0; k < 5; ++k) Param(k, 1)->hide();
    for (int k = 0; k < 4; ++k) Separator(k, 1)->hide();

    // The field rows.
    BuildWeldRow(this, 1760);

    Label4 = NewLabel("構面内座屈長さ", this);
    PlaceTwips(Label4, 180, 2170, 1500, 250);
    txtXL = NewBox(this, Q("txtXL"), "1.25");
    PlaceTwips(txtXL, 1710, 2140, 800, 300);
    Label2 = NewLabel("m", this);
    PlaceTwips(Label2, 2560, 2170, 300, 250);
    Label1 = NewLabel("構面外座屈長さ", this);
    PlaceTwips(Label1, 3180, 2170, 1500, 250);
    txtYL = NewBox(this, Q("txtYL"), "1.25");
    PlaceTwips(txtYL, 4710, 2140, 800, 300);
    Label6 = NewLabel("m", this);
    PlaceTwips(Label6, 5560, 2170, 300, 250);
    Label5 = NewLabel("Ｆ値", this);
    PlaceTwips(Label5, 6180, 2170, 1000, 250);
    cmbFCH = NewList(this, "cmbFCH", true);
    // The F text and unit set here are for non-SI output; Form_Load replaces both once it has
    // asked the model for its units.
    cmbFCH->setEditText(Q(steel::DefaultFText(false)));
    PlaceTwips(cmbFCH, 7000, 2130, 1100, 315);
    Label8 = NewLabel(steel::FUnitCaption(false).c_str(), this);
    Label8->setObjectName(Q("Label8"));
    PlaceTwips(Label8, 8150, 2170, 900, 250);

    BuildFaceRow(this, 2520, "ﾌｪｰｽ長 左", "ﾌｪｰｽ長 右");

    // The two load-case grids.
    fraN = new QGroupBox(Q("軸力修正値"), this);
    PlaceTwips(fraN, 60, 2920, 9015, 1700);
    chkN = NewCheck("軸力を修正する", fraN, "chkN");
    chkN->setChecked(true);
    PlaceTwips(chkN, 240, 260, 2200, 300);
    Label3 = NewLabel("修正しない荷重ケースは空白にすること", fraN);
    PlaceTwips(Label3, 2600, 290, 4200, 250);
    Label7 = NewLabel("圧縮が負符号", fraN);
    PlaceTwips(Label7, 7000, 290, 1800, 250);
    grdN = new FlexGrid(fraN);
    grdN->setObjectName(Q("grdN"));
    PlaceTwips(grdN, 240, 600, kGridWidth, kGridNHeight);
    // The edit box is a child of the frame and not of the grid. PlaceBox relies on this when it
    // adds the grid's position in the frame to that of the cell.
    txtN = new QLineEdit(fraN);
    txtN->setObjectName(Q("txtN"));

    fraMY = new QGroupBox(Q("直交方向曲げモーメント"), this);
    PlaceTwips(fraMY, 60, 4680, 9015, 2010);
    chkMY = NewCheck("2軸曲げを考慮する", fraMY, "chkMY");
    chkMY->setChecked(true);
    PlaceTwips(chkMY, 240, 260, 2400, 300);
    grdMY = new FlexGrid(fraMY);
    grdMY->setObjectName(Q("grdMY"));
    PlaceTwips(grdMY, 240, 580, kGridWidth, kGridMYHeight);
    txtMY = new QLineEdit(fraMY);
    txtMY->setObjectName(Q("txtMY"));
    for (FlexGrid* grid : {grdN, grdMY}) grid->setScrollBars(FlexGrid::ScrollBarsVertical);

    // Bracing.
    BuildBracing(this, 6750);

    cmdOK = new QPushButton(Q("OK"), this);
    cmdOK->setObjectName(Q("cmdOK"));
    PlaceTwips(cmdOK, 6300, 8480, 1320, 420);
    cmdCancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(Q("cmdCancel"));
    PlaceTwips(cmdCancel, 7740, 8480, 1320, 420);
    // No button may be the default one, because Enter moves the focus or the grid cell in this
    // dialog and must not press OK.
    for (QPushButton* b : {cmdOK, cmdCancel, Command1}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    korvel::steel::forms::SetClientTwips(this, 9135, 9100);

    // Tab order, which the Enter handlers follow.
    std::vector<QWidget*> order{cmbNN};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 5; ++k) order.push_back(Param(k, i));
    for (QWidget* w : std::initializer_list<QWidget*>{txtXL, txtYL, txtXA, txtXB, cmbFCH, chkN, txtN, chkMY, txtMY,
                                                      cmbKOB, chkISYM})
        order.push_back(w);
    for (QLineEdit* w : txtSpan) order.push_back(w);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdCancel, grdN, grdMY, chkKOB, txtC, txtLb, Command1,
                                                      cmbKWELD, txtSCARAP, Combo1, Combo2})
        order.push_back(w);
    // Links each control to the one before it in the list, so a control is inserted into the order
    // by adding it to the list alone.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // Enter moves on; a box selects its whole text on entry.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 5; ++k) Param(k, i)->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{txtXL, txtYL, txtXA, txtXB, txtC, txtLb, txtSCARAP, cmbNN,
                                                      cmbFCH, cmbKOB, cmbKWELD, txtN, txtMY})
        w->installEventFilter(this);
    for (QLineEdit* w : txtSpan) w->installEventFilter(this);
    // In an editable combo the inner line edit gets the typing and the focus, so the filter on the
    // combo itself would miss its Enter key and its entry.
    cmbFCH->lineEdit()->installEventFilter(this);

    // The handlers also run when code changes a value.
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Command1_Click(); }); });
    connect(cmbNN, &QComboBox::currentIndexChanged, this, [this] { Guarded(this, [&] { cmbNN_Click(); }); });
    ConnectBracing(this);
    connect(chkN, &QCheckBox::toggled, this, [this] { Guarded(this, [&] { chkN_Click(); }); });
    connect(chkMY, &QCheckBox::toggled, this, [this] { Guarded(this, [&] { chkMY_Click(); }); });
    // Moving the current cell, by mouse, key or code, makes EnterCell load that cell's text into
    // the edit box and put the box over it.
    connect(grdN, &FlexGrid::RowColChange, this, [this] { Guarded(this, [&] { EnterCell(grdN, txtN); }); });
    connect(grdMY, &FlexGrid::RowColChange, this, [this] { Guarded(this, [&] { EnterCell(grdMY, txtMY); }); });
    // Focus reaching a grid goes on to its box.
    connect(grdN, &FlexGrid::GotFocus, this, [this] { if (txtN->isEnabled() && txtN->isVisible()) txtN->setFocus(); });
    connect(grdMY, &FlexGrid::GotFocus, this,
            [this] { if (txtMY->isEnabled() && txtMY->isVisible()) txtMY->setFocus(); });
    // The edit box is no part of the grid and does not scroll with it, so it has to be moved after
    // its cell.
    connect(grdN, &FlexGrid::Scroll, this, [this] { Guarded(this, [&] { PlaceBox(grdN, txtN); }); });
    connect(grdMY, &FlexGrid::Scroll, this, [this] { Guarded(this, [&] { PlaceBox(grdMY, txtMY); }); });
    // Every change of a box reaches its grid's current cell at once.
    connect(txtN, &QLineEdit::textChanged, this, [this](const QString& text) {
        Guarded(this, [&] {
            // Row 0 and column 0 hold the headings, which typing must not overwrite.
            if (grdN->Row() >= 1 && grdN->Col() >= 1) grdN->setTextMatrix(grdN->Row(), grdN->Col(), text);
        });
    });
    connect(txtMY, &QLineEdit::textChanged, this, [this](const QString& text) {
        Guarded(this, [&] {
            if (grdMY->Row() >= 1 && grdMY->Col() >= 1) grdMY->setTextMatrix(grdMY->Row(), grdMY->Col(), text);
        });
    });
}

// A text past the handed-over count reads as empty, so a short hand-over leaves the matching boxes
// blank.
std::string DesColCondS::Buf(int k) const {
    return k >= 0 && k < static_cast<int>(BufValues.size()) ? BufValues[static_cast<std::size_t>(k)] : std::string();
}

// Gives a grid one column for each load case beside the label column. dataRows also tells which
// grid it is: 1 means the axial forces, 2 the moments at ends i and j. A negative load-case count
// is taken as 0, which leaves the labels alone.
void DesColCondS::LayoutGrid(FlexGrid* grid, int dataRows) {
    const int nLoad = std::max<int>(m_design.SteelCond.NLoad, 0);
    const double dpi = grid->logicalDpiX();
    const Qt::Alignment leftBottom = Qt::AlignLeft | Qt::AlignBottom;
    grid->setCols(nLoad + 1);
    grid->setRows(dataRows + 1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setRow(0);
    grid->setCol(0);
    grid->setColWidth(0, TwipsToPixels(1800, dpi));
    int sum = grid->ColWidth(0);
    for (int r = 0; r <= dataRows; ++r) grid->gridModel()->setCellAlignment(r, 0, leftBottom);
    for (int lc = 1; lc <= nLoad; ++lc) {
        grid->setCol(lc);
        grid->setColWidth(lc, TwipsToPixels(1000, dpi));
        grid->setTextMatrix(0, lc, Q("荷重ｹｰｽ ") + Q(numtext::FormatMask(lc, "00")));
        for (int r = 0; r <= dataRows; ++r) grid->gridModel()->setCellAlignment(r, lc, leftBottom);
        sum += grid->ColWidth(lc);
    }
    // The label column takes 1800 twips and a load case 1000, against a grid width of 8535. Six
    // cases need 7800 and fit; seven need 8800 and bring in the horizontal bar.
    grid->setScrollBars(grid->width() < sum ? FlexGrid::ScrollBarsBoth : FlexGrid::ScrollBarsVertical);
    const char* unit = SiUnits(m_design) ? "kN" : "t";
    if (dataRows == 1) {
        grid->setRow(1);
        grid->setCol(0);
        grid->setTextMatrix(1, 0, Q("修正軸力(") + Q(unit) + Q(")"));
    } else {
        const QString moment = Q(SiUnits(m_design) ? "(kN･m)" : "(t･m)");
        grid->setRow(1);
        grid->setCol(0);
        grid->setTextMatrix(1, 0, Q("ｉ 端直交ﾓｰﾒﾝﾄ") + moment);
        grid->setRow(2);
        grid->setTextMatrix(2, 0, Q("ｊ 端直交ﾓｰﾒﾝﾄ") + moment);
    }
}

// Reads the handed-over texts first, then fills the lists and lays out the grids, and after that
// puts the values in, since a value needs its list or cell to exist. The steps run one by one
// through Skippable, so one bad value does not keep the rest from showing.
void DesColCondS::Form_Load() {
    setWindowIcon(frmIcon::Icon());
    MemberIndex = static_cast<std::int16_t>(LeadingInteger(core::GetSettingIni(kApp, kSection, "ID", "")));
    const int n = std::clamp(LeadingInteger(core::GetSettingIni(kApp, kSection, "BUFNUM", "")), 0, kMaxBufNum);
    BufValues.assign(static_cast<std::size_t>(n), std::string());
    for (int k = 0; k < n; ++k)
        BufValues[static_cast<std::size_t>(k)] =
            core::GetSettingIni(kApp, kSection, "BUF" + zentil::NoSpc(numtext::PlainForm(static_cast<double>(k))), "");

    Skippable([&] { zentil::CenterForm(*this); });
    Skippable([&] { setWindowTitle(Q("柱の個材断算ﾊﾟﾗﾒｰﾀの変更(要素番号 ") + Q(Trim(Buf(0))) + Q(")")); });
    Skippable([&] {
        cmbNN->clear();
        for (const char* item : SectionItems) cmbNN->addItem(Q(item));
        // Filling the list has selected its first item. Going back to -1 makes the later choice a
        // real change even for position 0, so that cmbNN_Click runs and lays out the boxes.
        cmbNN->setCurrentIndex(-1);
        FillLists();
    });
    Skippable([&] {
        cmbFCH->clear();
        Label8->setText(Q(steel::FUnitCaption(SiUnits(m_design))));
        for (const std::string& f : steel::FValueTexts(steel::FValueList::Column, SiUnits(m_design)))
            cmbFCH->addItem(Q(f));
        cmbFCH->setCurrentIndex(-1);
    });
    Skippable([&] { LayoutGrid(grdN, 1); });
    Skippable([&] { LayoutGrid(grdMY, 2); });
    Skippable([&] {
        // BUF5 may hold a code in either case or the number of the list entry: "box" and "3" both
        // give position 2. A text that matches neither leaves position 0, the strong-axis H
        // section.
        std::string t = Trim(Buf(5));
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        int position = 0;
        for (int i = 0; i < 9; ++i)
            if (t == SectionCodes[static_cast<std::size_t>(i)] || t == numtext::ShortForm(i + 1)) position = i;
        cmbNN->setCurrentIndex(position);
    });
    Skippable([&] { cmbFCH->setEditText(Q(Trim(Buf(3)))); });
    Skippable([&] {
        // Row 0 takes BUF6 to BUF10 and row 1 takes BUF11 to BUF15; for example i = 1 and k = 2
        // give 6 + 5 + 2 = 13.
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 5; ++k) Param(k, i)->setText(Q(Trim(Buf(6 + 5 * i + k))));
    });
    Skippable([&] {
        txtXA->setText(Q(Trim(Buf(25))));
        txtXB->setText(Q(Trim(Buf(26))));
        txtXL->setText(Q(Trim(Buf(27))));
        txtYL->setText(Q(Trim(Buf(28))));
    });
    Skippable([&] { ShowWeldAndBracing(steel::forms::WeldAndBracingFromBuffer(BufValues)); });
    // Face lengths count only when the design conditions use face stresses, which is the chkJFACE
    // option of the condition dialog.
    Skippable([&] { EnableFaceLengths(m_design.SteelCond.JFace != 0); });
    steel::SteelMemberRec* member = Member(m_design, MemberIndex);
    Skippable([&] {
        if (!member) return;
        // The blank mark stands for a load case without a value and shows as an empty cell.
        // cmdOK_Click turns an empty axial cell back into the mark.
        auto text = [](double v) { return v == steel::BlankCaseValue ? QString() : Q(numtext::ShortForm(v)); };
        for (int lc = 1; lc <= m_design.SteelCond.NLoad; ++lc) {
            const auto i = static_cast<std::size_t>(lc);
            // Nested so that a load case whose values cannot be read stays empty while the
            // following ones are still filled.
            Skippable([&] {
                const double axial = steel::Item(member->AxialCorr, i);
                grdN->setRow(1);
                grdN->setCol(lc);
                grdN->setTextMatrix(1, lc, text(axial));
            });
            Skippable([&] {
                // Columns 7 and 9 of the force table hold the cross moments at ends i and j, the
                // same columns cmdOK_Click writes.
                const double mi = member->Forces.At(i, 7);
                grdMY->setRow(1);
                grdMY->setCol(lc);
                grdMY->setTextMatrix(1, lc, text(mi));
                const double mj = member->Forces.At(i, 9);
                grdMY->setRow(2);
                grdMY->setCol(lc);
                grdMY->setTextMatrix(2, lc, text(mj));
            });
        }
    });
    Skippable([&] {
        if (m_design.SteelCond.NLoad < 1) {
            // No load case, no cell to edit.
            txtN->hide();
            txtMY->hide();
            return;
        }
        // The explicit EnterCell calls below do not depend on this being a change of cell. With a
        // single load case, column 1 is already current after the fill, and the edit box still has
        // the text from before the value was put in.
        grdN->setCol(1);
        grdMY->setCol(1);
        // Each grid's box takes the text of its current cell.
        EnterCell(grdN, txtN);
        EnterCell(grdMY, txtMY);
    });
    Skippable([&] {
        if (!member) return;
        // Both boxes were ticked when they were built, so a set flag changes nothing here and a
        // cleared one runs SwitchGrid, which closes the grid. The grids must be laid out before
        // this.
        chkN->setChecked(member->IsN == 1);
        chkMY->setChecked(member->IsMy == 1);
    });
    HideMomentLists();
}

// Exchanges the section with the picker through the shared core::SelectedSectionText: the request
// goes in, and the same variable is read once the picker returns. An empty text then means that
// nothing was picked, and the boxes stay as they are.
void DesColCondS::Command1_Click() {
    const int position = cmbNN->currentIndex();
    if (position < 0) {
        zentil::WarningMessage(S(windowTitle()), "鋼材断面を選択してください");
        return;
    }
    std::array<std::string, 4> old;
    // The request is made from the first four dimensions; the fifth box takes part again when the
    // answer is written out.
    for (int k = 0; k < 4; ++k) old[static_cast<std::size_t>(k)] = S(Param(k, 0)->text());
    steel::SectionSlots pieces = steel::SectionSlotsFromBoxes(old);
    core::SelectedSectionText = steel::SectionRequest(position, pieces);
    // A picker set from outside takes the place of the built-in one. It must have put its answer
    // into the shared text by the time it returns, because that text is read right after the call.
    if (OpenSectionPicker)
        OpenSectionPicker(this);
    else
        steel::forms::ShowSectionPicker(this);
    if (core::SelectedSectionText.empty()) return;

    steel::SplitSectionAnswer(core::SelectedSectionText, pieces);
    std::array<std::string, 5> boxes;
    // The present texts serve as starting values, which WriteSectionBoxes then works on according
    // to the section chosen.
    for (int k = 0; k < 5; ++k) boxes[static_cast<std::size_t>(k)] = S(Param(k, 0)->text());
    steel::WriteSectionBoxes(position, pieces, boxes);
    for (int k = 0; k < 5; ++k) {
        const QString text = Q(boxes[static_cast<std::size_t>(k)]);
        // Setting the same text again would reset the cursor and the undo history of the box, so
        // unchanged boxes are left alone.
        if (Param(k, 0)->text() != text) Param(k, 0)->setText(text);
    }
}

// Shows the prefix, headings, boxes and separators of the chosen section. Without a choice it just
// clears the prefixes and leaves the boxes as they stand.
void DesColCondS::cmbNN_Click() {
    const int index = cmbNN->currentIndex();
    if (index < 0 || index > 8) {
        lblType[0]->setText(QString());
        lblType[1]->setText(QString());
        return;
    }
    const SectionLayout& layout = kLayouts[static_cast<std::size_t>(index)];
    lblType[0]->setText(Q(layout.prefix));
    lblType[1]->setText(Q(layout.prefix));
    const std::array<QLabel*, 5> headings{lblParal1, lblParal2, lblParal3, lblParal4, lblParal5};
    for (int k = 0; k < 5; ++k) headings[static_cast<std::size_t>(k)]->setText(Q(layout.headings[static_cast<std::size_t>(k)]));
    lblType[0]->show();
    // A hidden box keeps its text, so going from H to pipe and back shows the earlier dimensions
    // again. cmdOK_Click empties the unused texts for a pipe.
    for (int k = 0; k < 5; ++k) Param(k, 0)->setVisible(layout.boxes[static_cast<std::size_t>(k)]);
    for (int k = 0; k < 4; ++k) Separator(k, 0)->setVisible(layout.separators[static_cast<std::size_t>(k)]);
    lblType[1]->hide();
    for (int k = 0; k < 5; ++k) Param(k, 1)->hide();
    for (int k = 0; k < 4; ++k) Separator(k, 1)->hide();
}

// Opens or closes a load-case grid with its check box. Closing hides the edit box but keeps the
// cell texts, so ticking the box again brings the values back. Opening goes to the first load case
// of the first row and takes the focus there.
void DesColCondS::SwitchGrid(QCheckBox* check, FlexGrid* grid, QLineEdit* box) {
    if (!check->isChecked()) {
        box->setEnabled(false);
        box->hide();
        grid->setEnabled(false);
        return;
    }
    box->setEnabled(true);
    grid->setEnabled(true);
    if (grid->Cols() < 2) return;  // no load case, no cell to edit
    box->show();
    grid->setCol(1);
    grid->setRow(1);
    // Called directly because cell (1, 1) may already have been the current one, in which case the
    // box would not be filled and placed by a change of cell.
    EnterCell(grid, box);
    box->setFocus();
}

void DesColCondS::chkN_Click() { SwitchGrid(chkN, grdN, txtN); }
void DesColCondS::chkMY_Click() { SwitchGrid(chkMY, grdMY, txtMY); }

// Makes the edit box stand for the current cell: remembers the text for Esc, loads and selects it,
// scrolls the cell into view and places the box. Heading cells are passed over.
void DesColCondS::EnterCell(FlexGrid* grid, QLineEdit* box) {
    const int row = grid->Row();
    const int col = grid->Col();
    if (row < 1 || col < 1) return;
    (grid == grdN ? NSavedCellText : MYSavedCellText) = grid->TextMatrix(row, col);
    // RowCopy moves through the cells and sets the box text itself. Loading the cell's own text
    // here would get in its way.
    if (grid == grdN ? NIsRowCopying : MYIsRowCopying) return;
    // This fires textChanged, which writes the text back into the cell it was just read from, so
    // the cell does not change.
    box->setText(grid->TextMatrix(row, col));
    box->selectAll();
    // The fixed label column scrolls with the cells: the first load case
    // brings the grid back to its left edge.
    if (col == 1) grid->horizontalScrollBar()->setValue(0);
    else if (!grid->ColIsVisible(col)) grid->scrollTo(grid->gridModel()->index(row, col));
    if (!grid->RowIsVisible(row)) grid->scrollTo(grid->gridModel()->index(row, col));
    // Placed last, since the scrolling above may have moved the cell.
    PlaceBox(grid, box);
}

// Lays the edit box exactly over the current cell. ColPos and RowPos count from the grid's corner,
// so the grid's own position in the frame is added; a cell at 120 in a grid at 16 puts the box at
// 136.
void DesColCondS::PlaceBox(FlexGrid* grid, QLineEdit* box) {
    const int row = grid->Row();
    const int col = grid->Col();
    if (row < 1 || col < 1) return;
    const QRect g = grid->geometry();
    box->setGeometry(g.left() + grid->ColPos(col), g.top() + grid->RowPos(row), grid->ColWidth(col),
                     grid->RowHeight(row));
    box->raise();
}

// Handles a key pressed in a grid's edit box, for the axial grid or the moment grid with its own
// set of flags. True means the key is used up; false lets the line edit handle it as well. While
// inCell is set, after F2, Left, Right, Home and End work inside the text, otherwise they move
// between cells.
bool DesColCondS::GridKey(bool axial, int key, bool keypad) {
    FlexGrid* grid = axial ? grdN : grdMY;
    QLineEdit* box = axial ? txtN : txtMY;
    bool& edited = axial ? NIsEditedTextbox : MYIsEditedTextbox;
    bool& inCell = axial ? NIsInCellEdit : MYIsInCellEdit;
    bool& copying = axial ? NIsRowCopying : MYIsRowCopying;
    const QString& saved = axial ? NSavedCellText : MYSavedCellText;
    const int lastCol = grid->Cols() - 1;
    const int lastRow = grid->Rows() - 1;
    // With no load case there is no cell to move to, and the key goes to the box.
    if (lastCol < 1 || lastRow < 1) return false;
    bool used = false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        edited = false;
        copying = false;
        // Enter goes right, and from the last load case to the first of the next row. With three
        // cases (1, 3) leads to (2, 1); in the last row it stays in that row and goes back to
        // column 1.
        if (grid->Col() < lastCol) {
            grid->setCol(grid->Col() + 1);
        } else {
            grid->setCol(1);
            if (grid->Row() < lastRow) grid->setRow(grid->Row() + 1);
        }
        inCell = false;
        used = true;
        break;
    case Qt::Key_Left:
        // Inside a text the arrow is left to the line edit, which moves its cursor.
        if (inCell) break;
        if (grid->Col() > 1) grid->setCol(grid->Col() - 1);
        used = true;
        break;
    case Qt::Key_Right:
        if (inCell) break;
        if (grid->Col() < lastCol) grid->setCol(grid->Col() + 1);
        used = true;
        break;
    // Up and Down change the row even during in-cell editing and end it, as a one-line text has no
    // use for them.
    case Qt::Key_Up:
        if (grid->Row() > 1) grid->setRow(grid->Row() - 1);
        inCell = false;
        used = true;
        break;
    case Qt::Key_Down:
        if (grid->Row() < lastRow) grid->setRow(grid->Row() + 1);
        inCell = false;
        used = true;
        break;
    case Qt::Key_Home:
        if (inCell) box->setCursorPosition(0);
        else grid->setCol(1);
        used = true;
        break;
    case Qt::Key_End:
        if (inCell) box->setCursorPosition(static_cast<int>(box->text().size()));
        else grid->setCol(lastCol);
        used = true;
        break;
    // Starts editing inside the text: the cursor goes to the end, which also drops the selection,
    // so that typing adds to the text and does not replace it.
    case Qt::Key_F2:
        inCell = true;
        box->setCursorPosition(static_cast<int>(box->text().size()));
        break;
    // Puts back the text the cell had when it was entered; textChanged carries it into the grid as
    // well. The key is passed on afterwards, but the dialog stays open because reject() does
    // nothing.
    case Qt::Key_Escape: {
        inCell = false;
        edited = false;
        const QString text = saved;
        box->setText(text);
        box->selectAll();
        break;
    }
    case Qt::Key_Asterisk:
        // The asterisk of the main keyboard is ordinary typing; the one on the keypad is the
        // command to copy a row.
        if (!keypad) {
            edited = true;
            return false;
        }
        // A copy needs a data row above, so it starts at row 2. The axial grid has a single data
        // row and does not get here.
        if (grid->Row() >= 2) used = RowCopy(grid, box, edited, copying);
        break;
    case Qt::Key_Slash:
        if (!keypad) {
            edited = true;
            return false;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        edited = true;
        return false;
    }
    // Draws the selection back to the current cell after the move, so that no block of cells stays
    // marked.
    grid->setColSel(grid->Col());
    grid->setRowSel(grid->Row());
    return used;
}

// Takes the row above into the current row and goes on to the start of the next one. It returns
// true in either case, so the asterisk that called it is not typed into the box.
bool DesColCondS::RowCopy(FlexGrid* grid, QLineEdit* box, bool& edited, bool& copying) {
    const int row = grid->Row();
    const int lastCol = grid->Cols() - 1;
    for (int c = 1; c <= lastCol; ++c) {
        if (grid->TextMatrix(row, c).isEmpty()) continue;
        // Asked once for the whole row: the first filled cell brings up the question, and OK
        // leaves the loop. An empty row is filled without asking.
        if (ui::MsgBox("ﾃﾞｰﾀを上書きしてもよろしいですか？", ui::Buttons::OkCancel, "KORVEL for Windows",
                       ui::Icon::Question) != ui::Answer::Ok) {
            // nothing copied: the box stays over the cell the key was pressed on
            copying = false;
            return true;
        }
        break;
    }
    // From here until the flag is cleared, EnterCell remembers the cell text but leaves the edit
    // box alone.
    copying = true;
    for (int c = 1; c <= lastCol; ++c) {
        grid->setCol(c);
        box->setText(grid->TextMatrix(row - 1, c));
        edited = true;
    }
    copying = false;
    if (row < grid->Rows() - 1) grid->setRow(row + 1);
    // With one load case the column is already 1 and setting it would be no change, so the box is
    // filled and placed directly.
    if (grid->Col() == 1) {
        EnterCell(grid, box);
    } else {
        grid->setCol(1);
    }
    return true;
}

void DesColCondS::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grids lay out their rows when first shown: put the boxes back
    // over their cells.
    Guarded(this, [&] {
        PlaceBox(grdN, txtN);
        PlaceBox(grdMY, txtMY);
    });
}

// Works in stages, so that a refusal changes nothing: check the grids, build the new texts in a
// copy, apply the checks of the design run, read the cell values, save the settings, and only then
// update the member record and answer the opener. Each refusal returns with the dialog still open.
void DesColCondS::cmdOK_Click() {
    const std::string caption = S(windowTitle());
    const int nLoad = m_design.SteelCond.NLoad;

    // A switched-on grid takes numbers only (an empty cell is a case without
    // a value).
    struct GridCheck {
        QCheckBox* check;
        FlexGrid* grid;
        QLineEdit* box;
        int rows;
        const char* message;
    };
    for (const GridCheck& g : {GridCheck{chkN, grdN, txtN, 1, "修正軸力の入力が正しくありません！！！"},
                               GridCheck{chkMY, grdMY, txtMY, 2, "直交方向曲げモーメントの入力が正しくありません！！！"}}) {
        // A switched-off grid is not checked, although its cells are stored further down.
        // CellNumber is used there because it gives 0 for a number too large and does not raise.
        if (!g.check->isChecked()) continue;
        for (int r = 1; r <= g.rows; ++r) {
            for (int lc = 1; lc <= nLoad && lc < g.grid->Cols(); ++lc) {
                const std::string text = Trim(S(g.grid->TextMatrix(r, lc)));
                if (text.empty() || IsNumberText(text)) continue;
                zentil::WarningMessage(caption, g.message);
                // Goes to the refused cell and loads it into the edit box, so the user can correct
                // it at once.
                g.grid->setRow(r);
                g.grid->setCol(lc);
                EnterCell(g.grid, g.box);
                g.box->setFocus();
                return;
            }
        }
    }

    std::vector<std::string> buf = BufValues;
    auto set = [&buf](int k, const std::string& text) {
        // Texts past the handed-over count are dropped, so the buffer keeps the length it came
        // with.
        if (k >= 0 && k < static_cast<int>(buf.size())) buf[static_cast<std::size_t>(k)] = text;
    };
    const int position = cmbNN->currentIndex();
    // The section is written back as its code even if it came as a number: "3" returns as "BOX".
    if (position >= 0 && position <= 8) set(5, SectionCodes[static_cast<std::size_t>(position)]);
    set(3, Trim(S(cmbFCH->currentText())));
    set(4, "なし");
    for (int k = 0; k < 5; ++k) set(6 + k, Trim(S(Param(k, 0)->text())));
    // A pipe uses the third and fourth boxes, which are BUF8 and BUF9. The other three are hidden
    // but may hold dimensions of an earlier shape, so their texts are emptied.
    if (position == 1) {
        set(6, "");
        set(7, "");
        set(10, "");
    }
    for (int k = 0; k < 5; ++k) set(11 + k, Trim(S(Param(k, 1)->text())));
    set(25, Trim(S(txtXA->text())));
    set(26, Trim(S(txtXB->text())));
    set(27, Trim(S(txtXL->text())));
    set(28, Trim(S(txtYL->text())));
    // A weld text the list does not hold is not kept.
    steel::forms::WriteWeldAndBracing(CurrentWeldAndBracing(), steel::forms::UnlistedWeld::Emptied, buf);
    // BUF38 and BUF39 (the moment shape and curvature) pass through as they came.
    // What the design run would refuse is refused here, with its message.
    if (steel::forms::RefusedByRunChecks(m_design, buf, MemberIndex, caption)) return;

    // The record values, read before anything is stored.
    std::vector<double> axial(static_cast<std::size_t>(std::max(nLoad, 0)) + 1, 0.0);
    // Sized like axial, one more than the number of load cases, so that the case number serves as
    // the index and entry 0 stays unused.
    std::vector<double> momentI(axial.size(), 0.0);
    std::vector<double> momentJ(axial.size(), 0.0);
    for (int lc = 1; lc <= nLoad; ++lc) {
        const auto i = static_cast<std::size_t>(lc);
        const std::string a = Trim(S(grdN->TextMatrix(1, lc)));
        // An empty axial cell means no correction for this case and is stored as the blank mark,
        // which differs from a typed 0. An empty moment cell below simply counts as 0.
        axial[i] = a.empty() ? steel::BlankCaseValue : CellNumber(a);
        momentI[i] = CellNumber(S(grdMY->TextMatrix(1, lc)));
        momentJ[i] = CellNumber(S(grdMY->TextMatrix(2, lc)));
    }

    try {
        for (std::size_t k = 0; k < buf.size(); ++k)
            core::SaveSettingIni(kApp, kSection, "BUF" + zentil::NoSpc(numtext::PlainForm(static_cast<double>(k))), buf[k]);
    } catch (const KorvelError&) {
        zentil::ErrorMessage(caption, "設定ファイルを保存できませんでした\n" + core::SettingsFolder +
                                          core::SettingFileName);
        return;
    }
    // Taken over once all keys are written; after a failed save the dialog still holds the texts
    // it was opened with.
    BufValues = buf;

    // When the index fits no member, the answer consists of the saved texts alone.
    if (steel::SteelMemberRec* member = Member(m_design, MemberIndex)) {
        for (int lc = 1; lc <= nLoad; ++lc) {
            const auto i = static_cast<std::size_t>(lc);
            if (i < member->AxialCorr.size()) member->AxialCorr[i] = axial[i];
            // Column 9 is the highest one written, so the table needs at least ten columns; rows
            // are checked for each load case.
            if (i < member->Forces.Rows() && member->Forces.Cols() > 9) {
                member->Forces.At(i, 7) = momentI[i];
                member->Forces.At(i, 9) = momentJ[i];
            }
        }
        member->IsN = chkN->isChecked() ? 1 : 0;
        member->IsMy = chkMY->isChecked() ? 1 : 0;
    }
    // "X" tells the opener that the texts were accepted. Cancelling leaves the tag as it was,
    // which is how the two endings differ.
    m_opener.SetTag("X");
    m_closing = true;
    QDialog::done(QDialog::Accepted);
}

// Ends through done() and not through reject(), which this class has emptied.
void DesColCondS::cmdCancel_Click() {
    m_closing = true;
    QDialog::done(QDialog::Rejected);
}

// The close box counts as a cancel unless a button is already closing the dialog. The base class
// is not called, because its handling goes through reject(), which does nothing here.
void DesColCondS::closeEvent(QCloseEvent* event) {
    if (!m_closing) Guarded(this, [&] { cmdCancel_Click(); });
    event->accept();
}

// QDialog turns Esc into reject(). Left empty, it keeps the dialog open, since Esc in a grid box
// takes back the typing in a cell.
void DesColCondS::reject() {}

// Sends the keys of the two grid boxes to GridKey, turns Enter in the other filtered controls into
// a move of the focus, and selects a box's text on entry.
bool DesColCondS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The grid boxes keep Enter for the grid; everywhere else it
            // moves the focus on and types nothing.
            if (watched == txtN || watched == txtMY) {
                // The keypad flag is not among the modifiers tested, so the keypad's Enter works
                // like the main one. With Shift, Ctrl or Alt the key is used up without any
                // effect.
                if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
                    Guarded(this, [&] { GridKey(watched == txtN, key->key(), key->modifiers() & Qt::KeypadModifier); });
                return true;
            }
            Guarded(this, [&] { FocusNextControl(*this); });
            return true;
        }
        // Keys with Shift, Ctrl or Alt go straight to the line edit, so that copying, pasting and
        // selecting by keyboard work inside a cell.
        if ((watched == txtN || watched == txtMY) &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            bool used = false;
            Guarded(this, [&] { used = GridKey(watched == txtN, key->key(), key->modifiers() & Qt::KeypadModifier); });
            return used;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // Delayed until the click that gave the focus has placed its cursor, which would undo
            // the selection. The grid boxes are left out because EnterCell selects their text
            // itself.
            if (box != txtN && box != txtMY) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// frmDanmenInput: loading from the section tables, the type and species
// choices, the text boxes, the picker grids, OK and Cancel.
#include "ui/input/frmDanmenInput.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/model.h"
#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/selected_section.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "platform/zentil.h"
#include "ui/input/input_form_font.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The lines of a table below the settings folder; none when it is missing or
// cannot be read (its picker then lists nothing).
std::vector<std::string> TableLines(const char* relative)
{
    const std::filesystem::path file = std::filesystem::path(core::SettingsFolder) / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    try {
        // a line that cannot be decoded holds nothing here: its row is not listed
        return core::ReadTableFile(file).Lines;
    } catch (const std::exception&) {
        return {};
    }
}

Qt::Alignment AlignmentOf(int code)
{
    switch (code) {
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 4: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignRight | Qt::AlignVCenter;
    }
}

const char* const TypeEntries[13] = {
    "直接入力",           "ＢｘＤ入力",         "Ｈ形鋼（強軸）入力", "□形鋼（強軸）入力", "○形鋼　　　　入力",
    "Ｈ形鋼（弱軸）入力", "□形鋼（弱軸）入力", "木材　（強軸）入力", "木材　（弱軸）入力", "溝形鋼（強軸）入力",
    "溝形鋼（弱軸）入力", "山形鋼（強軸）入力", "山形鋼（弱軸）入力",
};

}  // namespace

frmDanmenInput::frmDanmenInput(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDanmenInput");
    setWindowTitle("断面性能データ入力");
    setFont(ui::InputFormFont());
    setModal(true);
    const ui::Twips tw(*this);
    auto rect = [&tw](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(tw.X(x), tw.Y(y), tw.X(width), tw.Y(height));
    };
    auto label = [&](QWidget* parentWidget, const char* text, int x, int y, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), parentWidget);
        rect(l, x, y, width, 270);
        return l;
    };
    auto box = [&](QWidget* parentWidget, int x, int y) {
        auto* b = new QLineEdit(parentWidget);
        rect(b, x, y, 1300, 300);
        b->installEventFilter(this);
        return b;
    };
    resize(tw.X(12150), tw.Y(5900));

    Label1.assign(7, nullptr);
    Label1[0] = label(this, "断面番号", 240, 255, 1200);
    Text1[0] = box(this, 1440, 240);
    Label1[1] = label(this, "断面定義タイプ", 3000, 255, 1600);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    rect(Combo1, 4600, 225, 3340, 330);

    // Grid1 element 0 holds the place that the other grids and the two
    // input frames share.
    Grid1.assign(6, nullptr);
    Grid1[0] = new FlexGrid(this);
    rect(Grid1[0], 240, 720, 7700, 4900);

    Frame2 = new QGroupBox("直接入力", this);
    Frame2->setObjectName("Frame2");
    label(Frame2, "断面積", 240, 480, 2700);
    Text2[0] = box(Frame2, 3000, 450);
    label(Frame2, "(cm2)", 4400, 480, 900);
    label(Frame2, "断面2次ﾓｰﾒﾝﾄ", 240, 960, 2700);
    Text2[1] = box(Frame2, 3000, 930);
    label(Frame2, "(cm4)", 4400, 960, 900);
    label(Frame2, "せん断変形用断面積", 240, 1440, 2700);
    Text2[2] = box(Frame2, 3000, 1410);
    label(Frame2, "(cm2)", 4400, 1440, 900);

    Frame3 = new QGroupBox("ＢｘＤ入力", this);
    Frame3->setObjectName("Frame3");
    label(Frame3, "幅(Ｂ)", 240, 480, 2700);
    Text3[0] = box(Frame3, 3000, 450);
    label(Frame3, "(cm)", 4400, 480, 900);
    label(Frame3, "高さ(Ｄ)", 240, 960, 2700);
    Text3[1] = box(Frame3, 3000, 930);
    label(Frame3, "(cm)", 4400, 960, 900);
    label(Frame3, "形状係数 κ", 240, 1440, 2700);
    Text3[2] = box(Frame3, 3000, 1410);
    label(Frame3, "せん断変形用断面積", 240, 1920, 2700);
    Text3[3] = box(Frame3, 3000, 1890);
    label(Frame3, "(cm2)", 4400, 1920, 900);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    rect(Frame1, 8150, 660, 3800, 1860);
    Label1[2] = label(Frame1, "剛性増大率φ", 120, 375, 1560);
    Text1[1] = box(Frame1, 1680, 360);
    Label1[3] = label(Frame1, "ヤング係数Ｅ", 120, 855, 1560);
    Text1[2] = box(Frame1, 1680, 840);
    Label1[5] = label(Frame1, "", 2700, 855, 800);
    Label1[4] = label(Frame1, "せん断弾性係数Ｇ", 120, 1335, 1560);
    Text1[3] = box(Frame1, 1680, 1320);
    Label1[6] = label(Frame1, "", 2700, 1335, 800);
    for (QLineEdit* b : {Text1[1], Text1[2], Text1[3]}) b->resize(tw.X(980), b->height());

    Label2 = new QLabel("樹種を選択して、ヤング係数を入力出来ます", this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    rect(Label2, 8150, 2700, 3800, 540);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName("Combo2");
    rect(Combo2, 8150, 3300, 3800, 330);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setAutoDefault(false);
    rect(cmdOK, 8150, 5100, 1650, 420);
    cmdCancel = new QPushButton("ｷｬﾝｾﾙ", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    rect(cmdCancel, 10300, 5100, 1650, 420);

    for (std::size_t i = 0; i < Text1.size(); ++i) Text1[i]->setObjectName(QString("Text1_%1").arg(i));
    for (std::size_t i = 0; i < Text2.size(); ++i) Text2[i]->setObjectName(QString("Text2_%1").arg(i));
    for (std::size_t i = 0; i < Text3.size(); ++i) Text3[i]->setObjectName(QString("Text3_%1").arg(i));

    connect(cmdOK, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { korvel::Guarded(this, [this] { cmdCancel_Click(); }); });

    Form_Load();

    // Enter in a box follows this order; hidden controls are passed over.
    std::vector<QWidget*> order{Text1[0], Combo1};
    for (FlexGrid* g : Grid1) order.push_back(g);
    for (QLineEdit* b : Text2) order.push_back(b);
    for (QLineEdit* b : Text3) order.push_back(b);
    order.push_back(Combo2);
    order.insert(order.end(), {Text1[1], Text1[2], Text1[3], cmdOK, cmdCancel});
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// --- Loading ---------------------------------------------------------------------------

void frmDanmenInput::FillGrid(FlexGrid& grid, const ui::PickerTable& table)
{
    const int cols = static_cast<int>(table.headings.size());
    grid.setRows(2);
    grid.setCols(cols);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setRows(static_cast<int>(table.rows.size()) + 1);
    const QFontMetrics metrics(font());
    for (int c = 0; c < cols; ++c) {
        const auto i = static_cast<std::size_t>(c);
        grid.setTextMatrix(0, c, Q(table.headings[i]));
        grid.setColWidth(c, metrics.horizontalAdvance(Q(table.widthTemplates[i])));
        grid.gridModel()->setColAlignment(c, AlignmentOf(table.alignments[i]));
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (int c = 0; c < cols && c < static_cast<int>(table.rows[r].size()); ++c)
            grid.setTextMatrix(static_cast<int>(r) + 1, c, Q(table.rows[r][static_cast<std::size_t>(c)]));
    }
    grid.setRow(table.selected);
    grid.setCol(0);
    grid.setColSel(cols - 1);
}

void frmDanmenInput::Form_Load()
{
    Loading = -1;

    // The incoming row, its TYPE (0 for anything outside 0..12) and its key.
    SectionFields = ui::IncomingSectionFields(core::SelectedSectionText);
    const int type = ui::IncomingSectionType(SectionFields);
    if (type == 7 || type == 8) m_incomingTimber = SectionFields;
    const std::string key = ui::IncomingRowKey(SectionFields, type);

    for (const char* entry : TypeEntries) Combo1->addItem(QString::fromUtf8(entry));

    for (const ui::SteelPicker& picker : ui::SteelPickers) {
        if (picker.element != 0) {
            Grid1[static_cast<std::size_t>(picker.element)] = new FlexGrid(this);
            Grid1[static_cast<std::size_t>(picker.element)]->setGeometry(Grid1[0]->geometry());
        }
        FillGrid(*Grid1[static_cast<std::size_t>(picker.element)],
                 ui::ReadSteelPicker(picker, TableLines(picker.file), key));
    }
    Grid1[4] = new FlexGrid(this);
    Grid1[4]->setGeometry(Grid1[0]->geometry());
    FillGrid(*Grid1[4], ui::ReadTimberPicker(TableLines(ui::TimberPickerFile), SectionFields[10], key));
    for (std::size_t i = 0; i < Grid1.size(); ++i) {
        FlexGrid* grid = Grid1[i];
        grid->setObjectName(QString("Grid1_%1").arg(i));
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        connect(grid, &FlexGrid::RowColChange, this,
                [this, grid] { korvel::Guarded(this, [&] { SelectWholeRow(*grid); }); });
        connect(grid, &FlexGrid::GotFocus, this, [this, grid] { korvel::Guarded(this, [&] { KeepRowInView(*grid); }); });
    }

    const ui::SpeciesList species = ui::ReadSpeciesList(TableLines(ui::SpeciesFile), SectionFields[11]);
    for (std::size_t i = 0; i < species.names.size(); ++i)
        Combo2->addItem(Q(species.names[i]), QVariant(static_cast<int>(species.itemData[i])));
    connect(Combo2, &QComboBox::currentIndexChanged, this,
            [this] { korvel::Guarded(this, [this] { Combo2_Click(); }); });
    if (Combo2->currentIndex() == species.selected) Combo2_Click();
    else Combo2->setCurrentIndex(species.selected);

    const char* unit = core::CurrentModel.InputUnits == 0 ? "(t/cm2)" : "(N/mm2)";
    Label1[5]->setText(unit);
    Label1[6]->setText(unit);

    const ui::DialogBoxTexts boxes = ui::StartBoxTexts(SectionFields, type);
    Text1[0]->setText(Q(boxes.text1[0]));

    connect(Combo1, &QComboBox::currentIndexChanged, this,
            [this] { korvel::Guarded(this, [this] { Combo1_Click(); }); });
    if (Combo1->currentIndex() == type) Combo1_Click();
    else Combo1->setCurrentIndex(type);

    for (std::size_t i = 1; i < 4; ++i) Text1[i]->setText(Q(boxes.text1[i]));
    for (std::size_t i = 0; i < 3; ++i) Text2[i]->setText(Q(boxes.text2[i]));
    for (std::size_t i = 0; i < 4; ++i) Text3[i]->setText(Q(boxes.text3[i]));

    Loading = 0;
}

void frmDanmenInput::showEvent(QShowEvent* event)
{
    korvel::Guarded(this, [&] {
        QDialog::showEvent(event);
        if (m_activated) return;
        m_activated = true;
        // The first activation, once the dialog is laid out.
        QTimer::singleShot(0, this, [this] { korvel::Guarded(this, [this] { Form_Activate(); }); });
    });
}

void frmDanmenInput::Form_Activate()
{
    if (FlexGrid* grid = ShownGrid()) KeepRowInView(*grid);
}

// --- Type and species -------------------------------------------------------------------

FlexGrid* frmDanmenInput::ShownGrid() const
{
    const int element = ui::PickerElementOfType(Combo1->currentIndex());
    return element < 0 ? nullptr : Grid1[static_cast<std::size_t>(element)];
}

void frmDanmenInput::Combo1_Click()
{
    const int type = Combo1->currentIndex();
    if (type == 0 || type == 1) {
        QGroupBox* frame = type == 0 ? Frame2 : Frame3;
        QGroupBox* other = type == 0 ? Frame3 : Frame2;
        frame->setGeometry(Grid1[0]->geometry());
        frame->show();
        other->hide();
        for (FlexGrid* grid : Grid1) grid->hide();
        if (Loading == 0) (type == 0 ? Text2[0] : Text3[0])->setFocus();
    } else {
        Frame2->hide();
        Frame3->hide();
        FlexGrid* shown = ShownGrid();
        for (FlexGrid* grid : Grid1) {
            if (grid != shown) grid->hide();
        }
        shown->show();
        shown->raise();
        if (Loading == 0) shown->setFocus();
    }
    const bool timber = type == 7 || type == 8;
    Label2->setVisible(timber);
    Combo2->setVisible(timber);
}

void frmDanmenInput::Combo2_Click()
{
    const int entry = Combo2->currentIndex();
    if (entry <= 0) return;
    const std::int32_t e = Combo2->itemData(entry).toInt();
    Text1[2]->setText(Q(ui::RightAligned10(
        ui::SpeciesEText(e, core::CurrentModel.InputUnits, core::CurrentModel.UnitFactor))));
}

// --- Text boxes and grids ----------------------------------------------------------------

void frmDanmenInput::Text_GotFocus(QLineEdit* box)
{
    const std::string trimmed = korvel::zentil::TrimBlanks(S(box->text()));
    box->setText(Q(trimmed));
    box->selectAll();
    if (std::find(Text1.begin(), Text1.end(), box) != Text1.end()) TextOnFocus = trimmed;
}

void frmDanmenInput::Text_LostFocus(QLineEdit* box)
{
    box->setText(Q(ui::RightAligned10(S(box->text()))));
    // A modulus typed by hand is no longer the chosen species' one.
    if (box == Text1[2] && korvel::zentil::TrimBlanks(S(box->text())) != TextOnFocus) Combo2->setCurrentIndex(0);
}

void frmDanmenInput::SelectWholeRow(FlexGrid& grid)
{
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
}

void frmDanmenInput::KeepRowInView(FlexGrid& grid)
{
    const int row = grid.Row();
    if (grid.RowIsVisible(row)) return;
    grid.setTopRow(1);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
    // Raised one row at a time, at most once per row of the grid.
    for (int step = 0; step < grid.Rows() && !grid.RowIsVisible(row); ++step) {
        if (!grid.setTopRow(grid.TopRow() + 1)) break;
    }
}

bool frmDanmenInput::eventFilter(QObject* watched, QEvent* event)
{
    bool eaten = false;
    korvel::Guarded(this, [&] {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            switch (event->type()) {
            case QEvent::FocusIn: Text_GotFocus(box); break;
            case QEvent::FocusOut: Text_LostFocus(box); break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                // Enter moves on in the tab order, whatever the shift state.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    focusNextChild();
                    eaten = true;
                }
                break;
            }
            default: break;
            }
            return;
        }
        for (FlexGrid* grid : Grid1) {
            if (grid == nullptr) continue;
            if (watched == grid && event->type() == QEvent::FocusOut) KeepRowInView(*grid);
            if (watched == grid->viewport() && event->type() == QEvent::MouseButtonRelease) SelectWholeRow(*grid);
        }
    });
    return eaten || QDialog::eventFilter(watched, event);
}

// --- OK and Cancel -----------------------------------------------------------------------

void frmDanmenInput::cmdOK_Click()
{
    ui::DialogEntries entries;
    entries.type = Combo1->currentIndex();
    for (std::size_t i = 0; i < 4; ++i) entries.boxes.text1[i] = S(Text1[i]->text());
    for (std::size_t i = 0; i < 3; ++i) entries.boxes.text2[i] = S(Text2[i]->text());
    for (std::size_t i = 0; i < 4; ++i) entries.boxes.text3[i] = S(Text3[i]->text());
    if (const FlexGrid* grid = ShownGrid(); grid != nullptr && grid->Row() >= 1) {
        entries.pickedName = S(grid->TextMatrix(grid->Row(), 1));
        if (grid == Grid1[4]) entries.sizeText = S(grid->TextMatrix(grid->Row(), 2));
    }
    if (Combo2->currentIndex() > 0) entries.species = S(Combo2->currentText());
    entries.incomingTimber = m_incomingTimber;
    SectionFields = ui::OkSectionFields(entries);
    core::SelectedSectionText = ui::SectionFieldsText(SectionFields);
    accept();
}

void frmDanmenInput::cmdCancel_Click()
{
    core::SelectedSectionText.clear();
    reject();
}

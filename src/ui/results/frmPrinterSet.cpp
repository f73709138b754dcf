// The printer settings dialogs.
#include "ui/results/frmPrinterSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/interfaces.h"
#include "core/printer.h"
#include "platform/numtext.h"
#include "platform/qt/focus.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/zentil.h"
#include "ui/main/QtPrinterList.h"

namespace korvel::ui {

// Runs the printer settings dialog, in a plain form and in a longer one for text listings, over
// settings shared with the rest of the program. The constructor builds and connects the controls,
// and Form_Load fills them from the settings at the first showing. Choosing a printer refills the
// paper list and rechecks the colour modes. Several handlers write their setting at once; OK_Click
// gathers them all again and passes them on through LoadSavePrinterInf. StartPageEntryText gives
// the start page its form, a right-aligned entry eight characters wide.
std::string StartPageEntryText(const std::string& text)
{
    std::string entry = text;
    double value = 0.0;
    // Text that Val refuses with an exception is treated as 0, so it ends as page 1 like any other
    // unusable entry.
    try {
        value = numtext::Val(text);
    } catch (const std::exception&) {
        value = 0.0;
    }
    // Written as a negated comparison so that a NaN also fails it. Zero, negative numbers and
    // values that do not round into 32 bits become "1"; otherwise the text is kept as typed.
    if (!(value > 0.0) || !numtext::TryRoundInt32(value)) entry = "1";
    const std::string padded = std::string(8, ' ') + entry;
    // Eight blanks go in front and the last eight characters are kept: "12" makes ten characters,
    // and the cut leaves six blanks and "12".
    return padded.substr(padded.size() - 8);
}

}  // namespace korvel::ui

namespace {

using korvel::core::PaperName;
using korvel::core::PrintColorMode;
using korvel::core::PrinterName;
using korvel::core::PrintReduction;

// The page pictures: a sheet upright or lying, and a sheet with text at full
// or half size.
QPixmap PagePicture(bool landscape, bool half)
{
    QPixmap picture(56, 56);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = landscape ? QRectF(4, 12, 48, 34) : QRectF(11, 4, 34, 48);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(Qt::darkGray, 1.0));
    // Half size shrinks the block of text lines, not the sheet. Lying at full size, the lines are
    // 40 wide and run from y = 17 in steps of 5 while below 42, which gives five; at half size
    // they are 20 wide, in steps of 3 while below 29, which gives four.
    const double scale = half ? 0.5 : 1.0;
    const double left = sheet.left() + 4;
    const double width = (sheet.width() - 8) * scale;
    const double height = (sheet.height() - 8) * scale;
    for (double y = sheet.top() + 5; y < sheet.top() + 4 + height; y += 4 * scale + 1) {
        p.drawLine(QPointF(left, y), QPointF(left + width, y));
    }
    return picture;
}

// Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusiveness is lifted
// from each button while it is cleared and then put back, so that a later click again selects just
// one.
void Unselect(QRadioButton* a, QRadioButton* b)
{
    for (QRadioButton* r : {a, b}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

// Only 2 survives; anything else, such as 0 or 7, becomes 1. The result can therefore index a pair
// of options after subtracting 1.
int Normalised(int value) { return value == 2 ? 2 : 1; }

}  // namespace

// No stored setting is read or changed here; that waits for Form_Load. A caller can thus still
// replace ColorModeProbe between construction and the first showing.
frmPrinterSet::frmPrinterSet(bool textListing, QWidget* parent) : QDialog(parent), m_textListing(textListing)
{
    setObjectName(textListing ? QStringLiteral("frmPrinterSet2") : QStringLiteral("frmPrinterSet"));
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setWindowIcon(frmIcon::Icon());

    auto* printerBox = new QGroupBox(QStringLiteral("プリンタ"), this);
    Combo1 = new QComboBox(printerBox);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(240);
    auto* printerColumn = new QVBoxLayout(printerBox);
    auto* printerRow = new QHBoxLayout;
    printerColumn->addLayout(printerRow);
    printerRow->addWidget(new QLabel(QStringLiteral("プリンタ名"), printerBox));
    printerRow->addWidget(Combo1, 1);
    // Without a printer the print commands write a PDF file: said here.
    auto* pdfNote = new QLabel(QStringLiteral("プリンタがありません。印刷はPDFファイルに出力されます。"), printerBox);
    // Form_Load finds the note by this object name, so the two strings must stay the same.
    pdfNote->setObjectName(QStringLiteral("NoPrinterNote"));
    pdfNote->hide();
    printerColumn->addWidget(pdfNote);

    auto* paperBox = new QGroupBox(QStringLiteral("用紙"), this);
    Combo2 = new QComboBox(paperBox);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    auto* paperRow = new QHBoxLayout(paperBox);
    paperRow->addWidget(new QLabel(QStringLiteral("サイズ"), paperBox));
    paperRow->addWidget(Combo2, 1);

    // The first option is checked before any toggled signal is connected, so these defaults do not
    // reach the settings.
    const auto optionPair = [this](QGroupBox* box, QRadioButton* (&pair)[2], const char* a, const char* b) {
        pair[0] = new QRadioButton(QString::fromUtf8(a), box);
        pair[1] = new QRadioButton(QString::fromUtf8(b), box);
        pair[0]->setChecked(true);
    };
    auto* orientationBox = new QGroupBox(QStringLiteral("印刷の向き"), this);
    optionPair(orientationBox, Option1, "縦", "横");
    Picture1 = new QLabel(orientationBox);
    Picture1->setPixmap(PagePicture(false, false));
    auto* orientationRow = new QHBoxLayout(orientationBox);
    auto* orientationOptions = new QVBoxLayout;
    orientationOptions->addWidget(Option1[0]);
    orientationOptions->addWidget(Option1[1]);
    orientationRow->addLayout(orientationOptions);
    orientationRow->addWidget(Picture1);

    auto* colourBox = new QGroupBox(QStringLiteral("印刷のカラーモード"), this);
    optionPair(colourBox, Option2, "白黒", "カラー");
    auto* colourRow = new QVBoxLayout(colourBox);
    colourRow->addWidget(Option2[0]);
    colourRow->addWidget(Option2[1]);

    auto* duplexBox = new QGroupBox(QStringLiteral("両面印刷"), this);
    optionPair(duplexBox, Option4, "片面", "両面");
    auto* duplexRow = new QVBoxLayout(duplexBox);
    duplexRow->addWidget(Option4[0]);
    duplexRow->addWidget(Option4[1]);

    auto* grid = new QGridLayout;
    grid->addWidget(printerBox, 0, 0, 1, 2);
    grid->addWidget(paperBox, 1, 0, 1, 2);
    grid->addWidget(orientationBox, 2, 0);
    grid->addWidget(colourBox, 2, 1);
    grid->addWidget(duplexBox, 3, 1);

    // The controls in this block exist only in the text listing form. Code that touches them must
    // first test m_textListing, or Text1 for null as eventFilter does.
    if (m_textListing) {
        Frame5 = new QGroupBox(QStringLiteral("縮小印刷"), this);
        Frame5->setObjectName(QStringLiteral("Frame5"));
        optionPair(Frame5, Option3, "100%", "50%");
        Picture2 = new QLabel(Frame5);
        Picture2->setPixmap(PagePicture(true, false));
        auto* reductionRow = new QHBoxLayout(Frame5);
        auto* reductionOptions = new QVBoxLayout;
        reductionOptions->addWidget(Option3[0]);
        reductionOptions->addWidget(Option3[1]);
        reductionRow->addLayout(reductionOptions);
        reductionRow->addWidget(Picture2);
        grid->addWidget(Frame5, 3, 0);

        auto* pageBox = new QGroupBox(QStringLiteral("ページ印刷"), this);
        Check1 = new QCheckBox(QStringLiteral("印刷する"), pageBox);
        Text1 = new QLineEdit(pageBox);
        Text1->setObjectName(QStringLiteral("Text1"));
        Text1->setMaximumWidth(100);
        Text1->installEventFilter(this);
        auto* pageRow = new QHBoxLayout(pageBox);
        pageRow->addWidget(Check1);
        pageRow->addSpacing(16);
        pageRow->addWidget(new QLabel(QStringLiteral("開始頁番号"), pageBox));
        pageRow->addWidget(Text1);
        pageRow->addStretch();
        grid->addWidget(pageBox, 4, 0, 1, 2);
    }

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    CANCEL = new QPushButton(QStringLiteral("キャンセル"), this);
    CANCEL->setObjectName(QStringLiteral("CANCEL"));
    OK->setAutoDefault(false);
    CANCEL->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(CANCEL);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    ColorModeProbe = [](const std::string& printer, int mode) { return QtPrinterList::AcceptsColorMode(printer, mode); };

    connect(Combo1, &QComboBox::currentIndexChanged, this,
            [this] { korvel::Guarded(this, [&] { Combo1_Click(); }); });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the box has no current item, and there is then no paper code to
        // take.
        if (index >= 0) PaperName = Combo2->itemData(index).toInt();
    });
    for (int i = 0; i < 2; ++i) {
        connect(Option2[i], &QRadioButton::toggled, this, [i](bool on) {
            // Changing the choice toggles two buttons, one off and one on; only the one going on
            // may store its mode, here i + 1.
            if (on) PrintColorMode = i + 1;
        });
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) korvel::Guarded(this, [&] { Option1_Click(i); });
        });
        if (m_textListing) {
            connect(Option3[i], &QRadioButton::toggled, this, [this, i](bool on) {
                if (on) korvel::Guarded(this, [&] { Option3_Click(i); });
            });
        }
    }
    connect(OK, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { OK_Click(); }); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { reject(); });
}

// Fills the dialog once, however often it is shown. While m_tag is "Init", Combo1_Click leaves
// PrinterName alone, so the stored printer is not overwritten by the filling.
void frmPrinterSet::Form_Load()
{
    if (m_loaded) return;
    m_loaded = true;
    m_tag = "Init";
    // Values an edited settings file may hold outside their ranges.
    PrintColorMode = Normalised(PrintColorMode);

    // Orientation.
    if (korvel::core::PrintOrientation == 1) {
        Option1[0]->setChecked(true);
        // Called directly because the constructor has already checked this option: checking it
        // again changes nothing and sends no toggled signal.
        Option1_Click(0);
    } else {
        Option1[1]->setChecked(true);  // runs Option1_Click(1)
    }
    if (m_textListing) Frame5->setEnabled(korvel::core::PrintOrientation != 1);

    // Printers: the default one first, then every other installed one.
    const korvel::core::PrinterList& printers = korvel::core::ThePrinterList();
    const auto current = printers.CurrentPrinter();
    const std::string defaultName = current ? current->DeviceName : std::string();
    {
        // Adding items and moving the index would each run Combo1_Click on a half-filled list. The
        // blocker ends with this block, and one call below does the work for the final choice.
        const QSignalBlocker block(Combo1);
        Combo1->clear();
        Combo1->addItem(QString::fromStdString(defaultName));
        for (const std::string& name : printers.InstalledPrinters()) {
            // The default printer already stands at index 0, so it is passed over here and not
            // listed twice.
            if (name != defaultName) Combo1->addItem(QString::fromStdString(name));
        }
        Combo1->setCurrentIndex(0);
        const int stored = Combo1->findText(QString::fromStdString(PrinterName), Qt::MatchExactly);
        // A stored printer that is no longer listed gives -1, and the default at index 0 stays
        // selected.
        if (stored >= 0) Combo1->setCurrentIndex(stored);
    }
    std::vector<std::string> installed = printers.InstalledPrinters();
    // Empty names are dropped first, so that a list holding nothing else still brings up the note.
    installed.erase(std::remove(installed.begin(), installed.end(), std::string{}), installed.end());
    if (auto* note = findChild<QLabel*>(QStringLiteral("NoPrinterNote"))) note->setVisible(installed.empty());
    Combo1_Click();

    (korvel::core::PrintDuplex == 1 ? Option4[0] : Option4[1])->setChecked(true);
    if (m_textListing) {
        Check1->setChecked(korvel::core::PrintPageNumbers == 1);
        Text1->setText(QString::fromStdString(
            korvel::ui::StartPageEntryText(korvel::numtext::ShortForm(korvel::core::PrintStartPage))));
    }
    // Cleared only after the lists are filled: from here on a change of printer is the user's and
    // is stored.
    m_tag.clear();
    adjustSize();
    korvel::zentil::CenterForm(*this);
}

// Serves both the loading and the user's choice. Papers and colour modes are refreshed either way,
// since the colour modes offered depend on the printer now shown.
void frmPrinterSet::Combo1_Click()
{
    if (m_tag != "Init") PrinterName = Combo1->currentText().toStdString();
    FillPaperList();
    RefreshColorModes();
}

void frmPrinterSet::FillPaperList()
{
    // Read before the list is rebuilt, so that the paper in use can be found again in the new one.
    const int remembered = PaperName;
    const QSignalBlocker block(Combo2);
    Combo2->clear();
    const std::pair<const char*, int> papers[] = {{"A4", 9}, {"A3", 8}, {"B4", 12}, {"A1", 256}};
    for (const auto& [name, code] : papers) Combo2->addItem(QString::fromUtf8(name), code);
    const int match = Combo2->findData(remembered);
    // A stored 8 selects A3. A code not in the list, say 5, gives -1 from findData and falls back
    // to the first row, A4, so PaperName becomes 9.
    Combo2->setCurrentIndex(match >= 0 ? match : 0);
    // With its signals blocked, Combo2 does not run the handler that stores the paper, so it is
    // stored here.
    PaperName = Combo2->currentData().toInt();
}

// Returns 0 when the printer takes the mode and 1 when it does not. With no probe set, every mode
// counts as accepted.
int frmPrinterSet::TryColorMode(int mode)
{
    const std::string printer = Combo1->currentText().toStdString();
    return !ColorModeProbe || ColorModeProbe(printer, mode) ? 0 : 1;
}

void frmPrinterSet::RefreshColorModes()
{
    const int remembered = Normalised(PrintColorMode);
    for (int mode = 1; mode <= 2; ++mode) Option2[mode - 1]->setEnabled(TryColorMode(mode) == 0);
    QRadioButton* option = Option2[remembered - 1];
    option->setChecked(true);
    // A mode the printer refuses must not stay selected, yet it is not forgotten. With mode 2
    // stored and a printer taking only mode 1, both options end cleared and PrintColorMode stays
    // 2, so the choice comes back with a printer that takes it.
    if (!option->isEnabled()) Unselect(Option2[0], Option2[1]);
    PrintColorMode = remembered;
}

// Index 0 is upright and 1 lying. Reduction is offered only for lying pages; going upright
// disables its frame but leaves PrintReduction as it was.
void frmPrinterSet::Option1_Click(int index)
{
    Picture1->setPixmap(PagePicture(index == 1, false));
    if (!m_textListing) return;
    if (index == 0) {
        Frame5->setEnabled(false);
        return;
    }
    Frame5->setEnabled(true);
    // Brought into range before it is used as an index: a stored 0 would otherwise reach for
    // Option3[-1].
    if (PrintReduction != 1 && PrintReduction != 2) PrintReduction = 1;
    const int reduction = PrintReduction;
    Option3[reduction - 1]->setChecked(true);
    // Set directly, because checking an option that is already checked does not run Option3_Click.
    Picture2->setPixmap(PagePicture(true, reduction == 2));
}

void frmPrinterSet::Option3_Click(int index)
{
    PrintReduction = index + 1;
    Picture2->setPixmap(PagePicture(true, index == 1));
}

void frmPrinterSet::Text1_LostFocus()
{
    const std::string entry = korvel::ui::StartPageEntryText(Text1->text().toStdString());
    Text1->setText(QString::fromStdString(entry));
    // The number is taken from the corrected entry, not from what was typed, so box and setting
    // agree: "-2" becomes "1" in the box and 1 is stored.
    korvel::core::PrintStartPage = *korvel::numtext::TryRoundInt32(korvel::numtext::Val(entry));
}

void frmPrinterSet::OK_Click()
{
    PrinterName = Combo1->currentText().toStdString();
    PaperName = Combo2->currentData().toInt();
    korvel::core::PrintOrientation = Option1[0]->isChecked() ? 1 : 2;
    // Two separate tests, because RefreshColorModes may have left both options cleared;
    // PrintColorMode then keeps the remembered mode.
    if (Option2[0]->isChecked()) PrintColorMode = 1;
    if (Option2[1]->isChecked()) PrintColorMode = 2;
    if (m_textListing) {
        if (Option3[0]->isChecked()) PrintReduction = 1;
        if (Option3[1]->isChecked()) PrintReduction = 2;
    }
    if (Option4[0]->isChecked()) korvel::core::PrintDuplex = 1;
    if (Option4[1]->isChecked()) korvel::core::PrintDuplex = 2;
    if (m_textListing) {
        korvel::core::PrintPageNumbers = Check1->isChecked() ? 1 : 0;
        Text1_LostFocus();  // a start page still being typed is taken as it would be on leaving
    }
    // Comes after all the settings are assigned. If it throws, accept is not reached and the
    // dialog stays open.
    korvel::core::LoadSavePrinterInf(1);
    accept();
}

void frmPrinterSet::showEvent(QShowEvent* event)
{
    // Loading comes before the base class handles the event, so the dialog is filled, sized and
    // centred by then.
    if (!m_loaded) korvel::Guarded(this, [&] { Form_Load(); });
    QDialog::showEvent(event);
}

bool frmPrinterSet::eventFilter(QObject* watched, QEvent* event)
{
    // In the plain form there is no Text1, and each event goes straight to the base class.
    if (Text1 != nullptr && watched == Text1) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Takes off the padding for editing, so "12" is shown without its six leading blanks;
            // leaving the box puts them back.
            Text1->setText(QString::fromStdString(korvel::zentil::TrimBlanks(Text1->text().toStdString())));
            // The filter runs before the line edit handles the focus itself, and a mouse press
            // that gave the focus would undo a selection made now. A zero timer selects once the
            // pending events are done, and with Text1 as its context it lapses if the box is
            // destroyed.
            QTimer::singleShot(0, Text1, [t = Text1] { t->selectAll(); });
            break;
        // The event is not consumed, so the line edit still does its own work on losing focus.
        case QEvent::FocusOut: korvel::Guarded(this, [&] { Text1_LostFocus(); }); break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                korvel::Guarded(this, [&] { korvel::FocusNextControl(*this); });
                // Consumed, so that Enter only moves the focus and does not reach the dialog's own
                // key handling.
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The printer settings dialogs "プリンタ設定": frmPrinterSet for figure pages
// (printer, paper, orientation, colour mode, double-sided) and frmPrinterSet2
// for text listings (the same, with reduced printing, page numbers and the
// first page number). They work on the shared print settings: the printer,
// the paper, the colour mode, the reduction and the start page change at once
// (so Cancel leaves them for the run); OK stores everything in
// PrinterInf.Ini.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPrinterSet : public QDialog {
    Q_OBJECT

public:
    explicit frmPrinterSet(QWidget* parent = nullptr) : frmPrinterSet(false, parent) {}

    // Whether a printer prints in a colour mode (1 monochrome, 2 colour); by
    // default the installed printer is asked. Set before Form_Load.
    std::function<bool(const std::string& printer, int mode)> ColorModeProbe;

    // Fills the dialog from the print settings; the showing runs it.
    void Form_Load();

    QComboBox* Combo1 = nullptr;  // printers
    QComboBox* Combo2 = nullptr;  // paper sizes, with their codes as item data
    QRadioButton* Option1[2] = {};  // "縦", "横"
    QRadioButton* Option2[2] = {};  // "白黒", "カラー"
    QRadioButton* Option3[2] = {};  // "100%", "50%" (frmPrinterSet2)
    QRadioButton* Option4[2] = {};  // "片面", "両面"
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;     // frmPrinterSet2
    QGroupBox* Frame5 = nullptr;    // "縮小印刷" (frmPrinterSet2)
    QCheckBox* Check1 = nullptr;    // "印刷する" (frmPrinterSet2)
    QLineEdit* Text1 = nullptr;     // the first page number (frmPrinterSet2)
    QPushButton* OK = nullptr;
    QPushButton* CANCEL = nullptr;

    void Combo1_Click();
    void FillPaperList();
    void RefreshColorModes();
    // 0 when the selected printer accepts the colour mode, 1 when it does not.
    int TryColorMode(int mode);
    void Option1_Click(int index);
    void Option3_Click(int index);
    void Text1_LostFocus();
    void OK_Click();

protected:
    frmPrinterSet(bool textListing, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_textListing = false;
    bool m_loaded = false;
    std::string m_tag;
};

class frmPrinterSet2 : public frmPrinterSet {
    Q_OBJECT

public:
    explicit frmPrinterSet2(QWidget* parent = nullptr) : frmPrinterSet(true, parent) {}
};

namespace korvel::ui {

// The start page as the entry shows it: the text right-aligned in eight
// characters (its last eight when longer); a text whose value is 0 or less,
// or not a page number at all, becomes "1".
std::string StartPageEntryText(const std::string& text);

}  // namespace korvel::ui

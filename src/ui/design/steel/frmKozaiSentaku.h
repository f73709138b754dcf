// The steel section picker "鋼材断面の選択": lists one steel table (read from
// the settings folder at each opening) so that the user picks a section. The
// caller puts the type word and its dimensions ("H-300x150x6.5x9") into
// SelectedSectionText; "OK" leaves the current row's name there, "ｷｬﾝｾﾙ" and a
// close from the window frame leave the empty text.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "design/steel/section_pick.h"

class QLabel;
class QPushButton;

namespace korvel::platform {
class FlexGrid;
}

class frmKozaiSentaku : public QDialog {
    Q_OBJECT

public:
    // Builds the picker and runs Form_Load on SelectedSectionText.
    explicit frmKozaiSentaku(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    korvel::platform::FlexGrid* Grid1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Entry n is the returned name of data row n; entry 0 stays empty.
    std::vector<std::string> SectionNames;
    // The row made current at the first activation; 0 for none.
    std::int16_t InitialRow = 0;

    void Form_Load();
    void Form_Activate();
    // A released mouse button (1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
    // 4 Alt) highlights the whole current row again, whatever the click selected.
    void Grid1_MouseUp(int button, int shift, int x, int y);
    void Grid1_RowColChange();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // A close from the frame leaves the empty text, as "ｷｬﾝｾﾙ" does.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void HighlightRow();
    bool m_done = false;
    bool m_highlightQueued = false;
};

namespace korvel::steel::forms {
// Shows the picker modally on SelectedSectionText.
void ShowSectionPicker(QWidget* parent);
}  // namespace korvel::steel::forms

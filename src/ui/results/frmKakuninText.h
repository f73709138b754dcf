// The result viewer "結果確認": one result or check listing as text, editable;
// the design listings can be saved back, the combined member-force listing
// goes to the print preview. The opener stores the print kind in the setting
// "PrintFlag" (KOR, PrnText) before showing it modally.
#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>

#include "analysis/driver_windows.h"

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

class frmKakuninText : public QDialog {
    Q_OBJECT

public:
    explicit frmKakuninText(QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* CmdPrn = nullptr;  // "印刷"
    QPushButton* Sav = nullptr;     // "保存"
    QPushButton* Ret = nullptr;     // "戻る"
    QStatusBar* Status = nullptr;

    // Shows the print preview modally (the registered print windows' preview).
    std::function<void()> PrintPreview;

    int Kind() const { return m_kind; }
    const std::string& ListingFile() const { return m_file; }

    // Reads the listing of the kind into the text box and makes the kind's
    // buttons available; the first showing does it. A long listing is shown
    // at once from its start and the rest follows while the window waits for
    // the user, the text box read-only until it is whole.
    void LoadViewerText();
    // Whether the whole listing is in the text box.
    bool ListingComplete() const;
    // Puts the rest of the listing into the text box now.
    void CompleteListing();

    void CmdPrn_Click();
    void Sav_Click();

    // Closing deletes every "PrnText" setting, so that the kind does not
    // outlive the window.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString NextSlice(std::size_t bytes);
    void ShowListing(std::string text);
    void AppendSlice();
    void EndSlices();

    std::string m_listing;  // the listing being put into the text box (UTF-8)
    std::size_t m_shown = 0;  // how much of it is in
    QTimer* m_slices = nullptr;
    int m_kind = 0;
    std::string m_file;
    std::string m_tag = "Init";
};

namespace korvel::ui {

// The viewer the analysis driver and the main window's commands open: a
// modal frmKakuninText owned by the active window.
class QtResultTextViewer : public analysis::ResultTextViewer {
public:
    void ShowResultText() override;
    // The print preview the viewer's "印刷" shows; empty: the registered one.
    std::function<void()> PrintPreview;
};

}  // namespace korvel::ui

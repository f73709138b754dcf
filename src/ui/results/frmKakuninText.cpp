// The result viewer window.
#include "ui/results/frmKakuninText.h"
#include "core/result_set.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/fileops.h"
#include "core/settings.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "results/viewer_text.h"
#include "ui/main/main_windows.h"
#include "platform/qt/frmIcon.h"

namespace {

// A listing goes into the text box in slices of whole lines: the first, a
// few screens, at once; the rest while the window waits for the user, each
// slice short enough to keep the window answering (a text box takes some
// 3 µs a line, and an analysis listing may have hundreds of thousands) and
// long enough that the box's layout of its last screen and its redraw after
// each slice cost little.
constexpr std::size_t FirstSliceBytes = 64 * 1024;
constexpr std::size_t SliceBytes = 512 * 1024;

}  // namespace

frmKakuninText::frmKakuninText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKakuninText"));
    setWindowTitle(QStringLiteral("結果確認"));
    setWindowIcon(frmIcon::Icon());

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont font(QStringLiteral("ＭＳ 明朝"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFamilies({QStringLiteral("ＭＳ 明朝"), QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAMincho"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    Text1->setFont(font);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    Text1->viewport()->setMouseTracking(true);

    CmdPrn = new QPushButton(QStringLiteral("印刷"), this);
    CmdPrn->setObjectName(QStringLiteral("CmdPrn"));
    Sav = new QPushButton(QStringLiteral("保存"), this);
    Sav->setObjectName(QStringLiteral("Sav"));
    Ret = new QPushButton(QStringLiteral("戻る"), this);
    Ret->setObjectName(QStringLiteral("Ret"));
    // Neither is available until the listing of the kind has been read.
    CmdPrn->setEnabled(false);
    Sav->setEnabled(false);
    for (QPushButton* b : {CmdPrn, Sav, Ret}) b->setAutoDefault(false);
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);

    connect(CmdPrn, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { CmdPrn_Click(); }); });
    connect(Sav, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { Sav_Click(); }); });
    connect(Ret, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { close(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdPrn);
    buttons->addStretch();
    buttons->addWidget(Sav);
    buttons->addSpacing(8);
    buttons->addWidget(Ret);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 0);
    outer->addWidget(Text1, 1);
    outer->addSpacing(4);
    outer->addLayout(buttons);
    outer->addWidget(Status);

    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 5 / 6, area.height() * 5 / 6);
    }
    korvel::zentil::CenterForm(*this);
    PrintPreview = [] { korvel::ui::ThePrintWindows().ShowPrintPreview(); };
    m_kind = korvel::results::StoredViewerKind();
    m_slices = new QTimer(this);
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, [this] {
        if (korvel::Guarded(this, [&] { AppendSlice(); })) return;
        // The rest of the listing cannot be shown: the slices stop, and
        // saving would replace the file with the part that is shown.
        EndSlices();
        Sav->setEnabled(false);
    });
}

QString frmKakuninText::NextSlice(std::size_t bytes)
{
    std::size_t end = std::min(m_listing.size(), m_shown + bytes);
    if (end < m_listing.size()) {
        const std::size_t lineEnd = m_listing.find('\n', end - 1);
        end = lineEnd == std::string::npos ? m_listing.size() : lineEnd + 1;
    }
    const QString slice = QString::fromUtf8(m_listing.data() + m_shown, static_cast<qsizetype>(end - m_shown));
    m_shown = end;
    return slice;
}

void frmKakuninText::ShowListing(std::string text)
{
    m_listing = std::move(text);
    m_shown = 0;
    Text1->setPlainText(NextSlice(FirstSliceBytes));
    if (m_shown == m_listing.size()) {
        m_listing = std::string();
        return;
    }
    // Until the last slice is in, the text stays as read: nothing typed can
    // land between two slices, and no slice can be undone.
    Text1->setReadOnly(true);
    Text1->document()->setUndoRedoEnabled(false);
    m_slices->start();
}

void frmKakuninText::AppendSlice()
{
    if (m_shown < m_listing.size()) {
        QTextCursor end(Text1->document());
        end.movePosition(QTextCursor::End);
        end.insertText(NextSlice(SliceBytes));
    }
    if (m_shown == m_listing.size()) EndSlices();
}

void frmKakuninText::EndSlices()
{
    if (!m_slices->isActive()) return;
    m_slices->stop();
    m_listing = std::string();
    m_shown = 0;
    Text1->document()->setUndoRedoEnabled(true);
    Text1->document()->setModified(false);
    Text1->setReadOnly(false);
}

bool frmKakuninText::ListingComplete() const { return !m_slices->isActive(); }

void frmKakuninText::CompleteListing()
{
    while (!ListingComplete()) AppendSlice();
}

void frmKakuninText::LoadViewerText()
{
    const korvel::results::ViewerListing listing = korvel::results::ViewerListingFor(m_kind);
    m_file = listing.File;
    CmdPrn->setEnabled(listing.Print);
    Sav->setEnabled(listing.Save);
    EndSlices();
    Text1->clear();
    // An analysis listing not written yet is said in the window, not shown
    // as an empty page.
    std::error_code missing;
    if (m_kind == 2 && !std::filesystem::is_regular_file(korvel::core::FsPath(m_file), missing)) {
        CmdPrn->setEnabled(false);
        Sav->setEnabled(false);
        Text1->setPlaceholderText(QStringLiteral("まだ解析結果がありません。解析メニューの「静解析」を実行すると、"
                                                 "ここに結果が表示されます。"));
        return;
    }
    // A design listing withheld (the results or the tables it was made with
    // are no longer those of the model) is said, not shown as a blank page.
    if (m_kind >= 3 && m_kind <= 6 && m_file.empty()) {
        CmdPrn->setEnabled(false);
        Sav->setEnabled(false);
        Text1->setPlaceholderText(QString::fromUtf8(korvel::core::ResultsNotCurrentText));
        return;
    }
    // A design listing not made for the model is said, and there is nothing
    // to save: a save would write an empty listing in its place.
    if ((m_kind == 3 || m_kind == 4 || m_kind == 6) &&
        !std::filesystem::is_regular_file(korvel::core::FsPath(m_file), missing)) {
        Sav->setEnabled(false);
        Text1->setPlaceholderText(QString::fromUtf8(korvel::results::NoDesignListingText));
        return;
    }
    Text1->setPlaceholderText(QString());
    std::string text;
    try {
        // The text box shows LF line ends; the files hold CR LF.
        text = korvel::results::LoadViewerText(m_file, "\n");
    } catch (const std::exception& error) {
        // Saving would replace a file the window could not show.
        Sav->setEnabled(false);
        korvel::ui::MsgBox(error.what(), korvel::ui::Buttons::Ok, windowTitle().toStdString(),
                           korvel::ui::Icon::Warning);
        return;
    }
    // An empty file is no listing to save back.
    if (korvel::results::IsEmptyListing(text)) Sav->setEnabled(false);
    if (!text.empty()) ShowListing(std::move(text));
}

void frmKakuninText::CmdPrn_Click()
{
    korvel::core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "5");
    if (!PrintPreview) throw std::logic_error("frmKakuninText: no print preview");
    PrintPreview();
}

void frmKakuninText::Sav_Click()
{
    CompleteListing();
    const std::string text = Text1->toPlainText().toStdString();
    Status->clearMessage();
    // An empty text is never written over a listing.
    if (korvel::results::IsEmptyListing(text)) {
        korvel::ui::MsgBox(korvel::results::ViewerEmptyListingMessage, korvel::ui::Buttons::Ok,
                           windowTitle().toStdString(), korvel::ui::Icon::Warning);
        return;
    }
    if (!korvel::results::SaveViewerText(m_file, text)) {
        korvel::ui::MsgBox(std::string(korvel::results::ViewerSaveFailedMessage) + "\n" + m_file,
                           korvel::ui::Buttons::Ok, windowTitle().toStdString(), korvel::ui::Icon::Warning);
        return;
    }
    korvel::zentil::Nbel();
    Status->showMessage(QString::fromUtf8(korvel::results::ViewerSavedText));
}

void frmKakuninText::done(int result)
{
    try {
        korvel::core::DeleteSettingIni("KOR", "PrnText");
    } catch (...) {
        // The kind is read afresh by the next opener; a settings file that
        // cannot be rewritten must not keep the window open.
    }
    QDialog::done(result);
}

void frmKakuninText::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_tag != "Init") return;
    m_tag.clear();
    repaint();
    korvel::Guarded(this, [&] { LoadViewerText(); });
}

bool frmKakuninText::eventFilter(QObject* watched, QEvent* event)
{
    // While the listing still comes in, End and Ctrl+End go to its real end,
    // not to the end of what has come in so far.
    if (watched == Text1 && event->type() == QEvent::KeyPress && !ListingComplete()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_End && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
            Status->clearMessage();
            const bool shown = korvel::Guarded(this, [&] {
                CompleteListing();
                QTextCursor end(Text1->document());
                end.movePosition(QTextCursor::End);
                Text1->setTextCursor(end);
                Text1->ensureCursorVisible();
                QScrollBar* bar = Text1->verticalScrollBar();
                bar->setValue(bar->maximum());
            });
            if (!shown) {
                // As when a slice fails while the window waits.
                EndSlices();
                Sav->setEnabled(false);
            }
            return true;
        }
    }
    if ((watched == Text1 && event->type() == QEvent::KeyPress) ||
        (watched == Text1->viewport() && event->type() == QEvent::MouseMove)) {
        Status->clearMessage();
    }
    return QDialog::eventFilter(watched, event);
}

namespace korvel::ui {

void QtResultTextViewer::ShowResultText()
{
    frmKakuninText viewer(QApplication::activeWindow());
    if (PrintPreview) viewer.PrintPreview = PrintPreview;
    viewer.exec();
}

}  // namespace korvel::ui

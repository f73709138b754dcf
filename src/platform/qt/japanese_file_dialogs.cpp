// Japanese file dialogs under any system locale.
#include "platform/qt/japanese_file_dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>

namespace korvel::platform {

namespace {

// The columns of the file list: name, size, type, date.
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// The few texts of the file dialogs that Qt's Japanese catalogue does not hold.
class MissingJapaneseTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (context == nullptr || sourceText == nullptr) return {};
        const QLatin1String c(context), s(sourceText);
        if (c == QLatin1String("QAbstractFileIconProvider") || c == QLatin1String("QFileSystemModel")) {
            if (s == QLatin1String("Folder")) return QStringLiteral("フォルダー");
            if (s == QLatin1String("Drive")) return QStringLiteral("ドライブ");
            if (s == QLatin1String("File")) return QStringLiteral("ファイル");
        }
        return {};
    }
};

// The type and date columns of the dialog's detail list as wide as their
// texts (a date at least as wide as a whole one), and the dialog widened,
// within its screen, so that the list shows every column.
void FitFileColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return;
    const int padding = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 12;
    const int dateWidth = view->fontMetrics().horizontalAdvance(JapaneseFileDate(QDateTime(QDate(2000, 12, 31), QTime(23, 59))));
    for (const int column : {kTypeColumn, kDateColumn}) {
        view->resizeColumnToContents(column);
        if (column == kDateColumn && view->columnWidth(column) < dateWidth + padding)
            view->setColumnWidth(column, dateWidth + padding);
    }
    int columns = 0;
    for (int c = 0; c < view->header()->count(); ++c)
        if (!view->isColumnHidden(c)) columns += view->columnWidth(c);
    const int missing = columns - view->viewport()->width();
    if (missing <= 0) return;
    const QScreen* screen = dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen();
    int width = dialog.width() + missing;
    if (screen != nullptr) width = std::min(width, screen->availableGeometry().width());
    if (width > dialog.width()) dialog.resize(width, dialog.height());
}

// Gives every file dialog the Japanese file list when it is first shown,
// with its columns fitted to each folder it shows.
class FileDialogWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
                if (dialog->proxyModel() == nullptr) {
                    dialog->setProxyModel(new JapaneseFileListModel(dialog));
                    if (auto* files = dialog->findChild<QFileSystemModel*>()) {
                        // The rows of a folder come after its loading is told.
                        connect(files, &QFileSystemModel::directoryLoaded, dialog, [dialog] {
                            QTimer::singleShot(0, dialog, [dialog] { FitFileColumns(*dialog); });
                        });
                    }
                }
                FitFileColumns(*dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QString JapaneseFileDate(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
}

QVariant JapaneseFileListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.column() == kDateColumn) {
        if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel()))
            return JapaneseFileDate(files->lastModified(mapToSource(index)));
    }
    return QIdentityProxyModel::data(index, role);
}

JapaneseFileDialogs::JapaneseFileDialogs()
    : m_previousLocale(), m_texts(std::make_unique<MissingJapaneseTexts>()),
      m_watcher(std::make_unique<FileDialogWatcher>())
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QCoreApplication::installTranslator(m_texts.get());
    QCoreApplication::instance()->installEventFilter(m_watcher.get());
}

JapaneseFileDialogs::~JapaneseFileDialogs()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(m_watcher.get());
        QCoreApplication::removeTranslator(m_texts.get());
    }
    QLocale::setDefault(m_previousLocale);
}

}  // namespace korvel::platform

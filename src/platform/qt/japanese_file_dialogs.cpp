// Japanese file dialogs under any system locale.
#include "platform/qt/japanese_file_dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTranslator>

namespace korvel::platform {

namespace {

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

// Gives every file dialog the Japanese file list when it is first shown.
class FileDialogWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
                if (dialog->proxyModel() == nullptr) dialog->setProxyModel(new JapaneseFileListModel(dialog));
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
    if (role == Qt::DisplayRole && index.isValid() && index.column() == 3) {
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

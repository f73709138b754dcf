// The program's Japanese in Qt's own file dialogs, whatever the system locale:
// the folder type and the modification dates that Qt takes from the system
// locale (English under the C locale) are given in Japanese.
#pragma once

#include <QDateTime>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace korvel::platform {

// The dates of the file list as a Japanese desktop writes them.
QString JapaneseFileDate(const QDateTime& time);

// The file list of a file dialog with its type and date columns in Japanese.
class JapaneseFileListModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// While it lives: Japanese as the default locale of the widgets, the texts
// Qt's Japanese catalogue lacks, and the Japanese file list in every file
// dialog Qt draws itself. Number texts are not affected (the program writes
// and reads them without the locale).
class JapaneseFileDialogs {
public:
    JapaneseFileDialogs();
    ~JapaneseFileDialogs();
    JapaneseFileDialogs(const JapaneseFileDialogs&) = delete;
    JapaneseFileDialogs& operator=(const JapaneseFileDialogs&) = delete;

private:
    QLocale m_previousLocale;
    std::unique_ptr<QTranslator> m_texts;
    std::unique_ptr<QObject> m_watcher;
};

}  // namespace korvel::platform

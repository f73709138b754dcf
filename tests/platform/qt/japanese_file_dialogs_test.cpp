// Qt's own file dialogs show the folder type and the dates in Japanese,
// whatever the system locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "platform/qt/japanese_file_dialogs.h"

namespace korvel::platform {
namespace {

TEST(JapaneseFileDialogs, TheDateOfAFileIsWrittenTheJapaneseWay)
{
    EXPECT_EQ(JapaneseFileDate(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30))), "2024/03/05 09:07");
    EXPECT_EQ(JapaneseFileDate(QDateTime()), "");
}

TEST(JapaneseFileDialogs, AFileDialogListsFoldersAndDatesInJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));

    const JapaneseFileDialogs japanese;
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    QFileDialog dialog(nullptr, QString(), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    ASSERT_NE(qobject_cast<JapaneseFileListModel*>(model), nullptr);
    QModelIndex folder;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r)
            if (model->index(r, 0, root).data().toString() == "sub") folder = model->index(r, 0, root);
        return folder.isValid();
    }));
    EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), "フォルダー");
    const QString date = folder.siblingAtColumn(3).data().toString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(date).hasMatch()) << date.toStdString();
}

TEST(JapaneseFileDialogs, TheLocaleBeforeComesBackAfterwards)
{
    const QLocale before;
    { const JapaneseFileDialogs japanese; }
    EXPECT_EQ(QLocale(), before);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    EXPECT_EQ(dialog.proxyModel(), nullptr);
}

}  // namespace
}  // namespace korvel::platform

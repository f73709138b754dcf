// Qt's own file dialogs show the folder type and the dates in Japanese,
// whatever the system locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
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

// The type and date of every entry are read whole: their columns take the
// widest text, and the dialog grows so that the list shows every column.
TEST(JapaneseFileDialogs, TheTypeAndDateColumnsShowTheirWholeTexts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("例題－１.kor"));
    QFile file(dir.path() + "/FRAME.inp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("@UNIT\r\n");
    file.close();

    const JapaneseFileDialogs japanese;
    QFileDialog dialog(nullptr, QString(), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(500, 400);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; }));
    QTest::qWait(50);
    const QFontMetrics metrics = view->fontMetrics();
    for (int r = 0; r < 2; ++r) {
        const QModelIndex row = model->index(r, 0, view->rootIndex());
        for (const int column : {2, 3}) {
            const QString text = row.siblingAtColumn(column).data().toString();
            EXPECT_FALSE(text.isEmpty());
            EXPECT_GT(view->columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
        }
    }
    int columns = 0;
    for (int c = 0; c < 4; ++c) columns += view->columnWidth(c);
    EXPECT_LE(columns, view->viewport()->width());
    EXPECT_GT(dialog.width(), 500);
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

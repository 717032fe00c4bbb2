/*
 * Checks that useJapaneseFileForms changes only how a QFileDialog's detail list shows sizes, kinds
 * and dates, and not what the dialog returns. Each test writes files into a temporary folder and
 * opens a dialog on it. It then waits, because the folder's rows arrive later, and reads the cells
 * of the dialog's "treeView" child through the model that view holds. The first test compares cell
 * texts and column widths. The second clicks Open and compares the chosen path with the file it
 * wrote.
 */
#include "print/FileDialogForms.h"
#include "testkit/Patience.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>

namespace {

// The text the dialog's detail list shows for a file of its folder, by column.
std::string shownText(QTreeView& AList, const QString& AName, int AColumn)
{
    // Reads through the view's own model rather than the dialog's, so the texts are the ones the
    // list actually displays; the folder's rows are the children of the view's root index.
    QAbstractItemModel* model = AList.model();
    const QModelIndex folder = AList.rootIndex();
    // A row is matched by the name in column 0 and the first match wins; the other column of that
    // same row is then read.
    for (int row = 0; row < model->rowCount(folder); ++row)
        if (model->index(row, 0, folder).data().toString() == AName)
            return model->index(row, AColumn, folder).data().toString().toStdString();
    // A marker instead of an empty string, so a file that never appeared fails with its name and
    // cannot pass for an empty cell such as a folder's size.
    return "<" + AName.toStdString() + " not listed>";
}

} // namespace

// The test programs run under a C locale, which is where Qt's own forms showed through.
TEST(FileDialogFormsTest, TheListShowsSizesDatesAndKindsInJapaneseUnderACLocale)
{
    // Every expected text below assumes the C system locale, so the test stops at once under any
    // other.
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("C"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // One fixed modification time lets the date column be compared with a single exact text.
    const QDateTime changed(QDate(2026, 12, 13), QTime(21, 49, 5));
    const struct {
        QString name;
        qint64 size;
        QString shownSize;
        QString kind;
    } files[] = {
        {QStringLiteral("a.xml"), 1536, QStringLiteral("1.50 KB"), QStringLiteral(u"XML ファイル")},
        {QStringLiteral("readme"), 512, QStringLiteral(u"512 バイト"), QStringLiteral(u"ファイル")},
        {QStringLiteral("big.fbk"), 10 * 1024 * 1024, QStringLiteral("10.00 MB"), QStringLiteral(u"FBK ファイル")},
    };
    // Files are given their size by resize, so no content is written; the time is set last so that
    // the resize cannot move it.
    for (const auto& f : files) {
        QFile file(dir.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(f.size));
        ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    }

    QFileDialog dialog(nullptr, QString(), dir.path());
    useJapaneseFileForms(dialog);
    // Detail mode is what makes the tree view show the size, kind and date columns read below.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    // Found by object name; the ASSERT stops the test if the dialog has no such child.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    // The file system model reads the folder in a thread of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 4; }, testkit::kPatienceMs));

    for (const auto& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        // Columns 1, 2 and 3 are size, kind and date; 1536 bytes is 1536 / 1024 = 1.50 KB with two
        // decimals, while 512 stays below a kilobyte and is shown in bytes.
        EXPECT_EQ(shownText(*list, f.name, 1), f.shownSize.toStdString());
        EXPECT_EQ(shownText(*list, f.name, 2), f.kind.toStdString());
        EXPECT_EQ(shownText(*list, f.name, 3), "2026/12/13 21:49");
    }
    // The wait above counted four rows: the three files and the folder "sub", which shows no size.
    EXPECT_EQ(shownText(*list, QStringLiteral("sub"), 1), "");
    EXPECT_EQ(shownText(*list, QStringLiteral("sub"), 2), "ファイル フォルダー");
    // Wide enough that neither is cut.
    EXPECT_GE(list->header()->sectionSize(2),
              list->fontMetrics().horizontalAdvance(QStringLiteral(u"ファイル フォルダー")));
    // The date column must also fit its full text, as measured with the list's own font.
    EXPECT_GE(list->header()->sectionSize(3),
              list->fontMetrics().horizontalAdvance(QStringLiteral("2026/12/13 21:49")));
}

// The proxy only changes what is shown: choosing a file still gives its path.
TEST(FileDialogFormsTest, ChoosingAFileStillGivesItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("out.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Closed before the dialog opens, so the empty file already exists on disk when the folder is
    // read.
    file.close();

    QFileDialog dialog(nullptr, QString(), dir.path());
    useJapaneseFileForms(dialog);
    // In ExistingFile mode Open accepts only a name that exists, so it becomes usable only once
    // the folder has been read.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(QStringLiteral("out.xml"));
    dialog.show();
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    // The folder holds only out.xml, so one row means the listing is complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 1; }, testkit::kPatienceMs));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    // The Open button is enabled only after the selection settles, which can be later than the
    // rows; a click before then would not accept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open->isEnabled(); }, testkit::kPatienceMs));
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    // Canonical paths are compared so that a temporary folder reached through a link still matches
    // the path the dialog gives.
    EXPECT_EQ(QFileInfo(dialog.selectedFiles().first()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

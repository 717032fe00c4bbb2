// The output page's proposal over several runs of the wizard, walked by clicks on the sample
// set: the page opens with the proposed path selected, so that a name typed as the operator
// types it replaces the proposal and lands in the Documents folder; only a file that was
// written is proposed to the next run, never the path of a failed export.
#include "WizardWalk.h"

#include "platform/IniFile.h"
#include "tools/sampleset/DataRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using sampleset::SampleSet;

TEST(WizardOutputProposalTest, ATypedNameReplacesTheProposalAndOnlyAWrittenFileIsProposed)
{
    testkit::TempDir dir;
    WizardWalk w{dir.path()};
    const QString documents = w.documents();
    const struct {
        const char* name;
        QString proposed; // what page4 shows when it opens
        QString typed;
        QString written; // the file the run writes; empty: the export fails
    } runs[] = {
        {"a first run types a name", QString(), QStringLiteral("out.xml"), documents + QStringLiteral("/out.xml")},
        {"a name in a folder that is gone by 完了", documents + QStringLiteral("/out.xml"),
         documents + QStringLiteral("/gone/out.xml"), QString()},
        {"after the failure", documents + QStringLiteral("/out.xml"), QStringLiteral("sample.xml"),
         documents + QStringLiteral("/sample.xml")},
        {"the run after", documents + QStringLiteral("/sample.xml"), QStringLiteral("third.xml"),
         documents + QStringLiteral("/third.xml")},
    };
    const auto clickNext = [&] { QTest::mouseClick(w.form->Button2, Qt::LeftButton); };
    QByteArray firstFile;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        if (&run != &runs[0])
            w.nextRun();
        ASSERT_TRUE(w.create()) << w.messages.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(w.showAndLogOn(false, QString::number(SampleSet::kOperatorCode), SampleSet::kOperatorPassword));
        clickNext();
        ASSERT_TRUE(
            w.chooseDataSet(sampleset::sampleCorporation().listName).contains(sampleset::sampleCorporation().listName));
        clickNext();
        ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page4"));

        QLineEdit* edit = w.form->Edit4a;
        EXPECT_EQ(edit->text().toStdString(), run.proposed.toStdString());
        EXPECT_EQ(w.form->focusWidget(), edit);
        EXPECT_EQ(edit->selectedText().toStdString(), run.proposed.toStdString()) << "the whole proposal is selected";
        QTest::keyClicks(edit, run.typed);
        EXPECT_EQ(edit->text().toStdString(), run.typed.toStdString());

        w.messages.clear();
        if (run.written.isEmpty())
            QDir().mkpath(QFileInfo(run.typed).path());
        clickNext();
        ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
        if (run.written.isEmpty())
            QDir(QFileInfo(run.typed).path()).removeRecursively();
        const QString target = run.written.isEmpty() ? run.typed : run.written;
        EXPECT_TRUE(w.form->Memo5b->toPlainText().endsWith(QStringLiteral("【中間ファイル】\n ") + target))
            << w.form->Memo5b->toPlainText().toStdString();
        clickNext(); // 完了
        EXPECT_TRUE(w.closed());
        ASSERT_FALSE(w.messages.texts().isEmpty());
        if (run.written.isEmpty()) {
            EXPECT_EQ(w.form->EndState, 2);
            EXPECT_TRUE(w.messages.texts().front().startsWith(QStringLiteral("中間ファイルの作成に失敗しました。")))
                << w.messages.texts().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(w.form->EndState, 0);
            EXPECT_EQ(w.messages.texts().front(), QStringLiteral("中間ファイルが作成されました。\r"));
            EXPECT_TRUE(sameBytes(testkit::readBytes(run.written), sampleSetGolden(), QStringLiteral("proposal.xml")));
        }
        if (firstFile.isEmpty())
            firstFile = testkit::readBytes(runs[0].written);
        w.endRun();
    }
    // Each name went where it was typed: nothing was added to the end of a proposal, and
    // the first file was not touched by the runs after it.
    QStringList xml;
    QDirIterator it(documents, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        xml << QDir(documents).relativeFilePath(it.next());
    xml.sort();
    EXPECT_EQ(xml, (QStringList{"out.xml", "sample.xml", "third.xml"}));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("out.xmlsample.xml")));
    EXPECT_EQ(testkit::readBytes(runs[0].written), firstFile);
    EXPECT_EQ(platform::IniFile(w.root().velmarIni())
                  .readString(QStringLiteral("GROUPTSUSAN_G"), QStringLiteral("EXPORTFILE")),
              documents + QStringLiteral("/third.xml"));
}

} // namespace

// The wizard walked from log-on to Finish in this process on the sample set, the way an
// operator walks it: hand-started and started by a caller, on the register of fifty assets,
// on the empty register and on a register with a broken asset.
#include "WizardWalk.h"

#include "common/DateTexts.h"
#include "testkit/FakeCaller.h"
#include "testkit/FbTest.h"
#include "tools/sampleset/DataRoot.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using sampleset::SampleSet;

const QString kCode = QString::number(SampleSet::kOperatorCode);
const QString kCreated = QStringLiteral("中間ファイルが作成されました。\r");

// The golden file as the caller-started run writes it: the caller's function number in
// SYSTEM, every other byte the same.
QByteArray withFunction(QByteArray golden, int function)
{
    golden.replace("<FUNCTIONID>1</FUNCTIONID>", "<FUNCTIONID>" + QByteArray::number(function) + "</FUNCTIONID>");
    return golden;
}

class WizardWalkTest : public ::testing::Test {
protected:
    // The run to page5 on the data set of `listName`: log-on, 次へ, the data set chosen in
    // the data-selection dialog, 次へ, and without a caller the file name and 次へ.
    void walkToSummary(const QStringList& arguments, const QString& listName, const QString& fileName = QString())
    {
        ASSERT_TRUE(w.create(arguments)) << w.messages.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(w.showAndLogOn(false, kCode, SampleSet::kOperatorPassword))
            << w.messages.texts().join(QLatin1Char('|')).toStdString();
        w.next();
        ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page2"));
        listed = w.chooseDataSet(listName);
        ASSERT_TRUE(listed.contains(listName)) << listed.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(w.form->FDatConnected) << w.messages.texts().join(QLatin1Char('|')).toStdString();
        w.next();
        if (arguments.isEmpty()) {
            ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page4"));
            w.typeFileName(fileName);
            w.next();
        }
        ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    }

    testkit::TempDir dir;
    WizardWalk w{dir.path()};
    QStringList listed; // what the data-selection dialog listed
};

TEST_F(WizardWalkTest, HandStartedRunWritesTheGoldenFileIntoTheDocumentsFolder)
{
    ASSERT_NO_FATAL_FAILURE(walkToSummary({}, sampleset::sampleCorporation().listName, QStringLiteral("sakura.xml")));
    EXPECT_EQ(listed, (QStringList{sampleset::sampleCorporation().listName, sampleset::emptyCorporation().listName}));
    EXPECT_EQ(SystemDef.OPCODE2, SampleSet::kOperatorCode);
    EXPECT_EQ(SystemDef.IBPATHDAT, w.root().dataFolder(SampleSet::kRegisterArea));
    EXPECT_EQ(w.listedDataInfo(),
              (QStringList{QStringLiteral("データ区分=法人"), QStringLiteral("会社名=株式会社さくら精機"),
                           QStringLiteral("会計年度=12期"),
                           QStringLiteral("会計期間=") + fnDateRangeText(QDate(2024, 4, 1), QDate(2025, 3, 31))}));
    const QString out = w.documents() + QStringLiteral("/sakura.xml");
    EXPECT_TRUE(w.form->Memo5b->toPlainText().endsWith(QStringLiteral("【中間ファイル】\n ") + out))
        << w.form->Memo5b->toPlainText().toStdString();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(QLatin1Char('|')).toStdString();

    w.next(); // 完了
    ASSERT_EQ(w.messages.texts(), QStringList{kCreated});
    EXPECT_EQ(w.messages.messages().front().kind, platform::MessageKind::Information);
    EXPECT_EQ(w.form->EndState, 0);
    EXPECT_TRUE(w.closed());
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    w.endRun();

    const QByteArray golden = sampleSetGolden();
    EXPECT_TRUE(sameBytes(testkit::readBytes(out), golden, QStringLiteral("hand-started.xml")));
    EXPECT_EQ(QDir(w.documents()).entryList(QDir::Files), QStringList{QStringLiteral("sakura.xml")});
}

TEST_F(WizardWalkTest, CallerStartedRunSkipsTheOutputPageAndPostsEndStateZero)
{
    testkit::FakeCaller caller(4411);
    const QString out = w.documents() + QStringLiteral("/from-caller.xml");
    ASSERT_NO_FATAL_FAILURE(
        walkToSummary({QStringLiteral("4411,1025,7,") + out}, sampleset::sampleCorporation().listName));
    EXPECT_EQ(w.pages(), (QStringList{"page1", "page2", "page5"}));
    EXPECT_FALSE(w.form->Memo5b->toPlainText().contains(QStringLiteral("【中間ファイル】")));
    ASSERT_TRUE(caller.waitForLines(1));
    EXPECT_EQ(caller.lines(), QStringList{QStringLiteral("disable")}); // while the wizard runs

    w.next(); // 完了
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.form->EndState, 0);
    EXPECT_TRUE(w.closed());
    w.endRun();

    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines(), (QStringList{"disable", "front", "enable", "post 1025 7 0"}));
    const QByteArray golden = sampleSetGolden();
    EXPECT_TRUE(sameBytes(testkit::readBytes(out), withFunction(golden, 7), QStringLiteral("caller-started.xml")));
}

TEST_F(WizardWalkTest, EmptyRegisterInformsWritesNothingAndTheCallerGetsEndStateOne)
{
    testkit::FakeCaller caller(4412);
    const QString out = w.documents() + QStringLiteral("/aoba.xml");
    ASSERT_NO_FATAL_FAILURE(
        walkToSummary({QStringLiteral("4412,1025,7,") + out}, sampleset::emptyCorporation().listName));
    EXPECT_EQ(SystemDef.IBPATHDAT, w.root().dataFolder(SampleSet::kEmptyArea));

    w.next(); // 完了
    ASSERT_EQ(w.messages.texts(), QStringList{QStringLiteral("対象の減価償却資産が登録されていません。\r\r")});
    EXPECT_EQ(w.messages.messages().front().kind, platform::MessageKind::Information);
    EXPECT_EQ(w.form->EndState, 1);
    EXPECT_FALSE(w.closed()); // the wizard stays on its summary
    EXPECT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    EXPECT_FALSE(QFileInfo::exists(out));

    // The operator gives up: キャンセル, and yes to the question.
    w.messages.answer(platform::MbYes);
    w.form->btnCancel->click();
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.form->EndState, 1);
    w.endRun();
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines().last(), QStringLiteral("post 1025 7 1"));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_TRUE(QDir(w.documents()).entryList(QDir::Files).isEmpty());
}

TEST_F(WizardWalkTest, BrokenAssetReportsTheErrorWritesNothingAndTheCallerGetsEndStateTwo)
{
    // A lease asset that lost its acquisition date: its schedule cannot be built.
    {
        sampleset::Connection c(w.root().dataDatabase(SampleSet::kRegisterArea));
        c.execute({QStringLiteral("UPDATE KS_SISAN SET SYUTODATE = NULL WHERE REC = "
                                  "(SELECT MIN(REC) FROM KS_SISAN WHERE GSHOUHOU = 6)")});
    }
    // The asset as the message names it: its management number and name.
    QString asset;
    {
        sampleset::Connection c(w.root().dataDatabase(SampleSet::kRegisterArea));
        const QStringList row =
            testkit::queryRows(c.db(), QStringLiteral("SELECT KANRI, MEISYOU FROM KS_SISAN WHERE SYUTODATE IS NULL"));
        ASSERT_EQ(row.size(), 1);
        const QStringList fields = row.first().split(QLatin1Char('|'));
        asset = QStringLiteral("管理番号:%1 資産名:%2").arg(fields.value(0), fields.value(1));
    }
    testkit::FakeCaller caller(4413);
    const QString out = w.documents() + QStringLiteral("/broken.xml");
    ASSERT_NO_FATAL_FAILURE(
        walkToSummary({QStringLiteral("4413,1025,7,") + out}, sampleset::sampleCorporation().listName));

    w.next(); // 完了
    EXPECT_EQ(w.messages.texts(), (QStringList{QStringLiteral("例外エラー\r取得年月が設定されていません。\r") + asset +
                                                   QStringLiteral("\r\r"),
                                               QStringLiteral("減価償却資産の取得に失敗しました。\r\r"),
                                               QStringLiteral("中間ファイルの作成に失敗しました。\r")}));
    for (const platform::MessageRequest& m : w.messages.messages())
        EXPECT_EQ(m.kind, platform::MessageKind::Error);
    EXPECT_EQ(w.form->EndState, 2);
    EXPECT_TRUE(w.closed());
    w.endRun();
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines(), (QStringList{"disable", "front", "enable", "post 1025 7 2"}));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_TRUE(QDir(w.documents()).entryList(QDir::Files).isEmpty());
}

} // namespace

// A data root that has only its settings and databases (as the sample set has) gets the
// program's folders at start: the database-error logs and the backups of a data rebuild
// are written into them, and fail when they are not there. The operator's Documents get
// no empty folder of the program: the data sets' backups make theirs when they save.
TEST_F(WizardWalkTest, StartCreatesTheProgramsOwnFolders)
{
    const QString appData = w.root().appData();
    const QStringList folders{appData + QStringLiteral("/log"), appData + QStringLiteral("/temp"),
                              appData + QStringLiteral("/ini")};
    for (const QString& folder : folders.mid(0, 2))
        ASSERT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();

    ASSERT_TRUE(w.create()) << w.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SystemDef.LOG, folders.at(0));
    EXPECT_EQ(SystemDef.APPTEMP, folders.at(1));
    for (const QString& folder : folders)
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(SystemDef.USER.startsWith(w.documents())) << SystemDef.USER.toStdString();
    EXPECT_FALSE(QFileInfo::exists(SystemDef.USER)) << SystemDef.USER.toStdString();
    EXPECT_EQ(QDir(w.documents()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

namespace {

// A fresh sample set carries each data set's per-data ini as the program writes it (the
// data set free, its summary as the program reads it from the database), so that the
// details of the data-selection dialog show the data sets before any was ever used.
TEST_F(WizardWalkTest, AFreshSampleSetsDataSetsHaveTheirIni)
{
    ASSERT_TRUE(w.create()) << w.messages.texts().join(QLatin1Char('|')).toStdString();
    const auto fields = [](const TDataInfomationRec& r) {
        return QStringList{
            QString::number(int(r.Status)),
            QString::number(int(r.KyoyuStatus)),
            r.DataListName,
            r.Code,
            QString::number(r.DataKbn),
            QString::number(r.CodeKbn),
            r.Shougou,
            r.Kana,
            QString::number(r.Nendo),
            r.Kishu,
            r.Kimatu,
            QString::number(r.Tanto),
            QStringLiteral("%1 %2 %3 %4").arg(r.SitenKanri).arg(r.SitenCnt).arg(r.BumonKanri).arg(r.BumonCnt),
            QStringLiteral("%1 %2").arg(r.Siwake).arg(r.TotalSiwake),
            QStringLiteral("%1.%2.%3 %4").arg(r.VerMajor).arg(r.VerMinor).arg(r.VerRevision).arg(r.VerText),
            QStringLiteral("%1 %2 %3 %4 %5")
                .arg(r.GassanDataKbn)
                .arg(r.UseMyNumberKbn)
                .arg(int(r.CloudShare))
                .arg(r.UpdateLock)
                .arg(r.ReadOnly)};
    };
    for (const int area : {SampleSet::kRegisterArea, SampleSet::kEmptyArea}) {
        SCOPED_TRACE(area);
        const QString folder = w.root().dataFolder(area);
        ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/vsacc2.ini")));
        TDataInfomation info;
        info.AppType = bratSA;
        TDataInfomationRec written, read;
        ASSERT_EQ(info.ReadIniFile(folder, written), 1);
        ASSERT_EQ(info.GetDataInfoRec(folder, read), 1);
        read.Status = brdsNone;
        EXPECT_EQ(fields(written), fields(read));
        EXPECT_FALSE(written.Shougou.isEmpty());
    }
}

} // namespace

#include "../GoldenRegister.h"
#include "AssetFixture.h"
#include "BuiltInEras.h"

#include "app/core/IntermediateFile.h"

#include "testkit/ReadOnlyFolder.h"
#include "testkit/ScriptedMessages.h"
#include "tools/sampleset/AssetRegister.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The intermediate file from end to end: a data-set database with assets of every
// depreciation method, written by the writing sequence and compared byte for byte with
// golden/intermediate.xml.
//
// The golden file was built from these hand-computed leaves (every other leaf of a record
// is empty; "+n" is n trailing spaces of a padded name). Fiscal year 2024-04-01 to
// 2025-03-31, months 1 to 12, lump-sum rounding mode 1.
//
// HJK160119 straight-line
//  line 1  器具備品 / パソコン, 2020-06-15, life 4, cost 400,000, end 200,000, year 100,000,
//          base 400,000, rate 0.25 (rules of 2007):
//          ZOKUSEI 2, 0100 器具備品+12, 0300 パソコン+12, 0410 令和 0420 2 0430 6 0440 15,
//          0510 令和 0520 2 0530 6, 0540 12, 0550 12, 0600 4, 0700 400000, 0900 400000,
//          1000 200000, 1300 200000, 1400 100000, 1600 300000, 2500 400000, 2600 0.250,
//          2700 100000, 2900 100000, 3000 3400 3500 100000
//  line 2  建物附属設備電気設備工事一式費用追加 (18 characters) / 𠮷野家の看板, 2007-03-31,
//          life 15, cost 1,000,019, end 40,000, year 10,000: 5 % = 50,000.95 -> 50,000 is at
//          least 40,000 + 10,000, the limit is reached:
//          0100 the first 16 characters, 0300 𠮷野家の看板+10 (𠮷 as &#134071;),
//          0410 平成 0420 19 0430 3 0440 31, 0510 平成 0520 19 0530 3, 0540 12, 0550 12,
//          0600 15, 0700 0900 1000019, 1000 1300 40000, 1400 10000, 1600 50000,
//          1700 100001 (10 % = 100,001.9), 1800 50000, 2400 10000, 3000 3400 3500 10000
// HJK160219 declining-balance
//  line 1  機械装置 / 旋盤, 2015-05-10, life 10, flags 0/0 -> 200 % table (0.250, 0.06552),
//          cost 1,000,000, end 134,464, year 65,536, base 200,000, rate 0.2, revised cost
//          262,144: guarantee 65,520 > 40,000:
//          ZOKUSEI 2, 0100 機械装置+12, 0300 旋盤+14, 0410 平成 0420 27 0430 5 0440 10, 0450 0,
//          0510 平成 0520 27 0530 5, 0540 12, 0550 12, 0600 10, 0700 0900 1000000,
//          1000 1300 134464, 1400 65536, 1600 200000, 1800 200000, 2500 0.200, 2600 40000,
//          2700 0.06552, 2800 65520, 2900 262144, 3000 0.250, 3100 65536, 3300 65536,
//          3400 3800 3900 65536
// HJK160419 lease
//  line 1  リース資産 / 複合機, 2024-07-01, life 5, months 4 to 12, cost 900, guarantee 0,
//          ordinary 100: ZOKUSEI 1, 0100 リース資産+11, 0300 複合機+13, 0410 令和 0420 6
//          0430 7 0440 1, 0510 令和 0520 6 0530 7, 1700 900, 1900 900, 2420 5, 2500 9, 2600 100;
//          then LEASE_OTHER with LEASE_BIKOU_UP and LEASE_BIKOU_DW empty
// HJK160619 equal amortisation
//  line 1  繰延資産 / 開業費, 2023-02-01, life 5, months 4 to 12, base 600,000, year 90,000:
//          ZOKUSEI 1, 0110 繰延資産+12, 0130 開業費+13, 0210 令和 0220 5 0230 2, 0300 600000,
//          0400 60, 0500 9, 0600 0700 90000
// HJK160719 small-amount
//  line 1  少額減価償却資産の特例による器具及び備品 (20 characters) / 椅子, 2024-06-30,
//          cost 250,000: 0110 少額減価償却資産の特例による器具, 0120 及び備品, 0310 椅子,
//          0410 令和 0420 6 0430 6, 0500 250000, 0700 250000
// HJK160819 lump-sum
//  lines 1-3  base 100 / 200 / 301, months 1 to 12, year 33 / 66 / 100:
//          0200 base, 0300 12, 0400 0500 year
//  IKKATU_TOUKI  0200 601, 0300 12, 0400 0500 201 (601 / 3 = 200.3333, mode 1: away from zero)
// SYSTEM: RC25, 1, function 5, 17.0.0, 会計ソフト Pro, 17.2.0.
// BASIC: client テスト&商事 (written テスト&amp;amp;商事), 20240401, 20250331, the fixed PATTERN.

namespace {

QByteArray golden()
{
    return testkit::readBytes(qEnvironmentVariable("VELMAR_SOURCE_DIR") +
                              QStringLiteral("/app/tests/db/golden/intermediate.xml"));
}

class IntermediateFileTest : public ::testing::Test {
protected:
    IntermediateFileTest() : exporter(QString(), 5)
    {
        exporter.PGNAME = QStringLiteral("会計ソフト Pro");
        exporter.PGVER = QStringLiteral("17.2.0");
        exporter.KOMONSAKI = QStringLiteral("テスト&商事");
        exporter.JIGYONENDOFROM = QDate(2024, 4, 1);
        exporter.JIGYONENDOTO = QDate(2025, 3, 31);
        exporter.ExpFilePath = d.dir.file(QStringLiteral("out/intermediate.xml"));
        exporter.setDataConnection(&d.db, &d.tr);
        AccInf.SDAI_HASUU1 = 1;
        QDir().mkpath(d.dir.file(QStringLiteral("out")));
    }

    void fillRegister()
    {
        for (const sampleset::Account& a : goldenRegisterAccounts())
            d.addAccount(a.first, a.second);
        for (const AssetRow& a : goldenRegister())
            d.addAsset(a);
    }

    AssetDatabase d;
    THojinZeiGenkaDataExport exporter;
    testkit::ScriptedMessages messages;
};

TEST_F(IntermediateFileTest, WritesTheGoldenFile)
{
    fillRegister();
    testkit::writeBytes(exporter.ExpFilePath, "an earlier export");
    EXPECT_EQ(writeIntermediateFile(exporter).end, TExportEnd::Created);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QByteArray bytes = testkit::readBytes(exporter.ExpFilePath);
    const QByteArray expected = golden();
    ASSERT_FALSE(expected.isEmpty());
    if (bytes != expected) {
        testkit::writeBytes(d.dir.file(QStringLiteral("actual.xml")), bytes);
        qsizetype i = 0;
        while (i < bytes.size() && i < expected.size() && bytes[i] == expected[i])
            ++i;
        ADD_FAILURE() << "first difference at byte " << i << ": "
                      << bytes.mid(std::max<qsizetype>(0, i - 80), 160).toStdString();
    }
    EXPECT_EQ(QDir(d.dir.file(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList{QStringLiteral("intermediate.xml")})
        << "no temporary file is left";
}

TEST_F(IntermediateFileTest, EmptyRegisterWritesNoFile)
{
    testkit::writeBytes(exporter.ExpFilePath, "an earlier export");
    EXPECT_EQ(writeIntermediateFile(exporter).end, TExportEnd::NothingToExport);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(messages.texts()[0], QStringLiteral("対象の減価償却資産が登録されていません。\r\r"));
    EXPECT_EQ(testkit::readBytes(exporter.ExpFilePath), QByteArray("an earlier export"));
}

TEST_F(IntermediateFileTest, BrokenAssetIsReportedTwiceAndWritesNoFile)
{
    fillRegister();
    d.addAsset(make(10, "K110", 6, QStringLiteral("日付のない資産"), QDate()));
    testkit::writeBytes(exporter.ExpFilePath, "an earlier export");
    EXPECT_EQ(writeIntermediateFile(exporter).end, TExportEnd::Failed);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.texts()[0],
              QStringLiteral("例外エラー\r取得年月が設定されていません。\r管理番号:10 資産名:日付のない資産\r\r"));
    EXPECT_EQ(messages.messages()[1].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.texts()[1], QStringLiteral("減価償却資産の取得に失敗しました。\r\r"));
    EXPECT_EQ(testkit::readBytes(exporter.ExpFilePath), QByteArray("an earlier export"));
}

TEST_F(IntermediateFileTest, MissingOutputFolderFailsWithoutAnyFile)
{
    fillRegister();
    exporter.ExpFilePath = d.dir.file(QStringLiteral("nowhere/intermediate.xml"));
    EXPECT_THROW(writeIntermediateFile(exporter), EXmlWriterError);
    EXPECT_FALSE(QDir(d.dir.file(QStringLiteral("nowhere"))).exists());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(IntermediateFileTest, ReadOnlyOutputFolderKeepsTheEarlierFile)
{
    fillRegister();
    testkit::writeBytes(exporter.ExpFilePath, "an earlier export");
    {
        testkit::ReadOnlyFolder ro(d.dir.file(QStringLiteral("out")));
        if (!ro.active())
            GTEST_SKIP() << "no way to make a folder read-only for this user";
        EXPECT_THROW(writeIntermediateFile(exporter), EXmlWriterError);
    }
    EXPECT_EQ(testkit::readBytes(exporter.ExpFilePath), QByteArray("an earlier export"));
    EXPECT_EQ(QDir(d.dir.file(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList{QStringLiteral("intermediate.xml")});
}

// A register large enough that the streamed file goes to disk in several chunks before
// the end (each straight-line record takes about 2.5 KB, a chunk 256 KB).
class StreamedIntermediateFileTest : public IntermediateFileTest {
protected:
    void fillLargeRegister()
    {
        d.clear();
        sampleset::AssetWriter w(d.db);
        w.addAccounts(sampleset::sampleAccounts());
        w.addAssets(sampleset::generatedRegister(1200));
    }

    QStringList filesInOut() const { return QDir(d.dir.file(QStringLiteral("out"))).entryList(QDir::Files); }
};

TEST_F(StreamedIntermediateFileTest, StreamedFileHasTheBytesOfTheWholeDocument)
{
    fillLargeRegister();
    ASSERT_EQ(writeIntermediateFile(exporter).end, TExportEnd::Created);
    const QByteArray streamed = testkit::readBytes(exporter.ExpFilePath);
    ASSERT_GT(streamed.size(), 3 * 256 * 1024) << "the file is written in several chunks";

    TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    exporter.SetSystemNode(doc);
    exporter.SetBasicNode(doc);
    exporter.SetDataNode(doc);
    const QString whole = d.dir.file(QStringLiteral("whole.xml"));
    doc.pcXmlSaveToFile(whole);
    EXPECT_TRUE(streamed == testkit::readBytes(whole));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(d.tr.inTransaction());
}

TEST_F(StreamedIntermediateFileTest, BrokenAssetAfterTheFirstChunksLeavesNoFileAndKeepsTheEarlierOne)
{
    fillLargeRegister();
    // Leases are written after the straight-line and declining-balance sections.
    AssetRow broken = make(900001, "", 6, QStringLiteral("日付のない資産"), QDate());
    broken.kcode = sampleset::sampleAccounts().front().first;
    d.addAsset(broken);
    testkit::writeBytes(exporter.ExpFilePath, "an earlier export");
    EXPECT_EQ(writeIntermediateFile(exporter).end, TExportEnd::Failed);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.texts()[0],
              QStringLiteral("例外エラー\r取得年月が設定されていません。\r管理番号:900001 資産名:日付のない資産\r\r"));
    EXPECT_EQ(messages.texts()[1], QStringLiteral("減価償却資産の取得に失敗しました。\r\r"));
    EXPECT_EQ(testkit::readBytes(exporter.ExpFilePath), QByteArray("an earlier export"));
    EXPECT_EQ(filesInOut(), QStringList{QStringLiteral("intermediate.xml")}) << "no temporary file is left";
    EXPECT_FALSE(d.tr.inTransaction());
}

TEST_F(StreamedIntermediateFileTest, ValueThatXmlCannotCarryIsTheWritersErrorNotAReadingError)
{
    fillLargeRegister();
    AssetRow bad = make(900001, "", 6, QStringLiteral("制御\x01文字"), QDate(2024, 7, 1));
    bad.kcode = sampleset::sampleAccounts().front().first;
    d.addAsset(bad);
    testkit::writeBytes(exporter.ExpFilePath, "an earlier export");
    try {
        writeIntermediateFile(exporter);
        ADD_FAILURE() << "the export succeeded";
    } catch (const EXmlWriterError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("U+0001"))) << e.text().toStdString();
    }
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testkit::readBytes(exporter.ExpFilePath), QByteArray("an earlier export"));
    EXPECT_EQ(filesInOut(), QStringList{QStringLiteral("intermediate.xml")});
    EXPECT_FALSE(d.tr.inTransaction()) << "the reading's transaction is ended";
}

TEST_F(StreamedIntermediateFileTest, MissingOutputFolderFailsAtTheFirstChunkWithoutAnyFile)
{
    fillLargeRegister();
    exporter.ExpFilePath = d.dir.file(QStringLiteral("nowhere/intermediate.xml"));
    EXPECT_THROW(writeIntermediateFile(exporter), EXmlWriterError);
    EXPECT_FALSE(QDir(d.dir.file(QStringLiteral("nowhere"))).exists());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(d.tr.inTransaction());
}

} // namespace

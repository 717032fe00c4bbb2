/*
 * Tests the ACCREG, ACCREG_BLOB_BINARY and MSD_HOUKOKU stores against a SettingsDb fixture
 * database. Each test calls the store functions and then checks the raw rows with row(), which
 * reads in a transaction of its own, so a check sees only committed data. SetUp and TearDown reset
 * the process values and the system definition. SetUp also points SystemDef.TEMP at a folder
 * inside the fixture directory, where picture blobs are written out. Several tests check whether
 * db.datTr is left in a transaction after the calls.
 */
#include "SettingsDb.h"

#include "common/AccReg.h"
#include "common/ProcessValues.h"
#include "common/QueryFactory.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "platform/Currency.h"
#include "platform/OsError.h"
#include "platform/firebird/Statement.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class AccRegTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        // Blob reads write their files here, and the picture test checks the returned paths
        // against this folder.
        SystemDef.TEMP = db.dir.file(QStringLiteral("temp"));
        QDir().mkpath(SystemDef.TEMP);
    }
    void TearDown() override
    {
        resetProcessValues();
        resetSystemDef();
    }

    // One row's columns as texts ("<null>" for null), read in a transaction of its own.
    QStringList row(const QString& sql)
    {
        // Because this is a separate transaction, rows still uncommitted in db.datTr are not seen,
        // which TransactionRule relies on.
        fb::Transaction t(&db.dat);
        fb::Query q(&db.dat, &t);
        q.setSql(sql);
        q.open();
        QStringList out;
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                out << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        t.commit();
        return out;
    }
    QStringList accreg(const QString& group, const QString& code)
    {
        // The group and code are pasted into the SQL text as they are, so they must not contain a
        // quote.
        return row(QStringLiteral("SELECT ATYPE, ATEXT FROM ACCREG WHERE AGROUP='%1' AND ACODE='%2'").arg(group, code));
    }
    void exec(const QString& sql) { db.dat.executeImmediate(sql); }

    SettingsDb db;
};

const QString kText = QStringLiteral(u"文字");
const QString kBool = QStringLiteral(u"論理");
const QString kInt = QStringLiteral(u"整数");

// fnNewQuery and fnNewSql bind to the connection named by the alias, and true as the second
// argument selects db.datSs instead of db.datTr. With no seams installed both give null, and the
// last line puts the fixture's seams back.
TEST_F(AccRegTest, QueryFactoryBindsToTheDataModulesConnections)
{
    auto def = fnNewQuery(QStringLiteral("ACCDEF"));
    EXPECT_EQ(def->database(), &db.def);
    EXPECT_EQ(def->transaction(), &db.defTr);
    auto dat = fnNewQuery(QStringLiteral("ACCDAT"));
    EXPECT_EQ(dat->database(), &db.dat);
    EXPECT_EQ(dat->transaction(), &db.datTr);
    EXPECT_EQ(fnNewQuery(QStringLiteral("ACCDAT"), true)->transaction(), &db.datSs);
    EXPECT_TRUE(dat->sql().isEmpty());

    auto sql = fnNewSql(QStringLiteral("ACCDEF"));
    EXPECT_EQ(sql->transaction(), &db.defTr);
    EXPECT_EQ(fnNewSql(QStringLiteral("ACCDAT"), true)->transaction(), &db.datSs);
    EXPECT_EQ(fnNewSql(QStringLiteral("ACCDAT"), false)->transaction(), &db.datTr);

    installDatabaseSeams(nullptr);
    EXPECT_EQ(fnNewQuery(QStringLiteral("ACCDAT")), nullptr);
    EXPECT_EQ(fnNewSql(QStringLiteral("ACCDEF")), nullptr);
    installDatabaseSeams(&db);
}

TEST_F(AccRegTest, FirstReadStoresTheDefaultOnce)
{
    const QString group = QStringLiteral(u"基本設定");
    const QString key = QStringLiteral(u"合算データ区分");
    // The first read finds no row, stores the default text under the caller's type word, and
    // returns it converted, 0 as an int.
    const QVariant first = fnReadAccReg(group, key, kInt, QStringLiteral("0"));
    EXPECT_EQ(first, QVariant(0));
    EXPECT_EQ(accreg(group, key), (QStringList{kInt, QStringLiteral("0")}));

    exec(QStringLiteral(u"UPDATE ACCREG SET ATEXT='2' WHERE ACODE='合算データ区分'"));
    EXPECT_EQ(fnReadAccReg(group, key, kInt, QStringLiteral("0")), QVariant(2)); // the row, not the default
    // Still one row: a read with the row present inserts nothing.
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM ACCREG")), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(db.datTr.inTransaction());
}

TEST_F(AccRegTest, ReadingFollowsTheCallersTypeWord)
{
    exec(QStringLiteral(u"INSERT INTO ACCREG VALUES ('G', 'EMPTY', '文字', '')"));
    exec(QStringLiteral(u"INSERT INTO ACCREG VALUES ('G', 'NULL', '文字', NULL)"));
    exec(QStringLiteral(u"INSERT INTO ACCREG VALUES ('G', 'NUM', '整数', '120')"));
    exec(QStringLiteral(u"INSERT INTO ACCREG VALUES ('G', 'LOWER', '論理', 'true')"));
    exec(QStringLiteral(u"INSERT INTO ACCREG VALUES ('G', 'YES', '論理', 'yes')"));
    exec(QStringLiteral(u"INSERT INTO ACCREG VALUES ('G', 'ONE', '論理', '1')"));
    struct Case {
        const char* key;
        QString type;
        QVariant value;
    };
    // A stored empty or null text read as 文字 comes back as one space, and the same empty text read
    // as 整数 gives 0. 論理 is true only for "true" in any case, so "yes" and "1" are false, and an
    // unknown word gives "Data Type Error". The default "9" is never used, since every row exists.
    const Case cases[] = {
        {"EMPTY", kText, QStringLiteral(" ")},
        {"NULL", kText, QStringLiteral(" ")},
        {"EMPTY", kInt, 0},
        {"NUM", kText, QStringLiteral("120")},
        {"NUM", kInt, 120},
        {"LOWER", kBool, true},
        {"YES", kBool, false},
        {"ONE", kBool, false},
        {"NUM", QStringLiteral(u"番号"), QStringLiteral("Data Type Error")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnReadAccReg(QStringLiteral("G"), QLatin1String(c.key), c.type, QStringLiteral("9")), c.value)
            << c.key;
}

TEST_F(AccRegTest, ValuesComeBackAsWritten)
{
    struct Case {
        const char16_t* type;
        QVariant value;
        const char16_t* stored;
    };
    // Each value is written under its own key, checked as stored text, and read back equal. The
    // amount from Currency::fromRaw(1234500) is stored as "123.45", the date as yyyy/mm/dd, and
    // the date-time with seconds.
    const Case cases[] = {
        {u"文字", QStringLiteral(u"株式会社テスト"), u"株式会社テスト"},
        {u"論理", true, u"TRUE"},
        {u"論理", false, u"FALSE"},
        {u"日付", QDate(2024, 3, 31), u"2024/03/31"},
        {u"整数", 35, u"35"},
        {u"金額", QVariant::fromValue(Currency::fromRaw(1234500)), u"123.45"},
        {u"実数", 1.5, u"1.5"},
        {u"日時", QDateTime(QDate(2024, 4, 1), QTime(13, 2, 3)), u"2024/04/01 13:02:03"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString key = QStringLiteral("K%1").arg(++n);
        const QString type = QString::fromUtf16(c.type);
        pcWriteAccReg(QStringLiteral("G"), key, type, c.value);
        EXPECT_EQ(accreg(QStringLiteral("G"), key), (QStringList{type, QString::fromUtf16(c.stored)}));
        EXPECT_EQ(fnReadAccReg(QStringLiteral("G"), key, type, QString()), c.value) << key.toStdString();
    }
    EXPECT_FALSE(db.datTr.inTransaction());
}

TEST_F(AccRegTest, WritingKeepsTheStoredTypeWordAndAnUnknownWordStoresNoText)
{
    // Rewriting K with 文字 keeps the stored word 整数 and replaces only the text.
    pcWriteAccReg(QStringLiteral("G"), QStringLiteral("K"), kInt, 5);
    pcWriteAccReg(QStringLiteral("G"), QStringLiteral("K"), kText, QStringLiteral("abc"));
    EXPECT_EQ(accreg(QStringLiteral("G"), QStringLiteral("K")), (QStringList{kInt, QStringLiteral("abc")}));

    // A word the store does not know leaves ATEXT null, both for a new row and for the existing K,
    // whose word again stays.
    pcWriteAccReg(QStringLiteral("G"), QStringLiteral("U"), QStringLiteral(u"不明"), QStringLiteral("abc"));
    EXPECT_EQ(accreg(QStringLiteral("G"), QStringLiteral("U")),
              (QStringList{QStringLiteral(u"不明"), QStringLiteral("<null>")}));
    pcWriteAccReg(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral(u"不明"), QStringLiteral("x"));
    EXPECT_EQ(accreg(QStringLiteral("G"), QStringLiteral("K")), (QStringList{kInt, QStringLiteral("<null>")}));

    // The delete removes only the K row; U remains.
    pcDeleteAccReg(QStringLiteral("G"), QStringLiteral("K"));
    EXPECT_TRUE(accreg(QStringLiteral("G"), QStringLiteral("K")).isEmpty());
    EXPECT_FALSE(accreg(QStringLiteral("G"), QStringLiteral("U")).isEmpty());
}

// A caller that holds the data transaction open keeps the store's changes inside it; a
// failed call rolls back only what it started itself, and raises the error again.
TEST_F(AccRegTest, TransactionRule)
{
    // The caller's transaction is active, so the insert of NEW and the write of MINE join it, and
    // the rollback undoes both, leaving the table empty.
    db.datTr.startTransaction();
    fb::Query mine(&db.dat, &db.datTr);
    mine.setSql(QStringLiteral(u"INSERT INTO ACCREG VALUES ('G', 'MINE', '文字', 'x')"));
    mine.execSQL();
    fnReadAccReg(QStringLiteral("G"), QStringLiteral("NEW"), kText, QStringLiteral("d"));
    pcWriteAccReg(QStringLiteral("G"), QStringLiteral("MINE"), kText, QStringLiteral("y"));
    EXPECT_TRUE(db.datTr.inTransaction());
    EXPECT_TRUE(accreg(QStringLiteral("G"), QStringLiteral("NEW")).isEmpty()); // not committed
    db.datTr.rollback();
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM ACCREG")), QStringList{QStringLiteral("0")});

    // A key longer than the column: the insert fails, the error reaches the caller, and
    // the transaction this call started is not left open.
    EXPECT_THROW(fnReadAccReg(QStringLiteral("G"), QString(50, QLatin1Char('k')), kText, QString()), fb::Error);
    EXPECT_FALSE(db.datTr.inTransaction());

    db.datTr.startTransaction();
    EXPECT_THROW(fnReadAccReg(QStringLiteral("G"), QString(50, QLatin1Char('k')), kText, QString()), fb::Error);
    EXPECT_TRUE(db.datTr.inTransaction()); // the caller's, left for the caller to end
    db.datTr.rollback();

    // A value of the wrong kind is refused before anything is written.
    EXPECT_THROW(pcWriteAccReg(QStringLiteral("G"), QStringLiteral("N"), kInt, QStringLiteral("abc")),
                 rtl::ConvertError);
    EXPECT_TRUE(accreg(QStringLiteral("G"), QStringLiteral("N")).isEmpty());
}

// A look-up under a caller's read-only transaction still stores a missing default: in a
// writing transaction of its own, committed at once, the caller's left open and read-only.
TEST_F(AccRegTest, AMissingDefaultIsStoredUnderAReadOnlyTransaction)
{
    // The "read" parameter makes db.datTr read-only once started.
    db.datTr.params() << QStringLiteral("read");
    db.datTr.startTransaction();
    EXPECT_EQ(fnReadAccReg(QStringLiteral("G"), QStringLiteral("NEW"), kText, QStringLiteral("d")), QVariant("d"));
    EXPECT_TRUE(db.datTr.inTransaction());
    EXPECT_TRUE(db.datTr.readOnly());
    EXPECT_EQ(accreg(QStringLiteral("G"), QStringLiteral("NEW")), (QStringList{kText, QStringLiteral("d")}));
    // The stored "d" wins over the new default "e".
    EXPECT_EQ(fnReadAccReg(QStringLiteral("G"), QStringLiteral("NEW"), kText, QStringLiteral("e")), QVariant("d"));
    db.datTr.rollback();
    EXPECT_EQ(accreg(QStringLiteral("G"), QStringLiteral("NEW")), (QStringList{kText, QStringLiteral("d")}));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM ACCREG")), QStringList{QStringLiteral("1")});
}

TEST_F(AccRegTest, PicturesComeBackAsFilesThatAreNeverOverwritten)
{
    const QString source = db.dir.file(QStringLiteral("seal.jpg"));
    const QByteArray jpeg("\xff\xd8\xff\xe0 jpeg bytes \x00\x01\x02\xff\xd9", 22);
    testkit::writeBytes(source, jpeg);
    // The blob row keeps the type word given, 画Ｊ here.
    pcWriteAccRegBlob(QStringLiteral(u"印影"), QStringLiteral("1"), QStringLiteral(u"画Ｊ"), source);
    EXPECT_EQ(row(QStringLiteral("SELECT FTYPE FROM ACCREG_BLOB_BINARY")), QStringList{QStringLiteral(u"画Ｊ")});

    // A picture read returns the path of a new file under SystemDef.TEMP whose name starts with
    // accreg- and, for this picture, ends in .jpg.
    const QString first = fnReadAccRegBlob(QStringLiteral(u"印影"), QStringLiteral("1"), QString()).toString();
    EXPECT_TRUE(first.startsWith(SystemDef.TEMP + QStringLiteral("/accreg-"))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(testkit::readBytes(first), jpeg);

    const QByteArray bmp("BM bitmap", 9);
    testkit::writeBytes(source, bmp);
    pcWriteAccRegBlob(QStringLiteral(u"印影"), QStringLiteral("2"), QStringLiteral(u"画像"), source);
    const QString second = fnReadAccRegBlob(QStringLiteral(u"印影"), QStringLiteral("2"), QString()).toString();
    // Reading the same key twice gives two different files, so a file already handed out is not
    // overwritten; the checks below show each file still holds its own bytes.
    const QString third = fnReadAccRegBlob(QStringLiteral(u"印影"), QStringLiteral("2"), QString()).toString();
    EXPECT_TRUE(second.endsWith(QStringLiteral(".bmp")));
    EXPECT_NE(second, third);
    EXPECT_EQ(testkit::readBytes(first), jpeg); // the first picture handed out is still itself
    EXPECT_EQ(testkit::readBytes(second), bmp);
    EXPECT_EQ(testkit::readBytes(third), bmp);

    // A missing key gives an invalid QVariant, and a missing source file raises OsError without
    // adding a row, leaving the count at 2.
    EXPECT_FALSE(fnReadAccRegBlob(QStringLiteral(u"印影"), QStringLiteral("none"), QString()).isValid());
    EXPECT_THROW(pcWriteAccRegBlob(QStringLiteral(u"印影"), QStringLiteral("3"), QStringLiteral(u"画像"),
                                   db.dir.file(QStringLiteral("missing.bmp"))),
                 platform::OsError);
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM ACCREG_BLOB_BINARY")), QStringList{QStringLiteral("2")});
}

TEST_F(AccRegTest, MemosAreCodePage932Lines)
{
    pcWriteAccRegBlob(QStringLiteral("M"), QStringLiteral("1"), QStringLiteral(u"メモ"),
                      QStringLiteral(u"一行目\n二行目"));
    fb::Transaction t(&db.dat);
    fb::Query q(&db.dat, &t);
    q.setSql(QStringLiteral("SELECT FVALUE FROM ACCREG_BLOB_BINARY WHERE FKEY='1'"));
    q.open();
    // The stored bytes are the code page 932 form of the memo, with CR LF after every line, the
    // last one too.
    EXPECT_EQ(q.fieldByName(QStringLiteral("FVALUE")).asBytes(),
              QByteArray("\x88\xea\x8d\x73\x96\xda\r\n\x93\xf1\x8d\x73\x96\xda\r\n"));
    t.commit();
    // Reading decodes the bytes back, so the text returns with CR LF line ends instead of the
    // single LF written.
    EXPECT_EQ(fnReadAccRegBlob(QStringLiteral("M"), QStringLiteral("1"), QString()),
              QVariant(QStringLiteral(u"一行目\r\n二行目\r\n")));

    // A character the code page cannot hold is refused, and the stored memo stays.
    EXPECT_THROW(
        pcWriteAccRegBlob(QStringLiteral("M"), QStringLiteral("1"), QStringLiteral(u"メモ"), QStringLiteral(u"€100")),
        rtl::ConvertError);
    EXPECT_EQ(fnReadAccRegBlob(QStringLiteral("M"), QStringLiteral("1"), QString()),
              QVariant(QStringLiteral(u"一行目\r\n二行目\r\n")));

    pcWriteAccRegBlob(QStringLiteral("M"), QStringLiteral("2"), QStringLiteral(u"メモ"), QStringLiteral("x"));
    // The custom WHERE clause deletes the group's rows whose key differs from "1", so only key 2
    // goes; the call after it, with the default condition, removes key 1.
    pcDeleteAccRegBlob(QStringLiteral("M"), QStringLiteral("1"),
                       QStringLiteral("WHERE FGROUP=:FGROUP AND FKEY<>:FKEY"));
    EXPECT_EQ(row(QStringLiteral("SELECT FKEY FROM ACCREG_BLOB_BINARY")), QStringList{QStringLiteral("1")});
    pcDeleteAccRegBlob(QStringLiteral("M"), QStringLiteral("1"));
    EXPECT_TRUE(row(QStringLiteral("SELECT FKEY FROM ACCREG_BLOB_BINARY")).isEmpty());
}

TEST_F(AccRegTest, CorporateProfile)
{
    // A missing 日付 entry reads as a null QDate and is stored with an empty text.
    EXPECT_EQ(
        fnReadMsdHoukoku(QStringLiteral(u"法人概要"), QStringLiteral(u"設立"), QStringLiteral(u"日付"), QString()),
        QVariant(QDate()));
    EXPECT_EQ(row(QStringLiteral(u"SELECT MDTYPE, MDTEXT1 FROM MSD_HOUKOKU WHERE MDCODE='設立'")),
              (QStringList{QStringLiteral(u"日付"), QString()}));
    // MSD_HOUKOKU does not know 実数, so the read gives the error text.
    EXPECT_EQ(fnReadMsdHoukoku(QStringLiteral("G"), QStringLiteral("R"), QStringLiteral(u"実数"), QStringLiteral("1")),
              QVariant(QStringLiteral("Data Type Error")));

    struct Case {
        const char16_t* zaidan;
        const char16_t* iryo;
        bool expected;
    };
    // ACCREG is emptied before each case. 財団 gives true whatever the second entry says, 社団 gives
    // true only with 社会 or 特定, and no entries at all give false.
    const Case cases[] = {
        {u"財団", u"", true},      {u"社団", u"社会", true},  {u"社団", u"特定", true},
        {u"社団", u"一般", false}, {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM ACCREG"));
        if (c.zaidan) {
            pcWriteAccReg(QStringLiteral(u"法人概要"), QStringLiteral(u"財団社団"), kText,
                          QString::fromUtf16(c.zaidan));
            pcWriteAccReg(QStringLiteral(u"法人概要"), QStringLiteral(u"医療法人"), kText, QString::fromUtf16(c.iryo));
        }
        EXPECT_EQ(fnIsZaidanSyakaiTokutei(), c.expected);
    }

    exec(QStringLiteral("DELETE FROM ACCREG"));
    // On an empty table fnIsKikinAri is false and stores 無 under 基金 as a side effect; after 有 is
    // written it is true.
    EXPECT_FALSE(fnIsKikinAri());
    EXPECT_EQ(accreg(QStringLiteral(u"法人概要"), QStringLiteral(u"基金")),
              (QStringList{kText, QStringLiteral(u"無")}));
    pcWriteAccReg(QStringLiteral(u"法人概要"), QStringLiteral(u"基金"), kText, QStringLiteral(u"有"));
    EXPECT_TRUE(fnIsKikinAri());
}

} // namespace

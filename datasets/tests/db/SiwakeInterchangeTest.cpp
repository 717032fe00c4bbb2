// The journal interchange end to end: golden export files of the three layouts and of the
// consolidation variant read back into an emptied data set, imports that land whole or not
// at all, exports that never harm the earlier file, and files that are bad or held.

#include "JournalFixture.h"

#include "datasets/journal/SiwakeTextIO.h"
#include "platform/OsError.h"
#include "testkit/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString goldenPath(const QString& name)
{
    return qEnvironmentVariable("VELMAR_SOURCE_DIR") + QStringLiteral("/datasets/tests/db/golden/") + name;
}

QByteArray golden(const QString& name) { return testkit::readBytes(goldenPath(name)); }

// One layout-0 row of branch 01: debit 500, credit 100, both tax codes 910.
QString row(int dnum, qint64 amount, const QString& tekiyo = QStringLiteral(u"摘要"))
{
    return QStringList({QStringLiteral("2024/05/10"),
                        "0",
                        QString::number(dnum),
                        "0",
                        "01",
                        "",
                        "500",
                        "",
                        "",
                        "910",
                        "",
                        "100",
                        "",
                        "",
                        "910",
                        QString::number(amount),
                        "0",
                        "0",
                        "0",
                        "0",
                        "0",
                        QStringLiteral("\"%1\"").arg(tekiyo),
                        "\"\"",
                        "0",
                        "0",
                        "\"\"",
                        "\"\"",
                        "\"0\"",
                        "",
                        QStringLiteral("2024/05/10")})
        .join(QLatin1Char('\t'));
}

// Holds an exclusive lock on a file, as another program that opened it without sharing.
class HeldFile {
public:
    explicit HeldFile(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldFile() { ::close(m_fd); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    int m_fd;
};

class SiwakeInterchange : public JournalFixture {
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        SystemDef.OPSCODE = QStringLiteral("01");
        SystemDef.GROUPID = 1;
        AccInf.SITEN_KANRI = 1;
        io.setIBTransaction(&tr);
        io.setSeparator(QStringLiteral("\t"));
        io.setSCODE(QStringLiteral("01"));
    }

    QString writeFile(const QString& name, const QStringList& lines)
    {
        const QString p = dir.file(name);
        testkit::writeBytes(p, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return p;
    }

    // The small data set of the goldens: two branches, a sub-account, a department, an
    // individual cost code, a linked denpyou line of two entries (group 1), an approved
    // entry, a quote in a text; written through the writer, then given fixed times.
    void seedJournal()
    {
        AccInf.KobetuGenka_Use = 1;
        AccInf.KobetuGenkaLenMode = brkbLen4;
        writer.setTransStart(true);
        writer.ExecuteKobetuGenkaList();
        auto put = [&](const char* scode, QDate day, int kessan, const char* left, const char* lh, const char* lb,
                       const char* right, qint64 amount, int dnum, int snum, int linkKbn, int linkRec,
                       const QString& tek, const QString& tor, const QString& memo) {
            TSWKREC r;
            writer.InitSiwakeRec(r, kessan, day);
            r.SCODE = QString::fromLatin1(scode);
            r.LK.KCODE = QString::fromLatin1(left);
            r.LK.HCODE = QString::fromLatin1(lh);
            r.LK.BCODE = QString::fromLatin1(lb);
            r.RK.KCODE = QString::fromLatin1(right);
            r.KINGAKU = Currency::fromUnits(amount);
            r.DNUM = dnum;
            r.SNUM = snum;
            r.TAXCALCU = 2;
            r.LINKKUB = linkKbn;
            r.LINKREC = linkRec;
            r.TEKTEXT = tek;
            r.TORTEXT = tor;
            r.COMMENT = memo;
            int no = 0;
            QString msg;
            writer.setTransStart(false);
            ASSERT_TRUE(writer.TestSiwake(r, no, msg)) << msg.toStdString();
            writer.IsYuukoKobetuGenkaSiwake(r);
            ASSERT_GT(writer.PutSiwake(r), 0);
        };
        tr.startTransaction();
        put("01", QDate(2024, 5, 10), 0, "200", "01", "", "100", 1000, 1, 0, 12, 1, QStringLiteral(u"売上 \"A\""),
            QStringLiteral(u"取引先"), QStringLiteral(u"メモです"));
        put("01", QDate(2024, 5, 10), 0, "300", "", "10", "100", 2000, 1, 7, 12, 1, QStringLiteral(u"経費"), QString(),
            QString());
        put("02", QDate(2024, 6, 1), 0, "900", "", "", "900", 500, 2, 0, 0, 0, QStringLiteral(u"支店"), QString(),
            QString());
        put("01", QDate(2025, 3, 31), 1, "500", "", "", "100", 9999999999LL, 0, 0, 0, 0, QStringLiteral(u"決算"),
            QString(), QString());
        tr.commit();
        exec(QStringLiteral("UPDATE SIWAKE SET RTIME = '2024-06-30 10:20:30'"));
        exec(QStringLiteral(u"UPDATE SIWAKE2 SET SHONIN_OPCODE = 10005, SHONIN_NAME = '承認者', "
                            u"SHONIN_HIZUKE = '2024-07-01 09:00:00' WHERE SWKREC = (SELECT MIN(SWKREC) FROM SIWAKE)"));
    }

    QByteArray exportFile(std::uint8_t layout, bool gassan, const QString& name)
    {
        io.FFileFormat = layout;
        io.setGassanIO(gassan);
        const QString out = dir.file(name);
        EXPECT_TRUE(io.fnSiwakeOutput(out, QStringLiteral(","), kJournal));
        return testkit::readBytes(out);
    }

    // The entries as the interchange carries them (numbers drawn anew, so compared as
    // the data set draws them from empty).
    QStringList entries(bool withTimes)
    {
        return testkit::queryRows(
            db, QStringLiteral("SELECT HIZUKE, MNUM, KESSAN, DNUM, SNUM, SCODE, USERCODE, HCODE, BCODE, KNAME, HNAME, "
                               "BNAME, TAXCODE, R_USERCODE, R_HCODE, R_BCODE, R_KNAME, R_TAXCODE, KINGAKU, ZEIGAKU, "
                               "TAXCALCU, OLDRATE, TEKTEXT, TORTEXT, COMMENT, LINKKUB, LINKREC%1 FROM SIWAKE_VIEW "
                               "WHERE TAISHAKU = 1 AND DELFLG = 0 ORDER BY HIZUKE, KINGAKU")
                    .arg(withTimes ? QStringLiteral(", RTIME, SHONIN_OPCODE, SHONIN_NAME, SHONIN_HIZUKE") : QString()));
    }

    QStringList liveEntries()
    {
        return testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE TAISHAKU = 1"));
    }

    const QStringList kJournal = {QStringLiteral("SELECT * FROM SIWAKE_VIEW"),
                                  QStringLiteral("WHERE TAISHAKU = 1 AND DELFLG = 0 ORDER BY HIZUKE, REC")};
    TSiwakeTextIO io;
};

} // namespace

TEST_F(SiwakeInterchange, ExportsMatchTheGoldenFilesAndComeBackAsTheSameEntries)
{
    seedJournal();
    const QStringList before = entries(false);
    const QStringList beforeWithTimes = entries(true);
    struct Case {
        std::uint8_t layout;
        bool gassan;
        const char* golden;
    };
    const Case cases[] = {{0, false, "journal-layout0.txt"},
                          {1, false, "journal-layout1.txt"},
                          {2, false, "journal-layout2.txt"},
                          {0, true, "journal-consolidation.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const QString name = QString::fromLatin1(c.golden);
        const QByteArray bytes = exportFile(c.layout, c.gassan, name);
        // A changed behaviour writes its new golden file with VELMAR_UPDATE_GOLDEN set.
        if (qEnvironmentVariableIsSet("VELMAR_UPDATE_GOLDEN"))
            testkit::writeBytes(goldenPath(name), bytes);
        EXPECT_EQ(bytes.toStdString(), golden(name).toStdString());
    }

    // Layout 0 and the consolidation variant are read back into the emptied data set.
    for (const Case& c : {cases[0], cases[3]}) {
        SCOPED_TRACE(c.golden);
        exec(QStringLiteral("DELETE FROM SIWAKE"));
        io.setGassanIO(c.gassan);
        io.setHokaSitenGet(true);
        io.setWriteLock(false);
        ASSERT_TRUE(io.fnSiwakeInput(dir.file(QString::fromLatin1(c.golden)), QStringLiteral("\t")));
        EXPECT_EQ(io.ErrCount(), 0) << io.LogList().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(entries(false).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
        if (c.gassan) {
            // Times and approvals travel too: the entries and their export are the same.
            EXPECT_EQ(entries(true).join(QLatin1Char('\n')).toStdString(),
                      beforeWithTimes.join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(exportFile(0, true, QStringLiteral("again.txt")).toStdString(),
                      golden(QString::fromLatin1(c.golden)).toStdString());
        }
    }
}

TEST_F(SiwakeInterchange, AnImportThatFailsHalfWayLeavesNothingAndCanBeRepeated)
{
    // A database error on the marked row 1,500 of 1,600: past the old commit every 1,000.
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_MARKED 'marked row'"));
    exec(QStringLiteral("CREATE TRIGGER T_TEST_MARKED FOR SIWAKE BEFORE INSERT AS BEGIN "
                        "IF (NEW.TEKTEXT = 'FAIL') THEN EXCEPTION E_TEST_MARKED; END"));
    QStringList lines = {AccInf.SHOUGOU};
    for (int i = 1; i <= 1600; ++i)
        lines << row(i % 7, i, i == 1500 ? QStringLiteral("FAIL") : QStringLiteral(u"摘要"));
    // A row of the other branch on the way loads that branch's masters: no commit there.
    lines[700].replace(QStringLiteral("\t01\t"), QStringLiteral("\t02\t"));
    const QString p = writeFile(QStringLiteral("big.txt"), lines);
    const QByteArray original = testkit::readBytes(p);
    io.setLogTxtWrite(true);
    EXPECT_THROW(io.fnSiwakeInput(p, QStringLiteral("\t")), fb::Error);
    EXPECT_FALSE(tr.inTransaction()); // what the import started is rolled back
    EXPECT_EQ(liveEntries(), QStringList({"0"}));
    EXPECT_EQ(testkit::readBytes(p), original); // no marker
    ASSERT_FALSE(io.LogList().isEmpty());
    EXPECT_TRUE(io.LogList().at(io.LogList().size() - 2).startsWith(QStringLiteral(u"// [IB例外] Code=")))
        << io.LogList().join(QLatin1Char('\n')).toStdString();
    const QString log = QString::fromUtf8(testkit::readBytes(io.LogTxtPath()));
    EXPECT_TRUE(log.contains(QStringLiteral(u" 1500行目 E-0:[IB例外] Code="))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("marked row"))) << log.toStdString();

    // The file fixed, imported again: each entry once, the groups drawn once, the marker.
    lines[1500] = row(1500 % 7, 1500);
    testkit::writeBytes(p, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 1599);
    EXPECT_EQ(io.ErrCount(), 1); // the other branch's row
    tr.commit();
    EXPECT_EQ(liveEntries(), QStringList({"1599"}));
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT COUNT(DISTINCT KINGAKU), COUNT(DISTINCT DNUM) FROM "
                                                    "SIWAKE WHERE TAISHAKU = 1")),
              QStringList({"1599|7"}));
    EXPECT_TRUE(testkit::readBytes(p).endsWith("\r\n.Lock\r\n"));
}

TEST_F(SiwakeInterchange, AFailedImportInsideTheCallersTransactionTakesItsOtherWorkBack)
{
    // The consolidation run imports inside its own open transaction: its other sums
    // stand or fall with the journal step.
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_MARKED 'marked row'"));
    exec(QStringLiteral("CREATE TRIGGER T_TEST_MARKED FOR SIWAKE BEFORE INSERT AS BEGIN "
                        "IF (NEW.TEKTEXT = 'FAIL') THEN EXCEPTION E_TEST_MARKED; END"));
    const QString p = writeFile(QStringLiteral("g.txt"),
                                {AccInf.SHOUGOU, row(1, 100), row(2, 200), row(0, 300, QStringLiteral("FAIL"))});
    tr.startTransaction();
    fb::Sql sums(&db, &tr);
    sums.setSql(QStringLiteral("UPDATE SISETUMST SET SNAME = 'summed' WHERE SCODE = '01'"));
    sums.execute();
    io.setWriteLock(false);
    EXPECT_THROW(io.fnSiwakeInput(p, QStringLiteral("\t")), fb::Error);
    EXPECT_FALSE(tr.inTransaction()); // taken back whole, the caller's work with it
    EXPECT_EQ(liveEntries(), QStringList({"0"}));
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT SNAME FROM SISETUMST WHERE SCODE = '01'")),
              QStringList({"HQ"}));
}

TEST_F(SiwakeInterchange, BadRowsAreRefusedAndOnlyTheMarkerChangesTheFile)
{
    // Enough good text first that the file reads as UTF-8; then a row with bytes UTF-8
    // does not know, one with a field too many, one too few.
    QByteArray bytes = AccInf.SHOUGOU.toUtf8() + "\r\n";
    for (int i = 1; i <= 6; ++i)
        bytes += row(0, i * 100).toUtf8() + "\r\n";
    QByteArray bad = row(0, 777).toUtf8();
    bad.replace(QStringLiteral(u"摘要").toUtf8(), "\xE6\x91\x98\xC3\x28");
    bytes += bad + "\r\n";
    bytes += row(0, 800).toUtf8() + "\tx\r\n";
    QString shortRow = row(0, 900);
    shortRow.truncate(shortRow.lastIndexOf(QLatin1Char('\t')));
    bytes += shortRow.toUtf8() + "\r\n";
    const QString p = dir.file(QStringLiteral("bad.txt"));
    testkit::writeBytes(p, bytes);
    io.setLogFormatType(1);
    ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 6);
    EXPECT_EQ(io.ErrCount(), 3);
    EXPECT_EQ(
        io.LogList(),
        QStringList({QStringLiteral(u"(ファイル形式) 文字コードを読み取れない文字が含まれています。"),
                     QStringLiteral(u"(ファイル形式) セパレーター(タブ)で区切られた項目(ﾌｨｰﾙﾄﾞ)が多いです。"),
                     QStringLiteral(u"(ファイル形式) セパレーター(タブ)で区切られた項目(ﾌｨｰﾙﾄﾞ)が足りません。")}));
    tr.commit();
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT SUM(KINGAKU) FROM SIWAKE WHERE TAISHAKU = 1")),
              QStringList({"2100"}));
    EXPECT_EQ(testkit::readBytes(p), bytes + ".Lock\r\n");

    // A file whose every row is refused is marked as read all the same.
    const QString refused = writeFile(QStringLiteral("refused.txt"), {AccInf.SHOUGOU, row(0, 0)});
    ASSERT_TRUE(io.fnSiwakeInput(refused, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 0);
    EXPECT_EQ(io.ErrCount(), 1);
    EXPECT_TRUE(testkit::readBytes(refused).endsWith("\r\n.Lock\r\n"));
}

TEST_F(SiwakeInterchange, FilesWithoutTheCompanyOrHeldByAnotherProgramAreNotImported)
{
    const QString empty = dir.file(QStringLiteral("empty.txt"));
    testkit::writeBytes(empty, QByteArray());
    const QString noCompany = writeFile(QStringLiteral("nocompany.txt"), {row(0, 100)});
    const QString held = writeFile(QStringLiteral("held.txt"), {AccInf.SHOUGOU, row(0, 100)});
    for (const QString& p : {empty, noCompany}) {
        const QByteArray before = testkit::readBytes(p);
        EXPECT_FALSE(io.fnSiwakeInput(p, QStringLiteral("\t")));
        EXPECT_EQ(testkit::readBytes(p), before);
    }
    EXPECT_TRUE(messages.messages().empty());
    {
        const QByteArray before = testkit::readBytes(held);
        HeldFile holder(held);
        EXPECT_FALSE(io.fnSiwakeInput(held, QStringLiteral("\t")));
        EXPECT_EQ(testkit::readBytes(held), before);
    }
    // Both tests of the file report it once each.
    EXPECT_EQ(messages.texts().filter(QStringLiteral(u"ファイルの参照に失敗しました。")).size(), 2);
    EXPECT_EQ(liveEntries(), QStringList({"0"}));
    // Let go, the file is imported.
    EXPECT_TRUE(io.fnSiwakeInput(held, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 1);
}

TEST_F(SiwakeInterchange, AFailedExportLeavesTheEarlierFile)
{
    seedJournal();
    const QString folder = dir.file(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString out = folder + QStringLiteral("/journal.txt");
    const QByteArray earlier = "earlier export\r\n";
    testkit::writeBytes(out, earlier);

    // A query that fails on its third row, after two rows were written.
    const QStringList failing = {QStringLiteral("SELECT V.*, 1 / (V.KINGAKU - 500) AS BOOM FROM SIWAKE_VIEW V"),
                                 QStringLiteral("WHERE V.TAISHAKU = 1 ORDER BY V.HIZUKE, V.REC")};
    EXPECT_THROW(io.fnSiwakeOutput(out, QString(), failing), fb::Error);
    EXPECT_EQ(testkit::readBytes(out), earlier);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("journal.txt")}));
    EXPECT_FALSE(tr.inTransaction());

    // A file another program holds: the in-use message, false, the file as it was.
    {
        HeldFile holder(out);
        EXPECT_FALSE(io.fnSiwakeOutput(out, QString(), kJournal));
        EXPECT_EQ(testkit::readBytes(out), earlier);
    }
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().back().kind, platform::MessageKind::Information);
    EXPECT_EQ(messages.messages().back().text,
              QStringLiteral(u"journal.txt は使用中です。\r他のアプリケーションでファイルを開いている場合は、"
                             u"該当のアプリケーションを閉じてください。"));

    // A complete export replaces it.
    EXPECT_TRUE(io.fnSiwakeOutput(out, QString(), kJournal));
    EXPECT_TRUE(testkit::readBytes(out).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("journal.txt")}));
}

TEST_F(SiwakeInterchange, AnExportIntoAFolderThatCannotBeWrittenLeavesTheEarlierFile)
{
    seedJournal();
    const QString folder = dir.file(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString out = folder + QStringLiteral("/journal.txt");
    const QByteArray earlier = "earlier export\r\n";
    testkit::writeBytes(out, earlier);
    testkit::ReadOnlyFolder readOnly(folder);
    if (!readOnly.active())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_THROW(io.fnSiwakeOutput(out, QString(), kJournal), platform::OsError);
    EXPECT_EQ(testkit::readBytes(out), earlier);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("journal.txt")}));
    EXPECT_FALSE(tr.inTransaction());
}

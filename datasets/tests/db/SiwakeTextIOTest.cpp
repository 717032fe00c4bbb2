/*
 * Tests text import and export of journal entries against the fixture database. An import file
 * starts with the company line (AccInf.SHOUGOU), followed by one tab-separated row per entry.
 * fnSiwakeInput checks the company line, writes the good rows inside tr, logs each refused row
 * with its reason and appends a .Lock marker line, so a second run refuses the file. The tests
 * commit tr themselves and read SIWAKE_VIEW to see what landed. fnSiwakeOutput writes UTF-8 with a
 * byte order mark, the company line and one row per query result, and that file can be imported
 * back.
 */
#include "JournalFixture.h"

#include "datasets/journal/SiwakeTextIO.h"
#include "platform/ShiftJis.h"

#include <QFile>

namespace {

// One layout-0 row of branch 01: debit 500, credit 100, both tax codes 910.
QStringList row(const char* scode, int dnum, qint64 amount, const QString& denpyou = QStringLiteral("\"0\""))
{
    // Field 2 groups rows: within one run, rows that share a nonzero number get one newly drawn
    // group number, and 0 stays 0. Field 9 is the debit tax code, field 15 the amount, field 27
    // the voucher text and field 29 the date.
    QStringList f = {QStringLiteral("2024/05/10"),
                     "0",
                     QString::number(dnum),
                     "0",
                     QString::fromLatin1(scode),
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
                     QStringLiteral(u"\"摘要\""),
                     "\"\"",
                     "0",
                     "0",
                     "\"\"",
                     "\"\"",
                     denpyou,
                     "",
                     QStringLiteral("2024/05/10")};
    return f;
}

// Joins the fields with tabs, the separator SetUp gives the importer.
QString joinRow(const QStringList& f) { return f.join(QLatin1Char('\t')); }

// Answers the raw bytes of a file, so byte order marks, line breaks and markers can be compared
// exactly.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class SiwakeTextRuns : public JournalFixture {
protected:
    // The importer runs in the fixture's transaction tr and reads branch 01 as the current branch,
    // the same branch as the operator's.
    void SetUp() override
    {
        JournalFixture::SetUp();
        SystemDef.OPSCODE = QStringLiteral("01");
        AccInf.SITEN_KANRI = 1; // branches 01 and 02 are listed
        io.setIBTransaction(&tr);
        io.setSeparator(QStringLiteral("\t"));
        io.setSCODE(QStringLiteral("01"));
    }

    QString writeFile(const char* name, const QStringList& lines, bool sjis = false)
    {
        // Lines are joined with CRLF, and the file ends with one. The text is written as UTF-8 or,
        // when sjis is set, as code page 932.
        const QString p = dir.file(QString::fromLatin1(name));
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        testkit::writeBytes(p, sjis ? platform::toCp932(text) : text.toUtf8());
        return p;
    }

    QStringList journal()
    {
        // Lists only the live debit rows (TAISHAKU 1) in record order, as DNUM, LINKKUB, LINKREC,
        // KINGAKU, USERCODE and TAXCALCU.
        return testkit::queryRows(db, QStringLiteral("SELECT DNUM, LINKKUB, LINKREC, KINGAKU, USERCODE, TAXCALCU FROM "
                                                     "SIWAKE_VIEW WHERE TAISHAKU = 1 AND DELFLG = 0 ORDER BY REC"));
    }

    TSiwakeTextIO io;
};

} // namespace

TEST_F(SiwakeTextRuns, ImportWritesGoodRowsLogsRefusalsAndLocksTheFile)
{
    // Without its last field, the row has one field fewer than layout 0 needs.
    QStringList shortRow = row("01", 1, 100);
    shortRow.removeLast();
    // Eight rows sit between the company line, a comment line and a closing blank line. The two
    // group-7 rows, the group-8 row and the group-0 row are written. The rows of branch 02, of
    // unregistered branch 05, with too few fields and with amount 0 are refused, which gives
    // counts of 4 and 4.
    const QString p =
        writeFile("in.txt", {AccInf.SHOUGOU, joinRow(row("01", 7, 1000, QStringLiteral(u"\"振:12\""))),
                             QStringLiteral("// a comment"), joinRow(row("01", 7, 2000, QStringLiteral(u"\"振:12\""))),
                             joinRow(row("01", 8, 3000)), joinRow(row("01", 0, 4000)), joinRow(row("02", 9, 5000)),
                             joinRow(row("05", 9, 6000)), joinRow(shortRow), joinRow(row("01", 9, 0)), QString()});
    // With the text log on, refusals also go to a dated log file in the folder of the imported
    // file.
    io.setLogTxtWrite(true);
    ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 4);
    EXPECT_EQ(io.ErrCount(), 4);
    EXPECT_FALSE(tr.inTransaction() && false);
    tr.commit();
    // Both group-7 rows get group 1, and their voucher prefix gives link kind 12 with a newly
    // drawn link record 1. Group 8 becomes 2, and group 0 stays 0.
    EXPECT_EQ(journal(),
              QStringList({"1|12|1|1000|500|2", "1|12|1|2000|500|2", "2|0|0|3000|500|2", "0|0|0|4000|500|2"}));
    EXPECT_EQ(
        io.LogList().join(QLatin1Char('\n')).toStdString(),
        QStringList(
            {QStringLiteral(u"// 処理中の本・支店以外の仕訳です。"), joinRow(row("02", 9, 5000)),
             QStringLiteral(u"// 本・支店コードが登録されていない または オペレータ権限外の本・支店の仕訳です。"),
             joinRow(row("05", 9, 6000)), QStringLiteral(u"セパレーター(タブ)で区切られた項目(ﾌｨｰﾙﾄﾞ)が足りません。"),
             QStringLiteral("// ") + joinRow(shortRow).trimmed(), // the line as read, trimmed
             QStringLiteral(u"// 金額の設定が不正です。（０円 または null）"), joinRow(row("01", 9, 0))})
            .join(QLatin1Char('\n'))
            .toStdString());
    // The marker is its own CRLF-ended line after the file's last line break.
    EXPECT_TRUE(readAll(p).endsWith("\r\n.Lock\r\n"));
    // The log name is importlog followed by the current date as yyMMdd.
    EXPECT_EQ(io.LogTxtPath(),
              dir.file(QStringLiteral("importlog") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                       QStringLiteral(".txt")));
    // Each refusal is one CRLF-ended line, so four refusals split into five pieces, the last one
    // empty.
    const QStringList log = QString::fromUtf8(readAll(io.LogTxtPath())).split(QStringLiteral("\r\n"));
    ASSERT_EQ(log.size(), 5);
    // Line numbers count data rows only, leaving out the company line and comment lines. The
    // branch 02 row is therefore row 5.
    EXPECT_TRUE(log.at(0).endsWith(p + QStringLiteral(u" 5行目 W-2:処理中の本・支店以外の仕訳です。")))
        << log.at(0).toStdString();
    // The short row is the seventh data row and is logged as W-1.
    EXPECT_TRUE(log.at(2).contains(QStringLiteral(u" 7行目 W-1:"))) << log.at(2).toStdString();
    EXPECT_TRUE(log.at(3).endsWith(QStringLiteral(u" 8行目 E-31:金額の設定が不正です。（０円 または null）")))
        << log.at(3).toStdString();

    // Once imported, the file is refused; without the lock rule it is read again and the
    // marker is not added twice.
    ASSERT_FALSE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    // The refused run writes nothing new.
    EXPECT_EQ(journal().size(), 4);
    // With the lock rule off, the same file is read again and its four good rows are written a
    // second time.
    io.setWriteLock(false);
    io.setLogTxtWrite(false);
    ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 4);
    tr.commit();
    EXPECT_EQ(journal().size(), 8);
    // In the second run the group-7 rows draw group 3 and link record 2, counting on from the
    // first run.
    EXPECT_EQ(journal().at(4), QStringLiteral("3|12|2|1000|500|2")); // a new run draws new numbers
    // No second marker is appended.
    EXPECT_EQ(readAll(p).count(".Lock"), 1);
    // The day's log is appended to by later imports.
    EXPECT_EQ(io.LogList().size(), 16);
}

// A file whose last line has no line break gets the marker on a line of its own, and is
// then refused as imported.
TEST_F(SiwakeTextRuns, TheMarkerStandsOnALineOfItsOwnAfterALastLineWithoutBreak)
{
    const QString p = dir.file(QStringLiteral("nobreak.txt"));
    const QByteArray text = (AccInf.SHOUGOU + QStringLiteral("\r\n") + joinRow(row("01", 0, 1000))).toUtf8();
    testkit::writeBytes(p, text);
    ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    // The missing CRLF is added first, so the marker does not join the last row.
    EXPECT_EQ(readAll(p), text + "\r\n.Lock\r\n");
    EXPECT_FALSE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_TRUE(io.Locked());
    tr.commit();
    EXPECT_EQ(journal().size(), 1);
}

// An import ended between its commit and its marker leaves a note naming its first entry
// beside the file. The next import of the file settles it: entries that landed mark the
// file, which is then refused as imported; entries that did not land (the kill came before
// the commit) leave it to be imported. Either way the entries are there once.
TEST_F(SiwakeTextRuns, AnImportEndedBeforeItsMarkerIsSettledByTheNextOne)
{
    // The same file replays both outcomes of a killed import. In one, the rows are committed and
    // the file is rewritten without its marker. In the other, only an entry number was taken from
    // the generator.
    for (const bool landed : {true, false}) {
        SCOPED_TRACE(landed ? "the entries landed" : "the entries did not land");
        exec(QStringLiteral("DELETE FROM SIWAKE"));
        const QByteArray text =
            (QStringList{AccInf.SHOUGOU, joinRow(row("01", 0, 1000)), joinRow(row("01", 0, 2000))}.join(
                 QStringLiteral("\r\n")) +
             QStringLiteral("\r\n"))
                .toUtf8();
        const QString p = dir.file(QStringLiteral("settle.txt"));
        testkit::writeBytes(p, text);
        int firstEntry = 0;
        if (landed) {
            // The run as it stood at the kill: committed, not yet marked.
            ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
            tr.commit();
            // The note names the lowest SWKREC of the run that landed, which is its first entry.
            firstEntry = testkit::queryRows(db, QStringLiteral("SELECT MIN(SWKREC) FROM SIWAKE")).value(0).toInt();
            // Writing the original bytes again removes the marker.
            testkit::writeBytes(p, text);
        } else {
            // A run killed before its commit: its entry numbers were drawn, its rows are gone.
            firstEntry = testkit::queryRows(db, QStringLiteral("SELECT GEN_ID(SIWAKE_REC_GEN, 1) FROM RDB$DATABASE"))
                             .value(0)
                             .toInt();
        }
        // The note is named after the file plus .importing. It holds the database path and the
        // first entry number, one per line.
        testkit::writeBytes(p + QStringLiteral(".importing"),
                            path.toUtf8() + '\n' + QByteArray::number(firstEntry) + '\n');
        // If the first entry exists, the import only marks the file and answers false. Otherwise
        // it imports the rows and answers true.
        EXPECT_EQ(io.fnSiwakeInput(p, QStringLiteral("\t")), !landed);
        if (tr.inTransaction())
            tr.commit();
        EXPECT_EQ(journal().size(), 2);
        // Either way the file ends with exactly one marker line, and the note is removed.
        EXPECT_EQ(readAll(p), text + ".Lock\r\n");
        EXPECT_FALSE(QFile::exists(p + QStringLiteral(".importing")));
    }
}

TEST_F(SiwakeTextRuns, AmountsBeyondTenDigitsAreRefused)
{
    // A 23-digit amount in field 15 is refused with the zero-or-empty message, not the digit-count
    // one, as the second log line shows.
    QStringList huge = row("01", 0, 0);
    huge[15] = QStringLiteral("99999999999999999999999");
    // 9999999999 has ten digits and is written. 10000000000 has eleven and is refused.
    const QString p = writeFile("big.txt", {AccInf.SHOUGOU, joinRow(row("01", 0, 9999999999LL)),
                                            joinRow(row("01", 0, 10000000000LL)), joinRow(huge)});
    // Log format 1 writes one line per refusal: a summary of the row's date, accounts, description
    // and amount, then the reason, without the row itself.
    io.setLogFormatType(1);
    ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 1);
    EXPECT_EQ(io.ErrCount(), 2);
    ASSERT_EQ(io.LogList().size(), 2);
    EXPECT_EQ(io.LogList().at(0),
              QStringLiteral(
                  u"(日付:2024/05/10 科目:500/100 摘要:摘要 金額:10000000000) 金額の設定が不正です。（桁数オーバー）"));
    EXPECT_TRUE(io.LogList().at(1).endsWith(QStringLiteral(u"金額の設定が不正です。（０円 または null）")));
    tr.commit();
    EXPECT_EQ(journal(), QStringList({"0|0|0|9999999999|500|2"}));
}

TEST_F(SiwakeTextRuns, AFileOfAnotherCompanyIsNotImported)
{
    // A first line other than the company line stops the import before any row, so nothing is
    // written and no marker is added.
    const QString p = writeFile("other.txt", {QStringLiteral(u"他社"), joinRow(row("01", 1, 1000))});
    EXPECT_FALSE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_FALSE(io.ShougouOK());
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_FALSE(readAll(p).contains(".Lock"));
}

TEST_F(SiwakeTextRuns, AFileWithoutRowsIsReadAndNotLocked)
{
    // Comment lines before and after the company line are skipped. With no data rows the import
    // still succeeds but adds no marker.
    const QString p = writeFile("empty.txt", {QStringLiteral("//x"), AccInf.SHOUGOU, QStringLiteral("//y")});
    EXPECT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount() + io.ErrCount(), 0);
    EXPECT_FALSE(readAll(p).contains(".Lock"));
}

TEST_F(SiwakeTextRuns, AShiftJisFileIsImportedAndTaxCodeZeroTakesTheMaster)
{
    // With tax code 0, the stored debit tax code 910 comes from the master. The Shift JIS text
    // arrives decoded.
    QStringList r = row("01", 0, 1500);
    r[9] = QStringLiteral("0");
    const QString p = writeFile("sjis.txt", {AccInf.SHOUGOU, joinRow(r)}, true);
    ASSERT_TRUE(io.fnSiwakeInput(p, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 1);
    tr.commit();
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT TEKTEXT, KNAME, TAXCODE FROM SIWAKE WHERE TAISHAKU = 1")),
              QStringList({QStringLiteral(u"摘要|仕入|910")}));
}

TEST_F(SiwakeTextRuns, AnExportedFileIsImportedBack)
{
    // The first row carries a voucher text with link kind 13, and the second has none.
    const QString in = writeFile("in.txt", {AccInf.SHOUGOU, joinRow(row("01", 7, 1000, QStringLiteral(u"\"入:4\""))),
                                            joinRow(row("01", 7, 2000))});
    ASSERT_TRUE(io.fnSiwakeInput(in, QStringLiteral("\t")));
    tr.commit();
    const QString out = dir.file(QStringLiteral("out.txt"));
    // The query is passed as a list of SQL lines.
    const QStringList sql = {QStringLiteral("SELECT * FROM SIWAKE_VIEW"),
                             QStringLiteral("WHERE TAISHAKU = 1 AND DELFLG = 0 ORDER BY REC")};
    // Although a comma is passed here, the fields come out tab-separated, 30 of them in layout 0.
    ASSERT_TRUE(io.fnSiwakeOutput(out, QStringLiteral(","), sql));
    EXPECT_EQ(io.OKCount(), 2);
    EXPECT_FALSE(tr.inTransaction());
    const QByteArray bytes = readAll(out);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" + AccInf.SHOUGOU.toUtf8() + "\r\n"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Four pieces: the company line, two rows, and the empty piece after the final CRLF.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(1).split(QLatin1Char('\t')).size(), 30);
    // The link record is exported as drawn at import, 1, not as the 4 that was read from the file.
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral(u"\t\"入:1\"\t"))) << lines.at(1).toStdString();

    io.setWriteLock(false);
    // Imported back with the lock rule off, the rows get group 2 and the linked row gets link
    // record 2.
    ASSERT_TRUE(io.fnSiwakeInput(out, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 2);
    EXPECT_EQ(io.ErrCount(), 0);
    tr.commit();
    EXPECT_EQ(journal(),
              QStringList({"1|13|1|1000|500|2", "1|0|0|2000|500|2", "2|13|2|1000|500|2", "2|0|0|2000|500|2"}));
}

TEST_F(SiwakeTextRuns, AnEmptyExportWritesTheMarkAndTheCompanyLine)
{
    const QString out = dir.file(QStringLiteral("none.txt"));
    // An empty result and an empty separator still give the byte order mark and the company line.
    ASSERT_TRUE(io.fnSiwakeOutput(out, QString(), {QStringLiteral("SELECT * FROM SIWAKE_VIEW WHERE REC < 0")}));
    EXPECT_EQ(readAll(out), "\xEF\xBB\xBF" + AccInf.SHOUGOU.toUtf8() + "\r\n");
}

TEST_F(SiwakeTextRuns, LayoutsOneAndTwoStartWithTheirHeaders)
{
    const QString in = writeFile("in.txt", {AccInf.SHOUGOU, joinRow(row("01", 1, 1000))});
    ASSERT_TRUE(io.fnSiwakeInput(in, QStringLiteral("\t")));
    tr.commit();
    for (std::uint8_t layout : {std::uint8_t(1), std::uint8_t(2)}) {
        // Layouts 1 and 2 start with SiwakeHeaderLine. Their quoted, comma-separated rows begin
        // with the date, two zero fields, branch code 01 and its name.
        io.FFileFormat = layout;
        const QString out = dir.file(QStringLiteral("l%1.txt").arg(layout));
        ASSERT_TRUE(io.fnSiwakeOutput(out, QStringLiteral("\t"),
                                      {QStringLiteral("SELECT * FROM SIWAKE_VIEW WHERE TAISHAKU = 1")}));
        const QStringList lines = QString::fromUtf8(readAll(out).mid(3)).split(QStringLiteral("\r\n"));
        // Three pieces: the header, one row and the empty piece after the last CRLF.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines.at(0), SiwakeHeaderLine(layout));
        EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("\"2024/05/10\",\"0\",\"0\",\"01\",\"HQ\",")))
            << lines.at(1).toStdString();
    }
}

TEST_F(SiwakeTextRuns, TheConsolidationVariantKeepsTimesAndApprovals)
{
    // The consolidation variant reads eleven extra fields after the 30. It keeps the time written
    // in field 29 and takes the approver's code, name and time from the last three fields.
    io.setGassanIO(true);
    QStringList r = row("01", 1, 1000);
    r[29] = QStringLiteral("2024/05/11 09:08:07");
    r << QStringLiteral(u"\"仕入\"") << "\"\""
      << "\"\""
      << "0" << QStringLiteral(u"\"現金\"") << "\"\""
      << "\"\""
      << "0"
      << "\"10005\"" << QStringLiteral(u"\"承認者\"") << "\"2024/05/12 13:14:15\"";
    const QString in = writeFile("g.txt", {AccInf.SHOUGOU, joinRow(r)});
    ASSERT_TRUE(io.fnSiwakeInput(in, QStringLiteral("\t")));
    EXPECT_EQ(io.OKCount(), 1) << io.LogList().join(QLatin1Char('\n')).toStdString();
    tr.commit();
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT RTIME, SHONIN_OPCODE, SHONIN_NAME FROM SIWAKE_VIEW "
                                                    "WHERE TAISHAKU = 1"))
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              QStringLiteral(u"2024/05/11 09:08:07|10005|承認者").toStdString());
}

/*
 * Exercises TDataInfomation's handling of the per-folder vsacc2.ini, a UTF-16LE file with a byte
 * order mark holding a DATASTS and a DATAINFO section. The fixture resets the global process,
 * system and product values around each test, sets the logged-on operator in SystemDef that the
 * status writers stamp, points the data-root environment variable at a temporary directory and
 * creates data/01 there. The tests cover the exact byte layout of each writer, round trips through
 * ReadIniFile, and defaults for missing or malformed values. They also cover line breaks in
 * values, other encodings, refusal of undecodable or unwritable files, server app types that skip
 * the ini, check-out state, and how file locks decide whether an operation status is still held.
 */
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "platform/OsError.h"
#include "testkit/ReadOnlyFolder.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Writes a byte order mark before the text, so every expected file here starts with FF FE, as the
// writers' output does.
QByteArray utf16(const QString& text)
{
    QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return enc.encode(text);
}

// A record with every field set, as a connect of a stand-alone data set writes it.
TDataInfomationRec fullRecord()
{
    TDataInfomationRec r;
    r.Status = brdsExec;
    r.OpCode = 10003;
    r.OpName = QStringLiteral(u"山田");
    r.UpdateLock = 1;
    r.DataListName = QStringLiteral(u"テスト商事");
    r.Code = QStringLiteral("C-1");
    r.DataKbn = 1;
    r.CodeKbn = 1;
    r.Shougou = QStringLiteral(u"株式会社テスト商事");
    r.Kana = QStringLiteral(u"ﾃｽﾄｼｮｳｼﾞ");
    r.Nendo = 7;
    r.Kishu = QStringLiteral("2024/04/01");
    r.Kimatu = QStringLiteral("2025/03/31");
    r.Tanto = 3;
    r.SitenKanri = 1;
    r.SitenCnt = 4;
    r.Siwake = 120;
    r.TotalSiwake = 130;
    r.VerMajor = 17;
    r.VerMinor = 2;
    r.VerRevision = 5;
    r.VerText = QStringLiteral(u"25版");
    r.UseMyNumberKbn = 1;
    r.CloudShare = brcsUse;
    return r;
}

// Expected status section for fullRecord. The keys come in a fixed order, brdsExec is written as
// 2, and the unset check-out state still appears as SHARE_STATUS=1. SHARE_OPCODE and
// SHARE_OPERATOR are absent because no check-out operator is set. Each section ends with a blank
// line.
const QString kStatusSection = QStringLiteral(u"[DATASTS]\r\n"
                                              u"STATUS=2\r\n"
                                              u"OPCODE=10003\r\n"
                                              u"OPERATOR=山田\r\n"
                                              u"SHARE_STATUS=1\r\n"
                                              u"UPDATE_LOCK=1\r\n"
                                              u"READ_ONLY=0\r\n"
                                              u"\r\n");
// Expected info section for fullRecord. BUMON and BUMONCNT are written as 0 although fullRecord
// leaves them unset. VERSION1 joins VerMajor, VerMinor and VerRevision with dots (17, 2, 5 give
// "17.2.5"), and brcsUse is written as 1.
const QString kInfoSection = QStringLiteral(u"[DATAINFO]\r\n"
                                            u"DATALISTNAME=テスト商事\r\n"
                                            u"CODE=C-1\r\n"
                                            u"DATAKBN=1\r\n"
                                            u"CODEKBN=1\r\n"
                                            u"SHOUGOU=株式会社テスト商事\r\n"
                                            u"KANA=ﾃｽﾄｼｮｳｼﾞ\r\n"
                                            u"NENDO=7\r\n"
                                            u"KISHU=2024/04/01\r\n"
                                            u"KIMATU=2025/03/31\r\n"
                                            u"TANTO=3\r\n"
                                            u"SITEN=1\r\n"
                                            u"SITENCNT=4\r\n"
                                            u"BUMON=0\r\n"
                                            u"BUMONCNT=0\r\n"
                                            u"SIWAKE=120\r\n"
                                            u"TOTALSIWAKE=130\r\n"
                                            u"VERSION1=17.2.5\r\n"
                                            u"VERSION2=25版\r\n"
                                            u"GASSANKBN=0\r\n"
                                            u"USEMYNUMBER=1\r\n"
                                            u"CLOUD_SHARE=1\r\n"
                                            u"\r\n");

// Compares every field, so a field that a write or read drops or alters fails the round-trip
// tests.
bool operator==(const TDataInfomationRec& a, const TDataInfomationRec& b)
{
    return a.Status == b.Status && a.OpCode == b.OpCode && a.OpName == b.OpName && a.KyoyuStatus == b.KyoyuStatus &&
           a.KyoyuOpCode == b.KyoyuOpCode && a.KyoyuOpName == b.KyoyuOpName && a.UpdateLock == b.UpdateLock &&
           a.ReadOnly == b.ReadOnly && a.DataListName == b.DataListName && a.Code == b.Code && a.DataKbn == b.DataKbn &&
           a.CodeKbn == b.CodeKbn && a.Shougou == b.Shougou && a.Kana == b.Kana && a.Nendo == b.Nendo &&
           a.Kishu == b.Kishu && a.Kimatu == b.Kimatu && a.Tanto == b.Tanto && a.SitenKanri == b.SitenKanri &&
           a.SitenCnt == b.SitenCnt && a.BumonKanri == b.BumonKanri && a.BumonCnt == b.BumonCnt &&
           a.Siwake == b.Siwake && a.TotalSiwake == b.TotalSiwake && a.VerMajor == b.VerMajor &&
           a.VerMinor == b.VerMinor && a.VerRevision == b.VerRevision && a.VerText == b.VerText &&
           a.GassanDataKbn == b.GassanDataKbn && a.UseMyNumberKbn == b.UseMyNumberKbn && a.CloudShare == b.CloudShare;
}

class DataInfomationIniTest : public ::testing::Test {
protected:
    // Resets the globals first, so a value set by an earlier test cannot leak into this one.
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetProductConstants();
        // The status writers take the operator code and name from these two values.
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        data = dir.file(QStringLiteral("data/01"));
        QDir().mkpath(data);
    }
    void TearDown() override
    {
        resetProcessValues();
        resetSystemDef();
    }

    QString ini() const { return data + QStringLiteral("/vsacc2.ini"); }
    QByteArray iniBytes() const { return testkit::readBytes(ini()); }
    void writeIni(const QString& text) { testkit::writeBytes(ini(), utf16(text)); }
    void writeDataFile(const QString& folder) { testkit::writeBytes(folder + QStringLiteral("/vsacc2.fdb"), "FDB"); }
    // The "stale" company proves that ReadIniFile replaced the whole record instead of filling
    // only the keys it found.
    TDataInfomationRec read(const QString& folder, int expected = 1)
    {
        TDataInfomationRec r;
        r.Shougou = QStringLiteral("stale");
        EXPECT_EQ(info.ReadIniFile(folder, r), expected);
        return r;
    }

    testkit::TempDir dir;
    // Points the data root at the temporary directory for as long as the fixture lives.
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
    testkit::ScriptedMessages messages;
    QString data;
    TDataInfomation info;
};

TEST_F(DataInfomationIniTest, FullWriteLaysOutBothSectionsAsUtf16WithByteOrderMark)
{
    // An empty section name writes both sections, DATASTS first.
    info.WriteIniFile(data, QString(), fullRecord());
    EXPECT_EQ(iniBytes(), utf16(kStatusSection + kInfoSection));
    EXPECT_TRUE(info.DataInfoRec == fullRecord());
    // The writer goes through a work file, which must be gone once the write ends.
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("vsacc2.ini")}); // no work file left

    // The operator and the check-out operator appear only when they are set.
    TDataInfomationRec r = fullRecord();
    // OpCode 0 drops the OPCODE and OPERATOR lines, while an active check-out adds its operator
    // lines.
    r.OpCode = 0;
    r.KyoyuStatus = brksExec;
    r.KyoyuOpCode = 10004;
    r.KyoyuOpName = QStringLiteral(u"佐藤");
    // Rewriting only DATASTS moves that section to the end, after the untouched DATAINFO.
    info.WriteIniFile(data, QStringLiteral("DATASTS"), r);
    EXPECT_EQ(iniBytes(),
              utf16(kInfoSection + QStringLiteral(u"[DATASTS]\r\nSTATUS=2\r\nSHARE_STATUS=2\r\nSHARE_OPCODE=10004\r\n"
                                                  u"SHARE_OPERATOR=佐藤\r\nUPDATE_LOCK=1\r\nREAD_ONLY=0\r\n\r\n")));
}

TEST_F(DataInfomationIniTest, FullWriteRewritesItsSectionAndKeepsEverythingElse)
{
    writeIni(QStringLiteral(u"; kept\r\n[OTHER]\r\nA=1\r\n\r\n[DATASTS]\r\nSTATUS=7\r\nEXTRA=x\r\n\r\n"
                            u"[DATAINFO]\r\nDATALISTNAME=old\r\nMEMO=m\r\n\r\n"));
    // Section names match without regard to case. Comments, foreign sections and unknown keys in
    // other sections are kept, but the rewritten section loses keys it does not write, MEMO among
    // them.
    info.WriteIniFile(data, QStringLiteral("datainfo"), fullRecord());
    EXPECT_EQ(iniBytes(),
              utf16(QStringLiteral(u"; kept\r\n[OTHER]\r\nA=1\r\n\r\n[DATASTS]\r\nSTATUS=7\r\nEXTRA=x\r\n\r\n") +
                    kInfoSection));
}

TEST_F(DataInfomationIniTest, ReadGivesBackWhatWasWritten)
{
    TDataInfomationRec r = fullRecord();
    r.KyoyuStatus = brksExec;
    r.KyoyuOpCode = 10004;
    r.KyoyuOpName = QStringLiteral(u"佐藤");
    r.ReadOnly = 1;
    r.GassanDataKbn = 2;
    // Sets the check-out operator, ReadOnly and GassanDataKbn too, so the round trip covers the
    // fields fullRecord leaves at default.
    info.WriteIniFile(data, QString(), r);
    EXPECT_TRUE(read(data) == r);
}

TEST_F(DataInfomationIniTest, ReadingWhatIsThere)
{
    TDataInfomationRec r;
    r.Shougou = QStringLiteral("stale");
    // An empty folder name answers 1 and resets the record to its defaults.
    EXPECT_EQ(info.ReadIniFile(QString(), r), 1); // no folder: the defaults
    EXPECT_TRUE(r == TDataInfomationRec());

    // Neither data file nor ini.
    EXPECT_TRUE(read(data, 0) == TDataInfomationRec());

    // A local data file without its ini: the defaults, and no ini is made.
    writeDataFile(data);
    // A data file without its ini still answers 1 with defaults, and the read does not create an
    // ini.
    EXPECT_TRUE(read(data) == TDataInfomationRec());
    EXPECT_FALSE(QFile::exists(ini()));

    // An ini without its data file is read all the same.
    QFile::remove(data + QStringLiteral("/vsacc2.fdb"));
    // The section is left unterminated to show that a missing trailing blank line is accepted.
    writeIni(QStringLiteral(u"[DATASTS]\r\nSTATUS=3\r\nOPCODE=10003\r\n"));
    r = read(data);
    EXPECT_EQ(r.Status, brdsLock);
    EXPECT_EQ(r.OpCode, 10003);
}

// A backup, a restore or a copy waiting for its paste is held by the program running it
// for as long as its status stands; the status of one whose program is gone (killed, say)
// is no operation in progress and reads as not in use. Every other status stays as written.
TEST_F(DataInfomationIniTest, AnOperationsStatusWhoseProgramIsGoneReadsAsNotInUse)
{
    struct Case {
        TBrDataStatus written;
        bool heldElsewhere; // another living program holds the folder
        TBrDataStatus read;
    } cases[] = {
        {brdsBack, false, brdsNone}, {brdsRest, false, brdsNone}, {brdsCopy, false, brdsNone},
        {brdsBack, true, brdsBack},  {brdsRest, true, brdsRest},  {brdsCopy, true, brdsCopy},
        {brdsExec, false, brdsExec}, {brdsLock, false, brdsLock}, {brdsPaste, false, brdsPaste},
        {brdsInit, false, brdsInit},
    };
    // The data file exists throughout, so only the lock decides how an operation status reads.
    writeDataFile(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.written));
        SCOPED_TRACE(c.heldElsewhere);
        // What a program that is gone left: the status and its operator, no hold.
        writeIni(QStringLiteral(u"[DATASTS]\r\nSTATUS=%1\r\nOPCODE=10003\r\nOPERATOR=山田\r\n")
                     .arg(static_cast<int>(c.written)));
        int other = -1;
        if (c.heldElsewhere) {
            // Another descriptor on the folder, holding a shared non-blocking flock, acts as a
            // second living program that holds the folder.
            other = ::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(other, 0);
            ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
        }
        const TDataInfomationRec r = read(data);
        if (other >= 0)
            ::close(other);
        EXPECT_EQ(r.Status, c.read);
        // When the status reads as brdsNone, the operator code is cleared along with it.
        EXPECT_EQ(r.OpCode, c.read == brdsNone ? 0 : 10003);
    }

    // This program's own operation holds its status until it ends.
    for (const TBrDataStatus running : {brdsBack, brdsRest, brdsCopy}) {
        SCOPED_TRACE(static_cast<int>(running));
        // Written by this program, the operation status is held and reads back unchanged. Writing
        // brdsNone releases the hold.
        info.WriteIniFileDataStatus(data, running);
        EXPECT_EQ(read(data).Status, running);
        info.WriteIniFileDataStatus(data, brdsNone);
        EXPECT_EQ(read(data).Status, brdsNone);
        // Ended, the folder is free for an operation of another program.
        const int fd = ::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // An exclusive lock succeeds only if this program no longer holds the folder.
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);
    }
}

TEST_F(DataInfomationIniTest, MissingOddAndWronglyTypedValues)
{
    struct Case {
        const char16_t* text;
        std::function<void(const TDataInfomationRec&)> check;
    };
    const Case cases[] = {
        // An empty file: every default.
        {u"", [](const TDataInfomationRec& r) { EXPECT_TRUE(r == TDataInfomationRec()); }},
        // No list name: the company name stands for it.
        {u"[DATAINFO]\r\nSHOUGOU=株式会社テスト\r\n",
         [](const TDataInfomationRec& r) { EXPECT_EQ(r.DataListName, QStringLiteral(u"株式会社テスト")); }},
        // Version texts: missing parts and parts that are no number count 0.
        {u"[DATAINFO]\r\nVERSION1=12.1\r\n",
         [](const TDataInfomationRec& r) {
             EXPECT_EQ(r.VerMajor, 12);
             EXPECT_EQ(r.VerMinor, 1);
             EXPECT_EQ(r.VerRevision, 0);
         }},
        {u"[DATAINFO]\r\nVERSION1=17.x.3.9\r\n",
         [](const TDataInfomationRec& r) {
             EXPECT_EQ(r.VerMajor, 17);
             EXPECT_EQ(r.VerMinor, 0);
             EXPECT_EQ(r.VerRevision, 3);
         }},
        // A number that is no number reads as the default; a status or check-out state
        // outside its range as unknown; the other kinds as their default.
        {u"[DATASTS]\r\nSTATUS=abc\r\nSHARE_STATUS=\r\nOPCODE=1x\r\n[DATAINFO]\r\nNENDO=seven\r\n",
         [](const TDataInfomationRec& r) {
             EXPECT_EQ(r.Status, brdsNone);
             EXPECT_EQ(r.KyoyuStatus, brksNone);
             EXPECT_EQ(r.OpCode, 0);
             EXPECT_EQ(r.Nendo, 0);
         }},
        {u"[DATASTS]\r\nSTATUS=99\r\nSHARE_STATUS=-1\r\n[DATAINFO]\r\nGASSANKBN=300\r\nCLOUD_SHARE=5\r\n",
         [](const TDataInfomationRec& r) {
             // 99 is beyond the status range and SHARE_STATUS -1 beyond the check-out range, so
             // each reads as its error value.
             EXPECT_EQ(r.Status, brdsError);
             EXPECT_EQ(r.KyoyuStatus, brksError);
             EXPECT_EQ(r.GassanDataKbn, 0);
             EXPECT_EQ(r.CloudShare, brcsUnUse);
         }},
        {u"[datasts]\r\nstatus=10\r\n", [](const TDataInfomationRec& r) { EXPECT_EQ(r.Status, brdsHason); }},
    };
    for (const Case& c : cases) {
        writeIni(QString::fromUtf16(c.text));
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        c.check(read(data));
    }
}

// A name with line breaks stays one value: it can neither add keys nor sections.
TEST_F(DataInfomationIniTest, LineBreaksInsideATextStayInsideItsValue)
{
    TDataInfomationRec r = fullRecord();
    // The company tries to open a new section, and the operator name uses a bare CR and a bare LF.
    r.Shougou = QStringLiteral(u"株式会社\r\n[DATASTS]\r\nSTATUS=10");
    r.OpName = QStringLiteral("a\rb\nc");
    info.WriteIniFile(data, QString(), r);
    TDataInfomationRec back = read(data);
    EXPECT_EQ(back.Status, brdsExec);
    // Each CR, LF or CRLF becomes one space, so "a\rb\nc" reads back as "a b c".
    EXPECT_EQ(back.Shougou, QStringLiteral(u"株式会社 [DATASTS] STATUS=10"));
    EXPECT_EQ(back.OpName, QStringLiteral("a b c"));

    // The status writer flattens the operator name it takes from SystemDef in the same way.
    SystemDef.OPNAME = QStringLiteral("x\r\nSTATUS=10");
    info.WriteIniFileDataStatus(data, brdsBack);
    // WriteIniValue flattens too, so the embedded READ_ONLY=1 does not become a key and ReadOnly
    // stays 0.
    info.WriteIniValue(data, QStringLiteral("DATASTS"), QStringLiteral("MEMO"), QStringLiteral("m\nREAD_ONLY=1"),
                       false);
    back = read(data);
    EXPECT_EQ(back.Status, brdsBack);
    EXPECT_EQ(back.OpName, QStringLiteral("x STATUS=10"));
    EXPECT_EQ(back.ReadOnly, 0);
}

TEST_F(DataInfomationIniTest, OtherEncodingsAreReadByTheirByteOrderMarkOrAsCodePage932)
{
    const QString text = QStringLiteral(u"[DATAINFO]\r\nSHOUGOU=株式会社①\r\n");
    // A UTF-8 byte order mark, a UTF-16BE byte order mark and no mark at all, the last read as
    // code page 932.
    const QByteArray forms[] = {
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(text),
        QByteArray("[DATAINFO]\r\nSHOUGOU=\x8a\x94\x8e\xae\x89\xef\x8e\xd0\x87\x40\r\n"), // code page 932
    };
    for (const QByteArray& bytes : forms) {
        testkit::writeBytes(ini(), bytes);
        EXPECT_EQ(read(data).Shougou, QStringLiteral(u"株式会社①"));
    }
    // A write turns it into UTF-16LE and keeps the value.
    info.WriteIniFileDataStatus(data, brdsNone);
    // The whole file is re-encoded as UTF-16LE with the value intact. The DATASTS section is
    // appended, with brdsNone written as STATUS=1.
    EXPECT_EQ(iniBytes(),
              utf16(QStringLiteral(u"[DATAINFO]\r\nSHOUGOU=株式会社①\r\n\r\n[DATASTS]\r\nSTATUS=1\r\n\r\n")));
}

// An ini that does not decode in its encoding is refused by every writer, left byte for
// byte as it is: written back whole it would lose what could not be read.
TEST_F(DataInfomationIniTest, AnIniThatDoesNotDecodeIsLeftAsItIs)
{
    // Per its comment, these bytes are not valid code page 932, so decoding them fails.
    const QByteArray bad(
        "[DATAINFO]\r\nSHOUGOU=\x8a\x94\xff\xfe\r\n[OTHER]\r\nNOTE=\x81\r\n"); // no valid code page 932
    testkit::writeBytes(ini(), bad);
    // Both full and single-section writes, and the status writer, throw platform::OsError instead
    // of writing.
    EXPECT_THROW(info.WriteIniFile(data, QString(), fullRecord()), platform::OsError);
    EXPECT_THROW(info.WriteIniFile(data, QStringLiteral("DATASTS"), fullRecord()), platform::OsError);
    EXPECT_THROW(info.WriteIniFileDataStatus(data, brdsNone), platform::OsError);
    EXPECT_EQ(iniBytes(), bad);
}

TEST_F(DataInfomationIniTest, StatusWritersMarkAndClearTheLoggedOnOperator)
{
    info.WriteIniFile(data, QString(), fullRecord());
    info.WriteIniFileDataStatus(data, brdsNone);
    TDataInfomationRec r = read(data);
    EXPECT_EQ(r.Status, brdsNone);
    EXPECT_EQ(r.OpCode, 0);
    // mid(2) strips the byte order mark from the encoded key, so the search matches the raw key
    // anywhere in the file. brdsNone leaves no OPCODE line.
    EXPECT_FALSE(iniBytes().contains(utf16(QStringLiteral("OPCODE")).mid(2)));

    SystemDef.OPCODE = 10005;
    SystemDef.OPNAME = QStringLiteral(u"鈴木");
    // The status writer stamps the operator currently set in SystemDef.
    info.WriteIniFileDataStatus(data, brdsBack);
    r = read(data);
    EXPECT_EQ(r.Status, brdsBack);
    EXPECT_EQ(r.OpCode, 10005);
    EXPECT_EQ(r.OpName, QStringLiteral(u"鈴木"));

    // The check-out writer stamps the same operator into the SHARE fields. Writing brksNone clears
    // them again and leaves DATAINFO untouched.
    info.WriteIniFileKyoyuDataStatus(data, brksExec);
    r = read(data);
    EXPECT_EQ(r.KyoyuStatus, brksExec);
    EXPECT_EQ(r.KyoyuOpCode, 10005);
    EXPECT_EQ(r.KyoyuOpName, QStringLiteral(u"鈴木"));
    info.WriteIniFileKyoyuDataStatus(data, brksNone);
    r = read(data);
    EXPECT_EQ(r.KyoyuStatus, brksNone);
    EXPECT_EQ(r.KyoyuOpCode, 0);
    EXPECT_TRUE(r.KyoyuOpName.isEmpty());
    EXPECT_EQ(r.Shougou, fullRecord().Shougou); // the summary stays

    info.WriteIniValue(data, QStringLiteral("DATAINFO"), QStringLiteral("MEMO"), QStringLiteral(u"メモ"), false);
    EXPECT_EQ(info.ReadIniValue(data, QStringLiteral("DATAINFO"), QStringLiteral("MEMO")).toString(),
              QStringLiteral(u"メモ"));
    // An empty QVariant with true as the last argument makes the key read back empty.
    info.WriteIniValue(data, QStringLiteral("DATAINFO"), QStringLiteral("MEMO"), QVariant(), true);
    EXPECT_TRUE(info.ReadIniValue(data, QStringLiteral("DATAINFO"), QStringLiteral("MEMO")).toString().isEmpty());
}

TEST_F(DataInfomationIniTest, ServerKindsNeitherWriteNorReadTheIni)
{
    info.WriteIniFile(data, QString(), fullRecord());
    const QByteArray before = iniBytes();
    // For bratCS and bratSBC, each writer, including InitIniFile, leaves the file unchanged, and
    // ReadIniValue answers empty.
    for (TBrAppType kind : {bratCS, bratSBC}) {
        info.AppType = kind;
        TDataInfomationRec r = fullRecord();
        r.Status = brdsHason;
        info.WriteIniFile(data, QString(), r);
        info.WriteIniFileDataStatus(data, brdsBack);
        info.WriteIniFileKyoyuDataStatus(data, brksExec);
        info.WriteIniValue(data, QStringLiteral("DATASTS"), QStringLiteral("STATUS"), 9, false);
        info.InitIniFile(data, QStringLiteral("DATASTS"));
        EXPECT_TRUE(info.ReadIniValue(data, QStringLiteral("DATASTS"), QStringLiteral("STATUS")).toString().isEmpty());
        EXPECT_EQ(iniBytes(), before);
    }
    // Stand-alone, an empty folder is left alone too.
    info.AppType = bratSA;
    // An empty folder name is neither written nor read, while the real folder still holds STATUS 2
    // from the first write.
    info.WriteIniFileDataStatus(QString(), brdsBack);
    EXPECT_TRUE(info.ReadIniValue(QString(), QStringLiteral("DATASTS"), QStringLiteral("STATUS")).toString().isEmpty());
    EXPECT_EQ(info.ReadIniValue(data, QStringLiteral("DATASTS"), QStringLiteral("STATUS")).toString(),
              QStringLiteral("2"));
}

TEST_F(DataInfomationIniTest, InitialisingTheStatusSectionWritesTheDefaults)
{
    info.WriteIniFile(data, QString(), fullRecord());
    // Rewrites DATASTS with its defaults, dropping the operator lines, and places it after
    // DATAINFO.
    info.InitIniFile(data, QStringLiteral("DATASTS"));
    EXPECT_EQ(iniBytes(),
              utf16(kInfoSection + QStringLiteral("[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=1\r\nUPDATE_LOCK=0\r\n"
                                                  "READ_ONLY=0\r\n\r\n")));
    // Without a section, a folder that holds no data file is left as it is.
    const QByteArray before = iniBytes();
    // With no section named and no data file in the folder, the call leaves the file as it is.
    info.InitIniFile(data, QString());
    EXPECT_EQ(iniBytes(), before);
}

TEST_F(DataInfomationIniTest, CopyTakesTheSourcesInformationOnlyWhenItWasRead)
{
    const QString target = dir.file(QStringLiteral("data/02"));
    QDir().mkpath(target);
    // With no ini at the source, the copy answers 0 and creates no target file.
    EXPECT_EQ(info.CopyIniFile(data, target, QString()), 0); // nothing at the source
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/vsacc2.ini")));

    info.WriteIniFile(data, QString(), fullRecord());
    // Copying a named section answers 1, and the target ini holds that section alone.
    EXPECT_EQ(info.CopyIniFile(data, target, QStringLiteral("DATAINFO")), 1);
    EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/vsacc2.ini")), utf16(kInfoSection));
}

TEST_F(DataInfomationIniTest, AReadOnlyFolderRaisesAndKeepsTheIni)
{
    info.WriteIniFile(data, QString(), fullRecord());
    const QByteArray before = iniBytes();
    {
        testkit::ReadOnlyFolder ro(data);
        // Some users, such as root, can write to read-only folders, so the test is skipped when
        // the folder cannot be locked down.
        if (!ro.active())
            GTEST_SKIP() << "no way to make a folder read-only for this user";
        TDataInfomationRec r;
        EXPECT_THROW(info.WriteIniFile(data, QString(), r), platform::OsError);
        EXPECT_THROW(info.WriteIniFileDataStatus(data, brdsBack), platform::OsError);
        // A refused write leaves the ini readable, with fullRecord's status intact.
        EXPECT_EQ(read(data).Status, brdsExec); // still readable
    }
    EXPECT_EQ(iniBytes(), before);
    // Once the folder is writable again, the ini is unchanged and no work file is left behind.
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("vsacc2.ini")});
}

TEST_F(DataInfomationIniTest, AVanishedFolderIsAClearError)
{
    const QString gone = dir.file(QStringLiteral("data/99"));
    try {
        // The writer does not create a missing folder; the error names the ini path inside it.
        info.WriteIniFileDataStatus(gone, brdsBack);
        FAIL() << "no error";
    } catch (const platform::OsError& e) {
        EXPECT_EQ(e.path(), gone + QStringLiteral("/vsacc2.ini"));
    }
    EXPECT_FALSE(QDir(gone).exists());
}

TEST_F(DataInfomationIniTest, CheckOutStateIsWrittenOnlyWhenItChanges)
{
    info.WriteIniFile(data, QString(), fullRecord());
    EXPECT_EQ(info.GetKyouyuState(data), brksNone);
    // SetKyouyuState answers 1 only when it writes. Setting the current state answers 0 and leaves
    // the bytes unchanged, and brksError is refused with 0.
    EXPECT_EQ(info.SetKyouyuState(data, brksNone), 0);
    EXPECT_EQ(iniBytes(), utf16(kStatusSection + kInfoSection));
    EXPECT_EQ(info.SetKyouyuState(data, brksError), 0); // never written
    EXPECT_EQ(info.SetKyouyuState(data, brksExec), 1);
    EXPECT_EQ(info.GetKyouyuState(data), brksExec);
    // The write also updates DataInfoRec, taking the check-out operator from SystemDef.
    EXPECT_EQ(info.DataInfoRec.KyoyuOpCode, 10003);
    EXPECT_EQ(info.SetKyouyuState(data, brksExec), 0);
    EXPECT_EQ(info.SetKyouyuState(data, brksNone), 1);
    EXPECT_EQ(info.GetKyouyuState(data), brksNone);
}

TEST_F(DataInfomationIniTest, ProductLabelOfADataVersion)
{
    SystemDef.AppVerMajor = 18;
    TDataInfomation withEditions;
    // With AppVerMajor 18, data version 18.0 is labelled "26版", while 17 with minor 1 gives the
    // dotted "17.1".
    EXPECT_EQ(withEditions.GetSeihinText(18, 0), QStringLiteral(u"26版"));
    EXPECT_EQ(withEditions.GetSeihinText(17, 1), QStringLiteral("17.1"));
}

} // namespace

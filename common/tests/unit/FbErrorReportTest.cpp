/*
 * Tests the database-error reporting path: pcFbErrorReport, which files each error to two logs and
 * may show a message and end the application, plus pcShowErrorDetail, pcFbErrorDialog and
 * pcTerminateApplication. The fixture resets the process and system globals, puts the log folder
 * inside a temporary directory, and installs fake database links whose data database name ends up
 * in each log header. It also swaps application termination for a counter, so a test can see that
 * an end was requested without the process ending. ScriptedMessages captures every message the
 * operator would see, and log files are read back as code page 932 lines.
 */
#include "common/FbErrorReport.h"
#include "common/AppTerminate.h"
#include "common/DatabaseSeams.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "platform/ShiftJis.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The data module as the reporter sees it: only the data set's database name matters.
struct FakeLinks : IDatabaseSeams {
    // Each override returns a reference to its own member, so the name SetUp gives to dat is the
    // one the reporter reads for the log header.
    fb::Database def, dat;
    fb::Transaction defTr, datTr, datSs;
    fb::Database& defDatabase() override { return def; }
    fb::Transaction& defTransaction() override { return defTr; }
    fb::Database& datDatabase() override { return dat; }
    fb::Transaction& datTransaction() override { return datTr; }
    fb::Transaction& datSnapshotTransaction() override { return datSs; }
};

// The exact text shown for a lost connection. Its lines are separated by CR alone, with an empty
// line after the first sentence.
const QString kNetworkText = QStringLiteral(
    u"何らかの原因でネットワークが物理的に切断されている か Firebirdサービス(RDBMS)との通信が切断されました。\r\r"
    u"[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示される場合があります）\r"
    u"アプリケーションが終了しましたら再起動して下さい。\r");
// Appended to kNetworkText only when AppConType is bratSA, as the first two lost-connection cases
// show.
const QString kSharedNote = QStringLiteral(u"\r※注意 共有サーバーのデータ利用時は自動保管されません。\r");

class FbErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals are reset before they are set, so nothing a previous test left behind reaches
        // the header or the termination flag.
        resetProcessValues();
        resetSystemDef();
        // The reporter writes ErrFbAccess.log and ErrFbAccess.txt here. The folder must exist
        // before the first report, which is why mkpath follows.
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        QDir().mkpath(SystemDef.LOG);
        // The dialog test reads FB_ERROR.TXT and FB_ERROR.LOG from this folder.
        SystemDef.ROOT = dir.path();
        // These values are exactly what kLine1 and the FB_ERROR.TXT head expect, so changing one
        // means changing both.
        SystemDef.PCNAME = QStringLiteral("PC01");
        SystemDef.OPCODE = 10012;
        SystemDef.SERIAL = QStringLiteral("SN-7");
        SystemDef.AppVersion = QStringLiteral("17.0.1");
        SystemDef.SERVERNAME = QStringLiteral("srv1");
        DataVersionText = QStringLiteral("12.1.0");
        // kLine1 expects this as "DBName=srv1:" followed by this name, that is, SERVERNAME, a
        // colon, then the data database name.
        links.dat.setDatabaseName(QStringLiteral("srv1/3051:/data/01/vsacc2.fdb"));
        // links lives as long as the fixture, and TearDown uninstalls it before the fixture is
        // destroyed.
        installDatabaseSeams(&links);
        // Counts termination requests instead of ending the process. The tests check the counter
        // and AppTerminating separately.
        setTerminateApplicationHandler([this] { ++terminations; });
    }
    void TearDown() override
    {
        // The handler and the seams are removed before the globals are reset, so no later test can
        // call into this fixture's members.
        setTerminateApplicationHandler(nullptr);
        installDatabaseSeams(nullptr);
        resetProcessValues();
        resetSystemDef();
    }

    // The lines of a log file: code page 932, every line ended by CR LF.
    QStringList lines(const QString& path) const
    {
        const QByteArray bytes = testkit::readBytes(path);
        // A file that is not empty must end in CR LF. Otherwise its last line was written without
        // a terminator.
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << path.toStdString();
        bool ok = false;
        // ok is false when the bytes are not valid code page 932, and the expectation below
        // reports that.
        QString text = platform::fromCp932(bytes, &ok);
        EXPECT_TRUE(ok);
        // Only CR LF splits lines; a lone CR stays inside its line. The last terminator leaves an
        // empty trailing element, which is removed: "a\r\nb\r\n" gives "a", "b", "" and then "a",
        // "b".
        QStringList out = text.split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // Accumulates every report, as the running count in the first test checks.
    QString accessLog() const { return SystemDef.LOG + QStringLiteral("/ErrFbAccess.log"); }
    // Holds only the latest report, since its size is always one report's lines.
    QString lastError() const { return SystemDef.LOG + QStringLiteral("/ErrFbAccess.txt"); }

    testkit::TempDir dir;
    testkit::ScriptedMessages messages;
    FakeLinks links;
    // Number of times the termination handler ran.
    int terminations = 0;
};

// First line of every report: date and time, PC name, operator code, serial, application version,
// server and database name, and data version. It is anchored at both ends so nothing more may
// follow.
const QRegularExpression
    kLine1(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2},PC01,10012,Serial=SN-7,AppVer=17.0.1,"
                          "DBName=srv1:srv1/3051:/data/01/vsacc2.fdb,DataVer=12.1.0$"));

// The first element of codes appears in brackets and sqlCode in parentheses. line2 holds the
// expected second report line, split where the engine's "\n" became CR LF.
struct LogCase {
    const char16_t* tag;
    std::vector<std::intptr_t> codes;
    int sqlCode;
    const char16_t* engineText;
    std::vector<const char16_t*> line2; // the second log line, over as many lines as it takes
};

TEST_F(FbErrorReportTest, WritesBothLogsWithTheLayoutOfEachError)
{
    // The second line reads "Error=tag [first code] (SQL code) code text,engine text". With no
    // codes, the code shows as 0 and the code text is a single space, which puts two spaces before
    // the comma.
    const LogCase cases[] = {
        {u"TUserList.InsertUser",
         {335544665, 335545072},
         -803,
         u"violation of PRIMARY or UNIQUE KEY constraint \"PK_OPERATOR\" on table \"OPERATOR\"",
         {u"Error=TUserList.InsertUser [335544665] (-803) （同じコードが登録されています。「PRIMARY KEY またはUNIQUE "
          u"KEY "
          u"制約に違反」）,violation of PRIMARY or UNIQUE KEY constraint \"PK_OPERATOR\" on table \"OPERATOR\""}},
        // A message of several lines keeps them, each ended by CR LF.
        {u"TDM.fnAccDatConnected",
         {335544344, 335544734},
         -902,
         u"I/O error during \"open\" operation for file \"/data/01/vsacc2.fdb\"\n-Error while trying to open file",
         {u"Error=TDM.fnAccDatConnected [335544344] (-902) （データベースファイルの入出力でエラーが発生しました）,I/O "
          u"error during \"open\" operation for file \"/data/01/vsacc2.fdb\"",
          u"-Error while trying to open file"}},
        // A table name as tag, and a code without a text: a single space.
        {u"TUSIN_ID",
         {335544569},
         -204,
         u"Dynamic SQL Error",
         {u"Error=TUSIN_ID [335544569] (-204) （動的 SQL のエラーです）,Dynamic SQL Error"}},
        {u"Bunsan DatConnected",
         {},
         0,
         u"データベースに接続されていません。",
         {u"Error=Bunsan DatConnected [0] (0)  ,データベースに接続されていません。"}},
    };
    // Lines the access log must hold after each report, so that appending can be told apart from
    // overwriting.
    int expectedLogLines = 0;
    for (const LogCase& c : cases) {
        // The caller's message is empty and the codes are not a lost connection, so no case here
        // may show a message.
        pcFbErrorReport(fb::Error(QString::fromUtf16(c.engineText), c.codes, c.sqlCode), QString::fromUtf16(c.tag),
                        QString(), true);
        QStringList expected;
        for (const char16_t* l : c.line2)
            expected << QString::fromUtf16(l);
        const QStringList last = lines(lastError());
        // The .txt file holds exactly this report, a header line plus line2, because it is
        // replaced on each report.
        ASSERT_EQ(last.size(), 1 + expected.size()) << last.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kLine1.match(last.at(0)).hasMatch()) << last.at(0).toStdString();
        EXPECT_EQ(last.mid(1), expected);
        expectedLogLines += last.size();
        const QStringList log = lines(accessLog());
        ASSERT_EQ(log.size(), expectedLogLines);
        // The log's tail equals the .txt content, so each report is appended after the earlier
        // ones.
        EXPECT_EQ(log.mid(log.size() - last.size()), last); // appended, in order
    }
    // With an empty caller message and ordinary codes, reports are only filed: no dialog and no
    // end of the application.
    EXPECT_TRUE(messages.messages().empty()); // no message was given
    EXPECT_FALSE(AppTerminating);
    EXPECT_EQ(terminations, 0);
}

TEST_F(FbErrorReportTest, LogIsCodePage932)
{
    pcFbErrorReport(fb::Error(QStringLiteral(u"売掛金①"), {335544345}, -901), QStringLiteral("TDM.x"), QString(), true);
    const QByteArray bytes = testkit::readBytes(lastError());
    // Raw bytes are compared rather than decoded text, so a file written in any encoding other
    // than code page 932 fails. The sequence ends with the line's CR LF.
    EXPECT_TRUE(bytes.contains(QByteArray("\x94\x84\x8a\x7c\x8b\xe0\x87\x40\r\n"))) << bytes.toHex().toStdString();
}

TEST_F(FbErrorReportTest, LostConnectionShowsOnlyTheNetworkTextAndEndsTheApplication)
{
    struct Case {
        TBrAppType kind;
        std::vector<std::intptr_t> codes;
        QString expected;
    };
    const Case cases[] = {
        {bratSA, {335544721, 335544722}, kNetworkText + kSharedNote},
        {bratCS, {335544721, 335544722}, kNetworkText},
        // A server stopped under an open connection: the Linux client says "Error reading
        // data from the connection" without the network code.
        {bratCS, {335544726}, kNetworkText},
    };
    // AppTerminating, the counter and the messages are cleared on each round. Otherwise the second
    // report would find the application already ending and do nothing.
    for (const Case& c : cases) {
        AppTerminating = false;
        terminations = 0;
        messages.clear();
        AppConType = c.kind;
        // The caller's message is passed but not expected in the message; the network text
        // replaces it.
        pcFbErrorReport(fb::Error(QStringLiteral("Unable to complete network request"), c.codes, -902),
                        QStringLiteral("TUserList.InsertUser"), QStringLiteral(u"ユーザーの追加に失敗しました。"),
                        true);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages().front().text, c.expected);
        EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
        // The message offers a single OK button.
        EXPECT_EQ(messages.messages().front().buttons, std::vector<int>{platform::MbOk});
        EXPECT_TRUE(AppTerminating);
        EXPECT_EQ(terminations, 1);
        const QStringList last = lines(lastError());
        // Even a lost connection is filed first, with the first code and a single-space code text,
        // which shows as two spaces before the comma.
        ASSERT_EQ(last.size(), 2);
        EXPECT_EQ(last.at(1),
                  QStringLiteral("Error=TUserList.InsertUser [%1] (-902)  ,Unable to complete network request")
                      .arg(c.codes.front()));
    }
}

TEST_F(FbErrorReportTest, ReportsWhileTheApplicationEndsDoNothing)
{
    // This first report shows the network message and ends the application even though its last
    // argument is false.
    pcFbErrorReport(fb::Error(QStringLiteral("lost"), {335544721}, -902), QStringLiteral("A"), QString(), false);
    // A snapshot of the log after the first report. The later reports must leave it byte for byte
    // unchanged.
    const QByteArray logBefore = testkit::readBytes(accessLog());
    ASSERT_EQ(messages.messages().size(), 1u);

    pcFbErrorReport(fb::Error(QStringLiteral("again"), {335544721}, -902), QStringLiteral("B"), QStringLiteral("x"),
                    true);
    // Neither a second lost connection nor an ordinary error is filed, shown or passed to the
    // handler while AppTerminating is set.
    pcFbErrorReport(fb::Error(QStringLiteral("dup"), {335544349}, -803), QStringLiteral("C"), QStringLiteral("y"),
                    true);
    EXPECT_EQ(testkit::readBytes(accessLog()), logBefore);
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(terminations, 1);
}

TEST_F(FbErrorReportTest, ConsistencyFailureEndsTheApplicationWithTheCodesText)
{
    AppConType = bratCS;
    // Code 335544333 ends the application like a lost connection, but the message begins with that
    // code's own text. The restart instructions follow, and there is no shared-server note under
    // bratCS.
    pcFbErrorReport(fb::Error(QStringLiteral("internal Firebird consistency check"), {335544333}, -902),
                    QStringLiteral("TDM.x"), QStringLiteral(u"失敗しました。"), true);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(
        messages.messages().front().text,
        QStringLiteral(
            u"（isc 内部のソフトウェア一貫性チェック）\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。"
            u"（[OK]"
            u"後、何回かメッセージが表示される場合があります）\rアプリケーションが終了しましたら再起動して下さい。\r"));
    EXPECT_TRUE(AppTerminating);
    EXPECT_EQ(terminations, 1);
}

TEST_F(FbErrorReportTest, OtherErrorsShowTheCallersMessageWithDetails)
{
    // Only the first code is reported: 335544878 appears nowhere in the message.
    pcFbErrorReport(fb::Error(QStringLiteral("lock conflict on no wait transaction"), {335544345, 335544878}, -901),
                    QStringLiteral("TDM.funcPutSysReg"), QStringLiteral(u"システム共通変数の保存に失敗しました。"),
                    true);
    ASSERT_EQ(messages.messages().size(), 1u);
    // Caller's message, an empty line, the details heading, the code, the engine text and the
    // code's text, all separated by CR.
    EXPECT_EQ(
        messages.messages().front().text,
        QStringLiteral(u"システム共通変数の保存に失敗しました。\r\r[詳細情報]\rIBXエラーコード:335544345\r"
                       u"lock conflict on no wait transaction\r（NO WAIT トランザクションのロックが衝突しています）"));
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
    // An ordinary error is shown as an Error message but does not end the application.
    EXPECT_FALSE(AppTerminating);
    EXPECT_EQ(terminations, 0);
}

// A caller that hands over the engine's own words as its message gets a Japanese headline;
// the words stay in the details.
TEST_F(FbErrorReportTest, TheEnginesEnglishNeverHeadsTheMessage)
{
    const fb::Error e(QStringLiteral("lock conflict on no wait transaction"), {335544345, 335544878}, -901);
    // The engine's own text passed as the caller's message is replaced by a generic Japanese
    // headline, while the engine text still appears in the details.
    pcFbErrorReport(e, QStringLiteral("TSiwakeWrite.PutSiwake"), e.text(), true);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(
        messages.messages().front().text,
        QStringLiteral(u"データベースの処理でエラーが発生しました。\r\r[詳細情報]\rIBXエラーコード:335544345\r"
                       u"lock conflict on no wait transaction\r（NO WAIT トランザクションのロックが衝突しています）"));
}

// The engine's common failures get the operator's words on the line after the caller's
// message; the engine's own sentence stays in the details only.
TEST_F(FbErrorReportTest, CommonEngineFailuresAreSaidInTheOperatorsWords)
{
    const QString structure = QStringLiteral(u"データの構造がこのプログラムの想定と異なります");
    const QString elsewhere = QStringLiteral(u"このデータは他のプログラムで開かれています。");
    const struct {
        const char* name;
        fb::Error error;
        // An empty words value means fnEngineFailureWords returns empty and the message head is
        // the caller's message alone.
        QString words; // the beginning of the added line; empty: nothing added
    } cases[] = {
        {"a field the layer does not find", fb::Error(QStringLiteral("field \"ZANKAHOSYOUGAKU\" not found")),
         structure + QStringLiteral(u"（「ZANKAHOSYOUGAKU」がありません）")},
        {"a column the engine does not know",
         fb::Error(QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nZANKA"),
                   {335544569, 335544436, 335544578}, -206),
         structure},
        {"a table the engine does not know",
         fb::Error(QStringLiteral("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nKOTEI"),
                   {335544569, 335544436, 335544580}, -204),
         structure},
        {"the data set open in another program",
         fb::Error(QStringLiteral("I/O error during \"lock\" operation for file \"/d/vsacc2.fdb\"\n"
                                  "Database already opened with engine instance, incompatible with current"),
                   {335544344, 335545107}, -902),
         elsewhere},
        {"a full disk",
         fb::Error(QStringLiteral("I/O error during \"write\" operation\nNo space left on device"), {335544344}, -902),
         QStringLiteral(u"ディスクの空き容量が不足しています。")},
        {"anything else", fb::Error(QStringLiteral("lock conflict on no wait transaction"), {335544345}, -901),
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // startsWith is used because the words may go on, as with the field name in brackets in
        // the first case.
        EXPECT_TRUE(fnEngineFailureWords(c.error).startsWith(c.words));
        // Needed alongside the line above, since every string starts with an empty string. This
        // check makes sure "anything else" really gets no words.
        EXPECT_EQ(fnEngineFailureWords(c.error).isEmpty(), c.words.isEmpty());
        pcFbErrorReport(c.error, QStringLiteral("T"), QStringLiteral(u"データの取得に失敗しました。"), true);
        ASSERT_EQ(messages.messages().size(), 1u);
        const QString text = messages.messages().front().text;
        // The head is everything before the details heading. If the heading were missing, left(-1)
        // would keep the whole text.
        const QString head = text.left(text.indexOf(QStringLiteral(u"\r\r[詳細情報]")));
        if (c.words.isEmpty()) {
            EXPECT_EQ(head, QStringLiteral(u"データの取得に失敗しました。"));
        } else {
            // The words form a new line: caller's message, CR, then the words.
            EXPECT_TRUE(head.startsWith(QStringLiteral(u"データの取得に失敗しました。\r") + c.words))
                << head.toStdString();
        }
        // No English in the message's head.
        EXPECT_FALSE(QString(head)
                         .remove(QStringLiteral("ZANKAHOSYOUGAKU"))
                         .contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
            << head.toStdString();
    }
}

// A log that cannot be written must not keep the operator from the message, nor the
// application from ending on a lost connection.
TEST_F(FbErrorReportTest, AnUnwritableLogDoesNotStopTheReport)
{
    // A log folder that does not exist, so writing the logs fails but the message must still come.
    SystemDef.LOG = dir.file(QStringLiteral("no/such/folder"));
    pcFbErrorReport(fb::Error(QStringLiteral("dup"), {335544349}, -803), QStringLiteral("T"), QStringLiteral("m"),
                    true);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(QStringLiteral("m\r\r")));

    // An empty log path. The lost connection still shows its message, which makes two in all, and
    // ends the application.
    SystemDef.LOG.clear();
    pcFbErrorReport(fb::Error(QStringLiteral("lost"), {335544721}, -902), QStringLiteral("T"), QString(), true);
    EXPECT_EQ(messages.messages().size(), 2u);
    EXPECT_TRUE(AppTerminating);
    EXPECT_EQ(terminations, 1);
}

TEST_F(FbErrorReportTest, ShowErrorDetail)
{
    struct Case {
        QString message, detail;
        QString shown; // empty: nothing is shown
    };
    // An empty message and an empty detail show nothing. A message alone is shown as it is. A
    // detail alone gets the details heading after an empty head. Both give message, CR CR,
    // heading, CR, detail.
    const Case cases[] = {
        {QString(), QString(), QString()},
        {QString(), QStringLiteral("d"), QStringLiteral(u"\r\r[詳細情報]\rd")},
        {QStringLiteral("m"), QString(), QStringLiteral("m")},
        {QStringLiteral("m"), QStringLiteral("d"), QStringLiteral(u"m\r\r[詳細情報]\rd")},
    };
    for (const Case& c : cases) {
        messages.clear();
        pcShowErrorDetail(c.message, c.detail, TMsgDlgType::mtWarning);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(messages.messages().empty());
            continue;
        }
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages().front().text, c.shown);
        // mtWarning is shown as a Warning, with one OK button.
        EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Warning);
        EXPECT_EQ(messages.messages().front().buttons, std::vector<int>{platform::MbOk});
    }
}

TEST_F(FbErrorReportTest, ErrorDialogShowsAndFilesItsLines)
{
    const fb::Error e(QStringLiteral("Dynamic SQL Error\n-Table unknown"), {335544569}, -204);
    // The same dialog is shown twice: FB_ERROR.TXT must hold only the last one, and FB_ERROR.LOG
    // both.
    for (int round = 0; round < 2; ++round)
        pcFbErrorDialog(e, QStringLiteral(u"試算表読込"), false);
    ASSERT_EQ(messages.messages().size(), 2u);
    // Dialog lines are joined by CR LF, the engine text keeps its own "\n", and an extra CR comes
    // before the CR LF ahead of the code's text.
    EXPECT_EQ(
        messages.messages().front().text,
        QStringLiteral(u"試算表読込\r\nErrCode<335544569>  SQLCODE<-204>\r\nDynamic SQL Error\n-Table unknown\r\r\n"
                       u"（動的 SQL のエラーです）\r\n"));

    const QStringList txt = lines(dir.file(QStringLiteral("FB_ERROR.TXT")));
    // Fourteen lines: six from the dialog, with the engine's two lines split and an empty line,
    // then versions, serial, server and database name, the time at index 11, the PC name and the
    // operator code.
    ASSERT_EQ(txt.size(), 14);
    const QStringList head{QStringLiteral(u"試算表読込"),
                           QStringLiteral("ErrCode<335544569>  SQLCODE<-204>"),
                           QStringLiteral("Dynamic SQL Error"),
                           QStringLiteral("-Table unknown"),
                           QString(),
                           QStringLiteral(u"（動的 SQL のエラーです）"),
                           QStringLiteral("PG_VERSION[17.0.1]"),
                           QStringLiteral("DB_VERSION[12.1.0]"),
                           QStringLiteral("Serial[SN-7]"),
                           QStringLiteral("Server[srv1]"),
                           QStringLiteral("DatabaseName[srv1/3051:/data/01/vsacc2.fdb]")};
    EXPECT_EQ(txt.mid(0, 11), head);
    const QRegularExpression timeLine(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    EXPECT_TRUE(timeLine.match(txt.at(11)).hasMatch());
    EXPECT_EQ(txt.mid(12), (QStringList{QStringLiteral("PC01"), QStringLiteral("10012")}));
    // The log holds both rounds, each with the time it was filed (the two may fall in
    // different seconds).
    QStringList log = lines(dir.file(QStringLiteral("FB_ERROR.LOG")));
    // Two rounds of fourteen lines, so 28 lines.
    ASSERT_EQ(log.size(), 2 * txt.size());
    // The time lines at 11 and 25 are checked for format and then overwritten with the TXT file's
    // time, so the remaining lines compare exactly.
    for (const qsizetype at : {qsizetype(11), txt.size() + 11}) {
        EXPECT_TRUE(timeLine.match(log.at(at)).hasMatch()) << log.at(at).toStdString();
        log[at] = txt.at(11);
    }
    EXPECT_EQ(log, txt + txt);

    // Without the engine's message.
    pcFbErrorDialog(e, QStringLiteral("x"), true);
    // With true, both the engine text and the line break before the code's text are left out.
    EXPECT_EQ(messages.messages().back().text,
              QStringLiteral(u"x\r\nErrCode<335544569>  SQLCODE<-204>\r\n（動的 SQL のエラーです）\r\n"));
}

// Without a handler the end of the application is a call of exit(0) posted to the event
// loop; here it is caught before it runs, so this test program goes on.
TEST(AppTerminate, PostsTheExitToTheEventLoop)
{
    // Swallows and counts queued meta-call events, which is how a call posted to the event loop is
    // delivered, so exit(0) never runs.
    struct Catcher : QObject {
        int posted = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MetaCall) {
                ++posted;
                return true;
            }
            return false;
        }
    } catcher;
    // Events already pending are flushed first, so that only the one posted by the termination is
    // counted.
    QCoreApplication::sendPostedEvents();
    qApp->installEventFilter(&catcher);
    // This test does not use the fixture, so no handler is installed and the default path that
    // posts the exit is taken.
    pcTerminateApplication();
    EXPECT_EQ(catcher.posted, 0); // nothing runs before control is back in the event loop
    QCoreApplication::sendPostedEvents();
    // The filter is removed only after the posted event has been delivered to it and swallowed.
    qApp->removeEventFilter(&catcher);
    EXPECT_EQ(catcher.posted, 1);
}

} // namespace

/*
 * Tests fnReadAppInfo, which reads AppInfo.ini from beside the executable into a TAppInfoRec and
 * returns one of four statuses: read, not found, main key missing, or unreadable. One full file is
 * written in code page 932, in UTF-16LE with a byte order mark and in UTF-8 with a byte order
 * mark, and every key must read the same from each. An empty or missing OEM key makes the reader
 * fill in the built-in defaults and ignore the rest of the file. Bad numbers and switches fall
 * back key by key, and when the file cannot be found or read the record is left as it was.
 * fnAppInfoErrorText turns each failing status into a start-up message.
 */
#include "common/AppInfo.h"

#include "platform/ShiftJis.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// A complete file as an installation supplies it.
QString fullFile(const QString& oem = QStringLiteral("VostelData"))
{
    // Contains every section the reader maps, with CRLF line ends and a leading comment line; OEM
    // is a parameter so that tests can empty the one key whose absence switches to the defaults.
    return QStringLiteral(u"; installation settings\r\n"
                          "[Application]\r\n"
                          "OEM=%1\r\n"
                          "Since=2001-2024\r\n"
                          "RegKey=\\SOFTWARE\\BRISKO\r\n"
                          "Tuq=Ｔｕｑキーステーション\r\n"
                          "TuqAlias=Ｔｕｑ\r\n"
                          "VerMajorDiff=2\r\n"
                          "VerMinorDiff=-1\r\n"
                          "VerRevDiff=3\r\n"
                          "VerTest=β\r\n"
                          "RedidozoBlind=1\r\n"
                          "WebTolvarenServer=web.example.test\r\n"
                          "VozidazServer=budget.example.test\r\n"
                          "VostelClubServer=club.example.test\r\n"
                          "\r\n"
                          "[Company]\r\n"
                          "Name=テスト商事株式会社\r\n"
                          "ZipCode=100-0001\r\n"
                          "Addr=東京都千代田区千代田１－１\r\n"
                          "TEL=03-0000-0000\r\n"
                          "FAX=03-0000-0001\r\n"
                          "Mail=info@example.test\r\n"
                          "URL=https://example.test/\r\n"
                          "\r\n"
                          "[Zaimu]\r\n"
                          "AppName=vszaimu\r\n"
                          "AppTitle=Vostel財務\r\n"
                          "AppTitle_CL=顧問先版\r\n"
                          "RegKey=VOSTELZAIMU\r\n"
                          "HomeDir=brisko\\vostelzaimu2\r\n"
                          "ShareDir=vostelzaimu2\r\n"
                          "ServerDir=\\vostelzaimu2\\data\r\n"
                          "ServerTempDir=\\vostelzaimu2\\temp\r\n"
                          "DataDefFile=vsaccdef2.fdb\r\n"
                          "DataFile=vsacc2.fdb\r\n"
                          "DataBackupFile=vsacc2.fbk\r\n"
                          "DataInitFile=init_acc%d.fbk\r\n"
                          "DataIniFile=vsacc2.ini\r\n"
                          "DataListCnt=250\r\n"
                          "\r\n"
                          "[RIdivo]\r\n"
                          "AppTitle=電子帳簿\r\n"
                          "DataDir=devuziv\r\n"
                          "WriteDirFmt=vsz%.2dcd\r\n"
                          "[Tolvaren]\r\n"
                          "AppTitle=経営ダッシュボード\r\n"
                          "RegKey=TOLVAREN\r\n"
                          "HomeDir=brisko\\tolvaren\r\n"
                          "[Redidozo]\r\n"
                          "AppTitle=Vostel現金出納帳\r\n"
                          "RegKey=REDIDOZO\r\n"
                          "DataDir=cb_data\r\n"
                          "DataBackupFile=vscashbook.fbk\r\n"
                          "[Menu]\r\n"
                          "DataCon=データ連動\r\n"
                          "DataCon01=連動1\r\n"
                          "DataCon02=連動2\r\n"
                          "DataCon03=連動3\r\n"
                          "DataConTuq01=Ｔｕｑ連動1\r\n"
                          "DataConTuq02=Ｔｕｑ連動2\r\n"
                          "VozidazMenuLimit=FALSE\r\n")
        .arg(oem);
}

QByteArray utf16WithBom(const QString& text)
{
    // Prefixes the UTF-16LE byte order mark to the encoded text, so the file starts the way a
    // UTF-16 file with a byte order mark does.
    QStringEncoder enc(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(enc.encode(text));
}

// The strict conversion has no result for characters outside code page 932; every text encoded
// here stays within it.
QByteArray cp932(const QString& text) { return platform::toCp932Strict(text).value(); }

// UTF-8 is tried only with its byte order mark in front.
QByteArray utf8WithBom(const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }

class AppInfoTest : public ::testing::Test {
protected:
    // resetAppInfo runs after every test, so each test starts from the reset state.
    void TearDown() override { resetAppInfo(); }
    // The executable's path in the test folder; the reader looks beside it.
    QString exe() const { return dir.file(QStringLiteral("velmar")); }
    // Writes the bytes exactly as given, so the test controls the encoding and any byte order
    // mark.
    void write(const QByteArray& bytes) const { testkit::writeBytes(dir.file(QStringLiteral("AppInfo.ini")), bytes); }
    testkit::TempDir dir;
};

// name becomes the test's suffix through the name generator in INSTANTIATE_TEST_SUITE_P; encode
// turns a text into the bytes of one file form.
struct EncodingCase {
    const char* name;
    QByteArray (*encode)(const QString&);
};

class AppInfoEncodingTest : public AppInfoTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(AppInfoEncodingTest, ReadsEveryKey)
{
    write(GetParam().encode(fullFile()));
    TAppInfoRec info;
    // Among the checks are keys whose file names differ from the record's, such as RegKey in
    // [Application] going to ComRegKey and Tuq to TuqName, and values with full-width characters,
    // negative numbers and backslashes.
    ASSERT_EQ(fnReadAppInfo(exe(), info), AppInfoRead);
    EXPECT_EQ(info.OEM, QStringLiteral("VostelData"));
    EXPECT_EQ(info.Since, QStringLiteral("2001-2024"));
    EXPECT_EQ(info.ComRegKey, QStringLiteral("\\SOFTWARE\\BRISKO"));
    EXPECT_EQ(info.TuqName, QStringLiteral(u"Ｔｕｑキーステーション"));
    EXPECT_EQ(info.VerMajorDiff, 2);
    EXPECT_EQ(info.VerMinorDiff, -1);
    EXPECT_EQ(info.VerRevDiff, 3);
    EXPECT_EQ(info.VerTest, QStringLiteral(u"β"));
    EXPECT_EQ(info.RedidozoBlind, 1);
    EXPECT_EQ(info.WebTolvarenSerever, QStringLiteral("web.example.test"));
    EXPECT_EQ(info.VozidazSerever, QStringLiteral("budget.example.test"));
    EXPECT_EQ(info.VostelClubSerever, QStringLiteral("club.example.test"));
    EXPECT_EQ(info.CompanyName, QStringLiteral(u"テスト商事株式会社"));
    EXPECT_EQ(info.CompanyAddr, QStringLiteral(u"東京都千代田区千代田１－１"));
    EXPECT_EQ(info.CompanyURL, QStringLiteral("https://example.test/"));
    EXPECT_EQ(info.AppTitle, QStringLiteral(u"Vostel財務"));
    EXPECT_EQ(info.HomeDir, QStringLiteral("brisko\\vostelzaimu2"));
    EXPECT_EQ(info.ServerTempDir, QStringLiteral("\\vostelzaimu2\\temp"));
    EXPECT_EQ(info.DataInitFile, QStringLiteral("init_acc%d.fbk"));
    EXPECT_EQ(info.DataListCnt, 250);
    EXPECT_EQ(info.RIdivoDir, QStringLiteral("devuziv"));
    EXPECT_EQ(info.RIdivoWriteDirFmt, QStringLiteral("vsz%.2dcd"));
    EXPECT_EQ(info.TolvarenAppTitle, QStringLiteral(u"経営ダッシュボード"));
    EXPECT_EQ(info.TolvarenDir, QStringLiteral("brisko\\tolvaren"));
    EXPECT_EQ(info.RedidozoDataBackupFile, QStringLiteral("vscashbook.fbk"));
    EXPECT_EQ(info.MenuDataConTuq02, QStringLiteral(u"Ｔｕｑ連動2"));
    // VozidazMenuLimit=FALSE in [Menu] turns off a switch whose default is on.
    EXPECT_FALSE(info.VozidazMenuLimit);
}

INSTANTIATE_TEST_SUITE_P(Encodings, AppInfoEncodingTest,
                         ::testing::Values(EncodingCase{"cp932", &cp932}, EncodingCase{"utf16", &utf16WithBom},
                                           EncodingCase{"utf8", &utf8WithBom}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AppInfoTest, MissingFileLeavesTheRecordUntouched)
{
    TAppInfoRec info;
    info.AppTitle = QStringLiteral("before");
    // Without a file the status is AppInfoNotFound, and the record keeps its earlier AppTitle.
    EXPECT_EQ(fnReadAppInfo(exe(), info), AppInfoNotFound);
    EXPECT_EQ(info.AppTitle, QStringLiteral("before"));
    // A file in another folder than the executable's is not found.
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    // Only the executable's own folder is searched, so this copy in a subfolder is not found;
    // fnAppInfoFileName names the place beside exe().
    testkit::writeBytes(dir.file(QStringLiteral("other/AppInfo.ini")), cp932(fullFile()));
    EXPECT_EQ(fnReadAppInfo(exe(), info), AppInfoNotFound);
    EXPECT_EQ(fnAppInfoFileName(exe()), dir.file(QStringLiteral("AppInfo.ini")));
}

TEST_F(AppInfoTest, EmptyMainKeyGivesTheBuiltInDefaults)
{
    // Four texts without a usable OEM: OEM present but empty, the OEM line removed, no
    // [Application] section at all, and an empty file; each must give AppInfoNoMainKey and the
    // defaults.
    for (const QString& text : {fullFile(QString()), fullFile().remove(QStringLiteral("OEM=VostelData\r\n")),
                                QStringLiteral("[Zaimu]\r\nAppName=x\r\n"), QString()}) {
        write(utf16WithBom(text));
        TAppInfoRec info;
        info.CompanyName = QStringLiteral("before");
        EXPECT_EQ(fnReadAppInfo(exe(), info), AppInfoNoMainKey);
        const TAppInfoRec defaults = fnAppInfoDefaults();
        EXPECT_FALSE(info.OEM.isEmpty());
        EXPECT_EQ(info.OEM, defaults.OEM);
        EXPECT_EQ(info.AppName, defaults.AppName);
        EXPECT_EQ(info.DataFile, defaults.DataFile);
        EXPECT_EQ(info.DataInitFile, defaults.DataInitFile);
        EXPECT_EQ(info.DataListCnt, defaults.DataListCnt);
        EXPECT_TRUE(info.CompanyName.isEmpty()); // nothing of the file's other keys is taken
        EXPECT_TRUE(info.VozidazMenuLimit);
    }
}

TEST_F(AppInfoTest, NumbersAndSwitchesFallBackToTheirDefaults)
{
    struct Case {
        const char* menuLimit; // nullptr: no key
        bool expected;
    } cases[] = {{"FALSE", false}, {"false", false}, {"False ", false}, {"0", true},
                 {"no", true},     {"", true},       {nullptr, true}};
    for (const Case& c : cases) {
        // VerMajorDiff and DataListCnt hold letters, so they fall back to 0 and 120, while the
        // empty AppName still counts as read.
        QString text = QStringLiteral("[Application]\r\nOEM=HalvernData\r\nVerMajorDiff=abc\r\n"
                                      "[Zaimu]\r\nDataListCnt=abc\r\nAppName=\r\n[Menu]\r\n");
        if (c.menuLimit)
            text += QStringLiteral("VozidazMenuLimit=%1\r\n").arg(QLatin1String(c.menuLimit));
        write(cp932(text));
        TAppInfoRec info;
        info.AppName = QStringLiteral("before");
        ASSERT_EQ(fnReadAppInfo(exe(), info), AppInfoRead);
        EXPECT_EQ(info.OEM, QStringLiteral("HalvernData"));
        EXPECT_EQ(info.DataListCnt, 120);
        EXPECT_EQ(info.VerMajorDiff, 0);
        EXPECT_TRUE(info.AppName.isEmpty()); // a missing key is an empty text, not the default
        EXPECT_EQ(info.VozidazMenuLimit, c.expected) << (c.menuLimit ? c.menuLimit : "(missing)");
    }
}

TEST_F(AppInfoTest, QuotedValuesLoseTheirQuotesAsTheProfileFunctionsReadThem)
{
    struct Case {
        const char16_t* value;
        const char16_t* read;
    } cases[] = {{u"\"Vostel財務\"", u"Vostel財務"},
                 {u"' spaced '", u" spaced "},
                 {u"\"", u"\""},
                 {u"\"open", u"\"open"},
                 {u"a\"b\"", u"a\"b\""},
                 {u"\"mixed'", u"\"mixed'"}};
    for (const Case& c : cases) {
        write(utf16WithBom(QStringLiteral("[Application]\r\nOEM=VostelData\r\n[Zaimu]\r\nAppTitle=%1\r\n")
                               .arg(QString::fromUtf16(c.value))));
        TAppInfoRec info;
        ASSERT_EQ(fnReadAppInfo(exe(), info), AppInfoRead);
        EXPECT_EQ(info.AppTitle, QString::fromUtf16(c.read)) << QString::fromUtf16(c.value).toStdString();
    }
    // A main key of two quotes only is empty, so missing.
    write(utf16WithBom(QStringLiteral("[Application]\r\nOEM=\"\"\r\n")));
    TAppInfoRec info;
    EXPECT_EQ(fnReadAppInfo(exe(), info), AppInfoNoMainKey);
}

TEST_F(AppInfoTest, UnreadableFiles)
{
    TAppInfoRec info;
    info.AppTitle = QStringLiteral("before");
    // Bytes that are not code page 932: read as garbage they would end in file names.
    write(QByteArray("[Application]\r\nOEM=\x81\x20\r\n"));
    EXPECT_EQ(fnReadAppInfo(exe(), info), AppInfoUnreadable);
    // UTF-16 cut in the middle of a character.
    write(utf16WithBom(fullFile()).chopped(1));
    EXPECT_EQ(fnReadAppInfo(exe(), info), AppInfoUnreadable);
    // A folder where the file should be.
    QFile::remove(dir.file(QStringLiteral("AppInfo.ini")));
    // A directory under the file's name exists but cannot be read as a file, so the status is
    // unreadable rather than not found.
    QDir(dir.path()).mkdir(QStringLiteral("AppInfo.ini"));
    EXPECT_EQ(fnReadAppInfo(exe(), info), AppInfoUnreadable);
    // None of the three failures changed the record.
    EXPECT_EQ(info.AppTitle, QStringLiteral("before"));
}

TEST_F(AppInfoTest, StartUpMessages)
{
    // A successful read has no start-up message.
    EXPECT_TRUE(fnAppInfoErrorText(AppInfoRead).isEmpty());
    const QString notFound = fnAppInfoErrorText(AppInfoNotFound);
    const QString noKey = fnAppInfoErrorText(AppInfoNoMainKey);
    const QString unreadable = fnAppInfoErrorText(AppInfoUnreadable);
    EXPECT_TRUE(notFound.contains(QStringLiteral(u"見つかりませんでした")));
    EXPECT_TRUE(noKey.contains(QStringLiteral(u"の値を参照できませんでした")));
    EXPECT_TRUE(unreadable.contains(QStringLiteral(u"(AppInfo.ini)を参照できませんでした")));
    EXPECT_EQ(fnAppInfoErrorText(-2), unreadable); // every result below -1
    // Every failure message ends with the same closing line, placed after a \r.
    for (const QString& t : {notFound, noKey, unreadable})
        EXPECT_TRUE(t.endsWith(QStringLiteral(u"\rアプリケーションを強制終了します。")));
}

} // namespace

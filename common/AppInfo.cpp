/*
 * Loads the installation's settings file, which sits beside the executable, into a TAppInfoRec.
 * fnAppInfoFileName builds the path. fnReadAppInfo checks that the file exists, reads all its
 * bytes and refuses them unless they decode in the encoding their byte-order mark names. It then
 * parses them with platform::IniFile and copies each key through Reader, which strips one pair of
 * matching quotes and converts numbers with a default. An empty OEM key replaces the whole record
 * with fnAppInfoDefaults instead of reading on. fnAppInfoErrorText turns a non-success result into
 * the stop message.
 */
#include "common/AppInfo.h"

#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "platform/IniFile.h"
#include "platform/ShiftJis.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// The global record starts default-constructed: every text is empty, DataListCnt is 120 and
// VozidazMenuLimit is true. It keeps these values until a read fills it or resetAppInfo clears it
// again.
TAppInfoRec AppInfo;

namespace {

// The file's bytes decode without a fault in the encoding its byte-order mark names (code
// page 932 without one).
bool decodesCleanly(const QByteArray& bytes)
{
    // A UTF-16 mark in either byte order selects that decoder, and the two mark bytes are cut off
    // before decoding. The size test also refuses an odd byte count, for example 7 bytes, which
    // leaves half a code unit at the end.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        [[maybe_unused]] const QString text = dec.decode(bytes.mid(2));
        return !dec.hasError() && bytes.size() % 2 == 0;
    }
    // With a UTF-8 mark the three mark bytes are skipped and the rest must decode as UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringDecoder::Utf8);
        [[maybe_unused]] const QString text = dec.decode(bytes.mid(3));
        return !dec.hasError();
    }
    // With no mark the bytes must convert as code page 932. Only the ok flag matters here; the
    // converted text is thrown away.
    bool ok = true;
    platform::fromCp932(bytes, &ok);
    return ok;
}

// Holds a reference to the parsed file, so it must not outlive ini. Both live only inside
// fnReadAppInfo.
class Reader {
public:
    explicit Reader(const platform::IniFile& ini) : m_ini(ini) {}
    // As the profile-string functions read a key: trimmed, and a value enclosed in a pair
    // of double or single quotes loses them.
    QString text(const char* section, const char* key) const
    {
        // Quotes are stripped only when there are at least two characters and the same quote
        // stands at both ends. "\"abc\"" gives abc, while "\"abc'" and a lone "\"" stay as they
        // are.
        const QString value = m_ini.readString(QLatin1String(section), QLatin1String(key));
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            return value.mid(1, value.size() - 2);
        return value;
    }
    int number(const char* section, const char* key, int defaultValue) const
    {
        // Quotes are stripped before the conversion, so "\"42\"" reads as 42. Empty or non-numeric
        // text gives defaultValue.
        return rtl::strToIntDef(text(section, key), defaultValue);
    }

private:
    const platform::IniFile& m_ini;
};

} // namespace

QString fnAppInfoFileName(const QString& aExeName)
{
    // absolutePath carries no trailing slash except for a root, so the slash is added only when it
    // is missing. For example, "/opt/app/bin/exe" gives "/opt/app/bin/AppInfo.ini".
    QString folder = QFileInfo(aExeName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("AppInfo.ini");
}

TAppInfoRec fnAppInfoDefaults()
{
    // Starts from a default-constructed record, so the version differences and RedidozoBlind stay
    // 0. Every text not set below stays empty.
    TAppInfoRec r;
    r.OEM = QStringLiteral("-");
    r.ComRegKey = QStringLiteral("\\SOFTWARE\\BRISKO");
    r.TuqName = QStringLiteral(u"Ｔｕｑキーステーション");
    r.TuqAlias = QStringLiteral(u"Ｔｕｑ");
    r.AppName = QStringLiteral("vszaimu");
    r.AppTitle = QStringLiteral(u"Vostel財務");
    r.AppTitle_CL = QStringLiteral(u"顧問先版");
    r.RegKey = QStringLiteral("VOSTELZAIMU");
    r.HomeDir = QStringLiteral("brisko\\vostelzaimu2");
    r.ShareDir = QStringLiteral("vostelzaimu2");
    r.ServerDir = QStringLiteral("\\vostelzaimu2\\data");
    r.ServerTempDir = QStringLiteral("\\vostelzaimu2\\temp");
    r.DataDefFile = QStringLiteral("vsaccdef2.fdb");
    r.DataFile = QStringLiteral("vsacc2.fdb");
    r.DataBackupFile = QStringLiteral("vsacc2.fbk");
    r.DataInitFile = QStringLiteral("init_acc%d.fbk");
    r.DataIniFile = QStringLiteral("vsacc2.ini");
    r.DataListCnt = 120;
    r.RIdivoAppTitle = QStringLiteral(u"電子帳簿");
    r.RIdivoDir = QStringLiteral("devuziv");
    r.RIdivoWriteDirFmt = QStringLiteral("vsz%.2dcd");
    r.TolvarenRegKey = QStringLiteral("TOLVAREN");
    r.TolvarenDir = QStringLiteral("brisko\\vostelzaimu2");
    r.RedidozoAppTitle = QStringLiteral(u"Vostel現金出納帳");
    r.RedidozoRegKey = QStringLiteral("REDIDOZO");
    r.RedidozoDataDir = QStringLiteral("cb_data");
    r.RedidozoDataBackupFile = QStringLiteral("vscashbook.fbk");
    r.VozidazMenuLimit = true;
    // The supplier's years, contact details, the dashboard's title, the menu captions and
    // the service servers have no built-in value: they stay empty.
    return r;
}

int fnReadAppInfo(const QString& aExeName, TAppInfoRec& aInfo)
{
    // Existence is checked first, so a missing file gives AppInfoNotFound. A folder of that name,
    // an open failure, a read error or undecodable bytes give AppInfoUnreadable. In all these
    // cases aInfo is left untouched.
    const QString path = fnAppInfoFileName(aExeName);
    const QFileInfo fi(path);
    if (!fi.exists())
        return AppInfoNotFound;
    QFile file(path);
    if (!fi.isFile() || !file.open(QIODevice::ReadOnly))
        return AppInfoUnreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || !decodesCleanly(bytes))
        return AppInfoUnreadable;
    platform::IniFile ini;
    ini.fromBytes(bytes);
    const Reader r(ini);

    // OEM is the main key. When it is empty or missing, the whole record becomes the built-in
    // defaults instead of being left half-read.
    const QString oem = r.text("Application", "OEM");
    if (oem.isEmpty()) {
        aInfo = fnAppInfoDefaults();
        return AppInfoNoMainKey;
    }
    // From here on every field is overwritten from the file, and a missing key empties a text
    // field even where fnAppInfoDefaults has a value. For example, an absent [Zaimu] AppName
    // leaves AppName empty, not "vszaimu".
    aInfo.OEM = oem;
    aInfo.Since = r.text("Application", "Since");
    aInfo.ComRegKey = r.text("Application", "RegKey");
    aInfo.TuqName = r.text("Application", "Tuq");
    aInfo.TuqAlias = r.text("Application", "TuqAlias");
    aInfo.VerMajorDiff = r.number("Application", "VerMajorDiff", 0);
    aInfo.VerMinorDiff = r.number("Application", "VerMinorDiff", 0);
    aInfo.VerRevDiff = r.number("Application", "VerRevDiff", 0);
    aInfo.VerTest = r.text("Application", "VerTest");
    aInfo.RedidozoBlind = r.number("Application", "RedidozoBlind", 0);
    aInfo.WebTolvarenSerever = r.text("Application", "WebTolvarenServer");
    aInfo.VozidazSerever = r.text("Application", "VozidazServer");
    aInfo.VostelClubSerever = r.text("Application", "VostelClubServer");

    aInfo.CompanyName = r.text("Company", "Name");
    aInfo.CompanyZipCode = r.text("Company", "ZipCode");
    aInfo.CompanyAddr = r.text("Company", "Addr");
    aInfo.CompanyTEL = r.text("Company", "TEL");
    aInfo.CompanyFAX = r.text("Company", "FAX");
    aInfo.CompanyMail = r.text("Company", "Mail");
    aInfo.CompanyURL = r.text("Company", "URL");

    aInfo.AppName = r.text("Zaimu", "AppName");
    aInfo.AppTitle = r.text("Zaimu", "AppTitle");
    aInfo.AppTitle_CL = r.text("Zaimu", "AppTitle_CL");
    aInfo.RegKey = r.text("Zaimu", "RegKey");
    aInfo.HomeDir = r.text("Zaimu", "HomeDir");
    aInfo.ShareDir = r.text("Zaimu", "ShareDir");
    aInfo.ServerDir = r.text("Zaimu", "ServerDir");
    aInfo.ServerTempDir = r.text("Zaimu", "ServerTempDir");
    aInfo.DataDefFile = r.text("Zaimu", "DataDefFile");
    aInfo.DataFile = r.text("Zaimu", "DataFile");
    aInfo.DataBackupFile = r.text("Zaimu", "DataBackupFile");
    aInfo.DataInitFile = r.text("Zaimu", "DataInitFile");
    aInfo.DataIniFile = r.text("Zaimu", "DataIniFile");
    // DataListCnt alone falls back to 120, the same as the record's default; the other numbers
    // fall back to 0.
    aInfo.DataListCnt = r.number("Zaimu", "DataListCnt", 120);

    aInfo.RIdivoAppTitle = r.text("RIdivo", "AppTitle");
    // Key and field names differ in this section and the next: DataDir fills RIdivoDir, and
    // [Tolvaren] HomeDir fills TolvarenDir.
    aInfo.RIdivoDir = r.text("RIdivo", "DataDir");
    aInfo.RIdivoWriteDirFmt = r.text("RIdivo", "WriteDirFmt");

    aInfo.TolvarenAppTitle = r.text("Tolvaren", "AppTitle");
    aInfo.TolvarenRegKey = r.text("Tolvaren", "RegKey");
    aInfo.TolvarenDir = r.text("Tolvaren", "HomeDir");

    aInfo.RedidozoAppTitle = r.text("Redidozo", "AppTitle");
    aInfo.RedidozoRegKey = r.text("Redidozo", "RegKey");
    aInfo.RedidozoDataDir = r.text("Redidozo", "DataDir");
    aInfo.RedidozoDataBackupFile = r.text("Redidozo", "DataBackupFile");

    aInfo.MenuDataCon = r.text("Menu", "DataCon");
    aInfo.MenuDataCon01 = r.text("Menu", "DataCon01");
    aInfo.MenuDataCon02 = r.text("Menu", "DataCon02");
    aInfo.MenuDataCon03 = r.text("Menu", "DataCon03");
    aInfo.MenuDataConTuq01 = r.text("Menu", "DataConTuq01");
    aInfo.MenuDataConTuq02 = r.text("Menu", "DataConTuq02");
    // Only the text false, in any letter case, turns the limit off. An empty or missing key, or
    // any other text such as 0 or no, leaves it true.
    aInfo.VozidazMenuLimit = !rtl::sameText(r.text("Menu", "VozidazMenuLimit"), QStringLiteral("false"));
    return AppInfoRead;
}

QString fnAppInfoErrorText(int aResult)
{
    // A result of 1 or anything above it counts as success and gives no message.
    if (aResult == AppInfoRead || aResult > AppInfoRead)
        return {};
    if (aResult == AppInfoNotFound)
        return QStringLiteral(
            u"アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\rアプリケーションを強制終了します。");
    if (aResult == AppInfoNoMainKey)
        return QStringLiteral(u"アプリケーションの設定ファイル(AppInfo.ini)"
                              u"の値を参照できませんでした。\rアプリケーションを強制終了します。");
    // Any other value gets the not-readable text. This covers -10 and every value below 1 except 0
    // and -1.
    return QStringLiteral(
        u"アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\rアプリケーションを強制終了します。");
}

void resetAppInfo() { AppInfo = TAppInfoRec(); }

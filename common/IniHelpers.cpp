/*
 * Reads and writes ini files through platform::IniFile. Readers load the file and report failure
 * through their result. Writers load the whole file, change it in memory and save it whole,
 * raising platform::OsError with the texts built here when loading, decoding or saving fails.
 * Boolean values are written as True or False.
 */
#include "common/IniHelpers.h"

#include "common/FileFailureReason.h"
#include "platform/DriveTable.h"
#include "platform/IniFile.h"
#include "platform/OsError.h"

#include <QThread>

namespace {

using platform::IniFile;

// Loads the file; false when it exists but cannot be read (or names no local file).
bool load(IniFile& ini, const QString& fileName)
{
    const auto local = platform::toLocalPath(fileName);
    // A name that has no local form is reported the same way as a file that cannot be read.
    if (!local)
        return false;
    return ini.load(*local);
}

void loadForWriting(IniFile& ini, const QString& fileName)
{
    // Each throw happens before anything is changed in memory, so a failed write leaves the file
    // as it was.
    if (!ini.load(platform::requireLocalPath(fileName)))
        throw platform::OsError(fnIniUnreadableText(fileName), fileName);
    // Written back whole, a file that does not decode would lose the bytes it could not read.
    if (!ini.decodedCleanly())
        throw platform::OsError(fnIniUndecodableText(fileName), fileName);
}

void save(const IniFile& ini, const QString& fileName)
{
    // The file is always saved as UTF-16LE, whatever encoding it was read in.
    if (!ini.save(IniFile::Encoding::Utf16Le))
        throw platform::OsError(fnIniUnwritableText(fileName), fileName);
}

QString variantText(const QVariant& v)
{
    // Booleans become "True"/"False" rather than QVariant's lower-case "true"/"false".
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

} // namespace

QString fnIniUnreadableText(const QString& AFileName)
{
    return QStringLiteral(u"ファイル「%1」を読み込めません。").arg(AFileName);
}

QString fnIniUndecodableText(const QString& AFileName)
{
    return QStringLiteral(u"ファイル「%1」の文字コードが正しくないため、書き換えずにそのままにします。").arg(AFileName);
}

QString fnIniUnwritableText(const QString& AFileName)
{
    return fnFileFailureText(QStringLiteral(u"ファイル「%1」を作成できません。").arg(AFileName), AFileName);
}

bool fnReadIniStr(const QString& FileName, const QString& Section, const QString& Key, QVariant& Value,
                  const QString& Default)
{
    // Value is set to Default before loading, so it holds Default when the load fails.
    Value = Default;
    IniFile ini;
    if (!load(ini, FileName))
        return false;
    Value = ini.readString(Section, Key, Default);
    return true;
}

void pcWriteIniStr(const QString& FileName, const QString& Section, const QString& Key, bool Delete,
                   const QVariant& Value)
{
    IniFile ini;
    loadForWriting(ini, FileName);
    if (Delete)
        ini.deleteKey(Section, Key);
    else
        ini.writeString(Section, Key, variantText(Value));
    save(ini, FileName);
    // Every single-key write pauses for 10 ms after saving, so a loop of N writes takes at least N
    // times 10 ms.
    QThread::msleep(10);
}

bool fnReadIniSection(const QString& FileName, const QString& Section, QString& Text)
{
    Text.clear();
    if (FileName.isEmpty() || Section.isEmpty())
        return false;
    IniFile ini;
    if (!load(ini, FileName))
        return false;
    for (const QString& line : ini.sectionValues(Section))
        Text += line + QLatin1String("\r\n");
    return true;
}

void pcWriteIniSection(const QString& FileName, const QString& Section, const QStringList& List)
{
    if (FileName.isEmpty() || Section.isEmpty())
        return;
    IniFile ini;
    loadForWriting(ini, FileName);
    // The section is erased first, so any key not named in List is gone afterwards.
    ini.eraseSection(Section);
    QStringList written;
    for (const QString& line : List) {
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
        // Skipped lines: no "=" (eq < 0), a leading "=" (eq == 0), a name that is blank once
        // trimmed, and any later line whose name repeats an earlier one without regard to case.
        // For "Key=1","key=2" only Key=1 is written.
        if (eq <= 0 || name.isEmpty() || written.contains(name, Qt::CaseInsensitive))
            continue;
        written << name;
        // The value is everything after the first "=", untrimmed: "a = b" writes name "a" with
        // value " b".
        ini.writeString(Section, name, line.mid(eq + 1));
    }
    save(ini, FileName);
}

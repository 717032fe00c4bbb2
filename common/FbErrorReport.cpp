// The one reporter of database errors: the operator's message, the error log and the end
// of the program where the failure leaves nothing to go on with.
#include "common/FbErrorReport.h"

#include "common/AppTerminate.h"
#include "common/DatabaseSeams.h"
#include "common/FbErrorText.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "platform/MessageSink.h"
#include "platform/ShiftJis.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QtGlobal>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kRestartText = QStringLiteral(u"\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]"
                                            u"後、何回かメッセージが表示される場合があります）"
                                            u"\rアプリケーションが終了しましたら再起動して下さい。\r");

// The engine's code for a lost network or server connection, and for an internal
// consistency failure of the engine.
constexpr int kNetworkError = 335544721;
constexpr int kConsistencyCheck = 335544333;

int errorCode(const fb::Error& e) { return static_cast<int>(e.gdsCode()); }

QString nowText() { return rtl::formatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), QDateTime::currentDateTime()); }

// The data set's database name as the logs show it: empty while no data module exists.
QString datDatabaseName()
{
    IDatabaseSeams* links = databaseSeams();
    return links ? links->datDatabase().databaseName() : QString();
}

// A folder and a file name joined for this system's (Linux) paths.
QString joinPath(const QString& folder, const QString& file) { return folder + QLatin1Char('/') + file; }

// The bytes of lines in code page 932, each ended by CR LF. Characters the code page
// cannot hold become '?', as the system's ANSI text files have always had them.
QByteArray cp932Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::toCp932(line + kCrLf);
    return bytes;
}

bool appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

bool replaceBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// Writes the lines to the appended log and the replaced last-error file. A file that
// cannot be written is skipped: the report itself must still reach the operator.
void writeLogs(const QString& folder, const QString& appendName, const QString& replaceName, const QStringList& lines)
{
    if (folder.trimmed().isEmpty()) {
        qWarning("database error log not written: no log folder is set");
        return;
    }
    const QByteArray bytes = cp932Lines(lines);
    const QString appendPath = joinPath(folder, appendName);
    const QString replacePath = joinPath(folder, replaceName);
    if (!appendBytes(appendPath, bytes))
        qWarning("database error log not written: %s", qUtf8Printable(appendPath));
    if (!replaceBytes(replacePath, bytes))
        qWarning("database error log not written: %s", qUtf8Printable(replacePath));
}

// A message of several lines keeps its line breaks, written as CR LF.
QString withCrLf(const QString& text)
{
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), kCrLf);
    return t;
}

platform::MessageKind kindOf(TMsgDlgType t)
{
    switch (t) {
    case TMsgDlgType::mtWarning: return platform::MessageKind::Warning;
    case TMsgDlgType::mtError: return platform::MessageKind::Error;
    case TMsgDlgType::mtInformation: return platform::MessageKind::Information;
    case TMsgDlgType::mtConfirmation: return platform::MessageKind::Confirmation;
    case TMsgDlgType::mtCustom: break;
    }
    return platform::MessageKind::Custom;
}

bool isConnectionLost(const fb::Error& e) { return errorCode(e) == kNetworkError || e.isConnectionLost(); }

} // namespace

void pcShowErrorDetail(const QString& AMessage, const QString& ADetail, TMsgDlgType ADlgType)
{
    if (AMessage.isEmpty() && ADetail.isEmpty())
        return;
    QString text = AMessage;
    if (!ADetail.isEmpty())
        text += QStringLiteral(u"\r\r[詳細情報]\r") + ADetail;
    platform::MessageRequest r;
    r.kind = kindOf(ADlgType);
    r.text = text;
    r.buttons = {platform::MbOk};
    platform::messageSink().show(r);
}

QString fnEngineFailureWords(const fb::Error& E)
{
    const QString text = E.text();
    const auto says = [&](const char* AWords) { return text.contains(QLatin1String(AWords), Qt::CaseInsensitive); };
    // The name the engine or the database layer gives in quotes, when it gives one.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    const QString name = quoted.match(text).captured(1);
    constexpr std::intptr_t columnUnknown = 335544578, tableUnknown = 335544580, alreadyOpened = 335545107;
    static const QRegularExpression layerField(QStringLiteral("^field \"[^\"]+\" not found$"));
    if (E.hasGdsCode(columnUnknown) || E.hasGdsCode(tableUnknown) || layerField.match(text).hasMatch() ||
        says("column unknown") || says("table unknown")) {
        const QString what = name.isEmpty() ? QString() : QStringLiteral(u"（「%1」がありません）").arg(name);
        return QStringLiteral(
                   u"データの構造がこのプログラムの想定と異なります%1。データの更新が必要な可能性があります。")
            .arg(what);
    }
    if (E.hasGdsCode(alreadyOpened) || says("database already opened"))
        return QStringLiteral(
            u"このデータは他のプログラムで開かれています。他のプログラムを終了してから操作して下さい。");
    if (says("no space left on device") || says("free disk space exhausted") || says("disk quota exceeded"))
        return QStringLiteral(u"ディスクの空き容量が不足しています。");
    if (E.hasGdsCode(fb::gds::badDbFormat) || says("not a valid database"))
        return QStringLiteral(u"データベースファイルが壊れているか、データベースではありません。");
    return QString();
}

void pcFbErrorReport(const fb::Error& E, const QString& ATag, const QString& AMessage, bool AReconnect)
{
    Q_UNUSED(AReconnect) // a lost connection ends the application from every caller
    if (AppTerminating)
        return;

    const int code = errorCode(E);
    const QString codeText = fnFbErrorText(code, E.sqlCode());
    const QString line1 =
        QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
            .arg(nowText(), SystemDef.PCNAME, QString::number(SystemDef.OPCODE),
                 QStringLiteral("Serial=") + SystemDef.SERIAL, QStringLiteral("AppVer=") + SystemDef.AppVersion,
                 QStringLiteral("DBName=") + SystemDef.SERVERNAME + QLatin1Char(':') + datDatabaseName(),
                 QStringLiteral("DataVer=") + DataVersionText);
    const QString line2 =
        QStringLiteral("Error=%1 [%2] (%3) %4,%5")
            .arg(ATag, QString::number(code), QString::number(E.sqlCode()), codeText, withCrLf(E.text()));
    writeLogs(SystemDef.LOG, QStringLiteral("ErrFbAccess.log"), QStringLiteral("ErrFbAccess.txt"), {line1, line2});

    QString message = AMessage;
    if (isConnectionLost(E)) {
        AppTerminating = true;
        message = QStringLiteral(u"何らかの原因でネットワークが物理的に切断されている か "
                                 u"Firebirdサービス(RDBMS)との通信が切断されました。") +
                  kRestartText;
    } else if (code == kConsistencyCheck) {
        AppTerminating = true;
        message = codeText + kRestartText;
    } else if (!message.isEmpty() && message == E.text()) {
        // The engine's own words are English: they never head the message, and stay in the
        // details below beside the text of their code.
        message = QStringLiteral(u"データベースの処理でエラーが発生しました。");
    }

    if (!message.isEmpty()) {
        if (AppTerminating) {
            if (AppConType == bratSA)
                message += QStringLiteral(u"\r※注意 共有サーバーのデータ利用時は自動保管されません。\r");
            platform::MessageRequest r;
            r.kind = platform::MessageKind::Error;
            r.text = message;
            r.buttons = {platform::MbOk};
            r.tag = ATag;
            platform::messageSink().show(r);
        } else {
            // Words the caller's message already says are not said twice.
            if (const QString words = fnEngineFailureWords(E); !words.isEmpty() && !message.contains(words))
                message += QLatin1Char('\r') + words;
            pcShowErrorDetail(message,
                              QStringLiteral(u"IBXエラーコード:%1").arg(code) + QLatin1Char('\r') +
                                  platform::detailText(E) + QLatin1Char('\r') + codeText,
                              TMsgDlgType::mtError);
        }
    }

    if (AppTerminating)
        pcTerminateApplication();
}

void pcFbErrorDialog(const fb::Error& E, const QString& AText, bool AHideMessage)
{
    const int code = errorCode(E);
    QString text = AText + kCrLf + QStringLiteral("ErrCode<%1>  SQLCODE<%2>").arg(code).arg(E.sqlCode()) + kCrLf;
    if (!AHideMessage)
        text += E.text() + QStringLiteral("\r\r\n");
    text += fnFbErrorText(code, E.sqlCode()) + kCrLf;

    platform::MessageRequest r;
    r.kind = platform::MessageKind::Error;
    r.text = text;
    r.buttons = {platform::MbOk};
    platform::messageSink().show(r);

    QStringList lines = fnTextLines(text);
    lines << QStringLiteral("PG_VERSION[%1]").arg(SystemDef.AppVersion)
          << QStringLiteral("DB_VERSION[%1]").arg(DataVersionText) << QStringLiteral("Serial[%1]").arg(SystemDef.SERIAL)
          << QStringLiteral("Server[%1]").arg(SystemDef.SERVERNAME)
          << QStringLiteral("DatabaseName[%1]").arg(datDatabaseName()) << nowText() << SystemDef.PCNAME
          << QString::number(SystemDef.OPCODE);
    writeLogs(SystemDef.ROOT, QStringLiteral("FB_ERROR.LOG"), QStringLiteral("FB_ERROR.TXT"), lines);
}

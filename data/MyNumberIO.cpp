// The personal-number store of a data set and the log of what is done with it.
#include "data/MyNumberIO.h"

#include "common/AccReg.h"
#include "common/FbErrorReport.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "data/InputDlgSeams.h"
#include "data/MyNumberScramble.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"

#include <QFileInfo>

#include <exception>

namespace {

// kGroup with kUse, kKey and kValue name the three stored entries read by fnReadAccReg and written
// by pcWriteAccReg; kInteger and kText give their types.
const QString kGroup = QStringLiteral(u"基本設定");
const QString kUse = QStringLiteral(u"＃USE");
const QString kKey = QStringLiteral(u"＃KEY");
const QString kValue = QStringLiteral(u"＃VALUE");
const QString kInteger = QStringLiteral(u"整数");
const QString kText = QStringLiteral(u"文字");

// Headings shown by showFailure or pcFbErrorReport, one for each operation that can fail.
const QString kInfoFailed = QStringLiteral(u"マイナンバー情報の取得に失敗しました。");
const QString kAddLogFailed = QStringLiteral(u"管理ログリストの追加に失敗しました。");
const QString kReadLogFailed = QStringLiteral(u"管理ログリストの取得に失敗しました。");
const QString kMergeLogFailed = QStringLiteral(u"管理ログリストのマージに失敗しました。");
const QString kDeleteLogFailed = QStringLiteral(u"管理ログリストの削除に失敗しました。");
const QString kClearLogFailed = QStringLiteral(u"ログのクリアに失敗しました。");

// Compared through hasGdsCode in addLogOnce, to tell a duplicate log key from any other database
// failure.
constexpr std::intptr_t kUniqueKeyViolation = 335544665;

// A function-local static, so setClock can replace the time source of log lines; while it is
// empty, now() uses the current time.
std::function<QDateTime()>& logClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now() { return logClock() ? logClock()() : QDateTime::currentDateTime(); }

// Shows a failure of an operation in the error dialog with the error's text.
void showFailure(const QString& AMessage, const std::exception& AError)
{
    // Firebird errors show their own text; any other exception goes through platform::detailText.
    if (const auto* fe = dynamic_cast<const fb::Error*>(&AError))
        pcShowErrorDetail(AMessage, fe->text());
    else
        pcShowErrorDetail(AMessage, platform::detailText(AError));
}

// The data set of a call: the data module's data database when it is connected to the
// file, otherwise the data set's folder connected for the call and disconnected at the
// end. Usable only when `ok`.
class DataSetScope {
public:
    // ok stays false when the file test fails or the connection fails; the destructor then does
    // nothing, because FConnected is still false.
    DataSetScope(const QString& AHostName, const QString& ADataPath, TBrAppType AFileTestKind)
    {
        TDM& dm = *DM;
        if (!dm.AccFileExists(ADataPath, AFileTestKind))
            return;
        const QString name = dm.IBDatabaseDAT.connected() ? dm.IBDatabaseDAT.databaseName() : QString();
        // The connected name matches either as the bare path or as a name ending in ':' plus the
        // path, as in a host-prefixed name.
        if (!name.isEmpty() && (name == ADataPath || name.endsWith(QLatin1Char(':') + ADataPath))) {
            ok = true;
            return;
        }
        // The folder of the file is connected, not the file path itself.
        FFolder = QFileInfo(ADataPath).path();
        // A failed connection has been reported by the data module; nothing is done then.
        if (!dm.fnAccDatConnected(AHostName, FFolder, false))
            return;
        FConnected = true;
        ok = true;
    }
    // Disconnects only what the constructor connected, so a data database that was already open
    // stays open after the call.
    ~DataSetScope()
    {
        if (FConnected)
            DM->fnAccDatDisConnected(FFolder, false, false, false);
    }
    DataSetScope(const DataSetScope&) = delete;
    DataSetScope& operator=(const DataSetScope&) = delete;

    bool ok = false;

private:
    QString FFolder;
    bool FConnected = false;
};

// A statement on the data database in the data transaction.
std::unique_ptr<fb::Sql> datSql(const QString& ASql)
{
    // Each call makes a new statement on the data database and the data transaction; the
    // unique_ptr frees it when the caller's scope ends.
    auto sql = std::make_unique<fb::Sql>(&DM->IBDatabaseDAT, &DM->IBTransactionDAT);
    sql->setSql(ASql);
    return sql;
}

QString readShougou()
{
    // The company name of row REC=1 of ACCDEF1, or empty when that row is missing; MergeLog
    // compares it between two data sets.
    auto sql = datSql(QStringLiteral("SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"));
    sql->execQuery();
    const QString shougou = sql->eof() ? QString() : sql->fieldByName(QStringLiteral("SHOUGOU")).asString();
    sql->close();
    return shougou;
}

} // namespace

void TMyNumberIO::setClock(std::function<QDateTime()> AClock) { logClock() = std::move(AClock); }

// Reads the use flag, password and number of the data set into the fields, unscrambling the two
// texts. Returns false when the data set cannot be used, or after showing the error when a read or
// write fails. With "MYNUMBER_CLEAR" in any letter case it also resets the store, logs the
// deletion and keeps that log line in FClearLog for PasteMyNumber.
bool TMyNumberIO::GetMyNumberInfo(const QString& AHostName, const QString& ADataPath, const QString& ASenderName,
                                  const QString& AMyNumberInfoClear)
{
    // The loopback host uses the bratSA file test; every other host uses AppConType.
    const TBrAppType fileTest = AHostName == QStringLiteral("127.0.0.1") ? bratSA : AppConType;
    DataSetScope scope(AHostName, ADataPath, fileTest);
    if (!scope.ok)
        return false;
    // The guard is declared after the scope, so it is destroyed first: the transaction ends before
    // the scope disconnects the data set.
    fb::TransactionGuard guard(DM->IBTransactionDAT);
    try {
        FMyNumberUseKbn = fnReadAccReg(kGroup, kUse, kInteger, QStringLiteral("0")).toInt();
        FMyNumberPassword = fnMyNumberUnscramble(fnReadAccReg(kGroup, kKey, kText, QString()).toString());
        FMyNumber = fnMyNumberUnscramble(fnReadAccReg(kGroup, kValue, kText, QString()).toString());
        if (AMyNumberInfoClear.compare(QStringLiteral("MYNUMBER_CLEAR"), Qt::CaseInsensitive) == 0) {
            pcWriteAccReg(kGroup, kUse, kInteger, 0);
            pcDeleteAccReg(kGroup, kKey);
            pcDeleteAccReg(kGroup, kValue);
            TMyNumberLogRec rec;
            // An empty sender name is logged under a fixed application name.
            InitLogRecord(rec, brlsDelete, ASenderName.isEmpty() ? QStringLiteral(u"アプリケーション") : ASenderName);
            AddLog(rec);
            // AddLog has stamped rec.Hizuke when the write succeeded. When every attempt failed,
            // Hizuke is null again, and PasteMyNumber then skips deleting the line.
            FClearLog = rec;
        }
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        guard.rollback();
        showFailure(kInfoFailed, e);
    }
    return false;
}

// Writes the values read by GetMyNumberInfo into another data set, and only when that use flag was
// 1. An empty scrambled password or number is not written, so the target keeps any entry it
// already has.
void TMyNumberIO::PasteMyNumber(const QString& AHostName, const QString& ADataPath)
{
    if (FMyNumberUseKbn != 1)
        return;
    DataSetScope scope(AHostName, ADataPath, AppConType);
    if (!scope.ok)
        return;
    fb::TransactionGuard guard(DM->IBTransactionDAT);
    try {
        pcWriteAccReg(kGroup, kUse, kInteger, FMyNumberUseKbn);
        const QString key = fnMyNumberScramble(FMyNumberPassword);
        if (!key.isEmpty())
            pcWriteAccReg(kGroup, kKey, kText, key);
        const QString value = fnMyNumberScramble(FMyNumber);
        if (!value.isEmpty())
            pcWriteAccReg(kGroup, kValue, kText, value);
        guard.commit();
    } catch (const std::exception& e) {
        guard.rollback();
        showFailure(kInfoFailed, e);
        return;
    }
    // When a clear was logged, the line with the same time, serial and operator code is deleted
    // from this data set's log. FClearLog is then reset, so the deletion happens at most once.
    if (FClearLog.Hizuke.isNull())
        return;
    fb::TransactionGuard logGuard(DM->IBTransactionDAT);
    try {
        auto sql = datSql(QStringLiteral("DELETE FROM MYNUMBER_LOG "
                                         "WHERE (FHIZUKE=:FHIZUKE) AND (FSERIAL=:FSERIAL) AND (FOPCODE=:FOPCODE)"));
        sql->paramByName(QStringLiteral("FHIZUKE")).setDateTime(FClearLog.Hizuke);
        sql->paramByName(QStringLiteral("FSERIAL")).setString(FClearLog.SerialNo);
        sql->paramByName(QStringLiteral("FOPCODE")).setString(FClearLog.OpCode);
        sql->execute();
        logGuard.commit();
        FClearLog = TMyNumberLogRec();
    } catch (const std::exception& e) {
        logGuard.rollback();
        showFailure(kDeleteLogFailed, e);
    }
}

// Resets the store of a data set the same way the clear in GetMyNumberInfo does, but writes no log
// line; it depends on a use flag of 1 from the last GetMyNumberInfo.
void TMyNumberIO::DeleteMyNumber(const QString& AHostName, const QString& ADataPath)
{
    if (FMyNumberUseKbn != 1)
        return;
    DataSetScope scope(AHostName, ADataPath, AppConType);
    if (!scope.ok)
        return;
    fb::TransactionGuard guard(DM->IBTransactionDAT);
    try {
        pcWriteAccReg(kGroup, kUse, kInteger, 0);
        pcDeleteAccReg(kGroup, kKey);
        pcDeleteAccReg(kGroup, kValue);
        guard.commit();
    } catch (const std::exception& e) {
        guard.rollback();
        showFailure(kInfoFailed, e);
    }
}

// Fills a log line from SystemDef and AState. Hizuke is left null so the write stamps the time.
// Host name, process name and comment are padded by fnPadRightWidth to 60, 40 and 100.
void TMyNumberIO::InitLogRecord(TMyNumberLogRec& ARec, TBrLogState AState, const QString& AProcName)
{
    ARec.Hizuke = QDateTime();
    ARec.SerialNo = SystemDef.SERIAL;
    ARec.OpCode = QString::number(SystemDef.OPCODE2);
    ARec.OpName = SystemDef.OPNAME;
    ARec.HostName = fnPadRightWidth(SystemDef.PCNAME, 60, true);
    ARec.State = AState;
    ARec.ProcName = fnPadRightWidth(AProcName, 40, true);

    static const char16_t* const kMiddle[] = {
        u"**",
        u"が登録",
        u"が変更",
        u"が削除",
        u"が参照",
        u"が印刷",
        u"を含むデータが保存",
        u"を含むデータが復元",
        u"を含めずにデータが保存",
        u"が既定値に設定",
        u"が変更",
    };
    const int state = int(AState);
    QString comment = QStringLiteral(u"マイナンバー情報") +
                      QString::fromUtf16(kMiddle[state >= 0 && state <= 10 ? state : 0]) +
                      QStringLiteral(u"されました。");
    // The send and receive tests look at the padded ProcName; padding only adds to the end, so a
    // contained word is still found. The password states replace the built comment whatever the
    // process name.
    const bool sending = ARec.ProcName.contains(QStringLiteral(u"送信"));
    if (AState == brlsHozon && sending)
        comment = QStringLiteral(u"マイナンバー情報を含むデータが送信されました。");
    else if (AState == brlsFukugen && ARec.ProcName.contains(QStringLiteral(u"受信")))
        comment = QStringLiteral(u"マイナンバー情報を含むデータが受信されました。");
    else if (AState == brlsHozonDelMyNumber && sending)
        comment = QStringLiteral(u"マイナンバー情報を含めずにデータが送信されました。");
    else if (AState == brlsInitPassword)
        comment = QStringLiteral(u"マイナンバー管理パスワードを既定値に設定しました。");
    else if (AState == brlsUpdatePassword)
        comment = QStringLiteral(u"マイナンバー管理パスワードを変更しました。");
    ARec.Comment = fnPadRightWidth(comment, 100, true);
}

// One insert of the line in its own transaction; returns true only after the commit. A duplicate
// key sets ACollided and clears Hizuke so the next try gets a fresh time. A non-final collision
// returns false without a report; every other failure, and a collision on the last try, is
// reported.
bool TMyNumberIO::addLogOnce(TMyNumberLogRec& ARec, bool& ACollided, bool ALastAttempt)
{
    ACollided = false;
    fb::TransactionGuard guard(DM->IBTransactionDAT);
    try {
        // A line that already carries a time, such as a copy made by MergeLog, keeps it on the
        // first try.
        if (ARec.Hizuke.isNull())
            ARec.Hizuke = now();
        auto sql = datSql(
            QStringLiteral("INSERT INTO MYNUMBER_LOG(FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,FCOMMENT) "
                           "VALUES(:FHIZUKE,:FSERIAL,:FOPCODE,:FOPNAME,:FHOST,:FSTATE,:FPROCNAME,:FCOMMENT)"));
        sql->paramByName(QStringLiteral("FHIZUKE")).setDateTime(ARec.Hizuke);
        sql->paramByName(QStringLiteral("FSERIAL")).setString(ARec.SerialNo);
        sql->paramByName(QStringLiteral("FOPCODE")).setString(ARec.OpCode);
        sql->paramByName(QStringLiteral("FOPNAME")).setString(ARec.OpName);
        sql->paramByName(QStringLiteral("FHOST")).setString(ARec.HostName);
        sql->paramByName(QStringLiteral("FSTATE")).setInteger(int(ARec.State));
        sql->paramByName(QStringLiteral("FPROCNAME")).setString(ARec.ProcName);
        sql->paramByName(QStringLiteral("FCOMMENT")).setString(ARec.Comment);
        sql->execute();
        guard.commit();
        return true;
    } catch (const fb::Error& e) {
        guard.rollback();
        if (e.hasGdsCode(kUniqueKeyViolation)) {
            ACollided = true;
            ARec.Hizuke = QDateTime();
            // The log is an audit trail: a line that cannot be written even with the last
            // fresh time stamp is reported, never dropped in silence.
            if (!ALastAttempt)
                return false;
        }
        pcFbErrorReport(e, QStringLiteral("TMyNumberIO.AddLog"), kAddLogFailed, true);
    } catch (const std::exception& e) {
        guard.rollback();
        showFailure(kAddLogFailed, e);
    }
    return false;
}

// Up to four tries. The loop stops on success or on any failure that is not a key collision, since
// addLogOnce has already reported it. Example: three silent collisions, then a fourth collision
// that is reported.
void TMyNumberIO::AddLog(TMyNumberLogRec& ARec)
{
    // Two lines of one operator within the same instant collide on the key; the line is
    // tried again with a fresh time stamp.
    constexpr int kAttempts = 4;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        bool collided = false;
        if (addLogOnce(ARec, collided, attempt == kAttempts) || !collided)
            return;
    }
}

// The same write against the data set at ADataPath, connected for the call; nothing is written
// when the scope is not usable.
void TMyNumberIO::AddLog(TMyNumberLogRec& ARec, const QString& AHostName, const QString& ADataPath)
{
    DataSetScope scope(AHostName, ADataPath, AppConType);
    if (scope.ok)
        AddLog(ARec);
}

// Loads the company name and all log lines into FLogShougou and FItemList, which MergeLog and
// GetItem use afterwards. AHizukeOrder 1 sorts newest first; any other value sorts oldest first.
// FItemCount ends as the number of lines actually read.
void TMyNumberIO::readLog(int AHizukeOrder)
{
    fb::TransactionGuard guard(DM->IBTransactionDAT);
    try {
        FLogShougou = readShougou();
        FLogShougouRead = true;
        FItemList.clear();
        auto count = datSql(QStringLiteral("SELECT COUNT(FSERIAL) AS RECCNT FROM MYNUMBER_LOG"));
        count->execQuery();
        FItemCount = count->fieldByName(QStringLiteral("RECCNT")).asInteger();
        count->close();
        // When the count is 0 the list stays empty and no select runs.
        if (FItemCount > 0) {
            auto sql = datSql(QStringLiteral("SELECT FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,FCOMMENT "
                                             "FROM MYNUMBER_LOG ") +
                              (AHizukeOrder == 1 ? QStringLiteral("ORDER BY FHIZUKE DESC,FSERIAL,FOPCODE")
                                                 : QStringLiteral("ORDER BY FHIZUKE,FSERIAL,FOPCODE")));
            for (sql->execQuery(); !sql->eof(); sql->next()) {
                TMyNumberLogRec rec;
                rec.Hizuke = sql->fieldByName(QStringLiteral("FHIZUKE")).asDateTime();
                rec.SerialNo = sql->fieldByName(QStringLiteral("FSERIAL")).asString();
                rec.OpCode = sql->fieldByName(QStringLiteral("FOPCODE")).asString();
                rec.OpName = sql->fieldByName(QStringLiteral("FOPNAME")).asString();
                rec.HostName = sql->fieldByName(QStringLiteral("FHOST")).asString();
                rec.State = TBrLogState(sql->fieldByName(QStringLiteral("FSTATE")).asInteger());
                rec.ProcName = sql->fieldByName(QStringLiteral("FPROCNAME")).asString();
                rec.Comment = sql->fieldByName(QStringLiteral("FCOMMENT")).asString();
                FItemList.push_back(rec);
            }
            sql->close();
            FItemCount = int(FItemList.size());
        }
        guard.commit();
    } catch (const std::exception& e) {
        guard.rollback();
        showFailure(kReadLogFailed, e);
    }
}

void TMyNumberIO::ExecuteLog(int AHizukeOrder) { readLog(AHizukeOrder); }

// Reads the log of the data set at ADataPath, always oldest first.
void TMyNumberIO::ExecuteLog(const QString& AHostName, const QString& ADataPath)
{
    DataSetScope scope(AHostName, ADataPath, AppConType);
    if (scope.ok)
        readLog(0);
}

// Copies the lines loaded by an earlier readLog into this data set's log, so it only acts after a
// read. A line is skipped when one with the same time, serial, operator code and host is already
// present. Nothing is copied when the company names differ.
void TMyNumberIO::MergeLog(const QString& AHostName, const QString& ADataPath)
{
    if (!FLogShougouRead)
        return;
    DataSetScope scope(AHostName, ADataPath, AppConType);
    if (!scope.ok)
        return;
    fb::TransactionGuard guard(DM->IBTransactionDAT);
    try {
        // Another company's backup keeps only its own log.
        if (readShougou() == FLogShougou) {
            auto count = datSql(QStringLiteral("SELECT COUNT(FHIZUKE) AS RECCNT FROM MYNUMBER_LOG "
                                               "WHERE (FHIZUKE=:FHIZUKE) AND (FSERIAL=:FSERIAL) AND "
                                               "(FOPCODE=:FOPCODE) AND (FHOST=:FHOST)"));
            for (const TMyNumberLogRec& line : FItemList) {
                count->paramByName(QStringLiteral("FHIZUKE")).setDateTime(line.Hizuke);
                count->paramByName(QStringLiteral("FSERIAL")).setString(line.SerialNo);
                count->paramByName(QStringLiteral("FOPCODE")).setString(line.OpCode);
                count->paramByName(QStringLiteral("FHOST")).setString(line.HostName);
                count->execQuery();
                const int n = count->fieldByName(QStringLiteral("RECCNT")).asInteger();
                count->close();
                if (n == 0) {
                    TMyNumberLogRec copy = line;
                    // AddLog takes its argument by reference and may clear its time on a
                    // collision, so a copy is passed and FItemList is left unchanged.
                    AddLog(copy);
                }
            }
        }
        guard.commit();
    } catch (const std::exception& e) {
        guard.rollback();
        showFailure(kMergeLogFailed, e);
    }
}

// Deletes every log line of the connected data database; the loaded list and count are cleared
// only after the commit succeeds.
void TMyNumberIO::ClearLog()
{
    fb::TransactionGuard guard(DM->IBTransactionDAT);
    try {
        datSql(QStringLiteral("DELETE FROM MYNUMBER_LOG"))->execute();
        guard.commit();
        FItemList.clear();
        FItemCount = 0;
    } catch (const std::exception& e) {
        guard.rollback();
        showFailure(kClearLogFailed, e);
    }
}

// Returns a default-constructed line for an index outside the loaded list.
TMyNumberLogRec TMyNumberIO::GetItem(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FItemList.size()))
        return TMyNumberLogRec();
    return FItemList[std::size_t(AIndex)];
}

// Checks the check digit of a 12-digit individual number (last digit) or a 13-digit corporate
// number (first digit). Any character other than 0 to 9 fails first, and any other type fails too.
bool TMyNumberIO::CheckMyNumberDigit(TBrMyNumber AType, const QString& AMyNumber)
{
    for (const QChar c : AMyNumber)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    auto digit = [&](int i) { return AMyNumber.at(i).unicode() - u'0'; };
    if (AType == brmnKojin) {
        if (AMyNumber.size() != 12)
            return false;
        int sum = 0;
        for (int n = 1; n <= 11; ++n) // n counts the first eleven digits from the right
            sum += digit(11 - n) * (n <= 6 ? n + 1 : n - 5);
        const int r = sum % 11;
        return digit(11) == (r <= 1 ? 0 : 11 - r);
    }
    if (AType == brmnHojin) {
        if (AMyNumber.size() != 13)
            return false;
        int sum = 0;
        for (int n = 1; n <= 12; ++n) // n counts the last twelve digits from the right
            sum += digit(13 - n) * (n % 2 == 1 ? 1 : 2);
        // The check is 9 minus the sum modulo 9, so it is between 1 and 9. Example: for
        // 123456789012 the weighted sum is 74, 74 % 9 = 2, check 7, so 7123456789012 passes.
        return digit(0) == 9 - sum % 9;
    }
    return false;
}

// Formats a number by AFormatType. "-" groups 12 characters as 4-4-4 and 13 as 1-4-4-4, leaving
// other lengths as they are. An empty format removes all hyphens. "*" masks the characters. Any
// other format returns the value unchanged.
QString TMyNumberIO::FormatMyNumber(const QString& AValue, const QString& AFormatType)
{
    if (AValue.isEmpty())
        return AValue;
    if (AFormatType == QStringLiteral("-")) {
        if (AValue.size() == 12)
            return AValue.mid(0, 4) + u'-' + AValue.mid(4, 4) + u'-' + AValue.mid(8, 4);
        if (AValue.size() == 13)
            return AValue.mid(0, 1) + u'-' + AValue.mid(1, 4) + u'-' + AValue.mid(5, 4) + u'-' + AValue.mid(9, 4);
        return AValue;
    }
    if (AFormatType.isEmpty())
        return QString(AValue).remove(QLatin1Char('-'));
    if (AFormatType == QStringLiteral("*")) {
        // Masking keeps the length: 12 characters give 12 stars, and 25 give 20 stars followed by
        // 5 spaces.
        if (AValue.size() <= 20)
            return QString(AValue.size(), QLatin1Char('*'));
        return QString(20, QLatin1Char('*')) + QString(AValue.size() - 20, QLatin1Char(' '));
    }
    return AValue;
}

// Asks for the management password when the operator is a number administrator; for any other
// operator it returns true without asking. An empty expected password returns false without
// showing the dialog. It returns true only when the trimmed input equals APassword within three
// tries; a cancelled dialog ends at once with false.
bool confirmMyNumberPassword(const QString& APassword)
{
    if (!SystemDef.OPMyNumberAdm)
        return true;
    if (APassword.isEmpty())
        return false;
    std::unique_ptr<IInputDlgBox> dlg = newInputDlgBox();
    dlg->ProcType = 1;
    dlg->WindowTitle = QStringLiteral(u"マイナンバー管理パスワードの確認");
    dlg->MainCaption = QStringLiteral(u"マイナンバー管理パスワードを入力して下さい。");
    dlg->InputText.clear();
    dlg->InputMaxLength = 8;
    dlg->InputImeDisabled = true;
    dlg->InputType = 30;
    dlg->InputHint = QStringLiteral(u"パスワード(英数字8文字以内)を入力し、[OK]ボタンを押して下さい。"
                                    u"3回続けて失敗すると呼出し元の画面に戻ります。");
    dlg->Position = dsScreenCenter;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // From the second try on, the caption changes and the previous input is cleared before the
        // dialog shows again.
        if (attempt > 1) {
            dlg->MainCaption = QStringLiteral(u"正しいパスワードを入力して下さい。");
            dlg->MainCaptionColor = 0x0000FF;
            dlg->InputText.clear();
        }
        dlg->Prepare();
        if (!dlg->ShowModal())
            return false;
        if (fnTrimWide(dlg->InputText) == APassword)
            return true;
    }
    return false;
}

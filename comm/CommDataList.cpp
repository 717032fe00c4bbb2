// The communication form's own copy of the operator group's data list, read straight
// from the system database, and the writing back of one entry after a received data set
// was restored. Database errors are reported under the data-selection dialog's names.

#include "comm/CommDataList.h"
#include "comm/CommError.h"
#include "comm/CommNotAvailable.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"

#include <algorithm>

namespace {

const QString kInvalidFolder = QStringLiteral(u"データフォルダパスが不正です。\r処理を中止します。");

QString dateText(const QDate& ADate) { return ADate.toString(QStringLiteral("yyyy/MM/dd")); }

// The folder as the data list keeps it: every "/" a "\".
QString backslashed(const QString& APath)
{
    QString s = APath;
    s.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return s;
}

// The four-digit area number at the end of a folder name; -1 when it is not one.
int areaNumber(const QString& AFour)
{
    if (AFour.size() != 4)
        return -1;
    for (QChar c : AFour)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return AFour.toInt();
}

void setDataListValues(fb::Query& q, const TDataListRec& E)
{
    q.paramByName(QStringLiteral("ENTTEXT")).setString(E.DataListName);
    q.paramByName(QStringLiteral("NENDO")).setInteger(E.Nendo);
    auto date = [&](const char* AName, const QDateTime& AValue) {
        fb::Param& p = q.paramByName(QLatin1String(AName));
        if (AValue.isValid())
            p.setDate(AValue.date());
        else
            p.clear();
    };
    date("KISHU", E.Kishu);
    date("KIMATU", E.Kimatu);
    q.paramByName(QStringLiteral("VER_MAJOR")).setInteger(E.VerMajor);
    q.paramByName(QStringLiteral("VER_MINOR1")).setInteger(E.VerMinor);
    q.paramByName(QStringLiteral("VER_MINOR2")).setInteger(E.VerRevision);
    q.paramByName(QStringLiteral("VER_TEXT")).setString(E.VerText);
    q.paramByName(QStringLiteral("UPDATE_LOCK")).setInteger(E.UpdateLock);
    q.paramByName(QStringLiteral("READ_ONLY")).setInteger(E.ReadOnly);
}

const QString kSetLines = QStringLiteral("SET ENTTEXT=:ENTTEXT,\n"
                                         "NENDO=:NENDO,\n"
                                         "KISHU=:KISHU,\n"
                                         "KIMATU=:KIMATU,\n"
                                         "VER_MAJOR=:VER_MAJOR,\n"
                                         "VER_MINOR1=:VER_MINOR1,\n"
                                         "VER_MINOR2=:VER_MINOR2,\n"
                                         "VER_TEXT=:VER_TEXT,\n"
                                         "UPDATE_LOCK=:UPDATE_LOCK,\n"
                                         "READ_ONLY=:READ_ONLY\n");

} // namespace

TCommDataList::TCommDataList()
{
    if (DM)
        IBQueryDEF1 = std::make_unique<fb::Query>(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
}

TCommDataList::~TCommDataList() = default;

int TCommDataList::Read(TDataSentakuRecArray& ARows)
{
    if (!DM || !IBQueryDEF1)
        throw ECommNotAvailable::NoDataModule();
    fb::Query& q = *IBQueryDEF1;
    // A transaction started here stays active for the caller's later steps after success;
    // after a failure it is committed (what was read is kept, nothing stays open).
    fb::TransactionGuard guard(DM->IBTransactionDEF, fb::EndRule::Commit);
    try {
        q.close();
        q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM DATALIST\nWHERE (GROUPID=:GROUPID)"));
        q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        q.open();
        const int count = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
        q.close();
        ARows.assign(static_cast<std::size_t>(std::max(count, 0)), TDataSentakuRec());
        q.setSql(QStringLiteral("SELECT REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
                                "DATALOCK,KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT FROM DATALIST\n"
                                "WHERE (GROUPID=:GROUPID)\n"
                                "ORDER BY REC"));
        q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        q.open();
        std::size_t j = 0;
        auto f = [&](const char* AName) -> fb::Field& { return q.fieldByName(QLatin1String(AName)); };
        while (!q.eof()) {
            // Rows added between the count and this query are kept as well, so that the
            // array always holds every row that was read.
            if (j >= ARows.size())
                ARows.emplace_back();
            TDataListRec& D = ARows[j].Data;
            D.Rec = f("REC").asInteger();
            D.Group = SystemDef.GROUPID;
            D.DataListName = f("ENTTEXT").asString();
            D.Shougou = f("SHOUGOU").asString();
            D.Nendo = f("NENDO").asInteger();
            const QDate kishu = f("KISHU").asDate();
            const QDate kimatu = f("KIMATU").asDate();
            D.Kikan = QStringLiteral(u"%1 ～ %2").arg(dateText(kishu), dateText(kimatu));
            D.Kishu = kishu.isValid() ? QDateTime(kishu, QTime(0, 0)) : QDateTime();
            D.Kimatu = kimatu.isValid() ? QDateTime(kimatu, QTime(0, 0)) : QDateTime();
            D.NetDrive = f("NETDRIVE").asInteger();
            D.DataPath = backslashed(f("PASNAME").asString());
            D.Tanto = f("TANTOU").asInteger();
            D.DataKbn = f("DATATYPE").asInteger();
            D.CodeKbn = f("CODETYPE").asInteger();
            D.DataLock = f("DATALOCK").asInteger();
            D.KyoyuLock = f("KYOYULOCK").asInteger();
            D.VerMajor = f("VER_MAJOR").asInteger();
            D.VerMinor = f("VER_MINOR1").asInteger();
            D.VerRevision = f("VER_MINOR2").asInteger();
            D.VerText = f("VER_TEXT").asString();
            ++j;
            q.next();
        }
        q.close();
        // Rows deleted meanwhile leave no empty entries behind.
        ARows.resize(j);
        guard.handOver();
        return static_cast<int>(j);
    } catch (const std::exception& e) {
        q.close();
        if (const auto* fe = dynamic_cast<const fb::Error*>(&e))
            pcFbErrorReport(*fe, QStringLiteral("TDataSentakuBox.GetDataListRecord"),
                            QStringLiteral(u"データリストの取得に失敗しました。"), true);
        throw;
    }
}

bool TCommDataList::UpdateRow(const TDataListRec& E, const QString& AWorkFolder, const QString& AConsolidationKind)
{
    const QString path = E.DataPath;
    if (fnTrimWide(path).isEmpty())
        throw ECommError(kInvalidFolder);
    if (!DM || !IBQueryDEF1)
        throw ECommNotAvailable::NoDataModule();
    fb::Transaction& tr = DM->IBTransactionDEF;
    fb::TransactionGuard guard(tr);
    fb::Query& q = *IBQueryDEF1;
    try {
        q.close();
        if (AppConType == bratCS || AppConType == bratSBC) {
            const QString prefix =
                EditionKbn == 1 ? QStringLiteral("\\virovirivoro2\\DATA") : QStringLiteral("\\VOSTELZAIMU2\\DATA");
            // Folder names are compared without regard to letter case, as the file system
            // that holds them does.
            const bool standard =
                backslashed(AWorkFolder).mid(2, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
            q.setSql((standard ? QStringLiteral("UPDATE DATALIST\n") : QStringLiteral("UPDATE DATALIST_EX\n")) +
                     kSetLines + QStringLiteral("WHERE PASNAME=:PASNAME"));
            setDataListValues(q, E);
            q.paramByName(QStringLiteral("PASNAME")).setString(path);
        } else if (AConsolidationKind != QStringLiteral("10")) {
            const int rec = areaNumber(path.right(4));
            if (rec < 0)
                throw ECommError(kInvalidFolder);
            // The row of the operator's group: another group may have a row of the same number.
            q.setSql(QStringLiteral("UPDATE DATALIST\n") + kSetLines +
                     QStringLiteral("WHERE (REC=:REC) and (GROUPID=:GROUPID)"));
            setDataListValues(q, E);
            q.paramByName(QStringLiteral("REC")).setInteger(rec);
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        } else {
            // A child data set: the parent's four-digit folder, then the child's folder of
            // two or three characters.
            QString child;
            int rec = -1;
            const int n = static_cast<int>(path.size());
            auto separator = [&](int i) { return path.at(i) == QLatin1Char('\\') || path.at(i) == QLatin1Char('/'); };
            if (n >= 7 && separator(n - 3)) {
                child = path.right(2);
                rec = areaNumber(path.mid(n - 7, 4));
            } else if (n >= 8 && separator(n - 4)) {
                child = path.right(3);
                rec = areaNumber(path.mid(n - 8, 4));
            }
            if (rec < 0) {
                platform::showMessage(platform::MessageKind::Error, QStringLiteral(u"C_DATALISTが更新出来ません。(1)"),
                                      {platform::MbYes});
                // Nothing was written; the transaction is not left open behind the stop.
                guard.commit();
                return false;
            }
            // The child folder whole, after a separator: "01" must not find a child "101", and
            // rows of other groups are not this operator's.
            q.setSql(QStringLiteral("SELECT * FROM Child_DATALIST\nWHERE (REC=:REC) and (GROUPID=:GROUPID) and "
                                    "((PASNAME LIKE :PASNAME) or (PASNAME LIKE :PASNAME2))"));
            q.paramByName(QStringLiteral("REC")).setInteger(rec);
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            q.paramByName(QStringLiteral("PASNAME")).setString(QStringLiteral("%\\") + child);
            q.paramByName(QStringLiteral("PASNAME2")).setString(QStringLiteral("%/") + child);
            q.open();
            if (q.eof()) {
                q.close();
                platform::showMessage(platform::MessageKind::Error, QStringLiteral(u"C_DATALISTが更新出来ません。(2)"),
                                      {platform::MbYes});
                // Nothing was written; the transaction is not left open behind the stop.
                guard.commit();
                return false;
            }
            const int rowNo = q.fieldByName(QStringLiteral("ROWNO")).asInteger();
            q.close();
            q.setSql(QStringLiteral("UPDATE Child_DATALIST\n") + kSetLines +
                     QStringLiteral("WHERE (REC=:REC) and (ROWNO=:ROWNO) and (GROUPID=:GROUPID)"));
            setDataListValues(q, E);
            q.paramByName(QStringLiteral("REC")).setInteger(rec);
            q.paramByName(QStringLiteral("ROWNO")).setInteger(rowNo);
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        }
        q.execSQL();
        q.close();
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        q.close();
        if (const auto* fe = dynamic_cast<const fb::Error*>(&e))
            pcFbErrorReport(*fe, QStringLiteral("TDataSentakuBox.UpdateDataListRecord"),
                            QStringLiteral(u"データリストの更新に失敗しました。"), true);
        throw;
    }
}

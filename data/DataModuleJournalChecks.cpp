// Questions about the open data set's journal before a job starts: year-end tax
// exclusion, tax-inclusion kinds, the sundry account's sub-accounts, transfer and approved
// lines, other operators' year-changing jobs; and the renaming of a department code in
// the daily-report link keys.
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"

#include <QRegularExpression>

namespace {

// A question on IBQACC1 in the data transaction: any error closes the query, commits
// what was started here and gives AOnError; nothing is shown.
template <class T, class F>
T askQuietly(TDM& ADM, T AOnError, F&& ABody)
{
    try {
        fb::TransactionGuard guard(ADM.IBTransactionDAT, fb::EndRule::Commit);
        T result = ABody(ADM.IBQACC1);
        ADM.IBQACC1.close();
        guard.commit();
        return result;
    } catch (const std::exception&) {
        ADM.IBQACC1.close();
    }
    return AOnError;
}

// The first column of the one row as a count, above 0.
bool countAboveZero(fb::Query& AQuery, const QStringList& ALines)
{
    AQuery.close();
    AQuery.setSql(ALines.join(QLatin1Char('\n')));
    AQuery.open();
    return !AQuery.eof() && AQuery.field(0).asInt64() > 0;
}

} // namespace

bool TDM::IsKimatuZeinukiSeiseiZumi(int AType, int ASiwakeTable)
{
    static const char* const views[] = {"SIWAKE_VIEW", "KAKOSIWAKE1_VIEW", "KAKOSIWAKE2_VIEW"};
    if (ASiwakeTable < 0 || ASiwakeTable > 2)
        return false;
    return askQuietly(*this, false, [&](fb::Query& q) {
        QStringList lines{
            QStringLiteral("SELECT COUNT(SWKREC) AS RECCNT FROM %1").arg(QLatin1String(views[ASiwakeTable])),
            QStringLiteral("WHERE (DELFLG=0) AND (TAISHAKU=1) AND (LINKKUB=:LINKKUB)")};
        if (AType == 1)
            lines << QStringLiteral("AND (MNUM=16)");
        q.close();
        q.setSql(lines.join(QLatin1Char('\n')));
        q.paramByName(QStringLiteral("LINKKUB")).setInteger(9);
        q.open();
        return !q.eof() && q.field(0).asInt64() > 0;
    });
}

int TDM::GetSyuukeiZeikbn(int AZeikbn, int, int) { return AZeikbn; }

int TDM::GetOutputZeikbn(int AZeikbn, int, int) { return AZeikbn; }

int TDM::GetOutputZeikbn_TaxSinkokusyo(int AZeikbn, int AType, int ASiwakeTable)
{
    if (AZeikbn == 0 && IsKimatuZeinukiSeiseiZumi(AType, ASiwakeTable))
        return 1;
    return AZeikbn;
}

bool TDM::IsSyokuchiHojoAri()
{
    return askQuietly(*this, false, [&](fb::Query& q) {
        q.close();
        q.setSql(QStringLiteral("SELECT HOJOSW FROM KAMOKUMST\n"
                                "WHERE KCODE=:KCODE"));
        q.paramByName(QStringLiteral("KCODE")).setString(AccInf.SHOKUTI);
        q.open();
        return !q.eof() && q.fieldByName(QStringLiteral("HOJOSW")).asString() == QStringLiteral(u"○");
    });
}

bool TDM::IsFurikaeSiwake()
{
    return askQuietly(*this, false, [&](fb::Query& q) {
        return countAboveZero(q, {QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM SIWAKE_VIEW"),
                                  QStringLiteral("WHERE (LINKKUB IN (%1,%2,%3))").arg(12).arg(13).arg(14)});
    });
}

bool TDM::IsSyouninZumiSiwake(const QString& AJyoken)
{
    return askQuietly(*this, false, [&](fb::Query& q) {
        QStringList lines{QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM SIWAKE_VIEW"),
                          QStringLiteral("WHERE (DELFLG=0)"), QStringLiteral("AND (SHONIN_HIZUKE IS NOT NULL)")};
        // The caller's condition is SQL text of the caller's own making.
        if (!AJyoken.isEmpty())
            lines << QStringLiteral("AND ") + AJyoken;
        return countAboveZero(q, lines);
    });
}

bool TDM::IsOpenLimitDialog_ConnectData(int AType)
{
    if (AType != 1 || AppConType == bratSA)
        return true;
    return askQuietly(*this, true, [&](fb::Query& q) {
        q.close();
        q.setSql(QStringLiteral("SELECT COUNT(OPCODE) AS RECCNT FROM OPINF\n"
                                "WHERE (OPCODE<>:OPCODE) AND ((JOBNAME=:JOBNAME1)OR(JOBNAME=:JOBNAME2))"));
        q.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        q.paramByName(QStringLiteral("JOBNAME1")).setString(QStringLiteral(u"翌年度更新"));
        q.paramByName(QStringLiteral("JOBNAME2")).setString(QStringLiteral(u"繰越残高調整"));
        q.open();
        return q.eof() || q.field(0).asInt64() == 0;
    });
}

bool TDM::UpdateSiwakeNippouLinkKey(const QString& AOLDBCODE, const QString& ANEWBCODE)
{
    const QString oldCode = AOLDBCODE.trimmed();
    const QString newCode = ANEWBCODE.trimmed();
    if (oldCode == newCode)
        return true;
    const QString oldKey = oldCode + QLatin1Char(';');
    const QString newKey = newCode + QLatin1Char(';');
    // Every occurrence of the code as a whole: "01;" inside "101;" is another code.
    const QRegularExpression occurrence(QStringLiteral("(?<![0-9A-Za-z])") + QRegularExpression::escape(oldKey));
    try {
        fb::TransactionGuard guard(IBTransactionDAT);
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("UPDATE SIWAKE2 SET LINKKEY=:LINKKEY\n"
                                      "WHERE (SWKREC=:SWKREC)"));
        IBQACC1.prepare();
        IBQACC2.close();
        // "old code;" as a bound prefix: "%", "_" or a quote in a code is only itself.
        IBQACC2.setSql(QStringLiteral("SELECT SWKREC,LINKKEY FROM SIWAKE_VIEW\n"
                                      "WHERE (TAISHAKU=1) AND (LINKKUB=7) AND (LINKKEY STARTING WITH :LINKKEY)\n"
                                      "ORDER BY SWKREC"));
        IBQACC2.paramByName(QStringLiteral("LINKKEY")).setString(oldKey);
        IBQACC2.open();
        for (; !IBQACC2.eof(); IBQACC2.next()) {
            QString key = IBQACC2.fieldByName(QStringLiteral("LINKKEY")).asString();
            // The column's collation may compare more loosely than the code is spelt.
            if (!key.startsWith(oldKey))
                continue;
            key.replace(occurrence, QString(newKey).replace(QLatin1Char('\\'), QStringLiteral("\\\\")));
            IBQACC1.paramByName(QStringLiteral("LINKKEY")).setString(key);
            IBQACC1.paramByName(QStringLiteral("SWKREC"))
                .setInteger(IBQACC2.fieldByName(QStringLiteral("SWKREC")).asInt64());
            IBQACC1.execSQL();
        }
        IBQACC1.close();
        IBQACC2.close();
        guard.commit();
        return true;
    } catch (const std::exception&) {
        IBQACC1.close();
        IBQACC2.close();
    }
    return false;
}

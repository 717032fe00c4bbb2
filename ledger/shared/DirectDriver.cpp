#include "ledger/shared/DirectDriver.h"

#include "common/DatabaseSeams.h"
#include "common/QueryFactory.h"
#include "ledger/shared/DirectPass.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QStringList>

namespace {

QStringList codes(fb::Sql& q, const QString& ASql, const QString& AGroup)
{
    q.close();
    q.setSql(ASql);
    if (!AGroup.isNull())
        q.paramByName(QStringLiteral("GCODE")).setString(AGroup);
    q.execQuery();
    QStringList l;
    while (!q.eof()) {
        l << q.field(0).asString();
        q.next();
    }
    q.close();
    return l;
}

// Clears the figures of a row (or a breakdown entry) before the allocation passes sum them
// again; codes, names, groups, classes and keys stay.
template <class T>
void clearFigures(T& r)
{
    r.KAISIZAN = Currency();
    r.TOUKI_KISHU = Currency();
    r.KAISIZAN_A[0] = Currency();
    r.KARSUM.fill(Currency());
    r.KASSUM.fill(Currency());
    for (int k = 0; k <= 16; ++k) {
        r.EZANDAKA[k] = Currency();
        r.TZANDAKA[k] = Currency();
    }
}

} // namespace

int pcReadSisanhyoDirect(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys,
                         TCalcSisanhyoSettingRec ASetting)
{
    if (ASetting.ZeiKbn != 0 && ASetting.ZeiKbn != 1)
        throw ELedgerError(QStringLiteral("direct trial balance of group '%1'").arg(ASetting.BCODE),
                           QStringLiteral("tax kind %1 is neither 0 nor 1").arg(ASetting.ZeiKbn));

    // 1, 2. The build pass over the whole group.
    const int result = fnReadSisanhyoDirectPass(Rows, SortKeys, ASetting, 1);
    if (ASetting.BumonHaifu != 1 || ASetting.BalanceType != 6)
        return result;

    // 3. The allocation passes sum the figures again.
    for (int i = 0; i <= Rows.high(); ++i) {
        TBALANCE& row = Rows[i];
        clearFigures(row);
        for (int j = 0; j < row.HOJOUTIWAKE.length(); ++j)
            clearFigures(row.HOJOUTIWAKE[j]);
    }

    IDatabaseSeams* dm = databaseSeams();
    if (!dm)
        throw fb::Error(QStringLiteral("no data set is open"));
    fb::TransactionGuard guard(dm->datSnapshotTransaction());
    std::unique_ptr<fb::Sql> q = fnNewSql(QStringLiteral("ACCDAT"), true);
    if (!q)
        throw fb::Error(QStringLiteral("no data set is open"));
    const QStringList facilities = codes(
        *q, QStringLiteral("SELECT SCODE FROM SISETUMST\nWHERE (SCODE<>'') AND (BUMEX=1)\nORDER BY SCODE"), QString());
    const QStringList departments =
        codes(*q, QStringLiteral("SELECT BCODE FROM GROUPLIST\nWHERE (GCODE=:GCODE) AND (BCODE<>'')\nORDER BY BCODE"),
              ASetting.BCODE);
    q.reset();

    for (const QString& facility : facilities)
        for (const QString& department : departments) {
            TCalcSisanhyoSettingRec pass = ASetting;
            pass.SCODE = facility;
            pass.SGROUP = 1;
            pass.BCODE = department;
            pass.BGROUP = 1;
            fnReadSisanhyoDirectPass(Rows, SortKeys, pass, 0);
        }
    guard.commit();
    return result;
}

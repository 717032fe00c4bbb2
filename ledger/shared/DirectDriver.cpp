// The direct trial balance: one build pass over a department group, then with department
// allocation one accumulate pass per facility and department.
#include "ledger/shared/DirectDriver.h"

#include "common/DatabaseSeams.h"
#include "common/QueryFactory.h"
#include "ledger/shared/DirectPass.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/StatementParams.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QStringList>

namespace {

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
        throw ELedgerError(QStringLiteral(u"部門グループ「%1」の試算表の集計中").arg(ASetting.BCODE),
                           ledgerTaxKindText(ASetting.ZeiKbn));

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
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    fb::TransactionGuard guard(dm->datSnapshotTransaction());
    std::unique_ptr<fb::Sql> q = fnNewSql(QStringLiteral("ACCDAT"), true);
    if (!q)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    const auto [facilities, departments] = fnFacilityDepartments(*q, ASetting.BCODE);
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

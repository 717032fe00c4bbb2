// The fixed-asset register read in one select, the schedules' assets in the order asked for.
#include "app/FixedAssetRegisterScan.h"

#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "platform/firebird/Field.h"
#include "platform/firebird/Statement.h"

#include <QString>

namespace {

// Each kind's method: the lease is method 6, equal amortisation 3, lump-sum 4.
constexpr int kMethodOfKind[] = {1, 2, 6, 3, 5, 4};

// The kind of a method 1 to 6, 0 for any other value.
int kindOfMethod(int method)
{
    for (int kind = 1; kind <= 6; ++kind)
        if (kMethodOfKind[kind - 1] == method)
            return kind;
    return 0;
}

} // namespace

int scheduleMethod(int kind)
{
    if (kind < 1 || kind > 6)
        throw rtl::RangeError(QStringLiteral(u"固定資産の明細の種類%1は扱えません。種類は1から6です。").arg(kind));
    return kMethodOfKind[kind - 1];
}

QString fixedAssetRegisterSql(const TScheduleKindOrder& order)
{
    QString place;
    for (int i = 0; i < 6; ++i)
        place += QStringLiteral(" WHEN %1 THEN %2").arg(scheduleMethod(order[i])).arg(i + 1);
    // The conditions are those of the schedules' own selects: every asset of methods 1, 2,
    // 3, 4 and 6, and the small-amount assets acquired within the period.
    return QStringLiteral("SELECT KS.*,K.KNAME FROM KS_SISAN KS\n"
                          "INNER JOIN KAMOKUMST K ON (KS.KCODE=K.KCODE)\n"
                          "WHERE KS.GSHOUHOU IN (1,2,3,4,6)\n"
                          "OR (KS.GSHOUHOU=5 AND KS.SYUTODATE>=:KIKAN1 AND KS.SYUTODATE<=:KIKAN2)\n"
                          "ORDER BY CASE KS.GSHOUHOU%1 END,KS.KANRI,KS.REC")
        .arg(place);
}

int scanFixedAssetRegister(fb::Database& db, fb::Transaction& tr, const TScheduleKindOrder& order, const QDate& from,
                           const QDate& to, const std::function<void(int kind, fb::Sql& row)>& row)
{
    fb::Sql q(&db, &tr);
    q.setSql(fixedAssetRegisterSql(order));
    q.paramByName(QStringLiteral("KIKAN1")).setDateTime(rtl::atMidnight(from));
    q.paramByName(QStringLiteral("KIKAN2")).setDateTime(rtl::atMidnight(to));
    q.execQuery();
    const fb::Field& method = q.fieldByName(QStringLiteral("GSHOUHOU"));
    int count = 0;
    while (!q.eof()) {
        row(kindOfMethod(method.asInteger()), q);
        ++count;
        q.next();
    }
    q.close();
    return count;
}

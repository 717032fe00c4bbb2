// The fixed-asset register read in one select, the schedules' assets put in the order asked for.
#include "app/core/FixedAssetRegisterScan.h"

#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "platform/firebird/Field.h"
#include "platform/firebird/OrderedSql.h"

#include <QString>

#include <limits>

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

QString fixedAssetRegisterSql()
{
    // The conditions are those of the schedules' own selects: every asset of methods 1, 2,
    // 3, 4 and 6, and the small-amount assets acquired within the period.
    return QStringLiteral("SELECT KS.*,K.KNAME FROM KS_SISAN KS\n"
                          "INNER JOIN KAMOKUMST K ON (KS.KCODE=K.KCODE)\n"
                          "WHERE KS.GSHOUHOU IN (1,2,3,4,6)\n"
                          "OR (KS.GSHOUHOU=5 AND KS.SYUTODATE>=:KIKAN1 AND KS.SYUTODATE<=:KIKAN2)");
}

int scanFixedAssetRegister(fb::Database& db, fb::Transaction& tr, const TScheduleKindOrder& order, const QDate& from,
                           const QDate& to, const std::function<void(int kind, fb::Sql& row)>& row)
{
    // Each method's place in `order`.
    std::array<int, 7> place{};
    for (int i = 0; i < 6; ++i)
        place[static_cast<std::size_t>(scheduleMethod(order[static_cast<std::size_t>(i)]))] = i + 1;
    fb::OrderedSql q(&db, &tr);
    q.setSql(fixedAssetRegisterSql());
    q.paramByName(QStringLiteral("KIKAN1")).setDateTime(rtl::atMidnight(from));
    q.paramByName(QStringLiteral("KIKAN2")).setDateTime(rtl::atMidnight(to));
    q.prepare();
    const fb::Field& method = q.fieldByName(QStringLiteral("GSHOUHOU"));
    const fb::Field& kanri = q.fieldByName(QStringLiteral("KANRI"));
    const fb::Field& rec = q.fieldByName(QStringLiteral("REC"));
    // The order of the schedules' selects: the kind's place, then KANRI (an empty one
    // first, as the engine sorts it) and REC.
    auto key = [&]() -> fb::OrderedSql::Key {
        const int m = method.asInteger();
        return {m >= 1 && m <= 6 ? place[static_cast<std::size_t>(m)] : 0,
                kanri.isNull() ? std::numeric_limits<std::int64_t>::min() : kanri.asInt64(), rec.asInt64()};
    };
    return q.forEachInOrder(key, [&] { row(kindOfMethod(method.asInteger()), q); });
}

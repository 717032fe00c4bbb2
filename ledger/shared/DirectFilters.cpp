// The direct trial balance's code conditions, period filters and allocation weights.
#include "ledger/shared/DirectFilters.h"

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/TextColumns.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Statement.h"

TCodeFilter TCodeFilter::operator&&(const TCodeFilter& other) const
{
    // An empty side returns the other unchanged, so the text never gets a dangling AND, and two
    // empty filters stay empty.
    if (other.empty())
        return *this;
    if (empty())
        return other;
    // This filter's values come first, then the other's; in pcAddTaxSums the two sides use
    // different prefixes, the facility filter's FLTS names against FLTX.
    TCodeFilter f{Condition + QStringLiteral(" AND ") + other.Condition, Values};
    f.Values.insert(f.Values.end(), other.Values.begin(), other.Values.end());
    return f;
}

void TCodeFilter::bind(fb::Statement& AStatement) const
{
    // Every pair is bound as a string under its own name; an empty filter binds nothing.
    for (const auto& [name, code] : Values)
        AStatement.paramByName(name).setString(code);
}

namespace {

// Parameter names by kind: FLTS1.. for facilities, FLTB1.. for departments, FLTX1.. for the
// single department of an allocating pass's tax sums.
QString paramName(const QString& prefix, int n) { return prefix + QString::number(n); }

// Whether a code holds nothing but blanks and control characters.
bool blank(const QString& code)
{
    // Space and every character below it count as blank, so a code of spaces gives no filter.
    for (QChar c : code)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

TCodeFilter singleCode(const QString& column, const QString& prefix, const QString& code)
{
    if (blank(code))
        return {};
    const QString name = paramName(prefix, 1);
    // For example column BCODE, prefix FLTB and code A1 give (BCODE=:FLTB1) with FLTB1 bound to
    // A1.
    return {QStringLiteral("(%1=:%2)").arg(column, name), {{name, code}}};
}

} // namespace

TCodeFilter fnMakeCodeFilter(const QString& AKind, const TCalcSisanhyoSettingRec& ASetting, fb::Sql& AAux)
{
    const bool facility = AKind == QStringLiteral("SCODE");
    if (!facility && AKind != QStringLiteral("BCODE"))
        return {};
    const QString prefix = facility ? QStringLiteral("FLTS") : QStringLiteral("FLTB");
    const QString& code = facility ? ASetting.SCODE : ASetting.BCODE;
    const int group = facility ? ASetting.SGROUP : ASetting.BGROUP;
    // A nonzero group flag means the code is itself the one facility or department.
    if (group != 0)
        return singleCode(AKind, prefix, code);

    // The auxiliary statement is closed before its text is replaced, and again once the members
    // are read.
    AAux.close();
    // Medical-corporation data is the engine's medical variant, as the readings that call
    // the direct trial balance decide it (data kind 3 with code kind 1).
    const bool byDivision =
        facility && AccInf.ZaimuDataType == brztDunholt && ASetting.BalanceType == 1 &&
        (ASetting.JigyoKbn == 1 || ASetting.JigyoKbn == 2 || ASetting.JigyoKbn == 4 || ASetting.JigyoKbn == 8);
    // By division, the members come from SISETUMST by DH_JIGYOU and the group code is not used.
    if (byDivision) {
        AAux.setSql(QStringLiteral("SELECT SCODE FROM SISETUMST\nWHERE (DH_JIGYOU=:DH_JIGYOU) AND (SCODE<>'')"));
        AAux.paramByName(QStringLiteral("DH_JIGYOU")).setInteger(ASetting.JigyoKbn);
    } else if (facility) {
        AAux.setSql(QStringLiteral("SELECT SCODE FROM SISETUGROUPLIST\nWHERE (GCODE=:GCODE) AND (SCODE<>'')"));
        AAux.paramByName(QStringLiteral("GCODE")).setString(code);
    } else {
        AAux.setSql(QStringLiteral("SELECT BCODE FROM GROUPLIST\nWHERE (GCODE=:GCODE) AND (BCODE<>'')"));
        AAux.paramByName(QStringLiteral("GCODE")).setString(code);
    }

    TCodeFilter f;
    QStringList placeholders;
    AAux.execQuery();
    while (!AAux.eof()) {
        // Names are numbered by the members read so far: two facilities give (SCODE IN
        // (:FLTS1,:FLTS2)).
        const QString name = paramName(prefix, static_cast<int>(f.Values.size()) + 1);
        placeholders << QLatin1Char(':') + name;
        f.Values.emplace_back(name, AAux.field(0).asString());
        AAux.next();
    }
    AAux.close();

    // With no member, a named group or a division read matches nothing; only a blank code outside
    // a division read leaves the filter empty.
    if (!f.Values.empty())
        f.Condition = QStringLiteral("(%1 IN (%2))").arg(AKind, placeholders.join(QLatin1Char(',')));
    else if (!blank(code) || byDivision)
        f.Condition = QStringLiteral("(1=0)");
    return f;
}

void pcAddTaxSums(TDirectPassState& P, int AKubun, const QString& ABCode, bool AWeighted)
{
    rtl::Array<THaibunRatio, 1, 16> w;
    // Every period starts at fromMicro(1000000), replaced by the pass's ratios when weighted, so
    // both cases go through fnHaibunWeight.
    w.fill(THaibunRatio::fromMicro(1000000));
    if (AWeighted)
        w = P.Haibun;

    // The pass's own department reuses the combined filter; another department gets the facility
    // filter with FLTX1, and a blank ABCode adds no department condition at all.
    const TCodeFilter restriction =
        ABCode == P.Setting.BCODE ? P.Filter
                                  : (P.SFilter && singleCode(QStringLiteral("BCODE"), QStringLiteral("FLTX"), ABCode));
    QStringList lines{QStringLiteral("SELECT MNUM,SUM(KAR) AS SUM_KARI_TAX,SUM(KAS) AS SUM_KASI_TAX"),
                      QStringLiteral("FROM KAMOKU_TAX"), QStringLiteral("WHERE (KKUBUN=:KKUBUN)")};
    // With no restriction the sums cover every record of the kind.
    if (!restriction.empty())
        lines << QStringLiteral("AND ") + restriction.Condition;
    lines << QStringLiteral("GROUP BY MNUM") << QStringLiteral("ORDER BY MNUM");

    fb::Sql& q = P.Sql2;
    q.close();
    q.setSql(lines.join(QLatin1Char('\n')));
    q.paramByName(QStringLiteral("KKUBUN")).setInteger(AKubun);
    restriction.bind(q);
    q.execQuery();
    while (!q.eof()) {
        const int m = q.fieldByName(QStringLiteral("MNUM")).asInteger();
        // The period is checked before it indexes the weights and the sums.
        checkLedgerRange(m, 1, 16, QStringLiteral(u"期間"), QStringLiteral(u"区分%1の消費税額の読込中").arg(AKubun));
        const Currency kar = q.fieldByName(QStringLiteral("SUM_KARI_TAX")).asCurrency();
        const Currency kas = q.fieldByName(QStringLiteral("SUM_KASI_TAX")).asCurrency();
        // Sums are added, not assigned, so successive calls for both kinds or several departments
        // accumulate in KarSum and KasSum.
        P.KarSum[m] += fnHaibunWeight(kar, w[m]);
        P.KasSum[m] += fnHaibunWeight(kas, w[m]);
        q.next();
    }
    q.close();
}

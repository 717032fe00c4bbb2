// The total lines of the medical layout and the keys of its business-division lines.
#include "ledger/medical/GokeiRowsMedical.h"

#include "common/AccReg.h"
#include "common/QueryFactory.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Statement.h"

#include <memory>

// Fails with ELedgerError, naming the context and both upper bounds, when i is negative or beyond
// the last index of either the rows or the keys, so later code can index both arrays at i.
void checkMedicalRowAndKey(const rtl::DynArray<TBALANCE>& ARows, const rtl::DynArray<TQSORT>& AKeys, int i,
                           const QString& AContext)
{
    if (i < 0 || i > ARows.high() || i > AKeys.high())
        throw ELedgerError(AContext, ledgerRowOrKeyOutsideText(i, ARows.high(), AKeys.high()));
}

namespace {

const QString kContext = QStringLiteral(u"合計行の設定中");

// The selector is used as a bit mask on DH_JIGYOU. For 1, 2, 4 or 8, a total line is chosen when
// it has that bit set (4 is chosen when DH_JIGYOU is 6). Any other value, 0 and 255 included,
// chooses the lines with bit 16.
QString selectTotals(int AJigyo)
{
    switch (AJigyo) {
    case 1:
    case 2:
    case 4:
    case 8:
        return QStringLiteral("SELECT * FROM ACCTOTALNAME WHERE %1=BIN_AND( DH_JIGYOU, %1 ) ORDER BY KGROUP ")
            .arg(AJigyo);
    default: return QStringLiteral("SELECT * FROM ACCTOTALNAME WHERE 16=BIN_AND( DH_JIGYOU,16 ) ORDER BY KGROUP ");
    }
}

// Reads the first column of the count query and closes it. An empty result counts as 0. With no
// matching facility the line's key becomes HIGH_KEY, otherwise AKey is kept.
QString countedKey(fb::Query& q, const QString& AKey)
{
    q.open();
    const int count = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    return count == 0 ? HIGH_KEY : AKey;
}

} // namespace

void pcSetGokeiRowsMedical(rtl::DynArray<TBALANCE>& ARows, rtl::DynArray<TQSORT>& AKeys, int AJigyo, int AKind,
                           bool AHide)
{
    const bool zaidan = fnIsZaidanSyakaiTokutei();
    const bool kikin = fnIsKikinAri();
    // A query of its own, so the reading's query and its statement are left alone.
    std::unique_ptr<fb::Query> q = fnNewQuery(QStringLiteral("ACCDAT"), true);
    if (!q)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    q->setSql(selectTotals(AJigyo));
    q->open();
    while (!q->eof()) {
        const int r = q->fieldByName(QStringLiteral("ARRAYNUM")).asInteger();
        // ARRAYNUM comes from the table, so it is checked against both arrays before row r and key
        // r are written.
        checkMedicalRowAndKey(ARows, AKeys, r, kContext);
        const QString group = q->fieldByName(QStringLiteral("KGROUP")).asString();
        TKMKREC& k = ARows[r].KAMOKU;
        k.GROUPM1 = k.GROUPM2 = k.GROUPR1 = k.GROUPR2 = group;
        k.KCODE.clear();
        k.KNAME = q->fieldByName(QStringLiteral("PLUSNAME")).asString();
        const int kind = q->fieldByName(QStringLiteral("KESKUBUN")).asInteger();
        // Every fetched line gets its codes and name. Only lines of statement kind 0 (any kind) or
        // of the requested kind get a sort key, a B/P flag and the reworded name. The other lines
        // keep the key they held before.
        if (kind == 0 || kind == AKind) {
            // Codes compare as texts: "3999" is a balance-sheet line, "4000" a P/L line.
            k.BPFLG = group < QStringLiteral("4000") ? QStringLiteral("B") : QStringLiteral("P");
            AKeys[r].Key = k.GROUPM1;
            AKeys[r].Rec = r;
            if ((AJigyo == 0 || AJigyo == 255) && k.GROUPM1 != QStringLiteral("4180")) {
                k.KNAME.replace(QStringLiteral(u"医業"), QStringLiteral(u"事業"));
                k.KNAME.replace(QStringLiteral(u"臨時"), QStringLiteral(u"特別"));
                if (k.GROUPM1 == QStringLiteral("4480"))
                    k.KNAME = QStringLiteral(u"その他事業収益合計");
            }
        }
        // These four names are set for every fetched line with the code, whatever its kind.
        if (group == QStringLiteral("3180"))
            k.KNAME = zaidan ? QStringLiteral(u"出資金合計")
                             : (kikin ? QStringLiteral(u"基金合計") : QStringLiteral(u"出資金合計"));
        else if (group == QStringLiteral("3800"))
            k.KNAME = QStringLiteral(u"純資産の部合計");
        else if (group == QStringLiteral("3900"))
            k.KNAME = QStringLiteral(u"負債純資産の部合計");
        else if (group == QStringLiteral("1108"))
            k.KNAME = QStringLiteral(u"現金及び預金");
        q->next();
    }
    q->close();
    q.reset();

    // Rows 18, 32 and 39 get fixed codes even when the table chose no line for them; 39 sets
    // GROUPM1 only.
    if (AKind == 2) {
        checkMedicalRowAndKey(ARows, AKeys, 1, kContext);
        AKeys[1].Key = HIGH_KEY;
    }
    for (int r : {18, 32, 39})
        checkMedicalRowAndKey(ARows, AKeys, r, kContext);
    ARows[18].KAMOKU.GROUPM1 = ARows[18].KAMOKU.GROUPR1 = QStringLiteral("3460");
    ARows[32].KAMOKU.GROUPM1 = ARows[32].KAMOKU.GROUPR1 = QStringLiteral("4800");
    ARows[39].KAMOKU.GROUPM1 = QStringLiteral("6780");
    // The hidden rows lose their group codes and name as well as their key. The period calculation
    // skips a line whose GROUPM1 is empty.
    if (AHide) {
        for (int r = 46; r <= 53; ++r) {
            checkMedicalRowAndKey(ARows, AKeys, r, kContext);
            AKeys[r].Key = HIGH_KEY;
            TKMKREC& k = ARows[r].KAMOKU;
            k.GROUPM1.clear();
            k.GROUPM2.clear();
            k.KNAME.clear();
        }
    }
}

QString fnJigyoRowKey(TReadingMedical& R, int ADivision, const QString& AKey)
{
    // The reading's query may still be open on an earlier statement, so it is closed before the
    // text is replaced.
    R.Query.close();
    R.Query.setSql(QStringLiteral("SELECT COUNT(*) FROM SISETUMST WHERE DH_JIGYOU=%1").arg(ADivision));
    return countedKey(R.Query, AKey);
}

QString fnJigyoRowKeyInGroup(TReadingMedical& R, int ADivision, const QString& AGroup, const QString& AKey)
{
    R.Query.close();
    R.Query.setSql(QStringLiteral("SELECT COUNT(*) FROM SISETUMST WHERE DH_JIGYOU=%1 AND (SCODE IN ( SELECT G.SCODE "
                                  "FROM SISETUGROUPLIST G WHERE G.GCODE=:GCODE )) ")
                       .arg(ADivision));
    R.Query.paramByName(QStringLiteral("GCODE")).setString(AGroup);
    return countedKey(R.Query, AKey);
}

// The callers check entries 26 to 32 before calling. For example, with only 26 and 30 shown the
// count is 2 and entry 32 keeps its key; with only 26 shown the total line is hidden.
QString fnJigyoTotalRowKey(const rtl::DynArray<TQSORT>& AKeys)
{
    int shown = 0;
    for (int r : {26, 28, 30, 31})
        if (AKeys[r].Key != HIGH_KEY)
            ++shown;
    return shown < 2 ? HIGH_KEY : AKeys[32].Key;
}

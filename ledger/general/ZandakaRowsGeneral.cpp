// The row readers of the general balance reading and their look-ups.

#include "ledger/general/ZandakaRowsGeneral.h"

#include "common/AccInf.h"
#include "common/Periods.h"
#include "common/RtlDateTime.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/PastYearSlots.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

#include <array>

namespace {

// The column names of the budget reader, by period (entry 0 unused).
template <int N>
std::array<QString, N + 1> zandakaColumnTable(const char* format)
{
    std::array<QString, N + 1> names;
    for (int n = 1; n <= N; ++n)
        names[n] = QString::asprintf(format, n);
    return names;
}

// The budget reader's column tables, made when first asked for: a program that reads no
// balance (the export tool links this reader) does not format them at its start.
struct ZandakaColumns {
    std::array<QString, 16> yosan = zandakaColumnTable<15>("YOSAN%.2d");
    std::array<QString, 16> yosan2 = zandakaColumnTable<15>("YOSAN2%.2d");
    std::array<QString, 16> yosan3 = zandakaColumnTable<15>("YOSAN3%.2d");
    std::array<QString, 17> jisseki = zandakaColumnTable<16>("JISSEKI%.2d");
    std::array<QString, 17> jkubun = zandakaColumnTable<16>("JKUBUN%.2d");
};

const ZandakaColumns& zandakaColumns()
{
    static const ZandakaColumns columns;
    return columns;
}

template <std::size_t Size>
QString zandakaColumnAt(const std::array<QString, Size>& table, int n, const QString& what)
{
    checkLedgerRange(n, 1, int(Size) - 1, QStringLiteral(u"期間"), what);
    return table[std::size_t(n)];
}

// Closes the reading's query on every way out.
struct ZandakaQueryCloser {
    fb::Query& q;
    ~ZandakaQueryCloser()
    {
        try {
            q.close();
        } catch (...) {
        }
    }
};

// Where one record goes: its row and its sub-account line (-1 for none).
struct RecordTarget {
    TBALANCE* row = nullptr;
    THOJOUTIWAKE* line = nullptr;
};

RecordTarget recordTarget(TZandakaReading& R)
{
    fb::Query& q = R.Query;
    int r = 0;
    int h = -1;
    if (R.LayoutKbn == 0) {
        r = fnKamokuRowIndexGeneral(R, q.fieldByName(QStringLiteral("KCODE")).asString());
        h = fnHojoIndexGeneral(R, r, q.fieldByName(QStringLiteral("HCODE")).asString());
    } else {
        r = fnGroupRowIndexGeneral(R, q.fieldByName(QStringLiteral("KGROUP")).asString(),
                                   q.fieldByName(QStringLiteral("SUBREC")).asInteger());
    }
    if (r > R.Rows.high())
        throw ELedgerError(QStringLiteral(u"残高の読込中"), ledgerRowOutsideText(r, R.Rows.high()));
    RecordTarget t;
    t.row = &R.Rows[r];
    if (h >= 0)
        t.line = &t.row->HOJOUTIWAKE[h];
    return t;
}

// Runs one reader over the query's result; an error leaving it (the database's or the
// engine's) gains the reading's frame (「過年度残高の読込中」).
template <typename Work>
void readZandakaRecords(TZandakaReading& R, const QString& frame, Work&& work)
{
    fb::Query& q = R.Query;
    ZandakaQueryCloser closer{q};
    platform::withContext(frame, [&] {
        q.open();
        while (!q.eof()) {
            work();
            q.next();
        }
    });
}

// The periods of one year added to a row or a line: the first slot takes the opening and
// the first movement, every later slot follows from the one before.
template <typename Target>
void addYearPeriods(Target& t, int first, int count, Currency opening, const rtl::Array<Currency, 1, 16>& m)
{
    for (int i = 1; i <= count; ++i) {
        const int k = first + i - 1;
        if (i == 1) {
            t.TZANDAKA[k] += opening + m[1];
            t.EZANDAKA[k] += m[1];
        } else {
            t.EZANDAKA[k] += m[i];
            t.TZANDAKA[k] = t.TZANDAKA[k - 1] + t.EZANDAKA[k];
        }
    }
}

QDate yearStartOr(const QDate& stored, const QDate& later)
{
    return (stored.isNull() || rtl::isZeroDate(stored)) ? fnAddMonths(-12, later) : stored;
}

// A year that ended after k periods (1 to 15) keeps its movements up to slot k; the slots
// after it are cleared and the year's closing slot takes the whole remaining movement.
void cutBackYear(rtl::DynArray<TBALANCE>& rows, int k, int closingSlot)
{
    if (k < 1 || k > 15)
        return;
    const int firstCut = closingSlot - 16 + k;
    for (int i = 0; i <= rows.high(); ++i) {
        TBALANCE& r = rows[i];
        for (int s = firstCut; s <= closingSlot - 1; ++s) {
            r.TZANDAKA[s] = Currency();
            r.EZANDAKA[s] = Currency();
        }
        r.EZANDAKA[closingSlot] = r.TZANDAKA[closingSlot] - r.TZANDAKA[firstCut - 1];
    }
}

} // namespace

QString fnYosanColumn(int n) { return zandakaColumnAt(zandakaColumns().yosan, n, QStringLiteral(u"予算列の選択中")); }
QString fnYosan2Column(int n)
{
    return zandakaColumnAt(zandakaColumns().yosan2, n, QStringLiteral(u"第二予算列の選択中"));
}
QString fnYosan3Column(int n)
{
    return zandakaColumnAt(zandakaColumns().yosan3, n, QStringLiteral(u"第三予算列の選択中"));
}
QString fnJissekiColumn(int n)
{
    return zandakaColumnAt(zandakaColumns().jisseki, n, QStringLiteral(u"実績列の選択中"));
}
QString fnJkubunColumn(int n)
{
    return zandakaColumnAt(zandakaColumns().jkubun, n, QStringLiteral(u"実績区分列の選択中"));
}

int fnKamokuRowIndexGeneral(const TZandakaReading& R, const QString& AKcode)
{
    for (int i = KAMOKU_STARTNUM; i <= R.Rows.high(); ++i)
        if (R.Rows[i].KAMOKU.KCODE == AKcode)
            return i;
    return 0;
}

int fnGroupRowIndexGeneral(const TZandakaReading& R, const QString& AGroup, int ASubRec)
{
    for (int i = KAMOKU_STARTNUM; i <= R.Rows.high(); ++i) {
        const TBALANCE& r = R.Rows[i];
        if (r.KAMOKU.GROUPM2 == AGroup && r.WSUBREC == ASubRec)
            return i;
    }
    return 0;
}

int fnHojoIndexGeneral(const TZandakaReading& R, int ARow, const QString& AHcode)
{
    checkLedgerRange(ARow, 0, R.Rows.high(), QStringLiteral(u"行"), QStringLiteral(u"補助科目の検索中"));
    const TBALANCE& r = R.Rows[ARow];
    for (int j = 0; j < r.HOJOUTIWAKE.length(); ++j)
        if (r.HOJOUTIWAKE[j].HCODE == AHcode)
            return j;
    return -1;
}

void pcReadKanendoRowsGeneral(TZandakaReading& R)
{
    fb::Query& q = R.Query;
    readZandakaRecords(R, QStringLiteral(u"過年度残高の読込中"), [&] {
        const int y = q.fieldByName(QStringLiteral("NENDO")).asInteger();
        checkLedgerRange(y, 0, 2, QStringLiteral(u"年度"));
        if (!fnPastYearCounts(y))
            return;
        const Currency o = q.fieldByName(QStringLiteral("KISHU")).asCurrency();
        rtl::Array<Currency, 1, 16> m;
        for (int n = 1; n <= 16; ++n)
            m[n] = q.fieldByName(QString::asprintf("ZAN%.2d", n)).asCurrency();
        const RecordTarget t = recordTarget(R);
        TBALANCE& r = *t.row;

        // The row and its sub-account line add every record: one statement has one record
        // per account, sub-account and year, and a department group's statements add their
        // departments' openings up (the openings were cleared once for the reading).
        const TPastYearSlots yearSlots = fnPastYearSlots(y);
        if (y == 2) {
            r.TZANDAKA[-32] += o;
            if (t.line)
                t.line->TZANDAKA[-32] += o;
        } else if (y == 0) {
            r.TOUKI_KISHU += o;
            if (t.line)
                t.line->TOUKI_KISHU += o;
        }
        r.KAISIZAN_A[y] += o;
        if (t.line)
            t.line->KAISIZAN_A[y] += o;
        addYearPeriods(r, yearSlots.First, yearSlots.Count, o, m);
        if (t.line)
            addYearPeriods(*t.line, yearSlots.First, yearSlots.Count, o, m);
    });

    // Earlier years shorter than twelve months: their rows end at their last period.
    const QDate d1 = yearStartOr(AccInf.zKISHU, AccInf.KISHU);
    const QDate d2 = yearStartOr(AccInf.zzKISHU, d1);
    cutBackYear(R.Rows, fnKikanOfDate(AccInf.SIME, d2, d1), -16);
    cutBackYear(R.Rows, fnKikanOfDate(AccInf.SIME, d1, AccInf.KISHU), 0);
}

void pcReadYosanRowsGeneral(TZandakaReading& R)
{
    fb::Query& q = R.Query;
    const bool standard = R.LayoutKbn == 0;
    const ZandakaColumns& columns = zandakaColumns();
    readZandakaRecords(R, QStringLiteral(u"予算の読込中"), [&] {
        // Every column is read before anything is added, so a missing one adds nothing.
        rtl::Array<Currency, 1, 15> b1, b2, b3;
        rtl::Array<Currency, 1, 16> actual;
        rtl::Array<int, 1, 16> kbn;
        for (int n = 1; n <= 15; ++n)
            b1[n] = q.fieldByName(columns.yosan[n]).asCurrency();
        if (standard) {
            for (int n = 1; n <= 15; ++n) {
                b2[n] = q.fieldByName(columns.yosan2[n]).asCurrency();
                b3[n] = q.fieldByName(columns.yosan3[n]).asCurrency();
            }
            for (int n = 1; n <= 16; ++n) {
                actual[n] = q.fieldByName(columns.jisseki[n]).asCurrency();
                kbn[n] = q.fieldByName(columns.jkubun[n]).asInteger();
            }
        }
        const RecordTarget t = recordTarget(R);
        const auto add = [&](auto& target) {
            for (int n = 1; n <= 15; ++n)
                target.YOSAN[n] += b1[n];
            if (!standard)
                return;
            for (int n = 1; n <= 15; ++n) {
                target.PROYOSAN[0][n] += b1[n];
                target.PROYOSAN[1][n] += b2[n];
                target.PROYOSAN[2][n] += b3[n];
            }
            for (int n = 1; n <= 16; ++n) {
                const bool closing = n % 4 == 0;
                const int month = closing ? n - 1 : n;
                // A rewritten month keeps its figure: the closing period is not folded in.
                if (closing && target.PROJISSEKIKBN[month] != 0)
                    continue;
                target.PROJISSEKI[month] += actual[n];
                target.PROJISSEKIKBN[month] += kbn[n];
            }
        };
        add(*t.row);
        if (t.line)
            add(*t.line);
    });
}

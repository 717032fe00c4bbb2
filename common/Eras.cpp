/*
 * Keeps the era table and converts dates by scanning it newest first. Every function reads
 * GengoTable as it stands, so it must be filled before era forms come out. While it is empty,
 * dates keep their Gregorian years and any named era is rejected.
 */
#include "common/Eras.h"

#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"

TGengoArray GengoTable;

void pcLoadGengoTable()
{
    struct Row {
        const char16_t* name;
        const char* sign;
        const char* start;
    };
    static const Row rows[] = {
        {u"令和", "R", "2019/05/01"}, {u"平成", "H", "1989/01/08"}, {u"昭和", "S", "1926/12/25"},
        {u"大正", "T", "1912/07/30"}, {u"明治", "M", "1868/09/08"},
    };
    GengoTable.setLength(static_cast<int>(std::size(rows)));
    int i = 0;
    for (const Row& r : rows) {
        TGengoRec& g = GengoTable[i++];
        g.Name = QString::fromUtf16(r.name);
        g.Sign = QString::fromLatin1(r.sign);
        // The start dates are texts in the process's short date format.
        g.StartDate = rtl::strToDate(QString::fromLatin1(r.start));
        g.YearOffSet = g.StartDate.year();
    }
}

void resetGengoTable() { GengoTable.clear(); }

void pcDateToWareki(TWarekiRec& w, const QDate& d)
{
    w = TWarekiRec();
    const QDate date = rtl::dateOrZero(d);
    const int y = date.year();
    if (rtl::isZeroDate(d)) {
        w.ee = rtl::checkedNarrow<std::uint16_t>(y, "era year");
    } else {
        for (const TGengoRec& g : GengoTable) {
            if (g.Name.isEmpty())
                break;
            // An era is taken for now once the date's year reaches the year before the era's
            // start; if the era starts after the date, the scan goes on and an older era
            // overwrites it. Example: 2019/04/30 first tries 令和 1, then settles on 平成 31.
            // 1867/12/01 takes 明治 0 and keeps it, since no older era follows.
            if (y >= static_cast<qint64>(g.YearOffSet) - 1) {
                w.Gengo = g.Name;
                w.GengoSign = g.Sign;
                w.ee = rtl::checkedNarrow<std::uint16_t>(static_cast<qint64>(y) - g.YearOffSet + 1, "era year");
                if (g.StartDate <= date)
                    break;
            }
        }
        if (w.Gengo.isEmpty())
            w.ee = rtl::checkedNarrow<std::uint16_t>(y, "year");
    }
    w.mm = static_cast<std::uint16_t>(date.month());
    w.dd = static_cast<std::uint16_t>(date.day());
}

QDate fnWarekiToDate(const TWarekiRec& w)
{
    qint64 year = w.ee;
    if (!w.Gengo.isEmpty() || !w.GengoSign.isEmpty()) {
        const TGengoRec* era = nullptr;
        for (const TGengoRec& g : GengoTable) {
            // A name, when given, decides alone; the sign is compared without case only when the
            // name is empty.
            if ((!w.Gengo.isEmpty() && g.Name == w.Gengo) ||
                (w.Gengo.isEmpty() && g.Sign.compare(w.GengoSign, Qt::CaseInsensitive) == 0)) {
                era = &g;
                break;
            }
        }
        if (!era)
            throw rtl::RangeError(QStringLiteral("unknown era: %1").arg(w.Gengo.isEmpty() ? w.GengoSign : w.Gengo));
        // Example: R 6 gives 6 + 2019 - 1 = 2024.
        year = year + era->YearOffSet - 1;
    }
    if (year < 1 || year > 9999)
        throw rtl::RangeError(QStringLiteral("year out of range: %1").arg(year));
    return rtl::encodeDate(static_cast<int>(year), w.mm, w.dd);
}

QString pcGetGengoList(int kind) { return pcGetGengoListSince(kind, QDate()); }

QString pcGetGengoListSince(int kind, const QDate& d)
{
    QString list;
    int last = GengoTable.length() - 1;
    // limit is the start of the next newer era (2101/01/01 before the newest), so last becomes the
    // era with start <= d < limit. Example: 2000/01/01 gives last 1, listing 令和 and 平成. A date
    // before 明治 or from 2101 on leaves the whole list.
    if (!rtl::isZeroDate(d)) {
        QDate limit(2101, 1, 1);
        for (int i = 0; i < GengoTable.length(); ++i) {
            const TGengoRec& g = GengoTable[i];
            if (d < limit && d >= g.StartDate)
                last = i;
            limit = g.StartDate;
        }
    }
    for (int i = 0; i <= last; ++i) {
        if (kind == 0)
            list += GengoTable[i].Name + QLatin1Char('\r');
        else if (kind == 1)
            list += GengoTable[i].Sign + QLatin1Char('\r');
    }
    return list;
}

/*
 * Turns dates into texts by a keyword that names a layout, in slash or kanji form, and reads dates
 * back from text. Both forms share dateText. It looks the keyword up in a per-form table built
 * once on first use: the era map when SystemDef.NengoSwitch is 1, the Gregorian map otherwise. The
 * printf-style format it finds is filled with as many values as it has fields. A keyword missing
 * from the era map gives an empty text, and one missing from the Gregorian map is handed to the
 * runtime's date formatting as a pattern. A std::exception thrown on the way falls back to a fixed
 * full-date layout.
 */
#include "common/DateTexts.h"

#include "common/Eras.h"
#include "common/RtlDateTime.h"
#include "common/RtlFormat.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"

#include <QHash>

namespace {

struct KeywordTable {
    QHash<QString, QString> era;             // keyword -> era format (prefix, ee, mm, dd)
    QHash<QString, QString> gregorian;       // keyword -> Gregorian format (y or y2, m, d)
    QHash<QString, bool> gregorianShortYear; // keyword takes y2 (last two digits)
};

void add(QHash<QString, QString>& h, std::initializer_list<const char16_t*> keys, const char16_t* value)
{
    for (const char16_t* k : keys)
        h.insert(QString::fromUtf16(k), QString::fromUtf16(value));
}

const KeywordTable& slashTable()
{
    // The static local is built once by the lambda on the first call, and later calls share the
    // same table.
    static const KeywordTable t = [] {
        KeywordTable k;
        add(k.era, {u"yyyy/mm/dd", u"yy/mm/dd"}, u"%s %.2d/%.2d/%.2d");
        add(k.era, {u"yyyy/mm", u"yy/mm"}, u"%s %.2d/%.2d");
        add(k.era, {u"yyyy", u"yy"}, u"%s %.2d");
        add(k.era, {u"yyyy/m/d", u"yy/m/d", u"y/m/d"}, u"%s %2d/%2d/%2d");
        add(k.era, {u"yyyy/m", u"yy/m", u"y/m"}, u"%s %2d/%2d");
        add(k.era, {u"y"}, u"%s %2d");
        // "yy2/mm/dd" has no space after the prefix and no Gregorian entry; dateText handles it
        // separately in Gregorian mode.
        add(k.era, {u"yy2/mm/dd"}, u"%s%.2d/%.2d/%.2d");
        add(k.gregorian, {u"yyyy/m/d"}, u"%4d/%2d/%2d");
        add(k.gregorian, {u"yy/m/d", u"y/m/d"}, u"%2d/%2d/%2d");
        add(k.gregorian, {u"yyyy/m"}, u"%4d/%2d");
        add(k.gregorian, {u"yy/m"}, u"%2d/%2d");
        // Keywords listed here print only the last two digits of the year. For example, "yy/m/d"
        // for 2024-03-05 fills "%2d/%2d/%2d" with 24, 3 and 5, giving "24/ 3/ 5".
        for (const char16_t* s : {u"yy/m/d", u"y/m/d", u"yy/m"})
            k.gregorianShortYear.insert(QString::fromUtf16(s), true);
        return k;
    }();
    return t;
}

const KeywordTable& kanjiTable()
{
    static const KeywordTable t = [] {
        KeywordTable k;
        add(k.era, {u"yyyy年mm月dd日", u"yy年mm月dd日"}, u"%s %.2d年%.2d月%.2d日");
        add(k.era, {u"yyyy年mm月", u"yy年mm月"}, u"%s %.2d年%.2d月");
        add(k.era, {u"yyyy年", u"yy年"}, u"%s %.2d年");
        add(k.era, {u"yyyy年m月d日", u"yy年m月d日", u"y年m月d日"}, u"%s %2d年%2d月%2d日");
        add(k.era, {u"yyyy年m月", u"yy年m月", u"y年m月"}, u"%s %2d年%2d月");
        add(k.era, {u"y年", u"y"}, u"%s %d年");
        add(k.era, {u"yyyy年 m月 d日", u"yy年 m月 d日", u"y年 m月 d日"}, u"%s %2d年 %d月 %d日");
        add(k.era, {u"yyyy年 m月", u"yy年 m月", u"y年 m月"}, u"%s %2d年 %d月");
        add(k.era, {u"yyyy年 mm月 dd日", u"yy年 mm月 dd日"}, u"%s %.2d年 %.2d月 %.2d日");
        add(k.era, {u"yyyy年 mm月", u"yy年 mm月"}, u"%s %.2d年 %.2d月");
        add(k.gregorian, {u"yyyy年m月d日"}, u"%4d年%2d月%2d日");
        add(k.gregorian, {u"yy年m月d日", u"y年m月d日"}, u"%2d年%2d月%2d日");
        add(k.gregorian, {u"yyyy年m月"}, u"%4d年%2d月");
        add(k.gregorian, {u"yy年m月", u"y年m月"}, u"%.2d年%2d月");
        add(k.gregorian, {u"y年", u"y"}, u"%4d年");
        add(k.gregorian, {u"yyyy年 m月 d日"}, u"%4d年 %d月 %d日");
        add(k.gregorian, {u"yyyy年 m月"}, u"%4d年 %d月");
        add(k.gregorian, {u"yy年 m月 d日", u"y年 m月 d日"}, u"%.2d年 %d月 %d日");
        add(k.gregorian, {u"yy年 m月", u"y年 m月"}, u"%.2d年 %d月");
        for (const char16_t* s : {u"yy年m月d日", u"y年m月d日", u"yy年m月", u"y年m月", u"yy年 m月 d日", u"y年 m月 d日",
                                  u"yy年 m月", u"y年 m月"})
            k.gregorianShortYear.insert(QString::fromUtf16(s), true);
        return k;
    }();
    return t;
}

// Applies a format to (prefix, ee, mm, dd) as far as it has fields.
QString applyEra(const QString& fmt, const QString& prefix, const TWarekiRec& w)
{
    // No format in the tables has a literal "%%", so the count of '%' equals the number of fields.
    // For example, "%s %.2d/%.2d" has 3, so it takes the prefix, ee and mm.
    const int fields = static_cast<int>(fmt.count(QLatin1Char('%')));
    switch (fields) {
    case 1: return rtl::format(fmt, {prefix});
    case 2: return rtl::format(fmt, {prefix, w.ee});
    case 3: return rtl::format(fmt, {prefix, w.ee, w.mm});
    default: return rtl::format(fmt, {prefix, w.ee, w.mm, w.dd});
    }
}

QString applyGregorian(const QString& fmt, int y, int m, int d)
{
    const int fields = static_cast<int>(fmt.count(QLatin1Char('%')));
    switch (fields) {
    case 1: return rtl::format(fmt, {y});
    case 2: return rtl::format(fmt, {y, m});
    default: return rtl::format(fmt, {y, m, d});
    }
}

enum class Form { Slash, Kanji };

QString dateText(Form form, const QString& keyword, int kind, const QDate& d)
{
    const KeywordTable& table = form == Form::Slash ? slashTable() : kanjiTable();
    const QString fallbackFormat =
        form == Form::Slash ? QStringLiteral("yyyy/mm/dd") : QStringLiteral(u"yyyy年mm月dd日");
    try {
        if (SystemDef.NengoSwitch == 1) {
            TWarekiRec w;
            pcDateToWareki(w, d);
            QString prefix;
            // Kind 0 has no prefix, and the result is trimmed to drop the leading space that the
            // format puts after it. Kind 3 uses the sign in slash form and the full era name in
            // kanji form.
            switch (kind) {
            case 0: break;
            case 2: prefix = w.GengoSign; break;
            case 3: prefix = form == Form::Slash ? w.GengoSign : w.Gengo; break;
            default: prefix = w.Gengo; break;
            }
            const auto it = table.era.constFind(keyword);
            if (it == table.era.cend())
                return {};
            QString result = applyEra(*it, prefix, w);
            if (kind == 0)
                result = rtl::trim(result);
            // Slash kind 3 removes every space. For example, the sign with 6, 3 and 5 in "%s
            // %2d/%2d/%2d" becomes the sign followed by "6/3/5".
            if (form == Form::Slash && kind == 3)
                result = fnDeleteSpaceAll(result);
            return result;
        }
        const QDate date = rtl::dateOrZero(d);
        const auto it = table.gregorian.constFind(keyword);
        if (it == table.gregorian.cend()) {
            // "yy2/mm/dd" exists only in the era map, so in Gregorian mode it prints as
            // "yy/mm/dd".
            if (form == Form::Slash && keyword == QLatin1String("yy2/mm/dd"))
                return rtl::formatDateTime(QStringLiteral("yy/mm/dd"), date);
            // Keywords such as "yyyy/mm/dd" are absent from the Gregorian map and are used
            // directly as runtime patterns.
            return rtl::formatDateTime(keyword, date);
        }
        const int y = table.gregorianShortYear.contains(keyword) ? date.year() % 100 : date.year();
        return applyGregorian(*it, y, date.month(), date.day());
    } catch (const std::exception&) {
        return rtl::formatDateTime(fallbackFormat, rtl::dateOrZero(d));
    }
}

} // namespace

QDate fnTextToDate(const QString& s)
{
    // '-' and '.' become the runtime's date separator, so "2024-03-05" and "2024.03.05" parse the
    // same way as the separator form. A text that does not parse gives a null QDate.
    const QChar sep = rtl::formatSettings().dateSeparator;
    QString t = s;
    t.replace(QLatin1Char('-'), sep);
    t.replace(QLatin1Char('.'), sep);
    QDate d;
    return rtl::tryStrToDate(t, d) ? d : QDate();
}

QString fnDateRangeText(const QDate& dateFrom, const QDate& dateTo)
{
    // Each end falls back to "yyyy/mm/dd" on its own when its era conversion throws, so one range
    // can mix era and Gregorian texts.
    const auto text = [](const QDate& d) {
        if (SystemDef.NengoSwitch == 1) {
            try {
                TWarekiRec w;
                pcDateToWareki(w, d);
                return rtl::format(QStringLiteral("%s %.2d/%.2d/%.2d"), {w.GengoSign, w.ee, w.mm, w.dd});
            } catch (const std::exception&) {
                // falls back to the Gregorian text below
            }
        }
        return rtl::formatDateTime(QStringLiteral("yyyy/mm/dd"), d);
    };
    return rtl::format(QStringLiteral(u"%s ～ %s"), {text(dateFrom), text(dateTo)});
}

QString fnDateToStrSlash(const QString& keyword, int kind, const QDate& d)
{
    return dateText(Form::Slash, keyword, kind, d);
}

QString fnDateToStrKanji(const QString& keyword, int kind, const QDate& d)
{
    return dateText(Form::Kanji, keyword, kind, d);
}

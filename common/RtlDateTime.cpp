/*
 * Implements the zero-date helpers, checked date building, a specifier-driven date-time formatter
 * and scanners that read dates and times from text. formatInto walks a format one specifier run at
 * a time and recurses into the settings' own formats for "c", "t", "ddddd" and similar. The
 * readers share one Scanner whose position moves through the text: scanDate and scanTime each
 * consume a prefix, and finished checks that only blanks remain. This lets tryStrToDateTime try a
 * date alone, then a date followed by a time, then a time alone. Separators, names and the
 * two-digit-year window all come from the FormatSettings passed in.
 */
#include "common/RtlDateTime.h"

#include "common/RtlErrors.h"

namespace rtl {

QDate zeroDate() { return QDate(1899, 12, 30); }

bool isZeroDate(const QDate& d) { return d.isNull() || d == zeroDate(); }

// A null or invalid value counts as zero, and so does 1899-12-30 at exactly midnight; that date
// with any other time is a real value, as produced for a time read without a date.
bool isZeroDate(const QDateTime& d)
{
    return d.isNull() || !d.isValid() || (d.date() == zeroDate() && d.time() == QTime(0, 0));
}

QDate dateOrZero(const QDate& d) { return d.isValid() ? d : zeroDate(); }

QDateTime atMidnight(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QDateTime(d, QTime(0, 0));
}

int daysInMonth(int year, int month)
{
    // Only the month is checked here; the year goes to QDate as given.
    if (month < 1 || month > 12)
        throw RangeError(QStringLiteral("month out of range: %1").arg(month));
    return QDate(year, month, 1).daysInMonth();
}

QDate encodeDate(int year, int month, int day)
{
    // The tests short-circuit, so the day bound is computed only for a year and month already
    // known to be valid; 2023-02-29 fails because February 2023 has 28 days.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth())
        throw RangeError(QStringLiteral("not a date: %1-%2-%3").arg(year).arg(month).arg(day));
    return QDate(year, month, day);
}

namespace {

// Zero-pads v to width digits but never cuts a wider value, so pad(12345, 4) gives "12345".
QString pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

bool startsWithCI(const QString& s, qsizetype pos, QLatin1StringView what)
{
    // mid clips at the end of the text, so a keyword that would run past the end does not match.
    return s.mid(pos, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Whether the format, from pos on, holds an AM/PM specifier (the hour then counts 12).
bool hasAmPm(const QString& f, qsizetype pos)
{
    for (qsizetype i = pos; i < f.size(); ++i) {
        const QChar c = f[i];
        // Quoted text is skipped up to its closing quote, so an "am/pm" inside quotes does not
        // switch the hour to 12-hour form; an unclosed quote ends the search with false.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = f.indexOf(c, i + 1);
            if (close < 0)
                return false;
            i = close;
            continue;
        }
        if (startsWithCI(f, i, QLatin1StringView("am/pm")) || startsWithCI(f, i, QLatin1StringView("a/p")) ||
            startsWithCI(f, i, QLatin1StringView("ampm")))
            return true;
    }
    return false;
}

// Appends f, rendered with date and time, to out. Letters are compared upper-cased, and a run of
// the same letter forms one specifier whose length selects the form. depth stops recursion into
// the settings' formats after two nested levels, so a settings format that refers back to itself
// cannot recurse without end.
void formatInto(QString& out, const QString& f, const QDate& date, const QTime& time, const FormatSettings& fs,
                int depth)
{
    if (depth > 2)
        return;
    QChar lastToken;
    qsizetype i = 0;
    // Counts the run at i whose upper-cased characters equal up, without moving i; each case then
    // advances i by that count.
    const auto count = [&](QChar up) {
        qsizetype n = 0;
        while (i + n < f.size() && f[i + n].toUpper() == up)
            ++n;
        return n;
    };
    while (i < f.size()) {
        const QChar c = f[i];
        QChar token = c.toUpper();
        const bool letter = token >= QLatin1Char('A') && token <= QLatin1Char('Z');
        if (letter) {
            // An M whose previous letter was H means minutes. In "hh:mm" the colon is not a
            // letter, so lastToken is still H. Any other letter in between, even one that is
            // simply copied (as in "hbm"), resets lastToken, and the m is then a month.
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                token = QLatin1Char('N');
            lastToken = token;
        }
        switch (token.unicode()) {
        case 'Y': {
            const qsizetype n = count(QLatin1Char('Y'));
            // One or two Ys give the last two digits (2024 -> "24"); three or more give four
            // digits.
            out += n <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            i += n;
            break;
        }
        case 'M': {
            const qsizetype n = count(QLatin1Char('M'));
            // M gives 1..12, MM pads it to two digits, MMM gives the short month name and longer
            // runs the long name; value() yields an empty text when a name list is too short.
            if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += pad(date.month(), 2);
            else if (n == 3)
                out += fs.shortMonthNames.value(date.month() - 1);
            else
                out += fs.longMonthNames.value(date.month() - 1);
            i += n;
            break;
        }
        case 'D': {
            const qsizetype n = count(QLatin1Char('D'));
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, so % 7 moves Sunday to 0 and keeps
            // Monday to Saturday at 1..6 for indexing the name lists.
            const int dow = date.dayOfWeek() % 7; // Sunday 0
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += pad(date.day(), 2);
            else if (n == 3)
                out += fs.shortDayNames.value(dow);
            else if (n == 4)
                out += fs.longDayNames.value(dow);
            else if (n == 5)
                formatInto(out, fs.shortDateFormat, date, time, fs, depth + 1);
            else
                formatInto(out, fs.longDateFormat, date, time, fs, depth + 1);
            i += n;
            break;
        }
        case 'H': {
            const qsizetype n = count(QLatin1Char('H'));
            int h = time.hour();
            // The hour switches to 1..12 only when an AM/PM specifier follows later in the format;
            // in "h:nn am/pm", hour 0 prints 12 and hour 13 prints 1.
            if (hasAmPm(f, i + n)) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : pad(h, 2);
            i += n;
            break;
        }
        case 'N': {
            // The run is counted on the letter as written, because token may already have been
            // changed from M to N.
            const qsizetype n = count(c.toUpper()); // "m" after an hour counts like "n"
            out += n == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            i += n;
            break;
        }
        case 'S': {
            const qsizetype n = count(QLatin1Char('S'));
            out += n == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            i += n;
            break;
        }
        case 'Z': {
            const qsizetype n = count(QLatin1Char('Z'));
            // One or two Zs print the milliseconds unpadded; three or more pad them to three
            // digits (7 -> "007").
            out += n < 3 ? QString::number(time.msec()) : pad(time.msec(), 3);
            i += n;
            break;
        }
        case 'T': {
            const qsizetype n = count(QLatin1Char('T'));
            // A single T uses the short time format; two or more use the long one.
            formatInto(out, n == 1 ? fs.shortTimeFormat : fs.longTimeFormat, date, time, fs, depth + 1);
            i += n;
            break;
        }
        case 'C': {
            // Only one C is consumed per step, so "cc" renders the date twice. The time part is
            // omitted only at exactly midnight.
            ++i;
            formatInto(out, fs.shortDateFormat, date, time, fs, depth + 1);
            if (time != QTime(0, 0)) {
                out += QLatin1Char(' ');
                formatInto(out, fs.longTimeFormat, date, time, fs, depth + 1);
            }
            break;
        }
        case 'A': {
            const bool pm = time.hour() >= 12;
            if (startsWithCI(f, i, QLatin1StringView("am/pm"))) {
                // The format's own letters are copied, so "AM/PM" gives "AM" or "PM" and "am/pm"
                // gives "am" or "pm": two characters from i before noon, and from i+3 from noon
                // on.
                const QString t = f.mid(pm ? i + 3 : i, 2);
                out += t;
                i += 5;
            } else if (startsWithCI(f, i, QLatin1StringView("a/p"))) {
                // a/p copies the single letter before or after the slash, in the case it is
                // written.
                out += f[pm ? i + 2 : i];
                i += 3;
            } else if (startsWithCI(f, i, QLatin1StringView("ampm"))) {
                // ampm prints the settings' own AM and PM texts rather than letters from the
                // format.
                out += pm ? fs.timePMString : fs.timeAMString;
                i += 4;
            } else {
                // Any other A is copied as written.
                out += c;
                ++i;
            }
            break;
        }
        // Slash and colon are replaced by the settings' separators, never copied literally.
        case '/':
            out += fs.dateSeparator;
            ++i;
            break;
        case ':':
            out += fs.timeSeparator;
            ++i;
            break;
        case '\'':
        case '"': {
            // A quoted run is copied without its quotes; an unclosed quote copies the rest of the
            // format and ends it.
            const qsizetype close = f.indexOf(c, i + 1);
            if (close < 0) {
                out += f.mid(i + 1);
                i = f.size();
            } else {
                out += f.mid(i + 1, close - i - 1);
                i = close + 1;
            }
            break;
        }
        default:
            out += c;
            ++i;
            break;
        }
    }
}

// A small scanner over a text for the date and time readers.
struct Scanner {
    const QString& s;
    qsizetype pos = 0;

    void skipBlanks()
    {
        while (pos < s.size() && s[pos] == QLatin1Char(' '))
            ++pos;
    }
    bool atEnd() const { return pos >= s.size(); }
    bool scanChar(QChar c)
    {
        skipBlanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Digits (at most 9); the number and the count of digits.
    bool scanNumber(int& value, int& digits)
    {
        skipBlanks();
        const qsizetype start = pos;
        qint64 v = 0;
        // At most nine digits are taken, so the value fits in an int; "1234567890" reads 123456789
        // and leaves the "0" for the next scan.
        while (pos < s.size() && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9') && pos - start < 9) {
            v = v * 10 + (s[pos].unicode() - '0');
            ++pos;
        }
        digits = static_cast<int>(pos - start);
        value = static_cast<int>(v);
        return digits > 0;
    }
    bool scanText(const QString& t)
    {
        skipBlanks();
        // An empty t never matches, so empty AM/PM texts in the settings are passed over.
        if (!t.isEmpty() && s.mid(pos, t.size()).compare(t, Qt::CaseInsensitive) == 0) {
            pos += t.size();
            return true;
        }
        return false;
    }
};

enum class DateOrder { MDY, DMY, YMD };

// Only the first Y, M or D in the short date format decides the order: "mm/dd/yy" gives MDY and
// "d.m.y" gives DMY. A format with none of them is read as YMD.
DateOrder dateOrderOf(const QString& format)
{
    for (QChar c : format) {
        switch (c.toUpper().unicode()) {
        case 'Y': return DateOrder::YMD;
        case 'M': return DateOrder::MDY;
        case 'D': return DateOrder::DMY;
        default: break;
        }
    }
    return DateOrder::YMD;
}

// Reads two numbers around the date separator and, if another separator follows, a third, mapping
// them by the short format's order. With only two numbers the year is the current one; the order
// is day-month for DMY formats and month-day for every other.
bool scanDate(Scanner& sc, QDate& result, const FormatSettings& fs)
{
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!sc.scanNumber(n1, l1) || !sc.scanChar(fs.dateSeparator) || !sc.scanNumber(n2, l2))
        return false;
    const DateOrder order = dateOrderOf(fs.shortDateFormat);
    int y = 0, m = 0, d = 0, yearDigits = 0;
    if (sc.scanChar(fs.dateSeparator)) {
        if (!sc.scanNumber(n3, l3))
            return false;
        switch (order) {
        case DateOrder::MDY:
            m = n1;
            d = n2;
            y = n3;
            yearDigits = l3;
            break;
        case DateOrder::DMY:
            d = n1;
            m = n2;
            y = n3;
            yearDigits = l3;
            break;
        case DateOrder::YMD:
            y = n1;
            m = n2;
            d = n3;
            yearDigits = l1;
            break;
        }
        // The digit count is tested first, so "0024" keeps year 24. With a current year of 2060
        // and a window of 50, the century base is 2010: 30 becomes 2030, while 5 becomes 2005 and,
        // being below 2010, moves on to 2105. A window of 0 just places the year in the current
        // century.
        if (yearDigits <= 2 && y <= 99) {
            const int current = QDate::currentDate().year();
            const int century = current - fs.twoDigitYearCenturyWindow;
            y += century / 100 * 100;
            if (fs.twoDigitYearCenturyWindow > 0 && y < century)
                y += 100;
        }
    } else {
        y = QDate::currentDate().year();
        if (order == DateOrder::DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    // The parts are checked before the QDate is built, so 2/30 or a month of 13 gives false rather
    // than an invalid date.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > QDate(y, m, 1).daysInMonth())
        return false;
    result = QDate(y, m, d);
    return true;
}

// AM/PM text is accepted before the hour or after the last number; the settings' texts are tried
// before the plain "AM" and "PM".
bool scanTime(Scanner& sc, QTime& result, const FormatSettings& fs)
{
    int pm = -1; // -1 none, 0 AM, 1 PM
    const auto scanAmPm = [&] {
        if (sc.scanText(fs.timeAMString) || sc.scanText(QStringLiteral("AM")))
            pm = 0;
        else if (sc.scanText(fs.timePMString) || sc.scanText(QStringLiteral("PM")))
            pm = 1;
    };
    scanAmPm();
    int h = 0, n = 0, s = 0, ms = 0, digits = 0;
    if (!sc.scanNumber(h, digits))
        return false;
    // Hours and minutes are required. Seconds need a second separator and milliseconds the decimal
    // separator after them, so "10:5" is 10:05 and "1:2:3.4" is 1:02:03 and 4 ms.
    if (!sc.scanChar(fs.timeSeparator) || !sc.scanNumber(n, digits))
        return false;
    if (sc.scanChar(fs.timeSeparator)) {
        if (!sc.scanNumber(s, digits))
            return false;
        if (sc.scanChar(fs.decimalSeparator)) {
            if (!sc.scanNumber(ms, digits))
                return false;
        }
    }
    if (pm < 0)
        scanAmPm();
    // With AM/PM the hour must be 0..12: 12 AM becomes 0, 12 PM goes 12 -> 0 -> 12, 1 PM becomes
    // 13 and 0 PM becomes 12.
    if (pm >= 0) {
        if (h > 12)
            return false;
        if (h == 12)
            h = 0;
        if (pm == 1)
            h += 12;
    }
    // Ranges are checked only here; scanNumber itself bounds only the digit count.
    if (h > 23 || n > 59 || s > 59 || ms > 999)
        return false;
    result = QTime(h, n, s, ms);
    return true;
}

bool finished(Scanner& sc)
{
    // Only blanks may follow the value; anything else makes the whole conversion fail.
    sc.skipBlanks();
    return sc.atEnd();
}

} // namespace

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& settings)
{
    QString out;
    // An invalid value formats as the zero date at midnight, and an empty format acts as "c".
    const QDate date = value.isValid() ? value.date() : zeroDate();
    const QTime time = value.isValid() ? value.time() : QTime(0, 0);
    formatInto(out, format.isEmpty() ? QStringLiteral("c") : format, date, time, settings, 0);
    return out;
}

QString formatDateTime(const QString& format, const QDate& value, const FormatSettings& settings)
{
    // A null date becomes the zero date; with the time at midnight, "c" prints no time part.
    return formatDateTime(format, QDateTime(dateOrZero(value), QTime(0, 0)), settings);
}

bool tryStrToDate(const QString& text, QDate& result, const FormatSettings& settings)
{
    Scanner sc{text};
    QDate d;
    if (!scanDate(sc, d, settings) || !finished(sc))
        return false;
    result = d;
    return true;
}

bool tryStrToTime(const QString& text, QTime& result, const FormatSettings& settings)
{
    Scanner sc{text};
    QTime t;
    if (!scanTime(sc, t, settings) || !finished(sc))
        return false;
    result = t;
    return true;
}

bool tryStrToDateTime(const QString& text, QDateTime& result, const FormatSettings& settings)
{
    {
        // A text that begins with a readable date must be complete, either as that date alone or
        // as the date followed by a time. Only when no date can be read at all is the whole text
        // retried as a time, which then gets the zero date.
        Scanner sc{text};
        QDate d;
        if (scanDate(sc, d, settings)) {
            if (finished(sc)) {
                result = QDateTime(d, QTime(0, 0));
                return true;
            }
            QTime t;
            if (scanTime(sc, t, settings) && finished(sc)) {
                result = QDateTime(d, t);
                return true;
            }
            return false;
        }
    }
    QTime t;
    if (tryStrToTime(text, t, settings)) {
        result = QDateTime(zeroDate(), t);
        return true;
    }
    return false;
}

QDate strToDate(const QString& text, const FormatSettings& settings)
{
    QDate d;
    if (!tryStrToDate(text, d, settings))
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

QDateTime strToDateTime(const QString& text, const FormatSettings& settings)
{
    QDateTime d;
    if (!tryStrToDateTime(text, d, settings))
        throw ConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return d;
}

} // namespace rtl

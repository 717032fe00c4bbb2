/*
 * Rewrites SQL text that uses named parameters into positional form in one left-to-right scan.
 * Each character is either copied to the output, or, for a ":name" token outside quotes and
 * comments, replaced by "?" while the upper-cased name is appended to the list. Quoted runs, line
 * comments and block comments are copied whole, so a colon inside them is never taken as a
 * parameter.
 */
#include "platform/firebird/SqlParams.h"

namespace fb {

namespace {
// A name starts with a letter or underscore; later characters may also be digits or "$".
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
} // namespace

ParsedSql parseNamedParams(const QString& sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text runs to the matching quote; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote leaves j at n, so the rest of the text is copied as quoted. For
            // 'it''s' the doubled quote at 3 and 4 is skipped, the closing quote is at 6, and end
            // is 7.
            const qsizetype end = j < n ? j + 1 : n;
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1]) &&
                   (i == 0 || !isNameChar(sql[i - 1]))) {
            // The preceding-character test keeps "a:b" as text, since the colon follows a name
            // character; ":b" at the start, or after a space or "=", becomes a placeholder.
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // A name seen twice is listed twice, once for each "?" it produced.
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace fb

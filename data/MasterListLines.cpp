/*
 * Builds the display texts of the master lists: quoted columns joined by tabs, names with double
 * quotes turned into apostrophes, and lines joined with CR LF.
 */
#include "data/MasterListLines.h"

namespace masterlist {

QString filterComboLine(const QStringList& AColumns)
{
    QStringList quoted;
    // Quotes inside a column are not escaped here.
    for (const QString& c : AColumns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return quoted.join(QLatin1Char('\t'));
}

QString quotesToApostrophes(const QString& AText)
{
    QString s = AText;
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    return s;
}

QString itemStrings(const QStringList& ALines)
{
    QString out;
    // Every line, the last one included, gets its CR LF, so an empty list gives an empty text.
    for (const QString& l : ALines)
        out += l + QStringLiteral("\r\n");
    return out;
}

} // namespace masterlist

#pragma once

// Print data and form files for the print job and preview tests: each page a text naming it
// ("D1", "F2", ...), pages separated by "E;" lines, the last page without one, as the writer
// leaves them.

#include "print/PrintDataFile.h"

#include <QDate>
#include <QFile>
#include <QStringList>

namespace printtest {

inline QString textLine(const QString& Text, int Y = 200)
{
    return QStringLiteral("TEXT;100;%1;%2;;10;;黒;1;;0;0;").arg(Y).arg(Text);
}

// Writes Lines as a print file (UTF-8, CR LF).
inline void writeLines(const QString& Path, const QStringList& Lines)
{
    QFile f(Path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((Lines.join(kPrintDataLineEnd) + kPrintDataLineEnd).toUtf8());
}

// Pages of lines joined by page ends.
inline QStringList joinPages(const QList<QStringList>& Pages)
{
    QStringList out;
    for (qsizetype i = 0; i < Pages.size(); ++i) {
        out << Pages.at(i);
        if (i + 1 < Pages.size())
            out << QStringLiteral("E;");
    }
    return out;
}

// A print data file with the header and Pages; Extra[n] adds lines to page n + 1.
inline void writeDataFile(const QString& Path, int Pages, const QMap<int, QStringList>& Extra = {},
                          const QString& FormFile = QString())
{
    TPrintDataHeader h;
    h.Path = Path.section(QLatin1Char('/'), 0, -2);
    h.Date = QDate(2026, 3, 4);
    h.Title = QStringLiteral("一覧表");
    h.FormFile = FormFile;
    QList<QStringList> pages;
    for (int i = 0; i < Pages; ++i)
        pages << (QStringList{textLine(QStringLiteral("D%1").arg(i + 1))} + Extra.value(i));
    writeLines(Path, PrintDataHeaderLines(h) + joinPages(pages));
}

inline void writeFormFile(const QString& Path, int Pages)
{
    QList<QStringList> pages;
    for (int i = 0; i < Pages; ++i)
        pages << QStringList{textLine(QStringLiteral("F%1").arg(i + 1), 100)};
    writeLines(Path, joinPages(pages));
}

} // namespace printtest

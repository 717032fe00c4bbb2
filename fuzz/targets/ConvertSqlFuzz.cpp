// The per-table SQL files the migration tool writes (code page 932, one statement a line,
// line breaks inside values as markers), read into statements as the migration load reads
// them. A statement the tool could have written must read back the same once written again
// in the tool's form.
#include "datasets/migration/ConvertSqlFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ShiftJis.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QStringList readAll(const QString& path)
{
    TConvertSqlReader reader(path);
    reader.Open();
    QStringList out;
    QString statement;
    while (reader.Next(statement)) {
        if (!statement.endsWith(QStringLiteral(");"))) {
            std::fprintf(stderr, "a statement does not end with \");\"\n");
            std::abort();
        }
        out << statement;
    }
    reader.Close();
    return out;
}

// A statement in the tool's form: its line breaks as markers, one line. Answers nothing for
// a statement the form cannot carry: one with a "%" (the tool does not mark its own
// markers), with bytes that were not code page 932, or with a character code page 932 has
// no code for.
std::optional<QByteArray> toolLine(const QString& statement)
{
    if (statement.contains(QLatin1Char('%')) || statement.contains(QChar(QChar::ReplacementCharacter)))
        return std::nullopt;
    QString line = statement;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("%CL%"));
    line.replace(QLatin1Char('\r'), QStringLiteral("%CR%"));
    line.replace(QLatin1Char('\n'), QStringLiteral("%LF%"));
    const std::optional<QByteArray> bytes = platform::toCp932Strict(line);
    if (!bytes)
        return std::nullopt;
    return *bytes + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString path = fuzz::writeScratch(QStringLiteral("TABLE.sql"), data, size);
    QStringList kept;
    QByteArray written;
    for (const QString& statement : readAll(path))
        if (const std::optional<QByteArray> line = toolLine(statement)) {
            kept << statement;
            written += *line;
        }
    const QString again =
        fuzz::writeScratch(QStringLiteral("AGAIN.sql"), reinterpret_cast<const std::uint8_t*>(written.constData()),
                           static_cast<std::size_t>(written.size()));
    const QStringList back = readAll(again);
    if (back != kept) {
        std::fprintf(stderr, "the statements do not read back the same in the tool's form\n");
        for (qsizetype i = 0; i < std::max(kept.size(), back.size()); ++i)
            if (kept.value(i) != back.value(i))
                std::fprintf(stderr, "  statement %d: read \"%s\", read back \"%s\"\n", int(i),
                             qPrintable(kept.value(i)), qPrintable(back.value(i)));
        std::abort();
    }
    return 0;
}

#include "datasets/migration/ConvertSqlFile.h"

TConvertSqlReader::TConvertSqlReader(const QString& AFile)
{
    m_file.Assign(AFile, TextEncoding(TextEncoding::ShiftJis));
}

void TConvertSqlReader::Open() { m_file.Reset(); }

bool TConvertSqlReader::Next(QString& AStatement)
{
    AStatement.clear();
    while (!m_file.Eof()) {
        QString line = m_file.ReadLn();
        line.replace(QStringLiteral("%CL%"), QStringLiteral("\r\n"));
        line.replace(QStringLiteral("%CR%"), QStringLiteral("\r"));
        line.replace(QStringLiteral("%LF%"), QStringLiteral("\n"));
        // The lines of a statement are joined as the statement's text lines are: by
        // CR LF, also inside a value that spans lines.
        if (!AStatement.isEmpty())
            AStatement += QStringLiteral("\r\n");
        AStatement += line;
        if (line.endsWith(QStringLiteral(");")))
            return true;
    }
    AStatement.clear();
    return false;
}

void TConvertSqlReader::Close() { m_file.Close(); }

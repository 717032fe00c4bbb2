#pragma once

// The reader of the per-table SQL files the migration tool writes: the statements of one
// file, one at a time, as the load executes them.

#include "common/TextFile.h"

#include <QString>

// A SQL file of the migration tool is code page 932 text with one statement a line; a
// statement ends with a line that ends in ");" (a ");" inside a value does not end it), and
// the lines of a statement that spans several are joined by CR LF. Line breaks inside a
// value are written as the markers "%CL%" (CR LF), "%CR%" and "%LF%", which are turned back
// into the breaks. Text after the last ");" line is no statement and is passed over, as
// are empty lines before a statement.
class TConvertSqlReader {
public:
    explicit TConvertSqlReader(const QString& AFile);

    // Reads the file from its start. Raises platform::OsError when it cannot be read.
    void Open();
    // The next statement into AStatement; false (AStatement empty) at the file's end.
    bool Next(QString& AStatement);
    void Close();

private:
    TextFile m_file;
};

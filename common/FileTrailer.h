#pragma once

#include <QString>

#include <cstdint>

// A file trailer: UTF-16LE text (no byte-order mark) appended to the end of an existing
// file, beginning with a marker text and running to the end of the file. The backup files
// carry their summary this way. Paths are converted at the edge (platform/DriveTable.h);
// a file that cannot be opened raises platform::OsError.

// Appends the UTF-16LE code units of Text to the end of the existing file FileName.
void pcAppendTextToFile(const QString& FileName, const QString& Text);

// The byte offset of Marker in the last 2048 bytes of the file, or -1. The search runs in
// whole UTF-16 units counted back from the end of the file (so a trailer appended to a
// file of odd length is found), from the first unit on: of two markers the earlier wins.
// When the offset is above 0, Trailer is the text from the marker to the first NUL unit or
// the end of the file; otherwise it is empty.
std::int64_t fnFindFileTrailer(const QString& FileName, const QString& Marker, QString& Trailer);

// Reads the trailer as fnFindFileTrailer does; a marker at offset 0 is not taken. With
// CutOff the file is shortened to the bytes before the marker: they are copied into the
// work file (FileName with the extension ".wk_"; a leftover of that name is deleted first),
// which then replaces the file in one step, so the file is either whole as before or cut,
// never lost. True when a trailer was found (and, with CutOff, cut off).
bool fnReadFileTrailer(const QString& FileName, const QString& Marker, QString& Trailer, bool CutOff);

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The system's ini files, read in their own encoding (by byte-order mark; code page 932
// without one) and written whole as UTF-16LE with a byte-order mark and CR LF line ends.
// Sections, keys and comments that a call does not touch keep their place and order.
// Paths are converted at the edge (platform/DriveTable.h). A file that cannot be written,
// or whose bytes are not valid in its encoding, raises platform::OsError and keeps its
// former content.

// Value: the text of Key, or Default when the file, section or key is missing. Value is
// set in every case; the result is false when the file exists but cannot be read.
bool fnReadIniStr(const QString& FileName, const QString& Section, const QString& Key, QVariant& Value,
                  const QString& Default);

// Deletes Key (Delete) or writes Value as text, writes the whole file back and waits 10 ms.
void pcWriteIniStr(const QString& FileName, const QString& Section, const QString& Key, bool Delete,
                   const QVariant& Value);

// Text: the name=value lines of the section, each followed by CR LF (empty when the
// section is missing). Nothing is done, and the result is false, when FileName or Section
// is empty or the file cannot be read.
bool fnReadIniSection(const QString& FileName, const QString& Section, QString& Text);

// Replaces the section by the name=value lines of List (for a name given twice, the value
// of its first line; lines without a name are left out) and writes the file back; an empty
// List leaves the section erased. Nothing is done when FileName or Section is empty.
void pcWriteIniSection(const QString& FileName, const QString& Section, const QStringList& List);

// The texts of the errors raised above, for other writers of ini files: a file that cannot
// be read, one whose bytes are not valid in its encoding, and one that cannot be written
// (with the reason, see common/FileFailureReason.h).
QString fnIniUnreadableText(const QString& AFileName);
QString fnIniUndecodableText(const QString& AFileName);
QString fnIniUnwritableText(const QString& AFileName);

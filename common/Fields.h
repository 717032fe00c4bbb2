#pragma once

#include <QString>

#include <span>

// Splits text at a single-character delimiter into fields, after cutting it at the first
// "//" (a comment). Returns the index of the last field; an empty text gives 0 and sets
// no field. A text with more fields than `fields` holds raises a RangeError.
int fnSplitFields(const QString& text, const QString& delim, std::span<QString> fields);

// Field index (0 the first, at most 100) of the text, trimmed; empty when the text has
// fewer fields. An index outside 0..100, or a text of more than 101 fields, raises a
// RangeError.
QString fnGetField(const QString& text, const QString& delim, int index);

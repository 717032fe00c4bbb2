#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QVariant>

// Values read from database fields (Variants) as plain values. A Variant is blank when it
// is empty (invalid) or null; a text Variant holding an empty text is not blank (every
// text the program holds is a Unicode string).
bool fnVarIsBlank(const QVariant& v);
QString fnVarToStrDef(const QVariant& v, const QString& defaultValue); // the default when blank
// The Variant's text (empty when null) converted; the default when that text is empty or
// not a number of the kind asked for. Amounts and floating point use the process's format
// settings.
int fnVarToIntDef(const QVariant& v, int defaultValue);
Currency fnVarToCurrDef(const QVariant& v, Currency defaultValue);
long double fnVarToFloatDef(const QVariant& v, long double defaultValue);

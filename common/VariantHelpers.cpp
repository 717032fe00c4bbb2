/*
 * Reads database Variants as plain values. The numeric readers turn the Variant into text with
 * rtl::varToStr and parse that text, falling back to the given default when parsing fails. The
 * text reader falls back only on a blank Variant.
 */
#include "common/VariantHelpers.h"

#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"

bool fnVarIsBlank(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString fnVarToStrDef(const QVariant& v, const QString& defaultValue)
{
    return fnVarIsBlank(v) ? defaultValue : rtl::varToStr(v);
}

int fnVarToIntDef(const QVariant& v, int defaultValue)
{
    int r;
    return rtl::tryStrToInt(rtl::varToStr(v), r) ? r : defaultValue;
}

Currency fnVarToCurrDef(const QVariant& v, Currency defaultValue)
{
    Currency r;
    return rtl::tryStrToCurr(rtl::varToStr(v), r) ? r : defaultValue;
}

long double fnVarToFloatDef(const QVariant& v, long double defaultValue)
{
    long double r;
    return rtl::tryStrToFloat(rtl::varToStr(v), r) ? r : defaultValue;
}

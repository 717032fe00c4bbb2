/*
 * Counts text in code-page-932 bytes through the platform helper, and cuts a value to a number of
 * decimals.
 */
#include "ui/EditLibrary.h"

#include "common/NumberHelpers.h"
#include "common/RtlErrors.h"
#include "platform/ShiftJis.h"

int fnAnsiLength(const QString& Text) { return platform::cp932Length(Text); }

long double fnCutDecimals(int ADecimals, long double AValue)
{
    return fnRoundDownDigit(rtl::checkedNarrow<std::int16_t>(ADecimals + 1, "decimals"), AValue);
}

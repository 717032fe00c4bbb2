// Number, date and version texts: the conversions every reader of a file or a screen field
// goes through.
#include "common/Conversions.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/Versions.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    fnStrToCurr(text);
    fnStrToDateFs(text);
    fnStrToDateTimeFs(text);
    fnStrToBool(text);
    int i = 0;
    rtl::tryStrToInt(text, i);
    qint64 l = 0;
    rtl::tryStrToInt64(text, l);
    long double f = 0;
    rtl::tryStrToFloat(text, f);
    QDate d;
    rtl::tryStrToDate(text, d);
    QDateTime dt;
    if (rtl::tryStrToDateTime(text, dt)) {
        fnDateToStrKind(2, dt);
        fnDateToStrKind(4, dt);
        fnDateToStrKind(0, dt);
    }
    // A version part below 0 or beyond 32 bits is refused with the runtime's errors.
    try {
        TVersionRec v;
        pcStrToVersion(text, v);
    } catch (const rtl::RangeError&) {
    }
    for (const QString& other : {QStringLiteral("17.2.5"), QStringLiteral("255.255.255")}) {
        try {
            fnVersionIsNewer(text, other);
            fnVersionIsNotOlder(other, text);
        } catch (const rtl::RangeError&) {
        } catch (const rtl::OverflowError&) {
        }
    }
    return 0;
}

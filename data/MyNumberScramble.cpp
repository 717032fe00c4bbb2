/*
 * Turns a personal-number setting into its stored form and back. The plain text's UTF-8 bytes
 * become upper-case hexadecimal, which the common scrambler encodes with this file's own key.
 * Reading reverses each step and yields empty text whenever a step does not give back a
 * well-formed value.
 */
#include "data/MyNumberScramble.h"

#include "common/RtlErrors.h"
#include "common/Scrambler.h"

#include <QByteArray>

namespace {

// The key of the personal-number settings; a different one from the data password's.
const QString kMyNumberKey = QStringLiteral("kojinbn");

// 127 bytes give at most 254 hexadecimal characters, which is within the scrambler's limit of 255.
constexpr int kMaxPlainBytes = 127;

bool isUpperHex(const QString& text)
{
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

} // namespace

QString fnMyNumberScramble(const QString& APlain)
{
    if (APlain.isEmpty())
        return {};
    const QByteArray bytes = APlain.toUtf8();
    if (bytes.size() > kMaxPlainBytes)
        throw rtl::RangeError(QStringLiteral("personal-number setting longer than %1 bytes").arg(kMaxPlainBytes));
    TEasyEncodeInfo info;
    info.SecretKey = kMyNumberKey;
    pcEasyEncodeClear(info);
    info.ValidLength = -1;
    info.BasicText = QString::fromLatin1(bytes.toHex().toUpper());
    fnEasyScramble(info);
    return info.EncodeText;
}

QString fnMyNumberUnscramble(const QString& AStored)
{
    if (AStored.isEmpty())
        return {};
    TEasyEncodeInfo info;
    info.SecretKey = kMyNumberKey;
    pcEasyEncodeClear(info);
    info.ValidLength = -1;
    info.EncodeText = AStored;
    try {
        fnEasyEncode(info);
    } catch (const rtl::RangeError&) {
        return {};
    }
    const QString hex = info.BasicText;
    // Only an even count of upper-case hex digits, the form the writer produces, is turned back
    // into bytes.
    if (hex.size() % 2 != 0 || !isUpperHex(hex))
        return {};
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    QString plain = QString::fromUtf8(bytes);
    // Bytes that are no UTF-8 text (a value written some other way) are not used.
    if (plain.toUtf8() != bytes)
        return {};
    return plain;
}

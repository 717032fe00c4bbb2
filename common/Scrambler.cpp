/*
 * Scrambles and unscrambles short texts: substitute shifts each character's place in a fixed
 * 62-character alphabet by the running sum of the key's character codes, forward to scramble and
 * backward to read. With the same key and length, one direction undoes the other. Both public
 * routines call it on TEasyEncodeInfo fields, and its RangeError propagates before any field is
 * assigned.
 */
#include "common/Scrambler.h"

#include "common/RtlErrors.h"

namespace {

// 62 distinct letters and digits in the scrambler's own order. Every writer and reader
// of scrambled values uses this same table.
const QString& alphabet()
{
    static const QString a = QStringLiteral("k7QmZ2xWa9RbT4nEcY1pLdU8sHf0GvJ3gNhKw6iMrB5jSqCtXoDeFlIuAyOzPV");
    return a;
}

constexpr int kMaxText = 255;

QString substitute(const QString& text, std::int32_t validLength, const QString& key, int direction)
{
    const QString& abc = alphabet();
    // A negative ValidLength means the whole text; otherwise at most that many characters are
    // taken.
    const qsizetype n = validLength < 0 ? text.size() : std::min<qsizetype>(text.size(), validLength);
    if (n > kMaxText)
        throw rtl::RangeError(QStringLiteral("scrambled text longer than %1 characters").arg(kMaxText));
    QString out;
    out.reserve(n);
    qint64 acc = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The key repeats cyclically; an empty key adds nothing, so the text comes back unchanged.
        acc += key.isEmpty() ? 0 : key[i % key.size()].unicode();
        const qsizetype j = abc.indexOf(text[i]);
        if (j < 0)
            throw rtl::RangeError(QStringLiteral("character outside the scrambler's alphabet at %1").arg(i + 1));
        // Adding the size before the last modulo keeps the index non-negative when a backward
        // shift makes the first remainder negative.
        const qint64 k = ((j + direction * acc) % abc.size() + abc.size()) % abc.size();
        out += abc[k];
    }
    return out;
}

} // namespace

const QString EasyEncodeDataKey = QStringLiteral("tesmora");

void pcEasyEncodeClear(TEasyEncodeInfo& info)
{
    info.EncodeLength = 0;
    info.ValidLength = 0;
    info.BasicText.clear();
    info.EncodeText.clear();
}

bool fnEasyEncode(TEasyEncodeInfo& info)
{
    info.BasicText = substitute(info.EncodeText, info.ValidLength, info.SecretKey, -1);
    return true;
}

bool fnEasyScramble(TEasyEncodeInfo& info)
{
    info.EncodeText = substitute(info.BasicText, info.ValidLength, info.SecretKey, +1);
    return true;
}

#pragma once

#include <QString>

#include <cstdint>

// Short secrets (a data set's password) are kept in the databases in scrambled form: a
// running-key substitution over an alphabet of 62 letters and digits in an order of the
// scrambler's own. The shift at each position is the running sum of the key's character
// codes.

struct TEasyEncodeInfo {
    std::int32_t EncodeLength = 0; // not used by the routines
    std::int32_t ValidLength = 0;  // characters to process; negative: no limit
    QString SecretKey;
    QString BasicText;  // the plain text
    QString EncodeText; // the scrambled text
};

// The key with which the data module reads a data set's stored password.
extern const QString EasyEncodeDataKey;

// EncodeLength and ValidLength 0, BasicText and EncodeText emptied; SecretKey kept.
void pcEasyEncodeClear(TEasyEncodeInfo& info);

// Turns EncodeText (its first ValidLength characters) into BasicText with SecretKey and
// answers true. A character outside the alphabet or a text longer than 255 characters
// raises a RangeError and leaves BasicText as it was.
bool fnEasyEncode(TEasyEncodeInfo& info);

// The inverse: turns BasicText (its first ValidLength characters) into EncodeText with
// the same rules, so that fnEasyEncode gives the text back.
bool fnEasyScramble(TEasyEncodeInfo& info);

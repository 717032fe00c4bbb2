#pragma once

#include <QString>

// The stored form of the personal-number settings "＃KEY" (the management password) and
// "＃VALUE" (the personal number) of a data set's typed settings: the text's UTF-8 bytes
// in hexadecimal, scrambled by the common text scrambler with a key of its own. Whatever
// writes these settings and whatever reads them use this one pair.

// The stored form of APlain; empty for an empty text. A text of more than 127 UTF-8
// bytes raises rtl::RangeError (the scrambler takes at most 255 characters).
QString fnMyNumberScramble(const QString& APlain);
// The plain text of a stored value; empty for an empty value and for a value that is not
// in the stored form (it cannot be read back, so nothing of it is used).
QString fnMyNumberUnscramble(const QString& AStored);

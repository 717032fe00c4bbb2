#pragma once

#include <QString>

// Individual data in the financial-statement layouts: the income and expense accounts
// move between the operating and the other sections by the layout line they stand on. The
// rules depend on the data set's code kind (AccInf.CODETYPE) and apply one after the
// other: 1 (and 3 when AKind3AsKind1) moves "4100"/"6100" above line 97 to "7100"/"7200"
// and back below 98; 2 moves "6100" above 63 to "7200" and back below 64; 4 works like 1
// with the bounds 78 and 79. Any other kind leaves the code as it is.
QString fnKojinGroupOfLine(QString AGroup, int ALine, bool AKind3AsKind1);

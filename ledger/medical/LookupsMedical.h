#pragma once

#include <QString>
#include <QStringList>

// The facility and department look-ups of the medical readings, each on a query of its own
// in the data set's snapshot transaction; the codes are bound, never written into the text.

// Empties the list and adds the departments of department group AGroup that facility
// AFacility has (SISETUBUM), in the order the database returns them. Database errors pass
// to the caller; the list keeps what was added before.
void pcGetGroupBumonList(QStringList& AList, const QString& AFacility, const QString& AGroup);

// The business division (DH_JIGYOU) of a facility; 0 when no facility has the code.
int fnGetSisetuJigyou(const QString& AFacility);

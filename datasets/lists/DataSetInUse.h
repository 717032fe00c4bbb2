#pragma once

// The guard of every operation that replaces or removes a data set's files (paste, delete,
// restore, migration, the release of a shared assignment): no other program or operator may
// have the data set, or one of its child data sets, open. On Linux the files of a database
// that another program has open can be unlinked under it, and its work would go with them.
#include <QString>

// True, after telling the operator why AOperation ("削除", "貼り付け"…) cannot be done, when
// another program (stand-alone) or another operator's connection (server) has the data set
// in APath open, or (stand-alone) one of the child data sets in its sub-folders. The data
// module's own connection to it is closed first.
bool fnRefuseDataSetInUse(const QString& APath, const QString& AOperation);

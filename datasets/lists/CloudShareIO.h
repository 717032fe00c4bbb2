#pragma once

#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"

#include <QString>

// The cloud area ("line") a data set takes part in: column CLOUD_LINE of its ACCDEF1
// row REC=1 (0: no area). It exists in data sets newer than 11.0.0 only; an older data
// set is left alone (writes succeed, reads give 0).
//
// The data set is named by its server and folder, whether or not it is the one the data
// module has open. When no data set is open the data module connects this one for the
// call and disconnects it afterwards; when this one is open its connection is used and
// stays open; when another one is open, this one gets an attachment of its own for the
// call, so that the open data set's line is never touched in its place.
//
// Errors: a database error is reported under "TComCloudShare.ClearSetting", another one
// shown in the error dialog; the operation's transaction is rolled back and the answer is
// false (0 for the read). Inside a transaction that was already active the error is only
// swallowed.
class TCloudShareIO {
public:
    TCloudShareIO();
    ~TCloudShareIO();
    TCloudShareIO(const TCloudShareIO&) = delete;
    TCloudShareIO& operator=(const TCloudShareIO&) = delete;

    // Writes the area number; on a stand-alone installation also DATAINFO/CLOUD_SHARE of
    // the per-data ini (1 for a number above 0, else 0).
    bool UpdateCloudShareLine(const QString& AServerName, const QString& AIBPathDat, int ACloud_Line);
    bool ClearCloudShareLine(const QString& AServerName, const QString& AIBPathDat);
    int GetCloudShareLine(const QString& AServerName, const QString& AIBPathDat);

    // The transaction of the three operations (read_committed, rec_version, nowait).
    fb::Transaction& transaction() { return FIBTransaction1; }

private:
    // Runs ABody on the data set's database inside the common frame; ABody gets the
    // database and whether the data set is newer than 11.0.0.
    template <typename F>
    bool run(const QString& AServerName, const QString& AIBPathDat, const QString& AFailure,
             const QString& AOtherFailure, F&& ABody);

    fb::Transaction FIBTransaction1;
    fb::Database FOwnDatabase; // this data set when another one is open
};

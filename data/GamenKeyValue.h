#pragma once

#include "platform/firebird/Statement.h"

#include <QString>

namespace fb {
class Transaction;
}

// The saved screen values: one text per operator and record id in the system database's
// STYLECOLOR, so that a screen can restore what the operator entered last time. Record
// ids carry the prefix "020-", which keeps them apart from the table's other rows. Reads
// and writes through DM's system database (DM must exist while the object does).
// Failures are reported (when the operation started the transaction) and never raised.
class TGamenKeyValue {
public:
    TGamenKeyValue();
    TGamenKeyValue(const TGamenKeyValue&) = delete;
    TGamenKeyValue& operator=(const TGamenKeyValue&) = delete;

    void SetTransaction(fb::Transaction* AIBTransaction);
    void Clear();
    // The value saved under the id, empty when there is none (or nobody is logged on).
    QString ValueFukugen(const QString& ARecordID);
    // Saves the value (trimmed of half- and full-width spaces, at most 1024 characters).
    void ValueHozon(const QString& ARecordID, const QString& AValue);
    // Deletes every row of STYLECOLOR: every operator's, every record id's, and the rows
    // of the table's other users.
    void ClearRecord();

    // The operator whose values are read and written (full operator number; 0 = none).
    void setOPCODE(int AOPCODE) { FOPCODE = AOPCODE; }
    // The last value saved or restored.
    QString ItemValue() const { return FItemString; }

    // The record id of a caller's id: the prefix and the id upper-cased, cut to 40
    // characters (a surrogate pair counting as one), trimmed.
    QString RecordID(const QString& ARecordID) const;

private:
    void SetRecordID(const QString& ARecordID) { FRecordID = RecordID(ARecordID); }

    fb::Sql FIBSQL1;
    int FOPCODE = 0;
    QString FPrefixID = QStringLiteral("020-");
    QString FRecordID;
    QString FItemString;
};

#pragma once

// The version a database records of its own format: a data set's ACCVERSION rows and the
// system database's VERSION rows (MAJOR, MINOR1, MINOR2).

#include <QString>

namespace fb {
class Database;
class Transaction;
} // namespace fb

struct TDataVersion {
    int Major = 0;
    int Minor = 0;      // MINOR1
    int Revision = 0;   // MINOR2
    bool Found = false; // the row was there; all zeros otherwise

    // "Major.Minor.Revision" ("0.0.0" without a row).
    QString Text() const;
};

// Which row of ACCVERSION is the data set's version: the newest one (highest MAJOR, then
// MINOR1, then MINOR2), as the update gate and the account information read it, or row 1
// (REC 1), as the data-set information and the communication records read it.
enum class TDataVersionRow { Newest, Rec1 };

// Reads the data set's version in ATransaction, which the caller has started (nothing is
// started or ended here). No row gives zeros; a database error passes through as fb::Error.
TDataVersion fnReadDataVersion(fb::Database& ADatabase, fb::Transaction& ATransaction, TDataVersionRow ARow);

// The same for the system database's VERSION table: its newest row.
TDataVersion fnReadSystemDbVersion(fb::Database& ADatabase, fb::Transaction& ATransaction);

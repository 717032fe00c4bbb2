#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QStringList>

// The wording of the medical statement's lines that read differently for a negative
// amount, by business division, from the data set's ACCTOTALNAME.

// The seven line codes whose wording follows the sign of their amount, in this order.
const QStringList& SignedTotalCodesMedical();

// The wording of line ACode for an amount of AAmount in business division AJigyoKbn (0 or
// 255: the whole corporation, whose "医業" lines read "事業"). A code outside
// SignedTotalCodesMedical keeps AName and touches no database. The look-up runs in the data
// set's default transaction, started only when it is not active and ended only when it was
// started here, so a caller's pending work there is neither committed nor rolled back. A
// database error is shown ("合計名称読込") and the name kept; an error starting the
// transaction, or one that is not the database's, passes to the caller.
QString fnTotalLineNameMedical(const QString& ACode, const QString& AName, Currency AAmount, int AJigyoKbn);

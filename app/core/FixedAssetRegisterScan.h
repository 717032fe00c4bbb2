#pragma once

// The fixed-asset register read in one select: the assets of the six depreciation schedules
// in the order the schedules are wanted, each asset handed on with its schedule kind. One
// scan of KS_SISAN, where a select per schedule scans the table six times; the program
// orders the rows, where the engine's sort of the full rows would spill a large register
// into temporary files.

#include <QDate>

#include <array>
#include <functional>

namespace fb {
class Database;
class Transaction;
class Sql;
} // namespace fb

// The schedule kinds 1 to 6 in the order their assets are to come: a permutation of 1..6.
// Kinds: 1 straight-line, 2 declining-balance, 3 lease, 4 equal amortisation, 5 small-amount,
// 6 lump-sum.
using TScheduleKindOrder = std::array<int, 6>;

// The kinds in the order of the file.
inline constexpr TScheduleKindOrder kFileKindOrder{1, 2, 3, 4, 5, 6};

// The depreciation method (KS_SISAN.GSHOUHOU) of a schedule kind 1 to 6; any other kind is
// a range error.
int scheduleMethod(int kind);

// The select: KS_SISAN joined with the account names of KAMOKUMST (every column of the
// asset and KNAME), the small-amount assets only when acquired from :KIKAN1 to :KIKAN2, in
// no particular order.
QString fixedAssetRegisterSql();

// Runs that select in the transaction (which the caller has started) with the period from
// `from` to `to` and hands each row to `row` with the asset's schedule kind, sorted by the
// place of the asset's kind in `order`, then by KANRI (empty first) and REC: the rows of the
// schedules' own selects run one after the other in `order`, in their order. Answers the
// number of rows. The statement is positioned on the row while `row` runs.
int scanFixedAssetRegister(fb::Database& db, fb::Transaction& tr, const TScheduleKindOrder& order, const QDate& from,
                           const QDate& to, const std::function<void(int kind, fb::Sql& row)>& row);

/*
 * Keeps an operator's search conditions for a data list in table KENSAKUJYOKEN. Each public
 * operation hands a body to run, which binds the transaction to DM's system database and starts it
 * through a guard. When the guard started the transaction, run commits after the body, or rolls
 * back and reports on an error. SelectRecord reads or creates the row, UpdateRecord rewrites every
 * stored condition and UpdateRecordSortField rewrites only the sort. The sort column passes
 * through kSortColumns in both directions.
 */
#include "datasets/DataListKensaku.h"

#include "common/FbErrorReport.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

#include <array>
#include <optional>

namespace {

// Stored code -> grid column.
constexpr std::array<int, 7> kSortColumns{11, 14, 15, 16, 17, 18, 12};

void bindKey(fb::Sql& ASql, const TDataKensakuRec& ARec)
{
    ASql.paramByName(QStringLiteral("OPCODE")).setInteger(ARec.OPCODE);
    ASql.paramByName(QStringLiteral("LISTTYPE")).setInteger(ARec.ListType);
}

// Binds the stored conditions; DataVer2, DataVerKbn, DataTypeList and TantoList have no column
// here, so they are neither written nor read.
void bindValues(fb::Sql& ASql, const TDataKensakuRec& ARec)
{
    ASql.paramByName(QStringLiteral("JYOKENUSE")).setInteger(ARec.JyokenUse);
    ASql.paramByName(QStringLiteral("DATATYPE")).setInteger(ARec.DataType);
    ASql.paramByName(QStringLiteral("CODETYPE")).setInteger(ARec.CodeType);
    ASql.paramByName(QStringLiteral("DATACODE")).setString(ARec.DataCode);
    ASql.paramByName(QStringLiteral("DATANAME")).setString(ARec.DataName);
    ASql.paramByName(QStringLiteral("TANTO")).setInteger(ARec.Tanto);
    ASql.paramByName(QStringLiteral("DATAVER")).setString(ARec.DataVer);
    ASql.paramByName(QStringLiteral("SEIHINNAME")).setString(ARec.Seihin);
}

// The record holds a grid column and the table holds a code: column 14 is stored as 1, column 12
// as 6.
void bindSort(fb::Sql& ASql, const TDataKensakuRec& ARec)
{
    ASql.paramByName(QStringLiteral("SORTCOL")).setInteger(TDataListKensakuBox::ConvWriteSortCol(ARec.SortCol));
    ASql.paramByName(QStringLiteral("SORTTYPE")).setInteger(ARec.SortType);
}

} // namespace

// Read committed with record versions sees other transactions' committed rows; nowait makes a lock
// conflict fail at once instead of waiting.
TDataListKensakuBox::TDataListKensakuBox()
{
    FTransaction.params() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                        QStringLiteral("nowait")};
}

// A transaction still open at destruction is rolled back, and its errors are swallowed so the
// destructor never throws.
TDataListKensakuBox::~TDataListKensakuBox()
{
    if (FTransaction.inTransaction()) {
        try {
            FTransaction.rollback();
        } catch (...) {
        }
    }
}

// Indexes kSortColumns by the stored code: 1 gives 14 and 6 gives 12, while a negative code or one
// of 7 and above gives 0.
int TDataListKensakuBox::ConvReadSortCol(int ASortCol)
{
    return ASortCol >= 0 && ASortCol < static_cast<int>(kSortColumns.size()) ? kSortColumns[ASortCol] : 0;
}

// A linear search whose index is the code, so 18 gives 5, and 13, which is not in the table, gives
// 0.
int TDataListKensakuBox::ConvWriteSortCol(int ASortCol)
{
    for (std::size_t i = 0; i < kSortColumns.size(); ++i)
        if (kSortColumns[i] == ASortCol)
            return static_cast<int>(i);
    return 0;
}

void TDataListKensakuBox::InitRecord(TDataKensakuRec& ARec) const
{
    ARec = TDataKensakuRec();
    ARec.OPCODE = SystemDef.OPCODE;
    ARec.ListType = ProcType;
}

bool TDataListKensakuBox::run(const QString& ATag, const QString& AFailure, const std::function<void()>& ABody)
{
    if (!DM)
        return false;
    // Switched only when it differs and no transaction is active, so a running transaction is
    // never rebound.
    if (FTransaction.defaultDatabase() != &DM->IBDatabaseDEF && !FTransaction.inTransaction())
        FTransaction.setDefaultDatabase(&DM->IBDatabaseDEF);
    // Held in an optional so the catch blocks can tell whether the guard was built; an error while
    // starting leaves it empty, goes unreported and answers false.
    std::optional<fb::TransactionGuard> guard;
    try {
        guard.emplace(FTransaction);
        ABody();
        guard->commit();
        return true;
    } catch (const fb::Error& e) {
        // Only a guard that started the transaction rolls back and reports; otherwise the error is
        // swallowed and false is returned.
        if (guard && guard->startedHere()) {
            guard->rollback();
            pcFbErrorReport(e, ATag, AFailure, true);
        }
    } catch (const std::exception& e) {
        if (guard && guard->startedHere()) {
            guard->rollback();
            pcShowErrorDetail(AFailure, QString::fromUtf8(e.what()));
        }
    }
    return false;
}

bool TDataListKensakuBox::SelectRecord(TDataKensakuRec& ARec)
{
    // Initialised first, so the insert below writes the initial values and fields without a column
    // stay cleared.
    InitRecord(ARec);
    return run(QStringLiteral("TDataListKensakuBox.SelectRecord"), QStringLiteral(u"検索条件レコードの参照に失敗しました。"),
               [&] {
                   fb::Sql sql(&DM->IBDatabaseDEF, &FTransaction);
                   sql.setSql(QStringLiteral("SELECT JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,"
                                             "SEIHINNAME,SORTCOL,SORTTYPE FROM KENSAKUJYOKEN\n"
                                             "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)"));
                   bindKey(sql, ARec);
                   sql.execQuery();
                   bool found = false;
                   // More than one matching row leaves the last one's values in ARec.
                   while (!sql.eof()) {
                       found = true;
                       auto f = [&](const char* name) -> fb::Field& { return sql.fieldByName(QLatin1String(name)); };
                       ARec.JyokenUse = f("JYOKENUSE").asInteger();
                       ARec.DataType = f("DATATYPE").asInteger();
                       ARec.CodeType = f("CODETYPE").asInteger();
                       ARec.DataCode = f("DATACODE").asString();
                       ARec.DataName = f("DATANAME").asString();
                       ARec.Tanto = f("TANTO").asInteger();
                       ARec.DataVer = f("DATAVER").asString();
                       ARec.Seihin = f("SEIHINNAME").asString();
                       ARec.SortCol = ConvReadSortCol(f("SORTCOL").asInteger());
                       ARec.SortType = f("SORTTYPE").asInteger();
                       sql.next();
                   }
                   sql.close();
                   if (found)
                       return;
                   // With no row yet, the initial record is inserted as the operator's row and
                   // ARec keeps those values; its SortCol 0 is not in kSortColumns, so code 0 is
                   // stored.
                   sql.setSql(QStringLiteral(
                       "INSERT INTO KENSAKUJYOKEN(OPCODE,LISTTYPE,JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,"
                       "DATAVER,SEIHINNAME,SORTCOL,SORTTYPE)\n"
                       "VALUES(:OPCODE,:LISTTYPE,:JYOKENUSE,:DATATYPE,:CODETYPE,:DATACODE,:DATANAME,:TANTO,:DATAVER,"
                       ":SEIHINNAME,:SORTCOL,:SORTTYPE)"));
                   bindKey(sql, ARec);
                   bindValues(sql, ARec);
                   bindSort(sql, ARec);
                   sql.execute();
                   sql.close();
               });
}

bool TDataListKensakuBox::UpdateRecord(const TDataKensakuRec& ARec)
{
    // Rewrites the conditions and sort of the existing row; when the operator has no row, the
    // UPDATE matches nothing.
    return run(QStringLiteral("TDataListKensakuBox.UpdateRecord"), QStringLiteral(u"検索条件レコードの更新に失敗しました。"),
               [&] {
                   fb::Sql sql(&DM->IBDatabaseDEF, &FTransaction);
                   sql.setSql(QStringLiteral(
                       "UPDATE KENSAKUJYOKEN\n"
                       "SET JYOKENUSE=:JYOKENUSE,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,DATACODE=:DATACODE,"
                       "DATANAME=:DATANAME,TANTO=:TANTO,\n"
                       "DATAVER=:DATAVER,SEIHINNAME=:SEIHINNAME,SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE\n"
                       "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)"));
                   bindKey(sql, ARec);
                   bindValues(sql, ARec);
                   bindSort(sql, ARec);
                   sql.execute();
                   sql.close();
               });
}

bool TDataListKensakuBox::UpdateRecordSortField(const TDataKensakuRec& ARec)
{
    // Writes only SORTCOL and SORTTYPE and leaves the row's other conditions as stored.
    return run(QStringLiteral("TDataListKensakuBox.UpdateRecordSortField"),
               QStringLiteral(u"検索条件レコードの更新に失敗しました。"), [&] {
                   fb::Sql sql(&DM->IBDatabaseDEF, &FTransaction);
                   sql.setSql(QStringLiteral("UPDATE KENSAKUJYOKEN\nSET SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE\n"
                                             "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)"));
                   bindKey(sql, ARec);
                   bindSort(sql, ARec);
                   sql.execute();
                   sql.close();
               });
}

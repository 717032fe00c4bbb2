// The balance-and-budget reading of the medical variant.
#include "ledger/medical/ReadZandakaMedical.h"

#include "common/AccInf.h"
#include "common/DatabaseSeams.h"
#include "common/Periods.h"
#include "common/QueryFactory.h"
#include "ledger/medical/KikanLinesMedical.h"
#include "ledger/medical/LookupsMedical.h"
#include "ledger/medical/ReadSisanhyoMedical.h"
#include "ledger/medical/ReadingMedical.h"
#include "ledger/medical/ZandakaRowsMedical.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/StatementParams.h"
#include "ledger/shared/ZandakaDirect.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <memory>

namespace {

// Context text of the ELedgerError raised when the carried-forward tax kind is neither 0 nor 1.
const QString kZandakaContext = QStringLiteral(u"残高の読込中");

// A function-local static holding the balance-type-6 reader, set to pcReadZandakaDirect on first
// use; installZandakaDirectReaderMedical writes through the returned reference, so every later
// reading uses the installed reader.
TZandakaDirectReader& zandakaDirectReader()
{
    static TZandakaDirectReader reader = pcReadZandakaDirect;
    return reader;
}

// The balance and the budget statement of one layout and scope; empty for none.
struct TZandakaStatements {
    QString Balance, Budget;
};

// Chooses by layout (0 standard, 1 A4, 2 A3, 3 and 4 statements) and balance type; a blank
// department takes the whole-corporation or division procedures with '' in place of a code, a
// given one the department-total procedures. Any combination not listed, e.g. layout 1 with
// balance type 0, yields two empty statements, so the caller reads neither past-year balances nor
// budgets.
TZandakaStatements zandakaStatementsMedical(int ALayoutKbn, int ABalanceType, bool ABlank)
{
    // The budget defaults to empty, so the A3 layout returns a balance statement only and the
    // caller skips its budget reading.
    const auto s = [](const char* balance, const char* budget = "") {
        return TZandakaStatements{QString::fromLatin1(balance), QString::fromLatin1(budget)};
    };
    switch (ALayoutKbn) {
    case 0:
        switch (ABalanceType) {
        case 0:
            return ABlank ? s("SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , 0 ) ",
                              "SELECT * FROM SP_YOSAN( :TAX, '' , 0 )")
                          : s("SELECT * FROM SP_KANENDO_BUMONGOKEI( :TAX, :BCODE, 0 ) ",
                              "SELECT * FROM SP_YOSAN_BUMONGOKEI( :TAX, :BCODE, 0 )");
        case 1:
            return ABlank ? s("SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , :JIGYOU ) ",
                              "SELECT * FROM SP_YOSAN( :TAX ,'' ,:JIGYOU  )")
                          : s("SELECT * FROM SP_KANENDO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU ) ",
                              "SELECT * FROM SP_YOSAN_BUMONGOKEI( :TAX, :BCODE, :JIGYOU )");
        case 2:
            return s("SELECT * From SP_KANENDO_ZANDAK_SISETU( :SCODE , :TAX ) ",
                     "SELECT * FROM SP_YOSAN_SISETU(:TAX, :SCODE )");
        case 3:
            return s("SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
                     "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )");
        case 4:
            return s("SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE,  :TAX ,:HAIBUN ) ",
                     "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )");
        case 5:
            return s("SELECT * FROM SP_KANENDO_ZANDAKA_GROUP( :GCODE , :TAX ) ",
                     "SELECT * FROM SP_YOSAN_GROUP( :TAX, :GCODE )");
        default: return {};
        }
    case 1:
        switch (ABalanceType) {
        case 1:
            return ABlank ? s("SELECT * From SP_KANENDO_ZANDAKA_A4( '' ,:TAX ,:JIGYOU ) ",
                              "SELECT * FROM SP_YOSAN_A4( '' , :JIGYOU )")
                          : s("SELECT * From SP_KANENDO_JIGYOBETUBUMON_A4(:TAX ,:BCODE, :JIGYOU ) ",
                              "SELECT * FROM SP_YOSAN_JIGYOBETUBUMON_A4( :BCODE, :JIGYOU )");
        case 2:
            return s("SELECT * From SP_KANENDO_ZANDAKA_A4( :SCODE ,:TAX ,0 ) ",
                     "SELECT * FROM SP_YOSAN_A4( :SCODE , 0 )");
        case 3:
            return s("SELECT * From SP_KANENDO_BUMON_ZANDAKA_A4(  :SCODE, :BCODE, :TAX ,:HAIBUN )",
                     "SELECT * FROM SP_YOSAN_BUMON_A4( :SCODE ,:BCODE ,:HAIBUN )");
        case 4:
            return s("SELECT * From SP_KANENDO_BUMON_ZANDAKA_A4( :SCODE, :BCODE ,:TAX ,:HAIBUN ) ",
                     "SELECT * FROM SP_YOSAN_BUMON_A4( :SCODE ,:BCODE ,:HAIBUN )");
        default: return {};
        }
    case 2:
        switch (ABalanceType) {
        case 0:
        case 2: return s("SELECT * From SP_KANENDO_ZANDAKA_A3( :TAX, :SCODE ) ");
        case 1: return s("SELECT * From SP_KANENDO_JIGYOBETU_A3( :TAX, :JIGYOU ) ");
        default: return {};
        }
    case 3:
    case 4:
        switch (ABalanceType) {
        case 0:
            return ABlank ? s("SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '','' , :TAX , 0)",
                              "SELECT * FROM SP_YOSAN_KESSAN( '','' , 0)")
                          : s("SELECT * FROM SP_KANENDO_BUMONGOKEI_KS( :TAX ,:BCODE, :JIGYOU)",
                              "SELECT * FROM SP_YOSAN_BUMONGOKEI_KS( :BCODE )");
        case 1:
            return s("SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '','' , :TAX, :JIGYOU) ",
                     "SELECT * FROM SP_YOSAN_KESSAN( '','' , :JIGYOU)");
        case 3:
            return s("SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( :SCODE ,'', :TAX, 0) ",
                     "SELECT * FROM SP_YOSAN_KESSAN( :SCODE,'' , 0)");
        case 5:
            return s("SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '', :GCODE , :TAX , 0) ",
                     "SELECT * FROM SP_YOSAN_KESSAN( '',:GCODE ,0)");
        default: return {};
        }
    default: return {};
    }
}

// A department code counts when something is left after blanks and control characters are
// removed at both ends.
bool zandakaDepartmentGiven(const QString& ACode)
{
    qsizetype first = 0, last = ACode.size();
    // Code points up to 0x20 (space and controls) and U+3000, the ideographic space, count as
    // blank; e.g. a code of one U+3000 followed by a space is not given.
    const auto blank = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x3000; };
    while (first < last && blank(ACode.at(first)))
        ++first;
    while (last > first && blank(ACode.at(last - 1)))
        --last;
    return first < last;
}

// Copies of the public arguments; ZeiKbn may be overwritten with the carried-forward tax kind in
// step 5, which is why readers take it non-const.
struct TZandakaArguments {
    QString SCODE, BCODE;
    int ZeiKbn, BalanceType, LayoutKbn, BumonHaifu, JigyoKbn;
};

// Places the statement in the query and binds every parameter it names: the switches as
// integers, the codes as texts (the group code is the facility argument).
void zandakaPlaceStatement(fb::Query& q, const QString& sql, const TZandakaArguments& a, const QString& department)
{
    // Closing first lets one query run the balance and budget statements of each department in
    // turn.
    q.close();
    q.setSql(sql);
    // Only parameters that the statement names are bound; e.g. the A3 whole-corporation statement
    // names only TAX and SCODE.
    if (fnStatementNamesParam(sql, "TAX"))
        q.paramByName(QStringLiteral("TAX")).setInteger(a.ZeiKbn);
    if (fnStatementNamesParam(sql, "JIGYOU"))
        q.paramByName(QStringLiteral("JIGYOU")).setInteger(a.JigyoKbn);
    if (fnStatementNamesParam(sql, "HAIBUN"))
        q.paramByName(QStringLiteral("HAIBUN")).setInteger(a.BumonHaifu);
    if (fnStatementNamesParam(sql, "SCODE"))
        // The A3 layout's whole corporation reads no facility, whatever the argument holds.
        q.paramByName(QStringLiteral("SCODE")).setString(a.LayoutKbn == 2 && a.BalanceType == 0 ? QString() : a.SCODE);
    if (fnStatementNamesParam(sql, "BCODE"))
        q.paramByName(QStringLiteral("BCODE")).setString(department);
    if (fnStatementNamesParam(sql, "GCODE"))
        q.paramByName(QStringLiteral("GCODE")).setString(a.SCODE);
}

// Step 3: the slots that the balance procedures supply are cleared; with entries from the
// first month the profit carried forward keeps its first period's balance as its movement.
void zandakaClearSupplied(rtl::DynArray<TBALANCE>& Rows)
{
    // The cleared range runs from slot 0 to one before the period that fnMonthToKikan gives for
    // the month before KAISINO; the balance procedures fill these slots again. TOUKI_KISHU and
    // KAISIZAN_A are not touched here.
    const int last = fnMonthToKikan(AccInf.KAISINO - 1) - 1;
    for (int i = 0; i <= Rows.high(); ++i) {
        TBALANCE& row = Rows[i];
        // The copy into slot 1 is done before the clearing loop below.
        if (AccInf.KAISINO == 1 && row.KAMOKU.KCODE == QLatin1String("9301"))
            row.EZANDAKA[1] = row.TZANDAKA[1];
        for (int k = 0; k <= last; ++k) {
            row.EZANDAKA[k] = Currency();
            row.TZANDAKA[k] = Currency();
        }
        // Sub-account lines are cleared over the same slots, so a line and its row start equal
        // where the procedures add to both.
        for (int j = 0; j < row.HOJOUTIWAKE.length(); ++j) {
            THOJOUTIWAKE& line = row.HOJOUTIWAKE[j];
            for (int k = 0; k <= last; ++k) {
                line.EZANDAKA[k] = Currency();
                line.TZANDAKA[k] = Currency();
            }
        }
    }
}

// Runs steps 5 to 9 on the reading's query inside the caller's snapshot transaction. The tax kind
// is settled first so that a bad kind raises before any balance or budget statement; the expense
// classification is read on every path, including balance type 6.
void zandakaReadStatements(TMedicalZandakaReading& R, TZandakaArguments& a, rtl::DynArray<TQSORT>& SortKeys,
                           int ZenkiZeiAtukai)
{
    fb::Query& q = R.Query;

    // 5. The carried-forward tax kind.
    if (ZenkiZeiAtukai == 1) {
        q.close();
        q.setSql(QStringLiteral("SELECT KURIKOSI1 FROM ACCDEF1 WHERE REC=1 "));
        q.open();
        // An ACCDEF1 without record 1 yields -1, which the check below refuses.
        const int kind = q.eof() ? -1 : q.fieldByName(QStringLiteral("KURIKOSI1")).asInteger();
        q.close();
        // The procedures and the direct reading know the kinds 0 and 1 only.
        if (kind != 0 && kind != 1)
            throw ELedgerError(kZandakaContext,
                               QStringLiteral(u"繰越の税区分%1は0（税込）でも1（税抜）でもありません。").arg(kind));
        // From here on :TAX binds the carried-forward kind in every statement, and the direct
        // reader receives it as well.
        a.ZeiKbn = kind;
    }

    // 6. The expense classification of the profit-and-loss accounts.
    q.close();
    q.setSql(QStringLiteral("SELECT KCODE,KEIHKUBU FROM KAMOKUMST WHERE BPFLG='P' "));
    q.prepare();
    q.open();
    while (!q.eof()) {
        // Codes not among the account rows give 0, a total line, so they are skipped by the r > 0
        // test.
        const int r = fnKamokuRowIndexMedical(R, q.field(0).asString());
        if (r > 0)
            R.Rows[r].KAMOKU.KEIHKUBU = q.field(1).asString();
        q.next();
    }
    q.close();

    // 9. Balance type 6 reads straight from the tables.
    if (a.BalanceType == 6) {
        // Layouts outside 0 to 4 have no direct reading; the rows keep what the trial balance
        // gave.
        if (a.LayoutKbn < 0 || a.LayoutKbn > 4)
            return;
        const bool statements = a.LayoutKbn == 3 || a.LayoutKbn == 4;
        TCalcSisanhyoSettingRec s;
        s.BCODE = a.BCODE;
        s.BalanceType = a.BalanceType;
        s.ZeiKbn = a.ZeiKbn;
        s.BumonHaifu = a.BumonHaifu;
        s.LayoutKbn = a.LayoutKbn;
        // The statement layouts 3 and 4 pass YousikiKbn 1 and the caller's ZenkiZeiAtukai; the
        // others pass 2 and -1.
        s.YousikiKbn = statements ? 1 : 2;
        s.ZenkiZeiAtukai = statements ? ZenkiZeiAtukai : -1;
        zandakaDirectReader()(R.Rows, SortKeys, s);
        return;
    }

    // 7, 8. The past-year balances and the budgets.
    const TZandakaStatements st =
        zandakaStatementsMedical(a.LayoutKbn, a.BalanceType, !zandakaDepartmentGiven(a.BCODE));
    // With no balance statement the budget is not read either.
    if (st.Balance.isEmpty())
        return;
    QStringList departments;
    // A department group runs the statements once per department listed by pcGetGroupBumonList,
    // each department's records being added into the same rows.
    if (a.BalanceType == 4)
        pcGetGroupBumonList(departments, a.SCODE, a.BCODE);
    else
        departments << a.BCODE;
    for (const QString& department : departments) {
        zandakaPlaceStatement(q, st.Balance, a, department);
        // Per department the balance is read before the budget, both through the one query.
        pcReadKanendoRowsMedical(R);
        if (!st.Budget.isEmpty()) {
            zandakaPlaceStatement(q, st.Budget, a, department);
            pcReadYosanRowsMedical(R);
        }
    }
}

} // namespace

// An empty reader restores pcReadZandakaDirect; the previous reader is returned so a test can put
// it back.
TZandakaDirectReader installZandakaDirectReaderMedical(TZandakaDirectReader AReader)
{
    TZandakaDirectReader previous = zandakaDirectReader();
    zandakaDirectReader() = AReader ? std::move(AReader) : TZandakaDirectReader(pcReadZandakaDirect);
    return previous;
}

void pcOpeningTotalsMedical(rtl::DynArray<TBALANCE>& Rows)
{
    checkLedgerRange(Rows.high(), 24, Rows.high(), QStringLiteral(u"最終行"),
                     QStringLiteral(u"期首残高の合計の計算中"));
    // Order matters: each formula uses lines already summed above it. E.g. v1=10, v2=5, v3=3, v4=2
    // gives v2=15, then v5=15+3+2=20; v19 is computed before v21, which adds it.
    const auto apply = [](auto&& v) {
        v(2) = v(2) + v(1);
        v(5) = v(2) + v(3) + v(4);
        v(9) = v(6) + v(7) + v(8);
        v(11) = v(5) + v(9) + v(10);
        v(14) = v(12) + v(13);
        v(19) = v(11) - (v(14) + v(15) + v(16) + v(17) + v(18) + v(22));
        v(21) = v(17) + v(18) + v(19);
        v(23) = v(15) + v(16) + v(21) + v(22);
        v(24) = v(14) + v(23);
    };
    // The accessor returns a reference, so the same formulas write into TOUKI_KISHU and then into
    // each KAISIZAN_A entry.
    apply([&Rows](int r) -> Currency& { return Rows[r].TOUKI_KISHU; });
    for (int n = 0; n <= 2; ++n)
        apply([&Rows, n](int r) -> Currency& { return Rows[r].KAISIZAN_A[n]; });
}

void pcReadZandakaMedical(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys, const QString& SCODE,
                          const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu,
                          int JigyoKbn, int YousikiKbn, int ZenkiZeiAtukai)
{
    // 2. The trial balance; a failed one stops the reading here.
    pcReadSisanhyoMedical(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, YousikiKbn, BumonHaifu,
                          JigyoKbn);
    // 3.
    zandakaClearSupplied(Rows);

    // 4. One query on the snapshot transaction; what is started for it is committed at the
    //    end, also after a failure.
    std::unique_ptr<fb::Query> q = fnNewQuery(QStringLiteral("ACCDAT"), true);
    // Both are checked before any transaction starts, so this error leaves nothing to end.
    IDatabaseSeams* dm = databaseSeams();
    if (!q || !dm)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    TZandakaArguments a{SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, BumonHaifu, JigyoKbn};
    // R holds Rows and the query by reference, so it must not outlive q.
    TMedicalZandakaReading R{Rows, *q, LayoutKbn, JigyoKbn};
    {
        fb::TransactionGuard guard(dm->datSnapshotTransaction(), fb::EndRule::Commit);
        zandakaReadStatements(R, a, SortKeys, ZenkiZeiAtukai);

        // 10. The totals.
        for (int p = -32; p <= 16; ++p)
            pcCalcKikanLinesMedical(Rows, p, JigyoKbn);
        pcOpeningTotalsMedical(Rows);
        // Budget periods 1 to 15 match the YOSAN01 to YOSAN15 columns; each call needs at least 54
        // rows.
        for (int p = 1; p <= 15; ++p)
            pcYosanTotalLinesMedical(Rows, p);
        // The totals run inside the guarded block, so an error in them still ends the transaction
        // through the guard.
        q->close();
        guard.commit();
    }
}

// Questions about the open data set's database that screens ask before they allow a
// change: past-year balances, departments of the operator's branch, catalogue objects,
// journal counts and whether entries, balances or fixed assets exist for some codes.
#include "common/AccInf.h"
#include "common/FbErrorReport.h"
#include "common/RtlErrors.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/SqlTextParts.h"
#include "platform/Error.h"

#include <optional>

namespace {

// Supplies the WHERE line of the current-year questions, so every code condition added after it by
// andCode can start with AND.
const QString kMonthLine = QStringLiteral("WHERE (MNUM>=1 AND MNUM<=19)");
// Used by both current-year balance tests; an answer other than zero means some amount is recorded
// for the chosen codes.
const QString kMonthSum =
    QStringLiteral("SELECT SUM(F_Doubleabs(KAR_NUK)+F_Doubleabs(KAS_NUK)) AS ITEMSUM FROM KAMOKU_MS");
// Has no WHERE line of its own, so the past-year tests gather their conditions in a TWhereAnd and
// append its lines after the select.
const QString kPastSum = QStringLiteral("SELECT SUM(F_Doubleabs(KAKOZAN)) AS ITEMSUM FROM KAMOKU_SZ");
const QString kOpeningSum =
    QStringLiteral("SELECT SUM(F_Doubleabs(KISHU_KOMI))+SUM(F_Doubleabs(KISHU_NUKI)) AS ITEMSUM FROM KAMOKU_SZ");
// Counted rather than summed: the fixed-asset tests ask only whether any row matches.
const QString kAssetCount = QStringLiteral("SELECT COUNT(REC) AS REC_CNT FROM KS_SISAN");

// The journal table of a year: 0 this year, 1 and 2 the two years before.
QString journalTable(int ANendo)
{
    // Every other year value raises before any SQL is built, so callers that test the year first
    // never reach the default.
    switch (ANendo) {
    case 0: return QStringLiteral("SIWAKE");
    case 1: return QStringLiteral("KAKOSIWAKE1");
    case 2: return QStringLiteral("KAKOSIWAKE2");
    default: throw rtl::RangeError(QStringLiteral("journal year %1 outside 0..2").arg(ANendo));
    }
}

// Only these four kinds add a branch condition; any other value, 3 or 0 for instance, leaves the
// question over all branches.
bool isBusinessKind(int AJigyo) { return AJigyo == 1 || AJigyo == 2 || AJigyo == 4 || AJigyo == 8; }

// Limits a question to the branches whose MB_JIGYOU is the given kind, through a subquery on
// SISETUMST.
QString businessKindCondition(int AJigyo)
{
    return QStringLiteral("SCODE IN (SELECT SCODE FROM SISETUMST WHERE MB_JIGYOU=%1)").arg(AJigyo);
}

// A query's text and the code parameters it names.
struct TQuestion {
    // Joined with newlines by prepare, in the order they were added.
    QStringList lines;
    // Name and value pairs, each bound as a string by prepare; the name must match a ":NAME"
    // placeholder in lines.
    QList<QPair<QString, QString>> params;

    // "AND (NAME=:NAME)" for a code that is given (codes are not trimmed).
    void andCode(const QString& name, const QString& code)
    {
        // An empty code adds neither a line nor a parameter, so that code does not narrow the
        // question.
        if (code.isEmpty())
            return;
        lines << QStringLiteral("AND (%1=:%1)").arg(name);
        params.append({name, code});
    }
    // Same rule as andCode, but the bare condition goes into w, for selects that have no WHERE
    // line yet.
    void whereAndCode(TWhereAnd& w, const QString& name, const QString& code)
    {
        if (code.isEmpty())
            return;
        w.add(QStringLiteral("%1=:%1").arg(name));
        params.append({name, code});
    }
};

// Closes first so that a query left open by an earlier question can take new SQL and parameters.
void prepare(fb::Query& q, const TQuestion& question)
{
    q.close();
    q.setSql(question.lines.join(QLatin1Char('\n')));
    for (const auto& [name, value] : question.params)
        q.paramByName(name).setString(value);
}

// Runs a question in the data transaction (started when not active, committed when
// started here) and handles its failures by one of three rules.
enum class TFailure {
    // Lets nested questions report once: an inner ask sees the outer one's transaction active, so
    // only the outermost call shows the error.
    ReportOutermost, // database error: report (no text) only when the transaction was started here; raise
    ReportAlways,    // database error: report (no text); raise
    // No report is shown; the tag passed with this rule is never used.
    Silent,          // any error: the fallback answer
};

// T is the answer's type; fallback is returned only under the Silent rule, since the other rules
// rethrow.
template <class T, class Body>
T ask(TDM& dm, const QString& tag, TFailure rule, T fallback, Body&& body)
{
    // A transaction that was not active, even one that could not be started, is this
    // call's own.
    const bool startedHere = !dm.IBTransactionDAT.inTransaction();
    // startedHere is fixed before the transaction is touched, so a transaction opened by
    // runInTransaction itself still counts as this call's own.
    try {
        return fb::runInTransaction(dm.IBTransactionDAT, fb::EndRule::Commit, [&] {
            // Body builds and opens its own query on IBQACC1; sumOf and countOf leave that query
            // open for the close below.
            T answer = body();
            // Closing before the lambda returns means the query is shut before runInTransaction
            // ends the transaction.
            dm.IBQACC1.close();
            return answer;
        });
    } catch (const fb::Error& e) {
        // Each failure path closes the shared query too, so the next question starts from a closed
        // IBQACC1.
        dm.IBQACC1.close();
        if (rule == TFailure::Silent)
            return fallback;
        if (rule == TFailure::ReportAlways || startedHere)
            pcFbErrorReport(e, tag, QString(), true);
        // Under the two reporting rules the caller still sees the database error after any report.
        throw;
    } catch (const std::exception&) {
        // Errors that are not database errors are never reported here; outside the Silent rule
        // they pass to the caller unchanged.
        dm.IBQACC1.close();
        if (rule == TFailure::Silent)
            return fallback;
        throw;
    }
}

// A result with no row answers zero; the query stays open for the caller to close.
Currency sumOf(fb::Query& q, const QString& field)
{
    q.open();
    return q.eof() ? Currency() : q.fieldByName(field).asCurrency();
}

// Like sumOf but for a count, with no row answering 0.
int countOf(fb::Query& q, const QString& field)
{
    q.open();
    return q.eof() ? 0 : q.fieldByName(field).asInteger();
}

// The catalogue tests: one count each, no transaction of their own.
bool catalogueTest(TDM& dm, const QString& tag, const QString& failed, const QString& sql,
                   const QList<QPair<QString, QString>>& params)
{
    // Runs in whatever transaction is current on the data set, sharing IBQACC1 with the other
    // questions.
    fb::Query& q = dm.IBQACC1;
    try {
        q.close();
        q.setSql(sql);
        for (const auto& [name, value] : params)
            q.paramByName(name).setString(value);
        q.open();
        // Found only when a row exists and its first column is positive, so a count of 0 answers
        // false.
        const bool found = !q.eof() && q.field(0).asInt64() > 0;
        q.close();
        return found;
    } catch (const fb::Error& e) {
        q.close();
        // A database error is reported with the failure text and answered as not found; it does
        // not reach the caller.
        pcFbErrorReport(e, tag, failed, true);
        return false;
    } catch (...) {
        q.close();
        throw;
    }
}

} // namespace

// --- Past-year balance of the periods before the start month ---------------------------

namespace {

// The select list of the periods before the start month, or nothing when entries start
// in the year's first month. A start month outside 1 to 13 is a range error.
std::optional<QString> periodsBeforeStart()
{
    // The start month comes from the open data set's settings, not from a parameter.
    const int start = AccInf.KAISINO;
    if (start < 1 || start > 13)
        throw rtl::RangeError(QStringLiteral("start month %1 outside 1..13").arg(start));
    if (start == 1)
        return std::nullopt;
    // One extra column is counted for every three months before the start; with a start of 4, n =
    // 3 + 1 = 4, so the list runs KOMIZAN_1+NUKIZAN_1 through KOMIZAN_4+NUKIZAN_4, and a start of
    // 13 gives 12 + 4 = 16.
    const int n = (start - 1) + (start - 1) / 3;
    QString terms;
    for (int i = 1; i <= n; ++i)
        terms += QStringLiteral("KOMIZAN_%1+NUKIZAN_%1+").arg(i);
    // Drops the trailing plus left by the loop; n is at least 1 here, because start 1 has already
    // returned.
    terms.chop(1);
    return QStringLiteral("SUM(") + terms + QStringLiteral(") AS SUMVALUE");
}

// The past-year sum for the condition line; reported failures answer nothing.
std::optional<Currency> kanendSum(TDM& dm, const QString& tag, const QString& select, const QString& where,
                                  const QList<QPair<QString, QString>>& params)
{
    // Shown for both kinds of failure; database errors also carry the tag.
    const QString failed = QStringLiteral(u"過年度残高のチェックに失敗しました。");
    try {
        // The guard's commit is reached only after the sum is read, so a failing read never
        // commits.
        fb::TransactionGuard guard(dm.IBTransactionDAT);
        fb::Query& q = dm.IBQACC1;
        q.close();
        q.setSql(QStringLiteral("SELECT ") + select + QStringLiteral(" FROM KAKOZAN\n") + where);
        for (const auto& [name, value] : params)
            q.paramByName(name).setString(value);
        q.open();
        // No row answers zero, which the callers treat the same as no balance.
        const Currency sum = q.eof() ? Currency() : q.field(0).asCurrency();
        q.close();
        guard.commit();
        return sum;
    } catch (const fb::Error& e) {
        // Both failure paths report and fall through to nothing, so neither raises to the caller.
        dm.IBQACC1.close();
        pcFbErrorReport(e, tag, failed, true);
    } catch (const std::exception& e) {
        dm.IBQACC1.close();
        pcShowErrorDetail(failed, platform::detailText(e));
    }
    // Reached only after a reported failure; callers turn it into zero or false.
    return std::nullopt;
}

} // namespace

// Sums the past-year columns of one branch across its departments only (BCODE not empty).
Currency TDM::fnKanendZan(const QString& pSCODE)
{
    // A start in month 1 has no periods before it, so the answer is zero without a query.
    const auto select = periodsBeforeStart();
    if (!select)
        return {};
    // A failed query, already reported, also answers zero.
    return kanendSum(*this, QStringLiteral("TDM.fnKanendZan"), *select,
                     QStringLiteral("WHERE (NENDO=0) AND (SCODE=:SCODE) AND (BCODE<>'')"),
                     {{QStringLiteral("SCODE"), pSCODE}})
        .value_or(Currency());
}

// True when the branch and account together carry a past-year balance other than zero.
bool TDM::fnSisetuKmk_KanendZan(const QString& pSCODE, const QString& pKCODE)
{
    const auto select = periodsBeforeStart();
    if (!select)
        return false;
    const auto sum = kanendSum(*this, QStringLiteral("TDM.fnSisetuKmk_KanendZan"), *select,
                               QStringLiteral("WHERE (NENDO=0) AND (SCODE=:SCODE) AND (KCODE=:KCODE)"),
                               {{QStringLiteral("SCODE"), pSCODE}, {QStringLiteral("KCODE"), pKCODE}});
    // A failure, already reported, answers false, as a zero sum does.
    return sum && *sum != Currency();
}

// --- Departments of the operator's branch ---------------------------------------------------

bool TDM::fnBumonTest()
{
    // Only database errors are caught; any other error reaches the caller.
    try {
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT BUMEX FROM SISETUMST WHERE SCODE=:SCODE"));
        // Asks about the operator's own branch, taken from the system settings.
        IBQACC1.paramByName(QStringLiteral("SCODE")).setString(SystemDef.OPSCODE);
        IBQACC1.open();
        // True only when the branch row exists and BUMEX is 1; a missing branch answers false.
        const bool keeps = !IBQACC1.eof() && IBQACC1.field(0).asInteger() == 1;
        IBQACC1.close();
        return keeps;
    } catch (const fb::Error& e) {
        IBQACC1.close();
        pcFbErrorReport(e, QStringLiteral("TDM.fnBumonTest"),
                        QStringLiteral(u"支店別の部門有無のチェックに失敗しました。"), true);
        return false;
    }
}

// --- Catalogue tests -------------------------------------------------------------------------

bool TDM::fnExistence_Table(const QString& ATableName)
{
    // Counts the columns of the named table, so a table with no columns would count as absent.
    return catalogueTest(*this, QStringLiteral("TDM.fnExistence_Table"),
                         QStringLiteral(u"テーブルの存在情報の取得に失敗しました。"),
                         QStringLiteral("SELECT Count(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:Table_NAME"),
                         {{QStringLiteral("Table_NAME"), ATableName}});
}

// The names are compared exactly as given, since catalogue names are not trimmed here.
bool TDM::fnExistence_Field(const QString& ATableName, const QString& AFieldName)
{
    return catalogueTest(
        *this, QStringLiteral("TDM.fnExistence_Field"), QStringLiteral(u"テーブル項目の存在情報の取得に失敗しました。"),
        QStringLiteral("SELECT count(*) FROM RDB$RELATION_FIELDS WHERE (RDB$RELATION_NAME=:TABLE_NAME) "
                       "AND (RDB$FIELD_NAME=:FIELD_NAME )"),
        {{QStringLiteral("TABLE_NAME"), ATableName}, {QStringLiteral("FIELD_NAME"), AFieldName}});
}

bool TDM::fnExistence_VIEW(const QString& AVIEWName)
{
    return catalogueTest(*this, QStringLiteral("TDM.fnExistence_VIEW"),
                         QStringLiteral(u"ビューの存在情報の取得に失敗しました。"),
                         QStringLiteral("SELECT Count(*) FROM RDB$VIEW_RELATIONS WHERE( RDB$VIEW_NAME= :VIEW_NAME )"),
                         {{QStringLiteral("VIEW_NAME"), AVIEWName}});
}

bool TDM::fnExistence_Procedure(const QString& AProcName)
{
    return catalogueTest(
        *this, QStringLiteral("TDM.fnExistence_Procedure"),
        QStringLiteral(u"ストアドプロシジャーの存在情報の取得に失敗しました。"),
        QStringLiteral("SELECT Count(*) FROM RDB$PROCEDURES WHERE (RDB$PROCEDURE_NAME= :PROCEDURE_NAME) "),
        {{QStringLiteral("PROCEDURE_NAME"), AProcName}});
}

bool TDM::fnExistence_Trigger(const QString& ATriggerName)
{
    return catalogueTest(*this, QStringLiteral("TDM.fnExistence_Trigger"),
                         QStringLiteral(u"トリガーの存在情報の取得に失敗しました。"),
                         QStringLiteral("SELECT Count(*) FROM RDB$TRIGGERS WHERE (RDB$TRIGGER_NAME= :TRIGGER_NAME) "),
                         {{QStringLiteral("TRIGGER_NAME"), ATriggerName}});
}

// --- Journal counts --------------------------------------------------------------------------

int TDM::GetYukouSiwakeCount(const QString& ASCODE)
{
    // Question in its own data transaction; an error is reported only when this is the outermost
    // ask, then raised.
    return ask<int>(*this, QStringLiteral("TDM.GetYukouSiwakeCount"), TFailure::ReportOutermost, 0, [&] {
        TQuestion q;
        // A code of only spaces counts as none and sums all branches, while a code with text is
        // bound untrimmed.
        if (!rtl::trim(ASCODE).isEmpty()) {
            q.lines << QStringLiteral("SELECT SIWAKECOUNT AS SWKCNT FROM SISETUMST")
                    << QStringLiteral("WHERE (SCODE=:SCODE)");
            q.params.append({QStringLiteral("SCODE"), ASCODE});
        } else {
            // Without a branch, the stored counts of every branch are summed.
            q.lines << QStringLiteral("SELECT SUM(SIWAKECOUNT) AS SWKCNT FROM SISETUMST");
        }
        prepare(IBQACC1, q);
        return countOf(IBQACC1, QStringLiteral("SWKCNT"));
    });
}

// Counts current-year journal rows flagged by DELFLG 1 or 2 with TAISHAKU 1.
int TDM::GetUpDelSiwakeCount(const QString& ASCODE)
{
    return ask<int>(*this, QStringLiteral("TDM.GetUpDelSiwakeCount"), TFailure::ReportOutermost, 0, [&] {
        TQuestion q;
        q.lines << QStringLiteral("SELECT COUNT(REC) AS SWKCNT FROM SIWAKE")
                << QStringLiteral("WHERE (DELFLG IN (1,2) AND TAISHAKU=1)");
        // Checked trimmed here, because andCode alone would still add a condition for a code of
        // spaces.
        if (!rtl::trim(ASCODE).isEmpty())
            q.andCode(QStringLiteral("SCODE"), ASCODE);
        prepare(IBQACC1, q);
        return countOf(IBQACC1, QStringLiteral("SWKCNT"));
    });
}

// Both counts run inside one outer transaction, so they see the same data.
int TDM::GetSiwakeCount(const QString& ASCODE, int& AYukouSiwake, int& AUpDelSiwake)
{
    // Reset before the query, so no values from the caller's variables survive into the answer.
    AYukouSiwake = 0;
    AUpDelSiwake = 0;
    // The inner asks find this transaction active, so only this call reports a failure, tagged
    // GetSiwakeCount.
    return ask<int>(*this, QStringLiteral("TDM.GetSiwakeCount"), TFailure::ReportOutermost, 0, [&] {
        AYukouSiwake = GetYukouSiwakeCount(ASCODE);
        AUpDelSiwake = GetUpDelSiwakeCount(ASCODE);
        return rtl::checkedAdd(AYukouSiwake, AUpDelSiwake);
    });
}

// Same total, for callers that do not need the two parts.
int TDM::GetSiwakeCount(const QString& ASCODE)
{
    int yukou = 0, upDel = 0;
    return GetSiwakeCount(ASCODE, yukou, upDel);
}

// Year 0 counts valid and changed rows; years 1 and 2 count every row of that year's journal
// table.
int TDM::GetSiwakeCount(int ANendo, const QString& ASCODE)
{
    if (ANendo == 0)
        return GetSiwakeCount(ASCODE);
    // Any other year answers 0 without touching the database.
    if (ANendo != 1 && ANendo != 2)
        return 0;
    // Silent: a failure of a past-year count answers 0 with no report.
    return ask<int>(*this, QString(), TFailure::Silent, 0, [&] {
        TQuestion q;
        // journalTable cannot raise here, because the year is already 1 or 2.
        q.lines << QStringLiteral("SELECT COUNT(REC) AS SWKCNT FROM ") + journalTable(ANendo);
        if (!rtl::trim(ASCODE).isEmpty()) {
            q.lines << QStringLiteral("WHERE (SCODE=:SCODE)");
            q.params.append({QStringLiteral("SCODE"), ASCODE});
        }
        prepare(IBQACC1, q);
        return countOf(IBQACC1, QStringLiteral("SWKCNT"));
    });
}

// --- Entry tests -----------------------------------------------------------------------------

bool TDM::GetSiwakeEntry(int ANendo, const QString& ASCODE, const QString& AKCODE, const QString& AHCODE,
                         const QString& ABCODE)
{
    // Looked up outside ask, so a year outside 0 to 2 raises its range error before any
    // transaction starts.
    const QString table = journalTable(ANendo);
    // The answer is true when at least one row inside the month range matches every code given.
    return ask<bool>(*this, QStringLiteral("TDM.GetSiwakeEntry"), TFailure::ReportAlways, false, [&] {
        TQuestion q;
        // With only a branch "01" given, the SQL is the COUNT select, the month WHERE line and
        // "AND (SCODE=:SCODE)"; with no codes at all, every row in the month range counts.
        q.lines << QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM ") + table << kMonthLine;
        q.andCode(QStringLiteral("SCODE"), ASCODE);
        q.andCode(QStringLiteral("KCODE"), AKCODE);
        q.andCode(QStringLiteral("HCODE"), AHCODE);
        q.andCode(QStringLiteral("BCODE"), ABCODE);
        prepare(IBQACC1, q);
        return countOf(IBQACC1, QStringLiteral("RECCNT")) > 0;
    });
}

// Same test on the current year's journal.
bool TDM::GetTounendoSiwakeEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE,
                                 const QString& ABCODE)
{
    return GetSiwakeEntry(0, ASCODE, AKCODE, AHCODE, ABCODE);
}

// Asks whether the monthly balance table holds any amount for the given codes.
bool TDM::GetTounendoZanEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE,
                              const QString& ABCODE)
{
    return ask<bool>(*this, QStringLiteral("TDM.GetTounendoZanEntry"), TFailure::ReportAlways, false, [&] {
        TQuestion q;
        q.lines << kMonthSum << kMonthLine;
        q.andCode(QStringLiteral("SCODE"), ASCODE);
        q.andCode(QStringLiteral("KCODE"), AKCODE);
        q.andCode(QStringLiteral("HCODE"), AHCODE);
        q.andCode(QStringLiteral("BCODE"), ABCODE);
        prepare(IBQACC1, q);
        // An empty result and a zero total both answer false.
        return sumOf(IBQACC1, QStringLiteral("ITEMSUM")) != Currency();
    });
}

namespace {

// A corporation's past-year test over all accounts leaves out the carried-forward
// earnings, whose past balance every corporation has.
void excludeCarriedEarnings(TQuestion& q, TWhereAnd& w, const QString& AKCODE)
{
    // DATATYPE 1 selects the corporation case; when an account code is given, that code is the
    // whole account condition and nothing is excluded.
    if (AccInf.DATATYPE == 1 && AKCODE.isEmpty()) {
        w.add(QStringLiteral("KCODE<>:RIEKIJYOYOKIN"));
        // The excluded account is the carried-forward code from the data set's settings, bound
        // like the other codes.
        q.params.append({QStringLiteral("RIEKIJYOYOKIN"), AccInf.ZENKIKURIKOSI});
    }
}

} // namespace

// Past-year balance test over KAMOKU_SZ, with the carried-earnings exclusion.
bool TDM::GetKanendoZanEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE)
{
    return ask<bool>(*this, QStringLiteral("TDM.GetKanendoZanEntry"), TFailure::ReportAlways, false, [&] {
        TQuestion q;
        // Collects the conditions because the past-year select has no WHERE line to add AND lines
        // to.
        TWhereAnd w;
        q.lines << kPastSum;
        q.whereAndCode(w, QStringLiteral("SCODE"), ASCODE);
        q.whereAndCode(w, QStringLiteral("KCODE"), AKCODE);
        q.whereAndCode(w, QStringLiteral("HCODE"), AHCODE);
        q.whereAndCode(w, QStringLiteral("BCODE"), ABCODE);
        // Must run before w's lines are taken, or its condition would be left out while its
        // parameter was still bound.
        excludeCarriedEarnings(q, w, AKCODE);
        q.lines << w.lines();
        prepare(IBQACC1, q);
        // With no codes and a data type other than 1, every row of KAMOKU_SZ is summed.
        return sumOf(IBQACC1, QStringLiteral("ITEMSUM")) != Currency();
    });
}

// Opening-balance test over the same table; unlike the past-year test it excludes no account.
bool TDM::GetKaisiZanEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE)
{
    return ask<bool>(*this, QStringLiteral("TDM.GetKaisiZanEntry"), TFailure::ReportAlways, false, [&] {
        TQuestion q;
        TWhereAnd w;
        q.lines << kOpeningSum;
        q.whereAndCode(w, QStringLiteral("SCODE"), ASCODE);
        q.whereAndCode(w, QStringLiteral("KCODE"), AKCODE);
        q.whereAndCode(w, QStringLiteral("HCODE"), AHCODE);
        q.whereAndCode(w, QStringLiteral("BCODE"), ABCODE);
        q.lines << w.lines();
        prepare(IBQACC1, q);
        return sumOf(IBQACC1, QStringLiteral("ITEMSUM")) != Currency();
    });
}

bool TDM::GetGenkaSyokyakuEntry(const QString& ASCODE, const QString& AKCODE)
{
    // Silent: any failure answers false with no report.
    return ask<bool>(*this, QString(), TFailure::Silent, false, [&] {
        TQuestion q;
        q.lines << kAssetCount;
        // The codes are parameters, so that any text (a quote mark included) is only
        // ever compared.
        QString where;
        // With neither code given there is no WHERE line, and the answer is whether KS_SISAN has
        // any row at all.
        if (!ASCODE.isEmpty()) {
            where += QStringLiteral("(SCODE=:SCODE)");
            q.params.append({QStringLiteral("SCODE"), ASCODE});
        }
        if (!AKCODE.isEmpty()) {
            // The two conditions are joined only when both are present.
            if (!where.isEmpty())
                where += QStringLiteral("AND");
            where += QStringLiteral("(KCODE=:KCODE)");
            q.params.append({QStringLiteral("KCODE"), AKCODE});
        }
        if (!where.isEmpty())
            q.lines << QStringLiteral("WHERE ") + where;
        prepare(IBQACC1, q);
        // A positive count means at least one fixed asset matches.
        return countOf(IBQACC1, QStringLiteral("REC_CNT")) > 0;
    });
}

// --- Entry tests per medical business kind ------------------------------------------------------

bool TDM::GetJigyobetuTounendoSiwakeEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE,
                                          const QString& ABCODE)
{
    // Current-year journal test over the branches of one business kind; the branch code is
    // replaced by the kind.
    return ask<bool>(*this, QString(), TFailure::Silent, false, [&] {
        TQuestion q;
        q.lines << QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM SIWAKE") << kMonthLine;
        // The kind's condition follows the month line as one more AND line, before the code
        // conditions.
        if (isBusinessKind(AJigyo))
            q.lines << QStringLiteral("AND (") + businessKindCondition(AJigyo) + QLatin1Char(')');
        q.andCode(QStringLiteral("KCODE"), AKCODE);
        q.andCode(QStringLiteral("HCODE"), AHCODE);
        q.andCode(QStringLiteral("BCODE"), ABCODE);
        prepare(IBQACC1, q);
        return countOf(IBQACC1, QStringLiteral("RECCNT")) > 0;
    });
}

// Balance test by kind over the current year's monthly table, silent on failure.
bool TDM::GetJigyobetuTounendoZanEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE)
{
    return ask<bool>(*this, QString(), TFailure::Silent, false, [&] {
        TQuestion q;
        q.lines << kMonthSum << kMonthLine;
        if (isBusinessKind(AJigyo))
            q.lines << QStringLiteral("AND (") + businessKindCondition(AJigyo) + QLatin1Char(')');
        q.andCode(QStringLiteral("KCODE"), AKCODE);
        q.andCode(QStringLiteral("HCODE"), AHCODE);
        q.andCode(QStringLiteral("BCODE"), ABCODE);
        prepare(IBQACC1, q);
        return sumOf(IBQACC1, QStringLiteral("ITEMSUM")) != Currency();
    });
}

// Past-year test by kind, with the same carried-earnings exclusion as the per-branch test.
bool TDM::GetJigyobetuKanendoZanEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE)
{
    return ask<bool>(*this, QString(), TFailure::Silent, false, [&] {
        TQuestion q;
        TWhereAnd w;
        q.lines << kPastSum;
        // Added to w first, so the kind's condition comes before the code conditions.
        if (isBusinessKind(AJigyo))
            w.add(businessKindCondition(AJigyo));
        q.whereAndCode(w, QStringLiteral("KCODE"), AKCODE);
        q.whereAndCode(w, QStringLiteral("HCODE"), AHCODE);
        q.whereAndCode(w, QStringLiteral("BCODE"), ABCODE);
        excludeCarriedEarnings(q, w, AKCODE);
        q.lines << w.lines();
        prepare(IBQACC1, q);
        return sumOf(IBQACC1, QStringLiteral("ITEMSUM")) != Currency();
    });
}

// Opening-balance test by kind; no account is excluded.
bool TDM::GetJigyobetuKaisiZanEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE)
{
    return ask<bool>(*this, QString(), TFailure::Silent, false, [&] {
        TQuestion q;
        TWhereAnd w;
        q.lines << kOpeningSum;
        if (isBusinessKind(AJigyo))
            w.add(businessKindCondition(AJigyo));
        q.whereAndCode(w, QStringLiteral("KCODE"), AKCODE);
        q.whereAndCode(w, QStringLiteral("HCODE"), AHCODE);
        q.whereAndCode(w, QStringLiteral("BCODE"), ABCODE);
        q.lines << w.lines();
        prepare(IBQACC1, q);
        return sumOf(IBQACC1, QStringLiteral("ITEMSUM")) != Currency();
    });
}

// Fixed-asset test by kind; only an account code can narrow it further.
bool TDM::GetJigyobetuGenkaSyokyakuEntry(int AJigyo, const QString& AKCODE)
{
    return ask<bool>(*this, QString(), TFailure::Silent, false, [&] {
        TQuestion q;
        TWhereAnd w;
        q.lines << kAssetCount;
        if (isBusinessKind(AJigyo))
            w.add(businessKindCondition(AJigyo));
        // With no valid kind and no account code, w has no conditions and every asset row counts.
        q.whereAndCode(w, QStringLiteral("KCODE"), AKCODE);
        q.lines << w.lines();
        prepare(IBQACC1, q);
        return countOf(IBQACC1, QStringLiteral("REC_CNT")) > 0;
    });
}

// --- Owner's capital ------------------------------------------------------------------------

Currency TDM::GetMotoirekinKaisizan(int ANendo, const QString& ASCODE, const QString& ABCODE)
{
    // Only data type 2 records this capital; every other type answers zero without a query.
    if (AccInf.DATATYPE != 2)
        return {};
    // Silent: any failure answers zero.
    return ask<Currency>(*this, QString(), TFailure::Silent, Currency(), [&] {
        TQuestion q;
        q.lines << QStringLiteral("SELECT SUM(KISHU)AS ZANDAKA FROM KAKOZAN")
                << QStringLiteral("WHERE (NENDO=:NENDO) AND (KCODE=:KCODE)");
        // Branch and department are parameters, so that any text is only ever compared.
        QString more;
        // A code of only spaces counts as none; a code with text is bound untrimmed.
        if (!rtl::trim(ASCODE).isEmpty()) {
            more += QStringLiteral("AND (SCODE =:SCODE)");
            q.params.append({QStringLiteral("SCODE"), ASCODE});
        }
        if (!rtl::trim(ABCODE).isEmpty()) {
            more += QStringLiteral("AND (BCODE =:BCODE)");
            q.params.append({QStringLiteral("BCODE"), ABCODE});
        }
        q.lines << more;
        // The account is always the capital code from the data set's settings, never a parameter
        // of this method.
        q.params.append({QStringLiteral("KCODE"), AccInf.MOTOIREKIN});
        prepare(IBQACC1, q);
        // NENDO is not in q.params, which prepare binds only as strings, so it is set as an
        // integer after prepare.
        IBQACC1.paramByName(QStringLiteral("NENDO")).setInteger(ANendo);
        // No row answers zero; the year's opening values are summed over every branch and
        // department that was not given.
        return sumOf(IBQACC1, QStringLiteral("ZANDAKA"));
    });
}

#pragma once

// The one "guard + report" of the program: a database operation run under the transaction
// guard whose failure is shown to the operator instead of going further.

#include "common/FbErrorReport.h"
#include "platform/firebird/Transaction.h"

#include <QString>

#include <exception>
#include <type_traits>

// What the operator is told when an operation fails, and whether it is told at all.
struct TFailureReport {
    // The failing operation's name for the database-error log ("TUserList.InsertUser").
    QString Tag;
    // The message shown.
    QString Text;
    // False: the failure is not reported here but raised to the caller, who traps it.
    bool Trap = true;
    // False: an error that is no database error is shown without its own text as detail.
    bool Detail = true;
};

// Reports a failure: a database error to pcFbErrorReport with the tag and the text, any other
// error in the error dialog with the text (and, when asked, the error's own text as detail).
void pcReportFailure(const std::exception& E, const TFailureReport& AReport);
inline void pcReportFailure(const std::exception& E, const QString& ATag, const QString& AText)
{
    pcReportFailure(E, TFailureReport{ATag, AText});
}

// Runs AWork in ATransaction under fb::TransactionGuard (started only when not active). The
// work may take the guard (to commit its own part early, or to commitOrRetain()). When the
// work returns, what was started here is committed (left open under EndRule::HandOver) and
// the answer is true. A failure ends what was started here by ARule; it is then reported
// and the answer is false, or, when the report does not trap it, raised again.
template <class Work>
bool runInTransactionOrReport(fb::Transaction& ATransaction, fb::EndRule ARule, const TFailureReport& AReport,
                              Work&& AWork)
{
    try {
        fb::TransactionGuard guard(ATransaction, ARule);
        if constexpr (std::is_invocable_v<Work&, fb::TransactionGuard&>)
            AWork(guard);
        else
            AWork();
        if (ARule == fb::EndRule::HandOver)
            guard.handOver();
        else
            guard.commit();
        return true;
    } catch (const std::exception& e) {
        if (!AReport.Trap)
            throw;
        pcReportFailure(e, AReport);
        return false;
    }
}

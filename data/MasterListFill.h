#pragma once

// The shared fill of the master lists: the transaction, the report and the rows.

#include "common/TransactionOrReport.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QHash>
#include <QString>

#include <exception>
#include <vector>

namespace masterlist {

// The fill of the account, sub-account and department lists: the statement's transaction
// is started when it is not active; a failure is reported (tag and text) only when the
// fill started it, which is then committed; the error is raised again in every case.
template <class F>
void runFill(fb::Transaction* ATransaction, const QString& ATag, const QString& AText, F&& ABody)
{
    // A transaction that was not active, even one that could not be started, is the fill's.
    const bool started = !ATransaction->inTransaction();
    try {
        fb::runInTransaction(*ATransaction, fb::EndRule::Commit, ABody);
    } catch (const std::exception& e) {
        if (started)
            pcReportFailure(e, ATag, AText);
        throw;
    }
}

// A short operation of a list in the statement's transaction, started when not active
// and committed when started here, failure or not; the body's answer, or AOnError after
// a failure (nothing is reported).
template <class T, class F>
T runQuiet(fb::Transaction* ATransaction, T AOnError, F&& ABody)
{
    try {
        fb::TransactionGuard guard(*ATransaction, fb::EndRule::Commit);
        return ABody();
    } catch (const std::exception&) {
        return AOnError;
    }
}

// Runs AWork, which changes tables through AStatement, all or nothing also inside a
// caller's transaction (ACallers): there a savepoint ASavepoint is set first and gone back
// to when the work fails, so the caller's transaction holds none of the work's changes. A
// transaction that the operation started itself is rolled back by its guard instead. The
// work's error is raised again.
template <class F>
void runAllOrNothing(fb::Sql& AStatement, bool ACallers, const QString& ASavepoint, F&& AWork)
{
    if (!ACallers) {
        AWork();
        return;
    }
    auto run = [&](const QString& ASql) {
        AStatement.close();
        AStatement.setSql(ASql);
        AStatement.execute();
        AStatement.close();
    };
    run(QStringLiteral("SAVEPOINT ") + ASavepoint);
    try {
        AWork();
    } catch (const std::exception&) {
        try {
            run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + ASavepoint);
        } catch (const std::exception&) {
            // The caller's transaction is beyond use; the caller ends it.
        }
        throw;
    }
    run(QStringLiteral("RELEASE SAVEPOINT ") + ASavepoint + QStringLiteral(" ONLY"));
}

// The extra-field texts (XSTR) of an open master result, by the code in ACodeColumn; the
// first row of a code counts. The lists look their rows up in it, so a row whose code the
// master lacks (a department group's code, say) gets no text and leaves the rows after it
// alone. The result is read to its end.
inline QHash<QString, QString> exFieldsByCode(fb::Sql& AResult, const QString& ACodeColumn)
{
    QHash<QString, QString> texts;
    for (; !AResult.eof(); AResult.next()) {
        const QString code = AResult.fieldByName(ACodeColumn).asString();
        if (!texts.contains(code))
            texts.insert(code, AResult.fieldByName(QStringLiteral("XSTR")).asString());
    }
    return texts;
}

// Each row with a code takes the text of its code; rows without a code (a top row) and
// codes the master lacks keep none.
template <class Rec, class CodeOf>
void applyExFields(std::vector<Rec>& ARows, const QHash<QString, QString>& ATexts, CodeOf&& ACodeOf)
{
    for (Rec& r : ARows) {
        const QString code = ACodeOf(r);
        if (!code.isEmpty())
            r.ExField = ATexts.value(code);
    }
}

} // namespace masterlist

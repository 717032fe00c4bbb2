// The tax-code master of the open data set: its read and the class kind of a code.
#include "common/TaxMaster.h"

#include "common/FbErrorReport.h"
#include "common/QueryFactory.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <stdexcept>

// Codes 100..499 and 600..699 give 1, and 500..599 and 700..799 give 2. Anything else, such as 0
// or 800, gives 0.
int fnTaxClassKbn(int ATaxCode)
{
    if ((ATaxCode >= 100 && ATaxCode <= 499) || (ATaxCode >= 600 && ATaxCode <= 699))
        return 1;
    if ((ATaxCode >= 500 && ATaxCode <= 599) || (ATaxCode >= 700 && ATaxCode <= 799))
        return 2;
    return 0;
}

// A non-empty list is taken as already read, so no query is run.
void fnReadTaxMst(fb::Query& AQuery, TTaxKbnList& ATaxKbnList)
{
    if (!ATaxKbnList.empty())
        return;
    fb::Transaction* tr = AQuery.transaction();
    if (!tr)
        throw std::logic_error("fnReadTaxMst: the query has no transaction");
    fb::TransactionGuard guard(*tr);
    try {
        AQuery.close();
        AQuery.setSql(QStringLiteral("SELECT COUNT(TAX_CODE) AS RECCNT FROM TAXMST"));
        AQuery.open();
        const int count = AQuery.fieldByName(QStringLiteral("RECCNT")).asInteger();
        AQuery.close();
        // The count sizes the list in one step; the second query then fills the rows in code
        // order.
        ATaxKbnList.setLength(count);

        AQuery.setSql(QStringLiteral("SELECT TAX_CODE,TAX_REC,TAX_GNAM,TAX_NAME,TAX_HOUSIKI,TAX_UH,TAX_DAC,TAX_NAME2\n"
                                     "FROM TAXMST\n"
                                     "ORDER BY TAX_CODE"));
        AQuery.open();
        int i = 0;
        // i counts the rows actually read, and the list is cut to that number after the loop.
        for (; !AQuery.eof(); AQuery.next(), ++i) {
            // Rows added by someone else since the count are kept rather than overrun.
            if (i >= ATaxKbnList.length())
                ATaxKbnList.append(TTaxKbnRec{});
            TTaxKbnRec& rec = ATaxKbnList[i];
            rec.TCODE = AQuery.fieldByName(QStringLiteral("TAX_CODE")).asInteger();
            rec.TNAME = AQuery.fieldByName(QStringLiteral("TAX_NAME")).asString();
            rec.GNAME = AQuery.fieldByName(QStringLiteral("TAX_GNAM")).asString();
            rec.SinkokuKbn = AQuery.fieldByName(QStringLiteral("TAX_HOUSIKI")).asInteger();
            rec.KariukeKaribaraiKbn = AQuery.fieldByName(QStringLiteral("TAX_UH")).asInteger();
            rec.TaishakuKbn = AQuery.fieldByName(QStringLiteral("TAX_DAC")).asInteger();
            // ClassKbn is derived from the code rather than read from a column.
            rec.ClassKbn = fnTaxClassKbn(rec.TCODE);
        }
        AQuery.close();
        // Rows deleted since the count leave no empty rows behind.
        ATaxKbnList.setLength(i);
        guard.commit();
    } catch (...) {
        ATaxKbnList.clear();
        // The close and commit here are best effort: their own errors are swallowed so that the
        // original error is the one raised again.
        try {
            AQuery.close();
            guard.commit();
        } catch (...) {
            // the guard rolls back what it started; the first error is the one to report
        }
        throw;
    }
}

// A filled list returns true without touching the database, and each failure path returns false
// after reporting.
bool fnGetTaxMst(TTaxKbnList& ATaxKbnList)
{
    if (!ATaxKbnList.empty())
        return true;
    const QString message = QStringLiteral("消費税区分マスタの取得に失敗しました。");
    try {
        const std::unique_ptr<fb::Query> query = fnNewQuery(QStringLiteral("ACCDAT"), false);
        // A null query is raised as a platform::Error rather than dereferenced.
        if (!query)
            throw platform::Error(QStringLiteral(u"データのデータベースを読む接続がありません。"));
        fnReadTaxMst(*query, ATaxKbnList);
        return true;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDM.fnGetTaxMst"), message, true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(message, platform::detailText(e));
    }
    return false;
}

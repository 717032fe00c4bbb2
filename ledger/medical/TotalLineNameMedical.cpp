// The sign-dependent wording of the medical statement's total lines.
#include "ledger/medical/TotalLineNameMedical.h"

#include "common/DatabaseSeams.h"
#include "common/FbErrorReport.h"
#include "common/MessageLines.h"
#include "common/QueryFactory.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <memory>
#include <optional>

namespace {

// Context shown with a database error dialog or message line from this look-up.
const QString kNameContext = QStringLiteral(u"合計名称読込");

} // namespace

const QStringList& SignedTotalCodesMedical()
{
    // Built once on first use; membership is tested with contains.
    static const QStringList codes{QStringLiteral("3480"), QStringLiteral("6950"), QStringLiteral("7300"),
                                   QStringLiteral("8300"), QStringLiteral("9280"), QStringLiteral("9380"),
                                   QStringLiteral("9600")};
    return codes;
}

QString fnTotalLineNameMedical(const QString& ACode, const QString& AName, Currency AAmount, int AJigyoKbn)
{
    QString result = AName;
    if (!SignedTotalCodesMedical().contains(ACode))
        return result;

    std::unique_ptr<fb::Query> q = fnNewQuery(QStringLiteral("ACCDAT"), false);
    IDatabaseSeams* dm = databaseSeams();
    if (!q || !dm)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));

    // Only fb::Error is caught; any other exception leaves through the guard unreported.
    std::optional<fb::Error> failure;
    {
        // A failure to start passes to the caller; one started here is rolled back on a
        // failure before the error is shown.
        fb::TransactionGuard guard(dm->datTransaction(), fb::EndRule::RollBack);
        try {
            // The selector takes every row of the code when it is 0, else the rows whose
            // divisions hold all of its bits.
            q->setSql(QStringLiteral("SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (BIN_AND( "
                                     "DH_JIGYOU,:JIGYOU)=:JIGYOU ) AND (KGROUP=:KGROUP)"));
            q->paramByName(QStringLiteral("JIGYOU")).setInteger(AJigyoKbn);
            q->paramByName(QStringLiteral("KGROUP")).setString(ACode);
            q->open();
            // With no matching row the name stays AName.
            if (!q->eof()) {
                if (q->fieldByName(QStringLiteral("MODIFY")).asInteger() == 1) {
                    // Zero counts as positive: an amount of 0 takes PLUSNAME, -1 takes MINUSNAME.
                    // With MODIFY other than 1, PLUSNAME is used whatever the sign.
                    result = AAmount >= Currency() ? q->fieldByName(QStringLiteral("PLUSNAME")).asString()
                                                   : q->fieldByName(QStringLiteral("MINUSNAME")).asString();
                    if (AJigyoKbn == 0 || AJigyoKbn == 255)
                        result.replace(QStringLiteral(u"医業"), QStringLiteral(u"事業"));
                } else {
                    result = q->fieldByName(QStringLiteral("PLUSNAME")).asString();
                }
            }
            q->close();
            guard.commit();
        } catch (const fb::Error& e) {
            failure = e;
        }
    }
    if (failure) {
        // A nonzero GDS code goes to the database error dialog; otherwise the detail text is shown
        // as an error message line. The name returned is the one held when the error occurred.
        if (failure->gdsCode() != 0)
            pcFbErrorDialog(*failure, kNameContext, false);
        else
            pcShowMessageLines(kNameContext + QLatin1Char(',') + platform::detailText(*failure),
                               platform::MessageKind::Error);
    }
    return result;
}

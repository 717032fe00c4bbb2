// The trial-balance reading of the medical variant.
#include "ledger/medical/ReadSisanhyoMedical.h"

#include "common/DatabaseSeams.h"
#include "common/FbErrorReport.h"
#include "common/MessageLines.h"
#include "common/QSort.h"
#include "common/QueryFactory.h"
#include "common/TextColumns.h"
#include "ledger/medical/GokeiRowsMedical.h"
#include "ledger/medical/KamokuRowsMedical.h"
#include "ledger/medical/KikanLinesMedical.h"
#include "ledger/medical/LookupsMedical.h"
#include "ledger/shared/AccountRowFigures.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/DirectDriver.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/StatementParams.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <memory>

namespace {

const QString kReadContext = QStringLiteral(u"試算表読込");

// A code counts as blank when nothing is left after fnTrimWide.
bool isBlank(const QString& code) { return fnTrimWide(code).isEmpty(); }

struct Arguments {
    QString SCODE, BCODE;
    int ZeiKbn, BalanceType, LayoutKbn, YousikiKbn, BumonHaifu, JigyoKbn;
};

// Binds every parameter the statement names: codes as texts, switches as integers.
void bindParameters(fb::Query& q, const QString& sql, const Arguments& a, const QString& department)
{
    if (fnStatementNamesParam(sql, "TAX"))
        q.paramByName(QStringLiteral("TAX")).setInteger(a.ZeiKbn);
    if (fnStatementNamesParam(sql, "JIGYOU"))
        q.paramByName(QStringLiteral("JIGYOU")).setInteger(a.JigyoKbn);
    if (fnStatementNamesParam(sql, "HAIBUN"))
        q.paramByName(QStringLiteral("HAIBUN")).setInteger(a.BumonHaifu);
    if (fnStatementNamesParam(sql, "SCODE"))
        q.paramByName(QStringLiteral("SCODE")).setString(a.SCODE);
    if (fnStatementNamesParam(sql, "BCODE"))
        q.paramByName(QStringLiteral("BCODE")).setString(department);
    // GCODE is bound from SCODE. For balance type 5 the facility argument carries the group code,
    // as divisionKeys also uses it.
    if (fnStatementNamesParam(sql, "GCODE"))
        q.paramByName(QStringLiteral("GCODE")).setString(a.SCODE);
}

void divisionKeys(TReadingMedical& R, const QString* group)
{
    // Each pair is a row and its business division. The row keeps its key only when a facility of
    // that division exists.
    static constexpr std::pair<int, int> lines[] = {{26, 8}, {28, 4}, {30, 2}, {31, 1}};
    for (const auto& [row, division] : lines) {
        checkMedicalRowAndKey(R.Rows, R.SortKeys, row, kReadContext);
        TQSORT& key = R.SortKeys[row];
        key.Key = group ? fnJigyoRowKeyInGroup(R, division, *group, key.Key) : fnJigyoRowKey(R, division, key.Key);
    }
    // Row 32 is keyed last because it counts which of the four division lines are still shown.
    checkMedicalRowAndKey(R.Rows, R.SortKeys, 32, kReadContext);
    R.SortKeys[32].Key = fnJigyoTotalRowKey(R.SortKeys);
}

int readBody(rtl::DynArray<TBALANCE>& ARows, rtl::DynArray<TQSORT>& AKeys, Arguments& a, fb::Query& q)
{
    TReadingMedical R{ARows, AKeys, q, a.LayoutKbn, a.JigyoKbn};
    const bool blank = isBlank(a.BCODE);

    // 4. The total lines, by one of three paths.
    if (a.LayoutKbn == 3 || (a.LayoutKbn == 0 && (a.BalanceType == 0 || a.BalanceType == 5 || a.BalanceType == 6))) {
        const bool hide = a.LayoutKbn == 0 && ((a.BalanceType == 0 && !blank) || a.BalanceType == 6);
        pcSetGokeiRowsMedical(ARows, AKeys, 0, 2, hide);
        divisionKeys(R, a.BalanceType == 5 ? &a.SCODE : nullptr);
    } else if (a.LayoutKbn == 4) {
        pcSetGokeiRowsMedical(ARows, AKeys, 0, 2, false);
        divisionKeys(R, nullptr);
    } else {
        // Division 0 is replaced by the facility's own division. R.JigyoKbn is updated so the
        // account rows take that division's group codes.
        if (a.JigyoKbn == 0)
            a.JigyoKbn = fnGetSisetuJigyou(a.SCODE);
        R.JigyoKbn = a.JigyoKbn;
        pcSetGokeiRowsMedical(ARows, AKeys, a.JigyoKbn, a.YousikiKbn, a.BalanceType == 3 || a.BalanceType == 4);
    }

    // 5. The statement.
    int last = 0;
    // Balance type 6 reads through the direct driver with a settings record built here. The
    // facility and the division are left at empty and 0.
    if (a.BalanceType == 6 && a.LayoutKbn >= 0 && a.LayoutKbn <= 4) {
        TCalcSisanhyoSettingRec s;
        s.SCODE.clear();
        s.SGROUP = 0;
        s.BCODE = a.BCODE;
        s.BGROUP = 0;
        s.BalanceType = a.BalanceType;
        s.ZeiKbn = a.ZeiKbn;
        s.BumonHaifu = a.BumonHaifu;
        s.LayoutKbn = a.LayoutKbn;
        s.YousikiKbn = a.YousikiKbn;
        s.ZenkiZeiAtukai = -1;
        s.JigyoKbn = 0;
        last = pcReadSisanhyoDirect(ARows, AKeys, s);
    } else {
        const QString sql = fnSisanhyoMedicalStatement(a.LayoutKbn, a.BalanceType, blank);
        // An unknown layout and type combination gives an empty statement. No account rows are
        // read and last stays 0.
        if (!sql.isEmpty()) {
            QStringList departments;
            // Balance type 4 treats BCODE as a department group and reads each of the facility's
            // departments in that group. The statement is set again and rebound for each one, and
            // its rows add up on the same account rows.
            if (a.BalanceType == 4)
                pcGetGroupBumonList(departments, a.SCODE, a.BCODE);
            else
                departments << a.BCODE;
            R.KeepOwnParts = a.BalanceType == 4 && a.LayoutKbn == 0;
            for (const QString& department : departments) {
                q.close();
                q.setSql(sql);
                bindParameters(q, sql, a, department);
                last = fnSetKamokuRowsMedical(R);
            }
            // Each row with own parts passes them to the breakdown grouping; a row without them
            // passes nullptr.
            if (R.KeepOwnParts)
                for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= last; ++i) {
                    const auto own = R.OwnParts.find(i);
                    pcGroupBreakdownInCodeOrder(ARows[i], own == R.OwnParts.end() ? nullptr : &own->second);
                }
        }
    }

    // 6. The statement lines of every period.
    if (a.LayoutKbn == 4)
        for (int p = 0; p <= 16; ++p)
            pcCalcKikanLinesMedical(ARows, p, a.JigyoKbn);

    // 7. Row 17 is shown by the external layouts only.
    if (a.LayoutKbn != 1 && a.LayoutKbn != 2) {
        checkMedicalRowAndKey(ARows, AKeys, 17, kReadContext);
        AKeys[17].Key = HIGH_KEY;
    }
    return last;
}

} // namespace

// Chooses the procedure by layout and balance type. A blank department selects the
// whole-corporation form with an empty code literal. Any pair without a case returns an empty
// text.
QString fnSisanhyoMedicalStatement(int ALayoutKbn, int ABalanceType, bool ABlank)
{
    switch (ALayoutKbn) {
    case 0:
        switch (ABalanceType) {
        case 0:
            return ABlank ? QStringLiteral("SELECT * From SP_SISANHYO( '' ,:TAX,0 ) ")
                          : QStringLiteral("SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, 0 ) ");
        case 1:
            return ABlank ? QStringLiteral("SELECT * From SP_SISANHYO( '' ,:TAX ,:JIGYOU ) ")
                          : QStringLiteral("SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU ) ");
        case 2: return QStringLiteral("SELECT * From SP_SISANHYO_SISETU( :SCODE, :TAX ) ");
        case 3:
        case 4: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON( :SCODE, :BCODE ,:TAX, :HAIBUN ) ");
        case 5: return QStringLiteral("SELECT * FROM SP_SISANHYO_GROUP( :GCODE ,:TAX) ");
        default: return {};
        }
    case 1:
        switch (ABalanceType) {
        case 1:
            return ABlank ? QStringLiteral("SELECT * From SP_SISANHYO_A4( '' , :TAX, :JIGYOU ) ")
                          : QStringLiteral("SELECT * FROM SP_SISANHYO_JIGYOBETUBUMON_A4( :TAX, :BCODE, :JIGYOU ) ");
        case 2: return QStringLiteral("SELECT * From SP_SISANHYO_A4( :SCODE, :TAX ,0 ) ");
        case 3: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON_A4( :SCODE, :BCODE ,:TAX, :HAIBUN ) ");
        case 4: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON_A4(:SCODE, :BCODE ,:TAX, :HAIBUN ) ");
        default: return {};
        }
    case 2:
        switch (ABalanceType) {
        case 1:
            return ABlank ? QStringLiteral("SELECT * From SP_SISANHYO_A3( '' ,:TAX,:JIGYOU  ) ")
                          : QStringLiteral("SELECT * FROM SP_SISANHYO_JIGYOBETUBUMON_A3( :TAX, :BCODE, :JIGYOU )");
        case 2: return QStringLiteral("SELECT * From SP_SISANHYO_A3( :SCODE, :TAX, 0 ) ");
        case 3:
        case 4: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON_A3( :SCODE, :BCODE ,:TAX, :HAIBUN) ");
        default: return {};
        }
    case 3:
        switch (ABalanceType) {
        case 0:
            return ABlank ? QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX , 0, 0)")
                          : QStringLiteral("SELECT * FROM SP_SISANHYO_BUMONGOKEI_KS( :TAX ,:BCODE )");
        case 1: return QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX ,:JIGYOU, 0) ");
        case 2: return QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( :SCODE, '', :TAX ,0, 0) ");
        case 5: return QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :GCODE ,:TAX ,0, 0) ");
        default: return {};
        }
    case 4:
        switch (ABalanceType) {
        case 0: return QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','',:TAX ,0 ,0 )");
        case 1: return QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :SCODE,:TAX ,:JIGYOU , 1 ) ");
        case 2: return QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( :SCODE,'' ,:TAX ,0, 1 ) ");
        case 5: return QStringLiteral("SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :SCODE ,:TAX ,0, 1) ");
        default: return {};
        }
    default: return {};
    }
}

void pcReadSisanhyoMedical(rtl::DynArray<TBALANCE>& ARows, rtl::DynArray<TQSORT>& AKeys, const QString& SCODE,
                           const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn,
                           int BumonHaifu, int JigyoKbn)
{
    // Only tax kinds 0 and 1 are accepted.
    if (ZeiKbn != 0 && ZeiKbn != 1)
        throw ELedgerError(QStringLiteral(u"試算表の読込中"), ledgerTaxKindText(ZeiKbn));
    Arguments a{SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, YousikiKbn, BumonHaifu, JigyoKbn};

    std::unique_ptr<fb::Query> q = fnNewQuery(QStringLiteral("ACCDAT"), true);
    IDatabaseSeams* dm = databaseSeams();
    // These errors are raised before the try block, so they pass to the caller without the message
    // shown below.
    if (!q || !dm)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    // The rows and keys are reset before reading, because the account rows add to what they hold.
    pcInitBalanceRecs(ARows, AKeys);

    try {
        // The snapshot transaction is started fresh. It is rolled back unless commit is reached
        // after reading and sorting.
        fb::TransactionGuard guard(dm->datSnapshotTransaction(), fb::EndRule::RollBack, fb::Begin::Fresh);
        const int last = readBody(ARows, AKeys, a, *q);
        q->close();
        // 8. Entry 0 stays in place.
        pcQSort(AKeys, 1, last);
        guard.commit();
    } catch (const fb::Error& e) {
        // The guard has rolled the snapshot back.
        if (e.gdsCode() != 0)
            pcFbErrorDialog(e, kReadContext, false);
        else
            pcShowMessageLines(kReadContext + QLatin1Char(',') + platform::detailText(e), platform::MessageKind::Error);
        ELedgerError shown(
            QStringLiteral(u"試算表の読込中（レイアウト%1、残高の種類%2）").arg(LayoutKbn).arg(BalanceType),
            platform::detailText(e), true);
        throw shown;
    }
}

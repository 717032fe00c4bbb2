// What the logged-on operator may do: his menus by job level, his branches and default
// branch in the open data set, and whether this program version handles a data kind.
#include "data/DataError.h"
#include "data/DataModule.h"

#include "common/AccInf.h"
#include "common/FbErrorReport.h"
#include "common/NumberHelpers.h"
#include "common/RtlNumbers.h"
#include "common/SystemDef.h"
#include "common/TransactionOrReport.h"
#include "data/SitenList.h"

#include <stdexcept>

namespace {

// Colour given to a branch whose COLOR entry is missing, not a number, zero or negative.
constexpr int kDefaultSitenColor = 0xFFAF80;

const QString kDefSisetuFailed = QStringLiteral(u"通常使用するデータ（本・支店）の取得に失敗しました。");

} // namespace

// True when any one of three settings lifts the operator's data restriction: DataSeigenNasi equal
// to 1, the OPAccount flag, or job level 9. The branch functions below then skip the per-operator
// OPDEFSISETU lookup.
bool TDM::IsDataAccessSeigenNasi()
{
    return SystemDef.DataSeigenNasi == 1 || SystemDef.OPAccount || SystemDef.OPLevel == 9;
}

bool TDM::IsUseMenu(const QString& AMenuID, const QString& AOption)
{
    // Whether the caller already runs a transaction on IBTransactionDEF decides below whether a
    // failed query is reported or silently answered with false.
    const bool callerActive = IBTransactionDEF.inTransaction();
    bool result = false;
    try {
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::Commit);
        try {
            // The medical variant's levels are numbered from 1000.
            std::uint16_t level = 0;
            // The level number is built from the data kind and the operator's level; OPLevel goes
            // through rtl::checkedNarrow to fit the 16-bit parameter, and anything thrown here
            // ends in the catch below.
            pcMakeLevelNo(level, static_cast<std::uint16_t>(AccInf.ZaimuDataType),
                          rtl::checkedNarrow<std::uint16_t>(SystemDef.OPLevel, "OPLevel"), 1000);
            IBSQLDEF.close();
            IBSQLDEF.setSql(QStringLiteral("SELECT COUNT(PROC_ID) AS REC_CNT FROM JOBCONTROL2\n"
                                           "WHERE LEVELNO=:LEVELNO"));
            IBSQLDEF.paramByName(QStringLiteral("LEVELNO")).setInteger(level);
            IBSQLDEF.execQuery();
            const qint64 rows = IBSQLDEF.fieldByName(QStringLiteral("REC_CNT")).asInt64();
            IBSQLDEF.close();
            if (rows == 0) {
                result = true; // a level without rows is not restricted
            } else {
                // A level that has JOBCONTROL2 rows allows only the PROC_IDs listed for it.
                QString sql = QStringLiteral("SELECT PROC_ID,PROC_OPTION FROM JOBCONTROL2\n"
                                             "WHERE (LEVELNO=:LEVELNO) AND (PROC_ID=:PROC_ID)");
                // An option that is blank after trimming adds no condition. Otherwise the option
                // must occur anywhere in PROC_OPTION; for example, option A=1 becomes the pattern
                // %A=1%.
                const bool withOption = !AOption.trimmed().isEmpty();
                if (withOption)
                    sql += QStringLiteral("\nAND (PROC_OPTION LIKE :PROC_OPTION)");
                IBSQLDEF.setSql(sql);
                IBSQLDEF.paramByName(QStringLiteral("LEVELNO")).setInteger(level);
                IBSQLDEF.paramByName(QStringLiteral("PROC_ID")).setString(AMenuID);
                if (withOption)
                    IBSQLDEF.paramByName(QStringLiteral("PROC_OPTION"))
                        .setString(QLatin1Char('%') + AOption + QLatin1Char('%'));
                IBSQLDEF.execQuery();
                // Any matching row is enough for a yes.
                result = !IBSQLDEF.eof();
                IBSQLDEF.close();
            }
            guard.commit();
        } catch (const std::exception& e) {
            IBSQLDEF.close();
            result = false;
            // Inside the caller's transaction the failure is only a "no".
            if (!callerActive)
                pcReportFailure(e, QStringLiteral("TDM.SetJobControl"),
                                QStringLiteral(u"メニュー制御情報の取得に失敗しました。"));
        }
    } catch (const std::exception& e) {
        // The transaction could not be started.
        pcReportFailure(e, QStringLiteral("TDM.SetJobControl"),
                        QStringLiteral(u"メニュー制御情報の取得に失敗しました。"));
        result = false;
    }
    return result;
}

bool TDM::fnJobRestrict()
{
    // Counts this level's JOBCONTROL rows for menus 201 and 211 inside IBTransactionDEF.
    fb::TransactionGuard guard(IBTransactionDEF);
    QueryDef.close();
    QueryDef.setSql(
        QStringLiteral("SELECT count(*) FROM JOBCONTROL WHERE LEVELNO=:LEVELNO AND ( MENUNO=201 OR MENUNO=211 )"));
    QueryDef.paramByName(QStringLiteral("LEVELNO")).setInteger(SystemDef.OPLevel);
    QueryDef.open();
    const qint64 rows = QueryDef.field(0).asInt64();
    QueryDef.close();
    // Committed also when the caller had started the transaction.
    fb::commitActive(IBTransactionDEF);
    guard.commit();
    // Two or more such rows give false; a count of 0 or 1 gives true.
    return rows < 2;
}

bool TDM::fnGetExistsOpeDefSisetu()
{
    // An unrestricted operator counts as having a default branch, without a query.
    if (IsDataAccessSeigenNasi())
        return true;
    fb::TransactionGuard guard(IBTransactionDAT);
    IBQACC1.close();
    // The join keeps only default-branch rows whose operator also has an OPLICENSE row.
    IBQACC1.setSql(QStringLiteral("SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD\n"
                                  "INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE)\n"
                                  "WHERE OD.OPCODE=:OPCODE"));
    IBQACC1.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
    IBQACC1.open();
    const bool found = !IBQACC1.eof();
    IBQACC1.close();
    guard.commit();
    return found;
}

QString TDM::GetOpeDefSisetu()
{
    QString result;
    const bool medical = AccInf.ZaimuDataType == brztDunholt;
    // Each row read overwrites the operator's default and current branch code, business kind and
    // branch colour, so the last row wins and also supplies the returned name. An empty SCODE is
    // stored as a single space. Returns whether the query had any row.
    auto takeRows = [&] {
        IBQACC1.open();
        while (!IBQACC1.eof()) {
            const QString scode = IBQACC1.fieldByName(QStringLiteral("SCODE")).asString();
            SystemDef.DEFOPSCODE = scode.isEmpty() ? QStringLiteral(" ") : scode;
            SystemDef.OPSCODE = SystemDef.DEFOPSCODE;
            SystemDef.ACCCLAS = IBQACC1.fieldByName(QStringLiteral("JIGYOKBN")).asInteger();
            SystemDef.OPSitenColor =
                GetSitenExInfoValue(IBQACC1.fieldByName(QStringLiteral("XSTR")).asString(), QStringLiteral("COLOR"))
                    .toInt();
            result = IBQACC1.fieldByName(QStringLiteral("SNAME")).asString();
            IBQACC1.next();
        }
        const bool any = IBQACC1.recordCount() > 0;
        IBQACC1.close();
        return any;
    };
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        try {
            IBQACC1.close();
            if (IsDataAccessSeigenNasi()) {
                // With branch management, the unrestricted operator gets the lowest non-empty
                // branch code.
                if (!medical && AccInf.SITEN_KANRI != 0) {
                    IBQACC1.setSql(QStringLiteral("SELECT SCODE,SNAME,1 AS JIGYOKBN,XSTR FROM SISETUMST\n"
                                                  "WHERE SCODE=(SELECT MIN(SCODE) FROM SISETUMST WHERE SCODE<>'')"));
                } else if (!medical) {
                    // Without branch management, the company name from ACCDEF1 serves as the name,
                    // with an empty code.
                    IBQACC1.setSql(
                        QStringLiteral("SELECT '' AS SCODE,SHOUGOU AS SNAME,1 AS JIGYOKBN,0 AS XSTR FROM ACCDEF1"));
                } else {
                    // A medical data set must have branch management; without it EDataError is
                    // thrown with a message about possible damage.
                    if (AccInf.SITEN_KANRI == 0)
                        throw EDataError(
                            QStringLiteral(u"このデータは医療法人データですが、施設管理がおこなわれていません。\r"
                                           u"データが損傷している可能性があります。"));
                    // For a medical data set, the lowest code other than the empty code and '00'
                    // is taken.
                    IBQACC1.setSql(QStringLiteral(
                        "SELECT SCODE,SNAME,MB_JIGYOU AS JIGYOKBN,XSTR FROM SISETUMST\n"
                        "WHERE SCODE=(SELECT MIN(SCODE) FROM SISETUMST WHERE (SCODE<>'') AND (SCODE<>'00'))"));
                }
            } else {
                // A restricted operator gets the branch assigned in OPDEFSISETU, joined to
                // SISETUMST for its name. Only the medical form reads the business kind from
                // MB_JIGYOU; the other form uses 1.
                IBQACC1.setSql(
                    (medical ? QStringLiteral("SELECT O.SCODE,S.SNAME,S.MB_JIGYOU AS JIGYOKBN,S.XSTR FROM "
                                              "OPDEFSISETU O\n")
                             : QStringLiteral("SELECT O.SCODE,S.SNAME,1 AS JIGYOKBN,S.XSTR FROM OPDEFSISETU O\n")) +
                    QStringLiteral("INNER JOIN SISETUMST S ON (O.SCODE=S.SCODE)\n"
                                   "WHERE OPCODE=:OPCODE"));
                IBQACC1.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            }
            const bool any = takeRows();
            if (medical && !any) {
                // A medical data set falls back on its head office.
                IBQACC1.setSql(QStringLiteral("SELECT SCODE,SNAME,MB_JIGYOU AS JIGYOKBN,XSTR FROM SISETUMST\n"
                                              "WHERE SCODE='00'"));
                takeRows();
            }
            guard.commit();
        } catch (const std::exception& e) {
            IBQACC1.close();
            // After a failure, the SystemDef fields keep whatever was set before it, and the name
            // read so far, possibly empty, is returned.
            pcReportFailure(e, QStringLiteral("TDM.GetOpeDefSisetu"), kDefSisetuFailed);
        }
    } catch (const std::exception& e) {
        pcReportFailure(e, QStringLiteral("TDM.GetOpeDefSisetu"), kDefSisetuFailed);
    }
    return result;
}

bool TDM::IsAuthSitenZentai(int AOPCODE)
{
    // Without branch management, every operator covers the whole data set.
    if (AccInf.SITEN_KANRI == 0)
        return true;
    TSitenList list;
    list.setReadType(TBrSitenListSet{brslSiten});
    list.SetTransaction(&IBTransactionDAT);
    // The operator's branch count is compared with the count read for -1; equal counts give true.
    list.Execute(AOPCODE);
    const int own = list.ItemCount();
    list.Execute(-1);
    return own == list.ItemCount();
}

QVariant TDM::GetSitenExInfoValue(const QString& AKeyValueList, const QString& AKey)
{
    // The key is upper-cased before the lookup, so color and COLOR both take the colour path.
    const QString key = AKey.toUpper();
    const QString value = GetExField_Value(AKeyValueList, key);
    if (key != QStringLiteral("COLOR"))
        return value;
    const int color = rtl::strToIntDef(value, 0);
    // For example, an entry of 0, -5 or non-numeric text gives the default colour, while 255 gives
    // 255.
    return color <= 0 ? kDefaultSitenColor : color;
}

bool TDM::IsConnectDataType(int ADataType, int ACodeType, bool AMessageOut)
{
    const int major = SystemDef.AppVerMajor;
    bool ok;
    // Version 6 and up accept code types 1 to 4 for data kind 2 and only code type 1 for kinds 1
    // and 3. Versions 3 to 5 follow the same rule but allow code types 1 to 3 only, and versions
    // below 3 accept any pair. For example, kind 2 with code type 4 passes on version 6 and fails
    // on version 5.
    if (major >= 6) {
        if (ADataType == 1 || ADataType == 3)
            ok = ACodeType == 1;
        else if (ADataType == 2)
            ok = ACodeType >= 1 && ACodeType <= 4;
        else
            ok = false;
    } else if (major < 3) {
        ok = true;
    } else {
        if (ADataType == 1 || ADataType == 3)
            ok = ACodeType == 1;
        else if (ADataType == 2)
            ok = ACodeType >= 1 && ACodeType <= 3;
        else
            ok = false;
    }
    // The warning is shown only when AMessageOut asks for it; the result is the same either way.
    if (!ok && AMessageOut)
        pcShowErrorDetail(QStringLiteral(u"お使いのプログラムバージョンでは、このデータを処理することが出来ません。"),
                          QString(), TMsgDlgType::mtWarning);
    return ok;
}

QString TDM::fnGetSisetumei(const QString& pSCODE)
{
    QString result;
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        try {
            // The code is a parameter, never part of the statement's text.
            QString code = pSCODE;
            IBQACC2.close();
            // With SITEN_KANRI equal to 1, the empty code does not count as found.
            IBQACC2.setSql(QStringLiteral("SELECT COUNT(SNAME) AS RECCNT FROM SISETUMST\n"
                                          "WHERE (SCODE=:SCODE)") +
                           (AccInf.SITEN_KANRI == 1 ? QStringLiteral("\nAND (SCODE<>'')") : QString()));
            IBQACC2.paramByName(QStringLiteral("SCODE")).setString(code);
            IBQACC2.open();
            const qint64 count = IBQACC2.fieldByName(QStringLiteral("RECCNT")).asInt64();
            IBQACC2.close();
            // An unknown code is replaced by the operator's default branch. GetOpeDefSisetu also
            // stores that branch in SystemDef while doing so.
            if (count == 0) {
                GetOpeDefSisetu();
                code = SystemDef.OPSCODE;
            }
            IBQACC2.setSql(QStringLiteral("SELECT SNAME FROM SISETUMST WHERE SCODE=:SCODE"));
            IBQACC2.paramByName(QStringLiteral("SCODE")).setString(code);
            IBQACC2.open();
            // A code that still has no row leaves the result empty.
            if (!IBQACC2.eof())
                result = IBQACC2.fieldByName(QStringLiteral("SNAME")).asString();
            IBQACC2.close();
            guard.commit();
        } catch (const std::exception& e) {
            IBQACC2.close();
            pcReportFailure(e, QStringLiteral("TDM.fnGetSisetumei"),
                            QStringLiteral(u"本・支店名の取得に失敗しました。"));
        }
    } catch (const std::exception& e) {
        pcReportFailure(e, QStringLiteral("TDM.fnGetSisetumei"), QStringLiteral(u"本・支店名の取得に失敗しました。"));
    }
    return result;
}

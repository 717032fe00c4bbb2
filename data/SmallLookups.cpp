// Small answers of the data module: the audit lock, the data-access kind, the operator
// check, the server's clock, the firm's default codes, cost departments, display texts
// of account use and of the voucher column, medical business kinds, the office print
// items, and one saved text per operator and key.
#include "common/AccInf.h"
#include "common/CheckedArray.h"
#include "common/ConstantTables.h"
#include "common/NumberHelpers.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"

namespace {

// Character n (1-based) of a text, a surrogate pair counting as one; empty past the end.
QString nthCharacter(const QString& text, int n)
{
    // Walks the text by code unit while k counts characters. A well-formed surrogate pair advances
    // i by 2. Example: "a😀b" with n=3 passes k=1 at i=0, k=2 at i=1 (the pair), then k=3 at i=3,
    // which gives "b". An n of 0 or less is never reached, so the result is empty.
    int i = 0;
    for (int k = 1; i < text.size(); ++k) {
        // A high surrogate at the very end, or one followed by anything but a low surrogate,
        // counts as one character of length 1.
        const int len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        if (k == n)
            return text.mid(i, len);
        i += len;
    }
    return {};
}

} // namespace

// --- Audit lock and access kind --------------------------------------------------------------

bool TDM::IsKansaZumiHizuke(const QDate& AHizuke, int AKessan)
{
    // A zero entry date, a zero audit date or fix date, or a KANSA_LOCK of 0 each leave the date
    // open.
    if (rtl::isZeroDate(AHizuke) || rtl::isZeroDate(AccInf.KANSA_DATE) || rtl::isZeroDate(AccInf.KANSA_FIXDATE) ||
        AccInf.KANSA_LOCK == 0)
        return false;
    // Office-account operators and operators of level 9 pass the lock whatever the dates.
    if (SystemDef.OPAccount || SystemDef.OPLevel == 9)
        return false;
    const QDate fixed = AccInf.KANSA_FIXDATE;
    // When closing entries were fixed as well, every date up to and including the fix date is
    // locked, whatever AKessan is.
    if (AccInf.KANSA_FIXKessanSiwake)
        return AHizuke <= fixed;
    // Closing entries on the audit date itself stay open unless they were fixed too.
    return AHizuke < fixed || (AHizuke == fixed && AKessan == 0);
}

// Only Read_Only equal to 1 gives 1; every other stored value gives 0.
int TDM::GetDataAccessKbn() { return AccInf.Read_Only == 1 ? 1 : 0; }

// --- Operator check ------------------------------------------------------------------------

bool TDM::IsOpCode(int AOPCODE, int APassword)
{
    // The full operator number holds the group above the last four digits. Example: 1230045 gives
    // group 123 and code 45.
    const int group = AOPCODE / 10000;
    const int code = AOPCODE % 10000;
    // The operator fields are reset before the query, so a failed or unmatched check leaves level
    // 0, no office account and an empty name. OPCODE2 keeps the code either way.
    SystemDef.OPCODE2 = code;
    SystemDef.OPLevel = 0;
    SystemDef.OPAccount = false;
    SystemDef.OPNAME.clear();
    bool matched = false;
    try {
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::Commit);
        IBSQLDEF.close();
        IBSQLDEF.setSql(QStringLiteral("SELECT OPCODE,JOBLEVEL,PASWORD,JIMUSHO,OPNAME FROM OPERATOR\n"
                                       "WHERE (GROUPID=:GROUPID) AND (OPCODE=:OPCODE)"));
        IBSQLDEF.paramByName(QStringLiteral("GROUPID")).setInteger(group);
        IBSQLDEF.paramByName(QStringLiteral("OPCODE")).setInteger(code);
        IBSQLDEF.execQuery();
        // A password of 0 skips the comparison, so any existing operator row of that group and
        // code matches.
        if (!IBSQLDEF.eof() &&
            (APassword == 0 || IBSQLDEF.fieldByName(QStringLiteral("PASWORD")).asInteger() == APassword)) {
            matched = true;
            SystemDef.OPLevel = IBSQLDEF.fieldByName(QStringLiteral("JOBLEVEL")).asInteger();
            SystemDef.OPAccount = IBSQLDEF.fieldByName(QStringLiteral("JIMUSHO")).asInteger() == 1;
            SystemDef.OPNAME = IBSQLDEF.fieldByName(QStringLiteral("OPNAME")).asString();
        }
        IBSQLDEF.close();
        guard.commit();
    } catch (const std::exception&) {
        // The check answers what it found; a password that is no number matches nothing.
        IBSQLDEF.close();
    }
    return matched;
}

// --- The server's clock ----------------------------------------------------------------------

QDateTime TDM::GetDBServerNow()
{
    // The local clock is the answer unless the connection is client-server. It is also the
    // fallback when the server query fails or finds no row.
    QDateTime now = QDateTime::currentDateTime();
    if (AppConType != bratCS)
        return now;
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        IBQACC1.close();
        // REC=1 selects a single row, so the server's timestamp is read once.
        IBQACC1.setSql(QStringLiteral("SELECT CAST('NOW' AS TIMESTAMP) SYSDATE FROM ACCDEF1\nWHERE REC=1"));
        IBQACC1.open();
        if (!IBQACC1.eof())
            now = IBQACC1.fieldByName(QStringLiteral("SYSDATE")).asDateTime();
        IBQACC1.close();
        guard.commit();
    } catch (const std::exception&) {
        IBQACC1.close();
    }
    return now;
}

// --- The firm's editions -------------------------------------------------------------------

QString TDM::HalvernDefaultHCode()
{
    // Firms outside HalvernEditions have no default code and get the empty text.
    if (!HalvernEditions.contains(EditionKbn))
        return {};
    // A three-digit sub-account code mode gives "999"; every other mode gives "9999".
    return AccInf.HCodeLenMode == brkcLen3 ? QStringLiteral("999") : QStringLiteral("9999");
}

QString TDM::HalvernDefaultBCode() { return HalvernEditions.contains(EditionKbn) ? QStringLiteral("00") : QString(); }

// --- Codes and display texts -------------------------------------------------------------------

bool TDM::IsGenkaKeisanBCODE(const QString& ABCODE)
{
    // Compares against the plain decimal forms "80" to "99". "080", " 80" and "8" do not match.
    for (int i = 80; i <= 99; ++i)
        if (ABCODE == QString::number(i))
            return true;
    return false;
}

QString TDM::GetKamokuUseKbnHyoukimei(int AValue)
{
    // Basic data sets mark only the value 1; every other value gives the empty text.
    if (AccInf.ZaimuDataType == brztBasic)
        return AValue == 1 ? QStringLiteral(u"○") : QString();
    // Medical data sets get four characters, one per bit, in the order 8, 4, 2, 1, with the dash
    // where a bit is clear. Example: 10 (8+2) gives 病－訪－.
    QString marks;
    const struct {
        int bit;
        QChar mark;
    } kinds[] = {{8, QChar(0x75C5)}, {4, QChar(0x8001)}, {2, QChar(0x8A2A)}, {1, QChar(0x4ED6)}}; // 病 老 訪 他
    for (const auto& k : kinds)
        marks += (AValue & k.bit) ? k.mark : QChar(0xFF0D); // "－"
    return marks;
}

int TDM::GetIryoHojin_JigyoKbn(const QString& AJigyomei)
{
    // The first table row whose name equals AJigyomei wins. A name found in no row gives -1.
    for (const TIryoJigyoRec& row : IryoJigyoTable)
        if (row.Name == AJigyomei)
            return row.Value;
    return -1;
}

bool TDM::IsJimushoNamePrintItem(int AValue)
{
    // Nothing is printed unless the office print switch is exactly 1.
    if (SystemDef.JimushoPrint != 1)
        return false;
    // Items 1 to 8 are bits of the first set; later items are bits of the second set, shifted down
    // by 8. Example: item 10 is bit 2 of JimushoPrintItem02.
    if (AValue <= 8)
        return fnIsBitFlag(SystemDef.JimushoPrintItem, AValue);
    return fnIsBitFlag(SystemDef.JimushoPrintItem02, AValue - 8);
}

QString TDM::GetShouhyouTitle(int AOutKbn)
{
    const bool kobetu = AccInf.KobetuGenka_Use == 1;
    int index = 0;
    // Kinds 0 and 2 follow the operator's voucher switch. A switch of 0 moves to the
    // individual-cost title when that feature is in use.
    if (AOutKbn == 0 || AOutKbn == 2) {
        index = SystemDef.SyohyoKirikae;
        if (index == 0 && kobetu)
            index = 2;
    } else if (AOutKbn == 1 || AOutKbn == 3) {
        index = kobetu ? 2 : 0;
    }

    const QString& alias = AccInf.KobetuGenkaAlias;
    rtl::Array<QString, 0, 2> titles;
    switch (AOutKbn) {
    case 2:
        titles[0] = QStringLiteral(u"証　憑");
        titles[1] = QStringLiteral(u"仕訳番号");
        titles[2] = fnTrimWide(nthCharacter(alias, 1) + QStringLiteral(u"　") + nthCharacter(alias, 2));
        break;
    case 3:
        titles[0] = QStringLiteral(u"証憑番号");
        titles[1] = QStringLiteral(u"仕訳番号");
        titles[2] = alias;
        break;
    default:
        titles[0] = QStringLiteral(u"証憑");
        titles[1] = QStringLiteral(u"仕訳番号");
        // The alias is padded to four columns by fnPadRightColumns.
        titles[2] = fnPadRightColumns(alias, 4, false);
        break;
    }
    return titles[index]; // an index outside 0..2 is a range error
}

// --- One saved text per operator and key -----------------------------------------------------------

QString TDM::ZenkaiKeyValue(int AOPCODE, const QString& AKey)
{
    // Stays empty when no row is found or the query fails. If several rows match, the last one
    // read is kept.
    QString value;
    try {
        // The guard's end rule is rollback, so only the explicit commit below ends the transaction
        // with a commit.
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::RollBack);
        IBSQLDEF.close();
        IBSQLDEF.setSql(QStringLiteral("SELECT SSTR FROM STYLECOLOR\nWHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
        IBSQLDEF.paramByName(QStringLiteral("OPCODE")).setInteger(AOPCODE);
        IBSQLDEF.paramByName(QStringLiteral("STYLENAME")).setString(AKey);
        for (IBSQLDEF.execQuery(); !IBSQLDEF.eof(); IBSQLDEF.next())
            value = IBSQLDEF.fieldByName(QStringLiteral("SSTR")).asString();
        IBSQLDEF.close();
        guard.commit();
    } catch (const std::exception&) {
        IBSQLDEF.close();
    }
    return value;
}

// Counts first, then updates or inserts inside the same transaction. A key that is already stored
// is overwritten, not duplicated.
void TDM::KeyValueHozon(int AOPCODE, const QString& AKey, const QString& AValue)
{
    try {
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::RollBack);
        IBSQLDEF.close();
        IBSQLDEF.setSql(QStringLiteral(
            "SELECT COUNT(OPCODE) AS RECCNT FROM STYLECOLOR\nWHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
        IBSQLDEF.paramByName(QStringLiteral("OPCODE")).setInteger(AOPCODE);
        IBSQLDEF.paramByName(QStringLiteral("STYLENAME")).setString(AKey);
        IBSQLDEF.execQuery();
        // No result row is treated as a count of 0, which leads to the insert.
        const qint64 count = IBSQLDEF.eof() ? 0 : IBSQLDEF.fieldByName(QStringLiteral("RECCNT")).asInt64();
        IBSQLDEF.close();
        if (count > 0)
            IBSQLDEF.setSql(QStringLiteral(
                "UPDATE STYLECOLOR SET "
                "OPCODE=:OPCODE,STYLENAME=:STYLENAME,LINECOLOR1=:LINECOLOR1,LINECOLOR2=:LINECOLOR2,"
                "LINECOLOR3=:LINECOLOR3,LINECOLOR4=:LINECOLOR4,LINECOLOR5=:LINECOLOR5,NETCOLOR1=:NETCOLOR1,"
                "NETCOLOR2=:NETCOLOR2,SSTR=:SSTR\nWHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
        else
            IBSQLDEF.setSql(QStringLiteral(
                "INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1,LINECOLOR2,LINECOLOR3,LINECOLOR4,LINECOLOR5,"
                "NETCOLOR1,NETCOLOR2,SSTR)\nVALUES(:OPCODE,:STYLENAME,:LINECOLOR1,:LINECOLOR2,:LINECOLOR3,:LINECOLOR4,"
                ":LINECOLOR5,:NETCOLOR1,:NETCOLOR2,:SSTR)"));
        IBSQLDEF.paramByName(QStringLiteral("OPCODE")).setInteger(AOPCODE);
        IBSQLDEF.paramByName(QStringLiteral("STYLENAME")).setString(AKey);
        // The colour columns are all set to -1, so a row written here carries only the text in
        // SSTR.
        for (const char* colour :
             {"LINECOLOR1", "LINECOLOR2", "LINECOLOR3", "LINECOLOR4", "LINECOLOR5", "NETCOLOR1", "NETCOLOR2"})
            IBSQLDEF.paramByName(QLatin1String(colour)).setInteger(-1);
        IBSQLDEF.paramByName(QStringLiteral("SSTR")).setString(AValue);
        IBSQLDEF.execute();
        IBSQLDEF.close();
        guard.commit();
    } catch (const std::exception&) {
        IBSQLDEF.close();
    }
}

// The journal writer's operations on stored entries: reading one entry, deleting and
// restoring an entry, its link kind and validity, sticky notes and memos on one entry or
// on a linked denpyou line, the items of a link key, and the work table of selected
// entries.

#include "datasets/journal/SiwakeWrite.h"

#include "common/FbErrorReport.h"
#include "common/SystemDef.h"
#include "platform/firebird/Transaction.h"

namespace {

// Returns an empty string both when the column is absent from the result and when it is null,
// because findField yields a pointer instead of failing. The same reading therefore works for each
// of the three statements GetSiwake may run.
QString text(fb::Sql& q, const QString& name)
{
    const fb::Field* f = q.findField(name);
    return f && !f->isNull() ? f->asString() : QString();
}

// Same rule as text: a missing or null column reads as 0.
int integer(fb::Sql& q, const QString& name)
{
    const fb::Field* f = q.findField(name);
    return f && !f->isNull() ? f->asInteger() : 0;
}

// Same rule as text: a missing or null column reads as a default-constructed Currency.
Currency money(fb::Sql& q, const QString& name)
{
    const fb::Field* f = q.findField(name);
    return f && !f->isNull() ? f->asCurrency() : Currency();
}

// Fills one side of an entry from the columns named with prefix p: empty for the left side, "R_"
// for the right. KCODE receives the account's user code from the column named by userCode, not the
// stored KCODE. That is why the direct select joins KAMOKUMST once per side and aliases the second
// USERCODE as R_USERCODE.
void readSide(fb::Sql& q, const QString& p, const QString& userCode, TSwkBalance& s)
{
    s.KGROUP = text(q, p + QStringLiteral("KGROUP"));
    s.KCODE = text(q, userCode);
    s.HCODE = text(q, p + QStringLiteral("HCODE"));
    s.BCODE = text(q, p + QStringLiteral("BCODE"));
    s.KNAME = text(q, p + QStringLiteral("KNAME"));
    s.HNAME = text(q, p + QStringLiteral("HNAME"));
    s.BNAME = text(q, p + QStringLiteral("BNAME"));
    s.TAXCODE = integer(q, p + QStringLiteral("TAXCODE"));
    s.TAXUH = integer(q, p + QStringLiteral("TAXUH"));
    s.TAXDC = integer(q, p + QStringLiteral("TAXDC"));
    s.NUK = money(q, p + QStringLiteral("NUK"));
    s.ZEI = money(q, p + QStringLiteral("ZEI"));
    s.RIT = money(q, p + QStringLiteral("RIT"));
    s.SIKIN = integer(q, p + QStringLiteral("SIKIN"));
}

} // namespace

// FNendo chooses the source. 1 and 2 read the two past-year views. 0 reads either SIWAKE_VIEW or,
// when AReadSiwakeView is 0, a direct select of SIWAKE joined to KAMOKUMST for both sides. The
// direct select supplies the three approval columns as constants (NULL, 0, ''), so the approval
// fields come back empty there.
void TSiwakeWrite::GetSiwake(TSWKREC& ARec, int ARec_, int AReadSiwakeView)
{
    // ARec is reset before anything else, so a REC with no row, or an unknown FNendo, leaves an
    // initialised record rather than the caller's old contents.
    InitSiwakeRec(ARec, 0, QDate::currentDate());
    QString sql;
    switch (FNendo) {
    case 1: sql = QStringLiteral("SELECT * FROM KAKOSIWAKE1_VIEW WHERE REC=:REC"); break;
    case 2: sql = QStringLiteral("SELECT * FROM KAKOSIWAKE2_VIEW WHERE REC=:REC"); break;
    case 0:
        if (AReadSiwakeView != 0)
            sql = QStringLiteral("SELECT * FROM SIWAKE_VIEW WHERE REC=:REC");
        else
            sql = QStringLiteral(
                "SELECT S.REC,S.SWKREC,S.SWKNO,S.DELFLG,S.TAISHAKU,S.HIZUKE,S.MNUM,S.KESSAN,S.DNUM,S.SNUM,S.SDAYNUM,"
                "S.MDAYNUM,S.SCODE,S.SITREC,\n"
                "S.KGROUP,S.KCODE,K1.USERCODE,S.HCODE,S.BCODE,S.KNAME,S.HNAME,S.BNAME,S.TAXCODE,S.TAXUH,S.TAXDC,S.NUK,"
                "S.ZEI,S.RIT,S.SIKIN,\n"
                "S.R_KGROUP,S.R_KCODE,K2.USERCODE AS R_USERCODE,S.R_HCODE,S.R_BCODE,S.R_KNAME,S.R_HNAME,S.R_BNAME,"
                "S.R_TAXCODE,S.R_TAXUH,S.R_TAXDC,S.R_NUK,S.R_ZEI,S.R_RIT,S.R_SIKIN,\n"
                "S.KINGAKU,S.ZEIGAKU,S.ZEIRITUNO,S.AUTCALCU,S.TAXCALCU,S.OLDRATE,S.TEKCODE,S.TEKTEXT,S.TORCODE,"
                "S.TORTEXT,S.FUSEN1,S.FUSEN2,S.FUSEN3,S.FUSEN4,S.FUSEN5,S.CTIME,S.COMMENT,S.AO_COMMENT,\n"
                "S.LINKKEY,S.LINKKUB,S.LINKREC,S.LOCALFLG,S.RESERVE1,S.RESERVE2,S.RTIME,S.OPCODE,\n"
                "NULL AS SHONIN_HIZUKE,0 AS SHONIN_OPCODE, '' AS SHONIN_NAME\n"
                "FROM SIWAKE S\n"
                "INNER JOIN KAMOKUMST K1 ON (S.KCODE = K1.KCODE)\n"
                "INNER JOIN KAMOKUMST K2 ON (S.R_KCODE = K2.KCODE)\n"
                "WHERE S.REC=:REC");
        break;
    // Any other FNendo returns before the hand-over is taken, so no transaction is touched.
    default: return;
    }
    // Taken outside the try. Each path after it, normal or exceptional, ends the hand-over with
    // Commit, and exceptions are then rethrown.
    takeHandOver();
    try {
        FIBSQL1.close();
        FIBSQL1.setSql(sql);
        FIBSQL1.paramByName(QStringLiteral("REC")).setInteger(ARec_);
        FIBSQL1.execQuery();
        if (!FIBSQL1.eof()) {
            fb::Sql& q = FIBSQL1;
            ARec.REC = integer(q, QStringLiteral("REC"));
            ARec.SITREC = integer(q, QStringLiteral("SITREC"));
            ARec.SWKREC = integer(q, QStringLiteral("SWKREC"));
            ARec.SWKNO = integer(q, QStringLiteral("SWKNO"));
            ARec.DELFLG = integer(q, QStringLiteral("DELFLG"));
            ARec.TAISHAKU = integer(q, QStringLiteral("TAISHAKU"));
            // Unlike the other columns, HIZUKE is read without a null check.
            ARec.HIZUKE = q.fieldByName(QStringLiteral("HIZUKE")).asDate();
            ARec.MNUM = integer(q, QStringLiteral("MNUM"));
            ARec.KESSAN = integer(q, QStringLiteral("KESSAN"));
            ARec.SDAYNUM = integer(q, QStringLiteral("SDAYNUM"));
            ARec.MDAYNUM = integer(q, QStringLiteral("MDAYNUM"));
            ARec.DNUM = integer(q, QStringLiteral("DNUM"));
            ARec.SNUM = integer(q, QStringLiteral("SNUM"));
            ARec.SCODE = text(q, QStringLiteral("SCODE"));
            // Left-side columns carry no prefix, and the user code comes from USERCODE.
            readSide(q, QString(), QStringLiteral("USERCODE"), ARec.LK);
            readSide(q, QStringLiteral("R_"), QStringLiteral("R_USERCODE"), ARec.RK);
            ARec.KINGAKU = money(q, QStringLiteral("KINGAKU"));
            ARec.ZEIGAKU = money(q, QStringLiteral("ZEIGAKU"));
            ARec.ZEIRITUNO = integer(q, QStringLiteral("ZEIRITUNO"));
            ARec.AUTCALCU = integer(q, QStringLiteral("AUTCALCU"));
            ARec.TAXCALCU = integer(q, QStringLiteral("TAXCALCU"));
            ARec.OLDRATE = integer(q, QStringLiteral("OLDRATE"));
            ARec.TEKCODE = integer(q, QStringLiteral("TEKCODE"));
            ARec.TEKTEXT = text(q, QStringLiteral("TEKTEXT"));
            ARec.TORCODE = integer(q, QStringLiteral("TORCODE"));
            ARec.TORTEXT = text(q, QStringLiteral("TORTEXT"));
            ARec.FUSEN1 = integer(q, QStringLiteral("FUSEN1"));
            ARec.FUSEN2 = integer(q, QStringLiteral("FUSEN2"));
            ARec.FUSEN3 = integer(q, QStringLiteral("FUSEN3"));
            ARec.FUSEN4 = integer(q, QStringLiteral("FUSEN4"));
            ARec.FUSEN5 = integer(q, QStringLiteral("FUSEN5"));
            // A null CTIME leaves the value set by InitSiwakeRec.
            if (!q.fieldByName(QStringLiteral("CTIME")).isNull())
                ARec.CTIME = q.fieldByName(QStringLiteral("CTIME")).asDateTime();
            ARec.COMMENT = text(q, QStringLiteral("COMMENT"));
            ARec.AO_COMMENT = text(q, QStringLiteral("AO_COMMENT"));
            ARec.LINKKEY = text(q, QStringLiteral("LINKKEY"));
            ARec.LINKKUB = integer(q, QStringLiteral("LINKKUB"));
            ARec.LINKREC = integer(q, QStringLiteral("LINKREC"));
            ARec.LOCALFLG = integer(q, QStringLiteral("LOCALFLG"));
            ARec.RESERVE1 = integer(q, QStringLiteral("RESERVE1"));
            ARec.RESERVE2 = integer(q, QStringLiteral("RESERVE2"));
            if (!q.fieldByName(QStringLiteral("RTIME")).isNull())
                ARec.RTIME = q.fieldByName(QStringLiteral("RTIME")).asDateTime();
            ARec.OPCODE = integer(q, QStringLiteral("OPCODE"));
            // A null approval date becomes an invalid QDate, which is always the case for the
            // direct select.
            const fb::Field& approved = q.fieldByName(QStringLiteral("SHONIN_HIZUKE"));
            ARec.SYOUNIN_HIZUKE = approved.isNull() ? QDate() : approved.asDate();
            ARec.SYOUNIN_OPCODE = integer(q, QStringLiteral("SHONIN_OPCODE"));
            ARec.SYOUNIN_OPNAME = text(q, QStringLiteral("SHONIN_NAME"));
            // Both sides take their rate kind from the single entry-level OLDRATE column.
            ARec.LK.ZEIRITUKBN = ARec.OLDRATE;
            ARec.RK.ZEIRITUKBN = ARec.OLDRATE;
        }
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TSiwakeWrite.GetSiwake"), e.text(), true);
        endHandOver(fb::EndRule::Commit);
        throw;
    } catch (...) {
        endHandOver(fb::EndRule::Commit);
        throw;
    }
    endHandOver(fb::EndRule::Commit);
}

// Deletion is done by the stored procedure SP_SIWAKE_DEL with the current operator code. The
// answer is the procedure's RESULT plus one, so a RESULT of 0 gives 1, and no returned row gives
// 0. The end rule passed to handedOver is RollBack.
int TSiwakeWrite::DeleteSiwake(int ASwkRec)
{
    return handedOver(QStringLiteral("TSiwakeWrite.DeleteSiwake"), fb::EndRule::RollBack, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT RESULT+1 AS RES FROM SP_SIWAKE_DEL(:SWKREC,:OPCODE)"));
        FIBSQL1.paramByName(QStringLiteral("SWKREC")).setInteger(ASwkRec);
        FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        FIBSQL1.execQuery();
        const int result = FIBSQL1.eof() ? 0 : integer(FIBSQL1, QStringLiteral("RES"));
        return result;
    });
}

// Restoring re-numbers the entry within its day. The date is taken from the rows of the entry with
// TAISHAKU=1, and the last such row read wins. The new SDAYNUM is one past the highest SDAYNUM
// among undeleted entries of that date. Then every row of the entry gets DELFLG=0, the current
// operator and the restore time. It returns 1 unless something throws.
int TSiwakeWrite::RestoreSiwake(int ASwkRec)
{
    return handedOver(QStringLiteral("TSiwakeWrite.RestoreSiwake"), fb::EndRule::RollBack, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT HIZUKE,SDAYNUM FROM SIWAKE\nWHERE (SWKREC=:SWKREC) AND (TAISHAKU=1)"));
        FIBSQL1.paramByName(QStringLiteral("SWKREC")).setInteger(ASwkRec);
        FIBSQL1.execQuery();
        QDate hizuke;
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            hizuke = FIBSQL1.fieldByName(QStringLiteral("HIZUKE")).asDate();
        FIBSQL1.close();
        FIBSQL1.setSql(
            QStringLiteral("SELECT MAX(SDAYNUM) AS MAX_SDAYNUM FROM SIWAKE\nWHERE (HIZUKE=:HIZUKE) AND (DELFLG=0)"));
        // With no matching row the date stays invalid and the parameter is sent as null.
        // HIZUKE=NULL matches nothing, so the maximum reads as 0.
        if (hizuke.isValid())
            FIBSQL1.paramByName(QStringLiteral("HIZUKE")).setDate(hizuke);
        else
            FIBSQL1.paramByName(QStringLiteral("HIZUKE")).clear();
        FIBSQL1.execQuery();
        const int max = FIBSQL1.eof() ? 0 : integer(FIBSQL1, QStringLiteral("MAX_SDAYNUM"));
        // For example, a highest day number of 7 gives 8. A maximum of 0, or none, gives 0 rather
        // than 1.
        const int day = max > 0 ? max + 1 : 0;
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("UPDATE SIWAKE SET DELFLG=0,OPCODE=:OPCODE,RTIME=:RTIME,SDAYNUM=:SDAYNUM\n"
                                      "WHERE SWKREC=:SWKREC"));
        FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        FIBSQL1.paramByName(QStringLiteral("RTIME")).setDateTime(QDateTime::currentDateTime());
        FIBSQL1.paramByName(QStringLiteral("SDAYNUM")).setInteger(day);
        FIBSQL1.paramByName(QStringLiteral("SWKREC")).setInteger(ASwkRec);
        FIBSQL1.execute();
        return 1;
    });
}

// Reads the link kind stored in SIWAKE2 for this REC. If several rows match, the last one read
// wins; if none match, the answer is 0.
int TSiwakeWrite::GetSiwakeLinkKubun(int ARec)
{
    return handedOver(QStringLiteral("TSiwakeWrite.GetSiwakeLinkKubun"), fb::EndRule::RollBack, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT LINKKUB FROM SIWAKE2\nWHERE REC=:REC"));
        FIBSQL1.paramByName(QStringLiteral("REC")).setInteger(ARec);
        FIBSQL1.execQuery();
        int kind = 0;
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            kind = integer(FIBSQL1, QStringLiteral("LINKKUB"));
        return kind;
    });
}

// Answers 1 when the row exists with DELFLG 0 or less, -1 when DELFLG is positive, and 0 when
// there is no row. Every exception, from the query or from ending the hand-over, is swallowed, so
// this never throws.
int TSiwakeWrite::IsYuukouSiwake(int ARec)
{
    int result = 0;
    try {
        // takeHandOver sits inside the try, so the second block ends the hand-over even when
        // taking it failed.
        takeHandOver();
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT REC,DELFLG FROM SIWAKE\nWHERE (REC=:REC)"));
        FIBSQL1.paramByName(QStringLiteral("REC")).setInteger(ARec);
        FIBSQL1.execQuery();
        if (!FIBSQL1.eof())
            result = integer(FIBSQL1, QStringLiteral("DELFLG")) <= 0 ? 1 : -1;
    } catch (...) {
        // A failing query answers what was found so far.
    }
    try {
        endHandOver(fb::EndRule::Commit);
    } catch (...) {
    }
    return result;
}

// Shared body of the sticky-note and memo writers. AMemo picks the comment columns over the note
// columns, and a non-zero AKbn picks the second column of each pair (AO_COMMENT or FUSEN2). On
// success it returns the mode used: 1 updates the rows of one SWKREC, 2 updates every entry linked
// through SIWAKE2.
int TSiwakeWrite::putFusenOrMemo(const char* ATag, int ASwkRec, int ALinkKbn, int ALinkRec, const QString& ALinkKey,
                                 int AKbn, bool AMemo, int AFusen, const QString& AMemo_)
{
    // A zero entry number does nothing but clear FTransStart, and returns 0.
    if (ASwkRec == 0) {
        FTransStart = false; // the hand-over ends with the operation, even when it does nothing
        return 0;
    }
    int mode = 1;
    QString row;
    // Mode 2 applies to link kinds 12, 13 and 14 unless the key contains "LRKBN=-". row keeps the
    // whole item: for "LRKBN=1,ROW=3" it is "ROW=3". If the key has no ROW item, row is empty.
    if ((ALinkKbn == 12 || ALinkKbn == 13 || ALinkKbn == 14) && !ALinkKey.contains(QStringLiteral("LRKBN=-"))) {
        mode = 2;
        row = GetLinkKeyOfKeyName(ALinkKey, QStringLiteral("ROW"));
    }
    takeHandOver();
    int result = 0;
    try {
        QString set;
        if (AMemo)
            set = AKbn != 0 ? QStringLiteral("SET AO_COMMENT=:COMMENT") : QStringLiteral("SET COMMENT=:COMMENT");
        else
            set = AKbn != 0 ? QStringLiteral("SET FUSEN2=:FUSEN") : QStringLiteral("SET FUSEN1=:FUSEN");
        FIBSQL1.close();
        if (mode == 1) {
            FIBSQL1.setSql(QStringLiteral("UPDATE SIWAKE\n") + set + QStringLiteral("\nWHERE SWKREC=:SWKREC"));
            FIBSQL1.paramByName(QStringLiteral("SWKREC")).setInteger(ASwkRec);
        } else {
            // The two WHERE texts differ only in parentheses and select the same rows.
            const QString where =
                AMemo ? QStringLiteral("WHERE LINKKUB=:LINKKUB AND LINKREC=:LINKREC AND LINKKEY LIKE :LINKKEY")
                      : QStringLiteral("WHERE (LINKKUB=:LINKKUB) AND (LINKREC=:LINKREC) AND (LINKKEY LIKE :LINKKEY)");
            FIBSQL1.setSql(QStringLiteral("UPDATE SIWAKE\n") + set +
                           QStringLiteral("\nWHERE SWKREC IN\n(\nSELECT DISTINCT SWKREC FROM SIWAKE2\n") + where +
                           QStringLiteral("\n)"));
            FIBSQL1.paramByName(QStringLiteral("LINKKUB")).setInteger(ALinkKbn);
            FIBSQL1.paramByName(QStringLiteral("LINKREC")).setInteger(ALinkRec);
            // The leading % matches link keys ending in the ROW item, such as "%ROW=3". With an
            // empty row the pattern is just %, so it matches every non-null key of that kind and
            // record.
            FIBSQL1.paramByName(QStringLiteral("LINKKEY")).setString(QStringLiteral("%") + row);
        }
        if (AMemo)
            FIBSQL1.paramByName(QStringLiteral("COMMENT")).setString(AMemo_);
        else
            FIBSQL1.paramByName(QStringLiteral("FUSEN")).setInteger(AFusen);
        FIBSQL1.execute();
        result = mode;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QString::fromLatin1(ATag), e.text(), true);
        endHandOver(fb::EndRule::RollBack);
        throw;
    } catch (...) {
        endHandOver(fb::EndRule::RollBack);
        throw;
    }
    // result always equals mode (1 or 2) once execute returns, so this path commits; rollback
    // happens only on the exception paths above.
    if (result > 0)
        endHandOver(fb::EndRule::Commit);
    else
        endHandOver(fb::EndRule::RollBack);
    return result;
}

int TSiwakeWrite::PutSiwakeFusenInfo(int ASwkRec, int ALinkKbn, int ALinkRec, const QString& ALinkKey, int AKbn,
                                     int AFusen)
{
    return putFusenOrMemo("TSiwakeWrite.PutSiwakeFusenInfo", ASwkRec, ALinkKbn, ALinkRec, ALinkKey, AKbn, false, AFusen,
                          QString());
}

int TSiwakeWrite::PutSiwakeMemoInfo(int ASwkRec, int ALinkKbn, int ALinkRec, const QString& ALinkKey, int AKbn,
                                    const QString& AMemo)
{
    return putFusenOrMemo("TSiwakeWrite.PutSiwakeMemoInfo", ASwkRec, ALinkKbn, ALinkRec, ALinkKey, AKbn, true, 0,
                          AMemo);
}

// Splits the key on commas and returns the first whole item beginning with the name and '='. For
// example, "LRKBN=1,ROW=5" with "ROW" gives "ROW=5", and it gives an empty string when no item
// matches. The '=' keeps "ROW" from matching an item such as "ROWS=2".
QString TSiwakeWrite::GetLinkKeyOfKeyName(const QString& ALinkKey, const QString& AKeyName) const
{
    const QString prefix = AKeyName + QLatin1Char('=');
    for (const QString& item : ALinkKey.split(QLatin1Char(',')))
        if (item.startsWith(prefix))
            return item;
    return QString();
}

// Strips the name and '=' from the item: "ROW=5" gives "5". An absent item and an empty value such
// as "ROW=" both give an empty string.
QString TSiwakeWrite::GetLinkKeyOfValue(const QString& ALinkKey, const QString& AKeyName) const
{
    const QString item = GetLinkKeyOfKeyName(ALinkKey, AKeyName);
    return item.isEmpty() ? QString() : item.mid(AKeyName.size() + 1);
}

// Adds one row to the selection work table, passing an empty tag and Commit to handedOver, and
// returns 1.
int TSiwakeWrite::AddSiwakeChushutuWork(const TSiwakeChushutuWorkRec& AWKRec)
{
    return handedOver(QString(), fb::EndRule::Commit, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("INSERT INTO WK_SIWAKE_CHUSHUTU(RECTYPE,OPCODE,SWKREC,MEMO)\n"
                                      "VALUES(:RECTYPE,:OPCODE,:SWKREC,:MEMO)"));
        FIBSQL1.paramByName(QStringLiteral("RECTYPE")).setInteger(AWKRec.RecType);
        FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(AWKRec.OPCODE);
        FIBSQL1.paramByName(QStringLiteral("SWKREC")).setInteger(AWKRec.SwkRec);
        FIBSQL1.paramByName(QStringLiteral("MEMO")).setString(AWKRec.Memo);
        FIBSQL1.execute();
        return 1;
    });
}

// Removes every work row of the given RecType and operator; the record's SwkRec and Memo play no
// part.
int TSiwakeWrite::DeleteSiwakeChushutuWork(const TSiwakeChushutuWorkRec& AWKRec)
{
    return handedOver(QString(), fb::EndRule::Commit, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("DELETE FROM WK_SIWAKE_CHUSHUTU\nWHERE (RECTYPE=:RECTYPE AND OPCODE=:OPCODE)"));
        FIBSQL1.paramByName(QStringLiteral("RECTYPE")).setInteger(AWKRec.RecType);
        FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(AWKRec.OPCODE);
        FIBSQL1.execute();
        return 1;
    });
}

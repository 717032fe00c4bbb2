// The consolidation run's sums: the child's opening balances, past-year balances and
// budgets added by user code into the receiving branch, its individual-cost codes and
// opening balances, and its journals carried over through the journal text interchange.

#include "datasets/consolidation/GassanDataCtl.h"

#include "common/AccInf.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/journal/SiwakeTextIO.h"
#include "datasets/lists/DataListParts.h"

namespace {

// Split on commas in GassanSiwake, where the SCODE entry alone is swapped for the session value,
// so each name must stay a plain column of SIWAKE_VIEW with no comma inside it.
const QString kSiwakeColumns = QStringLiteral(
    "HIZUKE,KESSAN,SDAYNUM,DNUM,SNUM,SCODE,KGROUP,KCODE,USERCODE,HCODE,BCODE,TAXCODE,RIT,R_KGROUP,R_KCODE,"
    "R_USERCODE,R_HCODE,R_BCODE,R_TAXCODE,R_RIT,KINGAKU,ZEIGAKU,ZEIRITUNO,AUTCALCU,TAXCALCU,OLDRATE,TEKTEXT,"
    "TORTEXT,FUSEN1,FUSEN2,LINKKEY,LINKKUB,LINKREC,CTIME,RTIME,COMMENT,AO_COMMENT,KNAME,HNAME,BNAME,SIKIN,R_KNAME,"
    "R_HNAME,R_BNAME,R_SIKIN,SHONIN_OPCODE,SHONIN_NAME,SHONIN_HIZUKE");

} // namespace

// Sums the child's opening balances (always), past-year balances (kind 1 only) and budgets into
// the receiving branch of the open data set; the answer is FStatus, which runChild does not read.
int TGassanDataCtl::GassanZandaka()
{
    fb::Sql& child = *FBunsanIBSQL1;
    // Each table is counted on the child's attachment and the count is dropped; a database error
    // here reaches runChild's catch before any row of the open data set is changed.
    for (const char* table : {"KAMOKU_MS", "KAMOKU_SZ", "KAKOZAN"}) {
        child.close();
        child.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        child.execQuery();
        child.close();
    }
    fb::Sql& own = *FIBSQL1;
    // One binder serves all three updates: findParam skips names the current statement lacks. The
    // branch is always FGassanSCODE, never the child's own SCODE, so all of the child's branches
    // land in one receiving branch. Accounts are matched by user code, and sub and department
    // codes come from the child's current row, so it must be called after the child cursor is
    // positioned.
    const auto key = [&](const QString& AUser) {
        for (const char* n : {"UP_SCODE", "SCODE1", "SCODE2"})
            if (fb::Param* p = own.findParam(QLatin1String(n)))
                p->setString(FGassanSCODE);
        for (const char* n : {"UP_KCODE", "USERCODE1", "USERCODE2"})
            if (fb::Param* p = own.findParam(QLatin1String(n)))
                p->setString(AUser);
        for (const char* base : {"HCODE", "BCODE"}) {
            const QString value = child.fieldByName(QLatin1String(base)).asString();
            for (const QString& n : {QStringLiteral("UP_") + QLatin1String(base),
                                     QLatin1String(base) + QLatin1Char('1'), QLatin1String(base) + QLatin1Char('2')})
                if (fb::Param* p = own.findParam(n))
                    p->setString(value);
        }
    };

    // Opening balances: each matched row gets its own amounts plus the child's.
    own.close();
    // Each matched row gets its own value plus the child's: own KISHU_KOMI 1000 and child 250 give
    // 1250. KAISIZAN is set to 0. A key with no row in the open data set updates nothing, and that
    // child amount is not added.
    own.setSql(QStringLiteral(
        "UPDATE KAMOKU_SZ SET KAISIZAN=0,"
        "KISHU_KOMI=(SELECT SZ.KISHU_KOMI FROM KAMOKU_SZ SZ INNER JOIN KAMOKUMST K ON (SZ.KCODE=K.KCODE) "
        "WHERE SZ.SCODE=:SCODE1 AND K.USERCODE=:USERCODE1 AND SZ.HCODE=:HCODE1 AND SZ.BCODE=:BCODE1)+:KISHU_KOMI,"
        "KISHU_NUKI=(SELECT SZ.KISHU_NUKI FROM KAMOKU_SZ SZ INNER JOIN KAMOKUMST K ON (SZ.KCODE=K.KCODE) "
        "WHERE SZ.SCODE=:SCODE2 AND K.USERCODE=:USERCODE2 AND SZ.HCODE=:HCODE2 AND SZ.BCODE=:BCODE2)+:KISHU_NUKI "
        "WHERE SCODE=:UP_SCODE AND KCODE=(SELECT KCODE FROM KAMOKUMST WHERE USERCODE=:UP_KCODE) AND HCODE=:UP_HCODE "
        "AND BCODE=:UP_BCODE"));
    // Prepared once and then executed for every child row; only the parameter values change
    // between executions.
    own.prepare();
    child.close();
    child.setSql(
        QStringLiteral("SELECT SZ.SCODE,SZ.KCODE,K.USERCODE,SZ.HCODE,SZ.BCODE,SZ.KAISIZAN,SZ.KISHU_KOMI,SZ.KISHU_NUKI "
                       "FROM KAMOKU_SZ SZ "
                       "INNER JOIN KAMOKUMST K ON (SZ.KCODE=K.KCODE) WHERE (SZ.KISHU_KOMI<>0) OR (SZ.KISHU_NUKI<>0) "
                       "ORDER BY SZ.SCODE,SZ.KCODE,SZ.HCODE,SZ.BCODE"));
    // Only rows with a non-zero included or excluded opening amount are read, so zero rows cost no
    // update.
    child.execQuery();
    for (; !child.eof(); child.next()) {
        key(child.fieldByName(QStringLiteral("USERCODE")).asString());
        own.paramByName(QStringLiteral("KISHU_KOMI"))
            .setCurrency(child.fieldByName(QStringLiteral("KISHU_KOMI")).asCurrency());
        own.paramByName(QStringLiteral("KISHU_NUKI"))
            .setCurrency(child.fieldByName(QStringLiteral("KISHU_NUKI")).asCurrency());
        own.execute();
    }
    child.close();
    own.close();

    // Past-year balances, every row of the child (kind 1 only).
    if (FGassanKbn == brgkDataGassan) {
        // Adds the 16 period columns of each kind in place (column plus parameter).
        // TRIGGER_SWITCH=1 is written as DataGassanClear writes it.
        QString update = QStringLiteral("UPDATE KAKOZAN SET KISHU=KISHU+:KISHU,");
        QString columns;
        for (int n = 1; n <= 16; ++n) {
            update += QStringLiteral("KOMIZAN_%1=KOMIZAN_%1+:KOMIZAN_%1,NUKIZAN_%1=NUKIZAN_%1+:NUKIZAN_%1,"
                                     "IKKATSU_%1=IKKATSU_%1+:IKKATSU_%1,")
                          .arg(n);
            // The select list matches the parameter names, so one name such as KOMIZAN_3 serves
            // both the field and the parameter.
            columns += QStringLiteral("KZ.KOMIZAN_%1,KZ.NUKIZAN_%1,KZ.IKKATSU_%1,").arg(n);
        }
        update += QStringLiteral("TRIGGER_SWITCH=1 WHERE NENDO=:UP_NENDO AND SCODE=:UP_SCODE AND "
                                 "KCODE=(SELECT KCODE FROM KAMOKUMST WHERE USERCODE=:UP_KCODE) AND HCODE=:UP_HCODE "
                                 "AND BCODE=:UP_BCODE");
        // Drops the trailing comma before FROM is appended.
        columns.chop(1);
        own.setSql(update);
        own.prepare();
        child.setSql(QStringLiteral("SELECT KZ.NENDO,KZ.SCODE,KZ.KCODE,K.USERCODE,KZ.HCODE,KZ.BCODE,KZ.KISHU,") +
                     columns +
                     QStringLiteral(" FROM KAKOZAN KZ INNER JOIN KAMOKUMST K ON (KZ.KCODE=K.KCODE) "
                                    "ORDER BY KZ.SCODE,KZ.KCODE,KZ.HCODE,KZ.BCODE"));
        child.execQuery();
        for (; !child.eof(); child.next()) {
            key(child.fieldByName(QStringLiteral("USERCODE")).asString());
            // The year is bound here because the key binder covers only branch, user, sub and
            // department codes.
            own.paramByName(QStringLiteral("UP_NENDO"))
                .setInteger(child.fieldByName(QStringLiteral("NENDO")).asInteger());
            own.paramByName(QStringLiteral("KISHU"))
                .setCurrency(child.fieldByName(QStringLiteral("KISHU")).asCurrency());
            // 16 periods times 3 kinds gives 48 amounts, bound for every row, including zero ones.
            for (int n = 1; n <= 16; ++n)
                for (const char* base : {"KOMIZAN_%1", "NUKIZAN_%1", "IKKATSU_%1"}) {
                    const QString name = QString::fromLatin1(base).arg(n);
                    own.paramByName(name).setCurrency(child.fieldByName(name).asCurrency());
                }
            own.execute();
        }
        child.close();
        own.close();
    }

    // Budgets per period.
    own.setSql(QStringLiteral(
        "UPDATE KAMOKU_MS SET BYOSAN=(SELECT MS.BYOSAN FROM KAMOKU_MS MS INNER JOIN KAMOKUMST K ON (MS.KCODE=K.KCODE) "
        "WHERE MS.SCODE=:SCODE1 AND K.USERCODE=:USERCODE1 AND MS.HCODE=:HCODE1 AND MS.BCODE=:BCODE1 AND "
        "MS.MNUM=:MNUM1)+:BYOSAN WHERE SCODE=:UP_SCODE AND KCODE=(SELECT KCODE FROM KAMOKUMST WHERE "
        "USERCODE=:UP_KCODE) AND HCODE=:UP_HCODE AND BCODE=:UP_BCODE AND MNUM=:UP_MNUM"));
    // Budgets are matched per period as well, through the MNUM key.
    own.prepare();
    child.setSql(
        QStringLiteral("SELECT MS.SCODE,MS.KCODE,K.USERCODE,MS.HCODE,MS.BCODE,MS.MNUM,MS.BYOSAN FROM KAMOKU_MS MS "
                       "INNER JOIN KAMOKUMST K ON (MS.KCODE=K.KCODE) WHERE BYOSAN<>0 ORDER BY "
                       "MS.SCODE,MS.KCODE,MS.HCODE,MS.BCODE,MS.MNUM"));
    child.execQuery();
    for (; !child.eof(); child.next()) {
        key(child.fieldByName(QStringLiteral("USERCODE")).asString());
        // The period goes to both the outer key and the subselect's key, which the binder does not
        // fill.
        const int mnum = child.fieldByName(QStringLiteral("MNUM")).asInteger();
        own.paramByName(QStringLiteral("UP_MNUM")).setInteger(mnum);
        own.paramByName(QStringLiteral("MNUM1")).setInteger(mnum);
        own.paramByName(QStringLiteral("BYOSAN")).setCurrency(child.fieldByName(QStringLiteral("BYOSAN")).asCurrency());
        own.execute();
    }
    child.close();
    own.close();
    // Returns FStatus unchanged: this method adds no log entry of its own.
    return FStatus;
}

// Copies into the open data set the individual-cost codes it lacks, then adds the child's opening
// balances per code and account.
int TGassanDataCtl::GassanKobetu()
{
    // A data set without individual costs has nothing to merge here; runChild calls this only when
    // the use flag is 1.
    if (AccInf.KobetuGenka_Use == 0)
        return FStatus;
    fb::Sql& child = *FBunsanIBSQL1;
    fb::Sql& own = *FIBSQL1;
    fb::Sql& look = *FIBSQL2;
    child.close();
    child.setSql(
        QStringLiteral("SELECT KOBETUCODE,KOBETUCODESTR,KOBETUNAME,KURIKOSIKUBUN FROM KOBETU ORDER BY KOBETUCODE"));
    child.execQuery();
    // A code that already exists keeps the open data set's string, name and carry-over kind; only
    // missing codes are inserted.
    for (; !child.eof(); child.next()) {
        const qint64 code = child.fieldByName(QStringLiteral("KOBETUCODE")).asInt64();
        look.close();
        look.setSql(QStringLiteral("SELECT COUNT(KOBETUCODE) AS RECCNT FROM KOBETU WHERE KOBETUCODE=:KOBETUCODE"));
        look.paramByName(QStringLiteral("KOBETUCODE")).setInteger(code);
        look.execQuery();
        const bool there = look.fieldByName(QStringLiteral("RECCNT")).asInteger() > 0;
        look.close();
        if (there)
            continue;
        own.close();
        own.setSql(QStringLiteral("INSERT INTO KOBETU(KOBETUCODE,KOBETUCODESTR,KOBETUNAME,KURIKOSIKUBUN) "
                                  "VALUES(:KOBETUCODE,:KOBETUCODESTR,:KOBETUNAME,:KURIKOSIKUBUN)"));
        // All four columns are copied as variants, so the child's null values go over unchanged.
        for (const char* n : {"KOBETUCODE", "KOBETUCODESTR", "KOBETUNAME", "KURIKOSIKUBUN"})
            own.paramByName(QLatin1String(n)).setVariant(child.fieldByName(QLatin1String(n)).asVariant());
        own.execute();
        own.close();
    }
    child.close();
    child.setSql(QStringLiteral("SELECT KOBETUCODE,KCODE,KAISIZAN FROM KOBETU_KAMOKU ORDER BY KOBETUCODE,KCODE"));
    child.execQuery();
    own.close();
    // Matched on the internal account code, not the user code. A code and account pair that has no
    // row in the open data set is not created, so that amount is not added.
    own.setSql(QStringLiteral("UPDATE KOBETU_KAMOKU SET KAISIZAN=KAISIZAN+:KAISIZAN "
                              "WHERE KOBETUCODE=:KOBETUCODE AND KCODE=:KCODE"));
    for (; !child.eof(); child.next()) {
        own.paramByName(QStringLiteral("KAISIZAN"))
            .setCurrency(child.fieldByName(QStringLiteral("KAISIZAN")).asCurrency());
        own.paramByName(QStringLiteral("KOBETUCODE"))
            .setInteger(child.fieldByName(QStringLiteral("KOBETUCODE")).asInt64());
        own.paramByName(QStringLiteral("KCODE")).setString(child.fieldByName(QStringLiteral("KCODE")).asString());
        own.execute();
    }
    child.close();
    own.close();
    return FStatus;
}

// Carries the child's journals over through a tab-separated text file in SystemDef.TEMP. The
// export reads through the child's transaction and the import writes through the open data set's.
// Answers 1 once the import has run and 0 when the export failed.
int TGassanDataCtl::GassanSiwake()
{
    const QString path = dlparts::joinPath(SystemDef.TEMP, QStringLiteral("GassanSwk01.txt"));
    // The receiving branch is bound into a session value of the child's attachment and read
    // back by the journal query, so that no branch code stands in the statement's text.
    fb::Sql& child = *FBunsanIBSQL1;
    child.close();
    // The context value lives only for the child attachment's session, so it must be set on the
    // same attachment that the export below reads through.
    child.setSql(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'GASSAN_SCODE', :SCODE) FROM RDB$DATABASE"));
    child.paramByName(QStringLiteral("SCODE")).setString(FGassanSCODE);
    child.execQuery();
    child.close();
    QStringList columns = kSiwakeColumns.split(QLatin1Char(','));
    // Only the SCODE column is replaced. Every exported line therefore carries the receiving
    // branch, or a single space when the run was given none.
    for (QString& c : columns)
        if (c == QLatin1String("SCODE"))
            c = QStringLiteral("CAST(RDB$GET_CONTEXT('USER_SESSION', 'GASSAN_SCODE') AS VARCHAR(10)) AS SCODE");
    // Only lines with DELFLG 0 and TAISHAKU 1 are exported.
    const QStringList statement{QStringLiteral("SELECT %1 FROM SIWAKE_VIEW").arg(columns.join(QLatin1Char(','))),
                                QStringLiteral("WHERE (DELFLG=0)AND(TAISHAKU=1)")};
    TSiwakeTextIO io;
    io.setSeparator(QStringLiteral("\t"));
    io.setHWD(0);
    io.setProgressBox(nullptr);
    io.setMessageCtl(FMessageCtl);
    io.setIBTransaction(&FBunsanIBTransaction);
    io.setGassanIO(true);
    int answer = 0;
    // The export failing leaves the answer at 0, and runChild then rolls this child's sums back
    // with them.
    if (io.fnSiwakeOutput(path, QStringLiteral("\t"), statement)) {
        TSiwakeTextIO in;
        in.setSeparator(QStringLiteral("\t"));
        in.setHWD(0);
        in.setProgressBox(nullptr);
        in.setMessageCtl(FMessageCtl);
        in.setIBTransaction(&DM->IBTransactionDAT);
        in.setSCODE(FGassanSCODE);
        in.setHokaSitenGet(false);
        in.setWriteLock(false);
        in.setLogTxtWrite(false);
        in.setLogFormatType(1);
        in.setGassanIO(true);
        // The import commits the sums with the journals and leaves the run's transaction
        // open; a failure rolls both back and reaches the run.
        in.fnSiwakeInput(path, QStringLiteral("\t"));
        // Refused lines still answer 1: the rest of the file has landed, and the sums stay with
        // it.
        answer = 1;
        if (in.ErrCount() > 0)
            for (const QString& line : in.LogList())
                addEntry(brstError, -120, line);
    } else {
        // Journals that could not be carried over leave the child's sums out as well.
        for (const QString& line : io.LogList())
            addEntry(brstError, -120, line);
        // The general export message is added only when no error entry stands yet, so an earlier
        // failure is not followed by a second, vaguer one.
        if (FStatus >= 0)
            addEntry(brstError, -120, QStringLiteral(u"仕訳の書き出しに失敗しました。（%1）").arg(path));
    }
    // On 0, runChild raises an empty-text EConvertInfo, which rolls the sums back without adding a
    // further −120 entry.
    return answer;
}

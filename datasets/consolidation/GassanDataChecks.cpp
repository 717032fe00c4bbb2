// The consolidation run's department and account checks: each contradiction between the
// child and the consolidated data set becomes a log entry, and what is only missing in the
// consolidated data set (departments, assignments, account use, sub-accounts, balance rows)
// is copied from the child.

#include "datasets/consolidation/GassanDataCtl.h"

#include "common/AccInf.h"
#include "common/SystemDef.h"
#include "data/BumonList.h"
#include "data/DataModule.h"
#include "data/KamokuList.h"

#include <QDateTime>

namespace {

// Error texts for department use that differs between the child's branches, and between the
// consolidated data and the child.
const QString kMixedBumonChild =
    QStringLiteral(u"分散データ内の支店ごとの部門使用区分が混在しています。（\"使用する\"と\"使用しない\"が混在）");
const QString kMixedBumon =
    QStringLiteral(u"合算データと分散データの部門使用区分が混在しています。（\"使用する\"と\"使用しない\"が混在）");

// Appends the account as a bracketed suffix: user code 1110 and name N give （1110: N）.
QString detail(const QString& AUserCode, const QString& AName)
{
    return QStringLiteral(u"（%1: %2）").arg(AUserCode, AName);
}

// 0, 1, or 2 for two and more.
int capped(int AN) { return AN >= 2 ? 2 : AN; }

} // namespace

// Runs only with department management on. The child's branches must first agree on BUMEX. Then
// departments missing from the consolidated master are copied from the child. The consolidated
// branch's department assignments are compared with the child's before the missing ones are added.
// A contradiction logs error -110 and ends the check.
void TGassanDataCtl::CheckBumon()
{
    if (AccInf.BUMON_KANRI == 0)
        return;
    fb::Sql& child = *FBunsanIBSQL1;
    child.close();
    child.setSql(QStringLiteral("SELECT SCODE,BUMEX FROM SISETUMST WHERE SCODE<>'' ORDER BY SCODE"));
    child.execQuery();
    bool mixed = false, first = true;
    int previous = 0;
    // Any nonzero BUMEX counts as 1, and the scan stops at the first change: 0, 0, 2 reads as 0,
    // 0, 1 and is mixed at the third branch.
    for (; !child.eof() && !mixed; child.next()) {
        const int bumex = child.fieldByName(QStringLiteral("BUMEX")).asInteger() != 0 ? 1 : 0;
        mixed = !first && bumex != previous;
        previous = bumex;
        first = false;
    }
    child.close();
    if (mixed) {
        addEntry(brstError, -110, kMixedBumonChild);
        return;
    }

    // The consolidated data's departments, read on the data transaction; a code that GetListIndex
    // finds is already there.
    TBumonList list;
    list.SetTransaction(&DM->IBTransactionDAT);
    list.setZentai(true);
    list.Execute(QString());
    fb::Sql& own = *FIBSQL1;
    child.setSql(QStringLiteral("SELECT BCODE,BNAME FROM BUMONMST WHERE BCODE<>'' ORDER BY BCODE"));
    child.execQuery();
    for (; !child.eof(); child.next()) {
        const QString code = child.fieldByName(QStringLiteral("BCODE")).asString();
        // Only codes missing from the consolidated master are inserted, with the child's name and
        // an empty XSTR.
        if (list.GetListIndex(code, 1) >= 0)
            continue;
        own.close();
        own.setSql(QStringLiteral("INSERT INTO BUMONMST(BCODE,BNAME,XSTR) VALUES(:BCODE,:BNAME,'')"));
        own.paramByName(QStringLiteral("BCODE")).setString(code);
        own.paramByName(QStringLiteral("BNAME")).setString(child.fieldByName(QStringLiteral("BNAME")).asString());
        own.execute();
    }
    child.close();
    own.close();

    list.setZentai(true);
    // Reloaded for the consolidated branch: c is the number of its department items and k the
    // child's distinct assigned departments.
    list.Execute2(FGassanSCODE);
    const int c = list.ItemCount();
    // With FGassanSitenKbn nonzero, the child's rows with a branch code count; otherwise only
    // those with an empty one count.
    const QString where = FGassanSitenKbn != 0 ? QStringLiteral(" WHERE SCODE<>''") : QStringLiteral(" WHERE SCODE=''");
    fb::Sql& count = *FBunsanIBSQL3;
    count.close();
    count.setSql(QStringLiteral("SELECT COUNT(DISTINCT BCODE) AS RECCNT FROM SISETUBUM") + where);
    count.execQuery();
    const int k = count.fieldByName(QStringLiteral("RECCNT")).asInteger();
    count.close();
    // If neither side assigns departments, there is nothing to do. If the consolidated side
    // assigns some and the child none, it is an error. If only the child assigns, the consolidated
    // branch's BUMEX is first set to 1. If both assign, only the copy below runs.
    if (c == 0 && k == 0)
        return;
    if (c >= 1 && k == 0) {
        addEntry(brstError, -110, kMixedBumon);
        return;
    }
    if (c == 0) {
        own.setSql(QStringLiteral("UPDATE SISETUMST SET BUMEX=:BUMEX WHERE SCODE=:SCODE"));
        own.paramByName(QStringLiteral("BUMEX")).setInteger(1);
        own.paramByName(QStringLiteral("SCODE")).setString(FGassanSCODE);
        own.execute();
        own.close();
    }
    // Assignments the consolidated branch lacks are added under FGassanSCODE, tested against the
    // list that Execute2 loaded.
    child.setSql(QStringLiteral("SELECT DISTINCT BCODE FROM SISETUBUM") + where + QStringLiteral(" ORDER BY BCODE"));
    child.execQuery();
    for (; !child.eof(); child.next()) {
        const QString code = child.fieldByName(QStringLiteral("BCODE")).asString();
        if (list.GetListIndex(code, 1) >= 0)
            continue;
        own.close();
        own.setSql(QStringLiteral("INSERT INTO SISETUBUM(SCODE,BCODE) VALUES(:SCODE,:BCODE)"));
        own.paramByName(QStringLiteral("SCODE")).setString(FGassanSCODE);
        own.paramByName(QStringLiteral("BCODE")).setString(code);
        own.execute();
    }
    child.close();
    own.close();
}

// brztBasic always gives 1, and any type besides brztDunholt gives 0. For brztDunholt the
// consolidated USE (0 when the account is missing) is ORed with the child's: 5 and 2 give 7.
int TGassanDataCtl::MergeKamokuUse(const QString& AUserCode, int AChildUse)
{
    if (AccInf.ZaimuDataType == brztBasic)
        return 1;
    if (AccInf.ZaimuDataType != brztDunholt)
        return 0;
    fb::Sql& own = *FIBSQL2;
    own.close();
    own.setSql(QStringLiteral("SELECT USE FROM KAMOKUMST WHERE (USERCODE=:USERCODE)"));
    own.paramByName(QStringLiteral("USERCODE")).setString(AUserCode);
    own.execQuery();
    int use = 0;
    for (; !own.eof(); own.next())
        use = own.fieldByName(QStringLiteral("USE")).asInteger();
    own.close();
    return use | AChildUse;
}

// Checks each account the child uses against the consolidated data. With several branches, an
// account used in only some of them is an error, and any such error ends the check before anything
// is copied. Each account must then match in group, DAC and sub-account layout; a failed test logs
// -110 and moves on. Accounts that pass get their missing sub-accounts copied.
void TGassanDataCtl::CheckKamoku()
{
    fb::Sql& child = *FBunsanIBSQL1;
    // Sub-account use per branch: one column per branch, named by its position so that no
    // branch code stands in the statement's text; the codes themselves are bound.
    if (FGassanSitenList.size() > 1) {
        QString text = QStringLiteral("SELECT ");
        for (int i = 0; i < FGassanSitenList.size(); ++i)
            text += QStringLiteral("CASE WHEN SUM(CASE WHEN SCODE=CAST(:B%1 AS VARCHAR(10)) THEN 1 ELSE 0 END) >= 1 "
                                   "THEN 1 ELSE 0 END AS SIT%1,")
                        .arg(i);
        text += QStringLiteral("GROUPM0,KCODE,USERCODE,KNAME FROM KAMOKU_VIEW WHERE HCODE<>'' "
                               "GROUP BY GROUPM0,KCODE,USERCODE,KNAME ORDER BY GROUPM0,USERCODE");
        child.close();
        child.setSql(text);
        // The part before the first '=' is bound, so an entry "001=X" binds "001".
        for (int i = 0; i < FGassanSitenList.size(); ++i)
            child.paramByName(QStringLiteral("B%1").arg(i))
                .setString(FGassanSitenList[i].section(QLatin1Char('='), 0, 0));
        child.execQuery();
        bool found = false;
        for (; !child.eof(); child.next()) {
            for (int i = 0; i < FGassanSitenList.size(); ++i) {
                // A single branch without rows flags the account, and break keeps it to one entry
                // per account.
                if (child.fieldByName(QStringLiteral("SIT%1").arg(i)).asInteger() == 0) {
                    addEntry(brstError, -110,
                             QStringLiteral(u"分散データ内の支店ごとの補助使用区分が混在しています。") +
                                 detail(child.fieldByName(QStringLiteral("USERCODE")).asString(),
                                        child.fieldByName(QStringLiteral("KNAME")).asString()));
                    found = true;
                    break;
                }
            }
        }
        child.close();
        if (found)
            return;
    }

    TKamokuList accounts;
    accounts.SetTransaction(&DM->IBTransactionDAT);
    accounts.Execute(FGassanSCODE);

    QString where = QStringLiteral(" WHERE USE>0");
    // Only accounts in use are taken. For brztDunholt with FGassanJigyoKbn other than 16, USE must
    // hold every bit of that kind: kind 4 takes USE 6 and skips USE 3.
    if (AccInf.ZaimuDataType == brztDunholt && FGassanJigyoKbn != 16)
        where = QStringLiteral(" WHERE %1=BIN_AND(USE,%1)").arg(FGassanJigyoKbn);
    child.close();
    child.setSql(QStringLiteral("SELECT GROUPM0,KCODE,USERCODE,KNAME,KKANA,USE,HOJOSW,DAC FROM KAMOKUMST") + where +
                 QStringLiteral(" ORDER BY GROUPM0,USERCODE"));
    child.execQuery();
    fb::Sql& own = *FIBSQL1;
    fb::Sql& count = *FBunsanIBSQL3;
    // Counts consolidated rows matching two bound string values and closes the statement before
    // answering.
    const auto ownCount = [&](const QString& AText, const QString& AName1, const QString& AValue1,
                              const QString& AName2, const QString& AValue2) {
        own.close();
        own.setSql(AText);
        own.paramByName(AName1).setString(AValue1);
        own.paramByName(AName2).setString(AValue2);
        own.execQuery();
        const int n = own.fieldByName(QStringLiteral("RECCNT")).asInteger();
        own.close();
        return n;
    };
    for (; !child.eof(); child.next()) {
        const QString group = child.fieldByName(QStringLiteral("GROUPM0")).asString();
        const QString childKcode = child.fieldByName(QStringLiteral("KCODE")).asString();
        const QString user = child.fieldByName(QStringLiteral("USERCODE")).asString();
        const QString name = child.fieldByName(QStringLiteral("KNAME")).asString();
        const auto fail = [&](const QString& AText) { addEntry(brstError, -110, AText + detail(user, name)); };

        // The consolidated data must have the user code in the same group; otherwise an error is
        // logged and the next account follows.
        if (ownCount(QStringLiteral("SELECT COUNT(KCODE) AS RECCNT FROM KAMOKUMST "
                                    "WHERE GROUPM0=:GROUPM0 AND USERCODE=:USERCODE"),
                     QStringLiteral("GROUPM0"), group, QStringLiteral("USERCODE"), user) <= 0) {
            fail(QStringLiteral(u"合算データに科目コードが登録されていないか、科目分類に違いがありました。"));
            continue;
        }
        // The consolidated account with that user code must also have the same DAC.
        if (ownCount(
                QStringLiteral("SELECT COUNT(KCODE) AS RECCNT FROM KAMOKUMST WHERE DAC=:DAC AND USERCODE=:USERCODE"),
                QStringLiteral("DAC"), child.fieldByName(QStringLiteral("DAC")).asString(), QStringLiteral("USERCODE"),
                user) <= 0) {
            fail(QStringLiteral(u"科目の貸借区分に違いがありました。"));
            continue;
        }
        QString kcode;
        const int index = accounts.GetListIndex(user);
        // An account absent from the consolidated branch's list has name, kana, merged use,
        // operator and time rewritten on every row with its user code. Its KCODE is read back (the
        // last row's if there are several); a listed account takes the list's code.
        if (index < 0) {
            own.close();
            own.setSql(QStringLiteral("UPDATE KAMOKUMST SET KNAME=:KNAME,KKANA=:KKANA,USE=:USE,OPCODE=:OPCODE,"
                                      "RTIME=:RTIME WHERE USERCODE=:USERCODE"));
            own.paramByName(QStringLiteral("KNAME")).setString(name);
            own.paramByName(QStringLiteral("KKANA")).setString(child.fieldByName(QStringLiteral("KKANA")).asString());
            const int use = MergeKamokuUse(user, child.fieldByName(QStringLiteral("USE")).asInteger());
            own.paramByName(QStringLiteral("USE")).setInteger(use);
            own.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            own.paramByName(QStringLiteral("RTIME")).setDateTime(QDateTime::currentDateTime());
            own.paramByName(QStringLiteral("USERCODE")).setString(user);
            own.execute();
            own.close();
            own.setSql(QStringLiteral("SELECT KCODE,USERCODE FROM KAMOKUMST WHERE USERCODE=:USERCODE"));
            own.paramByName(QStringLiteral("USERCODE")).setString(user);
            own.execQuery();
            for (; !own.eof(); own.next())
                kcode = own.fieldByName(QStringLiteral("KCODE")).asString();
            own.close();
        } else {
            kcode = accounts.ItemGetterCode(index);
        }

        // Both must agree on whether the account keeps sub-account rows.
        own.close();
        // Both queries return one row per HCODE, so the counts are numbers of sub-account groups.
        // Through capped they compare as none, one, or two and more: 1 against 3 fails, 2 against
        // 5 passes.
        own.setSql(QStringLiteral("SELECT COUNT(DISTINCT SCODE) AS RECCNT,HCODE FROM KAMOKU_SZ "
                                  "WHERE (SCODE=:SCODE) AND (KCODE=:KCODE) GROUP BY HCODE"));
        own.paramByName(QStringLiteral("SCODE")).setString(FGassanSCODE);
        own.paramByName(QStringLiteral("KCODE")).setString(kcode);
        own.execQuery();
        int ownRows = 0;
        for (; !own.eof(); own.next())
            ++ownRows;
        own.close();
        count.close();
        count.setSql(QStringLiteral("SELECT COUNT(DISTINCT SCODE) AS RECCNT,HCODE FROM KAMOKU_SZ "
                                    "WHERE (KCODE=:KCODE) GROUP BY HCODE"));
        count.paramByName(QStringLiteral("KCODE")).setString(childKcode);
        count.execQuery();
        int childRows = 0;
        for (; !count.eof(); count.next())
            ++childRows;
        count.close();
        if (capped(ownRows) != capped(childRows)) {
            fail(QStringLiteral(u"科目または補助の使用区分に違いがありました。"));
            continue;
        }

        // Sub-accounts the consolidated branch already has for the user code. Each child
        // sub-account row with a nonempty HCODE missing from them goes to AddHojo while hojo still
        // sits on that row.
        THojoList subs;
        subs.SetTransaction(&DM->IBTransactionDAT);
        subs.Execute(FGassanSCODE, user);
        fb::Sql& hojo = *FBunsanIBSQL2;
        hojo.close();
        hojo.setSql(QStringLiteral(
            "SELECT DISTINCT H.KCODE,H.HCODE,H.HNAME,H.HKANA,H.REC,H.TAX_LCODE,H.TAX_RCODE,H.TAX_NUM,H.BPFLG "
            "FROM KAMOKU_SZ SZ INNER JOIN HOJOMST H ON(SZ.KCODE=H.KCODE AND SZ.HCODE=H.HCODE) "
            "WHERE (SZ.KCODE=:KCODE)AND(SZ.HCODE<>'') ORDER BY SZ.KCODE,SZ.HCODE"));
        hojo.paramByName(QStringLiteral("KCODE")).setString(childKcode);
        hojo.execQuery();
        for (; !hojo.eof(); hojo.next())
            if (subs.GetListIndex(hojo.fieldByName(QStringLiteral("HCODE")).asString()) < 0)
                AddHojo(group, kcode, childKcode);
        hojo.close();
    }
    child.close();
}

// The child's sub-account row under FBunsanIBSQL2 is added to the consolidated account
// AKCode, with its balance rows.
void TGassanDataCtl::AddHojo(const QString& AGroup, const QString& AKCode, const QString& AChildKCode)
{
    // The caller's cursor on FBunsanIBSQL2 supplies the sub-account, so it must stay on the row
    // while this runs.
    fb::Sql& h = *FBunsanIBSQL2;
    const QString hcode = h.fieldByName(QStringLiteral("HCODE")).asString();
    fb::Sql& own = *FIBSQL1;
    own.close();
    own.setSql(QStringLiteral("SELECT COUNT(KCODE) AS RECCNT FROM HOJOMST WHERE KCODE=:KCODE AND HCODE=:HCODE"));
    own.paramByName(QStringLiteral("KCODE")).setString(AKCode);
    own.paramByName(QStringLiteral("HCODE")).setString(hcode);
    own.execQuery();
    const bool exists = own.fieldByName(QStringLiteral("RECCNT")).asInteger() > 0;
    own.close();
    // The master row is inserted only when absent, copying the child's columns as they are and
    // stamping XSTR, time and operator.
    if (!exists) {
        own.setSql(QStringLiteral(
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME,HKANA,REC,TAX_LCODE,TAX_RCODE,TAX_NUM,BPFLG,XSTR,RTIME,OPCODE) "
            "VALUES(:KCODE,:HCODE,:HNAME,:HKANA,:REC,:TAX_LCODE,:TAX_RCODE,:TAX_NUM,:BPFLG,:XSTR,:RTIME,:OPCODE)"));
        own.paramByName(QStringLiteral("KCODE")).setString(AKCode);
        for (const char* n : {"HCODE", "HNAME", "HKANA", "REC", "TAX_LCODE", "TAX_RCODE", "TAX_NUM", "BPFLG"})
            own.paramByName(QLatin1String(n)).setVariant(h.fieldByName(QLatin1String(n)).asVariant());
        own.paramByName(QStringLiteral("XSTR")).setString(QString());
        own.paramByName(QStringLiteral("RTIME")).setDateTime(QDateTime::currentDateTime());
        own.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        own.execute();
        own.close();
    }
    fb::Sql& count = *FBunsanIBSQL3;
    count.close();
    count.setSql(QStringLiteral("SELECT COUNT(DISTINCT SCODE) AS RECCNT FROM KAMOKU_SZ "
                                "WHERE (KCODE=:KCODE) AND (HCODE=:HCODE)"));
    count.paramByName(QStringLiteral("KCODE")).setString(AChildKCode);
    count.paramByName(QStringLiteral("HCODE")).setString(hcode);
    count.execQuery();
    const int childBranches = count.fieldByName(QStringLiteral("RECCNT")).asInteger();
    count.close();
    // With no child balance rows for the sub-account, nothing more is added.
    if (childBranches == 0)
        return;

    // Departments are gathered into a list first because AddKamokuSz reuses FIBSQL2 and would
    // close this cursor.
    fb::Sql& depts = *FIBSQL2;
    depts.close();
    depts.setSql(QStringLiteral("SELECT DISTINCT BCODE FROM KAMOKU_SZ WHERE (SCODE=:SCODE) AND (KCODE=:KCODE) "
                                "ORDER BY BCODE"));
    depts.paramByName(QStringLiteral("SCODE")).setString(FGassanSCODE);
    depts.paramByName(QStringLiteral("KCODE")).setString(AKCode);
    depts.execQuery();
    QStringList codes;
    for (; !depts.eof(); depts.next())
        codes << depts.fieldByName(QStringLiteral("BCODE")).asString();
    depts.close();
    const bool medical = AccInf.ZaimuDataType == brztDunholt;
    for (const QString& d : codes) {
        // One balance row for each department the consolidated account already has under its
        // branch.
        AddKamokuSz(AGroup, FGassanSCODE, AKCode, d, hcode);
        // A second row under the whole branch " " is added only with SITEN_KANRI 1 and a
        // consolidated branch other than " ". For brztDunholt it is added only for department " ",
        // and in every case only when that row does not exist yet.
        if (AccInf.SITEN_KANRI != 1 || FGassanSCODE == QLatin1String(" "))
            continue;
        if (medical && d != QLatin1String(" "))
            continue;
        own.close();
        own.setSql(QStringLiteral("SELECT COUNT(DISTINCT SCODE) AS RECCNT FROM KAMOKU_SZ WHERE (SCODE=:SCODE) AND "
                                  "(KCODE=:KCODE) AND (HCODE=:HCODE) AND (BCODE=:BCODE)"));
        own.paramByName(QStringLiteral("SCODE")).setString(QStringLiteral(" "));
        own.paramByName(QStringLiteral("KCODE")).setString(AKCode);
        own.paramByName(QStringLiteral("HCODE")).setString(hcode);
        // A blank department is looked up as " ".
        own.paramByName(QStringLiteral("BCODE")).setString(d.trimmed().isEmpty() ? QStringLiteral(" ") : d);
        own.execQuery();
        const bool there = own.fieldByName(QStringLiteral("RECCNT")).asInteger() > 0;
        own.close();
        if (!there)
            AddKamokuSz(AGroup, QStringLiteral(" "), AKCode, d, hcode);
    }
}

// Inserts one balance row with zero amounts. A blank department becomes " " and is always written.
// A coded one is written only when FGassanBumonKbn is 2, or 1 with a group from "4000" up to below
// "8000" in string order: group 5100 with kind 1 is written, 2100 is skipped. Department 00 gets
// 100 in each HAIBUN column, others 0.
void TGassanDataCtl::AddKamokuSz(const QString& AGroup, const QString& ASCODE, const QString& AKCode,
                                 const QString& ABCODE, const QString& AHCODE)
{
    const QString d = ABCODE.trimmed();
    bool hundred = false;
    QString bcode = QStringLiteral(" ");
    if (!d.isEmpty()) {
        const bool pl = AGroup >= QLatin1String("4000") && AGroup < QLatin1String("8000");
        if (!((FGassanBumonKbn == 1 && pl) || FGassanBumonKbn == 2))
            return;
        bcode = d;
        hundred = d == QLatin1String("00");
    }
    QString columns, values;
    // Builds HAIBUN01 to HAIBUN16 and their parameters, each with a trailing comma, so KAKOZAN and
    // its 0 follow directly in the statement text.
    for (int n = 1; n <= 16; ++n) {
        // Zero-padded to two digits: 1 gives 01.
        columns += QStringLiteral("HAIBUN%1,").arg(n, 2, 10, QLatin1Char('0'));
        values += QStringLiteral(":HAIBUN%1,").arg(n, 2, 10, QLatin1Char('0'));
    }
    fb::Sql& own = *FIBSQL2;
    own.close();
    own.setSql(QStringLiteral("INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE,KAISIZAN,%1KAKOZAN,KISHU_KOMI,KISHU_NUKI) "
                              "VALUES(:SCODE,:KCODE,:HCODE,:BCODE,0,%2 0,0,0)")
                   .arg(columns, values));
    own.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
    own.paramByName(QStringLiteral("KCODE")).setString(AKCode);
    own.paramByName(QStringLiteral("HCODE")).setString(AHCODE);
    own.paramByName(QStringLiteral("BCODE")).setString(bcode);
    for (int n = 1; n <= 16; ++n)
        own.paramByName(QStringLiteral("HAIBUN%1").arg(n, 2, 10, QLatin1Char('0')))
            .setCurrency(Currency::fromUnits(hundred ? 100 : 0));
    own.execute();
    own.close();
}

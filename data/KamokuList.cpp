/*
 * Fills two picker lists from KAMOKU_VIEW2 through two statements bound to DM's data database:
 * accounts for TKamokuList, and the sub-accounts of one account for THojoList. Execute clears the
 * list, records the branch, and runs fill inside masterlist::runFill. fill optionally adds a top
 * row, then reads rows and, when asked, XSTR texts. The record vector and FItemString grow
 * together, index for index, so row k of one always matches line k of the other. FItemCount is set
 * from FItemString after every fill, failed or not, and it bounds every Item getter.
 */
#include "data/KamokuList.h"

#include "common/AccInf.h"
#include "data/DataModule.h"
#include "data/MasterListFill.h"
#include "data/MasterListLines.h"
#include "data/SqlTextParts.h"

namespace {

// The tax kind of a row that has none (the top row, an index out of range).
constexpr int kNoTaxKind = 910;

// Short field readers for the row loops below; each looks the column up by name on every call.
QString s(fb::Sql& q, const char* name) { return q.fieldByName(QLatin1String(name)).asString(); }
int i(fb::Sql& q, const char* name) { return q.fieldByName(QLatin1String(name)).asInteger(); }

// Conditions joined by AJoin after every one but the last, with no separator: "(a) OR(b)".
QString joined(const QStringList& AItems, const QString& AFormat, const QString& AJoin)
{
    // For example, items {"01","02"} with format "(GROUPM0='%1')" and join " OR" give
    // "(GROUPM0='01') OR(GROUPM0='02')". An empty list gives the empty text, but callers only pass
    // non-empty lists.
    QString out;
    for (int k = 0; k < AItems.size(); ++k) {
        out += AFormat.arg(sqlLiteralText(AItems[k]));
        if (k + 1 < AItems.size())
            out += AJoin;
    }
    return out;
}

} // namespace

// --- Accounts ------------------------------------------------------------------------------

TKamokuList::TKamokuList()
{
    // Both statements start on DM's data database and its default transaction; SetTransaction
    // moves both together.
    for (fb::Sql* q : {&FIBSQL1, &FIBSQL2}) {
        q->setDatabase(&DM->IBDatabaseDAT);
        q->setTransaction(&DM->IBTransactionDAT);
    }
}

void TKamokuList::SetTransaction(fb::Transaction* AIBTransaction)
{
    FIBSQL1.setTransaction(AIBTransaction);
    FIBSQL2.setTransaction(AIBTransaction);
}

void TKamokuList::Clear()
{
    FKamokuListRec.clear();
    FItemString.clear();
    FItemCount = 0;
    FSCODE.clear();
}

// Example without a branch: BP "P", groups {"1"} and excluded {"K1","K2"} give "WHERE
// (BPFLG='P')", "AND ((GROUPM0='1'))" and "AND ((KCODE<>'K1') AND(KCODE<>'K2'))". With no branch
// and no conditions the list is empty and the statement has no WHERE at all.
QStringList fnKamokuListConditions(const QString& ASCODE, const QString& ASelectBP, const QStringList& ASelectGroups,
                                   const QStringList& AKinsiKamoku)
{
    QStringList conditions;
    if (ASelectBP == QLatin1String("B"))
        conditions << QStringLiteral("BPFLG='B'");
    else if (ASelectBP == QLatin1String("P"))
        conditions << QStringLiteral("BPFLG='P'");
    if (!ASelectGroups.isEmpty())
        conditions << joined(ASelectGroups, QStringLiteral("(GROUPM0='%1')"), QStringLiteral(" OR"));
    if (!AKinsiKamoku.isEmpty())
        conditions << joined(AKinsiKamoku, QStringLiteral("(KCODE<>'%1')"), QStringLiteral(" AND"));

    QStringList lines;
    // The branch line carries the :SCODE parameter, which fill binds under the same test of ASCODE
    // being non-empty.
    if (!ASCODE.isEmpty()) {
        lines << QStringLiteral("WHERE (SCODE=:SCODE)");
        for (const QString& c : conditions)
            lines << QStringLiteral("AND (%1)").arg(c);
    } else {
        for (const QString& c : conditions)
            lines << QStringLiteral("%1 (%2)").arg(lines.isEmpty() ? QStringLiteral("WHERE") : QStringLiteral("AND"),
                                                   c);
    }
    return lines;
}

// Adds AccInf.SHOKUTI to FKinsiKamoku itself, not to a copy. The contains check keeps repeated
// fills from appending it twice.
QStringList TKamokuList::conditionLines()
{
    // The sundry account is no profit-and-loss account; it stays excluded afterwards.
    if (FSelectBP == QLatin1String("P") && !FKinsiKamoku.contains(AccInf.SHOKUTI))
        FKinsiKamoku << AccInf.SHOKUTI;
    return fnKamokuListConditions(FSCODE, FSelectBP, FSelectGroups, FKinsiKamoku);
}

void TKamokuList::Execute(const QString& ASCODE)
{
    // Clear also empties FSCODE, so FSCODE always belongs to the latest Execute; IsHojoBumon reads
    // it later.
    Clear();
    FSCODE = ASCODE;
    masterlist::runFill(FIBSQL1.transaction(), QStringLiteral("TKamokuList.Execute"),
                        QStringLiteral(u"科目リストの取得に失敗しました。"), [&] {
                            // On failure both statements are closed so the next call can set new
                            // SQL. FItemCount still takes the rows read so far, so the getters
                            // show the partial list. The rethrow lets runFill report and propagate
                            // the error.
                            try {
                                fill(ASCODE);
                                // The extra-field texts are applied only after every row exists,
                                // because they are matched to rows by code.
                                if (FExFieldSansyoFlg)
                                    readExFields();
                            } catch (...) {
                                FIBSQL1.close();
                                FIBSQL2.close();
                                FItemCount = static_cast<int>(FItemString.size());
                                throw;
                            }
                            FItemCount = static_cast<int>(FItemString.size());
                        });
}

void TKamokuList::fill(const QString& ASCODE)
{
    // Computed once so that the count query and the row query apply the same filter.
    const QStringList where = conditionLines();
    // Closes before setting the SQL and binds SCODE only when a branch is given, matching the
    // WHERE line that conditionLines produced.
    auto open = [&](const QString& AFirst, const QStringList& ATail) {
        FIBSQL1.close();
        FIBSQL1.setSql((QStringList{AFirst} + where + ATail).join(QLatin1Char('\n')));
        if (!ASCODE.isEmpty())
            FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
        FIBSQL1.execQuery();
    };
    open(QStringLiteral("SELECT DISTINCT COUNT(KCODE) AS RECCNT FROM KAMOKU_VIEW2"), {});
    // The count serves only to reserve capacity; the +1 below leaves room for a top row.
    const qint64 count = FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInt64();
    FIBSQL1.close();
    FKamokuListRec.reserve(static_cast<std::size_t>(count) + 1);

    // The top row has empty codes, so GetListIndex("") and GetListIndex2("") find it at index 0.
    // Its tax kinds equal the out-of-range default.
    if (!FTopItem.isEmpty()) {
        TKamokuListRec top;
        top.NAME = FTopItem;
        top.LTCODE = top.RTCODE = kNoTaxKind;
        FKamokuListRec.push_back(top);
        FItemString << (FUseFilterCombo ? masterlist::filterComboLine({FTopItem, QString(), QString()}) : FTopItem);
    }

    // Rows come ordered by account group, then user code, and that order becomes the list's index
    // order.
    open(QStringLiteral("SELECT DISTINCT GROUPM0,KCODE,USERCODE,KNAME,BPFLG,KKANA,KTAX_LCODE,KTAX_RCODE,KZEIRITUKBN "
                        "FROM KAMOKU_VIEW2"),
         {QStringLiteral("ORDER BY GROUPM0,USERCODE")});
    while (!FIBSQL1.eof()) {
        TKamokuListRec r;
        r.GCODE = s(FIBSQL1, "GROUPM0");
        r.CODE = s(FIBSQL1, "KCODE");
        r.USERCODE = s(FIBSQL1, "USERCODE");
        r.NAME = s(FIBSQL1, "KNAME");
        r.BPFLG = s(FIBSQL1, "BPFLG");
        r.KANA = s(FIBSQL1, "KKANA");
        r.LTCODE = i(FIBSQL1, "KTAX_LCODE");
        r.RTCODE = i(FIBSQL1, "KTAX_RCODE");
        r.ZeirituKbn = i(FIBSQL1, "KZEIRITUKBN");
        FKamokuListRec.push_back(r);
        // Plain lines look like "USERCODE:NAME". Filter-combo lines pass the kana and name through
        // masterlist::quotesToApostrophes, while the record keeps the texts as read.
        FItemString << (FUseFilterCombo
                            ? masterlist::filterComboLine({r.USERCODE, masterlist::quotesToApostrophes(r.KANA),
                                                           masterlist::quotesToApostrophes(r.NAME)})
                            : QStringLiteral("%1:%2").arg(r.USERCODE, r.NAME));
        FIBSQL1.next();
    }
    FIBSQL1.close();
}

// Reads every KAMOKUMST row with no branch or filter, keys the texts by KCODE, and matches them to
// each row's CODE. Rows absent from the master and the top row keep an empty ExField.
void TKamokuList::readExFields()
{
    FIBSQL2.close();
    FIBSQL2.setSql(QStringLiteral("SELECT GROUPM0,KCODE,USERCODE,XSTR FROM KAMOKUMST\n"
                                  "ORDER BY GROUPM0,USERCODE"));
    FIBSQL2.execQuery();
    const QHash<QString, QString> texts = masterlist::exFieldsByCode(FIBSQL2, QStringLiteral("KCODE"));
    FIBSQL2.close();
    masterlist::applyExFields(FKamokuListRec, texts, [](const TKamokuListRec& r) { return r.CODE; });
}

// Linear search over all records; the first match wins.
int TKamokuList::GetListIndex(const QString& AUSERCODE) const
{
    for (int k = 0; k < static_cast<int>(FKamokuListRec.size()); ++k)
        if (FKamokuListRec[k].USERCODE == AUSERCODE)
            return k;
    return -1;
}

int TKamokuList::GetListIndex2(const QString& AKCODE) const
{
    for (int k = 0; k < static_cast<int>(FKamokuListRec.size()); ++k)
        if (FKamokuListRec[k].CODE == AKCODE)
            return k;
    return -1;
}

// Returns the empty text when the code is not in the list.
QString TKamokuList::KCODEtoUC_KCODE(const QString& AKCODE) const
{
    const int k = GetListIndex2(AKCODE);
    return k >= 0 ? FKamokuListRec[k].USERCODE : QString();
}

QString TKamokuList::UC_KCODEtoKCODE(const QString& AUC_KCODE) const
{
    const int k = GetListIndex(AUC_KCODE);
    return k >= 0 ? FKamokuListRec[k].CODE : QString();
}

// Updates every KAMOKUMST row with this user code and commits through the guard. The ExField of
// the list's own record is not changed; a new Execute reads the new text.
void TKamokuList::UpdateExField(const QString& AUKCODE, const QString& AExField)
{
    fb::TransactionGuard guard(*FIBSQL1.transaction());
    FIBSQL1.close();
    FIBSQL1.setSql(QStringLiteral("UPDATE KAMOKUMST SET XSTR=:XSTR\n"
                                  "WHERE USERCODE=:USERCODE"));
    FIBSQL1.paramByName(QStringLiteral("XSTR")).setString(AExField);
    FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUKCODE);
    FIBSQL1.execute();
    FIBSQL1.close();
    guard.commit();
}

// ORs the bits over all matching KAMOKU_VIEW rows. For example, one row with HCODE "01" and a
// blank BCODE plus one with BCODE "B1" give 3. Codes are trimmed, so a code of spaces counts as
// none. The query uses FIBSQL1, the same statement that fill uses.
int TKamokuList::IsHojoBumon(const QString& AUC_KCODE)
{
    return masterlist::runQuiet(FIBSQL1.transaction(), 0, [&] {
        FIBSQL1.close();
        const bool branch = !FSCODE.isEmpty();
        FIBSQL1.setSql(QStringLiteral("SELECT SCODE,BCODE,KCODE,HCODE FROM KAMOKU_VIEW\n") +
                       (branch ? QStringLiteral("WHERE SCODE=:SCODE AND USERCODE=:USERCODE")
                               : QStringLiteral("WHERE USERCODE=:USERCODE")));
        if (branch)
            FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(FSCODE);
        FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUC_KCODE);
        FIBSQL1.execQuery();
        int bits = 0;
        while (!FIBSQL1.eof()) {
            if (!s(FIBSQL1, "HCODE").trimmed().isEmpty())
                bits |= 1;
            if (!s(FIBSQL1, "BCODE").trimmed().isEmpty())
                bits |= 2;
            FIBSQL1.next();
        }
        FIBSQL1.close();
        return bits;
    });
}

QString TKamokuList::ItemStrings() const { return masterlist::itemStrings(FItemString); }
// Bounds come from FItemCount, not from the vector size.
QString TKamokuList::Item(int AIndex) const { return inRange(AIndex) ? FItemString[AIndex] : QString(); }
QString TKamokuList::ItemGCODE(int AIndex) const { return inRange(AIndex) ? FKamokuListRec[AIndex].GCODE : QString(); }
QString TKamokuList::ItemCode(int AIndex) const { return inRange(AIndex) ? FKamokuListRec[AIndex].CODE : QString(); }
QString TKamokuList::ItemUserCode(int AIndex) const
{
    return inRange(AIndex) ? FKamokuListRec[AIndex].USERCODE : QString();
}
QString TKamokuList::ItemName(int AIndex) const { return inRange(AIndex) ? FKamokuListRec[AIndex].NAME : QString(); }
QString TKamokuList::ItemBPFlg(int AIndex) const { return inRange(AIndex) ? FKamokuListRec[AIndex].BPFLG : QString(); }
QString TKamokuList::ItemExField(int AIndex) const
{
    return inRange(AIndex) ? FKamokuListRec[AIndex].ExField : QString();
}
QString TKamokuList::ItemKensakuKey(int AIndex) const
{
    return inRange(AIndex) ? FKamokuListRec[AIndex].KensakuKey : QString();
}
int TKamokuList::ItemLTCODE(int AIndex) const { return inRange(AIndex) ? FKamokuListRec[AIndex].LTCODE : kNoTaxKind; }
int TKamokuList::ItemRTCODE(int AIndex) const { return inRange(AIndex) ? FKamokuListRec[AIndex].RTCODE : kNoTaxKind; }
int TKamokuList::ItemZeirituKbn(int AIndex) const { return inRange(AIndex) ? FKamokuListRec[AIndex].ZeirituKbn : 0; }

// --- Sub-accounts --------------------------------------------------------------------------

THojoList::THojoList()
{
    for (fb::Sql* q : {&FIBSQL1, &FIBSQL2}) {
        q->setDatabase(&DM->IBDatabaseDAT);
        q->setTransaction(&DM->IBTransactionDAT);
    }
}

void THojoList::SetTransaction(fb::Transaction* AIBTransaction)
{
    FIBSQL1.setTransaction(AIBTransaction);
    FIBSQL2.setTransaction(AIBTransaction);
}

void THojoList::Clear()
{
    FHojoListRec.clear();
    FItemString.clear();
    FItemCount = 0;
    FSCODE.clear();
    FUSERCODE.clear();
}

// Same flow as TKamokuList::Execute, except that the extra fields are read inside fill. FUSERCODE
// records the account of the last fill.
void THojoList::Execute(const QString& ASCODE, const QString& AUSERCODE)
{
    Clear();
    FSCODE = ASCODE;
    FUSERCODE = AUSERCODE;
    masterlist::runFill(FIBSQL1.transaction(), QStringLiteral("THojoList.Execute"),
                        QStringLiteral(u"補助リストの取得に失敗しました。"), [&] {
                            try {
                                fill(ASCODE, AUSERCODE);
                            } catch (...) {
                                FIBSQL1.close();
                                FIBSQL2.close();
                                FItemCount = static_cast<int>(FItemString.size());
                                throw;
                            }
                            FItemCount = static_cast<int>(FItemString.size());
                        });
}

void THojoList::fill(const QString& ASCODE, const QString& AUSERCODE)
{
    // The top row, when there is one, comes first, exactly as in the account list.
    if (!FTopItem.isEmpty()) {
        THojoListRec top;
        top.NAME = FTopItem;
        top.LTCODE = top.RTCODE = kNoTaxKind;
        FHojoListRec.push_back(top);
        FItemString << (FUseFilterCombo ? masterlist::filterComboLine({FTopItem, QString(), QString()}) : FTopItem);
    }
    const bool branch = !ASCODE.isEmpty();
    FIBSQL1.close();
    // Rows whose HCODE is a single space are left out. The rest are ordered by HCODE, which
    // becomes the index order.
    FIBSQL1.setSql(
        QStringLiteral("SELECT DISTINCT HCODE,HNAME,HKANA,HTAX_LCODE,HTAX_RCODE,HZEIRITUKBN FROM KAMOKU_VIEW2\n") +
        (branch ? QStringLiteral("WHERE SCODE=:SCODE AND USERCODE=:USERCODE AND HCODE<>' ' \n")
                : QStringLiteral("WHERE USERCODE=:USERCODE AND HCODE<>' ' \n")) +
        QStringLiteral("ORDER BY HCODE"));
    if (branch)
        FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
    FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUSERCODE);
    FIBSQL1.execQuery();
    while (!FIBSQL1.eof()) {
        THojoListRec r;
        r.CODE = s(FIBSQL1, "HCODE");
        r.NAME = s(FIBSQL1, "HNAME");
        r.KANA = s(FIBSQL1, "HKANA");
        r.LTCODE = i(FIBSQL1, "HTAX_LCODE");
        r.RTCODE = i(FIBSQL1, "HTAX_RCODE");
        r.ZeirituKbn = i(FIBSQL1, "HZEIRITUKBN");
        FHojoListRec.push_back(r);
        // Plain lines look like "HCODE:HNAME".
        FItemString << (FUseFilterCombo ? masterlist::filterComboLine({r.CODE, masterlist::quotesToApostrophes(r.KANA),
                                                                       masterlist::quotesToApostrophes(r.NAME)})
                                        : QStringLiteral("%1:%2").arg(r.CODE, r.NAME));
        FIBSQL1.next();
    }
    FIBSQL1.close();

    // Texts come from HOJOMST joined to KAMOKUMST on KCODE and filtered by user code only, without
    // the branch. They are keyed by HCODE.
    if (FExFieldSansyoFlg) {
        FIBSQL2.close();
        FIBSQL2.setSql(QStringLiteral("SELECT HM.HCODE,HM.XSTR FROM HOJOMST HM\n"
                                      "INNER JOIN KAMOKUMST KM ON(KM.KCODE=HM.KCODE)\n"
                                      "WHERE KM.USERCODE=:USERCODE AND HM.HCODE<>' ' \n"
                                      "ORDER BY HM.HCODE"));
        FIBSQL2.paramByName(QStringLiteral("USERCODE")).setString(AUSERCODE);
        FIBSQL2.execQuery();
        const QHash<QString, QString> texts = masterlist::exFieldsByCode(FIBSQL2, QStringLiteral("HCODE"));
        FIBSQL2.close();
        masterlist::applyExFields(FHojoListRec, texts, [](const THojoListRec& r) { return r.CODE; });
    }
}

// Linear search by sub-account code; the first match wins, and an empty code finds the top row.
int THojoList::GetListIndex(const QString& AHCODE) const
{
    for (int k = 0; k < static_cast<int>(FHojoListRec.size()); ++k)
        if (FHojoListRec[k].CODE == AHCODE)
            return k;
    return -1;
}

// Matches the HOJOMST row by internal account code plus sub-account code and commits through the
// guard. The list's records are not refreshed.
void THojoList::UpdateExField(const QString& AKCODE, const QString& AHCODE, const QString& AExField)
{
    fb::TransactionGuard guard(*FIBSQL1.transaction());
    FIBSQL1.close();
    FIBSQL1.setSql(QStringLiteral("UPDATE HOJOMST SET XSTR=:XSTR\n"
                                  "WHERE KCODE=:KCODE AND HCODE=:HCODE"));
    FIBSQL1.paramByName(QStringLiteral("XSTR")).setString(AExField);
    FIBSQL1.paramByName(QStringLiteral("KCODE")).setString(AKCODE);
    FIBSQL1.paramByName(QStringLiteral("HCODE")).setString(AHCODE);
    FIBSQL1.execute();
    FIBSQL1.close();
    guard.commit();
}

QString THojoList::ItemStrings() const { return masterlist::itemStrings(FItemString); }
QString THojoList::Item(int AIndex) const { return inRange(AIndex) ? FItemString[AIndex] : QString(); }
QString THojoList::ItemCode(int AIndex) const { return inRange(AIndex) ? FHojoListRec[AIndex].CODE : QString(); }
QString THojoList::ItemName(int AIndex) const { return inRange(AIndex) ? FHojoListRec[AIndex].NAME : QString(); }
QString THojoList::ItemExField(int AIndex) const { return inRange(AIndex) ? FHojoListRec[AIndex].ExField : QString(); }
QString THojoList::ItemKensakuKey(int AIndex) const
{
    return inRange(AIndex) ? FHojoListRec[AIndex].KensakuKey : QString();
}
// Out of range the tax kinds are 910, as for a top row.
int THojoList::ItemLTCODE(int AIndex) const { return inRange(AIndex) ? FHojoListRec[AIndex].LTCODE : kNoTaxKind; }
int THojoList::ItemRTCODE(int AIndex) const { return inRange(AIndex) ? FHojoListRec[AIndex].RTCODE : kNoTaxKind; }
int THojoList::ItemZeirituKbn(int AIndex) const { return inRange(AIndex) ? FHojoListRec[AIndex].ZeirituKbn : 0; }

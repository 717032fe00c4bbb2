// The list of the operator's branches, read from the data set with each branch's colour.
#include "data/SitenList.h"

#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/TransactionOrReport.h"
#include "data/DataModule.h"
#include "data/MasterListLines.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Transaction.h"

#include <map>
#include <optional>

namespace {

// Message passed to pcReportFailure when reading the list fails, in both the medical and the basic
// reading.
const QString kListFailed = QStringLiteral(u"支店リストの取得に失敗しました。");
// Tag given both to failure reports and to the plain message boxes, so all of them name the same
// source.
const QString kTag = QStringLiteral("TSitenList.Execute");

// The colour of a branch without one of its own.
constexpr int kDefaultSitenColor = 0xFFAF80;

// The permit-of-all test: PERMIT is 1 only when the operator has a permit for every branch.
const QStringList kPermitOfAll = {
    QStringLiteral("SELECT"),
    QStringLiteral(" CASE WHEN MIN(CASE WHEN S.SCODE IN (SELECT SCODE FROM OPLICENSE WHERE OPCODE=:OPCODE) THEN 1"),
    QStringLiteral("      ELSE 0"),
    QStringLiteral("      END)=1 THEN 1"),
    QStringLiteral(" ELSE 0 END AS PERMIT"),
    QStringLiteral("FROM SISETUMST S"),
    QStringLiteral("WHERE S.SCODE <> ''"),
};

// Chooses between the medical reading (business kinds, the head-office code "00", KIKANCODE) and
// the basic reading.
bool isMedical() { return AccInf.ZaimuDataType == brztDunholt; }

// A plain message box, as the basic reading shows them before it reports a database error.
void plainMessage(const QString& AText)
{
    // Each call shows one box, so a database failure in the basic reading shows three boxes before
    // the report itself.
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Information;
    r.text = AText;
    r.tag = kTag;
    platform::messageSink().show(r);
}

// Connection parameters, one per line, with the password's value hidden.
QString shownParams(const QStringList& AParams)
{
    // "password=" is nine characters, so left(9) keeps the key as it was written and only the
    // value is replaced; for example "Password=abc" becomes "Password=********".
    QStringList out;
    for (const QString& p : AParams) {
        if (p.startsWith(QStringLiteral("password="), Qt::CaseInsensitive))
            out << p.left(9) + QStringLiteral("********");
        else
            out << p;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The query starts on the data database's own transaction; SetTransaction can switch it to a
// caller's transaction before Execute.
TSitenList::TSitenList()
{
    FIBSQL1.setDatabase(&DM->IBDatabaseDAT);
    FIBSQL1.setTransaction(&DM->IBTransactionDAT);
}

// FOPCODE goes back to 0, but FReadType and the flags stay set for the next Execute.
void TSitenList::Clear()
{
    FSitenListRec.clear();
    FItemString.clear();
    FItemCount = 0;
    FOPCODE = 0;
}

// From then on, read decides from this transaction whether it started the work itself; a null
// pointer leaves the reading without a guard.
void TSitenList::SetTransaction(fb::Transaction* AIBTransaction) { FIBSQL1.setTransaction(AIBTransaction); }

// For basic data the entry-group flag is forced on and stays on for later calls; for medical data
// it keeps whatever was set before.
void TSitenList::Execute(int AOPCODE)
{
    if (isMedical()) {
        read(AOPCODE, true);
    } else {
        FUseEntryGroup = true;
        read(AOPCODE, false);
    }
}

// The caller's flag is stored only for medical data, the only reading that uses it.
void TSitenList::Execute(int AOPCODE, bool AUseEntryGroup)
{
    if (isMedical()) {
        FUseEntryGroup = AUseEntryGroup;
        read(AOPCODE, true);
    } else {
        read(AOPCODE, false);
    }
}

// Everything is cleared first, so a failed reading leaves no rows from an earlier one and
// ItemCount stays 0.
void TSitenList::read(int AOPCODE, bool AMedical)
{
    Clear();
    // -1 turns off the operator restriction in readSections; any other code limits rows to the
    // operator's OPLICENSE entries.
    FOPCODE = DM->IsDataAccessSeigenNasi() ? -1 : AOPCODE;
    fb::Transaction* tr = FIBSQL1.transaction();
    // Started here when not active; a failure to start counts as this reading's own.
    const bool started = tr && !tr->inTransaction();
    // started is captured before the guard exists, because creating the guard can begin the
    // transaction.
    try {
        // What was started here is committed, also after a failure.
        std::optional<fb::TransactionGuard> guard;
        // A null transaction means no guard, and the queries run on whatever the query object
        // holds.
        if (tr)
            guard.emplace(*tr, fb::EndRule::Commit);
        readSections(AMedical);
        // ItemCount is set only after all sections succeed, so the accessors see rows only from a
        // complete reading.
        FItemCount = static_cast<int>(FItemString.size());
        if (guard)
            guard->commit();
    } catch (const std::exception& e) {
        // The query is closed before anything is reported, so the open cursor does not outlive the
        // failure.
        FIBSQL1.close();
        if (AMedical) {
            // Reported only when this reading started the transaction.
            if (started)
                pcReportFailure(e, kTag, kListFailed);
        } else {
            // Reported whatever transaction it ran in; a database error first shows the
            // state of the data connection.
            if (dynamic_cast<const fb::Error*>(&e)) {
                // Connected flag, database name and parameters, with the password masked, are
                // shown only for database errors; other exceptions go straight to the report.
                const fb::Database& dat = DM->IBDatabaseDAT;
                plainMessage(QStringLiteral("connect=") +
                             (dat.connected() ? QStringLiteral("True") : QStringLiteral("False")));
                plainMessage(dat.databaseName());
                plainMessage(shownParams(dat.params()));
            }
            pcReportFailure(e, kTag, kListFailed);
        }
        // The basic reading commits a caller's transaction as well (the guard adopts it and
        // commits it quietly as it goes); then the error is raised again.
        if (tr && !AMedical) {
            // The block ends at once, so the adopted transaction is committed before the error is
            // raised again.
            fb::TransactionGuard adopted(*tr, fb::EndRule::Commit, fb::Begin::Adopt);
        }
        throw;
    }
}

// OPCODE is bound only for restricted queries, because the unrestricted SQL has no :OPCODE
// parameter and binding it would fail.
void TSitenList::openQuery(const QStringList& ALines, bool ARestricted)
{
    FIBSQL1.close();
    FIBSQL1.setSql(ALines.join(QLatin1Char('\n')));
    if (ARestricted)
        FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(FOPCODE);
    FIBSQL1.execQuery();
}

// Records and display lines are appended together, so index i means the same entry in both lists.
void TSitenList::addRow(const TSitenListRec& ARec, const QString& ALine)
{
    FSitenListRec.push_back(ARec);
    FItemString << ALine;
}

// The whole-company row has the code " ", type 0 and colour 0, so ItemColor shows the default
// colour for it.
void TSitenList::addWholeCompany(const QString& ALabel, bool AMedical, int ABumonKanri, bool AReadExtra)
{
    TSitenListRec r;
    r.CODE = QStringLiteral(" ");
    r.NAME = ALabel;
    r.BLType = 0;
    r.JigyoType = AMedical ? 0 : 1;
    r.BumonKanri = ABumonKanri;
    r.Color = 0;
    if (AReadExtra) {
        // The company's own extra information: the row with an empty code.
        openQuery({QStringLiteral("SELECT S.SCODE,S.SNAME,S.BUMEX,S.XSTR FROM SISETUMST S"),
                   QStringLiteral("WHERE (S.SCODE='')"), QStringLiteral("ORDER BY S.SCODE")},
                  false);
        // If several rows had an empty code, the last one's values would win; with none, RendoCode
        // and KikanCode stay empty.
        while (!FIBSQL1.eof()) {
            const QString xstr = FIBSQL1.fieldByName(QStringLiteral("XSTR")).asString();
            r.RendoCode = TDM::GetSitenExInfoValue(xstr, QStringLiteral("RENDOCODE")).toString();
            if (AMedical)
                r.KikanCode = TDM::GetSitenExInfoValue(xstr, QStringLiteral("KIKANCODE")).toString();
            FIBSQL1.next();
        }
        FIBSQL1.close();
    }
    addRow(r, FUseFilterCombo ? masterlist::filterComboLine({ALabel, QString(), QString()}) : ALabel);
}

// In the restricted form, MIN over a group's members is 1 only if every member branch is in the
// operator's licence, so one unlicensed branch drops the whole group; the unrestricted form gives
// every group PERMIT 1.
void TSitenList::readEntryGroups(bool ARestricted, int ABLType, int AJigyoType)
{
    if (ARestricted)
        openQuery({QStringLiteral("SELECT G.GCODE,G.GNAME,"),
                   QStringLiteral(
                       " CASE WHEN MIN(CASE WHEN S.SCODE IN (SELECT SCODE FROM OPLICENSE WHERE OPCODE=:OPCODE) THEN 1"),
                   QStringLiteral("      ELSE 0"), QStringLiteral("      END)=1 THEN 1"), QStringLiteral(" ELSE 0"),
                   QStringLiteral(" END AS PERMIT"), QStringLiteral("FROM SISETUGROUPLIST S"),
                   QStringLiteral("INNER JOIN SISETUGROUP G ON (S.GCODE=G.GCODE)"),
                   QStringLiteral("WHERE S.SCODE <> ''"), QStringLiteral("GROUP BY G.GCODE,G.GNAME"),
                   QStringLiteral("ORDER BY G.GCODE")},
                  true);
    else
        openQuery({QStringLiteral("SELECT G.GCODE,G.GNAME, 1 AS PERMIT"), QStringLiteral("FROM SISETUGROUPLIST S"),
                   QStringLiteral("INNER JOIN SISETUGROUP G ON (S.GCODE=G.GCODE)"),
                   QStringLiteral("WHERE S.SCODE <> ''"), QStringLiteral("GROUP BY G.GCODE,G.GNAME"),
                   QStringLiteral("ORDER BY G.GCODE")},
                  false);
    // A group is listed only when the operator may use every branch of it.
    while (!FIBSQL1.eof()) {
        if (FIBSQL1.fieldByName(QStringLiteral("PERMIT")).asInteger() == 1) {
            // A group's CODE is the bare GCODE; only its display line has the parentheses, for
            // example GCODE "01" and GNAME "East" give "(01):East".
            TSitenListRec r;
            r.CODE = FIBSQL1.fieldByName(QStringLiteral("GCODE")).asString();
            r.NAME = FIBSQL1.fieldByName(QStringLiteral("GNAME")).asString();
            r.BLType = ABLType;
            r.JigyoType = AJigyoType;
            const QString line = FUseFilterCombo
                                     ? masterlist::filterComboLine({QStringLiteral("(%1)").arg(r.CODE), r.CODE,
                                                                    masterlist::quotesToApostrophes(r.NAME)})
                                     : QStringLiteral("(%1):%2").arg(r.CODE, r.NAME);
            addRow(r, line);
        }
        FIBSQL1.next();
    }
    FIBSQL1.close();
}

// ABumon reads department rows: it adds BUMEX=1, leaves BUMEX out of the select because it is
// known to be 1, and stores type 3 with BumonKanri 1 instead of type 2.
void TSitenList::readBranches(bool AMedical, bool ARestricted, bool ABumon)
{
    QStringList sql;
    if (AMedical)
        sql << (ABumon ? QStringLiteral("SELECT S.SCODE,S.SNAME,S.MB_JIGYOU,S.XSTR FROM SISETUMST S")
                       : QStringLiteral("SELECT S.SCODE,S.SNAME,S.MB_JIGYOU,S.BUMEX,S.XSTR FROM SISETUMST S"));
    else
        sql << (ABumon ? QStringLiteral("SELECT S.SCODE,S.SNAME,S.XSTR FROM SISETUMST S")
                       : QStringLiteral("SELECT S.SCODE,S.SNAME,S.BUMEX,S.XSTR FROM SISETUMST S"));
    const QString bumon = ABumon ? QStringLiteral(" AND (S.BUMEX=1)") : QString();
    if (ARestricted)
        sql << QStringLiteral("INNER JOIN OPLICENSE O ON (O.SCODE=S.SCODE)")
            << QStringLiteral("WHERE (S.SCODE<>'')%1 AND (O.OPCODE=:OPCODE)").arg(bumon);
    else
        sql << QStringLiteral("WHERE (S.SCODE<>'')%1").arg(bumon);
    // The business-kind filter is written into the SQL text as a number rather than bound, and it
    // applies only to medical data.
    if (AMedical && FSelectJigyoKbn > 0)
        sql << QStringLiteral("AND (S.MB_JIGYOU=%1)").arg(FSelectJigyoKbn);
    sql << QStringLiteral("ORDER BY S.SCODE");
    openQuery(sql, ARestricted);
    while (!FIBSQL1.eof()) {
        const QString scode = FIBSQL1.fieldByName(QStringLiteral("SCODE")).asString();
        // In medical data, the head-office code "00" is left out unless FUseHonbu is set.
        const bool honbuLeftOut = AMedical && !FUseHonbu && scode == QStringLiteral("00");
        // Codes made only of spaces are skipped as well, even though the SQL only excludes the
        // empty code.
        if (!scode.trimmed().isEmpty() && !honbuLeftOut) {
            const QString xstr = FIBSQL1.fieldByName(QStringLiteral("XSTR")).asString();
            TSitenListRec r;
            r.CODE = scode;
            r.NAME = FIBSQL1.fieldByName(QStringLiteral("SNAME")).asString();
            r.BLType = ABumon ? 3 : 2;
            r.JigyoType = AMedical ? FIBSQL1.fieldByName(QStringLiteral("MB_JIGYOU")).asInteger() : 1;
            r.BumonKanri = ABumon ? 1 : FIBSQL1.fieldByName(QStringLiteral("BUMEX")).asInteger();
            r.Color = TDM::GetSitenExInfoValue(xstr, QStringLiteral("COLOR")).toInt();
            r.RendoCode = TDM::GetSitenExInfoValue(xstr, QStringLiteral("RENDOCODE")).toString();
            if (AMedical)
                r.KikanCode = TDM::GetSitenExInfoValue(xstr, QStringLiteral("KIKANCODE")).toString();
            // Plain display line "CODE:NAME", for example "001:Main"; the filter-combo form gets
            // the code and the name with quotes turned into apostrophes.
            const QString line =
                FUseFilterCombo
                    ? masterlist::filterComboLine({r.CODE, QString(), masterlist::quotesToApostrophes(r.NAME)})
                    : QStringLiteral("%1:%2").arg(r.CODE, r.NAME);
            addRow(r, line);
        }
        FIBSQL1.next();
    }
    FIBSQL1.close();
}

// Sections are added in a fixed order: whole company (type 0), groups (1, or 5 for medical entry
// groups), branches (2), departments (3). The lookups return the first match, so this order
// decides which entry they find.
void TSitenList::readSections(bool AMedical)
{
    const bool restricted = FOPCODE != -1;
    QString label;
    // With branch management, a DATATYPE outside 1..3 leaves the label empty; without it, the
    // company's name SHOUGOU is used.
    if (AccInf.SITEN_KANRI != 0) {
        if (AccInf.DATATYPE >= 1 && AccInf.DATATYPE <= 3)
            label = ZentaiNameTable[AccInf.DATATYPE - 1]; // 1 and 3 "法人全体", 2 "総体"
    } else {
        label = AccInf.SHOUGOU;
    }

    if (FReadType.contains(brslHoujin)) {
        // When restricted, the whole-company row needs a licence for every branch. With no
        // branches at all, MIN is NULL, the CASE gives 0 and the row is left out.
        if (restricted && AccInf.SITEN_KANRI != 0) {
            openQuery(kPermitOfAll, true);
            // The eof test keeps an empty result from reading PERMIT.
            const bool all = !FIBSQL1.eof() && FIBSQL1.fieldByName(QStringLiteral("PERMIT")).asInteger() == 1;
            FIBSQL1.close();
            if (all)
                addWholeCompany(label, AMedical, 0, false);
        } else {
            addWholeCompany(label, AMedical, 0, true);
        }
    }

    // Groups are read only when SITEN_KANRI is exactly 1.
    if (FReadType.contains(brslGroup) && AccInf.SITEN_KANRI == 1) {
        if (!AMedical) {
            readEntryGroups(restricted, 1, 1);
        } else {
            // Branch counts per business kind (the head office and the company row
            // excluded), in all and for the operator; a kind whose branches are all
            // permitted gets its group row.
            auto counts = [&](bool ARestricted) {
                // Counts branches per business kind, either all of them or only those the operator
                // is licensed for, under the same kind filter.
                QStringList sql{QStringLiteral("SELECT S.MB_JIGYOU,COUNT(S.SCODE) AS RECCNT FROM SISETUMST S")};
                if (ARestricted)
                    sql << QStringLiteral("INNER JOIN OPLICENSE O ON (O.SCODE=S.SCODE)")
                        << QStringLiteral("WHERE (S.SCODE NOT IN ('','00')) AND (O.OPCODE=:OPCODE)");
                else
                    sql << QStringLiteral("WHERE (S.SCODE NOT IN ('','00'))");
                if (FSelectJigyoKbn > 0)
                    sql << QStringLiteral("AND (S.MB_JIGYOU=%1)").arg(FSelectJigyoKbn);
                sql << QStringLiteral("GROUP BY S.MB_JIGYOU") << QStringLiteral("ORDER BY S.MB_JIGYOU DESC");
                openQuery(sql, ARestricted);
                std::map<int, qint64> byKind;
                while (!FIBSQL1.eof()) {
                    const int kind = FIBSQL1.fieldByName(QStringLiteral("MB_JIGYOU")).asInteger();
                    // Kinds other than 1, 2, 4 and 8 are not counted and never get a row.
                    if (kind == 1 || kind == 2 || kind == 4 || kind == 8)
                        byKind[kind] = FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInt64();
                    FIBSQL1.next();
                }
                FIBSQL1.close();
                return byKind;
            };
            const std::map<int, qint64> total = counts(false);
            // Without a restriction, the permitted counts are the totals, so every kind that has
            // branches qualifies.
            const std::map<int, qint64> permitted = restricted ? counts(true) : total;
            // IryoJigyoNameTable is indexed in this order, so k=0 means kind 8. A kind with total
            // 5 and permitted 4 is skipped, and so is one missing from either map.
            const int kinds[4] = {8, 4, 2, 1};
            for (int k = 0; k < 4; ++k) {
                const auto t = total.find(kinds[k]);
                const auto p = permitted.find(kinds[k]);
                if (t == total.end() || t->second <= 0 || p == permitted.end() || p->second != t->second)
                    continue;
                TSitenListRec r;
                r.CODE = QStringLiteral(" ");
                r.NAME = IryoJigyoNameTable[k];
                r.BLType = 1;
                r.JigyoType = kinds[k];
                addRow(r, FUseFilterCombo ? masterlist::filterComboLine({r.NAME, QString(), QString()}) : r.NAME);
            }
            // Medical entry groups get type 5 and kind 0, which keeps them apart from the
            // business-kind rows of type 1.
            if (FUseEntryGroup)
                readEntryGroups(restricted, 5, 0);
        }
    }

    if (FReadType.contains(brslSiten)) {
        // Without branch management, the whole-company row stands in for the branches unless it
        // was already added as the Houjin row; the basic reading gives it the data set's
        // BUMON_KANRI.
        if (AccInf.SITEN_KANRI == 0 && !FReadType.contains(brslHoujin))
            addWholeCompany(label, AMedical, AMedical ? 0 : AccInf.BUMON_KANRI, true);
        else if (AccInf.SITEN_KANRI == 1)
            readBranches(AMedical, restricted, false);
    }

    if (FReadType.contains(brslBumon)) {
        if (AccInf.SITEN_KANRI == 0 && !FReadType.contains(brslHoujin))
            addWholeCompany(label, AMedical, 0, false);
        else if (AccInf.SITEN_KANRI == 1)
            readBranches(AMedical, restricted, true);
    }
}

// Without branch management every row is sought as type 0, and a list of departments alone is
// sought as type 3; otherwise the caller's type is used.
int TSitenList::wantedType(int ABLType) const
{
    if (AccInf.SITEN_KANRI == 0)
        return 0;
    if (FReadType == TBrSitenListSet{brslBumon})
        return 3;
    return ABLType;
}

int TSitenList::GetListIndex(const QString& ASCODE, int ABLType) const
{
    const int type = wantedType(ABLType);
    for (int i = 0; i < static_cast<int>(FSitenListRec.size()); ++i)
        if (FSitenListRec[i].CODE == ASCODE && FSitenListRec[i].BLType == type)
            return i;
    return -1;
}

// The type is ignored, so when a group code equals a branch code the group row is returned,
// because groups are added first.
int TSitenList::GetListIndex2(const QString& ASCODE) const
{
    for (int i = 0; i < static_cast<int>(FSitenListRec.size()); ++i)
        if (FSitenListRec[i].CODE == ASCODE)
            return i;
    return -1;
}

QString TSitenList::GetSitenName(const QString& ASCODE, int ABLType) const
{
    // Returns an empty name when no entry of that code and type exists.
    const int i = GetListIndex(ASCODE, ABLType);
    return i < 0 ? QString() : FSitenListRec[i].NAME;
}

// The type is matched as given, not through wantedType; for example kind 4 with type 1 finds that
// business kind's group row.
int TSitenList::GetListIndex_Jigyokbn(int AJigyoKbn, int ABLType) const
{
    for (int i = 0; i < static_cast<int>(FSitenListRec.size()); ++i)
        if (FSitenListRec[i].JigyoType == AJigyoKbn && FSitenListRec[i].BLType == ABLType)
            return i;
    return -1;
}

int TSitenList::GetBumonKanri(const QString& ASCODE, int ABLType) const
{
    const int i = GetListIndex(ASCODE, ABLType);
    // Returns 0 when no entry matches.
    return i < 0 ? 0 : FSitenListRec[i].BumonKanri;
}

QString TSitenList::GetRendoCode(const QString& ASCODE) const
{
    // Without branch management the code is not checked and the first row's value is returned;
    // otherwise only branch rows (type 2) match.
    if (AccInf.SITEN_KANRI == 0)
        return FSitenListRec.empty() ? QString() : FSitenListRec.front().RendoCode;
    for (const TSitenListRec& r : FSitenListRec)
        if (r.CODE == ASCODE && r.BLType == 2)
            return r.RendoCode;
    return QString();
}

QString TSitenList::GetKikanCode(const QString& ASCODE) const
{
    // KikanCode is filled only by the medical reading, so the basic reading returns empty strings
    // here.
    if (AccInf.SITEN_KANRI == 0)
        return FSitenListRec.empty() ? QString() : FSitenListRec.front().KikanCode;
    for (const TSitenListRec& r : FSitenListRec)
        if (r.CODE == ASCODE && r.BLType == 2)
            return r.KikanCode;
    return QString();
}

QString TSitenList::ItemStrings() const { return masterlist::itemStrings(FItemString); }
// Each item accessor returns an empty string, or -1 for numbers, when the index is outside
// 0..ItemCount-1.
QString TSitenList::Item(int AIndex) const { return inRange(AIndex) ? FItemString[AIndex] : QString(); }
QString TSitenList::ItemCode(int AIndex) const { return inRange(AIndex) ? FSitenListRec[AIndex].CODE : QString(); }
QString TSitenList::ItemName(int AIndex) const { return inRange(AIndex) ? FSitenListRec[AIndex].NAME : QString(); }
int TSitenList::ItemBLType(int AIndex) const { return inRange(AIndex) ? FSitenListRec[AIndex].BLType : -1; }
int TSitenList::ItemJigyoType(int AIndex) const { return inRange(AIndex) ? FSitenListRec[AIndex].JigyoType : -1; }

int TSitenList::ItemBumonKanri(int AIndex) const
{
    // An index outside the range gives -1 before the data-set-wide rule is applied.
    if (!inRange(AIndex))
        return -1;
    // A data set without branches keeps departments for the whole company or not at all.
    if (AccInf.SITEN_KANRI == 0 && AccInf.BUMON_KANRI > 0)
        return 1;
    return FSitenListRec[AIndex].BumonKanri;
}

int TSitenList::ItemColor(int AIndex) const
{
    // Both an index outside the range and a stored colour of 0 give kDefaultSitenColor, so callers
    // always receive a colour they can use.
    if (!inRange(AIndex) || FSitenListRec[AIndex].Color == 0)
        return kDefaultSitenColor;
    return FSitenListRec[AIndex].Color;
}

QString TSitenList::ItemRendoCode(int AIndex) const
{
    return inRange(AIndex) ? FSitenListRec[AIndex].RendoCode : QString();
}
QString TSitenList::ItemKikanCode(int AIndex) const
{
    return inRange(AIndex) ? FSitenListRec[AIndex].KikanCode : QString();
}
QString TSitenList::ItemExField(int AIndex) const
{
    return inRange(AIndex) ? FSitenListRec[AIndex].ExField : QString();
}
QString TSitenList::ItemKensakuKey(int AIndex) const
{
    return inRange(AIndex) ? FSitenListRec[AIndex].KensakuKey : QString();
}

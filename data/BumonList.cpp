// The department list: the departments and department groups of the open data set.
#include "data/BumonList.h"
#include "data/DataError.h"

#include "common/AccInf.h"
#include "data/DataModule.h"
#include "data/MasterListFill.h"
#include "data/MasterListLines.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Reads the named field of the current row of q as text.
QString s(fb::Sql& q, const char* name) { return q.fieldByName(QLatin1String(name)).asString(); }

// A text of only whitespace counts as blank, the same as an empty one.
bool blank(const QString& AText) { return AText.trimmed().isEmpty(); }

} // namespace

// Both statements start on DM's data database and transaction, so DM must exist when the list is
// built.
TBumonList::TBumonList()
{
    for (fb::Sql* q : {&FIBSQL1, &FIBSQL2}) {
        q->setDatabase(&DM->IBDatabaseDAT);
        q->setTransaction(&DM->IBTransactionDAT);
    }
}

// Moves both statements together. read hands FIBSQL1's transaction to runFill, so the new
// transaction also decides how a fill's errors are handled.
void TBumonList::SetTransaction(fb::Transaction* AIBTransaction)
{
    FIBSQL1.setTransaction(AIBTransaction);
    FIBSQL2.setTransaction(AIBTransaction);
}

// FBumonListRec and FItemString grow in step, one entry per row, so an index names the same row in
// both. Clearing them together keeps them aligned.
void TBumonList::Clear()
{
    FBumonListRec.clear();
    FItemString.clear();
    FItemCount = 0;
    FSCODE.clear();
}

// True is kept only when AccInf.ZaimuDataType is brztDunholt. Any other type stores false, so
// excludedCodes then adds none of the codes 80 to 99.
void TBumonList::setRemoveGenka(bool v) { FRemoveGenka = v && AccInf.ZaimuDataType == brztDunholt; }

void TBumonList::Execute(const QString& ASCODE) { read(ASCODE, false); }
void TBumonList::Execute2(const QString& ASCODE) { read(ASCODE, true); }

void TBumonList::read(const QString& ASCODE, bool AAssigned)
{
    // Clearing first means a failed read leaves only the rows gathered before the failure, never
    // rows from an earlier read.
    Clear();
    FSCODE = ASCODE;
    masterlist::runFill(FIBSQL1.transaction(), QStringLiteral("TBumonList.Execute"),
                        QStringLiteral(u"部門リストの取得に失敗しました。"), [&] {
                            try {
                                fill(ASCODE, AAssigned);
                            } catch (...) {
                                FIBSQL1.close();
                                FIBSQL2.close();
                                FItemCount = static_cast<int>(FItemString.size());
                                throw;
                            }
                            FItemCount = static_cast<int>(FItemString.size());
                        });
}

// Builds the body of a NOT IN list. It always starts with the single-space code, so the list is
// never empty. For example, with only FRemoveCommon set the result is "' ','00'". With
// FRemoveGenka set, twenty more codes follow, 80 to 99.
QString TBumonList::excludedCodes() const
{
    QString codes = QStringLiteral("' '");
    if (FRemoveCommon)
        codes += QStringLiteral(",'00'");
    if (FRemoveGenka)
        codes += QStringLiteral(",'80','81','82','83','84','85','86','87','88','89'") +
                 QStringLiteral(",'90','91','92','93','94','95','96','97','98','99'");
    return codes;
}

void TBumonList::fill(const QString& ASCODE, bool AAssigned)
{
    // Closes the statement and runs the lines joined by newlines. SCODE is bound only when
    // ASCODEParam is non-null; the unassigned queries pass nullptr and have no such parameter.
    auto open = [this](const QStringList& ALines, const QString* ASCODEParam) {
        FIBSQL1.close();
        FIBSQL1.setSql(ALines.join(QLatin1Char('\n')));
        if (ASCODEParam)
            FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(*ASCODEParam);
        FIBSQL1.execQuery();
    };

    // When the branch has no SISETUMST row, bumex stays 0. When it has several rows, the last one
    // wins. Returning here also skips the top row, so the list stays empty.
    if (!FZentai) {
        // A branch that keeps no departments has none to list.
        open({QStringLiteral("SELECT BUMEX FROM SISETUMST"), QStringLiteral("WHERE SCODE=:SCODE")}, &ASCODE);
        int bumex = 0;
        while (!FIBSQL1.eof()) {
            bumex = FIBSQL1.fieldByName(QStringLiteral("BUMEX")).asInteger();
            FIBSQL1.next();
        }
        FIBSQL1.close();
        if (bumex == 0)
            return;
    }

    // The top row has an empty code and BType 1, so GetListIndex("", 1) finds it and ItemType
    // reports it as a department.
    if (!FTopItem.isEmpty()) {
        TBumonListRec top;
        top.NAME = FTopItem;
        top.BType = 1;
        FBumonListRec.push_back(top);
        FItemString << (FUseFilterCombo ? masterlist::filterComboLine({FTopItem, QString(), QString()}) : FTopItem);
    }

    if (FGroupAdd) {
        // The assigned form lists each group with at least one department assigned to the branch,
        // once because of DISTINCT. The other form lists every group whose code does not begin
        // with '^'.
        if (AAssigned)
            open({QStringLiteral("SELECT DISTINCT GM.GCODE,GM.GNAME FROM GROUPMST GM"),
                  QStringLiteral("INNER JOIN GROUPLIST GL ON (GL.GCODE=GM.GCODE)"),
                  QStringLiteral("INNER JOIN SISETUBUM SB ON (SB.BCODE=GL.BCODE)"),
                  QStringLiteral("WHERE SB.SCODE=:SCODE"), QStringLiteral("ORDER BY GM.GCODE")},
                 &ASCODE);
        else
            open({QStringLiteral("SELECT GCODE,GNAME FROM GROUPMST"), QStringLiteral("WHERE GCODE NOT LIKE '^%'"),
                  QStringLiteral("ORDER BY GCODE")},
                 nullptr);
        while (!FIBSQL1.eof()) {
            TBumonListRec r;
            r.CODE = s(FIBSQL1, "GCODE");
            r.NAME = s(FIBSQL1, "GNAME");
            r.BType = 0;
            FBumonListRec.push_back(r);
            // A group line puts its code in parentheses: group G1 named X shows as "(G1):X", while
            // department G1 would show as "G1:X". This keeps the two apart in the list.
            FItemString << (FUseFilterCombo ? masterlist::filterComboLine({QStringLiteral("(%1)").arg(r.CODE), r.CODE,
                                                                           masterlist::quotesToApostrophes(r.NAME)})
                                            : QStringLiteral("(%1):%2").arg(r.CODE, r.NAME));
            FIBSQL1.next();
        }
        FIBSQL1.close();
    }

    // Departments come after the groups. Both forms drop the codes that excludedCodes lists, and
    // both are ordered by code.
    if (AAssigned)
        open({QStringLiteral("SELECT S.BCODE,B.BNAME FROM SISETUBUM S"),
              QStringLiteral("INNER JOIN BUMONMST B ON (B.BCODE=S.BCODE)"), QStringLiteral("WHERE (S.SCODE=:SCODE)"),
              QStringLiteral("AND   (B.BCODE NOT IN(") + excludedCodes() + QStringLiteral("))"),
              QStringLiteral("ORDER BY S.BCODE")},
             &ASCODE);
    else
        open({QStringLiteral("SELECT BCODE,BNAME FROM BUMONMST"),
              QStringLiteral("WHERE BCODE NOT IN(") + excludedCodes() + QLatin1Char(')'),
              QStringLiteral("ORDER BY BCODE")},
             nullptr);
    while (!FIBSQL1.eof()) {
        TBumonListRec r;
        r.CODE = s(FIBSQL1, "BCODE");
        r.NAME = s(FIBSQL1, "BNAME");
        r.BType = 1;
        FBumonListRec.push_back(r);
        FItemString << (FUseFilterCombo
                            ? masterlist::filterComboLine({r.CODE, QString(), masterlist::quotesToApostrophes(r.NAME)})
                            : QStringLiteral("%1:%2").arg(r.CODE, r.NAME));
        FIBSQL1.next();
    }
    FIBSQL1.close();

    // One query reads XSTR for every department, keyed by BCODE, and each row is matched by its
    // CODE. FIBSQL2 is used here, while FIBSQL1 serves the row queries.
    if (FExFieldSansyoFlg) {
        // Group rows look their code up as well: a group code that is no department's
        // finds no text.
        FIBSQL2.close();
        FIBSQL2.setSql(QStringLiteral("SELECT BCODE,XSTR FROM BUMONMST\n"
                                      "ORDER BY BCODE"));
        FIBSQL2.execQuery();
        const QHash<QString, QString> texts = masterlist::exFieldsByCode(FIBSQL2, QStringLiteral("BCODE"));
        FIBSQL2.close();
        masterlist::applyExFields(FBumonListRec, texts, [](const TBumonListRec& r) { return r.CODE; });
    }
}

// Only the argument is trimmed; stored codes are compared as read. The first matching row wins, so
// a group and a department sharing a code are told apart only by ABumonType.
int TBumonList::GetListIndex(const QString& ABCODE, int ABumonType) const
{
    const QString code = ABCODE.trimmed();
    for (int k = 0; k < static_cast<int>(FBumonListRec.size()); ++k)
        if (FBumonListRec[k].CODE == code && FBumonListRec[k].BType == ABumonType)
            return k;
    return -1;
}

// For example, 0 gives 0, while 2 or -1 gives 1.
int TBumonList::BumonTypeChosei(int ABumonType) { return ABumonType == 0 ? 0 : 1; }

// The checks run in order and the first match wins. For example, with SITEN_KANRI 0, ABumonType 5
// (adjusted to 1) and ABCODE "01", the result is 3. With SITEN_KANRI 1, a blank ASCODE, a blank
// FSCODE and a group code, the result is 6. A blank ABCODE always falls through to ABLType.
int TBumonList::BLTypeChosei(int ABLType, const QString& ASCODE, const QString& ABCODE, int ABumonType) const
{
    const int t = BumonTypeChosei(ABumonType);
    if (AccInf.DATATYPE == 3 && ABLType == 1)
        return 1;
    if (AccInf.SITEN_KANRI == 0 || (AccInf.SITEN_KANRI == 1 && !blank(ASCODE))) {
        if (t == 0 && !blank(ABCODE))
            return 4;
        if (t == 1 && !blank(ABCODE))
            return 3;
    }
    // FSCODE is the branch of the last Execute or Execute2, so the result depends on the list's
    // last read and not only on the arguments.
    if (AccInf.SITEN_KANRI == 1 && blank(ASCODE) && blank(FSCODE)) {
        if (t == 0 && !blank(ABCODE))
            return 6;
        if (t == 1 && !blank(ABCODE))
            return 0;
    }
    return ABLType;
}

// When BUMON_KANRI is 0, no row type gets a list. brztBasic accepts 0 and 2, and every other data
// type also accepts 1.
bool TBumonList::IsBumonListSakusei(int ABLType)
{
    if (AccInf.BUMON_KANRI == 0)
        return false;
    if (AccInf.ZaimuDataType == brztBasic)
        return ABLType == 0 || ABLType == 2;
    return ABLType == 0 || ABLType == 1 || ABLType == 2;
}

void TBumonList::UpdateExField(const QString& ABCODE, const QString& AExField)
{
    // commit is reached only after the UPDATE has run. An exception skips it and is passed to the
    // caller without any report.
    fb::TransactionGuard guard(*FIBSQL1.transaction());
    FIBSQL1.close();
    FIBSQL1.setSql(QStringLiteral("UPDATE BUMONMST SET XSTR=:XSTR\n"
                                  "WHERE BCODE=:BCODE"));
    FIBSQL1.paramByName(QStringLiteral("XSTR")).setString(AExField);
    FIBSQL1.paramByName(QStringLiteral("BCODE")).setString(ABCODE);
    FIBSQL1.execute();
    FIBSQL1.close();
    guard.commit();
}

bool TBumonList::InsertTempBumonGroup(const QString& AGCODE, const QString& ABumonList)
{
    // Accepts CR LF, lone CR and lone LF endings. The blank lines these can leave are skipped
    // below.
    const QStringList lines = ABumonList.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The group is made whole or not at all, so no half group stays and a group of that
    // code made before is as it was after a failure.
    try {
        fb::TransactionGuard guard(*FIBSQL1.transaction());
        // runAllOrNothing is told whether the transaction was already running before this call, so
        // a caller's own transaction is handled as well.
        masterlist::runAllOrNothing(FIBSQL1, !guard.startedHere(), QStringLiteral("TEMPBUMONGROUP"), [&] {
            // Deleting first lets a group of the same code be replaced. A failed delete throws,
            // which aborts the whole step.
            if (!DeleteTempBumonGroup(AGCODE))
                throw EDataError(QStringLiteral("the work group could not be deleted"));
            FIBSQL1.close();
            FIBSQL1.setSql(QStringLiteral("INSERT INTO GROUPMST(GCODE,GNAME)\n"
                                          "VALUES(:GCODE,:GNAME)"));
            FIBSQL1.paramByName(QStringLiteral("GCODE")).setString(AGCODE);
            FIBSQL1.paramByName(QStringLiteral("GNAME")).setString(QStringLiteral(u"部門比較ワーク"));
            FIBSQL1.execute();
            // The member INSERT is set once, and both parameters are bound again for each code
            // before it runs.
            FIBSQL1.setSql(QStringLiteral("INSERT INTO GROUPLIST(GCODE,BCODE)\n"
                                          "VALUES(:GCODE,:BCODE)"));
            for (const QString& line : lines) {
                if (blank(line))
                    continue;
                FIBSQL1.paramByName(QStringLiteral("GCODE")).setString(AGCODE);
                FIBSQL1.paramByName(QStringLiteral("BCODE")).setString(line);
                FIBSQL1.execute();
            }
            FIBSQL1.close();
        });
        guard.commit();
        return true;
    } catch (const std::exception&) {
        FIBSQL1.close();
    }
    return false;
}

bool TBumonList::DeleteTempBumonGroup(const QString& AGCODE)
{
    // The members first: a database without the cascading key keeps no rows that would
    // stop a new work group of the same code. Both go, or neither.
    try {
        fb::runInTransaction(*FIBSQL1.transaction(), fb::EndRule::RollBack, [&] {
            for (const QString& sql : {QStringLiteral("DELETE FROM GROUPLIST\n"
                                                      "WHERE GCODE=:GCODE"),
                                       QStringLiteral("DELETE FROM GROUPMST\n"
                                                      "WHERE GCODE=:GCODE")}) {
                // Each statement is closed before its SQL is replaced. The member rows go before
                // the group row, as described in the comment above.
                FIBSQL1.close();
                FIBSQL1.setSql(sql);
                FIBSQL1.paramByName(QStringLiteral("GCODE")).setString(AGCODE);
                FIBSQL1.execute();
            }
            FIBSQL1.close();
        });
        return true;
    } catch (const std::exception&) {
        FIBSQL1.close();
    }
    return false;
}

// Returns member codes each followed by '\r'; for example, members 01 and 02 give "01\r02\r". A
// group without members, or a read that fails, gives what was gathered so far.
QString TBumonList::GetBumonKosei(const QString& AGCODE)
{
    QString out;
    masterlist::runQuiet(FIBSQL1.transaction(), 0, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT BCODE FROM GROUPLIST\n"
                                      "WHERE GCODE=:GCODE"));
        FIBSQL1.paramByName(QStringLiteral("GCODE")).setString(AGCODE);
        FIBSQL1.execQuery();
        while (!FIBSQL1.eof()) {
            out += s(FIBSQL1, "BCODE") + QLatin1Char('\r');
            FIBSQL1.next();
        }
        FIBSQL1.close();
        return 0;
    });
    // Closes the statement again in case runQuiet returned after a failure with it still open.
    FIBSQL1.close();
    return out;
}

QString TBumonList::ItemStrings() const { return masterlist::itemStrings(FItemString); }
// inRange checks against FItemCount rather than the vector sizes, so rows count only once a read
// has set it.
QString TBumonList::Item(int AIndex) const { return inRange(AIndex) ? FItemString[AIndex] : QString(); }
QString TBumonList::ItemCode(int AIndex) const { return inRange(AIndex) ? FBumonListRec[AIndex].CODE : QString(); }
QString TBumonList::ItemName(int AIndex) const { return inRange(AIndex) ? FBumonListRec[AIndex].NAME : QString(); }
int TBumonList::ItemType(int AIndex) const { return inRange(AIndex) ? FBumonListRec[AIndex].BType : -1; }
QString TBumonList::ItemExField(int AIndex) const
{
    return inRange(AIndex) ? FBumonListRec[AIndex].ExField : QString();
}
QString TBumonList::ItemKensakuKey(int AIndex) const
{
    return inRange(AIndex) ? FBumonListRec[AIndex].KensakuKey : QString();
}

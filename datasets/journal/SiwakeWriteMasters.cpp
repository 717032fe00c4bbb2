// The journal writer's master look-ups: one branch's master rows held in memory, the
// direct reading of one combination, the items an account needs, the individual cost
// codes and the rate kind of a side.

#include "datasets/journal/SiwakeWrite.h"

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/FbErrorReport.h"
#include "common/RtlErrors.h"
#include "common/TextColumns.h"
#include "common/Versions.h"
#include "platform/firebird/Transaction.h"

namespace {

// Inner joins, so a combination row lacking a branch, department, account or sub-account master
// row is left out of both the count and the rows of GetKamokuArray.
const QString kJoins = QStringLiteral("FROM KAMOKU_SZ SZ\n"
                                      "INNER JOIN SISETUMST SI ON (SZ.SCODE = SI.SCODE)\n"
                                      "INNER JOIN BUMONMST  BU ON (SZ.BCODE = BU.BCODE)\n"
                                      "INNER JOIN KAMOKUMST KM ON (SZ.KCODE = KM.KCODE)\n"
                                      "INNER JOIN HOJOMST   HM ON (SZ.KCODE = HM.KCODE AND SZ.HCODE=HM.HCODE)\n");

// The account part of a master row; the first of two columns of one name counts.
void readKamoku(fb::Sql& q, TKMKREC& k)
{
    // Read by position because SZ.KCODE and KM.KCODE share a name. Index 5 depends on the column
    // order written in rowSelect.
    k.KCODE = q.field(5).asString(); // KM.KCODE
    k.USERCODE = q.fieldByName(QStringLiteral("USERCODE")).asString();
    // With rowSelect(false), REC and BPFLG each appear twice (KM and HM), so these names read the
    // account's columns.
    k.REC = q.fieldByName(QStringLiteral("REC")).isNull() ? 0 : q.fieldByName(QStringLiteral("REC")).asInteger();
    k.GROUPM1 = q.fieldByName(QStringLiteral("GROUPM1")).asString();
    k.GROUPM2 = q.fieldByName(QStringLiteral("GROUPM2")).asString();
    k.KNAME = q.fieldByName(QStringLiteral("KNAME")).asString();
    // Only the integer columns are null-checked; the string columns are read with asString
    // directly.
    auto integer = [&q](const char* name) {
        const fb::Field& f = q.fieldByName(QString::fromLatin1(name));
        return f.isNull() ? 0 : f.asInteger();
    };
    k.BLDAC = integer("BLDAC");
    k.DAC = integer("DAC");
    k.DELFLG = integer("DELFLG");
    k.TAX_LCODE = integer("TAX_LCODE");
    k.TAX_RCODE = integer("TAX_RCODE");
    k.FUN_LCODE = integer("FUN_LCODE");
    k.FUN_RCODE = integer("FUN_RCODE");
    // Only HOJOSW and KEIHKUBU are trimmed.
    k.HOJOSW = q.fieldByName(QStringLiteral("HOJOSW")).asString().trimmed();
    k.BPFLG = q.fieldByName(QStringLiteral("BPFLG")).asString();
    k.KEIHKUBU = q.fieldByName(QStringLiteral("KEIHKUBU")).asString().trimmed();
    k.EXT1_A4 = integer("EXT1_A4");
    k.EXT1_A3 = integer("EXT1_A3");
    k.EXT1_KS = integer("EXT1_KS");
}

// A missing or null column reads as 0, so rate-kind columns absent from older data cannot fail.
int intField(fb::Sql& q, const QString& name)
{
    const fb::Field* f = q.findField(name);
    return f && !f->isNull() ? f->asInteger() : 0;
}

} // namespace

// Builds a version text such as "11.2.0" from the data version and compares it with "11.1.0". The
// answer decides whether the rate-kind columns are selected and read.
bool TSiwakeWrite::dataIsNotOlderThan11_1() const
{
    return fnVersionIsNotOlder(
        QStringLiteral("%1.%2.%3").arg(AccInf.DataVerMajor).arg(AccInf.DataVerMinor).arg(AccInf.DataVerRev),
        QStringLiteral("11.1.0"));
}

// One column list serves both the branch load and the single look-up. AForLoad aliases HM.REC as
// H_REC so the load can read the sub-account REC separately from KM.REC. The text ends with the
// joins, and callers append the WHERE clause.
QString TSiwakeWrite::rowSelect(bool AForLoad) const
{
    QString sql = QStringLiteral(
        "SELECT SZ.SCODE,SZ.KCODE,SZ.HCODE,SZ.BCODE,SI.SNAME,KM.KCODE,KM.USERCODE,KM.REC,KM.GROUPM1,KM.GROUPM2,"
        "KM.KNAME,KM.BLDAC,KM.DAC,KM.DELFLG,KM.TAX_LCODE,KM.TAX_RCODE,KM.FUN_LCODE,KM.FUN_RCODE,KM.HOJOSW,KM.BPFLG,"
        "KM.KEIHKUBU,KM.EXT1_A4,KM.EXT1_A3,KM.EXT1_KS,HM.HNAME,");
    sql += AForLoad ? QStringLiteral("HM.REC AS H_REC,") : QStringLiteral("HM.REC,");
    sql += QStringLiteral(
        "HM.TAX_LCODE AS H_TAX_LCODE,HM.TAX_RCODE AS H_TAX_RCODE,HM.BPFLG,HM.SIME,HM.SAITO,HM.CoDATE,HM.GENDO,"
        "HM.WARIAISW,HM.WARI1,HM.WARI2,HM.WARI3,HM.TEGATA,HM.YOKKMK,HM.YOKHOJ,HM.ADDRESS,HM.KOUZA,HM.BANK,HM.SITEN,"
        "HM.KANKEI,HM.TORIHIK,HM.RIRITU,HM.RIYUU,HM.TANPO,HM.YOUTO,HM.FURIKOMI,HM.KARINAME,HM.KARIDADD,BU.BNAME");
    if (dataIsNotOlderThan11_1())
        sql += QStringLiteral(",KM.ZEIRITUKBN,HM.ZEIRITUKBN AS H_ZEIRITUKBN");
    sql += QLatin1Char('\n');
    sql += kJoins;
    return sql;
}

// The branch code is remembered before loading, and the load's result is dropped.
void TSiwakeWrite::ExecuteKamokuList(const QString& ASCODE)
{
    FSCODE = ASCODE;
    GetKamokuArray(ASCODE);
}

// Loads all combinations of one branch in two passes: a count with the same joins, then the rows
// ordered by SCODE, KCODE, HCODE, BCODE. Consecutive rows with the same user code form one run.
// FKamokuIndexList gets "usercode=index of first row" per run, and only the first row of each run
// carries the HojoUmu and BumonUmu flags for the whole run.
bool TSiwakeWrite::GetKamokuArray(const QString& ASCODE)
{
    return handedOver(QStringLiteral("TSiwakeWrite.GetKamokuArray"), fb::EndRule::Commit, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT COUNT(SZ.SCODE) AS RECCNT ") + kJoins +
                       QStringLiteral("WHERE SZ.SCODE=:SCODE"));
        FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
        FIBSQL1.execQuery();
        const int count = FIBSQL1.eof() ? 0 : FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInteger();
        FIBSQL1.close();
        // The array is sized from the first pass. If fewer rows arrive, the tail stays default; if
        // more arrive, the loop stops at count.
        FKAMOKUREC.assign(std::size_t(count), TKamokuRec());
        FKamokuCount = count;
        FKamokuIndexList.clear();
        if (count > 0) {
            const bool rates = dataIsNotOlderThan11_1();
            FIBSQL1.setSql(rowSelect(true) + QStringLiteral("WHERE SZ.SCODE=:SCODE\n") +
                           QStringLiteral("ORDER BY SZ.SCODE,SZ.KCODE,SZ.HCODE,SZ.BCODE"));
            FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
            FIBSQL1.execQuery();
            QString previous;
            int first = -1;
            bool hojo = false, bumon = false;
            // Writes the flags gathered for the run that is ending onto that run's first row; it
            // does nothing before the first run starts.
            auto storeFlags = [&] {
                if (first >= 0) {
                    FKAMOKUREC[std::size_t(first)].HojoUmu = hojo;
                    FKAMOKUREC[std::size_t(first)].BumonUmu = bumon;
                }
            };
            for (int i = 0; !FIBSQL1.eof() && i < count; ++i, FIBSQL1.next()) {
                TKamokuRec& r = FKAMOKUREC[std::size_t(i)];
                readKamoku(FIBSQL1, r.KAMOKU);
                // For example, rows with user codes 100, 100, 200 give "100=0" and "200=2".
                if (first < 0 || r.KAMOKU.USERCODE != previous) {
                    storeFlags();
                    hojo = bumon = false;
                    first = i;
                    previous = r.KAMOKU.USERCODE;
                    FKamokuIndexList << QStringLiteral("%1=%2").arg(r.KAMOKU.USERCODE).arg(i);
                }
                r.KAMOKU.ZEIRITUKBN = rates ? intField(FIBSQL1, QStringLiteral("ZEIRITUKBN")) : 0;
                r.HOJO.KCODE = r.KAMOKU.KCODE;
                r.HOJO.HCODE = FIBSQL1.field(2).asString(); // SZ.HCODE
                r.HOJO.HNAME = FIBSQL1.fieldByName(QStringLiteral("HNAME")).asString();
                r.HOJO.REC = intField(FIBSQL1, QStringLiteral("H_REC"));
                r.HOJO.TAX_LCODE = intField(FIBSQL1, QStringLiteral("H_TAX_LCODE"));
                r.HOJO.TAX_RCODE = intField(FIBSQL1, QStringLiteral("H_TAX_RCODE"));
                r.HOJO.ZEIRITUKBN = rates ? intField(FIBSQL1, QStringLiteral("H_ZEIRITUKBN")) : 0;
                r.BUMON.BCODE = FIBSQL1.field(3).asString(); // SZ.BCODE
                r.BUMON.BNAME = FIBSQL1.fieldByName(QStringLiteral("BNAME")).asString();
                // A single space marks "no sub-account" (and, below, "no department"); any other
                // value sets the run's flag.
                if (r.HOJO.HCODE != QStringLiteral(" "))
                    hojo = true;
                if (r.BUMON.BCODE != QStringLiteral(" "))
                    bumon = true;
            }
            // Flushes the flags of the last run, which no later row would close.
            storeFlags();
        }
        return true;
    });
}

// Out-of-range indexes throw with the valid range in the text: three rows give "0..2".
TKamokuRec TSiwakeWrite::GetKamokuRecArr(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FKAMOKUREC.size()))
        throw rtl::RangeError(QStringLiteral("TSiwakeWrite.GetKamokuRecArr: index %1 outside 0..%2")
                                  .arg(AIndex)
                                  .arg(int(FKAMOKUREC.size()) - 1));
    return FKAMOKUREC[std::size_t(AIndex)];
}

// Linear search over the loaded rows; the first match wins, and an empty string means no match.
QString TSiwakeWrite::KCodeToUserCode(const QString& AKCODE) const
{
    for (const TKamokuRec& r : FKAMOKUREC)
        if (r.KAMOKU.KCODE == AKCODE)
            return r.KAMOKU.USERCODE;
    return QString();
}

// Returns -1 when nothing is loaded or the user code has no run. The '=' in the prefix keeps code
// "10" from matching a line "100=…".
int TSiwakeWrite::accountFirstRow(const QString& AUserCode) const
{
    if (FKamokuCount <= 0)
        return -1;
    const QString prefix = AUserCode + QLatin1Char('=');
    for (const QString& line : FKamokuIndexList)
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).toInt();
    return -1;
}

// FKamokuIndex is reset to 0 on every call, so a failed search leaves 0 rather than the previous
// position.
bool TSiwakeWrite::GetFindKCODE(const QString& AUserCode)
{
    FKamokuIndex = 0;
    const int first = accountFirstRow(AUserCode);
    if (first < 0)
        return false;
    FKamokuIndex = first;
    return true;
}

// Scans only the account's run, from its first row while the user code still matches, and compares
// the sub-account code untrimmed.
bool TSiwakeWrite::GetFindHCODE(const QString& AUserCode, const QString& AHCODE)
{
    FKamokuIndex = 0;
    const int first = accountFirstRow(AUserCode);
    if (first < 0)
        return false;
    for (int i = first; i < int(FKAMOKUREC.size()) && FKAMOKUREC[std::size_t(i)].KAMOKU.USERCODE == AUserCode; ++i)
        if (FKAMOKUREC[std::size_t(i)].HOJO.HCODE == AHCODE) {
            FKamokuIndex = i;
            return true;
        }
    return false;
}

bool TSiwakeWrite::GetFindBCODE(const QString& AUserCode, const QString& ABCODE)
{
    FKamokuIndex = 0;
    const int first = accountFirstRow(AUserCode);
    if (first < 0)
        return false;
    for (int i = first; i < int(FKAMOKUREC.size()) && FKAMOKUREC[std::size_t(i)].KAMOKU.USERCODE == AUserCode; ++i)
        if (FKAMOKUREC[std::size_t(i)].BUMON.BCODE == ABCODE) {
            FKamokuIndex = i;
            return true;
        }
    return false;
}

// Codes are compared trimmed, so an empty hcode matches a row stored as " ". An empty bcode
// accepts any department, and the first matching row of the run wins.
bool TSiwakeWrite::GetFindKamoku(const QString& AUserCode, const QString& AHCODE, const QString& ABCODE)
{
    FKamokuIndex = 0;
    const int first = accountFirstRow(AUserCode);
    if (first < 0)
        return false;
    const QString hcode = AHCODE.trimmed();
    const QString bcode = ABCODE.trimmed();
    for (int i = first; i < int(FKAMOKUREC.size()) && FKAMOKUREC[std::size_t(i)].KAMOKU.USERCODE == AUserCode; ++i) {
        const TKamokuRec& r = FKAMOKUREC[std::size_t(i)];
        if (r.HOJO.HCODE.trimmed() != hcode)
            continue;
        if (!bcode.isEmpty() && r.BUMON.BCODE.trimmed() != bcode)
            continue;
        FKamokuIndex = i;
        return true;
    }
    return false;
}

// Reads the flags that GetKamokuArray stored on the run's first row; an unknown account gives
// niNone.
TNeedItem TSiwakeWrite::GetNeedItem(const QString& AUserCode) const
{
    const int first = accountFirstRow(AUserCode);
    if (first < 0)
        return niNone;
    const TKamokuRec& r = FKAMOKUREC[std::size_t(first)];
    if (r.HojoUmu && r.BumonUmu)
        return niHojoBumon;
    if (r.HojoUmu)
        return niHojo;
    if (r.BumonUmu)
        return niBumon;
    return niNone;
}

bool TSiwakeWrite::GetKamokuRec(const QString& ASCODE, const QString& ABCODE, const QString& AUserCode,
                                const QString& AHCODE)
{
    // Remembered answers only where no transaction hand-over is asked for, which the
    // look-up would use up.
    const bool memo = FMemoize && !FTransStart;
    // Joining the codes with the 0x1F character keeps ("AB","C") and ("A","BC") apart as keys.
    const QString key = memo ? QStringList{ASCODE, ABCODE, AUserCode, AHCODE}.join(QChar(0x1F)) : QString();
    if (memo) {
        if (const auto it = FKamokuRecMemo.constFind(key); it != FKamokuRecMemo.constEnd()) {
            // A remembered answer also restores FKMKREC, and misses are remembered as well as
            // hits.
            FKMKREC = it->second;
            return it->first;
        }
    }
    const bool answer = handedOver(QString(), fb::EndRule::Commit, [&] {
        bool found = false;
        // If any code is longer than six characters, nothing is queried, FKMKREC keeps its earlier
        // content, and the answer is false.
        if (ASCODE.size() <= 6 && ABCODE.size() <= 6 && AUserCode.size() <= 6 && AHCODE.size() <= 6) {
            FKMKREC.SISETU = TSISREC();
            FKMKREC.BUMON = TBUMREC();
            FKMKREC.KAMOKU = TKMKREC();
            FKMKREC.HOJO = THOJREC();
            // An empty sub-account code is searched as the single space that marks "none".
            const QString hcode = AHCODE.isEmpty() ? QStringLiteral(" ") : AHCODE;
            FIBSQL1.close();
            QString sql = rowSelect(false);
            // Without a department code the WHERE clause ignores BCODE, so the first returned row
            // of any department is used.
            if (!ABCODE.isEmpty())
                sql += QStringLiteral(
                    "WHERE SZ.SCODE=:SCODE AND KM.USERCODE=:USERCODE AND SZ.HCODE=:HCODE AND SZ.BCODE=:BCODE");
            else
                sql += QStringLiteral("WHERE SZ.SCODE=:SCODE AND KM.USERCODE=:USERCODE AND SZ.HCODE=:HCODE");
            FIBSQL1.setSql(sql);
            FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
            FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUserCode);
            FIBSQL1.paramByName(QStringLiteral("HCODE")).setString(hcode);
            if (!ABCODE.isEmpty())
                FIBSQL1.paramByName(QStringLiteral("BCODE")).setString(ABCODE);
            // The asked-for codes are stored before the query, so a miss still returns them in
            // FKMKREC. HOJO.KCODE receives the user code.
            FKMKREC.SISETU.SCODE = ASCODE;
            FKMKREC.BUMON.BCODE = ABCODE;
            FKMKREC.KAMOKU.USERCODE = AUserCode;
            FKMKREC.HOJO.KCODE = AUserCode;
            FKMKREC.HOJO.HCODE = hcode;
            FIBSQL1.execQuery();
            if (!FIBSQL1.eof()) {
                found = true;
                FKMKREC.SISETU.SNAME = FIBSQL1.fieldByName(QStringLiteral("SNAME")).asString();
                FKMKREC.BUMON.BNAME = FIBSQL1.fieldByName(QStringLiteral("BNAME")).asString();
                readKamoku(FIBSQL1, FKMKREC.KAMOKU);
                FKMKREC.KAMOKU.USERCODE = AUserCode;
                FKMKREC.HOJO.HNAME = FIBSQL1.fieldByName(QStringLiteral("HNAME")).asString();
                FKMKREC.HOJO.TAX_LCODE = intField(FIBSQL1, QStringLiteral("H_TAX_LCODE"));
                FKMKREC.HOJO.TAX_RCODE = intField(FIBSQL1, QStringLiteral("H_TAX_RCODE"));
                const bool rates = dataIsNotOlderThan11_1();
                FKMKREC.KAMOKU.ZEIRITUKBN = rates ? intField(FIBSQL1, QStringLiteral("ZEIRITUKBN")) : 0;
                FKMKREC.HOJO.ZEIRITUKBN = rates ? intField(FIBSQL1, QStringLiteral("H_ZEIRITUKBN")) : 0;
            }
        }
        return found;
    });
    // Stored after the query, so the next identical call with memoising on and no hand-over
    // pending answers from memory.
    if (memo)
        FKamokuRecMemo.insert(key, {answer, FKMKREC});
    return answer;
}

// Works like GetNeedItem, but from every KAMOKU_VIEW row of the user code, limited to the branch
// when ASCODE is given. A code that is empty after fnTrimWide counts as absent.
TNeedItem TSiwakeWrite::GetStatusHojoOrBumon(const QString& ASCODE, const QString& AUserCode)
{
    return handedOver(QStringLiteral("TSiwakeWrite.GetStatusHojoOrBumon"), fb::EndRule::Commit, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT SCODE,BCODE,KCODE,HCODE FROM KAMOKU_VIEW\n") +
                       (ASCODE.isEmpty() ? QStringLiteral("WHERE USERCODE=:USERCODE")
                                         : QStringLiteral("WHERE SCODE=:SCODE AND USERCODE=:USERCODE")));
        if (!ASCODE.isEmpty())
            FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
        FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUserCode);
        FIBSQL1.execQuery();
        bool hojo = false, bumon = false;
        for (; !FIBSQL1.eof(); FIBSQL1.next()) {
            if (!fnTrimWide(FIBSQL1.fieldByName(QStringLiteral("HCODE")).asString()).isEmpty())
                hojo = true;
            if (!fnTrimWide(FIBSQL1.fieldByName(QStringLiteral("BCODE")).asString()).isEmpty())
                bumon = true;
        }
        return hojo && bumon ? niHojoBumon : hojo ? niHojo : bumon ? niBumon : niNone;
    });
}

// Counts matching rows whose sub-account is not the single-space "none". AExtraWhere is appended
// as-is as one more AND condition.
bool TSiwakeWrite::IsHojo(const QString& ASCODE, const QString& AUserCode, const QString& AHCODE,
                          const QString& AExtraWhere)
{
    return handedOver(QString(), fb::EndRule::Commit, [&] {
        FIBSQL1.close();
        QString sql = QStringLiteral("SELECT COUNT(SCODE) AS RECCNT FROM KAMOKU_VIEW\n"
                                     "WHERE (SCODE=:SCODE AND USERCODE=:USERCODE AND HCODE=:HCODE)\n"
                                     "AND (HCODE<>' ')");
        if (!AExtraWhere.isEmpty())
            sql += QStringLiteral("\nAND ") + AExtraWhere;
        FIBSQL1.setSql(sql);
        FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
        FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUserCode);
        FIBSQL1.paramByName(QStringLiteral("HCODE")).setString(AHCODE);
        FIBSQL1.execQuery();
        const bool result = !FIBSQL1.eof() && FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInteger() > 0;
        return result;
    });
}

// Same count as IsHojo, for the department code.
bool TSiwakeWrite::IsBumon(const QString& ASCODE, const QString& AUserCode, const QString& ABCODE)
{
    return handedOver(QString(), fb::EndRule::Commit, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT COUNT(SCODE) AS RECCNT FROM KAMOKU_VIEW\n"
                                      "WHERE (SCODE=:SCODE AND USERCODE=:USERCODE AND BCODE=:BCODE)\n"
                                      "AND (BCODE<>' ')"));
        FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
        FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUserCode);
        FIBSQL1.paramByName(QStringLiteral("BCODE")).setString(ABCODE);
        FIBSQL1.execQuery();
        const bool result = !FIBSQL1.eof() && FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInteger() > 0;
        return result;
    });
}

void TSiwakeWrite::ExecuteKobetuGenkaList() { GetKobetuGenkaList(); }

// The list is emptied first. When the feature is off, it clears FTransStart and returns false
// without a query. Otherwise it counts the codes, then reads them in code order, stopping at that
// count.
bool TSiwakeWrite::GetKobetuGenkaList()
{
    FKobetuGenkaCount = 0;
    FKobetuGenkaList.clear();
    if (AccInf.KobetuGenka_Use == 0) {
        FTransStart = false;
        return false;
    }
    return handedOver(QStringLiteral("TSiwakeWrite.GetKobetuGenkaList"), fb::EndRule::Commit, [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT COUNT(KOBETUCODESTR) AS RECCNT FROM KOBETU"));
        FIBSQL1.execQuery();
        const int count = FIBSQL1.eof() ? 0 : FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInteger();
        FIBSQL1.close();
        FKobetuGenkaList.reserve(std::size_t(count));
        FIBSQL1.setSql(QStringLiteral("SELECT KOBETUCODESTR,KOBETUNAME FROM KOBETU\nORDER BY KOBETUCODESTR"));
        FIBSQL1.execQuery();
        for (; !FIBSQL1.eof() && int(FKobetuGenkaList.size()) < count; FIBSQL1.next())
            FKobetuGenkaList.push_back({FIBSQL1.field(0).asString(), FIBSQL1.field(1).asString()});
        FKobetuGenkaCount = int(FKobetuGenkaList.size());
        return true;
    });
}

// Linear search by code; FKamokuIndex-style rule: the index stays 0 when nothing matches.
bool TSiwakeWrite::IsKobetuGenkaCode(const QString& ACode)
{
    FKobetuGenkaIndex = 0;
    for (int i = 0; i < int(FKobetuGenkaList.size()); ++i)
        if (FKobetuGenkaList[std::size_t(i)].Key == ACode) {
            FKobetuGenkaIndex = i;
            return true;
        }
    return false;
}

// An empty list yields a default record instead of throwing; only a non-empty list range-checks
// the index.
TComListRec_s TSiwakeWrite::GetKobetuGenkaRec(int AIndex) const
{
    if (FKobetuGenkaList.empty())
        return TComListRec_s();
    if (AIndex < 0 || AIndex >= int(FKobetuGenkaList.size()))
        throw rtl::RangeError(QStringLiteral("TSiwakeWrite.GetKobetuGenkaRec: index %1 outside 0..%2")
                                  .arg(AIndex)
                                  .arg(int(FKobetuGenkaList.size()) - 1));
    return FKobetuGenkaList[std::size_t(AIndex)];
}

// Side 1 is LK and side 2 is RK; any other side leaves the record unchanged. The rate kind starts
// as fnGetRateKbnByDate(0, ADate). It changes to the kind from the matching loaded row's
// sub-account rate when one is found. It is written to the side and to OLDRATE, which both sides
// share.
void TSiwakeWrite::SetMasterZeirituKbn(TSWKREC& ARec, const QDate& ADate, int ASide, const QString& ASearchKind)
{
    if (ASide != 1 && ASide != 2)
        return;
    TSwkBalance& side = ASide == 1 ? ARec.LK : ARec.RK;
    // "KAMOKU" searches by account alone, and an empty sub-account code matches rows whose HCODE
    // is blank.
    const QString hcode = ASearchKind == QStringLiteral("KAMOKU") ? QString() : side.HCODE;
    int kind = fnGetRateKbnByDate(0, ADate);
    // side.KCODE holds a user code (see readSide), which is what GetFindKamoku expects. The search
    // uses the rows loaded by GetKamokuArray, so without a loaded branch the default kind stays.
    if (GetFindKamoku(side.KCODE, hcode, QString()))
        kind = fnGetRateKbnByDate(FKAMOKUREC[std::size_t(FKamokuIndex)].HOJO.ZEIRITUKBN, ADate);
    side.ZEIRITUKBN = kind;
    ARec.OLDRATE = kind;
    // The rate is zero when fnGetKariukeKaribaraiKbn gives 0 for the side's tax code.
    side.RIT = fnGetKariukeKaribaraiKbn(side.TAXCODE) == 0 ? Currency() : fnGetZeiritu(kind, ADate);
}

// Same rules for the input record. Any side other than 2 is treated as 1, the arrays are indexed 1
// or 2, and only OldRate and ZEIRITU[i] are written.
void TSiwakeWrite::SetMasterZeirituKbn(TInSWKREC& ARec, const QDate& ADate, int ASide, const QString& ASearchKind)
{
    const int i = ASide == 2 ? 2 : 1;
    const QString hcode = ASearchKind == QStringLiteral("KAMOKU") ? QString() : ARec.HCODE[i];
    int kind = fnGetRateKbnByDate(0, ADate);
    if (GetFindKamoku(ARec.KCODE[i], hcode, QString()))
        kind = fnGetRateKbnByDate(FKAMOKUREC[std::size_t(FKamokuIndex)].HOJO.ZEIRITUKBN, ADate);
    ARec.OldRate = kind;
    ARec.ZEIRITU[i] = fnGetKariukeKaribaraiKbn(ARec.TCODE[i]) == 0 ? Currency() : fnGetZeiritu(kind, ADate);
}

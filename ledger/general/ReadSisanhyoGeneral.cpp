// The trial-balance reading of the general variant.

#include "ledger/general/ReadSisanhyoGeneral.h"

#include "common/AccInf.h"
#include "common/DatabaseSeams.h"
#include "common/FbErrorReport.h"
#include "common/MessageLines.h"
#include "common/QSort.h"
#include "common/QueryFactory.h"
#include "ledger/general/GokeiRowsGeneral.h"
#include "ledger/general/KamokuRowsGeneral.h"
#include "ledger/general/ReadingGeneral.h"
#include "ledger/shared/AccountRowFigures.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/DirectDriver.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/StatementParams.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QStringList>

#include <algorithm>

// Slot k, for k = 1 to 16, holds period k of the last reading's retained-earnings row. Slot 0 is
// never written, and every reading clears all slots first, so a data set without such a row leaves
// zeros.
std::array<Currency, 17> GROUP3340_EZANDAKA{};

namespace {

// The same tag titles the error that is raised and the message that is shown.
const QString kReadingTag = QStringLiteral(u"試算表読込");

void setKey(TReadingGeneral& R, int n, const QString& key)
{
    checkRowAndKey(R, n);
    R.SortKeys[n].Key = key;
}

void setName(TReadingGeneral& R, int n, const QString& name)
{
    checkRowAndKey(R, n);
    R.Rows[n].KAMOKU.KNAME = name;
}

void makeBalanceSheetLine(TReadingGeneral& R, int n, const char* group)
{
    // Without this check, a bad index would throw only when the row is written.
    checkRowAndKey(R, n);
    TBALANCE& row = R.Rows[n];
    row.KAMOKU.GROUPM1 = QString::fromLatin1(group);
    row.KAMOKU.GROUPM2 = QString::fromLatin1(group);
    row.KAMOKU.BPFLG = QStringLiteral("B");
    row.WFLG = 0;
}

// The financial statements' keys and names of the total lines, by form.
void adjustKessan(TReadingGeneral& R, int form)
{
    // The sort compares keys as text, so these keys alone decide the order of these lines in forms
    // 10 and 30.
    if (form == 10 || form == 30) {
        const std::pair<std::uint16_t, const char*> keys1[] = {
            {SUMNUM_1390, "110/"}, {SUMNUM_1790, "140-"}, {SUMNUM_1580, "140/"}, {SUMNUM_1680, "160/"},
            {SUMNUM_1780, "170/"}, {SUMNUM_1880, "180/"}, {SUMNUM_2180, "210/"}, {SUMNUM_2280, "220/"},
            {SUMNUM_2380, "230/"}, {SUMNUM_3480, "310/"}, {SUMNUM_3280, "320/"}, {SUMNUM_3270, "322/"}};
        for (const auto& [n, k] : keys1)
            setKey(R, n, QString::fromLatin1(k));
        // setName checks only the row it writes, so the row whose name is read is checked first.
        checkRowAndKey(R, SUMNUM_3280);
        setName(R, SUMNUM_3270, QStringLiteral(u"その他") + R.Rows[SUMNUM_3280].KAMOKU.KNAME);
        setKey(R, SUMNUM_3340, QStringLiteral("330/"));
        setKey(R, SUMNUM_3330, QStringLiteral("332/"));
        checkRowAndKey(R, SUMNUM_3340);
        setName(R, SUMNUM_3330, QStringLiteral(u"その他") + R.Rows[SUMNUM_3340].KAMOKU.KNAME);
        const std::pair<std::uint16_t, const char*> keys5[] = {
            {SUMNUM_3580, "350/"}, {SUMNUM_3680, "360/"}, {SUMNUM_4800, "410/"},
            {SUMNUM_5400, "510/"}, {SUMNUM_6180, "610/"}, {SUMNUM_7180, "710/"},
            {SUMNUM_7280, "720/"}, {SUMNUM_8180, "810/"}, {SUMNUM_8280, "820/"}};
        for (const auto& [n, k] : keys5)
            setKey(R, n, QString::fromLatin1(k));
        const auto bracketed = [](const QString& caption) {
            return QStringLiteral(u"【") + caption + QStringLiteral(u"】");
        };
        const std::tuple<int, QString, const char*> costs[] = {{SUMNUM_5580, AccInf.SEIZOGENKA_ZAIRYOHI, "551/"},
                                                               {SUMNUM_5680, AccInf.SEIZOGENKA_ROUMUHI, "560/"},
                                                               {46, AccInf.SEIZOGENKA_GAICHUHI, "565/"},
                                                               {SUMNUM_5780, AccInf.SEIZOGENKA_SEIZOKEIHI, "570/"}};
        // Each cost line takes its caption from AccInf inside 【】, together with a key of its own.
        for (const auto& [n, caption, k] : costs) {
            setName(R, n, bracketed(caption));
            setKey(R, n, QString::fromLatin1(k));
        }
        // These three lines are flagged B after their keys are set, whatever flag the table gave
        // them.
        makeBalanceSheetLine(R, SUMNUM_3270, "3270");
        makeBalanceSheetLine(R, SUMNUM_3330, "3330");
        makeBalanceSheetLine(R, SUMNUM_3680, "3680");
    } else if (form == 20) {
        setName(R, SUMNUM_5580, AccInf.SEIZOGENKA_ZAIRYOHI_SUM);
        setName(R, SUMNUM_5680, AccInf.SEIZOGENKA_ROUMUHI_SUM);
        setName(R, 46, AccInf.SEIZOGENKA_GAICHUHI_SUM);
        setName(R, SUMNUM_5780, AccInf.SEIZOGENKA_SEIZOKEIHI_SUM);
        setKey(R, SUMNUM_3680, QStringLiteral("3680"));
        makeBalanceSheetLine(R, SUMNUM_3680, "3680");
    }
}

// The two statements that blank repeated captions, each as its three lines.
QStringList captionStatements(int layout)
{
    // Layout 1 works on EXTERA4 and EXT1_A4; any other layout uses EXTERA3 and EXT1_A3. The first
    // statement blanks KNAME1 of a line shared by several accounts of which exactly one is in use,
    // when it matches a used account name of such lines. The second does the same for lines that
    // have exactly one account.
    if (layout == 1)
        return {
            QStringLiteral("UPDATE \"EXTERA4\" SET KNAME1='' \n"
                           "WHERE REC IN ( SELECT EXT1_A4 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN ( SELECT "
                           "EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) > 1 )  GROUP BY EXT1_A4  "
                           "HAVING  COUNT( * ) = 1) AND\n"
                           "KNAME1 IN (SELECT KNAME FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN ( SELECT EXT1_A4 "
                           "FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * )>1 ))"),
            QStringLiteral("UPDATE \"EXTERA4\" SET KNAME1='' \n"
                           "WHERE ( REC  IN (SELECT EXT1_A4 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN (SELECT "
                           "EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) = 1 )) )\n"
                           " AND (KNAME1 IN (SELECT KNAME   FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN (SELECT "
                           "EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) = 1 )) )"),
        };
    return {
        QStringLiteral("UPDATE \"EXTERA3\" SET KNAME1='' \n"
                       "WHERE REC IN ( SELECT EXT1_A3 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A3 IN ( SELECT EXT1_A3 "
                       "FROM \"KAMOKUMST\" GROUP BY EXT1_A3 HAVING  COUNT(*) > 1 )  GROUP BY EXT1_A3  HAVING  "
                       "COUNT(*) = 1) AND\n"
                       "KNAME1 IN (SELECT KNAME FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A3 IN ( SELECT EXT1_A3 FROM "
                       "\"KAMOKUMST\" GROUP BY EXT1_A3 HAVING  COUNT(*)>1 ))"),
        QStringLiteral("UPDATE \"EXTERA3\" SET KNAME1='' \n"
                       "WHERE ( REC  IN (SELECT EXT1_A3 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A3 IN (SELECT EXT1_A3 "
                       "FROM \"KAMOKUMST\" GROUP BY EXT1_A3 HAVING  COUNT( * ) = 1 )) )\n"
                       " AND (KNAME1 IN (SELECT KNAME   FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A3 IN (SELECT EXT1_A3 "
                       "FROM \"KAMOKUMST\" GROUP BY EXT1_A3 HAVING  COUNT( * ) = 1 )) )"),
    };
}

IDatabaseSeams& links()
{
    // Raising fb::Error here lets the reader's handler show the error like any other database
    // error.
    IDatabaseSeams* dm = databaseSeams();
    if (!dm)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    return *dm;
}

} // namespace

// An empty string means there is no statement for that pair, and the reader then reads nothing.
// Layout 4 ignores the balance type. For type 0, a blank department code passes empty codes, and
// any other code uses the department-total procedure.
QString fnSisanhyoStatementGeneral(int LayoutKbn, int BalanceType, bool ABlankBcode)
{
    switch (LayoutKbn) {
    case 0:
        switch (BalanceType) {
        case 0:
            return ABlankBcode ? QStringLiteral("SELECT * From SP_SISANHYO( :TAX, '' ,'' ) ")
                               : QStringLiteral("SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE ) ");
        case 1: return QStringLiteral("SELECT * From SP_SISANHYO( :TAX, '' , :SITENGROUP ) ");
        case 2: return QStringLiteral("SELECT * From SP_SISANHYO( :TAX, :SCODE ,''  ) ");
        case 3: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ");
        case 4: return QStringLiteral("SELECT * FROM SP_SISANHYO_BUMON( :TAX, :HAIBUN,  :SCODE, :BCODE) ");
        }
        return {};
    case 1:
        switch (BalanceType) {
        case 0:
            return ABlankBcode ? QStringLiteral("SELECT * From SP_SISANHYO_A4( :TAX, '' , '' ) ")
                               : QStringLiteral("SELECT * From SP_Sisanhyo_BumonGokei_A4( :TAX, :BCODE ) ");
        case 1: return QStringLiteral("SELECT * From SP_SISANHYO_A4( :TAX, '' ,:SITENGROUP ) ");
        case 2: return QStringLiteral("SELECT * From SP_SISANHYO_A4( :TAX, :SCODE , '' ) ");
        case 3: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON_A4( :TAX, :HAIBUN, :SCODE, :BCODE ) ");
        case 4: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON_A4( :TAX, :HAIBUN,  :SCODE, :BCODE) ");
        }
        return {};
    case 2:
        switch (BalanceType) {
        case 0:
            return ABlankBcode ? QStringLiteral("SELECT * From SP_SISANHYO_A3(:TAX, '', '' ) ")
                               : QStringLiteral("SELECT * From SP_Sisanhyo_BumonGokei_A3( :TAX, :BCODE ) ");
        case 1: return QStringLiteral("SELECT * From SP_SISANHYO_A3(:TAX, '', :SITENGROUP) ");
        case 2: return QStringLiteral("SELECT * From SP_SISANHYO_A3(:TAX, :SCODE , '' ) ");
        case 3:
        case 4: return QStringLiteral("SELECT * From SP_SISANHYO_BUMON_A3( :TAX, :HAIBUN, :SCODE, :BCODE ) ");
        }
        return {};
    case 4: return QStringLiteral("SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ");
    }
    return {};
}

void pcBlankExternalCaptions(int LayoutKbn)
{
    IDatabaseSeams& dm = links();
    // A short writer of its own: the captions are stored before the reading's snapshot
    // starts, and a line another user holds stops the reading instead of waiting.
    fb::Transaction t(&dm.datDatabase());
    t.params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait")
               << QStringLiteral("write");
    fb::runInTransaction(t, fb::EndRule::RollBack, [&] {
        // Both statements run inside the one transaction t, each through its own Sql object.
        for (const QString& sql : captionStatements(LayoutKbn)) {
            fb::Sql s(&dm.datDatabase(), &t);
            s.setSql(sql);
            s.execute();
        }
    });
}

void pcReadSisanhyoGeneral(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys, const QString& SCODE,
                           const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn,
                           int BumonHaifu, int ZenkiZeiAtukai)
{
    // It is declared before the try so the error path can roll back a snapshot that was already
    // started.
    std::unique_ptr<fb::TransactionGuard> guard;
    // Rollback errors are swallowed so that the first error is the one reported.
    const auto fail = [&](const QString& detail) {
        if (guard) {
            try {
                guard->rollback();
            } catch (...) {
            }
        }
        return ELedgerError(kReadingTag, detail, true);
    };
    try {
        // The repeated captions are stored first, so that the snapshot below sees them.
        if (LayoutKbn == 1 || LayoutKbn == 2)
            pcBlankExternalCaptions(LayoutKbn);

        // 1. A snapshot of its own: an active one is committed and a new one started.
        guard = std::make_unique<fb::TransactionGuard>(links().datSnapshotTransaction(), fb::EndRule::RollBack,
                                                       fb::Begin::Fresh);
        // A missing query raises the same error as a missing database.
        std::unique_ptr<fb::Query> query = fnNewQuery(QStringLiteral("ACCDAT"), true);
        if (!query)
            throw fb::Error(QStringLiteral(u"データが開かれていません。"));
        TReadingGeneral R{Rows, SortKeys, *query, LayoutKbn, BalanceType, YousikiKbn};

        // 3, 4.
        pcInitBalanceRecs(Rows, SortKeys);
        // Balance types 3 and 4 read at department scope.
        pcSetGokeiRowsGeneral(R, BalanceType == 3 || BalanceType == 4);

        // 5.
        int last = KAMOKU_STARTNUM - 1;
        const bool blankBcode = fnIsBlankCode(BCODE);
        // A ZenkiZeiAtukai of 1 or more binds 1; any other value binds -1.
        const int zentax = ZenkiZeiAtukai >= 1 ? 1 : -1;
        // Each run starts again at KAMOKU_STARTNUM and adds into the same rows, so last keeps the
        // highest row that any run filled.
        const auto run = [&](const QString& sql, const QString& bcode, bool kessan, bool balanceForm) {
            query->close();
            query->setSql(sql);
            pcBindGeneralParams(*query, sql, ZeiKbn, BumonHaifu, zentax, SCODE, bcode);
            last = std::max(last, fnSetKamokuRowsGeneral(R, kessan, balanceForm));
        };
        if (LayoutKbn == 0) {
            // The 5250 line gets HIGH_KEY, and the 5400 line gets 5882 so it sorts right after the
            // 5300 accounts keyed 5881. The 5880 line also gets HIGH_KEY when
            // AccInf.SEIZOGENKA_USE is 0.
            setKey(R, SUMNUM_5250, HIGH_KEY);
            setKey(R, SUMNUM_5400, QStringLiteral("5882"));
            if (AccInf.SEIZOGENKA_USE == 0)
                setKey(R, SUMNUM_5880, HIGH_KEY);
        }
        if (LayoutKbn >= 0 && LayoutKbn <= 2) {
            // For example, layout 0 with statement kind 3 and balance type 0 with a non-blank
            // department code gives false.
            const bool balanceForm = LayoutKbn == 0 && YousikiKbn == 3 && BalanceType >= 0 && BalanceType <= 4 &&
                                     !(BalanceType == 0 && !blankBcode);
            // Type 6 bypasses the query and fills the rows from a settings record; its return
            // value becomes last.
            if (BalanceType == 6) {
                TCalcSisanhyoSettingRec s;
                s.SCODE.clear();
                s.SGROUP = 0;
                s.BCODE = BCODE;
                s.BGROUP = 0;
                s.BalanceType = BalanceType;
                s.ZeiKbn = ZeiKbn;
                s.BumonHaifu = BumonHaifu;
                s.LayoutKbn = LayoutKbn;
                s.YousikiKbn = YousikiKbn;
                s.ZenkiZeiAtukai = ZenkiZeiAtukai;
                s.JigyoKbn = 0;
                last = pcReadSisanhyoDirect(Rows, SortKeys, s);
            } else if (BalanceType == 4) {
                const QString sql = fnSisanhyoStatementGeneral(LayoutKbn, BalanceType, blankBcode);
                // Own parts are kept only in the standard layout. After all departments are read,
                // each account's entry is passed to the breakdown grouping, or null for a row
                // without one.
                R.KeepOwnParts = LayoutKbn == 0;
                for (const QString& department : fnGroupDepartmentCodes(*query, BCODE))
                    run(sql, department, false, balanceForm);
                if (LayoutKbn == 0)
                    for (int i = KAMOKU_STARTNUM; i <= last; ++i) {
                        const auto own = R.OwnParts.find(i);
                        pcGroupBreakdownInCodeOrder(Rows[i], own == R.OwnParts.end() ? nullptr : &own->second);
                    }
            } else {
                const QString sql = fnSisanhyoStatementGeneral(LayoutKbn, BalanceType, blankBcode);
                // An empty statement leaves the rows as initialised and last at KAMOKU_STARTNUM -
                // 1.
                if (!sql.isEmpty())
                    run(sql, BCODE, false, balanceForm);
            }
        } else if (LayoutKbn == 4) {
            // The financial statements are read once with AKessan set, and then get their own keys
            // and names.
            run(fnSisanhyoStatementGeneral(LayoutKbn, BalanceType, blankBcode), BCODE, true, false);
            adjustKessan(R, BalanceType);
        }

        // 6. The corporation's retained-earnings periods, from its first account row.
        GROUP3340_EZANDAKA.fill(Currency());
        if (AccInf.DATATYPE == 1) {
            for (int i = KAMOKU_STARTNUM; i <= last; ++i) {
                // Only the first account row of that group is copied.
                if (Rows[i].KAMOKU.GROUPM2 == KGROUP_3340) {
                    for (int k = 1; k <= 16; ++k)
                        GROUP3340_EZANDAKA[k] = Rows[i].EZANDAKA[k];
                    break;
                }
            }
        }

        // 7, 8.
        checkRowAndKey(R, last);
        // The sort covers index 0 to last, so total lines and account rows are ordered together by
        // their text keys.
        pcQSort(SortKeys, 0, last);
        query.reset();
        guard->commit();
    } catch (const fb::Error& e) {
        // fail rolls back the snapshot first. A nonzero GDS code gets the database error dialog
        // and anything else a plain error line, and every fb::Error leaves this function as
        // ELedgerError.
        const ELedgerError shown = fail(platform::detailText(e));
        if (e.gdsCode() != 0)
            pcFbErrorDialog(e, kReadingTag, false);
        else
            pcShowMessageLines(kReadingTag + QStringLiteral(",") + platform::detailText(e),
                               platform::MessageKind::Error);
        throw shown;
    }
}

// The consolidation run: its order of steps and processing log, the clearing of the
// consolidated data set, and the checks of the child's data version, basic settings and
// branches' business kinds.

#include "datasets/consolidation/GassanDataCtl.h"

#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataVersion.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/migration/ConvertDataSet.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kRunId = QStringLiteral("DataGassan");
const QString kClearFailed = QStringLiteral(u"会計データのクリア処理に失敗しました。");

void processMessages() { QCoreApplication::processEvents(); }

// A branch code that names a generator: letters and digits only, so that it can stand in
// the statement's text.
bool isPlainCode(const QString& ACode)
{
    if (ACode.isEmpty())
        return false;
    for (const QChar c : ACode)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return true;
}

QString bumonName(int AKbn)
{
    switch (AKbn) {
    case 0: return QStringLiteral(u"使用しない");
    case 1: return QStringLiteral(u"損益科目");
    case 2: return QStringLiteral(u"全科目");
    default: return {};
    }
}

QString dateText(const QDate& ADate) { return ADate.toString(QStringLiteral("yyyy/MM/dd")); }

} // namespace

// --- Log -------------------------------------------------------------------------------------

int TGassanDataCtl::GetSyoriStatus() const
{
    for (int i = 0; i < FSyoriLog.length(); ++i) {
        if (FSyoriLog[i].StatusType == brstError)
            return FSyoriLog[i].StatusCode;
        if (FSyoriLog[i].StatusCode == 1)
            return 1;
    }
    return FSyoriLog.length() == 0 ? 0 : FSyoriLog[FSyoriLog.length() - 1].StatusCode;
}

void TGassanDataCtl::AddSyoriLog()
{
    FSyoriLog.append(FSyoriInfo);
    FStatus = GetSyoriStatus();
}

void TGassanDataCtl::addEntry(TBrStatusType AType, int ACode, const QString& AText)
{
    FSyoriInfo.ID = kRunId;
    FSyoriInfo.StatusType = AType;
    FSyoriInfo.StatusCode = ACode;
    FSyoriInfo.Text = AText;
    AddSyoriLog();
}

QString TGassanDataCtl::runText(const QString& AText) const
{
    if (FGassanKbn != brgkDataCheck)
        return AText;
    return QString(AText).replace(QStringLiteral(u"データ合算"), QStringLiteral(u"データ体系チェック"));
}

// --- Clearing --------------------------------------------------------------------------------

bool TGassanDataCtl::DataGassanClear(const QString& ASCODE, TBrGassanKbn AGassanKbn)
{
    FGassanKbn = AGassanKbn;
    if (AGassanKbn == brgkDataCheck)
        return true;
    try {
        fb::TransactionGuard guard(DM->IBTransactionDAT, fb::EndRule::RollBack);
        // A code that must name a generator is checked before anything is written.
        if (!ASCODE.isEmpty() && !isPlainCode(ASCODE))
            throw EConvertInfo(QStringLiteral("branch code \"%1\" cannot name a journal generator").arg(ASCODE));
        AccInf.KANSA_FIXDATE = QDate();
        AccInf.KANSA_DATE = QDate();
        AccInf.KANSA_LOCK = 0;
        fb::Sql& sql = *FIBSQL1;
        sql.close();
        sql.setSql(QStringLiteral("UPDATE ACCDEF1 SET KANSA_FIXDATE=:KANSA_FIXDATE,KANSA_DATE=:KANSA_DATE,"
                                  "KANSA_LOCK=:KANSA_LOCK WHERE REC=1"));
        sql.paramByName(QStringLiteral("KANSA_FIXDATE")).setDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        sql.paramByName(QStringLiteral("KANSA_DATE")).setDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        sql.paramByName(QStringLiteral("KANSA_LOCK")).setInteger(0);
        sql.execute();

        // By branch: the code is bound, never spliced into the text.
        const auto run = [&](const QString& AText, bool AByBranch) {
            processMessages();
            sql.close();
            const bool byBranch = AByBranch && !ASCODE.isEmpty();
            sql.setSql(byBranch ? AText + QStringLiteral(" WHERE SCODE=:SCODE") : AText);
            if (byBranch)
                sql.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
            sql.execute();
        };
        if (AGassanKbn == brgkDataGassan) {
            run(QStringLiteral("ALTER TRIGGER KAKOZAN_AFTER_UPDATE INACTIVE"), false);
            QString kakozan = QStringLiteral("UPDATE KAKOZAN SET KISHU=0,");
            for (int n = 1; n <= 16; ++n)
                kakozan += QStringLiteral("KOMIZAN_%1=0,NUKIZAN_%1=0,IKKATSU_%1=0,").arg(n);
            run(kakozan + QStringLiteral("TRIGGER_SWITCH=1"), true);
            run(QStringLiteral("ALTER TRIGGER KAKOZAN_AFTER_UPDATE ACTIVE"), false);
            run(QStringLiteral("UPDATE KAMOKU_SZ SET KAKOZAN=0"), true);
        }
        run(QStringLiteral("UPDATE KAMOKU_SZ SET KAISIZAN=0,KISHU_KOMI=0,KISHU_NUKI=0"), true);
        run(QStringLiteral("UPDATE KAMOKU_MS SET KAR_NUK=0,KAR_TAX=0,KAS_NUK=0,KAS_TAX=0,"
                           "BYOSAN=0,KAR_IKKATSU=0,KAS_IKKATSU=0"),
            true);
        run(QStringLiteral("UPDATE KAMOKU_TAX SET KAR=0,KAS=0"), true);
        run(QStringLiteral("UPDATE SISETUMST SET SIWAKECOUNT=0"), true);
        run(QStringLiteral("DELETE FROM SIWAKE"), true);
        if (!ASCODE.isEmpty()) {
            run(QStringLiteral("SET GENERATOR SIWAKE%1_GEN TO 0").arg(ASCODE), false);
        } else {
            run(QStringLiteral("SET GENERATOR SIWAKE_REC_GEN TO 0"), false);
            for (int n = 0; n <= 99; ++n)
                run(QStringLiteral("SET GENERATOR SIWAKE%1_GEN TO 0").arg(n, 2, 10, QLatin1Char('0')), false);
        }
        if (AccInf.KobetuGenka_Use == 1)
            run(QStringLiteral("DELETE FROM KOBETU"), false);
        sql.close();
        guard.commit();
    } catch (...) {
        FIBSQL1->close();
        addEntry(brstError, -101, kClearFailed);
        throw;
    }
    return true;
}

// --- The run ---------------------------------------------------------------------------------

void TGassanDataCtl::closeChild()
{
    for (auto* sql : {FBunsanIBSQL1.get(), FBunsanIBSQL2.get(), FBunsanIBSQL3.get()})
        sql->close();
    // The run's guards have ended the child's transaction; the disconnect commits what a
    // read outside them may have left open.
    if (FBunsanIBDatabase.connected())
        FBunsanIBDatabase.disconnect();
}

void TGassanDataCtl::openChild()
{
    closeChild();
    FBunsanIBDatabase.setDatabaseName(FGassanAccPath);
    FBunsanIBDatabase.params() =
        QStringList{QStringLiteral("user_name=") + SystemDef.IBUSER, QStringLiteral("password=") + SystemDef.PASWORD,
                    QStringLiteral("lc_ctype=UTF8")};
    FBunsanIBDatabase.connect();
}

bool TGassanDataCtl::DataGassan(const QString& ASCODE, const QString& ADataName, const QString& AAccPath,
                                TBrGassanKbn AGassanKbn)
{
    FGassanAccPath = dlparts::joinPath(AAccPath, PrdDataFile);
    FGassanSCODE = ASCODE.trimmed().isEmpty() ? QStringLiteral(" ") : ASCODE;
    FGassanKbn = AGassanKbn;
    FStatus = 0;
    FSyoriInfo = TBelloraSyoriInfo{kRunId, brstNone, 0, QString()};
    FSyoriLog.clear();

    QString shown = AAccPath;
    if (!SystemDef.APPDATA.isEmpty())
        shown.replace(SystemDef.APPDATA, QStringLiteral("~"), Qt::CaseInsensitive);
    addEntry(brstInformation, 0,
             runText(QStringLiteral(u"『%1』のデータ合算を開始します。（%2）").arg(ADataName, shown)));

    if (!QFileInfo::exists(TDM::fnLocalDatabaseName(AAccPath, PrdDataFile))) {
        addEntry(brstError, -102,
                 QStringLiteral(u"指定された分散データパスに会計データがありませんでした。（%1）").arg(shown));
        return false;
    }
    // A failure that reaches the caller says which child it met.
    return platform::withContext(QStringLiteral(u"子データ「%1」（%2）の合算中").arg(ADataName, shown),
                                 [&] { return runChild(ADataName); });
}

bool TGassanDataCtl::runChild(const QString& ADataName)
{
    openChild();
    // Whatever way the run ends, the child is let go (after the guards below have ended
    // their transactions).
    struct ChildRelease {
        TGassanDataCtl& ctl;
        ~ChildRelease()
        {
            try {
                ctl.closeChild();
            } catch (const std::exception&) {
                // A child that cannot be let go cleanly is dropped with the next run.
            }
        }
    } childRelease{*this};
    fb::Transaction& dat = DM->IBTransactionDAT;
    const bool callersTransaction = dat.inTransaction();
    // An error on the way (a child without ACCVERSION, a lost attachment) reaches the
    // caller with both transactions ended: what this run started on the consolidated data
    // set is rolled back, the child's read is committed.
    fb::TransactionGuard childGuard(FBunsanIBTransaction, fb::EndRule::Commit);
    const QString failed = runText(QStringLiteral(u"『%1』のデータ合算中にエラーが発生しました。").arg(ADataName));
    {
        fb::TransactionGuard checks(dat);
        CheckDataVersion();
        if (FStatus >= 0)
            CheckKihonSettei();
        if (FStatus >= 0) {
            CheckSitenJigyo();
            CheckBumon();
            CheckKamoku();
        }
        if (FStatus < 0) {
            // The master alignment made by the checks is kept.
            checks.commit();
            childGuard.commit();
            addEntry(brstError, -110, failed);
            return false;
        }
        // The journal import commits or rolls back the whole transaction it is given, so
        // the masters aligned by the checks are made to stand first (as they do when a
        // check fails); a caller's open transaction is committed and stays open.
        checks.commitOrRetain();
    }

    if (FGassanKbn != brgkDataCheck) {
        // From here the sums and journals of this child land together or not at all, and a
        // failure takes them back to the aligned masters, in the caller's transaction too.
        try {
            fb::TransactionGuard sums(dat, fb::EndRule::RollBack, fb::Begin::Adopt);
            GassanZandaka();
            if (AccInf.KobetuGenka_Use == 1)
                GassanKobetu();
            // Journals that could not be carried over take the sums back with them. Lines
            // the import refused do not: the rest of the file has landed with the sums and
            // each refused line stands in the log.
            if (GassanSiwake() == 0)
                throw EConvertInfo(QString());
            sums.commit();
        } catch (const std::exception& e) {
            for (auto* s : {FIBSQL1.get(), FIBSQL2.get(), FIBSQL3.get()})
                s->close();
            const auto* own = dynamic_cast<const EConvertInfo*>(&e);
            if (!own || !own->text().isEmpty())
                addEntry(brstError, -120, platform::detailText(e));
        }
        // A caller that ran the child in its own transaction goes on in an open one, as after
        // a retaining commit or rollback.
        if (callersTransaction)
            fb::openForCaller(dat);
    }
    childGuard.commit();

    if (FStatus < 0) {
        addEntry(brstError, -120, failed);
        return false;
    }
    addEntry(brstInformation, 1, runText(QStringLiteral(u"『%1』のデータ合算は正常に行われました。").arg(ADataName)));
    return true;
}

// --- Checks of this run's settings ----------------------------------------------------------

void TGassanDataCtl::CheckDataVersion()
{
    const TDataVersion version = fnReadDataVersion(FBunsanIBDatabase, FBunsanIBTransaction, TDataVersionRow::Newest);
    const int major = version.Major, minor1 = version.Minor, minor2 = version.Revision;
    if (SystemDef.AppVerMajor >= 6 && major < 6)
        addEntry(brstError, -100, QStringLiteral(u"データバージョンがVer6.0.0に達していません。"));
    if (major < 10 || (major == 10 && minor1 == 0 && minor2 < 4))
        addEntry(brstError, -100, QStringLiteral(u"データバージョンがVer10.0.4に達していません。"));
}

void TGassanDataCtl::CheckKihonSettei()
{
    fb::Sql& sql = *FBunsanIBSQL1;
    sql.close();
    sql.setSql(
        QStringLiteral("SELECT DATATYPE,CODETYPE,SHOUGOU,KISHU,KIMATU,SIME,KAISINO,SITEN,BUMON,SHOUHYOU FROM ACCDEF1"));
    sql.execQuery();
    int dataType = 0, sime = 0, kaisino = 0, siten = 0, bumon = 0;
    QDate kishu, kimatu;
    for (; !sql.eof(); sql.next()) {
        dataType = sql.fieldByName(QStringLiteral("DATATYPE")).asInteger();
        kishu = sql.fieldByName(QStringLiteral("KISHU")).asDate();
        kimatu = sql.fieldByName(QStringLiteral("KIMATU")).asDate();
        sime = sql.fieldByName(QStringLiteral("SIME")).asInteger();
        kaisino = sql.fieldByName(QStringLiteral("KAISINO")).asInteger();
        siten = sql.fieldByName(QStringLiteral("SITEN")).asInteger();
        bumon = sql.fieldByName(QStringLiteral("BUMON")).asInteger();
    }
    sql.close();
    QString kindName;
    try {
        kindName = DM->fnGetDataTypeName(dataType);
    } catch (const std::exception&) {
    }

    // A setting of the child's store: present (with its text) or not.
    const auto setting = [&](const QString& AKey, bool& APresent) {
        sql.close();
        sql.setSql(QStringLiteral("SELECT ATYPE,ATEXT FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)"));
        sql.paramByName(QStringLiteral("AGROUP")).setString(QStringLiteral(u"基本設定"));
        sql.paramByName(QStringLiteral("ACODE")).setString(AKey);
        sql.execQuery();
        APresent = !sql.eof();
        const QString text = APresent ? sql.fieldByName(QStringLiteral("ATEXT")).asString().trimmed() : QString();
        sql.close();
        return text;
    };
    const auto number = [](const QString& AText, bool& AOk) { return AText.toInt(&AOk); };
    bool present = false, ok = false;
    int hojoLen = 0, bumonLen = 1;
    const bool edition = EditionKbn == 1 || EditionKbn == 2;
    if (edition) {
        hojoLen = number(setting(QStringLiteral(u"補助コード桁数"), present), ok);
        if (!ok)
            hojoLen = 0;
        bumonLen = number(setting(QStringLiteral(u"部門コード桁数"), present), ok);
        if (!ok)
            bumonLen = 0;
    }
    int kobetuUse = number(setting(QStringLiteral(u"個別原価使用区分"), present), ok);
    if (!ok)
        kobetuUse = 0;
    const QString lenText = setting(QStringLiteral(u"個別原価コード桁数"), present);
    int kobetuLen = number(lenText, ok);
    if (!present)
        kobetuLen = 0;
    else if (!ok)
        kobetuLen = 3;

    const auto differs = [&](const QString& AMessage, const QString& ADetail) {
        addEntry(brstError, -110, AMessage + ADetail);
    };
    const QString pair = QStringLiteral(u"（%1≠%2）");
    if (AccInf.DATATYPE != dataType)
        differs(QStringLiteral(u"データ区分に違いがありました。"), pair.arg(AccInf.DATATYPENAME, kindName));
    if (AccInf.KISHU != kishu)
        differs(QStringLiteral(u"会計期間（期首）に違いがありました。"),
                pair.arg(dateText(AccInf.KISHU), dateText(kishu)));
    if (AccInf.KIMATU != kimatu)
        differs(QStringLiteral(u"会計期間（期末）に違いがありました。"),
                pair.arg(dateText(AccInf.KIMATU), dateText(kimatu)));
    if (AccInf.SIME != sime)
        differs(QStringLiteral(u"締日に違いがありました。"),
                QStringLiteral(u"（%1日≠%2日）").arg(AccInf.SIME).arg(sime));
    if (AccInf.KAISINO != kaisino)
        differs(QStringLiteral(u"開始月に違いがありました。"), pair.arg(AccInf.KAISINO).arg(kaisino));
    if (AccInf.BUMON_KANRI != bumon)
        differs(QStringLiteral(u"部門管理区分に違いがありました。"),
                pair.arg(bumonName(AccInf.BUMON_KANRI), bumonName(bumon)));
    if (edition && static_cast<int>(AccInf.HCodeLenMode) != hojoLen)
        differs(QStringLiteral(u"補助コードの最大桁数の設定に違いがありました。"), QString());
    if (edition && static_cast<int>(AccInf.BCodeLenMode) != bumonLen)
        differs(QStringLiteral(u"部門コードの最大桁数の設定に違いがありました。"), QString());
    if (AccInf.KobetuGenka_Use != kobetuUse)
        differs(AccInf.KobetuGenkaAlias + QStringLiteral(u"管理区分に違いがありました。"), QString());
    if (AccInf.KobetuGenka_Use == 1 && kobetuUse == 1 && static_cast<int>(AccInf.KobetuGenkaLenMode) != kobetuLen)
        differs(AccInf.KobetuGenkaAlias + QStringLiteral(u"コードの最大桁数の設定に違いがありました。"), QString());
    FGassanSitenKbn = siten;
    FGassanBumonKbn = bumon;
}

void TGassanDataCtl::CheckSitenJigyo()
{
    FGassanSitenList.clear();
    const bool medical = AccInf.ZaimuDataType == brztDunholt;
    bool mixed = false;
    if (FGassanSitenKbn == 1) {
        fb::Sql& sql = *FBunsanIBSQL1;
        sql.close();
        sql.setSql(medical ? QStringLiteral("SELECT SCODE,SNAME,MB_JIGYOU AS JIGYOKBN FROM SISETUMST WHERE SCODE<>''")
                           : QStringLiteral("SELECT SCODE,SNAME,0 AS JIGYOKBN FROM SISETUMST WHERE SCODE<>''"));
        sql.execQuery();
        bool first = true;
        for (; !sql.eof(); sql.next()) {
            FGassanSitenList << sql.fieldByName(QStringLiteral("SCODE")).asString() + QLatin1Char('=') +
                                    sql.fieldByName(QStringLiteral("SNAME")).asString();
            const int kind = sql.fieldByName(QStringLiteral("JIGYOKBN")).asInteger();
            if (!first && kind != FGassanJigyoKbn)
                mixed = true;
            FGassanJigyoKbn = kind;
            first = false;
        }
        sql.close();
        if (mixed)
            addEntry(
                brstError, -110,
                QStringLiteral(
                    u"分散データ内の支店ごとの事業区分が混在しています。（例：「病院」と「老人保健」施設が混在）"));
    }
    if (!medical)
        FGassanJigyoKbn = 1;
    else if (mixed)
        FGassanJigyoKbn = 16;
}

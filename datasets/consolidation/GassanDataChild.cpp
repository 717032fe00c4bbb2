// The child data sets of a consolidated data set: the expected and existing children, adding
// one (folder, copy of the parent's data file, clearing, data-list row), deleting one or all,
// re-creating the set, the children's data-list rows and the kind and count in the store.

#include "datasets/consolidation/GassanDataCtl.h"

#include "common/AccInf.h"
#include "common/AccReg.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TransactionOrReport.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/migration/ConvertDataSet.h"
#include "ui/AnimeProgressDialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

// Keeps a consolidated parent data set's child data sets in step with what the parent expects.
// PrepareGassanData reads the parent's settings and data-list rows into two lists.
// FGassanChildMaster holds the expected children: numbered folders from 000, or one per SCODE of
// SISETUMST. FGassanChildData holds the numbered subfolders actually present, with row numbers
// from the data list. AddChildData and DeleteChildData make or remove one child, with its folder
// and data-list row, through FChildAccDataPath and FChildSCODE; ChildDataSaisakusei walks the
// difference between the lists through them. GetChildDataList stands apart and reads a path's
// child rows straight from the DATALIST tables.
const QString kFolderLimit = QStringLiteral(u"作成できるフォルダ名は[999]までです。");
const QString kSyokikaFailed = QStringLiteral(u"分散入力用データの初期化に失敗しました。");
const QString kChildNotMade = QStringLiteral(u"分散データの作成に失敗しました。");
const QString kFolderNotMade = QStringLiteral(u"フォルダ[%1]を作成できません。");
const QString kCopyFailed = QStringLiteral(u"フォルダ[%1]へデータをコピーできません。");
const QString kKihon = QStringLiteral(u"基本設定");
const QString kKbnKey = QStringLiteral(u"合算データ区分");
const QString kCountKey = QStringLiteral(u"合算データ数");
const QString kInteger = QStringLiteral(u"整数");

// Kinds 1 and 2 mark a parent. A child gets kind 10, both in its own settings and in its data-list
// row.
bool isParentKind(std::uint8_t AKbn) { return AKbn == 1 || AKbn == 2; }

// A folder name as a number: a name that is no whole number counts as 0.
int folderNumber(const QString& AName)
{
    bool ok = false;
    // toInt parses base 10 and accepts leading zeros, so "007" gives 7 and "00" gives 0, with ok
    // true; "abc" fails and gives 0.
    const int n = AName.toInt(&ok);
    return ok ? n : 0;
}

// Pads with zeros to the width but never cuts: threeDigits(7) is "007", threeDigits(1000) is
// "1000", twoDigits(7) is "07".
QString threeDigits(int AN) { return QStringLiteral("%1").arg(AN, 3, 10, QLatin1Char('0')); }
QString twoDigits(int AN) { return QStringLiteral("%1").arg(AN, 2, 10, QLatin1Char('0')); }

// Lets the event loop run so the progress label repaints between the long runs of statements.
void processMessages() { QCoreApplication::processEvents(); }

} // namespace

// FIBSQL_DEF1 runs on DM's definition database and FIBSQL1 to FIBSQL3 on DM's data database; the
// three FBunsanIBSQL statements share this object's own attachment and transaction instead.
TGassanDataCtl::TGassanDataCtl()
    : FIBSQL_DEF1(std::make_unique<fb::Sql>(&DM->IBDatabaseDEF, &DM->IBTransactionDEF)),
      FIBSQL1(std::make_unique<fb::Sql>(&DM->IBDatabaseDAT, &DM->IBTransactionDAT)),
      FIBSQL2(std::make_unique<fb::Sql>(&DM->IBDatabaseDAT, &DM->IBTransactionDAT)),
      FIBSQL3(std::make_unique<fb::Sql>(&DM->IBDatabaseDAT, &DM->IBTransactionDAT)),
      FBunsanIBTransaction(&FBunsanIBDatabase),
      FBunsanIBSQL1(std::make_unique<fb::Sql>(&FBunsanIBDatabase, &FBunsanIBTransaction)),
      FBunsanIBSQL2(std::make_unique<fb::Sql>(&FBunsanIBDatabase, &FBunsanIBTransaction)),
      FBunsanIBSQL3(std::make_unique<fb::Sql>(&FBunsanIBDatabase, &FBunsanIBTransaction)),
      FDataList(std::make_unique<TDataSentakuListCtl>()), FDataInfomation(std::make_unique<TDataInfomation>())
{
    // The own attachment gets dialect 3 and its transaction as default, matching the transaction
    // its statements were given above.
    FBunsanIBDatabase.setSqlDialect(3);
    FBunsanIBDatabase.setDefaultTransaction(&FBunsanIBTransaction);
}

// The members end in the order that lets each go cleanly: the child's statements first,
// then its transaction (what a run left open on the child is rolled back, not committed by
// the disconnect), then its attachment.
TGassanDataCtl::~TGassanDataCtl() = default;

// Setting true rebuilds the child lists at once; setting false only marks them stale, as the two
// setters below also do when the parent changes.
void TGassanDataCtl::SetPrepare(bool AValue)
{
    FPrepare = AValue;
    if (FPrepare)
        PrepareGassanData();
}

void TGassanDataCtl::SetParentAccDataPath(const QString& AValue)
{
    // A non-empty path goes through fnExcludeDelimiter before comparing, so only a real change
    // clears FPrepare.
    const QString value = AValue.isEmpty() ? AValue : fnExcludeDelimiter(AValue);
    if (value == FParentAccDataPath)
        return;
    FParentAccDataPath = value;
    FPrepare = false;
}

void TGassanDataCtl::SetParentDataRec(int AValue)
{
    if (AValue == FParentDataRec)
        return;
    FParentDataRec = AValue;
    FPrepare = false;
}

// Only the three data-database statements move to the given transaction; FIBSQL_DEF1 and the
// FBunsan statements keep theirs.
void TGassanDataCtl::SetTransaction(fb::Transaction* AIBTransaction)
{
    for (auto* sql : {FIBSQL1.get(), FIBSQL2.get(), FIBSQL3.get()})
        sql->setTransaction(AIBTransaction);
}

QString TGassanDataCtl::childPath(const QString& AFolder) const
{
    return dlparts::joinPath(FParentAccDataPath, AFolder);
}

void TGassanDataCtl::progress(const QString& AText)
{
    if (FProgressBox)
        FProgressBox->SetInfoLabel(AText);
}

int TGassanDataCtl::IndexOfChildData(const QString& APath) const
{
    // Exact string comparison, first match wins, -1 when no entry has the path; the paths must be
    // spelt the same way to match.
    for (std::size_t i = 0; i < FGassanChildData.size(); ++i)
        if (FGassanChildData[i].DataPath == APath)
            return static_cast<int>(i);
    return -1;
}

int TGassanDataCtl::GetNextRowNo(int AN) const
{
    // Adds AN to the highest RowNo so far: with rows 1, 2 and 5, GetNextRowNo(1) is 6; with no
    // children the start of -1 gives AN - 1, so 0 for AN = 1.
    int highest = -1;
    for (const TGassanChildDataRec& c : FGassanChildData)
        highest = std::max(highest, c.RowNo);
    return AN + highest;
}

QString TGassanDataCtl::GetChildFolderName(const QString& AFolder, int AN) const
{
    // Without the folder the result is empty, which callers take as nothing to do.
    if (!dlparts::folderExists(AFolder))
        return {};
    QStringList names;
    pcGetSubDirList(AFolder, 1, names);
    // One past the highest numbered subfolder for AN = 1: with 001, 002 and 004 present that is
    // "005", so gaps are not refilled. AN = 0 gives "004", the last folder, which DeleteChildData
    // removes. With no numbered subfolder AN = 0 gives "000". Past 999 it throws EConvertInfo.
    int highest = 0;
    for (const QString& name : names)
        highest = std::max(highest, folderNumber(name));
    if (highest + AN > 999)
        throw EConvertInfo(kFolderLimit);
    return threeDigits(highest + AN);
}

// The parent's data-list row (by number or by folder) gives its number and share state.
void TGassanDataCtl::readParentRow(TBrReadKey AKey)
{
    TDataListRec row;
    FDataList->InitDataListRecord(row, FParentAccDataPath);
    row.Rec = FParentDataRec;
    // With brrkPath the row's number is taken back into FParentDataRec; with brrkRec the number
    // set on the line above stays.
    FDataList->GetDataListRecord(AKey, row, true);
    if (AKey == brrkPath)
        FParentDataRec = row.Rec;
    // A non-zero FKyoyuKbn makes AddChildData and DeleteChildData build the child's row path under
    // FKyoyuParentAccDataPath. That path is kept only for NetDrive 1 and is empty otherwise.
    FKyoyuKbn = row.NetDrive;
    FKyoyuParentAccDataPath = row.NetDrive == 1 ? row.DataPath : QString();
}

// The parent's child rows (read as a parent of kind AKind) become the existing children.
void TGassanDataCtl::readChildRowsAsChildren(std::uint8_t AKind)
{
    TDataSentakuRec sel;
    sel.Data.Rec = FGassanData.RecNo;
    sel.Data.GassanDataKbn = AKind;
    FDataList->GetDataListChildRecord(sel, false);
    for (const TDataListRec& row : sel.ChildData)
        FGassanChildData.push_back({row.Rec, row.RowNo, QString(), row.LocalPath});
}

void TGassanDataCtl::PrepareGassanData()
{
    // For an empty parent path or another connection type than bratSA, the lists keep what they
    // held before.
    if (FParentAccDataPath.isEmpty() || AppConType != bratSA)
        return;
    FDataList->LocalPathToDataListRecNo(FParentAccDataPath, FParentDataRec);
    readParentRow(brrkRec);

    // SitenKanri and SitenCount start at zero. They stay zero when the attachment or the settings
    // read fails, or when the set is not a parent.
    FGassanData = TGassanDataRec{FParentDataRec, 0, FParentAccDataPath, 0, 0};
    FGassanChildData.clear();
    FGassanChildMaster.clear();

    // Through the guard below, every return after a successful connect closes the data attachment,
    // but only when no data database was open before, so a connection the caller had open stays
    // open.
    const bool wasOpen = DM->IBDatabaseDAT.connected();
    if (!DM->fnAccDatConnected(SystemDef.SERVERNAME, FParentAccDataPath, false))
        return;
    struct Disconnect {
        bool open;
        const QString& path;
        ~Disconnect()
        {
            if (!open)
                DM->fnAccDatDisConnected(path, true, false, false);
        }
    } disconnect{wasOpen, FParentAccDataPath};
    if (!DM->fnGetAccInfo())
        return;

    // A data set that is not itself a parent takes its existing children from the data-list child
    // rows read with kind 1. Its expected list stays empty.
    if (!isParentKind(AccInf.GassanDataKbn)) {
        readChildRowsAsChildren(1);
        return;
    }
    FGassanData.SitenKanri = AccInf.SITEN_KANRI;
    FGassanData.SitenCount = AccInf.GassanChildCnt;
    // Without SitenKanri the expected children are folders numbered from 000: a count of 3 gives
    // 000, 001 and 002 with RowNo 1 to 3.
    if (FGassanData.SitenKanri == 0) {
        for (int i = 0; i < FGassanData.SitenCount; ++i)
            FGassanChildMaster.push_back({FGassanData.RecNo, i + 1, QString(), childPath(threeDigits(i))});
    } else {
        // With SitenKanri each non-blank SCODE of SISETUMST is one expected child, and the folder
        // takes the code as its name. The count query sets SitenCount, and the second query fills
        // the list in code order.
        fb::runInTransaction(DM->IBTransactionDAT, fb::EndRule::Commit, [&] {
            FIBSQL1->close();
            FIBSQL1->setSql(QStringLiteral("SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST WHERE SCODE<>''"));
            FIBSQL1->execQuery();
            FGassanData.SitenCount = FIBSQL1->fieldByName(QStringLiteral("RECCNT")).asInteger();
            FIBSQL1->close();
            FIBSQL1->setSql(QStringLiteral("SELECT SCODE FROM SISETUMST WHERE SCODE<>'' ORDER BY SCODE"));
            FIBSQL1->execQuery();
            for (int i = 0; !FIBSQL1->eof(); ++i, FIBSQL1->next()) {
                const QString code = FIBSQL1->fieldByName(QStringLiteral("SCODE")).asString();
                FGassanChildMaster.push_back({FGassanData.RecNo, i + 1, code, childPath(code)});
            }
            FIBSQL1->close();
        });
    }

    if (dlparts::folderExists(FParentAccDataPath)) {
        // Existing children are the subfolders whose names parse to 1 or more. A folder named "00"
        // also counts, but only for the brztDunholt data type; "abc" and "000" parse to 0 and are
        // skipped.
        const bool medical = AccInf.ZaimuDataType == brztDunholt;
        QStringList names;
        pcGetSubDirList(FParentAccDataPath, 1, names);
        for (const QString& name : names) {
            const int n = folderNumber(name);
            if (n < 1 && !(medical && name == QLatin1String("00")))
                continue;
            TGassanChildDataRec child;
            child.RecNo = FGassanData.RecNo;
            // RowNo starts as the position in the scan and is replaced below by the data-list
            // row's, when one matches.
            child.RowNo = static_cast<int>(FGassanChildData.size()) + 1;
            if (FGassanData.SitenKanri == 0) {
                // The path is rebuilt from the number: a folder "7" is listed as "...\007" without
                // SitenKanri, and with SitenKanri as SCODE "07" and path "...\07".
                child.DataPath = childPath(threeDigits(n));
            } else {
                child.SCODE = twoDigits(n);
                child.DataPath = childPath(child.SCODE);
            }
            FGassanChildData.push_back(child);
        }
    }
    TDataSentakuRec sel;
    sel.Data.Rec = FGassanData.RecNo;
    sel.Data.GassanDataKbn = AccInf.GassanDataKbn;
    FDataList->GetDataListChildRecord(sel, false);
    // A data-list row matches a child when either its DataPath or its LocalPath equals the child's
    // path; the first matching row gives the RowNo.
    for (TGassanChildDataRec& child : FGassanChildData)
        for (const TDataListRec& row : sel.ChildData)
            if (row.DataPath == child.DataPath || row.LocalPath == child.DataPath) {
                child.RowNo = row.RowNo;
                break;
            }
}

// The parent's data file is copied only while no attachment of this process holds it, so
// that the copy is never taken from a file the engine is writing.
void TGassanDataCtl::releaseParentAttachment()
{
    if (!DM->IBDatabaseDAT.connected())
        return;
    // Both names go through QFileInfo::absoluteFilePath so that relative and absolute spellings of
    // the same file compare equal; only an attachment to the parent's own data file is closed.
    const QString open = QFileInfo(DM->IBDatabaseDAT.databaseName()).absoluteFilePath();
    const QString parent = QFileInfo(TDM::fnLocalDatabaseName(FParentAccDataPath, PrdDataFile)).absoluteFilePath();
    if (open == parent)
        DM->fnAccDatDisConnected(FParentAccDataPath, true, false, false);
}

// What is left of a child that could not be made is taken away again: its attachment, its
// folder and the entry that names it.
void TGassanDataCtl::removeHalfMadeChild()
{
    // The child's own attachment is closed first, so that the folder holding its data file can be
    // deleted.
    if (DM->IBDatabaseDAT.connected()) {
        const QString open = QFileInfo(DM->IBDatabaseDAT.databaseName()).absoluteFilePath();
        if (open == QFileInfo(TDM::fnLocalDatabaseName(FChildAccDataPath, PrdDataFile)).absoluteFilePath())
            DM->fnAccDatDisConnected(FChildAccDataPath, false, false, false);
    }
    fnShellDeleteDir(FChildAccDataPath, 3, false, false);
    // The entry is found by FChildAccDataPath, so the two members are cleared only after the
    // folder and the entry are gone.
    const int index = IndexOfChildData(FChildAccDataPath);
    if (index >= 0)
        FGassanChildData.erase(FGassanChildData.begin() + index);
    FChildAccDataPath.clear();
    FChildSCODE.clear();
}

bool TGassanDataCtl::AddChildData(const QString& AFolder)
{
    QString folder = AFolder;
    // With SitenKanri, AFolder is the SCODE and an empty one adds nothing. Without it, an empty
    // AFolder means the next free number from GetChildFolderName, which throws EConvertInfo past
    // 999.
    if (FGassanData.SitenKanri != 0) {
        FChildSCODE = AFolder;
    } else {
        if (folder.isEmpty())
            folder = GetChildFolderName(FParentAccDataPath, 1);
        FChildSCODE.clear();
    }
    if (folder.isEmpty())
        return false;

    FChildAccDataPath = childPath(folder);
    // A folder that cannot be made (a file standing in its place, a parent folder that may
    // not be written) is said so: the caller only learns that no child was added. Whatever
    // stands in the way is not ours and stays as it is.
    bool made = false;
    try {
        made = fnDirExists(FChildAccDataPath);
    } catch (const std::exception&) {
        made = false;
    }
    if (!made) {
        pcShowErrorDetail(kChildNotMade, kFolderNotMade.arg(FChildAccDataPath));
        FChildAccDataPath.clear();
        FChildSCODE.clear();
        return false;
    }
    // The copy gives the child the parent's whole data file, which AccDataSyokika then clears
    // down.
    releaseParentAttachment();
    if (!fnCopyFile(dlparts::joinPath(FParentAccDataPath, PrdDataFile),
                    dlparts::joinPath(FChildAccDataPath, PrdDataFile))) {
        pcShowErrorDetail(kChildNotMade, kCopyFailed.arg(FChildAccDataPath));
        removeHalfMadeChild();
        return false;
    }
    // Every exception, not only std::exception, removes the half-made child. The attachment that
    // AccDataSyokika leaves open on a throw is closed by removeHalfMadeChild.
    try {
        AccDataSyokika();
    } catch (...) {
        removeHalfMadeChild();
        return false;
    }

    // An entry for this path may already exist from PrepareGassanData's folder scan; it is reused,
    // so no duplicate is added.
    int index = IndexOfChildData(FChildAccDataPath);
    if (index < 0) {
        FGassanChildData.push_back({});
        index = static_cast<int>(FGassanChildData.size()) - 1;
    }
    TGassanChildDataRec& entry = FGassanChildData[static_cast<std::size_t>(index)];
    entry.RecNo = FGassanData.RecNo;
    // The row number is one past the highest so far: with rows 1 to 3 the new child gets 4.
    entry.RowNo = GetNextRowNo(1);
    entry.SCODE = FGassanData.SitenKanri != 0 ? folder : QString();
    entry.DataPath = FChildAccDataPath;

    // For a shared parent, the row path is the shared parent path plus the folder, and the row
    // carries the share kind and KyoyuLock 1. Otherwise the row path is the local child path.
    if (FKyoyuKbn != 0) {
        FDataList->InitDataListRecord(FSelData, dlparts::joinPath(FKyoyuParentAccDataPath, folder));
        FSelData.NetDrive = FKyoyuKbn;
        FSelData.KyoyuLock = 1;
    } else {
        FDataList->InitDataListRecord(FSelData, FChildAccDataPath);
    }
    FSelData.Rec = entry.RecNo;
    FSelData.RowNo = entry.RowNo;
    FSelData.GassanDataKbn = 10;
    // FSelDataInfo was read from the child's settings file by AccDataSyokika, so the row carries
    // the child's own details.
    FDataList->DataInfoRecToDataListRec(FSelDataInfo, FSelData);
    // A child without its data-list row would be a folder nobody lists: it goes again.
    if (!FDataList->UpdateDataListChildRecord(FSelData, 0, true)) {
        removeHalfMadeChild();
        return false;
    }
    FChildAccDataPath.clear();
    FChildSCODE.clear();
    return true;
}

void TGassanDataCtl::initialiseChildDatabase()
{
    // Runs inside the transaction AccDataSyokika holds on the freshly copied child file. Each
    // group of statements first lets the event loop run, and shows its step only when the child
    // has an SCODE.
    const QString scode = FChildSCODE;
    const auto group = [&](const QString& AText) {
        processMessages();
        if (!scode.isEmpty())
            progress(AText.arg(scode));
    };
    const auto run = [&](const QString& ASql) {
        FIBSQL1->close();
        FIBSQL1->setSql(ASql);
        FIBSQL1->execute();
    };

    group(QStringLiteral(u"分散データ[%1]の作成中です(監査情報クリア)…"));
    FIBSQL1->close();
    FIBSQL1->setSql(QStringLiteral("UPDATE ACCDEF1 SET KANSA_FIXDATE=:KANSA_FIXDATE,KANSA_DATE=:KANSA_DATE,"
                                   "KANSA_LOCK=:KANSA_LOCK WHERE REC=1"));
    // The zero date-time of the system: 1899-12-30.
    FIBSQL1->paramByName(QStringLiteral("KANSA_FIXDATE")).setDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    FIBSQL1->paramByName(QStringLiteral("KANSA_DATE")).setDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    FIBSQL1->paramByName(QStringLiteral("KANSA_LOCK")).setInteger(0);
    FIBSQL1->execute();

    group(QStringLiteral(u"分散データ[%1]の作成中です(残高クリア)…"));
    // One UPDATE covers sixteen numbered columns of each kind: n = 3 adds
    // KOMIZAN_3=0,NUKIZAN_3=0,IKKATSU_3=0,HAIBUN_3=0. The closing TRIGGER_SWITCH=1 takes the place
    // after the last comma.
    QString kakozan = QStringLiteral("UPDATE KAKOZAN SET KISHU=0,");
    for (int n = 1; n <= 16; ++n)
        kakozan += QStringLiteral("KOMIZAN_%1=0,NUKIZAN_%1=0,IKKATSU_%1=0,HAIBUN_%1=0,").arg(n);
    run(kakozan + QStringLiteral("TRIGGER_SWITCH=1"));
    QString sz = QStringLiteral("UPDATE KAMOKU_SZ SET KAISIZAN=0,");
    // Here the numbers are zero-padded, HAIBUN01 to HAIBUN16.
    for (int n = 1; n <= 16; ++n)
        sz += QStringLiteral("HAIBUN%1=0,").arg(n, 2, 10, QLatin1Char('0'));
    run(sz + QStringLiteral("KAKOZAN=0,KISHU_KOMI=0,KISHU_NUKI=0"));
    run(QStringLiteral("UPDATE KAMOKU_MS SET KAR_NUK=0,KAR_TAX=0,KAS_NUK=0,KAS_TAX=0,"
                       "BYOSAN=0,BYOSOKU=0,RYOSAN=0,KAR_IKKATSU=0,KAS_IKKATSU=0"));
    run(QStringLiteral("UPDATE KAMOKU_TAX SET KAR=0,KAS=0"));
    run(QStringLiteral("UPDATE SISETUMST SET SIWAKECOUNT=0"));

    group(QStringLiteral(u"分散データ[%1]の作成中です(仕訳クリア)…"));
    // Empties SIWAKE, KAKOSIWAKE1, KAKOSIWAKE2 and KS_SISAN and sets their generators back to 0.
    // The loop below sets the 100 generators SIWAKE00_GEN to SIWAKE99_GEN one by one.
    for (const char* s : {"DELETE FROM SIWAKE", "DELETE FROM KAKOSIWAKE1", "DELETE FROM KAKOSIWAKE2",
                          "DELETE FROM KS_SISAN", "SET GENERATOR SIWAKE_REC_GEN TO 0"})
        run(QString::fromLatin1(s));
    for (int n = 0; n <= 99; ++n)
        run(QStringLiteral("SET GENERATOR SIWAKE%1_GEN TO 0").arg(n, 2, 10, QLatin1Char('0')));
    run(QStringLiteral("SET GENERATOR KSSISAN_GEN TO 0"));

    // The child's own settings get kind 10 and count 0.
    pcWriteAccReg(kKihon, kKbnKey, kInteger, 10);
    pcWriteAccReg(kKihon, kCountKey, kInteger, 0);

    if (AccInf.ZaimuDataType == brztDunholt) {
        group(QStringLiteral(u"分散データ[%1]の作成中です(施設調整)…"));
        FIBSQL1->close();
        // For brztDunholt data, SISETUMST keeps only the blank code " " and the child's own SCODE.
        FIBSQL1->setSql(QStringLiteral("DELETE FROM SISETUMST WHERE (SCODE NOT IN (:SCODE1, :SCODE2))"));
        FIBSQL1->paramByName(QStringLiteral("SCODE1")).setString(QStringLiteral(" "));
        FIBSQL1->paramByName(QStringLiteral("SCODE2")).setString(FChildSCODE);
        FIBSQL1->execute();
        // For child "00", each KCODE, HCODE and BCODE group of KAMOKU_SZ is read with its SCODE
        // forced to " ", and the row with that blank code is deleted. The read is limited to
        // groups that COUNT(SCODE) finds in exactly one row, so a group present under two codes
        // keeps its rows.
        if (FChildSCODE == QLatin1String("00")) {
            FIBSQL2->close();
            FIBSQL2->setSql(QStringLiteral("SELECT ' ' AS SCODE,KCODE,HCODE,BCODE FROM KAMOKU_SZ "
                                           "GROUP BY KCODE,HCODE,BCODE HAVING COUNT(SCODE)=1"));
            FIBSQL2->execQuery();
            FIBSQL1->close();
            FIBSQL1->setSql(QStringLiteral("DELETE FROM KAMOKU_SZ "
                                           "WHERE SCODE=:SCODE AND KCODE=:KCODE AND HCODE=:HCODE AND BCODE=:BCODE"));
            // FIBSQL2 reads while FIBSQL1 deletes, both in the same transaction.
            for (; !FIBSQL2->eof(); FIBSQL2->next()) {
                for (const char* name : {"SCODE", "KCODE", "HCODE", "BCODE"})
                    FIBSQL1->paramByName(QLatin1String(name))
                        .setString(FIBSQL2->fieldByName(QLatin1String(name)).asString());
                FIBSQL1->execute();
            }
            FIBSQL2->close();
        }
    }
}

void TGassanDataCtl::AccDataSyokika()
{
    // Without a child path nothing happens. A failed connect throws EConvertInfo, which
    // AddChildData turns into removing the child. The third argument is true here, where the
    // parent connections pass false.
    if (FChildAccDataPath.isEmpty())
        return;
    if (!DM->fnAccDatConnected(SystemDef.SERVERNAME, FChildAccDataPath, true))
        throw EConvertInfo(kSyokikaFailed);
    {
        // A failure is reported and what was done is committed (the caller removes the
        // half-made child all the same); both only when the transaction was started here.
        fb::TransactionGuard guard(DM->IBTransactionDAT, fb::EndRule::Commit);
        try {
            initialiseChildDatabase();
            guard.commit();
        } catch (const std::exception& e) {
            if (guard.startedHere())
                pcReportFailure(e, QStringLiteral("TGassanDataCtl.AccDataSyokika"), kSyokikaFailed);
            throw;
        }
    }
    // Reached only when the clearing succeeded: the child's settings are read for its data-list
    // row and its attachment is closed. After a throw the attachment stays open for the caller to
    // close.
    FDataInfomation->ReadIniFile(FChildAccDataPath, FSelDataInfo);
    DM->fnAccDatDisConnected(FChildAccDataPath, true, false, false);
}

void TGassanDataCtl::SetGassanDataKbn(std::uint8_t AKbn, int ACount)
{
    // Without a parent path, or when the connect fails, nothing is written. Kinds 0 and 10 always
    // store a count of 0: (10, 5) stores 10 and 0, while (1, 5) stores 1 and 5. The parent
    // attachment is closed on both the normal and the throwing path, and the exception is passed
    // on.
    if (FParentAccDataPath.isEmpty())
        return;
    if (!DM->fnAccDatConnected(SystemDef.SERVERNAME, FParentAccDataPath, false))
        return;
    const int count = (AKbn == 0 || AKbn == 10) ? 0 : ACount;
    try {
        pcWriteAccReg(kKihon, kKbnKey, kInteger, static_cast<int>(AKbn));
        pcWriteAccReg(kKihon, kCountKey, kInteger, count);
    } catch (...) {
        DM->fnAccDatDisConnected(FParentAccDataPath, true, true, false);
        throw;
    }
    DM->fnAccDatDisConnected(FParentAccDataPath, true, true, false);
}

bool TGassanDataCtl::DeleteChildData(const QString& AFolder)
{
    QString folder = AFolder;
    // With SitenKanri, AFolder is the SCODE. Without it, an empty AFolder means the
    // highest-numbered subfolder, found by GetChildFolderName with AN = 0.
    if (FGassanData.SitenKanri != 0) {
        FChildSCODE = AFolder;
    } else {
        if (folder.isEmpty())
            folder = GetChildFolderName(FParentAccDataPath, 0);
        FChildSCODE.clear();
    }
    if (folder.isEmpty())
        return false;
    FChildAccDataPath = childPath(folder);
    // The result is only whether the folder went. The data-list row and the array entry are
    // removed whenever the path is in FGassanChildData, whether the folder went or not.
    const bool result = fnShellDeleteDir(FChildAccDataPath, 3, false, false);
    const int index = IndexOfChildData(FChildAccDataPath);
    if (index >= 0) {
        if (FKyoyuKbn != 0) {
            FDataList->InitDataListRecord(FSelData, dlparts::joinPath(FKyoyuParentAccDataPath, folder));
            FSelData.NetDrive = FKyoyuKbn;
        } else {
            FDataList->InitDataListRecord(FSelData, FChildAccDataPath);
        }
        // The row is named by the child's RecNo and RowNo, kind 10, with the same shared-path rule
        // as in AddChildData.
        FSelData.Rec = FGassanChildData[static_cast<std::size_t>(index)].RecNo;
        FSelData.RowNo = FGassanChildData[static_cast<std::size_t>(index)].RowNo;
        FSelData.GassanDataKbn = 10;
        FDataList->DeleteDataListChildRecord(FSelData, false);
        FGassanChildData.erase(FGassanChildData.begin() + index);
    }
    FChildAccDataPath.clear();
    FChildSCODE.clear();
    return result;
}

bool TGassanDataCtl::ChildDataSaisakusei()
{
    // Relies on AccInf and on both lists as PrepareGassanData left them for this parent.
    if (AccInf.SITEN_KANRI == 0) {
        progress(QStringLiteral(u"分散データの整合処理中です…"));
        // Only the counts are compared. With 5 expected and 3 existing, two children are added at
        // the next free numbers. With 2 expected and 3 existing, the highest-numbered folder is
        // deleted once.
        const int existing = static_cast<int>(FGassanChildData.size());
        const int expected = static_cast<int>(FGassanChildMaster.size());
        for (int i = existing; i < expected; ++i)
            AddChildData(QString());
        for (int i = expected; i < existing; ++i)
            DeleteChildData(QString());
        return false;
    }
    // With SitenKanri, children are compared by path: each expected SCODE with no child at its
    // path is added, and each child with no expected path is deleted.
    const auto matches = [](const TGassanChildDataArray& AList, const QString& APath) {
        for (const TGassanChildDataRec& c : AList)
            if (c.DataPath == APath)
                return true;
        return false;
    };
    const TGassanChildDataArray expected = FGassanChildMaster;
    for (const TGassanChildDataRec& m : expected) {
        if (matches(FGassanChildData, m.DataPath))
            continue;
        progress(QStringLiteral(u"分散データ[%1]の作成中です…").arg(m.SCODE));
        AddChildData(m.SCODE);
    }
    // The index moves on only when the entry stays, because a successful DeleteChildData erases
    // the entry at the current position and the next one slides into it.
    for (std::size_t i = 0; i < FGassanChildData.size();) {
        const TGassanChildDataRec child = FGassanChildData[i];
        if (matches(FGassanChildMaster, child.DataPath)) {
            ++i;
            continue;
        }
        progress(QStringLiteral(u"分散データ[%1]の削除中です…").arg(child.SCODE));
        const std::size_t before = FGassanChildData.size();
        DeleteChildData(child.SCODE);
        if (FGassanChildData.size() == before)
            ++i; // not removed from the array: go on with the next
    }
    return false;
}

bool TGassanDataCtl::ChildDataZenSakujyo()
{
    if (FParentAccDataPath.isEmpty())
        return false;
    // The parent's row is read again by path, then its children from the data list. Each child is
    // deleted by the last folder name of its path, last child first.
    readParentRow(brrkPath);
    FGassanData.RecNo = FParentDataRec;
    FGassanChildData.clear();
    FGassanChildMaster.clear();
    readChildRowsAsChildren(1);
    bool all = true;
    const TGassanChildDataArray children = FGassanChildData;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        all = DeleteChildData(dlparts::lastFolderName(it->DataPath)) && all;
    return all;
}

bool TGassanDataCtl::GetChildDataList(const QString& ALocalPath, TDataListArray& AChildData)
{
    // A blank path gives false and an empty list. Another connection type than bratSA gives true
    // and an empty list. A failure rolls back the read, leaves the list empty, is reported and
    // gives false.
    AChildData.clear();
    if (ALocalPath.trimmed().isEmpty())
        return false;
    if (AppConType != bratSA)
        return true;
    fb::Sql& sql = *FIBSQL_DEF1;
    try {
        fb::runInTransaction(DM->IBTransactionDEF, fb::EndRule::RollBack, [&] {
            const QString upper = ALocalPath.toUpper();
            int rec = 0;
            QString stored;
            sql.close();
            sql.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM DATALIST "
                                      "WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)"));
            sql.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            sql.paramByName(QStringLiteral("PASNAME")).setString(upper);
            sql.execQuery();
            const int count = sql.fieldByName(QStringLiteral("RECCNT")).asInteger();
            sql.close();
            // When no DATALIST row has this path and the path is already its own UNC name, the
            // record number is read from the last folder name, e.g. "...\0042" gives 42, and that
            // record's stored PASNAME is fetched.
            if (count == 0 && ALocalPath == fnGetUNCName(ALocalPath)) {
                rec = folderNumber(dlparts::lastFolderName(ALocalPath));
                // Only the operator's group: another group's area of the same number is
                // not this data set.
                sql.setSql(QStringLiteral("SELECT PASNAME FROM DATALIST WHERE (REC=:REC) AND (GROUPID=:GROUPID)"));
                sql.paramByName(QStringLiteral("REC")).setInteger(rec);
                sql.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
                sql.execQuery();
                // With several matching rows, the last row read decides both rec and stored.
                for (; !sql.eof(); sql.next())
                    stored = sql.fieldByName(QStringLiteral("PASNAME")).asString();
            } else {
                sql.setSql(QStringLiteral("SELECT REC,PASNAME FROM DATALIST "
                                          "WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)"));
                sql.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
                sql.paramByName(QStringLiteral("PASNAME")).setString(upper);
                sql.execQuery();
                for (; !sql.eof(); sql.next()) {
                    rec = sql.fieldByName(QStringLiteral("REC")).asInteger();
                    stored = sql.fieldByName(QStringLiteral("PASNAME")).asString();
                }
            }
            sql.close();
            sql.setSql(QStringLiteral(
                "SELECT REC,ROWNO,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
                "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,GASSAN FROM CHILD_DATALIST "
                "WHERE (REC=:REC AND GROUPID=:GROUPID) ORDER BY PASNAME"));
            sql.paramByName(QStringLiteral("REC")).setInteger(rec);
            sql.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            sql.execQuery();
            for (; !sql.eof(); sql.next()) {
                const auto f = [&](const char* name) -> fb::Field& { return sql.fieldByName(QLatin1String(name)); };
                TDataListRec row;
                row.Rec = f("REC").asInteger();
                row.RowNo = f("ROWNO").asInteger();
                row.Group = SystemDef.GROUPID;
                row.DataListName = f("ENTTEXT").asString();
                row.Display_DataListName = row.DataListName;
                row.Shougou = f("SHOUGOU").asString();
                row.Nendo = f("NENDO").asInteger();
                row.Kishu = f("KISHU").asDateTime();
                row.Kimatu = f("KIMATU").asDateTime();
                // Shows the period as two yyyy/MM/dd dates with the separator between them.
                row.Kikan = QStringLiteral(u"%1 ～ %2")
                                .arg(row.Kishu.date().toString(QStringLiteral("yyyy/MM/dd")),
                                     row.Kimatu.date().toString(QStringLiteral("yyyy/MM/dd")));
                row.NetDrive = f("NETDRIVE").asInteger();
                row.DataPath = f("PASNAME").asString();
                // Each child path is moved from the stored parent path to ALocalPath, so "P\001"
                // becomes "L\001" for stored "P" and local "L". QString::replace is case-sensitive
                // here and changes every occurrence.
                row.LocalPath = stored.isEmpty() ? row.DataPath : QString(row.DataPath).replace(stored, ALocalPath);
                row.DataKbn = f("DATATYPE").asInteger();
                row.CodeKbn = f("CODETYPE").asInteger();
                row.DataLock = f("DATALOCK").asInteger();
                row.KyoyuLock = f("KYOYULOCK").asInteger();
                row.Tanto = f("TANTOU").asInteger();
                row.VerMajor = f("VER_MAJOR").asInteger();
                row.VerMinor = f("VER_MINOR1").asInteger();
                row.VerRevision = f("VER_MINOR2").asInteger();
                row.VerText = f("VER_TEXT").asString();
                row.GassanDataKbn = static_cast<std::uint8_t>(f("GASSAN").asInteger());
                AChildData.push_back(row);
            }
            sql.close();
        });
    } catch (const std::exception& e) {
        sql.close();
        AChildData.clear();
        pcReportFailure(e, QStringLiteral("TGassanDataCtl.GetLocalPathToData"), QString());
        return false;
    }
    return true;
}

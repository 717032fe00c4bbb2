// The data-list controller: the rows, the statement texts and the local lists.
#include "datasets/lists/DataSentakuListCtl.h"

#include "common/AppInfo.h"
#include "common/DateTexts.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/RtlFormat.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/TransactionOrReport.h"
#include "common/Versions.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "datasets/lists/DataListParts.h"
#include "platform/firebird/ReadOnlyStarts.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <algorithm>
#include <stdexcept>

namespace {

// This prefix is joined with a method name to tag each failure report.
const QString kTagPrefix = QStringLiteral("TDataSentakuListCtl.");
// The shared failure message for the list reads in Execute and GetDataListRecord.
const QString kListReadFailed = QStringLiteral(u"データリストの取得に失敗しました。");

// The columns every list table carries after the list name, folder and flags.
const QString kVersionLine = QStringLiteral(
    "VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3");

// Empty parts are dropped before joining with newlines. Optional clauses, such as placeLine() with
// no data place or an unused filter, therefore leave no blank lines in the statement.
QString lines(const QStringList& AParts)
{
    QStringList kept;
    for (const QString& p : AParts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(QLatin1Char('\n'));
}

// Values outside 0..255 become 0 instead of wrapping, so 300 and -1 both give 0.
std::uint8_t toKind(int AValue) { return AValue >= 0 && AValue <= 255 ? static_cast<std::uint8_t>(AValue) : 0; }

// The value is set only when the statement names the parameter, and an absent name is skipped
// silently. This lets one binding helper serve statements with different parameter sets.
void setInt(fb::Sql& ASql, const char* AName, qint64 AValue)
{
    if (fb::Param* p = ASql.findParam(QLatin1String(AName)))
        p->setInteger(AValue);
}

void setText(fb::Sql& ASql, const char* AName, const QString& AValue)
{
    if (fb::Param* p = ASql.findParam(QLatin1String(AName)))
        p->setString(AValue);
}

// The ORDER BY line of Execute's named rows.
QString orderLine(TBrSortField AField, TBrSortType AType, const QString& AOrderText)
{
    // brsfCustom uses AOrderText exactly as given. Every column order ends with REC, so rows with
    // equal keys keep a fixed order. Name and code sorts keep newer fiscal years first, even when
    // ascending. The path sort compares upper-cased text, so letter case is ignored.
    const bool desc = AType == brstDesc;
    switch (AField) {
    case brsfCustom: return AOrderText;
    case brsfRec: return desc ? QStringLiteral("ORDER BY REC DESC") : QStringLiteral("ORDER BY REC");
    case brsfName:
        return desc ? QStringLiteral("ORDER BY ENTTEXT DESC,NENDO DESC,REC DESC")
                    : QStringLiteral("ORDER BY ENTTEXT,NENDO DESC,REC");
    case brsfNendo: return desc ? QStringLiteral("ORDER BY NENDO DESC,REC DESC") : QStringLiteral("ORDER BY NENDO,REC");
    case brsfKikan: return desc ? QStringLiteral("ORDER BY KISHU DESC,REC DESC") : QStringLiteral("ORDER BY KISHU,REC");
    case brsfPath:
        return desc ? QStringLiteral("ORDER BY UPPER(PASNAME) DESC,REC DESC")
                    : QStringLiteral("ORDER BY UPPER(PASNAME),REC");
    case brsfDataVer:
        return desc ? QStringLiteral("ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC")
                    : QStringLiteral("ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC");
    case brsfDataCode:
        return desc ? QStringLiteral("ORDER BY DATACODE DESC,NENDO DESC,REC DESC")
                    : QStringLiteral("ORDER BY DATACODE,NENDO DESC,REC");
    }
    // A field value no case handles gives an empty line, which lines() drops, and the rows then
    // come in no set order.
    return {};
}

// This relies on the column fields lying between brsfName and brsfDataCode in the enum's order.
bool sortsByColumn(TBrSortField AField) { return AField >= brsfName && AField <= brsfDataCode; }

QDateTime dateOfText(const QString& AText)
{
    // Text that is not a date in the fixed format gives an invalid QDateTime. UpdateDataListRecord
    // treats such a period as empty.
    QDate d;
    return rtl::tryStrToDate(AText, d, FixedFormatSettings) ? rtl::atMidnight(d) : QDateTime();
}

// The added areas are those above the fixed number of areas every data place is made with.
int fixedAreaCount() { return AppInfo.DataListCnt; }

} // namespace

// --- Status names ----------------------------------------------------------------------------

void GetDataStatusName(int AStatus, QString& AName)
{
    // brdsError and brdsNone show the same dash. Any value not listed gets the unknown-status
    // name.
    switch (AStatus) {
    case brdsError:
    case brdsNone: AName = QStringLiteral(u"－"); break;
    case brdsExec: AName = QStringLiteral(u"使用中"); break;
    case brdsLock: AName = QStringLiteral(u"データロック中"); break;
    case brdsBack: AName = QStringLiteral(u"保存中"); break;
    case brdsRest: AName = QStringLiteral(u"復元中"); break;
    case brdsCopy: AName = QStringLiteral(u"コピー中"); break;
    case brdsPaste: AName = QStringLiteral(u"貼り付け中"); break;
    case brdsDelete: AName = QStringLiteral(u"削除中"); break;
    case brdsInit: AName = QStringLiteral(u"新規作成中"); break;
    case brdsHason: AName = QStringLiteral(u"破損"); break;
    default: AName = QStringLiteral(u"状態不明"); break;
    }
}

// --- The object ------------------------------------------------------------------------------

TDataSentakuListCtl::TDataSentakuListCtl()
{
    // Calling this first sets the table name, so every statement text has one before a data place
    // is chosen.
    SetDataPlaceRec(0);
    // The schema version is formed as "major.minor.rev" and compared with the versions that added
    // the CLOUD and READ_ONLY columns. A schema at 11.0.1 gets the cloud column but not the
    // read-only one, and its selects then read "0 AS READ_ONLY".
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(SystemDef.SystemDBVerMajor)
                                .arg(SystemDef.SystemDBVerMinor)
                                .arg(SystemDef.SystemDBVerRev);
    FDB_V1101_CloudShare = fnVersionIsNotOlder(version, QStringLiteral("11.0.1"));
    FDB_V1200_ReadOnly = fnVersionIsNotOlder(version, QStringLiteral("12.0.0"));
}

TDataSentakuListCtl::~TDataSentakuListCtl() = default;

// The statement is created on first use against the default database and transaction. It throws
// ENotAvailable when no data module exists.
fb::Sql& TDataSentakuListCtl::sql1()
{
    if (!FIBSQL1) {
        if (!DM)
            throw ENotAvailable(QStringLiteral(u"データモジュールがありません。"));
        FIBSQL1 = std::make_unique<fb::Sql>(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
    }
    return *FIBSQL1;
}

// sql2 is a second statement, made the same way as sql1. RestoreDataRecNo uses it to read while
// sql1 updates.
fb::Sql& TDataSentakuListCtl::sql2()
{
    if (!FIBSQL2) {
        if (!DM)
            throw ENotAvailable(QStringLiteral(u"データモジュールがありません。"));
        FIBSQL2 = std::make_unique<fb::Sql>(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
    }
    return *FIBSQL2;
}

fb::Transaction& TDataSentakuListCtl::defTransaction()
{
    // Every operation runs on the data module's default transaction. With no data module,
    // ENotAvailable is thrown before any statement is built.
    if (!DM)
        throw ENotAvailable(QStringLiteral(u"データモジュールがありません。"));
    return DM->IBTransactionDEF;
}

void TDataSentakuListCtl::SetDataPlaceRec(int AValue)
{
    // Only the CS and SBC app types use a data place, and other types get 0. With 0, the table is
    // DATALIST and placeLine() is empty. SetDataPlaceRec(5) under bratCS selects DATALIST_EX and
    // the filter DATAPLACEREC=5, while under bratSA it selects DATALIST.
    FDataPlaceRec = FAppType == bratCS || FAppType == bratSBC ? AValue : 0;
    FDataListTableNM = FDataPlaceRec > 0 ? QStringLiteral("DATALIST_EX") : QStringLiteral("DATALIST");
}

void TDataSentakuListCtl::Clear()
{
    FItemCount = 0;
    FItemList.clear();
    FItemChildCount = 0;
    FItemChildList.clear();
}

void TDataSentakuListCtl::GetItem(int AIndex, TDataSentakuRec& AResult) const
{
    // An index out of range leaves AResult untouched, so the caller keeps whatever it held.
    if (AIndex >= 0 && AIndex < static_cast<int>(FItemList.size()))
        AResult = FItemList[static_cast<std::size_t>(AIndex)];
}

void TDataSentakuListCtl::GetItemChild(int AIndex, TDataListRec& AResult) const
{
    if (AIndex >= 0 && AIndex < static_cast<int>(FItemChildList.size()))
        AResult = FItemChildList[static_cast<std::size_t>(AIndex)];
}

QString TDataSentakuListCtl::GetListItemLocalPath(int ARow) const
{
    // Unlike GetItem, an out-of-range row throws std::out_of_range here.
    if (ARow < 0 || ARow >= static_cast<int>(FItemList.size()))
        throw std::out_of_range("data-list row out of range");
    return localPathOf(FItemList[static_cast<std::size_t>(ARow)].Data);
}

// --- Rows ------------------------------------------------------------------------------------

QString TDataSentakuListCtl::localPathOf(const TDataListRec& AData)
{
    // A network-drive row gets an area under IBPATHDEF named by its four-digit number. With
    // "C:\DB\" and Rec 3 this is "C:\DB\0003". Children, which have a kind above 2, add the shared
    // path's last folder, so "X:\S\sv0003\002" gives "C:\DB\0003\002". Every other row uses its
    // own path without a trailing delimiter.
    if (AData.NetDrive == 1 && !AData.DataPath.isEmpty()) {
        const QString area = dlparts::joinPath(fnExcludeDelimiter(SystemDef.IBPATHDEF),
                                               rtl::format(QStringLiteral("%.4d"), {AData.Rec}));
        if (AData.GassanDataKbn <= 2)
            return area;
        return dlparts::joinPath(area, dlparts::lastFolderName(AData.DataPath));
    }
    return fnExcludeDelimiter(AData.DataPath);
}

void TDataSentakuListCtl::MakeLocalPath(TDataListRec& AData, QString& ALocalPath)
{
    // The derived path is returned through ALocalPath and is also stored in the record.
    ALocalPath = localPathOf(AData);
    AData.LocalPath = ALocalPath;
}

void TDataSentakuListCtl::InitDataListRecord(TDataListRec& AData, const QString& ADataPath) const
{
    // The record is reset to defaults before the group, fiscal year 1 and path are set. The local
    // path is then derived from those values.
    AData = TDataListRec();
    AData.Group = SystemDef.GROUPID;
    AData.Nendo = 1;
    AData.DataPath = ADataPath;
    QString local;
    MakeLocalPath(AData, local);
}

void TDataSentakuListCtl::DataInfoRecToDataListRec(const TDataInfomationRec& AInfoRec, TDataListRec& AData) const
{
    AData.Group = SystemDef.GROUPID;
    AData.DataCode = AInfoRec.Code;
    AData.DataListName = AInfoRec.DataListName;
    AData.Shougou = AInfoRec.Shougou;
    AData.Nendo = AInfoRec.Nendo;
    // The period's ends come as text. Text that is not a date leaves the end invalid, and Kikan is
    // built from the resulting dates.
    AData.Kishu = dateOfText(AInfoRec.Kishu);
    AData.Kimatu = dateOfText(AInfoRec.Kimatu);
    AData.Kikan = fnDateRangeText(AData.Kishu.date(), AData.Kimatu.date());
    AData.DataKbn = AInfoRec.DataKbn;
    AData.CodeKbn = AInfoRec.CodeKbn;
    AData.Tanto = AInfoRec.Tanto;
    AData.VerMajor = AInfoRec.VerMajor;
    AData.VerMinor = AInfoRec.VerMinor;
    AData.VerRevision = AInfoRec.VerRevision;
    AData.VerText = AInfoRec.VerText;
    AData.UpdateLock = AInfoRec.UpdateLock;
    // The lock is cleared first and set only when the data set is locked by a known operator. It
    // then holds the operator's number within the group, not the full code.
    AData.DataLock = 0;
    // A record that already has a row number is a child, and kind 10 routes its later updates and
    // deletes to the child table.
    if (AData.RowNo > 0)
        AData.GassanDataKbn = 10;
    if (AInfoRec.Status == brdsLock && AInfoRec.OpCode != 0)
        AData.DataLock = dlparts::operatorNumber(AInfoRec.OpCode);
    // KyoyuLock is only ever set to 1 here. When this operator is not running the share, the value
    // the record already had stays.
    if (AInfoRec.KyoyuStatus == brksExec && AInfoRec.KyoyuOpCode == SystemDef.OPCODE)
        AData.KyoyuLock = 1;
    AData.CloudShare = AInfoRec.CloudShare;
    AData.ReadOnly = AInfoRec.ReadOnly;
    // Network-drive rows replace an empty list name, or either placeholder area name, with the
    // trade name. Local rows do this only when the name is empty.
    if (AData.NetDrive != 0) {
        if (AData.DataListName.isEmpty() || AData.DataListName == dlparts::emptyAreaName() ||
            AData.DataListName == dlparts::newAreaName())
            AData.DataListName = AData.Shougou;
    } else if (AData.DataListName.isEmpty()) {
        AData.DataListName = AData.Shougou;
    }
    AData.Display_DataListName = AData.DataListName;
    QString local;
    MakeLocalPath(AData, local);
}

// --- Statement texts -------------------------------------------------------------------------

QString TDataSentakuListCtl::cloudLines() const
{
    // Older schemas select the constant 0 under the same alias, so readRow can always read CLOUD
    // and READ_ONLY.
    return (FDB_V1101_CloudShare ? QStringLiteral(",CLOUD") : QStringLiteral(",0 AS CLOUD")) + QLatin1Char('\n') +
           (FDB_V1200_ReadOnly ? QStringLiteral(",READ_ONLY") : QStringLiteral(",0 AS READ_ONLY"));
}

QString TDataSentakuListCtl::selectColumns(bool AChild, bool AShared) const
{
    // AChild adds ROWNO. AShared leaves out NETDRIVE and KYOYULOCK, and readRow relies on that
    // absence to recognise a shared list.
    QString first = QStringLiteral("SELECT REC,");
    if (AChild)
        first += QStringLiteral("ROWNO,");
    first += AShared ? QStringLiteral("ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,")
                     : QStringLiteral("ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
                                      "DATALOCK,KYOYULOCK,TANTOU,");
    return lines({first, kVersionLine, cloudLines()});
}

QString TDataSentakuListCtl::placeLine() const
{
    // The filter starts with AND so that it can follow a WHERE clause. It is empty when no data
    // place is set.
    return FDataPlaceRec > 0 ? QStringLiteral("AND (DATAPLACEREC=:DATAPLACEREC)") : QString();
}

QString TDataSentakuListCtl::whereFilters(int AKyoyuNozoku) const
{
    // Each filter is added only when its condition is set. AKyoyuNozoku 1 excludes rows whose
    // share lock is 1. The place filter is always appended and is dropped by lines() when it is
    // empty.
    QStringList f;
    if (AKyoyuNozoku == 1)
        f << QStringLiteral("AND (KYOYULOCK<>1)");
    if (FSelectNendo > 0)
        f << QStringLiteral("AND (NENDO=:NENDO)");
    if (!FSelectShogo.isEmpty())
        f << QStringLiteral("AND (SHOUGOU=:SHOUGOU)");
    f << placeLine();
    return lines(f);
}

void TDataSentakuListCtl::bindFilters(fb::Sql& ASql) const
{
    // All four filter values are bound every time, and setInt and setText skip any name the
    // statement does not use.
    setInt(ASql, "GROUPID", SystemDef.GROUPID);
    setInt(ASql, "NENDO", FSelectNendo);
    setText(ASql, "SHOUGOU", FSelectShogo);
    setInt(ASql, "DATAPLACEREC", FDataPlaceRec);
}

void TDataSentakuListCtl::bindRow(fb::Sql& ASql, const TDataListRec& AData) const
{
    // Every field a list statement might name is offered here. DRIVELETTER is the path's first
    // character, and the group always comes from SystemDef, not from the record.
    setInt(ASql, "REC", AData.Rec);
    setInt(ASql, "ROWNO", AData.RowNo);
    setInt(ASql, "GROUPID", SystemDef.GROUPID);
    setInt(ASql, "DATAPLACEREC", FDataPlaceRec);
    setText(ASql, "DRIVELETTER", dlparts::driveLetter(AData.DataPath));
    setText(ASql, "PASNAME", AData.DataPath);
    setText(ASql, "ENTTEXT", AData.DataListName);
    setText(ASql, "SHOUGOU", AData.Shougou);
    setInt(ASql, "NETDRIVE", AData.NetDrive);
    setInt(ASql, "DATATYPE", AData.DataKbn);
    setInt(ASql, "CODETYPE", AData.CodeKbn);
    setInt(ASql, "NENDO", AData.Nendo);
    if (fb::Param* p = ASql.findParam(QStringLiteral("KISHU")))
        p->setDateTime(AData.Kishu);
    if (fb::Param* p = ASql.findParam(QStringLiteral("KIMATU")))
        p->setDateTime(AData.Kimatu);
    setInt(ASql, "DATALOCK", AData.DataLock);
    setInt(ASql, "KYOYULOCK", AData.KyoyuLock);
    setInt(ASql, "TANTOU", AData.Tanto);
    setInt(ASql, "VER_MAJOR", AData.VerMajor);
    setInt(ASql, "VER_MINOR1", AData.VerMinor);
    setInt(ASql, "VER_MINOR2", AData.VerRevision);
    setText(ASql, "VER_TEXT", AData.VerText);
    setInt(ASql, "UPDATE_LOCK", AData.UpdateLock);
    setInt(ASql, "GASSAN", AData.GassanDataKbn);
    setText(ASql, "DATACODE", AData.DataCode);
    setInt(ASql, "DATA_STATUS", AData.Data_Status);
    setText(ASql, "YOBI1", AData.Yobi1);
    setText(ASql, "YOBI2", AData.Yobi2);
    setText(ASql, "YOBI3", AData.Yobi3);
    setInt(ASql, "CLOUD", AData.CloudShare);
    setInt(ASql, "READ_ONLY", AData.ReadOnly);
}

void TDataSentakuListCtl::readRow(fb::Sql& ASql, TDataListRec& AData, bool AWhole) const
{
    // Required columns are read through fieldByName. The optional helper turns an absent column
    // into its default, which covers ROWNO in parent selects and KYOYULOCK.
    auto f = [&](const char* AName) -> fb::Field& { return ASql.fieldByName(QLatin1String(AName)); };
    auto optional = [&](const char* AName, int ADefault) {
        const fb::Field* field = ASql.findField(QLatin1String(AName));
        return field ? field->asInteger() : ADefault;
    };
    AData.Rec = f("REC").asInteger();
    AData.RowNo = optional("ROWNO", 0);
    AData.Group = SystemDef.GROUPID;
    AData.DataListName = f("ENTTEXT").asString();
    AData.Shougou = f("SHOUGOU").asString();
    AData.DataPath = f("PASNAME").asString();
    // Shared lists have no network flag or received-copy mark: every row is a shared
    // data set that this workstation does not hold through the row.
    const bool shared = !ASql.findField(QStringLiteral("NETDRIVE"));
    AData.NetDrive = shared ? 1 : f("NETDRIVE").asInteger();
    AData.KyoyuLock = shared ? 0 : optional("KYOYULOCK", 0);
    AData.DataKbn = f("DATATYPE").asInteger();
    AData.CodeKbn = f("CODETYPE").asInteger();
    AData.Nendo = f("NENDO").asInteger();
    AData.Kishu = f("KISHU").asDateTime();
    AData.Kimatu = f("KIMATU").asDateTime();
    AData.Kikan = fnDateRangeText(AData.Kishu.date(), AData.Kimatu.date());
    AData.DataLock = f("DATALOCK").asInteger();
    AData.Tanto = f("TANTOU").asInteger();
    AData.VerMajor = f("VER_MAJOR").asInteger();
    AData.VerMinor = f("VER_MINOR1").asInteger();
    AData.VerRevision = f("VER_MINOR2").asInteger();
    AData.VerText = f("VER_TEXT").asString();
    AData.UpdateLock = f("UPDATE_LOCK").asInteger();
    // toKind maps any GASSAN value outside 0..255 to 0.
    AData.GassanDataKbn = toKind(f("GASSAN").asInteger());
    AData.DataCode = f("DATACODE").asString();
    // DATA_STATUS 1 marks the data set as damaged, and any other value reads as OK. CLOUD works
    // the same way: 1 is in use and anything else is not.
    AData.Data_Status = f("DATA_STATUS").asInteger() == 1 ? brdbHason : brdbOK;
    AData.Yobi1 = f("YOBI1").asString();
    AData.Yobi2 = f("YOBI2").asString();
    AData.Yobi3 = f("YOBI3").asString();
    AData.CloudShare = f("CLOUD").asInteger() == 1 ? brcsUse : brcsUnUse;
    AData.ReadOnly = f("READ_ONLY").asInteger();
    AData.Display_DataListName = AData.DataListName;
    // List reads clear the temporary key and words and convert the path to its stored form.
    // Single-record reads keep the path exactly as the table holds it.
    if (AWhole) {
        AData.TempKey = 0;
        AData.TempWords.clear();
        AData.DataPath = dlparts::storedForm(AData.DataPath);
    }
    QString local;
    // The local path is derived last, because localPathOf depends on NetDrive, the kind and the
    // path just read.
    MakeLocalPath(AData, local);
}

void TDataSentakuListCtl::appendChild(TDataSentakuRecArray& AItems, const TDataListRec& AChild)
{
    // The parent is found by a linear search on Rec. A child whose parent is not in AItems is
    // dropped from the parents' view, but it stays in FItemChildList.
    for (TDataSentakuRec& item : AItems) {
        if (item.Data.Rec == AChild.Rec) {
            item.ChildData.push_back(AChild);
            item.ChildDataCnt = static_cast<int>(item.ChildData.size());
            return;
        }
    }
}

// Reads the rows of a child list (count, then rows) into ItemChildList, each also under
// its parent in ItemList. The count only sizes the list: rows added meanwhile are kept too.
void TDataSentakuListCtl::readChildRows(const QString& ACountSql, const QString& ASelectSql,
                                        const QString& ADriveLetter)
{
    fb::Sql& q = sql1();
    q.setSql(ACountSql);
    setInt(q, "GROUPID", SystemDef.GROUPID);
    setText(q, "DRIVELETTER", ADriveLetter);
    q.execQuery();
    // The count sizes FItemChildList, and a missing or negative count becomes an empty list.
    FItemChildCount = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
    q.close();
    FItemChildList.assign(static_cast<std::size_t>(std::max(FItemChildCount, 0)), TDataListRec());
    // With a count of 0 or less the select is skipped, so rows added meanwhile are not read.
    if (FItemChildCount <= 0)
        return;
    q.setSql(ASelectSql);
    setInt(q, "GROUPID", SystemDef.GROUPID);
    setText(q, "DRIVELETTER", ADriveLetter);
    q.execQuery();
    std::size_t at = 0;
    while (!q.eof()) {
        if (at >= FItemChildList.size())
            FItemChildList.emplace_back();
        TDataListRec& row = FItemChildList[at];
        readRow(q, row, true);
        // In data-list mode, a row whose derived local path equals its stored path is held
        // locally, so its network flag is cleared.
        if (FDataListMode == brdlDataList && row.LocalPath == row.DataPath)
            row.NetDrive = 0;
        // FItemList must already hold the parents, so Execute calls this only after reading them.
        appendChild(FItemList, row);
        ++at;
        q.next();
    }
    q.close();
    FItemChildCount = static_cast<int>(FItemChildList.size());
}

// --- Local lists -----------------------------------------------------------------------------

void TDataSentakuListCtl::Execute(int AKyoyuNozoku, TBrSortField ASortField, TBrSortType ASortType,
                                  const QString& AOrderText)
{
    // The lists are cleared first, so shared-list mode leaves empty lists. After a failure, the
    // rows read before it remain.
    Clear();
    if (FDataListMode == brdlKyoyuList)
        return;
    // Only the standalone app type honours the request to exclude shared-locked rows.
    const int nozoku = FAppType == bratSA ? AKyoyuNozoku : 0;
    const QString table = FDataListTableNM;
    const QString filters = whereFilters(nozoku);
    try {
        fb::TransactionGuard tr(defTransaction());
        fb::Sql& q = sql1();
        QString where = QStringLiteral("WHERE (GROUPID=:GROUPID)");
        // The count uses the same name condition as the select type. It therefore pre-sizes the
        // list for the rows the selects below return.
        if (FSelectType == brstData)
            where += QStringLiteral(" AND (ENTTEXT<>'')");
        else if (FSelectType == brstNonData)
            where += QStringLiteral(" AND (ENTTEXT='')");
        q.setSql(lines({QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM ") + table, where, filters}));
        bindFilters(q);
        q.execQuery();
        FItemCount = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
        q.close();
        FItemList.assign(static_cast<std::size_t>(std::max(FItemCount, 0)), TDataSentakuRec());

        std::size_t at = 0;
        // Each read continues at the next free slot, so the named and unnamed reads fill one list
        // in order. Every row gets RowNo 0 and an empty child list, and the children are attached
        // later.
        auto take = [&] {
            q.execQuery();
            while (!q.eof()) {
                if (at >= FItemList.size())
                    FItemList.emplace_back();
                TDataSentakuRec& item = FItemList[at];
                readRow(q, item.Data, true);
                item.Data.RowNo = 0;
                item.ChildDataCnt = 0;
                item.ChildData.clear();
                // A row whose local path equals its stored path is held locally, and NetDrive 0
                // marks it so.
                if (item.Data.LocalPath == item.Data.DataPath)
                    item.Data.NetDrive = 0;
                ++at;
                q.next();
            }
            q.close();
            FItemCount = static_cast<int>(FItemList.size());
        };

        const QString columns = selectColumns(false, false);
        if (FSelectType == brstAll || FSelectType == brstData) {
            QString named = QStringLiteral("WHERE (GROUPID=:GROUPID)");
            // When sorting by a column, named rows are read first in the chosen order and unnamed
            // areas are read afterwards. With brstAll and a name sort, named rows come sorted by
            // name, followed by the empty areas by REC. A REC or custom sort under brstAll reads
            // every row in one query.
            const QString onlyNamed =
                FSelectType == brstData || sortsByColumn(ASortField) ? QStringLiteral("AND (ENTTEXT<>'')") : QString();
            q.setSql(lines({columns, QStringLiteral("FROM ") + table, named, onlyNamed, filters,
                            orderLine(ASortField, ASortType, AOrderText)}));
            bindFilters(q);
            take();
        }
        // Unnamed areas have no name, year or code to sort by. They follow the path order only for
        // a path sort, and the REC order otherwise.
        if ((FSelectType == brstAll || FSelectType == brstNonData) && sortsByColumn(ASortField)) {
            const bool desc = ASortType == brstDesc;
            QString order;
            if (ASortField == brsfPath)
                order =
                    desc ? QStringLiteral("ORDER BY PASNAME DESC,REC DESC") : QStringLiteral("ORDER BY PASNAME,REC");
            else
                order = desc ? QStringLiteral("ORDER BY REC DESC") : QStringLiteral("ORDER BY REC");
            q.setSql(lines({columns, QStringLiteral("FROM ") + table,
                            QStringLiteral("WHERE (GROUPID=:GROUPID) AND (ENTTEXT='')"), filters, order}));
            bindFilters(q);
            take();
        }

        // Children are read after the parents so that appendChild can find each parent. The child
        // read ignores the year, trade-name and place filters.
        readChildRows(lines({QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST"),
                             QStringLiteral("WHERE (GROUPID=:GROUPID)")}),
                      lines({selectColumns(true, false), QStringLiteral("FROM CHILD_DATALIST"),
                             QStringLiteral("WHERE (GROUPID=:GROUPID)"), QStringLiteral("ORDER BY REC,PASNAME")}),
                      QString());
        // The transaction is committed only after the parents and children are all read. Any
        // exception is reported with the list-read message instead of being thrown.
        tr.commit();
    } catch (const std::exception& e) {
        pcReportFailure(e, kTagPrefix + QStringLiteral("Execute"), kListReadFailed);
    }
}

void TDataSentakuListCtl::GetDataListRecord(TBrReadKey AReadKey, TDataListRec& AData, bool AErrorTrap)
{
    if (FDataListMode == brdlKyoyuList)
        return;
    QString remembered;
    // A path key is first passed, with the record, to GetLocalPathToData. When that returns false,
    // the record is reset to an empty one and nothing is read.
    if (AReadKey == brrkPath) {
        remembered = AData.DataPath;
        if (!GetLocalPathToData(remembered, AData)) {
            InitDataListRecord(AData, QString());
            return;
        }
    } else if (AReadKey != brrkRec) {
        InitDataListRecord(AData, QString());
        return;
    }
    // Kinds above 2 are children and are read from CHILD_DATALIST. The record's kind on entry
    // therefore picks the table.
    const bool child = AData.GassanDataKbn > 2;
    QString sql;
    if (!child) {
        // "0 AS ROWNO" keeps readRow's row number at 0 for a parent, matching the child select's
        // column layout.
        sql = lines({QStringLiteral("SELECT REC,0 AS ROWNO,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,"
                                    "KISHU,KIMATU,DATALOCK,KYOYULOCK,TANTOU,"),
                     kVersionLine, cloudLines(), QStringLiteral("FROM ") + FDataListTableNM,
                     AReadKey == brrkRec ? QStringLiteral("WHERE (REC=:REC) AND (GROUPID=:GROUPID)")
                                         : QStringLiteral("WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)"),
                     placeLine()});
    } else {
        sql = lines({selectColumns(true, false), QStringLiteral("FROM CHILD_DATALIST"),
                     AReadKey == brrkRec ? QStringLiteral("WHERE (REC=:REC) AND (ROWNO=:ROWNO) AND (GROUPID=:GROUPID)")
                                         : QStringLiteral("WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)")});
    }
    // Only reads: a transaction it starts is read-only and writes no page.
    const fb::ReadOnlyStarts lookUp(defTransaction());
    runInTransactionOrReport(defTransaction(), fb::EndRule::Commit,
                             {kTagPrefix + QStringLiteral("GetDataListRecord"), kListReadFailed, AErrorTrap},
                             [&](fb::TransactionGuard&) {
                                 fb::Sql& q = sql1();
                                 q.setSql(sql);
                                 setInt(q, "REC", AData.Rec);
                                 setInt(q, "ROWNO", AData.RowNo);
                                 setInt(q, "GROUPID", SystemDef.GROUPID);
                                 // The path is upper-cased on both sides, so the match ignores
                                 // letter case.
                                 setText(q, "PASNAME", rtl::upperCase(AData.DataPath));
                                 setInt(q, "DATAPLACEREC", FDataPlaceRec);
                                 q.execQuery();
                                 // Each matching row overwrites AData. With a path key, the loop
                                 // stops at the row whose derived local path equals the remembered
                                 // path, and otherwise AData holds the last row. When no row
                                 // matches, AData keeps its earlier contents.
                                 while (!q.eof()) {
                                     readRow(q, AData, false);
                                     if (AReadKey == brrkPath && AData.LocalPath == remembered)
                                         break;
                                     q.next();
                                 }
                                 q.close();
                             });
}

bool TDataSentakuListCtl::InsertDataListRecord(TDataListRec& AData, bool AErrorTrap)
{
    if (FDataListMode == brdlKyoyuList)
        return true;
    if (fnTrimWide(AData.DataPath).isEmpty())
        return false;
    // The standalone app type reports success without inserting a row.
    if (FAppType == bratSA)
        return true;
    // These lists carry the closing parenthesis, so they end the column list and the value list.
    const QString optionalColumns = QString(FDB_V1101_CloudShare ? QStringLiteral(",CLOUD") : QString()) +
                                    (FDB_V1200_ReadOnly ? QStringLiteral(",READ_ONLY") : QString()) + QLatin1Char(')');
    const QString optionalValues = QString(FDB_V1101_CloudShare ? QStringLiteral(",:CLOUD") : QString()) +
                                   (FDB_V1200_ReadOnly ? QStringLiteral(",:READ_ONLY") : QString()) + QLatin1Char(')');
    return runInTransactionOrReport(
        defTransaction(), fb::EndRule::RollBack,
        {kTagPrefix + QStringLiteral("InsertDataListRecord"), QStringLiteral(u"データリストの追加に失敗しました。"),
         AErrorTrap},
        [&](fb::TransactionGuard& tr) {
            // The new row takes the group's highest number plus one from GetRecMax.
            AData.Rec = GetRecMax(1);
            fb::Sql& q = sql1();
            // A data place row also stores DATAPLACEREC, in DATALIST_EX. Without a place, the row
            // goes to DATALIST.
            if (FDataPlaceRec > 0) {
                q.setSql(
                    lines({QStringLiteral("INSERT INTO ") + FDataListTableNM +
                               QStringLiteral("(DATAPLACEREC,REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,NETDRIVE,DATATYPE,"
                                              "CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,KYOYULOCK,TANTOU,"),
                           QStringLiteral("VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,GASSAN,DATACODE,DATA_STATUS,YOBI1,"
                                          "YOBI2,YOBI3,UPDATE_LOCK") +
                               optionalColumns,
                           QStringLiteral("VALUES(:DATAPLACEREC,:REC,:GROUPID,:PASNAME,:ENTTEXT,:SHOUGOU,:NETDRIVE,"
                                          ":DATATYPE,:CODETYPE,:NENDO,:KISHU,:KIMATU,:DATALOCK,:KYOYULOCK,:TANTOU,"),
                           QStringLiteral(":VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,:GASSAN,:DATACODE,"
                                          ":DATA_STATUS,:YOBI1,:YOBI2,:YOBI3,:UPDATE_LOCK") +
                               optionalValues}));
            } else {
                q.setSql(
                    lines({QStringLiteral("INSERT INTO DATALIST(REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,NETDRIVE,DATATYPE,"
                                          "CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,KYOYULOCK,TANTOU,"),
                           QStringLiteral("VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,GASSAN,DATACODE,DATA_STATUS,YOBI1,"
                                          "YOBI2,YOBI3,UPDATE_LOCK") +
                               optionalColumns,
                           QStringLiteral("VALUES(:REC,:GROUPID,:PASNAME,:ENTTEXT,:SHOUGOU,:NETDRIVE,:DATATYPE,"
                                          ":CODETYPE,:NENDO,:KISHU,:KIMATU,:DATALOCK,"),
                           QStringLiteral(":KYOYULOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,:GASSAN,"
                                          ":DATACODE,:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3,:UPDATE_LOCK") +
                               optionalValues}));
            }
            bindRow(q, AData);
            q.execute();
            q.close();
            tr.commitOrRetain();
        });
}

bool TDataSentakuListCtl::UpdateDataListRecord(const TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap)
{
    if (FDataListMode == brdlKyoyuList)
        return true;
    // A record with number 0 or an empty trimmed path is not written, and false is returned.
    if (AData.Rec == 0 || fnTrimWide(AData.DataPath).isEmpty())
        return false;
    // Kind 10 rows are child rows and are written by the child-list update instead.
    if (AData.GassanDataKbn == 10)
        return UpdateDataListChildRecord(AData, AKyoyuDataNameUpdate, AErrorTrap);
    return runInTransactionOrReport(
        defTransaction(), fb::EndRule::RollBack,
        {kTagPrefix + QStringLiteral("UpdateDataListRecord"), QStringLiteral(u"データリストの更新に失敗しました。"),
         AErrorTrap},
        [&](fb::TransactionGuard& tr) {
            fb::Sql& q = sql1();
            // The row is the operator group's own: an area of the same number in another
            // group is another data set.
            const QString where = lines({QStringLiteral("WHERE (REC=:REC) AND (GROUPID=:GROUPID)"), placeLine()});
            if (FAppType == bratCS || FAppType == bratSBC) {
                // For CS and SBC, the stored path is read first. When several rows match, the last
                // one's path is compared, and letter case is ignored.
                q.setSql(lines({QStringLiteral("SELECT PASNAME FROM ") + FDataListTableNM, where}));
                bindRow(q, AData);
                q.execQuery();
                bool found = false;
                QString stored;
                while (!q.eof()) {
                    found = true;
                    stored = q.fieldByName(QStringLiteral("PASNAME")).asString();
                    q.next();
                }
                q.close();
                if (!found || rtl::upperCase(stored) != rtl::upperCase(AData.DataPath)) {
                    // The area now belongs to another data set.
                    return;
                }
            }
            q.setSql(lines(
                {QStringLiteral("UPDATE ") + FDataListTableNM,
                 QStringLiteral("SET PASNAME=:PASNAME,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU,NETDRIVE=:NETDRIVE,"),
                 QStringLiteral("DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,"),
                 QStringLiteral("DATALOCK=:DATALOCK,KYOYULOCK=:KYOYULOCK,TANTOU=:TANTOU,"),
                 QStringLiteral("VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,"
                                "VER_TEXT=:VER_TEXT,"),
                 QStringLiteral("UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE,"
                                "DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3") +
                     (FDB_V1101_CloudShare ? QStringLiteral(",CLOUD=:CLOUD") : QString()) +
                     (FDB_V1200_ReadOnly ? QStringLiteral(",READ_ONLY=:READ_ONLY") : QString()),
                 where}));
            bindRow(q, AData);
            q.execute();
            q.close();
            // An area counts as emptied when its trade name is empty and both period dates are
            // invalid.
            if (AData.Shougou.isEmpty() && !AData.Kishu.isValid() && !AData.Kimatu.isValid()) {
                // The area was emptied: its children go with the data set.
                q.setSql(QStringLiteral("DELETE FROM CHILD_DATALIST\nWHERE REC=:REC AND GROUPID=:GROUPID"));
                bindRow(q, AData);
                q.execute();
                q.close();
            }
            if (AData.NetDrive == 1) {
                // The shared row takes its own number; the caller's row keeps the area's.
                TDataListRec shared = AData;
                UpdateServerDataListRecord(shared, AKyoyuDataNameUpdate, false);
            }
            tr.commitOrRetain();
        });
}

bool TDataSentakuListCtl::DeleteDataListRecord(const TDataListRec& AData, bool AErrorTrap)
{
    if (FDataListMode == brdlKyoyuList)
        return true;
    if (fnTrimWide(AData.DataPath).isEmpty())
        return false;
    // A standalone child row is deleted from the child list only.
    if (FAppType == bratSA && AData.GassanDataKbn == 10)
        return DeleteDataListChildRecord(AData, AErrorTrap);
    return runInTransactionOrReport(
        defTransaction(), fb::EndRule::RollBack,
        {kTagPrefix + QStringLiteral("DeleteDataListRecord"), QStringLiteral(u"データリストの削除に失敗しました。"),
         AErrorTrap},
        [&](fb::TransactionGuard& tr) {
            fb::Sql& q = sql1();
            // Only added areas, those numbered above the fixed count, lose their rows, and the
            // fixed areas keep theirs. With 10 fixed areas, only rows 11 and above that match the
            // path are deleted. The path match is exact and does not ignore letter case.
            q.setSql(lines({QStringLiteral("DELETE FROM ") + FDataListTableNM,
                            QStringLiteral("WHERE (PASNAME=:PASNAME) AND (REC>:REC)"), placeLine()}));
            setText(q, "PASNAME", AData.DataPath);
            setInt(q, "REC", fixedAreaCount());
            setInt(q, "DATAPLACEREC", FDataPlaceRec);
            q.execute();
            q.close();
            // The children go in the same transaction body, with error trapping off.
            DeleteDataListChildRecord(AData, false);
            tr.commitOrRetain();
        });
}

bool TDataSentakuListCtl::CopyDataListRecord(const QString& ACopyMotoPath, const QString& ACopySakiPath, int AKyoyu)
{
    // The CS and SBC types never set the share lock on the destination.
    const int kyoyu = FAppType == bratCS || FAppType == bratSBC ? 0 : AKyoyu;
    try {
        TDataListRec moto, saki;
        InitDataListRecord(moto, QString());
        moto.DataPath = ACopyMotoPath;
        // Both records are read by path with error trapping on. saki keeps its own number, row
        // number, path, network flag, kind, update lock and cloud and read-only marks. Every other
        // value shown below comes from moto.
        GetDataListRecord(brrkPath, moto, true);
        InitDataListRecord(saki, QString());
        saki.DataPath = ACopySakiPath;
        GetDataListRecord(brrkPath, saki, true);
        saki.Group = moto.Group;
        saki.DataCode = moto.DataCode;
        saki.DataListName = moto.DataListName;
        saki.Shougou = moto.Shougou;
        saki.Nendo = moto.Nendo;
        saki.Kikan = moto.Kikan;
        saki.Kishu = moto.Kishu;
        saki.Kimatu = moto.Kimatu;
        saki.DataKbn = moto.DataKbn;
        saki.CodeKbn = moto.CodeKbn;
        saki.DataLock = moto.DataLock;
        saki.Tanto = moto.Tanto;
        saki.VerMajor = moto.VerMajor;
        saki.VerMinor = moto.VerMinor;
        saki.VerRevision = moto.VerRevision;
        saki.VerText = moto.VerText;
        saki.Data_Status = moto.Data_Status;
        saki.Yobi1 = moto.Yobi1;
        saki.Yobi2 = moto.Yobi2;
        saki.Yobi3 = moto.Yobi3;
        saki.Display_DataListName = moto.Display_DataListName;
        saki.KyoyuLock = kyoyu;
        QString local;
        // The destination's local path is derived again from its own path and flags before the
        // update.
        MakeLocalPath(saki, local);
        UpdateDataListRecord(saki, kyoyu, true);
        return true;
    } catch (const std::exception& e) {
        pcReportFailure(e, kTagPrefix + QStringLiteral("CopyDataListRecord"),
                        QStringLiteral(u"データリストのコピーに失敗しました。"));
        return false;
    }
}

void TDataSentakuListCtl::RestoreDataRecNo()
{
    // Renumbering applies only to the CS and SBC types in data-list mode.
    if ((FAppType != bratCS && FAppType != bratSBC) || FDataListMode != brdlDataList)
        return;
    try {
        fb::TransactionGuard tr(defTransaction());
        fb::Sql& update = sql1();
        fb::Sql& select = sql2();
        // Only the operator group's own areas are renumbered: the same numbers in another
        // group are other areas.
        update.setSql(lines({QStringLiteral("UPDATE ") + FDataListTableNM + QStringLiteral(" SET REC=:NEWREC"),
                             QStringLiteral("WHERE (REC=:OLDREC) AND (GROUPID=:GROUPID)"), placeLine()}));
        // The added areas' numbers are collected in ascending order, and the select is closed
        // before any update runs.
        select.setSql(lines({QStringLiteral("SELECT REC FROM ") + FDataListTableNM,
                             QStringLiteral("WHERE (REC>:REC) AND (GROUPID=:GROUPID)"), placeLine(),
                             QStringLiteral("ORDER BY REC")}));
        setInt(select, "REC", fixedAreaCount());
        setInt(select, "GROUPID", SystemDef.GROUPID);
        setInt(select, "DATAPLACEREC", FDataPlaceRec);
        select.execQuery();
        std::vector<int> recs;
        while (!select.eof()) {
            recs.push_back(select.fieldByName(QStringLiteral("REC")).asInteger());
            select.next();
        }
        select.close();
        // Numbers are packed directly after the fixed areas. With 10 fixed areas and added rows
        // 11, 13 and 17, row 11 stays, 13 becomes 12 and 17 becomes 13. Because the numbers are
        // distinct and ascending, the new number never exceeds the old one, so it never hits a row
        // still waiting to be renumbered.
        int counter = rtl::checkedAdd(fixedAreaCount(), 1);
        for (const int rec : recs) {
            if (rec != counter) {
                setInt(update, "NEWREC", counter);
                setInt(update, "OLDREC", rec);
                setInt(update, "GROUPID", SystemDef.GROUPID);
                setInt(update, "DATAPLACEREC", FDataPlaceRec);
                update.execute();
                update.close();
            }
            counter = rtl::checkedAdd(counter, 1);
        }
        tr.commit();
    } catch (const std::exception&) {
        throw;
    }
}

int TDataSentakuListCtl::GetRecMax(int AInc)
{
    // In shared-list mode, 0 is returned without a query.
    if (FDataListMode == brdlKyoyuList)
        return 0;
    try {
        fb::TransactionGuard tr(defTransaction(), fb::EndRule::Commit);
        fb::Sql& q = sql1();
        q.setSql(lines({QStringLiteral("SELECT MAX(REC) AS RECMAX FROM ") + FDataListTableNM,
                        QStringLiteral("WHERE (GROUPID=:GROUPID)"), placeLine()}));
        setInt(q, "GROUPID", SystemDef.GROUPID);
        setInt(q, "DATAPLACEREC", FDataPlaceRec);
        q.execQuery();
        const int recMax = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECMAX")).asInteger();
        q.close();
        tr.commit();
        // The highest number in the group and place, plus AInc. The addition is checked, so an
        // overflow throws and is reported like any failure, returning 0.
        return rtl::checkedAdd(recMax, AInc);
    } catch (const std::exception& e) {
        pcReportFailure(e, kTagPrefix + QStringLiteral("GetDataFolderName"),
                        QStringLiteral(u"最大のレコー番号の取得に失敗しました。"));
        return 0;
    }
}

int TDataSentakuListCtl::GetRecNo(const QString& ADataPath)
{
    // The first row with exactly this path gives the number. With no match or any failure, 0 is
    // returned and nothing is reported.
    int rec = 0;
    try {
        fb::TransactionGuard tr(defTransaction(), fb::EndRule::Commit);
        fb::Sql& q = sql1();
        q.setSql(lines({QStringLiteral("SELECT REC FROM ") + FDataListTableNM,
                        QStringLiteral("WHERE (PASNAME=:PASNAME)"), placeLine()}));
        setText(q, "PASNAME", ADataPath);
        setInt(q, "DATAPLACEREC", FDataPlaceRec);
        q.execQuery();
        if (!q.eof())
            rec = q.fieldByName(QStringLiteral("REC")).asInteger();
        q.close();
        tr.commit();
    } catch (const std::exception&) {
    }
    return rec;
}

bool TDataSentakuListCtl::IsExistDataPath(const QString& APath)
{
    // In shared-list mode every path counts as registered.
    if (FDataListMode == brdlKyoyuList)
        return true;
    try {
        fb::TransactionGuard tr(defTransaction(), fb::EndRule::Commit);
        fb::Sql& q = sql1();
        q.setSql(lines({QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM ") + FDataListTableNM,
                        QStringLiteral("WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)"), placeLine()}));
        setInt(q, "GROUPID", SystemDef.GROUPID);
        setText(q, "PASNAME", rtl::upperCase(APath));
        setInt(q, "DATAPLACEREC", FDataPlaceRec);
        q.execQuery();
        const int count = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
        q.close();
        tr.commit();
        return count > 0;
    } catch (const std::exception& e) {
        pcReportFailure(e, kTagPrefix + QStringLiteral("IsDataPathToroku"),
                        QStringLiteral(u"データリストの登録チェックに失敗しました。"));
        return false;
    }
}

bool TDataSentakuListCtl::IsDataListNameMitouroku()
{
    try {
        fb::TransactionGuard tr(defTransaction(), fb::EndRule::Commit);
        fb::Sql& q = sql1();
        // The result is true when no row in the table has both a list name and a trade name. A
        // failure gives false.
        q.setSql(lines({QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM ") + FDataListTableNM,
                        QStringLiteral("WHERE (ENTTEXT<>'') AND (SHOUGOU<>'')")}));
        q.execQuery();
        const int count = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
        q.close();
        tr.commit();
        return count == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// --- The data module's data-list rows ------------------------------------------------------

namespace {

// The data module's refresh of a data set's row, done by a controller of the connection
// kind and data place the data module gives.
class TDataListRowsLink : public IDataListRows {
public:
    void InitDataListRecord(TDataListRec& AData, const QString& ADataPath) override
    {
        // Each call first copies the link's app type and data place into the controller, so every
        // call uses the values the link currently holds.
        prepare();
        FCtl.InitDataListRecord(AData, ADataPath);
    }
    void GetDataListRecord(TBrReadKey AReadKey, TDataListRec& AData, bool AErrorTrap) override
    {
        prepare();
        FCtl.GetDataListRecord(AReadKey, AData, AErrorTrap);
    }
    bool UpdateDataListRecord(const TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap) override
    {
        prepare();
        return FCtl.UpdateDataListRecord(AData, AKyoyuDataNameUpdate, AErrorTrap);
    }

private:
    void prepare()
    {
        FCtl.SetAppType(FAppType);
        FCtl.SetDataPlaceRec(DataPlaceRec);
    }
    // Each link has one controller, and its statements are created on first use.
    TDataSentakuListCtl FCtl;
};

} // namespace

void installDataListRows()
{
    // A factory is registered, and each link it makes owns a fresh controller.
    installDataModuleSeams([] { return std::make_unique<TDataListRowsLink>(); });
}

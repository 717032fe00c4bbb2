// Refreshing the rows of the data-selection dialog from their data folders: a row, or the
// whole list by the refresh button; the children of a consolidated data set rebuilt from
// its subfolders; and the lock column of the server connection kinds.
#include "datasets/selection/DataSentakuBox.h"

#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/WindowHelpers.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/migration/ConvertDataSet.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

// Parses with the fixed format settings and returns midnight of that day. Text that does not parse
// gives a null QDateTime instead of an exception.
QDateTime dateOfText(const QString& AText)
{
    QDate d;
    return rtl::tryStrToDate(AText, d, FixedFormatSettings) ? rtl::atMidnight(d) : QDateTime();
}

// Strips the group part from an operator code. With GROUPID 3 the base is 30000, so code 30012
// gives 12. With GROUPID 0 the base is 0 and the code is returned unchanged, which avoids a modulo
// by zero.
int operatorNumber(int AOpCode)
{
    const int base = SystemDef.GROUPID * 10000;
    return base != 0 ? AOpCode % base : AOpCode;
}

} // namespace

// A dscGassan cell of 0 to 2 marks a parent row, which returns the parent's own Data. Any other
// kind indexes ChildData by the dscChild cell, and .at throws when that cell points past the
// vector.
TDataListRec& TDataSentakuBox::RowEntry(int ARow)
{
    const int parent = RowValue(ARow, dscParent);
    TDataSentakuRec& p = FDataList.at(static_cast<std::size_t>(parent));
    const int kind = RowValue(ARow, dscGassan);
    if (kind >= 0 && kind <= 2)
        return p.Data;
    return p.ChildData.at(static_cast<std::size_t>(RowValue(ARow, dscChild)));
}

// Empty mode blanks the shown fields but does not touch DataPath, NetDrive and the other fields
// not listed, so the entry keeps its folder. On a net drive the slot is named as free space and
// marked taken.
void TDataSentakuBox::SetDataListRecord(TDataListRec& AData, bool AEmpty)
{
    TDataListRec& E = AData;
    if (AEmpty) {
        E.RowNo = 0;
        E.Group = SystemDef.GROUPID;
        E.DataCode.clear();
        E.DataListName.clear();
        E.Shougou.clear();
        E.Kikan.clear();
        E.VerText.clear();
        E.Nendo = 1;
        E.Kishu = QDateTime();
        E.Kimatu = QDateTime();
        E.DataKbn = E.CodeKbn = E.DataLock = E.KyoyuLock = E.Tanto = 0;
        E.VerMajor = E.VerMinor = E.VerRevision = E.UpdateLock = 0;
        E.GassanDataKbn = 0;
        E.CloudShare = brcsUnUse;
        E.ReadOnly = 0;
        if (E.NetDrive == 1) {
            E.DataListName = QStringLiteral(u"空き領域");
            E.KyoyuLock = 1;
        }
        E.Display_DataListName = E.DataListName;
        return;
    }
    // This mode copies from FDataInfomationRec, so the caller must first read this entry's folder
    // into it, as RefreshRow does.
    const TDataInfomationRec& R = FDataInfomationRec;
    // 1.
    E.Group = SystemDef.GROUPID;
    E.DataCode = R.Code;
    E.Shougou = R.Shougou;
    E.Nendo = R.Nendo;
    E.DataKbn = R.DataKbn;
    E.CodeKbn = R.CodeKbn;
    E.Tanto = R.Tanto;
    E.VerMajor = R.VerMajor;
    E.VerMinor = R.VerMinor;
    E.VerRevision = R.VerRevision;
    E.VerText = R.VerText;
    E.UpdateLock = R.UpdateLock;
    E.GassanDataKbn = R.GassanDataKbn;
    E.CloudShare = R.CloudShare;
    E.ReadOnly = R.ReadOnly;
    // 2.
    E.Kishu = dateOfText(R.Kishu);
    E.Kimatu = dateOfText(R.Kimatu);
    // If the range text cannot be made from the two dates, for example from null dates, the period
    // is left empty rather than aborting the refresh.
    try {
        E.Kikan = fnDateRangeText(E.Kishu.date(), E.Kimatu.date());
    } catch (const std::exception&) {
        E.Kikan.clear();
    }
    // 3.
    E.DataLock = R.Status == brdsLock && R.OpCode != 0 ? operatorNumber(R.OpCode) : 0;
    // 4.
    if (R.KyoyuStatus == brksExec && R.KyoyuOpCode == SystemDef.OPCODE)
        E.KyoyuLock = 1;
    // 5.
    if (E.NetDrive != 0) {
        if (E.DataListName.isEmpty() || E.DataListName == QStringLiteral(u"空き領域") ||
            E.DataListName == QStringLiteral(u"新しい領域"))
            E.DataListName = R.Shougou;
    } else if (E.DataListName.isEmpty()) {
        E.DataListName = R.Shougou;
    }
    E.Display_DataListName = E.DataListName;
}

void TDataSentakuBox::WriteDataListRow(const TDataListRec& AData)
{
    // Rejects an empty or whitespace-only folder path by throwing EConvertInfo before the list
    // store is written.
    if (fnTrimWide(AData.DataPath).isEmpty())
        throw EConvertInfo(QStringLiteral(u"データフォルダパスが不正です。\r処理を中止します。"));
    FDataSentakuList->SetAppType(AppConType);
    FDataSentakuList->UpdateDataListRecord(AData, 0, true);
}

void TDataSentakuBox::DataListRefresh(int ARow)
{
    if (ARow >= 0) {
        RefreshRow(ARow);
        return;
    }
    // 1. A server renumbers the list and reloads it.
    if (AppConType != bratSA) {
        try {
            xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データリストの更新中…"));
            FDataSentakuList->RestoreDataRecNo();
            TDataListRec first;
            if (cxGridView1->DataController()->RecordCount() > 0)
                first = FDataList.at(static_cast<std::size_t>(RowValue(0, dscParent))).Data;
            ReloadAndLocate(0, first);
        } catch (const fb::Error& e) {
            pcFbErrorReport(e, QStringLiteral("TDataSentakuBox.DataListRefresh"),
                            QStringLiteral(u"データリストの更新に失敗しました。"), true);
        } catch (const std::exception& e) {
            pcShowErrorDetail(QStringLiteral(u"データリストの更新に失敗しました。"), platform::detailText(e));
        }
    }
    // 2. Row by row; refreshing a row may add or remove child rows.
    cxGridView1->BeginUpdate();
    try {
        // RecordCount is read again on each pass because RefreshRow can add or remove child rows.
        // The loop also stops as soon as the progress dialog reports a cancel.
        for (int i = 0; i < cxGridView1->DataController()->RecordCount() && !xAnimeProgressDialog1->Cancel(); ++i) {
            // Updates the progress label on every fifth row only (rows 5, 10, 15 and so on) to
            // limit redraws.
            if ((i + 1) % 5 == 0)
                xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データリスト（%1行目）の更新中…").arg(i + 1));
            RefreshRow(i);
        }
    } catch (...) {
        // Keeps BeginUpdate and EndUpdate paired when a row throws, so the grid is not left
        // frozen.
        cxGridView1->EndUpdate();
        throw;
    }
    cxGridView1->EndUpdate();
}

void TDataSentakuBox::RefreshRow(int ARow)
{
    // 1. A damaged entry is not read again.
    TDataListRec& E = RowEntry(ARow);
    // Sets the status cell to 1 and returns, so the damaged mark stays until a restore clears it.
    if (E.Data_Status == brdbHason) {
        cxGridView1->DataController()->SetValue(ARow, dscStatus, 1);
        cxGridView1->DataController()->Post();
        return;
    }
    // 2.
    const int P = RowValue(ARow, dscParent);
    const QString F = GetRowDataPath(ARow);
    const QString D = dlparts::joinPath(F, PrdDataFile);
    // Kinds 0 to 2 are parent rows and 10 is a child row. Any other kind returns below without
    // touching anything.
    const bool parentRow = RowValue(ARow, dscGassan) <= 2;
    const bool childRow = RowValue(ARow, dscGassan) == 10;
    // 3.
    if (parentRow)
        FSelRow = ARow;
    else if (childRow)
        FSelRow = GetParentRow(ARow);
    else
        return;
    // Both a parent row and its children resolve to the parent row, so DataListDisplay redraws the
    // whole group.
    FSelOutIndex = RowToOutputIndex(FSelRow);
    // An empty name cell marks a free slot. A slot that is already free is not cleared again when
    // its data file is missing.
    const bool nameShown = !RowText(ARow, dscName).isEmpty();
    FDataInfomation->AppType = AppConType;

    // 4. Server kinds.
    if (AppConType != bratSA) {
        // Server kinds only check that the file exists through DM. If it exists, the ini is read
        // into the record and written to the row.
        if (DM && DM->ServerFileOperation(QStringLiteral("FExist"), D, QString())) {
            TDataInfomation::InitRecord(FDataInfomationRec);
            FDataInfomation->ReadIniFile(F, FDataInfomationRec);
            SetDataListRecord(E, false);
            WriteDataListRow(E);
            DataListDisplay(FSelOutIndex);
            return;
        }
        if (!nameShown)
            return;
        // When a named row's file is gone on a server, it is always the parent entry that is
        // blanked, even if a child row was refreshed.
        TDataListRec& parent = FDataList.at(static_cast<std::size_t>(P)).Data;
        SetDataListRecord(parent, true);
        WriteDataListRow(parent);
        DataListDisplay(FSelOutIndex);
        return;
    }

    TDataListRec shared;
    bool putShared = false;
    if (QFileInfo::exists(D)) {
        // 5. Stand-alone, the data file is there.
        TDataInfomation::InitRecord(FDataInfomationRec);
        FDataInfomation->ReadIniFile(F, FDataInfomationRec);
        TDataInfomationRec fromData;
        // A result of 1 means the data set's own information was read. Any other result keeps the
        // ini's values and flags the entry as damaged, but only when DataHasonFlg is 1.
        if (FDataInfomation->GetDataInfoRec(F, fromData) == 1) {
            // The data set's own information over the ini's; the ini's marks stay.
            const TDataInfomationRec ini = FDataInfomationRec;
            FDataInfomationRec = fromData;
            FDataInfomationRec.Status = ini.Status;
            FDataInfomationRec.OpCode = ini.OpCode;
            FDataInfomationRec.OpName = ini.OpName;
            FDataInfomationRec.KyoyuStatus = ini.KyoyuStatus;
            FDataInfomationRec.KyoyuOpCode = ini.KyoyuOpCode;
            FDataInfomationRec.KyoyuOpName = ini.KyoyuOpName;
            // Writes UpdateLock, ReadOnly and the whole DATAINFO section back into the ini, so the
            // ini matches the data set for readers that only look at the ini.
            FDataInfomation->WriteIniValue(F, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"),
                                           FDataInfomationRec.UpdateLock, false);
            FDataInfomation->WriteIniValue(F, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"),
                                           FDataInfomationRec.ReadOnly, false);
            FDataInfomation->WriteIniFile(F, QStringLiteral("DATAINFO"), FDataInfomationRec);
            SetDataListRecord(E, false);
            WriteDataListRow(E);
            shared = E;
            putShared = true;
            // Runs after the parent entry is updated, because RebuildChildList decides on that
            // entry's GassanDataKbn. For a child row it rebuilds the whole child list, including
            // this row.
            RebuildChildList(ARow);
        } else {
            if (SystemDef.DataHasonFlg == 1)
                E.Data_Status = brdbHason;
            shared = E;
            putShared = true;
        }
        DataListDisplay(FSelOutIndex);
    } else {
        // 6. Stand-alone, the data file is gone. The ini beside it goes with it, except the
        //    mark of a new data set whose creation did not finish: that folder keeps it.
        const QString ini = fnDataIniFileName(F);
        // Only a local-drive entry has its ini removed. A folder still marked brdsInit keeps its
        // ini.
        if (E.NetDrive == 0 && QFileInfo::exists(ini)) {
            TDataInfomationRec left;
            TDataInfomation::InitRecord(left);
            FDataInfomation->ReadIniFile(F, left);
            if (left.Status != brdsInit)
                fnShellDeleteDir(ini, 3, false, false);
        }
        if (nameShown) {
            if (parentRow) {
                TDataSentakuRec& parent = FDataList.at(static_cast<std::size_t>(P));
                SetDataListRecord(parent.Data, true);
                // A missing parent file clears the entry together with its count and children. A
                // missing child file removes only that child.
                parent.ChildDataCnt = 0;
                parent.ChildData.clear();
                WriteDataListRow(parent.Data);
                shared = parent.Data;
                putShared = true;
            } else {
                RemoveChildData(ARow);
            }
            DataListDisplay(FSelOutIndex);
        } else {
            shared = E;
            putShared = true;
        }
    }
    // 7. A taken shared copy goes to the shared drive's list too.
    if (putShared && shared.NetDrive == 1 && shared.KyoyuLock == 1) {
        try {
            FDataSentakuList->UpdateServerDataListRecord(shared, 0, true);
        } catch (...) {
            // The shared drive's list is brought into line by its next receive or send.
        }
    }
}

void TDataSentakuBox::RebuildChildList(int ARow)
{
    const int P = RowValue(ARow, dscParent);
    TDataSentakuRec& E = FDataList.at(static_cast<std::size_t>(P));
    // 1.
    if (E.Data.GassanDataKbn > 2)
        return;
    if (!(E.Data.NetDrive == 0 || (E.Data.NetDrive == 1 && E.Data.KyoyuLock == 1)))
        return;
    // 2.
    for (const TDataListRec& c : E.ChildData)
        if (c.Data_Status == brdbHason)
            return;
    // 3.
    E.ChildDataCnt = 0;
    E.ChildData.clear();
    FDataSentakuList->DeleteDataListChildRecord(E.Data, true);
    // 4.
    if (E.Data.GassanDataKbn != 1 && E.Data.GassanDataKbn != 2)
        return;
    // Subfolders are read from LocalPath when it is set, with the DataPath prefix replaced
    // case-insensitively. Each child's own path is still built under DataPath.
    QString L = E.Data.DataPath;
    if (!E.Data.LocalPath.isEmpty())
        L.replace(E.Data.DataPath, E.Data.LocalPath, Qt::CaseInsensitive);
    FDirList.clear();
    pcGetSubDirList(L, 1, FDirList);
    for (const QString& N : FDirList) {
        const QString folder = dlparts::joinPath(L, N);
        // A subfolder without the data file is skipped and does not use up a row number.
        if (!QFileInfo::exists(dlparts::joinPath(folder, PrdDataFile)))
            continue; // 5.
        TDataListRec C;
        FDataSentakuList->InitDataListRecord(C, dlparts::joinPath(E.Data.DataPath, N));
        C.Rec = E.Data.Rec;
        // ChildDataCnt is updated after each push, so children are numbered 1, 2, 3 in the order
        // of the folder list.
        C.RowNo = E.ChildDataCnt + 1;
        C.NetDrive = E.Data.NetDrive;
        C.KyoyuLock = E.Data.KyoyuLock;
        C.GassanDataKbn = 10;
        TDataInfomationRec I;
        if (FDataInfomation->GetDataInfoRec(folder, I) == 1) {
            FDataSentakuList->DataInfoRecToDataListRec(I, C);
            // Set again after the copy from I, so a child always has kind 10 whatever its data set
            // holds; RefreshRow and ShowRestoredRow tell child rows apart by this value.
            C.GassanDataKbn = 10;
            WriteDataListRow(C);
            FDataInfomation->WriteIniValue(folder, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"),
                                           I.UpdateLock, false);
            FDataInfomation->WriteIniValue(folder, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"),
                                           I.ReadOnly, false);
            FDataInfomation->WriteIniFile(folder, QStringLiteral("DATAINFO"), I);
        } else {
            TDataInfomation::InitRecord(I);
            FDataInfomation->ReadIniFile(folder, I);
            FDataSentakuList->DataInfoRecToDataListRec(I, C);
            C.GassanDataKbn = 10;
            // When the ini gives no name either, the child borrows the parent's fields, and its
            // display name is the parent's list name.
            if (C.DataListName.isEmpty()) {
                C.DataListName = QStringLiteral(u"破損データ");
                C.Shougou = E.Data.Shougou;
                C.Nendo = E.Data.Nendo;
                C.Kishu = E.Data.Kishu;
                C.Kimatu = E.Data.Kimatu;
                C.Kikan = E.Data.Kikan;
                C.DataKbn = E.Data.DataKbn;
                C.CodeKbn = E.Data.CodeKbn;
                C.Tanto = E.Data.Tanto;
                C.VerMajor = E.Data.VerMajor;
                C.VerMinor = E.Data.VerMinor;
                C.VerRevision = E.Data.VerRevision;
                C.VerText = E.Data.VerText;
                C.Display_DataListName = E.Data.DataListName;
            }
            // A child whose data set could not be read is always marked damaged, even if its ini
            // gave a name.
            C.Data_Status = brdbHason;
            WriteDataListRow(C);
        }
        E.ChildData.push_back(C);
        E.ChildDataCnt = static_cast<int>(E.ChildData.size());
    }
}

void TDataSentakuBox::btnListUpdateClick()
{
    // 1.
    if (!cxGrid1->isEnabled()) {
        ShowInformation(QStringLiteral(u"データリストが応答状態ではないので処理は行えません。"));
        return;
    }
    // 2.
    if (ShowConfirmation({QStringLiteral(u"データリストの更新を行います。"), QStringLiteral(u"よろしいですか？")}, true) != 6)
        return;
    // 3.
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"更新中"), QStringLiteral(u"データリストの更新中…"), true);
    // 4.
    try {
        // -1 selects the whole-list refresh, including the server reload for non-stand-alone
        // kinds.
        DataListRefresh(-1);
    } catch (...) {
        // Restores the dialog the same way on both paths; the exception is rethrown only after the
        // progress dialog is hidden.
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        show();
        throw;
    }
    pcForceForeground(this);
    xAnimeProgressDialog1->Hide();
    show();
    // 5.
    FuncKeySettei();
}

void TDataSentakuBox::LockColumnClick(int ARow)
{
    // Stand-alone kinds have no lock toggle, and a row outside the grid is ignored.
    if (AppConType == bratSA || ARow < 0 || ARow >= cxGridView1->DataController()->RecordCount())
        return;
    // 1.
    TDataListRec& E = RowEntry(ARow);
    const QString F = GetRowDataPath(ARow);
    // The toggle below compares against FDataInfomationRec.OpCode, so it relies on this record
    // holding the folder's information.
    const TBrDataStatus S = CheckDataStatus(F, true, false);
    // 2.
    if (S == brdsError)
        return;
    if (S == brdsNone || S == brdsExec || S == brdsLock) {
        // 3.
        int A = RowValue(ARow, dscLock);
        int B = RowValue(ARow, dscDataLock);
        // The toggle works like this: an unlocked row is locked with this operator's number; a
        // lock held by this operator is released; a lock held by another operator only shows a
        // notice. brdsExec with the lock cell set changes nothing.
        if (A == 0) {
            B = operatorNumber(SystemDef.OPCODE);
            WriteDataStatus(F, brdsLock);
            A = 1;
        } else if (S == brdsLock && FDataInfomationRec.OpCode == SystemDef.OPCODE) {
            WriteDataStatus(F, brdsNone);
            A = 0;
            B = 0;
        } else if (S == brdsLock) {
            ShowStatusBox(QStringLiteral(u"ロックデータの状態"),
                          QStringLiteral(u"このデータは違うオペレータによりロックされているため解除は行えません。"), F,
                          FDataInfomationRec);
        }
        // The two cells are written even when nothing changed, and the entry's DataLock is stored
        // again to match them.
        cxGridView1->BeginUpdate();
        cxGridView1->DataController()->SetValue(ARow, dscLock, A);
        cxGridView1->DataController()->SetValue(ARow, dscDataLock, B);
        cxGridView1->DataController()->Post();
        cxGridView1->EndUpdate();
        E.DataLock = B;
        WriteDataListRow(E);
        return;
    }
    // 4.
    QString name;
    // Any status other than those handled above is named in a notice, and the lock is left as it
    // is.
    GetDataStatusName(static_cast<int>(S), name);
    ShowStatusBox(QStringLiteral(u"選択データの状態"), QStringLiteral(u"このデータは%1のため処理が行えません。").arg(name),
                  F, FDataInfomationRec);
}

// The data places of a server installation (DATAPLACEMAN) and their dialog.
#include "datasets/selection/DataPlaceBox.h"

#include "common/AppInfo.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Statement.h"
#include "ui/FormModalResult.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/InputDlg.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <functional>
#include <utility>

namespace {

// The columns cxGridView1Rec, cxGridView1Order (hidden band), cxGridView1No,
// cxGridView1Name and cxGridView1Path.
struct Column {
    const char16_t* caption;
    const char* type;
    int width;
};
// The entries are indexed by the dpc column constants. REC and order go to the hidden band, and
// "No", the name and the folder go to the visible one.
const Column kColumns[dpcColumnCount] = {{u"REC", "Integer", 40},
                                         {u"オーダー", "Integer", 40},
                                         {u"No", "Integer", 40},
                                         {u"名称", "String", 230},
                                         {u"データフォルダ", "String", 230}};

// Every side button shares x 566 and a 110 by 28 size. The OK and Cancel buttons made with it are
// moved afterwards.
TxPlButton* sideButton(QWidget* AParent, const char* AName, const QString& ACaption, int ATop)
{
    auto* b = new TxPlButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setGeometry(566, ATop, 110, 28);
    b->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
    SetButtonCaption(b, ACaption);
    return b;
}

// InputName limits input to this same length.
constexpr int kNameLength = 40; // DATAPLACEMAN.NAME
// A bare caption means the key has no action for the focused row. UpdateDataPlaceKeys falls back
// to these.
const QString kBareF2 = QStringLiteral("F2:");
const QString kBareF3 = QStringLiteral("F3:");
const QString kBareF5 = QStringLiteral("F5:");

// Runs a handler; an error is shown and the handler counts as done.
void guarded(const std::function<void()>& AHandler)
{
    try {
        AHandler();
    } catch (const std::exception& e) {
        pcShowErrorDetail(platform::detailText(e), QString());
    }
}

} // namespace

TDataPlaceBox::TDataPlaceBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    // The caller reads the results after the dialog closed.
    HideOnClose = true;
    // Both statements run in DM's default transaction, so the TransactionGuard of each operation
    // covers both of them.
    FIBSQL1 = std::make_unique<fb::Sql>();
    FIBSQL2 = std::make_unique<fb::Sql>();
    // Without DM they stay unbound. LoadPlaceList, SavePlaceList and HasDataInPlace check DM
    // before using them.
    if (DM) {
        for (fb::Sql* sql : {FIBSQL1.get(), FIBSQL2.get()}) {
            sql->setDatabase(&DM->IBDatabaseDEF);
            sql->setTransaction(&DM->IBTransactionDEF);
        }
    }
    RunFormCreate([this] {
        setObjectName(QStringLiteral("DataPlaceBox"));
        setWindowTitle(QStringLiteral(u"データの場所の設定"));
        resize(684, 446);
        Position = poOwnerFormCenter;

        cxGrid1 = new TcxGrid(this);
        cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
        cxGrid1->setGeometry(8, 8, 550, 330);
        cxGridView1 = new TcxGridBandedTableView(cxGrid1);
        cxGridView1->setObjectName(QStringLiteral("cxGridView1"));
        TcxGridBandedTableView* v = cxGridView1;
        v->BeginUpdate();
        // The hidden band keeps REC and the order in the data controller for the handlers and
        // MovePlace without showing them.
        TcxGridBand* hidden = v->CreateBand();
        hidden->SetCaption(QStringLiteral("Hidden"));
        TcxGridBand* main = v->CreateBand();
        main->SetCaption(QStringLiteral("Main"));
        for (int i = 0; i < dpcColumnCount; ++i) {
            TcxGridColumn* c = v->CreateColumn();
            c->SetCaption(QString::fromUtf16(kColumns[i].caption));
            c->SetValueType(QLatin1String(kColumns[i].type));
            c->SetOptionsEditing(false);
            // The Tag is the column's index.
            c->Tag = i;
            c->SetWidth(kColumns[i].width);
            TcxGridBandedColumnPosition pos;
            // Columns before dpcNo go to band 0 at their own index. The rest go to band 1 counted
            // from dpcNo; for example the name, index 3, becomes column 1 of band 1.
            pos.BandIndex = i < dpcNo ? 0 : 1;
            pos.ColIndex = i < dpcNo ? i : i - dpcNo;
            c->SetPosition(pos);
            c->HeaderAlignmentHorz = Qt::AlignHCenter;
            TEditProperties p;
            // Only "No" is right-aligned. Every column is read-only.
            p.Alignment = (i == dpcNo ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            p.ReadOnly = true;
            c->SetProperties(p);
        }
        SetupBandedGridView(v);
        SetGridViewStyles(v);
        hidden->SetVisible(false);
        v->OptionsView.BandHeaders = false;
        v->OptionsView.Indicator = true;
        v->OptionsData.Editing = false;
        v->OptionsData.Inserting = false;
        v->OptionsData.Deleting = false;
        v->OnCustomDrawCell = [this](TcxGridTableView*, QPainter* c, TcxGridTableDataCellViewInfo* vi, bool& done) {
            DrawCell(c, vi, done);
        };
        v->OnCustomDrawColumnHeader = [this](TcxGridTableView*, QPainter* c, TcxGridColumnHeaderViewInfo* vi,
                                             bool& done) { DrawHeader(c, vi, done); };
        // A focus change refreshes the hint and the key captions. FillPlaceGrid and SwapPlaceRows
        // detach this handler while they rebuild rows.
        v->OnFocusedRecordChanged = [this](TcxGridTableView*, int, int) {
            SetHint(cxGridView1, HintArea);
            UpdateDataPlaceKeys();
        };
        v->EndUpdate();

        F2 = sideButton(this, "F2", kBareF2, 8);
        F3 = sideButton(this, "F3", kBareF3, 42);
        F5 = sideButton(this, "F5", kBareF5, 76);
        F6 = sideButton(this, "F6", QStringLiteral(u"上へ"), 126);
        F7 = sideButton(this, "F7", QStringLiteral(u"下へ"), 160);
        F1 = sideButton(this, "F1", QStringLiteral(u"F1:ヘルプ"), 210);
        // F1 stays hidden, and FormKeyUp swallows its key.
        F1->hide();

        HintArea = new QPlainTextEdit(this);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(8, 346, 668, 54);
        HintArea->setReadOnly(true);
        HintArea->setFocusPolicy(Qt::NoFocus);
        HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        btnOK = sideButton(this, "btnOK", QStringLiteral(u"閉じる"), 408);
        btnOK->setGeometry(490, 408, 90, 28);
        // The close button ends the dialog with result 1 directly. Each handler has already saved
        // its change through TrySavePlaceList, so nothing is saved on close.
        btnOK->SetModalResult(1);
        btnCancel = sideButton(this, "btnCancel", QStringLiteral(u"キャンセル"), 408);
        btnCancel->setGeometry(586, 408, 90, 28);
        btnCancel->SetModalResult(2);
        btnCancel->hide();

        // Each handler runs inside guarded, so an exception it lets through is shown instead of
        // leaving the slot.
        connect(F2, &QAbstractButton::clicked, this, [this] { guarded([this] { F2Click(); }); });
        connect(F3, &QAbstractButton::clicked, this, [this] { guarded([this] { F3Click(); }); });
        connect(F5, &QAbstractButton::clicked, this, [this] { guarded([this] { F5Click(); }); });
        connect(F6, &QAbstractButton::clicked, this, [this] { guarded([this] { F6Click(); }); });
        connect(F7, &QAbstractButton::clicked, this, [this] { guarded([this] { F7Click(); }); });

        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        Child_OKButton = btnOK;
        ProcType = 0;
        FPrepare = false;
        // The input dialog is a child of this box and is reused by every InputName call.
        FInputDlgBox = new TInputDlgBox(this);
        InitFlg = true;
    });
}

TDataPlaceBox::~TDataPlaceBox() = default;

// --- Loading and saving ---------------------------------------------------------------------

bool TDataPlaceBox::LoadPlaceList(bool ANamedOnly)
{
    // The list is cleared first, so with no DM or a failed read it stays empty or short.
    FDataPlaceList.clear();
    if (!DM)
        return false;
    fb::Sql& IBSQL1 = *FIBSQL1;
    fb::Sql& IBSQL2 = *FIBSQL2;
    // 1. The 100 places on first use. When another workstation makes them at the same
    //    moment, this one's rows are refused and rolled back, and the read below finds
    //    the other's.
    try {
        fb::TransactionGuard guard(DM->IBTransactionDEF);
        IBSQL1.close();
        IBSQL1.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM DATAPLACEMAN"));
        IBSQL1.execQuery();
        // An empty result counts as zero places.
        const int all = IBSQL1.eof() ? 0 : IBSQL1.fieldByName(QStringLiteral("RECCNT")).asInteger();
        IBSQL1.close();
        if (all == 0) {
            const QString sysdir = SystemDef.IBPATHDEF;
            IBSQL2.close();
            IBSQL2.setSql(
                QStringLiteral("INSERT INTO DATAPLACEMAN(REC,ORDERKBN,NAME,PATH)\nVALUES(:REC,:ORDERKBN,:NAME,:PATH)"));
            // For example place 0 gets order 1, its path is IBPATHDEF itself, and its name is the
            // first 40 characters of that path. Place 7 gets order 8, IBPATHDEF followed by "07",
            // and an empty name.
            for (int rec = 0; rec < 100; ++rec) {
                IBSQL2.paramByName(QStringLiteral("REC")).setInteger(rec);
                IBSQL2.paramByName(QStringLiteral("ORDERKBN")).setInteger(rec + 1);
                // A place's name holds 40 characters: place 0 is named after as much of
                // its folder as fits.
                IBSQL2.paramByName(QStringLiteral("NAME")).setString(rec == 0 ? sysdir.left(kNameLength) : QString());
                IBSQL2.paramByName(QStringLiteral("PATH"))
                    .setString(rec == 0 ? sysdir : sysdir + QStringLiteral("%1").arg(rec, 2, 10, QLatin1Char('0')));
                IBSQL2.execute();
            }
            IBSQL2.close();
        }
        guard.commit();
    } catch (const std::exception&) {
        IBSQL1.close();
        IBSQL2.close();
    }
    // With ANamedOnly only places with a non-empty name are read. GetItemList uses that filter.
    const QString named = ANamedOnly ? QStringLiteral("WHERE NAME<>''") : QString();
    try {
        fb::TransactionGuard guard(DM->IBTransactionDEF);
        // 2.-3. The places in display order. The list grows with the rows read, so a row
        // added between the count and the read cannot overrun it.
        IBSQL1.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM DATAPLACEMAN\n") + named);
        IBSQL1.execQuery();
        const int count = IBSQL1.eof() ? 0 : IBSQL1.fieldByName(QStringLiteral("RECCNT")).asInteger();
        IBSQL1.close();
        // The count only reserves room. A negative count reserves nothing.
        FDataPlaceList.reserve(static_cast<std::size_t>(std::max(0, count)));
        IBSQL1.setSql(QStringLiteral("SELECT REC,ORDERKBN,NAME,PATH FROM DATAPLACEMAN\n") + named +
                      QStringLiteral("\nORDER BY ORDERKBN,REC"));
        for (IBSQL1.execQuery(); !IBSQL1.eof(); IBSQL1.next()) {
            TDataPlaceRec rec;
            rec.Rec = IBSQL1.fieldByName(QStringLiteral("REC")).asInteger();
            rec.Order = IBSQL1.fieldByName(QStringLiteral("ORDERKBN")).asInteger();
            rec.Name = IBSQL1.fieldByName(QStringLiteral("NAME")).asString();
            rec.DataPath = IBSQL1.fieldByName(QStringLiteral("PATH")).asString();
            FDataPlaceList.push_back(std::move(rec));
        }
        IBSQL1.close();
        // 4.
        guard.commit();
        return true;
    } catch (const std::exception&) {
        // No message: the list stays empty or short.
        IBSQL1.close();
        return false;
    }
}

void TDataPlaceBox::SavePlaceList()
{
    // The exception reaches TrySavePlaceList, or the caller.
    if (!DM)
        throw ENotAvailable(QStringLiteral(u"システムデータベースに接続されていません。"));
    fb::Sql& IBSQL1 = *FIBSQL1;
    try {
        fb::TransactionGuard guard(DM->IBTransactionDEF);
        for (const TDataPlaceRec& e : FDataPlaceList) {
            // RecKbn 0 means unchanged. The handlers set 1 for a new name, 2 for a rename or a
            // move, and 9 for a deletion.
            if (e.RecKbn <= 0)
                continue;
            // 1.
            IBSQL1.close();
            // Every changed entry rewrites its order and its name. For a deletion the name is
            // already empty.
            IBSQL1.setSql(QStringLiteral("UPDATE DATAPLACEMAN SET ORDERKBN=:ORDERKBN,NAME=:NAME\nWHERE REC=:REC"));
            IBSQL1.paramByName(QStringLiteral("ORDERKBN")).setInteger(e.Order);
            IBSQL1.paramByName(QStringLiteral("NAME")).setString(e.Name);
            IBSQL1.paramByName(QStringLiteral("REC")).setInteger(e.Rec);
            IBSQL1.execute();
            IBSQL1.close();
            if (e.RecKbn == 1) {
                // 2. The place's data areas; the rows returned are read through.
                IBSQL1.setSql(QStringLiteral("SELECT REC FROM SP_DATALIST_INSERT(:REC,:PATH,:MAXCNT)"));
                IBSQL1.paramByName(QStringLiteral("REC")).setInteger(e.Rec);
                IBSQL1.paramByName(QStringLiteral("PATH")).setString(e.DataPath);
                // MAXCNT is the number of data areas from AppInfo.
                IBSQL1.paramByName(QStringLiteral("MAXCNT")).setInteger(AppInfo.DataListCnt);
                for (IBSQL1.execQuery(); !IBSQL1.eof(); IBSQL1.next()) {
                }
                IBSQL1.close();
            } else if (e.RecKbn == 9) {
                // 3.
                IBSQL1.setSql(QStringLiteral("DELETE FROM DATALIST_EX\nWHERE DATAPLACEREC=:REC"));
                IBSQL1.paramByName(QStringLiteral("REC")).setInteger(e.Rec);
                IBSQL1.execute();
                IBSQL1.close();
            }
        }
        // All changes commit together, so a failure leaves none of them stored.
        guard.commit();
    } catch (...) {
        IBSQL1.close();
        // On failure RecKbn stays set. TrySavePlaceList then reloads the list, which drops these
        // pending changes.
        throw;
    }
    // Marks are reset only after the commit succeeded.
    for (TDataPlaceRec& e : FDataPlaceList)
        e.RecKbn = 0;
}

bool TDataPlaceBox::TrySavePlaceList()
{
    try {
        SavePlaceList();
        return true;
    } catch (const std::exception& e) {
        HandleException(e);
    }
    // What is stored wins: the changes of the failed save are not left pending on the
    // screen, so a place that could not be named stays free.
    const int row = FocusedRow();
    // FillPlaceGrid reloads every place, named or not, from the database.
    FillPlaceGrid();
    if (row >= 0)
        FocusGridRecord(cxGridView1, row, dpcNo, -1);
    UpdateDataPlaceKeys();
    return false;
}

bool TDataPlaceBox::HasDataInPlace(int ARec)
{
    // Without DM the place counts as occupied, so F5 refuses to delete it.
    if (!DM)
        return true;
    fb::Sql& IBSQL1 = *FIBSQL1;
    fb::Sql& IBSQL2 = *FIBSQL2;
    // Only the bratCS and bratSBC connections ask the database server about the folders.
    const bool server = AppConType == bratCS || AppConType == bratSBC;
    QStringList folders;
    try {
        fb::TransactionGuard guard(DM->IBTransactionDEF);
        IBSQL1.close();
        IBSQL1.setSql(QStringLiteral("SELECT PASNAME FROM DATALIST_EX\nWHERE (DATAPLACEREC=:REC)\nORDER BY REC"));
        IBSQL1.paramByName(QStringLiteral("REC")).setInteger(ARec);
        // The data-list folders of the place are collected in REC order.
        for (IBSQL1.execQuery(); !IBSQL1.eof(); IBSQL1.next())
            folders << IBSQL1.fieldByName(QStringLiteral("PASNAME")).asString();
        IBSQL1.close();
        // On the server each folder is asked for in the same transaction, so that a
        // question the server cannot answer counts as data present: a place is never
        // released on a guess.
        if (server) {
            IBSQL2.close();
            IBSQL2.setSql(QStringLiteral("SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)"));
            for (const QString& folder : folders) {
                // Blank folder names are skipped.
                if (fnTrimWide(folder).isEmpty())
                    continue;
                IBSQL2.paramByName(QStringLiteral("MODE")).setString(QStringLiteral("DEXIST"));
                IBSQL2.paramByName(QStringLiteral("FILEPATH1")).setString(folder);
                IBSQL2.execQuery();
                // Only a WBOOL of 1 counts as present. No row or a null counts as absent.
                const bool exists = !IBSQL2.eof() && !IBSQL2.fieldByName(QStringLiteral("WBOOL")).isNull() &&
                                    IBSQL2.fieldByName(QStringLiteral("WBOOL")).asInteger() == 1;
                IBSQL2.close();
                if (exists)
                    return true; // the guard ends the transaction started here
            }
        }
        guard.commit();
    } catch (const std::exception&) {
        IBSQL1.close();
        IBSQL2.close();
        // Any error counts as data present.
        return true;
    }
    // On other connections each folder is checked through DM after the transaction has ended.
    if (!server)
        for (const QString& folder : folders)
            if (!fnTrimWide(folder).isEmpty() && DM->AccDirectoryExists(folder, AppConType))
                return true;
    return false;
}

// --- Selection functions ----------------------------------------------------------------------

QString TDataPlaceBox::GetItemList()
{
    // After this call FDataPlaceList holds named places only. The Select functions and RecToIndex
    // then refer to this list; for example index 0 is the first named place.
    LoadPlaceList(true);
    QString items;
    for (const TDataPlaceRec& e : FDataPlaceList)
        items += e.Name + QLatin1Char('\r');
    return items;
}

int TDataPlaceBox::SelectRec(int AIndex) const
{
    // An index outside the list gives -1. The name and path lookups give an empty string instead.
    return AIndex >= 0 && AIndex < static_cast<int>(FDataPlaceList.size()) ? FDataPlaceList[AIndex].Rec : -1;
}

QString TDataPlaceBox::SelectName(int AIndex) const
{
    return AIndex >= 0 && AIndex < static_cast<int>(FDataPlaceList.size()) ? FDataPlaceList[AIndex].Name : QString();
}

QString TDataPlaceBox::SelectPath(int AIndex) const
{
    return AIndex >= 0 && AIndex < static_cast<int>(FDataPlaceList.size()) ? FDataPlaceList[AIndex].DataPath
                                                                           : QString();
}

int TDataPlaceBox::RecToIndex(int ARec) const
{
    for (std::size_t i = 0; i < FDataPlaceList.size(); ++i)
        if (FDataPlaceList[i].Rec == ARec)
            return static_cast<int>(i);
    return -1;
}

QString TDataPlaceBox::RecToPath(int ARec) const { return SelectPath(RecToIndex(ARec)); }

int TDataPlaceBox::PathToIndex(const QString& APath) const
{
    for (std::size_t i = 0; i < FDataPlaceList.size(); ++i)
        if (FDataPlaceList[i].DataPath.compare(APath, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int TDataPlaceBox::PathToRec(const QString& APath) const { return SelectRec(PathToIndex(APath)); }

TDataPlaceRec* TDataPlaceBox::EntryOfRec(int ARec)
{
    const int i = RecToIndex(ARec);
    // The pointer is valid only until FDataPlaceList is next cleared or grown by a reload.
    return i < 0 ? nullptr : &FDataPlaceList[static_cast<std::size_t>(i)];
}

// --- The screen -----------------------------------------------------------------------------

void TDataPlaceBox::SetPrepar(bool AValue)
{
    FPrepare = AValue;
    // Only true, after creation has finished, fills the grid.
    if (!AValue || !InitFlg)
        return;
    SetPlaceHints();
    FillPlaceGrid();
    // The first row takes the focus.
    FocusGridRecord(cxGridView1, 0, dpcNo, 0);
    UpdateDataPlaceKeys();
    FirstTimeFlg = false;
}

void TDataPlaceBox::FillPlaceGrid()
{
    // Reads all places, the unnamed ones too, so each of them gets a row.
    LoadPlaceList(false);
    TcxGridDataController* dc = cxGridView1->DataController();
    // The focus handler is detached during the rebuild and put back at the end, so row appends do
    // not refresh hints or keys.
    auto handler = std::exchange(cxGridView1->OnFocusedRecordChanged, nullptr);
    cxGridView1->BeginUpdate();
    ClearGridRecords(cxGridView1, false);
    for (std::size_t i = 0; i < FDataPlaceList.size(); ++i) {
        const TDataPlaceRec& e = FDataPlaceList[i];
        const int row = AppendGridRecord(cxGridView1, false);
        dc->SetValue(row, dpcRec, e.Rec);
        dc->SetValue(row, dpcOrder, e.Order);
        // "No" is the 1-based display position, not REC.
        dc->SetValue(row, dpcNo, static_cast<int>(i) + 1);
        dc->SetValue(row, dpcName, e.Name);
        dc->SetValue(row, dpcPath, e.DataPath);
        dc->Post();
    }
    if (dc->RecordCount() > 0)
        cxGridView1->SetFocusedRecordIndex(0);
    cxGridView1->EndUpdate();
    cxGridView1->OnFocusedRecordChanged = std::move(handler);
}

int TDataPlaceBox::FocusedRow() const
{
    // A focus index outside the records gives -1.
    const int row = cxGridView1->FocusedRecordIndex();
    return row >= 0 && row < cxGridView1->DataController()->RecordCount() ? row : -1;
}

void TDataPlaceBox::UpdateDataPlaceKeys()
{
    // The buttons do not exist until RunFormCreate has made them. Focus changes during creation
    // can call this earlier.
    if (!F2)
        return;
    QString f2 = kBareF2, f3 = kBareF3, f5 = kBareF5;
    const int count = cxGridView1->DataController()->RecordCount();
    const int row = FocusedRow();
    if (count == 0 || row < 0) {
        F6->setEnabled(false);
        F7->setEnabled(false);
    } else {
        TcxGridDataController* dc = cxGridView1->DataController();
        // Delete is offered only for a place other than place 0 that has a name.
        if (dc->Value(row, dpcRec).toInt() != 0)
            f5 = QStringLiteral(u"F5:削除");
        // A named place offers rename. An unnamed one offers new creation and never delete.
        if (!fnTrimWide(dc->Value(row, dpcName).toString()).isEmpty()) {
            f3 = QStringLiteral(u"F3:名称変更");
        } else {
            f2 = QStringLiteral(u"F2:新規作成");
            f5 = kBareF5;
        }
        // Up works except on the first row, and down works except on the last.
        F6->setEnabled(row > 0);
        F7->setEnabled(row < count - 1);
    }
    SetButtonCaption(F2, f2);
    SetButtonCaption(F3, f3);
    SetButtonCaption(F5, f5);
}

void TDataPlaceBox::SetPlaceHints()
{
    QString grid = QStringLiteral(
        u"データ管理フォルダの情報を管理します。|[F2]で新規作成、[F3]で名称変更、[F5]で削除します。（例外：\"ﾄﾞﾗｲﾌﾞ:"
        u"\\vostelzaimu2\\data\"行の削除は禁止）\r\n[上へ][下へ]でリストの並べ替えが行えます。");
    // The default server folder in the hint text is replaced by PrdServerDir in upper case, when
    // PrdServerDir is set.
    const QString serverDir = PrdServerDir.isEmpty() ? QStringLiteral("\\vostelzaimu2\\data") : PrdServerDir;
    grid.replace(QStringLiteral("\\vostelzaimu2\\data"), serverDir.toUpper(), Qt::CaseInsensitive);
    cxGridView1->setToolTip(grid);
    btnOK->setToolTip(QStringLiteral(u"内容を登録して画面を閉じます。|内容を登録して画面を閉じます。"));
    btnCancel->setToolTip(QStringLiteral(u"画面を閉じます。|画面を閉じます。"));
}

void TDataPlaceBox::ShowInformation(const QStringList& ALines)
{
    TMessage2InfoRec rec;
    pcInitMessage2Info(2, rec);
    // Lines beyond kMessage2Lines are dropped.
    for (int i = 0; i < ALines.size() && i < kMessage2Lines; ++i)
        rec.Caption[static_cast<std::size_t>(i)].Text = ALines[i];
    fnShowMessage2(rec);
}

bool TDataPlaceBox::InputName(const QString& ATitle, const QString& ACaption, const QString& AText,
                              const QString& AHint, QString& AName)
{
    TInputDlgBox& d = *FInputDlgBox;
    d.ProcType = 0;
    d.WindowTitle = ATitle;
    d.MainCaption = ACaption;
    d.MainCaptionColor = palette().color(QPalette::WindowText);
    d.InputText = AText;
    // The length matches kNameLength, the NAME column.
    d.InputMaxLength = 40;
    d.InputImeMode = TImeMode::imHira;
    d.InputCheck = true;
    d.SetInputType(0);
    d.InputHint = AHint;
    d.SetPrepare(true);
    if (d.exec() != 1)
        return false;
    // The name is trimmed and may be empty. Each caller checks for that.
    AName = fnTrimWide(d.InputText);
    return true;
}

// --- Handlers ---------------------------------------------------------------------------------

void TDataPlaceBox::F2Click()
{
    const int row = FocusedRow();
    // The caption UpdateDataPlaceKeys set for the focused row goes to FunctionKeyActive, so the
    // key's current meaning gates the handler.
    if (row < 0 || !FunctionKeyActive(ButtonCaption(F2), Qt::Key_F2))
        return;
    TcxGridDataController* dc = cxGridView1->DataController();
    // The entry is found by REC, not by row. After a move the grid rows are swapped while
    // FDataPlaceList keeps its order.
    const int rec = dc->Value(row, dpcRec).toInt();
    const QString folder = dc->Value(row, dpcPath).toString();
    QString name;
    if (!InputName(QStringLiteral(u"新規作成"),
                   QStringLiteral(u"新しく作成するデータ管理フォルダの名称を入力して下さい。"), QString(),
                   QStringLiteral(u"新しく作成するデータ管理フォルダの名称を入力します。"), name))
        return;
    // 1.
    if (name.isEmpty()) {
        ShowInformation({QStringLiteral(u"名称が入力されていません。")});
        cxGridView1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // 2. The folder on the data server.
    if (DM && DM->AccDirectoryExists(folder, AppConType)) {
        ShowInformation({QStringLiteral(u"既にデータサーバーにフォルダが作成されています。")});
    } else if (!DM || fnTrimWide(folder).isEmpty() || !DM->AccMakeDirectory(folder, AppConType)) {
        ShowInformation({QStringLiteral(u"データサーバーへフォルダの作成に失敗しました。")});
        cxGridView1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // 3.
    TDataPlaceRec* e = EntryOfRec(rec);
    if (!e)
        return;
    dc->SetValue(row, dpcName, name);
    // RecKbn 1 makes SavePlaceList also create the place's data areas.
    e->RecKbn = 1;
    e->Name = name;
    TrySavePlaceList();
    cxGridView1->setFocus(Qt::OtherFocusReason);
    UpdateDataPlaceKeys();
}

void TDataPlaceBox::F3Click()
{
    const int row = FocusedRow();
    if (row < 0 || !FunctionKeyActive(ButtonCaption(F3), Qt::Key_F3))
        return;
    TcxGridDataController* dc = cxGridView1->DataController();
    const int rec = dc->Value(row, dpcRec).toInt();
    QString name;
    if (!InputName(QStringLiteral(u"名称の変更"), QStringLiteral(u"データ管理フォルダの名称を入力して下さい。"),
                   dc->Value(row, dpcName).toString(), QStringLiteral(u"データ管理フォルダの管理名称を変更します。"),
                   name))
        return;
    if (name.isEmpty()) {
        ShowInformation({QStringLiteral(u"名称が入力されていません。")});
        cxGridView1->setFocus(Qt::OtherFocusReason);
        return;
    }
    TDataPlaceRec* e = EntryOfRec(rec);
    if (!e)
        return;
    dc->SetValue(row, dpcName, name);
    // RecKbn 2 stores only the name and the order.
    e->RecKbn = 2;
    e->Name = name;
    TrySavePlaceList();
    cxGridView1->setFocus(Qt::OtherFocusReason);
    UpdateDataPlaceKeys();
}

void TDataPlaceBox::F5Click()
{
    const int row = FocusedRow();
    if (row < 0 || !FunctionKeyActive(ButtonCaption(F5), Qt::Key_F5))
        return;
    TcxGridDataController* dc = cxGridView1->DataController();
    const int rec = dc->Value(row, dpcRec).toInt();
    // Place 0 is the system-database folder itself.
    if (rec == 0)
        return;
    // 1.-2.
    if (HasDataInPlace(rec)) {
        ShowInformation(
            {QStringLiteral(u"このフォルダ配下には会計データが存在しているため削除することが出来ません。"),
             QStringLiteral(u"どうしても削除を行いたい場合は、配下の会計データをすべて削除してから処理して下さい。")});
        return;
    }
    // 3.
    TMessage2InfoRec confirm;
    pcInitMessage2Info(3, confirm);
    confirm.DlgButtons = TMsgDlgButtons{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};
    confirm.Caption[0].Text =
        QStringLiteral(u"[") + dc->Value(row, dpcName).toString() + QStringLiteral(u"]を削除します。よろしいですか？");
    // Only OK, result 1, goes on.
    if (fnShowMessage2(confirm) != 1)
        return;
    TDataPlaceRec* e = EntryOfRec(rec);
    if (!e)
        return;
    // An empty name marks the place free again. RecKbn 9 also deletes its data-list rows.
    dc->SetValue(row, dpcName, QString());
    e->RecKbn = 9;
    e->Name.clear();
    TrySavePlaceList();
    cxGridView1->setFocus(Qt::OtherFocusReason);
    UpdateDataPlaceKeys();
}

void TDataPlaceBox::F6Click() { MovePlace(-1); }
void TDataPlaceBox::F7Click() { MovePlace(1); }

void TDataPlaceBox::MovePlace(int AStep)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    const int count = dc->RecordCount();
    const int i = FocusedRow();
    // AStep is -1 for up and 1 for down. The focused row moves to j.
    const int j = i + AStep;
    if (count <= 1 || i < 0 || j < 0 || j >= count)
        return;
    const int recI = dc->Value(i, dpcRec).toInt();
    const int recJ = dc->Value(j, dpcRec).toInt();
    const int orderI = dc->Value(i, dpcOrder).toInt() + AStep;
    const int orderJ = dc->Value(j, dpcOrder).toInt() - AStep;
    SwapPlaceRows(i, j);
    cxGridView1->BeginUpdate();
    // The grid's orders are renumbered 1 to count so that they match the display.
    for (int r = 0; r < count; ++r)
        dc->SetValue(r, dpcOrder, r + 1);
    dc->Post();
    cxGridView1->EndUpdate();
    FocusGridRecord(cxGridView1, j, dpcNo, -1);
    // Only the two swapped places are marked for saving.
    for (const auto& [rec, order] : {std::pair{recI, orderI}, std::pair{recJ, orderJ}})
        if (TDataPlaceRec* e = EntryOfRec(rec)) {
            e->RecKbn = 2;
            e->Order = order;
        }
    TrySavePlaceList();
    cxGridView1->setFocus(Qt::OtherFocusReason);
    UpdateDataPlaceKeys();
}

void TDataPlaceBox::SwapPlaceRows(int ARow1, int ARow2)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    auto handler = std::exchange(cxGridView1->OnFocusedRecordChanged, nullptr);
    cxGridView1->BeginUpdate();
    // A scratch row at the end holds row 1's values while the rows are swapped. It is deleted
    // afterwards.
    const int scratch = AppendGridRecord(cxGridView1, false);
    for (int c = 0; c < dpcColumnCount; ++c) {
        dc->SetValue(scratch, c, dc->Value(ARow1, c));
        dc->SetValue(ARow1, c, dc->Value(ARow2, c));
        dc->SetValue(ARow2, c, dc->Value(scratch, c));
    }
    dc->Post();
    dc->DeleteRecord(scratch);
    cxGridView1->EndUpdate();
    cxGridView1->OnFocusedRecordChanged = std::move(handler);
}

// --- Keys, showing, closing ---------------------------------------------------------------------

void TDataPlaceBox::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
    switch (AKey) {
    case Qt::Key_F2:
        // The key is cleared so the base form does not act on it. The button is clicked only when
        // it is visible and enabled.
        AKey = 0;
        if (F2->isVisible() && F2->isEnabled())
            F2->click();
        return;
    case Qt::Key_F3:
        AKey = 0;
        if (F3->isVisible() && F3->isEnabled())
            F3->click();
        return;
    case Qt::Key_F5:
        AKey = 0;
        if (F5->isVisible() && F5->isEnabled())
            F5->click();
        return;
    case Qt::Key_F1:
    case Qt::Key_F4:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    // These keys are swallowed. Moving a place up or down works only through the buttons.
    case Qt::Key_F12: AKey = 0; return;
    default: break;
    }
    TBSDI::FormKeyUp(Sender, AKey, Shift);
}

void TDataPlaceBox::FocusChanged(QWidget* AActiveControl)
{
    // The key captions are refreshed before the base form handles the focus change.
    UpdateDataPlaceKeys();
    TBSDI::FocusChanged(AActiveControl);
}

void TDataPlaceBox::ShowingChanged()
{
    if (ShowingReady()) {
        update();
        cxGridView1->setFocus(Qt::OtherFocusReason);
        SetHint(cxGridView1, HintArea);
    }
    SetScreenCursorDefault();
}

// --- Drawing ------------------------------------------------------------------------------------

void TDataPlaceBox::DrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)
{
    // Cells without a column or a record are left to the default drawing.
    if (!AViewInfo || !AViewInfo->Item || AViewInfo->RecordIndex < 0)
        return;
    TcxDrawCellInfo info;
    InitDrawCellInfo(this, info);
    info.IsRowSelect = true;
    // The whole row is drawn as selected, from "No" to the folder.
    info.ColIndexLeft[0] = dpcNo;
    info.ColIndexRight[0] = dpcPath;
    // Even and odd rows take the view's alternating content styles. White and black are used when
    // a style gives no colour.
    const bool even = AViewInfo->RecordIndex % 2 == 0;
    const TcxStyle* style = even ? cxGridView1->Styles.ContentEven : cxGridView1->Styles.ContentOdd;
    info.BackColor = style && style->backColor().isValid() ? style->backColor() : QColor(Qt::white);
    info.TextColor = style && style->textColor().isValid() ? style->textColor() : QColor(Qt::black);
    info.FrameColor = info.BackColor;
    // The focused row draws its frame and text in the selection colour.
    if (AViewInfo->RecordFocused) {
        const QColor sel = cxStyleRepoDef.cxStyleSelect.backColor();
        info.FrameColor = sel;
        info.TextColor = sel;
    }
    CustomDrawGridCell(cxGridView1, ACanvas, AViewInfo, info, ADone);
}

void TDataPlaceBox::DrawHeader(QPainter* ACanvas, TcxGridColumnHeaderViewInfo* AViewInfo, bool& ADone)
{
    TcxDrawCellInfo info;
    InitDrawCellInfo(this, info);
    const TcxStyle& title = cxStyleRepoDef.cxStyleTitle;
    // The title style is used, falling back to light grey and black.
    info.BackColor = title.backColor().isValid() ? title.backColor() : QColor(Qt::lightGray);
    info.TextColor = title.textColor().isValid() ? title.textColor() : QColor(Qt::black);
    CustomDrawGridHeader(cxGridView1, ACanvas, AViewInfo, info, ADone);
}

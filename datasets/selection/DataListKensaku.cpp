// The search-conditions dialog of the data list.
#include "datasets/selection/DataListKensaku.h"

#include "common/FbErrorReport.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/ProductVersions.h"
#include "data/UserList.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "ui/FormModalResult.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>
#include <array>

namespace {

// Stored code -> grid column.
constexpr std::array<int, 7> kSortColumns{11, 14, 15, 16, 17, 18, 12};

// Binds the row's key: the operator code and the list type. Every statement here finds its row by
// these two columns, so each operator has one row per list.
void bindKey(fb::Sql& ASql, const TDataKensakuRec& ARec)
{
    ASql.paramByName(QStringLiteral("OPCODE")).setInteger(ARec.OPCODE);
    ASql.paramByName(QStringLiteral("LISTTYPE")).setInteger(ARec.ListType);
}

// Binds the condition columns. DataVer2 and DataVerKbn have no column, so they are never stored or
// read back.
void bindValues(fb::Sql& ASql, const TDataKensakuRec& ARec)
{
    ASql.paramByName(QStringLiteral("JYOKENUSE")).setInteger(ARec.JyokenUse);
    ASql.paramByName(QStringLiteral("DATATYPE")).setInteger(ARec.DataType);
    ASql.paramByName(QStringLiteral("CODETYPE")).setInteger(ARec.CodeType);
    ASql.paramByName(QStringLiteral("DATACODE")).setString(ARec.DataCode);
    ASql.paramByName(QStringLiteral("DATANAME")).setString(ARec.DataName);
    ASql.paramByName(QStringLiteral("TANTO")).setInteger(ARec.Tanto);
    ASql.paramByName(QStringLiteral("DATAVER")).setString(ARec.DataVer);
    ASql.paramByName(QStringLiteral("SEIHINNAME")).setString(ARec.Seihin);
}

// The record holds a grid column, but the table holds the stored code, so the column is converted
// back on the way in. For example column 16 is stored as 3, and a column missing from kSortColumns
// is stored as 0.
void bindSort(fb::Sql& ASql, const TDataKensakuRec& ARec)
{
    ASql.paramByName(QStringLiteral("SORTCOL")).setInteger(TDataListKensakuBox::ConvWriteSortCol(ARec.SortCol));
    ASql.paramByName(QStringLiteral("SORTTYPE")).setInteger(ARec.SortType);
}

} // namespace

// btnOKClick takes DataType and CodeType from this table by combo index, and fnDataKbnIndex maps
// them back. The order of the entries must therefore stay in step with both of them.
const TDataKbnChoice kDataKbnChoices[7] = {
    {u"選択なし", 0, 0},     {u"法人", 1, 1},     {u"個人(一般)", 2, 1},
    {u"個人(不動産)", 2, 2}, {u"医療法人", 3, 1}, {u"個人(クリニック)", 2, 3},
    {u"個人(農業)", 2, 4},
};

// Inverts kDataKbnChoices for the combo. For example DataType 2 with CodeType 3 gives index 5,
// "個人(クリニック)". A DataType of 1 or 3 ignores the code kind. Any pair the table does not have shows
// "選択なし" at index 0.
int fnDataKbnIndex(std::int32_t ADataType, std::int32_t ACodeType)
{
    switch (ADataType) {
    case 1: return 1;
    case 3: return 4;
    case 2:
        switch (ACodeType) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 5;
        case 4: return 6;
        default: return 0;
        }
    default: return 0;
    }
}

namespace {

// The first entry of both the operator combo and the version combo.
const QString kNoChoice = QStringLiteral(u"選択なし");

// The label sits 3 pixels below ATop so that its 18-pixel text lines up with the 24-pixel control
// beside it.
QLabel* caption(const QString& AText, QWidget* AParent, int ATop)
{
    auto* label = new QLabel(AText, AParent);
    label->setGeometry(16, ATop + 3, 112, 18);
    return label;
}

// The combo is owner-drawn with fixed-height rows, shows at most 10 items, and takes no IME input.
TxComboBox* combo(QWidget* AParent, const char* AName, int ATop, int AWidth)
{
    auto* box = new TxComboBox(AParent);
    box->setObjectName(QLatin1String(AName));
    box->setGeometry(132, ATop, AWidth, 24);
    box->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    box->setMaxVisibleItems(10);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

} // namespace

// The record operations and the operator list share FTransaction. The parameters ask Firebird for
// read-committed reads of the latest committed version, and for immediate failure on a lock
// conflict instead of waiting.
TDataListKensakuBox::TDataListKensakuBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    // The caller reads the results after the dialog closed.
    HideOnClose = true;
    FTransaction.params() =
        QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    // Without DM the transaction has no database yet. run binds it later, once DM is there.
    if (DM)
        FTransaction.setDefaultDatabase(&DM->IBDatabaseDEF);
    // The controls and both lists are built inside RunFormCreate. InitFlg is set only at its end,
    // so SetPrepar does nothing until every control and list exists.
    RunFormCreate([this] {
        setObjectName(QStringLiteral("DataListKensakuBox"));
        setWindowTitle(QStringLiteral(u"検索条件の設定"));
        resize(400, 318);
        Position = poOwnerFormCenter;

        caption(QStringLiteral(u"コード:"), this, 14);
        txtCode = new TxEdit(this);
        txtCode->setObjectName(QStringLiteral("txtCode"));
        txtCode->setGeometry(132, 14, 100, 24);
        // The code field takes at most 8 characters with the IME off. The list-name field takes 40
        // characters in hiragana mode.
        txtCode->SetMaxLength(8);
        txtCode->SetImeMode(TImeMode::imDisable);
        caption(QStringLiteral(u"データ区分:"), this, 46);
        cmbDataKbn = combo(this, "cmbDataKbn", 46, 160);
        caption(QStringLiteral(u"データリスト名:"), this, 78);
        txtListName = new TxEdit(this);
        txtListName->setObjectName(QStringLiteral("txtListName"));
        txtListName->setGeometry(132, 78, 252, 24);
        txtListName->SetMaxLength(40);
        txtListName->SetImeMode(TImeMode::imHira);
        caption(QStringLiteral(u"担当者:"), this, 110);
        cmbTanto = combo(this, "cmbTanto", 110, 200);
        caption(QStringLiteral(u"データバージョン:"), this, 142);
        cmbDataVer = combo(this, "cmbDataVer", 142, 200);
        cboxYukou = new TxCheckBox(QStringLiteral(u"この検索条件を毎回有効にする"), this);
        cboxYukou->setObjectName(QStringLiteral("cboxYukou"));
        cboxYukou->setGeometry(132, 174, 252, 20);

        HintArea = new QPlainTextEdit(this);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(8, 206, 384, 58);
        HintArea->setReadOnly(true);
        HintArea->setFocusPolicy(Qt::NoFocus);
        HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        btnOK = new TxPlButton(this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnOK->setGeometry(206, 276, 90, 28);
        btnOK->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnOK, QStringLiteral("OK"));
        btnCancel = new TxPlButton(this);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setGeometry(302, 276, 90, 28);
        btnCancel->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnCancel, QStringLiteral(u"キャンセル"));
        // Cancel closes with modal result 2 directly. OK sets result 1 only in btnOKClick, after
        // the record has been filled from the controls.
        btnCancel->SetModalResult(2);
        connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(); });

        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        Child_OKButton = btnOK;

        for (const TDataKbnChoice& choice : kDataKbnChoices)
            cmbDataKbn->addItem(QString::fromUtf16(choice.Caption));
        // The operator list is read through the dialog's own transaction, for the group
        // SystemDef.GROUPID, with kNoChoice as its top item. The combo is then filled item by item
        // in the list's order.
        FUserList = std::make_unique<TUserList>();
        FUserList->setGroupID(SystemDef.GROUPID);
        FUserList->setTopItem(kNoChoice);
        FUserList->SetTransaction(&FTransaction, 0);
        FUserList->Execute();
        for (int i = 0; i < FUserList->ItemCount(); ++i)
            cmbTanto->addItem(FUserList->Item(i));
        FSeihinVersionList = std::make_unique<TSeihinVersionList>();
        FSeihinVersionList->setTopItem(kNoChoice);
        // The versions are listed in descending order, under the same kNoChoice top item.
        FSeihinVersionList->Execute(brstDesc);
        for (int i = 0; i < FSeihinVersionList->ItemCount(); ++i)
            cmbDataVer->addItem(FSeihinVersionList->ItemGetter(i));
        InitFlg = true;
    });
}

// What a look-up left open on the box's own transaction is rolled back as the transaction
// goes (after the lists that read through it).
TDataListKensakuBox::~TDataListKensakuBox() = default;

void TDataListKensakuBox::SetPrepar(bool AValue)
{
    // Nothing happens for false or before creation has finished. The hints and the record's values
    // are put into the controls only for true.
    if (!AValue || !InitFlg)
        return;
    // Each hint is two texts joined by '|'.
    cmbDataKbn->setToolTip(QStringLiteral(u"選択した区分に該当するデータを抽出して表示します。|"
                                          u"選択した区分に該当するデータを抽出して表示します。"));
    txtCode->setToolTip(QStringLiteral(u"入力したコードを前方一致（先頭一致）で抽出して表示します。|"
                                       u"入力したコード前方一致（先頭一致）で抽出して表示します。"));
    txtListName->setToolTip(QStringLiteral(u"入力した文字を含むデータを抽出して表示します。|"
                                           u"入力した文字を含むデータを抽出して表示します。"));
    cmbTanto->setToolTip(QStringLiteral(u"選択したｵﾍﾟﾚｰﾀが担当するデータを抽出して表示します。|"
                                        u"選択したｵﾍﾟﾚｰﾀが担当するデータを抽出して表示します。"));
    cmbDataVer->setToolTip(QStringLiteral(u"選択したﾊﾞｰｼﾞｮﾝのデータを抽出して表示します。|"
                                          u" 選択したﾊﾞｰｼﾞｮﾝのデータを抽出して表示します。"));
    cboxYukou->setToolTip(QStringLiteral(u"ここで設定した条件に該当するデータだけを常時表示させる場合にﾁｪｯｸします。|"
                                         u" ここで設定した条件に該当するデータだけを常時表示させる場合にﾁｪｯｸします。"));
    btnOK->setToolTip(QStringLiteral(u"設定した条件に該当するデータを表示します。|"
                                     u" 設定した条件に該当するデータを表示します。"));
    btnCancel->setToolTip(QStringLiteral(u"データの検索を中止します。| データの検索を中止します。"));

    const TDataKensakuRec& rec = DataKensakuRec;
    // The combo index is derived from the stored kind pair, not stored itself. See fnDataKbnIndex.
    cmbDataKbn->SetItemIndex(fnDataKbnIndex(rec.DataType, rec.CodeType));
    txtCode->setText(rec.DataCode);
    txtListName->setText(rec.DataName);
    // GetListIndex answers a negative index for an operator or version missing from the list. The
    // max turns that into 0, the kNoChoice entry. For example a Tanto missing from the list gives
    // -1, which becomes 0.
    cmbTanto->SetItemIndex(std::max(0, FUserList->GetListIndex(rec.Tanto)));
    cmbDataVer->SetItemIndex(std::max(0, FSeihinVersionList->GetListIndex(rec.Seihin)));
    cboxYukou->setChecked(rec.JyokenUse != 0);
    FirstTimeFlg = false;
}

void TDataListKensakuBox::btnOKClick()
{
    TDataKensakuRec& rec = DataKensakuRec;
    // The clamp keeps the table index in range. An ItemIndex of -1 (nothing selected) becomes 0,
    // "選択なし".
    const TDataKbnChoice& kind = kDataKbnChoices[std::clamp(cmbDataKbn->ItemIndex(), 0, 6)];
    rec.DataType = kind.DataType;
    rec.CodeType = kind.CodeType;
    rec.DataCode = txtCode->text();
    rec.DataName = txtListName->text();
    // The operator and version are looked up from the lists by the combo indexes. Index 0 is the
    // kNoChoice top item of each list.
    rec.Tanto = FUserList->ItemCode(cmbTanto->ItemIndex());
    rec.DataVer = FSeihinVersionList->ItemGetterVersion(cmbDataVer->ItemIndex());
    // The dialog offers a single version only, so the second version and its kind are reset.
    rec.DataVer2.clear();
    rec.DataVerKbn = 0;
    rec.Seihin = FSeihinVersionList->ItemGetterSeihin(cmbDataVer->ItemIndex());
    rec.JyokenUse = cboxYukou->isChecked() ? 1 : 0;
    // Result 1 tells the owner the record is ready to copy back and store with UpdateRecord.
    SetFormModalResult(this, 1);
}

void TDataListKensakuBox::ShowingChanged()
{
    if (!ShowingReady())
        return;
    // Runs only once the form is ready to show. Focus starts on the code field.
    txtCode->setFocus(Qt::OtherFocusReason);
}

int TDataListKensakuBox::ConvReadSortCol(int ASortCol)
{
    // Stored code to grid column. For example code 6 gives column 12. A code outside 0 to 6 gives
    // 0.
    return ASortCol >= 0 && ASortCol < static_cast<int>(kSortColumns.size()) ? kSortColumns[ASortCol] : 0;
}

int TDataListKensakuBox::ConvWriteSortCol(int ASortCol)
{
    // Linear search of the seven columns. For example column 12 gives code 6, and column 11 gives
    // 0.
    for (std::size_t i = 0; i < kSortColumns.size(); ++i)
        if (kSortColumns[i] == ASortCol)
            return static_cast<int>(i);
    return 0;
}

void TDataListKensakuBox::InitRecord(TDataKensakuRec& ARec) const
{
    // The whole record is reset before the key is set, so no condition of an earlier operator or
    // list carries over.
    ARec = TDataKensakuRec();
    ARec.OPCODE = SystemDef.OPCODE;
    ARec.ListType = ProcType;
}

bool TDataListKensakuBox::run(const QString& ATag, const QString& AFailure, const std::function<void()>& ABody)
{
    // Without DM the operation fails at once with no message.
    if (!DM)
        return false;
    // The database is switched only between transactions. Changing it while the transaction is
    // active would move a running transaction to another database.
    if (FTransaction.defaultDatabase() != &DM->IBDatabaseDEF && !FTransaction.inTransaction())
        FTransaction.setDefaultDatabase(&DM->IBDatabaseDEF);
    // Only a failure of a transaction started here is reported (and rolled back).
    bool ownFailure = false;
    try {
        // The guard starts the transaction only when it is not already active. startedHere tells
        // whether this call owns it, and only then does commit end it.
        fb::TransactionGuard guard(FTransaction);
        ownFailure = guard.startedHere();
        ABody();
        guard.commit();
        return true;
    } catch (const fb::Error& e) {
        if (ownFailure)
            pcFbErrorReport(e, ATag, AFailure, true);
    } catch (const std::exception& e) {
        if (ownFailure)
            pcShowErrorDetail(AFailure, platform::detailText(e));
    }
    // Every failure answers false. Inside a caller's transaction there is also no message, and the
    // caller decides what to do.
    return false;
}

bool TDataListKensakuBox::SelectRecord(TDataKensakuRec& ARec)
{
    // The record starts from InitRecord's values. If the read fails partway, it keeps whatever
    // fields were read before the error.
    InitRecord(ARec);
    return run(QStringLiteral("TDataListKensakuBox.SelectRecord"),
               QStringLiteral(u"検索条件レコードの参照に失敗しました。"), [&] {
                   fb::Sql sql(&DM->IBDatabaseDEF, &FTransaction);
                   sql.setSql(QStringLiteral("SELECT JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,"
                                             "SEIHINNAME,SORTCOL,SORTTYPE FROM KENSAKUJYOKEN\n"
                                             "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)"));
                   bindKey(sql, ARec);
                   sql.execQuery();
                   bool found = false;
                   // The key should match at most one row. If more match, the last row read wins.
                   while (!sql.eof()) {
                       found = true;
                       auto f = [&](const char* name) -> fb::Field& { return sql.fieldByName(QLatin1String(name)); };
                       ARec.JyokenUse = f("JYOKENUSE").asInteger();
                       ARec.DataType = f("DATATYPE").asInteger();
                       ARec.CodeType = f("CODETYPE").asInteger();
                       ARec.DataCode = f("DATACODE").asString();
                       ARec.DataName = f("DATANAME").asString();
                       ARec.Tanto = f("TANTO").asInteger();
                       ARec.DataVer = f("DATAVER").asString();
                       ARec.Seihin = f("SEIHINNAME").asString();
                       ARec.SortCol = ConvReadSortCol(f("SORTCOL").asInteger());
                       ARec.SortType = f("SORTTYPE").asInteger();
                       sql.next();
                   }
                   sql.close();
                   // A row was found, so nothing is inserted.
                   if (found)
                       return;
                   // There is no row for this operator and list, so one is inserted holding
                   // InitRecord's values. Later calls then find it, and UpdateRecord has a row to
                   // change.
                   sql.setSql(QStringLiteral(
                       "INSERT INTO KENSAKUJYOKEN(OPCODE,LISTTYPE,JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,"
                       "DATAVER,SEIHINNAME,SORTCOL,SORTTYPE)\n"
                       "VALUES(:OPCODE,:LISTTYPE,:JYOKENUSE,:DATATYPE,:CODETYPE,:DATACODE,:DATANAME,:TANTO,:DATAVER,"
                       ":SEIHINNAME,:SORTCOL,:SORTTYPE)"));
                   bindKey(sql, ARec);
                   bindValues(sql, ARec);
                   bindSort(sql, ARec);
                   sql.execute();
                   sql.close();
                   // The record says what is stored now: the default order, column "No".
                   ARec.SortCol = ConvReadSortCol(ConvWriteSortCol(ARec.SortCol));
               });
}

bool TDataListKensakuBox::UpdateRecord(const TDataKensakuRec& ARec)
{
    // Rewrites every condition and the sort of the keyed row. SelectRecord is what creates that
    // row, so calling this first changes nothing.
    return run(QStringLiteral("TDataListKensakuBox.UpdateRecord"),
               QStringLiteral(u"検索条件レコードの更新に失敗しました。"), [&] {
                   fb::Sql sql(&DM->IBDatabaseDEF, &FTransaction);
                   sql.setSql(QStringLiteral(
                       "UPDATE KENSAKUJYOKEN\n"
                       "SET JYOKENUSE=:JYOKENUSE,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,DATACODE=:DATACODE,"
                       "DATANAME=:DATANAME,TANTO=:TANTO,\n"
                       "DATAVER=:DATAVER,SEIHINNAME=:SEIHINNAME,SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE\n"
                       "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)"));
                   bindKey(sql, ARec);
                   bindValues(sql, ARec);
                   bindSort(sql, ARec);
                   sql.execute();
                   sql.close();
               });
}

bool TDataListKensakuBox::UpdateRecordSortField(const TDataKensakuRec& ARec)
{
    // Rewrites only the sort column and sort direction. The conditions stored in the row stay as
    // they are.
    return run(QStringLiteral("TDataListKensakuBox.UpdateRecordSortField"),
               QStringLiteral(u"検索条件レコードの更新に失敗しました。"), [&] {
                   fb::Sql sql(&DM->IBDatabaseDEF, &FTransaction);
                   sql.setSql(QStringLiteral("UPDATE KENSAKUJYOKEN\nSET SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE\n"
                                             "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)"));
                   bindKey(sql, ARec);
                   bindSort(sql, ARec);
                   sql.execute();
                   sql.close();
               });
}

// The data-details dialog "データの詳細情報".
#include "datasets/selection/DataSyosaiInfoBox.h"

#include "common/AppInfo.h"
#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/Versions.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/selection/RoundRectButton.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/FormModalResult.h"
#include "ui/ImeStartEnd.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/VostelEdit.h"

#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>

namespace {

// Shown in every basic-information label whose value is empty, zero or of an unknown kind, and
// used as the initial text of those labels before GamenSettei fills them.
const QString kNotSet = QStringLiteral(u"設定なし");
// The rebuild's copy of the data file. The restore writes its own work file under the
// extension ".fd_" beside the data file, so the copy that must survive a failed restore
// takes a name of its own.
const QString kSafetyExt = QStringLiteral(".fds");

// Replaces the extension after the last separator of either kind, or appends AExt when the file
// part has none. For example, "C:/d/a.fdb" with ".fds" gives "C:/d/a.fds". For "C:/d.x/data", the
// dot (4) lies before the slash (6), so the result is "C:/d.x/data.fds".
QString withExtension(const QString& APath, const QString& AExt)
{
    const qsizetype slash = std::max(APath.lastIndexOf(QLatin1Char('/')), APath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = APath.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? APath.left(dot) : APath) + AExt;
}

// fnIncludeDelimiter makes sure the folder ends in a delimiter before the file name is added.
QString joinPath(const QString& AFolder, const QString& AFile) { return fnIncludeDelimiter(AFolder) + AFile; }

// Uses the local form of the path when the platform maps it and the path as given otherwise. The
// result of QFile::remove is not checked, so a file that cannot be removed is passed over
// silently.
void removeLocal(const QString& APath)
{
    const QString local = platform::toLocalPath(APath).value_or(APath);
    if (QFile::exists(local))
        QFile::remove(local);
}

// Maps the pair (data kind, code kind) to its display name. Any pair not in the table gives an
// empty string, which GamenSettei shows as kNotSet and which also disables the list-name edit.
QString kindName(int ADataKbn, int ACodeKbn)
{
    struct Kind {
        int data, code;
        const char16_t* name;
    };
    static const Kind kinds[] = {{1, 1, u"法人"},     {2, 1, u"個人(一般)"},       {2, 2, u"個人(不動産)"},
                                 {3, 1, u"医療法人"}, {2, 3, u"個人(クリニック)"}, {2, 4, u"個人(農業)"}};
    for (const Kind& k : kinds)
        if (k.data == ADataKbn && k.code == ACodeKbn)
            return QString::fromUtf16(k.name);
    return {};
}

// An unparsable text gives an invalid QDate, so the period label falls back to kNotSet unless both
// ends parse.
QDate iniDate(const QString& AText)
{
    QDate d;
    return rtl::tryStrToDate(AText, d) ? d : QDate();
}

// The label is created with AParent as its Qt parent, so the group box owns and deletes it. AName
// may be null for caption labels that are never referred to again.
QLabel* label(QWidget* AParent, const char* AName, const QString& AText, const QRect& AGeometry)
{
    auto* l = new QLabel(AText, AParent);
    if (AName)
        l->setObjectName(QLatin1String(AName));
    l->setGeometry(AGeometry);
    return l;
}

} // namespace

TDataSyosaiInfoBox::TDataSyosaiInfoBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    // The caller reads the results after the dialog closed.
    HideOnClose = true;
    // Controls are built inside RunFormCreate. The form's state is set at the end of it, and
    // InitFlg is set last, so SetPrepar does nothing before construction has finished.
    RunFormCreate([this] {
        setObjectName(QStringLiteral("DataSyosaiInfoBox"));
        setWindowTitle(QStringLiteral(u"データの詳細情報"));
        resize(560, 560);
        Position = poOwnerFormCenter;

        // Management information.
        grpKanri = new QGroupBox(QStringLiteral(u"管理情報"), this);
        grpKanri->setObjectName(QStringLiteral("grpKanri"));
        grpKanri->setGeometry(8, 6, 544, 196);
        label(grpKanri, nullptr, QStringLiteral(u"データの状態:"), QRect(12, 24, 110, 18));
        lblStatus = label(grpKanri, "lblStatus", QString(), QRect(126, 24, 200, 18));
        cboxStatusClear = new TxCheckBox(QStringLiteral(u"データの状態を回復する"), grpKanri);
        cboxStatusClear->setObjectName(QStringLiteral("cboxStatusClear"));
        cboxStatusClear->setGeometry(330, 22, 200, 22);
        QPalette red = cboxStatusClear->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        red.setColor(QPalette::ButtonText, Qt::red);
        cboxStatusClear->setPalette(red);
        label(grpKanri, nullptr, QStringLiteral(u"データフォルダ:"), QRect(12, 50, 110, 18));
        txtDataPath = new QPlainTextEdit(grpKanri);
        txtDataPath->setObjectName(QStringLiteral("txtDataPath"));
        txtDataPath->setGeometry(126, 48, 406, 44);
        txtDataPath->setReadOnly(true);
        Image1 = new QLabel(grpKanri);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setGeometry(12, 100, 18, 18);
        Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
        lblDataSeigenMessage =
            label(grpKanri, "lblDataSeigenMessage",
                  QStringLiteral(u"現在、オペレータ毎のデータ選択は制限されていません。"), QRect(34, 100, 498, 18));
        QPalette blue = lblDataSeigenMessage->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        lblDataSeigenMessage->setPalette(blue);
        QFont bold = lblDataSeigenMessage->font();
        bold.setBold(true);
        lblDataSeigenMessage->setFont(bold);
        Label14 = label(grpKanri, "Label14", QStringLiteral(u"データの更新:"), QRect(12, 130, 110, 18));
        cboxDataUpdateLock = new TxCheckBox(QStringLiteral(u"禁止する"), grpKanri);
        cboxDataUpdateLock->setObjectName(QStringLiteral("cboxDataUpdateLock"));
        cboxDataUpdateLock->setGeometry(126, 128, 200, 22);
        Label15 = label(grpKanri, "Label15", QStringLiteral(u"仕訳の入力:"), QRect(12, 160, 110, 18));
        cboxDataReadOnly = new TxCheckBox(QStringLiteral(u"禁止する"), grpKanri);
        cboxDataReadOnly->setObjectName(QStringLiteral("cboxDataReadOnly"));
        cboxDataReadOnly->setGeometry(126, 158, 200, 22);

        // Basic information.
        grpKihon = new QGroupBox(QStringLiteral(u"基本情報"), this);
        grpKihon->setObjectName(QStringLiteral("grpKihon"));
        grpKihon->setGeometry(8, 208, 544, 228);
        const char16_t* captions[] = {u"コード:",         u"データ区分:", u"会社名:",   u"フリガナ:",
                                      u"データリスト名:", u"会計年度:",   u"会計期間:", u"担当者コード:",
                                      u"部門管理:",       u"本支店管理:", u"仕訳件数:"};
        // Captions sit 18 pixels apart. Rows after the fifth (the list-name row, index 4) move
        // down 8 more pixels to make room for the taller edit. For example, row 4 is at y 96 and
        // row 5 is at 24+90+8 = 122.
        for (int i = 0; i < 11; ++i)
            label(grpKihon, nullptr, QString::fromUtf16(captions[i]),
                  QRect(12, 24 + i * 18 + (i > 4 ? 8 : 0), 110, 18));
        const QRect value(126, 0, 406, 18);
        // Gives each value label the same y as its caption on the same row.
        auto at = [&](int i) { return value.translated(0, 24 + i * 18 + (i > 4 ? 8 : 0)); };
        lblCode = label(grpKihon, "lblCode", kNotSet, at(0));
        lblDataKbn = label(grpKihon, "lblDataKbn", kNotSet, at(1));
        lblName = label(grpKihon, "lblName", kNotSet, at(2));
        lblKana = label(grpKihon, "lblKana", kNotSet, at(3));
        txtListName = new TVostelEdit(grpKihon);
        txtListName->setObjectName(QStringLiteral("txtListName"));
        // The edit starts 2 pixels above row 4 (y 94) and is 24 tall. It ends at 118, inside the
        // 8-pixel gap before row 5 at 122.
        txtListName->setGeometry(126, 24 + 4 * 18 - 2, 406, 24);
        txtListName->SetMaxLength(40);
        txtListName->SetImeMode(TImeMode::imHira);
        lblNendo = label(grpKihon, "lblNendo", kNotSet, at(5));
        lblKikan = label(grpKihon, "lblKikan", kNotSet, at(6));
        lblTanto = label(grpKihon, "lblTanto", kNotSet, at(7));
        lblBumonKanri = label(grpKihon, "lblBumonKanri", kNotSet, at(8));
        lblSitenKanri = label(grpKihon, "lblSitenKanri", kNotSet, at(9));
        lblSiwakeKensu = label(grpKihon, "lblSiwakeKensu", kNotSet, at(10));

        HintArea = new QPlainTextEdit(this);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(8, 442, 544, 54);
        HintArea->setReadOnly(true);
        HintArea->setFocusPolicy(Qt::NoFocus);
        HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Pointers to the member pointers let the loop assign F1 to F7, laid out at 78-pixel
        // steps.
        TxPlButton** keys[] = {&F1, &F2, &F3, &F4, &F5, &F6, &F7};
        for (int i = 0; i < 7; ++i) {
            const QString name = QStringLiteral("F%1").arg(i + 1);
            *keys[i] = NewRoundRectButton(this, name.toLatin1().constData(), name + QLatin1Char(':'),
                                          QRect(8 + i * 78, 504, 74, 22));
            (*keys[i])->setFocusPolicy(Qt::NoFocus);
        }
        btnOK = NewRoundRectButton(this, "btnOK", QStringLiteral("OK"), QRect(366, 530, 90, 26));
        btnCancel = NewRoundRectButton(this, "btnCancel", QStringLiteral(u"キャンセル"), QRect(462, 530, 90, 26));
        // OK has modal result 0, so a click does not close the dialog by itself; btnOKClick sets 1
        // only after its checks. Cancel closes with 2.
        btnOK->SetModalResult(0);
        btnCancel->SetModalResult(2);
        connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(); });
        // Only F7 has an action (the rebuild); the handlers for F1 to F6 are empty.
        for (int i = 0; i < 7; ++i)
            SetFunctionKeyButton(Qt::Key_F1 + i, *keys[i],
                                 i == 6 ? std::function<void()>([this] { Saikotiku(); })
                                        : std::function<void()>([] {}));
        xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
        // Tracks when IME composition in the list-name edit starts and ends, so that F7 loses its
        // caption and its action during composition. The matching removal is in the destructor.
        AddIMEListener(TIMEStartEndNotifyEvent::of(this, &TDataSyosaiInfoBox::txtListNameImeStartEnd));

        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        Child_OKButton = btnOK;
        ProcType = 0;
        FormEnabled = true;
        FDataInfomation = std::make_unique<TDataInfomation>();
        FDataInfomation->AppType = AppConType;
        InitFlg = true;
    });
}

TDataSyosaiInfoBox::~TDataSyosaiInfoBox()
{
    RemoveIMEListener(TIMEStartEndNotifyEvent::of(this, &TDataSyosaiInfoBox::txtListNameImeStartEnd));
}

// Any connection kind other than bratSA, including bratCS and bratSBC, gets the two-status set.
std::set<TBrDataStatus> TDataSyosaiInfoBox::OkDataStatuses(TBrAppType AAppType)
{
    return AAppType == bratSA ? std::set<TBrDataStatus>{brdsNone} : std::set<TBrDataStatus>{brdsNone, brdsExec};
}

// Decides where the row lock, the connection check and the location of the rebuild's backup file
// apply.
bool TDataSyosaiInfoBox::ServerKind() const { return AppConType == bratCS || AppConType == bratSBC; }

// Acts only for true and only after construction. It resets both outputs and remembers the
// caller's FormEnabled before GamenSettei overwrites FormEnabled.
void TDataSyosaiInfoBox::SetPrepar(bool AValue)
{
    if (!AValue || !InitFlg)
        return;
    StatusClear = false;
    SaikotikuZumi = false;
    // GamenSettei writes FormEnabled. Without this copy, the refill after a rebuild would start
    // from the already reduced value.
    FFormEnabledIn = FormEnabled;
    GamenSettei();
    FirstTimeFlg = false;
}

void TDataSyosaiInfoBox::GamenSettei()
{
    // When there is no row, the empty static record has an empty Shougou. That leaves hasName
    // false, which disables editing and the rebuild.
    static TDataListRec noRow;
    const TDataListRec& row = DataListRec ? *DataListRec : noRow;
    TDataInfomationRec& info = FDataInfomationRec;
    // Filled again after a rebuild, the form starts from what the caller allowed, not
    // from what the status before the rebuild allowed.
    bool enabled = FFormEnabledIn;

    // 1.-3. The information, what may be changed, whether a rebuild is offered.
    FDataInfomation->AppType = AppConType;
    // Resetting the record before reading means fields missing from the file keep their initial
    // values rather than those of a data set shown earlier.
    TDataInfomation::InitRecord(info);
    FDataInfomation->ReadIniFile(DataPath, info);
    const bool hasName = !row.Shougou.isEmpty();
    if (info.Status == brdsError || info.Status == brdsLock || !hasName)
        enabled = false;
    // A rebuild is offered only for a named row, and only in one of three cases: ProcType 0 with
    // NetDrive and KyoyuLock both 0, ProcType 0 with both 1, or ProcType 1 with no shared status.
    // For example, ProcType 0 with NetDrive 1 and KyoyuLock 0 offers none.
    FSaikotikuFlg = hasName && ((ProcType == 0 && row.NetDrive == 0 && row.KyoyuLock == 0) ||
                                (ProcType == 0 && row.NetDrive == 1 && row.KyoyuLock == 1) ||
                                (ProcType == 1 && info.KyoyuStatus == brksNone));

    // 4. Status and folder.
    QString statusName;
    GetDataStatusName(info.Status, statusName);
    lblStatus->setText(statusName);
    const QString title = QStringLiteral(u"[%1のデータ]").arg(AppInfo.AppTitle);
    QString shown = DataPath;
    // Only the displayed path hides the APPDATA root behind the title, matched case-insensitively.
    // The tooltip further down still shows the full DataPath.
    if (!SystemDef.APPDATA.isEmpty())
        shown.replace(fnExcludeDelimiter(SystemDef.APPDATA), title, Qt::CaseInsensitive);
    txtDataPath->setPlainText(shown);

    // 5. Status clearing.
    FOK_DataStatuses = OkDataStatuses(AppConType);
    // For example, brdsExec stand-alone is not in {brdsNone}, so clearing is offered. On a server
    // brdsExec is in the set, so it is not offered.
    FStatusClearShow = !FOK_DataStatuses.contains(info.Status);
    // When data access is restricted per operator, clearing is offered only to the operator
    // recorded in the data set's information.
    if (FStatusClearShow && DM && !DM->IsDataAccessSeigenNasi())
        FStatusClearShow = info.OpCode == SystemDef.OPCODE;
    // While clearing is offered, nothing else may be edited; OK can still be shown for the
    // clearing alone.
    if (FStatusClearShow)
        enabled = false;
    cboxStatusClear->setVisible(FStatusClearShow);
    cboxStatusClear->setChecked(false);

    // 6. The locks and the restriction message.
    cboxDataUpdateLock->setChecked(Data_UpdateLock == 1);
    cboxDataReadOnly->setChecked(Data_ReadOnly == 1);
    // The message and its icon appear only when DataSeigenNasi is 1, matching the text that says
    // selection is not restricted.
    lblDataSeigenMessage->setVisible(SystemDef.DataSeigenNasi == 1);
    Image1->setVisible(SystemDef.DataSeigenNasi == 1);

    // 7. Basic information.
    const bool locked = info.Status == brdsLock;
    lblCode->setText(info.Code.isEmpty() ? kNotSet : info.Code);
    const QString kind = kindName(info.DataKbn, info.CodeKbn);
    lblDataKbn->setText(kind.isEmpty() ? kNotSet : kind);
    txtListName->setEnabled(!kind.isEmpty());
    lblName->setToolTip(info.Shougou);
    // The company name is cut to the width of the list-name edit, while the tooltip keeps the full
    // name.
    lblName->setText(info.Shougou.isEmpty()
                         ? kNotSet
                         : lblName->fontMetrics().elidedText(info.Shougou, Qt::ElideRight, txtListName->width()));
    lblKana->setText(locked ? QStringLiteral("-") : info.Kana.isEmpty() ? kNotSet : info.Kana);
    // An empty ListName from the caller falls back to the company name.
    txtListName->setText(ListName.isEmpty() ? info.Shougou : ListName);
    lblNendo->setText(info.Nendo > 0 ? QStringLiteral(u"%1期").arg(info.Nendo) : kNotSet);
    const QDate from = iniDate(info.Kishu), to = iniDate(info.Kimatu);
    lblKikan->setText(from.isValid() && to.isValid() ? fnDateRangeText(from, to) : kNotSet);
    lblTanto->setText(info.Tanto != 0 ? QString::number(info.Tanto) : kNotSet);
    if (locked)
        lblBumonKanri->setText(QStringLiteral("-"));
    else if (info.BumonKanri == 1)
        lblBumonKanri->setText(QStringLiteral(u"損益のみに%1部門設定").arg(info.BumonCnt));
    else if (info.BumonKanri == 2)
        lblBumonKanri->setText(QStringLiteral(u"全科目に%1部門設定").arg(info.BumonCnt));
    else
        lblBumonKanri->setText(kNotSet);
    if (locked)
        lblSitenKanri->setText(QStringLiteral("-"));
    else
        lblSitenKanri->setText(info.SitenKanri == 1 ? QStringLiteral(u"%1支店設定").arg(info.SitenCnt) : kNotSet);
    lblSiwakeKensu->setText(locked ? QStringLiteral(u"-件") : QStringLiteral(u"%1件").arg(info.Siwake));

    // 8. What may be changed.
    const QString version = QStringLiteral("%1.%2.%3").arg(info.VerMajor).arg(info.VerMinor).arg(info.VerRevision);
    cboxDataUpdateLock->setEnabled(enabled);
    Label14->setEnabled(enabled);
    cboxDataReadOnly->setEnabled(enabled && fnVersionIsNotOlder(version, QStringLiteral("12.0.0")));
    Label15->setEnabled(enabled);
    txtListName->setReadOnly(!enabled);
    txtListName->setFrame(enabled);
    FormEnabled = enabled;

    // 9. OK.
    btnOK->setVisible((enabled || FStatusClearShow) && info.Status != brdsError && info.Status != brdsHason);
    if (info.Status == brdsHason)
        cboxStatusClear->setVisible(false);

    // 10. Hints.
    txtDataPath->setToolTip(DataPath + QStringLiteral(u"|データの場所です。\r\n\r\n") + title +
                            QStringLiteral(u"は、\"") + SystemDef.APPDATA + QStringLiteral(u"\"です。"));
    cboxStatusClear->setToolTip(QStringLiteral(
        u"データ状態を回復します。|「データ処理中にアプリケーションが異常終了した」等でデータが「使用中」に"
        u"なってしまった場合に、この項目にチェックを入れて［OK］を押すと次回よりデータの選択が可能となります。"));
    cboxDataUpdateLock->setToolTip(QStringLiteral(
        u"データ更新の許可／禁止を設定します。|この項目にチェックを入れると、「データ選択」画面から古いバージョン"
        u"のデータ（更新が必要なデータ）の選択を不可にします。\r\n※選択不可データはグレー表示されます。"));
    cboxDataReadOnly->setToolTip(
        QStringLiteral(u"仕訳入力の許可／禁止を設定します。|"
                       u"この項目にチェックを入れると、仕訳の入力、訂正及び削除処理を禁止にします。"));
    txtListName->setToolTip(
        enabled
            ? QStringLiteral(
                  u"ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名を変更できます。|「データ選択」画面におけるﾃﾞｰﾀの表示名を"
                  u"変更できます。\r\n決算書、試算表、元帳などの社名の印字は「基本設定」の「名称・期間」ﾀﾌﾞで"
                  u"変更します。")
            : QStringLiteral(u"ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名です。|「データ選択」画面におけるﾃﾞｰﾀの表示名です。\r\n"
                             u"決算書、試算表、元帳などの社名の印字は「基本設定」の「名称・期間」ﾀﾌﾞで変更します。"));
    btnOK->setToolTip(QStringLiteral(u"内容を登録して画面を閉じます。|内容を登録して画面を閉じます。"));
    btnCancel->setToolTip(QStringLiteral(u"画面を閉じます。|画面を閉じます。"));

    // 11. Function keys.
    FuncKeySettei();
}

void TDataSyosaiInfoBox::FuncKeySettei()
{
    // F1 to F6 show only their key name. F7 shows the rebuild caption only while a rebuild is
    // offered and no IME composition is active, matching the guard in Saikotiku.
    for (TxPlButton* key : {F1, F2, F3, F4, F5, F6})
        SetButtonCaption(key, key->objectName() + QLatin1Char(':'));
    SetButtonCaption(F7, FSaikotikuFlg && !FListNameImeOn ? QStringLiteral(u"F7:再構築") : QStringLiteral("F7:"));
}

void TDataSyosaiInfoBox::txtListNameImeStartEnd(QWidget* AWnd, bool AStart)
{
    // Ignores other widgets and repeated notices, so captions are refreshed only on a real change.
    if (AWnd != txtListName || FListNameImeOn == AStart)
        return;
    FListNameImeOn = AStart;
    FuncKeySettei();
}

void TDataSyosaiInfoBox::btnOKClick()
{
    // The result is reset to 0 first, so any early return below leaves the dialog open.
    SetFormModalResult(this, 0);
    // A list name that fnTrimWide leaves empty prompts to use the company name. Whatever the
    // answer, the dialog stays open, so the operator sees the name and presses OK again.
    if (txtListName->isEnabled() && fnTrimWide(txtListName->text()).isEmpty()) {
        if (platform::showMessage(platform::MessageKind::Confirmation,
                                  QStringLiteral(u"データリスト名が入力されていません。会社名を設定しますか？"),
                                  {platform::MbOk, platform::MbCancel}) == platform::MbOk)
            txtListName->setText(FDataInfomationRec.Shougou);
        return;
    }
    ListName = txtListName->text();
    // A checked box counts only while it was offered (visible).
    StatusClear = FStatusClearShow && cboxStatusClear->isChecked();
    Data_UpdateLock = cboxDataUpdateLock->isChecked() ? 1 : 0;
    Data_ReadOnly = cboxDataReadOnly->isChecked() ? 1 : 0;
    SetFormModalResult(this, 1);
}

void TDataSyosaiInfoBox::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
    // F8 is swallowed by zeroing the key before the base handler sees it.
    if (AKey == Qt::Key_F8) {
        AKey = 0;
        return;
    }
    TBSDI::FormKeyUp(Sender, AKey, Shift);
}

void TDataSyosaiInfoBox::SetRowLock(bool ALock)
{
    // Only for server kinds with a data module and a row.
    if (!ServerKind() || !DM || !DataListRec)
        return;
    // A row with a lock already is left alone. FRowLocked then stays false, so the release later
    // skips it as well.
    if (ALock && DataListRec->DataLock >= 1)
        return;
    if (!ALock && !FRowLocked)
        return;
    fb::Sql& sql = DM->IBSQLDEF;
    try {
        fb::TransactionGuard guard(*sql.transaction());
        sql.close();
        // The row of this group in the list table of its place: another group's area, or
        // the area of another place, with the same number is never touched.
        if (DataPlaceRec > 0)
            sql.setSql(QStringLiteral("UPDATE DATALIST_EX SET DATALOCK=:DATALOCK\n"
                                      "WHERE (REC=:REC) AND (GROUPID=:GROUPID) AND (DATAPLACEREC=:DATAPLACEREC)"));
        else
            sql.setSql(
                QStringLiteral("UPDATE DATALIST SET DATALOCK=:DATALOCK\nWHERE (REC=:REC) AND (GROUPID=:GROUPID)"));
        // The group is at least 1, so the modulus is never zero. For example, OPCODE 20123 with
        // GROUPID 2 stores 20123 % 20000 = 123, and GROUPID 0 uses 10000, giving 123 as well.
        const int group = std::max(1, SystemDef.GROUPID);
        // A row with group 0 is matched under the current system group.
        const int rowGroup = DataListRec->Group != 0 ? DataListRec->Group : SystemDef.GROUPID;
        sql.paramByName(QStringLiteral("DATALOCK")).setInteger(ALock ? SystemDef.OPCODE % (group * 10000) : 0);
        sql.paramByName(QStringLiteral("REC")).setInteger(DataListRec->Rec);
        sql.paramByName(QStringLiteral("GROUPID")).setInteger(rowGroup);
        if (DataPlaceRec > 0)
            sql.paramByName(QStringLiteral("DATAPLACEREC")).setInteger(DataPlaceRec);
        sql.execute();
        sql.close();
        guard.commit();
        // Set only after the commit. On an exception the previous value stays, so a failed lock is
        // never released.
        FRowLocked = ALock;
    } catch (const std::exception&) {
        // The lock only keeps other operators away while the rebuild runs; the rebuild
        // itself refuses a data set that someone has open.
        sql.close();
    }
}

// Runs in this order: the guards, a check that nobody else is connected on a server, the
// confirmation, the progress dialog and row lock, the copy, then backup and restore. A working
// copy is then copied back, and the status is written only on success. Clean-up and unlocking run
// in every case after the progress dialog is shown, and success refills the form.
bool TDataSyosaiInfoBox::Saikotiku()
{
    if (!FSaikotikuFlg || FListNameImeOn || !DM)
        return false;
    // 1. Nobody else may be connected to the data set.
    if (ServerKind() && DM->AccDatInConnection(1, SystemDef.SERVERNAME, DataPath, false)) {
        platform::showMessage(
            platform::MessageKind::Information,
            QStringLiteral(u"現在、他のユーザーがデータに接続中です。他のユーザーがデータに接続している間は"
                           u"データの再構築は行えません。"));
        return false;
    }
    // 2. Confirmation.
    QString question =
        QStringLiteral(u"データの再構築を行いますか？\r\r注意１）データサイズによりデータ再構築に時間がかかる場合"
                       u"があります。再構築中にコンピュータの電源は切らないで下さい。");
    // Damaged data adds a second note to the question.
    if (FDataInfomationRec.Status == brdsHason)
        question += QStringLiteral(u"\r注意２）破損データの場合はデータ再構築が適正に行われない場合があります。");
    if (platform::showMessage(platform::MessageKind::Confirmation, question, {platform::MbOk, platform::MbCancel}) !=
        platform::MbOk)
        return false;

    // 3.-4. Progress and the row lock.
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"再構築中"),
                                    QStringLiteral(u"再構築中、しばらくお待ちください…"));
    SetRowLock(true);

    // 5.-6. The work folder and the files.
    const QString work = fnExcludeDelimiter(SystemDef.APPTEMP);
    // Clears files left in the work folder by earlier runs.
    for (const QString& name : {PrdTransferBackupFile, PrdDataFile, PrdDataIniFile})
        removeLocal(joinPath(work, name));
    const QString dataFile = joinPath(DataPath, PrdDataFile);
    // ProcType 1 rebuilds a working copy in the local work folder and copies it back afterwards.
    // Otherwise the ".fds" copy beside the data file is kept only to put the data file back if the
    // rebuild fails.
    const bool workingCopy = ProcType == 1 && FSaikotikuFlg;
    const QString copy = workingCopy ? joinPath(work, PrdDataFile) : withExtension(dataFile, kSafetyExt);
    // The backup lies in the data folder on a server and in the work folder otherwise, under the
    // extension ".fb_".
    const QString backup =
        withExtension(joinPath(ServerKind() ? DataPath : work, PrdTransferBackupFile), QStringLiteral(".fb_"));
    // The working copy lies in this machine's work folder; everything else where the
    // connection kind keeps the data set.
    const TBrAppType copyKind = workingCopy ? bratSA : AppConType;

    bool result = false;
    bool copied = false;
    try {
        // 7. The copy.
        copied = DM->AccCopyFile(dataFile, copy, AppConType);
        if (!copied) {
            xAnimeProgressDialog1->AnimationActive(false);
            platform::showMessage(platform::MessageKind::Information,
                                  QStringLiteral(u"データ再構築の前処理（会計データのコピー）に失敗しました。"));
        } else {
            // 8. Backup and restore into the same database, through the services.
            const QString target = workingCopy ? copy : dataFile;
            // A working copy or a stand-alone connection uses protocol 3 with no server name; a
            // server data file uses 0 with SERVERNAME.
            const int protocol = workingCopy || !ServerKind() ? 3 : 0;
            const QString server = protocol == 3 ? QString() : SystemDef.SERVERNAME;
            // Because of &&, the restore runs only when the backup succeeded.
            bool worked = DM->BackupFDB(protocol, server, target, backup, true) &&
                          DM->RestoreFDB(protocol, server, target, backup, true);
            // 9. The working copy goes back over the data file.
            if (worked && workingCopy)
                worked = DM->AccCopyFile(copy, dataFile, AppConType);
            if (worked) {
                // The status becomes brdsNone only on success, which also clears a stuck status.
                FDataInfomation->WriteIniFileDataStatus(DataPath, brdsNone);
                result = true;
            } else {
                xAnimeProgressDialog1->AnimationActive(false);
                // Without a working copy, the saved copy goes back over the data file. With a
                // working copy, the data file is written only by the copy back in step 9.
                if (!workingCopy)
                    DM->AccCopyFile(copy, dataFile, AppConType);
            }
        }
    } catch (const std::exception&) {
        xAnimeProgressDialog1->AnimationActive(false);
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"データ再構築の処理に失敗しました。"));
        // The data file is put back only if a copy exists. That copy's own exception is swallowed
        // so that clean-up still runs.
        if (copied && !workingCopy) {
            try {
                DM->AccCopyFile(copy, dataFile, AppConType);
            } catch (const std::exception&) {
            }
        }
        result = false;
    }

    // 10. Clean-up, always.
    for (const auto& [path, kind] : {std::pair{copy, copyKind}, std::pair{backup, AppConType}}) {
        try {
            if (DM->AccFileExists(path, kind))
                DM->AccDeleteFile(path, kind, false);
        } catch (const std::exception&) {
        }
    }
    // The row lock is released after clean-up, and the dialog is brought back in front of the
    // progress window.
    SetRowLock(false);
    raise();
    activateWindow();
    xAnimeProgressDialog1->Hide();
    show();

    // 11. Success.
    if (result) {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"データの再構築は適正に行われました。"));
        // The refill rereads the information, now brdsNone, so the status, the clearing box and OK
        // reflect the rebuilt data.
        GamenSettei();
        SaikotikuZumi = true;
    }
    return result;
}

void TDataSyosaiInfoBox::ShowingChanged()
{
    if (!ShowingReady())
        return;
    // Focus goes to the list name when it can be edited and to Cancel otherwise.
    update();
    if (FormEnabled && txtListName->isEnabled())
        txtListName->setFocus(Qt::OtherFocusReason);
    else
        btnCancel->setFocus(Qt::OtherFocusReason);
    QGuiApplication::restoreOverrideCursor();
}

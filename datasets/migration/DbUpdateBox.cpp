// The database-update dialog: the version gate, the form and the run of the update steps.
#include "datasets/migration/DbUpdateBox.h"

#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlNumbers.h"
#include "common/SystemDef.h"
#include "data/BackupRestoreThread.h"
#include "data/DataModule.h"
#include "data/DataVersion.h"
#include "data/LoginUserList.h"
#include "data/MojiBunkatu.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/FormModalResult.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/kit/WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral(u"データベースの更新");
const QString kVersionReadFailed = QStringLiteral(u"データベースバージョンの取得に失敗しました。");
const QString kDefInUse = QStringLiteral(u"現在、他のオペレータがシステムを利用中です。\rデータベースの更新を行うにはシ"
                                         u"ステムを終了するようにご連絡して下さい。");
const QString kDatInUse = QStringLiteral(u"現在、他のオペレータが会計データを利用中です。\rデータベースの更新を行うには"
                                         u"会計データの利用を停止するようにご連絡して下さい。");
const QString kDefFailed = QStringLiteral(u"システムデータの更新に失敗しました。");
const QString kDatFailed = QStringLiteral(u"会計データの更新に失敗しました。");
const QString kBackupKeptAt = QStringLiteral(u"[更新前データのバックアップ]");

// A small database drum in the colour of the database kind.
QPixmap databaseIcon(const QColor& AColor)
{
    // A 32×32 transparent pixmap: the body rectangle, a bottom ellipse, a pen-less fill of the
    // body, then a lighter top ellipse.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AColor.darker(160), 1.5));
    p.setBrush(AColor);
    p.drawRect(QRectF(5, 8, 22, 17));
    p.drawEllipse(QRectF(5, 20, 22, 9));
    p.setPen(Qt::NoPen);
    // Inset by 0.8 px on each side, this pen-less rectangle repaints the body's inside over the
    // upper half of the bottom ellipse's outline. Only that ellipse's lower curve shows, and the
    // side edges at x = 5 and x = 27 stay.
    p.drawRect(QRectF(5.8, 8, 20.4, 17));
    p.setPen(QPen(AColor.darker(160), 1.5));
    p.setBrush(AColor.lighter(140));
    p.drawEllipse(QRectF(5, 3, 22, 9));
    return pixmap;
}

} // namespace

TDbUpdateBox::TDbUpdateBox(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DbUpdateBox"));
    setWindowTitle(kCaption);
    // A dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(520, 470);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    ImageRed = new QLabel(pnlClient);
    ImageRed->setObjectName(QStringLiteral("ImageRed"));
    // Red stands for the system database (type 0), green for a data set; DbUpdateInit shows
    // exactly one of the two.
    ImageRed->setPixmap(databaseIcon(QColor(0xD0, 0x30, 0x30)));
    ImageGrn = new QLabel(pnlClient);
    ImageGrn->setObjectName(QStringLiteral("ImageGrn"));
    ImageGrn->setPixmap(databaseIcon(QColor(0x30, 0xA0, 0x40)));
    lblTitle1 = new QLabel(pnlClient);
    lblTitle1->setObjectName(QStringLiteral("lblTitle1"));
    QFont bold = lblTitle1->font();
    bold.setBold(true);
    lblTitle1->setFont(bold);
    lblTitle2 = new QLabel(pnlClient);
    lblTitle2->setObjectName(QStringLiteral("lblTitle2"));
    lblTitle3 = new QLabel(pnlClient);
    lblTitle3->setObjectName(QStringLiteral("lblTitle3"));
    for (QLabel* l : {lblTitle2, lblTitle3})
        l->setWordWrap(true);

    // Three columns per step: version, short description, and run status; the status column also
    // holds the row's image index (see SetRowStatus).
    ListView1 = new QTableWidget(0, 3, pnlClient);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setShowGrid(true);
    ListView1->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->setIconSize(QSize(16, 16));

    RichEdit1 = new QTextEdit(pnlClient);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);

    // The consent box is shown only for data sets; while it is shown, cboxAgreeClick enables OK
    // only when it is checked.
    cboxAgree = new TxCheckBox(QStringLiteral(u"データの更新に同意します。"), pnlClient);
    cboxAgree->setObjectName(QStringLiteral("cboxAgree"));

    // Hidden until DbUpdateJikkou runs the steps, and hidden again after them.
    pnlProgress = new QWidget(pnlClient);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    Label1 = new QLabel(QStringLiteral(u"データの更新中です…"), pnlProgress);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(pnlProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    auto* progressLayout = new QVBoxLayout(pnlProgress);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(Label1);
    progressLayout->addWidget(ProgressBar1);

    btnOk = new TxPlButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->CaptionA()->SetCaption(QStringLiteral("OK"));
    // OK carries no modal result: its handler closes the dialog when the run it starts has
    // ended, and a click while the run turns the event loop changes nothing.
    btnOk->setFixedSize(90, 28);
    btnCancel = new TxPlButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->CaptionA()->SetCaption(QStringLiteral(u"キャンセル"));
    btnCancel->setFixedSize(90, 28);

    // The animation dialog RunBackupRestore keeps on screen while a backup or restore runs.
    xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
    xAnimeProgressDialog1->setObjectName(QStringLiteral("xAnimeProgressDialog1"));

    // The form's own transactions and statements on the data module's databases.
    IBTransactionDEF.params() =
        QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    // Both transactions share the same parameters; each is bound to its own database below.
    IBTransactionDAT.params() = IBTransactionDEF.params();
    // Without a data module the statements have no database; ReadDbVersion then reports a failed
    // read and leaves the version at 0.0.0.
    if (DM) {
        IBTransactionDEF.setDefaultDatabase(&DM->IBDatabaseDEF);
        IBTransactionDAT.setDefaultDatabase(&DM->IBDatabaseDAT);
        IBSQL1.setDatabase(&DM->IBDatabaseDEF);
        IBSQL2.setDatabase(&DM->IBDatabaseDAT);
    }
    IBSQL1.setTransaction(&IBTransactionDEF);
    IBSQL2.setTransaction(&IBTransactionDAT);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(lblTitle1);
    titles->addWidget(lblTitle2);
    titles->addWidget(lblTitle3);
    auto* head = new QHBoxLayout;
    head->addWidget(ImageRed, 0, Qt::AlignTop);
    head->addWidget(ImageGrn, 0, Qt::AlignTop);
    head->addLayout(titles, 1);
    auto* client = new QVBoxLayout(pnlClient);
    client->addLayout(head);
    client->addWidget(ListView1, 3);
    client->addWidget(RichEdit1, 2);
    client->addWidget(cboxAgree);
    client->addWidget(pnlProgress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pnlClient, 1);
    main->addLayout(buttons);

    connect(btnOk, &QAbstractButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { btnCancelClick(); });
    connect(cboxAgree, &QAbstractButton::clicked, this, [this] { cboxAgreeClick(); });
    // Moving the current row shows that step's detail text in the text box.
    connect(ListView1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { ListView1SelectItem(row); });

    // FormCreate: every flag and index cleared, no backup path, empty step lists.
    FStartIndex = 0;
    FEndIndex = 0;
    FBackupJikkou = 0;
    FBackupFilePath.clear();
    FDefDbUpdateList.clear();
    FUserDbUpdateList.clear();
    pnlProgress->hide();
    SetRowStatus(-1, QString(), -1);
}

TDbUpdateBox::~TDbUpdateBox()
{
    // Closing the statements here releases any open result before the transactions they belong to
    // go away.
    IBSQL1.close();
    IBSQL2.close();
}

// Type 0 fills the system list, any other value the data-set list; the whole list is replaced.
// Call this before DbUpdateInit, which takes its target version and steps from the list.
void TDbUpdateBox::SetDbUpdateList(std::uint8_t ADbType, const TArrayDbUpdateListRec& AList)
{
    (ADbType == 0 ? FDefDbUpdateList : FUserDbUpdateList) = AList;
}

// For example major 5, minor 2, revision 3 gives "5.2.3".
QString TDbUpdateBox::DBVersion() const { return QStringLiteral("%1.%2.%3").arg(FDbMajor).arg(FDbMinor).arg(FDbRev); }

// --- The gate ------------------------------------------------------------------------

void TDbUpdateBox::DbUpdateInit(std::uint8_t ADbType) { DbUpdateInit(ADbType, QString()); }

// Resets the run state, rebuilds the form for the database type, and reads or parses the current
// version. It then decides FDataConnectFlg and the range of steps to run. An empty AVersion means
// the version is read from the database itself.
void TDbUpdateBox::DbUpdateInit(std::uint8_t ADbType, const QString& AVersion)
{
    FDbType = ADbType;
    FDataUpdateJikkoFlg = false;
    FDataUpdateKekkaFlg = false;
    FDataConnectFlg = 0;
    FBackupJikkou = 0;
    // -1 in both indexes means no step range; ListView1SelectItem and DbUpdateJikkou rely on that.
    FStartIndex = -1;
    FEndIndex = -1;
    // These defaults stay as the target version only when the chosen list is empty.
    FMaxUpdateDbMajor = kMaxMajor;
    FMaxUpdateDbMinor = kMaxMinor;
    FMaxUpdateDbRev = kMaxRev;

    // The columns, in pixels at 96 dpi.
    ListView1->clearContents();
    ListView1->setRowCount(0);
    ListView1->setHorizontalHeaderLabels({QStringLiteral("Ver."), QStringLiteral(u"説明"), QStringLiteral(u"状況")});
    // A zero logical dpi falls back to 96, so the 96-dpi widths below stay unscaled.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    ListView1->setColumnWidth(0, fnScaleDpi(60, dpi, 96));
    ListView1->setColumnWidth(1, fnScaleDpi(280, dpi, 96));
    ListView1->setColumnWidth(2, fnScaleDpi(80, dpi, 96));
    RichEdit1->clear();

    // Any type other than 0 is treated as a data set.
    const bool dataSet = ADbType != 0;
    btnCancel->setVisible(dataSet);
    ImageRed->setVisible(!dataSet);
    ImageGrn->setVisible(dataSet);
    QPalette red = lblTitle2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    if (!dataSet) {
        FpDBUpdateListRec = &FDefDbUpdateList;
        lblTitle1->setText(QStringLiteral(u"システムデータの更新を行います。"));
        lblTitle2->clear();
        lblTitle3->clear();
        // With the box hidden, cboxAgreeClick enables OK without consent.
        cboxAgree->hide();
    } else {
        FpDBUpdateListRec = &FUserDbUpdateList;
        lblTitle1->setText(QStringLiteral(u"会計データの更新を行います。"));
        lblTitle2->setText(QStringLiteral(u"バックアップを取得せずに、この処理を行うと元に戻すことが出来ません。"));
        lblTitle3->setText(QStringLiteral(u"必ずバックアップを取得後に実行することを強く推奨します。"));
        lblTitle2->setPalette(red);
        lblTitle3->setPalette(red);
        cboxAgree->show();
    }
    // The box is kept for the next update: its consent is asked for again every time.
    cboxAgree->setChecked(false);
    // With the Cancel button hidden the OK button moves to its place at the right edge.
    cboxAgreeClick();

    // The version must be known before the comparisons below; on a failed read it is 0.0.0.
    SetDbVersion(AVersion);

    const TArrayDbUpdateListRec& list = *FpDBUpdateListRec;
    if (!list.empty()) {
        // The list's last entry is taken as the target version, so the list is expected in
        // ascending version order.
        const TDbUpdateListRec& last = list[list.high()];
        FMaxUpdateDbMajor = last.Major;
        FMaxUpdateDbMinor = last.Minor;
        FMaxUpdateDbRev = last.Rev;
    }

    // The flag is always 1 for system data. For a data set it compares the database with the
    // target: older or equal gives 1, a higher revision with equal major and minor gives 2, and a
    // higher major or minor leaves 0. With target 5.2.3: 5.2.3 → 1, 5.2.4 → 2, 5.3.0 → 0.
    if (!dataSet) {
        FDataConnectFlg = 1;
    } else if (FDbMajor < FMaxUpdateDbMajor) {
        FDataConnectFlg = 1;
    } else if (FDbMajor == FMaxUpdateDbMajor) {
        if (FDbMinor < FMaxUpdateDbMinor)
            FDataConnectFlg = 1;
        else if (FDbMinor == FMaxUpdateDbMinor)
            FDataConnectFlg = FDbRev > FMaxUpdateDbRev ? 2 : 1;
    }

    // The first step newer than the database starts the run; the run ends with the list.
    for (int i = 0; i < list.length(); ++i) {
        const TDbUpdateListRec& step = list[i];
        bool newer;
        // A step counts as newer by comparing major, then minor, then revision. With the database
        // at 5.2.3: step 5.2.4 is newer, 5.3.0 is newer, 5.1.9 and 4.9.9 are not.
        if (step.Major == FDbMajor && step.Minor == FDbMinor)
            newer = step.Rev > FDbRev;
        else if (step.Major == FDbMajor)
            newer = step.Minor > FDbMinor;
        else
            newer = step.Major > FDbMajor;
        if (newer) {
            FDataUpdateJikkoFlg = true;
            FStartIndex = i;
            // Every step after the first newer one is included, newer or not, which again relies
            // on the list's order.
            FEndIndex = list.high();
            break;
        }
    }
    // With no newer step the table stays empty, and DbUpdateJikkou will return -1 without touching
    // the database.
    if (!FDataUpdateJikkoFlg)
        return;

    for (int i = FStartIndex; i <= FEndIndex; ++i) {
        const TDbUpdateListRec& step = list[i];
        const int row = ListView1->rowCount();
        ListView1->insertRow(row);
        ListView1->setItem(
            row, 0, new QTableWidgetItem(QStringLiteral("%1.%2.%3").arg(step.Major).arg(step.Minor).arg(step.Rev)));
        ListView1->setItem(row, 1, new QTableWidgetItem(step.Comment1));
        ListView1->setItem(row, 2, new QTableWidgetItem(QString()));
        // Any step in the range with a nonzero DbHenko makes FBackupJikkou at least 1, which makes
        // DbUpdateJikkou take a backup first.
        FBackupJikkou += step.DbHenko;
    }
    // Selects the first step and shows its detail text directly as well as through the selection
    // signal.
    ListView1->setCurrentCell(0, 0);
    ListView1SelectItem(0);
}

void TDbUpdateBox::SetDbVersion(const QString& AVersion)
{
    FDbMajor = 0;
    FDbMinor = 0;
    FDbRev = 0;
    // An empty string reads the version from the database of the current FDbType, so FDbType must
    // already be set.
    if (AVersion.isEmpty()) {
        ReadDbVersion();
        return;
    }
    TMojiBunkatu parts;
    parts.setDelimiter(QLatin1Char('.'));
    // "5.2.3" splits into 5, 2, 3; "5.2" gives two parts and stays 0.0.0. A part that is not a
    // number becomes 0, so "5.x.3" reads as 5.0.3.
    parts.Execute(AVersion);
    // Anything but three parts leaves 0.0.0, so that an update is due from the first step.
    if (parts.ItemCount() != 3)
        return;
    FDbMajor = rtl::strToIntDef(parts.ItemGetter(0), 0);
    FDbMinor = rtl::strToIntDef(parts.ItemGetter(1), 0);
    FDbRev = rtl::strToIntDef(parts.ItemGetter(2), 0);
}

void TDbUpdateBox::ReadDbVersion()
{
    // Type 0 reads through the system transaction and statement, any other type through the
    // data-set ones.
    fb::Transaction& tr = FDbType == 0 ? IBTransactionDEF : IBTransactionDAT;
    fb::Sql& sql = FDbType == 0 ? IBSQL1 : IBSQL2;
    try {
        // The reading commits the transaction, also one that was open before and also
        // after a failure.
        fb::TransactionGuard guard(tr, fb::EndRule::Commit, fb::Begin::Adopt);
        sql.close();
        if (!sql.database())
            throw fb::Error(QStringLiteral("the version is read without a database"));
        // The system database has its own version reader; a data set takes its newest version row.
        const TDataVersion version = FDbType == 0 ? fnReadSystemDbVersion(*sql.database(), tr)
                                                  : fnReadDataVersion(*sql.database(), tr, TDataVersionRow::Newest);
        // A database without a version row keeps 0.0.0, so every step of the list counts as newer.
        if (version.Found) {
            FDbMajor = version.Major;
            FDbMinor = version.Minor;
            FDbRev = version.Revision;
        }
        // Committing and returning here skips the reset to 0.0.0 that follows the handlers.
        guard.commit();
        return;
    } catch (const fb::Error& e) {
        // Firebird errors go to the error report with this context name; any other exception is
        // shown with its detail text. Both fall through to the reset below.
        pcFbErrorReport(e, QStringLiteral("TDbUpdateBox.SetDbVersion"), kVersionReadFailed, true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(kVersionReadFailed, platform::detailText(e));
    }
    FDbMajor = 0;
    FDbMinor = 0;
    FDbRev = 0;
    sql.close();
}

// --- The form ------------------------------------------------------------------------

void TDbUpdateBox::cboxAgreeClick() { btnOk->setEnabled(cboxAgree->isHidden() || cboxAgree->isChecked()); }

void TDbUpdateBox::ListView1SelectItem(int ARow)
{
    RichEdit1->clear();
    // A negative row, no chosen list, or no step range shows an empty text box.
    if (ARow < 0 || !FpDBUpdateListRec || FStartIndex < 0)
        return;
    // Table rows start at the run's first step: with FStartIndex 4, row 2 is list entry 6.
    const int index = ARow + FStartIndex;
    if (index <= FEndIndex)
        RichEdit1->setPlainText((*FpDBUpdateListRec)[index].Comment2);
}

// Writes a row's status text and keeps AImage under Qt::UserRole for RowImage. Image 0 gets the
// apply icon, 1 the critical icon, and any other value no icon. Rows outside the table are
// ignored.
void TDbUpdateBox::SetRowStatus(int ARow, const QString& AText, int AImage)
{
    if (ARow < 0 || ARow >= ListView1->rowCount())
        return;
    QTableWidgetItem* item = ListView1->item(ARow, 2);
    // The status item is created if the row has none.
    if (!item) {
        item = new QTableWidgetItem;
        ListView1->setItem(ARow, 2, item);
    }
    item->setText(AText);
    item->setData(Qt::UserRole, AImage);
    QIcon icon;
    if (AImage == 0)
        icon = style()->standardIcon(QStyle::SP_DialogApplyButton);
    else if (AImage == 1)
        icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    item->setIcon(icon);
}

QString TDbUpdateBox::RowStatus(int ARow) const
{
    // Rows outside the table, or without a status item, read as empty text.
    const QTableWidgetItem* item = ARow >= 0 && ARow < ListView1->rowCount() ? ListView1->item(ARow, 2) : nullptr;
    return item ? item->text() : QString();
}

int TDbUpdateBox::RowImage(int ARow) const
{
    const QTableWidgetItem* item = ARow >= 0 && ARow < ListView1->rowCount() ? ListView1->item(ARow, 2) : nullptr;
    const QVariant v = item ? item->data(Qt::UserRole) : QVariant();
    // -1 when there is no item or no image was stored.
    return v.isValid() ? v.toInt() : -1;
}

void TDbUpdateBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    update();
    // The cursor is reset when the dialog appears, so a wait cursor left by earlier work does not
    // stay.
    SetScreenCursorDefault();
}

void TDbUpdateBox::keyPressEvent(QKeyEvent* e)
{
    // Escape without modifiers takes the same path as Cancel, which refuses while a run is going.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        btnCancelClick();
        return;
    }
    // F12 presses OK only when it is enabled, for example after consent; the key is consumed
    // either way.
    if (e->key() == Qt::Key_F12) {
        if (btnOk->isEnabled())
            btnOk->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closing the window also goes through btnCancelClick, so the dialog cannot close in the middle of
// a run.
void TDbUpdateBox::reject() { btnCancelClick(); }

void TDbUpdateBox::btnCancelClick()
{
    if (FBtnOkTag == 1)
        return;
    // Cancel ends the dialog with modal result 2.
    SetFormModalResult(this, 2);
}

// --- The run -------------------------------------------------------------------------

void TDbUpdateBox::btnOkClick()
{
    // The run turns the event loop (fnWaitTime, the message box), so a second OK click would
    // otherwise start a second run inside the first.
    if (FBtnOkTag == 1)
        return;
    FBtnOkTag = 1;
    // Modal result 4 remains for every ending but a successful run, which sets 1: database in use,
    // failed run, or exception.
    int modalResult = 4;
    try {
        bool inUse;
        if (FDbType == 0) {
            // The form's own connection to the system database is closed before the in-use check.
            if (DM->IBDatabaseDEF.connected())
                DM->IBDatabaseDEF.disconnect();
            inUse = DM->AccDatInConnection(0, SystemDef.SERVERNAME, SystemDef.IBPATHDEF, true);
            if (inUse) {
                TMessageInfoRec info;
                InitMessageInfoRec(info);
                info.MessageType = 1;
                info.WindowPosition = poScreenCenter;
                info.WindowTitle = QStringLiteral(u"情報");
                info.MainCaption = kDefInUse;
                info.MainCaptionColor = 0x0000FF;
                // LoginUserLines connects to the system database for the list and disconnects it
                // again.
                info.MessageCaption << QStringLiteral(u"利用中のオペレータ (異常終了時のオペレータ含む)") << QString()
                                    << LoginUserLines();
                ShowMessageBox(info);
            }
        } else {
            // The data-set connection is closed through the data module before its in-use check.
            if (DM->IBDatabaseDAT.connected())
                DM->fnAccDatDisConnected(QString(), false, false, false);
            inUse = DM->AccDatInConnection(1, SystemDef.SERVERNAME, SystemDef.IBPATHDAT, true);
            if (inUse)
                platform::showMessage(platform::MessageKind::Information, kDatInUse, {platform::MbYes});
        }

        // The run starts only when nobody else uses the database; otherwise the dialog ends after
        // the message.
        if (!inUse) {
            DbUpdateJikkou(FDbType);
            // The backup is deleted unless the run marked it to be kept, which happens only when a
            // restore failed.
            DeleteBackupFile();
            if (FDataUpdateKekkaFlg) {
                modalResult = 1;
            } else {
                pcInitMessage2Info(1, FMessageInfoRec);
                FMessageInfoRec.Caption[0].Text = FDbType == 0 ? kDefFailed : kDatFailed;
                int line = 1;
                if (!FBackupRestoreErrInfo.ErrMessage1.isEmpty()) {
                    FMessageInfoRec.Caption[1].Text = QStringLiteral(u"[エラー内容]");
                    FMessageInfoRec.Caption[2].Text = FBackupRestoreErrInfo.ErrMessage1;
                    FMessageInfoRec.Caption[3].Text = FBackupRestoreErrInfo.ErrMessage2;
                    line = 4;
                }
                // The database could not be brought back: the operator learns where the
                // backup taken before the run was kept.
                if (FKeepBackup) {
                    FMessageInfoRec.Caption[line].Text = kBackupKeptAt;
                    FMessageInfoRec.Caption[line + 1].Text = QDir::toNativeSeparators(FBackupFilePath);
                }
                fnShowMessage2(FMessageInfoRec);
            }
        }
        // The databases are reconnected after every outcome, including the in-use case.
        Reconnect();
    } catch (const std::exception& e) {
        // Whatever broke the run, the databases are connected again and no backup file
        // stays behind.
        try {
            // A reconnect failure is swallowed, so the message shows the exception that broke the
            // run.
            Reconnect();
        } catch (const std::exception&) {
        }
        DeleteBackupFile();
        pcShowErrorDetail(FDbType == 0 ? kDefFailed : kDatFailed, platform::detailText(e));
    }
    // The guard is cleared before the modal result is set, so later clicks are handled again.
    FBtnOkTag = 0;
    SetFormModalResult(this, modalResult);
}

// Collects the logged-in operators of this group from the system database, one line each. If the
// connection fails the list is empty. Firebird errors are reported and yield the lines read so
// far, and the database is disconnected after the list.
QStringList TDbUpdateBox::LoginUserLines()
{
    QStringList lines;
    if (!DM->fnAccDefConnected(QString(), true))
        return lines;
    try {
        TLoginUserListOnDef users;
        users.SetTransaction(&DM->IBTransactionDEF);
        users.Execute(SystemDef.GROUPID, SystemDef.OPCODE, false);
        for (int i = 0; i < users.ItemCount(); ++i)
            lines << QString::asprintf("[ %.4d ]:  ", users.ItemCode(i)) + users.ItemName(i);
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDbUpdateBox.btnOkClick"), QString(), true);
    }
    DM->IBDatabaseDEF.disconnect();
    return lines;
}

// For system data this only connects when disconnected. For a data set it makes sure of a
// connection, then disconnects and connects again, and reloads the account information once
// connected.
void TDbUpdateBox::Reconnect()
{
    if (FDbType == 0) {
        if (!DM->IBDatabaseDEF.connected())
            DM->fnAccDefConnected(QString(), true);
        return;
    }
    if (!DM->IBDatabaseDAT.connected())
        DM->fnAccDatConnected(QString(), QString(), false);
    DM->fnAccDatDisConnected(QString(), true, true, false);
    DM->fnAccDatConnected(QString(), QString(), false);
    if (DM->IBDatabaseDAT.connected())
        DM->fnGetAccInfo();
}

// A kept backup is never deleted here; otherwise the file is removed when a path is set and the
// file exists.
void TDbUpdateBox::DeleteBackupFile()
{
    if (FKeepBackup)
        return;
    if (!FBackupFilePath.isEmpty() && DM->AccFileExists(FBackupFilePath, bratSA))
        DM->AccDeleteFile(FBackupFilePath, bratSA, false);
}

QString TDbUpdateBox::FreeBackupFilePath() const
{
    // A backup already there was kept by an earlier run whose database could not be brought
    // back (or whose run was cut off): it may be the only copy of that database as it was,
    // so this run writes its own beside it and neither overwrites nor deletes it.
    const QString folder = fnIncludeDelimiter(SystemDef.APPTEMP);
    // If dataup.fbk and dataup-2.fbk already exist, the loop returns dataup-3.fbk.
    QString path = folder + QStringLiteral("dataup.fbk");
    // QFileInfo::exists follows symbolic links and is false for a dangling one, so isSymLink keeps
    // such a link's name from being reused as well.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder + QStringLiteral("dataup-%1.fbk").arg(n);
    return path;
}

// Runs no steps: for system data it only makes sure the system database is connected and returns
// 1; any other type returns -1 untouched.
int TDbUpdateBox::DbSilentUpdateJikkou(std::uint8_t ADbType)
{
    if (ADbType != 0)
        return -1;
    if (!DM->IBDatabaseDEF.connected())
        DM->fnAccDefConnected(QString(), true);
    return 1;
}

// Returns 1 when every step ran, and 0 when a step failed and the database was restored or no
// backup existed. It returns -1 when nothing was due, the backup failed, or the restore failed.
// FDataUpdateKekkaFlg is true only for 1.
int TDbUpdateBox::DbUpdateJikkou(std::uint8_t ADbType)
{
    const QString dataBaseName = ADbType == 0 ? fnIncludeDelimiter(SystemDef.IBPATHDEF) + PrdDataDefFile
                                              : fnIncludeDelimiter(SystemDef.IBPATHDAT) + PrdDataFile;
    // The path is chosen before any early return, so DeleteBackupFile in btnOkClick always looks
    // at this run's path.
    FBackupFilePath = FreeBackupFilePath();
    FDataUpdateKekkaFlg = false;
    FBackupRestoreErrInfo = TErrInfomation();
    FKeepBackup = false;

    if (!FDataUpdateJikkoFlg || !FpDBUpdateListRec) {
        FStartIndex = -1;
        FEndIndex = -1;
        return -1;
    }

    bool backupTaken = false;
    if (FBackupJikkou >= 1) {
        // The backup of the system database starts from a connected database; RunBackupRestore
        // disconnects it again after the backup.
        if (ADbType == 0 && !DM->IBDatabaseDEF.connected())
            DM->fnAccDefConnected(QString(), true);
        xAnimeProgressDialog1->SetCaption(QStringLiteral(u"データ更新の準備中"));
        xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"準備中、しばらくお待ちください…"));
        const bool ok = RunBackupRestore(0, ADbType, dataBaseName);
        // This folder under the user path is deleted after the backup whether or not the backup
        // succeeded, and only when a user path is configured.
        const QString before = fnIncludeDelimiter(SystemDef.USER) + QStringLiteral(u"更新前データ");
        if (!SystemDef.USER.isEmpty() && DM->AccDirectoryExists(before, bratSA))
            DM->AccDeleteDirectory(before, bratSA, false);
        // A failed backup runs no step; FKeepBackup is still false, so btnOkClick removes any
        // partial file.
        if (!ok) {
            FStartIndex = -1;
            FEndIndex = -1;
            return -1;
        }
        backupTaken = true;
    }

    const TArrayDbUpdateListRec& list = *FpDBUpdateListRec;
    // One progress unit per step: with steps 4 to 6 the range is 0 to 3.
    ProgressBar1->setRange(0, FEndIndex - FStartIndex + 1);
    ProgressBar1->setValue(0);
    pnlProgress->show();
    SetScreenCursorWait();
    // From the first step on, until the run ends sound or the database is brought back,
    // the backup is the only copy of the database as it was.
    FKeepBackup = backupTaken;
    bool allRan = true;
    for (int i = FStartIndex; i <= FEndIndex; ++i) {
        const int row = i - FStartIndex;
        int answer = 0;
        // A step that raises counts as a failed step: the database is brought back as for
        // any other failure, not left half updated.
        try {
            // A step without an update function counts as answer 0, which is a failure.
            answer = list[i].UpdateFunc ? list[i].UpdateFunc() : 0;
        } catch (const fb::Error& e) {
            pcFbErrorReport(e, QStringLiteral("TDbUpdateBox.DbUpdateJikkou"), QString(), true);
        } catch (const std::exception& e) {
            pcShowErrorDetail(ADbType == 0 ? kDefFailed : kDatFailed, platform::detailText(e));
        }
        // Only answer 1 counts as done. Answer 18 gets its own status text, and any other answer
        // is marked failed. The run stops at the first failure, so later rows keep an empty
        // status.
        if (answer == 1) {
            SetRowStatus(row, QStringLiteral(u"完了"), 0);
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        } else {
            SetRowStatus(row, answer == 18 ? QStringLiteral(u"ﾌｧｲﾙ不足") : QStringLiteral(u"失敗"), 1);
            allRan = false;
            break;
        }
    }
    // A 300 ms pause comes before the progress panel is hidden.
    fnWaitTime(300);
    pnlProgress->hide();
    SetScreenCursorDefault();

    int result = 1;
    if (!allRan) {
        result = 0;
        // Without a backup nothing is restored: the database keeps the steps that ran before the
        // failure and the result is 0.
        if (backupTaken) {
            xAnimeProgressDialog1->SetCaption(QStringLiteral(u"更新前データの復元中"));
            xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"復元中、しばらくお待ちください…"));
            // A restore cannot replace a database that is still open: the module's own
            // connection, which a step may have left open, is closed first.
            if (ADbType == 0) {
                if (DM->IBDatabaseDEF.connected())
                    DM->IBDatabaseDEF.disconnect();
            } else if (DM->IBDatabaseDAT.connected()) {
                DM->fnAccDatDisConnected(QString(), false, false, false);
            }
            // A failed restore keeps the backup, so its path is reported to the operator, and
            // makes the result -1.
            if (!RunBackupRestore(1, ADbType, dataBaseName))
                result = -1;
            else
                FKeepBackup = false;
        }
    } else {
        FKeepBackup = false;
    }
    // The step range is cleared after every run, so selecting a row shows no text afterwards.
    FStartIndex = -1;
    FEndIndex = -1;
    if (result == 1) {
        // After a full run the database stands at the target version taken from the list's last
        // step.
        FDbMajor = FMaxUpdateDbMajor;
        FDbMinor = FMaxUpdateDbMinor;
        FDbRev = FMaxUpdateDbRev;
    }
    FDataUpdateKekkaFlg = result == 1;
    return result;
}

// Shows the animation dialog, without a cancel button, for the time of one backup or restore. It
// then brings this dialog back to the front and shows it again if it was visible before.
bool TDbUpdateBox::RunBackupRestore(int AProcType, std::uint8_t ADbType, const QString& ADataBaseName)
{
    xAnimeProgressDialog1->SetAviFile(TxAnimeProgressDialog::ProgramClip());
    xAnimeProgressDialog1->SetCancelBtnShow(false);
    const bool wasVisible = isVisible();
    bool result = false;
    {
        TxAnimeProgressDialog::ShownScope shown(*xAnimeProgressDialog1, this);
        result = BackupRestore(AProcType, ADataBaseName);
        // After backing up the system database, the connection is closed, so the steps and a later
        // restore do not find it open from here.
        if (AProcType == 0 && ADbType == 0 && DM->IBDatabaseDEF.connected())
            DM->IBDatabaseDEF.disconnect();
        if (wasVisible)
            pcForceForeground(this);
    }
    if (wasVisible)
        show();
    return result;
}

// The backup or restore of one database file by the backup/restore worker: the services,
// or the command-line tool gbak for client/server and server-based connections; restores
// with their indexes, no personal-number question. A restore takes the open data set's
// personal-number use, so that a data set that manages personal numbers gets its own
// backup back. The worker's steps run on this thread while it waits here, 300 ms at a
// time, processing messages.
bool TDbUpdateBox::BackupRestore(int AProcType, const QString& ADataBaseName)
{
    TBackupRestoreThread worker(true);
    worker.ProcType = AProcType;
    // Client/server and server-based connections use the command-line tool; every other connection
    // type uses the services.
    worker.ToolType = AppConType == bratCS || AppConType == bratSBC ? brttGBak : brttIBComp;
    // A stand-alone database is always this machine's, whatever server is configured.
    worker.ServerName = AppConType == bratSA ? QString() : SystemDef.SERVERNAME;
    worker.DataBaseName = ADataBaseName;
    worker.FileName = FBackupFilePath;
    worker.RestoreIndex = true;
    // Only a restore takes the open data set's personal-number setting.
    if (AProcType == 1)
        worker.Inf_UseMyNumberKbn = AccInf.UseMyNumberKbn;
    // The worker is set up in full before Resume starts it.
    worker.Resume();
    // Polls every 300 ms until the worker reports it has ended.
    while (!worker.TerminatedFlg())
        fnWaitTime(300);
    // The worker's error texts are kept for the failure message in btnOkClick.
    FBackupRestoreErrInfo = worker.ErrInfomation();
    return worker.Result();
}

// The wizard form: its start, pages and end.
#include "app/WizardForm.h"

#include "app/CloudShareForm.h"
#include "app/LogonBox.h"
#include "app/ScreenLauncher.h"
#include "app/WizardCommandLine.h"
#include "app/WizardSteps.h"
#include "app/core/ExportTextSplitter.h"
#include "app/core/IntermediateFile.h"
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ProcessValues.h"
#include "common/SpecialFolders.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataModuleSteps.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "platform/CallerWindow.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/WizardNotebook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kBadArguments = QStringLiteral("不正な引数が渡されました。\r\rアプリケーションを強制終了します。");

QWidget* newPage(const char* name)
{
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(name));
    return w;
}

QPlainTextEdit* newMemo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    return m;
}

} // namespace

// Only the widgets are built here; the start-up checks (FormCreate, InitForm) and the log-on
// (FirstShowing, once the form is first shown) are separate later steps.
TForm1::TForm1(QWidget* AParent) : QWidget(AParent) { buildForm(); }

void TForm1::buildForm()
{
    setObjectName(QStringLiteral("Form1"));
    // A fixed border with only the close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(560, 420);

    Wizard1 = new TxWizard(this);
    Wizard1->setObjectName(QStringLiteral("Wizard1"));
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    btnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // None of the three buttons becomes the default button when it has the focus, so Enter does
    // not trigger Back, Next or Cancel by itself.
    for (QPushButton* b : {Button1, Button2, btnCancel})
        b->setAutoDefault(false);

    // page1: welcome.
    QWidget* p1 = newPage("page1");
    Memo1a = newMemo(p1, "Memo1a");
    Memo1b = newMemo(p1, "Memo1b");
    auto* l1 = new QVBoxLayout(p1);
    l1->addWidget(Memo1a, 1);
    l1->addWidget(Memo1b, 3);

    // page2: the data set.
    QWidget* p2 = newPage("page2");
    Label2a = new QLabel(p2);
    Label2a->setObjectName(QStringLiteral("Label2a"));
    Label2a->setWordWrap(true);
    btnDataSentaku = new QPushButton(QStringLiteral("データ選択を開く"), p2);
    btnDataSentaku->setObjectName(QStringLiteral("btnDataSentaku"));
    btnDataSentaku->setAutoDefault(false);
    // The table starts with no rows and is filled by btnDataSentakuClick; zero rows means no data
    // set is chosen, which Wizard1PageChanged and takeSelectedDataInfo test.
    listDataInfo = new QTableWidget(0, 2, p2);
    listDataInfo->setObjectName(QStringLiteral("listDataInfo"));
    listDataInfo->setHorizontalHeaderLabels({QStringLiteral("項目"), QStringLiteral("内容")});
    listDataInfo->horizontalHeader()->setStretchLastSection(true);
    listDataInfo->verticalHeader()->hide();
    listDataInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label2c =
        new QLabel(QStringLiteral("対象のデータが正しく指定されているか確認し、[次へ]をクリックしてください。"), p2);
    Label2c->setObjectName(QStringLiteral("Label2c"));
    Label2c->setWordWrap(true);
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(Label2a);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(btnDataSentaku);
    row2->addStretch();
    l2->addLayout(row2);
    l2->addWidget(listDataInfo, 1);
    l2->addWidget(Label2c);

    // page4: the output file.
    QWidget* p4 = newPage("page4");
    Label4a = new QLabel(p4);
    Label4a->setObjectName(QStringLiteral("Label4a"));
    Label4a->setWordWrap(true);
    GroupBox4 = new QGroupBox(QStringLiteral("中間ﾌｧｲﾙ"), p4);
    Edit4a = new QLineEdit(GroupBox4);
    Edit4a->setObjectName(QStringLiteral("Edit4a"));
    BitBtn4a = new QPushButton(QStringLiteral("参照"), GroupBox4);
    BitBtn4a->setObjectName(QStringLiteral("BitBtn4a"));
    BitBtn4a->setAutoDefault(false);
    auto* g4 = new QHBoxLayout(GroupBox4);
    g4->addWidget(Edit4a, 1);
    g4->addWidget(BitBtn4a);
    Label4b =
        new QLabel(QStringLiteral("中間ファイル名が正しく指定されているか確認し、[次へ]をクリックしてください。"), p4);
    Label4b->setObjectName(QStringLiteral("Label4b"));
    Label4b->setWordWrap(true);
    auto* l4 = new QVBoxLayout(p4);
    l4->addWidget(Label4a);
    l4->addWidget(GroupBox4);
    l4->addStretch();
    l4->addWidget(Label4b);

    // page5: the summary.
    QWidget* p5 = newPage("page5");
    Memo5a = newMemo(p5, "Memo5a");
    Memo5a->setPlainText(
        QStringLiteral("以上で設定が完了しました。\n内容を確認し、よろしければ[完了]をクリックしてください。"));
    Memo5b = newMemo(p5, "Memo5b");
    auto* l5 = new QVBoxLayout(p5);
    l5->addWidget(Memo5a, 1);
    l5->addWidget(Memo5b, 3);

    // The notebook order is page1, page2, page4, page5; FormCreate removes page4 again when a
    // caller is named, so Next goes from page2 straight to the summary.
    for (QWidget* p : {p1, p2, p4, p5})
        Wizard1->addWidget(p);
    // The summary lines up in columns: a fixed-pitch font, found when the page first shows
    // (the log-on, shown first, does not need it).
    connect(Wizard1, &QStackedWidget::currentChanged, Memo5b, [this, p5, set = false]() mutable {
        if (!set && Wizard1->currentWidget() == p5) {
            Memo5b->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            set = true;
        }
    });
    Wizard1->SetNextButtonCap(QStringLiteral("次へ(&N) >"));
    Wizard1->SetNextButtonFinCap(QStringLiteral("完了(&F)"));
    Wizard1->SetBackButtonCap(QStringLiteral("< 戻る(&B)"));
    // Button2 is driven as Next and Button1 as Back; their captions come from the three captions
    // set just above, including the Finish caption.
    Wizard1->SetNextButton(Button2);
    Wizard1->SetBackButton(Button1);
    // Wizard1NextClicking can veto the page change through the bool it receives; Wizard1NextClick
    // only acts on the final page.
    Wizard1->OnNextClicking = [this](QObject* s, bool f, bool& allow) { Wizard1NextClicking(s, f, allow); };
    Wizard1->OnNextClick = [this](QObject* s, bool f) { Wizard1NextClick(s, f); };
    Wizard1->OnPageChanged = [this](QObject* s) { Wizard1PageChanged(s); };
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnDataSentaku, &QPushButton::clicked, this, [this] { btnDataSentakuClick(); });
    connect(BitBtn4a, &QPushButton::clicked, this, [this] { BitBtn4aClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Wizard1, 1);
    main->addLayout(buttons);

    xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
}

// Pages are found by object name with a linear search, so the names given to newPage are the keys;
// a removed page is no longer in the notebook and gives nullptr.
QWidget* TForm1::page(const QString& AName) const
{
    for (int i = 0; i < Wizard1->count(); ++i)
        if (Wizard1->widget(i)->objectName() == AName)
            return Wizard1->widget(i);
    return nullptr;
}

QString TForm1::currentPageName() const
{
    QWidget* w = Wizard1->currentWidget();
    return w ? w->objectName() : QString();
}

void TForm1::removePage(const QString& AName)
{
    if (QWidget* w = page(AName)) {
        // The page leaves the notebook at once, so page() stops finding it; its deletion waits for
        // the event loop.
        Wizard1->removeWidget(w);
        w->deleteLater();
    }
}

// stop only shows the error; each caller returns false itself so that start-up ends.
void TForm1::stop(const QString& AText) { platform::showMessage(platform::MessageKind::Error, AText); }

bool TForm1::FormCreate(const QStringList& AArguments)
{
    // 1. The upward seams are installed at start-up (installProgramParts).
    // 2.
    FWindowsDrive = QStringLiteral("/"); // the root of this system's file tree
    // 2 is the end state of any end that is neither a created file (0) nor a cancel (1), so a
    // start-up that stops early reports 2.
    EndState = 2;
    Wizard1->setCurrentWidget(page(QStringLiteral("page1")));
    // 3. The command line.
    const TWizardCommandLine line = fnReadWizardCommandLine(AArguments);
    // Started without an argument: no caller, so nothing is disabled or posted, and the output
    // file is named on page4.
    if (line.Empty) {
        PHandle = MessageID = FunctionID = 0;
        ExpFilePath.clear();
    } else {
        // Extra arguments are refused, but when the numbers read, they are kept so that the
        // destructor can still post end state 2 to that window.
        if (line.ExtraArguments) {
            // The caller that passed its path without quotes still learns that the run
            // ended: when the first argument names its window, it gets end state 2.
            if (line.Numbers) {
                PHandle = line.Handle;
                MessageID = line.Message;
                FunctionID = line.Function;
            }
            stop(kBadArguments);
            return false;
        }
        if (!line.Numbers) {
            // A window or message number that is not a number names no caller: nothing
            // is disabled and nothing posted.
            stop(kBadArguments);
            return false;
        }
        PHandle = line.Handle;
        MessageID = line.Message;
        FunctionID = line.Function;
        ExpFilePath = line.ExpFilePath;
        // The caller stays disabled for the whole run; callerHandshake re-enables it from the
        // destructor.
        platform::CallerWindow(PHandle).enable(false);
        // With a caller the output path comes from the command line, so the page that names it is
        // dropped.
        removePage(QStringLiteral("page4"));
    }
    // 4. "AppInfo.ini".
    const int appInfo = fnReadAppInfo(startup::appInfoExeName(), AppInfo);
    if (appInfo != AppInfoRead) {
        stop(fnAppInfoErrorText(appInfo));
        return false;
    }
    // 5.
    if (AppInfo.OEM == QStringLiteral("HalvernData"))
        EditionKbn = 1;
    // 6.
    startup::setProductConstants();
    // 7. The export object.
    DataExpInfo = std::make_unique<THojinZeiGenkaDataExport>(QCoreApplication::applicationFilePath(), ExpFilePath,
                                                             static_cast<int>(FunctionID));
    // An export object without a target application counts as a failed initialisation.
    if (DataExpInfo->RENDOSAKIAPP.isEmpty()) {
        stop(QStringLiteral("起動情報の初期化に失敗しました。アプリケーションを強制終了します。"));
        return false;
    }
    // 8. The installed accounting product.
    if (!startup::isVersionAtLeast(DataExpInfo->PGVER, DataExpInfo->VSZPERMITVER)) {
        stop(QStringLiteral("このアプリケーションはインストールされている「") + AppInfo.AppTitle +
             QStringLiteral("」のバージョンに対応していません。") + QStringLiteral("\r") +
             QStringLiteral("バージョン:") + DataExpInfo->VSZPERMITVER +
             QStringLiteral("以降をインストールしてください。") + QStringLiteral("\r") + QStringLiteral("\r") +
             QStringLiteral("アプリケーションを強制終了します。"));
        return false;
    }
    // 9.
    FMyDoc = fnGetMyDocumentsDir();
    // Both are reset here; the data-set steps set them when a data set is accepted.
    FZenkaiDataPath.clear();
    FDataSentakuFlg = false;
    setWindowTitle(DataExpInfo->RENDOCAPTION);
    // 10. The texts of the pages and the output path.
    const QString pg = DataExpInfo->PGNAME;
    const QString target = DataExpInfo->RENDOSAKIAPP;
    Memo1a->setPlainText(
        PHandle == 0
            ? QStringLiteral("『%1』から『%2』へデータを連動させるための中間ファイルを作成します。").arg(pg, target)
            : QStringLiteral("『%1』から『%2』へデータの連動を行います。").arg(pg, target));
    Memo1b->setPlainText(QStringLiteral("『%1』が起動している場合は終了してください。").arg(pg) +
                         QStringLiteral("\n\n\n\n\n\n") +
                         QStringLiteral("作成を始めるには[次へ]をクリックしてください。"));
    Label2a->setText(QStringLiteral("連動元となる対象データを「データ選択を開く」ボタンを押して指定します。"));
    // Label4a is only filled for a stand-alone run, the only case where page4 is kept.
    if (PHandle == 0)
        Label4a->setText(QStringLiteral("連動先となる『%1』で使用する中間ファイルを指定します。").arg(target));
    Edit4a->setText(DataExpInfo->ExpFilePath);
    return true;
}

bool TForm1::InitForm()
{
    FErrorMessage = QStringLiteral("アプリケーションの初期化に失敗しました。\r%1を終了します。").arg(QString());
    // Any std::exception from the settings or the data module becomes the one initialisation
    // message and a false result.
    try {
        initSystemDefinitions();
        QGuiApplication::setApplicationDisplayName(DataExpInfo->RENDOCAPTION);
        setWindowTitle(DataExpInfo->RENDOCAPTION);
        // The data module is made only when none exists yet, so a repeated call reuses it.
        if (!DM)
            DM = new TDM();
        // The data module answers its own file tests and damage check.
        setAccFileTests(DM);
        setDamageCheck(DM);
    } catch (const std::exception&) {
        platform::showMessage(platform::MessageKind::Error, FErrorMessage, {platform::MbYes});
        return false;
    }
    return true;
}

void TForm1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show centres the form on its screen and starts the log-on; later shows do
    // nothing more.
    if (!FShownOnce) {
        FShownOnce = true;
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        // The zero-delay timer runs FirstShowing from the event loop after showEvent returns, so
        // the modal log-on opens over a form that is already shown.
        QTimer::singleShot(0, this, [this] { FirstShowing(); });
    }
}

bool TForm1::FirstShowing()
{
    repaint();
    SystemDef.AppName = QStringLiteral("Velmar連動コンポーネント");
    // The log-on.
    bool logOn = false;
    {
        // The box lives only in this block; when InitFlg is false it is never shown and the log-on
        // counts as failed.
        TLogonBox box(nullptr);
        if (box.InitFlg())
            logOn = box.exec() == QDialog::Accepted;
    }
    FLogOn = logOn;
    // The settings connection counts as open only after a successful log-on, so closeConnections
    // deletes the log-on information only then.
    FDefConnected = logOn;
    if (!logOn) {
        if (DM)
            DM->IBDatabaseDEF.disconnect();
        pcTerminateApplication();
        return false;
    }
    IWizardSessionSteps& session = wizardSessionSteps();
    // When the operator's settings cannot be read, the log-on information is deleted before the
    // application is terminated.
    if (session.fnGetSYSDEF()) {
        session.SetGengoRecord();
        return true;
    }
    session.DeleteLogonInfo();
    pcTerminateApplication();
    return false;
}

void TForm1::btnCancelClick()
{
    const int r = platform::showMessage(
        platform::MessageKind::Information,
        QStringLiteral("[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r"),
        {platform::MbYes, platform::MbNo});
    if (r == platform::MbYes) {
        // Only Yes ends the run, as cancelled (1); No leaves the wizard where it was.
        EndState = 1;
        closeByProgram();
    }
}

void TForm1::closeByProgram()
{
    // close() calls closeEvent before it returns, so the flag is set exactly for this close and
    // tells closeEvent not to overwrite EndState.
    FClosingByProgram = true;
    close();
    FClosingByProgram = false;
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // The close box stays dead while the export runs (the progress window only disables
    // the wizard, which does not stop a close request): the export would lose its
    // connections under it.
    if (FExporting) {
        e->ignore();
        return;
    }
    // The window's own close box: the operator cancelled.
    if (!FClosingByProgram)
        EndState = 1;
    // The connections are closed on every accepted close, whether the program or the operator
    // asked for it.
    closeConnections();
    e->accept();
}

void TForm1::closeConnections()
{
    // Without a data module there is nothing to disconnect, so only the flags are cleared.
    if (!DM) {
        FDatConnected = false;
        FDefConnected = false;
        return;
    }
    if (FDatConnected && !SystemDef.IBPATHDAT.trimmed().isEmpty()) {
        IWizardDataSetSteps& steps = wizardDataSetSteps();
        // Direction 1 sends the cloud copy; a result of 1 or more means done or not applicable.
        const bool cloudSent = steps.cloudTransfer(*this, 1) >= 1;
        // Connected again when the cloud step left it closed, and then always
        // disconnected: the per-data ini loses its in-use mark and the data-list row is
        // refreshed either way.
        if (!DM->IBDatabaseDAT.connected())
            DM->fnAccDatConnected(SystemDef.SERVERNAME, SystemDef.IBPATHDAT, false);
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, true, true, false);
        FDatConnected = false;
        // The shared copy is sent back only after the cloud step reported done or not applicable.
        if (cloudSent)
            steps.KyoyuDataSousin(*this, SystemDef.KyoyuDataAutoCopy);
    }
    if (FDefConnected) {
        // The settings database is connected again when it was closed, so the log-on information
        // can be deleted before the final disconnect.
        if (!DM->IBDatabaseDEF.connected())
            DM->fnAccDefConnected(SystemDef.SERVERNAME, true);
        wizardSessionSteps().DeleteLogonInfo();
        DM->IBDatabaseDEF.disconnect();
    }
    // Cleared even when no settings connection was counted, so a second call does nothing.
    FDefConnected = false;
}

void TForm1::callerHandshake()
{
    // Bringing to front and enabling run whatever PHandle is; the message is posted only when a
    // caller window was named (PHandle not 0).
    platform::CallerWindow caller(PHandle);
    caller.bringToFront();
    caller.enable(true);
    if (PHandle != 0)
        caller.postMessage(MessageID, FunctionID, EndState);
}

TForm1::~TForm1()
{
    // Whatever fails while the owned objects go, the caller is told how the run ended.
    try {
        DataExpInfo.reset(); // writes the export settings back
    } catch (...) {
    }
    // The two fonts belong to SystemDef; each pointer is nulled after its delete so that nothing
    // can free or use it again.
    delete SystemDef.DefaultFont;
    SystemDef.DefaultFont = nullptr;
    delete SystemDef.NowFont;
    SystemDef.NowFont = nullptr;
    // The handshake comes last, after every owned object has gone, so it reports the final
    // EndState.
    callerHandshake();
}

// The file-or-folder dialog of data operations, with its history of places.
#include "datasets/selection/FileOperationBox.h"

#include "common/FileOperations.h"
#include "common/FolderDialogs.h"
#include "common/IniHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "datasets/selection/HintMemo.h"
#include "datasets/selection/RoundRectButton.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "print/FileDialogForms.h"
#include "ui/FormModalResult.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/PlButton.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// Caps the HISTn lines SaveHistory writes. LoadHistory reads every line of the section regardless
// of this count.
constexpr int kHistoryCount = 8;
// The hint memo's height at design; FitHintArea makes it taller for longer hints.
constexpr int kHintHeight = 54;

// The path is first turned into its local form when toLocalPath gives one, and is used as given
// otherwise. An empty path never counts as a folder.
bool folderExists(const QString& APath)
{
    if (APath.isEmpty())
        return false;
    const QString local = platform::toLocalPath(APath).value_or(APath);
    return QFileInfo(local).isDir();
}

// Converts the same way as folderExists, but keeps an empty path empty.
QString localOf(const QString& APath)
{
    return APath.isEmpty() ? QString() : platform::toLocalPath(APath).value_or(APath);
}

} // namespace

TFileOperationBox::TFileOperationBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    // The caller reads the results after the dialog closed.
    HideOnClose = true;
    // InitFlg is set only at the end of this body, so SetPrepare does nothing until every control
    // exists. pnlBottom starts at y 162 with height 100, filling the 262-pixel dialog below the
    // file name.
    RunFormCreate([this] {
        setObjectName(QStringLiteral("FileOperationBox"));
        resize(468, 262);
        Position = poOwnerFormCenter;

        lblMain = new QLabel(this);
        lblMain->setObjectName(QStringLiteral("lblMain"));
        lblMain->setGeometry(12, 10, 444, 40);
        lblMain->setWordWrap(true);
        lblMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblFileSelect = new QLabel(QStringLiteral(u"保存先の場所:"), this);
        lblFileSelect->setObjectName(QStringLiteral("lblFileSelect"));
        lblFileSelect->setGeometry(12, 56, 300, 18);
        cmbFileSelect = new TxComboBox(this);
        cmbFileSelect->setObjectName(QStringLiteral("cmbFileSelect"));
        cmbFileSelect->setGeometry(12, 76, 296, 24);
        cmbFileSelect->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
        cmbFileSelect->setMaxVisibleItems(10);
        cmbFileSelect->SetDropDownWidth(500);
        btnSansyo = NewRoundRectButton(this, "btnSansyo", QStringLiteral(u"参照"), QRect(314, 75, 64, 26));
        btnHistDelete = NewRoundRectButton(this, "btnHistDelete", QStringLiteral(u"履歴削除"), QRect(384, 75, 72, 26));
        lblFileName = new QLabel(QStringLiteral(u"ファイル名:"), this);
        lblFileName->setObjectName(QStringLiteral("lblFileName"));
        lblFileName->setGeometry(12, 108, 300, 18);
        txtFileName = new TxEdit(this);
        txtFileName->setObjectName(QStringLiteral("txtFileName"));
        txtFileName->setGeometry(12, 128, 444, 24);

        pnlBottom = new QWidget(this);
        pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
        pnlBottom->setGeometry(0, 162, 468, 100);
        HintArea = new QPlainTextEdit(pnlBottom);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(8, 2, 452, kHintHeight);
        HintArea->setReadOnly(true);
        HintArea->setFocusPolicy(Qt::NoFocus);
        HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        btnOK = NewRoundRectButton(pnlBottom, "btnOK", QStringLiteral("OK"), QRect(274, 64, 90, 28));
        btnCancel = NewRoundRectButton(pnlBottom, "btnCancel", QStringLiteral(u"キャンセル"), QRect(370, 64, 90, 28));
        // Cancel closes with modal result 2. OK sets its result itself in btnOKClick, so that a
        // failed check can leave the dialog open.
        btnCancel->SetModalResult(2);

        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        useJapaneseFileForms(*OpenDialog1);
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
        SaveDialog1 = new QFileDialog(this);
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        useJapaneseFileForms(*SaveDialog1);
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);

        connect(btnSansyo, &QAbstractButton::clicked, this, [this] { btnSansyoClick(); });
        connect(btnHistDelete, &QAbstractButton::clicked, this, [this] { btnHistDeleteClick(); });
        connect(btnOK, &QAbstractButton::clicked, this, [this] { OKButtonClick(); });

        // Reading and writing the history are off until a caller such as SetBackupFolderChoice
        // turns them on.
        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        Child_OKButton = btnOK;
        IniRead = false;
        IniWrite = false;
        IniFolder = SystemDef.INI;
        MainCaptionColor = palette().color(QPalette::WindowText);
        InitFlg = true;
    });
}

TFileOperationBox::~TFileOperationBox() = default;

// IniFolder gets a trailing delimiter before IniFile is appended.
QString TFileOperationBox::FIniFullPath() const { return fnIncludeDelimiter(IniFolder) + IniFile; }

void TFileOperationBox::SetBackupFolderChoice(int AProcType, const QString& ATitle, const QString& AMainCaption,
                                              const QString& AFolderHint)
{
    ProcType = AProcType;
    IniRead = true;
    IniWrite = true;
    IniFolder = SystemDef.INI;
    IniFile = QStringLiteral("history.ini");
    IniSection = QStringLiteral("DataBackFolder");
    WindowTitle = ATitle;
    MainCaption = AMainCaption;
    MainCaptionColor = QColor(Qt::red);
    FileCaption = QStringLiteral(u"保存先の場所:");
    DefaultFolder = SystemDef.USER;
    DefaultFile.clear();
    FolderHint = AFolderHint;
    FileHint.clear();
    DefaultExt.clear();
    DefaultFileFilter.clear();
}

void TFileOperationBox::SetPrepare(bool AValue)
{
    // Does nothing for false, or before the constructor finished creating the controls.
    if (!AValue || !InitFlg)
        return;
    // 1. Hints.
    cmbFileSelect->setToolTip(FolderHint);
    btnSansyo->setToolTip(FolderHint);
    // Only the part after the "|" is shown in the hint memo and measured by FitHintArea.
    btnHistDelete->setToolTip(QStringLiteral(u"履歴を削除します。|履歴を削除します。"));
    txtFileName->setToolTip(FileHint);
    btnOK->setToolTip(QStringLiteral(u"処理を確定します。"));
    btnCancel->setToolTip(QStringLiteral(u"処理をキャンセルします。"));
    // 2. File or folder.
    lblFileName->setVisible(FileMode());
    txtFileName->setVisible(FileMode());
    // In the folder modes the file name is cleared, so btnOKClick builds the result from the place
    // alone.
    txtFileName->setText(FileMode() ? DefaultFile : QString());
    // 3. The texts.
    btnHistDelete->setVisible(IniWrite);
    setWindowTitle(WindowTitle);
    lblMain->setText(MainCaption);
    QPalette pal = lblMain->palette();
    pal.setColor(QPalette::WindowText, MainCaptionColor);
    lblMain->setPalette(pal);
    // An empty FileCaption keeps the caption set at design.
    if (!FileCaption.isEmpty())
        lblFileSelect->setText(FileCaption);
    // 4. The history.
    LoadHistory();
    // Runs last, because it measures the tooltips set above.
    FitHintArea();
    FirstTimeFlg = false;
}

void TFileOperationBox::FitHintArea()
{
    // Takes the tooltip of every descendant widget, hidden ones included.
    QStringList hints;
    for (const QWidget* w : findChildren<QWidget*>())
        if (!w->toolTip().isEmpty())
            hints << w->toolTip();
    // The target height is never below 54, so delta can also be negative and shrink the dialog
    // back. For example, a hint needing 80 pixels in a 54-pixel memo gives delta 26: the memo
    // grows by 26, OK and Cancel move down 26, and the panel and dialog grow by 26. A second call
    // with the same hints returns at delta 0.
    const int delta = std::max(kHintHeight, HintMemoHeight(HintArea, hints)) - HintArea->height();
    if (delta == 0)
        return;
    HintArea->resize(HintArea->width(), HintArea->height() + delta);
    for (QWidget* button : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btnCancel)})
        button->move(button->x(), button->y() + delta);
    pnlBottom->resize(pnlBottom->width(), pnlBottom->height() + delta);
    resize(width(), height() + delta);
}

void TFileOperationBox::LoadHistory()
{
    // The combo and both lists are rebuilt from the ini file on each call.
    cmbFileSelect->clear();
    FHistory.clear();
    FHistoryName.clear();
    // When the folder, file or section is empty, no history is read and only DefaultFolder can be
    // offered.
    if (!IniFolder.isEmpty() && !IniFile.isEmpty() && !IniSection.isEmpty()) {
        QString text;
        if (fnReadIniSection(FIniFullPath(), IniSection, text)) {
            // The section text is split at CR LF only, and empty lines are dropped.
            for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                FHistory << line;
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                // A line "HIST1=C:\Data" gives the name "C:\Data", everything after the first "=".
                // A line without "=" gives an empty name, so both lists stay the same length.
                FHistoryName << (eq < 0 ? QString() : line.mid(eq + 1));
            }
        }
    }
    cmbFileSelect->addItems(FHistoryName);
    // DefaultFolder is added after the history unless an identical name is already there (the
    // comparison is case-sensitive). Item 0 is the newest place, or DefaultFolder when there is no
    // history.
    if (!DefaultFolder.isEmpty() && !FHistoryName.contains(DefaultFolder))
        cmbFileSelect->addItem(DefaultFolder);
    if (cmbFileSelect->count() > 0)
        cmbFileSelect->SetItemIndex(0);
}

void TFileOperationBox::KeepChosenPlace()
{
    // Writes at most once per OK. Further calls do nothing until the next OK sets the flag again.
    if (!FPlacePending)
        return;
    FPlacePending = false;
    SaveHistory();
}

void TFileOperationBox::SaveHistory()
{
    // Uses the combo text as shown. Earlier entries equal to it in any letter case are removed
    // before it goes first: with history [C:\A, D:\B], choosing d:\b gives [d:\b, C:\A].
    const QString place = cmbFileSelect->Text();
    for (qsizetype i = FHistoryName.size() - 1; i >= 0; --i)
        if (FHistoryName[i].compare(place, Qt::CaseInsensitive) == 0)
            FHistoryName.removeAt(i);
    FHistoryName.prepend(place);
    FHistory.clear();
    // Only the first eight names are written as HIST1 to HIST8. FHistoryName itself keeps any
    // older names in memory.
    for (int i = 0; i < kHistoryCount && i < FHistoryName.size(); ++i)
        FHistory << QStringLiteral("HIST%1=%2").arg(i + 1).arg(FHistoryName[i]);
    pcWriteIniSection(FIniFullPath(), IniSection, FHistory);
}

void TFileOperationBox::PutPlace(const QString& APlace)
{
    // MatchFixedString compares the whole text ignoring case, so an existing item is selected
    // rather than duplicated.
    int index = cmbFileSelect->findText(APlace, Qt::MatchFixedString);
    if (index < 0) {
        cmbFileSelect->insertItem(0, APlace);
        index = 0;
    }
    cmbFileSelect->SetItemIndex(index);
}

QString TFileOperationBox::Place() const { return fnExcludeDelimiter(cmbFileSelect->Text()); }

void TFileOperationBox::btnSansyoClick()
{
    // File modes start the dialog at the typed place, or at DefaultFolder when that place is empty
    // or missing. The file name falls back to DefaultFile.
    if (FileMode()) {
        QString folder = Place();
        if (folder.isEmpty() || !folderExists(folder))
            folder = DefaultFolder;
        QString file = fnTrimWide(txtFileName->text());
        if (file.isEmpty())
            file = DefaultFile;
        // ProcType 0 uses the open dialog, which accepts only existing files. Any other file mode
        // uses the save dialog.
        QFileDialog* dialog = ProcType == 0 ? OpenDialog1 : SaveDialog1;
        dialog->setWindowTitle(QStringLiteral(u"ファイルの選択"));
        QStringList filters;
        // With DefaultFileFilter "CSV" and DefaultExt "Csv" the first filter reads "CSV (*.csv
        // *.CSV)". The catch-all filter is always added last.
        if (!DefaultFileFilter.isEmpty() && !DefaultExt.isEmpty())
            filters
                << QStringLiteral("%1 (*.%2 *.%3)").arg(DefaultFileFilter, DefaultExt.toLower(), DefaultExt.toUpper());
        filters << QStringLiteral(u"すべてのﾌｧｲﾙ(*.*) (*)");
        dialog->setNameFilters(filters);
        dialog->setDefaultSuffix(DefaultExt);
        // The save dialog always starts in the default folder.
        dialog->setDirectory(localOf(ProcType == 0 ? folder : DefaultFolder));
        dialog->selectFile(file);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        // The chosen file is converted back to system form. Its folder goes into the combo and its
        // name into the file edit.
        const QString chosen = platform::toSystemPath(dialog->selectedFiles().first());
        const QFileInfo info(chosen);
        PutPlace(fnExcludeDelimiter(info.path()));
        txtFileName->setText(info.fileName());
        return;
    }
    // In the folder modes fnSelectSaveFolder edits path in place. Only a true return puts the new
    // place in the combo.
    QString path = cmbFileSelect->Text();
    if (fnSelectSaveFolder(QStringLiteral(u"フォルダの選択"), path, false))
        PutPlace(fnExcludeDelimiter(path));
}

bool TFileOperationBox::btnOKClick()
{
    // The result is reset to 0 first, so every early return keeps the dialog open.
    SetFormModalResult(this, 0);
    const QString file = fnTrimWide(txtFileName->text());
    if (FileMode() && file.isEmpty()) {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"ファイル名を入力または[参照]ボタンより選択して下さい。\r"),
                              {platform::MbYes});
        return false;
    }
    QString place = cmbFileSelect->Text();
    // A false return from the folder check leaves the dialog open with result 0.
    if (!fnCheckSaveFolder(place))
        return false;
    place = fnExcludeDelimiter(place); // the Documents folder when the operator took it
    FResultFilePath = FileMode() ? fnIncludeDelimiter(place) + file : place;
    // With HistoryAfterSuccess the place waits for KeepChosenPlace. Otherwise it is written at
    // once. Without IniWrite it is never written.
    FPlacePending = IniWrite && HistoryAfterSuccess;
    if (IniWrite && !HistoryAfterSuccess)
        SaveHistory();
    SetFormModalResult(this, 1);
    return true;
}

void TFileOperationBox::btnHistDeleteClick()
{
    if (platform::showMessage(platform::MessageKind::Confirmation,
                              QStringLiteral(u"履歴を削除します。よろしいですか？"),
                              {platform::MbOk, platform::MbCancel}) != platform::MbOk)
        return;
    // After confirmation only the current place is kept. SaveHistory then writes it alone as
    // HIST1.
    const QString current = cmbFileSelect->Text();
    cmbFileSelect->clear();
    cmbFileSelect->addItem(current);
    cmbFileSelect->SetItemIndex(0);
    FHistoryName.clear();
    SaveHistory();
}

void TFileOperationBox::ShowingChanged()
{
    // Focus goes to the file name when it is shown and enabled. The Ex1 dialog can disable it, and
    // then the place combo gets the focus instead.
    if (!ShowingReady())
        return;
    if (txtFileName->isVisibleTo(this) && txtFileName->isEnabled())
        txtFileName->setFocus(Qt::OtherFocusReason);
    else
        cmbFileSelect->setFocus(Qt::OtherFocusReason);
}

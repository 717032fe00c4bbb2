// The dialog shown before a report is printed, and its stored colour settings.
#include "ui/PrintDlg.h"

#include "common/DatabaseSeams.h"
#include "common/FbErrorReport.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/TransactionOrReport.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "ui/FormModalResult.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/PrnColorSet.h"
#include "ui/ScreenCursor.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QToolButton>

namespace {

// The width fnStyleRecordID pads every style record id to.
constexpr int kRecordIdLength = 40; // STYLECOLOR.STYLENAME
// The heights the dialog takes for its areas are outer heights, with the title bar and
// frame the dialog was laid out with.
constexpr int kDesignFrameHeight = 29;
// Outer heights, from which GamenSettei subtracts kDesignFrameHeight. The colour area gives 250 -
// 29 = 221 pixels, and the start page area gives 300 - 29 = 271 pixels.
constexpr int kColorAreaHeight = 250;
constexpr int kStartPageAreaHeight = 300;

// The option lines as text: every line ended by CR LF, as the platform's string lists
// give their text.
QString linesText(const QStringList& ALines)
{
    // Every line, the last included, gets CR LF. So ["C010=1"] becomes "C010=1\r\n", and an empty
    // list gives an empty string.
    QString out;
    for (const QString& line : ALines)
        out += line + QStringLiteral("\r\n");
    return out;
}

QStringList textLines(const QString& AText)
{
    // Lines may end with CR LF, a lone CR or a lone LF. So text written by linesText, or by any
    // other writer of SSTR, splits the same way.
    QStringList lines = AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The final line ending leaves an empty piece after the split; dropping it lets textLines undo
    // linesText. For example, "C010=1\r\n" gives ["C010=1"], and empty text gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The value of the first line "Name=Value" whose name equals AName (case ignored).
QString optionValue(const QStringList& ALines, const QString& AName)
{
    for (const QString& line : ALines) {
        // The name ends at the first '=', so a value may itself contain '='. Lines without '=' are
        // skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(AName, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace

TPrintDlgBox::TPrintDlgBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    RunFormCreate([this] {
        setObjectName(QStringLiteral("PrintDlgBox"));
        // The design size. The bottom panel placed below starts at 181 - 88 = 93 from the top.
        resize(457, 181);
        lblMain = new QLabel(this);
        lblMain->setObjectName(QStringLiteral("lblMain"));
        lblMain->setGeometry(16, 10, 425, 34);
        lblMain->setWordWrap(true);
        lblMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        lblColor = new QLabel(QStringLiteral(u"色指定:"), this);
        lblColor->setObjectName(QStringLiteral("lblColor"));
        lblColor->setGeometry(16, 58, 72, 18);
        grpColor = new QGroupBox(this);
        grpColor->setObjectName(QStringLiteral("grpColor"));
        grpColor->setGeometry(90, 48, 214, 36);
        btnMono = new TxRadioButton(QStringLiteral(u"白黒印刷"), grpColor);
        btnMono->setObjectName(QStringLiteral("btnMono"));
        btnMono->setGeometry(10, 9, 96, 20);
        btnMono->setChecked(true);
        btnColor = new TxRadioButton(QStringLiteral(u"カラー印刷"), grpColor);
        btnColor->setObjectName(QStringLiteral("btnColor"));
        btnColor->setGeometry(108, 9, 100, 20);
        btnColorSelect = new QToolButton(this);
        btnColorSelect->setObjectName(QStringLiteral("btnColorSelect"));
        btnColorSelect->setText(QStringLiteral(u"色選択"));
        btnColorSelect->setGeometry(312, 53, 76, 26);

        lblStartPage = new QLabel(QStringLiteral(u"開始ﾍﾟｰｼﾞ:"), this);
        lblStartPage->setObjectName(QStringLiteral("lblStartPage"));
        lblStartPage->setGeometry(16, 98, 72, 18);
        txtStartPage = new TxEdit(this);
        txtStartPage->setObjectName(QStringLiteral("txtStartPage"));
        txtStartPage->setGeometry(90, 94, 64, 24);
        txtStartPage->SetAlignment(TAlignment::taRightJustify);
        txtStartPage->SetImeMode(TImeMode::imDisable);
        txtStartPage->setText(QStringLiteral("1"));

        chkBoth = new TxCheckBox(QStringLiteral(u"両面印刷用に余白を調整する"), this);
        chkBoth->setObjectName(QStringLiteral("chkBoth"));
        chkBoth->setGeometry(16, 128, 300, 20);

        FBottomPanel = new QWidget(this);
        FBottomPanel->setObjectName(QStringLiteral("pnlBottom"));
        HintArea = new QPlainTextEdit(FBottomPanel);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(8, 0, 441, 44);
        HintArea->setReadOnly(true);
        HintArea->setFocusPolicy(Qt::NoFocus);
        HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Preview, Copy and OK all carry modal result 1 and Cancel carries 2. The three printing
        // buttons are told apart only by FPrintResult, which btnOKClick sets.
        const auto button = [this](const char* AName, const QString& ACaption, int ALeft, int AModalResult) {
            auto* b = new TxPlButton(FBottomPanel);
            b->setObjectName(QLatin1String(AName));
            b->setGeometry(ALeft, 52, 86, 28);
            b->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
            SetButtonCaption(b, ACaption);
            b->SetModalResult(AModalResult);
            return b;
        };
        btnPreview = button("btnPreview", QStringLiteral(u"プレビュー"), 87, 1);
        btnCopy = button("btnCopy", QStringLiteral(u"コピー"), 179, 1);
        btnOK = button("btnOK", QStringLiteral("OK"), 271, 1);
        btnCancel = button("btnCancel", QStringLiteral(u"キャンセル"), 363, 2);
        // The panel is 88 pixels tall and spans the full width. resizeEvent keeps it pinned to the
        // bottom after this first placement.
        FBottomPanel->setGeometry(0, height() - 88, width(), 88);
        setTabOrder(btnMono, btnColor);
        setTabOrder(btnColor, btnColorSelect);
        setTabOrder(btnColorSelect, txtStartPage);
        setTabOrder(txtStartPage, chkBoth);
        setTabOrder(chkBoth, btnPreview);
        setTabOrder(btnPreview, btnCopy);
        setTabOrder(btnCopy, btnOK);
        setTabOrder(btnOK, btnCancel);

        // Every printing button goes through btnOKClick, so the record is saved the same way
        // whichever of them is pressed.
        connect(btnPreview, &QAbstractButton::clicked, this, [this] { btnOKClick(brprPreview); });
        connect(btnCopy, &QAbstractButton::clicked, this, [this] { btnOKClick(brprCopy); });
        connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(brprPrint); });
        connect(btnColorSelect, &QAbstractButton::clicked, this, [this] { btnColorSelectClick(); });

        // The data module's system database and its transaction (IBDatabaseDEF,
        // IBTransactionDEF), reached through its links: this unit cannot see the data
        // module's own header beside the key-style edits.
        if (IDatabaseSeams* links = databaseSeams()) {
            // Without links, IBSQL1 has no transaction. GetStyleColorRec and PutStyleColorRec then
            // return at once, and the colours from InitDefRecord stay.
            IBSQL1.setDatabase(&links->defDatabase());
            IBSQL1.setTransaction(&links->defTransaction());
        }
        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        ProcType = 0;
        UserColorUse = false;
        FPrintResult = brprNone;
        WindowTitle.clear();
        MainCaption.clear();
        MainCaptionColor = palette().color(QPalette::WindowText);
        // The optional areas and buttons start hidden. A caller sets these flags before
        // SetPrepare(true), and GamenSettei then applies them.
        ColorArea = StartPageArea = BothArea = PreviewButton = CopyButton = false;
        FOptions.clear();
        // The prefix of every style record id. A print name "abc" is looked up as "020-ABC",
        // padded to 40 characters.
        FPrefixID = QStringLiteral("020-");
        InitFlg = true;
    });
}

TPrintDlgBox::~TPrintDlgBox() { FOptions.clear(); }

void TPrintDlgBox::InitDefRecord(TDefaultPrintRec& ARec)
{
    // The colours are taken from SystemDef. A record with no stored colours, or with stored -1
    // values, therefore shows the environment's colours.
    ARec = TDefaultPrintRec();
    ARec.PrintName.clear();
    ARec.ColorKbn = 0;
    ARec.StartPage = 1;
    ARec.Both = false;
    ARec.PrintFontType = 0;
    ARec.TitleFontSize = 16;
    ARec.HeaderFontSize = 9;
    ARec.DetailFontSize = 10;
    ARec.LineColor1 = SystemDef.LineColor1;
    ARec.LineColor2 = SystemDef.LineColor2;
    ARec.NetColor1 = SystemDef.NetColor1;
    ARec.NetColor2 = SystemDef.NetColor2;
    ARec.Sonota.clear();
}

QString TPrintDlgBox::fnStyleRecordID(const QString& APrefix, const QString& APrintName)
{
    // Upper-casing makes the id independent of the letter case of the print name. For example,
    // "020-" with "Sales" and with "SALES" give the same record.
    return fnPadRightWidth(rtl::upperCase(APrefix + APrintName), kRecordIdLength, true);
}

void TPrintDlgBox::SetOKButtonToF12() { Child_OKButton = btnOK; }

void TPrintDlgBox::SetPrepare(bool AValue)
{
    if (!AValue)
        return;
    // GamenSettei still sees FirstTimeFlg before it is cleared below. Only the first
    // SetPrepare(true) resizes the dialog; later calls keep the height the user has.
    HintSettei();
    GamenSettei();
    FirstTimeFlg = false;
}

void TPrintDlgBox::GamenSettei()
{
    // The result is reset on every preparation, so Cancel or closing the window leaves brprNone.
    FPrintResult = brprNone;
    setWindowTitle(WindowTitle);
    lblMain->setText(MainCaption);
    QPalette pal = lblMain->palette();
    // An invalid MainCaptionColor falls back to the dialog's own text colour.
    pal.setColor(QPalette::WindowText,
                 MainCaptionColor.isValid() ? MainCaptionColor : palette().color(QPalette::WindowText));
    lblMain->setPalette(pal);
    lblColor->setVisible(ColorArea);
    grpColor->setVisible(ColorArea);
    btnColorSelect->setVisible(ColorArea);
    lblStartPage->setVisible(StartPageArea);
    txtStartPage->setVisible(StartPageArea);
    chkBoth->setVisible(BothArea);
    btnPreview->setVisible(PreviewButton);
    btnCopy->setVisible(CopyButton);
    if (FirstTimeFlg) {
        // Both checks may apply, and the later resize wins. With the colour and start page areas
        // both shown, the height ends at 271, not 221.
        if (ColorArea)
            resize(width(), kColorAreaHeight - kDesignFrameHeight);
        if (StartPageArea || BothArea)
            resize(width(), kStartPageAreaHeight - kDesignFrameHeight);
    }
    // This order is needed. GetStyleColorRec first replaces Sonota with the stored SSTR, and only
    // then does Fukugen read the options from it. Reversed, the check marks would come from the
    // previous text.
    GetStyleColorRec();
    SonotaValue(QStringLiteral("Fukugen"));
}

void TPrintDlgBox::HintSettei()
{
    btnMono->setToolTip(QStringLiteral(u"白黒で印刷する場合に選択します。|白黒で印刷する場合に選択します。"));
    btnColor->setToolTip(QStringLiteral(u"色付きで印刷する場合に選択します。|色付きで印刷する場合に選択します。\r\n"
                                        u"「色選択」ﾎﾞﾀﾝを押すと好みの色に変更できます。"));
    btnColorSelect->setToolTip(QStringLiteral(u"「色選択」画面を開きます。|「色選択」画面を開きます。\r\n"
                                              u"「ｶﾗｰ印刷」を行う場合の色を指定します。"));
    txtStartPage->setToolTip(QStringLiteral(u"1ﾍﾟｰｼﾞ目のﾍﾟｰｼﾞ番号を指定します。|1ﾍﾟｰｼﾞ目のﾍﾟｰｼﾞ番号を指定します。"));
    chkBoth->setToolTip(QStringLiteral(
        u"偶数ﾍﾟｰｼﾞの余白を右側に取る場合にﾁｪｯｸします。|偶数ﾍﾟｰｼﾞの余白を右側に取る場合にﾁｪｯｸします。\r\n"
        u"両面への印刷は「印刷」ﾎﾞﾀﾝ押下後に表示する「印刷」画面で「ﾌﾟﾛﾊﾟﾃｨ」ﾎﾞﾀﾝを押して設定します。"));
    btnPreview->setToolTip(QStringLiteral(u"帳票の印刷ｲﾒｰｼﾞを画面に表示します。|帳票の印刷ｲﾒｰｼﾞを画面に表示します。"));
    btnCopy->setToolTip(QStringLiteral(u"帳票の情報をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰします。|帳票の情報をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰします。\r\n"
                                       u"ｺﾋﾟｰした情報はﾜｰﾌﾟﾛｿﾌﾄ、表計算ｿﾌﾄで貼り付けられます。"));
    btnOK->setToolTip(QStringLiteral(u"帳票を印刷します。|帳票を印刷します。"));
    btnCancel->setToolTip(QStringLiteral(u"印刷を取り止めます。|印刷を取り止めます。"));
}

void TPrintDlgBox::SonotaValue(const QString& AMode)
{
    // Without a record, nothing is read into or written from the options.
    if (!DefaultPrintRec)
        return;
    // The mode is compared in upper case, so "Fukugen" and "FUKUGEN" act alike. Any other mode
    // does nothing.
    const QString mode = rtl::upperCase(AMode);
    if (mode == QLatin1String("FUKUGEN")) {
        FOptions = textLines(DefaultPrintRec->Sonota);
        // Fukugen only switches options on. A missing "C010", a value other than "1", or a hidden
        // colour area leaves ColorKbn and the radio buttons as they were.
        if (ColorArea && optionValue(FOptions, QStringLiteral("C010")) == QLatin1String("1")) {
            DefaultPrintRec->ColorKbn = 1;
            btnColor->setChecked(true);
        }
        if (BothArea && optionValue(FOptions, QStringLiteral("C020")) == QLatin1String("1")) {
            DefaultPrintRec->Both = true;
            chkBoth->setChecked(true);
        }
    } else if (mode == QLatin1String("HOZON")) {
        // Hozon rebuilds the options from scratch, so lines in Sonota other than C010 and C020 are
        // dropped. For example, ColorKbn 1 with Both false and both areas shown gives Sonota
        // "C010=1\r\n".
        FOptions.clear();
        if (ColorArea && DefaultPrintRec->ColorKbn == 1)
            FOptions << QStringLiteral("C010=1");
        if (BothArea && DefaultPrintRec->Both)
            FOptions << QStringLiteral("C020=1");
        DefaultPrintRec->Sonota = linesText(FOptions);
    }
}

void TPrintDlgBox::btnOKClick(TBrPrintModalResult AResult)
{
    if (DefaultPrintRec) {
        DefaultPrintRec->ColorKbn = btnColor->isChecked() ? 1 : 0;
        // Text that is not a number becomes 1, and so does 0. For example, "" or "0" gives 1, and
        // "5" gives 5. Negative numbers are kept as typed.
        const int page = rtl::strToIntDef(txtStartPage->text(), 1);
        DefaultPrintRec->StartPage = page == 0 ? 1 : page;
        DefaultPrintRec->Both = chkBoth->isChecked();
        // Saving runs after the fields are set, so Sonota describes the choices just made.
        SonotaValue(QStringLiteral("Hozon"));
    }
    FPrintResult = AResult;
    // The modal result is 1 for all three printing buttons; the caller reads FPrintResult to learn
    // which was pressed.
    SetFormModalResult(this, 1);
}

void TPrintDlgBox::btnColorSelectClick()
{
    auto* box = new TPrnColorSetBox(this);
    // The colour box is freed on both paths. On an exception it is deleted before the exception is
    // thrown on.
    try {
        // Mode 1 when user colours are in use.
        box->ProcType = UserColorUse ? 1 : 0;
        if (DefaultPrintRec) {
            box->SetLineColor1(DefaultPrintRec->LineColor1);
            box->SetLineColor2(DefaultPrintRec->LineColor2);
            box->SetNetColor1(DefaultPrintRec->NetColor1);
            box->SetNetColor2(DefaultPrintRec->NetColor2);
        }
        box->SetDaialogShowPlace(0, 0, 0, 0, dsOwnerCenter);
        box->SetPrepare(true);
        // Only an accepted dialog changes the record. The colours are written to the database at
        // once, not only when this dialog closes.
        if (box->exec() == 1 && DefaultPrintRec) {
            DefaultPrintRec->LineColor1 = box->LineColor1();
            DefaultPrintRec->LineColor2 = box->LineColor2();
            DefaultPrintRec->NetColor1 = box->NetColor1();
            DefaultPrintRec->NetColor2 = box->NetColor2();
            PutStyleColorRec();
        }
    } catch (...) {
        delete box;
        throw;
    }
    delete box;
}

void TPrintDlgBox::GetStyleColorRec()
{
    // Reading needs user colours, a record, a print name and a transaction. Without any of them,
    // the record keeps its current colours and Sonota.
    if (!UserColorUse || !DefaultPrintRec || DefaultPrintRec->PrintName.isEmpty() || !IBSQL1.transaction())
        return;
    const QString id = fnStyleRecordID(FPrefixID, DefaultPrintRec->PrintName);
    // A read: what it started is committed also after a failure.
    runInTransactionOrReport(*IBSQL1.transaction(), fb::EndRule::Commit,
                             {QStringLiteral("TPrintDlgBox.GetStyleColorRec"),
                              QStringLiteral(u"ユーザー別帳票色情報の取得に失敗しました。")},
                             [&] {
                                 IBSQL1.close();
                                 IBSQL1.setSql(
                                     QStringLiteral("SELECT LINECOLOR1,LINECOLOR2,NETCOLOR1,NETCOLOR2,SSTR FROM "
                                                    "STYLECOLOR\nWHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
                                 IBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
                                 IBSQL1.paramByName(QStringLiteral("STYLENAME")).setString(id);
                                 // If no row matches, the record is left as it was. If several
                                 // rows match, the last one read wins.
                                 for (IBSQL1.execQuery(); !IBSQL1.eof(); IBSQL1.next()) {
                                     const auto colour = [&](const char* AField, int& ATarget) {
                                         fb::Field& f = IBSQL1.fieldByName(QLatin1String(AField));
                                         // A null column, or one holding -1, keeps the current
                                         // value. This is how a colour saved as "same as the
                                         // environment" comes back as SystemDef's value.
                                         if (!f.isNull() && f.asInteger() != -1)
                                             ATarget = f.asInteger();
                                     };
                                     colour("LINECOLOR1", DefaultPrintRec->LineColor1);
                                     colour("LINECOLOR2", DefaultPrintRec->LineColor2);
                                     colour("NETCOLOR1", DefaultPrintRec->NetColor1);
                                     colour("NETCOLOR2", DefaultPrintRec->NetColor2);
                                     // Unlike the colours, SSTR always replaces Sonota. A null
                                     // SSTR is read through asString.
                                     DefaultPrintRec->Sonota = IBSQL1.fieldByName(QStringLiteral("SSTR")).asString();
                                 }
                                 IBSQL1.close();
                             });
}

void TPrintDlgBox::PutStyleColorRec()
{
    if (!UserColorUse || !DefaultPrintRec || DefaultPrintRec->PrintName.isEmpty() || !IBSQL1.transaction())
        return;
    const QString id = fnStyleRecordID(FPrefixID, DefaultPrintRec->PrintName);
    // Writing rolls back on failure, so a failed insert or update leaves no half-written row.
    runInTransactionOrReport(
        *IBSQL1.transaction(), fb::EndRule::RollBack,
        {QStringLiteral("TPrintDlgBox.PutStyleColorRec"), QStringLiteral(u"ユーザー別帳票色情報の更新に失敗しました。"),
         true, false},
        [&] {
            IBSQL1.close();
            IBSQL1.setSql(QStringLiteral("SELECT COUNT(OPCODE) AS RECCNT FROM STYLECOLOR\n"
                                         "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
            IBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            IBSQL1.paramByName(QStringLiteral("STYLENAME")).setString(id);
            IBSQL1.execQuery();
            // The row count decides between UPDATE and INSERT. A query that returns no row counts
            // as 0, which leads to an insert.
            const qint64 count = IBSQL1.eof() ? 0 : IBSQL1.fieldByName(QStringLiteral("RECCNT")).asInt64();
            IBSQL1.close();
            if (count > 0)
                IBSQL1.setSql(QStringLiteral(
                    "UPDATE STYLECOLOR SET OPCODE=:OPCODE,STYLENAME=:STYLENAME,LINECOLOR1=:LINECOLOR1,"
                    "LINECOLOR2=:LINECOLOR2,LINECOLOR3=:LINECOLOR3,LINECOLOR4=:LINECOLOR4,LINECOLOR5=:LINECOLOR5,"
                    "NETCOLOR1=:NETCOLOR1,NETCOLOR2=:NETCOLOR2,SSTR=:SSTR\n"
                    "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
            else
                IBSQL1.setSql(QStringLiteral(
                    "INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1,LINECOLOR2,LINECOLOR3,LINECOLOR4,LINECOLOR5,"
                    "NETCOLOR1,NETCOLOR2,SSTR)\n"
                    "VALUES(:OPCODE,:STYLENAME,:LINECOLOR1,:LINECOLOR2,:LINECOLOR3,:LINECOLOR4,:LINECOLOR5,"
                    ":NETCOLOR1,:NETCOLOR2,:SSTR)"));
            IBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            IBSQL1.paramByName(QStringLiteral("STYLENAME")).setString(id);
            // A colour equal to the environment's is kept as -1, so that it follows the
            // environment colours when they change.
            const auto colour = [&](const char* AField, int AValue, int AEnvironment) {
                // For example, a LineColor1 equal to SystemDef.LineColor1 is stored as -1.
                // GetStyleColorRec then skips it, so the colour keeps following the environment.
                IBSQL1.paramByName(QLatin1String(AField)).setInteger(AValue != AEnvironment ? AValue : -1);
            };
            colour("LINECOLOR1", DefaultPrintRec->LineColor1, SystemDef.LineColor1);
            colour("LINECOLOR2", DefaultPrintRec->LineColor2, SystemDef.LineColor2);
            colour("NETCOLOR1", DefaultPrintRec->NetColor1, SystemDef.NetColor1);
            colour("NETCOLOR2", DefaultPrintRec->NetColor2, SystemDef.NetColor2);
            // The columns this dialog never edits are always written as -1.
            for (const char* unused : {"LINECOLOR3", "LINECOLOR4", "LINECOLOR5"})
                IBSQL1.paramByName(QLatin1String(unused)).setInteger(-1);
            IBSQL1.paramByName(QStringLiteral("SSTR")).setString(DefaultPrintRec->Sonota);
            IBSQL1.execute();
            IBSQL1.close();
        });
}

void TPrintDlgBox::FormShow(QObject* Sender)
{
    TBSDI::FormShow(Sender);
    CloseIfInitFailed(platform::MbOk);
}

void TPrintDlgBox::FormActivate(QObject* Sender)
{
    TBSDI::FormActivate(Sender);
    // Focus is set only when the dialog is visible; otherwise OK would not take it.
    if (isVisible())
        btnOK->setFocus(Qt::OtherFocusReason);
    SetScreenCursorDefault();
}

void TPrintDlgBox::FormClose(QObject* Sender, TCloseAction& Action)
{
    TBSDI::FormClose(Sender, Action);
    // Closing only hides the dialog, so its fields stay readable by the caller. Colours are
    // written again on every close, Cancel included.
    Action = caHide;
    PutStyleColorRec();
}

void TPrintDlgBox::resizeEvent(QResizeEvent* e)
{
    TBSDI::resizeEvent(e);
    // The hint and the buttons keep to the bottom.
    if (FBottomPanel)
        FBottomPanel->setGeometry(0, height() - FBottomPanel->height(), width(), FBottomPanel->height());
}

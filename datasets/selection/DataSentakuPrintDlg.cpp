// The data list's print dialog: the common print settings and the paper orientation.

#include "datasets/selection/DataSentakuPrintDlg.h"

#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

namespace {

// This option-line name holds the paper orientation; GamenSettei reads it and the OK and preview
// handler writes it.
const QString kOrientationKey = QStringLiteral("P010");

} // namespace

TDataSentakuPrintDlg::TDataSentakuPrintDlg(QWidget* AOwner) : TPrintDlgBox(AOwner)
{
    lblYousi = new QLabel(QStringLiteral(u"用紙向き:"), this);
    lblYousi->setObjectName(QStringLiteral("lblYousi"));
    lblYousi->setGeometry(24, 60, 80, 20);
    grpYousi = new QGroupBox(this);
    grpYousi->setObjectName(QStringLiteral("grpYousi"));
    grpYousi->setGeometry(104, 50, 200, 40);
    btnYousiTate = new TxRadioButton(QStringLiteral(u"縦"), grpYousi);
    btnYousiTate->setObjectName(QStringLiteral("btnYousiTate"));
    btnYousiTate->setGeometry(16, 12, 70, 20);
    // Portrait is the starting choice until GamenSettei reads the stored orientation.
    btnYousiTate->setChecked(true);
    btnYousiYoko = new TxRadioButton(QStringLiteral(u"横"), grpYousi);
    btnYousiYoko->setObjectName(QStringLiteral("btnYousiYoko"));
    btnYousiYoko->setGeometry(100, 12, 70, 20);
    // The common OK runs first and closes the dialog only after the click: the orientation
    // goes into the option lines before the record is stored.
    connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClickYousi(); });
    // Preview stores the orientation the same way OK does, so a preview also records the chosen
    // paper direction.
    connect(btnPreview, &QAbstractButton::clicked, this, [this] { btnOKClickYousi(); });
}

void TDataSentakuPrintDlg::SetPrepare(bool AValue)
{
    // The three areas are switched off before the common SetPrepare runs, so it already sees them
    // off.
    ColorArea = false;
    StartPageArea = false;
    BothArea = false;
    TPrintDlgBox::SetPrepare(AValue);
}

void TDataSentakuPrintDlg::GamenSettei()
{
    UserColorUse = true;
    TPrintDlgBox::GamenSettei();
    // Portrait is set again before the lookup, so a missing P010 line leaves portrait.
    btnYousiTate->setChecked(true);
    QString value;
    // The first line whose text before its first '=' equals P010 in any case counts, and its value
    // is taken as written.
    for (const QString& line : FOptions) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(kOrientationKey, Qt::CaseInsensitive) == 0) {
            value = line.mid(eq + 1);
            break;
        }
    }
    // Only the exact text "1" selects landscape; "0", " 1" or any other value gives portrait.
    if (value == QLatin1String("1"))
        btnYousiYoko->setChecked(true);
    else
        btnYousiTate->setChecked(true);
}

void TDataSentakuPrintDlg::HintSettei()
{
    TPrintDlgBox::HintSettei();
    const QString yousi = QStringLiteral(u"印刷帳票の用紙の向きを選択します。|印刷帳票の用紙の向きを選択します。\r\n"
                                         u"[横]を選択したときに限り、帳票上にコード情報を出力します。");
    btnYousiTate->setToolTip(yousi);
    btnYousiYoko->setToolTip(yousi);
    const QString preview = QStringLiteral(u"|[ﾌﾟﾚﾋﾞｭｰ]ﾎﾞﾀﾝを押すと画面上に印刷ｲﾒｰｼﾞを出力します。");
    btnPreview->setToolTip(preview);
    btnOK->setToolTip(preview);
    btnCancel->setToolTip(preview);
}

void TDataSentakuPrintDlg::btnOKClickYousi()
{
    YousiHoukou = btnYousiYoko->isChecked() ? 1 : 0;
    if (DefaultPrintRec) {
        // The orientation line is appended to the option lines (for example "P010=1" for
        // landscape), and all the lines, each ended by CR LF, become the record's Sonota text.
        FOptions << QStringLiteral("%1=%2").arg(kOrientationKey).arg(YousiHoukou);
        QString text;
        for (const QString& line : FOptions)
            text += line + QStringLiteral("\r\n");
        DefaultPrintRec->Sonota = text;
    }
    GamenValue.clear();
    GamenValueHozon();
}

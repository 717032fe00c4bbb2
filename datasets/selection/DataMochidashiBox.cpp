// The carry-out and carry-in choice.
#include "datasets/selection/DataMochidashiBox.h"

#include "datasets/selection/RoundRectButton.h"
#include "platform/MessageSink.h"
#include "ui/FormModalResult.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

// The defaults set at the end of creation (carry-out checked, both Kbn values 0) hold until the
// caller sets its values and calls SetPrepar(true).
TDataMochidashiBox::TDataMochidashiBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    // The caller reads the results after the dialog closed.
    HideOnClose = true;
    RunFormCreate([this] {
        setObjectName(QStringLiteral("DataMochidashiBox"));
        setWindowTitle(QStringLiteral(u"データの持ち出し／持ち帰り"));
        resize(400, 236);
        Position = poOwnerFormCenter;

        auto* caption = new QLabel(QStringLiteral(u"データの処理方法:"), this);
        caption->setGeometry(16, 12, 200, 18);
        grpSyori = new QGroupBox(this);
        grpSyori->setObjectName(QStringLiteral("grpSyori"));
        grpSyori->setGeometry(16, 34, 368, 76);
        btnMochidashi = new TxRadioButton(QStringLiteral(u"データを持ち出します"), grpSyori);
        btnMochidashi->setObjectName(QStringLiteral("btnMochidashi"));
        btnMochidashi->setGeometry(16, 14, 336, 22);
        btnMochikaeri = new TxRadioButton(QStringLiteral(u"データを持ち帰りました"), grpSyori);
        btnMochikaeri->setObjectName(QStringLiteral("btnMochikaeri"));
        btnMochikaeri->setGeometry(16, 44, 336, 22);

        HintArea = new QPlainTextEdit(this);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(8, 120, 384, 68);
        HintArea->setReadOnly(true);
        HintArea->setFocusPolicy(Qt::NoFocus);
        HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        btnOK = NewRoundRectButton(this, "btnOK", QStringLiteral("OK"), QRect(206, 198, 90, 28));
        btnCancel = NewRoundRectButton(this, "btnCancel", QStringLiteral(u"キャンセル"), QRect(302, 198, 90, 28));
        btnCancel->SetModalResult(2);
        connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(); });

        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        Child_OKButton = btnOK;
        FPrepare = false;
        ProcType = 0;
        DataSyoriKbn = 0;
        DataLockKbn = 0;
        // Carry-out is checked by default, so one choice is always checked even before SetPrepar
        // runs.
        btnMochidashi->setChecked(true);
        InitFlg = true;
    });
}

void TDataMochidashiBox::SetPrepar(bool AValue)
{
    // The flag is kept even for false. Prepar reports it back.
    FPrepare = AValue;
    if (!AValue || !InitFlg)
        return;
    // 1. The hints.
    btnMochidashi->setToolTip(QStringLiteral(
        u"データの処理方法を選択します。|データを持ち出すため、「データ選択（サーバ）」画面で選択した場所にある"
        u"データをコンピュータ内のデータエリアへコピーします。"));
    btnMochikaeri->setToolTip(QStringLiteral(
        u"データの処理方法を選択します。|データを持ち帰ったため、「データ選択（サーバ）」画面で選択した場所へ"
        u"コンピュータ内のデータエリアよりコピーします。"));
    btnOK->setToolTip(QStringLiteral(u"内容を登録して画面を閉じます。|内容を登録して画面を閉じます。"));
    btnCancel->setToolTip(QStringLiteral(u"画面を閉じます。|画面を閉じます。"));
    // 2. A data set that was carried out can only come back in.
    btnMochidashi->setEnabled(DataLockKbn != 1);
    btnMochikaeri->setEnabled(true);
    // Any lock, or a caller preselecting carry-in, checks carry-in. For example DataLockKbn 1
    // disables carry-out and checks carry-in, whatever DataSyoriKbn was.
    if (DataLockKbn != 0 || DataSyoriKbn != 0)
        btnMochikaeri->setChecked(true);
    else
        btnMochidashi->setChecked(true);
    FirstTimeFlg = false;
}

void TDataMochidashiBox::btnOKClick()
{
    // Only an enabled, checked choice counts. When neither holds, the answer is carry-out (0).
    if (btnMochidashi->isEnabled() && btnMochidashi->isChecked())
        DataSyoriKbn = 0;
    else if (btnMochikaeri->isEnabled() && btnMochikaeri->isChecked())
        DataSyoriKbn = 1;
    else
        DataSyoriKbn = 0;
    SetFormModalResult(this, 1);
}

void TDataMochidashiBox::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
    // F1 to F8 and F12 are cleared to 0, so the base form does not act on them. All other keys
    // pass through to TBSDI.
    if ((AKey >= Qt::Key_F1 && AKey <= Qt::Key_F8) || AKey == Qt::Key_F12) {
        AKey = 0;
        return;
    }
    TBSDI::FormKeyUp(Sender, AKey, Shift);
}

void TDataMochidashiBox::ShowingChanged()
{
    // Focus goes to carry-out, or to carry-in when carry-out is disabled by a lock.
    if (ShowingReady()) {
        update();
        if (btnMochidashi->isEnabled())
            btnMochidashi->setFocus(Qt::OtherFocusReason);
        else if (btnMochikaeri->isEnabled())
            btnMochikaeri->setFocus(Qt::OtherFocusReason);
    }
    // The cursor is reset on every showing change, not only when the form is ready.
    SetScreenCursorDefault();
}

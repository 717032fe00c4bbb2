/*
 * Extends the file-operation dialog with two radio choices: pick a place, or run from the default
 * place. The constructor adds the buttons inside its own form-creation step. SetPrepare first runs
 * the base preparation, then on its first call shifts the place and file controls down and right
 * to make room for the choices. The first choice enables those controls and sends OK through the
 * base checks and history. The second choice disables them and closes with result 1 at once,
 * recording the choice in FCheckedBtn.
 */
#include "datasets/selection/FileOperationBoxEx1.h"

#include "ui/FormModalResult.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QLabel>

namespace {
// The height of one choice button's row.
constexpr int kChoiceRow = 26;
} // namespace

TFileOperationBoxEx1::TFileOperationBoxEx1(QWidget* AOwner) : TFileOperationBox(AOwner)
{
    // The base constructor has already set InitFlg. It is cleared while the buttons are added and
    // then restored to the base's value, so SetPrepare works only once both creation steps are
    // done.
    const bool baseCreated = InitFlg;
    RunFormCreate([this, baseCreated] {
        InitFlg = false;
        setObjectName(QStringLiteral("FileOperationBoxEx1"));
        btnSelect1 = new TxRadioButton(QStringLiteral(u"ファイルの場所を選択する"), this);
        btnSelect1->setObjectName(QStringLiteral("btnSelect1"));
        btnSelect2 = new TxRadioButton(QStringLiteral(u"既定の場所から実行する"), this);
        btnSelect2->setObjectName(QStringLiteral("btnSelect2"));
        btnSelect1->setChecked(true);
        connect(btnSelect1, &QAbstractButton::clicked, this, [this] { btnSelect1Click(); });
        // Both buttons run the same handler, which reads only btnSelect1's state.
        connect(btnSelect2, &QAbstractButton::clicked, this, [this] { btnSelect1Click(); });
        FCheckedBtn = 1;
        InitFlg = baseCreated;
    });
}

TFileOperationBoxEx1::~TFileOperationBoxEx1() = default;

void TFileOperationBoxEx1::SetBtnCaption1(const QString& AValue) { btnSelect1->setText(AValue); }
void TFileOperationBoxEx1::SetBtnCaption2(const QString& AValue) { btnSelect2->setText(AValue); }

void TFileOperationBoxEx1::SetCheckedBtn(int AValue)
{
    FCheckedBtn = AValue;
    (AValue == 2 ? btnSelect2 : btnSelect1)->setChecked(true);
    btnSelect1Click();
}

void TFileOperationBoxEx1::SetPrepare(bool AValue)
{
    if (!AValue || !InitFlg)
        return;
    // The base preparation runs first, so texts, visibility and history are in place before the
    // layout changes.
    TFileOperationBox::SetPrepare(AValue);
    btnSelect1->setToolTip(QStringLiteral(u"選択した場所に保存されているﾃﾞｰﾀを復元する場合に選択します。|"
                                          u"選択した場所に保存されているﾃﾞｰﾀを復元する場合に選択します。"));
    btnSelect2->setToolTip(QStringLiteral(
        u"ｼｽﾃﾑが随所で行う自動ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元し、ﾃﾞｰﾀを元に戻す場合に選択します。|"
        u"「仕訳の全削除」、「仕訳のｲﾝﾎﾟｰﾄ」は処理実行時に実行前ﾃﾞｰﾀをﾊﾞｯｸｱｯﾌﾟするように設定されています。\r\n"
        u"［OK］を押すと現在のﾃﾞｰﾀをこれらの処理を実行する前の状態に戻す事ができます。\r\n"
        u"尚、ﾊﾞｯｸｱｯﾌﾟを取らずにこれらの処理を実行することも出来ますので、確実に実行前の状態に戻せるとは限りません。"));
    // FPrepared keeps repeated preparations from shifting the controls again.
    if (!FPrepared) {
        // The first preparation makes room for the choice buttons: the first above the
        // place, the second under the file name.
        FPrepared = true;
        for (QWidget* w : {static_cast<QWidget*>(lblFileSelect), static_cast<QWidget*>(cmbFileSelect),
                           static_cast<QWidget*>(btnSansyo), static_cast<QWidget*>(btnHistDelete),
                           static_cast<QWidget*>(lblFileName), static_cast<QWidget*>(txtFileName)}) {
            // Labels move 20 right and 26 down. The combo and the file edit move 26 down, then 20
            // right and 20 narrower, so their right edge stays put. The combo goes from x 12, y
            // 76, width 296 to x 32, y 102, width 276.
            w->move(w->x() + (w == lblFileSelect || w == lblFileName ? 20 : 0), w->y() + kChoiceRow);
            if (w == cmbFileSelect || w == txtFileName)
                w->setGeometry(w->x() + 20, w->y(), w->width() - 20, w->height());
        }
        // The first choice takes the row where the place label stood before the shift.
        btnSelect1->setGeometry(12, lblFileSelect->y() - kChoiceRow, 440, 22);
        pnlBottom->move(pnlBottom->x(), pnlBottom->y() + 2 * kChoiceRow);
        resize(width(), height() + 2 * kChoiceRow);
    }
    // In the folder modes the second choice takes the row of the hidden file name.
    btnSelect2->setGeometry(12, FileMode() ? txtFileName->y() + txtFileName->height() + 6 : lblFileName->y(), 440, 22);
    // Enables or disables the place and file controls to match the current choice.
    btnSelect1Click();
    // The choices' hints are the longest of the dialog.
    FitHintArea();
}

void TFileOperationBoxEx1::btnSelect1Click()
{
    // All six place and file controls are enabled only while the first choice is checked.
    const bool place = btnSelect1->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(lblFileSelect), static_cast<QWidget*>(cmbFileSelect), static_cast<QWidget*>(btnSansyo),
          static_cast<QWidget*>(btnHistDelete), static_cast<QWidget*>(lblFileName), static_cast<QWidget*>(txtFileName)})
        w->setEnabled(place);
}

// FCheckedBtn becomes 1 even when the base checks then reject the input and the dialog stays open.
void TFileOperationBoxEx1::OKButtonClick()
{
    if (btnSelect1->isChecked()) {
        FCheckedBtn = 1;
        btnOKClick();
        return;
    }
    // The second choice skips every check and the history. ResultFilePath keeps its earlier value.
    FCheckedBtn = 2;
    SetFormModalResult(this, 1);
}

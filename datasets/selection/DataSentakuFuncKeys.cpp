// The function keys and hints of the data-selection dialog: what each key offers for the focused row, and the controls' hint texts.
#include "datasets/selection/DataSentakuFuncKeys.h"

#include "common/TextColumns.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"

const QString kPasteGridHint =
    QStringLiteral(u"貼り付け先を選択して［F2］を押します。|"
                   u"貼り付け先を選択して［F2］を押します。\r\nｺﾋﾟｰ処理を中断する場合は［ESC］を押します。");
const QString kHintKyoyuDataAuto =
    QStringLiteral(u"ﾁｪｯｸを入れると取得・保管ﾎﾞﾀﾝを使わずに共有ﾃﾞｰﾀを処理できます。空白行に共有ﾃﾞｰﾀを割り当てる場合やLA"
                   u"Nから切り離してﾃﾞｰﾀ持ち出す場合はﾁｪｯｸを外してください。|");
const QString kHintKyoyuDataUp =
    QStringLiteral(u"選択した共有ﾃﾞｰﾀを他のPCで使用可能にします。保管を行うと［共有］欄にｱｲｺﾝが付きます。|");
const QString kHintKyoyuDataDown =
    QStringLiteral(u"空白行を選択してｸﾘｯｸすると［共有ﾃﾞｰﾀの選択］画面が開きます。共有ﾃﾞｰﾀ行を選択してｸﾘｯｸすると選択可能"
                   u"になります。（［共有］欄のｱｲｺﾝが外れます。）|");
const QString kHintSearchCancel = QStringLiteral(u"検索状態を解除します。|");
const QString kHintSearch =
    QStringLiteral(u"［検索条件の設定］画面を開きます。一定条件に該当するﾃﾞｰﾀを抽出表示する場合に使用します。|");
const QString kHintDataInfo = QStringLiteral(
    u"「ﾃﾞｰﾀの詳細情報」画面を開きます。入力済み仕訳件数や部門・本支店の設定状況など、選択ﾃﾞｰﾀの基本情報を表示します。|"
    u"「ﾃﾞｰﾀの詳細情報」画面を開きます。入力済み仕訳件数や部門・本支店の設定状況など、選択ﾃﾞｰﾀの基本情報を表示します。"
    u"\r\nﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名を変更することも可能です。");
const QString kHintListUpdate = QStringLiteral(
    u"ﾃﾞｰﾀﾘｽﾄを更新します。［F5：ﾃﾞｰﾀ削除］や［F7：復元］などの機能を使わずに移行したﾃﾞｰﾀを再表示します。|"
    u"ﾃﾞｰﾀﾘｽﾄを更新します。入力済み仕訳件数や部門・本支店の設定状況など、選択ﾃﾞｰﾀの基本情報を表示します。\r\nﾃﾞｰﾀ選択画"
    u"面におけるﾃﾞｰﾀの表示名を変更することも可能です。");
const QString kHintDataMan =
    QStringLiteral(u"データの場所を選択します。|"
                   u"データの場所をドロップダウンリストより選択します。選択された場所のデータリストが表示されます。");
const QString kHintDataManButton = QStringLiteral(u"データの場所を設定します。|データの場所を設定する画面が開きます。");

namespace {

// Hints indexed by fnGridHint: entries 0/1 stand-alone, 2/3 bratCS, 4/5 bratSBC, with the second
// of each pair used for a fiscal-year renewal, and entry 6 used for a conversion.
const QString kHints[7] = {
    QStringLiteral(u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|"
                   u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n空白行は選択できません。［F3］で新規にﾃﾞｰﾀを作"
                   u"成するか、又は［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n選択ﾃﾞｰﾀを削除する場合は［F5］、ﾌﾗｯｼｭﾒ"
                   u"ﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。\r\n共有ﾃﾞｰﾀを処理する場合は［共有取得］、取得した"
                   u"共有ﾃﾞｰﾀを他のｵﾍﾟﾚｰﾀが使えるようにする場合は［共有保管］をｸﾘｯｸします。"),
    QStringLiteral(
        u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|"
        u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n選択ﾃﾞｰﾀを削"
        u"除する場合は［F5］、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。\r\n共有ﾃﾞｰﾀを処理する場合は［共有取"
        u"得］、取得した共有ﾃﾞｰﾀを他のｵﾍﾟﾚｰﾀが使えるようにする場合は［共有保管］をｸﾘｯｸします。"),
    QStringLiteral(u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|"
                   u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n空白行は選択できません。"),
    QStringLiteral(
        u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n"),
    QStringLiteral(u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|"
                   u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n空白行は選択できません。［F3］で新規にﾃﾞｰﾀを作"
                   u"成するか、又は［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n選択ﾃﾞｰﾀを削除する場合は［F5］を、ﾌﾗｯｼ"
                   u"ｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。"),
    QStringLiteral(u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|"
                   u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n"
                   u"選択ﾃﾞｰﾀを削除する場合は［F5］を、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。"),
    QStringLiteral(u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|"
                   u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で空いている行を選択します。\r\n"),
};

} // namespace

// F1 to F8 take their number from the enum value, because dskF1 to dskF8 are 1 to 8 (dskF5 gives
// "F5:"). dskF12 is 9, so it needs its own case.
QString fnBareKeyCaption(TDataSentakuKey AKey)
{
    switch (AKey) {
    case dskEsc: return QStringLiteral("ESC:");
    case dskF12: return QStringLiteral("F12:");
    default: return QStringLiteral("F%1:").arg(static_cast<int>(AKey));
    }
}

// A carry-out run gets no hint, and a conversion gets entry 6 for every app type. Otherwise
// renewal picks the second of the app type's pair, so bratCS with dsptNendoKosinCall gives
// kHints[3]. Any other app type gets an empty hint.
QString fnGridHint(TBrAppType AAppType, TdsProcType AProcType)
{
    if (AProcType == dsptOnlySACall)
        return {};
    if (AProcType == dsptConvertCall)
        return kHints[6];
    const int column = AProcType == dsptNendoKosinCall ? 1 : 0;
    switch (AAppType) {
    case bratSA: return kHints[0 + column];
    case bratCS: return kHints[2 + column];
    case bratSBC: return kHints[4 + column];
    }
    return {};
}

TFuncKeyOutput fnFuncKeySettei(const TFuncKeyInput& AIn)
{
    TFuncKeyOutput out;
    auto& c = out.Captions;
    // Switching a key off writes its bare caption, and a later full caption written to the same
    // key switches it on again.
    const auto off = [&c](TDataSentakuKey AKey) { c[AKey] = fnBareKeyCaption(AKey); };
    const TDataListRec& E = AIn.Entry;
    const bool standAlone = AIn.AppType == bratSA;
    // A row whose name is blank after trimming counts as an empty row.
    const bool emptyRow = fnTrimWide(E.DataListName).isEmpty();
    // Kinds 0 to 2 mark a top-level entry and 10 a consolidated child, the same codes the grid
    // keeps in dscGassan.
    const bool parentRow = E.GassanDataKbn <= 2;
    const bool childRow = E.GassanDataKbn == 10;

    // 1. The full captions.
    c = {QStringLiteral(u"ESC:ｷｬﾝｾﾙ"),   QStringLiteral(u"F1:ヘルプ"),   QStringLiteral(u"F2:コピー"),
         QStringLiteral(u"F3:新規作成"), QStringLiteral(u"F4:割当解除"), QStringLiteral(u"F5:ﾃﾞｰﾀ削除"),
         QStringLiteral(u"F6:保存"),     QStringLiteral(u"F7:復元"),     QStringLiteral(u"F8:印刷"),
         QStringLiteral(u"F12:選択")};
    if (!standAlone)
        c[dskF4] = QStringLiteral(u"F4:領域追加");
    if (AIn.ProcType == dsptNendoKosinCall || AIn.ProcType == dsptConvertCall)
        off(dskF3);
    // FuncMode stays 0 unless the grid is active and has rows.
    out.FuncMode = 0;

    // 2. The focused row of the list.
    if (AIn.GridActive && AIn.RowCount > 0) {
        out.FuncMode = 1;
        // A pending copy turns F2 into paste and sets FuncMode 2, which then skips the button
        // recomputation of step 3.
        if (AIn.Copy) {
            out.FuncMode = 2;
            c[dskF2] = QStringLiteral(u"F2:貼り付け");
        } else {
            c[dskF2] = QStringLiteral(u"F2:コピー");
        }
        if (AIn.CloudShare && E.CloudShare == brcsUse)
            off(dskF3);
        // A stand-alone row off the shared drive.
        if (standAlone && E.NetDrive == 0) {
            off(dskF4);
            if (emptyRow) {
                if (!AIn.Copy)
                    off(dskF2);
                off(dskF5);
                off(dskF6);
            } else {
                // F3 is switched off first, and for consolidation kind 1 it is switched on again
                // as a distributed add.
                off(dskF3);
                if (E.GassanDataKbn == 1)
                    c[dskF3] = QStringLiteral(u"F3:分散追加");
                else if (childRow && AIn.ParentGassanDataKbn == 2)
                    off(dskF5);
            }
        } else if (standAlone && E.KyoyuLock == 0) {
            off(dskF2);
            off(dskF3);
            off(dskF5);
            off(dskF7);
            if (childRow) {
                off(dskF2);
                off(dskF4);
                off(dskF5);
            }
            if (AIn.KyoyuAutoVisible && AIn.KyoyuDataAutoCopy == 0)
                off(dskF12);
        } else if (standAlone && E.KyoyuLock == 1) {
            off(dskF3);
            off(dskF4);
            off(dskF5);
            if ((parentRow && E.DataListName == dlparts::emptyAreaName()) || E.DataListName == dlparts::newAreaName()) {
                c[dskF3] = QStringLiteral(u"F3:新規作成");
                c[dskF4] = QStringLiteral(u"F4:割当解除");
            }
            if (E.GassanDataKbn == 1)
                c[dskF3] = QStringLiteral(u"F3:分散追加");
            else if (childRow && AIn.ParentGassanDataKbn == 1)
                c[dskF5] = QStringLiteral(u"F5:ﾃﾞｰﾀ削除");
        } else if (!standAlone) {
            if (emptyRow) {
                if (!AIn.Copy)
                    off(dskF2);
                off(dskF5);
                off(dskF6);
            } else {
                off(dskF3);
                if (AIn.AppType == bratCS)
                    c[dskF3] = QStringLiteral(u"F3:持ち出し");
            }
        }
        out.GridHintShown = true;
    }

    // 3. The shared-copy, cloud and migration buttons.
    out.CloudShareEnabled = AIn.CloudShareEnabled;
    out.DataConvertEnabled = AIn.DataConvertEnabled;
    out.KyoyuDownEnabled = AIn.KyoyuDownEnabled;
    out.KyoyuUpEnabled = AIn.KyoyuUpEnabled;
    // Only FuncMode 1 recomputes the buttons; paste mode keeps the input cloud state and mode 0
    // switches it off.
    if (out.FuncMode == 1) {
        // While the automatic-share box is ticked, both shared-copy buttons keep their input
        // states.
        if (!AIn.KyoyuAutoChecked) {
            if (E.NetDrive != 1) {
                out.KyoyuDownEnabled = emptyRow;
                out.KyoyuUpEnabled = false;
            } else if (fnIsEmptySlot(E)) {
                out.KyoyuDownEnabled = out.KyoyuUpEnabled = false;
            } else if (E.KyoyuLock == 0) {
                out.KyoyuDownEnabled = true;
                out.KyoyuUpEnabled = false;
            } else if (E.KyoyuLock == 1) {
                out.KyoyuDownEnabled = false;
                out.KyoyuUpEnabled = true;
            } else {
                out.KyoyuDownEnabled = out.KyoyuUpEnabled = false;
            }
        }
        out.CloudShareEnabled = true;
        out.DataConvertEnabled = false;
        // A status other than brdbOK switches off the keys and the up and cloud buttons, but the
        // down button keeps the state just set.
        if (E.Data_Status != brdbOK) {
            for (TDataSentakuKey k : {dskF2, dskF3, dskF4, dskF6, dskF12})
                off(k);
            out.KyoyuUpEnabled = false;
            out.CloudShareEnabled = false;
        }
        // Migration depends on the final F3 caption. For example, an empty local stand-alone row
        // keeps "F3:新規作成" and enables it, but the same row with a bad status has F3 already
        // switched off, so it stays disabled.
        if (c[dskF3] == QStringLiteral(u"F3:新規作成"))
            out.DataConvertEnabled = true;
        // A version major of 0 always disables the cloud button, even on a row with OK status.
        if (E.VerMajor == 0)
            out.CloudShareEnabled = false;
    } else {
        out.KyoyuUpEnabled = out.KyoyuDownEnabled = out.DataConvertEnabled = false;
        out.CloudShareEnabled = out.FuncMode == 0 ? false : AIn.CloudShareEnabled;
    }

    // 4. A disabled list or key row.
    if (!AIn.GridEnabled || !AIn.BottomEnabled) {
        out.FuncMode = 0;
        off(dskF8);
        off(dskF12);
    }
    // 5. No list functions.
    if (out.FuncMode == 0)
        for (TDataSentakuKey k : {dskF2, dskF3, dskF4, dskF5, dskF6, dskF7})
            off(k);
    // 6. By processing type.
    switch (AIn.ProcType) {
    // The link wizard keeps only ESC and F12 and also disables search.
    case dsptVelmarCall:
        for (TDataSentakuKey k : {dskF1, dskF2, dskF3, dskF4, dskF5, dskF6, dskF7, dskF8})
            off(k);
        out.SearchEnabled = false;
        break;
    // A conversion keeps ESC, F4, F5 and F12.
    case dsptConvertCall:
        for (TDataSentakuKey k : {dskF1, dskF2, dskF3, dskF6, dskF7, dskF8})
            off(k);
        break;
    // Switches off the same keys as the link wizard, but search stays enabled.
    case dsptOnlySACall:
        for (TDataSentakuKey k : {dskF1, dskF2, dskF3, dskF4, dskF5, dskF6, dskF7, dskF8})
            off(k);
        break;
    default: break;
    }
    return out;
}

// The function keys of the data-selection dialog: their captions and the states of the
// shared-copy, cloud and migration buttons for the focused row, and the hints.
#include "datasets/selection/DataSentakuBox.h"
#include "ui/GridRecords.h"
#include <QPlainTextEdit>

#include "common/SystemDef.h"
#include "common/ProcessValues.h"
#include "data/DataModule.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"

#include <QCheckBox>
#include <QComboBox>

// Fixed hints go on the controls, while the grid's hint depends on the connection kind and the
// process type.
void TDataSentakuBox::HintSettei()
{
    cboxKyoyuDataAuto->setToolTip(kHintKyoyuDataAuto);
    btnKyoyuDataUp->setToolTip(kHintKyoyuDataUp);
    btnKyoyuDataDown->setToolTip(kHintKyoyuDataDown);
    btnSearchCancel->setToolTip(kHintSearchCancel);
    btnSearch->setToolTip(kHintSearch);
    btnDataInfo->setToolTip(kHintDataInfo);
    btnListUpdate->setToolTip(kHintListUpdate);
    cmbDataMan->setToolTip(kHintDataMan);
    btnDataMan->setToolTip(kHintDataManButton);
    cxGridView1->setToolTip(fnGridHint(AppConType, FProcType));
}

void TDataSentakuBox::FuncKeySettei()
{
    // Until the grid and the F12 key exist there is nothing to update, so the call returns without
    // effect.
    if (!cxGridView1 || !F12)
        return;
    TFuncKeyInput in;
    in.AppType = AppConType;
    in.ProcType = FProcType;
    QWidget* focus = focusWidget();
    // The grid counts as active when it or any widget inside it, such as a cell editor, has the
    // focus.
    in.GridActive = focus && (focus == cxGridView1 || cxGridView1->isAncestorOf(focus));
    in.RowCount = cxGridView1->DataController()->RecordCount();
    in.Copy = FCopy;
    in.CloudShare = DM && DM->IsCloudShare(false);
    in.KyoyuAutoVisible = !cboxKyoyuDataAuto->isHidden();
    in.KyoyuAutoChecked = cboxKyoyuDataAuto->isChecked();
    in.KyoyuDataAutoCopy = SystemDef.KyoyuDataAutoCopy;
    in.GridEnabled = cxGrid1->isEnabled();
    in.BottomEnabled = pnlBottom->isEnabled();
    const int row = cxGridView1->FocusedRecordIndex();
    // A row whose entry is not in the list (rows being replaced) counts as no row.
    if (in.GridActive && row >= 0 && row < in.RowCount && RowValue(row, dscParent) >= 0
        && RowValue(row, dscParent) < static_cast<int>(FDataList.size())) {
        // GetRowDataEx stores the parent's index into FDataList in this variable; without a valid
        // row, Entry and ParentGassanDataKbn keep their defaults.
        int parent = 0;
        in.Entry = GetRowDataEx(row, parent);
        in.ParentGassanDataKbn = FDataList.at(static_cast<std::size_t>(parent)).Data.GassanDataKbn;
    }
    // The buttons' current states go in as inputs, so fnFuncKeySettei can keep what it does not
    // change.
    in.KyoyuDownEnabled = btnKyoyuDataDown->isEnabled();
    in.KyoyuUpEnabled = btnKyoyuDataUp->isEnabled();
    in.CloudShareEnabled = btnCloudShare->isEnabled();
    in.DataConvertEnabled = btnDataConvert->isEnabled();
    // Hints are reset only while the list has the focus and holds rows.
    if (in.GridActive && in.RowCount > 0)
        HintSettei();

    // Every key state is computed from this snapshot; the rest of the method only applies the
    // result and overrides parts of it.
    TFuncKeyOutput out = fnFuncKeySettei(in);
    FFuncMode = out.FuncMode;
    // In FuncMode 2, which F2Click treats as paste, the grid shows the paste hint instead of its
    // usual one.
    if (FFuncMode == 2)
        cxGridView1->setToolTip(kPasteGridHint);
    // On server connection kinds both shared-copy buttons are forced off, whatever the computed
    // output says.
    if (AppConType != bratSA)
        out.KyoyuDownEnabled = out.KyoyuUpEnabled = false;
    // A data place without entries: nothing to print or to choose.
    if (FDataPlaceEmpty) {
        out.Captions[dskF8] = fnBareKeyCaption(dskF8);
        out.Captions[dskF12] = fnBareKeyCaption(dskF12);
    }

    btnKyoyuDataDown->setEnabled(out.KyoyuDownEnabled);
    btnKyoyuDataUp->setEnabled(out.KyoyuUpEnabled);
    btnCloudShare->setEnabled(out.CloudShareEnabled);
    btnDataConvert->setEnabled(out.DataConvertEnabled);
    // The search buttons are only switched off here and never switched on, so otherwise they keep
    // their present state.
    if (!out.SearchEnabled) {
        btnSearchCancel->setEnabled(false);
        btnSearch->setEnabled(false);
    }
    // Captions are indexed by the key enumerators from dskEsc through dskF12 inclusive, which
    // relies on their values being contiguous.
    for (int k = dskEsc; k <= dskF12; ++k)
        SetButtonCaption(KeyButton(static_cast<TDataSentakuKey>(k)), out.Captions[static_cast<std::size_t>(k)]);
    if (out.GridHintShown)
        SetHint(cxGridView1, HintArea);
}

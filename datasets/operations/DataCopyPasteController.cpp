// Copy and paste of data sets: the copy step's checks and mark, and the paste's refusals,
// agreement, copy and the clean-up that sets the source free however the paste ends.
#include "datasets/operations/DataCopyPasteController.h"

#include "common/ProcessValues.h"
#include "platform/MessageSink.h"

bool TDataPasteController::TargetAccepted(int ARow, const QString& ATarget, bool& ADamaged)
{
    if (m_view.IsPasteSource(ATarget) || m_view.PasteSourceGone())
        return false;
    if (m_view.CloudShareInUse() && m_view.GetRowData(ARow).CloudShare == brcsUse) {
        m_view.ShowNotice({QStringLiteral(u"クラウドシェアデータのため貼り付け処理は行えません。")});
        return false;
    }
    if (m_view.PasteRowRefused(ARow))
        return false;
    const TBrDataStatus status = m_view.StatusGate(ATarget, false, true);
    if (status != brdsNone && status != brdsHason) {
        if (AppConType != bratSA && status == brdsExec)
            m_view.ShowNotice({QStringLiteral(u"このデータは他のオペレータが使用中のため貼り付けは行えません。")});
        return false;
    }
    ADamaged = status == brdsHason;
    return !m_view.PasteTargetRefused(ARow, ATarget, ADamaged);
}

int TDataPasteController::Run()
{
    const int row = m_view.FocusedRow();
    const QString target = row >= 0 ? m_view.GetRowDataPath(row) : QString();
    bool damaged = false;
    if (row < 0 || !TargetAccepted(row, target, damaged)) {
        m_view.FreePasteSource();
        return 0;
    }
    // From here on the clean-up runs however the paste ends, also with an error.
    const auto cleanUp = [this] {
        m_view.HidePasteProgress();
        m_view.FreePasteSource();
        m_view.PasteEnded();
    };
    int result = 0;
    try {
        m_view.ShowPasteProgress();
        if (m_view.PasteAgreed(row, target, damaged)) {
            // Until the copy is over the target's status says it is being pasted into, so a
            // paste cut short leaves a status the operator can clear.
            m_view.WriteStatus(target, brdsPaste);
            const bool copied = m_view.CopyDataSet(row, target);
            m_view.WriteStatus(target, brdsNone);
            std::optional<TDataInfomationRec> pasted;
            if (copied)
                pasted = m_completion.Complete(target, m_view.PasteSource(), m_view.TargetKinds(row));
            m_view.ShowPasteOutcome(row, copied, pasted);
            result = pasted ? 1 : -1;
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    return result;
}

int TDataCopyController::Run()
{
    const int row = m_view.FocusedRow();
    if (row < 0) {
        m_view.EndCopyMode();
        return 0;
    }
    const TDataListRec entry = m_view.GetRowData(row);
    const QString path = m_view.GetRowDataPath(row);
    if (m_view.CloudShareInUse() && entry.CloudShare == brcsUse && !m_view.CopySourceFromCloud(row, path))
        return 0;
    if (m_view.CopySourceRefused(row, path))
        return 0;
    // On a server a data set another operator works in may be copied, once he agreed.
    const TBrDataStatus status = m_view.StatusGate(path, true, true);
    const bool inUse = AppConType != bratSA && status == brdsExec;
    if ((status != brdsNone && !inUse) || !m_view.MayUseDataSet(path)) {
        m_view.EndCopy(row);
        return 0;
    }
    if (inUse && m_view.ShowConfirmation({QStringLiteral(u"このデータは他のオペレータが使用中です。コピーしますか？")},
                                         false) != platform::MbOk) {
        m_view.EndCopyMode();
        return 0;
    }
    m_view.TakeCopySource(row, path);
    return 1;
}

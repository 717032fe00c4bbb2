#pragma once
// The shared-drive selection dialog as copy and paste see it: one object the dialog owns
// answers both views with the dialog's rows, boxes and progress window.

#include "datasets/operations/DataCopyPasteController.h"

class TServerSentakuBox;

// The views of copy and paste over the shared-drive dialog. What each member does is said
// by the view that declares it.
class TServerSentakuOperationView final : public TDataCopyView, public TDataPasteView {
public:
    explicit TServerSentakuOperationView(TServerSentakuBox& ABox) : m_box(ABox) {}

    // Rows, questions and notices.
    int FocusedRow() const override;
    TDataListRec GetRowData(int ARow) const override;
    QString GetRowDataPath(int ARow) const override;
    void DataListRefresh(int ARow) override;
    int ShowConfirmation(const QStringList& ALines, bool AYesNo) override;
    int ShowDestructiveQuestion(const QStringList& ALines) override;
    void ShowInformation(const QString& ALine1, const QString& ALine2) override;
    void ShowNotice(const QStringList& ALines) override;
    TBrDataStatus StatusGate(const QString& APath, bool AShowNoData, bool AShowMessage) override;
    void WriteStatus(const QString& APath, TBrDataStatus AStatus) override;
    bool CloudShareInUse() const override;
    void FunctionKeysChanged() override;

    // Copy.
    bool CopySourceFromCloud(int ARow, const QString& APath) override;
    bool CopySourceRefused(int ARow, const QString& APath) override;
    bool MayUseDataSet(const QString& APath) override;
    void EndCopy(int ARow) override;
    void EndCopyMode() override;
    void TakeCopySource(int ARow, const QString& APath) override;

    // Paste.
    bool IsPasteSource(const QString& ATarget) const override;
    bool PasteSourceGone() override;
    bool PasteRowRefused(int ARow) override;
    bool PasteTargetRefused(int ARow, const QString& ATarget, bool ADamaged) override;
    void ShowPasteProgress() override;
    void HidePasteProgress() override;
    bool PasteAgreed(int ARow, const QString& ATarget, bool ADamaged) override;
    bool CopyDataSet(int ARow, const QString& ATarget) override;
    const TDataListRec& PasteSource() const override;
    TPasteTargetKinds TargetKinds(int ARow) const override;
    void ShowPasteOutcome(int ARow, bool ACopied, const std::optional<TDataInfomationRec>& APasted) override;
    void FreePasteSource() override;
    void PasteEnded() override;

private:
    // The source's data set compared with the one in the target folder (made when it is not
    // there); true when nothing differs or the operator agreed.
    bool CompareDataSets(const QString& ASyoriName, const QString& AMoto, const QString& ASaki);
    // After a paste: the entry of list index AIndex takes the copy source's children.
    void HandOnChildren(int AIndex);

    TServerSentakuBox& m_box;
};

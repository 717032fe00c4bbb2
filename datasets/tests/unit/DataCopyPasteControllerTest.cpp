// Copy and paste of data sets as their controllers run them for either selection dialog,
// against a recording dialog: the copy step's checks and the question about a data set in
// use on a server; the paste's refusals in their order, the agreement, the target's marks
// around the copy, and the source set free however the paste ends.
#include "RecordingDataSetView.h"

#include "common/ProcessValues.h"
#include "datasets/operations/DataCopyPasteController.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class RecordingPasteView : public RecordingDataSetView, public TDataPasteView {
public:
    // The source path differs from the row's own path, the /data/0002 seen in every log, so only
    // the "onto the source itself" case, which copies this value into the row's path, makes
    // IsPasteSource true.
    QString source = QStringLiteral("/data/0001");
    bool sourceGone = false;
    bool rowRefused = false;
    bool targetRefused = false;
    bool agreed = true;
    bool agreementFails = false;
    bool copied = true;
    bool pastedReadable = true;
    // The name "source" travels through the controller into the completion ("from source") and
    // back out in the outcome line ("outcome 0 source"), so a changed name in either place shows
    // where the entry was lost.
    TDataListRec sourceEntry = [] {
        TDataListRec e;
        e.DataListName = QStringLiteral("source");
        return e;
    }();

    bool IsPasteSource(const QString& ATarget) const override { return ATarget == source; }
    bool PasteSourceGone() override
    {
        // Logging only on refusal keeps a passing check out of the expected log, so the full paste
        // sequence has no line for this check; PasteRowRefused below follows the same rule.
        if (sourceGone)
            log << QStringLiteral("source gone");
        return sourceGone;
    }
    bool PasteRowRefused(int ARow) override
    {
        if (rowRefused)
            log << QStringLiteral("row %1 refused").arg(ARow);
        return rowRefused;
    }
    bool PasteTargetRefused(int, const QString& ATarget, bool ADamaged) override
    {
        // This check is always logged, and the suffix shows whether the controller passed the
        // damaged flag: the damaged-target case expects "check /data/0002 damaged" and then "agree
        // damaged".
        log << QStringLiteral("check %1%2").arg(ATarget, ADamaged ? QStringLiteral(" damaged") : QString());
        return targetRefused;
    }
    void ShowPasteProgress() override { log << QStringLiteral("progress"); }
    void HidePasteProgress() override { log << QStringLiteral("hide"); }
    bool PasteAgreed(int, const QString&, bool ADamaged) override
    {
        log << (ADamaged ? QStringLiteral("agree damaged") : QStringLiteral("agree"));
        // The throw comes after the "agree" line is logged, so the error test can show that the
        // progress window was shown before the failure and hidden after it.
        if (agreementFails)
            throw std::runtime_error("inside the source");
        return agreed;
    }
    bool CopyDataSet(int, const QString& ATarget) override
    {
        log << QStringLiteral("copy into ") + ATarget;
        return copied;
    }
    const TDataListRec& PasteSource() const override { return sourceEntry; }
    // Kind 2 reappears as "kind 2" in the completion's log line, which shows that the controller
    // hands the target kinds to the completion unchanged.
    TPasteTargetKinds TargetKinds(int) const override { return {2, false}; }
    void ShowPasteOutcome(int ARow, bool ACopied, const std::optional<TDataInfomationRec>& APasted) override
    {
        // The last word tells the three endings apart: the pasted set's name when it was read
        // back, "damaged" when the copy succeeded but nothing could be read, and "failed" when the
        // copy itself returned false.
        log << QStringLiteral("outcome %1 %2")
                   .arg(ARow)
                   .arg(APasted ? APasted->DataListName
                                : (ACopied ? QStringLiteral("damaged") : QStringLiteral("failed")));
    }
    void FreePasteSource() override { log << QStringLiteral("free"); }
    void PasteEnded() override { log << QStringLiteral("ended"); }
};

// The completion as the controller calls it: what it was given, in the view's log.
class RecordingCompletion : public TPasteCompletion {
public:
    explicit RecordingCompletion(RecordingPasteView& AView) : m_view(AView) {}
    std::optional<TDataInfomationRec> Complete(const QString& ATarget, const TDataListRec& ASource,
                                               const TPasteTargetKinds& AKinds) override
    {
        m_view.log << QStringLiteral("complete %1 from %2 kind %3").arg(ATarget, ASource.DataListName).arg(AKinds.Kind);
        // An empty result stands for a pasted data set that cannot be read; with copied still
        // true, the outcome line reads "damaged" and Run returns -1.
        if (!m_view.pastedReadable)
            return std::nullopt;
        TDataInfomationRec pasted;
        pasted.DataListName = ASource.DataListName;
        return pasted;
    }

private:
    RecordingPasteView& m_view;
};

// A new completion is built for each run and bound to the same view, so its lines land in the same
// log; the result of Run is 1 when pasted, 0 when refused or declined, and -1 when the copy or the
// read-back fails.
int runPaste(RecordingPasteView& AView)
{
    RecordingCompletion completion(AView);
    return TDataPasteController(AView, completion).Run();
}

TEST(DataPasteController, RefusalsAndOutcomesInTheirOrder)
{
    using Case = OperationCase<RecordingPasteView, int>;
    // The full run: the target's status is set once before the copy and once after it, whether or
    // not the copy succeeds, and the progress window is shown before the agreement and hidden only
    // after the outcome, followed by "free" and then "ended".
    const QStringList pasted{"gate /data/0002",
                             "check /data/0002",
                             "progress",
                             "agree",
                             "status /data/0002 7",
                             "copy into /data/0002",
                             "status /data/0002 1",
                             "complete /data/0002 from source kind 2",
                             "outcome 0 source",
                             "hide",
                             "free",
                             "ended"};
    // The cases follow the controller's refusals in order, each changing one thing on a fresh
    // view; "free" ends every log, and "hide" and "ended" appear only once "progress" did, while a
    // busy or locked target stops at the gate, with a notice only for a busy one on a server.
    const Case cases[] = {
        {"no focused row", bratSA, [](RecordingPasteView& v) { v.row = -1; }, 0, {"free"}},
        {"onto the source itself", bratSA, [](RecordingPasteView& v) { v.path = v.source; }, 0, {"free"}},
        {"the source gone since it was copied",
         bratSA,
         [](RecordingPasteView& v) { v.sourceGone = true; },
         0,
         {"source gone", "free"}},
        {"a cloud-shared target while the cloud share runs",
         bratSA,
         [](RecordingPasteView& v) {
             // A refusal needs both the running cloud share and the row's mark; the next case sets
             // only the mark and pastes the whole way through.
             v.cloudShare = true;
             v.entry.CloudShare = brcsUse;
         },
         0,
         {QStringLiteral(u"notice クラウドシェアデータのため貼り付け処理は行えません。"), "free"}},
        {"a cloud-shared target without the cloud share", bratSA,
         [](RecordingPasteView& v) { v.entry.CloudShare = brcsUse; }, 1, pasted},
        {"the dialog refuses the row",
         bratSA,
         [](RecordingPasteView& v) { v.rowRefused = true; },
         0,
         {"row 0 refused", "free"}},
        {"a busy target stand-alone: the gate's own box only",
         bratSA,
         [](RecordingPasteView& v) { v.status = brdsExec; },
         0,
         {"gate /data/0002", "free"}},
        {"a target in use by another operator on a server",
         bratCS,
         [](RecordingPasteView& v) { v.status = brdsExec; },
         0,
         {"gate /data/0002", QStringLiteral(u"notice このデータは他のオペレータが使用中のため貼り付けは行えません。"),
          "free"}},
        {"a locked target on a server",
         bratCS,
         [](RecordingPasteView& v) { v.status = brdsLock; },
         0,
         {"gate /data/0002", "free"}},
        {"the dialog refuses the target",
         bratSA,
         [](RecordingPasteView& v) { v.targetRefused = true; },
         0,
         {"gate /data/0002", "check /data/0002", "free"}},
        {"the operator does not agree",
         bratSA,
         [](RecordingPasteView& v) { v.agreed = false; },
         0,
         {"gate /data/0002", "check /data/0002", "progress", "agree", "hide", "free", "ended"}},
        {"pasted", bratSA, [](RecordingPasteView&) {}, 1, pasted},
        {"a damaged target is asked about, not compared",
         bratSA,
         [](RecordingPasteView& v) { v.status = brdsHason; },
         1,
         {"gate /data/0002", "check /data/0002 damaged", "progress", "agree damaged", "status /data/0002 7",
          "copy into /data/0002", "status /data/0002 1", "complete /data/0002 from source kind 2", "outcome 0 source",
          "hide", "free", "ended"}},
        {"the copy fails: the target's marks still go, nothing is written into it",
         bratCS,
         [](RecordingPasteView& v) { v.copied = false; },
         -1,
         {"gate /data/0002", "check /data/0002", "progress", "agree", "status /data/0002 7", "copy into /data/0002",
          "status /data/0002 1", "outcome 0 failed", "hide", "free", "ended"}},
        {"the pasted data set cannot be read: shown damaged",
         bratSA,
         [](RecordingPasteView& v) { v.pastedReadable = false; },
         -1,
         {"gate /data/0002", "check /data/0002", "progress", "agree", "status /data/0002 7", "copy into /data/0002",
          "status /data/0002 1", "complete /data/0002 from source kind 2", "outcome 0 damaged", "hide", "free",
          "ended"}},
    };
    // Each case's view is given to runPaste, and its return and log are compared with the case.
    runOperationCases(cases, runPaste);
}

// An error inside the paste (a target inside the source, a failing database) reaches the
// caller only after the progress window went and the source was set free.
TEST(DataPasteController, AnErrorStillSetsTheSourceFree)
{
    // A fresh view with only the agreement failing, so the log shows exactly the steps up to and
    // around the throw.
    RecordingPasteView view;
    view.agreementFails = true;
    // The exception from PasteAgreed leaves Run; it is neither swallowed nor turned into a return
    // code.
    EXPECT_THROW(runPaste(view), std::runtime_error);
    // The exception reaches the caller only after "hide", "free" and "ended" are logged, so the
    // cleanup runs on the error path as well.
    EXPECT_EQ(view.log,
              QStringList({"gate /data/0002", "check /data/0002", "progress", "agree", "hide", "free", "ended"}));
}

class RecordingCopyView : public RecordingDataSetView, public TDataCopyView {
public:
    // When false, the copy stops after the cloud step with no further call, not even "end copy
    // mode", as the case that receives nothing shows.
    bool cloudReceived = true;
    bool refused = false;
    bool mayUse = true;

    bool CopySourceFromCloud(int ARow, const QString& APath) override
    {
        log << QStringLiteral("cloud %1 %2").arg(ARow).arg(APath);
        return cloudReceived;
    }
    // Like the paste's row check, this logs only when it refuses, so a passing source leaves no
    // line.
    bool CopySourceRefused(int, const QString&) override
    {
        if (refused)
            log << QStringLiteral("refused");
        return refused;
    }
    bool MayUseDataSet(const QString&) override { return mayUse; }
    // EndCopy(row) and EndCopyMode() tell two endings apart in the log: a busy, locked or
    // forbidden source gives "end copy 0", while no focused row or a declined question gives "end
    // copy mode".
    void EndCopy(int ARow) override { log << QStringLiteral("end copy %1").arg(ARow); }
    void EndCopyMode() override { log << QStringLiteral("end copy mode"); }
    // The step of a successful copy; each case that returns 1 ends with this line.
    void TakeCopySource(int ARow, const QString& APath) override
    {
        log << QStringLiteral("source %1 %2").arg(ARow).arg(APath);
    }
};

TEST(DataCopyController, ChecksAndOutcomesInTheirOrder)
{
    using Case = OperationCase<RecordingCopyView, int>;
    // This question is logged only for the server app type, and only for a source in use; a locked
    // source or a stand-alone busy one goes straight to "end copy 0".
    const QString inUse = QStringLiteral(u"ask このデータは他のオペレータが使用中です。コピーしますか？");
    // Unlike the paste's gate, the copy's gate line carries "no-data"; a refused source stops
    // before the gate is reached.
    const Case cases[] = {
        {"no focused row", bratSA, [](RecordingCopyView& v) { v.row = -1; }, 0, {"end copy mode"}},
        {"a cloud-shared source not received",
         bratSA,
         [](RecordingCopyView& v) {
             v.cloudShare = true;
             v.entry.CloudShare = brcsUse;
             // With the source not received, the log holds only the cloud line and Run returns 0.
             v.cloudReceived = false;
         },
         0,
         {"cloud 0 /data/0002"}},
        {"a cloud-shared source received",
         bratSA,
         [](RecordingCopyView& v) {
             v.cloudShare = true;
             // Once the source is received, the copy goes on through the gate as with any other
             // source.
             v.entry.CloudShare = brcsUse;
         },
         1,
         {"cloud 0 /data/0002", "gate /data/0002 no-data", "source 0 /data/0002"}},
        {"the dialog refuses the source", bratSA, [](RecordingCopyView& v) { v.refused = true; }, 0, {"refused"}},
        {"a busy source stand-alone",
         bratSA,
         [](RecordingCopyView& v) { v.status = brdsExec; },
         0,
         {"gate /data/0002 no-data", "end copy 0"}},
        {"no right to use it",
         bratSA,
         [](RecordingCopyView& v) { v.mayUse = false; },
         0,
         {"gate /data/0002 no-data", "end copy 0"}},
        {"in use on a server, the operator declines",
         bratCS,
         [](RecordingCopyView& v) {
             v.status = brdsExec;
             // Cancel declines the question; the next case keeps the recording view's default
             // answer and takes the source.
             v.confirmation = platform::MbCancel;
         },
         0,
         {"gate /data/0002 no-data", inUse, "end copy mode"}},
        {"in use on a server, the operator agrees",
         bratCS,
         [](RecordingCopyView& v) { v.status = brdsExec; },
         1,
         {"gate /data/0002 no-data", inUse, "source 0 /data/0002"}},
        {"locked on a server",
         bratCS,
         [](RecordingCopyView& v) { v.status = brdsLock; },
         0,
         {"gate /data/0002 no-data", "end copy 0"}},
        {"a free source", bratSA, [](RecordingCopyView&) {}, 1, {"gate /data/0002 no-data", "source 0 /data/0002"}},
    };
    // The copy controller needs only the view, so the run is written inline with no completion
    // object.
    runOperationCases(cases, [](RecordingCopyView& v) { return TDataCopyController(v).Run(); });
}

} // namespace

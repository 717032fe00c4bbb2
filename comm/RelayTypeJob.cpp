// The relay processing types as one job: the checks of the folders the list named, the
// questions, and the unattended send built from the transfer's own steps.

#include "comm/RelayTypeJob.h"

// Builds the job for one relay processing type from APlan. ATransfer, AScreen and AOutcome are
// captured by reference, so they must outlive the job, while the plan is copied into each step.
TTransferJob RelayTypeJob(TDataTransfer& ATransfer, const TRelayPlan& APlan, IRelayScreen& AScreen,
                          TRelayOutcome& AOutcome)
{
    TDataTransfer& t = ATransfer;
    IRelayScreen& s = AScreen;
    TRelayOutcome& o = AOutcome;
    const int type = APlan.ProcType;
    // The outcome is cleared before any step runs; the steps fill it in as they go.
    o = TRelayOutcome{};
    // Folders 1 to 3 map to entries 0 to 2. A folder holds data when its DataName is not empty.
    const auto holds = [APlan](int AFolder) { return !APlan.DataName[AFolder - 1].isEmpty(); };
    // Only the first ten characters of the folder's period start are compared with Kishu.
    const auto samePeriod = [APlan](int AFolder) { return APlan.PeriodStart[AFolder - 1].left(10) == APlan.Kishu; };
    // The type ends before its transfer with AResult.
    const auto refuse = [&t, &o](const QString& AStep, TTransferFault ACode, int AResult) {
        o.Result = AResult;
        return t.Record(TransferFault(AStep, ACode));
    };
    const QString folders = QStringLiteral("folders");

    TTransferJob job;
    auto& steps = job.Steps;
    // These are the send types. Type 5 has its own folder checks; types 3, 7 and 9 share the rest.
    if (type == 3 || type == 5 || type == 7 || type == 9) {
        steps.push_back({folders, 0, QString(), true, [=, &s] {
                             if (type == 5) {
                                 if (holds(1))
                                     return refuse(folders, TTransferFault::ReceiveFirst, -1);
                                 // Folder 3 from another period needs ConfirmOverwrite(2) to
                                 // return exactly 1; any other answer declines.
                                 if (holds(3) && !samePeriod(3) && s.ConfirmOverwrite(2) != 1)
                                     return refuse(folders, TTransferFault::Declined, -1);
                                 // The cash-book data of folder 2 goes with the master send.
                                 if (holds(2) && !s.ConfirmMasterOverCashBook())
                                     return refuse(folders, TTransferFault::Declined, -1);
                                 return true;
                             }
                             // For types 3, 7 and 9, folder 3 data of the same period has not been
                             // received yet, so the send is refused.
                             if (holds(3) && samePeriod(3))
                                 return refuse(folders, TTransferFault::UnreceivedData, -1);
                             // Type 3 targets folder 2, and types 7 and 9 target folder 1.
                             // ConfirmOverwrite takes the zero-based index, and here only -1
                             // declines, unlike type 5's test for 1.
                             const int target = type == 3 ? 2 : 1;
                             if (holds(target) && s.ConfirmOverwrite(target - 1) == -1)
                                 return refuse(folders, TTransferFault::Declined, -1);
                             return true;
                         }});
        // From here on the send ends the type with 1, whatever its outcome.
        steps.push_back({QStringLiteral("send"), 0, QString(), true, [&o] {
                             o.Sending = true;
                             o.Result = 1;
                             return true;
                         }});
        // The send steps run after the two above. The job also takes their work files and pause,
        // and o.AreaTaken is handed to the send by reference.
        TTransferJob send = SendJob(t, APlan.Send, s, o.AreaTaken);
        steps.insert(steps.end(), send.Steps.begin(), send.Steps.end());
        job.WorkFiles = send.WorkFiles;
        job.Pause = send.Pause;
        return job;
    }

    // The receive types 4, 6 and 10: the group of the folder that holds data.
    steps.push_back({folders, 0, QString(), true, [=, &o] {
                         if (type == 4) {
                             o.Group = 0;
                             if (!holds(1))
                                 return refuse(folders, TTransferFault::NoReceiveData, 0);
                         } else if (holds(3)) {
                             o.Group = 2;
                         } else if (holds(2)) {
                             o.Group = 1;
                         } else {
                             // The automatic receive finds nothing without a word.
                             return refuse(folders,
                                           type == 10 ? TTransferFault::NoReceiveData : TTransferFault::Declined, 0);
                         }
                         return true;
                     }});
    steps.push_back({QStringLiteral("password"), 0, QString(), true, [=, &o] {
                         // The chosen group's password must equal the cash-book password. The ||
                         // means refuse runs only on a mismatch.
                         return APlan.CashPassword == APlan.Password[o.Group] ||
                                refuse(QStringLiteral("password"), TTransferFault::WrongPassword, -1);
                     }});
    steps.push_back({QStringLiteral("differences"), 0, QString(), true, [=, &o, &s] {
                         const int g = o.Group;
                         // The group indexes the zero-based arrays directly, so group 2 is folder
                         // 3.
                         const bool periodDiffers = APlan.PeriodStart[g].left(10) != APlan.Kishu;
                         const bool companyDiffers = APlan.Shougou != APlan.DataName[g];
                         const QString step = QStringLiteral("differences");
                         // The master data of group 2 may go to another company after the
                         // operator's yes, never into another period.
                         if (g == 2) {
                             // In group 2 a period mismatch always refuses, after showing the
                             // differences without asking.
                             if (periodDiffers) {
                                 // The form names every difference, the company's too.
                                 s.ShowRelayDifferences(g, false, companyDiffers, true);
                                 return refuse(step, TTransferFault::Declined, -1);
                             }
                             if (companyDiffers) {
                                 // Passing true makes the form ask for an answer. After a yes,
                                 // Result is 1, and it stays 1 if the receive below fails.
                                 if (!s.ShowRelayDifferences(g, true, true, false))
                                     return refuse(step, TTransferFault::Declined, -1);
                                 o.Result = 1;
                             }
                         } else if (companyDiffers || periodDiffers) {
                             s.ShowRelayDifferences(g, false, companyDiffers, periodDiffers);
                             return refuse(step, TTransferFault::Declined, -1);
                         }
                         return true;
                     }});
    // Type 6 goes to the receive without this question.
    if (type != 6)
        steps.push_back({QStringLiteral("question"), 0, QString(), true, [=, &s] {
                             return s.ConfirmRelayReceive() ||
                                    refuse(QStringLiteral("question"), TTransferFault::Declined, 0);
                         }});
    steps.push_back({QStringLiteral("receive"), 0, QString(), true, [=, &t, &o] {
                         // Receiving is set before the attempt, so the outcome shows a receive was
                         // tried even when it fails.
                         o.Receiving = true;
                         if (!t.Record(TDataTransfer::ReceiveRelayGroup(o.Group))) {
                             // A failed type 6 ends with 0; other types keep the result set so
                             // far.
                             if (type == 6)
                                 o.Result = 0;
                             return false;
                         }
                         // A successful receive gives 2 for group 2 and 1 for groups 0 and 1.
                         o.Result = o.Group == 2 ? 2 : 1;
                         return true;
                     }});
    return job;
}

// The deletion of a data set as its controller decides it, against a recording dialog: the
// refusals in their order, the consent, and what is removed for each connection kind.
#include "RecordingDataSetView.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "datasets/operations/DataDeleteController.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every flag steers one answer of the delete dialog, and every call lands in the shared log;
// SetRowDamaged also writes into entry, which later shows up as the status in the "unlist" line.
class RecordingDeleteView : public RecordingDataSetView, public TDataDeleteView {
public:
    // The parent row, read only for a child row: its ChildData is checked for damage, and its Rec
    // and ChildDataCnt show up in "parent ... loses a child" and "reload at".
    TDataSentakuRec parent;
    bool sound = true;
    bool mayUse = true;
    bool choosingCurrent = false;
    bool consent = true;
    bool folderRemoved = true;
    bool listRemoved = true;

    TDataSentakuRec ParentEntry(int) const override { return parent; }
    // These three values make up kConsent: each is indented with a full-width space under its
    // heading, and empty lines separate the groups.
    TRowSummary RowSummary(int) const override
    {
        return {QStringLiteral(u"青葉商事"), QStringLiteral(u"R07/04～R08/03"), QStringLiteral("~/0002")};
    }
    void SetRowDamaged(int, bool ADamaged) override
    {
        // On the normal path the controller calls this with false after the consent, so "sound"
        // follows kConsent, and the status in the unlist line is the one set here, even for a row
        // that was damaged before.
        entry.Data_Status = ADamaged ? brdbHason : brdbOK;
        log << (ADamaged ? QStringLiteral("damaged") : QStringLiteral("sound"));
    }
    bool MayUseDataSet(const QString&) override { return mayUse; }
    // When false, the controller marks the row damaged and refreshes it without asking for
    // consent, as the first refusal case shows.
    bool DataSetSound(const QString&) override { return sound; }
    void CloseDataSet(const QString& APath) override { log << QStringLiteral("close ") + APath; }
    void EndCopyMode() override { log << QStringLiteral("end copy"); }
    bool ChoosingCurrentData() const override { return choosingCurrent; }
    bool ConfirmDeletion(const QStringList& ALines) override
    {
        // The lines are joined with "|" so that the whole dialog text fits into a single log entry
        // that can be compared with kConsent.
        log << QStringLiteral("consent ") + ALines.join(QLatin1Char('|'));
        return consent;
    }
    bool RemoveListEntry(int ARow, const TDataListRec& AEntry, bool AChildren) override
    {
        log << QStringLiteral("unlist %1 rec %2 status %3%4")
                   .arg(ARow)
                   .arg(AEntry.Rec)
                   .arg(static_cast<int>(AEntry.Data_Status))
                   .arg(AChildren ? QStringLiteral(" with children") : QString());
        // When false, the failure notice follows "refresh 0" and Run returns false, even though
        // the folder and the database are already gone.
        return listRemoved;
    }
    void ReloadAndFocus(const TDataListRec& AEntry) override { log << QStringLiteral("reload at %1").arg(AEntry.Rec); }
};

// The data steps as the controller runs them, in the view's log.
class RecordingRemoval : public TDataSetRemoval {
public:
    // The data steps log into the view's log, so a single list interleaves dialog calls and data
    // steps in the order the controller makes them.
    explicit RecordingRemoval(RecordingDeleteView& AView) : m_view(AView) {}
    void DropDatabase(const QString& APath) override { m_view.log << QStringLiteral("drop ") + APath; }
    // When false, the controller stops after the failure notice and "refresh 0": the work folder
    // is not cleared and the row stays in the list.
    bool RemoveDataFolder(const QString& APath) override
    {
        m_view.log << QStringLiteral("remove ") + APath;
        return m_view.folderRemoved;
    }
    void ClearDeletedWork(const QString& APath) override { m_view.log << QStringLiteral("clear work ") + APath; }
    void ParentLosesChild(const TDataSentakuRec& AParent) override
    {
        // Logs the parent's Rec and its child count as it was before the loss, 7 and 1 in the case
        // of the last distributed child.
        m_view.log << QStringLiteral("parent %1 loses a child of %2").arg(AParent.Data.Rec).arg(AParent.ChildDataCnt);
    }

private:
    RecordingDeleteView& m_view;
};

// A new removal is built for each run and bound to the same view, so its data steps land in the
// same log.
bool runDelete(RecordingDeleteView& AView)
{
    RecordingRemoval removal(AView);
    return TDataDeleteController(AView, removal).Run();
}

// The consent text as ConfirmDeletion receives it for the RowSummary above, with the line breaks
// shown as "|".
const QString kConsent = QStringLiteral(u"consent 【データ名】|　青葉商事||【会計期間】|　R07/04～R08/03||"
                                        u"【データフォルダ】|　~/0002");

TEST(DataDeleteController, RefusalsAndOutcomesInTheirOrder)
{
    using Case = OperationCase<RecordingDeleteView, bool>;
    // Builds a child row of the given kind and status; the damaged-child case needs only these two
    // fields.
    const auto child = [](std::uint8_t AKind, TBrDBStatus AStatus) {
        TDataListRec c;
        c.GassanDataKbn = AKind;
        c.Data_Status = AStatus;
        return c;
    };
    // The cases follow the controller's refusals in order; the server app type drops the database
    // before the folder and skips "clear work", while only a server run or the child of a
    // consolidated parent on the shared drive ends with "reload at 7".
    const Case cases[] = {
        {"no focused row", bratSA, [](RecordingDeleteView& v) { v.row = -1; }, false, {}},
        {"database fails its damage check",
         bratSA,
         [](RecordingDeleteView& v) { v.sound = false; },
         false,
         {"damaged", "refresh 0", "keys"}},
        {"consolidated with a damaged child",
         bratSA,
         [&](RecordingDeleteView& v) {
             v.entry.GassanDataKbn = 1;
             // One damaged child is enough to stop the deletion of the consolidated parent, and
             // the stop comes before the gate.
             v.parent.ChildData = {child(10, brdbOK), child(10, brdbHason)};
         },
         false,
         {QStringLiteral(u"notice 合算・分散データに破損したデータが存在するため、データの削除を中止します。|"
                         u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。|"
                         u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。"),
          "end copy", "keys"}},
        {"a parent row on the shared drive",
         bratSA,
         [](RecordingDeleteView& v) { v.entry.NetDrive = 1; },
         false,
         {QStringLiteral(u"notice 共有データの削除は行えません。|"
                         u"[F4:割当解除]後に「共有データの選択」ウィンドウを表示して削除を行って下さい。")}},
        {"cloud-shared while the cloud share runs",
         bratSA,
         [](RecordingDeleteView& v) {
             v.cloudShare = true;
             // The refusal needs both the running cloud share and the row's cloud-share mark.
             v.entry.CloudShare = brcsUse;
         },
         false,
         {QStringLiteral(u"notice クラウドシェアデータのため削除処理は行えません。")}},
        {"the data set of the start",
         bratSA,
         [](RecordingDeleteView& v) { v.path = QStringLiteral("/DATA/0001"); },
         false,
         {QStringLiteral(u"notice このデータは前回起動データのため削除は行えません。")}},
        {"the data set chosen now",
         bratSA,
         [](RecordingDeleteView& v) {
             // This path equals the start path exactly, yet with ChoosingCurrentData true the
             // notice is the one for the current choice, not the one for the start; the case
             // before it, with "/DATA/0001", is refused as the start data set despite the
             // different letter case.
             v.path = QStringLiteral("/data/0001");
             v.choosingCurrent = true;
         },
         false,
         {QStringLiteral(u"notice このデータは現在選択中のデータのため削除は行えません。")}},
        {"in use by another operator on a server",
         bratCS,
         [](RecordingDeleteView& v) { v.status = brdsExec; },
         false,
         {"gate /data/0002 no-data",
          QStringLiteral(u"notice このデータは他のオペレータが使用中のため削除は行えません。")}},
        {"in use stand-alone: the gate's own box only",
         bratSA,
         [](RecordingDeleteView& v) { v.status = brdsExec; },
         false,
         {"gate /data/0002 no-data"}},
        {"no right to use it",
         bratSA,
         [](RecordingDeleteView& v) { v.mayUse = false; },
         false,
         {"gate /data/0002 no-data"}},
        {"consent declined",
         bratSA,
         [](RecordingDeleteView& v) { v.consent = false; },
         false,
         {"gate /data/0002 no-data", kConsent}},
        {"stand-alone data set",
         bratSA,
         [](RecordingDeleteView&) {},
         true,
         {"gate /data/0002 no-data", kConsent, "sound", "remove /data/0002", "clear work /data/0002",
          "unlist 0 rec 7 status 0", "refresh 0"}},
        {"stand-alone consolidated data set takes its children along",
         bratSA,
         [](RecordingDeleteView& v) { v.entry.GassanDataKbn = 2; },
         true,
         {"gate /data/0002 no-data", kConsent, "sound", "remove /data/0002", "clear work /data/0002",
          "unlist 0 rec 7 status 0 with children", "refresh 0"}},
        {"stand-alone folder that cannot be removed keeps its row",
         bratSA,
         [](RecordingDeleteView& v) { v.folderRemoved = false; },
         false,
         {"gate /data/0002 no-data", kConsent, "sound", "remove /data/0002",
          QStringLiteral(u"notice データの削除に失敗しました。"), "refresh 0"}},
        {"last distributed child of a consolidated parent on the shared drive",
         bratSA,
         [](RecordingDeleteView& v) {
             v.entry.GassanDataKbn = 10;
             v.entry.NetDrive = 1;
             v.parent.Data.Rec = 7;
             v.parent.Data.GassanDataKbn = 1;
             // Kind 10 on the shared drive, under a consolidated parent whose only child this is,
             // adds "parent 7 loses a child of 1" before the unlist and ends with "reload at 7".
             v.parent.ChildDataCnt = 1;
         },
         true,
         {"gate /data/0002 no-data", kConsent, "sound", "remove /data/0002", "clear work /data/0002",
          "parent 7 loses a child of 1", "unlist 0 rec 7 status 0", "refresh 0", "reload at 7"}},
        {"server data set: database dropped, then the folder",
         bratCS,
         [](RecordingDeleteView&) {},
         true,
         {"gate /data/0002 no-data", kConsent, "sound", "drop /data/0002", "remove /data/0002",
          "unlist 0 rec 7 status 0", "refresh 0", "reload at 7"}},
        {"damaged on a server: no checks, no drop",
         bratCS,
         [](RecordingDeleteView& v) {
             v.entry.Data_Status = brdbHason;
             v.entry.NetDrive = 1;
             v.sound = false;
             // A damaged row on a server is closed instead of gated: the unsound database, the
             // busy status and the shared drive bring no refusal, and no database is dropped.
             v.status = brdsExec;
         },
         true,
         {"close /data/0002", kConsent, "sound", "remove /data/0002", "unlist 0 rec 7 status 0", "refresh 0",
          "reload at 7"}},
        {"the data list keeps the row",
         bratCS,
         [](RecordingDeleteView& v) { v.listRemoved = false; },
         false,
         {"gate /data/0002 no-data", kConsent, "sound", "drop /data/0002", "remove /data/0002",
          "unlist 0 rec 7 status 0", "refresh 0", QStringLiteral(u"notice データの削除に失敗しました。")}},
    };
    // IBPATHDAT is global; the start path is saved here and put back after the cases, so that
    // other tests see the value they had.
    const QString startBefore = SystemDef.IBPATHDAT;
    SystemDef.IBPATHDAT = QStringLiteral("/data/0001");
    // The third argument runs on every fresh view before the case's own change, so every expected
    // "unlist" line carries rec 7.
    runOperationCases(cases, runDelete, {[](RecordingDeleteView& v) { v.entry.Rec = 7; }});
    SystemDef.IBPATHDAT = startBefore;
}

} // namespace

// The shared copies below the data-selection dialog, against a recording dialog: what is
// damaged is never stored back, what the operator declines is not done, and the list shows
// what was taken, stored or released.
#include "../RecordingSelectionView.h"
#include "DataListFixture.h"

#include "common/ProgramSeams.h"

#include <QFileInfo>

#include <functional>
#include <map>

namespace {

// The confirm line the recording view logs when the controller asks before a take; the first word
// of each log line (confirm, notice, transfer, download and so on) tags the kind of request the
// view received.
const QString kTakeQuestion = QStringLiteral(u"confirm 共有データの取得を行います。よろしいですか？");
const QString kStoreQuestion = QStringLiteral(u"confirm 共有データの保管を行います。よろしいですか？");
// The notice expected when a consolidated row's child is damaged; its sentences are joined by "/"
// into one log line, and the silent store in SilentlyADamagedChildStopsTheStoreUnannounced logs
// only the refresh without it.
const QString kDamagedMember =
    QStringLiteral(u"notice 合算・分散データに破損したデータが存在するため、共有データの保管を中止します。/"
                   u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。/"
                   u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。");

// Each value is mapped to one controller call in the run table below: Get and Put pass 0, their
// Silent forms pass 1, and Sync's bool is turned into 1 or 0 so that every case compares an int
// result.
enum class Op { Get, GetSilent, Put, PutSilent, Sync };

// A row's working copy: "sound" a data set, "damaged" one the data validation finds damaged; a consolidated
// row's child likewise.
struct SharedCase {
    const char* name;
    Op op;
    // Index of the focused row in the view; -1 means no row, and then a silent take logs nothing
    // and returns 0.
    int focused;
    // Chooses which folder copy() returns for the row's LocalPath and the view's path: true gives
    // "sound", false gives "damaged".
    bool soundCopy;
    int consolidation; // the row's consolidation kind
    bool soundChild;   // its child (consolidated rows only)
    int shareState;    // 1 stored, 2 taken
    // Answers the recording view gives, in order, to each question the controller asks; an empty
    // queue is used only where no question is expected.
    std::deque<int> confirmations;
    // Results the view returns for each download or upload, in order: 1 lets the transfer finish
    // with the share cell updated, 0 ends it right after the transfer line.
    std::deque<int> downloads, uploads;
    int result;
    QStringList log;
};

class SharedCopyControllerTest : public DataListFixture, public ::testing::WithParamInterface<SharedCase> {
protected:
    // Only "sound" receives a data-set database, and the ValidateData seam judges every folder by
    // its name alone, returning 0 for a path ending in "damaged" and 1 otherwise, so no case
    // depends on the files inside.
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        for (const char* name : {"sound", "damaged"})
            QDir().mkpath(dir.file(QLatin1String(name)));
        testkit::copySchemaDatabase(dir.file(QStringLiteral("sound/vsacc2.fdb")), dbschema::DatabaseKind::DataSet);
        SystemDef.DataHasonCheck = 1;
        installProgramSeams({.ValidateData = [](const QString&, const QString& folder, int) {
            return QVariant(folder.endsWith(QStringLiteral("damaged")) ? 0 : 1);
        }});
    }

    // Installing empty seams before the fixture is torn down keeps the name-based validation from
    // reaching later tests.
    void TearDown() override
    {
        installProgramSeams({});
        DataListFixture::TearDown();
    }

    QString copy(bool sound) const { return dir.file(sound ? QStringLiteral("sound") : QStringLiteral("damaged")); }
};

TEST_P(SharedCopyControllerTest, TakesStoresAndRefuses)
{
    const SharedCase& c = GetParam();
    RecordingSelectionView view;
    TDataSentakuRec set;
    set.Data.GassanDataKbn = static_cast<std::uint8_t>(c.consolidation);
    set.Data.LocalPath = copy(c.soundCopy);
    // Only consolidation kind 1 gets a child; for the other kinds ChildData stays empty and
    // soundChild has no effect.
    if (c.consolidation == 1) {
        TDataListRec child;
        child.LocalPath = copy(c.soundChild);
        set.ChildData.push_back(child);
        set.ChildDataCnt = 1;
    }
    view.rows = {set.Data};
    view.paths = {copy(c.soundCopy)};
    view.dataSets = {set};
    view.shareStates = {c.shareState};
    view.focused = c.focused;
    view.confirmations = c.confirmations;
    view.downloads = c.downloads;
    view.uploads = c.uploads;

    TSharedCopyController controller(view);
    // The table is built after the controller so each lambda captures it by reference; the
    // argument 1 is the silent form, which, as the cases show, logs no confirm question.
    const std::map<Op, std::function<int()>> run = {{Op::Get, [&] { return controller.Get(0); }},
                                                    {Op::GetSilent, [&] { return controller.Get(1); }},
                                                    {Op::Put, [&] { return controller.Put(0); }},
                                                    {Op::PutSilent, [&] { return controller.Put(1); }},
                                                    {Op::Sync, [&] { return controller.Sync() ? 1 : 0; }}};
    // run.at throws for an op missing from the table, so a new Op value needs an entry here.
    EXPECT_EQ(run.at(c.op)(), c.result);
    EXPECT_EQ(view.log, c.log);
}

// Log of a completed silent take: the download carries the silent flag, the share cell of row 0
// becomes 1, and the row is refreshed and refocused inside the transfer. For the non-silent Get
// the case swaps "download 1" for "download 0".
const QStringList kTaken = {QStringLiteral(u"transfer 共有データ受信中"),
                            QStringLiteral("download 1"),
                            QStringLiteral("share-cell 0 1"),
                            QStringLiteral("refresh 0"),
                            QStringLiteral("focus-no 0"),
                            QStringLiteral("end-transfer")};
// Log of a completed silent store: after the upload the share cell of row 0 becomes 0; unlike a
// take, no refresh or focus follows.
const QStringList kStored = {QStringLiteral(u"transfer 共有データ送信中"), QStringLiteral("upload 1"),
                             QStringLiteral("share-cell 0 0"), QStringLiteral("end-transfer")};

// The lambda names each test after its case name, so names must stay unique and contain only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedCopyControllerTest,
    ::testing::Values(
        SharedCase{"TakingDeclined", Op::Get, 0, true, 0, true, 1, {platform::MbNo}, {}, {}, 0, {kTakeQuestion}},
        SharedCase{"NoRowTakesNothing", Op::GetSilent, -1, true, 0, true, 1, {}, {}, {}, 0, {}},
        SharedCase{"ATakenCopyShowsInTheList",
                   Op::Get,
                   0,
                   true,
                   0,
                   true,
                   1,
                   {platform::MbYes},
                   {1},
                   {},
                   1,
                   QStringList{kTakeQuestion} + QStringList(kTaken).replaceInStrings(QStringLiteral("download 1"),
                                                                                     QStringLiteral("download 0"))},
        SharedCase{"AFailedTakeLeavesTheList",
                   Op::GetSilent,
                   0,
                   true,
                   0,
                   true,
                   1,
                   {},
                   {0},
                   {},
                   0,
                   {QStringLiteral(u"transfer 共有データ受信中"), QStringLiteral("download 1"),
                    QStringLiteral("end-transfer")}},
        SharedCase{"ADamagedWorkingCopyIsNeverStored",
                   Op::Put,
                   0,
                   false,
                   0,
                   true,
                   2,
                   {},
                   {},
                   {},
                   0,
                   {QStringLiteral("damaged 0"), QStringLiteral("keys")}},
        SharedCase{"AConsolidatedSetWithADamagedChildIsNotStored",
                   Op::Put,
                   0,
                   true,
                   1,
                   false,
                   2,
                   {},
                   {},
                   {},
                   0,
                   {QStringLiteral("refresh 0"), kDamagedMember, QStringLiteral("keys")}},
        SharedCase{"SilentlyADamagedChildStopsTheStoreUnannounced",
                   Op::PutSilent,
                   0,
                   true,
                   1,
                   false,
                   2,
                   {},
                   {},
                   {},
                   0,
                   {QStringLiteral("refresh 0")}},
        SharedCase{"StoringDeclined", Op::Put, 0, true, 1, true, 2, {platform::MbNo}, {}, {}, 0, {kStoreQuestion}},
        SharedCase{"AStoredCopyShowsInTheList", Op::PutSilent, 0, true, 0, true, 2, {}, {}, {1}, 1, kStored},
        SharedCase{
            "AFailedStoreLeavesTheShareCell",
            Op::PutSilent,
            0,
            true,
            0,
            true,
            2,
            {},
            {},
            {0},
            0,
            {QStringLiteral(u"transfer 共有データ送信中"), QStringLiteral("upload 1"), QStringLiteral("end-transfer")}},
        SharedCase{"ATakenRowNeedsNoSync", Op::Sync, 0, true, 0, true, 2, {}, {}, {}, 1, {}},
        SharedCase{"AStoredRowIsFetchedAndPutBack", Op::Sync, 0, true, 0, true, 1, {}, {1}, {1}, 1, kTaken + kStored},
        SharedCase{"AFailedFetchStopsTheSync",
                   Op::Sync,
                   0,
                   true,
                   0,
                   true,
                   1,
                   {},
                   {0},
                   {},
                   0,
                   {QStringLiteral(u"transfer 共有データ受信中"), QStringLiteral("download 1"),
                    QStringLiteral("end-transfer")}}),
    [](const ::testing::TestParamInfo<SharedCase>& p) { return std::string(p.param.name); });

// Releasing a row's assignment removes its local folder, and frees the shared data set when
// this computer had taken it; a declined question removes nothing.
TEST_F(SharedCopyControllerTest, ReleaseRemovesTheLocalFolderAndFreesWhatWasTaken)
{
    // agreed is the view's answer to the release question, taken becomes the row's KyoyuLock, and
    // result is what Release returns.
    struct Case {
        bool agreed;
        int taken;
        bool result;
        QStringList log;
    };
    // Declined: only the question is logged. Agreed with taken 0: the row is refreshed. Agreed
    // with taken 1: "shared-free" is logged before the refresh.
    for (const Case& c :
         {Case{false, 1, false, {QStringLiteral("release? 0")}},
          Case{true, 0, true, {QStringLiteral("release? 0"), QStringLiteral("refresh 0")}},
          Case{true,
               1,
               true,
               {QStringLiteral("release? 0"), QStringLiteral("shared-free"), QStringLiteral("refresh 0")}}}) {
        // The folder is made again in each iteration because a successful release removes it.
        const QString local = dir.file(QStringLiteral("local"));
        QDir().mkpath(local);
        RecordingSelectionView view;
        TDataSentakuRec set;
        set.Data.DataPath = nas + QStringLiteral("/shared");
        set.Data.NetDrive = 1;
        set.Data.KyoyuLock = c.taken;
        view.rows = {set.Data};
        view.paths = {local};
        view.dataSets = {set};
        view.releaseOk = c.agreed;

        EXPECT_EQ(TSharedCopyController(view).Release(), c.result);
        EXPECT_EQ(view.log, c.log);
        // The local folder is gone exactly when Release returned true.
        EXPECT_EQ(QFileInfo::exists(local), !c.result);
        const TDataListRec& entry = view.dataSets[0].Data;
        // An agreed release points the row at its local folder and clears NetDrive, while a
        // declined one keeps the shared path and NetDrive 1.
        EXPECT_EQ(entry.DataPath, c.agreed ? local : nas + QStringLiteral("/shared"));
        EXPECT_EQ(entry.NetDrive, c.agreed ? 0 : 1);
    }
}

// An empty local row assigned to a shared data set: a cancelled choice changes nothing; a
// chosen one becomes the row's data set, its drive is kept for the next choice, and a receive
// that did not take it frees it on the shared drive again. A shared data set that another row
// holds is refused with that row's number, and nothing is taken.
TEST_F(SharedCopyControllerTest, AssignTakesTheChosenSharedDataSetIntoTheEmptyRow)
{
    // An empty chosen path stands for a cancelled choice; a non-empty heldByRow registers the
    // shared path as already assigned to that row number.
    struct Case {
        const char* name;
        QString chosen;
        std::deque<int> downloads;
        bool result;
        QStringList log;
        QString heldByRow;
    };
    const QString local = dir.file(QStringLiteral("local"));
    const QString shared = nas + QStringLiteral("/0007");
    // Expected log line once the row is assigned; in the "not taken" case it comes after
    // "shared-free", which is logged when the download returned 0.
    const QString assigned = QStringLiteral("assigned 0 ") + local;
    for (const Case& c :
         {Case{"cancelled", QString(), {}, false, {QStringLiteral("choose-shared")}},
          Case{"taken",
               shared,
               {1},
               true,
               {QStringLiteral("choose-shared"), QStringLiteral("first-receive"), QStringLiteral("download 0"),
                assigned, QStringLiteral("end-first-receive")}},
          Case{"not taken",
               shared,
               {0},
               true,
               {QStringLiteral("choose-shared"), QStringLiteral("first-receive"), QStringLiteral("download 0"),
                QStringLiteral("shared-free"), assigned, QStringLiteral("end-first-receive")}},
          Case{"held by another row",
               shared,
               {1},
               false,
               {QStringLiteral("choose-shared"),
                QStringLiteral(u"notice 選択した共有データは既に No.6 に割り当てられています。/"
                               u"同じ共有データを複数の行に割り当てることは出来ません。")},
               QStringLiteral("6")}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from M: because a successful assign changes the remembered drive to N:,
        // and the cancelled and held cases must show it left unchanged.
        SystemDef.ZenkaiDrive = QStringLiteral("M:");
        RecordingSelectionView view;
        TDataSentakuRec set;
        set.Data.DataPath = local;
        view.rows = {set.Data};
        view.paths = {local};
        view.dataSets = {set};
        view.chosenShared = c.chosen;
        view.downloads = c.downloads;
        // Only the held case fills assignedRows, keyed by the shared path, which makes Assign
        // refuse with the row number "6".
        if (!c.heldByRow.isEmpty())
            view.assignedRows[shared] = c.heldByRow;

        EXPECT_EQ(TSharedCopyController(view).Assign(0), c.result);
        EXPECT_EQ(view.log, c.log);
        const TDataListRec& entry = view.dataSets[0].Data;
        EXPECT_EQ(entry.DataPath, c.result ? shared : local);
        EXPECT_EQ(entry.NetDrive, c.result ? 1 : 0);
        EXPECT_EQ(entry.Display_DataListName, c.result ? QStringLiteral(u"共有の会社") : QString());
        EXPECT_EQ(SystemDef.ZenkaiDrive, c.result ? QStringLiteral("N:") : QStringLiteral("M:"));
        // The held case is refused before any receive, so its queued download is never consumed;
        // the taken and not-taken cases use up their one result, and the cancelled case never had
        // one.
        EXPECT_EQ(view.downloads.size(), c.heldByRow.isEmpty() ? 0u : 1u);
    }
}

} // namespace

// The migration of an old data set as its controller runs it, against a recording dialog:
// the tool's two runs around the conversion, what each failure tells and takes out again,
// and the busy flag and row lock let go however it ends.
#include "RecordingDataSetView.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "datasets/migration/ConvertRunState.h"
#include "datasets/operations/DataMigrationController.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace {

// One scripted answer for RunMigrationTool. When started is false the tool counts as never
// launched, and the controller reports the error text. Otherwise exitCode is handed back. The
// cases treat 1 as a good result for both the export run and the finishing run.
struct ToolRun {
    bool started;
    int exitCode;
};

// Stands in for the migration dialog. Every hook the controller calls appends one line to the
// inherited log, so a case can check the whole order of calls as one list. The public fields
// switch each step between success and failure.
class RecordingMigrationView : public RecordingDataSetView, public TDataMigrationView {
public:
    bool toolPresent = true;
    bool installed = true;
    // Answers are consumed front first, one per tool run: the export run, then the finishing run.
    // A case must queue at least as many answers as runs it lets the controller reach, because
    // front() is read without a check.
    std::deque<ToolRun> runs{{true, 1}, {true, 1}};
    bool converted = true;
    bool conversionFails = false;

    // When false, MakeMigrationWork fails. workMade counts only the folders actually made, so the
    // export-folder test can match it against the removals.
    bool workMakes = true;
    int workMade = 0;
    QStringList workRemoved;
    // Failure is an empty return with AReason filled in. The last export-folder check expects that
    // reason after the "|" of the failure notice, with no tool run logged.
    QString MakeMigrationWork(QString& AReason) override
    {
        if (!workMakes) {
            AReason = QStringLiteral(u"「/home/op/temp」のディスクの空き容量が不足しています。");
            return QString();
        }
        ++workMade;
        return QStringLiteral("/home/op/temp/convert_fb15");
    }
    // Removals are recorded rather than logged, so the log comparisons in the table test stay
    // unchanged while the export-folder test counts them.
    void RemoveMigrationWork(const QString& AFolder) override { workRemoved << AFolder; }
    bool MigrationToolPresent() const override { return toolPresent; }
    bool MigrationProductInstalled() const override { return installed; }
    // Reports the folder as made and an earlier ini of "ini". kRemove expects both values handed
    // back unchanged when the migration is undone.
    TMigrationTarget PrepareMigrationTarget(const QString& APath) override
    {
        log << QStringLiteral("prepare ") + APath;
        return {true, QByteArray("ini")};
    }
    // The arg(bool) call prints FolderMade as 1. A missing IniBefore would print as an empty
    // field.
    void RemoveMigrationTarget(const QString& APath, const TMigrationTarget& ATarget) override
    {
        log << QStringLiteral("remove %1 made %2 ini %3")
                   .arg(APath)
                   .arg(ATarget.FolderMade)
                   .arg(QString::fromLatin1(ATarget.IniBefore.value_or(QByteArray())));
    }
    void SetMigrationBusy(bool ABusy) override { log << (ABusy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    // On a server connection the lock lines surround the tool run: "lock 0" after "busy" and
    // "unlock 0" after "idle".
    void SetMigrationLock(int ARow, bool ALocked) override
    {
        log << QStringLiteral("%1 %2").arg(ALocked ? QStringLiteral("lock") : QStringLiteral("unlock")).arg(ARow);
    }
    // This handle is what shows up as "-handle 77" in every expected tool command line.
    QString MigrationOwnerHandle() const override { return QStringLiteral("77"); }
    // The logged line is "run " plus the space-joined arguments, which is why kExport and
    // kFinalize begin with "run". AError is set on every call, but the expected notices show it
    // only for runs that could not be started.
    bool RunMigrationTool(const QStringList& AArguments, int& AExitCode, QString& AError) override
    {
        log << QStringLiteral("run ") + AArguments.join(QLatin1Char(' '));
        const ToolRun run = runs.front();
        runs.pop_front();
        AExitCode = run.exitCode;
        AError = QStringLiteral(u"指定されたファイルが見つかりません。");
        return run.started;
    }
    // The throw is checked before converted, so conversionFails wins over converted. The raised
    // error is what the last two tests follow through the controller.
    bool ConvertMigratedData(const TConvertFb30Rec& ARec) override
    {
        log << QStringLiteral("convert %1 into %2 from %3").arg(ARec.SelDataNo).arg(ARec.SelDataPath, ARec.Fb15Folder);
        if (conversionFails)
            throw std::runtime_error("disk full");
        return converted;
    }
    // These two hooks appear only in the migrated case, after the success notice.
    void MigratedRowUpdate(int ARow) override { log << QStringLiteral("update row %1").arg(ARow); }
    void PutBackTakenCopy(int ARow) override { log << QStringLiteral("put back %1").arg(ARow); }
};

// The row the old data set of list record 5 migrates into.
void olderDataSet(RecordingMigrationView& AView)
{
    // Rec 5 and this path reach the export command as "-no 5" and "-path /share/sv0002".
    AView.entry.Rec = 5;
    AView.entry.DataPath = QStringLiteral("/share/sv0002");
}

// There are no -fb15_opcode or -fb15_apptype arguments, because SetUp resets Fb15OpCode to 0 and
// Fb15AppType to -1. The last test shows both arguments appended once they are set. The server
// form differs only in "-apptype 1".
const QString kExport = QStringLiteral("run -dummy -kaikeidb -handle 77 -no 5 -path /share/sv0002 -apptype 0 "
                                       "-fb15_path /home/op/temp/convert_fb15");
const QString kExportServer = QStringLiteral("run -dummy -kaikeidb -handle 77 -no 5 -path /share/sv0002 -apptype 1 "
                                             "-fb15_path /home/op/temp/convert_fb15");
const QString kConvert = QStringLiteral("convert 5 into /data/0002 from /home/op/temp/convert_fb15");
const QString kFinalize = QStringLiteral("run -dummy -finalize -handle 77 -apptype 0");
// Expected whenever the controller undoes the target it prepared: the path, FolderMade printed as
// 1, and the earlier ini text.
const QString kRemove = QStringLiteral("remove /data/0002 made 1 ini ini");

// The controller reads the process-wide AppConType, SystemDef.USER, Fb15OpCode and Fb15AppType.
// The fixture saves them and puts them back, so a test that changes them, such as
// LaterRunsCarryTheLastInformation, cannot change the command lines another test expects.
class DataMigrationControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_kind = AppConType;
        m_user = SystemDef.USER;
        m_opCode = Fb15OpCode;
        m_appType = Fb15AppType;
        // Each test starts as if no conversion had yet run in the process, which keeps the two
        // fb15 arguments off the expected commands.
        SystemDef.USER = QStringLiteral("/home/op");
        Fb15OpCode = 0;
        Fb15AppType = -1;
    }
    void TearDown() override
    {
        AppConType = m_kind;
        SystemDef.USER = m_user;
        Fb15OpCode = m_opCode;
        Fb15AppType = m_appType;
    }

private:
    // These initial values are overwritten in SetUp before any test reads them.
    TBrAppType m_kind = bratSA;
    QString m_user;
    int m_opCode = 0, m_appType = -1;
};

TEST_F(DataMigrationControllerTest, RefusalsFailuresAndSuccessInTheirOrder)
{
    using Case = OperationCase<RecordingMigrationView, bool>;
    // The entries are laid out as: name, connection kind, setup, expected return and expected log.
    // In every failure after prepare, "idle" comes before the notice and the undo of the target
    // comes last. Refusals before prepare leave at most the gate line. The migrated case goes on
    // past the notice with the row update, its status, a second "idle", the put back, the refresh
    // and the keys.
    const Case cases[] = {
        {"the tool missing: nothing is made",
         bratSA,
         [](RecordingMigrationView& v) { v.toolPresent = false; },
         false,
         {QStringLiteral(u"notice 「データ移行」に必要なファイルが見つかりません。")}},
        {"the earlier product not installed",
         bratSA,
         [](RecordingMigrationView& v) { v.installed = false; },
         false,
         {QStringLiteral(
             u"notice このコンピューターには２４版がインストールされていませんので「データ移行」が開けません。")}},
        {"no focused row", bratSA, [](RecordingMigrationView& v) { v.row = -1; }, false, {}},
        {"a row whose status refuses: the gate's box only",
         bratSA,
         [](RecordingMigrationView& v) { v.status = brdsLock; },
         false,
         {"gate /data/0002"}},
        {"the tool cannot be started: the folder as the migration found it",
         bratSA,
         [](RecordingMigrationView& v) {
             // The single answer is enough because the run that cannot be started stops everything
             // before conversion. The notice carries AError after the "|".
             v.runs = {{false, 0}};
         },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, "idle",
          QStringLiteral(u"notice データ移行の実行に失敗しました。|指定されたファイルが見つかりません。"), kRemove}},
        {"the export run fails with 9: told, the folder as the migration found it",
         bratSA,
         [](RecordingMigrationView& v) {
             // Exit 9 gives the plain failure notice with no error text. The target is still
             // undone after "idle".
             v.runs = {{true, 9}};
         },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, "idle",
          QStringLiteral(u"notice データ移行が失敗しました。"), kRemove}},
        {"the export run ends with 2: nothing told, the folder as the migration found it",
         bratSA,
         [](RecordingMigrationView& v) {
             // Exit 2 ends the migration just as 9 does, but no notice appears between "idle" and
             // the undo.
             v.runs = {{true, 2}};
         },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, "idle", kRemove}},
        {"the conversion fails: its work taken out",
         bratSA,
         [](RecordingMigrationView& v) { v.converted = false; },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, kConvert, "idle",
          QStringLiteral(u"notice データ移行が失敗しました。"), kRemove}},
        {"the conversion fails on the shared drive: the folder stays",
         bratSA,
         [](RecordingMigrationView& v) {
             // With NetDrive 1 the log ends at the notice with no kRemove line, unlike the local
             // conversion failure just above.
             v.converted = false;
             v.entry.NetDrive = 1;
         },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, kConvert, "idle",
          QStringLiteral(u"notice データ移行が失敗しました。")}},
        {"the finishing run cannot be started",
         bratSA,
         [](RecordingMigrationView& v) {
             // The first answer lets the export succeed and the conversion run. The second makes
             // the finishing run unstartable, so the notice carries the finishing-run message and
             // AError.
             v.runs = {{true, 1}, {false, 0}};
         },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, kConvert, kFinalize, "idle",
          QStringLiteral(
              u"notice データ移行（データリスト更新）の実行に失敗しました。|指定されたファイルが見つかりません。"),
          kRemove}},
        {"the finishing run fails",
         bratSA,
         [](RecordingMigrationView& v) {
             // Exit 0 from the finishing run counts as a failure here, while 1 is the good result.
             v.runs = {{true, 1}, {true, 0}};
         },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, kConvert, kFinalize, "idle",
          QStringLiteral(u"notice データ移行（データリスト更新）が失敗しました。"), kRemove}},
        {"migrated",
         bratSA,
         [](RecordingMigrationView&) {},
         true,
         {"gate /data/0002", "prepare /data/0002", "busy", kExport, kConvert, kFinalize, "idle",
          QStringLiteral(u"notice データ移行をおこないました。"), "update row 0", "status /data/0002 1", "idle",
          "put back 0", "refresh 0", "keys"}},
        {"a server row is locked while it runs",
         bratCS,
         [](RecordingMigrationView& v) {
             // A server connection adds the row lock and switches the export run to "-apptype 1".
             // The lock is released after "idle" and before the notice.
             v.runs = {{true, 9}};
         },
         false,
         {"gate /data/0002", "prepare /data/0002", "busy", "lock 0", kExportServer, "idle", "unlock 0",
          QStringLiteral(u"notice データ移行が失敗しました。"), kRemove}},
    };
    // Each case builds a fresh controller over its own view and returns Run's result. olderDataSet
    // is passed as the shared row setup.
    runOperationCases(cases, [](RecordingMigrationView& v) { return TDataMigrationController(v).Run(); },
                      {olderDataSet});
}

// The tool's export folder is made before the tool runs and removed however the migration
// ends; one that cannot be made is told with its reason and nothing runs.
TEST_F(DataMigrationControllerTest, TheExportFolderLivesOnlyWhileTheMigrationRuns)
{
    // Stand-alone is enough here: the export folder does not depend on the connection kind.
    AppConType = bratSA;
    const struct {
        const char* name;
        std::function<void(RecordingMigrationView&)> setup;
    } ends[] = {
        {"migrated", [](RecordingMigrationView&) {}},
        {"the export fails",
         [](RecordingMigrationView& v) {
             v.runs = {{true, 9}};
         }},
        {"the conversion fails", [](RecordingMigrationView& v) { v.converted = false; }},
        {"the finishing run fails",
         [](RecordingMigrationView& v) {
             v.runs = {{true, 1}, {true, 0}};
         }},
        {"the conversion raises", [](RecordingMigrationView& v) { v.conversionFails = true; }},
    };
    // Each way the migration can end, including a conversion that raises, must make exactly one
    // folder and remove that same folder once.
    for (const auto& c : ends) {
        SCOPED_TRACE(c.name);
        RecordingMigrationView view;
        olderDataSet(view);
        c.setup(view);
        // The raising case throws std::runtime_error out of Run. It is caught so the folder checks
        // still run for that case.
        try {
            TDataMigrationController(view).Run();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(view.workMade, 1);
        EXPECT_EQ(view.workRemoved, QStringList{QStringLiteral("/home/op/temp/convert_fb15")});
    }

    // When the folder cannot be made, "busy" and "idle" are logged with no tool run between them.
    // The reason appears in the notice and the prepared target is still undone, but there is
    // nothing to remove.
    RecordingMigrationView view;
    olderDataSet(view);
    view.workMakes = false;
    EXPECT_FALSE(TDataMigrationController(view).Run());
    EXPECT_EQ(view.log, QStringList({"gate /data/0002", "prepare /data/0002", "busy", "idle",
                                     QStringLiteral(u"notice データ移行の実行に失敗しました。|"
                                                    u"「/home/op/temp」のディスクの空き容量が不足しています。"),
                                     kRemove}));
    EXPECT_TRUE(view.workRemoved.isEmpty());
}

// An error inside the conversion takes out its work and lets the busy flag and the row's
// lock go before it reaches the caller.
TEST_F(DataMigrationControllerTest, AnErrorInTheConversionReleasesTheRow)
{
    // A server connection is used so that the row lock shows in the log.
    AppConType = bratCS;
    RecordingMigrationView view;
    olderDataSet(view);
    view.conversionFails = true;
    EXPECT_THROW(TDataMigrationController(view).Run(), std::runtime_error);
    // When the conversion throws, the undo of the target comes before "idle" and "unlock 0", and
    // no notice is logged. In the ordinary failures above, the undo comes last, after the notice.
    EXPECT_EQ(view.log, QStringList({"gate /data/0002", "prepare /data/0002", "busy", "lock 0", kExportServer, kConvert,
                                     kRemove, "idle", "unlock 0"}));
}

// A second migration in the same process hands the tool what the first conversion read.
TEST_F(DataMigrationControllerTest, LaterRunsCarryTheLastInformation)
{
    AppConType = bratSA;
    // Before any conversion information is set, the finishing arguments carry only the handle and
    // the apptype taken from the connection kind.
    EXPECT_EQ(TDataMigrationController::FinalizeArguments(QStringLiteral("9")).join(QLatin1Char(' ')),
              QStringLiteral("-dummy -finalize -handle 9 -apptype 0"));
    // Setting the two globals stands for a conversion having read them. From then on both argument
    // builders append "-fb15_opcode 123 -fb15_apptype 2".
    Fb15OpCode = 123;
    Fb15AppType = 2;
    // "-apptype 0" still follows AppConType, not Fb15AppType, which only feeds the trailing
    // -fb15_apptype.
    EXPECT_EQ(TDataMigrationController::ExportArguments(QStringLiteral("9"), 3, QStringLiteral("/old/a b"),
                                                        QStringLiteral("/u/convert_fb15"))
                  .join(QLatin1Char(' ')),
              QStringLiteral("-dummy -kaikeidb -handle 9 -no 3 -path /old/a b -apptype 0 -fb15_path /u/convert_fb15 "
                             "-fb15_opcode 123 -fb15_apptype 2"));
    EXPECT_EQ(TDataMigrationController::FinalizeArguments(QStringLiteral("9")).join(QLatin1Char(' ')),
              QStringLiteral("-dummy -finalize -handle 9 -apptype 0 -fb15_opcode 123 -fb15_apptype 2"));
}

} // namespace

// Saving data sets of the data-selection dialog into backup files and restoring them into
// rows, over real embedded data sets: the folder dialogs and the comparison box answered
// by script.
#include "SelectionDialogFixture.h"

#include "common/ProgramSeams.h"
#include "data/BackupRestoreThread.h"
#include "datasets/selection/DataSentakuOperationView.h"
#include "datasets/selection/FileOperationBoxEx1.h"
#include "platform/IniFile.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyStyleControls.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Answers the dialogs the save and the restore open: each folder dialog takes the next
// place of `places` ("" cancels it, kDefaultPlace takes the restore's second choice);
// each message box is recorded and closed with the next answer of `boxAnswers` (1 OK with
// the consent ticked, 2 cancel; OK when none is left).
class SaveRestoreScript : public QObject {
public:
    static inline const QString kDefaultPlace = QStringLiteral("<default>");
    SaveRestoreScript() { qApp->installEventFilter(this); }
    ~SaveRestoreScript() override { qApp->removeEventFilter(this); }
    struct Box {
        QString title, caption;
        QStringList lines;
    };
    std::deque<QString> places;
    std::deque<int> boxAnswers;
    std::vector<Box> boxes;
    QStringList folderTitles;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::Show)
            return false;
        if (auto* box = qobject_cast<TMessageBox*>(AObject)) {
            boxes.push_back({box->windowTitle(), box->MainCaption, box->MessageCaption});
            int answer = 1;
            if (!boxAnswers.empty()) {
                answer = boxAnswers.front();
                boxAnswers.pop_front();
            }
            QPointer<TMessageBox> guard(box);
            QTimer::singleShot(0, box, [guard, answer] {
                if (!guard)
                    return;
                if (answer == 1 && guard->cboxAgree)
                    guard->cboxAgree->setChecked(true);
                guard->done(answer);
            });
        } else if (auto* dialog = qobject_cast<TFileOperationBox*>(AObject)) {
            folderTitles << dialog->windowTitle();
            QString place;
            if (!places.empty()) {
                place = places.front();
                places.pop_front();
            }
            QPointer<TFileOperationBox> guard(dialog);
            QTimer::singleShot(0, dialog, [guard, place] {
                if (!guard)
                    return;
                if (place.isEmpty()) {
                    guard->done(2);
                    return;
                }
                auto* ex1 = qobject_cast<TFileOperationBoxEx1*>(guard.data());
                if (ex1)
                    ex1->SetCheckedBtn(place == kDefaultPlace ? 2 : 1);
                if (place != kDefaultPlace) {
                    guard->cmbFileSelect->insertItem(0, place);
                    guard->cmbFileSelect->setCurrentIndex(0);
                }
                guard->btnOK->click();
            });
        }
        return false;
    }
};

// The cloud-share calls, recorded and answered with the given results.
class FakeCloudLink : public TDataSentakuCloudLink {
public:
    FakeCloudLink(QStringList& ACalls, int AJyusin, int AKousin) : calls(ACalls), jyusin(AJyusin), kousin(AKousin) {}
    int Cloud_Jyusin(const QString& AJdataPath, int AiNinsyou, int AiCopy) override
    {
        calls << QStringLiteral("Jyusin %1 %2 %3").arg(AJdataPath).arg(AiNinsyou).arg(AiCopy);
        return jyusin;
    }
    int Cloud_Kousin(const QString& ASdataPath) override
    {
        calls << QStringLiteral("Kousin ") + ASdataPath;
        return kousin;
    }
    int Cloud_Sousin(const QString& ASdataPath, const QString&, int) override
    {
        calls << QStringLiteral("Sousin ") + ASdataPath;
        return 1;
    }
    QStringList& calls;
    int jyusin, kousin;
};

class SaveRestoreTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        for (const char* name : {"apptemp", "temp", "user", "ini", "backups"})
            QDir().mkpath(dir.file(QLatin1String(name)));
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        SystemDef.USER = dir.file(QStringLiteral("user"));
        SystemDef.INI = dir.file(QStringLiteral("ini"));
        backups = dir.file(QStringLiteral("backups"));
        SystemDef.OPLevel = 9; // an operator without data-access limits
    }

    static QString dataFile(const QString& folder) { return folder + QStringLiteral("/vsacc2.fdb"); }

    // What a restore's work copies left in the work folder (the backup, a data set restored
    // from it for the comparison, its ini).
    static QStringList workCopies()
    {
        QStringList left;
        for (const QString& name : {PrdTransferBackupFile, PrdDataFile, PrdDataIniFile})
            if (QFileInfo::exists(SystemDef.APPTEMP + QLatin1Char('/') + name))
                left << name;
        return left;
    }

    // The data set of a folder given its company, fiscal year and departments; its per-data
    // ini written from it, as a refresh of its row would.
    static void describe(const QString& folder, const QString& company, const QString& kishu, const QString& kimatu,
                         const QStringList& departments)
    {
        fb::Database db;
        db.setDatabaseName(dataFile(folder));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(QStringLiteral("DELETE FROM ACCDEF1"));
        db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, ENTTEXT, SHOUGOU, KISHU, KIMATU) "
                                           "VALUES (1, '%1', '%1', '%2', '%3')")
                                .arg(company, kishu, kimatu));
        db.executeImmediate(QStringLiteral("DELETE FROM BUMONMST"));
        for (int i = 0; i < departments.size(); ++i)
            db.executeImmediate(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('%1', '%2')")
                                    .arg((i + 1) * 10)
                                    .arg(departments[i]));
        db.disconnect();
        TDataInfomation info;
        TDataInfomationRec rec;
        TDataInfomation::InitRecord(rec);
        ASSERT_EQ(info.GetDataInfoRec(folder, rec), 1);
        info.WriteIniFile(folder, QString(), rec);
    }

    static QStringList departmentsOf(const QString& folder)
    {
        return testkit::queryRows(dataFile(folder), QStringLiteral("SELECT BCODE, BNAME FROM BUMONMST ORDER BY BCODE"));
    }
    static QString companyOf(const QString& folder)
    {
        const QStringList rows = testkit::queryRows(dataFile(folder), QStringLiteral("SELECT SHOUGOU FROM ACCDEF1"));
        return rows.isEmpty() ? QString() : rows.first();
    }
    static QString iniValue(const QString& folder, const QString& section, const QString& key)
    {
        platform::IniFile ini;
        ini.load(folder + QStringLiteral("/vsacc2.ini"));
        return ini.readString(section, key);
    }

    int rowOf(const QString& code) const { return static_cast<int>(codes().indexOf(code)); }
    int rowOfFolder(int rec) const
    {
        for (int i = 0; i < rows(); ++i)
            if (cell(i, dscRec) == QString::number(rec))
                return i;
        return -1;
    }

    // The focused row saved through F6 into `folder`.
    void saveThroughF6(int row, const QString& folder)
    {
        focusRow(row);
        ASSERT_EQ(caption(dskF6), QStringLiteral(u"F6:保存"));
        script.places.push_back(folder);
        keyIntoGrid(Qt::Key_F6);
        QApplication::processEvents();
    }
    void restoreThroughF7(int row, const QString& folder)
    {
        focusRow(row);
        ASSERT_EQ(caption(dskF7), QStringLiteral(u"F7:復元"));
        script.places.push_back(folder);
        keyIntoGrid(Qt::Key_F7);
        QApplication::processEvents();
    }

    // The company's data set in area 1 saved into `backups` (the dialog stays open).
    void savedAoba()
    {
        addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17, 2, 0);
        describe(folderOf(1), QStringLiteral(u"株式会社青葉商事"), QStringLiteral("2024-04-01"),
                 QStringLiteral("2025-03-31"), {QStringLiteral(u"本社営業部"), QStringLiteral(u"大阪支店")});
    }

    QString backups;
    SaveRestoreScript script;
};

// The acceptance path: a data set saved with F6 and restored with F7 into an empty row of
// the list is the same data set; the backup carries its summary, the restore into an
// empty row asks nothing, both folders end free, the row shows the data set and the folder
// dialogs remember the place.
TEST_F(SaveRestoreTest, SavedDataSetRestoresIntoAnEmptyRowThroughTheKeys)
{
    savedAoba();
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=0")});

    messages.clear();
    saveThroughF6(rowOfFolder(1), backups);
    const QString backup = backups + QStringLiteral("/vsacc2.fbk");
    ASSERT_TRUE(QFileInfo::exists(backup)) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script.folderTitles, QStringList{QStringLiteral(u"データの保存")});
    // The operator is told that the save is over.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"データの保存が終了しました。")});
    TBackupRestoreThread reader;
    ASSERT_EQ(reader.GetZaimuInfFromBackupFile(backup), 1);
    EXPECT_EQ(reader.Inf_Shougou, QStringLiteral(u"株式会社青葉商事"));
    EXPECT_EQ(reader.Inf_Kishu, QStringLiteral("2024/04/01"));
    EXPECT_EQ(iniValue(folderOf(1), QStringLiteral("DATASTS"), QStringLiteral("STATUS")), QStringLiteral("1"));

    messages.clear();
    restoreThroughF7(rowOfFolder(2), backups);
    EXPECT_EQ(script.folderTitles.last(), QStringLiteral(u"データの復元"));
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"データの復元が終了しました。")});
    EXPECT_EQ(departmentsOf(folderOf(2)), departmentsOf(folderOf(1)));
    EXPECT_EQ(departmentsOf(folderOf(2)).size(), 2);
    EXPECT_EQ(companyOf(folderOf(2)), QStringLiteral(u"株式会社青葉商事"));
    const int row = rowOfFolder(2);
    EXPECT_EQ(cell(row, dscName), QStringLiteral(u"株式会社青葉商事"));
    EXPECT_EQ(cell(row, dscStatus), QStringLiteral("0"));
    EXPECT_EQ(focused(), row);
    EXPECT_EQ(iniValue(folderOf(2), QStringLiteral("DATASTS"), QStringLiteral("STATUS")), QStringLiteral("1"));
    // The work copy's trailer was cut, the backup itself kept it.
    EXPECT_EQ(reader.GetZaimuInfFromBackupFile(backup), 1);
    platform::IniFile history;
    history.load(SystemDef.INI + QStringLiteral("/history.ini"));
    EXPECT_EQ(history.readString(QStringLiteral("DataBackFolder"), QStringLiteral("HIST1")), backups);
    EXPECT_TRUE(box->isVisible());
}

// Restoring over a data set of another company shows the comparison; the operator's
// consent restores, a refusal leaves the data set as it was. With a backup that has no
// trailer the comparison comes from a trial restore in the work folder. A data set that
// has no per-data ini yet (never connected) is compared from the data set itself.
TEST_F(SaveRestoreTest, RestoreOverAnotherCompanyIsComparedFirst)
{
    struct Case {
        const char* name;
        bool withTrailer;
        int answer; // of the comparison box
        int expected;
        bool targetIni = true;
    };
    const Case cases[] = {
        {"trailer, consent", true, 1, 1},
        {"trailer, refused", true, 2, -1},
        {"no trailer, consent", false, 1, 1},
        {"target without ini, refused", true, 2, -1, false},
    };
    savedAoba();
    addDataSet(3, QStringLiteral(u"有限会社みなと"), QStringLiteral("B001"), 1, 17, 2, 0);
    open({QStringLiteral("SyoriType=0")});
    saveThroughF6(rowOfFolder(1), backups);
    const QString backup = backups + QStringLiteral("/vsacc2.fbk");
    ASSERT_TRUE(QFileInfo::exists(backup));
    TBackupRestoreThread reader;
    const QByteArray withTrailer = testkit::readBytes(backup);
    ASSERT_EQ(reader.GetZaimuInfFromBackupFile(backup, true), 1);
    const QByteArray withoutTrailer = testkit::readBytes(backup);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::writeBytes(backup, c.withTrailer ? withTrailer : withoutTrailer);
        describe(folderOf(3), QStringLiteral(u"有限会社みなと"), QStringLiteral("2023-01-01"),
                 QStringLiteral("2023-12-31"), {QStringLiteral(u"本店")});
        box->DataListRefresh(-1);
        if (!c.targetIni) {
            ASSERT_TRUE(QFile::remove(folderOf(3) + QStringLiteral("/vsacc2.ini")));
        }
        script.boxes.clear();
        messages.clear();
        script.boxAnswers = {c.answer};
        focusRow(rowOfFolder(3));
        script.places.push_back(backups);
        EXPECT_EQ(box->OperationView().DataRestore(QString(), false), c.expected);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].title, QStringLiteral(u"データ照合チェックの結果"));
        const QStringList lines = script.boxes[0].lines;
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral(u"会社名に違いがありました。"));
        EXPECT_EQ(lines[1], QStringLiteral(u"　【復元元】：株式会社青葉商事"));
        EXPECT_EQ(lines[2], QStringLiteral(u"　【復元先】：有限会社みなと"));
        EXPECT_TRUE(lines.contains(QStringLiteral(u"期首に違いがありました。")));
        const int row = rowOfFolder(3);
        if (c.expected == 1) {
            EXPECT_EQ(companyOf(folderOf(3)), QStringLiteral(u"株式会社青葉商事"));
            EXPECT_EQ(departmentsOf(folderOf(3)), departmentsOf(folderOf(1)));
            EXPECT_EQ(cell(row, dscKikan).isEmpty(), false);
        } else {
            EXPECT_EQ(companyOf(folderOf(3)), QStringLiteral(u"有限会社みなと"));
            EXPECT_EQ(departmentsOf(folderOf(3)).size(), 1);
        }
        EXPECT_EQ(iniValue(folderOf(3), QStringLiteral("DATASTS"), QStringLiteral("STATUS")), QStringLiteral("1"));
        // The work folder keeps nothing of the trial restore's data set in use, nor any work
        // copy once the restore ended (consented or refused).
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
        EXPECT_EQ(workCopies(), QStringList{});
    }
}

// A damaged row is restored after one confirmation, without the gate or a comparison;
// declining the confirmation restores nothing.
TEST_F(SaveRestoreTest, RestoreOverADamagedRowAsksOnceAndSkipsTheComparison)
{
    savedAoba();
    addDataSet(4, QStringLiteral(u"破損商事"), QStringLiteral("H001"), 1, 17, 2, 0);
    open({QStringLiteral("SyoriType=0")});
    saveThroughF6(rowOfFolder(1), backups);
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        testkit::writeBytes(dataFile(folderOf(4)), QByteArray(8192, 'x'));
        SystemDef.DataHasonCheck = 1;
        installProgramSeams({.ValidateData = [](const QString&, const QString&, int) {
            SystemDef.DataHasonFlg = 1;
            return QVariant(0);
        }});
        messages.clear();
        script.boxes.clear();
        messages.answer(answer);
        focusRow(rowOfFolder(4));
        script.places.push_back(backups);
        const int result = box->OperationView().DataRestore(QString(), false);
        installProgramSeams({});
        SystemDef.DataHasonCheck = 0;
        EXPECT_TRUE(script.boxes.empty());
        EXPECT_EQ(messages.texts()
                      .filter(QStringLiteral(
                          u"このデータは破損データのため、データ間の照合チェックは行わずに復元を行います。"))
                      .size(),
                  1)
            << messages.texts().join(QLatin1Char('|')).toStdString();
        if (answer == 1) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(companyOf(folderOf(4)), QStringLiteral(u"株式会社青葉商事"));
            EXPECT_EQ(cell(rowOfFolder(4), dscStatus), QStringLiteral("0"));
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(testkit::readBytes(dataFile(folderOf(4))), QByteArray(8192, 'x'));
            EXPECT_EQ(cell(rowOfFolder(4), dscStatus), QStringLiteral("1"));
        }
    }
}

// The program's work folder is never a backup folder: chosen, the message and the choice
// again; given, the message and nothing saved or restored.
TEST_F(SaveRestoreTest, TheWorkFolderIsRefused)
{
    savedAoba();
    open({QStringLiteral("SyoriType=0")});
    focusRow(rowOfFolder(1));
    const QString refused = QStringLiteral(u"このフォルダは選択出来ません。他の場所を選んで下さい。");
    struct Case {
        const char* name;
        std::function<int()> run;
        std::deque<QString> places;
        int expected;
        int dialogs;
    };
    const Case cases[] = {
        {"save, chosen",
         [this] { return box->OperationView().DataSave(QString()); },
         {SystemDef.APPTEMP, backups},
         1,
         2},
        {"save, given", [this] { return box->OperationView().DataSave(SystemDef.APPTEMP); }, {}, 0, 0},
        {"restore, chosen",
         [this] { return box->OperationView().DataRestore(QString(), false); },
         {SystemDef.APPTEMP + "/", QString()},
         0,
         2},
        {"restore, given", [this] { return box->OperationView().DataRestore(SystemDef.APPTEMP, false); }, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        script.folderTitles.clear();
        script.places = c.places;
        EXPECT_EQ(c.run(), c.expected);
        EXPECT_EQ(script.folderTitles.size(), static_cast<qsizetype>(c.dialogs));
        EXPECT_EQ(messages.texts().count(refused), 1);
        EXPECT_FALSE(QFileInfo::exists(SystemDef.APPTEMP + QStringLiteral("/vsacc2.fbk")));
    }
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/vsacc2.fbk")));
}

// A save over an earlier backup: the operator is asked when he chose the folder; the
// earlier backup is replaced only by a complete new one, so a save that fails keeps it
// byte for byte, whether the folder was chosen or given.
TEST_F(SaveRestoreTest, AFailedSaveKeepsTheEarlierBackup)
{
    savedAoba();
    open({QStringLiteral("SyoriType=0")});
    const QString backup = backups + QStringLiteral("/vsacc2.fbk");
    focusRow(rowOfFolder(1));
    script.places.push_back(backups);
    ASSERT_EQ(box->OperationView().DataSave(QString()), 1);
    const QByteArray earlier = testkit::readBytes(backup);
    // The data set can no longer be read, though nothing checks it before the save (no
    // damage check, an operator without data-access limits).
    const QByteArray sound = testkit::readBytes(dataFile(folderOf(1)));
    testkit::writeBytes(dataFile(folderOf(1)), QByteArray(8192, 'x'));
    struct Case {
        const char* name;
        bool chosen;
        int overwrite; // the answer to the overwrite question
        int expected;
    };
    const Case cases[] = {
        {"chosen, not overwritten", true, 2, 0},
        {"chosen, overwritten", true, 1, -1},
        {"given", false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (c.chosen) {
            script.places.push_back(backups);
            messages.answer(c.overwrite);
        }
        EXPECT_EQ(c.chosen ? box->OperationView().DataSave(QString()) : box->OperationView().DataSave(backups),
                  c.expected);
        const QStringList texts = messages.texts();
        EXPECT_EQ(texts.filter(QStringLiteral(u"同じ名前のバックアップファイルが既に存在します")).size(),
                  c.chosen ? 1 : 0);
        if (c.chosen) {
            ASSERT_FALSE(messages.messages().empty());
            EXPECT_EQ(messages.messages().front().defaultButton, platform::MbCancel) << "a hasty Enter keeps the file";
        }
        EXPECT_EQ(testkit::readBytes(backup), earlier);
        EXPECT_EQ(QDir(backups).entryList(QDir::Files), QStringList{QStringLiteral("vsacc2.fbk")});
        EXPECT_EQ(iniValue(folderOf(1), QStringLiteral("DATASTS"), QStringLiteral("STATUS")), QStringLiteral("1"));
    }
    // A place where the save failed does not head the history the next choice offers.
    const QString failedPlace = backups + QStringLiteral("-failed");
    messages.clear();
    script.places.push_back(failedPlace);
    EXPECT_EQ(box->OperationView().DataSave(QString()), -1);
    platform::IniFile history;
    history.load(SystemDef.INI + QStringLiteral("/history.ini"));
    EXPECT_EQ(history.readString(QStringLiteral("DataBackFolder"), QStringLiteral("HIST1")), backups);
    EXPECT_FALSE(history.sectionValues(QStringLiteral("DataBackFolder")).contains(failedPlace));
    testkit::writeBytes(dataFile(folderOf(1)), sound);
}

// A restore that fails writes nothing into the data set or its row and puts nothing
// back: the earlier data set stays, its row shows what the folder holds, and an empty
// row stays empty.
TEST_F(SaveRestoreTest, AFailedRestoreLeavesTheFolderAndItsRow)
{
    savedAoba();
    addDataSet(3, QStringLiteral(u"有限会社みなと"), QStringLiteral("B001"), 1, 17, 2, 0);
    describe(folderOf(3), QStringLiteral(u"有限会社みなと"), QStringLiteral("2024-04-01"), QStringLiteral("2025-03-31"),
             {QStringLiteral(u"本店")});
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=0")});
    saveThroughF6(rowOfFolder(1), backups);
    const QString backup = backups + QStringLiteral("/vsacc2.fbk");
    // The backup's database part spoiled, its trailer kept: the comparison passes (same
    // company and period), the restore itself fails.
    TBackupRestoreThread trailer;
    ASSERT_EQ(trailer.GetZaimuInfFromBackupFile(backup, true), 1);
    trailer.Inf_Shougou = QStringLiteral(u"有限会社みなと");
    testkit::writeBytes(backup, QByteArray(4096, 'y'));
    trailer.AddZaimuInfToBackupFile(backup);

    for (const int rec : {3, 2}) {
        SCOPED_TRACE(rec);
        messages.clear();
        const QString before = cell(rowOfFolder(rec), dscName);
        focusRow(rowOfFolder(rec));
        script.places.push_back(backups);
        EXPECT_EQ(box->OperationView().DataRestore(QString(), false), -1);
        EXPECT_FALSE(messages.messages().empty()); // the worker's two lines
        const int row = rowOfFolder(rec);
        EXPECT_EQ(cell(row, dscName), before);
        if (rec == 3) {
            EXPECT_EQ(companyOf(folderOf(3)), QStringLiteral(u"有限会社みなと"));
            EXPECT_EQ(departmentsOf(folderOf(3)).size(), 1);
            EXPECT_EQ(iniValue(folderOf(3), QStringLiteral("DATASTS"), QStringLiteral("STATUS")), QStringLiteral("1"));
            EXPECT_EQ(iniValue(folderOf(3), QStringLiteral("DATAINFO"), QStringLiteral("SHOUGOU")),
                      QStringLiteral(u"有限会社みなと"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(dataFile(folderOf(2))));
            EXPECT_TRUE(before.isEmpty());
        }
        EXPECT_EQ(workCopies(), QStringList{}) << "the failed restore's work copy of the backup";
    }
}

// A restore over a consolidated data set removes its children only once another company's
// data set has arrived: a restore that fails (its backup cut at half) leaves the parent and
// its child, folder and row; the restore of the whole backup then takes them out.
TEST_F(SaveRestoreTest, AFailedRestoreKeepsAConsolidatedDataSetsChildren)
{
    // Two consolidated data sets (each says so itself, so that the refresh of its row lists
    // its children): the first is saved and restored over the second.
    auto consolidated = [&](int rec, const QString& company) {
        const QString folder = addDataSet(rec, company, QStringLiteral("G%1").arg(rec), 1, 17, 2, 0, true,
                                          QStringLiteral("GASSAN"), QStringLiteral("1"));
        fb::Database db;
        db.setDatabaseName(dataFile(folder));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                           "('基本設定', '合算データ区分', '整数', '1')"));
        db.disconnect();
        describe(folder, company, QStringLiteral("2024-04-01"), QStringLiteral("2025-03-31"),
                 {QStringLiteral(u"本部")});
        return folder;
    };
    consolidated(1, QStringLiteral(u"株式会社青葉商事"));
    const QString parent = consolidated(3, QStringLiteral(u"合算親"));
    const QString childFolder = parent + QStringLiteral("/0001");
    QDir().mkpath(childFolder);
    testkit::copySchemaDatabase(dataFile(childFolder), dbschema::DatabaseKind::DataSet);
    describe(childFolder, QStringLiteral(u"支店1"), QStringLiteral("2024-04-01"), QStringLiteral("2025-03-31"),
             {QStringLiteral(u"支店営業部")});
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, SHOUGOU, PASNAME, GASSAN) "
                           "VALUES (3, 1, 1, '支店1', '支店1', '%1', 10)")
                .arg(childFolder));
    open({QStringLiteral("SyoriType=0")});
    saveThroughF6(rowOfFolder(1), backups);
    const QString backup = backups + QStringLiteral("/vsacc2.fbk");
    const QByteArray whole = testkit::readBytes(backup);
    // The backup cut at half, its trailer kept: the comparison runs, the restore fails.
    TBackupRestoreThread trailer;
    const QString cut = dir.file(QStringLiteral("cut.fbk"));
    testkit::writeBytes(cut, whole);
    ASSERT_EQ(trailer.GetZaimuInfFromBackupFile(cut, true), 1);
    const QByteArray database = testkit::readBytes(cut);
    testkit::writeBytes(backup, database.left(database.size() / 2));
    trailer.AddZaimuInfToBackupFile(backup);

    auto childIsThere = [&] {
        EXPECT_EQ(departmentsOf(childFolder), QStringList{QStringLiteral(u"10|支店営業部")});
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO, ENTTEXT FROM CHILD_DATALIST WHERE REC = 3")),
                  QStringList{QStringLiteral(u"1|支店1")});
    };
    restoreThroughF7(rowOfFolder(3), backups);
    ASSERT_EQ(script.boxes.size(), 1u) << "the comparison";
    EXPECT_FALSE(messages.messages().empty()); // the worker's two lines
    EXPECT_EQ(companyOf(parent), QStringLiteral(u"合算親"));
    childIsThere();

    testkit::writeBytes(backup, whole);
    messages.clear();
    restoreThroughF7(rowOfFolder(3), backups);
    EXPECT_EQ(companyOf(parent), QStringLiteral(u"株式会社青葉商事"));
    EXPECT_FALSE(QFileInfo::exists(childFolder));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC = 3")),
              QStringList{QStringLiteral("0")});
}

// A cloud-shared row is received and its area brought up to date before it is saved; a
// receive or update that did not succeed saves nothing. Restoring into it is refused.
TEST_F(SaveRestoreTest, ACloudSharedRowIsReceivedBeforeItIsSaved)
{
    addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17, 2, 0, true,
               QStringLiteral("CLOUD"), QStringLiteral("1"));
    describe(folderOf(1), QStringLiteral(u"株式会社青葉商事"), QStringLiteral("2024-04-01"),
             QStringLiteral("2025-03-31"), {QStringLiteral(u"本社")});
    const QString backup = backups + QStringLiteral("/vsacc2.fbk");
    const QString receive = QStringLiteral("Jyusin %1 0 2").arg(folderOf(1));
    const QString update = QStringLiteral("Kousin ") + folderOf(1);
    struct Case {
        const char* name;
        int jyusin, kousin, expected;
        QStringList calls;
    };
    const Case cases[] = {
        {"not received", 3, 0, 0, {receive}},
        {"received, area not updated", 0, 2, 0, {receive, update}},
        {"received and updated", 0, 0, 1, {receive, update}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refresh of the row lists what the stand-alone data set says of itself.
        execDef(QStringLiteral("UPDATE DATALIST SET CLOUD=1 WHERE REC=1"));
        delete box.data();
        open({QStringLiteral("SyoriType=0")});
        QStringList calls;
        box->OperationView().SetCloudLink(std::make_unique<FakeCloudLink>(calls, c.jyusin, c.kousin));
        focusRow(rowOfFolder(1));
        ASSERT_EQ(box->Rows().List().at(0).Data.CloudShare, brcsUse);
        EXPECT_EQ(box->OperationView().DataSave(backups), c.expected);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(QFileInfo::exists(backup), c.expected == 1);
        EXPECT_TRUE(box->pnlBottom->isEnabled());
    }
    execDef(QStringLiteral("UPDATE DATALIST SET CLOUD=1 WHERE REC=1"));
    delete box.data();
    open({QStringLiteral("SyoriType=0")});
    messages.clear();
    focusRow(rowOfFolder(1));
    EXPECT_EQ(box->OperationView().DataRestore(backups, false), 0);
    EXPECT_EQ(messages.texts().filter(QStringLiteral(u"クラウドシェアデータのため復元処理は行えません。")).size(), 1);
    EXPECT_EQ(companyOf(folderOf(1)), QStringLiteral(u"株式会社青葉商事"));
}

// A restore while a copy waits for its paste leaves the copy as it was: the paste still
// takes the copied data set under the copy's name.
TEST_F(SaveRestoreTest, ARestoreKeepsAPendingCopy)
{
    savedAoba();
    addEmptyArea(2);
    addEmptyArea(3);
    open({QStringLiteral("SyoriType=0")});
    focusRow(rowOfFolder(1));
    ASSERT_EQ(box->OperationView().DataSave(backups), 1);
    focusRow(rowOfFolder(1));
    ASSERT_EQ(caption(dskF2), QStringLiteral(u"F2:コピー"));
    box->F2->click();
    ASSERT_EQ(caption(dskF2), QStringLiteral(u"F2:貼り付け"));
    const TDataListRec copied = box->CopySource().Entry;
    focusRow(rowOfFolder(2));
    EXPECT_EQ(box->OperationView().DataRestore(backups, false), 1);
    EXPECT_EQ(box->CopySource().Entry.TempKey, copied.TempKey);
    EXPECT_EQ(box->CopySource().Entry.DataListName, copied.DataListName);
    EXPECT_EQ(box->CopySource().Entry.DataPath, copied.DataPath);
    EXPECT_EQ(box->CopySource().Path, folderOf(1));
}

// A restore finds no backup file in the folder: the message, nothing else.
TEST_F(SaveRestoreTest, NoBackupInTheFolder)
{
    savedAoba();
    open({QStringLiteral("SyoriType=0")});
    focusRow(rowOfFolder(1));
    script.places.push_back(backups);
    EXPECT_EQ(box->OperationView().DataRestore(QString(), false), 0);
    EXPECT_EQ(messages.texts()
                  .filter(QStringLiteral(u"この場所には、バックアップファイル(vsacc2.fbk)がありませんでした。"))
                  .size(),
              1);
    EXPECT_EQ(companyOf(folderOf(1)), QStringLiteral(u"株式会社青葉商事"));
}

} // namespace

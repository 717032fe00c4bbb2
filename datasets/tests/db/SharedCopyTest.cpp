// Shared copies between a shared drive and the local roots of two workstations, with real
// data-set databases and per-data ini files.
#include "DataListFixture.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The shared drive N: served by the file server's folder `server`: a bind mount on N's
// folder where this user may mount, else N's folder a symbolic link to it. Taken away, N's
// folder stays as an empty folder (the mount point), as when the share is unmounted.
class ShareMount {
public:
    ShareMount(const QString& AMountPoint, const QString& AServer) : m_point(AMountPoint), m_server(AServer)
    {
        QDir().mkpath(m_server);
        QDir(m_point).removeRecursively();
        QDir().mkpath(m_point);
        m_bind = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), m_server, m_point}) == 0;
        if (!m_bind) {
            QDir().rmdir(m_point);
            QFile::link(m_server, m_point);
        }
        m_mounted = true;
    }
    ~ShareMount() { unmount(); }
    ShareMount(const ShareMount&) = delete;
    ShareMount& operator=(const ShareMount&) = delete;

    void unmount()
    {
        if (!m_mounted)
            return;
        if (m_bind) {
            QProcess::execute(QStringLiteral("umount"), {m_point});
        } else {
            QFile::remove(m_point);
            QDir().mkpath(m_point);
        }
        m_mounted = false;
    }
    // False when something was made under the empty mount point meanwhile.
    bool mount()
    {
        if (m_mounted)
            return true;
        if (!QDir(m_point).isEmpty())
            return false;
        if (m_bind) {
            QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), m_server, m_point});
        } else {
            QDir().rmdir(m_point);
            QFile::link(m_server, m_point);
        }
        m_mounted = true;
        return true;
    }

private:
    QString m_point, m_server;
    bool m_bind = false;
    bool m_mounted = false;
};

const QString kInUse = QStringLiteral(u"共有データは現在使用されています。");
const QString kDamagedFirstLine =
    QStringLiteral(u"共有サーバー上のデータが破損しているため、共有データの取得を中止します。");

class SharedCopyTest : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        share = QStringLiteral("N:\\vostelzaimu2");
    }

    // The local folder of a path below the share ("sv0001\001").
    QString onNas(const QString& rel) const
    {
        QString r = rel;
        r.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return nas + QStringLiteral("/vostelzaimu2/") + r;
    }

    // A data set on the share: a data-set database and its per-data ini.
    QString makeSharedSet(const QString& rel, const QString& name, int kind = 0)
    {
        const QString folder = share + QLatin1Char('\\') + rel;
        QDir().mkpath(onNas(rel));
        testkit::copySchemaDatabase(onNas(rel) + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        TDataInfomation info;
        TDataInfomationRec r;
        r.Shougou = name;
        r.DataListName = name;
        r.DataKbn = 1;
        r.CodeKbn = 1;
        r.Nendo = 6;
        r.Kishu = QStringLiteral("2024/04/01");
        r.Kimatu = QStringLiteral("2025/03/31");
        r.VerMajor = 17;
        r.GassanDataKbn = static_cast<std::uint8_t>(kind);
        info.WriteIniFile(folder, QString(), r);
        return folder;
    }

    // The area of the current workstation that works on a shared data set.
    void addSharedArea(int rec, const QString& name, const QString& sharedPath)
    {
        addArea(rec, name, sharedPath, QStringLiteral("NETDRIVE"), QStringLiteral("1"));
    }

    TDataSentakuRec listRow(int rec)
    {
        TDataSentakuRec row;
        EXPECT_TRUE(ctl.GetLocalPathToDataListRec(areaFolder(rec), row));
        return row;
    }
    QString areaFolder(int rec) const
    {
        return SystemDef.IBPATHDEF + QStringLiteral("/%1").arg(rec, 4, 10, QLatin1Char('0'));
    }

    // Operator `number` of group 1 at workstation `ws`.
    void operatorAt(const QString& ws, int number, const QString& name)
    {
        useWorkstation(ws);
        SystemDef.OPCODE = 10000 + number;
        SystemDef.OPNAME = name;
    }

    TDataInfomationRec marks(const QString& folder)
    {
        TDataInfomation info;
        TDataInfomationRec r;
        info.ReadIniFile(folder, r);
        return r;
    }

    // Departments of a data-set database (a change made on one copy, looked for in another).
    static void addDepartment(const QString& folder, const QString& code)
    {
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('%1', 'D%1')").arg(code));
        db.disconnect();
    }
    static QStringList departments(const QString& folder)
    {
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        fb::Transaction tr;
        tr.setDefaultDatabase(&db);
        tr.startTransaction();
        fb::Sql sql(&db, &tr);
        sql.setSql(QStringLiteral("SELECT BCODE FROM BUMONMST ORDER BY BCODE"));
        sql.execQuery();
        QStringList out;
        while (!sql.eof()) {
            out << sql.fieldByName(QStringLiteral("BCODE")).asString().trimmed();
            sql.next();
        }
        sql.close();
        tr.commit();
        db.disconnect();
        return out;
    }
    static QStringList files(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
    }
    static void makePipe(const QString& path)
    {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    }

    TDataSentakuListCtl ctl;
    QString share;
};

// Workstation A receives the shared data set, changes it and sends it back; workstation B
// is refused while A holds it and then receives A's change.
TEST_F(SharedCopyTest, ReceiveChangeAndSendBackBetweenTwoWorkstations)
{
    const QString shared = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral(u"株式会社共有"));
    addSharedArea(1, QStringLiteral(u"共有データ"), shared);

    // The local folder leads to the shared data set.
    QString kyoyuPath;
    int netDrive = -1, kyoyuLock = -1;
    ASSERT_TRUE(ctl.ConvLocalPathToSharePath(areaFolder(1), kyoyuPath, netDrive, kyoyuLock));
    EXPECT_EQ(kyoyuPath, shared);
    EXPECT_EQ(netDrive, 1);
    EXPECT_EQ(kyoyuLock, 0);
    TDataSentakuRec a = listRow(1);
    EXPECT_EQ(a.Data.DataPath, shared);
    EXPECT_EQ(a.Data.LocalPath, areaFolder(1));

    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    EXPECT_EQ(files(areaFolder(1)), (QStringList{QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    for (const QString& folder : {shared, areaFolder(1)}) {
        const TDataInfomationRec m = marks(folder);
        EXPECT_EQ(m.KyoyuStatus, brksExec) << folder.toStdString();
        EXPECT_EQ(m.KyoyuOpCode, 10003);
        EXPECT_EQ(m.Status, brdsNone);
    }
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK, ENTTEXT, SHOUGOU, NENDO, KISHU FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral(u"1|株式会社共有|株式会社共有|6|2024/04/01")});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT DRIVELETTER, REC, PASNAME FROM SERVERDATALIST")),
              QStringList{QStringLiteral("N|1|") + shared});
    ASSERT_TRUE(ctl.ConvLocalPathToSharePath(areaFolder(1), kyoyuPath, netDrive, kyoyuLock));
    EXPECT_EQ(kyoyuLock, 1);
    EXPECT_TRUE(messages.messages().empty());
    addDepartment(areaFolder(1), QStringLiteral("A1"));

    // Workstation B: refused while A holds it (the message shows even when silent).
    operatorAt(QStringLiteral("wsB"), 4, QStringLiteral(u"鈴木"));
    addSharedArea(1, QStringLiteral(u"共有データ"), shared);
    TDataSentakuRec b = listRow(1);
    EXPECT_EQ(ctl.DataDownLoad(b, 1), -1);
    ASSERT_EQ(messages.messages().size(), 1u);
    const platform::MessageRequest& refused = messages.messages()[0];
    EXPECT_EQ(refused.caption, QStringLiteral(u"選択データの状態"));
    EXPECT_EQ(refused.buttons, std::vector<int>{platform::MbOk});
    ASSERT_GE(refused.lines.size(), 1u);
    EXPECT_EQ(refused.lines[0].text, kInUse);
    EXPECT_EQ(refused.lines[0].color, 0x0000FF); // red
    EXPECT_EQ(refused.text.split(QLatin1Char('\r')),
              (QStringList{kInUse, QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + shared, QString(),
                           QStringLiteral(u"【オペレータ】"), QStringLiteral(u"　3"), QString(),
                           QStringLiteral(u"【オペレータ名】"), QStringLiteral(u"　山田")}));
    EXPECT_EQ(b.Data.KyoyuLock, 0);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(marks(shared).KyoyuOpCode, 10003);
    messages.clear();

    // A sends it back.
    operatorAt(QStringLiteral("wsA"), 3, QStringLiteral(u"山田"));
    a = listRow(1);
    EXPECT_EQ(a.Data.KyoyuLock, 1);
    ASSERT_EQ(ctl.DataUpLoad(a, 1), 1);
    EXPECT_EQ(departments(onNas(QStringLiteral("sv0001"))), QStringList{QStringLiteral("A1")});
    for (const QString& folder : {shared, areaFolder(1)}) {
        const TDataInfomationRec m = marks(folder);
        EXPECT_EQ(m.KyoyuStatus, brksNone);
        EXPECT_EQ(m.KyoyuOpCode, 0);
        EXPECT_EQ(m.Status, brdsNone);
    }
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("0")});

    // B now receives A's change.
    operatorAt(QStringLiteral("wsB"), 4, QStringLiteral(u"鈴木"));
    b = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(b, 1), 1);
    EXPECT_EQ(departments(areaFolder(1)), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(marks(shared).KyoyuOpCode, 10004);
    EXPECT_TRUE(messages.messages().empty());
}

// A send that fails after part of the files: the shared copy and the local copy are as
// they were, the data set stays taken, and sending again completes it.
TEST_F(SharedCopyTest, ASendThatFailsHalfWayLosesNothing)
{
    const QString shared = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral("Shared"));
    addSharedArea(1, QStringLiteral("Shared"), shared);
    TDataSentakuRec a = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    addDepartment(areaFolder(1), QStringLiteral("L1"));

    const QByteArray sharedData = testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb")));
    const QByteArray sharedIni = testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.ini")));
    const QByteArray localData = testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.fdb"));
    const QByteArray localIni = testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.ini"));
    // The data file and the ini are copied before this one fails.
    makePipe(areaFolder(1) + QStringLiteral("/vsacc2.zz"));
    EXPECT_EQ(ctl.DataUpLoad(a, 1), 0);
    EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb"))), sharedData);
    EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.ini"))), sharedIni);
    EXPECT_EQ(files(onNas(QStringLiteral("sv0001"))),
              (QStringList{QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    EXPECT_EQ(testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.fdb")), localData);
    EXPECT_EQ(testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.ini")), localIni);
    EXPECT_EQ(marks(shared).KyoyuStatus, brksExec);
    EXPECT_EQ(marks(areaFolder(1)).KyoyuStatus, brksExec);
    EXPECT_EQ(a.Data.KyoyuLock, 1);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("1")});
    EXPECT_TRUE(departments(onNas(QStringLiteral("sv0001"))).isEmpty());
    EXPECT_EQ(departments(areaFolder(1)), QStringList{QStringLiteral("L1")});

    QFile::remove(areaFolder(1) + QStringLiteral("/vsacc2.zz"));
    messages.clear();
    EXPECT_EQ(ctl.DataUpLoad(a, 1), 1);
    EXPECT_EQ(departments(onNas(QStringLiteral("sv0001"))), QStringList{QStringLiteral("L1")});
    EXPECT_EQ(marks(shared).KyoyuStatus, brksNone);
    EXPECT_TRUE(messages.messages().empty());
}

// A shared ini that is there but cannot be read is never taken for a missing one: the send
// is refused with a message before anything is copied, and the ini is left where it is
// (before, a copy that then failed "put back" the ini it had not read by deleting it).
TEST_F(SharedCopyTest, AnUnreadableSharedIniSurvivesAFailedSend)
{
    const QString shared = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral("Shared"));
    addSharedArea(1, QStringLiteral("Shared"), shared);
    TDataSentakuRec a = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    addDepartment(areaFolder(1), QStringLiteral("L1"));
    // The copy would fail after the data file and the ini.
    makePipe(areaFolder(1) + QStringLiteral("/vsacc2.zz"));
    const QString ini = onNas(QStringLiteral("sv0001/vsacc2.ini"));
    const QByteArray iniBytes = testkit::readBytes(ini);
    const QByteArray sharedData = testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb")));
    const struct {
        const char* what;
        mode_t type; // of what stands in the ini's place
        bool needsNonRoot;
    } cases[] = {
        {"something else in its place", S_IFSOCK, false},
        {"no right to read it", S_IFREG, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && ::geteuid() == 0)
            continue; // permission bits do not stop root; the case above stands for it
        ASSERT_TRUE(QFile::remove(ini));
        if (c.type == S_IFREG) {
            testkit::writeBytes(ini, iniBytes);
            ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0), 0);
        } else {
            ASSERT_EQ(::mknod(QFile::encodeName(ini).constData(), c.type | 0600, 0), 0);
        }
        messages.clear();
        EXPECT_EQ(ctl.DataUpLoad(a, 1), 0);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &st), 0) << "the unreadable ini is still there";
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text.split(QLatin1Char('\r')),
                  (QStringList{QStringLiteral(u"共有サーバー上のデータ情報ファイルを読み込むことが出来ないため、"
                                              u"共有データの保管を中止します。"),
                               QStringLiteral(u"【共有データパス】"), shared}));
        EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb"))), sharedData);
        EXPECT_EQ(marks(areaFolder(1)).KyoyuStatus, brksExec) << "the data set stays taken";
        EXPECT_EQ(a.Data.KyoyuLock, 1);
        ::chmod(QFile::encodeName(ini).constData(), 0600);
        QFile::remove(ini);
        testkit::writeBytes(ini, iniBytes);
    }

    // Once the ini can be read again, the send goes through.
    QFile::remove(areaFolder(1) + QStringLiteral("/vsacc2.zz"));
    messages.clear();
    EXPECT_EQ(ctl.DataUpLoad(a, 1), 1);
    EXPECT_EQ(departments(onNas(QStringLiteral("sv0001"))), QStringList{QStringLiteral("L1")});
    EXPECT_TRUE(messages.messages().empty());
}

// A receive that fails after part of the files: the local copy left by an earlier
// receive and the shared copy are as they were, and nothing is taken.
TEST_F(SharedCopyTest, AReceiveThatFailsHalfWayLosesNothing)
{
    const QString shared = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral("Shared"));
    addSharedArea(1, QStringLiteral("Shared"), shared);
    TDataSentakuRec a = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    addDepartment(areaFolder(1), QStringLiteral("L1"));
    ASSERT_EQ(ctl.DataUpLoad(a, 1), 1);
    addDepartment(onNas(QStringLiteral("sv0001")), QStringLiteral("S2")); // changed on the share since

    const QByteArray sharedData = testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb")));
    const QByteArray sharedIni = testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.ini")));
    const QByteArray localData = testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.fdb"));
    const QByteArray localIni = testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.ini"));
    // The data file and the ini are copied before this one fails.
    makePipe(onNas(QStringLiteral("sv0001/vsacc2.zz")));
    a = listRow(1);
    EXPECT_EQ(ctl.DataDownLoad(a, 1), 0);
    EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb"))), sharedData);
    EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.ini"))), sharedIni);
    EXPECT_EQ(testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.fdb")), localData);
    EXPECT_EQ(testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.ini")), localIni);
    EXPECT_EQ(files(areaFolder(1)), (QStringList{QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    EXPECT_EQ(marks(shared).KyoyuStatus, brksNone);
    EXPECT_EQ(marks(areaFolder(1)).KyoyuStatus, brksNone);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(departments(areaFolder(1)), QStringList{QStringLiteral("L1")});

    // Once the share can be read whole, the receive brings the change.
    QFile::remove(onNas(QStringLiteral("sv0001/vsacc2.zz")));
    messages.clear();
    a = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    EXPECT_EQ(departments(areaFolder(1)), (QStringList{QStringLiteral("L1"), QStringLiteral("S2")}));
}

TEST_F(SharedCopyTest, RefusedDamagedAndUnreachable)
{
    // Damaged: refused with its message whatever the silent flag; nothing is copied.
    const QString damaged = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral("Broken"));
    TDataInfomation info;
    info.WriteIniFileDataStatus(damaged, brdsHason);
    addSharedArea(1, QStringLiteral("Broken"), damaged);
    TDataSentakuRec row = listRow(1);
    EXPECT_EQ(ctl.DataDownLoad(row, 1), -1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].lines.at(0).text, kDamagedFirstLine);
    EXPECT_TRUE(files(areaFolder(1)).isEmpty());
    EXPECT_EQ(marks(damaged).KyoyuStatus, brksNone);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("0")});
    messages.clear();

    // A shared folder that cannot be reached: told unless silent.
    addSharedArea(2, QStringLiteral("Gone"), share + QStringLiteral("\\sv0009"));
    row = listRow(2);
    EXPECT_EQ(ctl.DataDownLoad(row, 1), 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(ctl.DataDownLoad(row, 0), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text.split(QLatin1Char('\r')),
              (QStringList{QStringLiteral(u"共有サーバーが起動していない、接続が切断されている または "
                                          u"共有サーバー上のデータ領域が削除された可能性があります。"),
                           QStringLiteral(u"【共有データパス】"), share + QStringLiteral("\\sv0009")}));
    messages.clear();

    // Nothing to do without both folders.
    TDataSentakuRec empty;
    EXPECT_EQ(ctl.DataDownLoad(empty, 0), 0);
    EXPECT_EQ(ctl.DataUpLoad(empty, 0), 0);
    EXPECT_TRUE(messages.messages().empty());
}

// A consolidated data set travels with its children: a folder without a data file is no
// child, local children the shared set no longer has are removed, and a child that cannot
// be received or sent fails the whole transfer without losing anything.
TEST_F(SharedCopyTest, ConsolidatedDataSetWithChildren)
{
    const QString parent = makeSharedSet(QStringLiteral("sv0002"), QStringLiteral("Parent"), 1);
    makeSharedSet(QStringLiteral("sv0002\\001"), QStringLiteral("Child one"), 10);
    makeSharedSet(QStringLiteral("sv0002\\002"), QStringLiteral("Child two"), 10);
    QDir().mkpath(onNas(QStringLiteral("sv0002/memo")));
    addSharedArea(2, QStringLiteral("Parent"), parent);
    // A child left from an earlier copy of the area.
    QDir().mkpath(areaFolder(2) + QStringLiteral("/009"));
    testkit::writeBytes(areaFolder(2) + QStringLiteral("/009/vsacc2.fdb"), "stale");

    // A child that cannot be received: nothing is taken.
    makePipe(onNas(QStringLiteral("sv0002/002/vsacc2.zz")));
    TDataSentakuRec set = listRow(2);
    EXPECT_EQ(ctl.DataDownLoad(set, 1), 0);
    EXPECT_EQ(marks(parent).KyoyuStatus, brksNone);
    EXPECT_EQ(marks(parent + QStringLiteral("\\001")).KyoyuStatus, brksNone);
    EXPECT_EQ(marks(areaFolder(2)).KyoyuStatus, brksNone);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 2")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO, KYOYULOCK FROM CHILD_DATALIST ORDER BY ROWNO")),
              (QStringList{QStringLiteral("1|0"), QStringLiteral("2|0")}));
    QFile::remove(onNas(QStringLiteral("sv0002/002/vsacc2.zz")));
    messages.clear();

    set = listRow(2);
    ASSERT_EQ(ctl.DataDownLoad(set, 1), 1);
    ASSERT_EQ(set.ChildDataCnt, 2);
    EXPECT_EQ(set.ChildData[0].RowNo, 1);
    EXPECT_EQ(set.ChildData[0].DataPath, parent + QStringLiteral("\\001"));
    EXPECT_EQ(set.ChildData[1].LocalPath, areaFolder(2) + QStringLiteral("/002"));
    EXPECT_EQ(set.ChildData[1].DataListName, QStringLiteral("Child two"));
    EXPECT_TRUE(QFileInfo::exists(areaFolder(2) + QStringLiteral("/001/vsacc2.fdb")));
    EXPECT_TRUE(QFileInfo::exists(areaFolder(2) + QStringLiteral("/002/vsacc2.fdb")));
    EXPECT_FALSE(QFileInfo::exists(areaFolder(2) + QStringLiteral("/009")));
    EXPECT_EQ(marks(parent + QStringLiteral("\\002")).KyoyuStatus, brksExec);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO, KYOYULOCK, GASSAN, ENTTEXT FROM CHILD_DATALIST WHERE REC = 2 "
                                     "ORDER BY ROWNO")),
              (QStringList{QStringLiteral("1|1|10|Child one"), QStringLiteral("2|1|10|Child two")}));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ROWNO, PASNAME FROM CHILD_SERVERDATALIST ORDER BY ROWNO")),
              (QStringList{QStringLiteral("1|1|") + parent + QStringLiteral("\\001"),
                           QStringLiteral("1|2|") + parent + QStringLiteral("\\002")}));

    // The list row read again carries the children for the send.
    set = listRow(2);
    ASSERT_EQ(set.ChildDataCnt, 2);
    addDepartment(areaFolder(2) + QStringLiteral("/002"), QStringLiteral("C2"));
    const QByteArray parentIni = testkit::readBytes(onNas(QStringLiteral("sv0002/vsacc2.ini")));
    const QByteArray child2Data = testkit::readBytes(onNas(QStringLiteral("sv0002/002/vsacc2.fdb")));

    // A child that cannot be sent: the parent is not sent, the set stays taken.
    makePipe(areaFolder(2) + QStringLiteral("/002/vsacc2.zz"));
    EXPECT_EQ(ctl.DataUpLoad(set, 1), 0);
    EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0002/vsacc2.ini"))), parentIni);
    EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0002/002/vsacc2.fdb"))), child2Data);
    for (const QString& folder : {parent, parent + QStringLiteral("\\001"), parent + QStringLiteral("\\002"),
                                  areaFolder(2), areaFolder(2) + QStringLiteral("/001")})
        EXPECT_EQ(marks(folder).KyoyuStatus, brksExec) << folder.toStdString();
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 2")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(departments(areaFolder(2) + QStringLiteral("/002")), QStringList{QStringLiteral("C2")});

    // Sent: a child that appeared on the share meanwhile goes, the change arrives.
    QFile::remove(areaFolder(2) + QStringLiteral("/002/vsacc2.zz"));
    QDir().mkpath(onNas(QStringLiteral("sv0002/003")));
    testkit::writeBytes(onNas(QStringLiteral("sv0002/003/vsacc2.fdb")), "not in the local copy");
    messages.clear();
    ASSERT_EQ(ctl.DataUpLoad(set, 1), 1);
    EXPECT_EQ(departments(onNas(QStringLiteral("sv0002/002"))), QStringList{QStringLiteral("C2")});
    EXPECT_FALSE(QFileInfo::exists(onNas(QStringLiteral("sv0002/003"))));
    EXPECT_TRUE(QFileInfo::exists(onNas(QStringLiteral("sv0002/memo"))));
    for (const QString& folder : {parent, parent + QStringLiteral("\\001"), parent + QStringLiteral("\\002")})
        EXPECT_EQ(marks(folder).KyoyuStatus, brksNone) << folder.toStdString();
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM CHILD_DATALIST ORDER BY ROWNO")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_TRUE(messages.messages().empty());
}

// The share taken away after the receive (its mount point left as an empty folder): the send
// is refused and nothing is made under the mount point; the local copy keeps its marks and
// its change, a receive does not replace it without the operator's consent, and once the
// share is back the send goes through.
TEST_F(SharedCopyTest, AnUnmountedShareNeverSwallowsTheLocalWork)
{
    ShareMount mount(nas, dir.file(QStringLiteral("fileserver")));
    const QString shared = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral("Shared"));
    addSharedArea(1, QStringLiteral("Shared"), shared);
    TDataSentakuRec a = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    addDepartment(areaFolder(1), QStringLiteral("L1"));
    const QByteArray localData = testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.fdb"));
    const QByteArray localIni = testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.ini"));
    auto localAsItWas = [&] {
        EXPECT_EQ(testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.fdb")), localData);
        EXPECT_EQ(testkit::readBytes(areaFolder(1) + QStringLiteral("/vsacc2.ini")), localIni);
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
                  QStringList{QStringLiteral("1")});
    };

    mount.unmount();
    for (const int silent : {1, 0}) {
        SCOPED_TRACE(silent);
        messages.clear();
        EXPECT_EQ(ctl.DataUpLoad(a, silent), 0);
        ASSERT_EQ(messages.messages().size(), 1u) << "the refusal is told also to a silent caller";
        EXPECT_EQ(messages.messages()[0].lines.at(0).text,
                  QStringLiteral(u"共有サーバー上のデータ領域が見つからないため、共有データの保管を中止します。"));
        EXPECT_TRUE(messages.messages()[0].text.contains(shared));
        EXPECT_TRUE(QDir(nas).isEmpty()) << "made under the empty mount point";
        EXPECT_EQ(a.Data.KyoyuLock, 1);
        localAsItWas();
    }
    // The receive that the old copy would win: refused silently, refused by a No.
    messages.clear();
    a = listRow(1);
    EXPECT_EQ(ctl.DataDownLoad(a, 1), 0);
    messages.answer(platform::MbNo);
    EXPECT_EQ(ctl.DataDownLoad(a, 0), 0);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[1].buttons, (std::vector<int>{platform::MbYes, platform::MbNo}));
    EXPECT_EQ(messages.messages()[1].defaultButton, platform::MbNo);
    localAsItWas();
    EXPECT_EQ(departments(areaFolder(1)), QStringList{QStringLiteral("L1")});

    ASSERT_TRUE(mount.mount());
    messages.clear();
    a = listRow(1);
    ASSERT_EQ(ctl.DataUpLoad(a, 1), 1);
    EXPECT_EQ(departments(onNas(QStringLiteral("sv0001"))), QStringList{QStringLiteral("L1")});
    EXPECT_EQ(marks(shared).KyoyuStatus, brksNone);
    EXPECT_TRUE(messages.messages().empty());
}

// A local copy that this workstation holds is replaced by a receive only with the
// operator's Yes; a silent receive leaves it and says why.
TEST_F(SharedCopyTest, AReceiveOverAHeldCopyAsksFirst)
{
    const QString shared = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral("Shared"));
    addSharedArea(1, QStringLiteral("Shared"), shared);
    TDataSentakuRec a = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    addDepartment(areaFolder(1), QStringLiteral("L1"));
    struct Case {
        int silent;
        int answer;
        bool replaced;
    };
    for (const Case& c :
         {Case{1, platform::MbNone, false}, Case{0, platform::MbNo, false}, Case{0, platform::MbYes, true}}) {
        SCOPED_TRACE(std::to_string(c.silent) + "/" + std::to_string(c.answer));
        messages.clear();
        if (c.answer != platform::MbNone)
            messages.answer(c.answer);
        a = listRow(1);
        EXPECT_EQ(ctl.DataDownLoad(a, c.silent), c.replaced ? 1 : 0);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"このコンピュータのデータは共有取得中")));
        EXPECT_EQ(departments(areaFolder(1)), c.replaced ? QStringList{} : QStringList{QStringLiteral("L1")});
    }
    EXPECT_EQ(marks(shared).KyoyuStatus, brksExec);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("1")});
}

// A send never copies a database another program has open, nor over one: its work would be
// torn in the copy or lost under it.
TEST_F(SharedCopyTest, ASendWaitsForAnotherProgramToCloseEitherDatabase)
{
    const QString shared = makeSharedSet(QStringLiteral("sv0001"), QStringLiteral("Shared"));
    addSharedArea(1, QStringLiteral("Shared"), shared);
    TDataSentakuRec a = listRow(1);
    ASSERT_EQ(ctl.DataDownLoad(a, 1), 1);
    addDepartment(areaFolder(1), QStringLiteral("L1"));
    struct Case {
        QString folder;
        QString text;
    };
    const Case cases[] = {
        {areaFolder(1),
         QStringLiteral(u"このコンピュータのデータを他のプログラムが使用中のため、共有データの保管を中止します。")},
        {onNas(QStringLiteral("sv0001")),
         QStringLiteral(u"共有サーバー上のデータを他のプログラムが使用中のため、共有データの保管を中止します。")},
    };
    const QByteArray sharedData = testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        fb::Database other;
        other.setDatabaseName(c.folder + QStringLiteral("/vsacc2.fdb"));
        other.params() = testkit::sysdbaParams();
        other.connect();
        messages.clear();
        EXPECT_EQ(ctl.DataUpLoad(a, 1), 0);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].lines.at(0).text, c.text);
        EXPECT_EQ(testkit::readBytes(onNas(QStringLiteral("sv0001/vsacc2.fdb"))), sharedData);
        EXPECT_EQ(marks(areaFolder(1)).KyoyuStatus, brksExec);
        other.disconnect();
    }
    messages.clear();
    ASSERT_EQ(ctl.DataUpLoad(a, 1), 1);
    EXPECT_EQ(departments(onNas(QStringLiteral("sv0001"))), QStringList{QStringLiteral("L1")});
}

TEST_F(SharedCopyTest, PathConversions)
{
    const QString sv3 = QStringLiteral("N:\\S\\sv0003");
    addArea(12, QStringLiteral("Shared"), sv3, QStringLiteral("NETDRIVE, KYOYULOCK, GASSAN"),
            QStringLiteral("1, 1, 1"));
    addArea(12, QStringLiteral("Other group"), QStringLiteral("N:\\T\\sv0001"), QStringLiteral("NETDRIVE"),
            QStringLiteral("1"), 2);
    addArea(5, QStringLiteral("Local"), areaFolder(5));
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME, NETDRIVE, GASSAN) "
                           "VALUES (12, 1, 1, 'N:\\S\\sv0003\\003', 1, 10)"));

    const struct {
        QString local;
        bool ok;
        QString shared;
        int netDrive, kyoyuLock;
    } cases[] = {
        {areaFolder(5), true, areaFolder(5), 0, 0},
        {areaFolder(12), true, sv3, 1, 1},
        {areaFolder(12) + QStringLiteral("/003"), true, sv3 + QStringLiteral("\\003"), 1, 1},
        {areaFolder(40), true, areaFolder(40), 0, 0},
        {sv3, true, sv3, 0, 0},
        {QStringLiteral(u"　"), false, QStringLiteral(u"　"), 0, 0},
    };
    for (const auto& c : cases) {
        QString shared;
        int netDrive = -1, kyoyuLock = -1;
        EXPECT_EQ(ctl.ConvLocalPathToSharePath(c.local, shared, netDrive, kyoyuLock), c.ok) << c.local.toStdString();
        EXPECT_EQ(shared, c.shared) << c.local.toStdString();
        EXPECT_EQ(netDrive, c.netDrive) << c.local.toStdString();
        EXPECT_EQ(kyoyuLock, c.kyoyuLock) << c.local.toStdString();
    }

    QString local;
    ctl.GetSharePathToLocalPath(sv3 + QStringLiteral("\\003"), 10, local);
    EXPECT_EQ(local, areaFolder(12) + QStringLiteral("/003"));
    ctl.GetSharePathToLocalPath(sv3, 1, local);
    EXPECT_EQ(local, areaFolder(12));
    ctl.GetSharePathToLocalPath(QStringLiteral("N:\\T\\sv0001"), 0, local); // another group's
    EXPECT_TRUE(local.isEmpty());

    TDataListRec childRow;
    ctl.InitDataListRecord(childRow, QString());
    childRow.GassanDataKbn = 10;
    EXPECT_TRUE(ctl.GetLocalPathToData(areaFolder(12) + QStringLiteral("/003"), childRow));
    EXPECT_EQ(childRow.DataPath, sv3 + QStringLiteral("\\003"));

    int rec = -1;
    ctl.LocalPathToDataListRecNo(areaFolder(12) + QStringLiteral("/003"), rec);
    EXPECT_EQ(rec, 12);
    ctl.LocalPathToDataListRecNo(QString(), rec);
    EXPECT_EQ(rec, 0);

    TDataSentakuRec set;
    EXPECT_TRUE(ctl.GetLocalPathToDataListRec(areaFolder(12), set));
    EXPECT_EQ(set.Data.Rec, 12);
    EXPECT_EQ(set.Data.DataListName, QStringLiteral("Shared"));
    EXPECT_EQ(set.ChildDataCnt, 1);
    EXPECT_FALSE(ctl.GetLocalPathToDataListRec(dir.file(QStringLiteral("elsewhere")), set));
    EXPECT_EQ(set.Data.Rec, 0);

    // The server kinds keep the paths as given.
    ctl.SetAppType(bratCS);
    QString shared;
    int netDrive = -1, kyoyuLock = -1;
    EXPECT_TRUE(ctl.ConvLocalPathToSharePath(areaFolder(12), shared, netDrive, kyoyuLock));
    EXPECT_EQ(shared, areaFolder(12));
    EXPECT_EQ(netDrive, 0);
    TDataListRec row;
    EXPECT_TRUE(ctl.GetLocalPathToData(areaFolder(12), row));
    EXPECT_EQ(row.DataPath, areaFolder(12));
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace

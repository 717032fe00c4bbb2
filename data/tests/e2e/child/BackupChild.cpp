// The program that the kill tests start and kill: one backup or restore of the worker, as a
// screen runs it (worker started, caller waiting 300 ms at a time with messages
// processed), on the data sets of a test folder.
//
//   data_backup_child backup <folder>          a non-administrator's backup of DATA/0001 (which
//                                              holds personal numbers) into backup/vsacc2.fbk
//   data_backup_child backup-numbers <folder>  the same backup carrying the numbers
//   data_backup_child restore <folder>         backup/vsacc2.fbk restored into DATA/0002
//   data_backup_child restore-numbers <folder> the same restore of a backup with the numbers
//                                              (its log lines written)
//
// It writes "STARTED" when the worker starts and exits with 0 when the work succeeded,
// else 1 with the worker's error texts.
#include "DataModuleDoubles.h"

#include "common/AppTerminate.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WaitTime.h"
#include "data/BackupRestoreThread.h"
#include "data/DataModule.h"
#include "testkit/ScriptedMessages.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList modes{QStringLiteral("backup"), QStringLiteral("backup-numbers"), QStringLiteral("restore"),
                            QStringLiteral("restore-numbers")};
    if (args.size() != 3 || !modes.contains(args.at(1))) {
        std::fprintf(stderr, "usage: data_backup_child backup|backup-numbers|restore|restore-numbers <folder>\n");
        return 2;
    }
    const bool backup = args.at(1).startsWith(QStringLiteral("backup"));
    const bool numbers = args.at(1).endsWith(QStringLiteral("-numbers"));
    const QString root = QDir(args.at(2)).absolutePath();

    resetProcessValues();
    resetSystemDef();
    resetDataModule();
    doubles::Installed fakes; // the data-set information, which the worker does not need
    setAccFileTests(nullptr);
    setDamageCheck(nullptr);
    setTerminateApplicationHandler([] {});
    testkit::ScriptedMessages messages; // the information box of the non-administrator
    SystemDef.IBPATHDEF = root + QStringLiteral("/def");
    SystemDef.LOG = root + QStringLiteral("/log");
    SystemDef.TEMP = root + QStringLiteral("/temp");
    SystemDef.APPTEMP = root + QStringLiteral("/apptemp");
    SystemDef.IBPATHDAT = root + QStringLiteral("/DATA/0001");
    SystemDef.IBUSER = QStringLiteral("SYSDBA");
    SystemDef.PASWORD = QStringLiteral("masterkey");
    SystemDef.GROUPID = 10000;
    SystemDef.SERIAL = QStringLiteral("SER-0042");
    SystemDef.OPCODE = 10012;
    SystemDef.OPCODE2 = 12;
    SystemDef.OPNAME = QStringLiteral(u"山田 太郎");
    SystemDef.PCNAME = QStringLiteral("pc-kaikei");
    SystemDef.OPMyNumberAdm = false;

    int result = 1;
    {
        TBackupRestoreThread worker(true);
        worker.SenderName = QStringLiteral(u"データ選択");
        worker.FileName = root + QStringLiteral("/backup/vsacc2.fbk");
        worker.RestoreIndex = true;
        if (backup) {
            worker.ProcType = 0;
            worker.DataBaseName = root + QStringLiteral("/DATA/0001/vsacc2.fdb");
            // Without the question the numbers go into the backup and the save is logged.
            worker.MyNumberKakunin = !numbers;
            worker.MyNumberLogAdd = true;
            worker.AddZaimuInf = true;
            worker.Inf_Shougou = QStringLiteral(u"株式会社テスト");
            worker.Inf_Kishu = QStringLiteral("2025/04/01");
            worker.Inf_Kimatu = QStringLiteral("2026/03/31");
            worker.Inf_DataVersion = QStringLiteral("17.1.5");
            worker.Inf_UseMyNumberKbn = 1;
        } else {
            worker.ProcType = 1;
            worker.DataBaseName = root + QStringLiteral("/DATA/0002/vsacc2.fdb");
            worker.Inf_UseMyNumberKbn = numbers ? 1 : 0;
            worker.MyNumberLogAdd = numbers;
        }
        std::printf("STARTED\n");
        std::fflush(stdout);
        worker.Resume();
        while (!worker.TerminatedFlg())
            fnWaitTime(300);
        if (worker.Result()) {
            result = 0;
        } else {
            const TErrInfomation& e = worker.ErrInfomation();
            std::fprintf(stderr, "%s %s %s\n", qPrintable(e.ErrNo), qPrintable(e.ErrMessage1),
                         qPrintable(e.ErrMessage2));
        }
    }
    delete DM;
    DM = nullptr;
    setTerminateApplicationHandler(nullptr);
    return result;
}

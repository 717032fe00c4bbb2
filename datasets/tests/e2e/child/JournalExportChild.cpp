// The program that the journal export kill tests start and kill: one layout-0 export of a
// data set's journal, as the interchange runs it (the data set opened embedded as the data
// module's data database, the rows read in its data transaction).
//
//   datasets_export_child <data set> <target>   the valid entries of <data set> exported
//                                               into <target>
//
// It writes "STARTED" just before the export begins and exits with 0 when the export
// succeeded, else 1 with the error text.
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/journal/SiwakeTextIO.h"
#include "testkit/FbTest.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: datasets_export_child <data set> <target>\n");
        return 2;
    }

    resetProcessValues();
    resetSystemDef();
    resetAccInf();
    resetDataModule();
    SystemDef.OPCODE = 10003;
    SystemDef.PCNAME = QStringLiteral("PC01");
    AccInf.SHOUGOU = QStringLiteral(u"株式会社テスト");
    AccInf.KISHU = QDate(2024, 4, 1);
    AccInf.KAISI = QDate(2024, 4, 1);
    AccInf.KIMATU = QDate(2025, 3, 31);

    int result = 1;
    try {
        fb::Database& db = DM->IBDatabaseDAT;
        db.setDatabaseName(args.at(1));
        db.params() = testkit::sysdbaParams();
        db.params() << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        {
            TSiwakeTextIO io;
            io.setIBTransaction(&DM->IBTransactionDAT);
            io.FFileFormat = 0;
            std::printf("STARTED\n");
            std::fflush(stdout);
            if (io.fnSiwakeOutput(args.at(2), QStringLiteral("\t"),
                                  {QStringLiteral("SELECT * FROM SIWAKE_VIEW"),
                                   QStringLiteral("WHERE TAISHAKU = 1 AND DELFLG = 0 ORDER BY HIZUKE, REC")}))
                result = 0;
            else
                std::fprintf(stderr, "the export was refused\n");
        }
        db.disconnect();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    delete DM;
    DM = nullptr;
    return result;
}

// The program that the journal kill tests start and kill: one layout-0 export of a data
// set's journal, or one import of a layout-0 file into it, as the interchange runs them (the
// data set opened embedded as the data module's data database, the work done in its data
// transaction).
//
//   datasets_export_child <data set> <target>            the valid entries of <data set>
//                                                        exported into <target>
//   datasets_export_child --import <data set> <file>     <file> imported into branch 01 of
//                                                        <data set>, the lock rule on
//
// The export writes "STARTED" just before it begins. The import writes it once its rows
// are read up to the last but one (a file of 51 rows: when the progress text of the first
// row is still shown as the 50th is counted), so that what is left is the last row, the
// commit and the marker. It exits with 0 when the run succeeded, 3 when the import refused
// the file, else 1 with the error text.
#include "datasets/journal/SiwakeTextIO.h"
#include "datasets/tests/JournalValues.h"

#include "data/DataModule.h"
#include "testkit/FbTest.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

void announceStart()
{
    std::printf("STARTED\n");
    std::fflush(stdout);
}

int exportJournal(const QString& target)
{
    TSiwakeTextIO io;
    io.setIBTransaction(&DM->IBTransactionDAT);
    io.FFileFormat = 0;
    announceStart();
    if (io.fnSiwakeOutput(target, QStringLiteral("\t"),
                          {QStringLiteral("SELECT * FROM SIWAKE_VIEW"),
                           QStringLiteral("WHERE TAISHAKU = 1 AND DELFLG = 0 ORDER BY HIZUKE, REC")}))
        return 0;
    std::fprintf(stderr, "the export was refused\n");
    return 1;
}

int importJournal(const QString& file)
{
    SystemDef.OPSCODE = QStringLiteral("01");
    AccInf.SITEN_KANRI = 1;
    TSiwakeTextIO io;
    io.setIBTransaction(&DM->IBTransactionDAT);
    io.setSeparator(QStringLiteral("\t"));
    io.setSCODE(QStringLiteral("01"));
    // The progress text is set after the import lets events through; at its pass of the
    // 50th row the text is still the first row's.
    QLabel progress;
    io.setMessageCtl(&progress);
    bool announced = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!announced && progress.text().startsWith(QStringLiteral("\"1\""))) {
            announced = true;
            announceStart();
        }
    });
    watch.start(0);
    const bool imported = io.fnSiwakeInput(file, QStringLiteral("\t"));
    std::printf("%s %d\n", imported ? "IMPORTED" : "REFUSED", io.OKCount());
    return imported ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool import = !args.isEmpty() && args.front() == QStringLiteral("--import");
    if (import)
        args.removeFirst();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: datasets_export_child [--import] <data set> <target or file>\n");
        return 2;
    }

    resetDataModule();
    setJournalProcessValues();
    int result = 1;
    try {
        fb::Database& db = DM->IBDatabaseDAT;
        db.setDatabaseName(args.at(0));
        db.params() = testkit::sysdbaParams();
        db.params() << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        result = import ? importJournal(args.at(1)) : exportJournal(args.at(1));
        db.disconnect();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    delete DM;
    DM = nullptr;
    return result;
}

// The program that the paste kill test starts and kills: one stand-alone paste of a data set
// over another, as the data-selection dialog's paste runs it: the target marked as being
// pasted into, the source's data set put in the target's place whole (its ini arriving with
// that mark and this operator's code), the target marked free again.
//
//   datasets_paste_child <source data folder> <target data folder>
//
// It writes "STARTED" just before the paste begins and exits with 0 when the data set was
// pasted, else 1.
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataSetReplace.h"
#include "testkit/ScriptedMessages.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: datasets_paste_child <source data folder> <target data folder>\n");
        return 2;
    }
    resetProcessValues();
    resetSystemDef();
    resetProductConstants();
    testkit::ScriptedMessages messages;
    SystemDef.OPCODE = 10003;
    SystemDef.OPNAME = QStringLiteral(u"山田");
    const QString source = args.at(1);
    const QString target = args.at(2);

    int result = 1;
    try {
        TDataInfomation info;
        std::printf("STARTED\n");
        std::fflush(stdout);
        info.WriteIniFileDataStatus(target, brdsPaste);
        TDataSetReplaceOptions options;
        options.StagedIni = [](const QString& AIni) { TDataInfomation::WriteIniMarks(AIni, brdsPaste, brksNone); };
        QString reason;
        const bool pasted = fnReplaceDataSet(source, target, options, reason);
        info.WriteIniFileDataStatus(target, brdsNone);
        if (pasted)
            result = 0;
        else
            std::fprintf(stderr, "not pasted: %s\n", qPrintable(reason));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return result;
}

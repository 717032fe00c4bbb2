// velmar-export: the wizard's export without its screens, on the embedded engine.
//
//   velmar-export --data-root ROOT --operator CODE --password PASSWORD --data FOLDER --out FILE
//                 [--data-password PASSWORD] [--appinfo-dir DIR]
//
// Logs the operator on, connects the data set in FOLDER with the checks of the wizard's
// data selection and writes the intermediate file FILE (see tools/export/HeadlessExport.h).
// The password may come from VELMAR_OPERATOR_PASSWORD instead, so that it need not appear
// on a command line that other users can read. Messages go to standard error.
// Exit status: 0 the file was written; 16 no asset to export and 7 the register could not
// be read (the export's own codes); 1 any other failure; 2 wrong arguments.

#include "tools/export/HeadlessExport.h"
#include "tools/export/StderrMessages.h"

#include "app/XmlWriter.h"
#include "common/ProcessValues.h"
#include "data/DataInfomation.h"
#include "datasets/DataSentakuListCtl.h"
#include "ledger/BalanceEngineInstall.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

int usage(const QString& text)
{
    std::fprintf(stderr, "velmar-export: %s\n", qUtf8Printable(text));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // No window is ever shown; the data module's resources still want a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the intermediate file of a data set without the wizard's screens."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(QStringLiteral("data-root"), QStringLiteral("The data root (VELMAR_DATA_ROOT)."),
                                        QStringLiteral("dir"));
    const QCommandLineOption appInfoOption(QStringLiteral("appinfo-dir"),
                                           QStringLiteral("Folder of AppInfo.ini (default: $VELMAR_APPINFO_DIR, else ROOT/bin)."),
                                           QStringLiteral("dir"));
    const QCommandLineOption operatorOption(QStringLiteral("operator"), QStringLiteral("The operator's code."),
                                            QStringLiteral("code"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("The operator's password (default: $VELMAR_OPERATOR_PASSWORD)."),
                                            QStringLiteral("password"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("The data set's folder."),
                                        QStringLiteral("dir"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The intermediate file to write."),
                                       QStringLiteral("file"));
    const QCommandLineOption dataPasswordOption(QStringLiteral("data-password"),
                                                QStringLiteral("The data set's password, when it has one."),
                                                QStringLiteral("password"));
    parser.addOptions({rootOption, appInfoOption, operatorOption, passwordOption, dataOption, outOption, dataPasswordOption});
    if (!parser.parse(app.arguments()))
        return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().front()));
    for (const QCommandLineOption* o : {&rootOption, &operatorOption, &dataOption, &outOption})
        if (!parser.isSet(*o))
            return usage(QStringLiteral("--%1 is missing").arg(o->names().front()));

    exporttool::ExportRequest request;
    request.dataRoot = parser.value(rootOption);
    request.appInfoDir = parser.value(appInfoOption);
    bool numeric = false;
    request.operatorCode = parser.value(operatorOption).toInt(&numeric);
    if (!numeric)
        return usage(QStringLiteral("--operator must be a number"));
    request.password = parser.isSet(passwordOption) ? parser.value(passwordOption)
                                                    : qEnvironmentVariable("VELMAR_OPERATOR_PASSWORD");
    request.dataFolder = parser.value(dataOption);
    request.outFile = parser.value(outOption);
    if (parser.isSet(dataPasswordOption))
        request.dataPassword = parser.value(dataPasswordOption);

    exporttool::StreamMessageSink sink("velmar-export");
    platform::setMessageSink(&sink);
    pcInitSharedModule();
    pcXmlInitShiftJis();
    installDataInfomation();
    installDataListRows();
    installBalanceEngineHooks();

    const exporttool::ExportStatus status = exporttool::runExport(request);
    if (status == exporttool::Written)
        std::printf("%s\n", qUtf8Printable(QFileInfo(request.outFile).absoluteFilePath()));
    else
        std::fprintf(stderr, "velmar-export: no file written (code %d)\n", int(status));
    platform::setMessageSink(nullptr);
    return status;
}

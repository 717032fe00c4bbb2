// velmar-export: the wizard's export without its screens, on the embedded engine.
//
//   velmar-export --data-root ROOT --operator CODE --password PASSWORD --data FOLDER --out FILE
//                 [--data-password PASSWORD] [--appinfo-dir DIR] [--function N] [--replace]
//
// Logs the operator on, connects the data set in FOLDER with the checks of the wizard's
// data selection and writes the intermediate file FILE through the export session
// (app/ExportSession.h). N is the function number as a calling application passes it
// (default 0, as when the wizard is started by hand): FUNCTIONID in the file. The tool keeps
// no settings and leaves the wizard's alone. FILE is refused when it names a database, lies
// in a data set's folder or a data place, or carries the name of a file the system keeps
// under ROOT; an existing FILE is replaced only with --replace.
// The password may come from VELMAR_OPERATOR_PASSWORD instead, so that it need not appear
// on a command line that other users can read. Messages go to standard error in the
// program's own texts. Nothing is written outside ROOT and FILE.
// Exit status: 0 the file was written; 16 no asset to export and 7 the register could not
// be read (the export's own codes); 1 any other failure; 2 wrong arguments.

#include "platform/StreamMessageSink.h"
#include "tools/export/RuntimeFolder.h"

#include "app/core/ExportParts.h"
#include "app/core/ExportSession.h"
#include "common/FileOperations.h"
#include "common/QtTexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

int usage(const QString& text)
{
    std::fprintf(stderr, "velmar-export: %s\n", qUtf8Printable(text));
    return 2;
}

// The exit status of an outcome.
int exitStatus(const TExportOutcome& outcome)
{
    switch (outcome.end) {
    case TExportEnd::Created: return 0;
    case TExportEnd::NothingToExport: return EDataExportError::NoAsset;
    case TExportEnd::Failed: break;
    }
    return outcome.failure == TExportFailure::Register ? EDataExportError::ReadFailed : 1;
}

} // namespace

int main(int argc, char** argv)
{
    exporttool::RuntimeFolder runtime;
    // No window is ever shown: the tool links no screen and needs no display.
    QCoreApplication app(argc, argv);
    if (QTranslator* texts = loadJapaneseQtTexts(&app))
        QCoreApplication::installTranslator(texts);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("会計データの中間ファイルを、ウィザードの画面を使わずに作成します。"));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("この説明を表示します。"));
    parser.addOption(helpOption);
    const QCommandLineOption rootOption(QStringLiteral("data-root"),
                                        QStringLiteral("データルート（VELMAR_DATA_ROOT）。"), QStringLiteral("dir"));
    const QCommandLineOption appInfoOption(
        QStringLiteral("appinfo-dir"),
        QStringLiteral("AppInfo.ini のフォルダ（省略時: $VELMAR_APPINFO_DIR、なければ ROOT/bin）。"),
        QStringLiteral("dir"));
    const QCommandLineOption operatorOption(QStringLiteral("operator"), QStringLiteral("オペレータのコード。"),
                                            QStringLiteral("code"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password"), QStringLiteral("オペレータのパスワード（省略時: $VELMAR_OPERATOR_PASSWORD）。"),
        QStringLiteral("password"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("会計データのフォルダ。"),
                                        QStringLiteral("dir"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("作成する中間ファイル。"),
                                       QStringLiteral("file"));
    const QCommandLineOption dataPasswordOption(QStringLiteral("data-password"),
                                                QStringLiteral("会計データのパスワード（設定されている場合）。"),
                                                QStringLiteral("password"));
    const QCommandLineOption functionOption(
        QStringLiteral("function"), QStringLiteral("呼び出し元が渡す機能番号（省略時: 0、手動で起動したとき）。"),
        QStringLiteral("number"), QStringLiteral("0"));
    const QCommandLineOption replaceOption(QStringLiteral("replace"),
                                           QStringLiteral("既にある中間ファイルを置き換えます。"));
    parser.addOptions({rootOption, appInfoOption, operatorOption, passwordOption, dataOption, outOption,
                       dataPasswordOption, functionOption, replaceOption});
    if (!parser.parse(app.arguments()))
        return usage(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("不明な引数です: %1").arg(parser.positionalArguments().front()));
    for (const QCommandLineOption* o : {&rootOption, &operatorOption, &dataOption, &outOption})
        if (!parser.isSet(*o))
            return usage(QStringLiteral("--%1 が指定されていません。").arg(o->names().front()));

    TExportRequest request;
    request.dataRoot = parser.value(rootOption);
    request.appInfoDir = parser.value(appInfoOption);
    bool numeric = false;
    request.operatorCode = parser.value(operatorOption).toInt(&numeric);
    if (!numeric)
        return usage(QStringLiteral("--operator には数値を指定して下さい。"));
    // The function number as the wizard takes it from its caller: a non-negative 32-bit number.
    const qint64 function = parser.value(functionOption).trimmed().toLongLong(&numeric);
    if (!numeric || function < 0 || function > std::numeric_limits<qint32>::max())
        return usage(QStringLiteral("--function には 0 以上の数値を指定して下さい。"));
    request.functionId = static_cast<int>(function);
    request.password =
        parser.isSet(passwordOption) ? parser.value(passwordOption) : qEnvironmentVariable("VELMAR_OPERATOR_PASSWORD");
    request.dataFolder = parser.value(dataOption);
    request.outFile = parser.value(outOption);
    if (parser.isSet(dataPasswordOption))
        request.dataPassword = parser.value(dataPasswordOption);
    request.replace = parser.isSet(replaceOption);

    platform::StreamMessageSink sink("velmar-export");
    platform::setMessageSink(&sink);
    installExportParts();

    const TExportOutcome outcome = TExportSession::run(request);
    const int status = exitStatus(outcome);
    if (status == 0)
        std::printf("%s\n", qUtf8Printable(QFileInfo(request.outFile).absoluteFilePath()));
    else
        std::fprintf(stderr, "velmar-export: ファイルは作成されませんでした（コード %d）\n", status);
    platform::setMessageSink(nullptr);
    return status;
}

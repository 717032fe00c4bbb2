// velmar-createdb: creates a database of the system, empty but for the rows its schema
// holds (eras, version rows), at a local path (embedded engine) or through a server.
//
//   velmar-createdb --kind system|dataset|fileman [--variant general|medical | --data-kind N]
//                   [--user USER] [--password PASSWORD] <path or host/port:path>
//
// Without --password the password is taken from ISC_PASSWORD when that is set, so that it
// need not appear on a command line that other users can read.
// Exit status: 0 created, 1 failed (the reason on stderr), 2 wrong arguments.

#include "db/DatabaseCreator.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

int fail(int status, const QString& text)
{
    std::fprintf(stderr, "velmar-createdb: %s\n", qUtf8Printable(text));
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates an empty database of the system."));
    parser.addHelpOption();
    const QCommandLineOption kindOption(QStringLiteral("kind"), QStringLiteral("system, dataset or fileman."),
                                        QStringLiteral("kind"));
    const QCommandLineOption variantOption(QStringLiteral("variant"),
                                           QStringLiteral("Data-set schema: general (data kinds 1, 2) or medical (3)."),
                                           QStringLiteral("variant"), QStringLiteral("general"));
    const QCommandLineOption dataKindOption(QStringLiteral("data-kind"),
                                            QStringLiteral("Data kind 1, 2 or 3; chooses the data-set schema."),
                                            QStringLiteral("n"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Database user (default SYSDBA)."),
                                        QStringLiteral("user"), QStringLiteral("SYSDBA"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password"), QStringLiteral("Password (default: $ISC_PASSWORD; the embedded engine takes any)."),
        QStringLiteral("password"));
    parser.addOptions({kindOption, variantOption, dataKindOption, userOption, passwordOption});
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("A file path, or host/port:path."));
    if (!parser.parse(app.arguments()))
        return fail(2, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }

    const std::optional<dbschema::DatabaseKind> kind = dbschema::kindFromName(parser.value(kindOption));
    if (!kind)
        return fail(2, QStringLiteral("--kind must be system, dataset or fileman"));
    const QStringList names = parser.positionalArguments();
    if (names.size() != 1)
        return fail(2, QStringLiteral("name exactly one database (a path, or host/port:path)"));

    dbschema::CreateOptions options;
    options.user = parser.value(userOption);
    if (parser.isSet(passwordOption))
        options.password = parser.value(passwordOption);
    else if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        options.password = qEnvironmentVariable("ISC_PASSWORD");
    if (parser.isSet(dataKindOption)) {
        bool ok = false;
        const int dataKind = parser.value(dataKindOption).toInt(&ok);
        if (!ok || dataKind < 1 || dataKind > 3)
            return fail(2, QStringLiteral("--data-kind must be 1, 2 or 3"));
        options.variant = dbschema::variantForDataKind(dataKind);
    } else {
        const std::optional<dbschema::DataSetVariant> variant = dbschema::variantFromName(parser.value(variantOption));
        if (!variant)
            return fail(2, QStringLiteral("--variant must be general or medical"));
        options.variant = *variant;
    }

    try {
        dbschema::DatabaseCreator::create(*kind, names.front(), options);
    } catch (const fb::Error& e) {
        return fail(1, QStringLiteral("cannot create %1: %2").arg(names.front(), e.text()));
    } catch (const dbschema::SchemaError& e) {
        return fail(1, platform::detailText(e));
    }
    std::printf("created %s database %s\n", qUtf8Printable(dbschema::kindName(*kind)), qUtf8Printable(names.front()));
    return 0;
}

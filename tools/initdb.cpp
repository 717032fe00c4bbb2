// velmar-initdb: writes the initial database of a data kind, the empty data-set database
// that the migration restores into every converted data folder, as a backup file.
//
//   velmar-initdb <kind number 11, 21, 22, 23, 24 or 31> <backup file>
//
// The tens give the data kind (the schema variant), the units the code kind (the balance
// engine's procedure set). Exit status: 0 written, 1 failed (the reason on stderr), 2 wrong
// arguments.

#include "db/DatabaseCreator.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int initDbFail(int status, const QString& text)
{
    std::fprintf(stderr, "velmar-initdb: %s\n", qUtf8Printable(text));
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QList<int> kinds{11, 21, 22, 23, 24, 31};
    bool ok = false;
    const int kind = args.value(0).toInt(&ok);
    if (args.size() != 2 || !ok || !kinds.contains(kind))
        return initDbFail(2, QStringLiteral("usage: velmar-initdb <11|21|22|23|24|31> <backup file>"));
    const QString target = QFileInfo(args.at(1)).absoluteFilePath();

    QTemporaryDir work(QFileInfo(target).absolutePath() + QStringLiteral("/.initdb-XXXXXX"));
    if (!work.isValid())
        return initDbFail(1, QStringLiteral("cannot make a work folder beside %1").arg(target));
    const QString fdb = work.filePath(QStringLiteral("init.fdb"));
    try {
        dbschema::CreateOptions options;
        options.variant = dbschema::variantForDataKind(kind / 10);
        options.engine = dbschema::engineVariantFor(kind / 10, kind % 10);
        dbschema::DatabaseCreator::create(dbschema::DatabaseKind::DataSet, fdb, options);
        const QString part = target + QStringLiteral(".part");
        QFile::remove(part);
        fb::ServiceManager services;
        services.attach(QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        services.backup(fdb, part);
        services.detach();
        QFile::remove(target);
        if (!QFile::rename(part, target))
            return initDbFail(1, QStringLiteral("cannot write %1").arg(target));
    } catch (const fb::Error& e) {
        return initDbFail(1, e.text());
    } catch (const std::exception& e) {
        return initDbFail(1, platform::detailText(e));
    }
    std::printf("wrote %s\n", qUtf8Printable(target));
    return 0;
}

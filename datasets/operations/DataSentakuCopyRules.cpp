// The rules of the data-selection dialog's copy and paste that need no dialog.
#include "datasets/operations/DataSentakuCopyRules.h"

#include "common/TextColumns.h"

#include <QDir>

namespace {

QString copyRulesFolder(const QString& APath)
{
    QString path = APath.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = QDir::cleanPath(path);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.toCaseFolded();
}

bool copyRulesConsolidated(int AKind) { return AKind == 1 || AKind == 2; }

} // namespace

QString fnCopyDataListName(const QString& AName)
{
    return fnTrimWide(fnPadRightWidth(AName + QStringLiteral(u"～コピー"), 40, false));
}

bool fnFolderInside(const QString& APath, const QString& AFolder)
{
    const QString path = copyRulesFolder(APath);
    const QString folder = copyRulesFolder(AFolder);
    if (path.isEmpty() || folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    // Only a root such as "/" still ends in "/". Every other folder gets one here, so that
    // "c:/data/0001x" does not start with "c:/data/0001/" and is not counted as inside it.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

TGassanKbnFix fnGassanKbnFix(TBrAppType AAppType, int ASource, int ATarget, int ATargetChildren)
{
    TGassanKbnFix fix;
    // Kinds 0 and 10 never carry a count, so Count is forced to 0 for them. For example, write(2,
    // 5) gives Kbn 2 and Count 5, while write(10, 5) gives Count 0.
    const auto write = [&fix](int AKbn, int ACount) {
        fix.Write = true;
        fix.Kbn = static_cast<std::uint8_t>(AKbn);
        fix.Count = (AKbn == 0 || AKbn == 10) ? 0 : ACount;
    };
    if (AAppType == bratCS || AAppType == bratSBC) {
        // A server keeps no children: every pasted data set is a normal one.
        write(0, 0);
        return fix;
    }
    // A connection kind that is neither a server kind nor stand-alone writes nothing.
    if (AAppType != bratSA)
        return fix;
    // A consolidated source into a consolidated target keeps the target's own kind and its current
    // child count. Into kind 10 it gives 10. A kind-10 source into 0 or a consolidated target
    // gives 0. A kind-0 source into 10 gives 10. Any other pair writes nothing.
    if (copyRulesConsolidated(ASource)) {
        if (copyRulesConsolidated(ATarget))
            write(ATarget, ATargetChildren);
        else if (ATarget == 10)
            write(10, 0);
    } else if (ASource == 10) {
        if (ATarget == 0 || copyRulesConsolidated(ATarget))
            write(0, 0);
    } else if (ASource == 0) {
        if (ATarget == 10)
            write(10, 0);
    }
    return fix;
}

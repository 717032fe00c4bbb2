// The data module's data-folder identity: the data-list numbers of a data folder.
#include "data/DataModule.h"

#include "common/ProcessValues.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/MojiBunkatu.h"

// Spaces are removed from the whole path first, and both outputs start empty so a path with no
// DATA or CB_DATA folder gives two empty names; the first piece that matches either name
// case-insensitively yields the next two pieces, e.g. "C:/App/Data/0012/3" splits into C:, App,
// Data, 0012, 3 and gives ADirName "0012" and AChildDirName "3".
void TDM::LocalPathToDataDirName(const QString& ALocalPath, QString& ADirName, QString& AChildDirName)
{
    ADirName.clear();
    AChildDirName.clear();
    // The system's paths separate folders with "\"; this machine's with "/".
    QString path = fnDeleteSpaceAll(ALocalPath);
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    TMojiBunkatu pieces;
    pieces.setDelimiter(QLatin1Char('\\'));
    pieces.Execute(path);
    // The return inside the loop makes the first matching folder win over any later one.
    for (int i = 0; i < pieces.ItemCount(); ++i) {
        const QString piece = rtl::upperCase(pieces.ItemGetter(i));
        if (piece == QStringLiteral("DATA") || piece == QStringLiteral("CB_DATA")) {
            ADirName = pieces.ItemGetter(i + 1);
            AChildDirName = pieces.ItemGetter(i + 2);
            return;
        }
    }
}

// Both numbers start at 0 and stay 0 for a blank path or a connection kind other than bratSA,
// bratCS and bratSBC; bratSA reads the numbers from the folder names, the server kinds look the
// path up in DATALIST.
void TDM::LocalPathToDataListRecNo(const QString& ALocalPath, int& ARec, int& AChildRec)
{
    ARec = 0;
    AChildRec = 0;
    if (rtl::trim(ALocalPath).isEmpty())
        return;
    if (AppConType == bratSA) {
        QString dirName, childDirName;
        LocalPathToDataDirName(ALocalPath, dirName, childDirName);
        // A folder name that is not a number gives 0, e.g. "0012" gives 12 and "" gives 0.
        ARec = rtl::strToIntDef(dirName, 0);
        AChildRec = rtl::strToIntDef(childDirName, 0);
        return;
    }
    if (AppConType != bratCS && AppConType != bratSBC)
        return;
    try {
        // A look-up commits what it started, also after a failure.
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::Commit);
        IBSQLDEF.close();
        IBSQLDEF.setSql(QStringLiteral("SELECT REC FROM DATALIST\n"
                                       "WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)"));
        IBSQLDEF.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        // The path is upper-cased to meet UPPER(PASNAME), so the match ignores case; the path is
        // not trimmed or re-separated here.
        IBSQLDEF.paramByName(QStringLiteral("PASNAME")).setString(rtl::upperCase(ALocalPath));
        IBSQLDEF.execQuery();
        // When several rows match, the last one read sets ARec.
        while (!IBSQLDEF.eof()) {
            ARec = IBSQLDEF.fieldByName(QStringLiteral("REC")).asInteger();
            IBSQLDEF.next();
        }
        IBSQLDEF.close();
    } catch (const std::exception&) {
        IBSQLDEF.close();
    }
}

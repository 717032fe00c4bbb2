// The guard before a data set's files are replaced or removed.
#include "datasets/lists/DataSetInUse.h"

#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"

bool fnRefuseDataSetInUse(const QString& APath, const QString& AOperation)
{
    // With no data module or no path there is nothing to check, so the operation is not refused.
    if (!DM || APath.isEmpty())
        return false;
    QStringList folders{APath};
    // Only in stand-alone mode are the sub-folders that hold a data set checked as well.
    if (AppConType == bratSA) {
        QStringList children;
        pcGetSubDirList(APath, 0, children);
        for (const QString& child : children)
            if (dlparts::holdsDataSet(child))
                folders << child;
    }
    // The first open folder ends the check, and the message names that folder.
    for (const QString& folder : folders) {
        if (!DM->fnAccDatInUse(SystemDef.SERVERNAME, folder))
            continue;
        TMessage2InfoRec rec;
        pcInitMessage2Info(2, rec);
        rec.Caption[0].Text =
            QStringLiteral(u"このデータは他のプログラムまたは他のオペレータが開いているため、%1は行えません。")
                .arg(AOperation);
        rec.Caption[1].Text = QStringLiteral(u"【データフォルダ】　") + folder;
        rec.Caption[2].Text = QStringLiteral(u"データを開いているプログラムを終了してから、もう一度行って下さい。");
        fnShowMessage2(rec);
        return true;
    }
    return false;
}

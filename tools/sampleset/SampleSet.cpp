/*
 * Builds the sample set under a data root through DataRoot: it first refuses if any of the target
 * files exists, then writes the ini and registry files, creates the system database with one
 * office operator, and creates two data sets. Area 1 gets the sample accounts and the fixed-asset
 * register through AssetWriter, and area 2 gets only the accounts. sampleSetExists checks for the
 * three databases.
 */
#include "tools/sampleset/SampleSet.h"

#include "tools/sampleset/AssetRegister.h"

#include <QFileInfo>

#include <stdexcept>

namespace sampleset {

DataSetHeader sampleCorporation()
{
    DataSetHeader h;
    h.listName = QStringLiteral("さくら精機（令和６年度）");
    h.shougou = QStringLiteral("株式会社さくら精機");
    h.kana = QStringLiteral("ｻｸﾗｾｲｷ");
    h.code = QStringLiteral("S0001");
    h.nendo = 12;
    h.kishu = QDate(2024, 4, 1);
    h.kimatu = QDate(2025, 3, 31);
    h.lumpSumRounding = 1;
    return h;
}

DataSetHeader emptyCorporation()
{
    DataSetHeader h;
    h.listName = QStringLiteral("あおば商店（令和６年度）");
    h.shougou = QStringLiteral("有限会社あおば商店");
    h.kana = QStringLiteral("ｱｵﾊﾞｼｮｳﾃﾝ");
    h.code = QStringLiteral("S0002");
    h.nendo = 3;
    h.kishu = QDate(2024, 4, 1);
    h.kimatu = QDate(2025, 3, 31);
    return h;
}

void buildSampleSet(const QString& root, const CreateDatabase& create)
{
    const DataRoot r(root);
    // Every check runs before anything is written, so a root that holds any of these five files is
    // left untouched.
    for (const QString& f : {r.appInfoFile(), r.localIni(), r.systemDatabase(),
                             r.dataDatabase(SampleSet::kRegisterArea), r.dataDatabase(SampleSet::kEmptyArea)})
        if (QFileInfo::exists(f))
            throw std::runtime_error("the sample set would overwrite " + f.toStdString());
    r.writeAppInfo();
    r.writeRegistry(SampleSet::kInstalledVersion, QStringLiteral("Corvane財務"));
    // CONNECT is 0 and no host is given, so the file gets no SERVER section.
    r.writeLocalIni(0);
    Operator op;
    op.code = SampleSet::kOperatorCode;
    op.name = QStringLiteral("見本 太郎");
    op.password = SampleSet::kOperatorPassword;
    op.jobLevel = 5;
    op.jimusho = 1;
    r.createSystemDatabase(create, {op});

    r.createDataSet(create, SampleSet::kRegisterArea, sampleCorporation());
    {
        Connection c(r.dataDatabase(SampleSet::kRegisterArea));
        AssetWriter w(c.db());
        w.addAccounts(sampleAccounts());
        w.addAssets(sampleRegister());
    }
    r.createDataSet(create, SampleSet::kEmptyArea, emptyCorporation());
    {
        Connection c(r.dataDatabase(SampleSet::kEmptyArea));
        AssetWriter(c.db()).addAccounts(sampleAccounts());
    }
}

bool sampleSetExists(const QString& root)
{
    // This checks only the three database files, not the ini or registry files.
    const DataRoot r(root);
    return QFileInfo::exists(r.systemDatabase()) && QFileInfo::exists(r.dataDatabase(SampleSet::kRegisterArea)) &&
           QFileInfo::exists(r.dataDatabase(SampleSet::kEmptyArea));
}

} // namespace sampleset

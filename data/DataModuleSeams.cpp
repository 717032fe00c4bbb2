// The data module's upward seam and replaceable steps: their installation and the "not
// available yet" error.
#include "data/DataModuleSeams.h"

#include "data/DataModuleSteps.h"

namespace {

// Not owned; nullptr means the data module's own operation serves.
IAccFileTests* g_fileTests = nullptr;
IDamageCheck* g_damageCheck = nullptr;

// Function-local statics are built on first use, so installing a factory does not depend on the
// order in which files' globals are initialised.
TDataInfomationFactory& infoFactory()
{
    static TDataInfomationFactory f;
    return f;
}

TDataListRowsFactory& listFactory()
{
    static TDataListRowsFactory f;
    return f;
}

} // namespace

ENotAvailable::ENotAvailable(const QString& text) : platform::Error(text) {}

void setAccFileTests(IAccFileTests* AFileTests) { g_fileTests = AFileTests; }
void setDamageCheck(IDamageCheck* ADamageCheck) { g_damageCheck = ADamageCheck; }
void setDataInfomationFactory(TDataInfomationFactory AFactory) { infoFactory() = std::move(AFactory); }
void installDataModuleSeams(TDataListRowsFactory ADataListRows) { listFactory() = std::move(ADataListRows); }

IAccFileTests* installedAccFileTests() { return g_fileTests; }
IDamageCheck* installedDamageCheck() { return g_damageCheck; }

// Throws ENotAvailable both when no factory is installed and when the factory returns nullptr.
std::unique_ptr<IDataInfomation> newDataInfomation()
{
    std::unique_ptr<IDataInfomation> p;
    if (infoFactory())
        p = infoFactory()();
    if (!p)
        throw ENotAvailable(QStringLiteral(
            u"データの使用状況の記録（データごとのiniファイル）は、このバージョンではまだ利用できません。"));
    return p;
}

std::unique_ptr<IDataListRows> newDataListRows()
{
    std::unique_ptr<IDataListRows> p;
    if (listFactory())
        p = listFactory()();
    if (!p)
        throw ENotAvailable(QStringLiteral(u"データリストの更新は、このバージョンではまだ利用できません。"));
    return p;
}

// Clears all four: both replacement pointers and both factories.
void resetDataModuleSeams()
{
    g_fileTests = nullptr;
    g_damageCheck = nullptr;
    infoFactory() = nullptr;
    listFactory() = nullptr;
}

#pragma once

#include "data/DataModuleSeams.h"
#include "data/DataModuleSteps.h"

#include <QFileInfo>
#include <QStringList>

#include <vector>

// Doubles of the data module's steps that other parts install: they record their calls.
namespace doubles {

// File tests on this machine's disk, whatever the connection kind.
struct FileTests : IAccFileTests {
    QStringList calls; // "path kind"
    bool AccFileExists(const QString& AFilePath, TBrAppType AAppType) override
    {
        calls << QStringLiteral("%1 %2").arg(AFilePath).arg(int(AAppType));
        return QFileInfo::exists(AFilePath);
    }
    QString AccLongToShortFileName(const QString& AFilePath, TBrAppType) override { return AFilePath; }
};

struct DamageCheck : IDamageCheck {
    QStringList calls; // "host|folder|silent|forced"
    int ValidateFbDataBase(const QString& AHostName, const QString& ADataName, int ASilent, int AKyoseiCheck) override
    {
        calls << QStringLiteral("%1|%2|%3|%4").arg(AHostName, ADataName).arg(ASilent).arg(AKyoseiCheck);
        return 1;
    }
};

// The data-set information: answers a fixed record, records the ini writes.
struct DataInfo : IDataInfomation {
    struct Write {
        QString path, section;
        TDataInfomationRec rec;
    };
    struct StatusWrite {
        QString path;
        TBrDataStatus status;
        TBrAppType appType;
    };
    TDataInfomationRec answer;
    std::vector<Write>* writes = nullptr;
    std::vector<StatusWrite>* statusWrites = nullptr;
    int GetDataInfoRec(TDataInfomationRec& ADataInfoRec) override
    {
        ADataInfoRec = answer;
        return 1;
    }
    void WriteIniFile(const QString& ADataPath, const QString& ASection, const TDataInfomationRec& ARec) override
    {
        writes->push_back({ADataPath, ASection, ARec});
    }
    void WriteIniFileDataStatus(const QString& ADataPath, TBrDataStatus AStatus) override
    {
        statusWrites->push_back({ADataPath, AStatus, AppType});
    }
};

// The data-list controller: a row read by path comes back with its record number; the
// written rows and the controller's settings are recorded.
struct DataListRows : IDataListRows {
    struct Log {
        QStringList calls;
        std::vector<TDataListRec> updated;
        TBrAppType appType = bratSA;
        int dataPlaceRec = -1;
    };
    Log* log = nullptr;
    void InitDataListRecord(TDataListRec& AData, const QString& ADataPath) override
    {
        AData = TDataListRec();
        AData.DataPath = ADataPath;
        AData.DataListName = QStringLiteral(u"一覧の名前");
        log->calls << QStringLiteral("init %1").arg(ADataPath);
    }
    void GetDataListRecord(TBrReadKey AReadKey, TDataListRec& AData, bool AErrorTrap) override
    {
        AData.Rec = 7;
        log->calls << QStringLiteral("get %1 %2").arg(int(AReadKey)).arg(AErrorTrap);
        log->appType = FAppType;
        log->dataPlaceRec = DataPlaceRec;
    }
    bool UpdateDataListRecord(const TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap) override
    {
        log->updated.push_back(AData);
        log->calls << QStringLiteral("update %1 %2").arg(AKyoyuDataNameUpdate).arg(AErrorTrap);
        return true;
    }
};

// All four installed for the life of the object.
struct Installed {
    FileTests files;
    DamageCheck damage;
    TDataInfomationRec infoAnswer;
    std::vector<DataInfo::Write> iniWrites;
    std::vector<DataInfo::StatusWrite> statusWrites;
    DataListRows::Log listLog;

    Installed()
    {
        setAccFileTests(&files);
        setDamageCheck(&damage);
        setDataInfomationFactory([this] {
            auto p = std::make_unique<DataInfo>();
            p->answer = infoAnswer;
            p->writes = &iniWrites;
            p->statusWrites = &statusWrites;
            return p;
        });
        installDataModuleSeams([this] {
            auto p = std::make_unique<DataListRows>();
            p->log = &listLog;
            return p;
        });
    }
    ~Installed() { resetDataModuleSeams(); }
};

} // namespace doubles

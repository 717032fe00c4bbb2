#pragma once

// The data module's replaceable steps: its own file tests and damage check, which tests
// replace with doubles, and the data-set information object that start-up installs.

#include "common/Enumerations.h"
#include "data/DataInfomationRec.h"

#include <QString>

#include <functional>
#include <memory>

// - The local-or-server file tests and the damage check are the data module's own
//   operations (TDM implements both interfaces); tests put doubles in their place, and
//   without a double the connect uses the module's own.
// - The data-set information with its per-data ini is made by a factory that start-up
//   installs (installDataInfomation); until then the step raises ENotAvailable
//   (DataModuleSeams.h), which the data module shows to the operator as an error (the
//   operation then fails, or, for a disconnect, goes on without that step).

// The local-or-server file operations: on this machine's disk for bratSA, on the
// database server's disk for bratCS and bratSBC.
class IAccFileTests {
public:
    virtual ~IAccFileTests() = default;
    virtual bool AccFileExists(const QString& AFilePath, TBrAppType AAppType) = 0;
    // The short form of a path as the database server names its files.
    virtual QString AccLongToShortFileName(const QString& AFilePath, TBrAppType AAppType) = 0;
};

// The damage check of a data set that could not be connected: answers 1 when the data
// set is taken as sound. ASilent not 0 keeps the check's messages back; AKyoseiCheck 1
// forces the check whatever the setting.
class IDamageCheck {
public:
    virtual ~IDamageCheck() = default;
    virtual int ValidateFbDataBase(const QString& AHostName, const QString& ADataName, int ASilent,
                                   int AKyoseiCheck) = 0;
};

// The part of the data-set information object that the connect, the disconnect and the
// data validation use. One object per operation, made by the installed factory.
class IDataInfomation {
public:
    virtual ~IDataInfomation() = default;
    // The connection kind the object works for; the per-data ini is read and written for
    // bratSA only. Callers set it to AppConType before use.
    TBrAppType AppType = bratSA;
    // The information of the data set connected as the data database; 1 on success.
    virtual int GetDataInfoRec(TDataInfomationRec& ADataInfoRec) = 0;
    // Full write of one section ("DATASTS", "DATAINFO") or, for an empty name, both
    // sections of the per-data ini in folder ADataPath.
    virtual void WriteIniFile(const QString& ADataPath, const QString& ASection,
                              const TDataInfomationRec& ADataInfomationRec) = 0;
    // The status key of the per-data ini in folder ADataPath, with the logged-on operator
    // (removed for brdsNone).
    virtual void WriteIniFileDataStatus(const QString& ADataPath, TBrDataStatus AStatus) = 0;
};

using TDataInfomationFactory = std::function<std::unique_ptr<IDataInfomation>()>;

// Replacement (not owned; nullptr or an empty factory removes it).
void setAccFileTests(IAccFileTests* AFileTests);
void setDamageCheck(IDamageCheck* ADamageCheck);
void setDataInfomationFactory(TDataInfomationFactory AFactory);

// The double in place, or nullptr when the data module's own operation serves.
IAccFileTests* installedAccFileTests();
IDamageCheck* installedDamageCheck();
// A new data-set information object; ENotAvailable when no factory is installed.
std::unique_ptr<IDataInfomation> newDataInfomation();

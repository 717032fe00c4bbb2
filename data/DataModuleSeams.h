#pragma once

// The data module's replaceable steps and the "not available yet" error of an uninstalled one.

#include "common/Enumerations.h"
#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "platform/Error.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// The steps of the data module's connect and disconnect operations that tests replace or
// that belong to parts of the system built elsewhere.
// - The local-or-server file tests and the damage check are the data module's own
//   operations (TDM implements both interfaces); tests install doubles in their place, and
//   without a double the connect uses the module's own.
// - The data-set information with its per-data ini, and the data-list controller, belong
//   to other parts, which install them at start-up; until one is installed, the step
//   raises ENotAvailable, which the data module shows to the operator as an error (the
//   operation then fails, or, for a disconnect, goes on without that step).

// A step whose part is not installed. what() is the Japanese text shown to the operator.
class ENotAvailable : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"機能未対応エラー"); }
    explicit ENotAvailable(const QString& text);
};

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

// The three row operations of the data-list controller that the disconnect's refresh
// uses. One controller per operation, made by the installed factory; the caller sets its
// connection kind and data place before use.
class IDataListRows {
public:
    virtual ~IDataListRows() = default;
    TBrAppType FAppType = bratSA;
    // The list table: DATALIST for 0, DATALIST_EX otherwise.
    int DataPlaceRec = 0;
    virtual void InitDataListRecord(TDataListRec& AData, const QString& ADataPath) = 0;
    virtual void GetDataListRecord(TBrReadKey AReadKey, TDataListRec& AData, bool AErrorTrap) = 0;
    virtual bool UpdateDataListRecord(const TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap) = 0;
};

using TDataInfomationFactory = std::function<std::unique_ptr<IDataInfomation>()>;
using TDataListRowsFactory = std::function<std::unique_ptr<IDataListRows>()>;

// Installation (not owned; nullptr or an empty factory removes it).
void setAccFileTests(IAccFileTests* AFileTests);
void setDamageCheck(IDamageCheck* ADamageCheck);
void setDataInfomationFactory(TDataInfomationFactory AFactory);
void setDataListRowsFactory(TDataListRowsFactory AFactory);

// The installed double, or nullptr when the data module's own operation serves.
IAccFileTests* installedAccFileTests();
IDamageCheck* installedDamageCheck();
// The installed step; ENotAvailable when there is none.
std::unique_ptr<IDataInfomation> newDataInfomation();
std::unique_ptr<IDataListRows> newDataListRows();

// Tests: every step back to not installed.
void resetDataModuleSeams();

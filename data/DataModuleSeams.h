#pragma once

// The data module's upward seam (the data-list rows of the data-selection library) and the
// "not available yet" error of a part that is not installed.

#include "common/Enumerations.h"
#include "data/DataListRec.h"
#include "platform/Error.h"

#include <QString>

#include <functional>
#include <memory>

// The disconnect's refresh of the data-list row belongs to the data-selection library, a
// level higher, which installs it at start-up; until it is installed, the refresh raises
// ENotAvailable, which the data module shows to the operator as an error (the disconnect
// goes on without that step).

// A step whose part is not installed. what() is the Japanese text shown to the operator.
class ENotAvailable : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"機能未対応エラー"); }
    explicit ENotAvailable(const QString& text);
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

using TDataListRowsFactory = std::function<std::unique_ptr<IDataListRows>()>;

// Installs the data-list controller's factory; an empty one removes it.
void installDataModuleSeams(TDataListRowsFactory ADataListRows);

// A new controller from the installed factory; ENotAvailable when there is none.
std::unique_ptr<IDataListRows> newDataListRows();

// Tests: the seam and the data module's replaceable steps (DataModuleSteps.h) back to not
// installed.
void resetDataModuleSeams();

#pragma once

// The wizard's replaceable steps, which tests replace with doubles, and their "not available yet" error.

#include "platform/Error.h"
#include <QString>

#include <stdexcept>

class TForm1;

// Steps of the wizard that belong to other parts of the system, each behind an interface
// that tests replace with doubles. Without a double, the session and validation
// steps are the data module's own and the data set's choice and copies the wizard's own
// (TWizardDataSetSteps); a step whose part is not in this build (the data-selection
// screen, the cloud share) says plainly that it is not available yet (a warning box
// naming it) and answers as a failed step.

// The data module's session steps around the log-on: the operator's system settings, the
// era table and the log-on record.
class IWizardSessionSteps {
public:
    virtual ~IWizardSessionSteps() = default;
    // Reads the logged-on operator's display and input settings into SystemDef.
    virtual bool fnGetSYSDEF() = 0;
    // Loads the era table from the system database.
    virtual void SetGengoRecord() = 0;
    // Deletes the operator's log-on record in the system database.
    virtual void DeleteLogonInfo() = 0;
};

// The choice and connection of the data set and its shared and cloud copies (the
// selection loop behind page2's button, the receive and send of the copies).
class IWizardDataSetSteps {
public:
    virtual ~IWizardDataSetSteps() = default;
    // The selection loop: true when a data set was accepted; it is then connected, AccInf
    // holds its basic information, SystemDef.IBPATHDAT its folder and the form's
    // FDatConnected is set.
    virtual bool selectAndConnectData(TForm1& AForm, int AProcType, bool AShowDialog) = 0;
    // The cloud copy, direction 0 receive, 1 send: 1 success or not applicable, -1 failure.
    virtual int cloudTransfer(TForm1& AForm, int ADirection) = 0;
    // The shared copy, send: 1 or more success or nothing to do, 0 failure.
    virtual int KyoyuDataSousin(TForm1& AForm, int AKyoyuAuto) = 0;
};

// The data module's validation and the data-set model's marks that the data-validation
// hook uses.
class IWizardValidationSteps {
public:
    virtual ~IWizardValidationSteps() = default;
    // Full validation of a database file: AProtocol 3 local (no server name) or 0 TCP/IP
    // on AServerName; non-zero when the file is sound.
    virtual int ValidateFDB(int AProtocol, const QString& AServerName, const QString& ADataBaseName) = 0;
    // The data set's row number in DATALIST and child number in CHILD_DATALIST.
    virtual void LocalPathToDataListRecNo(const QString& ADataPath, int& ARecNo, int& AChildNo) = 0;
    // Writes the data status (TBrDataStatus) into the folder's per-data ini, for the
    // connection kind AAppType.
    virtual void WriteIniFileDataStatus(int AAppType, const QString& ADataPath, int AStatus) = 0;
};

// A step that is not installed yet; text() names it for the operator.
class EStepNotAvailable : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"機能未対応エラー"); }
    explicit EStepNotAvailable(const QString& AWhat) : platform::Error(AWhat), m_what(AWhat) {}
    const QString& what_() const { return m_what; }

private:
    QString m_what;
};

// Tests: a double in place of a step (not owned); nullptr restores the program's own.
void setWizardSessionSteps(IWizardSessionSteps* ASteps);
void setWizardDataSetSteps(IWizardDataSetSteps* ASteps);
void setWizardValidationSteps(IWizardValidationSteps* ASteps);
IWizardValidationSteps& wizardValidationSteps();
IWizardSessionSteps& wizardSessionSteps();
IWizardDataSetSteps& wizardDataSetSteps();

// The warning the stand-ins show: "<what>はまだ使用できません。" and a second line saying
// that this build does not contain it yet.
void showStepNotAvailable(const QString& AWhat);

#pragma once

// How an export ended: the reading of the register, and the whole export from the operator
// check to the written file, as typed values that travel to the caller's end state.

#include "app/core/DataExportError.h"

#include <QString>
#include <QStringList>

// The reading of the fixed-asset register into the DATA node.
enum class TScheduleResult {
    NotRead,    // nothing read yet
    AssetsRead, // at least one asset was read and written
    NoAsset,    // no asset in any schedule (DATA written empty)
    ReadFailed, // the reading failed; the cause has been shown
};

// The three ends of an export.
enum class TExportEnd {
    Created,         // the intermediate file was written
    NothingToExport, // no asset in any schedule; no file was written
    Failed,          // no file was written (an earlier one is as it was)
};

// Where a failed export stopped.
enum class TExportFailure {
    None,
    Start,    // "AppInfo.ini", the installed product, the settings record
    Operator, // the operator's log-on
    DataSet,  // connecting the data set and its checks
    Output,   // the output path was refused before anything was read
    Register, // the fixed-asset register could not be read
    Write,    // the file could not be written
};

// The outcome of an export and the messages the operator was shown on the way, in order.
struct TExportOutcome {
    TExportEnd end = TExportEnd::Failed;
    TExportFailure failure = TExportFailure::None;
    // The export's code (EDataExportError): NoAsset when nothing was exported, ReadFailed
    // when the register could not be read; 0 for every other end.
    int code = 0;
    QStringList messages;

    static TExportOutcome created() { return {TExportEnd::Created, TExportFailure::None, 0, {}}; }
    static TExportOutcome nothingToExport()
    {
        return {TExportEnd::NothingToExport, TExportFailure::None, EDataExportError::NoAsset, {}};
    }
    static TExportOutcome failed(TExportFailure why, int code = 0) { return {TExportEnd::Failed, why, code, {}}; }

    // The end state the caller is told: 0 created, 1 nothing to export, 2 failed.
    int endState() const { return end == TExportEnd::Created ? 0 : end == TExportEnd::NothingToExport ? 1 : 2; }
};

#pragma once

// The validation of a data set's data file, with the marking of a damaged one.

#include <QString>
#include <QVariant>

// A data validation of the program seams' kind (ProgramSeams.h, ValidateData): validates the
// data file in folder ADataDir (PrdDataFile) through the validation service, over TCP on
// AHostName, or with the local engine when the host is empty or "127.0.0.1". A damaged
// data set sets SystemDef.DataHasonFlg, is told to the operator unless ASilent is not 0,
// and is marked damaged in the data list (DATALIST, or CHILD_DATALIST for a child data
// set: DATA_STATUS 1) and in its per-data ini (status brdsHason); errors of the marking
// are dropped. Answers an Integer Variant: 1 sound, 0 damaged.
QVariant fnValidateDataHook(const QString& AHostName, const QString& ADataDir, int ASilent);

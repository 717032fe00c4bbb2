#pragma once

#include <QString>
#include <QStringList>

// The switches of the migration: before the tables of a freshly restored initial database
// are emptied and loaded, its triggers and thirteen indexes of the large tables are
// switched off and its foreign keys dropped; afterwards the triggers and indexes are
// switched on and every dropped foreign key is re-created with its full definition.
// Which triggers and foreign keys are switched depends on the data kind ("datatype" of the
// information file): kinds 1 and 2 share one list (51 triggers, 169 foreign keys), every
// other kind has the other (50 and 202).

// The statements, in the order they run. AState 0 switches off (drops), 1 on (re-creates);
// the foreign keys give no statement for any other state.
QStringList convertIndexStatements(int AState);
QStringList convertTriggerStatements(int ADataType, int AState);
QStringList convertConstraintStatements(int ADataType, int AState);

// The three switches on the run's first statement, one statement at a time, inside the
// transaction the caller keeps open, for the run's data kind (ConvertRun.DataType). They
// neither commit nor catch: a statement the database refuses ends the switch with its
// error.
void switchIndexes(int AState);
void switchTriggers(int AState);
void switchConstraints(int AState);

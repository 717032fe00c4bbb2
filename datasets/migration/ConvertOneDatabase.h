#pragma once

// The database work of the migration for one data set (the run's current record): the
// empty initial database of the data kind is restored into the target data folder, its
// triggers, foreign keys and indexes are switched off, every table emptied and loaded from
// the SQL files of the migration tool, everything switched on again, the generators reset
// and the data version written.

// True when the database was converted. It is built in the run's work folder (WorkPath, or
// the target folder itself when none is set). On failure the database is dropped (server
// connections) and that folder deleted, so no half-converted data set remains; an error of
// the database steps is logged and shown to the operator.
bool convertOneDatabase();

// Empties every user table of the data database (run's second statement lists them, the
// first deletes). Raises on a database error.
void deleteBuiltInRecords();

// Loads the SQL file of every user table that has one in the run's work folder, one
// statement at a time. Raises on a database error or a file that cannot be read.
void loadConvertData();

#pragma once

// The start-up installation that every program of the system makes before its first step.

// What a program is: the wizard with its windows, or a program without them (the export
// tool, the benchmark).
enum class TProgramKind { Windows, Console };

// The export's core parts (installExportParts: the shared module's formats, the server's
// port, code page 932, the data module's data-set information and data-list rows, the
// balance engine's set-up routines). A program with windows also gets every screen the
// lower libraries open by name (the data-selection and data-communication screens in the
// registry of screens), the message boxes, the input dialog as the data module's prompt,
// the communication form of the wizard's cloud copies and the program's seams
// (ProgramSeams.h: host menu, screen launcher, data validation); a program without them
// gets no screen at all. The wizard calls it once, first.
void installProgramParts(TProgramKind AKind);

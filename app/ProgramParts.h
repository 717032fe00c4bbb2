#pragma once

// The start-up installation that every program of the system makes before its first step.

// What a program is: the wizard with its windows, or a program without them (the export
// tool, the benchmark).
enum class TProgramKind { Windows, Console };

// The shared module's fixed formats and the database server's port (VELMAR_FBSERVER_PORT
// when a test run gives one), code page 932 for the XML writer's "Shift_JIS", and every
// upward seam of the lower libraries with the part that serves it: the data-set
// information and the data-list rows of the data module, the data-selection and
// data-communication screens in the registry of screens, the balance engine's set-up
// routines. A program with windows also gets the message boxes, the input dialog as the
// data module's prompt, the communication form of the wizard's cloud copies and the
// program's seams (ProgramSeams.h: host menu, screen launcher, data validation). The
// wizard, the export tool and the benchmark call it once, first.
void installProgramParts(TProgramKind AKind);

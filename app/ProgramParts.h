#pragma once

// The start-up installation that every program of the system makes before its first step.

// The shared module's fixed formats and the database server's port (VELMAR_FBSERVER_PORT
// when a test run gives one), code page 932 for the XML writer's "Shift_JIS", and the lower
// parts' upward calls: the data-set information, the data-list rows, the data-selection and
// data-communication screens in the registry of screens, the balance engine's set-up
// routines. The wizard, the export tool and the benchmark call it once, first; what only a
// program with windows installs (message boxes, translations, input dialogs) the wizard adds.
void installProgramParts();

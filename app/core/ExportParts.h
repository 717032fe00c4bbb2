#pragma once

// The start-up installation of the export's core: what a program needs before its first
// export, with no screen among it.

// The shared module's fixed formats and the database server's port (VELMAR_FBSERVER_PORT
// when a test run gives one), code page 932 for the XML writer's "Shift_JIS", and the upward
// seams of the lower libraries that the export uses: the data-set information and the
// data-list rows of the data module, the balance engine's set-up routines, and (unless the
// screens' grids are there already) grids that take the operator's look as styling
// nothing. The export tool and the benchmark call it once, first; the wizard through
// installProgramParts, after the screens' defaults.
void installExportParts();

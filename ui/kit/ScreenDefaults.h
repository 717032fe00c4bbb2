#pragma once

// What a program with screens puts behind the lower libraries' seams before its first step.

// The plain message box as the program's plain message sink, the folder dialogs as its plain
// folder chooser, the plain password prompt as the data module's plain prompt, and the
// grids' resources as the system settings' style step. A program without screens leaves
// them out: its messages are written out and nobody is asked. Call once, after the
// application object exists.
void installScreenDefaults();

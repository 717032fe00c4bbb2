#pragma once

// The calls from the lower libraries up into the program: its host menu, its launcher of
// screens by name, its data validation and its zoom on activation.

#include <QString>
#include <QVariant>

#include <functional>

// The program installs these once at start-up (installProgramParts); tests install doubles
// through the same call. A part left empty is not installed: callers test it before
// calling. Without a host menu there is no other process to wait for, and without a zoom
// there is nothing to follow; a caller that needs the launcher or the validation tells the
// operator that it is not available yet.
struct TProgramSeams {
    // The host menu: a command number and a text; answers a number.
    std::function<int(int command, const QString& text)> Menu;
    // The launcher of screens by name: screen id, form style (1 modal), option lines;
    // answers the screen's result, or -1 when nothing was opened.
    std::function<int(const QString& screenId, int formStyle, const QString& options)> Launcher;
    // The data validation: host name, data folder, silent flag; answers an Integer Variant,
    // 1 sound and 0 damaged.
    std::function<QVariant(const QString& hostName, const QString& dataDir, int silent)> ValidateData;
    // Told by the base form on activation.
    std::function<void(bool zoom, int level)> Zoom;
};

// Installs the program's parts; an empty struct takes them all out.
void installProgramSeams(TProgramSeams ASeams);

// The installed parts (each empty while not installed).
const TProgramSeams& programSeams();

// Whether the host menu reports screens of other processes open (its command 10 answers
// more than 0); false without a host menu.
bool otherProcessesOpen();

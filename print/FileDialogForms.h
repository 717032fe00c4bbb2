#pragma once

// The file dialogs' sizes, dates and kinds in the forms of the rest of the program.

class QFileDialog;

// Qt's file dialog takes its size and date forms from the system locale and its kinds from
// texts that its Japanese translation lacks, so under a C locale the dialog would show
// "1.50 KiB", "13 Dec 2026 21:49:05" and "Folder" among Japanese captions. This gives the
// dialog's list the Japanese forms whatever the locale: 「1.50 KB」, 「2026/12/13 21:49」,
// 「ファイル フォルダー」, 「XML ファイル」. The dialog becomes Qt's own (not the desktop's),
// so that the forms hold wherever the program runs. Call it before the dialog is shown.
void useJapaneseFileForms(QFileDialog& ADialog);

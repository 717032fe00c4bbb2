#pragma once

// The page, paper and log services of the print engine around the drawing of pages: opening
// print files, finding and counting pages, numbering them, the total page count of a
// document with its form, the orientation of every page, paper sizes and the paper-size
// conversion factors. They work on the shared state in PrintEngine (print/PrintEngine.h).

#include "common/TextFile.h"

#include <QString>
#include <QStringList>

// Opens a print or form file for reading in the encoding its first bytes show (Shift_JIS
// when detected, else UTF-8). False without a message for an empty name; false after the
// error box "<name> が見つかりません。" (OK) when the file does not exist.
bool OpenPrintFile(TextFile& F, const QString& Name);

// How a print or form file falls into pages, the one rule every reader of page ends follows
// (the interpreter, the page count, the page search, the orientations, the variable fields):
// a file starts with page 1; a page-end line (IsPageEndLine) closes the page that holds it;
// after it another page starts only when a line that is not blank follows. So a file of n
// pages ending with its page-end line has n pages, not n + 1 with an empty last one.

// Reads the page that starts at F's position up to and including its page-end line, or to
// the end of the file; Lines (when given) receives its lines as they stand. True when a
// page-end line closed it.
bool ReadPrintPage(TextFile& F, QStringList* Lines);
// Whether another page starts at F's position (a page has just been read).
bool PageFollows(const TextFile& F);
// Whether a page, given its lines without its page-end line, counts as blank for page
// numbers: it has no line, or its one line contains "ORIENTATION" or "LINE".
bool IsBlankPage(const QStringList& Lines);

// Reads pages of an open file (at its start) until page N starts; true when page N was
// reached. With Wrap, the file starts over after its last page, so a form of k pages serves
// page N as its page ((N - 1) mod k) + 1.
bool SkipToPage(TextFile& F, int N, bool Wrap);

// The pages of a file, 1 when it cannot be opened. With Collect it also rebuilds
// PageNumberList and NumberedPages (page numbers count only when PrintDef.PageBango.Switch
// is on): a blank page (IsBlankPage) is "0", any other page takes the next number.
int CountPages(const QString& FileName, bool Collect);

// TotalPages from the form and the data file of the document in hand (the data pages
// rounded up to whole runs of the form's pages); PreviewPage becomes 1.
void SetTotalPages();

// One line per page: the page's orientation number ("ORIENTATION;n;" in the page, else
// Default).
void GetOrientationList(const QString& FileName, int Default, QStringList& Result);

// A paper number's width and length in millimetres; a number outside the engine's table
// gives the printer's size (length + 20) and sets PaperMode to 2.
void PaperSizeMM(int PaperNumber, int& Width, int& Length);

// RatioV and RatioH for a document on PrintDef's paper printed on the printer's paper.
void SetPaperRatios();

#pragma once

// The preview files without the preview window: reading a print or form file as lines,
// writing lines as the preview saves them, the header settings a saved file brings back
// when it is opened, and the rewriting of a document's lines for a save, with the copies of
// the files they name that the save has to make.

#include "print/PrintRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The lines of a print or form file in the encoding its first bytes show (Shift_JIS when
// detected, else UTF-8). A file that cannot be read raises platform::OsError.
QStringList LoadPrintFileLines(const QString& Name);
// Lines as a saved file holds them: UTF-8, each line ending with CR LF; with a UTF-8
// byte-order mark in front only when the text would otherwise be taken for Shift_JIS.
QByteArray PrintFileBytes(const QStringList& Lines);
// Writes Lines to Name (replacing it); EPrintError "PREVIEW.Text作成" when it cannot.
void SavePrintFileLines(const QString& Name, const QStringList& Lines);

// The text after Prefix on the first line that begins with it, trimmed; Value stays when no
// line does.
void FindPrintHeaderValue(const QStringList& Lines, const QString& Prefix, QString& Value);

// The settings a preview file's header brings back, with the defaults of a missing or
// unreadable value.
struct TPreviewFileHeader {
    QString FormFile;
    int PaperSize = 9;
    int OutputPaper = 9;
    int Orientation = 0;
    int TopMargin = 0;
    int LeftMargin = 0;
    TColor NetColor1 = 0;
    TColor NetColor2 = 0;
    TColor UserColor1 = 0;
    TColor UserColor2 = 0;
    bool FormPrint = false;

    bool operator==(const TPreviewFileHeader&) const = default;
};

// The header of Lines; none when the first line does not carry the print data mark.
std::optional<TPreviewFileHeader> ReadPreviewFileHeader(const QStringList& Lines);

// A file a save copies (From to To), or, with From empty, the chart picture it saves as To.
struct TPreviewFileCopy {
    QString From;
    QString To;

    bool operator==(const TPreviewFileCopy&) const = default;
};

// The message of a save whose folder or name a command line cannot hold (FitsCommandField).
extern const QString kPreviewSavePathText;

// Rewrites the lines of Key ("*FORMFILE=", "FORM;", "IMAGE;" or "CHART;") for a save as
// Folder/Base.tvl, so that they name the copies beside it, and answers the copies to make,
// in order. Command lines are found by their command word as the interpreter reads it (so
// "form;" is a FORM line) and their fields read as it reads them; a FORM line keeps its flag
// field as it stands. HasForm: the document has a form (saved as Base.tvf); HasChart: a chart
// is there to save (without one a chart line stays as it is). A copy's name that a command
// line cannot hold raises EPrintError "PREVIEW.Text作成" with kPreviewSavePathText, and the
// lines are left as they were.
QList<TPreviewFileCopy> RewriteSavedLines(QStringList& Lines, const QString& Key, const QString& Folder,
                                          const QString& Base, bool HasForm, bool HasChart);

#pragma once

#include "common/TextFile.h"
#include "platform/firebird/Statement.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QLabel;
class TxAnimeProgressDialog;

namespace fb {
class Transaction;
}

// One text file of a run, as the runs pass it around: read through the detected encoding,
// or written (appended) in UTF-8 with CR LF line ends. A file written new ('W') is written
// under a temporary name in its folder and put in place only when it is closed, so a run
// that fails or is killed half way leaves the earlier file as it was.
struct TTextIOFile {
    TextFile Reader;
    std::unique_ptr<QFileDevice> Writer;
    QChar Mode;
    bool Eof() const { return Writer ? true : Reader.Eof(); }
};

// The base of the journal text interchange: line-oriented text files with their encodings,
// comment lines and lock marker, the test whether a file belongs to the open data set, the
// splitting of one separated line into fields, two statements bound to the caller's
// transaction, the run's counters, log list and progress text. No screen of its own; used
// on the user-interface thread.
class TTextIO {
public:
    // The code of the platform::OsError an open raises when another program holds the
    // file (an exclusive lock on it).
    static constexpr int kFileInUse = 32;

    TTextIO();
    virtual ~TTextIO();
    TTextIO(const TTextIO&) = delete;
    TTextIO& operator=(const TTextIO&) = delete;

    // Open modes: 'R' read, 'A' append, 'W' write (create or truncate). False, with the
    // file untouched, for any other mode. A file that cannot be opened raises
    // platform::OsError.
    bool OpenTextFile(TTextIOFile& F, const QString& APath, QChar AMode);
    // The next line that is not a comment ("//" at its start); empty at the end of the file.
    void ReadTextLine(TTextIOFile& F, QString& ALine);
    // The text followed by CR LF.
    void WriteTextLine(TTextIOFile& F, const QString& AText);
    // Flushes ('A', 'W') and closes; a file written new is put in place now. False for a
    // mode other than 'R', 'A', 'W'.
    bool CloseTextFile(TTextIOFile& F, QChar AMode);
    // Closes without putting a file written new in place: the earlier file stays.
    void AbandonTextFile(TTextIOFile& F);

    // Whether a non-blank line's first field is ".Lock" (the file was imported already).
    bool IsLockFile(const QString& APath, const QString& ASeparator);
    // Appends the line ".Lock", always on a line of its own: a file whose last line has no
    // line break gets one first, so the marker is never glued to that line.
    void AppendLockMarker(const QString& APath);
    // Whether the first non-blank line's first field is the open data set's company name.
    bool IsShougouFile(const QString& APath, const QString& ASeparator);
    // The fields of one line with double-quote grouping, one field per line.
    QString SplitTextLine(const QString& ALine, const QString& ASeparator);

    // Properties.
    void setHWD(std::uintptr_t AValue) { FHWD = AValue; }
    bool TransStart() const { return FTransStart; }
    void setTransStart(bool AValue) { FTransStart = AValue; }
    void setIBTransaction(fb::Transaction* AValue);
    fb::Transaction* IBTransaction() const { return FIBTransaction; }
    void setProgressBox(TxAnimeProgressDialog* AValue) { FProgressBox = AValue; }
    void setMessageCtl(QLabel* AValue) { FMessageCtl = AValue; }
    void setSCODE(const QString& AValue) { FSCODE = AValue; }
    int OKCount() const { return FOKCount; }
    int ErrCount() const { return FErrCount; }
    bool LogTxtWrite() const { return FLogTxtWrite; }
    void setLogTxtWrite(bool AValue) { FLogTxtWrite = AValue; }
    const QString& LogTxtPath() const { return FLogTxtPath; }
    const QStringList& LogList() const { return FLogList; }
    int LogFormatType() const { return FLogFormatType; }
    void setLogFormatType(int AValue) { FLogFormatType = AValue; }
    bool Locked() const { return FLocked; }
    bool ShougouOK() const { return FShougouOK; }
    void setSeparator(const QString& AValue) { FSeparator = AValue; }
    bool WriteBom() const { return FWriteBom; }
    void setWriteBom(bool AValue) { FWriteBom = AValue; }

protected:
    // The progress text, shown on the progress dialog's information line and the label.
    void ShowMessageText(const QString& AText);

    std::uintptr_t FHWD = 0;
    bool FTransStart = false;
    fb::Transaction* FIBTransaction = nullptr;
    fb::Sql FIBSQL1;
    fb::Sql FIBSQL_Siwake2;
    QString FSCODE;
    QString FCurrentDir;
    bool FLogTxtWrite = false;
    QString FLogTxtPath;
    QStringList FLogList;
    int FOKCount = 0;
    int FErrCount = 0;
    bool FLocked = false;
    bool FShougouOK = false;
    QString FMessageText;
    QLabel* FMessageCtl = nullptr;
    TxAnimeProgressDialog* FProgressBox = nullptr;
    QString FSeparator;
    int FLogFormatType = 0;
    QString FFilePath;
    bool FWriteBom = false;
};

// The journal runs' text files: reading in the detected encoding, writing, and the guard
// against a file another program holds.
#include "datasets/journal/TextIO.h"

#include "common/AccInf.h"
#include "common/EncodingDetection.h"
#include "common/FbErrorReport.h"
#include "common/StringHelpers.h"
#include "platform/DriveTable.h"
#include "platform/Error.h"
#include "platform/OsError.h"
#include "platform/firebird/Transaction.h"
#include "ui/AnimeProgressDialog.h"

#include <QFile>
#include <QLabel>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The first-field value that marks a file as already imported; AppendLockMarker writes it as a
// line of its own and IsLockFile looks for it.
const QString kLockMarker = QStringLiteral(".Lock");
// The byte-order mark as a single character. ReadTextLine removes its first occurrence from each
// line read, so a mark that survives decoding does not spoil the first field.
const QChar kBom(0xFEFF);
// The message that IsLockFile and IsShougouFile show when any error escapes their read.
const QString kReadFailed = QStringLiteral(u"ファイルの参照に失敗しました。");

// The lines of a text as a line list reads them: breaks at CR, LF or CR LF; a break at
// the very end gives no empty last line.
QStringList lineListPieces(const QString& text)
{
    // Example: "a\r\nb\n\nc\n" gives "a", "b", "" and "c". The CR LF counts as one break, the
    // blank line gives an empty piece, and the final LF adds nothing.
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            pieces << text.mid(start, i - start);
            // A CR directly followed by LF is one break: the LF is skipped here so that it does
            // not produce an extra empty piece.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // This adds the text after the last break. An empty text gives an empty list.
    if (start < n)
        pieces << text.mid(start);
    return pieces;
}

// Whether another program holds the file: an exclusive lock on it keeps us from sharing it,
// as a file opened without sharing by another program is refused on other systems.
bool heldByAnotherProgram(const QString& APath)
{
    // The path is converted to the byte form the operating system's file calls expect.
    const QByteArray name = QFile::encodeName(APath);
    // A file that cannot be opened (missing, no permission) counts as not held.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A non-blocking shared flock fails with EWOULDBLOCK when another descriptor holds an
    // exclusive flock. Any other failure counts as not held. flock is advisory, so only programs
    // that take such locks are detected.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // closing drops the shared lock taken, if any
    return held;
}

// The test runs on the local path, while the message and error carry the path as the caller gave
// it.
void refuseWhenHeld(const QString& APath, const QString& ALocal)
{
    if (heldByAnotherProgram(ALocal))
        throw platform::OsError(
            QStringLiteral("Cannot open file \"%1\". The file is in use by another program.").arg(APath), APath,
            TTextIO::kFileInUse);
}

} // namespace

// The separator defaults to a comma until setSeparator changes it.
TTextIO::TTextIO() : FSeparator(QStringLiteral(",")) {}

TTextIO::~TTextIO() = default;

void TTextIO::setIBTransaction(fb::Transaction* AValue)
{
    FIBTransaction = AValue;
    // Both statements follow the transaction and its default database. A null transaction detaches
    // them from the database as well.
    for (fb::Sql* s : {&FIBSQL1, &FIBSQL_Siwake2}) {
        s->setTransaction(AValue);
        s->setDatabase(AValue ? AValue->defaultDatabase() : nullptr);
    }
}

bool TTextIO::OpenTextFile(TTextIOFile& F, const QString& APath, QChar AMode)
{
    // The mode is case-insensitive: 'r' works like 'R'.
    const QChar mode = AMode.toUpper();
    if (mode != QLatin1Char('R') && mode != QLatin1Char('A') && mode != QLatin1Char('W'))
        return false;
    // The path is recorded before any check can fail; WriteTextLine and CloseTextFile quote it in
    // their errors.
    FFilePath = APath;
    // This drops whatever F held from an earlier open. A writer dropped this way is not closed
    // through CloseTextFile, so a QSaveFile it held is not committed.
    F.Writer.reset();
    F.Reader.Close();
    F.Mode = mode;
    const QString local = platform::requireLocalPath(APath);
    // The in-use check comes before any open, so a held file raises OsError with kFileInUse
    // instead of being read or written.
    refuseWhenHeld(APath, local);
    if (mode == QLatin1Char('R')) {
        assignTextDetected(F.Reader, APath);
        F.Reader.Reset();
        return true;
    }
    std::unique_ptr<QFileDevice> file;
    if (mode == QLatin1Char('A')) {
        file = std::make_unique<QFile>(local);
        // Append mode creates a missing file and otherwise writes after the existing bytes.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
            throw platform::OsError::openFailed(APath, file->errorString());
    } else {
        // Written beside the target under a temporary name, renamed over it at the close.
        auto save = std::make_unique<QSaveFile>(local);
        // Without a fallback, the open fails when no temporary file can be made in the folder,
        // instead of writing straight into the target.
        save->setDirectWriteFallback(false);
        if (!save->open(QIODevice::WriteOnly))
            throw platform::OsError::openFailed(APath, save->errorString());
        file = std::move(save);
    }
    F.Writer = std::move(file);
    // Only a file written new gets the UTF-8 mark, so appended files never get a mark in the
    // middle.
    if (mode == QLatin1Char('W') && FWriteBom) {
        F.Writer->write("\xEF\xBB\xBF");
        F.Writer->flush();
    }
    return true;
}

void TTextIO::ReadTextLine(TTextIOFile& F, QString& ALine)
{
    for (;;) {
        ALine = F.Reader.ReadLn();
        // The mark is removed before the comment test, so a first line that starts with the mark
        // and then "//" is still skipped.
        const qsizetype bom = ALine.indexOf(kBom);
        if (bom >= 0)
            ALine.remove(bom, 1);
        if (!ALine.startsWith(QStringLiteral("//")))
            return;
    }
}

void TTextIO::WriteTextLine(TTextIOFile& F, const QString& AText)
{
    if (!F.Writer)
        throw platform::OsError(QStringLiteral("File not open for output"), FFilePath);
    // Output is always UTF-8 with CR LF, whatever encoding the file was read in. A short write
    // raises an error.
    const QByteArray bytes = (AText + QStringLiteral("\r\n")).toUtf8();
    if (F.Writer->write(bytes) != bytes.size())
        throw platform::OsError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFilePath, F.Writer->errorString()),
                                FFilePath);
}

// AMode only decides the return value; what is closed depends on whether F holds a writer.
bool TTextIO::CloseTextFile(TTextIOFile& F, QChar AMode)
{
    const QChar mode = AMode.toUpper();
    const bool known = mode == QLatin1Char('R') || mode == QLatin1Char('A') || mode == QLatin1Char('W');
    if (F.Writer) {
        bool done = F.Writer->flush();
        // For a QSaveFile, commit renames the temporary file over the target; done is false if
        // either the flush or the commit failed.
        if (auto* save = dynamic_cast<QSaveFile*>(F.Writer.get()))
            done = save->commit() && done;
        else
            F.Writer->close();
        // The error text is taken before reset destroys the writer, so the exception below can
        // quote it.
        const QString reason = F.Writer->errorString();
        F.Writer.reset();
        // The error is raised only after F is released, so F is closed even on failure.
        if (!done)
            throw platform::OsError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFilePath, reason), FFilePath);
    }
    F.Reader.Close();
    return known;
}

void TTextIO::AbandonTextFile(TTextIOFile& F)
{
    // cancelWriting makes the save file give up its temporary file instead of committing it.
    if (auto* save = dynamic_cast<QSaveFile*>(F.Writer.get()))
        save->cancelWriting();
    F.Writer.reset(); // a temporary file not committed is removed with its writer
    F.Reader.Close();
}

// All errors are caught and shown in a dialog, and the answer is false, so a caller cannot tell an
// unreadable file from a file without the marker. Every non-blank line is scanned until the marker
// is found.
bool TTextIO::IsLockFile(const QString& APath, const QString& ASeparator)
{
    try {
        TTextIOFile F;
        OpenTextFile(F, APath, QLatin1Char('R'));
        bool found = false;
        QString line;
        while (!F.Eof()) {
            ReadTextLine(F, line);
            if (line.trimmed().isEmpty())
                continue;
            // The marker may sit on any line, but only the item fnGetNthLine returns for index 1
            // is compared.
            if (fnGetNthLine(line, ASeparator, 1) == kLockMarker) {
                found = true;
                break;
            }
        }
        CloseTextFile(F, QLatin1Char('R'));
        return found;
    } catch (const std::exception& e) {
        pcShowErrorDetail(kReadFailed, platform::detailText(e));
        return false;
    } catch (...) {
        pcShowErrorDetail(kReadFailed, QString());
        return false;
    }
}

// Example: a file ending "x,y" with no line break gets "\r\n" and then ".Lock\r\n"; a file ending
// in LF gets ".Lock\r\n" only. An empty or unreadable file counts as having no open line.
void TTextIO::AppendLockMarker(const QString& APath)
{
    bool lineOpen = false;
    {
        QFile file(platform::requireLocalPath(APath));
        if (file.open(QIODevice::ReadOnly) && file.size() > 0 && file.seek(file.size() - 1)) {
            char last = 0;
            lineOpen = file.getChar(&last) && last != '\n' && last != '\r';
        }
    }
    TTextIOFile append;
    // The append goes through the in-use check and can raise OsError, which this method does not
    // catch.
    OpenTextFile(append, APath, QLatin1Char('A'));
    if (lineOpen)
        WriteTextLine(append, QString());
    WriteTextLine(append, kLockMarker);
    CloseTextFile(append, QLatin1Char('A'));
}

// Only the first non-blank, non-comment line decides. A file with no such line gives false, and
// errors are shown and give false.
bool TTextIO::IsShougouFile(const QString& APath, const QString& ASeparator)
{
    try {
        TTextIOFile F;
        OpenTextFile(F, APath, QLatin1Char('R'));
        bool same = false;
        QString line;
        while (!F.Eof()) {
            ReadTextLine(F, line);
            if (line.trimmed().isEmpty())
                continue;
            same = fnGetNthLine(line, ASeparator, 1) == AccInf.SHOUGOU;
            break;
        }
        CloseTextFile(F, QLatin1Char('R'));
        return same;
    } catch (const std::exception& e) {
        pcShowErrorDetail(kReadFailed, platform::detailText(e));
        return false;
    } catch (...) {
        pcShowErrorDetail(kReadFailed, QString());
        return false;
    }
}

// Example with separator ",": the line a,"b,c",d splits into pieces a, "b and c", then a is one
// field, "b opens a group, and c" closes it as "b,c"; after quote removal the result is
// "a\nb,c\nd\n".
QString TTextIO::SplitTextLine(const QString& ALine, const QString& ASeparator)
{
    try {
        QString text = ALine;
        // With an empty separator the line splits only at its own CR or LF.
        if (!ASeparator.isEmpty())
            text.replace(ASeparator, QStringLiteral("\n"));
        const QStringList pieces = lineListPieces(text);
        const QChar quote(u'"');
        QString result;
        QString pending;
        // Every double quote is removed from a field, including quotes inside it.
        auto addField = [&](QString field) {
            field.remove(quote);
            result += field;
            result += QLatin1Char('\n');
        };
        for (const QString& piece : pieces) {
            // An empty piece gives an empty field: "a,,b" yields a, an empty field and b.
            if (piece.isEmpty()) {
                addField(QString());
            } else if (piece.size() == 1) {
                // A lone quote opens a group, which the next piece ending in a quote closes.
                if (piece.at(0) == quote)
                    pending = QString(quote) + QLatin1Char(',');
                else
                    addField(piece);
            } else {
                const bool begins = piece.startsWith(quote);
                const bool ends = piece.endsWith(quote);
                if (begins && !ends) {
                    // Pieces of an open group are joined back with a comma, whatever the separator
                    // was.
                    pending = piece + QLatin1Char(',');
                } else if (ends && !begins) {
                    addField(pending + piece);
                    pending.clear();
                } else if (!begins && !ends && !pending.isEmpty()) {
                    // This is a middle piece of a group that spans three or more pieces.
                    pending = pending + piece + QLatin1Char(',');
                } else {
                    // This covers a piece quoted at both ends, a plain piece outside a group, and
                    // a quote-opened piece while a group is still pending, which replaces nothing
                    // and is added alone.
                    addField(piece);
                }
            }
        }
        // Each field ends with '\n', so the result has a trailing newline. An empty line gives an
        // empty result.
        return result;
    } catch (...) {
        // An exception gives the same empty result as an empty line.
        return QString();
    }
}

void TTextIO::ShowMessageText(const QString& AText)
{
    // The text is kept even when neither the progress box nor the label is set.
    FMessageText = AText;
    if (FProgressBox)
        FProgressBox->SetInfoLabel(AText);
    if (FMessageCtl)
        FMessageCtl->setText(AText);
}

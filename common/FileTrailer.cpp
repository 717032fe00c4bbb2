/*
 * Appends UTF-16LE text to the end of an existing file, and finds, reads and optionally cuts off a
 * trailer that begins with a marker somewhere in the file's last 2048 bytes. fnReadFileTrailer
 * takes the marker's byte offset from fnFindFileTrailer. To cut, it copies the bytes before that
 * offset into a work file beside the original, then renames the work file over it; a leftover work
 * file is first deleted through fnShellDeleteDir. Failures raise platform::OsError, through fail
 * or OsError::openFailed.
 */
#include "common/FileTrailer.h"

#include "common/BufFileStream.h"
#include "common/FileOperations.h"
#include "platform/DriveTable.h"
#include "platform/OsError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTrailerBytes = 2048;
constexpr qint64 kChunk = 1024 * 1024;

// FileName with its extension replaced (or, without one, followed) by ".wk_".
QString workFileName(const QString& local)
{
    // A dot before the last slash belongs to a folder name: "/d.x/f" gives "/d.x/f.wk_", while
    // "/d/f.txt" gives "/d/f.wk_".
    const int slash = local.lastIndexOf(QLatin1Char('/'));
    const int dot = local.lastIndexOf(QLatin1Char('.'));
    QString w = (dot > slash ? local.left(dot) : local) + QStringLiteral(".wk_");
    // "/d/f.wk_" would name the file itself, so it becomes "/d/f.wk_.wk_".
    if (w == local) // the file itself has that extension
        w = local + QStringLiteral(".wk_");
    return w;
}

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason)
{
    throw platform::OsError(QStringLiteral("%1 \"%2\". %3").arg(what, path, reason), path);
}

} // namespace

void pcAppendTextToFile(const QString& FileName, const QString& Text)
{
    QFile f(platform::requireLocalPath(FileName));
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw platform::OsError::openFailed(FileName, f.errorString());
    QByteArray bytes;
    // Each character becomes two bytes, low byte first; no byte-order mark and no terminator are
    // added.
    bytes.reserve(Text.size() * 2);
    for (QChar c : Text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    // Seeking to the size makes the write an append. ExistingOnly makes the open fail for a
    // missing file instead of creating it.
    if (!f.seek(f.size()) || f.write(bytes) != bytes.size() || !f.flush())
        fail(QStringLiteral("Cannot write file"), FileName, f.errorString());
}

std::int64_t fnFindFileTrailer(const QString& FileName, const QString& Marker, QString& Trailer)
{
    Trailer.clear();
    TBufFileStream stream(FileName, fmOpenRead | fmShareDenyNone, 16);
    const std::int64_t size = stream.Size();
    // Whole UTF-16 units counted from the end of the file.
    const std::int64_t start = size > kTrailerBytes ? size - kTrailerBytes : size % 2;
    stream.Seek(start, TSeekOrigin::soBeginning);
    char block[kTrailerBytes];
    int got = 0;
    // A read may return fewer bytes than asked, so reading continues until the block is full or
    // the stream ends.
    while (got < kTrailerBytes) {
        const int n = stream.Read(block + got, kTrailerBytes - got);
        if (n <= 0)
            break;
        got += n;
    }
    const int units = got / 2;
    std::vector<char16_t> text(static_cast<size_t>(units));
    for (int i = 0; i < units; ++i)
        text[static_cast<size_t>(i)] = static_cast<char16_t>(static_cast<unsigned char>(block[2 * i]) |
                                                             (static_cast<unsigned char>(block[2 * i + 1]) << 8));
    const int m = static_cast<int>(Marker.size());
    // An empty marker never matches.
    if (m == 0)
        return -1;
    for (int k = 0; k + m <= units; ++k) {
        bool match = true;
        for (int j = 0; j < m && match; ++j)
            match = text[static_cast<size_t>(k + j)] == Marker.at(j).unicode();
        if (!match)
            continue;
        // k counts units from start, so the match's byte offset is start plus 2k.
        const std::int64_t offset = start + 2 * static_cast<std::int64_t>(k);
        if (offset > 0) {
            int end = k;
            while (end < units && text[static_cast<size_t>(end)] != 0)
                ++end;
            Trailer = QString(reinterpret_cast<const QChar*>(text.data() + k), end - k);
        }
        return offset;
    }
    return -1;
}

bool fnReadFileTrailer(const QString& FileName, const QString& Marker, QString& Trailer, bool CutOff)
{
    Trailer.clear();
    const std::int64_t p = fnFindFileTrailer(FileName, Marker, Trailer);
    // A marker at offset 0 is not taken, since cutting there would leave an empty file.
    if (p <= 0) {
        Trailer.clear();
        return false;
    }
    if (!CutOff)
        return true;

    const QString local = platform::requireLocalPath(FileName);
    const QString work = workFileName(local);
    // isSymLink catches a dangling link that exists() misses.
    if (QFileInfo::exists(work) || QFileInfo(work).isSymLink()) {
        // A leftover of an interrupted cut: only ever a partial copy, the file itself was
        // never touched.
        if (!fnShellDeleteDir(work, 3, false, false))
            fail(QStringLiteral("Cannot delete the work file"), work, QString());
    }
    QFile in(local);
    if (!in.open(QIODevice::ReadOnly))
        throw platform::OsError::openFailed(FileName, in.errorString());
    QFile out(work);
    // NewOnly fails if a work file has appeared in the meantime, so nothing already there is
    // overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw platform::OsError::openFailed(work, out.errorString());
    auto abandon = [&](const QString& reason) {
        out.close();
        out.remove();
        fail(QStringLiteral("Cannot cut the trailer off"), FileName, reason);
    };
    // p, the marker's offset, is exactly the number of bytes to keep.
    std::int64_t left = p;
    while (left > 0) {
        const QByteArray chunk = in.read(std::min<std::int64_t>(left, kChunk));
        // An empty read before p bytes are copied means the file ended early or the read failed.
        if (chunk.isEmpty())
            abandon(in.errorString());
        if (out.write(chunk) != chunk.size())
            abandon(out.errorString());
        left -= chunk.size();
    }
    // fsync ensures the cut contents are on disk before the work file replaces the original.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        abandon(out.errorString());
    out.setPermissions(in.permissions());
    in.close();
    out.close();
    // The work file lies in the same folder as the original, so rename replaces the file in one
    // step.
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(local).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(work);
        fail(QStringLiteral("Cannot replace file"), FileName, reason);
    }
    return true;
}

// The buffered file stream: reads and writes through a buffer of its own.
#include "common/BufFileStream.h"
#include "common/RtlErrors.h"

#include "platform/DriveTable.h"
#include "platform/OsError.h"

#include <cstring>
#include <stdexcept>

// The buffer holds BufSize kilobytes. With BufSize 0 the buffer is empty, and Read then accepts
// only a Count of 0 or less.
TBufFileStream::TBufFileStream(const QString& FileName, std::uint16_t Mode, std::uint8_t BufSize)
    : FBuf(static_cast<size_t>(BufSize) * 1024), FBufSize(static_cast<int>(BufSize) * 1024)
{
    FFile.setFileName(platform::requireLocalPath(FileName));
    QIODevice::OpenMode mode;
    // fmCreate is tested first because its bits include the low access bits. After that only the
    // two low bits choose the access and the share bits are ignored: fmOpenReadWrite |
    // fmShareDenyWrite (0x22) opens an existing file read-write.
    if ((Mode & fmCreate) == fmCreate)
        mode = QIODevice::ReadWrite | QIODevice::Truncate;
    else if ((Mode & 0x3) == fmOpenWrite)
        mode = QIODevice::WriteOnly | QIODevice::ExistingOnly;
    else if ((Mode & 0x3) == fmOpenReadWrite)
        mode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
    else
        mode = QIODevice::ReadOnly;
    if (!FFile.open(mode))
        throw platform::OsError::openFailed(FileName, FFile.errorString());
}

int TBufFileStream::Read(void* Buffer, int Count)
{
    if (Count > FBufSize)
        throw rtl::RangeError(QStringLiteral(u"バッファの大きさを越えています。"));
    if (Count <= 0)
        return 0;
    // The buffer is refilled only when it holds fewer than Count unread bytes. The unread tail
    // moves to the front, and the file is read from just past that tail up to the buffer's
    // capacity. FFilePos marks the front of the unread bytes, so the read starts at FFilePos +
    // unread.
    if (FBufEnd - FBufPos < Count) {
        const int unread = FBufEnd - FBufPos;
        if (unread > 0 && FBufPos > 0)
            std::memmove(FBuf.data(), FBuf.data() + FBufPos, static_cast<size_t>(unread));
        FBufPos = 0;
        FBufEnd = unread;
        if (!FFile.seek(FFilePos + unread))
            throw platform::OsError(QStringLiteral("Cannot read \"%1\". %2").arg(FFile.fileName(), FFile.errorString()),
                                    FFile.fileName());
        const qint64 got = FFile.read(FBuf.data() + FBufEnd, FBufSize - FBufEnd);
        if (got < 0)
            throw platform::OsError(QStringLiteral("Cannot read \"%1\". %2").arg(FFile.fileName(), FFile.errorString()),
                                    FFile.fileName());
        FBufEnd += static_cast<int>(got);
    }
    // Near the end of the file fewer bytes may be buffered than asked for, so the count can be
    // short, and it is 0 at the end.
    const int n = std::min(Count, FBufEnd - FBufPos);
    std::memcpy(Buffer, FBuf.data() + FBufPos, static_cast<size_t>(n));
    FBufPos += n;
    FFilePos += n;
    return n;
}

int TBufFileStream::Write(const void* Buffer, int Count)
{
    // Writing bypasses the buffer and drops its contents first, so a later Read refills from the
    // file and sees what was written.
    FBufPos = FBufEnd = 0;
    if (Count <= 0)
        return 0;
    // A failed seek or write returns 0 instead of raising an error.
    if (!FFile.seek(FFilePos))
        return 0;
    const qint64 n = FFile.write(static_cast<const char*>(Buffer), Count);
    if (n <= 0)
        return 0;
    FFilePos += n;
    return static_cast<int>(n);
}

std::int64_t TBufFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    std::int64_t target = Offset;
    if (Origin == TSeekOrigin::soCurrent)
        target = FFilePos + Offset;
    else if (Origin == TSeekOrigin::soEnd)
        target = FFile.size() + Offset;
    // A target before the start is clamped to 0. A target past the end is kept, and the next Read
    // then returns 0.
    if (target < 0)
        target = 0;
    FBufPos = FBufEnd = 0;
    FFilePos = target;
    return FFilePos;
}

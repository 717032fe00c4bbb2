#pragma once

// A file stream that reads and writes through a buffer of its own, and its open modes.

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

// Open modes of the file streams (the platform's numbers; the share bits are accepted and
// have no effect on this system, which has no share locks).
constexpr std::uint16_t fmCreate = 0xFF00;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyNone = 0x0040;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A file stream that reads through a buffer of its own. Paths are converted at the edge
// (platform/DriveTable.h). A file that cannot be opened raises platform::OsError.
class TBufFileStream {
public:
    // BufSize in kilobytes.
    TBufFileStream(const QString& FileName, std::uint16_t Mode, std::uint8_t BufSize);
    TBufFileStream(const TBufFileStream&) = delete;
    TBufFileStream& operator=(const TBufFileStream&) = delete;

    // Up to Count bytes from the logical position; the number read (0 at the end). A Count
    // larger than the buffer raises rtl::RangeError "バッファの大きさを越えています。".
    int Read(void* Buffer, int Count);
    // Writes at the logical position, past the buffer (which is emptied); the number
    // written.
    int Write(const void* Buffer, int Count);
    // Moves the logical position and empties the buffer; the new position.
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin);
    std::int64_t Position() const { return FFilePos; }
    std::int64_t Size() const { return FFile.size(); }

private:
    QFile FFile;
    std::vector<char> FBuf;
    int FBufSize = 0;
    int FBufPos = 0;
    int FBufEnd = 0;
    std::int64_t FFilePos = 0;
};

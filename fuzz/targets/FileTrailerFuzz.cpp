// The trailer at the end of a backup file: found, read and cut off by the backup's own
// reader. Cutting leaves exactly the bytes before the trailer, and what the backup writes
// as a trailer reads back the same.
#include "common/FileTrailer.h"
#include "data/BackupRestoreThread.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kMarker = QStringLiteral("## BelloraZone");

QByteArray contents(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A text of the trailer's values: no line breaks or NULs (a company name has none), short
// enough that the whole trailer lies in the part of the file the reader searches.
QString field(const QString& text, int at)
{
    QString out = text.mid(at, 40);
    out.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
    // The cut may have split a character of two units.
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    if (!out.isEmpty() && out.front().isLowSurrogate())
        out.remove(0, 1);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString file = fuzz::writeScratch(QStringLiteral("backup.fbk"), data, size);

    QString trailer;
    const bool found = fnReadFileTrailer(file, kMarker, trailer, false);
    if (contents(file) != input)
        fail("reading a trailer changed the file");
    QString cutTrailer;
    if (fnReadFileTrailer(file, kMarker, cutTrailer, true) != found || cutTrailer != trailer)
        fail("cutting a trailer read another one");
    const QByteArray cut = contents(file);
    if (found ? !input.startsWith(cut) || cut.size() >= input.size() : cut != input)
        fail("cutting a trailer left other bytes than those before it");

    fuzz::writeScratch(QStringLiteral("backup.fbk"), data, size);
    TBackupRestoreThread reader;
    reader.GetZaimuInfFromBackupFile(file, true);

    // The writer's trailer on a file of these bytes reads back the same and cuts off to
    // them, unless the bytes hold a marker of their own (the earlier marker wins).
    const QByteArray marker16(reinterpret_cast<const char*>(kMarker.utf16()), kMarker.size() * 2);
    if (input.contains(marker16) || input.mid(1).contains(marker16))
        return 0;
    const QString text = QString::fromUtf8(input);
    TBackupRestoreThread writer;
    writer.Inf_Shougou = field(text, 0);
    if (writer.Inf_Shougou.isEmpty())
        return 0;
    writer.Inf_Kishu = field(text, 40);
    writer.Inf_Kimatu = field(text, 80);
    writer.Inf_DataVersion = field(text, 120);
    writer.Inf_SiwakeCnt = static_cast<int>(size);
    writer.Inf_TotalSiwakeCnt = -static_cast<int>(size);
    writer.Inf_GassanKbn = data[0];
    writer.Inf_UseMyNumberKbn = 1;
    fuzz::writeScratch(QStringLiteral("backup.fbk"), data, size);
    writer.AddZaimuInfToBackupFile(file);
    TBackupRestoreThread back;
    if (back.GetZaimuInfFromBackupFile(file, true) != 1 || back.Inf_Shougou != writer.Inf_Shougou ||
        back.Inf_Kishu != writer.Inf_Kishu || back.Inf_Kimatu != writer.Inf_Kimatu ||
        back.Inf_DataVersion != writer.Inf_DataVersion || back.Inf_SiwakeCnt != writer.Inf_SiwakeCnt ||
        back.Inf_TotalSiwakeCnt != writer.Inf_TotalSiwakeCnt || back.Inf_GassanKbn != writer.Inf_GassanKbn ||
        back.Inf_UseMyNumberKbn != writer.Inf_UseMyNumberKbn)
        fail("the backup's trailer does not read back the same");
    if (contents(file) != input)
        fail("cutting the backup's trailer did not leave the backup as it was");
    return 0;
}

// Password-protected zip packages over libzip with WinZip AES (128-bit key). A package holds
// one backup under its bare name; unpacking refuses every other shape, because a package
// comes from the network and must not be able to write anywhere but the one expected file.

#include "platform/PasswordZip.h"

#include "platform/FreeSpace.h"
#include "platform/MessageSink.h"
#include "platform/WinZipAesEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <sys/stat.h>

#include <exception>
#include <limits>
#include <memory>

namespace platform {

namespace {

void zipError(const QString& ACode)
{
    showMessage(MessageKind::Error, QStringLiteral(u"圧縮エラー(%1)").arg(ACode), {MbOk});
}

void unzipError(const QString& ACode)
{
    showMessage(MessageKind::Error, QStringLiteral(u"解凍エラー(%1)").arg(ACode), {MbOk});
}

// A zip opened for writing is discarded unless it was closed (written).
struct ZipCloser {
    void operator()(zip_t* z) const
    {
        if (z)
            zip_discard(z);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// The files that AFile names: the file itself, or the files of its folder that match the
// pattern of its last part.
QStringList filesToPack(const QString& AFile)
{
    const QFileInfo fi(AFile);
    const QString name = fi.fileName();
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        QStringList out;
        const QDir dir = fi.dir();
        for (const QString& f : dir.entryList({name}, QDir::Files | QDir::Hidden, QDir::Name))
            out << dir.filePath(f);
        return out;
    }
    if (fi.isFile())
        return {fi.filePath()};
    return {};
}

// A bare file name: no folder part in either separator, no drive, not "." or "..", no
// control characters.
bool isBareName(const QString& AName)
{
    if (AName.isEmpty() || AName == QStringLiteral(".") || AName == QStringLiteral(".."))
        return false;
    for (QChar c : AName)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

// The one entry of a package as a plain file encrypted with WinZip AES, or false. Other
// encryptions carry no authentication code: nothing would tell a forged entry.
bool isPlainEncryptedFile(zip_t* AZip)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(AZip, 0, 0, &st) != 0)
        return false;
    if (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) ||
        (st.encryption_method != ZIP_EM_AES_128 && st.encryption_method != ZIP_EM_AES_192 &&
         st.encryption_method != ZIP_EM_AES_256))
        return false;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(AZip, 0, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys == ZIP_OPSYS_UNIX) {
        const zip_uint32_t mode = attributes >> 16;
        if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG)
            return false;
    }
    // The folder flag of the DOS attributes.
    if (attributes & 0x10)
        return false;
    return true;
}

} // namespace

bool ZipWithPassword(const QString& AFile, const QString& AZipFile, const QString& APassword)
{
    try {
        // The zip is written by libzip under a temporary name beside its own and renamed
        // when complete; a folder that cannot take it fails here, before anything is done.
        const QFileInfo target(AZipFile);
        const QFileInfo folder(target.absolutePath());
        int error = 0;
        ZipHandle zip;
        if (!AZipFile.isEmpty() && folder.isDir() && folder.isWritable() && !target.isDir())
            zip.reset(zip_open(QFile::encodeName(AZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
        if (!zip) {
            zipError(QStringLiteral("NZ"));
            return false;
        }
        const QByteArray password = APassword.toUtf8();
        const QStringList files = filesToPack(AFile);
        bool added = !files.isEmpty();
        for (const QString& f : files) {
            zip_source_t* source = zip_source_file(zip.get(), QFile::encodeName(f).constData(), 0, 0);
            if (!source) {
                added = false;
                break;
            }
            const QByteArray entry = QFileInfo(f).fileName().toUtf8();
            const zip_int64_t index =
                zip_file_add(zip.get(), entry.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) {
                zip_source_free(source);
                added = false;
                break;
            }
            if (zip_file_set_encryption(zip.get(), static_cast<zip_uint64_t>(index), ZIP_EM_AES_128,
                                        password.constData()) != 0) {
                added = false;
                break;
            }
        }
        if (!added) {
            zipError(QStringLiteral("AF"));
            return false;
        }
        if (zip_close(zip.get()) != 0) {
            zipError(QStringLiteral("WZAC"));
            return false;
        }
        zip.release(); // closed and freed by zip_close
        return true;
    } catch (const std::exception&) {
        zipError(QStringLiteral("EX"));
        return false;
    }
}

bool UnzipWithPassword(const QString& AZipFile, const QString& AFolder, const QString& APassword,
                       const QString& AExpectedEntry)
{
    try {
        int error = 0;
        ZipHandle zip(zip_open(QFile::encodeName(AZipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!zip) {
            unzipError(QStringLiteral("OZ"));
            return false;
        }
        const auto refuse = [] {
            unzipError(QStringLiteral("UZ:0"));
            return false;
        };
        if (zip_get_num_entries(zip.get(), 0) != 1)
            return refuse();
        const char* rawName = zip_get_name(zip.get(), 0, 0);
        if (!rawName)
            return refuse();
        const QString name = QString::fromUtf8(rawName);
        if (!isBareName(name) || (!AExpectedEntry.isEmpty() && name != AExpectedEntry))
            return refuse();
        if (!isPlainEncryptedFile(zip.get()))
            return refuse();
        const QFileInfo folder(AFolder);
        if (AFolder.isEmpty() || !folder.isDir())
            return refuse();
        const QString targetPath = QDir(folder.absoluteFilePath()).filePath(name);
        const QFileInfo target(targetPath);
        if (target.isDir())
            return refuse();

        // The entry's size is known before anything is written, and it must fit: a package
        // that unpacks to more than a backup can be, or to more than the folder can take,
        // never starts filling the disk.
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxUnzipEntryBytes)
            return refuse();
        if (st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()) ||
            roomFor(folder.absoluteFilePath(), static_cast<qint64>(st.size)) == Room::TooLittle)
            return refuse();

        // A link left at the target's name is replaced, never followed.
        if (target.isSymLink() && !QFile::remove(targetPath))
            return refuse();
        // The package is closed for libzip before the entry is read by hand: the reader
        // checks the entry's authentication code, and its CRC where the entry has one.
        zip.reset();
        QSaveFile out(targetPath);
        if (!out.open(QIODevice::WriteOnly))
            return refuse();
        if (readWinZipAesEntry(AZipFile, APassword.toUtf8(), st.size, out) != AesEntryResult::Ok) {
            out.cancelWriting();
            return refuse();
        }
        if (!out.commit())
            return refuse();
        return true;
    } catch (const std::exception&) {
        unzipError(QStringLiteral("EX"));
        return false;
    }
}

bool ZipOpens(const QString& AZipFile)
{
    int error = 0;
    const ZipHandle zip(zip_open(QFile::encodeName(AZipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    return zip != nullptr;
}

} // namespace platform

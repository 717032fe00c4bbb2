// The operator's words for a file that could not be written: the reason and the place, in
// Japanese, from the system's error number or from the place itself.
#include "DataRoot.h"

#include "common/FileFailureReason.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// True when the text holds a word of Latin letters (the system's English text).
bool hasEnglishWord(const QString& AText)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    return word.match(AText).hasMatch();
}

TEST(FileFailureReasonTest, NamesTheReasonAndThePlaceFromTheErrorNumber)
{
    DataRoot dr;
    dr.drives();
    const QString c = dr.path(QStringLiteral("c"));
    struct Case {
        int err;
        QString path;
        QString text;
    };
    const Case cases[] = {
        {ENOSPC, c + QStringLiteral("/vsacc2.fbk"),
         QStringLiteral(u"「%1」のディスクの空き容量が不足しています。").arg(c)},
        {EDQUOT, QStringLiteral("C:\\backup\\vsacc2.fbk"),
         QStringLiteral(u"「C:\\backup」のディスクの空き容量が不足しています。")},
        {EROFS, c + QStringLiteral("/vsacc2.ini"),
         QStringLiteral(u"「%1」は読み取り専用のドライブにあるため書き込めません。").arg(c)},
        {EACCES, c + QStringLiteral("/vsacc2.ini"),
         QStringLiteral(u"「%1」は読み取り専用か、書き込む権限がありません。").arg(c)},
        {ENOENT, c + QStringLiteral("/gone/vsacc2.ini"),
         QStringLiteral(u"フォルダ「%1/gone」が見つかりません。").arg(c)},
        // A folder named by the path itself is the place.
        {ENOSPC, c, QStringLiteral(u"「%1」のディスクの空き容量が不足しています。").arg(c)},
        // A drive that is not in the table: its folder is not there.
        {EIO, QStringLiteral("Q:\\data\\vsacc2.fdb"), QStringLiteral(u"フォルダ「Q:\\data」が見つかりません。")},
        {EBADF, c + QStringLiteral("/x.txt"),
         QStringLiteral(u"「%1/x.txt」に書き込めませんでした。（エラー番号 %2）").arg(c).arg(EBADF)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path.toStdString() + " errno " + std::to_string(k.err));
        const QString text = fnFileFailureReason(k.path, k.err);
        EXPECT_EQ(text, k.text);
        EXPECT_FALSE(hasEnglishWord(text.mid(text.lastIndexOf(QChar(0x300D)) + 1)));
    }
    EXPECT_EQ(fnFileFailureText(QStringLiteral(u"保存できません。"), c + QStringLiteral("/a"), ENOSPC),
              QStringLiteral(u"保存できません。\r「%1」のディスクの空き容量が不足しています。").arg(c));
    EXPECT_EQ(fnFileFailureReason(c + QStringLiteral("/a"), std::make_error_code(std::errc::no_space_on_device)),
              fnFileFailureReason(c + QStringLiteral("/a"), ENOSPC));
}

// Without an error number the place tells: a folder that is not there, a drive mounted
// read-only.
TEST(FileFailureReasonTest, FindsTheReasonFromThePlaceItself)
{
    DataRoot dr;
    const QString missing = dr.path(QStringLiteral("missing"));
    EXPECT_EQ(fnFileFailureReason(missing + QStringLiteral("/vsacc2.ini")),
              QStringLiteral(u"フォルダ「%1」が見つかりません。").arg(missing));

    const QString ro = dr.path(QStringLiteral("ro"));
    QDir().mkpath(ro);
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("ro,size=64k"), QStringLiteral("tmpfs"), ro}) != 0)
        GTEST_SKIP() << "no right to mount a read-only file system here";
    const QString text = fnFileFailureReason(ro + QStringLiteral("/vsacc2.ini"));
    QProcess::execute(QStringLiteral("umount"), {ro});
    EXPECT_EQ(text, QStringLiteral(u"「%1」は読み取り専用のドライブにあるため書き込めません。").arg(ro));
}

// A database engine that fails writing a backup or a restored database hands the system's
// English words on; the operator reads the reason in his own, from those words or from the
// place itself, and nothing when the engine failed for another reason.
TEST(FileFailureReasonTest, AnEngineFailureGetsTheFileSystemsReason)
{
    DataRoot dr;
    dr.drives();
    const QString c = dr.path(QStringLiteral("c"));
    const QString full = QStringLiteral(u"「%1」のディスクの空き容量が不足しています。").arg(c);
    const struct {
        const char* what;
        QString path;
        QString engineText;
        QString reason;
    } cases[] = {
        {"the backup's words for a full disk", c + QStringLiteral("/vsacc2.fb_"),
         QStringLiteral("gbak: ERROR:free disk space exhausted\rgbak:Exiting before completion due to errors"), full},
        {"the system's words for a full disk", c + QStringLiteral("/vsacc2.fd_"),
         QStringLiteral("I/O error during \"write\" operation for file \"x\" - No space left on device"), full},
        {"a read-only file system", c + QStringLiteral("/vsacc2.fb_"),
         QStringLiteral("Error while trying to create file - Read-only file system"),
         QStringLiteral(u"「%1」は読み取り専用のドライブにあるため書き込めません。").arg(c)},
        {"no right to write", QStringLiteral("C:\\vsacc2.fb_"),
         QStringLiteral("Error while trying to create file - Permission denied"),
         QStringLiteral(u"「C:」は読み取り専用か、書き込む権限がありません。")},
        {"a folder that is not there", c + QStringLiteral("/gone/vsacc2.fb_"),
         QStringLiteral("cannot open backup file - No such file or directory"),
         QStringLiteral(u"フォルダ「%1/gone」が見つかりません。").arg(c)},
        {"the folder is there: the missing file is the one read", c + QStringLiteral("/vsacc2.fd_"),
         QStringLiteral("cannot open backup file x.fbk - No such file or directory"), QString()},
        {"another failure of the engine", c + QStringLiteral("/vsacc2.fb_"),
         QStringLiteral("lock conflict on no wait transaction"), QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(fnEngineFailureReason(k.path, k.engineText), k.reason);
    }
}

} // namespace

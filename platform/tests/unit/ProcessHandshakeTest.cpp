#include "platform/CallerWindow.h"
#include "platform/NamedMutex.h"
#include "testkit/FakeCaller.h"

#include <QProcess>
#include <QFile>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QString uniqueName() { return QStringLiteral("VELMAR_TEST_") + QUuid::createUuid().toString(QUuid::Id128); }

TEST(NamedMutexTest, ExistsOnlyWhileHeld)
{
    const QString name = uniqueName();
    EXPECT_FALSE(platform::NamedMutex::exists(name));
    {
        platform::NamedMutex m;
        ASSERT_TRUE(m.create(name));
        EXPECT_TRUE(platform::NamedMutex::exists(name));
        platform::NamedMutex second;
        EXPECT_FALSE(second.create(name)) << "a held mutex cannot be taken twice";
    }
    EXPECT_FALSE(platform::NamedMutex::exists(name)) << "released with its owner";
}

TEST(NamedMutexTest, AnotherProcessHoldingItIsSeen)
{
    const QString name = uniqueName();
    const QString path = platform::NamedMutex::lockPath(name);
    QProcess holder;
    holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), QStringLiteral("--no-fork"), path, QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    bool seen = false;
    for (int i = 0; i < 200 && !seen; ++i) {
        seen = platform::NamedMutex::exists(name);
        if (!seen)
            QThread::msleep(10);
    }
    EXPECT_TRUE(seen);
    holder.kill();
    holder.waitForFinished();
    EXPECT_FALSE(platform::NamedMutex::exists(name));
    QFile::remove(path);
}

TEST(CallerWindowTest, SendsOneLinePerRequest)
{
    testkit::FakeCaller caller(424242);
    platform::CallerWindow w(424242);
    EXPECT_TRUE(w.enable(false));
    EXPECT_TRUE(w.bringToFront());
    EXPECT_TRUE(w.enable(true));
    EXPECT_TRUE(w.postMessage(1025, 5, 0));
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines(), (QStringList{"disable", "front", "enable", "post 1025 5 0"}));
}

TEST(CallerWindowTest, NoListenerIsNotAFailureOfTheProgram)
{
    platform::CallerWindow nobody(424243);
    EXPECT_FALSE(nobody.postMessage(1, 2, 3));
    platform::CallerWindow none(0);
    EXPECT_FALSE(none.enable(true));
}

} // namespace

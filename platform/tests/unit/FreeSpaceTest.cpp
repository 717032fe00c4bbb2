// The room left in a folder's file system: asked of the folder itself, and unknown rather
// than "none" where the system cannot say.
#include "platform/FreeSpace.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FreeSpaceTest, TheFolderItselfAnswers)
{
    testkit::TempDir dir;
    // Asked of an existing folder, freeBytes must give an answer.
    const std::optional<qint64> free = platform::freeBytes(dir.path());
    ASSERT_TRUE(free.has_value());
    EXPECT_GE(*free, 0);
    EXPECT_EQ(platform::roomFor(dir.path(), 0), platform::Room::Enough);
    // No folder has the largest qint64 of bytes free, so that need is TooLittle, while a need of 0
    // is Enough.
    EXPECT_EQ(platform::roomFor(dir.path(), std::numeric_limits<qint64>::max()), platform::Room::TooLittle);
}

TEST(FreeSpaceTest, AFolderThatIsNotThereIsUnknownNotFull)
{
    testkit::TempDir dir;
    // A missing subfolder and an empty path both give no answer, and roomFor reports that as
    // Unknown, not TooLittle.
    for (const QString& folder : {dir.file(QStringLiteral("missing")), QString()}) {
        EXPECT_FALSE(platform::freeBytes(folder).has_value());
        EXPECT_EQ(platform::roomFor(folder, 1), platform::Room::Unknown);
    }
}

TEST(FreeSpaceTest, AProbeOfTheTestsAnswersUntilItIsTakenBack)
{
    testkit::TempDir dir;
    // With the probe answering 100, a need of 100 is Enough and 101 is TooLittle: the bound is
    // inclusive.
    platform::replaceFreeSpaceProbe([](const QString&) { return std::optional<qint64>(100); });
    EXPECT_EQ(platform::roomFor(dir.path(), 100), platform::Room::Enough);
    EXPECT_EQ(platform::roomFor(dir.path(), 101), platform::Room::TooLittle);
    platform::replaceFreeSpaceProbe([](const QString&) { return std::optional<qint64>(); });
    EXPECT_EQ(platform::roomFor(dir.path(), 101), platform::Room::Unknown);
    // An empty function takes the probe back, and the real answer for the temp folder is Enough
    // for 101 bytes.
    platform::replaceFreeSpaceProbe({});
    EXPECT_EQ(platform::roomFor(dir.path(), 101), platform::Room::Enough);
}

} // namespace

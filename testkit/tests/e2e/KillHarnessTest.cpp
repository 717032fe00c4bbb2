// The kill harness itself, on a shell child that signals its start, works a known while
// and ends: measured, killed on time, spread over the run, and told apart from a child
// that ended first or never started.
#include "testkit/KillHarness.h"
#include "testkit/Patience.h"

#include <gtest/gtest.h>

namespace {

testkit::KillHarness shell(const char* script)
{
    return testkit::KillHarness(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(script)});
}

// The children that are killed work far longer than the kills are due, so that a kill
// always finds them running, however busy the machine.
TEST(KillHarnessTest, MeasuresKillsAndSpreadsTheKills)
{
    testkit::KillHarness h = shell("echo starting; echo STARTED; sleep 0.8; echo done");
    testkit::KillHarness::Run run;
    const qint64 ms = h.measure(&run);
    EXPECT_GE(ms, 700);
    EXPECT_TRUE(run.output.contains("done"));

    testkit::KillHarness longer = shell("echo starting; echo STARTED; exec sleep 600");
    const testkit::KillHarness::Run killed = longer.runAndKill(200);
    EXPECT_TRUE(killed.started);
    EXPECT_TRUE(killed.killed);
    EXPECT_FALSE(killed.output.contains("done"));

    std::vector<qint64> delays;
    longer.killSpread(4, ms, [&](const testkit::KillHarness::Run& r) {
        EXPECT_EQ(r.index, int(delays.size()));
        EXPECT_TRUE(r.killed);
        delays.push_back(r.delayMs);
    });
    ASSERT_EQ(delays.size(), 4u);
    for (std::size_t i = 1; i < delays.size(); ++i)
        EXPECT_LT(delays[i - 1], delays[i]);
    EXPECT_LT(delays.front(), ms / 4);
    EXPECT_GT(delays.back(), ms / 2);
}

TEST(KillHarnessTest, ChildThatEndsFirstOrNeverStarts)
{
    const testkit::KillHarness::Run ended = shell("echo STARTED; exit 3").runAndKill(testkit::kPatienceMs);
    EXPECT_TRUE(ended.started);
    EXPECT_FALSE(ended.killed);
    EXPECT_EQ(ended.exitCode, 3);

    testkit::KillHarness silent = shell("echo nothing");
    EXPECT_FALSE(silent.runAndKill(0).started);
    EXPECT_EQ(silent.measure(), -1);

    // A run refused before its start signal still tells its exit code.
    const testkit::KillHarness::Run refused = shell("echo REFUSED; exit 3").runToEnd();
    EXPECT_FALSE(refused.started);
    EXPECT_FALSE(refused.killed);
    EXPECT_EQ(refused.exitCode, 3);
}

TEST(KillHarnessTest, EmptySignalTimesTheRunFromItsStart)
{
    testkit::KillHarness h = shell("sleep 0.5; echo done");
    h.setStartSignal(QByteArray());
    testkit::KillHarness::Run run;
    EXPECT_GE(h.measure(&run), 400);
    EXPECT_TRUE(run.output.contains("done"));
    testkit::KillHarness longer = shell("exec sleep 600");
    longer.setStartSignal(QByteArray());
    const testkit::KillHarness::Run killed = longer.runAndKill(100);
    EXPECT_TRUE(killed.started);
    EXPECT_TRUE(killed.killed);
    EXPECT_FALSE(killed.output.contains("done"));
}

} // namespace

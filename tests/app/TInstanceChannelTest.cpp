#include "TestSupport.h"
#include "app/TInstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace velkar {
namespace {

// A channel name of the test's own, so that a Velkar the user runs is never reached.
QString TestChannelName() { return QString("velkar-test-%1").arg(QCoreApplication::applicationPid()); }

// Sends from another thread (the listening side needs this thread's event loop to answer).
bool SendWhileServing(const TInstanceChannel& sender, const QStringList& files)
{
    auto sent = std::async(std::launch::async, [&] { return sender.SendToRunning(files); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                test::kEventWaitMs));
    return sent.get();
}

TEST(TInstanceChannelTest, TheRunningProgramReceivesTheFilesOfASecondStart)
{
    TInstanceChannel running(TestChannelName());
    ASSERT_TRUE(running.Listen());
    QSignalSpy received(&running, &TInstanceChannel::FilesReceived);
    const QStringList files{"/pictures/a b.koa", QString::fromUtf8("/pictures/\xc3\xa4rger.fli"), "/x/line\nbreak.mci"};
    EXPECT_TRUE(SendWhileServing(TInstanceChannel(TestChannelName()), files));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), files);
    // A third start reaches it too.
    EXPECT_TRUE(SendWhileServing(TInstanceChannel(TestChannelName()), {"/c.fp2"}));
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(1).at(0).toStringList(), QStringList{"/c.fp2"});
}

TEST(TInstanceChannelTest, WithoutARunningProgramNothingIsSent)
{
    EXPECT_FALSE(TInstanceChannel(TestChannelName() + "-nobody").SendToRunning({"/a.koa"}, 200));
}

TEST(TInstanceChannelTest, ASecondProgramDoesNotTakeTheChannelOfARunningOne)
{
    TInstanceChannel running(TestChannelName());
    ASSERT_TRUE(running.Listen());
    // The running program's socket accepts the connection without its event loop.
    EXPECT_FALSE(TInstanceChannel(TestChannelName()).Listen());
    QSignalSpy received(&running, &TInstanceChannel::FilesReceived);
    EXPECT_TRUE(SendWhileServing(TInstanceChannel(TestChannelName()), {"/a.koa"}));
    EXPECT_EQ(received.count(), 1);
}

TEST(TInstanceChannelTest, ArgumentsBecomeAbsoluteFileNames)
{
    const QString here = QDir::currentPath();
    EXPECT_EQ(AbsoluteFileArguments({"pic.koa", "/abs/x.fli", "file:///tmp/a%20b.mci", "../up.fp2"}),
              (QStringList{here + "/pic.koa", "/abs/x.fli", "/tmp/a b.mci", QDir::cleanPath(here + "/../up.fp2")}));
}

}  // namespace
}  // namespace velkar

// SIGTERM, SIGHUP and SIGINT reach the event loop as an ordinary call, and
// the signals' earlier handlers are back once nobody listens.

#include "app/end_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QTest>
#include <vector>

namespace {

using kelvaron::app::EndSignals;

int g_earlier = 0;
extern "C" void earlierHandler(int) { ++g_earlier; }

TEST(EndSignals, EachSignalIsHandedToTheEventLoopAndTheEarlierHandlersComeBack) {
    struct sigaction earlier {};
    earlier.sa_handler = earlierHandler;
    sigemptyset(&earlier.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ASSERT_EQ(sigaction(signal, &earlier, nullptr), 0);

    std::vector<int> received;
    {
        EndSignals listening([&](int signal) { received.push_back(signal); });
        ASSERT_TRUE(listening.active());
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(received.empty());  // nothing runs inside the handler
        QTRY_COMPARE(received.size(), std::size_t{3});
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
        EXPECT_EQ(g_earlier, 0);
    }
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(g_earlier, 1);
    struct sigaction reset {};
    reset.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &reset, nullptr);
}

}  // namespace

/*
 * Runs console commands directly, without a network connection, and checks what they answer. The
 * fixture gives the console one end of a socket pair as its client and reads replies from the
 * other end. The swipe tests call the function that computes the touch moves and need no socket.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "quillon/base/QLConsole.h"

using namespace quillon;

namespace {

class ConsoleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        // Without this, reply() would wait forever in the tests that expect no answer.
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        console = new Console();
    }
    void TearDown() override {
        // The test holds the reference that came with new and gives it back here.
        console->release();
        close(fds[0]);
        close(fds[1]);
    }
    // Takes what a single recv delivers, up to 4096 bytes. No data gives an empty string, so the
    // answer must have been sent before runCommand returns.
    std::string reply() {
        char buf[4096];
        ssize_t n = recv(fds[1], buf, sizeof buf, 0);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    }
    int fds[2];
    Console* console = nullptr;
};

TEST_F(ConsoleCommandsTest, ResolutionRefusesUnknownPoliciesAndMissingNumbers) {
    for (const char* args : {"1024 768 5", "1024 768 -1", "1024 768", "abc", "0 768 2"}) {
        // The result is true even for refused arguments; the refusal shows in the reply alone.
        ASSERT_TRUE(console->runCommand(fds[0], std::string("resolution ") + args));
        EXPECT_EQ(reply().rfind("Unsupported argument", 0), 0u) << args;
    }
    ASSERT_TRUE(console->runCommand(fds[0], "resolution 1024 768 2"));
    EXPECT_EQ(reply(), "");
}

TEST_F(ConsoleCommandsTest, TouchChecksItsArguments) {
    console->runCommand(fds[0], "touch -h");
    EXPECT_EQ(reply().size(), 132u);
    for (const char* args : {"tap 1", "tap x 2", "swipe 0 0 1", "swipe 0 0 a 1"}) {
        console->runCommand(fds[0], std::string("touch ") + args);
        EXPECT_EQ(reply(), "touch: invalid arguments.\n") << args;
    }
    // An unknown gesture gets no answer, unlike a known one with bad arguments.
    console->runCommand(fds[0], "touch pinch 1 2");
    EXPECT_EQ(reply(), "");
}

TEST(ConsoleSwipeTest, MovesAreUnitStepsAndBoundedForHugeDistances) {
    // The longer axis sets the steps: 3 across and 1 down gives x steps of 1 and y steps of 1/3.
    // Start and target are not part of the list, which leaves (1, 1/3) and (2, 2/3).
    auto moves = Console::swipeMoves(0, 0, 3, 1);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_FLOAT_EQ(moves[0].x, 1);
    EXPECT_FLOAT_EQ(moves[0].y, 1.0f / 3);
    EXPECT_FLOAT_EQ(moves[1].x, 2);
    // One step leaves a distance of 0.5, too short for another move.
    EXPECT_EQ(Console::swipeMoves(0, 0, 0, 1.5f).size(), 1u);
    EXPECT_TRUE(Console::swipeMoves(5, 5, 5, 5).empty());
    auto down = Console::swipeMoves(10, 0, 0, 0);
    ASSERT_EQ(down.size(), 9u);
    EXPECT_FLOAT_EQ(down.front().x, 9);
    EXPECT_FLOAT_EQ(down.back().x, 1);
    // 2^24 and beyond no longer shrink by 1 in float; the count stays bounded and ends short of the target.
    auto huge = Console::swipeMoves(0, 0, 1e30f, 0);
    // In float, 1e30 - 1 is still 1e30, so a loop that waited for the distance to shrink would
    // never end.
    EXPECT_EQ(huge.size(), 4096u);
    EXPECT_LT(huge.back().x, 1e30f);
}

}  // namespace

// The game server's replies read: a body that is not JSON logs the reader's code on a line of
// its own, then where and why, and reads as nothing.
#include "app/game/GameReplyReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool gameReplyLogHasLine(const std::string& log, const std::string& line) {
    return ("\n" + log).find("\n" + line + "\n") != std::string::npos;
}

TEST(GameReplyReaderTest, ABodyThatIsNotJsonLogsTheParsersCode) {
    const struct {
        const char* body;
        const char* line;
    } cases[] = {{"<html>", " parse error: 3 "}, {"", " parse error: 1 "}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        const GameRunReply run = GameReplyReader::readRun(c.body);
        const CheckEnergyReply check = GameReplyReader::readCheckEnergy(c.body);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(run.kind, GameRunReply::Kind::Unreadable) << c.body;
        EXPECT_EQ(check.kind, CheckEnergyReply::Kind::Unreadable) << c.body;
        EXPECT_TRUE(gameReplyLogHasLine(log, c.line)) << log;
        EXPECT_NE(log.find("gameRun.shtml reply: not JSON"), std::string::npos) << log;
    }
}

}  // namespace

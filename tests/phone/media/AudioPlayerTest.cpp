// The file player on the run loop's clock, the audio session's options towards other apps' audio,
// and the mute switch's one answer per request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/AudioPlayer.h"
#include "phone/media/AudioSession.h"
#include "phone/media/MuteSwitch.h"
#include "tests/phone/foundation/TempDir.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/allocation/LargestAllocation.h"

namespace {

using phone::AudioPlayer;
using phone::AudioSession;
using phone::RunLoop;

// A clip of the generated voice pack (made at build time by espeak-ng).
std::string voiceClip(const std::string& name) {
    return std::string(ZESTREL_BINARY_DIR) + "/resources/voice_male.bundle/" + name + ".mp3";
}

struct Ends : phone::AudioPlayerDelegate {
    std::vector<double> at;
    void audioPlayerDidFinishPlaying(AudioPlayer&, bool ok) override {
        EXPECT_TRUE(ok);
        at.push_back(RunLoop::main().now());
    }
};

class AudioPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }  // no sound card needed
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1000);
        AudioSession::sharedInstance().reset();
        phone::MuteSwitch::shared().reset();
    }
    void TearDown() override { RunLoop::main().reset(); }
};

TEST_F(AudioPlayerTest, APlayedClipEndsAfterItsDurationOnTheClock) {
    AudioPlayer p(voiceClip("startrun"));
    ASSERT_GT(p.duration(), 0.3);
    EXPECT_LT(p.duration(), 5);
    Ends ends;
    p.setDelegate(&ends);
    p.setVolume(3);
    EXPECT_EQ(p.volume(), 1);
    EXPECT_TRUE(p.play());
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(AudioPlayer::playingCount(), 1);
    RunLoop::main().advance(p.duration() / 2);
    EXPECT_NEAR(p.currentTime(), p.duration() / 2, 1e-9);
    p.pause();  // the paused time does not count
    RunLoop::main().advance(10);
    EXPECT_TRUE(ends.at.empty());
    p.play();
    RunLoop::main().advance(p.duration());
    ASSERT_EQ(ends.at.size(), 1u);
    EXPECT_NEAR(ends.at[0], 1000 + 10 + p.duration(), 1e-6);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(AudioPlayer::playingCount(), 0);
}

TEST_F(AudioPlayerTest, StopReportsNoEndAndUnreadableFilesThrow) {
    Ends ends;
    {
        AudioPlayer p(voiceClip("one"));
        p.setDelegate(&ends);
        p.play();
        p.stop();
        EXPECT_EQ(p.currentTime(), 0);
        RunLoop::main().advance(5);
        EXPECT_TRUE(ends.at.empty());
        p.play();
    }  // destroyed while playing: its end never comes
    RunLoop::main().advance(5);
    EXPECT_TRUE(ends.at.empty());
    EXPECT_EQ(AudioPlayer::playingCount(), 0);

    phone::testing::TempDir dir;
    std::ofstream(dir / "noise.mp3") << "not a sound";
    for (std::string path : {dir / "noise.mp3", dir / "missing.mp3"}) {
        try {
            AudioPlayer bad(path);
            ADD_FAILURE() << path;
        } catch (const phone::Exception& e) {
            EXPECT_EQ(e.error().code, AudioPlayer::kUnreadableFile);
        }
    }
}

// A FLAC's header claims its length in 36 bits: 98 bytes claiming 2^28 frames once cost a zeroed
// gigabyte before a sample was read, and a claim of 2^36 threw std::bad_alloc past the callers.
// The player keeps what the file holds, in blocks as they come.
TEST_F(AudioPlayerTest, AHeaderClaimingMoreThanTheFileHoldsCostsWhatItHolds) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox makes the sound files";
    phone::testing::TempDir dir;
    const std::string path = dir / "claims.flac";
    const std::string cmd = "sox -n -r 22050 -c 2 -b 16 " + path + " synth 0.1 sine 440 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // STREAMINFO follows "fLaC" and its 4-byte block header; its total sample count is the low
    // 4 bits of byte 13 and bytes 14 to 17.
    ASSERT_EQ(bytes.compare(0, 4, "fLaC"), 0);
    for (uint64_t claim : {uint64_t(1) << 28, (uint64_t(1) << 36) - 1}) {
        SCOPED_TRACE(claim);
        bytes[8 + 13] = char((bytes[8 + 13] & 0xf0) | int(claim >> 32));
        for (int k = 0; k < 4; ++k) bytes[8 + 14 + k] = char(claim >> (8 * (3 - k)));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        zestrel::testing::LoggedLines log;
        zestrel::testing::LargestAllocation watch;
        std::unique_ptr<AudioPlayer> player;
        try {
            player = std::make_unique<AudioPlayer>(path);
        } catch (const phone::Exception& e) {
            FAIL() << e.what();
        }
        EXPECT_LT(watch.bytes(), size_t(1) << 20);
        EXPECT_EQ(player->channels(), 2);
        EXPECT_NEAR(player->duration(), 0.1, 1e-3);
        EXPECT_TRUE(log.has("holds 2205 frames of the " + std::to_string(claim) + " its header claims"));
    }
}

// A file that really holds more than the player keeps is cut there, with a line.
TEST_F(AudioPlayerTest, ASoundPastTheCapIsCutThere) {
    auto le = [](uint32_t v, int n) {
        std::string b;
        for (int k = 0; k < n; ++k) b += char(v >> (8 * k));
        return b;
    };
    const uint32_t dataBytes = uint32_t(AudioPlayer::kMaxDecodedBytes) + 4096;
    phone::testing::TempDir dir;
    const std::string path = dir / "long.wav";
    {
        std::ofstream out(path, std::ios::binary);
        out << "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
                   le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(dataBytes, 4);
        const std::string block(1 << 20, '\x11');
        for (uint32_t left = dataBytes; left > 0;) {
            const uint32_t n = std::min<uint32_t>(left, uint32_t(block.size()));
            out.write(block.data(), n);
            left -= n;
        }
    }
    zestrel::testing::LoggedLines log;
    AudioPlayer player(path);
    EXPECT_DOUBLE_EQ(player.duration(), double(AudioPlayer::kMaxDecodedBytes / 4) / 44100);
    EXPECT_TRUE(log.has("long.wav cut at 16777216 frames")) << (log.lines.empty() ? "" : log.lines.back());
}

TEST_F(AudioPlayerTest, DuckingLastsUntilDeactivationNotifiesOthers) {
    auto& s = AudioSession::sharedInstance();
    using S = AudioSession::OtherAudioState;
    s.setCategory(AudioSession::kCategoryPlayback,
                  AudioSession::CategoryOptionMixWithOthers | AudioSession::CategoryOptionDuckOthers);
    EXPECT_EQ(s.categoryOptions(), 3u);
    s.setActive(true, AudioSession::SetActiveOptionNotifyOthersOnDeactivation);
    EXPECT_EQ(s.otherAudioState(), S::Ducked);
    s.setActive(false);  // without telling the others they stay quiet
    EXPECT_EQ(s.otherAudioState(), S::Ducked);
    s.setCategory(AudioSession::kCategoryPlayback);
    s.setActive(true);
    EXPECT_EQ(s.otherAudioState(), S::Silenced);
    s.setActive(false, AudioSession::SetActiveOptionNotifyOthersOnDeactivation);
    EXPECT_EQ(s.otherAudioState(), S::Full);
    EXPECT_EQ(s.othersNotified(), 1);
    s.setCategory(AudioSession::kCategoryPlayback, AudioSession::CategoryOptionMixWithOthers);
    s.setActive(true);
    EXPECT_EQ(s.otherAudioState(), S::Full);
}

TEST_F(AudioPlayerTest, MuteSwitchAnswersOncePerRequestAfterAMoment) {
    auto& sw = phone::MuteSwitch::shared();
    std::vector<bool> answers;
    sw.detect([&](bool m) { answers.push_back(m); });
    sw.setMuted(true);
    RunLoop::main().runPending();
    EXPECT_TRUE(answers.empty());
    RunLoop::main().advance(phone::MuteSwitch::kDetectionTime);
    EXPECT_EQ(answers, std::vector<bool>{true});
    RunLoop::main().advance(1);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace

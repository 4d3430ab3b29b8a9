// The file player on the run loop's clock, the audio session's options towards other apps' audio,
// and the mute switch's one answer per request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/AudioPlayer.h"
#include "phone/media/AudioSession.h"
#include "phone/media/MuteSwitch.h"
#include "tests/phone/foundation/TempDir.h"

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

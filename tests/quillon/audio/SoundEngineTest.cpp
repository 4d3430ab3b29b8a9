/*
 * Drives the sound engine through real OpenAL calls, with the fixture steering OpenAL Soft to its
 * null output and writing a fresh test tone before each test. The first test follows one sound
 * from a refused play through loading, looping, pausing and stopping; the second splits the
 * sources into groups and checks when a group refuses. Refusals come back as the values QC_MUTE or
 * QC_NO_SOURCE, so plays are compared with those.
 */
#include <gtest/gtest.h>
#include <AL/al.h>

#include <cstdlib>
#include <vector>

#include "quillon/audio/QLSoundEngine.h"

using namespace quillchime;

namespace {

class SoundEngineTest : public ::testing::Test {
protected:
    // Must run before an engine opens its device, because OpenAL Soft reads this variable when it
    // picks a driver.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override {
        char tmpl[] = "/tmp/ql-sound-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        wav = std::string(tmpl) + "/tone.wav";
        // A missing sox gives a non-zero exit status, and the fatal assertion in SetUp then keeps
        // the test body from running.
        ASSERT_EQ(std::system(("sox -n -r 22050 -c 1 -b 16 " + wav + " synth 0.5 sine 440 2>/dev/null").c_str()), 0);
    }
    std::string wav;
};

TEST_F(SoundEngineTest, LoadsAndPlaysLoopsPausesAndStopsOnTheNullOutput) {
    QCSoundEngine engine;
    ASSERT_TRUE(engine.functioning());
    EXPECT_EQ(engine.sourceTotal(), 32);
    EXPECT_TRUE(engine.getGainWorks());
    EXPECT_EQ(engine.playSound(3, 0, 1, 0, 1, false), QC_MUTE) << "nothing loaded yet";
    ASSERT_TRUE(engine.loadBuffer(3, wav));
    EXPECT_NEAR(engine.bufferDurationInSeconds(3), 0.5f, 0.01f);
    EXPECT_FALSE(engine.loadBuffer(4, wav + ".missing"));
    EXPECT_FALSE(engine.validateBufferId(4));

    uint32_t source = engine.playSound(3, 0, 1, 0, 1, true);
    ASSERT_NE(source, QC_MUTE);
    ASSERT_NE(source, QC_NO_SOURCE);
    EXPECT_EQ(engine.sourceState(source), AL_PLAYING);
    ALint looping = 0;
    // The id returned by playSound is itself an OpenAL source name, so AL can be queried with it
    // directly.
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, 1);
    engine.pauseSound(source);
    EXPECT_EQ(engine.sourceState(source), AL_PAUSED);
    engine.resumeSound(source);
    EXPECT_EQ(engine.sourceState(source), AL_PLAYING);
    engine.stopSound(source);
    EXPECT_EQ(engine.sourceState(source), AL_STOPPED);

    // Sources rotate; a disabled engine refuses plays; a high sound id grows the table.
    uint32_t second = engine.playSound(3, 0, 1, 0, 1, false);
    EXPECT_NE(second, source);
    engine.setEnabled(false);
    EXPECT_EQ(engine.playSound(3, 0, 1, 0, 1, false), QC_MUTE);
    engine.setEnabled(true);
    EXPECT_TRUE(engine.loadBuffer(100, wav));
    EXPECT_NE(engine.playSound(100, 0, 1, 0, 1, false), QC_MUTE);
}

TEST_F(SoundEngineTest, GroupSizesAreClippedToTheSourcesAndBlockedGroupsRefuse) {
    QCSoundEngine engine;
    ASSERT_TRUE(engine.functioning());
    // Groups take sources in order from the 32: 30 go to the first, the second gets the remaining
    // 2 of its 8, and the third gets none.
    engine.defineSourceGroups({30, 8, 5});
    EXPECT_EQ(engine.groupSize(0), 30);
    EXPECT_EQ(engine.groupSize(1), 2);
    EXPECT_EQ(engine.groupSize(2), 0);
    ASSERT_TRUE(engine.loadBuffer(0, wav));
    EXPECT_EQ(engine.playSound(0, 2, 1, 0, 1, false), QC_NO_SOURCE);
    EXPECT_EQ(engine.playSound(0, 9, 1, 0, 1, false), QC_NO_SOURCE);
    engine.setSourceGroupEnabled(1, true);
    // Passing true is what mutes the group here; the false below lets it play again.
    EXPECT_EQ(engine.playSound(0, 1, 1, 0, 1, false), QC_MUTE);
    engine.setSourceGroupEnabled(1, false);
    engine.setSourceGroupNonInterruptible(1, true);
    // Looping keeps both members busy, so the third play cannot find one that has finished.
    uint32_t a = engine.playSound(0, 1, 1, 0, 1, true);
    uint32_t b = engine.playSound(0, 1, 1, 0, 1, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(engine.playSound(0, 1, 1, 0, 1, true), QC_NO_SOURCE) << "both members are playing";
}

}  // namespace

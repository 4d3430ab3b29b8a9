/*
 * Exercises the sound engine through loading, playback, source groups, muting, locked sources and
 * background loading. A play call picks the next source of a group by rotation and returns its
 * OpenAL name, or QC_MUTE or QC_NO_SOURCE when nothing is played. Many checks ask OpenAL directly,
 * using that name, so the engine's own bookkeeping is compared with the real state. The last test
 * closes the engine and measures what was written to the output.
 */
#include <gtest/gtest.h>
#include <AL/al.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/quillon/audio/AudioTestSupport.h"
#include "phone/foundation/NotificationCenter.h"
#include "quillon/platform/ios/audio/QLEngineThread.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"
#include "quillon/platform/ios/audio/QLSoundSource.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillchime;

namespace {

class SoundEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { audiotest::useWaveOutput(); }
    void SetUp() override {
        AUDIOTEST_REQUIRE_SOX();
        wav = audiotest::tone("tone.wav", 0.5);
        engine = std::make_unique<QCSoundEngine>();
        ASSERT_TRUE(engine->functioning());
    }
    // Passes neutral values for the middle parameters, so tests vary only sound, group and
    // looping. The result can be one of the two refusal codes, not just a source name.
    uint32_t play(int soundId, int group = 0, bool loop = false) {
        return engine->playSound(soundId, group, 1, 0, 1, loop);
    }
    std::string wav;
    std::unique_ptr<QCSoundEngine> engine;
};

// 1 s of 16-bit mono silence at 44.1 kHz.
const std::vector<char> kSecondOfMono16(88200, 0);

TEST_F(SoundEngineTest, LoadsAndPlaysLoopsPausesAndStops) {
    EXPECT_EQ(engine->sourceTotal(), 32);
    EXPECT_TRUE(engine->getGainWorks());
    // QC_MUTE covers a sound that cannot be played: not loaded, failed or outside the table.
    // QC_NO_SOURCE, used further down, means that the group could offer no source.
    EXPECT_EQ(play(3), QC_MUTE) << "nothing loaded yet";
    ASSERT_TRUE(engine->loadBuffer(3, wav));
    EXPECT_NEAR(engine->bufferDurationInSeconds(3), 0.5f, 0.01f);
    EXPECT_EQ(engine->bufferFrequencyInHertz(3), 22050);
    EXPECT_FALSE(engine->loadBuffer(4, wav + ".missing"));
    // A failed load leaves its mark on the slot, so it can be told from one that was never loaded.
    EXPECT_EQ(engine->bufferState(4), QCSoundEngine::Failed);
    EXPECT_EQ(play(4), QC_MUTE) << "a failed buffer";
    EXPECT_EQ(play(500), QC_MUTE) << "outside the table";

    // Looping keeps the half-second tone from ending between the checks below.
    uint32_t source = play(3, 0, true);
    ASSERT_NE(source, QC_MUTE);
    ASSERT_NE(source, QC_NO_SOURCE);
    EXPECT_EQ(engine->sourceState(source), AL_PLAYING);
    ALint looping = 0;
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, 1);
    engine->pauseSound(source);
    EXPECT_EQ(engine->sourceState(source), AL_PAUSED);
    engine->resumeSound(source);
    EXPECT_EQ(engine->sourceState(source), AL_PLAYING);
    engine->stopSound(source);
    EXPECT_EQ(engine->sourceState(source), AL_STOPPED);
    engine->resumeSound(source);
    EXPECT_EQ(engine->sourceState(source), AL_STOPPED) << "resume starts only paused sources";

    engine->setEnabled(false);
    // A disabled engine refuses the play outright, unlike a muted one, which still starts sources.
    EXPECT_EQ(play(3), QC_MUTE);
    engine->setEnabled(true);
    EXPECT_NE(play(3), QC_MUTE);
}

TEST_F(SoundEngineTest, SourcesRotateWithinGroupsAndTheThirtyThirdPlayReusesTheFirst) {
    ASSERT_TRUE(engine->loadBuffer(0, wav));
    std::vector<uint32_t> ids;
    // The 32 sources are handed out in turn, so play number 33 wraps to index 32 mod 32 = 0 and
    // interrupts the loop that is still running there.
    for (int i = 0; i < 33; ++i) ids.push_back(play(0, 0, true));
    EXPECT_EQ(ids[32], ids[0]);
    for (int i = 1; i < 32; ++i) EXPECT_NE(ids[i], ids[i - 1]);
    EXPECT_EQ(engine->sourceState(ids[0]), AL_PLAYING) << "restarted with the new sound";

    // Redefining the groups splits the same 32 sources: group 0 gets indexes 0 to 3 and group 1
    // gets 4 to 31. The fifth play in group 0 therefore wraps to its first source.
    engine->defineSourceGroups({4, 28});
    std::vector<uint32_t> group0;
    for (int i = 0; i < 5; ++i) group0.push_back(play(0, 0));
    EXPECT_EQ(group0[4], group0[0]);
    EXPECT_EQ(group0[0], ids[0]) << "group 0 starts at source 0";
    for (int i = 0; i < 28; ++i) {
        uint32_t id = play(0, 1);
        EXPECT_EQ(id, ids[4 + i]);
    }
}

TEST_F(SoundEngineTest, GroupSizesPastTheSourceCountAreClippedAndBlockedGroupsRefuse) {
    // Sizes are used up from left to right out of 32: 30 fits, 8 is cut to the 2 that remain, the
    // negative size counts as 0, and nothing is left for the last.
    engine->defineSourceGroups({30, 8, -3, 5});
    EXPECT_EQ(engine->sourceGroupTotal(), 4);
    EXPECT_EQ(engine->groupSize(0), 30);
    EXPECT_EQ(engine->groupSize(1), 2);
    EXPECT_EQ(engine->groupSize(2), 0);
    EXPECT_EQ(engine->groupSize(3), 0);
    ASSERT_TRUE(engine->loadBuffer(0, wav));
    // An empty group, an index past the last group and a negative index are answered alike.
    EXPECT_EQ(play(0, 3), QC_NO_SOURCE);
    EXPECT_EQ(play(0, 9), QC_NO_SOURCE);
    EXPECT_EQ(play(0, -1), QC_NO_SOURCE);

    uint32_t a = play(0, 1, true);
    // Passing true blocks the group: its playing sources stop and plays return QC_MUTE until false
    // is passed. The getter reports the same flag, so it is true while the group is blocked.
    engine->setSourceGroupEnabled(1, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(1));
    EXPECT_EQ(engine->sourceState(a), AL_STOPPED) << "blocking stops the group";
    EXPECT_EQ(play(0, 1), QC_MUTE);
    engine->setSourceGroupEnabled(1, false);
    EXPECT_FALSE(engine->sourceGroupEnabled(1));

    // In such a group a playing source is not taken over. Two looping sounds fill its two members,
    // and the third request is refused until one is stopped.
    engine->setSourceGroupNonInterruptible(1, true);
    uint32_t x = play(0, 1, true);
    uint32_t y = play(0, 1, true);
    EXPECT_NE(x, y);
    EXPECT_EQ(play(0, 1, true), QC_NO_SOURCE) << "both members are playing";
    engine->stopSound(x);
    EXPECT_EQ(play(0, 1, true), x);
}

TEST_F(SoundEngineTest, TheBufferTableGrowsInStepsOfSixteen) {
    // The cases run in order on one engine. Id 63 fits the first 64 slots, 64 needs one more step
    // (80), 96 needs two (96, then 112), and the low id 20 shows that the table does not shrink.
    struct Case {
        int soundId, total;
    } cases[] = {{63, 64}, {64, 80}, {96, 112}, {20, 112}};
    for (const auto& c : cases) {
        ASSERT_TRUE(engine->loadBufferFromData(c.soundId, kSecondOfMono16.data(), AL_FORMAT_MONO16, 88200, 44100));
        EXPECT_EQ(engine->bufferTotal(), c.total) << c.soundId;
    }
    EXPECT_FALSE(engine->loadBufferFromData(-1, kSecondOfMono16.data(), AL_FORMAT_MONO16, 88200, 44100));
    // Null data is refused but still marks the slot as failed, while the negative id above has no
    // slot to mark.
    EXPECT_FALSE(engine->loadBufferFromData(5, nullptr, AL_FORMAT_MONO16, 88200, 44100));
    EXPECT_EQ(engine->bufferState(5), QCSoundEngine::Failed);
}

TEST_F(SoundEngineTest, DurationsFollowTheFormat) {
    // Duration is bytes / (rate × bytes per frame). With 88200 bytes at 44100 Hz, stereo 16-bit
    // has 4 bytes per frame and gives 0.5 s, while mono 8-bit has 1 and gives 2 s.
    struct Case {
        uint32_t format;
        float seconds;
    } cases[] = {{AL_FORMAT_MONO16, 1.0f}, {AL_FORMAT_STEREO16, 0.5f}, {AL_FORMAT_MONO8, 2.0f}, {AL_FORMAT_STEREO8, 1.0f}};
    for (const auto& c : cases) {
        // The same id is loaded each time, so values remembered from the previous format would
        // show.
        ASSERT_TRUE(engine->loadBufferFromData(1, kSecondOfMono16.data(), c.format, 88200, 44100));
        EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(1), c.seconds) << c.format;
        EXPECT_EQ(engine->bufferSizeInBytes(1), 88200);
    }
    EXPECT_EQ(engine->bufferDurationInSeconds(2), -1);
    EXPECT_EQ(engine->bufferSizeInBytes(2), -1);
    // Queries answer -1 both for an empty slot and for an id outside the table.
    EXPECT_EQ(engine->bufferFrequencyInHertz(200), -1);
}

TEST_F(SoundEngineTest, ReloadingAndUnloadingDetachTheBufferFromPlayingSources) {
    ASSERT_TRUE(engine->loadBuffer(0, wav));
    uint32_t source = play(0, 0, true);
    // A buffer in use cannot take new data; the engine detaches it first.
    ASSERT_TRUE(engine->loadBuffer(0, wav));
    EXPECT_EQ(engine->sourceState(source), AL_STOPPED);
    source = play(0, 0, true);
    EXPECT_TRUE(engine->unloadBuffer(0));
    EXPECT_EQ(engine->sourceState(source), AL_STOPPED);
    // Starts at -1 so that the 0 checked below must have come from OpenAL, where buffer 0 means
    // none attached.
    ALint attached = -1;
    alGetSourcei(source, AL_BUFFER, &attached);
    EXPECT_EQ(attached, 0);
    EXPECT_FALSE(engine->validateBufferId(0));
    EXPECT_EQ(play(0), QC_MUTE);
    EXPECT_FALSE(engine->unloadBuffer(-1));
    // The table starts with 64 slots, so 64 is the first id past it.
    EXPECT_FALSE(engine->unloadBuffer(64));
}

TEST_F(SoundEngineTest, MuteKeepsTheGainToRestore) {
    engine->setMasterGain(0.3f);
    engine->setMute(true);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    ALfloat listener = -1;
    alGetListenerf(AL_GAIN, &listener);
    // Muting zeroes the listener gain in OpenAL, while masterGain keeps reporting the value to
    // return to.
    EXPECT_EQ(listener, 0.0f);
    ASSERT_TRUE(engine->loadBuffer(0, wav));
    EXPECT_NE(play(0), QC_MUTE) << "a muted engine still plays, silently";
    // A gain set while muted is only remembered. It reaches the listener at unmute, as 0.5 and not
    // the earlier 0.3.
    engine->setMasterGain(0.5f);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 0.0f);
    engine->setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.5f);
}

TEST_F(SoundEngineTest, ASoundSourceIsLockedOutOfTheRotationUntilReleased) {
    ASSERT_TRUE(engine->loadBuffer(0, wav));
    // With just two sources in the group, holding one leaves a single source to rotate and holding
    // both leaves none.
    engine->defineSourceGroups({2, 30});
    auto held = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->soundId(), 0);
    EXPECT_FLOAT_EQ(held->gain(), 1.0f);
    EXPECT_FALSE(held->looping());
    for (int i = 0; i < 3; ++i) EXPECT_NE(play(0, 0), held->sourceId());
    auto second = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(play(0, 0), QC_NO_SOURCE) << "every member locked";
    engine->setSourceGroupNonInterruptible(0, true);
    // With the group non-interruptible, a locked source cannot be handed out a second time either.
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    EXPECT_EQ(play(0, 0), QC_NO_SOURCE);
    engine->setSourceGroupNonInterruptible(0, false);

    EXPECT_TRUE(held->play());
    EXPECT_TRUE(held->isPlaying());
    EXPECT_NEAR(held->durationInSeconds(), 0.5f, 0.01f);
    held->setMute(true);
    EXPECT_FLOAT_EQ(held->gain(), 1.0f);
    // As with the engine's mute, the gain set while muted is stored and becomes the one in force
    // afterwards.
    held->setGain(0.4f);
    held->setMute(false);
    EXPECT_FLOAT_EQ(held->gain(), 0.4f);
    held->setEnabled(false);
    EXPECT_FALSE(held->isPlaying());
    EXPECT_FALSE(held->play());

    // The name is read before the handle is dropped. Dropping it unlocks the source, which is then
    // the only one in the group free to play, as held keeps the other.
    uint32_t freed = second->sourceId();
    second.reset();
    EXPECT_EQ(play(0, 0), freed);
    EXPECT_EQ(engine->soundSourceForSound(0, 7), nullptr);
}

TEST_F(SoundEngineTest, AsynchronousLoadsReportProgressAndCompleteOnTheEngineThread) {
    quillon::Scheduler scheduler;
    // The provider refers to a local scheduler, so it has to be removed before this test returns.
    QCEngineThread::setSchedulerProvider([&] { return &scheduler; });
    int completions = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        kQCN_AsynchLoadComplete, [&](const phone::Notification&) { ++completions; });

    // An empty request still counts as a load: progress goes to 1 and one completion is posted.
    engine->loadBuffersAsynchronously({});
    // Only the scheduler's tick delivers the notice.
    ASSERT_TRUE(audiotest::waitUntil([&] { return engine->asynchLoadProgress() == 1.0f; }));
    // Draining the main run loop first shows that the notice does not travel that way.
    phone::RunLoop::main().runPending();
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(audiotest::waitUntil([&] {
        // The scheduler is ticked inside the wait because the worker may hand over its notice at
        // any moment, and a single tick could come too early.
        scheduler.update(0);
        return completions == 1;
    }));

    std::string aiff = audiotest::tone("second.aiff", 0.2);
    // Relative names are looked up before the worker starts.
    quillon::FileUtils::getInstance()->addSearchPath(audiotest::tempDir() + "/");
    engine->loadBuffersAsynchronously({{1, wav}, {2, aiff}, {3, wav + ".missing"}, {4, "second.aiff"}});
    // Dropping the search path straight after the call means a lookup made later on the worker
    // could not find second.aiff, so slot 4 would fail.
    quillon::FileUtils::destroyInstance();
    ASSERT_TRUE(audiotest::waitUntil([&] {
        scheduler.update(0);
        return completions == 2;
    }));
    // A failed file counts towards progress too, so one missing file does not hold up completion.
    EXPECT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_TRUE(engine->validateBufferId(1));
    EXPECT_TRUE(engine->validateBufferId(2));
    EXPECT_FALSE(engine->validateBufferId(3));
    EXPECT_TRUE(engine->validateBufferId(4));
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    QCEngineThread::setSchedulerProvider(nullptr);
}

TEST_F(SoundEngineTest, APlayedEffectReachesTheOutputAndAMutedOneDoesNot) {
    ASSERT_TRUE(engine->loadBuffer(0, audiotest::tone("short.wav", 0.15)));
    uint32_t source = play(0);
    // Waits until the short tone has played out; destroying the engine earlier would cut it off.
    // The peak is read only after the engine is gone.
    ASSERT_TRUE(audiotest::waitUntil([&] { return engine->sourceState(source) == AL_STOPPED; }));
    engine.reset();
    EXPECT_GT(audiotest::outputPeak(), 0.1f);

    engine = std::make_unique<QCSoundEngine>();
    ASSERT_TRUE(engine->loadBuffer(0, audiotest::tone("short.wav", 0.15)));
    engine->setMute(true);
    source = play(0);
    ASSERT_TRUE(audiotest::waitUntil([&] { return engine->sourceState(source) == AL_STOPPED; }));
    engine.reset();
    float silent = audiotest::outputPeak();
    // A negative peak stands for missing output. Without this check it would also pass the upper
    // limit below and look like silence.
    EXPECT_GE(silent, 0.0f) << "no output written";
    EXPECT_LT(silent, 0.001f);
}

}  // namespace

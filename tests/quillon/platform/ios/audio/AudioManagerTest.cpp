/*
 * Plays generated tones through the audio manager, its sound engine and its buffer manager, while
 * a simulated audio session plays the part of the system. A test sets the session's conditions,
 * calls the manager, and reads the outcome back from the manager, the background music source and
 * its player, or OpenAL itself. Manager, session, notification centre and run loop are shared by
 * the whole process, so the fixture resets the session and loop and ends the manager around each
 * test. Playback moves on by itself, so tests poll the position before they act on it.
 */
#include <gtest/gtest.h>
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <vector>

#include "tests/quillon/audio/AudioTestSupport.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/media/AudioSession.h"
#include "phone/ui/Application.h"
#include "quillon/platform/ios/audio/QLAudioManager.h"
#include "quillon/platform/ios/audio/QLBufferManager.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"

using namespace quillchime;
using phone::AudioSession;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    // Runs once, before any test of this suite has made a manager, so the output is chosen before
    // the engine is created.
    static void SetUpTestSuite() { audiotest::useWaveOutput(); }
    void SetUp() override {
        AUDIOTEST_REQUIRE_SOX();
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1.7e9);
        AudioSession::sharedInstance().reset();
        // The configured mode outlives end(), so it is set again for each test. No manager is made
        // here: the first call of manager() does that, which lets a test set session conditions
        // beforehand.
        QCAudioManager::configure(QCAudioManager::musicUnlessOtherAudio);
        music = audiotest::tone("music.wav", 1.0, 44100, 2);
    }
    void TearDown() override {
        QCAudioManager::end();
        // The hook is static, and tests install lambdas that capture their own locals, so it must
        // not outlast the test.
        QCAudioManager::setRetrySleep(nullptr);
        AudioSession::sharedInstance().reset();
        phone::RunLoop::main().reset();
    }
    // Makes the manager when there is none, so a call after end() gives a new one. References
    // taken before end() must not be used afterwards.
    static QCAudioManager& manager() { return *QCAudioManager::sharedManager(); }
    static QCLongAudioSource& bgm() { return *manager().backgroundMusic(); }
    // Needs a loaded player: the source has none after a file that could not be opened.
    static double position() { return bgm().audioSourcePlayer()->currentTime(); }
    std::string music;
};

TEST_F(AudioManagerTest, ModesPickTheSessionCategoryAndWhetherMusicWillPlay) {
    int initialised = 0;
    // The lambda counts into a local of this test, which is why the token is removed before the
    // test returns.
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        kQCN_AudioManagerInitialised, [&](const phone::Notification&) { ++initialised; });
    EXPECT_EQ(QCAudioManager::sharedManagerIfExists(), nullptr);
    QCAudioManager& m = manager();
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(QCAudioManager::sharedManagerState(), QCAudioManager::initialised);
    EXPECT_EQ(&manager(), &m);
    EXPECT_FALSE(AudioSession::sharedInstance().isActive()) << "set-up does not activate the session";

    // Only mode 2 looks at other audio: without it the category is SoloAmbient and music will
    // play, with it the category is Ambient and music will not. Mode 1 claims the music even while
    // other audio plays, and 9, which is no mode, is treated like 0.
    struct Case {
        int mode;
        bool otherAudio;
        const char* category;
        bool willPlay;
    } cases[] = {
        {0, false, AudioSession::kCategoryAmbient, false},
        {1, true, AudioSession::kCategorySoloAmbient, true},
        {2, false, AudioSession::kCategorySoloAmbient, true},
        {2, true, AudioSession::kCategoryAmbient, false},
        {3, false, AudioSession::kCategoryPlayback, true},
        {4, false, AudioSession::kCategoryPlayAndRecord, true},
        {9, true, AudioSession::kCategoryAmbient, false},
    };
    for (const auto& c : cases) {
        AudioSession::sharedInstance().setOtherAudioPlaying(c.otherAudio);
        m.setMode(c.mode);
        EXPECT_EQ(m.audioSessionCategory(), c.category) << c.mode;
        EXPECT_EQ(AudioSession::sharedInstance().category(), c.category) << c.mode;
        EXPECT_EQ(m.willPlayBackgroundMusic(), c.willPlay) << c.mode;
    }
    // Two channels exist, 0 for the background music and 1 for another source. Indexes on either
    // side give null instead of a source, and loading into channel 5 does the same.
    EXPECT_EQ(m.audioSourceForChannel(1)->backgroundMusic(), false);
    EXPECT_EQ(m.audioSourceForChannel(2), nullptr);
    EXPECT_EQ(m.audioSourceForChannel(-1), nullptr);
    EXPECT_EQ(m.audioSourceLoad(music, 5), nullptr);
    EXPECT_FALSE(m.isDeviceMuted());
    AudioSession::sharedInstance().setCurrentRoute("");
    EXPECT_TRUE(m.isDeviceMuted());

    QCAudioManager::end();
    EXPECT_EQ(QCAudioManager::sharedManagerState(), QCAudioManager::initialised) << "end keeps the state";
    // Takes effect because it comes between end() and the next manager(), which reads the
    // configured mode when it is made.
    QCAudioManager::configure(QCAudioManager::playback);
    EXPECT_EQ(manager().audioSessionCategory(), AudioSession::kCategoryPlayback);
    phone::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(AudioManagerTest, BackgroundMusicStreamsThroughItsOwnSourceWithPauseResumeStopAndRewind) {
    manager().playBackgroundMusic(music, true);
    ASSERT_NE(bgm().audioSourcePlayer(), nullptr);
    // -1 repeats without end and 0 plays once.
    EXPECT_EQ(bgm().audioSourcePlayer()->numberOfLoops(), -1);
    EXPECT_TRUE(manager().isBackgroundMusicPlaying());
    // Waits beyond 0.15 so that the paused position can be told from a restart, which the checks
    // below recognise by a position under 0.1.
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.15; }));

    // All 32 effect sources can play without touching the music.
    auto engine = manager().soundEngine();
    ASSERT_TRUE(engine->loadBuffer(0, audiotest::tone("fx.wav", 0.3)));
    for (int i = 0; i < QCSoundEngine::kSourceLimit; ++i) EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), bgm().audioSourcePlayer()->sourceId());
    ALint state = 0;
    // Asks OpenAL directly, so that the music's own source is shown to be running, not just the
    // manager's idea of it.
    alGetSourcei(bgm().audioSourcePlayer()->sourceId(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    manager().pauseBackgroundMusic();
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    EXPECT_TRUE(bgm().paused());
    double pausedAt = position();
    EXPECT_GT(pausedAt, 0.1);
    manager().resumeBackgroundMusic();
    EXPECT_TRUE(manager().isBackgroundMusicPlaying());
    // Resuming continues from the paused position; the 0.01 allows for rounding in how the
    // position is reported.
    EXPECT_GE(position(), pausedAt - 0.01);

    manager().stopBackgroundMusic();
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    manager().resumeBackgroundMusic();
    EXPECT_FALSE(manager().isBackgroundMusicPlaying()) << "resume does nothing after stop";
    // The same rule holds one level down: the source itself also ignores a resume after a stop.
    // Only rewind or a new play starts it again.
    bgm().resume();
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    manager().rewindBackgroundMusic();
    EXPECT_TRUE(manager().isBackgroundMusicPlaying());
    EXPECT_LT(position(), 0.1) << "rewind plays from the beginning";

    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.15; }));
    QCAudioPlayer* player = bgm().audioSourcePlayer();
    manager().playBackgroundMusic(music, false);
    EXPECT_EQ(bgm().audioSourcePlayer(), player) << "the same file is not opened again";
    EXPECT_LT(position(), 0.1) << "playing the loaded file restarts it";
    // The player is reused, yet the new loop setting is applied to it: -1 from the first call has
    // become 0.
    EXPECT_EQ(player->numberOfLoops(), 0);
}

TEST_F(AudioManagerTest, StreamedMusicReachesTheOutputAndMutedMusicDoesNot) {
    manager().playBackgroundMusic(music, false);
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.3; }));
    // The output is measured after the manager has ended, and the next manager() call starts a
    // second, separate run for the muted case.
    QCAudioManager::end();
    EXPECT_GT(audiotest::outputPeak(), 0.1f);

    manager().playBackgroundMusic(music, false);
    manager().backgroundMusic()->setMute(true);
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.3; }));
    QCAudioManager::end();
    float silent = audiotest::outputPeak();
    // A negative peak stands for missing output. Without this check, a run that wrote nothing
    // would pass as silence.
    EXPECT_GE(silent, 0.0f) << "no output written";
    EXPECT_LT(silent, 0.001f);
}

TEST_F(AudioManagerTest, CompressedMusicStreamsAndMoreThanTwoChannelsGiveNoPlayer) {
    manager().playBackgroundMusic(audiotest::tone("theme.ogg", 0.6, 44100, 2, ""), true);
    ASSERT_NE(bgm().audioSourcePlayer(), nullptr);
    EXPECT_NEAR(bgm().audioSourcePlayer()->duration(), 0.6, 0.01);
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.1; }));

    // Three channels. The failed load must also remove the player of the theme before it,
    // otherwise the old music would go on under the new request.
    manager().playBackgroundMusic(audiotest::tone("surround.wav", 0.2, 22050, 3), true);
    EXPECT_EQ(bgm().audioSourcePlayer(), nullptr);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    // With no player on the channel, pause and rewind have nothing to act on and must simply
    // return.
    manager().pauseBackgroundMusic();
    manager().rewindBackgroundMusic();
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, MusicThatWillNotPlayIsLoadedButNotStarted) {
    // Another app plays music under mode 2.
    AudioSession::sharedInstance().setOtherAudioPlaying(true);
    // The player is made and the file opened even though the music may not sound; only the start
    // is held back.
    manager().playBackgroundMusic(music, true);
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::kCategoryAmbient);
    ASSERT_NE(bgm().audioSourcePlayer(), nullptr);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    // A pause followed by a resume must not become a way round the rule, since this music was
    // never playing.
    manager().pauseBackgroundMusic();
    manager().resumeBackgroundMusic();
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    manager().playBackgroundMusic(music, true);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying()) << "restarting the loaded file does not start it";
    QCAudioManager::end();

    // A muted manager, and unmuting it.
    AudioSession::sharedInstance().setOtherAudioPlaying(false);
    manager().setMute(true);
    EXPECT_TRUE(manager().soundEngine()->mute());
    manager().playBackgroundMusic(music, true);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    // Muting works in two ways: music is not started, and the player's volume is held at 0.
    // Unmuting restores the volume to 1 but does not start what was held back, so a caller has to
    // play again.
    EXPECT_EQ(bgm().audioSourcePlayer()->volume(), 0.0f);
    manager().playBackgroundMusic(music, true);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    manager().setMute(false);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    EXPECT_EQ(bgm().audioSourcePlayer()->volume(), 1.0f);

    // A file that cannot be opened leaves the channel without a player.
    manager().playBackgroundMusic(music + ".missing", true);
    // The player of the earlier file is gone too, so a failed open never leaves the previous music
    // loaded under the new name.
    EXPECT_EQ(bgm().audioSourcePlayer(), nullptr);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    manager().playBackgroundMusic("", true);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, DisablingStopsEffectsAndLeavesTheMusicSilentAtItsBeginning) {
    auto engine = manager().soundEngine();
    ASSERT_TRUE(engine->loadBuffer(0, audiotest::tone("fx.wav", 0.3)));
    uint32_t effect = engine->playSound(0, 0, 1, 0, 1, true);
    manager().playBackgroundMusic(music, true);
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.1; }));
    // Disabling differs from pausing: the music also returns to position 0, so nothing is left to
    // continue from.
    manager().setEnabled(false);
    EXPECT_EQ(engine->sourceState(effect), AL_STOPPED);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    EXPECT_DOUBLE_EQ(position(), 0.0);
    manager().playBackgroundMusic(music, true);
    EXPECT_FALSE(manager().isBackgroundMusicPlaying()) << "refused while disabled";
    // A disabled engine answers QC_MUTE, which callers can tell apart from QC_NO_SOURCE, the
    // answer when a sound could not be started.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), QC_MUTE);
    manager().setEnabled(true);
    manager().playBackgroundMusic(music, true);
    EXPECT_TRUE(manager().isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, FinishedMusicCallsTheCompletionListenerOnTheEngineThread) {
    int finished = 0;
    // The listener is an untyped pointer handed back to the function as it is, so the function
    // must cast it to the type that was registered, and the object must live as long as calls can
    // come.
    manager().setBackgroundMusicCompletionListener(&finished, [](void* listener) { ++*static_cast<int*>(listener); });
    std::string jingle = audiotest::tone("jingle.wav", 0.25, 44100);

    // Looping: the position comes round to the beginning and the music plays on.
    manager().playBackgroundMusic(jingle, true);
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.15; }));
    // After passing 0.15 in a 0.25 s file, a position below 0.1 can only mean that the loop has
    // come round.
    ASSERT_TRUE(audiotest::waitUntil([] { return position() < 0.1; }));
    EXPECT_TRUE(manager().isBackgroundMusicPlaying());
    // Delivers anything queued, so the zero below means that no completion was posted for the
    // loop, not that one is still waiting.
    phone::RunLoop::main().runPending();
    EXPECT_EQ(finished, 0);

    manager().playBackgroundMusic(jingle, false);
    ASSERT_TRUE(manager().isBackgroundMusicPlaying());
    // The completion arrives while waiting, after the music has ended by itself, and by then the
    // source has gone back to its beginning.
    ASSERT_TRUE(audiotest::waitUntil([&] { return finished == 1; }));
    EXPECT_FALSE(manager().isBackgroundMusicPlaying());
    EXPECT_DOUBLE_EQ(position(), 0.0);
}

TEST_F(AudioManagerTest, AnInterruptionTakesTheContextAndPausesMusicUntilItEnds) {
    QCAudioManager& m = manager();
    m.audioSessionSetActive(true);
    // Kept so that the end of the interruption can be shown to restore this same context and not a
    // new one.
    void* context = m.soundEngine()->openALContext();
    ASSERT_EQ(alcGetCurrentContext(), context);
    m.playBackgroundMusic(music, true);
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.1; }));

    AudioSession::sharedInstance().simulateInterruptionBegan();
    EXPECT_TRUE(m.interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(m.audioSessionActive());
    EXPECT_FALSE(m.isBackgroundMusicPlaying());

    AudioSession::sharedInstance().simulateInterruptionEnded();
    EXPECT_FALSE(m.interrupted());
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_TRUE(AudioSession::sharedInstance().isActive());
    EXPECT_TRUE(m.isBackgroundMusicPlaying()) << "the music plays on";

    // Background music that will not play stays paused after the interruption.
    AudioSession::sharedInstance().simulateInterruptionBegan();
    // Changed while interrupted: whether the music continues is decided by the mode in force when
    // the interruption ends, not by the one it was started under.
    m.setMode(QCAudioManager::ambientEffectsOnly);
    AudioSession::sharedInstance().simulateInterruptionEnded();
    EXPECT_FALSE(m.isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, AFailedStartWithoutContextBringsTheContextBack) {
    QCAudioManager& m = manager();
    auto engine = m.soundEngine();
    ASSERT_TRUE(engine->loadBuffer(0, audiotest::tone("fx.wav", 0.3)));
    AudioSession::sharedInstance().simulateInterruptionBegan();
    ASSERT_EQ(alcGetCurrentContext(), nullptr);
    // The failed call is not repeated by the engine. It brings the context back before returning,
    // and the caller still gets QC_NO_SOURCE, so the sound is heard only if it is asked for again,
    // as the last line here does.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), QC_NO_SOURCE);
    EXPECT_EQ(alcGetCurrentContext(), engine->openALContext()) << "kQCN_BadAlContext resumed the session";
    EXPECT_FALSE(m.interrupted());
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), QC_NO_SOURCE);
}

TEST_F(AudioManagerTest, ActivationThatKeepsFailingIsRetriedTenTimesAndTheContextStillReturns) {
    std::vector<double> sleeps;
    // Stands in for the wait between tries and records its length, so ten waits of 0.5, 5 s in
    // all, cost the test no time.
    QCAudioManager::setRetrySleep([&](double s) { sleeps.push_back(s); });
    QCAudioManager& m = manager();
    AudioSession::sharedInstance().simulateInterruptionBegan();
    AudioSession::sharedInstance().setRefusesActivation(true);
    int before = AudioSession::sharedInstance().activationRequests();
    AudioSession::sharedInstance().simulateInterruptionEnded();
    EXPECT_EQ(sleeps, std::vector<double>(10, 0.5));
    // One first request plus ten retries makes 11. After the last the manager gives up on the
    // session but still makes the context current.
    EXPECT_EQ(AudioSession::sharedInstance().activationRequests() - before, 11);
    EXPECT_EQ(alcGetCurrentContext(), m.soundEngine()->openALContext());

    // An activation that succeeds on the third try stops there.
    sleeps.clear();
    AudioSession::sharedInstance().setRefusesActivation(false);
    AudioSession::sharedInstance().simulateInterruptionBegan();
    int tries = 0;
    // The wait comes before each retry. The first request and the first retry fail; the second
    // wait lifts the refusal, so the third request succeeds and no further wait follows.
    QCAudioManager::setRetrySleep([&](double) {
        if (++tries == 2) AudioSession::sharedInstance().setRefusesActivation(false);
    });
    AudioSession::sharedInstance().setRefusesActivation(true);
    AudioSession::sharedInstance().simulateInterruptionEnded();
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(m.audioSessionActive());
}

TEST_F(AudioManagerTest, StopAndResumeBringsPlayingMusicBackWhereItWas) {
    phone::Application::shared().reset();
    phone::Application::shared().launch(std::make_shared<phone::ApplicationDelegate>());
    QCAudioManager& m = manager();
    // With this behaviour, going to the background stops the music and remembers its place,
    // instead of leaving it merely paused.
    m.setResignBehavior(QCAudioManager::stopAndResume, true);
    m.playBackgroundMusic(music, true);
    ASSERT_TRUE(audiotest::waitUntil([] { return position() > 0.2; }));

    phone::Application::shared().enterBackground();
    EXPECT_TRUE(m.resigned());
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::kCategoryAmbient);
    EXPECT_FALSE(m.isBackgroundMusicPlaying());
    EXPECT_TRUE(bgm().systemPaused);
    // Copied before returning to the foreground, because the position reached afterwards is
    // compared with it.
    double at = bgm().systemPauseLocation;
    EXPECT_GT(at, 0.2);

    phone::Application::shared().enterForeground();
    EXPECT_FALSE(m.resigned());
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::kCategorySoloAmbient);
    EXPECT_TRUE(m.isBackgroundMusicPlaying());
    EXPECT_FALSE(bgm().systemPaused);
    EXPECT_NEAR(position(), at, 0.1);

    // Paused music stays stopped.
    m.pauseBackgroundMusic();
    phone::Application::shared().enterBackground();
    // Only music that was playing is marked for return. Paused music is stopped without the mark,
    // so coming back to the foreground leaves it alone.
    EXPECT_FALSE(bgm().systemPaused);
    phone::Application::shared().enterForeground();
    EXPECT_FALSE(m.isBackgroundMusicPlaying());
    EXPECT_TRUE(bgm().stopped());

    // Terminating stops the music.
    m.rewindBackgroundMusic();
    phone::NotificationCenter::defaultCenter().post(phone::Application::kWillTerminateNotification);
    EXPECT_FALSE(m.isBackgroundMusicPlaying());
    phone::Application::shared().reset();
}

TEST_F(AudioManagerTest, BufferIdsCountUpAndFreedOnesAreReused) {
    QCSoundEngine engine;
    QCBufferManager buffers(&engine);
    std::string a = audiotest::tone("a.wav", 0.1), b = audiotest::tone("b.aiff", 0.1), c = audiotest::tone("c.wav", 0.1);
    // With false the call only looks the file up, and -1 says that it is not loaded. With true it
    // loads the file and gives it the next id.
    EXPECT_EQ(buffers.bufferForFile(a, false), -1);
    EXPECT_EQ(buffers.bufferForFile(a, true), 0);
    EXPECT_EQ(buffers.bufferForFile(b, true), 1);
    EXPECT_EQ(buffers.bufferForFile(a, true), 0) << "loaded once";
    buffers.releaseBufferForFile(b);
    EXPECT_FALSE(engine.validateBufferId(1));
    // Releasing a file that was never loaded changes nothing, as the id given next shows.
    buffers.releaseBufferForFile("never.wav");
    EXPECT_EQ(buffers.bufferForFile(c, true), 1);
    // Ids so far: a has 0, b had 1 until its release, and c took over 1. The missing file is tried
    // with 2, fails, and hands 2 back, so b gets 2 when it is loaded again.
    EXPECT_EQ(buffers.bufferForFile(a + ".missing", true), -1);
    EXPECT_EQ(buffers.bufferForFile(b, true), 2) << "the failed id was kept for reuse";
}

TEST_F(AudioManagerTest, InitialisingAsynchronouslyPostsOnTheEngineThread) {
    int initialised = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        kQCN_AudioManagerInitialised, [&](const phone::Notification&) { ++initialised; });
    // The state is process-wide: only a process that has not made a manager yet can go async.
    if (QCAudioManager::sharedManagerState() == QCAudioManager::notInitialised) {
        QCAudioManager::initAsynchronously(QCAudioManager::playback);
        ASSERT_TRUE(audiotest::waitUntil([&] { return initialised == 1; }));
        EXPECT_EQ(QCAudioManager::sharedManagerState(), QCAudioManager::initialised);
        EXPECT_EQ(manager().audioSessionCategory(), AudioSession::kCategoryPlayback);
        QCAudioManager::end();
        // The mode given to the asynchronous start replaces the one configured in SetUp, and a
        // manager made after end() still uses it.
        EXPECT_EQ(manager().mode(), QCAudioManager::playback) << "the configured mode stays";
    }
    int before = initialised;
    QCAudioManager::initAsynchronously(QCAudioManager::ambientEffectsOnly);  // nothing once initialised
    // Gives a post that was wrongly queued the chance to arrive before the count is compared.
    phone::RunLoop::main().runPending();
    EXPECT_EQ(initialised, before);
    phone::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace

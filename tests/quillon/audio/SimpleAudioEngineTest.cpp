/*
 * Drives the sound engine through its public face and looks beneath it, at the platform engine's
 * buffers, sources and mute state, to confirm what each call did. The output goes to a wave file,
 * so no sound hardware is needed. The engine is a shared instance: each test sets up the audio
 * session and the manager mode before asking for it, and ends it afterwards. Buffer ids therefore
 * start from 0 in each test, and the checks rely on that.
 */
#include <gtest/gtest.h>
#include <AL/al.h>

#include <cstdio>

#include "AudioTestSupport.h"
#include "phone/media/AudioSession.h"
#include "quillon/platform/ios/audio/QLAudioManager.h"
#include "quillon/platform/ios/audio/QLBufferManager.h"
#include "quillon/audio/QLSimpleAudioEngine.h"
#include "quillon/platform/ios/audio/QLSimpleAudioEngineImpl.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"
#include "quillon/platform/ios/audio/QLSoundSource.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillchime;

namespace {

class SimpleAudioEngineTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any SetUp can create the engine and open a device.
    static void SetUpTestSuite() { audiotest::useWaveOutput(); }
    void SetUp() override {
        AUDIOTEST_REQUIRE_SOX();
        phone::AudioSession::sharedInstance().reset();
        // The mode is set before the engine is first asked for, so it is in place when the manager
        // starts.
        QCAudioManager::configure(QCAudioManager::musicUnlessOtherAudio);
        audio = SimpleAudioEngine::getInstance();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        // The engine goes first, while the session and the file utilities it works with are still
        // there.
        platform::SimpleAudioEngine::end();
        quillon::FileUtils::destroyInstance();
        phone::AudioSession::sharedInstance().reset();
    }
    SimpleAudioEngine* audio = nullptr;
};

TEST_F(SimpleAudioEngineTest, VolumesAreClampedAndMusicStartsAtFullVolume) {
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    // Values outside 0 to 1 are clamped to the nearer end: 1.5 gives 1 and -0.2 gives 0. Music and
    // effects follow the same rule.
    struct Case {
        float in, out;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        audio->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.out) << c.in;
        audio->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.out) << c.in;
    }
}

TEST_F(SimpleAudioEngineTest, EffectsLoadOnceRetryAfterAFailedLoadAndPlayOnTwoSources) {
    std::string path = audiotest::tempDir() + "/late.wav";
    // The first play must find no file, so any leftover is removed.
    std::remove(path.c_str());
    EXPECT_EQ(audio->playEffect(path.c_str()), QC_MUTE);
    audiotest::tone("late.wav", 0.3);
    unsigned int first = audio->playEffect(path.c_str(), true);
    unsigned int second = audio->playEffect(path.c_str());
    ASSERT_NE(first, QC_MUTE);
    ASSERT_NE(first, QC_NO_SOURCE);
    // The first sound is not cut off by the second: each play gets its own source.
    EXPECT_NE(first, second);
    QCBufferManager* buffers = platform::SimpleAudioEngine::sharedEngine()->bufferManager();
    // With false the lookup does not load anything; it reports -1 for an unknown file, as the
    // check after the unload shows. An id of 0 means that the failed attempt did not use one up.
    EXPECT_EQ(buffers->bufferForFile(path, false), 0) << "the failed id was reused and the file loaded once";

    auto engine = platform::SimpleAudioEngine::sharedEngine()->audioManager()->soundEngine();
    audio->pauseEffect(first);
    EXPECT_EQ(engine->sourceState(first), AL_PAUSED);
    // Resuming all must also wake a source that was paused on its own.
    audio->resumeAllEffects();
    EXPECT_EQ(engine->sourceState(first), AL_PLAYING);
    audio->stopAllEffects();
    EXPECT_EQ(engine->sourceState(first), AL_STOPPED);

    // Unloading a name that was never loaded must do nothing and leave the other buffer alone.
    audio->unloadEffect("never-played.wav");
    audio->unloadEffect(path.c_str());
    EXPECT_EQ(buffers->bufferForFile(path, false), -1);
    EXPECT_NE(audio->playEffect(path.c_str()), QC_MUTE) << "loaded again on the next play";
}

TEST_F(SimpleAudioEngineTest, RelativeNamesAreFoundThroughTheSearchPaths) {
    audiotest::tone("hit.aiff", 0.2);
    audiotest::tone("theme.wav", 1.0);
    quillon::FileUtils::getInstance()->addSearchPath(audiotest::tempDir() + "/");
    audio->preloadEffect("hit.aiff");
    // Buffers are filed under the resolved path, so the lookup needs the full name. Finding id 0
    // shows that the preload alone loaded the file.
    EXPECT_EQ(platform::SimpleAudioEngine::sharedEngine()->bufferManager()->bufferForFile(
                  quillon::FileUtils::getInstance()->fullPathForFilename("hit.aiff"), false),
              0);
    EXPECT_NE(audio->playEffect("hit.aiff"), QC_MUTE);
    EXPECT_EQ(audio->playEffect("nowhere.wav"), QC_MUTE);

    audio->playBackgroundMusic("theme.wav", true);
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Rewinding and stopping again after a stop must not leave the music playing.
    audio->rewindBackgroundMusic();
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Missing music fails quietly, leaving nothing playing.
    audio->playBackgroundMusic("missing-theme.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, ThePlatformEngineMutesAndDisablesThroughTheManager) {
    platform::SimpleAudioEngine* impl = platform::SimpleAudioEngine::sharedEngine();
    std::string path = audiotest::tone("beep.wav", 0.2);
    impl->setMute(true);
    // The mute set on the engine has to reach both the manager and the sound engine below it.
    EXPECT_TRUE(impl->audioManager()->mute());
    EXPECT_TRUE(impl->audioManager()->soundEngine()->mute());
    impl->setEnabled(false);
    // A disabled engine answers with the same value as a failed load.
    EXPECT_EQ(impl->playEffect(path), QC_MUTE);
    impl->setEnabled(true);
    // Mute is still on here, yet the play gets a real source: muting silences sounds, while
    // disabling refuses them.
    EXPECT_NE(impl->playEffect(path), QC_MUTE);
    auto source = impl->soundSourceForFile(path);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->play());
    // A missing file gives a null source, so callers must check before they play it.
    EXPECT_EQ(impl->soundSourceForFile(path + ".missing"), nullptr);
}

}  // namespace

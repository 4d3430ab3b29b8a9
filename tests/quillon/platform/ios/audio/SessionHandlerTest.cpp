/*
 * Checks how an audio session interruption takes the OpenAL context away and when it comes back.
 * Simulated session notifications and application state changes drive the handler, and the tests
 * read the result from the current context and the session. The handler works on a context held in
 * static state, which has to be set from a working engine beforehand and cleared afterwards. An
 * interruption that ends in the background is kept pending until the application returns to the
 * foreground.
 */
#include <gtest/gtest.h>
#include <AL/alc.h>

#include <memory>

#include "tests/quillon/audio/AudioTestSupport.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/media/AudioSession.h"
#include "phone/ui/Application.h"
#include "quillon/platform/ios/audio/QLAudioEngineSessionHandler.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"

using namespace quillchime;
using phone::AudioSession;

namespace {

class SessionHandlerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { audiotest::useWaveOutput(); }
    // The session and application are shared singletons, so both are reset before use. The engine
    // has to exist before its context can be handed to the handler class.
    void SetUp() override {
        AudioSession::sharedInstance().reset();
        phone::Application::shared().reset();
        phone::Application::shared().launch(std::make_shared<phone::ApplicationDelegate>());
        engine = std::make_unique<QCSoundEngine>();
        ASSERT_TRUE(engine->functioning());
        AudioEngineSessionHandler::setContext(engine->openALContext());
        handler = std::make_unique<AudioEngineSessionHandler>();
    }
    // The handler goes first, then the static context is cleared so that it does not point at a
    // destroyed one. Some tests end with no current context, so the engine's is made current again
    // before the engine is destroyed.
    void TearDown() override {
        handler.reset();
        AudioEngineSessionHandler::setContext(nullptr);
        alcMakeContextCurrent(static_cast<ALCcontext*>(engine->openALContext()));
        engine.reset();
        phone::Application::shared().reset();
        AudioSession::sharedInstance().reset();
    }
    void* current() const { return alcGetCurrentContext(); }
    std::unique_ptr<QCSoundEngine> engine;
    std::unique_ptr<AudioEngineSessionHandler> handler;
};

TEST_F(SessionHandlerTest, AnInterruptionWhileActiveTakesTheContextAndGivesItBack) {
    AudioSession::sharedInstance().simulateInterruptionBegan();
    EXPECT_EQ(current(), nullptr);
    AudioSession::sharedInstance().simulateInterruptionEnded();
    EXPECT_EQ(current(), engine->openALContext());
    EXPECT_TRUE(AudioSession::sharedInstance().isActive());

    // An unknown type changes nothing.
    alcMakeContextCurrent(nullptr);
    // Type 5 is neither a beginning nor an end. The context was cleared by hand, so a handler that
    // took it for an end would show up by restoring it.
    phone::NotificationCenter::defaultCenter().post(AudioSession::kInterruptionNotification, &AudioSession::sharedInstance(),
                                                    phone::Json{{AudioSession::kInterruptionTypeKey, 5}});
    EXPECT_EQ(current(), nullptr);
    // Becoming active with nothing pending changes nothing either.
    phone::Application::shared().resignActive();
    // Activation restores the context only when a reset is pending, and the interruption above was
    // already completed.
    phone::Application::shared().becomeActive();
    EXPECT_EQ(current(), nullptr);
}

TEST_F(SessionHandlerTest, AnInterruptionEndingInTheBackgroundWaitsForTheApplication) {
    phone::Application::shared().enterBackground();
    AudioSession::sharedInstance().simulateInterruptionBegan();
    // The end arrives in the background, so it only sets the pending flag; the session stays
    // inactive and the context away.
    AudioSession::sharedInstance().simulateInterruptionEnded();
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(AudioEngineSessionHandler::resetPending());
    EXPECT_FALSE(AudioSession::sharedInstance().isActive());

    // Returning to the foreground does the whole delayed restore: category, activation, then the
    // context, and it clears the flag.
    phone::Application::shared().enterForeground();
    EXPECT_FALSE(AudioEngineSessionHandler::resetPending());
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::kCategoryAmbient);
    EXPECT_TRUE(AudioSession::sharedInstance().isActive());
    EXPECT_EQ(current(), engine->openALContext());
}

TEST_F(SessionHandlerTest, ARefusedCategoryLeavesTheContextAwayAndIsNotTriedAgain) {
    phone::Application::shared().enterBackground();
    AudioSession::sharedInstance().simulateInterruptionBegan();
    AudioSession::sharedInstance().simulateInterruptionEnded();
    AudioSession::sharedInstance().setRefusesCategory(true);
    testing::internal::CaptureStdout();
    phone::Application::shared().enterForeground();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fail to set audio session.\n");
    // The flag is cleared although the restore failed, so a later activation finds nothing
    // pending.
    EXPECT_FALSE(AudioEngineSessionHandler::resetPending());
    EXPECT_FALSE(AudioSession::sharedInstance().isActive());
    EXPECT_EQ(current(), nullptr);
}

TEST_F(SessionHandlerTest, TheOlderListenerRestoresTheContextEvenWhenActivationIsRefused) {
    // The listener is static and takes plain numbers: 1 begins an interruption and 0 ends it.
    // Unlike a refused category in the foreground path, a refused activation here does not keep
    // the context away.
    AudioEngineSessionHandler::audioSessionInterruptionListener(nullptr, 1);
    EXPECT_EQ(current(), nullptr);
    AudioSession::sharedInstance().setRefusesActivation(true);
    AudioEngineSessionHandler::audioSessionInterruptionListener(nullptr, 0);
    EXPECT_EQ(current(), engine->openALContext());
}

}  // namespace

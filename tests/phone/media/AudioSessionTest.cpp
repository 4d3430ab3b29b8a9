/*
 * Drives the process-wide audio session through its public calls and checks what it records,
 * refuses and reports. The fixture resets that shared session around each test, so no category,
 * refusal switch or interruption leaks from one test to the next. Interruptions are simulated and
 * watched by two routes at once, the notification centre and the delegate, which write into one
 * list so that their relative order can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "phone/foundation/Error.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/media/AudioSession.h"

using phone::AudioSession;

namespace {

struct Recorder : phone::AudioSessionDelegate {
    std::vector<std::string> calls;
    void beginInterruption() override { calls.push_back("delegate-begin"); }
    void endInterruption() override { calls.push_back("delegate-end"); }
};

class AudioSessionTest : public ::testing::Test {
protected:
    void SetUp() override { session().reset(); }
    void TearDown() override { session().reset(); }
    static AudioSession& session() { return AudioSession::sharedInstance(); }
};

TEST_F(AudioSessionTest, RecordsCategoriesAndActiveStateAndRefusesUnknownOnes) {
    EXPECT_EQ(session().category(), AudioSession::kCategorySoloAmbient);
    EXPECT_FALSE(session().isActive());
    EXPECT_FALSE(session().isOtherAudioPlaying());
    EXPECT_EQ(session().currentRoute(), "Speaker");

    session().setCategory(AudioSession::kCategoryAmbient);
    session().setCategory(AudioSession::kCategoryPlayback);
    session().setActive(true);
    EXPECT_TRUE(session().isActive());
    EXPECT_EQ(session().categoryHistory(),
              (std::vector<std::string>{AudioSession::kCategoryAmbient, AudioSession::kCategoryPlayback}));

    try {
        session().setCategory("Karaoke");
        FAIL() << "an unknown category is accepted";
    } catch (const phone::Exception& e) {
        EXPECT_EQ(e.error().domain, AudioSession::kErrorDomain);
        EXPECT_EQ(e.error().code, AudioSession::UnknownCategory);
    }
    // The unknown name above left Playback in place. Ambient is a known category, so this throw
    // comes from the refusal switch and not from the name check.
    session().setRefusesCategory(true);
    EXPECT_THROW(session().setCategory(AudioSession::kCategoryAmbient), phone::Exception);
    session().setRefusesActivation(true);
    EXPECT_THROW(session().setActive(false), phone::Exception);
    EXPECT_EQ(session().category(), AudioSession::kCategoryPlayback) << "a refusal changes nothing";
    EXPECT_TRUE(session().isActive());
    // Requests are counted even when refused: the accepted setActive(true) and the refused
    // setActive(false) make 2.
    EXPECT_EQ(session().activationRequests(), 2);
}

TEST_F(AudioSessionTest, InjectedInterruptionsReachObserversAndTheDelegateInOrder) {
    Recorder recorder;
    session().setDelegate(&recorder);
    session().setActive(true);
    // The block holds the local recorder by reference, so the observer must be removed before this
    // test returns.
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        AudioSession::kInterruptionNotification,
        [&](const phone::Notification& n) {
            EXPECT_EQ(n.sender, &session());
            recorder.calls.push_back("note-" + std::to_string(n.userInfo[AudioSession::kInterruptionTypeKey].get<int>()));
        });

    session().simulateInterruptionBegan();
    EXPECT_TRUE(session().isInterrupted());
    EXPECT_FALSE(session().isActive()) << "the system took the audio";
    session().simulateInterruptionBegan();  // ignored while interrupted
    session().simulateInterruptionEnded();
    session().simulateInterruptionEnded();  // ignored
    EXPECT_FALSE(session().isInterrupted());
    // The order turns round between the two halves: at the start observers hear first (note-1), at
    // the end the delegate does (note-0 last). The two ignored calls add no entries.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"note-1", "delegate-begin", "delegate-end", "note-0"}));
    phone::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace

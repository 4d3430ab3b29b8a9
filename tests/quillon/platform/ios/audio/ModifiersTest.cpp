/*
 * Checks how modifiers turn a progress value into gain, pan, pitch or volume, and how an interrupt
 * group passes its mute and enabled state to its members. The interpolator is tested alone first.
 * The fixture then drives faders, a panner and a pitch bender by calling modify with a progress
 * value, so no clock is involved, and reads the result back from the target. The group test uses a
 * recording target, so the order and number of calls can be compared.
 */
#include <gtest/gtest.h>
#include <AL/al.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/quillon/audio/AudioTestSupport.h"
#include "quillon/platform/ios/audio/QLAudioInterruptTargetGroup.h"
#include "quillon/platform/ios/audio/QLFloatInterpolator.h"
#include "quillon/platform/ios/audio/QLLongAudioSource.h"
#include "quillon/platform/ios/audio/QLLongAudioSourceFader.h"
#include "quillon/platform/ios/audio/QLSoundEngineFader.h"
#include "quillon/platform/ios/audio/QLSoundSourceFader.h"
#include "quillon/platform/ios/audio/QLSoundSourcePanner.h"
#include "quillon/platform/ios/audio/QLSoundSourcePitchBender.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"
#include "quillon/platform/ios/audio/QLSoundSource.h"

using namespace quillchime;

namespace {

TEST(FloatInterpolator, CurvesBetweenStartAndEnd) {
    using I = QCFloatInterpolator;
    // The sCurve row fits 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. The rising
    // exponential fits 2^(10(t-1)) - 0.001, so 0.03125 - 0.001 at the midpoint, while the falling
    // one fits 2^(-10t) without the offset. Progress 0 must give the exact start, and progress of
    // 1 or more the exact end, even for the unknown type 7, which gives 0 in between.
    struct Case {
        int type;
        float start, end, t, value;
    } cases[] = {
        {I::linear, 0, 1, 0.5f, 0.5f},
        {I::sCurve, 0, 1, 0.5f, 0.5f},
        {I::sCurve, 0, 1, 0.25f, 0.15625f},
        {I::exponential, 0, 1, 0.5f, 0.03025f},
        {I::exponential, 1, 0, 0.5f, 0.03125f},
        {I::exponential, 0, 1, 0.0f, 0.0f},
        {I::exponential, 2, 5, 0.0f, 2.0f},
        {I::linear, 2, 4, 1.0f, 4.0f},
        {I::exponential, 0, 1, 3.0f, 1.0f},
        {7, 2, 4, 0.5f, 0.0f},
        {7, 2, 4, 1.0f, 4.0f},
    };
    for (const auto& c : cases) {
        I interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.value, 1e-6) << c.type << " " << c.start << "->" << c.end << " at " << c.t;
    }
}

class ModifierTest : public ::testing::Test {
protected:
    // Runs once before the first SetUp, so the output is chosen before an engine is created.
    static void SetUpTestSuite() { audiotest::useWaveOutput(); }
    void SetUp() override {
        AUDIOTEST_REQUIRE_SOX();
        engine = std::make_shared<QCSoundEngine>();
        ASSERT_TRUE(engine->loadBuffer(0, audiotest::tone("fade.wav", 0.5)));
    }
    std::shared_ptr<QCSoundEngine> engine;
};

TEST_F(ModifierTest, AFaderDrivesTheGainAndStopsTheSourceAtTheEnd) {
    std::shared_ptr<QCSoundSource> source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    // The tone lasts only half a second. Looping keeps it from ending by itself, so a stopped
    // source later can only be the fader's doing.
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    QCSoundSourceFader fader(source, QCFloatInterpolator::linear, 1, 0);
    fader.setStopTargetWhenComplete(true);
    fader.modify(0.25f);
    EXPECT_FLOAT_EQ(source->gain(), 0.75f);
    EXPECT_TRUE(source->isPlaying());
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.0f);
    EXPECT_FALSE(source->isPlaying());

    fader.setEndValue(0.2f);
    EXPECT_FLOAT_EQ(fader.endValue(), 0.2f);
    // Progress past 1 is held at the end: extrapolating from 1 to 0.2 would give -0.2 instead of
    // 0.2.
    fader.modify(1.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.2f);
    fader.setStartValue(0.6f);
    fader.setInterpolationType(QCFloatInterpolator::sCurve);
    // The curve is 0.5 at its midpoint, so the gain is halfway between 0.6 and 0.2.
    fader.modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);

    QCSoundSourcePanner panner(source, QCFloatInterpolator::linear, -1, 1);
    // The range from -1 to 1 is 2 wide, so 0.75 of it gives -1 + 1.5 = 0.5.
    panner.modify(0.75f);
    EXPECT_FLOAT_EQ(source->pan(), 0.5f);
    QCSoundSourcePitchBender bender(source, QCFloatInterpolator::linear, 1, 2);
    bender.modify(0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
}

TEST_F(ModifierTest, AnEngineFaderSetsTheMasterGainAndStopsEverySound) {
    uint32_t playing = engine->playSound(0, 0, 1, 0, 1, true);
    QCSoundEngineFader fader(engine, QCFloatInterpolator::linear, 1, 0.5f);
    fader.modify(0.5f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.75f);
    EXPECT_EQ(engine->sourceState(playing), AL_PLAYING);
    // The flag can be set after the fader has been used. It counts at the modify call that reaches
    // 1.
    fader.setStopTargetWhenComplete(true);
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f);
    EXPECT_EQ(engine->sourceState(playing), AL_STOPPED);
}

TEST_F(ModifierTest, ALongAudioFaderSetsTheVolumeAndPausesAtTheEnd) {
    auto music = std::make_shared<QCLongAudioSource>();
    music->load(audiotest::tone("long.wav", 1.0));
    music->play();
    ASSERT_TRUE(music->isPlaying());
    QCLongAudioSourceFader fader(music, QCFloatInterpolator::exponential, 1, 0);
    fader.setStopTargetWhenComplete(true);
    fader.modify(0.5f);
    EXPECT_FLOAT_EQ(music->volume(), 0.03125f);
    // The value must reach the underlying player, not just be remembered by the source.
    EXPECT_FLOAT_EQ(music->audioSourcePlayer()->volume(), 0.03125f);
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_FALSE(music->isPlaying());
    // For long audio, stopping at the end of a fade leaves the source paused.
    EXPECT_TRUE(music->paused());
}

// Records the setter calls in order. It starts unmuted and enabled, so calls logged on joining
// show that the group pushes its state even when nothing differs.
struct Switchable : QCAudioInterruptProtocol {
    std::vector<std::string> calls;
    bool m = false, e = true;
    bool mute() const override { return m; }
    void setMute(bool v) override {
        m = v;
        calls.push_back(v ? "mute" : "unmute");
    }
    bool enabled() const override { return e; }
    void setEnabled(bool v) override {
        e = v;
        calls.push_back(v ? "enable" : "disable");
    }
};

TEST(AudioInterruptTargetGroup, MembersFollowTheGroupOncePerChange) {
    QCAudioInterruptTargetGroup group;
    auto a = std::make_shared<Switchable>();
    group.addAudioInterruptTarget(a);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"unmute", "enable"}));
    group.setMute(true);
    // Setting the value the group already has reaches no member, so this line adds nothing to the
    // log.
    group.setMute(true);
    auto b = std::make_shared<Switchable>();
    group.addAudioInterruptTarget(b);
    EXPECT_TRUE(b->m) << "a new member is muted at once";
    // Adding a again pushes the current state once more (mute, enable) and enters it a second
    // time, which is why the next setMute(false) logs unmute twice.
    group.addAudioInterruptTarget(a);
    group.setMute(false);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"unmute", "enable", "mute", "mute", "enable", "unmute", "unmute"}));
    EXPECT_FALSE(b->m);

    // One removal takes out both entries of a, leaving b as the only target.
    group.removeAudioInterruptTarget(a.get());
    EXPECT_EQ(group.targetCount(), 1u);
    group.setEnabled(false);
    EXPECT_FALSE(b->e);
    EXPECT_TRUE(a->e);
}

}  // namespace

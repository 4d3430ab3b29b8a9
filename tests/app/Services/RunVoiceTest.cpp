// The run settings in the user defaults and the voice packs, and the voice announcer: the clips
// of numbers, times and milestones, the queue played clip by clip from the pack, and the audio
// session released after every announcement.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Services/ZRRunAVAudioPlayer.h"
#include "app/Services/ZRRunConfigService.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/media/AudioSession.h"
#include "tests/phone/foundation/TempDir.h"

namespace {

using VoiceClips = std::vector<std::string>;

// Fixture for the settings. Each test stores its user defaults in its own temporary directory, so
// no test reads a dictionary another one wrote. The run loop, the audio session and the config
// service are shared by the whole process, which is why they are reset both before and after a
// test.
class RunSettings : public ::testing::Test {
protected:
    // OpenAL Soft reads this variable when it starts, so it is set once before the first test. The
    // null driver lets clips run on a machine without a sound device.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1778000000);
        phone::UserDefaults::resetStandard(dir.path());
        phone::AppFolders::setBundleRoots(
            {std::string(ZESTREL_BINARY_DIR) + "/resources", std::string(ZESTREL_SOURCE_DIR) + "/resources"});
        phone::AudioSession::sharedInstance().reset();
        // The service is dropped after the defaults have moved to the temporary directory, so the
        // next sharedService() loads from there.
        ZRRunConfigService::resetSharedService();
    }
    void TearDown() override {
        // Playback stops before the run loop and the session are reset, so no clip is still
        // running when they go.
        ZRRunAVAudioPlayer::sharedAudioPlayer().stopAllPlay();
        phone::RunLoop::main().reset();
        ZRRunConfigService::resetSharedService();
        phone::AudioSession::sharedInstance().reset();
    }
    // Reads the raw dictionary past the service, to tell what was written from what the getters
    // fill in.
    static phone::Json stored() { return phone::UserDefaults::standard().objectForKey(ZRRunConfigService::kConfigKey); }
    phone::testing::TempDir dir;
};

TEST_F(RunSettings, FirstStartWritesTheDefaultsAndAStoredDictionaryIsReadAsItIs) {
    auto& c = ZRRunConfigService::sharedService();
    EXPECT_TRUE(c.voice());
    EXPECT_FALSE(c.suspend());
    EXPECT_FALSE(c.lock());
    EXPECT_FALSE(c.screen());
    EXPECT_EQ(c.mapTypeIndex(), 0);
    EXPECT_EQ(c.voiceFrequencyValue(), 1000);
    // Suspend, lock and screen are not among the stored keys; a missing flag reads as off.
    EXPECT_EQ(stored(), (phone::Json{{ZRRunConfigService::kVoiceKey, 1},
                                     {ZRRunConfigService::kMapTypeIndexKey, 0},
                                     {ZRRunConfigService::kVoiceFrequencyKey, 1},
                                     {ZRRunConfigService::kVoiceTypeKey, 1}}));
    c.setMapTypeIndex(1);
    // With the instance gone, the index 1 must come from the stored dictionary and not from
    // memory.
    ZRRunConfigService::resetSharedService();
    EXPECT_EQ(ZRRunConfigService::sharedService().mapTypeIndex(), 1);

    // A dictionary without some keys: voice off, frequency 1, voice type 1, map 0.
    phone::UserDefaults::standard().setObject(ZRRunConfigService::kConfigKey,
                                              {{ZRRunConfigService::kSuspendKey, 1}});
    // The stored dictionary is not merged with the first-start defaults: voice is on after a first
    // start, but off here because its key is missing.
    ZRRunConfigService::resetSharedService();
    auto& d = ZRRunConfigService::sharedService();
    EXPECT_FALSE(d.voice());
    EXPECT_TRUE(d.suspend());
    EXPECT_EQ(d.voiceFrequencyIndex(), 1);
    EXPECT_EQ(d.voiceTypeIndex(), 1);
    EXPECT_EQ(d.mapTypeIndex(), 0);
    EXPECT_EQ(stored().size(), 1u);  // reading writes nothing
    d.setSuspend(true);               // equal: nothing written
    d.setVoiceFrequencyIndex(1);      // always written
    // The suspend key plus the frequency key make 2, although index 1 is also what the missing key
    // was read as.
    EXPECT_EQ(stored().size(), 2u);
    // Indexes outside 0 to 3 fall back to 1000 m, so a bad stored index still gives a usable
    // interval.
    for (auto [index, metres] : std::vector<std::pair<int, int>>{{0, 500}, {1, 1000}, {2, 2000}, {3, 5000}, {4, 1000}, {-1, 1000}})
        EXPECT_EQ(ZRRunConfigService::voiceFrequencyValue(index), metres) << index;
}

TEST_F(RunSettings, VoicePacksComeFromTheListAndStayInsideTheResources) {
    auto& c = ZRRunConfigService::sharedService();
    ASSERT_EQ(c.voiceTypeArray().size(), 2u);
    auto pack = c.voiceConfig();
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->configId, 1);
    EXPECT_FALSE(pack->clipPath("runkilometer").empty());
    EXPECT_TRUE(pack->clipPath("nosuchclip").empty());
    // The other pack does have a clip "one"; the name is refused because it leaves this pack's
    // folder.
    EXPECT_TRUE(pack->clipPath("../voice_male.bundle/one").empty());
    // "a/../../b" enters a folder, returns to the root and then climbs above it, so looking at the
    // start of the path is not enough to refuse it.
    for (const char* value : {"../resources", "/etc", "a/../../b", "..", ""}) {
        ZRRunAudioConfig bad;
        bad.value = value;
        EXPECT_EQ(bad.path(), "") << value;
    }
    // The setter takes an index without a pack, and voiceConfig() then returns nothing, so callers
    // have to test the result.
    c.setVoiceTypeIndex(7);
    EXPECT_FALSE(c.voiceConfig());
}

// Adds the announcer to the settings fixture. The player is one object for the whole process, so
// its record of played clips must be emptied before each test.
class RunVoice : public RunSettings {
protected:
    ZRRunAVAudioPlayer& voice = ZRRunAVAudioPlayer::sharedAudioPlayer();
    void SetUp() override {
        RunSettings::SetUp();
        voice.clearPlayedClips();
    }
    // Returns just the clips this call appended: the queue's length is noted first and everything
    // from that index on is copied.
    VoiceClips numberClips(const std::string& n, bool omitZero) {
        voice.stopAllPlay();
        size_t before = voice.arrayOfTracks().size();
        voice.playNumberVoice(n, omitZero);
        VoiceClips all = voice.arrayOfTracks();
        return VoiceClips(all.begin() + long(before), all.end());
    }
    // Plays until nothing is left (each clip ends on the run loop's clock).
    void playToTheEnd() {
        // At most 200 steps of 0.5 s, that is 100 s of virtual time, so a player that never
        // finishes fails the test instead of hanging it.
        for (int i = 0; i < 200 && voice.audioPlayer(); ++i) phone::RunLoop::main().advance(0.5);
    }
};

TEST_F(RunVoice, NumbersAndTimesAreSpokenInCountingWords) {
    // A lone 2 is "liang", but "two" before "ten" or "point". A zero inside a number is spoken
    // (105) while closing zeros are silent (1000), also after the point: "1.500000" ends with
    // "five".
    struct Case {
        const char* number;
        bool omitZero;
        VoiceClips clips;
    } cases[] = {
        {"2", true, {"liang"}},
        {"10", true, {"one", "ten"}},
        {"12", true, {"one", "ten", "two"}},
        {"20", true, {"two", "ten"}},
        {"105", true, {"one", "hundred", "zero", "five"}},
        {"1000", true, {"one", "thousand"}},
        {"1.500000", true, {"one", "point", "five"}},
        {"2.500000", true, {"two", "point", "five"}},
        {"10.500000", true, {"one", "ten", "zero", "point", "five"}},
        {"0.500000", true, {"zero", "point", "five"}},
        {"05", false, {"zero", "five"}},
        {"30", false, {"three", "ten"}},
        {"10", false, {"one", "ten"}},
    };
    for (const Case& c : cases) {
        // playNumberVoice only appends; start from an empty queue each time.
        EXPECT_EQ(numberClips(c.number, c.omitZero), c.clips) << c.number;
        // audioURL() takes the next clip off the queue and returns an empty text once none is
        // left, so the empty loop drains it.
        while (!voice.audioURL().empty()) {
        }
    }
    // Minutes are "min" when seconds follow and "minute" when none do. 3723 s is 3600 + 2 * 60 +
    // 3, so "1:2:03"; the padded "03" is spoken "zero three". Zero hours are left out, but a time
    // of 0 still says "zero minute".
    struct Time {
        double seconds;
        const char* text;
        VoiceClips clips;
    } times[] = {
        {365, "0:6:05", {"six", "min", "zero", "five", "second"}},
        {720, "0:12:00", {"one", "ten", "two", "minute"}},
        {3723, "1:2:03", {"one", "hour", "liang", "min", "zero", "three", "second"}},
        {0, "0:0:00", {"zero", "minute"}},
    };
    for (const Time& t : times) {
        // The extra 0.9 s shows that fractions are cut off: 365.9 s stays "0:6:05", where rounding
        // would give 6:06.
        EXPECT_EQ(ZRRunAVAudioPlayer::transformationTime(t.seconds + 0.9), t.text);
        while (!voice.audioURL().empty()) {
        }
        ASSERT_TRUE(voice.playTimeVoice(t.text));
        EXPECT_EQ(voice.arrayOfTracks(), t.clips) << t.text;
    }
    while (!voice.audioURL().empty()) {
    }
    // A text without colons is refused and leaves the queue empty.
    EXPECT_FALSE(voice.playTimeVoice("365"));
    EXPECT_TRUE(voice.arrayOfTracks().empty());
    // A type past the last name gives an empty text.
    EXPECT_EQ(ZRRunAVAudioPlayer::audioType(35), "pity");
    EXPECT_EQ(ZRRunAVAudioPlayer::audioType(36), "");
}

TEST_F(RunVoice, MilestonesQueueTheirClipsAndPlayThemOneByOne) {
    // The seconds are the total time of the run, not the pace: 2 km in 720 s says twelve minutes.
    // 400 s is 6 * 60 + 40, hence "six min four ten second".
    struct Case {
        double km, seconds;
        VoiceClips clips;
    } cases[] = {
        {1, 365, {"alert", "one", "runkilometer", "time", "six", "min", "zero", "five", "second", "yeah"}},
        {0.5, 180, {"alert", "zero", "point", "five", "runkilometer", "time", "three", "minute", "yeah"}},
        {10, 3600, {"alert", "one", "ten", "runkilometer", "time", "one", "hour", "yeah"}},
        {2, 720, {"alert", "liang", "runkilometer", "time", "one", "ten", "two", "minute", "yeah"}},
        {1.5, 400, {"alert", "one", "point", "five", "runkilometer", "time", "six", "min", "four", "ten", "second", "yeah"}},
    };
    for (const Case& c : cases) {
        // The clock does not move between the calls, so each milestone arrives on top of the one
        // before, and lastAnnouncement() must still hold the new clips alone.
        voice.playDistance(c.km, c.seconds);
        EXPECT_EQ(voice.lastAnnouncement(), c.clips) << c.km;
    }
    voice.clearPlayedClips();
    voice.playDistance(2, 720);
    // Checked before the clock moves: the session is taken during the call itself, not when a
    // later clip starts.
    EXPECT_EQ(phone::AudioSession::sharedInstance().otherAudioState(), phone::AudioSession::OtherAudioState::Ducked);
    playToTheEnd();
    // Index 3 is the row of 2 km in 720 s; keep the two in step when rows are added or moved.
    EXPECT_EQ(voice.playedClips(), cases[3].clips);
    EXPECT_EQ(phone::AudioSession::sharedInstance().otherAudioState(), phone::AudioSession::OtherAudioState::Full);
    EXPECT_FALSE(phone::AudioSession::sharedInstance().isActive());
}

TEST_F(RunVoice, EveryAnnouncementReleasesTheSessionAndANewOneStopsTheOldOne) {
    auto& session = phone::AudioSession::sharedInstance();
    voice.playPause();  // a single clip
    EXPECT_TRUE(session.isActive());
    playToTheEnd();
    EXPECT_EQ(voice.playedClips(), (VoiceClips{"stop"}));
    EXPECT_FALSE(session.isActive());
    EXPECT_EQ(session.otherAudioState(), phone::AudioSession::OtherAudioState::Full);

    voice.clearPlayedClips();
    voice.playOver();
    // Ten milliseconds let the end announcement begin but not finish.
    phone::RunLoop::main().advance(0.01);
    voice.playRestart();  // cuts the end announcement short
    playToTheEnd();
    // A clip enters the record when it starts, so the one that was cut off is still listed.
    EXPECT_EQ(voice.playedClips(), (VoiceClips{"jiangjiang", "smile", "continue"}));
    EXPECT_FALSE(session.isActive());

    // A refused session plays nothing and keeps nothing queued.
    voice.clearPlayedClips();
    session.setRefusesActivation(true);
    voice.playStart();
    EXPECT_TRUE(voice.playedClips().empty());
    // Clips left in the queue could otherwise be spoken with a later announcement.
    EXPECT_TRUE(voice.arrayOfTracks().empty());
}

TEST_F(RunVoice, VoiceOffSaysNothingAndMissingClipsAreSkipped) {
    ZRRunConfigService::sharedService().setVoice(false);
    voice.playDistance(1, 365);
    EXPECT_TRUE(voice.playedClips().empty());
    // The switch is checked before the session is activated, so a silent milestone does not duck
    // other audio.
    EXPECT_FALSE(phone::AudioSession::sharedInstance().isActive());

    // A pack without "alert" starts the milestone with the distance.
    ZRRunConfigService::sharedService().setVoice(true);
    phone::testing::TempDir pack;
    // The male clips stand in for the female pack, the one that voice type 1 plays from.
    std::string src = std::string(ZESTREL_BINARY_DIR) + "/resources/voice_male.bundle/";
    std::string dst = pack.path() + "/voice_female.bundle";
    // The commands are joined with &&, so 0 means that every one succeeded. The star stays outside
    // the quotes for the shell to expand it.
    ASSERT_EQ(std::system(("mkdir -p '" + dst + "' && cp '" + src + "'*.mp3 '" + dst + "' && rm '" + dst + "/alert.mp3'").c_str()), 0);
    // The build tree is left out of the roots; its complete pack would supply the "alert" this
    // test has to miss.
    phone::AppFolders::setBundleRoots({pack.path(), std::string(ZESTREL_SOURCE_DIR) + "/resources"});
    voice.playDistance(1, 60);
    playToTheEnd();
    EXPECT_EQ(voice.playedClips(), (VoiceClips{"one", "runkilometer", "time", "one", "minute", "yeah"}));
}

}  // namespace

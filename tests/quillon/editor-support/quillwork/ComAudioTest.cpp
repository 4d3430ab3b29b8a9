// The sound component: what it reads from a JSON or binary JSON-like description, and that its
// node leaving the scene stops only the music the component itself started. Sounds play through
// the real audio engine on OpenAL's wave-file output; the sound file is made by sox.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "phone/foundation/AppFolders.h"
#include "phone/media/AudioSession.h"
#include "quillon/audio/QLSimpleAudioEngine.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/ios/audio/QLAudioManager.h"
#include "quillon/platform/ios/audio/QLSimpleAudioEngineImpl.h"
#include "tests/quillon/2d/SceneFixture.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"

namespace quillwork::testing {
namespace {

// The result is 0 only when the shell ran and found the command.
bool haveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

// Gives each test a new temporary folder as the only bundle root, with a two-second theme.wav in
// it, and the engine's shared instance in `audio`.
class ComAudioTest : public quillon::testing::SceneTest {
protected:
    // The process id keeps test programs that run at the same time apart, and lets the teardown
    // build the same file name again. The last argument of setenv replaces a value that is already
    // set.
    static void SetUpTestSuite() {
        // Before the first device opens: OpenAL mixes into a file, not a sound card.
        static const std::string conf = "/tmp/ql-comaudio-" + std::to_string(getpid()) + ".conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << conf << ".wav\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    static void TearDownTestSuite() {
        const std::string conf = "/tmp/ql-comaudio-" + std::to_string(getpid()) + ".conf";
        std::remove(conf.c_str());
        std::remove((conf + ".wav").c_str());
    }
    void SetUp() override {
        // Skipping returns before the base fixture is set up and with `audio` still null; TearDown
        // runs all the same and returns at once on that null.
        if (!haveSox()) GTEST_SKIP() << "sox is not installed: no sound files to test with";
        quillon::testing::SceneTest::SetUp();
        char tmpl[] = "/tmp/ql-comaudio-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs a writable array, and `dir` is
        // taken only afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        phone::AppFolders::setBundleRoots({dir});
        // The instance is made again after the roots change, so that none created under earlier
        // roots stays in use.
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        const std::string command = "sox -n -r 22050 -c 1 -b 16 " + dir + "/theme.wav synth 2 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        phone::AudioSession::sharedInstance().reset();
        quillchime::QCAudioManager::configure(quillchime::QCAudioManager::musicUnlessOtherAudio);
        audio = quillchime::SimpleAudioEngine::getInstance();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        if (!audio) return;
        // Playback stops and the engine ends before the scene and the file helper go; the folder
        // with the sound file is removed last.
        audio->stopBackgroundMusic(true);
        quillchime::platform::SimpleAudioEngine::end();
        phone::AudioSession::sharedInstance().reset();
        quillon::testing::SceneTest::TearDown();
        quillon::FileUtils::destroyInstance();
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }
    // Parses into the fixture's document because `SerData` holds only a pointer to it. The next
    // call replaces the tree, so values from an earlier description must not be kept. EXPECT is
    // used since ASSERT cannot stand in a function that returns a value.
    bool fromJson(ComAudio* component, const std::string& text) {
        document.Parse(text.c_str());
        EXPECT_FALSE(document.HasParseError()) << text;
        SerData data;
        data._rData = &document;
        return component->serialize(&data);
    }

    std::string dir;
    quillchime::SimpleAudioEngine* audio = nullptr;
    rapidjson::Document document;
};

TEST_F(ComAudioTest, aJsonDescriptionNamesTheComponentAndStartsBackgroundMusic) {
    ComAudio* music = ComAudio::create();
    EXPECT_EQ(music->getName(), "QLComAudio");
    ASSERT_TRUE(fromJson(music, R"({"classname":"QLBackgroundAudio","fileData":{"path":"theme.wav","resourceType":0},"loop":1})"));
    // With no "name" member, the class name is expected as the component's name.
    EXPECT_EQ(music->getName(), "QLBackgroundAudio");
    EXPECT_EQ(music->getFile(), dir + "/theme.wav");
    EXPECT_TRUE(music->isLoop());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(music->startedTheBackgroundMusic());
    // Silence here lets the rows below tell whether a description started anything.
    audio->stopBackgroundMusic(true);

    // `name` is what the component should be called after reading, even on failure. The row
    // without a resourceType keeps the default, so reading ends before naming; "Other" fails but
    // is still named "n", so the class is judged after naming. A path that climbs out with ".." is
    // refused.
    struct Case {
        const char* json;
        bool result;
        const char* name;
    } cases[] = {
        {R"({"classname":"QLBackgroundAudio","fileData":{"path":"theme.wav"}})", false, "QLComAudio"},
        {R"({"classname":"QLComAudio","name":"hit","fileData":{"path":"theme.wav","resourceType":0}})", true, "hit"},
        {R"({"classname":"Other","name":"n","fileData":{"path":"theme.wav","resourceType":0}})", false, "n"},
        {R"({"classname":"QLComAudio","fileData":{"path":"","resourceType":0}})", false, "QLComAudio"},
        {R"({"classname":"QLComAudio","fileData":{"path":"../theme.wav","resourceType":0}})", false, "QLComAudio"},
        {R"({"classname":"QLComAudio","fileData":"theme.wav"})", false, "QLComAudio"},
        {R"({"name":"x","fileData":{"path":"theme.wav","resourceType":0}})", false, "QLComAudio"},
    };
    for (const Case& c : cases) {
        ComAudio* component = ComAudio::create();
        EXPECT_EQ(fromJson(component, c.json), c.result) << c.json;
        EXPECT_EQ(component->getName(), c.name) << c.json;
        // Nothing plays: an effect is only preloaded, and a failed description starts nothing.
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << c.json;
    }
    ComAudio* effect = ComAudio::create();
    // The same "loop":1 that made the background music repeat is expected to leave an effect's
    // flag false.
    fromJson(effect, R"({"classname":"QLComAudio","fileData":{"path":"theme.wav","resourceType":0},"loop":1})");
    EXPECT_EQ(effect->getFile(), dir + "/theme.wav");
    EXPECT_FALSE(effect->isLoop());
    // A null pointer and a `SerData` with nothing filled in must both be refused, not read.
    EXPECT_FALSE(ComAudio::create()->serialize(nullptr));
    SerData none;
    EXPECT_FALSE(ComAudio::create()->serialize(&none));
    // A reader holding any component reaches the audio component's own reading; the base has
    // nothing to read and accepts.
    quillon::Component* component = ComAudio::create();
    document.Parse(R"({"classname":"QLComAudio","name":"fx","fileData":{"path":"theme.wav","resourceType":0}})");
    SerData data;
    data._rData = &document;
    EXPECT_TRUE(component->serialize(&data));
    EXPECT_EQ(component->getName(), "fx");
    EXPECT_TRUE(quillon::Component::create()->serialize(nullptr));
}

// Members are found by index, so "x" and "y" are fillers that keep classname at 1, name at 2,
// fileData at 4 and loop at 5; inside fileData, path is 0 and resourceType 2. Reordering or
// dropping a member changes what is read.
TEST_F(ComAudioTest, aBinaryDescriptionIsReadByPosition) {
    struct Case {
        nlohmann::ordered_json node;
        bool result;
        const char* name;
        bool playing;
    } cases[] = {
        {{{"x", 0}, {"classname", "QLBackgroundAudio"}, {"name", "bgm"}, {"y", 0},
          {"fileData", {{"path", "theme.wav"}, {"plist", ""}, {"resourceType", 0}}}, {"loop", 1}},
         true, "bgm", true},
        // Another class is still a success on this route, with the name set.
        {{{"x", 0}, {"classname", "Other"}, {"name", "o"}, {"y", 0},
          {"fileData", {{"path", "theme.wav"}, {"plist", ""}, {"resourceType", 0}}}, {"loop", 0}},
         true, "o", false},
        {{{"x", 0}, {"classname", "QLComAudio"}, {"name", "f"}, {"y", 0},
          {"fileData", {{"path", "theme.wav"}, {"plist", ""}, {"resourceType", 1}}}, {"loop", 0}},
         false, "QLComAudio", false},
    };
    for (const Case& c : cases) {
        // The one-pair brace list becomes an object, as `write` requires of a root, and makes the
        // description the root's first child, which is picked with [0] below.
        const std::vector<unsigned char> bytes = BinaryJsonWriter().write(nlohmann::ordered_json{{"component", c.node}});
        BinaryJsonLoader loader;
        ASSERT_TRUE(loader.readBinary(bytes.data(), bytes.size()));
        BinaryJsonNode* root = loader.getRootNode();
        ASSERT_NE(root, nullptr);
        SerData data;
        data._cocoNode = &root->getChildren(&loader)[0];
        data._cocoLoader = &loader;
        ComAudio* component = ComAudio::create();
        EXPECT_EQ(component->serialize(&data), c.result) << c.name;
        EXPECT_EQ(component->getName(), c.name);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.playing) << c.name;
        if (c.playing) {
            EXPECT_TRUE(component->isLoop());
        }
        // Each row must start in silence, or the first row's music would make the second row's
        // `playing` check fail.
        audio->stopBackgroundMusic(true);
    }
}

TEST_F(ComAudioTest, leavingTheSceneStopsOnlyTheMusicTheComponentStarted) {
    quillon::Node* holder = quillon::Node::create();
    ComAudio* quiet = ComAudio::create();
    quiet->setFile("theme.wav");
    holder->addComponent(quiet);
    // The test's own reference keeps the holder alive until the release at the end.
    holder->retain();

    // Music the game started itself plays on when a node with a sound leaves or loses it.
    audio->playBackgroundMusic("theme.wav", true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    // `quiet` has a file set but never played it, so neither the exit nor the removal may stop the
    // music.
    holder->onEnter();
    holder->onExit();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Also frees the default name, which `owner` carries when it is added below.
    holder->removeComponent(quiet->getName());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // The component's own music stops with it.
    ComAudio* owner = ComAudio::create();
    holder->addComponent(owner);
    owner->playBackgroundMusic("theme.wav", false);
    EXPECT_TRUE(owner->startedTheBackgroundMusic());
    holder->onEnter();
    holder->onExit();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(owner->startedTheBackgroundMusic());

    // Once another component starts the music, the first no longer owns it.
    owner->playBackgroundMusic("theme.wav", false);
    ComAudio* next = ComAudio::create();
    // No node holds this component, so the test keeps its own reference; for the same reason
    // `onRemove` is called directly below.
    next->retain();
    next->playBackgroundMusic("theme.wav", true);
    // Both components played the same file, so what decides is which of them started the music
    // last, not the file name.
    holder->removeComponent(owner->getName());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    next->onRemove();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    next->release();
    holder->release();
}

}  // namespace
}  // namespace quillwork::testing

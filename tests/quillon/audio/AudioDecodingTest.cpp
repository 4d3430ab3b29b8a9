#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AudioTestSupport.h"
#include "quillon/audio/QLAudioDecoding.h"

using namespace quillchime;

namespace {

class AudioDecodingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir = audiotest::tempDir(); }
    void SetUp() override { AUDIOTEST_REQUIRE_SOX(); }
    // A 0.1 s tone made by sox with the given output options.
    static std::string make(const std::string& name, const std::string& options, int channels = 1) {
        std::string path = dir + "/" + name;
        std::string cmd = "sox -n -r 22050 -c " + std::to_string(channels) + " " + options + " " + path +
                          " synth 0.1 sine 440 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return path;
    }
    static std::string dir;
};
std::string AudioDecodingTest::dir;

struct Decoded {
    bool ok;
    uint32_t size = 0, format = 0, rate = 0;
};

Decoded decode(const std::string& path) {
    Decoded d{};
    void* data = loadAudioFileData(path, &d.size, &d.format, &d.rate);
    d.ok = data != nullptr;
    std::free(data);
    return d;
}

TEST_F(AudioDecodingTest, WavIsReadDirectlyAndOtherFormatsAreConvertedTo16Bit) {
    const uint32_t frames = 2205;
    struct Case {
        std::string name, options;
        int channels;
        bool ok;
        uint32_t format, size;
    } cases[] = {
        {"stereo16.wav", "-b 16 -e signed-integer", 2, true, 0x1103, frames * 4},
        {"mono8.WAV", "-b 8 -e unsigned-integer", 1, true, 0x1100, frames},
        {"deep24.wav", "-b 24 -e signed-integer", 1, false, 0, 0},
        {"three.wav", "-b 16 -e signed-integer", 3, false, 0, 0},
        {"deep24.aiff", "-b 24 -e signed-integer", 1, true, 0x1101, frames * 2},
        {"stereo.aiff", "-b 16 -e signed-integer", 2, true, 0x1103, frames * 4},
        {"three.aiff", "-b 16 -e signed-integer", 3, false, 0, 0},
    };
    for (const auto& c : cases) {
        Decoded d = decode(make(c.name, c.options, c.channels));
        EXPECT_EQ(d.ok, c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(d.format, c.format) << c.name;
        EXPECT_EQ(d.size, c.size) << c.name;
        EXPECT_EQ(d.rate, 22050u) << c.name;
    }
}

TEST_F(AudioDecodingTest, NoExtensionGoesToTheDirectReaderAndMissingFilesGiveNothing) {
    std::string wav = make("noext.wav", "-b 16 -e signed-integer");
    std::string bare = dir + "/hit";
    ASSERT_EQ(std::rename(wav.c_str(), bare.c_str()), 0);
    EXPECT_EQ(decode(bare).format, 0x1101u);
    EXPECT_FALSE(decode(dir + "/nothing.ogg").ok);
    EXPECT_FALSE(decode("").ok);
    EXPECT_EQ(QCUtilities::fullPathFromRelativePath(""), "");
    EXPECT_EQ(QCUtilities::fullPathFromRelativePath("/var/mobile/x.wav"), "/var/mobile/x.wav");
    EXPECT_EQ(QCUtilities::fullPathFromRelativePath("sounds/not-there.caf"), "sounds/not-there.caf");
}

}  // namespace

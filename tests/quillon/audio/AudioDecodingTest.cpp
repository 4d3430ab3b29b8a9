/*
 * Loads sound files and checks the samples' size, format and rate, or that nothing comes back. The
 * files come from sox or are built byte by byte, all in one temp folder that the suite shares.
 * Most cases go through decode(), which frees the samples and keeps only the numbers. The first
 * tests cover which kinds of file are accepted and how paths are resolved, and the last two cover
 * lengths: a header that claims too much and a sound longer than the cap. Those two also read the
 * log, so their log watcher must exist before the load.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "AudioTestSupport.h"
#include "quillon/audio/QLAudioDecoding.h"
#include "tests/quillon/base/LogTestSupport.h"
#include "tests/support/allocation/LargestAllocation.h"

using namespace quillchime;

namespace {

class AudioDecodingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir = audiotest::tempDir(); }
    // A skip in SetUp keeps the test body from running, so without sox every test here is skipped,
    // even the one that writes its own files.
    void SetUp() override { AUDIOTEST_REQUIRE_SOX(); }
    // A 0.1 s tone made by sox with the given output options.
    static std::string make(const std::string& name, const std::string& options, int channels = 1) {
        // The extension picks the container sox writes, so the name matters as much as the
        // options.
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
    // Everything starts at zero, so a failed load that writes no outputs reads as zeros and not as
    // garbage.
    Decoded d{};
    void* data = loadAudioFileData(path, &d.size, &d.format, &d.rate);
    d.ok = data != nullptr;
    // The loader's buffer belongs to the caller and is released with free, which accepts the null
    // of a failed load.
    std::free(data);
    return d;
}

TEST_F(AudioDecodingTest, WavIsReadDirectlyAndOtherFormatsAreConvertedTo16Bit) {
    // 0.1 s at 22050 Hz is 2205 frames. Stereo 16-bit takes 4 bytes a frame, 8820 in all, and
    // 8-bit mono takes 2205.
    const uint32_t frames = 2205;
    // 24-bit sound is refused as WAV, which is read as it stands, but accepted as AIFF, where it
    // is converted to 2 bytes a sample. Three channels are refused on both routes, and the
    // upper-case extension must still count as WAV.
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
    // sox needs an extension to choose the container, so the file is made as a WAV and then
    // renamed.
    std::string bare = dir + "/hit";
    ASSERT_EQ(std::rename(wav.c_str(), bare.c_str()), 0);
    EXPECT_EQ(decode(bare).format, 0x1101u);
    EXPECT_FALSE(decode(dir + "/nothing.ogg").ok);
    EXPECT_FALSE(decode("").ok);
    EXPECT_EQ(QCUtilities::fullPathFromRelativePath(""), "");
    EXPECT_EQ(QCUtilities::fullPathFromRelativePath("/var/mobile/x.wav"), "/var/mobile/x.wav");
    // A relative name that is found nowhere comes back unchanged, not empty.
    EXPECT_EQ(QCUtilities::fullPathFromRelativePath("sounds/not-there.caf"), "sounds/not-there.caf");
}

// A header may claim any length: a FLAC's 36-bit sample count of 2^31 - 1 once became a buffer
// of 4 GB and a size of 4,294,967,294 bytes for a file of a few kilobytes. What is read is what
// the file holds.
TEST_F(AudioDecodingTest, AClaimedLengthPastTheDataGivesWhatTheFileHolds) {
    std::string flac = make("claims.flac", "");
    std::string bytes;
    {
        // The block closes the reader before the same file is rewritten below.
        std::ifstream in(flac, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // STREAMINFO follows "fLaC" and its 4-byte block header; its total sample count is the low
    // 4 bits of byte 13 and bytes 14 to 17.
    ASSERT_EQ(bytes.compare(0, 4, "fLaC"), 0);
    // The low 7 bits are the block type, and 0 is STREAMINFO. The offsets below rely on it being
    // the first block.
    ASSERT_EQ(bytes[4] & 0x7f, 0);
    // The 8 skips the magic and the block header. The high 4 bits of this byte belong to the
    // sample size and are kept.
    bytes[8 + 13] = char(bytes[8 + 13] & 0xf0);
    for (int k = 0; k < 4; ++k) bytes[8 + 14 + k] = char(k == 0 ? 0x7f : 0xff);
    // The temporary stream closes at the end of this statement, so the patched bytes are on disk
    // before the decode.
    std::ofstream(flac, std::ios::binary | std::ios::trunc) << bytes;
    quillon::testing::LogLines log;
    zestrel::testing::LargestAllocation watch;
    const Decoded d = decode(flac);
    // The real sound needs 2205 * 2 = 4410 bytes, so a block of 1 MB or more would mean that the
    // claimed length was used to size a buffer.
    EXPECT_LT(watch.bytes(), size_t(1) << 20);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.size, 2205u * 2);
    EXPECT_TRUE(log.has("holds 2205 frames of the 2147483647 its header claims")) << log.text();
}

// A sound that really holds more than the cap is cut there, with a line; one of exactly the cap
// is whole, with none.
TEST_F(AudioDecodingTest, ASoundPastTheCapIsCutThere) {
    auto wav = [](const std::string& name, uint32_t dataBytes) {
        auto le = [](uint32_t v, int n) {
            std::string b;
            // Writes the lowest byte first, as WAV fields require.
            for (int k = 0; k < n; ++k) b += char(v >> (8 * k));
            return b;
        };
        // The header is 44 bytes, and the RIFF size leaves out its first 8, hence 36 plus the
        // data. The fields describe 16-bit stereo PCM at 44100 Hz, 4 bytes a frame.
        std::string header = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                             le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(dataBytes, 4);
        const std::string path = dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << header;
        // One block of 1 MB is written repeatedly, so the large file is never held in memory
        // whole.
        const std::string block(1 << 20, '\x11');
        for (uint32_t left = dataBytes; left > 0;) {
            const uint32_t n = std::min<uint32_t>(left, uint32_t(block.size()));
            out.write(block.data(), n);
            left -= n;
        }
        return path;
    };
    // The long file has 4096 bytes, or 1024 frames, too many. The exact one would catch a
    // comparison that cuts at the cap itself.
    struct Case {
        const char* name;
        uint32_t bytes;
        bool cut;
    } cases[] = {{"long.wav", kMaxDecodedSoundBytes + 4096, true}, {"exact.wav", kMaxDecodedSoundBytes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = wav(c.name, c.bytes);
        quillon::testing::LogLines log;
        const Decoded d = decode(path);
        // The file is removed before the checks, so a failed one doesn't leave it on disk.
        std::remove(path.c_str());
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.size, kMaxDecodedSoundBytes);
        EXPECT_EQ(d.format, 0x1103u);
        EXPECT_EQ(log.has("cut at " + std::to_string(kMaxDecodedSoundBytes) + " bytes"), c.cut) << log.text();
    }
}

}  // namespace

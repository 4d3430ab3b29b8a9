// A machine without a sound device: the players and the engine's sound open the device through
// one door, which keeps the sound libraries' own complaints off the terminal and says once, in
// one log line, that sound is off. Checked in a fresh process of this program, so no earlier test
// has opened or configured the sound library, with its real stderr captured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "phone/foundation/RunLoop.h"
#include "phone/media/AudioPlayer.h"
#include "phone/media/SoundDevice.h"
#include "tests/phone/foundation/TempDir.h"

namespace {

std::string readSoundProbeFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The child's side: only runs when the test below starts this program for it.
TEST(SoundDeviceProbe, OpensTheDeviceThreeTimes) {
    if (!std::getenv("ZESTREL_SOUND_PROBE")) GTEST_SKIP() << "started by SoundDeviceTest only";
    phone::RunLoop::main().reset();
    phone::RunLoop::main().useVirtualClock(1000);
    const std::string clip = std::string(ZESTREL_BINARY_DIR) + "/resources/voice_male.bundle/startrun.mp3";
    for (int i = 0; i < 2; ++i) {
        phone::AudioPlayer player(clip);
        player.play();
        player.stop();
    }
    ALCdevice* device = phone::SoundDevice::openDefault();  // as the engine's sound engine opens it
    std::ofstream(std::getenv("ZESTREL_SOUND_PROBE")) << (device ? "device" : "none");
    if (device) alcCloseDevice(device);
    phone::RunLoop::main().reset();
}

TEST(SoundDeviceTest, WithoutADeviceOneLogLineReachesTheTerminal) {
    phone::testing::TempDir tmp;
    const std::string verdict = tmp.path() + "/verdict", err = tmp.path() + "/stderr";
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    // ALSA is the road a desktop takes; the null driver the other tests use always opens.
    const std::string command = "env -u ALSOFT_DRIVERS ALSOFT_DRIVERS=alsa ZESTREL_SOUND_PROBE='" + verdict + "' '" +
                                std::string(self) + "' --gtest_filter=SoundDeviceProbe.* >/dev/null 2>'" + err + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << readSoundProbeFile(err);
    const std::string seen = readSoundProbeFile(verdict);
    ASSERT_FALSE(seen.empty());
    if (seen == "device") GTEST_SKIP() << "this machine has a sound device";
    const std::string terminal = readSoundProbeFile(err);
    EXPECT_NE(terminal.find("audio: no sound device, sounds are timed but not heard"), std::string::npos) << terminal;
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << terminal;
}

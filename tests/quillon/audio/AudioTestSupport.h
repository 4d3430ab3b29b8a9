#pragma once
// Sound tests run OpenAL on its wave-file output: the mix of every device the program opens goes
// to wavePath() (rewritten at each open, finished when the device closes), in real time. Sound
// files are made at test time by sox into a fresh temp folder.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "phone/foundation/RunLoop.h"

namespace audiotest {

inline const std::string& tempDir() {
    // Never destroyed, so the clean-up at exit can still read it.
    static const std::string& dir = *[] {
        char tmpl[] = "/tmp/ql-audio-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made) return new std::string("/tmp");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(tempDir(), ignored);
        });
        return new std::string(made);
    }();
    return dir;
}

inline std::string wavePath() { return tempDir() + "/output.wav"; }

// Must run before the first OpenAL device opens (the library reads its configuration once).
inline void useWaveOutput() {
    static const bool done = [] {
        std::string conf = tempDir() + "/alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wavePath() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return true;
    }();
    (void)done;
}

inline bool haveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

#define AUDIOTEST_REQUIRE_SOX() \
    if (!audiotest::haveSox()) GTEST_SKIP() << "sox is not installed: no sound files to test with"

// A sine tone made by sox: `name` decides the container (wav, aiff, flac, ...).
inline std::string tone(const std::string& name, double seconds, int rate = 22050, int channels = 1,
                        const std::string& options = "-b 16") {
    std::string path = tempDir() + "/" + name;
    std::string cmd = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " " + options + " " +
                      path + " synth " + std::to_string(seconds) + " sine 440 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return path;
}

// Waits in real time for the sound device; runs main-loop work (engine-thread hand-overs)
// meanwhile. False when `seconds` pass first.
inline bool waitUntil(const std::function<bool()>& pred, double seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        phone::RunLoop::main().runPending();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The loudest sample of the wave output (full scale 1), -1 when there is none. The file is
// complete once the device has closed.
inline float outputPeak() {
    SF_INFO info{};
    SNDFILE* f = sf_open(wavePath().c_str(), SFM_READ, &info);
    if (!f) return -1;
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_read_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return samples.empty() ? -1 : peak;
}

}  // namespace audiotest

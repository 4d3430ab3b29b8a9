#pragma once
// A fresh app environment for the benchmarks that drive the app's screens: a data folder of the
// process's own under the temporary directory (emptied), the built and source resources, fresh
// preferences, Shanghai time, the main run loop reset onto a virtual clock at `clock`, and no log
// sinks (logging would be timed too). Answers the data folder; main thread. AppScreenWorld holds
// that environment and the screens' window for a benchmark, and takes both down again.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "app/DataCenter/ZRDataService.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiState.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace zestrel::bench {

inline std::string startAppScreenBench(const std::string& name, double clock = 1497499200) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("zr-bench-" + name + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    phone::AppFolders::setDataRoot(root);
    phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                       std::string(ZESTREL_SOURCE_DIR) + "/resources"});
    phone::UserDefaults::resetStandard(root + "/prefs");
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
    phone::RunLoop::main().reset();
    phone::RunLoop::main().useVirtualClock(clock);
    phone::UiState::shared().reset();
    phone::Logger::shared().removeAllSinks();
    return root;
}

// The calling thread's CPU time in milliseconds.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The main thread's CPU time of each frame, tallied: a mean hides the one frame that builds a
// panel, so the longest frame and the frames over 16 ms are reported beside it. Time a frame
// between start() and stop(); report() sets the counters "frame_cpu_ms_mean",
// "frame_cpu_ms_max", "frames_over_16ms_cpu" and "frames".
struct FrameCpuTally {
    double totalMs = 0, worstMs = 0;
    int64_t frames = 0, slow = 0;
    double startedMs = 0;

    void start() { startedMs = threadCpuMs(); }
    void stop() { add(threadCpuMs() - startedMs); }
    void add(double ms) {
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        ++frames;
        slow += ms > 16 ? 1 : 0;
    }
    void report(benchmark::State& state) const {
        state.counters["frame_cpu_ms_mean"] = totalMs / double(std::max<int64_t>(1, frames));
        state.counters["frame_cpu_ms_max"] = worstMs;
        state.counters["frames_over_16ms_cpu"] = double(slow);
        state.counters["frames"] = double(frames);
    }
};

// The environment of startAppScreenBench and, once opened, a key window the size of the screen.
// Its end drops the window and the UI state, signs the user out, empties the run loop and
// removes the data folder.
struct AppScreenWorld {
    std::string root;
    std::shared_ptr<phone::Window> window;

    explicit AppScreenWorld(const std::string& name) : root(startAppScreenBench(name)) {}
    ~AppScreenWorld() {
        window.reset();
        phone::UiState::shared().reset();
        ZRDataService::sharedService().setUser(nullptr);
        phone::RunLoop::main().reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    AppScreenWorld(const AppScreenWorld&) = delete;
    AppScreenWorld& operator=(const AppScreenWorld&) = delete;

    // The window, with `root` as its root screen when given.
    void openWindow(const std::shared_ptr<phone::ViewController>& root = nullptr) {
        window = std::make_shared<phone::Window>(phone::Screen::main().bounds());
        if (root) window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // The window on a plain white screen, for the panels that open over one.
    std::shared_ptr<phone::ViewController> openWindowOnWhiteHome() {
        auto home = std::make_shared<phone::ViewController>();
        home->view()->setBackgroundColor(phone::Color::white());
        openWindow(home);
        return home;
    }
    // The clock moves `seconds`; the animations take their step.
    static void frame(double seconds = 1.0 / 60) {
        phone::RunLoop::main().advance(seconds);
        phone::AnimationDriver::shared().update();
    }
};

}  // namespace zestrel::bench

#pragma once
// A fresh app environment for the benchmarks that drive the app's screens: a data folder of the
// process's own under the temporary directory (emptied), the built and source resources, fresh
// preferences, Shanghai time, the main run loop reset onto a virtual clock at `clock`, and no log
// sinks (logging would be timed too). Answers the data folder; main thread. AppScreenWorld holds
// that environment and the screens' window for a benchmark, and takes both down again.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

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

// The Zestrel host: runs the app's main run loop on the real clock in a local data folder.
//
//   zestrel [--data-dir DIR] [--resources DIR] [--run-seconds N] [--demo [--server URL]]
//           [--scenario FILE]
//
// It stops cleanly on SIGINT/SIGTERM, or after --run-seconds (the demo runs a short session).
// --scenario runs a script of user steps (see phone/ui/ScenarioRunner.h) on the virtual clock
// against the key window (a demo window until the app is put in), prints the outcome and exits
// 0 when every step passed, 1 naming the failed line and step otherwise.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "programs/zestrel/Demo.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/Timer.h"
#include "phone/graphics/Color.h"
#include "phone/ui/Label.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

std::atomic<bool> g_stopRequested{false};

void onSignal(int) { g_stopRequested = true; }

struct Options {
    std::string dataDir;
    std::string resources;
    double runSeconds = -1;  // < 0: until a signal
    bool demo = false;
    std::string scenario;
    std::string server;  // the API server the demo talks to
};

void usage() {
    std::fprintf(stderr,
                 "usage: zestrel [--data-dir DIR] [--resources DIR] [--run-seconds N] [--demo [--server URL]]"
                 " [--scenario FILE]\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else if (a == "--run-seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.runSeconds = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || o.runSeconds < 0) return false;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--server") {
            if (!value(o.server) || o.server.empty()) return false;
        } else if (a == "--scenario") {
            if (!value(o.scenario) || o.scenario.empty()) return false;
        } else {
            return false;
        }
    }
    if (o.demo && o.runSeconds < 0) o.runSeconds = 2;
    return true;
}

// Runs the scenario on the virtual clock against the demo window; answers the exit code.
int runScenario(const std::string& path) {
    phone::RunLoop& loop = phone::RunLoop::main();
    loop.useVirtualClock(loop.now());
    auto window = std::make_shared<phone::Window>();
    auto root = std::make_shared<phone::ViewController>();
    root->view()->setBackgroundColor(phone::Color::white());
    auto title = std::make_shared<phone::Label>(phone::Rect{0, 80, window->bounds().width(), 40});
    title->setText("Zestrel");
    title->setTextAlignment(phone::TextAlignment::Center);
    root->view()->addSubview(title);
    window->setRootViewController(root);
    window->makeKeyAndVisible();

    phone::ScenarioRunner runner(window);
    phone::ScenarioResult result = runner.runFile(path);
    if (result.passed) {
        std::printf("zestrel: scenario %s %s\n", path.c_str(), result.describe().c_str());
        return 0;
    }
    std::fprintf(stderr, "zestrel: scenario failed: %s\n", result.describe().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    try {
        if (!options.dataDir.empty()) phone::AppFolders::setDataRoot(options.dataDir);
        if (!options.resources.empty()) phone::AppFolders::setBundleRoots({options.resources});
#if defined(ZESTREL_SOURCE_DIR) && defined(ZESTREL_BINARY_DIR)
        // Run from the build tree: the generated resources first, then their text sources.
        else if (!std::getenv("ZESTREL_BUNDLE_ROOT"))
            phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                               std::string(ZESTREL_SOURCE_DIR) + "/resources"});
#endif
        if (!options.scenario.empty()) return runScenario(options.scenario);
        if (options.demo && !options.server.empty()) return runDemo(options.server);

        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);

        phone::RunLoop& loop = phone::RunLoop::main();
        loop.useRealClock();
        std::printf("zestrel: data folder %s\n", phone::AppFolders::dataRoot().c_str());

        const double started = loop.now();
        auto watchdog = phone::Timer::scheduled(0.1, true, [&](phone::Timer&) {
            bool timeUp = options.runSeconds >= 0 && loop.now() - started >= options.runSeconds;
            if (g_stopRequested || timeUp) loop.stop();
        });
        loop.run();
        watchdog->invalidate();
        std::printf("zestrel: stopped after %.1f s\n", loop.now() - started);
    } catch (const phone::Exception& e) {
        std::fprintf(stderr, "zestrel: %s\n", e.what());
        return 1;
    }
    return 0;
}

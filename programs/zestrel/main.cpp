// The Zestrel host: starts the app as the device does (the application delegate's launch, the
// launch view, the introduction pages on a first start, the home screen) on the virtual screen.
//
//   zestrel [--help] [--data-dir DIR] [--resources DIR] [--server URL] [--web-server URL] [--run-seconds N]
//           [--scenario FILE [--out DIR] [--shortcut TYPE] [--url URL] [--skip-failed-steps]]
//           [--gallery DIR]
//           [--demo --server URL] [--steps N]
//           [--location-track FILE.gpx [--track-rate N]]
//           [--photos DIR]
//           [--window | --no-window] [--window-scale N] [--stdin-steps [--skip-failed-steps]]
//
// --help (or -h) prints the usage and a line an option on standard output and exits 0; an unknown option, or one whose
// value is missing or does not do, is named on the error output above the usage, exit status 2.
// Without a mode it runs the app on the real clock until SIGINT/SIGTERM or --run-seconds. Where a
// display is named ($DISPLAY or $WAYLAND_DISPLAY), or with --window, the screen shows in a
// desktop window (phone/ui/DesktopScreen.h: the mouse is a finger, the wheel pinches, closing the
// window sends the app to the background and stops the host); --no-window keeps it on the
// virtual screen, --window-scale sets the window's pixels per point. --stdin-steps runs scenario
// steps read from standard input, one a line, against the live screen, one after another, and
// prints each outcome ("zestrel: step ok: LINE", "zestrel: step failed: stdin:N: ...", and with
// --skip-failed-steps "zestrel: step skipped: stdin:N: ..."); SIGINT or SIGTERM ends a step's wait
// and stops the host at once.
// --scenario starts the app on the virtual clock (from the home-screen shortcut TYPE or opened
// with URL when given), runs a script of user steps (see phone/ui/ScenarioRunner.h) against
// what is on screen, writes its screenshots into --out (the current folder by default), prints
// the outcome and exits 0 when every step passed, 1 naming the failed line otherwise. With
// --skip-failed-steps (for random steps, tests/support/RandomSteps.h) a step that cannot be done
// (a word not on screen, typing with no text field) is skipped and the run goes on, while a fault
// of the app still fails it; each step's line is printed as it begins, and the skipped ones at
// the end.
// --gallery renders every registered screen state into DIR (DIR/index.html is the contact
// sheet) and exits 1 when a picture is blank or an error was logged.
// --demo runs the services' demo against the API server at --server. --web-server is the product's
// web server (its pages: the common questions, the invitation), which the web page screen then
// also shows over plain http (the API double's, in the demo world).
// --steps N: the pedometer counted N steps today, spread over the hours up to the start (the demo
// counts 6600 without it). The run command gives each process of its day the same count, so every
// screen of that day reads the steps the demo checked in with.
// --location-track replays the GPX track as the device's location from the launch on (with the
// app or a scenario), at its own pace or N times faster (--track-rate); resources/tracks has a
// sample 5 km run.
// --photos serves the photo library from DIR (a folder per album; photos saved by the app go into
// its camera roll); without it, a copy of the build's sample library in the data folder.
// Every mode but --gallery holds a lock on the data folder itself for the host's life (its pid in
// the folder's file "zestrel.lock"): a second host on a folder in use says which process has it
// and exits 1.
#include <malloc.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Foundation/ZRAppConfig.h"
#include "app/Services/ZRWalkService.h"
#include "app/Shell/ZRAppDelegate.h"
#include "app/Shell/ZRGallery.h"
#include "app/Shell/ZRPhotoScenarioSteps.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/FolderLock.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/Timer.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/sensors/LocationManager.h"
#include "phone/services/ScenarioSteps.h"
#include "phone/ui/Application.h"
#include "phone/ui/DesktopScreen.h"
#include "phone/ui/ScenarioRunner.h"
#include "programs/zestrel/Demo.h"

namespace {

std::atomic<bool> g_stopRequested{false};

void onSignal(int) { g_stopRequested = true; }

struct Options {
    std::string dataDir;
    std::string resources;
    double runSeconds = -1;  // < 0: until a signal
    bool demo = false;
    std::string scenario;
    std::string out;
    std::string shortcut;
    std::string url;
    std::string gallery;
    std::string server;
    std::string webServer;
    std::string locationTrack;
    double trackRate = 1;
    std::string photos;
    enum class Window { IfDisplay, Always, Never } window = Window::IfDisplay;
    double windowScale = 0;  // 0: fitted to the display
    bool stdinSteps = false;
    bool skipFailedSteps = false;
    int64_t stepsToday = -1;  // < 0: none given
    bool help = false;
};

// The synopsis; after a wrong option it goes to the error output under its line.
void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: zestrel [--help] [--data-dir DIR] [--resources DIR] [--server URL] [--web-server URL]\n"
                 "               [--run-seconds N]\n"
                 "               [--scenario FILE [--out DIR] [--shortcut TYPE] [--url URL] [--skip-failed-steps]]\n"
                 "               [--gallery DIR] [--demo --server URL] [--steps N]\n"
                 "               [--location-track FILE.gpx [--track-rate N]] [--photos DIR]\n"
                 "               [--window | --no-window] [--window-scale N] [--stdin-steps [--skip-failed-steps]]\n");
}

// --help: the synopsis, then a line an option (docs/running.md tells each at length).
void help() {
    usage(stdout);
    std::fputs("\n"
               "Without a mode: the app on the real clock until a signal, in a window where there is a display.\n"
               "\n"
               "  -h, --help                 print this help and exit\n"
               "  --data-dir DIR             keep the app's data in DIR (default: ~/.local/share/zestrel)\n"
               "  --resources DIR            take the app's resources from DIR alone\n"
               "  --server URL               the app's API server\n"
               "  --web-server URL           the product's web server, whose pages may come over plain http\n"
               "  --run-seconds N            stop after N seconds on the real clock\n"
               "  --scenario FILE            run a script of user steps on the virtual clock, exit 1 at a failed one\n"
               "  --out DIR                  the scenario's screenshots go into DIR (default: the current folder)\n"
               "  --shortcut TYPE            start the scenario from the home-screen shortcut TYPE (Run)\n"
               "  --url URL                  start the scenario opened with URL\n"
               "  --skip-failed-steps        skip a step that cannot be done and go on (random steps)\n"
               "  --gallery DIR              render every screen state into DIR, with DIR/index.html\n"
               "  --demo                     sign the demo user in at --server, check in and print what was stored\n"
               "  --steps N                  the pedometer counted N steps today\n"
               "  --location-track FILE.gpx  replay the track as the device's location\n"
               "  --track-rate N             replay the track N times faster\n"
               "  --photos DIR               serve the photo library from DIR (a folder an album)\n"
               "  --window                   show the screen in a desktop window\n"
               "  --no-window                stay on the virtual screen, headless\n"
               "  --window-scale N           the window's pixels per point\n"
               "  --stdin-steps              run scenario steps read from standard input against the live app\n"
               "\n"
               "docs/running.md tells each option at length.\n",
               stdout);
}

// "scheme://host[:port]" of an http or https URL, lower case; empty for any other text.
std::string originOf(const std::string& url) {
    std::string lower = url;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (lower.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string origin = lower.substr(0, lower.find_first_of("/?#", prefix.size()));
        return origin.size() > prefix.size() ? origin : std::string();
    }
    return {};
}

// Reads the options into `o`; what is wrong with them (the option named), or nothing.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const int at = i;
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
        };
        std::string v;
        // An option whose value is missing or does not do.
        auto bad = [&] { return i > at ? a + " does not take \"" + argv[i] + "\"" : a + " needs a value"; };
        if (a == "--data-dir") {
            if (!value(o.dataDir)) return bad();
        } else if (a == "--resources") {
            if (!value(o.resources)) return bad();
        } else if (a == "--run-seconds") {
            if (!value(v)) return bad();
            char* end = nullptr;
            o.runSeconds = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || o.runSeconds < 0) return bad();
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--server") {
            if (!value(o.server)) return bad();
        } else if (a == "--web-server") {
            if (!value(o.webServer) || originOf(o.webServer).empty()) return bad();
        } else if (a == "--scenario") {
            if (!value(o.scenario)) return bad();
        } else if (a == "--out") {
            if (!value(o.out)) return bad();
        } else if (a == "--shortcut") {
            if (!value(o.shortcut)) return bad();
        } else if (a == "--url") {
            if (!value(o.url)) return bad();
        } else if (a == "--gallery") {
            if (!value(o.gallery)) return bad();
        } else if (a == "--photos") {
            if (!value(o.photos)) return bad();
        } else if (a == "--location-track") {
            if (!value(o.locationTrack)) return bad();
        } else if (a == "--track-rate") {
            if (!value(v)) return bad();
            char* end = nullptr;
            o.trackRate = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !(o.trackRate > 0)) return bad();
        } else if (a == "--window") {
            o.window = Options::Window::Always;
        } else if (a == "--no-window") {
            o.window = Options::Window::Never;
        } else if (a == "--window-scale") {
            if (!value(v)) return bad();
            char* end = nullptr;
            o.windowScale = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !(o.windowScale > 0) || o.windowScale > 8) return bad();
        } else if (a == "--stdin-steps") {
            o.stdinSteps = true;
        } else if (a == "--skip-failed-steps") {
            o.skipFailedSteps = true;
        } else if (a == "--steps") {
            if (!value(v)) return bad();
            char* end = nullptr;
            const long long n = std::strtoll(v.c_str(), &end, 10);
            // At most a day's walking: the app drops a larger count as the sensor's fault.
            if (end == v.c_str() || *end != '\0' || !ZRWalkService::isPlausibleStepCount(n)) return bad();
            o.stepsToday = n;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            return "unknown option " + a;
        }
    }
    if (o.demo && o.runSeconds < 0) o.runSeconds = 2;
    if (o.demo && o.stepsToday < 0) o.stepsToday = kDemoStepsToday;
    return std::nullopt;
}

phone::LaunchOptions launchOptions(const Options& o) {
    phone::LaunchOptions launch;
    if (!o.shortcut.empty()) {
        phone::ShortcutItem item;
        item.type = o.shortcut;
        launch.shortcutItem = item;
    }
    if (!o.url.empty()) launch.url = phone::AppURL(o.url);
    return launch;
}

// Starts the app as the device does: the app declares its URL scheme, as its bundle would, and
// the launch hands the delegate a URL the app was opened with.
void launchApp(const Options& o) {
    auto& app = phone::Application::shared();
    app.setURLSchemes({ZRAppDelegate::kScheme});
    app.launch(std::make_shared<ZRAppDelegate>(), launchOptions(o));
    if (!o.locationTrack.empty()) {
        phone::LocationFeed::shared().replayFile(o.locationTrack, o.trackRate, [] {
            std::printf("zestrel: location track ended\n");
        });
        std::printf("zestrel: location from %s at %gx\n", o.locationTrack.c_str(), o.trackRate);
    }
}

int runScenario(const Options& o) {
    phone::RunLoop& loop = phone::RunLoop::main();
    loop.useVirtualClock(loop.now());
    launchApp(o);
    phone::installScenarioSteps();  // pushes, messages, shares, photo answers from the script
    installPhotoScenarioSteps();    // the photo picker chain and the beautify screen's work
    phone::ScenarioRunner runner;
    const std::string out = o.out.empty() ? std::filesystem::current_path().string() : o.out;
    phone::AppFolders::createDirectories(out);
    runner.setOutputFolder(out);
    if (o.skipFailedSteps) {
        runner.setSkipsStepsThatCannotBeDone(true);
        // Printed as each begins: a crash's output ends with the step it came in.
        runner.setBeforeStep([](int line, const std::string& step) { std::printf("zestrel: line %d: %s\n", line, step.c_str()); });
    }
    phone::ScenarioResult result = runner.runFile(o.scenario);
    for (const auto& skipped : result.skipped) std::printf("zestrel: skipped %s\n", skipped.c_str());
    if (result.passed) {
        std::printf("zestrel: scenario %s %s\n", o.scenario.c_str(), result.describe().c_str());
        std::printf("zestrel: screenshots in %s\n", out.c_str());
        return 0;
    }
    std::fprintf(stderr, "zestrel: scenario failed: %s\n", result.describe().c_str());
    return 1;
}

int runGallery(const Options& o) {
    auto outcomes = ZRGallery::shared().renderAll(o.gallery);
    int failed = 0;
    for (const auto& outcome : outcomes) {
        if (outcome.ok()) continue;
        ++failed;
        std::fprintf(stderr, "zestrel: gallery %s:%s%s\n", outcome.name.c_str(), outcome.blank ? " blank picture" : "",
                     outcome.file.empty() ? " no picture" : "");
        for (const auto& e : outcome.errors) std::fprintf(stderr, "zestrel:   %s\n", e.c_str());
    }
    std::printf("zestrel: gallery of %zu pictures in %s/index.html\n", outcomes.size(), o.gallery.c_str());
    return failed == 0 ? 0 : 1;
}

// Scenario steps typed (or piped) into the host while the app runs: the lines are read on a
// thread of their own and run on the main loop against what is on screen, one after another (a
// line that comes during a step's wait waits for that step), each outcome printed in turn.
void readStepsFromStdin(const Options& o) {
    phone::installScenarioSteps();
    installPhotoScenarioSteps();
    auto feed = std::make_shared<phone::ScenarioStepFeed>("stdin", [](const std::string& line, const phone::ScenarioResult& result) {
        if (!result.passed) std::printf("zestrel: step failed: %s\n", result.describe().c_str());
        else if (!result.skipped.empty()) std::printf("zestrel: step skipped: stdin:%s\n", result.skipped.front().c_str());
        else std::printf("zestrel: step ok: %s\n", line.c_str());
        std::fflush(stdout);
    });
    feed->runner().setSkipsStepsThatCannotBeDone(o.skipFailedSteps);
    // The reader holds the feed: it may still be blocked on the terminal as the host ends.
    std::thread([feed] {
        std::string line;
        while (std::getline(std::cin, line)) feed->addLine(line);
    }).detach();
}

// The desktop window, when one is wanted and can be had; nullptr otherwise.
std::unique_ptr<phone::DesktopScreen> openDesktopScreen(const Options& o) {
    if (o.window == Options::Window::Never) return nullptr;
    if (o.window == Options::Window::IfDisplay && (!phone::DesktopScreen::available() || !phone::DesktopScreen::displayNamed()))
        return nullptr;
    auto screen = std::make_unique<phone::DesktopScreen>();
    phone::DesktopScreen::Options options;
    options.windowScale = o.windowScale;
    try {
        screen->open(options);
    } catch (const phone::Exception& e) {
        if (o.window == Options::Window::Always) throw;
        std::fprintf(stderr, "zestrel: no desktop window (%s); the app runs on its virtual screen\n", e.what());
        return nullptr;
    }
    const phone::Size size = screen->windowSize();
    std::printf("zestrel: the app is in a window of %.0f x %.0f pixels; closing it stops the app\n", size.width,
                size.height);
    return screen;
}

int runApp(const Options& o) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    phone::RunLoop& loop = phone::RunLoop::main();
    loop.useRealClock();
    std::printf("zestrel: data folder %s\n", phone::AppFolders::dataRoot().c_str());
    launchApp(o);
    std::unique_ptr<phone::DesktopScreen> desktop = openDesktopScreen(o);
    std::fflush(stdout);
    if (o.stdinSteps) readStepsFromStdin(o);

    const double started = loop.now();
    auto watchdog = phone::Timer::scheduled(0.1, true, [&](phone::Timer&) {
        bool timeUp = o.runSeconds >= 0 && loop.now() - started >= o.runSeconds;
        if (g_stopRequested || timeUp) loop.stop();
    });
    // Some 30 frames a second: what the user does, then what the screen shows.
    std::shared_ptr<phone::Timer> frames;
    if (desktop) {
        frames = phone::Timer::scheduled(1.0 / 30, true, [&](phone::Timer&) {
            if (!desktop->pump()) loop.stop();
        });
    }
    loop.run();
    watchdog->invalidate();
    if (frames) frames->invalidate();
    if (desktop && !desktop->isOpen() && phone::Application::shared().applicationState() == phone::ApplicationState::Background)
        std::printf("zestrel: the window was closed; the app went to the background\n");
    std::printf("zestrel: stopped after %.1f s\n", loop.now() - started);
    return 0;
}

}  // namespace

// The library the user chose, else the sample one copied into the data folder (so that saving
// never writes into the build tree).
void usePhotoLibrary(const Options& o) {
    namespace fs = std::filesystem;
    if (!o.photos.empty()) {
        if (!fs::is_directory(o.photos))
            throw phone::Exception("zestrel", 2, "--photos " + o.photos + " is not a folder");
        phone::PhotoLibrary::shared().setLibraryRoot(o.photos);
        return;
    }
#if defined(ZESTREL_BINARY_DIR)
    const fs::path sample = fs::path(ZESTREL_BINARY_DIR) / "sample-photos";
    const fs::path copy = fs::path(phone::AppFolders::dataRoot()) / "Media" / "Photos";
    std::error_code ec;
    if (!fs::is_directory(sample, ec)) return;
    if (!fs::exists(copy, ec)) {
        fs::create_directories(copy.parent_path(), ec);
        fs::copy(sample, copy, fs::copy_options::recursive, ec);
        if (ec) return;
    }
    phone::PhotoLibrary::shared().setLibraryRoot(copy.string());
#endif
}

int main(int argc, char** argv) {
    // One malloc arena for every thread: with one per worker thread, each kept the pages of the
    // photos and thumbnails it had decoded after they were freed (25 MB over eight arenas at the
    // photo picker's peak), where the main heap would have reused them.
    mallopt(M_ARENA_MAX, 1);
    // Line by line into a pipe as well, so that a log reading stdout and stderr together keeps
    // their order (stderr is unbuffered already).
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    if (auto wrong = parse(argc, argv, options)) {
        std::fprintf(stderr, "zestrel: %s\n", wrong->c_str());
        usage(stderr);
        return 2;
    }
    if (options.help) {
        help();
        return 0;
    }
    // Before anything logs: the terminal shows warnings and errors unless ZESTREL_LOG_LEVEL says more.
    ZRAppDelegate::routeLogLines();
    try {
        // Absolute from here on: the engine puts a relative search path under its own resource
        // root, so a relative data folder left the game map without its files.
        if (!options.dataDir.empty()) phone::AppFolders::setDataRoot(std::filesystem::absolute(options.dataDir).string());
        if (!options.resources.empty()) phone::AppFolders::setBundleRoots({std::filesystem::absolute(options.resources).string()});
#if defined(ZESTREL_SOURCE_DIR) && defined(ZESTREL_BINARY_DIR)
        // Run from the build tree: the generated resources first, then their text sources.
        else if (!std::getenv("ZESTREL_BUNDLE_ROOT"))
            phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                               std::string(ZESTREL_SOURCE_DIR) + "/resources"});
#endif
        // One host a data folder: two would refuse each other's database writes and delete each
        // other's files half written. The gallery keeps its data in folders of its own.
        std::unique_ptr<phone::FolderLock> folderLock;
        if (options.gallery.empty()) {
            const std::string root = phone::AppFolders::dataRoot();
            long holder = 0;
            folderLock = phone::FolderLock::tryAcquire(root, &holder);
            if (!folderLock) {
                const std::string who = holder > 0 ? "another zestrel (pid " + std::to_string(holder) + ")"
                                                   : std::string("another zestrel");
                std::fprintf(stderr,
                             "zestrel: the data folder %s is in use by %s; stop that one first, or give this one "
                             "another --data-dir\n",
                             root.c_str(), who.c_str());
                return 1;
            }
        }
        usePhotoLibrary(options);
        if (options.stepsToday > 0) walkStepsToday(options.stepsToday);
        if (options.demo && !options.server.empty()) return runDemo(options.server);
        if (!options.server.empty() || !options.webServer.empty()) {
            ZRAppSettings settings = ZRAppConfig::settingsFromEnvironment();
            if (!options.server.empty()) settings.productionServer = options.server;
            if (!options.webServer.empty()) {
                std::string base = options.webServer;
                while (!base.empty() && base.back() == '/') base.pop_back();
                settings.productWebURL = base;
                // The app shows its own hosts' pages over https only; this one was asked for by name.
                settings.extraWebPageOrigins.push_back(originOf(base));
            }
            ZRAppConfig::setSettings(settings);
        }
        if (!options.gallery.empty()) return runGallery(options);
        if (!options.scenario.empty()) return runScenario(options);
        return runApp(options);
    } catch (const phone::Exception& e) {
        std::fprintf(stderr, "zestrel: %s\n", e.what());
        return 1;
    }
}

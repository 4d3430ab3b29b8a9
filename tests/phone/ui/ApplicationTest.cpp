// The application's life cycle as the system drives it, background tasks on the clock, URLs,
// shortcuts and the screen.
#include <gmock/gmock.h>

#include "phone/foundation/Error.h"
#include "phone/foundation/NotificationCenter.h"
#include "UIErrorAssertions.h"
#include "UIFixture.h"

using namespace phone;
using ::testing::ElementsAre;

namespace {

struct Recorder : ApplicationDelegate {
    std::vector<std::string> log;
    LaunchOptions launchOptions;
    BackgroundTaskIdentifier task = kInvalidBackgroundTask;

    bool didFinishLaunchingWithOptions(Application&, const LaunchOptions& o) override {
        launchOptions = o;
        log.push_back("launch");
        return true;
    }
    void willResignActive(Application&) override { log.push_back("resign"); }
    void didEnterBackground(Application& app) override {
        log.push_back("background");
        // Two moves to the background in a row end the first task before the second begins.
        if (task != kInvalidBackgroundTask) app.endBackgroundTask(task);
        task = app.beginBackgroundTask([this, &app] {
            log.push_back("expired");
            app.endBackgroundTask(task);
            task = kInvalidBackgroundTask;
        });
        app.beginReceivingRemoteControlEvents();
    }
    void willEnterForeground(Application& app) override {
        log.push_back("foreground");
        app.endReceivingRemoteControlEvents();
    }
    void didBecomeActive(Application&) override { log.push_back("active"); }
    bool openURL(Application&, const AppURL& url, const Json&) override {
        log.push_back("url " + url.scheme() + " " + url.host() + " " + url.query());
        return url.absoluteString().rfind("zestrelapp", 0) == 0;
    }
    void performActionForShortcutItem(Application&, const ShortcutItem& item, std::function<void(bool)> done) override {
        log.push_back("shortcut " + item.type);
        done(item.type == "Run");
    }
};

class ApplicationTest : public phone::testing::UiScreensTest {
protected:
    Application& app = Application::shared();
};

TEST_F(ApplicationTest, LaunchWithShortcutThenBackgroundAndForegroundInOrder) {
    auto d = std::make_shared<Recorder>();
    std::vector<std::string> notes;
    auto& nc = NotificationCenter::defaultCenter();
    auto t1 = nc.addObserver(Application::kWillEnterForegroundNotification, [&](const Notification& n) { notes.push_back(n.name); });
    auto t2 = nc.addObserver(Application::kDidEnterBackgroundNotification, [&](const Notification& n) { notes.push_back(n.name); });

    LaunchOptions options;
    options.shortcutItem = ShortcutItem{"Run", "跑步", nullptr};
    EXPECT_TRUE(app.launch(d, options));
    EXPECT_UI_ERROR(app.launch(d), UiError::AlreadyLaunched);
    ASSERT_TRUE(d->launchOptions.shortcutItem);
    EXPECT_EQ(d->launchOptions.shortcutItem->type, "Run");
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);

    app.enterBackground();
    EXPECT_EQ(app.applicationState(), ApplicationState::Background);
    EXPECT_TRUE(app.isReceivingRemoteControlEvents());
    app.enterForeground();
    EXPECT_FALSE(app.isReceivingRemoteControlEvents());
    EXPECT_THAT(d->log, ElementsAre("launch", "active", "resign", "background", "foreground", "active"));
    EXPECT_THAT(notes, ElementsAre(Application::kDidEnterBackgroundNotification,
                                   Application::kWillEnterForegroundNotification));
    nc.removeObserver(t1);
    nc.removeObserver(t2);
}

TEST_F(ApplicationTest, BackgroundTaskExpiresOnlyAfterTheAllowedTimeInTheBackground) {
    auto d = std::make_shared<Recorder>();
    app.launch(d);
    app.setBackgroundTimeAllowed(30);
    app.enterBackground();
    BackgroundTaskIdentifier first = d->task;
    EXPECT_TRUE(app.isBackgroundTaskRunning(first));
    advance(10);
    EXPECT_NEAR(app.backgroundTimeRemaining(), 20, 1e-9);

    // Back in the foreground the clock stops; a new move to the background restarts it and
    // ends the task left running.
    app.enterForeground();
    advance(100);
    EXPECT_TRUE(app.isBackgroundTaskRunning(first));
    app.enterBackground();
    EXPECT_FALSE(app.isBackgroundTaskRunning(first));
    BackgroundTaskIdentifier second = d->task;
    EXPECT_NE(second, first);
    advance(29.9);
    EXPECT_TRUE(app.isBackgroundTaskRunning(second));
    advance(0.2);
    EXPECT_FALSE(app.isBackgroundTaskRunning(second));
    EXPECT_EQ(d->task, kInvalidBackgroundTask);
    EXPECT_EQ(std::count(d->log.begin(), d->log.end(), "expired"), 1);

    // A task whose handler does not end it is ended anyway.
    auto orphan = app.beginBackgroundTask([] {});
    advance(1);  // already past the allowed time: it expires at once
    EXPECT_FALSE(app.isBackgroundTaskRunning(orphan));
    app.endBackgroundTask(orphan);  // unknown ids are ignored
}

TEST_F(ApplicationTest, LaunchFromAURLOfTheAppsSchemeOpensItBeforeBecomingActive) {
    app.setURLSchemes({"zestrelapp"});
    LaunchOptions options;
    options.url = AppURL("zestrelapp://invitation?accId=9");
    auto d = std::make_shared<Recorder>();
    app.launch(d, options);
    EXPECT_THAT(d->log, ElementsAre("launch", "url zestrelapp invitation accId=9", "active"));

    app.reset();
    options.url = AppURL("zestrelappx://invitation?accId=9");
    auto other = std::make_shared<Recorder>();
    app.setURLSchemes({"zestrelapp"});
    app.launch(other, options);
    EXPECT_THAT(other->log, ElementsAre("launch", "active"));
}

TEST_F(ApplicationTest, URLsShortcutsAndSettingsAreHandedOnOrRecorded) {
    auto d = std::make_shared<Recorder>();
    app.launch(d);
    EXPECT_FALSE(app.handleOpenURL("zestrelapp://invitation")) << "no scheme declared yet";
    app.setURLSchemes({"zestrelapp"});
    EXPECT_TRUE(app.handleOpenURL("zestrelapp://invitation?from=1&accId=a%20b#top"));
    EXPECT_EQ(d->log[2], "url zestrelapp invitation from=1&accId=a%20b");
    app.handleOpenURL("ZestrelApp://x");
    EXPECT_EQ(d->log.back(), "url ZestrelApp x ") << "schemes ignore case";
    // Other schemes, near misses included, never reach the delegate.
    size_t seen = d->log.size();
    for (const char* other : {"other://x", "zestrelappx://invitation?accId=1", "zestrelap://x", "zestrelapp", ""})
        EXPECT_FALSE(app.handleOpenURL(other)) << other;
    EXPECT_EQ(d->log.size(), seen);

    bool handled = false;
    app.performShortcutItem({"Run", "", nullptr}, [&](bool h) { handled = h; });
    EXPECT_TRUE(handled);

    EXPECT_TRUE(app.openURL(Application::kOpenSettingsURLString));
    EXPECT_FALSE(app.openURL("no scheme"));
    EXPECT_THAT(app.openedURLs(), ElementsAre(Application::kOpenSettingsURLString));

    app.setMinimumBackgroundFetchInterval(Application::kBackgroundFetchIntervalMinimum);
    EXPECT_EQ(app.minimumBackgroundFetchInterval(), 0);
    app.setApplicationIconBadgeNumber(3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
}

TEST_F(ApplicationTest, ScreenIsConfigurableAndWindowsListByLevel) {
    Screen& s = Screen::main();
    EXPECT_EQ(s.bounds(), (Rect{0, 0, 375, 667}));
    EXPECT_EQ(s.pixelSize(), (Size{750, 1334}));
    s.configure({768, 1024}, 2, true);
    EXPECT_EQ(s.pixelSize(), (Size{1536, 2048}));
    EXPECT_TRUE(s.isPad());
    EXPECT_UI_ERROR(s.configure({0, 100}, 2), UiError::InvalidArgument);

    auto overlay = std::make_shared<Window>();
    overlay->setWindowLevel(Window::kLevelStatusBar);
    overlay->makeKeyAndVisible();
    auto hidden = std::make_shared<Window>();
    EXPECT_EQ(app.keyWindow(), overlay.get());
    EXPECT_EQ(app.windows().size(), 3u);
    auto visible = app.visibleWindowsBackToFront();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0], window.get());
    EXPECT_EQ(visible[1], overlay.get());
    overlay.reset();
    EXPECT_EQ(app.keyWindow(), nullptr);
}

TEST_F(ApplicationTest, WindowRendersItsTreeToAScreenSizedImage) {
    window->setBackgroundColor(Color::white());
    addView({0, 0, 100, 100})->setBackgroundColor(Color(1, 0, 0, 1));
    auto img = window->renderImage();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 750);
    Color red = img->pixelColor(10, 10), white = img->pixelColor(400, 400);
    EXPECT_NEAR(red.red, 1, 0.01);
    EXPECT_NEAR(red.green, 0, 0.01);
    EXPECT_NEAR(white.green, 1, 0.01);
}

}  // namespace

#pragma once
// The photo screens under test: the shell's fresh UI, and a small photo library in the test's
// data folder (a camera roll of a portrait, a landscape and a square photo, oldest first; a user
// album "跑步"; an empty album; a recently-deleted one), access granted to library and camera.
#include <filesystem>
#include <memory>
#include <string>

#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoImageManager.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/NavigationController.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/phone/media/PhotoFileTestSupport.h"

namespace zestrel::testing {

class PhotoScreensTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        library = std::filesystem::path(root) / "library";
        for (const char* album : {"Camera Roll", "跑步", "Favorites", "Recently Deleted"})
            std::filesystem::create_directories(library / album);
        photo("Camera Roll", "portrait.jpg", 600, 800, "2026:03:01 08:00:00", {250, 170, 120});
        photo("Camera Roll", "landscape.jpg", 800, 600, "2026:03:02 08:00:00", {120, 180, 250});
        photo("Camera Roll", "square.jpg", 500, 500, "2026:03:03 08:00:00", {160, 220, 160});
        photo("跑步", "run.jpg", 640, 480, "2026:02:10 07:00:00", {250, 200, 90});
        photo("Recently Deleted", "gone.jpg", 300, 200, "2026:01:01 07:00:00", {90, 90, 90});
        phone::PhotoLibrary::shared().setLibraryRoot(library.string());
        phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Authorized);
    }
    // Picture answers still on their way are awaited: dropped by the UI's reset, they would
    // stay counted as pending for the next test.
    void TearDown() override {
        phone::RunLoop::main().runUntil([] { return phone::PhotoImageManager::defaultManager().pendingRequests() == 0; }, 20);
        ShellTest::TearDown();
    }
    void photo(const std::string& album, const std::string& name, int w, int h, const char* date, Rgb tint) {
        ASSERT_TRUE(writeJpegFile((library / album / name).string(), w, h, 1, date, tint, w + h));
    }
    // Waits for the picture requests on their threads, then lets animations end.
    void settle(double seconds = 0.5) {
        for (int i = 0; i < 3; ++i) {
            phone::RunLoop::main().runUntil([] { return phone::PhotoImageManager::defaultManager().pendingRequests() == 0; }, 20);
            advance(0.05);
        }
        advance(seconds);
    }
    // `screen` as the root of a navigation controller in the window.
    std::shared_ptr<phone::NavigationController> show(std::shared_ptr<phone::ViewController> screen) {
        auto nav = std::make_shared<phone::NavigationController>(screen);
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        settle();
        return nav;
    }
    // One finger from `from` to `to` in four moves, then lifted; a two-finger pinch about `c`.
    void drag(phone::Point from, phone::Point to) {
        window->touchDown(0, from);
        for (int i = 1; i <= 4; ++i) {
            advance(0.03);
            window->touchMove(0, phone::Point(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        }
        advance(0.03);
        window->touchUp(0, to);
        advance(0.4);
    }
    // `steps` moves of 0.03 s each (the host's scenario pinch moves every 1/60 s).
    void pinch(phone::Point c, double fromGap, double toGap, int steps = 4) {
        using TC = phone::TouchChange;
        window->sendTouches({TC{0, {c.x - fromGap / 2, c.y}, phone::TouchPhase::Began},
                             TC{1, {c.x + fromGap / 2, c.y}, phone::TouchPhase::Began}});
        for (int i = 1; i <= steps; ++i) {
            advance(0.03);
            double g = fromGap + (toGap - fromGap) * i / steps;
            window->sendTouches({TC{0, {c.x - g / 2, c.y}, phone::TouchPhase::Moved},
                                 TC{1, {c.x + g / 2, c.y}, phone::TouchPhase::Moved}});
        }
        advance(0.03);
        window->sendTouches({TC{0, {c.x - toGap / 2, c.y}, phone::TouchPhase::Ended},
                             TC{1, {c.x + toGap / 2, c.y}, phone::TouchPhase::Ended}});
        advance(0.4);
    }
    std::filesystem::path library;
};

}  // namespace zestrel::testing

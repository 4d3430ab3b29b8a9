#pragma once
// Game scene tests: the game's resources on the search paths the game-map screen sets (the
// writable folder and its "friendsPhoto", GameResources/..., the user's folder last), fresh
// engine defaults, a game application object holding the session token, and a GL frame of the
// phone's design size (750 x 1334) with the Director on the test's clock. `userFolder` takes the
// game's state files; `writeFile` puts one there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game/AppDelegate.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/UserDefaults.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLTouch.h"
#include "quillon/base/QLUserDefault.h"
#include "quillon/network/QLHttpClient.h"
#include "quillon/network/QLHttpRequest.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/phone/ui/Look.h"
#include "tests/quillon/2d/FrameSceneFixture.h"

namespace zestrel::testing {

namespace fs = std::filesystem;

// A "game_map_info" as the app writes it: the player at `cityId`, `vDistance` run after it.
inline std::string gameState(int cityId, int vDistance, int energy, const std::string& logoUrl = "") {
    return R"({"logoUrl":")" + logoUrl + R"(","sex":1,"newUser":false,"maxEnergy":4000,"isPopup":false,)"
           R"("mapInfo":{"cityId":)" + std::to_string(cityId) + R"(,"nextCityId":0,"vDistance":)" +
           std::to_string(vDistance) + R"(,"energyValue":)" + std::to_string(energy) +
           R"(,"cityName":"","nextCityName":""},"propsInfo":{"id":0,"step":0},"routeResultList":[]})";
}

// The game's files and folders, as the screen lays them out, around a test's own folder.
class GameFiles {
public:
    GameFiles() {
        root = (fs::temp_directory_path() / ("zestrel-game-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter()++)))
                   .string();
        fs::create_directories(root + "/writable");
        fs::create_directories(root + "/user");
        writable = root + "/writable/";
        userFolder = root + "/user/";
    }
    ~GameFiles() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Search paths and defaults as the screen sets them; the engine's files start afresh.
    void install() {
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                           std::string(ZESTREL_SOURCE_DIR) + "/resources"});
        phone::UserDefaults::resetStandard(root + "/defaults");
        quillon::FileUtils::destroyInstance();
        auto* files = quillon::FileUtils::getInstance();
        files->setWritablePath(writable);
        for (const std::string& path : {writable, writable + "/friendsPhoto", std::string("GameResources/"),
                                        std::string("GameResources/res"), std::string("GameResources/font"),
                                        std::string("GameResources/res"), std::string("GameResources/dialog"),
                                        std::string("GameResources/dialog/enerDialog"), userFolder})
            files->addSearchPath(path, false);
    }
    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(userFolder + name, std::ios::binary) << text;
        quillon::FileUtils::getInstance()->purgeCachedEntries();
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(userFolder + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return fs::exists(userFolder + name); }

    std::string root, writable, userFolder;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// The session token in memory, on the game's application object (one for the process).
inline AppDelegate& gameApplication() {
    static AppDelegate* app = AppDelegate::shared() ? AppDelegate::shared() : new AppDelegate();
    return *app;
}

class GameSceneTest : public quillon::testing::FlatFrameTest {
protected:
    GameSceneTest() : FlatFrameTest(750, 1334, 100.0) {}
    void SetUp() override {
        files.install();
        gameApplication().setSessionToken("tok-1");
        // No game call leaves this machine: port 9 refuses at once. The API tests point it at the double.
        gameApplication().setGameApiBaseUrl("http://127.0.0.1:9/userCenter/api/");
        ASSERT_NO_FATAL_FAILURE(FlatFrameTest::SetUp());
    }
    void TearDown() override {
        FlatFrameTest::TearDown();
        quillon::network::HttpClient::destroyInstance();
        quillon::FileUtils::destroyInstance();
        phone::UserDefaults::resetStandard();
    }
    // Frames until `done` holds (replies come from the network thread), at most `seconds` of
    // real time.
    bool stepUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Frames until a GET of `url` through the engine's client is answered. That client runs its
    // requests one at a time in send order and hands the replies over in that order, so the reply
    // to every request sent before this one has then been handled, or dropped.
    bool stepUntilAnswered(const std::string& url, double seconds = 20) {
        auto* client = quillon::network::HttpClient::getInstance();
        if (!client) return false;
        auto answered = std::make_shared<bool>(false);
        auto* request = new quillon::network::HttpRequest();
        request->setUrl(url.c_str());
        request->setRequestType(quillon::network::HttpRequest::Type::GET);
        request->setResponseCallback(
            [answered](quillon::network::HttpClient*, quillon::network::HttpResponse*) { *answered = true; });
        client->send(request);
        request->release();
        return stepUntil([&] { return *answered; }, seconds);
    }
    void stepSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) step();
    }
    // Finger 0 at a point of the design (origin bottom left), through the event dispatcher.
    void touch(quillon::EventTouch::EventCode code, float x, float y) {
        if (!finger) finger = std::make_unique<quillon::Touch>();
        finger->setTouchInfo(0, x, static_cast<float>(frameHeight) - y);
        quillon::EventTouch event;
        event.setEventCode(code);
        event.setTouches({finger.get()});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void tap(float x, float y) {
        touch(quillon::EventTouch::EventCode::BEGAN, x, y);
        touch(quillon::EventTouch::EventCode::ENDED, x, y);
    }
    void tapNode(quillon::Node* node) {
        const quillon::Vec2 p = node->getParent()->convertToWorldSpace(node->getPosition());
        tap(p.x, p.y);
    }
    // The frame as a picture for ZESTREL_LOOK_DIR.
    void look(const std::string& name) const {
        const std::vector<uint8_t> bottomUp = frame->pixels();
        std::vector<uint8_t> topDown(bottomUp.size());
        const size_t row = static_cast<size_t>(frameWidth) * 4;
        for (size_t y = 0; y < static_cast<size_t>(frameHeight); ++y)
            std::copy_n(&bottomUp[(static_cast<size_t>(frameHeight) - 1 - y) * row], row, &topDown[y * row]);
        phone::testing::keepLook(phone::Image::fromRGBA(frameWidth, frameHeight, topDown.data()), name);
    }

    GameFiles files;
    std::unique_ptr<quillon::Touch> finger;
};

}  // namespace zestrel::testing
